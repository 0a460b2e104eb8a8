/*
 * Gives the 3D widgets their common half: an object that holds the shared properties and fires
 * events, and a host window that creates the control and brings it to life. Property calls first
 * translate the caller's number through SharedId, since a widget may publish the shared properties
 * under numbers of its own. On creation the host attaches the control, loads stored data, lets the
 * derived class start up and fires Initialization. Later, mouse events from the control enter at
 * the host, are unpacked there and go out through the object's PostMouse. References to the
 * control are counted by hand in places, so each early return matters.
 */
#include "axl/charts3d/widget3d_obj.h"

#include <iterator>

#include "axl/components/binary_string.h"
#include "axl/world/axl_module.h"
#include "gpk/objects/dimension.h"
#include "gpk/props/field_variant.h"
#include "gpk/props/property_context.h"
#include "kit3d/kit3d.h"
#include "platform/afx/ole/control_site.h"
#include "resources/sharedres/charts3d.h"

using korvane::ole::ComError;

// ------------------------------------------------------------ the object

KcWidget3DObj::KcWidget3DObj(const CString& name, KcGraphicCanvas* canvas, const IID& iid,
                             std::span<const korvane::charts3d::WidgetEvent> events, double elevation,
                             const MovedIds& ids)
    : KcControlObj(name, canvas, TabbedBorder), m_iid(iid), m_ids(ids), m_events(events), m_elevation(elevation) {
  m_projectionType.Populate(IDS_PROJECTION_TYPE_NAMES);
  m_mouseMode.Populate(IDS_MOUSE_MODE_NAMES);
}

// Returns a reference that the caller must release, or null while there is no host, no control
// window or no matching interface.
IDispatch* KcWidget3DObj::GetWidgetControl() const {
  KcControlHostWnd* host = GetControlHostWnd();
  CWnd* window = host != nullptr ? host->GetControlWnd() : nullptr;
  return window != nullptr ? korvane::charts3d::WidgetDispatchOf(*window, m_iid) : nullptr;
}

void KcWidget3DObj::FireEvent(KeEventDispIds id, IDispatch* control) {
  korvane::charts3d::FireWidgetEvent(this, id, control);
}

void KcWidget3DObj::PostMouse(LONG id, std::initializer_list<LONG> own, const MouseValues& mouse,
                              const CString& dataValue) {
  // Holds the control for the length of the call below, and may be null if the window is already
  // gone.
  korvane::ole::ComPtr<IDispatch> control;
  *&control = GetWidgetControl();
  korvane::charts3d::PostWidgetMouseEvent(this, m_events, id, control.Get(), own, mouse, dataValue);
}

void KcWidget3DObj::FireBackgroundMouse(const MouseValues& mouse) { PostMouse(BackgroundMouse, {}, mouse); }

void KcWidget3DObj::FireLabelMouse(LONG itemIndex, const MouseValues& mouse) {
  PostMouse(LabelMouse, {itemIndex}, mouse);
}

void KcWidget3DObj::FireOwnMouse(const MouseValues& mouse, bool click) {
  PostMouse(click ? OwnMouseClick : OwnMouse, {}, mouse);
}

LONG KcWidget3DObj::SharedId(LONG dispId) const {
  // The two arrays are parallel: the entry at an index of own is the widget's number for the
  // property at the same index of base. A new shared property that can move needs an entry in
  // both, at the same place.
  const LONG own[] = {m_ids.title, m_ids.font, m_ids.overrides, m_ids.rotation,
                      m_ids.elevation, m_ids.zoom, m_ids.projectionType, m_ids.mouseMode};
  const LONG base[] = {TitleDispId, FontDispId, OverridesDispId, RotationDispId,
                       ElevationDispId, ZoomDispId, ProjectionTypeDispId, MouseModeDispId};
  for (size_t i = 0; i < std::size(own); ++i)
    if (own[i] == dispId) return base[i];
  // Reached only if the widget does not use the number for one of these eight properties. Suppose
  // the title has moved to 40: 40 gives TitleDispId above, while TitleDispId itself gives -1 here,
  // so the old number no longer reaches the title. Numbers outside both arrays pass through
  // unchanged.
  for (const LONG moved : base)
    if (moved == dispId) return -1;
  return dispId;
}

