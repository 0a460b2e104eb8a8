// The numeric axis: an axis line over a linear or logarithmic scale with
// major and minor ticks at increments that are fixed, chosen from the
// scale's limits, or chosen from the length drawn at the current zoom; a
// label at each major tick (a formatted number, or a category of a label
// scale), and grid lines across the plot area.
//
// The increments are walked apart from drawing: EnumAutoIncrements hands
// each to a KcAxisIncrVisitor; the X and Y draw visitors paint.
#pragma once

#include "gpk/axes/axis_drawing.h"
#include "gpk/axes/axis_incr_visitor.h"
#include "gpk/axes/axis_obj.h"
#include "gpk/objects/font_obj.h"
#include "gpk/objects/pen_obj.h"
#include "gpk/props/string_field.h"

class KcNumFmt;

class KcNumericAxisObj : public KcAxisObj {
 public:
  enum KeIntervalSetting : int { Fixed = 0, AutoSet = 1, AutoSetByZoom = 2 };
  // A walk hands out at most this many majors.
  static constexpr int kMaxMajors = 257;

  // No scale yet: the creator installs one.
  KcNumericAxisObj(KcGraphicCanvas* canvas, KeAxisAlignment alignment);
  // The copy has parsed number formats of its own.
  KcNumericAxisObj(const KcNumericAxisObj& other);
  KcNumericAxisObj& operator=(const KcNumericAxisObj& other);

  void OnPropertiesBegin(KcPropertyContext* context) override;
  bool SetPropertyEx(KcPropertyContext* context, const CString& identifier, LONG dispId,
                     KcFieldVariant& value) override;
  void OnPropertiesComplete(KcPropertyContext* context) override;
  bool GetPropertyInfo(KcPropertyInfoDLP* list) override;
  bool GetProperty(LONG dispId, KcFieldVariant& value) override;
  KcPropertyTarget* GetPropertyInterface(LONG dispId) override;
  void UpdateBoundingBox(KcGraphicCanvas* canvas, int full) override;
  void PerformDraw(KcDrawContext* context) override;
  // Only linear and logarithmic scales.
  bool SetScale(int type) override;
  bool SetScale(KcAxisScale* scale) override;

  KcFontObj* GetMajorFontObj() override { return &m_majorFont; }
  KcFontObj* GetMinorFontObj() override { return &m_minorFont; }
  KcPenObj* GetMajorGridPen() { return &m_majorGridPen; }
  KcPenObj* GetMinorGridPen() { return &m_minorGridPen; }
  const KcNumFmt* GetMajorNumFmt() const { return m_majorFormat; }
  const KcNumFmt* GetMinorNumFmt() const { return m_minorFormat; }
  int GetIntervalSettings() const { return m_intervalSetting; }
  double GetMajorIncr() const { return m_majorIncrement; }
  int GetMinorTickCount() const { return m_minorTickCount; }

  // 0 to 2, else false.
  bool SetIntervalSettings(int setting);
  // Must be above 0, else false.
  bool SetLabelInterval(double increment);
  void SetMajorIncr(double increment) { m_majorIncrement = increment; }
  // Negative gives false; above 100 becomes 100.
  bool SetMinorTickCount(int count);
  void SetNumMinor(int count) { m_minorTickCount = count; }
  void SetMajorNumberFormat(const CString& format) { m_majorFormatText = format; }
  // The font size in device units at the canvas's zoom (fixed-size fonts
  // keep theirs).
  int GetMajorFontSize() const { return m_majorFont.GetSizeDP(m_canvas); }
  int GetMinorFontSize() const { return m_minorFont.GetSizeDP(m_canvas); }

  // Walks the visible increments of the scale's kind; false when there is
  // nothing to walk or a visitor stopped it.
  bool EnumAutoIncrements(KcAxisIncrVisitor* visitor, bool major, bool minor);
  bool EnumLinear(KcAxisIncrVisitor* visitor, bool major, bool minor);
  bool EnumLog(KcAxisIncrVisitor* visitor, bool major, bool minor);

