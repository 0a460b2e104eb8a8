/*
 * Divides a circle among the items made from pie-slice info objects, then places the finished
 * slices and their labels. OnNewInfoObj appends an item for an accepted info object,
 * OnCompleteInit sums the values and fills in the items' transforms, and OnDataProcessed later
 * works on the graphic objects the items hold. The transforms tie layout to drawing, since a slice
 * maps its unit wedge through the one on its context's stack. Angles here are radians
 * counter-clockwise from +x, while the start angle property is in degrees from twelve o'clock.
 */
#include "gpk/links/pie_slice_locator.h"

#include <cmath>
#include <new>

#include "gpk/axes/layout_support.h"
#include "gpk/canvas/draw_context.h"
#include "gpk/canvas/glyph_visitor.h"
#include "gpk/links/info_obj.h"
#include "gpk/links/link_obj_list.h"
#include "gpk/links/pie_slice_obj.h"
#include "gpk/objects/composite_obj.h"
#include "gpk/props/class_info.h"
#include "gpk/props/field_variant.h"
#include "gpk/props/field_vector.h"
#include "gpk/props/property_context.h"
#include "resources/sharedres/resource.h"

using korvane::layout::TwoPi;

namespace {

// The slice of an item's object: the object itself, or a composite's last
// pie-slice child.
KcPieSliceObj* FindSlice(KcGraphicObj* object) {
  // The search runs from the tail over direct children, so a slice nested in an inner composite is
  // not found. An object that is neither a composite nor a slice gives null, and OnDataProcessed
  // then hides it.
  auto* composite = dynamic_cast<KcCompositeObj*>(object);
  if (composite == nullptr) return dynamic_cast<KcPieSliceObj*>(object);
  KcGraphicObjDLP* children = composite->GetObjects();
  if (children == nullptr) return nullptr;
  for (POSITION position = children->GetTailPosition(); position != nullptr;)
    if (auto* slice = dynamic_cast<KcPieSliceObj*>(children->GetPrev(position))) return slice;
  return nullptr;
}

// Null counts as not shown, so callers pass an item's object unchecked.
bool Shown(const KcGraphicObj* object) {
  return object != nullptr && object->Visible() && !object->Ignore();
}

}  // namespace

// --------------------------------------------------------------- transform

bool KcPieSliceTransform::MapPoint(KcPropertyContext*, const KcWPoint* in, KcWPoint* out, bool) {
  // Both inputs are read before out is written, so in and out may be the same point. With start 0,
  // sweep pi/2, radius 2 and no offset, (1, 0) gives theta pi/4 and lands near (1.41, 1.41).
  const double r = in->x;
  const double theta = m_startAngle + (in->y + 1.0) * m_sweep * 0.5;
  out->x = m_offsetX + r * m_radius * std::cos(theta);
  out->y = m_offsetY + r * m_radius * std::sin(theta);
  return true;
}

bool KcPieSliceTransform::UnMapPoint(const KcWPoint* in, KcWPoint* out) {
  // A radius of 0 folds the wedge into a single point: there is nothing to recover, and the
  // divisions below need a non-zero radius.
  if (m_radius == 0.0) {
    out->x = m_offsetX;
    out->y = m_offsetY;
    return false;
  }
  const double x = (in->x - m_offsetX) / m_radius;
  const double y = (in->y - m_offsetY) / m_radius;
  const double r = std::hypot(x, y);
  double t = 0.0;
  // At the centre, or with no sweep, the relative angle is undefined and t stays 0, the bisector.
  if ((x != 0.0 || y != 0.0) && m_sweep != 0.0) {
    // The start angle is not kept within one turn: the point's angle is
    // taken in the turn centred on the wedge's bisector.
    double angle = std::atan2(y, x) - m_startAngle;
    // In degrees, with start 90, sweep 270 and a point at -45: the difference is -135, less half
    // the sweep it is -270, which rounds to -1 turn, so the angle becomes 225 and t about 0.67.
    // Without this step t would be -2, outside the wedge.
    angle -= TwoPi() * std::round((angle - m_sweep * 0.5) / TwoPi());
    // Not clamped: a point outside the wedge gets a t below -1 or above 1.
    t = 2.0 * angle / m_sweep - 1.0;
  }
  out->x = r;
  out->y = t;
  return true;
}

