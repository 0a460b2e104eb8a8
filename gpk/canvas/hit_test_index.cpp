#include "gpk/canvas/hit_test_index.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <functional>

#include "gpk/links/link_obj_list.h"
#include "gpk/objects/graphic_obj.h"
#include "gpk/objects/graphic_obj_list.h"

namespace {

// Starts at 1, so that a new index (stamp 0) always refreshes.
std::atomic<uint64_t> g_changeStamp{1};

// Children per node: a node's box is tested once for this many items.
constexpr size_t kFanOut = 16;

template <class Box>
bool Holds(const Box& box, const KcSPoint& point) {
  return box.left <= point.x && point.x <= box.right && box.top <= point.y &&
         point.y <= box.bottom;
}

// Twice the centre, without overflow.
long long CentreX(const auto& box) { return static_cast<long long>(box.left) + box.right; }
long long CentreY(const auto& box) { return static_cast<long long>(box.top) + box.bottom; }

}  // namespace

void KcHitTestIndex::NoteChange() { g_changeStamp.fetch_add(1, std::memory_order_relaxed); }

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
  if (m_stamp != g_changeStamp.load(std::memory_order_relaxed)) Refresh(objects);
  candidates.clear();
  for (KcGraphicObj* object : m_objects) {
    if (object == nullptr || !object->Visible()) continue;
    const KcWBox& box = object->get_bbox();
    if (area.Overlaps(&box) || area.Contains(&box)) candidates.push_back(object);
  }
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

// Packs the leaves sort-tile-recursively: in vertical slices by the centres'
// x, each slice by the centres' y, so that each node covers a compact area.
void KcHitTestIndex::Build() {
  m_leaves = m_collected;
  m_levels.clear();
  if (m_leaves.empty()) return;
  const size_t leafNodes = (m_leaves.size() + kFanOut - 1) / kFanOut;
  const auto slices = static_cast<size_t>(std::ceil(std::sqrt(static_cast<double>(leafNodes))));
  const size_t perSlice = ((leafNodes + slices - 1) / slices) * kFanOut;
  std::sort(m_leaves.begin(), m_leaves.end(),
            [](const Entry& a, const Entry& b) { return CentreX(a) < CentreX(b); });
  for (size_t start = 0; start < m_leaves.size(); start += perSlice) {
    const auto end = m_leaves.begin() + static_cast<std::ptrdiff_t>(
                                            std::min(start + perSlice, m_leaves.size()));
    std::sort(m_leaves.begin() + static_cast<std::ptrdiff_t>(start), end,
              [](const Entry& a, const Entry& b) { return CentreY(a) < CentreY(b); });
  }
  // Levels of nodes over consecutive items, up to a level of one node.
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
  m_levels.push_back(group(m_leaves));
  while (m_levels.back().size() > 1) m_levels.push_back(group(m_levels.back()));
}
