#include "gpk/canvas/hit_test_index.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <limits>
#include <type_traits>

#include "gpk/canvas/display_list.h"
#include "gpk/canvas/graphic_canvas.h"
#include "gpk/links/link_obj_list.h"
#include "gpk/objects/graphic_obj.h"
#include "gpk/objects/graphic_obj_list.h"

namespace {

// Children per node: a node's box is tested once for this many items.
constexpr size_t kFanOut = 16;

// A device rectangle to search by, in 64 bits so that widened bounds never
// wrap.
struct Query {
  long long left, top, right, bottom;
};

template <class Box, class QueryBox>
bool Meets(const Box& box, const QueryBox& query) {
  return box.left <= query.right && query.left <= box.right && box.top <= query.bottom && query.top <= box.bottom;
}

// Twice the centre, without overflow of device values.
template <class Value>
auto Twice(Value low, Value high) {
  if constexpr (std::is_integral_v<Value>)
    return static_cast<long long>(low) + high;
  else
    return low + high;
}
auto CentreX(const auto& box) { return Twice(box.left, box.right); }
auto CentreY(const auto& box) { return Twice(box.top, box.bottom); }

// Packs the leaves sort-tile-recursively: in vertical slices by the centres'
// x, each slice by the centres' y, so that each node covers a compact area;
// then levels of nodes over consecutive items, up to a level of one node.
template <class Leaf, class Node>
void Pack(std::vector<Leaf>& leaves, std::vector<std::vector<Node>>& levels) {
  levels.clear();
  if (leaves.empty()) return;
  const size_t leafNodes = (leaves.size() + kFanOut - 1) / kFanOut;
  const auto slices = static_cast<size_t>(std::ceil(std::sqrt(static_cast<double>(leafNodes))));
  const size_t perSlice = ((leafNodes + slices - 1) / slices) * kFanOut;
  std::sort(leaves.begin(), leaves.end(), [](const Leaf& a, const Leaf& b) { return CentreX(a) < CentreX(b); });
  for (size_t start = 0; start < leaves.size(); start += perSlice) {
    const auto end = leaves.begin() + static_cast<std::ptrdiff_t>(std::min(start + perSlice, leaves.size()));
    std::sort(leaves.begin() + static_cast<std::ptrdiff_t>(start), end,
              [](const Leaf& a, const Leaf& b) { return CentreY(a) < CentreY(b); });
  }
  auto unite = [](Node& node, const auto& box) {
    node.left = std::min(node.left, box.left);
    node.top = std::min(node.top, box.top);
    node.right = std::max(node.right, box.right);
    node.bottom = std::max(node.bottom, box.bottom);
  };
  auto group = [&](const auto& items) {
    std::vector<Node> nodes;
    nodes.reserve((items.size() + kFanOut - 1) / kFanOut);
    for (size_t first = 0; first < items.size(); first += kFanOut) {
      Node node{items[first].left, items[first].top, items[first].right, items[first].bottom};
      const size_t last = std::min(first + kFanOut, items.size());
      for (size_t item = first + 1; item < last; ++item) unite(node, items[item]);
      nodes.push_back(node);
    }
    return nodes;
  };
  levels.push_back(group(leaves));
  while (levels.back().size() > 1) levels.push_back(group(levels.back()));
}

// Depth first from the root level, calling `take` with each leaf that meets
// the query.
template <class Leaf, class Node, class QueryBox, class Take>
void SearchTree(const std::vector<Leaf>& leaves, const std::vector<std::vector<Node>>& levels, const QueryBox& query,
                std::vector<std::pair<size_t, size_t>>& stack, Take take) {
  if (levels.empty()) return;
  stack.clear();
  const size_t top = levels.size() - 1;
  for (size_t index = 0; index < levels[top].size(); ++index)
    if (Meets(levels[top][index], query)) stack.emplace_back(top, index);
  while (!stack.empty()) {
    const auto [level, index] = stack.back();
    stack.pop_back();
    const size_t first = index * kFanOut;
    if (level == 0) {
      const size_t last = std::min(first + kFanOut, leaves.size());
      for (size_t leaf = first; leaf < last; ++leaf)
        if (Meets(leaves[leaf], query)) take(leaves[leaf]);
    } else {
      const std::vector<Node>& below = levels[level - 1];
      const size_t last = std::min(first + kFanOut, below.size());
      for (size_t child = first; child < last; ++child)
        if (Meets(below[child], query)) stack.emplace_back(level - 1, child);
    }
  }
}

// How far a box set under a mapping may lie from where the mapping puts its
// tree box: both were cut towards zero, so each edge is off by less than
// |a| + 1; one unit more for the arithmetic.
double Rounding(double a) { return std::fabs(a) + 2.0; }

}  // namespace

