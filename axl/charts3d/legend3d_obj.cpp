/*
 * Fills a 3D legend control with a captioned cell for each position of a cellset axis or each row
 * of a query, and passes the control's mouse events on. SetValue starts the data path: it finds
 * the binding in the context, copies the captions while the binding is locked, has FillLegend
 * write them with the default look, and then lets ApplyOverrides put the object's own settings on
 * top. FillLegend and ApplyOverrides each fetch the control anew and do without it when there is
 * no live window. Data events run the other way, from the host's handler through FireDataEvent to
 * PostMouse.
 */
#include "axl/charts3d/legend3d_obj.h"

#include <vector>

#include "axl/charts3d/chart3d_obj.h"
#include "axl/charts3d/control_state_infos.h"
#include "axl/charts3d/widgets3d.h"
#include "axl/components/binary_string.h"
#include "axl/functions/exec_res.h"
#include "axl/world/axl_context.h"
#include "axl/world/axl_module.h"
#include "axl/world/data_bind_obj.h"
#include "datapak/cellset.h"
#include "datapak/row.h"
#include "datapak/row_info.h"
#include "datapak/ui_utilities.h"
#include "gpk/props/class_info.h"
#include "gpk/props/field_variant.h"
#include "gpk/props/field_vector.h"
#include "gpk/props/property_context.h"
#include "gpk/props/property_info.h"
#include "kit3d/kit3d.h"
#include "platform/afx/ole/control_site.h"
#include "platform/afx/win_app.h"
#include "platform/kernel/crt.h"
#include "resources/sharedres/axl_data.h"
#include "resources/sharedres/charts3d.h"
#include "resources/sharedres/gpk_lists.h"
#include "resources/sharedres/gpk_shapes.h"
#include "resources/sharedres/resource.h"
#include "resources/sharedres/widgets3d.h"
#include "resources/sharedres/wormhole.h"

using korvane::ole::ComPtr;
using korvane::charts3d::WidgetEvent;

