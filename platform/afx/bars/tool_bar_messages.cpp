// CToolBar's answers to the tool bar control's messages, so that a
// CToolBarCtrl drives the bar; its tools and their tips.
#include <algorithm>
#include <cstring>
#include <string>

#include "platform/afx/bars/bars.h"
#include "platform/afx/controls/tool_bar_ctrl.h"
#include "platform/afx/thread_state.h"
#include "platform/kernel/resources.h"
#include "platform/user/bitmap_resources.h"

namespace {


// The control's state bits of a button's style (TBBS_), and back.
BYTE StateOf(UINT nStyle) {
  BYTE state = (nStyle & TBBS_DISABLED) != 0 ? 0 : TBSTATE_ENABLED;
  if ((nStyle & TBBS_CHECKED) != 0) state |= TBSTATE_CHECKED;
  if ((nStyle & TBBS_PRESSED) != 0) state |= TBSTATE_PRESSED;
  if ((nStyle & TBBS_HIDDEN) != 0) state |= TBSTATE_HIDDEN;
  if ((nStyle & TBBS_INDETERMINATE) != 0) state |= TBSTATE_INDETERMINATE;
  return state;
}

UINT StyleOf(BYTE fsStyle, BYTE fsState) {
  UINT nStyle = fsStyle & (TBSTYLE_SEP | TBSTYLE_CHECK | TBSTYLE_GROUP | TBSTYLE_DROPDOWN);
  if ((fsState & TBSTATE_ENABLED) == 0) nStyle |= TBBS_DISABLED;
  if ((fsState & TBSTATE_CHECKED) != 0) nStyle |= TBBS_CHECKED;
  if ((fsState & TBSTATE_PRESSED) != 0) nStyle |= TBBS_PRESSED;
  if ((fsState & TBSTATE_HIDDEN) != 0) nStyle |= TBBS_HIDDEN;
  if ((fsState & TBSTATE_INDETERMINATE) != 0) nStyle |= TBBS_INDETERMINATE;
  return nStyle;
}

// The state bit a state message changes, as a style bit, and whether it is
// set when the state is.
struct StateBit {
  UINT nStyle;
  bool bInverted;
};

bool StateBitOf(UINT message, StateBit& bit) {
  switch (message) {
    case TB_ENABLEBUTTON:
    case TB_ISBUTTONENABLED: bit = {TBBS_DISABLED, true}; return true;
    case TB_CHECKBUTTON:
    case TB_ISBUTTONCHECKED: bit = {TBBS_CHECKED, false}; return true;
    case TB_PRESSBUTTON:
    case TB_ISBUTTONPRESSED: bit = {TBBS_PRESSED, false}; return true;
    case TB_HIDEBUTTON:
    case TB_ISBUTTONHIDDEN: bit = {TBBS_HIDDEN, false}; return true;
    case TB_INDETERMINATE: bit = {TBBS_INDETERMINATE, false}; return true;
    default: return false;
  }
}

}  // namespace

CToolBarCtrl& CToolBar::GetToolBarCtrl() const {
  auto& self = const_cast<CToolBar&>(*this);
  if (self.m_pToolBarCtrl == nullptr) self.m_pToolBarCtrl = std::make_unique<CToolBarCtrl>();
  self.m_pToolBarCtrl->m_hWnd = m_hWnd;
  return *self.m_pToolBarCtrl;
}

int CToolBar::OnToolHitTest(CPoint point, TOOLINFO* pTI) const {
  const int nIndex = HitTest(point);
  if (nIndex < 0) return -1;
  const UINT nID = GetItemID(nIndex);
  if (nID == 0) return -1;
  if (pTI != nullptr) {
    pTI->hwnd = m_hWnd;
    pTI->uId = nID;
    CRect rect;
    GetItemRect(nIndex, &rect);
    pTI->rect = rect;
    pTI->lpszText = LPSTR_TEXTCALLBACK;
  }
  return static_cast<int>(nID);
}

