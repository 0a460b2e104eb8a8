// Member definitions of TFtnOperands (operand_kinds.h). Included by the
// families' sources only, which instantiate the kinds they have; every
// operand family must be complete there.
#pragma once

#include <memory>

#include "axl/functions/operand_kinds.h"
#include "axl/functions/shared_kinds_impl.h"

template <class Family, int Kind, class... Operands>
TFtnOperands<Family, Kind, Operands...>::TFtnOperands(const TFtnOperands& other) : Family() {
  // Clones the operands in order; a missing one stays null, so the copy has the same gaps as the
  // source.
  std::apply(
      [this](auto*... from) {
        m_operands = std::make_tuple(
            static_cast<Operands*>(from != nullptr ? from->Clone() : nullptr)...);
      },
      other.m_operands);
}

template <class Family, int Kind, class... Operands>
TFtnOperands<Family, Kind, Operands...>::~TFtnOperands() {
  std::apply([](auto*... operand) { (delete operand, ...); }, m_operands);
}

template <class Family, int Kind, class... Operands>
void TFtnOperands<Family, Kind, Operands...>::StoreXML(KcXMLArchive& archive) const {
  std::apply([&archive](const auto*... operand) { (StoreOperandXML(archive, operand), ...); },
             m_operands);
}

template <class Family, int Kind, class... Operands>
bool TFtnOperands<Family, Kind, Operands...>::ContainsLookupFunction() const {
  return std::apply(
      [](const auto*... operand) {
        return ((operand != nullptr && operand->ContainsLookupFunction()) || ...);
      },
      m_operands);
}

template <class Family, int Kind, class... Operands>
bool TFtnOperands<Family, Kind, Operands...>::IsConstant() const {
  // A missing operand counts as constant, so a node whose operands are all null is constant too,
  // although WriteCall gives null for it.
  return std::apply(
      [](const auto*... operand) { return ((operand == nullptr || operand->IsConstant()) && ...); },
      m_operands);
}

template <class Family, int Kind, class... Operands>
bool TFtnOperands<Family, Kind, Operands...>::Traverse(KcFunctionVisitor* visitor) const {
  // The node is visited before its operands. False from the visitor ends the whole walk, not just
  // this branch, because a parent's && chain stops on it as well.
  if (!Family::VisitFamily(visitor, this)) return false;
  return std::apply(
      [visitor](const auto*... operand) {
        return ((operand == nullptr || operand->Traverse(visitor)) && ...);
      },
      m_operands);
}

template <class Family, int Kind, class... Operands>
void TFtnOperands<Family, Kind, Operands...>::Serialize(CArchive& ar) {
  Family::Serialize(ar);
  if (ar.IsStoring()) {
    korvane::WriteArchiveWord(ar, 0x0100);
    // The static type of each slot picks the operator and no family tag is written here, so a
    // record can be read back only while the Operands list keeps the same families in the same
    // order.
    std::apply([&ar](const auto*... operand) { ((ar << operand), ...); }, m_operands);
    return;
  }
  // Raises its exception before any operand is deleted, so a refused version leaves the held
  // operands as they were.
  korvane::ExpectArchiveVersion(ar, 0x0100);
  // Each member replaces what the node held; a failed one leaves it null.
  std::apply(
      [&ar](auto*&... operand) {
        ((delete operand, operand = nullptr, ar >> operand), ...);
      },
      m_operands);
}

// The caller owns the returned string. With the name Point and operands that write 1 and 2, the
// result is Point(1, 2).
template <class Family, int Kind, class... Operands>
CString* TFtnOperands<Family, Kind, Operands...>::WriteCall(const char* name) const {
  CString text(name);
  text += "(";
  bool first = true;
  const bool written = std::apply(
      [&](const auto*... operand) {
        auto append = [&](const KcFunction* node) {
          CString part;
          if (node == nullptr || !node->Write(part)) return false;
          if (!first) text += ", ";
          first = false;
          text += part;
          return true;
        };
        // Runs left to right, which gives the argument order, and stops at the first failure; the
        // partial text is then dropped.
        return (append(operand) && ...);
      },
      m_operands);
  if (!written) return nullptr;
  text += ")";
  return new CString(text);
}

// ------------------------------------------------------------- node lists

template <class Family, int Kind, class List>
TFtnNodeList<Family, Kind, List>::TFtnNodeList(const TFtnNodeList& other)
    : Family(), m_list(other.m_list->Clone()) {
  // The other methods use m_list without a null test, so construction must not finish with a null
  // list.
  if (m_list == nullptr) AfxThrowMemoryException();
}

template <class Family, int Kind, class List>
TFtnNodeList<Family, Kind, List>::~TFtnNodeList() {
  // The elements go first: an owned list's destructor only drops its pointers and would leave the
  // nodes allocated.
  m_list->DeleteAll();
  delete m_list;
}

template <class Family, int Kind, class List>
void TFtnNodeList<Family, Kind, List>::StoreXML(KcXMLArchive& archive) const {
  archive.Store("args", *m_list);
}

template <class Family, int Kind, class List>
bool TFtnNodeList<Family, Kind, List>::ContainsLookupFunction() const {
  for (POSITION position = m_list->GetHeadPosition(); position != nullptr;) {
    const auto* node = m_list->GetNext(position);
    if (node != nullptr && node->ContainsLookupFunction()) return true;
  }
  return false;
}

template <class Family, int Kind, class List>
bool TFtnNodeList<Family, Kind, List>::IsConstant() const {
  // One varying element settles the answer; null elements are skipped, and an empty list is
  // constant.
  for (POSITION position = m_list->GetHeadPosition(); position != nullptr;) {
    const auto* node = m_list->GetNext(position);
    if (node != nullptr && !node->IsConstant()) return false;
  }
  return true;
}

template <class Family, int Kind, class List>
bool TFtnNodeList<Family, Kind, List>::Traverse(KcFunctionVisitor* visitor) const {
  if (!Family::VisitFamily(visitor, this)) return false;
  for (POSITION position = m_list->GetHeadPosition(); position != nullptr;) {
    const auto* node = m_list->GetNext(position);
    if (node != nullptr && !node->Traverse(visitor)) return false;
  }
  return true;
}

template <class Family, int Kind, class List>
void TFtnNodeList<Family, Kind, List>::Serialize(CArchive& ar) {
  Family::Serialize(ar);
  if (ar.IsStoring())
    korvane::WriteArchiveWord(ar, 0x0100);
  else
    korvane::ExpectArchiveVersion(ar, 0x0100);
  // The list writes its own version word after the kind's. On reading, an owned list appends to
  // what it holds, so nodes already here stay in front of the new ones.
  m_list->Serialize(ar);
}

// With an opening bracket, a comma and space, and a closing bracket, the texts a and b give (a,
// b). An empty list gives prefix and suffix alone, not null. The caller owns the string.
template <class Family, int Kind, class List>
CString* TFtnNodeList<Family, Kind, List>::WriteJoined(const char* prefix, const char* separator,
                                                       const char* suffix) const {
  CString text(prefix);
  bool first = true;
  for (POSITION position = m_list->GetHeadPosition(); position != nullptr;) {
    const auto* node = m_list->GetNext(position);
    CString part;
    // A null element is a failure here, while the walks above skip it: the text would otherwise
    // lack an item without notice.
    if (node == nullptr || !node->Write(part)) return nullptr;
    if (!first) text += separator;
    first = false;
    text += part;
  }
  text += suffix;
  return new CString(text);
}
