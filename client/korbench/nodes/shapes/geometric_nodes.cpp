/*
 * Gives the ellipse, rounded rectangle, image, line, polygon and polyline nodes their property
 * lists, record formats and editing operations. The shapes declare no geometry fields of their
 * own: reads and edits go through numbered properties, mostly by the small helpers in the unnamed
 * namespace, with lengths in inches. Loading reads the base record first and then a version word,
 * which decides whether older properties must be moved or dropped. Lines are edited through their
 * two end points, vertex shapes through one shared edit routine, and images through a centre and
 * two scales. Lines and vertex shapes hand a move to the parent group when that group places them.
 */
#include "client/korbench/nodes/shapes/geometric_nodes.h"

#include <typeinfo>
#include <cmath>
#include <utility>

#include "axl/functions/string_functions.h"
#include "axl/functions/vertex_functions.h"
#include "client/korbench/design/design_axl_context.h"
#include "client/korbench/formula/calculation_context.h"
#include "client/korbench/nodes/drawing_node_class.h"
#include "client/korbench/nodes/grip.h"
#include "client/korbench/nodes/groups/group_node.h"
#include "client/korbench/project/project_doc.h"
#include "client/korbench/props/property_value.h"
#include "client/korbench/scene/compile_scene_context.h"
#include "client/korbench/scene/drawing_visitor.h"
#include "client/korbench/scene/scene_format_error.h"
#include "datapak/archive_bounds.h"
#include "datapak/temp_file.h"
#include "gpk/canvas/point_arrays.h"
#include "gpk/objects/ellipse_obj.h"
#include "gpk/objects/line_obj.h"
#include "gpk/objects/picture_obj.h"
#include "gpk/objects/polygon_obj.h"
#include "gpk/objects/rectangle_obj.h"
#include "gpk/props/class_info.h"
#include "gpk/props/field_variant.h"
#include "gpk/props/file_format_exception.h"
#include "resources/sharedres/viewer.h"

namespace {

constexpr WORD kShapeVersion = 0x0101;
constexpr WORD kFlatVersion = 0x0100;
constexpr WORD kImageVersion = 0x0103;
constexpr WORD kImageScaleVersion = 0x0102;
constexpr LONG kFillGroupId = 21;

namespace geometric_nodes {
// A centre coordinate this close to 0 counts as 0.
double SnapToZero(double value) { return std::fabs(value) < 1e-10 ? 0.0 : value; }
}  // namespace geometric_nodes

// Appends the description of the id (one location); the count.
int AppendInfo(KcPropertyBag* node, LONG id, KcPropertyInfoDLP* infos) {
  // Returns 0 for an unknown id or a null list, so callers can add the results up and still get
  // the true number of entries appended.
  KcPropertyInfo* info = node->FindPropertyInfo(id);
  if (info == nullptr || infos == nullptr) return 0;
  infos->AddTail(info);
  return 1;
}

bool SetPoint(KcPropertyBag* node, LONG id, double x, double y) {
  return node->SetPointProperty(id, KcWPoint(x, y)) != nullptr;
}

// The tests run in order: the output pointer is checked first, then the property must yield a
// field, and that field must convert to a point.
bool GetPoint(KcPropertyBag* node, LONG id, KcWPoint* point) {
  KcFieldVariant value;
  return point != nullptr && node->GetPropertyField(id, &value) && value.GetPoint(*point);
}

// The version word of a record: 0x0101; 0x0100 read lets `convert` move
// the older properties into their groups.
template <class Convert>
void SerializeShapeVersion(CArchive& ar, Convert convert) {
  // Storing writes the current version whatever was read, so a converted 0x0100 record goes out as
  // 0x0101 at the next save and is not converted twice.
  if (ar.IsStoring()) {
    ar << kShapeVersion;
    return;
  }
  // The caller must have read the base record already, because the conversion works on the
  // properties which that record loaded.
  const WORD version = korvane::ReadArchiveWord(ar);
  if (version == kFlatVersion)
    convert();
  else if (version != kShapeVersion)
    ThrowSceneFormatError();
}

}  // namespace

// ---------------------------------------------------------------- ellipse

