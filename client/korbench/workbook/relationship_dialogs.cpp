#include "client/korbench/workbook/relationship_dialogs.h"

#include <iterator>

#include "client/korbench/shell/korbench_app.h"
#include "client/korbench/workbook/workbook_property_sheets.h"
#include "datapak/ui_utilities.h"
#include "resources/korbenchres/resource.h"
#include "winext/app/wait_cursor.h"
#include "workbook/workbook.h"
#include "workbook/workbook_datatype.h"

namespace {
namespace relationship_dialogs {

constexpr char kProfileSection[] = "WorkbookMisc";
constexpr char kOwnerAfterEntry[] = "ShowOwnersAfterTables_RelDlg";

bool ReadOwnerAfter() {
  CWinApp* pApp = AfxGetApp();
  return pApp != nullptr && pApp->GetProfileInt(kProfileSection, kOwnerAfterEntry, 0) != 0;
}

bool AllPrimaryKeys(const KcWorkbookColumnList& columns) {
  for (POSITION position = columns.GetHeadPosition(); position != nullptr;)
    if (!columns.GetNext(position)->IsPrimaryKey()) return false;
  return true;
}

// Whether the key's columns carry, in order, exactly these names.
bool SameNames(const KcWorkbookKeyList* pKeys, const KcWorkbookColumnList& columns) {
  if (pKeys == nullptr || pKeys->GetCount() != columns.GetCount()) return false;
  POSITION keyPosition = pKeys->GetHeadPosition();
  for (POSITION position = columns.GetHeadPosition(); position != nullptr;)
    if (pKeys->GetNext(keyPosition)->GetName() != columns.GetNext(position)->GetName()) return false;
  return true;
}

}  // namespace relationship_dialogs
}  // namespace


CString RelationshipTableText(const CString& strOwner, const CString& strName, bool bOwnerAfter) {
  if (strOwner.IsEmpty()) return strName;
  return bOwnerAfter ? strName + " [" + strOwner + "]" : strOwner + "." + strName;
}

CString KeyColumnsText(const KcWorkbookKeyList* pColumns) {
  CString strText;
  if (pColumns == nullptr) return strText;
  for (POSITION position = pColumns->GetHeadPosition(); position != nullptr;) {
    if (!strText.IsEmpty()) strText += ",";
    strText += pColumns->GetNext(position)->GetName();
  }
  return pColumns->GetCount() > 1 ? "(" + strText + ")" : strText;
}

UINT CheckRelationship(const KcWorkbookColumnList& origin, const KcWorkbookColumnList& destination,
                       const KcWorkbookTable* pOriginTable, const KcWorkbookTable* pDestinationTable,
                       const KcWorkbookForeignKeyList* pRemovedKeys, bool bCreating) {
  if (origin.IsEmpty()) return IDS_WB_REL_CHOOSE_ORIGIN;
  if (destination.IsEmpty()) return IDS_WB_REL_CHOOSE_DESTINATION;
  if (origin.GetCount() != destination.GetCount()) return IDS_WB_REL_COUNTS_DIFFER;
  bool bDifferentPair = false;
  for (POSITION o = origin.GetHeadPosition(), d = destination.GetHeadPosition(); o != nullptr && !bDifferentPair;)
    bDifferentPair = origin.GetNext(o) != destination.GetNext(d);
  if (!bDifferentPair) return IDS_WB_REL_SAME_COLUMN;
  if (bCreating && pOriginTable != nullptr) {
    const KcWorkbookForeignKeyList* pKeys = pOriginTable->GetForeignKeyList();
    for (POSITION position = pKeys->GetHeadPosition(); position != nullptr;) {
      const KcWorkbookForeignKey* pKey = pKeys->GetNext(position);
      const KcWorkbookColumn* pFirst = pKey->GetFirstForeignKey();
      if (pFirst == nullptr || pFirst->GetParentTable() != pDestinationTable) continue;
      if (pRemovedKeys != nullptr && pRemovedKeys->FindKey(pKey) != nullptr) continue;
      if (pKey->Entries() == origin.GetCount() && relationship_dialogs::SameNames(pKey->GetKeyList(), origin) &&
          relationship_dialogs::SameNames(pKey->GetForeignKeyList(), destination))
        return IDS_WB_REL_EXISTS;
    }
  }
  for (POSITION o = origin.GetHeadPosition(), d = destination.GetHeadPosition(); o != nullptr;) {
    const KcWorkbookDatatype* pOriginType = origin.GetNext(o)->GetDataType();
    const KcWorkbookDatatype* pDestinationType = destination.GetNext(d)->GetDataType();
    if (pOriginType == nullptr || pDestinationType == nullptr) continue;
    if (pOriginType->GetTypeGroup() == DTG_LONG || pDestinationType->GetTypeGroup() == DTG_LONG)
      return IDS_WB_REL_LONG_COLUMN;
    if (pOriginType->GetTypeGroup() != pDestinationType->GetTypeGroup()) return IDS_WB_REL_NOT_COMPARABLE;
  }
  return 0;
}

