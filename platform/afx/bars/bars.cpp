#include "platform/afx/bars/bars.h"

#include <algorithm>

#include "platform/afx/controls/tool_bar_ctrl.h"
#include "platform/afx/dialog.h"
#include "platform/afx/docview/library_strings.h"
#include "platform/afx/extension_module.h"
#include "platform/afx/window_dcs.h"
#include "platform/kernel/resources.h"
#include "platform/user/bitmap_resources.h"

IMPLEMENT_DYNAMIC(CToolBar, CControlBar)
IMPLEMENT_DYNAMIC(CStatusBar, CControlBar)
IMPLEMENT_DYNAMIC(CDialogBar, CControlBar)

namespace {

constexpr int kDropDownArrowWidth = 12;
constexpr WORD kToolBarResourceType = 241;

// What an update handler makes of a tool bar button.
class CToolCmdUI : public CCmdUI {
 public:
  explicit CToolCmdUI(CToolBar* pBar) : m_pBar(pBar) {}
  void Enable(BOOL bOn) override {
    m_bEnableChanged = TRUE;
    const UINT nStyle = m_pBar->GetButtonStyle(static_cast<int>(m_nIndex)) & ~TBBS_DISABLED;
    m_pBar->SetButtonStyle(static_cast<int>(m_nIndex), bOn ? nStyle : nStyle | TBBS_DISABLED);
  }
  void SetCheck(int nCheck) override {
    const UINT nStyle =
        m_pBar->GetButtonStyle(static_cast<int>(m_nIndex)) & ~(TBBS_CHECKED | TBBS_INDETERMINATE);
    m_pBar->SetButtonStyle(static_cast<int>(m_nIndex),
                           nStyle | (nCheck == 1 ? TBBS_CHECKED : nCheck == 2 ? TBBS_INDETERMINATE : 0));
  }
  void SetText(LPCTSTR) override {}

 private:
  CToolBar* m_pBar;
};

// What an update handler makes of a status bar pane.
class CStatusCmdUI : public CCmdUI {
 public:
  explicit CStatusCmdUI(CStatusBar* pBar) : m_pBar(pBar) {}
  void Enable(BOOL bOn) override {
    m_bEnableChanged = TRUE;
    const UINT nStyle = m_pBar->GetPaneStyle(static_cast<int>(m_nIndex)) & ~SBPS_DISABLED;
    m_pBar->SetPaneStyle(static_cast<int>(m_nIndex), bOn ? nStyle : nStyle | SBPS_DISABLED);
  }
  void SetCheck(int nCheck) override {
    const UINT nStyle = m_pBar->GetPaneStyle(static_cast<int>(m_nIndex)) & ~SBPS_POPOUT;
    m_pBar->SetPaneStyle(static_cast<int>(m_nIndex), nCheck != 0 ? nStyle | SBPS_POPOUT : nStyle);
  }
  void SetText(LPCTSTR lpszText) override { m_pBar->SetPaneText(static_cast<int>(m_nIndex), lpszText); }

 private:
  CStatusBar* m_pBar;
};

}  // namespace

// ------------------------------------------------------------------ CToolBar

BEGIN_MESSAGE_MAP(CToolBar, CControlBar)
ON_WM_LBUTTONDOWN()
ON_WM_LBUTTONUP()
ON_WM_MOUSEMOVE()
ON_WM_CANCELMODE()
END_MESSAGE_MAP()

CToolBar::CToolBar() {
  m_cxLeftBorder = 2;
  m_cxRightBorder = 2;
  m_cyTopBorder = 2;
  m_cyBottomBorder = 2;
}

CToolBar::~CToolBar() {
  if (m_hOwnImageList != nullptr) ImageList_Destroy(m_hOwnImageList);
  if (m_pToolBarCtrl != nullptr) m_pToolBarCtrl->m_hWnd = nullptr;
}

BOOL CToolBar::Create(CWnd* pParentWnd, DWORD dwStyle, UINT nID) {
  return CreateEx(pParentWnd, 0, dwStyle, CRect(0, 0, 0, 0), nID);
}

BOOL CToolBar::CreateEx(CWnd* pParentWnd, DWORD /*dwCtrlStyle*/, DWORD dwStyle, CRect rcBorders, UINT nID) {
  if (!rcBorders.IsRectNull()) {
    m_cxLeftBorder = rcBorders.left;
    m_cyTopBorder = rcBorders.top;
    m_cxRightBorder = rcBorders.right;
    m_cyBottomBorder = rcBorders.bottom;
  }
  if (!CreateBar(nullptr, dwStyle, pParentWnd, nID)) return FALSE;
  if ((dwStyle & CBRS_TOOLTIPS) != 0) EnableToolTips(TRUE);
  return TRUE;
}

