#include "client/korbench/nodes/shapes/graphic_node.h"

#include <typeinfo>

#include "axl/functions/owned_list.h"
#include "axl/stmts/creation_stmts.h"
#include "client/korbench/nodes/drawing_node_class.h"
#include "client/korbench/scene/compile_scene_context.h"
#include "client/korbench/scene/drawing_visitor.h"
#include "client/korbench/scene/scene_format_error.h"
#include "gpk/objects/rectangle_obj.h"
#include "gpk/props/class_info.h"

namespace {

constexpr WORD kGraphicRecordVersion = 0x0100;
constexpr WORD kRectangleVersion = 0x0101;
constexpr WORD kRectangleFlatVersion = 0x0100;
constexpr DWORD kRectangleClass = 37;

}  // namespace

void KcGraphicNode::Serialize(CArchive& ar) {
  KcShapeNode::Serialize(ar);
  SerializeSceneVersion(ar, kGraphicRecordVersion);
}

bool KcGraphicNode::CreateStatement(KcCompileSceneContext* context) {
  return context->AddStatement(new KcStmtCreateGraphic(GetObjectName(), static_cast<KeGlyphType>(GetGraphicKind())));
}

bool KcGraphicNode::VisitWith(KcDrawingVisitor* visitor) { return visitor->VisitGraphicNode(this); }

void KcRectangleNode::GetClass(KcDrawingNodeClass& nodeClass) const { nodeClass.m_number = kRectangleClass; }

// A box shape's class descriptions are the same for every node of its
// class, so each node copies the class's cached set instead of building it
// from the class's table again (string loads, a default object and its pen
// and brush): a design view showing a thousand rectangles builds the set
// once. Copies, not shared references, since a node's descriptions can be
// changed (a rectangle graph hides its boundary's place and size).
bool KcRectangleNode::FillPropertyInfos(KcPropertyInfoDLP* infos) {
  if (infos == nullptr) return false;
  AppendClassDescriptionCopies(KcRectangleObj::GetClassInfoStatic(), infos);
  return true;
}

KiClassInfo* KcRectangleNode::GetDescribingClass() const {
  // A class derived from the rectangle describes itself.
  return typeid(*this) == typeid(KcRectangleNode) ? KcRectangleObj::GetClassInfoStatic() : nullptr;
}

int KcBoxShapeNode::GetLocationInfos(KcPropertyInfoDLP* infos) {
  KcPropertyInfo* info = FindPropertyInfo(KcBoxShapeObj::LocationDispId);
  if (info == nullptr || infos == nullptr) return 0;
  infos->AddTail(info);
  return 1;
}

bool KcBoxShapeNode::SetLocation(const KcDimension& x, const KcDimension& y) {
  return SetPointProperty(KcBoxShapeObj::LocationDispId, KcWPoint(x.Inches(), y.Inches())) != nullptr;
}

bool KcBoxShapeNode::SetWidth(const KcDimension& width) {
  return SetNumberProperty(KcBoxShapeObj::WidthDispId, width.Inches()) != nullptr;
}

bool KcBoxShapeNode::SetHeight(const KcDimension& height) {
  return SetNumberProperty(KcBoxShapeObj::HeightDispId, height.Inches()) != nullptr;
}

void KcBoxShapeNode::SerializeBoxVersion(CArchive& ar) {
  if (ar.IsStoring()) {
    ar << kRectangleVersion;
    return;
  }
  const WORD version = korvane::ReadArchiveWord(ar);
  if (version == kRectangleFlatVersion) {
    // The older flat line and fill properties become the members of the
    // line (20) and fill (21) groups.
    MoveIntoLineStyleGroup(4, 6, 5, 20);
    MoveIntoFillStyleGroup(8, 10, 11, 9, 7, 21);
  } else if (version != kRectangleVersion) {
    ThrowSceneFormatError();
  }
}

void KcRectangleNode::Serialize(CArchive& ar) {
  KcGraphicNode::Serialize(ar);
  SerializeBoxVersion(ar);
}

bool KcRectangleNode::SetBrushFlag(bool on) { return SetSubPropertyBoolean(21, 104, on) != nullptr; }

bool KcRectangleNode::SetBrushColor(COLORREF color) {
  return SetSubPropertyNumber(21, 1001, static_cast<double>(color)) != nullptr;
}

bool KcRectangleNode::SetLineColor(COLORREF color) {
  return SetSubPropertyNumber(20, 100, static_cast<double>(color)) != nullptr;
}

bool KcRectangleNode::SetLineType(int type) { return SetSubPropertyNumber(20, 102, type) != nullptr; }

bool KcRectangleNode::SetLineWidth(double width) { return SetSubPropertyNumber(20, 101, width) != nullptr; }

bool KcRectangleNode::SetFillType(int type) { return SetSubPropertyNumber(21, 100, type) != nullptr; }

bool KcRectangleNode::SetShadowed(bool on) { return SetBooleanProperty(KcRectangleObj::ShadowedDispId, on) != nullptr; }
