// The shmoo chart (control type 32): every cell of the query's cellset
// tested against PassValue by PassOperator, shown as a pass (Value 1) or a
// fail (Value 0) point of a shmoo series whose appearances are "Pass",
// "Fail" and "First Fail". Hiding what fails throughout and marking the
// first failing cell are the series' own settings, handed over from
// AllFailHidden, HighlightFirstFail and FirstFailType. It publishes
// Initialization and AfterQuery only.
#pragma once

#include "axl/charts3d/chart3d_obj.h"

class KcShmoo3DObj : public KcChart3DObj {
 public:
  enum : LONG {
    PassOperatorDispId = 19,
    PassValueDispId = 20,
    AllFailHiddenDispId = 21,
    HighlightFirstFailDispId = 22,
    FirstFailTypeDispId = 23,
  };
  enum KePassOperator : int { GreaterThan = 0, LessThan = 1, EqualTo = 2 };

  KcShmoo3DObj(const CString& name, KcGraphicCanvas* canvas);

  KcSFEnum GetPassOperator() const { return m_passOperator; }
  KcSFFloat GetPassValue() const { return m_passValue; }
  KcSFBool GetAllFailHidden() const { return m_allFailHidden; }
  KcSFBool GetHighlightFirstFail() const { return m_highlightFirstFail; }
  KcSFEnum GetFirstFailType() const { return m_firstFailType; }
  bool SetPassOperator(const KcSFEnum& value);
  bool SetPassValue(const KcSFFloat& value);
  bool SetAllFailHidden(const KcSFBool& value);
  bool SetHighlightFirstFail(const KcSFBool& value);
  bool SetFirstFailType(const KcSFEnum& value);

  // The pass test of a cell's value, in double precision: above, below or
  // equal to PassValue by PassOperator; any other operator fails.
  bool DoesValuePass(double value) const;

  KeChartStyle GetDefaultChartStyle() override { return ShmooStyle; }
  // Axis 0 the value labels (the category labels with SwapAxes), axis 1
  // the category labels (the value labels), axis 2 the series labels.
  KeAxisDataType GetAxisDataType(int axis) const override;
  using KcChart3DObj::DoChart;
  // A cellset of two or three axes; any other leaves the control reset,
  // without a series, and fires AfterQuery.
  void DoChart(KcCellset* cellset, KcPropertyContext* context) override;

  KiClassInfo* GetClassInfo() override { return GetClassInfoStatic(); }
  static KiClassInfo* GetClassInfoStatic();
  static void GetPropertySet(KcPropertyInfoDLP* list);
  bool GetPropertyInfo(KcPropertyInfoDLP* list) override;
  bool GetProperty(LONG dispId, KcFieldVariant& value) override;
  KcPropertyTarget* GetPropertyInterface(LONG dispId) override;
  bool SetPropertyEx(KcPropertyContext* context, const CString& identifier, LONG dispId,
                     KcFieldVariant& value) override;

  bool GetEventDispIds(CDWordArray& ids) const override { return ClassObjectGetEventDispIds(ids); }
  bool GetEventName(LONG id, CString& name) const override { return ClassObjectGetEventName(id, name); }
  bool GetEventParams(LONG id, KcVariableDLP* params) const override {
    return ClassObjectGetEventParams(id, params);
  }
  static bool ClassObjectGetEventDispIds(CDWordArray& ids);
  static bool ClassObjectGetEventName(LONG id, CString& name);
  static bool ClassObjectGetEventParams(LONG id, KcVariableDLP* params);

 protected:
  ~KcShmoo3DObj() override = default;

 private:
  void FormatShmooLook(IDualChart* chart, IDualShmooSeries* shmoo, IDualSeries* series, KcPropertyContext* context);

  KcSFEnum m_passOperator{0};
  KcSFFloat m_passValue{0.0};
  KcSFBool m_allFailHidden{false};
  KcSFBool m_highlightFirstFail{false};
  KcSFEnum m_firstFailType{0};
};

using KcShmoo3DObjList = TPtrList<KcShmoo3DObj>;
using KcShmoo3DObjListIter = TPtrListIterator<KcShmoo3DObj>;
