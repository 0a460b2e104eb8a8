#include "gpk/canvas/std_canvas_draw_visitor.h"

#include "gpk/canvas/draw_context.h"
#include "gpk/links/link_obj_list.h"
#include "gpk/objects/graphic_obj.h"

KcDrawAllVisitor::KcDrawAllVisitor(KcDrawContext* context, bool drawLinks, bool drawObjects)
    : KcGlyphVisitor(true),
      m_context(context),
      m_drawLinks(drawLinks),
      m_drawObjects(drawObjects) {}

KcDrawAllVisitor::~KcDrawAllVisitor() = default;

bool KcDrawAllVisitor::VisitGraphicObj(KcGraphicObj* object) {
  if (m_drawLinks && object->get_links() != nullptr) {
    const KcLinkObjDLP& links = *object->get_links();
    for (POSITION position = links.GetHeadPosition(); position != nullptr;) {
      KcLinkObj* link = links.GetNext(position);
      if (m_drawnLinks.Find(link) != nullptr) continue;
      link->Draw(m_context);
      m_drawnLinks.AddTail(link);
    }
  }
  if (m_drawObjects) {
    object->ResetHitTestArea();
    if (object->Visible() && !object->Ignore() && m_context->OverlapsInvalidArea(&object->get_bbox())) {
      object->PerformDraw(m_context);
    }
  }
  return true;
}

bool KcDrawAllVisitor::TraverseChildren(KcGlyph* /*glyph*/) { return m_drawLinks; }