void CToolBar::SetSizes(SIZE sizeButton, SIZE sizeImage) {
  m_sizeButton = sizeButton;
  m_sizeImage = sizeImage;
  if (m_hWnd != nullptr) Invalidate();
}

BOOL CToolBar::SetBitmap(HBITMAP hbmImageWell) {
  if (hbmImageWell == nullptr) return FALSE;
  // The strip becomes the bar's own image list, its pixels as they are.
  BITMAP info{};
  ::GetObject(hbmImageWell, sizeof info, &info);
  const int nImages = m_sizeImage.cx > 0 ? std::max<int>(info.bmWidth / m_sizeImage.cx, 1) : 1;
  HIMAGELIST hImageList = ImageList_Create(m_sizeImage.cx, m_sizeImage.cy, ILC_COLOR24, nImages, 4);
  const bool added = hImageList != nullptr && ImageList_Add(hImageList, hbmImageWell, nullptr) >= 0;
  ::DeleteObject(hbmImageWell);
  if (!added) {
    if (hImageList != nullptr) ImageList_Destroy(hImageList);
    return FALSE;
  }
  // The bar's earlier list goes; a caller's list drawn so far gives way.
  if (m_hOwnImageList != nullptr) ImageList_Destroy(m_hOwnImageList);
  m_hOwnImageList = hImageList;
  m_hImageList = hImageList;
  if (m_hWnd != nullptr) Invalidate();
  return TRUE;
}

BOOL CToolBar::LoadBitmap(UINT nIDResource) {
  const HINSTANCE hInstance = AfxFindResourceHandle(MAKEINTRESOURCE(nIDResource), RT_BITMAP);
  const HBITMAP hBitmap = ::LoadBitmapA(hInstance, MAKEINTRESOURCE(nIDResource));
  return hBitmap != nullptr && SetBitmap(hBitmap);
}

BOOL CToolBar::LoadToolBar(UINT nIDResource) {
  LPCTSTR lpszType = MAKEINTRESOURCE(kToolBarResourceType);
  const HINSTANCE hInstance = AfxFindResourceHandle(MAKEINTRESOURCE(nIDResource), lpszType);
  const HRSRC hResource = ::FindResourceA(hInstance, MAKEINTRESOURCE(nIDResource), lpszType);
  if (hResource == nullptr) return FALSE;
  const DWORD dwSize = ::SizeofResource(hInstance, hResource);
  const auto* pData = static_cast<const WORD*>(::LockResource(::LoadResource(hInstance, hResource)));
  // Version, image width and height, the count, then the ids.
  if (pData == nullptr || dwSize < 8 || pData[0] != 1) return FALSE;
  const WORD nCount = pData[3];
  if (dwSize < 8u + 2u * nCount) return FALSE;
  std::vector<UINT> ids(pData + 4, pData + 4 + nCount);
  SetSizes(CSize(pData[1] + 7, pData[2] + 7), CSize(pData[1], pData[2]));
  if (!SetButtons(ids.data(), static_cast<int>(ids.size()))) return FALSE;
  return LoadBitmap(nIDResource);
}

BOOL CToolBar::SetButtons(const UINT* lpIDArray, int nIDCount) {
  m_buttons.clear();
  int iImage = 0;
  for (int i = 0; i < nIDCount; ++i) {
    const UINT nID = lpIDArray != nullptr ? lpIDArray[i] : 0;
    if (nID == ID_SEPARATOR) {
      m_buttons.push_back({0, TBBS_SEPARATOR, kSeparatorWidth});
    } else {
      m_buttons.push_back({nID, TBBS_BUTTON, iImage++});
    }
  }
  if (m_hWnd != nullptr) Invalidate();
  return TRUE;
}

int CToolBar::CommandToIndex(UINT nIDFind) const {
  for (size_t i = 0; i < m_buttons.size(); ++i) {
    if (m_buttons[i].nID == nIDFind && (m_buttons[i].nStyle & TBBS_SEPARATOR) == 0) return static_cast<int>(i);
  }
  return -1;
}

UINT CToolBar::GetItemID(int nIndex) const {
  return nIndex >= 0 && nIndex < GetCount() ? m_buttons[static_cast<size_t>(nIndex)].nID : 0;
}

