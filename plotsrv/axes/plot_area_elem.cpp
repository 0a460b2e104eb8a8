/*
 * Keeps the plot's position, rotation and type, and draws the background, floor and walls behind
 * the data. The plot type decides the default rotation, the view box, the faces drawn, the drawing
 * depth and whether clipping applies. The 3-D walls are placed by the back coordinates of the
 * path's transform, so the transform must be set before they are drawn. ResetPlotBox fills m_box
 * from the path's current axes; the 2-D background, the clip and the point test all read it, so it
 * has to run once those axes are known and before they are used.
 */
#include "plotsrv/axes/plot_area_elem.h"

#include <cstdlib>

#include "plotsrv/axes/axis_elem.h"
#include "plotsrv/draw/path.h"
#include "plotsrv/elements/chart_elem.h"
#include "plotsrv/elements/data_elem.h"

namespace {
// Plot space runs from -0.5 to +0.5; labels and solids may go this far past.
constexpr double kDrawingMargin = 0.025;
}  // namespace

bool KcPlotAreaElem::GetObjectPosition(tagOBJPOS* position) {
  *position = m_position;
  return true;
}

bool KcPlotAreaElem::SetObjectPosition(const tagOBJPOS* position) {
  m_position = *position;
  return true;
}

// The plot area takes no properties of its own, so each set is handed to RefuseUnknown and each
// get fails.
bool KcPlotAreaElem::SetPropertyEx(KcPropertyContext* context, const CString& name, LONG dispId,
                                   KcFieldVariant&) {
  return RefuseUnknown(context, name, dispId);
}

bool KcPlotAreaElem::GetProperty(LONG, KcFieldVariant&) { return false; }

// Stores the type only: the rotation and view box stay as they were until SetDefaultRotation and
// ComputeViewBox are called. A refused type leaves the old one in place.
bool KcPlotAreaElem::SetPlotType(int type) {
  if (type < 1 || type > 6) return false;
  m_plotType = type;
  return true;
}

// | type | alpha | beta | gamma | 3-D | flat text |
// | 1, 4 |   0   |  0   |   0   | no  |    no     |
// | 2, 6 |  -70  |  0   |  50   | yes |    yes    |
// |  3   |   0   |  0   |   0   | yes |    yes    |
// |  5   |  -70  |  0   |   0   | yes |    yes    |
void KcPlotAreaElem::SetDefaultRotation() {
  // Works on a copy of the current position, so the origin, sizes and perspective survive; only
  // the angles and two flag bits change.
  tagOBJPOS position = m_position;
  position.alpha = position.beta = position.gamma = 0;
  // Bit 1 is the table's 3-D column and bit 2 its flat text column; other bits pass through.
  position.flags &= ~1;
  position.flags |= 2;
  if (m_plotType != 2 && m_plotType != 3 && m_plotType != 5 && m_plotType != 6)
    position.flags &= ~2;
  switch (m_plotType) {
    case 2:
    case 6:
      position.gamma = 50;
      position.alpha = -70;
      position.flags |= 1;
      break;
    case 5:
      position.alpha = -70;
      position.flags |= 1;
      break;
    case 3:
      position.flags |= 1;
      break;
    default:
      break;
  }
  SetObjectPosition(&position);
}

// Writes the origin, sizes and perspective only; angles and flags stay the caller's. A type
// outside 1 to 6 leaves the position untouched.
void KcPlotAreaElem::ComputeViewBox(int type, const RECT* rect, tagOBJPOS* position) {
  if (type < 1 || type > 6) return;
  const RECT box = rect != nullptr ? *rect : RECT{0, 0, 8640, -5760};
  const int w = box.right - box.left;
  // Top minus bottom, as y grows upward: the default box gives w 8640, h 5760 and the centre
  // (4320, -2880).
  const int h = box.top - box.bottom;
  position->originX = (box.left + box.right) / 2;
  position->originY = (box.top + box.bottom) / 2;
  position->perspective = 20160;
  if (type == 1 || type == 3) {
    position->sizeX = std::abs(w);
    position->sizeZ = std::abs(w);
    position->sizeY = std::abs(h);
    return;
  }
  // The remaining types take equal width and height from the shorter side. The default box becomes
  // 5760 by 5760 with depth 5760, or 2880 for type 6.
  const int depthDivisor = type == 6 ? 2 : 1;
  position->sizeX = w;
  position->sizeY = h;
  if (w < h) {
    position->sizeY = w;
    position->sizeZ = w / depthDivisor;
  } else {
    position->sizeX = h;
    position->sizeZ = h / depthDivisor;
  }
}