int MoveKeyColumn(KcWorkbookColumnList& columns, int nIndex, bool bUp) {
  const int nCount = static_cast<int>(columns.GetCount());
  if (nIndex < 0 || nIndex >= nCount || (bUp && nIndex == 0) || (!bUp && nIndex == nCount - 1)) return -1;
  POSITION position = columns.FindIndex(nIndex);
  KcWorkbookColumn* pColumn = columns.GetAt(position);
  POSITION neighbour = columns.FindIndex(bUp ? nIndex - 1 : nIndex + 1);
  columns.RemoveAt(position);
  if (bUp)
    columns.InsertBefore(neighbour, pColumn);
  else
    columns.InsertAfter(neighbour, pColumn);
  return bUp ? nIndex - 1 : nIndex + 1;
}

// ------------------------------------------------------ relationship dialog

BEGIN_MESSAGE_MAP(KcNewRelationshipDlg, CDialog)
ON_NOTIFY(LVN_ITEMCHANGED, IDC_WB_NR_ORIGIN_COLUMNS, OnOriginChanged)
ON_NOTIFY(LVN_ITEMCHANGED, IDC_WB_NR_DESTINATION_COLUMNS, OnDestinationColumnsChanged)
ON_CBN_SELCHANGE(IDC_WB_NR_DESTINATION_TABLE, OnDestinationTableChanged)
ON_BN_CLICKED(IDC_WB_NR_OWNER_AFTER, OnOwnerAfterClicked)
ON_BN_CLICKED(IDC_WB_NR_KEY_ORDER, OnKeyOrder)
END_MESSAGE_MAP()

KcNewRelationshipDlg::KcNewRelationshipDlg(CWnd* pParent, const CString& strName, const CString& strOwner)
    : CDialog(IDD_WB_NEW_RELATIONSHIP, pParent), m_bOwnerAfter(relationship_dialogs::ReadOwnerAfter()), m_strName(strName),
      m_strOwner(strOwner) {}

KcNewRelationshipDlg::~KcNewRelationshipDlg() = default;

CString KcNewRelationshipDlg::OriginText() const {
  const CString strOwner = !m_pOriginTable->GetOwnerDirect().IsEmpty() ? m_pOriginTable->GetOwnerDirect() : m_strOwner;
  const CString strName = !m_pOriginTable->GetName().IsEmpty() ? m_pOriginTable->GetName() : m_strName;
  return RelationshipTableText(strOwner, strName, m_bOwnerAfter);
}

KcWorkbookTable* KcNewRelationshipDlg::DestinationTable() const {
  const int nIndex = m_destinationCombo.GetSafeHwnd() != nullptr ? m_destinationCombo.GetCurSel() : CB_ERR;
  if (nIndex == CB_ERR) return nullptr;
  return reinterpret_cast<KcWorkbookTable*>(m_destinationCombo.GetItemData(nIndex));
}

