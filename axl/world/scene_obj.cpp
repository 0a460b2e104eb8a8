/*
 * Runs a scene as a glyph on a canvas: InitDrawing binds a context and lets the init method set
 * the properties, then CreateDrawing runs the create method, keeps the result in m_objects and
 * puts its graphic object on the display list. After that the code reacts to change: camera moves,
 * resizes and changed variables lead back through UpdateSceneProperties or UpdateObjectProperties,
 * which compare the new drawing with what is displayed. Events from the canvas sink and from the
 * scene itself become a KcEventInfo that goes to ProcessEvent. The last window size, the last
 * viewer position and m_drawingCreated are shared by these paths and decide whether a change
 * counts, so CreateDrawing must have run before property updates have an effect.
 */
#include "axl/world/scene_obj.h"

#include <memory>

#include "axl/stmts/create_method.h"
#include "axl/world/axl_context.h"
#include "axl/world/axl_module.h"
#include "axl/world/display_mgr.h"
#include "axl/world/identifier_set.h"
#include "datapak/ui_utilities.h"
#include "gpk/axes/layout_support.h"
#include "gpk/canvas/canvas_connection_point.h"
#include "gpk/canvas/graphic_canvas.h"
#include "gpk/props/class_info.h"
#include "gpk/props/event.h"
#include "gpk/props/event_data.h"
#include "gpk/props/field_variant.h"
#include "gpk/props/field_vector.h"
#include "gpk/props/property_context.h"
#include "gpk/props/variable.h"
#include "platform/afx/wnd.h"
#include "resources/sharedres/axl_data.h"
#include "resources/sharedres/axl_world.h"
#include "resources/sharedres/resource.h"

using korvane::layout::BadType;

namespace {

// Pairs an event's dispatch id with the string resource that holds its display name.
struct SceneEvent {
  LONG dispId;
  UINT nameId;
};

// The one list behind both the ids and the names of the scene's events; its order is the order in
// which ids are reported. The negative ids are the standard OLE control event ids, the rest are
// the scene's own. An event added here also needs a case in ClassObjectGetEventParams, or its
// parameters are refused.
constexpr SceneEvent kSceneEvents[] = {
    {-600, IDS_EVENT_CLICK},      {-601, IDS_EVENT_DBLCLICK},   {-602, IDS_EVENT_KEY_DOWN},
    {-603, IDS_EVENT_KEY_PRESS},  {-604, IDS_EVENT_KEY_UP},     {-605, IDS_EVENT_MOUSE_DOWN},
    {-606, IDS_EVENT_MOUSE_MOVE}, {-607, IDS_EVENT_MOUSE_UP},   {KcSceneObj::InitializeDispId, IDS_EVENT_INITIALIZE},
    {KcSceneObj::ViewerMoveDispId, IDS_EVENT_VIEWER_MOVE},      {KcSceneObj::LoadCompleteDispId, IDS_EVENT_LOAD_COMPLETE},
};

// Holds a reference to the scene object for a call.
class SceneRef {
 public:
  // The scene must not be null. Scripts run during the call may drop other references, and this
  // one keeps the members valid until the guard leaves its scope.
  explicit SceneRef(KcSceneObj* scene) : m_scene(scene) { m_scene->AddRef(); }
  ~SceneRef() { m_scene->Release(); }
  SceneRef(const SceneRef&) = delete;
  SceneRef& operator=(const SceneRef&) = delete;

 private:
  KcSceneObj* m_scene;
};

}  // namespace

// Passes no init method, no variables and interval 0, so InitDrawing on such an object binds the
// context and connects to the canvas without running a method.
KcSceneObj::KcSceneObj(const CString& name, KcGraphicCanvas* canvas, KcCGMethod* createMethod,
                       const KcEventMethodDLP* eventMethods)
    : KcSceneObj(name, canvas, nullptr, createMethod, eventMethods, nullptr, 0) {}

KcSceneObj::KcSceneObj(const CString& name, KcGraphicCanvas* canvas, KcCGMethod* initMethod,
                       KcCGMethod* createMethod, const KcEventMethodDLP* eventMethods, const KcVariableDLP* variables,
                       int refreshInterval)
    : KcExecutionObj(name, canvas, createMethod, eventMethods),
      m_dataRefreshInterval(refreshInterval),
      m_initMethod(initMethod) {
  if (m_initMethod != nullptr) m_initMethod->AddRef();
  // When cloning fails the object still gets an empty list, which keeps GetLocalVariables from
  // ever returning null.
  if (!SetLocalVariables(variables)) m_localVariables = new KcVariableDLP;
}

