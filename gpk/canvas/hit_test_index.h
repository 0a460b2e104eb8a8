// A spatial index over the top-level objects of a display list, by the
// device hit-test box each object kept from its last drawing. It answers
// which objects may lie under a device point, topmost first, so that a hit
// test looks at a few objects instead of walking the whole list.
//
// The index only rules objects out: an object whose box does not hold the
// point cannot be hit there, because the canvas tests that box before any
// deeper test. Objects it cannot rule out that way (no box, or links that
// reach beyond the box) are always answered. The caller still makes every
// test it made without the index, so the answers and their order are those
// of the plain walk.
//
// The index stays true through one process-wide change stamp: a display
// list that gains, loses or reorders objects, a top-level glyph whose
// hit-test box is set, changed or reset, and an object that gains a link
// each call NoteChange. Zoom and scroll change no box until the next
// drawing sets it. An index whose stamp is old collects the objects' boxes
// again before answering, and builds its tree again only when they differ.
//
// Area selection asks by world boxes, through a second tree over the
// objects' world boxes. Glyphs change their world boxes only through
// KcGlyph::ChangeWorldBox, which bumps a world stamp, and display lists bump
// a list stamp (NoteListChange); the area tree is built again when either
// moved, whatever drawing did to the device boxes. The tree rules out the
// objects whose world box can neither meet nor lie inside the area (with the
// world tolerance's margin); hidden objects and the exact tests of the
// selection are left to the query, so the answers are those of the walk.
#pragma once

#include <cstdint>
#include <vector>

#include "gpk/canvas/screen_geometry.h"
#include "gpk/canvas/world_geometry.h"

class KcGraphicObj;
class KcGraphicObjDLP;

class KcHitTestIndex {
 public:
  // Marks every index out of date.
  static void NoteChange();
  // The objects of a display list changed (added, removed, reordered):
  // both the point and the area queries look again.
  static void NoteListChange();
  // A glyph's world box is about to change (KcGlyph::ChangeWorldBox).
  static void NoteWorldChange();

  // Fills `candidates` (cleared first) with the objects of the list that may
  // be hit at the point, from the top of the list down; refreshes first when
  // anything changed since the last call. Objects are held without
  // references: the list holds them.
  void Candidates(const KcGraphicObjDLP& objects, const KcSPoint& point,
                  std::vector<KcGraphicObj*>& candidates);

  // Fills `candidates` (cleared first) with the objects of the list that may
  // hold glyphs selected by the world area, from the bottom of the list up:
  // the visible objects whose world box meets the area or lies inside it.
  void AreaCandidates(const KcGraphicObjDLP& objects, const KcWBox& area,
                      std::vector<KcGraphicObj*>& candidates);

 private:
  // One object: its box and its place in the list (0 at the bottom).
  struct Entry {
    LONG left, top, right, bottom;
    uint32_t order;
    bool operator==(const Entry&) const = default;
  };
  // A node of the tree: the union of its children's boxes.
  struct Node {
    LONG left, top, right, bottom;
  };

  // A world box by its lowest and highest values, and its place.
  struct WorldEntry {
    double left, top, right, bottom;
    uint32_t order;
  };
  struct WorldNode {
    double left, top, right, bottom;
  };

  void Refresh(const KcGraphicObjDLP& objects);
  void Build();
  void RefreshArea(const KcGraphicObjDLP& objects);

  uint64_t m_stamp = 0;
  // By place in the list; null entries stay null.
  std::vector<KcGraphicObj*> m_objects;
  // The boxed objects as collected, in list order; compared with the next
  // collection to tell whether the tree must be built again.
  std::vector<Entry> m_collected;
  // Places of the objects that are always candidates, ascending.
  std::vector<uint32_t> m_always;
  // The tree: the leaves (entries in packing order) and the levels of nodes
  // above them, each node covering kFanOut items of the level below.
  std::vector<Entry> m_leaves;
  std::vector<std::vector<Node>> m_levels;
  // Scratch space of a query: the places found, and (level, node) pairs
  // still to visit.
  struct Step {
    size_t level, index;
  };
  std::vector<uint32_t> m_found;
  std::vector<Step> m_stack;

  // The area tree, its table of the list's objects and its stamps.
  uint64_t m_areaListStamp = 0;
  uint64_t m_areaWorldStamp = 0;
  std::vector<KcGraphicObj*> m_areaObjects;
  // Places of objects whose world box has no finite bounds, ascending.
  std::vector<uint32_t> m_areaAlways;
  std::vector<WorldEntry> m_worldLeaves;
  std::vector<std::vector<WorldNode>> m_worldLevels;
};