BOOL KcNewRelationshipDlg::OnInitDialog() {
  CDialog::OnInitDialog();
  KcWaitCursor wait(IDS_WB_BUSY);
  UseDefaultUIFont(this, {IDC_WB_NR_DESTINATION_TABLE, IDC_WB_NR_ORIGIN_TABLE, IDC_WB_NR_DESTINATION_COLUMNS,
                        IDC_WB_NR_ORIGIN_COLUMNS, IDC_WB_NR_DESCRIPTION});
  CenterWindow(CWnd::GetDesktopWindow());
  m_originList.SubclassDlgItem(IDC_WB_NR_ORIGIN_COLUMNS, this);
  m_destinationList.SubclassDlgItem(IDC_WB_NR_DESTINATION_COLUMNS, this);
  m_destinationCombo.SubclassDlgItem(IDC_WB_NR_DESTINATION_TABLE, this);
  m_originList.InsertColumn(0, "", LVCFMT_LEFT, 500);
  m_destinationList.InsertColumn(0, "", LVCFMT_LEFT, 500);
  if (m_pKey != nullptr) {
    SetWindowText(LoadStudioString(IDS_WB_REL_EDIT_CAPTION));
    m_bNew = false;
    m_pDestinationTable = m_pKey->GetFirstForeignKey() != nullptr ? m_pKey->GetFirstForeignKey()->GetParentTable()
                                                                   : m_pKey->GetDestinationTable();
    SetControlText(this, IDC_WB_NR_DESCRIPTION, m_pKey->GetDescription());
  } else if (m_pOriginTable != nullptr) {
    SetWindowText(LoadStudioString(IDS_WB_REL_CREATE_CAPTION));
    m_bNew = true;
    m_pKey = new KcWorkbookForeignKey();
    m_pKey->SetType(FK_USER);
    m_pDestinationTable = m_pOriginTable;
  }
  if (m_pWorkbook == nullptr || m_pOriginTable == nullptr || m_pKey == nullptr) return FALSE;
  SetControlCheck(this, IDC_WB_NR_OWNER_AFTER, m_bOwnerAfter);
  KcKorbenchApp* pApp = GetStudioApp();
  if (CWnd* pBox = GetDlgItem(IDC_WB_NR_OWNER_AFTER))
    pBox->ShowWindow(pApp != nullptr && pApp->GetShowOwners() ? SW_SHOW : SW_HIDE);
  Fill();
  m_originList.SetFocus();
  return FALSE;
}

void KcNewRelationshipDlg::FillColumns(KcWorkbookListCtrl& list, const KcWorkbookTable* pTable) {
  list.DeleteAllItems();
  if (pTable == nullptr) return;
  const KcWorkbookColumnList* pColumns = pTable->GetColumnList();
  for (POSITION position = pColumns->GetHeadPosition(); position != nullptr;) {
    KcWorkbookColumn* pColumn = pColumns->GetNext(position);
    if (pColumn->GetDataType() != nullptr && !IsDataTypeKeyable(pColumn->GetDataType())) continue;
    const int nIndex = list.InsertItem(list.GetItemCount(), pColumn->GetName(),
                                       GetColumnImage(0, pColumn->GetDataType(), pColumn->IsPrimaryKey()));
    if (nIndex >= 0) list.SetItemData(nIndex, reinterpret_cast<DWORD_PTR>(pColumn));
  }
}

void KcNewRelationshipDlg::SelectColumns(KcWorkbookListCtrl& list, const KcWorkbookKeyList* pColumns) {
  int nFirst = -1;
  for (POSITION position = pColumns != nullptr ? pColumns->GetHeadPosition() : nullptr; position != nullptr;) {
    const KcWorkbookColumn* pColumn = pColumns->GetNext(position);
    for (int i = 0; i < list.GetItemCount(); ++i)
      if (reinterpret_cast<const KcWorkbookColumn*>(list.GetItemData(i)) == pColumn) {
        list.SetItemState(i, LVIS_SELECTED, LVIS_SELECTED);
        if (nFirst < 0) nFirst = i;
      }
  }
  if (nFirst >= 0) list.EnsureVisible(nFirst, FALSE);
}

