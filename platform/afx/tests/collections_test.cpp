/*
 * Exercises the lists, growable arrays and hash maps of the class library, first as containers in
 * memory and then through the bytes they write to an archive. The list and map tests flatten a
 * container into a standard vector or map by walking its positions, so that contents and order can
 * be compared in one expectation. The array tests look at the allocation itself through a template
 * that makes inherited members public. The serialization tests store a container into a byte
 * vector, compare it with the exact expected bytes, and load the same bytes into a fresh
 * container.
 */
#include "platform/afx/collections.h"

#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>
#include <vector>

#include "platform/afx/exceptions.h"
#include "platform/afx/tests/archive_test_support.h"

using afx_test::Bytes;
using afx_test::Load;
using afx_test::Store;

namespace KORVANE_FILE_NAMESPACE {

// GetNext returns the element at pos and moves pos on, to null after the last one, so an empty
// list gives an empty vector.
std::vector<std::string> Items(const CStringList& list) {
  std::vector<std::string> items;
  for (POSITION pos = list.GetHeadPosition(); pos != nullptr;)
    items.emplace_back(list.GetNext(pos));
  return items;
}

// Walks the links from tail to head. A wrong backward link would not show in the forward walk, so
// both directions are compared after the insertions.
std::vector<std::string> ItemsBackwards(const CStringList& list) {
  std::vector<std::string> items;
  for (POSITION pos = list.GetTailPosition(); pos != nullptr;)
    items.emplace_back(list.GetPrev(pos));
  return items;
}

TEST(Lists, PositionsInsertRemoveAndFind) {
  CStringList list;
  EXPECT_EQ(list.GetHeadPosition(), nullptr);
  // The positions of b and d are kept and used after more insertions around them: a position must
  // stay valid until its own element is removed.
  const POSITION b = list.AddTail("b");
  list.AddHead("a");
  const POSITION d = list.AddTail("d");
  list.InsertBefore(d, "c");
  list.InsertAfter(d, "e");
  list.InsertBefore(nullptr, "0");  // null: the head
  list.InsertAfter(nullptr, "f");   // null: the tail
  EXPECT_EQ(Items(list), (std::vector<std::string>{"0", "a", "b", "c", "d", "e", "f"}));
  EXPECT_EQ(ItemsBackwards(list), (std::vector<std::string>{"f", "e", "d", "c", "b", "a", "0"}));
  EXPECT_EQ(list.GetCount(), 7);

  EXPECT_EQ(list.Find("d"), d);
  EXPECT_EQ(list.Find("b", b), nullptr);  // searches after the position
  EXPECT_EQ(list.Find("zz"), nullptr);
  EXPECT_EQ(list.FindIndex(2), b);
  // With seven elements the valid indexes are 0 to 6, so 7 is the first one past the end.
  EXPECT_EQ(list.FindIndex(7), nullptr);
  EXPECT_EQ(list.FindIndex(-1), nullptr);

  list.RemoveAt(b);
  list.SetAt(d, "D");
  EXPECT_EQ(std::string(list.RemoveHead()), "0");
  EXPECT_EQ(std::string(list.RemoveTail()), "f");
  EXPECT_EQ(Items(list), (std::vector<std::string>{"a", "c", "D", "e"}));
  EXPECT_EQ(std::string(list.GetHead()), "a");
  EXPECT_EQ(std::string(list.GetTail()), "e");

  while (!list.IsEmpty()) list.RemoveHead();
  EXPECT_EQ(list.GetHeadPosition(), nullptr);
  EXPECT_EQ(list.GetTailPosition(), nullptr);
  // An emptied list must accept elements again, with head and tail both starting from null.
  list.AddTail("again");
  EXPECT_EQ(Items(list), (std::vector<std::string>{"again"}));
}

TEST(Lists, PointerListsFindPointersAndCopyLists) {
  int values[4] = {};
  CPtrList list(3);
  EXPECT_EQ(list.GetBlockSize(), 3);
  for (int& v : values) list.AddTail(&v);
  // The same pointer now stands at indexes 1 and 4, so a search that starts after the first match
  // still has one to find.
  list.AddTail(&values[1]);
  const POSITION first = list.Find(&values[1]);
  EXPECT_EQ(list.GetAt(first), &values[1]);
  EXPECT_NE(list.Find(&values[1], first), nullptr);

  CPtrList copy;
  copy.AddTail(&list);
  // Adding a whole list at the head must keep its order. Inserting its elements one by one at the
  // head would reverse them and put &values[1] first. The result is two runs of five, so index 5
  // begins the second run with &values[0].
  copy.AddHead(&list);
  EXPECT_EQ(copy.GetCount(), 10);
  EXPECT_EQ(copy.GetHead(), &values[0]);
  EXPECT_EQ(copy.GetAt(copy.FindIndex(5)), &values[0]);
}

// Nodes come from blocks of the given size; lists of strings survive the
// blocks being used and freed again many times.
TEST(Lists, ManyElementsAcrossBlocks) {
  CStringList list(4);
  for (int round = 0; round < 3; ++round) {
    for (int i = 0; i < 1000; ++i) list.AddTail(std::to_string(i).c_str());
    for (POSITION pos = list.GetHeadPosition(); pos != nullptr;) {
      // GetNext moves pos past this element before it is removed, so the walk never continues from
      // a freed node.
      const POSITION here = pos;
      const int value = std::stoi(std::string(list.GetNext(pos)));
      if (value % 2 == 1) list.RemoveAt(here);
    }
    EXPECT_EQ(list.GetCount(), 500);
    // Only the even numbers remain, so index 499 holds 2 * 499 = 998.
    EXPECT_EQ(std::string(list.GetAt(list.FindIndex(499))), "998");
    list.RemoveAll();
    EXPECT_TRUE(list.IsEmpty());
  }
}

// Lets a test see the allocation behind an array.
template <class BASE>
class Inspected : public BASE {
 public:
  using BASE::GetAllocatedSize;
  using BASE::UseOutsideStorage;
};

TEST(Arrays, GrowByTheClassLibrarysRule) {
  Inspected<CDWordArray> array;
  std::vector<std::pair<INT_PTR, INT_PTR>> sizes;  // (size, allocation) at each change
  INT_PTR lastAllocation = 0;
  for (DWORD i = 0; i < 20000; ++i) {
    array.Add(i);
    if (array.GetAllocatedSize() != lastAllocation) {
      lastAllocation = array.GetAllocatedSize();
      // The size is taken after the Add that caused the growth, so the size the growth was
      // computed from is one less.
      sizes.emplace_back(array.GetSize(), lastAllocation);
    }
  }
  // First exactly the size asked for, then max(4, min(1024, size / 8)) more.
  ASSERT_GE(sizes.size(), 5u);
  EXPECT_EQ(sizes[0], std::make_pair(INT_PTR(1), INT_PTR(1)));
  // The second Add finds size 1 in an allocation of 1: 1 / 8 is 0, raised to the minimum of 4,
  // which gives 1 + 4 = 5. That lasts until the sixth element, which gives 9.
  EXPECT_EQ(sizes[1], std::make_pair(INT_PTR(2), INT_PTR(5)));
  EXPECT_EQ(sizes[2], std::make_pair(INT_PTR(6), INT_PTR(9)));
  for (size_t i = 1; i < sizes.size(); ++i) {
    const INT_PTR oldSize = sizes[i].first - 1;
    const INT_PTR grow = std::max<INT_PTR>(4, std::min<INT_PTR>(1024, oldSize / 8));
    EXPECT_EQ(sizes[i].second, sizes[i - 1].second + grow) << "at size " << oldSize;
  }
  // The cap of 1024 applies from a size of 8192 on, which 20000 elements pass, so the last step
  // must be exactly the cap.
  EXPECT_EQ(sizes.back().second - sizes[sizes.size() - 2].second, 1024);

  Inspected<CStringArray> fixedGrowth;
  // Sets a fixed growth of 100 without allocating. The first element still gets an allocation of
  // exactly 1, and the second then adds 100 to it.
  fixedGrowth.SetSize(0, 100);
  fixedGrowth.Add("x");
  EXPECT_EQ(fixedGrowth.GetAllocatedSize(), 1);
  fixedGrowth.Add("y");
  EXPECT_EQ(fixedGrowth.GetAllocatedSize(), 101);
  fixedGrowth.FreeExtra();
  EXPECT_EQ(fixedGrowth.GetAllocatedSize(), 2);
}

// Storage handed to an array stays the caller's: the array constructs and
// destroys its elements there but never frees it, and growing past it moves
// the elements into storage of the array's own (the sanitizers watch both).
TEST(Arrays, OutsideStorageIsUsedButNeverFreed) {
  // Raw aligned bytes, not CString objects: the array constructs the elements itself, so real
  // objects here would be constructed twice.
  alignas(CString) unsigned char room[3 * sizeof(CString)];
  auto* storage = reinterpret_cast<CString*>(room);
  {
    Inspected<CStringArray> array;
    array.UseOutsideStorage(storage, 3);
    EXPECT_EQ(array.GetSize(), 3);
    EXPECT_EQ(array.GetData(), storage);
    EXPECT_TRUE(array[2].IsEmpty());
    array[0] = "a fairly long text that needs an allocation of its own";
    array[2] = "c";
    // Destroys the third element, "c", so the next Add constructs a new one in slot 2.
    array.SetSize(2);  // shrinking keeps the storage
    EXPECT_EQ(array.GetData(), storage);
    EXPECT_EQ(array.GetAllocatedSize(), 3);
    array.Add("b");  // back into the room still there
    EXPECT_EQ(array.GetData(), storage);
    array.Add("d");  // past it: the array's own storage
    EXPECT_NE(array.GetData(), storage);
    std::vector<std::string> items;
    for (INT_PTR i = 0; i < array.GetSize(); ++i) items.emplace_back(array[i]);
    // The empty second text is slot 1, constructed by the array and never assigned.
    EXPECT_EQ(items, (std::vector<std::string>{"a fairly long text that needs an allocation of its own", "", "b", "d"}));
  }
  {
    // Uses the same bytes again, which works only because the first array has already destroyed
    // its elements there.
    Inspected<CStringArray> array;
    array.UseOutsideStorage(storage, 2);
    array[1] = "another text long enough to be allocated apart";
    array.RemoveAll();  // destroys the elements in place, frees nothing
    EXPECT_EQ(array.GetData(), nullptr);
    array.Add("own");
    // RemoveAll also let go of the outside storage, so a later Add must allocate instead of
    // returning to it.
    EXPECT_NE(array.GetData(), storage);
  }
  Inspected<CPtrArray> empty;
  empty.UseOutsideStorage(nullptr, 0);  // no elements: nothing to use
  EXPECT_EQ(empty.GetSize(), 0);
  EXPECT_EQ(empty.GetData(), nullptr);
}

TEST(Arrays, InsertRemoveAndGrowKeepElements) {
  CStringArray array;
  array.SetAtGrow(3, "d");  // grows with empty texts
  EXPECT_EQ(array.GetSize(), 4);
  EXPECT_TRUE(array[0].IsEmpty());
  array.SetAt(0, "a");
  // Two copies go in at index 1, giving a, b, b, two empty texts and d: six elements.
  array.InsertAt(1, "b", 2);
  array.InsertAt(10, "z");  // past the end: grows
  EXPECT_EQ(array.GetSize(), 11);
  // Removes indexes 6 to 10, which are the empty filler and the z, and leaves six elements. The
  // next call takes one of the two empty texts, leaving five.
  array.RemoveAt(6, 5);
  array.RemoveAt(3);
  std::vector<std::string> items;
  for (INT_PTR i = 0; i < array.GetSize(); ++i) items.emplace_back(array[i]);
  EXPECT_EQ(items, (std::vector<std::string>{"a", "b", "b", "", "d"}));
  EXPECT_EQ(array.GetUpperBound(), 4);

  CStringArray other;
  other.Add("p");
  other.Add("q");
  array.InsertAt(1, &other);
  EXPECT_EQ(std::string(array[1]), "p");
  EXPECT_EQ(std::string(array[2]), "q");
  // Append returns the index of the first element it added: five elements plus the two inserted
  // make 7.
  EXPECT_EQ(array.Append(other), 7);
  CStringArray copy;
  copy.Copy(array);
  EXPECT_EQ(copy.GetSize(), 9);
  EXPECT_EQ(std::string(copy[8]), "q");

  // Adding an element of the array itself while it reallocates.
  for (int i = 0; i < 100; ++i) array.Add(array[0]);
  // Nine elements plus 100 make 109, so 108 is the last. The added text lives in the storage being
  // replaced, so it must be copied before that storage is given up.
  EXPECT_EQ(std::string(array[108]), "a");
}

TEST(Maps, LookupSetRemoveAndCaseMatters) {
  CMapStringToPtr map;
  int a = 0, b = 0;
  void* value = nullptr;
  EXPECT_FALSE(map.Lookup("a", value));
  EXPECT_FALSE(map.RemoveKey("a"));
  map.SetAt("a", &a);
  // The index operator creates the missing entry and returns a reference to its value, which the
  // assignment fills.
  map["A"] = &b;
  EXPECT_EQ(map.GetCount(), 2);
  EXPECT_TRUE(map.Lookup("a", value));
  EXPECT_EQ(value, &a);
  EXPECT_TRUE(map.Lookup("A", value));
  EXPECT_EQ(value, &b);
  map.SetAt("a", &b);  // replaces
  EXPECT_EQ(map.GetCount(), 2);
  EXPECT_TRUE(map.RemoveKey("a"));
  EXPECT_FALSE(map.Lookup("a", value));
  EXPECT_EQ(map.GetCount(), 1);
  EXPECT_EQ(map.GetHashTableSize(), 17u);
}

// Keys that share a bucket form a chain; removing from the head, the middle
// and the end of the chain keeps the others reachable.
TEST(Maps, CollisionChains) {
  CMapStringToString map;
  map.InitHashTable(1);  // every key in one chain
  for (const char* key : {"k1", "k2", "k3", "k4", "k5"}) map.SetAt(key, CString(key) + "v");
  // Whichever end of the chain new entries join, k1 and k5 are its two ends and k3 lies between
  // them.
  for (const char* key : {"k5", "k3", "k1"}) EXPECT_TRUE(map.RemoveKey(key)) << key;
  CString value;
  EXPECT_TRUE(map.Lookup("k2", value));
  EXPECT_EQ(value, "k2v");
  EXPECT_TRUE(map.Lookup("k4", value));
  EXPECT_FALSE(map.Lookup("k3", value));

  // "Aa" and "BB" hash alike (h * 33 + c).
  CMapStringToPtr collide;
  int x = 1, y = 2;
  collide.SetAt("Aa", &x);
  collide.SetAt("BB", &y);
  void* found = nullptr;
  EXPECT_TRUE(collide.Lookup("Aa", found));
  EXPECT_EQ(found, &x);
  EXPECT_TRUE(collide.Lookup("BB", found));
  EXPECT_EQ(found, &y);
}

// Collects every entry of a map. A key met twice is reported here; a key that is missed shows when
// the caller compares the size of the result with the count.
std::map<std::string, void*> Visit(const CMapStringToPtr& map) {
  std::map<std::string, void*> seen;
  for (POSITION pos = map.GetStartPosition(); pos != nullptr;) {
    CString key;
    void* value;
    map.GetNextAssoc(pos, key, value);
    EXPECT_TRUE(seen.emplace(std::string(key), value).second) << "visited twice: " << key;
  }
  return seen;
}

TEST(Maps, ManyKeysAndRemovingWhileIterating) {
  CMapStringToPtr map;
  std::vector<int> values(5000);
  // Each key is tied to the address of its own number. The vector is never resized, so the
  // addresses hold for the whole test.
  for (int i = 0; i < 5000; ++i) map.SetAt(("key" + std::to_string(i)).c_str(), &values[i]);
  EXPECT_EQ(map.GetCount(), 5000);
  EXPECT_EQ(Visit(map).size(), 5000u);

  // Removing entries already visited (including the one just read) keeps the
  // iteration going over every other entry exactly once.
  std::set<std::string> seen;
  for (POSITION pos = map.GetStartPosition(); pos != nullptr;) {
    CString key;
    void* value;
    map.GetNextAssoc(pos, key, value);
    EXPECT_TRUE(seen.insert(std::string(key)).second);
    // The number starts after the three letters of "key": "key1234" must carry &values[1234].
    EXPECT_EQ(value, &values[std::stoi(std::string(key).substr(3))]);
    if (seen.size() % 3 == 0) {
      // The position has already moved on to the next entry, so removing the one just read does
      // not disturb it.
      EXPECT_TRUE(map.RemoveKey(key));
    }
  }
  EXPECT_EQ(seen.size(), 5000u);
  // Every third visited key goes: 5000 / 3 = 1666 removals leave 3334.
  EXPECT_EQ(map.GetCount(), 5000 - 5000 / 3);
  const auto remaining = Visit(map);
  EXPECT_EQ(remaining.size(), static_cast<size_t>(map.GetCount()));

  map.RemoveAll();
  EXPECT_EQ(map.GetStartPosition(), nullptr);
  // A null value is still an entry and is counted.
  map.SetAt("after", nullptr);
  EXPECT_EQ(map.GetCount(), 1);
}

TEST(Maps, PointerKeys) {
  CMapPtrToPtr map;
  std::vector<int> keys(100);
  // Each address maps to the one after it. The last value points just past the vector and is only
  // stored, never read through.
  for (int& k : keys) map[&k] = &k + 1;
  void* value = nullptr;
  EXPECT_TRUE(map.Lookup(&keys[42], value));
  EXPECT_EQ(value, &keys[43]);
  EXPECT_TRUE(map.RemoveKey(&keys[42]));
  EXPECT_FALSE(map.Lookup(&keys[42], value));
  EXPECT_EQ(map.GetCount(), 99);
}

TEST(CollectionSerialization, StringListAndArrayByteVectors) {
  CStringList list;
  list.AddTail("ab");
  list.AddTail("");
  list.AddTail("c");
  const Bytes listBytes = Store([&](CArchive& ar) { list.Serialize(ar); });
  // The count comes first as two bytes, low byte first, then for each text a length byte and its
  // characters without a terminator. The empty text is a single 0x00.
  EXPECT_EQ(listBytes, (Bytes{0x03, 0x00, 0x02, 'a', 'b', 0x00, 0x01, 'c'}));

  CStringArray array;
  array.Add("ab");
  array.Add("");
  array.Add("c");
  // Lists and arrays of strings write the same bytes, which lets one vector be loaded into both
  // below.
  EXPECT_EQ(Store([&](CArchive& ar) { array.Serialize(ar); }), listBytes);

  // Loading a list appends; loading an array replaces.
  CStringList loadedList;
  loadedList.AddTail("kept");
  Load(listBytes, [&](CArchive& ar) { loadedList.Serialize(ar); });
  EXPECT_EQ(Items(loadedList), (std::vector<std::string>{"kept", "ab", "", "c"}));
  CStringArray loadedArray;
  loadedArray.Add("dropped");
  Load(listBytes, [&](CArchive& ar) { loadedArray.Serialize(ar); });
  ASSERT_EQ(loadedArray.GetSize(), 3);
  EXPECT_EQ(std::string(loadedArray[0]), "ab");
}

TEST(CollectionSerialization, NumberArrayByteVectors) {
  CDWordArray dwords;
  dwords.Add(1);
  dwords.Add(0xA0B0C0D0u);
  EXPECT_EQ(Store([&](CArchive& ar) { dwords.Serialize(ar); }),
            (Bytes{0x02, 0x00, 0x01, 0x00, 0x00, 0x00, 0xD0, 0xC0, 0xB0, 0xA0}));
  CWordArray words;
  words.Add(0x1234);
  EXPECT_EQ(Store([&](CArchive& ar) { words.Serialize(ar); }), (Bytes{0x01, 0x00, 0x34, 0x12}));

  CByteArray bytes;
  // One more than two bytes can count. The count is then written as 0xFFFF followed by four bytes,
  // low byte first, so the header takes six bytes.
  bytes.SetSize(0x10000);
  for (INT_PTR i = 0; i < bytes.GetSize(); ++i) bytes[i] = static_cast<BYTE>(i * 7);
  const Bytes stored = Store([&](CArchive& ar) { bytes.Serialize(ar); });
  ASSERT_EQ(stored.size(), 6u + 0x10000);
  EXPECT_EQ(Bytes(stored.begin(), stored.begin() + 6), (Bytes{0xFF, 0xFF, 0x00, 0x00, 0x01, 0x00}));
  CByteArray loaded;
  Load(stored, [&](CArchive& ar) { loaded.Serialize(ar); });
  ASSERT_EQ(loaded.GetSize(), 0x10000);
  // The pattern wraps at 256: 0x1234 * 7 is 0x7F6C, stored as 0x6C.
  EXPECT_EQ(loaded[0x1234], static_cast<BYTE>(0x1234 * 7));
}

TEST(CollectionSerialization, CountLargerThanTheDataRaisesEndOfFile) {
  // A count of 0xFFFFFFFF with three elements behind it.
  const Bytes damaged = {0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 1, 0, 0, 0, 2, 0, 0, 0, 3, 0, 0, 0};
  for (int kind = 0; kind < 3; ++kind) {
    try {
      Load(damaged, [&](CArchive& ar) {
        if (kind == 0) {
          CDWordArray array;
          array.Serialize(ar);
        } else if (kind == 1) {
          // Read as texts, the twelve bytes behind the count give six short ones, with lengths 1,
          // 0, 0, 2, 0 and 3, before the data ends.
          CStringArray array;
          array.Serialize(ar);
        } else {
          CStringList list;
          list.Serialize(ar);
        }
      });
      // Reached only if Load returns without raising an exception.
      ADD_FAILURE() << "kind " << kind << " read a damaged count";
    } catch (CArchiveException* e) {
      EXPECT_EQ(e->m_cause, CArchiveException::endOfFile) << kind;
      // The exception is caught by pointer, so the handler has to release it.
      e->Delete();
    }
  }
}

TEST(CollectionSerialization, ObjectArraysKeepSharedObjects) {
  CObArray array;
  CStringList shared;
  shared.AddTail("x");
  array.Add(&shared);
  array.Add(nullptr);
  array.Add(&shared);
  const Bytes stored = Store([&](CArchive& ar) { array.Serialize(ar); });
  CObArray loaded;
  Load(stored, [&](CArchive& ar) { loaded.Serialize(ar); });
  ASSERT_EQ(loaded.GetSize(), 3);
  // Both slots must hold the same object, not two equal copies: the second occurrence is stored as
  // a reference to the first.
  EXPECT_EQ(loaded[0], loaded[2]);
  EXPECT_EQ(loaded[1], nullptr);
  // Stops the test if the class is wrong, since the cast below does no check of its own.
  ASSERT_TRUE(loaded[0]->IsKindOf(RUNTIME_CLASS(CStringList)));
  EXPECT_EQ(Items(*static_cast<CStringList*>(loaded[0])), (std::vector<std::string>{"x"}));
  // The array holds plain pointers and does not delete the objects. Slots 0 and 2 share one
  // object, so it is deleted once.
  delete loaded[0];
}

}  // namespace
