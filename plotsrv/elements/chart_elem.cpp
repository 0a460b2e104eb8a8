/*
 * Keeps the plot area, axes, data elements and legends of a chart in one child list and draws them
 * from it. Lookups walk that list and count only children of the wanted kind, so list order
 * decides which axis a data element's axis ids mean. To draw, PerformDraw fits the plot area to
 * the chart box, then DoDraw picks and scales the axes and draws the children in layers. The path
 * carries the currently selected axes, and a flag on the plot area keeps the scaling from being
 * repeated until InvalidateAxisScales clears it.
 */
#include "plotsrv/elements/chart_elem.h"

#include "gpk/canvas/draw_context.h"
#include "gpk/canvas/graphic_canvas.h"
#include "gpk/props/property_context.h"
#include "platform/kernel/crt.h"
#include "plotsrv/axes/axis_elem.h"
#include "plotsrv/axes/axis_kinds.h"
#include "plotsrv/axes/plot_area_elem.h"
#include "plotsrv/draw/path.h"
#include "plotsrv/elements/data_elem.h"
#include "plotsrv/elements/element_cls.h"
#include "plotsrv/elements/element_type.h"
#include "plotsrv/elements/plotsrv_app.h"
#include "resources/sharedres/resource.h"

namespace {

// The viewing distance of a new plot area: 14 inches.
constexpr int kDefaultPerspective = 20160;

// The n-th child (from 0) of the kind T that passes the test.
template <class T, class Test>
T* NthChild(const KcNodeElemDLP& children, int n, Test test) {
  // The test runs before n is decremented, so only matching children count: among data, axis,
  // data, axis, n = 1 for axes gives the fourth child. Too large an n gives null.
  for (POSITION position = children.GetHeadPosition(); position != nullptr;) {
    auto* child = dynamic_cast<T*>(children.GetNext(position));
    if (child != nullptr && test(child) && n-- == 0) return child;
  }
  return nullptr;
}

template <class T>
T* NthChild(const KcNodeElemDLP& children, int n) {
  return NthChild<T>(children, n, [](const T*) { return true; });
}

// Creates a child of the chart through the registry: the common steps of
// CreateDataElem and CreateAxisElem.
template <class T>
T* CreateChildOfType(KcChartElem* chart, int type, const CString& name, KcGraphicCanvas* canvas,
                     CString* error, UINT notSupported) {
  // The holder releases the class object on every return path below.
  TAddRefPtr<KcElementCls> cls(KcPlotsrvApp::GetLib().GetClassObject(type));
  if (!cls) {
    ReportCreateError(error, notSupported, type, name);
    return nullptr;
  }
  KcElement* element = CreateElementGuarded(cls.get(), name, canvas);
  // On success the creation reference is not released here but passes to the caller with the
  // pointer. A null element, one of another type and a refused AddChild share the failure path,
  // which drops that reference.
  auto* child = dynamic_cast<T*>(element);
  if (child != nullptr && chart->AddChild(child)) return child;
  if (element != nullptr) element->Release();
  ReportCreateOutOfMemory(error);
  return nullptr;
}

}  // namespace

KcChartElem::KcChartElem() = default;

void KcChartElem::SetChartBox(const KcWBox& box) {
  m_chartBox = box;
  SetWorldBox(box);
}

// Takes the chart's extent from its centre and size: centre (5, 4) with width 6 and height 4 gives
// the corners (2, 2) and (8, 6), which are then transformed to world coordinates. Without a
// context or a centre value the old box stays.
void KcChartElem::ComputeChartBox(KcPropertyContext* context) {
  const KcWPoint* point = m_center.GetValue();
  if (context == nullptr || point == nullptr) return;
  const KcWPoint& center = *point;
  const double halfWidth = m_width.GetValue() / 2;
  const double halfHeight = m_height.GetValue() / 2;
  const KcWPoint corner1(center.x - halfWidth, center.y - halfHeight);
  const KcWPoint corner2(center.x + halfWidth, center.y + halfHeight);
  KcWPoint world1;
  KcWPoint world2;
  context->TransformToWorld(m_canvas, &corner1, &world1, true);
  context->TransformToWorld(m_canvas, &corner2, &world2, true);
  SetChartBox(KcWBox(&world1, &world2));
  InvalidateSize();
}

