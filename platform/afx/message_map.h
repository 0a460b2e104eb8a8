// The entries of message maps: each names a handler and says how the
// message's parameters become the handler's arguments, with the class
// library's handler signatures. Entries are written between
// BEGIN_MESSAGE_MAP and END_MESSAGE_MAP (platform/afx/cmd_target.h), where
// ThisClass names the class whose map it is; the handler is called by name
// on ThisClass, so a handler of a base class serves when ThisClass has none.
//
// Window-message handlers (the class's own, or CWnd's defaults, which pass
// the message on to the window's default procedure):
//   ON_WM_CREATE        int OnCreate(LPCREATESTRUCT)         (-1 refuses)
//   ON_WM_NCCREATE      BOOL OnNcCreate(LPCREATESTRUCT)
//   ON_WM_DESTROY       void OnDestroy()
//   ON_WM_NCDESTROY     void OnNcDestroy()
//   ON_WM_CLOSE         void OnClose()
//   ON_WM_PAINT         void OnPaint()
//   ON_WM_NCPAINT       void OnNcPaint()
//   ON_WM_ERASEBKGND    BOOL OnEraseBkgnd(CDC*)
//   ON_WM_SIZE          void OnSize(UINT nType, int cx, int cy)
//   ON_WM_MOVE          void OnMove(int x, int y)
//   ON_WM_SHOWWINDOW    void OnShowWindow(BOOL bShow, UINT nStatus)
//   ON_WM_ENABLE        void OnEnable(BOOL bEnable)
//   ON_WM_WINDOWPOSCHANGING, ON_WM_WINDOWPOSCHANGED
//                       void On...(WINDOWPOS*)
//   ON_WM_GETMINMAXINFO void OnGetMinMaxInfo(MINMAXINFO*)
//   ON_WM_NCCALCSIZE    void OnNcCalcSize(BOOL bCalcValidRects, NCCALCSIZE_PARAMS*)
//   ON_WM_NCHITTEST     LRESULT OnNcHitTest(CPoint)           (screen point)
//   ON_WM_NCMOUSEMOVE, ON_WM_NCLBUTTONDOWN, ON_WM_NCLBUTTONUP,
//   ON_WM_NCLBUTTONDBLCLK, ON_WM_NCRBUTTONDOWN, ON_WM_NCRBUTTONUP
//                       void On...(UINT nHitTest, CPoint)     (screen point)
//   ON_WM_ACTIVATE      void OnActivate(UINT nState, CWnd* pWndOther, BOOL bMinimized)
//   ON_WM_NCACTIVATE    BOOL OnNcActivate(BOOL bActive)
//   ON_WM_ACTIVATEAPP   void OnActivateApp(BOOL bActive, DWORD dwThreadID)
//   ON_WM_MOUSEACTIVATE int OnMouseActivate(CWnd* pDesktopWnd, UINT nHitTest, UINT message)
//   ON_WM_CHILDACTIVATE void OnChildActivate()
//   ON_WM_PARENTNOTIFY  void OnParentNotify(UINT message, LPARAM lParam)
//   ON_WM_SETFOCUS      void OnSetFocus(CWnd* pOldWnd)
//   ON_WM_KILLFOCUS     void OnKillFocus(CWnd* pNewWnd)
//   ON_WM_CANCELMODE    void OnCancelMode()
//   ON_WM_CAPTURECHANGED void OnCaptureChanged(CWnd* pWnd)
//   ON_WM_SETCURSOR     BOOL OnSetCursor(CWnd* pWnd, UINT nHitTest, UINT message)
//   ON_WM_MOUSEMOVE, ON_WM_LBUTTONDOWN, ON_WM_LBUTTONUP, ON_WM_LBUTTONDBLCLK,
//   ON_WM_RBUTTONDOWN, ON_WM_RBUTTONUP, ON_WM_RBUTTONDBLCLK,
//   ON_WM_MBUTTONDOWN, ON_WM_MBUTTONUP, ON_WM_MBUTTONDBLCLK
//                       void On...(UINT nFlags, CPoint point) (client point)
//   ON_WM_MOUSEWHEEL    BOOL OnMouseWheel(UINT nFlags, short zDelta, CPoint pt) (screen point)
//   ON_WM_KEYDOWN, ON_WM_KEYUP, ON_WM_CHAR, ON_WM_SYSKEYDOWN, ON_WM_SYSKEYUP,
//   ON_WM_SYSCHAR       void On...(UINT nChar, UINT nRepCnt, UINT nFlags)
//   ON_WM_TIMER         void OnTimer(UINT_PTR nIDEvent)
//   ON_WM_HSCROLL, ON_WM_VSCROLL
//                       void On...(UINT nSBCode, UINT nPos, CScrollBar* pScrollBar)
//   ON_WM_CONTEXTMENU   void OnContextMenu(CWnd* pWnd, CPoint pos) (screen point)
//   ON_WM_HELPINFO      BOOL OnHelpInfo(HELPINFO* pHelpInfo)
//   ON_WM_CTLCOLOR      HBRUSH OnCtlColor(CDC* pDC, CWnd* pWnd, UINT nCtlColor)
//                       (every WM_CTLCOLOR... message; nCtlColor is CTLCOLOR_...)
//   ON_WM_DRAWITEM      void OnDrawItem(int nIDCtl, LPDRAWITEMSTRUCT)
//   ON_WM_SYSCOMMAND    void OnSysCommand(UINT nID, LPARAM lParam)
//   ON_WM_SETTINGCHANGE void OnSettingChange(UINT uFlags, LPCTSTR lpszSection)
//   ON_WM_SYSCOLORCHANGE void OnSysColorChange()
//   ON_WM_STYLECHANGED  void OnStyleChanged(int nStyleType, LPSTYLESTRUCT)
//   ON_WM_GETDLGCODE    UINT OnGetDlgCode()
//   ON_WM_MENUSELECT    void OnMenuSelect(UINT nItemID, UINT nFlags, HMENU hSysMenu)
//   ON_WM_ENTERIDLE     void OnEnterIdle(UINT nWhy, CWnd* pWho)
//   ON_WM_INITMENUPOPUP void OnInitMenuPopup(CMenu* pPopupMenu, UINT nIndex, BOOL bSysMenu)
//                       (needs platform/afx/frames/menu.h)
//   ON_MESSAGE(message, fn), ON_REGISTERED_MESSAGE(nMessageVariable, fn)
//                       LRESULT fn(WPARAM, LPARAM)
//
// Commands and notifications (routed by OnCmdMsg):
//   ON_COMMAND(id, fn)                     void fn()
//   ON_COMMAND_EX(id, fn)                  BOOL fn(UINT nID)  (FALSE: not handled)
//   ON_COMMAND_RANGE(id, idLast, fn)       void fn(UINT nID)
//   ON_COMMAND_EX_RANGE(id, idLast, fn)    BOOL fn(UINT nID)  (FALSE: not handled)
//   ON_UPDATE_COMMAND_UI(id, fn)           void fn(CCmdUI*)
//   ON_UPDATE_COMMAND_UI_RANGE(id, idLast, fn) void fn(CCmdUI*)
//   ON_CONTROL(code, id, fn)               void fn()   (a control's WM_COMMAND code)
//   ON_NOTIFY(code, id, fn)                void fn(NMHDR*, LRESULT*)
//   ON_NOTIFY_EX(code, id, fn)             BOOL fn(UINT nID, NMHDR*, LRESULT*)
//
// The arguments that are windows or device contexts are the objects of the
// handles (temporary ones when nothing is attached); the point arguments are
// the signed 16-bit coordinates packed into lParam.
#pragma once

