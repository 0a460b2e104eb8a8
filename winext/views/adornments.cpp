/*
 * Paints bordered child windows, among them a corner mark and rulers, and a static control that
 * shows a bitmap with one colour left out. A ruler draws its tray, then an AxisEnumerator walks
 * the visible values twice, ticks first and labels second, and hands each value with its pixel to
 * an AxisDrawVisitor. The ruler's mark is separate: it is inverted onto the screen and removed by
 * inverting it again. The ruler therefore keeps track of whether it shows, and takes it off at the
 * old scale before an extent changes.
 */
#include "winext/views/adornments.h"

#include <algorithm>
#include <cmath>

#include "platform/afx/datetime.h"
#include "platform/afx/dc.h"
#include "platform/afx/window_dcs.h"
#include "winext/bars/mode_buttons.h"

namespace {

constexpr COLORREF kGrey = RGB(128, 128, 128);
constexpr COLORREF kLightGrey = RGB(192, 192, 192);
constexpr int kThickness = 27;

// GDI leaves out the end point, so callers pass an end one past the last pixel they want: 0 to 5
// paints 0 to 4.
void Line(CDC* dc, int x1, int y1, int x2, int y2) {
  dc->MoveTo(x1, y1);
  dc->LineTo(x2, y2);
}

void Polyline3(CDC* dc, int x1, int y1, int x2, int y2, int x3, int y3) {
  dc->MoveTo(x1, y1);
  dc->LineTo(x2, y2);
  dc->LineTo(x3, y3);
}

}  // namespace

// ---------------------------------------------------------------- CAdornment

IMPLEMENT_DYNAMIC(CAdornment, CWnd)

BEGIN_MESSAGE_MAP(CAdornment, CWnd)
ON_WM_ERASEBKGND()
ON_WM_PAINT()
END_MESSAGE_MAP()

CAdornment::~CAdornment() {
  // Destroys the window while the CAdornment part still exists to handle its closing messages.
  // Derived parts are already gone by then, so their overrides no longer run.
  if (m_hWnd != nullptr) DestroyWindow();
}

int CAdornment::Create(CWnd* pParent, UINT nID, Alignment alignment, UINT borderStyle) {
  // Both are set before the window exists, because creation already sends it messages. The window
  // starts empty and shows nothing until it is given a size.
  m_alignment = alignment;
  m_borderStyle = borderStyle;
  return CWnd::Create(nullptr, nullptr, WS_CHILD | WS_VISIBLE | WS_CLIPCHILDREN, CRect(0, 0, 0, 0),
                      pParent, nID);
}

// The 32767 along a strip is more than a window will have; only the thickness is a real measure.
// An alignment outside the three gives an empty size.
CSize CAdornment::GetSuggestedSize() {
  switch (m_alignment) {
    case AlignCorner: return CSize(kThickness, kThickness);
    case AlignHorizontal: return CSize(0x7FFF, kThickness);
    case AlignVertical: return CSize(kThickness, 0x7FFF);
  }
  return CSize(0, 0);
}

void CAdornment::OnDraw(CDC*) {}

BOOL CAdornment::OnEraseBkgnd(CDC* pDC) {
  CRect clip;
  pDC->GetClipBox(&clip);
  CBrush face(::GetSysColor(COLOR_BTNFACE));
  CBrush* old = pDC->SelectObject(&face);
  pDC->PatBlt(clip.left, clip.top, clip.Width(), clip.Height(), PATCOPY);
  // The brush must leave the context before it is destroyed at the end of the function. TRUE then
  // tells Windows that the background is done.
  pDC->SelectObject(old);
  return TRUE;
}

