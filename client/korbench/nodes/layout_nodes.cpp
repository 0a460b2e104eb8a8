/*
 * Reads, writes, binds and compiles logic nodes that become run-time statements: an info object,
 * or an alignment of several nodes to one. Each Serialize runs its base class's part first, so the
 * records lie one after another and must be read in the order they were written. A layout node
 * keeps two lists, names and bound targets; reading fills the names alone, and ResolveReferences
 * then turns them into targets. The align node compiles from the bound targets, so binding has to
 * come before compiling.
 */
#include "client/korbench/nodes/layout_nodes.h"

#include "axl/stmts/creation_stmts.h"
#include "client/korbench/nodes/drawing_node_class.h"
#include "client/korbench/scene/compile_scene_context.h"
#include "client/korbench/scene/scene_format_error.h"
#include "datapak/archive_bounds.h"
#include "gpk/links/info_obj.h"
#include "resources/korbenchres/resource.h"

namespace {

// Storing writes this version; the 0x0100 one below is accepted only on reading, where it triggers
// the conversion of the share.
constexpr WORD kInfoVersion = 0x0101;
constexpr WORD kInfoPercentVersion = 0x0100;
constexpr WORD kLayoutVersion = 0x0100;
constexpr WORD kAlignVersion = 0x0100;
constexpr int kPieSliceInfo = 0;

}  // namespace

// -------------------------------------------------------------------- info

KcInfoNode::KcInfoNode(int kind) : m_kind(kind) { SetNameFromStringId(IDS_INFO_NODE_NAME); }

void KcInfoNode::GetClass(KcDrawingNodeClass& nodeClass) const { nodeClass.m_number = 51; }

CString KcInfoNode::GetClassName() const {
  return m_kind == kPieSliceInfo ? CString("PieSliceInfo") : CString("UnknownInfoObject");
}

bool KcInfoNode::FillPropertyInfos(KcPropertyInfoDLP* infos) {
  if (infos == nullptr || m_kind != kPieSliceInfo) return false;
  KcPieSliceInfoObj::GetPropertySet(infos);
  return true;
}

void KcInfoNode::Serialize(CArchive& ar) {
  KcLogicNode::Serialize(ar);
  if (ar.IsStoring()) {
    ar << kInfoVersion << static_cast<int32_t>(m_kind);
    return;
  }
  const WORD version = korvane::ReadArchiveWord(ar);
  if (version != kInfoVersion && version != kInfoPercentVersion) ThrowSceneFormatError();
  int32_t kind = 0;
  ar >> kind;
  // Set before the version test below, which looks at m_kind. The number is taken unchecked; a
  // kind other than 0 shows as UnknownInfoObject and offers no properties.
  m_kind = kind;
  // The older record kept the share as a number of hundredths.
  if (version == kInfoPercentVersion && m_kind == kPieSliceInfo) MovePercentProperty(2, 4);
}

bool KcInfoNode::Compile(KcCompileSceneContext* context) {
  // The && chain fixes the order, create, properties, complete, and stops at the first step that
  // fails. Both statements carry the same object name, which ties them to one object.
  const bool done =
      context->AddStatement(new KcStmtCreateInfoObj(GetObjectName(),
                                                    static_cast<KcBuiltInInfoObjFactory::KeInfoObjType>(m_kind))) &&
      CompileProperties(context) && context->AddStatement(new KcStmtCompleteInfoObj(GetObjectName()));
  if (!done) context->ReportOutOfMemory();
  return done;
}

// ------------------------------------------------------------------ layout

KcLayoutNode::KcLayoutNode(const KcLayoutNode& other) : KcLogicNode(other) {
  // The list holds pointers to strings this node deletes, so each string is copied; sharing them
  // would delete them twice.
  for (POSITION position = other.m_targetNames.GetHeadPosition(); position != nullptr;)
    m_targetNames.AddTail(new CString(*other.m_targetNames.GetNext(position)));
}

KcLayoutNode::~KcLayoutNode() {
  ClearNames();
  m_targets.RemoveAll();
}

void KcLayoutNode::ClearNames() {
  while (!m_targetNames.IsEmpty()) delete m_targetNames.RemoveHead();
}

void KcLayoutNode::Serialize(CArchive& ar) {
  KcLogicNode::Serialize(ar);
  if (ar.IsStoring()) {
    // Targets renamed since are stored under their new names.
    if (!m_targets.IsEmpty()) {
      // Done only with targets bound. A node read or copied but not yet bound stores the names it
      // holds, so they are not lost.
      ClearNames();
      for (POSITION position = m_targets.GetHeadPosition(); position != nullptr;)
        m_targetNames.AddTail(new CString(m_targets.GetNext(position)->GetName()));
    }
    ar << kLayoutVersion;
    m_targetNames.Serialize(ar);
    return;
  }
  if (korvane::ReadArchiveWord(ar) != kLayoutVersion) ThrowSceneFormatError();
  ClearNames();
  // Targets bound earlier must go as well: left in place, they would replace the names just read
  // at the next storing.
  m_targets.RemoveAll();
  m_targetNames.Serialize(ar);
}

