// The design view's insert commands beside the factory ranges: a graph
// through the graph wizard, an axis or a data set under the selected graph,
// an alignment window, a table; and the current panel, into which the
// factory insertions go when the level shows one.
#include "client/korbench/design/design_view.h"

#include <algorithm>
#include <memory>

#include "axl/charts3d/chart_prop_ids.h"
#include "client/korbench/design/insert_child_cmds.h"
#include "client/korbench/design/table_insert_dlg.h"
#include "client/korbench/factories/control_node_factories.h"
#include "client/korbench/factories/drawing_model.h"
#include "client/korbench/factories/shape_node_factory.h"
#include "client/korbench/graphwizard/graph_wizard.h"
#include "client/korbench/graphwizard/table_graph.h"
#include "client/korbench/nodes/data/query_link_node.h"
#include "client/korbench/nodes/groups/group_node.h"
#include "client/korbench/nodes/groups/panel_node.h"
#include "client/korbench/nodes/groups/table_nodes.h"
#include "client/korbench/nodes/shapes/text_node.h"
#include "client/korbench/nodes/shape_node.h"
#include "client/korbench/project/project_doc.h"
#include "client/korbench/scene/axis_locator_map.h"
#include "client/korbench/scene/drawing_level.h"
#include "datapak/ref_lock.h"
#include "datapak/ui_utilities.h"
#include "resources/korbenchres/design_view.h"
#include "resources/korbenchres/resource.h"

namespace {
namespace design_view_insert {

// The new subtree's names, made apart from the level's and from each other.
void NameApart(KcDrawingLevel* level, KcDrawingNode* node) {
  // A name without a number gets one first, so "Label" goes in as "Label1" even when nothing else
  // has that name.
  if (KcPropertyBag::StripTrailingDigits(node->GetName()) == node->GetName()) node->SetName(node->GetName() + "1");
  KcDrawingNodeDLP subtree;
  {
    KcDrawingNodeDLP top;
    top.AddTail(node);
    // Children are renamed along with the node, since a factory may build a whole group whose
    // inner names clash as well.
    CollectAllNodes(top, subtree);
  }
  CStringArray taken;
  for (POSITION position = subtree.GetHeadPosition(); position != nullptr;) {
    KcDrawingNode* member = subtree.GetNext(position);
    // Two lookups are needed: the subtree is not in the level yet, so FindNode cannot see the
    // names given to its earlier members. Those are in `taken`, and names that differ only in case
    // count as equal.
    bool clash = level->FindNode(member->GetName(), false) != nullptr;
    for (INT_PTR i = 0; i < taken.GetSize() && !clash; ++i) clash = taken[i].CompareNoCase(member->GetName()) == 0;
    if (clash) {
      CString name;
      // The number is dropped before a new one is sought, so a clashing "Label1" becomes, say,
      // "Label2" and not "Label11".
      level->MakeNumberedName(name, KcPropertyBag::StripTrailingDigits(member->GetName()), &taken);
      member->SetName(name);
    }
    // Added after the renaming, so that the list holds the name the member really ends up with.
    taken.Add(member->GetName());
  }
}

}  // namespace design_view_insert
}  // namespace

using namespace design_view_insert;

// Null means that new nodes go straight into the level. OnInsertGraph also uses that answer to
// decide whether to centre the graph.
KcPanelNode* KcDesignView::GetCurrentPanel() const {
  if (m_level == nullptr) return nullptr;
  KcAxisLocatorMap* entry = m_level->GetAxisMap().Find(m_xAxis, m_yAxis, false);
  if (entry == nullptr) return nullptr;
  const KcDrawingNodeDLP& nodes = m_level->GetChildren();
  // Goes from the last child backwards, and the first one that belongs to the view's current axes
  // settles the answer: itself if it is a panel, else its parent if that is one, else null.
  // Children before it are not looked at.
  for (POSITION position = nodes.GetTailPosition(); position != nullptr;) {
    KcDrawingNode* node = nodes.GetPrev(position);
    if (entry->m_nodes.Find(node) == nullptr) continue;
    if (auto* panel = dynamic_cast<KcPanelNode*>(node)) return panel;
    return dynamic_cast<KcPanelNode*>(node->GetParent());
  }
  return nullptr;
}

