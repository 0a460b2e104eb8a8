/*
 * Checks the list of string pointers, its binary and XML forms, and the small classes used beside
 * it: a dictionary of lists, a scoped lock and a column description. Lists are built from
 * literals, changed or sent through an archive, and compared as plain vectors of text. Neither the
 * list nor the dictionary deletes its strings when it goes away, so the tests free them explicitly
 * before the list leaves scope. Reading is tried on whole records and on damaged ones.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "datapak/single_lock.h"
#include "datapak/string_dictionaries.h"
#include "datapak/string_list.h"
#include "datapak/tests/result_data_test_support.h"
#include "datapak/viewer_column_info.h"

namespace KORVANE_FILE_NAMESPACE {

using datapak_test::Bytes;
using datapak_test::Cat;
using datapak_test::LE;
using datapak_test::Text;

// Each entry is a string made with new, which the caller must free later; a null argument becomes
// a null entry, not an empty string.
KcStringDLP MakeList(std::initializer_list<const char*> texts) {
  KcStringDLP list;
  for (const char* text : texts) list.Append(text != nullptr ? new CString(text) : nullptr);
  return list;
}

std::vector<std::string> Texts(const KcStringDLP& list) {
  std::vector<std::string> texts;
  KcStringDLPiter iter(&list);
  for (; !iter.IsDone(); iter.Next())
    texts.push_back(iter.CurrentItem() != nullptr ? iter.CurrentItem()->GetString() : "<null>");
  return texts;
}

// The strings belong to whoever holds the list; assigning an empty list
// deletes them.
void FreeStrings(KcStringDLP& list) { list = KcStringDLP(); }

using Strings = std::vector<std::string>;

TEST(StringList, SearchesExactlyOrIgnoringCase) {
  KcStringDLP list = MakeList({"a", "B"});
  const CString b("b");
  EXPECT_TRUE(list.Contains(b, false));
  EXPECT_FALSE(list.Contains(b, true));
  EXPECT_FALSE(list.Contains(static_cast<const CString*>(nullptr)));
  const CString upperB("B");
  // The pointer form compares texts, not addresses: upperB is a different object from the stored
  // "B" and is still found. It also respects case, so "b" is not.
  EXPECT_TRUE(list.Contains(&upperB));
  EXPECT_FALSE(list.Contains(&b));

  int calls = 0;
  auto isA = [](const CString* text, void* counter) {
    ++*static_cast<int*>(counter);
    return *text == "a" ? 1 : 0;
  };
  // The search stops at the first match, so one call is enough for "a" at the head. The plus sign
  // turns the lambda into a plain function pointer.
  EXPECT_TRUE(list.Contains(+isA, &calls));
  EXPECT_EQ(calls, 1);
  FreeStrings(list);
}

TEST(StringList, CopiesAssignsAndAppends) {
  KcStringDLP list = MakeList({"1", "2", "3", "4", "5"});
  CStringArray array;
  array.Add("x");
  array.Add("y");
  array.Add("z");
  list = array;
  EXPECT_EQ(Texts(list), (Strings{"x", "y", "z"}));

  KcStringDLP one = MakeList({"a"});
  KcStringDLP two = MakeList({"b", "c"});
  // Copy adds to what the list holds instead of replacing it, and duplicates the strings; that is
  // why both lists can be freed at the end.
  one.Copy(&two);
  one.Append(static_cast<const KcStringDLP*>(nullptr));
  EXPECT_EQ(Texts(one), (Strings{"a", "b", "c"}));
  EXPECT_NE(one.GetTail(), two.GetTail());  // copies, not the same strings

  KcStringDLP* clone = one.Clone();
  EXPECT_EQ(Texts(*clone), Texts(one));
  // The strings go first: deleting the list object alone would leave them allocated.
  FreeStrings(*clone);
  delete clone;
  FreeStrings(list);
  FreeStrings(one);
  FreeStrings(two);
}

Bytes Record(const KcStringDLP& list) {
  return datapak_test::Store([&](CArchive& ar) { ar << list; });
}

TEST(StringList, RecordIsACountAndStringsUpToTheFirstNull) {
  EXPECT_EQ(Record(KcStringDLP()), (Bytes{0, 0, 0, 0}));

  KcStringDLP list = MakeList({"x", "yz"});
  EXPECT_EQ(Record(list), Cat({LE<int32_t>(2), {1}, Text("x"), {2}, Text("yz")}));
  FreeStrings(list);

  // A null entry would leave the count promising strings that never come.
  KcStringDLP withNull = MakeList({"a", nullptr, "b"});
  EXPECT_EQ(Record(withNull), Cat({LE<int32_t>(1), {1}, Text("a")}));
  FreeStrings(withNull);
}

TEST(StringList, ReadingAppendsToWhatTheListHolds) {
  KcStringDLP list = MakeList({"p", "q"});
  datapak_test::Load({0, 0, 0, 0}, [&](CArchive& ar) { list.Serialize(ar); });
  EXPECT_EQ(Texts(list), (Strings{"p", "q"}));
  datapak_test::Load(Cat({LE<int32_t>(1), {1}, Text("r")}), [&](CArchive& ar) { list.Serialize(ar); });
  EXPECT_EQ(Texts(list), (Strings{"p", "q", "r"}));
  FreeStrings(list);
}

TEST(StringList, ReadOperatorAlwaysMakesANewList) {
  struct Case {
    Bytes bytes;
    Strings texts;
  } cases[] = {
      {LE<int32_t>(0), {}},
      {LE<int32_t>(-3), {}},  // a count below 0 reads as none
      {Cat({LE<int32_t>(2), {1}, Text("a"), {0}}), {"a", ""}},
  };
  for (const Case& c : cases) {
    // Starting from null shows that the operator allocates a list even for a count of 0 or -3; the
    // caller then owns both the list and its strings.
    KcStringDLP* read = nullptr;
    datapak_test::Load(c.bytes, [&](CArchive& ar) { ar >> read; });
    ASSERT_NE(read, nullptr);
    EXPECT_EQ(Texts(*read), c.texts);
    FreeStrings(*read);
    delete read;
  }
}

TEST(StringList, DamagedRecordsFailWithoutKeepingAnything) {
  const Bytes damaged[] = {
      Cat({LE<int32_t>(3), {1}, Text("a")}),           // cut after the first string
      Cat({LE<int32_t>(0x7FFFFFFF), {1}, Text("a")}),  // a count the bytes cannot hold
      Cat({LE<int32_t>(1), {5}, Text("ab")}),          // a string cut short
      {2, 0},                                          // a cut count
  };
  for (const Bytes& bytes : damaged) {
    // The address is a marker that is compared and never dereferenced. Finding it unchanged after
    // the exception shows that the caller's pointer is assigned only once the whole list has been
    // read.
    KcStringDLP* sentinel = reinterpret_cast<KcStringDLP*>(0x1);
    KcStringDLP* read = sentinel;
    bool failed = false;
    try {
      datapak_test::Load(bytes, [&](CArchive& ar) { ar >> read; });
    } catch (CArchiveException* e) {
      failed = e->m_cause == CArchiveException::endOfFile;
      e->Delete();
    }
    EXPECT_TRUE(failed);
    EXPECT_EQ(read, sentinel);

    // The member form also refuses a count that the bytes cannot hold.
    KcStringDLP list;
    failed = false;
    try {
      datapak_test::Load(bytes, [&](CArchive& ar) { list.Serialize(ar); });
    } catch (CArchiveException* e) {
      failed = true;
      e->Delete();
    }
    EXPECT_TRUE(failed);
    // Frees any strings that were appended before the failure.
    FreeStrings(list);
  }
}

TEST(StringList, StoresEachStringAsAnItemElement) {
  datapak_test::ScopedTestFolder folder;
  const std::string path = folder.File("list.xml");
  KcStringDLP list = MakeList({"x", "y"});
  {
    KcXMLArchive archive(path.c_str(), "Korvane", "Korvane", "TSK");
    // The stored element is named "names": the "m_" in front of the member name is dropped. The
    // archive is closed before the file is read, so that its output is complete.
    archive.Store("m_names", list);
    archive.Close();
  }
  std::ifstream in(path, std::ios::binary);
  std::stringstream bytes;
  bytes << in.rdbuf();
  EXPECT_NE(bytes.str().find("<TSK:names><TSK:item>x</TSK:item><TSK:item>y</TSK:item></TSK:names>"),
            std::string::npos);
  FreeStrings(list);
}

TEST(StringDictionaries, HoldValuesWithoutOwningThem) {
  KcStringDLP list = MakeList({"v"});
  {
    KcStringDLPHDP lists;
    lists.SetAt("K", &list);
    KcStringDLPHDPiter iter(&lists);
    ASSERT_FALSE(iter.IsDone());
    EXPECT_STREQ(iter.CurrentKey(), "K");
    EXPECT_EQ(iter.CurrentValue(), &list);
  }
  EXPECT_EQ(Texts(list), (Strings{"v"}));
  FreeStrings(list);
}

TEST(SingleLock, HoldsTheObjectOnlyWhenAskedAndReleasesItOnLeaving) {
  CCriticalSection section;
  {
    KcSingleLock idle(&section, false, "idle", __LINE__);
    EXPECT_FALSE(idle.IsLocked());
  }
  {
    KcSingleLock held(&section, true, "held", __LINE__);
    EXPECT_TRUE(held.IsLocked());
  }
  bool otherThreadGotIt = false;
  // The check needs a second thread, because a critical section lets the thread that owns it enter
  // again and a lock left behind would go unnoticed here. Joining first makes the flag safe to
  // read.
  std::thread([&] {
    KcSingleLock other(&section, true);
    otherThreadGotIt = other.IsLocked();
  }).join();
  EXPECT_TRUE(otherThreadGotIt);
}

TEST(ViewerColumnInfo, StartsAsAnIntegerOfLengthTen) {
  const CColumnInfo column;
  EXPECT_EQ(column.getType(), 4);
  EXPECT_EQ(column.getLength(), 10);
  EXPECT_EQ(column.getPrecision(), 0);
  EXPECT_TRUE(column.getName().IsEmpty());

  CColumnInfo named("Price", 8, 15, 2);
  named.setName("Cost");
  EXPECT_EQ(std::string(named.getName()), "Cost");
  EXPECT_EQ(named.getType(), 8);
}

}  // namespace