namespace {

// The ids are matched to the members of MovedIds by position, so their order must follow that
// type, or one shared property would answer to the id of another. SetPropertyEx has no case for
// them and leaves them to SetSharedProperty.
constexpr KcWidget3DObj::MovedIds kLegendIds{KcLegend3DObj::LegendTitleDispId,
                                             KcLegend3DObj::LegendFontDispId,
                                             KcLegend3DObj::LegendOverridesDispId,
                                             KcLegend3DObj::LegendRotationDispId,
                                             KcLegend3DObj::LegendElevationDispId,
                                             KcLegend3DObj::LegendZoomDispId,
                                             KcLegend3DObj::LegendProjectionTypeDispId,
                                             KcLegend3DObj::LegendMouseModeDispId};

// One table serves the instance, through the constructor, and the static event methods, so an
// event added here reaches both. The data events name Row before Column because FireDataEvent
// passes the values in that order.
constexpr WidgetEvent kLegendEvents[] = {
    {KcLegend3DObj::Initialization, IDS_EVENT_INITIALIZATION, {}, false, false},
    {KcLegend3DObj::AfterQuery, IDS_EVENT_AFTER_QUERY, {}, false, false},
    {KcLegend3DObj::BackgroundMouse, IDS_EVENT_BACKGROUND_MOUSE, {}, true, false},
    {KcLegend3DObj::LabelMouse, IDS_EVENT_LABEL_MOUSE, {"ItemIndex"}, true, false},
    {KcLegend3DObj::LegendDataMouse, IDS_EVENT_LEGEND_DATA_MOUSE, {"Row", "Column"}, true, true},
    {KcLegend3DObj::LegendBaseMouse, IDS_EVENT_LEGEND_BASE_MOUSE, {}, true, false},
    {KcLegend3DObj::LegendDataMouseClick, IDS_EVENT_LEGEND_DATA_MOUSE_CLICK, {"Row", "Column"}, true, true},
};

// The captions of the positions of the cellset's last axis (its first
// with `swap`); none for a cellset without axes.
std::vector<CString> CellsetCaptions(const KcCellset* cellset, bool swap) {
  std::vector<CString> captions;
  const KcAxisList* axes = cellset != nullptr ? cellset->GetAxes() : nullptr;
  if (axes == nullptr || axes->IsEmpty()) return captions;
  // If the first axis has 2 positions and the last has 5, the result is 5 captions, or 2 with
  // swap. With a single axis both ends are the same axis and swap changes nothing.
  const KcAxis* axis = swap ? axes->GetHead() : axes->GetTail();
  if (axis == nullptr) return captions;
  KcPositionListIter next(axis->GetPositions());
  while (const KcPosition* position = next()) captions.push_back(KcChart3DObj::PositionCaption(position));
  return captions;
}

// The texts of the rows' values in the column; *found false (and empty
// captions, one a row) when the rows have no column of the name.
std::vector<CString> RowCaptions(const KcRowDLP* rows, const CString& field, bool* found) {
  std::vector<CString> captions;
  *found = true;
  // Having no rows is not a missing column: *found stays true and the list is empty.
  if (rows == nullptr || rows->IsEmpty()) return captions;
  // The column is looked up once, in the first row, and its index is used for the others, which
  // relies on all rows sharing one layout.
  const KcRowInfo* info = rows->GetHead()->GetRowInfo();
  const int column = info != nullptr ? info->GetColumnId(field) : -1;
  if (column < 0) {
    *found = false;
    // The captions are blank, but their number matters because FillLegend takes the grid size from
    // it: 5 rows still give 3 grid rows.
    captions.resize(static_cast<size_t>(rows->GetCount()));
    return captions;
  }
  KcRowDLPiter next(rows);
  while (const KcRow* row = next()) {
    // A fresh string for each row, so that text from the row before cannot carry over.
    CString text;
    row->GetColumnValue(column, text);
    captions.push_back(text);
  }
  return captions;
}

// A lock of the binding held for a scope.
class BindingLock {
 public:
  // The two methods come as member pointers so that one class serves both the cellset lock and the
  // row lock. The unlock runs on every way out of the scope, an exception included.
  BindingLock(KcDataBindObj* binding, void (KcDataBindObj::*lock)(), void (KcDataBindObj::*unlock)())
      : m_binding(binding), m_unlock(unlock) {
    (binding->*lock)();
  }
  // A copy would release the same lock a second time.
  BindingLock(const BindingLock&) = delete;
  BindingLock& operator=(const BindingLock&) = delete;
  ~BindingLock() { (m_binding->*m_unlock)(); }

 private:
  KcDataBindObj* m_binding;
  void (KcDataBindObj::*m_unlock)();
};

}  // namespace

// ------------------------------------------------------------ the object

KcLegend3DObj::KcLegend3DObj(const CString& name, KcGraphicCanvas* canvas)
    : KcWidget3DObj(name, canvas, IID_IDualLegend, kLegendEvents, 0.0, kLegendIds) {
  // The names are loaded into the field itself; SetPropertyEx therefore starts a new mark shape as
  // a copy of this field and not from an empty one.
  m_markShape.Populate(IDS_MARK_SHAPE_NAMES);
}

