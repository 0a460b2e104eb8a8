#include "winext/controls/combo_box_variants.h"

#include <vector>

#include "datapak/ui_utilities.h"
#include "gpk/objects/color.h"
#include "gpk/props/color_field.h"
#include "gpk/props/date_time_field.h"
#include "platform/afx/win_thread.h"
#include "platform/user/input.h"
#include "resources/sharedres/winext_controls.h"
#include "winext/app/winext_module.h"

namespace {

constexpr UINT kColorInitialText = WM_USER + 0x222;
constexpr UINT kDropDownCtrlId = 1;
constexpr int kListRowsFallbackHeight = 102;

// Whether the drop-down of the combo is up.
bool DropDownVisible(const KcComboBox* pComboBox) {
  return pComboBox->GetDropDownWnd() != nullptr && pComboBox->GetDropDownWnd()->IsWindowVisible();
}

// A control of a drop-down losing the focus closes it unless the focus
// stays with the combo. The combo does not take the focus back: the user
// gave it to another window.
void PostCloseOnFocusLoss(CWnd* pCtrl, const KcComboBox* pComboBox, CWnd* pNewWnd) {
  const HWND hNew = pNewWnd != nullptr ? pNewWnd->GetSafeHwnd() : nullptr;
  if (hNew == nullptr || !(hNew == pComboBox->GetSafeHwnd() || ::IsChild(pComboBox->GetSafeHwnd(), hNew)))
    pCtrl->PostMessage(WM_KC_EDITOR_NOTIFY, kCloseDropDownCode, 0);
}

LRESULT CloseOnNotice(KcComboBox* pComboBox, WPARAM wParam, LPARAM lParam) {
  if (wParam == kCloseDropDownCode && pComboBox->GetDropDownWnd() != nullptr)
    pComboBox->GetDropDownWnd()->Close(LOWORD(lParam) != 0, HIWORD(lParam) != 0);
  return 0;
}

// A path's parts: split at dots outside double quotes; a quoted part loses
// its quotes and reads a doubled quote as one.
std::vector<CString> SplitPath(const CString& strPath) {
  std::vector<CString> parts;
  CString strPart;
  bool bQuoted = false;
  const int nLength = strPath.GetLength();
  for (int i = 0; i < nLength; ++i) {
    const char ch = strPath[i];
    if (bQuoted) {
      if (ch == '"' && i + 1 < nLength && strPath[i + 1] == '"') {
        strPart += '"';
        ++i;
      } else if (ch == '"') {
        bQuoted = false;
      } else {
        strPart += ch;
      }
    } else if (ch == '"' && strPart.IsEmpty()) {
      bQuoted = true;
    } else if (ch == '.') {
      parts.push_back(strPart);
      strPart.Empty();
    } else {
      strPart += ch;
    }
  }
  parts.push_back(strPart);
  return parts;
}

CString QuotePart(const CString& strText) {
  if (strText.FindOneOf(" \t.\"") < 0) return strText;
  CString strQuoted = strText;
  strQuoted.Replace("\"", "\"\"");
  return "\"" + strQuoted + "\"";
}

bool SameText(const CString& a, const CString& b, bool bCaseSensitive) {
  return bCaseSensitive ? a == b : a.CompareNoCase(b) == 0;
}

}  // namespace

// ================================================================ calendar

BEGIN_MESSAGE_MAP(KcDropDownCalendar, CMonthCalCtrl)
ON_WM_LBUTTONUP()
ON_WM_KILLFOCUS()
END_MESSAGE_MAP()

KcDropDownCalendar::~KcDropDownCalendar() = default;

void KcDropDownCalendar::OnLButtonUp(UINT nFlags, CPoint point) {
  CMonthCalCtrl::OnLButtonUp(nFlags, point);
  MCHITTESTINFO hit{};
  hit.cbSize = sizeof(hit);
  hit.pt = point;
  const DWORD dwHit = HitTest(&hit);
  if (dwHit == MCHT_TITLEBTNNEXT || dwHit == MCHT_TITLEBTNPREV) return;
  const DWORD dwPos = ::GetMessagePos();
  const CPoint screen(static_cast<short>(LOWORD(dwPos)), static_cast<short>(HIWORD(dwPos)));
  CRect rcWindow;
  GetWindowRect(&rcWindow);
  m_pComboBox->GetDropDownWnd()->Close(rcWindow.PtInRect(screen) != FALSE, true);
}

