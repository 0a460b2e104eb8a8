// The property sheets of a workbook's tables and columns (the workbook
// tree's Properties command on a table, view, synonym or column item) and
// the undoable commands the tree records around them. The table sheet's
// General page shows the table's name, owner and type and edits its
// description and alias, refusing a name or alias another table of the
// workbook has; the column sheet's General page shows the column's name,
// data type, size and key flags and edits its description and alias,
// refusing an alias another column of the table has.
#pragma once

#include "client/korbench/workbook/workbook_cmds.h"
#include "platform/afx/dialogs/property_sheet.h"
#include "workbook/workbook_list_ctrl.h"
#include "workbook/workbook_table.h"

class KcPSColumn;
class KcPSTable;
class KcWorkbookBase;
class KcWorkbookColumn;
class KcWorkbookTable;

// The text of a size: precision, or precision minus scale "." scale when
// the column or its data type has a scale; empty for precision 0.
CString ColumnSizeText(const KcWorkbookColumn* pColumn);

class KcPPTableGeneral : public CPropertyPage {
 public:
  explicit KcPPTableGeneral(KcPSTable* pSheet);
  void SetWorkbook(KcWorkbookBase* pWorkbook) { m_pWorkbook = pWorkbook; }
  void SetTable(KcWorkbookTable* pTable) { m_pTable = pTable; }
  BOOL OnInitDialog() override;
  BOOL OnKillActive() override;
  BOOL OnApply() override;
  void OnOK() override;
  void OnCancel() override;
  // The name and alias rules against the other tables of the workbook
  // (2243, 2236, 2288); the message shown and the field selected when one
  // fails.
  bool CheckNames();

 private:
  void Apply();
  afx_msg void OnChanged();
  afx_msg void OnVirtualClicked();
  DECLARE_MESSAGE_MAP()

  KcPSTable* m_pSheet;
  KcWorkbookBase* m_pWorkbook = nullptr;
  KcWorkbookTable* m_pTable = nullptr;
};

// The table sheet's Relationships page: the table's keys, the selected
// one shown, and New, Edit and Delete through the relationship dialog.
// Deleted keys stay in the workbook (left out of the list) until the sheet
// is applied; created and edited keys are written by the dialog at once.
class KcPPTableRelationships : public CPropertyPage {
 public:
  explicit KcPPTableRelationships(KcPSTable* pSheet);
  void SetWorkbook(KcWorkbookBase* pWorkbook) { m_pWorkbook = pWorkbook; }
  void SetTable(KcWorkbookTable* pTable) { m_pTable = pTable; }
  BOOL OnInitDialog() override;
  BOOL OnSetActive() override;
  BOOL OnApply() override;
  void OnOK() override;
  void OnCancel() override;
  const KcWorkbookForeignKeyList& GetPendingDeletions() const { return m_pendingDeletions; }

 private:
  void FillList(const KcWorkbookForeignKey* pSelect);
  void ShowSelectedKey();
  void SetButtons();
  KcWorkbookForeignKey* SelectedKey() const;
  // OWNER.TABLE.COLUMNS, or TABLE.COLUMNS [OWNER] with the owner after.
  CString SideText(const KcWorkbookKeyList* pColumns) const;
  void Apply();
  afx_msg void OnItemChanged(NMHDR* pNotify, LRESULT* pResult);
  afx_msg void OnOwnerAfterClicked();
  afx_msg void OnNew();
  afx_msg void OnDelete();
  afx_msg void OnEdit();
  DECLARE_MESSAGE_MAP()

  KcPSTable* m_pSheet;
  KcWorkbookBase* m_pWorkbook = nullptr;
  KcWorkbookTable* m_pTable = nullptr;
  const KcWorkbookForeignKey* m_pSelectKey = nullptr;
  bool m_bOwnerAfter;
  KcWorkbookListCtrl m_list;
  KcWorkbookForeignKeyList m_pendingDeletions;
};

class KcPSTable : public CPropertySheet {
 public:
  KcPSTable(UINT nCaptionId, CWnd* pParent = nullptr, UINT nSelectPage = 0);
  ~KcPSTable() override;
  void SetWorkbook(KcWorkbookBase* pWorkbook);
  // The table, its owner and name kept for Cancel; "Table Properties -
  // NAME" as the caption.
  void SetTable(KcWorkbookTable* pTable);
  // Cancel: the table's owner and name as they were given.
  void RestoreTable();
  bool IsVirtualTable() const { return m_bVirtual; }
  void SetVirtualTable(bool bVirtual) { m_bVirtual = bVirtual; }

