/*
 * Builds a combo box from a window that draws its own text and arrow button, an optional edit, and
 * a separate popup holding a control that a derived combo supplies. Opening and closing run
 * through the popup, which calls back to the combo for permission, placement and the notices to
 * the parent. Focus may move between combo, edit and popup without counting as a loss, which
 * IsOwnWindow decides. When there is an edit it holds the current text, and the text messages are
 * passed on to it. The popup's object lives as long as the combo, but its window exists only after
 * Create.
 */
#include "winext/controls/combo_box.h"

#include <algorithm>

#include "datapak/ui_utilities.h"
#include "platform/afx/dc.h"
#include "platform/afx/exceptions.h"
#include "platform/afx/frames/frame_wnd.h"
#include "platform/afx/win_thread.h"
#include "platform/afx/window_dcs.h"
#include "platform/user/accelerators.h"
#include "platform/user/input.h"
#include "platform/user/painting.h"
#include "platform/user/system_metrics.h"
#include "winext/controls/control_resources.h"

namespace {

constexpr char kDropDownClass[] = "KORCBDROPDOWN";
// Height in pixels of a drop-down whose control does not size itself.
constexpr int kDefaultDropDownHeight = 200;


// True for the outer window itself and for its descendants at any depth. Null handles give false,
// so callers can pass the result of GetFocus, or a window not yet created, without a check.
bool IsWithin(HWND hWnd, HWND hOuter) {
  return hWnd != nullptr && hOuter != nullptr && (hWnd == hOuter || ::IsChild(hOuter, hWnd));
}

}  // namespace

// ------------------------------------------------------------------- combo

IMPLEMENT_DYNAMIC(KcComboBox, CWnd)

BEGIN_MESSAGE_MAP(KcComboBox, CWnd)
ON_WM_LBUTTONDOWN()
ON_WM_MOUSEMOVE()
ON_WM_LBUTTONUP()
ON_WM_MOUSEACTIVATE()
ON_WM_SETFOCUS()
ON_WM_KILLFOCUS()
ON_WM_ENABLE()
ON_WM_SIZE()
ON_WM_ERASEBKGND()
ON_WM_PAINT()
ON_MESSAGE(WM_SETTEXT, OnSetText)
ON_MESSAGE(WM_GETTEXT, OnGetText)
ON_MESSAGE(WM_GETTEXTLENGTH, OnGetTextLength)
ON_MESSAGE(WM_SETFONT, OnSetFont)
ON_MESSAGE(WM_GETFONT, OnGetFont)
ON_MESSAGE(CB_RESETCONTENT, OnResetContent)
END_MESSAGE_MAP()

KcComboBox::KcComboBox() : m_pDropDown(new KcComboBoxDropDownWnd) {}

KcComboBox::~KcComboBox() {
  // The window goes first: its focus notices still look at the drop-down.
  if (m_hWnd != nullptr) DestroyWindow();
  // Destroying the combo's window also destroys its child edit and the popup it owns, so these
  // handles are normally null by now. They are still checked because Create may have failed part
  // of the way; the objects have to be deleted in either case.
  if (m_pEdit != nullptr) {
    if (m_pEdit->m_hWnd != nullptr) m_pEdit->DestroyWindow();
    delete m_pEdit;
  }
  if (m_pDropDown->m_hWnd != nullptr) m_pDropDown->DestroyWindow();
  delete m_pDropDown;
}

// The window is made with no size, so the caller has to size it; OnSize then places the button and
// the edit. After a failure the windows made so far remain until the destructor.
bool KcComboBox::Create(CWnd* pParentWnd, UINT nID, DWORD dwStyle, DWORD dwExStyle) {
  LPCTSTR lpszClass = AfxRegisterWndClass(CS_DBLCLKS, ::LoadCursorA(nullptr, IDC_ARROW));
  if (!CreateEx(dwExStyle, lpszClass, "", dwStyle | WS_CHILD, 0, 0, 0, 0, pParentWnd->GetSafeHwnd(),
                reinterpret_cast<HMENU>(static_cast<UINT_PTR>(nID))))
    return false;
  // The popup takes the combo's window as its owner, so it can be made only after that window
  // exists.
  if (!m_pDropDown->Create(this)) return false;
  if ((dwStyle & CBS_DROPDOWN) != 0) {
    m_pEdit = DoCreateEditCtrl(this, IDC_KC_COMBO_EDIT);
    if (m_pEdit == nullptr) return false;
  }
  // The combo draws in its dialog's font, else the default user-interface
  // font, as its list and edit do.
  CFont* pFont = pParentWnd->GetFont();
  if (pFont == nullptr) pFont = KcUtils::GetDefaultUIFont();
  // Sent after the edit is made, because OnSetFont passes the font on to it. The combo keeps only
  // the handle, and FALSE leaves out a repaint.
  if (pFont != nullptr) SetFont(pFont, FALSE);
  return true;
}

