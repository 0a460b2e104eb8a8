/*
 * Creates table nodes, either filled from a query or as an empty grid. CreateNode asks which one
 * is wanted: yes goes to the base factory and the wizard records, no to BuildPlainTable and its
 * dialog. BuildGraph and BuildPlainTable both make their rows with BuildRow, which numbers rows
 * and cells through counters owned by the caller. The columns record and the rows record carry the
 * settings, and a box dragged beforehand leaves its size in the rows record, with m_dragged
 * marking it until CreateNode is done.
 */
#include "client/korbench/graphwizard/table_graph.h"

#include <memory>

#include "axl/functions/string_functions.h"
#include "client/korbench/factories/drawing_model.h"
#include "client/korbench/nodes/data/data_node.h"
#include "client/korbench/nodes/groups/table_nodes.h"
#include "client/korbench/nodes/shapes/text_node.h"
#include "client/korbench/propsheet/insert_table_dlg.h"
#include "client/korbench/scene/drawing_level.h"
#include "datapak/ui_utilities.h"
#include "platform/afx/module_state.h"
#include "platform/user/message_box.h"
#include "resources/korbenchres/resource.h"

namespace {
namespace table_graph {

// The list owns its strings. Null entries stand for columns without text, and deleting null does
// nothing.
void FreeEntries(KcStringDLP& list) {
  while (!list.IsEmpty()) delete list.RemoveHead();
}

// The comparison is case-sensitive, and null entries never match.
bool Contains(const KcStringDLP& names, const CString& name) {
  for (POSITION position = names.GetHeadPosition(); position != nullptr;)
    if (const CString* entry = names.GetNext(position); entry != nullptr && *entry == name) return true;
  return false;
}

// Appends to the current name, so it must run once per node; a second call would add a second
// number.
void NameNumbered(KcDrawingNode* node, int number) {
  CString name;
  name.Format("%s%d", static_cast<LPCSTR>(node->GetName()), number);
  node->SetName(name);
}

}  // namespace table_graph
}  // namespace

using namespace table_graph;

// ---------------------------------------------------------------- records

KcTableOption1::~KcTableOption1() { FreeEntries(m_valueColumns); }

void KcTableOption1::SetColumns(const KcStringDLP& columns) {
  KcGrWizOption::SetColumns(columns);
  for (POSITION position = m_valueColumns.GetHeadPosition(); position != nullptr;) {
    const CString* entry = m_valueColumns.GetNext(position);
    if (entry == nullptr) break;
    if (!Contains(m_columnNames, *entry)) {
      FreeEntries(m_valueColumns);
      // FreeEntries has just emptied the list, so position no longer points to an element and the
      // loop has to end.
      break;
    }
  }
}

// The old entries are freed before the new ones are appended, so the argument must not be the
// record's own list.
void KcTableOption1::SetValueColumns(const KcStringDLP& columns) {
  FreeEntries(m_valueColumns);
  m_valueColumns.Append(&columns);
}

void KcTableOption1::ApplyBuildOptions(const KsGrWizBuildOptions& options) {
  KcStringDLP columns;
  // An empty value becomes a null entry, the same form the wizard page gives its placeholder.
  // Values A, empty and B make three columns, the middle one without text.
  for (const CString& value : options.values) columns.AddTail(value.IsEmpty() ? nullptr : new CString(value));
  SetValueColumns(columns);
  FreeEntries(columns);
}

// ---------------------------------------------------------------- factory

KcTableFactory::KcTableFactory() : KcGraphFactory(IDS_TABLE_NODE_NAME) {}

// Null when there is no drawing model or when the factory found under this name is of another
// type.
KcTableFactory* KcTableFactory::GetPaletteFactory() {
  KcDrawingModel* model = GetDrawingModel();
  if (model == nullptr) return nullptr;
  return dynamic_cast<KcTableFactory*>(model->FindFactory(IDS_TABLE_NODE_NAME, model->GetGraphFactories()));
}

