/*
 * Edits the geometry of shapes whose parts are a list of point lists, held in property 1. Moves
 * and sizes go through EditParts, which takes a constant copy of the parts, lets a small edit
 * translate or scale it with the help of its bounding box, and stores the result only when the
 * edit succeeds. MoveBy goes to the parent group instead when that group places the child. The
 * polygon's Resize builds on these steps: it moves first, then sizes, and moves back when sizing
 * fails.
 */
#include "client/korbench/nodes/shapes/multi_poly_nodes.h"

#include <cmath>
#include <memory>

#include "axl/functions/point_set_functions.h"
#include "client/korbench/formula/calculation_context.h"
#include "client/korbench/nodes/drawing_node_class.h"
#include "client/korbench/nodes/groups/group_node.h"
#include "client/korbench/props/property.h"
#include "client/korbench/props/property_value.h"
#include "client/korbench/scene/scene_format_error.h"
#include "datapak/archive_bounds.h"
#include "gpk/canvas/point_arrays.h"
#include "gpk/objects/multi_poly_obj.h"

namespace {

constexpr WORD kMultiPolyVersion = 0x0101;
constexpr WORD kMultiPolyOldVersion = 0x0100;
constexpr LONG kPartsId = 1;

// A box-centre offset this close to 0 counts as 0.
double PartsOffset(double value) { return std::fabs(value) < 1e-10 ? 0.0 : value; }

}  // namespace

// The base record comes first in both directions, then one version word. Storing writes 0x0101, so
// a scene read with 0x0100 is saved in the newer form.
void KcMultiPolyShapeNode::Serialize(CArchive& ar) {
  KcGraphicNode::Serialize(ar);
  if (ar.IsStoring()) {
    ar << kMultiPolyVersion;
    return;
  }
  const WORD version = korvane::ReadArchiveWord(ar);
  if (version == kMultiPolyOldVersion)
    SyncPropertyName(kPartsId);
  else if (version != kMultiPolyVersion)
    ThrowSceneFormatError();
}

int KcMultiPolyShapeNode::GetLocationInfos(KcPropertyInfoDLP* infos) {
  KcPropertyInfo* info = FindPropertyInfo(kPartsId);
  if (info == nullptr || infos == nullptr) return 0;
  infos->AddTail(info);
  return 1;
}

// Calls edit(parts, box) on a private copy, so a failed edit leaves the property as it was. The
// main value is used if it has a function, otherwise the default value.
template <class Edit>
bool KcMultiPolyShapeNode::EditParts(Edit edit) {
  KcProperty* property = FindPropertyById(kPartsId);
  if (property == nullptr) return false;
  const KcPropertyValue* value = property->GetValue();
  if (value == nullptr || value->GetFunction() == nullptr) value = property->GetDefaultValue();
  const auto* function = value != nullptr ? dynamic_cast<const KcMftn*>(value->GetFunction()) : nullptr;
  if (function == nullptr) return false;
  std::unique_ptr<KcWPointArrayDLP> parts;
  if (const auto* constant = dynamic_cast<const KcMftnConstant*>(function)) {
    parts.reset(constant->GetMultiPoly().Clone());
  } else {
    parts = std::make_unique<KcWPointArrayDLP>();
    // Errors are not reported here but still counted: a single one is enough to give up before
    // anything is stored.
    KcCalculationContext context;
    context.SetReportErrors(false);
    if (!function->ComputeValue(&context, parts.get()) || context.GetErrorCount() != 0) {
      parts->DeleteAll();
      return false;
    }
  }
  if (parts == nullptr) return false;
  // The constant takes over the list, so parts is null from here on.
  KcMftnConstant edited(parts.release());
  KcWBox box;
  if (!edited.HasConstantMultiPoly(&box) || !edit(edited, box)) return false;
  return property->SetMultiPoly(edited.GetMultiPoly()) && property->SetDefaultMultiPoly(edited.GetMultiPoly());
}

bool KcMultiPolyShapeNode::SetLocation(const KcDimension& x, const KcDimension& y) {
  return EditParts([&](KcMftnConstant& parts, const KcWBox& box) {
    const KcWPoint centre = box.center();
    return parts.TranslateMultiPoly(x.Inches() - centre.x, y.Inches() - centre.y);
  });
}

// When the parent places this node, the whole parent moves and the parts stay untouched. CanMove
// makes the same test, so the two conditions must stay in step.
bool KcMultiPolyShapeNode::MoveBy(const KcWPoint& delta) {
  KcGroupNode* parent = GetParent();
  if (parent != nullptr && parent->PlacesChild(this)) return parent->MoveBy(delta);
  return EditParts([&](KcMftnConstant& parts, const KcWBox&) { return parts.TranslateMultiPoly(delta.x, delta.y); });
}

bool KcMultiPolyShapeNode::CanMove() {
  KcGroupNode* parent = GetParent();
  return parent != nullptr && parent->PlacesChild(this) ? parent->CanMove() : true;
}

