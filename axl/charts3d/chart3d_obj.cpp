/*
 * Holds the common part of the 3D charts: data fetching, properties, mouse events and the window
 * hosting the control. SetValue locks the chart and runs FillControl through RunFill, which takes
 * a cellset from the data binding, passes it to the virtual DoChart, then applies axis labels and
 * overrides. In the other direction, the host's event sinks pass control events through EventChart
 * to the Fire methods, which build parameter lists for scripts. Chart pointers are fetched when
 * needed and may be empty, so callers test them.
 */
#include "axl/charts3d/chart3d_obj.h"

#include <cstdio>
#include <initializer_list>

#include "axl/charts3d/chart_data.h"
#include "axl/charts3d/chart_format.h"
#include "axl/charts3d/chart_steps.h"
#include "axl/charts3d/control_state_infos.h"
#include "axl/charts3d/widgets3d.h"
#include "axl/components/binary_string.h"
#include "axl/world/axl_context.h"
#include "axl/world/axl_module.h"
#include "axl/world/data_bind_obj.h"
#include "axl/world/execution_obj.h"
#include "datapak/cellset.h"
#include "datapak/ui_utilities.h"
#include "gpk/canvas/graphic_canvas.h"
#include "gpk/props/class_info.h"
#include "gpk/props/event_data.h"
#include "gpk/props/event_info.h"
#include "gpk/props/field_variant.h"
#include "gpk/props/field_vector.h"
#include "gpk/props/int_field.h"
#include "gpk/props/property_context.h"
#include "gpk/props/property_info.h"
#include "kit3d/kit3d.h"
#include "platform/afx/dc.h"
#include "platform/afx/ole/control_site.h"
#include "platform/afx/ole/occ_manager.h"
#include "platform/afx/win_app.h"
#include "resources/sharedres/axl_actions.h"
#include "resources/sharedres/axl_data.h"
#include "resources/sharedres/charts3d.h"
#include "resources/sharedres/gpk_axes.h"
#include "resources/sharedres/gpk_lists.h"
#include "resources/sharedres/gpk_shapes.h"
#include "resources/sharedres/resource.h"
#include "resources/sharedres/wormhole.h"

using korvane::ole::ComError;
using korvane::ole::ComPtr;

namespace {

// A lock held for a scope, let go however the scope is left.
class ScopedCall {
 public:
  // The lock is taken in the constructor body. If taking it throws, the destructor does not run,
  // so a lock that was never held is not released.
  ScopedCall(void (KcDataBindObj::*lock)(), void (KcDataBindObj::*unlock)(), KcDataBindObj* binding)
      : m_unlock(unlock), m_binding(binding) {
    (binding->*lock)();
  }
  // Copying is ruled out because two copies would unlock twice for one lock.
  ScopedCall(const ScopedCall&) = delete;
  ScopedCall& operator=(const ScopedCall&) = delete;
  ~ScopedCall() { (m_binding->*m_unlock)(); }

 private:
  void (KcDataBindObj::*m_unlock)();
  KcDataBindObj* m_binding;
};

// Builds a named integer variable and adds it to the list. The Release gives up the reference from
// creation, so the list is what keeps the variable alive afterwards.
void AppendInt(KcVariableDLP* list, const char* name, LONG value) {
  auto* variable = new KcVariable(name, true, SFInt);
  variable->SetValue(new KcSFInt(static_cast<int>(value)));
  list->AddTail(variable);
  variable->Release();
}

// As AppendInt, for a string value; ownership works the same way.
void AppendText(KcVariableDLP* list, const char* name, const CString& value) {
  auto* variable = new KcVariable(name, true, SFString);
  variable->SetValue(new KcSFString(value));
  list->AddTail(variable);
  variable->Release();
}

// Adds a parameter with a name and a type but no value. It serves the description of an event,
// while the Append functions serve an event being fired.
void DescribeParam(KcVariableDLP* list, const char* name, KeFieldType type) {
  auto* variable = new KcVariable(name, true, type);
  list->AddTail(variable);
  variable->Release();
}

// One row of the event table. Unused places in params are null and end the list early, but an
// event with six names has no null after them, so loops must also stop at six.
struct EventEntry {
  KcChart3DObj::KeEventDispIds id;
  UINT nameId;
  // The event's own parameters (integers but the last three of the data
  // events), and whether the thirteen mouse-state ones follow.
  const char* params[6];
  bool mouse;
};

// The single source for event ids, names and parameter names. The order of the names matters:
// PostMouseEvent pairs its values with them by position.
constexpr EventEntry kEvents[] = {
    {KcChart3DObj::Initialization, IDS_EVENT_INITIALIZATION, {}, false},
    {KcChart3DObj::AfterQuery, IDS_EVENT_AFTER_QUERY, {}, false},
    {KcChart3DObj::BackgroundMouse, IDS_EVENT_BACKGROUND_MOUSE, {}, true},
    {KcChart3DObj::LabelMouse, IDS_EVENT_LABEL_MOUSE, {"ItemIndex"}, true},
    {KcChart3DObj::DataMouse, IDS_EVENT_DATA_MOUSE, {"XIndex", "YIndex", "ZIndex", "XData", "YData", "PointValue"}, true},
    {KcChart3DObj::DataMouseClick, IDS_EVENT_DATA_MOUSE_CLICK,
     {"XIndex", "YIndex", "ZIndex", "XData", "YData", "PointValue"}, true},
    {KcChart3DObj::ChartWallMouse, IDS_EVENT_CHART_WALL_MOUSE, {"ChartWall"}, true},
    {KcChart3DObj::LegendDataMouse, IDS_EVENT_LEGEND_DATA_MOUSE, {"Row", "Column"}, true},
    {KcChart3DObj::LegendMouse, IDS_EVENT_LEGEND_MOUSE, {}, true},
    {KcChart3DObj::AxisMouse, IDS_EVENT_AXIS_MOUSE, {"ChartAxis"}, true},
};

// Gives null for an unknown id. The result points into the static table and must not be freed.
const EventEntry* FindEvent(LONG id) {
  for (const EventEntry& entry : kEvents)
    if (entry.id == id) return &entry;
  return nullptr;
}

// The members' captions of the source's positions into the copy's, which
// a cellset's clone leaves empty.
void CopyCaptions(const KcCellset* source, KcCellset* copy) {
  // Walks axes, positions and members of both cellsets side by side, pairing them by order alone.
  // Where the copy runs out first, the rest of that level is skipped: with three source positions
  // and two in the copy, the third caption is dropped and the next axis still follows.
  KcAxisListIter sourceAxes(source->GetAxes());
  KcAxisListIter copyAxes(copy->GetAxes());
  while (const KcAxis* from = sourceAxes()) {
    KcAxis* to = copyAxes();
    if (to == nullptr) return;
    KcPositionListIter fromPositions(from->GetPositions());
    KcPositionListIter toPositions(to->GetPositions());
    while (const KcPosition* position = fromPositions()) {
      KcPosition* target = toPositions();
      if (target == nullptr) break;
      KcMemberListIter fromMembers(position->GetMembers());
      KcMemberListIter toMembers(target->GetMembers());
      while (const KcMember* member = fromMembers()) {
        KcMember* into = toMembers();
        if (into == nullptr) break;
        into->SetCaption(member->GetCaption());
      }
    }
  }
}

// A copy with its own axes, captions and cells: bounds from the axes, and
// every cell at the same ordinal when the bounds agree (a cell not copied
// reads 0).
KcCellset* CopyCellset(const KcCellset* source) {
  // The caller gets the copy with a reference to release. Cells are cloned rather than shared, so
  // the copy can be used after the binding's lock is gone.
  auto* copy = source->Clone();
  try {
    CopyCaptions(source, copy);
    // With fewer than two axes, only the clone and its captions are returned; no bounds are
    // computed and no cells are copied.
    if (source->GetAxes()->GetCount() >= 2) {
      copy->CalcBounds();
      // An ordinal means the same cell in both only if both have the same number of cells. A 2 by
      // 3 source with a 2 by 3 copy runs through ordinals 0 to 5; null cells are passed over.
      if (copy->GetCellCount() == source->GetCellCount())
        for (int ordinal = 0; ordinal < source->GetCellCount(); ++ordinal)
          if (const KcCell* cell = source->GetCellByOrdinal(ordinal)) copy->SetCellByOrdinal(cell->Clone(), ordinal);
    }
  } catch (...) {
    // The caller never receives the pointer when something throws, so the copy has to be released
    // here before the exception goes on.
    copy->Release();
    throw;
  }
  return copy;
}

// Both data events carry three indexes and three texts, which is why parameter typing treats them
// apart from the others.
bool IsDataEvent(LONG id) { return id == KcChart3DObj::DataMouse || id == KcChart3DObj::DataMouseClick; }

}  // namespace

