/*
 * Carries out the labels, permission checks and edit actions of the world tree's scene-level
 * items. Each rename, delete and property edit first asks the item's own permission test, then
 * needs a document, and passes the held objects to a KcProjectDoc operation; if either check fails
 * the answer is false. Level, data and wormhole items show a cached label that Refresh rebuilds,
 * while the others read the name from the model on every call. A data item is also an observer of
 * its query and holds a reference to it, and after construction both change only through
 * SetObservedQuery.
 */
#include "client/korbench/worldtree/scene_items.h"

#include "axl/world/viewpoint.h"
#include "client/korbench/nodes/data/data_node.h"
#include "client/korbench/nodes/groups/group_node.h"
#include "client/korbench/nodes/groups/wormhole_node.h"
#include "client/korbench/project/project_doc.h"
#include "client/korbench/query/query.h"
#include "client/korbench/scene/drawing.h"
#include "client/korbench/scene/drawing_level.h"
#include "client/korbench/worldtree/world_tree.h"
#include "datapak/ui_utilities.h"
#include "gpk/props/variable.h"
#include "winext/app/wait_cursor.h"

namespace {

// "name (detail)", with the left-to-right mark where the interface reads
// right to left.
CString NameWithDetail(const CString& name, const CString& detail) {
  // Name "Sales" with detail "Orders" gives "Sales (Orders)". The three bytes appended below are
  // the UTF-8 form of U+200E: the closing parenthesis has no direction of its own, and the mark
  // keeps it at the right end of left-to-right text.
  CString label = name + " (" + detail + ")";
  if (KcUtils::IsAppBiDiEnabled()) label += "\xE2\x80\x8E";
  return label;
}

}  // namespace

// --------------------------------------------------------------- scene items

KcSceneItem::KcSceneItem(KcWorldTree* tree, KcProjectDoc* document, UINT resourceId, KcDrawing* drawing)
    : KcWorldTreeItem(tree, document, resourceId), m_drawing(drawing) {}

KcComponentDoc* KcSceneItem::GetComponentDoc() const {
  return GetDrawing() != nullptr ? GetDrawing()->GetComponentDoc() : nullptr;
}

bool KcSceneItem::DoDefaultAction() {
  return GetTree() != nullptr && GetTree()->OpenEditorOfItem(GetTreeItem());
}

CString KcRootSceneItem::GetLabel() const { return GetDrawing() != nullptr ? GetDrawing()->GetName() : CString(); }

bool KcRootSceneItem::Rename(const CString& newName) {
  return CanRename() && GetDocument() != nullptr && GetDocument()->RenameDrawing(GetDrawing(), newName);
}

bool KcRootSceneItem::Delete() {
  return CanDelete() && GetDocument() != nullptr && GetDocument()->DeleteDrawing(GetDrawing());
}

// ----------------------------------------------------------- scene parameter

KcSceneVarItem::KcSceneVarItem(KcWorldTree* tree, KcProjectDoc* document, KcDrawing* drawing, KcVariable* parameter)
    : KcSceneItem(tree, document, kResourceId, drawing), m_parameter(parameter) {}

CString KcSceneVarItem::GetLabel() const { return m_parameter.Get() != nullptr ? m_parameter.Get()->GetName() : CString(); }

// The null test must come first because IsBuiltIn is called through the pointer. Delete relies on
// this check and passes the parameter on without testing it again.
bool KcSceneVarItem::CanDelete() const { return m_parameter.Get() != nullptr && !m_parameter.Get()->IsBuiltIn(); }

bool KcSceneVarItem::Delete() {
  return CanDelete() && GetDocument() != nullptr && GetDocument()->DeleteParameter(GetDrawing(), m_parameter.Get());
}

bool KcSceneVarItem::Rename(const CString& newName) {
  return CanRename() && GetDocument() != nullptr &&
         GetDocument()->EditParameterName(GetDrawing(), m_parameter.Get(), newName);
}

bool KcSceneVarItem::EditProperties() {
  return HasProperties() && GetDocument() != nullptr && GetDocument()->EditParameter(GetDrawing(), m_parameter.Get());
}

// The result tells whether there was something to edit, not whether the edit went through: what
// EditProperties returns is dropped, so an edit that reports false still counts as a handled
// action.
bool KcSceneVarItem::DoDefaultAction() {
  if (!HasProperties()) return false;
  EditProperties();
  return true;
}