// The caller owns the edit and the destructor deletes it. A failure gives null with nothing left
// behind, and Create then fails as well.
CEdit* KcComboBox::DoCreateEditCtrl(CWnd* pParentWnd, int nID) {
  auto* pEdit = new CEdit;
  if (!pEdit->Create(WS_CHILD | WS_VISIBLE | ES_AUTOHSCROLL, CRect(0, 0, 0, 0), pParentWnd, static_cast<UINT>(nID))) {
    delete pEdit;
    return nullptr;
  }
  return pEdit;
}

void KcComboBox::Open(bool bOpen) {
  if (!IsDropDownOpen()) m_pDropDown->Open(bOpen);
}

void KcComboBox::Close(bool bAccept) {
  if (IsDropDownOpen()) m_pDropDown->Close(bAccept, true);
}

bool KcComboBox::IsDropDownOpen() const {
  CWnd* pCtrl = GetDropDownCtrl();
  // The control counts as visible only while its parent popup is shown, so its visibility tells
  // whether the drop-down is open; no separate flag has to be kept in step.
  return pCtrl != nullptr && pCtrl->m_hWnd != nullptr && pCtrl->IsWindowVisible();
}

CWnd* KcComboBox::GetDropDownCtrl() const { return m_pDropDown->GetDropDownCtrl(); }

// Goes through the message so that this call and a CB_RESETCONTENT sent from outside take the same
// path.
void KcComboBox::ResetContent() { SendMessage(CB_RESETCONTENT); }

bool KcComboBox::IsOwnWindow(HWND hWnd) const {
  // The popup is owned by the combo but is not its child, so it needs a test of its own.
  return IsWithin(hWnd, m_hWnd) || IsWithin(hWnd, m_pDropDown->GetSafeHwnd());
}

// --------------------------------------------------------------- notices

void KcComboBox::Notify(UINT nCode) {
  // Same form as a standard combo box: control id and code in wParam, window handle in lParam. The
  // message is sent, so the parent's handler has finished when this returns.
  if (CWnd* pParent = GetParent())
    pParent->SendMessage(WM_COMMAND, MAKEWPARAM(GetDlgCtrlID(), nCode), reinterpret_cast<LPARAM>(m_hWnd));
}

// Also sets the popup's place and size, before it is shown. An override that returns false stops
// the opening; one that replaces this code has to place the popup itself.
bool KcComboBox::NotifyParentOpeningDropDown() {
  CRect rcCombo;
  GetWindowRect(&rcCombo);
  CRect rcDrop;
  if (IsDropDownSelfSizing() && GetDropDownCtrl() != nullptr) {
    // The control keeps its own size; the thin border goes round it.
    CRect rcCtrl;
    GetDropDownCtrl()->GetWindowRect(&rcCtrl);
    CRect rcWindow(0, 0, rcCtrl.Width(), rcCtrl.Height());
    ::AdjustWindowRectEx(&rcWindow, m_pDropDown->GetStyle(), FALSE, m_pDropDown->GetExStyle());
    // Right edges are aligned, so a wide control extends to the left. If a control of 120 by 80
    // becomes 122 by 82 with the border, and the combo's right is 300 and its bottom 50, the popup
    // covers 178 to 300 by 50 to 132.
    rcDrop.SetRect(rcCombo.right - rcWindow.Width(), rcCombo.bottom, rcCombo.right, rcCombo.bottom + rcWindow.Height());
  } else {
    // Here the popup takes the combo's width, and its OnSize stretches the control to fill it.
    rcDrop.SetRect(rcCombo.left, rcCombo.bottom, rcCombo.right, rcCombo.bottom + kDefaultDropDownHeight);
  }
  ::SetWindowPos(m_pDropDown->GetSafeHwnd(), HWND_TOPMOST, rcDrop.left, rcDrop.top, rcDrop.Width(), rcDrop.Height(),
                            SWP_NOACTIVATE);
  return true;
}