// --------------------------------------------------------------------- item

KcPieSliceItem::KcPieSliceItem(KcPieSliceLocator* locator, KcInfoObj* info, double radius)
    : KcLLItem(locator), m_info(info) {
  // A null info object, or one of another type, leaves the value and separation at 0.
  if (auto* slice = dynamic_cast<KcPieSliceInfoObj*>(info)) {
    m_value = slice->GetSliceValue();
    m_separation = slice->GetSliceSeparation();
  }
  // The failed allocation is turned into a CMemoryException, the type OnNewInfoObj catches.
  auto* transform = new (std::nothrow) KcPieSliceTransform;
  if (transform == nullptr) AfxThrowMemoryException();
  transform->m_radius = radius;
  SetTransform(transform);
  // Drops the creating reference, which relies on SetTransform having taken one of its own.
  transform->Release();
  // Taken last: a throw above skips the destructor, so an earlier AddRef would never be matched by
  // its Release.
  if (m_info != nullptr) m_info->AddRef();
}

KcPieSliceItem::~KcPieSliceItem() {
  if (m_info != nullptr) m_info->Release();
}

// The static cast holds as long as nobody replaces the transform set by the constructor with one
// of another type.
KcPieSliceTransform* KcPieSliceItem::GetPieSliceTransform() const {
  return static_cast<KcPieSliceTransform*>(GetTransform());
}

// ------------------------------------------------------------ locator side

KcItem* KcPieSliceLocator::CreateItem() { return new KcPieSliceItem(this, nullptr, m_radius); }

// A hidden slice gets no item and so takes no share of the circle. Running out of memory drops the
// row instead of letting the exception out.
void KcPieSliceLocator::OnNewInfoObj(KcInfoObj* info, KcPropertyContext* context) {
  auto* slice = dynamic_cast<KcPieSliceInfoObj*>(info);
  if (slice == nullptr || !slice->IsVisible()) return;
  KcPieSliceItem* item = nullptr;
  try {
    item = new KcPieSliceItem(this, info, m_radius);
  } catch (CMemoryException* e) {
    e->Delete();
    return;
  }
  if (m_radius.Inches() < 0.0 && context != nullptr) {
    CString message;
    message.Format(LoadGpkString(IDS_WARN_NEGATIVE_CLIPPED), LoadGpkString(IDS_RADIUS_NAME));
    context->ReportWarning(message);
    // The clipping is applied to this item's transform and not to m_radius, so the next item is
    // checked, warned about and clipped in its turn.
    item->GetPieSliceTransform()->m_radius = 0.0;
  }
  AddItem(item, false);
  SetCurrentItem(item);
  // The list now keeps the item, so the creating reference goes; item must not be used after this.
  item->Release();
}