// Refills the legend when the context's most recent glyph is a data binding and the control is
// live. The value's text plays no part in the filling. It is stored whether or not there was data,
// except in a nested call, which returns false and changes nothing.
bool KcLegend3DObj::SetValue(KcPropertyContext* context, const KcSFString& value) {
  CSingleLock lock(&m_widgetLock, TRUE);
  // A call from inside a running SetValue (an event handler of the control).
  if (m_busy) return false;
  // Stays set until the value is stored, so the AfterQuery event that FillLegend fires falls
  // within the busy time.
  m_busy = true;
  auto* axl = dynamic_cast<KcAxlContext*>(context);
  // Only a data binding counts as data.
  auto* binding = axl != nullptr ? dynamic_cast<KcDataBindObj*>(axl->GetMostRecentGlyph()) : nullptr;
  if (binding != nullptr && GetLegendControl()) {
    // The captions are read under the binding's locks; the control is
    // filled after they are let go.
    std::vector<CString> captions;
    // A cellset comes first and rows are tried only when there is none. With neither, the legend
    // keeps what it shows; a cellset without positions does count as data and gives a legend of 0
    // rows.
    bool haveData = false;
    bool found = true;
    {
      BindingLock held(binding, &KcDataBindObj::LockCellsets, &KcDataBindObj::UnlockCellsets);
      if (KcCellset* cells = binding->GetCells()) {
        captions = CellsetCaptions(cells, m_swapAxes.GetValue());
        // GetCells hands over a reference, which is given back while the lock is still held. The
        // captions are copies and outlast it.
        cells->Release();
        haveData = true;
      }
    }
    if (!haveData) {
      BindingLock held(binding, &KcDataBindObj::LockRows, &KcDataBindObj::UnlockRows);
      // The rows are borrowed without a reference, so the pointer must not leave the scope of this
      // lock.
      const KcRowDLP* rows = binding->GetRows();
      if (rows != nullptr && !rows->IsEmpty()) {
        captions = RowCaptions(rows, m_valueField.GetValue(), &found);
        haveData = true;
      }
    }
    if (haveData) {
      korvane::charts3d::GuardWidgetCall(
          this,
          [&] {
            // The order matters: FillLegend sets row and column counts, zoom, elevation and mouse
            // mode to its own values and would undo the overrides if it ran second.
            FillLegend(captions, found, context);
            if (m_overrides.GetValue()) ApplyOverrides();
          },
          [&] {
            // Both calls above switch redraw off first, so a kit call failing midway would leave
            // the control without repainting unless it is switched on here.
            if (ComPtr<IDualLegend> legend = GetLegendControl()) legend->PutRedraw(VARIANT_TRUE);
          });
    }
  }
  m_value = value;
  m_busy = false;
  return true;
}

// A cellset needs no column lookup, so found is true. Both forms of DoLegend fill directly,
// without SetValue's lock and busy flag and without applying the overrides afterwards.
void KcLegend3DObj::DoLegend(KcCellset* cellset, KcPropertyContext* context) {
  FillLegend(CellsetCaptions(cellset, m_swapAxes.GetValue()), true, context);
}

void KcLegend3DObj::DoLegend(const KcRowDLP* rows, KcPropertyContext* context) {
  bool found = true;
  const std::vector<CString> captions = RowCaptions(rows, m_valueField.GetValue(), &found);
  FillLegend(captions, found, context);
}

