/*
 * Keeps the entries that place a level's nodes under the locator of none, one or several axes, and
 * looks them up by axis names, whose order does not matter. A bound entry works with the node
 * pointers in m_nodes; copying and reading fill only m_nodeNames, and RebindNodes must then turn
 * these names into pointers. Storing and copying take the names from m_nodes, so an entry has to
 * be bound before either. Axis names are compared exactly, node names without regard to case.
 */
#include "client/korbench/scene/axis_locator_map.h"

#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>

#include "axl/functions/owned_list.h"
#include "axl/stmts/context_stmts.h"
#include "client/korbench/scene/scene_format_error.h"
#include "datapak/archive_bounds.h"
#include "platform/afx/utf8_case.h"

namespace {

constexpr WORD kEntryVersion = 0x0100;
constexpr WORD kMapVersion = 0x0100;

std::string LowerCaseName(const CString& name) {
  return korvane::Utf8ToLower(std::string_view(name.GetString(), static_cast<size_t>(name.GetLength())));
}

// Case counts here, unlike in RebindNodes: "Time" does not match "time".
bool HoldsName(const KcStringDLP& names, const CString& name) {
  for (POSITION position = names.GetHeadPosition(); position != nullptr;)
    if (*names.GetNext(position) == name) return true;
  return false;
}

}  // namespace

KcAxisLocatorMap::KcAxisLocatorMap(KcDrawingNode* xAxis, KcDrawingNode* yAxis) {
  for (KcDrawingNode* axis : {xAxis, yAxis})
    if (axis != nullptr) m_axisNames.AddTail(new CString(axis->GetName()));
}

KcAxisLocatorMap::KcAxisLocatorMap(const KcAxisLocatorMap& other) {
  for (POSITION position = other.m_axisNames.GetHeadPosition(); position != nullptr;)
    m_axisNames.AddTail(new CString(*other.m_axisNames.GetNext(position)));
  for (POSITION position = other.m_nodes.GetHeadPosition(); position != nullptr;)
    m_nodeNames.AddTail(new CString(other.m_nodes.GetNext(position)->GetName()));
}

KcAxisLocatorMap::~KcAxisLocatorMap() {
  // Assigning no strings deletes those held.
  const CStringArray none;
  m_axisNames = none;
  m_nodeNames = none;
  m_nodes.RemoveAll();
}

void KcAxisLocatorMap::Serialize(CArchive& ar) {
  if (ar.IsStoring()) {
    ar << kEntryVersion;
    m_axisNames.Serialize(ar);
    // The names come from the nodes themselves, so a node renamed since the entry was bound is
    // stored under its current name.
    ar << static_cast<uint32_t>(m_nodes.GetCount());
    for (POSITION position = m_nodes.GetHeadPosition(); position != nullptr;) ar << m_nodes.GetNext(position)->GetName();
    return;
  }
  if (korvane::ReadArchiveWord(ar) != kEntryVersion) ThrowSceneFormatError();
  m_axisNames.Serialize(ar);
  uint32_t count = 0;
  ar >> count;
  // Asks for one byte per name, the least a stored string takes, so that a false count fails
  // before the loop starts.
  korvane::RequireArchiveBytes(ar, count);
  for (uint32_t i = 0; i < count; ++i) {
    CString name;
    korvane::ReadArchiveString(ar, name);
    m_nodeNames.AddTail(new CString(name));
  }
}

// Equal counts and a one-way search are enough as long as no entry repeats a name: "X", "Y" equals
// "Y", "X", while "X" alone differs by count. The nodes are not compared.
bool KcAxisLocatorMap::Equals(const KcAxisLocatorMap& other) const {
  if (&other == this) return true;
  if (m_axisNames.GetCount() != other.m_axisNames.GetCount()) return false;
  for (POSITION position = m_axisNames.GetHeadPosition(); position != nullptr;)
    if (!HoldsName(other.m_axisNames, *m_axisNames.GetNext(position))) return false;
  return true;
}

KcStmtSetActiveLocator* KcAxisLocatorMap::CreateSetActiveLocator() const {
  if (m_axisNames.IsEmpty()) return new KcStmtSetActiveLocator();
  auto* names = new KcStringDLP;
  for (POSITION position = m_axisNames.GetHeadPosition(); position != nullptr;)
    names->AddTail(new CString(MakeObjectName(*m_axisNames.GetNext(position))));
  return new KcStmtSetActiveLocator(names);
}

