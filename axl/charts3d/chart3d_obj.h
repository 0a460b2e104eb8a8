// The 3D chart objects' base: a control object whose host window holds the
// Korvane 3D kit's chart control (kit3d/), driven through its dual
// interfaces.
//
// KcChart3DObj publishes the properties every chart type shares (the query
// and its row, column and value fields, the view angles and zoom, the
// legend, the mouse mode, overrides, default formatting, the colour
// sequence, the axes' labels) and the chart's events. Its Value property is
// the road of a query's data into the chart: SetValue takes the rows or the
// cellset that the context's most recent glyph, a data binding, holds at
// that moment, turns rows into a two-axis cellset and hands it to the chart
// type's DoChart. The binding's data is copied (a cellset) or converted
// (rows) while the binding's lock is held; DoChart runs on the copy after
// the lock is let go, under the chart's own lock and busy flag. A failed
// control call (korvane::ole::ComError) ends the fill: it is reported
// through the property context, redraw is turned back on, the value is not
// stored and no AfterQuery follows.
//
// KcChart3DHost makes the control from dialog template 300 (control 302,
// with the state of a fresh chart), restores the chart's saved state unless
// scripts own the look, fires Initialization, and turns the control's seven
// mouse events into the chart's eight (a left click on a data point is
// DataMouseClick), posted to the scene's event methods.
#pragma once

#include <atomic>
#include <functional>
#include <initializer_list>
#include <span>

#include "axl/controls/control_host_wnd.h"
#include "axl/controls/control_obj.h"
#include "axl/charts3d/chart_events.h"
#include "datapak/ptr_list.h"
#include "gpk/axes/axes_labels_obj.h"
#include "gpk/props/bool_field.h"
#include "gpk/props/enum_field.h"
#include "gpk/props/float_field.h"
#include "gpk/props/property_target.h"
#include "gpk/props/string_field.h"
#include "kit3d/kit3d_interfaces.h"
#include "platform/afx/ole/dispatch_map.h"

class KcCellset;
class KcChart3DHost;
class KcPosition;
class KcRowDLP;
class KcVariableDLP;

class KcChart3DObj : public KcControlObj {
 public:
  // The event dispatch ids, in the order the event table lists them.
  enum KeEventDispIds : LONG {
    Initialization = -1,
    AfterQuery = -2,
    BackgroundMouse = 50,
    LabelMouse = 51,
    DataMouse = 52,
    DataMouseClick = 105,
    ChartWallMouse = 53,
    LegendDataMouse = 54,
    LegendMouse = 55,
    AxisMouse = 56,
  };
  // The chart types' default styles.
  enum KeChartStyle : int {
    BarStyle = 0,
    ColumnStyle = 1,
    ObliqueStyle = 2,
    AreaStyle = 3,
    RibbonStyle = 4,
    SurfaceStyle = 5,
    PointStyle = 6,
    BubbleStyle = 7,
    StackedBarStyle = 8,
    StackedLineStyle = 9,
    StackedAreaStyle = 10,
    StockStyle = 11,
    FloatingBarStyle = 12,
    RadarStyle = 13,
    PolarStyle = 14,
    ShmooStyle = 15,
    StackedColumnStyle = 16,
  };
  // The label collection that carries an axis' texts.
  enum KeAxisDataType : int {
    NoAxisData = 0,
    CategoryLabelsData = 1,
    ValueLabelsData = 2,
    SeriesLabelsData = 3,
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
    LegendModeDispId = 27,
    LegendPlacementDispId = 28,
    LegendTypeDispId = 29,
    RowFieldDispId = 31,
    ColumnFieldDispId = 32,
    ValueFieldDispId = 33,
    HideLabelsDispId = 34,
    AxesLabelsDispId = 35,
    AboutDataDispId = 99,
    DispatchDataDispId = 100,
  };

  KcChart3DObj(const CString& name, KcGraphicCanvas* canvas);

  // A chart class that publishes the base's properties under other
  // dispatch ids: each moved base id with the class's id (0: the class
  // does not publish it). Ids not listed are the base's own.
  struct DispIdMove {
    LONG baseId;
    LONG ownId;
  };
  // The class's id of a base property (0 when it is not published).
  static LONG OwnDispId(std::span<const DispIdMove> moves, LONG baseId);
  // The base's id of a class's id; -1 for an id that names no base
  // property of the class.
  static LONG BaseDispId(std::span<const DispIdMove> moves, LONG ownId);

