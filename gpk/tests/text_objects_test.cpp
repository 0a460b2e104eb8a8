// Wrapped and unwrapped text: hard line breaks, word wrapping at the box's
// width, anchors, fitting and italic overhang of the wrapped text; line
// scanning, trimming and anchoring of the unwrapped text, which measures on
// its canvas's window.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "gpk/canvas/canvas_objects.h"
#include "gpk/objects/bounded_text_obj.h"
#include "gpk/objects/text_obj.h"
#include "gpk/props/field_variant.h"
#include "gpk/tests/collecting_context.h"
#include "gpk/tests/std_canvas_test_host.h"
#include "gpk/tests/test_glyphs.h"

namespace KORVANE_FILE_NAMESPACE {

using gpk_test::CollectingContext;
using gpk_test::MakeTestCanvas;
using gpk_test::Ref;

std::vector<std::string> Texts(const KcTextLineList& lines) {
  std::vector<std::string> texts;
  for (const KcTextLine& line : lines) texts.emplace_back(line.m_text);
  return texts;
}

TEST(WrappedText, HardLineBreaks) {
  const struct {
    const char* text;
    std::vector<std::string> lines;
  } cases[] = {
      {"", {""}},
      {"a\r\n", {"a", ""}},
      {"a\n\r", {"a", "", ""}},
      {"a\rb\nc", {"a", "b", "c"}},
  };
  for (const auto& c : cases) {
    KcTextLineList lines;
    KcBoundedTextObj::GetNaturalLines(c.text, lines);
    EXPECT_EQ(Texts(lines), c.lines) << c.text;
  }
}

// A memory context with a 20-pixel sans-serif font selected.
class TextContext {
 public:
  TextContext() {
    m_dc.CreateCompatibleDC(nullptr);
    LOGFONT record{};
    record.lfHeight = -20;
    strcpy(record.lfFaceName, "DejaVu Sans");
    m_font.CreateFontIndirect(&record);
    m_old = m_dc.SelectObject(&m_font);
    m_dc.GetTextMetrics(&metrics);
  }
  ~TextContext() { m_dc.SelectObject(m_old); }
  int Width(const char* text) { return int(m_dc.GetTextExtent(text).cx); }
  CDC* dc() { return &m_dc; }
  TEXTMETRIC metrics{};

