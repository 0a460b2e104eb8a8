// The view as the run-time world's display manager, with the posted-action
// channel and the error report that reaches the container once per text
// and code. The operations a data object may call from a fetch thread add
// to a list under its lock or post an action; none touches a window.

#include "axl/world/data_obj.h"
#include "axl/world/host_action_gate.h"
#include "axl/world/identifier_set.h"
#include "axl/world/nav_state.h"
#include "axl/world/scene_obj.h"
#include "axl/world/viewer_state.h"
#include "axl/world/wormhole_wnd.h"
#include "axl/controls/control_host_wnd.h"
#include "axl/controls/control_obj.h"
#include "gpk/canvas/canvas_ctrl.h"
#include "gpk/canvas/display_list.h"
#include "gpk/canvas/std_canvas.h"
#include "platform/kernel/clock.h"
#include "gpk/canvas/wormhole_canvas.h"
#include "gpk/props/variable.h"
#include "resources/sharedres/viewer.h"
#include "resources/sharedres/winext_views.h"
#include "viewer/korviewer4/activex_doc_control.h"
#include "viewer/korviewer4/exec_axl_context.h"
#include "viewer/korviewer4/kor_scene_doc.h"
#include "viewer/korviewer4/korviewer_app.h"
#include "winext/views/nav_tools.h"
#include "viewer/korviewer4/nav_view.h"
#include "viewer/korviewer4/post_actions.h"
#include "viewer/korviewer4/viewer_frame.h"
#include "viewer/korviewer4/web_request_mgr.h"
#include "winext/app/winext_module.h"

namespace {

// The relay of a canvas child's messages to the frame's tool tips.
bool RelayToToolTips(HWND child, UINT message, WPARAM wParam, LPARAM lParam, void* data) {
  // The pointer is the view that InstallChildMessageFilter registers as this, so the cast holds
  // only while that is the sole registrar. A parent frame of another class gives null from
  // dynamic_cast and nothing is relayed.
  auto* pView = static_cast<KcNavView*>(data);
  auto* pFrame = pView != nullptr ? dynamic_cast<KcViewerFrame*>(pView->GetParentFrame()) : nullptr;
  if (pFrame == nullptr) return false;
  // The callback brings no cursor point and no time, so the time stays 0 and the point is read
  // from the cursor's present position. The result is false whether or not the message was
  // relayed.
  MSG msg{child, message, wParam, lParam, 0, {}};
  ::GetCursorPos(&msg.pt);
  pFrame->FilterToolTipMessage(&msg, pView);
  return false;
}

// The formatted row report (a count, then a name).
CString RowsText(UINT nId, int nCount, const CString& name) {
  // The resource string must take an integer and then a string, in that order, because Format
  // cannot check its arguments against it.
  CString text;
  text.Format(LoadViewerString(nId), nCount, name.GetString());
  return text;
}

}  // namespace

void KcNavView::InstallChildMessageFilter(KcGraphicCanvas* pCanvas) {
  if (pCanvas != nullptr) pCanvas->SetFilterChildMessageCB(&RelayToToolTips, this);
}

bool KcNavView::IsUserInterfaceThread() const { return ::GetCurrentThreadId() == m_uiThreadId; }

void KcNavView::StopRows(KcDataObj* dataObject) {
  if (dataObject != nullptr) dataObject->EnableRowProcessing(false);
}

// ------------------------------------------------------- posted actions

void KcNavView::PostAction(KcPostAction* pAction) {
  // Takes ownership of the action: it is either handed to the message queue or deleted here, so a
  // caller must not touch the pointer afterwards. The test of the window and the post are one step
  // under m_postLock. A failed PostMessage, for instance with a full queue, deletes the action as
  // a missing window does.
  if (pAction == nullptr) return;
  CSingleLock lock(&m_postLock, TRUE);
  if (m_hWnd == nullptr || m_bDestroyed.load() ||
      !::PostMessage(m_hWnd, kPostActionMessage, 0, reinterpret_cast<LPARAM>(pAction)))
    delete pAction;
}