UINT CToolBar::GetButtonStyle(int nIndex) const {
  return nIndex >= 0 && nIndex < GetCount() ? m_buttons[static_cast<size_t>(nIndex)].nStyle : 0;
}

void CToolBar::SetButtonStyle(int nIndex, UINT nStyle) {
  if (nIndex < 0 || nIndex >= GetCount()) return;
  Button& button = m_buttons[static_cast<size_t>(nIndex)];
  if (button.nStyle == nStyle) return;
  const bool bLayout = ((button.nStyle ^ nStyle) & (TBBS_HIDDEN | TBBS_DROPDOWN | TBBS_SEPARATOR)) != 0;
  button.nStyle = nStyle;
  if (m_hWnd == nullptr) return;
  if (bLayout) {
    Invalidate();
    if (m_pDockSite != nullptr) m_pDockSite->DelayRecalcLayout();
  } else {
    CRect rect;
    GetItemRect(nIndex, &rect);
    InvalidateRect(&rect);
  }
}

void CToolBar::GetButtonInfo(int nIndex, UINT& nID, UINT& nStyle, int& iImage) const {
  nID = GetItemID(nIndex);
  nStyle = GetButtonStyle(nIndex);
  iImage = nIndex >= 0 && nIndex < GetCount() ? m_buttons[static_cast<size_t>(nIndex)].iImage : 0;
}

void CToolBar::SetButtonInfo(int nIndex, UINT nID, UINT nStyle, int iImage) {
  if (nIndex < 0 || nIndex >= GetCount()) return;
  m_buttons[static_cast<size_t>(nIndex)] = {nID, nStyle, iImage};
  if (m_hWnd != nullptr) Invalidate();
  if (m_pDockSite != nullptr) m_pDockSite->DelayRecalcLayout();
}

std::vector<CRect> CToolBar::Layout(BOOL bHorz) const {
  return Layout(bHorz, bHorz && IsFloating() ? m_nWrapWidth : 0);
}

std::vector<CRect> CToolBar::Layout(BOOL bHorz, int nWrapWidth) const {
  std::vector<CRect> rects;
  CRect inside(0, 0, 0, 0);
  CalcInsideRect(inside, bHorz);
  CPoint point = inside.TopLeft();
  if (bHorz) point.x += m_nIndent;
  for (const Button& button : m_buttons) {
    CSize size = m_sizeButton;
    if ((button.nStyle & TBBS_HIDDEN) != 0) {
      size = CSize(0, 0);
    } else if ((button.nStyle & TBBS_SEPARATOR) != 0) {
      // A separator holding a control is as wide as its image index says.
      size = bHorz ? CSize(button.iImage, m_sizeButton.cy) : CSize(m_sizeButton.cx, kSeparatorWidth);
    } else if ((button.nStyle & TBBS_DROPDOWN) != 0 && bHorz) {
      size.cx += kDropDownArrowWidth;
    }
    // A button that would pass the width starts the next row.
    if (bHorz && nWrapWidth > 0 && point.x > inside.left && point.x + size.cx > inside.left + nWrapWidth) {
      point = CPoint(inside.left, point.y + m_sizeButton.cy);
    }
    rects.emplace_back(point, size);
    if (bHorz) {
      point.x += size.cx;
    } else {
      point.y += size.cy;
    }
  }
  return rects;
}

CSize CToolBar::SizeAround(const std::vector<CRect>& rects, BOOL bHorz) const {
  // The inside rectangle of an empty bar holds the borders: its left and top
  // are the leading ones, its right and bottom the trailing ones, negated.
  CRect inside(0, 0, 0, 0);
  CalcInsideRect(inside, bHorz);
  int nAlong = bHorz ? inside.left : inside.top;
  int nAcross = (bHorz ? inside.top + m_sizeButton.cy : inside.left + m_sizeButton.cx);
  for (const CRect& rect : rects) {
    nAlong = std::max(nAlong, static_cast<int>(bHorz ? rect.right : rect.bottom));
    nAcross = std::max(nAcross, static_cast<int>(bHorz ? rect.bottom : rect.right));
  }
  if (bHorz) return CSize(nAlong - inside.right, nAcross - inside.bottom);
  return CSize(nAcross - inside.right, nAlong - inside.bottom);
}