// ------------------------------------------------------------------ viewpoint

KcViewpointItem::KcViewpointItem(KcWorldTree* tree, KcProjectDoc* document, KcDrawing* drawing, KcViewpoint* viewpoint)
    : KcSceneItem(tree, document, kResourceId, drawing), m_viewpoint(viewpoint) {}

CString KcViewpointItem::GetLabel() const { return m_viewpoint.Get() != nullptr ? m_viewpoint.Get()->GetName() : CString(); }

// CanRename returns this same answer, so a change here alters renaming as well as deleting.
bool KcViewpointItem::CanDelete() const { return m_viewpoint.Get() != nullptr && !m_viewpoint.Get()->IsBuiltIn(); }

bool KcViewpointItem::Delete() {
  return CanDelete() && GetDocument() != nullptr && GetDocument()->DeleteViewpoint(GetDrawing(), m_viewpoint.Get());
}

bool KcViewpointItem::Rename(const CString& newName) {
  return CanRename() && GetDocument() != nullptr &&
         GetDocument()->RenameViewpoint(GetDrawing(), m_viewpoint.Get(), newName);
}

bool KcViewpointItem::EditProperties() {
  return HasProperties() && GetDocument() != nullptr &&
         GetDocument()->EditViewpointProperties(GetDrawing(), m_viewpoint.Get());
}

// As for parameters, false means only that no viewpoint is held; the outcome of the edit itself is
// not passed on.
bool KcViewpointItem::DoDefaultAction() {
  if (!HasProperties()) return false;
  EditProperties();
  return true;
}

// ---------------------------------------------------------- level of detail

KcLevelOfDetailItem::KcLevelOfDetailItem(KcWorldTree* tree, KcProjectDoc* document, KcDrawing* drawing,
                                         KcDrawingLevel* level)
    : KcSceneItem(tree, document, kResourceId, drawing), m_level(level) {
  // Inside a constructor a virtual call runs this class's own version, so the label is filled here
  // even if a class derived later overrides Refresh.
  Refresh();
}

void KcLevelOfDetailItem::Refresh() { m_label = m_level.Get() != nullptr ? m_level.Get()->GetName() : CString(); }

// A scene keeps at least one level: with two levels either may go, with one the answer is false.
bool KcLevelOfDetailItem::CanDelete() const { return GetDrawing() != nullptr && GetDrawing()->GetLevelCount() > 1; }

bool KcLevelOfDetailItem::Delete() {
  return CanDelete() && GetDocument() != nullptr && GetDocument()->DeleteLOD(GetDrawing(), m_level.Get());
}

// --------------------------------------------------------------------- shape

KcShapeItem::KcShapeItem(KcWorldTree* tree, KcProjectDoc* document, KcDrawing* drawing, KcDrawingLevel* level,
                         KcShapeNode* node, UINT resourceId)
    : KcSceneItem(tree, document,
                  resourceId != 0 ? resourceId : node != nullptr ? node->GetDefaultNameId() : kResourceId, drawing),
      m_level(level),
      m_node(node) {}

// The cast fixes which base address becomes the untyped pointer. It matches the KcDrawingNode
// pointer that GetNode returns, so comparing the two stays valid even if KcShapeNode places that
// base at an offset.
const void* KcShapeItem::GetElement() const { return static_cast<const KcDrawingNode*>(m_node.Get()); }

KcDrawingNode* KcShapeItem::GetNode() const { return m_node.Get(); }

CString KcShapeItem::GetLabel() const { return m_node.Get() != nullptr ? m_node.Get()->GetName() : CString(); }

UINT KcShapeItem::GetMenuId() const {
  // A group with no children is treated like a plain node, so its menu changes as soon as it gains
  // a first child or loses its last.
  const auto* group = dynamic_cast<const KcGroupNode*>(m_node.Get());
  if (group == nullptr || group->GetChildren().IsEmpty()) return kResourceId;
  return dynamic_cast<const KcGraphNode*>(group) != nullptr ? 17217 : 17115;
}

bool KcShapeItem::Rename(const CString& newName) {
  if (!CanRename() || GetDocument() == nullptr) return false;
  // The wait cursor lasts until the function returns, so it covers the whole rename.
  KcWaitCursor wait;
  return GetDocument()->RenameShape(m_level.Get(), m_node.Get(), newName);
}