void CAdornment::OnPaint() {
  CPaintDC dc(this);
  const UINT s = m_borderStyle;
  if ((s & (ADORN_LEFT | ADORN_TOP | ADORN_RIGHT | ADORN_BOTTOM)) != 0) {
    CRect client;
    GetClientRect(&client);
    const int w = client.Width();
    const int h = client.Height();
    CPen grey(PS_SOLID, 1, kGrey);
    CPen* old = static_cast<CPen*>(dc.SelectStockObject(WHITE_PEN));
    // The ends make room for the crossing borders. At a height of 27, a bottom border gives yTo
    // 26, so side lines stop at row 25; without one yTo is 28 and they run off the client area,
    // where clipping cuts them.
    const int yFrom = (s & ADORN_TOP) != 0 ? 1 : 0;
    const int yTo = (s & ADORN_BOTTOM) != 0 ? h - 1 : h + 1;
    const int xFrom = (s & ADORN_LEFT) != 0 ? 1 : 0;
    const int xTo = (s & ADORN_RIGHT) != 0 ? w - 1 : w + 1;
    if ((s & ADORN_LEFT) != 0) Line(&dc, 1, yFrom, 1, yTo);
    if ((s & ADORN_TOP) != 0) Line(&dc, xFrom, 1, xTo, 1);
    if ((s & ADORN_RIGHT) != 0) {
      dc.SelectObject(&grey);
      Line(&dc, w - 2, yFrom, w - 2, yTo);
      dc.SelectStockObject(BLACK_PEN);
      Line(&dc, w - 1, 0, w - 1, h + 1);
    }
    if ((s & ADORN_BOTTOM) != 0) {
      dc.SelectObject(&grey);
      Line(&dc, xFrom, h - 2, xTo, h - 2);
      dc.SelectStockObject(BLACK_PEN);
      Line(&dc, 0, h - 1, w + 1, h - 1);
    }
    // Drawn after the right and bottom borders because it paints over their shared corner. The
    // flag has an effect only together with an edge flag, as the outer test skips all of this
    // otherwise.
    if ((s & ADORN_NOTCH) != 0) {
      dc.SelectObject(&grey);
      Polyline3(&dc, w - 2, h, w - 2, h - 2, w + 1, h - 2);
      dc.SetPixel(w - 1, h - 1, RGB(0, 0, 0));
    }
    dc.SelectObject(old);
  }
  // Runs last, so what a derived class draws lies over the borders.
  OnDraw(&dc);
}

void CAdornment::DrawTray(CDC* pDC, CRect rect) {
  if (m_alignment == AlignCorner) return;
  const int l = rect.left, t = rect.top, r = rect.right, b = rect.bottom;
  CPen light(PS_SOLID, 1, kLightGrey);
  CPen grey(PS_SOLID, 1, kGrey);
  CPen* old = static_cast<CPen*>(pDC->SelectStockObject(BLACK_PEN));
  if (m_alignment == AlignHorizontal) {
    pDC->PatBlt(l + 1, t + 2, r - l - 2, b - t - 2, WHITENESS);
    Polyline3(pDC, l, b - 1, l, t + 1, r - 1, t + 1);
    pDC->SelectObject(&grey);
    Polyline3(pDC, l, t, r - 1, t, r - 1, b);
    pDC->SelectObject(&light);
    Line(pDC, l + 1, b - 2, r - 1, b - 2);
  } else {
    // This is the horizontal drawing with x and y exchanged, step for step, so a change to one
    // branch needs its mirror in the other.
    pDC->PatBlt(l + 2, t + 1, r - l - 2, b - t - 2, WHITENESS);
    Polyline3(pDC, r - 1, t, l + 1, t, l + 1, b - 1);
    pDC->SelectObject(&grey);
    Polyline3(pDC, l, t, l, b - 1, r, b - 1);
    pDC->SelectObject(&light);
    Line(pDC, r - 2, t + 1, r - 2, b - 1);
  }
  pDC->SelectObject(old);
}

// ------------------------------------------------------------------ corner

IMPLEMENT_DYNAMIC(KcCornerAdornment, CAdornment)

BEGIN_MESSAGE_MAP(KcCornerAdornment, CAdornment)
END_MESSAGE_MAP()