// ------------------------------------------------------------ following boxes

void KcHitTestIndex::NoteChange() {
  ++m_events;
  MakeStale();
}

void KcHitTestIndex::NoteBox(const KcGlyph* glyph, const KcSBox* box) {
  ++m_events;
  if (m_stale) return;
  const auto place = m_places.find(glyph);
  if (place == m_places.end()) return;  // not a boxed object of the list
  const uint32_t order = place->second;
  uint8_t& state = m_states[order];
  if (state == kMoved) return;
  // Drawing resets an object's box before it sets it again: until then it
  // is asked always.
  auto leave = [&] {
    if (state == kReset)
      --m_resetCount;
    else
      --m_mappings[state].count;
  };
  if (box == nullptr) {
    if (state == kReset) return;
    leave();
    state = kReset;
    ++m_resetCount;
    // Each redraw resets every box and sets it again: the places of boxes
    // set again since are let go before they outnumber the objects.
    if (m_reset.size() >= 2 * m_objects.size() + 64)
      std::erase_if(m_reset, [this](uint32_t place) { return m_states[place] != kReset; });
    m_reset.push_back(order);
    return;
  }
  uint8_t id = 0;
  const Mapping* mapping = m_inTree[order] ? CurrentMapping(id) : nullptr;
  if (mapping != nullptr && Maps(*mapping, m_boxes[order], *box)) {
    if (state != id) {
      leave();
      ++m_mappings[id].count;
      state = id;
    }
    return;
  }
  // Somewhere its mapping does not put it: asked always.
  leave();
  state = kMoved;
  m_moved.push_back(order);
  if (TooManyAlone()) MakeStale();
}

bool KcHitTestIndex::TooManyAlone() const {
  // Past a quarter of the objects, the walk is as good.
  return m_moved.size() > std::max<size_t>(32, m_objects.size() / 4);
}

KcHitTestIndex::Mapping* KcHitTestIndex::CurrentMapping(uint8_t& id) {
  const double scaleX = m_canvas->ScaleX();
  const double scaleY = m_canvas->ScaleY();
  const KcWPoint view = m_canvas->GetKorscopepoint();
  for (size_t i = 0; i < m_mappings.size(); ++i) {
    Mapping& mapping = m_mappings[i];
    // The exact mapping stands for boxes never set again; a box set again,
    // even under the tree's own transform, may be off by the rounding.
    if (mapping.exact) continue;
    if (mapping.scaleX == scaleX && mapping.scaleY == scaleY && mapping.viewX == view.x && mapping.viewY == view.y) {
      id = static_cast<uint8_t>(i);
      return &mapping;
    }
  }
  const Mapping& tree = m_tree;
  Mapping made{scaleX,
               scaleY,
               view.x,
               view.y,
               scaleX / tree.scaleX,
               (tree.viewX - view.x) * scaleX,
               scaleY / tree.scaleY,
               (view.y - tree.viewY) * scaleY,
               false,
               0};
  if (!std::isfinite(made.ax) || !std::isfinite(made.cx) || !std::isfinite(made.ay) || !std::isfinite(made.cy) ||
      made.ax == 0.0 || made.ay == 0.0)
    return nullptr;
  // A mapping that no box uses any more makes room.
  for (size_t i = 0; i < m_mappings.size(); ++i) {
    if (m_mappings[i].count == 0) {
      m_mappings[i] = made;
      id = static_cast<uint8_t>(i);
      return &m_mappings[i];
    }
  }
  if (m_mappings.size() == kMappings) return nullptr;
  m_mappings.push_back(made);
  id = static_cast<uint8_t>(m_mappings.size() - 1);
  return &m_mappings.back();
}