bool KcChartElem::GetObjectPosition(tagOBJPOS* position) {
  KcPlotAreaElem* plotArea = GetPlotAreaInternal();
  return plotArea != nullptr && plotArea->GetObjectPosition(position);
}

KcDataElem* KcChartElem::CreateDataElem(int type, const CString& name, KcGraphicCanvas* canvas,
                                        CString* error) {
  // Checking the number before the registry keeps two errors apart: a type that is no data type at
  // all, and a data type for which the registry has no class.
  if (!IsDataElementType(type)) {
    ReportCreateError(error, IDS_ERR_UNKNOWN_DATA_TYPE, type, name);
    return nullptr;
  }
  return CreateChildOfType<KcDataElem>(this, type, name, canvas, error,
                                       IDS_ERR_DATA_TYPE_NOT_SUPPORTED);
}

KcAxisElem* KcChartElem::CreateAxisElem(int type, const CString& name, KcGraphicCanvas* canvas,
                                        CString* error) {
  if (!IsAxisElementType(type)) {
    ReportCreateError(error, IDS_ERR_UNKNOWN_AXIS_TYPE, type, name);
    return nullptr;
  }
  return CreateChildOfType<KcAxisElem>(this, type, name, canvas, error,
                                       IDS_ERR_AXIS_TYPE_NOT_SUPPORTED);
}

// Adds a plot area with default rotation, view box and perspective. False means that memory ran
// out or the chart refused the child; nothing of the new element is then kept by this method.
bool KcChartElem::CreatePlotArea(int plotType, bool walls) {
  KcPlotAreaElem* plotArea = nullptr;
  try {
    plotArea = new KcPlotAreaElem;
  } catch (const std::bad_alloc&) {
    return false;
  }
  if (!AddChild(plotArea)) {
    plotArea->Release();
    return false;
  }
  // The plot type comes first because the view box below is computed from it.
  plotArea->SetPlotType(plotType);
  plotArea->SetDefaultRotation();
  // The position is read back after the default rotation is set and edited as a copy. There is no
  // device yet, hence the null rectangle; UpdatePlotAreaPosition later replaces the origin and
  // sizes but leaves the perspective set here.
  tagOBJPOS position;
  plotArea->GetObjectPosition(&position);
  KcPlotAreaElem::ComputeViewBox(plotArea->GetPlotType(), nullptr, &position);
  position.perspective = kDefaultPerspective;
  plotArea->SetObjectPosition(&position);
  plotArea->SetWalls(walls);
  // The creation reference ends here, since the caller gets only a bool and no pointer.
  plotArea->Release();
  return true;
}

KcPlotAreaElem* KcChartElem::GetPlotAreaInternal() const {
  return NthChild<KcPlotAreaElem>(m_children, 0);
}

KcDataElem* KcChartElem::GetData(int n) const { return NthChild<KcDataElem>(m_children, n); }

// Counts by IsDataNode while GetData selects by C++ type, so the two must agree for every child if
// indexes below this count are to be valid. The same holds for GetAxisCount and GetAxis.
int KcChartElem::GetDataCount() const {
  int count = 0;
  for (POSITION position = m_children.GetHeadPosition(); position != nullptr;)
    count += m_children.GetNext(position)->IsDataNode() ? 1 : 0;
  return count;
}

KcAxisElem* KcChartElem::GetAxis(int n) const { return NthChild<KcAxisElem>(m_children, n); }

// The index counts value axes only, so it can differ from the index of the same axis in GetAxis.
KcValueAxisElem* KcChartElem::GetValueAxis(int n) const {
  return NthChild<KcValueAxisElem>(m_children, n);
}

int KcChartElem::GetAxisCount() const {
  int count = 0;
  for (POSITION position = m_children.GetHeadPosition(); position != nullptr;)
    count += m_children.GetNext(position)->IsAxisNode() ? 1 : 0;
  return count;
}

