// KcRuntimeView: the page of a scene frame that runs the world inside the
// studio (the frame's run mode). It takes the world the project document
// compiled, makes the frame's scene object on its canvas and behaves as the
// viewer does: events run, data arrives from the studio's request manager,
// jumps and wormholes go and come back through a history of 16 entries,
// and Reload and Cancel work (runtime_view.cpp).
//
// The data side (runtime_view_data.cpp): the run-time world reports from
// the request manager's fetch threads only into lists under their locks; a
// 100 ms timer (id 1) on the user-interface thread then processes the
// queued data objects, places new glyphs, re-reads properties, redraws each
// changed canvas once and (re)starts the scene refresh timers (scene index
// plus 2, the scene's refresh interval in seconds). A pass places rows for
// kRowSlice milliseconds at most; while rows remain the timer comes back at
// once rather than after 100 ms, so that a load follows its fetch and the
// user's input still comes between two passes. A change of the view's
// canvas marks the cells of the client area it meets (the new glyphs' area
// when nothing else changed, else all of them; KcRedrawStrips), and each
// pass draws only as many marked cells as fit kDrawSlice milliseconds,
// coming back at once while cells wait, so that a redraw of a large scene
// is spread over passes rather than stalling one. Only a pass that did
// nothing else draws its first run whatever its cost; a run that does not
// fit after rows were placed, or that its deadline cut short, makes the
// next pass draw first and place no rows. While rows arrive the
// canvas is marked and drawn once per 100 ms (less often when that takes
// more than a fifth of it), and the scene re-reads its properties once the
// data is in. While rows wait, caches fetch, canvases wait for their redraw
// or cells for their drawing the view is in the busy register ("run-time
// view"), so a script's wait for idleness waits for its data and a whole
// picture.
//
// Locks: `m_pendingLock` guards the pending glyphs and is taken before the
// lock of a canvas list; the queues and the cache list are locked alone.
#pragma once

#include <atomic>

#include "axl/world/nav_state.h"
#include "client/korbench/design/drawing_view.h"
#include "client/korbench/design/runtime_view_strips.h"
#include "client/korbench/query/query_observer.h"
#include "datapak/ptr_list.h"
#include "datapak/safe_ptr_list.h"
#include "gpk/canvas/glyph_visitor.h"
#include "gpk/canvas/world_geometry.h"
#include "platform/afx/sync_objects.h"

class KcDataCache;
class KcDbMgr;
class KcInteractionTool;
class KcEventMethod;
class KcQuery;
class KcSceneObj;
class KcVariableDLP;
class KcWorldApp;

// Detaches the query caches of a closed database from its manager: every
// data object met whose cache is a KcQueryCache on that manager (on any
// manager, when none is named) has its manager reset, which cancels its
// fetches and drops its rows, so that no later request of a running scene
// reaches a manager that is gone.
class KcResetDbPointersVisitor : public KcGlyphVisitor {
 public:
  explicit KcResetDbPointersVisitor(KcDbMgr* manager) : KcGlyphVisitor(true), m_manager(manager) {}
  bool VisitGlyphObj(KcGlyph* glyph) override;
  // How many caches were detached.
  int GetResetCount() const { return m_resets; }

 private:
  KcDbMgr* m_manager;
  int m_resets = 0;
};

class KcRuntimeView : public KcDrawingView, public KcQueryObserver {
  DECLARE_DYNCREATE(KcRuntimeView)
 public:
  static constexpr UINT_PTR kCompletionTimer = 1;
  static constexpr UINT kCompletionPeriod = 100;
  // The time a completion pass spends placing rows, in milliseconds, and the
  // period of the timer while rows remain queued after a pass.
  static constexpr ULONGLONG kRowSlice = 25;
  static constexpr UINT kCatchUpPeriod = 0;
  // The time a completion pass spends drawing marked cells, in
  // milliseconds (one run of cells at least).
  static constexpr ULONGLONG kDrawSlice = 20;
  static constexpr int kHistoryLimit = 16;
  // The Back drop-down's most items.
  static constexpr int kBackMenuItems = 8;
  // The longest wait for data objects inside a row batch when a run is
  // reset, in milliseconds.
  static constexpr DWORD kResetWaitLimit = 5000;

