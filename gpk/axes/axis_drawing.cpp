#include "gpk/axes/axis_drawing.h"

#include <algorithm>

#include "gpk/canvas/draw_context.h"
#include "gpk/canvas/graphic_canvas.h"
#include "gpk/canvas/platform_utils.h"
#include "gpk/objects/font_obj.h"
#include "platform/afx/dc.h"

namespace {

KcCanvasPen* GridPen(KcGraphicCanvas* canvas, const KcPenObj& pen) {
  if (pen.GetLineType() == LineNull) return nullptr;
  return canvas->GetPen(pen);
}

}  // namespace

KcAxisDrawing::KcAxisDrawing(KcAxisObj* axis, CDC* dc, const KcPenObj& majorGrid,
                             const KcPenObj& minorGrid, double majorTickInches,
                             double minorTickInches)
    : m_axis(axis), m_dc(dc), m_draw(dynamic_cast<KcDrawContext*>(dc)),
      m_x(axis != nullptr && axis->GetAlignment() == X_AXIS) {
  if (axis == nullptr || dc == nullptr || axis->GetCanvas() == nullptr) return;
  if (axis->GetAlignment() != X_AXIS && axis->GetAlignment() != Y_AXIS) return;
  m_canvas = axis->GetCanvas();
  m_oldBkMode = dc->SetBkMode(TRANSPARENT);
  m_oldTextColor = dc->GetTextColor();
  m_plotWorld = axis->GetPlotAreaWorld();
  m_canvas->Convert(m_plotWorld, m_plotScreen);
  m_majorGrid = GridPen(m_canvas, majorGrid);
  m_minorGrid = GridPen(m_canvas, minorGrid);
  m_linePen = m_canvas->GetPen(axis->GetAxisPen());
  int logical = 0;
  int device = 0;
  m_canvas->GetPrintScaleFactor(logical, device);
  const int majorLength = DoubleToShort(majorTickInches * logical);
  const int minorLength = DoubleToShort(minorTickInches * logical);
  m_spacing = DoubleToShort(axis->GetLabelSpacing().Inches() * logical);
  m_crossOver = axis->GetCrossOverPoint();
  if (!axis->GetVisibleWorldLimits(m_visibleStart, m_visibleEnd)) {
    m_visibleStart = 0;
    m_visibleEnd = 0;
  }
  const int inside = axis->GetTicksInside() ? 1 : 0;
  const int outside = axis->GetTicksOutside() ? 1 : 0;
  m_majorInside = majorLength * inside;
  m_minorInside = minorLength * inside;
  m_majorOutside = majorLength * outside;
  m_minorOutside = minorLength * outside;
  // Ticks never cross the plot area: toward it they stop at its far edge.
  const KcSPoint cross = ToScreen(m_visibleStart);
  const KcWPoint centre = m_plotWorld.center();
  if (m_x) {
    if (m_crossOver <= centre.y) {
      const int room = std::max(0, int(cross.y - m_plotScreen.top()));
      m_majorInside = std::min(m_majorInside, room);
      m_minorInside = std::min(m_minorInside, room);
    } else {
      const int room = std::max(0, int(m_plotScreen.bottom() - cross.y));
      m_majorOutside = std::min(m_majorOutside, room);
      m_minorOutside = std::min(m_minorOutside, room);
    }
  } else if (m_crossOver <= centre.x) {
    const int room = std::max(0, int(m_plotScreen.right() - cross.x));
    m_majorInside = std::min(m_majorInside, room);
    m_minorInside = std::min(m_minorInside, room);
  } else {
    const int room = std::max(0, int(cross.x - m_plotScreen.left()));
    m_majorOutside = std::min(m_majorOutside, room);
    m_minorOutside = std::min(m_minorOutside, room);
  }
  m_ready = true;
}

