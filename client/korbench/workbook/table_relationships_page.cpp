// The Relationships page of a table's property sheet.
#include "client/korbench/shell/korbench_app.h"
#include "client/korbench/workbook/relationship_dialogs.h"
#include "client/korbench/workbook/workbook_item_properties.h"
#include "client/korbench/workbook/workbook_property_sheets.h"
#include "datapak/ui_utilities.h"
#include "resources/korbenchres/resource.h"
#include "workbook/workbook.h"

namespace {
namespace table_relationships_page {

// The owner-position choice is kept under this section and entry: the constructor reads it and
// Apply writes it. Changing either string makes the page start from the default again, with the
// earlier choice left unread.
constexpr char kProfileSection[] = "WorkbookMisc";
constexpr char kOwnerAfterEntry[] = "ShowOwnersAfterTables_RelPage";

UINT KindText(const KcWorkbookForeignKey* pKey) {
  return pKey->IsOneToOne() ? IDS_WB_REL_MANY_TO_ONE : IDS_WB_REL_ONE_TO_MANY;
}

}  // namespace table_relationships_page
}  // namespace


BEGIN_MESSAGE_MAP(KcPPTableRelationships, CPropertyPage)
ON_NOTIFY(LVN_ITEMCHANGED, IDC_WB_REL_LIST, OnItemChanged)
ON_BN_CLICKED(IDC_WB_REL_OWNER_AFTER, OnOwnerAfterClicked)
ON_BN_CLICKED(IDC_WB_REL_NEW, OnNew)
ON_BN_CLICKED(IDC_WB_REL_DELETE, OnDelete)
ON_BN_CLICKED(IDC_WB_REL_EDIT, OnEdit)
END_MESSAGE_MAP()

KcPPTableRelationships::KcPPTableRelationships(KcPSTable* pSheet)
    : CPropertyPage(IDD_WB_TABLE_RELATIONSHIPS), m_pSheet(pSheet) {
  // The page can be built without an application object; the entry then counts as 0, which puts
  // the owner before the table name.
  CWinApp* pApp = AfxGetApp();
  m_bOwnerAfter = pApp != nullptr && pApp->GetProfileInt(table_relationships_page::kProfileSection, table_relationships_page::kOwnerAfterEntry, 0) != 0;
}

// The controls exist only after the base call, so the list is subclassed and filled below it.
// Filling runs before SetButtons, because the Delete and Edit buttons depend on the row that
// FillList selects.
BOOL KcPPTableRelationships::OnInitDialog() {
  CPropertyPage::OnInitDialog();
  UseDefaultUIFont(this, {IDC_WB_REL_LIST, IDC_WB_REL_ORIGIN, IDC_WB_REL_DESTINATION, IDC_WB_REL_TYPE, IDC_WB_REL_DESCRIPTION});
  m_list.SubclassDlgItem(IDC_WB_REL_LIST, this);
  m_list.InsertColumn(0, LoadStudioString(IDS_WB_REL_ORIGIN), LVCFMT_LEFT, 120);
  m_list.InsertColumn(1, LoadStudioString(IDS_WB_REL_DESTINATION), LVCFMT_LEFT, 120);
  m_list.InsertColumn(2, LoadStudioString(IDS_WB_REL_TYPE), LVCFMT_LEFT, 100);
  if (m_pTable != nullptr) FillList(m_pSelectKey);
  m_list.SetFocus();
  SetButtons();
  if (CWnd* pBox = GetDlgItem(IDC_WB_REL_OWNER_AFTER)) {
    pBox->SendMessage(BM_SETCHECK, m_bOwnerAfter ? BST_CHECKED : BST_UNCHECKED);
    KcKorbenchApp* pApp = GetStudioApp();
    pBox->ShowWindow(pApp != nullptr && pApp->GetShowOwners() ? SW_SHOW : SW_HIDE);
  }
  // FALSE tells the dialog manager that the focus is already placed, here on the list; TRUE would
  // move it to the first control in the tab order.
  return FALSE;
}

BOOL KcPPTableRelationships::OnSetActive() {
  SetButtons();
  return CPropertyPage::OnSetActive();
}

// Each row carries its key pointer as item data, so the selection leads straight back to the
// table's own key. Null before the list window exists or when no row is selected.
KcWorkbookForeignKey* KcPPTableRelationships::SelectedKey() const {
  const int nIndex = m_list.GetSafeHwnd() != nullptr ? m_list.GetCurSel() : -1;
  return nIndex >= 0 ? reinterpret_cast<KcWorkbookForeignKey*>(m_list.GetItemData(nIndex)) : nullptr;
}

