// The lower pane of the query designer: KcQueryGridView with the nine row
// labels beside the design grid KcQueryMainGridCtrl, a studio grid window
// over the diagram's cell store (rows 1 to 9: field, table, owner, display
// name, aggregate, sort order, key sequence, and the row and group filters,
// which are kept in column 0 and drawn across blocks of 250 columns).
#pragma once

#include <vector>

#include "client/korbench/query/diagram/query_designer.h"
#include "client/korbench/query/diagram/query_grid_controls.h"
#include "platform/afx/controls/standard_controls.h"
#include "winext/controls/grid_view.h"

class KcColumnDLP;
class KcQDCellEditCmd;
class KcQueryDiagramListBox;

// The text of a grid message (codes 1 to 9: alias taken, row limit, no such
// table, no such owner, not an aggregate, not an operator, display name
// taken, not a sort entry, key number too big); false for another code.
bool FormatGridMessage(int nCode, const CString& strText, CString& strOut);

class KcQueryMainGridCtrl : public KcGridWnd, public KiGridCellSource {
  DECLARE_DYNAMIC(KcQueryMainGridCtrl)
  friend class KcQueryGridComboBox;

 public:
  static constexpr int kHeaderHeight = 12;
  static constexpr int kCoverBlock = 250;
  // The right end of a drop-down cell that opens its list (its editor
  // leaves it free).
  static constexpr int kDropButtonWidth = 16;

  // A pending step still held is released.
  ~KcQueryMainGridCtrl() override;
  // Attaches the diagram's cells, widths and row flags; makes the editors.
  void Initialize(KcQueryDiagramObj* pDiagram, KcQueryGridView* pView);
  KcQueryDiagramObj* GetDiagram() const { return m_pDiagram; }
  // The counts, widths and hidden rows again from the diagram; redrawn.
  void SyncFromDiagram();
  // The first column of the 250-column block of a filter row that holds
  // the column (the block's cell is drawn across it).
  static int GetCoveringColumn(int nCol) { return nCol / kCoverBlock * kCoverBlock; }
  // One past the last column whose field is not empty (1 when all are).
  int GetFirstFreeColumn() const;
  // One column inserted (column 0: the first free one) and filled, as one
  // "Include Field" step.
  bool IncludeField(int nCol, const CString& strTable, const CString& strField, const CString& strOwner);
  // A column per item of the box, as one "Include All" step.
  bool IncludeAllFields(KcQueryDiagramListBox* pList, const CString& strTable, const CString& strOwner);
  // On: the aggregate row shown (its own step), then a column "*" with
  // COUNT at the first free column, made current. Off (aggregate row
  // shown): the first such column removed; whether one was.
  bool SetCountAllColumn(bool bOn);
  // The cell under a screen point: false outside the grid, on the header
  // row, hidden rows, column 0 or beyond the last column.
  bool HitTestScreen(CPoint point, int& nRow, int& nCol) const;
  // A dropped text put into the cell's text before the character under the
  // screen point (after the text, one space between, when the point lies
  // past it), as one "Edit Cell" step; the cell is then current with its
  // entry's caret after the dropped text. A filter row's cell is column 0.
  void DropText(const CString& strText, int nRow, int nCol, CPoint point);
  // While a text is dragged over the cell: the cell becomes current and a
  // caret shows before the character under the point (after the text when
  // the point lies past it).
  void TrackDropPosition(int nRow, int nCol, CPoint point);
  // The drop caret hidden and its cell forgotten (nothing when none shows).
  void HideDropCaret();
  bool IsDropCaretShown() const { return m_bDropCaretShown; }
  int GetDropCaretRow() const { return m_nDropRow; }
  // Where the drop caret shows, in the grid's client coordinates.
  CPoint GetDropCaretPos() const { return m_dropCaretPos; }
  // The byte index of the character of the cell's text under the screen
  // point; -1 when the point lies past the last character or the text is
  // empty.
  int CharIndexAt(int nRow, int nCol, CPoint point) const;
  // The cell's rectangle in the grid's client coordinates (a filter row's
  // cell across its block of 250 columns).
  CRect GetCellRect(int nRow, int nCol) const;
  // Every table cell naming the old alias names the new one.
  void RenameTable(const CString& strOld, const CString& strNew);
  // Removes, last first, every column whose table cell is the box's alias.
  void RemoveTableColumns(const CString& strAlias);
  // Hands a done step to the grid view's undo manager; false without one.
  bool RecordStep(KcCommand* command);
  // The grid height the view gives the window for the visible rows.
  int GetFittingHeight() const;

