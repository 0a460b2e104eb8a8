/*
 * Keeps the design grid's cells, column widths and column count in step, lists the query's output
 * columns, and stores and loads the diagram as one versioned record. Serialize fixes the order of
 * the parts and hands the grid to SerializeGrid. On loading it ends with LinkCatalogueCopies,
 * which needs both the boxes and the data types already read. Grid columns run from 0, so there is
 * one width more than the column count. Records with an unexpected version are refused by
 * exception.
 */
#include "client/korbench/query/diagram/query_diagram.h"

#include "client/korbench/query/diagram/query_grid_view.h"

#include "client/korbench/query/column.h"
#include "client/korbench/query/query.h"
#include "datapak/archive_bounds.h"
#include "gpk/props/file_format_exception.h"
#include "sqlmodel/query_model.h"
#include "workbook/workbook_table.h"

namespace {

[[noreturn]] void RefuseDiagramRecord() { KcFileFormatException::Throw(KcFileFormatException::unknownFormat); }

// Any non-zero byte counts as true, although Serialize writes only 0 or 1.
bool ReadFlag(CArchive& ar) {
  BYTE byValue = 0;
  ar >> byValue;
  return byValue != 0;
}

// Takes exactly eight bytes, cx before cy, matching the int32_t pairs that Serialize writes.
void ReadSize(CArchive& ar, CSize& size) {
  int32_t cx = 0;
  int32_t cy = 0;
  ar >> cx >> cy;
  size = CSize(cx, cy);
}

// Each pointer leaves the list before its object is deleted, so the list ends empty and holds no
// dangling element.
template <class List>
void DeleteListItems(List& list) {
  while (!list.IsEmpty()) delete list.RemoveHead();
}

}  // namespace

KcQueryDiagramObj::KcQueryDiagramObj() { ResetGrid(kGridColumns, kGridRows); }

KcQueryDiagramObj::KcQueryDiagramObj(KcQuery* pQuery) : KcQueryDiagramObj() { AttachQuery(pQuery); }

KcQueryDiagramObj::~KcQueryDiagramObj() {
  m_lines.DeleteAll();
  m_boxes.DeleteAll();
  delete m_pQueryModel;
  DeleteCatalogueCopies();
}

void KcQueryDiagramObj::DeleteCatalogueCopies() {
  DeleteListItems(m_aggregates);
  DeleteListItems(m_operators);
  DeleteListItems(m_datatypes);
}

// Does not leave a query attached earlier; call DetachQuery first when changing queries, or the
// old one keeps this observer.
void KcQueryDiagramObj::AttachQuery(KcQuery* pQuery) {
  m_pQuery = pQuery;
  if (pQuery != nullptr) pQuery->AddObserver(this);
}

void KcQueryDiagramObj::DetachQuery() {
  if (m_pQuery == nullptr) return;
  m_pQuery->RemoveObserver(this);
  m_pQuery = nullptr;
}

KcProjectDoc* KcQueryDiagramObj::GetDocument() const {
  return m_pQuery != nullptr ? m_pQuery->GetDocument() : nullptr;
}

void KcQueryDiagramObj::ResetGrid(int nColumns, int nRows) {
  m_nColumnCount = nColumns;
  m_cells.SetColCount(nColumns);
  m_cells.SetRowCount(nRows);
  // Column 0 has a width too, so 12 field columns give 13 entries and nColumn indexes the vector
  // directly.
  m_columnWidths.assign(static_cast<size_t>(nColumns) + 1, kDefaultColumnWidth);
}

void KcQueryDiagramObj::ResizeGrid(int nColumns, int nRows) {
  m_cells.SetColCount(nColumns);
  m_cells.SetRowCount(nRows);
  m_columnWidths.resize(static_cast<size_t>(nColumns) + 1, kDefaultColumnWidth);
  m_nColumnCount = nColumns;
}

// Does nothing when the grid already agrees, so a repeated call does not ask the grid control for
// a second column.
void KcQueryDiagramObj::SetCountStar(bool bWanted) {
  if (HasCountStar() != bWanted && m_pGridView != nullptr) m_pGridView->GetGrid().SetCountAllColumn(bWanted);
}

int KcQueryDiagramObj::GetColumnWidth(int nColumn) const {
  return nColumn >= 0 && nColumn <= m_nColumnCount ? m_columnWidths[static_cast<size_t>(nColumn)] : 0;
}

