// Text: alignment, background, extents and fit counts, metrics, escapement,
// ExtTextOut's options, DrawText's formats, tabs, fonts and glyph outlines.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "platform/gdi/tests/bitmap_test_font.h"
#include "platform/gdi/tests/gdi_test_support.h"
#include "platform/gdi/text_output.h"
#include "platform/gdi/tests/test_colors.h"

namespace korvane::gdi::test {
namespace KORVANE_FILE_NAMESPACE {

using korvane::test::kWhite;

HFONT Font(const char* face, int height, int escapement = 0, int weight = FW_NORMAL) {
  return CreateFontA(height, 0, escapement, escapement, weight, 0, 0, 0, DEFAULT_CHARSET, 0, 0,
                     NONANTIALIASED_QUALITY, 0, face);
}

// A canvas with a font selected and a transparent background.
class TextCanvas : public Canvas {
 public:
  TextCanvas(int w, int h, HFONT font) : Canvas(w, h), m_font(font) {
    m_old = SelectObject(dc(), font);
    SetBkMode(dc(), TRANSPARENT);
  }
  ~TextCanvas() {
    SelectObject(dc(), m_old);
    DeleteObject(m_font);
  }
  SIZE Extent(const char* text) const {
    SIZE size;
    GetTextExtentPoint32A(dc(), text, static_cast<int>(std::strlen(text)), &size);
    return size;
  }

