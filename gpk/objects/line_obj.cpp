/*
 * Keeps and draws a straight line between two points, with an optional arrowhead at either end and
 * an optional shadow. The setters store the points in inches and mark them as set;
 * OnPropertiesComplete turns them into world points, passes these and the line's look to the
 * visible arrowheads, and measures the result. Drawing, measuring and hit testing all take their
 * device end points from GetLineSPoints, so they agree on where the line stops. The rest publishes
 * the points, the line style and the arrowheads as properties.
 */
#include "gpk/objects/line_obj.h"

#include <memory>

#include "gpk/canvas/canvas_objects.h"
#include "gpk/canvas/draw_context.h"
#include "gpk/objects/shape_common_props.h"
#include "gpk/objects/shape_outline_line.h"
#include "gpk/props/bool_field.h"
#include "gpk/props/class_info.h"
#include "gpk/props/field_variant.h"
#include "gpk/props/field_vector.h"
#include "gpk/props/property_context.h"
#include "platform/afx/gdi_objects.h"
#include "resources/sharedres/resource.h"

namespace {

// The rows pair by position with the fields that GetPropertySet passes to SetFields, so a row
// added or moved here needs the same change there. Line style and arrowheads have no row because
// they are published as groups.
constexpr tagPROPINITDATA kLineObjPropInitData[] = {
    {IDS_PROP_START_POINT, KcLineObj::StartPointDispId, SFVec2, VT_ARRAY | VT_R8},
    {IDS_PROP_END_POINT, KcLineObj::EndPointDispId, SFVec2, VT_ARRAY | VT_R8},
    {IDS_PROP_SHADOW, KcLineObj::ShadowedDispId, SFBool, VT_BOOL},
    {IDS_PROP_SHADOW_COLOR, KcLineObj::ShadowColorDispId, SFColor, VT_I4},
    {IDS_PROP_TOOLTIP_TEXT, KcLineObj::ToolTipDispId, SFString, VT_LPSTR},
    {IDS_PROP_VISIBLE, KcLineObj::VisibleDispId, SFBool, VT_BOOL},
};

// The ids under which the shared property functions find this class's common properties; kNoDispId
// marks the slot the line does not offer.
constexpr KcShapeCommonIds kLineIds = {
    KcLineObj::ToolTipDispId, KcLineObj::ShadowedDispId,  KcLineObj::ShadowColorDispId,
    KcLineObj::VisibleDispId, KcLineObj::LineStyleDispId, KcShapeCommonIds::kNoDispId};

// World units between the line and its shadow when no arrowhead gives it.
constexpr double kShadowWorld = 3.0;

}  // namespace

// Both arrowheads exist from the start and are merely hidden, so the other methods can use them
// without a null check and showing one is just a change of its visibility.
KcLineObj::KcLineObj(KcGraphicCanvas* canvas)
    : KcGraphicObj(canvas),
      m_startArrowhead(new KcArrowheadObj(canvas)),
      m_endArrowhead(new KcArrowheadObj(canvas)) {
  m_startArrowhead->SetVisible(false, false);
  m_endArrowhead->SetVisible(false, false);
}

// The arrowheads are copied as new objects, since each line deletes its own pair. The base is
// built on the other line's canvas, and CopyGraphicSettings then brings over the flags, pen and
// brush.
KcLineObj::KcLineObj(const KcLineObj& other)
    : KcGraphicObj(other.m_canvas),
      m_startInches(other.m_startInches),
      m_endInches(other.m_endInches),
      m_startSet(other.m_startSet),
      m_endSet(other.m_endSet),
      m_startWorld(other.m_startWorld),
      m_endWorld(other.m_endWorld),
      m_shadowColor(other.m_shadowColor),
      m_startArrowhead(new KcArrowheadObj(*other.m_startArrowhead)),
      m_endArrowhead(new KcArrowheadObj(*other.m_endArrowhead)) {
  CopyGraphicSettings(other);
}

// The contents of the arrowheads are assigned, not their pointers, so the arrowhead objects
// already handed out by GetPropertyInterface stay the ones this line uses. The canvas is not
// assigned here.
KcLineObj& KcLineObj::operator=(const KcLineObj& other) {
  if (this == &other) return *this;
  CopyGraphicSettings(other);
  m_startInches = other.m_startInches;
  m_endInches = other.m_endInches;
  m_startSet = other.m_startSet;
  m_endSet = other.m_endSet;
  m_startWorld = other.m_startWorld;
  m_endWorld = other.m_endWorld;
  m_shadowColor = other.m_shadowColor;
  *m_startArrowhead = *other.m_startArrowhead;
  *m_endArrowhead = *other.m_endArrowhead;
  return *this;
}

