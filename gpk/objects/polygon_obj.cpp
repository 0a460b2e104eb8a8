/*
 * Draws, hit-tests and publishes shapes made from a list of points. Vertices arrive through
 * SetVertices, which keeps one list in inches for reading back and one in world units for the
 * geometry. Drawing turns the world list into device points held in m_cache, and the shadow is
 * derived from those points, so UpdateCache has to run before GetPointsArray or GetShadowPoints
 * can deliver anything. Regions and outlines bypass the cache and convert the world list afresh.
 * The open line reuses the storage and the cache and replaces the drawing, the region, the outline
 * and the hit margin.
 */
#include "gpk/objects/polygon_obj.h"

#include <algorithm>
#include <memory>

#include "gpk/canvas/canvas_objects.h"
#include "gpk/canvas/draw_context.h"
#include "gpk/objects/shape_common_props.h"
#include "gpk/objects/shape_outline_shapes.h"
#include "gpk/props/bool_field.h"
#include "gpk/props/class_info.h"
#include "gpk/props/field_variant.h"
#include "gpk/props/field_vector.h"
#include "gpk/props/property_context.h"
#include "resources/sharedres/resource.h"

namespace {

// The rows stand in the same order as the defaults that LoadPolygonProperties passes to SetFields;
// a row added or moved here needs the same change there.
constexpr tagPROPINITDATA kPolygonPropInitData[] = {
    {IDS_PROP_VERTICES, KcPolygonObj::VerticesDispId, MFVec2, VT_ARRAY | VT_R8},
    {IDS_PROP_SHADOW, KcPolygonObj::ShadowedDispId, SFBool, VT_BOOL},
    {IDS_PROP_SHADOW_COLOR, KcPolygonObj::ShadowColorDispId, SFColor, VT_I4},
    {IDS_PROP_TOOLTIP_TEXT, KcPolygonObj::ToolTipDispId, SFString, VT_LPSTR},
    {IDS_PROP_VISIBLE, KcPolygonObj::VisibleDispId, SFBool, VT_BOOL},
};

// The world vertices back in inches, as a list the outline copies.
KcWPointDLP VerticesInInches(const KcGraphicCanvas* canvas, const KcWPointArray* world) {
  // The list holds heap points, which the caller frees with DeleteAll once the outline is built. A
  // null array gives an empty list.
  KcWPointDLP points;
  if (world == nullptr) return points;
  for (INT_PTR index = 0; index < world->GetSize(); ++index) {
    auto* inches = new KcWPoint;
    points.AddTail(inches);
    canvas->WorldPointToInches(&world->GetAt(index), inches, true);
  }
  return points;
}

}  // namespace

KcPolygonObj::KcPolygonObj(KcGraphicCanvas* canvas) : KcGraphicObj(canvas) {
  m_brush.SetFilled(true);
}

KcPolygonObj::~KcPolygonObj() = default;

// Clearing the pointer makes the next UpdateCache create and convert a new cache. A second call
// does no harm, since deleting null has no effect.
void KcPolygonObj::DeleteCache() {
  delete m_cache;
  m_cache = nullptr;
}

void KcPolygonObj::SetVertices(KcPropertyContext* context, const KcWPointArray& vertices) {
  // The heap copy goes to the pointer form, which adopts it and transforms it in place, so the
  // caller's array keeps its inches.
  SetVertices(context, new KcWPointArray(&vertices));
}

void KcPolygonObj::SetVertices(KcPropertyContext* context, KcWPointArray* vertices) {
  if (vertices == nullptr) return;
  DeleteCache();
  // The inches are stored before the loop below overwrites the same array with world coordinates;
  // in the other order both lists would hold world values.
  m_inches.SetValue(*vertices);
  // Without a context the numbers enter the world list unchanged: a vertex (2, 3) is then (2, 3)
  // in both lists.
  if (context != nullptr) {
    for (INT_PTR index = 0; index < vertices->GetSize(); ++index) {
      KcWPoint& point = vertices->ElementAt(index);
      context->TransformToWorld(m_canvas, &point, &point, true);
    }
  }
  m_world.SetValue(vertices);
  UpdateLocation();
}

