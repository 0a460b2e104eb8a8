// The run-time view's data side: what the run-time world reports from any
// thread goes into lists under their locks; the 100 ms completion pass on
// the user-interface thread processes queued rows and cellsets (rows for a
// slice of time, coming back at once while more wait), places new glyphs,
// re-reads properties once the data is in, marks each changed canvas for
// its redraw once per period, draws the view's marked cells for a slice
// of time and (re)starts the scene refresh timers once its picture is
// whole. Also the busy test behind Reload and Cancel (which fires
// LoadComplete once per load), the refresh ticks and the reset that stops
// every data activity.
#include <algorithm>

#include "axl/world/axl_context.h"
#include "axl/world/data_obj.h"
#include "axl/world/data_request_mgr.h"
#include "axl/world/scene_obj.h"
#include "axl/world/viewer_state.h"
#include "axl/world/world_app.h"
#include "axl/world/wormhole_wnd.h"
#include "client/korbench/design/drawing_tool.h"
#include "client/korbench/design/runtime_view.h"
#include "client/korbench/query/db_request_mgr.h"
#include "client/korbench/query/query_cache.h"
#include "client/korbench/shell/korbench_app.h"
#include "gpk/canvas/display_list.h"
#include "gpk/canvas/std_canvas.h"
#include "gpk/objects/graphic_obj.h"
#include "platform/kernel/busy_register.h"
#include "platform/kernel/clock.h"
#include "platform/kernel/errors.h"
#include "resources/korbenchres/resource.h"
#include "resources/sharedres/viewer.h"
#include "winext/views/nav_tools.h"

namespace {
namespace runtime_view_data {

constexpr const char* kBusyName = "run-time view";

// Takes every entry of the guarded list, with its reference, and empties
// it in one step under its lock.
template <class T>
void TakeAll(TSafeRefPtrList<T>& source, TRefPtrList<T>& taken) {
  CSingleLock lock(&source.GetLock(), TRUE);
  while (T* element = source.RemoveHead()) {
    taken.AddTail(element);
    element->Release();
  }
}

// Puts the taken entries from `from` on back at the head of the guarded
// list, in their order, each once.
template <class T>
void PutBackFirst(TSafeRefPtrList<T>& list, const TRefPtrList<T>& taken, POSITION from) {
  CSingleLock lock(&list.GetLock(), TRUE);
  for (POSITION position = taken.GetTailPosition(); position != nullptr;) {
    const POSITION at = position;
    T* element = taken.GetPrev(position);
    if (list.Find(element) == nullptr) list.AddHead(element);
    if (at == from) break;
  }
}

template <class T>
bool AddOnce(TSafeRefPtrList<T>& list, T* element) {
  if (element == nullptr) return false;
  CSingleLock lock(&list.GetLock(), TRUE);
  if (list.Find(element) != nullptr) return false;
  list.AddTail(element);
  return true;
}

// The first top-level scene object of the canvas re-reads its properties.
void UpdateCanvasSceneProperties(KcGraphicCanvas* canvas) {
  KcDisplayList* list = canvas != nullptr ? canvas->GetDisplayList() : nullptr;
  if (list == nullptr) return;
  for (POSITION position = list->get_objects().GetHeadPosition(); position != nullptr;)
    if (auto* scene = dynamic_cast<KcSceneObj*>(list->get_objects().GetNext(position))) {
      scene->UpdateObjectProperties();
      return;
    }
}

}  // namespace runtime_view_data
}  // namespace

using namespace runtime_view_data;

bool KcResetDbPointersVisitor::VisitGlyphObj(KcGlyph* glyph) {
  auto* dataObject = dynamic_cast<KcDataObj*>(glyph);
  auto* cache = dataObject != nullptr ? dynamic_cast<KcQueryCache*>(dataObject->GetCache()) : nullptr;
  if (cache != nullptr && cache->GetDbMgr() != nullptr && (m_manager == nullptr || cache->GetDbMgr() == m_manager)) {
    cache->SetDbMgr(nullptr);
    ++m_resets;
  }
  return true;
}