  // -------------------------------------------------------------- accessors
  KcSFString GetAboutData() const { return m_aboutData; }
  KcSFString GetDispatchData() const { return m_dispatchData; }
  KcSFString GetValue() const { return m_value; }
  KcSFString GetQuery() const { return m_query; }
  KcSFString GetColorSeq() const { return m_colorSeq; }
  KcSFString GetRowField() const { return m_rowField; }
  KcSFString GetColumnField() const { return m_columnField; }
  KcSFString GetValueField() const { return m_valueField; }
  KcSFBool GetSwapAxes() const { return m_swapAxes; }
  KcSFBool GetHideLabels() const { return m_hideLabels; }
  KcSFBool GetOverrides() const { return m_overrides; }
  KcSFBool GetDefaultFormatting() const { return m_defaultFormatting; }
  KcSFBool GetScriptMode() const { return m_scriptMode; }
  KcSFFloat GetRotation() const { return m_rotation; }
  KcSFFloat GetElevation() const { return m_elevation; }
  KcSFFloat GetZoom() const { return m_zoom; }
  KcSFEnum GetProjectionType() const { return m_projectionType; }
  KcSFEnum GetMouseMode() const { return m_mouseMode; }
  KcSFEnum GetLegendMode() const { return m_legendMode; }
  KcSFEnum GetLegendPlacement() const { return m_legendPlacement; }
  KcSFEnum GetLegendType() const { return m_legendType; }
  KcAxesLabelsObj* GetAxesLabels() { return &m_axesLabels; }
  // Default formatting applies: DefaultFormatting on and ScriptMode off.
  bool IsDefaultFormattingOn() const { return m_defaultFormatting.GetValue() && !m_scriptMode.GetValue(); }

  // ---------------------------------------------------------------- setters
  // Each stores the value and answers true; none talks to the control.
  bool SetAboutData(KcPropertyContext* context, const KcSFString& value);
  bool SetDispatchData(KcPropertyContext* context, const KcSFString& value);
  bool SetQuery(KcPropertyContext* context, const KcSFString& value);
  bool SetColorSeq(KcPropertyContext* context, const KcSFString& value);
  bool SetRowField(KcPropertyContext* context, const KcSFString& value);
  bool SetColumnField(KcPropertyContext* context, const KcSFString& value);
  bool SetValueField(KcPropertyContext* context, const KcSFString& value);
  bool SetSwapAxes(const KcSFBool& value);
  bool SetHideLabels(const KcSFBool& value);
  bool SetOverrides(const KcSFBool& value);
  bool SetDefaultFormatting(const KcSFBool& value);
  bool SetScriptMode(const KcSFBool& value);
  bool SetRotation(const KcSFFloat& value);
  bool SetElevation(const KcSFFloat& value);
  bool SetZoom(const KcSFFloat& value);
  bool SetProjectionType(const KcSFEnum& value);
  bool SetMouseMode(const KcSFEnum& value);
  bool SetLegendMode(const KcSFEnum& value);
  bool SetLegendPlacement(const KcSFEnum& value);
  bool SetLegendType(const KcSFEnum& value);

  // The entry point of data (above). False, changing nothing, when called
  // from inside a running SetValue or when the control does not answer
  // IDualChart; false, with the failure reported, when a control call
  // fails; else the value is stored and the answer is true. The pie family
  // has its own, reached through this one too.
  virtual bool SetValue(KcPropertyContext* context, const KcSFString& value);

  // ------------------------------------------------- the chart types' part
  // The rows form: the rows as a cellset (ConvertRowsetToCellset), then the
  // cellset form; nothing when no cellset results.
  virtual void DoChart(const KcRowDLP* rows, KcPropertyContext* context);
  // Fills the control from the cellset; nothing in the base.
  virtual void DoChart(KcCellset* cellset, KcPropertyContext* context);
  virtual void formatAxisText(IDualTextEx* text);
  virtual void formatLightModel(IDualChart* chart);
  virtual KeChartStyle GetDefaultChartStyle() { return BarStyle; }
  // The view, mouse and legend properties into the control, when it lives.
  virtual void ApplyOverrides();
  virtual KeAxisDataType GetAxisDataType(int axis) const;

