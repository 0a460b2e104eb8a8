/*
 * Answers, for a numeric control type, what is needed to create and describe that control: the
 * object itself, its properties, the dispatch ids of common settings, its name and its outside
 * component. Simple facts come from one table indexed by the type, while creation and property
 * sets go through switches, so a type has to be known in each place. Event questions are put to a
 * short-lived control made by the same factory. Factories are reference counted, and the archive
 * operators write and rebuild them behind a 16-bit kind, with null as a kind of its own.
 */
#include "axl/controls/control_factory.h"

#include <memory>

#include "axl/charts3d/area_charts.h"
#include "axl/charts3d/bar_charts.h"
#include "axl/charts3d/bubble_chart.h"
#include "axl/charts3d/column3d_obj.h"
#include "axl/charts3d/float_bar_chart.h"
#include "axl/charts3d/clock3d_obj.h"
#include "axl/charts3d/legend3d_obj.h"
#include "axl/charts3d/pie_chart.h"
#include "axl/charts3d/point_charts.h"
#include "axl/charts3d/shmoo_chart.h"
#include "axl/charts3d/stock_chart.h"
#include "axl/charts3d/stacked_charts.h"
#include "axl/charts3d/text3d_obj.h"
#include "axl/controls/active_movie_obj.h"
#include "axl/controls/animated_gif_obj.h"
#include "axl/controls/button_obj.h"
#include "axl/controls/check_box_obj.h"
#include "axl/controls/combo_box_obj.h"
#include "axl/controls/list_box_obj.h"
#include "axl/controls/control_obj.h"
#include "axl/controls/option_button_obj.h"
#include "axl/controls/rich_text_obj.h"
#include "axl/controls/slider_obj.h"
#include "axl/controls/text_box_obj.h"
#include "axl/controls/web_browser_obj.h"
#include "axl/functions/owned_list.h"
#include "axl/world/axl_module.h"
#include "resources/sharedres/controls.h"