KcSceneObj::~KcSceneObj() {
  // Does nothing when OnFinalRelease has already emptied the cookie table; otherwise it cuts the
  // connections before the sink, a member of this object, goes away.
  UnadviseCanvasEvents();
  if (m_initMethod != nullptr) m_initMethod->Release();
  m_objects.RemoveAll();
  delete m_localVariables;
}

void KcSceneObj::OnFinalRelease() {
  // The canvas must forget the sink before the base class ends the object, or a key event could
  // reach a sink that no longer exists.
  UnadviseCanvasEvents();
  KcExecutionObj::OnFinalRelease();
}

bool KcSceneObj::SetLocalVariables(const KcVariableDLP* variables) {
  // The clones are made before the old list is deleted, so a failure leaves the old variables in
  // place, and passing the object's own list works too.
  KcVariableDLP* clones = variables != nullptr ? variables->Clone() : new KcVariableDLP;
  if (clones == nullptr) return false;
  delete m_localVariables;
  m_localVariables = clones;
  return true;
}

// ------------------------------------------------------------- running

bool KcSceneObj::InitDrawing(KcAxlContext* ctx) {
  // Held because the init method runs script code while this object's members are still in use.
  SceneRef hold(this);
  if (!InitExecutionObj(ctx)) return false;
  if (m_initMethod != nullptr) {
    // Entered before the init method runs, so that the method can find the scene in the context
    // under the scene's own name.
    ctx->PutGlyph(GetName(), this);
    // The init method is run for its effect on the scene's properties; a drawing it returns is not
    // shown, and its reference is dropped at once.
    if (KcBoundedObj* drawing = m_initMethod->Execute(ctx)) drawing->Release();
  }
  // Reached again on each later InitDrawing; a canvas that already has a cookie is skipped, so the
  // scene does not get its keys twice.
  AdviseCanvasEvents();
  return true;
}

KcBoundedObj* KcSceneObj::CreateDrawing(KcAxlContext* ctx) {
  SceneRef hold(this);
  KcCGMethod* createMethod = GetCreateMethod();
  // Without a create method, a context or a viewer state nothing is built, and the scene is not
  // added to the canvas either.
  if (createMethod == nullptr || ctx == nullptr || GetViewerState() == nullptr) return nullptr;
  // Sets the starting point for OnCameraChange, so ViewerMove fires for a move away from here and
  // not for the first report of the same place.
  GetViewerLocation(m_lastViewerLocation, m_lastViewerElevation);
  KcBoundedObj* drawing = createMethod->Execute(ctx);
  if (drawing != nullptr) {
    UpdateConnections(ctx, drawing);
    if (KcGraphicObj* object = drawing->GetObject()) AddDisplayObject(object);
    // The list takes its own reference, so the one from Execute can be released on the next line;
    // the pointer returned at the end stays valid through the list and is not the caller's to
    // release.
    m_objects.AddTail(drawing);
    drawing->Release();
    // The box is brought up to date before the display manager hears of the new object.
    UpdateCompositeBox();
    if (GetDisplayMgr() != nullptr && drawing->GetObject() != nullptr)
      GetDisplayMgr()->OnGlyphAdded(this, drawing->GetObject());
  }
  // From here on the steps also run when the create method gave no drawing: the scene still goes
  // on the canvas and can still receive Initialize.
  SetCallbackData(this);
  if (KcGraphicCanvas* canvas = GetCanvas()) canvas->AddObj(this);
  int width = 0, height = 0;
  // Stays false while the canvas has no window, and UpdateObjectProperties does nothing until it
  // is true. A window with a client area of 0 by 0 still counts as present.
  m_drawingCreated = GetClientSize(width, height);
  if (m_drawingCreated) {
    // Remembers the size this drawing was built for, so the first camera change at the same size
    // does not run the init method again.
    m_lastWindowWidth = width;
    m_lastWindowHeight = height;
    // Comes last, so the event method finds the drawing, the boxes and the canvas already set up.
    FireInitialize(ctx);
  }
  return drawing;
}

