/*
 * Checks pointer containers, their iterators and a reference holder, mostly by comparing reference
 * counts before and after each operation. The Counted elements begin with one reference owned by
 * the test; a container adds its own, and the test releases its share at the end. Iterators are
 * taken past their ends and used on null or empty containers. The last two tests change a shared
 * list from other threads while snapshots of it are walked.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <thread>
#include <vector>

#include "datapak/containers.h"

namespace KORVANE_FILE_NAMESPACE {

// A reference-counted element that records its destruction.
class Counted {
 public:
  // A new object already carries its creator's reference, so each one needs a matching Release.
  // The flag pointed to must outlive the object.
  explicit Counted(int id = 0, bool* destroyed = nullptr) : m_id(id), m_destroyed(destroyed) {}
  unsigned long AddRef() { return ++m_refs; }
  unsigned long Release() {
    // The result is kept in a local because no member may be read after delete this. The decrement
    // is atomic, so just one caller sees zero.
    unsigned long left = --m_refs;
    if (left == 0) {
      if (m_destroyed != nullptr) *m_destroyed = true;
      delete this;
    }
    return left;
  }
  int Refs() const { return m_refs; }
  int Id() const { return m_id; }

 private:
  // Being private, it rules out stack objects and outside deletes; Release is the way to end an
  // element.
  ~Counted() = default;
  // Atomic because the threaded tests add and drop references from several threads.
  std::atomic<int> m_refs{1};
  int m_id;
  bool* m_destroyed;
};

TEST(PtrListIterator, NullAndEmptyListsAreDoneAtOnce) {
  const TPtrList<int> empty;
  // The cast gives both list items one type, without which the loop could not deduce it.
  for (const TPtrList<int>* list : {static_cast<const TPtrList<int>*>(nullptr), &empty}) {
    TPtrListIterator<int> iterator(list);
    EXPECT_TRUE(iterator.IsDone());
    EXPECT_EQ(iterator.CurrentItem(), nullptr);
    iterator.Next();
    iterator.Previous();
    iterator.First();
    iterator.Last();
    EXPECT_TRUE(iterator.IsDone());
    EXPECT_EQ(iterator(), nullptr);
  }
}

TEST(PtrListIterator, WalksSeeksAndRemoves) {
  int a = 1, b = 2, c = 3, stranger = 4;
  TPtrList<int> list;
  list.AddTail(&a);
  list.AddTail(&b);
  list.AddTail(&c);

  // The cast to a const list picks the read-only form, whose Remove returns null and leaves the
  // list as it was.
  TPtrListIterator<int> readOnly(static_cast<const TPtrList<int>*>(&list));
  // Calling the iterator returns the current element and then steps on; null marks the end and
  // stops the loop.
  std::vector<int> seen;
  while (int* element = readOnly()) seen.push_back(*element);
  EXPECT_EQ(seen, (std::vector<int>{1, 2, 3}));

  // The walk above left the iterator done, and Last makes it usable again.
  readOnly.Last();
  readOnly.Previous();
  EXPECT_EQ(readOnly.CurrentItem(), &b);
  // A failed Seek leaves the position where it was, still on b.
  EXPECT_FALSE(readOnly.Seek(&stranger));
  EXPECT_EQ(readOnly.CurrentItem(), &b);
  EXPECT_TRUE(readOnly.Seek(&c));
  EXPECT_EQ(readOnly.Remove(), nullptr);
  EXPECT_EQ(list.GetCount(), 3);

  TPtrListIterator<int> modifiable(&list);
  EXPECT_EQ(modifiable.Remove(), &a);  // on the first element: removed, then done
  EXPECT_TRUE(modifiable.IsDone());
  EXPECT_EQ(list.GetCount(), 2);
  modifiable.Last();
  EXPECT_EQ(modifiable.Remove(), &c);  // steps back to the node before
  EXPECT_EQ(modifiable.CurrentItem(), &b);
  EXPECT_EQ(list.GetHead(), &b);
}

TEST(PtrList, GetHeadOfEmptyListIsNull) {
  TPtrList<int> list;
  EXPECT_EQ(list.GetHead(), nullptr);
}

TEST(RefPtrList, AddsAndDropsReferences) {
  bool destroyed = false;
  auto* element = new Counted(1, &destroyed);
  {
    TRefPtrList<Counted> list;
    list.AddTail(element);
    EXPECT_EQ(element->Refs(), 2);
    TRefPtrList<Counted> copy(list);
    EXPECT_EQ(element->Refs(), 3);
    TRefPtrList<Counted> assigned;
    assigned.AddTail(element);
    assigned = list;  // releases what it held, then references the copies
    // Still 4: the creator, list, copy and assigned hold one each. The assignment dropped one
    // reference and took one.
    EXPECT_EQ(element->Refs(), 4);
    EXPECT_EQ(assigned.GetCount(), 1);

    auto* other = new Counted;
    // Removing an element that is not in the list returns false and leaves its count alone, so the
    // single Release below ends it.
    EXPECT_FALSE(list.Remove(other));
    other->Release();
    EXPECT_TRUE(list.Remove(element));
    EXPECT_EQ(element->Refs(), 3);
  }
  // The three lists are gone, and the creator's reference is the last.
  EXPECT_EQ(element->Refs(), 1);
  element->Release();
  EXPECT_TRUE(destroyed);
}

TEST(RefPtrVector, StoreGrowsWithNullSlots) {
  auto* element = new Counted;
  TRefPtrVector<Counted> vector;
  // Storing at index 5 of an empty vector makes its size 6, with slots 0 to 4 null.
  vector.SetAtGrow(5, element);
  EXPECT_EQ(vector.GetSize(), 6);
  for (int i = 0; i < 5; ++i) EXPECT_EQ(vector.GetAt(i), nullptr);
  EXPECT_EQ(element->Refs(), 2);
  vector.SetAtGrow(5, element);  // storing over itself keeps the count
  EXPECT_EQ(element->Refs(), 2);
  vector.RemoveAll();
  EXPECT_EQ(element->Refs(), 1);
  element->Release();
}

TEST(RefPtrVector, AssignmentReleasesDroppedAndReplaced) {
  std::vector<Counted*> oldOnes, newOnes;
  TRefPtrVector<Counted> target, source;
  for (int i = 0; i < 5; ++i) {
    oldOnes.push_back(new Counted(i));
    target.Add(oldOnes.back());
  }
  for (int i = 0; i < 2; ++i) {
    newOnes.push_back(new Counted(10 + i));
    source.Add(newOnes.back());
  }
  // Five elements give way to two: slots 0 and 1 are replaced, slots 2 to 4 dropped, and all five
  // old elements fall back to 1. The new ones reach 3, for the creator, source and target.
  target = source;
  EXPECT_EQ(target.GetSize(), 2);
  for (Counted* old : oldOnes) EXPECT_EQ(old->Refs(), 1);
  for (Counted* added : newOnes) EXPECT_EQ(added->Refs(), 3);
  target.RemoveAll();
  source.RemoveAll();
  for (Counted* c : oldOnes) c->Release();
  for (Counted* c : newOnes) c->Release();
}

TEST(VectorIterator, VisitsEveryIndexThenIsDone) {
  int values[3] = {7, 8, 9};
  TPtrVector<int> vector;
  for (int& v : values) vector.Add(&v);
  TPtrVectorIterator<int> iterator(&vector);
  std::vector<int> seen;
  for (; !iterator.IsDone(); iterator.Next()) seen.push_back(*iterator.CurrentItem());
  EXPECT_EQ(seen, (std::vector<int>{7, 8, 9}));
  EXPECT_EQ(iterator.CurrentItem(), nullptr);
  EXPECT_TRUE(TPtrVectorIterator<int>(nullptr).IsDone());
}

TEST(RefStringHashDictionary, ReplacingReleasesOldValueOnce) {
  auto* first = new Counted(1);
  auto* second = new Counted(2);
  {
    TRefStringHashDictionary<Counted> dictionary;
    dictionary.SetAt("key", first);
    dictionary.SetAt("key", first);  // same object again: count unchanged
    EXPECT_EQ(first->Refs(), 2);
    dictionary.SetAt("key", second);
    EXPECT_EQ(first->Refs(), 1);
    EXPECT_EQ(second->Refs(), 2);
    Counted* found = nullptr;
    EXPECT_FALSE(dictionary.Lookup("KEY", found));  // keys compare exactly
    // Lookup lends the pointer without adding a reference: once the dictionary is gone, the count
    // is 1.
    EXPECT_TRUE(dictionary.Lookup("key", found));
    EXPECT_EQ(found, second);
  }
  EXPECT_EQ(second->Refs(), 1);
  first->Release();
  second->Release();
}

TEST(HashDictionaryIterator, VisitsEveryEntryWithItsOwnKeyCopy) {
  int values[3] = {1, 2, 3};
  TStringHashDictionary<int> dictionary;
  dictionary.SetAt("a", &values[0]);
  dictionary.SetAt("b", &values[1]);
  dictionary.SetAt("c", &values[2]);
  TPtrHashDictionaryIterator<int> iterator(&dictionary);
  int sum = 0;
  CString key;
  int* value = nullptr;
  while (iterator.GetNext(key, value)) {
    // Ties each value to its key, as in 'b' - 'a' + 1 = 2. The sum then shows that no entry was
    // missed, whatever the order of the visit.
    EXPECT_EQ(*value, key[0] - 'a' + 1);
    sum += *value;
  }
  EXPECT_EQ(sum, 6);
  EXPECT_TRUE(iterator.IsDone());
  EXPECT_EQ(iterator.CurrentKey(), nullptr);
  EXPECT_FALSE(iterator.GetCurrent(key, value));

  TStringHashDictionary<int> empty;
  EXPECT_TRUE(TPtrHashDictionaryIterator<int>(&empty).IsDone());
}

TEST(RefLock, HoldsOneReference) {
  { TRefLock<Counted> none(nullptr); }
  auto* object = new Counted;
  {
    TRefLock<Counted> lock(object);
    EXPECT_EQ(object->Refs(), 2);
    lock = object;  // itself: count kept
    EXPECT_EQ(object->Refs(), 2);
  }
  EXPECT_EQ(object->Refs(), 1);
  object->Release();
}

TEST(SafeRefPtrList, SnapshotOutlivesConcurrentEmptying) {
  constexpr int kCount = 50;
  // Declared before the list so that it outlives the elements, which write their flags as they are
  // destroyed.
  bool destroyed[kCount] = {};
  TSafeRefPtrList<Counted> list;
  for (int i = 0; i < kCount; ++i) {
    auto* element = new Counted(i, &destroyed[i]);
    list.AddTail(element);
    element->Release();  // the list now holds the only reference
  }
  {
    // The snapshot takes its own references when constructed, so emptying the list cannot destroy
    // the elements under it.
    TSafeRefPtrListIterator<Counted> snapshot(&list);
    std::thread emptier([&list] { list.RemoveAll(); });
    // Joining first makes the outcome certain. It would hang if the snapshot kept the list locked.
    emptier.join();
    EXPECT_EQ(list.GetCount(), 0);

    int expected = 0;
    while (Counted* element = snapshot()) {
      EXPECT_EQ(element->Id(), expected++);
      EXPECT_EQ(element->Refs(), 1);  // only the snapshot holds it now
    }
    EXPECT_EQ(expected, kCount);
    // Element 0 was passed long ago but lives on: the snapshot drops its references when it is
    // destroyed, not as it steps.
    EXPECT_FALSE(destroyed[0]);
  }
  for (bool flag : destroyed) EXPECT_TRUE(flag);
}

TEST(SafeRefPtrList, ConcurrentProducersLoseNothing) {
  TSafeRefPtrList<Counted> target;
  constexpr int kPerThread = 500;
  std::vector<std::thread> producers;
  for (int t = 0; t < 4; ++t) {
    // t is captured by value because the loop changes it while the threads run.
    producers.emplace_back([&target, t] {
      for (int i = 0; i < kPerThread; ++i) {
        auto* element = new Counted(t * kPerThread + i);
        target.AddTail(element);
        // Must follow AddTail: released earlier, the element would lose its only reference and be
        // deleted before it was added.
        element->Release();
      }
    });
  }
  std::thread reader([&target] {
    for (int i = 0; i < 50; ++i) {
      TSafeRefPtrListIterator<Counted> snapshot(&target);
      while (snapshot()) {
      }
    }
  });
  for (auto& producer : producers) producer.join();
  reader.join();
  EXPECT_EQ(target.GetCount(), 4 * kPerThread);

  TSafeRefPtrList<Counted> copy;
  // Given a list, AddTail appends its elements, 4 * 500 = 2000 here, and adds a reference to each.
  copy.AddTail(&target);
  EXPECT_EQ(copy.GetCount(), 4 * kPerThread);
  // RemoveHead passes the list's reference to the caller, who has to release it.
  Counted* head = copy.RemoveHead();
  EXPECT_EQ(head->Refs(), 2);  // one from the source list, one handed over
  head->Release();
}

}  // namespace