bool KcTableFactory::CreateOptions(KcGrWizOptionDLP* list) {
  return MakeOptionsOnce(list, [this](KcGrWizOptionDLP& made) {
    // The order is fixed: GetColumnsOption takes the head, GetRowsOption the tail, and BuildGraph
    // asks for records 0 and 1.
    made.AddNew(NewColumnsOption());
    made.AddNew(NewRowsOption());
  });
}

KcTableOption1* KcTableFactory::GetColumnsOption() const {
  return m_options.IsEmpty() ? nullptr : dynamic_cast<KcTableOption1*>(m_options.GetHead());
}

KcTableOption2* KcTableFactory::GetRowsOption() const {
  // With a single record the tail would be the columns record, so two are required.
  return m_options.GetCount() < 2 ? nullptr : dynamic_cast<KcTableOption2*>(m_options.GetTail());
}

void KcTableFactory::OnCreateInBox(const KcWBox& box) {
  // The records are made here if needed, so that the dragged size has a place to go before
  // CreateNode runs.
  if (m_options.IsEmpty() && !CreateOptions(nullptr)) return;
  KcTableOption2* rows = GetRowsOption();
  if (rows == nullptr) return;
  rows->m_width = KcDimension(box.width());
  rows->m_height = KcDimension(box.height());
  m_dragged = true;
}

KcDrawingNode* KcTableFactory::CreateNode(KcProjectDoc* document, KcDrawingLevel* level) {
  if (GetTemplateNode() != nullptr) {
    // A template node is used without asking, and the drag is still marked as used up.
    m_dragged = false;
    return KcShapeNodeFactory::CreateNode(document, level);
  }
  CString question;
  question.LoadString(IDS_TABLE_FILL_QUESTION);
  // The last answer becomes the default button. Cancel leaves it unchanged and returns null.
  const UINT defaultButton = m_lastAnswerYes ? MB_DEFBUTTON1 : MB_DEFBUTTON2;
  const int answer =
      KcUtils::KorMessageBox(question, AfxGetAppName(), MB_YESNOCANCEL | MB_ICONQUESTION | defaultButton);
  KcDrawingNode* node = nullptr;
  if (answer == IDYES) {
    m_lastAnswerYes = true;
    node = KcGraphFactory::CreateNode(document, level);
  } else if (answer == IDNO) {
    m_lastAnswerYes = false;
    node = BuildPlainTable(document);
  }
  // Reached after yes, no and cancel alike, so an old box cannot propose rows for the next table.
  m_dragged = false;
  return node;
}

UINT KcTableFactory::ProposedRowCount(double draggedHeight) {
  // A box of no height (or a negative one) proposes one row, never a count
  // truncated to 0 or below.
  if (!(draggedHeight > 0)) return 1;
  // The fraction is dropped: a box 3.7 row heights tall proposes 3 rows, one of half a row height
  // proposes 1. The upper limit is needed because converting a double too large for UINT is
  // undefined.
  const double rows = draggedHeight / InitRowHeight;
  if (rows < 1) return 1;
  return rows >= 4294967295.0 ? 4294967295u : static_cast<UINT>(rows);
}

// The caller takes over what these return: BuildRow and the builders release rows and cells once
// the parent has them, and the dialog goes into a unique_ptr.
KcTableNode* KcTableFactory::NewTable() const { return new KcTableNode; }
KcTableRowNode* KcTableFactory::NewRow() const { return new KcTableRowNode; }
KcTableCellNode* KcTableFactory::NewCell() const { return new KcTableCellNode; }
KcInsertTableDlg* KcTableFactory::NewInsertDialog() const { return new KcInsertTableDlg; }

// These are starting values; BuildRow may then change the width, the weight and the horizontal
// alignment. The caller releases the node after inserting it.
KcTextNode* KcTableFactory::CreateCellTextNode(const CString& text, int number) {
  auto* node = new KcTextNode;
  node->SetFitWidth(true);
  node->SetFitHeight(true);
  node->SetFontSize(12);
  node->SetFixedSize(false);
  node->SetAnchor(3);
  node->SetHorzAlignment(0);
  node->SetVertAlignment(1);
  node->SetBorderFillFlag(false);
  node->SetBorderFillColor(0xFFFFFF);
  node->SetBorderPenStyle(5);
  node->SetMargins(0.04, 0.04, 0.02, 0.02);
  NameNumbered(node, number);
  node->SetTextValue(text);
  return node;
}

