#include "client/korbench/nodes/groups/table_nodes.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "axl/stmts/creation_stmts.h"
#include "axl/world/table_obj.h"
#include "client/korbench/scene/drawing_visitor.h"
#include "client/korbench/nodes/shapes/geometric_nodes.h"
#include "client/korbench/nodes/shapes/graphic_node.h"
#include "client/korbench/nodes/shapes/text_node.h"
#include "client/korbench/nodes/grip.h"
#include "client/korbench/scene/drawing.h"
#include "client/korbench/nodes/data/data_node.h"
#include "client/korbench/scene/compile_scene_context.h"
#include "client/korbench/nodes/drawing_node_class.h"
#include "client/korbench/scene/scene_format_error.h"
#include "datapak/string_list.h"
#include "gpk/links/table_cell_obj.h"
#include "gpk/props/field_variant.h"
#include "gpk/props/multi_string.h"

namespace {

// Tables, rows and cells all write this same word behind their base record, so changing it touches
// three record kinds at once.
constexpr WORD kTableVersion = 0x0100;
// The text node class, and the table picture's item of the graph images.
constexpr DWORD kCaptionClass = 40;
constexpr int kTableImageItem = 9;

}  // namespace

// ------------------------------------------------------------------ table

void KcTableNode::GetClass(KcDrawingNodeClass& nodeClass) const { nodeClass.m_number = 6; }

bool KcTableNode::FillPropertyInfos(KcPropertyInfoDLP* infos) {
  if (infos == nullptr) return false;
  KcTableObj::GetPropertySet(infos);
  return true;
}

// The base record comes first and the version word second. That order is the file layout, so both
// directions must keep it.
void KcTableNode::Serialize(CArchive& ar) {
  KcGraphNode::Serialize(ar);
  SerializeSceneVersion(ar, kTableVersion);
}

bool KcTableNode::VisitWith(KcDrawingVisitor* visitor) { return visitor->VisitTableNode(this); }

// Null passes here although InsertChild refuses it, so a true answer for null does not promise an
// insertion. CanAddDataSet is true in this class and matters just for a derived class that
// overrides it.
bool KcTableNode::CanAddChild(KcDrawingNode* node) const {
  if (node == nullptr || dynamic_cast<KcTableRowNode*>(node) != nullptr) return true;
  return dynamic_cast<KcDataSetNode*>(node) != nullptr && CanAddDataSet(node);
}

// Rows and data sets enter by different base methods. Null fails both casts and gives false.
bool KcTableNode::InsertChild(KcDrawingNode* node, KcDrawingNode* before) {
  if (dynamic_cast<KcTableRowNode*>(node) != nullptr) return AddChild(node, before);
  if (dynamic_cast<KcDataSetNode*>(node) != nullptr) return AddDataSet(node, before);
  return false;
}

// The rows (and data sets), the table's composite of them, its property
// block; the data sets then compile inside the table. A child that is no
// row is an error, an empty table a warning; neither emits anything.
void KcTableNode::CreateGrips(KcGripView* view, KcGripDLP* grips, KcGlyph* glyph) {
  AddGrownBoxGrips(view, this, glyph, grips);
}