// The caller must have made sure of a document and a level; both are used here untested. The
// pointer returned is borrowed: the caller must not release it.
KcDrawingNode* KcDesignView::InsertIntoPanel(KcShapeNodeFactory* factory, KcPanelNode* panel) {
  KcProjectDoc* document = GetProjectDoc();
  KcDrawingNode* node = m_level->MakeFactoryNode(document, factory);
  if (node == nullptr) return nullptr;
  NameApart(m_level, node);
  if (!document->InsertShape(m_level, node, panel, nullptr, m_xAxis, m_yAxis)) {
    // A refused node is detached from the document before its last reference here goes.
    node->SetDocument(nullptr);
    node->Release();
    return nullptr;
  }
  // The level holds the node now.
  node->Release();
  return node;
}

// Two selected graphs count as none: the child commands need a single parent.
KcGraphNode* KcDesignView::GetSelectedGraph() const {
  return m_selection.GetCount() == 1 ? dynamic_cast<KcGraphNode*>(m_selection.GetHead()) : nullptr;
}

void KcDesignView::OnUpdateInsertAxis(CCmdUI* pCmdUI) {
  KcGraphNode* graph = GetSelectedGraph();
  pCmdUI->Enable(graph != nullptr && graph->CanAddAxis(nullptr));
}

void KcDesignView::OnUpdateInsertDataSet(CCmdUI* pCmdUI) {
  KcGraphNode* graph = GetSelectedGraph();
  pCmdUI->Enable(graph != nullptr && graph->CanAddDataSet(nullptr));
}

// Takes over the caller's reference to the command and releases it on every path, so callers pass
// a fresh object and do not touch it again. A failed insertion is not recorded and leaves no undo
// step.
void KcDesignView::RunInsertChild(KcInsertGraphChildCmd* command) {
  KcProjectDoc* document = GetProjectDoc();
  if (command->DoInsert(this) && document != nullptr) document->RecordCommand(command);
  command->Release();
}

void KcDesignView::OnInsertAxis() {
  KcGraphNode* graph = GetSelectedGraph();
  if (graph == nullptr || m_level == nullptr) return;
  RunInsertChild(new KcInsertAxisCmd(GetProjectDoc(), GetDrawing(), m_level, graph));
}

void KcDesignView::OnInsertDataSet() {
  KcGraphNode* graph = GetSelectedGraph();
  if (graph == nullptr || m_level == nullptr) return;
  RunInsertChild(new KcInsertDatasetCmd(GetProjectDoc(), GetDrawing(), m_level, graph));
}

void KcDesignView::OnInsertAlignmentWindow() {
  KcDrawingModel* model = GetDrawingModel();
  InsertFromFactory(model != nullptr ? model->FindPanelFactory(10) : nullptr, true);
}

void KcDesignView::OnUpdateInsertTable(CCmdUI* pCmdUI) { pCmdUI->Enable(m_selection.IsEmpty()); }

void KcDesignView::OnInsertTable() {
  // The same condition as in the update handler, tested again in case the command arrives without
  // the menu having been updated.
  if (!m_selection.IsEmpty()) return;
  InsertFromFactory(KcTableFactory::GetPaletteFactory(), true);
}