namespace {

// One row of facts per control type. Rows must keep the order of KeControlType, since KindOf
// indexes by it: a row inserted in the middle would give the later types their neighbour's data.
// For the ids, -1 means that the kind names none, while 0 is a real id, used by the list box for
// its location.
struct ControlKind {
  const char* name;
  // A string resource id, not the text itself; GetDefaultToken loads the text.
  UINT token;
  LONG location, width, height, font, align;
};

// Indexed by the control type.
constexpr ControlKind kKinds[] = {
    {"WebBrowserObj", IDS_CTRL_TOKEN_WEB_BROWSER, 1, 2, 3, 14, -1},
    {"RichTextObj", IDS_CTRL_TOKEN_RICH_TEXT_BOX, 1, 2, 3, 14, -1},
    {"ActiveMovieObj", IDS_CTRL_TOKEN_ACTIVE_MOVIE, 2, 3, 4, 17, -1},
    {"TextBoxObj", IDS_CTRL_TOKEN_TEXT_BOX, 1, 2, 3, 12, 6},
    {"CheckBoxObj", IDS_CTRL_TOKEN_CHECK_BOX, 2, 3, 4, 8, -1},
    {"OptionButtonObj", IDS_CTRL_TOKEN_RADIO, 2, 3, 4, 8, -1},
    {"ButtonObj", IDS_CTRL_TOKEN_BUTTON, 2, 3, 4, 12, -1},
    {"HorzSliderObj", IDS_CTRL_TOKEN_HORZ_SLIDER, 10, 11, 12, -1, -1},
    {"VertSliderObj", IDS_CTRL_TOKEN_VERT_SLIDER, 10, 11, 12, -1, -1},
    {"ComboBoxObj", IDS_CTRL_TOKEN_COMBO, 1, 2, 3, 10, -1},
    {"ListBoxObj", IDS_CTRL_TOKEN_LIST, 0, 1, 2, 10, -1},
    {"Pie3DObj", IDS_CTRL_TOKEN_PIE3D, 1, 2, 3, -1, -1},
    {"Pie3DSmoothObj", IDS_CTRL_TOKEN_PIE3D_SMOOTH, 1, 2, 3, -1, -1},
    {"Torus3DObj", IDS_CTRL_TOKEN_TORUS3D, 1, 2, 3, -1, -1},
    {"Bar3DObj", IDS_CTRL_TOKEN_BAR3D, 1, 2, 3, -1, -1},
    {"Column3DObj", IDS_CTRL_TOKEN_COLUMN3D, 1, 2, 3, -1, -1},
    {"Oblique3DObj", IDS_CTRL_TOKEN_OBLIQUE3D, 1, 2, 3, -1, -1},
    {"Area3DObj", IDS_CTRL_TOKEN_AREA3D, 1, 2, 3, -1, -1},
    {"Ribbon3DObj", IDS_CTRL_TOKEN_RIBBON3D, 1, 2, 3, -1, -1},
    {"Surface3DObj", IDS_CTRL_TOKEN_SURFACE3D, 1, 2, 3, -1, -1},
    {"Point3DObj", IDS_CTRL_TOKEN_POINT3D, 1, 2, 3, -1, -1},
    {"Text3DObj", IDS_CTRL_TOKEN_TEXT3D, 1, 2, 3, -1, -1},
    {"Clock3DObj", IDS_CTRL_TOKEN_CLOCK3D, 1, 2, 3, -1, -1},
    {"Legend3DObj", IDS_CTRL_TOKEN_LEGEND3D, 1, 2, 3, -1, -1},
    {"Bubble3DObj", IDS_CTRL_TOKEN_BUBBLE3D, 1, 2, 3, -1, -1},
    {"StackBar3DObj", IDS_CTRL_TOKEN_STACK_BAR3D, 1, 2, 3, -1, -1},
    {"StackLine3DObj", IDS_CTRL_TOKEN_STACK_LINE3D, 1, 2, 3, -1, -1},
    {"StackArea3DObj", IDS_CTRL_TOKEN_STACK_AREA3D, 1, 2, 3, -1, -1},
    {"Stock3DObj", IDS_CTRL_TOKEN_STOCK3D, 1, 2, 3, -1, -1},
    {"FloatBar3DObj", IDS_CTRL_TOKEN_FLOAT_BAR3D, 1, 2, 3, -1, -1},
    {"Radar3DObj", IDS_CTRL_TOKEN_RADAR, 1, 2, 3, -1, -1},
    {"Polar3DObj", IDS_CTRL_TOKEN_POLAR, 1, 2, 3, -1, -1},
    {"Shmoo3DObj", IDS_CTRL_TOKEN_SHMOO3D, 1, 2, 3, -1, -1},
    {"StackColumn3DObj", IDS_CTRL_TOKEN_STACK_COLUMN3D, 1, 2, 3, -1, -1},
    {"AnimatedGIFObj", IDS_CTRL_TOKEN_ANIMATED_G_I_F, 3, 6, 7, -1, -1},
};

// Bounds check shared by the table lookups: types 0 to 34 give their row, while -1 (a
// default-built factory) and 35 give null. A type read from an archive can be any 32-bit number,
// so callers have to test the result.
const ControlKind* KindOf(int type) {
  if (type < 0 || type >= static_cast<int>(std::size(kKinds))) return nullptr;
  return &kKinds[type];
}

}  // namespace

// The new count is taken once into a local. OnFinalRelease deletes the object by default, so no
// member may be touched after it, and reading the atomic count a second time could see another
// thread's change.
ULONG KcControlFactory::Release() {
  const ULONG count = --m_refCount;
  if (count == 0) OnFinalRelease();
  return count;
}

// The event questions go to a control object of the kind, made without a
// name or canvas for the purpose; false when none can be made.
template <class Ask>
static bool AskControl(KcControlFactory* factory, const Ask& ask) {
  // The control starts with one reference, which this function holds. Kinds asked this way are
  // built with an empty name and a null canvas, so their constructors have to cope with both.
  KcControlObj* control = factory->CreateControl("", nullptr);
  if (control == nullptr) return false;
  // The answer is taken while the control still lives; the release that follows gives back the
  // reference held here.
  const bool answer = ask(control);
  control->Release();
  return answer;
}

// The lambda captures the caller's array by reference, so the ids outlast the temporary control.
// False can mean that no control could be made or that the control itself said no.
bool KcControlFactory::GetEventDispIds(CDWordArray& dispIds) {
  return AskControl(this, [&](KcControlObj* control) { return control->GetEventDispIds(dispIds); });
}

