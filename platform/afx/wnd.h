// CWnd, the class library's window: a command target bound to a window
// handle, whose messages go through its message map.
//
// Windows that a CWnd creates (Create, CreateEx) or subclasses
// (SubclassWindow) get the class library's window procedure: it finds the
// window's object, records the message for Default, and calls WindowProc,
// which offers the message to OnWndMsg (commands to OnCommand and OnCmdMsg,
// notifications to OnNotify, other messages to the message map) and gives
// whatever the map does not handle to DefWindowProc: the procedure the window
// had before it was subclassed, or the system's default. An object is
// attached before the window's first message, so OnNcCreate and OnCreate
// reach it, and it is detached after WM_NCDESTROY, after which PostNcDestroy
// runs (where objects that own themselves delete themselves).
//
// The default handlers (OnPaint, OnSize ...) pass the message being handled
// to DefWindowProc; derived classes list their own handlers in their maps and
// call the base handler for the default behaviour.
//
// Wrapper members act on m_hWnd with the system calls of the same names;
// the window objects they return come from FromHandle (temporary objects
// unless the window is attached).
#pragma once

#include "platform/afx/cmd_target.h"
#include "platform/afx/cstring.h"
#include "platform/afx/dc.h"
#include "platform/afx/geometry.h"
#include "platform/afx/message_map.h"
#include "platform/gdi/gdi.h"
#include "platform/user/user.h"

class CScrollBar;
struct CCreateContext;
class CFile;
class COleControlContainer;
class COleControlSite;

// m_nFlags: the window shows tool tips for what OnToolHitTest finds.
#define WF_TOOLTIPS 0x0004
// m_nFlags: a modal loop of the window runs (RunModalLoop, a modal dialog),
// and goes on while WF_CONTINUEMODAL stays set.
#define WF_MODALLOOP 0x0008
#define WF_CONTINUEMODAL 0x0010

// RepositionBars: place the bars (reposDefault), only measure them
// (reposQuery: the rectangle left over goes to lpRectParam), or place them
// and keep lpRectParam's margins free around the left-over window (reposExtra).
#define reposDefault 0
#define reposQuery 1
#define reposExtra 2
// Tool flags of the class library's own, in the tool records that
// OnToolHitTest fills: the tool is not a button (no help when a button is
// let go), and its tip shows even while the window is inactive. The tool tip
// control does not see them.
#define TTF_NOTBUTTON 0x80000000u
#define TTF_ALWAYSTIP 0x40000000u

// The class library's window procedure, which the window classes of
// AfxRegisterWndClass and subclassed windows use.
LRESULT CALLBACK AfxWndProc(HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam);
// Handles one message for the window's object as AfxWndProc does.
LRESULT AfxCallWndProc(CWnd* pWnd, HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam);

// Registers (once) a window class of the class library with these
// attributes and returns its name: "Afx:" followed by the module, style,
// cursor, brush and icon in hexadecimal. The name stays valid for the life
// of the process. A CResourceException when the class cannot be registered.
LPCTSTR AfxRegisterWndClass(UINT nClassStyle, HCURSOR hCursor = nullptr,
                            HBRUSH hbrBackground = nullptr, HICON hIcon = nullptr);

class CWnd : public CCmdTarget {
  DECLARE_DYNCREATE(CWnd)
 public:
  CWnd() = default;
  // A window still attached is destroyed (its derived parts are gone by
  // then, so only CWnd's handling sees its last messages).
  ~CWnd() override;

  HWND m_hWnd = nullptr;

  operator HWND() const { return m_hWnd; }
  // Called on an object: a null pointer is the caller's to check.
  HWND GetSafeHwnd() const { return m_hWnd; }
  BOOL operator==(const CWnd& wnd) const { return m_hWnd == wnd.m_hWnd; }
  BOOL operator!=(const CWnd& wnd) const { return m_hWnd != wnd.m_hWnd; }

  // ------------------------------------------------------ handles and objects
  // The attached object, else a temporary one (null for a null handle).
  static CWnd* FromHandle(HWND hWnd);
  // The attached object, or null.
  static CWnd* FromHandlePermanent(HWND hWnd);
  // Binds the handle to this object without changing the window's procedure.
  BOOL Attach(HWND hWndNew);
  HWND Detach();
  // Attaches the window and gives it the class library's window procedure;
  // the old procedure becomes DefWindowProc. FALSE when the handle is not a
  // window or is attached already.
  BOOL SubclassWindow(HWND hWnd);
  BOOL SubclassDlgItem(UINT nID, CWnd* pParent);
  // Gives the window its old procedure back and detaches it.
  HWND UnsubclassWindow();
  // Called when a window has just been attached by subclassing or creation,
  // before its procedure changes.
  virtual void PreSubclassWindow();