LRESULT KcNavView::OnPostedAction(WPARAM wParam, LPARAM lParam) {
  // The second half of PostAction's handover: the message carries the pointer in lParam and marks
  // it with a wParam of 0, and any other wParam is left alone. After destruction has begun the
  // action is deleted without being run.
  auto* pAction = reinterpret_cast<KcPostAction*>(lParam);
  if (wParam != 0 || pAction == nullptr) return 0;
  if (!m_bDestroyed.load()) pAction->Run(this);
  delete pAction;
  return 0;
}

void KcNavView::DeleteQueuedActions() {
  // Removing such a message does not free what its lParam points to, so the actions still waiting
  // are deleted by hand. PeekMessage sees only the calling thread's queue, so this has to run on
  // the window's own thread while m_hWnd is still valid.
  MSG msg;
  while (::PeekMessage(&msg, m_hWnd, kPostActionMessage, kPostActionMessage, PM_REMOVE))
    if (msg.wParam == 0) delete reinterpret_cast<KcPostAction*>(msg.lParam);
}

void KcNavView::ReportError(int nCode, const CString& text) {
  // The key joins code and text: code 5 with text "x" gives "5:x", and the same text under code 3
  // gives "3:x" and is reported separately. A key already listed ends the call without a post.
  CString key;
  key.Format("%d:", nCode);
  key += text;
  {
    CSingleLock lock(&m_lockC, TRUE);
    for (INT_PTR i = m_reportedErrors.GetSize() - 1; i >= 0; --i)
      if (m_reportedErrors[i] == key) return;
    m_reportedErrors.Add(key);
  }
  // Posted after the inner block has released m_lockC, so m_postLock is not taken while m_lockC is
  // held.
  PostAction(new KcPostErrorMsg(nCode, text));
}

void KcNavView::ClearReportedErrors() {
  // From here on a text and code that were already reported can reach the container once more.
  CSingleLock lock(&m_lockC, TRUE);
  m_reportedErrors.RemoveAll();
}

void KcNavView::OnToolBarCancel(KcNavigationToolBar*, void* pView) {
  auto* pThis = static_cast<KcNavView*>(pView);
  // The flag goes up before the action is posted, so fetch threads that call in meanwhile already
  // find the view stopping and have their row processing turned off, even if the posted cancel has
  // to wait its turn.
  pThis->m_bStopping = true;
  pThis->PostAction(new KcPostCancel);
}

// ----------------------------------------------------------- the drains

bool KcNavView::LayOutPendingControls() {
  KcControlObj::UpdatePendingPositions(m_pendingGlyphs);
  return true;
}

void KcNavView::AccommodateChangedGlyphs() {
  // Works off what NoteGlyphAdded collected. A glyph whose canvas is missing, is not a KcStdCanvas
  // or has no host window is passed over, and it leaves the list with the others at the end.
  CSingleLock lock(&m_lockB, TRUE);
  for (POSITION pos = m_changedGlyphs.GetHeadPosition(); pos != nullptr;) {
    KcGlyph* pGlyph = m_changedGlyphs.GetNext(pos);
    auto* pCanvas = dynamic_cast<KcStdCanvas*>(pGlyph->GetCanvas());
    if (pCanvas != nullptr && pCanvas->GetHostWindow() != nullptr) pCanvas->AccommodateObj(pGlyph);
  }
  m_changedGlyphs.RemoveAll();
}

