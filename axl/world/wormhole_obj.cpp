/*
 * Places a window onto another scene inside a scene and keeps what is needed to evaluate that
 * inner scene. InitContext copies the outer context's row, wormhole and identifier-set stacks and
 * its elevation; CreateAxlContext later rebuilds an equivalent context from those copies for the
 * create event. Scenes arrive asynchronously: RequestWormholeScene numbers each request, and
 * OnSceneAvailable accepts just the answer to the latest one, runs the create event and hands the
 * scene to the window. Property setters mark changes, and OnPropertiesComplete sends one refresh
 * for the batch. Printing and tool tips translate between the outer canvas and the inner window.
 */
#include "axl/world/wormhole_obj.h"

#include <algorithm>
#include <cmath>

#include "axl/stmts/event_method.h"
#include "axl/world/axl_context.h"
#include "axl/world/display_mgr.h"
#include "axl/world/identifier_set.h"
#include "axl/world/scene_obj.h"
#include "axl/world/wormhole_wnd.h"
#include "datapak/single_lock.h"
#include "gpk/canvas/draw_context.h"
#include "gpk/canvas/gpk_module.h"
#include "gpk/canvas/graphic_canvas.h"
#include "gpk/canvas/wormhole_canvas.h"
#include "gpk/props/class_info.h"
#include "gpk/props/field_variant.h"
#include "gpk/props/field_vector.h"
#include "gpk/props/property_context.h"
#include "gpk/props/variable.h"
#include "platform/afx/exceptions.h"
#include "resources/sharedres/resource.h"

namespace {

// Copies pointers from head to tail, so the stack order survives; GetCompositeElev depends on it,
// since it takes the head of the wormhole list as the outermost one. A null source leaves the
// target unchanged.
template <class List>
void AppendAll(List* to, const List* from) {
  if (from == nullptr) return;
  for (POSITION position = from->GetHeadPosition(); position != nullptr;) to->AddTail(from->GetNext(position));
}

// The inner glyph whose tip a wormhole answered last, in any wormhole of the
// process: only compared, never followed. Tips are asked on the thread of
// the windows.
const void*& RememberedTipGlyph() {
  static const void* glyph = nullptr;
  return glyph;
}

}  // namespace

// ----------------------------------------------------------------- portal

KcPortalObj::KcPortalObj(const CString& name, KcGraphicCanvas* canvas)
    : KcControlObj(name, canvas, TabbedBorder) {}

// --------------------------------------------------------------- wormhole

KcWormholeObj::KcWormholeObj(const CString& name, KcGraphicCanvas* canvas, const CString& sceneName,
                             KcEventMethod* createEvent)
    : KcPortalObj(name, canvas),
      m_sceneName(sceneName),
      m_createEvent(createEvent),
      m_savedRows(new KcRowContextDLP),
      m_enclosing(new KcWormholeObjDLP),
      m_savedSets(new KcIdentifierSetDLP) {
  // This reference is balanced by the Release in the destructor; the scene is different, as its
  // reference is taken in OnSceneAvailable and may already have been dropped in OnWindowDestroyed.
  if (m_createEvent != nullptr) m_createEvent->AddRef();
  m_width.SetValue(1.0);
  m_height.SetValue(1.0);
}

KcWormholeObj::~KcWormholeObj() {
  if (m_scene != nullptr) m_scene->Release();
  if (m_createEvent != nullptr) m_createEvent->Release();
  delete m_savedRows;
  delete m_enclosing;
  delete m_savedSets;
}

KcControlHostWnd* KcWormholeObj::CreateHostWnd() { return new KcWormholeWnd(this); }

// The unchecked downcast holds because CreateHostWnd makes a KcWormholeWnd. The result can be
// null, so callers test it, and then IsLive, before using the window.
KcWormholeWnd* KcWormholeObj::GetWormholeWnd() const { return static_cast<KcWormholeWnd*>(GetControlHostWnd()); }