bool KcWidget3DObj::GetEventDispIds(CDWordArray& ids) const {
  return korvane::charts3d::WidgetEventDispIds(m_events, ids);
}

bool KcWidget3DObj::GetEventName(LONG id, CString& name) const {
  return korvane::charts3d::WidgetEventName(m_events, id, name);
}

bool KcWidget3DObj::GetEventParams(LONG id, KcVariableDLP* params) const {
  return korvane::charts3d::WidgetEventParams(m_events, id, params);
}

bool KcWidget3DObj::GetProperty(LONG dispId, KcFieldVariant& value) {
  switch (SharedId(dispId)) {
    case LocationDispId: value.SetPoint(GetLocation()); return true;
    case WidthDispId: value.SetFloat(GetWidth()); return true;
    case HeightDispId: value.SetFloat(GetHeight()); return true;
    case BorderTypeDispId: value.SetEnum(GetBorderType()); return true;
    case VisibilityDispId: value.SetBoolean(Visible()); return true;
    case ScriptModeDispId: value.SetBoolean(m_scriptMode.GetValue()); return true;
    case DefaultFormattingDispId: value.SetBoolean(m_defaultFormatting.GetValue()); return true;
    case TitleDispId: value.SetString(GetTitle()); return true;
    case FontDispId: value.SetPropertyTarget(GetFontObj()); return true;
    case OverridesDispId: value.SetBoolean(m_overrides.GetValue()); return true;
    case RotationDispId: value.SetFloat(m_rotation.GetValue()); return true;
    case ElevationDispId: value.SetFloat(m_elevation.GetValue()); return true;
    case ZoomDispId: value.SetFloat(m_zoom.GetValue()); return true;
    case ProjectionTypeDispId: value.SetEnum(m_projectionType.GetValue()); return true;
    case MouseModeDispId: value.SetEnum(m_mouseMode.GetValue()); return true;
    case AboutDataDispId: value.SetString(m_aboutData.GetValue()); return true;
    case DispatchDataDispId: value.SetDispatchData(m_dispatchData.GetValue()); return true;
    default: return false;
  }
}

KcPropertyTarget* KcWidget3DObj::GetPropertyInterface(LONG dispId) {
  return SharedId(dispId) == FontDispId ? GetFontObj() : nullptr;
}

void KcWidget3DObj::OnPropertiesBegin(KcPropertyContext* context) {
  KcControlObj::OnPropertiesBegin(context);
  // The window font is a group with properties of its own, so it has to be told separately that a
  // round of setting begins.
  GetFontObj()->OnPropertiesBegin(context);
}

bool KcWidget3DObj::ClippedNumber(KcPropertyContext* context, const CString& identifier, LONG dispId,
                                  KcFieldVariant& value, KeFieldType expected, double* number) {
  if (!value.GetFloat(*number)) {
    if (context != nullptr) context->ReportCannotSetValueBadType(this, identifier, dispId, value, expected);
    return false;
  }
  // The flags ask for negatives to be raised to zero and for large values to be held to the range
  // of a short. The result is true either way: a clipped number is still set, and only a value
  // that is no number fails.
  GetClippedDouble(context, identifier, dispId, *number, ClipNegativeToZero | ClipToShort, number);
  return true;
}