  KcRuntimeView();
  ~KcRuntimeView() override;

  // ------------------------------------------------------ the drawing view
  KcDrawing* GetDrawing() const override { return m_drawing; }
  bool IsRuntimeView() const override { return true; }
  // Inactive while the frame is not in run mode.
  bool IsInactive() const;
  // Shows the scene (the next population instantiates it).
  void SetDrawing(KcDrawing* drawing);
  KcSceneObj* GetSceneObj() const { return m_sceneObj; }
  KcWorldApp* GetWorld() const { return m_world; }
  bool IsWorldOutOfDate() const { return m_worldOutOfDate; }

  // ------------------------------------------------------ the world
  bool EnsureWorld();
  void ReleaseWorld();
  bool RefreshWorldIfStale();

  // ---------------------------------------------------- scenes and navigation
  bool OpenScene(KcViewpoint* viewpoint, KcVariableDLP* variables, KcEventMethod* method);
  // At the viewpoint, or without one at the scene's "Default" (the origin
  // at 100 % when it has none), moved or zoomed out from it so that what
  // it shows in part shows whole (start_view.h).
  bool RunScene(KcViewpoint* viewpoint, KcEventMethod* method);
  void ShowStartViewWhole(const KcViewpoint& viewpoint);
  bool NavigateTo(const CString& sceneName, const CString& viewpointName, KcVariableDLP* variables,
                  KcEventMethod* method);
  bool PushHistory();
  // Goes to the viewpoint: runs the scene there when it has not run yet,
  // else moves there; repaints. False without a viewpoint or a scene.
  bool ShowViewpoint(KcViewpoint* viewpoint);
  int GetHistoryCount() const { return static_cast<int>(m_history.GetCount()); }
  // The scene name of the history entry, 0 the newest.
  CString GetHistoryName(int entry) const;
  // Back: false with an empty history.
  bool GoBack();
  // Back to entry n of the Back menu (1 the newest).
  bool GoBackTo(int entry);
  // The Back drop-down: at most 8 entries, newest first, "&%d %s".
  bool FillCommandMenu(CMenu* menu, UINT command);

  // ------------------------------------------------------ data completion
  // Rows or cellsets queued, or a cache fetching.
  bool IsDataPending();
  // The same; when idle, the scene's LoadComplete fires once per load.
  bool IsBusy();
  // Stops all data activity; waits at most kResetWaitLimit for data objects
  // inside a row batch (the stalled ones go to the output as a warning).
  void ResetRun(bool keepClosed);
  void CancelAllData();
  void DropIdleDataCaches();
  void PlacePendingGlyphs();
  void RefreshProperties();
  // The frame's cancel: stop reports now, reset on the user-interface
  // thread.
  void RequestCancel();
  // One completion pass (timer 1).
  void RunCompletionPass();
  // A tick of a refresh timer other than timer 1.
  void OnRefreshTimer(UINT_PTR id);
  bool HasLoadCompleteFired() const { return m_loadCompleteFired; }
  // Whether the view runs the refresh timer of that id now.
  bool IsTimerRunning(UINT_PTR id) const;
  // (Re)starts the scene object's refresh timer when its id and its
  // interval are above 0.
  void StartRefreshTimer(KcSceneObj* sceneObj);

