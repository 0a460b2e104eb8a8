// KcAxisElem, the numeric side of every chart axis: its limits and steps,
// the automatic limits from the data (SetValueExtent, SetLinearLimits,
// SetLogLimits), the mapping of a value into plot space (by default -0.5 to
// +0.5 of the axis's direction) and the enumeration of major and minor
// ticks, one tagTICKINFO at a time, to a callback.
//
// The arithmetic is exact: steps come from the decade of the range (0.2, 0.5
// or 1 times it), tick counts are truncated after adding 1.001, so a maximum
// a rounding error below the last step still gets its tick, and logarithmic
// enumerations run over whole decades while the decade is at most twice the
// maximum.
#pragma once

#include <cstdint>

#include "gpk/objects/font_obj.h"
#include "gpk/objects/pen_obj.h"
#include "gpk/props/bool_field.h"
#include "gpk/props/float_field.h"
#include "plotsrv/draw/text.h"
#include "plotsrv/elements/node_elem.h"
#include "plotsrv/elements/vec3d.h"

class KcLabel;

// The plane of an axis: its low end, the direction to its high end and the
// inward vector from the axis into the plot (a tick length refers to its
// projected length).
struct tagAXISPLANE {
  KcVec3d origin;
  KcVec3d direction;
  KcVec3d inward;
};

// The text block of a label: origin, baseline vector and up vector, each as
// long as one label height.
struct tagBlockExtent {
  KcVec3d origin;
  KcVec3d baseline;
  KcVec3d up;
};

// One tick: its value, the value of the next tick of its kind, whether the
// enumeration is of major or minor ticks, and its number from 1.
struct tagTICKINFO {
  double dValue = 0.0;
  double dNext = 0.0;
  unsigned char bMajor = 0;
  unsigned char bMinor = 0;
  int nIndex = 0;
};

// Non-zero to go on, zero to stop.
using KfTickCallback = int (*)(const tagTICKINFO* tick, intptr_t callerValue);

class KcAxisElem : public KcNodeElem {
 public:
  enum KeLocation : int { LocationDefault = 0, LocationBoth = 2 };
  enum KeScaling : int { ScalingLinear = 0, ScalingLog = 1 };
  // 0 value axis; 1 category axis, labels at the ticks; 2 category axis,
  // labels between the ticks.
  enum KeAxisKind : int { ValueAxis = 0, CategoryAtTicks = 1, CategoryBetweenTicks = 2 };

  // Labels parallel to the axis, or perpendicular to it (the Z value axis).
  enum KeLabelOrientation : int { LabelsParallel = 0, LabelsPerpendicular = 1 };

  KcAxisElem();

  bool IsAxisNode() const override { return true; }
  // The node step, then the axis becomes the path's current axis of its
  // alignment. 0 when the node step drew nothing.
  int DoDraw(KcPath* path) override;
  // 0 X, 1 Y, 2 Z.
  virtual int GetAlignment() const = 0;
  virtual void DrawAxis(KcPath* path, const KcVec3d& origin, const KcVec3d& direction,
                        const KcVec3d& inward);
  // The text of the tick at the value into the label; false without one.
  virtual bool SetTickLabel(KcLabel* label, double value) = 0;
  // False, unchanged, for a kind the axis does not take.
  virtual bool SetAxisKind(int kind) = 0;
  virtual void OrientLabels(KcPath* path, const tagAXISPLANE& plane, tagBlockExtent* block,
                            int* hAnchor, int* vAnchor, int* rotation);

  // Drawing (axis_draw.cpp): where the axis stands in the plot, its line,
  // its ticks and labels, and the grid lines across the walls.
  void DrawXAxis(KcPath* path);
  void DrawYAxis(KcPath* path);
  void DrawZAxis(KcPath* path);
  void DrawAxisLine(KcPath* path, const KcVec3d& origin, const KcVec3d& direction);
  void DrawScale(KcPath* path, const tagAXISPLANE& plane, double majorScale, double minorScale);
  void DrawGrid(KcPath* path, int plane, double x, double y, double z, double gx, double gy,
                double gz);
  static int DrawScaleCB(const tagTICKINFO* tick, intptr_t context);
  // The axis font's size in plot units of the path.
  double GetLabelHeight(KcPath* path) const;
  // The label distance in device units.
  int GetLabelDistanceDP(KcPath* path) const;

  int GetMajorTickLength() const { return m_majorTickLength; }
  int GetMinorTickLength() const { return m_minorTickLength; }
  int GetLabelOrientation() const { return m_labelOrientation; }
  bool GetLabelsBetweenTicks() const { return m_labelsBetweenTicks != 0; }
  bool GetMajorGrid() const { return m_majorGrid; }
  KcFontObj& GetFont() { return m_font; }
  const tagPARALAYOUT& GetParagraphFormat() const { return m_paragraphFormat; }
  KcPenObj& GetAxisPen() { return m_axisPen; }
  KcPenObj& GetMajorGridPen() { return m_majorGridPen; }

  // Visible (10), Caption (11) and the font group (9) of every axis.
  bool SetPropertyEx(KcPropertyContext* context, const CString& name, LONG dispId,
                     KcFieldVariant& value) override;
  bool GetProperty(LONG dispId, KcFieldVariant& value) override;
  KcPropertyTarget* GetPropertyInterface(LONG dispId) override;
  // The label distance into world units.
  void OnPropertiesComplete(KcPropertyContext* context) override;

