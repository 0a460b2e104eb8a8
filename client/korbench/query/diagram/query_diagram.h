// The query diagram that every studio query owns: the table boxes and join
// lines of the tables view, the design grid's cells and column widths, the
// query's options (distinct rows, row limit, description, hidden grid rows),
// copies of its workbook's aggregates, operators and data types, the
// "valid" flag that says whether it still describes the query's SQL, and its
// records. It observes its query. The query model built from the grid and
// boxes, typed SQL loaded back, the row filter's join conditions and the
// line geometry are in query/diagram/; the views and the commands join
// with the query designer.
//
// Diagram record, WORD 0x200 (only): box list, line list, grid block,
// aggregate, operator and data-type list records, extent (2 x int32_t),
// parameter list size (2 x int32_t), description, max records, BYTE each:
// hide table row, hide owner row, hide aggregate row, hide key sequence
// row, unique results, reserved (written 1, ignored), valid.
// Grid block, WORD 0x201: int32_t rows R, int32_t columns C, then for columns 0
// to C an int32_t width and the cells of rows 1 to R. WORD 0x200 (read only)
// holds no widths and its cells row by row (rows 1 to R, columns 0 to C).
// Unknown versions raise the file-format exception with cause 1. The early
// form of query records 0x104 and 0x105 embeds an outside grid library's own
// cell record and is refused the same way.
#pragma once

#include <vector>

#include "client/korbench/query/diagram/query_boxes.h"
#include "client/korbench/query/diagram/query_grid_cells.h"
#include "client/korbench/query/query_observer.h"
#include "workbook/workbook_datatype.h"
#include "workbook/workbook_routines.h"

class CView;
class KcColumnDLP;
class KcGridCtrl;
class KcDataFrame;
class KcQuery;
class KcQueryModel;
class KcQueryGridView;
class KcQueryTablesView;
class KcProjectDoc;
class KcWorkbookBase;
class KcWorkbookTableList;

class KcQueryDiagramObj : public CObject, public KcQueryObserver {
 public:
  static constexpr WORD kRecordVersion = 0x200;
  static constexpr WORD kGridVersion = 0x201;
  static constexpr int kGridRows = 9;
  static constexpr int kGridColumns = 12;
  static constexpr int kDefaultColumnWidth = 128;
  static constexpr int kMinExtent = 1000;
  // The grid's rows; the two filters are kept in column 0 of theirs.
  static constexpr int kFieldRow = 1;
  static constexpr int kTableRow = 2;
  static constexpr int kOwnerRow = 3;
  static constexpr int kDisplayNameRow = 4;
  static constexpr int kAggregateRow = 5;
  static constexpr int kSortRow = 6;
  static constexpr int kKeySequenceRow = 7;
  static constexpr int kRowFilterRow = 8;
  static constexpr int kGroupFilterRow = 9;

  // An empty diagram: 12 field columns of 9 rows, widths 128.
  KcQueryDiagramObj();
  // The same, attached to the query at the end.
  explicit KcQueryDiagramObj(KcQuery* pQuery);
  KcQueryDiagramObj(const KcQueryDiagramObj&) = delete;
  KcQueryDiagramObj& operator=(const KcQueryDiagramObj&) = delete;
  // Deletes the boxes, lines, model and catalogue copies; does not detach.
  ~KcQueryDiagramObj() override;

  // Stores the query and becomes one of its observers.
  void AttachQuery(KcQuery* pQuery);
  // Stops observing the query and forgets it.
  void DetachQuery();
  KcQuery* GetQuery() const { return m_pQuery; }
  // The project document of the query, or null.
  KcProjectDoc* GetDocument() const;

  void OnRemoveQueryFromDocument(KcQuery*, KcProjectDoc*) override {}
  void OnQueryDeleted(KcQuery*) override {}
  void OnQueryRenamed(KcQuery*, const CString&) override {}
  // The tables view's parameter box is filled again.
  void OnQueryModified(KcQuery*, bool) override;

  // ---------------------------------------------------------------- views
  // The designer's two views tell the diagram they show it (null when they
  // go); the diagram reaches them only through these pointers.
  void SetTablesView(KcQueryTablesView* pView) { m_pTablesView = pView; }
  void SetGridView(KcQueryGridView* pView) { m_pGridView = pView; }
  KcQueryTablesView* GetTablesView() const { return m_pTablesView; }
  KcQueryGridView* GetGridView() const { return m_pGridView; }
  // The data frame that shows the tables view, or null.
  KcDataFrame* FindDataFrame() const;
  // The page that frame shows (0 data sheet, 1 diagram, 2 SQL), else -1.
  int GetFramePage() const;
  // Has the frame show its SQL page; nothing without a frame.
  void ShowSqlPage();
  // The grid view lays out its rows and redraws its grid; nothing without
  // a grid view.
  void RefreshViews();
  // Has the grid view redraw the grid.
  void InvalidateGrid();
  // After a designer change: the views refreshed, the query's observers
  // (but the diagram) told, and the query out of SQL mode, so that its SQL
  // is made from the diagram again.
  void NotifyDesignerChanged();
  // Inverts the parameter-list-visible flag (the tables view follows it).
  void ToggleParameterList() { m_bParameterListVisible = m_bParameterListVisible != 0 ? 0 : 1; }

