// The visitor behind KcCanvasTool::GetGlyphs: made for one call, it walks
// glyph trees backward (a glyph's parts before the glyph) and collects every
// visible, selectable glyph under a device point that lies in the visible
// area, each once (a link is met through each of its two objects). Hidden
// glyphs and ignored objects are not on the screen, so they are never found.
#pragma once

#include "datapak/ptr_list.h"
#include "gpk/canvas/glyph_visitor.h"
#include "gpk/canvas/screen_geometry.h"
#include "gpk/canvas/world_geometry.h"

class KcGraphicCanvas;

class KcGetGlyphVisitor : public KcGlyphVisitor {
 public:
  // Hits are appended to `glyphs` with a reference.
  KcGetGlyphVisitor(const KcGraphicCanvas& canvas, const KcSPoint& point, TRefPtrList<KcGlyph>& glyphs);

  // Appends a visible link hit by its line, or by its label in the label's
  // place.
  bool VisitLinkObj(KcLinkObj* link) override;
  // Appends a visible, selectable object that is not ignored, lies in the
  // visible area and is hit at the point: by its region or hit-test box, or
  // by its world box when it was never drawn. A link's label is left to its
  // link.
  bool VisitGraphicObj(KcGraphicObj* object) override;
  // An object with attached links is entered wherever the point lies, so
  // that a link is found anywhere along its length; other objects as glyphs.
  // Never into an ignored object.
  bool TraverseChildren(KcGraphicObj* object) override;
  // Only into visible glyphs in the visible area whose hit-test box, when
  // they have one, holds the point.
  bool TraverseChildren(KcGlyph* glyph) override;

 private:
  bool Hits(KcGraphicObj* object) const;
  // Appends the glyph unless it was found already.
  void Append(KcGlyph* glyph);

  const KcGraphicCanvas& m_canvas;
  TRefPtrList<KcGlyph>& m_glyphs;
  KcWBox m_visibleArea;
  KcSPoint m_point;
};