// ------------------------------------------------------------ the object

KcChart3DObj::KcChart3DObj(const CString& name, KcGraphicCanvas* canvas) : KcControlObj(name, canvas, TabbedBorder) {
  // The enumeration fields get their names at construction. BuildPropertySet relies on this, since
  // it takes its defaults from a freshly constructed chart.
  m_projectionType.Populate(IDS_PROJECTION_TYPE_NAMES);
  m_mouseMode.Populate(IDS_MOUSE_MODE_NAMES);
  m_legendMode.Populate(IDS_LEGEND_MODE_NAMES);
  m_legendPlacement.Populate(IDS_LEGEND_PLACEMENT_NAMES);
  m_legendType.Populate(IDS_LEGEND_TYPE_NAMES);
}

// Like the setters below, this stores the value and returns true without touching the control.
// What a fill depends on therefore shows up only at the next fill.
bool KcChart3DObj::SetAboutData(KcPropertyContext*, const KcSFString& value) { return m_aboutData = value, true; }
bool KcChart3DObj::SetDispatchData(KcPropertyContext*, const KcSFString& value) {
  return m_dispatchData = value, true;
}
bool KcChart3DObj::SetQuery(KcPropertyContext*, const KcSFString& value) { return m_query = value, true; }
bool KcChart3DObj::SetColorSeq(KcPropertyContext*, const KcSFString& value) { return m_colorSeq = value, true; }
bool KcChart3DObj::SetRowField(KcPropertyContext*, const KcSFString& value) { return m_rowField = value, true; }
bool KcChart3DObj::SetColumnField(KcPropertyContext*, const KcSFString& value) {
  return m_columnField = value, true;
}
bool KcChart3DObj::SetValueField(KcPropertyContext*, const KcSFString& value) { return m_valueField = value, true; }
bool KcChart3DObj::SetSwapAxes(const KcSFBool& value) { return m_swapAxes = value, true; }
bool KcChart3DObj::SetHideLabels(const KcSFBool& value) { return m_hideLabels = value, true; }
bool KcChart3DObj::SetOverrides(const KcSFBool& value) { return m_overrides = value, true; }
bool KcChart3DObj::SetDefaultFormatting(const KcSFBool& value) { return m_defaultFormatting = value, true; }
bool KcChart3DObj::SetScriptMode(const KcSFBool& value) { return m_scriptMode = value, true; }
bool KcChart3DObj::SetRotation(const KcSFFloat& value) { return m_rotation = value, true; }
bool KcChart3DObj::SetElevation(const KcSFFloat& value) { return m_elevation = value, true; }
bool KcChart3DObj::SetZoom(const KcSFFloat& value) { return m_zoom = value, true; }
bool KcChart3DObj::SetProjectionType(const KcSFEnum& value) { return m_projectionType = value, true; }
bool KcChart3DObj::SetMouseMode(const KcSFEnum& value) { return m_mouseMode = value, true; }
bool KcChart3DObj::SetLegendMode(const KcSFEnum& value) { return m_legendMode = value, true; }
bool KcChart3DObj::SetLegendPlacement(const KcSFEnum& value) { return m_legendPlacement = value, true; }
bool KcChart3DObj::SetLegendType(const KcSFEnum& value) { return m_legendType = value, true; }

// ------------------------------------------------------------- SetValue

bool KcChart3DObj::SetValue(KcPropertyContext* context, const KcSFString& value) {
  // Held until the method returns, so the fill and the update of m_value form one step for other
  // threads.
  CSingleLock lock(&m_chartLock, TRUE);
  if (!RunFill(context, [&] { return FillControl(context); })) return false;
  // Stored only after a successful fill; otherwise the old text remains. FillControl also reports
  // success when there is no window or no data, so the text can be stored without anything having
  // been drawn.
  m_value = value;
  return true;
}

// Runs a fill under the busy flag and returns its result. A control failure (ComError) is reported
// and becomes false, while other exceptions pass on to the caller. The flag is cleared on all
// these ways out, since a flag left set would make later fills be refused.
bool KcChart3DObj::RunFill(KcPropertyContext* context, const std::function<bool()>& fill) {
  // A call from inside a running fill (an event handler of the control).
  if (m_busy) return false;
  m_busy = true;
  bool filled = false;
  try {
    filled = fill();
  } catch (const ComError& error) {
    // The fill ends here: the failure is reported once, and the control
    // is left drawing again.
    if (context != nullptr) {
      CString message;
      // Format takes variable arguments, so the name is cast to a plain character pointer.
      message.Format(LoadAxlString(IDS_ERR_CHART3D_CONTROL_CALL), static_cast<LPCTSTR>(GetName()), error.what());
      context->ReportError(message);
    }
    // A fill may have failed with redraw switched off. The raw put_ call returns its error as a
    // result, which is ignored here; an exception at this point would leave m_busy set.
    if (ComPtr<IDualChart> chart = GetChartControl()) chart->put_EnableRedraw(VARIANT_TRUE);
    m_busy = false;
    return false;
  } catch (...) {
    m_busy = false;
    throw;
  }
  m_busy = false;
  return filled;
}

// Returns a cellset the caller must release, or null. The source is the context's most recent
// glyph, if that is a data binding: its cells are copied when it has them, otherwise its rows are
// converted.
KcCellset* KcChart3DObj::TakeBindingData(KcPropertyContext* context) {
  auto* axl = dynamic_cast<KcAxlContext*>(context);
  auto* binding = axl != nullptr ? dynamic_cast<KcDataBindObj*>(axl->GetMostRecentGlyph()) : nullptr;
  if (binding == nullptr) return nullptr;
  {
    // This block ends before the row lock is taken, so the two locks are not held together by this
    // method.
    ScopedCall held(&KcDataBindObj::LockCellsets, &KcDataBindObj::UnlockCellsets, binding);
    // GetCells hands over a reference, which is released both after the copy and when copying
    // throws.
    if (KcCellset* cells = binding->GetCells()) {
      KcCellset* copy = nullptr;
      try {
        copy = CopyCellset(cells);
      } catch (...) {
        cells->Release();
        throw;
      }
      cells->Release();
      return copy;
    }
  }
  // The conversion finishes before this guard is destroyed, so the rows stay locked while they are
  // read.
  ScopedCall held(&KcDataBindObj::LockRows, &KcDataBindObj::UnlockRows, binding);
  return ConvertRowsetToCellset(binding->GetRows(), context);
}