// Works in two passes, because a fraction needs the total: the forward pass builds running sums
// and indices, and the backward pass turns them into angles and offsets.
void KcPieSliceLocator::OnCompleteInit(KcPropertyContext*) {
  KcPieSliceItem* last = nullptr;
  for (KcLLItem* link = GetFirstItem(); link != nullptr; link = link->GetNextSib()) {
    auto* item = static_cast<KcPieSliceItem*>(link);
    // Magnitudes are summed, so values 2, -3 and 5 give running sums 2, 5 and 10, and a negative
    // value still gets a wedge.
    const double magnitude = std::fabs(item->m_value);
    item->m_cumulativeSum = magnitude + (last != nullptr ? last->m_cumulativeSum : 0.0);
    item->m_index = last != nullptr ? last->m_index + 1 : 0;
    last = item;
  }
  // With no items m_laidOut is not set, and GetSeriesSum on a new locator goes on answering false.
  if (last == nullptr) return;
  const int count = last->m_index + 1;
  const double total = last->m_cumulativeSum;
  const double degrees = GetStartAngle();
  const bool clockwise = IsClockwise();
  // 0 degrees gives pi/2, twelve o'clock. A start angle of 30 gives 60 degrees from +x when
  // clockwise and 120 when not, 30 degrees past twelve o'clock in the chosen direction either way.
  double angle = TwoPi() * (clockwise ? 90.0 - degrees : 90.0 + degrees) / 360.0;
  // Backwards from the last item: clockwise slices then run forward from
  // the base angle in the clockwise direction.
  for (KcLLItem* link = last; link != nullptr; link = link->GetPrevSib()) {
    // Values 1 and 3, clockwise from 0: the last item spans 90 to 360 degrees and the first 360 to
    // 450, which is the quarter just right of twelve o'clock. Start angles can therefore pass a
    // full turn, which UnMapPoint allows for.
    auto* item = static_cast<KcPieSliceItem*>(link);
    KcPieSliceTransform* transform = item->GetPieSliceTransform();
    item->m_count = count;
    // When the values are all 0 the items share the circle equally, a third each for three items,
    // and the division by the total is avoided.
    item->m_fraction = total != 0.0 ? std::fabs(item->m_value) / total : 1.0 / count;
    transform->m_sweep = item->m_fraction * TwoPi();
    if (clockwise) {
      transform->m_startAngle = angle;
      angle += transform->m_sweep;
    } else {
      // Here angle is the wedge's end, so the sweep comes off before the start is stored. With
      // values 1 and 3 the last item spans -180 to 90 degrees and the first -270 to -180.
      angle -= transform->m_sweep;
      transform->m_startAngle = angle;
    }
    const double bisector = transform->m_startAngle + transform->m_sweep * 0.5;
    // The separation is a fraction of the radius: 0.1 with a radius of 2 pushes the wedge 0.2
    // inches along its bisector.
    const double distance = item->m_separation * transform->m_radius;
    transform->m_offsetX = item->m_separation != 0.0 ? distance * std::cos(bisector) : 0.0;
    transform->m_offsetY = item->m_separation != 0.0 ? distance * std::sin(bisector) : 0.0;
  }
  m_laidOut = true;
}

void KcPieSliceLocator::SetPlotAreaDimensions(KcPropertyContext* context, const KcDimension& width,
                                              const KcDimension& height) {
  KcListLocator::SetPlotAreaDimensions(context, width, height);
  // An area of 4 by 3 inches gives a radius of 1.5, so the circle fits the shorter side.
  const double radius = 0.5 * std::min(width.Inches(), height.Inches());
  const bool changed = radius != m_radius.Inches();
  m_radius = radius;
  if (!m_laidOut || !changed) return;
  for (KcLLItem* link = GetFirstItem(); link != nullptr; link = link->GetNextSib())
    static_cast<KcPieSliceItem*>(link)->GetPieSliceTransform()->m_radius = radius;
}

// A null sum is allowed, for a caller that wants to know just whether a sum exists.
bool KcPieSliceLocator::GetSeriesSum(int series, double* sum) {
  if (!m_laidOut || series != 0) return false;
  if (sum != nullptr) {
    // The last item's running sum is the total; an empty list gives 0.
    auto* last = static_cast<KcPieSliceItem*>(GetLastItem());
    *sum = last != nullptr ? last->m_cumulativeSum : 0.0;
  }
  return true;
}

