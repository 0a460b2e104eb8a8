// KcMainFrame: the studio's one top-level window, an MDI frame. It holds
// the status bar (with a progress bar over it), a rebar of five tool bars
// (main 59392, alignment 47529, navigation 36884, format 36889, formula
// 36888), the docking bars (output 36881, world manager 36882, palette
// 36887, object inspector 36885) and the editor task bar (36890). It runs
// the start-up work once, keeps one bar layout per kind of editor window,
// offers commands first to the docking bar the user works in, opens and
// activates the scene, query and world frames, and takes the output lines
// and the work that other threads post.
//
// Posted work is message 0x1400 (WM_POSTACTION) with a code in wParam and
// an object in lParam: 0 runs and deletes a KcUpdateUISyncObject (output
// lines from any thread, calls on this thread), 1, 2 and 7 end a catalogue
// load (loaded, failed, cancelled), 3 a child frame went, 4 the start-up
// work, 5 a workbook's database opened, 6 a message record of the database
// library. WM_DBMS_DISCONNECT (2071) disconnects a database whose
// connection died.
//
// The bar layouts live in the profile: "MainFrameBars" (design and no
// editor window), "MainFrameBarsRT" (a scene's run-time view) and one
// section per child-frame class; a layout is read only when the version that
// wrote it is the one running.
#pragma once

#include <functional>
#include <mutex>
#include <unordered_set>

#include "client/korbench/shell/output_sink.h"
#include "platform/afx/bars/bars.h"
#include "platform/afx/controls/calendar_rebar.h"
#include "platform/afx/controls/common_controls.h"
#include "platform/afx/frames/mdi_frames.h"
#include "winext/app/registry_settings.h"

class CMDIChildWnd;
class KcDataFrame;
class KcDbms;
class KcDrawing;
class KcDrawingNode;
class KcMainFrame;
class KcNewDataSourceDlg;
class KcPropertyBag;
class KcEditorTaskBar;
class KcFormatBar;
class KcFormulaBar;
class KcGraphicsFrame;
class KcNavigationToolBar;
class KcObjectInspectorBar;
class KcOutputBar;
class KcPaletteManagerBar;
class KcProjectDoc;
class KcQuery;
class KcWorldFrame;
class KcWorldManagerBar;
class KcWorldTree;

#ifndef WM_POSTACTION
#define WM_POSTACTION 0x1400
#endif
inline constexpr UINT WM_DBMS_DISCONNECT = 0x0817;
inline constexpr UINT WM_FILL_WORKBOOK_COMBO = 0xB943;
inline constexpr UINT WM_SELECT_WORKBOOK = 0xB944;
inline constexpr UINT WM_GET_WORKBOOK_DBMS = 0xB945;
inline constexpr UINT WM_FILL_TABLE_COMBO = 0xB946;

// The status bar: four panes (the message and 47002 to 47004, 50 pixels
// each) and a hidden progress bar that covers it whole when shown.
class KcStatusBar : public CStatusBar {
  DECLARE_DYNAMIC(KcStatusBar)
 public:
  CProgressCtrl& GetProgress() { return m_progress; }

 protected:
  afx_msg int OnCreate(LPCREATESTRUCT lpCreateStruct);
  afx_msg void OnSize(UINT nType, int cx, int cy);
  DECLARE_MESSAGE_MAP()

 private:
  CProgressCtrl m_progress;
};

// An output line posted from any thread.
class KcDebugText : public KcUpdateUISyncObject {
 public:
  KcDebugText(KcMainFrame* frame, const CString& text, int kind) : m_frame(frame), m_text(text), m_kind(kind) {}
  void Execute() override;

 private:
  KcMainFrame* m_frame;
  CString m_text;
  int m_kind;
};

// A call posted to the user-interface thread.
class KcPostedCall : public KcUpdateUISyncObject {
 public:
  explicit KcPostedCall(std::function<void()> call) : m_call(std::move(call)) {}
  void Execute() override { m_call(); }

 private:
  std::function<void()> m_call;
};

class KcMainFrame : public CMDIFrameWnd, public KiOutputListener {
  DECLARE_DYNAMIC(KcMainFrame)
 public:
  KcMainFrame();
  ~KcMainFrame() override;

  // The window from resource 17100 with the given size (0: the saved
  // placement, else the default), hidden until shown.
  bool Create(int width = 0, int height = 0);

  // --------------------------------------------------------------- bars
  KcStatusBar* GetStatusBar() { return &m_statusBar; }
  CProgressCtrl* GetStatusProgress() { return &m_statusBar.GetProgress(); }
  KcOutputBar* GetOutputBar() const { return m_outputBar; }
  KcWorldManagerBar* GetWorldManagerBar() const { return m_worldManagerBar; }
  KcPaletteManagerBar* GetPaletteBar() const { return m_paletteBar; }
  KcObjectInspectorBar* GetObjectInspectorBar() const { return m_objectInspectorBar; }
  KcFormulaBar* GetFormulaBar() const { return m_formulaBar; }
  KcFormatBar* GetFormatBar() const { return m_formatBar; }
  KcEditorTaskBar* GetEditorTaskBar() const { return m_editorTaskBar; }
  KcNavigationToolBar* GetNavigationBar() const { return m_navigationBar; }
  // The world tree of the world manager bar (null before its window).
  KcWorldTree* GetWorldTree() const;