// Counts the wormholes around this one, not including itself: 0 for a wormhole placed directly in
// the viewed scene.
int KcWormholeObj::GetCurrentDepth() const { return static_cast<int>(m_enclosing->GetCount()); }

// Combines the outer elevation with the zoom factors into the elevation at which the inner scene
// is seen. Zero or less means that there is no usable view, and CreateAxlContext then refuses to
// build a context.
double KcWormholeObj::GetCompositeElev() const {
  const double zoom = GetZoomFactor();
  if (!GetIndepViewingPlane()) {
    // Elevation and scale are reciprocal, with 100 as scale 1. At outer elevation 200 the scale is
    // 0.5; an own zoom of 2 makes it 1.0, so the result is 100. An outer elevation of 0 gives
    // scale 0 and result 0 instead of a division by zero.
    double scale = m_outerElevation != 0 ? 100.0 / m_outerElevation : 0.0;
    for (POSITION position = m_enclosing->GetHeadPosition(); position != nullptr;)
      scale *= m_enclosing->GetNext(position)->GetZoomFactor();
    scale *= zoom;
    return scale != 0 ? 100.0 / scale : 0.0;
  }
  // With an independent viewing plane the zoom shifts the elevation rather than scaling it: outer
  // elevation 200 and zoom 2 give 200 + (0.5 - 1) * 100 = 150. The result can fall below zero:
  // elevation 40 and zoom 4 give -35.
  if (m_enclosing->IsEmpty()) return m_outerElevation + (1.0 / zoom - 1.0) * 100.0;
  // The outermost wormhole adds its own share to the outer elevation; the
  // ones inside it scale.
  POSITION position = m_enclosing->GetHeadPosition();
  // For outer elevation 200, an outermost zoom of 2 and an own zoom of 2: e is 150, the scale 1 /
  // 1.5 = 0.667, times 2 is 1.333, and the result is 75. The early return on e <= 0 keeps the
  // reciprocal finite and positive.
  const double e = m_outerElevation + (1.0 / m_enclosing->GetNext(position)->GetZoomFactor() - 1.0) * 100.0;
  if (e <= 0) return 0.0;
  double scale = 1.0 / (e * 0.01);
  while (position != nullptr) scale *= m_enclosing->GetNext(position)->GetZoomFactor();
  scale *= zoom;
  return scale != 0 ? 100.0 / scale : 0.0;
}

// The comparison is strict, so a limit of 0 shows no wormhole at all and a limit of 1 shows just
// those with no wormhole around them. This is what ends the nesting when a scene contains a
// wormhole onto itself.
bool KcWormholeObj::IsClientInView() const {
  return GetCurrentDepth() < GetDepthLimit() && KcPortalObj::IsClientInView();
}

// ---------------------------------------------------------------- setters

bool KcWormholeObj::SetDrawingCenter(const KcWPoint* point) {
  if (point == nullptr) return false;
  const KcWPoint& current = *m_drawingCenter.GetValue();
  // A move of less than 1e-9 on both axes counts as no move: it succeeds without marking a change,
  // so rounding noise causes no refresh.
  if (std::fabs(current.x - point->x) < 1e-9 && std::fabs(current.y - point->y) < 1e-9) return true;
  m_drawingCenter.SetValue(point);
  SetChanged();
  return true;
}

bool KcWormholeObj::SetZoomFactor(double factor) {
  // Written as a negated comparison so that NaN is refused along with zero and negative values;
  // GetCompositeElev divides by this factor.
  if (!(factor > 0)) return false;
  if (factor != GetZoomFactor()) {
    m_zoomFactor.KcSFFloat::SetValue(factor);
    SetChanged();
  }
  return true;
}

bool KcWormholeObj::SetDepthLimit(int limit) {
  // A limit outside 0 to kMaxDepthLimit is ignored, yet the method still returns true.
  // SetPropertyEx clips the value beforehand, so this matters to direct callers.
  if (limit >= 0 && limit <= kMaxDepthLimit && limit != GetDepthLimit()) {
    m_depthLimit.SetValue(limit);
    SetChanged();
  }
  return true;
}