#include "platform/afx/cmd_target.h"

// The kinds of WM_CTLCOLOR... message, as OnCtlColor receives them.
#define CTLCOLOR_MSGBOX 0
#define CTLCOLOR_EDIT 1
#define CTLCOLOR_LISTBOX 2
#define CTLCOLOR_BTN 3
#define CTLCOLOR_DLG 4
#define CTLCOLOR_SCROLLBAR 5
#define CTLCOLOR_STATIC 6
// The entry that takes every WM_CTLCOLOR... message.
#define WM_CTLCOLOR 0x0019

// An entry for a window message whose handler the body calls on pThis, with
// the message in call.
#define KOR_WINDOW_MESSAGE_ENTRY(message, body)                                        \
  {message,                                                                            \
   0,                                                                                  \
   0,                                                                                  \
   0,                                                                                  \
   [](CCmdTarget* pTarget, [[maybe_unused]] korvane::afx::MessageCall& call) -> BOOL { \
     [[maybe_unused]] ThisClass* pThis = static_cast<ThisClass*>(pTarget);             \
     body;                                                                             \
     return TRUE;                                                                      \
   },                                                                                  \
   nullptr},

#define KOR_PACKED_POINT(lParam) CPoint(static_cast<DWORD>(lParam))
#define KOR_WINDOW_OF(handle) CWnd::FromHandle(reinterpret_cast<HWND>(handle))