void KcCornerAdornment::OnDraw(CDC* pDC) {
  CRect client;
  GetClientRect(&client);
  client.DeflateRect(4, 4);
  const int l = client.left, t = client.top, r = client.right, b = client.bottom;
  CPen* oldPen = static_cast<CPen*>(pDC->SelectStockObject(WHITE_PEN));
  CBrush* oldBrush = static_cast<CBrush*>(pDC->SelectStockObject(NULL_BRUSH));
  // Two white frames go down first and a grey one over them. In a 27 pixel client the grey frame
  // runs from 4 to 21, leaving white at 5 inside its left and top and at 22 outside its right and
  // bottom, which looks like an engraved line.
  pDC->Rectangle(l, t, r, b);
  pDC->Rectangle(l + 1, t + 1, r, b);
  CPen grey(PS_SOLID, 1, kGrey);
  pDC->SelectObject(&grey);
  pDC->Rectangle(l, t, r - 1, b - 1);
  pDC->SelectObject(oldPen);
  pDC->SelectObject(oldBrush);
}

// ------------------------------------------------------------------- ruler

IMPLEMENT_DYNAMIC(KcRulerAdornment, CAdornment)

BEGIN_MESSAGE_MAP(KcRulerAdornment, CAdornment)
END_MESSAGE_MAP()

void KcRulerAdornment::SetTargetWindow(CWnd* pTarget) {
  m_pTarget = pTarget;
  OnTargetRectChanged();
}

void KcRulerAdornment::OnTargetRectChanged() {
  // Without both windows the old rectangle is kept, so a target set before the ruler's window
  // exists needs another call once it does.
  if (m_pTarget == nullptr || m_pTarget->GetSafeHwnd() == nullptr || m_hWnd == nullptr) return;
  m_pTarget->GetClientRect(&m_rectTarget);
  // GetTrayRect mixes this rectangle with the ruler's own client rectangle, so it has to be in the
  // ruler's coordinates.
  m_pTarget->MapWindowPoints(this, &m_rectTarget);
  if (IsWindowVisible()) Invalidate(TRUE);
}

void KcRulerAdornment::SetAxisExtent(double low, double high) {
  // The mark must go while the old scale still gives its pixel. On 200 pixels a mark at 5 sits at
  // pixel 100 for 0 to 10 but at 50 for 0 to 20, so removing it after the change would draw a
  // second line.
  UnMarkPoint();
  m_axisLow = low;
  m_axisHigh = high;
}

void KcRulerAdornment::SetVisibleExtent(double low, double high) {
  UnMarkPoint();
  m_visibleLow = low;
  m_visibleHigh = high;
}

int KcRulerAdornment::GetAxisExtent(double& low, double& high) const {
  low = m_axisLow;
  high = m_axisHigh;
  return 1;
}

int KcRulerAdornment::GetVisibleExtent(double& low, double& high) const {
  low = m_visibleLow;
  high = m_visibleHigh;
  return 1;
}

// The value is written even when nothing is marked; only the result tells whether it counts.
int KcRulerAdornment::GetMarkPoint(double& value) const {
  value = m_markPoint;
  return m_bMarked ? 1 : 0;
}

// Inverts the old line away, then the new one in. Setting the same value again therefore ends with
// the line showing. Without a window the value is only stored, and OnDraw shows it later.
void KcRulerAdornment::SetMarkPoint(double value) {
  if (m_hWnd != nullptr) {
    CClientDC dc(this);
    if (m_bMarked) XorMarkPoint(&dc, m_markPoint);
    XorMarkPoint(&dc, value);
  }
  m_markPoint = value;
  m_bMarked = true;
}

void KcRulerAdornment::UnMarkPoint() {
  if (!m_bMarked) return;
  if (m_hWnd != nullptr) {
    CClientDC dc(this);
    XorMarkPoint(&dc, m_markPoint);
  }
  m_bMarked = false;
}

