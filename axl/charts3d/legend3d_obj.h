// The 3D legend object (control type 23, "Legend3DObj"): a legend of
// coloured 3D marks with captions, drawn by the Korvane 3D kit's legend
// control (kit3d/legend_control.h) in the host's window, filled from query
// data.
//
// Its Value is the road of data: SetValue takes the cellset or the rows the
// context's most recent glyph holds when that glyph is a data binding, and
// fills the legend (DoLegend) two items to a row: the positions of the
// cellset's last axis (its first with SwapAxes), or the rows' ValueField
// texts. With default formatting each item is coloured: entry i mod N of
// the world's colour sequence named by ColorSeq (every colour used), else a
// colour drawn from korvane::CrtRandom seeded with 1 at every fill (each
// channel a draw mod 256), then the legend gets its look; Overrides pushes
// the view, mouse and grid properties afterwards; AfterQuery follows a
// fill. A cellset without axes gives an empty legend; a ValueField that
// names no column sizes the grid and stops, firing nothing.
//
// SetValue runs under the object's lock with a busy flag that refuses a
// nested call. A failed kit call ends the fill, is reported once through
// OnControlError, and leaves the flag clear and redraw on, so the next
// Value works.
#pragma once

#include <atomic>
#include <vector>

#include "axl/charts3d/chart_events.h"
#include "axl/controls/control_host_wnd.h"
#include "axl/controls/control_obj.h"
#include "datapak/ptr_list.h"
#include "gpk/props/bool_field.h"
#include "gpk/props/enum_field.h"
#include "gpk/props/float_field.h"
#include "gpk/props/int_field.h"
#include "gpk/props/string_field.h"
#include "kit3d/kit3d_interfaces.h"
#include "platform/afx/ole/dispatch_map.h"

class KcCellset;
class KcLegend3DHost;
class KcRowDLP;

class KcLegend3DObj : public KcControlObj {
 public:
  enum KeEventDispIds : LONG {
    Initialization = -1,
    AfterQuery = -2,
    BackgroundMouse = 50,
    LabelMouse = 51,
    LegendDataMouse = 52,
    LegendBaseMouse = 53,
    LegendDataMouseClick = 105,
  };
  enum : LONG {
    LocationDispId = 1,
    WidthDispId = 2,
    HeightDispId = 3,
    BorderTypeDispId = 5,
    VisibilityDispId = 6,
    ValueDispId = 7,
    QueryDispId = 12,
    ScriptModeDispId = 15,
    DefaultFormattingDispId = 16,
    SwapAxesDispId = 17,
    ColorSeqDispId = 18,
    TitleDispId = 19,
    FontDispId = 20,
    OverridesDispId = 21,
    RotationDispId = 22,
    ElevationDispId = 23,
    ZoomDispId = 24,
    ProjectionTypeDispId = 25,
    MouseModeDispId = 26,
    ValueFieldDispId = 28,
    BaseDistanceDispId = 29,
    BaseExtraSizeDispId = 30,
    BaseWidthDispId = 31,
    CellHeightDispId = 32,
    CellWidthDispId = 33,
    ColCountDispId = 34,
    HasBaseDispId = 35,
    MarkShapeDispId = 36,
    MarkSizeDispId = 37,
    RowCountDispId = 38,
    AboutDataDispId = 99,
    DispatchDataDispId = 100,
  };

  KcLegend3DObj(const CString& name, KcGraphicCanvas* canvas);

  // -------------------------------------------------------------- accessors
  KcSFString GetValue() const { return m_value; }
  KcSFString GetQuery() const { return m_query; }
  KcSFBool GetSwapAxes() const { return m_swapAxes; }
  KcSFString GetColorSeq() const { return m_colorSeq; }
  KcSFBool GetOverrides() const { return m_overrides; }
  KcSFFloat GetRotation() const { return m_rotation; }
  KcSFFloat GetElevation() const { return m_elevation; }
  KcSFFloat GetZoom() const { return m_zoom; }
  KcSFEnum GetProjectionType() const { return m_projectionType; }
  KcSFEnum GetMouseMode() const { return m_mouseMode; }
  KcSFString GetValueField() const { return m_valueField; }
  KcSFFloat GetBaseDistance() const { return m_baseDistance; }
  KcSFFloat GetBaseExtraSize() const { return m_baseExtraSize; }
  KcSFFloat GetBaseWidth() const { return m_baseWidth; }
  KcSFFloat GetCellHeight() const { return m_cellHeight; }
  KcSFFloat GetCellWidth() const { return m_cellWidth; }
  KcSFInt GetColCount() const { return m_colCount; }
  KcSFBool GetHasBase() const { return m_hasBase; }
  KcSFEnum GetMarkShape() const { return m_markShape; }
  KcSFFloat GetMarkSize() const { return m_markSize; }
  KcSFInt GetRowCount() const { return m_rowCount; }
  KcSFBool GetScriptMode() const { return m_scriptMode; }
  KcSFBool GetDefaultFormatting() const { return m_defaultFormatting; }
  KcSFString GetAboutData() const { return m_aboutData; }
  KcSFString GetDispatchData() const { return m_dispatchData; }

