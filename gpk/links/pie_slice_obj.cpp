/*
 * Keeps a pie wedge as four world points, two radii and two angles, and turns it into a polygon
 * for drawing or for a region. OnPropertiesComplete fills this cache through UpdateCacheValues,
 * while the context's transform stack is at hand. GetPolygonPoints then reads it for both
 * PerformDraw and CreateRgn. Move shifts the points and leaves the radii and angles alone, as a
 * shift does not change them.
 */
#include "gpk/links/pie_slice_obj.h"

#include <cmath>
#include <memory>

#include "gpk/axes/layout_support.h"
#include "gpk/canvas/draw_context.h"
#include "gpk/canvas/transform_stack.h"
#include "gpk/canvas/transforms.h"
#include "gpk/props/bool_field.h"
#include "gpk/props/class_info.h"
#include "gpk/props/field_variant.h"
#include "gpk/props/field_vector.h"
#include "gpk/props/property_context.h"
#include "resources/sharedres/resource.h"

using korvane::layout::TwoPi;

namespace {

// A zero vector, such as a radius of 0 produces, is given the angle 0.
double AngleOf(const KcWPoint& vector) {
  if (vector.x == 0.0 && vector.y == 0.0) return 0.0;
  return std::atan2(vector.y, vector.x);
}

}  // namespace

bool KcPieSliceObj::SetPropertyEx(KcPropertyContext* context, const CString& identifier,
                                  LONG dispId, KcFieldVariant& value) {
  auto badType = [&](KeFieldType type) {
    return korvane::layout::BadType(this, context, identifier, dispId, value, type);
  };
  switch (dispId) {
    case VisibleDispId: {
      bool flag = false;
      if (!value.GetBoolean(flag)) return badType(SFBool);
      SetVisible(flag, false);
      return true;
    }
    case ToolTipDispId: {
      CString text;
      if (!value.GetString(text)) return badType(SFString);
      SetToolTipText(text);
      return true;
    }
    case LineStyleDispId:
    // The style groups refuse a direct value; their own properties are reached through
    // GetPropertyInterface.
    case FillStyleDispId: return badType(CFInterface);
    default: return korvane::layout::UnknownProperty(context, identifier, dispId);
  }
}

bool KcPieSliceObj::GetProperty(LONG dispId, KcFieldVariant& value) {
  switch (dispId) {
    case VisibleDispId: value.SetBoolean(Visible()); return true;
    case LineStyleDispId: value.SetPropertyTarget(GetPenObj()); return true;
    case FillStyleDispId: value.SetPropertyTarget(GetBrushObj()); return true;
    case ToolTipDispId: value.SetString(GetToolTipText()); return true;
    default: return false;
  }
}

KcPropertyTarget* KcPieSliceObj::GetPropertyInterface(LONG dispId) {
  if (dispId == LineStyleDispId) return GetPenObj();
  if (dispId == FillStyleDispId) return GetBrushObj();
  return nullptr;
}

bool KcPieSliceObj::GetPropertyInfo(KcPropertyInfoDLP* list) {
  GetPropertySet(list);
  return true;
}

KiClassInfo* KcPieSliceObj::GetClassInfo() { return GetClassInfoStatic(); }
KiClassInfo* KcPieSliceObj::GetClassInfoStatic() { return TClassInfoCache<KcPieSliceObj>::Instance(); }

void KcPieSliceObj::GetPropertySet(KcPropertyInfoDLP* list) {
  static constexpr tagPROPINITDATA kRows[] = {
      {IDS_PROP_TOOLTIP_TEXT, ToolTipDispId, SFString, VT_LPSTR},
      {IDS_PROP_VISIBLE, VisibleDispId, SFBool, VT_BOOL},
  };
  // The field vector points into this temporary slice, and the pen and brush sets read its
  // objects, so it is released last.
  auto* slice = new KcPieSliceObj(nullptr);
  KcSFBool visible(slice->Visible());
  KcFieldVector defaults;
  defaults.SetFields(2, &slice->m_toolTipText, &visible);
  LoadPropertyData(kRows, defaults, list);
  GetBrushPropertySet(list, slice->GetBrushObj(), FillStyleDispId, "FillStyle");
  GetPenPropertySet(list, slice->GetPenObj(), LineStyleDispId, "LineStyle");
  slice->Release();
}

void KcPieSliceObj::OnPropertiesComplete(KcPropertyContext* context) {
  KcGraphicObj::OnPropertiesComplete(context);
  UpdateCacheValues(context);
}