void KcPolygonObj::UpdateLocation() {
  const KcWPointArray* world = m_world.GetValue();
  KcWBox box(0, 0, 0, 0);
  if (world != nullptr && world->GetSize() > 0) {
    const KcWPoint& first = world->GetAt(0);
    // The box starts at the first vertex, not at the origin, which would otherwise be counted into
    // a shape that lies away from it.
    box = KcWBox(&first, &first);
    for (INT_PTR index = 1; index < world->GetSize(); ++index) box.include(&world->GetAt(index));
  }
  // World y grows upwards, so a shadow to the lower right adds to the right and lower sides.
  // Vertices spanning (0, 0) to (10, 10) give a box from (0, -3) to (13, 10), and the reference
  // point becomes (6.5, 3.5) instead of (5, 5).
  if (Shadowed())
    box.Set(box.left(), box.lower() - kShadowWorld, box.right() + kShadowWorld, box.upper());
  ChangeWorldBox() = box;
  m_corner = box.center();
}

void KcPolygonObj::UpdateCache() {
  if (m_canvas == nullptr) return;
  const KcWPointArray* world = m_world.GetValue();
  // Fewer than two points draw nothing, so the hit test area of an earlier draw must not stay
  // behind.
  if (world == nullptr || world->GetSize() < 2) {
    ResetHitTestArea();
    return;
  }
  // The first vertex stands for the whole shape when the cache is shifted. That holds because Move
  // adds the same offset to each vertex, while new vertices discard the cache.
  const KcWPoint& anchor = world->GetAt(0);
  bool convert = m_cache == nullptr;
  if (convert) {
    m_cache = m_canvas->CreateCache(anchor);
    if (m_cache == nullptr) return;
  } else {
    // A new transform resets the cache; anything else only shifts it.
    convert = m_cache->m_transformId != m_canvas->GetTransformId();
    // The transform id is compared before this call, because the call brings the cache up to date
    // and the difference could then no longer be seen.
    m_canvas->UpdateCache(m_cache, anchor);
  }
  // A point count that differs from the vertex count forces a conversion too, even when the
  // transform has not changed.
  if (convert || m_cache->m_points.GetSize() != world->GetSize()) {
    if (!m_canvas->Convert(*world, m_cache->m_points)) ResetHitTestArea();
  }
}

const KcCPointArray* KcPolygonObj::GetPointsArray() const {
  return m_cache != nullptr ? &m_cache->m_points : nullptr;
}

int KcPolygonObj::GetClientPoints(KcCPointArray& points) const {
  const KcWPointArray* world = m_world.GetValue();
  // Converts on each call and leaves m_cache alone, so a shape that was never drawn can still give
  // its region.
  if (m_canvas == nullptr || world == nullptr) return 0;
  return m_canvas->Convert(*world, points);
}

KcSPoint KcPolygonObj::GetShadowOffsetPt(double length) const {
  return KcGraphicObj::GetShadowOffsetPt(length);
}

bool KcPolygonObj::GetShadowPoints(KcCPointArray& points) const {
  const KcCPointArray* cached = GetPointsArray();
  if (cached == nullptr) return false;
  // The offset is applied to a copy; shifting the cached array itself would move the shape along
  // with its shadow.
  points = *cached;
  const KcSPoint offset = GetShadowOffsetPt(kShadowWorld);
  points.Offset(CPoint(offset.x, offset.y));
  return true;
}

void KcPolygonObj::UpdateHitTestArea() {
  if (m_canvas == nullptr) return;
  KcSBox box;
  m_canvas->Convert(WorldBox(), box);
  // The margin is virtual, so the polyline widens the area without replacing this method. With a
  // margin of 5, a device box from 10 to 110 becomes 5 to 115.
  const int margin = GetHitMargin();
  box.Set(box.left() - margin, box.top() - margin, box.right() + margin, box.bottom() + margin);
  SetHitTestArea(box);
}

void KcPolygonObj::Move(const KcWPoint* offset) {
  KcGraphicObj::Move(offset);
  if (offset == nullptr) return;
  if (const KcWPointArray* world = m_world.GetValue()) {
    // The stored array is const, so a copy is shifted and then adopted by m_world. The device
    // points are not touched here: the next UpdateCache sees the moved first vertex and shifts
    // them.
    auto* moved = new KcWPointArray(world);
    for (INT_PTR index = 0; index < moved->GetSize(); ++index) {
      KcWPoint& point = moved->ElementAt(index);
      point.Set(point.x + offset->x, point.y + offset->y);
    }
    m_world.SetValue(moved);
  }
  // Shifting the box and the reference point gives what UpdateLocation would compute from the
  // moved vertices, shadow included.
  ChangeWorldBox().Offset(offset);
  m_corner.Set(m_corner.x + offset->x, m_corner.y + offset->y);
}

void KcPolygonObj::OnPropertiesComplete(KcPropertyContext* context) {
  KcGraphicObj::OnPropertiesComplete(context);
  UpdateCache();
  // SetVertices measured the box with the shadow flag of that moment. Measuring again here, after
  // the whole group of properties, counts in a shadow switched on after the vertices.
  UpdateLocation();
}