#define ON_WM_CREATE()      \
  KOR_WINDOW_MESSAGE_ENTRY( \
      WM_CREATE, call.lResult = pThis->OnCreate(reinterpret_cast<LPCREATESTRUCT>(call.lParam)))
#define ON_WM_NCCREATE()                                                  \
  KOR_WINDOW_MESSAGE_ENTRY(WM_NCCREATE, call.lResult = pThis->OnNcCreate( \
                                            reinterpret_cast<LPCREATESTRUCT>(call.lParam)))
#define ON_WM_DESTROY() KOR_WINDOW_MESSAGE_ENTRY(WM_DESTROY, pThis->OnDestroy())
#define ON_WM_NCDESTROY() KOR_WINDOW_MESSAGE_ENTRY(WM_NCDESTROY, pThis->OnNcDestroy())
#define ON_WM_CLOSE() KOR_WINDOW_MESSAGE_ENTRY(WM_CLOSE, pThis->OnClose())
#define ON_WM_PAINT() KOR_WINDOW_MESSAGE_ENTRY(WM_PAINT, pThis->OnPaint())
#define ON_WM_NCPAINT() KOR_WINDOW_MESSAGE_ENTRY(WM_NCPAINT, pThis->OnNcPaint())
#define ON_WM_ERASEBKGND()  \
  KOR_WINDOW_MESSAGE_ENTRY( \
      WM_ERASEBKGND,        \
      call.lResult = pThis->OnEraseBkgnd(CDC::FromHandle(reinterpret_cast<HDC>(call.wParam))))
#define ON_WM_SIZE()                                                              \
  KOR_WINDOW_MESSAGE_ENTRY(WM_SIZE, pThis->OnSize(static_cast<UINT>(call.wParam), \
                                                  LOWORD(call.lParam), HIWORD(call.lParam)))
#define ON_WM_MOVE()                                                                       \
  KOR_WINDOW_MESSAGE_ENTRY(WM_MOVE, pThis->OnMove(static_cast<SHORT>(LOWORD(call.lParam)), \
                                                  static_cast<SHORT>(HIWORD(call.lParam))))
#define ON_WM_SHOWWINDOW()                                                                    \
  KOR_WINDOW_MESSAGE_ENTRY(WM_SHOWWINDOW, pThis->OnShowWindow(static_cast<BOOL>(call.wParam), \
                                                              static_cast<UINT>(call.lParam)))
#define ON_WM_ENABLE() \
  KOR_WINDOW_MESSAGE_ENTRY(WM_ENABLE, pThis->OnEnable(static_cast<BOOL>(call.wParam)))
#define ON_WM_WINDOWPOSCHANGING()                \
  KOR_WINDOW_MESSAGE_ENTRY(WM_WINDOWPOSCHANGING, \
                           pThis->OnWindowPosChanging(reinterpret_cast<WINDOWPOS*>(call.lParam)))
#define ON_WM_WINDOWPOSCHANGED()                \
  KOR_WINDOW_MESSAGE_ENTRY(WM_WINDOWPOSCHANGED, \
                           pThis->OnWindowPosChanged(reinterpret_cast<WINDOWPOS*>(call.lParam)))