void KcNavView::RefreshChangedCanvases() {
  // m_lockB is held from the merge to the final clearing. NoteGlyphAdded, InvalidateCanvas and
  // RefreshCanvas take the same lock before they add a canvas, so a fetch thread cannot slip in an
  // entry that would be cleared without having been drawn.
  CSingleLock lock(&m_lockB, TRUE);
  {
    // A canvas whose objects wait for new values is redrawn with them too:
    // an idle pass that had rows waiting may have redrawn it already, and
    // its update must not be dropped with the lists.
    TSafeRefPtrListIterator<KcGraphicCanvas> it(&m_canvasesToUpdate);
    // After the merge the redraw list covers both lists. With A waiting for values and B for
    // drawing, it holds B and A, and the loop below then updates the properties of A alone.
    CSingleLock redrawLock(&m_canvasesToRedraw.GetLock(), TRUE);
    for (; !it.IsDone(); it.Next())
      if (m_canvasesToRedraw.Find(it.CurrentItem()) == nullptr) m_canvasesToRedraw.AddTail(it.CurrentItem());
  }
  for (TSafeRefPtrListIterator<KcGraphicCanvas> it(&m_canvasesToRedraw); !it.IsDone(); it.Next()) {
    KcGraphicCanvas* pCanvas = it.CurrentItem();
    bool update = false;
    {
      // The lock covers just the lookup and is given up before the scene's properties are updated,
      // which may take long and may call back into the view.
      CSingleLock listLock(&m_canvasesToUpdate.GetLock(), TRUE);
      update = m_canvasesToUpdate.Find(pCanvas) != nullptr;
    }
    if (update)
      if (KcDisplayList* pList = pCanvas->GetDisplayList())
        for (POSITION pos = pList->get_objects().GetHeadPosition(); pos != nullptr;)
          if (auto* pScene = dynamic_cast<KcSceneObj*>(pList->get_objects().GetNext(pos))) {
            // Only the first scene object in the display list is updated; the break ends the
            // search there.
            pScene->UpdateObjectProperties();
            break;
          }
    // The view's own canvas is fitted to the scene object before the scroll bars are set, since
    // their range depends on the extent. The call without arguments is a different overload from
    // the one that puts a canvas on the lists.
    if (pCanvas == m_pCanvas) {
      if (m_pSceneObj != nullptr) m_pCanvas->AccommodateObj(m_pSceneObj);
      UpdateScrollBars();
      RefreshCanvas();
    } else if (auto* pWormholeWnd = dynamic_cast<KcWormholeWnd*>(pCanvas->GetHostWindow())) {
      // A wormhole's window is told by a posted message, so its own handling runs later and not
      // under the m_lockB held here.
      pWormholeWnd->PostMessage(KcWormholeWnd::kUserNotifyMessage, 101, 0);
    }
  }
  m_canvasesToRedraw.RemoveAll();
  m_canvasesToUpdate.RemoveAll();
}

void KcNavView::CreatePendingWindows() {
  // The newest request is served first, as RequestCreateWindow adds at the tail. The queue is
  // tested again on each turn, so windows requested while another is being created are made in the
  // same pass.
  while (!m_createQueue.IsEmpty()) {
    KcCanvasCtrl* pHost = m_createQueue.RemoveTail();
    // Tested for each host, so a cancel that comes in the middle of the pass denies the remaining
    // ones instead of creating them.
    if (m_bStopping.load()) {
      pHost->CreationDenied();
      continue;
    }
    if (!pHost->CreateCanvasControl()) continue;
    if (auto* pWormholeWnd = dynamic_cast<KcWormholeWnd*>(pHost)) {
      InstallChildMessageFilter(pWormholeWnd->GetCanvas());
    } else if (auto* pControlWnd = dynamic_cast<KcControlHostWnd*>(pHost)) {
      // A control fills its window from its properties (a chart from its
      // binding's rows): values set before the window existed are set again.
      if (KcControlObj* pControl = pControlWnd->GetSiteObj()) RefreshCanvas(pControl->GetCanvas(), false);
    }
  }
}

void KcNavView::DestroyQueuedWindows() {
  // Drains in the order of queueing what DestroyCanvasCtrl put aside for callers on other threads.
  CSingleLock lock(&m_lockA, TRUE);
  while (!m_destroyQueue.IsEmpty()) m_destroyQueue.RemoveHead()->RemoveCanvasControl();
}

void KcNavView::CancelPendingWindows() {
  // Each waiting host hears CreationDenied, the same answer that RequestCreateWindow gives while
  // the view is stopping.
  CSingleLock lock(&m_lockA, TRUE);
  while (!m_createQueue.IsEmpty()) m_createQueue.RemoveHead()->CreationDenied();
  m_pendingGlyphs.RemoveAll();
  m_destroyQueue.RemoveAll();
}