  // ------------------------------------------------------------ the tools
  // The view's interaction tool (made once and kept) is its default tool.
  void CreateDefaultTool() override;
  void SetTool(KcCanvasTool* tool) override;
  KcCanvasTool* GetCurrentTool() const override { return m_currentTool; }
  double GetClickZoomFactor() const override;
  bool IsSceneBackground(const KcGlyph* glyph) const override;
  bool AnswersClick(KcGlyph* glyph, TRefPtrList<KcGlyph>& path) const override;
  bool IsOverClickable() const override { return m_overClickable; }
  // The running scene, or a scene shown by a wormhole window under the
  // point, has a finer level of detail than its zoom shows.
  bool HasMoreDetailAt(CPoint point) const override;
  // A visible wormhole window showing a wormhole object lies at the client
  // point (the enter-wormhole tool's cursor).
  bool HasWormholeAt(CPoint point) const;
  bool IsWormholeAt(CPoint point) const override { return HasWormholeAt(point); }
  // Enters the wormhole of the wormhole window at the point; with none
  // there, says so in a message box (1100).
  bool EnterWormholeAt(CPoint point) override;
  bool HasWormholeWindows() const override;

  // ------------------------------------------------------ the display manager
  KcDataRequestMgr* GetDataRequestMgr() override;
  KcAxlContext* CreateAxlContext(KcGraphicCanvas* canvas) override;
  bool RequestWormholeScene(const CString& sceneName, KcWormholeObj* wormhole, DWORD requestKey) override;
  bool Jump(const CString& sceneName, const CString& viewpointName, KcVariableDLP* variables,
            KcEventMethod* method) override;
  bool LaunchApp(const CString& commandLine, bool wait) override;
  bool ShellExecute(const CString& commandLine, const CString& verb) override;
  using KcCanvasView::LaunchApp;
  bool EnterWormhole(KcAxlContext* ctx, KcWormholeObj* wormhole, const CString& viewpointName) override;
  bool ExitWormhole(KcAxlContext* ctx) override;
  bool PrintScene(KcAxlContext* ctx) override;
  // Status 1201; the wormholes load their scenes for the printer; the
  // thread pumps while data is pending, at most kResetWaitLimit and until
  // a Cancel; then the canvas prepares the print.
  void OnBeginPrinting(CDC* pDC, CPrintInfo* pInfo) override;
  // Whether the running scene, or a wormhole window inside the view, shows
  // the scene of that name (case ignored).
  bool ShowsScene(const CString& name) const;
  bool RefreshScene() override;
  void SetClickableCursor(KcGraphicCanvas* canvas, bool clickable) override;
  void OnFetchStarted(KcDataCache* cache) override;
  void QueuePendingRows(KcDataObj* dataObject) override;
  // True inside a completion pass or a re-read of the scene until its row
  // slice is spent.
  bool HasRowPassTimeLeft() override;
  // True inside a completion pass or a re-read of the scene: updates of
  // placed rows go on over the following passes.
  bool IsRowPassSliced() override;
  // The scene re-reads its properties once no data is pending, before
  // LoadComplete.
  bool RereadsDataSetsOnRefresh() override { return true; }
  void QueuePendingCellsets(KcDataObj* dataObject) override;
  void OnGlyphAdded(KcExecutionObj* owner, KcGlyph* glyph) override;
  void OnDataItemAdded(KcDataObj* dataObject, KcGlyph* glyph) override;
  void OnGlyphChanged(KcExecutionObj* owner, KcGlyph* glyph) override;
  void OnDataItemChanged(KcDataObj* dataObject, KcGlyph* glyph) override;
  void OnGlyphRemoved(KcExecutionObj* owner, KcGlyph* glyph) override;
  void OnDataItemRemoved(KcDataObj* dataObject, KcGlyph* glyph) override;
  void OnDataLinksChanged(KcDataObj* dataObject, KcLinkObjDLP* links) override;
  void InvalidateCanvas(KcGraphicCanvas* canvas) override;
  void RefreshCanvas(KcGraphicCanvas* canvas, bool reread) override;
  // A whole redraw, which leaves no strip waiting.
  void RefreshCanvas() override;
  // Cells of the client area that wait for their drawing.
  int GetWaitingStripCount() const { return m_strips.GetMarkedCount(); }
  void OnWormholeWndCreated(KcGraphicCanvas* canvas) override;
  void OnWormholeWndDestroyed(KcGraphicCanvas* canvas) override;
  void KillViewTimer(UINT_PTR timerId) override;
  KeWorldOrigin GetWorldOrigin() override { return LocalFileWorld; }