#define ON_WM_GETMINMAXINFO()                \
  KOR_WINDOW_MESSAGE_ENTRY(WM_GETMINMAXINFO, \
                           pThis->OnGetMinMaxInfo(reinterpret_cast<MINMAXINFO*>(call.lParam)))
#define ON_WM_NCCALCSIZE()                                                     \
  KOR_WINDOW_MESSAGE_ENTRY(WM_NCCALCSIZE,                                      \
                           pThis->OnNcCalcSize(static_cast<BOOL>(call.wParam), \
                                               reinterpret_cast<NCCALCSIZE_PARAMS*>(call.lParam)))
#define ON_WM_NCHITTEST()                \
  KOR_WINDOW_MESSAGE_ENTRY(WM_NCHITTEST, \
                           call.lResult = pThis->OnNcHitTest(KOR_PACKED_POINT(call.lParam)))

#define KOR_NONCLIENT_MOUSE_ENTRY(message, handler) \
  KOR_WINDOW_MESSAGE_ENTRY(                         \
      message, pThis->handler(static_cast<UINT>(call.wParam), KOR_PACKED_POINT(call.lParam)))
#define ON_WM_NCMOUSEMOVE() KOR_NONCLIENT_MOUSE_ENTRY(WM_NCMOUSEMOVE, OnNcMouseMove)
#define ON_WM_NCLBUTTONDOWN() KOR_NONCLIENT_MOUSE_ENTRY(WM_NCLBUTTONDOWN, OnNcLButtonDown)
#define ON_WM_NCLBUTTONUP() KOR_NONCLIENT_MOUSE_ENTRY(WM_NCLBUTTONUP, OnNcLButtonUp)
#define ON_WM_NCLBUTTONDBLCLK() KOR_NONCLIENT_MOUSE_ENTRY(WM_NCLBUTTONDBLCLK, OnNcLButtonDblClk)
#define ON_WM_NCRBUTTONDOWN() KOR_NONCLIENT_MOUSE_ENTRY(WM_NCRBUTTONDOWN, OnNcRButtonDown)
#define ON_WM_NCRBUTTONUP() KOR_NONCLIENT_MOUSE_ENTRY(WM_NCRBUTTONUP, OnNcRButtonUp)

#define ON_WM_ACTIVATE()                                                                      \
  KOR_WINDOW_MESSAGE_ENTRY(WM_ACTIVATE,                                                       \
                           pThis->OnActivate(LOWORD(call.wParam), KOR_WINDOW_OF(call.lParam), \
                                             static_cast<BOOL>(HIWORD(call.wParam))))
#define ON_WM_NCACTIVATE() \
  KOR_WINDOW_MESSAGE_ENTRY(WM_NCACTIVATE, call.lResult = pThis->OnNcActivate(static_cast<BOOL>(call.wParam)))
#define ON_WM_ACTIVATEAPP()                                                                     \
  KOR_WINDOW_MESSAGE_ENTRY(WM_ACTIVATEAPP, pThis->OnActivateApp(static_cast<BOOL>(call.wParam), \
                                                                static_cast<DWORD>(call.lParam)))
#define ON_WM_MOUSEACTIVATE()                                  \
  KOR_WINDOW_MESSAGE_ENTRY(                                    \
      WM_MOUSEACTIVATE, call.lResult = pThis->OnMouseActivate( \
                            KOR_WINDOW_OF(call.wParam), LOWORD(call.lParam), HIWORD(call.lParam)))
#define ON_WM_CHILDACTIVATE() KOR_WINDOW_MESSAGE_ENTRY(WM_CHILDACTIVATE, pThis->OnChildActivate())
#define ON_WM_PARENTNOTIFY() \
  KOR_WINDOW_MESSAGE_ENTRY(WM_PARENTNOTIFY, pThis->OnParentNotify(LOWORD(call.wParam), call.lParam))
#define ON_WM_SETFOCUS() \
  KOR_WINDOW_MESSAGE_ENTRY(WM_SETFOCUS, pThis->OnSetFocus(KOR_WINDOW_OF(call.wParam)))
#define ON_WM_KILLFOCUS() \
  KOR_WINDOW_MESSAGE_ENTRY(WM_KILLFOCUS, pThis->OnKillFocus(KOR_WINDOW_OF(call.wParam)))
