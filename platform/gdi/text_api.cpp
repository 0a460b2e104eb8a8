// Text output, measurement and fonts: TextOut, ExtTextOut, TabbedTextOut,
// the extent and metric queries, glyph outlines, font creation and
// enumeration. Counts and per-character arrays of the ANSI functions are in
// bytes of the UTF-8 text.
#include <pango/pangocairo.h>
#include <strings.h>

#include <algorithm>
#include <cmath>
#include <cstring>

#include "platform/gdi/device_context.h"
#include "platform/gdi/gdi.h"
#include "platform/gdi/text_engine.h"
#include "platform/gdi/text_output.h"

using namespace korvane::gdi;

namespace {

// A negative count means the text ends at its NUL. A count of 0 or more is taken as it is, without
// looking for a NUL, and a null pointer gives an empty view.
std::string_view TextOf(LPCSTR text, int count) {
  if (!text) return {};
  if (count < 0) return std::string_view(text);
  return std::string_view(text, static_cast<size_t>(count));
}

// Turns a device length into a logical one. The sign of the scale is dropped, so a flipped axis
// still gives positive widths; at a scale of 2, 15 device units round to 8 logical ones.
int ToLogicalX(const DeviceContext& dc, double device) {
  return static_cast<int>(std::lround(device / std::fabs(dc.State().mapping.ScaleX())));
}

int ToLogicalY(const DeviceContext& dc, double device) {
  return static_cast<int>(std::lround(device / std::fabs(dc.State().mapping.ScaleY())));
}

// The tab stops of TabbedTextOut, in logical units from the tab origin.
class TabStops {
 public:
  // No positions give a stop every defaultWidth units, one position gives stops at its multiples,
  // and several are kept as listed, with the last gap repeating after them. Signs are dropped, and
  // the interval is at least 1 because Next divides by it.
  TabStops(int count, const INT* positions, int defaultWidth) {
    if (count <= 0 || !positions) {
      m_interval = std::max(1, defaultWidth);
    } else if (count == 1) {
      m_interval = std::max(1, std::abs(positions[0]));
    } else {
      for (int i = 0; i < count; ++i) m_stops.push_back(std::abs(positions[i]));
      m_interval = std::max(1, m_stops.back() - (count > 1 ? m_stops[count - 2] : 0));
    }
  }
  // The first stop after x (relative to the origin).
  int Next(int x) const {
    // With stops 50, 80 and 120 the interval is 40: x = 60 goes to 80, and x = 130 goes past the
    // list to 120 + (10 / 40 + 1) * 40 = 160. An x that sits on a stop moves on to the next one.
    for (int stop : m_stops) {
      if (stop > x) return stop;
    }
    int base = m_stops.empty() ? 0 : m_stops.back();
    // Reached only with no listed stops and x left of the origin: the origin itself is then the
    // stop.
    if (x < base) return base;
    return base + ((x - base) / m_interval + 1) * m_interval;
  }

 private:
  std::vector<int> m_stops;
  int m_interval = 8;
};

// Lays out (and draws, when asked) tab-separated text; returns its width in
// logical units.
int TabbedText(HDC hdc, DeviceContext& dc, int x, int y, std::string_view text, int nTabs,
               const INT* tabs, int origin, bool draw) {
  auto font = RealizedFont::Realize(dc.State().font->LogFont(), dc.State().mapping);
  TabStops stops(nTabs, tabs, 8 * ToLogicalX(dc, font->Metrics().aveCharWidth));
  int position = x;
  size_t start = 0;
  // Each pass handles one segment and the tab after it; the pass that finds no further tab ends
  // the loop. Consecutive tabs give empty segments, which draw nothing but still advance to the
  // next stop.
  while (true) {
    size_t tab = text.find('\t', start);
    std::string_view segment = text.substr(start, tab == std::string_view::npos ? std::string_view::npos
                                                                               : tab - start);
    if (!segment.empty()) {
      TextLine line(*font, segment);
      // The position advances by the width measured here, not by anything TextOutA reports, so a
      // call with draw false returns the same width as one that draws.
      if (draw) ::TextOutA(hdc, position, y, segment.data(), static_cast<int>(segment.size()));
      position += ToLogicalX(dc, line.Width());
    }
    if (tab == std::string_view::npos) break;
    // Stops count from origin, not from x: with origin 0 and a stop every 40, a segment ending at
    // 55 is followed by one at 80.
    position = origin + stops.Next(position - origin);
    start = tab + 1;
  }
  return position - x;
}

}  // namespace