void KcSceneObj::UpdateObjectProperties() {
  KcCGMethod* createMethod = GetCreateMethod();
  // There is nothing to refresh before CreateDrawing has succeeded in a window.
  if (GetCanvas() == nullptr || createMethod == nullptr || !m_drawingCreated) return;
  std::unique_ptr<KcAxlContext> ctx(CreateAxlContext());
  if (ctx == nullptr) return;
  KcBoundedObj* previous = m_objects.GetBoundedObj(ctx->GetElevation());
  // The create method is given the drawing held for this elevation and may hand back the same one
  // or another; the pointer comparisons below tell the two cases apart.
  KcBoundedObj* current = createMethod->UpdateObjectProperties(ctx.get(), previous);
  if (current != nullptr) UpdateConnections(ctx.get(), current);
  ctx.reset();
  if (current != nullptr && current != previous) m_objects.AddTail(current);
  KcGraphicObj* shown = current != nullptr ? current->GetObject() : nullptr;
  // A copy that holds references: the loop below removes objects from the display list, which must
  // not be the list being walked, and a removed object must live until the display manager has
  // been told.
  TRefPtrList<KcGraphicObj> copy;
  {
    // The lock covers just the copying; the removals and the calls to the display manager run
    // after it is released.
    CSingleLock lock(&GetLock(), TRUE);
    const KcGraphicObjDLP& objects = GetDisplayList()->get_objects();
    for (POSITION position = objects.GetHeadPosition(); position != nullptr;) copy.AddTail(objects.GetNext(position));
  }
  // Brings the display list down to the one shown object. With A and B listed and B shown, A is
  // removed and B reported as changed; with A listed and C shown, A is removed, present stays
  // false and C is added below. When there is no current drawing, shown is null and the listed
  // objects are all removed.
  bool present = false;
  for (POSITION position = copy.GetHeadPosition(); position != nullptr;) {
    KcGraphicObj* object = copy.GetNext(position);
    if (object == shown) {
      present = true;
      if (GetDisplayMgr() != nullptr) GetDisplayMgr()->OnGlyphChanged(this, object);
    } else {
      RemoveDisplayObject(object);
      if (GetDisplayMgr() != nullptr) GetDisplayMgr()->OnGlyphRemoved(this, object);
    }
  }
  if (shown != nullptr && !present) {
    AddDisplayObject(shown);
    UpdateCompositeBox();
    if (GetDisplayMgr() != nullptr) GetDisplayMgr()->OnGlyphAdded(this, shown);
  }
  // A new drawing came with a reference of its own, which can go now that m_objects holds one; the
  // previous drawing handed back is not released here.
  if (current != nullptr && current != previous) current->Release();
  UpdateBoundingBox(GetCanvas(), 0);
}

void KcSceneObj::UpdateSceneProperties() {
  std::unique_ptr<KcAxlContext> ctx(CreateAxlContext());
  if (ctx == nullptr) return;
  // The result is not checked: the objects are refreshed below even when binding fails.
  InitDrawing(ctx.get());
  // Ends the init context first, since UpdateObjectProperties creates its own.
  ctx.reset();
  UpdateObjectProperties();
}

bool KcSceneObj::GetClientSize(int& width, int& height) const {
  KcGraphicCanvas* canvas = GetCanvas();
  CWnd* window = canvas != nullptr ? canvas->GetHostWindow() : nullptr;
  // On failure width and height are left as they were, so callers set them to zero beforehand.
  if (window == nullptr || window->m_hWnd == nullptr) return false;
  CRect client;
  window->GetClientRect(&client);
  width = client.Width();
  height = client.Height();
  return true;
}

// -------------------------------------------------------------- events

void KcSceneObj::FireEvent(LONG dispId, KcVariableDLP* parameters) {
  SceneRef hold(this);
  // The event data and the info live on the stack and are valid just for this call.
  KcCustomEventData data(parameters);
  KcEventInfo info;
  info.m_eventType = CustomEvent;
  info.m_dispId = dispId;
  info.m_eventData = &data;
  // The scene is both the glyph whose method is looked up and the source of the event.
  ProcessEvent(this, nullptr, &info, this);
}