// Posted straight to the window by RequestCancel, while the view already
// refuses other posted work.
class KcPostRuntimeCancel : public KcPostAction {
 public:
  void Run(KcDrawingView* view) override {
    if (auto* runtime = dynamic_cast<KcRuntimeView*>(view)) {
      runtime->ResetRun(false);
      runtime->RefreshCanvas();
    }
  }
};

void KcPostRefreshProperties::Run(KcDrawingView* view) {
  if (auto* runtime = dynamic_cast<KcRuntimeView*>(view)) runtime->RefreshProperties();
}

HCURSOR KcRuntimeView::WaitCursor() {
  static HCURSOR cursor = [] {
    HCURSOR loaded = KcDrawingTool::LoadToolCursor(IDC_VIEWER_BUSY);
    return loaded != nullptr ? loaded : ::LoadCursor(nullptr, IDC_WAIT);
  }();
  return cursor;
}

// ------------------------------------------------------------ the window

int KcRuntimeView::OnCreate(LPCREATESTRUCT lpcs) {
  if (KcDrawingView::OnCreate(lpcs) == -1) return -1;
  m_completionTimerId = SetTimer(kCompletionTimer, kCompletionPeriod, nullptr);
  if (m_completionTimerId == 0) return -1;
  EnableToolTips(TRUE);
  return 0;
}

void KcRuntimeView::OnDestroy() {
  KillTimer(kCompletionTimer);
  if (m_sceneObj != nullptr && m_sceneObj->GetRefreshTimerId() > 0)
    KillViewTimer(static_cast<UINT_PTR>(m_sceneObj->GetRefreshTimerId()));
  ResetRun(true);
  UnwatchQueries();
  if (m_inBusyRegister.exchange(false)) korvane::LeaveBusy(kBusyName);
  ReleaseTools();
  KcDrawingView::OnDestroy();
}

void KcRuntimeView::OnTimer(UINT_PTR id) {
  if (id == kCompletionTimer)
    RunCompletionPass();
  else if (id == KcPanTool::kTimerId && m_currentTool != nullptr)
    m_currentTool->OnTimer(id);
  else
    OnRefreshTimer(id);
}

void KcRuntimeView::KillViewTimer(UINT_PTR timerId) {
  if (POSITION position = m_runningTimers.Find(timerId)) m_runningTimers.RemoveAt(position);
  if (m_hWnd != nullptr) KillTimer(timerId);
}

bool KcRuntimeView::IsTimerRunning(UINT_PTR id) const { return m_runningTimers.Find(id) != nullptr; }

void KcRuntimeView::StartRefreshTimer(KcSceneObj* sceneObj) {
  if (sceneObj == nullptr || m_hWnd == nullptr) return;
  const int id = sceneObj->GetRefreshTimerId();
  const int interval = sceneObj->GetDataRefreshInterval();
  if (id <= 0 || interval <= 0) return;
  SetTimer(static_cast<UINT_PTR>(id), static_cast<UINT>(interval) * 1000, nullptr);
  if (m_runningTimers.Find(static_cast<UINT_PTR>(id)) == nullptr) m_runningTimers.AddTail(static_cast<UINT_PTR>(id));
}

// ---------------------------------------------------- the busy register

bool KcRuntimeView::HasPendingWork() {
  if (!m_rowsQueue.IsEmpty() || !m_cellsetQueue.IsEmpty() || !m_canvasesToRedraw.IsEmpty() || !m_strips.IsEmpty())
    return true;
  for (TSafeRefPtrListIterator<KcDataCache> it(&m_busyCaches); !it.IsDone(); it.Next())
    if (it.CurrentItem()->IsFetchPending()) return true;
  CSingleLock lock(&m_pendingLock, TRUE);
  return !m_pendingGlyphs.IsEmpty();
}