BOOL TextOutA(HDC hdc, int x, int y, LPCSTR lpString, int c) {
  auto dc = LookupDC(hdc);
  if (!dc || c < 0 || (c > 0 && !lpString)) return FALSE;
  DrawScope scope(*dc);
  return OutputText(*dc, {x, y}, 0, nullptr, TextOf(lpString, c), nullptr) ? TRUE : FALSE;
}

BOOL ExtTextOutA(HDC hdc, int x, int y, UINT options, const RECT* lprect, LPCSTR lpString, UINT c,
                 const INT* lpDx) {
  auto dc = LookupDC(hdc);
  if (!dc || (c > 0 && !lpString)) return FALSE;
  DrawScope scope(*dc);
  return OutputText(*dc, {x, y}, options, lprect, TextOf(lpString, static_cast<int>(c)), lpDx)
             ? TRUE
             : FALSE;
}

LONG TabbedTextOutA(HDC hdc, int x, int y, LPCSTR lpString, int chCount, int nTabPositions,
                    const INT* lpnTabStopPositions, int nTabOrigin) {
  auto dc = LookupDC(hdc);
  if (!dc || chCount < 0 || (chCount > 0 && !lpString)) return 0;
  // Drawing and measuring happen in one pass. The result packs the width into the low word and the
  // line height into the high word, both in logical units.
  int width = TabbedText(hdc, *dc, x, y, TextOf(lpString, chCount), nTabPositions,
                         lpnTabStopPositions, nTabOrigin, true);
  auto font = RealizedFont::Realize(dc->State().font->LogFont(), dc->State().mapping);
  return MAKELONG(width, ToLogicalY(*dc, font->Metrics().height));
}

DWORD GetTabbedTextExtentA(HDC hdc, LPCSTR lpString, int chCount, int nTabPositions,
                           const INT* lpnTabStopPositions) {
  auto dc = LookupDC(hdc);
  if (!dc || chCount < 0 || (chCount > 0 && !lpString)) return 0;
  int width = TabbedText(hdc, *dc, 0, 0, TextOf(lpString, chCount), nTabPositions,
                         lpnTabStopPositions, 0, false);
  auto font = RealizedFont::Realize(dc->State().font->LogFont(), dc->State().mapping);
  return static_cast<DWORD>(MAKELONG(width, ToLogicalY(*dc, font->Metrics().height)));
}

BOOL GetTextExtentExPointA(HDC hdc, LPCSTR lpszString, int cchString, int nMaxExtent,
                           LPINT lpnFit, LPINT lpnDx, LPSIZE lpSize) {
  auto dc = LookupDC(hdc);
  if (!dc || cchString < 0 || (cchString > 0 && !lpszString)) return FALSE;
  std::string_view text = TextOf(lpszString, cchString);
  TextMeasure measure = MeasureText(*dc, text);
  // Filled for the whole text, also past nMaxExtent, so lpnDx needs room for cchString values.
  if (lpnDx) {
    for (size_t i = 0; i < text.size(); ++i) lpnDx[i] = ToLogicalX(*dc, measure.byteExtents[i]);
  }
  if (lpnFit) {
    // With one-byte characters ending at 10, 20 and 30 and a limit of 25, the fit is 2. The first
    // extent beyond the limit ends the search.
    int fit = 0;
    for (size_t i = 0; i < text.size(); ++i) {
      // Only whole characters fit: a character ends where the next begins.
      bool characterEnd = i + 1 == text.size() ||
                          (static_cast<unsigned char>(text[i + 1]) & 0xC0) != 0x80;
      if (ToLogicalX(*dc, measure.byteExtents[i]) > nMaxExtent) break;
      if (characterEnd) fit = static_cast<int>(i + 1);
    }
    *lpnFit = fit;
  }
  if (lpSize) {
    lpSize->cx = ToLogicalX(*dc, measure.width);
    lpSize->cy = ToLogicalY(*dc, measure.font->Metrics().height);
  }
  return TRUE;
}

