/*
 * Copies settings between a property node, which holds them as text under dispatch ids, and a 3D
 * legend, chart, text or clock control reached through COM. Each transfer first asks for the
 * control's interface and returns false without it, then runs its copies through one TransferSteps
 * object, so a refused member does not stop the rest. Towards the control, text is parsed into
 * numbers, booleans or list positions; towards the node, the same name lists turn positions back
 * into text. The view and mouse settings take one shared path for all four controls. A last lookup
 * maps a node class to the control's class id and caption.
 */
#include "client/korbench/propsheet/control_transfers.h"

#include <initializer_list>
#include <string>
#include <string_view>

#include "axl/charts3d/chart_prop_ids.h"
#include "axl/components/binary_string.h"
#include "axl/world/axl_module.h"
#include "client/korbench/factories/chart_factories.h"
#include "client/korbench/props/property_bag.h"
#include "datapak/data_locale.h"
#include "datapak/ui_utilities.h"
#include "gpk/props/property_info.h"
#include "helpers/locale_text.h"
#include "platform/afx/datetime.h"
#include "platform/gdi/gdi.h"
#include "gpk/props/bool_field.h"
#include "gpk/props/float_field.h"
#include "gpk/props/int_field.h"
#include "kit3d/clock_control.h"
#include "kit3d/kit3d.h"
#include "kit3d/kit3d_interfaces.h"
#include "kit3d/legend_control.h"
#include "kit3d/text_control.h"
#include "platform/afx/module_state.h"
#include "platform/ole/com_ptr.h"
#include "platform/ole/font.h"
#include "platform/user/message_box.h"
#include "client/korbench/shell/korbench_app.h"
#include "resources/korbenchres/resource.h"
#include "resources/sharedres/charts3d.h"

