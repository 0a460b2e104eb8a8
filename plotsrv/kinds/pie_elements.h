// The pie charts: the chart elements (2-D and 3-D) with the options they
// hold for their pies, the pie data sets that lay their visible series out
// (a matrix of pies, or one pie of nested rings) and draw them, the series
// (one pie each: its title and its geometry) and the slices (value, label,
// explode, fill, line, font and the geometry of the last drawing).
//
// Angles are radians with 0 at twelve o'clock, growing clockwise; the full
// turn of all pie code is 6.28318537 (not the exact 2 pi), which stored
// charts depend on. Layout and slice geometry live in the plot area's unit
// space (-0.5 to +0.5, y up).
#pragma once

#include <cmath>

#include "gpk/objects/brush_obj.h"
#include "gpk/objects/font_obj.h"
#include "gpk/objects/pen_obj.h"
#include "gpk/props/color_field.h"
#include "gpk/props/enum_field.h"
#include "gpk/props/percentage_field.h"
#include "plotsrv/draw/text.h"
#include "plotsrv/elements/chart_elem.h"
#include "plotsrv/elements/data_elem.h"
#include "plotsrv/kinds/kind_properties.h"

class KcPieDrawing;
class KcPieElem;
class KcSliceElem;

// The full turn of the pie code.
inline constexpr double kPieTurn = 6.28318537;

// A slice's value as it counts in its pie: a value that is not a finite
// positive number counts as 0 (the setters never store one; the check keeps
// a value set otherwise out of the sums).
inline double SliceShare(double value) { return std::isfinite(value) && value > 0 ? value : 0; }

// ------------------------------------------------------------------ charts

class KcPieChartElem : public KcChartElem, public KiKindFields {
 public:
  enum KeLayout : int { FirstOnly = 0, NestPies = 1, PieMatrix = 2 };

  // The chart box from Center, Width and Height (inches) in world units.
  void OnPropertiesComplete(KcPropertyContext* context) override;
  bool SetPropertyEx(KcPropertyContext* context, const CString& name, LONG dispId,
                     KcFieldVariant& value) override;
  bool GetProperty(LONG dispId, KcFieldVariant& value) override;
  KcSField* FieldOf(LONG dispId) override;
  KcPropertyTarget* GroupOf(LONG) override { return nullptr; }

  // The start angle in radians: degrees times the turn over 360, reduced to
  // the remainder of a turn with the sign of the angle.
  double GetStartAngleRadians() const;
  bool IsClockwise() const { return m_clockwise.GetValue(); }
  bool IsSorted() const { return m_sort.GetValue(); }
  bool IsNested() const { return m_layout.GetValue() == NestPies; }
  int GetLayout() const { return m_layout.GetValue(); }
  bool AvoidsLabelOverlap() const { return m_avoidOverlap.GetValue(); }
  // The property table of the kind (2-D or 3-D).
  virtual std::span<const tagKINDPROPROW> Rows() const = 0;
  // Adds the named values of the enumerations to their fields.
  virtual void AddEnumNames();

 protected:
  KcSFBool m_clockwise{true};
  KcSFFloat m_startAngle{0.0};
  KcSFBool m_sort{false};
  KcSFEnum m_layout{0};
  KcSFBool m_avoidOverlap{false};
};

class KcPieChart2dElem : public KcPieChartElem {
 public:
  std::span<const tagKINDPROPROW> Rows() const override;
};

class KcPieChart3dElem : public KcPieChartElem {
 public:
  enum KeEdgeStyle : int { EdgesNone = 0, OuterEdge = 1, SliceEdges = 2 };

  // Reconciles the options (messages 234 to 236), then the box.
  void OnPropertiesComplete(KcPropertyContext* context) override;
  KcSField* FieldOf(LONG dispId) override;
  std::span<const tagKINDPROPROW> Rows() const override;
  void AddEnumNames() override;

  double GetDepth() const { return m_depth.GetValue(); }
  bool HasEdges() const { return m_edgeStyle.GetValue() != EdgesNone; }
  bool HasSliceEdges() const { return m_edgeStyle.GetValue() == SliceEdges; }
  bool IsDoughnut() const { return m_doughnut.GetValue(); }
  bool StepsSeriesDepth() const { return m_stepSeries.GetValue(); }
  bool StepsSliceDepth() const { return m_stepSlices.GetValue(); }
  bool HasLighting() const { return m_lighting.GetValue(); }

