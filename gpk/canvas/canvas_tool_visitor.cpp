#include "gpk/canvas/canvas_tool_visitor.h"

#include "gpk/canvas/graphic_canvas.h"
#include "gpk/links/link_obj.h"
#include "gpk/links/link_obj_list.h"
#include "gpk/objects/graphic_obj.h"

KcGetGlyphVisitor::KcGetGlyphVisitor(const KcGraphicCanvas& canvas, const KcSPoint& point,
                                     TRefPtrList<KcGlyph>& glyphs)
    : KcGlyphVisitor(false), m_canvas(canvas), m_glyphs(glyphs), m_visibleArea(canvas.GetKorscopeArea()),
      m_point(point) {}

bool KcGetGlyphVisitor::TraverseChildren(KcGraphicObj* object) {
  if (object->Ignore()) return false;
  // The links reach beyond the object's own box; each link and each child
  // is still tested by itself.
  const KcLinkObjDLP* links = object->get_links();
  if (links != nullptr && !links->IsEmpty()) return object->Visible();
  return TraverseChildren(static_cast<KcGlyph*>(object));
}

bool KcGetGlyphVisitor::TraverseChildren(KcGlyph* glyph) {
  if (!glyph->Visible() || !m_visibleArea.Overlaps(&glyph->get_bbox())) return false;
  KcSBox hitTestBox;
  if (glyph->GetHitTestBox(hitTestBox)) return hitTestBox.Contains(&m_point) != FALSE;
  return true;
}

bool KcGetGlyphVisitor::Hits(KcGraphicObj* object) const {
  if (!object->Visible() || object->Ignore() || !object->Selectable()) return false;
  if (!m_visibleArea.Overlaps(&object->get_bbox())) return false;
  switch (object->HitTest(m_point, 0)) {
    case 1:
      return true;
    case -1: {
      // Never drawn: the world box decides.
      KcWPoint world;
      m_canvas.Convert(m_point, world);
      return object->Contains(&world);
    }
    default:
      return false;
  }
}

void KcGetGlyphVisitor::Append(KcGlyph* glyph) {
  if (m_glyphs.Find(glyph) == nullptr) m_glyphs.AddTail(glyph);
}

bool KcGetGlyphVisitor::VisitGraphicObj(KcGraphicObj* object) {
  // A link's label is found as its link (VisitLinkObj), never by itself.
  const bool isLabel = dynamic_cast<KcLinkObj*>(object->GetParent()) != nullptr;
  if (!isLabel && Hits(object)) Append(object);
  return true;
}

bool KcGetGlyphVisitor::VisitLinkObj(KcLinkObj* link) {
  // A link is hit by its line or through its label, which stands for it.
  if (!link->Visible()) return true;
  KcGraphicObj* label = link->GetLabelObj();
  if (link->HitTest(m_point, 1) == 1 || (label != nullptr && Hits(label))) Append(link);
  return true;
}
