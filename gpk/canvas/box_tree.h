// The searchable box set behind KcSBoxTree and KcWBoxTree: a binary tree that
// splits on the four box values in turn (a four-dimensional k-d tree over
// left, lower, right and upper; the screen box's top is its lower). The key of
// level d is value d mod 4 of the box; every box in the low subtree of a node
// has a key of that level smaller than the node's, every box in its high
// subtree one equal or greater. The tree is not balanced: its shape follows
// the order of insertion.
//
// Searches visit the nodes in post-order (low subtree, high subtree, node) and
// skip subtrees that cannot hold a match. A callback answering -1 removes the
// visited node at once; a search always runs to the end. Every walk keeps its
// own stack, so that a tree degenerated into a long chain (boxes inserted in
// sorted order) is searched and destroyed without deep recursion.
//
// Rules supplies the box and point types and the comparisons: exact for
// screen boxes, tolerant for world boxes.
#pragma once

#include <new>
#include <utility>
#include <vector>

template <class Rules>
class TBoxTree {
 public:
  using Box = typename Rules::Box;
  using Point = typename Rules::Point;
  // Called with each box found; -1 removes it from the tree.
  typedef int (*Callback)(const Box* box, void* context);

  class Node {
   public:
    explicit Node(const Box& box) : m_box(box) {}
    virtual ~Node() = default;
    Node(const Node&) = delete;
    Node& operator=(const Node&) = delete;

    Box m_box;
    Node* m_low = nullptr;
    Node* m_high = nullptr;
  };

  TBoxTree() = default;
  virtual ~TBoxTree() { Clear(); }
  TBoxTree(const TBoxTree&) = delete;
  TBoxTree& operator=(const TBoxTree&) = delete;

  // Deletes every node: the tree is empty again.
  void Clear() {
    std::vector<Node*> pending{m_root};
    m_root = nullptr;
    while (!pending.empty()) {
      Node* node = pending.back();
      pending.pop_back();
      if (node == nullptr) continue;
      pending.push_back(node->m_low);
      pending.push_back(node->m_high);
      delete node;
    }
  }

  // Adds a copy of the box; when no node can be made the tree stays as it was.
  void Insert(const Box* box) {
    Node* node = new (std::nothrow) Node(*box);
    if (node == nullptr) return;
    Node** link = &m_root;
    for (int level = 0; *link != nullptr; ++level)
      link = Key(*box, level) < Key((*link)->m_box, level) ? &(*link)->m_low : &(*link)->m_high;
    *link = node;
  }

  // Every stored box that the query box overlaps (touching counts).
  void Overlaps(const Box* query, Callback callback, void* context) {
    Search(
        *query,
        [](const Box& q, const Box& n, int level) {  // low subtree worth a visit
          switch (level % 4) {
            case 2: return Rules::gteq(n[2], q[0]);
            case 3: return Rules::gteq(n[3], q[1]);
            default: return true;
          }
        },
        [](const Box& q, const Box& n, int level) {  // high subtree worth a visit
          switch (level % 4) {
            case 0: return Rules::gteq(q[2], n[0]);
            case 1: return Rules::gteq(q[3], n[1]);
            default: return true;
          }
        },
        [](const Box& q, const Box& n) { return q.Overlaps(&n) != 0; }, callback, context);
  }
  // Every stored box that contains the point.
  void Overlaps(const Point* point, Callback callback, void* context) {
    const Box query(point->x, point->y, point->x, point->y);
    Overlaps(&query, callback, context);
  }
  // Every stored box that lies within the query box.
  void Contains(const Box* query, Callback callback, void* context) {
    SearchInside(*query, [](const Box& q, const Box& n) { return q.Contains(&n) != 0; },
                 callback, context);
  }
  // Every stored box equal to the query box.
  void Matches(const Box* query, Callback callback, void* context) {
    SearchInside(*query, [](const Box& q, const Box& n) { return q.Equals(&n) != 0; }, callback,
                 context);
  }

 protected:
  // Removes a node whose box equals the given box, following the walk of
  // Insert (exact comparisons: one path).
  void RemoveOnPath(const Box* box) {
    Node** link = &m_root;
    for (int level = 0; *link != nullptr; ++level) {
      if (box->Equals(&(*link)->m_box)) {
        RemoveNode(link, level);
        return;
      }
      link = Key(*box, level) < Key((*link)->m_box, level) ? &(*link)->m_low : &(*link)->m_high;
    }
  }