BOOL GetTextExtentPoint32A(HDC hdc, LPCSTR lpString, int c, LPSIZE psizl) {
  if (!psizl) return FALSE;
  // Neither lpnFit nor lpnDx is passed, so the extent limit of 0 is not looked at.
  return GetTextExtentExPointA(hdc, lpString, c, 0, nullptr, nullptr, psizl);
}

BOOL GetTextExtentPointA(HDC hdc, LPCSTR lpString, int c, LPSIZE lpsz) {
  return GetTextExtentPoint32A(hdc, lpString, c, lpsz);
}

BOOL GetTextMetricsA(HDC hdc, LPTEXTMETRICA lptm) {
  auto dc = LookupDC(hdc);
  if (!dc || !lptm) return FALSE;
  // The logical font is passed on to TextMetrics because weight, character set and style flags are
  // reported from the request.
  const LOGFONTA& logFont = dc->State().font->LogFont();
  auto font = RealizedFont::Realize(logFont, dc->State().mapping);
  TEXTMETRICA tm = font->TextMetrics(logFont);
  // Metrics are in logical units.
  tm.tmHeight = ToLogicalY(*dc, tm.tmHeight);
  tm.tmAscent = ToLogicalY(*dc, tm.tmAscent);
  tm.tmDescent = ToLogicalY(*dc, tm.tmDescent);
  tm.tmInternalLeading = ToLogicalY(*dc, tm.tmInternalLeading);
  tm.tmExternalLeading = ToLogicalY(*dc, tm.tmExternalLeading);
  tm.tmAveCharWidth = ToLogicalX(*dc, tm.tmAveCharWidth);
  tm.tmMaxCharWidth = ToLogicalX(*dc, tm.tmMaxCharWidth);
  *lptm = tm;
  return TRUE;
}

BOOL GetCharWidth32A(HDC hdc, UINT iFirst, UINT iLast, LPINT lpBuffer) {
  auto dc = LookupDC(hdc);
  if (!dc || !lpBuffer || iLast < iFirst) return FALSE;
  auto font = RealizedFont::Realize(dc->State().font->LogFont(), dc->State().mapping);
  // The range is one of code points, each encoded as UTF-8 and measured alone, so no kerning
  // between neighbours enters the widths. The buffer needs iLast - iFirst + 1 entries.
  for (UINT c = iFirst; c <= iLast; ++c) {
    TextLine line(*font, EncodeUtf8(c));
    lpBuffer[c - iFirst] = ToLogicalX(*dc, line.Width());
  }
  return TRUE;
}

BOOL GetCharABCWidthsA(HDC hdc, UINT wFirst, UINT wLast, LPABC lpABC) {
  auto dc = LookupDC(hdc);
  if (!dc || !lpABC || wLast < wFirst) return FALSE;
  auto font = RealizedFont::Realize(dc->State().font->LogFont(), dc->State().mapping);
  for (UINT c = wFirst; c <= wLast; ++c) {
    PangoLayout* layout =
        font->NewLayout(TranslateSymbols(font->Face().symbols, EncodeUtf8(c)));
    PangoRectangle ink, logical;
    pango_layout_get_pixel_extents(layout, &ink, &logical);
    g_object_unref(layout);
    // abcA is the gap before the ink, negative when the ink starts left of the origin, and abcC is
    // what remains of the advance. An advance of 10 with ink 6 wide starting at 1 gives 1, 6 and
    // 3. A character without ink gets a = 0 and b = 1.
    int a = ink.width > 0 ? ink.x - logical.x : 0;
    int b = std::max(1, ink.width);
    ABC& abc = lpABC[c - wFirst];
    abc.abcA = ToLogicalX(*dc, a);
    abc.abcB = static_cast<UINT>(ToLogicalX(*dc, b));
    abc.abcC = ToLogicalX(*dc, logical.width - a - b);
  }
  return TRUE;
}

