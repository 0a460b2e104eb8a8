#include "common/dblink/connection_dialogs.h"

#include "common/dblink/data_source_admin.h"
#include "common/dblink/db_conn_open_options.h"
#include "common/dblink/dblink.h"
#include "datapak/ui_utilities.h"
#include "platform/user/controls.h"
#include "platform/user/message_box.h"
#include "platform/user/user.h"
#include "resources/sharedres/connections.h"
#include "resources/sharedres/datasources.h"

namespace {

constexpr UINT WM_LOGIN_FORCE_FOCUS = WM_USER + 100;

CString ControlText(HWND hDialog, int nID) {
  const HWND hControl = ::GetDlgItem(hDialog, nID);
  const int nLength = ::GetWindowTextLengthA(hControl);
  CString strText;
  if (nLength > 0) {
    ::GetWindowTextA(hControl, strText.GetBuffer(nLength + 1), nLength + 1);
    strText.ReleaseBuffer();
  }
  return strText;
}

void FocusAndSelectAll(HWND hDialog, int nID) {
  const HWND hControl = ::GetDlgItem(hDialog, nID);
  ::SetFocus(hControl);
  ::SendMessage(hControl, EM_SETSEL, 0, -1);
  ::SendMessage(hControl, EM_SCROLLCARET, 0, 0);
}

}  // namespace

BEGIN_MESSAGE_MAP(KcConnectStatusDlg, CDialog)
ON_COMMAND(IDC_CONNECT_STATUS_CANCEL, OnCancelButton)
END_MESSAGE_MAP()

KcConnectStatusDlg::KcConnectStatusDlg(CWnd* pParent)
    : CDialog(IDD_CONNECT_STATUS, pParent), m_pParent(pParent) {}

BOOL KcConnectStatusDlg::CreateModeless() { return Create(IDD_CONNECT_STATUS, m_pParent); }

void KcConnectStatusDlg::OnCancelButton() { OnCancel(); }

BOOL KcConnectStatusDlg::OnInitDialog() {
  CDialog::OnInitDialog();
  if (KcUtils::IsAppBiDiEnabled()) ModifyStyleEx(0, WS_EX_LAYOUTRTL);
  ::EnableWindow(m_hWnd, TRUE);
  ::SetFocus(::GetDlgItem(m_hWnd, IDC_CONNECT_STATUS_CANCEL));
  if (!m_strDataSourceName.IsEmpty()) {
    CString strText;
    if (!m_strUserName.IsEmpty())
      KcDblink::FormatString2(strText, IDS_CONNECTING_AS, m_strDataSourceName, m_strUserName);
    else
      KcDblink::FormatString1(strText, IDS_CONNECTING, m_strDataSourceName);
    ::SetWindowTextA(::GetDlgItem(m_hWnd, IDC_CONNECT_STATUS_TEXT), strText);
  }
  return TRUE;
}

BEGIN_MESSAGE_MAP(KcKorvaneLoginDlg, CDialog)
ON_WM_CONTEXTMENU()
ON_WM_HELPINFO()
ON_MESSAGE(WM_LOGIN_FORCE_FOCUS, ForceFocus)
END_MESSAGE_MAP()

KcKorvaneLoginDlg::KcKorvaneLoginDlg(KcDbConnOpenOptionsODBC* pOptions, CWnd* pParent)
    : CDialog(IDD_KORVANE_LOGIN, pParent), m_pOptions(pOptions) {}

KcKorvaneLoginDlg::KcKorvaneLoginDlg(KcDbConnOpenOptionsJov* pOptions, CWnd* pParent)
    : CDialog(IDD_KORVANE_LOGIN, pParent), m_pJovOptions(pOptions) {}

KcDbConnInfoDataSource* KcKorvaneLoginDlg::Descriptor() const {
  if (m_pOptions != nullptr) return m_pOptions->connInfo;
  return m_pJovOptions->connInfo;
}

BOOL KcKorvaneLoginDlg::OnInitDialog() {
  CDialog::OnInitDialog();
  if (KcUtils::IsAppBiDiEnabled()) ModifyStyleEx(0, WS_EX_LAYOUTRTL);
  const KcDbConnInfoDataSource* pInfo = Descriptor();
  const CString& strOptionsSource = m_pOptions != nullptr ? m_pOptions->dataSourceName : m_pJovOptions->dataSourceName;
  const CString& strOptionsUser = m_pOptions != nullptr ? m_pOptions->userName : m_pJovOptions->userName;
  CString strSource = pInfo->GetDSN();
  if (strSource.IsEmpty()) strSource = strOptionsSource;
  if (!strSource.IsEmpty()) ::SetWindowTextA(::GetDlgItem(m_hWnd, IDC_LOGIN_DSNAME), strSource);
  CString strUser = pInfo->GetUserNameW();
  if (strUser.IsEmpty()) strUser = strOptionsUser;
  const bool bUserFilled = !strUser.IsEmpty();
  ::SetWindowTextA(::GetDlgItem(m_hWnd, IDC_LOGIN_NAME), strUser);
  ::SetWindowTextA(::GetDlgItem(m_hWnd, IDC_LOGIN_PASSWORD), pInfo->GetPassword());
  FocusAndSelectAll(m_hWnd, bUserFilled ? IDC_LOGIN_PASSWORD : IDC_LOGIN_NAME);
  ::PostMessage(m_hWnd, WM_LOGIN_FORCE_FOCUS, 0, bUserFilled ? 1 : 0);
  return TRUE;
}

LRESULT KcKorvaneLoginDlg::ForceFocus(WPARAM, LPARAM lParam) {
  FocusAndSelectAll(m_hWnd, lParam != 0 ? IDC_LOGIN_PASSWORD : IDC_LOGIN_NAME);
  return 0;
}

