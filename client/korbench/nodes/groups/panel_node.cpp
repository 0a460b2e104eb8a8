/*
 * Implements a group node that stands for a panel glyph, with the glyph type held as a number in
 * m_kind. Only kind 10 yields a property set, so only that kind can be given a location or
 * compiled; other kinds keep their children and their record but refuse both. Placement and
 * compiling meet in the point property of id 1, which SetLocation and MoveBy write and Compile
 * emits ahead of the other properties. A parent group that places the panel takes over its moves.
 */
#include "client/korbench/nodes/groups/panel_node.h"

#include "axl/functions/point_functions.h"
#include "axl/stmts/context_stmts.h"
#include "axl/stmts/creation_stmts.h"
#include "axl/stmts/property_stmts.h"
#include "client/korbench/formula/calculation_context.h"
#include "client/korbench/nodes/data/data_node.h"
#include "client/korbench/nodes/drawing_node_class.h"
#include "client/korbench/props/property_value.h"
#include "client/korbench/scene/compile_scene_context.h"
#include "client/korbench/scene/drawing_visitor.h"
#include "client/korbench/scene/scene_format_error.h"
#include "datapak/archive_bounds.h"
#include "gpk/canvas/glyph.h"
#include "gpk/objects/panel_obj.h"

namespace {

constexpr WORD kPanelVersion = 0x0100;
constexpr int kAlignPanel = 10;
constexpr LONG kLocationId = 1;

}  // namespace

KcPanelNode::KcPanelNode(int kind) : KcGroupNode(IDS_PANEL_NODE_NAME), m_kind(kind) {}

void KcPanelNode::GetClass(KcDrawingNodeClass& nodeClass) const { nodeClass.m_number = 2; }

CString KcPanelNode::GetClassName() const { return KcGlyph::getGlyphTypeName(static_cast<KeGlyphType>(m_kind)); }

bool KcPanelNode::FillPropertyInfos(KcPropertyInfoDLP* infos) {
  if (infos == nullptr || m_kind != kAlignPanel) return false;
  KcStdPanelObj::GetPropertySet(infos);
  return true;
}

// The base record, the version and the kind must keep this order, as reading consumes them in the
// same sequence. The kind is stored as an int32_t to fix its width in the archive.
void KcPanelNode::Serialize(CArchive& ar) {
  KcGroupNode::Serialize(ar);
  SerializeSceneVersion(ar, kPanelVersion);
  if (ar.IsStoring()) {
    ar << static_cast<int32_t>(m_kind);
    return;
  }
  int32_t kind = 0;
  ar >> kind;
  m_kind = kind;
}

bool KcPanelNode::VisitWith(KcDrawingVisitor* visitor) { return visitor->VisitPanelNode(this); }

bool KcPanelNode::CanAddChild(KcDrawingNode* node) const {
  return node != nullptr && node->IsShape() && dynamic_cast<const KcDataSetNode*>(node) == nullptr;
}

// Returns 1 when the location property exists and -1 otherwise. A null list is allowed, for a
// caller that only wants the answer.
int KcPanelNode::GetLocationInfos(KcPropertyInfoDLP* infos) {
  KcPropertyInfo* info = m_kind == kAlignPanel ? FindPropertyInfo(kLocationId) : nullptr;
  if (info == nullptr) return -1;
  if (infos != nullptr) infos->AddTail(info);
  return 1;
}

bool KcPanelNode::SetLocation(const KcDimension& x, const KcDimension& y) {
  return m_kind == kAlignPanel && SetPointProperty(kLocationId, KcWPoint(x.Inches(), y.Inches())) != nullptr;
}

bool KcPanelNode::MoveBy(const KcWPoint& delta) {
  KcGroupNode* parent = GetParent();
  if (parent != nullptr && parent->PlacesChild(this)) return parent->MoveBy(delta);
  KcPropertyInfoDLP infos;
  if (GetLocationInfos(&infos) != 1) return false;
  KcPropertyInfo* info = infos.GetHead();
  KcProperty* property = FindProperty(info->GetPathName());
  const KcPropertyValue* value = property != nullptr ? property->GetValue() : nullptr;
  // With no value or no formula there is nothing to add to, so the delta itself becomes the
  // location, as if the panel stood at (0, 0).
  if (value == nullptr || value->GetFunction() == nullptr) return SetPointPropertyByInfo(info, delta) != nullptr;
  const auto* function = dynamic_cast<const KcPftn*>(value->GetFunction());
  // A formula that is not constant is refused, because storing the moved point would replace it
  // with a fixed one.
  if (function == nullptr || !function->IsConstant()) return false;
  KcCalculationContext context;
  // Errors are not reported during the move; the count checked below turns them into a refusal.
  context.SetReportErrors(false);
  KcWPoint point;
  if (!function->ComputeValue(&context, &point) || context.GetErrorCount() != 0) return false;
  // A location of (1, 2) moved by (0.5, -0.25) is stored as the constant (1.5, 1.75).
  point += delta;
  return SetPointFormula(info, new KcPftnConstant(point)) != nullptr;
}

// True does not promise that MoveBy succeeds: it still refuses a location with a non-constant
// formula.
bool KcPanelNode::CanMove() {
  KcGroupNode* parent = GetParent();
  if (parent != nullptr && parent->PlacesChild(this)) return parent->CanMove();
  return true;
}

// The panel, its location, its cleared transforms, its other properties,
// its children and their names as its own, its restored transforms.
bool KcPanelNode::Compile(KcCompileSceneContext* context) {
  KcPropertyInfoDLP infos;
  // Any kind but 10 stops here, before a statement is added.
  if (!FillPropertyInfos(&infos)) return false;
  const CString name = GetObjectName();
  const int runMode = context->GetRunMode();
  if (!context->AddStatement(new KcStmtCreateGraphic(name, static_cast<KeGlyphType>(m_kind))) ||
      !context->AddStatement(new KcStmtBeginProperties(name)))
    return false;
  KcPropertyInfo* location = infos.FindInfo(kLocationId);
  if (location != nullptr) context->AddStatement(CreatePropertyStatement(location, runMode));
  if (!context->AddStatement(new KcStmtPanelClearTransforms(name))) return false;
  for (POSITION position = infos.GetHeadPosition(); position != nullptr;) {
    KcPropertyInfo* info = infos.GetNext(position);
    // The location was emitted above, so it is skipped by pointer; if the set has none, location
    // is null and every property is emitted here.
    if (info != location) context->AddStatement(CreatePropertyStatement(info, runMode));
  }
  KcDrawingNodeDLP& children = const_cast<KcDrawingNodeDLP&>(GetChildren());
  // The children are compiled before the statement that lists them by name, so their own
  // statements come first.
  if (!CompileNodeList(children, context)) return false;
  // The names follow the child order. The list is not freed here but handed to the set-children
  // statement.
  auto* names = new KcStringDLP;
  for (POSITION position = children.GetHeadPosition(); position != nullptr;)
    names->AddTail(new CString(children.GetNext(position)->GetObjectName()));
  return context->AddStatement(new KcStmtPanelSetChildren(name, names)) &&
         context->AddStatement(new KcStmtPanelRestoreTransforms(name)) &&
         context->AddStatement(new KcStmtEndProperties(name));
}
