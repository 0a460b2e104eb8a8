// KcNavView: the viewer control's one view, the page of the frame's tabbed
// scroll window, and the run-time world's display manager inside the
// control.
//
// As a window (nav_view.cpp) it hands the mouse, keys, focus, timers and
// cursor requests to its current canvas tool (nav_tools.h), runs the
// navigation tool bar's and the context menu's commands and fires the
// scene's load-complete event once per shown scene. It shows scenes
// (nav_view_scene.cpp): one tab per visible scene of the world, sorted by
// name, the world's initial scene at its "Default" viewpoint, the running
// scene object on the view's canvas, the idle pass that processes the rows
// data objects queued, redraws what changed and reports viewpoint changes.
// As the display manager (nav_view_display.cpp) it answers the run-time
// world from the user-interface thread and, for the data objects'
// notifications, from any thread: those only add to lists under a lock or
// post an action (post_actions.h) to the view window; posted actions run in
// order on the user-interface thread, never after the window is gone.
// Printing is nav_view_print.cpp.
//
// Locks: A guards the busy data objects and the destroy queue, B the
// changed glyphs and the canvases to redraw and to update (B is taken
// before the guarded lists' own locks), C the errors already reported.
#pragma once

#include <atomic>
#include <utility>
#include <vector>

#include "axl/world/display_mgr.h"
#include "axl/world/viewpoint.h"
#include "datapak/ptr_list.h"
#include "datapak/safe_ptr_list.h"
#include "platform/afx/sync_objects.h"
#include "viewer/korviewer4/scene_request.h"
#include "winext/views/nav_tool_host.h"
#include "winext/views/nav_tools.h"
#include "winext/views/tabbed_view.h"

class KcActiveXDocControl;
class KcCanvasCtrl;
class KcDataObj;
class KcGraphicCanvas;
class KcKorSceneDoc;
class KcNavState;
class KcNavigationToolBar;
class KcPageSetup;
class KcPostAction;
class KcScene;
class KcSceneObj;
class KcViewerState;
class KcWebRequestMgr;

class KcNavView : public KcTabbedView, public KcDisplayMgr, public KiNavToolHost {
  DECLARE_DYNCREATE(KcNavView)
 public:
  // Tool numbers, which are the control's navigation modes.
  enum KeTool { toolInteraction = 0, toolSetCenter, toolZoomIn, toolZoomOut, toolEnterWormhole, toolGrabCanvas,
                toolPan, toolWorking };
  // The posted-action message (its first parameter 0, the action second).
  static constexpr UINT kPostActionMessage = 0x1400;
  // The timer that asks for the next idle pass while rows wait.
  static constexpr UINT_PTR kIdleAgainTimer = 0x7F01;
  // The time an idle pass spends placing rows, in milliseconds.
  static constexpr ULONGLONG kRowSlice = 25;
  // How long the first picture of a scene shown waits for the scene's data,
  // in milliseconds (see HoldsFirstPicture).
  static constexpr ULONGLONG kFirstPictureHold = 500;

  KcNavView();
  ~KcNavView() override;

  KcKorSceneDoc* GetSceneDocument() const;
  // The control that holds the frame of the view, or null.
  KcActiveXDocControl* GetControl() const;
  KcWebRequestMgr* GetWebRequestMgr() const { return m_pRequestMgr; }

  // ------------------------------------------------------------- the window
  BOOL Create(LPCTSTR lpszClassName, LPCTSTR lpszWindowName, DWORD dwStyle, const RECT& rect, CWnd* pParentWnd,
              UINT nID, CCreateContext* pContext = nullptr) override;
  BOOL PreCreateWindow(CREATESTRUCT& cs) override;
  CScrollBar* GetScrollBarCtrl(int nBar) const override;
  int OnToolHitTest(CPoint point, TOOLINFO* pTI) const override;
  BOOL PreTranslateMessage(MSG* pMsg) override;
  BOOL OnCmdMsg(UINT nID, int nCode, void* pExtra, AFX_CMDHANDLERINFO* pHandlerInfo) override;

