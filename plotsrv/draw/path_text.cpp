// The path's text: plain text with an optional shadow, and text drawn as
// filled glyph outlines read from a font magnified to 8640 logical units, so
// that small text keeps its shape when scaled back. The outlines are those
// of the line as Pango shapes it in the text's own direction (joined
// letters, placed marks, a right-to-left text set right to left), not of
// one character after another.
#include <algorithm>
#include <cmath>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

#include "plotsrv/draw/label.h"
#include "plotsrv/draw/path.h"
#include "platform/afx/dc.h"
#include "platform/gdi/shaped_glyphs.h"
#include "platform/kernel/crt.h"

namespace {

constexpr int kTextShadowTwips = 180;
constexpr int kOutlineFontHeight = 8640;
constexpr size_t kMaxOutlinePoints = 2000;
constexpr size_t kMaxContours = 50;
// Quadratic curves are cut into at most this many straight pieces.
constexpr int kPiecesPerCurve = 20;
// A glyph whose points overflow is read again keeping every second, fourth,
// ... line point and cutting curves into half, a quarter, ... as many pieces,
// up to this step: outlines arrive flattened into lines at the magnified
// height, where a bold or regular 8 has more than 2000 points.
constexpr int kMaxOutlineStep = 32;

// A 16.16 value as an integer: its integer part plus its first fraction bit.
int FixedToInt(const FIXED& value) { return value.value + ((value.fract & 0x8000) ? 1 : 0); }

// The contours of a native glyph outline in font units, y negated, keeping
// every step-th point of a line record (and its last) and cutting each curve
// into kPiecesPerCurve / step pieces (at least one); false when a record is
// not understood or the points or contours overflow (*overflow says which).
bool ReadOutline(const std::vector<unsigned char>& buffer, int step, std::vector<POINT>* points,
                 std::vector<INT>* counts, bool* overflow) {
  *overflow = false;
  size_t at = 0;
  while (at + sizeof(TTPOLYGONHEADER) <= buffer.size()) {
    TTPOLYGONHEADER header;
    std::memcpy(&header, &buffer[at], sizeof header);
    if (header.dwType != TT_POLYGON_TYPE || header.cb < sizeof header ||
        at + header.cb > buffer.size() || counts->size() >= kMaxContours)
      return false;
    const size_t first = points->size();
    const auto add = [points, overflow](int x, int y) {
      if (points->size() >= kMaxOutlinePoints) return !(*overflow = true);
      points->push_back({x, y});
      return true;
    };
    const POINT start = {FixedToInt(header.pfxStart.x), FixedToInt(header.pfxStart.y)};
    if (!add(start.x, start.y)) return false;
    size_t curveAt = at + sizeof header;
    const size_t end = at + header.cb;
    while (curveAt + 4 <= end) {
      WORD type = 0;
      WORD count = 0;
      std::memcpy(&type, &buffer[curveAt], 2);
      std::memcpy(&count, &buffer[curveAt + 2], 2);
      const size_t pointsAt = curveAt + 4;
      if (pointsAt + count * sizeof(POINTFX) > end) return false;
      std::vector<POINTFX> fx(count);
      if (count > 0) std::memcpy(fx.data(), &buffer[pointsAt], count * sizeof(POINTFX));
      if (type == TT_PRIM_LINE) {
        for (size_t p = 0; p < fx.size(); ++p)
          if ((p + 1) % step == 0 || p + 1 == fx.size())
            if (!add(FixedToInt(fx[p].x), FixedToInt(fx[p].y))) return false;
      } else if (type == TT_PRIM_QSPLINE) {
        // Midpoints of successive control points lie on the curve; the last
        // control point ends it.
        for (size_t c = 0; c + 1 < fx.size(); ++c) {
          const POINT from = points->back();
          const POINT control = {FixedToInt(fx[c].x), FixedToInt(fx[c].y)};
          const POINT to = c + 2 < fx.size()
                               ? POINT{(control.x + FixedToInt(fx[c + 1].x)) / 2,
                                       (control.y + FixedToInt(fx[c + 1].y)) / 2}
                               : POINT{FixedToInt(fx[c + 1].x), FixedToInt(fx[c + 1].y)};
          const int left = static_cast<int>(kMaxOutlinePoints - points->size());
          const int pieces = std::min(left, std::max(kPiecesPerCurve / step, 1));
          for (int piece = 1; piece <= pieces; ++piece) {
            const double t = static_cast<double>(piece) / pieces;
            const double u = 1 - t;
            const double px = u * u * from.x + 2 * u * t * control.x + t * t * to.x;
            const double py = u * u * from.y + 2 * u * t * control.y + t * t * to.y;
            if (!add(static_cast<int>(px), static_cast<int>(py))) return false;
          }
        }
      } else {
        return false;
      }
      curveAt = pointsAt + count * sizeof(POINTFX);
    }
    if (!add(start.x, start.y)) return false;
    counts->push_back(static_cast<INT>(points->size() - first));
    at = end;
  }
  for (POINT& point : *points) point.y = -point.y;
  return true;
}

// The glyph's contours as finely as the points allow.
bool ReadOutlineFitting(const std::vector<unsigned char>& buffer, std::vector<POINT>* points,
                        std::vector<INT>* counts) {
  for (int step = 1; step <= kMaxOutlineStep; step *= 2) {
    points->clear();
    counts->clear();
    bool overflow = false;
    if (ReadOutline(buffer, step, points, counts, &overflow)) return true;
    if (!overflow) return false;
  }
  return false;
}

}  // namespace