void KcComboBox::NotifyParentOpenedDropDown() {}

bool KcComboBox::NotifyParentClosingDropDown(bool /*bAccept*/) { return true; }

// The popup is hidden by now, so a handler sees a closed drop-down. CBN_SELENDOK or
// CBN_SELENDCANCEL goes out first to say how it ended, and CBN_SELCHANGE follows in both cases.
void KcComboBox::NotifyParentClosedDropDown(bool bAccept) {
  Notify(bAccept ? CBN_SELENDOK : CBN_SELENDCANCEL);
  NotifyParentSelChanged();
}

bool KcComboBox::NotifyParentSelChanging() { return true; }
void KcComboBox::NotifyParentSelChanged() { Notify(CBN_SELCHANGE); }
void KcComboBox::NotifyParentSetFocus() { Notify(CBN_SETFOCUS); }
void KcComboBox::NotifyParentKillFocus() { Notify(CBN_KILLFOCUS); }
void KcComboBox::NotifyParentEditChanged() { Notify(CBN_EDITCHANGE); }
bool KcComboBox::IsDropDownSelfSizing() { return false; }

// -------------------------------------------------------------- keyboard

BOOL KcComboBox::PreTranslateMessage(MSG* pMsg) {
  // Keys of the popup and its control are not handled here; the popup has its own
  // PreTranslateMessage.
  const bool bOwnKey = (pMsg->message == WM_KEYDOWN || pMsg->message == WM_SYSKEYDOWN) &&
                       (pMsg->hwnd == m_hWnd || (m_pEdit != nullptr && pMsg->hwnd == m_pEdit->m_hWnd));
  if (!bOwnKey) return CWnd::PreTranslateMessage(pMsg);
  switch (pMsg->wParam) {
    case VK_UP:
    case VK_DOWN:
      // Opening an open drop-down does nothing, so a repeated key is harmless, and the key is used
      // up in either case. WM_SYSKEYDOWN is let in above, so Alt with an arrow opens it too.
      Open();
      return TRUE;
    case VK_TAB:
      if (IsDropDownOpen()) {
        CWnd* pParent = GetParent();
        // The parent gets the key as a message only if it did not already use it up while
        // translating, so that one Tab is not handled twice.
        if (pParent != nullptr && !pParent->PreTranslateMessage(pMsg))
          pParent->SendMessage(pMsg->message, pMsg->wParam, pMsg->lParam);
        return TRUE;
      }
      break;
    case VK_DELETE:
      // With Shift held, the key goes on to the accelerators below like other keys.
      if (!IsKeyDown(VK_SHIFT)) {
        // Straight to the edit, never to an accelerator.
        ::TranslateMessage(pMsg);
        ::DispatchMessageA(pMsg);
        return TRUE;
      }
      break;
    default: break;
  }
  // The main frame's accelerators are tried before the base class, so a key that matches one does
  // not reach the edit as text.
  if (auto* pFrame = dynamic_cast<CFrameWnd*>(AfxGetMainWnd())) {
    if (pFrame->m_hAccelTable != nullptr && ::TranslateAcceleratorA(pFrame->m_hWnd, pFrame->m_hAccelTable, pMsg))
      return TRUE;
  }
  return CWnd::PreTranslateMessage(pMsg);
}

// ----------------------------------------------------------------- mouse

void KcComboBox::OnLButtonDown(UINT nFlags, CPoint point) {
  // Open does nothing while the drop-down is shown, so without this test a second click could not
  // close it.
  if (IsDropDownOpen()) {
    // A click on the combo while its drop-down is open accepts and closes.
    m_pDropDown->Close(true, true);
    return;
  }
  CWnd::OnLButtonDown(nFlags, point);
  Open();
  // A press anywhere on the combo opens the drop-down, but the button is drawn pushed only if the
  // press was on it. The capture lets the move and the release arrive even outside the window.
  m_bButtonPressed = m_rcButton.PtInRect(point) != FALSE;
  InvalidateRect(&m_rcButton, FALSE);
  SetCapture();
}