// Writes the captions in reading order into two columns and, with default formatting, colours the
// cells and sets frame, base, text, view and light. It returns without firing AfterQuery when the
// control or the ValueField column is missing.
void KcLegend3DObj::FillLegend(const std::vector<CString>& captions, bool found, KcPropertyContext* context) {
  ComPtr<IDualLegend> legend = GetLegendControl();
  if (!legend) {
    // SetValue tests for the control before it calls, so this message mainly concerns DoLegend.
    KcUtils::KorMessageBox(LoadAxlString(IDS_ERR_CHART3D_QUERY_INTERFACE), AfxGetAppName(), 0);
    return;
  }
  legend->PutRedraw(VARIANT_FALSE);
  const int n = static_cast<int>(captions.size());
  // Half the captions, rounded up: 5 captions give 2 + 1 = 3 rows, whose last cell gets no text,
  // and 4 captions give 2 rows.
  legend->PutRowCount(n / 2 + n % 2);
  legend->PutColCount(2);
  if (!found) {
    // Rows without the ValueField column: the grid only.
    legend->PutRedraw(VARIANT_TRUE);
    return;
  }
  const KcResColorSequence* sequence = nullptr;
  auto* axl = dynamic_cast<KcAxlContext*>(context);
  if (!m_colorSeq.GetValue().IsEmpty() && axl != nullptr)
    sequence = dynamic_cast<KcResColorSequence*>(axl->GetResource(m_colorSeq.GetValue()));
  // An empty name, a context of another kind or a resource that is no colour sequence all end as 0
  // entries, and the cells then take the random colours.
  const int entries = sequence != nullptr ? sequence->GetItemCount() : 0;
  const bool formatting = IsDefaultFormattingOn();
  // The fixed seed makes the colours repeatable: an item at the same index gets the same random
  // colour at every fill.
  korvane::CrtRandom random(1);
  for (int i = 0; i < n; ++i) {
    // Item 3 lands in row 1, column 1, and item 4 in row 2, column 0.
    const LONG row = i / 2;
    const LONG column = i % 2;
    legend->GetDataAt(row, column)->PutText(static_cast<LPCTSTR>(captions[static_cast<size_t>(i)]));
    if (!formatting) continue;
    // Three draws for every item, whether or not the sequence colours it.
    const int red = random.Next() % 256;
    const int green = random.Next() % 256;
    const int blue = random.Next() % 256;
    COLORREF color = RGB(red, green, blue);
    COLORREF entry = 0;
    // The sequence repeats: with 3 entries, item 4 takes entry 4 % 3 = 1. The mask drops the top
    // byte and keeps the blue, green and red bytes. If the entry cannot be read, the random colour
    // stands.
    if (entries > 0 && sequence->GetItem(i % entries, &entry)) color = entry & 0xFFFFFF;
    legend->GetDataAt(row, column)->GetFillEffect()->SetSolidColor(static_cast<LONG>(color));
    legend->GetDataAt(row, column)->GetMaterial()->SetAmbientDiffuseColor(static_cast<LONG>(color));
  }
  if (formatting) {
    korvane::charts3d::PlainWidgetFrame(legend.Get());
    // As a COLORREF, whose lowest byte is red, this is red 20, green 100, blue 100.
    legend->GetBaseFillEffect()->SetSolidColor(0x646414);
    legend->GetBaseMaterial()->SetAmbientDiffuseColor(0x646414);
    ComPtr<IDualTextEx> text = legend->GetTextEx();
    text->PutUse2DText(VARIANT_FALSE);
    text->GetFillEffect()->SetSolidColor(0);
    text->PutExtrusion(0.1f);
    text->GetMaterial()->SetAmbientDiffuseColor(0);
    text->GetMaterial()->SetAllColors(0);
    ComPtr<IDual3DView> view = legend->Get3DView();
    view->PutZoom(120);
    view->PutElevation(45);
    ComPtr<IDualLightModel> model = legend->GetLightModel();
    model->PutEnableLighting(VARIANT_TRUE);
    model->SetLightScheme(0);
    legend->GetEventManager()->PutMouseMode(1);
    ComPtr<IDualLightSource> light = legend->GetLightSourceCollection()->GetGetAt(0);
    light->PutPositionX(3);
    light->PutPositionY(5);
    light->PutPositionZ(5);
  }
  legend->PutRedraw(VARIANT_TRUE);
  // Fired after the default look, so a handler's changes are not overwritten by it. The overrides
  // that SetValue applies still come later and win over the handler.
  FireAfterQuery(legend.Get());
}

