#include "client/korbench/workbook/odbc_select_page.h"

#include "common/dblink/data_source_admin.h"
#include "common/dblink/ds_info.h"
#include "platform/odbc/administrator_dialogs.h"
#include "platform/user/controls.h"
#include "platform/user/dialog.h"
#include "resources/korbenchres/resource.h"

IMPLEMENT_DYNCREATE(KcOdbcSelectPage, CPropertyPage)

BEGIN_MESSAGE_MAP(KcOdbcSelectPage, CPropertyPage)
ON_LBN_DBLCLK(IDC_ODBC_DATA_SOURCES, OnDoubleClick)
ON_CONTROL(BN_CLICKED, IDC_ODBC_ADMINISTER, OnAdminister)
END_MESSAGE_MAP()

KcOdbcSelectPage::KcOdbcSelectPage() : CPropertyPage(IDD_ODBC_SELECT) {}

KcOdbcSelectPage::~KcOdbcSelectPage() = default;

BOOL KcOdbcSelectPage::OnInitDialog() {
  CPropertyPage::OnInitDialog();
  FillList(m_pDataSourceName != nullptr ? *m_pDataSourceName : CString());
  return TRUE;
}

void KcOdbcSelectPage::FillList(const CString& proposed) {
  const HWND page = GetSafeHwnd();
  ::SendDlgItemMessage(page, IDC_ODBC_DATA_SOURCES, LB_RESETCONTENT, 0, 0);
  KcDsInfoList sources;
  GetDataSourceNames(&sources, true, false, true, true, false, false);
  for (POSITION position = sources.GetHeadPosition(); position != nullptr;)
    ::SendDlgItemMessage(page, IDC_ODBC_DATA_SOURCES, LB_ADDSTRING, 0,
                         reinterpret_cast<LPARAM>(LPCTSTR(sources.GetNext(position)->GetName())));
  sources.DeleteAll();
  if (::SendDlgItemMessage(page, IDC_ODBC_DATA_SOURCES, LB_GETCOUNT, 0, 0) > 0) {
    // The first name beginning with the proposed one, ignoring case.
    const LRESULT chosen =
        proposed.IsEmpty() ? 0
                           : ::SendDlgItemMessage(page, IDC_ODBC_DATA_SOURCES, LB_FINDSTRING, static_cast<WPARAM>(-1),
                                                  reinterpret_cast<LPARAM>(LPCTSTR(proposed)));
    if (chosen >= 0) {
      ::SendDlgItemMessage(page, IDC_ODBC_DATA_SOURCES, LB_SETCURSEL, static_cast<WPARAM>(chosen), 0);
      ::SendDlgItemMessage(page, IDC_ODBC_DATA_SOURCES, LB_SETTOPINDEX, static_cast<WPARAM>(chosen), 0);
    }
  }
}

CString KcOdbcSelectPage::SelectedName() const {
  const HWND page = GetSafeHwnd();
  const LRESULT selected = ::SendDlgItemMessage(page, IDC_ODBC_DATA_SOURCES, LB_GETCURSEL, 0, 0);
  CString name;
  if (selected < 0) return name;
  const auto length = ::SendDlgItemMessage(page, IDC_ODBC_DATA_SOURCES, LB_GETTEXTLEN, static_cast<WPARAM>(selected), 0);
  if (length > 0) {
    ::SendDlgItemMessage(page, IDC_ODBC_DATA_SOURCES, LB_GETTEXT, static_cast<WPARAM>(selected),
                         reinterpret_cast<LPARAM>(name.GetBuffer(static_cast<int>(length) + 1)));
    name.ReleaseBuffer(static_cast<int>(length));
  }
  return name;
}

void KcOdbcSelectPage::OnAdminister() {
  const CString selected = SelectedName();
  korvane::odbc::ManageDataSources(GetSafeHwnd());
  FillList(selected);
}

BOOL KcOdbcSelectPage::OnSetActive() {
  m_active = true;
  return CPropertyPage::OnSetActive();
}

BOOL KcOdbcSelectPage::OnKillActive() {
  const HWND page = GetSafeHwnd();
  if (m_active && ::SendDlgItemMessage(page, IDC_ODBC_DATA_SOURCES, LB_GETCURSEL, 0, 0) >= 0) {
    if (m_pDataSourceName != nullptr) *m_pDataSourceName = SelectedName();
    if (m_pConnectionKind != nullptr) *m_pConnectionKind = 0;
  }
  m_active = false;
  return CPropertyPage::OnKillActive();
}

void KcOdbcSelectPage::OnDoubleClick() {
  if (::SendDlgItemMessage(GetSafeHwnd(), IDC_ODBC_DATA_SOURCES, LB_GETCURSEL, 0, 0) < 0) return;
  OnOK();
  if (m_pSheet != nullptr) m_pSheet->PressButton(PSBTN_OK);
}
