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

#include <vector>

#include "axl/charts3d/widget3d_obj.h"
#include "datapak/ptr_list.h"
#include "gpk/props/int_field.h"
#include "platform/afx/ole/dispatch_map.h"

class KcCellset;
class KcLegend3DHost;
class KcRowDLP;

class KcLegend3DObj : public KcWidget3DObj {
 public:
  enum : LONG {
    AfterQuery = -2,
    LegendDataMouse = OwnMouse,
    LegendBaseMouse = 53,
    LegendDataMouseClick = OwnMouseClick,
  };
  // The legend's own rows, and the widget base's rows it moves (Title 19,
  // Font 20, Overrides 21 to MouseMode 26).
  enum : LONG {
    ValueDispId = 7,
    QueryDispId = 12,
    SwapAxesDispId = 17,
    ColorSeqDispId = 18,
    LegendTitleDispId = 19,
    LegendFontDispId = 20,
    LegendOverridesDispId = 21,
    LegendRotationDispId = 22,
    LegendElevationDispId = 23,
    LegendZoomDispId = 24,
    LegendProjectionTypeDispId = 25,
    LegendMouseModeDispId = 26,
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
  };

  KcLegend3DObj(const CString& name, KcGraphicCanvas* canvas);

  // -------------------------------------------------------------- accessors
  KcSFString GetValue() const { return m_value; }
  KcSFString GetQuery() const { return m_query; }
  KcSFBool GetSwapAxes() const { return m_swapAxes; }
  KcSFString GetColorSeq() const { return m_colorSeq; }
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

  // ---------------------------------------------------------------- setters
  // Each stores the value and answers true, but SetValue.
  bool SetQuery(const KcSFString& value) { return m_query = value, true; }
  bool SetSwapAxes(const KcSFBool& value) { return m_swapAxes = value, true; }
  bool SetColorSeq(const KcSFString& value) { return m_colorSeq = value, true; }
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

  // The data trigger (above): false, storing nothing, from inside a running
  // SetValue; else the value is stored and the answer is true.
  bool SetValue(KcPropertyContext* context, const KcSFString& value);
  void DoLegend(KcCellset* cellset, KcPropertyContext* context);
  void DoLegend(const KcRowDLP* rows, KcPropertyContext* context);
  void ApplyOverrides();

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
  bool SetPropertyEx(KcPropertyContext* context, const CString& identifier, LONG dispId,
                     KcFieldVariant& value) override;

  // ---------------------------------------------------------------- events
  static bool ClassObjectGetEventDispIds(CDWordArray& ids);
  static bool ClassObjectGetEventName(LONG id, CString& name);
  static bool ClassObjectGetEventParams(LONG id, KcVariableDLP* params);
  void FireAfterQuery(IDispatch* control) { FireWidgetEvent(AfterQuery, control); }
  void FireParameterChange(IDispatch*) {}
  // A left click (action 0) becomes LegendDataMouseClick.
  void FireLegendDataMouse(LONG row, LONG column, const MouseValues& mouse);
  void FireLegendDataMouseClick(LONG row, LONG column, const MouseValues& mouse);
  void FireLegendBaseMouse(const MouseValues& mouse) { PostMouse(LegendBaseMouse, {}, mouse); }

 protected:
  ~KcLegend3DObj() override = default;

 private:
  // The data event: row, column, the mouse state, the item's caption.
  void FireDataEvent(LONG id, LONG row, LONG column, const MouseValues& mouse);
  // The fill of both DoLegend forms from the items' captions; `found`
  // false (rows without the ValueField column) sizes the grid only.
  void FillLegend(const std::vector<CString>& captions, bool found, KcPropertyContext* context);
  void FireWidgetEvent(LONG id, IDispatch* control) { korvane::charts3d::FireWidgetEvent(this, id, control); }

  KcSFString m_value;
  KcSFString m_query;
  KcSFBool m_swapAxes{false};
  KcSFString m_colorSeq;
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
};

// The legend's host window: the kit's legend from template 15392 (control
// 2052), its window subclassed, its mouse events turned into the legend's.
class KcLegend3DHost : public KcWidget3DHost {
 public:
  static constexpr UINT kTemplateId = 15392;
  static constexpr UINT kControlId = 2052;

  explicit KcLegend3DHost(KcLegend3DObj* owner);
  KcLegend3DObj* GetLegend3DObj() const;
  // The control's IDualLegend with a reference for the caller, or null.
  IDualLegend* GetDispatch();

  void OnLegendDataMouse(long row, long column, LPDISPATCH state);
  void OnLegendBaseMouse(LPDISPATCH state);

 protected:
  // With default formatting, the plain frame; the items come with Value.
  void StartUp(IDispatch* control) override;
  void PutRedraw(IDispatch* control, bool redraw) override;
  DECLARE_EVENTSINK_MAP()
};

// Legends, not owned.
class KcLegend3DObjList : public TPtrList<KcLegend3DObj> {
 public:
  KcLegend3DObjList() = default;
  KcLegend3DObjList(const KcLegend3DObjList& other) = default;
};
using KcLegend3DObjListIter = TPtrListIterator<KcLegend3DObj>;