bool KcWormholeObj::OnSetVisible(bool visible) {
  // The comparison must come before SetVisible, because it reads the old state.
  if (visible != Visible()) SetChanged();
  SetVisible(visible, false);
  return true;
}

bool KcWormholeObj::OnSetIndepViewingPlane(bool on) {
  if (on != GetIndepViewingPlane()) {
    m_indepViewingPlane.SetValue(on);
    SetChanged();
  }
  return true;
}

// -------------------------------------------------------- the inner scene

bool KcWormholeObj::RequestWormholeScene() {
  KcDisplayMgr* host = GetDisplayMgr();
  // The number advances even when there is no host, so that a late answer to an earlier request no
  // longer matches and is dropped.
  ++m_requestId;
  if (host == nullptr) return false;
  // The number has just been raised, so the request still pending is the one before: when request
  // 5 starts, number 4 is cancelled.
  if (m_requestPending) host->CancelSceneRequest(this, static_cast<DWORD>(m_requestId - 1));
  m_requestPending = host->RequestWormholeScene(m_sceneName, this, static_cast<DWORD>(m_requestId));
  return m_requestPending;
}

void KcWormholeObj::OnSceneUnAvailable(int requestId, const CString& /*message*/) {
  // A failure reported for a superseded request must not clear the pending flag of the newer one.
  if (requestId == m_requestId) m_requestPending = false;
}

void KcWormholeObj::OnSceneAvailable(KcSceneObj* scene, int requestId) {
  if (requestId != m_requestId) return;
  m_requestPending = false;
  KcWormholeWnd* window = GetWormholeWnd();
  // Without a live window and canvas there is nothing to show the scene in, so it is not held. The
  // request still counts as answered, since the flag was cleared above.
  if (scene == nullptr || window == nullptr || !window->IsLive() || window->GetCanvas() == nullptr) return;
  // The new reference is taken before the old one is released, so receiving the same scene again
  // cannot destroy it in between.
  scene->AddRef();
  if (m_scene != nullptr) m_scene->Release();
  m_scene = scene;
  // m_scene must be set by now, because the create event's context takes it as execution object
  // and reads its parameters. The window gets the scene after the event has run.
  RunCreateEvent();
  window->OnSceneCreate(m_scene);
}

void KcWormholeObj::RunCreateEvent() {
  if (m_createEvent == nullptr) return;
  KcAxlContext* ctx = CreateAxlContext(GetCanvas());
  if (ctx == nullptr) return;
  m_createEvent->Execute(ctx);
  delete ctx;
}

// Builds a context equivalent to the one the wormhole was initialised in, extended by the wormhole
// and its inner scene. The caller owns the result and deletes it, as RunCreateEvent does. Null
// comes back for an elevation of zero or less, no host, or lack of memory.
KcAxlContext* KcWormholeObj::CreateAxlContext(KcGraphicCanvas* canvas) {
  const double elevation = GetCompositeElev();
  KcDisplayMgr* host = GetDisplayMgr();
  if (elevation <= 0 || host == nullptr) return nullptr;
  KcAxlContext* ctx = host->CreateAxlContext(canvas);
  if (ctx == nullptr) return nullptr;
  try {
    // Held while the saved lists are walked; the lock ends with the try block, before the
    // out-of-memory handler runs.
    KcSingleLock lock(GetCritSection(), true);
    if (m_scene != nullptr) ctx->SetExecutionObj(m_scene);
    for (POSITION position = m_savedRows->GetHeadPosition(); position != nullptr;)
      ctx->PushRowContext(m_savedRows->GetNext(position), false);
    for (POSITION position = m_enclosing->GetHeadPosition(); position != nullptr;)
      ctx->PushWormholeObj(m_enclosing->GetNext(position));
    // Pushed after the enclosing ones, so the stack runs from the outermost wormhole to this one.
    ctx->PushWormholeObj(this);
    // The sets the host put into the new context are dropped first; those saved from the outer
    // context replace them, and the inner scene's parameters go on last.
    ctx->ClearIdentifierSetStack();
    for (POSITION position = m_savedSets->GetHeadPosition(); position != nullptr;)
      ctx->PushIdentifierSet(m_savedSets->GetNext(position));
    if (m_scene != nullptr) {
      // The inner scene's own parameters, under the scene's name.
      auto* parameters =
          new KcParameterSet(m_scene->GetName(), KcIdentifierSet::SceneParameters, m_scene->GetLocalVariables());
      ctx->PushIdentifierSet(parameters);
      // Gives up the creating reference; from here on the set lives by the context's hold on it.
      parameters->Release();
    }
  } catch (CMemoryException* e) {
    e->Delete();
    delete ctx;
    host->ReportOutOfMemory();
    return nullptr;
  }
  ctx->SetElevation(elevation);
  return ctx;
}

