// The display manager: the view that shows a world, as the run-time world
// sees it. A host (the studio's run-time view, the viewer control's view)
// implements its 48 operations; Axl never constructs one. The run-time asks
// it for the request manager and for execution contexts, tells it about query
// progress, about glyphs created, changed or removed and about rows waiting
// to be placed, and hands it the navigation actions.
//
// Threads: the run-time calls the display manager on the user-interface
// thread, except that a data object may call OnIssueQuery, OnQueryError,
// OnQueryCanceled, OnRowsReturned, OnCellsetsReturned, QueuePendingRows,
// QueuePendingCellsets, ReportOutOfMemory and RefreshCanvas from a host's
// fetch thread during a delivery; hosts accept those from any thread.
//
// A closing host answers CreateAxlContext with null, RequestCreateWindow with
// false, and the notifications that carry a data object by disabling that
// object's row processing.
#pragma once

#include "axl/world/world_origin.h"
#include "platform/afx/afx.h"

class KcAxlContext;
class KcCanvasCtrl;
class KcDataCache;
class KcDataObj;
class KcDataRequestMgr;
class KcEventMethod;
class KcExecutionObj;
class KcGlyph;
class KcGraphicCanvas;
class KcLinkObjDLP;
class KcVariableDLP;
class KcViewerState;
class KcWormholeObj;