// The tray is inset by 4 pixels across the ruler. Along it, the tray takes the target's span so
// that values line up with the target window; an empty target rectangle leaves the full length.
CRect KcRulerAdornment::GetTrayRect() const {
  CRect tray;
  GetClientRect(&tray);
  if (m_alignment == AlignHorizontal) {
    tray.top += 4;
    tray.bottom -= 4;
    if (m_rectTarget.Width() > 0) {
      tray.left = m_rectTarget.left;
      tray.right = m_rectTarget.right;
    }
  } else if (m_alignment == AlignVertical) {
    tray.left += 4;
    tray.right -= 4;
    if (m_rectTarget.Width() > 0) {
      tray.top = m_rectTarget.top;
      tray.bottom = m_rectTarget.bottom;
    }
  }
  return tray;
}

bool KcRulerAdornment::CreateLabelFont(CDC* pDC) {
  LOGFONT font{};
  if (!KcModeButtons::GetSansSerifTrueTypeFont(&font)) ::GetObject(::GetStockObject(ANSI_VAR_FONT), sizeof font, &font);
  font.lfWidth = 0;
  font.lfItalic = FALSE;
  // Escapement is in tenths of a degree, so 900 turns the text to run upwards.
  font.lfEscapement = font.lfOrientation = m_alignment == AlignVertical ? 900 : 0;
  // CreatePointFontIndirect reads the height in tenths of a point, so 80 is 8 points.
  font.lfHeight = 80;
  m_bFontMade = m_font.CreatePointFontIndirect(&font, pDC) != FALSE;
  return m_bFontMade;
}

void KcRulerAdornment::OnDraw(CDC* pDC) {
  if (m_alignment != AlignHorizontal && m_alignment != AlignVertical) return;
  DrawRuler(pDC);
  // Painting has just covered the inverted line within the paint's clipping, so inverting it once
  // under the same clipping brings it back.
  if (m_bMarked) XorMarkPoint(pDC, m_markPoint);
}

void KcRulerAdornment::DrawRuler(CDC* pDC) {
  const CRect tray = GetTrayRect();
  DrawTray(pDC, tray);
  // The font is made at the first drawing and then kept. If it cannot be made, the ruler shows its
  // empty tray.
  if (!m_bFontMade && !CreateLabelFont(pDC)) return;
  const bool vertical = m_alignment == AlignVertical;
  // One restore at the end undoes the clipping, colours, font and pen together, so nothing is left
  // selected in the caller's context.
  const int saved = pDC->SaveDC();
  if (vertical)
    pDC->IntersectClipRect(tray.left, tray.top + 1, tray.right, tray.bottom - 1);
  else
    pDC->IntersectClipRect(tray.left + 1, tray.top, tray.right - 1, tray.bottom);
  // Labels come after the ticks, and their opaque white background clears the ticks beneath them.
  pDC->SetBkMode(OPAQUE);
  pDC->SetBkColor(RGB(255, 255, 255));
  pDC->SelectObject(&m_font);
  pDC->SelectStockObject(BLACK_PEN);
  AxisDrawVisitor visitor(pDC, tray, vertical, m_axisType == AxisDateTime);
  AxisEnumerator enumerator(this, &visitor, vertical ? tray.top : tray.left,
                            vertical ? tray.bottom : tray.right);
  if (enumerator.IsValid()) enumerator.Enumerate();
  pDC->RestoreDC(saved);
}

void KcRulerAdornment::XorMarkPoint(CDC* pDC, double value) {
  const CRect tray = GetTrayRect();
  const bool vertical = m_alignment == AlignVertical;
  // No visitor is needed, as the enumerator serves here only to turn the value into a pixel.
  AxisEnumerator enumerator(this, nullptr, vertical ? tray.top : tray.left,
                            vertical ? tray.bottom : tray.right);
  int pixel = 0;
  // A value outside the visible range draws nothing. The same holds when it is removed, so the two
  // calls still cancel out while the extents stay the same.
  if (!enumerator.ValueToPixel(value, pixel)) return;
  CPen dashed(PS_DASH, 1, RGB(127, 127, 127));
  CPen* old = pDC->SelectObject(&dashed);
  // R2_NOT inverts the pixels beneath, so drawing the same line twice restores them.
  const int oldRop = pDC->SetROP2(R2_NOT);
  if (vertical)
    Line(pDC, tray.left, pixel, tray.right, pixel);
  else
    Line(pDC, pixel, tray.top, pixel, tray.bottom);
  pDC->SetROP2(oldRop);
  pDC->SelectObject(old);
}