bool KcHitTestIndex::Maps(const Mapping& mapping, const Entry& tree, const KcSBox& box) {
  auto along = [](double a, double c, LONG low, LONG high, LONG newLow, LONG newHigh) {
    const double first = a * low + c;
    const double second = a * high + c;
    const double rounding = Rounding(a);
    return std::fabs(newLow - std::min(first, second)) <= rounding &&
           std::fabs(newHigh - std::max(first, second)) <= rounding;
  };
  return along(mapping.ax, mapping.cx, tree.left, tree.right, box.left(), box.right()) &&
         along(mapping.ay, mapping.cy, tree.top, tree.bottom, box.top(), box.bottom());
}

// ------------------------------------------------------------------ hit tests

bool KcHitTestIndex::Candidates(const KcDisplayList& list, const KcSPoint& point, const KcWPoint& world,
                                std::vector<KcGraphicObj*>& candidates) {
  return Candidates(Listing{list.get_objects(), list.GetChangeCount()}, point, world, candidates);
}

bool KcHitTestIndex::Candidates(const KcGraphicObjDLP& objects, const KcSPoint& point, const KcWPoint& world,
                                std::vector<KcGraphicObj*>& candidates) {
  return Candidates(Listing{objects, objects.GetVersion()}, point, world, candidates);
}

bool KcHitTestIndex::Candidates(const Listing& list, const KcSPoint& point, const KcWPoint& world,
                                std::vector<KcGraphicObj*>& candidates) {
  candidates.clear();
  if (list.changes != m_listChanges) {
    ++m_events;
    m_listChanges = list.changes;
    MakeStale();
  }
  if (!m_stale && TooManyAlone()) MakeStale();
  if (m_stale) {
    // Built again once the scene held still between two hit tests;
    // meanwhile the walk answers.
    if (m_events == m_eventsAtStaleQuery) {
      Build(list);
    } else {
      m_eventsAtStaleQuery = m_events;
      m_lastExamined = static_cast<size_t>(list.objects.GetCount());
      return false;
    }
  }
  m_found.clear();
  for (size_t id = 0; id < m_mappings.size(); ++id)
    if (m_mappings[id].count > 0) Search(m_mappings[id], static_cast<uint8_t>(id), point);
  m_found.insert(m_found.end(), m_always.begin(), m_always.end());
  m_found.insert(m_found.end(), m_moved.begin(), m_moved.end());
  const bool worldStill = m_worldChanges == m_worldChangesAtQuery;
  m_worldChangesAtQuery = m_worldChanges;
  if (m_resetCount > 0 && !AddResetByWorld(list, world, worldStill)) {
    m_lastExamined = static_cast<size_t>(list.objects.GetCount());
    return false;
  }
  // From the top down, each place once.
  std::sort(m_found.begin(), m_found.end(), std::greater<>());
  m_found.erase(std::unique(m_found.begin(), m_found.end()), m_found.end());
  candidates.reserve(m_found.size());
  for (const uint32_t order : m_found) candidates.push_back(m_objects[order]);
  m_lastExamined = candidates.size();
  return true;
}

bool KcHitTestIndex::AddResetByWorld(const Listing& list, const KcWPoint& world, bool still) {
  // The world tree answers where the world boxes stand: when they moved
  // since it was built, it is built again once they stood still from one
  // hit test to the next; meanwhile every reset object is asked, or, for
  // more than a quarter of the objects, the walk answers.
  const bool fresh = AreaFresh(list);
  if (!fresh && still) RefreshArea(list);
  if (!fresh && !still) {
    if (m_resetCount > std::max<size_t>(32, m_objects.size() / 4)) return false;
    for (const uint32_t order : m_reset)
      if (m_states[order] == kReset) m_found.push_back(order);
    return true;
  }
  // The exact test of an object without a device box is inside its world
  // box, within the world tolerance.
  const double margin = std::max(std::fabs(world.x), std::fabs(world.y)) * 0x1p-44;
  if (!std::isfinite(margin)) return false;
  const WorldNode query{world.x - margin, world.y - margin, world.x + margin, world.y + margin};
  SearchTree(m_worldLeaves, m_worldLevels, query, m_stack, [&](const WorldEntry& leaf) {
    if (m_states[leaf.order] == kReset) m_found.push_back(leaf.order);
  });
  for (const uint32_t order : m_areaAlways)
    if (m_states[order] == kReset) m_found.push_back(order);
  return true;
}