#define ON_WM_CANCELMODE() KOR_WINDOW_MESSAGE_ENTRY(WM_CANCELMODE, pThis->OnCancelMode())
#define ON_WM_CAPTURECHANGED() \
  KOR_WINDOW_MESSAGE_ENTRY(WM_CAPTURECHANGED, pThis->OnCaptureChanged(KOR_WINDOW_OF(call.lParam)))
#define ON_WM_SETCURSOR()                                                         \
  KOR_WINDOW_MESSAGE_ENTRY(                                                       \
      WM_SETCURSOR, call.lResult = pThis->OnSetCursor(KOR_WINDOW_OF(call.wParam), \
                                                      LOWORD(call.lParam), HIWORD(call.lParam)))

#define KOR_MOUSE_ENTRY(message, handler) \
  KOR_WINDOW_MESSAGE_ENTRY(               \
      message, pThis->handler(static_cast<UINT>(call.wParam), KOR_PACKED_POINT(call.lParam)))
#define ON_WM_MOUSEMOVE() KOR_MOUSE_ENTRY(WM_MOUSEMOVE, OnMouseMove)
#define ON_WM_LBUTTONDOWN() KOR_MOUSE_ENTRY(WM_LBUTTONDOWN, OnLButtonDown)
#define ON_WM_LBUTTONUP() KOR_MOUSE_ENTRY(WM_LBUTTONUP, OnLButtonUp)
#define ON_WM_LBUTTONDBLCLK() KOR_MOUSE_ENTRY(WM_LBUTTONDBLCLK, OnLButtonDblClk)
#define ON_WM_RBUTTONDOWN() KOR_MOUSE_ENTRY(WM_RBUTTONDOWN, OnRButtonDown)
#define ON_WM_RBUTTONUP() KOR_MOUSE_ENTRY(WM_RBUTTONUP, OnRButtonUp)
#define ON_WM_RBUTTONDBLCLK() KOR_MOUSE_ENTRY(WM_RBUTTONDBLCLK, OnRButtonDblClk)
#define ON_WM_MBUTTONDOWN() KOR_MOUSE_ENTRY(WM_MBUTTONDOWN, OnMButtonDown)
#define ON_WM_MBUTTONUP() KOR_MOUSE_ENTRY(WM_MBUTTONUP, OnMButtonUp)
#define ON_WM_MBUTTONDBLCLK() KOR_MOUSE_ENTRY(WM_MBUTTONDBLCLK, OnMButtonDblClk)
#define ON_WM_MOUSEWHEEL()                                                                       \
  KOR_WINDOW_MESSAGE_ENTRY(                                                                      \
      WM_MOUSEWHEEL, call.lResult = pThis->OnMouseWheel(LOWORD(call.wParam),                     \
                                                        static_cast<short>(HIWORD(call.wParam)), \
                                                        KOR_PACKED_POINT(call.lParam)))

#define KOR_KEY_ENTRY(message, handler)                                            \
  KOR_WINDOW_MESSAGE_ENTRY(message, pThis->handler(static_cast<UINT>(call.wParam), \
                                                   LOWORD(call.lParam), HIWORD(call.lParam)))
#define ON_WM_KEYDOWN() KOR_KEY_ENTRY(WM_KEYDOWN, OnKeyDown)
#define ON_WM_KEYUP() KOR_KEY_ENTRY(WM_KEYUP, OnKeyUp)
#define ON_WM_CHAR() KOR_KEY_ENTRY(WM_CHAR, OnChar)
#define ON_WM_SYSKEYDOWN() KOR_KEY_ENTRY(WM_SYSKEYDOWN, OnSysKeyDown)
#define ON_WM_SYSKEYUP() KOR_KEY_ENTRY(WM_SYSKEYUP, OnSysKeyUp)
#define ON_WM_SYSCHAR() KOR_KEY_ENTRY(WM_SYSCHAR, OnSysChar)

#define ON_WM_TIMER() \
  KOR_WINDOW_MESSAGE_ENTRY(WM_TIMER, pThis->OnTimer(static_cast<UINT_PTR>(call.wParam)))