// Alignments 0, 1 and 2 serve as the x, y and z directions in InitAxes. With axes aligned 0, 1, 0,
// the call (0, 1) returns the third axis.
KcAxisElem* KcChartElem::GetAlignedAxis(int alignment, int n) const {
  return NthChild<KcAxisElem>(m_children, n, [alignment](const KcAxisElem* axis) {
    return axis->GetAlignment() == alignment;
  });
}

// Probes rising indexes until one is missing; each probe walks the child list from its head.
int KcChartElem::GetAlignedAxisCount(int alignment) const {
  int count = 0;
  while (GetAlignedAxis(alignment, count) != nullptr) ++count;
  return count;
}

// The result counts from 1, unlike the index of GetAlignedAxis: with axes aligned 0, 1, 0 the
// third gives 2. An axis that is not a child gets the number of children sharing its alignment.
int KcChartElem::GetAlignedAxisNum(const KcAxisElem* axis) const {
  const int alignment = axis->GetAlignment();
  int number = 0;
  for (POSITION position = m_children.GetHeadPosition(); position != nullptr;) {
    auto* child = dynamic_cast<KcAxisElem*>(m_children.GetNext(position));
    if (child == nullptr || child->GetAlignment() != alignment) continue;
    ++number;
    if (child == axis) return number;
  }
  return number;
}

// A null list is allowed and only counts. Axes are appended in child order, which is also the
// order DoDraw draws them in.
int KcChartElem::GetAxisList(TRefPtrList<KcAxisElem>* list) const {
  int count = 0;
  for (POSITION position = m_children.GetHeadPosition(); position != nullptr;) {
    auto* axis = dynamic_cast<KcAxisElem*>(m_children.GetNext(position));
    if (axis == nullptr) continue;
    ++count;
    if (list != nullptr) list->AddTail(axis);
  }
  return count;
}

KcLegendElem* KcChartElem::GetLegend(int n) const {
  // Legend nodes answer IsLegendNode; every one is a KcLegendElem.
  return static_cast<KcLegendElem*>(NthChild<KcNodeElem>(
      m_children, n, [](const KcNodeElem* node) { return node->IsLegendNode(); }));
}

int KcChartElem::GetLegendCount() const {
  int count = 0;
  for (POSITION position = m_children.GetHeadPosition(); position != nullptr;)
    count += m_children.GetNext(position)->IsLegendNode() ? 1 : 0;
  return count;
}

// Returns the first data element that refers to the axis, or null. Axis ids are positions among
// the axes of one alignment, so a y id of 1 means the second axis with alignment 1. The axis must
// not be null, because an id without an axis also looks up as null and would match.
KcDataElem* KcChartElem::IsAxisUsed(const KcAxisElem* axis) const {
  for (POSITION position = m_children.GetHeadPosition(); position != nullptr;) {
    auto* data = dynamic_cast<KcDataElem*>(m_children.GetNext(position));
    if (data == nullptr) continue;
    if (GetAlignedAxis(0, data->GetXAxisId()) == axis ||
        GetAlignedAxis(1, data->GetYAxisId()) == axis ||
        GetAlignedAxis(2, data->GetZAxisId()) == axis)
      return data;
  }
  return nullptr;
}

void KcChartElem::InitAxes(KcPath* path) const {
  path->m_xAxis = GetAlignedAxis(0, 0);
  path->m_yAxis = GetAlignedAxis(1, 0);
  path->m_zAxis = GetAlignedAxis(2, 0);
}

// When no such axis exists the slot keeps its previous axis, so a selection can carry over from an
// earlier call.
void KcChartElem::SelectAxis(KcPath* path, int alignment, int n) const {
  KcAxisElem* axis = GetAlignedAxis(alignment, n);
  if (axis == nullptr) return;
  KcAxisElem** slots[3] = {&path->m_xAxis, &path->m_yAxis, &path->m_zAxis};
  if (alignment >= 0 && alignment < 3) *slots[alignment] = axis;
}

