/*
 * Checks how a stock datum is reached through a cookie. The store takes a datum, adds a reference
 * and hands out a number. That number travels as a six-byte path text and is decoded again to find
 * the datum. On top of this the tests cover the item table, which registers datums by name, and
 * the datum list with its binary and XML forms. The store is static and shared by the tests, so
 * they compare cookies with one another instead of expecting fixed values, and they unregister
 * what they register.
 */
#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "gpk/objects/stock_data.h"
#include "gpk/objects/stock_data_store.h"
#include "gpk/props/field_variant.h"
#include "gpk/props/file_format_exception.h"
#include "gpk/props/path_field.h"
#include "gpk/tests/archive_bytes.h"
#include "gpk/tests/xml_body.h"

namespace KORVANE_FILE_NAMESPACE {

using gpk_test::Bytes;
using gpk_test::Cat;
using gpk_test::LE;

// A datum of the image kind that carries only the common part, and tells
// when it is destroyed.
class TestDatum : public KcStockData {
 public:
  // The flag behind `destroyed` must outlive the datum, because the destructor writes through the
  // pointer.
  explicit TestDatum(const CString& name, bool* destroyed = nullptr)
      : KcStockData(name), m_destroyed(destroyed) {}
  // A copy does not take over the flag, so the end of a clone is never mistaken for the end of the
  // original.
  TestDatum(const TestDatum& other) : KcStockData(other), m_destroyed(nullptr) {}

  KeType GetType() const override { return image; }
  void Serialize(CArchive& ar) override { KcStockData::Serialize(ar); }
  // The caller receives the new object's first reference and gives it up with Release.
  KcStockData* Clone() const override { return new TestDatum(*this); }

 protected:
  // Protected, so tests cannot delete a datum directly; it goes away when its last reference is
  // released.
  ~TestDatum() override {
    if (m_destroyed != nullptr) *m_destroyed = true;
  }

