/*
 * Runs a create method's objects on screen and the event methods of their glyphs. The first
 * initialisation copies the context's stacks and the display manager; CreateAxlContext later
 * replays those copies into a new context, so it yields nothing before that capture. Mouse input
 * arrives through a sink advised on the displayed glyphs and goes to the virtual OnEvent;
 * ProcessEvent finds the method by glyph and event name and runs it in such a context. The display
 * list and the links hold what is shown, and traversal, boxes, drawing and hit tests walk both. A
 * registry of live objects and one mouse record are shared by all execution objects.
 */
#include "axl/world/execution_obj.h"

#include <algorithm>
#include <memory>
#include <mutex>
#include <unordered_set>
#include <vector>

#include "axl/controls/control_host_wnd.h"
#include "axl/controls/control_obj.h"
#include "axl/stmts/create_method.h"
#include "axl/world/axl_context.h"
#include "axl/world/axl_module.h"
#include "axl/world/display_mgr.h"
#include "axl/world/identifier_set.h"
#include "axl/world/row_context.h"
#include "axl/world/wormhole_obj.h"
#include "gpk/links/connection_point_obj.h"
#include "gpk/links/link_obj.h"
#include "gpk/objects/bounded_obj.h"
#include "gpk/props/event.h"
#include "gpk/props/event_data.h"
#include "platform/user/input.h"
#include "resources/sharedres/gpk_lines.h"

namespace {

// The objects that live; an object joins when it is made and leaves when its
// destructor runs.
std::mutex& RegistryLock() {
  // Built on first use, so an execution object made during another file's static initialisation
  // still finds a working lock.
  static std::mutex lock;
  return lock;
}

// Read and changed under RegistryLock. It holds bare addresses and no references, so being listed
// does not keep an object alive.
std::unordered_set<const KcExecutionObj*>& Registry() {
  static std::unordered_set<const KcExecutionObj*> objects;
  return objects;
}

// What the mouse did last, shared by every execution object: the pressed
// glyph, the hovered glyph with its object and the point where hovering
// began. Touched on the user-interface thread only; glyphs are compared, not
// followed.
struct MouseRecord {
  KcGlyph* pressed = nullptr;
  KcGlyph* hovered = nullptr;
  KcExecutionObj* hoveredOwner = nullptr;
  // The point of the first move over the hovered glyph, not of the latest one. MouseMove hit-tests
  // here again to learn whether the old glyph is still in the scene.
  KcSPoint hoverPoint;
};

MouseRecord& Mouse() {
  static MouseRecord record;
  return record;
}

// Any other value becomes 0, which ProcessEvent turns away because it runs click methods for the
// left button alone.
int ClickButton(KeMouseButton button) {
  return button == LeftButton || button == RightButton || button == MiddleButton ? button : 0;
}

// Appends from head to tail, so a copied stack keeps its order. What the target held stays, and a
// null source adds nothing.
template <class List>
void AppendAll(List* to, const List* from) {
  if (from == nullptr) return;
  for (POSITION position = from->GetHeadPosition(); position != nullptr;) to->AddTail(from->GetNext(position));
}

// Compares addresses without following the glyph, so it may be asked about a glyph that no longer
// exists.
bool InPath(TRefPtrList<KcGlyph>* glyphs, const KcGlyph* glyph) {
  if (glyphs == nullptr) return false;
  for (POSITION position = glyphs->GetHeadPosition(); position != nullptr;)
    if (glyphs->GetNext(position) == glyph) return true;
  return false;
}

}  // namespace

// ----------------------------------------------------------- construction

KcExecutionObj::KcExecutionObj(const CString& name, KcGraphicCanvas* canvas, KcCGMethod* createMethod,
                               const KcEventMethodDLP* eventMethods)
    : KcGraphicObj(canvas),
      m_createMethod(createMethod),
      m_rowContexts(new KcRowContextDLP),
      m_identifierSets(new KcIdentifierSetDLP),
      m_wormholes(new KcWormholeObjDLP) {
  SetGlyphName(name);
  if (m_createMethod != nullptr) m_createMethod->AddRef();
  AppendAll(&m_eventMethods, eventMethods);
  // Fills the event method table, so it has to follow the appending of the methods.
  // SetLevelOfDetail does so only when m_levelOfDetail starts out different from 0.
  SetLevelOfDetail(0);
  std::lock_guard<std::mutex> lock(RegistryLock());
  Registry().insert(this);
}

