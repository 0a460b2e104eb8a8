/*
 * Fills the list of data sources when the page opens and hands the selection back through the
 * caller's pointers when the page is left. The names must therefore be set before the dialog is
 * initialised, and the pointed-to name and kind must outlive the page. The check box travels
 * separately, through the application's profile, and is written only on OK.
 */
#include "client/korbench/shell/jov_data_source_page.h"

#include "common/dblink/log_writer.h"
#include "platform/afx/win_app.h"
#include "platform/user/controls.h"
#include "platform/user/dialog.h"
#include "resources/korbenchres/resource.h"

namespace {

constexpr char kSection[] = "JovOptions";
constexpr char kCurrentOwnersOnly[] = "ShowCurrentOwnersQueriesOnly";

}  // namespace

KcJovDataSourcePage::KcJovDataSourcePage() : CPropertyPage(IDD_JOV_SELECT) {
  // The tab names the host product in use.
  CString strInterface;
  GetApiInterfaceName(strInterface);
  m_strCaption = strInterface == "Transvo" ? "Transvo" : "Jov";
  m_psp.pszTitle = m_strCaption;
  m_psp.dwFlags |= PSP_USETITLE;
}

void KcJovDataSourcePage::SetDataSourceNames(const CStringArray& names) {
  m_names.RemoveAll();
  m_names.Append(names);
}

BOOL KcJovDataSourcePage::OnInitDialog() {
  CPropertyPage::OnInitDialog();
  const HWND page = GetSafeHwnd();
  CWinApp* pApp = AfxGetApp();
  const UINT checked = ::IsDlgButtonChecked(page, IDC_JOV_CURRENT_OWNER_ONLY);
  // The state the dialog template gives the check box serves as the default, so a profile without
  // the value leaves the box as it was designed.
  const int nOnly = pApp != nullptr ? pApp->GetProfileInt(kSection, kCurrentOwnersOnly, static_cast<int>(checked))
                                    : static_cast<int>(checked);
  ::CheckDlgButton(page, IDC_JOV_CURRENT_OWNER_ONLY, nOnly != 0 ? BST_CHECKED : BST_UNCHECKED);
  for (INT_PTR n = 0; n < m_names.GetSize(); ++n)
    ::SendDlgItemMessage(page, IDC_JOV_DATA_SOURCES, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(LPCTSTR(m_names[n])));
  if (::SendDlgItemMessage(page, IDC_JOV_DATA_SOURCES, LB_GETCOUNT, 0, 0) > 0) {
    const CString proposed = m_pDataSourceName != nullptr ? *m_pDataSourceName : CString();
    const LRESULT chosen =
        proposed.IsEmpty() ? 0
                           : ::SendDlgItemMessage(page, IDC_JOV_DATA_SOURCES, LB_FINDSTRING, static_cast<WPARAM>(-1),
                                                  reinterpret_cast<LPARAM>(LPCTSTR(proposed)));
    if (chosen >= 0) {
      ::SendDlgItemMessage(page, IDC_JOV_DATA_SOURCES, LB_SETCURSEL, static_cast<WPARAM>(chosen), 0);
      ::SendDlgItemMessage(page, IDC_JOV_DATA_SOURCES, LB_SETTOPINDEX, static_cast<WPARAM>(chosen), 0);
    }
  }
  SetModified(TRUE);
  return TRUE;
}

BOOL KcJovDataSourcePage::OnSetActive() {
  m_active = true;
  return CPropertyPage::OnSetActive();
}

BOOL KcJovDataSourcePage::OnKillActive() {
  const HWND page = GetSafeHwnd();
  const LRESULT selected = ::SendDlgItemMessage(page, IDC_JOV_DATA_SOURCES, LB_GETCURSEL, 0, 0);
  // The caller's values change only when the page was active and a line is selected; otherwise
  // both keep what they held.
  if (m_active && selected >= 0) {
    // The length excludes the closing zero, hence the buffer of length + 1. An entry without text
    // still stores an empty name and the kind 1.
    const auto length =
        ::SendDlgItemMessage(page, IDC_JOV_DATA_SOURCES, LB_GETTEXTLEN, static_cast<WPARAM>(selected), 0);
    CString name;
    if (length > 0) {
      ::SendDlgItemMessage(page, IDC_JOV_DATA_SOURCES, LB_GETTEXT, static_cast<WPARAM>(selected),
                           reinterpret_cast<LPARAM>(name.GetBuffer(static_cast<int>(length) + 1)));
      name.ReleaseBuffer(static_cast<int>(length));
    }
    if (m_pDataSourceName != nullptr) *m_pDataSourceName = name;
    if (m_pConnectionKind != nullptr) *m_pConnectionKind = 1;
  }
  m_active = false;
  return CPropertyPage::OnKillActive();
}

void KcJovDataSourcePage::OnOK() {
  if (CWinApp* pApp = AfxGetApp()) {
    // A null entry name deletes the whole section, so the value written next is all that remains
    // in it.
    pApp->WriteProfileString(kSection, nullptr, nullptr);
    pApp->WriteProfileInt(kSection, kCurrentOwnersOnly,
                          ::IsDlgButtonChecked(GetSafeHwnd(), IDC_JOV_CURRENT_OWNER_ONLY) == BST_CHECKED ? 1 : 0);
  }
  CPropertyPage::OnOK();
}

BOOL KcJovDataSourcePage::OnCommand(WPARAM wParam, LPARAM lParam) {
  if (LOWORD(wParam) == IDC_OPT_ODBC_LOGIN_DIALOG) SetModified(TRUE);
  // A double click with no line selected is not taken as OK and goes on to the base class.
  if (LOWORD(wParam) == IDC_JOV_DATA_SOURCES && HIWORD(wParam) == LBN_DBLCLK &&
      ::SendDlgItemMessage(GetSafeHwnd(), IDC_JOV_DATA_SOURCES, LB_GETCURSEL, 0, 0) >= 0) {
    OnOK();
    if (m_pSheet != nullptr) m_pSheet->PressButton(PSBTN_OK);
    return TRUE;
  }
  return CPropertyPage::OnCommand(wParam, lParam);
}
