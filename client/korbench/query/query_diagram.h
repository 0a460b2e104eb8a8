// The query diagram that every studio query owns: the table boxes and join
// lines of the tables view, the design grid's cells and column widths, the
// query's options (distinct rows, row limit, description, hidden grid rows),
// copies of its workbook's aggregates, operators and data types, the
// "valid" flag that says whether it still describes the query's SQL, and its
// records. It observes its query. The views, the commands, and the building
// of a query model from the grid (and back) join with the query designer;
// until then the diagram holds no model and takes none.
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

#include "client/korbench/query/query_boxes.h"
#include "client/korbench/query/query_grid_cells.h"
#include "client/korbench/query/query_observer.h"
#include "workbook/workbook_datatype.h"
#include "workbook/workbook_routines.h"

class KcColumnDLP;
class KcQuery;
class KcQueryModel;
class KcProjectDoc;

class KcQueryDiagramObj : public CObject, public KcQueryObserver {
 public:
  static constexpr WORD kRecordVersion = 0x200;
  static constexpr WORD kGridVersion = 0x201;
  static constexpr int kGridRows = 9;
  static constexpr int kGridColumns = 12;
  static constexpr int kDefaultColumnWidth = 128;
  static constexpr int kMinExtent = 1000;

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
  void OnQueryModified(KcQuery*, bool) override {}

  bool IsValid() const { return m_bValidDiagram != 0; }
  void SetValid(bool bValid) { m_bValidDiagram = bValid ? 1 : 0; }
  // The query model the diagram holds, or null; the diagram keeps it.
  KcQueryModel* BuildQueryModel() const { return m_pQueryModel; }
  // Whether the diagram took the model's design (none taken yet).
  bool LoadFromModel(const KcQueryModel*) { return false; }
  // One column reference per used grid column: its display name (else its
  // field) and its field. A plain star (field "*", no aggregate) is taken
  // only as the last used column and only when allowed; otherwise the list
  // is emptied and the answer is false.
  bool GetOutputColumns(KcColumnDLP* pColumns, bool bAllowTrailingStar) const;

  // ----------------------------------------------------------------- grid
  // The cell store gets the counts; the widths become columns + 1 of 128.
  void ResetGrid(int nColumns, int nRows);
  // The cell store gets the counts, keeping its texts and the widths of
  // columns that existed; new columns are 128 wide.
  void ResizeGrid(int nColumns, int nRows);
  KcQueryGridCells& GetCells() { return m_cells; }
  const KcQueryGridCells& GetCells() const { return m_cells; }
  int GetColumnCount() const { return m_nColumnCount; }
  // The width of column 0 to the column count, else 0.
  int GetColumnWidth(int nColumn) const;

  // ------------------------------------------------------------- settings
  KcQueryListBoxInfoList& GetBoxes() { return m_boxes; }
  KcQueryLineList& GetLines() { return m_lines; }
  KcWorkbookAggregateList& GetAggregates() { return m_aggregates; }
  KcWorkbookOperatorList& GetOperators() { return m_operators; }
  KcWorkbookDatatypeList& GetDatatypes() { return m_datatypes; }
  CSize GetExtent() const { return m_extent; }
  CSize GetParameterListSize() const { return m_parameterListSize; }
  bool IsParameterListVisible() const { return m_bParameterListVisible != 0; }
  bool GetHideTableRow() const { return m_bHideTableRow; }
  bool GetHideOwnerRow() const { return m_bHideOwnerRow; }
  bool GetHideAggregateRow() const { return m_bHideAggregateRow; }
  bool GetHideKeySequenceRow() const { return m_bHideKeySequenceRow; }
  const CString& GetDescription() const { return m_strDescription; }
  void SetDescription(const CString& strText) { m_strDescription = strText; }
  const CString& GetMaxRecords() const { return m_strMaxRecords; }
  void SetMaxRecords(const CString& strText) { m_strMaxRecords = strText; }
  bool GetUniqueResults() const { return m_bUniqueResults != 0; }
  void SetUniqueResults(bool bUnique) { m_bUniqueResults = bUnique ? 1 : 0; }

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