// Returns true after reporting an error or a warning, because the report is already in the
// context; false is kept for a step that failed and ends loops such as the one over the children
// below.
bool KcTableNode::Compile(KcCompileSceneContext* context) {
  int rows = 0;
  int dataSets = 0;
  int strangers = 0;
  // The whole list is counted before anything is emitted, so two foreign children give two errors
  // in one compile and no half-built table is left in the statements.
  for (POSITION position = GetChildren().GetHeadPosition(); position != nullptr;) {
    KcDrawingNode* child = GetChildren().GetNext(position);
    if (dynamic_cast<KcTableRowNode*>(child) != nullptr) {
      ++rows;
    } else if (dynamic_cast<KcDataSetNode*>(child) != nullptr) {
      ++dataSets;
    } else {
      CString error;
      AfxFormatString2(error, IDS_TABLE_CHILD_NOT_ROW, GetName(), child->GetName());
      context->ReportError(error);
      ++strangers;
    }
  }
  if (strangers > 0) return true;
  if (rows == 0 && dataSets == 0) {
    CString format;
    format.LoadString(IDS_TABLE_EMPTY);
    CString warning;
    warning.Format(format, GetName().GetString());
    context->ReportWarning(warning);
    return true;
  }
  // The flag must be set before the children compile, since KcTableRowNode::Compile reads it to
  // choose its branch. Its former value is put back at the end, so whatever follows this table is
  // not taken to be inside one.
  const bool wasInTable = context->m_inTable;
  context->m_inTable = true;
  context->m_rowIndex = 0;
  context->m_cellIndex = 0;
  KcDrawingNodeDLP& children = const_cast<KcDrawingNodeDLP&>(GetChildren());
  bool done = false;
  // Without data sets the composite can name the children directly. The order matters: the members
  // must have been created before the composite that lists them, and the property block needs the
  // composite. The first failure skips the rest.
  if (dataSets == 0) {
    done = CompileNodeList(children, context) &&
           context->AddStatement(CreateCompositeStatement(children, GetObjectName(), GetCompositeKind())) &&
           CompileProperties(context);
  } else {
    // The scope object lives to the end of this block, so it covers the placeholders, the
    // composite and the data sets' own compile alike.
    const KcGraphNodeScope inGraph(context, this);
    // On success the composite statement takes this list of member names; until then it belongs to
    // this method, which is why the failure branch deletes the strings and the list itself.
    auto* members = new KcStringDLP;
    done = true;
    for (POSITION position = children.GetHeadPosition(); done && position != nullptr;) {
      KcDrawingNode* child = children.GetNext(position);
      // A row is listed under its own object name, while a data set's entry is overwritten by the
      // placeholder. In the design view the children R1, D, R2 therefore give the members R1,
      // D_DATA, R2, in the order they stand.
      CString member = child->GetObjectName();
      done = dynamic_cast<KcDataSetNode*>(child) != nullptr ? CompileDataSetPlaceholder(child, context, &member)
                                                             : child->Compile(context);
      members->AddTail(new CString(member));
    }
    if (done) {
      // The composite and its properties must precede the init-graph statement, which opens the
      // graph that the data sets below compile into. The complete-graph statement closes it once
      // they have all succeeded.
      done = context->AddStatement(
                 new KcStmtCreateComposite(GetObjectName(), members, static_cast<KeGlyphType>(GetCompositeKind()))) &&
             CompileProperties(context) && context->AddStatement(new KcStmtInitGraph(GetObjectName()));
    } else {
      while (!members->IsEmpty()) delete members->RemoveHead();
      delete members;
    }
    KcDrawingNodeDLP dataSetNodes;
    GetDataSetNodes(&dataSetNodes);
    for (POSITION position = dataSetNodes.GetHeadPosition(); done && position != nullptr;)
      done = dataSetNodes.GetNext(position)->Compile(context);
    done = done && context->AddStatement(new KcStmtCompleteGraph());
  }
  context->m_inTable = wasInTable;
  return done;
}