void KcDropDownCalendar::OnKillFocus(CWnd* pNewWnd) {
  CMonthCalCtrl::OnKillFocus(pNewWnd);
  if (!DropDownVisible(m_pComboBox)) return;
  const HWND hNew = pNewWnd != nullptr ? pNewWnd->GetSafeHwnd() : nullptr;
  if (hNew != nullptr && (hNew == m_pComboBox->GetSafeHwnd() || ::IsChild(m_pComboBox->GetSafeHwnd(), hNew))) return;
  m_pComboBox->GetDropDownWnd()->Close(false, false);
}

IMPLEMENT_DYNAMIC(KcComboBoxCalendar, KcComboBox)

KcComboBoxCalendar::KcComboBoxCalendar() : m_date(static_cast<DATE>(0)) {}

KcComboBoxCalendar::~KcComboBoxCalendar() = default;

KcDropDownCalendar* KcComboBoxCalendar::GetCalendarCtrl() const {
  return static_cast<KcDropDownCalendar*>(GetDropDownCtrl());
}

CWnd* KcComboBoxCalendar::DoCreateDropDownCtrl(KcComboBoxDropDownWnd* pDropDown) {
  auto* pCalendar = new KcDropDownCalendar(this);
  if (!pCalendar->Create(WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS | WS_CLIPCHILDREN, CRect(0, 0, 0, 0), pDropDown,
                         kDropDownCtrlId)) {
    delete pCalendar;
    return nullptr;
  }
  pCalendar->SizeMinReq();
  return pCalendar;
}

bool KcComboBoxCalendar::NotifyParentOpeningDropDown() {
  CString strText;
  GetWindowText(strText);
  if (!KcSFDateTime::StringToDateTime(strText, &m_date, nullptr)) m_date = COleDateTime::GetCurrentTime();
  SYSTEMTIME st{};
  if (m_date.GetAsSystemTime(st)) GetCalendarCtrl()->SetCurSel(&st);
  return KcComboBox::NotifyParentOpeningDropDown();
}

void KcComboBoxCalendar::NotifyParentClosedDropDown(bool bAccept) {
  // The day shown selected is taken whether or not the drop-down was accepted.
  SYSTEMTIME st{};
  if (GetCalendarCtrl()->GetCurSel(&st)) {
    m_date = COleDateTime(static_cast<int>(st.wYear), static_cast<int>(st.wMonth), static_cast<int>(st.wDay), 0, 0, 0);
    SetWindowText(m_date.Format("%x %X"));
  }
  KcComboBox::NotifyParentClosedDropDown(bAccept);
}

// ================================================================== colour

IMPLEMENT_DYNAMIC(KcComboBoxColor, KcComboBox)

BEGIN_MESSAGE_MAP(KcComboBoxColor, KcComboBox)
ON_MESSAGE(kColorInitialText, OnInitialText)
END_MESSAGE_MAP()

KcComboBoxColor::KcComboBoxColor() = default;

KcComboBoxColor::~KcComboBoxColor() {
  if (KcColorPickerDropDown* pPicker = GetColorPickerDropDown()) pPicker->RemoveObserver(this);
}

KcColorPickerDropDown* KcComboBoxColor::GetColorPickerDropDown() const {
  return static_cast<KcColorPickerDropDown*>(GetDropDownCtrl());
}

bool KcComboBoxColor::Create(CWnd* pParentWnd, UINT nID, DWORD dwStyle, DWORD dwExStyle) {
  if (!KcComboBox::Create(pParentWnd, nID, dwStyle, dwExStyle)) return false;
  PostMessage(kColorInitialText);
  return true;
}

LRESULT KcComboBoxColor::OnInitialText(WPARAM /*wParam*/, LPARAM /*lParam*/) {
  if (GetWindowTextLength() == 0) {
    if (const KcColor* pBlack = KcColor::FindColor(static_cast<COLORREF>(0))) SetWindowText(pBlack->GetColorName());
  }
  return 0;
}

CWnd* KcComboBoxColor::DoCreateDropDownCtrl(KcComboBoxDropDownWnd* pDropDown) {
  auto* pPicker = new KcColorPickerDropDown;
  const CString strCustom = LoadWinextString(IDS_MORE_COLORS);
  if (!pPicker->Create(pDropDown, 0, nullptr, strCustom)) {
    delete pPicker;
    return nullptr;
  }
  pPicker->AddObserver(this);
  return pPicker;
}

