#include "gpk/objects/multi_poly_obj.h"

#include <memory>

#include "gpk/canvas/canvas_objects.h"
#include "gpk/canvas/draw_context.h"
#include "gpk/canvas/multi_poly_data.h"
#include "gpk/objects/polygon_obj.h"
#include "gpk/objects/shape_outline_shapes.h"
#include "gpk/props/bool_field.h"
#include "gpk/props/class_info.h"
#include "gpk/props/field_variant.h"
#include "gpk/props/field_vector.h"
#include "gpk/props/property_context.h"
#include "resources/sharedres/resource.h"

namespace {

constexpr tagPROPINITDATA kMultiPolygonPropInitData[] = {
    {IDS_PROP_POLYGONS, KcMultiPolygonObj::PartsDispId, MFMultiPoly, VT_ARRAY | VT_R8},
    {IDS_PROP_SHADOW, KcMultiPolygonObj::ShadowedDispId, SFBool, VT_BOOL},
    {IDS_PROP_SHADOW_COLOR, KcMultiPolygonObj::ShadowColorDispId, SFColor, VT_I4},
    {IDS_PROP_TOOLTIP_TEXT, KcMultiPolygonObj::ToolTipDispId, SFString, VT_LPSTR},
    {IDS_PROP_VISIBLE, KcMultiPolygonObj::VisibleDispId, SFBool, VT_BOOL},
};

constexpr tagPROPINITDATA kMultiPolylinePropInitData[] = {
    {IDS_PROP_POLYLINES, KcMultiPolylineObj::PartsDispId, MFMultiPoly, VT_ARRAY | VT_R8},
    {IDS_PROP_SHADOW, KcMultiPolylineObj::ShadowedDispId, SFBool, VT_BOOL},
    {IDS_PROP_SHADOW_COLOR, KcMultiPolylineObj::ShadowColorDispId, SFColor, VT_I4},
    {IDS_PROP_TOOLTIP_TEXT, KcMultiPolylineObj::ToolTipDispId, SFString, VT_LPSTR},
    {IDS_PROP_VISIBLE, KcMultiPolylineObj::VisibleDispId, SFBool, VT_BOOL},
};

// Every point of every part moved by `change`.
template <class Change>
void ForEachPoint(KcWPointArrayDLP& parts, Change change) {
  for (POSITION position = parts.GetHeadPosition(); position != nullptr;) {
    KcWPointArray* part = parts.GetNext(position);
    if (part == nullptr) continue;
    for (INT_PTR index = 0; index < part->GetSize(); ++index) change(part->ElementAt(index));
  }
}

}  // namespace

KcMultiPolyCommon::KcMultiPolyCommon(KcGraphicCanvas* canvas, bool filled, const DispIds& ids)
    : KcGraphicObj(canvas), m_ids(ids) {
  m_brush.SetFilled(filled);
}

KcMultiPolyCommon::~KcMultiPolyCommon() = default;

void KcMultiPolyCommon::SetMultiPoly(KcPropertyContext* context, const KcWPointArrayDLP& parts) {
  SetMultiPoly(context, new KcWPointArrayDLP(&parts));
}

void KcMultiPolyCommon::SetMultiPoly(KcPropertyContext* context, KcWPointArrayDLP* parts) {
  if (parts == nullptr) return;
  delete m_cache;
  m_cache = nullptr;
  ++m_worldVersion;
  m_pointsKey = PointsKey();
  m_inches.SetValue(*parts);
  if (context != nullptr) {
    ForEachPoint(*parts, [&](KcWPoint& point) {
      context->TransformToWorld(m_canvas, &point, &point, true);
    });
  }
  if (m_world.SetValue(parts)) UpdateLocation();
}

void KcMultiPolyCommon::UpdateLocation() {
  KcWBox box(0, 0, 0, 0);
  const KcWPointArrayDLP* world = m_world.GetValue();
  if (world != nullptr) world->GetBoundingBox(box);
  if (Shadowed())
    box.Set(box.left(), box.lower() - kShadowWorld, box.right() + kShadowWorld, box.upper());
  ChangeWorldBox() = box;
  m_corner = box.center();
}