// Needs the slices' points already mapped to world units, because the labels are placed from each
// slice's centre and arc middle. Objects that are hidden or ignored on entry are passed over and
// do not widen the locator's box.
void KcPieSliceLocator::OnDataProcessed() {
  const bool single = GetFirstItem() != nullptr && GetFirstItem() == GetLastItem();
  bool started = false;
  for (KcLLItem* link = GetFirstItem(); link != nullptr; link = link->GetNextSib()) {
    auto* item = static_cast<KcPieSliceItem*>(link);
    KcGraphicObj* object = item->GetItemObj();
    if (!Shown(object)) continue;
    KcPieSliceObj* slice = FindSlice(object);
    if (slice == nullptr) {
      object->SetVisible(false, false);
    } else {
      slice->SetSingleSlice(single);
      auto* composite = dynamic_cast<KcCompositeObj*>(object);
      KcGraphicObjDLP* children = composite != nullptr ? composite->GetObjects() : nullptr;
      if (children != nullptr) {
        // The box gathers the shown children other than the chosen slice, so the labels move as
        // one block and keep their arrangement. A second slice in the same composite is treated as
        // a label here.
        KcWBox labels;
        bool any = false;
        for (POSITION position = children->GetHeadPosition(); position != nullptr;) {
          KcGraphicObj* child = children->GetNext(position);
          if (child == slice || !Shown(child)) continue;
          Accumulate(labels, any, child->get_bbox());
        }
        const KcWPoint middle = labels.center();
        // dx and dy run from the slice's centre to the middle of its arc, the direction in which
        // the labels are pushed out.
        const double dx = slice->GetArcCenter().x - slice->GetCenter().x;
        const double dy = slice->GetArcCenter().y - slice->GetCenter().y;
        // The corner of the labels' box that faces the pie.
        KcWPoint anchor(dx > 0 ? labels.left() : dx < 0 ? labels.right() : middle.x,
                        dy > 0 ? labels.bottom() : dy < 0 ? labels.top() : middle.y);
        // With no direction to follow, the labels sit centred above the slice's centre, their
        // bottom edge on it.
        if (dx == 0 && dy == 0) anchor.y = labels.bottom();
        auto* info = dynamic_cast<KcPieSliceInfoObj*>(item->GetInfoObj());
        const double distance = info != nullptr ? info->GetLabelDistanceWorld() : 0.0;
        const double r = std::hypot(dx, dy);
        KcWPoint point = slice->GetCenter();
        // An arc middle 3 across and 4 up gives r = 5; with a label distance of 1 the factor is
        // 6/5 and the target is (3.6, 4.8) from the centre, 6 units out. When r is 0 the target
        // stays at the centre.
        if (r != 0.0) point += KcWPoint((r + distance) / r * dx, (r + distance) / r * dy);
        // Turns the target into a shift: moving the labels by it brings the anchor onto the
        // target.
        point -= anchor;
        for (POSITION position = children->GetHeadPosition(); position != nullptr;) {
          KcGraphicObj* child = children->GetNext(position);
          // Hidden children move too, though they did not count towards the box.
          if (child != slice && child != nullptr) child->Move(&point);
        }
      }
    }
    // Must follow the label moves and precede the merge below, or the locator's box would be built
    // from the labels' old places.
    object->UpdateCompositeBox();
    Accumulate(ChangeWorldBox(), started, object->get_bbox());
  }
  m_corner = WorldBox().center();
}

// ------------------------------------------------------- graphic-object side

void KcPieSliceLocator::SortObjects(KcGraphicObjDLP& slices, KcGraphicObjDLP& others) const {
  // Both lists keep the items' order. Visibility is tested on the item's object and not on a
  // composite's children, and an inner composite goes whole into others.
  for (KcLLItem* item = GetFirstItem(); item != nullptr; item = item->GetNextSib()) {
    KcGraphicObj* object = item->GetItemObj();
    if (!Shown(object)) continue;
    auto* composite = dynamic_cast<KcCompositeObj*>(object);
    if (composite == nullptr) {
      (dynamic_cast<KcPieSliceObj*>(object) != nullptr ? slices : others).AddTail(object);
      continue;
    }
    KcGraphicObjDLP* children = composite->GetObjects();
    if (children == nullptr) continue;
    for (POSITION position = children->GetHeadPosition(); position != nullptr;) {
      KcGraphicObj* child = children->GetNext(position);
      if (child != nullptr)
        (dynamic_cast<KcPieSliceObj*>(child) != nullptr ? slices : others).AddTail(child);
    }
  }
}

void KcPieSliceLocator::PerformDraw(KcDrawContext* context) {
  // Covers hidden objects as well, which are not drawn below and would otherwise keep the area of
  // an earlier draw.
  for (KcLLItem* item = GetFirstItem(); item != nullptr; item = item->GetNextSib())
    if (KcGraphicObj* object = item->GetItemObj()) object->ResetHitTestArea();
  KcGraphicObjDLP slices;
  KcGraphicObjDLP others;
  SortObjects(slices, others);
  // Drawing the two lists one after the other keeps a neighbour's wedge from painting over a
  // label.
  slices.Draw(context);
  others.Draw(context);
  korvane::layout::SetHitArea(this, WorldBox());
}

