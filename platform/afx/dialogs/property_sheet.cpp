#include "platform/afx/dialogs/property_sheet.h"

#include <algorithm>
#include <initializer_list>
#include <optional>

#include "platform/afx/extension_module.h"
#include "platform/afx/win_app.h"
#include "platform/kernel/resources.h"
#include "platform/user/controls.h"
#include "platform/user/dialog_state.h"
#include "platform/user/dialog_template.h"

IMPLEMENT_DYNAMIC(CPropertyPage, CDialog)
IMPLEMENT_DYNAMIC(CPropertySheet, CWnd)

namespace {

// A sheet's button that goes disabled or hidden while it has the focus
// hands the focus to the first of these that a person can press, so that
// the sheet's keys (Return, Escape) still reach it.
void FocusFirstUsable(CWnd* pSheet, std::initializer_list<UINT> ids) {
  for (UINT nID : ids) {
    CWnd* pButton = pSheet->GetDlgItem(static_cast<int>(nID));
    if (pButton != nullptr && pButton->IsWindowEnabled() && (pButton->GetStyle() & WS_VISIBLE) != 0) {
      pButton->SetFocus();
      return;
    }
  }
}

constexpr int kMargin = 7;
constexpr int kButtonWidth = 75;
constexpr int kButtonHeight = 23;
constexpr UINT kTabControlId = 0x3020;

// A dialog template of the resource chain, read; nothing when none is found.
std::optional<korvane::user::DialogTemplate> FindTemplate(LPCTSTR lpszTemplateName) {
  const HINSTANCE hInstance = AfxFindResourceHandle(lpszTemplateName, RT_DIALOG);
  const HRSRC hResource = ::FindResourceA(hInstance, lpszTemplateName, RT_DIALOG);
  if (hResource == nullptr) return std::nullopt;
  const HGLOBAL hData = ::LoadResource(hInstance, hResource);
  return korvane::user::ReadDialogTemplate(::LockResource(hData), ::SizeofResource(hInstance, hResource));
}

// The caption of a dialog template of the resource chain, or empty.
CString TemplateCaption(LPCTSTR lpszTemplateName) {
  const auto parsed = FindTemplate(lpszTemplateName);
  return parsed ? CString(parsed->title.c_str()) : CString();
}

// The size of the window the page gets from its template; empty when the
// template cannot be read.
CSize TemplateWindowSize(LPCTSTR lpszTemplateName) {
  const auto parsed = FindTemplate(lpszTemplateName);
  if (!parsed) return CSize(0, 0);
  const SIZE size = korvane::user::DialogWindowSize(*parsed);
  return CSize(size.cx, size.cy);
}

}  // namespace

// ----------------------------------------------------------- CPropertyPage

CPropertyPage::CPropertyPage(UINT nIDTemplate, UINT nIDCaption)
    : CPropertyPage(MAKEINTRESOURCE(nIDTemplate), nIDCaption) {
  m_nIDHelp = nIDTemplate;
}

CPropertyPage::CPropertyPage(LPCTSTR lpszTemplateName, UINT nIDCaption) : m_psp{} {
  m_lpszTemplateName = lpszTemplateName;
  m_psp.dwSize = sizeof m_psp;
  m_psp.pszTemplate = lpszTemplateName;
  if (nIDCaption != 0 && m_strCaption.LoadString(nIDCaption)) {
    m_psp.pszTitle = m_strCaption;
    m_psp.dwFlags |= PSP_USETITLE;
  }
}

CPropertyPage::~CPropertyPage() = default;

UINT CPropertyPage::GetTemplateId() const {
  return IS_INTRESOURCE(m_lpszTemplateName)
             ? static_cast<UINT>(reinterpret_cast<ULONG_PTR>(m_lpszTemplateName))
             : 0;
}

CString CPropertyPage::GetTitle() const {
  if ((m_psp.dwFlags & PSP_USETITLE) != 0 && m_psp.pszTitle != nullptr) return m_psp.pszTitle;
  return TemplateCaption(m_lpszTemplateName);
}