  // ---------------------------------------------------- creation and the end
  // A child window (with WS_CHILD) of the parent with the id, or any window.
  virtual BOOL Create(LPCTSTR lpszClassName, LPCTSTR lpszWindowName, DWORD dwStyle,
                      const RECT& rect, CWnd* pParentWnd, UINT nID,
                      CCreateContext* pContext = nullptr);
  // Creates the window: PreCreateWindow may change the request (a null class
  // becomes the class library's default class "AfxWnd"); FALSE when it
  // refuses or the window is not made, and then PostNcDestroy has run.
  virtual BOOL CreateEx(DWORD dwExStyle, LPCTSTR lpszClassName, LPCTSTR lpszWindowName,
                        DWORD dwStyle, int x, int y, int nWidth, int nHeight, HWND hWndParent,
                        HMENU nIDorHMenu, LPVOID lpParam = nullptr);
  BOOL CreateEx(DWORD dwExStyle, LPCTSTR lpszClassName, LPCTSTR lpszWindowName, DWORD dwStyle,
                const RECT& rect, CWnd* pParentWnd, UINT nID, LPVOID lpParam = nullptr);
  virtual BOOL DestroyWindow();
  virtual BOOL PreCreateWindow(CREATESTRUCT& cs);
  // Runs after the window is gone and the object detached; nothing here.
  virtual void PostNcDestroy();

  // ------------------------------------------------ controls made by class id
  // Creates the control of the class (a class id, or in text "{...}" or a
  // ProgID) as a child of the parent at the pixel rectangle, its state from
  // pPersist (the rest of the file) or new, and binds this object to the
  // control's window. The parent's control container is made on first use
  // (platform/afx/ole/control_site.h). FALSE when the control is not made.
  BOOL CreateControl(REFCLSID clsid, LPCTSTR lpszWindowName, DWORD dwStyle, const RECT& rect,
                     CWnd* pParentWnd, UINT nID, CFile* pPersist = nullptr, BOOL bStorage = FALSE,
                     BSTR bstrLicKey = nullptr);
  BOOL CreateControl(LPCTSTR pszClass, LPCTSTR lpszWindowName, DWORD dwStyle, const RECT& rect,
                     CWnd* pParentWnd, UINT nID, CFile* pPersist = nullptr, BOOL bStorage = FALSE,
                     BSTR bstrLicKey = nullptr);
  // The container of this window's controls, made through the site manager
  // (the class library's own without one); FALSE when none can be made.
  BOOL InitControlContainer();
  // The control this window stands for, without a reference; null for a
  // plain window.
  LPUNKNOWN GetControlUnknown() const;
  // Sends the list and combo box strings of the DLGINIT records of the
  // resource (none: nothing to do) to this dialog's controls. FALSE for
  // damaged records or a string record that names no control.
  BOOL ExecuteDlgInit(LPCTSTR lpszResourceName);
  BOOL ExecuteDlgInit(const void* lpResource, DWORD cbResource);

  COleControlContainer* m_pCtrlCont = nullptr;  // the controls this window hosts
  COleControlSite* m_pCtrlSite = nullptr;       // the control this window stands for