// ---------------------------------------------------------- draw visitor

AxisDrawVisitor::AxisDrawVisitor(CDC* pDC, const CRect& tray, bool vertical, bool dateTime)
    : m_pDC(pDC),
      m_tray(tray),
      m_centreX((tray.left + tray.right) / 2),
      m_centreY((tray.top + tray.bottom) / 2),
      m_bVertical(vertical),
      m_bDateTime(dateTime) {}

CString AxisDrawVisitor::LabelText(double value, bool dateTime) {
  if (dateTime) return COleDateTime(value).Format(0, LANG_USER_DEFAULT);
  CString text;
  // Gives at most six significant digits, so small rounding errors do not show: 0.1 + 0.2 reads
  // 0.3. A million reads 1e+06.
  text.Format("%lg", value);
  return text;
}

bool AxisDrawVisitor::Tick(double, int pixel) {
  if (m_bVertical)
    Line(m_pDC, m_centreX - 1, pixel, m_centreX + 2, pixel);
  else
    Line(m_pDC, pixel, m_centreY - 1, pixel, m_centreY + 2);
  return true;
}

// A label is centred on its pixel, but moved along the ruler as far as it
// takes to lie inside the tray's clipping (one pixel in from each end), so
// that the labels at the ends show whole.
bool AxisDrawVisitor::Label(double value, int pixel) {
  const CString text = LabelText(value, m_bDateTime);
  // The extent is measured along the text even for a rotated font, so cx is the length along the
  // ruler in both directions.
  const CSize extent = m_pDC->GetTextExtent(text);
  if (m_bVertical) {
    // The rotated text runs upwards from its origin.
    const int y = std::max(std::min(pixel + extent.cx / 2, m_tray.bottom - 1), m_tray.top + 1 + extent.cx);
    m_pDC->TextOut(m_centreX - extent.cy / 2, y, text);
  } else {
    // In a tray from 0 to 200, a label 30 wide at pixel 5 starts at 1 instead of -10, and one at
    // 198 starts at 169 instead of 183. The right limit is applied last, so a label wider than the
    // tray loses its beginning.
    const int x = std::min(std::max(pixel - extent.cx / 2, m_tray.left + 1), m_tray.right - 1 - extent.cx);
    m_pDC->TextOut(x, m_centreY - extent.cy / 2, text);
  }
  return true;
}

// ------------------------------------------------------------- enumerator

AxisEnumerator::AxisEnumerator(const KcRulerAdornment* ruler, AxisEnumVisitor* visitor, int first,
                               int last)
    : m_pRuler(ruler), m_pVisitor(visitor), m_first(first), m_last(last) {
  // Each early return leaves the enumerator invalid, and ValueToPixel and Enumerate then do
  // nothing.
  if (ruler == nullptr || first >= last) return;
  ruler->GetAxisExtent(m_axisLow, m_axisHigh);
  ruler->GetVisibleExtent(m_low, m_high);
  // Written as negated comparisons so that a NaN extent is turned away too.
  if (!(m_axisLow < m_axisHigh) || !(m_low < m_high)) return;
  // The part of the visible range on the axis is spread over all the pixels: 0 to 100 seen on an
  // axis of 20 to 80 puts 20 at the first pixel.
  m_low = std::max(m_low, m_axisLow);
  m_high = std::min(m_high, m_axisHigh);
  m_type = ruler->GetAxisType();
  m_reversed = ruler->GetAlignment() == CAdornment::AlignVertical;
  m_valid = true;
}