  // ------------------------------------------------------------------ tools
  // Makes the tool (the default tool for null) current; the glyph-event
  // switch of the canvases follows the tool (-1) or the setting.
  void SetTool(KcNavigationTool* pTool, int nGlyphEvents = -1);
  void SetDefaultTool();
  bool IsDefaultToolActive() const;
  KcNavigationTool* GetCurrentTool() const override { return m_pCurrentTool; }
  // The current tool's number (the navigation mode).
  int GetCurrentToolId() const;
  // Runs the command of tool 0 to 6; false for any other number.
  bool SelectTool(int nTool);
  int GetNavigationMode() const { return GetCurrentToolId(); }
  bool SetNavigationMode(int nMode) { return SelectTool(nMode); }
  // The working tool while web requests run.
  void SetWorking(bool bWorking);
  // Data objects waiting to be processed, requests under way, or the first
  // picture of the scene still held for them.
  bool IsBusy() const;
  bool HasWormholeWindow() const { return HasWormholeWindows(); }
  // Stops new work, cancels every request and the queued windows.
  void CancelAll();
  void CancelAllRequests();
  bool IsNoPopups() const { return m_bNoPopups; }
  void SetNoPopups(bool bNoPopups) { m_bNoPopups = bNoPopups; }

  // ------------------------------------------------------ KiNavToolHost
  KcCanvasView* GetNavView() override { return this; }
  void SetNavigationTool(KcNavigationTool* pTool) override { SetTool(pTool); }
  // The arrows step 50 device units (ScrollByArrowKey).
  bool KeepsArrowKeys() const override { return true; }
  double GetClickZoomFactor() const override;
  bool IsSceneBackground(const KcGlyph* pGlyph) const override;
  bool AnswersClick(KcGlyph* pGlyph, TRefPtrList<KcGlyph>& path) const override;
  bool IsOverClickable() const override { return m_bOverClickable; }
  bool HasMoreDetailAt(CPoint point) const override;
  bool IsWormholeAt(CPoint point) const override;
  // Says so when there is no wormhole at the point.
  bool EnterWormholeAt(CPoint point) override;
  bool HasWormholeWindows() const override;
  void RefreshCanvasControls(KcGraphicCanvas* pCanvas) override { RefreshCanvas(pCanvas, false); }

  // Whether the canvas has a selection, brought up to date.
  bool HasSelection();

  // ---------------------------------------------------------------- history
  int GetHistoryCount() const { return static_cast<int>(m_history.GetCount()); }
  bool GetHistoryEntryName(int nEntry, CString& name) const;
  void ClearHistory();
  bool CanGoBack(int& nEntries) const;
  bool CanGoForward(int& nEntries) const;
  // Drops the steps - 1 most recent entries and leaves the wormhole; false
  // when the history holds fewer than steps.
  bool GoBack(int steps);

  // ------------------------------------------------------ scenes and display
  KcScene* GetScene() const { return m_pScene; }
  KcSceneObj* GetSceneObj() const { return m_pSceneObj; }
  KcViewerState* GetViewerState() const { return m_pViewerState; }
  KcViewpointDLP& GetViewpoints() { return m_viewpoints; }
  // Resets the tabs and the canvas for the scene and makes it current.
  void ShowScene(KcScene* pScene);
  bool LoadSceneObject(KcViewpoint* pViewpoint, KcVariableDLP* pVariables, KcEventMethod* pMethod);
  bool InitSceneDrawing(KcViewpoint* pViewpoint, KcEventMethod* pMethod);
  void CloseScene();
  // Shows the scene at the centre (inches) and zoom factor.
  bool NavigateToScene(KcScene* pScene, double x, double y, double zoom);
  bool NavigateToViewpoint(KcScene* pScene, KcViewpoint* pViewpoint, KcVariableDLP* pVariables,
                           KcEventMethod* pMethod);
  // The control's Navigate: a scene of the world (its name), centre in
  // inches, zoom factor; false without a world or for an unknown scene.
  bool Navigate(const CString& sceneName, double x, double y, double zoom);
  // Moves the view to the viewpoint's centre and zoom.
  void ApplyViewpoint(const KcViewpoint& viewpoint);
  // The world's first scene shown: moves or zooms out from its start
  // viewpoint as start_view.h says, so that what it shows in part shows
  // whole.
  void ShowStartViewWhole(const KcViewpoint& viewpoint);
  // Remembers the shown scene and where the viewer looks from; false when
  // no context could be made for it.
  bool PushHistoryState();
  // Moves to the viewpoint, forgetting the zoom steps; no history entry.
  bool GoToViewpoint(KcViewpoint* pViewpoint);
  // Centres on the world point at the zoom factor (clamped to the limits).
  void SetLocation(double x, double y, double zoom);

