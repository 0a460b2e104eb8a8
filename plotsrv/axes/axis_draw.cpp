// How an axis draws: where it stands in a two- or three-dimensional plot,
// its line, major and minor tick marks, grid lines across the walls and one
// label per tick, each tick handled by DrawScaleCB for the pass in hand.
#include <algorithm>
#include <cmath>

#include "gpk/canvas/graphic_canvas.h"
#include "gpk/props/field_variant.h"
#include "gpk/props/property_context.h"
#include "plotsrv/axes/axis_elem.h"
#include "plotsrv/axes/plot_area_elem.h"
#include "plotsrv/draw/label.h"
#include "plotsrv/draw/path.h"
#include "plotsrv/elements/chart_elem.h"

namespace {

// Degrees to radians as the stored charts turn axis labels.
constexpr double kAxisRadiansPerDegree = 0.0175;

enum : int { PassTicks = 1, PassGrid = 2, PassLabels = 4, PassSecondRow = 8 };

// What one tick enumeration draws with.
struct tagSCALEDRAW {
  KcPath* path;
  KcAxisElem* axis;
  KcLabel* label;
  KcVec3d origin;
  KcVec3d grid;
  KcVec3d tick;
  tagBlockExtent blocks[2];
  int hAnchor;
  int vAnchor;
  int rotation;
  int total;
  int counter;
  int flags;
};

KcVec3d Add(const KcVec3d& a, const KcVec3d& b) { return {a.x + b.x, a.y + b.y, a.z + b.z}; }
KcVec3d Scale(const KcVec3d& a, double k) { return {a.x * k, a.y * k, a.z * k}; }
double& Component(KcVec3d& v, int alignment) {
  return alignment == 0 ? v.x : alignment == 1 ? v.y : v.z;
}

void Line(KcPath* path, const KcPenObj& pen, const KcVec3d& from, const KcVec3d& to) {
  path->SetPenObj(&pen, nullptr);
  path->ResetPath();
  path->MoveTo3d(from, 1);
  path->LineTo3d(to, 1);
  path->StrokePath();
}

bool IsThreeDimensionalPlot(int plotType) { return plotType == 2 || plotType == 6; }

}  // namespace

KcAxisElem::KcAxisElem() : m_font(KcFontObj::InitDefaultFace) {}

int KcAxisElem::DoDraw(KcPath* path) {
  if (KcNodeElem::DoDraw(path) == 0) return 0;
  KcAxisElem** slots[3] = {&path->m_xAxis, &path->m_yAxis, &path->m_zAxis};
  const int alignment = GetAlignment();
  if (alignment >= 0 && alignment < 3) *slots[alignment] = this;
  return 1;
}

int KcAxisElem::DrawInPlotArea(KcPath* path) {
  if (KcAxisElem::DoDraw(path) == 0) return 0;
  KcPlotAreaElem* plotArea = GetPlotArea();
  if (plotArea == nullptr) return 0;
  plotArea->ResetPlotBox(path);
  DrawAlignedAxis(path, GetAlignment());
  SaveBoundingRect(path);
  return 1;
}

void KcAxisElem::DrawXAxis(KcPath* path) { DrawAlignedAxis(path, 0); }
void KcAxisElem::DrawYAxis(KcPath* path) { DrawAlignedAxis(path, 1); }
void KcAxisElem::DrawZAxis(KcPath* path) { DrawAlignedAxis(path, 2); }

