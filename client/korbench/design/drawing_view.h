// KcDrawingView: the base of the studio's views that show a compiled scene
// on a canvas (the scene editor now, the run-time view with its own work).
// Over the canvas view it is the studio's display manager for the scene's
// objects: it makes their execution contexts, writes what data objects and
// contexts report to the output bar (each text with its category), keeps
// the data objects that are busy placing rows, queues the creation and
// destruction of control windows for the user-interface thread, and runs
// work posted from any thread as post actions on its own window.
//
// It also owns what every scene view offers the designer: the viewer state
// the scene's formulas read, zooming with the canvas view's limits (a beep
// when a zoom is clamped), the scene's viewpoints (go to one, the home
// viewpoint "Default", save the current place as a new one, the viewpoint
// drop-down menu), centring on the origin, and the status bar's pointer
// position and zoom panes.
#pragma once

#include <atomic>
#include <mutex>

#include "axl/world/null_display_mgr.h"
#include "axl/world/viewer_state.h"
#include "client/korbench/design/undo_mgr.h"
#include "gpk/canvas/world_geometry.h"
#include "winext/views/canvas_view.h"
#include "winext/views/nav_tool_host.h"

// The message that carries a post action (wParam 0, lParam the action).
#ifndef WM_POSTACTION
#define WM_POSTACTION 0x1400
#endif

class CMenu;
class KcCanvasCtrl;
class KcCommand;
class KcDataObj;
class KcDrawing;
class KcDrawingView;
class KcPageSetup;
class KcProjectDoc;
class KcViewpoint;

// Deferred work for a drawing view: made on any thread, posted to the view
// window and run and deleted there on the user-interface thread.
class KcPostAction {
 public:
  KcPostAction() = default;
  KcPostAction(const KcPostAction&) = delete;
  KcPostAction& operator=(const KcPostAction&) = delete;
  virtual ~KcPostAction() = default;
  virtual void Run(KcDrawingView* view) = 0;
};

class KcPostCreateCanvasCtrls : public KcPostAction {
 public:
  void Run(KcDrawingView* view) override;
};

class KcPostDestroyCanvasCtrls : public KcPostAction {
 public:
  void Run(KcDrawingView* view) override;
};

// Message 12001 in a warning box.
class KcPostOutOfMemory : public KcPostAction {
 public:
  void Run(KcDrawingView* view) override;
};

// A line for the output bar, written from another thread.
class KcPostDebugText : public KcPostAction {
 public:
  KcPostDebugText(const CString& text, int category) : m_text(text), m_category(category) {}
  void Run(KcDrawingView* view) override;

 private:
  CString m_text;
  int m_category;
};

// Asks a run-time view to show its properties again (runtime_view_data.cpp);
// nothing elsewhere.
class KcPostRefreshProperties : public KcPostAction {
 public:
  void Run(KcDrawingView* view) override;
};

// Whether the canvas, and the canvas of every wormhole window on it (and
// so on down), passes mouse events to its glyphs.
void SetGlyphEventsDeep(KcGraphicCanvas* canvas, bool enable);

class KcDrawingView : public KcCanvasView, public KcNullDisplayMgr, public KiNavToolHost {
  DECLARE_DYNAMIC(KcDrawingView)
 public:
  // The output bar's categories of a text.
  enum KeOutputCategory : int { StatusText = 0, ErrorText = 1, WarningText = 2, RowsText = 3, InfoText = 4 };

  KcDrawingView();
  ~KcDrawingView() override;
  // The canvas view's redraw and the display manager's request share a
  // name.
  using KcCanvasView::RefreshCanvas;
  using KcNullDisplayMgr::RefreshCanvas;

  // The scene the view shows, or null.
  virtual KcDrawing* GetDrawing() const = 0;
  virtual bool IsRuntimeView() const { return false; }
  virtual bool IsShowingPageBreaks() const { return false; }
  KcProjectDoc* GetProjectDoc() const;

  // Hands a done command to the view's undo manager, which offers the
  // changes of the shown scene (and of the scenes it contains or that
  // contain it) for Undo and Redo in this view.
  bool RecordCommand(KcCommand* command);
  KcSceneUndoMgr* GetSceneUndoMgr() { return &m_sceneUndoMgr; }

