// The reference-holding list of graphic objects that composites, panels,
// tables and the canvas keep: it takes a reference on every object put in
// (also when copied) and drops it on removal. It draws, traverses,
// hit-tests and measures its members as a whole; list order is drawing
// order, so the last member lies on top.
//
// Each change of the members (through the list's own operations) gives the
// list a new version, drawn from one count for every list: what was
// learned of a list (the canvas's hit-test index over a composite's
// children) holds while its version stands, and a list made later never
// takes the version of one that went.
#pragma once

#include <cstdint>

#include "datapak/ptr_list.h"
#include "gpk/objects/graphic_obj.h"

class KcGraphicObjDLP : public TRefPtrList<KcGraphicObj> {
  using Base = TRefPtrList<KcGraphicObj>;

 public:
  KcGraphicObjDLP() = default;
  KcGraphicObjDLP(const KcGraphicObjDLP& other) : Base(other) {}
  KcGraphicObjDLP& operator=(const KcGraphicObjDLP& other) {
    Base::operator=(other);
    Changed();
    return *this;
  }

  // The version of the members; a new one at every change.
  uint64_t GetVersion() const { return m_version; }

  // The list's changes, as the reference-holding list makes them, each
  // giving the list a new version.
  POSITION AddHead(KcGraphicObj* object) { return Changed(Base::AddHead(object)); }
  POSITION AddTail(KcGraphicObj* object) { return Changed(Base::AddTail(object)); }
  POSITION InsertBefore(POSITION position, KcGraphicObj* object) {
    return Changed(Base::InsertBefore(position, object));
  }
  POSITION InsertAfter(POSITION position, KcGraphicObj* object) { return Changed(Base::InsertAfter(position, object)); }
  bool Remove(KcGraphicObj* object) {
    Changed();
    return Base::Remove(object);
  }
  void RemoveAll() {
    Changed();
    Base::RemoveAll();
  }
  KcGraphicObj* RemoveHead() {
    Changed();
    return Base::RemoveHead();
  }
  KcGraphicObj* RemoveTail() {
    Changed();
    return Base::RemoveTail();
  }
  void RemoveAt(POSITION position) {
    Changed();
    Base::RemoveAt(position);
  }
  void SetAt(POSITION position, KcGraphicObj* object) {
    Changed();
    Base::SetAt(position, object);
  }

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

 private:
  POSITION Changed(POSITION position = nullptr) {
    m_version = NewVersion();
    return position;
  }
  static uint64_t NewVersion();

  uint64_t m_version = NewVersion();
};

typedef TRefPtrListIterator<KcGraphicObj> KcGraphicObjDLPiter;