void KcPlotAreaElem::ApplyViewTransform(KcPath* path) const {
  path->m_transform.Set(m_position);
  // Types 1 and 4 lie in the plane z = 0, so their back plane is put there. This must follow Set,
  // which loads the transform from the position.
  if (m_plotType == 1 || m_plotType == 4) path->m_transform.backZ = 0;
}

int KcPlotAreaElem::DoDraw(KcPath* path) {
  if (KcNodeElem::DoDraw(path) == 0) return 0;
  switch (m_plotType) {
    case 1:
      DrawBackground2d(path);
      break;
    case 2:
    case 6:
      if (m_columnMode)
        DrawSeriesRowWalls(path);
      else
        DrawWalls3d(path);
      break;
    case kFlatPlot:
      DrawWallsFlat(path);
      break;
    default:
      IncludeBounds2d(path);
      break;
  }
  // Comes last, so that the rectangle takes in what the chosen case drew or included.
  SaveBoundingRect(path);
  return 1;
}

void KcPlotAreaElem::DrawBackground2d(KcPath* path) {
  const double& xlo = m_box[0];
  const double& xhi = m_box[1];
  const double& ylo = m_box[2];
  const double& yhi = m_box[3];
  // With the walls off nothing is painted, but the plot box still counts towards the bounds.
  if (!m_walls) {
    path->IncludeRect3d(&xlo, &ylo, &xhi, &yhi);
    return;
  }
  path->SetBrushObj(&m_fill, nullptr);
  path->SetPenObj(&m_outline, nullptr);
  path->SetBevelOutside(1);
  path->Rectangle3d(xlo, ylo, xhi, yhi);
}

void KcPlotAreaElem::IncludeBounds2d(KcPath* path) const {
  path->IncludeRect3d(&m_box[0], &m_box[2], &m_box[1], &m_box[3]);
}

namespace {

// The floor (at z = bz) and the two back walls (at x = bx and y = by) of a
// cube of depth bz, each face drawn as a quad with a bevel cut from outside.
void DrawFloorAndWalls(KcPath* path, double bx, double by, double bz, bool floor,
                       bool backWalls) {
  // A back coordinate's sign tells which side is at the back, and its negative is the opposite
  // face. With bx = 0.5, the x wall stands at 0.5 while the floor runs from -0.5 to 0.5.
  if (floor) {
    const double p[4][3] = {{-bx, -by, bz}, {bx, -by, bz}, {bx, by, bz}, {-bx, by, bz}};
    path->SetBevelOutside(1);
    path->Quad3d(p[0], p[1], p[2], p[3]);
  }
  if (backWalls) {
    const double x[4][3] = {{bx, -by, -bz}, {bx, -by, bz}, {bx, by, bz}, {bx, by, -bz}};
    path->SetBevelOutside(1);
    path->Quad3d(x[0], x[1], x[2], x[3]);
    const double y[4][3] = {{-bx, by, -bz}, {bx, by, -bz}, {bx, by, bz}, {-bx, by, bz}};
    path->SetBevelOutside(1);
    path->Quad3d(y[0], y[1], y[2], y[3]);
  }
}

}  // namespace

void KcPlotAreaElem::DrawWalls3d(KcPath* path) {
  if (!m_walls) return;
  const KcViewTransform& transform = path->m_transform;
  path->SetBrushObj(&m_fill, nullptr);
  path->SetPenObj(&m_outline, nullptr);
  DrawFloorAndWalls(path, transform.backX, transform.backY, transform.backZ, m_floor,
                    m_backWalls);
  // The bounds take the whole cube, not just the three faces drawn.
  const double lo = -0.5;
  const double hi = 0.5;
  path->IncludeBox3d(&lo, &lo, &lo, &hi, &hi, &hi);
}