bool KcComboBoxColor::NotifyParentOpeningDropDown() {
  CString strText;
  GetWindowText(strText);
  COLORREF crColor = 0;
  if (!KcSFColor::StringToColor(strText, &crColor)) crColor = 0;
  KcColorPickerDropDown* pPicker = GetColorPickerDropDown();
  pPicker->SetCurrentSelection(crColor);
  int nSelected = KcColorPickerDropDown::kNone;
  pPicker->GetCurrentSelection(nSelected);
  pPicker->SetCurrentHighlight(nSelected);
  return KcComboBox::NotifyParentOpeningDropDown();
}

void KcComboBoxColor::NotifyParentClosedDropDown(bool bAccept) {
  // A cancelled drop-down tells the parent nothing at all.
  if (!bAccept) return;
  KcColorPickerDropDown* pPicker = GetColorPickerDropDown();
  int nCell = KcColorPickerDropDown::kNone;
  pPicker->GetCurrentSelection(nCell);
  SetDoNotify(false);
  COLORREF crColor = 0;
  pPicker->GetCurrentSelection(crColor);
  SetDoNotify(true);
  if (crColor == KcColorPickerDropDown::kNoColor) return;
  CString strText;
  KcSFColor(crColor).GetValue(strText);
  SetWindowText(strText);
  KcComboBox::NotifyParentClosedDropDown(bAccept);
  if (nCell < 0) {
    if (CWnd* pMain = AfxGetMainWnd()) pMain->SetFocus();
  }
}

bool KcComboBoxColor::SetDoNotify(bool bNotify) { return !bNotify; }

void KcComboBoxColor::OnColorPickerChange(KcColorPickerDropDown* /*pPicker*/) {}

void KcComboBoxColor::OnColorPickerAccept(KcColorPickerDropDown* /*pPicker*/) { Close(true); }

void KcComboBoxColor::OnColorPickerCancel(KcColorPickerDropDown* /*pPicker*/) { Close(false); }

void KcComboBoxColor::OnColorPickerKillFocus(KcColorPickerDropDown* /*pPicker*/, CWnd* pNewWnd) {
  const HWND hNew = pNewWnd != nullptr ? pNewWnd->GetSafeHwnd() : nullptr;
  if (hNew != nullptr && (hNew == m_hWnd || ::IsChild(m_hWnd, hNew))) return;
  if (IsDropDownOpen()) GetDropDownWnd()->Close(false, false);
}

// ==================================================================== list

BEGIN_MESSAGE_MAP(KcDropDownList, CListBox)
ON_WM_MOUSEMOVE()
ON_WM_KILLFOCUS()
ON_CONTROL_REFLECT(LBN_SELCHANGE, OnSelChange)
ON_MESSAGE(WM_KC_EDITOR_NOTIFY, OnCloseDropDown)
END_MESSAGE_MAP()

KcDropDownList::~KcDropDownList() = default;

void KcDropDownList::OnMouseMove(UINT nFlags, CPoint point) {
  CListBox::OnMouseMove(nFlags, point);
  const LRESULT lHit = SendMessage(LB_ITEMFROMPOINT, 0, MAKELPARAM(point.x, point.y));
  if (HIWORD(lHit) == 0 && static_cast<int>(LOWORD(lHit)) != GetCurSel()) SetCurSel(LOWORD(lHit));
}

void KcDropDownList::OnKillFocus(CWnd* pNewWnd) {
  CListBox::OnKillFocus(pNewWnd);
  if (DropDownVisible(m_pComboBox)) PostCloseOnFocusLoss(this, m_pComboBox, pNewWnd);
}

void KcDropDownList::OnSelChange() {
  if (DropDownVisible(m_pComboBox)) PostMessage(WM_KC_EDITOR_NOTIFY, kCloseDropDownCode, MAKELPARAM(1, 1));
  m_pComboBox->NotifyParentSelChanged();
}

LRESULT KcDropDownList::OnCloseDropDown(WPARAM wParam, LPARAM lParam) { return CloseOnNotice(m_pComboBox, wParam, lParam); }

IMPLEMENT_DYNAMIC(KcComboBoxList, KcComboBox)

BEGIN_MESSAGE_MAP(KcComboBoxList, KcComboBox)
ON_MESSAGE(CB_RESETCONTENT, OnResetList)
ON_MESSAGE(WM_SETFONT, OnSetListFont)
END_MESSAGE_MAP()

KcComboBoxList::KcComboBoxList() = default;

KcComboBoxList::~KcComboBoxList() = default;

KcDropDownList* KcComboBoxList::GetDropDownList() const { return static_cast<KcDropDownList*>(GetDropDownCtrl()); }