void CToolBar::GetItemRect(int nIndex, LPRECT lpRect) const {
  const std::vector<CRect> rects = Layout(IsHorz() || IsFloating());
  *lpRect = nIndex >= 0 && nIndex < GetCount() ? rects[static_cast<size_t>(nIndex)] : CRect(0, 0, 0, 0);
}

int CToolBar::HitTest(CPoint point) const {
  const std::vector<CRect> rects = Layout(IsHorz() || IsFloating());
  for (size_t i = 0; i < rects.size(); ++i) {
    if ((m_buttons[i].nStyle & (TBBS_SEPARATOR | TBBS_HIDDEN)) == 0 && rects[i].PtInRect(point))
      return static_cast<int>(i);
  }
  return -1;
}

CSize CToolBar::CalcFixedLayout(BOOL bStretch, BOOL bHorz) {
  const CSize size = SizeAround(Layout(bHorz), bHorz);
  if (!bStretch) return size;
  return bHorz ? CSize(32767, size.cy) : CSize(size.cx, 32767);
}

CSize CToolBar::CalcDynamicLayout(int nLength, DWORD nMode) {
  if (!IsFloating() || (m_dwStyle & CBRS_SIZE_DYNAMIC) == 0 || (nMode & LM_HORZ) == 0 || nLength <= 0)
    return CControlBar::CalcDynamicLayout(nLength, nMode);
  CRect inside(0, 0, 0, 0);
  CalcInsideRect(inside, TRUE);
  // A length in y keeps the rows as they are wrapped.
  if ((nMode & LM_LENGTHY) != 0) {
    if (m_nWrapWidth <= 0) return CControlBar::CalcDynamicLayout(nLength, nMode);
    return SizeAround(Layout(TRUE, m_nWrapWidth), TRUE);
  }
  // At least one button a row.
  const int nWrap = std::max(nLength - inside.left + inside.right, static_cast<int>(m_sizeButton.cx));
  if ((nMode & LM_COMMIT) != 0) m_nWrapWidth = nWrap;
  return SizeAround(Layout(TRUE, nWrap), TRUE);
}

void CToolBar::DoPaint(CDC* pDC) {
  CControlBar::DoPaint(pDC);
  const std::vector<CRect> rects = Layout(IsHorz() || IsFloating());
  const COLORREF highlight = ::GetSysColor(COLOR_BTNHIGHLIGHT);
  const COLORREF shadow = ::GetSysColor(COLOR_BTNSHADOW);
  for (size_t i = 0; i < rects.size(); ++i) {
    const Button& button = m_buttons[i];
    const CRect& rect = rects[i];
    if ((button.nStyle & TBBS_HIDDEN) != 0) continue;
    if ((button.nStyle & TBBS_SEPARATOR) != 0) {
      if (IsHorz() || IsFloating()) {
        pDC->Draw3dRect(rect.CenterPoint().x - 1, rect.top + 2, 2, rect.Height() - 4, shadow, highlight);
      } else {
        pDC->Draw3dRect(rect.left + 2, rect.CenterPoint().y - 1, rect.Width() - 4, 2, shadow, highlight);
      }
      continue;
    }
    const bool bDown = (button.nStyle & (TBBS_PRESSED | TBBS_CHECKED)) != 0;
    CRect face = rect;
    if ((button.nStyle & TBBS_DROPDOWN) != 0) face.right -= kDropDownArrowWidth;
    if (bDown) {
      pDC->Draw3dRect(face, shadow, highlight);
      if ((button.nStyle & TBBS_CHECKED) != 0 && (button.nStyle & TBBS_PRESSED) == 0)
        pDC->FillSolidRect(face.left + 1, face.top + 1, face.Width() - 2, face.Height() - 2, highlight);
    } else {
      pDC->Draw3dRect(face, highlight, shadow);
    }
    const int nShift = bDown ? 1 : 0;
    const int x = face.left + (face.Width() - m_sizeImage.cx) / 2 + nShift;
    const int y = face.top + (face.Height() - m_sizeImage.cy) / 2 + nShift;
    const HIMAGELIST hImages = ImagesFor(i);
    if (hImages != nullptr) ImageList_Draw(hImages, button.iImage, pDC->GetSafeHdc(), x, y, ILD_TRANSPARENT);
    if ((button.nStyle & TBBS_DISABLED) != 0 && hImages != m_hImageListDisabled) {
      // Disabled buttons are faded: every other pixel takes the face colour.
      const COLORREF faceColour = ::GetSysColor(COLOR_BTNFACE);
      for (int py = 0; py < m_sizeImage.cy; ++py) {
        for (int px = (py & 1); px < m_sizeImage.cx; px += 2) pDC->SetPixel(x + px, y + py, faceColour);
      }
    }
    if ((button.nStyle & TBBS_DROPDOWN) != 0) {
      const CRect arrow(face.right, rect.top, rect.right, rect.bottom);
      pDC->Draw3dRect(arrow, highlight, shadow);
      const int cx = arrow.CenterPoint().x;
      const int cy = arrow.CenterPoint().y;
      for (int row = 0; row < 3; ++row) pDC->FillSolidRect(cx - 2 + row, cy - 1 + row, 5 - 2 * row, 1, 0);
    }
  }
}

