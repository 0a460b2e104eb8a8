/*
 * Keeps a line attached to two graphic objects through plotting, drawing and hit testing. PlotLine
 * is the hub: it lets UpdateCenters fetch the current attach points, replaces the two outer points
 * of m_route and shifts the label to its place. Draw and CreateRgn plot first and then read the
 * route, while UpdateHitTestArea and CreateShapeOutline take it as the last plot left it.
 * Membership in the ends' link lists has to change together with m_from and m_to, and because
 * those lists hold references, the methods that leave a list lock the link first.
 */
#include "gpk/links/link_obj.h"

#include <memory>

#include "datapak/ref_lock.h"
#include "gpk/canvas/canvas_objects.h"
#include "gpk/canvas/draw_context.h"
#include "gpk/canvas/glyph_object_visitors.h"
#include "gpk/links/link_stub.h"
#include "gpk/objects/shape_outline_line.h"
#include "gpk/objects/shape_outline_polyline.h"
#include "gpk/props/field_variant.h"
#include "gpk/props/property_context.h"
#include "platform/afx/gdi_objects.h"
#include "platform/afx/window_dcs.h"

KcLinkObj::KcLinkObj(KcGraphicObj* from, KcGraphicObj* to)
    : KcGlyph(nullptr), m_from(from), m_to(to) {
  // Without a start object the canvas stays null, and PlotLine and the hit-test update do nothing
  // until SetFromObj brings one.
  m_canvas = from != nullptr ? from->GetCanvas() : nullptr;
  SetLinkPenDefaults(m_pen);
  if (from != nullptr) from->AddLink(this);
  if (to != nullptr && to != from) to->AddLink(this);
}

KcLinkObj::~KcLinkObj() {
  // The ends' link lists hold references, so both ends are gone by now.
  if (m_label != nullptr) {
    // Others may still hold the label, so its parent pointer is cleared before the link's
    // reference goes; otherwise it would point at a destroyed link.
    m_label->SetParent(nullptr);
    m_label->Release();
  }
  DeleteRoute();
}

void KcLinkObj::DeleteRoute() {
  while (!m_route.IsEmpty()) delete m_route.RemoveHead();
}

bool KcLinkObj::GetProperty(LONG, KcFieldVariant&) { return false; }

void KcLinkObj::SetLinkPenDefaults(KcPenObj& pen) {
  pen.SetLineColor(RGB(0, 0, 0));
  pen.SetLineWidth(1.0);
  pen.SetLineType(LineSolid);
}

// ---------------------------------------------------------------- traversal


bool KcLinkObj::Traverse(KcGlyphVisitor* visitor) {
  // The push is matched by the single pop at the end, so no path may return in between. Going
  // forward the link comes before its label, going backward after it; a false result skips
  // whichever of the two is left.
  visitor->PushGlyph(this);
  bool result;
  if (!visitor->TraverseChildren(this)) {
    result = visitor->VisitLinkObj(this);
  } else if (visitor->ForwardTraversal()) {
    result = visitor->VisitLinkObj(this);
    if (result && m_label != nullptr) result = m_label->Traverse(visitor);
  } else {
    result = m_label == nullptr || m_label->Traverse(visitor);
    if (result) result = visitor->VisitLinkObj(this);
  }
  visitor->PopGlyph();
  return result;
}

bool KcLinkObj::Traverse(LinkObjCB callback, void* data) {
  if (callback == nullptr) return false;
  KcLinkObjCallbackVisitor visitor(callback, data);
  return Traverse(&visitor);
}

bool KcLinkObj::GetChildGlyph(const CString& name, KcGlyph** child) const {
  if (m_label == nullptr || m_label->GetGlyphName().CompareNoCase(name) != 0) return false;
  if (child != nullptr) {
    // The caller receives a reference of its own and has to release it. With a null `child` the
    // call only tests the name.
    m_label->AddRef();
    *child = m_label;
  }
  return true;
}

