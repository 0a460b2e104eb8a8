#include "gpk/canvas/glyph_object_visitors.h"

#include <vector>

#include "gpk/canvas/graphic_canvas.h"
#include "gpk/links/link_obj_list.h"
#include "gpk/objects/graphic_obj_list.h"

KcDeepHitTestVisitor::KcDeepHitTestVisitor(const KcSPoint& point, KeHitTestFilter filter,
                                           const KcWBox& visibleArea, TRefPtrList<KcGlyph>* path,
                                           const KcGraphicCanvas* canvas)
    : KcGlyphVisitor(false),
      m_point(point),
      m_filter(filter),
      m_visibleArea(visibleArea),
      m_path(path),
      m_canvas(canvas) {}

bool KcDeepHitTestVisitor::TraverseObjects(KcGraphicObj* owner, const KcGraphicObjDLP& children) {
  // A child left out has a box that does not hold the point: it is neither
  // entered nor hit (its hit test starts with that box), as the canvas
  // leaves out such objects of its own list.
  std::vector<KcGraphicObj*> candidates;
  if (m_canvas == nullptr || !m_canvas->ChildHitCandidates(children, m_point, candidates))
    return KcGlyphVisitor::TraverseObjects(owner, children);
  for (KcGraphicObj* child : candidates)
    if (!child->Traverse(this)) return false;
  return true;
}

bool KcDeepHitTestVisitor::ChildrenMayBeHit(KcGlyph* glyph) {
  return glyph->Visible() && glyph->ChildrenSelectable();
}

bool KcDeepHitTestVisitor::TraverseChildren(KcGlyph* glyph) {
  if (!ChildrenMayBeHit(glyph)) return false;
  if (!glyph->get_bbox().Overlaps(&m_visibleArea)) return false;
  KcSBox hitTestBox;
  return glyph->GetHitTestBox(hitTestBox) == 0 || hitTestBox.Contains(&m_point);
}

bool KcDeepHitTestVisitor::TraverseChildren(KcGraphicObj* object) {
  // An ignored object is not drawn, and neither is anything inside it.
  if (object->Ignore()) return false;
  const KcLinkObjDLP* links = object->get_links();
  if (links != nullptr && !links->IsEmpty()) return ChildrenMayBeHit(object);
  return TraverseChildren(static_cast<KcGlyph*>(object));
}

bool KcDeepHitTestVisitor::TraverseChildren(KcLinkObj* link) {
  return link->IsDrawable() && TraverseChildren(static_cast<KcGlyph*>(link));
}

bool KcDeepHitTestVisitor::VisitGraphicObj(KcGraphicObj* object) {
  return IsObjectHit(object, m_filter) ? Hit(object) : true;
}

bool KcDeepHitTestVisitor::VisitLinkObj(KcLinkObj* link) {
  if ((m_filter & HitTestLinks) == 0 || !link->Visible() || !link->IsDrawable()) return true;
  if (link->HitTest(m_point, 1) == 1) return Hit(link);
  KcGraphicObj* label = link->GetLabelObj();
  if (label != nullptr && IsObjectHit(label, HitTestAll)) return Hit(link);
  return true;
}

bool KcDeepHitTestVisitor::IsObjectHit(KcGraphicObj* object, KeHitTestFilter filter) const {
  if ((filter & HitTestGraphicObjs) == 0) return false;
  // An ignored object was never drawn, so its box alone would make it a hit.
  if (!object->Visible() || !object->Selectable() || object->Ignore()) return false;
  if (!object->KcGlyph::get_bbox().Overlaps(&m_visibleArea)) return false;
  switch (object->HitTest(m_point, 0)) {
    case 1:
      return true;
    case -1: {
      KcGraphicCanvas* canvas = object->GetCanvas();
      if (canvas == nullptr) return false;
      KcWPoint world;
      canvas->Convert(m_point, world);
      return object->Contains(&world);
    }
    default:
      return false;
  }
}

bool KcDeepHitTestVisitor::Hit(KcGlyph* glyph) {
  m_hit = glyph;
  if (m_path != nullptr) {
    const TRefPtrList<KcGlyph>* stack = GetGlyphStack();
    for (POSITION position = stack->GetHeadPosition(); position != nullptr;)
      m_path->AddTail(stack->GetNext(position));
  }
  return false;
}