  // A new cellset from the rows with this chart's fields; null for missing
  // fields or rows, and null with one report through the context for rows
  // that would make too many cells.
  KcCellset* ConvertRowsetToCellset(const KcRowDLP* rows, KcPropertyContext* context = nullptr);
  static double TextToNumber(const CString& text);
  // Shared by the chart types' DoChart: the caption of a position, its
  // members' captions joined by one space.
  static CString PositionCaption(const KcPosition* position);
  // The text of the label that carries the x (GetXData) or y (GetYData)
  // index of a data point; false when there is none.
  bool GetXData(int index, CString& text);
  bool GetYData(int index, CString& text);

  // --------------------------------------------------------------- windows
  KcControlHostWnd* CreateHostWnd() override;
  KcChart3DHost* GetChart3DHost() const;
  // The control's IDualChart when the host, its control window and that
  // window's handle live and the control answers; else empty.
  korvane::ole::ComPtr<IDualChart> GetChartControl() const;
  // The chart's lock (SetValue holds it) and whether a SetValue runs.
  bool IsBusy() const { return m_busy; }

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
  bool GetEventDispIds(CDWordArray& ids) const override { return ClassObjectGetEventDispIds(ids); }
  bool GetEventName(LONG id, CString& name) const override { return ClassObjectGetEventName(id, name); }
  bool GetEventParams(LONG id, KcVariableDLP* params) const override {
    return ClassObjectGetEventParams(id, params);
  }
  static bool ClassObjectGetEventDispIds(CDWordArray& ids);
  // A name that cannot be loaded is reported (1016) and answers false.
  static bool ClassObjectGetEventName(LONG id, CString& name);
  // The event's own parameters, then the thirteen mouse-state parameters of
  // a mouse event; false for an id outside the table.
  static bool ClassObjectGetEventParams(LONG id, KcVariableDLP* params);

  // At once, to the host's execution object.
  void FireInitialization(IDispatch* control);
  void FireAfterQuery(IDispatch* control);
  void FireEvent(KeEventDispIds id, IDispatch* control, KcVariableDLP* params);
  // Posted through the host to the scene's event methods.
  using MouseValues = korvane::charts3d::MouseEventValues;
  void FireBackgroundMouse(const MouseValues& mouse);
  void FireLabelMouse(LONG itemIndex, const MouseValues& mouse);
  // A left click (action 0) becomes DataMouseClick.
  void FireDataMouse(LONG x, LONG y, LONG z, const MouseValues& mouse);
  void FireDataMouseClick(LONG x, LONG y, LONG z, const MouseValues& mouse);
  void FireChartWallMouse(LONG wall, const MouseValues& mouse);
  void FireLegendDataMouse(LONG row, LONG column, const MouseValues& mouse);
  void FireLegendMouse(const MouseValues& mouse);
  void FireAxisMouse(LONG axis, const MouseValues& mouse);

  // ---------------------------------------------------------------- drawing
  // Off the screen the control prints its picture; on it the windows paint.
  void PerformDraw(KcDrawContext* dc) override;
  DWORD GetExWindowStyle() const override {
    return KcControlObj::GetExWindowStyle() & ~static_cast<DWORD>(WS_EX_CLIENTEDGE);
  }

 protected:
  ~KcChart3DObj() override = default;
  // A fill under the busy flag, for SetValue and the chart types with a
  // SetValue of their own: false, running nothing, while a fill runs; a
  // failed control call (ComError) ends the fill with one report through
  // the context and redraw back on, answering false; else fill's answer.
  bool RunFill(KcPropertyContext* context, const std::function<bool()>& fill);

  // Steps 4 on of SetValue, under the lock and busy flag: the binding's
  // data into the control. True stores the value; a control error leaves
  // it. The row charts read the rows themselves.
  virtual bool FillControl(KcPropertyContext* context);

  // The base's property set renumbered by the moves, with the class's own
  // rows (their defaults in `ownDefaults`) after ColorSeq.
  static void BuildPropertySet(KcPropertyInfoDLP* list, std::span<const DispIdMove> moves,
                               std::span<const tagPROPINITDATA> ownRows, const KcFieldVector& ownDefaults);
  // The base's members for a class's id through the moves.
  bool GetMovedProperty(std::span<const DispIdMove> moves, LONG dispId, KcFieldVariant& value);
  KcPropertyTarget* GetMovedPropertyInterface(std::span<const DispIdMove> moves, LONG dispId);
  bool SetMovedPropertyEx(std::span<const DispIdMove> moves, KcPropertyContext* context, const CString& identifier,
                          LONG dispId, KcFieldVariant& value);