bool KcChart3DObj::FillControl(KcPropertyContext* context) {
  KcChart3DHost* host = GetChart3DHost();
  CWnd* window = host != nullptr ? host->GetControlWnd() : nullptr;
  // Nothing to draw on is no failure: true lets SetValue keep its text. The same goes for a
  // binding without data just below.
  if (window == nullptr || window->m_hWnd == nullptr || context == nullptr) return true;
  KcCellset* cellset = TakeBindingData(context);
  if (cellset == nullptr) return true;
  try {
    // The chart class does the drawing here. The cellset belongs to this method, so it is released
    // after the call and also when DoChart throws.
    DoChart(cellset, context);
  } catch (...) {
    cellset->Release();
    throw;
  }
  cellset->Release();

  // DoChart returns nothing, so the control is looked up again. If it is no longer there the fill
  // counts as failed and SetValue does not store the text.
  ComPtr<IDualChart> chart = GetChartControl();
  if (!chart) return false;
  // Redraw is off while the axis labels are switched, so the control does not repaint for each
  // change.
  chart->PutEnableRedraw(VARIANT_FALSE);
  korvane::charts3d::SwitchAxisLabels(chart.Get(), m_axesLabels);
  chart->PutEnableRedraw(VARIANT_TRUE);
  // Comes after DoChart, so the user's settings win over a chart's default look. An area chart
  // sets rotation 300, for example; with overrides on and a rotation of 45, 45 is sent afterwards.
  if (m_overrides.GetValue()) ApplyOverrides();
  return true;
}

// ------------------------------------------------------- data preparation

void KcChart3DObj::DoChart(const KcRowDLP* rows, KcPropertyContext* context) {
  // Converts the rows and passes the result to the virtual cellset version, so a chart class has
  // just that one to override. A null conversion ends the call quietly, as any refusal has been
  // reported by then.
  KcCellset* cellset = ConvertRowsetToCellset(rows, context);
  if (cellset == nullptr) return;
  try {
    DoChart(cellset, context);
  } catch (...) {
    cellset->Release();
    throw;
  }
  cellset->Release();
}

// The base draws nothing; chart classes override this. The cellset remains the caller's, so an
// override must not release it.
void KcChart3DObj::DoChart(KcCellset*, KcPropertyContext*) {}

KcCellset* KcChart3DObj::ConvertRowsetToCellset(const KcRowDLP* rows, KcPropertyContext* context) {
  // The fields tell the converter which columns supply rows, columns and values. The caller must
  // release the cellset it gets back.
  korvane::charts3d::ChartFields fields{m_rowField.GetValue(), m_columnField.GetValue(), m_valueField.GetValue(),
                                        m_hideLabels.GetValue()};
  CString refusal;
  KcCellset* cellset = korvane::charts3d::ConvertRowsetToCellset(rows, fields, &refusal);
  // A null result has two meanings: with a refusal text it is an error and is reported, without
  // one there was simply nothing to convert.
  if (cellset == nullptr && !refusal.IsEmpty() && context != nullptr) context->ReportError(refusal);
  return cellset;
}

double KcChart3DObj::TextToNumber(const CString& text) { return korvane::charts3d::TextToNumber(text); }

void KcChart3DObj::formatAxisText(IDualTextEx* text) { korvane::charts3d::FormatAxisText(text); }

void KcChart3DObj::formatLightModel(IDualChart* chart) { korvane::charts3d::FormatLightModel(chart); }

// Collects all eight view and legend settings and sends them together, so switching overrides on
// replaces the whole group and not just the values a user changed. The floating-point ones are
// narrowed to float.
void KcChart3DObj::ApplyOverrides() {
  ComPtr<IDualChart> chart = GetChartControl();
  if (!chart) return;
  korvane::charts3d::ChartOverrides overrides;
  overrides.rotation = static_cast<float>(m_rotation.GetValue());
  overrides.elevation = static_cast<float>(m_elevation.GetValue());
  overrides.zoom = static_cast<float>(m_zoom.GetValue());
  overrides.projectionType = m_projectionType.GetValue();
  overrides.mouseMode = m_mouseMode.GetValue();
  overrides.legendMode = m_legendMode.GetValue();
  overrides.legendPlacement = m_legendPlacement.GetValue();
  overrides.legendType = m_legendType.GetValue();
  korvane::charts3d::ApplyOverrides(chart.Get(), overrides);
}

// By default no axis has texts, so GetXData and GetYData return false unless a chart class names a
// label collection for the axis.
KcChart3DObj::KeAxisDataType KcChart3DObj::GetAxisDataType(int) const { return NoAxisData; }

bool KcChart3DObj::GetXData(int index, CString& text) { return GetAxisData(0, index, text); }

bool KcChart3DObj::GetYData(int index, CString& text) { return GetAxisData(1, index, text); }

// Reads an axis text back from the control's own labels, using the collection GetAxisDataType
// names. With three labels, indexes 0 to 2 succeed and 3 returns false. On any false return, text
// is left as the caller had it.
bool KcChart3DObj::GetAxisData(int axis, int index, CString& text) {
  if (index < 0) return false;
  ComPtr<IDualChart> chart = GetChartControl();
  if (!chart) return false;
  ComPtr<IDualChartLabelCollection> labels;
  switch (GetAxisDataType(axis)) {
    case CategoryLabelsData: labels = chart->GetCategoryLabels(); break;
    case ValueLabelsData: labels = chart->GetValueLabels(); break;
    case SeriesLabelsData: labels = chart->GetSeriesLabels(); break;
    default: return false;
  }
  if (index >= labels->GetCount()) return false;
  // The text is copied into the CString within this statement, before the temporary that owns the
  // characters goes away.
  text = labels->GetItem(index)->GetText().c_str();
  return true;
}

// Joins the captions of a position's members with single spaces: members "1997" and "Q1" give
// "1997 Q1". A null position gives an empty caption.
CString KcChart3DObj::PositionCaption(const KcPosition* position) {
  CString caption;
  if (position == nullptr) return caption;
  // A flag is used instead of testing for an empty caption, so an empty first member still gets
  // its separator: "" and "Q1" give " Q1".
  bool first = true;
  KcMemberListIter members(position->GetMembers());
  while (const KcMember* member = members()) {
    if (!first) caption += " ";
    caption += member->GetCaption();
    first = false;
  }
  return caption;
}

// --------------------------------------------------------------- windows

KcControlHostWnd* KcChart3DObj::CreateHostWnd() { return new (std::nothrow) KcChart3DHost(this); }

// Null when there is no host window yet or the host is of another class, so callers have to test
// it.
KcChart3DHost* KcChart3DObj::GetChart3DHost() const { return dynamic_cast<KcChart3DHost*>(GetControlHostWnd()); }