// The line is the owner of both arrowheads, so pointers obtained through GetProperty or
// GetPropertyInterface must not be used after it is gone.
KcLineObj::~KcLineObj() {
  delete m_startArrowhead;
  delete m_endArrowhead;
}

// ------------------------------------------------------------------- points

void KcLineObj::SetStartPointInches(const KcWPoint* point) {
  if (point == nullptr) return;
  m_startInches.SetValue(point);
  // A flag records that the point was given, because (0, 0) is a valid point and cannot stand for
  // a missing one. The world point changes only at the next completion.
  m_startSet = true;
}

void KcLineObj::SetEndPointInches(const KcWPoint* point) {
  if (point == nullptr) return;
  m_endInches.SetValue(point);
  m_endSet = true;
}

KcWPoint KcLineObj::GetStartPointInches() const {
  return m_startSet ? *m_startInches.GetValue() : KcWPoint(0, 0);
}

KcWPoint KcLineObj::GetEndPointInches() const {
  return m_endSet ? *m_endInches.GetValue() : KcWPoint(0, 0);
}

void KcLineObj::SetStartPtArrowhead(bool show) { m_startArrowhead->SetVisible(show, false); }

void KcLineObj::SetShowEndPtArrowhead(bool show) { m_endArrowhead->SetVisible(show, false); }

// A visible arrowhead whose vector has length 0 has no direction and counts as absent. Drawing,
// the region and the end points all ask here, so such a head is left out of each of them alike.
bool KcLineObj::IsShown(const KcArrowheadObj* arrowhead) {
  return arrowhead != nullptr && arrowhead->Visible() &&
         arrowhead->GetLineVector().GetLength() != 0.0;
}

// --------------------------------------------------------------- completion

void KcLineObj::OnPropertiesBegin(KcPropertyContext* context) {
  KcGraphicObj::OnPropertiesBegin(context);
  m_endArrowhead->OnPropertiesBegin(context);
  m_startArrowhead->OnPropertiesBegin(context);
}

// The order matters. The base completes the pen first, so that the arrowheads copy its final width
// and colour; they then complete with their new points; and the box comes last because its region
// is built from the finished heads.
void KcLineObj::OnPropertiesComplete(KcPropertyContext* context) {
  KcGraphicObj::OnPropertiesComplete(context);
  SynchArrowProperties(context);
  m_startArrowhead->OnPropertiesComplete(context);
  m_endArrowhead->OnPropertiesComplete(context);
  UpdateBoxs();
}

void KcLineObj::SynchArrowProperties(KcPropertyContext* context) {
  // Without both points there is no line to place: the geometry stays as
  // it was rather than running from an unset point at the origin.
  if (!m_startSet || !m_endSet) return;
  KcWPoint start = *m_startInches.GetValue();
  KcWPoint end = *m_endInches.GetValue();
  // The context's transforms take precedence over the canvas's plain conversion from inches. With
  // neither, as for a line made without a canvas, the inch values serve as world values unchanged.
  if (context != nullptr) {
    context->TransformToWorld(m_canvas, &start, &start, true);
    context->TransformToWorld(m_canvas, &end, &end, true);
  } else if (m_canvas != nullptr) {
    m_canvas->InchesToWorldPoint(&start, &start, true);
    m_canvas->InchesToWorldPoint(&end, &end, true);
  }
  m_startWorld = start;
  m_endWorld = end;
  // Each head points outwards, away from the other end. For world points (1, 1) and (4, 1) the
  // start head runs from (4, 1) to (1, 1) and the end head from (1, 1) to (4, 1). A hidden head is
  // skipped, so one shown later gets its points at the next completion.
  if (m_startArrowhead->Visible()) {
    SynchArrowProperties(m_startArrowhead);
    m_startArrowhead->SetFromPt(&m_endWorld);
    m_startArrowhead->SetToPt(&m_startWorld);
  }
  if (m_endArrowhead->Visible()) {
    SynchArrowProperties(m_endArrowhead);
    m_endArrowhead->SetFromPt(&m_startWorld);
    m_endArrowhead->SetToPt(&m_endWorld);
  }
}

// The line's width, colour and shadow settings overwrite the arrowhead's own at each completion,
// so they have to be changed on the line to last.
void KcLineObj::SynchArrowProperties(KcArrowheadObj* arrowhead) {
  if (arrowhead == nullptr) return;
  arrowhead->SetOwnerLineWidth(GetLineWidth());
  arrowhead->SetForegroundColor(GetLineColor());
  arrowhead->SetShadowed(Shadowed());
  arrowhead->SetShadowColor(GetShadowColor());
}

