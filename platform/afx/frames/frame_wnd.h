// CFrameWnd, the window that holds a document's views, the control bars
// around them and (for a top-level frame) the menu bar.
//
// LoadFrame makes the frame from one resource id: its title (the first
// field of the string resource), menu, accelerators and icon. OnCreateClient
// makes the view that the creation context names, with the id
// AFX_IDW_PANE_FIRST. RecalcLayout places the control bars along the frame's
// edges (each bar answers WM_SIZEPARENT by taking its strip) and gives the
// rest to the pane window.
//
// Commands go to the active view (which passes them to its document and the
// document's template), then to the frame's own map, then to the
// application. The frame's idle update (WM_IDLEUPDATECMDUI) updates the menu
// bar and the control bars; the message bar (the status bar) shows the
// prompt of the menu item under the mouse and the idle prompt (string 57345)
// otherwise. BeginModalState disables the frame and the windows it owns while
// a modal window of its own runs.
#pragma once

#include "platform/afx/docview/view.h"
#include "platform/afx/lists.h"

class CControlBar;
class CDockBar;
class CMiniDockFrameWnd;
#include "platform/afx/wnd.h"


// The frame styles of the class library: the title shows the document's
// name, and that name comes before the application's.
#define FWS_ADDTOTITLE 0x00008000L
#define FWS_PREFIXTITLE 0x00004000L
#define FWS_SNAPTOBARS 0x00002000L

// The private messages of frames and their bars.
#define WM_SIZEPARENT 0x0361       // lParam: AFX_SIZEPARENTPARAMS*
#define WM_SETMESSAGESTRING 0x0362 // wParam: string id, or lParam: the text
#define WM_COMMANDHELP 0x0365      // help for the current command context
#define WM_HELPHITTEST 0x0366      // lParam: the point; answers a help context
#define WM_EXITHELPMODE 0x0367
#define WM_RECALCPARENT 0x0368
#define WM_SIZECHILD 0x0369
#define WM_KICKIDLE 0x036A
#define WM_QUERYCENTERWND 0x036B
#define WM_DISABLEMODAL 0x036C
#define WM_FLOATSTATUS 0x036D
#define WM_ACTIVATETOPLEVEL 0x036E

// The help contexts that help hit tests answer: window ids and command ids
// are offset so that both fit in one number space.
#define HID_BASE_COMMAND 0x00010000UL
#define HID_BASE_RESOURCE 0x00020000UL
#define HID_BASE_PROMPT 0x00030000UL
#define HID_BASE_CONTROL 0x00050000UL

// What RepositionBars lends the control bars: the rectangle that is left,
// and the deferred placements of the bars. bStretch asks the bars to fill
// their side.
struct AFX_SIZEPARENTPARAMS {
  HDWP hDWP;
  RECT rect;
  SIZE sizeTotal;
  BOOL bStretch;
};

class CFrameWnd : public CWnd {
  DECLARE_DYNCREATE(CFrameWnd)
 public:
  CFrameWnd();
  ~CFrameWnd() override;

  static const CRect rectDefault;

  // --------------------------------------------------------------- creation
  virtual BOOL Create(LPCTSTR lpszClassName, LPCTSTR lpszWindowName,
                      DWORD dwStyle = WS_OVERLAPPEDWINDOW, const RECT& rect = rectDefault,
                      CWnd* pParentWnd = nullptr, LPCTSTR lpszMenuName = nullptr,
                      DWORD dwExStyle = 0, CCreateContext* pContext = nullptr);
  // The frame of resource nIDResource: title, menu, accelerators, icon.
  virtual BOOL LoadFrame(UINT nIDResource, DWORD dwDefaultStyle = WS_OVERLAPPEDWINDOW | FWS_ADDTOTITLE,
                         CWnd* pParentWnd = nullptr, CCreateContext* pContext = nullptr);
  // A view of the context's class in this frame, with the id; null on failure.
  CWnd* CreateView(CCreateContext* pContext, UINT nID = AFX_IDW_PANE_FIRST);