bool KcQueryDiagramObj::GetOutputColumns(KcColumnDLP* pColumns, bool bAllowTrailingStar) const {
  // The designer shown: its live cells answer.
  if (m_pGridView != nullptr && GetFramePage() == 1)
    return m_pGridView->GetGrid().CollectColumns(pColumns, bAllowTrailingStar);
  // From the stored cells: fields "T.A", empty, "*" give two columns and true when a trailing star
  // is allowed. With "*" before "T.A", the second used column finds bStarSeen set, so the list is
  // emptied and the answer is false.
  bool bStarSeen = false;
  for (int nColumn = 1; nColumn <= m_nColumnCount; ++nColumn) {
    const CString strField = m_cells.GetValue(kFieldRow, nColumn);
    if (strField.IsEmpty()) continue;
    // A star with an aggregate, such as COUNT, is an ordinary output column and may stand
    // anywhere.
    const bool bPlainStar = strField == "*" && m_cells.GetValue(kAggregateRow, nColumn).IsEmpty();
    if (bStarSeen || (bPlainStar && !bAllowTrailingStar)) {
      pColumns->RemoveAll();
      return false;
    }
    bStarSeen = bPlainStar;
    CString strName = m_cells.GetValue(kDisplayNameRow, nColumn);
    if (strName.IsEmpty()) strName = strField;
    auto* pColumn = new KcColumn(strName, strField);
    pColumns->AddTail(pColumn);
    pColumn->Release();
  }
  return true;
}

// Works in two passes: the columns of all box tables get their data type first, then one
// ExpandColumns call handles the collected tables. A box without a table still learns its diagram
// but is otherwise skipped.
void KcQueryDiagramObj::LinkCatalogueCopies() {
  KcWorkbookTableList tables;
  for (POSITION position = m_boxes.GetHeadPosition(); position != nullptr;) {
    KcQueryListBoxInfo* pBox = m_boxes.GetNext(position);
    pBox->SetDiagram(this);
    KcWorkbookTable* pTable = pBox->GetTable();
    if (pTable == nullptr) continue;
    for (POSITION column = pTable->GetColumnList()->GetHeadPosition(); column != nullptr;)
      pTable->GetColumnList()->GetNext(column)->SetupDataType(&m_datatypes);
    tables.AddTail(pTable);
  }
  ExpandColumns(&tables, &m_datatypes);
  tables.RemoveAll();
}

void KcQueryDiagramObj::SerializeGrid(CArchive& ar) {
  const int nRows = m_cells.GetRowCount();
  const int nColumns = m_cells.GetColCount();
  if (ar.IsStoring()) {
    ar << kGridVersion << static_cast<int32_t>(nRows) << static_cast<int32_t>(nColumns);
    for (int nColumn = 0; nColumn <= nColumns; ++nColumn) {
      // GetColumnWidth answers 0 beyond m_nColumnCount, so a cell store with more columns than
      // widths is still written in full.
      ar << static_cast<int32_t>(GetColumnWidth(nColumn));
      for (int nRow = 1; nRow <= nRows; ++nRow) ar << m_cells.GetValue(nRow, nColumn);
    }
    return;
  }
  WORD wVersion = 0;
  ar >> wVersion;
  if (wVersion != 0x200 && wVersion != kGridVersion) RefuseDiagramRecord();
  int32_t nReadRows = 0;
  int32_t nReadColumns = 0;
  ar >> nReadRows >> nReadColumns;
  // Every cell takes at least a byte: no count can ask for more cells than
  // the record still holds.
  if (nReadRows < 0 || nReadColumns < 0) RefuseDiagramRecord();
  // The operands are widened before the addition and multiplication, so large counts cannot
  // overflow int. For 9 rows and 12 columns, column 0 included, 9 * 13 = 117 bytes must remain.
  korvane::RequireArchiveBytes(ar, static_cast<ULONGLONG>(nReadRows) * (static_cast<ULONGLONG>(nReadColumns) + 1));
  ResetGrid(nReadColumns, nReadRows);
  CString strCell;
  // The older block runs row by row and has no widths, so the defaults set by ResetGrid stay.
  if (wVersion == 0x200) {
    for (int nRow = 1; nRow <= nReadRows; ++nRow)
      for (int nColumn = 0; nColumn <= nReadColumns; ++nColumn) {
        korvane::ReadArchiveString(ar, strCell);
        m_cells.SetValue(nRow, nColumn, strCell);
      }
    return;
  }
  // Four bytes for each width: 12 columns need 13 * 4 = 52.
  korvane::RequireArchiveBytes(ar, (static_cast<ULONGLONG>(nReadColumns) + 1) * 4);
  for (int nColumn = 0; nColumn <= nReadColumns; ++nColumn) {
    int32_t nWidth = 0;
    ar >> nWidth;
    m_columnWidths[static_cast<size_t>(nColumn)] = nWidth;
    for (int nRow = 1; nRow <= nReadRows; ++nRow) {
      korvane::ReadArchiveString(ar, strCell);
      m_cells.SetValue(nRow, nColumn, strCell);
    }
  }
}

