// What the draw visitors of the numeric and the date-time axes share: the
// plot area in world and screen units, the crossover line, the tick lengths
// in device units (kept inside the plot area), the grid pens, the label
// fonts, and the drawing of the axis line, ticks, grid lines and texts with
// their hit rectangles. Screen coordinates grow downwards; "inside" is up
// for an X axis and right for a Y axis, before the axis's side flags.
#pragma once

#include <memory>
#include <vector>

#include "gpk/axes/axis_label_plan.h"
#include "gpk/axes/axis_obj.h"
#include "gpk/canvas/canvas_objects.h"
#include "gpk/canvas/draw_context.h"
#include "gpk/canvas/graphic_canvas.h"
#include "platform/afx/window_dcs.h"

class CDC;
class KcDrawContext;
class KcFontObj;

class KcAxisDrawing {
 public:
  // The dc draws (a KcDrawContext) or only measures (any device context).
  KcAxisDrawing(KcAxisObj* axis, CDC* dc, const KcPenObj& majorGrid, const KcPenObj& minorGrid,
                double majorTickInches, double minorTickInches);
  KcAxisDrawing(const KcAxisDrawing&) = delete;
  KcAxisDrawing& operator=(const KcAxisDrawing&) = delete;
  // Restores the font and text colour selected before and releases the
  // canvas's pens and fonts.
  ~KcAxisDrawing();

  bool IsReady() const { return m_ready; }
  bool IsX() const { return m_x; }
  KcAxisObj* GetAxis() const { return m_axis; }
  CDC* GetDC() const { return m_dc; }
  // The screen point of a world position along the axis, on the axis line.
  KcSPoint ToScreen(double position) const;
  const KcSBox& GetPlotScreen() const { return m_plotScreen; }
  int GetLabelSpacing() const { return m_spacing; }
  // The tick length reaching to the inside or the outside (0 when ticks do
  // not point that way).
  int TickReach(bool inside, bool major) const;
  bool HasGridPen(bool major) const { return (major ? m_majorGrid : m_minorGrid) != nullptr; }

  void DrawAxisLine();
  void DrawTick(const KcSPoint& point, bool major);
  void DrawGridLine(const KcSPoint& point, bool major);

  // Selects the font at the size (once per slot: 0 or 1) with its colour;
  // answers the text height.
  int SelectFont(int slot, const KcFontObj& font, int points);
  CSize Measure(const CString& text) const;
  // Writes the text with its top-left corner there and records its
  // rectangle; answers whether the axis kept the rectangle.
  bool WriteText(LONG left, LONG top, const CString& text, KcSBox* written);

  // The X axes' labels, planned so that none overlaps another
  // (axis_label_plan.h): a measuring walk notes each label's box at its
  // place next to the axis (nothing is drawn meanwhile), then the drawing
  // walk places the labels of the same texts, in the same order, by the
  // plan. Labels of empty texts take no part.
  void BeginLabelPlan();
  bool IsMeasuring() const { return m_measuring; }
  void NoteLabel(const KcSBox& box);
  // Without `mayStagger` no label moves to the second row.
  void EndLabelPlan(bool mayStagger);
  // Whether the plan moves some label one row further from the axis.
  bool StaggersLabels() const;
  // Moves the box to its row: by the plan, or without one by the overlap
  // test of the box with the last label (moved one row further when they
  // overlap and the last label was not moved itself). False when the label
  // is left out.
  bool PlaceLabel(KcSBox& box, int rowHeight, bool above);
  void RememberLabel(const KcSBox& box) { m_lastLabel = box; m_hasLastLabel = true; }

  // The world box from the screen extents across the axis line (device
  // units above/below or right/left of it), along the plot area; with grid
  // lines the plot area too.
  KcWBox CrossBox(int inside, int outside) const;

 private:
  KcAxisObj* m_axis;
  CDC* m_dc;
  KcDrawContext* m_draw;
  KcGraphicCanvas* m_canvas = nullptr;
  bool m_ready = false;
  bool m_x;
  KcWBox m_plotWorld;
  KcSBox m_plotScreen;
  double m_crossOver = 0.0;
  double m_visibleStart = 0.0;
  double m_visibleEnd = 0.0;
  int m_majorInside = 0;
  int m_majorOutside = 0;
  int m_minorInside = 0;
  int m_minorOutside = 0;
  int m_spacing = 0;
  KcCanvasPen* m_linePen = nullptr;
  KcCanvasPen* m_majorGrid = nullptr;
  KcCanvasPen* m_minorGrid = nullptr;
  KcCanvasFont* m_fonts[2] = {nullptr, nullptr};
  int m_fontHeights[2] = {0, 0};
  CFont* m_oldFont = nullptr;
  bool m_fontSelected = false;
  COLORREF m_oldTextColor = 0;
  int m_oldBkMode = 0;
  KcSBox m_lastLabel;
  bool m_hasLastLabel = false;
  bool m_staggered = false;
  bool m_measuring = false;
  bool m_planned = false;
  std::vector<KsAxisLabelSpan> m_spans;
  int m_gap = 2;
  std::vector<KeAxisLabelRow> m_plan;
  size_t m_placed = 0;
};

// The draw visitor of the axis's direction: the X or the Y kind, none for
// any other alignment.
template <class Visitor, class XVisitor, class YVisitor, class Axis>
std::unique_ptr<Visitor> MakeAxisDrawVisitor(Axis* axis, CDC* dc) {
  if (axis->GetAlignment() == X_AXIS) return std::make_unique<XVisitor>(axis, dc);
  if (axis->GetAlignment() == Y_AXIS) return std::make_unique<YVisitor>(axis, dc);
  return nullptr;
}

template <class Make>
bool KcAxisObj::LayoutWith(CDC* dc, Make make) {
  auto visitor = make(dc);
  KcWBox box;
  if (visitor == nullptr || !visitor->ComputeBoundingBox(&box)) return false;
  ChangeWorldBox() = box;
  LayoutDone();
  return true;
}

template <class Make>
void KcAxisObj::UpdateLayout(KcGraphicCanvas* canvas, Make make) {
  if (!Visible() || Ignore() || canvas == nullptr || m_scale == nullptr || !LayoutIsStale()) return;
  CWnd* window = canvas->GetHostWindow();
  if (window == nullptr) return;
  CClientDC dc(window);
  LayoutWith(&dc, make);
}

template <class Make, class Walk>
void KcAxisObj::DrawWith(KcDrawContext* context, Make make, Walk walk) {
  ClearHitRects();
  if (!Visible() || context == nullptr || m_canvas == nullptr || m_scale == nullptr) return;
  auto visitor = make(context);
  if (visitor == nullptr) return;
  if (LayoutIsStale() && !LayoutWith(context, make)) return;
  const KcWBox view = m_canvas->GetKorscopeArea();
  if (WorldBox().Overlaps(&view) == FALSE) return;
  visitor->DrawAxisLine();
  walk(visitor.get());
}