  bool IsValid() const { return m_bValidDiagram != 0; }
  void SetValid(bool bValid) { m_bValidDiagram = bValid ? 1 : 0; }
  // The diagram's cached query model, rebuilt from the grid, the boxes and
  // the query (name, options, run parameters, columns, aggregates, sorts,
  // tables, row and grouping filters); the diagram keeps it. A field column
  // without a display name (and not a star) gets one, written to its cell.
  KcQueryModel* BuildQueryModel();
  // Whether the SQL the diagram makes is the text, so that the diagram
  // describes a query holding it.
  bool MakesSql(const CString& strSql);
  // Turns the model (a caller's, used during the call and forgotten; null:
  // the cached one) into boxes, grid columns and lines. False without a
  // workbook on the query, or for an unaliased column that resolves to no
  // box column; a caller's model is then forgotten, the diagram's own kept.
  bool LoadFromModel(KcQueryModel* pModel);
  // True when the diagram is valid or was rebuilt from the query's typed
  // SQL; otherwise tells the user why (30413, 30415, 30416; 30417 asks
  // whether comments may go) and answers false.
  bool LoadFromSql();
  // Empties the grid's cells and removes every line; boxes stay, their
  // windows go until the tables view is shown again.
  void Clear();
  // One column reference per used grid column: its display name (else its
  // field) and its field. A plain star (field "*", no aggregate) is taken
  // only as the last used column and only when allowed; otherwise the list
  // is emptied and the answer is false.
  bool GetOutputColumns(KcColumnDLP* pColumns, bool bAllowTrailingStar) const;

  // ---------------------------------------------------------- names
  // Which catalogue names (tables, owners, columns) the query's database
  // reads as written (KcQueryUtilities::KeNameRule): its driver's rule once
  // it is open (PostgreSQL folds unquoted names to lower case), else its
  // DBMS type's.
  int GetNameRule() const;
  // Which aliases stand unquoted: on PostgreSQL and SQLite plain ASCII ones,
  // which typed SQL (a row filter, a join condition) folds alike; elsewhere
  // any regular identifier.
  int GetAliasRule() const;
  // A box alias as the generated SQL writes it (delimited by the alias rule).
  CString DelimitAlias(const CString& strAlias) const;
  // ALIAS.COLUMN: the alias by the alias rule, the column by the name rule
  // (as it stands when keepColumn).
  CString QualifiedColumn(const CString& strAlias, const CString& strColumn, bool bKeepColumn) const;
  // Qualifies field F by the box that has it: table cell T names the box
  // (its alias replaces T when it has F), else the first box with a column
  // F; F becomes T.F (reserved words quoted on keyword-sensitive
  // databases), "*" with a T becomes T.*; otherwise F stays.
  void ResolveField(CString& strField, CString& strTable) const;
  // A display name for grid column nColumn from field F and aggregate A
  // ("(No Aggregate)" for none, empty for the column's aggregate cell):
  // [Agg_]last part of F, cut to 18 then 17 characters, then numbered;
  // empty for a plain star; else MakeExpressionName. Cuts count
  // characters and never split a UTF-8 sequence.
  CString MakeDisplayName(int nColumn, const CString& strField, const CString& strAggregate) const;
  // [Agg_]ExprN: Expr1, Expr2, ...; Count_Expr, Count_Expr1, ...
  CString MakeExpressionName(const CString& strAggregatePrefix, int nColumn) const;
  // True when no column but nColumn has that display name (case ignored),
  // or the grid has no field columns.
  bool IsDisplayNameUnique(const CString& strName, int nColumn) const;
  // Gives every field column a unique display name; sets the
  // names-adjusted flag when one was renamed or an aggregate column named.
  void EnsureDisplayNames();

