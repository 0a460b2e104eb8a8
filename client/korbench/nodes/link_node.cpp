/*
 * Keeps a link's two ends both as names and as counted pointers, and compiles the link. The names
 * are what is stored and copied; the pointers come from ResolveReferences or SetEnds, which set
 * both ends together. Compiling a connection needs the bound ends, while a shape link compiles to
 * a warning only.
 */
#include "client/korbench/nodes/link_node.h"

#include "axl/functions/owned_list.h"
#include "axl/stmts/creation_stmts.h"
#include "client/korbench/nodes/drawing_node_class.h"
#include "client/korbench/scene/compile_scene_context.h"
#include "client/korbench/scene/drawing_visitor.h"
#include "client/korbench/scene/scene_format_error.h"
#include "datapak/archive_bounds.h"
#include "resources/korbenchres/resource.h"

namespace {

constexpr WORD kLinkRecordVersion = 0x0100;
// KcConnPtLink uses this version too, so changing it changes the records of both link classes.
constexpr WORD kShapeLinkVersion = 0x0100;
constexpr DWORD kShapeLinkClass = 16;

}  // namespace

// The ends stay null through their member initializers, so the copy holds no references and its
// destructor releases none of the original's.
KcLinkNode::KcLinkNode(const KcLinkNode& other)
    : KcDrawingNode(other), m_fromName(other.m_fromName), m_toName(other.m_toName) {}

KcLinkNode::~KcLinkNode() { ReleaseEnds(); }

// Each end is set to null once released, so a repeated call releases nothing twice.
void KcLinkNode::ReleaseEnds() {
  for (KcDrawingNode** end : {&m_from, &m_to}) {
    if (*end != nullptr) (*end)->Release();
    *end = nullptr;
  }
}

bool KcLinkNode::Accept(KcDrawingVisitor* visitor) { return visitor->VisitLink(this); }

void KcLinkNode::Serialize(CArchive& ar) {
  KcDrawingNode::Serialize(ar);
  if (ar.IsStoring()) {
    // An end still unbound keeps the name it was read or copied with.
    if (m_from != nullptr) m_fromName = m_from->GetName();
    if (m_to != nullptr) m_toName = m_to->GetName();
    ar << kLinkRecordVersion << m_fromName << m_toName;
    return;
  }
  if (korvane::ReadArchiveWord(ar) != kLinkRecordVersion) ThrowSceneFormatError();
  korvane::ReadArchiveString(ar, m_fromName);
  korvane::ReadArchiveString(ar, m_toName);
}

bool KcLinkNode::GetReferencedNodes(KcDrawingNodeDLP* nodes) const {
  // A half-bound link adds neither end.
  if (m_from == nullptr || m_to == nullptr) return false;
  nodes->AddTail(m_from);
  nodes->AddTail(m_to);
  return true;
}

bool KcLinkNode::ResolveReferences(KcDrawingNodeDLP* nodes) {
  KcDrawingNode* from = nodes->FindByName(m_fromName, false);
  KcDrawingNode* to = nodes->FindByName(m_toName, false);
  m_missing.Empty();
  // The from end is checked first, so when both fail only its name is reported.
  if (from == nullptr || !from->IsShape())
    m_missing = m_fromName;
  else if (to == nullptr || !to->IsShape())
    m_missing = m_toName;
  // The pointers are tested as well because a name that finds nothing may itself be empty, which
  // leaves m_missing empty.
  if (!m_missing.IsEmpty() || from == nullptr || to == nullptr) return false;
  SetEnds(from, to);
  return true;
}

void KcLinkNode::SetEnds(KcDrawingNode* from, KcDrawingNode* to) {
  // The new ends are referenced before the old ones are released, since they may be the same
  // nodes. If the link holds the only reference on A and stays on it, the count goes 1, 2, 1
  // rather than reaching 0 and destroying A.
  from->AddRef();
  to->AddRef();
  ReleaseEnds();
  m_from = from;
  m_to = to;
  m_fromName = from->GetName();
  m_toName = to->GetName();
}

void KcShapeLink::GetClass(KcDrawingNodeClass& nodeClass) const { nodeClass.m_number = kShapeLinkClass; }

void KcShapeLink::Serialize(CArchive& ar) {
  KcLinkNode::Serialize(ar);
  SerializeSceneVersion(ar, kShapeLinkVersion);
  if (ar.IsStoring()) {
    ar << static_cast<int32_t>(m_linkKind);
    return;
  }
  int32_t kind = 0;
  ar >> kind;
  m_linkKind = kind;
}

bool KcShapeLink::Compile(KcCompileSceneContext* context) {
  CString warning;
  AfxFormatString1(warning, IDS_WARN_SHAPE_LINK_LEFT_OUT, GetName());
  context->ReportWarning(warning);
  return true;
}

// ------------------------------------------------------ connection points

void KcConnPtLink::GetClass(KcDrawingNodeClass& nodeClass) const { nodeClass.m_number = 17; }

void KcConnPtLink::Serialize(CArchive& ar) {
  KcLinkNode::Serialize(ar);
  SerializeSceneVersion(ar, kShapeLinkVersion);
}

bool KcConnPtLink::Compile(KcCompileSceneContext* context) {
  // Both ends are dereferenced below, and a link just read or copied has neither until it is
  // resolved.
  if (GetFrom() == nullptr || GetTo() == nullptr) return false;
  return context->AddStatement(
      new KcStmtCreateConnection(GetObjectName(), GetFrom()->GetObjectName(), GetTo()->GetObjectName()));
}
