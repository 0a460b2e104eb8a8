/*
 * Drives a 3D clock control from a set of stored properties. SetPropertyEx converts an incoming
 * value and hands it to a setter; a setter such as SetClockMode stores it and calls updateObject,
 * which puts the default look on the control and then, when overrides are on, the stored values
 * over it. Properties the clock does not know itself go to the base widget. The host window asks
 * for the same update at start-up and passes the control's mouse events back to the clock object.
 * One event table answers the class-level questions about ids, names and parameters.
 */
#include "axl/charts3d/clock3d_obj.h"

#include "axl/charts3d/control_state_infos.h"
#include "axl/charts3d/row_charts.h"
#include "axl/world/axl_module.h"
#include "gpk/props/class_info.h"
#include "gpk/props/field_variant.h"
#include "gpk/props/field_vector.h"
#include "gpk/props/property_context.h"
#include "gpk/props/property_info.h"
#include "platform/afx/ole/control_site.h"
#include "platform/gdi/gdi.h"
#include "platform/ole/font.h"
#include "platform/user/painting.h"
#include "resources/sharedres/charts3d.h"
#include "resources/sharedres/gpk_lists.h"
#include "resources/sharedres/resource.h"
#include "resources/sharedres/widgets3d.h"
#include "resources/sharedres/wormhole.h"

using korvane::charts3d::WidgetEvent;
using korvane::ole::ComPtr;

namespace {

// The constructor and the three class-level event queries at the end all read this table, so an
// event's id, name and parameters are changed here only. The label event is the one row that names
// a parameter of its own.
constexpr WidgetEvent kClockEvents[] = {
    {KcWidget3DObj::Initialization, IDS_EVENT_INITIALIZATION, {}, false, false},
    {KcWidget3DObj::BackgroundMouse, IDS_EVENT_BACKGROUND_MOUSE, {}, true, false},
    {KcWidget3DObj::LabelMouse, IDS_EVENT_LABEL_MOUSE, {"ItemIndex"}, true, false},
    {KcClock3DObj::ClockMouse, IDS_EVENT_CLOCK_MOUSE, {}, true, false},
    {KcClock3DObj::ClockMouseClick, IDS_EVENT_CLOCK_MOUSE_CLICK, {}, true, false},
};

// VARIANT_TRUE is -1, not 1, so a bool must be mapped and not just cast.
VARIANT_BOOL Flag(bool value) { return value ? VARIANT_TRUE : VARIANT_FALSE; }

}  // namespace

// The two enum fields get their value names from resources here; the interface id tells the base
// which control interface this widget works with.
KcClock3DObj::KcClock3DObj(const CString& name, KcGraphicCanvas* canvas)
    : KcWidget3DObj(name, canvas, IID_IDualClock, kClockEvents, 0.0, MovedIds{}) {
  m_baseShape.Populate(IDS_BASE_SHAPE_NAMES);
  m_clockMode.Populate(IDS_CLOCK_MODE_NAMES);
}

// Answers true even when there is no control yet: the value is stored, and the host's StartUp
// applies it later. While overrides are off, the control keeps the default mode 1 whatever is
// stored here.
bool KcClock3DObj::SetClockMode(const KcSFEnum& value) {
  m_clockMode = value;
  updateObject();
  return true;
}

// Pushes the whole state each time, not just the changed property. The lock is held until return,
// and m_busy makes a nested call return at once instead of starting a second round of puts inside
// the first. Without a control nothing happens.
void KcClock3DObj::updateObject() {
  CSingleLock lock(&m_widgetLock, TRUE);
  if (m_busy) return;
  // The pointer is written straight into the smart pointer's slot, so no reference is added here;
  // clock releases the one it was given when it goes out of scope.
  ComPtr<IDualClock> clock;
  *&clock = static_cast<IDualClock*>(GetWidgetControl());
  if (!clock) return;
  m_busy = true;
  // The wrappers raise on a failed call, so the puts run inside the guard. The flag is cleared
  // only after the guard returns; an exception passing through it would leave m_busy set and block
  // later updates.
  korvane::charts3d::GuardWidgetCall(
      this,
      [&] {
        ComPtr<IDual3DView> view = clock->Get3DView();
        // The defaults go first on every update, because the overrides replace some of the same
        // settings, such as rotation, projection, base shape and clock mode.
        applyDefaults(clock.Get(), view.Get());
        if (m_overrides.GetValue()) applyOverrides(clock.Get(), view.Get());
      },
      [] {});
  m_busy = false;
}