void KcNewRelationshipDlg::SelectPrimaryKeys(KcWorkbookListCtrl& list) {
  int nFirst = -1;
  for (int i = 0; i < list.GetItemCount(); ++i)
    if (reinterpret_cast<const KcWorkbookColumn*>(list.GetItemData(i))->IsPrimaryKey()) {
      list.SetItemState(i, LVIS_SELECTED, LVIS_SELECTED);
      if (nFirst < 0) nFirst = i;
    }
  if (nFirst < 0 && list.GetItemCount() > 0) {
    nFirst = 0;
    list.SetItemState(0, LVIS_SELECTED, LVIS_SELECTED);
  }
  if (nFirst >= 0) list.EnsureVisible(nFirst, FALSE);
}

void KcNewRelationshipDlg::Fill() {
  m_bFilling = true;
  SetControlText(this, IDC_WB_NR_ORIGIN_TABLE, OriginText());
  if (CWnd* pEdit = GetDlgItem(IDC_WB_NR_ORIGIN_TABLE)) pEdit->SendMessage(EM_SETSEL, 0x7FFFFFFF, 0x7FFFFFFF);
  m_originColumns.RemoveAll();
  m_destinationColumns.RemoveAll();
  FillColumns(m_originList, m_pOriginTable);
  m_destinationCombo.ResetContent();
  if (!m_pOriginTable->GetColumnList()->IsEmpty())
    if (auto* pCatalog = dynamic_cast<KcWorkbookCatalog*>(m_pWorkbook)) {
      KcWorkbookTableList* pTables = pCatalog->GetTableList();
      for (POSITION position = pTables->GetHeadPosition(); position != nullptr;) {
        KcWorkbookTable* pTable = pTables->GetNext(position);
        const bool bOrigin = pTable == m_pOriginTable;
        const CString strText = bOrigin ? OriginText()
                                        : RelationshipTableText(pTable->GetOwnerDirect(), pTable->GetName(), m_bOwnerAfter);
        const int nIndex = m_destinationCombo.AddString(strText);
        if (nIndex >= 0) m_destinationCombo.SetItemData(nIndex, reinterpret_cast<DWORD_PTR>(pTable));
      }
      SetComboBoxDroppedWidth(m_destinationCombo);
    }
  int nSelect = 0;
  for (int i = 0; i < m_destinationCombo.GetCount(); ++i)
    if (reinterpret_cast<KcWorkbookTable*>(m_destinationCombo.GetItemData(i)) == m_pDestinationTable) nSelect = i;
  if (m_destinationCombo.GetCount() > 0) m_destinationCombo.SetCurSel(nSelect);
  m_pDestinationTable = DestinationTable();
  FillColumns(m_destinationList, m_pDestinationTable);
  m_bFilling = false;
  if (m_bNew) {
    SelectPrimaryKeys(m_originList);
    SelectPrimaryKeys(m_destinationList);
  } else {
    SelectColumns(m_originList, m_pKey->GetKeyList());
    SelectColumns(m_destinationList, m_pKey->GetForeignKeyList());
  }
  SyncChosen(m_originList, m_originColumns);
  SyncChosen(m_destinationList, m_destinationColumns);
  if (!m_bNew) {
    SetControlCheck(this, IDC_WB_NR_MANY_TO_ONE, m_pKey->IsOneToOne());
    SetControlCheck(this, IDC_WB_NR_ONE_TO_MANY, !m_pKey->IsOneToOne());
  }
  UpdateButtonsAndType();
}

void KcNewRelationshipDlg::SyncChosen(KcWorkbookListCtrl& list, KcWorkbookColumnList& chosen) {
  KcWorkbookColumnList selected;
  for (int i = 0; i < list.GetItemCount(); ++i)
    if ((list.GetItemState(i, LVIS_SELECTED) & LVIS_SELECTED) != 0)
      selected.AddTail(reinterpret_cast<KcWorkbookColumn*>(list.GetItemData(i)));
  for (POSITION position = chosen.GetHeadPosition(); position != nullptr;) {
    const POSITION current = position;
    if (selected.Find(chosen.GetNext(position)) == nullptr) chosen.RemoveAt(current);
  }
  for (POSITION position = selected.GetHeadPosition(); position != nullptr;) {
    KcWorkbookColumn* pColumn = selected.GetNext(position);
    if (chosen.Find(pColumn) == nullptr) chosen.AddTail(pColumn);
  }
}