CWnd* KcComboBoxList::DoCreateDropDownCtrl(KcComboBoxDropDownWnd* pDropDown) {
  auto* pList = new KcDropDownList(this);
  if (!pList->Create(WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS | WS_CLIPCHILDREN | WS_VSCROLL | LBS_NOTIFY,
                     CRect(0, 0, 0, 0), pDropDown, kDropDownCtrlId)) {
    delete pList;
    return nullptr;
  }
  return pList;
}

bool KcComboBoxList::NotifyParentOpeningDropDown() {
  KcDropDownList* pList = GetDropDownList();
  CRect rcCombo;
  GetWindowRect(&rcCombo);
  int nHeight = pList->GetItemHeight(0) * pList->GetRowCount() + 2;
  if (nHeight == 2) nHeight = kListRowsFallbackHeight;
  ::SetWindowPos(GetDropDownWnd()->GetSafeHwnd(), HWND_TOPMOST, rcCombo.left, rcCombo.bottom, rcCombo.Width(), nHeight,
                 SWP_NOACTIVATE);
  CRect rcClient;
  GetDropDownWnd()->GetClientRect(&rcClient);
  pList->MoveWindow(&rcClient, FALSE);
  return true;
}

void KcComboBoxList::NotifyParentOpenedDropDown() {
  KcDropDownList* pList = GetDropDownList();
  CString strText;
  GetWindowText(strText);
  pList->SetCurSel(pList->FindString(-1, strText));
  pList->Invalidate();
}

void KcComboBoxList::NotifyParentClosedDropDown(bool bAccept) {
  if (bAccept) {
    KcDropDownList* pList = GetDropDownList();
    CString strText;
    if (pList->GetCurSel() >= 0) pList->GetText(pList->GetCurSel(), strText);
    SetWindowText(strText);
    Invalidate();
  }
  KcComboBox::NotifyParentClosedDropDown(bAccept);
}

LRESULT KcComboBoxList::OnResetList(WPARAM /*wParam*/, LPARAM /*lParam*/) {
  GetDropDownList()->ResetContent();
  return 0;
}

LRESULT KcComboBoxList::OnSetListFont(WPARAM wParam, LPARAM lParam) {
  const LRESULT lResult = OnSetFont(wParam, lParam);
  if (GetDropDownList() != nullptr) GetDropDownList()->SendMessage(WM_SETFONT, wParam, lParam);
  return lResult;
}

// ==================================================================== tree

BEGIN_MESSAGE_MAP(KcDropDownTree, CTreeCtrl)
ON_WM_KILLFOCUS()
ON_NOTIFY_REFLECT(TVN_SELCHANGED, OnSelChanged)
ON_MESSAGE(WM_KC_EDITOR_NOTIFY, OnCloseDropDown)
END_MESSAGE_MAP()

KcDropDownTree::~KcDropDownTree() = default;

void KcDropDownTree::OnKillFocus(CWnd* pNewWnd) {
  CTreeCtrl::OnKillFocus(pNewWnd);
  if (DropDownVisible(m_pComboBox)) PostCloseOnFocusLoss(this, m_pComboBox, pNewWnd);
}

void KcDropDownTree::OnSelChanged(NMHDR* pNMHDR, LRESULT* pResult) {
  const auto* pNMTreeView = reinterpret_cast<NMTREEVIEW*>(pNMHDR);
  if (pNMTreeView->action == TVC_BYMOUSE && DropDownVisible(m_pComboBox))
    PostMessage(WM_KC_EDITOR_NOTIFY, kCloseDropDownCode, MAKELPARAM(1, 1));
  m_pComboBox->NotifyParentSelChanged();
  *pResult = 0;
}

LRESULT KcDropDownTree::OnCloseDropDown(WPARAM wParam, LPARAM lParam) { return CloseOnNotice(m_pComboBox, wParam, lParam); }

IMPLEMENT_DYNAMIC(KcComboBoxTree, KcComboBox)

BEGIN_MESSAGE_MAP(KcComboBoxTree, KcComboBox)
ON_MESSAGE(CB_RESETCONTENT, OnResetTree)
END_MESSAGE_MAP()

KcComboBoxTree::KcComboBoxTree() = default;

KcComboBoxTree::~KcComboBoxTree() = default;

KcDropDownTree* KcComboBoxTree::GetTreeCtrl() const { return static_cast<KcDropDownTree*>(GetDropDownCtrl()); }