// --------------------------------------------------------------------- ends

bool KcLinkObj::SetFromAttachPoint(int location) {
  if (location < AttachTopLeft || location > AttachBottomRight) return false;
  m_fromAttach = KeAttachLoc(location);
  return true;
}

bool KcLinkObj::SetToAttachPoint(int location) {
  if (location < AttachTopLeft || location > AttachBottomRight) return false;
  m_toAttach = KeAttachLoc(location);
  return true;
}

void KcLinkObj::SetFromObj(KcGraphicObj* object) {
  if (object == m_from) return;
  // Leaving an object's list may drop the link's last reference.
  TRefLock<KcLinkObj> keepAlive(this);
  // When both ends are the same object, its list entry also serves the other end and must stay.
  // Example: a link from A to A given the start B stays in A's list and is added to B's.
  if (m_from != nullptr && m_from != m_to) m_from->RemoveLink(this);
  m_from = object;
  // A null start leaves m_canvas as it was, so the link keeps its former canvas.
  if (object == nullptr) return;
  // The link lives on its start object's canvas; a link made without a
  // start would otherwise never be plotted, drawn or hit.
  if (object->GetCanvas() != m_canvas) {
    // The cache describes positions on the old canvas, so it is dropped before the canvas changes.
    delete m_cache;
    m_cache = nullptr;
    m_canvas = object->GetCanvas();
  }
  // An object that is already the other end lists the link, and a second entry would be left
  // behind by a single removal.
  if (object != m_to) object->AddLink(this);
}

void KcLinkObj::SetToObj(KcGraphicObj* object) {
  if (object == m_to) return;
  TRefLock<KcLinkObj> keepAlive(this);
  if (m_to != nullptr && m_to != m_from) m_to->RemoveLink(this);
  m_to = object;
  if (object != nullptr && object != m_from) object->AddLink(this);
}

void KcLinkObj::Disconnect() {
  // A link held only by its ends' lists would be destroyed by the second RemoveLink while this
  // method still runs. The lock delays that to the return, so a caller that uses the link
  // afterwards needs its own reference.
  TRefLock<KcLinkObj> keepAlive(this);
  if (KcGraphicObj* from = m_from) {
    // The pointer is cleared before the list is changed, so anything that looks at the link during
    // RemoveLink already finds this end detached.
    m_from = nullptr;
    from->RemoveLink(this);
  }
  if (KcGraphicObj* to = m_to) {
    m_to = nullptr;
    to->RemoveLink(this);
  }
}

void KcLinkObj::break_link(KcLinkObj* link) {
  if (link != nullptr) link->Disconnect();
}

void KcLinkObj::GetAttachPoint(KeAttachLoc location, const KcWBox& box, KcWPoint& point) {
  const KcWPoint centre = box.center();
  // The first switch picks the column and the second the row; a location missing from one falls to
  // the centre there. Example: AttachRightCenter on a box from (0,0) to (4,2) takes x = 4 from the
  // first and y = 1 from the second.
  switch (location) {
    case AttachTopLeft:
    case AttachLeftCenter:
    case AttachBottomLeft:
      point.x = box.left();
      break;
    case AttachTopRight:
    case AttachRightCenter:
    case AttachBottomRight:
      point.x = box.right();
      break;
    default:
      point.x = centre.x;
  }
  switch (location) {
    case AttachTopLeft:
    case AttachTopCenter:
    case AttachTopRight:
      point.y = box.upper();
      break;
    case AttachBottomLeft:
    case AttachBottomCenter:
    case AttachBottomRight:
      point.y = box.lower();
      break;
    default:
      point.y = centre.y;
  }
}

// -------------------------------------------------------------------- label

