// Drawing the chart model through the chart server's drawing path, and
// finding what lies under a point of the picture drawn.
//
// The plot is the chart server's cube (-0.5 to +0.5 on each axis) seen
// through its view transform: categories run along X, values up Y and the
// rows (series or value labels, chart_painter.h) along Z, the first at the
// front. Rotation r turns the cube
// about Y by r - 270 degrees (270 looks at the front), Elevation tilts it
// about X (90 looks down), Zoom is a percentage of the size at which the
// turned cube fits the plot's rectangle, the offset moves it by a share of
// that rectangle, and ProjectionType 0 adds perspective.
//
// What is drawn, back to front: the background and its frame; the floor
// (wall 4) and of the side walls the two that stand behind the plot as it
// is seen (left or right, back or front), with grid lines at the value
// axis's major ticks; each enabled series by its type (chart_painter.h:
// bars, areas, ribbons, surfaces, points, radar and polar lines; a radar or
// polar chart draws its floor disc instead of the walls); the data labels at
// their points; the labels: the value axis's numbers by their LabelFormat
// once, beside the outer vertical edge of a wall behind the plot (the side
// wall's, else the depth wall's), the categories along the front of the
// floor and the rows along its side, in the plane their text's rotations
// give (as glyph outlines) or flat with Use2DText; then the legend. The
// view is first fitted so that the labels stand whole inside the picture,
// and labels that would overlap others are left out (chart_painter.h).
// With lighting the faces are shaded by the first light source; without it
// every face shows its fill colour exactly.
#pragma once

#include <functional>
#include <vector>

#include "kit3d/chart_model.h"
#include "platform/kernel/win_types.h"
#include "platform/ole/picture.h"

namespace korvane::kit3d {

// What lies at a point of the picture.
struct ChartHit {
  enum Kind { None, Background, Label, Data, Wall, LegendData, Legend, Axis };
  Kind kind = None;
  // Label: the item index; Data: x, y, z of the point; Wall: its number;
  // LegendData: row and column; Axis: its number.
  int a = 0;
  int b = 0;
  int c = 0;
};

class ChartDrawing {
 public:
  // Draws the model into the context over the bounds (logical units) and
  // keeps where each part went.
  void Draw(const ChartModel& model, HDC dc, const RECT& bounds);
  // The topmost part at the point (the context's logical units); Background
  // inside the bounds, None outside or before any drawing.
  ChartHit HitTest(POINT point) const;

  // What was drawn where, in drawing order.
  struct Region {
    std::vector<POINT> outline;  // a convex polygon
    ChartHit hit;
  };
  const std::vector<Region>& Regions() const { return m_regions; }

 private:
  friend class ChartPainter;

  RECT m_bounds{0, 0, 0, 0};
  std::vector<Region> m_regions;  // in drawing order
};

// A picture of what draw(dc, area) puts into a bitmap of the window's
// client size (400 x 300 pixels without a window): a new picture object
// whose bitmap the caller owns (the picture does not delete it).
HRESULT DrawnPicture(HWND window, const std::function<void(HDC dc, const RECT& area)>& draw, IPictureDisp** value);

}  // namespace korvane::kit3d