HIMAGELIST CToolBar::ImagesFor(size_t nIndex) const {
  const Button& button = m_buttons[nIndex];
  if ((button.nStyle & TBBS_DISABLED) != 0 && m_hImageListDisabled != nullptr) return m_hImageListDisabled;
  if (static_cast<int>(nIndex) == m_iHot && m_hImageListHot != nullptr) return m_hImageListHot;
  return m_hImageList;
}

void CToolBar::OnLButtonDown(UINT nFlags, CPoint point) {
  const int nIndex = HitTest(point);
  if (nIndex < 0) {
    CControlBar::OnLButtonDown(nFlags, point);
    return;
  }
  Button& button = m_buttons[static_cast<size_t>(nIndex)];
  if ((button.nStyle & TBBS_DISABLED) != 0) return;
  CRect rect;
  GetItemRect(nIndex, &rect);
  if ((button.nStyle & TBBS_DROPDOWN) != 0 && point.x >= rect.right - kDropDownArrowWidth) {
    // The arrow: the owner shows its menu.
    NMTOOLBAR notify{};
    notify.hdr.hwndFrom = m_hWnd;
    notify.hdr.idFrom = static_cast<UINT_PTR>(GetDlgCtrlID());
    notify.hdr.code = TBN_DROPDOWN;
    notify.iItem = static_cast<int>(button.nID);
    notify.tbButton.iBitmap = button.iImage;
    notify.tbButton.idCommand = static_cast<int>(button.nID);
    notify.tbButton.fsStyle = static_cast<BYTE>(button.nStyle & 0xFF);
    notify.tbButton.dwData = button.dwData;
    notify.rcButton = rect;
    CWnd* pOwner = GetOwner();
    if (pOwner != nullptr)
      pOwner->SendMessage(WM_NOTIFY, static_cast<WPARAM>(GetDlgCtrlID()), reinterpret_cast<LPARAM>(&notify));
    return;
  }
  m_iButtonCapture = nIndex;
  SetButtonStyle(nIndex, button.nStyle | TBBS_PRESSED);
  SetCapture();
}

void CToolBar::OnMouseMove(UINT nFlags, CPoint point) {
  if (m_iButtonCapture < 0) {
    // The button under the mouse shows its hot image.
    const int nHot = HitTest(point);
    if (nHot != m_iHot && m_hImageListHot != nullptr) {
      CRect rect;
      if (m_iHot >= 0) {
        GetItemRect(m_iHot, &rect);
        InvalidateRect(&rect);
      }
      if (nHot >= 0) {
        GetItemRect(nHot, &rect);
        InvalidateRect(&rect);
      }
    }
    m_iHot = nHot;
    CControlBar::OnMouseMove(nFlags, point);
    return;
  }
  const UINT nStyle = GetButtonStyle(m_iButtonCapture);
  const bool bOver = HitTest(point) == m_iButtonCapture;
  SetButtonStyle(m_iButtonCapture, bOver ? nStyle | TBBS_PRESSED : nStyle & ~TBBS_PRESSED);
}

void CToolBar::OnLButtonUp(UINT nFlags, CPoint point) {
  if (m_iButtonCapture < 0) {
    CControlBar::OnLButtonUp(nFlags, point);
    return;
  }
  const int nIndex = m_iButtonCapture;
  m_iButtonCapture = -1;
  ReleaseCapture();
  UINT nStyle = GetButtonStyle(nIndex) & ~TBBS_PRESSED;
  const bool bClicked = HitTest(point) == nIndex;
  if (bClicked && (nStyle & TBBS_CHECKBOX) != 0) nStyle ^= TBBS_CHECKED;
  SetButtonStyle(nIndex, nStyle);
  if (bClicked) {
    CWnd* pOwner = GetOwner();
    if (pOwner != nullptr) pOwner->SendMessage(WM_COMMAND, GetItemID(nIndex), reinterpret_cast<LPARAM>(m_hWnd));
  }
}