  // ---------------------------------------------------------- views and doc
  CView* GetActiveView() const { return m_pViewActive; }
  // Makes the view the active one (its OnActivateView calls) and, with
  // bNotify, gives it the focus.
  void SetActiveView(CView* pViewNew, BOOL bNotify = TRUE);
  virtual CDocument* GetActiveDocument();
  // The frame whose view is active: this one here, the active child frame
  // of an MDI frame.
  virtual CFrameWnd* GetActiveFrame();
  // Shows the frame (nCmdShow -1: as the frame was), brought to the top.
  virtual void ActivateFrame(int nCmdShow = -1);
  // The views' OnInitialUpdate (by WM_INITIALUPDATE), an active view, then
  // ActivateFrame when bMakeVisible.
  void InitialUpdateFrame(CDocument* pDoc, BOOL bMakeVisible);
  // Updates the title from the active document (FWS_ADDTOTITLE).
  virtual void OnUpdateFrameTitle(BOOL bAddToTitle);
  void UpdateFrameTitleForDocument(LPCTSTR lpszDocName);
  const CString& GetTitle() const { return m_strTitle; }
  void SetTitle(LPCTSTR lpszTitle) { m_strTitle = lpszTitle; }
  virtual BOOL IsFrameWnd() const { return TRUE; }

  // ----------------------------------------------------------------- layout
  // Places the control bars and the pane (see the head of the file).
  virtual void RecalcLayout(BOOL bNotify = TRUE);
  // The rectangle that the bars take from each side.
  void GetBorders(LPRECT lpRect) const { *lpRect = m_rectBorder; }

  // ----------------------------------------------------------- message bar
  // The status bar (AFX_IDW_STATUS_BAR), or null.
  virtual CWnd* GetMessageBar();
  // The prompt of a command: the part of its string resource before '\n'.
  virtual void GetMessageString(UINT nID, CString& rMessage) const;
  void SetMessageText(LPCTSTR lpszText);
  void SetMessageText(UINT nID);
  // The prompt that the message bar shows now (the command id under the
  // mouse, AFX_IDS_IDLEMESSAGE when idle).
  UINT m_nIDTracking = 0;
  UINT m_nIDLastMessage = 0;

  // ------------------------------------------------------------ modal state
  // Disables the frame and its owned windows while a modal window of the
  // frame runs; nesting is counted.
  virtual void BeginModalState();
  virtual void EndModalState();
  BOOL InModalState() const { return m_cModalStack != 0; }
  void ShowOwnedWindows(BOOL bShow);

  // ------------------------------------------------------------ control bars
  // (platform/afx/bars/frame_docking.cpp and bar_state.cpp)
  void AddControlBar(CControlBar* pBar);
  void RemoveControlBar(CControlBar* pBar);
  // The bar with the id, or null.
  CControlBar* GetControlBar(UINT nID);
  // Shows or hides the bar (bDelay: at the next layout).
  void ShowControlBar(CControlBar* pBar, BOOL bShow, BOOL bDelay);
  // Makes the dock bars of the sides in dwDockStyle (CBRS_ALIGN_ flags).
  void EnableDocking(DWORD dwDockStyle);
  // Docks the bar on the side (a dock bar id, 0: the first side the bar
  // allows), at the screen rectangle when given.
  void DockControlBar(CControlBar* pBar, UINT nDockBarID = 0, LPCRECT lpRect = nullptr);
  void DockControlBar(CControlBar* pBar, CDockBar* pDockBar, LPCRECT lpRect = nullptr);
  // Floats the bar in a mini frame at the screen point.
  void FloatControlBar(CControlBar* pBar, CPoint point, DWORD dwStyle = 0x2000L);
  virtual CMiniDockFrameWnd* CreateFloatingFrame(DWORD dwStyle);
  // The bars' sides, rows, visibility and floating places in the profile
  // (sections "<name>-Summary" and "<name>-Bar<n>") and back.
  void SaveBarState(LPCTSTR lpszProfileName) const;
  void LoadBarState(LPCTSTR lpszProfileName);
  DWORD m_dwDockStyle = 0;
  CRuntimeClass* m_pFloatingFrameClass = nullptr;
  // Whether the active window is this frame or one of its floating windows:
  // the mini frames it owns that show its activation (MFS_SYNCACTIVE).
  BOOL IsActiveWithFloatingWindows() const;
  // Shows the caption of each floating window active or inactive.
  void NotifyFloatingWindows(BOOL bActive);
  // Runs the delayed layout at the next idle update.
  void DelayRecalcLayout(BOOL bNotify = TRUE);
  void DelayUpdateFrameTitle() { m_nIdleFlags |= idleTitle; }
  CPtrList m_listControlBars;

