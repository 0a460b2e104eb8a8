/*
 * Builds the tree of data sets, series and points and measures what it holds. A create call gets
 * the class object for the child's type, makes the element through the guarded call, adds it to
 * the child list and only then sets its back pointer. Back pointers are plain pointers without a
 * reference, so a parent clears them when its own last reference goes. The extent callback folds
 * one point box after another into an extent that its caller keeps.
 */
#include "plotsrv/elements/data_elem.h"

#include <algorithm>

#include "plotsrv/axes/plot_area_elem.h"
#include "plotsrv/draw/path.h"
#include "plotsrv/elements/element_cls.h"
#include "plotsrv/elements/plotsrv_app.h"
#include "resources/sharedres/resource.h"

namespace {

// The class object of the type, looked up when none is kept yet, with a
// reference for the caller.
KcElementCls* KeptClass(KcElementCls*& kept, int type) {
  // A failed lookup leaves the kept pointer null, so the next call asks the registry again. After
  // a success the kept pointer stands for the reference that the parent's destructor releases, and
  // the AddRef below is a further one.
  if (kept == nullptr) kept = KcPlotsrvApp::GetLib().GetClassObject(type);
  if (kept != nullptr) kept->AddRef();
  return kept;
}

}  // namespace

KcDataElem::~KcDataElem() {
  if (m_seriesClass != nullptr) m_seriesClass->Release();
}

void KcDataElem::OnFinalRelease() {
  // Detaching has to come before RemoveAll: afterwards the list no longer reaches the children,
  // and one still held elsewhere would point to a destroyed data set.
  for (POSITION position = m_series.GetHeadPosition(); position != nullptr;)
    m_series.GetNext(position)->DetachDataSet();
  m_series.RemoveAll();
}

KcElementCls* KcDataElem::GetSeriesClass() { return KeptClass(m_seriesClass, GetSeriesType()); }

KcSeriesElem* KcDataElem::CreateSeriesElem(const CString& name, KcGraphicCanvas* canvas,
                                           CString* error) {
  TAddRefPtr<KcElementCls> cls(GetSeriesClass());
  if (!cls) {
    ReportCreateError(error, IDS_ERR_SERIES_TYPE_NOT_SUPPORTED, GetSeriesType(), name);
    return nullptr;
  }
  KcElement* element = CreateElementGuarded(cls.get(), name, canvas);
  // The cast also fails for null, so a creation that threw, an element of another type and an
  // AddTail that ran out of memory all share the failure path below.
  if (auto* series = dynamic_cast<KcSeriesElem*>(element)) {
    try {
      // AddTail can throw, so it runs before the back pointer is set; an element that did not get
      // into the list never names this data set.
      m_series.AddTail(series);
      series->m_dataSet = this;
      return series;
    } catch (CMemoryException* e) {
      e->Delete();
    }
  }
  if (element != nullptr) element->Release();
  ReportCreateOutOfMemory(error);
  return nullptr;
}

int KcDataElem::GetValueExtent(tagDPOINT3D& minimum, tagDPOINT3D& maximum) {
  minimum = tagDPOINT3D();
  maximum = tagDPOINT3D();
  return 0;
}

int KcDataElem::GetVisibleSeriesCount() const { return GetVisibleSeriesList(nullptr); }

int KcDataElem::GetVisibleSeriesList(TRefPtrList<KcSeriesElem>* list) const {
  int count = 0;
  for (POSITION position = m_series.GetHeadPosition(); position != nullptr;) {
    KcSeriesElem* series = m_series.GetNext(position);
    if (!series->IsVisible()) continue;
    ++count;
    if (list != nullptr) list->AddTail(series);
  }
  return count;
}

KcVec3d KcDataElem::MapPoint(const KcPath* path, const KcVec3d& point) {
  KcVec3d mapped = point;
  // Without a plot area the point comes back unchanged.
  if (KcPlotAreaElem* plotArea = GetPlotArea()) plotArea->GetDefaultPoint(path, &mapped);
  return mapped;
}

void KcDataElem::MapPoint(const KcPath* path, const double x, const double y, const double z,
                          double* mx, double* my, double* mz) {
  const KcVec3d mapped = MapPoint(path, KcVec3d{x, y, z});
  *mx = mapped.x;
  *my = mapped.y;
  *mz = mapped.z;
}

bool KcBarData::SetXBarPercentage(int value) {
  if (value < 1 || value > 100) return false;
  m_xBarPercentage = value;
  return true;
}

KcSeriesElem::~KcSeriesElem() {
  if (m_pointClass != nullptr) m_pointClass->Release();
}

void KcSeriesElem::OnFinalRelease() {
  for (POSITION position = m_points.GetHeadPosition(); position != nullptr;)
    m_points.GetNext(position)->DetachSeries();
  m_points.RemoveAll();
}

KcElementCls* KcSeriesElem::GetPointClass() { return KeptClass(m_pointClass, GetPointType()); }

KcPointElem* KcSeriesElem::CreatePointElem(const CString& name, KcGraphicCanvas* canvas,
                                           CString* error) {
  TAddRefPtr<KcElementCls> cls(GetPointClass());
  if (!cls) {
    ReportCreateError(error, IDS_ERR_POINT_TYPE_NOT_SUPPORTED, GetPointType(), name);
    return nullptr;
  }
  KcElement* element = CreateElementGuarded(cls.get(), name, canvas);
  if (auto* point = dynamic_cast<KcPointElem*>(element)) {
    try {
      // The order matters as for series: the list entry first, then the back pointer.
      m_points.AddTail(point);
      point->m_series = this;
      return point;
    } catch (CMemoryException* e) {
      e->Delete();
    }
  }
  if (element != nullptr) element->Release();
  ReportCreateOutOfMemory(error);
  return nullptr;
}

int KcSeriesElem::GetVisiblePointCount() const {
  int count = 0;
  for (POSITION position = m_points.GetHeadPosition(); position != nullptr;)
    count += m_points.GetNext(position)->IsVisible() ? 1 : 0;
  return count;
}

int ValueExtentCallback(const tagPOINTBOX* point, tagVALUEEXTENT* extent) {
  const tagDPOINT3D& a = point->corner1;
  const tagDPOINT3D& b = point->corner2;
  const double low[3] = {std::min(a.x, b.x), std::min(a.y, b.y), std::min(a.z, b.z)};
  const double high[3] = {std::max(a.x, b.x), std::max(a.y, b.y), std::max(a.z, b.z)};
  double* minimum[3] = {&extent->minX, &extent->minY, &extent->minZ};
  double* maximum[3] = {&extent->maxX, &extent->maxY, &extent->maxZ};
  for (int axis = 0; axis < 3; ++axis) {
    // The count, not the stored zeros, marks an empty extent. Corners (3,1,0) and (1,4,0) as the
    // first box give minimum (1,1,0) and maximum (3,4,0); a second box from (2,0,0) to (5,2,0)
    // then moves only minY to 0 and maxX to 5.
    if (extent->count == 0 || low[axis] < *minimum[axis]) *minimum[axis] = low[axis];
    if (extent->count == 0 || high[axis] > *maximum[axis]) *maximum[axis] = high[axis];
  }
  // Counted after the loop, so that all three axes of the first box see a count of zero.
  ++extent->count;
  return 1;
}