void KcPlotAreaElem::DrawSeriesRowWalls(KcPath* path) {
  if (!m_walls) return;
  const KcViewTransform& transform = path->m_transform;
  const double bx = transform.backX;
  const double by = transform.backY;
  const double bz = transform.backZ;
  path->SetBrushObj(&m_fill, nullptr);
  path->SetPenObj(&m_outline, nullptr);
  if (m_floor) {
    // One floor strip per series row: with 4 rows, row 1 covers y from -0.25 to 0. Both edges come
    // from the row number, so neighbouring strips meet exactly. GetSeriesRowDrawingBox divides y
    // the same way and must stay in step. Zero rows draw no strip and never reach the division.
    const int rows = SeriesRowCount();
    for (int row = 0; row < rows; ++row) {
      const double y0 = -0.5 + static_cast<double>(row) / rows;
      const double y1 = -0.5 + static_cast<double>(row + 1) / rows;
      const double p[4][3] = {{-bx, y0, bz}, {bx, y0, bz}, {bx, y1, bz}, {-bx, y1, bz}};
      path->SetBevelOutside(1);
      path->Quad3d(p[0], p[1], p[2], p[3]);
    }
  }
  // The floor is passed as false because the strips above have already drawn it.
  DrawFloorAndWalls(path, bx, by, bz, false, m_backWalls);
  const double lo = -0.5;
  const double hi = 0.5;
  path->IncludeBox3d(&lo, &lo, &lo, &hi, &hi, &hi);
}

// A flat plot has the same faces over a shallow box.
void KcPlotAreaElem::DrawWallsFlat(KcPath* path) {
  if (!m_walls) return;
  const KcViewTransform& transform = path->m_transform;
  path->SetBrushObj(&m_fill, nullptr);
  path->SetPenObj(&m_outline, nullptr);
  // Only the sign of backZ matters here; the distance is the fixed half depth of a flat plot.
  const double depth = transform.backZ < 0 ? -kFlatHalfDepth : kFlatHalfDepth;
  DrawFloorAndWalls(path, transform.backX, transform.backY, depth, m_floor, m_backWalls);
  const double lo[3] = {-0.5, -0.5, -kFlatHalfDepth};
  const double hi[3] = {0.5, 0.5, kFlatHalfDepth};
  path->IncludeBox3d(&lo[0], &lo[1], &lo[2], &hi[0], &hi[1], &hi[2]);
}

// Each call needs a matching EndClip2d with the plot type unchanged in between, since both test
// the type to decide whether a clip is saved or restored.
void KcPlotAreaElem::BeginClip2d(KcPath* path) const {
  if (m_plotType != 1 && m_plotType != 4) return;
  path->SaveClip();
  // m_box holds low and high pairs for x, y and z in turn, while the call takes both low corners
  // first, hence the order 0, 2, 1, 3.
  path->ClipRect3d(m_box[0], m_box[2], m_box[1], m_box[3], m_axesOverData);
}

void KcPlotAreaElem::EndClip2d(KcPath* path) const {
  if (m_plotType == 1 || m_plotType == 4) path->RestoreClip();
}

bool KcPlotAreaElem::ContainsPoint(double x, double y, double z) const {
  // The limits are inclusive, so a point exactly on an edge is inside; a coordinate that is not a
  // number fails.
  return m_box[0] <= x && x <= m_box[1] && m_box[2] <= y && y <= m_box[3] && m_box[4] <= z &&
         z <= m_box[5];
}

void KcPlotAreaElem::DrawingDepth(double* zLow, double* zHigh) const {
  *zLow = 0.0;
  *zHigh = 0.0;
  // Types 2 and 6 use the full depth and a flat plot a shallow one, while type 5 uses only the
  // half from 0 to 0.5. The rest keep zero depth.
  if (m_plotType == 2 || m_plotType == 6) {
    *zLow = -0.5;
    *zHigh = 0.5;
  } else if (m_plotType == kFlatPlot) {
    *zLow = -kFlatHalfDepth;
    *zHigh = kFlatHalfDepth;
  } else if (m_plotType == 5) {
    *zHigh = 0.5;
  }
}

void KcPlotAreaElem::FillDrawingBox(KcVec3d* low, KcVec3d* high, double zLow, double zHigh) {
  *low = KcVec3d{-0.5, -0.5, zLow};
  *high = KcVec3d{0.5, 0.5, zHigh};
}