void KcHitTestIndex::Search(const Mapping& mapping, uint8_t id, const KcSPoint& point) {
  Query query{point.x, point.y, point.x, point.y};
  if (!mapping.exact) {
    // The point where the tree's boxes were, widened by the rounding of both
    // transforms (and half a unit for the arithmetic).
    auto range = [](double a, double c, LONG value, long long& low, long long& high) {
      constexpr double kLimit = 1e15;
      const double at = (value - c) / a;
      const double margin = Rounding(a) / std::fabs(a) + 0.5;
      low = static_cast<long long>(std::floor(std::clamp(at - margin, -kLimit, kLimit)));
      high = static_cast<long long>(std::ceil(std::clamp(at + margin, -kLimit, kLimit)));
    };
    range(mapping.ax, mapping.cx, point.x, query.left, query.right);
    range(mapping.ay, mapping.cy, point.y, query.top, query.bottom);
  }
  SearchTree(m_leaves, m_levels, query, m_stack, [&](const Entry& leaf) {
    if (m_states[leaf.order] == id) m_found.push_back(leaf.order);
  });
}

void KcHitTestIndex::Build(const Listing& list) {
  ++m_builds;
  m_stale = false;
  m_eventsAtStaleQuery = ~uint64_t{0};
  m_listChanges = list.changes;
  m_objects.clear();
  m_boxes.clear();
  m_states.clear();
  m_inTree.clear();
  m_places.clear();
  m_always.clear();
  m_moved.clear();
  m_reset.clear();
  m_resetCount = 0;
  std::vector<Entry> collected;
  collected.reserve(m_collected.size());
  const KcGraphicObjDLP& objects = list.objects;
  uint32_t order = 0;
  for (POSITION position = objects.GetHeadPosition(); position != nullptr; ++order) {
    KcGraphicObj* object = objects.GetNext(position);
    m_objects.push_back(object);
    m_boxes.push_back({});
    m_states.push_back(kAlways);
    m_inTree.push_back(false);
    if (object == nullptr) continue;
    const KcLinkObjDLP* links = object->get_links();
    if (links != nullptr && !links->IsEmpty()) {
      m_always.push_back(order);
      continue;
    }
    // An object listed twice cannot be followed by its glyph: both places
    // are answered always.
    if (const auto [place, fresh] = m_places.emplace(object, order); !fresh) {
      const uint32_t first = place->second;
      if (m_states[first] != kAlways) {
        if (m_states[first] == kReset) --m_resetCount;
        m_states[first] = kAlways;
        m_inTree[first] = false;
        m_always.push_back(first);
        std::erase_if(collected, [&](const Entry& entry) { return entry.order == first; });
      }
      m_always.push_back(order);
      continue;
    }
    KcSBox box;
    if (!object->GetHitTestBox(box)) {
      // No device box: found by its world box.
      m_states.back() = kReset;
      m_reset.push_back(order);
      ++m_resetCount;
      continue;
    }
    const Entry entry{box.left(), box.top(), box.right(), box.bottom(), order};
    m_boxes.back() = entry;
    m_states.back() = 0;
    m_inTree.back() = true;
    collected.push_back(entry);
  }
  std::sort(m_always.begin(), m_always.end());
  std::erase_if(m_reset, [this](uint32_t place) { return m_states[place] != kReset; });
  // The scene holds still: the world tree is made now too, for the objects
  // without a device box, now or after a redraw.
  if (!AreaFresh(list)) RefreshArea(list);
  const KcWPoint view = m_canvas->GetKorscopepoint();
  m_tree = Mapping{m_canvas->ScaleX(), m_canvas->ScaleY(), view.x, view.y, 1.0, 0.0, 1.0, 0.0, true,
                   static_cast<uint32_t>(collected.size())};
  m_mappings.assign(1, m_tree);
  if (collected == m_collected) return;
  m_collected = std::move(collected);
  m_leaves = m_collected;
  Pack(m_leaves, m_levels);
}

// ------------------------------------------------------------ area selection

bool KcHitTestIndex::AreaFresh(const Listing& list) const {
  return m_areaBuilt && m_areaListChanges == list.changes && m_areaWorldChanges == m_worldChanges;
}

void KcHitTestIndex::AreaCandidates(const KcDisplayList& list, const KcWBox& area,
                                    std::vector<KcGraphicObj*>& candidates) {
  AreaCandidates(Listing{list.get_objects(), list.GetChangeCount()}, area, candidates);
}