void KcKorvaneLoginDlg::OnContextMenu(CWnd*, CPoint) {}

BOOL KcKorvaneLoginDlg::OnHelpInfo(HELPINFO* pHelpInfo) { return CDialog::OnHelpInfo(pHelpInfo); }

void KcKorvaneLoginDlg::OnOK() {
  Descriptor()->SetUserName(ControlText(m_hWnd, IDC_LOGIN_NAME));
  Descriptor()->SetPassword(ControlText(m_hWnd, IDC_LOGIN_PASSWORD));
  EndDialog(IDOK);
}

KcOpenDatabaseDlg::KcOpenDatabaseDlg() : KcOpenDatabaseDlg(nullptr, 0) {}

KcOpenDatabaseDlg::KcOpenDatabaseDlg(CWnd* pParent, int nFlags)
    : CDialog(IDD_OPEN_DATABASE, pParent), m_nFlags(nFlags) {}

KcOpenDatabaseDlg::~KcOpenDatabaseDlg() {
  if (m_pDsnList != nullptr) {
    m_pDsnList->DeleteAll();
    delete m_pDsnList;
  }
}

INT_PTR KcOpenDatabaseDlg::DoModal() {
  const HINSTANCE hPrevious = KcDblink::SetupResourceInstance();
  const INT_PTR nResult = CDialog::DoModal();
  KcDblink::RestoreResourceInstance(hPrevious);
  return nResult;
}

void KcOpenDatabaseDlg::DoDataExchange(CDataExchange* pDX) {
  CDialog::DoDataExchange(pDX);
  DDX_Text(pDX, IDC_OPENDB_DSN, m_strDataSourceName);
  DDX_Text(pDX, IDC_OPENDB_PASSWORD, m_strPassword);
  DDX_Text(pDX, IDC_OPENDB_USER, m_strUserName);
  DDX_Check(pDX, IDC_DATASOURCE_SHOW_AT_STARTUP, m_nCheck);
  if (pDX->m_bSaveAndValidate) {
    m_strDataSourceName.TrimRight();
    m_strUserName.TrimRight();
  } else if ((m_nFlags & DISABLE_DSN) != 0) {
    ::EnableWindow(::GetDlgItem(m_hWnd, IDC_OPENDB_DSN), FALSE);
  }
}

BOOL KcOpenDatabaseDlg::OnInitDialog() {
  if ((m_nFlags & NO_CONTEXT_HELP) != 0) ModifyStyleEx(WS_EX_CONTEXTHELP, 0);
  CDialog::OnInitDialog();
  if (KcUtils::IsAppBiDiEnabled()) ModifyStyleEx(0, WS_EX_LAYOUTRTL);
  ::SendMessage(::GetDlgItem(m_hWnd, IDC_OPENDB_PASSWORD), EM_SETPASSWORDCHAR, '*', 0);
  UpdateDsnList();
  UpdateData(FALSE);
  if (m_strUserName.IsEmpty()) {
    ::SetFocus(::GetDlgItem(m_hWnd, IDC_OPENDB_USER));
  } else {
    FocusAndSelectAll(m_hWnd, IDC_OPENDB_PASSWORD);
  }
  if ((m_nFlags & HIDE_CHECK) != 0) ::ShowWindow(::GetDlgItem(m_hWnd, IDC_DATASOURCE_SHOW_AT_STARTUP), SW_HIDE);
  return FALSE;
}

void KcOpenDatabaseDlg::UpdateDsnList() {
  const HWND hCombo = ::GetDlgItem(m_hWnd, IDC_OPENDB_DSN);
  ::SendMessage(hCombo, WM_SETREDRAW, FALSE, 0);
  if (m_pDsnList == nullptr) {
    m_pDsnList = new KcDsInfoList;
    GetDataSourceNames(m_pDsnList, true, true, true, true, false, false);
  }
  for (POSITION position = m_pDsnList->GetHeadPosition(); position != nullptr;) {
    KcDsInfo* pInfo = m_pDsnList->GetNext(position);
    const LRESULT nIndex = ::SendMessage(hCombo, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(LPCTSTR(pInfo->GetName())));
    if (nIndex >= 0) ::SendMessage(hCombo, CB_SETITEMDATA, nIndex, reinterpret_cast<LPARAM>(pInfo));
  }
  ::SendMessage(hCombo, WM_SETREDRAW, TRUE, 0);
}

void KcOpenDatabaseDlg::OnOK() {
  if (!UpdateData(TRUE)) return;
  if (m_strDataSourceName.IsEmpty() || m_strDataSourceName.GetLength() > 128) {
    ::MessageBeep(0);
    ::SetFocus(::GetDlgItem(m_hWnd, IDC_OPENDB_DSN));
    return;
  }
  bool bSystem = m_bDefaultSystem;
  const HWND hCombo = ::GetDlgItem(m_hWnd, IDC_OPENDB_DSN);
  const LRESULT nSelected = ::SendMessage(hCombo, CB_GETCURSEL, 0, 0);
  if (nSelected >= 0) {
    const auto* pInfo = reinterpret_cast<const KcDsInfo*>(::SendMessage(hCombo, CB_GETITEMDATA, nSelected, 0));
    if (pInfo != nullptr && pInfo != reinterpret_cast<const KcDsInfo*>(CB_ERR)) bSystem = pInfo->GetSystem();
  }
  if (m_pfnCallback != nullptr &&
      m_pfnCallback(m_strDataSourceName, m_strUserName, m_strPassword, m_nCheck, bSystem ? 1 : 0) == 0)
    return;
  EndDialog(IDOK);
}

void KcOpenDatabaseDlg::OnCancel() {
  UpdateData(TRUE);
  EndDialog(IDCANCEL);
}