// True means that the request was made: nothing is read back from DeleteShape.
bool KcShapeItem::Delete() {
  if (!CanDelete() || GetDocument() == nullptr) return false;
  GetDocument()->DeleteShape(m_level.Get(), m_node.Get());
  return true;
}

// ---------------------------------------------------------------------- data

KcDataItem::KcDataItem(KcWorldTree* tree, KcProjectDoc* document, KcDrawing* drawing, KcDrawingLevel* level,
                       KcShapeNode* node)
    : KcShapeItem(tree, document, drawing, level, node, kResourceId) {
  // The template is bound directly in the constructor; later changes to the node's template reach
  // the item only when this method is called again, since Refresh does not touch m_template.
  RefreshTemplateDrawing();
  Refresh();
}

// The observer base is built afresh and m_query starts as null, so the call in the body sees a
// change and gives the copy its own reference and registration. Copying the pointer alone would
// leave a clone that releases a reference it never took.
KcDataItem::KcDataItem(const KcDataItem& other)
    : KcShapeItem(other), KcQueryObserver(), m_template(other.m_template.Get()), m_label(other.m_label) {
  SetObservedQuery(other.m_query);
}

// Unregisters before the object goes, so the query keeps no pointer to a destroyed observer, and
// gives back the reference.
KcDataItem::~KcDataItem() { SetObservedQuery(nullptr); }

void KcDataItem::Refresh() {
  const auto* data = dynamic_cast<const KcDataNode*>(GetShapeNode());
  // A node that is not a data node yields null here, which drops any query observed before.
  SetObservedQuery(data != nullptr ? data->GetQuery() : nullptr);
  const CString name = GetShapeNode() != nullptr ? GetShapeNode()->GetName() : CString();
  m_label = data != nullptr && data->GetDataLink() != nullptr ? NameWithDetail(name, data->GetQueryName()) : name;
}

// Returns true only when the template differs from the one held, so a caller can tell whether the
// item's contents are out of date.
bool KcDataItem::RefreshTemplateDrawing() {
  const auto* data = dynamic_cast<const KcDataNode*>(GetShapeNode());
  KcDrawing* current = data != nullptr ? data->GetTemplate() : nullptr;
  if (current == m_template.Get()) return false;
  m_template.Reset(current);
  // The template is the item's second element, so an item already in the tree is indexed again
  // once the new value is stored. An item without a tree handle skips this.
  if (GetTree() != nullptr && GetTreeItem() != nullptr) GetTree()->ReindexItem(this);
  return true;
}

void KcDataItem::SetObservedQuery(KcQuery* query) {
  // Setting the same query again must do nothing; otherwise the release below could drop the last
  // reference before the query is taken again.
  if (query == m_query) return;
  if (m_query != nullptr) {
    // Unregistering comes before Release, because the release may destroy the query.
    m_query->RemoveObserver(this);
    m_query->Release();
  }
  m_query = query;
  if (m_query != nullptr) {
    m_query->AddRef();
    m_query->AddObserver(this);
  }
}

void KcDataItem::OnRemoveQueryFromDocument(KcQuery* query, KcProjectDoc*) {
  // Notices about a query other than the observed one are ignored. Letting go here keeps the item
  // from holding a query that has left the document.
  if (query == m_query) SetObservedQuery(nullptr);
}

void KcDataItem::OnQueryRenamed(KcQuery* query, const CString&) {
  if (query != m_query) return;
  // The label is rebuilt first, since the tree text below is taken from m_label.
  Refresh();
  if (GetTree() != nullptr && GetTreeItem() != nullptr) GetTree()->SetItemText(GetTreeItem(), m_label);
}

// ------------------------------------------------------------------ wormhole

KcWormholeItem::KcWormholeItem(KcWorldTree* tree, KcProjectDoc* document, KcDrawing* drawing, KcDrawingLevel* level,
                               KcShapeNode* node)
    : KcShapeItem(tree, document, drawing, level, node) {
  // Gives the label a value for a node that is not a wormhole, because Refresh leaves m_label
  // alone in that case.
  m_label = node != nullptr ? node->GetName() : CString();
  Refresh();
}

void KcWormholeItem::Refresh() {
  const auto* wormhole = dynamic_cast<const KcWormholeNode*>(GetShapeNode());
  if (wormhole != nullptr) m_label = NameWithDetail(wormhole->GetName(), wormhole->GetTargetName());
}