KcExecutionObj::~KcExecutionObj() {
  {
    // The inner block gives the lock back before the rest of the teardown. Clearing the display
    // list can destroy nested execution objects, whose destructors take this same non-recursive
    // lock and would otherwise deadlock.
    std::lock_guard<std::mutex> lock(RegistryLock());
    Registry().erase(this);
  }
  MouseRecord& mouse = Mouse();
  // The owner is called back after a mere address check in isValid, so a stale entry could match a
  // new object made at the same address.
  if (mouse.hoveredOwner == this) {
    mouse.hoveredOwner = nullptr;
    mouse.hovered = nullptr;
  }
  ClearDisplayObjects();
  if (m_createMethod != nullptr) m_createMethod->Release();
  // Must come before the deletes below, because it empties those lists. Null means whichever
  // viewer state is observed.
  ResetCapture(nullptr);
  delete m_rowContexts;
  delete m_identifierSets;
  delete m_wormholes;
  korvane::DeleteStrings(m_runningMethods);
}

// Accepts a pointer to an object that may be gone: the address is looked up, not followed. The
// answer holds for the moment of the call, since the lock is released on return.
bool KcExecutionObj::isValid(const KcExecutionObj* object) {
  if (object == nullptr) return false;
  std::lock_guard<std::mutex> lock(RegistryLock());
  return Registry().count(object) != 0;
}

// Cuts the ways back into the object while it is still whole: the glyph connections and the viewer
// state's observer list. Clearing m_viewerState keeps ResetCapture in the destructor from removing
// the observer a second time.
void KcExecutionObj::OnFinalRelease() {
  m_sink.UnadviseAll();
  if (m_viewerState != nullptr) {
    m_viewerState->RemoveObserver(this);
    m_viewerState = nullptr;
  }
}

void KcExecutionObj::SetLevelOfDetail(int level) {
  if (level == m_levelOfDetail) return;
  m_levelOfDetail = level;
  // Rebuilt from the full method list, so going back to an earlier level finds its methods again.
  m_eventMethodTable.SetMethods(&m_eventMethods, level);
}

// ------------------------------------------------------------ the capture

bool KcExecutionObj::InitExecutionObj(KcAxlContext* ctx) {
  // The capture happens once. Later calls succeed without looking at their context, until
  // ResetCapture clears the flag.
  if (m_initialized) return true;
  if (ctx == nullptr) return false;
  ctx->SetExecutionObj(this);
  if (m_createMethod != nullptr) m_createMethod->Init(ctx);
  // Taken before the stacks are copied, because the handler below reports a failed allocation
  // through it.
  m_displayMgr = ctx->GetDisplayMgr();
  try {
    AppendAll(m_rowContexts, ctx->GetRowContextStack());
    AppendAll(&m_transforms, ctx->GetTransformStack());
    AppendAll(m_wormholes, ctx->GetWormholeStack());
    AppendAll(m_identifierSets, ctx->GetIdentifierSetStack());
  } catch (CMemoryException* e) {
    e->Delete();
    if (m_displayMgr != nullptr) m_displayMgr->ReportOutOfMemory();
    return false;
  }
  // Location and elevation are read at once, since OnCameraChange brings later movements and not
  // the present position.
  if (KcViewerState* state = ctx->GetViewerState()) {
    m_viewerState = state;
    state->AddObserver(this);
    state->GetViewerLocation(m_viewerLocation);
    m_viewerElevation = state->GetViewerElevation();
  }
  m_initialized = true;
  return true;
}

// A state other than the observed one leaves the observer in place, but the captured stacks go in
// either case. The display manager is kept, and the next InitExecutionObj captures afresh.
void KcExecutionObj::ResetCapture(KcViewerState* state) {
  if (m_viewerState != nullptr && (state == nullptr || state == m_viewerState)) {
    m_viewerState->RemoveObserver(this);
    m_viewerState = nullptr;
  }
  ResetActionPropertySettings();
  m_rowContexts->RemoveAll();
  m_transforms.RemoveAll();
  m_wormholes->RemoveAll();
  m_identifierSets->RemoveAll();
  m_initialized = false;
}

// Replays the captured stacks from head to tail, so the last entry captured ends on top again. The
// caller owns the result and must expect null: before the capture, when the host declines, or when
// memory runs out.
KcAxlContext* KcExecutionObj::CreateAxlContext() {
  if (m_displayMgr == nullptr) return nullptr;
  KcAxlContext* ctx = m_displayMgr->CreateAxlContext(GetCanvas());
  if (ctx == nullptr) return nullptr;
  try {
    ctx->SetExecutionObj(this);
    for (POSITION position = m_rowContexts->GetHeadPosition(); position != nullptr;)
      ctx->PushRowContext(m_rowContexts->GetNext(position), false);
    for (POSITION position = m_transforms.GetHeadPosition(); position != nullptr;)
      ctx->PushTransform(m_transforms.GetNext(position));
    for (POSITION position = m_wormholes->GetHeadPosition(); position != nullptr;)
      ctx->PushWormholeObj(m_wormholes->GetNext(position));
    // The host's context may come with identifier sets of its own. Without this they would lie
    // beneath the captured ones and names could resolve to them.
    ctx->ClearIdentifierSetStack();
    for (POSITION position = m_identifierSets->GetHeadPosition(); position != nullptr;)
      ctx->PushIdentifierSet(m_identifierSets->GetNext(position));
  } catch (CMemoryException* e) {
    e->Delete();
    delete ctx;
    m_displayMgr->ReportOutOfMemory();
    return nullptr;
  }
  return ctx;
}