void KcRuntimeView::NoteDataPending() {
  if (!m_inBusyRegister.exchange(true)) korvane::EnterBusy(kBusyName);
}

void KcRuntimeView::UpdateBusyRegister() {
  if (m_inBusyRegister.load() && !HasPendingWork() && m_inBusyRegister.exchange(false))
    korvane::LeaveBusy(kBusyName);
}

// ------------------------------------------------------- the reports

void KcRuntimeView::StopRows(KcDataObj* dataObject) {
  if (dataObject != nullptr) dataObject->EnableRowProcessing(false);
}

void KcRuntimeView::OnFetchStarted(KcDataCache* cache) {
  if (cache == nullptr) return;
  AddOnce(m_busyCaches, cache);
  NoteDataPending();
}

void KcRuntimeView::QueuePendingRows(KcDataObj* dataObject) {
  if (dataObject == nullptr) return;
  if (IsClosing()) {
    StopRows(dataObject);
    return;
  }
  AddOnce(m_rowsQueue, dataObject);
  NoteDataPending();
}

void KcRuntimeView::QueuePendingCellsets(KcDataObj* dataObject) {
  if (dataObject == nullptr) return;
  if (IsClosing()) {
    StopRows(dataObject);
    return;
  }
  AddOnce(m_cellsetQueue, dataObject);
  NoteDataPending();
}

void KcRuntimeView::AddCanvasToRedraw(KcGraphicCanvas* canvas, bool whole) {
  if (canvas == nullptr) return;
  CSingleLock lock(&m_pendingLock, TRUE);
  AddOnce(m_canvasesToRedraw, canvas);
  if (whole && canvas == m_pCanvas) m_wholeCanvasChanged = true;
  NoteDataPending();
}

void KcRuntimeView::OnGlyphAdded(KcExecutionObj*, KcGlyph* glyph) {
  if (IsClosing() || glyph == nullptr) return;
  CSingleLock lock(&m_pendingLock, TRUE);
  m_pendingGlyphs.AddTail(glyph);
  AddCanvasToRedraw(glyph->GetCanvas(), false);
}

void KcRuntimeView::OnDataItemAdded(KcDataObj* dataObject, KcGlyph* glyph) {
  if (IsClosing()) {
    StopRows(dataObject);
    return;
  }
  OnGlyphAdded(nullptr, glyph);
}

void KcRuntimeView::OnGlyphChanged(KcExecutionObj*, KcGlyph* glyph) {
  if (glyph != nullptr) InvalidateCanvas(glyph->GetCanvas());
}

void KcRuntimeView::OnDataItemChanged(KcDataObj* dataObject, KcGlyph* glyph) {
  if (IsClosing()) {
    StopRows(dataObject);
    return;
  }
  if (glyph != nullptr) InvalidateCanvas(glyph->GetCanvas());
}

void KcRuntimeView::OnGlyphRemoved(KcExecutionObj* owner, KcGlyph* glyph) { OnGlyphChanged(owner, glyph); }

void KcRuntimeView::OnDataItemRemoved(KcDataObj* dataObject, KcGlyph* glyph) {
  OnDataItemChanged(dataObject, glyph);
}

void KcRuntimeView::OnDataLinksChanged(KcDataObj* dataObject, KcLinkObjDLP*) {
  if (dataObject != nullptr) InvalidateCanvas(dataObject->GetCanvas());
}

void KcRuntimeView::InvalidateCanvas(KcGraphicCanvas* canvas) {
  if (IsClosing()) return;
  AddCanvasToRedraw(canvas, true);
}

void KcRuntimeView::RefreshCanvas(KcGraphicCanvas* canvas, bool reread) {
  if (IsClosing() || canvas == nullptr) return;
  {
    CSingleLock lock(&m_pendingLock, TRUE);
    AddOnce(m_canvasesToUpdate, canvas);
    AddCanvasToRedraw(canvas, true);
  }
  if (reread) PostAction(new KcPostRefreshProperties);
}