void KcSceneObj::FireInitialize(KcAxlContext* ctx) {
  // An Initialize method can cause the drawing to be created again, which leads back here. The
  // nested call reports a warning and returns, which stops an endless recursion.
  if (m_initializing) {
    CString warning;
    warning.Format(LoadAxlString(IDS_WARN_RECURSIVE_INITIALIZE), GetName().GetString());
    if (ctx != nullptr) ctx->ReportWarning(warning);
    return;
  }
  m_initializing = true;
  try {
    FireEvent(InitializeDispId, nullptr);
  } catch (...) {
    // Without this reset an exception in the event method would leave the flag set, and later
    // Initialize events would be refused as recursive.
    m_initializing = false;
    throw;
  }
  m_initializing = false;
}

void KcSceneObj::FireLoadComplete(KcAxlContext*) { FireEvent(LoadCompleteDispId, nullptr); }

void KcSceneObj::FireViewerMove() { FireEvent(ViewerMoveDispId, nullptr); }

void KcSceneObj::FireKeyDown(UINT key, UINT, UINT) {
  KcVariableDLP parameters;
  KcEvent::GetKeyUpDownEventVars(&parameters, static_cast<int>(key), -1);
  FireEvent(-602, &parameters);
}

void KcSceneObj::FireKeyUp(UINT key, UINT, UINT) {
  KcVariableDLP parameters;
  KcEvent::GetKeyUpDownEventVars(&parameters, static_cast<int>(key), -1);
  FireEvent(-604, &parameters);
}

void KcSceneObj::FireKeyPress(UINT character, UINT, UINT) {
  KcVariableDLP parameters;
  KcEvent::GetKeyPressEventVars(&parameters, static_cast<int>(character));
  FireEvent(-603, &parameters);
}

bool KcSceneObj::KcCanvasEventSink::OnKeyDown(KcGraphicCanvas*, UINT key, UINT repeat, UINT flags) {
  owner()->FireKeyDown(key, repeat, flags);
  return true;
}

bool KcSceneObj::KcCanvasEventSink::OnKeyUp(KcGraphicCanvas*, UINT key, UINT repeat, UINT flags) {
  owner()->FireKeyUp(key, repeat, flags);
  return true;
}

bool KcSceneObj::KcCanvasEventSink::OnChar(KcGraphicCanvas*, UINT character, UINT repeat, UINT flags) {
  owner()->FireKeyPress(character, repeat, flags);
  return true;
}

// The canvas is going away, so its cookie is dropped without Unadvise; otherwise
// UnadviseCanvasEvents would later call into a destroyed canvas.
void KcSceneObj::KcCanvasEventSink::OnCanvasDestroyed(KcGraphicCanvas* canvas) { m_cookies.RemoveKey(canvas); }

void KcSceneObj::AdviseCanvasEvents() {
  KcGraphicCanvas* canvas = GetCanvas();
  if (canvas == nullptr) return;
  ULONG_PTR cookie = 0;
  if (m_canvasSink.Cookies().Lookup(canvas, cookie)) return;
  // A cookie is stored just when Advise succeeds, so after a failure the next InitDrawing tries
  // again.
  if (canvas->GetCanvasConnectionPoint()->Advise(&m_canvasSink, &cookie)) m_canvasSink.Cookies().SetAt(canvas, cookie);
}

// Disconnects from each canvas in the table and then empties it, which makes a second call
// harmless.
void KcSceneObj::UnadviseCanvasEvents() {
  for (const auto& entry : m_canvasSink.Cookies().Entries())
    entry.first->GetCanvasConnectionPoint()->Unadvise(entry.second);
  m_canvasSink.Cookies().RemoveAll();
}

bool KcSceneObj::GetEventDispIds(CDWordArray& dispIds) const { return ClassObjectGetEventDispIds(dispIds); }
bool KcSceneObj::GetEventName(LONG dispId, CString& name) const { return ClassObjectGetEventName(dispId, name); }
bool KcSceneObj::GetEventParams(LONG dispId, KcVariableDLP* params) const {
  return ClassObjectGetEventParams(dispId, params);
}

bool KcSceneObj::ClassObjectGetEventDispIds(CDWordArray& dispIds) {
  // The signed id is stored as its 32-bit pattern: -600 becomes 4294966696, and a cast back to
  // LONG gives -600 again.
  for (const SceneEvent& event : kSceneEvents) dispIds.Add(static_cast<DWORD>(event.dispId));
  return true;
}