// Run time: a hidden rectangle named for the data set keeps its place. The
// design view: a row NAME_DATA whose one cell NAME_CELL shows the table
// picture (NAME_IMG) and the caption "NAME (QUERY)" (NAME_TEXT).
bool KcTableNode::CompileDataSetPlaceholder(KcDrawingNode* dataSet, KcCompileSceneContext* context,
                                            CString* member) {
  // The nodes built in either branch live for this call alone and are never added to the table's
  // children. The member name is stored before the compile, so it is set even when that compile
  // fails.
  const CString name = dataSet->GetName();
  if (context->IsRunMode()) {
    auto* placeholder = new KcRectangleNode;
    placeholder->SetName(KcGridGraphObj::MakePlaceholderName(name));
    placeholder->SetBooleanProperty(14, false);
    *member = placeholder->GetObjectName();
    const bool compiled = placeholder->Compile(context);
    placeholder->Release();
    return compiled;
  }
  // Created through the virtual NewRow and NewCell, so a derived table gets a mock-up made of its
  // own row and cell classes.
  KcTableRowNode* row = NewRow();
  row->SetName(name + "_DATA");
  KcTableCellNode* cell = NewCell();
  cell->SetName(name + "_CELL");
  // The two scales differ: horizontally 2 is the centre, vertically 1 is the middle. Swapping the
  // numbers would give right and bottom.
  cell->SetHorizontalAlignment(2);
  cell->SetVerticalAlignment(1);
  // A span of 100 columns keeps the single cell from being confined to the first column of the
  // rows around it.
  cell->SetNumberProperty(KcTableCellObj::ColumnSpanDispId, 100);
  auto* picture = new KcImageNode;
  picture->SetName(name + "_IMG");
  // Shifted 0.3 inches to the left, beside the caption rather than on top of it.
  picture->SetLocation(KcDimension(-0.3), KcDimension(0));
  KcMultiString images;
  CString list;
  list.LoadString(IDS_LOCATOR_GRAPH_IMAGES);
  images.SetString(list);
  // Items count from 0, so item 9 needs a list of at least ten. With a shorter list the picture is
  // still added, but no source is set.
  if (images.GetSize() > kTableImageItem) picture->SetImageSource(images.GetAt(kTableImageItem));
  cell->AddChild(picture);
  // The cell holds its own reference after AddChild, so the creator's is dropped here. The caption
  // and the cell below are handed over in the same way.
  picture->Release();
  // The caption is made by class number, which may yield null; the mock-up then shows the picture
  // alone.
  if (KcDrawingNode* caption = KcDrawingNodeClass(kCaptionClass).CreateNode()) {
    caption->SetName(name + "_TEXT");
    const auto* data = dynamic_cast<const KcDataNode*>(dataSet);
    CString text = name;
    // A data set Sales with the query Q1 is captioned "Sales (Q1)". With an empty query, or a node
    // that is no KcDataNode, the caption stays "Sales".
    if (data != nullptr && !data->GetQueryName().IsEmpty()) text.Format("%s (%s)", name.GetString(), data->GetQueryName().GetString());
    caption->SetTextProperty(3, text);
    caption->SetSubPropertyNumber(0, 5, 10);
    caption->SetSubPropertyBoolean(0, 7, true);
    cell->AddChild(caption);
    caption->Release();
  }
  row->AddChild(cell);
  cell->Release();
  *member = row->GetObjectName();
  // The in-table flag is already set by the calling Compile, so this row takes the branch of a
  // real row and advances the row counter like one.
  const bool compiled = row->Compile(context);
  row->Release();
  return compiled;
}

// The return value is the number of infos, so a null list is allowed and simply asks whether there
// is a location.
int KcTableNode::GetLocationInfos(KcPropertyInfoDLP* infos) {
  KcPropertyInfo* info = FindPropertyInfo(KcGridGraphObj::LocationDispId);
  if (info == nullptr) return 0;
  if (infos != nullptr) infos->AddTail(info);
  return 1;
}

bool KcTableNode::SetLocation(const KcDimension& x, const KcDimension& y) {
  return SetPointProperty(KcGridGraphObj::LocationDispId, KcWPoint(x.Inches(), y.Inches())) != nullptr;
}

// A parent that places the table decides its position, so the move is passed up to it. Otherwise
// the stored point is shifted: (1, 2) moved by (0.5, -1) becomes (1.5, 1). A location that does
// not read as a point is left alone and gives false.
bool KcTableNode::MoveBy(const KcWPoint& delta) {
  KcGroupNode* parent = GetParent();
  if (parent != nullptr && parent->PlacesChild(this)) return parent->MoveBy(delta);
  KcFieldVariant value;
  KcWPoint location;
  if (!GetPropertyField(KcGridGraphObj::LocationDispId, &value) || !value.GetPoint(location)) return false;
  location += delta;
  return SetLocation(KcDimension(location.x), KcDimension(location.y));
}