// Rebuilds every row from the table's keys and then restores a selection. Pass the key to keep
// selected, or null for the first row.
void KcPPTableRelationships::FillList(const KcWorkbookForeignKey* pSelect) {
  m_list.DeleteAllItems();
  int nSelect = -1;
  if (m_pTable != nullptr) {
    KcWorkbookForeignKeyList* pKeys = m_pTable->GetForeignKeyList();
    for (POSITION position = pKeys->GetHeadPosition(); position != nullptr;) {
      KcWorkbookForeignKey* pKey = pKeys->GetNext(position);
      // A key marked for deletion is still in the table until Apply, so it has to be left out here
      // to look deleted.
      if (m_pendingDeletions.Find(pKey) != nullptr) continue;
      const int nIndex = m_list.InsertItem(m_list.GetItemCount(), KeyColumnsText(pKey->GetKeyList()));
      if (nIndex < 0) continue;
      m_list.SetItemText(nIndex, 1, KeyColumnsText(pKey->GetForeignKeyList()));
      m_list.SetItemText(nIndex, 2, LoadStudioString(table_relationships_page::KindText(pKey)));
      m_list.SetItemData(nIndex, reinterpret_cast<DWORD_PTR>(pKey));
      if (pKey == pSelect && nSelect < 0) nSelect = nIndex;
    }
  }
  // Falls back to the first row when pSelect is null, pending deletion or not in the table. An
  // empty list keeps nSelect at -1, and ShowSelectedKey then clears the detail texts.
  if (nSelect < 0 && m_list.GetItemCount() > 0) nSelect = 0;
  if (nSelect >= 0) m_list.SelectItem(nSelect);
  ShowSelectedKey();
}

// The table and its owner come from the first column of the side. With owner HR, table EMP and
// columns A and B, the text is HR.EMP.(A,B), or EMP.(A,B) [HR] with the owner after. Without a
// table it is the columns alone, without an owner the part from the table name on.
CString KcPPTableRelationships::SideText(const KcWorkbookKeyList* pColumns) const {
  const KcWorkbookColumn* pFirst = pColumns != nullptr ? pColumns->GetFirstKeyColumn() : nullptr;
  const KcWorkbookTable* pTable = pFirst != nullptr ? pFirst->GetParentTable() : nullptr;
  if (pTable == nullptr) return KeyColumnsText(pColumns);
  const CString& strOwner = pTable->GetOwner(true);
  const CString strColumns = pTable->GetName() + "." + KeyColumnsText(pColumns);
  if (strOwner.IsEmpty()) return strColumns;
  return m_bOwnerAfter ? strColumns + " [" + strOwner + "]" : strOwner + "." + strColumns;
}

void KcPPTableRelationships::ShowSelectedKey() {
  const KcWorkbookForeignKey* pKey = SelectedKey();
  SetControlText(this, IDC_WB_REL_ORIGIN, pKey != nullptr ? SideText(pKey->GetKeyList()) : CString());
  SetControlText(this, IDC_WB_REL_DESTINATION, pKey != nullptr ? SideText(pKey->GetForeignKeyList()) : CString());
  SetControlText(this, IDC_WB_REL_TYPE, pKey != nullptr ? LoadStudioString(table_relationships_page::KindText(pKey)) : CString());
  SetControlText(this, IDC_WB_REL_DESCRIPTION, pKey != nullptr ? pKey->GetDescription() : CString());
}

void KcPPTableRelationships::SetButtons() {
  if (GetSafeHwnd() == nullptr) return;
  const int nType = m_pTable != nullptr ? static_cast<int>(m_pTable->GetType()) : -1;
  // Type -1 stands for no table, so bUsable also proves that m_pTable is set. The entry for the
  // New button relies on this when it reads the column list.
  const bool bUsable = nType >= 0 && nType <= 3;
  const bool bSelected = bUsable && SelectedKey() != nullptr;
  for (const auto& [nId, bEnabled] :
       {std::pair{IDC_WB_REL_DELETE, bSelected}, std::pair{IDC_WB_REL_EDIT, bSelected}, std::pair{IDC_WB_REL_LIST, bUsable},
        std::pair{IDC_WB_REL_NEW, bUsable && !m_pTable->GetColumnList()->IsEmpty()}})
    if (CWnd* pControl = GetDlgItem(nId)) pControl->EnableWindow(bEnabled);
  EnableWindow(bUsable);
}

// The list also sends this notification when FillList selects a row by code, so the handler may
// run in the middle of a refill and must not refill the list itself.
void KcPPTableRelationships::OnItemChanged(NMHDR*, LRESULT* pResult) {
  *pResult = 0;
  ShowSelectedKey();
  SetButtons();
}

void KcPPTableRelationships::OnOwnerAfterClicked() {
  m_bOwnerAfter = IsControlChecked(this, IDC_WB_REL_OWNER_AFTER);
  // SelectedKey is evaluated before FillList empties the list, which is how the same relationship
  // stays selected.
  FillList(SelectedKey());
  SetModified();
}