// Returns false in two cases: silently for an id that is not in the table, and after a message box
// when the id is known but its string cannot be loaded.
bool KcSceneObj::ClassObjectGetEventName(LONG dispId, CString& name) {
  for (const SceneEvent& event : kSceneEvents) {
    if (event.dispId != dispId) continue;
    name = LoadAxlString(event.nameId);
    if (!name.IsEmpty()) return true;
    CString message;
    message.Format(LoadAxlString(IDS_ERR_STRING_NOT_LOADED), static_cast<int>(event.nameId));
    KcUtils::KorMessageBox(message, AfxGetAppName(), MB_OK);
    return false;
  }
  return false;
}

bool KcSceneObj::ClassObjectGetEventParams(LONG dispId, KcVariableDLP* params) {
  if (params == nullptr) return false;
  // Adds the parameters of the event with zeros as values, since no real event is at hand. Key
  // down and key up share one set of parameters, as do the three mouse events.
  switch (dispId) {
    case -600:
    case -601: return KcEvent::GetClickEventVars(params, 0);
    case -602:
    case -604: return KcEvent::GetKeyUpDownEventVars(params, 0, 0);
    case -603: return KcEvent::GetKeyPressEventVars(params, 0);
    case -605:
    case -606:
    case -607: return KcEvent::GetMouseEventVars(params, 0, 0, KcWPoint(0, 0));
    // These events carry no parameters, so the list is left untouched and the answer is still
    // true; it matches the null list with which they are fired.
    case InitializeDispId:
    case ViewerMoveDispId:
    case LoadCompleteDispId: return true;
    default: return false;
  }
}

// ---------------------------------------------------------- properties

bool KcSceneObj::SetPropertyEx(KcPropertyContext* context, const CString& identifier, LONG dispId,
                               KcFieldVariant& value) {
  // Property ids and event ids are separate ranges that overlap: 1 is the background color here
  // but Initialize among the events. In each case a value of the wrong type goes to BadType and
  // the property keeps its old value.
  switch (dispId) {
    case BkColorDispId: {
      COLORREF color = 0;
      if (!value.GetColor(color)) return BadType(this, context, identifier, dispId, value, SFColor);
      m_bkColor.SetValue(color);
      return true;
    }
    case ScaleToWindowDispId:
    case AllowAdHocJumpsDispId: {
      bool flag = false;
      if (!value.GetBoolean(flag)) return BadType(this, context, identifier, dispId, value, SFBool);
      (dispId == ScaleToWindowDispId ? m_scaleToWindow : m_allowAdHocJumps).SetValue(flag);
      return true;
    }
    case SceneWidthDispId:
    case SceneHeightDispId: {
      double number = 0;
      if (!value.GetFloat(number)) return BadType(this, context, identifier, dispId, value, SFFloat);
      // The result is ignored because the helper writes the number to use back into the variable,
      // which is then stored in either case.
      GetClippedDouble(context, identifier, dispId, number, ClipNegativeToZero, &number);
      (dispId == SceneWidthDispId ? m_sceneWidth : m_sceneHeight).SetValue(number);
      return true;
    }
    case ClickZoomFactorDispId: {
      double fraction = 0;
      if (!value.GetPercentage(fraction)) return BadType(this, context, identifier, dispId, value, SFPercentage);
      // Unlike the width and height, a refused factor is not stored: the old one stays, and the
      // call still returns true.
      if (GetClippedDouble(context, identifier, dispId, fraction, ClipRefuseZero | ClipNegativeToZero, &fraction))
        m_clickZoomFactor.SetValue(fraction);
      return true;
    }
    case ToolTipDispId: {
      CString text;
      if (!value.GetString(text)) return BadType(this, context, identifier, dispId, value, SFString);
      SetToolTipText(text);
      return true;
    }
    // The background cannot be assigned as a whole; its own properties are reached through the
    // brush object that GetPropertyInterface returns.
    case BackgroundDispId: return BadType(this, context, identifier, dispId, value, CFInterface);
    case DataRefreshIntervalDispId: {
      int seconds = 0;
      if (!value.GetInt(seconds)) return BadType(this, context, identifier, dispId, value, SFInt);
      // The clipping helper works on doubles; a 32-bit integer fits a double exactly, so the trip
      // there and back loses nothing.
      double clipped = seconds;
      GetClippedDouble(context, identifier, dispId, clipped, ClipNegativeToZero, &clipped);
      m_dataRefreshInterval.SetValue(static_cast<int>(clipped));
      return true;
    }
    default: return korvane::layout::UnknownProperty(context, identifier, dispId);
  }
}

