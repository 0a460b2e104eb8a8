#include "common/dblink/data_source_selection_dlg.h"

#include "common/dblink/data_source_admin.h"
#include "datapak/ui_utilities.h"
#include "platform/afx/win_thread.h"
#include "platform/odbc/administrator_dialogs.h"
#include "platform/user/controls.h"
#include "platform/user/user.h"
#include "resources/sharedres/datasources.h"

BEGIN_MESSAGE_MAP(KcDataSourceSelectionDlg, CDialog)
ON_WM_CONTEXTMENU()
ON_WM_HELPINFO()
ON_CONTROL(LBN_SELCHANGE, IDC_DATASOURCE_LIST, OnSelChangeDataSource)
ON_CONTROL(LBN_DBLCLK, IDC_DATASOURCE_LIST, OnDblclkDataSource)
ON_CONTROL(BN_CLICKED, IDC_DATASOURCE_ADMINISTER, OnAdministerDataSources)
END_MESSAGE_MAP()

KcDataSourceSelectionDlg::KcDataSourceSelectionDlg(CWnd* pParent, KcDsInfo** ppSelection,
                                                   const CString& strInitialName, bool* pbCheck, bool bShowCheck,
                                                   bool bComponentStorageOnly)
    : CDialog(IDD_DATASOURCE_SELECTION, pParent), m_ppSelection(ppSelection), m_strInitialName(strInitialName),
      m_pbCheck(pbCheck), m_bShowCheck(bShowCheck), m_bComponentStorageOnly(bComponentStorageOnly) {}

KcDataSourceSelectionDlg::~KcDataSourceSelectionDlg() { m_list.DeleteAll(); }

HWND KcDataSourceSelectionDlg::ListBox() const { return ::GetDlgItem(m_hWnd, IDC_DATASOURCE_LIST); }

int KcDataSourceSelectionDlg::CurrentSelection() const {
  return static_cast<int>(::SendMessage(ListBox(), LB_GETCURSEL, 0, 0));
}

BOOL KcDataSourceSelectionDlg::OnInitDialog() {
  CDialog::OnInitDialog();
  if (KcUtils::IsAppBiDiEnabled()) ModifyStyleEx(0, WS_EX_LAYOUTRTL);
  CenterWindow(AfxGetMainWnd());
  FillDataSources();
  SelectDataSource(m_strInitialName);
  const HWND hCheck = ::GetDlgItem(m_hWnd, IDC_DATASOURCE_SHOW_AT_STARTUP);
  if (m_bShowCheck) {
    ::SendMessage(hCheck, BM_SETCHECK, m_pbCheck != nullptr && *m_pbCheck ? BST_CHECKED : BST_UNCHECKED, 0);
  } else {
    ::ShowWindow(hCheck, SW_HIDE);
  }
  return TRUE;
}

void KcDataSourceSelectionDlg::FillDataSources() {
  const HWND hList = ListBox();
  ::SendMessage(hList, LB_RESETCONTENT, 0, 0);
  m_list.DeleteAll();
  GetDataSourceNames(&m_list, false, true, true, true, false, m_bComponentStorageOnly);
  for (POSITION pos = m_list.GetHeadPosition(); pos != nullptr;) {
    KcDsInfo* pInfo = m_list.GetNext(pos);
    const LRESULT nItem = ::SendMessage(hList, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(pInfo->GetName().GetString()));
    if (nItem >= 0) ::SendMessage(hList, LB_SETITEMDATA, static_cast<WPARAM>(nItem), reinterpret_cast<LPARAM>(pInfo));
  }
}

void KcDataSourceSelectionDlg::SelectDataSource(const CString& strName) {
  const HWND hList = ListBox();
  const int nCount = static_cast<int>(::SendMessage(hList, LB_GETCOUNT, 0, 0));
  int nSelect = 0;
  if (!strName.IsEmpty()) {
    for (int nIndex = 0; nIndex < nCount; ++nIndex) {
      const auto* pInfo = reinterpret_cast<const KcDsInfo*>(::SendMessage(hList, LB_GETITEMDATA, nIndex, 0));
      if (pInfo != nullptr && pInfo->GetName().CompareNoCase(strName) == 0) {
        nSelect = nIndex;
        break;
      }
    }
  }
  if (nCount > 0) {
    ::SendMessage(hList, LB_SETCURSEL, nSelect, 0);
    ::SendMessage(hList, LB_SETTOPINDEX, nSelect, 0);
  }
  ::EnableWindow(::GetDlgItem(m_hWnd, IDOK), nCount > 0);
}

void KcDataSourceSelectionDlg::OnAdministerDataSources() {
  CString strSelected;
  const int nSelected = CurrentSelection();
  if (nSelected != LB_ERR)
    if (const auto* pInfo = reinterpret_cast<const KcDsInfo*>(::SendMessage(ListBox(), LB_GETITEMDATA, nSelected, 0)))
      strSelected = pInfo->GetName();
  korvane::odbc::ManageDataSources(m_hWnd);
  FillDataSources();
  SelectDataSource(strSelected);
}

void KcDataSourceSelectionDlg::StoreCheckState() {
  if (!m_bShowCheck || m_pbCheck == nullptr) return;
  *m_pbCheck = ::SendMessage(::GetDlgItem(m_hWnd, IDC_DATASOURCE_SHOW_AT_STARTUP), BM_GETCHECK, 0, 0) == BST_CHECKED;
}

void KcDataSourceSelectionDlg::OnOK() {
  const int nSelected = CurrentSelection();
  if (nSelected != LB_ERR && m_ppSelection != nullptr) {
    auto* pInfo = reinterpret_cast<KcDsInfo*>(::SendMessage(ListBox(), LB_GETITEMDATA, nSelected, 0));
    if (pInfo != nullptr && m_list.Remove(pInfo)) *m_ppSelection = pInfo;
  }
  m_list.DeleteAll();
  StoreCheckState();
  EndDialog(IDOK);
}

void KcDataSourceSelectionDlg::OnCancel() {
  m_list.DeleteAll();
  StoreCheckState();
  EndDialog(IDCANCEL);
}

void KcDataSourceSelectionDlg::OnContextMenu(CWnd*, CPoint) {}

BOOL KcDataSourceSelectionDlg::OnHelpInfo(HELPINFO* pHelpInfo) { return CDialog::OnHelpInfo(pHelpInfo); }

void KcDataSourceSelectionDlg::OnSelChangeDataSource() {
  ::EnableWindow(::GetDlgItem(m_hWnd, IDOK), CurrentSelection() != LB_ERR);
}

void KcDataSourceSelectionDlg::OnDblclkDataSource() {
  if (CurrentSelection() != LB_ERR) OnOK();
}