// ------------------------------------------------------- KcDisplayMgr

KcDataRequestMgr* KcNavView::GetDataRequestMgr() { return m_pRequestMgr; }

KcAxlContext* KcNavView::CreateAxlContext(KcGraphicCanvas* canvas) {
  // A context is given only for the view's own canvas or for one that OnWormholeWndCreated has
  // registered; otherwise, and while stopping, the result is null and callers must test for it.
  // The caller owns the context and deletes it, as OpenRuntimeSettings does.
  if (m_bStopping.load() || canvas == nullptr) return nullptr;
  if (canvas != m_pCanvas) {
    CSingleLock lock(&m_wormholeCanvases.GetLock(), TRUE);
    if (m_wormholeCanvases.Find(canvas) == nullptr) return nullptr;
  }
  canvas->AddRef();
  // Arms ReportOutOfMemory again, which otherwise stays silent after its first report.
  m_bOutOfMemoryReported = false;
  const double elevation = GetPrintElevation() != 0 ? GetPrintElevation() : GetCurrentElevation();
  auto* pContext = new KcExecAxlContext(this, canvas, elevation);
  pContext->SetViewerState(m_pViewerState);
  pContext->SetDisplayMgr(this);
  // When the newest history entry was made by EnterWormhole, the context gets that entry's
  // identifier sets in place of its own, pushed from head to tail so that their order is kept.
  if (!m_history.IsEmpty() && m_history.GetTail()->IsWormholeState()) {
    pContext->ClearIdentifierSetStack();
    if (const KcIdentifierSetDLP* pSets = m_history.GetTail()->GetIdentifierSetStack())
      for (POSITION pos = pSets->GetHeadPosition(); pos != nullptr;) pContext->PushIdentifierSet(pSets->GetNext(pos));
  }
  canvas->Release();
  return pContext;
}

bool KcNavView::RequestCreateWindow(KcCanvasCtrl* control) {
  if (control == nullptr) return false;
  if (m_bStopping.load()) {
    control->CreationDenied();
    return false;
  }
  // An action is posted only when the queue was empty, because one drain takes all that has
  // gathered: three requests in a row post one action. A control already queued is not added
  // again.
  const bool wasEmpty = m_createQueue.IsEmpty();
  if (m_createQueue.Find(control) == nullptr) m_createQueue.AddTail(control);
  if (wasEmpty) PostAction(new KcPostCreateCanvasCtrls);
  return true;
}

void KcNavView::CancelCreateWindow(KcCanvasCtrl* control) { m_createQueue.Remove(control); }

bool KcNavView::DestroyCanvasCtrl(KcCanvasCtrl* control) {
  if (m_bStopping.load() || control == nullptr) return false;
  // The window's own thread removes the control at once. Any other thread only queues it, and the
  // first entry in an empty queue posts the action that drains it.
  if (IsUserInterfaceThread()) {
    control->RemoveCanvasControl();
    return true;
  }
  bool post = false;
  {
    CSingleLock lock(&m_lockA, TRUE);
    if (m_destroyQueue.Find(control) == nullptr) {
      post = m_destroyQueue.IsEmpty();
      m_destroyQueue.AddTail(control);
    }
  }
  // Posted once m_lockA is free, which DestroyQueuedWindows needs for its drain.
  if (post) PostAction(new KcPostDestroyCanvasCtrls);
  return true;
}

bool KcNavView::AddPendingGlyph(KcGlyph* glyph) {
  if (glyph != nullptr && m_pendingGlyphs.Find(glyph) == nullptr) m_pendingGlyphs.AddTail(glyph);
  return true;
}

void KcNavView::OnIssueQuery(KcDataObj*, const CString& sql, const CString&) {
  // The number tells the kinds of message apart: in the methods here 0 carries the query text, 1 a
  // canceled query, 2 a finished statement and 3 a status text.
  PostAction(new KcPostActionMsg(0, sql));
}

void KcNavView::OnQueryError(KcDataObj*, const CString& error) { ReportError(5, error); }