void CToolBar::OnCancelMode() {
  if (m_iButtonCapture >= 0) {
    SetButtonStyle(m_iButtonCapture, GetButtonStyle(m_iButtonCapture) & ~TBBS_PRESSED);
    m_iButtonCapture = -1;
    ReleaseCapture();
  }
  CControlBar::OnCancelMode();
}

void CToolBar::OnUpdateCmdUI(CFrameWnd* pTarget, BOOL bDisableIfNoHndler) {
  CToolCmdUI state(this);
  state.m_pOther = this;
  state.m_nIndexMax = static_cast<UINT>(GetCount());
  for (int i = 0; i < GetCount(); ++i) {
    const Button& button = m_buttons[static_cast<size_t>(i)];
    if ((button.nStyle & TBBS_SEPARATOR) != 0) continue;
    state.m_nIndex = static_cast<UINT>(i);
    state.m_nID = button.nID;
    // A check box's check state is its own unless a handler sets it.
    state.DoUpdate(pTarget, bDisableIfNoHndler && (button.nStyle & TBBS_CHECKBOX) == 0);
  }
  // Controls that separators hold.
  UpdateDialogControls(pTarget, bDisableIfNoHndler);
}

// ---------------------------------------------------------------- CStatusBar

BEGIN_MESSAGE_MAP(CStatusBar, CControlBar)
ON_MESSAGE(WM_SETTEXT, OnSetText)
ON_MESSAGE(WM_GETTEXT, OnGetText)
ON_MESSAGE(WM_GETTEXTLENGTH, OnGetTextLength)
END_MESSAGE_MAP()

CStatusBar::CStatusBar() {
  m_cxLeftBorder = 0;
  m_cyTopBorder = 2;
  m_cyBottomBorder = 0;
}

CStatusBar::~CStatusBar() = default;

BOOL CStatusBar::Create(CWnd* pParentWnd, DWORD dwStyle, UINT nID) {
  // The status bar has no border of its own along its top.
  return CreateBar(nullptr, dwStyle & ~static_cast<DWORD>(CBRS_BORDER_ANY), pParentWnd, nID);
}

BOOL CStatusBar::SetIndicators(const UINT* lpIDArray, int nIDCount) {
  m_panes.clear();
  CClientDC dc(this);
  for (int i = 0; i < nIDCount; ++i) {
    Pane pane{lpIDArray[i], SBPS_NORMAL, 0, CString()};
    if (pane.nID == ID_SEPARATOR) {
      pane.nStyle = i == 0 ? SBPS_STRETCH | SBPS_NOBORDERS : SBPS_NORMAL;
    } else {
      pane.strText = korvane::afx::LibraryString(pane.nID);
      const int newline = pane.strText.Find('\n');
      if (newline >= 0) pane.strText = pane.strText.Left(newline);
      pane.cxText = dc.GetTextExtent(pane.strText).cx;
    }
    m_panes.push_back(pane);
  }
  Invalidate();
  return TRUE;
}

int CStatusBar::CommandToIndex(UINT nIDFind) const {
  for (size_t i = 0; i < m_panes.size(); ++i) {
    if (m_panes[i].nID == nIDFind) return static_cast<int>(i);
  }
  return -1;
}

UINT CStatusBar::GetItemID(int nIndex) const {
  return nIndex >= 0 && nIndex < GetCount() ? m_panes[static_cast<size_t>(nIndex)].nID : 0;
}

void CStatusBar::GetPaneInfo(int nIndex, UINT& nID, UINT& nStyle, int& cxWidth) const {
  if (nIndex < 0 || nIndex >= GetCount()) return;
  const Pane& pane = m_panes[static_cast<size_t>(nIndex)];
  nID = pane.nID;
  nStyle = pane.nStyle;
  cxWidth = pane.cxText;
}

void CStatusBar::SetPaneInfo(int nIndex, UINT nID, UINT nStyle, int cxWidth) {
  if (nIndex < 0 || nIndex >= GetCount()) return;
  Pane& pane = m_panes[static_cast<size_t>(nIndex)];
  pane.nID = nID;
  pane.nStyle = nStyle;
  pane.cxText = cxWidth;
  Invalidate();
}

