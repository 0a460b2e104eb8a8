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

#include "gpk/props/bool_field.h"
#include "gpk/props/float_field.h"
#include "plotsrv/elements/node_elem.h"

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
using KfTickCallback = int (*)(const tagTICKINFO* tick, int callerValue);

class KcAxisElem : public KcNodeElem {
 public:
  enum KeLocation : int { LocationDefault = 0, LocationBoth = 2 };
  enum KeScaling : int { ScalingLinear = 0, ScalingLog = 1 };
  // 0 value axis; 1 category axis, labels at the ticks; 2 category axis,
  // labels between the ticks.
  enum KeAxisKind : int { ValueAxis = 0, CategoryAtTicks = 1, CategoryBetweenTicks = 2 };

  bool IsAxisNode() const override { return true; }
  // 0 X, 1 Y, 2 Z.
  virtual int GetAlignment() const = 0;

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
  virtual int EnumMajorTicks(KfTickCallback callback, int callerValue) const;
  virtual int EnumMinorTicks(KfTickCallback callback, int callerValue) const;
  int EnumMajorLinearTicks(KfTickCallback callback, int callerValue) const;
  int EnumMinorLinearTicks(KfTickCallback callback, int callerValue) const;
  int EnumMajorLogTicks(KfTickCallback callback, int callerValue) const;
  int EnumMinorLogTicks(KfTickCallback callback, int callerValue) const;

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
  void SetAxisKind(int kind) { m_axisKind = kind; }

 protected:
  // Steps 0.2, 0.5 or 1 times the decade of the range.
  static double DecadeStep(double range);
  int MajorLinearCount() const;
  // The first decade of a logarithmic enumeration and the maximum it runs
  // to.
  void LogDecades(double* first, double* hi) const;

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