// Only x is scaled, about the centre, so the centre stays put: parts from 1 to 3 given width 3 are
// scaled by 1.5 about 2 and reach from 0.5 to 3.5.
bool KcMultiPolyShapeNode::SetWidth(const KcDimension& width) {
  return EditParts([&](KcMftnConstant& parts, const KcWBox& box) {
    if (box.width() == 0) return false;
    const KcWPoint centre = box.center();
    return parts.ScaleMultiPoly(width.Inches() / box.width(), 1, centre.x, centre.y);
  });
}

bool KcMultiPolyShapeNode::SetHeight(const KcDimension& height) {
  return EditParts([&](KcMftnConstant& parts, const KcWBox& box) {
    if (box.height() == 0) return false;
    const KcWPoint centre = box.center();
    return parts.ScaleMultiPoly(1, height.Inches() / box.height(), centre.x, centre.y);
  });
}

// Looks up the description of property 1, not the property itself, so a missing property is not
// refused here as it is in EditParts.
bool KcMultiPolyShapeNode::SetPointSets(const KcWPointArrayDLP& pointSets) {
  KcPropertyInfo* info = FindPropertyInfo(kPartsId);
  return info != nullptr && SetMultiPolyPropertyByInfo(info, pointSets) != nullptr;
}

bool KcMultiPolyShapeNode::SetPointSetsFormula(KcMftn* function) {
  KcPropertyInfo* info = FindPropertyInfo(kPartsId);
  if (info != nullptr && SetMultiPolyFormula(info, function) != nullptr) return true;
  delete function;
  return false;
}

// ------------------------------------------------------------ multi-polygon

void KcMultiPolygonNode::GetClass(KcDrawingNodeClass& nodeClass) const { nodeClass.m_number = 30; }

bool KcMultiPolygonNode::FillPropertyInfos(KcPropertyInfoDLP* infos) {
  if (infos == nullptr) return false;
  KcMultiPolygonObj::GetPropertySet(infos);
  return true;
}

// With no distance to move, the edit succeeds without translating. EditParts still stores the
// parts, so a formula is replaced by its result even then.
bool KcMultiPolygonNode::SetLocation(const KcDimension& x, const KcDimension& y) {
  return EditParts([&](KcMftnConstant& parts, const KcWBox& box) {
    const KcWPoint centre = box.center();
    const double dx = x.Inches() - centre.x;
    const double dy = y.Inches() - centre.y;
    return (dx == 0 && dy == 0) || parts.TranslateMultiPoly(dx, dy);
  });
}

// Both factors are applied in one edit, so the parts are evaluated and stored once, and a flat box
// changes neither dimension.
bool KcMultiPolygonNode::SetSize(const KcDimension& width, const KcDimension& height) {
  return EditParts([&](KcMftnConstant& parts, const KcWBox& box) {
    if (box.width() == 0 || box.height() == 0) return false;
    const KcWPoint centre = box.center();
    return parts.ScaleMultiPoly(width.Inches() / box.width(), height.Inches() / box.height(), centre.x, centre.y);
  });
}

// The move must come first, because sizing keeps the centre. Example: a box from 0 to 2 becoming 0
// to 4 moves by 1 to 1..3, then doubles about 2 to 0..4.
bool KcMultiPolygonNode::Resize(const KcWBox& oldBox, const KcWBox& newBox, bool width, bool height) {
  const KcWPoint oldCentre = oldBox.center();
  const KcWPoint newCentre = newBox.center();
  const KcWPoint delta(PartsOffset(newCentre.x) - PartsOffset(oldCentre.x),
                       PartsOffset(newCentre.y) - PartsOffset(oldCentre.y));
  if (!MoveBy(delta)) return false;
  bool sized = true;
  if (width && height)
    sized = SetSize(KcDimension(newBox.width()), KcDimension(newBox.height()));
  else if (width)
    sized = SetWidth(KcDimension(newBox.width()));
  else if (height)
    sized = SetHeight(KcDimension(newBox.height()));
  // Undoes the move by the same route, through the parent if it placed this node.
  if (!sized) MoveBy(KcWPoint(-delta.x, -delta.y));
  return sized;
}

bool KcMultiPolygonNode::SetBrushColor(COLORREF color) {
  return SetSubPropertyNumber(KcMultiPolygonObj::FillStyleDispId, 1001, static_cast<double>(color)) != nullptr;
}

// ----------------------------------------------------------- multi-polyline

void KcMultiPolylineNode::GetClass(KcDrawingNodeClass& nodeClass) const { nodeClass.m_number = 31; }

bool KcMultiPolylineNode::FillPropertyInfos(KcPropertyInfoDLP* infos) {
  if (infos == nullptr) return false;
  KcMultiPolylineObj::GetPropertySet(infos);
  return true;
}
