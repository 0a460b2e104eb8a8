/*
 * Shows one row or one cellset by running the create method on it. A delivery wraps its data in a
 * context and parks it in a pending slot under a lock; Show then moves it to the completed slot
 * and builds the object, at once on the user interface thread or through the display manager's
 * queue from another thread. The completed context remembers the object built for each elevation,
 * which later updates, named methods and row events look up. Query events climb to the nearest
 * execution object above the form.
 */
#include "axl/world/data_form_obj.h"

#include <memory>

#include "axl/stmts/create_method.h"
#include "axl/world/axl_context.h"
#include "axl/world/axl_module.h"
#include "axl/world/display_mgr.h"
#include "axl/world/placed_push.h"
#include "axl/world/query_obj.h"
#include "datapak/row.h"
#include "gpk/canvas/graphic_canvas.h"
#include "gpk/objects/bounded_obj.h"
#include "axl/world/scene_obj.h"
#include "datapak/ui_utilities.h"
#include "gpk/props/event.h"
#include "gpk/props/event_data.h"
#include "gpk/props/event_info.h"
#include "gpk/props/field_variant.h"
#include "gpk/props/property_context.h"
#include "platform/afx/module_state.h"
#include "platform/user/message_box.h"
#include "resources/sharedres/axl_actions.h"
#include "resources/sharedres/resource.h"

namespace {

// Pairs an event's dispatch id with the string resource of its name. The one table below serves
// both the id list and the name lookup, so an event added there appears in both; its parameters
// are chosen separately in ClassObjectGetEventParams.
struct FormEvent {
  LONG dispId;
  UINT nameId;
};

// The standard ActiveX ids of the mouse and key events, then the form's own.
constexpr FormEvent kEvents[] = {
    {-600, IDS_EVENT_CLICK},       {-601, IDS_EVENT_DBLCLICK},     {-602, IDS_EVENT_KEY_DOWN},
    {-603, IDS_EVENT_KEY_PRESS},   {-604, IDS_EVENT_KEY_UP},       {-605, IDS_EVENT_MOUSE_DOWN},
    {-606, IDS_EVENT_MOUSE_MOVE},  {-607, IDS_EVENT_MOUSE_UP},     {1, IDS_EVENT_BEFORE_QUERY},
    {2, IDS_EVENT_AFTER_QUERY},
};


// Takes the pointer by reference and nulls it, so a slot can be released repeatedly and afterwards
// reads as empty.
template <class Context>
void ReleaseContext(Context*& context) {
  if (context != nullptr) context->Release();
  context = nullptr;
}

}  // namespace

KcDataFormObj::KcDataFormObj(const CString& name, KcGraphicCanvas* canvas, KcQueryObj* query,
                             KcCGMethod* createMethod, const KcEventMethodDLP* eventMethods)
    : KcDataObj(name, canvas, query, createMethod, eventMethods) {}

KcDataFormObj::~KcDataFormObj() {
  ReleaseContext(m_completedRow);
  ReleaseContext(m_pendingRow);
  ReleaseContext(m_completedCellset);
  ReleaseContext(m_pendingCellset);
}

// ------------------------------------------------------------ requests

bool KcDataFormObj::InitContext(KcAxlContext* ctx) {
  TScopedRef<KcDataObj> hold(this);
  if (!KcDataObj::InitContext(ctx)) return false;
  // Contexts kept from an earlier delivery mean there may already be something to show, so it is
  // brought up to date with the new context first.
  if (m_pendingRow != nullptr || m_completedRow != nullptr || m_pendingCellset != nullptr ||
      m_completedCellset != nullptr)
    UpdateObjectProperties();
  // Nothing is fetched while the form is hidden or its create method has no content at this
  // elevation. The context still counts as initialised, and a later camera or visibility change
  // can ask again.
  if (IsVisibleDataInView()) RequestData();
  return true;
}