// Asks the live window for its chart interface on every call and keeps nothing between calls. The
// result is empty when the window does not exist, as before creation or after destruction.
ComPtr<IDualChart> KcChart3DObj::GetChartControl() const {
  ComPtr<IDualChart> chart;
  KcControlHostWnd* host = GetControlHostWnd();
  CWnd* window = host != nullptr ? host->GetControlWnd() : nullptr;
  if (window == nullptr || window->m_hWnd == nullptr) return chart;
  chart.QueryFrom(window->GetControlUnknown(), IID_IDualChart);
  return chart;
}

void KcChart3DObj::PerformDraw(KcDrawContext* dc) { DrawOnScreenElsePrint(dc); }

// ------------------------------------------------------------ properties

KiClassInfo* KcChart3DObj::GetClassInfoStatic() { return TClassInfoCache<KcChart3DObj>::Instance(); }

void KcChart3DObj::GetPropertySet(KcPropertyInfoDLP* list) {
  BuildPropertySet(list, {}, {}, KcFieldVector());
}

// Builds the property list of a chart class from the common rows. The moves renumber or remove
// common properties, and the class's own rows are inserted after the colour sequence. Rows and
// defaults are kept as two parallel sequences, so whatever adds to one must add to the other.
void KcChart3DObj::BuildPropertySet(KcPropertyInfoDLP* list, std::span<const DispIdMove> moves,
                                    std::span<const tagPROPINITDATA> ownRows, const KcFieldVector& ownDefaults) {
  // Matched by position with the fields set below: row 0 is the location and row 24 the font. A
  // new row needs a field in the same place and a higher count in SetFields.
  static constexpr tagPROPINITDATA kRows[] = {
      {IDS_PROP_LOCATION, LocationDispId, SFVec2, VT_VECTOR | VT_R8},
      {IDS_PROP_WIDTH, WidthDispId, SFFloat, VT_R8},
      {IDS_PROP_HEIGHT, HeightDispId, SFFloat, VT_R8},
      {IDS_PROP_BORDER_TYPE, BorderTypeDispId, SFEnum, VT_I4},
      {IDS_PROP_VISIBLE, VisibilityDispId, SFBool, VT_BOOL},
      {IDS_PROP_TEXT, ValueDispId, SFString, VT_LPSTR},
      {IDS_PROP_CHART_QUERY, QueryDispId, SFString, VT_LPSTR},
      {IDS_PROP_SWAP_AXES, SwapAxesDispId, SFBool, VT_BOOL},
      {IDS_PROP_COLOR_SEQ, ColorSeqDispId, SFString, VT_LPSTR},
      {IDS_PROP_AXES_LABELS, AxesLabelsDispId, CFInterface, VT_DISPATCH},
      {IDS_PROP_HIDE_LABELS, HideLabelsDispId, SFBool, VT_BOOL},
      {IDS_PROP_OVERRIDES, OverridesDispId, SFBool, VT_BOOL},
      {IDS_PROP_CHART_ROTATION, RotationDispId, SFFloat, VT_R8},
      {IDS_PROP_CHART_ELEVATION, ElevationDispId, SFFloat, VT_R8},
      {IDS_PROP_CHART_ZOOM, ZoomDispId, SFFloat, VT_R8},
      {IDS_PROP_PROJECTION_TYPE, ProjectionTypeDispId, SFEnum, VT_I4},
      {IDS_PROP_MOUSE_MODE, MouseModeDispId, SFEnum, VT_I4},
      {IDS_PROP_LEGEND_MODE, LegendModeDispId, SFEnum, VT_I4},
      {IDS_PROP_LEGEND_PLACEMENT, LegendPlacementDispId, SFEnum, VT_I4},
      {IDS_PROP_LEGEND_TYPE, LegendTypeDispId, SFEnum, VT_I4},
      {IDS_PROP_ROW_FIELD, RowFieldDispId, SFString, VT_LPSTR},
      {IDS_PROP_COLUMN_FIELD, ColumnFieldDispId, SFString, VT_LPSTR},
      {IDS_PROP_VALUE_FIELD, ValueFieldDispId, SFString, VT_LPSTR},
      {IDS_PROP_WINDOW_TITLE, TitleDispId, SFString, VT_LPSTR},
      {IDS_PROP_WINDOW_FONT, FontDispId, CFInterface, VT_DISPATCH},
  };
  // A temporary chart supplies the default values, so they are whatever the constructor leaves in
  // its fields. The field vector points into this object, which therefore has to live until the
  // list has been built.
  auto* chart = new KcChart3DObj(CString(), nullptr);
  // These three have no field to point at directly, so local copies stand in and must outlive
  // LoadPropertyData.
  KcSFEnum borderType(chart->GetBorderType());
  GetBorderEnumValues(&borderType, true);
  KcSFBool visible(chart->Visible());
  KcSFString title(chart->GetTitle());
  // The groups' rows have no default of their own.
  KcField* const kGroup = nullptr;
  KcFieldVector fields;
  fields.SetFields(25, &chart->m_location, &chart->m_width, &chart->m_height, &borderType, &visible, &chart->m_value,
                   &chart->m_query, &chart->m_swapAxes, &chart->m_colorSeq, kGroup, &chart->m_hideLabels,
                   &chart->m_overrides, &chart->m_rotation, &chart->m_elevation, &chart->m_zoom,
                   &chart->m_projectionType, &chart->m_mouseMode, &chart->m_legendMode, &chart->m_legendPlacement,
                   &chart->m_legendType, &chart->m_rowField, &chart->m_columnField, &chart->m_valueField, &title,
                   kGroup);
  // The rows renumbered, the class's own after ColorSeq (row 9).
  std::vector<tagPROPINITDATA> rows;
  KcFieldVector defaults;
  for (size_t row = 0; row < std::size(kRows); ++row) {
    const LONG id = OwnDispId(moves, kRows[row].dispId);
    // An own id of 0 leaves out the row together with its default. Dropping just one would shift
    // the defaults of all rows after it.
    if (id != 0) {
      rows.push_back({kRows[row].nameStringId, id, kRows[row].fieldType, kRows[row].varType});
      defaults.Add(fields[static_cast<INT_PTR>(row)]);
    }
    // Tested outside the block above, so a class's own rows are inserted even if its moves remove
    // the colour sequence itself.
    if (kRows[row].dispId != ColorSeqDispId) continue;
    for (size_t own = 0; own < ownRows.size(); ++own) {
      rows.push_back(ownRows[own]);
      // A missing default becomes null rather than an error: with three own rows and two defaults,
      // the third row gets null.
      defaults.Add(static_cast<INT_PTR>(own) < ownDefaults.GetSize() ? ownDefaults[static_cast<INT_PTR>(own)]
                                                                      : nullptr);
    }
  }
  LoadPropertyData(rows, defaults, list);
  // The value property stays in the list but is marked as not public.
  if (KcPropertyInfo* value = list->FindInfo(ValueDispId)) value->SetPublic(false);
  // The two groups bring their own inner properties. They are added after the plain rows and with
  // the moved ids, which must match those the rows were given.
  GetPropTargetPropertySet(list, &chart->m_axesLabels, OwnDispId(moves, AxesLabelsDispId),
                           LoadAxlString(IDS_PROP_AXES_LABELS), nullptr);
  GetFontPropertySet(list, chart->GetFontObj(), OwnDispId(moves, FontDispId), LoadAxlString(IDS_PROP_WINDOW_FONT));
  // The temporary chart may go only now, because the font and axis label groups above were still
  // read from it.
  chart->Release();
  AddControlStateInfos(list);
}

