/*
 * Ties a name and a list of property descriptions to an object, and finds the entry that a name,
 * an object or a dotted path refers to. An entry holds a reference on its object from construction
 * to destruction. The searches walk from the head of the list and return the list's own pointer,
 * or null when nothing fits.
 */
#include "client/korbench/propsheet/property_interface.h"

#include "client/korbench/nodes/property_bag.h"

KcPropertyInterface::KcPropertyInterface(const CString& name, KcPropertyBag* object)
    : m_name(name), m_object(object) {
  if (m_object != nullptr) m_object->AddRef();
}

KcPropertyInterface::~KcPropertyInterface() {
  m_infos.RemoveAll();
  if (m_object != nullptr) m_object->Release();
}

void KcPropertyInterface::AddPropertyInfos(const KcPropertyInfoDLP& infos) {
  // Entries are appended to what is already there; repeated calls add up and duplicates are not
  // filtered.
  for (POSITION position = infos.GetHeadPosition(); position != nullptr;) m_infos.AddTail(infos.GetNext(position));
}

KcPropertyInterface* KcPropertyInterfaceDLP::Find(const CString& name) const {
  for (POSITION position = GetHeadPosition(); position != nullptr;) {
    KcPropertyInterface* entry = GetNext(position);
    if (entry->GetName().CompareNoCase(name) == 0) return entry;
  }
  return nullptr;
}

KcPropertyInterface* KcPropertyInterfaceDLP::FindByOwner(const KcPropertyBag* object) const {
  for (POSITION position = GetHeadPosition(); position != nullptr;) {
    KcPropertyInterface* entry = GetNext(position);
    if (entry->GetObject() == object) return entry;
  }
  return nullptr;
}

// The entry with the longest run of matching leading parts wins, and on a tie the earlier one
// stays. For the parts A, B, C the entry "A" scores 1 and "A.B" scores 2, so "A.B" is returned
// with matched = 2.
KcPropertyInterface* KcPropertyInterfaceDLP::FindBestMatch(const CStringArray& parts, int& matched) const {
  KcPropertyInterface* best = nullptr;
  matched = 0;
  const int count = static_cast<int>(parts.GetSize());
  for (POSITION position = GetHeadPosition(); position != nullptr && matched < count;) {
    KcPropertyInterface* entry = GetNext(position);
    // The entry's own name, part by part, against the leading parts.
    const CString& name = entry->GetName();
    int part = 0;
    int at = 0;
    while (part < count) {
      int dot = name.Find('.', at);
      const CString piece = dot < 0 ? name.Mid(at) : name.Mid(at, dot - at);
      if (piece.CompareNoCase(parts[part]) != 0) break;
      ++part;
      if (dot < 0) break;
      at = dot + 1;
      // A name longer than the formula's parts does not match.
      if (part == count) {
        part = 0;
        break;
      }
    }
    if (part > matched) {
      matched = part;
      best = entry;
    }
  }
  return best;
}