void KcAxisElem::DrawAlignedAxis(KcPath* path, int alignment) {
  KcPlotAreaElem* plotArea = GetPlotArea();
  if (plotArea == nullptr) return;
  double xlo, ylo, zlo, xhi, yhi, zhi;
  KcChartElem::GetAxisExtent(path, &xlo, &ylo, &zlo, &xhi, &yhi, &zhi);
  const double bx = path->m_transform.backX;
  const double by = path->m_transform.backY;
  const double bz = path->m_transform.backZ;
  const bool solid = IsThreeDimensionalPlot(plotArea->GetPlotType());
  // The grid lines on the two walls behind an X or Y axis: across the plot
  // at the depth `back`, and over the depth lo .. hi on the side wall.
  const auto wallGrids = [&](double back, double lo, double hi) {
    if (alignment == 0) {
      DrawGrid(path, 1, xlo, ylo, back, 0, yhi - ylo, 0);
      DrawGrid(path, 2, xlo, by, lo, 0, 0, hi - lo);
    } else {
      DrawGrid(path, 0, xlo, ylo, back, xhi - xlo, 0, 0);
      DrawGrid(path, 2, bx, ylo, lo, 0, 0, hi - lo);
    }
  };
  if (alignment == 2) {
    // Corner 1, and corner 2 for an axis drawn on both edges.
    if (solid) {
      DrawGrid(path, 0, xlo, by, zlo, xhi - xlo, 0, 0);
      DrawGrid(path, 1, bx, ylo, zlo, 0, yhi - ylo, 0);
    }
    const KcVec3d direction = {0, 0, zhi - zlo};
    DrawAxis(path, {bx, -by, zlo}, direction, {0, 2 * by, 0});
    if (m_location == LocationBoth) DrawAxis(path, {-bx, by, zlo}, direction, {2 * bx, 0, 0});
    return;
  }
  if (solid) {
    wallGrids(bz, zlo, zhi);
    if (alignment == 0)
      DrawAxis(path, {xlo, -by, bz}, {xhi - xlo, 0, 0}, {0, 2 * by, 0});
    else
      DrawAxis(path, {-bx, ylo, bz}, {0, yhi - ylo, 0}, {2 * bx, 0, 0});
    return;
  }
  if (plotArea->GetPlotType() == KcPlotAreaElem::kFlatPlot) {
    // The flat plot's axes stand as in two dimensions; their grid is
    // extruded over the flat box's depth, on the walls it draws.
    const double depth = KcPlotAreaElem::kFlatHalfDepth;
    wallGrids(bz < 0 ? -depth : depth, -depth, depth);
  } else if (alignment == 0) {
    DrawGrid(path, 1, xlo, ylo, 0, 0, yhi - ylo, 0);
  } else {
    DrawGrid(path, 0, xlo, ylo, 0, xhi - xlo, 0, 0);
  }
  if (alignment == 0)
    DrawAxis(path, {xlo, -0.5, 0}, {xhi - xlo, 0, 0}, {0, 1, 0});
  else
    DrawAxis(path, {-0.5, ylo, 0}, {0, yhi - ylo, 0}, {1, 0, 0});
}

void KcAxisElem::DrawAxis(KcPath* path, const KcVec3d& origin, const KcVec3d& direction,
                          const KcVec3d& inward) {
  if (m_axisLine) DrawAxisLine(path, origin, direction);
  int x0 = 0, y0 = 0, d0 = 0, x1 = 0, y1 = 0, d1 = 0;
  path->m_transform.ProjectVec(origin, &x0, &y0, &d0);
  path->m_transform.ProjectVec(Add(origin, inward), &x1, &y1, &d1);
  const double c = std::hypot(std::hypot(x1 - x0, y1 - y0), d1 - d0);
  const double majorScale = c == 0 ? 0 : m_majorTickLength / c;
  const double minorScale = c == 0 ? 0 : m_minorTickLength / c;
  DrawScale(path, tagAXISPLANE{origin, direction, inward}, majorScale, minorScale);
}

void KcAxisElem::DrawAxisLine(KcPath* path, const KcVec3d& origin, const KcVec3d& direction) {
  Line(path, m_axisPen, origin, Add(origin, direction));
}

