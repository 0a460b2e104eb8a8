// The glyph event sink of glyph owners: its count is the owner's, it takes
// no event, and a glyph's end makes the owner forget the glyph.
#include "gpk/canvas/glyph_event_sink_template.h"

#include <gtest/gtest.h>

#include <set>

#include "gpk/canvas/glyph_connection_point.h"
#include "gpk/tests/glyph_test_support.h"

namespace KORVANE_FILE_NAMESPACE {

// An owner that keeps the glyphs it made, by address.
class GlyphOwner {
 public:
  ULONG AddRef() { return ++count; }
  ULONG Release() { return --count; }
  void ForgetGlyph(KcGlyph* glyph) { glyphs.erase(glyph); }

  ULONG count = 1;
  std::set<KcGlyph*> glyphs;
  TGlyphEventSink<GlyphOwner> sink{this};
};

TEST(GlyphEventSinkTemplate, CountsOnTheOwnerAndForgetsEndedGlyphs) {
  GlyphOwner owner;
  auto* glyph = new gpk_test::TreeGlyph("item");
  owner.glyphs.insert(glyph);
  ULONG_PTR cookie = 0;
  ASSERT_TRUE(glyph->GetGlyphConnectionPoint()->Advise(&owner.sink, &cookie));
  EXPECT_EQ(owner.sink.AddRef(), owner.count);  // the sink counts on its owner
  EXPECT_EQ(owner.sink.Release(), owner.count);

  CString text;
  EXPECT_FALSE(owner.sink.GetToolTip(glyph, KcSPoint(1, 1), text));
  EXPECT_FALSE(owner.sink.HandleMouseEvent(glyph, nullptr, MouseMove, NoButton, 0,
                                           KcSPoint(1, 1)));
  owner.sink.OnGlyphMoved(glyph);
  EXPECT_EQ(owner.glyphs.size(), 1u);

  glyph->Release();  // its end reaches the sink
  EXPECT_TRUE(owner.glyphs.empty());
  EXPECT_EQ(owner.count, 1u);
}

}  // namespace
