/*
 * Checks the stored form of the workbook lists and who owns their items. A small item class with a
 * four-byte record is written to and read from byte arrays through an archive, so the expected
 * bytes can be spelled out by hand. The record is a version word, a count word and then the items.
 * Further tests cover refused items, damaged input, the limit of the count and the pointer sharing
 * of copied lists.
 */
#include "workbook/workbook_list.h"

#include <gtest/gtest.h>

#include "platform/afx/tests/archive_bytes.h"

namespace KORVANE_FILE_NAMESPACE {

using korvane::test::Bytes;
using korvane::test::Cat;
using korvane::test::LE;
using korvane::test::Load;
using korvane::test::Store;

// An item whose record is its version word and one number.
class TestItem : public CObject {
 public:
  TestItem() = default;
  explicit TestItem(WORD wValue) : m_wValue(wValue) {}
  void Serialize(CArchive& ar) override {
    if (ar.IsStoring()) {
      ar << static_cast<WORD>(0x0100) << m_wValue;
    } else {
      WORD wVersion = 0;
      ar >> wVersion >> m_wValue;
    }
  }
  WORD m_wValue = 0;
};

// Frees its items itself, because the stored list does not: a test below fills a plain stored list
// with pointers to one item on the stack.
class TestItemList : public TWorkbookStoredList<TestItem> {
 public:
  ~TestItemList() override {
    while (!IsEmpty()) delete RemoveHead();
  }
};

// Like the foreign-key list: items read back as 0 are dropped.
class DroppingList : public TestItemList {
 protected:
  // The list asks this for each item it has read; on false it deletes the item instead of
  // appending it.
  bool AcceptLoaded(const TestItem* pItem) const override { return pItem->m_wValue != 0; }
};

// Words are little-endian, so Item(7) is the four bytes 00 01 07 00.
Bytes Item(WORD wValue) { return Cat({LE<WORD>(0x0100), LE<WORD>(wValue)}); }

TEST(WorkbookListTest, EmptyListIsVersionAndZeroCount) {
  TestItemList list;
  EXPECT_EQ(Store([&](CArchive& ar) { list.Serialize(ar); }), (Bytes{0x00, 0x01, 0x00, 0x00}));
}

TEST(WorkbookListTest, StoresItemsInOrderAndLoadingAppends) {
  TestItemList list;
  list.AddTail(new TestItem(7));
  list.AddTail(new TestItem(9));
  const Bytes bytes = Store([&](CArchive& ar) { list.Serialize(ar); });
  EXPECT_EQ(bytes, Cat({LE<WORD>(0x0100), LE<WORD>(2), Item(7), Item(9)}));

  TestItemList loaded;
  Load(bytes, [&](CArchive& ar) { loaded.Serialize(ar); });
  // Loading does not clear the list first: two items read twice give four, with 7 still at the
  // head and 9 at the tail.
  Load(bytes, [&](CArchive& ar) { loaded.Serialize(ar); });
  ASSERT_EQ(loaded.GetCount(), 4);
  EXPECT_EQ(loaded.GetHead()->m_wValue, 7);
  EXPECT_EQ(loaded.GetTail()->m_wValue, 9);
}

TEST(WorkbookListTest, RefusedItemsAreDeletedNotAppended) {
  DroppingList loaded;
  // The count of 3 includes the item that will be dropped. Its record must still be read in full,
  // or the item after it would start at the wrong byte.
  Load(Cat({LE<WORD>(0x0100), LE<WORD>(3), Item(1), Item(0), Item(2)}),
       [&](CArchive& ar) { loaded.Serialize(ar); });
  ASSERT_EQ(loaded.GetCount(), 2);
  EXPECT_EQ(loaded.GetTail()->m_wValue, 2);
}

TEST(WorkbookListTest, DamagedRecordsAreRefused) {
  // Another version raises the user exception.
  TestItemList list;
  try {
    Load(Cat({LE<WORD>(0x0101), LE<WORD>(0)}), [&](CArchive& ar) { list.Serialize(ar); });
    FAIL() << "version 0x0101 was read";
  } catch (CUserException* e) {
    // These exceptions are thrown as pointers, so whoever catches one has to call Delete on it.
    e->Delete();
  }
  // A count beyond the bytes left is refused before any item is made.
  try {
    // Just the four bytes of one item follow the count. That item alone could be read, so the
    // empty list at the end shows the count is checked first.
    Load(Cat({LE<WORD>(0x0100), LE<WORD>(0xFFFF), Item(1)}), [&](CArchive& ar) { list.Serialize(ar); });
    FAIL() << "a count of 65535 was read from six bytes";
  } catch (CArchiveException* e) {
    e->Delete();
  }
  EXPECT_TRUE(list.IsEmpty());
}

TEST(WorkbookListTest, ListBeyondTheCountWidthIsRefusedWhenStored) {
  TestItemList list;
  TestItem item;
  TWorkbookStoredList<TestItem> borrowed;  // the same item, 65,536 times
  // The count is stored in a word, which ends at 65,535; one item more would wrap to 0.
  for (int i = 0; i < 0x10000; ++i) borrowed.AddTail(&item);
  try {
    Store([&](CArchive& ar) { borrowed.Serialize(ar); });
    FAIL() << "a list of 65,536 items was stored";
  } catch (CUserException* e) {
    e->Delete();
  }
  borrowed.RemoveHead();
  // At 65,535 items the list fits again: 4 bytes of header plus 65,535 times 4 make 262,144 bytes.
  EXPECT_EQ(Store([&](CArchive& ar) { borrowed.Serialize(ar); }).size(), 4u + 0xFFFF * 4u);
}

TEST(WorkbookListTest, CopiesShareItemsAndSortFlags) {
  TWorkbookSortableList<TWorkbookStoredList<TestItem>> list;
  EXPECT_FALSE(list.IsSorted());
  EXPECT_FALSE(list.IsUseAliasForSort());
  TestItem item(3);
  list.AddTail(&item);
  list.SetSorted(true);
  list.SetUseAliasForSort(true);
  // Copying duplicates the pointers and both sort flags but not the items, so both lists refer to
  // the same stack item and neither frees it.
  TWorkbookSortableList<TWorkbookStoredList<TestItem>> copy(list);
  EXPECT_TRUE(copy.IsSorted());
  EXPECT_TRUE(copy.IsUseAliasForSort());
  EXPECT_EQ(copy.GetHead(), &item);
  // The cast to a const list selects the read-only iterator, whose Remove returns null and leaves
  // the list as it was.
  TWorkbookItemListIter<TestItem> iter(&static_cast<const TPtrList<TestItem>&>(copy));
  EXPECT_EQ(iter.CurrentItem(), &item);
  EXPECT_EQ(iter.Remove(), nullptr);  // read-only
  EXPECT_EQ(copy.GetCount(), 1);
}

}  // namespace