 private:
  CDC m_dc;
  CFont m_font;
  CFont* m_old = nullptr;
};

TEST(WrappedText, BreakingAtTheWidth) {
  TextContext text;
  const struct {
    const char* text;
    int width;
    std::vector<std::string> lines;
  } cases[] = {
      // A word wider than the box is cut at the width.
      {"abcdefghij", text.Width("abcd"), {"abcd", "efgh", "ij"}},
      // Narrower than a letter: one letter a line.
      {"abc", 1, {"a", "b", "c"}},
      // Blanks after a word that ends at the width stay on its line.
      {"abcd  efg", text.Width("abcd"), {"abcd  ", "efg"}},
      // At the last blank that fits.
      {"ab cd ef", text.Width("ab cd e"), {"ab cd ", "ef"}},
      {"", 10, {""}},
  };
  for (const auto& c : cases) {
    KcTextLineList lines;
    KcBoundedTextObj::GetNaturalLines(c.text, lines);
    KcBoundedTextObj::BreakLines(text.dc(), lines, c.width, text.metrics);
    EXPECT_EQ(Texts(lines), c.lines) << c.text;
  }
}

bool Set(KcPropertyTarget& target, KcPropertyContext* context, LONG dispId,
         const std::function<void(KcFieldVariant&)>& set) {
  KcFieldVariant value;
  set(value);
  return target.SetPropertyEx(context, "Label", dispId, value);
}

// A text laid out at (2, 2) inches, 1.5 by 0.5, with the anchor.
Ref<KcBoundedTextObj> LayOut(KcGraphicCanvas* canvas, const char* text, int anchor,
                             bool fitWidth = false, bool italic = false,
                             bool fitHeight = false) {
  Ref<KcBoundedTextObj> label(new KcBoundedTextObj(canvas));
  CollectingContext context;
  label->OnPropertiesBegin(&context);
  Set(*label, &context, KcBoundedTextObj::TextDispId, [&](KcFieldVariant& v) { v.SetString(text); });
  Set(*label, &context, KcBoundedTextObj::LocationDispId,
      [](KcFieldVariant& v) { v.SetPoint(KcWPoint(2, 2)); });
  Set(*label, &context, KcBoundedTextObj::WidthDispId, [](KcFieldVariant& v) { v.SetFloat(1.5); });
  Set(*label, &context, KcBoundedTextObj::HeightDispId, [](KcFieldVariant& v) { v.SetFloat(0.5); });
  Set(*label, &context, KcBoundedTextObj::AnchorDispId, [&](KcFieldVariant& v) { v.SetInt(anchor); });
  Set(*label, &context, KcBoundedTextObj::FitWidthDispId,
      [&](KcFieldVariant& v) { v.SetBoolean(fitWidth); });
  Set(*label, &context, KcBoundedTextObj::FitHeightDispId,
      [&](KcFieldVariant& v) { v.SetBoolean(fitHeight); });
  label->GetTextFont().SetItalic(italic);
  label->OnPropertiesComplete(&context);
  EXPECT_TRUE(context.errors.empty());
  EXPECT_TRUE(label->IsLayoutValid());
  return label;
}

KcSPoint Device(KcGraphicCanvas* canvas, double inchX, double inchY) {
  KcWPoint world;
  const KcWPoint inches(inchX, inchY);
  canvas->InchesToWorldPoint(&inches, &world, false);
  KcSPoint device;
  canvas->Convert(world, device);
  return device;
}

TEST(WrappedText, AnchorsFittingAndItalic) {
  Ref<KcGraphicCanvas> canvas = MakeTestCanvas(600, 600);
  const KcSPoint location = Device(canvas, 2, 2);

  // Fit width with a Right anchor keeps the location at the right edge.
  Ref<KcBoundedTextObj> right = LayOut(canvas, "a wide line of text here", 5, true);
  KcWBox box;
  right->GetTextBoxBorder(box);
  KcSBox deviceBox;
  canvas->Convert(box, deviceBox);
  EXPECT_NEAR(deviceBox.right(), location.x, 1);
  ASSERT_EQ(right->GetLines().size(), 1u);  // no wrapping

  // BaselineLeft puts the first baseline at the location.
  Ref<KcBoundedTextObj> baseline = LayOut(canvas, "Baseline", 9);
  TEXTMETRIC metrics{};
  {
    CDC dc;
    dc.CreateCompatibleDC(nullptr);
    TCanvasObjectRef<KcCanvasFont> font(baseline->GetCreateFont());
    ASSERT_NE(font.get(), nullptr);
    CFont* old = dc.SelectObject(font.get());
    dc.GetTextMetrics(&metrics);
    dc.SelectObject(old);
  }
  ASSERT_FALSE(baseline->GetLines().empty());
  EXPECT_EQ(baseline->GetLines().front().y + metrics.tmAscent, location.y);
  baseline->GetTextBoxBorder(box);
  canvas->Convert(box, deviceBox);
  EXPECT_NEAR(deviceBox.left(), location.x, 1);

  // Italic widens every line by half the average character width.
  Ref<KcBoundedTextObj> italic = LayOut(canvas, "Slanted", 4, false, true);
  CDC dc;
  dc.CreateCompatibleDC(nullptr);
  TCanvasObjectRef<KcCanvasFont> font(italic->GetCreateFont());
  CFont* old = dc.SelectObject(font.get());
  TEXTMETRIC italicMetrics{};
  dc.GetTextMetrics(&italicMetrics);
  const int measured = int(dc.GetTextExtent("Slanted").cx);
  dc.SelectObject(old);
  ASSERT_TRUE(italicMetrics.tmItalic);
  ASSERT_EQ(italic->GetLines().size(), 1u);
  EXPECT_EQ(italic->GetLines().front().m_size.cx, measured + italicMetrics.tmAveCharWidth / 2);
}

// Each laid-out line is as wide as its text without the blanks after it
// (plus the italic overhang), whether the breaking measured it whole, broke
// it off a longer line, or it ends in blanks that stay on it; also in a box
// that follows the text's width, where nothing is broken.
TEST(WrappedText, EveryLineMeasuresItsTextWithoutTheBlanksAfterIt) {
  Ref<KcGraphicCanvas> canvas = MakeTestCanvas(600, 600);
  const struct {
    const char* text;
    bool fitWidth, italic;
    size_t lines;
  } cases[] = {
      {"Short", false, false, 1},
      {"Ends in blanks   ", false, false, 1},
      {"A long text that wraps over several lines of the box  ", false, false, 3},
      {"Two\r\nlines  ", false, false, 2},
      {"Slanted and long enough to wrap over lines", false, true, 2},
      {"Fitted  ", true, false, 1},
      {"", false, false, 1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    Ref<KcBoundedTextObj> label = LayOut(canvas, c.text, 4, c.fitWidth, c.italic);
    CDC dc;
    dc.CreateCompatibleDC(nullptr);
    TCanvasObjectRef<KcCanvasFont> font(label->GetCreateFont());
    ASSERT_NE(font.get(), nullptr);
    CFont* old = dc.SelectObject(font.get());
    TEXTMETRIC metrics{};
    dc.GetTextMetrics(&metrics);
    const KcTextLineList& lines = label->GetLines();
    EXPECT_GE(lines.size(), c.lines);
    for (const KcTextLine& line : lines) {
      CString trimmed = line.m_text;
      trimmed.TrimRight(" \t");
      const CSize size = dc.GetTextExtent(trimmed, trimmed.GetLength());
      EXPECT_EQ(line.m_size.cx, size.cx + (c.italic ? metrics.tmAveCharWidth / 2 : 0))
          << "[" << line.m_text.GetString() << "]";
      EXPECT_EQ(line.m_size.cy, size.cy) << "[" << line.m_text.GetString() << "]";
    }
    dc.SelectObject(old);
  }
}

// In a context that keeps layouts, a text laid out before with the same
// words, font, inner box size, fitting and alignment takes the lines found
// then, moved to its own box, without measuring; any of those changed is
// measured. Every text comes out as in a context of its own.
TEST(WrappedText, AContextKeepingLayoutsMeasuresEachLayoutOnce) {
  Ref<KcGraphicCanvas> canvas = MakeTestCanvas(600, 600);
  CollectingContext keeping;
  KcBoundedTextObj::KeepLayoutsIn(keeping);
  KcBoundedTextObj::KeepLayoutsIn(keeping);  // a second call keeps the same
  struct Case {
    const char* text;
    double x, width;
    bool bold, fitWidth;
    int horzAlign;
    bool measured;
  };
  const Case cases[] = {
      {"A text that wraps over lines", 1, 1.5, false, false, TextAlignCenter, true},
      // Elsewhere: the same layout.
      {"A text that wraps over lines", 3.25, 1.5, false, false, TextAlignCenter, false},
      {"A text that wraps over line", 1, 1.5, false, false, TextAlignCenter, true},
      {"A text that wraps over lines", 1, 1.2, false, false, TextAlignCenter, true},
      {"A text that wraps over lines", 1, 1.5, true, false, TextAlignCenter, true},
      {"A text that wraps over lines", 1, 1.5, false, true, TextAlignCenter, true},
      {"A text that wraps over lines", 1, 1.5, false, false, TextAlignRight, true},
      {"A text that wraps over lines", 2, 1.2, false, false, TextAlignCenter, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.text) + " at " + std::to_string(c.x) + " width " + std::to_string(c.width));
    auto place = [&](KcBoundedTextObj* label, KcPropertyContext* context) {
      label->OnPropertiesBegin(context);
      Set(*label, context, KcBoundedTextObj::TextDispId, [&](KcFieldVariant& v) { v.SetString(c.text); });
      Set(*label, context, KcBoundedTextObj::LocationDispId,
          [&](KcFieldVariant& v) { v.SetPoint(KcWPoint(c.x, 2)); });
      Set(*label, context, KcBoundedTextObj::WidthDispId, [&](KcFieldVariant& v) { v.SetFloat(c.width); });
      Set(*label, context, KcBoundedTextObj::FitWidthDispId, [&](KcFieldVariant& v) { v.SetBoolean(c.fitWidth); });
      label->SetHorzAlignment(c.horzAlign);
      label->SetVertAlignment(TextAlignMiddle);
      label->GetTextFont().SetBold(c.bold);
      label->OnPropertiesComplete(context);
    };
    Ref<KcBoundedTextObj> kept(new KcBoundedTextObj(canvas));
    const uint64_t before = KcBoundedTextObj::LayoutsMeasured();
    place(kept, &keeping);
    EXPECT_EQ(KcBoundedTextObj::LayoutsMeasured() - before, c.measured ? 1u : 0u);
    Ref<KcBoundedTextObj> alone(new KcBoundedTextObj(canvas));
    CollectingContext own;
    place(alone, &own);
    ASSERT_EQ(kept->GetLines().size(), alone->GetLines().size());
    EXPECT_GT(kept->GetLines().size(), c.fitWidth ? 0u : 1u);
    for (size_t line = 0; line < kept->GetLines().size(); ++line) {
      const KcTextLine& a = kept->GetLines()[line];
      const KcTextLine& b = alone->GetLines()[line];
      EXPECT_EQ(std::string(a.m_text), std::string(b.m_text));
      EXPECT_EQ(a.x, b.x);
      EXPECT_EQ(a.y, b.y);
      EXPECT_EQ(a.m_size.cx, b.m_size.cx);
      EXPECT_EQ(a.m_size.cy, b.m_size.cy);
    }
    KcWBox keptBox, aloneBox;
    kept->GetTextBoxBorder(keptBox);
    alone->GetTextBoxBorder(aloneBox);
    EXPECT_DOUBLE_EQ(keptBox.left(), aloneBox.left());
    EXPECT_DOUBLE_EQ(keptBox.right(), aloneBox.right());
    EXPECT_DOUBLE_EQ(keptBox.top(), aloneBox.top());
    EXPECT_DOUBLE_EQ(keptBox.bottom(), aloneBox.bottom());
  }
  EXPECT_TRUE(keeping.errors.empty());
}

// A fitted text measures the same wherever the view stands: its margins end
// between pixels, and corners rounded against the viewpoint would make the
// box a pixel taller or shorter after a move of half a unit.
TEST(WrappedText, SizeDoesNotDependOnTheViewpoint) {
  Ref<KcGraphicCanvas> canvas = MakeTestCanvas(600, 600);
  KcWBox boxes[2];
  const KcWPoint viewpoints[2] = {KcWPoint(0, 600), KcWPoint(0.5, 600.5)};
  for (int at = 0; at < 2; ++at) {
    canvas->SetKorscopepoint(&viewpoints[at]);
    LayOut(canvas, "Fitted", 4, true, false, true)->GetTextBoxBorder(boxes[at]);
  }
  EXPECT_DOUBLE_EQ(boxes[1].width(), boxes[0].width());
  EXPECT_DOUBLE_EQ(boxes[1].height(), boxes[0].height());
}

TEST(WrappedText, PropertyReports) {
  Ref<KcBoundedTextObj> label(new KcBoundedTextObj(nullptr));
  CollectingContext context;
  EXPECT_FALSE(Set(*label, &context, 5, [](KcFieldVariant& v) { v.SetInt(12); }));
  EXPECT_FALSE(Set(*label, &context, 10, [](KcFieldVariant& v) { v.SetInt(3); }));
  EXPECT_FALSE(Set(*label, &context, 2, [](KcFieldVariant& v) { v.SetInt(0); }));
  EXPECT_TRUE(Set(*label, &context, 6, [](KcFieldVariant& v) { v.SetFloat(-1); }));
  ASSERT_EQ(context.errors.size(), 4u);
  EXPECT_EQ(context.errors[3], "Warning: Clipping negative value for property 'Label.Width' to 0");
  KcFieldVariant value;
  ASSERT_TRUE(label->GetProperty(5, value));
  int anchor = -1;
  ASSERT_TRUE(value.GetInt(anchor));
  EXPECT_EQ(anchor, 4);
}

// A headless canvas with a window to measure on.
class WindowCanvas {
 public:
  WindowCanvas() : m_host(600, 600), m_canvas(new KcGraphicCanvas(m_host.wnd())) {
    m_canvas->SetViewWidth(600);
    m_canvas->SetViewHeight(600);
    const KcWPoint topLeft(0, 600);
    m_canvas->SetKorscopepoint(&topLeft);
  }
  ~WindowCanvas() {
    m_canvas->DetachWindow();
    m_canvas->Release();
  }
  KcGraphicCanvas* get() const { return m_canvas; }

