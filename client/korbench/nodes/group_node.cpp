/*
 * Keeps a group's child nodes and passes visits, serialization, document, owner and compilation on
 * to them. AddChild and RemoveChild change the list and the parent links together, so a child's
 * parent is the group whose list holds it. Since the list counts references, a child can outlive
 * its group, and its parent link is cleared whenever it leaves.
 */
#include "client/korbench/nodes/group_node.h"

#include "axl/stmts/creation_stmts.h"
#include "client/korbench/design/drawing_visitor.h"
#include "client/korbench/scene/compile_scene_context.h"
#include "client/korbench/scene/drawing_node_class.h"
#include "client/korbench/scene/scene_format_error.h"
#include "gpk/objects/composite_obj.h"

namespace {

constexpr WORD kGroupRecordVersion = 0x0100;
constexpr WORD kCompositeRecordVersion = 0x0100;

}  // namespace

// Copies in two passes: references are resolved only once all the clones are in the new list,
// since a child may refer to a sibling that comes later.
KcGroupNode::KcGroupNode(const KcGroupNode& other) : KcShapeNode(other) {
  for (POSITION position = other.m_children.GetHeadPosition(); position != nullptr;) {
    KcDrawingNode* copy = other.m_children.GetNext(position)->Clone();
    if (copy == nullptr) AfxThrowMemoryException();
    copy->SetParent(this);
    m_children.AddTail(copy);
    copy->Release();
  }
  for (POSITION position = m_children.GetHeadPosition(); position != nullptr;)
    m_children.GetNext(position)->ResolveReferences(&m_children);
}

KcGroupNode::~KcGroupNode() {
  // A child that someone else still references survives the list, so it must not keep a link to
  // the destroyed group.
  for (POSITION position = m_children.GetHeadPosition(); position != nullptr;) m_children.GetNext(position)->SetParent(nullptr);
  m_children.RemoveAll();
}

// A false answer from the group or a child stops the walk, but PopNode still runs, so that the
// visitor's stack stays balanced.
bool KcGroupNode::Accept(KcDrawingVisitor* visitor) {
  visitor->PushNode(this);
  bool goOn = VisitWith(visitor);
  for (POSITION position = m_children.GetHeadPosition(); goOn && position != nullptr;)
    goOn = m_children.GetNext(position)->Accept(visitor);
  visitor->PopNode();
  return goOn;
}

bool KcGroupNode::VisitWith(KcDrawingVisitor* visitor) { return visitor->VisitGroupNode(this); }

void KcGroupNode::Serialize(CArchive& ar) {
  KcShapeNode::Serialize(ar);
  SerializeSceneVersion(ar, kGroupRecordVersion);
  m_children.Serialize(ar);
  if (ar.IsStoring()) return;
  for (POSITION position = m_children.GetHeadPosition(); position != nullptr;) m_children.GetNext(position)->SetParent(this);
}

void KcGroupNode::SetDocument(KcProjectDoc* document) {
  KcShapeNode::SetDocument(document);
  for (POSITION position = m_children.GetHeadPosition(); position != nullptr;)
    m_children.GetNext(position)->SetDocument(document);
}

void KcGroupNode::SetOwner(KcPropertyBag* owner) {
  KcShapeNode::SetOwner(owner);
  for (POSITION position = m_children.GetHeadPosition(); position != nullptr;) m_children.GetNext(position)->SetOwner(owner);
}

// The list passed in is ignored: children refer to their siblings, so they are resolved against
// this group's own list.
bool KcGroupNode::ResolveReferences(KcDrawingNodeDLP*) {
  for (POSITION position = m_children.GetHeadPosition(); position != nullptr;)
    if (!m_children.GetNext(position)->ResolveReferences(&m_children)) return false;
  return true;
}

bool KcGroupNode::AddChild(KcDrawingNode* child, KcDrawingNode* before) {
  if (child == nullptr || m_children.Find(child) != nullptr || child == this) return false;
  // The former group may hold the last reference; this one keeps the child alive until the new
  // list has its own.
  child->AddRef();
  if (KcGroupNode* former = child->GetParent()) former->RemoveChild(child);
  // A name already used in the group's subtree is numbered away.
  if (m_children.FindByNameDeep(child->GetName(), false) != nullptr) {
    const CString base = StripTrailingDigits(child->GetName());
    // Tries 1, 2 and so on until a name is free: with Line1 and Line7 in the subtree, another
    // Line7 becomes Line2. The child has already left its former group, so its own name does not
    // count as taken even if that group lies inside this one.
    for (int number = 1;; ++number) {
      CString candidate;
      candidate.Format("%s%d", base.GetString(), number);
      if (m_children.FindByNameDeep(candidate, false) == nullptr) {
        child->SetName(candidate);
        break;
      }
    }
  }
  const POSITION beforePosition = before != nullptr ? m_children.Find(before) : nullptr;
  if (beforePosition != nullptr)
    m_children.InsertBefore(beforePosition, child);
  else
    m_children.AddTail(child);
  child->SetParent(this);
  child->SetDocument(GetDocument());
  child->SetOwner(GetOwner());
  child->Release();
  return true;
}

bool KcGroupNode::RemoveChild(KcDrawingNode* child) {
  if (child == nullptr || m_children.Find(child) == nullptr) return false;
  // The link is cleared before the list lets go, because that may destroy the child.
  child->SetParent(nullptr);
  m_children.Remove(child);
  return true;
}

bool KcGroupNode::Compile(KcCompileSceneContext* context) {
  return CompileNodeList(m_children, context) &&
         context->AddStatement(CreateCompositeStatement(m_children, GetObjectName(), GetCompositeKind())) &&
         CompileProperties(context);
}

void KcCompositeNode::GetClass(KcDrawingNodeClass& nodeClass) const { nodeClass.m_number = 0; }

bool KcCompositeNode::FillPropertyInfos(KcPropertyInfoDLP* infos) {
  if (infos == nullptr) return false;
  KcCompositeObj::GetPropertySet(infos);
  return true;
}

void KcCompositeNode::Serialize(CArchive& ar) {
  KcGroupNode::Serialize(ar);
  SerializeSceneVersion(ar, kCompositeRecordVersion);
}

bool KcCompositeNode::VisitWith(KcDrawingVisitor* visitor) { return visitor->VisitCompositeNode(this); }