void KcSceneObj::OnPropertiesComplete(KcPropertyContext* context) {
  KcExecutionObj::OnPropertiesComplete(context);
  KcGraphicCanvas* canvas = GetCanvas();
  if (canvas == nullptr) return;
  const double width = m_sceneWidth.GetValue();
  const double height = m_sceneHeight.GetValue();
  // Neither dimension may be negative and at least one must be positive: width 0 with height 4 is
  // accepted, 0 with 0 falls through to the unscaled branch.
  if (m_scaleToWindow.GetValue() && width >= 0 && height >= 0 && (width > 0 || height > 0)) {
    const double x = canvas->get_x_transform();
    const double y = canvas->get_y_transform();
    // The visible dimensions are set while both transforms are 1, and the values saved above are
    // put back afterwards, so the canvas keeps its current transforms.
    canvas->set_transforms(1, 1);
    canvas->SetVisibleCanvasDimensions(KcDimension(width), KcDimension(height));
    canvas->set_transforms(x, y);
  } else {
    // Also undoes an earlier scaling when a later run of the init method turns scaling to the
    // window off.
    canvas->SetInchScaleFactors(1, 1);
  }
}

bool KcSceneObj::GetProperty(LONG dispId, KcFieldVariant& value) {
  switch (dispId) {
    case BkColorDispId: value.SetColor(m_bkColor.GetValue()); return true;
    case ScaleToWindowDispId: value.SetBoolean(m_scaleToWindow.GetValue()); return true;
    case SceneWidthDispId: value.SetFloat(m_sceneWidth.GetValue()); return true;
    case SceneHeightDispId: value.SetFloat(m_sceneHeight.GetValue()); return true;
    case ClickZoomFactorDispId: value.SetPercentage(m_clickZoomFactor.GetValue()); return true;
    case AllowAdHocJumpsDispId: value.SetBoolean(m_allowAdHocJumps.GetValue()); return true;
    case ToolTipDispId: value.SetString(GetToolTipText()); return true;
    case BackgroundDispId: value.SetPropertyTarget(GetBrushObj()); return true;
    case DataRefreshIntervalDispId: value.SetInt(m_dataRefreshInterval.GetValue()); return true;
    default: return false;
  }
}

KcPropertyTarget* KcSceneObj::GetPropertyInterface(LONG dispId) {
  return dispId == BackgroundDispId ? GetBrushObj() : nullptr;
}

KiClassInfo* KcSceneObj::GetClassInfo() { return GetClassInfoStatic(); }
KiClassInfo* KcSceneObj::GetClassInfoStatic() { return TClassInfoCache<KcSceneObj>::Instance(); }

bool KcSceneObj::GetPropertyInfo(KcPropertyInfoDLP* list) {
  if (list == nullptr) return false;
  GetPropertySet(list);
  return true;
}

void KcSceneObj::GetPropertySet(KcPropertyInfoDLP* list) {
  static constexpr tagPROPINITDATA kRows[] = {
      {IDS_PROP_BK_COLOR, BkColorDispId, SFColor, VT_I4},
      {IDS_PROP_SCALE_TO_WINDOW, ScaleToWindowDispId, SFBool, VT_BOOL},
      {IDS_PROP_SCENE_WIDTH, SceneWidthDispId, SFFloat, VT_R8},
      {IDS_PROP_SCENE_HEIGHT, SceneHeightDispId, SFFloat, VT_R8},
      {IDS_PROP_CLICK_ZOOM_FACTOR, ClickZoomFactorDispId, SFPercentage, VT_R8},
      {IDS_PROP_ALLOW_AD_HOC_JUMPS, AllowAdHocJumpsDispId, SFBool, VT_BOOL},
      {IDS_PROP_DATA_REFRESH_INTERVAL, DataRefreshIntervalDispId, SFInt, VT_I4},
      {IDS_PROP_TOOLTIP_TEXT, ToolTipDispId, SFString, VT_LPSTR},
  };
  // A throwaway scene whose freshly constructed fields supply the default values. It must live
  // until both property sets are loaded, because the vector is filled with pointers to its fields.
  auto* prototype = new KcSceneObj(CString());
  KcFieldVector defaults;
  // The count and the order must match kRows, where the refresh interval comes before the tool tip
  // although its id is higher. A new row needs its field at the same place here.
  defaults.SetFields(8, &prototype->m_bkColor, &prototype->m_scaleToWindow, &prototype->m_sceneWidth,
                     &prototype->m_sceneHeight, &prototype->m_clickZoomFactor, &prototype->m_allowAdHocJumps,
                     &prototype->m_dataRefreshInterval, &prototype->m_toolTipText);
  LoadPropertyData(kRows, defaults, list);
  // Set before the brush properties are listed, so that white is their default background color.
  prototype->GetBrushObj()->SetBackgroundColor(0xFFFFFF);
  GetBrushPropertySet(list, prototype->GetBrushObj(), BackgroundDispId, "Background");
  prototype->Release();
}