  // ---------------------------------------------------------------- messages
  virtual LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam);
  // Offers the message to the map; TRUE (with the result) when handled.
  virtual BOOL OnWndMsg(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult);
  virtual LRESULT DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam);
  // DefWindowProc of the message being handled.
  LRESULT Default();
  // WM_COMMAND: a command from a menu or accelerator (ignored while its
  // update handler disables it) or a control's notification, which the
  // control may take itself (OnChildNotify); the rest goes to OnCmdMsg.
  virtual BOOL OnCommand(WPARAM wParam, LPARAM lParam);
  virtual BOOL OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* pResult);
  // A control's chance to handle the notification it sent to its parent;
  // FALSE here.
  virtual BOOL OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult);
  // A message about to be dispatched by the message loop; TRUE keeps it from
  // being dispatched. Here: tool tips see it (FilterToolTipMessage), and a
  // hosted control may take its key message as an accelerator.
  virtual BOOL PreTranslateMessage(MSG* pMsg);
  // Offers the message to PreTranslateMessage of the attached objects from
  // its window up through the parents, stopping after hWndStop.
  static BOOL WalkPreTranslateTree(HWND hWndStop, MSG* pMsg);
  LRESULT SendMessage(UINT message, WPARAM wParam = 0, LPARAM lParam = 0);
  BOOL PostMessage(UINT message, WPARAM wParam = 0, LPARAM lParam = 0);
  // Sends the message to every child (every descendant with bDeep), or only
  // to those with attached objects (bOnlyPerm, through their WindowProc).
  void SendMessageToDescendants(UINT message, WPARAM wParam = 0, LPARAM lParam = 0,
                                BOOL bDeep = TRUE, BOOL bOnlyPerm = FALSE);
  // A separate scroll bar control that serves this window; none here.
  virtual CScrollBar* GetScrollBarCtrl(int nBar) const;

  // ---------------------------------------------------------------- tool tips
  // Switches tool tips on or off for this window (WF_TOOLTIPS); returns
  // whether they were on. While on, the mouse messages of the window and its
  // children that go through PreTranslateMessage are shown to the thread's
  // tool tip control, with the tool that OnToolHitTest finds.
  BOOL EnableToolTips(BOOL bEnable = TRUE);
  // The tool under the point (client coordinates): its id, with the record
  // filled (window, id or TTF_IDISHWND, rectangle, and a text that is
  // LPSTR_TEXTCALLBACK or allocated with malloc, which the class library
  // frees); -1 for none. Here: the visible child window under the point, its
  // text asked for by TTN_NEEDTEXT.
  virtual int OnToolHitTest(CPoint point, TOOLINFO* pTI) const;
  // Passes a mouse message on to the tool tip control (see EnableToolTips).
  void FilterToolTipMessage(MSG* pMsg);
  UINT m_nFlags = 0;

  // -------------------------------------------------------- styles and text
  DWORD GetStyle() const;
  DWORD GetExStyle() const;
  // Removes and adds style bits; with nFlags, SetWindowPos applies them
  // (SWP_FRAMECHANGED ...). FALSE when nothing changed.
  BOOL ModifyStyle(DWORD dwRemove, DWORD dwAdd, UINT nFlags = 0);
  BOOL ModifyStyleEx(DWORD dwRemove, DWORD dwAdd, UINT nFlags = 0);
  int GetDlgCtrlID() const;
  int SetDlgCtrlID(int nID);
  void SetWindowText(LPCTSTR lpszString);
  int GetWindowText(LPTSTR lpszStringBuf, int nMaxCount) const;
  void GetWindowText(CString& rString) const;
  int GetWindowTextLength() const;
  BOOL SetWindowContextHelpId(DWORD dwContextHelpId);
  DWORD GetWindowContextHelpId() const;
  void SetFont(CFont* pFont, BOOL bRedraw = TRUE);
  CFont* GetFont() const;

  // ----------------------------------------------------------------- geometry
  void GetWindowRect(LPRECT lpRect) const;
  void GetClientRect(LPRECT lpRect) const;
  void MoveWindow(int x, int y, int nWidth, int nHeight, BOOL bRepaint = TRUE);
  void MoveWindow(LPCRECT lpRect, BOOL bRepaint = TRUE);
  BOOL SetWindowPos(const CWnd* pWndInsertAfter, int x, int y, int cx, int cy, UINT nFlags);
  void BringWindowToTop();
  // Centres a pop-up over the alternate owner, else its owner, else the main
  // window (over the work area when none shows), kept inside the work area;
  // a child in its parent's client area.
  void CenterWindow(CWnd* pAlternateOwner = nullptr);
  BOOL GetWindowPlacement(WINDOWPLACEMENT* lpwndpl) const;
  BOOL SetWindowPlacement(const WINDOWPLACEMENT* lpwndpl);
  void ClientToScreen(LPPOINT lpPoint) const;
  void ClientToScreen(LPRECT lpRect) const;
  void ScreenToClient(LPPOINT lpPoint) const;
  void ScreenToClient(LPRECT lpRect) const;
  // From this window's client coordinates to pwndTo's (null: the screen).
  void MapWindowPoints(CWnd* pwndTo, LPPOINT lpPoint, UINT nCount) const;
  void MapWindowPoints(CWnd* pwndTo, LPRECT lpRect) const;
  CWnd* ChildWindowFromPoint(POINT point) const;
  CWnd* ChildWindowFromPoint(POINT point, UINT nFlags) const;
  static CWnd* WindowFromPoint(POINT point);

  // ----------------------------------------------------------------- painting
  CDC* GetDC();
  CDC* GetWindowDC();
  int ReleaseDC(CDC* pDC);
  CDC* BeginPaint(LPPAINTSTRUCT lpPaint);
  void EndPaint(LPPAINTSTRUCT lpPaint);
  void Invalidate(BOOL bErase = TRUE);
  void InvalidateRect(LPCRECT lpRect, BOOL bErase = TRUE);
  void InvalidateRgn(CRgn* pRgn, BOOL bErase = TRUE);
  void ValidateRect(LPCRECT lpRect);
  void ValidateRgn(CRgn* pRgn);
  BOOL GetUpdateRect(LPRECT lpRect, BOOL bErase = FALSE);
  int GetUpdateRgn(CRgn* pRgn, BOOL bErase = FALSE);
  void UpdateWindow();
  BOOL RedrawWindow(LPCRECT lpRectUpdate = nullptr, CRgn* prgnUpdate = nullptr,
                    UINT flags = RDW_INVALIDATE | RDW_UPDATENOW | RDW_ERASE);
  // WM_SETREDRAW: switches redrawing off and on.
  void SetRedraw(BOOL bRedraw = TRUE);
  void ScrollWindow(int xAmount, int yAmount, LPCRECT lpRect = nullptr,
                    LPCRECT lpClipRect = nullptr);
  int ScrollWindowEx(int dx, int dy, LPCRECT lpRectScroll, LPCRECT lpRectClip, CRgn* prgnUpdate,
                     LPRECT lpRectUpdate, UINT flags);
  // WM_PRINT and WM_PRINTCLIENT: the window draws itself into the context.
  void Print(CDC* pDC, DWORD dwFlags) const;
  void PrintClient(CDC* pDC, DWORD dwFlags) const;

  // ------------------------------------------------------- showing and state
  BOOL ShowWindow(int nCmdShow);
  BOOL IsWindowVisible() const;
  BOOL IsWindowEnabled() const;
  BOOL EnableWindow(BOOL bEnable = TRUE);
  BOOL IsIconic() const;
  BOOL IsZoomed() const;

  // ---------------------------------------------------------------- relations
  CWnd* GetParent() const;
  CWnd* SetParent(CWnd* pWndNewParent);
  // The window set with SetOwner, else the parent.
  CWnd* GetOwner() const;
  void SetOwner(CWnd* pOwnerWnd);
  // The top-level window above this one (itself when it is top-level).
  CWnd* GetTopLevelParent() const;
  CWnd* GetDlgItem(int nID) const;
  void GetDlgItem(int nID, HWND* phWnd) const;
  CWnd* GetWindow(UINT nCmd) const;
  CWnd* GetTopWindow() const;
  CWnd* GetNextWindow(UINT nFlag = GW_HWNDNEXT) const;
  BOOL IsChild(const CWnd* pWnd) const;
  static CWnd* GetDesktopWindow();

  // ---------------------------------------------- focus, capture, activation
  static CWnd* GetFocus();
  // Returns the window that had the focus.
  CWnd* SetFocus();
  static CWnd* GetCapture();
  // Returns the window that had the capture.
  CWnd* SetCapture();
  static CWnd* GetActiveWindow();
  CWnd* SetActiveWindow();
  static CWnd* GetForegroundWindow();
  BOOL SetForegroundWindow();

  // -------------------------------------------------------------- scroll bars
  // nBar is SB_HORZ or SB_VERT (the window's own bars, or the control that
  // GetScrollBarCtrl names for the bar) or SB_CTL (this window is a scroll
  // bar control).
  int GetScrollPos(int nBar) const;
  int SetScrollPos(int nBar, int nPos, BOOL bRedraw = TRUE);
  void GetScrollRange(int nBar, LPINT lpMinPos, LPINT lpMaxPos) const;
  void SetScrollRange(int nBar, int nMinPos, int nMaxPos, BOOL bRedraw = TRUE);
  void ShowScrollBar(UINT nBar, BOOL bShow = TRUE);
  // Enables or disables the bar's control, or shows or hides the window's
  // own bar.
  void EnableScrollBarCtrl(int nBar, BOOL bEnable = TRUE);
  BOOL EnableScrollBar(int nSBFlags, UINT nArrowFlags = ESB_ENABLE_BOTH);
  BOOL SetScrollInfo(int nBar, LPSCROLLINFO lpScrollInfo, BOOL bRedraw = TRUE);
  BOOL GetScrollInfo(int nBar, LPSCROLLINFO lpScrollInfo, UINT nMask = SIF_ALL);
  // The largest position: the maximum less the page (plus one).
  int GetScrollLimit(int nBar);

  // --------------------------------------------------- bars and modal loops
  // (platform/afx/frames/bar_layout.cpp) Lets the children with ids
  // nIDFirst..nIDLast take their strips of the client area (lpRectClient, or
  // the whole) through WM_SIZEPARENT, and gives what is left to the child
  // nIDLeftOver. See reposDefault.
  void RepositionBars(UINT nIDFirst, UINT nIDLast, UINT nIDLeftOver, UINT nFlag = reposDefault,
                      LPRECT lpRectParam = nullptr, LPCRECT lpRectClient = nullptr,
                      BOOL bStretch = TRUE);
  // The descendant with the id (only those with objects when bOnlyPerm);
  // null when none.
  CWnd* GetDescendantWindow(int nID, BOOL bOnlyPerm = FALSE) const;
  // (platform/afx/dialogs/modal_state.cpp) Offers every child control's
  // command update to pTarget; with bDisableIfNoHndler, push buttons whose
  // command nobody handles are disabled.
  void UpdateDialogControls(CCmdTarget* pTarget, BOOL bDisableIfNoHndler);
  // Whether the window's modal loop goes on: WF_CONTINUEMODAL. Asked on every
  // turn of the loop, so an override may do idle work here.
  virtual BOOL ContinueModal();
  // Ends the modal loop with the result that RunModalLoop returns.
  virtual void EndModalLoop(int nResult);
  // Runs a modal loop for this window until EndModalLoop.
  int RunModalLoop(DWORD dwFlags = 0);
  int m_nModalResult = 0;

  // ------------------------------------------------------------------- timers
  UINT_PTR SetTimer(UINT_PTR nIDEvent, UINT nElapse,
                    void(CALLBACK* lpfnTimer)(HWND, UINT, UINT_PTR, DWORD));
  BOOL KillTimer(UINT_PTR nIDEvent);

 protected:
  // The procedure the window had before the class library's; null for its
  // own window classes.
  WNDPROC m_pfnSuper = nullptr;
  HWND m_hWndOwner = nullptr;

  // --------------------------------------------------------- default handlers
  afx_msg int OnCreate(LPCREATESTRUCT lpCreateStruct);
  afx_msg BOOL OnNcCreate(LPCREATESTRUCT lpCreateStruct);
  afx_msg void OnDestroy();
  // Lets the default procedure see WM_NCDESTROY, ends the thread's message
  // loop when this was its main window, detaches the window and calls
  // PostNcDestroy.
  afx_msg void OnNcDestroy();
  afx_msg void OnClose();
  afx_msg void OnPaint();
  afx_msg void OnNcPaint();
  afx_msg BOOL OnEraseBkgnd(CDC* pDC);
  afx_msg void OnSize(UINT nType, int cx, int cy);
  afx_msg void OnMove(int x, int y);
  afx_msg void OnShowWindow(BOOL bShow, UINT nStatus);
  afx_msg void OnEnable(BOOL bEnable);
  afx_msg void OnWindowPosChanging(WINDOWPOS* lpwndpos);
  afx_msg void OnWindowPosChanged(WINDOWPOS* lpwndpos);
  afx_msg void OnGetMinMaxInfo(MINMAXINFO* lpMMI);
  afx_msg void OnNcCalcSize(BOOL bCalcValidRects, NCCALCSIZE_PARAMS* lpncsp);
  afx_msg LRESULT OnNcHitTest(CPoint point);
  afx_msg void OnNcMouseMove(UINT nHitTest, CPoint point);
  afx_msg void OnNcLButtonDown(UINT nHitTest, CPoint point);
  afx_msg void OnNcLButtonUp(UINT nHitTest, CPoint point);
  afx_msg void OnNcLButtonDblClk(UINT nHitTest, CPoint point);
  afx_msg void OnNcRButtonDown(UINT nHitTest, CPoint point);
  afx_msg void OnNcRButtonUp(UINT nHitTest, CPoint point);
  afx_msg void OnActivate(UINT nState, CWnd* pWndOther, BOOL bMinimized);
  afx_msg BOOL OnNcActivate(BOOL bActive);
  afx_msg void OnActivateApp(BOOL bActive, DWORD dwThreadID);
  afx_msg int OnMouseActivate(CWnd* pDesktopWnd, UINT nHitTest, UINT message);
  afx_msg void OnChildActivate();
  afx_msg void OnParentNotify(UINT message, LPARAM lParam);
  afx_msg void OnSetFocus(CWnd* pOldWnd);
  afx_msg void OnKillFocus(CWnd* pNewWnd);
  afx_msg void OnCancelMode();
  afx_msg void OnCaptureChanged(CWnd* pWnd);
  afx_msg BOOL OnSetCursor(CWnd* pWnd, UINT nHitTest, UINT message);
  afx_msg void OnMouseMove(UINT nFlags, CPoint point);
  afx_msg void OnLButtonDown(UINT nFlags, CPoint point);
  afx_msg void OnLButtonUp(UINT nFlags, CPoint point);
  afx_msg void OnLButtonDblClk(UINT nFlags, CPoint point);
  afx_msg void OnRButtonDown(UINT nFlags, CPoint point);
  afx_msg void OnRButtonUp(UINT nFlags, CPoint point);
  afx_msg void OnRButtonDblClk(UINT nFlags, CPoint point);
  afx_msg void OnMButtonDown(UINT nFlags, CPoint point);
  afx_msg void OnMButtonUp(UINT nFlags, CPoint point);
  afx_msg void OnMButtonDblClk(UINT nFlags, CPoint point);
  afx_msg BOOL OnMouseWheel(UINT nFlags, short zDelta, CPoint pt);
  afx_msg void OnKeyDown(UINT nChar, UINT nRepCnt, UINT nFlags);
  afx_msg void OnKeyUp(UINT nChar, UINT nRepCnt, UINT nFlags);
  afx_msg void OnChar(UINT nChar, UINT nRepCnt, UINT nFlags);
  afx_msg void OnSysKeyDown(UINT nChar, UINT nRepCnt, UINT nFlags);
  afx_msg void OnSysKeyUp(UINT nChar, UINT nRepCnt, UINT nFlags);
  afx_msg void OnSysChar(UINT nChar, UINT nRepCnt, UINT nFlags);
  afx_msg void OnTimer(UINT_PTR nIDEvent);
  afx_msg void OnHScroll(UINT nSBCode, UINT nPos, CScrollBar* pScrollBar);
  afx_msg void OnVScroll(UINT nSBCode, UINT nPos, CScrollBar* pScrollBar);
  afx_msg void OnContextMenu(CWnd* pWnd, CPoint pos);
  // F1 (WM_HELP): a top-level window asks the main window for help (its
  // ID_HELP command) unless Shift, Ctrl or Alt is held; otherwise the
  // window's default.
  afx_msg BOOL OnHelpInfo(HELPINFO* pHelpInfo);
  afx_msg HBRUSH OnCtlColor(CDC* pDC, CWnd* pWnd, UINT nCtlColor);
  afx_msg void OnDrawItem(int nIDCtl, LPDRAWITEMSTRUCT lpDrawItemStruct);
  afx_msg void OnSysCommand(UINT nID, LPARAM lParam);
  afx_msg void OnSettingChange(UINT uFlags, LPCTSTR lpszSection);
  afx_msg void OnSysColorChange();
  afx_msg void OnStyleChanged(int nStyleType, LPSTYLESTRUCT lpStyleStruct);
  afx_msg UINT OnGetDlgCode();

  DECLARE_MESSAGE_MAP()

 private:
  // The creation hook of CreateEx: attaches the object being created to the
  // new window before its first message.
  static LRESULT CALLBACK CreationHook(int nCode, WPARAM wParam, LPARAM lParam);
  // The owner-draw messages (WM_DRAWITEM ...) for a control with an object
  // go to the control's OnChildNotify first; true when it took the message.
  bool ReflectOwnerDraw(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult);
  // A drag list's notification (platform/user/drag_list.h) goes to the list
  // box's object first; true when it took it.
  bool ReflectDragList(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult);
  // Closes the hosted controls and deletes their container.
  void DestroyControlContainer();
  // Closes the control this window stands for (its site goes with it).
  BOOL DestroyControlSite();
  // Offers a key message to the hosted control it is meant for.
  BOOL PreTranslateControlMessage(MSG* pMsg);
  // Gives the attached window the class library's procedure, keeping the old
  // one as m_pfnSuper.
  void TakeOverProcedure();
  // The window and bar that a scroll call acts on: the control that serves
  // a standard bar (SB_CTL), else this window.
  HWND ScrollBarWindow(int& nBar) const;
};

// The scroll bar control, which the scroll message entries name.
#include "platform/afx/scroll_bar.h"