 private:
  bool* m_destroyed;
};

// Lets a unique_ptr own one reference instead of the object. It adopts the reference that `new`
// gives and adds none, so the datum may live on if others still hold it.
struct ReleaseDatum {
  void operator()(KcStockData* data) const { data->Release(); }
};
using Datum = std::unique_ptr<KcStockData, ReleaseDatum>;

// Goes by the stored length, since cookie texts begin with zero bytes and reading up to a
// terminator would yield nothing.
Bytes BytesOf(const CString& text) {
  return Bytes(text.GetString(), text.GetString() + text.GetLength());
}

CString CookiePath(DWORD cookie) {
  KcSFPath path;
  KcStockDataStore::CookieToPath(cookie, path);
  return path.GetValue();
}

// The four bytes of 0xA1B2C3D4 all differ, so any mistake in byte order shows: two zero bytes,
// then D4, C3, B2, A1.
TEST(StockCookiePaths, SixBytesWithTheCookieLittleEndian) {
  EXPECT_EQ(BytesOf(CookiePath(5)), (Bytes{0, 0, 5, 0, 0, 0}));
  EXPECT_EQ(BytesOf(CookiePath(0xA1B2C3D4)), (Bytes{0, 0, 0xD4, 0xC3, 0xB2, 0xA1}));
  DWORD cookie = 0;
  EXPECT_TRUE(KcStockDataStore::IsStockData(CookiePath(5), &cookie));
  EXPECT_EQ(cookie, 5u);
  EXPECT_TRUE(KcStockDataStore::IsStockData(CookiePath(0xA1B2C3D4), &cookie));
  EXPECT_EQ(cookie, 0xA1B2C3D4u);
}

TEST(StockCookiePaths, OtherTextsAreOrdinaryPaths) {
  // Texts with embedded zeros need an explicit length, or CString would stop at the first zero.
  // The rows vary one condition at a time: five or seven bytes instead of six, then a nonzero
  // first or second byte. "images" has the right length but does not start with two zeros.
  const struct {
    CString text;
    bool path;  // what the path field makes of it
  } cases[] = {
      {CString("\0\0\5\0\0", 5), false},
      {CString("\0\0\5\0\0\0\0", 7), false},
      {CString("\1\0\5\0\0\0", 6), false},
      {CString("\0\1\5\0\0\0", 6), false},  // a memory path of five bytes claims 5, holds 0
      {CString("ab\0\0\0\0", 6), false},
      {CString("logos"), true},
      {CString("logo.bm"), true},
      {CString("images"), true},
      {CString(""), true},
  };
  for (const auto& c : cases) {
    // A preset value shows that a refused text leaves the output untouched.
    DWORD cookie = 77;
    EXPECT_FALSE(KcStockDataStore::IsStockData(c.text, &cookie)) << c.text.GetLength();
    EXPECT_FALSE(KcSFPath::IsStockData(c.text, nullptr));
    EXPECT_EQ(cookie, 77u);
    // Not being a cookie does not make a text a path: the malformed binary rows are neither, while
    // the empty text counts as a path.
    EXPECT_EQ(KcSFPath::IsPath(c.text), c.path) << c.text.GetLength();
  }
}

// Every route by which a path value is copied must keep all six bytes; one that treated the text
// as zero-terminated would lose the cookie.
TEST(StockCookiePaths, SurviveEveryCopy) {
  KcSFPath field;
  ASSERT_TRUE(KcSFPath::CookieToPath(5, field));
  const Bytes expected{0, 0, 5, 0, 0, 0};

  KcSFPath copied(field);
  KcSFPath assigned;
  assigned = field;
  const std::unique_ptr<KcSFPath> cloned(field.Clone());
  KcSFPath set;
  ASSERT_TRUE(set.SetValue(field.GetValue()));
  KcFieldVariant variant;
  variant.SetPath(field.GetValue());
  const KcFieldVariant variantCopy(variant);
  CString fromVariant;
  ASSERT_TRUE(variantCopy.GetPath(fromVariant));
  // The variant must pick a field type that still returns the cookie text unchanged through the
  // general KcField interface.
  const std::unique_ptr<KcField> fromVariantField(variant.CreateField());
  ASSERT_NE(fromVariantField, nullptr);
  CString fieldText;
  ASSERT_TRUE(fromVariantField->GetValue(fieldText));
  KcSFPath loaded;
  gpk_test::Load(gpk_test::Store([&](CArchive& ar) { field.Serialize(ar); }),
                 [&](CArchive& ar) { loaded.Serialize(ar); });

  for (const CString& text : {copied.GetValue(), assigned.GetValue(), cloned->GetValue(),
                              set.GetValue(), fromVariant, fieldText, loaded.GetValue()}) {
    EXPECT_EQ(BytesOf(text), expected);
    DWORD cookie = 0;
    EXPECT_TRUE(KcSFPath::IsStockData(text, &cookie));
    EXPECT_EQ(cookie, 5u);
  }
  DWORD cookie = 0;
  EXPECT_TRUE(loaded.IsCookie(&cookie));
  EXPECT_EQ(cookie, 5u);
}

// Only the distance between cookies is checked: if a is 7, b must be 8 and c must be 9, although 7
// is free again by then. This needs no other thread to register in between.
TEST(StockDataStore, CookiesFollowOneAnotherAndOnlyGrow) {
  const Datum first(new TestDatum("First"));
  const Datum second(new TestDatum("Second"));
  DWORD a = 0;
  DWORD b = 0;
  ASSERT_TRUE(KcStockDataStore::RegisterData(first.get(), &a));
  ASSERT_TRUE(KcStockDataStore::RegisterData(second.get(), &b));
  EXPECT_EQ(b, a + 1);
  EXPECT_EQ(KcStockDataStore::GetStockData(a), first.get());
  EXPECT_EQ(KcStockDataStore::GetStockData(b), second.get());
  EXPECT_TRUE(KcStockDataStore::UnregisterData(a));
  EXPECT_FALSE(KcStockDataStore::UnregisterData(a));
  EXPECT_EQ(KcStockDataStore::GetStockData(a), nullptr);
  DWORD c = 0;
  // The datum can be registered again because `first` kept its own reference when the store
  // dropped its one.
  ASSERT_TRUE(KcStockDataStore::RegisterData(first.get(), &c));
  EXPECT_EQ(c, b + 1);  // a freed cookie is not given again
  EXPECT_TRUE(KcStockDataStore::UnregisterData(b));
  EXPECT_TRUE(KcStockDataStore::UnregisterData(c));
  EXPECT_FALSE(KcStockDataStore::RegisterData(nullptr, &c));
}

TEST(StockDataStore, TheStoreHoldsItsOwnReference) {
  bool destroyed = false;
  auto* datum = new TestDatum("Logo", &destroyed);
  DWORD cookie = 0;
  ASSERT_TRUE(KcStockDataStore::RegisterData(datum, &cookie));
  // From here the raw pointer is valid only through the store's reference.
  datum->Release();
  EXPECT_FALSE(destroyed);
  EXPECT_EQ(KcStockDataStore::GetStockData(cookie), datum);
  EXPECT_TRUE(KcStockDataStore::UnregisterData(cookie));
  // This also shows that GetStockData adds no reference for its caller; otherwise the datum would
  // still be alive here.
  EXPECT_TRUE(destroyed);
}

TEST(StockDataStore, ManyThreadsRegisterAndHoldReferences) {
  constexpr int kThreads = 8;
  constexpr int kEach = 200;
  bool destroyed = false;
  auto* datum = new TestDatum("Shared", &destroyed);
  // Sized before the threads start and not resized later. Each registering thread touches only its
  // own inner vector, so no lock is needed.
  std::vector<std::vector<DWORD>> cookies(kThreads);
  std::vector<std::thread> threads;
  for (int t = 0; t < kThreads; ++t) {
    threads.emplace_back([&, t] {
      for (int i = 0; i < kEach; ++i) {
        DWORD cookie = 0;
        datum->AddRef();
        // A failed registration is not reported here but shows up later as a missing cookie in the
        // count.
        if (KcStockDataStore::RegisterData(datum, &cookie)) cookies[t].push_back(cookie);
        datum->Release();
      }
      // Other threads may still be registering, so adding to and removing from the store overlap.
      for (DWORD cookie : cookies[t]) KcStockDataStore::UnregisterData(cookie);
    });
  }
  // References taken and given up on many threads at once.
  for (int t = 0; t < kThreads; ++t) {
    // The count cannot reach zero here, as the creator's reference is held until all threads are
    // joined.
    threads.emplace_back([&] {
      for (int i = 0; i < 20000; ++i) {
        datum->AddRef();
        datum->Release();
      }
    });
  }
  for (std::thread& thread : threads) thread.join();
  std::set<DWORD> distinct;
  for (const auto& list : cookies) distinct.insert(list.begin(), list.end());
  // The set merges duplicates, so 8 threads with 200 cookies each must leave 1600; one cookie
  // given out twice would leave 1599.
  EXPECT_EQ(distinct.size(), static_cast<size_t>(kThreads * kEach));
  for (DWORD cookie : distinct) EXPECT_EQ(KcStockDataStore::GetStockData(cookie), nullptr);
  EXPECT_FALSE(destroyed);  // only the creator's reference is left
  datum->Release();
  EXPECT_TRUE(destroyed);
}

TEST(StockItems, RegisterLookUpAndTearDown) {
  bool logoDestroyed = false;
  const Datum logo(new TestDatum("Logo", &logoDestroyed));
  const Datum banner(new TestDatum("Banner"));
  // Differs from "Logo" only in case, which the table treats as the same name.
  const Datum sameName(new TestDatum("LOGO"));
  KcStockItemDLP table;
  DWORD logoCookie = 0;
  KcStockItem* logoItem = table.RegisterStockData(logo.get(), &logoCookie);
  ASSERT_NE(logoItem, nullptr);
  EXPECT_EQ(logoItem->GetCookie(), logoCookie);
  KcStockItem* bannerItem = table.RegisterStockData(banner.get(), nullptr);
  ASSERT_NE(bannerItem, nullptr);
  DWORD untouched = 99;
  // A name clash returns null, leaves the cookie output alone and adds no item, so the count below
  // stays at 2.
  EXPECT_EQ(table.RegisterStockData(sameName.get(), &untouched), nullptr);
  EXPECT_EQ(untouched, 99u);
  EXPECT_EQ(table.RegisterStockData(nullptr, nullptr), nullptr);
  EXPECT_EQ(table.GetCount(), 2);

  EXPECT_EQ(table.GetStockItem(CString("LOGO")), logoItem);
  EXPECT_EQ(table.GetStockItem(CString("banner")), bannerItem);
  EXPECT_EQ(table.GetStockItem(CString("Other")), nullptr);
  EXPECT_EQ(table.GetStockItem(banner.get()), bannerItem);
  // Lookup by datum compares identity, not name: this datum's name matches an item, yet it is not
  // found.
  EXPECT_EQ(table.GetStockItem(sameName.get()), nullptr);
  EXPECT_EQ(table.GetStockItem(logoCookie), logoItem);
  EXPECT_EQ(KcStockDataStore::GetStockData(logoCookie), logo.get());

  // Clears the store entries but keeps the items in the table, so they can still be read below and
  // must be deleted one by one afterwards.
  table.UnregisterAll();
  EXPECT_EQ(KcStockDataStore::GetStockData(logoCookie), nullptr);
  EXPECT_EQ(KcStockDataStore::GetStockData(bannerItem->GetCookie()), nullptr);
  EXPECT_EQ(logoItem->GetStockData(), logo.get());  // the items still hold their datums
  // False because UnregisterAll has already withdrawn this item's cookie.
  EXPECT_FALSE(logoItem->Unregister());

  while (!table.IsEmpty()) delete table.RemoveHead();
  EXPECT_FALSE(logoDestroyed);  // the test still holds its reference
}

TEST(StockDataRecords, ListWithDatumsAndAGap) {
  KcStockDataDLP list;
  const Datum logo(new TestDatum("Logo"));
  list.AddTail(logo.get());
  const Bytes bytes = gpk_test::Store([&](CArchive& ar) {
    list.Serialize(ar);
    ar << static_cast<const KcStockData*>(nullptr);
  });
  // In order: list version, count, then for the datum its kind, version and length-prefixed name.
  // The null pointer written after the list is just the kind -1 with nothing behind it.
  EXPECT_EQ(bytes, Cat({LE<WORD>(0x0100), LE<DWORD>(1), LE<short>(0), LE<WORD>(0x0100),
                        Bytes{4, 'L', 'o', 'g', 'o'}, LE<short>(-1)}));

  // Reading skips absent datums.
  KcStockDataDLP gaps;
  // The stored count includes absent entries, so a count of 2 may load as an empty list.
  gpk_test::Load(Cat({LE<WORD>(0x0100), LE<DWORD>(2), LE<short>(-1), LE<short>(-1)}),
                 [&](CArchive& ar) { gaps.Serialize(ar); });
  EXPECT_TRUE(gaps.IsEmpty());
}

TEST(StockDataRecords, DamagedRecordsAreRefused) {
  const auto readList = [](CArchive& ar) {
    KcStockDataDLP list;
    list.Serialize(ar);
  };
  // A version the reader does not know.
  bool user = false;
  try {
    gpk_test::Load(Cat({LE<WORD>(0x0200), LE<DWORD>(0)}), readList);
  } catch (CUserException* e) {
    // Stays false if nothing is thrown or if the exception is the file format one, so the check
    // below covers both. The class has to be asked before Delete.
    user = !e->IsKindOf(RUNTIME_CLASS(KcFileFormatException));
    e->Delete();
  }
  EXPECT_TRUE(user);
  // A kind the reader does not know.
  for (short kind : {short{7}, short{-2}}) {
    int cause = 0;
    try {
      // Kind -2 shows that only -1 means absent, not any negative number. The bytes after the kind
      // form a complete datum with an empty name, leaving the kind as the sole problem.
      gpk_test::Load(
          Cat({LE<WORD>(0x0100), LE<DWORD>(1), LE<short>(kind), LE<WORD>(0x0100), Bytes{0}}),
          readList);
    } catch (KcFileFormatException* e) {
      cause = e->GetCause();
    }
    EXPECT_EQ(cause, KcFileFormatException::unknownFormat) << kind;
  }
  // Cut short, or a count far beyond the bytes.
  gpk_test::ExpectArchiveException(
      Cat({LE<WORD>(0x0100), LE<DWORD>(2), LE<short>(-1), Bytes{0xFF}}),
      CArchiveException::endOfFile, readList);
  // The reader has to fail when the bytes run out after the first entry, whatever the count
  // claims.
  gpk_test::ExpectArchiveException(Cat({LE<WORD>(0x0100), LE<DWORD>(0xFFFFFFFF), LE<short>(-1)}),
                                   CArchiveException::endOfFile, readList);
  // The common part of a datum: version and name.
  const Datum datum(new TestDatum("Before"));
  // The name claims 9 characters but only 2 follow.
  gpk_test::ExpectArchiveException(Cat({LE<WORD>(0x0100), Bytes{9, 'L', 'o'}}),
                                   CArchiveException::endOfFile,
                                   [&](CArchive& ar) { datum->Serialize(ar); });
  // The same datum is read again after the failed attempt, and the loaded name replaces the one it
  // was built with.
  gpk_test::Load(Cat({LE<WORD>(0x0100), Bytes{3, 'N', 'e', 'w'}}),
                 [&](CArchive& ar) { datum->Serialize(ar); });
  EXPECT_EQ(std::string(datum->GetName()), "New");
}

TEST(StockDataLists, FindCloneAndStoreAsXml) {
  KcStockDataDLP list;
  const Datum logo(new TestDatum("Logo"));
  const Datum banner(new TestDatum("Banner"));
  list.AddTail(logo.get());
  list.AddTail(banner.get());
  EXPECT_EQ(list.GetStockData(CString("BANNER")), banner.get());
  EXPECT_EQ(list.GetStockData(CString("Missing")), nullptr);

  const std::unique_ptr<KcStockDataDLP> clone(list.Clone());
  ASSERT_EQ(clone->GetCount(), 2);
  // The clone holds new datums in the same order, not further references to the originals.
  EXPECT_NE(clone->GetHead(), logo.get());
  EXPECT_EQ(std::string(clone->GetHead()->GetName()), "Logo");
  EXPECT_EQ(std::string(clone->GetTail()->GetName()), "Banner");

  // One element per datum in list order; the list adds no element of its own.
  EXPECT_EQ(gpk_test::XmlBody([&](KcXMLArchive& archive) { list.StoreXML(archive); }),
            "<TSK:stockData><TSK:name>Logo</TSK:name></TSK:stockData>"
            "<TSK:stockData><TSK:name>Banner</TSK:name></TSK:stockData>");
}

}  // namespace
