#include "client/korbench/shell/connection_dialogs.h"

#include "client/korbench/query/dbms.h"
#include "common/dblink/conn_info.h"
#include "common/dblink/data_source_admin.h"
#include "common/dblink/ds_info.h"
#include "platform/afx/controls/standard_controls.h"
#include "platform/user/controls.h"
#include "platform/user/dialog.h"
#include "resources/korbenchres/resource.h"

// ------------------------------------------------------ KcODBCDataSourcesPage

BEGIN_MESSAGE_MAP(KcODBCDataSourcesPage, CPropertyPage)
ON_LBN_DBLCLK(IDC_ODBC_DATA_SOURCES, OnDoubleClick)
END_MESSAGE_MAP()

KcODBCDataSourcesPage::KcODBCDataSourcesPage() : CPropertyPage(IDD_DATA_SOURCES_ODBC) {}

BOOL KcODBCDataSourcesPage::OnInitDialog() {
  KcDsInfoList sources;
  GetDataSourceNames(&sources, false, false, true, true, false, false);
  const HWND page = GetSafeHwnd();
  for (POSITION position = sources.GetHeadPosition(); position != nullptr;)
    ::SendDlgItemMessage(page, IDC_ODBC_DATA_SOURCES, LB_ADDSTRING, 0,
                         reinterpret_cast<LPARAM>(LPCTSTR(sources.GetNext(position)->GetName())));
  sources.DeleteAll();
  // The proposed data source, else the first.
  LRESULT chosen = ::SendDlgItemMessage(page, IDC_ODBC_DATA_SOURCES, LB_FINDSTRINGEXACT, static_cast<WPARAM>(-1),
                                        reinterpret_cast<LPARAM>(LPCTSTR(m_dataSource)));
  if (m_dataSource.IsEmpty() || chosen < 0) chosen = 0;
  ::SendDlgItemMessage(page, IDC_ODBC_DATA_SOURCES, LB_SETCURSEL, static_cast<WPARAM>(chosen), 0);
  return CPropertyPage::OnInitDialog();
}

void KcODBCDataSourcesPage::DoDataExchange(CDataExchange* pDX) {
  CPropertyPage::DoDataExchange(pDX);
  if (pDX->m_bSaveAndValidate) DDX_LBString(pDX, IDC_ODBC_DATA_SOURCES, m_dataSource);
}

void KcODBCDataSourcesPage::OnDoubleClick() {
  if (CPropertySheet* sheet = GetSheet()) sheet->PressButton(PSBTN_OK);
}

// -------------------------------------------------- KcDataSourcesPropertySheet

KcDataSourcesPropertySheet::KcDataSourcesPropertySheet(UINT captionId, const CString& proposed, CWnd* parent)
    : CPropertySheet(captionId, parent) {
  m_psh.dwFlags |= PSH_NOAPPLYNOW;
  m_odbcPage.m_dataSource = proposed;
  AddPage(&m_odbcPage);
}

// -------------------------------------------------- KcConnectionSelectionDlg

KcConnectionSelectionDlg::KcConnectionSelectionDlg(const TPtrList<KcDbms>& databases, CWnd* parent)
    : CDialog(IDD_CONNECTION_SELECTION, parent), m_databases(databases) {}

BOOL KcConnectionSelectionDlg::OnInitDialog() {
  CDialog::OnInitDialog();
  const HWND dialog = GetSafeHwnd();
  for (POSITION position = m_databases.GetHeadPosition(); position != nullptr;) {
    KcDbms* database = m_databases.GetNext(position);
    if (!database->IsOpen() || database->GetConnInfo() == nullptr) continue;
    const auto* info = static_cast<const KcDbConnInfoDataSource*>(database->GetConnInfo());
    const LRESULT index = ::SendDlgItemMessage(dialog, IDC_OPEN_CONNECTIONS, LB_ADDSTRING, 0,
                                               reinterpret_cast<LPARAM>(LPCTSTR(info->GetDSN())));
    if (index >= 0)
      ::SendDlgItemMessage(dialog, IDC_OPEN_CONNECTIONS, LB_SETITEMDATA, static_cast<WPARAM>(index),
                           reinterpret_cast<LPARAM>(database));
  }
  return TRUE;
}

void KcConnectionSelectionDlg::OnOK() {
  const HWND dialog = GetSafeHwnd();
  const int count = static_cast<int>(::SendDlgItemMessage(dialog, IDC_OPEN_CONNECTIONS, LB_GETCOUNT, 0, 0));
  m_selected.RemoveAll();
  for (int i = 0; i < count; ++i)
    if (::SendDlgItemMessage(dialog, IDC_OPEN_CONNECTIONS, LB_GETSEL, static_cast<WPARAM>(i), 0) > 0)
      m_selected.AddTail(reinterpret_cast<KcDbms*>(
          ::SendDlgItemMessage(dialog, IDC_OPEN_CONNECTIONS, LB_GETITEMDATA, static_cast<WPARAM>(i), 0)));
  if (m_selected.IsEmpty()) return;
  EndDialog(IDOK);
}
