/*
 * Pins down the behaviour of the data types and their list: the exact bytes of a record, the
 * refusal of damaged or too deeply nested ones, the choice of names, copying, lookups and column
 * images. Record tests write through Store and read through Load, both from the archive helpers,
 * and compare bytes or expect an exception. Exceptions arrive as pointers, so each handler deletes
 * what it caught.
 */
#include "workbook/workbook_datatype.h"

#include <gtest/gtest.h>

#include "platform/afx/tests/archive_bytes.h"

namespace KORVANE_FILE_NAMESPACE {

using korvane::test::Bytes;
using korvane::test::Cat;
using korvane::test::LE;
using korvane::test::Load;
using korvane::test::Store;
using korvane::test::Text;

// A text as the archive holds it: one length byte, then the characters. This form holds only below
// 255 characters; the class library writes longer texts with a wider length.
Bytes Str(const char* text) { return Cat({Bytes{static_cast<BYTE>(std::strlen(text))}, Text(text)}); }

// The tests pass the new object on to AddComponent or AddDataType and do not delete it themselves.
KcWorkbookDatatype* MakeType(int nCode, const char* name, enumDataType generic, enumDataTypeGroup group) {
  auto* pType = new KcWorkbookDatatype();
  pType->SetPhysicalCode(nCode);
  pType->SetTypeName(name);
  pType->SetGenericCode(generic);
  pType->SetTypeGroup(group);
  return pType;
}

TEST(WorkbookDatatypeTest, RecordBytesAndRoundTrip) {
  KcWorkbookDatatype type;
  type.SetPhysicalCode(12);
  type.SetGenericCode(DT_CHARACTER);
  type.SetTypeGroup(DTG_CHARACTER);
  type.SetPrecision(0x1234);
  type.SetScale(2);
  type.SetLength(40);
  type.SetSizeModifiable(true);
  type.SetTypeName("varchar");
  type.SetOwner("dbo");
  type.SetBaseOwner("sys");
  type.SetExtendedId(77);
  type.SetClientSideTypeCastingSupported(true);
  type.AddExtendedTypeName("ext");
  type.AddComponent(MakeType(4, "int", DT_INTEGER, DTG_INTEGER));
  const Bytes bytes = Store([&](CArchive& ar) { type.Serialize(ar); });
  // The component is a whole record of its own, from the version word to its empty component list
  // (0x0100, then a count of 0). It stands at the end of the outer record, after that record's
  // list version and count of 1.
  const Bytes component = Cat({LE<WORD>(0x0100), LE<int>(4), Bytes{3, 2}, LE<int>(-1), Bytes{0, 9}, LE<DWORD>(0),
                               LE<WORD>(0), LE<DWORD>(0), Bytes{0, 0, 0}, Str("int"), Str(""), Str(""), Str(""),
                               Str(""), Bytes{0, 0}, LE<WORD>(0), LE<WORD>(0x0100), LE<WORD>(0)});
  // Owner "dbo", base owner "sys", extended id 77 and the type-casting flag were set above but
  // have no place in these bytes, so a change that starts writing them fails here.
  EXPECT_EQ(bytes, Cat({LE<WORD>(0x0100), LE<int>(12), Bytes{1, 0}, LE<int>(-1), Bytes{0, 9}, LE<DWORD>(0x1234),
                        LE<WORD>(2), LE<DWORD>(40), Bytes{0, 1, 0}, Str("varchar"), Str(""), Str(""), Str(""),
                        Str(""), Bytes{0, 0}, LE<WORD>(1), Str("ext"), LE<WORD>(0x0100), LE<WORD>(1), component}));

  KcWorkbookDatatype loaded;
  // Set before loading to show that reading leaves the owner alone instead of emptying it.
  loaded.SetOwner("kept?");
  Load(bytes, [&](CArchive& ar) { loaded.Serialize(ar); });
  EXPECT_EQ(Store([&](CArchive& ar) { loaded.Serialize(ar); }), bytes);
  // What the record does not hold keeps its value.
  EXPECT_STREQ(loaded.GetOwner(), "kept?");
  EXPECT_STREQ(loaded.GetBaseOwner(), "");
  EXPECT_EQ(loaded.GetExtendedId(), 0);
  EXPECT_FALSE(loaded.IsClientSideTypeCastingSupported());
  ASSERT_EQ(loaded.GetListComponents().GetCount(), 1);
  EXPECT_STREQ(loaded.GetListComponents().GetHead()->GetTypeName(), "int");
}

TEST(WorkbookDatatypeTest, DamagedRecordsAreRefused) {
  KcWorkbookDatatype type;
  Bytes bytes = Store([&](CArchive& ar) { type.Serialize(ar); });
  // The version is stored low byte first, so changing the first byte turns 0x0100 into 0x0101. A
  // wrong version raises the user exception, unlike the damaged lengths below, which raise the
  // archive exception.
  bytes[0] = 0x01;  // version 0x0101
  try {
    Load(bytes, [&](CArchive& ar) { KcWorkbookDatatype().Serialize(ar); });
    FAIL() << "version 0x0101 was read";
  } catch (CUserException* e) {
    e->Delete();
  }
  // A record cut short, and an extended-name count beyond the bytes left.
  const Bytes good = Store([&](CArchive& ar) { type.Serialize(ar); });
  Bytes claims = good;
  // An empty type ends in three words: extended-name count, list version and component count. The
  // sixth byte from the end is thus the low byte of the name count, which now claims 254 names
  // with four bytes left. The other damaged record loses three bytes and ends inside the list
  // version.
  claims[claims.size() - 6] = 0xFE;
  for (const Bytes& damaged : {Bytes(good.begin(), good.end() - 3), claims}) {
    try {
      Load(damaged, [&](CArchive& ar) { KcWorkbookDatatype().Serialize(ar); });
      FAIL() << "a damaged record was read";
    } catch (CArchiveException* e) {
      e->Delete();
    }
  }
}

TEST(WorkbookDatatypeTest, DeeplyNestedRowTypesAreRefused) {
  KcWorkbookDatatype outer;
  KcWorkbookDatatype* pInner = &outer;
  // Builds a chain with one level more than kMaxComponentDepth below the outer type. Storing it
  // has to succeed, as the limit is expected only when reading.
  for (int i = 0; i < KcWorkbookDatatype::kMaxComponentDepth + 1; ++i) {
    auto* pNext = new KcWorkbookDatatype();
    pInner->AddComponent(pNext);
    pInner = pNext;
  }
  const Bytes bytes = Store([&](CArchive& ar) { outer.Serialize(ar); });
  try {
    Load(bytes, [&](CArchive& ar) { KcWorkbookDatatype().Serialize(ar); });
    FAIL() << "nesting beyond the limit was read";
  } catch (CArchiveException* e) {
    e->Delete();
  }
}

TEST(WorkbookDatatypeTest, NamesAndPredicates) {
  KcWorkbookDatatype type;
  CString name;
  type.GetDisplayName(name);
  EXPECT_STREQ(name, "<unknown>");
  type.SetOtherTypeName("other");
  type.GetDisplayName(name);
  EXPECT_STREQ(name, "other");
  type.SetTypeName("row");
  EXPECT_STREQ(type.GetServerName(), "row");
  // An empty extended name must not hide the type name, so the server name stays "row" until the
  // entry at index 0 gets a text.
  type.AddExtendedTypeName("");
  EXPECT_STREQ(type.GetServerName(), "row");
  type.SetExtendedTypeName("address_t", 0);
  // One entry exists at this point, so the name lands at index 1 and not at 5; index 2 then gives
  // null.
  type.SetExtendedTypeName("second", 5);  // beyond the count: appended
  EXPECT_EQ(type.GetExtendedTypeNameCount(), 2);
  EXPECT_STREQ(type.GetExtendedTypeName(1), "second");
  EXPECT_EQ(type.GetExtendedTypeName(2), nullptr);
  EXPECT_STREQ(type.GetServerName(), "address_t");
  type.GetDisplayName(name);
  EXPECT_STREQ(name, "address_t");
  // The type name, extended names and other type name are all still set, so this shows that the
  // type's own name comes before them in the display name.
  type.SetName("home");
  type.GetDisplayName(name);
  EXPECT_STREQ(name, "home");

  type.SetGenericCode(DT_ROW);
  type.SetTypeGroup(DTG_ROW);
  EXPECT_TRUE(type.IsUnnamedRow());
  EXPECT_TRUE(type.IsComplex());
  type.SetTypeName("ROW");
  EXPECT_TRUE(type.IsNamedRow());
  EXPECT_FALSE(IsDataTypeKeyable(&type));
  EXPECT_FALSE(IsDataTypeKeyable(nullptr));
  // The generic code is still DT_ROW; changing the group alone makes the type keyable.
  type.SetTypeGroup(DTG_UNKNOWN);
  EXPECT_TRUE(IsDataTypeKeyable(&type));
}

TEST(WorkbookDatatypeTest, CopyKeepsOwnerDescriptionAndBaseOwner) {
  KcWorkbookDatatype source;
  source.SetTypeName("money");
  source.SetOwner("src");
  source.SetDescription("source text");
  source.SetExtendedId(9);
  source.AddExtendedTypeName("m");
  source.AddComponent(MakeType(1, "f", DT_INTEGER, DTG_INTEGER));
  KcWorkbookDatatype target;
  target.SetOwner("dst");
  target.SetDescription("mine");
  target.SetBaseOwner("base");
  target.AddExtendedTypeName("old");
  target.AddComponent(MakeType(2, "g", DT_INTEGER, DTG_INTEGER));
  target.CopyFrom(&source);
  // Copying from null must change nothing, which the checks below prove because they run after
  // both copies.
  target.CopyFrom(nullptr);
  EXPECT_STREQ(target.GetTypeName(), "money");
  EXPECT_STREQ(target.GetOwner(), "dst");
  EXPECT_STREQ(target.GetDescription(), "mine");
  EXPECT_STREQ(target.GetBaseOwner(), "base");
  EXPECT_EQ(target.GetExtendedId(), 9);
  EXPECT_EQ(target.GetExtendedTypeNameCount(), 1);
  ASSERT_EQ(target.GetListComponents().GetCount(), 1);
  // The component has to be a new object: the old "g" is gone and "f" is a copy, not the source's
  // pointer.
  EXPECT_NE(target.GetListComponents().GetHead(), source.GetListComponents().GetHead());
  EXPECT_STREQ(target.GetListComponents().GetHead()->GetTypeName(), "f");
}

// Two entries share physical code 1 and differ in their extended name, which lets the lookups show
// when that name decides. Name lookups ignore case, and a failed search gives null, -1 or the
// unknown code, depending on what is asked for.
TEST(WorkbookDatatypeTest, ListLookups) {
  KcWorkbookDatatypeList list;
  list.AddDataType(MakeType(1, "CHAR", DT_CHARACTER, DTG_CHARACTER));
  KcWorkbookDatatype* pNamed = MakeType(1, "char", DT_CHARACTER, DTG_CHARACTER);
  pNamed->AddExtendedTypeName("Code_T");
  list.AddDataType(pNamed);
  KcWorkbookDatatype* pVirtual = MakeType(99, "ghost", DT_INTEGER, DTG_INTEGER);
  pVirtual->SetVirtual(true);
  list.AddDataType(pVirtual);
  KcWorkbookDatatype* pLast = MakeType(4, "integer", DT_INTEGER, DTG_INTEGER);
  pLast->SetOtherTypeName("int4");
  pLast->SetExtendedId(5);
  list.AddDataType(pLast);

  EXPECT_EQ(list.GetDataTypeByPhysicalCode(1, ""), list.GetHead());
  EXPECT_EQ(list.GetDataTypeByPhysicalCode(1, "code_t"), pNamed);
  // An extended name that no entry has gives null; the search does not fall back to the physical
  // code alone.
  EXPECT_EQ(list.GetDataTypeByPhysicalCode(1, "other"), nullptr);
  EXPECT_EQ(list.GetDataTypeByPhysicalName("INT4"), pLast);
  EXPECT_EQ(list.GetDataTypeByPhysicalName("CODE_T"), pNamed);
  EXPECT_EQ(list.GetDataTypeByPhysicalCodeAndName(1, "code_t", TNT_EXTENDEDTYPENAME), pNamed);
  // A name kind outside the known values matches nothing, although code and name would fit.
  EXPECT_EQ(list.GetDataTypeByPhysicalCodeAndName(1, "char", static_cast<enumTypeNameType>(7)), nullptr);
  EXPECT_EQ(list.GetDataTypeByName("Int4", TNT_OTHERTYPENAME), pLast);
  EXPECT_EQ(list.GetDataTypeByExtendedId(5), pLast);
  EXPECT_EQ(list.GetGenericCodeFromPhysicalName("nothing"), DT_UNKNOWN);
  EXPECT_EQ(list.GetTypeGroupFromPhysicalCode(8, nullptr), DTG_UNKNOWN);
  EXPECT_EQ(list.GetPhysicalCodeFromGenericCode(DT_INTEGER), 4);
  EXPECT_EQ(list.GetPhysicalCodeFromPhysicalName("nothing"), -1);
  EXPECT_STREQ(list.GetPhysicalNameFromPhysicalCode(1), "CHAR");
  EXPECT_EQ(list.GetPhysicalNameFromGenericCode(DT_DATE), nullptr);

  // The virtual entry is in the list but stays hidden from lookups until SetCanFindVirtual allows
  // it.
  EXPECT_EQ(list.GetDataTypeByPhysicalName("ghost"), nullptr);
  list.SetCanFindVirtual(true);
  EXPECT_EQ(list.GetDataTypeByPhysicalName("ghost"), pVirtual);

  KcWorkbookDatatype* pCopy = list.CreateDataTypeFromPhysicalCode(4, nullptr);
  ASSERT_NE(pCopy, nullptr);
  EXPECT_NE(pCopy, pLast);
  EXPECT_STREQ(pCopy->GetOtherTypeName(), "int4");
  // The created type is a copy outside the list, so the caller has to delete it.
  delete pCopy;

  KcWorkbookDatatypeList deep;
  deep.CopyFrom(list);
  // The copy counts all four entries, the virtual one included.
  ASSERT_EQ(deep.GetCount(), 4);
  EXPECT_NE(deep.GetHead(), list.GetHead());
}

// The expected numbers fix the picture chosen for a strip, a type and the flag. No type and a type
// without a generic code differ: 0 against 17 on the small strip.
TEST(WorkbookDatatypeTest, ColumnImages) {
  KcWorkbookDatatype type;
  EXPECT_EQ(GetColumnImage(kColumnImageStrip, nullptr, false), 0);
  EXPECT_EQ(GetColumnImage(kColumnImageStripLarge, nullptr, true), 25);
  EXPECT_EQ(GetColumnImage(kColumnImageStrip, &type, false), 17);
  EXPECT_EQ(GetColumnImage(kColumnImageStripLarge, &type, true), 91);
  type.SetGenericCode(DT_MONEY);
  EXPECT_EQ(GetColumnImage(kColumnImageStrip, &type, false), 0);
  EXPECT_EQ(GetColumnImage(kColumnImageStripLarge, &type, true), 29);
  type.SetGenericCode(DT_SET);
  EXPECT_EQ(GetColumnImage(kColumnImageStripLarge, &type, true), 87);
  // The same type and flag that give 87 on the large strip give 0 for strip number 1.
  EXPECT_EQ(GetColumnImage(1, &type, true), 0);
}

}  // namespace