bool KcLinkObj::LabelWouldCycle(const KcGraphicObj* label) const {
  // The label must not be an end object or lie inside one.
  for (const KcGlyph* glyph = label; glyph != nullptr; glyph = glyph->GetParent())
    if (glyph == m_from || glyph == m_to) return true;
  // Nor may it hold an end object: a traversal of the label would reach the
  // end, its links and this link, and then the label again, without end.
  for (const KcGraphicObj* end : {m_from, m_to})
    for (const KcGlyph* glyph = end; glyph != nullptr; glyph = glyph->GetParent())
      if (glyph == label) return true;
  // A null end matches nothing, because both walks stop before they compare a null glyph.
  return false;
}

bool KcLinkObj::SetLabelObj(KcGraphicObj* label, KeRelPosition position, double fraction) {
  if (label != nullptr && LabelWouldCycle(label)) return false;
  // Passing the present label again only changes its position and fraction; the references and the
  // canvas stay untouched.
  if (label != m_label) {
    if (m_label != nullptr) {
      // The link's reference is released last, which keeps the old label alive through RemoveObj
      // and SetParent.
      if (m_canvas != nullptr) m_canvas->RemoveObj(m_label);
      m_label->SetParent(nullptr);
      m_label->Release();
    }
    m_label = label;
    if (label != nullptr) {
      label->AddRef();
      label->SetParent(this);
    }
  }
  m_labelPosition = position;
  // Values out of range are not clamped to the nearer end: 1.2 gives 0.5, not 1. A NaN fails both
  // comparisons and gives 0.5 too.
  m_labelFraction = fraction >= 0.0 && fraction <= 1.0 ? fraction : 0.5;
  return true;
}

void KcLinkObj::set_end_style(KcGraphicCanvas::KeLineEndStyle style, int which) {
  if (which != 0)
    m_fromStyle = style;
  else
    m_toStyle = style;
}

// ----------------------------------------------------------------- plotting

int KcLinkObj::UpdateCenters(KcGraphicCanvas* canvas) {
  if (m_from == nullptr || m_to == nullptr || canvas == nullptr) return 0;
  KcWPoint from;
  KcWPoint to;
  m_from->GetAttachPoint(m_fromAttach, from, nullptr);
  m_to->GetAttachPoint(m_toAttach, to, nullptr);
  // Unmoved world points still need new device points once the transform or the viewpoint has
  // changed. The viewpoint counts only after a first plot, and without a cache the points are
  // converted on every call, so a result of 1 does not prove that they differ.
  if (from.Equals(&m_fromWorld) && to.Equals(&m_toWorld)) {
    const KcWPoint viewpoint = canvas->GetKorscopepoint();
    if (m_cache != nullptr && m_cache->m_transformId == canvas->GetTransformId() &&
        (m_cache->m_viewpoint.Equals(&viewpoint) || m_plotted == 0))
      return 0;
  } else {
    m_fromWorld = from;
    m_toWorld = to;
  }
  canvas->Convert(m_fromWorld, m_fromDevice);
  canvas->Convert(m_toWorld, m_toDevice);
  return 1;
}