// A negative width is refused before the property is touched; zero is accepted. SetHeight follows
// the same rule.
bool KcTableNode::SetWidth(const KcDimension& width) {
  return width.Inches() >= 0 && SetNumberProperty(KcGridGraphObj::MinWidthDispId, width.Inches()) != nullptr;
}

bool KcTableNode::SetHeight(const KcDimension& height) {
  return height.Inches() >= 0 && SetNumberProperty(KcGridGraphObj::MinHeightDispId, height.Inches()) != nullptr;
}

KcTableRowNode* KcTableNode::NewRow() const { return new KcTableRowNode; }

KcTableCellNode* KcTableNode::NewCell() const { return new KcTableCellNode; }

bool KcTableNode::SetHorizontalAlignment(int alignment) {
  return alignment >= 0 && alignment <= 2 &&
         SetNumberProperty(KcGridGraphObj::HorzAlignDispId, alignment) != nullptr;
}

// The location is the point of the box's bottom side that the alignment names. For a box from x 1
// to 5 with its bottom at 2, alignment 0 gives (1, 2), 1 gives (5, 2) and 2 gives (3, 2). An
// alignment that cannot be read counts as centre.
bool KcTableNode::SetLocationFromBox(const KcWBox& box) {
  KcFieldVariant value;
  int alignment = 2;
  if (!GetPropertyField(KcGridGraphObj::HorzAlignDispId, &value) || !value.GetInt(alignment)) alignment = 2;
  double x = (box.left() + box.right()) / 2;
  if (alignment == 0) x = box.left();
  if (alignment == 1) x = box.right();
  const double y = box.bottom();
  // Magnitudes below 1e-10 are rounding residue, as when the two sides nearly cancel in the sum
  // above, and are stored as a plain 0.
  return SetLocation(KcDimension(std::fabs(x) < 1e-10 ? 0.0 : x), KcDimension(std::fabs(y) < 1e-10 ? 0.0 : y));
}

// Steps already taken are not undone: when the width is refused, the new location stays.
bool KcTableNode::SetBounds(const KcWBox& box) {
  return SetLocationFromBox(box) && SetWidth(KcDimension(box.width())) && SetHeight(KcDimension(box.height()));
}

// The location is set whichever flags are given, because dragging one side also shifts the point
// the alignment names. The old box is not needed, as the new one determines everything.
bool KcTableNode::Resize(const KcWBox&, const KcWBox& newBox, bool width, bool height) {
  return SetLocationFromBox(newBox) && (!width || SetWidth(KcDimension(newBox.width()))) &&
         (!height || SetHeight(KcDimension(newBox.height())));
}

namespace {

// The child of the list by `how`: 0 first, 1 last, 2 after `from`, 3 before it.
template <class Node>
Node* FindSibling(const KcDrawingNodeDLP& children, const Node* from, int how) {
  // Children of other classes are dropped first, so neighbours are neighbours within the class:
  // with R1, a data set and R2, the row after R1 is R2.
  std::vector<Node*> nodes;
  for (POSITION position = children.GetHeadPosition(); position != nullptr;)
    if (auto* node = dynamic_cast<Node*>(children.GetNext(position))) nodes.push_back(node);
  if (nodes.empty()) return nullptr;
  // First and last are answered before `from` is looked at, so callers may pass null for it. For 2
  // and 3 a null or foreign `from` ends in null.
  if (how == 0) return nodes.front();
  if (how == 1) return nodes.back();
  const auto at = std::find(nodes.begin(), nodes.end(), from);
  if (at == nodes.end()) return nullptr;
  if (how == 2) return at + 1 != nodes.end() ? *(at + 1) : nullptr;
  if (how == 3) return at != nodes.begin() ? *(at - 1) : nullptr;
  return nullptr;
}

}  // namespace

// A null table is allowed, so the result of GetParentTable can be passed on unchecked, as
// GetAdjacentCell does.
KcTableRowNode* KcTableNode::FindRow(const KcTableNode* table, const KcTableRowNode* row, int how) {
  return table != nullptr ? FindSibling<KcTableRowNode>(table->GetChildren(), row, how) : nullptr;
}

