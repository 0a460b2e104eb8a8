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
#include "workbook/workbook_query.h"
#include "workbook/workbook_routines.h"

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
  // The workbook as it was before the change, owned by the command from now
  // on (a caller that lets go of the old workbook hands it in): the state
  // before is then not cloned. Only before the command runs.
  void SetUndoWorkbook(KcWorkbookBase* pWorkbook) { m_pBefore = pWorkbook; }
  // The workbook as it became (not owned), when it is not yet the
  // document's; the final state is taken from it.
  void SetChangedWorkbook(KcWorkbookBase* pWorkbook) { m_pChanged = pWorkbook; }
  bool EnableUndo() override;
  // Only through CaptureFinalState: the state after the change.
  bool EnableRedo() override;
  // Takes the state after the change; whether the command can be redone.
  bool CaptureFinalState();
  bool Undo() override;
  bool Redo() override;

 protected:
  ~KcAnyWorkbookCmd() override;

 private:
  bool PutBack(const KcWorkbookBase* pKept) const;

  KcWorkbookBase* m_pBefore = nullptr;
  KcWorkbookBase* m_pAfter = nullptr;
  KcWorkbookBase* m_pChanged = nullptr;
  bool m_bCapturing = false;
};

class KcWorkbookCatalog;
class KcWorkbookPrefs;
class KcWorkbookProcedure;
class KcWorkbookDatatype;

// The workbook's preferences (the options sheet, hiding a label): a clone
// of the preferences before and one after. Undo and redo put the kept
// preferences back and let the tree show the workbook with them.
class KcWorkbookOptionsCmd : public KcWorkbookCmd {
 public:
  explicit KcWorkbookOptionsCmd(KcWorkbookDocument* pDocument);
  // The preferences before the change, when the caller kept them (copied).
  void SetPreviousPrefs(const KcWorkbookPrefs* pPrefs);
  bool EnableUndo() override;
  bool EnableRedo() override;
  bool CaptureFinalState();
  bool Undo() override;
  bool Redo() override;

 protected:
  ~KcWorkbookOptionsCmd() override;

 private:
  bool PutBack(const KcWorkbookPrefs* pPrefs) const;

  KcWorkbookPrefs* m_pBefore = nullptr;
  KcWorkbookPrefs* m_pAfter = nullptr;
  bool m_bBeforeGiven = false;
  bool m_bCapturing = false;
};

// The delete commands of the catalogue's other objects. Each keeps, before
// the change, what finds the object again and a clone to put back; Do
// changes nothing (the tree removes the object after recording the
// command). Undo puts a clone back and lets the tree insert its item; redo
// finds the object again and lets the tree delete it. A command that could
// not find its object again refuses to take its state, so that the
// designer is asked whether to go on without undo.
class KcWorkbookDeleteObjectCmd : public KcWorkbookCmd {
 public:
  bool EnableUndo() override;
  bool EnableRedo() override;
  bool Undo() override;
  bool Redo() override;

 protected:
  using KcWorkbookCmd::KcWorkbookCmd;
  // Keeps the state before the change; false when it cannot be kept.
  virtual bool Keep(KcWorkbookCatalog* pCatalog) = 0;
  // The object no longer exists after the change.
  virtual void Forget() = 0;
  virtual bool PutBack(KcWorkbookCatalog* pCatalog) = 0;
  virtual bool TakeAway(KcWorkbookCatalog* pCatalog) = 0;
  KcWorkbookCatalog* GetCatalog() const;
};

// Deleting an owner: its tables (with their own keys and the other tables'
// keys to them) or its procedures, as one step.
class KcWorkbookDeleteTablesCmd : public KcWorkbookDeleteObjectCmd {
 public:
  KcWorkbookDeleteTablesCmd(KcWorkbookDocument* pDocument, const TPtrList<KcWorkbookTable>& tables,
                            const TPtrList<KcWorkbookProcedure>& procedures);

 protected:
  ~KcWorkbookDeleteTablesCmd() override;
  bool Keep(KcWorkbookCatalog* pCatalog) override;
  void Forget() override;
  bool PutBack(KcWorkbookCatalog* pCatalog) override;
  bool TakeAway(KcWorkbookCatalog* pCatalog) override;

 private:
  TPtrList<KcWorkbookTable> m_tables;
  TPtrList<KcWorkbookProcedure> m_procedures;
  TPtrList<KcWorkbookTable> m_keptTables;
  std::vector<CStringList*> m_primaryKeyNames;
  TPtrList<KcWorkbookProcedure> m_keptProcedures;
  KcWorkbookForeignKeyInfoList m_keys;
};

// Deleting a data type only hides it: kept by its physical code and type
// name, shown again on undo.
class KcWorkbookDeleteDatatypeCmd : public KcWorkbookDeleteObjectCmd {
 public:
  KcWorkbookDeleteDatatypeCmd(KcWorkbookDocument* pDocument, KcWorkbookDatatype* pDatatype);

