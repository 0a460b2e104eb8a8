// The 3D pie charts: the pie, the smooth pie and the torus, which differ
// only in the pie style they give the kit's pie series. A pie is a chart
// object that leaves most of the base aside: it keeps its own members and
// property table (the slice values' and labels' columns, WedgeValue and
// WedgeLabel, instead of the row, column and value fields), its own
// SetValue, which reads the bound query's rows, one slice per row, and its
// own host window, which makes the control from template 301. Its data
// mouse events name the value and label of the slice under the mouse.
//
// SetValue copies the rows' two texts while the binding's row lock is held
// and fills the control after letting go. It holds the base's busy flag
// for the fill, so that a SetValue from an event handler during the fill
// answers false; a failed control call ends the fill as in the base (one
// report, redraw back on, the value not stored, no AfterQuery).
#pragma once

#include <vector>

#include "axl/charts3d/chart3d_obj.h"

class KcDataBindObj;

namespace korvane::charts3d {

// The two texts of a bound row a slice takes: its value and its label.
struct SliceText {
  CString value;
  CString label;
};

// The rows' texts in the two columns (empty where a row lacks one), read
// while the binding's row lock is held, the lock let go however it ends.
std::vector<SliceText> TakeSliceTexts(KcDataBindObj* binding, const CString& valueColumn, const CString& labelColumn);

}  // namespace korvane::charts3d

class KcPie3DObj : public KcChart3DObj {
 public:
  // The pie shapes of the kit's pie series.
  enum KePieStyle : int { PieStyle = 0, TorusStyle = 1, SmoothPieStyle = 2 };
  // The pie's own dispatch ids.
  enum KePieDispIds : LONG {
    PieLocationDispId = 1,
    PieWidthDispId = 2,
    PieHeightDispId = 3,
    PieBorderTypeDispId = 5,
    PieVisibilityDispId = 6,
    PieValueDispId = 7,
    PieQueryDispId = 12,
    WedgeValueDispId = 13,
    WedgeLabelDispId = 14,
    PieScriptModeDispId = 15,
    PieDefaultFormattingDispId = 16,
    PieColorSeqDispId = 17,
    PieTitleDispId = 18,
    PieFontDispId = 19,
    PieOverridesDispId = 20,
    PieRotationDispId = 21,
    PieElevationDispId = 22,
    PieZoomDispId = 23,
    PieProjectionTypeDispId = 24,
    PieMouseModeDispId = 25,
    PieLegendModeDispId = 26,
    PieLegendPlacementDispId = 27,
    PieLegendTypeDispId = 28,
    PieHideLabelsDispId = 29,
    PieAboutDataDispId = 99,
    PieDispatchDataDispId = 100,
  };

  KcPie3DObj(const CString& name, KcGraphicCanvas* canvas);

  // -------------------------------------------------------------- accessors
  // The rest are the base's.
  KcSFString GetWedgeValue() const { return m_wedgeValue; }
  KcSFString GetWedgeLabel() const { return m_wedgeLabel; }

  // ---------------------------------------------------------------- setters
  // Each stores the value and answers true; SetQuery and SetWedgeValue also
  // rebuild the Value text (ValueText). None talks to the control. The
  // rest are the base's.
  bool SetQuery(KcPropertyContext* context, const KcSFString& value);
  bool SetWedgeValue(KcPropertyContext* context, const KcSFString& value);
  bool SetWedgeLabel(KcPropertyContext* context, const KcSFString& value);

  // The formula `field` over the query and the value column, each name
  // quoted with the quote kind it does not hold, and one holding both
  // written as pieces joined by + (the formula language has no escapes).
  static CString ValueText(const CString& query, const CString& wedgeValue);

  // The entry point of data (see the header comment): false when called
  // during a fill, when the control does not answer IDualChart (after the
  // "Query interace failed" box) or when a control call fails; else the
  // value is stored and the answer is true.
  bool SetValue(KcPropertyContext* context, const KcSFString& value) override;
  virtual KePieStyle GetDefaultPieStyle() { return PieStyle; }
  void ApplyOverrides() override;

  // --------------------------------------------------------------- windows
  KcControlHostWnd* CreateHostWnd() override;

  // ------------------------------------------------------------ properties
  KiClassInfo* GetClassInfo() override { return GetClassInfoStatic(); }
  static KiClassInfo* GetClassInfoStatic();
  static void GetPropertySet(KcPropertyInfoDLP* list);
  bool GetPropertyInfo(KcPropertyInfoDLP* list) override;
  bool GetProperty(LONG dispId, KcFieldVariant& value) override;
  KcPropertyTarget* GetPropertyInterface(LONG dispId) override;
  bool SetPropertyEx(KcPropertyContext* context, const CString& identifier, LONG dispId,
                     KcFieldVariant& value) override;
  void OnPropertiesBegin(KcPropertyContext* context) override;
  void OnPropertiesComplete(KcPropertyContext* context) override;

