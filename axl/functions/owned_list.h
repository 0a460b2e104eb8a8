// The lists of Axl's records that their holder owns: expression nodes of any
// family or of one, statements and level-of-detail segments. A list holds
// pointers only; the node, statement or method that holds it deletes the
// elements (DeleteAll) before the list.
//
// Archive form: version 256, the count (16-bit for node lists, 32-bit for
// statement and segment lists), then each element's reference. Reading
// checks the count against the bytes left, appends what it read, and on a
// damaged record deletes what it had read and passes the exception on.
#pragma once

#include <memory>
#include <type_traits>

#include "datapak/archive_bounds.h"
#include "datapak/ptr_list.h"
#include "datapak/xml_archive.h"

namespace korvane {
// The archive's 16-bit words as the function and statement records use them.
WORD ReadArchiveWord(CArchive& ar);
// Inline: every record begins with one, and most are a few bytes more.
inline void WriteArchiveWord(CArchive& ar, WORD value) { ar << value; }
// Reads a version word; any value but `accepted` raises the user exception.
void ExpectArchiveVersion(CArchive& ar, WORD accepted);
}  // namespace korvane

// A deep copy of one element: the families' Clone, or CloneFunction for a
// node of any family (an overload where Node is KcFunction).
template <class Node>
Node* CloneOwnedElement(const Node* node) {
  return node->Clone();
}

template <class Derived, class Node, class Count>
class TOwnedList : public TPtrList<Node>, public KcXMLizer {
 public:
  TOwnedList() = default;
  // Nodes taken from the heap that many at a time.
  explicit TOwnedList(int blockSize) : TPtrList<Node>(blockSize) {}
  // Copies the pointers, not the elements.
  TOwnedList(const TOwnedList& other) = default;
  ~TOwnedList() override { this->RemoveAll(); }

  // Deletes every element, then empties the list at once: a compiled
  // world's lists hold tens of thousands of statements, and unlinking their
  // nodes one at a time cost more than deleting them.
  void DeleteAll() {
    for (POSITION position = this->GetHeadPosition(); position != nullptr;) delete this->GetNext(position);
    this->RemoveAll();
  }

  // A new list of deep copies; null, with every copy made deleted, when one
  // comes back null.
  Derived* Clone() const {
    auto copy = std::make_unique<Derived>();
    for (POSITION position = this->GetHeadPosition(); position != nullptr;) {
      const Node* element = this->GetNext(position);
      if (element == nullptr) break;
      Node* clone = CloneOwnedElement(element);
      if (clone == nullptr) {
        copy->DeleteAll();
        return nullptr;
      }
      copy->AddTail(clone);
    }
    return copy.release();
  }

  void Serialize(CArchive& ar) override {
    if (ar.IsStoring()) {
      korvane::WriteArchiveWord(ar, 0x0100);
      Count count = 0;
      for (POSITION position = this->GetHeadPosition(); position != nullptr && this->GetNext(position);) ++count;
      ar << count;
      for (POSITION position = this->GetHeadPosition(); position != nullptr;) {
        const Node* element = this->GetNext(position);
        if (element == nullptr) break;
        ar << element;
      }
      return;
    }
    korvane::ExpectArchiveVersion(ar, 0x0100);
    Count count = 0;
    ar >> count;
    if constexpr (std::is_signed_v<Count>) {
      if (count < 0) AfxThrowUserException();
    }
    // Every reference takes at least its two-byte type.
    korvane::RequireArchiveBytes(ar, static_cast<ULONGLONG>(count) * 2);
    Derived read;
    try {
      for (Count i = 0; i < count; ++i) {
        Node* element = nullptr;
        ar >> element;
        // A null member cannot stand in a list: the walks stop at it.
        if (element != nullptr) read.AddTail(element);
      }
    } catch (...) {
      read.DeleteAll();
      throw;
    }
    while (!read.IsEmpty()) this->AddTail(read.RemoveHead());
  }
};