void CPropertyPage::SetModified(BOOL bChanged) {
  m_bChanged = bChanged;
  if (m_pSheet != nullptr && m_pSheet->m_hWnd != nullptr) {
    if (CWnd* pApply = m_pSheet->GetDlgItem(ID_APPLY_NOW)) {
      BOOL bAny = FALSE;
      for (int i = 0; i < m_pSheet->GetPageCount(); ++i) bAny |= m_pSheet->GetPage(i)->m_bChanged;
      // Apply pressed keeps no focus it cannot use: the sheet's keys go on
      // to the default button.
      if (!bAny && ::GetFocus() == pApply->m_hWnd) FocusFirstUsable(m_pSheet, {IDOK, IDCANCEL});
      pApply->EnableWindow(bAny);
    }
  }
}

BOOL CPropertyPage::OnSetActive() {
  if (m_bFirstSetActive) {
    m_bFirstSetActive = FALSE;
  } else {
    UpdateData(FALSE);
  }
  return TRUE;
}

BOOL CPropertyPage::OnKillActive() { return UpdateData(TRUE); }

void CPropertyPage::OnOK() {}

void CPropertyPage::OnCancel() {}

BOOL CPropertyPage::OnApply() {
  OnOK();
  return TRUE;
}

void CPropertyPage::OnReset() { OnCancel(); }

BOOL CPropertyPage::OnQueryCancel() { return TRUE; }

LRESULT CPropertyPage::OnWizardBack() { return 0; }

LRESULT CPropertyPage::OnWizardNext() { return 0; }

BOOL CPropertyPage::OnWizardFinish() { return TRUE; }

BOOL CPropertyPage::OnCommand(WPARAM wParam, LPARAM lParam) {
  const UINT nID = LOWORD(wParam);
  const bool bSheetButton = nID == IDOK || nID == IDCANCEL || nID == ID_APPLY_NOW ||
                            nID == ID_WIZBACK || nID == ID_WIZNEXT || nID == ID_WIZFINISH;
  if (bSheetButton && m_pSheet != nullptr && ::GetDlgItem(m_hWnd, static_cast<int>(nID)) == nullptr) {
    m_pSheet->SendMessage(WM_COMMAND, MAKEWPARAM(nID, BN_CLICKED), 0);
    return TRUE;
  }
  return CDialog::OnCommand(wParam, lParam);
}

// ---------------------------------------------------------- CPropertySheet

namespace {

// A page's window, made from its template, becomes a hidden child of the
// sheet whatever the template's style: a pop-up's caption and frame go and
// the sheet becomes its parent.
void MakeSheetChild(CPropertyPage* pPage, CPropertySheet* pSheet) {
  // The frame goes with the caption: the page's client is its whole window.
  pPage->ModifyStyleEx(WS_EX_DLGMODALFRAME, 0);
  pPage->ModifyStyle(WS_POPUP | WS_CAPTION | WS_THICKFRAME | WS_VISIBLE | WS_DISABLED, WS_CHILD, SWP_FRAMECHANGED);
  if (::GetParent(pPage->m_hWnd) != pSheet->m_hWnd) pPage->SetParent(pSheet);
  pPage->ShowWindow(SW_HIDE);
}

}  // namespace

BEGIN_MESSAGE_MAP(CPropertySheet, CWnd)
ON_MESSAGE(PSM_SETWIZBUTTONS, OnSetWizButtons)
ON_MESSAGE(PSM_PRESSBUTTON, OnPressButton)
ON_MESSAGE(PSM_SETCURSEL, OnSetCurSel)
ON_WM_CLOSE()
END_MESSAGE_MAP()

CPropertySheet::CPropertySheet() : m_psh{} { m_psh.dwSize = sizeof m_psh; }

CPropertySheet::CPropertySheet(UINT nIDCaption, CWnd* pParentWnd, UINT iSelectPage)
    : CPropertySheet() {
  m_strCaption.LoadString(nIDCaption);
  m_pParentWnd = pParentWnd;
  m_psh.nStartPage = iSelectPage;
}

CPropertySheet::CPropertySheet(LPCTSTR pszCaption, CWnd* pParentWnd, UINT iSelectPage)
    : CPropertySheet() {
  m_strCaption = pszCaption;
  m_pParentWnd = pParentWnd;
  m_psh.nStartPage = iSelectPage;
}

CPropertySheet::~CPropertySheet() {
  if (m_hWnd != nullptr) DestroyWindow();
}

