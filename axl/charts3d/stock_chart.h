// The stock chart (control type 28): an open, high, low and close point per
// row of the query, with its traded volume, at the row's date; the six
// columns are named by Open, Hi, Low, Close, Volume and Datetime. It
// publishes Initialization and AfterQuery only.
#pragma once

#include "axl/charts3d/chart3d_obj.h"

class KcResColorSequence;

class KcStock3DObj : public KcChart3DObj {
 public:
  enum : LONG {
    OpenDispId = 19,
    HiDispId = 20,
    LowDispId = 21,
    CloseDispId = 22,
    VolumeDispId = 23,
    DatetimeDispId = 24,
  };

  KcStock3DObj(const CString& name, KcGraphicCanvas* canvas) : KcChart3DObj(name, canvas) {}

  KcSFString GetOpen() const { return m_open; }
  KcSFString GetHi() const { return m_hi; }
  KcSFString GetLow() const { return m_low; }
  KcSFString GetClose() const { return m_close; }
  KcSFString GetVolume() const { return m_volume; }
  KcSFString GetDatetime() const { return m_datetime; }
  bool SetOpen(KcPropertyContext* context, const KcSFString& value);
  bool SetHi(KcPropertyContext* context, const KcSFString& value);
  bool SetLow(KcPropertyContext* context, const KcSFString& value);
  bool SetClose(KcPropertyContext* context, const KcSFString& value);
  bool SetVolume(KcPropertyContext* context, const KcSFString& value);
  bool SetDatetime(KcPropertyContext* context, const KcSFString& value);
  bool SetValue(KcPropertyContext* context, const KcSFString& value) override {
    return KcChart3DObj::SetValue(context, value);
  }

  KeChartStyle GetDefaultChartStyle() override { return StockStyle; }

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
  ~KcStock3DObj() override = default;
  // The rows copied, then one stock series with a point per row whose date
  // reads; the rows left out are reported once, by the first date text
  // that did not read.
  bool FillControl(KcPropertyContext* context) override;

 private:
  void FormatStockLook(IDualChart* chart, IDualStockSeries* stock, IDualSeries* series,
                       const KcResColorSequence* sequence);
  KcSFString* ColumnMember(LONG dispId);

  KcSFString m_open;
  KcSFString m_hi;
  KcSFString m_low;
  KcSFString m_close;
  KcSFString m_volume;
  KcSFString m_datetime;
};

using KcStock3DObjList = TPtrList<KcStock3DObj>;
using KcStock3DObjListIter = TPtrListIterator<KcStock3DObj>;