// --------------------------------------------------------- control object

bool KcWormholeObj::InitContext(KcAxlContext* ctx) {
  if (ctx == nullptr) return false;
  try {
    // Each list is filled only while empty, so a repeated InitContext does not append the same
    // stack twice. The first context's stacks stay in force until ReleaseSavedLists empties the
    // lists.
    if (m_savedRows->IsEmpty()) AppendAll(m_savedRows, ctx->GetRowContextStack());
    if (m_enclosing->IsEmpty()) AppendAll(m_enclosing, ctx->GetWormholeStack());
    if (m_savedSets->IsEmpty()) AppendAll(m_savedSets, ctx->GetIdentifierSetStack());
  } catch (CMemoryException* e) {
    e->Delete();
    if (ctx->GetDisplayMgr() != nullptr) ctx->GetDisplayMgr()->ReportOutOfMemory();
    return false;
  }
  // The outer elevation: the viewer's when the view is observed, else the
  // context's.
  m_outerElevation = ctx->GetViewerState() != nullptr ? ctx->GetViewerState()->GetViewerElevation()
                                                      : ctx->GetElevation();
  return KcControlObj::InitContext(ctx);
}

void KcWormholeObj::DestroyControlSite() {
  KcControlObj::DestroyControlSite();
  // Emptying the lists lets the next InitContext take the stacks of its own context.
  ReleaseSavedLists();
}

void KcWormholeObj::ReleaseSavedLists() {
  m_savedRows->RemoveAll();
  m_enclosing->RemoveAll();
  m_savedSets->RemoveAll();
}

bool KcWormholeObj::CreateControl() {
  // Nested as deep as the limit, the wormhole shows no window.
  if (!IsClientInView()) {
    OnCreateDenied();
    return false;
  }
  return KcControlObj::CreateControl();
}

void KcWormholeObj::OnWindowDestroyed() {
  // The pointer is cleared after the release so that neither the destructor nor the next
  // OnSceneAvailable releases the scene a second time.
  if (m_scene != nullptr) {
    m_scene->Release();
    m_scene = nullptr;
  }
}

void KcWormholeObj::NotifyWindow(WPARAM code, LPARAM parameter) {
  KcWormholeWnd* window = GetWormholeWnd();
  // SendMessage returns after the window has handled the notification. With no live window the
  // notification is dropped, not queued.
  if (window != nullptr && window->IsLive()) window->SendMessage(KcWormholeWnd::kUserNotifyMessage, code, parameter);
}

void KcWormholeObj::OnCameraChange(KcViewerState* state) {
  KcControlObj::OnCameraChange(state);
  if (state == nullptr) return;
  const double elevation = state->GetViewerElevation();
  if (elevation == m_outerElevation) return;
  m_outerElevation = elevation;
  // A nested wormhole records the new elevation but does not notify its window; the position
  // update starts from wormholes with none around them.
  if (m_enclosing->IsEmpty()) NotifyWindow(NotifyUpdatePosition);
}