void KcPolygonObj::PerformDraw(KcDrawContext* context) {
  UpdateCache();
  const KcCPointArray* points = GetPointsArray();
  // Cached points exist only after UpdateCache has found a canvas, which is why DrawShadow can use
  // m_canvas without a test of its own.
  if (context == nullptr || points == nullptr || points->GetSize() < 2) return;
  // Filled by the winding rule, as the region that hit tests use.
  const int oldFillMode = context->SetPolyFillMode(WINDING);
  // The shadow goes first so that the shape is painted over it.
  if (Shadowed()) DrawShadow(context);
  context->Polygon(points, m_brush, m_pen);
  // The fill mode belongs to the context and would otherwise stay in force for whatever is drawn
  // next.
  context->SetPolyFillMode(oldFillMode);
  UpdateHitTestArea();
}

void KcPolygonObj::DrawShadow(KcDrawContext* context) {
  KcCPointArray shadow;
  if (!GetShadowPoints(shadow)) return;
  // Line type, line width and fill type are those of the shape's own pen and brush; only the
  // colour differs.
  TCanvasObjectRef<KcCanvasPen> pen(
      m_canvas->GetPen(m_pen.GetLineType(), m_pen.GetLineWidth(), m_shadowColor.GetValue()));
  TCanvasObjectRef<KcCanvasBrush> brush(
      m_canvas->GetBrush(m_brush.GetFillType(), m_shadowColor.GetValue()));
  if (pen.get() == nullptr || brush.get() == nullptr) return;
  context->Polygon(&shadow, brush, pen);
}

CRgn* KcPolygonObj::CreateRgn() {
  KcCPointArray points;
  if (!GetClientPoints(points) || points.GetSize() < 2) return nullptr;
  // The smart pointer frees the region object when GDI cannot build it; on success the caller owns
  // the result.
  auto region = std::make_unique<CRgn>();
  if (!region->CreatePolygonRgn(points.GetData(), int(points.GetSize()), WINDING)) return nullptr;
  return region.release();
}

KcShapeOutline* KcPolygonObj::CreateShapeOutline() const {
  if (m_canvas == nullptr) return nullptr;
  KcWPointDLP points = VerticesInInches(m_canvas, m_world.GetValue());
  auto* outline = new KcOutlinePolygon(&points);
  points.DeleteAll();
  return outline;
}

namespace {

constexpr KcShapeCommonIds kPolygonIds = {
    KcPolygonObj::ToolTipDispId,   KcPolygonObj::ShadowedDispId,  KcPolygonObj::ShadowColorDispId,
    KcPolygonObj::VisibleDispId,   KcPolygonObj::LineStyleDispId, KcPolygonObj::FillStyleDispId};

}  // namespace

bool KcPolygonObj::SetPropertyEx(KcPropertyContext* context, const CString& identifier,
                                 LONG dispId, KcFieldVariant& value) {
  // An empty result means the id is none of the shared ones. A result of true or false is final,
  // so a failed shared property does not go on to the vertices.
  if (const std::optional<bool> set = SetShapeCommonProperty(*this, m_shadowColor, kPolygonIds,
                                                             context, identifier, dispId, value))
    return *set;
  if (dispId != VerticesDispId) {
    if (context != nullptr) context->ReportUnknownProperty(identifier, dispId);
    return false;
  }
  KcWPointArray* vertices = nullptr;
  // On success the array is handed over here and passed on to SetVertices, which adopts it, so
  // there is nothing to free.
  if (!value.GetPointListRelease(vertices) || vertices == nullptr) {
    if (context != nullptr)
      context->ReportCannotSetValueBadType(this, identifier, dispId, value, MFVec2);
    return false;
  }
  SetVertices(context, vertices);
  return true;
}

bool KcPolygonObj::GetProperty(LONG dispId, KcFieldVariant& value) {
  if (dispId != VerticesDispId)
    return GetShapeCommonProperty(*this, m_shadowColor, kPolygonIds, dispId, value);
  // No vertices read as the empty list, the published default, which can be
  // set again.
  const KcWPointArray* vertices = m_inches.GetValue();
  // Reads the inches as they were last set, not the world list, so a Move does not show in this
  // value.
  if (vertices != nullptr)
    value.SetPointList(*vertices);
  else
    value.SetPointList(new KcWPointArray);
  return true;
}

KcPropertyTarget* KcPolygonObj::GetPropertyInterface(LONG dispId) {
  // The pen and the brush are members, so the returned pointer lasts no longer than the shape and
  // must not be deleted.
  if (dispId == LineStyleDispId) return &m_pen;
  if (dispId == FillStyleDispId) return &m_brush;
  return nullptr;
}

