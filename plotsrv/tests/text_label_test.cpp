// Rich text layout (runs, wrapping, alignment, shadow) and labels (anchors,
// turning, planes, bounds).
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "gpk/canvas/canvas_objects.h"
#include "gpk/canvas/draw_context.h"
#include "gpk/canvas/graphic_canvas.h"
#include "gpk/objects/font_obj.h"
#include "gpk/tests/drawing_surface.h"
#include "plotsrv/draw/label.h"
#include "plotsrv/draw/path.h"
#include "plotsrv/tests/test_elements.h"

namespace KORVANE_FILE_NAMESPACE {

// A path that records the texts it is asked to draw.
class TextRecordingPath : public KcPath {
 public:
  using KcPath::KcPath;
  int TextOut(CFont* font, int x, int y, LPCTSTR text, int length, int breakExtra, int breakCount,
              COLORREF color, COLORREF shadowColor, bool shadow) override {
    texts.push_back(std::string(text, static_cast<size_t>(length)));
    positions.push_back(POINT{x, y});
    return KcPath::TextOut(font, x, y, text, length, breakExtra, breakCount, color, shadowColor,
                           shadow);
  }
  std::vector<std::string> texts;
  std::vector<POINT> positions;
};

struct TextFixture {
  KcGraphicCanvas* canvas = new KcGraphicCanvas(nullptr);
  gpk_test::DrawingSurface surface{300, 200};
  KcDrawContext context{canvas, &surface.dc()};
  TextRecordingPath path{canvas, &context};
  plotsrv_test::TestAxis* owner = new plotsrv_test::TestAxis(0, "owner");
  KcCanvasFont* font;