// Sends the object's settings to a live control and leaves the texts and colours of the cells
// alone. The row and column counts replace those FillLegend derived from the captions, whatever
// the number of captions is.
void KcLegend3DObj::ApplyOverrides() {
  ComPtr<IDualLegend> legend = GetLegendControl();
  if (!legend) return;
  legend->PutRedraw(VARIANT_FALSE);
  OverrideViewAndMouse(legend->Get3DView().Get(), legend->GetEventManager().Get());
  legend->PutBaseDistance(static_cast<float>(m_baseDistance.GetValue()));
  legend->PutBaseExtraSize(static_cast<float>(m_baseExtraSize.GetValue()));
  legend->PutBaseWidth(static_cast<float>(m_baseWidth.GetValue()));
  legend->PutCellHeight(static_cast<float>(m_cellHeight.GetValue()));
  legend->PutCellWidth(static_cast<float>(m_cellWidth.GetValue()));
  legend->PutColCount(m_colCount.GetValue());
  legend->PutHasBase(m_hasBase.GetValue() ? VARIANT_TRUE : VARIANT_FALSE);
  const int shape = m_markShape.GetValue();
  // The property accepts any number, so the range is checked here: a stored 2 is not sent and the
  // control keeps the shape it has.
  if (shape == 0 || shape == 1) legend->PutMarkShape(shape);
  legend->PutMarkSize(static_cast<float>(m_markSize.GetValue()));
  legend->PutRowCount(m_rowCount.GetValue());
  legend->PutRedraw(VARIANT_TRUE);
}

// --------------------------------------------------------------- windows

KcControlHostWnd* KcLegend3DObj::CreateHostWnd() { return new (std::nothrow) KcLegend3DHost(this); }

KcLegend3DHost* KcLegend3DObj::GetLegend3DHost() const {
  return dynamic_cast<KcLegend3DHost*>(GetControlHostWnd());
}

// Gives null unless the host, its control window and that window's handle all exist and the
// control answers for IDualLegend. Callers must test the result, since the window can be absent at
// any call.
ComPtr<IDualLegend> KcLegend3DObj::GetLegendControl() const {
  ComPtr<IDualLegend> legend;
  KcControlHostWnd* host = GetControlHostWnd();
  CWnd* window = host != nullptr ? host->GetControlWnd() : nullptr;
  if (window == nullptr || window->m_hWnd == nullptr) return legend;
  legend.QueryFrom(window->GetControlUnknown(), IID_IDualLegend);
  return legend;
}

// ------------------------------------------------------------ properties

KiClassInfo* KcLegend3DObj::GetClassInfoStatic() { return TClassInfoCache<KcLegend3DObj>::Instance(); }