void KcComboBox::OnMouseMove(UINT nFlags, CPoint point) {
  if (CWnd::GetCapture() == this) {
    const bool bPressed = m_rcButton.PtInRect(point) != FALSE;
    // Repaints only when the pointer crosses the button's edge, not for each move. While the mouse
    // is held, the button rises outside and goes down again inside.
    if (bPressed != m_bButtonPressed) {
      m_bButtonPressed = bPressed;
      InvalidateRect(&m_rcButton, FALSE);
    }
  }
  CWnd::OnMouseMove(nFlags, point);
}

void KcComboBox::OnLButtonUp(UINT nFlags, CPoint point) {
  if (CWnd::GetCapture() == this) ::ReleaseCapture();
  if (m_bButtonPressed) {
    m_bButtonPressed = false;
    InvalidateRect(&m_rcButton, FALSE);
  }
  CWnd::OnLButtonUp(nFlags, point);
}

// The click that closes the drop-down is swallowed here; otherwise it would arrive as a button
// press and open it again at once. By default a child passes this message to its parent, so a
// click in the edit comes here too.
int KcComboBox::OnMouseActivate(CWnd* pDesktopWnd, UINT nHitTest, UINT message) {
  if (IsDropDownOpen()) {
    m_pDropDown->Close(true, true);
    return MA_ACTIVATEANDEAT;
  }
  return CWnd::OnMouseActivate(pDesktopWnd, nHitTest, message);
}

// ----------------------------------------------------------------- focus

void KcComboBox::OnSetFocus(CWnd* pOldWnd) {
  CWnd::OnSetFocus(pOldWnd);
  // With an edit, the focus moves on and the parent is told when EN_SETFOCUS comes back through
  // OnCommand. Notifying here as well would report the focus twice.
  if (m_pEdit != nullptr) {
    m_pEdit->SetFocus();
  } else {
    NotifyParentSetFocus();
  }
  Invalidate();
}

void KcComboBox::OnKillFocus(CWnd* pNewWnd) {
  CWnd::OnKillFocus(pNewWnd);
  // Passing the focus to the edit or the drop-down is no loss, so CBN_KILLFOCUS goes out only when
  // it leaves all of the combo's windows. A null new window counts as leaving.
  if (!IsOwnWindow(pNewWnd != nullptr ? pNewWnd->GetSafeHwnd() : nullptr)) NotifyParentKillFocus();
  Invalidate();
}

BOOL KcComboBox::OnCommand(WPARAM wParam, LPARAM lParam) {
  // Compares the sender's handle, not its id, so commands from other children go to the base
  // class.
  if (m_pEdit != nullptr && reinterpret_cast<HWND>(lParam) == m_pEdit->m_hWnd) {
    switch (HIWORD(wParam)) {
      case EN_SETFOCUS:
        NotifyParentSetFocus();
        Invalidate();
        return TRUE;
      case EN_KILLFOCUS:
        // EN_KILLFOCUS does not say which window gets the focus, so it has to be asked for.
        if (!IsOwnWindow(::GetFocus())) NotifyParentKillFocus();
        Invalidate();
        return TRUE;
      // A single-line edit also sends EN_CHANGE for WM_SETTEXT, so setting the combo's text from
      // code reaches the parent as CBN_EDITCHANGE too.
      case EN_CHANGE: NotifyParentEditChanged(); return TRUE;
      default: break;
    }
  }
  return CWnd::OnCommand(wParam, lParam);
}

void KcComboBox::OnEnable(BOOL bEnable) {
  CWnd::OnEnable(bEnable);
  if (m_pEdit != nullptr) m_pEdit->EnableWindow(bEnable);
  Invalidate();
}

// ------------------------------------------------------------------ text

LRESULT KcComboBox::OnSetText(WPARAM wParam, LPARAM lParam) {
  // The window stores the text itself first, so a combo without an edit can give it back by
  // default handling. With an edit that copy goes stale as the user types, which is why OnGetText
  // asks the edit.
  const LRESULT lResult = Default();
  if (m_pEdit != nullptr) {
    m_pEdit->SendMessage(WM_SETTEXT, wParam, lParam);
    // Selects the whole text, so that the next typing replaces it, and scrolls the caret into
    // view.
    m_pEdit->SetSel(0, -1);
    m_pEdit->SendMessage(EM_SCROLLCARET);
  }
  Invalidate();
  return lResult;
}

LRESULT KcComboBox::OnGetText(WPARAM wParam, LPARAM lParam) {
  return m_pEdit != nullptr ? m_pEdit->SendMessage(WM_GETTEXT, wParam, lParam) : Default();
}