void CPropertySheet::AddPage(CPropertyPage* pPage) {
  pPage->m_pSheet = this;
  m_pages.AddTail(pPage);
  // A page added while the sheet runs (a wizard that grows) is made when it
  // is first shown, as the others are; the sheet makes room for it now.
  if (m_hWnd != nullptr) LayoutSheet();
}

void CPropertySheet::RemovePage(CPropertyPage* pPage) { RemovePage(GetPageIndex(pPage)); }

void CPropertySheet::RemovePage(int nPage) {
  CPropertyPage* pPage = GetPage(nPage);
  if (pPage == nullptr) return;
  if (nPage == m_nActive && m_hWnd != nullptr) {
    // Another page shows first.
    const int nOther = nPage + 1 < GetPageCount() ? nPage + 1 : nPage - 1;
    if (nOther >= 0) ShowPage(nOther);
  }
  if (pPage->m_hWnd != nullptr) pPage->DestroyWindow();
  pPage->m_pSheet = nullptr;
  m_pages.RemoveAt(m_pages.FindIndex(nPage));
  if (m_nActive > nPage) --m_nActive;
  if (m_hWnd != nullptr) LayoutSheet();
}

CPropertyPage* CPropertySheet::GetPage(int nPage) const {
  if (nPage < 0 || nPage >= GetPageCount()) return nullptr;
  return static_cast<CPropertyPage*>(m_pages.GetAt(m_pages.FindIndex(nPage)));
}

int CPropertySheet::GetPageIndex(CPropertyPage* pPage) const {
  int nIndex = 0;
  for (POSITION pos = m_pages.GetHeadPosition(); pos != nullptr; ++nIndex) {
    if (m_pages.GetNext(pos) == pPage) return nIndex;
  }
  return -1;
}

CPropertyPage* CPropertySheet::GetActivePage() const {
  return m_nActive >= 0 ? GetPage(m_nActive) : GetPage(static_cast<int>(m_psh.nStartPage));
}

BOOL CPropertySheet::SetActivePage(int nPage) {
  if (m_hWnd == nullptr) {
    m_psh.nStartPage = static_cast<UINT>(std::max(nPage, 0));
    return TRUE;
  }
  return ShowPage(nPage);
}

BOOL CPropertySheet::SetActivePage(CPropertyPage* pPage) { return SetActivePage(GetPageIndex(pPage)); }

void CPropertySheet::SetTitle(LPCTSTR lpszText, UINT /*nStyle*/) {
  m_strCaption = lpszText;
  if (m_hWnd != nullptr) SetWindowText(m_strCaption);
}

void CPropertySheet::SetWizardButtons(DWORD dwFlags) {
  PostMessage(PSM_SETWIZBUTTONS, 0, static_cast<LPARAM>(dwFlags));
}

void CPropertySheet::SetFinishText(LPCTSTR lpszText) {
  if (CWnd* pFinish = GetDlgItem(ID_WIZFINISH)) pFinish->SetWindowText(lpszText);
}

void CPropertySheet::PressButton(int nButton) { SendMessage(PSM_PRESSBUTTON, static_cast<WPARAM>(nButton)); }

LRESULT CPropertySheet::OnSetWizButtons(WPARAM /*wParam*/, LPARAM lParam) {
  m_dwWizButtons = static_cast<DWORD>(lParam);
  const bool bFinish = (m_dwWizButtons & (PSWIZB_FINISH | PSWIZB_DISABLEDFINISH)) != 0;
  // A button already in the asked state is left alone, so that setting the
  // same buttons again (every page does on activation) draws nothing.
  const auto set = [this](UINT nID, bool bShow, bool bEnable) {
    if (CWnd* pButton = GetDlgItem(static_cast<int>(nID))) {
      if (((pButton->GetStyle() & WS_VISIBLE) != 0) != bShow) pButton->ShowWindow(bShow ? SW_SHOW : SW_HIDE);
      if ((pButton->IsWindowEnabled() != FALSE) != bEnable) pButton->EnableWindow(bEnable);
    }
  };
  const HWND hFocus = ::GetFocus();
  set(ID_WIZBACK, true, (m_dwWizButtons & PSWIZB_BACK) != 0);
  set(ID_WIZNEXT, !bFinish, !bFinish && (m_dwWizButtons & PSWIZB_NEXT) != 0);
  set(ID_WIZFINISH, bFinish, (m_dwWizButtons & PSWIZB_FINISH) != 0);
  // Back pressed on the way to the first page, Next to the last.
  if (hFocus != nullptr && ::GetParent(hFocus) == m_hWnd &&
      (!::IsWindowEnabled(hFocus) || (::GetWindowLongA(hFocus, GWL_STYLE) & WS_VISIBLE) == 0))
    FocusFirstUsable(this, {ID_WIZNEXT, ID_WIZFINISH, ID_WIZBACK, IDCANCEL});
  return 0;
}

