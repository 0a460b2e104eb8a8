// KcNodeNameIndex: the nodes of a level's tree by name, kept with the level:
// its top-level children and, through groups, every node below them (not
// the nodes of the scenes that data nodes and wormholes hold, which have
// levels of their own). A clash, a look-up by name and a new numbered name
// then cost a hash look-up rather than a walk of every node.
//
// Names compare as CString::CompareNoCase compares them. Each node is filed
// under a hash of its object name's lower-case form, made from the object
// name the node keeps (no copy): a name as stored that equals a text
// without regard to case has the same object name too, so both kinds of
// look-up go through the one table and then compare the candidates.
//
// A node the index holds knows it (KcDrawingNode::GetNameIndex): renaming
// it refiles it, a group of the tree files the children it gains and drops
// those it loses, a node destroyed leaves, and the index lets go of the
// nodes it still holds when it goes. Filing a node another index holds
// takes it out of that one first.
//
// Numbered names (a stem and 1, 2, 3 ...) start from a counter per stem:
// every number below it names a node of the tree. A node named with a
// number below its stem's counter that leaves (or is renamed) moves the
// counter back to that number, so the first free number is always found
// and the names taken are never walked.
#pragma once

#include <cstdint>
#include <string>
#include <unordered_map>

#include "platform/afx/cstring.h"

class KcDrawingLevel;
class KcDrawingNode;
class KcDrawingNodeDLP;
class KcNameSet;

class KcNodeNameIndex {
 public:
  // The index of the level, over the level's children.
  KcNodeNameIndex(KcDrawingLevel* level, const KcDrawingNodeDLP& roots) : m_level(level), m_roots(roots) {}
  KcNodeNameIndex(const KcNodeNameIndex&) = delete;
  KcNodeNameIndex& operator=(const KcNodeNameIndex&) = delete;
  // Every node still held forgets the index.
  ~KcNodeNameIndex();

  KcDrawingLevel* GetLevel() const { return m_level; }
  size_t GetCount() const { return m_nodes.size(); }

  // Files the node and every node below it (a node filed already stays).
  void AddTree(KcDrawingNode* node);
  // Takes the node and every node below it out.
  void RemoveTree(KcDrawingNode* node);
  // Takes every node out.
  void Clear();
  // A node of the index is about to take a new name, and has taken it.
  void BeforeRename(KcDrawingNode* node) { Drop(node); }
  void AfterRename(KcDrawingNode* node) { File(node); }
  // A node of the index is being destroyed.
  void Forget(KcDrawingNode* node) { Drop(node); }

  // Whether a node of the tree has the name (as stored, case ignored).
  bool HoldsName(const CString& name) const;
  // The first node of the tree, depth first from the roots, whose name (or
  // object name) equals the text without regard to case, as
  // KcDrawingNodeDLP::FindByProperty over the roots answers: one look-up,
  // or that walk when several nodes share the name.
  KcDrawingNode* Find(const CString& text, bool useObjectName) const;
  // The first free name made from the base as nodes are numbered: a base
  // that ends in digits is tried first, then its stem (the base without
  // them) followed by 1, 2, 3 ... Taken are the names of the tree and those
  // given (both compared without regard to case).
  CString MakeNumberedName(const CString& base, const KcNameSet* given) const;

  // Calls `visit` with each node filed under the text's object name: the
  // candidates for the text, which the caller compares as it needs.
  template <class Visit>
  void ForEachCandidate(const CString& text, Visit visit) const {
    const auto [first, last] = m_nodes.equal_range(KeyOf(text));
    for (auto at = first; at != last; ++at) {
      ++m_comparisons;
      visit(at->second);
    }
  }

  // How many nodes the look-ups compared, all told (for tests that the
  // index asks few).
  uint64_t GetComparisons() const { return m_comparisons; }

 private:
  // The hash a text's object name is filed under.
  static size_t KeyOf(const CString& text);
  void File(KcDrawingNode* node);
  void Drop(KcDrawingNode* node);
  // The counter of the stem of a name that ends in a number written as
  // numbered names write it, moved back to that number.
  void FreeNumber(const CString& name);

  KcDrawingLevel* m_level;
  const KcDrawingNodeDLP& m_roots;
  // Hash of the lower-case object name -> the nodes filed under it.
  std::unordered_multimap<size_t, KcDrawingNode*> m_nodes;
  // Lower-case stem -> the first number that may be free (a cache of what
  // the table holds).
  mutable std::unordered_map<std::string, int> m_nextNumber;
  mutable uint64_t m_comparisons = 0;
};