UINT CStatusBar::GetPaneStyle(int nIndex) const {
  return nIndex >= 0 && nIndex < GetCount() ? m_panes[static_cast<size_t>(nIndex)].nStyle : 0;
}

void CStatusBar::SetPaneStyle(int nIndex, UINT nStyle) {
  if (nIndex < 0 || nIndex >= GetCount() || m_panes[static_cast<size_t>(nIndex)].nStyle == nStyle) return;
  m_panes[static_cast<size_t>(nIndex)].nStyle = nStyle;
  CRect rect;
  GetItemRect(nIndex, &rect);
  InvalidateRect(&rect);
}

CString CStatusBar::GetPaneText(int nIndex) const {
  return nIndex >= 0 && nIndex < GetCount() ? m_panes[static_cast<size_t>(nIndex)].strText : CString();
}

BOOL CStatusBar::SetPaneText(int nIndex, LPCTSTR lpszNewText, BOOL bUpdate) {
  if (nIndex < 0 || nIndex >= GetCount()) return FALSE;
  Pane& pane = m_panes[static_cast<size_t>(nIndex)];
  const CString text = lpszNewText != nullptr ? lpszNewText : "";
  if (pane.strText == text) return TRUE;
  pane.strText = text;
  if (bUpdate && m_hWnd != nullptr) {
    CRect rect;
    GetItemRect(nIndex, &rect);
    InvalidateRect(&rect);
  }
  return TRUE;
}

std::vector<CRect> CStatusBar::Layout() const {
  CRect client;
  GetClientRect(&client);
  CRect inside = client;
  inside.top += m_cyTopBorder;
  std::vector<CRect> rects(m_panes.size());
  // The fixed panes from the right; the stretching pane takes the rest.
  int x = inside.right - 16;
  for (size_t i = m_panes.size(); i-- > 0;) {
    const Pane& pane = m_panes[i];
    if ((pane.nStyle & SBPS_STRETCH) != 0) continue;
    const int cx = pane.cxText + 8;
    rects[i] = CRect(x - cx, inside.top, x, inside.bottom);
    x -= cx + 2;
  }
  int left = inside.left;
  for (size_t i = 0; i < m_panes.size(); ++i) {
    if ((m_panes[i].nStyle & SBPS_STRETCH) != 0) rects[i] = CRect(left, inside.top, std::max(left, x), inside.bottom);
  }
  return rects;
}

void CStatusBar::GetItemRect(int nIndex, LPRECT lpRect) const {
  const std::vector<CRect> rects = Layout();
  *lpRect = nIndex >= 0 && nIndex < GetCount() ? rects[static_cast<size_t>(nIndex)] : CRect(0, 0, 0, 0);
}

CSize CStatusBar::CalcFixedLayout(BOOL bStretch, BOOL /*bHorz*/) {
  CClientDC dc(this);
  TEXTMETRIC tm{};
  dc.GetTextMetrics(&tm);
  const int cy = tm.tmHeight + 6 + m_cyTopBorder;
  return CSize(bStretch ? 32767 : 200, cy);
}

void CStatusBar::DoPaint(CDC* pDC) {
  const std::vector<CRect> rects = Layout();
  const COLORREF highlight = ::GetSysColor(COLOR_BTNHIGHLIGHT);
  const COLORREF shadow = ::GetSysColor(COLOR_BTNSHADOW);
  pDC->SetBkMode(TRANSPARENT);
  pDC->SetTextColor(::GetSysColor(COLOR_BTNTEXT));
  for (size_t i = 0; i < m_panes.size(); ++i) {
    const Pane& pane = m_panes[i];
    CRect rect = rects[i];
    if ((pane.nStyle & SBPS_NOBORDERS) == 0) {
      if ((pane.nStyle & SBPS_POPOUT) != 0) {
        pDC->Draw3dRect(rect, highlight, shadow);
      } else {
        pDC->Draw3dRect(rect, shadow, highlight);
      }
    }
    if ((pane.nStyle & SBPS_DISABLED) != 0) continue;
    rect.DeflateRect(4, 1);
    pDC->DrawText(pane.strText, &rect, DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX | DT_LEFT);
  }
  // The size grip of a bar at the bottom of a sizable frame.
  CRect client;
  GetClientRect(&client);
  for (int i = 0; i < 3; ++i) {
    const int d = 4 + 4 * i;
    pDC->FillSolidRect(client.right - d, client.bottom - 3, 2, 2, shadow);
    pDC->FillSolidRect(client.right - 3, client.bottom - d, 2, 2, shadow);
  }
}