void KcNewRelationshipDlg::UpdateButtonsAndType() {
  const INT_PTR nCount = m_originColumns.GetCount();
  if (CWnd* pButton = GetDlgItem(IDC_WB_NR_KEY_ORDER))
    pButton->EnableWindow(nCount == m_destinationColumns.GetCount() && nCount > 1);
  if (!m_bNew) return;
  bool bManyToOne = m_pKey->IsOneToOne();
  if (!m_originColumns.IsEmpty() && !m_destinationColumns.IsEmpty())
    bManyToOne = !(relationship_dialogs::AllPrimaryKeys(m_originColumns) && !relationship_dialogs::AllPrimaryKeys(m_destinationColumns));
  SetControlCheck(this, IDC_WB_NR_ONE_TO_MANY, !bManyToOne);
  SetControlCheck(this, IDC_WB_NR_MANY_TO_ONE, bManyToOne);
  SetControlCheck(this, IDC_WB_NR_OTHER, false);
}

void KcNewRelationshipDlg::OnOriginChanged(NMHDR*, LRESULT* pResult) {
  *pResult = 0;
  if (m_bFilling) return;
  SyncChosen(m_originList, m_originColumns);
  UpdateButtonsAndType();
}

void KcNewRelationshipDlg::OnDestinationColumnsChanged(NMHDR*, LRESULT* pResult) {
  *pResult = 0;
  if (m_bFilling) return;
  SyncChosen(m_destinationList, m_destinationColumns);
  UpdateButtonsAndType();
}

void KcNewRelationshipDlg::OnDestinationTableChanged() {
  m_pDestinationTable = DestinationTable();
  m_bFilling = true;
  FillColumns(m_destinationList, m_pDestinationTable);
  m_destinationColumns.RemoveAll();
  m_bFilling = false;
  if (m_bSelectFirst && m_destinationList.GetItemCount() > 0) m_destinationList.SelectItem(0);
  SyncChosen(m_destinationList, m_destinationColumns);
  UpdateButtonsAndType();
}

void KcNewRelationshipDlg::OnOwnerAfterClicked() {
  m_bOwnerAfter = IsControlChecked(this, IDC_WB_NR_OWNER_AFTER);
  // The chosen columns, in their order, and the destination survive the
  // refill: they stand in for the key while the lists are filled again.
  KcWorkbookColumnList origin;
  KcWorkbookColumnList destination;
  auto* pKeys = new KcWorkbookKeyList;
  auto* pForeignKeys = new KcWorkbookKeyList;
  for (POSITION position = m_originColumns.GetHeadPosition(); position != nullptr;) {
    KcWorkbookColumn* pColumn = m_originColumns.GetNext(position);
    origin.AddTail(pColumn);
    pKeys->AddKeyColumn(pColumn);
  }
  for (POSITION position = m_destinationColumns.GetHeadPosition(); position != nullptr;) {
    KcWorkbookColumn* pColumn = m_destinationColumns.GetNext(position);
    destination.AddTail(pColumn);
    pForeignKeys->AddKeyColumn(pColumn);
  }
  KcWorkbookForeignKey remembered;
  remembered.SetKey(pKeys);
  remembered.SetForeignKey(pForeignKeys);
  remembered.SetOneToOne(IsControlChecked(this, IDC_WB_NR_MANY_TO_ONE));
  if (m_bNew) {
    // Creating: a new key replaces the one the dialog made.
    delete m_pKey;
    m_pKey = new KcWorkbookForeignKey();
    m_pKey->SetType(FK_USER);
  }
  const bool bNew = m_bNew;
  KcWorkbookForeignKey* pKey = m_pKey;
  m_bNew = false;
  m_pKey = &remembered;
  m_bSelectFirst = false;
  Fill();
  m_bSelectFirst = true;
  m_pKey = pKey;
  m_bNew = bNew;
  m_originColumns.RemoveAll();
  m_destinationColumns.RemoveAll();
  for (POSITION position = origin.GetHeadPosition(); position != nullptr;) m_originColumns.AddTail(origin.GetNext(position));
  for (POSITION position = destination.GetHeadPosition(); position != nullptr;)
    m_destinationColumns.AddTail(destination.GetNext(position));
  UpdateButtonsAndType();
}