namespace {

using korvane::ole::ComError;
using korvane::ole::ComPtr;
using Names = std::initializer_list<const char*>;

// In these lists a name's position is the number exchanged with the control: "TrackBall" is 1
// among the mouse modes. Reordering a list or inserting a name changes what is written and read in
// both directions.
constexpr Names kProjections = {"Perspective", "Orthogonal"};
constexpr Names kMouseModes = {"Disabled", "TrackBall", "Zoom", "Offset", "Event"};
constexpr Names kMarkShapes = {"Cube", "Sphere"};
constexpr Names kLegendModes = {"Disabled", "Automatic", "Manual"};
constexpr Names kLegendPlacements = {"Bottom", "Corner", "Top", "Right", "Left", "Manual"};
constexpr Names kBaseShapes = {"Rectangle", "Circle"};
constexpr Names kClockModes = {"Digital", "Analog"};
constexpr Names kLegendTypes = {"Categories",         "Series",           "DataItems",
                                "UniformAppearances", "PresentationGroup", "PresentationGroupCustom"};

// The control lacks the interface: said with the application's title.
void QueryInterfaceFailed(UINT icon) {
  KcUtils::KorMessageBox(LoadAxlString(IDS_ERR_CHART3D_QUERY_INTERFACE), AfxGetAppName(), MB_OK | icon);
}

// The control's interface, or null once the lack is said (with the icon).
template <class Interface>
ComPtr<Interface> ControlInterface(IDispatch* control, const IID& iid, UINT icon = 0) {
  ComPtr<Interface> found;
  // Success alone is not enough: the pointer must also be set, because callers use it without
  // another test.
  if (SUCCEEDED(found.QueryFrom(control, iid)) && found) return found;
  QueryInterfaceFailed(icon);
  return ComPtr<Interface>();
}

// ------------------------------------------------------- node to control

CString NodeText(KcPropertyBag* node, LONG id) {
  CString text;
  // An id of zero or below is not looked up and gives empty text, which the conversions below then
  // treat like any other text.
  if (id > 0) KcAxisNodeFactory::GetNodePropertyText(node, id, text);
  return text;
}

float NodeFloat(KcPropertyBag* node, LONG id) {
  double value = 0;
  // The English data locale is named explicitly, so a decimal point in the node's text is read the
  // same way whatever the user's locale. The parser's result is not tested; the value starts at 0
  // for the case where nothing is written to it.
  KcSFFloat::StringToFloat(NodeText(node, id), &value, KcDataLocale::GetEnglishDataLocale());
  return static_cast<float>(value);
}

LONG NodeInt(KcPropertyBag* node, LONG id) {
  int value = 0;
  KcSFInt::StringToInt(NodeText(node, id), &value);
  return value;
}

VARIANT_BOOL NodeBool(KcPropertyBag* node, LONG id) {
  bool value = false;
  KcSFBool::StringToBool(NodeText(node, id), &value);
  // VARIANT_TRUE is -1, not 1, so the bool is mapped explicitly instead of being cast.
  return value ? VARIANT_TRUE : VARIANT_FALSE;
}

// The index of the exact name in the list, or -1.
int NameIndex(const CString& text, Names names) {
  // The match is case-sensitive: "Zoom" in the mouse modes gives 2, "zoom" gives -1. Most callers
  // skip the setting on -1, which leaves the control as it was.
  int index = 0;
  for (const char* name : names) {
    if (text == name) return index;
    ++index;
  }
  return -1;
}

// Every text other than "Perspective", the empty one included, gives 1 (Orthogonal). There is no
// -1 here, so the projection is written whenever there is a view.
LONG NodeProjection(KcPropertyBag* node, LONG id) { return NodeText(node, id) == "Perspective" ? 0 : 1; }

// ------------------------------------------------------- control to node

CString FloatText(float value) {
  CString text;
  FloatToString(value, text);
  return text;
}

CString IntText(LONG value) {
  CString text;
  IntToString(static_cast<int>(value), text);
  return text;
}

CString BoolText(VARIANT_BOOL value) {
  CString text;
  // Only the exact value VARIANT_TRUE counts as true, so a BOOL, whose TRUE is 1, has to be
  // converted before it is passed in.
  BoolToString(value == VARIANT_TRUE, text);
  return text;
}

// The value's name; empty for a value the list lacks.
CString NameText(LONG value, Names names) {
  // With the two projections, 1 gives "Orthogonal" and 2 or -1 gives empty text. The sign is
  // tested before the cast, since a negative number would turn into a huge size_t.
  return value >= 0 && static_cast<size_t>(value) < names.size() ? CString(names.begin()[value]) : CString();
}

void Store(KcPropertyValueEditorCtrl* editor, KcPropertyBag* node, LONG id, const CString& text) {
  // The same guard as in NodeText, so a setting without a positive id is passed over in both
  // directions.
  if (id > 0) KcAxisNodeFactory::SetNodeProperty(editor, node, id, text);
}

// ------------------------------------------------------------- steps

// The steps of one transfer: each setting is copied on its own, so a
// setting the control refuses is left out and the others are still copied;
// when the transfer ends, the settings left out are named in the Output
// bar.
class TransferSteps {
 public:
  TransferSteps() = default;
  // The destructor reports the refusals, so a copy would report the same ones twice.
  TransferSteps(const TransferSteps&) = delete;
  TransferSteps& operator=(const TransferSteps&) = delete;
  // Reporting from the destructor covers each way out of a transfer, including the early return
  // when the text control gives no font. Nothing is said when no setting was refused.
  ~TransferSteps() {
    if (m_refused.IsEmpty()) return;
    CString text;
    text.FormatMessage(LoadStudioString(IDS_CONTROL_SETTINGS_REFUSED), static_cast<LPCTSTR>(m_refused));
    AddOutputMessage(text, 2);
  }
  // Runs the copy of the control's member; a refusal names the member.
  template <class Copy>
  void Run(const char* member, Copy copy) {
    // The copy runs at once, before Run returns, so lambdas may capture locals by reference. Only
    // ComError counts as a refusal; any other exception leaves the transfer. Two refusals build a
    // list such as "Zoom, MouseMode".
    try {
      copy();
    } catch (const ComError&) {
      if (!m_refused.IsEmpty()) m_refused += ", ";
      m_refused += member;
    }
  }
  // The object the getter hands out, or null once its refusal is named.
  template <class Interface, class Getter>
  ComPtr<Interface> Object(const char* member, Getter get) {
    ComPtr<Interface> object;
    // If the getter throws, the assignment never happens and the pointer stays null. A getter that
    // returns null without throwing adds no name, so callers must test the pointer in either case.
    Run(member, [&] { object = get(); });
    return object;
  }