// Besides the path's slots this refreshes m_extents, ordered as the three minima and then the
// three maxima.
void KcChartElem::SelectAxes(KcPath* path, const KcDataElem* data) {
  SelectAxis(path, 0, data->GetXAxisId());
  SelectAxis(path, 1, data->GetYAxisId());
  SelectAxis(path, 2, data->GetZAxisId());
  GetAxisExtent(path, &m_extents[0], &m_extents[1], &m_extents[2], &m_extents[3], &m_extents[4],
                &m_extents[5]);
}

// A direction without an axis spans the whole cube, -0.5 to 0.5. An axis that starts at -0.5 with
// length 0.4 gives -0.5 to -0.1.
void KcChartElem::GetAxisExtent(const KcPath* path, double* minX, double* minY, double* minZ,
                                double* maxX, double* maxY, double* maxZ) {
  const KcAxisElem* axes[3] = {path->m_xAxis, path->m_yAxis, path->m_zAxis};
  double* minimum[3] = {minX, minY, minZ};
  double* maximum[3] = {maxX, maxY, maxZ};
  for (int direction = 0; direction < 3; ++direction) {
    *minimum[direction] = -0.5;
    *maximum[direction] = 0.5;
    if (axes[direction] != nullptr) {
      *minimum[direction] = axes[direction]->GetStartPos();
      *maximum[direction] = axes[direction]->GetStartPos() + axes[direction]->GetLength();
    }
  }
}

// Works in three passes: mark the used axes, offer them the data's value extents, then compute the
// limits. The limits depend on the extents of all data elements, so the last pass cannot be merged
// into the second.
void KcChartElem::ScaleAxes(KcPath* path) {
  KcPlotAreaElem* plotArea = GetPlotAreaInternal();
  if (plotArea == nullptr || plotArea->GetAxesScaled()) return;
  TRefPtrList<KcAxisElem> axes;
  GetAxisList(&axes);
  bool gather = false;
  for (POSITION position = axes.GetHeadPosition(); position != nullptr;) {
    KcAxisElem* axis = axes.GetNext(position);
    const bool used = IsAxisUsed(axis) != nullptr;
    axis->MarkUsed(used);
    // Data is only scanned when a used axis has an automatic minimum or maximum. Its old range is
    // marked invalid before any extent arrives.
    if (used && (axis->GetAutoScaleMin() || axis->GetAutoScaleMax())) {
      axis->SetValidMinMax(false);
      gather = true;
    }
  }
  if (gather) {
    for (POSITION position = m_children.GetHeadPosition(); position != nullptr;) {
      auto* data = dynamic_cast<KcDataElem*>(m_children.GetNext(position));
      if (data == nullptr) continue;
      tagDPOINT3D minimum;
      tagDPOINT3D maximum;
      // An element that reports 0 offers no extent, so its minimum and maximum are not passed on.
      if (data->GetValueExtent(minimum, maximum) == 0) continue;
      SelectAxes(path, data);
      if (path->m_xAxis != nullptr) path->m_xAxis->SetValueExtent(minimum.x, maximum.x);
      if (path->m_yAxis != nullptr) path->m_yAxis->SetValueExtent(minimum.y, maximum.y);
      if (path->m_zAxis != nullptr) path->m_zAxis->SetValueExtent(minimum.z, maximum.z);
    }
  }
  for (POSITION position = axes.GetHeadPosition(); position != nullptr;) {
    KcAxisElem* axis = axes.GetNext(position);
    if (!axis->IsUsed()) continue;
    // An axis with fixed ends but automatic major or minor steps still goes through the limit
    // calculation; only a fully fixed one is skipped.
    if (!axis->GetAutoScaleMin() && !axis->GetAutoScaleMax() && !axis->GetAutoScaleMajor() &&
        !axis->GetAutoScaleMinor())
      continue;
    if (axis->GetScaling() == KcAxisElem::ScalingLinear)
      axis->SetLinearLimits();
    else if (axis->GetScaling() == KcAxisElem::ScalingLog)
      axis->SetLogLimits();
  }
  plotArea->SetAxesScaled(true);
}