// ------------------------------------------------------------ the glyph

int KcSceneObj::GetHitTestBox(KcSBox& box) {
  KcGraphicCanvas* canvas = GetCanvas();
  if (canvas == nullptr) return 0;
  canvas->Convert(canvas->GetKorscopeArea(), box);
  return 1;
}

int KcSceneObj::HitTest(const KcSPoint& point, int mode) {
  // The scene covers the canvas, so in mode 0 a point that hits nothing else still belongs to it;
  // the other modes use the base class's test.
  return mode == 0 ? 1 : KcExecutionObj::HitTest(point, mode);
}

int KcSceneObj::UpdateCompositeBox() {
  const int children = KcExecutionObj::UpdateCompositeBox();
  if (KcGraphicCanvas* canvas = GetCanvas()) {
    const KcWBox visible = canvas->GetKorscopeArea();
    // With no children the box is replaced rather than extended, so that an old or empty box does
    // not take part in the union.
    if (children != 0)
      ChangeWorldBox().include(&visible);
    else
      ChangeWorldBox() = visible;
    KcSBox area;
    // The hit area is taken from the box after the visible area has gone into it, so it covers
    // both the children and the visible canvas.
    canvas->Convert(WorldBox(), area);
    SetHitTestArea(area);
  }
  m_corner = WorldBox().center();
  return 1;
}

void KcSceneObj::Move(const KcWPoint* offset) {
  if (offset == nullptr) return;
  // The box, its center and the displayed objects shift by the same offset, which keeps them in
  // step without computing the composite box anew.
  ChangeWorldBox().Offset(offset);
  m_corner = WorldBox().center();
  const KcGraphicObjDLP& objects = GetDisplayList()->get_objects();
  for (POSITION position = objects.GetHeadPosition(); position != nullptr;)
    if (KcGraphicObj* object = objects.GetNext(position)) object->Move(offset);
}

// ---------------------------------------------------- methods and events

KcGlyph* KcSceneObj::GetChildObj(const CString& name) const {
  // The drawings come first, so when a name occurs in both places the glyph of the drawing wins.
  // The result carries no reference for the caller.
  for (POSITION position = m_objects.GetHeadPosition(); position != nullptr;) {
    const KcBoundedObj* drawing = m_objects.GetNext(position);
    if (KcGlyph* glyph = drawing != nullptr ? drawing->GetChildObj(name) : nullptr) return glyph;
  }
  const KcGraphicObjDLP& objects = const_cast<KcSceneObj*>(this)->GetDisplayList()->get_objects();
  for (POSITION position = objects.GetHeadPosition(); position != nullptr;) {
    KcGraphicObj* object = objects.GetNext(position);
    if (object == nullptr) continue;
    if (object->GetGlyphName().CompareNoCase(name) == 0) return object;
    KcGlyph* child = nullptr;
    if (object->GetChildGlyph(name, &child) && child != nullptr) {
      // The parent holds the child.
      child->Release();
      return child;
    }
  }
  return nullptr;
}

bool KcSceneObj::GetTokenName(const KcGlyph* glyph, CString& name) const {
  name = glyph != nullptr ? glyph->GetGlyphName() : CString();
  return !name.IsEmpty();
}

void KcSceneObj::ExecuteMethod(const CString& name, KcEventMethod* method, KcAxlContext* ctx) {
  if (method == nullptr || ctx == nullptr) return;
  // The method runs when the name is the scene's own or that of a glyph found in it; for other
  // names the call does nothing.
  if (name.CompareNoCase(GetName()) == 0 || GetChildObj(name) != nullptr) method->Execute(ctx);
}