class KcDisplayMgr {
 public:
  // The host's request manager; null when the world has no data access.
  virtual KcDataRequestMgr* GetDataRequestMgr() = 0;
  // A new context for the canvas, which the caller deletes; null when the
  // host is closing or the canvas is neither the view's own nor a registered
  // wormhole canvas.
  virtual KcAxlContext* CreateAxlContext(KcGraphicCanvas* canvas) = 0;
  // A portal or wormhole asks for the scene it shows; answered later.
  virtual bool RequestWormholeScene(const CString& sceneName, KcWormholeObj* wormhole,
                                    DWORD requestKey) = 0;
  virtual void CancelSceneRequest(KcWormholeObj* wormhole, DWORD requestKey) = 0;
  // A control's window must be made on the user-interface thread: the host
  // queues the canvas control (once) and later calls its
  // CreateCanvasControl there. While closing it calls CreationDenied and
  // answers false.
  virtual bool RequestCreateWindow(KcCanvasCtrl* control) = 0;
  // Takes the canvas control out of the queue.
  virtual void CancelCreateWindow(KcCanvasCtrl* control) = 0;
  // Destroys the canvas control's window: at once on the user-interface
  // thread, queued for it (each control once) on any other; false while
  // closing.
  virtual bool DestroyCanvasCtrl(KcCanvasCtrl* control) = 0;
  // Keeps the glyph (one reference, each glyph once) among the pending ones.
  virtual bool AddPendingGlyph(KcGlyph* glyph) = 0;
  // A query was issued (direct SQL passes no data object).
  virtual void OnIssueQuery(KcDataObj* dataObject, const CString& sql, const CString& queryName) = 0;
  virtual void OnQueryError(KcDataObj* dataObject, const CString& error) = 0;
  virtual void OnQueryWarning(KcDataObj* dataObject, const CString& text) = 0;
  virtual void OnExecSqlComplete(const CString& text) = 0;
  virtual void OnFetchStarted(KcDataCache* cache) = 0;
  // The final delivery arrived; hosts show a message only with `report`.
  virtual void OnRowsReturned(KcDataObj* dataObject, const CString& queryName, int rowCount,
                              bool report) = 0;
  virtual void OnRowsDisplayed(KcDataObj* dataObject, int itemsShown) = 0;
  // The object holds rows queued off the user-interface thread: the host
  // keeps it and later calls its ProcessPendingRows there.
  virtual void QueuePendingRows(KcDataObj* dataObject) = 0;
  // Whether a data object that has just placed a batch of rows may place
  // its next batch in the same pass. A host that completes data in time
  // slices answers true until its slice is spent; by default a pass places
  // one batch. Asked on the user-interface thread.
  virtual bool HasRowPassTimeLeft() { return false; }
  // Whether the current pass runs on such a time slice (spent or not): a
  // data set then spreads a re-run of its placed rows' statements over
  // passes, a step of rows at least per pass, and queues itself for the
  // rest as it does for rows. By default an update runs whole.
  virtual bool IsRowPassSliced() { return false; }
  // Whether RefreshCanvas with `reread` has the canvas's scene re-read its
  // properties before the host counts its data in, which updates every
  // placed row of its data sets: a data set that asked for the re-read
  // leaves an update it owes a rescale to it. By default it does not.
  virtual bool RereadsDataSetsOnRefresh() { return false; }
  virtual void OnQueryCanceled() = 0;
  virtual void OnGlyphAdded(KcExecutionObj* owner, KcGlyph* glyph) = 0;
  virtual void OnDataItemAdded(KcDataObj* dataObject, KcGlyph* glyph) = 0;
  virtual void OnGlyphChanged(KcExecutionObj* owner, KcGlyph* glyph) = 0;
  virtual void OnDataItemChanged(KcDataObj* dataObject, KcGlyph* glyph) = 0;
  virtual void OnGlyphRemoved(KcExecutionObj* owner, KcGlyph* glyph) = 0;
  virtual void OnDataItemRemoved(KcDataObj* dataObject, KcGlyph* glyph) = 0;
  virtual void OnDataLinksChanged(KcDataObj* dataObject, KcLinkObjDLP* links) = 0;
  virtual void BeginRowProcessing(KcDataObj* dataObject, KcGraphicCanvas* canvas) = 0;
  virtual void EndRowProcessing(KcDataObj* dataObject, KcGraphicCanvas* canvas) = 0;
  virtual void BeginItemUpdate(KcDataObj* dataObject, KcGraphicCanvas* canvas) = 0;
  virtual void EndItemUpdate(KcDataObj* dataObject, KcGraphicCanvas* canvas) = 0;
  virtual void InvalidateCanvas(KcGraphicCanvas* canvas) = 0;
  // Redraws the changed glyphs; with `reread` the scene objects then update
  // their properties.
  virtual void RefreshCanvas(KcGraphicCanvas* canvas, bool reread) = 0;
  // An allocation failed while methods ran or rows were queued.
  virtual void ReportOutOfMemory() = 0;
  virtual void QueuePendingCellsets(KcDataObj* dataObject) = 0;
  virtual void OnCellsetsDisplayed(KcDataObj* dataObject, int count) = 0;
  virtual void OnCellsetsReturned(KcDataObj* dataObject, const CString& queryName, int count,
                                  bool report) = 0;
  // A host that receives an event method keeps it with a reference.
  virtual bool Jump(const CString& sceneName, const CString& viewpointName,
                    KcVariableDLP* variables, KcEventMethod* method) = 0;
  // Moves the view to the world point at the zoom (1.0 shows 100 %).
  virtual bool UpdateLocation(double x, double y, double zoom) = 0;
  // Hosts decide whether and how a world may start programs.
  virtual bool LaunchApp(const CString& commandLine, bool wait) = 0;
  virtual bool ShellExecute(const CString& commandLine, const CString& verb) = 0;
  virtual bool EnterWormhole(KcAxlContext* ctx, KcWormholeObj* wormhole,
                             const CString& viewpointName) = 0;
  virtual bool ExitWormhole(KcAxlContext* ctx) = 0;
  virtual bool PrintScene(KcAxlContext* ctx) = 0;
  // Reloads the current scene at the current location.
  virtual bool RefreshScene() = 0;
  // The world's parameter values changed.
  virtual void OnParametersChanged(KcViewerState* viewerState, KcVariableDLP* variables) = 0;
  // From now on CreateAxlContext accepts the canvas.
  virtual void OnWormholeWndCreated(KcGraphicCanvas* canvas) = 0;
  virtual void OnWormholeWndDestroyed(KcGraphicCanvas* canvas) = 0;
  virtual void ShowStatusText(const CString& text) = 0;
  virtual void SetClickableCursor(KcGraphicCanvas* canvas, bool clickable) = 0;
  virtual void KillViewTimer(UINT_PTR timerId) = 0;
  // Where the shown world came from: it decides which paths its controls
  // may open (world_path_gate.h). A host that does not say shows a world
  // from the web.
  virtual KeWorldOrigin GetWorldOrigin() { return WebWorld; }

 protected:
  KcDisplayMgr() = default;
  ~KcDisplayMgr() = default;
};