  // ---------------------------------------------------------- boxes, lines
  // Appends the line; with bUpdateFilter its condition goes into the row
  // filter and the grid is redrawn.
  void AddLine(KcQueryLine* pLine, bool bUpdateFilter);
  // A new line between the boxes, appended to both boxes' lines, then
  // AddLine.
  KcQueryLine* CreateLine(KcQueryListBoxInfo* pFirst, KcQueryListBoxInfo* pSecond, const CString& strFirstColumn,
                          const CString& strSecondColumn, const CString& strOperator, bool bUpdateFilter);
  // The line joining those box columns in either direction (column case
  // ignored), or null.
  KcQueryLine* FindLine(const KcQueryListBoxInfo* pFirst, const CString& strFirstColumn,
                        const KcQueryListBoxInfo* pSecond, const CString& strSecondColumn) const;
  // Takes the line's condition out of the row filter, detaches and deletes it.
  void RemoveLine(KcQueryLine* pLine);
  // Detaches and deletes every line; the row filter stays.
  void RemoveAllLines();
  // Removes the box's lines (and their conditions), then deletes the box.
  void RemoveBox(KcQueryListBoxInfo* pBox);
  // The first line hit at the point, or null.
  KcQueryLine* FindLineAt(const CPoint& point) const;
  bool IsAliasUnique(const CString& strAlias) const { return m_boxes.FindByAlias(strAlias) == nullptr; }
  // UpdateCaptions on the boxes.
  void UpdateBoxCaptions(bool bShowOwners) const { m_boxes.UpdateCaptions(bShowOwners); }
  // Whether the rectangle (the view's device units), grown by 10 on every
  // side and turned into logical units with the view's prepared device
  // context, meets a box rectangle. The tables view's parameter list, which
  // it also avoids, comes with that view.
  bool IsAreaOccupied(const CRect& rect, CView* pView) const;
  // The union of the box rectangles; all zero without boxes.
  CRect GetBoxesBounds() const;
  // The extent becomes the bounds' right and bottom, at least 1000 each.
  void RecalcExtent();
  // Fills the area grown by 1 with the button-face colour and draws every
  // line meeting it; without a brush, 30419 and nothing drawn.
  void DrawTables(CDC* pDC, const CRect& area, const KcQueryLine* pSelectedLine) const;
  // The same fill, without lines: the grid view's background.
  void DrawGridBackground(CDC* pDC, const CRect& area) const;

  // ------------------------------------------------ count star and sorts
  // Whether a grid column has field "*" and aggregate COUNT (case ignored).
  bool HasCountStar() const;
  // The grid view's grid control adds or removes the COUNT(*) column when
  // it differs (nothing without a grid view).
  void SetCountStar(bool bWanted);
  // Empties the cached model's sorts (a cached model is made when none).
  void ResetSortList();
  // A sort without column appended to the cached model; false when the
  // number is taken (an empty type is ascending).
  bool AppendSort(const CString& strSortType, int nNumber);

  // ------------------------------------------- joins in the row filter
  // The row filter (cell (8, 0)) is cut into parts at the keyword AND; a
  // part is known by the keyword position in front of it (0 for the first).
  void AppendJoinCriterion(const KcQueryLine* pLine);
  CString QualifyColumn(const CString& strColumn, const CString& strAlias, const KcQueryListBoxInfo* pBox) const;
  // Removes every part that reads as the line.
  void RemoveJoinCriterion(const KcQueryLine* pLine);
  // Rewrites the operator of the first part that reads as the line.
  bool ChangeJoinOperator(const KcQueryLine* pLine, const CString& strOperator);
  // Every part that reads as a line of the box is written again in place
  // with the box's new alias (call before the box takes it).
  void RenameJoinCriteria(const KcQueryListBoxInfo* pBox, const CString& strNewAlias);
  // The line a part reads as (found, else created without touching the
  // filter), or null; strOperator gets the operator tried last.
  KcQueryLine* LineFromCriterion(const CString& strPart, CString& strOperator);
  // Removes all lines and makes them again from the filter's parts.
  void RebuildLines(const CString& strFilter);
  static void CutCriterion(CString& strFilter, int nStart, int nNext);
  static void ReplaceCriterionOperator(CString& strFilter, int nStart, int nNext, const CString& strOld,
                                       const CString& strNew);
  // The held model's join constraints become lines, or text ahead of the
  // row filter; false only without a workbook on the query.
  bool LoadModelJoins();

  // ----------------------------------------------------------------- grid
  // The cell store gets the counts; the widths become columns + 1 of 128.
  void ResetGrid(int nColumns, int nRows);
  // The cell store gets the counts, keeping its texts and the widths of
  // columns that existed; new columns are 128 wide.
  void ResizeGrid(int nColumns, int nRows);
  KcQueryGridCells& GetCells() { return m_cells; }
  const KcQueryGridCells& GetCells() const { return m_cells; }
  int GetColumnCount() const { return m_nColumnCount; }
  // The control's column count becomes the column count; the widths of
  // columns 0 to it are read from the control into a new width array.
  void SaveColumnWidths(const KcGridCtrl* pGrid);
  // The width of column 0 to the column count, else 0.
  int GetColumnWidth(int nColumn) const;
  // The widths of columns 0 to the column count.
  const std::vector<int>& GetColumnWidths() const { return m_columnWidths; }
  // Takes the widths; the column count follows them.
  void SetColumnWidths(const std::vector<int>& widths);
  // nCount empty grid columns before nColumn (1 to count + 1), 128 wide.
  void InsertGridColumns(int nColumn, int nCount);
  // Removes the grid column (1 to count) and its width.
  void RemoveGridColumn(int nColumn);