void KcWormholeObj::OnVariableChange(KcViewerState*, KcVariableDLP* variables) {
  if (m_createEvent == nullptr || m_scene == nullptr || variables == nullptr) return;
  for (POSITION position = variables->GetHeadPosition(); position != nullptr;) {
    KcVariable* variable = variables->GetNext(position);
    // The first changed variable the create event depends on is enough: the event runs once and
    // the loop ends, even if several of its variables changed together.
    if (variable != nullptr && m_createEvent->DependsOnIdentifierValue(variable->GetName())) {
      RunCreateEvent();
      NotifyWindow(NotifyRefresh);
      return;
    }
  }
}

// ------------------------------------------------------------- properties

void KcWormholeObj::OnPropertiesBegin(KcPropertyContext* context) { KcControlObj::OnPropertiesBegin(context); }

bool KcWormholeObj::SetPropertyEx(KcPropertyContext* context, const CString& identifier, LONG dispId,
                                  KcFieldVariant& value) {
  // Leaving the switch with break means the value had the wrong type, and the report after it
  // names this expected type. Cases that need another type set it before breaking; width and
  // height use the initial SFFloat. A setter's own refusal returns false without that report.
  KeFieldType expected = SFFloat;
  switch (dispId) {
    case LocationDispId:
    case DrawingCenterDispId: {
      expected = SFVec2;
      KcWPoint point;
      if (!value.GetPoint(point)) break;
      if (dispId == DrawingCenterDispId) return SetDrawingCenter(&point);
      return SetLocation(point);
    }
    case WidthDispId:
    case HeightDispId: {
      double length = 0;
      if (!value.GetFloat(length)) break;
      // The length is clipped in place and the result ignored, so an out-of-range length is
      // adjusted and still set. The zoom factor below differs: there a false result refuses the
      // value.
      GetClippedDouble(context, identifier, dispId, length, ClipNegativeToZero | ClipToShort, &length);
      return dispId == WidthDispId ? SetWidth(length) : SetHeight(length);
    }
    case ZoomFactorDispId: {
      double factor = 0;
      // Percentage is tried first, then a plain number.
      if (!value.GetPercentage(factor) && !value.GetFloat(factor)) {
        expected = SFPercentage;
        break;
      }
      if (!GetClippedDouble(context, identifier, dispId, factor, ClipRefuseZero | ClipNegativeToZero | ClipToShort,
                            &factor))
        return false;
      return SetZoomFactor(factor);
    }
    case DepthLimitDispId: {
      int limit = 0;
      if (!value.GetInt(limit)) {
        expected = SFInt;
        break;
      }
      double clipped = limit;
      // Clips to 0 through kMaxDepthLimit, so SetDepthLimit never meets a value it would ignore.
      GetClippedDouble(context, identifier, dispId, limit, 0, kMaxDepthLimit, &clipped);
      return SetDepthLimit(static_cast<int>(clipped));
    }
    case VisibleDispId:
    case IndepViewingPlaneDispId:
    case PassThroughEventsDispId:
    case ControlBoolDispId: {
      bool flag = false;
      if (!value.GetBoolean(flag)) {
        expected = SFBool;
        break;
      }
      if (dispId == VisibleDispId) return OnSetVisible(flag);
      if (dispId == IndepViewingPlaneDispId) return OnSetIndepViewingPlane(flag);
      if (dispId == PassThroughEventsDispId) m_passThroughEvents.SetValue(flag);
      return true;
    }
    case BorderTypeDispId:
    case ScrollbarTypeDispId: {
      int kind = 0;
      if (!value.GetInt(kind) || !(dispId == BorderTypeDispId ? SetBorderType(kind) : SetScrollbarType(kind))) {
        expected = SFEnum;
        break;
      }
      return true;
    }
    case TitleDispId:
    case ToolTipTextDispId: {
      CString text;
      if (!value.GetString(text)) {
        expected = SFString;
        break;
      }
      if (dispId == TitleDispId) return SetTitle(text);
      m_toolTipText.SetValue(text);
      SetToolTipText(text);
      return true;
    }
    case FontDispId:
      // A font is set through its own properties.
      expected = CFInterface;
      break;
    default:
      if (context != nullptr) context->ReportUnknownProperty(identifier, dispId);
      return false;
  }
  if (context != nullptr) context->ReportCannotSetValueBadType(this, identifier, dispId, value, expected);
  return false;
}

