#include "gpk/canvas/hit_test_index.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <functional>
#include <type_traits>

#include "gpk/links/link_obj_list.h"
#include "gpk/objects/graphic_obj.h"
#include "gpk/objects/graphic_obj_list.h"

namespace {

// Starts at 1, so that a new index (stamp 0) always refreshes.
std::atomic<uint64_t> g_changeStamp{1};
// The display lists' changes and the world boxes' changes, for the area
// query, which drawing (new device boxes) leaves alone.
std::atomic<uint64_t> g_listStamp{1};
std::atomic<uint64_t> g_worldStamp{1};

// Children per node: a node's box is tested once for this many items.
constexpr size_t kFanOut = 16;

template <class Box>
bool Holds(const Box& box, const KcSPoint& point) {
  return box.left <= point.x && point.x <= box.right && box.top <= point.y &&
         point.y <= box.bottom;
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

}  // namespace

void KcHitTestIndex::NoteChange() { g_changeStamp.fetch_add(1, std::memory_order_relaxed); }

void KcHitTestIndex::NoteListChange() {
  g_listStamp.fetch_add(1, std::memory_order_relaxed);
  NoteChange();
}

void KcHitTestIndex::NoteWorldChange() { g_worldStamp.fetch_add(1, std::memory_order_relaxed); }

void KcHitTestIndex::Candidates(const KcGraphicObjDLP& objects, const KcSPoint& point,
                                std::vector<KcGraphicObj*>& candidates) {
  if (m_stamp != g_changeStamp.load(std::memory_order_relaxed)) Refresh(objects);
  candidates.clear();
  m_found.clear();
  if (!m_levels.empty()) {
    // Depth first from the root level.
    std::vector<Step>& stack = m_stack;
    stack.clear();
    // Only nodes that hold the point go on the stack.
    const size_t top = m_levels.size() - 1;
    for (size_t index = 0; index < m_levels[top].size(); ++index)
      if (Holds(m_levels[top][index], point)) stack.push_back({top, index});
    while (!stack.empty()) {
      const Step step = stack.back();
      stack.pop_back();
      const size_t first = step.index * kFanOut;
      if (step.level == 0) {
        const size_t last = std::min(first + kFanOut, m_leaves.size());
        for (size_t leaf = first; leaf < last; ++leaf)
          if (Holds(m_leaves[leaf], point)) m_found.push_back(m_leaves[leaf].order);
      } else {
        const std::vector<Node>& below = m_levels[step.level - 1];
        const size_t last = std::min(first + kFanOut, below.size());
        for (size_t child = first; child < last; ++child)
          if (Holds(below[child], point)) stack.push_back({step.level - 1, child});
      }
    }
  }
  // Boxed and always-asked objects, from the top down.
  std::sort(m_found.begin(), m_found.end(), std::greater<>());
  candidates.reserve(m_found.size() + m_always.size());
  auto found = m_found.begin();
  auto always = m_always.rbegin();
  while (found != m_found.end() || always != m_always.rend()) {
    if (always == m_always.rend() || (found != m_found.end() && *found > *always))
      candidates.push_back(m_objects[*found++]);
    else
      candidates.push_back(m_objects[*always++]);
  }
}

void KcHitTestIndex::AreaCandidates(const KcGraphicObjDLP& objects, const KcWBox& area,
                                    std::vector<KcGraphicObj*>& candidates) {
  if (m_areaListStamp != g_listStamp.load(std::memory_order_relaxed) ||
      m_areaWorldStamp != g_worldStamp.load(std::memory_order_relaxed))
    RefreshArea(objects);
  candidates.clear();
  m_found.clear();
  // The area by its lowest and highest values, widened by the tolerance of
  // the exact tests, which let a bound pass by a relative 2^-48 of either
  // side.
  const double left = std::min(area.left(), area.right()), right = std::max(area.left(), area.right());
  const double lower = std::min(area.lower(), area.upper()), upper = std::max(area.lower(), area.upper());
  const double margin =
      std::max({std::fabs(left), std::fabs(right), std::fabs(lower), std::fabs(upper)}) * 0x1p-44;
  const WorldNode query{left - margin, lower - margin, right + margin, upper + margin};
  auto meets = [&query](const auto& box) {
    return box.left <= query.right && query.left <= box.right && box.top <= query.bottom &&
           query.top <= box.bottom;
  };
  if (!m_worldLevels.empty() && std::isfinite(margin)) {
    std::vector<Step>& stack = m_stack;
    stack.clear();
    const size_t top = m_worldLevels.size() - 1;
    for (size_t index = 0; index < m_worldLevels[top].size(); ++index)
      if (meets(m_worldLevels[top][index])) stack.push_back({top, index});
    while (!stack.empty()) {
      const Step step = stack.back();
      stack.pop_back();
      const size_t first = step.index * kFanOut;
      if (step.level == 0) {
        const size_t last = std::min(first + kFanOut, m_worldLeaves.size());
        for (size_t leaf = first; leaf < last; ++leaf)
          if (meets(m_worldLeaves[leaf])) m_found.push_back(m_worldLeaves[leaf].order);
      } else {
        const std::vector<WorldNode>& below = m_worldLevels[step.level - 1];
        const size_t last = std::min(first + kFanOut, below.size());
        for (size_t child = first; child < last; ++child)
          if (meets(below[child])) stack.push_back({step.level - 1, child});
      }
    }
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

void KcHitTestIndex::RefreshArea(const KcGraphicObjDLP& objects) {
  // Read the stamps first: a change while collecting leaves the tree old.
  m_areaListStamp = g_listStamp.load(std::memory_order_relaxed);
  m_areaWorldStamp = g_worldStamp.load(std::memory_order_relaxed);
  m_areaObjects.clear();
  m_areaAlways.clear();
  m_worldLeaves.clear();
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

void KcHitTestIndex::Refresh(const KcGraphicObjDLP& objects) {
  // Read the stamp first: a change while collecting leaves the index old.
  m_stamp = g_changeStamp.load(std::memory_order_relaxed);
  m_objects.clear();
  m_always.clear();
  std::vector<Entry> collected;
  collected.reserve(m_collected.size());
  uint32_t order = 0;
  for (POSITION position = objects.GetHeadPosition(); position != nullptr; ++order) {
    KcGraphicObj* object = objects.GetNext(position);
    m_objects.push_back(object);
    if (object == nullptr) continue;
    const KcLinkObjDLP* links = object->get_links();
    KcSBox box;
    if ((links != nullptr && !links->IsEmpty()) || !object->GetHitTestBox(box)) {
      m_always.push_back(order);
      continue;
    }
    collected.push_back({box.left(), box.top(), box.right(), box.bottom(), order});
  }
  if (collected == m_collected) return;
  m_collected = std::move(collected);
  Build();
}

void KcHitTestIndex::Build() {
  m_leaves = m_collected;
  Pack(m_leaves, m_levels);
}