// Adding 0.5 and taking the floor rounds to the nearest pixel. With 0 to 10 on pixels 20 to 120,
// 2.5 gives 25.5, then 25, then 45; on a vertical ruler it is mirrored to 140 - 45 = 95, so that
// larger values lie higher.
bool AxisEnumerator::ValueToPixel(double value, int& pixel) const {
  if (!m_valid || value < m_low || value > m_high) return false;
  const int span = m_last - m_first;
  double q;
  if (m_type == KcRulerAdornment::AxisLogarithmic) {
    // The visible low end is never below the axis low end, so this one test keeps the logarithms'
    // arguments positive. With 1 to 100 on 200 pixels, 10 falls at 100.
    if (!(m_axisLow > 0)) return false;
    q = std::log10(value / m_low) * span / std::log10(m_high / m_low) + 0.5;
  } else {
    q = (value - m_low) * span / (m_high - m_low) + 0.5;
  }
  pixel = static_cast<int>(std::floor(q)) + m_first;
  if (m_reversed) pixel = m_last + m_first - pixel;
  return true;
}

int AxisEnumerator::Resolution() const {
  CDC ic;
  // A resolution of 0 makes the callers give up before dividing by it.
  if (!ic.CreateIC("DISPLAY", nullptr, nullptr, nullptr)) return 0;
  return ic.GetDeviceCaps(m_reversed ? LOGPIXELSY : LOGPIXELSX);
}

bool AxisEnumerator::LinearStep(int resolution, double& step, int& subdivisions) const {
  const int pixels = m_last - m_first;
  if (resolution == 0 || pixels <= 0) return false;
  // Picks 1, 2 or 5 times a power of ten, at most the span of one inch, so majors are an inch or
  // less apart. For 0 to 150 on 500 pixels at 100 per inch, an inch spans 30 and s is 10; the
  // ratio 3 gives a step of 20 with a minor every 5.
  const double perInch = (m_high - m_low) / (static_cast<double>(pixels) / resolution);
  const double s = std::pow(10.0, std::floor(std::log10(perInch)));
  if (perInch / s >= 5) {
    step = 5 * s;
    subdivisions = 5;
  } else if (perInch / s >= 2) {
    step = 2 * s;
    subdivisions = 4;
  } else {
    step = s;
    subdivisions = 5;
  }
  return true;
}

void AxisEnumerator::Enumerate() {
  if (!m_valid || m_pVisitor == nullptr) return;
  if (m_type == KcRulerAdornment::AxisLogarithmic) return;
  // Labels follow only when the tick pass ran to its end.
  if (EnumeratePass(false)) EnumeratePass(true);
}

bool AxisEnumerator::Visit(double value, bool label) {
  int pixel = 0;
  // A value off the range is skipped without ending the walk; a false result comes only from the
  // visitor and stops everything.
  if (!ValueToPixel(value, pixel)) return true;
  return label ? m_pVisitor->Label(value, pixel) : m_pVisitor->Tick(value, pixel);
}

bool AxisEnumerator::EnumerateStep(double step, int subdivisions, bool labels) {
  // Values are counted in whole steps from a multiple of the step, so that
  // rounding does not creep along the axis.
  const double start = std::floor(m_low / step);
  for (long long i = 0;; ++i) {
    const double v = (start + static_cast<double>(i)) * step;
    // The allowance of a billionth of a step lets in an end value that rounding has pushed just
    // past the range. The clamp below then moves it back, as ValueToPixel would refuse it.
    if (v > m_high + step * 1e-9) break;
    if (v >= m_low - step * 1e-9) {
      const double at = std::abs(v) < step * 1e-9 ? 0.0 : v;
      if (!Visit(std::clamp(at, m_low, m_high), labels)) return false;
    }
    if (v >= m_high) break;
    // Minors are tried even after a major that lies before the range. With a low end of 3, a step
    // of 5 and 5 subdivisions, 0 is skipped, and of 1 to 4 Visit keeps 3 and 4.
    if (!labels)
      for (int k = 1; k < subdivisions; ++k)
        if (!Visit(v + step * k / subdivisions, false)) return false;
  }
  return true;
}