// The stored names are kept, so this can run again when the children change; each run starts from
// an empty m_nodes.
bool KcAxisLocatorMap::RebindNodes(const KcDrawingNodeDLP& children) {
  m_nodes.RemoveAll();
  // Every child by its lower-case name (two names equal but for case have
  // one lower-case form), the first of a name winning as in a search of the
  // list: a level's names are looked up at once instead of each by a walk.
  std::unordered_map<std::string, KcDrawingNode*> byName;
  byName.reserve(static_cast<size_t>(children.GetCount()));
  for (POSITION position = children.GetHeadPosition(); position != nullptr;) {
    KcDrawingNode* child = children.GetNext(position);
    byName.emplace(LowerCaseName(child->GetName()), child);
  }
  // Two stored names that differ only in case find the same child, which is then taken once and
  // not reported as missing.
  std::unordered_set<KcDrawingNode*> taken;
  bool all = true;
  for (POSITION position = m_nodeNames.GetHeadPosition(); position != nullptr;) {
    const auto found = byName.find(LowerCaseName(*m_nodeNames.GetNext(position)));
    if (found == byName.end()) {
      all = false;
    } else if (taken.insert(found->second).second) {
      m_nodes.AddTail(found->second);
    }
  }
  return all;
}

// Call it after the axis has its new name. Without it FindByNames would no longer match the entry
// and, when asked to create, would append a second one for the same axes.
void KcAxisLocatorMap::RenameAxis(KcDrawingNode* axis, const CString& oldName) {
  for (POSITION position = m_axisNames.GetHeadPosition(); position != nullptr;) {
    CString* name = m_axisNames.GetNext(position);
    if (*name == oldName) {
      *name = axis->GetName();
      return;
    }
  }
}

CString KcAxisLocatorMap::GetAxisText() const {
  CString text;
  for (POSITION position = m_axisNames.GetHeadPosition(); position != nullptr;) {
    if (!text.IsEmpty()) text += ",";
    text += *m_axisNames.GetNext(position);
  }
  return text;
}

// ------------------------------------------------------------------ the map

void KcAxisLocatorMapDLP::Serialize(CArchive& ar) {
  if (ar.IsStoring()) {
    ar << kMapVersion << static_cast<uint32_t>(GetCount());
    for (POSITION position = GetHeadPosition(); position != nullptr;) GetNext(position)->Serialize(ar);
    return;
  }
  if (korvane::ReadArchiveWord(ar) != kMapVersion) ThrowSceneFormatError();
  uint32_t count = 0;
  // At 10 bytes an entry, a count of 500 needs 5000 bytes left; the 64-bit product cannot wrap for
  // a large count.
  ar >> count;
  // An entry takes at least 2 + 4 + 4 bytes.
  korvane::RequireArchiveBytes(ar, 10ull * count);
  for (uint32_t i = 0; i < count; ++i) {
    auto* entry = new KcAxisLocatorMap;
    // In the list before it is read, so that the list deletes the entry if reading throws.
    AddTail(entry);
    entry->Serialize(ar);
  }
}

KcAxisLocatorMap* KcAxisLocatorMapDLP::Find(KcDrawingNode* xAxis, KcDrawingNode* yAxis, bool create) {
  CStringArray names;
  for (KcDrawingNode* axis : {xAxis, yAxis})
    if (axis != nullptr) names.Add(axis->GetName());
  return FindByNames(names, create);
}

KcAxisLocatorMap* KcAxisLocatorMapDLP::FindByNames(const CStringArray& axisNames, bool create) {
  const INT_PTR count = axisNames.GetSize();
  for (POSITION position = GetHeadPosition(); position != nullptr;) {
    KcAxisLocatorMap* entry = GetNext(position);
    if (entry->m_axisNames.GetCount() != count) continue;
    bool same = true;
    // With no names the loop does not run and the first entry without axes matches.
    for (INT_PTR i = 0; i < count && same; ++i) same = HoldsName(entry->m_axisNames, axisNames[i]);
    if (same) return entry;
  }
  if (!create) return nullptr;
  auto* entry = new KcAxisLocatorMap;
  for (INT_PTR i = 0; i < count; ++i) entry->m_axisNames.AddTail(new CString(axisNames[i]));
  AddTail(entry);
  return entry;
}

KcAxisLocatorMap* KcAxisLocatorMapDLP::FindForAxes(const KcDrawingNodeDLP& axes) {
  CStringArray names;
  for (POSITION position = axes.GetHeadPosition(); position != nullptr;) names.Add(axes.GetNext(position)->GetName());
  return FindByNames(names, true);
}

KcAxisLocatorMap* KcAxisLocatorMapDLP::FindByNode(const KcDrawingNode* node, bool deep) const {
  for (POSITION position = GetHeadPosition(); position != nullptr;) {
    KcAxisLocatorMap* entry = GetNext(position);
    if (deep) {
      // The name only narrows the search: a different node of the same name does not count, and
      // the search goes on to the next entry.
      if (entry->m_nodes.FindByProperty(node->GetName(), false) == node) return entry;
    } else if (entry->m_nodes.Find(const_cast<KcDrawingNode*>(node)) != nullptr) {
      return entry;
    }
  }
  return nullptr;
}