// Returns a row that the caller has to insert and release. The counters run on from row to row:
// two columns with title, header, data and footer rows give cell 1, cells 2 and 3, 4 and 5, and 6
// and 7, in rows 1 to 4. A refused call returns null and leaves both counters alone.
KcTableRowNode* KcTableFactory::BuildRow(int kind, int cells, int columns, double columnWidth, double tableWidth,
                                         const KcStringDLP* names, int& rowCounter, int& cellCounter) const {
  if (cells < 1 || columns < 1) return nullptr;
  KcTableRowNode* row = NewRow();
  NameNumbered(row, rowCounter++);
  POSITION column = names != nullptr ? names->GetHeadPosition() : nullptr;
  for (int index = 0; index < cells; ++index) {
    // Names advance in step with the cells. A null entry, or no list at all, leaves the cell
    // without a text node.
    const CString* name = column != nullptr ? names->GetNext(column) : nullptr;
    KcTableCellNode* cell = NewCell();
    NameNumbered(cell, cellCounter);
    cell->SetWidth(KcDimension(columnWidth));
    cell->SetHeight(KcDimension(InitRowHeight));
    if (kind == TitleRow) {
      // The title is one cell stretched over the table's columns.
      cell->SetColumnSpan(columns);
      cell->SetHorizontalAlignment(2);
    } else {
      cell->SetHorizontalAlignment(0);
    }
    row->InsertChild(cell, nullptr);
    // The row now holds the cell, so it can still be used below after this reference is given up.
    cell->Release();

    CString text;
    bool hasText = false;
    if (kind == TitleRow) {
      text.LoadString(IDS_TABLE_TITLE_TEXT);
      hasText = true;
    } else if ((kind == HeaderRow || kind == DataRow) && name != nullptr) {
      text = *name;
      hasText = true;
    }
    if (hasText) {
      KcTextNode* textNode = CreateCellTextNode(text, cellCounter);
      // The header shows the column's name as text; the data row looks the name up in the query.
      if (kind == DataRow) textNode->SetTextFormula(new KcSftnLookup(text));
      // A column width of 0 means no word wrap, and the text node then keeps the width it was
      // created with. The title gets the table's width because its cell spans the columns.
      if (columnWidth > 0) textNode->SetWidth(KcDimension(kind == TitleRow ? tableWidth : columnWidth));
      if (kind != DataRow) textNode->SetBold(true);
      textNode->SetHorzAlignment(kind == TitleRow ? 2 : 0);
      cell->InsertChild(textNode, nullptr);
      textNode->Release();
    }
    ++cellCounter;
  }
  return row;
}