  // ------------------------------------------------- drop-down lists
  // Alt+Down or F4 on a drop-down cell (or a click on the current one's
  // right end) opens its list below it: the item beginning with the cell's
  // text selected; Up and Down move, Return or a click picks, Escape
  // closes. False for an edit cell.
  bool OpenDropList();
  void CloseDropList();
  bool IsDropListOpen() const;
  // The item of the open list picked (as one "Edit Cell" step).
  bool PickDropListItem(int nIndex);
  // A key for the open list (moves, picks or closes it; any other key
  // closes it and is not taken); false when no list is open.
  bool HandleDropListKey(UINT nChar);
  KcQueryGridListBox& GetDropList() { return m_dropList; }

  // ------------------------------------------------- whole columns
  // Columns are selected through the header strip (a click selects one, a
  // Shift click extends to it); the selection is one run of columns.
  bool HasSelectedColumns() const { return m_nSelFirst > 0; }
  int GetSelFirst() const { return m_nSelFirst; }
  int GetSelLast() const { return m_nSelLast; }
  void SelectColumns(int nFirst, int nLast);
  void ClearColumnSelection();
  // One empty column before the first selected one, else after the last
  // column, as one "Insert Column" step.
  bool InsertColumn();
  // The selected columns removed as one "Delete" step.
  bool DeleteSelectedColumns();
  // The selected columns as text: a line per row 1 to 7, the cells of a
  // line separated by tabs.
  CString GetSelectedColumnsText() const;
  // Columns read from such text inserted before the first selected column
  // (else at the first free one), as one "Paste" step; false when the text
  // holds none.
  bool PasteColumnsText(const CString& strText);
  // The column takes the width (at least 1) as one "Resize" step.
  bool ResizeColumn(int nCol, int nWidth);
  // The selected columns moved before the target column (count + 1: to the
  // end) as one "Drag Column" step; false when they would stay put.
  bool MoveSelectedColumns(int nTarget);
  // The column whose right border the client x lies within 3 pixels of, in
  // the header strip; 0 for none.
  int HitColumnBorder(CPoint client) const;
  // The column under the client x (count + 1 past the last), 0 left of
  // the first.
  int ColumnAtX(int x) const;
  // The cursor the last column move showed: 20194 (the move is allowed),
  // 20208 (refused), 0 before any.
  UINT GetMoveCursor() const { return m_nMoveCursor; }
  // The target of the column move under way (its marker's column), 0 for
  // none.
  int GetMoveTarget() const { return m_nMoveTarget; }
  // Ends an entry in progress without storing it.
  void DeactivateCurrentCell();
  // The cell becomes current and is scrolled into view.
  void ActivateCell(int nRow, int nCol);

