// A spatial index over the top-level objects of a canvas's display list, by
// the device hit-test box each object kept from its last drawing. It answers
// which objects may lie under a device point, topmost first, so that a hit
// test looks at a few objects instead of walking the whole list.
//
// The index only rules objects out: an object whose box does not hold the
// point cannot be hit there, because the canvas tests that box before any
// deeper test; an object without a box is hit only inside its world box
// (KcGraphicObj::Contains and its overrides stay inside it), so those are
// looked up by their world boxes. Objects with links, which reach beyond
// their boxes, are always answered. The caller still makes every test it
// made without the index, so the answers and their order are those of the
// plain walk.
//
// Each canvas has its own index, told of its own changes only: a redraw of
// another canvas costs it nothing. It follows box changes one by one as the
// canvas's glyphs report them (NoteBox). A scroll or zoom moves every box
// alike: the index keeps its tree and records, per view transform under
// which boxes were set, how that transform maps the boxes of the tree onto
// the new ones; a box that lies where its mapping puts it (within the
// device rounding of both transforms) is found by querying the tree with
// the point mapped back and widened by that rounding. A box that lies
// elsewhere is answered always from then on; a reset one (drawing resets
// every box, and sets again those it draws) is looked up by its world box
// until it is set again. Changes it cannot follow box by box (the list's
// objects change, a link is attached, more than a quarter of the boxes went
// their own way) make it stale: it then answers by the plain walk, and
// builds its tree again once a hit test finds that nothing changed since the
// one before, that is once the scene holds still.
//
// Area selection asks by world boxes, through a second tree over the
// objects' world boxes. Glyphs change their world boxes only through
// KcGlyph::ChangeWorldBox, which tells their canvas (NoteWorldChange), and
// the display list counts its changes; the area tree is built again when
// either moved, whatever drawing did to the device boxes. The tree rules out
// the objects whose world box can neither meet nor lie inside the area (with
// the world tolerance's margin); hidden objects and the exact tests of the
// selection are left to the query, so the answers are those of the walk.
//
// A glyph reports to the canvas it was made for; the index follows the
// glyphs of that canvas's own display list.
//
// A deep hit test also goes down into long lists of children (a composite
// that holds all the nodes of a level shown in the design view): the canvas
// keeps an index of the same kind over each of a few such lists
// (KcChildHitTestIndexes), by the list's version (KcGraphicObjDLP), so that
// a point over a scene of any size is tested against a few children too.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <unordered_map>
#include <utility>
#include <vector>

#include "gpk/canvas/screen_geometry.h"
#include "gpk/canvas/world_geometry.h"

class KcDisplayList;
class KcGlyph;
class KcGraphicCanvas;
class KcGraphicObj;
class KcGraphicObjDLP;

class KcHitTestIndex {
 public:
  explicit KcHitTestIndex(const KcGraphicCanvas* canvas) : m_canvas(canvas) {}
  KcHitTestIndex(const KcHitTestIndex&) = delete;
  KcHitTestIndex& operator=(const KcHitTestIndex&) = delete;

  // A glyph of the canvas set its hit-test box (null: reset it).
  void NoteBox(const KcGlyph* glyph, const KcSBox* box);
  // A change the index does not follow box by box: an object gained a link.
  void NoteChange();
  // A glyph of the canvas is about to change its world box.
  void NoteWorldChange() { ++m_worldChanges; }
  // How many world-box changes were noted: a cache of the canvas's world
  // boxes stays true while the count stands.
  uint64_t WorldChanges() const { return m_worldChanges; }

