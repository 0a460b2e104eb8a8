// Undoable workbook edits, recorded in the workbook's document. A command
// keeps copies and names of what it changes, never pointers into the
// workbook: undo puts a clone of the kept copy back and lets the workbook
// tree insert its item; redo finds the object again by its names and lets
// the tree delete it.
//
// Protocol: build the command, KcWorkbookDocument::ExecuteCommand (Do takes
// the state before through EnableUndo), make the change, then EnableRedo.
#pragma once

#include <vector>

#include "client/korbench/workbook/workbook_document.h"
#include "datapak/ptr_list.h"

class KcWorkbookBase;
class KcWorkbookColumn;
class KcWorkbookForeignKey;
class KcWorkbookForeignKeyInfo;
class KcWorkbookTable;

// Key records (owned) that rebuild keys among a workbook's tables.
class KcWorkbookForeignKeyInfoList : public TPtrList<KcWorkbookForeignKeyInfo> {
 public:
  KcWorkbookForeignKeyInfoList() = default;
  KcWorkbookForeignKeyInfoList(const KcWorkbookForeignKeyInfoList&) = delete;
  KcWorkbookForeignKeyInfoList& operator=(const KcWorkbookForeignKeyInfoList&) = delete;
  ~KcWorkbookForeignKeyInfoList();
  // Records the key by its names, with who made it.
  void AddKey(const KcWorkbookForeignKey* pKey);
  // Re-creates each key on its origin table, unless that table already holds
  // an equal key; keys naming a missing table or column are skipped.
  void RecreateKeys(KcWorkbookBase* pWorkbook) const;

 private:
  std::vector<int> m_types;
};

// The base: a document command that does not mark the document modified by
// itself (the tree does), remembering the workbook it started on.
class KcWorkbookCmd : public KcWorkbookDocCmd {
 public:
  KcWorkbookCmd(KcWorkbookDocument* pDocument, UINT nUndoTextId);
  bool CanRepeat() const override { return false; }
  // Takes the state after the change (EnableRedo while capturing); whether
  // the command can now be redone. For commands whose final state is known
  // only after a sheet closed.
  bool CaptureFinalState();

 protected:
  // Set while CaptureFinalState runs.
  bool m_bCapturing = false;
  KcWorkbookDocument* GetWorkbookDocument() const;
  // The document's workbook now (undo can replace the starting one).
  KcWorkbookBase* GetWorkbook() const;

  KcWorkbookBase* m_pStartingWorkbook;
};

// Deleting a table: its clone, its own keys and the keys of other tables to
// it come back on undo.
class KcWorkbookDeleteTableCmd : public KcWorkbookCmd {
 public:
  KcWorkbookDeleteTableCmd(KcWorkbookDocument* pDocument, KcWorkbookTable* pTable);
  bool EnableUndo() override;
  bool EnableRedo() override;
  bool Undo() override;
  bool Redo() override;

 protected:
  ~KcWorkbookDeleteTableCmd() override;

 private:
  KcWorkbookTable* m_pTable;
  KcWorkbookTable* m_pKeptTable = nullptr;
  CStringList m_primaryKeyNames;
  KcWorkbookForeignKeyInfoList m_keys;
};

// Deleting a column: its clone and every key that uses it (with the keys
// that imply them) come back on undo.
class KcWorkbookDeleteColumnCmd : public KcWorkbookCmd {
 public:
  KcWorkbookDeleteColumnCmd(KcWorkbookDocument* pDocument, KcWorkbookColumn* pColumn);
  bool EnableUndo() override;
  bool EnableRedo() override;
  bool Undo() override;
  bool Redo() override;

 protected:
  ~KcWorkbookDeleteColumnCmd() override;

 private:
  KcWorkbookColumn* m_pColumn;
  KcWorkbookColumn* m_pKeptColumn = nullptr;
  CString m_strTableOwner;
  CString m_strTableName;
  int m_nPosition = 0;
  bool m_bPrimary = false;
  KcWorkbookForeignKeyInfoList m_keys;
};

// The workbook's properties: the description before the sheet and after it
// (a host workbook keeps none). Undo and redo set the kept text.
class KcWorkbookPropertiesCmd : public KcWorkbookCmd {
 public:
  explicit KcWorkbookPropertiesCmd(KcWorkbookDocument* pDocument);
  // The description before the change, when the caller kept it.
  void SetPreviousDescription(const CString& strDescription);
  bool EnableUndo() override;
  bool EnableRedo() override;
  bool Undo() override;
  bool Redo() override;

 private:
  bool SetDescription(const CString& strDescription) const;

  CString m_strBefore;
  bool m_bBeforeGiven = false;
  CString m_strAfter;
};

// A change of the whole workbook (an import or a catalogue refresh): a
// clone of the workbook before and one after. Undo and redo put a clone of
// the kept one in the document's workbook's place in the tree.
class KcAnyWorkbookCmd : public KcWorkbookCmd {
 public:
  KcAnyWorkbookCmd(KcWorkbookDocument* pDocument, UINT nUndoTextId);
  bool EnableUndo() override;
  bool EnableRedo() override;
  bool Undo() override;
  bool Redo() override;

 protected:
  ~KcAnyWorkbookCmd() override;

 private:
  bool PutBack(const KcWorkbookBase* pKept) const;

  KcWorkbookBase* m_pBefore = nullptr;
  KcWorkbookBase* m_pAfter = nullptr;
};
