/*
 * Gives shape nodes their shared behaviour in visiting, storing, compiling, grips, moving and
 * sizing. Geometry rests on the location descriptions a class offers: GetSingleLocationInfo
 * accepts a node with exactly one, GetLocation reads the point through it, and MoveBy writes the
 * shifted point back. Resize builds on MoveBy and on the size setters a class overrides. A parent
 * that places its children takes over both the move and the question whether it can be done.
 */
#include "client/korbench/nodes/shape_node.h"

#include <cmath>

#include "client/korbench/nodes/grip.h"
#include "client/korbench/nodes/groups/group_node.h"
#include "client/korbench/scene/drawing_visitor.h"
#include "client/korbench/scene/scene_format_error.h"
#include "gpk/canvas/glyph.h"
#include "gpk/objects/graphic_obj.h"
#include "gpk/props/field_variant.h"

namespace {

constexpr WORD kShapeRecordVersion = 0x0100;

// A box centre coordinate this close to 0 counts as 0.
double SnapToZero(double value) { return std::fabs(value) < 1e-10 ? 0.0 : value; }

}  // namespace

// The pop also runs when the visit answers false, so a stopped walk still leaves the node stack
// balanced.
bool KcShapeNode::Accept(KcDrawingVisitor* visitor) {
  visitor->PushNode(this);
  const bool goOn = VisitWith(visitor);
  visitor->PopNode();
  return goOn;
}

bool KcShapeNode::VisitWith(KcDrawingVisitor* visitor) { return visitor->VisitShapeNode(this); }

void KcShapeNode::Serialize(CArchive& ar) {
  KcDrawingNode::Serialize(ar);
  SerializeSceneVersion(ar, kShapeRecordVersion);
}

bool KcShapeNode::Compile(KcCompileSceneContext* context) {
  return CreateStatement(context) && CompileProperties(context);
}

void KcShapeNode::CreateGrips(KcGripView* view, KcGripDLP* grips, KcGlyph* glyph) {
  auto* graphic = dynamic_cast<KcGraphicObj*>(glyph);
  if (graphic == nullptr || grips == nullptr) return;
  KcWBox box;
  graphic->GetFullBoundingBox(&box, false);
  AddBoxGrips(view, this, box, grips);
}

bool KcShapeNode::MatchesName(const CString& name) const { return GetObjectName().CompareNoCase(name) == 0; }

// Zero, two or a negative count all give null. The extra reference keeps the description alive
// once the local list is gone, and the caller must release it.
KcPropertyInfo* KcShapeNode::GetSingleLocationInfo() {
  KcPropertyInfoDLP infos;
  if (GetLocationInfos(&infos) != 1) return nullptr;
  KcPropertyInfo* info = infos.GetHead();
  info->AddRef();
  return info;
}

bool KcShapeNode::GetLocation(KcWPoint* point) {
  KcPropertyInfo* info = GetSingleLocationInfo();
  if (info == nullptr || point == nullptr) {
    if (info != nullptr) info->Release();
    return false;
  }
  KcFieldVariant value;
  const bool read = GetPropertyField(info->GetDispId(), &value) && value.GetPoint(*point);
  info->Release();
  return read;
}

// Unless the parent places it, a node needs exactly one location description here; one with two
// location points, or none, is refused and stays where it was.
bool KcShapeNode::MoveBy(const KcWPoint& delta) {
  KcGroupNode* parent = GetParent();
  if (parent != nullptr && parent->PlacesChild(this)) return parent->MoveBy(delta);
  KcWPoint location;
  if (!GetLocation(&location)) return false;
  KcPropertyInfo* info = GetSingleLocationInfo();
  if (info == nullptr) return false;
  location += delta;
  const bool moved = SetPointPropertyByInfo(info, location) != nullptr;
  info->Release();
  return moved;
}

bool KcShapeNode::CanMove() {
  KcGroupNode* parent = GetParent();
  if (parent != nullptr && parent->PlacesChild(this)) return parent->CanMove();
  KcPropertyInfoDLP infos;
  return GetLocationInfos(&infos) == 1;
}

bool KcShapeNode::SetBounds(const KcWBox& box) {
  SetWidth(KcDimension(box.width()));
  SetHeight(KcDimension(box.height()));
  const KcWPoint centre = box.center();
  SetLocation(KcDimension(centre.x), KcDimension(centre.y));
  return true;
}

// The editor's resize. A node that cannot take a flagged dimension fails,
// unless both are flagged and it sizes by its radius (then half the new
// width is the radius). The node first moves by the shift of the box
// centre; when a later step fails the node moves back, so that a refused
// resize leaves the node where it was.
bool KcShapeNode::Resize(const KcWBox& oldBox, const KcWBox& newBox, bool width, bool height) {
  bool byRadius = false;
  if ((width && !CanSetWidth()) || (height && !CanSetHeight())) {
    // A refused dimension is tolerated just when both are flagged. Clearing the flags then keeps
    // SetWidth and SetHeight out of the chain below. A new box 3 wide gives a radius of 1.5.
    if (!(width && height && SizesByRadius())) return false;
    byRadius = true;
    width = height = false;
  }
  const KcWPoint oldCentre = oldBox.center();
  const KcWPoint newCentre = newBox.center();
  // A centre coordinate of 3e-11 counts as 0, so rounding noise around the origin moves nothing.
  // Centres (2, 2) and (2.5, 2) give the shift (0.5, 0).
  const KcWPoint delta(SnapToZero(newCentre.x) - SnapToZero(oldCentre.x),
                       SnapToZero(newCentre.y) - SnapToZero(oldCentre.y));
  if (!MoveBy(delta)) return false;
  const bool sized = (!byRadius || SetRadius(KcDimension(newBox.width() / 2))) &&
                     (!width || SetWidth(KcDimension(newBox.width()))) &&
                     (!height || SetHeight(KcDimension(newBox.height())));
  if (!sized) MoveBy(KcWPoint(-delta.x, -delta.y));
  return sized;
}

int KcShapeNodeDLP::AddShapesFrom(const KcDrawingNodeDLP& nodes) {
  int added = 0;
  for (POSITION position = nodes.GetHeadPosition(); position != nullptr;) {
    KcDrawingNode* node = nodes.GetNext(position);
    if (!node->IsShape()) continue;
    if (auto* shape = dynamic_cast<KcShapeNode*>(node)) {
      AddTail(shape);
      ++added;
    }
  }
  return added;
}
