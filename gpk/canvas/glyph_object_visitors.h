// Visitors over the graphic objects and links of a glyph tree: callbacks on
// objects only or links only, and the deep hit test that finds the
// innermost selectable glyph under a device point.
#pragma once

#include "gpk/canvas/glyph_visitor.h"
#include "gpk/links/link_obj.h"
#include "gpk/objects/graphic_obj.h"

// Calls a function with its data on every graphic object visited, forward,
// and answers what it answers; other glyphs are passed over.
class KcGraphicObjCallbackVisitor : public KcGlyphVisitor {
 public:
  KcGraphicObjCallbackVisitor(KcGraphicObj::GraphicObjCB callback, void* data)
      : KcGlyphVisitor(true), m_callback(callback), m_data(data) {}

  bool VisitGraphicObj(KcGraphicObj* object) override { return m_callback(object, m_data); }

 private:
  KcGraphicObj::GraphicObjCB m_callback;
  void* m_data;
};

// The same for links.
class KcLinkObjCallbackVisitor : public KcGlyphVisitor {
 public:
  KcLinkObjCallbackVisitor(KcLinkObj::LinkObjCB callback, void* data)
      : KcGlyphVisitor(true), m_callback(callback), m_data(data) {}

  bool VisitLinkObj(KcLinkObj* link) override { return m_callback(link, m_data); }

 private:
  KcLinkObj::LinkObjCB m_callback;
  void* m_data;
};

// Finds the innermost glyph under a device point. It runs backward, so
// children (and an object's links) are tried before their parent, and it
// stops at the first hit.
//
// - A glyph's children are entered only when it is visible, lets its
//   children be selected, overlaps the visible world area and, when it has
//   a hit-test box, that box holds the point. The two box tests are left
//   out for a graphic object with links attached: its links run beyond its
//   own box, and would otherwise be hit only where they cross it.
// - A graphic object counts when the filter admits objects and it is
//   visible, selectable and overlaps the visible area: its HitTest decides,
//   and an object never drawn (-1) is hit when its box holds the world form
//   of the point.
// - A link counts when the filter admits links and it is visible: it is hit
//   by its region, or when its label object is hit as if the filter
//   admitted everything. A link with an ignored (or missing) end is not
//   drawn, so neither it nor its label is hit, like an ignored object.
// On a hit the path list, when there is one, receives the glyphs being
// visited from the outermost to the one hit, each with a reference.
class KcDeepHitTestVisitor : public KcGlyphVisitor {
 public:
  KcDeepHitTestVisitor(const KcSPoint& point, KeHitTestFilter filter, const KcWBox& visibleArea,
                       TRefPtrList<KcGlyph>* path, const KcGraphicCanvas* canvas = nullptr);

  bool VisitLinkObj(KcLinkObj* link) override;
  bool VisitGraphicObj(KcGraphicObj* object) override;
  bool TraverseChildren(KcGlyph* glyph) override;
  bool TraverseChildren(KcGraphicObj* object) override;
  bool TraverseChildren(KcLinkObj* link) override;
  using KcGlyphVisitor::TraverseChildren;
  // A long list of children on the canvas: only those the canvas's index
  // of the list leaves (those whose boxes may hold the point), topmost
  // first; the walk of them all while the index cannot answer.
  bool TraverseObjects(KcGraphicObj* owner, const KcGraphicObjDLP& children) override;

  // The glyph hit (a link for a hit on its label), without a reference; null
  // when none was.
  KcGlyph* GetHitGlyph() const { return m_hit; }

 private:
  // Visible and letting its children be selected.
  static bool ChildrenMayBeHit(KcGlyph* glyph);
  bool IsObjectHit(KcGraphicObj* object, KeHitTestFilter filter) const;
  // Records the hit and answers false, which ends the traversal.
  bool Hit(KcGlyph* glyph);

  KcSPoint m_point;
  KeHitTestFilter m_filter;
  KcWBox m_visibleArea;
  TRefPtrList<KcGlyph>* m_path;
  const KcGraphicCanvas* m_canvas;
  KcGlyph* m_hit = nullptr;
};