bool KcDataFormObj::RequestData() {
  if (GetCreateMethod() == nullptr || GetCache() == nullptr || GetViewerState() == nullptr ||
      GetDisplayMgr() == nullptr)
    return false;
  // The event goes out before the load, so its handler runs ahead of any fetch started here. It
  // also goes out when the data was requested earlier, because LoadDataCache then simply returns
  // true.
  FireBeforeQuery();
  if (!LoadDataCache()) return false;
  // Data may already be waiting in the pending slots, so both are shown now; an empty slot costs
  // nothing.
  ProcessPendingRows();
  ProcessPendingCellsets();
  return true;
}

bool KcDataFormObj::WantIncrementalDataUpdates(int* rows) {
  // One row is enough, since the form never shows a second.
  if (rows != nullptr) *rows = 1;
  return true;
}

// ---------------------------------------------------------- deliveries

void KcDataFormObj::OnDataReceived(KcRowDLP* rows, bool report, bool final) {
  TScopedRef<KcDataObj> hold(this);
  if (!IsRowProcessingEnabled() || rows == nullptr) return;
  KcDisplayMgr* displayMgr = GetDisplayMgr();
  if (final && displayMgr != nullptr)
    displayMgr->OnRowsReturned(this, GetQueryObj() != nullptr ? GetQueryObj()->GetName() : CString(),
                               static_cast<int>(rows->GetCount()), report);
  bool made = false;
  {
    CSingleLock lock(&m_pendingRowLock, TRUE);
    // Only the first row of a query is ever shown.
    if (m_pendingRow == nullptr && !rows->IsEmpty()) {
      // The slot is filled only when empty, so further rows of this or a later delivery are
      // ignored while one waits. Once the first row has moved to completed, a new delivery can
      // fill the slot again; Show then discards it.
      m_pendingRow = new KcRowContext(rows->GetHead(), this);
      made = true;
    }
  }
  // Showing starts after the lock is released, so the create method and the display manager never
  // run while this block holds it.
  if (!made) return;
  // Display objects are built on the user interface thread. On any other thread the row is queued,
  // and without a canvas or display manager it stays pending until ProcessPendingRows is called.
  if (IsUserInterfaceThread())
    ProcessPendingRows();
  else if (GetCanvas() != nullptr && displayMgr != nullptr)
    displayMgr->QueuePendingRows(this);
}

void KcDataFormObj::OnDataReceived(KcCellset* cellset, bool report, bool final) {
  TScopedRef<KcDataObj> hold(this);
  KcDisplayMgr* displayMgr = GetDisplayMgr();
  if (final && displayMgr != nullptr)
    displayMgr->OnCellsetsReturned(this, GetQueryObj() != nullptr ? GetQueryObj()->GetName() : CString(), 1,
                                   report);
  bool made = false;
  {
    CSingleLock lock(&m_pendingCellsetLock, TRUE);
    // The first cellset wins: a second one arriving while the first waits is not wrapped.
    if (m_pendingCellset == nullptr) {
      m_pendingCellset = new KcCellsetContext(cellset, this);
      made = true;
    }
  }
  if (!made) return;
  if (IsUserInterfaceThread())
    ProcessPendingCellsets();
  else if (GetCanvas() != nullptr && displayMgr != nullptr)
    displayMgr->QueuePendingCellsets(this);
}

void KcDataFormObj::ClearPendingRows() {
  CSingleLock lock(&m_pendingRowLock, TRUE);
  ReleaseContext(m_pendingRow);
}

void KcDataFormObj::ClearPendingCellsets() {
  CSingleLock lock(&m_pendingCellsetLock, TRUE);
  ReleaseContext(m_pendingCellset);
}

void KcDataFormObj::ClearCompletedRows() { ReleaseContext(m_completedRow); }

void KcDataFormObj::ClearCompletedCellsets() { ReleaseContext(m_completedCellset); }

// ------------------------------------------------------------- showing

bool KcDataFormObj::ProcessPendingRows() {
  return Show(m_pendingRow, m_completedRow, m_pendingRowLock, true);
}