bool KcChart3DObj::GetPropertyInfo(KcPropertyInfoDLP* list) {
  GetPropertySet(list);
  InitDefaultValues(list);
  return true;
}

// Takes base ids; a class with moved ids has to translate first. An unknown id returns false
// without a report.
bool KcChart3DObj::GetProperty(LONG dispId, KcFieldVariant& value) {
  switch (dispId) {
    case LocationDispId: value.SetPoint(GetLocation()); return true;
    case WidthDispId: value.SetFloat(GetWidth()); return true;
    case HeightDispId: value.SetFloat(GetHeight()); return true;
    case BorderTypeDispId: value.SetEnum(GetBorderType()); return true;
    case VisibilityDispId: value.SetBoolean(Visible()); return true;
    case ValueDispId: value.SetString(m_value.GetValue()); return true;
    case QueryDispId: value.SetString(m_query.GetValue()); return true;
    case ScriptModeDispId: value.SetBoolean(m_scriptMode.GetValue()); return true;
    case DefaultFormattingDispId: value.SetBoolean(m_defaultFormatting.GetValue()); return true;
    case SwapAxesDispId: value.SetBoolean(m_swapAxes.GetValue()); return true;
    case ColorSeqDispId: value.SetString(m_colorSeq.GetValue()); return true;
    case TitleDispId: value.SetString(GetTitle()); return true;
    // Hands out the chart's own font object instead of a copy, so changes made through it act on
    // this chart. The axis labels below work the same way.
    case FontDispId: value.SetPropertyTarget(GetFontObj()); return true;
    case OverridesDispId: value.SetBoolean(m_overrides.GetValue()); return true;
    case RotationDispId: value.SetFloat(m_rotation.GetValue()); return true;
    case ElevationDispId: value.SetFloat(m_elevation.GetValue()); return true;
    case ZoomDispId: value.SetFloat(m_zoom.GetValue()); return true;
    case ProjectionTypeDispId: value.SetEnum(m_projectionType.GetValue()); return true;
    case MouseModeDispId: value.SetEnum(m_mouseMode.GetValue()); return true;
    case LegendModeDispId: value.SetEnum(m_legendMode.GetValue()); return true;
    case LegendPlacementDispId: value.SetEnum(m_legendPlacement.GetValue()); return true;
    case LegendTypeDispId: value.SetEnum(m_legendType.GetValue()); return true;
    case RowFieldDispId: value.SetString(m_rowField.GetValue()); return true;
    case ColumnFieldDispId: value.SetString(m_columnField.GetValue()); return true;
    case ValueFieldDispId: value.SetString(m_valueField.GetValue()); return true;
    case HideLabelsDispId: value.SetBoolean(m_hideLabels.GetValue()); return true;
    case AxesLabelsDispId: value.SetPropertyTarget(&m_axesLabels); return true;
    case AboutDataDispId: value.SetString(m_aboutData.GetValue()); return true;
    case DispatchDataDispId: value.SetDispatchData(m_dispatchData.GetValue()); return true;
    default: return false;
  }
}

// From base id to the class's id. With the bubble chart's table, the title becomes 22 and the row
// field 0, meaning removed. An id without an entry stays as it is.
LONG KcChart3DObj::OwnDispId(std::span<const DispIdMove> moves, LONG baseId) {
  for (const DispIdMove& move : moves)
    if (move.baseId == baseId) return move.ownId;
  return baseId;
}

// From the class's id back to the base id, with -1 for none. The order of the searches matters: a
// number may be the class's new id for one property and also the old base id of another, and the
// new meaning must win. An own id of 0 marks a removed property and is never matched.
LONG KcChart3DObj::BaseDispId(std::span<const DispIdMove> moves, LONG ownId) {
  for (const DispIdMove& move : moves)
    if (move.ownId == ownId && ownId != 0) return move.baseId;
  // A base id moved elsewhere is no property of the class.
  for (const DispIdMove& move : moves)
    if (move.baseId == ownId) return -1;
  // An id in neither column was not moved, so it means the same in both.
  return ownId;
}

bool KcChart3DObj::GetMovedProperty(std::span<const DispIdMove> moves, LONG dispId, KcFieldVariant& value) {
  const LONG base = BaseDispId(moves, dispId);
  // The class name in front makes this a non-virtual call. A virtual one would return to the
  // derived override, which would translate the already translated id again.
  return base >= 0 && KcChart3DObj::GetProperty(base, value);
}

KcPropertyTarget* KcChart3DObj::GetMovedPropertyInterface(std::span<const DispIdMove> moves, LONG dispId) {
  const LONG base = BaseDispId(moves, dispId);
  // A removed property has no target, so null is returned. The call is non-virtual for the same
  // reason as in GetMovedProperty.
  return base >= 0 ? KcChart3DObj::GetPropertyInterface(base) : nullptr;
}

// Carries two ids onward: the base id selects the field to set, and the id the caller used goes
// into error reports, so a message names the property as this class knows it.
bool KcChart3DObj::SetMovedPropertyEx(std::span<const DispIdMove> moves, KcPropertyContext* context,
                                      const CString& identifier, LONG dispId, KcFieldVariant& value) {
  const LONG base = BaseDispId(moves, dispId);
  if (base >= 0) return SetBaseProperty(context, identifier, base, dispId, value);
  if (context != nullptr) context->ReportUnknownProperty(identifier, dispId);
  return false;
}

// Only the font and the axis labels have inner properties; other ids give null.
KcPropertyTarget* KcChart3DObj::GetPropertyInterface(LONG dispId) {
  if (dispId == FontDispId) return GetFontObj();
  if (dispId == AxesLabelsDispId) return &m_axesLabels;
  return nullptr;
}

bool KcChart3DObj::SetClippedView(KcPropertyContext* context, const CString& identifier, LONG dispId,
                                  LONG reportId, double value) {
  // The clipped number is written back into value, and that is what gets stored. Reports made on
  // the way use the caller's id.
  GetClippedDouble(context, identifier, reportId, value, ClipNegativeToZero | ClipToShort, &value);
  switch (dispId) {
    case WidthDispId: return SetWidth(value);
    case HeightDispId: return SetHeight(value);
    case RotationDispId: return SetRotation(KcSFFloat(value));
    case ElevationDispId: return SetElevation(KcSFFloat(value));
    // Zoom is reached as the default case, so callers must pass one of the five ids that
    // SetBaseProperty groups together.
    default: return SetZoom(KcSFFloat(value));
  }
}

bool KcChart3DObj::SetPropertyEx(KcPropertyContext* context, const CString& identifier, LONG dispId,
                                 KcFieldVariant& value) {
  // Without moves both ids are the same, so the one id selects the field and names it in reports.
  return SetBaseProperty(context, identifier, dispId, dispId, value);
}