void CStatusBar::OnUpdateCmdUI(CFrameWnd* pTarget, BOOL bDisableIfNoHndler) {
  CStatusCmdUI state(this);
  state.m_pOther = this;
  state.m_nIndexMax = static_cast<UINT>(GetCount());
  for (int i = 0; i < GetCount(); ++i) {
    state.m_nID = m_panes[static_cast<size_t>(i)].nID;
    if (state.m_nID == ID_SEPARATOR) continue;
    state.m_nIndex = static_cast<UINT>(i);
    state.DoUpdate(pTarget, bDisableIfNoHndler);
  }
}

LRESULT CStatusBar::OnSetText(WPARAM /*wParam*/, LPARAM lParam) {
  if (GetCount() == 0) return Default();
  return SetPaneText(0, reinterpret_cast<LPCTSTR>(lParam));
}

LRESULT CStatusBar::OnGetText(WPARAM wParam, LPARAM lParam) {
  const CString text = GetPaneText(0);
  const int nCount = std::min(static_cast<int>(wParam) - 1, text.GetLength());
  if (nCount < 0 || lParam == 0) return 0;
  auto* pBuffer = reinterpret_cast<LPTSTR>(lParam);
  std::copy(text.GetString(), text.GetString() + nCount, pBuffer);
  pBuffer[nCount] = '\0';
  return nCount;
}

LRESULT CStatusBar::OnGetTextLength(WPARAM /*wParam*/, LPARAM /*lParam*/) { return GetPaneText(0).GetLength(); }

// ---------------------------------------------------------------- CDialogBar

namespace {

INT_PTR CALLBACK DialogBarProc(HWND, UINT message, WPARAM, LPARAM) { return message == WM_INITDIALOG; }

}  // namespace

CDialogBar::CDialogBar() { m_cxLeftBorder = m_cxRightBorder = m_cyTopBorder = m_cyBottomBorder = 0; }

CDialogBar::~CDialogBar() = default;

BOOL CDialogBar::Create(CWnd* pParentWnd, UINT nIDTemplate, UINT nStyle, UINT nID) {
  return Create(pParentWnd, MAKEINTRESOURCE(nIDTemplate), nStyle, nID);
}

BOOL CDialogBar::Create(CWnd* pParentWnd, LPCTSTR lpszTemplateName, UINT nStyle, UINT nID) {
  const HINSTANCE hInstance = AfxFindResourceHandle(lpszTemplateName, RT_DIALOG);
  const HRSRC hResource = ::FindResourceA(hInstance, lpszTemplateName, RT_DIALOG);
  if (hResource == nullptr) return FALSE;
  const auto* pTemplate = static_cast<LPCDLGTEMPLATEA>(::LockResource(::LoadResource(hInstance, hResource)));
  m_dwStyle = nStyle & CBRS_ALL;
  HWND hWnd;
  {
    korvane::afx::ScopedWindowCreationHook hook(this);
    hWnd = ::CreateDialogIndirectParamA(hInstance, pTemplate, pParentWnd->m_hWnd, DialogBarProc, 0);
  }
  if (hWnd == nullptr) return FALSE;
  SetDlgCtrlID(static_cast<int>(nID));
  ModifyStyle(WS_POPUP | WS_CAPTION, WS_CHILD | WS_CLIPSIBLINGS | (nStyle & WS_VISIBLE));
  CRect rect;
  GetWindowRect(&rect);
  m_sizeDefault = rect.Size();
  m_pDockSite = AfxGetParentFrame(this);
  if (m_pDockSite == nullptr && pParentWnd->IsKindOf(RUNTIME_CLASS(CFrameWnd)))
    m_pDockSite = static_cast<CFrameWnd*>(pParentWnd);
  if (m_pDockSite != nullptr) m_pDockSite->AddControlBar(this);
  if ((nStyle & WS_VISIBLE) != 0) ShowWindow(SW_SHOWNOACTIVATE);
  return TRUE;
}

CSize CDialogBar::CalcFixedLayout(BOOL bStretch, BOOL bHorz) {
  if (bStretch) return bHorz ? CSize(32767, m_sizeDefault.cy) : CSize(m_sizeDefault.cx, 32767);
  return m_sizeDefault;
}

void CDialogBar::OnUpdateCmdUI(CFrameWnd* pTarget, BOOL bDisableIfNoHndler) {
  UpdateDialogControls(pTarget, bDisableIfNoHndler);
}