 private:
  gpk_test::CanvasHostWindow m_host;
  KcGraphicCanvas* m_canvas;
};

TEST(UnwrappedText, LinesAndTrimming) {
  const struct {
    const char* text;
    size_t lines;
  } cases[] = {{"", 0}, {"a\r\nb", 2}, {"a\n", 1}, {"a\n\rb", 3}, {"a\rb", 2}};
  for (const auto& c : cases) {
    std::vector<std::pair<int, int>> lines;
    KcTextObj::ScanLines(c.text, lines);
    EXPECT_EQ(lines.size(), c.lines) << c.text;
  }

  WindowCanvas canvas;
  const KcWPoint origin(100, 500);
  Ref<KcTextObj> plain(new KcTextObj(canvas.get(), origin, "abc"));
  Ref<KcTextObj> padded(new KcTextObj(canvas.get(), origin, "  abc   "));
  ASSERT_TRUE(plain->IsLayoutValid());
  ASSERT_TRUE(padded->IsLayoutValid());
  // Blanks are neither measured nor drawn.
  EXPECT_EQ(plain->get_bbox().width(), padded->get_bbox().width());
  EXPECT_EQ(padded->GetPrintableLineText("  abc   ", 0, 8), "abc");
  // UpperLeft: the top-left corner is the point.
  EXPECT_EQ(plain->get_bbox().left(), origin.x);
  EXPECT_EQ(plain->get_bbox().upper(), origin.y);
  EXPECT_GT(plain->get_bbox().width(), 10);

  Ref<KcTextObj> three(new KcTextObj(canvas.get(), origin, "a\n\rb"));
  Ref<KcTextObj> one(new KcTextObj(canvas.get(), origin, "a\n"));
  EXPECT_NEAR(three->get_bbox().height(), 3 * one->get_bbox().height(), 3);
}

}  // namespace