LRESULT CPropertySheet::OnPressButton(WPARAM wParam, LPARAM /*lParam*/) {
  static const UINT kButtons[] = {ID_WIZBACK, ID_WIZNEXT, ID_WIZFINISH, IDOK, ID_APPLY_NOW, IDCANCEL};
  if (wParam < std::size(kButtons)) SendMessage(WM_COMMAND, MAKEWPARAM(kButtons[wParam], BN_CLICKED));
  return 0;
}

LRESULT CPropertySheet::OnSetCurSel(WPARAM wParam, LPARAM /*lParam*/) {
  return ShowPage(static_cast<int>(wParam));
}

// ------------------------------------------------------------------ window

BOOL CPropertySheet::CreateSheetWindow(HWND hWndOwner, DWORD dwStyle) {
  if (m_pages.IsEmpty()) return FALSE;
  LPCTSTR lpszClass = AfxRegisterWndClass(0, ::LoadCursorA(nullptr, IDC_ARROW),
                                          reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1));
  if (!CreateEx(WS_EX_DLGMODALFRAME | WS_EX_CONTROLPARENT, lpszClass, m_strCaption, dwStyle,
                CW_USEDEFAULT, CW_USEDEFAULT, 300, 200, hWndOwner, nullptr))
    return FALSE;
  const auto button = [this](const char* text, UINT nID, DWORD dwExtra) {
    ::CreateWindowExA(0, "Button", text, WS_CHILD | WS_TABSTOP | BS_PUSHBUTTON | dwExtra, 0, 0,
                      kButtonWidth, kButtonHeight, m_hWnd,
                      reinterpret_cast<HMENU>(static_cast<UINT_PTR>(nID)), nullptr, nullptr);
  };
  if (IsWizard()) {
    button("< &Back", ID_WIZBACK, WS_VISIBLE);
    button("&Next >", ID_WIZNEXT, WS_VISIBLE | BS_DEFPUSHBUTTON);
    button("Finish", ID_WIZFINISH, 0);
    button("Cancel", IDCANCEL, WS_VISIBLE);
  } else {
    if (!m_wndTab.Create(WS_CHILD | WS_VISIBLE | WS_TABSTOP | WS_CLIPSIBLINGS, CRect(0, 0, 10, 10), this,
                         kTabControlId)) {
      DestroyWindow();
      return FALSE;
    }
    button("OK", IDOK, WS_VISIBLE | BS_DEFPUSHBUTTON);
    button("Cancel", IDCANCEL, WS_VISIBLE);
    if ((m_psh.dwFlags & PSH_NOAPPLYNOW) == 0) button("&Apply", ID_APPLY_NOW, WS_VISIBLE | WS_DISABLED);
  }
  // The sheet is as large as its largest page, known from the pages'
  // templates; a page's window is made when the page is first shown.
  LayoutSheet();
  const int nStart = std::min(static_cast<int>(m_psh.nStartPage), GetPageCount() - 1);
  if (!ShowPage(nStart)) {
    DestroyWindow();
    return FALSE;
  }
  CRect before;
  GetWindowRect(&before);
  OnInitDialog();
  // As a dialog does: a top-level sheet that its initialisation did not
  // move opens centred over its owner.
  CRect after;
  GetWindowRect(&after);
  if ((GetStyle() & WS_CHILD) == 0 && after == before) CenterWindow();
  return TRUE;
}

BOOL CPropertySheet::OnInitDialog() { return TRUE; }