void KcNavView::OnQueryWarning(KcDataObj*, const CString&) {}

void KcNavView::OnExecSqlComplete(const CString& text) { PostAction(new KcPostActionMsg(2, text)); }

void KcNavView::OnFetchStarted(KcDataCache*) {}

void KcNavView::OnRowsReturned(KcDataObj* dataObject, const CString& queryName, int rowCount, bool report) {
  // While stopping, the object is told to take no more rows, but the count of those that did
  // arrive is still reported.
  if (m_bStopping.load()) StopRows(dataObject);
  if (report) PostAction(new KcPostRowsReturned(rowCount, RowsText(IDS_ROWS_RETURNED, rowCount, queryName)));
}

void KcNavView::OnRowsDisplayed(KcDataObj* dataObject, int itemsShown) {
  if (m_bStopping.load()) StopRows(dataObject);
  const CString name = dataObject != nullptr ? dataObject->GetName() : CString();
  PostAction(new KcPostRowsDisplayed(itemsShown, RowsText(IDS_ROWS_DISPLAYED, itemsShown, name)));
}

void KcNavView::QueuePendingRows(KcDataObj* dataObject) {
  if (dataObject == nullptr) return;
  if (m_bStopping.load()) {
    StopRows(dataObject);
    return;
  }
  // An object is listed once however many batches it announces. When stopping it is not listed at
  // all, so CancelAllRequests has nothing new to find.
  CSingleLock lock(&m_rowsPending.GetLock(), TRUE);
  if (m_rowsPending.Find(dataObject) == nullptr) m_rowsPending.AddTail(dataObject);
}

// A slice end of 0 means that no limited pass is running, and the answer is false. With an end of
// 5000 there is time left at tick 4999 and none at 5000.
bool KcNavView::HasRowPassTimeLeft() { return m_rowSliceEnd != 0 && ::GetTickCount64() < m_rowSliceEnd; }

void KcNavView::QueuePendingCellsets(KcDataObj* dataObject) {
  if (dataObject == nullptr) return;
  if (m_bStopping.load()) {
    StopRows(dataObject);
    return;
  }
  CSingleLock lock(&m_cellsetsPending.GetLock(), TRUE);
  if (m_cellsetsPending.Find(dataObject) == nullptr) m_cellsetsPending.AddTail(dataObject);
}

void KcNavView::OnQueryCanceled() { PostAction(new KcPostActionMsg(1, LoadViewerString(IDS_QUERY_CANCELED))); }

void KcNavView::NoteGlyphAdded(KcGlyph* glyph) {
  if (glyph == nullptr) return;
  // The order is m_lockB first, then the list's own lock, as in InvalidateCanvas, RefreshCanvas
  // and RefreshChangedCanvases. Taking them the other way round in one place could deadlock with a
  // fetch thread.
  CSingleLock lock(&m_lockB, TRUE);
  m_changedGlyphs.AddTail(glyph);
  if (KcGraphicCanvas* pCanvas = glyph->GetCanvas()) {
    CSingleLock listLock(&m_canvasesToRedraw.GetLock(), TRUE);
    if (m_canvasesToRedraw.Find(pCanvas) == nullptr) m_canvasesToRedraw.AddTail(pCanvas);
  }
}

void KcNavView::OnGlyphAdded(KcExecutionObj*, KcGlyph* glyph) {
  if (!m_bStopping.load()) NoteGlyphAdded(glyph);
}

void KcNavView::OnDataItemAdded(KcDataObj* dataObject, KcGlyph* glyph) {
  if (m_bStopping.load()) {
    StopRows(dataObject);
    return;
  }
  NoteGlyphAdded(glyph);
}

void KcNavView::OnGlyphChanged(KcExecutionObj*, KcGlyph* glyph) {
  // A changed glyph only has its canvas redrawn, while an added one is also noted for
  // AccommodateChangedGlyphs. The stopping flag is tested in InvalidateCanvas.
  if (glyph != nullptr) InvalidateCanvas(glyph->GetCanvas());
}