  // Shows or hides the control bar of the id when its visibility differs.
  void ShowBar(UINT nID, bool bShow);
  // Dockable on every side, or floated at its last floating place (aligned
  // top) and not dockable.
  void SetBarDockable(UINT nID, bool bDockable);
  // The editor task bar on the bottom edge, or the top.
  void SetEditorTaskBarStyle(bool bBottom);
  // The bar layout of the section (a dock state only when the last version
  // run is the current one; else the default layout); without the side bars
  // the object inspector and palette bars are hidden.
  void LoadBarState(LPCTSTR section, bool bShowSideBars);
  // The bar layout into the section, then the current version as the last
  // version run.
  void SaveBarState(LPCTSTR section);
  // The name of the child-frame class whose layout is in force.
  const CString& GetLayoutClass() const { return m_layoutClass; }

  // ------------------------------------------------------ active windows
  // Called by the child frames when the MDI activation changes: the layout
  // of the newly active frame's class is loaded (scene frames keep theirs
  // in "MainFrameBars" and "MainFrameBarsRT"); a deactivated frame saves
  // its class's layout.
  void OnChildActivate(bool bActivated, CMDIChildWnd* pActivated, CMDIChildWnd* pDeactivated);
  // The docking bar or child frame the user clicked into last; null passes
  // the role to the visible world manager bar (or none).
  void SetActiveBar(CWnd* pBar);
  CWnd* GetActiveBar() const { return m_activeBar; }
  // Visible and the last active bar, or holding the focus.
  bool IsBarActive(CWnd* pBar) const;
  // Null while closing; the world manager bar's document when it is active;
  // else the active child's document; else the class library's.
  CDocument* GetActiveDocument() override;

  // -------------------------------------------------------- child frames
  // Activates (restoring it) a frame of the document showing the drawing in
  // an accepted mode (bit 0 design, bit 1 run) and shows the node there;
  // else opens a new frame. Null for no document or drawing.
  KcGraphicsFrame* ShowScene(KcProjectDoc* pDocument, KcDrawing* pDrawing, KcPropertyBag* pNode, int nFrameKinds);
  KcGraphicsFrame* OpenSceneFrame(KcProjectDoc* pDocument, KcDrawing* pDrawing, KcPropertyBag* pNode,
                                  bool bMakeVisible);
  // The query frame of the document showing the query in one of the views
  // (0x10 data sheet, 0x20 diagram, 0x40 SQL), or a new one.
  KcDataFrame* ShowDataItem(KcProjectDoc* pDocument, KcQuery* pQuery, int nViewFlags);
  KcDataFrame* OpenDataFrame(KcProjectDoc* pDocument, KcQuery* pQuery, bool bMakeVisible);
  KcWorldFrame* OpenWorldFrame(KcProjectDoc* pDocument, bool bMakeVisible);

  // --------------------------------------------------------------- output
  // Appends a line to the output bar in the kind's colour; false without a
  // window or while closing. The output listener the frame replaced when it
  // opened hears the line too; without one, a hidden frame (tools that run
  // the studio without showing it) writes it to standard error.
  bool AddOutputMessage(const CString& strText, int nKind);
  void OnOutputMessage(const CString& text, int kind) override { AddOutputMessage(text, kind); }
  // From any thread: the line is posted (code 0).
  void PostOutputMessage(const CString& strText, int nKind);
  // The status bar's message pane.
  void SetStatusText(const CString& strText) { SetMessageText(strText); }
  // From any thread: posts the object (code 0), or deletes it at once when
  // the frame has no window or is closing. The frame owns what it posted
  // until the object runs; whatever never ran goes with the frame.
  bool PostSyncObject(KcUpdateUISyncObject* pObject);

  // The posted work of message 0x1400 (see the head of the file).
  LRESULT PostFrameAction(WPARAM wCode, LPARAM lObject);
  // Hears every code after it was handled (a dialog that waits for a load).
  void SetFrameActionListener(std::function<void(WPARAM, LPARAM)> listener) { m_listener = std::move(listener); }
  // The dialog that waits for a catalogue load; closed by code 1.
  void SetWaitingDataSourceDialog(KcNewDataSourceDlg* pDialog) { m_waitingDialog = pDialog; }
  bool IsClosing() const { return m_bClosing; }
  bool IsStartUpDone() const { return m_bStartUpDone; }