 private:
  KcSFPercentage m_depth{0.1};
  KcSFEnum m_edgeStyle{0};
  KcSFBool m_doughnut{false};
  KcSFBool m_stepSeries{false};
  KcSFBool m_stepSlices{false};
  KcSFBool m_lighting{true};
};

// --------------------------------------------------------------- data sets

class KcPieData : public KcDataElem {
 public:
  // Pie data sets publish nothing: setting fails silently, getting fails.
  bool SetPropertyEx(KcPropertyContext*, const CString&, LONG, KcFieldVariant&) override {
    return false;
  }
  bool GetProperty(LONG, KcFieldVariant&) override { return false; }

  // Writes centre, radii, thickness and start angle into every visible
  // series.
  void LayoutSeries(KcPath* path, KcPieChartElem* chart, KcPlotAreaElem* plotArea);
  // Columns and rows of the matrix for n series in a plot of the size
  // (twips; non-positive sizes count as 1).
  static void MatrixSize(int n, int width, int height, int* columns, int* rows);
  KcPieChartElem* GetPieChart() const;

 protected:
  int m_pieSizePercent = 100;
};

class KcPie2dData : public KcPieData {
 public:
  int GetSeriesType() const override { return 401; }
  int DoDraw(KcPath* path) override;
};

class KcPie3dData : public KcPieData {
 public:
  int GetSeriesType() const override { return 402; }
  int DoDraw(KcPath* path) override;
};

// ------------------------------------------------------------------ series

class KcPieElem : public KcSeriesElem, public KiKindFields {
 public:
  enum KeTitlePosition : int { TitleAbove = 0, TitleBelow = 1, TitleLeft = 2, TitleRight = 3 };

  KcPieElem();

  bool SetPropertyEx(KcPropertyContext* context, const CString& name, LONG dispId,
                     KcFieldVariant& value) override;
  bool GetProperty(LONG dispId, KcFieldVariant& value) override;
  KcPropertyTarget* GetPropertyInterface(LONG dispId) override { return GroupOf(dispId); }
  KcSField* FieldOf(LONG dispId) override;
  KcPropertyTarget* GroupOf(LONG dispId) override { return dispId == 6 ? &m_titleFont : nullptr; }
  static std::span<const tagKINDPROPROW> Rows();
  void AddEnumNames();
  // The title gap into world units.
  void OnPropertiesComplete(KcPropertyContext* context) override;
  bool GetLabelText(CString& text) override;
  int GetReserved() const { return m_reserved[0]; }

  // Drawing (pie_drawing.cpp).
  bool Draw(KcPath* path, KcPieDrawing* drawing);
  virtual int DrawSlices(KcPath* path, KcPieDrawing* drawing);
  virtual int DrawSliceLabels(KcPath* path, KcPieDrawing* drawing);
  // Start and sweep of the visible slices, then their placement.
  virtual void ComputeSliceAngles(KcPieDrawing* drawing);
  virtual void GetTitleAnchor(KcPath* path, int* x, int* y, int* hCode, int* vCode);

  // Slices by value, largest first (a Shell sort; equal values keep their
  // order); the list keeps the new order.
  void SortSlicesByValue();
  double ComputeTotal();
  // The largest explode of the visible slices (negative counts as 0).
  double GetMaxExplode() const;
  int GetTitleGapDP() const;
  // The visible slices in list order.
  void GetVisibleSlices(TRefPtrList<KcSliceElem>* list) const;

  // The layout's geometry (unit space).
  double m_centerX = 0, m_centerY = 0, m_centerZ = 0;
  double m_radiusX = 0.5, m_radiusY = 0.5;
  double m_startAngle = 0;
  double m_total = 0;
  double m_innerRadiusX = 0, m_innerRadiusY = 0;

 protected:
  // The slices' placement after the angles: centre by explode, radii.
  virtual void PlaceSlices(KcPieDrawing* drawing);
  virtual double TitleZ() const { return m_centerZ; }

  KcSFString m_title;
  KcFontObj m_titleFont{KcFontObj::InitDefaultFace};
  KcSFFloat m_titleGap{0.0};
  KcSFEnum m_titlePosition{0};
  tagPARALAYOUT m_titleFormat;
  int m_reserved[2] = {0, 0};
  double m_titleGapWorld = 0;
};

class KcPie2dElem : public KcPieElem {
 public:
  int GetPointType() const override { return 501; }
};