 private:
  CString m_refused;
};

// ------------------------------------------------------ view and events

// The view's four settings and the event manager's mouse mode, by the
// node's dispatch ids.
struct ViewIds {
  // The sets of ids are filled by position, so the order of these fields must match the
  // initialisers of kLegendView, kWidgetView and ChartView.
  LONG rotation, elevation, zoom, projection, mouseMode;
};

void ViewToControl(TransferSteps& steps, KcPropertyBag* node, const ViewIds& ids, IDual3DView* view,
                   IDualEventManager* events) {
  // A null view or event manager only skips its own settings; if its getter was refused, the steps
  // already hold that name.
  if (view != nullptr) {
    steps.Run("Rotation", [&] { view->PutRotation(NodeFloat(node, ids.rotation)); });
    steps.Run("Elevation", [&] { view->PutElevation(NodeFloat(node, ids.elevation)); });
    steps.Run("Zoom", [&] { view->PutZoom(NodeFloat(node, ids.zoom)); });
    steps.Run("ProjectionType", [&] { view->PutProjectionType(NodeProjection(node, ids.projection)); });
  }
  // An empty or unknown mode name gives -1, and the control then keeps its present mouse mode.
  const int mode = NameIndex(NodeText(node, ids.mouseMode), kMouseModes);
  if (events != nullptr && mode >= 0) steps.Run("MouseMode", [&] { events->PutMouseMode(mode); });
}

void ViewToNode(TransferSteps& steps, KcPropertyValueEditorCtrl* editor, KcPropertyBag* node, const ViewIds& ids,
                IDual3DView* view, IDualEventManager* events) {
  if (view != nullptr) {
    // The control is read before Store is entered, so a refused getter leaves the node's old text
    // in place. The other copies towards the node work the same way.
    steps.Run("Rotation", [&] { Store(editor, node, ids.rotation, FloatText(view->GetRotation())); });
    steps.Run("Elevation", [&] { Store(editor, node, ids.elevation, FloatText(view->GetElevation())); });
    steps.Run("Zoom", [&] { Store(editor, node, ids.zoom, FloatText(view->GetZoom())); });
    steps.Run("ProjectionType",
              [&] { Store(editor, node, ids.projection, NameText(view->GetProjectionType(), kProjections)); });
  }
  if (events != nullptr)
    steps.Run("MouseMode", [&] { Store(editor, node, ids.mouseMode, NameText(events->GetMouseMode(), kMouseModes)); });
}

// The view and the event manager of a kit widget (the legend, the text,
// the clock), each copied as above.
template <class Widget>
void WidgetViewToControl(TransferSteps& steps, KcPropertyBag* node, const ViewIds& ids, Widget* widget) {
  // The smart pointers keep both objects alive during the copy; ViewToControl only borrows the raw
  // pointers and must not outlive them.
  ComPtr<IDual3DView> view = steps.Object<IDual3DView>("3DView", [&] { return widget->Get3DView(); });
  ComPtr<IDualEventManager> events =
      steps.Object<IDualEventManager>("EventManager", [&] { return widget->GetEventManager(); });
  ViewToControl(steps, node, ids, view.Get(), events.Get());
}

template <class Widget>
void WidgetViewToNode(TransferSteps& steps, KcPropertyValueEditorCtrl* editor, KcPropertyBag* node,
                      const ViewIds& ids, Widget* widget) {
  ComPtr<IDual3DView> view = steps.Object<IDual3DView>("3DView", [&] { return widget->Get3DView(); });
  ComPtr<IDualEventManager> events =
      steps.Object<IDualEventManager>("EventManager", [&] { return widget->GetEventManager(); });
  ViewToNode(steps, editor, node, ids, view.Get(), events.Get());
}

// The legend's view ids start at 22, those of the text and the clock at 20. Each control's own
// settings use ids above its mouse mode: from 29 for the legend, from 25 for the other two.
constexpr ViewIds kLegendView = {22, 23, 24, 25, 26};
constexpr ViewIds kWidgetView = {20, 21, 22, 23, 24};

// A chart's ids depend on its node class, so they are looked up for each transfer instead of being
// constants.
ViewIds ChartView(UINT nodeClass) {
  return {GetChartPropId(nodeClass, ChartRotation), GetChartPropId(nodeClass, ChartElevation),
          GetChartPropId(nodeClass, ChartZoom), GetChartPropId(nodeClass, ChartProjectionType),
          GetChartPropId(nodeClass, ChartMouseMode)};
}

// The text's font group (27) and its member of the dispatch id.
KcPropertyInfo* FontMember(KcPropertyBag* node, LONG id) {
  KcPropertyInfo* font = node != nullptr ? node->FindPropertyInfo(27) : nullptr;
  // Members are found by their id inside the group (0 name, 2 size, 3 bold, 4 italic), which is
  // separate from the node's own ids; that is why fonts do not go through NodeText and Store. A
  // null node, a missing group or a group without children gives null.
  return font != nullptr && font->GetChildren() != nullptr ? font->GetChildren()->FindInfo(id) : nullptr;
}

CString FontMemberText(KcPropertyBag* node, LONG id) {
  CString text;
  GetNodePropertyTextByInfo(node, FontMember(node, id), text);
  return text;
}

void StoreFontMember(KcPropertyValueEditorCtrl* editor, KcPropertyBag* node, LONG id, const CString& text) {
  // A font member the node does not have is skipped without a report.
  if (KcPropertyInfo* member = FontMember(node, id)) SetNodePropertyByInfo(editor, node, member, text);
}

// The screen's pixels per logical inch, vertically.
int ScreenPixelsPerInch() {
  HDC screen = ::GetDC(nullptr);
  // The fallback of 96 covers both a missing device context and a reading of zero or less, so
  // callers can divide by the result.
  const int pixels = screen != nullptr ? ::GetDeviceCaps(screen, LOGPIXELSY) : 96;
  if (screen != nullptr) ::ReleaseDC(nullptr, screen);
  return pixels > 0 ? pixels : 96;
}

// The text's leading digits as a number; 0 without any.
long LeadingNumber(const CString& text) {
  long value = 0;
  // The limit is tested before each digit is added, so the largest result is 999999999, which fits
  // a 32-bit long. "12px" gives 12, while "-5" and " 12" give 0 because their first character is
  // not a digit.
  for (int i = 0; i < text.GetLength() && text[i] >= '0' && text[i] <= '9' && value < 100000000; ++i)
    value = value * 10 + (text[i] - '0');
  return value;
}

}  // namespace

