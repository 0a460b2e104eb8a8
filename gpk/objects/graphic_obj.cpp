#include "gpk/objects/graphic_obj.h"

#include <memory>

#include "gpk/canvas/draw_context.h"
#include "gpk/canvas/glyph_object_visitors.h"
#include "gpk/links/link_obj_list.h"
#include "platform/afx/gdi_objects.h"
#include "platform/afx/window_dcs.h"

namespace {

// The callbacks of the recursive flag setters: the same setter, not
// recursive, on every graphic object reached.
struct FlagSetting {
  void (KcGraphicObj::*setter)(bool, bool);
  bool value;
};

bool ApplyFlagSetting(KcGraphicObj* object, void* data) {
  const auto* setting = static_cast<const FlagSetting*>(data);
  (object->*setting->setter)(setting->value, false);
  return true;
}

}  // namespace

KcGraphicObj::KcGraphicObj(KcGraphicCanvas* canvas) : KcGlyph(canvas) {}

void KcGraphicObj::CopyGraphicSettings(const KcGraphicObj& other) {
  m_flags = other.m_flags;
  m_pen = other.m_pen;
  m_brush = other.m_brush;
  ChangeWorldBox() = other.WorldBox();
  m_corner = other.m_corner;
  SetToolTipText(other.GetToolTipText());
}

KcGraphicObj::~KcGraphicObj() {
  if (m_links != nullptr) {
    // Each link takes itself out of this list; the list then drops what is
    // left.
    m_links->DisconnectLinks();
    delete m_links;
  }
}

// ------------------------------------------------------------- properties

void KcGraphicObj::OnPropertiesBegin(KcPropertyContext* context) {
  m_pen.OnPropertiesBegin(context);
  m_brush.OnPropertiesBegin(context);
}

void KcGraphicObj::OnPropertiesComplete(KcPropertyContext* context) {
  m_pen.OnPropertiesComplete(context);
  m_brush.OnPropertiesComplete(context);
}

// --------------------------------------------------------------- traversal

bool KcGraphicObj::Traverse(KcGlyphVisitor* visitor) {
  visitor->PushGlyph(this);
  bool result;
  if (!visitor->TraverseChildren(this)) {
    result = visitor->VisitGraphicObj(this);
  } else if (visitor->ForwardTraversal()) {
    result = visitor->VisitGraphicObj(this);
    if (result && m_links != nullptr) result = m_links->Traverse(visitor);
  } else {
    result = m_links == nullptr || m_links->Traverse(visitor);
    if (result) result = visitor->VisitGraphicObj(this);
  }
  visitor->PopGlyph();
  return result;
}

bool KcGraphicObj::Traverse(GraphicObjCB callback, void* data) {
  if (callback == nullptr) return false;
  KcGraphicObjCallbackVisitor visitor(callback, data);
  return Traverse(&visitor);
}

// -------------------------------------------------------------- attributes

void KcGraphicObj::SetLineColor(COLORREF color) { m_pen.SetLineColor(color); }
void KcGraphicObj::SetLineType(KeLineType type) { m_pen.SetLineType(type); }
void KcGraphicObj::SetLineWidth(double width) { m_pen.SetLineWidth(width); }

void KcGraphicObj::SetFilled(bool filled) {
  SetFlag(FlagFilled, filled);
  SetFillType(filled ? FillSolid : FillUnfilled);
}

bool KcGraphicObj::SetFillType(int type) { return m_brush.SetFillType(type); }
void KcGraphicObj::SetFillForegroundColor(COLORREF color) { m_brush.SetForegroundColor(color); }
void KcGraphicObj::SetFillBackgroundColor(COLORREF color) { m_brush.SetBackgroundColor(color); }
void KcGraphicObj::SetFillTransparency(bool transparent) { m_brush.SetTransparency(transparent); }

KcCanvasPen* KcGraphicObj::GetPen() const {
  return m_canvas != nullptr ? m_canvas->GetPen(m_pen) : nullptr;
}

KcCanvasBrush* KcGraphicObj::GetBrush() const {
  return m_canvas != nullptr ? m_canvas->GetBrush(GetFillType(), GetFillForegroundColor())
                             : nullptr;
}

KcCanvasBrush* KcGraphicObj::GetNullBrush() const {
  return m_canvas != nullptr ? m_canvas->GetBrush(FillUnfilled, GetFillForegroundColor())
                             : nullptr;
}

