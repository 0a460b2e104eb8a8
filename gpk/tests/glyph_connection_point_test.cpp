// The glyph's connection point: connecting and disconnecting sinks, their
// order, the references handed out, delivery that stops once a sink has
// disconnected, and the notice of the glyph's end.
#include "gpk/canvas/glyph_connection_point.h"

#include <gtest/gtest.h>

#include "gpk/tests/glyph_test_support.h"

namespace KORVANE_FILE_NAMESPACE {

using gpk_test::Held;
using gpk_test::LoggingSink;
using gpk_test::TreeGlyph;

ULONG_PTR CookieOf(const KiGlyphEventSink* sink) { return reinterpret_cast<ULONG_PTR>(sink); }

// The sinks' names in the order EnumConnections lists them; the list's
// references are given back when it goes.
std::vector<std::string> Listed(KcGlyphConnectionPoint* point,
                                const std::vector<LoggingSink*>& sinks) {
  TRefPtrList<KiGlyphEventSink> listed;
  EXPECT_TRUE(point->EnumConnections(&listed));
  std::vector<std::string> names;
  for (POSITION position = listed.GetHeadPosition(); position != nullptr;) {
    KiGlyphEventSink* sink = listed.GetNext(position);
    for (size_t i = 0; i < sinks.size(); ++i)
      if (sinks[i] == sink) names.push_back(std::string(1, static_cast<char>('A' + i)));
  }
  return names;
}

class GlyphConnectionPointTest : public ::testing::Test {
 protected:
  ~GlyphConnectionPointTest() override {
    for (LoggingSink* sink : {&a, &b, &c}) point->Unadvise(CookieOf(sink));
  }

  std::vector<std::string> log;
  Held<TreeGlyph> glyph{new TreeGlyph("g")};
  KcGlyphConnectionPoint* point = glyph->GetGlyphConnectionPoint();
  LoggingSink a{"A", &log}, b{"B", &log}, c{"C", &log};
  std::vector<LoggingSink*> all{&a, &b, &c};
};

TEST_F(GlyphConnectionPointTest, AdviseRefusesNullAndRepeatedSinks) {
  ULONG_PTR cookie = 0;
  EXPECT_FALSE(point->Advise(nullptr, &cookie));
  EXPECT_TRUE(point->Advise(&a, &cookie));
  EXPECT_EQ(cookie, CookieOf(&a));
  EXPECT_TRUE(point->Advise(&b, &cookie));
  EXPECT_EQ(cookie, CookieOf(&b));
  // Again, whether it is the first sink or a further one.
  cookie = 7;
  EXPECT_FALSE(point->Advise(&a, &cookie));
  EXPECT_FALSE(point->Advise(&b, &cookie));
  EXPECT_EQ(cookie, 7u);
  EXPECT_EQ(Listed(point, all), (std::vector<std::string>{"A", "B"}));
  // Listing references each sink; the list gives the references back.
  EXPECT_EQ(a.Refs(), 0);
  EXPECT_EQ(b.Refs(), 0);
}

TEST_F(GlyphConnectionPointTest, UnadviseAndReconnectKeepTheOrder) {
  ULONG_PTR cookie = 0;
  ASSERT_TRUE(point->Advise(&a, &cookie));
  ASSERT_TRUE(point->Advise(&b, &cookie));
  ASSERT_TRUE(point->Advise(&c, &cookie));
  EXPECT_FALSE(point->Unadvise(0));
  EXPECT_FALSE(point->Unadvise(reinterpret_cast<ULONG_PTR>(&log)));

  // The first place stays empty until a sink takes it again.
  EXPECT_TRUE(point->Unadvise(CookieOf(&a)));
  EXPECT_FALSE(point->Unadvise(CookieOf(&a)));
  EXPECT_EQ(Listed(point, all), (std::vector<std::string>{"B", "C"}));
  EXPECT_TRUE(point->Advise(&a, &cookie));
  EXPECT_EQ(Listed(point, all), (std::vector<std::string>{"A", "B", "C"}));

  EXPECT_TRUE(point->Unadvise(CookieOf(&b)));
  EXPECT_EQ(Listed(point, all), (std::vector<std::string>{"A", "C"}));
  EXPECT_TRUE(point->Advise(&b, &cookie));
  EXPECT_EQ(Listed(point, all), (std::vector<std::string>{"A", "C", "B"}));
}

TEST_F(GlyphConnectionPointTest, ContainerAndItsReferenceCount) {
  KcGlyph* container = nullptr;
  EXPECT_TRUE(point->GetConnectionPointContainer(&container));
  EXPECT_EQ(container, glyph.get());
  EXPECT_EQ(point->AddRef(), 2u);
  EXPECT_EQ(glyph->Release(), 1u);
}

TEST_F(GlyphConnectionPointTest, DeliveryStopsWhenASinkDisconnects) {
  ULONG_PTR cookie = 0;
  ASSERT_TRUE(point->Advise(&a, &cookie));
  ASSERT_TRUE(point->Advise(&b, &cookie));
  glyph->OnGlyphMoved();
  EXPECT_EQ(log, (std::vector<std::string>{"A:moved:g", "B:moved:g"}));

  // A sink that disconnects while it is told finishes this delivery and
  // hears nothing afterwards.
  log.clear();
  a.onMouse = [&] { point->Unadvise(CookieOf(&a)); };
  glyph->HandleMouseEvent(MouseDown, nullptr, LeftButton, 0, KcSPoint(0, 0));
  glyph->HandleMouseEvent(MouseUp, nullptr, LeftButton, 0, KcSPoint(0, 0));
  glyph->OnGlyphMoved();
  EXPECT_EQ(log, (std::vector<std::string>{"A:mouse:g", "B:mouse:g", "B:mouse:g", "B:moved:g"}));

  // Also when it disconnects a sink that has yet to be told. (C takes the
  // first place, which A left empty.)
  log.clear();
  ASSERT_TRUE(point->Advise(&c, &cookie));
  c.onMouse = [&] { point->Unadvise(CookieOf(&b)); };
  glyph->HandleMouseEvent(MouseDown, nullptr, LeftButton, 0, KcSPoint(0, 0));
  glyph->HandleMouseEvent(MouseDown, nullptr, LeftButton, 0, KcSPoint(0, 0));
  EXPECT_EQ(log, (std::vector<std::string>{"C:mouse:g", "B:mouse:g", "C:mouse:g"}));
  EXPECT_EQ(b.Refs(), 0);
  EXPECT_EQ(c.Refs(), 0);
}

TEST(GlyphConnectionPoint, ConnectedSinksHearOfTheGlyphsEnd) {
  std::vector<std::string> log;
  LoggingSink a("A", &log), b("B", &log), gone("gone", &log);
  auto* glyph = new TreeGlyph("g");
  KcGlyphConnectionPoint* point = glyph->GetGlyphConnectionPoint();
  ULONG_PTR cookie = 0;
  for (LoggingSink* sink : {&gone, &a, &b}) ASSERT_TRUE(point->Advise(sink, &cookie));
  ASSERT_TRUE(point->Unadvise(CookieOf(&gone)));
  glyph->Release();
  EXPECT_EQ(log, (std::vector<std::string>{"A:destroyed:g", "B:destroyed:g"}));
  EXPECT_EQ(a.Refs(), 0);
  EXPECT_EQ(b.Refs(), 0);
}

}  // namespace
