/*
 * Keeps a data node and its private template scene in step. The template takes the node's name,
 * document and owner whenever the node's own change, and a visitor reaches its contents through
 * the node. When an axis goes or is renamed, the change is applied to the axis map of every
 * template level.
 */
#include "client/korbench/nodes/data_node.h"

#include "axl/world/data_set_obj.h"
#include "client/korbench/design/drawing_visitor.h"
#include "client/korbench/project/project_doc.h"
#include "client/korbench/scene/drawing.h"
#include "client/korbench/scene/drawing_node_class.h"
#include "resources/korbenchres/resource.h"

namespace {

constexpr DWORD kDataSetClass = 1200;

}  // namespace

KcDataNode::KcDataNode(UINT defaultNameId) : KcShapeNode(defaultNameId), m_template(new KcDrawing(GetName())) {}

// The template is cloned, so edits to the copy's row scene leave the source's alone.
KcDataNode::KcDataNode(const KcDataNode& other)
    : KcShapeNode(other), m_template(other.m_template->Clone()), m_queryName(other.m_queryName) {
  if (m_template == nullptr) AfxThrowMemoryException();
  m_template->SetName(GetName());
}

KcDataNode::~KcDataNode() { m_template->Release(); }

bool KcDataNode::Accept(KcDrawingVisitor* visitor) {
  visitor->PushNode(this);
  // The template is skipped when the visit answers false, but the pop below still runs, so the
  // node stack stays balanced when a walk is stopped.
  const bool goOn = visitor->VisitDataNode(this) && m_template->Accept(visitor);
  visitor->PopNode();
  return goOn;
}

void KcDataNode::SetDocument(KcProjectDoc* document) {
  KcShapeNode::SetDocument(document);
  m_template->SetDocument(document);
}

void KcDataNode::SetOwner(KcPropertyBag* owner) {
  KcShapeNode::SetOwner(owner);
  m_template->SetOwner(owner);
}

KcPropertyBag* KcDataNode::FindChild(const CString& name) const {
  return m_template->GetName().CompareNoCase(name) == 0 ? m_template : nullptr;
}

void KcDataNode::SetName(const CString& name) {
  KcShapeNode::SetName(name);
  m_template->SetName(name);
}

// The query is looked up by name at each call, so a query that joined or left the project since
// the last call is taken into account.
KcQuery* KcDataNode::GetQuery() const {
  return GetDocument() != nullptr && !m_queryName.IsEmpty() ? GetDocument()->FindQuery(m_queryName) : nullptr;
}

void KcDataNode::RemoveAxisNodes(const CString& axisName) {
  for (int index = 0; index < m_template->GetLevelCount(); ++index) {
    KcDrawingLevel* level = m_template->GetLevelAt(index);
    // The nodes are gathered first and deleted after the walk, because DeleteNode could otherwise
    // change the axis map while its entries are being read.
    KcDrawingNodeDLP doomed;
    for (POSITION position = level->GetAxisMap().GetHeadPosition(); position != nullptr;) {
      const KcAxisLocatorMap* entry = level->GetAxisMap().GetNext(position);
      bool named = false;
      for (POSITION name = entry->m_axisNames.GetHeadPosition(); name != nullptr && !named;)
        named = *entry->m_axisNames.GetNext(name) == axisName;
      if (!named) continue;
      for (POSITION node = entry->m_nodes.GetHeadPosition(); node != nullptr;) doomed.AddTail(entry->m_nodes.GetNext(node));
    }
    for (POSITION position = doomed.GetHeadPosition(); position != nullptr;) level->DeleteNode(doomed.GetNext(position));
  }
}

void KcDataNode::RenameAxis(KcDrawingNode* axis, const CString& oldName) {
  for (int index = 0; index < m_template->GetLevelCount(); ++index) {
    KcAxisLocatorMapDLP& map = m_template->GetLevelAt(index)->GetAxisMap();
    for (POSITION position = map.GetHeadPosition(); position != nullptr;) map.GetNext(position)->RenameAxis(axis, oldName);
  }
}

KcDataSetNode::KcDataSetNode(int elementType)
    : KcDataNode(IDS_DATA_SET_NODE_NAME), m_plain(elementType <= 0), m_elementType(elementType) {}

void KcDataSetNode::GetClass(KcDrawingNodeClass& nodeClass) const { nodeClass.m_number = kDataSetClass; }

CString KcDataSetNode::GetClassName() const {
  return m_plain ? CString("DataTemplate") : CString("STDDrawing(Amend KcDataSetNode)");
}

// A chart data set gets false and adds nothing to the list.
bool KcDataSetNode::FillPropertyInfos(KcPropertyInfoDLP* infos) {
  if (infos == nullptr || !m_plain) return false;
  KcDataSetObj::GetPropertySet(infos);
  return true;
}