// ---------------------------------------------------------------- legend

bool CopyNodeToLegendControl(KcPropertyValueEditorCtrl*, IDispatch* control, KcPropertyBag* node) {
  ComPtr<IDualLegend> legend = ControlInterface<IDualLegend>(control, IID_IDualLegend);
  if (!legend) return false;
  // Created only after the interface is found, so a control without it is reported by the message
  // box alone. Refusals are reported when this object is destroyed on return.
  TransferSteps steps;
  WidgetViewToControl(steps, node, kLegendView, legend.Get());
  steps.Run("BaseDistance", [&] { legend->PutBaseDistance(NodeFloat(node, 29)); });
  steps.Run("BaseExtraSize", [&] { legend->PutBaseExtraSize(NodeFloat(node, 30)); });
  steps.Run("BaseWidth", [&] { legend->PutBaseWidth(NodeFloat(node, 31)); });
  steps.Run("CellHeight", [&] { legend->PutCellHeight(NodeFloat(node, 32)); });
  steps.Run("CellWidth", [&] { legend->PutCellWidth(NodeFloat(node, 33)); });
  steps.Run("ColCount", [&] { legend->PutColCount(NodeInt(node, 34)); });
  steps.Run("HasBase", [&] { legend->PutHasBase(NodeBool(node, 35)); });
  // The name is resolved outside the step because that reads only the node; an unknown shape is
  // then skipped without being named as a refusal.
  const int shape = NameIndex(NodeText(node, 36), kMarkShapes);
  if (shape >= 0) steps.Run("MarkShape", [&] { legend->PutMarkShape(shape); });
  steps.Run("MarkSize", [&] { legend->PutMarkSize(NodeFloat(node, 37)); });
  steps.Run("RowCount", [&] { legend->PutRowCount(NodeInt(node, 38)); });
  // True means that the interface was found and the copy was run, not that the control accepted
  // every setting.
  return true;
}