  static void GetPropertySet(KcPropertyInfoDLP* list, KeAxisAlignment alignment);

 protected:
  ~KcNumericAxisObj() override;

 private:
  // The visible stretch of the axis and of the scale.
  struct Walk {
    double start = 0;   // world start of the axis
    double length = 0;  // world length of the axis
    double lo = 0;      // visible data range
    double hi = 0;
  };
  bool BeginWalk(KcAxisIncrVisitor* visitor, Walk& walk);
  // The world position of the value; false when it does not map.
  bool Position(const Walk& walk, double value, double* position) const;
  CString MajorLabel(double value) const;
  // Chooses the increment and the number of parts between majors.
  void ChooseLinearIncrement(const Walk& walk, double* increment, int* parts);
  // Every setting of the numeric axis itself, the parsed formats copied.
  void CopySettings(const KcNumericAxisObj& other);

  int m_intervalSetting = AutoSetByZoom;
  double m_majorIncrement = 1.0;
  KcFontObj m_majorFont;
  KcSFString m_majorFormatText;
  KcPenObj m_majorGridPen;
  int m_minorTickCount = 1;
  KcFontObj m_minorFont;
  KcSFString m_minorFormatText;
  KcPenObj m_minorGridPen;
  KcNumFmt* m_majorFormat = nullptr;
  KcNumFmt* m_minorFormat = nullptr;
};

// Paints the increments of a numeric axis; the X and Y visitors place the
// parts for their direction.
class KcNumericAxisDrawVisitor : public KcAxisIncrVisitor {
 public:
  KcNumericAxisDrawVisitor(KcNumericAxisObj* axis, CDC* dc);
  bool OnIncrement(double position, const CString& first, const CString& second) override;
  bool OnMajorIncrement(double position, const CString& label) override;
  bool OnMinorIncrement(double position, const CString& label) override;

  // The world box the axis covers; false when the visitor is not ready.
  virtual bool ComputeBoundingBox(KcWBox* box) = 0;
  // Before the drawing walk: where each label goes, so that none overlaps
  // another (X axes; Y axes place their labels one below the other).
  virtual void PlanLabels();
  void DrawAxisLine() { m_drawing.DrawAxisLine(); }
  void DrawMajorTick(const KcSPoint& point) { m_drawing.DrawTick(point, true); }
  void DrawMinorTick(const KcSPoint& point) { m_drawing.DrawTick(point, false); }
  void DrawMajorGridLine(const KcSPoint& point) { m_drawing.DrawGridLine(point, true); }
  void DrawMinorGridLine(const KcSPoint& point) { m_drawing.DrawGridLine(point, false); }

 protected:
  // Writes the label of the major tick at the point.
  virtual void WriteLabel(const KcSPoint& point, const CString& text, int height) = 0;

  KcNumericAxisObj* m_axis;
  KcAxisDrawing m_drawing;
  bool m_showLabels;
};

class KcXAxisDrawVisitor : public KcNumericAxisDrawVisitor {
 public:
  using KcNumericAxisDrawVisitor::KcNumericAxisDrawVisitor;
  // With a second row when the labels are staggered.
  bool ComputeBoundingBox(KcWBox* box) override;
  // A walk of the majors that measures the labels and plans their rows.
  void PlanLabels() override;

 protected:
  // In the plan's row, or not at all when the plan leaves it out.
  void WriteLabel(const KcSPoint& point, const CString& text, int height) override;
};

class KcYAxisDrawVisitor : public KcNumericAxisDrawVisitor {
 public:
  using KcNumericAxisDrawVisitor::KcNumericAxisDrawVisitor;
  // Measures "01234567" for the label width.
  bool ComputeBoundingBox(KcWBox* box) override;
  bool ComputeBoundingBox(KcWBox* box, const CString& widest);

 protected:
  void WriteLabel(const KcSPoint& point, const CString& text, int height) override;
};