void KcEllipseNode::GetClass(KcDrawingNodeClass& nodeClass) const { nodeClass.m_number = 32; }

// Copies of the class's cached descriptions, as the rectangle's are.
bool KcEllipseNode::FillPropertyInfos(KcPropertyInfoDLP* infos) {
  if (infos == nullptr) return false;
  AppendClassDescriptionCopies(KcEllipseObj::GetClassInfoStatic(), infos);
  return true;
}

// The exact type test gives a derived class null instead of the ellipse's class info, which might
// not describe all its properties. The class info returned is the one FillPropertyInfos copies
// from, so the two must stay in step.
KiClassInfo* KcEllipseNode::GetDescribingClass() const {
  return typeid(*this) == typeid(KcEllipseNode) ? KcEllipseObj::GetClassInfoStatic() : nullptr;
}

// The version word follows the base record. Reading or writing them in another order would shift
// everything after it in the archive.
void KcEllipseNode::Serialize(CArchive& ar) {
  KcGraphicNode::Serialize(ar);
  SerializeBoxVersion(ar);
}

bool KcEllipseNode::SetBrushFlag(bool on) { return SetSubPropertyBoolean(kFillGroupId, 104, on) != nullptr; }

// The colour is kept as a number property. A double holds any 32-bit value exactly, so nothing is
// lost: pure red, RGB(255, 0, 0), is stored as 255.0.
bool KcEllipseNode::SetBrushColor(COLORREF color) {
  return SetSubPropertyNumber(kFillGroupId, 1001, static_cast<double>(color)) != nullptr;
}

// ------------------------------------------------------- rounded rectangle

KcRoundRectNode::KcRoundRectNode() : KcRectangleNode(IDS_ROUND_RECT_NODE_NAME) {}

void KcRoundRectNode::GetClass(KcDrawingNodeClass& nodeClass) const { nodeClass.m_number = 38; }

// Copies of the class's cached descriptions, as the rectangle's are.
bool KcRoundRectNode::FillPropertyInfos(KcPropertyInfoDLP* infos) {
  if (infos == nullptr) return false;
  AppendClassDescriptionCopies(KcRoundRectObj::GetClassInfoStatic(), infos);
  return true;
}

// Follows the ellipse's rule: the exact class gets its description, a derived one gets null.
KiClassInfo* KcRoundRectNode::GetDescribingClass() const {
  return typeid(*this) == typeid(KcRoundRectNode) ? KcRoundRectObj::GetClassInfoStatic() : nullptr;
}

bool KcRoundRectNode::SetRadius(const KcDimension& radius) {
  return SetNumberProperty(KcRoundRectObj::RadiusDispId, radius.Inches()) != nullptr;
}

// ------------------------------------------------------------------ image

void KcImageNode::GetClass(KcDrawingNodeClass& nodeClass) const { nodeClass.m_number = 33; }

bool KcImageNode::FillPropertyInfos(KcPropertyInfoDLP* infos) {
  if (infos == nullptr) return false;
  KcPictureObj::GetPropertySet(infos);
  return true;
}

// Does not use the shared version helper, since images have their own version numbers and report a
// bad one through the file format exception.
void KcImageNode::Serialize(CArchive& ar) {
  KcGraphicNode::Serialize(ar);
  if (ar.IsStoring()) {
    ar << kImageVersion;
    return;
  }
  const WORD version = korvane::ReadArchiveWord(ar);
  // These two versions are tested before the general check, which would otherwise report them as
  // an unknown format instead of an old one.
  if (version == 0x0100 || version == 0x0101) KcFileFormatException::Throw(KcFileFormatException::oldVersion);
  if (version != kImageVersion && version != kImageScaleVersion)
    KcFileFormatException::Throw(KcFileFormatException::unknownFormat);
  // Works on the properties just loaded by the base record, so it cannot move ahead of that call.
  // A 0x0103 record keeps its property 6, if it has one.
  if (version == kImageScaleVersion) RemoveProperty(6);
}

int KcImageNode::GetLocationInfos(KcPropertyInfoDLP* infos) {
  return AppendInfo(this, KcPictureObj::LocationDispId, infos);
}