// Makes a nameless legend just to read the default values from its fields. Rows and fields are
// matched by position, 28 of each, so a new property needs an entry at the same place in both and
// a higher count.
void KcLegend3DObj::GetPropertySet(KcPropertyInfoDLP* list) {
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
      {IDS_PROP_OVERRIDES, LegendOverridesDispId, SFBool, VT_BOOL},
      {IDS_PROP_CHART_ROTATION, LegendRotationDispId, SFFloat, VT_R8},
      {IDS_PROP_CHART_ELEVATION, LegendElevationDispId, SFFloat, VT_R8},
      {IDS_PROP_CHART_ZOOM, LegendZoomDispId, SFFloat, VT_R8},
      {IDS_PROP_PROJECTION_TYPE, LegendProjectionTypeDispId, SFEnum, VT_I4},
      {IDS_PROP_MOUSE_MODE, LegendMouseModeDispId, SFEnum, VT_I4},
      {IDS_PROP_VALUE_FIELD, ValueFieldDispId, SFString, VT_LPSTR},
      {IDS_PROP_BASE_DISTANCE, BaseDistanceDispId, SFFloat, VT_R8},
      {IDS_PROP_BASE_EXTRA_SIZE, BaseExtraSizeDispId, SFFloat, VT_R8},
      {IDS_PROP_BASE_WIDTH, BaseWidthDispId, SFFloat, VT_R8},
      {IDS_PROP_CELL_HEIGHT, CellHeightDispId, SFFloat, VT_R8},
      {IDS_PROP_CELL_WIDTH, CellWidthDispId, SFFloat, VT_R8},
      {IDS_PROP_COL_COUNT, ColCountDispId, SFInt, VT_I4},
      {IDS_PROP_HAS_BASE, HasBaseDispId, SFBool, VT_BOOL},
      {IDS_PROP_MARK_SHAPE, MarkShapeDispId, SFEnum, VT_I4},
      {IDS_PROP_MARK_SIZE, MarkSizeDispId, SFFloat, VT_R8},
      {IDS_PROP_ROW_COUNT, RowCountDispId, SFInt, VT_I4},
      {IDS_PROP_WINDOW_TITLE, LegendTitleDispId, SFString, VT_LPSTR},
      {IDS_PROP_WINDOW_FONT, LegendFontDispId, CFInterface, VT_DISPATCH},
  };
  auto* legend = new KcLegend3DObj(CString(), nullptr);
  // Border type, visibility and title are read through getters and need local fields to point at.
  // These must live until LoadPropertyData has returned, because the vector is given their
  // addresses.
  KcSFEnum borderType(legend->GetBorderType());
  GetBorderEnumValues(&borderType, true);
  KcSFBool visible(legend->Visible());
  KcSFString title(legend->GetTitle());
  // The font row has no single field. The null keeps its place in the vector, and
  // GetFontPropertySet adds the font's own properties below.
  KcField* const kGroup = nullptr;
  KcFieldVector fields;
  fields.SetFields(28, &legend->m_location, &legend->m_width, &legend->m_height, &borderType, &visible,
                   &legend->m_value, &legend->m_query, &legend->m_swapAxes, &legend->m_colorSeq, &legend->m_overrides,
                   &legend->m_rotation, &legend->m_elevation, &legend->m_zoom, &legend->m_projectionType,
                   &legend->m_mouseMode, &legend->m_valueField, &legend->m_baseDistance, &legend->m_baseExtraSize,
                   &legend->m_baseWidth, &legend->m_cellHeight, &legend->m_cellWidth, &legend->m_colCount,
                   &legend->m_hasBase, &legend->m_markShape, &legend->m_markSize, &legend->m_rowCount, &title, kGroup);
  LoadPropertyData(std::span<const tagPROPINITDATA>(kRows), fields, list);
  if (KcPropertyInfo* value = list->FindInfo(ValueDispId)) value->SetPublic(false);
  GetFontPropertySet(list, legend->GetFontObj(), LegendFontDispId, LoadAxlString(IDS_PROP_WINDOW_FONT));
  // Released only after the last use of its fields and its font object.
  legend->Release();
  AddControlStateInfos(list);
}

bool KcLegend3DObj::GetPropertyInfo(KcPropertyInfoDLP* list) {
  GetPropertySet(list);
  InitDefaultValues(list);
  return true;
}

bool KcLegend3DObj::GetProperty(LONG dispId, KcFieldVariant& value) {
  switch (dispId) {
    case ValueDispId: value.SetString(m_value.GetValue()); return true;
    case QueryDispId: value.SetString(m_query.GetValue()); return true;
    case SwapAxesDispId: value.SetBoolean(m_swapAxes.GetValue()); return true;
    case ColorSeqDispId: value.SetString(m_colorSeq.GetValue()); return true;
    case ValueFieldDispId: value.SetString(m_valueField.GetValue()); return true;
    case BaseDistanceDispId: value.SetFloat(m_baseDistance.GetValue()); return true;
    case BaseExtraSizeDispId: value.SetFloat(m_baseExtraSize.GetValue()); return true;
    case BaseWidthDispId: value.SetFloat(m_baseWidth.GetValue()); return true;
    case CellHeightDispId: value.SetFloat(m_cellHeight.GetValue()); return true;
    case CellWidthDispId: value.SetFloat(m_cellWidth.GetValue()); return true;
    case ColCountDispId: value.SetInt(m_colCount.GetValue()); return true;
    case HasBaseDispId: value.SetBoolean(m_hasBase.GetValue()); return true;
    case MarkShapeDispId: value.SetEnum(m_markShape.GetValue()); return true;
    case MarkSizeDispId: value.SetFloat(m_markSize.GetValue()); return true;
    case RowCountDispId: value.SetInt(m_rowCount.GetValue()); return true;
    default: return KcWidget3DObj::GetProperty(dispId, value);
  }
}