KcTableRowNode* KcShapeNode::GetParentTableRow() const { return dynamic_cast<KcTableRowNode*>(GetParent()); }

// This asks about the cell, not about this shape: with a text as the cell's first child, a picture
// further down the list also gets true.
bool KcShapeNode::IsInSpecialTableCell() const {
  const auto* cell = dynamic_cast<const KcTableCellNode*>(GetParent());
  return cell != nullptr && cell->GetKind() == 1;
}

// -------------------------------------------------------------------- row

void KcTableRowNode::GetClass(KcDrawingNodeClass& nodeClass) const { nodeClass.m_number = 5; }

bool KcTableRowNode::FillPropertyInfos(KcPropertyInfoDLP* infos) {
  if (infos == nullptr) return false;
  KcTableRowObj::GetPropertySet(infos);
  return true;
}

void KcTableRowNode::Serialize(CArchive& ar) {
  KcGroupNode::Serialize(ar);
  SerializeSceneVersion(ar, kTableVersion);
}

bool KcTableRowNode::VisitWith(KcDrawingVisitor* visitor) { return visitor->VisitTableRowNode(this); }

bool KcTableRowNode::CanAddChild(KcDrawingNode* node) const {
  return node == nullptr || dynamic_cast<KcTableCellNode*>(node) != nullptr;
}

bool KcTableRowNode::InsertChild(KcDrawingNode* node, KcDrawingNode* before) {
  return dynamic_cast<KcTableCellNode*>(node) != nullptr && AddChild(node, before);
}

// A parent settles the answer whichever flag is given: if it is no table, the result is null. The
// search through the drawing is for rows without a parent.
KcTableNode* KcTableRowNode::GetParentTable(bool directOnly) const {
  if (GetParent() != nullptr) return dynamic_cast<KcTableNode*>(GetParent());
  if (directOnly) return nullptr;
  KcDrawing* scene = GetDrawing();
  return scene != nullptr ? dynamic_cast<KcTableNode*>(scene->GetParentDataSetGraph()) : nullptr;
}

KcTableCellNode* KcTableRowNode::FindCell(const KcTableRowNode* row, const KcTableCellNode* cell, int how) {
  return row != nullptr ? FindSibling<KcTableCellNode>(row->GetChildren(), cell, how) : nullptr;
}

// Compares with the name stored by the last compile, not with GetName. A loose first row R is
// therefore found as R_ROW, the name its copy was compiled under.
bool KcTableRowNode::MatchesName(const CString& name) const {
  return MakeObjectName(m_compileName).CompareNoCase(name) == 0;
}

void KcTableRowNode::AppendName(CStringArray& names) const { names.Add(MakeObjectName(m_compileName)); }