 private:
  KcPPTableGeneral* m_pGeneral;
  KcPPTableRelationships* m_pRelationships;
  KcWorkbookBase* m_pWorkbook = nullptr;
  KcWorkbookTable* m_pTable = nullptr;
  CString m_strOwner;
  CString m_strName;
  bool m_bVirtual = false;
};

class KcPPColumnGeneral : public CPropertyPage {
 public:
  KcPPColumnGeneral(KcPSColumn* pSheet, KcWorkbookBase* pWorkbook, KcWorkbookTable* pTable, KcWorkbookColumn* pColumn,
                    bool bNew);
  BOOL OnInitDialog() override;
  BOOL OnKillActive() override;
  BOOL OnApply() override;
  void OnOK() override;
  // The alias against the other columns of the table (2248).
  bool CheckAlias();

 private:
  // The data type list (2086, sorted): a name per data type of the
  // workbook, none twice, then "<unknown>"; with bBase (2100) only types
  // outside group 7 and without "<unknown>".
  void FillTypeList(CComboBox& list, bool bBase);
  // Selects the column's data type in the list and shows its name, its
  // base type and its size.
  void ShowDataType();
  void Apply();
  afx_msg void OnChanged();
  DECLARE_MESSAGE_MAP()

  KcPSColumn* m_pSheet;
  KcWorkbookBase* m_pWorkbook;
  KcWorkbookTable* m_pTable;
  KcWorkbookColumn* m_pColumn;
  bool m_bNew;
  CComboBox m_typeList;
  CComboBox m_baseTypeList;
};

class KcPSColumn : public CPropertySheet {
 public:
  KcPSColumn(UINT nCaptionId, KcWorkbookBase* pWorkbook, KcWorkbookTable* pTable, KcWorkbookColumn* pColumn, bool bNew,
             CWnd* pParent = nullptr);
  ~KcPSColumn() override;

 private:
  KcPPColumnGeneral* m_pGeneral;
};

// A change of a column's alias and description: kept by the table's owner
// and name and the column's name before and after the sheet.
class KcWorkbookColumnPropertiesCmd : public KcWorkbookCmd {
 public:
  KcWorkbookColumnPropertiesCmd(KcWorkbookDocument* pDocument, KcWorkbookColumn* pColumn);
  bool EnableUndo() override;
  bool EnableRedo() override;
  bool Undo() override;
  bool Redo() override;

 private:
  bool Restore(const CString& strAlias, const CString& strDescription) const;

  KcWorkbookColumn* m_pColumn;
  CString m_strOwner, m_strTable, m_strColumn;
  CString m_strAliasBefore, m_strDescriptionBefore;
  CString m_strAliasAfter, m_strDescriptionAfter;
};

// A change of a table's alias, description and relationships, kept by the
// table's owner and name before and after the sheet: undo and redo put the
// table's keys and the keys of other tables to it back from key records.
class KcWorkbookTablePropertiesCmd : public KcWorkbookCmd {
 public:
  KcWorkbookTablePropertiesCmd(KcWorkbookDocument* pDocument, KcWorkbookTable* pTable);
  bool EnableUndo() override;
  bool EnableRedo() override;
  bool Undo() override;
  bool Redo() override;

 private:
  // The table's own keys and the other tables' keys to it.
  struct Keys {
    KcWorkbookForeignKeyInfoList own;
    KcWorkbookForeignKeyInfoList incoming;
  };
  static void RecordKeys(KcWorkbookBase* pWorkbook, const KcWorkbookTable* pTable, Keys& keys);
  bool Restore(const CString& strAlias, const CString& strDescription, const Keys& keys) const;

  KcWorkbookTable* m_pTable;
  CString m_strOwner, m_strName;
  CString m_strAliasBefore, m_strDescriptionBefore;
  CString m_strAliasAfter, m_strDescriptionAfter;
  Keys m_keysBefore;
  Keys m_keysAfter;
};

// The host query sheet's step: the query's alias and description, kept by
// its owner and name before and after the sheet (whose page changes
// nothing, so a step is only kept when something else changed them). Undo
// and redo fail when the query is gone.
class KcWorkbookQueryPropertiesCmd : public KcWorkbookCmd {
 public:
  KcWorkbookQueryPropertiesCmd(KcWorkbookDocument* pDocument, KcWorkbookQuery* pQuery);
  bool EnableUndo() override;
  bool EnableRedo() override;
  bool Undo() override;
  bool Redo() override;

 private:
  bool Restore(const CString& strAlias, const CString& strDescription) const;

  KcWorkbookQuery* m_pQuery;
  CString m_strOwner, m_strName;
  CString m_strAliasBefore, m_strDescriptionBefore;
  CString m_strAliasAfter, m_strDescriptionAfter;
};