  // Fills `candidates` (cleared first) with the objects of the list that may
  // be hit at the point, from the top of the list down, and answers true;
  // false (and no candidates) when the caller is to walk the list itself.
  // Objects are held without references: the list holds them.
  // `world` is the point in world units, as the walk tests objects without
  // a device box.
  bool Candidates(const KcDisplayList& list, const KcSPoint& point, const KcWPoint& world,
                  std::vector<KcGraphicObj*>& candidates);
  // The same over a list of objects of the canvas's glyphs (a composite's
  // children), known by its version: an index follows one list.
  bool Candidates(const KcGraphicObjDLP& objects, const KcSPoint& point, const KcWPoint& world,
                  std::vector<KcGraphicObj*>& candidates);

  // Fills `candidates` (cleared first) with the objects of the list that may
  // hold glyphs selected by the world area, from the bottom of the list up:
  // the visible objects whose world box meets the area or lies inside it.
  void AreaCandidates(const KcDisplayList& list, const KcWBox& area, std::vector<KcGraphicObj*>& candidates);

  // How many objects the last hit test had to look at (all of them when it
  // walked), and how many times the point tree was built.
  size_t LastExamined() const { return m_lastExamined; }
  size_t Builds() const { return m_builds; }

 private:
  // One boxed object: its box when the tree was built and its place in the
  // list (0 at the bottom).
  struct Entry {
    LONG left, top, right, bottom;
    uint32_t order;
    bool operator==(const Entry&) const = default;
  };
  // A node of the tree: the union of its children's boxes.
  struct Node {
    LONG left, top, right, bottom;
  };
  // A view transform under which boxes were set, and how it maps the boxes
  // of the tree: device x' = ax * x + cx, y' = ay * y + cy, within a
  // rounding of |a| + 2 device units. The exact mapping stands for the
  // boxes not set since the tree was built (until none is left).
  struct Mapping {
    double scaleX, scaleY, viewX, viewY;
    double ax, cx, ay, cy;
    bool exact;
    uint32_t count;  // the entries whose boxes it maps
  };
  // An entry's state: the mapping of its box, or one of these.
  static constexpr uint8_t kAlways = 0xFF;  // links (or listed twice): always answered
  static constexpr uint8_t kMoved = 0xFE;   // its box went its own way
  static constexpr uint8_t kReset = 0xFD;   // it has no device box: found by its world box
  static constexpr size_t kMappings = 6;

  // A world box by its lowest and highest values, and its place.
  struct WorldEntry {
    double left, top, right, bottom;
    uint32_t order;
  };
  struct WorldNode {
    double left, top, right, bottom;
  };

  // The objects indexed and the count of their changes so far.
  struct Listing {
    const KcGraphicObjDLP& objects;
    uint64_t changes;
  };

  bool Candidates(const Listing& list, const KcSPoint& point, const KcWPoint& world,
                  std::vector<KcGraphicObj*>& candidates);
  void AreaCandidates(const Listing& list, const KcWBox& area, std::vector<KcGraphicObj*>& candidates);
  void Build(const Listing& list);
  void MakeStale() { m_stale = true; }
  // Whether so many boxes are asked always that the walk is as good.
  bool TooManyAlone() const;
  // The mapping of the canvas's current transform, made when missing; null
  // when there is no room for another or the transform does not map.
  Mapping* CurrentMapping(uint8_t& id);
  static bool Maps(const Mapping& mapping, const Entry& tree, const KcSBox& box);
  // Appends the entries of the mapping whose boxes may hold the point.
  void Search(const Mapping& mapping, uint8_t id, const KcSPoint& point);
  // Appends the objects without a device box whose world box may hold the
  // point; false when the walk is to answer.
  // `still`: the world boxes did not change since the last hit test.
  bool AddResetByWorld(const Listing& list, const KcWPoint& world, bool still);
  // Whether the world tree holds the list's objects as their world boxes
  // stand.
  bool AreaFresh(const Listing& list) const;
  void RefreshArea(const Listing& list);

  const KcGraphicCanvas* m_canvas;

