// The display list: the top-level graphic objects of a canvas (or of an
// execution object of the run-time world) in z-order, the first at the
// bottom. A composite holds its own children; only top-level objects are
// listed here. Each entry holds one reference. Copies copy the entries
// (adding references) and both flags. Every change of the entries tells the
// hit-test indexes (hit_test_index.h).
#pragma once

#include <cstdint>

#include "gpk/objects/graphic_obj_list.h"

class KcDrawContext;

class KcDisplayList {
 public:
  KcDisplayList() = default;
  KcDisplayList(bool visible, bool selectable) : m_visible(visible), m_selectable(selectable) {}
  KcDisplayList(const KcDisplayList& other);
  KcDisplayList& operator=(const KcDisplayList& other);
  virtual ~KcDisplayList() = default;

  // Appends the object on top, with a reference (no duplicate check).
  void AddObj(KcGraphicObj* object);
  // Appends every object of the list in order; a null list does nothing.
  void Load(const KcGraphicObjDLP* objects);
  // Drops the object's first occurrence; an absent object does nothing.
  void RemoveObj(KcGraphicObj* object);
  void Clear();
  // Whether the very pointer is listed; false for null.
  bool ContainsObj(const KcGraphicObj* object) const;

  // Draws the objects that overlap the context's invalid area, when the
  // list is visible.
  void Draw(KcDrawContext* context);
  // How many times this process has drawn a display list (a canvas's, or one
  // inside an object), visible or not.
  static long GetDrawCount();
  // Appends, with a reference, every visible control object met in drawing
  // order, inside composites too; a null list does nothing.
  void GetControlObjects(KcGraphicObjDLP* controls) const;

  const KcGraphicObjDLP& get_objects() const { return m_objects; }
  // How many times the list's objects changed (added, removed, reordered,
  // replaced): the hit-test index looks again when the count moved.
  uint64_t GetChangeCount() const { return m_changes; }

  void SetVisible(bool visible) { m_visible = visible; }
  bool Visible() const { return m_visible; }
  void SetSelectable(bool selectable) { m_selectable = selectable; }
  bool Selectable() const { return m_selectable; }

 private:
  KcGraphicObjDLP m_objects;
  uint64_t m_changes = 0;
  bool m_visible = true;
  bool m_selectable = true;
};