// Puts fixed values only and reads none of the stored properties. A failed control call raises and
// skips the rest, including the overrides.
void KcClock3DObj::applyDefaults(IDualClock* clock, IDual3DView* view) {
  korvane::charts3d::PlainWidgetFrame(clock);
  clock->PutHasBase(VARIANT_TRUE);
  clock->PutBaseShape(1);
  clock->PutClockMode(1);
  clock->GetAnalogClock()->PutHasMarks(VARIANT_TRUE);
  clock->GetAnalogClock()->PutMarksShape(1);
  HDC screen = ::GetDC(nullptr);
  // Falls back to 96 when there is no screen context; the size calculation below guards against a
  // resolution of 0 as well.
  const int dpi = screen != nullptr ? ::GetDeviceCaps(screen, LOGPIXELSY) : 96;
  if (screen != nullptr) ::ReleaseDC(nullptr, screen);
  ComPtr<IDualTextEx> hours = clock->GetAnalogClock()->GetHoursTextEx();
  hours->PutUse2DText(VARIANT_FALSE);
  hours->GetFillEffect()->SetSolidColor(0);
  hours->PutExtrusion(0.2f);
  hours->GetMaterial()->SetAmbientDiffuseColor(0);
  hours->GetMaterial()->SetAllColors(0);
  hours->GetMaterial()->PutShininess(100);
  ComPtr<IFontDisp> fontDisp = hours->GetFont();
  ComPtr<IFont> font;
  // A text without a usable IFont keeps its own font, and the rest of the look still goes on. The
  // results of the font puts are not checked.
  if (fontDisp) font.QueryFrom(fontDisp.Get(), IID_IFont);
  if (font) {
    CY size{};
    // Twenty screen pixels in the ten-thousandths of a point a CY holds: at 96 pixels per inch
    // 7500 * 20 = 150000, or 15 points; at 120 it is 12 points.
    size.int64 = static_cast<LONGLONG>(720000.0f / static_cast<float>(dpi > 0 ? dpi : 96) * 20);
    font->put_Size(size);
    font->put_Bold(TRUE);
    font->put_Italic(FALSE);
  }
  view->PutProjectionType(0);
  view->PutElevation(50);
  view->PutRotation(270);
  ComPtr<IDualLightModel> model = clock->GetLightModel();
  model->PutEnableLighting(VARIANT_TRUE);
  model->SetLightScheme(0);
  // The first light stands at z 1.5, while the charts' default lighting uses -0.5, so
  // FormatLightModel would not give the same result.
  ComPtr<IDualLightSource> light = clock->GetLightSourceCollection()->GetGetAt(0);
  light->PutPositionX(-2);
  light->PutPositionY(-2);
  light->PutPositionZ(1.5f);
  clock->GetEventManager()->PutMouseMode(2);
}

// Runs after applyDefaults and puts every value without comparing it to the control's. The stored
// doubles are narrowed to float for the control.
void KcClock3DObj::applyOverrides(IDualClock* clock, IDual3DView* view) {
  view->PutRotation(static_cast<float>(m_rotation.GetValue()));
  view->PutElevation(static_cast<float>(m_elevation.GetValue()));
  view->PutZoom(static_cast<float>(m_zoom.GetValue()));
  CString projection;
  m_projectionType.GetValue(projection);
  // Decided by the value's name, not its number: only the exact text "Perspective" gives 0, and
  // anything else, an empty text included, gives 1.
  view->PutProjectionType(projection == "Perspective" ? 0 : 1);
  clock->GetEventManager()->PutMouseMode(m_mouseMode.GetValue());
  clock->PutBaseDepth(static_cast<float>(m_baseDepth.GetValue()));
  clock->PutBaseDistance(static_cast<float>(m_baseDistance.GetValue()));
  clock->PutBaseHeight(static_cast<float>(m_baseHeight.GetValue()));
  clock->PutBaseShape(m_baseShape.GetValue());
  clock->PutBaseWidth(static_cast<float>(m_baseWidth.GetValue()));
  clock->PutClockMode(m_clockMode.GetValue());
  clock->PutHasBase(Flag(m_hasBase.GetValue()));
  // A text that does not parse puts 0.0, so whatever the parser may have left in date is not used.
  double date = 0;
  const bool parsed = ParseChartDate(m_staticTime.GetValue(), &date);
  clock->PutStaticTime(parsed ? date : 0.0);
  // An unreadable time is reported only when it is meant to be shown; with ShowStaticTime off it
  // passes silently through the other branch.
  if (!parsed && m_showStaticTime.GetValue()) {
    // Reported once per update, and the clock shows the current time.
    CString message;
    // The casts are needed because Format takes variable arguments, which must be plain string
    // pointers. The resource text has to take the clock's name first and the time text second.
    message.Format(LoadAxlString(IDS_ERR_CLOCK3D_BAD_STATIC_TIME), static_cast<LPCTSTR>(GetName()),
                   static_cast<LPCTSTR>(m_staticTime.GetValue()));
    OnControlError(message);
    clock->PutShowStaticTime(VARIANT_FALSE);
  } else {
    clock->PutShowStaticTime(Flag(m_showStaticTime.GetValue()));
  }
}

