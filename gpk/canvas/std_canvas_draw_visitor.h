// The visitor that draws objects being moved on the window canvas, over the
// picture of the scene without them. A moving object's links go in a first
// pass (each link once, however many moving objects it joins), the objects
// themselves in a second, so that every moving object lies above every
// moving link.
#pragma once

#include "datapak/ptr_list.h"
#include "gpk/canvas/glyph_visitor.h"

class KcDrawContext;

class KcDrawAllVisitor : public KcGlyphVisitor {
 public:
  // Forward: an object is visited before what lies below it.
  KcDrawAllVisitor(KcDrawContext* context, bool drawLinks, bool drawObjects);
  ~KcDrawAllVisitor() override;

  // Draws the object's links not drawn yet and, when it is visible, not
  // ignored and in the area being drawn, the object; always goes on.
  bool VisitGraphicObj(KcGraphicObj* object) override;
  // An object draws what it holds itself, so the object pass does not go
  // below it; the link pass does, to reach the links of inner objects.
  bool TraverseChildren(KcGlyph* glyph) override;

 private:
  KcDrawContext* m_context;
  bool m_drawLinks;
  bool m_drawObjects;
  TRefPtrList<KcLinkObj> m_drawnLinks;
};