void KcMultiPolyCommon::UpdateCache() {
  if (m_canvas == nullptr) return;
  if (m_cache == nullptr) {
    m_cache = m_canvas->CreateCache(m_corner);
    if (m_cache == nullptr) return;
  }
  const KcWPointArrayDLP* world = m_world.GetValue();
  if (world == nullptr || world->IsEmpty()) {
    ResetHitTestArea();
    return;
  }
  m_cache->m_points.SetSize(0);
  PointsKey key;
  key.world = m_worldVersion;
  const KcWPoint viewpoint = m_canvas->GetKorscopepoint();
  key.viewX = viewpoint.x;
  key.viewY = viewpoint.y;
  m_canvas->GetPixelSize(true, &key.zoomX, &key.zoomY);
  m_canvas->GetInchScaleFactors(&key.inchX, &key.inchY);
  if (m_canvas->Convert(world, m_cache->m_points)) {
    m_pointsKey = key;
  } else {
    m_pointsKey = PointsKey();
    ResetHitTestArea();
  }
}

const KcCPointArray* KcMultiPolyCommon::GetPointsArray() const {
  return m_cache != nullptr ? &m_cache->m_points : nullptr;
}

void KcMultiPolyCommon::UpdateHitTestArea() {
  if (m_canvas == nullptr) return;
  KcSBox box;
  m_canvas->Convert(WorldBox(), box);
  SetHitTestArea(box);
}

bool KcMultiPolyCommon::GetShadowPoints(KcCPointArray& points) const {
  const KcCPointArray* cached = GetPointsArray();
  if (cached == nullptr) return false;
  points = *cached;
  const KcSPoint offset = GetShadowOffsetPt(kShadowWorld);
  points.Offset(CPoint(offset.x, offset.y));
  return true;
}

void KcMultiPolyCommon::Move(const KcWPoint* offset) {
  KcGraphicObj::Move(offset);
  if (offset == nullptr) return;
  if (const KcWPointArrayDLP* world = m_world.GetValue()) {
    auto* moved = new KcWPointArrayDLP(world);
    ForEachPoint(*moved, [&](KcWPoint& point) { point.Set(point.x + offset->x, point.y + offset->y); });
    m_world.SetValue(moved);
    ++m_worldVersion;
  }
  ChangeWorldBox().Offset(offset);
  m_corner.Set(m_corner.x + offset->x, m_corner.y + offset->y);
}

void KcMultiPolyCommon::OnPropertiesComplete(KcPropertyContext* context) {
  KcGraphicObj::OnPropertiesComplete(context);
  UpdateCache();
  UpdateLocation();
}

KcWPointArrayDLP* KcMultiPolyCommon::PartsInInches() const {
  const KcWPointArrayDLP* world = m_world.GetValue();
  if (m_canvas == nullptr || world == nullptr) return nullptr;
  auto* parts = new KcWPointArrayDLP(world);
  ForEachPoint(*parts, [&](KcWPoint& point) { m_canvas->WorldPointToInches(&point, &point, true); });
  return parts;
}

bool KcMultiPolyCommon::SetPropertyEx(KcPropertyContext* context, const CString& identifier,
                                      LONG dispId, KcFieldVariant& value) {
  if (const std::optional<bool> set = SetShapeCommonProperty(*this, m_shadowColor, m_ids, context,
                                                             identifier, dispId, value))
    return *set;
  if (dispId != kPartsDispId) {
    if (context != nullptr) context->ReportUnknownProperty(identifier, dispId);
    return false;
  }
  KcWPointArrayDLP* parts = nullptr;
  if (!value.GetMultiPolyRelease(parts) || parts == nullptr) {
    if (context != nullptr)
      context->ReportCannotSetValueBadType(this, identifier, dispId, value, MFMultiPoly);
    return false;
  }
  SetMultiPoly(context, parts);
  return true;
}

bool KcMultiPolyCommon::GetProperty(LONG dispId, KcFieldVariant& value) {
  if (dispId != kPartsDispId) return GetShapeCommonProperty(*this, m_shadowColor, m_ids, dispId, value);
  if (m_world.GetValue() == nullptr || m_inches.GetValue() == nullptr) return false;
  value.SetMultiPoly(*m_inches.GetValue());
  return true;
}

KcPropertyTarget* KcMultiPolyCommon::GetPropertyInterface(LONG dispId) {
  if (dispId == m_ids.lineStyle) return &m_pen;
  if (dispId == m_ids.fillStyle && dispId != KcShapeCommonIds::kNoDispId) return &m_brush;
  return nullptr;
}

