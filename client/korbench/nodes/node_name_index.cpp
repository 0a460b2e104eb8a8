/*
 * Files the nodes of a tree in a hash table and answers from it whether a name is taken, which
 * node has it and which numbered name is free. File and Drop are the only ways a single node
 * enters or leaves, and they keep the table, the node's back pointer and its stored hash in step.
 * Drop also lowers the counters from which MakeNumberedName starts.
 */
#include "client/korbench/nodes/node_name_index.h"

#include <string_view>

#include "client/korbench/nodes/drawing_node.h"
#include "client/korbench/nodes/groups/group_node.h"
#include "client/korbench/project/unique_name.h"
#include "platform/afx/utf8_case.h"

namespace {

size_t HashOfObjectName(const CString& objectName) {
  return korvane::Utf8HashNoCase(std::string_view(objectName.GetString(), static_cast<size_t>(objectName.GetLength())));
}

// The length of the name without its trailing decimal digits.
int StemLength(const CString& name) {
  // "Box12" gives 3, and a name of digits alone gives 0.
  int length = name.GetLength();
  while (length > 0 && name[length - 1] >= '0' && name[length - 1] <= '9') --length;
  return length;
}

// The candidate of a stem and a number, as numbered names are written.
CString Numbered(const CString& stem, int number) {
  CString digits;
  digits.Format("%d", number);
  return stem + digits;
}

}  // namespace

KcNodeNameIndex::~KcNodeNameIndex() { Clear(); }

size_t KcNodeNameIndex::KeyOf(const CString& text) { return HashOfObjectName(MakeObjectName(text)); }

void KcNodeNameIndex::File(KcDrawingNode* node) {
  if (node->m_nameIndex == this) return;
  // The other index finds the node by m_nameHash, so it must let go before the hash is overwritten
  // below.
  if (node->m_nameIndex != nullptr) node->m_nameIndex->Drop(node);
  node->m_nameIndex = this;
  node->m_nameHash = HashOfObjectName(node->GetObjectName());
  m_nodes.emplace(node->m_nameHash, node);
}

void KcNodeNameIndex::Drop(KcDrawingNode* node) {
  if (node->m_nameIndex != this) return;
  // Searches by the hash kept at filing; different nodes can share it, so the pointer decides.
  const auto [first, last] = m_nodes.equal_range(node->m_nameHash);
  for (auto at = first; at != last; ++at) {
    if (at->second != node) continue;
    // Erasing invalidates the iterator, so the loop has to end here.
    m_nodes.erase(at);
    break;
  }
  node->m_nameIndex = nullptr;
  // Reads the name being given up, which is why a rename must drop the node before changing it.
  FreeNumber(node->GetNodeName());
}

void KcNodeNameIndex::FreeNumber(const CString& name) {
  if (m_nextNumber.empty()) return;
  const int stem = StemLength(name);
  // Nine digits at most keep the number within an int.
  const int digits = name.GetLength() - stem;
  // Numbered names write their numbers without leading zeros, 1 and up.
  if (digits == 0 || digits > 9 || name[stem] == '0') return;
  const auto counter = m_nextNumber.find(KcNameSet::Key(name.Left(stem)));
  if (counter == m_nextNumber.end()) return;
  int number = 0;
  for (int at = stem; at < name.GetLength(); ++at) number = number * 10 + (name[at] - '0');
  // With the counter at 6, losing "Box3" moves it to 3, while losing "Box8" leaves it at 6.
  if (number < counter->second) counter->second = number;
}

// The children are walked even when the group itself is already filed, so those not yet in the
// index are picked up.
void KcNodeNameIndex::AddTree(KcDrawingNode* node) {
  if (node == nullptr) return;
  File(node);
  if (!node->IsGroup()) return;
  const KcDrawingNodeDLP& children = static_cast<KcGroupNode*>(node)->GetChildren();
  for (POSITION position = children.GetHeadPosition(); position != nullptr;) AddTree(children.GetNext(position));
}

void KcNodeNameIndex::RemoveTree(KcDrawingNode* node) {
  if (node == nullptr) return;
  Drop(node);
  if (!node->IsGroup()) return;
  const KcDrawingNodeDLP& children = static_cast<KcGroupNode*>(node)->GetChildren();
  for (POSITION position = children.GetHeadPosition(); position != nullptr;) RemoveTree(children.GetNext(position));
}

void KcNodeNameIndex::Clear() {
  // The back pointers go first, while the table can still reach the nodes; a node left pointing
  // here would later call an index that no longer holds it.
  for (const auto& [hash, node] : m_nodes) node->m_nameIndex = nullptr;
  m_nodes.clear();
  m_nextNumber.clear();
}

bool KcNodeNameIndex::HoldsName(const CString& name) const {
  const auto [first, last] = m_nodes.equal_range(KeyOf(name));
  for (auto at = first; at != last; ++at) {
    ++m_comparisons;
    // An equal hash does not prove an equal name, so the stored names are compared.
    if (at->second->GetNodeName().CompareNoCase(name) == 0) return true;
  }
  return false;
}

KcDrawingNode* KcNodeNameIndex::Find(const CString& text, bool useObjectName) const {
  KcDrawingNode* found = nullptr;
  bool several = false;
  ForEachCandidate(text, [&](KcDrawingNode* node) {
    const CString& candidate = useObjectName ? node->GetObjectName() : node->GetNodeName();
    if (candidate.CompareNoCase(text) != 0) return;
    several = several || found != nullptr;
    found = node;
  });
  // Which of several comes first only the walk can tell.
  return several ? m_roots.FindByProperty(text, useObjectName) : found;
}

CString KcNodeNameIndex::MakeNumberedName(const CString& base, const KcNameSet* given) const {
  const auto taken = [&](const CString& name) { return HoldsName(name) || (given != nullptr && given->Contains(name)); };
  const CString stem = base.Left(StemLength(base));
  // "Box7" is returned as it is when free. A base without digits skips this step, so "Box" gives
  // "Box1" even if "Box" is free.
  if (stem.GetLength() < base.GetLength() && !taken(base)) return base;
  // Every number below the counter names a node of the tree; the names
  // given are skipped over without moving it.
  int& next = m_nextNumber.emplace(KcNameSet::Key(stem), 1).first->second;
  while (HoldsName(Numbered(stem, next))) ++next;
  // With Box1 and Box2 in the tree and Box3 among the given names, the counter stops at 3 and the
  // answer is Box4. The counter stays at 3, as the tree does not hold Box3.
  for (int number = next;; ++number) {
    CString candidate = Numbered(stem, number);
    if (!taken(candidate)) return candidate;
  }
}