void KcNewRelationshipDlg::OnKeyOrder() {
  KcKeyOrderDlg dialog(this, &m_originColumns, &m_destinationColumns);
  dialog.DoModal();
}

void KcNewRelationshipDlg::OnOK() {
  KcWorkbookTable* pDestination = DestinationTable();
  const UINT nRefusal = CheckRelationship(m_originColumns, m_destinationColumns, m_pOriginTable, pDestination,
                                          m_pRemovedKeys, m_bNew);
  if (nRefusal != 0) {
    KcUtils::KorMessageBox(this, LoadStudioString(nRefusal), LoadStudioString(IDS_WB_MESSAGES_CAPTION),
                           MB_OK | MB_ICONEXCLAMATION);
    return;
  }
  ApplyRelationship(pDestination);
  if (m_ppResult != nullptr) *m_ppResult = m_pKey;
  if (CWinApp* pApp = AfxGetApp()) pApp->WriteProfileInt(relationship_dialogs::kProfileSection, relationship_dialogs::kOwnerAfterEntry, m_bOwnerAfter ? 1 : 0);
  EndDialog(IDOK);
}

void KcNewRelationshipDlg::ApplyRelationship(KcWorkbookTable* pDestination) {
  if (!m_bNew) {
    // The edited key's reverse goes from its destination table.
    KcWorkbookTable* pOldDestination = m_pKey->GetFirstForeignKey() != nullptr
                                           ? m_pKey->GetFirstForeignKey()->GetParentTable()
                                           : m_pKey->GetDestinationTable();
    bool bDeleted = false;
    if (pOldDestination != nullptr) {
      KcWorkbookForeignKeyList* pKeys = pOldDestination->GetForeignKeyList();
      for (POSITION position = pKeys->GetHeadPosition(); position != nullptr;) {
        KcWorkbookForeignKey* pKey = pKeys->GetNext(position);
        if (pKey != m_pKey && pKey->IsImpliedKey(*m_pKey)) {
          pOldDestination->DeleteForeignKey(pKey);
          bDeleted = true;
        }
      }
    }
    if (bDeleted) {
      KcWorkbookForeignKeyList* pKeys = m_pOriginTable->GetForeignKeyList();
      for (POSITION position = pKeys->GetHeadPosition(); position != nullptr;) {
        KcWorkbookForeignKey* pKey = pKeys->GetNext(position);
        if (pKey != m_pKey && pKey->IsImpliedKey(*m_pKey)) {
          m_pOriginTable->DeleteForeignKey(pKey);
          break;
        }
      }
    }
  }
  auto* pKeysA = new KcWorkbookKeyList;
  auto* pKeysB = new KcWorkbookKeyList;
  auto* pKeysC = new KcWorkbookKeyList;
  auto* pKeysD = new KcWorkbookKeyList;
  for (POSITION o = m_originColumns.GetHeadPosition(), d = m_destinationColumns.GetHeadPosition(); o != nullptr;) {
    KcWorkbookColumn* pOrigin = m_originColumns.GetNext(o);
    KcWorkbookColumn* pTarget = m_destinationColumns.GetNext(d);
    pKeysA->AddKeyColumn(pOrigin);
    pKeysB->AddKeyColumn(pOrigin);
    pKeysC->AddKeyColumn(pTarget);
    pKeysD->AddKeyColumn(pTarget);
  }
  // The key is made anew between the two tables (an edited one takes the
  // place of the old in the origin table), so that its destination follows
  // the table chosen.
  auto* pKey = new KcWorkbookForeignKey(m_pOriginTable, pDestination);
  pKey->SetType(m_pKey->GetType());
  auto* pReverse = new KcWorkbookForeignKey(pDestination, m_pOriginTable);
  pReverse->SetType(m_bNew ? FK_USER : m_pKey->GetType());
  pKey->SetKey(pKeysA);
  pKey->SetForeignKey(pKeysC);
  pReverse->SetKey(pKeysD);
  pReverse->SetForeignKey(pKeysB);
  pKey->SetOneToOne(IsControlChecked(this, IDC_WB_NR_MANY_TO_ONE));
  pReverse->SetOneToOne(relationship_dialogs::AllPrimaryKeys(m_destinationColumns) ? relationship_dialogs::AllPrimaryKeys(m_originColumns)
                                                             : IsControlChecked(this, IDC_WB_NR_ONE_TO_MANY));
  const CString strDescription = ControlText(this, IDC_WB_NR_DESCRIPTION);
  pKey->SetDescription(strDescription);
  pReverse->SetDescription(strDescription);
  KcWorkbookForeignKeyList* pOriginKeys = m_pOriginTable->GetForeignKeyList();
  if (m_bNew) {
    delete m_pKey;
    pOriginKeys->AddTail(pKey);
  } else {
    POSITION position = pOriginKeys->Find(m_pKey);
    if (position != nullptr) {
      pOriginKeys->InsertBefore(position, pKey);
      m_pOriginTable->DeleteForeignKey(m_pKey);
    } else {
      pOriginKeys->AddTail(pKey);
    }
  }
  m_pKey = pKey;
  pDestination->AddForeignKey(pReverse);
}