  TextFixture() {
    owner->Init("owner", canvas, nullptr);
    LOGFONT logFont{};
    logFont.lfHeight = -16;
    std::snprintf(logFont.lfFaceName, sizeof logFont.lfFaceName, "%s", "DejaVu Sans");
    font = new KcCanvasFont(logFont);
  }
  ~TextFixture() {
    font->Release();
    owner->Release();
    canvas->Release();
  }
  int Width(const std::string& text) {
    CFont* old = surface.dc().SelectObject(font);
    const int width = surface.dc().GetTextExtent(text.c_str(), static_cast<int>(text.size())).cx;
    surface.dc().SelectObject(old);
    return width;
  }
  KcParagraph* Paragraph(KcText& text, const std::string& chars, int align = 0) {
    tagPARALAYOUT format;
    format.SetAlignment(align);
    KcParagraph* paragraph = text.AddParagraph(nullptr, format, font);
    paragraph->InsertText(0, chars.c_str(), static_cast<int>(chars.size()));
    return paragraph;
  }
};

// The texts of the runs, line by line.
std::vector<std::string> RunTexts(const KcParagraph& paragraph) {
  std::vector<std::string> texts;
  for (size_t index = 0; index < paragraph.GetRuns().size(); ++index)
    texts.push_back(paragraph.RunDrawText(index));
  return texts;
}

TEST(Text, WrapsAtSpacesAndCutsAnOverWideWord) {
  TextFixture f;
  struct Case {
    std::string text;
    int widthOf;  // the wrap width is the width of this prefix
    std::vector<std::string> runs;
  };
  const std::vector<Case> cases = {
      {"MMM MMM MMM", 4, {"MMM ", "MMM ", "MMM"}},
      // Trailing spaces stay at the end of their line and do not count.
      {"alpha   beta", 5, {"alpha   ", "beta"}},
      // A word wider than the line is cut at the last character that fits.
      {"MMMMMMMMMM", 4, {"MMMM", "MMMM", "MM"}},
      // Whole characters only: two-byte letters are never split.
      {"\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9", 4, {"\xC3\xA9\xC3\xA9", "\xC3\xA9\xC3\xA9"}},
  };
  for (const Case& c : cases) {
    KcText text(f.owner);
    KcParagraph* paragraph = f.Paragraph(text, c.text);
    text.SetWrapWidth(f.Width(c.text.substr(0, static_cast<size_t>(c.widthOf))) + 1);
    text.Layout(&f.surface.dc());
    EXPECT_EQ(RunTexts(*paragraph), c.runs) << c.text;
    EXPECT_EQ(paragraph->GetLines().size(), c.runs.size()) << c.text;
  }
}

TEST(Text, EveryLineKeepsAtLeastOneCharacter) {
  TextFixture f;
  KcText text(f.owner);
  KcParagraph* paragraph = f.Paragraph(text, "WWW");
  text.SetWrapWidth(1);
  text.Layout(&f.surface.dc());
  EXPECT_EQ(RunTexts(*paragraph), (std::vector<std::string>{"W", "W", "W"}));
}

TEST(Text, AlignsLinesAndLeavesAShortJustifiedLastLineLeft) {
  TextFixture f;
  const int wrap = f.Width("aaa bbb ccc") + 2;
  struct Case {
    int align;
    std::string text;
    bool lastLineAtLeft;
  };
  for (const Case& c : {Case{tagPARALAYOUT::AlignJustify, "aaa bbb ccc d", true},
                        Case{tagPARALAYOUT::AlignRight, "aaa bbb ccc d", false},
                        Case{tagPARALAYOUT::AlignCenter, "aaa bbb ccc d", false}}) {
    KcText text(f.owner);
    KcParagraph* paragraph = f.Paragraph(text, c.text, c.align);
    text.SetWrapWidth(wrap);
    text.Layout(&f.surface.dc());
    const auto& runs = paragraph->GetRuns();
    ASSERT_EQ(runs.size(), 2u);
    EXPECT_EQ(runs[1]->x == 0, c.lastLineAtLeft) << c.align;
    if (c.align == tagPARALAYOUT::AlignJustify) {
      EXPECT_GT(runs[0]->breakExtra, 0);
    }
  }
}

TEST(Text, AShadowShrinksTheWrapAndGrowsTheText) {
  TextFixture f;
  KcText plain(f.owner);
  f.Paragraph(plain, "shadow");
  plain.SetWrapWidth(400);
  const SIZE a = plain.Layout(&f.surface.dc());
  KcText shadowed(f.owner);
  f.Paragraph(shadowed, "shadow");
  shadowed.SetWrapWidth(400);
  shadowed.SetShadow(true, RGB(128, 128, 128));
  const SIZE b = shadowed.Layout(&f.surface.dc());
  EXPECT_EQ(a.cx, 400);
  EXPECT_EQ(b.cx, 400 - 180 + 180);
  EXPECT_EQ(b.cy, a.cy + 180);
  // Without wrapping the widest paragraph sets the width.
  KcText unwrapped(f.owner);
  f.Paragraph(unwrapped, "wide words");
  f.Paragraph(unwrapped, "w");
  EXPECT_EQ(unwrapped.Layout(&f.surface.dc()).cx, f.Width("wide words"));
}

TEST(Text, ATabStartsARunAndIsNotDrawn) {
  TextFixture f;
  KcText text(f.owner);
  KcParagraph* paragraph = f.Paragraph(text, "left\tright");
  text.Layout(&f.surface.dc());
  ASSERT_EQ(paragraph->GetRuns().size(), 2u);
  EXPECT_TRUE(paragraph->GetRuns()[1]->tabBreak);
  text.Draw(&f.path);
  EXPECT_EQ(f.path.texts, (std::vector<std::string>{"left", "right"}));
}

// ------------------------------------------------------------------ labels

KcFontObj DejaVu(int points) {
  KcFontObj font;
  font.SetFaceName("DejaVu Sans");
  font.SetSize(points);
  return font;
}

TEST(Label, AnchorsPlaceTheTextBlock) {
  TextFixture f;
  KcLabel label(f.owner);
  label.SetText(DejaVu(10), tagPARALAYOUT(), "Label");
  label.SetPosition(150, 100);
  label.SetAnchor('G', 'C', 0);
  label.Draw(&f.path, true);
  const RECT centred = label.GetRect();
  EXPECT_NEAR((centred.left + centred.right) / 2, 150, 1);
  const int leading = (centred.bottom - centred.top) - label.GetVisualHeight();
  EXPECT_NEAR((centred.top + leading + centred.bottom) / 2, 100, 2);
  // Unknown codes leave the block's top-left corner at the anchor.
  label.SetAnchor('Z', 'Z', 7);
  label.Draw(&f.path, true);
  EXPECT_EQ(label.GetRect().left, 150);
  EXPECT_EQ(label.GetRect().top, 100);
  // 'E' and 'A' start the text the distance right of and below the anchor.
  label.SetAnchor('E', 'A', 7);
  label.Draw(&f.path, true);
  EXPECT_EQ(label.GetRect().left, 157);
  EXPECT_EQ(label.GetRect().top + leading, 107);
}

TEST(Label, IncludesItsRectangleOnlyWhenLaidOutAndMeasuring) {
  TextFixture f;
  KcLabel label(f.owner);
  label.SetText(DejaVu(10), tagPARALAYOUT(), "Bounds");
  label.SetPosition(20, 20);
  f.path.m_boundsState = -1;
  label.IncludeInBounds(&f.path);
  EXPECT_EQ(f.path.m_boundsState, -1);
  label.Draw(&f.path, true);
  f.path.m_growBoundsByText = false;
  label.IncludeInBounds(&f.path);
  EXPECT_EQ(f.path.m_boundsState, -1);
  f.path.m_growBoundsByText = true;
  label.IncludeInBounds(&f.path);
  EXPECT_EQ(f.path.m_boundsState, 1);
}

TEST(Label, APlaneFacingTheViewerGivesAFlatLabelTurnedAlongU) {
  TextFixture f;
  tagOBJPOS position;
  position.originX = 2000;
  position.originY = 1500;
  position.sizeX = position.sizeY = position.sizeZ = 1440;
  position.flags = 1;
  f.path.m_transform.Set(position);
  KcLabel label(f.owner);
  label.SetText(DejaVu(10), tagPARALAYOUT(), "Up");
  const double plane[9] = {0, 0, 0, 0, 1, 0, -1, 0, 0};  // reading up the page
  label.PlaceInPlane(&f.path, plane, false);
  EXPECT_FALSE(label.GetFlags() & KcLabel::InPlane);
  // Rounding adds a half before truncating, so a quarter turn upward is
  // -899 tenths, as the stored charts have it.
  EXPECT_EQ(label.GetRotation(), -899);
  // A plane seen at an angle keeps the label in it.
  position.alpha = -70;
  f.path.m_transform.Set(position);
  const double tilted[9] = {0, 0, 0, 1, 0, 0, 0, 1, 0};
  label.PlaceInPlane(&f.path, tilted, false);
  EXPECT_TRUE(label.GetFlags() & KcLabel::InPlane);
  label.SetAnchor('G', 'A', 0);
  EXPECT_EQ(label.Draw(&f.path, false), 1);
  EXPECT_TRUE(label.GetFlags() & KcLabel::CornersComputed);
  // The bottom corners lie below the top ones on the page.
  EXPECT_GT(label.GetCorners()[0].y, label.GetCorners()[2].y);
}

TEST(Label, AShadowedLabelGrowsAndDrawsItsShadowFirst) {
  TextFixture f;
  KcLabel label(f.owner);
  label.SetText(DejaVu(10), tagPARALAYOUT(), "Shade\r\nTwo");
  ASSERT_EQ(label.GetParagraphs().size(), 2u);
  label.SetPosition(10, 10);
  label.Draw(&f.path, true);
  const RECT plain = label.GetRect();
  label.SetShadow(true, RGB(200, 0, 0));
  for (auto& paragraph : label.GetParagraphs()) paragraph->laidOut = false;
  label.SetAnchor('Z', 'Z', 0);
  label.Draw(&f.path, false);
  EXPECT_EQ(label.GetRect().right - plain.right, 180);
  EXPECT_EQ(f.path.texts, (std::vector<std::string>{"Shade", "Two"}));
  EXPECT_GT(f.surface.Count(CRect(0, 0, 300, 200), RGB(200, 0, 0)), 0);
}

TEST(Label, ARotatedLabelTurnsItsBlock) {
  TextFixture f;
  KcLabel label(f.owner);
  label.SetText(DejaVu(10), tagPARALAYOUT(), "Turned");
  label.SetPosition(100, 100);
  label.SetAnchor('Z', 'Z', 0);
  label.SetRotation(-900);
  label.Draw(&f.path, false);
  const RECT rect = label.GetRect();
  // Reading upward: the block is tall and narrow and lies above the anchor.
  EXPECT_GT(rect.bottom - rect.top, rect.right - rect.left);
  EXPECT_LE(rect.bottom, 101);
}

}  // namespace

