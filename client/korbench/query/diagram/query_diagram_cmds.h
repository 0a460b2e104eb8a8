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
#include "platform/afx/geometry.h"
#include "datapak/string_list.h"

class KcQueryDiagramObj;
class KcQueryLine;
class KcQueryLineList;
class KcQueryListBox;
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
  // The first line with the copy's aliases and columns (case kept), or null.
  KcQueryLine* FindLine(const KcQueryLine& copy) const;
  // The line of each copy, in order; false (the list emptied) when one is
  // missing.
  bool FindLines(const KcQueryLineList& copies, KcQueryLineList& lines) const;
  void NotifyChanged() const;
  // Takes every designer step of the query out of the shared undo and redo
  // lists: the diagram is about to be rebuilt from the SQL text, and the
  // boxes, lines and windows those steps name are going away with it.
  static void ForgetStepsOf(const KcQuery* pQuery);

 protected:
  // The whole cell store as bytes, and back (a fresh store swapped in: a
  // state that does not read back changes nothing and answers false).
  bool SaveGridState(CString& strState) const;
  bool RestoreGridState(const CString& strState) const;
  // The widths of the grid's columns 0 to its column count (the diagram
  // keeps them for the grid control), and back, the control following.
  bool SaveColumnWidths(std::vector<int>& widths) const;
  bool RestoreColumnWidths(const std::vector<int>& widths) const;
  // The box found by alias gets the rectangle (logical units); its window,
  // lines and the view's extent follow. False without view or box.
  bool SetBoxRect(const CString& strAlias, const CRect& rect) const;
  // Ends an entry in progress in the row data filter before a join step
  // changes that filter.
  void EndFilterEdit() const;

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

// A table box moved or resized by the window system's move and size loop:
// the rectangle before (taken when the loop starts) and after (when it
// ends). Named "Resize Item" when the size changed, else "Move".
class KcQDListBoxRectCmd : public KcQueryDiagramCmd {
 public:
  KcQDListBoxRectCmd(KcProjectDoc* document, KcQuery* query, KcQueryListBox* pWindow);
  bool IsMoveCmd() const override { return true; }
  bool EnableUndo() override;
  bool EnableRedo() override;
  // False (nothing to record) when the box ended where it started.
  bool Do() override;
  bool Undo() override;
  bool Redo() override;

 private:
  KcQueryListBox* m_pWindow;
  CString m_strAlias;
  CRect m_before;
  CRect m_after;
};

// A table box deleted: a copy of the box, copies of its lines and the grid
// state before (its columns and the row filter with their conditions).
class KcQDDeleteTableCmd : public KcQueryDiagramCmd {
 public:
  KcQDDeleteTableCmd(KcProjectDoc* document, KcQuery* query, const KcQueryListBoxInfo& box);
  bool Execute(KcQueryTablesView* pView);
  bool Do() override { return false; }
  bool Undo() override;
  bool Redo() override;

 protected:
  ~KcQDDeleteTableCmd() override;

 private:
  KcQueryListBoxInfo* m_pBox;
  KcQueryLineList* m_pLines;
  CString m_strGridBefore;
  std::vector<int> m_widthsBefore;
};

// A join made by dropping a column of one box on a column of another.
class KcQDCreateJoinCmd : public KcQueryDiagramCmd {
 public:
  KcQDCreateJoinCmd(KcProjectDoc* document, KcQuery* query);
  bool Execute(KcQueryTablesView* pView, KcQueryListBoxInfo* pFirst, KcQueryListBoxInfo* pSecond,
               const CString& strFirstColumn, const CString& strSecondColumn);
  bool Do() override { return false; }
  bool Undo() override;
  bool Redo() override;

 private:
  CString m_strFirstAlias;
  CString m_strSecondAlias;
  CString m_strFirstColumn;
  CString m_strSecondColumn;
};

// A join line deleted: a copy of the line and the row filter before, so
// that the undo puts the condition back where it stood.
class KcQDDeleteJoinCmd : public KcQueryDiagramCmd {
 public:
  KcQDDeleteJoinCmd(KcProjectDoc* document, KcQuery* query);
  bool Execute(KcQueryTablesView* pView, KcQueryLine* pLine);
  bool Do() override { return false; }
  bool Undo() override;
  bool Redo() override;

 protected:
  ~KcQDDeleteJoinCmd() override;

 private:
  KcQueryLine* m_pLine = nullptr;
  CString m_strFilterBefore;
};