void KcNavView::OnDataItemChanged(KcDataObj* dataObject, KcGlyph* glyph) {
  if (m_bStopping.load()) {
    StopRows(dataObject);
    return;
  }
  if (glyph != nullptr) InvalidateCanvas(glyph->GetCanvas());
}

// The canvas is read from the glyph itself, so the caller must report the removal while the glyph
// still knows its canvas.
void KcNavView::OnGlyphRemoved(KcExecutionObj* owner, KcGlyph* glyph) { OnGlyphChanged(owner, glyph); }

void KcNavView::OnDataItemRemoved(KcDataObj* dataObject, KcGlyph* glyph) { OnDataItemChanged(dataObject, glyph); }

void KcNavView::OnDataLinksChanged(KcDataObj* dataObject, KcLinkObjDLP*) {
  if (dataObject != nullptr) InvalidateCanvas(dataObject->GetCanvas());
}

void KcNavView::BeginRowProcessing(KcDataObj* dataObject, KcGraphicCanvas*) {
  if (m_bStopping.load()) StopRows(dataObject);
  // The object is entered even while stopping, so that the matching EndRowProcessing finds an
  // entry to remove. The two calls must come in pairs.
  CSingleLock lock(&m_lockA, TRUE);
  m_busyDataObjs.AddTail(dataObject);
}

void KcNavView::EndRowProcessing(KcDataObj* dataObject, KcGraphicCanvas*) {
  if (m_bStopping.load()) StopRows(dataObject);
  CSingleLock lock(&m_lockA, TRUE);
  m_busyDataObjs.Remove(dataObject);
}

void KcNavView::BeginItemUpdate(KcDataObj* dataObject, KcGraphicCanvas* canvas) {
  BeginRowProcessing(dataObject, canvas);
}

void KcNavView::EndItemUpdate(KcDataObj* dataObject, KcGraphicCanvas* canvas) {
  EndRowProcessing(dataObject, canvas);
}

void KcNavView::InvalidateCanvas(KcGraphicCanvas* canvas) {
  if (m_bStopping.load() || canvas == nullptr) return;
  CSingleLock lock(&m_lockB, TRUE);
  CSingleLock listLock(&m_canvasesToRedraw.GetLock(), TRUE);
  if (m_canvasesToRedraw.Find(canvas) == nullptr) m_canvasesToRedraw.AddTail(canvas);
}

void KcNavView::RefreshCanvas(KcGraphicCanvas* canvas, bool reread) {
  if (m_bStopping.load() || canvas == nullptr) return;
  {
    CSingleLock lock(&m_lockB, TRUE);
    // Being on both lists means new property values as well as a redraw. Without reread no action
    // is posted, and the canvas waits for the next pass over the lists.
    for (TSafeRefPtrList<KcGraphicCanvas>* pList : {&m_canvasesToUpdate, &m_canvasesToRedraw}) {
      CSingleLock listLock(&pList->GetLock(), TRUE);
      if (pList->Find(canvas) == nullptr) pList->AddTail(canvas);
    }
  }
  if (reread) PostAction(new KcPostRefreshProperties);
}

void KcNavView::ReportOutOfMemory() {
  // The exchange lets exactly one of several threads through, until CreateAxlContext clears the
  // flag.
  if (m_bOutOfMemoryReported.exchange(true)) return;
  PostAction(new KcPostOutOfMemory);
}

void KcNavView::OnCellsetsDisplayed(KcDataObj*, int) {}

void KcNavView::OnCellsetsReturned(KcDataObj*, const CString&, int, bool) {}

bool KcNavView::LaunchApp(const CString& commandLine, bool wait) {
  CString error;
  const bool launched = KcHostActionGate::LaunchApp(
      commandLine, wait, false,
      [this, &error](const CString& command, bool bWait) { return KcTabbedView::LaunchApp(command, bWait, error); });
  if (launched) return true;
  // The launcher fills in the error text through the callback's reference. If that leaves it
  // empty, a general text with the command line is reported instead.
  if (error.IsEmpty()) error.Format(LoadWinextString(IDS_FAILED_TO_LAUNCH), commandLine.GetString());
  ReportError(3, error);
  return false;
}