void KcNewRelationshipDlg::OnCancel() {
  if (m_bNew) {
    delete m_pKey;
    m_pKey = nullptr;
  }
  CDialog::OnCancel();
}

// --------------------------------------------------------- key-order dialog

BEGIN_MESSAGE_MAP(KcKeyOrderDlg, CDialog)
ON_BN_CLICKED(IDC_WB_KO_ORIGIN_UP, OnOriginUp)
ON_BN_CLICKED(IDC_WB_KO_ORIGIN_DOWN, OnOriginDown)
ON_BN_CLICKED(IDC_WB_KO_DESTINATION_UP, OnDestinationUp)
ON_BN_CLICKED(IDC_WB_KO_DESTINATION_DOWN, OnDestinationDown)
ON_LBN_SELCHANGE(IDC_WB_KO_ORIGIN_LIST, OnSelectionChanged)
ON_LBN_SELCHANGE(IDC_WB_KO_DESTINATION_LIST, OnSelectionChanged)
END_MESSAGE_MAP()

KcKeyOrderDlg::KcKeyOrderDlg(CWnd* pParent, KcWorkbookColumnList* pOrigin, KcWorkbookColumnList* pDestination)
    : CDialog(IDD_WB_KEY_ORDER, pParent), m_pOrigin(pOrigin), m_pDestination(pDestination) {
  for (POSITION position = pOrigin->GetHeadPosition(); position != nullptr;) m_origin.AddTail(pOrigin->GetNext(position));
  for (POSITION position = pDestination->GetHeadPosition(); position != nullptr;)
    m_destination.AddTail(pDestination->GetNext(position));
}

void KcKeyOrderDlg::OnOriginUp() { Move(IDC_WB_KO_ORIGIN_LIST, m_origin, true); }
void KcKeyOrderDlg::OnOriginDown() { Move(IDC_WB_KO_ORIGIN_LIST, m_origin, false); }
void KcKeyOrderDlg::OnDestinationUp() { Move(IDC_WB_KO_DESTINATION_LIST, m_destination, true); }
void KcKeyOrderDlg::OnDestinationDown() { Move(IDC_WB_KO_DESTINATION_LIST, m_destination, false); }
void KcKeyOrderDlg::OnSelectionChanged() { UpdateButtons(); }