// In a table: the cells, the row's composite of them, its properties. Out
// of one: an error in run mode; in the design view the run of rows this
// one starts shows as a temporary table named like it.
bool KcTableRowNode::Compile(KcCompileSceneContext* context) {
  if (context->m_inTable) {
    // Stored before the composite and the property block, which both build their object name from
    // it, as do MatchesName and AppendName later.
    m_compileName = GetName();
    KcDrawingNodeDLP& cells = const_cast<KcDrawingNodeDLP&>(GetChildren());
    if (!CompileNodeList(cells, context) ||
        !context->AddStatement(CreateCompositeStatement(cells, MakeObjectName(m_compileName), GetCompositeKind())) ||
        !CompilePropertyBlock(MakeObjectName(m_compileName), context))
      return false;
    // The cells have counted the cell index up; it starts again at 0 for the next row. After two
    // rows of three cells the context stands at row 2, cell 0.
    context->m_cellIndex = 0;
    ++context->m_rowIndex;
    return true;
  }
  if (context->IsRunMode()) {
    CString format;
    format.LoadString(IDS_ROW_WITHOUT_TABLE);
    CString error;
    error.Format(format, GetName().GetString());
    context->ReportError(error);
    return true;
  }
  // The run is found by position in the list being compiled, so a row that is not in that list
  // cannot be shown and fails.
  KcDrawingNodeDLP* list = context->GetCurrentNodeList();
  POSITION position = list != nullptr ? list->Find(this) : nullptr;
  if (position == nullptr) return false;
  POSITION previous = position;
  // GetPrev moves the position back and returns the element it left, so `previous` now denotes the
  // node before this one, or null at the head.
  list->GetPrev(previous);
  // A row with another row before it has already been shown by the first of the run and emits
  // nothing more.
  if (previous != nullptr && dynamic_cast<KcTableRowNode*>(list->GetAt(previous)) != nullptr) return true;
  KcTableNode* table = NewTable();
  table->SetName(GetName());
  bool first = true;
  for (POSITION at = position; at != nullptr;) {
    auto* row = dynamic_cast<KcTableRowNode*>(list->GetNext(at));
    if (row == nullptr) break;
    // Copies go into the temporary table, so the real rows keep their place in the drawing.
    auto* copy = static_cast<KcTableRowNode*>(row->Clone());
    // The temporary table takes the first row's name, so that row's copy needs another. Loose rows
    // A and B give a table A holding A_ROW and B.
    if (first) copy->SetName(row->GetName() + "_ROW");
    first = false;
    row->SetCompileName(copy->GetName());
    table->AddChild(copy);
    copy->Release();
  }
  // Compiling the table sets the in-table flag, so the copies take the first branch of this method
  // and do not build tables again.
  const bool done = table->Compile(context);
  table->Release();
  return done;
}

KcTableNode* KcTableRowNode::NewTable() const { return new KcTableNode; }

// ------------------------------------------------------------------- cell

void KcTableCellNode::GetClass(KcDrawingNodeClass& nodeClass) const { nodeClass.m_number = 4; }

bool KcTableCellNode::FillPropertyInfos(KcPropertyInfoDLP* infos) {
  if (infos == nullptr) return false;
  KcTableCellObj::GetPropertySet(infos);
  return true;
}

void KcTableCellNode::Serialize(CArchive& ar) {
  KcGroupNode::Serialize(ar);
  SerializeSceneVersion(ar, kTableVersion);
}

bool KcTableCellNode::VisitWith(KcDrawingVisitor* visitor) { return visitor->VisitTableCellNode(this); }

bool KcTableCellNode::SetWidth(const KcDimension& width) {
  return width.Inches() >= 0 && SetNumberProperty(1, width.Inches()) != nullptr;
}

bool KcTableCellNode::SetHeight(const KcDimension& height) {
  return height.Inches() >= 0 && SetNumberProperty(2, height.Inches()) != nullptr;
}

// A cell has no location to adjust, so just the flagged sizes are taken over. A refused width
// leaves the height unset.
bool KcTableCellNode::Resize(const KcWBox&, const KcWBox& newBox, bool width, bool height) {
  if (width && !SetWidth(KcDimension(newBox.width()))) return false;
  return !height || SetHeight(KcDimension(newBox.height()));
}

bool KcTableCellNode::SetHorizontalAlignment(int alignment) {
  return alignment >= 0 && alignment <= 2 && SetNumberProperty(3, alignment) != nullptr;
}

bool KcTableCellNode::SetVerticalAlignment(int alignment) {
  return alignment >= 0 && alignment <= 2 && SetNumberProperty(4, alignment) != nullptr;
}

// The children in a context of their own (inside the table, at counters 0),
// then the cell's composite and properties in the enclosing one.
bool KcTableCellNode::Compile(KcCompileSceneContext* context) {
  // The nested context writes into the same statement list, so the children's statements land
  // ahead of the cell's composite. Its counters are its own: a table inside the cell starts from 0
  // without disturbing the row and cell index of the enclosing table.
  KcCompileSceneContext nested(context->GetRunMode(), context->GetPurpose(), context->GetStatements());
  nested.AttachParent(context);
  KcDrawingNodeDLP& children = const_cast<KcDrawingNodeDLP&>(GetChildren());
  if (!CompileNodeList(children, &nested)) return false;
  if (!context->AddStatement(CreateCompositeStatement(children, GetObjectName(), GetCompositeKind())) ||
      !CompileProperties(context))
    return false;
  // Advanced after the property block, so that block still sees this cell's own index.
  ++context->m_cellIndex;
  return true;
}