// ------------------------------------------------------------------- flags

void KcGraphicObj::SetMovable(bool value, bool recurse) {
  if (!recurse) {
    SetFlag(FlagMovable, value);
    return;
  }
  FlagSetting setting{&KcGraphicObj::SetMovable, value};
  Traverse(&ApplyFlagSetting, &setting);
}

void KcGraphicObj::SetScaleable(bool value, bool recurse) {
  if (!recurse) {
    SetFlag(FlagScaleable, value);
    return;
  }
  FlagSetting setting{&KcGraphicObj::SetScaleable, value};
  Traverse(&ApplyFlagSetting, &setting);
}

void KcGraphicObj::SetVisible(bool value, bool recurse) {
  if (!recurse) {
    const bool was = Visible();
    SetFlag(FlagVisible, value);
    if (was != value) NotifyDescendantsOfVisibilityChange(value);
    return;
  }
  FlagSetting setting{&KcGraphicObj::SetVisible, value};
  Traverse(&ApplyFlagSetting, &setting);
}

void KcGraphicObj::SetSelectable(bool value, bool recurse) {
  if (!recurse) {
    SetFlag(FlagSelectable, value);
    return;
  }
  FlagSetting setting{&KcGraphicObj::SetSelectable, value};
  Traverse(&ApplyFlagSetting, &setting);
}

void KcGraphicObj::SetIgnore(bool value, bool recurse) {
  if (!recurse) {
    SetFlag(FlagIgnore, value);
    return;
  }
  FlagSetting setting{&KcGraphicObj::SetIgnore, value};
  Traverse(&ApplyFlagSetting, &setting);
}

void KcGraphicObj::SetShadowed(bool value) { SetFlag(FlagShadowed, value); }

// ---------------------------------------------------------------- geometry

void KcGraphicObj::Move(const KcWPoint*) {}

void KcGraphicObj::GetFullBoundingBox(KcWBox* box, bool withLinks) {
  UpdateBoundingBox(m_canvas, 0);
  *box = WorldBox();
  if (!withLinks || m_links == nullptr) return;
  for (KcLinkObjDLPiter it(m_links); !it.IsDone(); it.Next()) {
    KcLinkObj* link = it.CurrentItem();
    if (link != nullptr) box->include(link->get_bbox());
  }
}

double KcGraphicObj::GetBaseline(CDC*) const { return WorldBox().lower(); }

bool KcGraphicObj::Contains(const KcWPoint* point) const {
  return point != nullptr && WorldBox().Contains(point);
}

bool KcGraphicObj::Overlaps(const KcWBox* box) const {
  return box == nullptr || WorldBox().Overlaps(box);
}

void KcGraphicObj::GetAttachPoint(KeAttachLoc location, KcSPoint& point, const CRgn* region) {
  std::unique_ptr<CRgn> ownRegion;
  if (region == nullptr) {
    ownRegion.reset(CreateRgn());
    region = ownRegion.get();
  }
  KcWPoint world;
  KcLinkObj::GetAttachPoint(location, WorldBox(), world);
  if (m_canvas == nullptr) return;
  KcSPoint attach;
  m_canvas->Convert(world, attach);
  if (region == nullptr) {
    point = attach;
    return;
  }
  KcSPoint centre;
  m_canvas->Convert(WorldBox().center(), centre);
  m_canvas->FindEdgeOfRegion(point, attach, centre, region);
}

void KcGraphicObj::GetAttachPoint(KeAttachLoc location, KcWPoint& point, const CRgn* region) {
  if (m_canvas == nullptr) {
    KcLinkObj::GetAttachPoint(location, WorldBox(), point);
    return;
  }
  KcSPoint device;
  GetAttachPoint(location, device, region);
  m_canvas->Convert(device, point);
}

int KcGraphicObj::UpdateCompositeBox() { return Visible() && !Ignore() ? 1 : 0; }

void KcGraphicObj::UpdateBoundingBox(KcGraphicCanvas*, int) {}

KcSPoint KcGraphicObj::GetShadowOffsetPt(double length) const {
  return GetShadowOffsetPt(m_canvas, length);
}

