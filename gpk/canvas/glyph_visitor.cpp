#include "gpk/canvas/glyph_visitor.h"

#include "gpk/canvas/glyph.h"
#include "gpk/links/link_obj.h"
#include "gpk/objects/graphic_obj.h"
#include "gpk/objects/graphic_obj_list.h"

KcGlyphVisitor::~KcGlyphVisitor() { m_stack.RemoveAll(); }

bool KcGlyphVisitor::VisitGlyphObj(KcGlyph*) { return true; }

bool KcGlyphVisitor::TraverseChildren(KcGlyph*) { return true; }

bool KcGlyphVisitor::TraverseObjects(KcGraphicObj*, const KcGraphicObjDLP& children) { return children.Traverse(this); }

KcGlyph* KcGlyphVisitor::GetCurrentGlyph() const { return m_stack.GetTail(); }

void KcGlyphVisitor::PushGlyph(KcGlyph* glyph) { m_stack.AddTail(glyph); }

void KcGlyphVisitor::PopGlyph() {
  if (m_stack.IsEmpty()) return;
  KcGlyph* glyph = m_stack.RemoveTail();
  if (glyph != nullptr) glyph->Release();
}

// Graphic objects and links are glyphs: by default they are visited and
// entered as such.
bool KcGlyphVisitor::VisitLinkObj(KcLinkObj* link) { return VisitGlyphObj(link); }

bool KcGlyphVisitor::VisitGraphicObj(KcGraphicObj* object) { return VisitGlyphObj(object); }

bool KcGlyphVisitor::TraverseChildren(KcGraphicObj* object) {
  return TraverseChildren(static_cast<KcGlyph*>(object));
}

bool KcGlyphVisitor::TraverseChildren(KcLinkObj* link) {
  return TraverseChildren(static_cast<KcGlyph*>(link));
}