// The wedge depends on the transform at the tail of the context's stack, so the call must come
// while that transform is in place. With a null context the points stay those of the unit wedge.
void KcPieSliceObj::UpdateCacheValues(KcPropertyContext* context) {
  m_center = KcWPoint(0, 0);
  const KcTransformDLP* stack = context != nullptr ? context->GetTransformStack() : nullptr;
  const bool polar = stack != nullptr && !stack->IsEmpty() && stack->GetTail() != nullptr &&
                     stack->GetTail()->GetCoordinateType() == KcTransform::NormalizedPolarCoordinates;
  if (polar) {
    // (radius factor, relative angle) pairs of the pie-slice transform.
    m_arcStart = KcWPoint(1, -1);
    m_arcEnd = KcWPoint(1, 1);
    m_arcCenter = KcWPoint(1, 0);
  } else {
    // About 0.707, which puts the arc's ends at -45 and +45 degrees on the unit circle: a quarter
    // wedge around +x.
    const double half = 1.0 / std::sqrt(2.0);
    m_arcStart = KcWPoint(half, -half);
    m_arcEnd = KcWPoint(half, half);
    m_arcCenter = KcWPoint(1, 0);
  }
  if (context != nullptr) {
    // The points are mapped in place, the centre among them, because an explode offset moves it as
    // well.
    for (KcWPoint* point : {&m_center, &m_arcStart, &m_arcEnd, &m_arcCenter})
      context->TransformToWorld(m_canvas, point, point, true);
  }
  KcWPoint start = m_arcStart;
  start -= m_center;
  KcWPoint end = m_arcEnd;
  end -= m_center;
  m_radiusStart = std::hypot(start.x, start.y);
  m_radiusEnd = std::hypot(end.x, end.y);
  m_angleStart = AngleOf(start);
  m_angleEnd = AngleOf(end);
  // atan2 jumps at pi, so an end below the start is taken one turn on: 3.0 to -2.8 becomes 3.0 to
  // about 3.48, a sweep of 0.48. A full turn maps both ends to the same angle, which the
  // single-slice test widens to 2 pi.
  if (m_angleEnd < m_angleStart)
    m_angleEnd += TwoPi();
  else if (m_singleSlice && m_angleEnd - m_angleStart < 1e-6)
    m_angleEnd += TwoPi();
  // The larger radius gives a square that holds the whole circle, with the slice's centre in its
  // middle. GetPolygonPoints narrows it to the wedge when asked for the box.
  const double r = std::max(m_radiusStart, m_radiusEnd);
  ChangeWorldBox() = KcWBox(m_center.x - r, m_center.y - r, m_center.x + r, m_center.y + r);
  m_corner = WorldBox().center();
}

int KcPieSliceObj::GetPolygonPoints(KcCPointArray& points, bool computeBox) {
  const double sweep = m_angleEnd - m_angleStart;
  // A quarter turn gives floor(31.4) + 3 = 34 points: the centre, the two arc ends and 31 between.
  // A sweep under 0.05 gives 3, and the loop with its division by count - 3 is skipped.
  const int count = static_cast<int>(std::floor(sweep * 20.0)) + 3;
  try {
    points.SetSize(count > 0 ? count : 0);
  } catch (CMemoryException* e) {
    e->Delete();
    // Callers treat -1 like an empty outline and give up.
    return -1;
  }
  if (count <= 0) return count;
  // Starts at the centre so that the wedge's tip is inside the box.
  KcWBox box(m_center.x, m_center.y, m_center.x, m_center.y);
  if (computeBox) {
    box.include(&m_arcStart);
    box.include(&m_arcEnd);
  }
  auto convert = [&](const KcWPoint& world, int index) {
    KcSPoint screen;
    if (m_canvas != nullptr) m_canvas->Convert(world, screen);
    points[index] = CPoint(screen.x, screen.y);
  };
  convert(m_center, 0);
  convert(m_arcStart, 1);
  convert(m_arcEnd, count - 1);
  for (int i = 2; i <= count - 2; ++i) {
    // Runs from 1 / (count - 3) up to 1, so the last of these points falls on the arc's end.
    const double f = static_cast<double>(i - 1) / (count - 3);
    const double angle = m_angleStart + f * sweep;
    // The radius slides evenly from one end to the other, so the arc meets both ends even when the
    // mapping made their radii differ.
    const double radius = m_radiusStart + f * (m_radiusEnd - m_radiusStart);
    const KcWPoint world(m_center.x + radius * std::cos(angle), m_center.y + radius * std::sin(angle));
    convert(world, i);
    if (computeBox) box.include(&world);
  }
  if (computeBox) {
    ChangeWorldBox() = box;
    korvane::layout::SetHitArea(this, WorldBox());
  }
  return count;
}

void KcPieSliceObj::PerformDraw(KcDrawContext* context) {
  KcCPointArray points;
  // Passing true also refreshes the box and hit-test area from the outline being drawn.
  if (GetPolygonPoints(points, true) <= 0) return;
  context->Polygon(&points, *GetBrushObj(), *GetPenObj());
  korvane::layout::SetHitArea(this, WorldBox());
}

CRgn* KcPieSliceObj::CreateRgn() {
  if (m_canvas == nullptr) return nullptr;
  KcCPointArray points;
  // Passing false leaves the box and hit-test area as they were.
  if (GetPolygonPoints(points, false) <= 0) return nullptr;
  // The holder frees the region if the polygon cannot be made; on success the caller owns it.
  auto region = std::make_unique<CRgn>();
  if (!region->CreatePolygonRgn(points.GetData(), int(points.GetSize()), WINDING)) return nullptr;
  return region.release();
}

void KcPieSliceObj::Move(const KcWPoint* offset) {
  if (offset == nullptr) return;
  ChangeWorldBox().Offset(offset);
  m_corner.Offset(offset);
  for (KcWPoint* point : {&m_center, &m_arcStart, &m_arcEnd, &m_arcCenter}) point->Offset(offset);
}