KcDrawingNode* KcTableFactory::BuildGraph(KcProjectDoc* document, KcQueryLinkNode* link, KcDrawingLevel*) {
  KcGraphBuild build(this, document);
  if (!build.IsValid()) return nullptr;
  auto* columnsOption = build.Record<KcTableOption1>(0);
  auto* rows = build.Record<KcTableOption2>(1);
  if (columnsOption == nullptr || rows == nullptr) return nullptr;
  const KcStringDLP& names = columnsOption->m_valueColumns;
  const int columns = static_cast<int>(names.GetCount());
  // Also keeps the division by the column count below from dividing by zero.
  if (columns == 0) return nullptr;

  const double width = rows->m_width.Inches();
  TNodeRef<KcTableNode> table(NewTable());
  table->SetLocation(KcDimension(-0.5 * width), KcDimension(0.0));
  table->SetWidth(KcDimension(width));
  table->SetHorizontalAlignment(rows->m_alignment);

  // With word wrap, a width of 6 over 3 columns gives 2 per column; without it, 0 tells BuildRow
  // to leave the text widths alone.
  const double columnWidth = rows->m_wordWrap ? width / columns : 0.0;
  int rowCounter = 1;
  int cellCounter = 1;
  // The counters are captured by reference, so numbering continues across the calls and through
  // the data row.
  auto addRow = [&](int kind, int cells) {
    if (KcTableRowNode* row = BuildRow(kind, cells, columns, columnWidth, width, &names, rowCounter, cellCounter)) {
      table->InsertChild(row, nullptr);
      row->Release();
    }
  };
  if (BuildsRows() && rows->m_titleRow) addRow(TitleRow, 1);
  if (BuildsRows() && rows->m_headerRow) addRow(HeaderRow, columns);

  KcDrawingLevel* dataLevel = nullptr;
  // The data set goes in after the title and header rows and before the footer. The data row needs
  // the level it supplies, so this cannot move further down.
  TNodeRef<KcDataSetNode> dataSet(AddDataSet(table.Get(), link, &dataLevel));
  if (!dataSet || dataLevel == nullptr) return nullptr;
  if (BuildsRows()) {
    if (KcTableRowNode* row = BuildRow(DataRow, columns, columns, columnWidth, width, &names, rowCounter, cellCounter)) {
      // This row goes into the data set's level rather than the table itself, unlike the title,
      // header and footer rows.
      dataLevel->AddNode(row);
      row->Release();
    }
    if (rows->m_footerRow) addRow(FooterRow, columns);
  }
  return build.Finish(table);
}

KcDrawingNode* KcTableFactory::BuildPlainTable(KcProjectDoc* document) {
  if (m_options.IsEmpty() && !CreateOptions(nullptr)) return nullptr;
  KcTableOption2* rows = GetRowsOption();
  if (rows == nullptr) return nullptr;
  std::unique_ptr<KcInsertTableDlg> dialog(NewInsertDialog());
  dialog->m_minimumWidth = rows->m_width;
  dialog->m_alignment = rows->m_alignment;
  // Only a dragged box proposes a row count; otherwise the dialog keeps its own.
  if (m_dragged) dialog->m_rows = ProposedRowCount(rows->m_height.Inches());
  if (dialog->DoModal() != IDOK) return nullptr;
  // The accepted width and alignment go back into the record, so the next dialog starts from them.
  // Cancelling leaves the record unchanged.
  rows->m_width = dialog->m_minimumWidth;
  rows->m_alignment = dialog->m_alignment;
  const int columns = static_cast<int>(dialog->m_columns);
  const int rowCount = static_cast<int>(dialog->m_rows);
  if (columns < 1 || rowCount < 1) return nullptr;

  const double width = rows->m_width.Inches();
  double columnWidth = width / columns;
  // A minimum width of 0 would give cells of no width, so each column gets 1. Three columns then
  // total 3, and alignment 0 places the table at -1.5. With a width of 6 the columns are 2 wide
  // and the table sits at -3 for alignment 0, at 3 for alignment 1 and at 0 for others.
  if (columnWidth == 0) columnWidth = 1.0;
  const double total = columnWidth * columns;
  const double x = rows->m_alignment == 0 ? -0.5 * total : rows->m_alignment == 1 ? 0.5 * total : 0.0;
  KcTableNode* table = NewTable();
  table->SetLocation(KcDimension(x), KcDimension(0.0));
  table->SetWidth(KcDimension(width));
  table->SetHorizontalAlignment(rows->m_alignment);
  int rowCounter = 1;
  int cellCounter = 1;
  for (int made = 0; made < rowCount; ++made) {
    // No names are passed, so the cells stay without text.
    KcTableRowNode* row = BuildRow(PlainRow, columns, columns, columnWidth, width, nullptr, rowCounter, cellCounter);
    if (row == nullptr) continue;
    table->InsertChild(row, nullptr);
    row->Release();
  }
  // This path does not use KcGraphBuild, so the document is set here by hand before the table is
  // handed to the caller.
  table->SetDocument(document);
  return table;
}