  // ------------------------------------------------------ KcQueryObserver
  void OnRemoveQueryFromDocument(KcQuery* query, KcProjectDoc* document) override;
  void OnQueryDeleted(KcQuery*) override {}
  void OnQueryRenamed(KcQuery*, const CString&) override {}
  void OnQueryModified(KcQuery* query, bool changed) override;
  int GetWatchedQueryCount() const { return static_cast<int>(m_watchedQueries.GetCount()); }

  // ------------------------------------------------------ the canvas view
  void InvalidateContent() override;
  bool PopulateCanvas() override;
  void RefreshContent() override;
  void OnInitialUpdate() override;
  void OnUpdate(CView* sender, LPARAM hint, CObject* hintObject) override;
  BOOL PreTranslateMessage(MSG* pMsg) override;
  // The scene menu: Copy, Jump To, Run-time Settings, Back.
  int GetContextMenuId(const CPoint& point) const override;
  BOOL OnCmdMsg(UINT nID, int nCode, void* pExtra, AFX_CMDHANDLERINFO* pHandlerInfo) override;

 protected:
  void PostCanvasDraw(CDC* pDC) override;
  COLORREF GetCanvasBkColor() const override;
  bool GetCanvasFillBrushObj(KcBrushObj* brush) override;

  afx_msg int OnCreate(LPCREATESTRUCT lpcs);
  afx_msg void OnDestroy();
  afx_msg void OnTimer(UINT_PTR id);
  // The mouse, the keys, the focus, the cursor and the tools' timers go to
  // the current tool.
  afx_msg void OnLButtonDown(UINT flags, CPoint point);
  afx_msg void OnLButtonUp(UINT flags, CPoint point);
  afx_msg void OnLButtonDblClk(UINT flags, CPoint point);
  afx_msg void OnRButtonDown(UINT flags, CPoint point);
  afx_msg void OnRButtonUp(UINT flags, CPoint point);
  afx_msg void OnMouseMove(UINT flags, CPoint point);
  afx_msg void OnKeyDown(UINT key, UINT repeat, UINT flags);
  afx_msg void OnKeyUp(UINT key, UINT repeat, UINT flags);
  afx_msg void OnKillFocus(CWnd* newFocus);
  afx_msg void OnCancelMode();
  afx_msg BOOL OnSetCursor(CWnd* window, UINT hitTest, UINT message);
  afx_msg void OnEnterWormholeTool();
  afx_msg void OnUpdateEnterWormholeTool(CCmdUI* pCmdUI);
  afx_msg void OnReload();
  afx_msg void OnUpdateReload(CCmdUI* pCmdUI);
  afx_msg void OnCancelRun();
  afx_msg void OnUpdateCancelRun(CCmdUI* pCmdUI);
  afx_msg void OnBack();
  afx_msg void OnBackTo(UINT id);
  afx_msg void OnUpdateAlways(CCmdUI* pCmdUI);
  afx_msg void OnCopy();
  // 57605: the page setup of scenes (kind 2); hint 41 follows on OK.
  afx_msg void OnPageSetup();
  afx_msg void OnJumpTo();
  afx_msg void OnRuntimeSettings();
  afx_msg void OnUpdateRuntimeSettings(CCmdUI* pCmdUI);
  DECLARE_MESSAGE_MAP()

 private:
  friend class KcPostRuntimeCancel;
  void WatchQueries();
  void UnwatchQueries();
  // The project's scene of that name; when there is none, says so in the output.
  KcDrawing* FindSceneOrSay(const CString& sceneName);
  // Kills the scene object's refresh timer, releases it and clears the slot.
  void DropSceneObj();
  // A new scene object of the world's scene of that name, with its timer id.
  KcSceneObj* MakeSceneObj(const CString& sceneName);
  void InstallSceneObj(KcSceneObj* sceneObj);
  void AppendHistory(KcNavState* state);
  // The frame shows the drawing; the view shows it too.
  void ShowOtherDrawing(KcDrawing* drawing);

