/*
 * Draws, visits, hit-tests and measures the members of a graphic object list, and hands out the
 * numbers that mark its changes. Drawing runs from head to tail and hit testing from tail to head,
 * so the object painted last is asked first.
 */
#include "gpk/objects/graphic_obj_list.h"

#include <atomic>

#include "gpk/canvas/draw_context.h"
#include "gpk/objects/graphic_obj_traversal.h"

// Only the uniqueness of the number matters, so relaxed ordering is enough. The first call returns
// 1.
uint64_t KcGraphicObjDLP::NewVersion() {
  static std::atomic<uint64_t> versions{0};
  return versions.fetch_add(1, std::memory_order_relaxed) + 1;
}

void KcGraphicObjDLP::Draw(KcDrawContext* context) const {
  for (POSITION position = GetHeadPosition(); position != nullptr;) {
    KcGraphicObj* object = GetNext(position);
    if (object == nullptr) continue;
    const bool drawn = object->Visible() && !object->Ignore() && context->OverlapsInvalidArea(&object->get_bbox());
    // A pass past its deadline leaves the rest undrawn.
    if (drawn && context->IsCut()) return;
    // The reset comes before PerformDraw, which may set the area anew as KcLineObj does. Members
    // after a cut keep their earlier area.
    object->ResetHitTestArea();
    if (drawn) object->PerformDraw(context);
  }
}

bool KcGraphicObjDLP::Traverse(KcGlyphVisitor* visitor) const {
  return TraverseGlyphList(*this, visitor);
}

KcGlyph* KcGraphicObjDLP::HitTestDeep(const KcSPoint* point, KeHitTestFilter filter,
                                      TRefPtrList<KcGlyph>* path) const {
  for (POSITION position = GetTailPosition(); position != nullptr;) {
    KcGraphicObj* object = GetPrev(position);
    if (object == nullptr) continue;
    if (KcGlyph* hit = object->HitTestDeep(point, filter, path)) return hit;
  }
  return nullptr;
}

bool KcGraphicObjDLP::ComputeBoundingBox(KcWBox& box) const {
  bool found = false;
  for (POSITION position = GetHeadPosition(); position != nullptr;) {
    const KcGraphicObj* object = GetNext(position);
    if (object == nullptr || !object->Visible() || object->Ignore()) continue;
    if (found) {
      box.include(&object->get_bbox());
    } else {
      // The first counted member replaces the caller's box, whose old contents must not widen the
      // union.
      box = object->get_bbox();
      found = true;
    }
  }
  return found;
}
