// The Korvane 3D kit's legend control (class NLegend): a grid of items,
// each a mark (a cube or a ball) in its fill and material with its caption
// beside it, on a base plate, drawn through the chart's view transform
// (chart_painter.h) and driven through IDualLegend. A container makes it
// by class id and activates it in place (platform/ole/in_place_control.h).
//
// - Its model is a chart model for the parts it shares with the chart (the
//   view, background and frame, lights, light model, event manager) plus
//   the legend's own fields (LegendModel); the shared parts are the
//   chart's (chart_parts.h). While Redraw is FALSE a change does not
//   repaint the window.
// - The grid: RowCount by ColCount cells, item (row, column) at row from
//   the top and column from the left; DataAt outside the grid answers
//   kPartGone; a grid above kMaxItems cells is refused.
// - The mouse: in the event manager's mouse mode 4, each action whose
//   response is 2 fires 52 LegendDataMouseEvent over an item (row,
//   column), 51 LabelMouseEvent over a caption (the item's index, row by
//   row), 53 LegendBaseMouseEvent over the plate, else 50
//   BackgroundMouseEvent, each with a mouse-state object last.
// - Its state is the widgets' (widget_control.h) under the letter "L": the
//   view and the mouse mode, no grid: a fresh legend is an empty grid.
//
// All calls are made on the thread that made the control.
#pragma once

#include <string>
#include <vector>

#include "kit3d/chart_drawing.h"
#include "kit3d/chart_model.h"
#include "kit3d/chart_parts.h"
#include "kit3d/kit3d_interfaces.h"
#include "platform/ole/in_place_control.h"

// The legend control's class (NLegend).
inline constexpr CLSID CLSID_NLegend = {0xD38E5991, 0x71C5, 0x11D3, {0x95, 0x4D, 0x52, 0x54, 0x00, 0xE6, 0x1E, 0xDC}};

namespace korvane::kit3d {

struct LegendCell {
  std::string text;
  FillEffect fill{FillEffect::Solid, 0xC0C0C0};
  Material material;
  bool operator==(const LegendCell&) const = default;
};

// The legend's model; the chart model's view, frame, background, lights,
// light model and event manager are the legend's, its chart fields unused.
struct LegendModel : ChartModel {
  int32_t rows = 0;
  int32_t columns = 0;
  // Row by row, rows x columns of them.
  std::vector<LegendCell> cells;
  FillEffect baseFill{FillEffect::Solid, 0x808080};
  Material baseMaterial;
  TextStyle text{};
  float baseDistance = 0.2f;
  float baseExtraSize = 0;
  float baseWidth = 0.1f;
  float cellHeight = 0.5f;
  float cellWidth = 1;
  bool hasBase = true;
  // 0 a cube, 1 a sphere.
  int32_t markShape = 0;
  float markSize = 0.2f;

  // The grid of the size, keeping the cells that stay inside it.
  void Resize(int32_t newRows, int32_t newColumns);
  LegendCell* CellAt(LONG row, LONG column);
};

// Draws the legend into the context over the bounds, keeping where each
// part went in `out`.
void DrawLegend(const LegendModel& model, HDC dc, const RECT& bounds, ChartDrawing& out);

// A new legend control asked for the interface.
HRESULT CreateLegendControl(REFIID riid, void** ppv);

}  // namespace korvane::kit3d