// Has to ask the same source as OnGetText: callers size their buffer by this length, and a
// different source could cut the text short.
LRESULT KcComboBox::OnGetTextLength(WPARAM wParam, LPARAM lParam) {
  return m_pEdit != nullptr ? m_pEdit->SendMessage(WM_GETTEXTLENGTH, wParam, lParam) : Default();
}

LRESULT KcComboBox::OnSetFont(WPARAM wParam, LPARAM lParam) {
  // Only the handle is kept, as is usual for WM_SETFONT, so the font must outlive its use by the
  // combo. Nothing here deletes it.
  m_hFont = reinterpret_cast<HFONT>(wParam);
  if (m_pEdit != nullptr) m_pEdit->SendMessage(WM_SETFONT, wParam, lParam);
  if (LOWORD(lParam) != 0) Invalidate();
  return 0;
}

LRESULT KcComboBox::OnGetFont(WPARAM /*wParam*/, LPARAM /*lParam*/) { return reinterpret_cast<LRESULT>(m_hFont); }

LRESULT KcComboBox::OnResetContent(WPARAM /*wParam*/, LPARAM /*lParam*/) {
  // Comes back through OnSetText, so the edit is emptied along with the window's own text.
  SetWindowText("");
  return 0;
}

// --------------------------------------------------------- layout, paint

void KcComboBox::OnSize(UINT nType, int cx, int cy) {
  CWnd::OnSize(nType, cx, cy);
  // Create makes the window with no size, and the button and edit get their places with the first
  // real size.
  if (cx <= 0 || cy <= 0) return;
  const int cxButton = ::GetSystemMetrics(SM_CXVSCROLL);
  // The button is as wide as a vertical scroll bar and stands at the right. In a combo of 100 by
  // 20 with a 17-pixel bar it covers 83 to 100, and the edit gets 83 by 19, one pixel down.
  m_rcButton.SetRect(cx - cxButton, 0, cx, cy);
  if (m_pEdit != nullptr) m_pEdit->MoveWindow(0, 1, cx - cxButton, cy - 1);
}

BOOL KcComboBox::OnEraseBkgnd(CDC* pDC) {
  CRect rcClient;
  GetClientRect(&rcClient);
  pDC->FillSolidRect(&rcClient, ::GetSysColor(IsWindowEnabled() ? COLOR_WINDOW : COLOR_BTNFACE));
  return TRUE;
}

void KcComboBox::OnPaint() {
  CPaintDC dc(this);
  const bool bEnabled = IsWindowEnabled() != FALSE;
  // The focus must be in the combo or its edit, not in the drop-down: while the user is in the
  // open list, the text is drawn without highlight.
  const bool bFocused = IsOwnWindow(::GetFocus()) && ::GetFocus() != m_pDropDown->GetSafeHwnd() &&
                        !IsWithin(::GetFocus(), m_pDropDown->GetSafeHwnd());
  CRect rcButton = m_rcButton;
  UINT nState = DFCS_SCROLLCOMBOBOX;
  if (m_bButtonPressed) nState |= DFCS_PUSHED;
  if (!bEnabled) nState |= DFCS_INACTIVE;
  ::DrawFrameControl(dc.GetSafeHdc(), &rcButton, DFC_SCROLL, nState);

  CRect rcText;
  GetClientRect(&rcText);
  rcText.right = m_rcButton.left;
  rcText.DeflateRect(1, 1);
  CFont* pFont = nullptr;
  // The drop-down control's font is preferred, so the closed combo shows the text as its list
  // does. The font given by WM_SETFONT is the second choice, then the one already in the device
  // context.
  if (CWnd* pCtrl = GetDropDownCtrl(); pCtrl != nullptr && pCtrl->m_hWnd != nullptr) pFont = pCtrl->GetFont();
  if (pFont == nullptr && m_hFont != nullptr) pFont = CFont::FromHandle(m_hFont);
  CFont* pOldFont = pFont != nullptr ? dc.SelectObject(pFont) : nullptr;
  UINT nOptions = ETO_CLIPPED;
  if (!bEnabled) {
    dc.SetTextColor(::GetSysColor(COLOR_GRAYTEXT));
    dc.SetBkColor(::GetSysColor(COLOR_BTNFACE));
    dc.SetBkMode(TRANSPARENT);
  } else if (bFocused) {
    dc.SetTextColor(::GetSysColor(COLOR_HIGHLIGHTTEXT));
    dc.SetBkColor(::GetSysColor(COLOR_HIGHLIGHT));
    dc.SetBkMode(OPAQUE);
    // Fills the whole text rectangle with the highlight colour, not just the ground behind the
    // letters.
    nOptions |= ETO_OPAQUE;
  } else {
    dc.SetTextColor(::GetSysColor(COLOR_WINDOWTEXT));
    dc.SetBkColor(::GetSysColor(COLOR_WINDOW));
    dc.SetBkMode(TRANSPARENT);
  }
  CString strText;
  GetWindowText(strText);
  dc.ExtTextOut(rcText.left + 1, rcText.top + 1, nOptions, &rcText, strText, nullptr);
  if (pOldFont != nullptr) dc.SelectObject(pOldFont);
}

