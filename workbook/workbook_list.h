// The lists of workbook items: typed pointer lists that never copy their items,
// with the record framing shared by every stored list (a 16-bit version 0x0100,
// a 16-bit count, then each item's record in list order) and the flags of the
// lists that can be sorted.
//
// A list holds at most 65,535 items, the width of its stored count: storing a
// longer list is refused with the class library's user exception rather than
// writing a count that wraps. A count read back is checked against the bytes
// the archive still holds (every item record is at least its version word)
// before any item is made.
#pragma once

#include "datapak/archive_bounds.h"
#include "datapak/ptr_list.h"
#include "platform/afx/afx.h"

// An unstored list of workbook items: the item pointers in order, nothing more.
template <class T>
class TWorkbookItemList : public TPtrList<T> {};

// The read-only iterator that every workbook list comes with.
template <class T>
using TWorkbookItemListIter = TPtrListIterator<T>;

// A list stored with the common framing. Loading constructs each item with its
// default constructor and lets it read its record; `AcceptLoaded` decides
// whether a read item joins the list (the foreign-key list drops keys flagged
// bad) and deletes the items it refuses.
template <class T>
class TWorkbookStoredList : public TPtrList<T> {
 public:
  static constexpr WORD kListVersion = 0x0100;
  static constexpr INT_PTR kMaxStoredItems = 0xFFFF;
  // The least bytes an item record takes: its own version word.
  static constexpr ULONGLONG kMinItemRecordBytes = 2;

  TWorkbookStoredList() = default;
  TWorkbookStoredList(const TWorkbookStoredList&) = default;
  TWorkbookStoredList& operator=(const TWorkbookStoredList&) = default;

  void Serialize(CArchive& ar) override {
    if (ar.IsStoring()) {
      if (this->GetCount() > kMaxStoredItems) AfxThrowUserException();
      ar << kListVersion << static_cast<WORD>(this->GetCount());
      for (POSITION position = this->GetHeadPosition(); position != nullptr;)
        this->GetNext(position)->Serialize(ar);
      return;
    }
    WORD wVersion = 0;
    ar >> wVersion;
    if (wVersion != kListVersion) AfxThrowUserException();
    WORD wCount = 0;
    ar >> wCount;
    korvane::RequireArchiveBytes(ar, wCount * kMinItemRecordBytes);
    for (WORD wIndex = 0; wIndex < wCount; ++wIndex) {
      T* pItem = NewItem();
      try {
        pItem->Serialize(ar);
      } catch (...) {
        delete pItem;
        throw;
      }
      if (AcceptLoaded(pItem))
        this->AddTail(pItem);
      else
        delete pItem;
    }
  }

 protected:
  virtual T* NewItem() const { return new T(); }
  virtual bool AcceptLoaded(const T*) const { return true; }
};

// The flags of the lists that can be sorted (tables and queries): whether the
// list is kept sorted and whether sorting uses aliases; both false when new and
// copied with the pointers.
template <class TList>
class TWorkbookSortableList : public TList {
 public:
  bool IsSorted() const { return m_bSorted; }
  void SetSorted(bool bSorted) { m_bSorted = bSorted; }
  bool IsUseAliasForSort() const { return m_bUseAliasForSort; }
  void SetUseAliasForSort(bool bUseAlias) { m_bUseAliasForSort = bUseAlias; }

 private:
  bool m_bSorted = false;
  bool m_bUseAliasForSort = false;
};