bool KcDataFormObj::ProcessPendingCellsets() {
  return Show(m_pendingCellset, m_completedCellset, m_pendingCellsetLock, false);
}

// Moves a pending context to completed under the lock, then builds its object outside the lock.
// True means that an object was made or that there was nothing to do; false means no canvas, no
// create method, row processing switched off, no context, or a create method that returned
// nothing. The rows flag adds the row processing check, fires AfterQuery and picks which display
// manager call reports the count.
template <class Context>
bool KcDataFormObj::Show(Context*& pending, Context*& completed, CCriticalSection& lock, bool rows) {
  if (GetCanvas() == nullptr) return false;
  {
    CSingleLock guard(&lock, TRUE);
    if (pending == nullptr) return true;
    // Something was taken for display before, so the newcomer is dropped, and this counts as
    // success. To show new data, the completed context must be cleared first.
    if (completed != nullptr) {
      ReleaseContext(pending);
      return true;
    }
    // The reference moves along with the pointer, so no count changes. Emptying the pending slot
    // also ensures that a second call does not run the create method for the same data.
    completed = pending;
    pending = nullptr;
  }
  // The context is already in the completed slot here, so a false result does not put it back to
  // pending. UpdateObjectProperties can still build its object later.
  if (GetCreateMethod() == nullptr || (rows && !IsRowProcessingEnabled())) return false;
  std::unique_ptr<KcAxlContext> ctx(CreateAxlContext());
  if (ctx == nullptr) return false;
  TScopedRef<KcDataObj> hold(this);
  KcDisplayMgr* displayMgr = GetDisplayMgr();
  if (displayMgr != nullptr) displayMgr->BeginRowProcessing(this, GetCanvas());
  Context* shown = completed;
  // The create method and the AfterQuery handler may run code that clears the completed slot. This
  // extra reference, and using the local pointer from here on, keep the context valid until it is
  // popped.
  shown->AddRef();
  PushPlaced(ctx.get(), shown);
  ctx->SetPointCount(1);
  bool result = false;
  if (KcBoundedObj* bounded = GetCreateMethod()->Execute(ctx.get())) {
    UpdateConnections(ctx.get(), bounded);
    // Filed under the current elevation, which is the key UpdateObjectProperties and ExecuteMethod
    // use to find the object again.
    shown->SetBoundedObj(ctx->GetElevation(), bounded, true);
    if (KcGraphicObj* object = bounded->GetObject()) {
      // The context carries no transforms, so the object was built without the form's position,
      // and the origin offset puts it in place.
      const KcWPoint offset = GetOriginOffset();
      object->Move(&offset);
      AddDisplayObject(object);
      if (displayMgr != nullptr) displayMgr->OnDataItemAdded(this, object);
    }
    bounded->Release();
    result = true;
  }
  // Fires for rows even when the create method produced nothing, and while the row is still in the
  // context. A cellset fires no such event.
  if (rows) FireAfterQuery();
  PopPlaced(ctx.get(), shown);
  shown->Release();
  ctx.reset();
  if (displayMgr != nullptr) {
    // The reported count is 1 when an object was made and 0 otherwise.
    if (rows)
      displayMgr->OnRowsDisplayed(this, result ? 1 : 0);
    else
      displayMgr->OnCellsetsDisplayed(this, result ? 1 : 0);
    displayMgr->EndRowProcessing(this, GetCanvas());
    if (GetParent() != nullptr) displayMgr->RefreshCanvas(GetCanvas(), false);
  }
  return result;
}