// The row is not used here; ProcessEvent pushes it itself. The event's arguments go on top of the
// captured identifier sets, and on any failure the unique_ptr deletes the half-built context.
KcAxlContext* KcExecutionObj::CreateEventContext(KcRowContext*, KcEventInfo* info) {
  std::unique_ptr<KcAxlContext> ctx(CreateAxlContext());
  if (ctx == nullptr || info == nullptr) return nullptr;
  try {
    KcEvent event(*info);
    KcVariableDLP arguments;
    if (!event.GetArgumentVars(&arguments, info->m_eventData)) return nullptr;
    auto* set = new KcParameterSet("", KcIdentifierSet::EventParameters, &arguments);
    ctx->PushIdentifierSet(set);
    // Gives up the creator's reference, leaving the set to the context it was pushed on.
    set->Release();
  } catch (CMemoryException* e) {
    e->Delete();
    if (m_displayMgr != nullptr) m_displayMgr->ReportOutOfMemory();
    return nullptr;
  }
  return ctx.release();
}

// ---------------------------------------------------------------- events

bool KcExecutionObj::OnEvent(KcGlyph*, TRefPtrList<KcGlyph>*, KcEventInfo*) { return false; }

// Answers true when a method was found for the event, even if it was skipped because it is already
// running. False means no method matched, the button was not the left one, or no context could be
// made.
bool KcExecutionObj::ProcessEvent(KcGlyph* glyph, KcRowContext* row, KcEventInfo* info, KcGlyph* source) {
  if (glyph == nullptr || info == nullptr) return false;
  CString eventName;
  if (info->m_eventType != CustomEvent) {
    eventName = KcEvent::GetEventName(info->m_eventType);
  } else {
    // A custom event concerns the glyph that raised it, so the glyphs containing it do not answer.
    if (source != nullptr && source != glyph) return false;
    if (!glyph->GetEventName(info->m_dispId, eventName)) return false;
  }
  // A glyph named Bar and an event named Click give "Bar_Click", then "BAR_CLICK".
  // HasClickableEventMethod must build its key the same way, or the cursor and the click would
  // disagree.
  CString key = glyph->GetGlyphName() + "_" + eventName;
  key.MakeUpper();
  KcEventMethod* method = m_eventMethodTable.Find(key);
  if (method == nullptr) return false;
  if (info->m_eventType == ClickEvent || info->m_eventType == DblClickEvent) {
    auto* click = dynamic_cast<KcClickEventData*>(info->m_eventData);
    if (click == nullptr || click->GetButton() != LeftButton) return false;
  }
  std::unique_ptr<KcAxlContext> ctx(CreateEventContext(row, info));
  if (ctx == nullptr) return false;
  if (row != nullptr) ctx->PushRowContext(row, true);
  ctx->SetEventInfo(info);
  // Method name plus key marks one running call. A method that raises its own event again is
  // therefore not re-entered, while the same method may still run for another glyph name or event.
  // Glyphs that share a name share the mark, whichever row they belong to.
  CString running = method->GetName();
  running.MakeUpper();
  running += key;
  if (!m_runningMethods.Contains(running, false)) {
    // Hold the method: an event may change what the table holds.
    method->AddRef();
    auto* entry = new CString(running);
    m_runningMethods.AddTail(entry);
    try {
      if (row != nullptr)
        ExecuteRowMethod(glyph->GetGlyphName(), method, ctx.get(), row);
      else
        ExecuteMethod(glyph->GetGlyphName(), method, ctx.get());
    } catch (...) {
      // The mark must go before the exception travels on; left behind, it would keep this method
      // from running for this glyph name again.
      m_runningMethods.Remove(entry);
      delete entry;
      method->Release();
      throw;
    }
    m_runningMethods.Remove(entry);
    delete entry;
    method->Release();
  }
  if (row != nullptr) ctx->PopRowContext(true);
  return true;
}