// Sets a property by its base id. In the switch, a return means the case is settled, while a break
// means the value did not fit and leads to the bad-type report at the end. Each case sets the
// expected type before reading the value, so that report names the right one; the text properties
// keep the initial string type.
bool KcChart3DObj::SetBaseProperty(KcPropertyContext* context, const CString& identifier, LONG dispId,
                                   LONG reportId, KcFieldVariant& value) {
  KeFieldType expected = SFString;
  switch (dispId) {
    case LocationDispId: {
      expected = SFVec2;
      KcWPoint point;
      if (!value.GetPoint(point)) break;
      return SetLocation(point);
    }
    case WidthDispId:
    case HeightDispId:
    case RotationDispId:
    case ElevationDispId:
    case ZoomDispId: {
      expected = SFFloat;
      double number = 0;
      if (!value.GetFloat(number)) break;
      return SetClippedView(context, identifier, dispId, reportId, number);
    }
    case BorderTypeDispId: {
      expected = SFEnum;
      int kind = 0;
      // A number that SetBorderType turns down is reported in the same way as a value that is no
      // number.
      if (!value.GetInt(kind) || !SetBorderType(kind)) break;
      return true;
    }
    case ProjectionTypeDispId:
    case MouseModeDispId:
    case LegendModeDispId:
    case LegendPlacementDispId:
    case LegendTypeDispId: {
      expected = SFEnum;
      int number = 0;
      if (!value.GetInt(number)) break;
      // Indexed by distance from the first id, so these five ids must be consecutive and in this
      // order: the mouse mode has to be ProjectionTypeDispId + 1 to reach entry 1.
      KcSFEnum* fields[] = {&m_projectionType, &m_mouseMode, &m_legendMode, &m_legendPlacement, &m_legendType};
      // Starts from a copy of the current field, so what the field holds besides its number is
      // kept when the setter assigns it back.
      KcSFEnum field(*fields[dispId - ProjectionTypeDispId]);
      // The value is taken as it comes, inside the legal values or not.
      static_cast<KcSFInt&>(field).SetValue(number);
      switch (dispId) {
        case ProjectionTypeDispId: return SetProjectionType(field);
        case MouseModeDispId: return SetMouseMode(field);
        case LegendModeDispId: return SetLegendMode(field);
        case LegendPlacementDispId: return SetLegendPlacement(field);
        default: return SetLegendType(field);
      }
    }
    case VisibilityDispId:
    case ScriptModeDispId:
    case DefaultFormattingDispId:
    case SwapAxesDispId:
    case OverridesDispId:
    case HideLabelsDispId: {
      expected = SFBool;
      bool flag = false;
      if (!value.GetBoolean(flag)) break;
      const KcSFBool field(flag);
      switch (dispId) {
        case VisibilityDispId: return SetVisibility(flag);
        case ScriptModeDispId: return SetScriptMode(field);
        case DefaultFormattingDispId: return SetDefaultFormatting(field);
        case SwapAxesDispId: return SetSwapAxes(field);
        case OverridesDispId: return SetOverrides(field);
        default: return SetHideLabels(field);
      }
    }
    case ValueDispId:
    case QueryDispId:
    case ColorSeqDispId:
    case TitleDispId:
    case RowFieldDispId:
    case ColumnFieldDispId:
    case ValueFieldDispId:
    case AboutDataDispId:
    case DispatchDataDispId: {
      CString text;
      CString* data = nullptr;
      // Dispatch data can arrive as a string object whose ownership passes to this method, so it
      // is copied and then deleted. If the value holds none, it is read as ordinary text like the
      // other properties in this group.
      if (dispId == DispatchDataDispId && value.GetDispatchDataRelease(data) && data != nullptr) {
        text = *data;
        delete data;
      } else if (!value.GetString(text)) {
        break;
      }
      const KcSFString field(text);
      switch (dispId) {
        // This one runs a fill, so the fields, swap setting and colour sequence it should use must
        // be set beforehand. It also returns false if the fill fails.
        case ValueDispId: return SetValue(context, field);
        case QueryDispId: return SetQuery(context, field);
        case ColorSeqDispId: return SetColorSeq(context, field);
        case TitleDispId: return SetTitle(text);
        case RowFieldDispId: return SetRowField(context, field);
        case ColumnFieldDispId: return SetColumnField(context, field);
        case ValueFieldDispId: return SetValueField(context, field);
        case AboutDataDispId: return SetAboutData(context, field);
        default: return SetDispatchData(context, field);
      }
    }
    case FontDispId:
    case AxesLabelsDispId:
      // A group is set through its own properties.
      expected = CFInterface;
      break;
    default:
      // An unknown id has its own report and returns at once, so it does not also get the bad-type
      // report below.
      if (context != nullptr) context->ReportUnknownProperty(identifier, reportId);
      return false;
  }
  // Every break above ends here. The property keeps its old value.
  if (context != nullptr) context->ReportCannotSetValueBadType(this, identifier, reportId, value, expected);
  return false;
}

void KcChart3DObj::OnPropertiesBegin(KcPropertyContext* context) {
  // The base begins first and then the groups. OnPropertiesComplete goes the other way round,
  // finishing the font before the base.
  KcControlObj::OnPropertiesBegin(context);
  GetFontObj()->OnPropertiesBegin(context);
  m_axesLabels.OnPropertiesBegin(context);
}

void KcChart3DObj::OnPropertiesComplete(KcPropertyContext* context) {
  GetFontObj()->OnPropertiesComplete(context);
  KcControlObj::OnPropertiesComplete(context);
}

// ----------------------------------------------------------------- events

bool KcChart3DObj::ClassObjectGetEventDispIds(CDWordArray& ids) {
  // Ids are listed in table order.
  for (const EventEntry& entry : kEvents) ids.Add(static_cast<DWORD>(entry.id));
  return true;
}

// An unknown id fails silently. A known event whose name cannot be loaded shows a message box and
// also returns false.
bool KcChart3DObj::ClassObjectGetEventName(LONG id, CString& name) {
  const EventEntry* entry = FindEvent(id);
  if (entry == nullptr) return false;
  name = LoadAxlString(entry->nameId);
  if (!name.IsEmpty()) return true;
  CString message;
  message.Format(LoadAxlString(IDS_ERR_STRING_NOT_LOADED), static_cast<int>(entry->nameId));
  KcUtils::KorMessageBox(message, AfxGetAppName(), MB_OK);
  return false;
}

bool KcChart3DObj::ClassObjectGetEventParams(LONG id, KcVariableDLP* params) {
  const EventEntry* entry = FindEvent(id);
  if (entry == nullptr) return false;
  // With no list given, the call simply answers whether the event exists.
  if (params == nullptr) return true;
  // Stops at the first null name or after six. For the two data events the first three parameters
  // are integers and the last three strings; for other events all are integers.
  for (int i = 0; i < 6 && entry->params[i] != nullptr; ++i)
    DescribeParam(params, entry->params[i], IsDataEvent(id) && i >= 3 ? SFString : SFInt);
  if (entry->mouse) korvane::charts3d::GetMouseEventParams(params);
  return true;
}

void KcChart3DObj::FireInitialization(IDispatch* control) { FireEvent(Initialization, control, nullptr); }

void KcChart3DObj::FireAfterQuery(IDispatch* control) { FireEvent(AfterQuery, control, nullptr); }

// Calls the event owner directly, so the handler has finished when this returns. The event data
// lives on the stack and is valid only during that call. Without a host window or an owner the
// event is dropped.
void KcChart3DObj::FireEvent(KeEventDispIds id, IDispatch* control, KcVariableDLP* params) {
  KcControlHostWnd* host = GetControlHostWnd();
  if (host == nullptr) return;
  // An empty list takes the place of null, so the event data always has a parameter list.
  KcVariableDLP none;
  KcScriptEventData data(control, params != nullptr ? params : &none);
  if (KcExecutionObj* owner = host->GetEventOwner()) {
    KcEventInfo info{CustomEvent, id, &data};
    owner->OnEvent(host->GetSiteObj(), nullptr, &info);
  }
}