  // ------------------------------------------- drop-downs and dialogs
  // The navigation bar's drop-down of the command: the shown scene's
  // viewpoints, then the Jump To entry (30221), or the history, newest
  // first (30105), each list at most eight items; false for any other
  // command.
  bool FillCommandMenu(CMenu* pMenu, UINT nID);
  // Jump To over the world inside the control's modal bracket; OK
  // navigates to the chosen scene, centre and zoom.
  void OpenJumpToViewpoint();
  // The run-time settings inside the control's modal bracket; OK hands the
  // changed parameters to the location, the container and the viewer
  // state.
  void OpenRuntimeSettings();

  // ------------------------------------------- scene and image requests
  // A navigation to a scene that is not loaded: replaces the one waiting,
  // asks the web request manager for the scene; false when it cannot.
  bool MakeNavigationRequest(KcSceneRequest* pRequest);
  void DropSceneRequest(KcSceneRequest* pRequest);
  // The web request manager's answers (on the user-interface thread).
  void OnSceneArrived(const CString& location, const CString& sceneName, KcScene* pScene);
  void OnSceneFailed(const CString& location, const CString& sceneName, const CString& error);
  bool RequestImage(const CString& imageName, KcGraphicCanvas* pCanvas);
  void OnImageArrived(const CString& location, const CString& imageName);
  void OnImageFailed(const CString& location, const CString& imageName, const CString& error);
  int GetPendingSceneRequestCount() const { return static_cast<int>(m_sceneRequests.GetCount()); }
  KcSceneRequest* GetNavigationRequest() const { return m_pNavRequest; }
  // One pass of the idle work; whether rows still wait.
  bool RunIdlePass();
  void OnSetTabItem(int index, tagTabItem& item) override;
  void OnInitialUpdate() override;
  void RestoreZoom() override;
  void InvalidateContent() override;
  void RefreshContent() override;
  bool PopulateCanvas() override;
  void RefreshCanvas() override;
  void ClearCanvas() override;
  void OnCanvasScrolled() override;
  void UpdateViewerState(bool bNotify) override;
  COLORREF GetCanvasBkColor() const override;
  // The view's centre in inches.
  void GetCenterInches(double& x, double& y) const;

  // ------------------------------------------------------- posted actions
  // Posts the action to the view window (any thread); deleted unrun when
  // the window is gone.
  void PostAction(KcPostAction* pAction);
  // Reports the error once per text and code until the reported errors
  // are cleared (any thread).
  void ReportError(int nCode, const CString& text);
  void ClearReportedErrors();
  // The navigation tool bar's stop button (its own thread).
  static void OnToolBarCancel(KcNavigationToolBar* pBar, void* pView);
  bool IsStopping() const { return m_bStopping.load(); }
  bool IsDestroyed() const { return m_bDestroyed.load(); }

  // ------------------------------------------------------ the queues' drains
  bool LayOutPendingControls();
  void AccommodateChangedGlyphs();
  void RefreshChangedCanvases();
  void CreatePendingWindows();
  void DestroyQueuedWindows();
  void CancelPendingWindows();
  // The canvases of the view and of its wormhole windows get the relay of
  // their children's messages to the frame's tool tips.
  void InstallChildMessageFilter(KcGraphicCanvas* pCanvas);