void KcAxisElem::DrawScale(KcPath* path, const tagAXISPLANE& plane, double majorScale,
                           double minorScale) {
  KcLabel label(this);
  tagSCALEDRAW context{};
  context.path = path;
  context.axis = this;
  context.label = &label;
  context.origin = plane.origin;
  context.grid = plane.inward;
  OrientLabels(path, plane, &context.blocks[0], &context.hAnchor, &context.vAnchor,
               &context.rotation);
  // The second label row lies one line below the first.
  const int h = std::abs(m_font.GetSizeDP(m_canvas));
  int line = (m_paragraphFormat.flags & tagPARALAYOUT::AutoLineHeight) ? h
                                                                       : m_paragraphFormat.lineHeight;
  line += m_paragraphFormat.spaceAfter;
  const double unit = path->DeviceToUnitHeight(h);
  const double o = h == 0 ? unit : unit * line / h;
  context.blocks[1] = context.blocks[0];
  const KcVec3d& up = context.blocks[0].up;
  const double upLength = std::sqrt(up.x * up.x + up.y * up.y + up.z * up.z);
  if (upLength > 0)
    context.blocks[1].origin = Add(context.blocks[0].origin, Scale(up, -o / upLength));

  const KcVec3d majorTick = Scale(plane.inward, majorScale);
  const KcVec3d minorTick = Scale(plane.inward, minorScale);
  const int majorTotal = EnumMajorTicks(nullptr, 0);
  if (majorTotal == 0) return;
  const int minorTotal = EnumMinorTicks(nullptr, 0);
  if (minorTotal == 0) return;
  const auto pass = [&](int flags, const KcVec3d& tick, int total, bool major) {
    context.flags = flags;
    context.tick = tick;
    context.total = total;
    context.counter = 0;
    if (flags == 0) return;
    const intptr_t value = reinterpret_cast<intptr_t>(&context);
    if (major) EnumMajorTicks(DrawScaleCB, value);
    else EnumMinorTicks(DrawScaleCB, value);
  };
  pass((m_minorTicks ? PassTicks : 0) | (m_minorLabels ? PassLabels : 0), minorTick, minorTotal,
       false);
  pass((m_majorTicks ? PassTicks : 0) | (m_majorLabels ? PassLabels : 0) |
           (m_majorLabels && m_minorLabels ? PassSecondRow : 0),
       majorTick, majorTotal, true);
}

void KcAxisElem::DrawGrid(KcPath* path, int, double x, double y, double z, double gx, double gy,
                          double gz) {
  tagSCALEDRAW context{};
  context.path = path;
  context.axis = this;
  context.origin = {x, y, z};
  context.grid = {gx, gy, gz};
  context.flags = PassGrid;
  const intptr_t value = reinterpret_cast<intptr_t>(&context);
  if (m_minorGrid) {
    context.total = EnumMinorTicks(nullptr, 0);
    context.counter = 0;
    EnumMinorTicks(DrawScaleCB, value);
  }
  if (m_majorGrid) {
    context.total = EnumMajorTicks(nullptr, 0);
    context.counter = 0;
    EnumMajorTicks(DrawScaleCB, value);
  }
}