// Must follow a change that affects the limits, as ScaleAxes otherwise returns at once on the next
// draw.
void KcChartElem::InvalidateAxisScales() {
  if (KcPlotAreaElem* plotArea = GetPlotAreaInternal()) plotArea->SetAxesScaled(false);
}

// Fits the plot area to the chart box on the given device. Pixels become twips at 1440 to the
// inch, so 192 pixels at 96 per inch give 2880.
bool KcChartElem::UpdatePlotAreaPosition(CDC* dc) {
  KcPlotAreaElem* plotArea = GetPlotAreaInternal();
  if (plotArea == nullptr) return false;
  KcSBox device;
  if (m_canvas != nullptr) m_canvas->Convert(m_chartBox, device);
  const CRect box = device;
  const int ppiX = dc->GetDeviceCaps(LOGPIXELSX);
  const int ppiY = dc->GetDeviceCaps(LOGPIXELSY);
  // The first corner's x, the second's y, the second's x, the first's y:
  // a rectangle in twips with y growing upward.
  const RECT twips = {MulDiv(box.left, 1440, ppiX), MulDiv(box.bottom, 1440, ppiY),
                      MulDiv(box.right, 1440, ppiX), MulDiv(box.top, 1440, ppiY)};
  tagOBJPOS viewBox;
  KcPlotAreaElem::ComputeViewBox(plotArea->GetPlotType(), &twips, &viewBox);
  tagOBJPOS position;
  plotArea->GetObjectPosition(&position);
  // Only origin and sizes are taken over, so the stored rotation and perspective survive every
  // redraw.
  position.originX = viewBox.originX;
  position.originY = viewBox.originY;
  position.sizeX = viewBox.sizeX;
  position.sizeY = viewBox.sizeY;
  position.sizeZ = viewBox.sizeZ;
  plotArea->SetObjectPosition(&position);
  return true;
}

void KcChartElem::PerformDraw(KcDrawContext* drawContext) {
  drawContext->SaveDC();
  UpdatePlotAreaPosition(drawContext);
  {
    // The inner block destroys the path before RestoreDC, while the saved context state is still
    // in effect for it.
    KcPath path(m_canvas, drawContext);
    DoDraw(&path);
  }
  drawContext->RestoreDC(-1);
}

// Draws back to front: plot area, axes, data, legend, with the axes moved after the data when the
// plot area asks for it. Returns 0 when the base class does or when there is no plot area.
int KcChartElem::DoDraw(KcPath* path) {
  if (KcNodeElem::DoDraw(path) == 0) return 0;
  KcPlotAreaElem* plotArea = GetPlotAreaInternal();
  if (plotArea == nullptr) return 0;
  TRefPtrList<KcAxisElem> axes;
  GetAxisList(&axes);
  // The first axis of each alignment is the starting selection; ScaleAxes may select others while
  // it gathers extents. Scaling precedes all drawing below so that axes and data use the same
  // limits.
  InitAxes(path);
  ScaleAxes(path);
  plotArea->DoDraw(path);
  const auto drawAxes = [&axes, path] {
    for (POSITION position = axes.GetHeadPosition(); position != nullptr;)
      axes.GetNext(position)->DoDraw(path);
  };
  if (!plotArea->GetAxesOverData()) drawAxes();
  for (POSITION position = m_children.GetHeadPosition(); position != nullptr;) {
    KcNodeElem* child = m_children.GetNext(position);
    if (child->IsDataNode()) child->DoDraw(path);
  }
  if (plotArea->GetAxesOverData()) drawAxes();
  // Only the first legend is drawn.
  if (KcLegendElem* legend = GetLegend(0)) legend->DoDraw(path);
  ComputeBoundingRect(&m_boundingRect);
  return 1;
}

// Measures by running the normal drawing code on a size path, so it scales the axes just as a draw
// does. Unlike PerformDraw it does not update the plot area's position, so the stored one applies.
// The box is computed even when DoDraw returns 0.
void KcChartElem::ComputeSize(KcSizePath* path, KcWBox* box, bool growBoundsByText) {
  path->m_growBoundsByText = growBoundsByText;
  DoDraw(path);
  ComputeBoundingRect(box);
}