LRESULT CToolBar::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  LRESULT result = 0;
  if (message >= WM_USER && message < WM_USER + 0x100 && OnToolBarMessage(message, wParam, lParam, result))
    return result;
  if (message == WM_NOTIFY && lParam != 0 && reinterpret_cast<const NMHDR*>(lParam)->code == TTN_GETDISPINFO) {
    auto* pInfo = reinterpret_cast<NMTTDISPINFO*>(lParam);
    // The owner may answer; else the tip of the command's string.
    if (CWnd* pOwner = GetOwner()) pOwner->SendMessage(WM_NOTIFY, wParam, lParam);
    const bool answered = pInfo->lpszText != pInfo->szText || pInfo->szText[0] != '\0';
    if (!answered) {
      CString prompt;
      if (prompt.LoadString(static_cast<UINT>(pInfo->hdr.idFrom))) {
        const int newline = prompt.Find('\n');
        const CString tip = newline >= 0 ? prompt.Mid(newline + 1) : prompt;
        std::strncpy(pInfo->szText, tip.GetString(), sizeof pInfo->szText - 1);
        pInfo->szText[sizeof pInfo->szText - 1] = '\0';
        pInfo->lpszText = pInfo->szText;
      }
    }
    return 0;
  }
  return CControlBar::WindowProc(message, wParam, lParam);
}