  // ---------------------------------------------------------------- events
  // The base's events; DataMouse and DataMouseClick name XIndex, YIndex,
  // ZIndex, SliceValue and SliceLabel, then the thirteen mouse values.
  bool GetEventDispIds(CDWordArray& ids) const override { return ClassObjectGetEventDispIds(ids); }
  bool GetEventName(LONG id, CString& name) const override { return ClassObjectGetEventName(id, name); }
  bool GetEventParams(LONG id, KcVariableDLP* params) const override {
    return ClassObjectGetEventParams(id, params);
  }
  static bool ClassObjectGetEventParams(LONG id, KcVariableDLP* params);
  // A left click (action 0) becomes DataMouseClick; both read the point
  // (x, y, z) the control reported: its value ("%f") and label.
  void FireDataMouse(LONG x, LONG y, LONG z, const MouseValues& mouse);
  void FireDataMouseClick(LONG x, LONG y, LONG z, const MouseValues& mouse);

 protected:
  ~KcPie3DObj() override = default;

 private:
  // The fill of SetValue; a control error leaves it.
  bool FillPie(KcPropertyContext* context);
  void DefaultLook(IDualChart* chart, IDualPieSeries* pie, IDualSeries* series);
  void FireSliceEvent(KeEventDispIds id, LONG x, LONG y, LONG z, const MouseValues& mouse);

  KcSFString m_wedgeValue;
  KcSFString m_wedgeLabel;
};

class KcPie3DSmoothObj : public KcPie3DObj {
 public:
  KcPie3DSmoothObj(const CString& name, KcGraphicCanvas* canvas) : KcPie3DObj(name, canvas) {}
  KePieStyle GetDefaultPieStyle() override { return SmoothPieStyle; }

 protected:
  ~KcPie3DSmoothObj() override = default;
};

class KcTorus3DObj : public KcPie3DObj {
 public:
  KcTorus3DObj(const CString& name, KcGraphicCanvas* canvas) : KcPie3DObj(name, canvas) {}
  KePieStyle GetDefaultPieStyle() override { return TorusStyle; }

 protected:
  ~KcTorus3DObj() override = default;
};

// The pie host's control window, subclassed.
class KcPie3D : public CWnd {
 public:
  DECLARE_DYNCREATE(KcPie3D)
};

// The host window of a pie: the chart control of template 301 (control
// 303), its window subclassed into a KcPie3D, the saved state restored with
// the drawing held unless scripts own the look, its events turned into the
// pie's.
class KcPie3DHost : public KcControlHostWnd {
 public:
  static constexpr UINT kTemplateId = 301;
  static constexpr UINT kControlId = 303;

  explicit KcPie3DHost(KcPie3DObj* owner);

  CWnd* GetControlWnd() const override {
    return m_pie.m_hWnd != nullptr ? const_cast<KcPie3D*>(&m_pie) : nullptr;
  }
  // The owner as a pie; null for another class or none.
  KcPie3DObj* GetPie3DObj() const;

  // 30324 through the owner's error report.
  void OnFailToLoadControls() override;
  void PaintChildWindows(HWND window, CDC* dc, CPoint point) override;

  void OnBackgroundMouse(LPDISPATCH state);
  void OnLabelMouse(long itemIndex, LPDISPATCH state);
  void OnDataMouse(long x, long y, long z, LPDISPATCH state);
  void OnChartWallMouse(long wall, LPDISPATCH state);
  void OnLegendDataMouse(long row, long column, LPDISPATCH state);
  void OnLegendMouse(LPDISPATCH state);
  void OnAxisMouse(long axis, LPDISPATCH state);

 protected:
  afx_msg int OnCreate(LPCREATESTRUCT lpcs);
  afx_msg void OnDestroy();
  DECLARE_MESSAGE_MAP()
  DECLARE_EVENTSINK_MAP()

 private:
  KcPie3DObj* EventPie(LPDISPATCH state, KcChart3DObj::MouseValues& mouse);

  KcPie3D m_pie;
};

using KcPie3DObjList = TPtrList<KcPie3DObj>;
using KcPie3DObjListIter = TPtrListIterator<KcPie3DObj>;
using KcPie3DSmoothObjList = TPtrList<KcPie3DSmoothObj>;
using KcPie3DSmoothObjListIter = TPtrListIterator<KcPie3DSmoothObj>;
using KcTorus3DObjList = TPtrList<KcTorus3DObj>;
using KcTorus3DObjListIter = TPtrListIterator<KcTorus3DObj>;