  // ----------------------------------------------------------- editing
  // The current cell is edited in its editor, an edit control over the
  // cell: typing opens it with the typed text (arrows, Home and End then
  // store the entry and move), F2 (when the formula bar does not take it),
  // a double click or a click into the open editor give it the caret keys
  // (the caret moves in the text, typing goes in where it stands). Enter or
  // a move stores the entry through the row's rules, and a refused entry
  // stays in the cell, selected, with the rule's message; Escape drops it.
  // Arrows skip hidden rows; Up in the row filter goes to row 7, column 1;
  // Ctrl+Home goes to the first cell.
  //
  // The pending edit: the first change of the editor's text starts the
  // cell's "Edit Cell" step, done at once and in the undo list while the
  // entry is typed; later changes give it their text. Storing the entry
  // finishes it (with the cells the rules changed beside it); Escape, or
  // the cell deactivated without storing, takes it out of the list again.
  // Undoing it while it is pending drops it and shows the cell's text as
  // it was.
  bool IsEditing() const { return m_pEditor != nullptr && m_bEditorModified; }
  // The open editor of the current cell, or null.
  KcQueryGridCellEdit* GetCellEditor() const { return m_pEditor; }
  // Whether the open editor moves its caret with the arrows, Home and End.
  bool HasCaretKeys() const { return m_bCaretKeys; }
  void SetCaretKeys(bool bCaretKeys) { m_bCaretKeys = bCaretKeys; }
  // Opens the current cell's editor with the stored text (nothing for the
  // header row or a cell already open); bFocus gives it the focus.
  bool StartCellEditor(bool bFocus, bool bCaretKeys);
  // The editor's text changed: the pending step starts or takes the text.
  void OnEditorChanged();
  // A key pressed in or for the open editor; true when the grid took it
  // (storing, cancelling, leaving the cell, the drop-down list).
  bool HandleEditorKey(UINT nChar);
  // Whether the character of a Backspace whose key removed the selection
  // is still to come (it is then dropped, once).
  bool TakeBackspaceChar();
  // Validates and stores the entry in progress (an entry the rules refuse
  // stays or is emptied, as RejectEntry decides); false keeps the cell.
  bool StoreCurrentCell();
  // The store while the committing flag is set (so a refused entry always
  // stays), then the editor closed; false keeps the cell.
  bool CommitCurrentCell();
  // The current cell moved (or stayed): the cell-change flag tells which,
  // and the Enter flag is cleared.
  void OnMovedCurrentCell(int nOldRow, int nOldCol, int nNewRow, int nNewCol);
  // Whether the current cell last moved to a different cell (or Enter was
  // pressed since), Enter was the last key, a commit runs.
  bool IsCellChanged() const { return m_nCellChanged != 0; }
  bool IsEnterPressed() const { return m_bEnterPressed; }
  bool IsCommitting() const { return m_bCommitting; }
  // A refused entry: while the cell is being left, after Enter or during a
  // commit it stays in the editor, wholly selected (false: the cell is
  // kept); otherwise the editor is emptied and the empty entry accepted
  // (true).
  bool RejectEntry(KcQueryGridCellEdit* pEditor);
  // Escape: the open editor closes without storing; a pending step leaves
  // the undo list.
  void CancelCurrentCell();
  // The current cell after a move by the key, hidden rows skipped.
  void MoveCurrentCell(UINT nChar, bool bCtrl);
  // The cell a move by the key goes to (the current one for another key).
  void TargetOfKey(UINT nChar, bool bCtrl, int& nRow, int& nCol) const;
  // The rules of the cell's row applied to the entry (the cells of the
  // column kept consistent); false, with the row's message, refuses it.
  bool ApplyEntry(int nRow, int nCol, const CString& strText);
  // The output columns from the live cells (an entry in progress in the
  // field or display name row counts): one per column with a field (or the
  // current one), named by its display name or field. A plain "*" is taken
  // only when allowed and only as the last; otherwise the list is emptied
  // and false.
  bool CollectColumns(KcColumnDLP* pColumns, bool bAllowTrailingStar) const;
  // The query's parameters again from the markers in the fields and the
  // two filters (an entry in progress counts): referenced ones keep their
  // objects, new ones come without type, and unreferenced ones stay only
  // when explicitly defined.
  void CollectParameters();
  // The number of columns that are the column or have a field or a sort.
  int CountSortableColumns(int nCol) const;
  // Whether the query model takes the key number for the column beside the
  // other columns' key numbers (a number that is no number counts as 0);
  // a number given twice is refused.
  bool IsKeySequenceFree(int nCol, int nNumber) const;
  // The smallest key number from 1 to CountSortableColumns that no
  // column's key sequence cell holds; empty when all are taken.
  CString GetFirstFreeKeySequence(int nCol) const;
  // The first other column holding the key number gives it up: it takes
  // this column's old number (the two swap), else the first free one.
  void ResolveKeySequenceClash(int nCol, const CString& strText);
  // The cells of rows 1 to 9 in the columns take their row's editor type
  // (drop-downs 51582 in rows 1, 2, 3, 5, 6, 7; edit boxes 51588 in rows
  // 4, 8, 9), and the key sequence row (the sort order row too while the
  // key sequence row is hidden) its bottom border, which parts the column
  // rows from the filter rows; the columns are redrawn.
  void ApplyCellControls(int nFirst, int nLast);
  // The editor type the cell was given (0 for none).
  UINT GetCellControl(int nRow, int nCol) const;
  // Whether the row is drawn with the border under it.
  bool HasBorderBelow(int nRow) const;