// Values are in days, and the fewer days an inch covers, the finer the rows chosen. Returns false
// only when the visitor stops the walk.
bool AxisEnumerator::EnumerateDates(double daysPerInch, bool labels) {
  struct Step {
    double atLeast;
    double step;
    int subdivisions;
  };
  // The thresholds are 2 hours, 2 minutes, 2 seconds and 0.2 seconds per inch; the steps are a
  // day, an hour, a minute and a second. At 3 hours per inch, majors are days and minors fall
  // every 6 hours.
  static const Step kSteps[] = {{1.0 / 12, 1.0, 4},
                                {1.0 / 720, 1.0 / 24, 4},
                                {1.0 / 43200, 1.0 / 1440, 4},
                                {1.0 / 432000, 1.0 / 86400, 5}};
  // Calendar rows: a major on each date the row names, minors between.
  auto visitDate = [&](int year, int month, int day, bool major) {
    const COleDateTime date(year, month, day, 0, 0, 0);
    const double v = date.m_dt;
    // The loops below start at whole years or months, so dates before or after the range are
    // dropped here and the walk goes on.
    if (v < m_low || v > m_high) return true;
    if (labels) return major ? Visit(v, true) : true;
    return Visit(v, false);
  };
  const COleDateTime low(m_low);
  const COleDateTime high(m_high);
  if (daysPerInch >= 365) {
    // From five years per inch on, only quarters get minors; below that each month does. Majors
    // are the first of January in both cases.
    const bool quarters = daysPerInch >= 1825;
    for (int year = low.GetYear(); year <= high.GetYear(); ++year)
      for (int month = 1; month <= 12; ++month) {
        const bool minor = quarters ? (month == 4 || month == 7 || month == 10) : month != 1;
        if (month != 1 && !minor) continue;
        if (!visitDate(year, month, 1, month == 1)) return false;
      }
    return true;
  }
  // Each month gets a tick, and the months starting a quarter, 1, 4, 7 and 10, get labels.
  if (daysPerInch >= 60) {
    for (int year = low.GetYear(); year <= high.GetYear(); ++year)
      for (int month = 1; month <= 12; ++month)
        if (!visitDate(year, month, 1, (month - 1) % 3 == 0)) return false;
    return true;
  }
  if (daysPerInch >= 14) {
    for (int year = low.GetYear(); year <= high.GetYear(); ++year)
      for (int month = (year == low.GetYear() ? low.GetMonth() : 1);
           month <= (year == high.GetYear() ? high.GetMonth() : 12); ++month)
        for (int day = 1; day <= 31; ++day) {
          COleDateTime date;
          // SetDate fails for a day the month does not have, such as 30 February, which ends the
          // month's loop.
          if (date.SetDate(year, month, day) != 0) break;
          if (!visitDate(year, month, day, day == 1)) return false;
        }
    return true;
  }
  if (daysPerInch >= 2) {
    // Every seventh day from day 1 (a Sunday) is a major.
    for (double day = std::floor(m_low); day <= m_high; day += 1.0) {
      // Days 1, 8 and 15 are majors. The tick pass visits each day, the label pass only these.
      const bool major = static_cast<long long>(day - 1) % 7 == 0;
      if (day < m_low) continue;
      if (labels ? major && !Visit(day, true) : !Visit(day, false)) return false;
    }
    return true;
  }
  // The rows run from coarse to fine, so the first that matches is the coarsest that applies.
  // Below the last, the step is a power of ten of a day.
  for (const Step& s : kSteps)
    if (daysPerInch >= s.atLeast) return EnumerateStep(s.step, s.subdivisions, labels);
  return EnumerateStep(std::pow(10.0, std::floor(std::log10(daysPerInch))), 5, labels);
}

