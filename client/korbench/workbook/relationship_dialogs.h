// The relationship dialog and the key-order dialog of a table's
// Relationships page. A relationship is a pair of foreign keys: the key held
// by the origin table (the table being edited) and its reverse held by the
// destination table. The dialog creates such a pair or edits one; the
// columns chosen on each side pair by position, in the order they were
// chosen, and the key-order dialog changes that order. The checks at OK and
// the moves of the key-order dialog are free functions, usable without
// windows.
#pragma once

#include "platform/afx/controls/standard_controls.h"
#include "platform/afx/dialog.h"
#include "workbook/workbook_list_ctrl.h"
#include "workbook/workbook_table.h"

class KcWorkbookBase;

// A table as the dialogs show it: OWNER.NAME, or NAME [OWNER] with the
// owner after; the name alone without an owner.
CString RelationshipTableText(const CString& strOwner, const CString& strName, bool bOwnerAfter);
// Column names joined by ",", in parentheses when there is more than one.
CString KeyColumnsText(const KcWorkbookKeyList* pColumns);

// The string that refuses a relationship between the chosen columns (paired
// by position) of the origin table and the destination table, or 0 when it
// passes: 2225 no origin column, 2226 no destination column, 2227 different
// counts, 2228 every pair joins a column with itself, 2229 (creating) the
// origin table holds a key of the same column names to the destination that
// is not among the removed keys, 2239 a long column, 2240 columns of
// different type groups.
UINT CheckRelationship(const KcWorkbookColumnList& origin, const KcWorkbookColumnList& destination,
                       const KcWorkbookTable* pOriginTable, const KcWorkbookTable* pDestinationTable,
                       const KcWorkbookForeignKeyList* pRemovedKeys, bool bCreating);

// Moves the column at nIndex one place up or down; its new index, or -1
// when it cannot move (no such entry, the first one up, the last one down).
int MoveKeyColumn(KcWorkbookColumnList& columns, int nIndex, bool bUp);

class KcNewRelationshipDlg : public CDialog {
 public:
  // The origin table's name and owner texts stand in while the table's own
  // are empty (a name typed on the General page and not applied yet).
  explicit KcNewRelationshipDlg(CWnd* pParent, const CString& strName = CString(),
                                const CString& strOwner = CString());
  ~KcNewRelationshipDlg() override;
  void SetWorkbook(KcWorkbookBase* pWorkbook) { m_pWorkbook = pWorkbook; }
  void SetOriginTable(KcWorkbookTable* pTable) { m_pOriginTable = pTable; }
  // Keys the caller removed already: never counted as duplicates.
  void SetRemovedKeys(const KcWorkbookForeignKeyList* pKeys) { m_pRemovedKeys = pKeys; }
  // Receives the key at OK.
  void SetResultSlot(KcWorkbookForeignKey** ppKey) { m_ppResult = ppKey; }
  // The key to edit; without one the dialog creates a relationship.
  void SetKey(KcWorkbookForeignKey* pKey) { m_pKey = pKey; }
  bool IsNew() const { return m_bNew; }

  BOOL OnInitDialog() override;
  void OnOK() override;
  void OnCancel() override;

 private:
  CString OriginText() const;
  KcWorkbookTable* DestinationTable() const;
  void Fill();
  void FillColumns(KcWorkbookListCtrl& list, const KcWorkbookTable* pTable);
  // Brings the side's ordered columns in line with its list's selection.
  void SyncChosen(KcWorkbookListCtrl& list, KcWorkbookColumnList& chosen);
  void SelectColumns(KcWorkbookListCtrl& list, const KcWorkbookKeyList* pColumns);
  void SelectPrimaryKeys(KcWorkbookListCtrl& list);
  void UpdateButtonsAndType();
  void ApplyRelationship(KcWorkbookTable* pDestination);
  afx_msg void OnOriginChanged(NMHDR* pNotify, LRESULT* pResult);
  afx_msg void OnDestinationColumnsChanged(NMHDR* pNotify, LRESULT* pResult);
  afx_msg void OnDestinationTableChanged();
  afx_msg void OnOwnerAfterClicked();
  afx_msg void OnKeyOrder();
  DECLARE_MESSAGE_MAP()

  KcWorkbookBase* m_pWorkbook = nullptr;
  KcWorkbookTable* m_pOriginTable = nullptr;
  KcWorkbookTable* m_pDestinationTable = nullptr;
  KcWorkbookForeignKey* m_pKey = nullptr;
  KcWorkbookForeignKey** m_ppResult = nullptr;
  const KcWorkbookForeignKeyList* m_pRemovedKeys = nullptr;
  bool m_bNew = false;
  bool m_bOwnerAfter = false;
  bool m_bSelectFirst = true;
  bool m_bFilling = false;
  CString m_strName;
  CString m_strOwner;
  KcWorkbookColumnList m_originColumns;
  KcWorkbookColumnList m_destinationColumns;
  KcWorkbookListCtrl m_originList;
  KcWorkbookListCtrl m_destinationList;
  CComboBox m_destinationCombo;
};

class KcKeyOrderDlg : public CDialog {
 public:
  KcKeyOrderDlg(CWnd* pParent, KcWorkbookColumnList* pOrigin, KcWorkbookColumnList* pDestination);
  BOOL OnInitDialog() override;
  void OnOK() override;

 private:
  void FillList(int nListId, const KcWorkbookColumnList& columns, int nSelect);
  void Move(int nListId, KcWorkbookColumnList& columns, bool bUp);
  void UpdateButtons();
  afx_msg void OnOriginUp();
  afx_msg void OnOriginDown();
  afx_msg void OnDestinationUp();
  afx_msg void OnDestinationDown();
  afx_msg void OnSelectionChanged();
  DECLARE_MESSAGE_MAP()

  KcWorkbookColumnList* m_pOrigin;
  KcWorkbookColumnList* m_pDestination;
  KcWorkbookColumnList m_origin;
  KcWorkbookColumnList m_destination;
  CBitmapButton m_buttons[4];
};
