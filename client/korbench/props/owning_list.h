// The lists of the studio's design records that own their elements
// (properties, property values, method sources, parameter settings,
// property interfaces): plain pointer lists whose holder deletes the
// elements, and the reading of their records, where each element stands in
// a tagged entry of at least two bytes after a count.
#pragma once

#include "datapak/archive_bounds.h"
#include "datapak/ptr_list.h"

template <class T>
class TOwningPtrList : public TPtrList<T> {
 public:
  TOwningPtrList() = default;
  TOwningPtrList(const TOwningPtrList&) = delete;
  TOwningPtrList& operator=(const TOwningPtrList&) = delete;

  // Deletes every element and empties the list.
  void DeleteAll() {
    while (!this->IsEmpty()) delete this->RemoveHead();
  }

  // Appends a copy (the element's Clone) of every element of the other
  // list; false at the first copy that cannot be made (those before stay).
  bool AppendCopies(const TPtrList<T>& other) {
    for (POSITION position = other.GetHeadPosition(); position != nullptr;) {
      T* copy = other.GetNext(position)->Clone();
      if (copy == nullptr) return false;
      this->AddTail(copy);
    }
    return true;
  }

  // A new list of copies; null, with nothing left allocated, when a copy
  // cannot be made.
  template <class List>
  static List* CopyOf(const List& other) {
    auto* copy = new List;
    if (!copy->AppendCopies(other)) {
      copy->DeleteAll();
      delete copy;
      return nullptr;
    }
    return copy;
  }
};

namespace korvane::studio {

// Reads `count` entries with `readEntry`, which answers a new element or
// null for an entry that holds none, and appends the elements to `list` in
// order. The count is checked against the bytes left first. When an entry
// fails, the elements read by this call are deleted and the exception goes
// on: the list is as it was.
template <class List, class ReadEntry>
void AppendReadEntries(CArchive& ar, ULONGLONG count, List& list, ReadEntry readEntry) {
  korvane::RequireArchiveBytes(ar, 2 * count);
  List read;
  try {
    for (ULONGLONG index = 0; index < count; ++index)
      if (auto* element = readEntry(ar)) read.AddTail(element);
  } catch (...) {
    read.DeleteAll();
    throw;
  }
  while (!read.IsEmpty()) list.AddTail(read.RemoveHead());
}

// The 16-bit count of a list record; a list too long for it is not written.
void WriteShortCount(CArchive& ar, INT_PTR count);

}  // namespace korvane::studio
