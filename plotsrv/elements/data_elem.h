// The data of a chart: data sets (KcDataElem, node elements and children of
// the chart) hold series (KcSeriesElem) in creation order, and series hold
// points (KcPointElem). Each parent creates its children with the element
// type its kind prescribes, through the registry's class object, and holds
// one reference per child; the caller gets the creation reference. When a
// parent's last reference goes, it detaches and releases its children, so a
// child a caller still holds survives with a null back pointer.
//
// Failures of the create operations leave a message in the error string
// when it is not null: 1011 (series) or 1012 (point) when the type has no
// class object, 12028 when creation fails.
#pragma once

#include "plotsrv/elements/node_elem.h"
#include "plotsrv/elements/vec3d.h"

class KcPointElem;
class KcSeriesElem;

class KcSeriesElemDLP : public TRefPtrList<KcSeriesElem> {};
class KcPointElemDLP : public TRefPtrList<KcPointElem> {};

class KcDataElem : public KcNodeElem {
 public:
  KcDataElem() = default;

  bool IsDataNode() const override { return true; }
  void OnFinalRelease() override;

  virtual KcSeriesElem* CreateSeriesElem(const CString& name, KcGraphicCanvas* canvas,
                                         CString* error);
  // The series class object with a reference for the caller, or null; it is
  // looked up at first need and kept.
  virtual KcElementCls* GetSeriesClass();
  virtual int GetSeriesType() const = 0;
  // Non-zero when the data set has an extent, which then fills the points;
  // the base has none (both points zero).
  virtual int GetValueExtent(tagDPOINT3D& minimum, tagDPOINT3D& maximum);
  virtual int Get2dHorizontalSlotCount() const { return 0; }
  virtual int Get2dVerticalSlotCount() const { return 0; }

  const KcSeriesElemDLP* GetSeriesList() const { return &m_series; }
  int GetVisibleSeriesCount() const;
  // Appends the visible series with a reference each (when the list is not
  // null) and answers their number.
  int GetVisibleSeriesList(TRefPtrList<KcSeriesElem>* list) const;
  int GetXAxisId() const { return m_xAxisId; }
  int GetYAxisId() const { return m_yAxisId; }
  int GetZAxisId() const { return m_zAxisId; }
  // The point with the plot area's defaults in the directions that have no
  // current axis in the path.
  KcVec3d MapPoint(const KcPath* path, const KcVec3d& point);
  void MapPoint(const KcPath* path, const double x, const double y, const double z, double* mx,
                double* my, double* mz);

 protected:
  ~KcDataElem() override;

  KcSeriesElemDLP m_series;
  int m_xAxisId = 0;
  int m_yAxisId = 0;
  int m_zAxisId = 0;
  KcElementCls* m_seriesClass = nullptr;
};

// The base of data sets drawn as bars: the share (percent) of its cell a bar
// takes along Y and along X.
class KcBarData : public KcDataElem {
 public:
  // 1 to 100 are taken; false, unchanged, otherwise.
  virtual bool SetXBarPercentage(int value);
  int GetXBarPercentage() const { return m_xBarPercentage; }
  int GetYBarPercentage() const { return m_yBarPercentage; }

 protected:
  int m_yBarPercentage = 75;
  int m_xBarPercentage = 75;
};

class KcSeriesElem : public KcElement {
 public:
  KcSeriesElem() = default;

  void OnFinalRelease() override;

  virtual KcPointElem* CreatePointElem(const CString& name, KcGraphicCanvas* canvas,
                                       CString* error);
  virtual KcElementCls* GetPointClass();
  virtual int GetPointType() const = 0;
  // The series' label, which a category axis shows.
  virtual bool GetLabelText(CString& text) = 0;
  virtual void DetachDataSet() { m_dataSet = nullptr; }

  const KcPointElemDLP* GetPointList() const { return &m_points; }
  int GetVisiblePointCount() const;
  KcDataElem* GetDataSet() const { return m_dataSet; }

 protected:
  friend class KcDataElem;
  ~KcSeriesElem() override;

  KcDataElem* m_dataSet = nullptr;
  KcPointElemDLP m_points;
  KcElementCls* m_pointClass = nullptr;
};

class KcPointElem : public KcElement {
 public:
  // The point's label, which a category axis shows.
  virtual bool GetLabelText(CString& text) = 0;
  virtual void DetachSeries() { m_series = nullptr; }
  KcSeriesElem* GetSeries() const { return m_series; }

 protected:
  friend class KcSeriesElem;
  KcSeriesElem* m_series = nullptr;
};

// What the extent callback gathers: the minimum and maximum corners and the
// number of points taken.
struct tagVALUEEXTENT {
  double minX = 0, minY = 0, minZ = 0;
  double maxX = 0, maxY = 0, maxZ = 0;
  int count = 0;
};

// The two opposite corners of a point's box, as a point enumeration hands
// them to the callback.
struct tagPOINTBOX {
  tagDPOINT3D corner1;
  tagDPOINT3D corner2;
};

// Widens the extent by the point's box (the first point sets it). 1: go on.
int ValueExtentCallback(const tagPOINTBOX* point, tagVALUEEXTENT* extent);