int KcAxisElem::DrawScaleCB(const tagTICKINFO* tick, intptr_t value) {
  auto* context = reinterpret_cast<tagSCALEDRAW*>(value);
  KcAxisElem* axis = context->axis;
  KcPath* path = context->path;
  const double p = axis->dMap(tick->dValue);
  double lo = 0;
  double hi = 0;
  axis->GetGraphExtent(&lo, &hi);
  if (p < lo || p > hi) return 1;
  const int alignment = axis->GetAlignment();
  KcVec3d v = context->origin;
  Component(v, alignment) = p;
  const int index = context->counter++;
  const bool end = index == 0 || index + 1 == context->total;
  KcPlotAreaElem* plotArea = axis->GetPlotArea();
  const bool skipEnds = end && plotArea != nullptr && plotArea->DrawsWalls();
  const bool minor = tick->bMinor != 0;
  if ((context->flags & PassTicks) && !skipEnds)
    Line(path, minor ? axis->m_minorTickPen : axis->m_majorTickPen, v, Add(v, context->tick));
  if ((context->flags & PassGrid) && !skipEnds)
    Line(path, minor ? axis->m_minorGridPen : axis->m_majorGridPen, v, Add(v, context->grid));
  if (!(context->flags & PassLabels) || context->label == nullptr) return 1;
  double label = tick->dValue;
  if (std::fabs(label) < 1e-10 &&
      std::fabs(label) < 0.001 * std::fabs(axis->GetMaxValue() - axis->GetMinValue()))
    label = 0;
  tagBlockExtent block = context->blocks[(context->flags & PassSecondRow) ? 1 : 0];
  double q = axis->dMap(label);
  if (axis->GetLabelsBetweenTicks()) {
    const double next = tick->dNext;
    const double low = std::min(axis->GetMinValue(), axis->GetMaxValue());
    const double high = std::max(axis->GetMinValue(), axis->GetMaxValue());
    if (next < low || next > high) return 1;
    q += (axis->dMap(next) - q) / 2;
  }
  Component(block.origin, alignment) = q;
  KcLabel* text = context->label;
  text->Clear();
  axis->SetTickLabel(text, label);
  const double plane[9] = {block.origin.x,   block.origin.y,   block.origin.z,
                           block.baseline.x, block.baseline.y, block.baseline.z,
                           block.up.x,       block.up.y,       block.up.z};
  text->PlaceInPlane(path, plane, (path->m_transform.flags & KcViewTransform::FlatText) != 0);
  text->SetAnchor(context->hAnchor, context->vAnchor, axis->GetLabelDistanceDP(path));
  text->Draw(path, false);
  text->IncludeInBounds(path);
  return 1;
}

double KcAxisElem::GetLabelHeight(KcPath* path) const {
  return path->DeviceToUnitHeight(std::abs(m_font.GetSizeDP(m_canvas)));
}

int KcAxisElem::GetLabelDistanceDP(KcPath*) const {
  return WorldLengthToDevice(m_labelDistanceWorld);
}

void KcAxisElem::OrientLabels(KcPath* path, const tagAXISPLANE& plane, tagBlockExtent* block,
                              int* hAnchor, int* vAnchor, int* rotation) {
  switch (GetAlignment()) {
    case 0: OrientXAxisLabels(path, plane, block, hAnchor, vAnchor, rotation); break;
    case 1: OrientYAxisLabels(path, plane, block, hAnchor, vAnchor, rotation); break;
    default: OrientZAxisLabels(path, plane, block, hAnchor, vAnchor, rotation); break;
  }
}

namespace {

// The anchors of labels that face the viewer in a three-dimensional plot:
// by where the plot's centre projects against the axis's middle.
void FlatTextAnchors(KcPath* path, const tagAXISPLANE& plane, int alignment, int* hAnchor,
                     int* vAnchor) {
  KcVec3d middle = plane.origin;
  Component(middle, alignment) = 0;
  int cx = 0;
  int mx = 0;
  path->m_transform.Project(0, 0, 0, &cx, nullptr, nullptr);
  path->m_transform.Project(middle.x, middle.y, middle.z, &mx, nullptr, nullptr);
  *hAnchor = cx < mx ? 'E' : cx > mx ? 'F' : 'G';
  *vAnchor = alignment == 2 ? 'C' : 'A';
}

// Labels of a two-dimensional plot, turned by the rotation (tenths of a
// degree) in the plot's plane.
void FlatPlotBlock(double h, int rotation, tagBlockExtent* block) {
  const double theta = rotation * 0.1 * kAxisRadiansPerDegree;
  block->baseline = {h * std::cos(theta), h * std::sin(theta), 0};
  block->up = {-h * std::sin(theta), h * std::cos(theta), 0};
}

}  // namespace