bool CopyLegendControlToNode(KcPropertyValueEditorCtrl* editor, IDispatch* control, KcPropertyBag* node) {
  ComPtr<IDualLegend> legend = ControlInterface<IDualLegend>(control, IID_IDualLegend);
  if (!legend) return false;
  TransferSteps steps;
  WidgetViewToNode(steps, editor, node, kLegendView, legend.Get());
  // The ids 29 to 38 must stay paired with the same members in CopyNodeToLegendControl, or a
  // setting would come back under another property.
  steps.Run("BaseDistance", [&] { Store(editor, node, 29, FloatText(legend->GetBaseDistance())); });
  steps.Run("BaseExtraSize", [&] { Store(editor, node, 30, FloatText(legend->GetBaseExtraSize())); });
  steps.Run("BaseWidth", [&] { Store(editor, node, 31, FloatText(legend->GetBaseWidth())); });
  steps.Run("CellHeight", [&] { Store(editor, node, 32, FloatText(legend->GetCellHeight())); });
  steps.Run("CellWidth", [&] { Store(editor, node, 33, FloatText(legend->GetCellWidth())); });
  steps.Run("ColCount", [&] { Store(editor, node, 34, IntText(legend->GetColCount())); });
  steps.Run("HasBase", [&] { Store(editor, node, 35, BoolText(legend->GetHasBase())); });
  // A shape outside the list is stored as empty text; copied back, that gives -1 and leaves the
  // control's shape alone.
  steps.Run("MarkShape", [&] { Store(editor, node, 36, NameText(legend->GetMarkShape(), kMarkShapes)); });
  steps.Run("MarkSize", [&] { Store(editor, node, 37, FloatText(legend->GetMarkSize())); });
  steps.Run("RowCount", [&] { Store(editor, node, 38, IntText(legend->GetRowCount())); });
  return true;
}

// ----------------------------------------------------------------- chart

bool CopyNodeToChartControl(KcPropertyValueEditorCtrl*, IDispatch* control, KcPropertyBag* node) {
  ComPtr<IDualChart> chart = ControlInterface<IDualChart>(control, IID_IDualChart, MB_ICONEXCLAMATION);
  if (!chart) return false;
  // The class selects the ids for the chart's settings; without a node it is 0.
  const UINT nodeClass = node != nullptr ? node->GetDefaultNameId() : 0;
  TransferSteps steps;
  ComPtr<IDual3DView> view = steps.Object<IDual3DView>("View3D", [&] { return chart->GetView3D(); });
  ComPtr<IDualEventManager> events =
      steps.Object<IDualEventManager>("EventManager", [&] { return chart->GetEventManager(); });
  ViewToControl(steps, node, ChartView(nodeClass), view.Get(), events.Get());
  // Both references are given up as soon as the view settings are copied, instead of being held
  // until the function returns.
  view.Release();
  events.Release();
  // When the legend is refused, only "Legend" is named; its mode and placement are not tried.
  if (ComPtr<IDualChartLegend> legend = steps.Object<IDualChartLegend>("Legend", [&] { return chart->GetLegend(); })) {
    const int mode = NameIndex(NodeText(node, GetChartPropId(nodeClass, ChartLegendMode)), kLegendModes);
    if (mode >= 0) steps.Run("Legend.Mode", [&] { legend->PutMode(mode); });
    const int placement =
        NameIndex(NodeText(node, GetChartPropId(nodeClass, ChartLegendPlacement)), kLegendPlacements);
    if (placement >= 0) steps.Run("Legend.Placement", [&] { legend->PutPlacement(placement); });
  }
  // Unlike the mode and the placement, an unknown type is not skipped: the loop below writes 0,
  // "Categories", in its place.
  const int type = NameIndex(NodeText(node, GetChartPropId(nodeClass, ChartLegendType)), kLegendTypes);
  // The whole collection is one step. If one series refuses, the loop ends there, the later series
  // keep their type, and the member is named once.
  steps.Run("Series.LegendType", [&] {
    ComPtr<IDualSeriesCollection> series = chart->GetSeriesCollection();
    const LONG count = series->GetCount();
    for (LONG index = 0; index < count; ++index) series->GetItem(index)->PutLegendType(type >= 0 ? type : 0);
  });
  return true;
}