bool KcLayoutNode::GetReferencedNodes(KcDrawingNodeDLP* nodes) const {
  if (nodes != nullptr)
    for (POSITION position = m_targets.GetHeadPosition(); position != nullptr;) nodes->AddTail(m_targets.GetNext(position));
  return true;
}

// A null list counts as one without a match, so it fails at the first name; a node without names
// succeeds. With names A, B, C and no B in the list, m_targets ends as A alone and m_missing as B.
bool KcLayoutNode::ResolveReferences(KcDrawingNodeDLP* nodes) {
  m_targets.RemoveAll();
  m_missing.Empty();
  for (POSITION position = m_targetNames.GetHeadPosition(); position != nullptr;) {
    const CString& name = *m_targetNames.GetNext(position);
    KcDrawingNode* node = nodes != nullptr ? nodes->FindByName(name, false) : nullptr;
    if (node == nullptr) {
      m_missing = name;
      return false;
    }
    m_targets.AddTail(node);
  }
  return true;
}

// Fills both lists in one pass, so the first name belongs to the first target, which
// KcAlignNode::Compile relies on when no reference is named.
void KcLayoutNode::SetTargets(const KcDrawingNodeDLP& targets) {
  m_targets.RemoveAll();
  ClearNames();
  for (POSITION position = targets.GetHeadPosition(); position != nullptr;) {
    KcDrawingNode* node = targets.GetNext(position);
    m_targets.AddTail(node);
    m_targetNames.AddTail(new CString(node->GetName()));
  }
}

// ------------------------------------------------------------------- align

void KcAlignNode::GetClass(KcDrawingNodeClass& nodeClass) const { nodeClass.m_number = 52; }

CString KcAlignNode::GetClassName() const {
  // The position in this table is the alignment number as stored, so entries can't be reordered
  // without renaming the alignments of existing records.
  static const char* const kNames[] = {"AlignCenters",      "AlignTops",        "AlignBottoms",
                                       "AlignLeftSides",    "AlignRightSides",  "AlignTopToBottom",
                                       "AlignBottomToTop",  "AlignRightToLeft", "AlignLeftToRight",
                                       "AlignTextBaselines", "AlignHorizontal", "AlignVertical"};
  // m_alignment is unsigned, so the upper bound is enough: SetAlignment(-1) keeps 65535, which is
  // past the last index, 11.
  return m_alignment < std::size(kNames) ? CString(kNames[m_alignment]) : CString("UnknownAlignment");
}

void KcAlignNode::Serialize(CArchive& ar) {
  KcLayoutNode::Serialize(ar);
  if (ar.IsStoring()) {
    ar << kAlignVersion << m_referenceName << m_alignment;
    return;
  }
  if (korvane::ReadArchiveWord(ar) != kAlignVersion) ThrowSceneFormatError();
  korvane::ReadArchiveString(ar, m_referenceName);
  m_alignment = korvane::ReadArchiveWord(ar);
}

// A missing reference is reported, naming the node and the reference,
// rather than failing without a word.
bool KcAlignNode::Compile(KcCompileSceneContext* context) {
  // The first target's name stands in only when no reference is named and there is a name to take;
  // GetHead is thus not called on an empty list.
  const CString referenceName =
      !m_referenceName.IsEmpty() || GetTargetNames().IsEmpty() ? m_referenceName : *GetTargetNames().GetHead();
  // Looked up among the bound targets, not in the whole scene: a reference that is not itself a
  // target counts as missing.
  KcDrawingNode* reference = GetTargets().FindByName(referenceName, false);
  if (reference == nullptr) {
    CString error;
    AfxFormatString2(error, IDS_ALIGN_REFERENCE_MISSING, GetName(), referenceName);
    context->ReportError(error);
    return false;
  }
  for (POSITION position = GetTargets().GetHeadPosition(); position != nullptr;) {
    KcDrawingNode* target = GetTargets().GetNext(position);
    // Nothing is aligned to itself: three different targets give two statements, and a lone
    // reference gives none and still succeeds.
    if (target == reference) continue;
    if (!context->AddStatement(new KcStmtAlign(static_cast<KcStmtAlign::KeAlignType>(m_alignment),
                                               reference->GetObjectName(), target->GetObjectName())))
      return false;
  }
  return true;
}