bool KcWidget3DObj::SetSharedProperty(KcPropertyContext* context, const CString& identifier, LONG dispId,
                                      KcFieldVariant& value, bool* handled) {
  *handled = true;
  // Each case sets the expected type before it can break out, so the shared report at the end
  // names the right one. Reports use dispId, not the translated number, because the caller knows
  // the property by its own number. The handled flag stays true on failure and is cleared only for
  // a number that is not shared.
  KeFieldType expected = SFString;
  const LONG shared = SharedId(dispId);
  switch (shared) {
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
      double number = 0;
      if (!ClippedNumber(context, identifier, dispId, value, SFFloat, &number)) return false;
      const KcSFFloat field(number);
      if (shared == WidthDispId) return SetWidth(number);
      if (shared == HeightDispId) return SetHeight(number);
      if (shared == RotationDispId) return SetRotation(field);
      if (shared == ElevationDispId) return SetElevation(field);
      return SetZoom(field);
    }
    case BorderTypeDispId: {
      expected = SFEnum;
      int kind = 0;
      // A border type that SetBorderType refuses is reported in the same way as a value that is
      // not an integer.
      if (!value.GetInt(kind) || !SetBorderType(kind)) break;
      return true;
    }
    case ProjectionTypeDispId:
    case MouseModeDispId: {
      expected = SFEnum;
      int number = 0;
      if (!value.GetInt(number)) break;
      // Starts from a copy of the current field, not from a new one, and changes only its number.
      KcSFEnum field(shared == ProjectionTypeDispId ? m_projectionType : m_mouseMode);
      // The value is taken as it comes, inside the legal values or not.
      static_cast<KcSFInt&>(field).SetValue(number);
      return shared == ProjectionTypeDispId ? SetProjectionType(field) : SetMouseMode(field);
    }
    case VisibilityDispId:
    case ScriptModeDispId:
    case DefaultFormattingDispId:
    case OverridesDispId: {
      expected = SFBool;
      bool flag = false;
      if (!value.GetBoolean(flag)) break;
      const KcSFBool field(flag);
      if (shared == VisibilityDispId) return SetVisibility(flag);
      if (shared == ScriptModeDispId) return SetScriptMode(field);
      if (shared == DefaultFormattingDispId) return SetDefaultFormatting(field);
      return SetOverrides(field);
    }
    case TitleDispId:
    case AboutDataDispId:
    case DispatchDataDispId: {
      CString text;
      CString* data = nullptr;
      // On success the variant hands over a heap string, which is copied and deleted here. If it
      // has none to give, or the property is the title or the about data, the plain text is read
      // instead.
      if (shared == DispatchDataDispId && value.GetDispatchDataRelease(data) && data != nullptr) {
        text = *data;
        delete data;
      } else if (!value.GetString(text)) {
        break;
      }
      if (shared == TitleDispId) return SetTitle(text);
      if (shared == AboutDataDispId) return SetAboutData(KcSFString(text));
      return SetDispatchData(KcSFString(text));
    }
    case FontDispId:
      // The group is set through its own properties.
      expected = CFInterface;
      break;
    default: *handled = false; return false;
  }
  if (context != nullptr) context->ReportCannotSetValueBadType(this, identifier, dispId, value, expected);
  return false;
}

void KcWidget3DObj::OverrideViewAndMouse(IDual3DView* view, IDualEventManager* events) {
  korvane::charts3d::OverrideView(view, static_cast<float>(m_rotation.GetValue()),
                                  static_cast<float>(m_elevation.GetValue()), static_cast<float>(m_zoom.GetValue()),
                                  m_projectionType.GetValue());
  korvane::charts3d::OverrideMouseMode(events, m_mouseMode.GetValue());
}

// ------------------------------------------------------------- the host

BEGIN_MESSAGE_MAP(KcWidget3DHost, KcControlHostWnd)
ON_WM_CREATE()
ON_WM_DESTROY()
END_MESSAGE_MAP()

KcWidget3DHost::KcWidget3DHost(KcWidget3DObj* owner, UINT templateId, UINT controlId, const IID& iid,
                               UINT failureId)
    : KcControlHostWnd(owner, templateId), m_controlId(controlId), m_iid(iid), m_failureId(failureId) {}

int KcWidget3DHost::OnCreate(LPCREATESTRUCT lpcs) {
  // The template names the control by class id: the kit's classes must be
  // known.
  RegisterKit3DClasses();
  if (KcControlHostWnd::OnCreate(lpcs) == -1) return -1;
  bool attached = false;
  IDispatch* control = korvane::charts3d::AttachWidgetControl(this, m_controlId, m_controlWnd, m_iid, &attached);
  // These two exits differ. A control that could not be attached returns -1, which makes window
  // creation fail. One that is attached but gives no interface returns 1, so the window stays,
  // with no start-up and no Initialization event.
  if (!attached) return -1;
  if (control == nullptr) return 1;
  if (auto* owner = dynamic_cast<KcWidget3DObj*>(GetSiteObj())) {
    // In script mode the handler gets the control as it was created: no stored data is loaded,
    // StartUp is not run and redraw is left alone.
    if (owner->GetScriptMode().GetValue()) {
      owner->FireInitialization(control);
    } else {
      korvane::charts3d::GuardWidgetCall(
          owner,
          [&] {
            PutRedraw(control, false);
            // The stored data is loaded before StartUp, so the widget's own values go on top of
            // it, and Initialization comes last, so a handler can change the finished result.
            // Redraw is off throughout; the second function turns it on again if a call fails, or
            // the control would stay frozen.
            if (!owner->GetDispatchData().GetValue().IsEmpty())
              DataToDispatch(owner->GetDispatchData().GetValue(), control);
            StartUp(control);
            owner->FireInitialization(control);
            PutRedraw(control, true);
          },
          [&] { PutRedraw(control, true); });
    }
  }
  // Gives back the reference from AttachWidgetControl, on the script path and the other alike.
  ReleaseDispatch(control);
  return 0;
}