void CPropertySheet::LayoutSheet() {
  // The page area is as large as the largest page: its template's size, or
  // its window's once made (a page may have grown).
  CSize sizePage(0, 0);
  for (int i = 0; i < GetPageCount(); ++i) {
    CPropertyPage* pPage = GetPage(i);
    if (pPage->m_sizeTemplate.cx < 0) pPage->m_sizeTemplate = TemplateWindowSize(pPage->m_lpszTemplateName);
    sizePage.cx = std::max(sizePage.cx, pPage->m_sizeTemplate.cx);
    sizePage.cy = std::max(sizePage.cy, pPage->m_sizeTemplate.cy);
    if (pPage->m_hWnd == nullptr) continue;
    CRect rect;
    pPage->GetWindowRect(&rect);
    sizePage.cx = std::max(sizePage.cx, static_cast<LONG>(rect.Width()));
    sizePage.cy = std::max(sizePage.cy, static_cast<LONG>(rect.Height()));
  }
  // A sheet that is not a wizard holds its pages in the tab control's
  // display area.
  CPoint pagePos(kMargin, kMargin);
  CSize sizeArea = sizePage;
  if (m_wndTab.m_hWnd != nullptr) {
    m_wndTab.DeleteAllItems();
    for (int i = 0; i < GetPageCount(); ++i) m_wndTab.InsertItem(i, GetPage(i)->GetTitle());
    CRect display(0, 0, sizePage.cx, sizePage.cy);
    m_wndTab.AdjustRect(TRUE, &display);
    m_wndTab.MoveWindow(kMargin, kMargin, display.Width(), display.Height());
    pagePos.Offset(-display.left, -display.top);
    sizeArea = display.Size();
  }
  m_rectPage = CRect(pagePos, sizePage);
  for (int i = 0; i < GetPageCount(); ++i) {
    if (CPropertyPage* pPage = GetPage(i); pPage->m_hWnd != nullptr)
      ::SetWindowPos(pPage->m_hWnd, HWND_TOP, pagePos.x, pagePos.y, sizePage.cx, sizePage.cy, SWP_NOACTIVATE);
  }
  const CPoint areaPos(kMargin, kMargin);
  const int cxClient = std::max(static_cast<int>(sizeArea.cx) + 2 * kMargin, 4 * (kButtonWidth + kMargin) + kMargin);
  const int cyButtons = areaPos.y + sizeArea.cy + kMargin;
  const int cyClient = cyButtons + kButtonHeight + kMargin;
  // The buttons, right-aligned in the order they were made.
  int x = cxClient - kMargin;
  const UINT kOrder[] = {ID_APPLY_NOW, IDCANCEL, ID_WIZFINISH, ID_WIZNEXT, IDOK, ID_WIZBACK};
  for (UINT nID : kOrder) {
    CWnd* pButton = GetDlgItem(static_cast<int>(nID));
    if (pButton == nullptr) continue;
    // Next and Finish share their place.
    if (nID == ID_WIZNEXT && GetDlgItem(ID_WIZFINISH) != nullptr) x += kButtonWidth + kMargin;
    x -= kButtonWidth;
    pButton->MoveWindow(x, cyButtons, kButtonWidth, kButtonHeight);
    x -= kMargin;
  }
  CRect window(0, 0, cxClient, cyClient);
  ::AdjustWindowRectEx(&window, GetStyle(), FALSE, GetExStyle());
  SetWindowPos(nullptr, 0, 0, window.Width(), window.Height(), SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
}

BOOL CPropertySheet::CreatePage(CPropertyPage* pPage) {
  if (pPage->m_hWnd != nullptr) return TRUE;
  if (!pPage->Create(pPage->m_lpszTemplateName, this)) return FALSE;
  MakeSheetChild(pPage, this);
  CRect rect;
  pPage->GetWindowRect(&rect);
  if (rect.Width() > m_rectPage.Width() || rect.Height() > m_rectPage.Height()) {
    LayoutSheet();
  } else {
    ::SetWindowPos(pPage->m_hWnd, HWND_TOP, m_rectPage.left, m_rectPage.top, m_rectPage.Width(),
                   m_rectPage.Height(), SWP_NOACTIVATE);
  }
  return TRUE;
}

BOOL CPropertySheet::ShowPage(int nPage) {
  CPropertyPage* pPage = GetPage(nPage);
  if (pPage == nullptr) return FALSE;
  if (nPage == m_nActive) return TRUE;
  if (!CreatePage(pPage)) return FALSE;
  if (!pPage->OnSetActive()) return FALSE;
  CPropertyPage* pOld = m_nActive >= 0 ? GetPage(m_nActive) : nullptr;
  m_nActive = nPage;
  pPage->ShowWindow(SW_SHOW);
  if (pOld != nullptr && pOld != pPage) pOld->ShowWindow(SW_HIDE);
  if (m_wndTab.m_hWnd != nullptr) m_wndTab.SetCurSel(nPage);
  // The responder answers the page that shows.
  m_loop.window = pPage->m_hWnd;
  m_loop.templateId = static_cast<int>(pPage->GetTemplateId());
  return TRUE;
}

void CPropertySheet::GoToWizardPage(LRESULT lResult, int nDefault) {
  if (lResult == -1) return;
  int nTarget = nDefault;
  if (lResult != 0) {
    nTarget = -1;
    for (int i = 0; i < GetPageCount(); ++i) {
      if (GetPage(i)->GetTemplateId() == static_cast<UINT>(lResult)) nTarget = i;
    }
  }
  if (nTarget < 0 || nTarget >= GetPageCount()) return;
  CPropertyPage* pPage = GetActivePage();
  if (pPage != nullptr && !pPage->OnKillActive()) return;
  ShowPage(nTarget);
}

void CPropertySheet::OnWizardCommand(UINT nID) {
  CPropertyPage* pPage = GetActivePage();
  if (pPage == nullptr) return;
  switch (nID) {
    case ID_WIZBACK:
      GoToWizardPage(pPage->OnWizardBack(), m_nActive - 1);
      break;
    case ID_WIZNEXT:
      GoToWizardPage(pPage->OnWizardNext(), m_nActive + 1);
      break;
    case ID_WIZFINISH:
      if (pPage->OnWizardFinish()) EndDialog(ID_WIZFINISH);
      break;
    default:
      break;
  }
}

BOOL CPropertySheet::OnCommand(WPARAM wParam, LPARAM lParam) {
  const UINT nID = LOWORD(wParam);
  const UINT nCode = HIWORD(wParam);
  if (nCode != BN_CLICKED) return CWnd::OnCommand(wParam, lParam);
  // A button pressed while disabled or hidden (by a key or the responder) does nothing.
  const auto usable = [this](UINT nButton) {
    CWnd* pButton = GetDlgItem(static_cast<int>(nButton));
    return pButton != nullptr && pButton->IsWindowEnabled() && (pButton->GetStyle() & WS_VISIBLE) != 0;
  };
  CPropertyPage* pPage = GetActivePage();
  switch (nID) {
    case IDOK:
      if (IsWizard()) {
        // Enter is Finish on the last page, else Next.
        if (usable(ID_WIZFINISH)) {
          OnWizardCommand(ID_WIZFINISH);
        } else if (usable(ID_WIZNEXT)) {
          OnWizardCommand(ID_WIZNEXT);
        }
        return TRUE;
      }
      if (pPage != nullptr && !pPage->OnKillActive()) return TRUE;
      for (int i = 0; i < GetPageCount(); ++i) {
        if (GetPage(i)->m_hWnd != nullptr) GetPage(i)->OnApply();
      }
      EndDialog(IDOK);
      return TRUE;
    case IDCANCEL:
      if (pPage != nullptr && !pPage->OnQueryCancel()) return TRUE;
      for (int i = 0; i < GetPageCount(); ++i) {
        if (GetPage(i)->m_hWnd != nullptr) GetPage(i)->OnReset();
      }
      EndDialog(IDCANCEL);
      return TRUE;
    case ID_APPLY_NOW:
      if (!usable(ID_APPLY_NOW) || (pPage != nullptr && !pPage->OnKillActive())) return TRUE;
      for (int i = 0; i < GetPageCount(); ++i) {
        CPropertyPage* pEach = GetPage(i);
        if (pEach->m_hWnd != nullptr && pEach->OnApply()) pEach->SetModified(FALSE);
      }
      return TRUE;
    case ID_WIZBACK:
    case ID_WIZNEXT:
    case ID_WIZFINISH:
      if (usable(nID)) OnWizardCommand(nID);
      return TRUE;
    default:
      return CWnd::OnCommand(wParam, lParam);
  }
}

BOOL CPropertySheet::OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* pResult) {
  const auto* pHeader = reinterpret_cast<const NMHDR*>(lParam);
  if (pHeader == nullptr || m_wndTab.m_hWnd == nullptr || pHeader->hwndFrom != m_wndTab.m_hWnd)
    return CWnd::OnNotify(wParam, lParam, pResult);
  if (pHeader->code == TCN_SELCHANGING) {
    CPropertyPage* pPage = GetActivePage();
    *pResult = pPage != nullptr && !pPage->OnKillActive();  // TRUE keeps the tab
    return TRUE;
  }
  if (pHeader->code == TCN_SELCHANGE) {
    // A page that refuses to show leaves the tab on the page that shows.
    if (!ShowPage(m_wndTab.GetCurSel())) m_wndTab.SetCurSel(m_nActive);
    *pResult = 0;
    return TRUE;
  }
  return CWnd::OnNotify(wParam, lParam, pResult);
}