void KcDesignView::OnInsertGraph() {
  KcProjectDoc* document = GetProjectDoc();
  if (document == nullptr || m_level == nullptr) return;
  // The unique_ptr keeps the wizard until the method returns, past the last use of the factory it
  // hands out.
  std::unique_ptr<KiGraphWizard> wizard(KiGraphWizard::Create(this, document, 0, 1, 1));
  if (wizard == nullptr || wizard->DoModal() != KiGraphWizard::kFinish) return;
  KcShapeNodeFactory* factory = wizard->GetFactory();
  KcQueryLinkNode* link = wizard->CreateQueryLinkNode();
  if (link == nullptr || factory == nullptr) {
    // The link came with a reference that belongs to this method, so it is released here as well
    // as after the build.
    if (link != nullptr) link->Release();
    return;
  }
  // Done before the build, so that the factory gets a link already bound to the scene's
  // parameters.
  BindToSceneParameters(link, m_level);
  KcDrawingNode* built = factory->BuildFromWizard(document, link, m_level);
  link->Release();
  if (built == nullptr) return;
  // The wizard's reference goes when the command ends; the level takes its own.
  TRefLock<KcDrawingNode> holdBuilt(built);
  // The lock must hold the node before this line, which gives up the reference from the build; the
  // node is still needed below.
  built->Release();
  // A chart control draws its border.
  if (auto* control = dynamic_cast<KcControlNodeFactory*>(factory))
    built->SetNumberProperty(GetChartPropId(control->GetResourceId(), ChartBorderType), 1);
  KcPanelNode* panel = GetCurrentPanel();
  KcDrawingNodeDLP nodes;
  nodes.AddTail(built);
  KcDrawingNodeDLP prepared;
  // The node to insert is the one PasteNodes puts into `prepared`, not necessarily `built` itself;
  // everything after this works on that one.
  if (!m_level->PasteNodes(nodes, panel, prepared) || prepared.IsEmpty()) {
    CString text;
    text.LoadString(IDS_MAKING_ELEMENT_FAILED);
    KcUtils::KorMessageBox(text, AfxGetAppName(), MB_OK | MB_ICONEXCLAMATION);
    return;
  }
  KcDrawingNode* graph = prepared.GetHead();
  if (!document->InsertShape(m_level, graph, panel, nullptr, m_xAxis, m_yAxis)) {
    // No Release here, unlike in InsertIntoPanel: `graph` is borrowed from `prepared`, which drops
    // its own reference when it goes.
    graph->SetDocument(nullptr);
    return;
  }
  // The cast below is unchecked and rests on this test.
  if (!graph->IsShape()) return;
  auto* shape = static_cast<KcShapeNode*>(graph);
  // Built about the origin, the graph stands in the middle of the visible
  // area, apart from the nodes there.
  if (panel == nullptr && m_pCanvas != nullptr && GetSafeHwnd() != nullptr) {
    KcWPoint world;
    GetCenter(world);
    KcWPoint inches;
    m_pCanvas->WorldPointToInches(&world, &inches, false);
    // As the graph lies about the origin, the centre's coordinates are at the same time the
    // distance to move: a centre at (4, 3) inches moves it by 4 and 3.
    if (inches.x != 0.0 || inches.y != 0.0) shape->MoveBy(inches);
  }
  // Set just for the OnShapeCreated call and cleared right after it, so that later insertions are
  // not affected. Inside a panel the graph is not placed apart.
  m_placeApart = panel == nullptr;
  OnShapeCreated(factory, shape, nullptr);
  m_placeApart = false;
}

// ------------------------------------------------------------ table cells

namespace {
namespace design_view_insert {

// The default height of a new row's cells: 15 points.
constexpr double kDefaultRowHeight = 15.0 / 72.0;

// The position of the item among the list's members of the class.
template <class Member>
int IndexAmong(const KcDrawingNodeDLP& list, const KcDrawingNode* item) {
  // Nodes of other classes do not take up an index: in a list of row, text, row the second row has
  // index 1. The result is -1 when the item is missing or not of the class.
  int index = 0;
  for (POSITION position = list.GetHeadPosition(); position != nullptr;) {
    KcDrawingNode* node = list.GetNext(position);
    if (dynamic_cast<Member*>(node) == nullptr) continue;
    if (node == item) return index;
    ++index;
  }
  return -1;
}

template <class Member>
int CountOf(const KcDrawingNodeDLP& list) {
  int count = 0;
  for (POSITION position = list.GetHeadPosition(); position != nullptr;)
    if (dynamic_cast<Member*>(list.GetNext(position)) != nullptr) ++count;
  return count;
}

// The list's member of the class at the index, or null.
template <class Member>
Member* MemberAt(const KcDrawingNodeDLP& list, int index) {
  // The index counts down only on members of the class, because && stops before the decrement for
  // other nodes. An index equal to the number of members gives null, which the insert commands use
  // when they add after the last one.
  for (POSITION position = list.GetHeadPosition(); position != nullptr;)
    if (auto* member = dynamic_cast<Member*>(list.GetNext(position)); member != nullptr && index-- == 0) return member;
  return nullptr;
}

// Names the node with the first number free in the level and in `taken`.
void NameNumbered(KcDrawingLevel* level, KcDrawingNode* node, CStringArray& taken) {
  CString name;
  level->MakeNumberedName(name, KcPropertyBag::StripTrailingDigits(node->GetName()), &taken);
  node->SetName(name);
  // The new nodes are not in the level yet, so without this entry two made in a row could get the
  // same number.
  taken.Add(name);
}

// The cell comes back with its creation reference; the caller puts it into a row or a list and
// then releases it. A width of 0 leaves the cell's width unset.
KcTableCellNode* NewCell(KcDrawingLevel* level, CStringArray& taken, double width) {
  auto* cell = new KcTableCellNode;
  NameNumbered(level, cell, taken);
  if (width > 0) cell->SetWidth(KcDimension(width));
  cell->SetHeight(KcDimension(kDefaultRowHeight));
  cell->SetHorizontalAlignment(0);
  return cell;
}

}  // namespace design_view_insert
}  // namespace