namespace KORVANE_FILE_NAMESPACE {

// A label in a plane on a 96-dpi bitmap and on a 600-dpi printer page: its
// corners are device units of each, like a flat label's, so the plane's
// origin lands where the path puts the projected point and the text spans
// its own width in device units.
TEST(Label, PlaneCornersAreDeviceUnitsAtEveryResolution) {
  TextFixture f;
  CDC printer;
  ASSERT_TRUE(printer.CreateDC("WINSPOOL", "Any printer", nullptr, nullptr));
  printer.m_bPrinting = TRUE;
  KcDrawContext pageContext(f.canvas, &printer);
  KcPath page(f.canvas, &pageContext);
  tagOBJPOS position;
  position.alpha = -70;
  position.originX = 2000;
  position.originY = 1500;
  position.sizeX = position.sizeY = position.sizeZ = 1440;
  position.flags = 1;
  const double plane[9] = {0, 0, 0, 1, 0, 0, 0, 1, 0};
  for (KcPath* path : {static_cast<KcPath*>(&f.path), &page}) {
    path->m_transform.Set(position);
    KcLabel label(f.owner);
    label.SetText(DejaVu(10), tagPARALAYOUT(), "Plane");
    label.PlaceInPlane(path, plane, false);
    label.SetAnchor('Z', 'Z', 0);
    label.Draw(path, true);
    ASSERT_TRUE(label.GetFlags() & KcLabel::CornersComputed);
    int x = 0, y = 0;
    path->TwipsToDevice(2000, 1500, &x, &y);
    const POINT topLeft = label.GetCorners()[2];
    const POINT topRight = label.GetCorners()[3];
    EXPECT_NEAR(topLeft.x, x, 2) << path->GetPixelsPerInchX();
    EXPECT_NEAR(topLeft.y, y, 2) << path->GetPixelsPerInchX();
    EXPECT_NEAR(std::hypot(topRight.x - topLeft.x, topRight.y - topLeft.y), label.GetWidth(),
                label.GetWidth() / 10 + 2)
        << path->GetPixelsPerInchX();
  }
  EXPECT_EQ(page.GetPixelsPerInchX(), 600);
}

}  // namespace