// A branch that can convert the value returns from inside the switch. A break means the value has
// the wrong type and leads to the one report at the bottom, so each branch must set expected
// before it converts; the text branch relies on the initial SFString.
bool KcLegend3DObj::SetPropertyEx(KcPropertyContext* context, const CString& identifier, LONG dispId,
                                  KcFieldVariant& value) {
  KeFieldType expected = SFString;
  switch (dispId) {
    case BaseDistanceDispId:
    case BaseExtraSizeDispId:
    case BaseWidthDispId:
    case CellHeightDispId:
    case CellWidthDispId:
    case MarkSizeDispId:
    case ColCountDispId:
    case RowCountDispId: {
      // Float and integer properties share one path, with the number held as a double; the two
      // counts are cast at the end, which would drop a fraction. A refusal by ClippedNumber
      // returns at once and skips the type report below.
      const bool integer = dispId == ColCountDispId || dispId == RowCountDispId;
      double number = 0;
      if (!ClippedNumber(context, identifier, dispId, value, integer ? SFInt : SFFloat, &number)) return false;
      const KcSFFloat field(number);
      switch (dispId) {
        case BaseDistanceDispId: return SetBaseDistance(field);
        case BaseExtraSizeDispId: return SetBaseExtraSize(field);
        case BaseWidthDispId: return SetBaseWidth(field);
        case CellHeightDispId: return SetCellHeight(field);
        case CellWidthDispId: return SetCellWidth(field);
        case MarkSizeDispId: return SetMarkSize(field);
        case ColCountDispId: return SetColCount(KcSFInt(static_cast<int>(number)));
        default: return SetRowCount(KcSFInt(static_cast<int>(number)));
      }
    }
    case MarkShapeDispId: {
      expected = SFEnum;
      int number = 0;
      if (!value.GetInt(number)) break;
      KcSFEnum field(m_markShape);
      // The value is taken as it comes, inside the legal values or not.
      static_cast<KcSFInt&>(field).SetValue(number);
      return SetMarkShape(field);
    }
    case SwapAxesDispId:
    case HasBaseDispId: {
      expected = SFBool;
      bool flag = false;
      if (!value.GetBoolean(flag)) break;
      return dispId == SwapAxesDispId ? SetSwapAxes(KcSFBool(flag)) : SetHasBase(KcSFBool(flag));
    }
    case ValueDispId:
    case QueryDispId:
    case ColorSeqDispId:
    case ValueFieldDispId: {
      CString text;
      if (!value.GetString(text)) break;
      const KcSFString field(text);
      // The value alone is passed with the context, because SetValue looks there for the data
      // binding.
      if (dispId == ValueDispId) return SetValue(context, field);
      if (dispId == QueryDispId) return SetQuery(field);
      if (dispId == ColorSeqDispId) return SetColorSeq(field);
      return SetValueField(field);
    }
    default: {
      bool handled = false;
      // The flag tells an unknown id from a known one whose value was refused; only the first is
      // reported as unknown.
      const bool set = SetSharedProperty(context, identifier, dispId, value, &handled);
      if (handled) return set;
      if (context != nullptr) context->ReportUnknownProperty(identifier, dispId);
      return false;
    }
  }
  if (context != nullptr) context->ReportCannotSetValueBadType(this, identifier, dispId, value, expected);
  return false;
}

// ----------------------------------------------------------------- events

bool KcLegend3DObj::ClassObjectGetEventDispIds(CDWordArray& ids) {
  return korvane::charts3d::WidgetEventDispIds(kLegendEvents, ids);
}

bool KcLegend3DObj::ClassObjectGetEventName(LONG id, CString& name) {
  return korvane::charts3d::WidgetEventName(kLegendEvents, id, name);
}

bool KcLegend3DObj::ClassObjectGetEventParams(LONG id, KcVariableDLP* params) {
  return korvane::charts3d::WidgetEventParams(kLegendEvents, id, params);
}