// ------------------------------------------------------------------ geometry

bool KcLineObj::GetLineSPoints(KcSPoint& start, KcSPoint& end) const {
  if (m_canvas == nullptr) return false;
  const bool startShown = IsShown(m_startArrowhead);
  const bool endShown = IsShown(m_endArrowhead);
  // A shown arrowhead decides where the line meets it; otherwise the world point itself is
  // converted. When the second conversion fails, start has already been written, so on false the
  // caller must use neither point.
  if (startShown)
    start = m_startArrowhead->GetLineToPoint();
  else if (!m_canvas->Convert(m_startWorld, start))
    return false;
  if (endShown)
    end = m_endArrowhead->GetLineToPoint();
  else if (!m_canvas->Convert(m_endWorld, end))
    return false;
  return true;
}

// Builds the device region covering the line and its shown arrowheads. The caller owns the result;
// null means that the end points or a part of the region could not be made.
CRgn* KcLineObj::CreateRgn() {
  KcSPoint start;
  KcSPoint end;
  if (!GetLineSPoints(start, end)) return nullptr;
  KcCPointArray points;
  points.Add(CPoint(start.x, start.y));
  points.Add(CPoint(end.x, end.y));
  // The canvas cannot be null here, since GetLineSPoints would have failed. The cast drops any
  // fraction of the width in device units.
  std::unique_ptr<CRgn> region(
      KcGraphicCanvas::CreatePolylineRgn(points, int(m_canvas->PointsToDP(GetLineWidth()))));
  if (region == nullptr) return nullptr;
  for (KcArrowheadObj* arrowhead : {m_endArrowhead, m_startArrowhead}) {
    if (!IsShown(arrowhead)) continue;
    CRgn head;
    // One failing head discards the whole region, so callers never measure or test a line with a
    // part left out.
    if (!arrowhead->GetArrowheadRgn(&head) ||
        region->CombineRgn(region.get(), &head, RGN_OR) == ERROR)
      return nullptr;
  }
  return region.release();
}

int KcLineObj::HitTest(const KcSPoint& point, int tolerance) {
  std::unique_ptr<CRgn> region(CreateRgn());
  // Without a region the base decides from the hit-test area, which gives -1 for a line that was
  // not drawn.
  if (region == nullptr) return KcGraphicObj::HitTest(point, tolerance);
  return region->PtInRegion(point.x, point.y) ? 1 : 0;
}

// Takes the bounds of the region in device units as hit-test area and converts them to the world
// box, so both include the line width and the arrowheads. Without a region the previous boxes
// stay.
void KcLineObj::UpdateBoxs() {
  std::unique_ptr<CRgn> region(CreateRgn());
  if (region == nullptr) return;
  CRect rect;
  region->GetRgnBox(&rect);
  const KcSBox box(rect.left, rect.top, rect.right, rect.bottom);
  SetHitTestArea(box);
  m_canvas->Convert(box, ChangeWorldBox());
  // For a line the reference point is the centre of the box, not one of its corners.
  m_corner = WorldBox().center();
}

// Shifts the world geometry only: with the offset (2, 0) a line from (1, 1) to (4, 1) runs from
// (3, 1) to (6, 1). The inch points stay, so the next completion places the line from them again.
// The device hit-test area follows when the line is next drawn.
void KcLineObj::Move(const KcWPoint* offset) {
  if (offset == nullptr) return;
  m_startArrowhead->Move(offset);
  m_endArrowhead->Move(offset);
  m_startWorld.Set(m_startWorld.x + offset->x, m_startWorld.y + offset->y);
  m_endWorld.Set(m_endWorld.x + offset->x, m_endWorld.y + offset->y);
  ChangeWorldBox().Offset(offset);
  m_corner.Set(m_corner.x + offset->x, m_corner.y + offset->y);
}

// The outline is made from the inch points as they were set, so neither Move nor the context's
// transforms show in it. Null unless there is a canvas and both points are set.
KcShapeOutline* KcLineObj::CreateShapeOutline() const {
  if (m_canvas == nullptr || !m_startSet || !m_endSet) return nullptr;
  return new KcOutlineLine(*m_startInches.GetValue(), *m_endInches.GetValue());
}

// ------------------------------------------------------------------- drawing