void KcWormholeObj::OnPropertiesComplete(KcPropertyContext* context) {
  GetFontObj()->OnPropertiesComplete(context);
  KcControlObj::OnPropertiesComplete(context);
  // Sent after the base class has completed, once for however many properties changed. The flag is
  // cleared even when the wormhole is not visible, so no refresh is carried over to a later batch.
  if (m_changed && IsVisibleEx()) NotifyWindow(NotifyRefresh);
  m_changed = false;
}

bool KcWormholeObj::GetProperty(LONG dispId, KcFieldVariant& value) {
  switch (dispId) {
    case LocationDispId: value.SetPoint(GetLocation()); return true;
    case WidthDispId: value.SetFloat(GetWidth()); return true;
    case HeightDispId: value.SetFloat(GetHeight()); return true;
    case ToolTipTextDispId: value.SetString(m_toolTipText.GetValue()); return true;
    case VisibleDispId: value.SetBoolean(Visible()); return true;
    case DrawingCenterDispId: value.SetPoint(*m_drawingCenter.GetValue()); return true;
    case ZoomFactorDispId: value.SetPercentage(GetZoomFactor()); return true;
    case PassThroughEventsDispId: value.SetBoolean(GetPassThroughEvents()); return true;
    case IndepViewingPlaneDispId: value.SetBoolean(GetIndepViewingPlane()); return true;
    case DepthLimitDispId: value.SetInt(GetDepthLimit()); return true;
    case BorderTypeDispId: value.SetEnum(GetBorderType()); return true;
    case ScrollbarTypeDispId: value.SetEnum(GetScrollbarType()); return true;
    case TitleDispId: value.SetString(GetTitle()); return true;
    // The font ends up here too: it is an object reached through GetPropertyInterface, not a
    // value.
    default: return false;
  }
}

KcPropertyTarget* KcWormholeObj::GetPropertyInterface(LONG dispId) {
  return dispId == FontDispId ? GetFontObj() : nullptr;
}

bool KcWormholeObj::GetPropertyInfo(KcPropertyInfoDLP* list) {
  GetPropertySet(list);
  InitDefaultValues(list);
  return true;
}

KiClassInfo* KcWormholeObj::GetClassInfo() { return GetClassInfoStatic(); }

KiClassInfo* KcWormholeObj::GetClassInfoStatic() { return TClassInfoCache<KcWormholeObj>::Instance(); }

