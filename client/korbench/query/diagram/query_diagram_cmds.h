// The undoable steps of the query designer. Each keeps aliases, texts and
// copies, never boxes, lines or views: it finds them again through its
// query's diagram when it is undone or redone. Every step ends with the
// diagram telling its views and the query's observers, and taking the
// query out of SQL mode so that its SQL is made from the diagram again.
//
// A step whose work needs a view runs through its Execute (its Do answers
// false); the caller records it when Execute succeeds.
#pragma once

#include <vector>

#include "client/korbench/query/query_cmds.h"

class KcQueryDiagramObj;
class KcQueryListBoxInfo;
class KcQueryMainGridCtrl;
class KcQueryTablesView;
class KcWorkbookTable;

class KcQueryDiagramCmd : public KcQueryCmd {
 public:
  // Running the step marks the project modified itself: the base's option
  // is off, and the project's flag at construction is kept for Undo.
  KcQueryDiagramCmd(KcProjectDoc* document, KcQuery* query, UINT nameId);

  int GetKind() const override { return 7; }
  bool Do() override;
  bool Undo() override;
  bool Redo() override;

  KcQueryDiagramObj* GetDiagram() const;
  KcQueryTablesView* FindTablesView() const;
  KcQueryMainGridCtrl* FindGridControl() const;
  KcQueryListBoxInfo* FindBox(const CString& strAlias) const;
  void NotifyChanged() const;

 protected:
  // The whole cell store as bytes, and back (a fresh store swapped in: a
  // state that does not read back changes nothing and answers false).
  bool SaveGridState(CString& strState) const;
  bool RestoreGridState(const CString& strState) const;

 private:
  BOOL m_bProjectModified = FALSE;
};

// A table inserted from the insert-table dialog: a copy of the table and
// the alias its box got.
class KcQDInsertTableCmd : public KcQueryDiagramCmd {
 public:
  KcQDInsertTableCmd(KcProjectDoc* document, KcQuery* query, const KcWorkbookTable* pTable);
  bool Execute(KcQueryTablesView* pView);
  bool Do() override { return false; }
  bool Undo() override;
  bool Redo() override;
  const CString& GetAlias() const { return m_strAlias; }

 protected:
  ~KcQDInsertTableCmd() override;

 private:
  KcWorkbookTable* m_pTable;
  CString m_strAlias;
};

// A grid change undone by restoring the whole grid: the caller takes the
// state before (EnableUndo), changes the grid, then runs Do, which takes
// the state after.
class KcQDGenericGridCmd : public KcQueryDiagramCmd {
 public:
  KcQDGenericGridCmd(KcProjectDoc* document, KcQuery* query, UINT nameId);
  bool EnableUndo() override;
  bool EnableRedo() override;
  bool Do() override;
  bool Undo() override;
  bool Redo() override;

 private:
  bool ApplyState(const CString& strState, const std::vector<int>& widths);

  CString m_strBefore;
  CString m_strAfter;
  std::vector<int> m_widthsBefore;
  std::vector<int> m_widthsAfter;
};

// The query's properties from the query properties dialog: unique rows,
// the row count column, the row limit, the name and the description.
class KcQDPropertiesCmd : public KcQueryDiagramCmd {
 public:
  KcQDPropertiesCmd(KcProjectDoc* document, KcQuery* query);
  bool EnableUndo() override;
  bool EnableRedo() override;
  // The dialog; on OK its values applied; false when cancelled.
  bool Execute(CWnd* pParent);
  bool Do() override { return false; }
  bool Undo() override;
  bool Redo() override;

 private:
  struct Values {
    bool bUnique = false;
    bool bCount = false;
    CString strMaxRecords;
    CString strName;
    CString strDescription;
  };
  Values Take() const;
  void Apply(const Values& values);

  Values m_before;
  Values m_after;
};