bool KcRuntimeView::HasRowPassTimeLeft() { return m_rowSliceEnd != 0 && ::GetTickCount64() < m_rowSliceEnd; }

bool KcRuntimeView::IsRowPassSliced() { return m_rowSliceEnd != 0; }

bool KcRuntimeView::OpenRowSlice() {
  if (m_rowSliceEnd != 0) return false;
  m_rowSliceEnd = ::GetTickCount64() + kRowSlice;
  return true;
}

void KcRuntimeView::CloseRowSlice(bool opened) {
  if (opened) m_rowSliceEnd = 0;
}

void KcRuntimeView::OnWormholeWndCreated(KcGraphicCanvas* canvas) { AddOnce(m_wormholeCanvases, canvas); }

void KcRuntimeView::OnWormholeWndDestroyed(KcGraphicCanvas* canvas) {
  if (canvas == nullptr) return;
  m_wormholeCanvases.Remove(canvas);
  KcDrawingView::OnWormholeWndDestroyed(canvas);
  CSingleLock lock(&m_pendingLock, TRUE);
  TRefPtrList<KcGlyph> gone;
  for (POSITION position = m_pendingGlyphs.GetHeadPosition(); position != nullptr;) {
    KcGlyph* glyph = m_pendingGlyphs.GetNext(position);
    if (glyph->GetCanvas() == canvas) gone.AddTail(glyph);
  }
  for (POSITION position = gone.GetHeadPosition(); position != nullptr;) m_pendingGlyphs.Remove(gone.GetNext(position));
}

KcDataRequestMgr* KcRuntimeView::GetDataRequestMgr() {
  KcKorbenchApp* app = GetStudioApp();
  return app != nullptr ? app->GetDbRequestMgr() : nullptr;
}

KcAxlContext* KcRuntimeView::CreateAxlContext(KcGraphicCanvas* canvas) {
  if (IsClosing() || canvas == nullptr) return nullptr;
  if (canvas != m_pCanvas) {
    CSingleLock lock(&m_wormholeCanvases.GetLock(), TRUE);
    if (m_wormholeCanvases.Find(canvas) == nullptr) return nullptr;
  }
  canvas->AddRef();
  KcAxlContext* context = KcDrawingView::CreateAxlContext(canvas);
  if (context != nullptr && !m_history.IsEmpty()) {
    context->ClearIdentifierSetStack();
    if (const KcIdentifierSetDLP* sets = m_history.GetTail()->GetIdentifierSetStack())
      for (POSITION position = sets->GetHeadPosition(); position != nullptr;)
        context->PushIdentifierSet(sets->GetNext(position));
  }
  canvas->Release();
  return context;
}

// ------------------------------------------------------ the completion