  // Removes the first matching node of each branch, walking into the low
  // subtree when the keys compare lteq and into the high one when they compare
  // gteq, so that both are searched when the keys agree within the tolerance.
  void RemoveOnTolerantPaths(const Box* box) {
    std::vector<std::pair<Node**, int>> pending{{&m_root, 0}};
    while (!pending.empty()) {
      auto [link, level] = pending.back();
      pending.pop_back();
      Node* node = *link;
      if (node == nullptr) continue;
      if (box->Equals(&node->m_box)) {
        RemoveNode(link, level);
        continue;
      }
      if (Rules::gteq(Key(*box, level), Key(node->m_box, level)))
        pending.push_back({&node->m_high, level + 1});
      if (Rules::lteq(Key(*box, level), Key(node->m_box, level)))
        pending.push_back({&node->m_low, level + 1});
    }
  }

  // Every stored box, without a test.
  void VisitEvery(Callback callback, void* context) {
    Search(
        Box(), [](const Box&, const Box&, int) { return true; },
        [](const Box&, const Box&, int) { return true; },
        [](const Box&, const Box&) { return true; }, callback, context);
  }

 private:
  static auto Key(const Box& box, int level) { return box[level % 4]; }

  // The searches for boxes inside the query (Contains, Matches) skip a low
  // subtree whose left or lower lies wholly before the query's, and a high
  // subtree whose right or upper lies wholly after it.
  template <class Test>
  void SearchInside(const Box& query, Test test, Callback callback, void* context) {
    Search(
        query,
        [](const Box& q, const Box& n, int level) {
          switch (level % 4) {
            case 0: return Rules::gteq(n[0], q[0]);
            case 1: return Rules::gteq(n[1], q[1]);
            default: return true;
          }
        },
        [](const Box& q, const Box& n, int level) {
          switch (level % 4) {
            case 2: return Rules::gteq(q[2], n[2]);
            case 3: return Rules::gteq(q[3], n[3]);
            default: return true;
          }
        },
        test, callback, context);
  }

  // Post-order walk with an explicit stack. A removal restructures only the
  // removed node and its subtrees, which the walk has already visited, so the
  // links held on the stack stay valid.
  template <class VisitLow, class VisitHigh, class Test>
  void Search(const Box& query, VisitLow visitLow, VisitHigh visitHigh, Test test,
              Callback callback, void* context) {
    struct Frame {
      Node** link;
      int level;
      int step;  // 0: low subtree next, 1: high subtree next, 2: the node itself
    };
    std::vector<Frame> stack{{&m_root, 0, 0}};
    while (!stack.empty()) {
      Frame& frame = stack.back();
      Node* node = *frame.link;
      if (node == nullptr) {
        stack.pop_back();
        continue;
      }
      const int level = frame.level;
      switch (frame.step++) {
        case 0:
          if (visitLow(query, node->m_box, level)) stack.push_back({&node->m_low, level + 1, 0});
          break;
        case 1:
          if (visitHigh(query, node->m_box, level))
            stack.push_back({&node->m_high, level + 1, 0});
          break;
        default: {
          Node** link = frame.link;
          stack.pop_back();
          if (test(query, node->m_box) && callback(&node->m_box, context) == -1)
            RemoveNode(link, level);
          break;
        }
      }
    }
  }

  // Takes the node at *link out and fills its place from its subtrees so that
  // the ordering rule holds again: the box with the smallest key of the
  // node's level in the high subtree takes its place (or, with only a low
  // subtree, the smallest of that subtree, which then becomes the high one),
  // and that box's node is removed in turn.
  void RemoveNode(Node** link, int level) {
    for (;;) {
      Node* node = *link;
      if (node->m_high == nullptr && node->m_low == nullptr) {
        *link = nullptr;
        delete node;
        return;
      }
      if (node->m_high == nullptr) std::swap(node->m_low, node->m_high);
      auto [minimumLink, minimumLevel] = FindMinimum(&node->m_high, level + 1, level % 4);
      node->m_box = (*minimumLink)->m_box;
      link = minimumLink;
      level = minimumLevel;
    }
  }

  // The link to a node whose key `dimension` is smallest in the subtree, and
  // its level. On levels that split on that key only the low side can hold a
  // smaller one.
  std::pair<Node**, int> FindMinimum(Node** subtree, int level, int dimension) {
    std::pair<Node**, int> best{subtree, level};
    std::vector<std::pair<Node**, int>> pending{{subtree, level}};
    while (!pending.empty()) {
      auto [link, depth] = pending.back();
      pending.pop_back();
      Node* node = *link;
      if (node == nullptr) continue;
      if (node->m_box[dimension] < (*best.first)->m_box[dimension]) best = {link, depth};
      pending.push_back({&node->m_low, depth + 1});
      if (depth % 4 != dimension) pending.push_back({&node->m_high, depth + 1});
    }
    return best;
  }

  Node* m_root = nullptr;
};