KcSPoint KcLineObj::GetShadowOffsetPt() const {
  // Taking the offset from an arrowhead keeps the shadow of the line in step with that of the
  // head; the end head goes first when both are visible. The test is Visible and not IsShown, so a
  // head of length 0 still supplies the offset.
  const KcArrowheadObj* source = m_endArrowhead->Visible()     ? m_endArrowhead
                                 : m_startArrowhead->Visible() ? m_startArrowhead
                                                               : nullptr;
  if (source != nullptr && m_canvas != nullptr) {
    const CPoint offset = source->GetShadowOffsetPt();
    return KcSPoint(offset.x, offset.y);
  }
  return KcGraphicObj::GetShadowOffsetPt(m_canvas, kShadowWorld);
}

// The shadow keeps the type and width of the line and differs only in colour. As with GetPen, the
// caller releases the pen.
KcCanvasPen* KcLineObj::GetShadowPen() const {
  return m_canvas != nullptr
             ? m_canvas->GetPen(GetLineType(), GetLineWidth(), GetShadowColor())
             : nullptr;
}

KcCanvasBrush* KcLineObj::GetShadowBrush() const {
  return m_canvas != nullptr ? m_canvas->GetBrush(GetFillType(), GetShadowColor()) : nullptr;
}

void KcLineObj::PerformDraw(KcDrawContext* context) {
  KcSPoint start;
  KcSPoint end;
  if (!GetLineSPoints(start, end)) {
    // A line that cannot be placed must not answer hits at the spot where it was last drawn.
    ResetHitTestArea();
    return;
  }
  // The boxes are refreshed before the context is checked, so a call with a null context only
  // measures.
  UpdateBoxs();
  if (context == nullptr) return;
  // The shadow goes first so that it lies beneath, then the heads, and the line last on top of
  // them.
  if (Shadowed()) DrawShadow(context);
  DrawArrowheads(context);
  TCanvasObjectRef<KcCanvasPen> pen(GetPen());
  if (pen.get() != nullptr) context->Line(start, end, pen);
}

void KcLineObj::DrawShadow(KcDrawContext* context) {
  if (context == nullptr) return;
  // SynchArrowProperties copies the shadow flag to visible heads at completion, so a flag changed
  // since then reaches the line's own shadow before it reaches theirs.
  for (KcArrowheadObj* arrowhead : {m_startArrowhead, m_endArrowhead})
    if (IsShown(arrowhead) && arrowhead->Shadowed()) arrowhead->DrawShadow(context);
  KcSPoint start;
  KcSPoint end;
  if (!GetLineSPoints(start, end)) return;
  const KcSPoint offset = GetShadowOffsetPt();
  TCanvasObjectRef<KcCanvasPen> pen(GetShadowPen());
  if (pen.get() == nullptr) return;
  context->Line(KcSPoint(start.x + offset.x, start.y + offset.y),
                KcSPoint(end.x + offset.x, end.y + offset.y), pen);
}

void KcLineObj::DrawArrowheads(KcDrawContext* context) {
  DrawArrowhead(context, m_startArrowhead);
  DrawArrowhead(context, m_endArrowhead);
}

// Calls PerformDraw directly rather than DrawAll: the heads are parts of the line, and links
// attached to them are not drawn here.
void KcLineObj::DrawArrowhead(KcDrawContext* context, KcArrowheadObj* arrowhead) {
  if (IsShown(arrowhead)) arrowhead->PerformDraw(context);
}

// ---------------------------------------------------------------- properties

bool KcLineObj::SetPropertyEx(KcPropertyContext* context, const CString& identifier,
                              LONG dispId, KcFieldVariant& value) {
  // An arrowhead cannot be replaced as a whole; its single properties are set on the object that
  // GetPropertyInterface returns.
  if (dispId == StartArrowheadDispId || dispId == EndArrowheadDispId) {
    if (context != nullptr)
      context->ReportCannotSetValueBadType(this, identifier, dispId, value, CFInterface);
    return false;
  }
  // The condition tests whether the optional holds an answer, not whether that answer is true. An
  // empty one means the id is not a shared property and the search goes on; a contained false is a
  // failure already dealt with and must not be reported below as an unknown property.
  if (const std::optional<bool> set = SetShapeCommonProperty(*this, m_shadowColor, kLineIds,
                                                             context, identifier, dispId, value))
    return *set;
  if (dispId != StartPointDispId && dispId != EndPointDispId) {
    if (context != nullptr) context->ReportUnknownProperty(identifier, dispId);
    return false;
  }
  KcWPoint point;
  // The value is read into a local first, so one of the wrong type leaves the stored point and its
  // flag as they were.
  if (!value.GetPoint(point)) {
    if (context != nullptr)
      context->ReportCannotSetValueBadType(this, identifier, dispId, value, SFVec2);
    return false;
  }
  if (dispId == StartPointDispId)
    SetStartPointInches(&point);
  else
    SetEndPointInches(&point);
  return true;
}