// Every cell of the grid emptied (the filters too); the state before and
// the current cell come back on undo.
class KcQDClearGridCmd : public KcQueryDiagramCmd {
 public:
  KcQDClearGridCmd(KcProjectDoc* document, KcQuery* query, UINT nameId);
  bool EnableUndo() override;
  bool Do() override;
  bool Undo() override;
  bool Redo() override;

 private:
  bool Clear();

  CString m_strBefore;
  int m_nRow = 0;
  int m_nCol = 0;
};

// One cell's entry: its text before and after and the cells its row's
// rules change with it (sort order: the key sequence cell; key sequence:
// the whole grid; other rows: the table and display name cells).
class KcQDCellEditCmd : public KcQueryDiagramCmd {
 public:
  KcQDCellEditCmd(KcProjectDoc* document, KcQuery* query, KcQueryMainGridCtrl* pGrid, int nRow, int nCol,
                  UINT nameId = 0);
  // The text before and the related cells before.
  bool EnableUndo() override;
  // The text after is the cell's editor's while it is open on the cell,
  // else the stored cell's; the grid control is forgotten.
  bool EnableRedo() override;
  bool Do() override;
  // Once the entry is stored: the text after as the rules stored it and
  // the related cells after.
  void FinishEdit();
  // Undone while pending (never stored): the cell keeps or shows its text
  // before; a finished step writes its cells back and the cell is current
  // with its editor showing the text, selected.
  bool Undo() override;
  bool Redo() override;
  bool IsCell(int nRow, int nCol) const { return nRow == m_nRow && nCol == m_nCol; }
  const CString& GetNewText() const { return m_strNew; }
  // The text typed so far (the designer is told of the change).
  void SetNewText(const CString& strText);
  void SetOldText(const CString& strText) { m_strOld = strText; }

 private:
  struct Related {
    CString strKey;
    CString strTable;
    CString strDisplay;
    CString strGrid;
  };
  // The cell's stored text (a filter row keeps its text in column 0).
  CString ReadCell() const;
  bool TakeRelated(Related& related) const;
  bool PutRelated(const Related& related) const;
  bool Apply(const CString& strText, const Related& related);

  KcQueryMainGridCtrl* m_pGrid;
  int m_nRow;
  int m_nCol;
  CString m_strOld;
  CString m_strNew;
  Related m_before;
  Related m_after;
  bool m_bAfterTaken = false;
};

// The aggregate (kind 0), table (1) or key sequence (2) row shown or
// hidden; undoable and redoable from construction.
class KcQDViewRowCmd : public KcQueryDiagramCmd {
 public:
  KcQDViewRowCmd(KcProjectDoc* document, KcQuery* query, int nKind, UINT nameId);
  bool Do() override;
  bool Undo() override;
  bool Redo() override;
  // The grid row of a kind: 5, 2 or 7.
  static int GetRowOfKind(int nKind);
  static bool IsRowHidden(const KcQueryDiagramObj* pDiagram, int nKind);

 private:
  void ApplyRowVisibility(bool bHidden) const;

  int m_nKind;
  bool m_bOldHidden;
};

// The operators of the join lines between two boxes, from the join
// property dialog: copies of the lines (their operators before) and the
// operators chosen.
class KcQDJoinPropertiesCmd : public KcQueryDiagramCmd {
 public:
  KcQDJoinPropertiesCmd(KcProjectDoc* document, KcQuery* query);
  // The dialog for the line; true when OK changed an operator. The
  // project counts as modified even when the dialog is cancelled.
  bool Execute(KcQueryTablesView* pView, KcQueryLine* pLine);
  bool Do() override { return false; }
  bool Undo() override;
  bool Redo() override;
  // Whether a line's operator differs from the chosen one at its place.
  bool HasChanges(const KcQueryLineList& lines) const;

 protected:
  ~KcQDJoinPropertiesCmd() override;

 private:
  bool Apply(const KcStringDLP& operators);

  KcQueryLineList* m_pLines;
  KcStringDLP m_operators;
};

// A table box's alias and description from the table property dialog; a
// new alias is written into the grid's table cells too.
class KcQDTablePropertiesCmd : public KcQueryDiagramCmd {
 public:
  KcQDTablePropertiesCmd(KcProjectDoc* document, KcQuery* query);
  bool Execute(KcQueryTablesView* pView, KcQueryListBoxInfo* pBox);
  bool Do() override { return false; }
  bool Undo() override;
  bool Redo() override;

 private:
  // The box known by one alias takes the other alias and the description.
  bool Apply(const CString& strFrom, const CString& strAlias, const CString& strDescription);

  CString m_strAliasBefore;
  CString m_strDescriptionBefore;
  CString m_strAliasAfter;
  CString m_strDescriptionAfter;
};