void KcMultiPolyCommon::LoadMultiPolyProperties(std::span<const tagPROPINITDATA> rows,
                                                KcMultiPolyCommon* shape,
                                                KcPropertyInfoDLP* list) {
  KcSFBool shadowed(shape->Shadowed());
  KcSFBool visible(shape->Visible());
  KcFieldVector defaults;
  defaults.SetFields(5, &shape->m_inches, &shadowed, &shape->m_shadowColor, &shape->m_toolTipText,
                     &visible);
  LoadPropertyData(rows, defaults, list);
}

// ------------------------------------------------------------ multi-polygon

KcMultiPolygonObj::KcMultiPolygonObj(KcGraphicCanvas* canvas)
    : KcMultiPolyCommon(canvas, true,
                        DispIds{ToolTipDispId, ShadowedDispId, ShadowColorDispId, VisibleDispId,
                                LineStyleDispId, FillStyleDispId}) {}

KcMultiPolygonObj::~KcMultiPolygonObj() = default;

bool KcMultiPolygonObj::GetMultiPolyData(KcMultiPolygonData* data,
                                         const KcCPointArray* points) const {
  if (data == nullptr) return false;
  return data->InitFromParts(m_world.GetValue(), points != nullptr ? points : GetPointsArray());
}

void KcMultiPolygonObj::PerformDraw(KcDrawContext* context) {
  UpdateCache();
  if (context == nullptr || GetPointsArray() == nullptr || m_world.GetValue() == nullptr) return;
  if (Shadowed()) DrawShadow(context);
  KcMultiPolygonData data;
  if (GetMultiPolyData(&data)) context->PolyPolygon(&data, m_brush, m_pen);
  UpdateHitTestArea();
}

void KcMultiPolygonObj::DrawShadow(KcDrawContext* context) {
  KcCPointArray shadow;
  KcMultiPolygonData data;
  if (!GetShadowPoints(shadow) || !GetMultiPolyData(&data, &shadow)) return;
  TCanvasObjectRef<KcCanvasPen> pen(
      m_canvas->GetPen(m_pen.GetLineType(), m_pen.GetLineWidth(), m_shadowColor.GetValue()));
  TCanvasObjectRef<KcCanvasBrush> brush(
      m_canvas->GetBrush(m_brush.GetFillType(), m_shadowColor.GetValue()));
  if (pen.get() != nullptr && brush.get() != nullptr) context->PolyPolygon(&data, brush, pen);
}

CRgn* KcMultiPolygonObj::CreateRgn() {
  KcMultiPolygonData data;
  if (!GetMultiPolyData(&data)) return nullptr;
  auto region = std::make_unique<CRgn>();
  if (!data.CreateRegion(region.get())) return nullptr;
  return region.release();
}

int KcMultiPolygonObj::HitTest(const KcSPoint& point, int) {
  KcSBox area;
  if (!GetHitTestBox(area)) {
    UpdateHitTestArea();
    return -1;
  }
  if (!area.Contains(&point)) return 0;
  if (m_hitRegion == nullptr || !(m_hitRegionKey == GetPointsKey())) {
    m_hitRegion.reset(CreateRgn());
    m_hitRegionKey = GetPointsKey();
  }
  return m_hitRegion != nullptr && m_hitRegion->PtInRegion(point.x, point.y) ? 1 : 0;
}

KcShapeOutline* KcMultiPolygonObj::CreateShapeOutline() const {
  std::unique_ptr<KcWPointArrayDLP> parts(PartsInInches());
  if (parts == nullptr) return nullptr;
  auto* outline = new KcOutlineMultiPolygon(parts.get());
  parts->DeleteAll();
  return outline;
}

bool KcMultiPolygonObj::GetPropertyInfo(KcPropertyInfoDLP* list) {
  GetPropertySet(list);
  return true;
}

KiClassInfo* KcMultiPolygonObj::GetClassInfo() { return GetClassInfoStatic(); }

void KcMultiPolygonObj::GetPropertySet(KcPropertyInfoDLP* list) {
  auto* shape = new KcMultiPolygonObj(nullptr);
  LoadMultiPolyProperties(kMultiPolygonPropInitData, shape, list);
  GetBrushPropertySet(list, &shape->m_brush, FillStyleDispId, "FillStyle");
  GetPenPropertySet(list, &shape->m_pen, LineStyleDispId, "LineStyle");
  shape->Release();
}

KiClassInfo* KcMultiPolygonObj::GetClassInfoStatic() {
  return TClassInfoCache<KcMultiPolygonObj>::Instance();
}

