// The bubble chart (control type 24): a bubble per row of the query, its
// first coordinate, second coordinate and size from the columns XValue,
// YValue and SizeValue name (the coordinates change places with
// SwapAxes); its category label is the row's number.
#pragma once

#include "axl/charts3d/chart3d_obj.h"

class KcBubble3DObj : public KcChart3DObj {
 public:
  enum : LONG { XValueDispId = 19, YValueDispId = 20, SizeValueDispId = 21 };

  KcBubble3DObj(const CString& name, KcGraphicCanvas* canvas) : KcChart3DObj(name, canvas) {}

  KcSFString GetTheXValue() const { return m_xValue; }
  KcSFString GetTheYValue() const { return m_yValue; }
  KcSFString GetTheSizeValue() const { return m_sizeValue; }
  bool SetXValue(KcPropertyContext* context, const KcSFString& value);
  bool SetYValue(KcPropertyContext* context, const KcSFString& value);
  bool SetSizeValue(KcPropertyContext* context, const KcSFString& value);
  // The base's: the fill below under the chart's lock and busy flag.
  bool SetValue(KcPropertyContext* context, const KcSFString& value) override {
    return KcChart3DObj::SetValue(context, value);
  }

  KeChartStyle GetDefaultChartStyle() override { return BubbleStyle; }
  // Axis 0 (x) the category labels, the rows' numbers; no y texts.
  KeAxisDataType GetAxisDataType(int axis) const override;

  KiClassInfo* GetClassInfo() override { return GetClassInfoStatic(); }
  static KiClassInfo* GetClassInfoStatic();
  static void GetPropertySet(KcPropertyInfoDLP* list);
  bool GetPropertyInfo(KcPropertyInfoDLP* list) override;
  bool GetProperty(LONG dispId, KcFieldVariant& value) override;
  KcPropertyTarget* GetPropertyInterface(LONG dispId) override;
  bool SetPropertyEx(KcPropertyContext* context, const CString& identifier, LONG dispId,
                     KcFieldVariant& value) override;

 protected:
  ~KcBubble3DObj() override = default;
  // The rows copied, then one bubble series, a point per row coloured
  // unless ScriptMode, the default look when DefaultFormatting.
  bool FillControl(KcPropertyContext* context) override;

 private:
  void FormatBubbleLook(IDualChart* chart, IDualBubbleSeries* bubbles, IDualSeries* series);

  KcSFString m_xValue;
  KcSFString m_yValue;
  KcSFString m_sizeValue;
};

using KcBubble3DObjList = TPtrList<KcBubble3DObj>;
using KcBubble3DObjListIter = TPtrListIterator<KcBubble3DObj>;
