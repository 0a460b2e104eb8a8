// The process's cache of realised fonts: a font realised through it has the
// metrics that measuring it anew gives, on any thread, and realising again,
// or realising a variant that measures alike (underlined, struck out,
// turned, stretched), measures nothing through Pango.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <thread>
#include <vector>

#include "platform/gdi/gdi.h"
#include "platform/gdi/text_engine.h"

namespace korvane::gdi::test {
namespace KORVANE_FILE_NAMESPACE {

struct Description {
  const char* face;
  LONG height;
  LONG weight;
  bool italic;
  bool underline;
  bool strikeOut;
  LONG escapement;
  LONG width;
  BYTE quality;
  int zoom;  // the mapping's viewport extent over a window extent of 100
};

const Description kDescriptions[] = {
    {"Tahoma", -11, FW_NORMAL, false, false, false, 0, 0, DEFAULT_QUALITY, 100},
    {"Tahoma", -11, FW_BOLD, false, false, false, 0, 0, DEFAULT_QUALITY, 100},
    {"Tahoma", -11, FW_NORMAL, true, false, false, 0, 0, NONANTIALIASED_QUALITY, 100},
    {"Arial", 16, FW_NORMAL, false, false, false, 0, 0, DEFAULT_QUALITY, 100},  // a cell height
    {"Times New Roman", -24, FW_NORMAL, false, true, true, 0, 0, DEFAULT_QUALITY, 100},
    {"Courier New", -13, FW_NORMAL, false, false, false, 900, 0, NONANTIALIASED_QUALITY, 100},
    {"Courier New", -13, FW_NORMAL, false, false, false, 0, 12, DEFAULT_QUALITY, 100},  // stretched
    {"DejaVu Sans", -10, FW_NORMAL, false, false, false, 0, 0, DEFAULT_QUALITY, 250},   // zoomed
    {"DejaVu Sans", 0, FW_NORMAL, false, false, false, 0, 0, DEFAULT_QUALITY, 100},     // the default height
    {"Marlett", -12, FW_NORMAL, false, false, false, 0, 0, DEFAULT_QUALITY, 100},      // symbols
};

LOGFONTA LogFont(const Description& d) {
  LOGFONTA font{};
  font.lfHeight = d.height;
  font.lfWidth = d.width;
  font.lfEscapement = d.escapement;
  font.lfOrientation = d.escapement;
  font.lfWeight = d.weight;
  font.lfItalic = d.italic;
  font.lfUnderline = d.underline;
  font.lfStrikeOut = d.strikeOut;
  font.lfQuality = d.quality;
  std::strncpy(font.lfFaceName, d.face, LF_FACESIZE - 1);
  return font;
}

CoordinateMapping Mapping(int zoom) {
  CoordinateMapping mapping;
  mapping.SetMapMode(MM_ANISOTROPIC, 96, 96);
  mapping.SetWindowExt(100, 100);
  mapping.SetViewportExt(zoom, zoom);
  return mapping;
}

std::vector<int> Numbers(const RealizedFont& font) {
  const FontMetrics& m = font.Metrics();
  return {m.ascent, m.descent, m.height, m.internalLeading, m.externalLeading, m.aveCharWidth, m.maxCharWidth,
          static_cast<int>(font.WidthScale() * 1000)};
}

std::string Name(const Description& d) {
  return std::string(d.face) + " " + std::to_string(d.height) + " weight " + std::to_string(d.weight) + " zoom " +
         std::to_string(d.zoom) + (d.underline ? " underlined" : "") + (d.escapement != 0 ? " turned" : "") +
         (d.width != 0 ? " stretched" : "");
}

TEST(FontCache, RealisedFontsMeasureAsMeasuringAnewAndAreMeasuredOnce) {
  for (const Description& d : kDescriptions) {
    SCOPED_TRACE(Name(d));
    const auto cached = RealizedFont::Realize(LogFont(d), Mapping(d.zoom));
    const auto anew = RealizedFont::RealizeAnew(LogFont(d), Mapping(d.zoom));
    EXPECT_EQ(Numbers(*cached), Numbers(*anew));
    EXPECT_EQ(cached->Face().family, anew->Face().family);
  }
  // Again, here and on other threads (whose own last answers know none of
  // them): the same fonts, and nothing measured.
  const long measured = RealizedFont::GetMeasureCount();
  auto realiseAll = [] {
    for (const Description& d : kDescriptions) RealizedFont::Realize(LogFont(d), Mapping(d.zoom));
  };
  realiseAll();
  std::vector<std::thread> threads;
  for (int i = 0; i < 4; ++i) threads.emplace_back(realiseAll);
  for (std::thread& thread : threads) thread.join();
  EXPECT_EQ(RealizedFont::GetMeasureCount(), measured);
  // The variants of a font measured: underlined, struck out, turned or
  // stretched, each realised for the first time, with the metrics measuring
  // it anew gives.
  for (Description d : {Description{"Tahoma", -11, FW_BOLD, false, true, false, 0, 0, DEFAULT_QUALITY, 100},
                        Description{"Tahoma", -11, FW_BOLD, false, false, true, 450, 0, DEFAULT_QUALITY, 100},
                        Description{"Tahoma", -11, FW_BOLD, false, false, false, 0, 9, DEFAULT_QUALITY, 100}}) {
    SCOPED_TRACE(Name(d));
    const long before = RealizedFont::GetMeasureCount();
    const auto variant = RealizedFont::Realize(LogFont(d), Mapping(d.zoom));
    EXPECT_EQ(RealizedFont::GetMeasureCount(), before);
    EXPECT_EQ(Numbers(*variant), Numbers(*RealizedFont::RealizeAnew(LogFont(d), Mapping(d.zoom))));
  }
}

int CALLBACK KeepSansMetrics(const LOGFONTA* font, const TEXTMETRICA* metrics, DWORD, LPARAM kept) {
  if (std::strcmp(font->lfFaceName, "DejaVu Sans") == 0) *reinterpret_cast<TEXTMETRICA*>(kept) = *metrics;
  return 1;
}

// Listing every installed face reads each face's extents, once, and lays
// no text out; a face the process has measured lists with its metrics.
TEST(FontCache, ListingTheFacesMeasuresNoneAndTellsAMeasuredFaceAsMeasured) {
  HDC dc = CreateICA("DISPLAY", nullptr, nullptr, nullptr);
  LOGFONTA all{};
  all.lfCharSet = DEFAULT_CHARSET;
  TEXTMETRICA listed{};
  const long measured = RealizedFont::GetMeasureCount();
  EnumFontFamiliesExA(dc, &all, KeepSansMetrics, reinterpret_cast<LPARAM>(&listed), 0);
  EXPECT_EQ(RealizedFont::GetMeasureCount(), measured);
  EXPECT_GT(listed.tmHeight, 0);
  EXPECT_GT(listed.tmAveCharWidth, 0);

  LOGFONTA sans = LogFont({"DejaVu Sans", -16, FW_NORMAL, false, false, false, 0, 0, DRAFT_QUALITY, 100});
  const TEXTMETRICA realised = RealizedFont::Realize(sans, CoordinateMapping())->TextMetrics(sans);
  EnumFontFamiliesExA(dc, &all, KeepSansMetrics, reinterpret_cast<LPARAM>(&listed), 0);
  EXPECT_EQ(listed.tmHeight, realised.tmHeight);
  EXPECT_EQ(listed.tmAscent, realised.tmAscent);
  EXPECT_EQ(listed.tmAveCharWidth, realised.tmAveCharWidth);
  EXPECT_EQ(listed.tmMaxCharWidth, realised.tmMaxCharWidth);
  DeleteDC(dc);
}

}  // namespace KORVANE_FILE_NAMESPACE
}  // namespace korvane::gdi::test