// Compares the object shown before with the one the create method yields now, and tells the
// display manager about the difference. The same object is reported as changed, a replacement as
// one removed and one added, and an object that is no longer wanted as removed.
void KcDataFormObj::UpdateObjectProperties() {
  KcCGMethod* method = GetCreateMethod();
  if (method == nullptr || !IsRowProcessingEnabled() || GetCanvas() == nullptr) return;
  if (m_completedRow == nullptr && m_completedCellset == nullptr) return;
  // Out of view the create method is not asked, so the new object stays null and the one shown so
  // far is taken off the display.
  const bool inView = IsVisibleDataInView();
  KcDisplayMgr* displayMgr = GetDisplayMgr();
  if (displayMgr != nullptr) displayMgr->BeginItemUpdate(this, GetCanvas());
  // A row takes precedence when both a row and a cellset are completed: its context holds the
  // object that is updated.
  KcPlacedContext* placed = m_completedRow != nullptr ? static_cast<KcPlacedContext*>(m_completedRow)
                                                      : static_cast<KcPlacedContext*>(m_completedCellset);
  std::unique_ptr<KcAxlContext> ctx(CreateAxlContext());
  const double elevation = ctx != nullptr ? ctx->GetElevation() : 0;
  KcBoundedObj* held = placed->GetBoundedObj(elevation);
  KcGraphicObj* shown = held != nullptr ? held->GetObject() : nullptr;
  KcGraphicObj* now = nullptr;
  if (inView && ctx != nullptr) {
    if (m_completedRow != nullptr) ctx->PushRowContext(m_completedRow, true);
    if (m_completedCellset != nullptr) ctx->PushCellsetContext(m_completedCellset, true);
    if (KcBoundedObj* updated = method->UpdateObjectProperties(ctx.get(), held)) {
      now = updated->GetObject();
      // A different object means the method built a new one. It replaces the stored one for this
      // elevation, and the returned reference is given up; when the same object comes back, no
      // reference is released.
      if (updated != held) {
        placed->SetBoundedObj(elevation, updated, true);
        updated->Release();
      }
    }
  }
  if (shown != nullptr && shown != now) {
    RemoveDisplayObject(shown);
    if (displayMgr != nullptr) displayMgr->OnDataItemRemoved(this, shown);
  } else if (shown != nullptr && displayMgr != nullptr) {
    displayMgr->OnDataItemChanged(this, shown);
  }
  // Covers both a replacement and the first object for this elevation, where nothing was shown
  // before.
  if (now != nullptr && now != shown) {
    AddDisplayObject(now);
    if (displayMgr != nullptr) displayMgr->OnDataItemAdded(this, now);
  }
  if (displayMgr != nullptr) displayMgr->EndItemUpdate(this, GetCanvas());
}

// ------------------------------------------------------------- context

KcAxlContext* KcDataFormObj::CreateAxlContext() {
  KcAxlContext* ctx = KcExecutionObj::CreateAxlContext();
  if (ctx == nullptr) return nullptr;
  // The form places itself by its own origin offset.
  while (ctx->GetTransformStack() != nullptr && !ctx->GetTransformStack()->IsEmpty()) ctx->PopTransform();
  // The scene is not counted: it is handed on only while it lives.
  if (m_sceneObject != nullptr && KcExecutionObj::isValid(m_sceneObject)) ctx->SetSceneObj(m_sceneObject);
  return ctx;
}

// A name equal to the form's own, ignoring case, runs the method once with no row or cellset added
// to the context. Any other name is looked up among the children of the object built for the
// current elevation, and the method runs with the matching row or cellset pushed around it. If
// both hold such a child it runs for both; if neither does, nothing happens.
void KcDataFormObj::ExecuteMethod(const CString& name, KcEventMethod* method, KcAxlContext* ctx) {
  if (method == nullptr || ctx == nullptr) return;
  if (name.CompareNoCase(GetName()) == 0) {
    method->Execute(ctx);
    return;
  }
  if (m_completedRow != nullptr) {
    KcBoundedObj* bounded = m_completedRow->GetBoundedObj(ctx->GetElevation());
    if (bounded != nullptr && bounded->GetChildObj(name) != nullptr) {
      ctx->PushRowContext(m_completedRow, true);
      method->Execute(ctx);
      ctx->PopRowContext(true);
    }
  }
  if (m_completedCellset != nullptr) {
    KcBoundedObj* bounded = m_completedCellset->GetBoundedObj(ctx->GetElevation());
    if (bounded != nullptr && bounded->GetChildObj(name) != nullptr) {
      ctx->PushCellsetContext(m_completedCellset, true);
      method->Execute(ctx);
      ctx->PopCellsetContext(true);
    }
  }
}