// The allocation does not throw, so the caller can receive null and has to check for it.
KcControlHostWnd* KcClock3DObj::CreateHostWnd() { return new (std::nothrow) KcClock3DHost(this); }

// Null while there is no host window, and also when the host is of another class.
KcClock3DHost* KcClock3DObj::GetClock3DHost() const { return dynamic_cast<KcClock3DHost*>(GetControlHostWnd()); }

// ------------------------------------------------------------ properties

KiClassInfo* KcClock3DObj::GetClassInfoStatic() { return TClassInfoCache<KcClock3DObj>::Instance(); }

// Describes the class, not one clock: a temporary clock without name or canvas supplies the
// fields, so the values listed are those a new clock starts with. Rows and fields are matched by
// position.
void KcClock3DObj::GetPropertySet(KcPropertyInfoDLP* list) {
  static constexpr tagPROPINITDATA kRows[] = {
      {IDS_PROP_LOCATION, LocationDispId, SFVec2, VT_VECTOR | VT_R8},
      {IDS_PROP_WIDTH, WidthDispId, SFFloat, VT_R8},
      {IDS_PROP_HEIGHT, HeightDispId, SFFloat, VT_R8},
      {IDS_PROP_BORDER_TYPE, BorderTypeDispId, SFEnum, VT_I4},
      {IDS_PROP_VISIBLE, VisibilityDispId, SFBool, VT_BOOL},
      {IDS_PROP_OVERRIDES, OverridesDispId, SFBool, VT_BOOL},
      {IDS_PROP_CHART_ROTATION, RotationDispId, SFFloat, VT_R8},
      {IDS_PROP_CHART_ELEVATION, ElevationDispId, SFFloat, VT_R8},
      {IDS_PROP_CHART_ZOOM, ZoomDispId, SFFloat, VT_R8},
      {IDS_PROP_PROJECTION_TYPE, ProjectionTypeDispId, SFEnum, VT_I4},
      {IDS_PROP_MOUSE_MODE, MouseModeDispId, SFEnum, VT_I4},
      {IDS_PROP_BASE_DEPTH, BaseDepthDispId, SFFloat, VT_R8},
      {IDS_PROP_BASE_DISTANCE, BaseDistanceDispId, SFFloat, VT_R8},
      {IDS_PROP_BASE_HEIGHT, BaseHeightDispId, SFFloat, VT_R8},
      {IDS_PROP_BASE_SHAPE, BaseShapeDispId, SFEnum, VT_I4},
      {IDS_PROP_BASE_WIDTH, BaseWidthDispId, SFFloat, VT_R8},
      {IDS_PROP_CLOCK_MODE, ClockModeDispId, SFEnum, VT_I4},
      {IDS_PROP_HAS_BASE, HasBaseDispId, SFBool, VT_BOOL},
      {IDS_PROP_SHOW_STATIC_TIME, ShowStaticTimeDispId, SFBool, VT_BOOL},
      {IDS_PROP_STATIC_TIME, StaticTimeDispId, SFString, VT_LPSTR},
      {IDS_PROP_WINDOW_TITLE, TitleDispId, SFString, VT_LPSTR},
      {IDS_PROP_WINDOW_FONT, FontDispId, CFInterface, VT_DISPATCH},
  };
  auto* clock = new KcClock3DObj(CString(), nullptr);
  // Border type, visibility and title are read through getters, so local fields stand in for them.
  // They must live until LoadPropertyData has run, because the vector is given their addresses.
  KcSFEnum borderType(clock->GetBorderType());
  GetBorderEnumValues(&borderType, true);
  KcSFBool visible(clock->Visible());
  KcSFString title(clock->GetTitle());
  // The font row has no field of its own. This null fills its place so that the fields still line
  // up with the rows, and GetFontPropertySet adds the font's properties below.
  KcField* const kGroup = nullptr;
  KcFieldVector fields;
  // The count must equal both the number of rows and the number of pointers that follow. A new
  // property needs its row and its field at the same position, and the count raised.
  fields.SetFields(22, &clock->m_location, &clock->m_width, &clock->m_height, &borderType, &visible,
                   &clock->m_overrides, &clock->m_rotation, &clock->m_elevation, &clock->m_zoom,
                   &clock->m_projectionType, &clock->m_mouseMode, &clock->m_baseDepth, &clock->m_baseDistance,
                   &clock->m_baseHeight, &clock->m_baseShape, &clock->m_baseWidth, &clock->m_clockMode,
                   &clock->m_hasBase, &clock->m_showStaticTime, &clock->m_staticTime, &title, kGroup);
  LoadPropertyData(std::span<const tagPROPINITDATA>(kRows), fields, list);
  GetFontPropertySet(list, clock->GetFontObj(), FontDispId, LoadAxlString(IDS_PROP_WINDOW_FONT));
  // Released only now, since the field pointers and the font object used above belong to this
  // clock. Nothing may read fields after this.
  clock->Release();
  AddControlStateInfos(list);
}