bool KcSceneObj::OnEvent(KcGlyph* glyph, TRefPtrList<KcGlyph>* glyphs, KcEventInfo* info) {
  if (glyph == nullptr || info == nullptr) return false;
  SceneRef hold(this);
  // The scene itself is left out here because it has its turn at the end; otherwise it would be
  // asked twice.
  if (glyph != this && ProcessEvent(glyph, nullptr, info, glyph)) return true;
  // Becomes the outermost glyph asked before the scene. For the path scene, group, button with the
  // button hit, the button is asked first, then the group with the button as source, then the
  // scene with the group as source. Without a path the hit glyph itself stays the source.
  KcGlyph* last = glyph;
  if (glyphs != nullptr) {
    // The path runs from the outermost glyph to the hit one: walk it outwards.
    for (POSITION position = glyphs->GetTailPosition(); position != nullptr;) {
      KcGlyph* outer = glyphs->GetPrev(position);
      if (outer == nullptr || outer == glyph || outer == this) continue;
      if (ProcessEvent(outer, nullptr, info, glyph)) return true;
      last = outer;
    }
  }
  // The scene is asked when no glyph before it handled the event, and its answer is the final one.
  return ProcessEvent(this, nullptr, info, last);
}

KcAxlContext* KcSceneObj::CreateEventContext(KcRowContext* row, KcEventInfo* info) {
  KcAxlContext* ctx = KcExecutionObj::CreateEventContext(row, info);
  if (ctx == nullptr) return nullptr;
  // Chooses the drawing for the context's elevation, so that names refer to the glyphs of the
  // drawing built for that height.
  const KcBoundedObj* drawing = m_objects.GetBoundedObj(ctx->GetElevation());
  if (drawing != nullptr && drawing->GetLookupTable() != nullptr) {
    // The context gets a table of its own, so entries made while the event runs do not end up in
    // the drawing's table.
    auto* table = new KcGlyphHDP;
    const KcGlyphHDP* source = drawing->GetLookupTable();
    for (POSITION position = source->GetStartPosition(); position != nullptr;) {
      CString key;
      KcGlyph* glyph = nullptr;
      source->GetNextAssoc(position, key, glyph);
      table->SetAt(key, glyph);
    }
    ctx->SetLookupTable(table);
    // Put in after the table is set, so that the scene's name goes into the context together with
    // the names copied from the drawing.
    ctx->PutGlyph(GetName(), this);
  }
  return ctx;
}

void KcSceneObj::OnCameraChange(KcViewerState* state) {
  if (state == nullptr) return;
  SceneRef hold(this);
  int width = 0, height = 0;
  // A resize matters just when an init method exists and the scene scales to the window. A client
  // area with no width or height, as in a minimized window, is passed over and the last real size
  // is kept.
  if (m_initMethod != nullptr && m_scaleToWindow.GetValue() && GetClientSize(width, height) && width > 0 &&
      height > 0 && (width != m_lastWindowWidth || height != m_lastWindowHeight)) {
    // Stored before the update, so a camera change raised during it at the same size does not
    // start another one.
    m_lastWindowWidth = width;
    m_lastWindowHeight = height;
    UpdateSceneProperties();
  }
  KcExecutionObj::OnCameraChange(state);
  KcWPoint location;
  state->GetViewerLocation(location);
  const double elevation = state->GetViewerElevation();
  const bool moved = elevation != m_lastViewerElevation || !location.Equals(&m_lastViewerLocation);
  // Stored before the event fires, so a ViewerMove method that causes another camera change is
  // compared with the new position and does not fire again for the same move.
  m_lastViewerLocation = location;
  m_lastViewerElevation = elevation;
  if (moved) FireViewerMove();
}

void KcSceneObj::OnVariableChange(KcViewerState* state, KcVariableDLP* variables) {
  int width = 0, height = 0;
  if (m_initMethod != nullptr && variables != nullptr && GetClientSize(width, height)) {
    for (POSITION position = variables->GetHeadPosition(); position != nullptr;) {
      KcVariable* variable = variables->GetNext(position);
      // One variable that the init method depends on is enough. The update also refreshes the
      // objects, so the function returns without looking at the rest or calling the base class;
      // otherwise the base class handles the change.
      if (variable != nullptr && m_initMethod->DependsOnIdentifierValue(variable->GetName())) {
        UpdateSceneProperties();
        return;
      }
    }
  }
  KcExecutionObj::OnVariableChange(state, variables);
}