// Only the completed row is searched for the glyph. A form showing just a cellset passes null for
// both object and row, so HandleEvent offers the event to the form alone.
bool KcDataFormObj::OnEvent(KcGlyph* glyph, TRefPtrList<KcGlyph>* glyphs, KcEventInfo* info) {
  KcBoundedObj* bounded = m_completedRow != nullptr ? m_completedRow->FindBoundedObj(glyph) : nullptr;
  return HandleEvent(bounded, m_completedRow, glyph, glyphs, info);
}

// -------------------------------------------------------------- events

bool KcDataFormObj::GetEventDispIds(CDWordArray& dispIds) const { return ClassObjectGetEventDispIds(dispIds); }

bool KcDataFormObj::GetEventName(LONG dispId, CString& name) const { return ClassObjectGetEventName(dispId, name); }

bool KcDataFormObj::GetEventParams(LONG dispId, KcVariableDLP* params) const {
  return ClassObjectGetEventParams(dispId, params);
}

// Appends to the caller's array without clearing it first.
bool KcDataFormObj::ClassObjectGetEventDispIds(CDWordArray& dispIds) {
  for (const FormEvent& event : kEvents) dispIds.Add(static_cast<DWORD>(event.dispId));
  return true;
}

bool KcDataFormObj::ClassObjectGetEventName(LONG dispId, CString& name) {
  for (const FormEvent& event : kEvents)
    if (event.dispId == dispId) return LoadEventName(event.nameId, name);
  return false;
}

bool KcDataFormObj::LoadEventName(UINT stringId, CString& name) {
  name = LoadAxlString(stringId);
  if (!name.IsEmpty()) return true;
  CString message;
  message.Format(LoadAxlString(IDS_ERR_STRING_NOT_LOADED), static_cast<int>(stringId));
  KcUtils::KorMessageBox(message, AfxGetAppName(), MB_OK);
  return false;
}

bool KcDataFormObj::ClassObjectGetEventParams(LONG dispId, KcVariableDLP* params) {
  if (params == nullptr) return false;
  // Events with the same signature share a case: both clicks, key down and key up, and the three
  // mouse events. The zero arguments stand in for values of a real event.
  switch (dispId) {
    case -600:
    case -601:
      return KcEvent::GetClickEventVars(params, 0);
    case -602:
    case -604:
      return KcEvent::GetKeyUpDownEventVars(params, 0, 0);
    case -603:
      return KcEvent::GetKeyPressEventVars(params, 0);
    case -605:
    case -606:
    case -607:
      return KcEvent::GetMouseEventVars(params, 0, 0, KcWPoint(0, 0));
    // The query events take no parameters, so the list is left as it is and the call still
    // succeeds. An unknown id returns false.
    case BeforeQueryDispId:
    case AfterQueryDispId:
      return true;
    default:
      return false;
  }
}

void KcDataFormObj::FireBeforeQuery() { FireEvent(BeforeQueryDispId); }

void KcDataFormObj::FireAfterQuery() { FireEvent(AfterQueryDispId); }

void KcDataFormObj::FireEvent(LONG dispId) {
  TScopedRef<KcDataObj> hold(this);
  // The event info points to this local data, so both are valid only until the owner's OnEvent
  // returns.
  KcCustomEventData data(nullptr);
  KcEventInfo info;
  info.m_eventType = CustomEvent;
  info.m_dispId = dispId;
  info.m_eventData = &data;
  // The search starts at the parent, so the form never receives its own event. The nearest
  // execution object gets it whether or not it handles it; without one the event is lost.
  for (KcGlyph* up = GetParent(); up != nullptr; up = up->GetParent()) {
    if (auto* owner = dynamic_cast<KcExecutionObj*>(up)) {
      owner->OnEvent(this, nullptr, &info);
      return;
    }
  }
}