  // Posts the action to the view window; deleted unrun when the view has
  // no window, is closing or is destroyed before it runs.
  void PostAction(KcPostAction* action);
  // The text in the output bar with its category, at once on the
  // user-interface thread, posted from any other.
  void ShowOutputText(const CString& text, int category);
  // The pointer's position (inches, default units) and the view's zoom in
  // the status bar's panes 1 to 3.
  void ShowPositionPanes(const KcWPoint& inches);
  // Whether the position panes follow the pointer (tools showing their own
  // measurements switch it off).
  void SetPointerTracking(bool on) { m_pointerTracking = on; }
  bool IsPointerTracking() const { return m_pointerTracking; }
  // The zoom shown to the user, 10000 / elevation ("" at elevation 0).
  static CString FormatZoom(double elevation);

  // ---------------------------------------------------------------- tools
  // Makes the tool current (the view takes a reference); null: the view's
  // default tool.
  virtual void SetTool(KcCanvasTool* tool) = 0;
  // Makes the view's default tool current.
  virtual void CreateDefaultTool() = 0;
  // The canvas navigation tools (nav_tools.h) ask the view through these;
  // a view without a running scene keeps the defaults of KiNavToolHost.
  KcCanvasView* GetNavView() override { return this; }
  void SetNavigationTool(KcNavigationTool* tool) override;
  void RefreshCanvasControls(KcGraphicCanvas* canvas) override { RefreshCanvas(canvas, false); }

  // ------------------------------------------------- zoom and viewpoints
  // Centres on `centre` (world units) at the zoom clamped to the canvas
  // view's limits; a clamped zoom beeps.
  void SetZoom(const KcWPoint& centre, double zoom);
  using KcCanvasView::SetZoom;
  // Goes to the viewpoint's place and zoom and empties the zoom history;
  // does not repaint.
  bool GoToViewpoint(KcViewpoint* viewpoint);
  // The scene's viewpoint "Default" (a built-in one when the scene has
  // none), with a reference; null without a scene.
  KcViewpoint* GetHomeViewpoint() const;
  // The home viewpoint, unless the view already shows it at 100%.
  void RestoreDefaultZoom();
  // The centre (inches) and the current elevation into the viewpoint.
  void SaveLocationToViewpoint(KcViewpoint* viewpoint) const;
  // The viewpoint drop-down of the restore-zoom button: one item per
  // viewpoint (30200 up), a separator, "&Viewpoints..." (30220). False
  // without a scene or for any other command.
  bool FillCommandMenu(CMenu* menu, UINT command);
  // True while closing: new work is refused.
  bool IsClosing() const { return m_closing.load(); }

  // ----------------------------------------------- busy data objects
  bool IsBusy() const;
  int GetBusyCount() const;
  HANDLE GetBusyEvent() const { return m_busyEvent; }

  // --------------------------------------------------- control windows
  virtual void CreateCanvasCtrls();
  void DestroyQueuedCanvasCtrls();
  void ClearPendingCanvasCtrls();
  // Moves the windows of the controls that asked to be placed before the
  // next paint.
  void UpdateControlPositions();
  bool HasPendingControls() const { return !m_pendingControls.IsEmpty(); }
  int GetCreationQueueLength() const { return static_cast<int>(m_creationQueue.GetCount()); }

  // --------------------------------------------------- the display manager
  KcAxlContext* CreateAxlContext(KcGraphicCanvas* canvas) override;
  bool RequestCreateWindow(KcCanvasCtrl* control) override;
  void CancelCreateWindow(KcCanvasCtrl* control) override;
  bool DestroyCanvasCtrl(KcCanvasCtrl* control) override;
  bool AddPendingGlyph(KcGlyph* glyph) override;
  void OnIssueQuery(KcDataObj* dataObject, const CString& sql, const CString& queryName) override;
  void OnQueryError(KcDataObj* dataObject, const CString& error) override;
  void OnQueryWarning(KcDataObj* dataObject, const CString& text) override;
  void OnRowsReturned(KcDataObj* dataObject, const CString& queryName, int rowCount, bool report) override;
  void OnRowsDisplayed(KcDataObj* dataObject, int itemsShown) override;
  void OnQueryCanceled() override;
  void BeginRowProcessing(KcDataObj* dataObject, KcGraphicCanvas* canvas) override;
  void EndRowProcessing(KcDataObj* dataObject, KcGraphicCanvas* canvas) override;
  void BeginItemUpdate(KcDataObj* dataObject, KcGraphicCanvas* canvas) override;
  void EndItemUpdate(KcDataObj* dataObject, KcGraphicCanvas* canvas) override;
  void ReportOutOfMemory() override;
  bool UpdateLocation(double x, double y, double zoom) override;
  void ShowStatusText(const CString& text) override;
  void OnWormholeWndDestroyed(KcGraphicCanvas* canvas) override;

