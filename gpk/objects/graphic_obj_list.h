// The reference-holding list of graphic objects that composites, panels,
// tables and the canvas keep: it takes a reference on every object put in
// (also when copied) and drops it on removal. It draws, traverses,
// hit-tests and measures its members as a whole; list order is drawing
// order, so the last member lies on top.
#pragma once

#include "datapak/ptr_list.h"
#include "gpk/objects/graphic_obj.h"

class KcGraphicObjDLP : public TRefPtrList<KcGraphicObj> {
 public:
  KcGraphicObjDLP() = default;
  KcGraphicObjDLP(const KcGraphicObjDLP&) = default;
  KcGraphicObjDLP& operator=(const KcGraphicObjDLP&) = default;

  // In list order, each member's hit-test area is reset and the member is
  // drawn when it is visible, not ignored and overlaps the area being
  // redrawn. The members' links are not drawn.
  void Draw(KcDrawContext* context) const;
  // Head to tail for a forward visitor, tail to head for a backward one;
  // false at the first member that answers false.
  bool Traverse(KcGlyphVisitor* visitor) const;
  // The members from the last (topmost) to the first; the first glyph hit.
  KcGlyph* HitTestDeep(const KcSPoint* point, KeHitTestFilter filter,
                       TRefPtrList<KcGlyph>* path) const;
  // The union of the boxes of the visible, not ignored members; false, with
  // the box untouched, when there is none.
  bool ComputeBoundingBox(KcWBox& box) const;
};

typedef TRefPtrListIterator<KcGraphicObj> KcGraphicObjDLPiter;