// One control event feeds two events of the object: a first mouse value of 0 makes it a click, any
// other value a plain mouse event.
void KcLegend3DObj::FireLegendDataMouse(LONG row, LONG column, const MouseValues& mouse) {
  FireDataEvent(mouse[0] == 0 ? LegendDataMouseClick : LegendDataMouse, row, column, mouse);
}

void KcLegend3DObj::FireLegendDataMouseClick(LONG row, LONG column, const MouseValues& mouse) {
  FireDataEvent(LegendDataMouseClick, row, column, mouse);
}

// Adds the text of the cell to the event, and posts nothing when there is no live control to ask.
void KcLegend3DObj::FireDataEvent(LONG id, LONG row, LONG column, const MouseValues& mouse) {
  ComPtr<IDualLegend> legend = GetLegendControl();
  if (!legend) return;
  CString caption;
  ComPtr<IDualLegendData> item;
  // The result code is tested here, so a cell that cannot be fetched gives an empty caption and
  // the event is still posted.
  if (SUCCEEDED(legend->get_DataAt(row, column, &item)) && item) caption = item->GetText().c_str();
  PostMouse(id, {row, column}, mouse, caption);
}

// ------------------------------------------------------------- the host

BEGIN_EVENTSINK_MAP(KcLegend3DHost, KcWidget3DHost)
ON_EVENT(KcLegend3DHost, KcLegend3DHost::kControlId, 50, OnBackgroundMouse, VTS_DISPATCH)
ON_EVENT(KcLegend3DHost, KcLegend3DHost::kControlId, 51, OnLabelMouse, VTS_I4 VTS_DISPATCH)
ON_EVENT(KcLegend3DHost, KcLegend3DHost::kControlId, 52, OnLegendDataMouse, VTS_I4 VTS_I4 VTS_DISPATCH)
ON_EVENT(KcLegend3DHost, KcLegend3DHost::kControlId, 53, OnLegendBaseMouse, VTS_DISPATCH)
END_EVENTSINK_MAP()

KcLegend3DHost::KcLegend3DHost(KcLegend3DObj* owner)
    : KcWidget3DHost(owner, kTemplateId, kControlId, IID_IDualLegend, IDS_ERR_LEGEND3D_NOT_LOADED) {}

KcLegend3DObj* KcLegend3DHost::GetLegend3DObj() const { return dynamic_cast<KcLegend3DObj*>(GetSiteObj()); }

// The cast fits only as long as the constructor names IID_IDualLegend as the control's interface.
IDualLegend* KcLegend3DHost::GetDispatch() { return static_cast<IDualLegend*>(WidgetDispatch()); }

void KcLegend3DHost::PutRedraw(IDispatch* control, bool redraw) {
  static_cast<IDualLegend*>(control)->PutRedraw(redraw ? VARIANT_TRUE : VARIANT_FALSE);
}

// Sets the plain frame and no more; colours, text, view and light wait until FillLegend has data.
// With default formatting off the control is left as it is.
void KcLegend3DHost::StartUp(IDispatch* control) {
  KcLegend3DObj* owner = GetLegend3DObj();
  if (owner != nullptr && owner->GetDefaultFormatting().GetValue())
    korvane::charts3d::PlainWidgetFrame(static_cast<IDualLegend*>(control));
}

// Click or plain mouse event is not decided here but in FireLegendDataMouse, from the mouse values
// FireFrom supplies.
void KcLegend3DHost::OnLegendDataMouse(long row, long column, LPDISPATCH state) {
  FireFrom<KcLegend3DObj>(state, [&](KcLegend3DObj& widget, const KcWidget3DObj::MouseValues& mouse) { widget.FireLegendDataMouse(row, column, mouse); });
}

void KcLegend3DHost::OnLegendBaseMouse(LPDISPATCH state) {
  FireFrom<KcLegend3DObj>(state, [&](KcLegend3DObj& widget, const KcWidget3DObj::MouseValues& mouse) { widget.FireLegendBaseMouse(mouse); });
}