void KcPPTableRelationships::OnNew() {
  KcWorkbookForeignKey* pNewKey = nullptr;
  {
    KcNewRelationshipDlg dialog(this, m_pTable != nullptr ? m_pTable->GetName() : CString(),
                                m_pTable != nullptr ? m_pTable->GetOwnerDirect() : CString());
    dialog.SetWorkbook(m_pWorkbook);
    dialog.SetOriginTable(m_pTable);
    dialog.SetRemovedKeys(&m_pendingDeletions);
    dialog.SetResultSlot(&pNewKey);
    // The slot stays null unless the dialog hands over a key. FillList walks the table's own keys,
    // so the new row appears because the key is in that table by then, not because it is passed
    // here.
    if (dialog.DoModal() == IDOK && pNewKey != nullptr) {
      pNewKey->SetType(FK_USER);
      FillList(pNewKey);
      SetModified();
    }
  }
  SetButtons();
}

void KcPPTableRelationships::OnDelete() {
  KcWorkbookForeignKey* pKey = SelectedKey();
  if (pKey != nullptr &&
      KcUtils::KorMessageBox(this, LoadStudioString(IDS_WB_REL_DELETE_QUESTION), LoadStudioString(IDS_WB_MESSAGES_CAPTION),
                             MB_OKCANCEL | MB_ICONQUESTION) != IDCANCEL) {
    // Only marks the key; the table keeps it until Apply. The same list goes to the relationship
    // dialog, so a relationship deleted here can be created again without counting as a duplicate.
    m_pendingDeletions.AddTail(pKey);
    FillList(nullptr);
    SetModified();
  }
  SetButtons();
}

void KcPPTableRelationships::OnEdit() {
  KcWorkbookForeignKey* pKey = SelectedKey();
  if (pKey != nullptr) {
    KcWorkbookForeignKey* pEdited = nullptr;
    // m_pTable needs no test here, since rows are made only from its keys and a selected key
    // therefore implies a table.
    KcNewRelationshipDlg dialog(this, m_pTable->GetName(), m_pTable->GetOwnerDirect());
    dialog.SetKey(pKey);
    dialog.SetRemovedKeys(&m_pendingDeletions);
    dialog.SetWorkbook(m_pWorkbook);
    dialog.SetOriginTable(m_pTable);
    dialog.SetResultSlot(&pEdited);
    if (dialog.DoModal() == IDOK) {
      // The dialog may return a different key object through the slot; when it returns none, the
      // key that was edited is selected again.
      FillList(pEdited != nullptr ? pEdited : pKey);
      SetModified();
    }
  }
  SetButtons();
}

void KcPPTableRelationships::Apply() {
  // Each deleted key goes with the first key of its destination table that
  // it implies (its reverse).
  while (!m_pendingDeletions.IsEmpty()) {
    KcWorkbookForeignKey* pKey = m_pendingDeletions.RemoveHead();
    const KcWorkbookColumn* pFirst = pKey->GetFirstForeignKey();
    if (KcWorkbookTable* pDestination = pFirst != nullptr ? pFirst->GetParentTable() : nullptr) {
      KcWorkbookForeignKeyList* pKeys = pDestination->GetForeignKeyList();
      for (POSITION position = pKeys->GetHeadPosition(); position != nullptr;) {
        KcWorkbookForeignKey* pReverse = pKeys->GetNext(position);
        // When a table is related to itself, the destination's list is the one that holds pKey, so
        // pKey must be told apart from its reverse.
        if (pReverse != pKey && pKey->IsImpliedKey(*pReverse)) {
          pDestination->DeleteForeignKey(pReverse);
          break;
        }
      }
    }
    // The key goes after its reverse, because the search above still reads its columns.
    if (m_pTable != nullptr) m_pTable->DeleteForeignKey(pKey);
  }
  if (CWinApp* pApp = AfxGetApp()) pApp->WriteProfileInt(table_relationships_page::kProfileSection, table_relationships_page::kOwnerAfterEntry, m_bOwnerAfter ? 1 : 0);
}

BOOL KcPPTableRelationships::OnApply() {
  // The base OnApply calls OnOK, which runs Apply a second time. By then the pending list is
  // empty, so that run only writes the setting again.
  Apply();
  return CPropertyPage::OnApply();
}

void KcPPTableRelationships::OnOK() {
  Apply();
  CPropertyPage::OnOK();
}

void KcPPTableRelationships::OnCancel() {
  // The dialogs change the table while the sheet is open, so the sheet has to restore it. The
  // pending list holds borrowed pointers and is emptied without deleting the keys.
  m_pSheet->RestoreTable();
  m_pendingDeletions.RemoveAll();
  CPropertyPage::OnCancel();
}