bool KcImageNode::SetLocation(const KcDimension& x, const KcDimension& y) {
  return SetPoint(this, KcPictureObj::LocationDispId, x.Inches(), y.Inches());
}

// The location is stored first, then width, then height. A failure in a later step returns false
// but leaves the earlier changes in place.
bool KcImageNode::Resize(const KcWBox& oldBox, const KcWBox& newBox, bool width, bool height) {
  const KcWPoint centre = newBox.center();
  // Snapping removes rounding residue from the centre: a computed x of 3e-12 is stored as plain 0.
  if (!SetLocation(KcDimension(geometric_nodes::SnapToZero(centre.x)), KcDimension(geometric_nodes::SnapToZero(centre.y)))) return false;
  // Multiplies the present scale by the growth of the box. With a stored 0.5 and an extent going
  // from 2 to 3 the result is 3 * 0.5 / 2 = 0.75. Without a readable field the scale starts from
  // 1.0.
  const auto scale = [&](LONG id, double oldExtent, double newExtent) {
    KcFieldVariant value;
    double current = 1.0;
    if (GetPropertyField(id, &value)) value.GetFloat(current);
    // Tested before the division and before the property is created, so a box without extent adds
    // no scale property to the node.
    if (oldExtent == 0) return false;
    KcProperty* property = GetOrCreateProperty(id);
    return property != nullptr && property->SetNumber(newExtent * current / oldExtent);
  };
  if (width && !scale(KcPictureObj::ScaleWidthDispId, oldBox.width(), newBox.width())) return false;
  return !height || scale(KcPictureObj::ScaleHeightDispId, oldBox.height(), newBox.height());
}

bool KcImageNode::SetImageSource(const CString& name) {
  if (name.IsEmpty()) return false;
  KcPropertyInfo* info = FindPropertyInfo(KcPictureObj::PathDispId);
  if (info == nullptr) return false;
  // The name is wrapped in a stock image function, so it is looked up as a stock item and not as a
  // file path. The function passes to the property only on success; otherwise it is freed here.
  auto* function = new KcSftnStockImage(new KcSftnConstant(name));
  if (SetStringFormula(info, function) != nullptr) return true;
  delete function;
  return false;
}

// Only constants can be checked. A stock image whose operand is not a constant, or a path given by
// another formula, counts as not found, and Compile then shows the placeholder in the design view.
bool KcImageNode::IsPictureFound() const {
  const KcPropertyInfo* info = const_cast<KcImageNode*>(this)->FindPropertyInfo(KcPictureObj::PathDispId);
  const KcPropertyValue* value = GetPropertyValue(info);
  // A value without a function is treated like a missing one, so the default decides.
  if (value == nullptr || value->GetFunction() == nullptr) value = GetDefaultValue(info);
  const KcFunction* function = value != nullptr ? value->GetFunction() : nullptr;
  if (const auto* stockImage = dynamic_cast<const KcSftnStockImage*>(function)) {
    const auto* name = dynamic_cast<const KcSftnConstant*>(stockImage->GetOperand());
    if (name == nullptr) return false;
    DWORD id = 0;
    KcProjectDoc* document = GetDocument();
    // The project's stock items are asked first, then the built-in ones. The id only receives the
    // lookup's output; the answer is all that matters here.
    return (document != nullptr && document->GetStockItemId(name->GetConstantValue(), id)) ||
           KcDesignAxlContext::IsBuiltInStockImage(name->GetConstantValue());
  }
  // A null function also ends here: the cast yields null and the result is false.
  const auto* path = dynamic_cast<const KcSftnConstant*>(function);
  return path != nullptr && !path->GetConstantValue().IsEmpty() && KcTempFile::FileExists(path->GetConstantValue());
}