// Builds the parameters of an event and leaves delivery to the host. It needs an id from the event
// table and no more values than that entry has names, as neither is checked here.
void KcChart3DObj::PostMouseEvent(KeEventDispIds id, std::initializer_list<LONG> own, const MouseValues& mouse) {
  KcControlHostWnd* host = GetControlHostWnd();
  ComPtr<IDualChart> chart = GetChartControl();
  if (host == nullptr || !chart) return;
  const EventEntry* entry = FindEvent(id);
  KcVariableDLP params;
  int n = 0;
  // Values take their names by position: a legend event with {2, 1} gives Row = 2 and Column = 1.
  for (const LONG value : own) AppendInt(&params, entry->params[n++], value);
  korvane::charts3d::CreateMouseEventParams(&params, mouse);
  // The event data is allocated on the heap and handed to the host, unlike the stack data in
  // FireEvent, which is used up within the call.
  host->GenerateEvent(CustomEvent, id, new KcScriptEventData(chart.Get(), &params));
}

void KcChart3DObj::FireBackgroundMouse(const MouseValues& mouse) { PostMouseEvent(BackgroundMouse, {}, mouse); }

void KcChart3DObj::FireLabelMouse(LONG itemIndex, const MouseValues& mouse) {
  PostMouseEvent(LabelMouse, {itemIndex}, mouse);
}

void KcChart3DObj::FireDataMouse(LONG x, LONG y, LONG z, const MouseValues& mouse) {
  // When the first mouse value is 0 the event goes out as a click instead. A single control event
  // thus produces DataMouse or DataMouseClick, not both.
  if (mouse[0] == 0) {
    FireDataMouseClick(x, y, z, mouse);
    return;
  }
  FireDataEvent(DataMouse, x, y, z, mouse);
}

void KcChart3DObj::FireDataMouseClick(LONG x, LONG y, LONG z, const MouseValues& mouse) {
  FireDataEvent(DataMouseClick, x, y, z, mouse);
}

// Shared by the two data events. It looks up the axis texts and the point's value at the time of
// firing, so they reflect the control's content at that moment.
void KcChart3DObj::FireDataEvent(KeEventDispIds id, LONG x, LONG y, LONG z, const MouseValues& mouse) {
  KcControlHostWnd* host = GetControlHostWnd();
  ComPtr<IDualChart> chart = GetChartControl();
  if (host == nullptr || !chart) return;
  CString xData, yData, pointValue;
  // The results are ignored on purpose of the flow: if an axis has no texts or the index is out of
  // range, the string stays empty and the event is still sent.
  GetXData(x, xData);
  GetYData(y, yData);
  // The number is sent as text with six decimals, so 2.5 becomes "2.500000". If there is no such
  // point the text stays empty.
  if (ComPtr<IDualDataPoint> point = chart->GetDataPoint(x, y, z)) pointValue.Format("%f", point->GetValue());
  // The indexes, the mouse state, then the texts.
  KcVariableDLP params;
  AppendInt(&params, "XIndex", x);
  AppendInt(&params, "YIndex", y);
  AppendInt(&params, "ZIndex", z);
  korvane::charts3d::CreateMouseEventParams(&params, mouse);
  AppendText(&params, "XData", xData);
  AppendText(&params, "YData", yData);
  AppendText(&params, "PointValue", pointValue);
  host->GenerateEvent(CustomEvent, id, new KcScriptEventData(chart.Get(), &params));
}

void KcChart3DObj::FireChartWallMouse(LONG wall, const MouseValues& mouse) {
  PostMouseEvent(ChartWallMouse, {wall}, mouse);
}

void KcChart3DObj::FireLegendDataMouse(LONG row, LONG column, const MouseValues& mouse) {
  PostMouseEvent(LegendDataMouse, {row, column}, mouse);
}

void KcChart3DObj::FireLegendMouse(const MouseValues& mouse) { PostMouseEvent(LegendMouse, {}, mouse); }

void KcChart3DObj::FireAxisMouse(LONG axis, const MouseValues& mouse) { PostMouseEvent(AxisMouse, {axis}, mouse); }

// ------------------------------------------------------------- the host

BEGIN_MESSAGE_MAP(KcChart3DHost, KcControlHostWnd)
ON_WM_CREATE()
ON_WM_DESTROY()
END_MESSAGE_MAP()

BEGIN_EVENTSINK_MAP(KcChart3DHost, KcControlHostWnd)
ON_EVENT(KcChart3DHost, KcChart3DHost::kControlId, 50, OnBackgroundMouse, VTS_DISPATCH)
ON_EVENT(KcChart3DHost, KcChart3DHost::kControlId, 51, OnLabelMouse, VTS_I4 VTS_DISPATCH)
ON_EVENT(KcChart3DHost, KcChart3DHost::kControlId, 52, OnDataMouse, VTS_I4 VTS_I4 VTS_I4 VTS_DISPATCH)
ON_EVENT(KcChart3DHost, KcChart3DHost::kControlId, 53, OnChartWallMouse, VTS_I4 VTS_DISPATCH)
ON_EVENT(KcChart3DHost, KcChart3DHost::kControlId, 54, OnLegendDataMouse, VTS_I4 VTS_I4 VTS_DISPATCH)
ON_EVENT(KcChart3DHost, KcChart3DHost::kControlId, 55, OnLegendMouse, VTS_DISPATCH)
ON_EVENT(KcChart3DHost, KcChart3DHost::kControlId, 56, OnAxisMouse, VTS_I4 VTS_DISPATCH)
END_EVENTSINK_MAP()

KcChart3DHost::KcChart3DHost(KcChart3DObj* owner) : KcControlHostWnd(owner, kTemplateId) {}

// Null if the site object is no 3D chart, which the callers in this class allow for.
KcChart3DObj* KcChart3DHost::GetChart3DObj() const { return dynamic_cast<KcChart3DObj*>(GetSiteObj()); }

int KcChart3DHost::OnCreate(LPCREATESTRUCT lpcs) {
  // The template names the control by class id: the kit's classes must be
  // known.
  RegisterKit3DClasses();
  // Returning -1 from this handler makes window creation fail, as happens when the base fails or
  // the control cannot be attached.
  if (KcControlHostWnd::OnCreate(lpcs) == -1) return -1;
  if (!korvane::charts3d::AttachChartControl(this, kControlId, m_controlWnd)) return -1;
  // Holds a reference until ReleaseDispatch below, so the pointer stays valid through the
  // initialization event.
  IDualChart* chart = GetDispatch();
  if (chart == nullptr) {
    KcUtils::KorMessageBox(LoadAxlString(IDS_ERR_CHART3D_QUERY_INTERFACE), AfxGetAppName(), 0);
    return 1;
  }
  if (KcChart3DObj* owner = GetChart3DObj()) {
    // Saved control state is loaded before the initialization event, so a handler sees it and can
    // still change it. In script mode the saved state is not applied.
    if (!owner->GetScriptMode().GetValue() && !owner->GetDispatchData().GetValue().IsEmpty())
      DataToDispatch(owner->GetDispatchData().GetValue(), chart);
    owner->FireInitialization(chart);
  }
  ReleaseDispatch(chart);
  return 0;
}