// Each question builds and drops a control of its own: asking for the ids and then for the names
// of five events constructs six controls.
bool KcControlFactory::GetEventName(LONG dispId, CString& name) {
  return AskControl(this, [&](KcControlObj* control) { return control->GetEventName(dispId, name); });
}

bool KcControlFactory::GetEventParams(LONG dispId, KcVariableDLP* params) {
  return AskControl(this, [&](KcControlObj* control) { return control->GetEventParams(dispId, params); });
}

// StoreXML writes these names as the control type, so changing one in the table changes the stored
// text. An out-of-range type, such as the -1 of a default-built factory, yields the error text.
CString KcBuiltInCtrlFactory::szGetControlType(int type) {
  const ControlKind* kind = KindOf(type);
  return kind != nullptr ? kind->name : "!!! error !!! invalid KeControlType value";
}

// The switch goes by enumerator, so its order is free, unlike the table's. A kind without a case
// here makes no object, and its event questions then answer false through AskControl, even if the
// table has a row for it.
KcControlObj* KcBuiltInCtrlFactory::CreateControl(const CString& name, KcGraphicCanvas* canvas) {
  switch (m_controlType) {
    case RichTextObj: return new KcRichTextObj(name, canvas);
    case ButtonObj: return new KcButtonObj(name, canvas);
    case TextBoxObj: return new KcTextBoxObj(name, canvas);
    case CheckBoxObj: return new KcCheckBoxObj(name, canvas);
    case OptionButtonObj: return new KcOptionButtonObj(name, canvas);
    case HorzSliderObj: return new KcHorzSliderObj(name, canvas);
    case VertSliderObj: return new KcVertSliderObj(name, canvas);
    case ComboBoxObj: return new KcComboBoxObj(name, canvas);
    case ListBoxObj: return new KcListBoxObj(name, canvas);
    case Bar3DObj: return new KcBar3DObj(name, canvas);
    case Column3DObj: return new KcColumn3DObj(name, canvas);
    case Oblique3DObj: return new KcOblique3DObj(name, canvas);
    case Area3DObj: return new KcArea3DObj(name, canvas);
    case Ribbon3DObj: return new KcRibbon3DObj(name, canvas);
    case Surface3DObj: return new KcSurface3DObj(name, canvas);
    case Point3DObj: return new KcPoint3DObj(name, canvas);
    case Radar3DObj: return new KcRadar3DObj(name, canvas);
    case Polar3DObj: return new KcPolar3DObj(name, canvas);
    case Bubble3DObj: return new KcBubble3DObj(name, canvas);
    case Stock3DObj: return new KcStock3DObj(name, canvas);
    case FloatBar3DObj: return new KcFloatBar3DObj(name, canvas);
    case Shmoo3DObj: return new KcShmoo3DObj(name, canvas);
    case StackColumn3DObj: return new KcStackColumn3DObj(name, canvas);
    case StackBar3DObj: return new KcStackBar3DObj(name, canvas);
    case StackArea3DObj: return new KcStackArea3DObj(name, canvas);
    case StackLine3DObj: return new KcStackLine3DObj(name, canvas);
    case Pie3DObj: return new KcPie3DObj(name, canvas);
    case Pie3DSmoothObj: return new KcPie3DSmoothObj(name, canvas);
    case Torus3DObj: return new KcTorus3DObj(name, canvas);
    case WebBrowserObj: return new KcWebBrowserObj(name, canvas);
    case ActiveMovieObj: return new KcActiveMovieObj(name, canvas);
    case AnimatedGIFObj: return new KcAnimatedGIFObj(name, canvas);
    case Text3DObj: return new KcText3DObj(name, canvas);
    case Clock3DObj: return new KcClock3DObj(name, canvas);
    case Legend3DObj: return new KcLegend3DObj(name, canvas);
    default: return nullptr;
  }
}