// All or nothing: one node that is not a cell, or that belongs to another table, makes the answer
// false. Either pointer may be null, as in the update handler, which needs only the answer.
bool KcDesignView::GetSelectedTableCells(KcDrawingNodeDLP* cells, KcTableNode** table) const {
  if (m_selection.IsEmpty()) return false;
  KcTableNode* common = nullptr;
  // Gathered apart from the caller's list, which therefore stays untouched when a later node fails
  // the test.
  KcDrawingNodeDLP found;
  for (POSITION position = m_selection.GetHeadPosition(); position != nullptr;) {
    KcDrawingNode* node = m_selection.GetNext(position);
    auto* cell = dynamic_cast<KcTableCellNode*>(node);
    // A text in a special cell stands for the cell.
    auto* text = dynamic_cast<KcTextNode*>(node);
    if (cell == nullptr && text != nullptr && text->IsInSpecialTableCell())
      cell = dynamic_cast<KcTableCellNode*>(node->GetParent());
    KcTableNode* owner = cell != nullptr ? cell->GetParentTable(true) : nullptr;
    if (owner == nullptr || (common != nullptr && owner != common)) return false;
    common = owner;
    // A cell and the text inside it may both be selected; the cell is still listed once.
    if (found.Find(cell) == nullptr) found.AddTail(cell);
  }
  if (cells != nullptr)
    for (POSITION position = found.GetHeadPosition(); position != nullptr;) cells->AddTail(found.GetNext(position));
  if (table != nullptr) *table = common;
  return true;
}

void KcDesignView::OnUpdateInsertTableCells(CCmdUI* pCmdUI) { pCmdUI->Enable(GetSelectedTableCells(nullptr, nullptr)); }

void KcDesignView::OnInsertTableRows() {
  KcDrawingNodeDLP cells;
  KcTableNode* table = nullptr;
  KcProjectDoc* document = GetProjectDoc();
  if (document == nullptr || !GetSelectedTableCells(&cells, &table)) return;
  int first = -1;
  int last = -1;
  int cellsPerRow = 1;
  for (POSITION position = cells.GetHeadPosition(); position != nullptr;) {
    KcGroupNode* row = cells.GetNext(position)->GetParent();
    const int index = IndexAmong<KcTableRowNode>(table->GetChildren(), row);
    // A row that is not a direct child of the table has no index there and is passed over. If that
    // leaves no row at all, the command ends before the dialog.
    if (index < 0) continue;
    first = first < 0 ? index : std::min(first, index);
    last = std::max(last, index);
    // New rows get as many cells as the fullest of the selected rows, and at least one.
    cellsPerRow = std::max(cellsPerRow, CountOf<KcTableCellNode>(row->GetChildren()));
  }
  if (first < 0) return;
  KcTableInsertCellsDlg dialog(KcTableInsertCellsDlg::Rows, this);
  if (dialog.DoModal() != IDOK) return;
  // With rows 1 and 3 selected, counted from 0, "before" gives 1 and "after" gives 4: the new rows
  // go outside the selected span, not into it.
  const int at = dialog.InsertsBefore() ? first : last + 1;
  KcTableRowNode* neighbour = MemberAt<KcTableRowNode>(table->GetChildren(), at);
  CStringArray taken;
  KcDrawingNodeDLP rows;
  for (int made = 0; made < dialog.GetCount(); ++made) {
    auto* row = new KcTableRowNode;
    NameNumbered(m_level, row, taken);
    for (int column = 0; column < cellsPerRow; ++column) {
      KcTableCellNode* cell = NewCell(m_level, taken, 0);
      row->InsertChild(cell, nullptr);
      // The row holds the cell from here on, as the list below holds the row, so the creation
      // references can go.
      cell->Release();
    }
    rows.AddTail(row);
    row->Release();
  }
  document->InsertShapes(m_level, rows, table, neighbour, m_xAxis, m_yAxis);
}