namespace {

void Widen(KcVec3d* low, KcVec3d* high) {
  low->x -= kDrawingMargin;
  low->y -= kDrawingMargin;
  low->z -= kDrawingMargin;
  high->x += kDrawingMargin;
  high->y += kDrawingMargin;
  high->z += kDrawingMargin;
}

}  // namespace

// For type 2 the box runs from -0.525 to 0.525 each way. A type without depth still gets z from
// -0.025 to 0.025 through the margin.
void KcPlotAreaElem::GetDrawingBox(KcVec3d* low, KcVec3d* high) const {
  double zlo = 0.0;
  double zhi = 0.0;
  DrawingDepth(&zlo, &zhi);
  FillDrawingBox(low, high, zlo, zhi);
  Widen(low, high);
}

bool KcPlotAreaElem::GetSeriesRowDrawingBox(int row, KcVec3d* low, KcVec3d* high) const {
  const int rows = SeriesRowCount();
  // Also refuses every row when there are none, which keeps the divisions below from dividing by
  // zero. The caller's corners are then unchanged.
  if (row < 0 || row >= rows) return false;
  double zlo = 0.0;
  double zhi = 0.0;
  DrawingDepth(&zlo, &zhi);
  FillDrawingBox(low, high, zlo, zhi);
  low->y = -0.5 + static_cast<double>(row) / rows;
  high->y = -0.5 + static_cast<double>(row + 1) / rows;
  // Widened after the row's y limits are set, or they would overwrite the margin. Row 1 of 4 runs
  // from -0.275 to 0.025, so neighbouring boxes overlap by 0.05.
  Widen(low, high);
  return true;
}

// Sums the slots of the data sets that come before this one among the chart's children. After sets
// with 2 and 3 slots, the next starts at 5. Data that is not among the children gets the total of
// all sets.
int KcPlotAreaElem::SlotOffset(const KcDataElem* data, bool horizontal) {
  KcChartElem* chart = GetChartGroup();
  if (chart == nullptr) return 0;
  int offset = 0;
  for (POSITION position = chart->GetChildren()->GetHeadPosition(); position != nullptr;) {
    KcNodeElem* child = chart->GetChildren()->GetNext(position);
    // Tested before adding, so a data set's own slots do not count towards its offset.
    if (child == data) break;
    if (auto* other = dynamic_cast<KcDataElem*>(child))
      offset += horizontal ? other->Get2dHorizontalSlotCount() : other->Get2dVerticalSlotCount();
  }
  return offset;
}

int KcPlotAreaElem::GetHorizontalSlotOffset(const KcDataElem* data) {
  return SlotOffset(data, true);
}

int KcPlotAreaElem::GetVerticalSlotOffset(const KcDataElem* data) {
  return SlotOffset(data, false);
}

// Fills in only the coordinates that no axis determines. Where the path has the axis, the point
// keeps the caller's value, except that type 4 always centres x and y and types other than 2 and 6
// always put z at 0.
void KcPlotAreaElem::GetDefaultPoint(const KcPath* path, KcVec3d* point) const {
  const KcViewTransform& transform = path->m_transform;
  if (m_plotType == 4) {
    point->x = 0;
    point->y = 0;
  } else {
    if (path->m_xAxis == nullptr) point->x = transform.backX;
    if (path->m_yAxis == nullptr) point->y = transform.backY;
  }
  if ((m_plotType == 2 || m_plotType == 6) && path->m_zAxis == nullptr)
    point->z = transform.backZ;
  else if (m_plotType != 2 && m_plotType != 6)
    point->z = 0;
}

void KcPlotAreaElem::ResetPlotBox(const KcPath* path) {
  // Starts from the full box, low ends at even indexes, so no extent of an earlier axis remains.
  // Only type 1 then narrows it: an X axis starting at -0.5 with length 0.5 gives x from -0.5 to
  // 0, and a direction without an axis keeps -0.5 to 0.5.
  for (int index = 0; index < 6; ++index) m_box[index] = index % 2 == 0 ? -0.5 : 0.5;
  if (m_plotType != 1) return;
  const KcAxisElem* axes[3] = {path->m_xAxis, path->m_yAxis, path->m_zAxis};
  for (int direction = 0; direction < 3; ++direction)
    if (axes[direction] != nullptr)
      axes[direction]->GetGraphExtent(&m_box[2 * direction], &m_box[2 * direction + 1]);
}