// The list must be filled before InitDefaultValues, which works on its entries.
bool KcClock3DObj::GetPropertyInfo(KcPropertyInfoDLP* list) {
  GetPropertySet(list);
  InitDefaultValues(list);
  return true;
}

// Answers the stored values, not the control's, so it works without a control and can differ from
// what is shown while overrides are off.
bool KcClock3DObj::GetProperty(LONG dispId, KcFieldVariant& value) {
  switch (dispId) {
    case BaseDepthDispId: value.SetFloat(m_baseDepth.GetValue()); return true;
    case BaseDistanceDispId: value.SetFloat(m_baseDistance.GetValue()); return true;
    case BaseHeightDispId: value.SetFloat(m_baseHeight.GetValue()); return true;
    case BaseShapeDispId: value.SetEnum(m_baseShape.GetValue()); return true;
    case BaseWidthDispId: value.SetFloat(m_baseWidth.GetValue()); return true;
    case ClockModeDispId: value.SetEnum(m_clockMode.GetValue()); return true;
    case HasBaseDispId: value.SetBoolean(m_hasBase.GetValue()); return true;
    case ShowStaticTimeDispId: value.SetBoolean(m_showStaticTime.GetValue()); return true;
    case StaticTimeDispId: value.SetString(m_staticTime.GetValue()); return true;
    default: return KcWidget3DObj::GetProperty(dispId, value);
  }
}