// Serves two commands: whole columns, where every row of the table gets new cells, and single
// cells, where only the rows with a selected cell do.
void KcDesignView::InsertTableColumns(bool selectedRowsOnly) {
  KcDrawingNodeDLP cells;
  KcTableNode* table = nullptr;
  KcProjectDoc* document = GetProjectDoc();
  if (document == nullptr || !GetSelectedTableCells(&cells, &table)) return;
  int first = -1;
  int last = -1;
  double width = 0;
  KcDrawingNodeDLP rows;
  for (POSITION position = cells.GetHeadPosition(); position != nullptr;) {
    // The unchecked cast is sound because GetSelectedTableCells lists nothing but table cells.
    auto* cell = static_cast<KcTableCellNode*>(cells.GetNext(position));
    KcGroupNode* row = cell->GetParent();
    const int index = IndexAmong<KcTableCellNode>(row->GetChildren(), cell);
    first = first < 0 ? index : std::min(first, index);
    last = std::max(last, index);
    // The last selected cell with a width of its own decides the width of the new ones; if there
    // is none, 1.0 is used.
    if (const double cellWidth = cell->GetCellWidth(); cellWidth != 0) width = cellWidth;
    // Each row is listed once, however many of its cells are selected; otherwise it would get the
    // new cells several times.
    if (rows.Find(row) == nullptr) rows.AddTail(row);
  }
  if (width == 0) width = 1.0;
  KcTableInsertCellsDlg dialog(selectedRowsOnly ? KcTableInsertCellsDlg::Cells : KcTableInsertCellsDlg::Columns,
                               this);
  if (dialog.DoModal() != IDOK) return;
  const int at = dialog.InsertsBefore() ? first : last + 1;
  if (!selectedRowsOnly) {
    // For whole columns the selected rows served only to find the position; the table's full list
    // of rows takes their place.
    rows.RemoveAll();
    for (POSITION position = table->GetChildren().GetHeadPosition(); position != nullptr;)
      if (auto* row = dynamic_cast<KcTableRowNode*>(table->GetChildren().GetNext(position))) rows.AddTail(row);
  }
  // Shared by all the rows, so that names given in one row are not given again in the next.
  CStringArray taken;
  for (POSITION position = rows.GetHeadPosition(); position != nullptr;) {
    auto* row = static_cast<KcGroupNode*>(rows.GetNext(position));
    KcDrawingNodeDLP made;
    for (int count = 0; count < dialog.GetCount(); ++count) {
      KcTableCellNode* cell = NewCell(m_level, taken, width);
      made.AddTail(cell);
      cell->Release();
    }
    // The neighbour is looked up in each row anew, since rows may differ in length. With position
    // 3, a row of five cells has a neighbour, while a row of two has none and null is passed.
    document->InsertShapes(m_level, made, row, MemberAt<KcTableCellNode>(row->GetChildren(), at), m_xAxis, m_yAxis);
  }
}

void KcDesignView::OnInsertTableColumns() { InsertTableColumns(false); }

void KcDesignView::OnInsertTableCells() { InsertTableColumns(true); }