bool KcExecutionObj::HasClickableEventMethod(KcGlyph* glyph) {
  static const CString suffix = "_" + KcEvent::GetEventName(ClickEvent);
  if (glyph == nullptr) return false;
  CString key = glyph->GetGlyphName() + suffix;
  key.MakeUpper();
  return m_eventMethodTable.Find(key) != nullptr;
}

// The path runs from the outermost glyph at the head to the hit glyph at the tail. The walk goes
// outwards and stops at the first glyph with a click method, or at this object.
void KcExecutionObj::UpdateClickableState(KcGlyph* glyph, TRefPtrList<KcGlyph>* glyphs) {
  if (m_displayMgr == nullptr) return;
  bool clickable = HasClickableEventMethod(glyph);
  if (!clickable && glyphs != nullptr && glyphs->GetCount() > 1) {
    POSITION position = glyphs->GetTailPosition();
    glyphs->GetPrev(position);  // the glyph that was hit
    while (position != nullptr) {
      const POSITION at = position;
      KcGlyph* element = glyphs->GetPrev(position);
      if (HasClickableEventMethod(element)) {
        clickable = true;
        break;
      }
      if (element != this) continue;
      // The elements before this object belong to an outer object: hand the
      // question to the nearest execution object among them.
      TRefPtrList<KcGlyph> outer;
      // Copies the path up to but not including this object. With the path A, this, g and no click
      // method on g or this, outer is just A; if A is an execution object it decides and sets the
      // cursor. The path gets shorter at each hand-over, so the recursion ends.
      for (POSITION walk = glyphs->GetHeadPosition(); walk != at;) outer.AddTail(glyphs->GetNext(walk));
      for (POSITION walk = outer.GetTailPosition(); walk != nullptr;) {
        if (auto* owner = dynamic_cast<KcExecutionObj*>(outer.GetPrev(walk))) {
          owner->UpdateClickableState(outer.GetTail(), &outer);
          return;
        }
      }
      break;
    }
  }
  m_displayMgr->SetClickableCursor(GetCanvas(), clickable);
}

// ----------------------------------------------------------- glyph sink

// Asked of the glyph's own connection point, which holds a few sinks,
// rather than searched among every glyph the sink is advised on.
bool KcExecutionObj::KcGlyphEventSink::IsAdvised(KcGlyph* glyph) const {
  if (glyph == nullptr) return false;
  TRefPtrList<KiGlyphEventSink> sinks;
  glyph->GetGlyphConnectionPoint()->EnumConnections(&sinks);
  // The connection point lists interface pointers, so the search needs the address of that base,
  // which may differ from the address of the sink itself.
  auto* self = static_cast<KiGlyphEventSink*>(const_cast<KcGlyphEventSink*>(this));
  return sinks.Find(self) != nullptr;
}

void KcExecutionObj::KcGlyphEventSink::Advise(KcGlyph* glyph) {
  // A second connection to the same glyph would deliver one mouse event twice.
  if (glyph == nullptr || IsAdvised(glyph)) return;
  ULONG_PTR cookie = 0;
  if (glyph->GetGlyphConnectionPoint()->Advise(this, &cookie)) m_cookies.emplace(glyph, cookie);
}

void KcExecutionObj::KcGlyphEventSink::UnadviseAll() {
  // The map is moved out first, so a Forget that arrives while connections are being cut erases
  // from the emptied member and not from the map being walked.
  const auto cookies = std::move(m_cookies);
  m_cookies.clear();
  for (const auto& [glyph, cookie] : cookies) glyph->GetGlyphConnectionPoint()->Unadvise(cookie);
}

// Drops the glyph without calling it. A cookie left behind would make UnadviseAll follow a dead
// pointer, and a stale mouse entry could match a new glyph at the same address.
void KcExecutionObj::KcGlyphEventSink::Forget(KcGlyph* glyph) {
  m_cookies.erase(glyph);
  MouseRecord& mouse = Mouse();
  if (mouse.pressed == glyph) mouse.pressed = nullptr;
  if (mouse.hovered == glyph) {
    mouse.hovered = nullptr;
    mouse.hoveredOwner = nullptr;
  }
}

// The event info lives on the stack and borrows the data, so OnEvent must not keep either beyond
// the call.
bool KcExecutionObj::KcGlyphEventSink::Send(KcGlyph* glyph, TRefPtrList<KcGlyph>* glyphs, KeEventType type,
                                            KcEventData* data) {
  KcEventInfo info;
  info.m_eventType = type;
  info.m_eventData = data;
  return GetOwner()->OnEvent(glyph, glyphs, &info);
}