bool CopyChartControlToNode(KcPropertyValueEditorCtrl* editor, IDispatch* control, KcPropertyBag* node) {
  ComPtr<IDualChart> chart = ControlInterface<IDualChart>(control, IID_IDualChart, MB_ICONEXCLAMATION);
  if (!chart) return false;
  const UINT nodeClass = node != nullptr ? node->GetDefaultNameId() : 0;
  TransferSteps steps;
  ComPtr<IDual3DView> view = steps.Object<IDual3DView>("View3D", [&] { return chart->GetView3D(); });
  ComPtr<IDualEventManager> events =
      steps.Object<IDualEventManager>("EventManager", [&] { return chart->GetEventManager(); });
  ViewToNode(steps, editor, node, ChartView(nodeClass), view.Get(), events.Get());
  view.Release();
  events.Release();
  if (ComPtr<IDualChartLegend> legend = steps.Object<IDualChartLegend>("Legend", [&] { return chart->GetLegend(); })) {
    steps.Run("Legend.Mode", [&] {
      Store(editor, node, GetChartPropId(nodeClass, ChartLegendMode), NameText(legend->GetMode(), kLegendModes));
    });
    steps.Run("Legend.Placement", [&] {
      Store(editor, node, GetChartPropId(nodeClass, ChartLegendPlacement),
            NameText(legend->GetPlacement(), kLegendPlacements));
    });
  }
  steps.Run("Series.LegendType", [&] {
    ComPtr<IDualSeriesCollection> series = chart->GetSeriesCollection();
    // The first series stands for all, since the opposite copy gives every series the same type. A
    // chart without series leaves the node's text unchanged.
    if (series->GetCount() > 0)
      Store(editor, node, GetChartPropId(nodeClass, ChartLegendType),
            NameText(series->GetItem(0)->GetLegendType(), kLegendTypes));
  });
  return true;
}

// ------------------------------------------------------------------ text

bool CopyNodeToTextControl(KcPropertyValueEditorCtrl*, IDispatch* control, KcPropertyBag* node) {
  ComPtr<IDual3dText> text = ControlInterface<IDual3dText>(control, IID_IDual3dText);
  if (!text) return false;
  TransferSteps steps;
  WidgetViewToControl(steps, node, kWidgetView, text.Get());
  steps.Run("LineSpacing", [&] { text->PutLineSpacing(NodeFloat(node, 25)); });
  steps.Run("TextExtrusion", [&] { text->PutTextExtrusion(NodeFloat(node, 26)); });
  // The four font settings are fetched as text here and converted inside their own steps, so a
  // refusal of one does not affect the others.
  const CString face = FontMemberText(node, 0);
  const CString pixels = FontMemberText(node, 2);
  const CString bold = FontMemberText(node, 3);
  const CString italic = FontMemberText(node, 4);
  ComPtr<IFont> font;
  // ComCheck turns a failed query into the ComError that Run catches, so a control without a
  // usable font is named as "TextFont".
  steps.Run("TextFont", [&] { korvane::ole::ComCheck(font.QueryFrom(text->GetTextFont().Get(), IID_IFont), IID_IFont); });
  // Without a font the four steps below have nothing to write to. The settings copied above stand,
  // so the result is still true.
  if (!font) return true;
  steps.Run("TextFont.Name", [&] {
    BSTR name = korvane::ole::BstrFromUtf8(std::string_view(face.GetString(), static_cast<size_t>(face.GetLength())));
    const HRESULT named = font->put_Name(name);
    // The string belongs to this step and is freed before the check, because ComCheck may throw
    // and would skip a later release.
    SysFreeString(name);
    korvane::ole::ComCheck(named, IID_IFont);
  });
  steps.Run("TextFont.Size", [&] {
    CY size{};
    // CY holds ten-thousandths and a font size is in points, 72 to the inch, hence 720000 units
    // per inch. At 96 pixels per inch one pixel is 7500 units, so "16" becomes 120000, which is 12
    // points.
    size.int64 = static_cast<LONGLONG>(LeadingNumber(pixels) * (720000.0 / ScreenPixelsPerInch()));
    korvane::ole::ComCheck(font->put_Size(size), IID_IFont);
  });
  // Only the exact text "True" switches the style on; any other text, also an empty one, switches
  // it off.
  steps.Run("TextFont.Bold", [&] { korvane::ole::ComCheck(font->put_Bold(bold == "True" ? TRUE : FALSE), IID_IFont); });
  steps.Run("TextFont.Italic",
            [&] { korvane::ole::ComCheck(font->put_Italic(italic == "True" ? TRUE : FALSE), IID_IFont); });
  return true;
}