 private:
  HFONT m_font;
  HGDIOBJ m_old;
};

TEST(TextAlignment, ReferencePointByHorizontalAndVerticalAlignment) {
  const UINT horizontals[] = {TA_LEFT, TA_CENTER, TA_RIGHT};
  const UINT verticals[] = {TA_TOP, TA_BASELINE, TA_BOTTOM};
  for (UINT h : horizontals) {
    for (UINT v : verticals) {
      TextCanvas canvas(200, 100, Font("Arial", -20));
      SetTextAlign(canvas.dc(), h | v);
      TextOutA(canvas.dc(), 100, 50, "HHgH", 4);
      RECT ink = canvas.InkBounds(kWhite);
      SIZE extent = canvas.Extent("HHgH");
      std::string name = "align " + std::to_string(h | v);
      ASSERT_GT(ink.right, ink.left) << name;
      EXPECT_NEAR(ink.right - ink.left, extent.cx, 4) << name;
      switch (h) {
        case TA_LEFT:
          EXPECT_NEAR(ink.left, 100, 3) << name;
          break;
        case TA_CENTER:
          EXPECT_NEAR((ink.left + ink.right) / 2, 100, 3) << name;
          break;
        default:
          EXPECT_NEAR(ink.right, 100, 3) << name;
      }
      switch (v) {
        case TA_TOP:
          EXPECT_GE(ink.top, 50) << name;
          EXPECT_LE(ink.bottom, 50 + extent.cy) << name;
          break;
        case TA_BASELINE:
          EXPECT_LT(ink.top, 40) << name;
          EXPECT_GT(ink.bottom, 52) << name << ": the g hangs below the baseline";
          break;
        default:
          EXPECT_LE(ink.bottom, 51) << name;
          EXPECT_GE(ink.top, 50 - extent.cy) << name;
      }
    }
  }
}

TEST(TextOutput, OpaqueBackgroundFillsTheCell) {
  TextCanvas canvas(100, 40, Font("Arial", -16));
  SetBkMode(canvas.dc(), OPAQUE);
  SetBkColor(canvas.dc(), RGB(255, 255, 0));
  TextOutA(canvas.dc(), 10, 10, "..", 2);
  SIZE extent = canvas.Extent("..");
  RECT ink = canvas.InkBounds(kWhite);
  EXPECT_EQ((std::vector<LONG>{ink.left, ink.top, ink.right, ink.bottom}),
            (std::vector<LONG>{10, 10, 10 + extent.cx, 10 + extent.cy}));
  EXPECT_EQ(canvas.At(11, 11), RGB(255, 255, 0));
  // ExtTextOut with ETO_OPAQUE and no text fills the rectangle.
  RECT r{50, 20, 60, 30};
  SetBkColor(canvas.dc(), RGB(0, 0, 255));
  ASSERT_TRUE(ExtTextOutA(canvas.dc(), 0, 0, ETO_OPAQUE, &r, nullptr, 0, nullptr));
  EXPECT_EQ(canvas.At(50, 20), RGB(0, 0, 255));
  EXPECT_EQ(canvas.At(59, 29), RGB(0, 0, 255));
  EXPECT_EQ(canvas.At(60, 29), kWhite);
}

TEST(TextOutput, ClippingAdvancesAndTheCurrentPosition) {
  TextCanvas canvas(300, 60, Font("Arial", -20));
  RECT clip{10, 0, 30, 60};
  ExtTextOutA(canvas.dc(), 10, 10, ETO_CLIPPED, &clip, "WWWWWW", 6, nullptr);
  RECT ink = canvas.InkBounds(kWhite);
  EXPECT_GE(ink.left, 10);
  EXPECT_LE(ink.right, 30);
  // Advances given per character spread the text.
  canvas.Fill(kWhite);
  const INT advances[] = {40, 40, 40};
  ExtTextOutA(canvas.dc(), 10, 10, 0, nullptr, "iii", 3, advances);
  ink = canvas.InkBounds(kWhite);
  EXPECT_GT(ink.right - ink.left, 80);
  // TA_UPDATECP writes from the current position and moves it on.
  canvas.Fill(kWhite);
  SetTextAlign(canvas.dc(), TA_UPDATECP);
  MoveToEx(canvas.dc(), 20, 30, nullptr);
  TextOutA(canvas.dc(), 0, 0, "ab", 2);
  POINT p;
  GetCurrentPositionEx(canvas.dc(), &p);
  EXPECT_EQ(p.x, 20 + canvas.Extent("ab").cx);
  EXPECT_EQ(p.y, 30);
  EXPECT_GE(canvas.InkBounds(kWhite).left, 19);
}

TEST(TextOutput, EscapementTurnsTheBaseline) {
  TextCanvas canvas(200, 200, Font("Arial", -20, 900));
  SetTextAlign(canvas.dc(), TA_LEFT | TA_BASELINE);
  TextOutA(canvas.dc(), 100, 150, "Upwards", 7);
  RECT ink = canvas.InkBounds(kWhite);
  EXPECT_GT(ink.bottom - ink.top, 2 * (ink.right - ink.left)) << "text runs up";
  EXPECT_LE(ink.bottom, 152);
  TEXTMETRICA tm;
  GetTextMetricsA(canvas.dc(), &tm);
  EXPECT_LE(ink.right, 100 + tm.tmDescent + 1) << "the descenders hang to the right";
  EXPECT_GE(ink.left, 80);
  TextCanvas down(200, 200, Font("Arial", -20, 1800));
  SetTextAlign(down.dc(), TA_LEFT | TA_BASELINE);
  TextOutA(down.dc(), 150, 100, "Back", 4);
  ink = down.InkBounds(kWhite);
  EXPECT_LE(ink.right, 152) << "upside down, running left";
  EXPECT_GE(ink.top, 98);
}

TEST(TextMeasuring, ExtentsFitCountsAndCharacterSpacing) {
  TextCanvas canvas(10, 10, Font("Arial", -20));
  HDC dc = canvas.dc();
  SIZE abc = canvas.Extent("abc"), abcdef = canvas.Extent("abcdef");
  EXPECT_GT(abcdef.cx, abc.cx);
  int fit = -1;
  int dx[6];
  SIZE size;
  ASSERT_TRUE(GetTextExtentExPointA(dc, "abcdef", 6, abc.cx, &fit, dx, &size));
  EXPECT_EQ(fit, 3);
  EXPECT_EQ(dx[2], abc.cx);
  EXPECT_EQ(dx[5], abcdef.cx);
  EXPECT_EQ(size.cx, abcdef.cx);
  for (int i = 1; i < 6; ++i) EXPECT_GT(dx[i], dx[i - 1]);
  // A character of two bytes fits whole or not at all; its bytes share an extent.
  const char* text = "a\xC3\xA9z";  // a, e acute, z
  SIZE a = canvas.Extent("a");
  ASSERT_TRUE(GetTextExtentExPointA(dc, text, 4, a.cx + 1, &fit, dx, nullptr));
  EXPECT_EQ(fit, 1);
  EXPECT_EQ(dx[1], dx[2]);
  ASSERT_TRUE(GetTextExtentExPointA(dc, text, 4, dx[2], &fit, dx, nullptr));
  EXPECT_EQ(fit, 3);
  // Bytes that are not UTF-8 are measured (and drawn) as replacement characters.
  ASSERT_TRUE(GetTextExtentExPointA(dc, "a\xFF\x00z", 4, 1000, &fit, dx, &size));
  EXPECT_EQ(fit, 4);
  EXPECT_GT(dx[1], dx[0]);
  EXPECT_GT(dx[2], dx[1]);
  EXPECT_TRUE(TextOutA(dc, 0, 0, "a\xFF\x00z", 4));
  // Character extra and justification widen the text.
  SetTextCharacterExtra(dc, 5);
  EXPECT_EQ(canvas.Extent("abc").cx, abc.cx + 15);
  SetTextCharacterExtra(dc, 0);
  SIZE spaced = canvas.Extent("a b c");
  SetTextJustification(dc, 21, 2);
  EXPECT_EQ(canvas.Extent("a b c").cx, spaced.cx + 21);
  SetTextJustification(dc, 0, 0);
  // Single characters.
  INT widths[2];
  ASSERT_TRUE(GetCharWidth32A(dc, 'i', 'j', widths));
  INT wide;
  GetCharWidth32A(dc, 'W', 'W', &wide);
  EXPECT_LT(widths[0], wide);
  ABC abcW;
  ASSERT_TRUE(GetCharABCWidthsA(dc, 'W', 'W', &abcW));
  EXPECT_NEAR(abcW.abcA + static_cast<int>(abcW.abcB) + abcW.abcC, wide, 1);
}

// A text measured again in the same font at the same scale is not shaped
// again, and gives the same extents; another font, size or mapping is.
TEST(TextMeasuring, ATextMeasuredAgainIsNotShapedAgain) {
  TextCanvas canvas(10, 10, Font("Arial", -20));
  HDC dc = canvas.dc();
  const char* text = "Kept measure \xC3\xA9 1";
  const int length = static_cast<int>(std::strlen(text));
  int first[32];
  SIZE size{};
  ASSERT_TRUE(GetTextExtentExPointA(dc, text, length, 0, nullptr, first, &size));
  const unsigned long long shaped = TextsShaped();
  int again[32];
  SIZE sizeAgain{};
  ASSERT_TRUE(GetTextExtentExPointA(dc, text, length, 0, nullptr, again, &sizeAgain));
  EXPECT_EQ(TextsShaped(), shaped) << "measured again";
  EXPECT_EQ(sizeAgain.cx, size.cx);
  EXPECT_EQ(sizeAgain.cy, size.cy);
  EXPECT_TRUE(std::equal(first, first + length, again));
  // The character extra still applies to a kept measure.
  SetTextCharacterExtra(dc, 3);
  EXPECT_EQ(canvas.Extent(text).cx, size.cx + 3 * 16);
  SetTextCharacterExtra(dc, 0);
  EXPECT_EQ(TextsShaped(), shaped);

  HFONT larger = Font("Arial", -30);
  HGDIOBJ previous = SelectObject(dc, larger);
  EXPECT_GT(canvas.Extent(text).cx, size.cx);
  EXPECT_EQ(TextsShaped(), shaped + 1) << "another font";
  SelectObject(dc, previous);
  DeleteObject(larger);
  SetMapMode(dc, MM_ANISOTROPIC);
  SetWindowExtEx(dc, 1, 1, nullptr);
  SetViewportExtEx(dc, 2, 2, nullptr);
  canvas.Extent(text);
  EXPECT_EQ(TextsShaped(), shaped + 2) << "another scale";
  SetMapMode(dc, MM_TEXT);
  EXPECT_EQ(canvas.Extent(text).cx, size.cx);
  EXPECT_EQ(TextsShaped(), shaped + 2);
}

TEST(TextOutput, AJustificationOfNoExtraLeavesARightToLeftLineShapedWhole) {
  // "Shalom olam": one break, no extra to share out; drawn as without it.
  const char* text = "\xD7\xA9\xD7\x9C\xD7\x95\xD7\x9D \xD7\xA2\xD7\x95\xD7\x9C\xD7\x9D";
  TextCanvas plain(240, 60, Font("Arial", -32));
  TextCanvas justified(240, 60, Font("Arial", -32));
  EXPECT_TRUE(TextOutA(plain.dc(), 5, 5, text, static_cast<int>(std::strlen(text))));
  SetTextJustification(justified.dc(), 0, 1);
  EXPECT_TRUE(TextOutA(justified.dc(), 5, 5, text, static_cast<int>(std::strlen(text))));
  EXPECT_GT(plain.Count(RGB(0, 0, 0)), 200);
  EXPECT_EQ(justified.Pixels(), plain.Pixels());
}

TEST(TextMeasuring, HeightsAndMetricsFollowTheLogicalFont) {
  for (int height : {-20, 20, -11, 40}) {
    TextCanvas canvas(10, 10, Font("Tahoma", height, 0, FW_BOLD));
    TEXTMETRICA tm;
    ASSERT_TRUE(GetTextMetricsA(canvas.dc(), &tm));
    if (height < 0) {
      EXPECT_NEAR(tm.tmHeight - tm.tmInternalLeading, -height, 1) << height << ": character height";
    } else {
      EXPECT_NEAR(tm.tmHeight, height, 1) << height << ": cell height";
    }
    EXPECT_EQ(tm.tmAscent + tm.tmDescent, tm.tmHeight);
    EXPECT_EQ(tm.tmWeight, FW_BOLD);
    EXPECT_GT(tm.tmAveCharWidth, 0);
    EXPECT_GE(tm.tmMaxCharWidth, tm.tmAveCharWidth);
    EXPECT_EQ(canvas.Extent("x").cy, tm.tmHeight);
  }
  TextCanvas mono(10, 10, Font("Courier New", -12));
  TextCanvas proportional(10, 10, Font("Arial", -12));
  TEXTMETRICA fixedTm, variableTm;
  GetTextMetricsA(mono.dc(), &fixedTm);
  GetTextMetricsA(proportional.dc(), &variableTm);
  // The pitch bit is set for variable pitch.
  EXPECT_EQ(fixedTm.tmPitchAndFamily & TMPF_FIXED_PITCH, 0);
  EXPECT_NE(variableTm.tmPitchAndFamily & TMPF_FIXED_PITCH, 0);
  EXPECT_EQ(mono.Extent("iiii").cx, mono.Extent("WWWW").cx);
  // Fonts and extents are in logical units: with two logical units to a
  // pixel the text is drawn half as large and measures about the same.
  SIZE before = proportional.Extent("Scaled");
  SetMapMode(proportional.dc(), MM_ANISOTROPIC);
  SetWindowExtEx(proportional.dc(), 2, 2, nullptr);
  SIZE after = proportional.Extent("Scaled");
  EXPECT_NEAR(after.cx, before.cx, 4);
  EXPECT_NEAR(after.cy, before.cy, 2);
}

TEST(DrawText, MeasuresBreaksAlignsAndShortens) {
  TextCanvas canvas(300, 200, Font("Arial", -16));
  HDC dc = canvas.dc();
  TEXTMETRICA tm;
  GetTextMetricsA(dc, &tm);
  const char* text = "Words that do not fit on one line";
  RECT calc{0, 0, 1000, 0};
  int height = DrawTextA(dc, text, -1, &calc, DT_CALCRECT | DT_SINGLELINE);
  EXPECT_EQ(height, tm.tmHeight);
  EXPECT_EQ(calc.right, canvas.Extent(text).cx);
  EXPECT_EQ(canvas.InkBounds(kWhite).right, 0) << "DT_CALCRECT draws nothing";

  RECT narrow{0, 0, 100, 0};
  height = DrawTextA(dc, text, -1, &narrow, DT_CALCRECT | DT_WORDBREAK);
  EXPECT_GE(height, 3 * tm.tmHeight);
  EXPECT_EQ(height % tm.tmHeight, 0);
  EXPECT_LE(narrow.right, 100);

  RECT box{50, 50, 250, 150};
  DrawTextA(dc, "Middle", -1, &box, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
  RECT ink = canvas.InkBounds(kWhite);
  EXPECT_NEAR((ink.left + ink.right) / 2, 150, 3);
  EXPECT_NEAR((ink.top + ink.bottom) / 2, 100, 4);

  canvas.Fill(kWhite);
  DrawTextA(dc, "Right", -1, &box, DT_RIGHT | DT_BOTTOM | DT_SINGLELINE);
  ink = canvas.InkBounds(kWhite);
  EXPECT_NEAR(ink.right, 250, 3);
  EXPECT_LE(ink.bottom, 150);
  EXPECT_GT(ink.bottom, 150 - tm.tmHeight);

  // An ellipsis shortens the text to the rectangle and, asked, the caller's text.
  char longText[64] = "A long caption that is cut";
  RECT small{0, 0, 80, 20};
  canvas.Fill(kWhite);
  DrawTextA(dc, longText, -1, &small, DT_SINGLELINE | DT_END_ELLIPSIS | DT_MODIFYSTRING);
  std::string shown = longText;
  ASSERT_GE(shown.size(), 4u);
  EXPECT_EQ(shown.substr(shown.size() - 3), "...");
  EXPECT_LE(canvas.Extent(shown.c_str()).cx, 80);
  EXPECT_LE(canvas.InkBounds(kWhite).right, 80);

  // "&" marks the character to underline; "&&" is one "&".
  RECT line{0, 0, 200, 30};
  EXPECT_EQ(DrawTextA(dc, "&File && more", -1, &line, DT_CALCRECT | DT_SINGLELINE), tm.tmHeight);
  EXPECT_EQ(line.right, canvas.Extent("File & more").cx);
  canvas.Fill(kWhite);
  line = {0, 0, 200, 30};
  DrawTextA(dc, "&Fi", -1, &line, DT_SINGLELINE);
  int underlineRow = tm.tmAscent + 1;
  EXPECT_NE(canvas.At(2, underlineRow), kWhite) << "F is underlined";
  EXPECT_EQ(canvas.At(canvas.Extent("F").cx + 2, underlineRow), kWhite) << "i is not";
  line = {0, 0, 200, 30};
  DrawTextA(dc, "&Fi", -1, &line, DT_CALCRECT | DT_SINGLELINE | DT_NOPREFIX);
  EXPECT_EQ(line.right, canvas.Extent("&Fi").cx);
}

TEST(TabbedText, TabsJumpToTheirStops) {
  TextCanvas canvas(300, 40, Font("Arial", -16));
  const INT stops[] = {100};
  LONG result = TabbedTextOutA(canvas.dc(), 10, 5, "a\tb", 3, 1, stops, 10);
  EXPECT_EQ(LOWORD(result), 100 + canvas.Extent("b").cx);
  RECT ink = canvas.InkBounds(kWhite);
  EXPECT_GE(ink.right, 110);
  // Nothing is drawn between the a and the stop.
  for (int x = 10 + canvas.Extent("a").cx + 2; x < 108; ++x) {
    EXPECT_EQ(canvas.At(x, 15), kWhite) << x;
  }
  DWORD extent = GetTabbedTextExtentA(canvas.dc(), "a\tb", 3, 1, stops);
  EXPECT_EQ(LOWORD(extent), 100 + canvas.Extent("b").cx);
}

// Known to fontconfig before any font is looked up.
const bool kBitmapFontsAdded = gdi_test::AddBitmapTestFont();
using gdi_test::kBitmapFamily;

int CALLBACK CollectFace(const LOGFONTA* lf, const TEXTMETRICA*, DWORD type, LPARAM data) {
  auto* faces = reinterpret_cast<std::set<std::string>*>(data);
  faces->insert(lf->lfFaceName);
  if (std::strcmp(lf->lfFaceName, kBitmapFamily) != 0) {
    EXPECT_EQ(type, static_cast<DWORD>(TRUETYPE_FONTTYPE));
  }
  const auto* elf = reinterpret_cast<const ENUMLOGFONTEXA*>(lf);
  EXPECT_STREQ(reinterpret_cast<const char*>(elf->elfScript), "Western");
  return 1;
}

int CALLBACK StopAtFirst(const LOGFONTA*, const TEXTMETRICA*, DWORD, LPARAM data) {
  ++*reinterpret_cast<int*>(data);
  return 0;
}

struct EnumeratedAs {
  DWORD type = 0;
  std::vector<LONG> heights;  // character heights, one per call
};

int CALLBACK CollectTypes(const LOGFONTA* lf, const TEXTMETRICA* tm, DWORD type, LPARAM data) {
  EnumeratedAs& face = (*reinterpret_cast<std::map<std::string, EnumeratedAs>*>(data))[lf->lfFaceName];
  face.type = type;
  face.heights.push_back(tm->tmHeight - tm->tmInternalLeading);
  return 1;
}

TEST(Fonts, ScalableFamiliesEnumerateAsTrueTypeAndBitmapOnesOncePerSizeWhenNamed) {
  ASSERT_TRUE(kBitmapFontsAdded);
  HDC dc = CreateICA("DISPLAY", nullptr, nullptr, nullptr);
  std::map<std::string, EnumeratedAs> found;
  LOGFONTA all{};
  all.lfCharSet = DEFAULT_CHARSET;
  EnumFontFamiliesExA(dc, &all, CollectTypes, reinterpret_cast<LPARAM>(&found), 0);
  EXPECT_EQ(found["DejaVu Sans"].type, static_cast<DWORD>(TRUETYPE_FONTTYPE));
  EXPECT_EQ(found["Arial"].type, static_cast<DWORD>(TRUETYPE_FONTTYPE)) << "a mapped face draws with outlines";
  ASSERT_TRUE(found.count(kBitmapFamily));
  EXPECT_EQ(found[kBitmapFamily].type, static_cast<DWORD>(RASTER_FONTTYPE));
  EXPECT_EQ(found[kBitmapFamily].heights.size(), 1u) << "every family once";

  // Named, a bitmap family tells each of its sizes, smallest first; a
  // scalable one is told once.
  const struct {
    const char* face;
    DWORD type;
    size_t calls;
  } cases[] = {{"korvane bitmap test", RASTER_FONTTYPE, 2}, {"DejaVu Sans", TRUETYPE_FONTTYPE, 1}};
  for (const auto& c : cases) {
    found.clear();
    LOGFONTA named{};
    std::strcpy(named.lfFaceName, c.face);
    EnumFontFamiliesExA(dc, &named, CollectTypes, reinterpret_cast<LPARAM>(&found), 0);
    ASSERT_EQ(found.size(), 1u) << c.face;
    EXPECT_EQ(found.begin()->second.type, c.type) << c.face;
    EXPECT_EQ(found.begin()->second.heights.size(), c.calls) << c.face;
  }
  found.clear();
  LOGFONTA bitmap{};
  std::strcpy(bitmap.lfFaceName, kBitmapFamily);
  EnumFontFamiliesExA(dc, &bitmap, CollectTypes, reinterpret_cast<LPARAM>(&found), 0);
  EXPECT_EQ(found[kBitmapFamily].heights, (std::vector<LONG>{10, 13}));
  DeleteDC(dc);
}

TEST(Fonts, FacesMapOntoInstalledFontsAndEnumerate) {
  HDC dc = CreateICA("DISPLAY", nullptr, nullptr, nullptr);
  std::set<std::string> faces;
  LOGFONTA all{};
  all.lfCharSet = DEFAULT_CHARSET;
  EXPECT_EQ(EnumFontFamiliesExA(dc, &all, CollectFace, reinterpret_cast<LPARAM>(&faces), 0), 1);
  for (const char* face : {"Tahoma", "Arial", "MS Sans Serif", "Times New Roman", "Courier New",
                           "DejaVu Sans"}) {
    EXPECT_TRUE(faces.count(face)) << face;
  }
  EXPECT_FALSE(faces.count("Marlett")) << "symbol fonts are not offered";
  faces.clear();
  LOGFONTA arial{};
  std::strcpy(arial.lfFaceName, "arial");
  EnumFontFamiliesExA(dc, &arial, CollectFace, reinterpret_cast<LPARAM>(&faces), 0);
  EXPECT_EQ(faces, (std::set<std::string>{"Arial"}));
  int calls = 0;
  EXPECT_EQ(EnumFontFamiliesA(dc, nullptr, StopAtFirst, reinterpret_cast<LPARAM>(&calls)), 0);
  EXPECT_EQ(calls, 1);
  DeleteDC(dc);

  TextCanvas canvas(40, 40, Font("Tahoma", -16));
  char face[LF_FACESIZE];
  EXPECT_EQ(GetTextFaceA(canvas.dc(), sizeof face, face), 6);
  EXPECT_STREQ(face, "Tahoma");
  LOGFONTA described;
  ASSERT_EQ(GetObjectA(GetCurrentObject(canvas.dc(), OBJ_FONT), sizeof described, &described),
            static_cast<int>(sizeof described));
  EXPECT_EQ(described.lfHeight, -16);
  // Marlett draws its symbols, not the letters it is given.
  TextCanvas marlett(40, 40, Font("Marlett", -16));
  TextOutA(marlett.dc(), 5, 5, "r", 1);
  TextOutA(canvas.dc(), 5, 5, "r", 1);
  EXPECT_NE(marlett.Pixels(), canvas.Pixels());
}

TEST(GlyphOutlines, NativeOutlinesAreContoursOfLines) {
  TextCanvas canvas(10, 10, Font("Arial", -100));
  GLYPHMETRICS gm;
  DWORD size = GetGlyphOutlineA(canvas.dc(), 'O', GGO_NATIVE, &gm, 0, nullptr, nullptr);
  ASSERT_NE(size, GDI_ERROR);
  ASSERT_GT(size, 0u);
  std::vector<uint8_t> buffer(size);
  ASSERT_EQ(GetGlyphOutlineA(canvas.dc(), 'O', GGO_NATIVE, &gm, size, buffer.data(), nullptr), size);
  int contours = 0;
  size_t offset = 0;
  while (offset < size) {
    TTPOLYGONHEADER header;
    std::memcpy(&header, buffer.data() + offset, sizeof header);
    EXPECT_EQ(header.dwType, static_cast<DWORD>(TT_POLYGON_TYPE));
    WORD type;
    std::memcpy(&type, buffer.data() + offset + sizeof header, sizeof type);
    EXPECT_EQ(type, TT_PRIM_LINE);
    offset += header.cb;
    ++contours;
  }
  EXPECT_EQ(offset, size);
  EXPECT_EQ(contours, 2) << "the outside and the hole of the O";
  EXPECT_GT(gm.gmBlackBoxX, 40u);
  EXPECT_GT(gm.gmBlackBoxY, 60u);
  EXPECT_GT(gm.gmptGlyphOrigin.y, 60);
  EXPECT_GE(gm.gmCellIncX, static_cast<SHORT>(gm.gmBlackBoxX));
  EXPECT_EQ(GetGlyphOutlineA(canvas.dc(), 'O', GGO_NATIVE, &gm, size - 1, buffer.data(), nullptr),
            GDI_ERROR);
  EXPECT_EQ(GetGlyphOutlineA(canvas.dc(), 'O', GGO_METRICS, &gm, 0, nullptr, nullptr), 1u);
}

}  // namespace
}  // namespace korvane::gdi::test