bool KcExecutionObj::KcGlyphEventSink::HandleMouseEvent(KcGlyph* glyph, TRefPtrList<KcGlyph>* glyphs,
                                                        KeMouseEvent event, KeMouseButton button, UINT flags,
                                                        const KcSPoint& point) {
  KcExecutionObj* owner = GetOwner();
  KcGraphicCanvas* canvas = owner->GetCanvas();
  if (canvas == nullptr) return false;
  // Hold the owner: a method may release what displays it.
  owner->AddRef();
  struct Hold {
    KcExecutionObj* owner;
    ~Hold() { owner->Release(); }
  } hold{owner};
  auto mouseData = [&] {
    int buttons = 0;
    if ((flags & MK_LBUTTON) != 0) buttons |= LeftButton;
    if ((flags & MK_RBUTTON) != 0) buttons |= RightButton;
    if ((flags & MK_MBUTTON) != 0) buttons |= MiddleButton;
    KcWPoint inches;
    canvas->SPointToInches(point, inches);
    // The Alt key is not among the mouse message flags, so its state is asked of the keyboard; the
    // high bit says it is down.
    return KcMouseEventData(buttons, (flags & MK_SHIFT) != 0, (flags & MK_CONTROL) != 0,
                            (GetKeyState(VK_MENU) & 0x8000) != 0, inches);
  };
  MouseRecord& mouse = Mouse();
  switch (event) {
    case MouseDown: {
      mouse.pressed = glyph;
      KcMouseEventData data = mouseData();
      return Send(glyph, glyphs, MouseDownEvent, &data);
    }
    case MouseMove: {
      // One move tells the glyph left, the glyph entered and the move itself,
      // so no notice waits for a later move.
      owner->UpdateClickableState(glyph, glyphs);
      bool ran = false;
      KcGlyph* previous = mouse.hovered;
      if (previous != nullptr && previous != glyph) {
        KcExecutionObj* previousOwner = mouse.hoveredOwner;
        const KcSPoint hoverPoint = mouse.hoverPoint;
        // Cleared before the out event runs, so a mouse move handled inside that method does not
        // send it again.
        mouse.hovered = nullptr;
        mouse.hoveredOwner = nullptr;
        TRefPtrList<KcGlyph> chain;
        KcGlyph* there = canvas->GetGlyph(hoverPoint, &chain);
        // The previous glyph may be gone since the last move. It is passed on only if a hit test
        // at its hover point still finds it, directly or in the path, and its owner is still
        // registered.
        if (there != nullptr && (previous == there || InPath(&chain, previous)) && isValid(previousOwner)) {
          KcEventInfo info;
          info.m_eventType = MouseOutEvent;
          ran = previousOwner->OnEvent(previous, &chain, &info);
        }
      }
      if (glyph != previous) {
        mouse.hovered = glyph;
        mouse.hoveredOwner = owner;
        mouse.hoverPoint = point;
        // Send stands on the left of the ||, because with ran first a true value would skip the
        // event altogether. The same holds for the sends below.
        ran = Send(glyph, glyphs, MouseOverEvent, nullptr) || ran;
      }
      KcMouseEventData data = mouseData();
      return Send(glyph, glyphs, MouseMoveEvent, &data) || ran;
    }
    case MouseUp: {
      KcMouseEventData data = mouseData();
      bool ran = Send(glyph, glyphs, MouseUpEvent, &data);
      // A click needs press and release on the same glyph, and follows the up event. If handling
      // the up event led to Forget for this glyph, pressed is null by now and no click is sent.
      if (glyph == mouse.pressed) {
        mouse.pressed = nullptr;
        KcClickEventData click(ClickButton(button));
        ran = Send(glyph, glyphs, ClickEvent, &click) || ran;
      }
      return ran;
    }
    case MouseDblClick: {
      // The pressed glyph is not recorded here, so the release that ends a double click brings an
      // up event but no second click.
      KcClickEventData click(ClickButton(button));
      return Send(glyph, glyphs, DblClickEvent, &click);
    }
    default: return false;
  }
}

// Advises the owner's sink on every glyph outside nested execution objects.
class KcSetCallbackVisitor : public KcGlyphVisitor {
 public:
  KcSetCallbackVisitor(KcExecutionObj* owner, KcExecutionObj::KcGlyphEventSink* sink)
      : KcGlyphVisitor(true), m_owner(owner), m_sink(sink) {}
  bool VisitGlyphObj(KcGlyph* glyph) override {
    // m_nested counts the nested execution objects on the current path. For an owner showing a box
    // and a nested object with a bar inside, the box is met at 0 and advised, the bar at 1 and
    // left to the nested object's sink.
    if (m_nested == 0) m_sink->Advise(glyph);
    return true;
  }
  void PushGlyph(KcGlyph* glyph) override {
    if (glyph != m_owner && dynamic_cast<KcExecutionObj*>(glyph) != nullptr) ++m_nested;
    KcGlyphVisitor::PushGlyph(glyph);
  }
  void PopGlyph() override {
    // Has to read the top before the base class removes it, and test it exactly as PushGlyph does,
    // or the count would drift.
    KcGlyph* top = GetCurrentGlyph();
    if (top != m_owner && dynamic_cast<KcExecutionObj*>(top) != nullptr) --m_nested;
    KcGlyphVisitor::PopGlyph();
  }