  // ------------------------------------------------------- the canvas view
  void UpdateViewerState(bool changed) override;
  void InvalidateContent() override;
  void OnCanvasScrolled() override;
  void OnOutOfMemory() override;
  void ClearCanvas() override;
  void RestoreZoom() override;
  // The control windows are placed before every paint.
  void PreCanvasDraw(CDC* pDC) override;
  BOOL OnCmdMsg(UINT nID, int nCode, void* pExtra, AFX_CMDHANDLERINFO* pHandlerInfo) override;
  KcViewerState* GetViewerState() { return &m_viewerState; }

  // ------------------------------------------------------------- printing
  // The project's page setup of scenes, the print dialog (its selection
  // option chosen when the canvas has selected objects), the printer's
  // paper and orientation from the setup, then the layout; false refuses
  // the job.
  BOOL OnPreparePrinting(CPrintInfo* pInfo) override;
  // Paginates the scene at zoom 1 for the default printer's paper: a
  // zoomed view's place is kept in a viewpoint added to the scene for the
  // job; the print record and the page range go on the job.
  bool PreparePrintLayout(CPrintInfo* pInfo, KcPageSetup* pageSetup, bool selectionOnly);
  // Moves back what the pagination moved (a table across only, laid out
  // again) and empties the canvas's print maps.
  void RestoreAfterPrinting(CDC* pDC);
  void OnEndPrinting(CDC* pDC, CPrintInfo* pInfo) override;
  // The editor task bar again, then the class library's handling.
  void OnEndPrintPreview(CDC* pDC, CPrintInfo* pInfo, POINT point, CView* pView) override;
  bool HasSelectedObjects() const;

 protected:
  // Set by the derived views while they tear down what they show.
  void SetClosing(bool closing) { m_closing = closing; }

  // The scene whose commands the view's undo manager offers.
  void SetUndoDrawing(KcDrawing* drawing) { m_sceneUndoMgr.SetDrawing(drawing); }

  afx_msg int OnCreate(LPCREATESTRUCT lpcs);
  afx_msg void OnDestroy();
  // Keeps the centre the canvas shows (which scrolling may have moved) and
  // tells the scene's formulas of the new visible area.
  afx_msg void OnSize(UINT type, int cx, int cy);
  afx_msg LRESULT OnPostAction(WPARAM wParam, LPARAM lParam);
  // The regional settings again, and the content rebuilt with them.
  afx_msg void OnSettingChange(UINT flags, LPCTSTR section);
  afx_msg void OnNoEffect() {}
  afx_msg void OnRestoreDefaultZoom();
  afx_msg void OnGoToViewpoint(UINT id);
  afx_msg void OnCentreOrigin();
  afx_msg void OnSaveViewpoint();
  afx_msg void OnUpdateHasDrawing(CCmdUI* pCmdUI);
  afx_msg void OnUpdatePointerX(CCmdUI* pCmdUI);
  afx_msg void OnUpdatePointerY(CCmdUI* pCmdUI);
  afx_msg void OnUpdateZoomPane(CCmdUI* pCmdUI);
  // The navigation tools' commands (set centre, zoom in and out, pan,
  // grab; the run-time view adds enter wormhole).
  afx_msg void OnNavToolCommand(UINT id);
  afx_msg void OnUpdateNavToolCommand(CCmdUI* pCmdUI);
  DECLARE_MESSAGE_MAP()

 private:
  bool IsUserInterfaceThread() const;
  // The pointer in inches when it is inside the client area.
  bool GetPointerInches(KcWPoint& inches) const;
  void AddBusy(KcDataObj* dataObject);
  void RemoveBusy(KcDataObj* dataObject);
  // Deletes the post actions still queued for the window.
  void DeleteQueuedActions();
  // The end of a job (or of one refused while being laid out): the print
  // elevation cleared, the objects moved back, the view at the kept place
  // and that viewpoint gone from the scene, the print record freed.
  void FinishPrintJob(CDC* pDC, CPrintInfo* pInfo);

  KcSceneUndoMgr m_sceneUndoMgr;
  std::atomic<bool> m_closing{false};
  bool m_pointerTracking = true;
  std::atomic<bool> m_destroyed{false};
  mutable std::mutex m_viewLock;
  KcViewerState m_viewerState;
  HANDLE m_busyEvent;
  CList<KcDataObj*, KcDataObj*> m_busyList;
  CList<KcCanvasCtrl*, KcCanvasCtrl*> m_creationQueue;
  CList<KcCanvasCtrl*, KcCanvasCtrl*> m_destructionQueue;
  TRefPtrList<KcGlyph> m_pendingControls;
  bool m_outOfMemoryReported = false;
  DWORD m_uiThreadId;
};