void KcRuntimeView::RunCompletionPass() {
  if (m_sceneObj == nullptr || m_pCanvas == nullptr) {
    m_strips.Clear();
    SetCatchingUp(false);
    UpdateBusyRegister();
    return;
  }
  // Placing rows, and re-running placed rows' statements once the data is
  // in, share one slice per pass, unless the pass draws first.
  const ULONGLONG passStart = ::GetTickCount64();
  const bool drawFirst = m_drawFirst && !m_strips.IsEmpty();
  m_drawFirst = false;
  const bool sliceOpened = OpenRowSlice();
  HCURSOR previous = nullptr;
  bool waitShown = false;
  bool sliceUsed = false;
  if (!m_rowsQueue.IsEmpty() && !drawFirst) {
    previous = ::SetCursor(WaitCursor());
    waitShown = true;
    PlaceQueuedRows();
    sliceUsed = true;
  }
  if (!m_cellsetQueue.IsEmpty()) {
    if (!waitShown) previous = ::SetCursor(WaitCursor());
    waitShown = true;
    TRefPtrList<KcDataObj> taken;
    TakeAll(m_cellsetQueue, taken);
    for (POSITION position = taken.GetHeadPosition(); position != nullptr;)
      taken.GetNext(position)->ProcessPendingCellsets();
  }
  // The scene re-reads what its data changed once the data is in, not
  // after every pass of a load.
  if (!m_canvasesToUpdate.IsEmpty() && !IsDataPending() && !drawFirst) {
    RereadScenes();
    sliceUsed = true;
  }
  const bool rowsWait = !m_rowsQueue.IsEmpty();
  bool compositeUpdated = false;
  bool glyphsPending = false;
  {
    CSingleLock lock(&m_pendingLock, TRUE);
    glyphsPending = !m_pendingGlyphs.IsEmpty();
  }
  if (glyphsPending) {
    m_sceneObj->UpdateCompositeBox();
    compositeUpdated = true;
    PlacePendingGlyphs();
  }
  // While rows still wait the canvas is marked and drawn once per spacing.
  const ULONGLONG now = ::GetTickCount64();
  const bool redrawDue = drawFirst || !rowsWait || now - m_lastRedraw >= m_redrawSpacing;
  if (!m_canvasesToRedraw.IsEmpty() && redrawDue) {
    if (!compositeUpdated) m_sceneObj->UpdateCompositeBox();
    TRefPtrList<KcGraphicCanvas> taken;
    {
      CSingleLock lock(&m_pendingLock, TRUE);
      TakeAll(m_canvasesToRedraw, taken);
    }
    for (POSITION position = taken.GetHeadPosition(); position != nullptr;) {
      KcGraphicCanvas* canvas = taken.GetNext(position);
      if (canvas == m_pCanvas) {
        MarkOwnCanvas(m_pCanvas->AccommodateObj(m_sceneObj));
      } else if (auto* wormhole = dynamic_cast<KcWormholeWnd*>(canvas->GetHostWindow())) {
        wormhole->PostMessage(KcWormholeWnd::kUserNotifyMessage, 101, 0);
        KcSceneObj* inner = wormhole->GetSceneObj();
        if (inner != nullptr && inner->GetRefreshTimerId() <= 0 && m_world != nullptr)
          inner->SetRefreshTimerId(m_world->GetSceneIndex(inner->GetName()));
        StartRefreshTimer(inner);
      }
    }
  }
  // The own canvas's refresh timer (re)starts once its picture is whole.
  if (!m_strips.IsEmpty() && redrawDue) {
    m_lastRedraw = now;
    // When no rows were placed and nothing re-read, a first run of one cell
    // is drawn whatever it costs, so that the picture always gets on.
    if (DrawWaitingStrips(passStart, !sliceUsed)) StartRefreshTimer(m_sceneObj);
    const ULONGLONG took = ::GetTickCount64() - now;
    m_redrawSpacing = std::max<ULONGLONG>(kCompletionPeriod, 4 * took);
  }
  DropIdleDataCaches();
  CloseRowSlice(sliceOpened);
  SetCatchingUp(rowsWait || !m_strips.IsEmpty());
  if (waitShown) ::SetCursor(previous);
  UpdateBusyRegister();
}

void KcRuntimeView::PlaceQueuedRows() {
  // The first queued object places a batch at least; the slice decides how
  // many more objects and rounds over those that queued again: another
  // object starts only while the slice has room for the dearest object of
  // the pass so far. Objects the slice leaves out keep their place at the
  // head of the queue, ahead of those that placed rows.
  bool placed = false;
  ULONGLONG dearest = 0;
  do {
    TRefPtrList<KcDataObj> taken;
    TakeAll(m_rowsQueue, taken);
    for (POSITION position = taken.GetHeadPosition(); position != nullptr;) {
      const ULONGLONG began = ::GetTickCount64();
      if (placed && (!HasRowPassTimeLeft() || began + dearest > m_rowSliceEnd)) {
        PutBackFirst(m_rowsQueue, taken, position);
        return;
      }
      taken.GetNext(position)->ProcessPendingRows();
      placed = true;
      dearest = std::max(dearest, ::GetTickCount64() - began);
    }
  } while (!m_rowsQueue.IsEmpty() && HasRowPassTimeLeft());
}