// A picture that cannot be found shows in the design view as a clone of the
// node showing the placeholder picture.
bool KcImageNode::Compile(KcCompileSceneContext* context) {
  // Run mode compiles the node as it is, found or not; the substitution is for the design view
  // alone.
  if (context->IsRunMode() || IsPictureFound()) return KcGraphicNode::Compile(context);
  // The placeholder is set on a clone so that the node's own picture property keeps the name it
  // had and is saved unchanged.
  auto* standIn = dynamic_cast<KcImageNode*>(Clone());
  if (standIn == nullptr) return KcGraphicNode::Compile(context);
  CString placeholder;
  placeholder.LoadString(IDS_DEFAULT_IMAGE_NAME);
  standIn->SetImageSource(placeholder);
  // The qualified call skips this override. A virtual call would test the picture again and, if
  // the placeholder were not found either, clone without end.
  const bool compiled = standIn->KcGraphicNode::Compile(context);
  standIn->Release();
  return compiled;
}

// ------------------------------------------------------------------- line

void KcLineNode::GetClass(KcDrawingNodeClass& nodeClass) const { nodeClass.m_number = 34; }

bool KcLineNode::FillPropertyInfos(KcPropertyInfoDLP* infos) {
  if (infos == nullptr) return false;
  KcLineObj::GetPropertySet(infos);
  return true;
}

void KcLineNode::Serialize(CArchive& ar) {
  KcGraphicNode::Serialize(ar);
  // The conversion runs only for a 0x0100 record, after the base call above has loaded the
  // properties it moves.
  SerializeShapeVersion(ar, [this] { MoveIntoLineStyleGroup(3, 5, 4, KcLineObj::LineStyleDispId); });
}

int KcLineNode::GetLocationInfos(KcPropertyInfoDLP* infos) {
  return AppendInfo(this, KcLineObj::StartPointDispId, infos) + AppendInfo(this, KcLineObj::EndPointDispId, infos);
}

// Both end points must be readable. A line from (1, 1) to (3, 5) is located at (2, 3).
bool KcLineNode::GetLocation(KcWPoint* point) {
  KcWPoint start;
  KcWPoint end;
  if (point == nullptr || !GetStartPoint(&start) || !GetEndPoint(&end)) return false;
  point->Set((start.x + end.x) / 2, (start.y + end.y) / 2);
  return true;
}

// Shifts both ends by the same offset, which keeps length and direction. For (0, 0) to (4, 2) the
// midpoint is (2, 1); a target of (5, 5) gives the offset (3, 4) and the line (3, 4) to (7, 6).
bool KcLineNode::SetLocation(const KcDimension& x, const KcDimension& y) {
  KcWPoint middle;
  if (!GetLocation(&middle)) return false;
  KcWPoint start;
  KcWPoint end;
  // GetLocation has just read both points successfully, so these two reads need no check of their
  // own.
  GetStartPoint(&start);
  GetEndPoint(&end);
  const double dx = x.Inches() - middle.x;
  const double dy = y.Inches() - middle.y;
  return SetPoint(this, KcLineObj::StartPointDispId, start.x + dx, start.y + dy) &&
         SetPoint(this, KcLineObj::EndPointDispId, end.x + dx, end.y + dy);
}

// When the parent places this line, the whole group moves instead of the line. CanMove makes the
// same test, and the two must agree or the editor would offer a move that goes elsewhere.
bool KcLineNode::MoveBy(const KcWPoint& delta) {
  KcGroupNode* parent = GetParent();
  if (parent != nullptr && parent->PlacesChild(this)) return parent->MoveBy(delta);
  KcWPoint start;
  KcWPoint end;
  if (!GetStartPoint(&start) || !GetEndPoint(&end)) return false;
  SetPoint(this, KcLineObj::StartPointDispId, start.x + delta.x, start.y + delta.y);
  SetPoint(this, KcLineObj::EndPointDispId, end.x + delta.x, end.y + delta.y);
  return true;
}

bool KcLineNode::CanMove() {
  KcGroupNode* parent = GetParent();
  return parent != nullptr && parent->PlacesChild(this) ? parent->CanMove() : true;
}