  // ---------------------------------------------------------------- setters
  // Each stores the value and answers true, but SetValue.
  bool SetQuery(const KcSFString& value) { return m_query = value, true; }
  bool SetSwapAxes(const KcSFBool& value) { return m_swapAxes = value, true; }
  bool SetColorSeq(const KcSFString& value) { return m_colorSeq = value, true; }
  bool SetOverrides(const KcSFBool& value) { return m_overrides = value, true; }
  bool SetRotation(const KcSFFloat& value) { return m_rotation = value, true; }
  bool SetElevation(const KcSFFloat& value) { return m_elevation = value, true; }
  bool SetZoom(const KcSFFloat& value) { return m_zoom = value, true; }
  bool SetProjectionType(const KcSFEnum& value) { return m_projectionType = value, true; }
  bool SetMouseMode(const KcSFEnum& value) { return m_mouseMode = value, true; }
  bool SetValueField(const KcSFString& value) { return m_valueField = value, true; }
  bool SetBaseDistance(const KcSFFloat& value) { return m_baseDistance = value, true; }
  bool SetBaseExtraSize(const KcSFFloat& value) { return m_baseExtraSize = value, true; }
  bool SetBaseWidth(const KcSFFloat& value) { return m_baseWidth = value, true; }
  bool SetCellHeight(const KcSFFloat& value) { return m_cellHeight = value, true; }
  bool SetCellWidth(const KcSFFloat& value) { return m_cellWidth = value, true; }
  bool SetColCount(const KcSFInt& value) { return m_colCount = value, true; }
  bool SetHasBase(const KcSFBool& value) { return m_hasBase = value, true; }
  bool SetMarkShape(const KcSFEnum& value) { return m_markShape = value, true; }
  bool SetMarkSize(const KcSFFloat& value) { return m_markSize = value, true; }
  bool SetRowCount(const KcSFInt& value) { return m_rowCount = value, true; }
  bool SetScriptMode(const KcSFBool& value) { return m_scriptMode = value, true; }
  bool SetDefaultFormatting(const KcSFBool& value) { return m_defaultFormatting = value, true; }
  bool SetAboutData(const KcSFString& value) { return m_aboutData = value, true; }
  bool SetDispatchData(const KcSFString& value) { return m_dispatchData = value, true; }

  // The data trigger (above): false, storing nothing, from inside a running
  // SetValue; else the value is stored and the answer is true.
  bool SetValue(KcPropertyContext* context, const KcSFString& value);
  void DoLegend(KcCellset* cellset, KcPropertyContext* context);
  void DoLegend(const KcRowDLP* rows, KcPropertyContext* context);
  void ApplyOverrides();
  bool IsBusy() const { return m_busy; }

  // --------------------------------------------------------------- windows
  KcControlHostWnd* CreateHostWnd() override;
  KcLegend3DHost* GetLegend3DHost() const;
  // The control's IDualLegend while the host and its control window live.
  korvane::ole::ComPtr<IDualLegend> GetLegendControl() const;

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

  // ---------------------------------------------------------------- events
  bool GetEventDispIds(CDWordArray& ids) const override { return ClassObjectGetEventDispIds(ids); }
  bool GetEventName(LONG id, CString& name) const override { return ClassObjectGetEventName(id, name); }
  bool GetEventParams(LONG id, KcVariableDLP* params) const override {
    return ClassObjectGetEventParams(id, params);
  }
  static bool ClassObjectGetEventDispIds(CDWordArray& ids);
  static bool ClassObjectGetEventName(LONG id, CString& name);
  static bool ClassObjectGetEventParams(LONG id, KcVariableDLP* params);