 private:
  KcExecutionObj* m_owner;
  KcExecutionObj::KcGlyphEventSink* m_sink;
  int m_nested = 0;
};

void KcExecutionObj::SetCallbackData(KcGlyph* glyph) {
  if (glyph == nullptr) return;
  KcSetCallbackVisitor visitor(this, &m_sink);
  glyph->Traverse(&visitor);
}

// ------------------------------------------------------ displayed objects

void KcExecutionObj::AddDisplayObject(KcGraphicObj* object) {
  if (object == nullptr) return;
  SetCallbackData(object);
  m_displayList.AddObj(object);
  object->SetParent(this);
}

void KcExecutionObj::RemoveDisplayObject(KcGraphicObj* object) {
  if (object == nullptr) return;
  object->SetParent(nullptr);
  // The display list may hold the last reference, and the object is still needed for the two
  // notices after its removal. A nested execution object drops its capture on the first of them.
  object->AddRef();
  m_displayList.RemoveObj(object);
  object->OnAncestorVisibilityChange(nullptr, false);
  object->NotifyDescendantsOfVisibilityChange(false);
  object->Release();
}

// Finds the controls through the canvas's child windows, not through the display list, and keeps
// those whose parent chain leads to this object. Nothing happens while the host window is hidden.
void KcExecutionObj::DestroyDescendentControls() {
  KcGraphicCanvas* canvas = GetCanvas();
  CWnd* window = canvas != nullptr ? canvas->GetHostWindow() : nullptr;
  if (window == nullptr || window->GetSafeHwnd() == nullptr || !window->IsWindowVisible()) return;
  // Built-in controls have no site object, so every control host window
  // counts, with a site or without.
  std::vector<KcControlObj*> controls;
  ::EnumChildWindows(
      window->GetSafeHwnd(),
      [](HWND child, LPARAM data) -> BOOL {
        // Yields just windows that already have a CWnd attached, and makes no temporary wrapper
        // for the others.
        auto* host = dynamic_cast<KcControlHostWnd*>(CWnd::FromHandlePermanent(child));
        if (host != nullptr && host->GetSiteObj() != nullptr) {
          // The controls are collected first and destroyed after the enumeration, since destroying
          // windows changes what is being enumerated. The reference keeps a control alive while
          // those before it are taken down.
          host->GetSiteObj()->AddRef();
          reinterpret_cast<std::vector<KcControlObj*>*>(data)->push_back(host->GetSiteObj());
        }
        return TRUE;
      },
      reinterpret_cast<LPARAM>(&controls));
  for (KcControlObj* control : controls) {
    for (KcGlyph* up = control->GetParent(); up != nullptr; up = up->GetParent()) {
      if (up != this) continue;
      control->DestroyControlSite();
      break;
    }
    control->Release();
  }
}

void KcExecutionObj::ClearDisplayObjects() {
  // Must come first: it recognises its controls by their parent pointers, which the next loop
  // clears.
  DestroyDescendentControls();
  for (POSITION position = m_displayList.get_objects().GetHeadPosition(); position != nullptr;) {
    KcGraphicObj* object = m_displayList.get_objects().GetNext(position);
    if (object != nullptr) object->SetParent(nullptr);
  }
  for (POSITION position = m_links.GetHeadPosition(); position != nullptr;) {
    KcLinkObj* link = m_links.GetNext(position);
    if (link != nullptr) link->SetParent(nullptr);
  }
  // The records hold bare target pointers, so they go before the targets do; a later object at the
  // same address would otherwise count as set by an action.
  ResetActionPropertySettings();
  m_links.DisconnectLinks();
  m_links.RemoveAll();
  m_displayList.Clear();
}

