/*
 * Checks how connection descriptors, and the lists that hold them, are serialized, compared and
 * copied. The serialization cases either store an object and load its bytes into a second one, or
 * build a record by hand from Cat, LE and Str, which pins both the byte layout and the accepted
 * versions. The cases on the registry fixture can register data sources first, because saving a
 * descriptor and loading an old list both consult what is registered on the machine.
 */
#include "common/dblink/conn_info.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>

#include "common/dblink/data_source_info.h"
#include "common/dblink/tests/data_source_fixture.h"
#include "platform/afx/tests/archive_bytes.h"

namespace KORVANE_FILE_NAMESPACE {

using korvane::test::Bytes;
using korvane::test::Cat;
using korvane::test::DataSourceTest;
using korvane::test::LE;
using korvane::test::Text;

// Builds a string as the archive stores a short one: a length byte, then the characters without a
// terminator. Str("ann") gives 3, 'a', 'n', 'n' and Str("") a single 0. Keep texts under 255
// characters, since the length must fit the byte and 255 itself introduces the archive's longer
// form.
Bytes Str(const char* text) { return Cat({{static_cast<BYTE>(std::strlen(text))}, Text(text)}); }

// Compares raw bytes, so zero bytes inside a record do not end the search as they would for a C
// string.
bool Contains(const Bytes& bytes, const std::string& text) {
  return std::search(bytes.begin(), bytes.end(), text.begin(), text.end()) != bytes.end();
}

// Tells whether loading the bytes ends in an MFC exception. Exceptions of other types are not
// caught here and fail the calling test.
template <class T>
bool Refused(const Bytes& bytes, T& target) {
  try {
    korvane::test::Load(bytes, [&](CArchive& ar) { target.Serialize(ar); });
  } catch (CException* e) {
    // MFC throws exceptions by pointer, so the handler has to release this one itself.
    e->Delete();
    return true;
  }
  return false;
}

TEST(ConnInfoTest, FreshDescriptorsHaveTheirDefaults) {
  KcDbConnInfoODBC info;
  EXPECT_TRUE(info.GetSupportDirtyReads());
  EXPECT_TRUE(info.GetLimitRows());
  EXPECT_EQ(1000u, info.GetRowLimit());
  EXPECT_FALSE(info.AllowLocalFormatting());
  EXPECT_TRUE(info.GetSupportSpatialQueries());
  EXPECT_EQ("", info.GetSpatialCriteriaSignature());
  EXPECT_EQ(DBCONNINFO_ODBC, info.GetType());
  // Without a description an ODBC descriptor reports GENERIC; one set later supplies the DBMS, as
  // the copy test shows with SQLITE.
  EXPECT_EQ(GENERIC, info.GetDBMSType());
  KcDbConnInfoJov jov;
  EXPECT_EQ(DBCONNINFO_JOV, jov.GetType());
  EXPECT_EQ(AMBRA, jov.GetDBMSType());
}

TEST(ConnInfoTest, TheRecordCarriesNoPasswordAndAScrambledConnectString) {
  KcDbConnInfoODBC info("Sales", "", "ann", "s3cret", "dbo");
  info.SetConnectionString("DSN=Sales;UID=ann;PWD=s3cret;");
  info.SetRowLimit(50);
  info.AllowLocalFormatting(true);
  const Bytes bytes = korvane::test::Store([&](CArchive& ar) { info.Serialize(ar); });
  // The password sits in two places, the descriptor's own field and the connect string, and
  // neither may reach the record in clear.
  EXPECT_FALSE(Contains(bytes, "s3cret"));
  EXPECT_FALSE(Contains(bytes, "PWD="));
  // The record opens with the ODBC version, the base version, the name and the user: 2 + 2 + 6 + 4
  // = 14 bytes.
  const Bytes start = Cat({LE<WORD>(0x100), LE<WORD>(0x110), Str("Sales"), Str("ann")});
  // Stops the test before the iterators below could run past the end of a short record.
  ASSERT_GT(bytes.size(), start.size() + 5);
  EXPECT_EQ(start, Bytes(bytes.begin(), bytes.begin() + static_cast<long>(start.size())));
  // Offset 14 is stepped over, and offsets 15 to 18 must hold TSKS.
  EXPECT_EQ(Text("TSKS"), Bytes(bytes.begin() + static_cast<long>(start.size()) + 1,
                                bytes.begin() + static_cast<long>(start.size()) + 5));
  KcDbConnInfoODBC read;
  // Set before the load because an empty password could not tell "left alone" from "cleared".
  read.SetPassword("kept?");
  korvane::test::Load(bytes, [&](CArchive& ar) { read.Serialize(ar); });
  EXPECT_EQ("Sales", read.GetName());
  EXPECT_EQ("ann", read.GetUserNameW());
  EXPECT_EQ("DSN=Sales;UID=ann;PWD=s3cret;", read.GetConnectionString());
  EXPECT_EQ("dbo", read.GetDefaultSchema());
  EXPECT_EQ(50u, read.GetRowLimit());
  EXPECT_TRUE(read.AllowLocalFormatting());
  EXPECT_EQ("kept?", read.GetPassword()) << "the password is never read";
  EXPECT_EQ(1, read == info);
  ASSERT_NE(nullptr, read.GetDsInfo()) << "always carries a description";
}

TEST(ConnInfoTest, OlderBaseRecordsAndRefusedVersions) {
  const Bytes emptyDescription =
      Cat({LE<WORD>(0x100), {0}, {0}, {0}, LE<WORD>(0x100), {0}, LE<WORD>(0)});  // 0x100 KcDsInfo, empty image
  const Bytes rest = Cat({Str("Sales"), Str(""), {0}, Str(""), {1}, emptyDescription});
  // The name is given here so that a base record without one can be seen to leave it as it was.
  KcDbConnInfoODBC info("Kept", "", "u", "", "");
  // After base version 0x105 the reader must go straight on to the ODBC fields. If it looked for a
  // base name first, "Sales" would end up as the name and the later fields would shift.
  korvane::test::Load(Cat({LE<WORD>(0x100), LE<WORD>(0x105), rest}), [&](CArchive& ar) { info.Serialize(ar); });
  EXPECT_EQ("Kept", info.GetName()) << "a 0x105 base record ends after its version";
  EXPECT_EQ("Sales", info.GetDSN());
  EXPECT_FALSE(info.GetSupportSpatialQueries());
  EXPECT_EQ(1, info.GetSystem());
  KcDbConnInfoODBC refused;
  EXPECT_TRUE(Refused(Cat({LE<WORD>(0x101), LE<WORD>(0x110)}), refused)) << "ODBC record 0x101";
  // 0x105 and 0x110 load but 0x10A between them is refused, so the accepted base versions are not
  // one continuous range.
  EXPECT_TRUE(Refused(Cat({LE<WORD>(0x100), LE<WORD>(0x10A)}), refused)) << "base record 0x10A";
  EXPECT_TRUE(Refused(Cat({LE<WORD>(0x100), LE<WORD>(0x111)}), refused)) << "base record 0x111";
}

TEST(ConnInfoTest, EqualityCopiesAndDescriptions) {
  KcDbConnInfoODBC a("One", "Sales", "ann", "p1", "");
  KcDbConnInfoODBC b("Two", "Sales", "ann", "p2", "");
  EXPECT_EQ(1, a == b) << "name and password take no part";
  // Only the letter case changes, and that is enough to make the two unequal. The list lookups
  // tested further down do ignore case.
  b.SetDSN("SALES");
  EXPECT_EQ(0, a == b);
  a.SetDsInfo(new KcDsInfo("Sales", "", false, new KcRegistryInfoList(), SQLITE));
  // The caller owns the copy, which has the same concrete class as the source; the downcast on the
  // next line relies on that.
  std::unique_ptr<KcDbConnInfo> copy(a.Copy());
  auto* copied = static_cast<KcDbConnInfoODBC*>(copy.get());
  ASSERT_NE(nullptr, copied->GetDsInfo());
  // Each descriptor deletes the description it holds, so a copy that shared the pointer would lead
  // to a double delete.
  EXPECT_NE(a.GetDsInfo(), copied->GetDsInfo());
  EXPECT_EQ(SQLITE, copied->GetDBMSType());
  copied->SetDsInfo(new KcDsInfo());  // deletes the one held (ASan watches)
  KcDbConnInfoODBC dialog;
  dialog.SetRowLimit(7);
  dialog.SetSpatialCriteriaSignature("sig");
  // Row limit and criteria signature come across, while the empty DSN of the source must not
  // overwrite "Sales".
  a.CopyDialogSettingsFrom(&dialog);
  EXPECT_EQ(7u, a.GetRowLimit());
  EXPECT_EQ("sig", a.GetSpatialCriteriaSignature());
  EXPECT_EQ("Sales", a.GetDSN());
}

class ConnInfoRegistryTest : public DataSourceTest {};

TEST_F(ConnInfoRegistryTest, SavingRefreshesTheDescriptionFromThisMachine) {
  AddSqlite("Sales", false, "Description=Sales data\n");
  KcDbConnInfoODBC info("Conn", "Sales", "", "", "");
  // The returned bytes are dropped because the side effect is what counts: storing replaces the
  // descriptor's own description with one built from the registered data source.
  korvane::test::Store([&](CArchive& ar) { info.Serialize(ar); });
  ASSERT_NE(nullptr, info.GetDsInfo());
  EXPECT_EQ(SQLITE, info.GetDBMSType());
  EXPECT_EQ("Sales data", info.GetDsInfo()->GetDescription());
  CString key, name, driver;
  info.GetDsInfo()->GetInfoList()->GetDriverInfo(key, name, driver);
  EXPECT_EQ("Sales", name);
  EXPECT_EQ("SQLite3", driver);

  // Marked system while registered for the user: the old description stays.
  KcDbConnInfoODBC other("Conn", "Sales", "", "", "");
  // The lookup follows this mark. No system data source is called "Sales", so there is nothing to
  // refresh from.
  other.SetSystem(1);
  other.SetDsInfo(new KcDsInfo("Sales", "kept", true, nullptr, ORACLE));
  korvane::test::Store([&](CArchive& ar) { other.Serialize(ar); });
  EXPECT_EQ("kept", other.GetDsInfo()->GetDescription());
  EXPECT_EQ(ORACLE, other.GetDBMSType());
}

TEST_F(ConnInfoRegistryTest, ListsKeepKindsAndOrder) {
  KcDbConnInfoDLP list;
  list.AddTail(new KcDbConnInfoODBC("Sales", "Sales", "", "", ""));
  list.AddTail(new KcDbConnInfoJov("Host", "Jov1", "", "", ""));
  list.AddTail(new KcDbConnInfoODBC("Stock", "Stock", "", "", ""));
  const Bytes bytes = korvane::test::Store([&](CArchive& ar) { list.Serialize(ar); });
  // Version word, 32-bit count and the kind byte of the first descriptor, 0 for ODBC: 2 + 4 + 1 =
  // 7 bytes.
  EXPECT_EQ(Cat({LE<WORD>(0x101), LE<int32_t>(3), {0}}), Bytes(bytes.begin(), bytes.begin() + 7));
  KcDbConnInfoDLP read;
  korvane::test::Load(bytes, [&](CArchive& ar) { read.Serialize(ar); });
  ASSERT_EQ(3, read.GetCount());
  EXPECT_EQ(DBCONNINFO_JOV, read.GetConnInfo("HOST")->GetType());
  EXPECT_EQ("Stock", read.GetTail()->GetName());
  // The DSN matches apart from its case, yet this lookup passes over the Jov entry that the name
  // lookup above does find.
  EXPECT_EQ(nullptr, read.GetFirstConnInfoByDsn("jov1")) << "never a Jov descriptor";
  EXPECT_NE(nullptr, read.GetFirstConnInfoByDsn("STOCK"));
  // The clone holds descriptors of its own, which is why all three lists can be emptied with
  // DeleteAll without deleting anything twice.
  std::unique_ptr<KcDbConnInfoDLP> clone(read.Clone());
  EXPECT_EQ(3, clone->GetCount());
  clone->DeleteAll();
  read.DeleteAll();
  list.DeleteAll();

  struct Case {
    const char* what;
    Bytes bytes;
    int count;
  } cases[] = {
      {"count 0", Cat({LE<WORD>(0x101), LE<int32_t>(0)}), 0},
      {"negative count", Cat({LE<WORD>(0x101), LE<int32_t>(-5)}), 0},
  };
  // A count of zero or below loads as an empty list and is not refused.
  for (Case& c : cases) {
    KcDbConnInfoDLP target;
    korvane::test::Load(c.bytes, [&](CArchive& ar) { target.Serialize(ar); });
    EXPECT_EQ(c.count, target.GetCount()) << c.what;
  }
  KcDbConnInfoDLP refused;
  EXPECT_TRUE(Refused(Cat({LE<WORD>(0x101), LE<int32_t>(1), {2}}), refused)) << "kind 2";
  EXPECT_TRUE(Refused(Cat({LE<WORD>(0x102), LE<int32_t>(0)}), refused)) << "list version";
  // One byte follows a count of 2147483647, so the load has to end in an exception and not in a
  // list.
  EXPECT_TRUE(Refused(Cat({LE<WORD>(0x101), LE<int32_t>(0x7FFFFFFF), {0}}), refused)) << "count beyond the bytes";
}

TEST_F(ConnInfoRegistryTest, AnOldListFindsItsDataSourceByServerAndDatabase) {
  // "Other" shares only the server. "Stores" and "Second" both match when case is ignored, and the
  // expected answer is the one registered first.
  AddPostgres("Other", true, "srv1", "elsewhere");
  AddPostgres("Stores", true, "srv1", "stores");
  AddPostgres("Second", true, "SRV1", "STORES");
  // Lists of version 0x100 have no kind byte: after the count comes the entry's own version 0x103,
  // then name, server, user and database.
  auto oldList = [](const char* server, const char* database) {
    return Cat({LE<WORD>(0x100), LE<int32_t>(1), LE<WORD>(0x103), Str("Conn"), Str(server), Str("ann"), Str(database),
                Str("discarded"), Str("dbo"), {1}, Str("sig"), {1}, {0}, LE<DWORD>(500)});
  };
  struct Case {
    const char* server;
    const char* database;
    const char* dsn;
  } cases[] = {{"Srv1", "Stores", "Stores"}, {"srv2", "stores", ""}};
  // When nothing matches, as for srv2, the entry still loads with its user and schema and just has
  // an empty DSN.
  for (const Case& c : cases) {
    KcDbConnInfoDLP list;
    korvane::test::Load(oldList(c.server, c.database), [&](CArchive& ar) { list.Serialize(ar); });
    ASSERT_EQ(1, list.GetCount());
    auto* info = static_cast<KcDbConnInfoODBC*>(list.GetHead());
    EXPECT_EQ(DBCONNINFO_ODBC, info->GetType());
    EXPECT_EQ(c.dsn, info->GetDSN()) << c.server;
    EXPECT_EQ("ann", info->GetUserNameW());
    EXPECT_EQ("dbo", info->GetDefaultSchema());
    EXPECT_TRUE(info->GetSupportDirtyReads());
    EXPECT_FALSE(info->GetLimitRows());
    EXPECT_EQ(500u, info->GetRowLimit());
    EXPECT_FALSE(info->AllowLocalFormatting());
    list.DeleteAll();
  }
  // A record of version 0x100 takes the older defaults.
  KcDbConnInfo20 old;
  // This record ends after six strings, so the values checked below are defaults. Dirty reads are
  // off here, whereas a fresh ODBC descriptor has them on.
  korvane::test::Load(Cat({LE<WORD>(0x100), Str("C"), Str("s"), Str("u"), Str("d"), Str("x"), Str("")}),
                      [&](CArchive& ar) { old.Serialize(ar); });
  EXPECT_EQ("Overlap('(%left%,%bottom%,%right%,%top%)'::sp2box, %col%::sp2box)", old.GetSpatialCriteriaSignature());
  EXPECT_FALSE(old.GetSupportDirtyReads());
  EXPECT_FALSE(old.GetLimitRows());
  EXPECT_EQ(1000u, old.GetRowLimit());
  EXPECT_EQ(CALVERA, old.GetDBMSType());
}

TEST_F(ConnInfoRegistryTest, TheOdbcListRecord) {
  KcDbConnInfoODBCDLP list;
  list.AddTail(new KcDbConnInfoODBC("A", "", "", "", ""));
  const Bytes bytes = korvane::test::Store([&](CArchive& ar) { list.Serialize(ar); });
  // This list holds a single kind, so no kind byte is written. The third word is already the first
  // descriptor's own version, which makes 2 + 4 + 2 = 8 bytes.
  EXPECT_EQ(Cat({LE<WORD>(0x100), LE<int32_t>(1), LE<WORD>(0x100)}), Bytes(bytes.begin(), bytes.begin() + 8));
  KcDbConnInfoODBCDLP read;
  korvane::test::Load(bytes, [&](CArchive& ar) { read.Serialize(ar); });
  EXPECT_NE(nullptr, read.GetConnInfo("a"));
  read.DeleteAll();
  list.DeleteAll();
}

}  // namespace