// Describes the properties together with their defaults, which are read from a temporary wormhole
// instead of being listed a second time.
void KcWormholeObj::GetPropertySet(KcPropertyInfoDLP* list) {
  static constexpr tagPROPINITDATA kRows[] = {
      {IDS_PROP_LOCATION, LocationDispId, SFVec2, VT_VECTOR | VT_R8},
      {IDS_PROP_WIDTH, WidthDispId, SFFloat, VT_R8},
      {IDS_PROP_HEIGHT, HeightDispId, SFFloat, VT_R8},
      {IDS_PROP_TOOLTIP_TEXT, ToolTipTextDispId, SFString, VT_LPSTR},
      {IDS_PROP_VISIBLE, VisibleDispId, SFBool, VT_BOOL},
      {IDS_PROP_DRAWING_CENTER, DrawingCenterDispId, SFVec2, VT_VECTOR | VT_R8},
      {IDS_PROP_ZOOM_FACTOR, ZoomFactorDispId, SFPercentage, VT_R8},
      {IDS_PROP_PASS_THROUGH_EVENTS, PassThroughEventsDispId, SFBool, VT_BOOL},
      {IDS_PROP_INDEP_VIEWING_PLANE, IndepViewingPlaneDispId, SFBool, VT_BOOL},
      {IDS_PROP_DEPTH_LIMIT, DepthLimitDispId, SFInt, VT_I4},
      {IDS_PROP_BORDER_TYPE, BorderTypeDispId, SFEnum, VT_I4},
      {IDS_PROP_SCROLLBAR_TYPE, ScrollbarTypeDispId, SFEnum, VT_I4},
      {IDS_PROP_WINDOW_TITLE, TitleDispId, SFString, VT_LPSTR},
  };
  auto* wormhole = new KcWormholeObj(CString(), nullptr, CString(), nullptr);
  KcSFBool visible(wormhole->Visible());
  KcSFEnum borderType(wormhole->GetBorderType());
  GetBorderEnumValues(&borderType, true);
  KcSFEnum scrollbarType(wormhole->GetScrollbarType());
  GetScrollbarEnumValues(&scrollbarType);
  KcSFString title(wormhole->GetTitle());
  KcFieldVector fields;
  // The fields pair with kRows by position, so a new property needs a row, a field in the same
  // place and a higher count (13 now). Values available just through getters are passed as the
  // local fields built above.
  fields.SetFields(13, &wormhole->m_location, &wormhole->m_width, &wormhole->m_height, &wormhole->m_toolTipText,
                   &visible, &wormhole->m_drawingCenter, &wormhole->m_zoomFactor, &wormhole->m_passThroughEvents,
                   &wormhole->m_indepViewingPlane, &wormhole->m_depthLimit, &borderType, &scrollbarType, &title);
  LoadPropertyData(kRows, fields, list);
  // The font group last, its members with a new control's font values.
  GetFontPropertySet(list, wormhole->GetFontObj(), FontDispId, LoadGpkString(IDS_PROP_WINDOW_FONT));
  // Must stay last: the field pointers and the font object used above belong to this temporary
  // wormhole.
  wormhole->Release();
}

// --------------------------------------------------------------- printing

void KcWormholeObj::Print(KcDrawContext* dc) {
  KcWormholeWnd* window = GetWormholeWnd();
  if (dc == nullptr || GetCanvas() == nullptr || window == nullptr || !window->IsLive()) return;
  // A wormhole scrolled out of view has not built its drawing yet.
  window->LoadSceneForPrinting(dc);
  CRect client;
  GetClientRect(client);
  if (GetBorderType() == SunkenBorder) {
    int unitX = 1, unitY = 1, borderX = 0, borderY = 0;
    GetBorderSize(unitX, unitY, borderX, borderY);
    // With a sunken border the drawing starts inside the frame, so the rectangle moves by the
    // border size and keeps its width and height.
    client.OffsetRect(borderX, borderY);
  }
  const int saved = dc->SaveDC();
  // Clipping comes before the origin shift because the rectangle is still in outer coordinates.
  // After the shift, a client area at (30, 40) is drawn from (0, 0), as the erase rectangle below
  // assumes.
  dc->IntersectClipRect(&client);
  // In logical units, so that a printer's scaled mapping places it too.
  dc->OffsetWindowOrg(-client.left, -client.top);
  window->EraseBackground(dc, CRect(0, 0, client.Width(), client.Height()));
  // A window not yet populated still prints its background.
  if (window->IsPopulated()) window->Draw(dc);
  dc->RestoreDC(saved);
}

// -------------------------------------------------------------- tool tips