void KcLinkObj::PlotLine(KcGraphicCanvas* canvas) {
  if (m_from == nullptr || m_to == nullptr || canvas == nullptr) return;
  // UpdateCenters stands first because it must run on every call: it stores the points used below.
  // The old route is kept only if nothing was converted, a plot exists and no replot is pending.
  if (UpdateCenters(canvas) != 1 && m_plotted != 0 && m_replot == 0) return;
  // Only the outer points are replaced, so elbows survive: A, e, B becomes A', e, B'. Before the
  // first plot the list holds no end points, and whatever is in it is kept as elbows. The second
  // test covers a route of one point.
  if (m_plotted != 0) {
    if (!m_route.IsEmpty()) delete m_route.RemoveHead();
    if (!m_route.IsEmpty()) delete m_route.RemoveTail();
  }
  m_route.AddHead(new KcSPoint(m_fromDevice));
  m_route.AddTail(new KcSPoint(m_toDevice));
  // As long as either end has no cache, the replot flag stays set and the next call plots again.
  m_replot = m_from->GetCache() != nullptr && m_to->GetCache() != nullptr ? 0 : 1;
  m_plotted = 1;
  delete m_cache;
  m_cache = nullptr;
  if (m_label == nullptr) return;
  const KcSPoint* first = m_route.GetHead();
  const KcSPoint* last = m_route.GetTail();
  const double p = m_labelFraction;
  // The label is placed on the straight line between the end points, whatever the elbows. Example:
  // x from 100 to 300 with fraction 0.25 gives 100 - (100 - 300) * 0.25 = 150; the cast drops any
  // fraction of a device unit.
  const KcSPoint spot(LONG(first->x - (first->x - last->x) * p),
                      LONG(first->y - (first->y - last->y) * p));
  KcWPoint world;
  canvas->Convert(spot, world);
  // Move takes an offset, so the label's present corner is subtracted from the target. The corner,
  // not the middle, lands on the spot.
  world -= m_label->GetCorner();
  m_label->Move(&world);
}

const KcWBox* KcLinkObj::get_bbox() {
  // Only a link never plotted is plotted here; otherwise the box uses the end points of the last
  // plot.
  if (m_plotted == 0) PlotLine(m_canvas);
  ChangeWorldBox() = KcWBox(&m_fromWorld, &m_toWorld);
  if (m_label != nullptr) ChangeWorldBox().include(&m_label->get_bbox());
  return &WorldBox();
}

int KcLinkObj::GetClientPoints(KcCPointArray& points) const {
  try {
    points.SetSize(m_route.GetCount());
  } catch (CMemoryException* error) {
    // MFC throws this exception by pointer, and the handler has to free it with Delete.
    error->Delete();
    return 0;
  }
  INT_PTR index = 0;
  for (POSITION position = m_route.GetHeadPosition(); position != nullptr;) {
    const KcSPoint* point = m_route.GetNext(position);
    points[index++] = CPoint(point->x, point->y);
  }
  return 1;
}

void KcLinkObj::UpdateHitTestArea() {
  if (m_canvas == nullptr || m_route.IsEmpty()) return;
  KcSBox box;
  bool first = true;
  for (POSITION position = m_route.GetHeadPosition(); position != nullptr;) {
    const KcSPoint* point = m_route.GetNext(position);
    if (first) {
      // The first point seeds the box, so the origin is not drawn into it.
      box.Set(point->x, point->y, point->x, point->y);
      first = false;
    } else {
      box.include(point);
    }
  }
  const LONG width = LONG(m_canvas->PointsToDP(GetLineWidth()));
  const LONG half = width / 2;
  // An odd width puts the extra unit on the right and bottom. Example: width 3 gives half = 1, so
  // the box grows by 1 to the left and top and by 2 to the right and bottom.
  const KcSBox area(box.left() - half, box.top() - half, box.right() + width - half,
                    box.bottom() + width - half);
  SetHitTestArea(area);
  // This replaces the world box that get_bbox sets: it covers elbows and line width, but not the
  // label.
  m_canvas->Convert(area, ChangeWorldBox());
}

// ------------------------------------------------------------------ drawing

KcCanvasPen* KcLinkObj::GetPen(KcGraphicCanvas* canvas) const {
  if (canvas == nullptr) canvas = m_canvas;
  return canvas != nullptr ? canvas->GetPen(m_pen) : nullptr;
}

bool KcLinkObj::IsDrawable() const {
  // Visibility is not tested here; KcLinkObjDLP::Draw checks it before it calls Draw.
  return m_from != nullptr && m_to != nullptr && !m_from->Ignore() && !m_to->Ignore();
}

void KcLinkObj::Draw(KcDrawContext* context) {
  DrawAround(context, [&] {
    if (KcCanvasPen* pen = GetPen()) {
      KcCPointArray points;
      if (m_route.GetCount() >= 2 && GetClientPoints(points)) context->Polyline(&points, pen);
      pen->Release();
    }
  });
}