bool KcPieSliceLocator::Traverse(KcGlyphVisitor* visitor) {
  // A forward visitor meets the locator before its contents, a backward one after them, with the
  // groups reversed, so the labels painted last come first.
  const bool forward = visitor->ForwardTraversal();
  if (forward && !visitor->VisitGraphicObj(this)) return false;
  bool result = true;
  if (visitor->TraverseChildren(static_cast<KcGraphicObj*>(this))) {
    // From here a refusal is carried in result and not returned at once, so that PopGlyph balances
    // this push.
    visitor->PushGlyph(this);
    KcGraphicObjDLP slices;
    KcGraphicObjDLP others;
    SortObjects(slices, others);
    if (forward) {
      if (m_links != nullptr) result = m_links->Traverse(visitor);
      if (result) result = slices.Traverse(visitor);
      if (result) result = others.Traverse(visitor);
    } else {
      result = others.Traverse(visitor);
      if (result) result = slices.Traverse(visitor);
      if (result && m_links != nullptr) result = m_links->Traverse(visitor);
    }
    visitor->PopGlyph();
  }
  if (result && !forward) result = visitor->VisitGraphicObj(this);
  return result;
}

bool KcPieSliceLocator::SetPropertyEx(KcPropertyContext* context, const CString& identifier,
                                      LONG dispId, KcFieldVariant& value) {
  auto badType = [&](KeFieldType type) {
    return korvane::layout::BadType(this, context, identifier, dispId, value, type);
  };
  double number = 0;
  // Each case converts the value before storing it, so a value of the wrong type is reported and
  // the property keeps its old setting.
  switch (dispId) {
    case ClockwiseDispId: {
      bool flag = false;
      if (!value.GetBoolean(flag)) return badType(SFBool);
      m_clockwise.SetValue(flag);
      return true;
    }
    case StartAngleDispId:
      if (!value.GetFloat(number)) return badType(SFFloat);
      m_startAngle.SetValue(number);
      return true;
    case ExtraValueDispId:
      if (!value.GetFloat(number)) return badType(SFFloat);
      // number is both the input and the place for the result, with 0 and 100 as the bounds; what
      // it holds afterwards is stored.
      GetClippedDouble(context, identifier, dispId, number, 0.0, 100.0, &number);
      m_extraValue.SetValue(number);
      return true;
    default: return korvane::layout::UnknownProperty(context, identifier, dispId);
  }
}

bool KcPieSliceLocator::GetProperty(LONG dispId, KcFieldVariant& value) {
  switch (dispId) {
    case ClockwiseDispId: value.SetBoolean(IsClockwise()); return true;
    case StartAngleDispId: value.SetFloat(GetStartAngle()); return true;
    case ExtraValueDispId: value.SetFloat(GetExtraValue()); return true;
    default: return false;
  }
}

bool KcPieSliceLocator::GetPropertyInfo(KcPropertyInfoDLP* list) {
  GetPropertySet(list);
  InitDefaultValues(list);
  return true;
}

KiClassInfo* KcPieSliceLocator::GetClassInfo() { return GetClassInfoStatic(); }
KiClassInfo* KcPieSliceLocator::GetClassInfoStatic() {
  return TClassInfoCache<KcPieSliceLocator>::Instance();
}

void KcPieSliceLocator::GetPropertySet(KcPropertyInfoDLP* list) {
  // Rows and fields are paired by position, so a new row needs its field at the same place in
  // SetFields and a higher count. The extra value has no row and is reached by its id alone.
  static constexpr tagPROPINITDATA kRows[] = {
      {IDS_PROP_CLOCKWISE, ClockwiseDispId, SFBool, VT_BOOL},
      {IDS_PROP_START_ANGLE, StartAngleDispId, SFFloat, VT_R8},
  };
  // A temporary locator supplies the defaults from its member initialisers. The field vector
  // points into it, so the Release has to come after LoadPropertyData.
  auto* locator = new KcPieSliceLocator(nullptr);
  KcFieldVector defaults;
  defaults.SetFields(2, &locator->m_clockwise, &locator->m_startAngle);
  LoadPropertyData(kRows, defaults, list);
  locator->Release();
}