// Builds the links again from nothing, so a null object or one without connection points simply
// ends with none.
bool KcExecutionObj::UpdateConnections(KcAxlContext* ctx, KcBoundedObj* object) {
  for (POSITION position = m_links.GetHeadPosition(); position != nullptr;) {
    KcLinkObj* link = m_links.GetNext(position);
    if (link != nullptr) link->SetParent(nullptr);
  }
  m_links.DisconnectLinks();
  m_links.RemoveAll();
  if (object == nullptr || object->GetConnectionPointList() == nullptr) return true;
  const KcConnectionPointObjDLP* points = object->GetConnectionPointList();
  for (POSITION position = points->GetHeadPosition(); position != nullptr;) {
    KcConnectionPointObj* point = points->GetNext(position);
    if (point == nullptr || !point->CanCreateLink()) continue;
    auto resolve = [&](const CString& token) -> KcGraphicObj* {
      if (token.IsEmpty()) return nullptr;
      auto* end = dynamic_cast<KcGraphicObj*>(object->GetChildObj(token));
      // An empty token is an end left open on purpose and passes silently; a token that names no
      // child is reported.
      if (end == nullptr && ctx != nullptr) ctx->ReportMissingObject(token);
      return end;
    };
    KcGraphicObj* from = resolve(point->GetFromToken());
    KcGraphicObj* to = resolve(point->GetToToken());
    if (from == nullptr && to == nullptr) {
      if (ctx != nullptr) {
        CString message;
        message.Format(LoadAxlString(IDS_ERR_NO_CONNECTION_OBJECTS),
                       static_cast<LPCTSTR>(point->GetGlyphName()));
        ctx->ReportError(message);
      }
      continue;
    }
    // An open end becomes the connection point itself: with a from object found and an empty to
    // token, the link runs from that object to the point.
    if (from == nullptr) from = point;
    if (to == nullptr) to = point;
    KcLinkObj* link = point->CreateLink(ctx, from, to);
    if (link == nullptr) continue;
    m_links.AddTail(link);
    // The list's own reference keeps the link valid for the SetParent call that follows.
    link->Release();
    link->SetParent(this);
  }
  return true;
}

// -------------------------------------------------------- action records

bool KcExecutionObj::IsPropertySetByAction(const KcPropertyTarget* target, LONG dispId) const {
  return std::any_of(m_actionProperties.begin(), m_actionProperties.end(),
                     [&](const KcPropertyId& id) { return id.target == target && id.dispId == dispId; });
}

void KcExecutionObj::OnPropertySetByAction(const KcPropertyTarget* target, LONG dispId) {
  if (!IsPropertySetByAction(target, dispId)) m_actionProperties.push_back({target, dispId});
}

// -------------------------------------------------------------- observer

void KcExecutionObj::OnDestroyViewerState(KcViewerState* state) {
  // The state is going away itself, so the pointer is just forgotten and no RemoveObserver is
  // called on it.
  if (state == m_viewerState) m_viewerState = nullptr;
}

void KcExecutionObj::OnCameraChange(KcViewerState* state) {
  if (state == nullptr) return;
  state->GetViewerLocation(m_viewerLocation);
  m_viewerElevation = state->GetViewerElevation();
}

void KcExecutionObj::OnVariableChange(KcViewerState*, KcVariableDLP* variables) {
  if (m_createMethod == nullptr || variables == nullptr || m_displayMgr == nullptr) return;
  KcGraphicCanvas* canvas = GetCanvas();
  CWnd* window = canvas != nullptr ? canvas->GetHostWindow() : nullptr;
  if (window == nullptr || window->m_hWnd == nullptr || !::IsWindowVisible(window->m_hWnd)) return;
  for (POSITION position = variables->GetHeadPosition(); position != nullptr;) {
    KcVariable* variable = variables->GetNext(position);
    if (variable != nullptr && m_createMethod->DependsOnIdentifierValue(variable->GetName())) {
      // The refresh covers the whole canvas, so the first variable the create method depends on
      // settles it and the rest need no look.
      m_displayMgr->RefreshCanvas(canvas, true);
      return;
    }
  }
}

void KcExecutionObj::OnAxlContentChange(KcViewerState* state) { ResetCapture(state); }

void KcExecutionObj::OnWormholeWndDestroyed(KcViewerState* state, KcGraphicCanvas* canvas) {
  if (canvas == nullptr || canvas != GetCanvas()) return;
  // Emptying the captured stacks can release what holds this object; the extra reference keeps it
  // alive until m_canvas is cleared.
  AddRef();
  ResetCapture(state);
  m_canvas = nullptr;
  Release();
}

void KcExecutionObj::OnAncestorVisibilityChange(KcGlyph* ancestor, bool visible) {
  KcGraphicObj::OnAncestorVisibilityChange(ancestor, visible);
  // A hidden object gives up its stacks and its viewer state, and has to go through
  // InitExecutionObj again before it can replay them.
  if (!visible) ResetCapture(m_viewerState);
}

// -------------------------------------------------------- glyph behaviour

