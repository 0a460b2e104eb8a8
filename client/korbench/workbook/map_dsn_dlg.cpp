#include "client/korbench/workbook/map_dsn_dlg.h"

#include "platform/user/controls.h"
#include "resources/korbenchres/resource.h"

KcMapDSNDlg::KcMapDSNDlg(CWnd* parent, KcMapDSNInfoList* mappings, const CStringList& serverDataSources)
    : CDialog(IDD_MAP_DSN, parent), m_mappings(mappings), m_serverDataSources(serverDataSources) {}

KcMapDSNDlg::~KcMapDSNDlg() = default;

BOOL KcMapDSNDlg::OnInitDialog() {
  CDialog::OnInitDialog();
  m_connectionCombo.SubclassDlgItem(IDC_MAP_CONNECTION, this);
  m_dataSourceEdit.SubclassDlgItem(IDC_MAP_DATA_SOURCE, this);
  m_serverCombo.SubclassDlgItem(IDC_MAP_SERVER_DATA_SOURCE, this);
  m_notSetYet = "<<not set yet>>";
  if (m_mappings != nullptr) {
    for (POSITION position = m_mappings->GetHeadPosition(); position != nullptr;) {
      KcMapDSNInfo* mapping = m_mappings->GetNext(position);
      const int index = m_connectionCombo.AddString(mapping->GetConnectionName());
      if (index >= 0) m_connectionCombo.SetItemData(index, reinterpret_cast<DWORD_PTR>(mapping));
    }
  }
  m_serverCombo.AddString(m_notSetYet);
  for (POSITION position = m_serverDataSources.GetHeadPosition(); position != nullptr;)
    m_serverCombo.AddString(m_serverDataSources.GetNext(position));
  if (m_connectionCombo.GetCount() > 0) m_connectionCombo.SetCurSel(0);
  OnConnectionChange();
  return TRUE;
}

KcMapDSNInfo* KcMapDSNDlg::CurrentMapping() const {
  const int index = m_connectionCombo.GetCurSel();
  return index < 0 ? nullptr : reinterpret_cast<KcMapDSNInfo*>(m_connectionCombo.GetItemData(index));
}

void KcMapDSNDlg::OnConnectionChange() {
  KcMapDSNInfo* mapping = CurrentMapping();
  m_dataSourceEdit.SetWindowText(mapping != nullptr ? mapping->GetDataSourceName() : CString());
  int chosen = 0;
  if (mapping != nullptr && !mapping->GetServerDataSourceName().IsEmpty()) {
    for (int i = 1; i < m_serverCombo.GetCount(); ++i) {
      CString text;
      m_serverCombo.GetLBText(i, text);
      if (text.CompareNoCase(mapping->GetServerDataSourceName()) == 0) {
        chosen = i;
        break;
      }
    }
  }
  m_serverCombo.SetCurSel(chosen);
}

void KcMapDSNDlg::OnServerDataSourceChange() {
  KcMapDSNInfo* mapping = CurrentMapping();
  const int index = m_serverCombo.GetCurSel();
  if (mapping == nullptr || index < 0) return;
  CString text;
  m_serverCombo.GetLBText(index, text);
  mapping->SetServerDataSourceName(text.CompareNoCase(m_notSetYet) == 0 ? CString() : text);
}

BOOL KcMapDSNDlg::OnCommand(WPARAM wParam, LPARAM lParam) {
  if (HIWORD(wParam) == CBN_SELCHANGE) {
    if (LOWORD(wParam) == IDC_MAP_CONNECTION) {
      OnConnectionChange();
      return TRUE;
    }
    if (LOWORD(wParam) == IDC_MAP_SERVER_DATA_SOURCE) {
      OnServerDataSourceChange();
      return TRUE;
    }
  }
  return CDialog::OnCommand(wParam, lParam);
}