  // ------------------------------------------------------ KcDisplayMgr
  KcDataRequestMgr* GetDataRequestMgr() override;
  KcAxlContext* CreateAxlContext(KcGraphicCanvas* canvas) override;
  bool RequestWormholeScene(const CString& sceneName, KcWormholeObj* wormhole, DWORD requestKey) override;
  void CancelSceneRequest(KcWormholeObj* wormhole, DWORD requestKey) override;
  bool RequestCreateWindow(KcCanvasCtrl* control) override;
  void CancelCreateWindow(KcCanvasCtrl* control) override;
  bool DestroyCanvasCtrl(KcCanvasCtrl* control) override;
  bool AddPendingGlyph(KcGlyph* glyph) override;
  void OnIssueQuery(KcDataObj* dataObject, const CString& sql, const CString& queryName) override;
  void OnQueryError(KcDataObj* dataObject, const CString& error) override;
  void OnQueryWarning(KcDataObj* dataObject, const CString& text) override;
  void OnExecSqlComplete(const CString& text) override;
  void OnFetchStarted(KcDataCache* cache) override;
  void OnRowsReturned(KcDataObj* dataObject, const CString& queryName, int rowCount, bool report) override;
  void OnRowsDisplayed(KcDataObj* dataObject, int itemsShown) override;
  void QueuePendingRows(KcDataObj* dataObject) override;
  // True inside an idle pass until its row slice is spent.
  bool HasRowPassTimeLeft() override;
  void OnQueryCanceled() override;
  void OnGlyphAdded(KcExecutionObj* owner, KcGlyph* glyph) override;
  void OnDataItemAdded(KcDataObj* dataObject, KcGlyph* glyph) override;
  void OnGlyphChanged(KcExecutionObj* owner, KcGlyph* glyph) override;
  void OnDataItemChanged(KcDataObj* dataObject, KcGlyph* glyph) override;
  void OnGlyphRemoved(KcExecutionObj* owner, KcGlyph* glyph) override;
  void OnDataItemRemoved(KcDataObj* dataObject, KcGlyph* glyph) override;
  void OnDataLinksChanged(KcDataObj* dataObject, KcLinkObjDLP* links) override;
  void BeginRowProcessing(KcDataObj* dataObject, KcGraphicCanvas* canvas) override;
  void EndRowProcessing(KcDataObj* dataObject, KcGraphicCanvas* canvas) override;
  void BeginItemUpdate(KcDataObj* dataObject, KcGraphicCanvas* canvas) override;
  void EndItemUpdate(KcDataObj* dataObject, KcGraphicCanvas* canvas) override;
  void InvalidateCanvas(KcGraphicCanvas* canvas) override;
  void RefreshCanvas(KcGraphicCanvas* canvas, bool reread) override;
  void ReportOutOfMemory() override;
  void OnOutOfMemory() override { ReportOutOfMemory(); }
  void QueuePendingCellsets(KcDataObj* dataObject) override;
  void OnCellsetsDisplayed(KcDataObj* dataObject, int count) override;
  void OnCellsetsReturned(KcDataObj* dataObject, const CString& queryName, int count, bool report) override;
  bool Jump(const CString& sceneName, const CString& viewpointName, KcVariableDLP* variables,
            KcEventMethod* method) override;
  bool UpdateLocation(double x, double y, double zoom) override;
  bool LaunchApp(const CString& commandLine, bool wait) override;
  bool ShellExecute(const CString& commandLine, const CString& verb) override;
  bool EnterWormhole(KcAxlContext* ctx, KcWormholeObj* wormhole, const CString& viewpointName) override;
  bool ExitWormhole(KcAxlContext* ctx) override;
  bool PrintScene(KcAxlContext* ctx) override;
  bool RefreshScene() override;
  void OnParametersChanged(KcViewerState* viewerState, KcVariableDLP* variables) override;
  void OnWormholeWndCreated(KcGraphicCanvas* canvas) override;
  void OnWormholeWndDestroyed(KcGraphicCanvas* canvas) override;
  void ShowStatusText(const CString& text) override;
  void SetClickableCursor(KcGraphicCanvas* canvas, bool clickable) override;
  void KillViewTimer(UINT_PTR timerId) override;
  KeWorldOrigin GetWorldOrigin() override;

  // ------------------------------------------------------------- printing
  BOOL OnPreparePrinting(CPrintInfo* pInfo) override;
  void OnBeginPrinting(CDC* pDC, CPrintInfo* pInfo) override;
  void OnEndPrinting(CDC* pDC, CPrintInfo* pInfo) override;
  // The longest wait for data before a print job gives up, in clock
  // milliseconds.
  static constexpr DWORD kPrintWaitLimit = 120000;