  using MouseValues = korvane::charts3d::MouseEventValues;
  void FireEvent(KeEventDispIds id, IDispatch* control);
  void FireInitialization(IDispatch* control) { FireEvent(Initialization, control); }
  void FireAfterQuery(IDispatch* control) { FireEvent(AfterQuery, control); }
  void FireParameterChange(IDispatch*) {}
  void FireBackgroundMouse(const MouseValues& mouse);
  void FireLabelMouse(LONG itemIndex, const MouseValues& mouse);
  // A left click (action 0) becomes LegendDataMouseClick.
  void FireLegendDataMouse(LONG row, LONG column, const MouseValues& mouse);
  void FireLegendDataMouseClick(LONG row, LONG column, const MouseValues& mouse);
  void FireLegendBaseMouse(const MouseValues& mouse);

  // ---------------------------------------------------------------- drawing
  void PerformDraw(KcDrawContext* dc) override { DrawOnScreenElsePrint(dc); }
  DWORD GetExWindowStyle() const override {
    return KcControlObj::GetExWindowStyle() & ~static_cast<DWORD>(WS_EX_CLIENTEDGE);
  }

 protected:
  ~KcLegend3DObj() override = default;

 private:
  // The data event: row, column, the mouse state, the item's caption.
  void FireDataEvent(KeEventDispIds id, LONG row, LONG column, const MouseValues& mouse);
  // The fill of both DoLegend forms from the items' captions; `found`
  // false (rows without the ValueField column) sizes the grid only.
  void FillLegend(const std::vector<CString>& captions, bool found, KcPropertyContext* context);
  bool IsDefaultFormattingOn() const { return m_defaultFormatting.GetValue() && !m_scriptMode.GetValue(); }

  std::atomic<bool> m_busy{false};
  CCriticalSection m_legendLock;
  KcSFString m_value;
  KcSFString m_query;
  KcSFBool m_swapAxes{false};
  KcSFString m_colorSeq;
  KcSFBool m_overrides{false};
  KcSFFloat m_rotation{270.0};
  KcSFFloat m_elevation{0.0};
  KcSFFloat m_zoom{120.0};
  KcSFEnum m_projectionType{0};
  KcSFEnum m_mouseMode{0};
  KcSFString m_valueField;
  KcSFFloat m_baseDistance{0.2};
  KcSFFloat m_baseExtraSize{0.0};
  KcSFFloat m_baseWidth{0.1};
  KcSFFloat m_cellHeight{0.5};
  KcSFFloat m_cellWidth{1.0};
  KcSFInt m_colCount{0};
  KcSFBool m_hasBase{true};
  KcSFEnum m_markShape{0};
  KcSFFloat m_markSize{0.2};
  KcSFInt m_rowCount{0};
  KcSFBool m_scriptMode{false};
  KcSFBool m_defaultFormatting{true};
  KcSFString m_aboutData;
  KcSFString m_dispatchData;
};

// The legend's host window: the kit's legend from template 15392 (control
// 2052), its window subclassed, its mouse events turned into the legend's.
class KcLegend3DHost : public KcControlHostWnd {
 public:
  static constexpr UINT kTemplateId = 15392;
  static constexpr UINT kControlId = 2052;

  explicit KcLegend3DHost(KcLegend3DObj* owner);

  CWnd* GetControlWnd() const override {
    return m_controlWnd.m_hWnd != nullptr ? const_cast<CWnd*>(&m_controlWnd) : nullptr;
  }
  KcLegend3DObj* GetLegend3DObj() const;
  // The control's IDualLegend with a reference for the caller, or null.
  IDualLegend* GetDispatch();
  // Drops one reference of the control (the argument is not looked at).
  void ReleaseDispatch(IDispatch* control);
  void OnInitialUpdate() override {}

  // 30341 through the owner's error report.
  void OnFailToLoadControls() override;
  // Into a printing context: the control's picture at the host's size.
  void PaintChildWindows(HWND window, CDC* dc, CPoint point) override;

  void OnBackgroundMouse(LPDISPATCH state);
  void OnLabelMouse(long itemIndex, LPDISPATCH state);
  void OnLegendDataMouse(long row, long column, LPDISPATCH state);
  void OnLegendBaseMouse(LPDISPATCH state);

 protected:
  afx_msg int OnCreate(LPCREATESTRUCT lpcs);
  afx_msg void OnDestroy();
  DECLARE_MESSAGE_MAP()
  DECLARE_EVENTSINK_MAP()

 private:
  KcLegend3DObj* EventLegend(LPDISPATCH state, KcLegend3DObj::MouseValues& mouse);

  CWnd m_controlWnd;
};

// Legends, not owned.
class KcLegend3DObjList : public TPtrList<KcLegend3DObj> {
 public:
  KcLegend3DObjList() = default;
  KcLegend3DObjList(const KcLegend3DObjList& other) = default;
};
using KcLegend3DObjListIter = TPtrListIterator<KcLegend3DObj>;