 private:
  // Posts a mouse event through the host: its own integers (named as the
  // event table names them), then the mouse state.
  void PostMouseEvent(KeEventDispIds id, std::initializer_list<LONG> own, const MouseValues& mouse);
  // The data events' parameters.
  void FireDataEvent(KeEventDispIds id, LONG x, LONG y, LONG z, const MouseValues& mouse);
  bool GetAxisData(int axis, int index, CString& text);
  // The binding's data, copied under its lock: a cellset, or the rows
  // turned into one; null when it holds neither.
  KcCellset* TakeBindingData(KcPropertyContext* context);
  bool SetClippedView(KcPropertyContext* context, const CString& identifier, LONG dispId, LONG reportId,
                      double value);
  // SetPropertyEx for the base's id `dispId`, a failure reported under the
  // class's id `reportId`.
  bool SetBaseProperty(KcPropertyContext* context, const CString& identifier, LONG dispId, LONG reportId,
                       KcFieldVariant& value);

  std::atomic<bool> m_busy{false};
  CCriticalSection m_chartLock;

 protected:
  // The properties' storage, shared with the pie chart, which publishes
  // them under its own table.
  KcSFString m_aboutData;
  KcSFString m_dispatchData;
  KcSFString m_value;
  KcSFString m_query;
  KcSFBool m_scriptMode{false};
  KcSFBool m_defaultFormatting{true};
  KcSFBool m_swapAxes{false};
  KcSFString m_colorSeq;
  KcSFBool m_hideLabels{false};
  KcSFBool m_overrides{false};
  KcSFFloat m_rotation{270.0};
  KcSFFloat m_elevation{0.0};
  KcSFFloat m_zoom{120.0};
  KcSFEnum m_projectionType{0};
  KcSFEnum m_mouseMode{0};
  KcSFEnum m_legendMode{0};
  KcSFEnum m_legendPlacement{0};
  KcSFEnum m_legendType{0};
  KcSFString m_rowField;
  KcSFString m_columnField;
  KcSFString m_valueField;
  KcAxesLabelsObj m_axesLabels;
};

// The host window of a chart: the chart control of template 300, its window
// subclassed, its events turned into the chart's.
class KcChart3DHost : public KcControlHostWnd {
 public:
  static constexpr UINT kTemplateId = 300;
  static constexpr UINT kControlId = 302;

  explicit KcChart3DHost(KcChart3DObj* owner);

  CWnd* GetControlWnd() const override {
    return m_controlWnd.m_hWnd != nullptr ? const_cast<CWnd*>(&m_controlWnd) : nullptr;
  }
  // The owner as a chart; null for another class or none.
  KcChart3DObj* GetChart3DObj() const;
  // The control's IDualChart with a reference for the caller; null when
  // there is none.
  IDualChart* GetDispatch();
  // Drops the reference GetDispatch gave.
  void ReleaseDispatch(IDualChart* chart);

  // 30324 through the owner's error report.
  void OnFailToLoadControls() override;
  // Into a printing context: the control's picture at the host's size.
  void PaintChildWindows(HWND window, CDC* dc, CPoint point) override;

  // The control's events (its mouse-state object last).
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
  // The chart of the event's owner and the mouse state read; null when
  // there is no chart or the state cannot be read.
  KcChart3DObj* EventChart(LPDISPATCH state, KcChart3DObj::MouseValues& mouse);

  CWnd m_controlWnd;
};

namespace korvane::charts3d {

// What the chart hosts share. Subclasses the template's control `id` into
// `window` and ties the site to it; false when there is no such control.
bool AttachChartControl(KcControlHostWnd* host, UINT id, CWnd& window);
// Unties and unsubclasses the window.
void DetachChartControl(CWnd& window);
// The control's IDualChart with a reference for the caller, or null.
IDualChart* ChartDispatchOf(CWnd& window);
// Into a printing context of the owner's: the control's picture at the
// host's size; false (nothing drawn) for a context of another kind.
bool PrintChartPicture(KcControlHostWnd* host, KcControlObj* owner, IDualChart* chart, CDC* dc);

}  // namespace korvane::charts3d

// Charts, not owned.
using KcChart3DObjList = TPtrList<KcChart3DObj>;
using KcChart3DObjListIter = TPtrListIterator<KcChart3DObj>;