bool CopyTextControlToNode(KcPropertyValueEditorCtrl* editor, IDispatch* control, KcPropertyBag* node) {
  ComPtr<IDual3dText> text = ControlInterface<IDual3dText>(control, IID_IDual3dText);
  if (!text) return false;
  TransferSteps steps;
  WidgetViewToNode(steps, editor, node, kWidgetView, text.Get());
  steps.Run("LineSpacing", [&] { Store(editor, node, 25, FloatText(text->GetLineSpacing())); });
  steps.Run("TextExtrusion", [&] { Store(editor, node, 26, FloatText(text->GetTextExtrusion())); });
  ComPtr<IFont> font;
  // IFont is queried from the font object that the control hands out, as in the opposite copy, and
  // a refusal again leaves only the font members out.
  steps.Run("TextFont", [&] { korvane::ole::ComCheck(font.QueryFrom(text->GetTextFont().Get(), IID_IFont), IID_IFont); });
  if (!font) return true;
  steps.Run("TextFont.Name", [&] {
    BSTR name = nullptr;
    korvane::ole::ComCheck(font->get_Name(&name), IID_IFont);
    const std::string face = korvane::ole::Utf8FromBstr(name);
    // The getter passes ownership of the name to the caller, so it is freed here once its text has
    // been copied into face.
    SysFreeString(name);
    StoreFontMember(editor, node, 0, CString(face.c_str()));
  });
  steps.Run("TextFont.Size", [&] {
    CY size{};
    korvane::ole::ComCheck(font->get_Size(&size), IID_IFont);
    // The reverse of the size sum in CopyNodeToTextControl: at 96 pixels per inch, 120000 / 7500
    // gives 16. The cast drops fractions, so 8 points (80000) gives 10 rather than 10.67.
    const auto pixels = static_cast<LONG>(static_cast<double>(size.int64) / (720000.0 / ScreenPixelsPerInch()));
    StoreFontMember(editor, node, 2, IntText(pixels));
  });
  steps.Run("TextFont.Bold", [&] {
    BOOL bold = FALSE;
    korvane::ole::ComCheck(font->get_Bold(&bold), IID_IFont);
    // The font reports a BOOL, whose TRUE is 1, while BoolText accepts only VARIANT_TRUE, which is
    // -1; hence the mapping.
    StoreFontMember(editor, node, 3, BoolText(bold ? VARIANT_TRUE : VARIANT_FALSE));
  });
  steps.Run("TextFont.Italic", [&] {
    BOOL italic = FALSE;
    korvane::ole::ComCheck(font->get_Italic(&italic), IID_IFont);
    StoreFontMember(editor, node, 4, BoolText(italic ? VARIANT_TRUE : VARIANT_FALSE));
  });
  return true;
}

// ----------------------------------------------------------------- clock

