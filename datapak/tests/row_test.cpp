/*
 * Checks the column, layout and row classes both in memory and as bytes. Their objects are
 * reference counted: most live in a holder that drops the creation reference at scope end, while
 * the tests about lifetime call Release by hand. A record is written through the object's own
 * serialization, compared with bytes spelled out here, and often read into a fresh object. Damaged
 * bytes take the same reading path and must end in an exception.
 */
#include <gtest/gtest.h>

#include <string>

#include "datapak/column_info.h"
#include "datapak/data_locale.h"
#include "datapak/row.h"
#include "datapak/row_info.h"
#include "datapak/tests/result_data_test_support.h"

namespace KORVANE_FILE_NAMESPACE {

using datapak_test::AsString;
using datapak_test::Bytes;
using datapak_test::Cat;
using datapak_test::LE;
using datapak_test::Text;

// Releases the creation reference when the test ends.
template <class T>
class Ref {
 public:
  explicit Ref(T* object = new T()) : m_object(object) {}
  ~Ref() { m_object->Release(); }
  // Two holders of one pointer would both release the single reference they were given.
  Ref(const Ref&) = delete;
  Ref& operator=(const Ref&) = delete;
  T* operator->() const { return m_object; }
  T* get() const { return m_object; }

 private:
  T* m_object;
};

template <class T>
Bytes Record(T* object) {
  return datapak_test::Store([&](CArchive& ar) { object->Serialize(ar); });
}

template <class T>
void ReadRecord(const Bytes& bytes, T* object) {
  datapak_test::Load(bytes, [&](CArchive& ar) { object->Serialize(ar); });
}

// The twelve bytes are two version bytes, the name as a length byte and its letters (02 'I' 'D'),
// the type 4 in two bytes, the size 10 in four, and a last byte 0 for no nested layout: 2 + 3 + 2
// + 4 + 1. Integers are little-endian.
TEST(ColumnInfo, RecordOfASimpleColumnIsTwelveBytes) {
  Ref<KcColumnInfo> column(new KcColumnInfo("ID", 4, 10));
  const Bytes expected{0x00, 0x02, 0x02, 0x49, 0x44, 0x04, 0x00, 0x0A, 0x00, 0x00, 0x00, 0x00};
  EXPECT_EQ(Record(column.get()), expected);

  Ref<KcColumnInfo> read;
  ReadRecord(expected, read.get());
  EXPECT_EQ(AsString(read->GetName()), "ID");
  EXPECT_EQ(read->GetType(), 4);
  EXPECT_EQ(read->GetSize(), 10);
  EXPECT_FALSE(read->IsRowType());
}

// The outer column ends in 1 instead of 0, so a whole layout record follows: two version bytes, a
// count of 1 and the record of column X, whose own last byte 0 stops the nesting.
TEST(ColumnInfo, ColumnOfNestedRowsCarriesItsLayout) {
  Ref<KcRowInfo> inner;
  inner->SetColumnCount(1);
  inner->GetColumnInfo(0)->SetColumnName("X");
  Ref<KcColumnInfo> column(new KcColumnInfo("Point", 0, 0));
  column->SetRowTypeInfo(inner.get());
  const Bytes record = Record(column.get());
  EXPECT_EQ(record, Cat({{0x00, 0x02, 0x05}, Text("Point"), LE<int16_t>(0), LE<int32_t>(0), {1},
                         {0x00, 0x02}, LE<int32_t>(1), {0x00, 0x02, 0x01, 'X'}, LE<int16_t>(0),
                         LE<int32_t>(0), {0}}));
  Ref<KcColumnInfo> read;
  ReadRecord(record, read.get());
  ASSERT_TRUE(read->IsRowType());
  CString name;
  EXPECT_TRUE(read->GetRowTypeInfo()->GetColumnName(0, name));
  EXPECT_EQ(AsString(name), "X");
}

// Several codes share a name, so the way back has to pick one: 6 and 8 both give DOUBLE, yet
// DOUBLE gives 6. STRING gives -5 and BINARY gives -4.
TEST(ColumnInfo, TypeNames) {
  struct Case {
    KcColumnInfo::KeType type;
    const char* name;
  } named[] = {{-7, "BIT"},    {-6, "TINYINT"}, {-5, "STRING"},   {-1, "STRING"}, {1, "STRING"},
               {12, "STRING"}, {-4, "BINARY"},  {-2, "BINARY"},   {4, "INTEGER"}, {5, "SMALLINT"},
               {6, "DOUBLE"},  {8, "DOUBLE"},   {7, "REAL"},      {9, "DATE"},    {11, "DATE"}};
  for (const Case& c : named) {
    CString name;
    EXPECT_TRUE(KcColumnInfo::GetNameFromType(c.type, name));
    EXPECT_EQ(AsString(name), c.name);
  }
  CString name("stale");
  EXPECT_FALSE(KcColumnInfo::GetNameFromType(0, name));
  EXPECT_TRUE(name.IsEmpty());
  EXPECT_FALSE(KcColumnInfo::GetNameFromType(93, name));

  struct Back {
    const char* name;
    KcColumnInfo::KeType type;
  } back[] = {{"string", -5}, {"BINARY", -4}, {"Double", 6}, {"date", 9},    {"BIT", -7},
              {"TINYINT", -6}, {"INTEGER", 4}, {"SMALLINT", 5}, {"REAL", 7}};
  for (const Back& c : back) {
    KcColumnInfo::KeType type = 0;
    EXPECT_TRUE(KcColumnInfo::GetTypeFromName(c.name, &type)) << c.name;
    EXPECT_EQ(type, c.type) << c.name;
  }
  EXPECT_FALSE(KcColumnInfo::GetTypeFromName("VARCHAR", nullptr));
}

TEST(RowInfo, ColumnsAreFoundByNameWhateverTheirCase) {
  Ref<KcRowInfo> layout;
  layout->SetColumnCount(3);
  EXPECT_EQ(layout->GetColumnCount(), 3);
  CString name("stale");
  // An unnamed column succeeds with an empty name, so the return value alone tells it from an
  // index outside 0 to 2.
  EXPECT_TRUE(layout->GetColumnName(2, name));
  EXPECT_TRUE(name.IsEmpty());
  EXPECT_FALSE(layout->GetColumnName(3, name));
  EXPECT_FALSE(layout->GetColumnName(-1, name));

  layout->GetColumnInfo(0)->SetColumnName("Name");
  layout->GetColumnInfo(1)->SetColumnName("NAME");
  layout->GetColumnInfo(2)->SetColumnName("Price");
  layout->GetColumnInfo(2)->SetColumnType(8);
  // Columns 0 and 1 both match when case is ignored; the lower index wins.
  EXPECT_EQ(layout->GetColumnId("name"), 0);
  EXPECT_EQ(layout->GetColumnId("PRICE"), 2);
  EXPECT_EQ(layout->GetColumnId("none"), -1);
  CString type;
  EXPECT_TRUE(layout->GetColumnType(2, type));
  EXPECT_EQ(AsString(type), "DOUBLE");
  EXPECT_EQ(layout->GetColumnInfoVector()->GetColumn("price"), layout->GetColumnInfo(2));
}

TEST(Row, TakesItsValuesFromItsFirstLayout) {
  Ref<KcRowInfo> layout;
  layout->SetColumnCount(2);
  layout->GetColumnInfo(1)->SetColumnName("B");
  Ref<KcRow> row;
  EXPECT_EQ(row->GetColumnId("B"), -1);
  row->SetRowInfo(layout.get());
  ASSERT_EQ(row->GetColumnCount(), 2);
  EXPECT_TRUE(row->GetColumnValue(0)->IsNull());
  row->GetColumnValue(1)->SetStringValue("b");

  Ref<KcRowInfo> wider;
  wider->SetColumnCount(5);
  // Changing the layout adds no values: five columns are now described but two values exist, so an
  // index into the values is bounded by the row's own count.
  row->SetRowInfo(wider.get());
  EXPECT_EQ(row->GetRowInfo(), wider.get());
  EXPECT_EQ(row->GetColumnCount(), 2);  // the values stay

  // Names are looked up through the current layout, so the one that has a B must be back before
  // the value is asked for by name.
  row->SetRowInfo(layout.get());
  CString text;
  EXPECT_TRUE(row->GetColumnValue("b", text));
  EXPECT_EQ(AsString(text), "b");
  EXPECT_FALSE(row->GetColumnValue(2, text));
  EXPECT_TRUE(text.IsEmpty());
  EXPECT_EQ(row->GetBlobValue(1), nullptr);
  EXPECT_TRUE(*row.get() == *row.get());
}

TEST(Row, RecordHoldsTheValuesButNotTheLayout) {
  Ref<KcRowInfo> layout;
  layout->SetColumnCount(2);
  Ref<KcRow> row;
  row->SetRowInfo(layout.get());
  row->GetColumnValue(0)->SetStringValue("7");
  const Bytes record = Record(row.get());
  // After the version bytes and the count 2, the first value is its own version bytes, a flag 01,
  // the length 01 and '7'. The null value stops after a flag 00, so it takes three bytes.
  EXPECT_EQ(record, Cat({{0x00, 0x02}, LE<int32_t>(2), {0x00, 0x02, 0x01, 0x01, '7'}, {0x00, 0x02, 0x00}}));

  Ref<KcRow> read;
  ReadRecord(record, read.get());
  EXPECT_EQ(read->GetRowInfo(), nullptr);
  ASSERT_EQ(read->GetColumnCount(), 2);
  CString text;
  EXPECT_TRUE(read->GetColumnValue(0, text));
  EXPECT_EQ(AsString(text), "7");
  CString name("stale");
  EXPECT_FALSE(read->GetColumnName(0, name));
  EXPECT_TRUE(name.IsEmpty());

  datapak_test::ScopedTestFolder folder;
  KcDataLocale* locale = new KcDataLocale();
  read->SetDataLocale(locale);
  EXPECT_EQ(read->GetColumnValue(1)->GetDataLocale(), locale);
  locale->Release();
}

TEST(Row, ValuesOutliveTheirRow) {
  Ref<KcRowInfo> layout;
  layout->SetColumnCount(3);
  KcRow* row = new KcRow();
  row->SetRowInfo(layout.get());
  KcColumnValue* kept = row->GetColumnValue(1);
  kept->AddRef();
  kept->SetStringValue("still here");
  row->Release();
  CString text;
  EXPECT_TRUE(kept->GetValue(text));
  EXPECT_EQ(AsString(text), "still here");
  kept->Release();
}

// A row made for a layout holds its null values in its own allocation,
// right after it and its slots, and a value kept goes on living without it.
TEST(Row, ARowMadeForALayoutHoldsItsValuesInItsOwnRoom) {
  Ref<KcRowInfo> layout;
  layout->SetColumnCount(5);
  KcRow* row = KcRow::Create(layout.get());
  EXPECT_EQ(row->GetRowInfo(), layout.get());
  ASSERT_EQ(row->GetColumnCount(), 5);
  const auto* start = reinterpret_cast<const char*>(row);
  // The bound allows for the row, five slot pointers, and each value with up to two pointers of
  // overhead. With 8-byte pointers that is 40 bytes of slots and 16 extra bytes per value.
  const char* end = start + sizeof(KcRow) + 5 * sizeof(void*) + 5 * (sizeof(KcColumnValue) + 2 * sizeof(void*));
  for (int index = 0; index < 5; ++index) {
    const auto* value = reinterpret_cast<const char*>(row->GetColumnValue(index));
    EXPECT_TRUE(row->GetColumnValue(index)->IsNull());
    EXPECT_GT(value, start) << index;
    EXPECT_LT(value, end) << index;
  }
  KcColumnValue* kept = row->GetColumnValue(4);
  kept->AddRef();
  kept->SetDouble(2.5);
  row->Release();
  EXPECT_EQ(AsString(kept->GetPrintableValue()), "2.5");
  kept->Release();
}

// The class library throws exceptions as pointers, which the handler must Delete. The holder is
// declared outside the try block, so a half-read object is released whether or not reading throws.
template <class T>
bool ReadFails(const Bytes& bytes) {
  Ref<T> object;
  try {
    ReadRecord(bytes, object.get());
  } catch (CException* e) {
    e->Delete();
    return true;
  }
  return false;
}

// Layouts whose one column holds the next layout, `depth` deep.
Bytes NestedLayouts(int depth) {
  // One level takes 16 bytes: version, a count of 1, and an unnamed column whose last byte 1
  // announces another layout. A layout with no columns closes the chain, so the result is well
  // formed at any depth.
  const Bytes level = Cat({{0x00, 0x02}, LE<int32_t>(1), {0x00, 0x02, 0x00}, LE<int16_t>(0),
                           LE<int32_t>(0), {1}});
  Bytes bytes;
  for (int at = 0; at < depth; ++at) bytes.insert(bytes.end(), level.begin(), level.end());
  return Cat({bytes, {0x00, 0x02}, LE<int32_t>(0)});
}

TEST(Row, DamagedRecordsFail) {
  const Bytes rows[] = {
      Cat({{0x00, 0x02}, LE<int32_t>(-1)}),          // negative count
      Cat({{0x00, 0x02}, LE<int32_t>(0x7FFFFFFF)}),  // more values than bytes
      Cat({{0x00, 0x02}, LE<int32_t>(2), {0x00, 0x02, 0x00}}),
      Cat({{0x02, 0x02}, LE<int32_t>(0)}),  // version
      {0x00, 0x02, 0x01},
  };
  for (const Bytes& bytes : rows) EXPECT_TRUE(ReadFails<KcRow>(bytes));

  const Bytes layouts[] = {
      Cat({{0x00, 0x02}, LE<int32_t>(-5)}),
      Cat({{0x00, 0x02}, LE<int32_t>(0x10000000), {0x00, 0x02, 0x00}}),
      Cat({{0x00, 0x02}, LE<int32_t>(1), {0x00, 0x02, 0x00}, LE<int16_t>(4)}),
      NestedLayouts(5000),
  };
  for (const Bytes& bytes : layouts) EXPECT_TRUE(ReadFails<KcRowInfo>(bytes));
  // The record of 5000 levels is complete, so it is refused for its depth alone; 60 levels must
  // still load, which puts the limit somewhere between.
  EXPECT_FALSE(ReadFails<KcRowInfo>(NestedLayouts(60)));
}

}  // namespace