CTabCtrl* CPropertySheet::GetTabControl() const {
  return m_wndTab.m_hWnd != nullptr ? const_cast<CTabCtrl*>(&m_wndTab) : nullptr;
}

void CPropertySheet::OnClose() { SendMessage(WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED)); }

BOOL CPropertySheet::PreTranslateMessage(MSG* pMsg) {
  // The keys of the active page's controls go to the dialog manager of that page.
  CPropertyPage* pPage = GetActivePage();
  if (pPage != nullptr && pPage->m_hWnd != nullptr && pPage->PreTranslateMessage(pMsg)) return TRUE;
  if (CWnd::PreTranslateMessage(pMsg)) return TRUE;
  // The keys of the sheet itself and of its buttons: Enter presses the
  // default button, Escape Cancel, Alt and a letter the button it marks.
  if (m_hWnd == nullptr || pMsg->message < WM_KEYFIRST || pMsg->message > WM_KEYLAST) return FALSE;
  if (pMsg->hwnd != m_hWnd && !::IsChild(m_hWnd, pMsg->hwnd)) return FALSE;
  return ::IsDialogMessageA(m_hWnd, pMsg);
}

INT_PTR CPropertySheet::DoModal() {
  CWnd* pParent = m_pParentWnd != nullptr ? m_pParentWnd : AfxGetMainWnd();
  const HWND hOwner = pParent != nullptr ? ::GetAncestor(pParent->m_hWnd, GA_ROOT) : nullptr;
  const bool bDisables = hOwner != nullptr && ::IsWindowEnabled(hOwner);
  if (bDisables) ::EnableWindow(hOwner, FALSE);
  m_bModeless = FALSE;
  m_nActive = -1;
  if (!CreateSheetWindow(hOwner, WS_POPUP | WS_CAPTION | WS_SYSMENU)) {
    if (bDisables) ::EnableWindow(hOwner, TRUE);
    return -1;
  }
  m_nFlags |= WF_MODALLOOP | WF_CONTINUEMODAL;
  m_nModalResult = IDCANCEL;
  const HWND hWnd = m_hWnd;
  m_loop.ended = [this] { return !ContinueModal(); };
  m_loop.pretranslate = [hWnd](MSG& msg) { return CWnd::WalkPreTranslateTree(hWnd, &msg) != FALSE; };
  ShowWindow(SW_SHOW);
  korvane::RunModalLoop(m_loop);
  m_nFlags &= ~(WF_MODALLOOP | WF_CONTINUEMODAL);
  if (bDisables) ::EnableWindow(hOwner, TRUE);
  if (hOwner != nullptr && ::IsWindowVisible(hOwner)) ::SetActiveWindow(hOwner);
  DestroyWindow();
  m_nActive = -1;
  return m_nModalResult;
}

BOOL CPropertySheet::Create(CWnd* pParentWnd, DWORD dwStyle, DWORD /*dwExStyle*/) {
  if (dwStyle == static_cast<DWORD>(-1)) dwStyle = WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_VISIBLE;
  m_bModeless = TRUE;
  m_nActive = -1;
  return CreateSheetWindow(pParentWnd != nullptr ? pParentWnd->m_hWnd : nullptr, dwStyle);
}

void CPropertySheet::EndDialog(int nEndID) {
  if (m_bModeless) {
    DestroyWindow();
    return;
  }
  EndModalLoop(nEndID);
}