// Calls static functions of the control classes, so no control object is built, unlike for the
// event questions. On false, for a null list or a type without a case, nothing has been added.
bool KcBuiltInCtrlFactory::GetPropertySet(KcPropertyInfoDLP* list) {
  if (list == nullptr) return false;
  switch (m_controlType) {
    case RichTextObj: KcRichTextObj::GetPropertySet(list); return true;
    case ButtonObj: KcButtonObj::GetPropertySet(list); return true;
    case TextBoxObj: KcTextBoxObj::GetPropertySet(list); return true;
    case CheckBoxObj: KcCheckBoxObj::GetPropertySet(list); return true;
    case OptionButtonObj: KcOptionButtonObj::GetPropertySet(list); return true;
    case HorzSliderObj: KcHorzSliderObj::GetPropertySet(list); return true;
    case VertSliderObj: KcVertSliderObj::GetPropertySet(list); return true;
    case ComboBoxObj: KcComboBoxObj::GetPropertySet(list); return true;
    case ListBoxObj: KcListBoxObj::GetPropertySet(list); return true;
    // These kinds differ in the object CreateControl makes but share one chart property set.
    // Giving one of them properties of its own means moving its label out of this group.
    case Bar3DObj:
    case Column3DObj:
    case Oblique3DObj:
    case Area3DObj:
    case Ribbon3DObj:
    case Surface3DObj:
    case Point3DObj:
    case Radar3DObj:
    case Polar3DObj:
    case StackColumn3DObj:
    case StackBar3DObj:
    case StackArea3DObj:
    case StackLine3DObj: KcChart3DObj::GetPropertySet(list); return true;
    case Pie3DObj:
    case Pie3DSmoothObj:
    case Torus3DObj: KcPie3DObj::GetPropertySet(list); return true;
    // Bubble, stock, float-bar and shmoo charts answer with sets of their own, although
    // GetComponentInfo names the same component for them as for the other charts.
    case Bubble3DObj: KcBubble3DObj::GetPropertySet(list); return true;
    case Stock3DObj: KcStock3DObj::GetPropertySet(list); return true;
    case FloatBar3DObj: KcFloatBar3DObj::GetPropertySet(list); return true;
    case Shmoo3DObj: KcShmoo3DObj::GetPropertySet(list); return true;
    case WebBrowserObj: KcWebBrowserObj::GetPropertySet(list); return true;
    case ActiveMovieObj: KcActiveMovieObj::GetPropertySet(list); return true;
    case AnimatedGIFObj: KcAnimatedGIFObj::GetPropertySet(list); return true;
    case Text3DObj: KcText3DObj::GetPropertySet(list); return true;
    case Clock3DObj: KcClock3DObj::GetPropertySet(list); return true;
    case Legend3DObj: KcLegend3DObj::GetPropertySet(list); return true;
    default: return false;
  }
}

// Callers must test for -1 and not for 0: the list box answers 0, the web browser 1, a slider 10
// and an unknown type -1.
LONG KcBuiltInCtrlFactory::GetLocationPropId() {
  const ControlKind* kind = KindOf(m_controlType);
  return kind != nullptr ? kind->location : -1;
}

// Size ids cannot be worked out from the location id: the animated GIF has 3 for its location but
// 6 and 7 for width and height.
LONG KcBuiltInCtrlFactory::GetWidthPropId() {
  const ControlKind* kind = KindOf(m_controlType);
  return kind != nullptr ? kind->width : -1;
}

LONG KcBuiltInCtrlFactory::GetHeightPropId() {
  const ControlKind* kind = KindOf(m_controlType);
  return kind != nullptr ? kind->height : -1;
}

// The result -1 covers both an unknown type and a known kind without a font id, such as a slider.
LONG KcBuiltInCtrlFactory::GetFontPropId() {
  const ControlKind* kind = KindOf(m_controlType);
  return kind != nullptr ? kind->font : -1;
}

// Only the text box has an id here, 6; the other types end at -1.
LONG KcBuiltInCtrlFactory::GetAlignPropId() {
  const ControlKind* kind = KindOf(m_controlType);
  return kind != nullptr ? kind->align : -1;
}

// On false the caller's string is left as it was.
bool KcBuiltInCtrlFactory::GetDefaultToken(CString& token) {
  const ControlKind* kind = KindOf(m_controlType);
  if (kind == nullptr) return false;
  token = LoadAxlString(kind->token);
  return true;
}