  // ------------------------------------------------- the pending edit
  KcQDCellEditCmd* GetPendingCellEdit() const { return m_pPendingEdit; }
  // Released without finishing (nothing while commands are suppressed).
  void DropPendingCellEdit();
  // Finished (the cells beside it taken as they now stand) and released.
  void FinishPendingCellEdit();
  void SetPendingEditText(const CString& strText);
  void SetPendingEditOldText(const CString& strText);
  // Set while a cell-edit step rewrites cells on undo and redo: no step is
  // started by the changes it makes.
  bool IsSuppressingCommands() const { return m_bSuppressCommands; }
  void SetSuppressCommands(bool bSuppress) { m_bSuppressCommands = bSuppress; }
  // The current cell's editor opened on the text, all of it selected; a
  // modified text is an entry in progress (no step starts for it).
  void ShowEntry(const CString& strText, bool bModified);

  // ------------------------------------------- the current cell's editor
  // What the formula bar's query field edits: the current cell (outside
  // the header row), its text (the open editor's, else the stored text; a
  // filter row's text is its row's), and whether an entry is in progress.
  // Setting the text opens the editor (without taking the focus) and
  // changes its text as typing would.
  bool HasEditableCell() const;
  CString GetEditorText() const;
  void SetEditorText(const CString& strText);
  bool IsEditorModified() const { return IsEditing(); }
  // The current cell is in the field row or a filter row; the out flag
  // tells the group filter.
  bool IsExpressionCell(bool* pGroupFilter = nullptr) const;
  // For an expression cell: every box's columns qualified by its name
  // (both delimited as the query's database reads names; a row-typed
  // column's parts after it), then the query's parameter names. False for
  // another cell; a null list only asks.
  bool GetInsertableNames(std::vector<CString>* pNames) const;
  // F2: the formula bar's query field takes the focus, the caret at the
  // end of its text (when the bar shows it and it edits this grid); false
  // when the bar does not take it.
  bool FocusFormulaField();
  // The grid's view becomes the frame's active view and the formula bar
  // edits this grid (the grid or its editor took the focus).
  void ActivateOwnView();
  // Menu 218's popup of a query cell at the screen point (the frame
  // activated first).
  void ShowCellMenu(CPoint screen);
  // The focus leaves the grid or its editor for the window (null: none):
  // an open list closes unless the focus stays inside the grid.
  void FocusLeaving(HWND hNewFocus);

  // KiGridCellSource
  CString GetCellText(long nRow, int nCol) override;
  bool IsRowHidden(long nRow) override;

 protected:
  afx_msg void OnPaint();
  afx_msg void OnKeyDown(UINT nChar, UINT nRepCnt, UINT nFlags);
  afx_msg void OnChar(UINT nChar, UINT nRepCnt, UINT nFlags);
  // The grid's view becomes the frame's active view, so that the grid
  // view's commands reach it.
  afx_msg void OnSetFocus(CWnd* pOldWnd);
  afx_msg void OnKillFocus(CWnd* pNewWnd);
  // A click on a cell makes it current (the entry in progress stored
  // first); on the header strip it selects the column, starts a move of
  // selected columns or a width change on a column's border.
  afx_msg void OnLButtonDown(UINT nFlags, CPoint point);
  afx_msg void OnMouseMove(UINT nFlags, CPoint point);
  afx_msg void OnLButtonUp(UINT nFlags, CPoint point);
  // A double click on a cell opens its editor with the caret at the
  // character under the pointer.
  afx_msg void OnLButtonDblClk(UINT nFlags, CPoint point);
  // Menu 218: its first popup over selected columns, else its second.
  afx_msg void OnRButtonUp(UINT nFlags, CPoint point);
  DECLARE_MESSAGE_MAP()