void KcLinkObj::DrawRoute(KcGraphicCanvas* canvas, KcDrawContext* context) {
  if (context == nullptr) return;
  TCanvasObjectRef<KcCanvasPen> pen(GetPen(canvas));
  // With a transparent background GDI leaves the gaps of a dashed or dotted pen unpainted. The
  // former mode is put back because the context is shared with later drawing.
  const int oldMode = context->SetBkMode(TRANSPARENT);
  KcCPointArray points;
  if (m_route.GetCount() >= 2 && GetClientPoints(points)) context->Polyline(&points, pen);
  context->SetBkMode(oldMode);
}

void KcLinkObj::DrawLabel(KcDrawContext* context) {
  if (m_label == nullptr) return;
  // The reset comes before the visibility test, so a label that is now hidden keeps no area from
  // an earlier draw.
  m_label->ResetHitTestArea();
  if (m_label->Visible() && !m_label->Ignore()) m_label->PerformDraw(context);
}

void KcLinkObj::DrawSelectionHighlight(unsigned flags, CDC* dc) const {
  if (m_canvas == nullptr) return;
  std::unique_ptr<CClientDC> windowDC;
  if (dc == nullptr) {
    CWnd* window = m_canvas->GetHostWindow();
    if (window == nullptr) return;
    // The holder is declared outside this block so that the window's DC lasts until the grips are
    // drawn.
    windowDC = std::make_unique<CClientDC>(window);
    dc = windowDC.get();
  }
  // The grip flags are removed for the base call only; the full flags go to DrawSelectionGrips,
  // which puts the grips on the route points.
  if ((flags & SelectionFrameMask) != 0)
    KcGlyph::DrawSelectionHighlight(flags & ~unsigned(SelectionCornerGrips | SelectionMiddleGrips),
                                    dc);
  DrawSelectionGrips(m_route, flags, dc);
}

KcShapeOutline* KcLinkObj::CreateShapeOutline() const {
  if (m_canvas == nullptr || m_route.GetCount() < 2) return nullptr;
  KcWPointDLP inches;
  for (POSITION position = m_route.GetHeadPosition(); position != nullptr;) {
    auto* point = new KcWPoint;
    inches.AddTail(point);
    m_canvas->SPointToInches(*m_route.GetNext(position), *point);
  }
  KcShapeOutline* outline = nullptr;
  try {
    if (inches.GetCount() == 2)
      outline = new KcOutlineLine(*inches.GetHead(), *inches.GetTail());
    else
      outline = new KcOutlinePolyline(&inches);
  } catch (...) {
    // The points were allocated here, so they are freed before the exception goes on, just as
    // after a successful construction.
    inches.DeleteAll();
    throw;
  }
  inches.DeleteAll();
  return outline;
}

// -------------------------------------------------------------- hit testing

int KcLinkObj::HitTest(const KcSPoint& point, int) {
  // Without both ends, or with an ignored one, the link is not drawn: a
  // route left from an earlier plot must not make it hit where nothing shows.
  if (!IsDrawable()) return -1;
  KcSBox area;
  // The area may have been reset, as the list's Draw does for links outside the redrawn area; it
  // is then rebuilt from the stored route.
  if (!GetHitTestBox(area)) {
    if (m_route.IsEmpty()) return -1;
    UpdateHitTestArea();
    if (!GetHitTestBox(area)) return -1;
  }
  // The cheap box test spares building a region for most points. If no region can be made, the box
  // alone decides and the result is 1.
  if (!area.Contains(&point)) return 0;
  std::unique_ptr<CRgn> region(CreateRgn());
  if (region == nullptr) return 1;
  return region->PtInRegion(point.x, point.y) ? 1 : 0;
}

