#include "client/korbench/nodes/table_nodes.h"

#include "axl/stmts/creation_stmts.h"
#include "axl/world/table_obj.h"
#include "client/korbench/design/drawing_visitor.h"
#include "client/korbench/nodes/data_node.h"
#include "client/korbench/scene/compile_scene_context.h"
#include "client/korbench/scene/drawing_node_class.h"
#include "client/korbench/scene/scene_format_error.h"
#include "gpk/links/table_cell_obj.h"

namespace {

constexpr WORD kTableVersion = 0x0100;
constexpr int kCellGlyph = 96;
constexpr int kRowGlyph = 97;
constexpr int kTableGlyph = 98;

}  // namespace

// ------------------------------------------------------------------ table

void KcTableNode::GetClass(KcDrawingNodeClass& nodeClass) const { nodeClass.m_number = 6; }

bool KcTableNode::FillPropertyInfos(KcPropertyInfoDLP* infos) {
  if (infos == nullptr) return false;
  KcTableObj::GetPropertySet(infos);
  return true;
}

void KcTableNode::Serialize(CArchive& ar) {
  KcGraphNode::Serialize(ar);
  SerializeSceneVersion(ar, kTableVersion);
}

bool KcTableNode::VisitWith(KcDrawingVisitor* visitor) { return visitor->VisitTableNode(this); }

bool KcTableNode::CanAddChild(KcDrawingNode* node) const {
  if (node == nullptr || dynamic_cast<KcTableRowNode*>(node) != nullptr) return true;
  return dynamic_cast<KcDataSetNode*>(node) != nullptr && CanAddDataSet(node);
}

bool KcTableNode::InsertChild(KcDrawingNode* node, KcDrawingNode* before) {
  if (dynamic_cast<KcTableRowNode*>(node) != nullptr) return AddChild(node, before);
  if (dynamic_cast<KcDataSetNode*>(node) != nullptr) return AddDataSet(node, before);
  return false;
}

// Rows only (the data sets of a table compile with the data set node): the
// rows, the table's composite of them, its property block. A child that is
// no row is an error, an empty table a warning; neither emits anything.
bool KcTableNode::Compile(KcCompileSceneContext* context) {
  int rows = 0;
  int dataSets = 0;
  int strangers = 0;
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
  const bool wasInTable = context->m_inTable;
  context->m_inTable = true;
  context->m_rowIndex = 0;
  context->m_cellIndex = 0;
  KcDrawingNodeDLP& children = const_cast<KcDrawingNodeDLP&>(GetChildren());
  const bool done = CompileNodeList(children, context) &&
                    context->AddStatement(CreateCompositeStatement(children, GetObjectName(), kTableGlyph)) &&
                    CompileProperties(context);
  context->m_inTable = wasInTable;
  return done;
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

bool KcTableRowNode::MatchesName(const CString& name) const {
  return MakeObjectName(m_compileName).CompareNoCase(name) == 0;
}

// In a table: the cells, the row's composite of them, its properties. Out
// of one: an error in run mode; in the design view the run of rows this
// one starts shows as a temporary table named like it.
bool KcTableRowNode::Compile(KcCompileSceneContext* context) {
  if (context->m_inTable) {
    m_compileName = GetName();
    KcDrawingNodeDLP& cells = const_cast<KcDrawingNodeDLP&>(GetChildren());
    if (!CompileNodeList(cells, context) ||
        !context->AddStatement(CreateCompositeStatement(cells, MakeObjectName(m_compileName), kRowGlyph)) ||
        !CompilePropertyBlock(MakeObjectName(m_compileName), context))
      return false;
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
  KcDrawingNodeDLP* list = context->GetCurrentNodeList();
  POSITION position = list != nullptr ? list->Find(this) : nullptr;
  if (position == nullptr) return false;
  POSITION previous = position;
  list->GetPrev(previous);
  if (previous != nullptr && dynamic_cast<KcTableRowNode*>(list->GetAt(previous)) != nullptr) return true;
  auto* table = new KcTableNode;
  table->SetName(GetName());
  bool first = true;
  for (POSITION at = position; at != nullptr;) {
    auto* row = dynamic_cast<KcTableRowNode*>(list->GetNext(at));
    if (row == nullptr) break;
    auto* copy = static_cast<KcTableRowNode*>(row->Clone());
    if (first) copy->SetName(row->GetName() + "_ROW");
    first = false;
    row->SetCompileName(copy->GetName());
    table->AddChild(copy);
    copy->Release();
  }
  const bool done = table->Compile(context);
  table->Release();
  return done;
}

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
  KcCompileSceneContext nested(context->GetRunMode(), context->GetPurpose(), context->GetStatements());
  nested.AttachParent(context);
  KcDrawingNodeDLP& children = const_cast<KcDrawingNodeDLP&>(GetChildren());
  if (!CompileNodeList(children, &nested)) return false;
  if (!context->AddStatement(CreateCompositeStatement(children, GetObjectName(), kCellGlyph)) ||
      !CompileProperties(context))
    return false;
  ++context->m_cellIndex;
  return true;
}