// Works on one axis through the references a and b and leaves the other coordinate untouched.
// Start x 5 and end x 1 have the mean 3, so a width of 2 gives 4 and 2. A vertical line with both
// x at 2 and a width of 2 gets start 3 and end 1.
bool KcLineNode::SetExtent(double extent, bool horizontal) {
  KcWPoint start;
  KcWPoint end;
  if (!GetStartPoint(&start) || !GetEndPoint(&end)) return true;
  double& a = horizontal ? start.x : start.y;
  double& b = horizontal ? end.x : end.y;
  const double mean = (a + b) / 2;
  if (a >= b) {
    a = mean + extent / 2;
    b = mean - extent / 2;
  } else {
    b = mean + extent / 2;
    a = mean - extent / 2;
  }
  SetStartPoint(start);
  SetEndPoint(end);
  return true;
}

bool KcLineNode::SetWidth(const KcDimension& width) { return SetExtent(width.Inches(), true); }

bool KcLineNode::SetHeight(const KcDimension& height) { return SetExtent(height.Inches(), false); }

bool KcLineNode::GetStartPoint(KcWPoint* point) { return GetPoint(this, KcLineObj::StartPointDispId, point); }

bool KcLineNode::GetEndPoint(KcWPoint* point) { return GetPoint(this, KcLineObj::EndPointDispId, point); }

bool KcLineNode::SetStartPoint(const KcWPoint& point) {
  return SetPoint(this, KcLineObj::StartPointDispId, point.x, point.y);
}

bool KcLineNode::SetEndPoint(const KcWPoint& point) { return SetPoint(this, KcLineObj::EndPointDispId, point.x, point.y); }

void KcLineNode::CreateGrips(KcGripView* view, KcGripDLP* grips, KcGlyph* glyph) {
  KcWPoint start;
  KcWPoint end;
  if (glyph == nullptr || grips == nullptr || !GetStartPoint(&start) || !GetEndPoint(&end)) return;
  for (const auto& [kind, point] : {std::pair<UINT, KcWPoint>{8, start}, std::pair<UINT, KcWPoint>{9, end}}) {
    auto* grip = new KcGrip(view, this, kind, point);
    grips->AddTail(grip);
    // Drops the creator's reference. The grip lives on through the reference the list holds.
    grip->Release();
  }
}

// Both settings are made before the results are combined, so a failure at the start does not keep
// the end from being set.
bool KcLineNode::SetArrowheads(bool start, bool end) {
  const bool startSet = SetSubPropertyBoolean(KcLineObj::StartArrowheadDispId, 104, start) != nullptr;
  const bool endSet = SetSubPropertyBoolean(KcLineObj::EndArrowheadDispId, 104, end) != nullptr;
  return startSet && endSet;
}

// ---------------------------------------------------------- vertex shapes

int KcVertexShapeNode::GetLocationInfos(KcPropertyInfoDLP* infos) {
  return AppendInfo(this, KcPolygonObj::VerticesDispId, infos);
}

// Gets the points, edits a copy and stores the result. The template is defined in this source
// file, so its callers must stay here too.
template <class Edit>
bool KcVertexShapeNode::EditVertices(Edit edit) {
  KcProperty* property = FindPropertyById(KcPolygonObj::VerticesDispId);
  if (property == nullptr) return false;
  const KcPropertyValue* value = property->GetValue();
  // A value without a function falls back to the default, so a shape that has only default
  // vertices can still be edited.
  if (value == nullptr || value->GetFunction() == nullptr) value = property->GetDefaultValue();
  const auto* function = value != nullptr ? dynamic_cast<const KcVftn*>(value->GetFunction()) : nullptr;
  if (function == nullptr) return false;
  KcWPointArray points;
  if (const auto* constant = dynamic_cast<const KcVftnConstant*>(function)) {
    // The copy leaves the property's own points alone, so a refused edit changes nothing.
    points.Copy(&constant->GetPoints());
  } else {
    KcCalculationContext context;
    // A formula may be impossible to evaluate at design time, so errors are kept silent. One
    // counted error is still enough to refuse the edit, even if points came back.
    context.SetReportErrors(false);
    if (!function->ComputeValue(&context, &points) || context.GetErrorCount() != 0) return false;
  }
  KcVftnConstant edited(points);
  KcWBox box;
  // The box is filled here from the points before the edit, which is what the callers need for
  // centres and factors.
  if (!edited.HasConstantVertices(&box) || !edit(edited, box)) return false;
  // Writing both values keeps the default from staying at the old place or size. The default is
  // written only if the value was accepted.
  return property->SetVertices(edited.GetPoints()) && property->SetDefaultVertices(edited.GetPoints());
}