// Just the first child counts: a text followed by a picture gives 1, the reverse order or an empty
// cell gives 0.
int KcTableCellNode::GetKind() const {
  const KcDrawingNodeDLP& children = GetChildren();
  return !children.IsEmpty() && dynamic_cast<const KcTextNode*>(children.GetHead()) != nullptr ? 1 : 0;
}

KcTableNode* KcTableCellNode::GetParentTable(bool directOnly) const {
  const KcTableRowNode* row = GetParentTableRow();
  return row != nullptr ? row->GetParentTable(directOnly) : nullptr;
}

// With rows A B and C D, the cell after B is C and the one before C is B; after D and before A
// there is none.
KcTableCellNode* KcTableCellNode::GetAdjacentCell(bool backwards) const {
  const KcTableRowNode* row = GetParentTableRow();
  if (row == nullptr) return nullptr;
  if (KcTableCellNode* cell = KcTableRowNode::FindCell(row, this, backwards ? 3 : 2)) return cell;
  const KcTableNode* table = row->GetParentTable(true);
  // A row that is not directly in a table leaves `table` null, and FindRow then gives null, so the
  // walk ends with the row.
  const KcTableRowNode* next = KcTableNode::FindRow(table, row, backwards ? 3 : 2);
  return next != nullptr ? KcTableRowNode::FindCell(next, nullptr, backwards ? 1 : 0) : nullptr;
}

double KcTableCellNode::GetCellWidth() {
  KcFieldVariant value;
  double width = 0;
  if (!GetPropertyField(KcTableCellObj::MinWidthDispId, &value) || !value.GetFloat(width)) return 0;
  return width;
}

bool KcTableCellNode::SetColumnSpan(int span) {
  return span > 0 && SetNumberProperty(KcTableCellObj::ColumnSpanDispId, span) != nullptr;
}

bool KcTableCellNode::SetFilled(bool filled) {
  return SetSubPropertyBoolean(KcTableCellObj::CellFillDispId, 104, filled) != nullptr;
}

void KcTableCellNode::GetFill(bool* filled, COLORREF* colour, int* style) {
  KcFieldVariant value;
  // All reads share one variant, so a value must be taken out before the next member is fetched.
  auto member = [this, &value](LONG id) {
    KcDispIDArray path;
    path.Add(KcTableCellObj::CellFillDispId);
    path.Add(id);
    return GetPropertyFieldByPath(path, &value);
  };
  bool isFilled = false;
  if (!member(104) || !value.GetBoolean(isFilled)) isFilled = false;
  int fillColour = 0xFFFFFF;
  if (!member(1001) || !value.GetInt(fillColour)) fillColour = 0xFFFFFF;
  int fillStyle = 1;
  if (!member(100) || !value.GetInt(fillStyle)) fillStyle = 1;
  // Style 0 overrides the filled flag, so a cell marked filled with style 0 is reported as not
  // filled, with the style still given as 0.
  if (fillStyle == 0) isFilled = false;
  if (filled != nullptr) *filled = isFilled;
  if (colour != nullptr) *colour = static_cast<COLORREF>(fillColour);
  if (style != nullptr) *style = fillStyle;
}

// The node at the position itself is included in the search. As null means the head, a position
// that has run past the tail starts over from the front.
KcTableCellNode* FindFirstCell(const KcDrawingNodeDLP& nodes, POSITION position) {
  if (position == nullptr) position = nodes.GetHeadPosition();
  while (position != nullptr)
    if (auto* cell = dynamic_cast<KcTableCellNode*>(nodes.GetNext(position))) return cell;
  return nullptr;
}