CWnd* KcComboBoxTree::DoCreateDropDownCtrl(KcComboBoxDropDownWnd* pDropDown) {
  auto* pTree = new KcDropDownTree(this);
  if (!pTree->Create(WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS | WS_CLIPCHILDREN | TVS_SHOWSELALWAYS |
                         TVS_LINESATROOT | TVS_HASLINES | TVS_HASBUTTONS,
                     CRect(0, 0, 0, 0), pDropDown, kDropDownCtrlId)) {
    delete pTree;
    return nullptr;
  }
  CFont* pFont = KcUtils::GetDefaultUIFont();
  pTree->SetFont(pFont != nullptr ? pFont : CFont::FromHandle(static_cast<HFONT>(::GetStockObject(SYSTEM_FONT))));
  return pTree;
}

CString KcComboBoxTree::GetPathText(HTREEITEM hItem) const {
  const KcDropDownTree* pTree = GetTreeCtrl();
  CString strPath = QuotePart(pTree->GetItemText(hItem));
  for (HTREEITEM hParent = pTree->GetParentItem(hItem); hParent != nullptr; hParent = pTree->GetParentItem(hParent))
    strPath = QuotePart(pTree->GetItemText(hParent)) + "." + strPath;
  return strPath;
}

HTREEITEM KcComboBoxTree::FindMultiPartString(HTREEITEM hStart, const CString& strPath, bool bCaseSensitive) const {
  const KcDropDownTree* pTree = GetTreeCtrl();
  HTREEITEM hCurrent = hStart;
  for (const CString& strPart : SplitPath(strPath)) {
    HTREEITEM hChild = hCurrent != nullptr ? pTree->GetChildItem(hCurrent) : pTree->GetRootItem();
    while (hChild != nullptr && !SameText(pTree->GetItemText(hChild), strPart, bCaseSensitive))
      hChild = pTree->GetNextSiblingItem(hChild);
    if (hChild == nullptr) return nullptr;
    hCurrent = hChild;
  }
  return hCurrent;
}

HTREEITEM KcComboBoxTree::FindStringExact(HTREEITEM hAfter, const CString& strText, bool bCaseSensitive) const {
  const KcDropDownTree* pTree = GetTreeCtrl();
  bool bSkipping = hAfter != nullptr;
  for (HTREEITEM hItem = pTree->GetRootItem(); hItem != nullptr;) {
    if (!bSkipping && SameText(pTree->GetItemText(hItem), strText, bCaseSensitive)) return hItem;
    if (hItem == hAfter) bSkipping = false;
    // Pre-order: the children, then the next sibling, else an ancestor's.
    HTREEITEM hNext = pTree->GetChildItem(hItem);
    while (hNext == nullptr && hItem != nullptr) {
      hNext = pTree->GetNextSiblingItem(hItem);
      if (hNext == nullptr) hItem = pTree->GetParentItem(hItem);
    }
    hItem = hNext;
  }
  return nullptr;
}

bool KcComboBoxTree::SetCurSel(HTREEITEM hItem) {
  KcDropDownTree* pTree = GetTreeCtrl();
  if (hItem == nullptr) {
    pTree->SelectItem(nullptr);
    SetWindowText("");
    Invalidate();
    return true;
  }
  for (HTREEITEM hParent = pTree->GetParentItem(hItem); hParent != nullptr; hParent = pTree->GetParentItem(hParent))
    pTree->Expand(hParent, TVE_EXPAND);
  if (!pTree->SelectItem(hItem)) return false;
  SetWindowText(GetPathText(hItem));
  Invalidate();
  return true;
}

HTREEITEM KcComboBoxTree::SetCurSel(int nIndex) {
  KcDropDownTree* pTree = GetTreeCtrl();
  HTREEITEM hItem = pTree->GetRootItem();
  for (int i = 0; i < nIndex && hItem != nullptr; ++i) hItem = pTree->GetNextVisibleItem(hItem);
  if (nIndex < 0 || hItem == nullptr || !SetCurSel(hItem)) return nullptr;
  return hItem;
}

HTREEITEM KcComboBoxTree::GetCurSel() const { return GetTreeCtrl()->GetSelectedItem(); }

void KcComboBoxTree::NotifyParentClosedDropDown(bool bAccept) {
  if (bAccept) {
    if (HTREEITEM hItem = GetCurSel()) {
      SetWindowText(GetPathText(hItem));
      Invalidate();
    }
  }
  KcComboBox::NotifyParentClosedDropDown(bAccept);
}

LRESULT KcComboBoxTree::OnResetTree(WPARAM /*wParam*/, LPARAM /*lParam*/) {
  SetWindowText("");
  GetTreeCtrl()->SelectItem(nullptr);
  GetTreeCtrl()->DeleteAllItems();
  return 0;
}