class KcPie3dElem : public KcPieElem {
 public:
  int GetPointType() const override { return 502; }
  // Collects the faces in the drawing's render object: rendered at once,
  // or, for nested rings, left for the data set to render together.
  int DrawSlices(KcPath* path, KcPieDrawing* drawing) override;
  double m_thickness = 0.1;

 protected:
  void PlaceSlices(KcPieDrawing* drawing) override;
  double TitleZ() const override { return m_centerZ + m_thickness / 2; }
};

// ------------------------------------------------------------------ slices

class KcSliceElem : public KcPointElem, public KiKindFields {
 public:
  enum KeLabelPosition : int { LabelInternal = 1, LabelExternal = 2, LabelExternalLeader = 3 };

  KcSliceElem();

  bool SetPropertyEx(KcPropertyContext* context, const CString& name, LONG dispId,
                     KcFieldVariant& value) override;
  bool GetProperty(LONG dispId, KcFieldVariant& value) override;
  KcPropertyTarget* GetPropertyInterface(LONG dispId) override { return GroupOf(dispId); }
  virtual std::span<const tagKINDPROPROW> Rows() const = 0;
  virtual void AddEnumNames();
  void OnPropertiesComplete(KcPropertyContext* context) override;
  bool GetLabelText(CString& text) override;
  int GetReservedA() const { return m_reserved[2]; }
  int GetReservedB() const { return m_reserved[0]; }

  // The shape or the label, by the drawing's phase.
  virtual bool Draw(KcPath* path, KcPieDrawing* drawing, double total, int visibleCount) = 0;
  // The label's device anchor and its codes; any pointer may be null.
  virtual void GetLabelAnchor(KcPath* path, KcPieDrawing* drawing, int* x, int* y, int* vCode,
                              int* hCode) = 0;

  double GetValue() const { return m_value.GetValue(); }
  double GetExplode() const { return m_explode.GetValue(); }
  int GetLabelPosition() const { return m_labelPosition.GetValue(); }
  const CString& GetLabel() const { return m_label.GetValue(); }
  KcBrushObj& GetFill() { return m_fill; }
  KcPenObj& GetLine() { return m_line; }
  KcFontObj& GetFont() { return m_font; }
  int GetLabelGapDP() const;
  double MiddleAngle() const { return m_start + m_sweep / 2; }

  // The geometry of the last drawing (unit space, radians).
  double m_start = 0, m_sweep = 0;
  double m_centerX = 0, m_centerY = 0, m_centerZ = 0;
  double m_radiusX = 0.5, m_radiusY = 0.5;
  double m_innerRadiusX = 0, m_innerRadiusY = 0;

 protected:
  // The label with its text, anchor and codes set up in the drawing's label.
  void PrepareLabel(KcPath* path, KcPieDrawing* drawing);

  KcSFFloat m_value{0.0};
  KcSFString m_label;
  KcSFPercentage m_explode{0.0};
  KcBrushObj m_fill;
  KcPenObj m_line;
  KcSFEnum m_labelPosition{LabelExternal};
  KcSFFloat m_labelGap{0.0};
  KcFontObj m_font{KcFontObj::InitDefaultFace};
  tagPARALAYOUT m_labelFormat;
  int m_reserved[4] = {0, 0, 0, 0};
  double m_labelGapWorld = 0;
};

class KcSlice2dElem : public KcSliceElem {
 public:
  KcSField* FieldOf(LONG dispId) override;
  KcPropertyTarget* GroupOf(LONG dispId) override;
  std::span<const tagKINDPROPROW> Rows() const override;
  bool Draw(KcPath* path, KcPieDrawing* drawing, double total, int visibleCount) override;
  void GetLabelAnchor(KcPath* path, KcPieDrawing* drawing, int* x, int* y, int* vCode,
                      int* hCode) override;
};

class KcSlice3dElem : public KcSliceElem {
 public:
  KcSlice3dElem();
  KcSField* FieldOf(LONG dispId) override;
  KcPropertyTarget* GroupOf(LONG dispId) override;
  std::span<const tagKINDPROPROW> Rows() const override;
  bool Draw(KcPath* path, KcPieDrawing* drawing, double total, int visibleCount) override;
  void GetLabelAnchor(KcPath* path, KcPieDrawing* drawing, int* x, int* y, int* vCode,
                      int* hCode) override;

  double m_height = 0;

 private:
  KcSFPercentage m_reservedPercentA{0.0};
  KcSFPercentage m_reservedPercentB{0.0};
  KcSFColor m_reservedColor{RGB(127, 127, 127)};
};