 protected:
  bool Keep(KcWorkbookCatalog* pCatalog) override;
  void Forget() override { m_pDatatype = nullptr; }
  bool PutBack(KcWorkbookCatalog* pCatalog) override;
  bool TakeAway(KcWorkbookCatalog* pCatalog) override;

 private:
  KcWorkbookDatatype* Find(KcWorkbookCatalog* pCatalog) const;

  KcWorkbookDatatype* m_pDatatype;
  int m_nPhysicalCode = 0;
  CString m_strTypeName;
};

// The commands that keep a clone of one object of a list.
template <class T>
class TWorkbookDeleteCloneCmd : public KcWorkbookDeleteObjectCmd {
 protected:
  TWorkbookDeleteCloneCmd(KcWorkbookDocument* pDocument, UINT nUndoTextId, T* pObject)
      : KcWorkbookDeleteObjectCmd(pDocument, nUndoTextId), m_pObject(pObject) {}
  ~TWorkbookDeleteCloneCmd() override { delete m_pKept; }
  bool Keep(KcWorkbookCatalog*) override {
    if (m_pObject == nullptr) return false;
    m_pKept = m_pObject->Clone();
    return m_pKept != nullptr;
  }
  void Forget() override { m_pObject = nullptr; }

  T* m_pObject;
  T* m_pKept = nullptr;
};

class KcWorkbookDeleteOperatorCmd : public TWorkbookDeleteCloneCmd<KcWorkbookOperator> {
 public:
  KcWorkbookDeleteOperatorCmd(KcWorkbookDocument* pDocument, KcWorkbookOperator* pOperator);

 protected:
  bool Keep(KcWorkbookCatalog* pCatalog) override;
  bool PutBack(KcWorkbookCatalog* pCatalog) override;
  bool TakeAway(KcWorkbookCatalog* pCatalog) override;

 private:
  // The operator it stood before, to go back in its place.
  CString m_strNextDisplay;
  CString m_strNextSQL;
  bool m_bHasNext = false;
};

class KcWorkbookDeleteAggregateCmd : public TWorkbookDeleteCloneCmd<KcWorkbookAggregate> {
 public:
  KcWorkbookDeleteAggregateCmd(KcWorkbookDocument* pDocument, KcWorkbookAggregate* pAggregate);

 protected:
  bool Keep(KcWorkbookCatalog* pCatalog) override;
  bool PutBack(KcWorkbookCatalog* pCatalog) override;
  bool TakeAway(KcWorkbookCatalog* pCatalog) override;
};

// A boolean (object type 7) or general (9) function with its overloads.
class KcWorkbookDeleteFunctionCmd : public TWorkbookDeleteCloneCmd<KcWorkbookFunction> {
 public:
  KcWorkbookDeleteFunctionCmd(KcWorkbookDocument* pDocument, KcWorkbookFunction* pFunction, int nObjectType);

 protected:
  bool PutBack(KcWorkbookCatalog* pCatalog) override;
  bool TakeAway(KcWorkbookCatalog* pCatalog) override;

 private:
  int m_nObjectType;
};

class KcWorkbookDeleteFunctionOverloadCmd : public TWorkbookDeleteCloneCmd<KcWorkbookFunctionOverload> {
 public:
  KcWorkbookDeleteFunctionOverloadCmd(KcWorkbookDocument* pDocument, KcWorkbookFunction* pFunction,
                                      KcWorkbookFunctionOverload* pOverload, int nObjectType);

 protected:
  bool Keep(KcWorkbookCatalog* pCatalog) override;
  bool PutBack(KcWorkbookCatalog* pCatalog) override;
  bool TakeAway(KcWorkbookCatalog* pCatalog) override;

 private:
  KcWorkbookFunction* FindFunction(KcWorkbookCatalog* pCatalog) const;

  KcWorkbookFunction* m_pFunction;
  CString m_strFunctionOwner;
  CString m_strFunctionName;
  int m_nObjectType;
};

// A host query of a host workbook, found again by owner and name.
class KcWorkbookDeleteQueryCmd : public TWorkbookDeleteCloneCmd<KcWorkbookQuery> {
 public:
  KcWorkbookDeleteQueryCmd(KcWorkbookDocument* pDocument, KcWorkbookQuery* pQuery);

 protected:
  bool PutBack(KcWorkbookCatalog* pCatalog) override;
  bool TakeAway(KcWorkbookCatalog* pCatalog) override;
};

class KcWorkbookDeleteProcedureCmd : public TWorkbookDeleteCloneCmd<KcWorkbookProcedure> {
 public:
  KcWorkbookDeleteProcedureCmd(KcWorkbookDocument* pDocument, KcWorkbookProcedure* pProcedure);

 protected:
  bool PutBack(KcWorkbookCatalog* pCatalog) override;
  bool TakeAway(KcWorkbookCatalog* pCatalog) override;
};