BOOL GrayStringA(HDC hDC, HBRUSH hBrush, GRAYSTRINGPROC lpOutputFunc, LPARAM lpData, int nCount,
                 int X, int Y, int, int) {
  auto dc = LookupDC(hDC);
  if (!dc) return FALSE;
  // Grey text: in the brush's colour, or mid grey.
  COLORREF grey = RGB(128, 128, 128);
  if (auto brush = Lookup<Brush>(hBrush); brush && brush->Style() == BS_SOLID) grey = brush->Color();
  COLORREF old = SetTextColor(hDC, grey);
  BOOL result;
  // A callback does the drawing itself, and its return value becomes the result. Without one,
  // lpData is taken as the text, and a count of 0 or less means up to its NUL.
  if (lpOutputFunc) {
    result = lpOutputFunc(hDC, lpData, nCount);
  } else {
    LPCSTR text = reinterpret_cast<LPCSTR>(lpData);
    int count = nCount > 0 ? nCount : static_cast<int>(text ? std::strlen(text) : 0);
    result = TextOutA(hDC, X, Y, text, count);
  }
  SetTextColor(hDC, old);
  return result;
}

HFONT CreateFontIndirectA(const LOGFONTA* lplf) {
  if (!lplf) return nullptr;
  return Register<HFONT>(std::make_shared<Font>(*lplf));
}

HFONT CreateFontA(int cHeight, int cWidth, int cEscapement, int cOrientation, int cWeight,
                  DWORD bItalic, DWORD bUnderline, DWORD bStrikeOut, DWORD iCharSet,
                  DWORD iOutPrecision, DWORD iClipPrecision, DWORD iQuality, DWORD iPitchAndFamily,
                  LPCSTR pszFaceName) {
  // Zero-filled, so that a name cut at LF_FACESIZE - 1 characters still ends in a NUL and a null
  // name stays empty.
  LOGFONTA lf{};
  lf.lfHeight = cHeight;
  lf.lfWidth = cWidth;
  lf.lfEscapement = cEscapement;
  lf.lfOrientation = cOrientation;
  lf.lfWeight = cWeight;
  lf.lfItalic = static_cast<BYTE>(bItalic);
  lf.lfUnderline = static_cast<BYTE>(bUnderline);
  lf.lfStrikeOut = static_cast<BYTE>(bStrikeOut);
  lf.lfCharSet = static_cast<BYTE>(iCharSet);
  lf.lfOutPrecision = static_cast<BYTE>(iOutPrecision);
  lf.lfClipPrecision = static_cast<BYTE>(iClipPrecision);
  lf.lfQuality = static_cast<BYTE>(iQuality);
  lf.lfPitchAndFamily = static_cast<BYTE>(iPitchAndFamily);
  if (pszFaceName) std::strncpy(lf.lfFaceName, pszFaceName, LF_FACESIZE - 1);
  return CreateFontIndirectA(&lf);
}

int GetTextFaceA(HDC hdc, int c, LPSTR lpName) {
  auto dc = LookupDC(hdc);
  if (!dc) return 0;
  const LOGFONTA& lf = dc->State().font->LogFont();
  // A font created with a face name reports that name as it was given; only an empty name is
  // resolved to a family.
  std::string face = lf.lfFaceName[0] ? lf.lfFaceName
                                      : ResolveFace(lf.lfFaceName, lf.lfPitchAndFamily).family;
  // A null buffer asks for the room needed, NUL included, while a copy returns the length without
  // it. For a 5-letter face that is 6 here and 5 below; with c = 4, 3 letters and the NUL are
  // written.
  if (!lpName) return static_cast<int>(face.size()) + 1;
  if (c <= 0) return 0;
  size_t n = std::min(face.size(), static_cast<size_t>(c - 1));
  std::memcpy(lpName, face.data(), n);
  lpName[n] = '\0';
  return static_cast<int>(n);
}

