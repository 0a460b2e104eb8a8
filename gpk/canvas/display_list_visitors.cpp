#include "gpk/canvas/display_list_visitors.h"

#include "gpk/canvas/glyph.h"
#include "gpk/links/link_obj.h"
#include "gpk/objects/composite_obj.h"
#include "gpk/objects/graphic_obj_list.h"

KcWBox GlyphWorldBox(KcGlyph* glyph) {
  if (auto* link = dynamic_cast<KcLinkObj*>(glyph)) return *link->get_bbox();
  return glyph->get_bbox();
}

namespace {

bool TakeFrom(TRefPtrList<KcGlyph>* from, TRefPtrList<KcGlyph>* to, KcGlyph* glyph) {
  const POSITION position = from->Find(glyph);
  if (position == nullptr) return false;
  to->AddTail(glyph);
  from->Remove(glyph);
  return true;
}

}  // namespace

// ------------------------------------------------------------ group select

bool KcGlyphGroupSelectVisitor::VisitGlyphObj(KcGlyph* glyph) {
  if (!glyph->Visible()) return true;
  const KcWBox box = GlyphWorldBox(glyph);
  if (m_area.Contains(&box) && m_taken.insert(glyph).second) m_result->AddTail(glyph);
  return true;
}

bool KcGlyphGroupSelectVisitor::TraverseChildren(KcGlyph* glyph) {
  if (!glyph->Visible()) return false;
  const KcWBox box = GlyphWorldBox(glyph);
  return m_area.Overlaps(&box) && !m_area.Contains(&box);
}

// ---------------------------------------------------------- select update

bool KcGlyphSelectUpdateVisitor::VisitGlyphObj(KcGlyph* glyph) {
  if (glyph->Visible()) TakeFrom(m_old, m_new, glyph);
  // Once every selected glyph is met the walk ends.
  return !m_old->IsEmpty();
}

bool KcGlyphSelectUpdateVisitor::TraverseChildren(KcGlyph* glyph) { return glyph->Visible(); }

// ------------------------------------------------------------ drawing order

bool KcDrawGlyphSelectionVisitor::VisitGlyphObj(KcGlyph* glyph) {
  TakeFrom(m_unordered, m_ordered, glyph);
  return true;
}

bool KcDrawGlyphSelectionVisitor::TraverseChildren(KcGlyph* glyph) { return glyph->Visible(); }

// ---------------------------------------------------------- control objects

bool KcPrintGraphicSelectionVisitor::VisitGraphicObj(KcGraphicObj* object) {
  if (!object->Visible()) return true;
  if (object->IsControlObj())
    m_controls->AddTail(object);
  else
    m_others->AddTail(object);
  if (dynamic_cast<KcCompositeObj*>(object) == nullptr) m_topLevel->Remove(object);
  return true;
}

bool KcPrintGraphicSelectionVisitor::TraverseChildren(KcGlyph* glyph) { return glyph->Visible(); }
