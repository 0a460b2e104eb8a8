// The glyph visitors of the canvas's selection and display list. All visit
// forward (a glyph before the glyphs below it) and descend only into visible
// glyphs; each keeps going to the end of the tree it is given.
#pragma once

#include <unordered_set>

#include "datapak/ptr_list.h"
#include "gpk/canvas/glyph_visitor.h"
#include "gpk/canvas/world_geometry.h"

class KcGlyph;
class KcGraphicObjDLP;

// The world box of any glyph: a link's own box covers its route and label.
KcWBox GlyphWorldBox(KcGlyph* glyph);

// Collects the visible glyphs that lie wholly inside an area. A glyph that
// only overlaps the area has its sub-glyphs examined instead; a glyph taken
// is taken without them. A link met twice (on the canvas's list and through
// an object it is attached to) is taken once.
class KcGlyphGroupSelectVisitor : public KcGlyphVisitor {
 public:
  // The glyphs found are appended to `result` with a reference.
  KcGlyphGroupSelectVisitor(const KcWBox& area, TRefPtrList<KcGlyph>* result)
      : KcGlyphVisitor(true), m_area(area), m_result(result) {}

  bool VisitGlyphObj(KcGlyph* glyph) override;
  bool TraverseChildren(KcGlyph* glyph) override;

 private:
  KcWBox m_area;
  TRefPtrList<KcGlyph>* m_result;
  std::unordered_set<const KcGlyph*> m_taken;
};

// Moves every visible glyph it meets that is in the old selection over to
// the new one, so the new selection keeps what is still shown, in traversal
// order.
class KcGlyphSelectUpdateVisitor : public KcGlyphVisitor {
 public:
  KcGlyphSelectUpdateVisitor(TRefPtrList<KcGlyph>* oldSelection,
                             TRefPtrList<KcGlyph>* newSelection)
      : KcGlyphVisitor(true), m_old(oldSelection), m_new(newSelection) {}

  bool VisitGlyphObj(KcGlyph* glyph) override;
  bool TraverseChildren(KcGlyph* glyph) override;

 private:
  TRefPtrList<KcGlyph>* m_old;
  TRefPtrList<KcGlyph>* m_new;
};

// Puts glyphs into drawing order: each glyph of the unordered list that it
// meets moves to the end of the ordered list.
class KcDrawGlyphSelectionVisitor : public KcGlyphVisitor {
 public:
  KcDrawGlyphSelectionVisitor(TRefPtrList<KcGlyph>* unordered, TRefPtrList<KcGlyph>* ordered)
      : KcGlyphVisitor(true), m_unordered(unordered), m_ordered(ordered) {}

  bool VisitGlyphObj(KcGlyph* glyph) override;
  bool TraverseChildren(KcGlyph* glyph) override;

 private:
  TRefPtrList<KcGlyph>* m_unordered;
  TRefPtrList<KcGlyph>* m_ordered;
};

// Sorts the visible graphic objects it meets into control objects and
// other objects, and takes every object but composites off the list of
// top-level objects (what remains there are the composites and whatever
// the traversal did not reach).
class KcPrintGraphicSelectionVisitor : public KcGlyphVisitor {
 public:
  KcPrintGraphicSelectionVisitor(KcGraphicObjDLP* topLevel, KcGraphicObjDLP* others,
                                 KcGraphicObjDLP* controls)
      : KcGlyphVisitor(true), m_topLevel(topLevel), m_others(others), m_controls(controls) {}

  bool VisitGraphicObj(KcGraphicObj* object) override;
  bool TraverseChildren(KcGlyph* glyph) override;

 private:
  KcGraphicObjDLP* m_topLevel;
  KcGraphicObjDLP* m_others;
  KcGraphicObjDLP* m_controls;
};