 protected:
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
  bool GetCanvasFillBrushObj(KcBrushObj* brush) override;
  // The world's launch and open actions ask the user once, through the
  // host action gate (LaunchApp, ShellExecute), not again here.
  bool ConfirmAction(const CString&) override { return true; }
  void PreCanvasDraw(CDC* pDC) override;
  void PostCanvasDraw(CDC* pDC) override;
  // The canvas, unless its first picture is held (then only the background
  // painted before shows, and the picture is drawn when the hold ends).
  void OnDraw(CDC* pDC) override;

  afx_msg int OnCreate(LPCREATESTRUCT lpcs);
  afx_msg void OnDestroy();
  afx_msg void OnSize(UINT nType, int cx, int cy);
  afx_msg void OnKeyDown(UINT nChar, UINT nRepCnt, UINT nFlags);
  afx_msg void OnKeyUp(UINT nChar, UINT nRepCnt, UINT nFlags);
  afx_msg void OnChar(UINT nChar, UINT nRepCnt, UINT nFlags);
  afx_msg void OnKillFocus(CWnd* pNewWnd);
  afx_msg void OnLButtonDown(UINT nFlags, CPoint point);
  afx_msg void OnLButtonUp(UINT nFlags, CPoint point);
  afx_msg void OnLButtonDblClk(UINT nFlags, CPoint point);
  afx_msg void OnMButtonDown(UINT nFlags, CPoint point);
  afx_msg void OnMButtonUp(UINT nFlags, CPoint point);
  afx_msg void OnRButtonDown(UINT nFlags, CPoint point);
  afx_msg void OnRButtonUp(UINT nFlags, CPoint point);
  afx_msg void OnMouseMove(UINT nFlags, CPoint point);
  afx_msg BOOL OnSetCursor(CWnd* pWnd, UINT nHitTest, UINT message);
  afx_msg void OnCancelMode();
  afx_msg void OnTimer(UINT_PTR nIDEvent);
  afx_msg LRESULT OnIdleUpdateCmdUI(WPARAM wParam, LPARAM lParam);
  afx_msg LRESULT OnPostedAction(WPARAM wParam, LPARAM lParam);
  afx_msg void OnContextMenu(CWnd* pWnd, CPoint point);
  afx_msg void OnSettingChange(UINT uFlags, LPCTSTR lpszSection);
  afx_msg void OnToolCommand(UINT nID);
  afx_msg void OnUpdateToolCommand(CCmdUI* pCmdUI);
  afx_msg void OnExitWormholeCommand();
  afx_msg void OnUpdateExitWormhole(CCmdUI* pCmdUI);
  afx_msg void OnReload();
  afx_msg void OnUpdateReload(CCmdUI* pCmdUI);
  afx_msg void OnCancelCommand();
  afx_msg void OnUpdateCancel(CCmdUI* pCmdUI);
  afx_msg void OnRestoreZoomCommand();
  afx_msg void OnCopy();
  afx_msg void OnPageSetup();
  afx_msg void OnHistoryEntry(UINT nID);
  afx_msg void OnUpdateJumpToViewpoint(CCmdUI* pCmdUI);
  afx_msg void OnUpdateRuntimeSettings(CCmdUI* pCmdUI);

  // Fires the scene's load-complete event once it may.
  void FireLoadCompleteIfDue();
  // Data objects waiting to be processed, or requests under way.
  bool IsFetching() const;
  // A scene just shown whose data are on their way is drawn once, whole,
  // when they have come, rather than first without them: its first picture
  // waits for them, kFirstPictureHold at most, drawing nothing but the
  // background meanwhile.
  bool HoldsFirstPicture() const;
  // Ends the hold once the data have come or its time is over, and draws the
  // picture that painting asked for meanwhile.
  void EndFirstPictureHoldIfDue();
  // The arrow keys' scroll of 50 device units (more with Shift, Control).
  void ScrollByArrowKey(UINT nChar);
  // Sets the glyph-event switch on the canvas and on the wormhole windows'
  // canvases below the window.
  void SetGlyphEvents(CWnd* pParent, KcGraphicCanvas* pCanvas, bool bEnable);
  bool IsUserInterfaceThread() const;
  // The data object is told to stop processing rows.
  static void StopRows(KcDataObj* dataObject);
  // Moves the data objects of a queue into a list of the caller's.
  static void TakePending(TSafeRefPtrList<KcDataObj>& from, TRefPtrList<KcDataObj>& to);
  // Adds the glyph to the changed glyphs and its canvas to the redraw list.
  void NoteGlyphAdded(KcGlyph* glyph);
  void StopSceneTimer();
  void StartSceneTimer(KcSceneObj* pSceneObj);
  void DeleteQueuedActions();
  // Pumps messages while the view is busy; false when the user cancelled,
  // the window went or the time ran out.
  bool WaitUntilNotBusy();
  // The path or address the document was opened from.
  CString GetDocumentLocation() const;
  // A new scene object of the shown scene in place of the running one,
  // with its refresh timer; false when none could be made.
  bool ReplaceSceneObject();
  // Appends a history entry, dropping the oldest beyond the limit.
  void AppendHistory(KcNavState* pState);
  void ReleaseNavigationRequest();
  // The world's page setup, made (and kept by the world) when it has none.
  KcPageSetup* GetWorldPageSetup();
  // The pagination of the scene at zoom factor 1 into the print record.
  bool PreparePrintLayout(CPrintInfo* pInfo, KcPageSetup* pPageSetup, bool bSelectionOnly);
  // Puts back the objects the pagination moved and the view's centre and
  // zoom, and frees the print record.
  void RestoreAfterPrinting(CDC* pDC, CPrintInfo* pInfo);