int EnumFontFamiliesExA(HDC hdc, LPLOGFONTA lpLogfont, FONTENUMPROCA lpProc, LPARAM lParam,
                        DWORD) {
  auto dc = LookupDC(hdc);
  if (!dc || !lpLogfont || !lpProc) return 0;
  // The callback's last return value is the result, and 1 stands when no face matched. A 0 from
  // the callback ends the enumeration.
  int result = 1;
  for (const EnumeratedFace& face : EnumerateFaces()) {
    if (lpLogfont->lfFaceName[0] && strcasecmp(lpLogfont->lfFaceName, face.name.c_str()) != 0) {
      continue;
    }
    ENUMLOGFONTEXA elf{};
    LOGFONTA& lf = elf.elfLogFont;
    lf.lfHeight = -16;
    lf.lfWeight = FW_NORMAL;
    lf.lfCharSet = ANSI_CHARSET;
    lf.lfOutPrecision = OUT_STROKE_PRECIS;
    lf.lfClipPrecision = CLIP_STROKE_PRECIS;
    lf.lfQuality = DRAFT_QUALITY;
    lf.lfPitchAndFamily = face.pitchAndFamily;
    std::strncpy(lf.lfFaceName, face.name.c_str(), LF_FACESIZE - 1);
    std::strncpy(reinterpret_cast<char*>(elf.elfFullName), face.name.c_str(), LF_FULLFACESIZE - 1);
    std::strncpy(reinterpret_cast<char*>(elf.elfStyle), "Regular", LF_FACESIZE - 1);
    std::strncpy(reinterpret_cast<char*>(elf.elfScript), "Western", LF_FACESIZE - 1);
    NEWTEXTMETRICEXA metrics{};
    auto font = RealizedFont::RealizeForListing(lf);
    // Assigns through the TEXTMETRICA part only; the ntm fields after it are filled separately.
    static_cast<TEXTMETRICA&>(metrics.ntmTm) = font->TextMetrics(lf);
    metrics.ntmTm.ntmFlags = NTM_REGULAR;
    metrics.ntmTm.ntmSizeEM = 2048;
    metrics.ntmTm.ntmCellHeight = static_cast<UINT>(font->Metrics().height);
    metrics.ntmTm.ntmAvgWidth = static_cast<UINT>(font->Metrics().aveCharWidth);
    metrics.ntmFontSig.fsCsb[0] = 1;  // Latin 1
    // A scalable face gets one call, and so does a bitmap face when no family is named.
    if (face.scalable || !lpLogfont->lfFaceName[0]) {
      result = lpProc(&elf.elfLogFont, &metrics.ntmTm, face.scalable ? TRUETYPE_FONTTYPE : RASTER_FONTTYPE,
                      lParam);
      if (result == 0) break;
      continue;
    }
    // A family of bitmap fonts named by the caller: one call per size it
    // offers, the character height in pixels without internal leading.
    for (int pixels : face.pixelSizes) {
      lf.lfHeight = pixels;
      metrics.ntmTm.tmHeight = pixels;
      metrics.ntmTm.tmInternalLeading = 0;
      metrics.ntmTm.ntmFlags = NTM_REGULAR;
      result = lpProc(&elf.elfLogFont, &metrics.ntmTm, RASTER_FONTTYPE, lParam);
      if (result == 0) break;
    }
    // The break above leaves only the loop over sizes; this one ends the loop over faces.
    if (result == 0) break;
  }
  return result;
}

int EnumFontFamiliesA(HDC hdc, LPCSTR lpLogfont, FONTENUMPROCA lpProc, LPARAM lParam) {
  LOGFONTA lf{};
  lf.lfCharSet = DEFAULT_CHARSET;
  if (lpLogfont) std::strncpy(lf.lfFaceName, lpLogfont, LF_FACESIZE - 1);
  return EnumFontFamiliesExA(hdc, &lf, lpProc, lParam, 0);
}