KcSPoint KcGraphicObj::GetShadowOffsetPt(KcGraphicCanvas* canvas, double length) {
  if (canvas == nullptr) return KcSPoint();
  KcSPoint origin;
  KcSPoint shifted;
  canvas->Convert(KcWPoint(0, 0), origin);
  canvas->Convert(KcWPoint(length, -length), shifted);
  return KcSPoint(shifted.x - origin.x, shifted.y - origin.y);
}

// ----------------------------------------------------------------- drawing

void KcGraphicObj::DrawAll(KcDrawContext* context, int) {
  ResetHitTestArea();
  if (!Visible() || Ignore()) return;
  PerformDraw(context);
  if (m_links != nullptr) m_links->Draw(context);
}

// ------------------------------------------------------------- hit testing

int KcGraphicObj::HitTest(const KcSPoint& point, int) {
  KcSBox area;
  if (!GetHitTestBox(area)) return -1;
  if (!area.Contains(&point)) return 0;
  std::unique_ptr<CRgn> region(CreateRgn());
  if (region == nullptr) return 1;
  return region->PtInRegion(point.x, point.y) ? 1 : 0;
}

KcGlyph* KcGraphicObj::HitTestDeep(const KcSPoint* point, KeHitTestFilter filter,
                                   TRefPtrList<KcGlyph>* path) {
  // An ignored object is not drawn, so it never has a hit-test area and
  // would otherwise be hit by its world box.
  if (point == nullptr || m_canvas == nullptr || Ignore()) return nullptr;
  KcDeepHitTestVisitor visitor(*point, filter, m_canvas->GetKorscopeArea(), path, m_canvas);
  Traverse(&visitor);
  return visitor.GetHitGlyph();
}

// ------------------------------------------------------------------- links

void KcGraphicObj::AddLink(KcLinkObj* link) {
  if (link == nullptr) return;
  if (m_links == nullptr) m_links = new KcLinkObjDLP;
  m_links->AddTail(link);
  // An object with links is hit along them, beyond its own box.
  if (GetCanvas() != nullptr) GetCanvas()->NoteHitTestChange();
}

void KcGraphicObj::RemoveLink(KcLinkObj* link) {
  if (m_links != nullptr && link != nullptr) m_links->Remove(link);
}

void KcGraphicObj::RemoveAllLinks() {
  if (m_links != nullptr) m_links->RemoveAll();
}

// --------------------------------------------------------------- alignment

void KcGraphicObj::AlignCenters(const KcGraphicObj* reference, KcGraphicObj* object) {
  KcWPoint offset = reference->GetCenterPoint();
  offset -= object->GetCenterPoint();
  object->Move(&offset);
}

void KcGraphicObj::AlignEdges(KeEdgeType mode, const KcGraphicObj* reference,
                              KcGraphicObj* object) {
  const KcWBox& ref = reference->get_bbox();
  const KcWBox& obj = object->get_bbox();
  KcWPoint offset(0, 0);
  switch (mode) {
    case AlignTopToTop:
      offset.y = ref.upper() - obj.upper();
      break;
    case AlignBottomToBottom:
      offset.y = ref.lower() - obj.lower();
      break;
    case AlignTopToBottom:
      offset.y = ref.lower() - obj.upper();
      break;
    case AlignBottomToTop:
      offset.y = ref.upper() - obj.lower();
      break;
    case AlignLeftToRight:
      offset.x = ref.right() - obj.left();
      break;
    case AlignRightToLeft:
      offset.x = ref.left() - obj.right();
      break;
    case AlignLeftToLeft:
      offset.x = ref.left() - obj.left();
      break;
    case AlignRightToRight:
      offset.x = ref.right() - obj.right();
      break;
    case AlignBaselines: {
      KcGraphicCanvas* canvas = reference->GetCanvas();
      CWnd* window = canvas != nullptr ? canvas->GetHostWindow() : nullptr;
      if (window != nullptr) {
        CClientDC dc(window);
        offset.y = reference->GetBaseline(&dc) - object->GetBaseline(&dc);
      }
      break;
    }
    case AlignVerticalCenters:
      offset.y = ((ref.lower() + ref.upper()) - (obj.lower() + obj.upper())) * 0.5;
      break;
    case AlignHorizontalCenters:
      offset.x = ((ref.left() + ref.right()) - (obj.left() + obj.right())) * 0.5;
      break;
  }
  object->Move(&offset);
}