bool KcWormholeObj::GetInnerChain(const KcSPoint& point, KcSPoint& inner, TRefPtrList<KcGlyph>& chain) const {
  KcWormholeWnd* window = GetWormholeWnd();
  KcGraphicCanvas* canvas = GetCanvas();
  CWnd* outer = canvas != nullptr ? canvas->GetHostWindow() : nullptr;
  if (window == nullptr || !window->IsLive() || !window->IsWindowVisible() || window->GetCanvas() == nullptr ||
      outer == nullptr || outer->GetSafeHwnd() == nullptr)
    return false;
  // Goes through screen coordinates, the one system both windows share: outer client to screen,
  // then screen to inner client. The glyphs are looked up on the inner canvas with the converted
  // point.
  CPoint at(point.x, point.y);
  outer->ClientToScreen(&at);
  window->ScreenToClient(&at);
  inner = KcSPoint(at);
  window->GetCanvas()->GetGlyph(inner, &chain);
  return !chain.IsEmpty();
}

// Finds the tip in the inner scene, falling back on the wormhole's own, and returns its area in
// outer coordinates. With the point at (120, 80) outside and (20, 30) inside, back is (100, 50),
// which moves an inner area to its outer place.
bool KcWormholeObj::GetToolTip(const KcSPoint& point, CString& text, KcSBox& area) {
  KcSPoint inner;
  TRefPtrList<KcGlyph> chain;
  if (!GetInnerChain(point, inner, chain)) return false;
  const KcSPoint back(point.x - inner.x, point.y - inner.y);
  const KcGlyph* owner = nullptr;
  bool first = true;
  // From the glyph under the point outwards.
  for (POSITION position = chain.GetTailPosition(); position != nullptr && owner == nullptr;) {
    KcGlyph* glyph = chain.GetPrev(position);
    if (glyph == nullptr) continue;
    if (dynamic_cast<KcWormholeObj*>(glyph) != nullptr) return GetToolTip2(point, text, area);
    // A scene object answers only as the innermost glyph, that is, when the point is on the bare
    // scene. Reached from a glyph lying on it, it is passed over, so its tip does not stand in for
    // that glyph's missing one.
    const bool passedOver = !first && dynamic_cast<KcSceneObj*>(glyph) != nullptr;
    first = false;
    if (passedOver) continue;
    if (glyph->GetToolTip(inner, text, area)) {
      area.Offset(&back);
      owner = glyph;
    } else if (KcGlyph::GetToolTip(point, text, area)) {
      // This wormhole's own tip, already in outer coordinates.
      owner = glyph;
    }
  }
  if (owner == nullptr) return false;
  const void*& remembered = RememberedTipGlyph();
  // Moving from glyph A to glyph B takes two calls: the first finds A remembered, clears it and
  // returns false; the next finds nothing remembered, stores B and returns true. Repeated calls
  // over the same glyph keep returning true.
  if (remembered == owner) return true;
  if (remembered != nullptr) {
    remembered = nullptr;
    return false;
  }
  remembered = owner;
  return true;
}

// Used when the chain contains a nested wormhole. It walks outwards as GetToolTip does, but
// neither touches the remembered glyph, which the nested wormhole's GetToolTip manages, nor falls
// back on this wormhole's own tip.
bool KcWormholeObj::GetToolTip2(const KcSPoint& point, CString& text, KcSBox& area) {
  KcSPoint inner;
  TRefPtrList<KcGlyph> chain;
  if (!GetInnerChain(point, inner, chain)) return false;
  const KcSPoint back(point.x - inner.x, point.y - inner.y);
  bool first = true;
  for (POSITION position = chain.GetTailPosition(); position != nullptr;) {
    KcGlyph* glyph = chain.GetPrev(position);
    if (glyph == nullptr) continue;
    const bool passedOver = !first && dynamic_cast<KcSceneObj*>(glyph) != nullptr;
    first = false;
    if (passedOver) continue;
    // A nested wormhole answers through its own GetToolTip.
    if (glyph->GetToolTip(inner, text, area)) {
      // The nested wormhole has already converted the area to this inner window's coordinates;
      // each level adds its own offset on the way out.
      area.Offset(&back);
      return true;
    }
  }
  return false;
}
