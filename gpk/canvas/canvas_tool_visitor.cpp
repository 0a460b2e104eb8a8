#include "gpk/canvas/canvas_tool_visitor.h"

#include "gpk/canvas/graphic_canvas.h"
#include "gpk/links/link_obj.h"
#include "gpk/objects/graphic_obj.h"

KcGetGlyphVisitor::KcGetGlyphVisitor(const KcGraphicCanvas& canvas, const KcSPoint& point,
                                     TRefPtrList<KcGlyph>& glyphs)
    : KcGlyphVisitor(false), m_canvas(canvas), m_glyphs(glyphs), m_visibleArea(canvas.GetKorscopeArea()),
      m_point(point) {}

bool KcGetGlyphVisitor::TraverseChildren(KcGlyph* glyph) {
  if (!m_visibleArea.Overlaps(&glyph->get_bbox())) return false;
  KcSBox hitTestBox;
  if (glyph->GetHitTestBox(hitTestBox)) return hitTestBox.Contains(&m_point) != FALSE;
  return true;
}

bool KcGetGlyphVisitor::Hits(KcGraphicObj* object) const {
  if (!m_visibleArea.Overlaps(&object->get_bbox()) || !object->Selectable()) return false;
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
  KcGraphicObj* label = link->GetLabelObj();
  if (link->HitTest(m_point, 1) == 1 || (label != nullptr && Hits(label))) Append(link);
  return true;
}