// ------------------------------------------------------- glyph behaviour

void KcDataFormObj::PerformDraw(KcDrawContext* context) {
  if (m_visible) KcDataObj::PerformDraw(context);
}

void KcDataFormObj::Move(const KcWPoint* offset) {
  KcDataObj::Move(offset);
  if (offset == nullptr) return;
  // The base class shifts only the form's box, corner and origin offset. The shown objects were
  // placed in world units when built, so each one has to be shifted by the same amount.
  const KcGraphicObjDLP& objects = GetDisplayList()->get_objects();
  for (POSITION position = objects.GetHeadPosition(); position != nullptr;)
    if (KcGraphicObj* object = objects.GetNext(position)) object->Move(offset);
}

void KcDataFormObj::OnSetVisibility(bool visible) {
  m_visible = visible;
  KcDataObj::OnSetVisibility(visible);
}

void KcDataFormObj::SetVisible(bool visible, bool recurse) {
  KcDataObj::SetVisible(visible, recurse);
  // Setting the same value again ends here, without a request or a repaint.
  if (visible == m_visible) return;
  m_visible = visible;
  if (IsVisibleDataInView()) RequestData();
  if (GetDisplayMgr() != nullptr) GetDisplayMgr()->InvalidateCanvas(GetCanvas());
}

// ---------------------------------------------------------- properties

bool KcDataFormObj::SetPropertyEx(KcPropertyContext* context, const CString& identifier, LONG dispId,
                                  KcFieldVariant& value) {
  // Each case sets the type it expects before trying to read the value, so a failed read can break
  // out to the shared error report below. The initial value covers the visible flag.
  KeFieldType expected = SFBool;
  bool flag = false;
  CString text;
  switch (dispId) {
    case VisibleDispId:
      if (!value.GetBoolean(flag)) break;
      OnSetVisibility(flag);
      return true;
    case PositionDispId:
      expected = SFVec2;
      // The position is only stored here. It takes effect in OnPropertiesComplete, which has to
      // run after the last change.
      if (!value.GetPoint(m_position)) break;
      return true;
    case NameDispId:
      expected = SFString;
      if (!value.GetString(text)) break;
      SetGlyphName(text);
      return true;
    default:
      if (context != nullptr) context->ReportUnknownProperty(identifier, dispId);
      return false;
  }
  if (context != nullptr) context->ReportCannotSetValueBadType(this, identifier, dispId, value, expected);
  return false;
}

bool KcDataFormObj::GetProperty(LONG dispId, KcFieldVariant& value) {
  switch (dispId) {
    case VisibleDispId: value.SetBoolean(m_visible); return true;
    case PositionDispId: value.SetPoint(m_position); return true;
    case NameDispId: value.SetString(GetName()); return true;
    default: return false;
  }
}

// Converts the stored position in two steps: through the topmost transform, if there is one, and
// then from inches to world units. The stored position itself is not changed, so running this
// again starts from the same point instead of adding up.
void KcDataFormObj::OnPropertiesComplete(KcPropertyContext* context) {
  KcWPoint inches = m_position;
  if (context != nullptr && context->GetTransformStack() != nullptr && !context->GetTransformStack()->IsEmpty()) {
    // When the point cannot be mapped, the previous origin offset and bounding box stay in force.
    if (!context->GetTransformStack()->GetTail()->MapPoint(context, &inches, &inches, false)) return;
  }
  // Without a canvas there is no conversion, and the figures in inches serve as world units.
  KcWPoint world = inches;
  if (GetCanvas() != nullptr) GetCanvas()->InchesToWorldPoint(&inches, &world, false);
  SetOriginOffset(world);
  UpdateBoundingBox(GetCanvas(), 0);
}