  // --- window role
  KcNavigationTool* m_pCurrentTool = nullptr;
  KcNavigationTool* m_pDefaultTool = nullptr;
  int m_nExtraTab = -1;
  bool m_bNoPopups = false;
  std::vector<std::pair<KcNavigationToolBar*, unsigned long>> m_cancelCallbacks;
  CString m_strLastScene;
  KcWPoint m_lastCenter;
  double m_lastElevation = 0.0;
  DWORD m_uiThreadId = 0;
  HCURSOR m_hBusyCursor = nullptr;

  // --- display manager
  KcScene* m_pScene = nullptr;
  KcSceneObj* m_pSceneObj = nullptr;
  std::atomic<bool> m_bStopping{false};
  std::atomic<bool> m_bDestroyed{false};
  bool m_bOverClickable = false;
  CCriticalSection m_lockA;
  TPtrList<KcDataObj> m_busyDataObjs;
  TSafeRefPtrList<KcDataObj> m_rowsPending;
  TPtrList<KcCanvasCtrl> m_createQueue;
  TPtrList<KcCanvasCtrl> m_destroyQueue;
  TRefPtrList<KcGlyph> m_pendingGlyphs;
  std::atomic<bool> m_bOutOfMemoryReported{false};
  // The end of the running idle pass's row slice (tick count); 0 outside.
  ULONGLONG m_rowSliceEnd = 0;
  // The end of the first picture's hold (tick count); 0 without one.
  ULONGLONG m_firstPictureDue = 0;
  // Whether painting asked for the picture during the hold.
  bool m_bFirstPictureOwed = false;
  KcViewpointDLP m_viewpoints;
  KcWebRequestMgr* m_pRequestMgr = nullptr;
  KcViewerState* m_pViewerState = nullptr;
  CCriticalSection m_lockB;
  TRefPtrList<KcGlyph> m_changedGlyphs;
  TSafeRefPtrList<KcGraphicCanvas> m_canvasesToRedraw;
  TSafeRefPtrList<KcGraphicCanvas> m_canvasesToUpdate;
  TSafeRefPtrList<KcGraphicCanvas> m_wormholeCanvases;
  TRefPtrList<KcNavState> m_history;
  int m_nHistoryLimit = 16;
  CCriticalSection m_lockC;
  CStringArray m_reportedErrors;
  bool m_bLoadCompleteFired = false;
  // Set while the world's initial scene has not been drawn yet.
  bool m_bStartViewPending = false;
  // The Enter key-down that clicked the default buttons last (see
  // PreTranslateMessage).
  MSG m_lastEnterKey{};
  TSafeRefPtrList<KcDataObj> m_cellsetsPending;
  // Requests of scenes and images on their way (user-interface thread).
  KcSceneRequestDLP m_sceneRequests;
  KcSceneRequest* m_pNavRequest = nullptr;
  KcImageRequestDLP m_imageRequests;
  // Held while an action is posted and while the window goes, so that no
  // action reaches a window that is already being destroyed.
  CCriticalSection m_postLock;

  DECLARE_MESSAGE_MAP()
};