int KcPath::TextOut(CFont* font, int x, int y, LPCTSTR text, int length, int breakExtra,
                    int breakCount, COLORREF color, COLORREF shadowColor, bool shadow) {
  if (m_dc == nullptr || font == nullptr || font->m_hObject == nullptr || text == nullptr)
    return 0;
  const int count = length < 0 ? static_cast<int>(std::strlen(text)) : length;
  CFont* oldFont = m_dc->SelectObject(font);
  m_dc->SetTextJustification(0, 0);
  if (breakCount != 0) m_dc->SetTextJustification(breakExtra, breakCount);
  const int oldMode = m_dc->SetBkMode(TRANSPARENT);
  const COLORREF oldColor = m_dc->GetTextColor();
  if (shadow) {
    int dx = 0;
    int dy = 0;
    TwipsToDevice(kTextShadowTwips, kTextShadowTwips, &dx, &dy);
    m_dc->SetTextColor(shadowColor);
    m_dc->TextOut(x + dx, y - dy, text, count);
  }
  m_dc->SetTextColor(color);
  m_dc->TextOut(x, y, text, count);
  m_dc->SetTextColor(oldColor);
  m_dc->SetBkMode(oldMode);
  if (oldFont != nullptr) m_dc->SelectObject(oldFont);
  return 1;
}

int KcPath::OutlineText(KcLabel* label, CFont* font, int x, int y, LPCTSTR text, int length, bool hollow,
                        CBrush* brush, CPen* pen) {
  if (m_dc == nullptr || font == nullptr || font->m_hObject == nullptr || text == nullptr)
    return 0;
  LOGFONT logFont;
  if (font->GetLogFont(&logFont) == 0) return 0;
  CFont* oldFont = m_dc->SelectObject(font);
  TEXTMETRIC metrics;
  if (!m_dc->GetTextMetrics(&metrics)) {
    m_dc->SelectObject(oldFont);
    return 0;
  }
  const int k = logFont.lfHeight == 0 ? 1 : kOutlineFontHeight / std::abs(logFont.lfHeight);
  const int magnification = std::max(k, 1);
  logFont.lfHeight *= magnification;
  CFont magnified;
  if (!magnified.CreateFontIndirect(&logFont)) {
    m_dc->SelectObject(oldFont);
    return 0;
  }
  m_dc->SelectObject(&magnified);
  const CSize windowExt = m_dc->GetWindowExt();
  const CSize viewportExt = m_dc->GetViewportExt();
  CGdiObject* oldBrush = nullptr;
  if (hollow)
    oldBrush = m_dc->SelectStockObject(HOLLOW_BRUSH);
  else if (brush != nullptr && brush->m_hObject != nullptr)
    oldBrush = m_dc->SelectObject(brush);
  else
    oldBrush = m_dc->SelectStockObject(BLACK_BRUSH);
  CGdiObject* oldPen = pen != nullptr && pen->m_hObject != nullptr
                           ? m_dc->SelectObject(pen)
                           : m_dc->SelectStockObject(BLACK_PEN);

  const size_t bytes = length < 0 ? std::strlen(text) : static_cast<size_t>(length);
  std::string_view line(text, bytes);
  line = line.substr(0, line.find('\0'));
  std::vector<korvane::ShapedGlyph> glyphs;
  korvane::GetShapedGlyphOutlines(m_dc->GetSafeHdc(), line, &glyphs);
  for (const korvane::ShapedGlyph& glyph : glyphs) {
    std::vector<POINT> points;
    std::vector<INT> counts;
    if (glyph.outline.empty() || !ReadOutlineFitting(glyph.outline, &points, &counts)) continue;
    // Font units of the magnified font, from the glyph's origin on the
    // line, back to logical units; the window extent is divided by the
    // magnification after the multiplication, so small window extents
    // keep their glyphs.
    const int originX = static_cast<int>(std::lround(glyph.x));
    const int originY = static_cast<int>(std::lround(glyph.y));
    for (POINT& point : points) {
      point.x = x + MulDiv(point.x + originX, windowExt.cx, viewportExt.cx * magnification);
      point.y = y + MulDiv(point.y - originY, windowExt.cy, viewportExt.cy * magnification) + metrics.tmAscent;
      if (label != nullptr) label->MapTextPoint(&point);
    }
    if (!counts.empty()) m_dc->PolyPolygon(points.data(), counts.data(), static_cast<int>(counts.size()));
  }
  m_dc->SelectObject(oldPen);
  m_dc->SelectObject(oldBrush);
  m_dc->SelectObject(oldFont);
  return 1;
}