bool KcExecutionObj::Traverse(KcGlyphVisitor* visitor) {
  const bool forward = visitor->ForwardTraversal();
  if (forward && !KcGraphicObj::Traverse(visitor)) return false;
  bool result = true;
  if (visitor->TraverseChildren(this)) {
    visitor->PushGlyph(this);
    auto walkLinks = [&] {
      for (POSITION position = m_links.GetHeadPosition(); position != nullptr && result;) {
        KcLinkObj* link = m_links.GetNext(position);
        if (link != nullptr) result = link->Traverse(visitor);
      }
    };
    if (forward) walkLinks();
    if (result) result = m_displayList.get_objects().Traverse(visitor);
    if (!forward && result) walkLinks();
    visitor->PopGlyph();
  }
  if (!forward && result) result = KcGraphicObj::Traverse(visitor);
  return result;
}

// Has each displayed object bring its own box up to date first. Returns 0 when nothing has a box,
// and then leaves the old world box as it was.
int KcExecutionObj::UpdateCompositeBox() {
  if (!Visible() || Ignore()) return 0;
  bool counted = false;
  auto include = [&](const KcWBox& box) {
    if (counted) {
      ChangeWorldBox().include(&box);
    } else {
      // The first box replaces the old extent instead of joining it, so the box can shrink. Spans
      // of 0 to 10 and 5 to 20 give 0 to 20, whatever was there before.
      ChangeWorldBox() = box;
      counted = true;
    }
  };
  const KcGraphicObjDLP& objects = m_displayList.get_objects();
  for (POSITION position = objects.GetHeadPosition(); position != nullptr;) {
    KcGraphicObj* object = objects.GetNext(position);
    if (object != nullptr && object->UpdateCompositeBox() != 0) include(object->get_bbox());
  }
  for (POSITION position = m_links.GetHeadPosition(); position != nullptr;) {
    KcLinkObj* link = m_links.GetNext(position);
    const KcWBox* box = link != nullptr ? link->get_bbox() : nullptr;
    if (box != nullptr) include(*box);
  }
  m_corner = WorldBox().center();
  return counted ? 1 : 0;
}

// A nonzero `full` recomputes the children's boxes; zero gathers the boxes they already have. In
// the second case an object with nothing to show gets an all-zero box.
void KcExecutionObj::UpdateBoundingBox(KcGraphicCanvas*, int full) {
  if (full != 0) {
    UpdateCompositeBox();
    return;
  }
  if (!Visible() || Ignore()) return;
  KcWBox box(0, 0, 0, 0);
  const bool found = m_displayList.get_objects().ComputeBoundingBox(box);
  bool counted = found;
  for (POSITION position = m_links.GetHeadPosition(); position != nullptr;) {
    KcLinkObj* link = m_links.GetNext(position);
    const KcWBox* linkBox = link != nullptr ? link->get_bbox() : nullptr;
    if (linkBox == nullptr) continue;
    if (counted) {
      box.include(linkBox);
    } else {
      box = *linkBox;
      counted = true;
    }
  }
  ChangeWorldBox() = counted ? box : KcWBox(0, 0, 0, 0);
  m_corner = WorldBox().center();
}

void KcExecutionObj::PerformDraw(KcDrawContext* context) {
  KcGraphicCanvas* canvas = GetCanvas();
  if (canvas == nullptr) return;
  m_links.Draw(context);
  m_displayList.Draw(context);
  // Follows the drawing, so that the hit-test area is taken from the boxes as they stand after it.
  UpdateBoundingBox(canvas, 0);
  KcSBox area;
  canvas->Convert(WorldBox(), area);
  SetHitTestArea(area);
}

// Returns -1 when no hit-test area is set, 0 for a miss and 2 when a displayed object or link is
// hit; otherwise the base class decides.
int KcExecutionObj::HitTest(const KcSPoint& point, int mode) {
  if (mode == 0) return 0;
  KcSBox area;
  if (GetHitTestBox(area) == 0) return -1;
  if (!area.Contains(&point)) return 0;
  const KcGraphicObjDLP& objects = m_displayList.get_objects();
  // Goes from the tail, and takes the links last, because links are drawn before the displayed
  // objects and so lie beneath them.
  for (POSITION position = objects.GetTailPosition(); position != nullptr;) {
    KcGraphicObj* object = objects.GetPrev(position);
    if (object != nullptr && object->Selectable() && object->HitTest(point, mode) > 0) return 2;
  }
  for (POSITION position = m_links.GetTailPosition(); position != nullptr;) {
    KcLinkObj* link = m_links.GetPrev(position);
    if (link != nullptr && link->HitTest(point, mode) > 0) return 2;
  }
  return KcGraphicObj::HitTest(point, mode);
}
