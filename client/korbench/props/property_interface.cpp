#include "client/korbench/props/property_interface.h"

#include "client/korbench/props/property_bag.h"

#include <vector>

KcPropertyInterface::KcPropertyInterface(const CString& name, KcPropertyBag* object)
    : m_name(name), m_object(object) {
  if (m_object != nullptr) m_object->AddRef();
}

KcPropertyInterface::KcPropertyInterface(const KcPropertyInterface& other)
    : KcPropertyInterface(other.m_name, other.m_object) {
  AddPropertyInfos(other.m_infos);
}

KcPropertyInterface::~KcPropertyInterface() {
  m_infos.RemoveAll();
  if (m_object != nullptr) m_object->Release();
}

void KcPropertyInterface::AddPropertyInfos(const KcPropertyInfoDLP& infos) {
  for (POSITION position = infos.GetHeadPosition(); position != nullptr;) m_infos.AddTail(infos.GetNext(position));
}

void KcPropertyInterface::SetPropertyInfos(const KcPropertyInfoDLP& infos) {
  // Held first, so that a description in both lists outlives the swap.
  KcPropertyInfoDLP previous;
  for (POSITION position = m_infos.GetHeadPosition(); position != nullptr;) previous.AddTail(m_infos.GetNext(position));
  m_infos.RemoveAll();
  AddPropertyInfos(infos);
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

namespace property_interface_rules {

char FoldAscii(char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c; }

// Whether the piece of a name equals the part without regard to case:
// ASCII is folded in place, anything else compared as the strings do.
bool PieceEqualsNoCase(const char* piece, int length, const CString& part, bool partAscii) {
  bool ascii = partAscii;
  for (int i = 0; i < length && ascii; ++i) ascii = static_cast<unsigned char>(piece[i]) < 0x80;
  if (!ascii) return CString(piece, length).CompareNoCase(part) == 0;
  if (length != part.GetLength()) return false;
  for (int i = 0; i < length; ++i)
    if (FoldAscii(piece[i]) != FoldAscii(part[i])) return false;
  return true;
}

// The number of parts of the dotted name when they all equal the leading
// parts given, else 0.
int MatchedParts(const CString& name, const CStringArray& parts, const std::vector<bool>& partAscii) {
  const int count = static_cast<int>(parts.GetSize());
  const char* text = name.GetString();
  const int length = name.GetLength();
  // Most names differ from the first part in length or first letter.
  if (partAscii[0] && length > 0 && static_cast<unsigned char>(text[0]) < 0x80 &&
      FoldAscii(text[0]) != FoldAscii(parts[0][0]))
    return 0;
  int part = 0;
  int at = 0;
  while (part < count) {
    int dot = at;
    while (dot < length && text[dot] != '.') ++dot;
    if (!PieceEqualsNoCase(text + at, dot - at, parts[part], partAscii[static_cast<size_t>(part)])) return 0;
    ++part;
    if (dot >= length) return part;
    at = dot + 1;
  }
  // The name has more parts than were given.
  return 0;
}

}  // namespace property_interface_rules

KcPropertyInterface* KcPropertyInterfaceDLP::FindBestMatch(const CStringArray& parts, int& matched) const {
  KcPropertyInterface* best = nullptr;
  matched = 0;
  const int count = static_cast<int>(parts.GetSize());
  std::vector<bool> partAscii(static_cast<size_t>(count), true);
  for (int i = 0; i < count; ++i) {
    if (parts[i].IsEmpty()) return nullptr;
    for (int k = 0; k < parts[i].GetLength(); ++k)
      if (static_cast<unsigned char>(parts[i][k]) >= 0x80) partAscii[static_cast<size_t>(i)] = false;
  }
  for (POSITION position = GetHeadPosition(); position != nullptr && matched < count;) {
    KcPropertyInterface* entry = GetNext(position);
    const int part = property_interface_rules::MatchedParts(entry->GetName(), parts, partAscii);
    if (part > matched) {
      matched = part;
      best = entry;
    }
  }
  return best;
}