namespace {

// The X and Y axes: flat in a two-dimensional plot (the Y axis's labels
// turned a quarter), facing the viewer with the flat-text flag, else laid
// in the plane of the axis and its inward vector, turned round when that
// plane is seen from behind.
void OrientParallelLabels(KcPath* path, const tagAXISPLANE& plane, int alignment, bool solid,
                          double h, tagBlockExtent* block, int* hAnchor, int* vAnchor,
                          int* rotation) {
  block->origin = plane.origin;
  *rotation = 0;
  if (!solid) {
    *rotation = alignment == 0 ? 0 : 900;
    *hAnchor = 'G';
    *vAnchor = alignment == 0 ? 'A' : 'B';
    FlatPlotBlock(h, *rotation, block);
    return;
  }
  if (path->m_transform.flags & KcViewTransform::FlatText) {
    FlatTextAnchors(path, plane, alignment, hAnchor, vAnchor);
    block->baseline = block->up = KcVec3d{};
    return;
  }
  *hAnchor = 'G';
  *vAnchor = 'A';
  if (alignment == 0) {
    block->baseline = {h, 0, 0};
    block->up = {0, h * plane.inward.y, h * plane.inward.z};
  } else {
    block->baseline = {0, -h, 0};
    block->up = {h * plane.inward.x, 0, h * plane.inward.z};
  }
  if (path->m_transform.IsBackFacing(block->baseline.x, block->baseline.y, block->baseline.z,
                                     block->up.x, block->up.y, block->up.z))
    block->baseline = Scale(block->baseline, -1);
}

}  // namespace

void KcAxisElem::OrientXAxisLabels(KcPath* path, const tagAXISPLANE& plane, tagBlockExtent* block,
                                   int* hAnchor, int* vAnchor, int* rotation) {
  KcPlotAreaElem* plotArea = GetPlotArea();
  const bool solid = plotArea != nullptr && IsThreeDimensionalPlot(plotArea->GetPlotType());
  OrientParallelLabels(path, plane, 0, solid, GetLabelHeight(path), block, hAnchor, vAnchor,
                       rotation);
}

void KcAxisElem::OrientYAxisLabels(KcPath* path, const tagAXISPLANE& plane, tagBlockExtent* block,
                                   int* hAnchor, int* vAnchor, int* rotation) {
  KcPlotAreaElem* plotArea = GetPlotArea();
  const bool solid = plotArea != nullptr && IsThreeDimensionalPlot(plotArea->GetPlotType());
  OrientParallelLabels(path, plane, 1, solid, GetLabelHeight(path), block, hAnchor, vAnchor,
                       rotation);
}

void KcAxisElem::OrientZAxisLabels(KcPath* path, const tagAXISPLANE& plane, tagBlockExtent* block,
                                   int* hAnchor, int* vAnchor, int* rotation) {
  const double h = GetLabelHeight(path);
  block->origin = plane.origin;
  *rotation = 0;
  *hAnchor = 'F';
  *vAnchor = 'C';
  block->baseline = {h * plane.inward.x, h * plane.inward.y, 0};
  block->up = {0, 0, h};
  if (path->m_transform.IsBackFacing(block->baseline.x, block->baseline.y, block->baseline.z,
                                     block->up.x, block->up.y, block->up.z)) {
    block->baseline = Scale(block->baseline, -1);
    *hAnchor = 'E';
  }
}

// ------------------------------------------------------------ properties

bool KcAxisElem::SetPropertyEx(KcPropertyContext* context, const CString& name, LONG dispId,
                               KcFieldVariant& value) {
  switch (dispId) {
    case 10:
      return SetVisibleProperty(context, name, dispId, value);
    case 11:
      return SetCaptionProperty(context, name, dispId, value);
    case 9:
      return RefuseGroup(context, name, dispId, value);
    default:
      return RefuseUnknown(context, name, dispId);
  }
}

bool KcAxisElem::GetProperty(LONG dispId, KcFieldVariant& value) {
  switch (dispId) {
    case 9:
      value.SetPropertyTarget(&m_font);
      return true;
    case 10:
      value.SetBoolean(IsVisible());
      return true;
    case 11:
      value.SetString(GetText());
      return true;
    default:
      return false;
  }
}

KcPropertyTarget* KcAxisElem::GetPropertyInterface(LONG dispId) {
  return dispId == 9 ? &m_font : nullptr;
}

void KcAxisElem::OnPropertiesComplete(KcPropertyContext* context) {
  if (context != nullptr) context->TransformToWorld(m_canvas, m_labelDistance, &m_labelDistanceWorld);
}