bool KcLineObj::GetProperty(LONG dispId, KcFieldVariant& value) {
  switch (dispId) {
    // An unset point reads as the empty point (0, 0), a value that can be
    // set again.
    case StartPointDispId: value.SetPoint(GetStartPointInches()); return true;
    case EndPointDispId: value.SetPoint(GetEndPointInches()); return true;
    // The arrowheads can be read as objects although SetPropertyEx refuses to set them.
    case StartArrowheadDispId: value.SetPropertyTarget(m_startArrowhead); return true;
    case EndArrowheadDispId: value.SetPropertyTarget(m_endArrowhead); return true;
    default: return GetShapeCommonProperty(*this, m_shadowColor, kLineIds, dispId, value);
  }
}

// Gives access to the line's own parts, not copies, so a change made through the pointer acts on
// this line. Null for an id that is not a nested object.
KcPropertyTarget* KcLineObj::GetPropertyInterface(LONG dispId) {
  switch (dispId) {
    case LineStyleDispId: return &m_pen;
    case StartArrowheadDispId: return m_startArrowhead;
    case EndArrowheadDispId: return m_endArrowhead;
    default: return nullptr;
  }
}

bool KcLineObj::GetPropertyInfo(KcPropertyInfoDLP* list) {
  GetPropertySet(list);
  return true;
}

KiClassInfo* KcLineObj::GetClassInfo() { return GetClassInfoStatic(); }

// Marks the listed members as not public but leaves them in the group. The shadow settings are
// among them because the line overwrites them at completion. The group has to be filled first; a
// missing or empty one is passed over.
void KcLineObj::RemoveNonPublicArrowProperties(KcPropertyInfoDLP* list, LONG groupDispId) {
  KcPropertyInfo* group = list != nullptr ? list->FindInfo(groupDispId) : nullptr;
  if (group == nullptr || group->GetChildren() == nullptr) return;
  for (LONG hidden : {KcArrowheadObj::ShadowedDispId, KcArrowheadObj::ShadowColorDispId,
                      KcArrowheadObj::FillDispId})
    if (KcPropertyInfo* member = group->GetChildren()->FindInfo(hidden)) member->SetPublic(false);
}

void KcLineObj::GetStartPtArrowheadPropertySet(KcPropertyInfoDLP* list,
                                               KcArrowheadObj* arrowhead) {
  GetPropTargetPropertySet(list, arrowhead, StartArrowheadDispId, "StartArrowhead", nullptr);
  RemoveNonPublicArrowProperties(list, StartArrowheadDispId);
}

void KcLineObj::GetEndPtArrowheadPropertySet(KcPropertyInfoDLP* list, KcArrowheadObj* arrowhead) {
  GetPropTargetPropertySet(list, arrowhead, EndArrowheadDispId, "EndArrowhead", nullptr);
  RemoveNonPublicArrowProperties(list, EndArrowheadDispId);
}

void KcLineObj::GetPropertySet(KcPropertyInfoDLP* list) {
  // A temporary line without a canvas supplies the defaults, so the published values are those the
  // constructor gives and cannot drift from it.
  auto* line = new KcLineObj(nullptr);
  // Visibility and shadow are bits of the flag word with no field object of their own, so local
  // fields stand in for them.
  KcSFBool shadowed(line->Shadowed());
  KcSFBool visible(line->Visible());
  KcFieldVector defaults;
  // Unset points have no default value: their rows give the field type only.
  defaults.SetFields(6, static_cast<KcField*>(nullptr), static_cast<KcField*>(nullptr), &shadowed, &line->m_shadowColor, &line->m_toolTipText,
                     &visible);
  // Pairs rows and fields by position: the third row, the shadow flag, gets the third field,
  // shadowed. It must run while the temporary line lives, because defaults points into it.
  LoadPropertyData(kLineObjPropInitData, defaults, list);
  GetPenPropertySet(list, &line->m_pen, LineStyleDispId, "LineStyle");
  GetEndPtArrowheadPropertySet(list, line->m_endArrowhead);
  GetStartPtArrowheadPropertySet(list, line->m_startArrowhead);
  // Ends the temporary line only after the pen and arrowhead groups have read their defaults from
  // its parts.
  line->Release();
}

KiClassInfo* KcLineObj::GetClassInfoStatic() { return TClassInfoCache<KcLineObj>::Instance(); }