// A value of the wrong type breaks out of the switch to the shared report at the end, which names
// the type in expected; each case sets it before it can break. The context may be null, and then
// failures are only answered by false.
bool KcClock3DObj::SetPropertyEx(KcPropertyContext* context, const CString& identifier, LONG dispId,
                                 KcFieldVariant& value) {
  KeFieldType expected = SFString;
  switch (dispId) {
    case BaseDepthDispId:
    case BaseDistanceDispId:
    case BaseHeightDispId:
    case BaseWidthDispId: {
      double number = 0;
      // Returns directly and so bypasses the report at the end; the helper is given the context,
      // the value and the expected type instead.
      if (!ClippedNumber(context, identifier, dispId, value, SFFloat, &number)) return false;
      const KcSFFloat field(number);
      if (dispId == BaseDepthDispId) return SetBaseDepth(field);
      if (dispId == BaseDistanceDispId) return SetBaseDistance(field);
      if (dispId == BaseHeightDispId) return SetBaseHeight(field);
      return SetBaseWidth(field);
    }
    case BaseShapeDispId:
    case ClockModeDispId: {
      expected = SFEnum;
      int number = 0;
      if (!value.GetInt(number)) break;
      // Starts from a copy of the current field, so only the number changes, and the setter
      // receives a complete enum field. The cast selects the integer base's SetValue.
      KcSFEnum field(dispId == BaseShapeDispId ? m_baseShape : m_clockMode);
      static_cast<KcSFInt&>(field).SetValue(number);
      return dispId == BaseShapeDispId ? SetBaseShape(field) : SetClockMode(field);
    }
    case HasBaseDispId:
    case ShowStaticTimeDispId: {
      expected = SFBool;
      bool flag = false;
      if (!value.GetBoolean(flag)) break;
      return dispId == HasBaseDispId ? SetHasBase(KcSFBool(flag)) : SetShowStaticTime(KcSFBool(flag));
    }
    case StaticTimeDispId: {
      CString text;
      if (!value.GetString(text)) break;
      return SetStaticTime(KcSFString(text));
    }
    default: {
      // Separates a shared property that refused its value from an id nobody knows: only the
      // second is reported as unknown.
      bool handled = false;
      const bool set = SetSharedProperty(context, identifier, dispId, value, &handled);
      if (handled) return set;
      if (context != nullptr) context->ReportUnknownProperty(identifier, dispId);
      return false;
    }
  }
  if (context != nullptr) context->ReportCannotSetValueBadType(this, identifier, dispId, value, expected);
  return false;
}

// ------------------------------------------------------------- the host

BEGIN_EVENTSINK_MAP(KcClock3DHost, KcWidget3DHost)
ON_EVENT(KcClock3DHost, KcClock3DHost::kControlId, 50, OnBackgroundMouse, VTS_DISPATCH)
ON_EVENT(KcClock3DHost, KcClock3DHost::kControlId, 51, OnLabelMouse, VTS_I4 VTS_DISPATCH)
ON_EVENT(KcClock3DHost, KcClock3DHost::kControlId, 52, OnClockMouse, VTS_DISPATCH)
END_EVENTSINK_MAP()

KcClock3DHost::KcClock3DHost(KcClock3DObj* owner)
    : KcWidget3DHost(owner, kTemplateId, kControlId, IID_IDualClock, IDS_ERR_CLOCK3D_NOT_LOADED) {}

KcClock3DObj* KcClock3DHost::GetClock3DObj() const { return dynamic_cast<KcClock3DObj*>(GetSiteObj()); }

// The cast relies on the constructor naming IID_IDualClock as the control's interface; the two
// must change together.
IDualClock* KcClock3DHost::GetDispatch() { return static_cast<IDualClock*>(WidgetDispatch()); }

void KcClock3DHost::PutRedraw(IDispatch* control, bool redraw) {
  static_cast<IDualClock*>(control)->PutRedraw(redraw ? VARIANT_TRUE : VARIANT_FALSE);
}

// Ignores the control it is passed, because updateObject fetches it from the clock object. An
// owner of another class is skipped.
void KcClock3DHost::StartUp(IDispatch*) {
  if (KcClock3DObj* owner = GetClock3DObj()) owner->updateObject();
}

// FireFrom supplies the clock object and the mouse values taken from state; the lambda only
// chooses which event to fire.
void KcClock3DHost::OnClockMouse(LPDISPATCH state) {
  FireFrom<KcClock3DObj>(state, [&](KcClock3DObj& widget, const KcWidget3DObj::MouseValues& mouse) { widget.FireClockMouse(mouse); });
}

// ----------------------------------------------------------------- events

bool KcClock3DObj::ClassObjectGetEventDispIds(CDWordArray& ids) {
  // This and the next two queries need no clock object: they read the static table, so the ids
  // listed here are the ones the name and parameter queries know.
  return korvane::charts3d::WidgetEventDispIds(kClockEvents, ids);
}

bool KcClock3DObj::ClassObjectGetEventName(LONG id, CString& name) {
  return korvane::charts3d::WidgetEventName(kClockEvents, id, name);
}

bool KcClock3DObj::ClassObjectGetEventParams(LONG id, KcVariableDLP* params) {
  return korvane::charts3d::WidgetEventParams(kClockEvents, id, params);
}
