// The date-time axis: an axis line over a date-time scale that walks the
// calendar between its visible limits (years, quarters, months, weeks, days,
// hours, minutes, seconds or decimal fractions of a day). A label can carry
// two texts: the increment's own (a quarter, a month, a month and day, a
// time of day) and, at the first increment of a new year or day, the coarser
// one (the year or the date), written in a second row or line. Increments
// are chosen from the scale's span, from the span shown at the current zoom,
// or fixed by a major and a minor kind.
#pragma once

#include "gpk/axes/axis_drawing.h"
#include "gpk/axes/axis_incr_visitor.h"
#include "gpk/axes/axis_obj.h"
#include "gpk/objects/font_obj.h"
#include "gpk/objects/pen_obj.h"

class KcDateTimeAxisObj : public KcAxisObj {
 public:
  enum KeIntervalSetting : int { Fixed = 0, AutoSet = 1, AutoSetByZoom = 2 };
  // Smaller numbers are coarser.
  enum KeDateTimeIncrement : int {
    Year = 0,
    Quarter = 1,
    Month = 2,
    Week = 3,
    Day = 4,
    Hour = 5,
    Minute = 6,
    Second = 7,
    Fraction = 8,
  };
  // A walk hands out at most this many majors, as the numeric axis does.
  static constexpr int kMaxMajors = 257;

  // Ticks point outward by default.
  KcDateTimeAxisObj(KcGraphicCanvas* canvas, KeAxisAlignment alignment);
  KcDateTimeAxisObj(const KcDateTimeAxisObj& other) = default;
  KcDateTimeAxisObj& operator=(const KcDateTimeAxisObj& other) = default;

  void OnPropertiesBegin(KcPropertyContext* context) override;
  bool SetPropertyEx(KcPropertyContext* context, const CString& identifier, LONG dispId,
                     KcFieldVariant& value) override;
  void OnPropertiesComplete(KcPropertyContext* context) override;
  bool GetPropertyInfo(KcPropertyInfoDLP* list) override;
  bool GetProperty(LONG dispId, KcFieldVariant& value) override;
  KcPropertyTarget* GetPropertyInterface(LONG dispId) override;
  void UpdateBoundingBox(KcGraphicCanvas* canvas, int full) override;
  void PerformDraw(KcDrawContext* context) override;
  // Only date-time scales.
  bool SetScale(int type) override;
  bool SetScale(KcAxisScale* scale) override;
  // The dates at the ends of the visible part; true when both are valid.
  virtual bool GetVisibleDateLimits(COleDateTime& lower, COleDateTime& upper);

  bool SetIntervalSettings(int setting);
  bool SetMajorTickInterval(int kind);
  bool SetMinorTickInterval(int kind);
  int GetIntervalSettings() const { return m_intervalSetting; }
  int GetMajorTickInterval() const { return m_majorInterval; }
  int GetMinorTickInterval() const { return m_minorInterval; }
  KcFontObj* GetMajorFontObj() override { return &m_majorFont; }
  KcFontObj* GetMinorFontObj() override { return &m_minorFont; }
  KcPenObj* GetMajorGridPen() { return &m_majorGridPen; }
  KcPenObj* GetMinorGridPen() { return &m_minorGridPen; }
  int GetMajorFontSize() const { return m_majorFont.GetSizeDP(m_canvas); }
  int GetMinorFontSize() const { return m_minorFont.GetSizeDP(m_canvas); }
  // Reports fixed limits whose lower lies above the upper; true then.
  bool TestAndReportLimitsError(KcPropertyContext* context);

  bool EnumAutoIncrements(KcAxisIncrVisitor* visitor);
  bool EnumIncrements(KcAxisIncrVisitor* visitor);
  // The walk a drawing runs: the fixed intervals or the automatic ones.
  bool WalkIncrements(KcAxisIncrVisitor* visitor);
  bool EnumYears(KcAxisIncrVisitor* visitor, int minor);
  bool EnumQuarters(KcAxisIncrVisitor* visitor, int minor);
  bool EnumMonths(KcAxisIncrVisitor* visitor, int minor);
  bool EnumWeeks(KcAxisIncrVisitor* visitor, int minor);
  bool EnumDays(KcAxisIncrVisitor* visitor, int count);
  bool EnumFractions(KcAxisIncrVisitor* visitor, double step, int divisions);

  static void GetPropertySet(KcPropertyInfoDLP* list, KeAxisAlignment alignment);

 protected:
  ~KcDateTimeAxisObj() override = default;

 private:
  class Walk;

  int m_intervalSetting = AutoSetByZoom;
  int m_majorInterval = Quarter;
  KcFontObj m_majorFont;
  KcPenObj m_majorGridPen;
  int m_minorInterval = Month;
  KcFontObj m_minorFont;
  KcPenObj m_minorGridPen;
};

// Paints the increments of a date-time axis.
class KcDateTimeAxisDrawVisitor : public KcAxisIncrVisitor {
 public:
  KcDateTimeAxisDrawVisitor(KcDateTimeAxisObj* axis, CDC* dc);
  bool OnMinorIncrement(double position, const CString& label) override;

  virtual bool ComputeBoundingBox(KcWBox* box) = 0;
  void DrawAxisLine() { m_drawing.DrawAxisLine(); }
  // Before the drawing walk: where each label goes, so that none overlaps
  // another (X axes).
  virtual void PlanLabels() {}

 protected:
  // Draws the grid line and the tick of a major increment; the screen point.
  KcSPoint DrawMajorParts(double position);
  // The label text trimmed, or empty when labels are not shown.
  CString LabelText(const CString& text) const;
  int MinorFont() { return m_drawing.SelectFont(1, *m_axis->GetMinorFontObj(), m_axis->GetMinorFontSize()); }
  int MajorFont() { return m_drawing.SelectFont(0, *m_axis->GetMajorFontObj(), m_axis->GetMajorFontSize()); }

  KcDateTimeAxisObj* m_axis;
  KcAxisDrawing m_drawing;
};

class KcXDateTimeAxisDrawVisitor : public KcDateTimeAxisDrawVisitor {
 public:
  using KcDateTimeAxisDrawVisitor::KcDateTimeAxisDrawVisitor;
  bool OnIncrement(double position, const CString& first, const CString& second) override;
  bool OnMajorIncrement(double position, const CString& label) override;
  bool ComputeBoundingBox(KcWBox* box) override;
  // A walk that measures the own texts and plans their rows; they stagger
  // only while no coarse text takes the second row.
  void PlanLabels() override;

 private:
  // Writes the own text next to the axis (in the plan's row, or not at all
  // when the plan leaves it out) and the coarse text a row further.
  bool WriteLabels(double position, const CString& own, const CString& coarse);

  bool m_coarseSeen = false;
};

class KcYDateTimeAxisDrawVisitor : public KcDateTimeAxisDrawVisitor {
 public:
  using KcDateTimeAxisDrawVisitor::KcDateTimeAxisDrawVisitor;
  bool OnIncrement(double position, const CString& first, const CString& second) override;
  bool OnMajorIncrement(double position, const CString& label) override;
  bool ComputeBoundingBox(KcWBox* box) override;
};