void KcRuntimeView::RereadScenes() {
  // The data sets re-run their rows' statements for a slice and queue
  // themselves for the rest.
  const bool sliceOpened = OpenRowSlice();
  TRefPtrList<KcGraphicCanvas> taken;
  TakeAll(m_canvasesToUpdate, taken);
  for (POSITION position = taken.GetHeadPosition(); position != nullptr;) {
    KcGraphicCanvas* canvas = taken.GetNext(position);
    UpdateCanvasSceneProperties(canvas);
    AddCanvasToRedraw(canvas, true);
  }
  CloseRowSlice(sliceOpened);
}

void KcRuntimeView::MarkOwnCanvas(bool extended) {
  bool whole = true;
  KcWBox area;
  {
    CSingleLock lock(&m_pendingLock, TRUE);
    whole = m_wholeCanvasChanged || !m_newGlyphAreaValid;
    area = m_newGlyphArea;
    m_wholeCanvasChanged = false;
    m_newGlyphAreaValid = false;
  }
  UpdateScrollBars();
  CRect client;
  GetClientRect(&client);
  const KcWBox shown = m_pCanvas->GetKorscopeArea();
  if (whole || extended) {
    m_strips.MarkAll(client, shown);
    return;
  }
  // Only new glyphs changed the canvas: their area (and a margin for their
  // pens) is drawn again.
  constexpr int kMargin = 4;
  KcSBox screen;
  m_pCanvas->Convert(area, screen);
  CRect rect = screen;
  rect.NormalizeRect();
  rect.InflateRect(kMargin, kMargin);
  m_strips.Mark(client, shown, rect);
}

bool KcRuntimeView::DrawWaitingStrips(ULONGLONG passStart, bool forced) {
  CRect client;
  GetClientRect(&client);
  const KcWBox shown = m_pCanvas->GetKorscopeArea();
  ULONGLONG now = ::GetTickCount64();
  // The slice, and no further than a pass that spent its row slice first
  // would draw.
  const ULONGLONG end = std::min(now + kDrawSlice, passStart + kRowSlice + kDrawSlice);
  CRect run;
  // As many runs as the cells' costs say fit the slice; a forced pass
  // draws one at least.
  for (bool first = true; first || now < end; first = false) {
    const double left = now < end ? static_cast<double>(end - now) : 0.0;
    if (!m_strips.TakeRun(client, shown, left, first && forced, run)) {
      // The next run does not fit what is left of a pass that placed rows.
      if (first) m_drawFirst = true;
      break;
    }
    // A cell's cost may be wrong where bars moved since it was timed: a run
    // is cut at the slice's end, but for a forced single cell.
    const bool uncut = first && forced && m_strips.GetRunCellCount() == 1;
    const bool drawn = RefreshCanvasArea(run, uncut ? 0 : std::max(end, now + 1));
    const ULONGLONG after = ::GetTickCount64();
    // A run drawn within one step of the clock still costs something.
    const double took = static_cast<double>(std::max<ULONGLONG>(after - now, 1));
    now = after;
    if (!drawn) {
      m_strips.GiveBackRun(took);
      m_drawFirst = true;
      break;
    }
    m_strips.NoteRunCost(took);
  }
  return m_strips.IsEmpty();
}

void KcRuntimeView::RefreshCanvas() {
  KcCanvasView::RefreshCanvas();
  m_strips.Clear();
  UpdateBusyRegister();
}

void KcRuntimeView::SetCatchingUp(bool catchingUp) {
  if (catchingUp == m_catchingUp || m_hWnd == nullptr) return;
  m_catchingUp = catchingUp;
  SetTimer(kCompletionTimer, catchingUp ? kCatchUpPeriod : kCompletionPeriod, nullptr);
}