KcAxisDrawing::~KcAxisDrawing() {
  if (m_canvas == nullptr) return;
  if (m_fontSelected) m_dc->SelectObject(m_oldFont);
  m_dc->SetTextColor(m_oldTextColor);
  m_dc->SetBkMode(m_oldBkMode);
  for (KcCanvasFont* font : m_fonts)
    if (font != nullptr) font->Release();
  for (KcCanvasPen* pen : {m_linePen, m_majorGrid, m_minorGrid})
    if (pen != nullptr) pen->Release();
}

KcSPoint KcAxisDrawing::ToScreen(double position) const {
  KcSPoint point;
  if (m_canvas != nullptr)
    m_canvas->Convert(m_x ? KcWPoint(position, m_crossOver) : KcWPoint(m_crossOver, position),
                      point);
  return point;
}

int KcAxisDrawing::TickReach(bool inside, bool major) const {
  if (inside) return major ? m_majorInside : m_minorInside;
  return major ? m_majorOutside : m_minorOutside;
}

namespace {

// A line's box widened by the hit margin on every side.
KcSBox LineBox(const KcSPoint& from, const KcSPoint& to) {
  const int margin = KcAxisObj::kHitMargin;
  return KcSBox(std::min(from.x, to.x) - margin, std::min(from.y, to.y) - margin,
                std::max(from.x, to.x) + margin, std::max(from.y, to.y) + margin);
}

}  // namespace

void KcAxisDrawing::DrawAxisLine() {
  if (!m_ready) return;
  const KcSPoint from = ToScreen(m_visibleStart);
  const KcSPoint to = ToScreen(m_visibleEnd);
  if (m_draw != nullptr) m_draw->Line(from, to, m_linePen);
  auto* rect = new KcAxisHitRect(LineBox(from, to), KcAxisHitRect::AxisLine);
  if (!m_axis->AddHitRect(rect)) delete rect;
}

void KcAxisDrawing::DrawTick(const KcSPoint& point, bool major) {
  const int inside = TickReach(true, major);
  const int outside = TickReach(false, major);
  if (!m_ready || (inside == 0 && outside == 0)) return;
  // Inside is up (screen y smaller) for X, right for Y.
  const KcSPoint from = m_x ? KcSPoint(point.x, point.y - inside) : KcSPoint(point.x + inside, point.y);
  const KcSPoint to = m_x ? KcSPoint(point.x, point.y + outside) : KcSPoint(point.x - outside, point.y);
  if (m_draw != nullptr) m_draw->Line(from, to, m_linePen);
  auto* rect = new KcAxisHitRect(LineBox(from, to), major ? KcAxisHitRect::MajorTick
                                                          : KcAxisHitRect::MinorTick);
  if (!m_axis->AddHitRect(rect)) delete rect;
}

void KcAxisDrawing::DrawGridLine(const KcSPoint& point, bool major) {
  KcCanvasPen* pen = major ? m_majorGrid : m_minorGrid;
  if (!m_ready || pen == nullptr) return;
  KcSPoint from;
  KcSPoint to;
  if (m_x) {
    if (!(point.x > m_plotScreen.left() && point.x < m_plotScreen.right())) return;
    from = KcSPoint(point.x, m_plotScreen.top());
    to = KcSPoint(point.x, m_plotScreen.bottom());
  } else {
    if (!(point.y > m_plotScreen.top() && point.y < m_plotScreen.bottom())) return;
    from = KcSPoint(m_plotScreen.left(), point.y);
    to = KcSPoint(m_plotScreen.right(), point.y);
  }
  if (m_draw != nullptr) m_draw->Line(from, to, pen);
  auto* rect = new KcAxisHitRect(LineBox(from, to), major ? KcAxisHitRect::MajorGridLine
                                                          : KcAxisHitRect::MinorGridLine);
  if (!m_axis->AddHitRect(rect)) delete rect;
}