  // ------------------------------------------------------------- settings
  KcQueryListBoxInfoList& GetBoxes() { return m_boxes; }
  KcQueryLineList& GetLines() { return m_lines; }
  KcWorkbookAggregateList& GetAggregates() { return m_aggregates; }
  KcWorkbookOperatorList& GetOperators() { return m_operators; }
  CSize GetExtent() const { return m_extent; }
  CSize GetParameterListSize() const { return m_parameterListSize; }
  void SetParameterListSize(CSize size) { m_parameterListSize = size; }
  bool IsParameterListVisible() const { return m_bParameterListVisible != 0; }
  bool GetHideTableRow() const { return m_bHideTableRow; }
  bool GetHideOwnerRow() const { return m_bHideOwnerRow; }
  bool GetHideAggregateRow() const { return m_bHideAggregateRow; }
  bool GetHideKeySequenceRow() const { return m_bHideKeySequenceRow; }
  void SetHideTableRow(bool bHide) { m_bHideTableRow = bHide; }
  void SetHideAggregateRow(bool bHide) { m_bHideAggregateRow = bHide; }
  void SetHideKeySequenceRow(bool bHide) { m_bHideKeySequenceRow = bHide; }
  const CString& GetDescription() const { return m_strDescription; }
  void SetDescription(const CString& strText) { m_strDescription = strText; }
  const CString& GetMaxRecords() const { return m_strMaxRecords; }
  void SetMaxRecords(const CString& strText) { m_strMaxRecords = strText; }
  void SetUniqueResults(bool bUnique) { m_bUniqueResults = bUnique ? 1 : 0; }
  bool GetUniqueResults() const { return m_bUniqueResults != 0; }
  // The query properties dialog as one "Properties" step of the project;
  // false when cancelled.
  bool EditProperties(CWnd* pParent);

  // Replaces the data-type, aggregate and operator copies with copies of
  // the query's workbook's (without one, or without a catalogue, they stay).
  void RefreshCatalogueCopies();
  // Expands the table's columns against the diagram's data types.
  void ExpandTableColumns(KcWorkbookTable* pTable);
  // The tables of the query's workbook, or null.
  KcWorkbookTableList* GetWorkbookTables() const;
  // After a load: each box belongs to this diagram, and the box tables'
  // columns are typed and expanded against the diagram's data types.
  void LinkCatalogueCopies();

  // --------------------------------------------------------------- records
  void Serialize(CArchive& ar) override;
  void SerializeGrid(CArchive& ar);
  // The inline form of query records 0x104 and 0x105: refused.
  [[noreturn]] void SerializeEarlyForm(CArchive& ar);

 private:
  // Deletes the elements of the three catalogue copies.
  void DeleteCatalogueCopies();
  // The button-face fill of the area grown by 1 (into grown); without a
  // brush, 30419 and false.
  static bool FillBackground(CDC* pDC, const CRect& area, CRect& grown);

  KcQueryTablesView* m_pTablesView = nullptr;
  KcQueryGridView* m_pGridView = nullptr;
  CSize m_extent{kMinExtent, kMinExtent};
  KcQuery* m_pQuery = nullptr;
  int m_bValidDiagram = 1;
  BYTE m_bNamesAdjusted = 0;
  KcQueryModel* m_pQueryModel = nullptr;
  KcQueryListBoxInfoList m_boxes;
  KcQueryLineList m_lines;
  KcQueryGridCells m_cells;
  std::vector<int> m_columnWidths;
  int m_nColumnCount = kGridColumns;
  KcWorkbookAggregateList m_aggregates;
  KcWorkbookOperatorList m_operators;
  KcWorkbookDatatypeList m_datatypes;
  CSize m_parameterListSize{0, 0};
  int m_bParameterListVisible = 1;
  bool m_bHideTableRow = false;
  bool m_bHideOwnerRow = true;
  bool m_bHideAggregateRow = false;
  bool m_bHideKeySequenceRow = false;
  CString m_strDescription;
  CString m_strMaxRecords;
  BYTE m_bUniqueResults = 0;
};

// The diagram record of query records from 0x106 on.
void WriteQueryDiagramObj(CArchive& ar, KcQueryDiagramObj* pDiagram);
// A new diagram read from the record (deleted again when the read fails).
KcQueryDiagramObj* ReadQueryDiagramObj(CArchive& ar);