bool AxisEnumerator::EnumeratePass(bool labels) {
  const int resolution = Resolution();
  const int pixels = m_last - m_first;
  if (resolution == 0 || pixels <= 0) return false;
  if (m_type == KcRulerAdornment::AxisDateTime) {
    // Both passes derive their spacing from the same range and resolution, so labels land on major
    // ticks.
    const double daysPerInch = (m_high - m_low) / (static_cast<double>(pixels) / resolution);
    return EnumerateDates(daysPerInch, labels);
  }
  double step = 0;
  int subdivisions = 0;
  if (!LinearStep(resolution, step, subdivisions)) return false;
  return EnumerateStep(step, subdivisions, labels);
}

// ------------------------------------------------------ transparent bitmap

IMPLEMENT_DYNAMIC(KcTransparentBitmap, CStatic)

BEGIN_MESSAGE_MAP(KcTransparentBitmap, CStatic)
ON_WM_PAINT()
ON_MESSAGE(STM_SETIMAGE, OnSetImage)
END_MESSAGE_MAP()

KcTransparentBitmap::~KcTransparentBitmap() { DropImageList(); }

void KcTransparentBitmap::DropImageList() {
  // Only a list made here from a bitmap is destroyed; one handed to ShowImageList stays the
  // caller's.
  if (m_hImageList != nullptr && m_ownsImageList) ::ImageList_Destroy(m_hImageList);
  m_hImageList = nullptr;
  m_ownsImageList = false;
}

HIMAGELIST KcTransparentBitmap::MakeMaskedList(HBITMAP bitmap, COLORREF transparent) {
  BITMAP info{};
  if (bitmap == nullptr || ::GetObject(bitmap, sizeof info, &info) == 0) return nullptr;
  HIMAGELIST list = ::ImageList_Create(info.bmWidth, info.bmHeight, ILC_COLOR24 | ILC_MASK, 1, 1);
  // The list copies the bitmap and masks out the pixels of the transparent colour, so the bitmap
  // stays with the caller.
  if (list != nullptr) ::ImageList_AddMasked(list, bitmap, transparent);
  return list;
}

void KcTransparentBitmap::ShowImageList(HIMAGELIST list) {
  DropImageList();
  m_hImageList = list;
  if (GetSafeHwnd() != nullptr) Invalidate();
}

void KcTransparentBitmap::TakeBitmap(HBITMAP bitmap) {
  DropImageList();
  m_hImageList = MakeMaskedList(bitmap, m_transparent);
  m_ownsImageList = m_hImageList != nullptr;
  Invalidate();
}

// The message hands over its bitmap: it is copied into a list and then deleted, so the sender must
// not use it again. A null bitmap leaves the present picture, and the result is 0 rather than the
// previous image.
LRESULT KcTransparentBitmap::OnSetImage(WPARAM, LPARAM lParam) {
  auto bitmap = reinterpret_cast<HBITMAP>(lParam);
  if (bitmap == nullptr) return 0;
  TakeBitmap(bitmap);
  ::DeleteObject(bitmap);
  return 0;
}

void KcTransparentBitmap::OnPaint() {
  CPaintDC dc(this);
  // With no list yet, the bitmap the static control itself holds is converted. It is not deleted,
  // as the control still has it. Later paints use the finished list.
  if (m_hImageList == nullptr) {
    auto own = reinterpret_cast<HBITMAP>(DefWindowProc(STM_GETIMAGE, IMAGE_BITMAP, 0));
    if (own != nullptr) TakeBitmap(own);
  }
  if (m_hImageList == nullptr) return;
  CRect window;
  GetWindowRect(&window);
  ScreenToClient(&window);
  // The masked pixels are not drawn, so the face colour has to be laid down first to show through
  // them.
  dc.FillSolidRect(&window, ::GetSysColor(COLOR_BTNFACE));
  ::ImageList_Draw(m_hImageList, 0, dc.GetSafeHdc(), 0, 0, ILD_NORMAL);
}
