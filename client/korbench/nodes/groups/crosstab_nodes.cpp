/*
 * Sets what crosstab, row and cell nodes accept as children, how a crosstab takes its place from a
 * box, and which class numbers, property sets and visitor calls belong to each. Insertion goes
 * through CanAddChild first and then to the shared table or group code. When that code has to make
 * a row or a cell of its own, NewRow and NewCell supply the crosstab kinds.
 */
#include "client/korbench/nodes/groups/crosstab_nodes.h"

#include "axl/world/crosstab_obj.h"
#include "client/korbench/scene/drawing_visitor.h"
#include "client/korbench/nodes/data/data_node.h"
#include "client/korbench/nodes/drawing_node_class.h"
#include "client/korbench/nodes/node_geometry.h"
#include "gpk/canvas/world_geometry.h"
#include "gpk/props/field_variant.h"
#include "gpk/links/table_cell_obj.h"

// ------------------------------------------------------------------ crosstab

void KcCrosstabNode::GetClass(KcDrawingNodeClass& nodeClass) const { nodeClass.m_number = 9; }

bool KcCrosstabNode::FillPropertyInfos(KcPropertyInfoDLP* infos) {
  if (infos == nullptr) return false;
  KcCrosstabObj::GetPropertySet(infos);
  return true;
}

bool KcCrosstabNode::VisitWith(KcDrawingVisitor* visitor) { return visitor->VisitCrosstabNode(this); }

// Null is answered with yes, as a general question whether children are taken at all; InsertChild
// therefore has to refuse null itself.
bool KcCrosstabNode::CanAddChild(KcDrawingNode* node) const {
  if (node == nullptr || dynamic_cast<KcCrosstabRowNode*>(node) != nullptr) return true;
  return dynamic_cast<KcDataSetNode*>(node) != nullptr && CanAddDataSet(node);
}

bool KcCrosstabNode::InsertChild(KcDrawingNode* node, KcDrawingNode* before) {
  return node != nullptr && CanAddChild(node) && KcTableNode::InsertChild(node, before);
}

// An alignment that is absent or not an integer counts as 2, the middle. For a box from x = 1 to x
// = 5, alignment 0 places the location at 1, alignment 1 at 5 and any other at 3; y is the upper
// side in each case.
bool KcCrosstabNode::SetLocationFromUpperSide(const KcWBox& box) {
  KcFieldVariant value;
  int alignment = 2;
  if (!GetPropertyField(KcGridGraphObj::HorzAlignDispId, &value) || !value.GetInt(alignment)) alignment = 2;
  const double x = alignment == 0 ? box.left() : alignment == 1 ? box.right() : (box.left() + box.right()) / 2;
  return SetLocation(KcDimension(SnapNearZero(x)), KcDimension(SnapNearZero(box.upper())));
}

bool KcCrosstabNode::SetBounds(const KcWBox& box) {
  return SetLocationFromUpperSide(box) && SetWidth(KcDimension(box.width())) && SetHeight(KcDimension(box.height()));
}

// The location is set even when neither size flag is, because dragging a side also shifts the
// point that the alignment names. The steps run in order and stop at the first failure, so earlier
// ones stay applied.
bool KcCrosstabNode::Resize(const KcWBox&, const KcWBox& newBox, bool width, bool height) {
  return SetLocationFromUpperSide(newBox) && (!width || SetWidth(KcDimension(newBox.width()))) &&
         (!height || SetHeight(KcDimension(newBox.height())));
}

KcTableRowNode* KcCrosstabNode::NewRow() const { return new KcCrosstabRowNode; }

KcTableCellNode* KcCrosstabNode::NewCell() const { return new KcCrosstabCellNode; }

// ------------------------------------------------------------------ row

void KcCrosstabRowNode::GetClass(KcDrawingNodeClass& nodeClass) const { nodeClass.m_number = 8; }

bool KcCrosstabRowNode::FillPropertyInfos(KcPropertyInfoDLP* infos) {
  if (infos == nullptr) return false;
  KcCrosstabRowObj::GetPropertySet(infos);
  return true;
}

bool KcCrosstabRowNode::VisitWith(KcDrawingVisitor* visitor) { return visitor->VisitCrosstabRowNode(this); }

// Null counts as acceptable here too, hence the separate null test in InsertChild.
bool KcCrosstabRowNode::CanAddChild(KcDrawingNode* node) const {
  return node == nullptr || dynamic_cast<KcCrosstabCellNode*>(node) != nullptr;
}

bool KcCrosstabRowNode::InsertChild(KcDrawingNode* node, KcDrawingNode* before) {
  return node != nullptr && CanAddChild(node) && AddChild(node, before);
}

// ------------------------------------------------------------------ cell

void KcCrosstabCellNode::GetClass(KcDrawingNodeClass& nodeClass) const { nodeClass.m_number = 7; }

bool KcCrosstabCellNode::FillPropertyInfos(KcPropertyInfoDLP* infos) {
  if (infos == nullptr) return false;
  KcCrosstabCellObj::GetPropertySet(infos);
  return true;
}

bool KcCrosstabCellNode::VisitWith(KcDrawingVisitor* visitor) { return visitor->VisitCrosstabCellNode(this); }