bool CToolBar::OnToolBarMessage(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result) {
  auto changed = [this](bool layout) {
    if (m_hWnd == nullptr) return;
    Invalidate();
    if (layout && m_pDockSite != nullptr) m_pDockSite->DelayRecalcLayout();
  };
  auto byCommand = [this](WPARAM nID) { return CommandToIndex(static_cast<UINT>(nID)); };
  auto toButton = [](const TBBUTTON& button) {
    Button made{static_cast<UINT>(button.idCommand), StyleOf(button.fsStyle, button.fsState), button.iBitmap,
                button.dwData};
    if ((made.nStyle & TBBS_SEPARATOR) != 0 && made.iImage <= 0) made.iImage = kSeparatorWidth;
    return made;
  };
  auto swapList = [&](HIMAGELIST& list) {
    result = reinterpret_cast<LRESULT>(list);
    list = reinterpret_cast<HIMAGELIST>(lParam);
    changed(false);
  };
  StateBit bit{};
  switch (message) {
    case TB_BUTTONSTRUCTSIZE:
      result = 0;
      return true;
    case TB_BUTTONCOUNT:
      result = GetCount();
      return true;
    case TB_GETBUTTON: {
      auto* pButton = reinterpret_cast<TBBUTTON*>(lParam);
      const int nIndex = static_cast<int>(wParam);
      result = pButton != nullptr && nIndex >= 0 && nIndex < GetCount();
      if (result) {
        const Button& button = m_buttons[static_cast<size_t>(nIndex)];
        *pButton = TBBUTTON{};
        pButton->iBitmap = button.iImage;
        pButton->idCommand = static_cast<int>(button.nID);
        pButton->fsState = StateOf(button.nStyle);
        pButton->fsStyle = static_cast<BYTE>(button.nStyle & 0xFF);
        pButton->dwData = button.dwData;
      }
      return true;
    }
    case TB_INSERTBUTTON:
    case TB_ADDBUTTONS: {
      const auto* pButtons = reinterpret_cast<const TBBUTTON*>(lParam);
      const int nCount = message == TB_ADDBUTTONS ? static_cast<int>(wParam) : 1;
      int nAt = message == TB_ADDBUTTONS ? GetCount() : static_cast<int>(wParam);
      if (nAt < 0 || nAt > GetCount()) nAt = GetCount();
      result = pButtons != nullptr && nCount >= 0;
      if (result) {
        for (int i = 0; i < nCount; ++i) m_buttons.insert(m_buttons.begin() + nAt + i, toButton(pButtons[i]));
        changed(true);
      }
      return true;
    }
    case TB_DELETEBUTTON: {
      const int nIndex = static_cast<int>(wParam);
      result = nIndex >= 0 && nIndex < GetCount();
      if (result) {
        m_buttons.erase(m_buttons.begin() + nIndex);
        m_iHot = -1;
        changed(true);
      }
      return true;
    }
    case TB_COMMANDTOINDEX:
      result = byCommand(wParam);
      return true;
    case TB_GETITEMRECT:
    case TB_GETRECT: {
      const int nIndex = message == TB_GETRECT ? byCommand(wParam) : static_cast<int>(wParam);
      auto* pRect = reinterpret_cast<RECT*>(lParam);
      result = pRect != nullptr && nIndex >= 0 && nIndex < GetCount();
      if (result) GetItemRect(nIndex, pRect);
      return true;
    }
    case TB_HITTEST: {
      const auto* pPoint = reinterpret_cast<const POINT*>(lParam);
      result = pPoint != nullptr ? HitTest(*pPoint) : -1;
      return true;
    }
    case TB_ENABLEBUTTON:
    case TB_CHECKBUTTON:
    case TB_PRESSBUTTON:
    case TB_HIDEBUTTON:
    case TB_INDETERMINATE: {
      StateBitOf(message, bit);
      const int nIndex = byCommand(wParam);
      result = nIndex >= 0;
      if (result) {
        const bool on = (LOWORD(lParam) != 0) != bit.bInverted;
        const UINT nStyle = GetButtonStyle(nIndex);
        SetButtonStyle(nIndex, on ? nStyle | bit.nStyle : nStyle & ~bit.nStyle);
      }
      return true;
    }
    case TB_ISBUTTONENABLED:
    case TB_ISBUTTONCHECKED:
    case TB_ISBUTTONPRESSED:
    case TB_ISBUTTONHIDDEN: {
      StateBitOf(message, bit);
      const int nIndex = byCommand(wParam);
      result = nIndex >= 0 && ((GetButtonStyle(nIndex) & bit.nStyle) != 0) != bit.bInverted;
      return true;
    }
    case TB_GETSTATE: {
      const int nIndex = byCommand(wParam);
      result = nIndex >= 0 ? StateOf(GetButtonStyle(nIndex)) : -1;
      return true;
    }
    case TB_SETSTATE: {
      const int nIndex = byCommand(wParam);
      result = nIndex >= 0;
      if (result)
        SetButtonStyle(nIndex, (GetButtonStyle(nIndex) & 0xFF) | StyleOf(0, static_cast<BYTE>(LOWORD(lParam))));
      return true;
    }
    case TB_GETBUTTONINFO:
    case TB_SETBUTTONINFO: {
      auto* pInfo = reinterpret_cast<TBBUTTONINFO*>(lParam);
      result = -1;
      if (pInfo == nullptr || pInfo->cbSize < sizeof(TBBUTTONINFO)) return true;
      const int nIndex = (pInfo->dwMask & TBIF_BYINDEX) != 0 ? static_cast<int>(wParam) : byCommand(wParam);
      if (nIndex < 0 || nIndex >= GetCount()) return true;
      Button& button = m_buttons[static_cast<size_t>(nIndex)];
      if (message == TB_GETBUTTONINFO) {
        if (pInfo->dwMask & TBIF_COMMAND) pInfo->idCommand = static_cast<int>(button.nID);
        if (pInfo->dwMask & TBIF_IMAGE) pInfo->iImage = button.iImage;
        if (pInfo->dwMask & TBIF_STATE) pInfo->fsState = StateOf(button.nStyle);
        if (pInfo->dwMask & TBIF_STYLE) pInfo->fsStyle = static_cast<BYTE>(button.nStyle & 0xFF);
        if (pInfo->dwMask & TBIF_LPARAM) pInfo->lParam = button.dwData;
        if (pInfo->dwMask & TBIF_SIZE) {
          CRect rect;
          GetItemRect(nIndex, &rect);
          pInfo->cx = static_cast<WORD>(rect.Width());
        }
        result = nIndex;
        return true;
      }
      if (pInfo->dwMask & TBIF_COMMAND) button.nID = static_cast<UINT>(pInfo->idCommand);
      if (pInfo->dwMask & TBIF_IMAGE) button.iImage = pInfo->iImage;
      if (pInfo->dwMask & TBIF_STYLE) button.nStyle = (button.nStyle & ~0xFFu) | pInfo->fsStyle;
      if (pInfo->dwMask & TBIF_STATE)
        button.nStyle = (button.nStyle & 0xFFu) | StyleOf(0, pInfo->fsState);
      if (pInfo->dwMask & TBIF_LPARAM) button.dwData = pInfo->lParam;
      // A separator's width is its image field, so a control can sit over it.
      if ((pInfo->dwMask & TBIF_SIZE) != 0 && (button.nStyle & TBBS_SEPARATOR) != 0) button.iImage = pInfo->cx;
      changed(true);
      result = TRUE;
      return true;
    }
    case TB_SETIMAGELIST: swapList(m_hImageList); return true;
    case TB_GETIMAGELIST: result = reinterpret_cast<LRESULT>(m_hImageList); return true;
    case TB_SETHOTIMAGELIST: swapList(m_hImageListHot); return true;
    case TB_GETHOTIMAGELIST: result = reinterpret_cast<LRESULT>(m_hImageListHot); return true;
    case TB_SETDISABLEDIMAGELIST: swapList(m_hImageListDisabled); return true;
    case TB_GETDISABLEDIMAGELIST: result = reinterpret_cast<LRESULT>(m_hImageListDisabled); return true;
    case TB_ADDBITMAP: {
      const auto* pAdded = reinterpret_cast<const TBADDBITMAP*>(lParam);
      result = -1;
      if (pAdded == nullptr) return true;
      HBITMAP hBitmap = pAdded->hInst != nullptr ? ::LoadBitmapA(pAdded->hInst, MAKEINTRESOURCE(pAdded->nID))
                                                 : reinterpret_cast<HBITMAP>(pAdded->nID);
      if (hBitmap == nullptr) return true;
      if (m_hOwnImageList == nullptr)
        m_hOwnImageList = ImageList_Create(m_sizeImage.cx, m_sizeImage.cy, ILC_COLOR24, static_cast<int>(wParam), 4);
      if (m_hImageList == nullptr) m_hImageList = m_hOwnImageList;
      result = m_hOwnImageList != nullptr ? ImageList_Add(m_hOwnImageList, hBitmap, nullptr) : -1;
      if (pAdded->hInst != nullptr) ::DeleteObject(hBitmap);
      changed(false);
      return true;
    }
    case TB_SETBUTTONSIZE:
      m_sizeButton = CSize(LOWORD(lParam), HIWORD(lParam));
      changed(true);
      result = TRUE;
      return true;
    case TB_GETBUTTONSIZE:
      result = MAKELRESULT(m_sizeButton.cx, m_sizeButton.cy);
      return true;
    case TB_SETBITMAPSIZE:
      m_sizeImage = CSize(LOWORD(lParam), HIWORD(lParam));
      changed(false);
      result = TRUE;
      return true;
    case TB_SETINDENT:
      m_nIndent = static_cast<int>(wParam);
      changed(true);
      result = TRUE;
      return true;
    case TB_SETEXTENDEDSTYLE:
      result = static_cast<LRESULT>(m_dwExStyle);
      m_dwExStyle = static_cast<DWORD>(lParam);
      changed(true);
      return true;
    case TB_GETEXTENDEDSTYLE:
      result = static_cast<LRESULT>(m_dwExStyle);
      return true;
    case TB_AUTOSIZE:
      changed(true);
      return true;
    case TB_SETPARENT: {
      CWnd* pOwner = GetOwner();
      result = reinterpret_cast<LRESULT>(pOwner != nullptr ? pOwner->m_hWnd : nullptr);
      SetOwner(CWnd::FromHandle(reinterpret_cast<HWND>(wParam)));
      return true;
    }
    case TB_GETTOOLTIPS: {
      HWND hTips = m_hWndTips;
      if (hTips == nullptr && (m_nFlags & WF_TOOLTIPS) != 0) hTips = AfxGetThreadState()->m_hToolTip;
      result = reinterpret_cast<LRESULT>(hTips);
      return true;
    }
    case TB_SETTOOLTIPS:
      m_hWndTips = reinterpret_cast<HWND>(wParam);
      result = 0;
      return true;
    default:
      return false;
  }
}
