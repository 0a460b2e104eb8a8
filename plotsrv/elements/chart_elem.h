// KcChartElem, the root of a chart's element tree: a group whose children
// are its plot area (created with the chart), then the axes and data sets in
// the order the caller creates them, which is the drawing order and the
// counting order of every lookup. The chart selects and scales the axes for
// each data set, fits its plot area into its box on the device and draws
// itself through a drawing path (PerformDraw).
//
// Center, Width and Height (inches) are the first three published properties
// of every chart class (dispatch ids 1, 2, 3); the chart kinds compute the
// chart box from them when their properties complete.
#pragma once

#include "gpk/props/float_field.h"
#include "gpk/props/point_field.h"
#include "plotsrv/elements/node_elem.h"

class CDC;
class KcAxisElem;
class KcDataElem;
class KcDrawContext;
class KcLegendElem;
class KcSizePath;
class KcValueAxisElem;

class KcChartElem : public KcGroupElem {
 public:
  KcChartElem();

  KcChartElem* GetChartGroup() override { return this; }
  KcPlotAreaElem* GetPlotArea() override { return GetPlotAreaInternal(); }
  // The plot area's position; false without a plot area.
  bool GetObjectPosition(tagOBJPOS* position) override;

  // New children by type, with a reference for the caller while the chart
  // keeps its own; null, with message 1009/1010 (data) or 1014/1015 (axes)
  // or 12028 in the error string when it is not null.
  virtual KcDataElem* CreateDataElem(int type, const CString& name, KcGraphicCanvas* canvas,
                                     CString* error);
  virtual KcAxisElem* CreateAxisElem(int type, const CString& name, KcGraphicCanvas* canvas,
                                     CString* error);
  // Saves the device context's state, fits the plot area to the device,
  // draws the chart through a path and restores the state.
  virtual void PerformDraw(KcDrawContext* drawContext);
  // Adds a plot area of the type with its default rotation and view box,
  // a viewing distance of 14 inches and the walls setting; false when it
  // cannot be made.
  virtual bool CreatePlotArea(int plotType, bool walls);

  int DoDraw(KcPath* path) override;

  KcPlotAreaElem* GetPlotAreaInternal() const;
  KcDataElem* GetData(int n) const;
  int GetDataCount() const;
  KcAxisElem* GetAxis(int n) const;
  int GetAxisCount() const;
  // The n-th child that is a value axis, or null.
  KcValueAxisElem* GetValueAxis(int n) const;
  // The n-th axis child of the alignment (0 X, 1 Y, 2 Z), null past the
  // last.
  KcAxisElem* GetAlignedAxis(int alignment, int n) const;
  int GetAlignedAxisCount(int alignment) const;
  // The axis's number (from 1) among the axes of its alignment; for an axis
  // that is not a child, how many axes have its alignment.
  int GetAlignedAxisNum(const KcAxisElem* axis) const;
  // Appends the axis children with a reference each (when the list is not
  // null) and answers their number.
  int GetAxisList(TRefPtrList<KcAxisElem>* list) const;
  KcLegendElem* GetLegend(int n) const;
  int GetLegendCount() const;
  // The first data set that selects the axis, or null.
  KcDataElem* IsAxisUsed(const KcAxisElem* axis) const;
  void InvalidateSize() { m_sizeValid = false; }

  // The path's X, Y and Z axes: the first axis child of each alignment.
  void InitAxes(KcPath* path) const;
  // The data set's axes become the path's current ones; the chart's current
  // extents follow them.
  void SelectAxes(KcPath* path, const KcDataElem* data);
  // The n-th axis of the alignment becomes the path's; none leaves it.
  void SelectAxis(KcPath* path, int alignment, int n) const;
  // The plot-space extents of the path's current axes; -0.5 to 0.5 where
  // there is none.
  static void GetAxisExtent(const KcPath* path, double* minX, double* minY, double* minZ,
                            double* maxX, double* maxY, double* maxZ);
  // Fills in the automatic limits of the axes from the data sets, once
  // until InvalidateAxisScales.
  void ScaleAxes(KcPath* path);
  void InvalidateAxisScales();
  // Fits the plot area's view box into the chart box on the device; false
  // without a plot area.
  bool UpdatePlotAreaPosition(CDC* dc);
  // Runs a draw pass through the measuring path and answers the children's
  // bounding rectangle in the box.
  void ComputeSize(KcSizePath* path, KcWBox* box, bool growBoundsByText);

  const KcWBox& GetChartBox() const { return m_chartBox; }
  // The chart's current axis extents: minimum X, Y, Z, maximum X, Y, Z.
  const double* GetCurrentExtents() const { return m_extents; }

 protected:
  // The chart kinds set the box when their properties complete; it is also
  // the element's world box.
  void SetChartBox(const KcWBox& box);
  // The box (Center +- half the Width and Height, inches) converted corner
  // by corner to world units through the context, as the chart box.
  void ComputeChartBox(KcPropertyContext* context);

  double m_extents[6] = {0, 0, 0, 0, 0, 0};
  KcSFVec2 m_center{0.0, 0.0};
  KcSFFloat m_width{4.0};
  KcSFFloat m_height{3.0};
  KcSFBool m_reservedFlag{false};
  bool m_sizeValid = false;
  KcWBox m_chartBox;
};

// A node that a chart draws as its legend after everything else; no kind of
// the chart server is one yet.
class KcLegendElem : public KcNodeElem {
 public:
  bool IsLegendNode() const override { return true; }
};