// ----------------------------------------------------------- multi-polyline

KcMultiPolylineObj::KcMultiPolylineObj(KcGraphicCanvas* canvas)
    : KcMultiPolyCommon(canvas, false,
                        DispIds{ToolTipDispId, ShadowedDispId, ShadowColorDispId, VisibleDispId,
                                LineStyleDispId, KcShapeCommonIds::kNoDispId}) {}

void KcMultiPolylineObj::PerformDraw(KcDrawContext* context) {
  UpdateCache();
  const KcCPointArray* points = GetPointsArray();
  const KcWPointArrayDLP* world = m_world.GetValue();
  if (context == nullptr || points == nullptr || world == nullptr) return;
  if (Shadowed()) DrawShadow(context);
  KcMultiPolylineData data;
  if (data.InitFromParts(world, points)) {
    TCanvasObjectRef<KcCanvasPen> pen(GetPen());
    context->PolyPolyline(&data, pen);
  }
  UpdateHitTestArea();
}

void KcMultiPolylineObj::DrawShadow(KcDrawContext* context) {
  KcCPointArray shadow;
  const KcWPointArrayDLP* world = m_world.GetValue();
  KcMultiPolylineData data;
  if (!GetShadowPoints(shadow) || !data.InitFromParts(world, &shadow)) return;
  TCanvasObjectRef<KcCanvasPen> pen(
      m_canvas->GetPen(m_pen.GetLineType(), m_pen.GetLineWidth(), m_shadowColor.GetValue()));
  if (pen.get() != nullptr) context->PolyPolyline(&data, pen);
}

void KcMultiPolylineObj::UpdateHitTestArea() {
  if (m_canvas == nullptr) return;
  KcSBox box;
  m_canvas->Convert(WorldBox(), box);
  const int margin = KcPolylineObj::GetPolylineHitMargin(m_canvas, GetLineWidth());
  box.Set(box.left() - margin, box.top() - margin, box.right() + margin, box.bottom() + margin);
  SetHitTestArea(box);
}

int KcMultiPolylineObj::HitTest(const KcSPoint& point, int) {
  KcSBox area;
  if (!GetHitTestBox(area)) {
    UpdateHitTestArea();
    return -1;
  }
  if (!area.Contains(&point) || m_canvas == nullptr) return 0;
  const KcCPointArray* points = GetPointsArray();
  const KcWPointArrayDLP* world = m_world.GetValue();
  if (points == nullptr || world == nullptr) return 0;
  const int halfWidth = int(m_canvas->PointsToDP(GetLineWidth()));
  INT_PTR first = 0;
  KcCPointArray part;
  for (POSITION position = world->GetHeadPosition(); position != nullptr;) {
    const KcWPointArray* worldPart = world->GetNext(position);
    if (worldPart == nullptr) break;
    const INT_PTR count = worldPart->GetSize();
    if (first + count > points->GetSize()) break;
    part.SetSize(count);
    for (INT_PTR index = 0; index < count; ++index) part[index] = points->GetAt(first + index);
    first += count;
    std::unique_ptr<CRgn> band(KcGraphicCanvas::CreatePolylineRgn(part, halfWidth));
    if (band != nullptr && band->PtInRegion(point.x, point.y)) return 1;
  }
  return 0;
}

KcShapeOutline* KcMultiPolylineObj::CreateShapeOutline() const {
  std::unique_ptr<KcWPointArrayDLP> parts(PartsInInches());
  if (parts == nullptr) return nullptr;
  auto* outline = new KcOutlineMultiPolyline(parts.get());
  parts->DeleteAll();
  return outline;
}

bool KcMultiPolylineObj::GetPropertyInfo(KcPropertyInfoDLP* list) {
  GetPropertySet(list);
  return true;
}

KiClassInfo* KcMultiPolylineObj::GetClassInfo() { return GetClassInfoStatic(); }

void KcMultiPolylineObj::GetPropertySet(KcPropertyInfoDLP* list) {
  auto* shape = new KcMultiPolylineObj(nullptr);
  LoadMultiPolyProperties(kMultiPolylinePropInitData, shape, list);
  GetPenPropertySet(list, &shape->m_pen, LineStyleDispId, "LineStyle");
  shape->Release();
}

KiClassInfo* KcMultiPolylineObj::GetClassInfoStatic() {
  return TClassInfoCache<KcMultiPolylineObj>::Instance();
}