#define KOR_SCROLL_ENTRY(message, handler)                              \
  KOR_WINDOW_MESSAGE_ENTRY(                                             \
      message, pThis->handler(LOWORD(call.wParam), HIWORD(call.wParam), \
                              CScrollBar::FromHandle(reinterpret_cast<HWND>(call.lParam))))
#define ON_WM_HSCROLL() KOR_SCROLL_ENTRY(WM_HSCROLL, OnHScroll)
#define ON_WM_VSCROLL() KOR_SCROLL_ENTRY(WM_VSCROLL, OnVScroll)

#define ON_WM_CONTEXTMENU()                                                                 \
  KOR_WINDOW_MESSAGE_ENTRY(WM_CONTEXTMENU, pThis->OnContextMenu(KOR_WINDOW_OF(call.wParam), \
                                                                KOR_PACKED_POINT(call.lParam)))
#define ON_WM_HELPINFO() \
  KOR_WINDOW_MESSAGE_ENTRY(WM_HELP, call.lResult = pThis->OnHelpInfo(reinterpret_cast<HELPINFO*>(call.lParam)))
#define ON_WM_CTLCOLOR()                                                               \
  KOR_WINDOW_MESSAGE_ENTRY(WM_CTLCOLOR,                                                \
                           call.lResult = reinterpret_cast<LRESULT>(pThis->OnCtlColor( \
                               CDC::FromHandle(reinterpret_cast<HDC>(call.wParam)),    \
                               KOR_WINDOW_OF(call.lParam), call.message - WM_CTLCOLORMSGBOX)))
#define ON_WM_DRAWITEM()                                                    \
  KOR_WINDOW_MESSAGE_ENTRY(WM_DRAWITEM,                                     \
                           pThis->OnDrawItem(static_cast<int>(call.wParam), \
                                             reinterpret_cast<LPDRAWITEMSTRUCT>(call.lParam)))
#define ON_WM_SYSCOMMAND()                \
  KOR_WINDOW_MESSAGE_ENTRY(WM_SYSCOMMAND, \
                           pThis->OnSysCommand(static_cast<UINT>(call.wParam), call.lParam))
#define ON_WM_SETTINGCHANGE()                                                     \
  KOR_WINDOW_MESSAGE_ENTRY(WM_SETTINGCHANGE,                                      \
                           pThis->OnSettingChange(static_cast<UINT>(call.wParam), \
                                                  reinterpret_cast<LPCTSTR>(call.lParam)))
#define ON_WM_SYSCOLORCHANGE() \
  KOR_WINDOW_MESSAGE_ENTRY(WM_SYSCOLORCHANGE, pThis->OnSysColorChange())
#define ON_WM_STYLECHANGED()                                                    \
  KOR_WINDOW_MESSAGE_ENTRY(WM_STYLECHANGED,                                     \
                           pThis->OnStyleChanged(static_cast<int>(call.wParam), \
                                                 reinterpret_cast<LPSTYLESTRUCT>(call.lParam)))
#define ON_WM_GETDLGCODE() \
  KOR_WINDOW_MESSAGE_ENTRY(WM_GETDLGCODE, call.lResult = pThis->OnGetDlgCode())

#define ON_WM_MENUSELECT()                                                                \
  KOR_WINDOW_MESSAGE_ENTRY(WM_MENUSELECT,                                                 \
                           pThis->OnMenuSelect(LOWORD(call.wParam), HIWORD(call.wParam), \
                                               reinterpret_cast<HMENU>(call.lParam)))
#define ON_WM_INITMENUPOPUP()                                                             \
  KOR_WINDOW_MESSAGE_ENTRY(WM_INITMENUPOPUP,                                              \
                           pThis->OnInitMenuPopup(                                       \
                               CMenu::FromHandle(reinterpret_cast<HMENU>(call.wParam)),  \
                               LOWORD(call.lParam), HIWORD(call.lParam)))
#define ON_WM_ENTERIDLE()                                                          \
  KOR_WINDOW_MESSAGE_ENTRY(WM_ENTERIDLE, pThis->OnEnterIdle(static_cast<UINT>(call.wParam), \
                                                            KOR_WINDOW_OF(call.lParam)))