void KcWidget3DHost::OnDestroy() {
  // The control is detached while its window still exists; the base class handler runs only after
  // that.
  korvane::charts3d::DetachChartControl(m_controlWnd);
  KcControlHostWnd::OnDestroy();
}

IDispatch* KcWidget3DHost::WidgetDispatch() { return korvane::charts3d::WidgetDispatchOf(m_controlWnd, m_iid); }

void KcWidget3DHost::ReleaseDispatch(IDispatch*) {
  // The pointer passed in is not used. GetControlUnknown adds no reference of its own, so this
  // Release gives back one that was taken earlier. Call it once for each reference taken.
  if (IUnknown* control = m_controlWnd.m_hWnd != nullptr ? m_controlWnd.GetControlUnknown() : nullptr)
    control->Release();
}

void KcWidget3DHost::OnFailToLoadControls() {
  if (KcControlObj* owner = GetSiteObj()) owner->OnControlError(LoadAxlString(m_failureId));
}

void KcWidget3DHost::PaintChildWindows(HWND window, CDC* dc, CPoint point) {
  // FromHandlePermanent finds only windows that already have a CWnd object; for other handles
  // nothing is painted.
  if (window == nullptr || CWnd::FromHandlePermanent(window) == nullptr || dc == nullptr) return;
  IDispatch* control = WidgetDispatch();
  IPictureDisp* picture = nullptr;
  if (control != nullptr) {
    // Every widget's Picture is its property 32.
    DISPPARAMS none{nullptr, nullptr, 0, 0};
    VARIANT result;
    VariantInit(&result);
    // Read by property number through Invoke, so this one method serves widgets with different
    // interfaces. The query takes its own reference to the picture, which therefore survives the
    // VariantClear below.
    if (SUCCEEDED(control->Invoke(kDispChartPicture, IID_NULL, 0, DISPATCH_PROPERTYGET, &none, &result, nullptr,
                                  nullptr)) &&
        result.vt == VT_DISPATCH && result.pdispVal != nullptr)
      result.pdispVal->QueryInterface(IID_IPictureDisp, reinterpret_cast<void**>(&picture));
    VariantClear(&result);
  }
  // The picture may still be null here. If it cannot be printed, the base class paints the child
  // windows instead.
  if (!korvane::charts3d::PrintWidgetPicture(this, dynamic_cast<KcControlObj*>(GetSiteObj()), picture, dc))
    KcControlHostWnd::PaintChildWindows(window, dc, point);
  if (picture != nullptr) picture->Release();
  if (control != nullptr) control->Release();
}

KcWidget3DObj* KcWidget3DHost::EventWidget(LPDISPATCH state, KcWidget3DObj::MouseValues& mouse) {
  auto* widget = dynamic_cast<KcWidget3DObj*>(GetSiteObj());
  // The mouse values may be used only if the result is not null; a null means that the owner is no
  // widget or the event's arguments could not be read.
  if (widget == nullptr || FAILED(korvane::charts3d::ReadMouseEventArgs(state, &mouse))) return nullptr;
  return widget;
}

void KcWidget3DHost::OnBackgroundMouse(LPDISPATCH state) {
  FireFrom<KcWidget3DObj>(state, [&](KcWidget3DObj& widget, const KcWidget3DObj::MouseValues& mouse) { widget.FireBackgroundMouse(mouse); });
}

void KcWidget3DHost::OnLabelMouse(long itemIndex, LPDISPATCH state) {
  // The item index does not come with the mouse values, so it is captured here and becomes the
  // event's own ItemIndex parameter.
  FireFrom<KcWidget3DObj>(state, [&](KcWidget3DObj& widget, const KcWidget3DObj::MouseValues& mouse) { widget.FireLabelMouse(itemIndex, mouse); });
}