bool CopyNodeToClockControl(KcPropertyValueEditorCtrl*, IDispatch* control, KcPropertyBag* node) {
  ComPtr<IDualClock> clock = ControlInterface<IDualClock>(control, IID_IDualClock);
  if (!clock) return false;
  TransferSteps steps;
  WidgetViewToControl(steps, node, kWidgetView, clock.Get());
  steps.Run("BaseDepth", [&] { clock->PutBaseDepth(NodeFloat(node, 25)); });
  steps.Run("BaseDistance", [&] { clock->PutBaseDistance(NodeFloat(node, 26)); });
  steps.Run("BaseHeight", [&] { clock->PutBaseHeight(NodeFloat(node, 27)); });
  // The base shape and the clock mode follow the rule of the other named settings: a name outside
  // the list leaves the control's value as it is.
  const int shape = NameIndex(NodeText(node, 28), kBaseShapes);
  if (shape >= 0) steps.Run("BaseShape", [&] { clock->PutBaseShape(shape); });
  steps.Run("BaseWidth", [&] { clock->PutBaseWidth(NodeFloat(node, 29)); });
  const int mode = NameIndex(NodeText(node, 30), kClockModes);
  if (mode >= 0) steps.Run("ClockMode", [&] { clock->PutClockMode(mode); });
  steps.Run("HasBase", [&] { clock->PutHasBase(NodeBool(node, 31)); });
  steps.Run("ShowStaticTime", [&] { clock->PutShowStaticTime(NodeBool(node, 32)); });
  COleDateTime time;
  // The time is written only when the text parses as a local date and time, so other text leaves
  // the control's static time untouched and is not reported as a refusal.
  if (ParseLocalDateTime(time, NodeText(node, 33))) steps.Run("StaticTime", [&] { clock->PutStaticTime(time.m_dt); });
  // The string form is passed on without parsing, and an empty text is written too.
  steps.Run("StaticTimeStr", [&] { clock->PutStaticTimeStr(std::string(NodeText(node, 34).GetString())); });
  return true;
}

bool CopyClockControlToNode(KcPropertyValueEditorCtrl* editor, IDispatch* control, KcPropertyBag* node) {
  ComPtr<IDualClock> clock = ControlInterface<IDualClock>(control, IID_IDualClock);
  if (!clock) return false;
  TransferSteps steps;
  WidgetViewToNode(steps, editor, node, kWidgetView, clock.Get());
  // The ids 25 to 34 mirror those in CopyNodeToClockControl; change both functions together.
  steps.Run("BaseDepth", [&] { Store(editor, node, 25, FloatText(clock->GetBaseDepth())); });
  steps.Run("BaseDistance", [&] { Store(editor, node, 26, FloatText(clock->GetBaseDistance())); });
  steps.Run("BaseHeight", [&] { Store(editor, node, 27, FloatText(clock->GetBaseHeight())); });
  steps.Run("BaseShape", [&] { Store(editor, node, 28, NameText(clock->GetBaseShape(), kBaseShapes)); });
  steps.Run("BaseWidth", [&] { Store(editor, node, 29, FloatText(clock->GetBaseWidth())); });
  steps.Run("ClockMode", [&] { Store(editor, node, 30, NameText(clock->GetClockMode(), kClockModes)); });
  steps.Run("HasBase", [&] { Store(editor, node, 31, BoolText(clock->GetHasBase())); });
  steps.Run("ShowStaticTime", [&] { Store(editor, node, 32, BoolText(clock->GetShowStaticTime())); });
  steps.Run("StaticTime", [&] {
    const COleDateTime time(clock->GetStaticTime());
    CString text;
    // The time is split into its parts for the counterpart of ParseLocalDateTime, with seconds as
    // the finest unit. If it cannot be formatted, the node keeps its old text.
    if (FormatLocalDateTime(time.GetYear(), time.GetMonth(), time.GetDay(), time.GetHour(), time.GetMinute(),
                            time.GetSecond(), TRUE, TRUE, text))
      Store(editor, node, 33, text);
  });
  steps.Run("StaticTimeStr", [&] { Store(editor, node, 34, CString(clock->GetStaticTimeStr().c_str())); });
  return true;
}

bool Kit3DControlOfClass(UINT nodeClass, CLSID& clsid, CString& caption) {
  // The range is tested first because the default case below takes every remaining class for a
  // chart: 305 gives the chart control, 323 gives false. On false, clsid and caption are left
  // untouched.
  if (nodeClass < 300 || nodeClass > 322) return false;
  switch (nodeClass) {
    case 320:
      clsid = CLSID_N3dText;
      caption = "3D Text";
      break;
    case 321:
      clsid = CLSID_NClock;
      caption = "3D Clock";
      break;
    case 322:
      clsid = CLSID_NLegend;
      caption = "3D Legend";
      break;
    default:
      clsid = CLSID_N3dChart;
      caption = "3D Chart";
      break;
  }
  return true;
}