// ------------------------------------------------------- drop-down window

IMPLEMENT_DYNAMIC(KcComboBoxDropDownWnd, CWnd)

BEGIN_MESSAGE_MAP(KcComboBoxDropDownWnd, CWnd)
ON_WM_SIZE()
ON_WM_LBUTTONDOWN()
ON_WM_RBUTTONDOWN()
ON_WM_NCLBUTTONDOWN()
END_MESSAGE_MAP()

KcComboBoxDropDownWnd::~KcComboBoxDropDownWnd() {
  // The control is destroyed before the popup that contains it. Its object belongs to this window,
  // although the combo created it.
  if (m_pDropDownCtrl != nullptr) {
    if (m_pDropDownCtrl->m_hWnd != nullptr) m_pDropDownCtrl->DestroyWindow();
    delete m_pDropDownCtrl;
  }
  if (m_hWnd != nullptr) DestroyWindow();
}

bool KcComboBoxDropDownWnd::Create(KcComboBox* pComboBox) {
  // Set before the window is made, since the other methods use it without a check. During creation
  // OnSize passes it by, as there is no control yet.
  m_pComboBox = pComboBox;
  if (!winext::RegisterPlainWindowClass(kDropDownClass, IDC_ARROW)) return false;
  if (!CreateEx(WS_EX_TOOLWINDOW | WS_EX_WINDOWEDGE | WS_EX_TOPMOST, kDropDownClass, "",
                WS_POPUP | WS_BORDER | WS_CLIPSIBLINGS | WS_CLIPCHILDREN, 0, 0, 0, 0, pComboBox->GetSafeHwnd(),
                nullptr))
    return false;
  // The combo chooses the control, and this window takes ownership of it. A popup without a
  // control is of no use, so it is taken down again and Create fails.
  m_pDropDownCtrl = pComboBox->DoCreateDropDownCtrl(this);
  if (m_pDropDownCtrl == nullptr) {
    DestroyWindow();
    return false;
  }
  return true;
}

void KcComboBoxDropDownWnd::Open(bool /*bOpen*/) {
  // The combo may refuse; otherwise it has placed and sized the popup when this returns, so the
  // popup appears at its final place.
  if (!m_pComboBox->NotifyParentOpeningDropDown()) return;
  // Shows the popup without activating it; the focus is then given to the control explicitly.
  ShowWindow(SW_SHOWNA);
  m_pDropDownCtrl->SetFocus();
  m_pComboBox->NotifyParentOpenedDropDown();
}

void KcComboBoxDropDownWnd::Close(bool bAccept, bool bFocusCombo) {
  // The combo is asked before the state is tested, so an override may be called for a popup that
  // is hidden or already closing, and should have no side effects that rely on a close.
  if (!m_pComboBox->NotifyParentClosingDropDown(bAccept)) return;
  if (!IsWindowVisible() || m_bClosing) return;
  if (bFocusCombo) {
    // The control loses the focus on the way (perhaps to the combo's
    // top-level window first) and would close the drop-down itself,
    // without accepting: this close decides.
    m_bClosing = true;
    m_pComboBox->SetFocus();
    m_bClosing = false;
  }
  // Hidden before the notice, so a handler that opens the drop-down again is not undone by this
  // close.
  ShowWindow(SW_HIDE);
  m_pComboBox->NotifyParentClosedDropDown(bAccept);
}