bool KcNavView::ShellExecute(const CString& commandLine, const CString& verb) {
  CString error;
  const bool opened = KcHostActionGate::ShellExecute(
      commandLine, verb, false,
      [this, &error, &verb](const CString& document) {
        // An empty verb means "open".
        return KcTabbedView::ShellExc(document, verb.IsEmpty() ? CString("open") : verb, error);
      },
      &error);
  if (opened) return true;
  if (error.IsEmpty()) error.Format(LoadWinextString(IDS_FAILED_TO_LAUNCH), (verb + " " + commandLine).GetString());
  ReportError(3, error);
  return false;
}

bool KcNavView::PrintScene(KcAxlContext*) {
  // SendMessage returns only after the command has been handled, so the caller waits until then.
  // The result does not tell whether anything was printed.
  SendMessage(WM_COMMAND, ID_FILE_PRINT_DIRECT);
  return true;
}

void KcNavView::OnParametersChanged(KcViewerState*, KcVariableDLP* variables) {
  KcActiveXDocControl* pControl = GetControl();
  if (variables == nullptr || pControl == nullptr) return;
  // The events run the container's handlers, which may change parameters again. The walk therefore
  // goes over a copy that also holds a reference to each variable.
  TRefPtrList<KcVariable> copy;
  for (POSITION pos = variables->GetHeadPosition(); pos != nullptr;) copy.AddTail(variables->GetNext(pos));
  for (POSITION pos = copy.GetHeadPosition(); pos != nullptr;) pControl->FireParameterChange(copy.GetNext(pos));
}

void KcNavView::OnWormholeWndCreated(KcGraphicCanvas* canvas) {
  if (canvas == nullptr) return;
  CSingleLock lock(&m_wormholeCanvases.GetLock(), TRUE);
  if (m_wormholeCanvases.Find(canvas) == nullptr) m_wormholeCanvases.AddTail(canvas);
}

void KcNavView::OnWormholeWndDestroyed(KcGraphicCanvas* canvas) {
  if (canvas == nullptr) return;
  m_wormholeCanvases.Remove(canvas);
  if (m_pViewerState != nullptr) m_pViewerState->OnWormholeWndDestroyed(canvas);
  // Glyphs of the closing canvas are taken off the changed list so that AccommodateChangedGlyphs
  // no longer meets them. They are gathered first and removed afterwards, which keeps the position
  // of the first walk valid.
  CSingleLock lock(&m_lockB, TRUE);
  TRefPtrList<KcGlyph> gone;
  for (POSITION pos = m_changedGlyphs.GetHeadPosition(); pos != nullptr;) {
    KcGlyph* pGlyph = m_changedGlyphs.GetNext(pos);
    if (pGlyph->GetCanvas() == canvas) gone.AddTail(pGlyph);
  }
  for (POSITION pos = gone.GetHeadPosition(); pos != nullptr;) m_changedGlyphs.Remove(gone.GetNext(pos));
}

void KcNavView::ShowStatusText(const CString& text) { PostAction(new KcPostActionMsg(3, text)); }

void KcNavView::SetClickableCursor(KcGraphicCanvas*, bool clickable) {
  // Called on mouse moves with the same answer many times over, so the cursor is set only when the
  // answer changes and an interaction tool is active.
  if (clickable == m_bOverClickable) return;
  m_bOverClickable = clickable;
  if (m_pCurrentTool != nullptr && m_pCurrentTool->IsInteractionTool())
    ::SetCursor(m_pCurrentTool->GetCursor());
}

void KcNavView::KillViewTimer(UINT_PTR timerId) {
  if (m_hWnd != nullptr) KillTimer(timerId);
}

KeWorldOrigin KcNavView::GetWorldOrigin() {
  KcKorSceneDoc* pDocument = GetSceneDocument();
  // Local needs both a document and an empty address; a view without a document counts as a web
  // world.
  return pDocument != nullptr && pDocument->GetWorldUrl().IsEmpty() ? LocalFileWorld : WebWorld;
}