 private:
  // A whole-grid step: the command made and its before state taken, the
  // change run, the step recorded when it holds.
  template <class Change>
  bool GridStep(UINT nNameId, Change change);
  // The cell under the client point (row 0 the header); false outside.
  bool HitTestClient(CPoint client, int& nRow, int& nCol) const;
  void ShowMessage(int nCode, const CString& strText);
  void ShowMessageText(const CString& strText);
  // A sort order given or taken: the key number follows (the smallest free
  // one, or none).
  void SyncKeySequence(const CString& strSort, int nCol);
  // A key number given or taken: the sort order follows.
  void SyncSortOrder(const CString& strKey, int nCol);
  bool ApplyKeySequence(int nCol, const CString& strText);
  // The current cell set, the move notified.
  void SetCurrentCell(int nRow, int nCol);
  // Before the current cell is left for the cell: the entry stored (a move
  // to a different cell sets the cell-change flag first).
  bool StoreBeforeMove(int nRow, int nCol);
  // A display name the user has not changed follows the column's new
  // aggregate (empty: none).
  void UpdateDisplayNameForAggregate(const CString& strAggregate, int nCol);
  int NextVisibleRow(int nRow, int nStep) const;

  // Writes field, table, owner and the default display name into the
  // column.
  void FillColumn(int nCol, const CString& strTable, const CString& strField, const CString& strOwner);

  // The open editor hidden (the focus back to the grid when it had it);
  // the entry and its pending step are the caller's.
  void CloseEditor();
  // The editor of the current cell's row.
  KcQueryGridCellEdit* EditorOfCurrentCell();
  // Where the current cell's editor lies: the cell inside its frame.
  CRect GetEditorRect() const;
  void StartPendingCellEdit(int nRow, int nCol);

  KcQueryDiagramObj* m_pDiagram = nullptr;
  KcQueryGridView* m_pView = nullptr;
  bool m_bMessageOpen = false;
  // The current cell last moved to a different cell, or Enter was pressed.
  int m_nCellChanged = 0;
  // Enter was the last key.
  bool m_bEnterPressed = false;
  // CommitCurrentCell runs.
  bool m_bCommitting = false;
  // The columns given their editor types (rows 1 to 9 of each column, by
  // the column), and the rows with a border under them.
  std::vector<std::vector<UINT>> m_cellControls;
  std::vector<bool> m_borderBelow;
  KcQueryGridComboBox m_comboBox{this};
  KcQueryGridEditBox m_editBox;
  KcQueryGridCellEdit* m_pEditor = nullptr;
  bool m_bEditorModified = false;
  bool m_bCaretKeys = false;
  bool m_bBackspaceTaken = false;
  bool m_bSuppressCommands = false;
  KcQDCellEditCmd* m_pPendingEdit = nullptr;
  KcQueryGridListBox m_dropList;
  std::vector<KcQueryGridComboBox::Choice> m_choices;
  int m_nListRow = 0;
  int m_nListCol = 0;
  int m_nSelFirst = 0;
  int m_nSelLast = 0;
  // A press on the header: 1 a width change, 2 a column move.
  int m_nTracking = 0;
  int m_nTrackCol = 0;
  int m_nTrackStartX = 0;
  int m_nTrackStartWidth = 0;
  int m_nMoveTarget = 0;
  UINT m_nMoveCursor = 0;
  int m_nDropRow = -1;
  int m_nDropCol = -1;
  bool m_bDropCaretShown = false;
  CPoint m_dropCaretPos{0, 0};
};

class KcQueryGridView : public CView {
  DECLARE_DYNCREATE(KcQueryGridView)
 public:
  ~KcQueryGridView() override;