  // The point tree and what it knows of the list.
  bool m_stale = true;
  uint64_t m_listChanges = 0;
  // Every change the index heard of; a stale index builds its tree when two
  // hit tests in a row see the same count.
  uint64_t m_events = 0;
  uint64_t m_eventsAtStaleQuery = ~uint64_t{0};
  // By place in the list: the object (null entries stay null), its box in
  // the tree (when it is in the tree) and its state.
  std::vector<KcGraphicObj*> m_objects;
  std::vector<Entry> m_boxes;
  std::vector<bool> m_inTree;
  std::vector<uint8_t> m_states;
  // The places of the objects followed box by box, by glyph.
  std::unordered_map<const KcGlyph*, uint32_t> m_places;
  // The boxed objects as collected, in list order; compared with the next
  // collection to tell whether the tree must be packed again.
  std::vector<Entry> m_collected;
  // Places of the objects that are always answered, and of those whose box
  // went its own way.
  std::vector<uint32_t> m_always;
  std::vector<uint32_t> m_moved;
  // Places of objects without a device box (some may have one again by
  // now), and how many still have none.
  std::vector<uint32_t> m_reset;
  size_t m_resetCount = 0;
  std::vector<Mapping> m_mappings;
  // The transform the tree was built under.
  Mapping m_tree{};
  // The tree: the leaves (entries in packing order) and the levels of nodes
  // above them, each node covering kFanOut items of the level below.
  std::vector<Entry> m_leaves;
  std::vector<std::vector<Node>> m_levels;
  // Scratch space of a query: the places found, and (level, node) pairs
  // still to visit.
  std::vector<uint32_t> m_found;
  std::vector<std::pair<size_t, size_t>> m_stack;
  size_t m_lastExamined = 0;
  size_t m_builds = 0;

  // The area tree, its table of the list's objects and the changes it saw.
  bool m_areaBuilt = false;
  uint64_t m_worldChanges = 0;
  uint64_t m_areaListChanges = 0;
  uint64_t m_areaWorldChanges = 0;
  // The world changes at the last hit test.
  uint64_t m_worldChangesAtQuery = ~uint64_t{0};
  std::vector<KcGraphicObj*> m_areaObjects;
  // Places of objects whose world box has no finite bounds, ascending.
  std::vector<uint32_t> m_areaAlways;
  std::vector<WorldEntry> m_worldLeaves;
  std::vector<std::vector<WorldNode>> m_worldLevels;
};

// The indexes of the long child lists that the canvas's deep hit tests go
// through: a few lists, the one asked longest ago giving way to a new one.
// Lists shorter than kMinimumCount are walked.
class KcChildHitTestIndexes {
 public:
  static constexpr INT_PTR kMinimumCount = 256;

  explicit KcChildHitTestIndexes(const KcGraphicCanvas* canvas) : m_canvas(canvas) {}
  KcChildHitTestIndexes(const KcChildHitTestIndexes&) = delete;
  KcChildHitTestIndexes& operator=(const KcChildHitTestIndexes&) = delete;

  // The children of the list that may be hit at the point, from the top of
  // the list down, as KcHitTestIndex::Candidates answers; false (and no
  // candidates) when the caller is to walk the list.
  bool Candidates(const KcGraphicObjDLP& objects, const KcSPoint& point, const KcWPoint& world,
                  std::vector<KcGraphicObj*>& candidates);
  // What the canvas hears, for every index.
  void NoteBox(const KcGlyph* glyph, const KcSBox* box);
  void NoteChange();
  void NoteWorldChange();
  // How many children the last question had the caller look at (all of
  // them when it walked).
  size_t LastExamined() const { return m_lastExamined; }

 private:
  static constexpr size_t kLists = 4;
  struct Slot {
    const KcGraphicObjDLP* list;
    std::unique_ptr<KcHitTestIndex> index;
    uint64_t lastAsked;
  };

  const KcGraphicCanvas* m_canvas;
  std::vector<Slot> m_slots;
  uint64_t m_questions = 0;
  size_t m_lastExamined = 0;
};