// False leaves both strings as they were. It is the answer for kinds with no outside component
// listed, such as buttons and sliders, as well as for unknown types.
bool KcBuiltInCtrlFactory::GetComponentInfo(CString& description, CString& file) {
  const int type = m_controlType;
  if (type == WebBrowserObj) {
    description = "Microsoft Web Browser Control";
    file = "SHDOCVW.DLL";
  } else if (type == ActiveMovieObj) {
    description = "Microsoft ActiveMovie Control";
    file = "AMOVIE.OCX";
  } else if ((type >= Pie3DObj && type <= Point3DObj) || (type >= Bubble3DObj && type <= StackColumn3DObj)) {
    // Types 11 to 20 and 24 to 33 come here; 21 to 23 lie between them and have branches of their
    // own. The test leans on the enumeration's numbering, so a type inserted into either range
    // would count as a chart.
    description = "Nevron 3D Chart Control";
    file = "3DChartM.ocx";
  } else if (type == Text3DObj) {
    description = "Nevron 3D Text Control";
    file = "3DTextM.ocx";
  } else if (type == Clock3DObj) {
    description = "Nevron 3D Clock Control";
    file = "3DClockM.ocx";
  } else if (type == Legend3DObj) {
    description = "Nevron 3D Legend Control";
    file = "3DLegendM.ocx";
  } else {
    return false;
  }
  return true;
}

// One method serves both directions, so the storing and loading halves must keep the same order
// and widths.
void KcBuiltInCtrlFactory::Serialize(CArchive& ar) {
  if (ar.IsStoring()) {
    korvane::WriteArchiveWord(ar, 0x0100);
    ar << static_cast<int32_t>(m_controlType);
    return;
  }
  korvane::ExpectArchiveVersion(ar, 0x0100);
  // The type is read into a local of fixed width; the member changes only after both reads are
  // done.
  int32_t type = -1;
  ar >> type;
  // A number outside the table is kept as it is: the lookups then answer -1, null or false, and it
  // is written back unchanged when stored.
  m_controlType = static_cast<KeControlType>(type);
}

void KcBuiltInCtrlFactory::StoreXML(KcXMLArchive& archive) const {
  archive.Store("ControlType", szGetControlType());
  KcPropertyInfoDLP properties;
  // The cast is needed because GetPropertySet is a non-const virtual; in this class it changes
  // only the list passed in. Its result is not looked at, so an unknown type stores the list as
  // constructed.
  const_cast<KcBuiltInCtrlFactory*>(this)->GetPropertySet(&properties);
  archive.Store("propertySet", properties);
  // No kind of this build publishes events yet: the element stays empty.
  struct NoEvents : KcXMLizer {
    void StoreXML(KcXMLArchive&) const override {}
  } events;
  archive.Store("events", events);
}

CArchive& operator<<(CArchive& ar, const KcControlFactory* factory) {
  if (factory == nullptr) {
    // Null is a valid value: the kind -1 is written alone and no record follows.
    ar << static_cast<short>(KcControlFactory::NoFactory);
    return ar;
  }
  // The cast fixes the width at 16 bits. The conditional expression has type int, which the
  // archive would write as four bytes, while the reader takes two.
  ar << static_cast<short>(factory->IsBuiltIn() ? KcControlFactory::BuiltInFactory : 0);
  const_cast<KcControlFactory*>(factory)->Serialize(ar);
  return ar;
}

CArchive& operator>>(CArchive& ar, KcControlFactory*& factory) {
  // Cleared first, so that a caller whose read ends in an exception is left with null and not with
  // an old pointer.
  factory = nullptr;
  short kind = 0;
  ar >> kind;
  if (kind == KcControlFactory::NoFactory) return ar;
  if (kind != KcControlFactory::BuiltInFactory) AfxThrowUserException();
  // The guard owns the new factory's first reference. If Serialize throws, the deleter releases
  // it, which brings the count to 0 and deletes the factory.
  std::unique_ptr<KcControlFactory, void (*)(KcControlFactory*)> read(
      new KcBuiltInCtrlFactory, [](KcControlFactory* f) { f->Release(); });
  read->Serialize(ar);
  // Hands the guard's reference to the caller; no AddRef is needed.
  factory = read.release();
  return ar;
}