// Moves by the distance from the box centre to the target: a box from (0, 0) to (4, 2) has its
// centre at (2, 1), so a target of (5, 5) shifts the points by (3, 4).
bool KcVertexShapeNode::SetLocation(const KcDimension& x, const KcDimension& y) {
  return EditVertices([&](KcVftnConstant& points, const KcWBox& box) {
    const KcWPoint centre = box.center();
    return points.TranslateVertices(x.Inches() - centre.x, y.Inches() - centre.y);
  });
}

// Follows the same parent rule as the line. Otherwise the delta is applied directly and the box is
// not needed.
bool KcVertexShapeNode::MoveBy(const KcWPoint& delta) {
  KcGroupNode* parent = GetParent();
  if (parent != nullptr && parent->PlacesChild(this)) return parent->MoveBy(delta);
  return EditVertices([&](KcVftnConstant& points, const KcWBox&) { return points.TranslateVertices(delta.x, delta.y); });
}

bool KcVertexShapeNode::CanMove() {
  KcGroupNode* parent = GetParent();
  return parent != nullptr && parent->PlacesChild(this) ? parent->CanMove() : true;
}

// Scales x about the box centre and keeps y by the factor 1. Going from width 4 to 6 gives 1.5, so
// a point 2 right of the centre ends 3 right of it.
bool KcVertexShapeNode::SetWidth(const KcDimension& width) {
  return EditVertices([&](KcVftnConstant& points, const KcWBox& box) {
    if (box.width() == 0) return false;
    const KcWPoint centre = box.center();
    return points.ScaleVertices(width.Inches() / box.width(), 1, centre.x, centre.y);
  });
}

bool KcVertexShapeNode::SetHeight(const KcDimension& height) {
  return EditVertices([&](KcVftnConstant& points, const KcWBox& box) {
    // A horizontal polyline has no height to scale, and the division below would have a zero
    // divisor.
    if (box.height() == 0) return false;
    const KcWPoint centre = box.center();
    return points.ScaleVertices(1, height.Inches() / box.height(), centre.x, centre.y);
  });
}

// Replaces the points without reading the old ones, so neither a current value nor a computable
// formula is needed, unlike in EditVertices.
bool KcVertexShapeNode::SetVertices(const KcWPointArray& points) {
  KcPropertyInfo* info = FindPropertyInfo(KcPolygonObj::VerticesDispId);
  return info != nullptr && SetVerticesPropertyByInfo(info, points) != nullptr;
}

void KcPolygonNode::GetClass(KcDrawingNodeClass& nodeClass) const { nodeClass.m_number = 35; }

bool KcPolygonNode::FillPropertyInfos(KcPropertyInfoDLP* infos) {
  if (infos == nullptr) return false;
  KcPolygonObj::GetPropertySet(infos);
  return true;
}

void KcPolygonNode::Serialize(CArchive& ar) {
  KcGraphicNode::Serialize(ar);
  // An old polygon has both its line and its fill properties moved into groups.
  SerializeShapeVersion(ar, [this] {
    MoveIntoLineStyleGroup(2, 4, 3, KcPolygonObj::LineStyleDispId);
    MoveIntoFillStyleGroup(6, 8, 9, 7, 5, KcPolygonObj::FillStyleDispId);
  });
}

void KcPolylineNode::GetClass(KcDrawingNodeClass& nodeClass) const { nodeClass.m_number = 36; }

bool KcPolylineNode::FillPropertyInfos(KcPropertyInfoDLP* infos) {
  if (infos == nullptr) return false;
  KcPolylineObj::GetPropertySet(infos);
  return true;
}

void KcPolylineNode::Serialize(CArchive& ar) {
  KcGraphicNode::Serialize(ar);
  // Only line properties are moved here. The group id comes from the polygon's object, so the
  // polyline's line style group must keep the same number.
  SerializeShapeVersion(ar, [this] { MoveIntoLineStyleGroup(2, 4, 3, KcPolygonObj::LineStyleDispId); });
}