void KcQueryDiagramObj::Serialize(CArchive& ar) {
  if (ar.IsStoring()) {
    ar << kRecordVersion;
  } else {
    WORD wVersion = 0;
    ar >> wVersion;
    if (wVersion != kRecordVersion) RefuseDiagramRecord();
  }
  m_boxes.Serialize(ar);
  m_lines.Serialize(ar);
  SerializeGrid(ar);
  m_aggregates.Serialize(ar);
  m_operators.Serialize(ar);
  m_datatypes.Serialize(ar);
  if (ar.IsStoring()) {
    ar << static_cast<int32_t>(m_extent.cx) << static_cast<int32_t>(m_extent.cy)
       << static_cast<int32_t>(m_parameterListSize.cx) << static_cast<int32_t>(m_parameterListSize.cy)
       << m_strDescription << m_strMaxRecords;
    // This order must match the ReadFlag calls below; the literal true fills the reserved byte.
    for (bool bFlag : {m_bHideTableRow, m_bHideOwnerRow, m_bHideAggregateRow, m_bHideKeySequenceRow,
                       m_bUniqueResults != 0, true, m_bValidDiagram != 0})
      ar << static_cast<BYTE>(bFlag ? 1 : 0);
    return;
  }
  ReadSize(ar, m_extent);
  ReadSize(ar, m_parameterListSize);
  korvane::ReadArchiveString(ar, m_strDescription);
  korvane::ReadArchiveString(ar, m_strMaxRecords);
  m_bHideTableRow = ReadFlag(ar);
  m_bHideOwnerRow = ReadFlag(ar);
  m_bHideAggregateRow = ReadFlag(ar);
  m_bHideKeySequenceRow = ReadFlag(ar);
  m_bUniqueResults = ReadFlag(ar) ? 1 : 0;
  // The value is dropped, but the byte must be consumed or the valid flag would be read from the
  // reserved position.
  ReadFlag(ar);
  m_bValidDiagram = ReadFlag(ar) ? 1 : 0;
  LinkCatalogueCopies();
}

void KcQueryDiagramObj::SerializeEarlyForm(CArchive&) { RefuseDiagramRecord(); }

void WriteQueryDiagramObj(CArchive& ar, KcQueryDiagramObj* pDiagram) { pDiagram->Serialize(ar); }

// The diagram returned has no query yet, so GetDocument answers null until AttachQuery is called.
// The caller owns it.
KcQueryDiagramObj* ReadQueryDiagramObj(CArchive& ar) {
  auto* pDiagram = new KcQueryDiagramObj;
  try {
    pDiagram->Serialize(ar);
  } catch (...) {
    delete pDiagram;
    throw;
  }
  return pDiagram;
}

// Column 0 is included, so 13 widths mean a column count of 12. An empty vector is ignored, as it
// would give a count of -1. The cell store's own column count is not changed here.
void KcQueryDiagramObj::SetColumnWidths(const std::vector<int>& widths) {
  if (widths.empty()) return;
  m_columnWidths = widths;
  m_nColumnCount = static_cast<int>(widths.size()) - 1;
}

// Column 0 holds the two filters and cannot be displaced. With 12 columns, nColumn 13 is accepted
// and appends at the end of the 13 widths.
void KcQueryDiagramObj::InsertGridColumns(int nColumn, int nCount) {
  if (nCount <= 0 || nColumn < 1 || nColumn > m_nColumnCount + 1) return;
  m_cells.InsertCols(nColumn, nCount);
  m_columnWidths.insert(m_columnWidths.begin() + nColumn, static_cast<size_t>(nCount), kDefaultColumnWidth);
  m_nColumnCount += nCount;
}

// Cells, widths and count shrink together, so later columns keep their own widths under their new
// numbers. Column 0 is refused.
void KcQueryDiagramObj::RemoveGridColumn(int nColumn) {
  if (nColumn < 1 || nColumn > m_nColumnCount) return;
  m_cells.RemoveCol(nColumn);
  m_columnWidths.erase(m_columnWidths.begin() + nColumn);
  --m_nColumnCount;
}
