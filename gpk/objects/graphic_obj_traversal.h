// The traversal of a list of glyphs, shared by the lists of graphic objects
// and of links: head to tail for a forward visitor, tail to head for a
// backward one, ending with false at the first member that answers false.
#pragma once

#include "datapak/ptr_list.h"
#include "gpk/canvas/glyph.h"
#include "gpk/canvas/glyph_visitor.h"

template <class T>
bool TraverseGlyphList(const TPtrList<T>& list, KcGlyphVisitor* visitor) {
  const bool forward = visitor->ForwardTraversal();
  POSITION position = forward ? list.GetHeadPosition() : list.GetTailPosition();
  while (position != nullptr) {
    T* member = forward ? list.GetNext(position) : list.GetPrev(position);
    if (member != nullptr && !member->Traverse(visitor)) return false;
  }
  return true;
}