  // Enters or leaves the busy register as data work waits or not.
  void NoteDataPending();
  void UpdateBusyRegister();
  bool HasPendingWork();
  // The canvas waits for its redraw; `whole` unless only new glyphs (whose
  // area PlacePendingGlyphs collects) changed it.
  void AddCanvasToRedraw(KcGraphicCanvas* canvas, bool whole);
  // The passes of the row queue within one row slice.
  void PlaceQueuedRows();
  // The scene objects of the canvases to update re-read their properties.
  void RereadScenes();
  // Marks the cells of the view's own canvas to draw again: those of the
  // new glyphs' area, or all of them.
  void MarkOwnCanvas(bool extended);
  // Draws marked cells for kDrawSlice, ending by the pass's row slice and
  // a drawing slice after its start at the latest, each run cut at that
  // end unless it is a `forced` first run of one cell; true when none is
  // left. A run that did not fit or was cut sets m_drawFirst.
  bool DrawWaitingStrips(ULONGLONG passStart, bool forced);
  // Timer 1 at its normal period, or at once while rows or cells wait.
  void SetCatchingUp(bool catchingUp);
  void StopRows(KcDataObj* dataObject);
  HCURSOR WaitCursor();

  // Detaches and releases the current and the default tool.
  void ReleaseTools();

  KcDrawing* m_drawing = nullptr;
  UINT_PTR m_completionTimerId = 0;
  // One reference each.
  KcCanvasTool* m_currentTool = nullptr;
  KcInteractionTool* m_defaultTool = nullptr;
  TSafeRefPtrList<KcDataCache> m_busyCaches;
  CCriticalSection m_pendingLock;
  TRefPtrList<KcGlyph> m_pendingGlyphs;
  TSafeRefPtrList<KcGraphicCanvas> m_canvasesToRedraw;
  TSafeRefPtrList<KcGraphicCanvas> m_canvasesToUpdate;
  TSafeRefPtrList<KcGraphicCanvas> m_wormholeCanvases;
  TSafeRefPtrList<KcDataObj> m_rowsQueue;
  TSafeRefPtrList<KcDataObj> m_cellsetQueue;
  TPtrList<KcQuery> m_watchedQueries;
  TRefPtrList<KcNavState> m_history;
  KcWorldApp* m_world = nullptr;
  CCriticalSection m_worldLock;
  bool m_worldOutOfDate = false;
  bool m_overClickable = false;
  bool m_loadCompleteFired = false;
  KcSceneObj* m_sceneObj = nullptr;
  std::atomic<bool> m_inBusyRegister{false};
  // Refresh timers running now (the completion timer aside).
  CList<UINT_PTR, UINT_PTR> m_runningTimers;
  // The end of the running pass's row slice (tick count); 0 outside a pass.
  ULONGLONG m_rowSliceEnd = 0;
  // Opens a row slice of kRowSlice unless one is open: whether it did, for
  // CloseRowSlice.
  bool OpenRowSlice();
  void CloseRowSlice(bool opened);
  bool m_catchingUp = false;
  // When the canvas was last redrawn while rows waited, and the wait before
  // the next such redraw: the period, or four times the redraw's own time
  // when that is longer, so that redrawing a large scene takes a fifth of a
  // load at most.
  ULONGLONG m_lastRedraw = 0;
  ULONGLONG m_redrawSpacing = kCompletionPeriod;
  // The next pass draws before anything else, and places no rows.
  bool m_drawFirst = false;
  // Under m_pendingLock: the view's canvas changed beyond its new glyphs,
  // and the area of those glyphs (valid once one is met).
  bool m_wholeCanvasChanged = false;
  bool m_newGlyphAreaValid = false;
  // Glyphs placed on the own canvas since the scene's run began, which the
  // strips' costs scale by.
  double m_glyphsPlaced = 0;
  KcWBox m_newGlyphArea;
  // The view's client area waiting to be drawn again, on the
  // user-interface thread.
  KcRedrawStrips m_strips;
};
