// Interval bars: the open, high, low and close values of one period of a
// price series, in a slot of the X axis given as a date with a width in
// days. The base maps the values through the context's transforms into
// world positions (the slot's centre x and the y of each value); the stock
// bar draws a high-low line with ticks at the open (left) and the close
// (right); the candle bar draws a body between open and close, filled for a
// gain or a loss, with wicks up to the high and down to the low.
#pragma once

#include "gpk/objects/brush_obj.h"
#include "gpk/objects/graphic_obj.h"

class KcIntervalObj : public KcGraphicObj {
 public:
  // Maps the slot and the values; the box spans the slot and the values.
  void OnPropertiesComplete(KcPropertyContext* context) override;
  // Moves the box, the corner point and the cached positions that drawing
  // and hit testing use.
  void Move(const KcWPoint* offset) override;
  // Sets the hit-test area to the box; draws nothing.
  void PerformDraw(KcDrawContext* context) override;

  double GetSlotValue() const { return m_slot; }
  double GetSlotWidth() const { return m_slotWidth; }
  double GetOpenValue() const { return m_open; }
  double GetHighValue() const { return m_high; }
  double GetLowValue() const { return m_low; }
  double GetCloseValue() const { return m_close; }
  void SetSlotValue(double value) { m_slot = value; }
  void SetSlotWidth(double value) { m_slotWidth = value; }
  void SetOpenValue(double value) { m_open = value; }
  void SetHighValue(double value) { m_high = value; }
  void SetLowValue(double value) { m_low = value; }
  void SetCloseValue(double value) { m_close = value; }
  // The world positions of the last completion.
  double GetCenterX() const { return m_centerX; }
  double GetOpenY() const { return m_openY; }
  double GetHighY() const { return m_highY; }
  double GetLowY() const { return m_lowY; }
  double GetCloseY() const { return m_closeY; }

 protected:
  explicit KcIntervalObj(KcGraphicCanvas* canvas) : KcGraphicObj(canvas) {}
  ~KcIntervalObj() override = default;
  // The settings both bars share (slot, width, the four values, the
  // tool tip, visibility, the line group); false when the id is not one.
  bool SetIntervalProperty(KcPropertyContext* context, const CString& identifier, LONG dispId,
                           KcFieldVariant& value, LONG visibleId, LONG toolTipId, bool* handled);
  bool GetIntervalProperty(LONG dispId, KcFieldVariant& value, LONG visibleId, LONG toolTipId,
                           bool* handled);
  // Device points of the low and high ends, and the open (left) and close
  // (right) ends.
  void DevicePoints(KcSPoint& low, KcSPoint& high, KcSPoint& open, KcSPoint& close) const;
  static void LoadIntervalRows(KcIntervalObj* bar, KcField* first, KcField* second,
                               const tagPROPINITDATA* flagRows, KcPropertyInfoDLP* list);

  double m_slot = 0.0;
  double m_slotWidth = 1.0;
  double m_open = 0.0;
  double m_high = 0.0;
  double m_low = 0.0;
  double m_close = 0.0;
  double m_centerX = 0.0;
  double m_openY = 0.0;
  double m_highY = 0.0;
  double m_lowY = 0.0;
  double m_closeY = 0.0;
};

class KcStockBarObj : public KcIntervalObj {
 public:
  enum : LONG { OpenTickDispId = 7, CloseTickDispId = 8, HighLowDispId = 9, VisibleDispId = 13,
                ToolTipDispId = 14, LineStyleDispId = 20 };

  explicit KcStockBarObj(KcGraphicCanvas* canvas) : KcIntervalObj(canvas) {}

  bool SetPropertyEx(KcPropertyContext* context, const CString& identifier, LONG dispId,
                     KcFieldVariant& value) override;
  // Hidden parts take values that do not widen the box; with no part shown
  // the bar hides itself and keeps its geometry.
  void OnPropertiesComplete(KcPropertyContext* context) override;
  bool GetPropertyInfo(KcPropertyInfoDLP* list) override;
  bool GetProperty(LONG dispId, KcFieldVariant& value) override;
  KcPropertyTarget* GetPropertyInterface(LONG dispId) override;
  KiClassInfo* GetClassInfo() override { return GetClassInfoStatic(); }
  CRgn* CreateRgn() override;
  void PerformDraw(KcDrawContext* context) override;

  bool GetOpenTickShown() const { return m_showOpen; }
  bool GetCloseTickShown() const { return m_showClose; }
  bool GetHighLowShown() const { return m_showHighLow; }
  void SetOpenTickShown(bool on) { m_showOpen = on; }
  void SetCloseTickShown(bool on) { m_showClose = on; }
  void SetHighLowShown(bool on) { m_showHighLow = on; }

  static void GetPropertySet(KcPropertyInfoDLP* list);
  static KiClassInfo* GetClassInfoStatic();

 protected:
  ~KcStockBarObj() override = default;

 private:
  bool m_showOpen = true;
  bool m_showClose = true;
  bool m_showHighLow = true;
};

class KcCandleBarObj : public KcIntervalObj {
 public:
  enum : LONG { UpperWickDispId = 7, LowerWickDispId = 8, VisibleDispId = 20, ToolTipDispId = 21,
                GainFillDispId = 30, LossFillDispId = 40, LineStyleDispId = 50 };

  explicit KcCandleBarObj(KcGraphicCanvas* canvas);

  bool SetPropertyEx(KcPropertyContext* context, const CString& identifier, LONG dispId,
                     KcFieldVariant& value) override;
  // Hidden wicks pull the high and the low to the body.
  void OnPropertiesComplete(KcPropertyContext* context) override;
  bool GetPropertyInfo(KcPropertyInfoDLP* list) override;
  bool GetProperty(LONG dispId, KcFieldVariant& value) override;
  KcPropertyTarget* GetPropertyInterface(LONG dispId) override;
  KiClassInfo* GetClassInfo() override { return GetClassInfoStatic(); }
  CRgn* CreateRgn() override;
  void PerformDraw(KcDrawContext* context) override;

  KcBrushObj* GetGainBrushObj() { return &m_gainFill; }
  KcBrushObj* GetLossBrushObj() { return &m_lossFill; }
  // The fill the body takes: gain when the close is at or above the open.
  const KcBrushObj& GetBodyFill() const { return m_closeY >= m_openY ? m_gainFill : m_lossFill; }

  bool GetUpperWickShown() const { return m_showUpperWick; }
  bool GetLowerWickShown() const { return m_showLowerWick; }
  void SetUpperWickShown(bool on) { m_showUpperWick = on; }
  void SetLowerWickShown(bool on) { m_showLowerWick = on; }

  static void GetGainBrushPropertySet(KcPropertyInfoDLP* list, KcBrushObj* fill);
  static void GetLossBrushPropertySet(KcPropertyInfoDLP* list, KcBrushObj* fill);
  static void GetPropertySet(KcPropertyInfoDLP* list);
  static KiClassInfo* GetClassInfoStatic();

 protected:
  ~KcCandleBarObj() override = default;
  void DrawCandleBody(KcDrawContext* context, const KcBrushObj& fill);

 private:
  // The body's device box (top is the smaller y).
  KcSBox BodyBox() const;

  bool m_showUpperWick = true;
  bool m_showLowerWick = true;
  KcBrushObj m_gainFill;
  KcBrushObj m_lossFill;
};