void KcRuntimeView::PlacePendingGlyphs() {
  CSingleLock lock(&m_pendingLock, TRUE);
  for (POSITION position = m_pendingGlyphs.GetHeadPosition(); position != nullptr;) {
    KcGlyph* glyph = m_pendingGlyphs.GetNext(position);
    auto* canvas = dynamic_cast<KcStdCanvas*>(glyph->GetCanvas());
    if (canvas == nullptr || canvas->GetHostWindow() == nullptr) continue;
    // A new row's composite has no box until it is computed here (its data
    // set's box is its graph's frame, so the scene's update never reaches
    // it); an invisible glyph adds nothing to draw.
    auto* object = dynamic_cast<KcGraphicObj*>(glyph);
    if (object != nullptr && object->UpdateCompositeBox() == 0) continue;
    const bool extended = canvas->AccommodateObj(glyph);
    if (canvas != m_pCanvas) continue;
    // A canvas whose scroll ranges grew is drawn whole.
    if (extended) m_wholeCanvasChanged = true;
    m_strips.NoteGlyphCount(++m_glyphsPlaced);
    const KcWBox& box = glyph->get_bbox();
    if (m_newGlyphAreaValid)
      m_newGlyphArea.include(&box);
    else
      m_newGlyphArea = box;
    m_newGlyphAreaValid = true;
  }
  m_pendingGlyphs.RemoveAll();
}

void KcRuntimeView::DropIdleDataCaches() {
  TRefPtrList<KcDataCache> idle;
  for (TSafeRefPtrListIterator<KcDataCache> it(&m_busyCaches); !it.IsDone(); it.Next())
    if (!it.CurrentItem()->IsFetchPending()) idle.AddTail(it.CurrentItem());
  for (POSITION position = idle.GetHeadPosition(); position != nullptr;) m_busyCaches.Remove(idle.GetNext(position));
}

void KcRuntimeView::RefreshProperties() {
  // While data still comes, the completion pass redraws and re-reads once
  // it is in.
  if (IsDataPending()) return;
  CSingleLock lock(&m_pendingLock, TRUE);
  TRefPtrList<KcGraphicCanvas> taken;
  TakeAll(m_canvasesToRedraw, taken);
  for (POSITION position = taken.GetHeadPosition(); position != nullptr;) {
    KcGraphicCanvas* canvas = taken.GetNext(position);
    bool update = false;
    {
      CSingleLock listLock(&m_canvasesToUpdate.GetLock(), TRUE);
      update = m_canvasesToUpdate.Find(canvas) != nullptr;
    }
    if (update) {
      const bool sliceOpened = OpenRowSlice();
      UpdateCanvasSceneProperties(canvas);
      CloseRowSlice(sliceOpened);
    }
    if (canvas == m_pCanvas) {
      if (m_sceneObj != nullptr) m_pCanvas->AccommodateObj(m_sceneObj);
      m_wholeCanvasChanged = false;
      m_newGlyphAreaValid = false;
      UpdateScrollBars();
      RefreshCanvas();
    } else if (auto* wormhole = dynamic_cast<KcWormholeWnd*>(canvas->GetHostWindow())) {
      wormhole->PostMessage(KcWormholeWnd::kUserNotifyMessage, 101, 0);
    }
  }
  m_canvasesToUpdate.RemoveAll();
}

// -------------------------------------------------------- refresh ticks