  // ------------------------------------------------------------------- routing
  BOOL OnCmdMsg(UINT nID, int nCode, void* pExtra, AFX_CMDHANDLERINFO* pHandlerInfo) override;
  BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
  // The frame's accelerators, then the base.
  BOOL PreTranslateMessage(MSG* pMsg) override;
  HACCEL GetDefaultAccelerator();
  void PostNcDestroy() override;
  BOOL PreCreateWindow(CREATESTRUCT& cs) override;

  BOOL m_bAutoMenuEnable = TRUE;  // idle updates disable menu items without handlers
  int m_nWindow = -1;             // the frame's number among its document's (":2"), -1 none
  HMENU m_hMenuDefault = nullptr;
  HACCEL m_hAccelTable = nullptr;
  UINT m_nIDHelp = 0;
  BOOL m_bHelpMode = FALSE;

  enum IdleFlags { idleMenu = 1, idleTitle = 2, idleNotify = 4, idleLayout = 8 };
  UINT m_nIdleFlags = 0;

 protected:
  virtual BOOL OnCreateClient(LPCREATESTRUCT lpcs, CCreateContext* pContext);
  // The help id and the title (the first field of string nIDResource) of a
  // frame loaded from its resource.
  void LoadFrameTitle(UINT nIDResource);
  // The frame's icon and class for LoadFrame.
  LPCTSTR GetIconWndClass(DWORD dwDefaultStyle, UINT nIDResource);
  int OnCreateHelper(LPCREATESTRUCT lpcs, CCreateContext* pContext);
  virtual void OnSetPreviewMode(BOOL bPreview);

  afx_msg int OnCreate(LPCREATESTRUCT lpCreateStruct);
  afx_msg void OnDestroy();
  afx_msg void OnClose();
  afx_msg void OnSize(UINT nType, int cx, int cy);
  afx_msg void OnSetFocus(CWnd* pOldWnd);
  afx_msg BOOL OnEraseBkgnd(CDC* pDC);
  afx_msg void OnActivate(UINT nState, CWnd* pWndOther, BOOL bMinimized);
  afx_msg BOOL OnNcActivate(BOOL bActive);
  afx_msg LRESULT OnIdleUpdateCmdUI(WPARAM wParam, LPARAM lParam);
  afx_msg LRESULT OnSetMessageString(WPARAM wParam, LPARAM lParam);
  afx_msg LRESULT OnCommandHelp(WPARAM wParam, LPARAM lParam);
  afx_msg LRESULT OnHelpHitTest(WPARAM wParam, LPARAM lParam);
  afx_msg void OnMenuSelect(UINT nItemID, UINT nFlags, HMENU hSysMenu);
  afx_msg void OnEnterIdle(UINT nWhy, CWnd* pWho);
  afx_msg void OnInitMenuPopup(CMenu* pPopupMenu, UINT nIndex, BOOL bSysMenu);
  afx_msg BOOL OnBarCheck(UINT nID);
  afx_msg void OnUpdateControlBarMenu(CCmdUI* pCmdUI);
  afx_msg void OnHelp();
  afx_msg void OnContextHelp();

  CView* m_pViewActive = nullptr;
  CString m_strTitle;
  DWORD m_dwFrameStyle = 0;  // the FWS_ styles the frame was created with
  BOOL m_bOwnsMenu = FALSE;  // m_hMenuDefault was loaded by the frame
  CRect m_rectBorder;
  int m_cModalStack = 0;
  HWND* m_phWndDisable = nullptr;  // the owned windows disabled by BeginModalState
  BOOL m_bInRecalcLayout = FALSE;
  friend class CView;
  friend class CWinApp;

  DECLARE_MESSAGE_MAP()
};

// The frame that holds the window: its nearest ancestor that is a
// CFrameWnd (null when none).
CFrameWnd* AfxGetParentFrame(const CWnd* pWnd);