BOOL KcComboBoxDropDownWnd::PreTranslateMessage(MSG* pMsg) {
  if ((pMsg->message != WM_KEYDOWN && pMsg->message != WM_SYSKEYDOWN) || !IsWithin(pMsg->hwnd, m_hWnd))
    return CWnd::PreTranslateMessage(pMsg);
  switch (pMsg->wParam) {
    case VK_RETURN: Close(true, true); return TRUE;
    case VK_ESCAPE: Close(false, true); return TRUE;
    case VK_UP:
    case VK_DOWN:
      // Plain Up and Down go to the control to move within the list; with Alt they close without
      // accepting.
      if (!IsKeyDown(VK_MENU)) break;
      Close(false, true);
      return TRUE;
    case VK_TAB:
      // Closing first puts the focus back on the combo, so Tab moves on from there and not from
      // the hidden popup. The list's choice is not accepted.
      Close(false, true);
      if (!m_pComboBox->PreTranslateMessage(pMsg))
        m_pComboBox->SendMessage(pMsg->message, pMsg->wParam, pMsg->lParam);
      return TRUE;
    default: break;
  }
  return CWnd::PreTranslateMessage(pMsg);
}

void KcComboBoxDropDownWnd::OnSize(UINT nType, int cx, int cy) {
  CWnd::OnSize(nType, cx, cy);
  // A control that sizes itself keeps its size, and the popup was made to fit round it.
  if (m_pDropDownCtrl != nullptr && m_pDropDownCtrl->m_hWnd != nullptr && !m_pComboBox->IsDropDownSelfSizing())
    m_pDropDownCtrl->MoveWindow(0, 0, cx, cy);
}

// Shared by the press handlers; the point is in this window's client coordinates. False asks the
// caller for default handling, which happens only for a press inside the control that is not the
// left button.
bool KcComboBoxDropDownWnd::OnPress(UINT message, UINT nFlags, CPoint point) {
  CPoint screen = point;
  ClientToScreen(&screen);
  CRect rcWindow;
  GetWindowRect(&rcWindow);
  if (!rcWindow.PtInRect(screen)) {
    // Outside: on to the window under the point, unless that is the combo.
    const HWND hUnder = ::WindowFromPoint(screen);
    if (hUnder != nullptr && !IsWithin(hUnder, m_pComboBox->GetSafeHwnd())) {
      CPoint local = screen;
      ::ScreenToClient(hUnder, &local);
      ::PostMessageA(hUnder, message, nFlags, MAKELPARAM(local.x, local.y));
    }
    return true;
  }
  CRect rcCtrlClient;
  m_pDropDownCtrl->GetClientRect(&rcCtrlClient);
  m_pDropDownCtrl->ClientToScreen(&rcCtrlClient);
  if (rcCtrlClient.PtInRect(screen)) {
    if (message != WM_LBUTTONDOWN) return false;
    CPoint local = screen;
    m_pDropDownCtrl->ScreenToClient(&local);
    m_pDropDownCtrl->SendMessage(message, nFlags, MAKELPARAM(local.x, local.y));
    return true;
  }
  // The frame: a press on one of the control's scroll bars goes to it.
  const LRESULT hit = m_pDropDownCtrl->SendMessage(WM_NCHITTEST, 0, MAKELPARAM(screen.x, screen.y));
  if (hit == HTVSCROLL || hit == HTHSCROLL)
    m_pDropDownCtrl->SendMessage(WM_NCLBUTTONDOWN, static_cast<WPARAM>(hit), MAKELPARAM(screen.x, screen.y));
  return true;
}

void KcComboBoxDropDownWnd::OnLButtonDown(UINT nFlags, CPoint point) {
  if (!OnPress(WM_LBUTTONDOWN, nFlags, point)) CWnd::OnLButtonDown(nFlags, point);
}

void KcComboBoxDropDownWnd::OnRButtonDown(UINT nFlags, CPoint point) {
  if (!OnPress(WM_RBUTTONDOWN, nFlags, point)) CWnd::OnRButtonDown(nFlags, point);
}

void KcComboBoxDropDownWnd::OnNcLButtonDown(UINT /*nHitTest*/, CPoint point) {
  // Non-client presses arrive in screen coordinates, but OnPress expects client ones. They carry a
  // hit code and no key flags, so the left button is filled in. The base class is not called, so
  // the frame has no default action.
  CPoint client = point;
  ScreenToClient(&client);
  OnPress(WM_LBUTTONDOWN, MK_LBUTTON, client);
}