void KcRuntimeView::OnRefreshTimer(UINT_PTR id) {
  if (m_sceneObj == nullptr) return;
  if (static_cast<int>(id) == m_sceneObj->GetRefreshTimerId()) {
    if (!IsBusy() && !IsInactive()) RefreshScene();
    return;
  }
  if (IsBusy()) return;
  for (TSafeRefPtrListIterator<KcGraphicCanvas> it(&m_wormholeCanvases); !it.IsDone(); it.Next()) {
    KcGraphicCanvas* canvas = it.CurrentItem();
    auto* wormhole = dynamic_cast<KcWormholeWnd*>(canvas->GetHostWindow());
    KcSceneObj* shown = wormhole != nullptr ? wormhole->GetSceneObj() : nullptr;
    if (shown == nullptr || shown->GetRefreshTimerId() != static_cast<int>(id)) continue;
    canvas->RemoveAll();
    if (KcDbRequestMgr* manager = GetStudioApp() != nullptr ? GetStudioApp()->GetDbRequestMgr() : nullptr)
      manager->ReleaseDataCaches(this);
    wormhole->SetPopulated(false);
    wormhole->Invalidate(TRUE);
  }
}

// ------------------------------------------------------------- busy

bool KcRuntimeView::IsDataPending() {
  if (!m_rowsQueue.IsEmpty() || !m_cellsetQueue.IsEmpty()) return true;
  for (TSafeRefPtrListIterator<KcDataCache> it(&m_busyCaches); !it.IsDone(); it.Next())
    if (it.CurrentItem()->IsFetchPending()) return true;
  return false;
}

bool KcRuntimeView::IsBusy() {
  if (IsDataPending()) return true;
  if (!m_loadCompleteFired && m_sceneObj != nullptr) {
    // LoadComplete sees the properties its data gave the scene.
    if (!m_canvasesToUpdate.IsEmpty()) RereadScenes();
    // Data sets whose update goes on over the next passes are not done yet.
    if (IsDataPending()) return true;
    KcAxlContext* context = CreateAxlContext(m_pCanvas);
    if (context == nullptr) return false;
    m_sceneObj->FireLoadComplete(context);
    m_loadCompleteFired = true;
    delete context;
  }
  return false;
}

// ------------------------------------------------------------ reset

void KcRuntimeView::ResetRun(bool keepClosed) {
  SetClosing(true);
  CancelAllData();
  ClearPendingCanvasCtrls();
  // A data object inside a row batch ends it soon; one that does not within
  // the limit is named in the output and the reset goes on without it.
  if (::WaitForSingleObject(GetBusyEvent(), kResetWaitLimit) == WAIT_TIMEOUT) {
    CString text;
    CString format;
    format.LoadString(IDS_RUN_RESET_STALLED);
    text.Format(format, GetBusyCount());
    ShowOutputText(text, WarningText);
  }
  if (!keepClosed) SetClosing(false);
  UpdateBusyRegister();
}

void KcRuntimeView::CancelAllData() {
  KcDataRequestMgr* manager = GetDataRequestMgr();
  for (TSafeRefPtrListIterator<KcDataCache> it(&m_busyCaches); !it.IsDone(); it.Next())
    if (manager != nullptr) manager->CancelRequests(it.CurrentItem());
  TRefPtrList<KcDataObj> rows;
  TakeAll(m_rowsQueue, rows);
  for (POSITION position = rows.GetHeadPosition(); position != nullptr;) {
    KcDataObj* dataObject = rows.GetNext(position);
    dataObject->EnableRowProcessing(false);
    dataObject->ClearPendingRows();
  }
  TRefPtrList<KcDataObj> cellsets;
  TakeAll(m_cellsetQueue, cellsets);
  for (POSITION position = cellsets.GetHeadPosition(); position != nullptr;) {
    KcDataObj* dataObject = cellsets.GetNext(position);
    dataObject->EnableRowProcessing(false);
    dataObject->ClearPendingCellsets();
  }
}

void KcRuntimeView::RequestCancel() {
  SetClosing(true);
  auto* action = new KcPostRuntimeCancel;
  if (m_hWnd == nullptr || !::PostMessage(m_hWnd, WM_POSTACTION, 0, reinterpret_cast<LPARAM>(action))) delete action;
}
