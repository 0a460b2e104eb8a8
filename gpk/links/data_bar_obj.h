// Data rectangles: rectangles whose box is computed from data values when
// their properties complete, through the context's transform stack (an
// enclosing Cartesian axis locator maps data units to inches and records
// the values for autoscaling). Bars stand in a slot of one axis and reach on
// the other from a reference value by the bar value; a value bar's slot is a
// number, a label bar's slot a category text that the axis's label scale
// turns into a position. Event bands span an interval on one axis and the
// whole plot area across it.
#pragma once

#include "gpk/objects/rectangle_obj.h"
#include "gpk/props/float_field.h"
#include "gpk/props/string_field.h"

class KcDataRectObj : public KcRectangleObj {
 public:
  // Bars and bands place themselves by their own rules: their statements
  // run again.
  bool FollowTransforms(KcPropertyContext*) override { return false; }

 protected:
  explicit KcDataRectObj(KcGraphicCanvas* canvas) : KcRectangleObj(canvas) {}
  ~KcDataRectObj() override = default;
  // The visibility, the tool tip and the two groups, which bars and bands
  // publish alike under their own ids; `handled` tells whether the id was
  // one of them.
  bool SetRectProperty(KcPropertyContext* context, const CString& identifier, LONG dispId,
                       KcFieldVariant& value, LONG visibleId, LONG toolTipId, bool* handled);
  bool GetRectProperty(LONG dispId, KcFieldVariant& value, LONG visibleId, LONG toolTipId,
                       bool* handled);
  // The inner and the bounding box become the box of the two mapped
  // corners; the corner point its centre.
  void PlaceDataBox(const KcWBox& box);
};

class KcDataBarObj : public KcDataRectObj {
 public:
  enum : LONG {
    SlotDispId = 1,
    SlotWidthDispId = 2,
    RefValueDispId = 3,
    BarValueDispId = 4,
    BarVisibleDispId = 13,
    BarToolTipDispId = 14,
  };

  // Does nothing: the box comes from the values alone.
  void OnPropertiesBegin(KcPropertyContext* context) override;
  // Maps the bar's corners through the context and places the box.
  void OnPropertiesComplete(KcPropertyContext* context) override;
  bool GetProperty(LONG dispId, KcFieldVariant& value) override;

  virtual bool SetSlotDataValue(double value);
  virtual bool SetSlotDataValue(KcPropertyContext* context, const CString& label);

  double GetSlotValue() const { return m_slotPosition; }
  double GetSlotWidth() const { return m_slotWidth.GetValue(); }
  double GetRefValue() const { return m_refValue.GetValue(); }
  double GetBarValue() const { return m_barValue.GetValue(); }
  // Where the bar ends on the value axis.
  double GetCumeValue() const { return GetBarValue() + GetRefValue(); }
  bool IsVertical() const { return m_vertical; }
  bool SetSlotValue(double value);
  bool SetSlotWidth(double value);
  bool SetRefValue(double value);
  bool SetBarValue(double value);
  // The data box before mapping (left, lower, right, upper).
  KcWBox GetDataBox() const;

 protected:
  KcDataBarObj(KcGraphicCanvas* canvas, bool vertical);
  ~KcDataBarObj() override = default;
  // The settings that value and label bars share; the slot is theirs.
  bool SetCommonProperty(KcPropertyContext* context, const CString& identifier, LONG dispId,
                         KcFieldVariant& value);
  // The shared table with the slot's row first.
  static void LoadBarProperties(const tagPROPINITDATA& slotRow, KcField* slotDefault,
                                KcDataBarObj* bar, KcPropertyInfoDLP* list);

  KcSFFloat m_slotWidth{1.0};
  KcSFFloat m_refValue{0.0};
  KcSFFloat m_barValue{1.0};
  double m_slotPosition = 0.0;
  bool m_vertical;
};

class KcValueBarObj : public KcDataBarObj {
 public:
  bool SetPropertyEx(KcPropertyContext* context, const CString& identifier, LONG dispId,
                     KcFieldVariant& value) override;
  bool GetProperty(LONG dispId, KcFieldVariant& value) override;
  bool GetPropertyInfo(KcPropertyInfoDLP* list) override;
  // Stores the number and makes it the slot position.
  bool SetSlotDataValue(double value) override;
  double GetSlotDataValue() const { return m_slotData.GetValue(); }

  static void GetPropertySet(KcPropertyInfoDLP* list);

 protected:
  KcValueBarObj(KcGraphicCanvas* canvas, bool vertical) : KcDataBarObj(canvas, vertical) {}
  ~KcValueBarObj() override = default;

 private:
  KcSFFloat m_slotData{0.0};
};

