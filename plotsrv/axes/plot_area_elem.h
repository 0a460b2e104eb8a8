// KcPlotAreaElem, the plot area of a chart: the kind of plot (1 2-D, 2 3-D,
// 3 3-D flat, 4 2-D pie, 5 3-D pie, 6 3-D columns), the chart's object
// position from which the path's view transform is built, the box in plot
// space inside which data is drawn, and the background: a rectangle in a
// two-dimensional plot, a floor and two back walls in a three-dimensional
// one. It has no element class and publishes no properties.
//
// View boxes are computed in twips with integer arithmetic truncated toward
// zero; without a rectangle the box is 6 by 4 inches, y growing upward.
#pragma once

#include "gpk/objects/brush_obj.h"
#include "gpk/objects/pen_obj.h"
#include "plotsrv/elements/node_elem.h"
#include "plotsrv/elements/vec3d.h"

class KcDataElem;

class KcPlotAreaElem : public KcNodeElem {
 public:
  KcPlotAreaElem() = default;

  KcPlotAreaElem* GetPlotArea() override { return this; }
  bool GetObjectPosition(tagOBJPOS* position) override;
  bool SetObjectPosition(const tagOBJPOS* position) override;
  // Angles and flags of the plot type (see the table in the source).
  void SetDefaultRotation() override;
  // The node step, then the background of the type, then the bounding
  // rectangle. 1 (0 when invisible).
  int DoDraw(KcPath* path) override;

  // No properties: setting fails, getting answers false.
  bool SetPropertyEx(KcPropertyContext* context, const CString& name, LONG dispId,
                     KcFieldVariant& value) override;
  bool GetProperty(LONG dispId, KcFieldVariant& value) override;

  // The flat three-dimensional plot, and half its depth.
  static constexpr int kFlatPlot = 3;
  static constexpr double kFlatHalfDepth = 0.125;

  // The per-series-row mode of a three-dimensional plot: the depth is the
  // number of series rows laid side by side along Y, and the floor shows
  // one band per row. No chart of this library turns the mode on.
  void SetColumnMode(bool columnMode) { m_columnMode = columnMode; }
  bool GetColumnMode() const { return m_columnMode; }
  void SetDepth(short depth) { m_depth = depth; }
  short GetDepth() const { return m_depth; }
  void SetBackWalls(bool backWalls) { m_backWalls.SetValue(backWalls); }
  bool GetBackWalls() const { return m_backWalls; }
  // Sets the path's view transform from the position; types 1 and 4 have no
  // depth (backZ 0).
  void ApplyViewTransform(KcPath* path) const;
  // The background of the per-series-row mode: the floor as one band per
  // row, then the back walls, as DrawWalls3d draws them.
  void DrawSeriesRowWalls(KcPath* path);
  void DrawWallsFlat(KcPath* path);
  void DrawWalls3d(KcPath* path);
  void DrawBackground2d(KcPath* path);
  void IncludeBounds2d(KcPath* path) const;
  // Types 1 and 4: saves the clip and clips to the plot box; EndClip2d
  // restores it.
  void BeginClip2d(KcPath* path) const;
  void EndClip2d(KcPath* path) const;
  bool ContainsPoint(double x, double y, double z) const;
  // The box that labels and solids may use, 0.025 wider than the plot's.
  void GetDrawingBox(KcVec3d* low, KcVec3d* high) const;
  // The drawing box of one series row (0 first) in the per-series-row mode:
  // the row's band of Y, widened as GetDrawingBox widens; false for a row
  // outside the depth.
  bool GetSeriesRowDrawingBox(int row, KcVec3d* low, KcVec3d* high) const;
  // Low (-0.5, -0.5, zLow) and high (+0.5, +0.5, zHigh).
  static void FillDrawingBox(KcVec3d* low, KcVec3d* high, double zLow, double zHigh);
  // The sum of the data sets' slot counts before the data set among the
  // chart's children (all of them when it is not a child).
  int GetHorizontalSlotOffset(const KcDataElem* data);
  int GetVerticalSlotOffset(const KcDataElem* data);
  // The plot-space coordinates used for the directions without an axis.
  void GetDefaultPoint(const KcPath* path, KcVec3d* point) const;

  // 1 to 6; false, unchanged, otherwise.
  bool SetPlotType(int type);
  int GetPlotType() const { return m_plotType; }
  // The view box of the type within the rectangle (left, top, right,
  // bottom in twips; null for the default one) into the position.
  static void ComputeViewBox(int type, const RECT* rect, tagOBJPOS* position);
  // The plot box -0.5 to +0.5; for type 1 taken from the path's axes.
  void ResetPlotBox(const KcPath* path);
  bool IsThreeDimensional() const { return m_plotType == 2 || m_plotType == 6; }
  bool DrawsWalls() const { return m_walls; }
  void SetWalls(bool walls) { m_walls = walls; }
  void SetFloor(bool floor) { m_floor = floor; }
  bool GetAxesOverData() const { return m_axesOverData; }
  void SetAxesOverData(bool value) { m_axesOverData = value; }
  bool GetAxesScaled() const { return m_axesScaled != 0; }
  void SetAxesScaled(bool scaled) { m_axesScaled = scaled ? 1 : 0; }
  KcBrushObj& GetFill() { return m_fill; }
  KcPenObj& GetOutline() { return m_outline; }
  // xlo, xhi, ylo, yhi, zlo, zhi.
  const double* GetPlotBox() const { return m_box; }

 private:
  int SlotOffset(const KcDataElem* data, bool horizontal);
  // The series rows of the per-series-row mode: the depth, at least one.
  int SeriesRowCount() const { return m_depth > 1 ? m_depth : 1; }
  // The z range of the drawing box of the plot type, before widening.
  void DrawingDepth(double* zLow, double* zHigh) const;

  int m_plotType = 1;
  double m_box[6] = {-0.5, 0.5, -0.5, 0.5, -0.5, 0.5};
  KcSFBool m_axesOverData{false};
  KcSFBool m_walls{true};
  KcSFBool m_floor{true};
  KcSFBool m_backWalls{true};
  KcBrushObj m_fill;
  KcPenObj m_outline;
  unsigned char m_axesScaled = 0;
  bool m_columnMode = false;
  short m_depth = 0;
};