CRgn* KcLinkObj::CreateRgn() {
  if (m_canvas == nullptr) return nullptr;
  // Plotting first makes the region follow the ends' current attach points.
  PlotLine(m_canvas);
  KcCPointArray points;
  if (!GetClientPoints(points)) return nullptr;
  return KcGraphicCanvas::CreatePolylineRgn(points, int(m_canvas->PointsToDP(GetLineWidth())));
}

// --------------------------------------------------------------- visibility

bool KcLinkObj::Visible() const {
  return m_visible && m_from != nullptr && m_from->Visible() && m_to != nullptr &&
         m_to->Visible();
}

bool KcLinkObj::SetVisibleCB(KcLinkObj* link, void* visible) {
  // `visible` must point to a bool. The call is not recursive, since the traversal already reaches
  // the other links, and the result is true so that the traversal goes on.
  link->SetVisible(*static_cast<const bool*>(visible), false);
  return true;
}

void KcLinkObj::SetVisible(bool value, bool recursive) {
  if (recursive) {
    Traverse(&SetVisibleCB, &value);
    return;
  }
  if (Visible() == value) return;
  m_visible = value;
  NotifyDescendantsOfVisibilityChange(value);
}

// ------------------------------------------------------ routed properties

std::optional<bool> KcLinkObj::SetRoutedProperty(const KcRoutedIds& ids, KcLinkStub& stub,
                                                 KcPropertyContext* context,
                                                 const CString& identifier, LONG dispId,
                                                 KcFieldVariant& value) {
  // The result is always false, so a caller can return it directly; without a context the refusal
  // is not reported.
  auto badType = [&](KeFieldType type) {
    if (context != nullptr) context->ReportCannotSetValueBadType(this, identifier, dispId, value, type);
    return false;
  };
  // Three outcomes: true when the value was set, false when the id is a shared one but the value
  // was refused, and no value when the id is not shared and the caller has to handle it.
  if (dispId == ids.fromAttach || dispId == ids.toAttach) {
    int location = 0;
    if (!value.GetInt(location)) return badType(SFEnum);
    // The setters are virtual, so a derived link can refuse locations that the base accepts; a
    // refusal is reported as a bad enumeration value.
    const bool set = dispId == ids.fromAttach ? SetFromAttachPoint(location)
                                              : SetToAttachPoint(location);
    return set || badType(SFEnum);
  }
  if (dispId == ids.minStubLength) {
    double inches = 0.0;
    if (!value.GetFloat(inches)) return badType(SFFloat);
    // The length is clipped in place and then used rather than refused: -2 becomes 0 and 40000
    // becomes 32767.
    GetClippedDouble(context, identifier, dispId, inches, ClipNegativeToZero | ClipToShort,
                     &inches);
    stub.Set(context, m_canvas, KcDimension(inches));
    return true;
  }
  if (dispId == ids.toolTip) {
    CString text;
    if (!value.GetString(text)) return badType(SFString);
    SetToolTipText(text);
    return true;
  }
  if (dispId == ids.lineStyle) return badType(CFInterface);
  return std::nullopt;
}

bool KcLinkObj::GetRoutedProperty(const KcRoutedIds& ids, const KcLinkStub& stub, LONG dispId,
                                  KcFieldVariant& value) {
  // The line style hands out the link's own pen object, not a copy, so it is valid only as long as
  // the link. For an id that is not shared, `value` stays untouched.
  if (dispId == ids.fromAttach)
    value.SetInt(GetFromAttachPoint());
  else if (dispId == ids.toAttach)
    value.SetInt(GetToAttachPoint());
  else if (dispId == ids.minStubLength)
    value.SetFloat(stub.GetLength().Inches());
  else if (dispId == ids.toolTip)
    value.SetString(GetToolTipText());
  else if (dispId == ids.lineStyle)
    value.SetPropertyTarget(GetPenObj());
  else
    return false;
  return true;
}
