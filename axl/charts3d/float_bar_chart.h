// The floating bar chart (control type 29): a bar per row of the query
// from the date in the StartDate column to the one in the EndDate column,
// captioned by the Label column, on a horizontal date axis. It publishes
// Initialization and AfterQuery only.
#pragma once

#include "axl/charts3d/chart3d_obj.h"

class KcFloatBar3DObj : public KcChart3DObj {
 public:
  enum : LONG { StartDateDispId = 19, EndDateDispId = 20, LabelDispId = 21 };

  KcFloatBar3DObj(const CString& name, KcGraphicCanvas* canvas) : KcChart3DObj(name, canvas) {}

  KcSFString GetStartDate() const { return m_startDate; }
  KcSFString GetEndDate() const { return m_endDate; }
  KcSFString GetLabel() const { return m_label; }
  bool SetStartDate(KcPropertyContext* context, const KcSFString& value);
  bool SetEndDate(KcPropertyContext* context, const KcSFString& value);
  bool SetLabel(KcPropertyContext* context, const KcSFString& value);
  bool SetValue(KcPropertyContext* context, const KcSFString& value) override {
    return KcChart3DObj::SetValue(context, value);
  }

  KeChartStyle GetDefaultChartStyle() override { return FloatingBarStyle; }
  KeAxisDataType GetAxisDataType(int axis) const override;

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
  ~KcFloatBar3DObj() override = default;
  // The rows copied, then one floating-bar series with a bar per row whose
  // start and end both read as dates; the rows left out are reported once,
  // by the first text that did not read.
  bool FillControl(KcPropertyContext* context) override;

 private:
  void FormatFloatBarLook(IDualChart* chart, IDualSeries* series);

  KcSFString m_startDate;
  KcSFString m_endDate;
  KcSFString m_label;
};

using KcFloatBar3DObjList = TPtrList<KcFloatBar3DObj>;
using KcFloatBar3DObjListIter = TPtrListIterator<KcFloatBar3DObj>;