bool KcPolygonObj::GetPropertyInfo(KcPropertyInfoDLP* list) {
  KcPolygonObj::GetPropertySet(list);
  return true;
}

KiClassInfo* KcPolygonObj::GetClassInfo() { return GetClassInfoStatic(); }

void KcPolygonObj::LoadPolygonProperties(KcPolygonObj* shape, KcPropertyInfoDLP* list) {
  // The two flags are copied into local fields because the vector takes addresses. They have to
  // live until LoadPropertyData returns.
  KcSFBool shadowed(shape->Shadowed());
  KcSFBool visible(shape->Visible());
  KcFieldVector defaults;
  defaults.SetFields(5, &shape->m_inches, &shadowed, &shape->m_shadowColor, &shape->m_toolTipText,
                     &visible);
  LoadPropertyData(kPolygonPropInitData, defaults, list);
}

void KcPolygonObj::GetPropertySet(KcPropertyInfoDLP* list) {
  // A temporary shape without a canvas supplies the defaults. It is released last, since the brush
  // and the pen used below are part of it.
  auto* shape = new KcPolygonObj(nullptr);
  LoadPolygonProperties(shape, list);
  GetBrushPropertySet(list, &shape->m_brush, FillStyleDispId, "FillStyle");
  GetPenPropertySet(list, &shape->m_pen, LineStyleDispId, "LineStyle");
  shape->Release();
}

KiClassInfo* KcPolygonObj::GetClassInfoStatic() { return TClassInfoCache<KcPolygonObj>::Instance(); }

// ----------------------------------------------------------------- polyline

KcPolylineObj::KcPolylineObj(KcGraphicCanvas* canvas) : KcPolygonObj(canvas) {
  // The base constructor has just switched the fill on, so it is switched off again here.
  m_brush.SetFilled(false);
}

void KcPolylineObj::PerformDraw(KcDrawContext* context) {
  UpdateCache();
  const KcCPointArray* points = GetPointsArray();
  if (context == nullptr || points == nullptr || points->GetSize() < 2) return;
  if (Shadowed()) DrawShadow(context);
  TCanvasObjectRef<KcCanvasPen> pen(GetPen());
  context->Polyline(points, pen);
  UpdateHitTestArea();
}

void KcPolylineObj::DrawShadow(KcDrawContext* context) {
  KcCPointArray shadow;
  if (!GetShadowPoints(shadow)) return;
  TCanvasObjectRef<KcCanvasPen> pen(
      m_canvas->GetPen(m_pen.GetLineType(), m_pen.GetLineWidth(), m_shadowColor.GetValue()));
  if (pen.get() != nullptr) context->Polyline(&shadow, pen);
}

CRgn* KcPolylineObj::CreateRgn() {
  KcCPointArray points;
  // The canvas is tested before PointsToDP is called on it; no converted points means no region.
  if (m_canvas == nullptr || !GetClientPoints(points)) return nullptr;
  return KcGraphicCanvas::CreatePolylineRgn(points, int(m_canvas->PointsToDP(GetLineWidth())));
}

int KcPolylineObj::GetPolylineHitMargin(const KcGraphicCanvas* canvas, double lineWidth) {
  // The conversion cuts off the fraction before the minimum applies: 1.8 device units become 1 and
  // then 2, while 5.6 become 5. Without a canvas the result is 2.
  const int halfWidth = canvas != nullptr ? int(canvas->PointsToDP(lineWidth)) : 0;
  return std::max(halfWidth, 2);
}

int KcPolylineObj::GetHitMargin() const { return GetPolylineHitMargin(m_canvas, GetLineWidth()); }

KcShapeOutline* KcPolylineObj::CreateShapeOutline() const {
  if (m_canvas == nullptr) return nullptr;
  KcWPointDLP points = VerticesInInches(m_canvas, m_world.GetValue());
  auto* outline = new KcOutlinePolyline(&points);
  points.DeleteAll();
  return outline;
}

KiClassInfo* KcPolylineObj::GetClassInfo() { return GetClassInfoStatic(); }

void KcPolylineObj::GetPropertySet(KcPropertyInfoDLP* list) {
  auto* shape = new KcPolylineObj(nullptr);
  LoadPolygonProperties(shape, list);
  GetPenPropertySet(list, &shape->m_pen, LineStyleDispId, "LineStyle");
  shape->Release();
}

KiClassInfo* KcPolylineObj::GetClassInfoStatic() {
  return TClassInfoCache<KcPolylineObj>::Instance();
}