int KcAxisDrawing::SelectFont(int slot, const KcFontObj& font, int points) {
  if (m_canvas == nullptr) return 0;
  if (m_fonts[slot] == nullptr) {
    m_fonts[slot] = m_canvas->GetCreateFont(font, points);
    if (m_fonts[slot] == nullptr) return 0;
  }
  CFont* previous = m_dc->SelectObject(m_fonts[slot]);
  if (!m_fontSelected) {
    m_oldFont = previous;
    m_fontSelected = true;
  }
  m_dc->SetTextColor(font.GetColor());
  if (m_fontHeights[slot] == 0) {
    TEXTMETRIC metrics{};
    m_dc->GetTextMetrics(&metrics);
    m_fontHeights[slot] = metrics.tmHeight;
  }
  return m_fontHeights[slot];
}

CSize KcAxisDrawing::Measure(const CString& text) const { return m_dc->GetTextExtent(text); }

bool KcAxisDrawing::WriteText(LONG left, LONG top, const CString& text, KcSBox* written) {
  const CSize size = Measure(text);
  const KcSBox box(left, top, left + size.cx, top + size.cy);
  if (written != nullptr) *written = box;
  if (m_draw != nullptr) m_dc->TextOut(left, top, text);
  auto* rect = new KcAxisHitLabelRect(box, text);
  if (m_axis->AddHitRect(rect)) return true;
  delete rect;
  return false;
}

void KcAxisDrawing::BeginLabelPlan() {
  m_measuring = true;
  m_planned = false;
  m_spans.clear();
  m_plan.clear();
  m_placed = 0;
  m_gap = 2;
}

void KcAxisDrawing::NoteLabel(const KcSBox& box) {
  m_spans.push_back({box.left(), box.right()});
  // Neighbours keep a quarter of a text height apart at least.
  m_gap = std::max<int>(m_gap, static_cast<int>(box.bottom() - box.top()) / 4);
}

void KcAxisDrawing::EndLabelPlan(bool mayStagger) {
  m_measuring = false;
  m_plan = PlanAxisLabels(m_spans, m_gap, mayStagger);
  m_planned = true;
  m_placed = 0;
}

bool KcAxisDrawing::StaggersLabels() const {
  return std::find(m_plan.begin(), m_plan.end(), KeAxisLabelRow::Far) != m_plan.end();
}

bool KcAxisDrawing::PlaceLabel(KcSBox& box, int rowHeight, bool above) {
  bool further = false;
  if (m_planned) {
    // A label the measuring walk did not see (the view moved in between)
    // stays next to the axis.
    const KeAxisLabelRow row = m_placed < m_plan.size() ? m_plan[m_placed] : KeAxisLabelRow::Near;
    ++m_placed;
    if (row == KeAxisLabelRow::Omitted) return false;
    further = row == KeAxisLabelRow::Far;
  } else if (m_staggered) {
    m_staggered = false;
  } else if (m_hasLastLabel && box.Overlaps(&m_lastLabel) != FALSE) {
    further = true;
    m_staggered = true;
  }
  if (further) {
    const int shift = above ? -rowHeight : rowHeight;
    box.Set(box.left(), box.top() + shift, box.right(), box.bottom() + shift);
  }
  return true;
}

KcWBox KcAxisDrawing::CrossBox(int inside, int outside) const {
  const KcSPoint cross = ToScreen(0);
  KcWPoint near;
  KcWPoint far;
  if (m_x) {
    m_canvas->Convert(KcSPoint(cross.x, cross.y - inside), near);
    m_canvas->Convert(KcSPoint(cross.x, cross.y + outside), far);
  } else {
    m_canvas->Convert(KcSPoint(cross.x + inside, cross.y), near);
    m_canvas->Convert(KcSPoint(cross.x - outside, cross.y), far);
  }
  KcWBox box = m_x ? KcWBox(m_plotWorld.left(), near.y, m_plotWorld.right(), far.y)
                   : KcWBox(near.x, m_plotWorld.lower(), far.x, m_plotWorld.upper());
  if (m_majorGrid != nullptr || m_minorGrid != nullptr) box.include(&m_plotWorld);
  return box;
}