BOOL KcKeyOrderDlg::OnInitDialog() {
  CDialog::OnInitDialog();
  const struct {
    int nId;
    UINT nBitmap;
  } buttons[] = {{IDC_WB_KO_ORIGIN_UP, IDB_WB_KEY_UP},
                 {IDC_WB_KO_ORIGIN_DOWN, IDB_WB_KEY_DOWN},
                 {IDC_WB_KO_DESTINATION_UP, IDB_WB_KEY_UP},
                 {IDC_WB_KO_DESTINATION_DOWN, IDB_WB_KEY_DOWN}};
  for (size_t i = 0; i < std::size(buttons); ++i) {
    m_buttons[i].LoadBitmaps(buttons[i].nBitmap);
    m_buttons[i].AutoLoad(buttons[i].nId, this);
  }
  UseDefaultUIFont(this, {IDC_WB_KO_ORIGIN_TABLE, IDC_WB_KO_DESTINATION_TABLE, IDC_WB_KO_ORIGIN_LIST,
                        IDC_WB_KO_DESTINATION_LIST});
  CenterWindow(CWnd::GetDesktopWindow());
  FillList(IDC_WB_KO_ORIGIN_LIST, m_origin, 0);
  FillList(IDC_WB_KO_DESTINATION_LIST, m_destination, 0);
  for (const auto& [nEdit, pColumns] : {std::pair{IDC_WB_KO_ORIGIN_TABLE, &m_origin},
                                        std::pair{IDC_WB_KO_DESTINATION_TABLE, &m_destination}}) {
    if (pColumns->IsEmpty()) continue;
    const KcWorkbookTable* pTable = pColumns->GetHead()->GetParentTable();
    if (pTable != nullptr) SetControlText(this, nEdit, RelationshipTableText(pTable->GetOwnerDirect(), pTable->GetName(), false));
  }
  UpdateButtons();
  return TRUE;
}

void KcKeyOrderDlg::FillList(int nListId, const KcWorkbookColumnList& columns, int nSelect) {
  CWnd* pList = GetDlgItem(nListId);
  if (pList == nullptr) return;
  pList->SendMessage(LB_RESETCONTENT);
  int nLine = 0;
  for (POSITION position = columns.GetHeadPosition(); position != nullptr;) {
    KcWorkbookColumn* pColumn = columns.GetNext(position);
    CString strLine;
    strLine.Format("%d     %s", ++nLine, LPCTSTR(pColumn->GetName()));
    const LRESULT nIndex = pList->SendMessage(LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(LPCTSTR(strLine)));
    if (nIndex >= 0) pList->SendMessage(LB_SETITEMDATA, static_cast<WPARAM>(nIndex), reinterpret_cast<LPARAM>(pColumn));
  }
  if (nSelect >= 0 && nSelect < nLine) pList->SendMessage(LB_SETCURSEL, static_cast<WPARAM>(nSelect));
}

void KcKeyOrderDlg::Move(int nListId, KcWorkbookColumnList& columns, bool bUp) {
  CWnd* pList = GetDlgItem(nListId);
  if (pList == nullptr) return;
  const int nSelected = static_cast<int>(pList->SendMessage(LB_GETCURSEL));
  const int nMoved = MoveKeyColumn(columns, nSelected, bUp);
  if (nMoved >= 0) FillList(nListId, columns, nMoved);
  UpdateButtons();
}

void KcKeyOrderDlg::UpdateButtons() {
  const struct {
    int list, up, down;
  } sides[] = {{IDC_WB_KO_ORIGIN_LIST, IDC_WB_KO_ORIGIN_UP, IDC_WB_KO_ORIGIN_DOWN},
               {IDC_WB_KO_DESTINATION_LIST, IDC_WB_KO_DESTINATION_UP, IDC_WB_KO_DESTINATION_DOWN}};
  for (const auto& side : sides) {
    CWnd* pList = GetDlgItem(side.list);
    if (pList == nullptr) continue;
    const LRESULT nSelected = pList->SendMessage(LB_GETCURSEL);
    const LRESULT nCount = pList->SendMessage(LB_GETCOUNT);
    if (CWnd* pUp = GetDlgItem(side.up)) pUp->EnableWindow(nSelected != 0);
    if (CWnd* pDown = GetDlgItem(side.down)) pDown->EnableWindow(nSelected != nCount - 1);
  }
}

void KcKeyOrderDlg::OnOK() {
  m_pOrigin->RemoveAll();
  m_pDestination->RemoveAll();
  for (POSITION position = m_origin.GetHeadPosition(); position != nullptr;) m_pOrigin->AddTail(m_origin.GetNext(position));
  for (POSITION position = m_destination.GetHeadPosition(); position != nullptr;)
    m_pDestination->AddTail(m_destination.GetNext(position));
  CDialog::OnOK();
}