class KcLabelBarObj : public KcDataBarObj {
 public:
  bool SetPropertyEx(KcPropertyContext* context, const CString& identifier, LONG dispId,
                     KcFieldVariant& value) override;
  bool GetProperty(LONG dispId, KcFieldVariant& value) override;
  bool GetPropertyInfo(KcPropertyInfoDLP* list) override;
  // Stores the label and maps it through the context's axis locator (the X
  // scale for a vertical bar); false, with the slot unchanged, when it does
  // not map.
  bool SetSlotDataValue(KcPropertyContext* context, const CString& label) override;
  const CString& GetSlotLabel() const { return m_slotLabel.GetValue(); }

  static void GetPropertySet(KcPropertyInfoDLP* list);

 protected:
  KcLabelBarObj(KcGraphicCanvas* canvas, bool vertical) : KcDataBarObj(canvas, vertical) {}
  ~KcLabelBarObj() override = default;

 private:
  KcSFString m_slotLabel;
};

class KcVertValueBarObj : public KcValueBarObj {
 public:
  explicit KcVertValueBarObj(KcGraphicCanvas* canvas) : KcValueBarObj(canvas, true) {}
  KiClassInfo* GetClassInfo() override { return GetClassInfoStatic(); }
  static KiClassInfo* GetClassInfoStatic();

 protected:
  ~KcVertValueBarObj() override = default;
};

class KcHorzValueBarObj : public KcValueBarObj {
 public:
  explicit KcHorzValueBarObj(KcGraphicCanvas* canvas) : KcValueBarObj(canvas, false) {}
  KiClassInfo* GetClassInfo() override { return GetClassInfoStatic(); }
  static KiClassInfo* GetClassInfoStatic();

 protected:
  ~KcHorzValueBarObj() override = default;
};

class KcVertLabelBarObj : public KcLabelBarObj {
 public:
  explicit KcVertLabelBarObj(KcGraphicCanvas* canvas) : KcLabelBarObj(canvas, true) {}
  KiClassInfo* GetClassInfo() override { return GetClassInfoStatic(); }
  static KiClassInfo* GetClassInfoStatic();

 protected:
  ~KcVertLabelBarObj() override = default;
};

class KcHorzLabelBarObj : public KcLabelBarObj {
 public:
  explicit KcHorzLabelBarObj(KcGraphicCanvas* canvas) : KcLabelBarObj(canvas, false) {}
  KiClassInfo* GetClassInfo() override { return GetClassInfoStatic(); }
  static KiClassInfo* GetClassInfoStatic();

 protected:
  ~KcHorzLabelBarObj() override = default;
};

class KcEventBandObj : public KcDataRectObj {
 public:
  enum : LONG { BeginDispId = 1, EndDispId = 2, BandVisibleDispId = 11, BandToolTipDispId = 12 };

  void OnPropertiesBegin(KcPropertyContext* context) override;
  // Maps the interval's ends and spans the plot area across: the enclosing
  // axis locator's, else the area the canvas shows.
  void OnPropertiesComplete(KcPropertyContext* context) override;
  bool SetPropertyEx(KcPropertyContext* context, const CString& identifier, LONG dispId,
                     KcFieldVariant& value) override;
  bool GetProperty(LONG dispId, KcFieldVariant& value) override;
  bool GetPropertyInfo(KcPropertyInfoDLP* list) override;

  virtual bool SetBandBegin(double value);
  virtual bool SetBandEnd(double value);
  double GetBandBegin() const { return m_begin; }
  double GetBandEnd() const { return m_end; }
  bool IsVertical() const { return m_vertical; }

 protected:
  KcEventBandObj(KcGraphicCanvas* canvas, bool vertical);
  ~KcEventBandObj() override = default;
  static void LoadBandProperties(KcEventBandObj* band, KcField* begin, KcField* end,
                                 KeFieldType type, KcPropertyInfoDLP* list);

 private:
  double m_begin = 0.0;
  double m_end = 1.0;
  bool m_vertical;
};

// Spans an interval of dates on the X axis.
class KcVertEventBandObj : public KcEventBandObj {
 public:
  explicit KcVertEventBandObj(KcGraphicCanvas* canvas) : KcEventBandObj(canvas, true) {}
  KiClassInfo* GetClassInfo() override { return GetClassInfoStatic(); }
  static void GetPropertySet(KcPropertyInfoDLP* list);
  static KiClassInfo* GetClassInfoStatic();

 protected:
  ~KcVertEventBandObj() override = default;
};

// Spans an interval of numbers on the Y axis.
class KcHorzEventBandObj : public KcEventBandObj {
 public:
  explicit KcHorzEventBandObj(KcGraphicCanvas* canvas) : KcEventBandObj(canvas, false) {}
  KiClassInfo* GetClassInfo() override { return GetClassInfoStatic(); }
  static void GetPropertySet(KcPropertyInfoDLP* list);
  static KiClassInfo* GetClassInfoStatic();

 protected:
  ~KcHorzEventBandObj() override = default;
};