#define ON_MESSAGE(message, memberFxn) \
  KOR_WINDOW_MESSAGE_ENTRY(message, call.lResult = pThis->memberFxn(call.wParam, call.lParam))
#define ON_REGISTERED_MESSAGE(nMessageVariable, memberFxn)                                 \
  {korvane::afx::kRegisteredMessageEntry,                                                  \
   0,                                                                                      \
   0,                                                                                      \
   0,                                                                                      \
   [](CCmdTarget* pTarget, korvane::afx::MessageCall& call) -> BOOL {                      \
     call.lResult = static_cast<ThisClass*>(pTarget)->memberFxn(call.wParam, call.lParam); \
     return TRUE;                                                                          \
   },                                                                                      \
   &nMessageVariable},

// An entry for a command or notification; the body returns whether the
// handler took it.
#define KOR_COMMAND_ENTRY(message, code, id, idLast, body)                             \
  {message,                                                                            \
   static_cast<UINT>(code),                                                            \
   static_cast<UINT>(id),                                                              \
   static_cast<UINT>(idLast),                                                          \
   [](CCmdTarget* pTarget, [[maybe_unused]] korvane::afx::MessageCall& call) -> BOOL { \
     [[maybe_unused]] ThisClass* pThis = static_cast<ThisClass*>(pTarget);             \
     body;                                                                             \
   },                                                                                  \
   nullptr},

#define ON_COMMAND(id, memberFxn) \
  KOR_COMMAND_ENTRY(WM_COMMAND, CN_COMMAND, id, id, pThis->memberFxn(); return TRUE)
#define ON_COMMAND_EX(id, memberFxn) \
  KOR_COMMAND_ENTRY(WM_COMMAND, CN_COMMAND, id, id, return pThis->memberFxn(call.nID))
#define ON_COMMAND_RANGE(id, idLast, memberFxn) \
  KOR_COMMAND_ENTRY(WM_COMMAND, CN_COMMAND, id, idLast, pThis->memberFxn(call.nID); return TRUE)
#define ON_COMMAND_EX_RANGE(id, idLast, memberFxn) \
  KOR_COMMAND_ENTRY(WM_COMMAND, CN_COMMAND, id, idLast, return pThis->memberFxn(call.nID))
#define ON_UPDATE_COMMAND_UI(id, memberFxn)                              \
  KOR_COMMAND_ENTRY(WM_COMMAND, CN_UPDATE_COMMAND_UI, id, id,            \
                    pThis->memberFxn(static_cast<CCmdUI*>(call.pExtra)); \
                    return TRUE)
#define ON_UPDATE_COMMAND_UI_RANGE(id, idLast, memberFxn)                \
  KOR_COMMAND_ENTRY(WM_COMMAND, CN_UPDATE_COMMAND_UI, id, idLast,        \
                    pThis->memberFxn(static_cast<CCmdUI*>(call.pExtra)); \
                    return TRUE)
#define ON_CONTROL(wNotifyCode, id, memberFxn)                                              \
  KOR_COMMAND_ENTRY(WM_COMMAND, static_cast<WORD>(wNotifyCode), id, id, pThis->memberFxn(); \
                    return TRUE)
#define ON_NOTIFY(wNotifyCode, id, memberFxn)                                                \
  KOR_COMMAND_ENTRY(WM_NOTIFY, static_cast<WORD>(wNotifyCode), id, id,                       \
                    const AFX_NOTIFY* pNotify = static_cast<const AFX_NOTIFY*>(call.pExtra); \
                    pThis->memberFxn(pNotify->pNMHDR, pNotify->pResult); return TRUE)
#define ON_NOTIFY_EX(wNotifyCode, id, memberFxn)                                             \
  KOR_COMMAND_ENTRY(WM_NOTIFY, static_cast<WORD>(wNotifyCode), id, id,                       \
                    const AFX_NOTIFY* pNotify = static_cast<const AFX_NOTIFY*>(call.pExtra); \
                    return pThis->memberFxn(call.nID, pNotify->pNMHDR, pNotify->pResult))