  KcQuery* GetQuery() const;
  KcQueryDiagramObj* GetDiagram() const { return m_pDiagram; }
  KcQueryMainGridCtrl& GetGrid() { return m_grid; }
  KcQueryDiagramUndoMgr& GetUndoMgr() { return m_undoMgr; }
  // The grid as high as its visible rows, the labels beside their rows.
  void Relayout();
  // With the re-apply flag set (by a delete of whole columns): every
  // column's editor types again, no current cell; else the current cell's
  // editor again when the cell lies outside row 0.
  void Refresh();
  // The next Refresh gives every column its editor types again (the
  // diagram was loaded anew).
  void SetReapply() { m_bReapplyControls = true; }
  int GetGridHeight() const;
  bool RecordCommand(KcCommand* command);
  // A cell not being edited shows its whole text selected (typing
  // replaces it): Delete then empties the cell as one "Edit Cell" step
  // through the row's rules. False when there was nothing to delete (an
  // entry in progress keeps its own keys).
  bool DeleteCellSelection();
  // The query deleted as one step of the project (the delete-query command
  // of either designer view).
  static void DeleteQuery(KcQuery* pQuery);
  // Shows or hides the aggregate (0), table (1) or key sequence (2) row as
  // one step.
  void ToggleRow(int nKind);

  void OnInitialUpdate() override;
  BOOL OnCmdMsg(UINT nID, int nCode, void* pExtra, AFX_CMDHANDLERINFO* pHandlerInfo) override;
  // The studio's formula bar edits the view's current cell (null: it
  // edits none).
  static void BindFormulaBar(KcQueryGridView* pView);
  // The formula bar's insert-name (47469) and insert-function (47470)
  // commands on the query field, while the bar edits this view's grid:
  // the names of GetInsertableNames, the aggregates for the group filter,
  // else the functions of the query's database. True when handled.
  bool RouteFormulaCommand(UINT nID, int nCode, void* pExtra);
  // While either designer view of the splitter is active the bar edits
  // this view's grid.
  void OnActivateView(BOOL bActivate, CView* pActivateView, CView* pDeactiveView) override;

 protected:
  void OnDraw(CDC* pDC) override;
  BOOL PreCreateWindow(CREATESTRUCT& cs) override;
  afx_msg BOOL OnEraseBkgnd(CDC* pDC);
  afx_msg void OnSize(UINT nType, int cx, int cy);
  afx_msg void OnClearGrid();
  afx_msg void OnProperties();
  afx_msg void OnUpdateProperties(CCmdUI* pCmdUI);
  afx_msg void OnAggregateRow() { ToggleRow(0); }
  afx_msg void OnTablesRow() { ToggleRow(1); }
  afx_msg void OnSequenceRow() { ToggleRow(2); }
  afx_msg void OnUpdateAggregateRow(CCmdUI* pCmdUI);
  afx_msg void OnUpdateTablesRow(CCmdUI* pCmdUI);
  afx_msg void OnUpdateSequenceRow(CCmdUI* pCmdUI);
  afx_msg void OnInsertColumn();
  // Selected columns: removed as one step; else the cell's entry emptied.
  afx_msg void OnDelete();
  afx_msg void OnUpdateCutCopyDelete(CCmdUI* pCmdUI);
  // Selected columns as tab-separated text, else the cell's text.
  afx_msg void OnCopy();
  afx_msg void OnCut();
  // Tab-separated text as columns (before the selected ones, else at the
  // first free one); other text into the cell's entry on one line.
  afx_msg void OnPaste();
  afx_msg void OnUpdatePaste(CCmdUI* pCmdUI);
  afx_msg void OnDefineParameters();
  afx_msg void OnParameters();
  afx_msg void OnUpdateParameters(CCmdUI* pCmdUI);
  afx_msg void OnInsertTable();
  afx_msg void OnDeleteQuery();
  // Outside the grid: menu 219, then the view takes the focus.
  afx_msg void OnRButtonUp(UINT nFlags, CPoint point);
  DECLARE_MESSAGE_MAP()

 private:
  KcQueryDiagramUndoMgr m_undoMgr;
  KcQueryMainGridCtrl m_grid;
  CStatic m_labels[9];
  KcQueryDiagramObj* m_pDiagram = nullptr;
  int m_nLabelRight = 0;
  bool m_bReapplyControls = false;
};