  double GetMinValue() const { return m_minimum; }
  double GetMaxValue() const { return m_maximum; }
  double GetMajorStep() const { return m_majorStep; }
  double GetMinorStep() const { return m_minorStep; }
  KeScaling GetScaling() const { return m_scaling; }
  KeLocation GetLocation() const { return m_location; }
  double GetOffset() const { return m_offset; }
  double GetStartPos() const { return m_startPos; }
  double GetLength() const { return m_length; }
  bool GetAutoScaleMin() const { return m_autoMinimum; }
  bool GetAutoScaleMax() const { return m_autoMaximum; }
  bool GetAutoScaleMajor() const { return m_autoMajor; }
  bool GetAutoScaleMinor() const { return m_autoMinor; }
  bool GetReverse() const { return m_reverse; }
  int GetAxisKind() const { return m_axisKind; }

  // Records a data extent: the first of a pass replaces, later ones widen;
  // the automatic limits follow.
  void SetValueExtent(double lo, double hi);
  void SetValidMinMax(bool valid) { m_extentValid = valid; }
  void MarkUsed(bool used) { m_used = used; }
  bool IsUsed() const { return m_used; }

  void SetLinearLimits();
  void SetLogLimits();

  double dMap(double value) const;
  // dMap clamped to the axis's plot-space interval when clip is set.
  double dMapAxisComponent(double value, bool clip) const;
  // The plot-space interval, low end first.
  void GetGraphExtent(double* lo, double* hi) const;

  // With a callback: 1 when every call went on, 0 as soon as one stopped.
  // Without: the number of ticks that would be produced.
  virtual int EnumMajorTicks(KfTickCallback callback, intptr_t callerValue) const;
  virtual int EnumMinorTicks(KfTickCallback callback, intptr_t callerValue) const;
  int EnumMajorLinearTicks(KfTickCallback callback, intptr_t callerValue) const;
  int EnumMinorLinearTicks(KfTickCallback callback, intptr_t callerValue) const;
  int EnumMajorLogTicks(KfTickCallback callback, intptr_t callerValue) const;
  int EnumMinorLogTicks(KfTickCallback callback, intptr_t callerValue) const;

  // The limits and flags as the axis kinds and their properties set them.
  void SetLimits(double minimum, double maximum) {
    m_minimum = minimum;
    m_maximum = maximum;
  }
  void SetSteps(double major, double minor) {
    m_majorStep = major;
    m_minorStep = minor;
  }
  void SetAutoScale(bool minimum, bool maximum, bool major, bool minor) {
    m_autoMinimum = minimum;
    m_autoMaximum = maximum;
    m_autoMajor = major;
    m_autoMinor = minor;
  }
  void SetScaling(KeScaling scaling) { m_scaling = scaling; }
  void SetReverse(bool reverse) { m_reverse = reverse; }
  // Decades a logarithmic walk takes at most: the smallest normal double to
  // the largest is about 616.
  static constexpr int kMaxLogDecades = 640;

 protected:
  // Steps 0.2, 0.5 or 1 times the decade of the range.
  static double DecadeStep(double range);
  int MajorLinearCount() const;
  // The first decade of a logarithmic enumeration (never below the smallest
  // normal double) and the maximum it runs to.
  void LogDecades(double* first, double* hi) const;

  void OrientXAxisLabels(KcPath* path, const tagAXISPLANE& plane, tagBlockExtent* block,
                         int* hAnchor, int* vAnchor, int* rotation);
  void OrientYAxisLabels(KcPath* path, const tagAXISPLANE& plane, tagBlockExtent* block,
                         int* hAnchor, int* vAnchor, int* rotation);
  void OrientZAxisLabels(KcPath* path, const tagAXISPLANE& plane, tagBlockExtent* block,
                         int* hAnchor, int* vAnchor, int* rotation);
  // Draws the axis and its grid at the plot's place for the alignment.
  void DrawAlignedAxis(KcPath* path, int alignment);
  // The concrete axes' drawing: the axis step, the plot box reset, the axis
  // of the alignment and the bounding rectangle. 0 without a plot area.
  int DrawInPlotArea(KcPath* path);

  // Drawing settings; no property changes them.
  bool m_axisLine = true;
  bool m_majorGrid = true;
  bool m_minorGrid = false;
  bool m_majorTicks = true;
  bool m_minorTicks = true;
  bool m_majorLabels = true;
  bool m_minorLabels = false;
  int m_majorTickLength = 120;
  int m_minorTickLength = 60;
  int m_labelOrientation = LabelsParallel;
  int m_labelsBetweenTicks = 0;
  double m_labelDistance = 1.0 / 18.0;
  double m_labelDistanceWorld = 0.0;
  KcFontObj m_font;
  tagPARALAYOUT m_paragraphFormat;
  KcPenObj m_axisPen;
  KcPenObj m_majorTickPen;
  KcPenObj m_minorTickPen;
  KcPenObj m_majorGridPen;
  KcPenObj m_minorGridPen;

  int m_axisKind = ValueAxis;
  KeLocation m_location = LocationDefault;
  double m_offset = 0.0;
  double m_startPos = -0.5;
  double m_length = 1.0;
  KeScaling m_scaling = ScalingLinear;
  KcSFBool m_autoMinimum{true};
  KcSFBool m_autoMaximum{true};
  KcSFBool m_autoMajor{true};
  KcSFBool m_autoMinor{true};
  KcSFBool m_reverse{false};
  KcSFFloat m_minimum{0.0};
  KcSFFloat m_maximum{10.0};
  KcSFFloat m_majorStep{2.0};
  KcSFFloat m_minorStep{1.0};
  double m_dataMinimum = 0.0;
  double m_dataMaximum = 0.0;
  bool m_extentValid = false;
  bool m_used = false;
};