void KcHitTestIndex::AreaCandidates(const Listing& list, const KcWBox& area, std::vector<KcGraphicObj*>& candidates) {
  if (!AreaFresh(list)) RefreshArea(list);
  candidates.clear();
  m_found.clear();
  // The area by its lowest and highest values, widened by the tolerance of
  // the exact tests, which let a bound pass by a relative 2^-48 of either
  // side.
  const double left = std::min(area.left(), area.right()), right = std::max(area.left(), area.right());
  const double lower = std::min(area.lower(), area.upper()), upper = std::max(area.lower(), area.upper());
  const double margin =
      std::max({std::fabs(left), std::fabs(right), std::fabs(lower), std::fabs(upper)}) * 0x1p-44;
  if (std::isfinite(margin)) {
    const WorldNode query{left - margin, lower - margin, right + margin, upper + margin};
    SearchTree(m_worldLeaves, m_worldLevels, query, m_stack,
               [&](const WorldEntry& leaf) { m_found.push_back(leaf.order); });
  } else {
    // No finite area to search by: every object with a box is asked.
    for (const WorldEntry& leaf : m_worldLeaves) m_found.push_back(leaf.order);
  }
  m_found.insert(m_found.end(), m_areaAlways.begin(), m_areaAlways.end());
  // From the bottom of the list up, each asked as the plain walk asks it.
  std::sort(m_found.begin(), m_found.end());
  for (const uint32_t order : m_found) {
    KcGraphicObj* object = m_areaObjects[order];
    if (!object->Visible()) continue;
    const KcWBox& box = object->get_bbox();
    if (area.Overlaps(&box) || area.Contains(&box)) candidates.push_back(object);
  }
}

void KcHitTestIndex::RefreshArea(const Listing& list) {
  m_areaBuilt = true;
  m_areaListChanges = list.changes;
  m_areaWorldChanges = m_worldChanges;
  m_areaObjects.clear();
  m_areaAlways.clear();
  m_worldLeaves.clear();
  const KcGraphicObjDLP& objects = list.objects;
  uint32_t order = 0;
  for (POSITION position = objects.GetHeadPosition(); position != nullptr; ++order) {
    KcGraphicObj* object = objects.GetNext(position);
    m_areaObjects.push_back(object);
    if (object == nullptr) continue;
    const KcWBox& box = object->get_bbox();
    const double x1 = box.left(), x2 = box.right(), y1 = box.lower(), y2 = box.upper();
    if (!std::isfinite(x1) || !std::isfinite(x2) || !std::isfinite(y1) || !std::isfinite(y2)) {
      m_areaAlways.push_back(order);
      continue;
    }
    m_worldLeaves.push_back({std::min(x1, x2), std::min(y1, y2), std::max(x1, x2), std::max(y1, y2), order});
  }
  Pack(m_worldLeaves, m_worldLevels);
}

// ------------------------------------------------------- long child lists

bool KcChildHitTestIndexes::Candidates(const KcGraphicObjDLP& objects, const KcSPoint& point, const KcWPoint& world,
                                       std::vector<KcGraphicObj*>& candidates) {
  ++m_questions;
  auto slot = std::find_if(m_slots.begin(), m_slots.end(), [&](const Slot& s) { return s.list == &objects; });
  if (slot == m_slots.end()) {
    if (m_slots.size() < kLists) {
      m_slots.push_back({&objects, std::make_unique<KcHitTestIndex>(m_canvas), 0});
      slot = m_slots.end() - 1;
    } else {
      slot = std::min_element(m_slots.begin(), m_slots.end(),
                              [](const Slot& a, const Slot& b) { return a.lastAsked < b.lastAsked; });
      *slot = Slot{&objects, std::make_unique<KcHitTestIndex>(m_canvas), 0};
    }
  }
  slot->lastAsked = m_questions;
  const bool answered = slot->index->Candidates(objects, point, world, candidates);
  m_lastExamined = answered ? candidates.size() : static_cast<size_t>(objects.GetCount());
  return answered;
}

void KcChildHitTestIndexes::NoteBox(const KcGlyph* glyph, const KcSBox* box) {
  for (Slot& slot : m_slots) slot.index->NoteBox(glyph, box);
}

void KcChildHitTestIndexes::NoteChange() {
  for (Slot& slot : m_slots) slot.index->NoteChange();
}

void KcChildHitTestIndexes::NoteWorldChange() {
  for (Slot& slot : m_slots) slot.index->NoteWorldChange();
}