  // Opens the file of the folder beside the program through the desktop's
  // opener; a missing file shows 51888 with its path.
  void OpenTutorialPage(const CString& folder, const CString& file);

  // ----------------------------------------------------- the class library
  BOOL OnCmdMsg(UINT nID, int nCode, void* pExtra, AFX_CMDHANDLERINFO* pHandlerInfo) override;
  BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
  BOOL PreTranslateMessage(MSG* pMsg) override;
  BOOL PreCreateWindow(CREATESTRUCT& cs) override;
  void RecalcLayout(BOOL bNotify = TRUE) override;
  void OnUpdateFrameTitle(BOOL bAddToTitle) override;
  void BeginModalState() override;

 protected:
  afx_msg int OnCreate(LPCREATESTRUCT lpCreateStruct);
  afx_msg void OnClose();
  afx_msg void OnDestroy();
  afx_msg void OnShowWindow(BOOL bShow, UINT nStatus);
  afx_msg void OnActivate(UINT nState, CWnd* pWndOther, BOOL bMinimized);
  afx_msg void OnActivateApp(BOOL bActive, DWORD dwThreadID);
  afx_msg LRESULT OnIdleUpdateCmdUI(WPARAM wParam, LPARAM lParam);
  afx_msg LRESULT OnPostAction(WPARAM wParam, LPARAM lParam);
  afx_msg LRESULT OnDbmsDisconnect(WPARAM wParam, LPARAM lParam);
  afx_msg LRESULT OnFillWorkbookCombo(WPARAM wParam, LPARAM lParam);
  afx_msg LRESULT OnSelectWorkbook(WPARAM wParam, LPARAM lParam);
  afx_msg LRESULT OnGetWorkbookDbms(WPARAM wParam, LPARAM lParam);
  afx_msg LRESULT OnFillTableCombo(WPARAM wParam, LPARAM lParam);
  // WM_COPYDATA: the host's payload (a copy) for the application, when the
  // sender (wParam) is the host window of the exchange; else 0, dropped.
  afx_msg LRESULT OnCopyData(WPARAM wParam, LPARAM lParam);
  afx_msg void OnToolBarDropDown(NMHDR* pNotify, LRESULT* pResult);
  afx_msg BOOL OnToggleBar(UINT nID);
  afx_msg void OnUpdateToggleBar(CCmdUI* pCmdUI);
  afx_msg BOOL OnFocusBar(UINT nID);
  afx_msg void OnCloseAllWindows();
  afx_msg void OnNextWindow();
  afx_msg void OnPreviousWindow();
  afx_msg void OnCloseWindow();
  afx_msg void OnUpdateAlwaysEnabled(CCmdUI* pCmdUI);
  afx_msg void OnUpdateEmptyPane(CCmdUI* pCmdUI);
  afx_msg void OnHelpOverview();
  afx_msg void OnTutorial();
  afx_msg void OnIgnoredCommand();
  DECLARE_MESSAGE_MAP()

 private:
  bool CreateBars();
  // Offers the command to the active docking bars; true when one took it.
  bool RouteBarCommand(UINT nID, int nCode, void* pExtra, AFX_CMDHANDLERINFO* pHandlerInfo);
  // IsBarActive with the focus already looked up.
  bool IsBarActive(CWnd* pBar, HWND focus) const;
  void LayOutDefaultBars(LPCTSTR section);
  void RunStartUpWork(KcProjectDoc* pDocument);
  CControlBar* FindBar(UINT nID);

  KcStatusBar m_statusBar;
  CReBar m_reBar;
  CToolBar m_mainToolBar;
  CToolBar m_alignToolBar;
  KcNavigationToolBar* m_navigationBar;
  KcFormatBar* m_formatBar;
  KcFormulaBar* m_formulaBar;
  KcWorldManagerBar* m_worldManagerBar;
  KcPaletteManagerBar* m_paletteBar;
  KcObjectInspectorBar* m_objectInspectorBar;
  KcOutputBar* m_outputBar;
  KcEditorTaskBar* m_editorTaskBar;

  CString m_layoutClass;
  CWnd* m_activeBar = nullptr;
  KcNewDataSourceDlg* m_waitingDialog = nullptr;
  bool m_bStartUpDone = false;
  bool m_bClosing = false;
  // The posted objects that have not run yet (see PostSyncObject).
  std::mutex m_postLock;
  std::unordered_set<KcUpdateUISyncObject*> m_pendingPosts;
  bool m_bPostsClosed = false;
  KiOutputListener* m_previousListener = nullptr;
  bool m_bApplicationActive = false;
  bool m_bInRecalcLayout = false;
  HWND m_hWndRememberedFocus = nullptr;
  int m_nCreateWidth = 0;
  int m_nCreateHeight = 0;
  std::function<void(WPARAM, LPARAM)> m_listener;
};

// The studio's main frame with a window, or null.
KcMainFrame* GetStudioMainFrame();
