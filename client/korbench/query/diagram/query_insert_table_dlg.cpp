/*
 * Fills a list box with the tables of the diagram's workbook and inserts the chosen ones into the
 * query, each as a command of its own. OnInitDialog stores a table pointer with each list entry,
 * and InsertItem turns it back into a table for both the Add button and a double click. The dialog
 * stays open after an insert, so several can follow.
 */
#include "client/korbench/query/diagram/query_insert_table_dlg.h"

#include <vector>

#include "client/korbench/query/diagram/query_designer.h"
#include "client/korbench/query/diagram/query_diagram.h"
#include "client/korbench/query/diagram/query_diagram_cmds.h"
#include "client/korbench/query/query.h"
#include "datapak/ui_utilities.h"
#include "resources/korbenchres/resource.h"
#include "workbook/workbook_table.h"

BEGIN_MESSAGE_MAP(KcQueryInsertTableDlg, CDialog)
ON_BN_CLICKED(IDC_QD_ADD_TABLE, OnAdd)
ON_BN_CLICKED(IDC_QD_CLOSE, OnClose)
ON_CONTROL(LBN_DBLCLK, IDC_QD_TABLE_LIST, OnDblClkList)
END_MESSAGE_MAP()

KcQueryInsertTableDlg::KcQueryInsertTableDlg(KcQueryTablesView* pView)
    : CDialog(IDD_QUERY_INSERT_TABLE, pView), m_pView(pView) {}

BOOL KcQueryInsertTableDlg::OnInitDialog() {
  CDialog::OnInitDialog();
  m_list.SubclassDlgItem(IDC_QD_TABLE_LIST, this);
  m_list.SetFont(KcUtils::GetDefaultUIFont());
  if (KcUtils::IsAppBiDiEnabled()) ModifyStyleEx(0, WS_EX_LAYOUTRTL);
  KcQueryDiagramObj* pDiagram = m_pView->GetDiagram();
  KcWorkbookTableList* pTables = pDiagram != nullptr ? pDiagram->GetWorkbookTables() : nullptr;
  if (pTables != nullptr) {
    const bool bShowOwners = KcQuery::GetShowOwners();
    for (POSITION position = pTables->GetHeadPosition(); position != nullptr;) {
      KcWorkbookTable* pTable = pTables->GetNext(position);
      if (pTable == nullptr) continue;
      CString strText = pTable->GetDisplayName();
      if (bShowOwners) pTable->GetDisplayNameWithOwner(strText, false, 1);
      const int nIndex = m_list.AddString(strText);
      // The pointer is stored at the index AddString returned, so it stays with its text even if
      // the list box sorts. The list does not own the table.
      m_list.SetItemData(nIndex, reinterpret_cast<DWORD_PTR>(pTable));
    }
  }
  if (m_list.GetCount() > 0) m_list.SetSel(0, TRUE);
  return TRUE;
}

void KcQueryInsertTableDlg::InsertItem(int nItem) {
  KcQueryDiagramObj* pDiagram = m_pView->GetDiagram();
  KcQuery* pQuery = pDiagram != nullptr ? pDiagram->GetQuery() : nullptr;
  auto* pTable = reinterpret_cast<KcWorkbookTable*>(m_list.GetItemData(nItem));
  if (pQuery == nullptr || pTable == nullptr) return;
  auto* command = new KcQDInsertTableCmd(pQuery->GetDocument(), pQuery, pTable);
  // Only an insert that succeeded is recorded; the dialog's own reference is released either way.
  if (command->Execute(m_pView)) m_pView->RecordCommand(command);
  command->Release();
}

void KcQueryInsertTableDlg::OnAdd() {
  // GetSelCount gives LB_ERR (-1) on a single-selection list; clamped to 0, it cannot become a
  // huge vector size.
  std::vector<int> selected(static_cast<size_t>(m_list.GetSelCount() > 0 ? m_list.GetSelCount() : 0));
  if (selected.empty()) return;
  m_list.GetSelItems(static_cast<int>(selected.size()), selected.data());
  for (int nItem : selected) InsertItem(nItem);
}

// Enter adds the selection; the base class handler would close the dialog.
void KcQueryInsertTableDlg::OnOK() { OnAdd(); }

void KcQueryInsertTableDlg::OnClose() { EndDialog(IDCANCEL); }

void KcQueryInsertTableDlg::OnDblClkList() {
  // Inserts just the item with the caret, even when others are selected.
  const int nCaret = static_cast<int>(m_list.SendMessage(LB_GETCARETINDEX));
  if (nCaret >= 0) InsertItem(nCaret);
}