void KcChart3DHost::OnDestroy() {
  // The links to the control are cut before the base handles destruction, so the control site does
  // not keep a pointer to m_controlWnd.
  korvane::charts3d::DetachChartControl(m_controlWnd);
  KcControlHostWnd::OnDestroy();
}

// Each successful call gives a reference that must be returned through ReleaseDispatch, which also
// accepts null.
IDualChart* KcChart3DHost::GetDispatch() { return korvane::charts3d::ChartDispatchOf(m_controlWnd); }

void KcChart3DHost::ReleaseDispatch(IDualChart* chart) {
  if (chart != nullptr) chart->Release();
}

namespace korvane::charts3d {

// Ties an existing dialog control to the given window object. The tests run from left to right and
// subclassing comes last, so if the site is missing or already taken, nothing has been changed and
// nothing needs undoing.
bool AttachChartControl(KcControlHostWnd* host, UINT id, CWnd& window) {
  COleControlSite* site = host->m_pCtrlCont != nullptr ? host->m_pCtrlCont->FindItem(id) : nullptr;
  if (site == nullptr || site->m_pWndCtrl != nullptr || !window.SubclassDlgItem(id, host)) return false;
  // The link goes both ways: the site knows its window and the window its site. DetachChartControl
  // has to clear both.
  site->m_pWndCtrl = &window;
  window.m_pCtrlSite = site;
  return true;
}

void DetachChartControl(CWnd& window) {
  COleControlSite* site = window.m_pCtrlSite;
  // The site's pointer is cleared only if it still refers to this window, so another window's link
  // is left alone. For a window that was never attached, both tests fail and nothing happens.
  if (site != nullptr && site->m_pWndCtrl == &window) site->m_pWndCtrl = nullptr;
  window.m_pCtrlSite = nullptr;
  if (window.m_hWnd != nullptr) window.UnsubclassWindow();
}

// The result says whether the painting is taken care of, not whether a picture appeared. False
// means the device is no printer, or there is no owner, and the caller should paint in the normal
// way.
bool PrintChartPicture(KcControlHostWnd* host, KcControlObj* owner, IDualChart* chart, CDC* dc) {
  if (owner == nullptr || owner->GetDCType(dc) != KcDrawContext::PrinterDC) return false;
  // On a printer a missing chart still returns true, so the caller does not fall back to ordinary
  // painting.
  if (chart == nullptr) return true;
  IPictureDisp* picture = nullptr;
  // After a failed call the pointer is reset, so neither the printing nor the release below uses a
  // leftover value.
  if (FAILED(chart->get_Picture(&picture))) picture = nullptr;
  PrintWidgetPicture(host, owner, picture, dc);
  if (picture != nullptr) picture->Release();
  return true;
}

IDualChart* ChartDispatchOf(CWnd& window) {
  // The interface id in the call has to match the type of the cast, because static_cast checks
  // nothing at run time.
  return static_cast<IDualChart*>(WidgetDispatchOf(window, IID_IDualChart));
}

}  // namespace korvane::charts3d

void KcChart3DHost::OnFailToLoadControls() {
  // The host cannot show the chart, so the failure is passed to the owning object, if there is
  // one, with a loaded message.
  if (KcControlObj* owner = GetSiteObj()) owner->OnControlError(LoadAxlString(IDS_ERR_CHART3D_NOT_LOADED));
}

void KcChart3DHost::PaintChildWindows(HWND window, CDC* dc, CPoint point) {
  // FromHandlePermanent finds only windows that already have a lasting MFC object; child windows
  // without one are skipped.
  if (window == nullptr || CWnd::FromHandlePermanent(window) == nullptr || dc == nullptr) return;
  IDualChart* chart = GetDispatch();
  // On a printer the chart is drawn from its picture. Otherwise the base paints the window, and
  // the chart reference is released in both cases.
  if (!korvane::charts3d::PrintChartPicture(this, GetChart3DObj(), chart, dc))
    KcControlHostWnd::PaintChildWindows(window, dc, point);
  ReleaseDispatch(chart);
}

// The common gate for the mouse event sinks: it returns the chart and fills in the mouse values,
// or returns null to drop the event.
KcChart3DObj* KcChart3DHost::EventChart(LPDISPATCH state, KcChart3DObj::MouseValues& mouse) {
  KcChart3DObj* chart = GetChart3DObj();
  if (chart == nullptr) return nullptr;
  // A chart that publishes no mouse events (its list holds Initialization
  // and AfterQuery only) drops them.
  CDWordArray ids;
  // The ids come from the chart object and not from the table in this code, so a chart class can
  // hold back its mouse events. BackgroundMouse stands for the whole group.
  chart->GetEventDispIds(ids);
  bool mouseEvents = false;
  for (INT_PTR i = 0; i < ids.GetSize(); ++i)
    mouseEvents = mouseEvents || static_cast<LONG>(ids[i]) == KcChart3DObj::BackgroundMouse;
  // The state object is read only if mouse events are published. If reading fails the event is
  // dropped instead of being sent with incomplete values.
  if (!mouseEvents || FAILED(korvane::charts3d::ReadMouseEventArgs(state, &mouse))) return nullptr;
  return chart;
}

// A failed control call while an event is built drops the event: it must
// not cross back into the control that is firing it.
#define KC_CHART3D_EVENT(call)                     \
  KcChart3DObj::MouseValues mouse{};               \
  KcChart3DObj* chart = EventChart(state, mouse);  \
  if (chart == nullptr) return;                    \
  try {                                            \
    chart->call;                                   \
  } catch (const ComError&) {                      \
  }

// The name mouse in the argument is the variable the macro declares; EventChart has filled it
// before the call runs. The sinks below follow the same pattern.
void KcChart3DHost::OnBackgroundMouse(LPDISPATCH state) { KC_CHART3D_EVENT(FireBackgroundMouse(mouse)) }
void KcChart3DHost::OnLabelMouse(long itemIndex, LPDISPATCH state) {
  KC_CHART3D_EVENT(FireLabelMouse(itemIndex, mouse))
}
void KcChart3DHost::OnDataMouse(long x, long y, long z, LPDISPATCH state) {
  // The three indexes are passed on unchanged; whether this becomes a data or a click event is
  // decided in FireDataMouse.
  KC_CHART3D_EVENT(FireDataMouse(x, y, z, mouse))
}
void KcChart3DHost::OnChartWallMouse(long wall, LPDISPATCH state) { KC_CHART3D_EVENT(FireChartWallMouse(wall, mouse)) }
void KcChart3DHost::OnLegendDataMouse(long row, long column, LPDISPATCH state) {
  // The order of row and column must be kept, since the values are named by position further on.
  KC_CHART3D_EVENT(FireLegendDataMouse(row, column, mouse))
}
void KcChart3DHost::OnLegendMouse(LPDISPATCH state) { KC_CHART3D_EVENT(FireLegendMouse(mouse)) }
// The control's axis number goes to scripts as it is, under the name ChartAxis.
void KcChart3DHost::OnAxisMouse(long axis, LPDISPATCH state) { KC_CHART3D_EVENT(FireAxisMouse(axis, mouse)) }

#undef KC_CHART3D_EVENT
