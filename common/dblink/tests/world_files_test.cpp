// Data-source settings, world access files and stored query files.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>

#include "common/dblink/conn_info.h"
#include "common/dblink/data_source_info.h"
#include "common/dblink/query_res.h"
#include "common/dblink/world_access_file.h"
#include "platform/afx/tests/archive_bytes.h"
#include "platform/kernel/tests/scoped_test_folder.h"

namespace KORVANE_FILE_NAMESPACE {

using korvane::test::Bytes;
using korvane::test::Cat;
using korvane::test::LE;
using korvane::test::ScopedTestFolder;
using korvane::test::Text;

// A string as the archive stores it: one length byte, then the characters, so "Sales" becomes 5
// and five letters. This holds up to 254 characters; MFC marks longer strings with 0xFF and a
// wider count.
Bytes Str(const char* text) { return Cat({{static_cast<BYTE>(std::strlen(text))}, Text(text)}); }

// Searches raw bytes, so it finds text at any offset, also between binary fields.
bool Contains(const Bytes& bytes, const std::string& text) {
  return std::search(bytes.begin(), bytes.end(), text.begin(), text.end()) != bytes.end();
}

std::string ReadText(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// The temporary stream closes at the end of the statement, so the bytes are on file before the
// caller reads them. Truncating lets the table-driven tests reuse one path without leftovers from
// a longer case.
void WriteBytes(const std::string& path, const Bytes& bytes) {
  std::ofstream(path, std::ios::binary | std::ios::trunc).write(reinterpret_cast<const char*>(bytes.data()),
                                                                static_cast<std::streamsize>(bytes.size()));
}

// Builds a new object on each call, with nearly every setting given a recognizable value, so that
// a field dropped or swapped on the way shows up. Only the connection name varies, since the
// access file looks entries up by it.
KcDataSourceInfo* Settings(const char* conn) {
  auto* info = new KcDataSourceInfo();
  info->SetConnName(conn);
  info->SetName("Sales");
  info->SetAnonymousAccess(true);
  info->SetAnonymousUserName("web");
  info->SetAnonymousPassword("s3cret");
  info->SetSupportSpatialQueries(true);
  info->SetSpatialCriteriaSignature("sig");
  info->SetLimitRows(true);
  info->SetRowLimit(250);
  info->SetSystem(true);
  info->SetSupportsDirtyReads(true);
  info->SetType(DBCONN_JOV);
  info->SetServer("srv");
  info->SetDatabase("db");
  info->SetApp("app");
  info->AllowLocalFormatting(true);
  info->SetDsInfo(new KcDsInfo("Sales", "d", true, nullptr, SQLITE));
  return info;
}

TEST(DataSourceInfoTest, SettingsRoundTripWithoutThePasswordInTheClear) {
  std::unique_ptr<KcDataSourceInfo> info(Settings("Conn"));
  const Bytes bytes = korvane::test::Store([&](CArchive& ar) { info->Serialize(ar); });
  // The first 19 bytes are fixed exactly: 2 for the version, 5 and 6 for the two names, 2 single
  // bytes and 4 for the user name. The rest is only searched for the clear password.
  const Bytes start = Cat({LE<WORD>(0x205), Str("Conn"), Str("Sales"), {1}, {0}, Str("web")});
  EXPECT_EQ(start, Bytes(bytes.begin(), bytes.begin() + static_cast<long>(start.size())));
  EXPECT_FALSE(Contains(bytes, "s3cret"));
  KcDataSourceInfo read;
  korvane::test::Load(bytes, [&](CArchive& ar) { read.Serialize(ar); });
  // The password comes back whole, so its stored form has to be reversible and not a digest.
  EXPECT_STREQ("s3cret", read.GetAnonymousPassword());
  EXPECT_EQ(250u, read.GetRowLimit());
  EXPECT_TRUE(read.GetSystem());
  EXPECT_EQ(DBCONN_JOV, read.GetType());
  EXPECT_STREQ("app", read.GetApp());
  EXPECT_TRUE(read.AllowLocalFormatting());
  ASSERT_NE(nullptr, read.GetDsInfo());
  EXPECT_EQ(SQLITE, read.GetDsInfo()->GetDBMSType());
  EXPECT_EQ("Sales", read.BuildHashName());
  // The hash name depends on the connection type: the same object gave "Sales" as DBCONN_JOV and
  // gives empty text once the type is 2.
  read.SetType(static_cast<KeDbConnType>(2));
  EXPECT_EQ("", read.BuildHashName());
}

TEST(DataSourceInfoTest, EachVersionCarriesItsFields) {
  // The 0x200 fields, then what each later version adds.
  const Bytes base = Cat({Str("Conn"), Str("Sales"), {1}, {1}, Str("web"), Str(""), {1}, Str("sig"), {1}, LE<DWORD>(9)});
  // Each block holds only what its version adds. The table below joins them in order, because a
  // later version carries all the earlier additions too.
  const Bytes v201 = Cat({{1}, {0}});
  const Bytes v202 = Bytes{1};
  const Bytes v203 = Cat({{1}, Str("srv"), Str("db")});
  const Bytes v204 = Str("app");
  const Bytes v205 = Bytes{1};
  // The expected values after loading: "old" marks a server or app that the version does not carry
  // and that must therefore keep what it had before.
  struct Case {
    WORD version;
    Bytes tail;
    bool system, dirty, local;
    const char* server;
    const char* app;
  } cases[] = {
      {0x200, {}, false, false, false, "old", "old"},
      {0x201, v201, true, false, false, "old", "old"},
      {0x202, Cat({v201, v202}), true, true, false, "old", "old"},
      {0x203, Cat({v201, v202, v203}), true, true, false, "srv", "old"},
      {0x204, Cat({v201, v202, v203, v204}), true, true, false, "srv", "app"},
      {0x205, Cat({v201, v202, v203, v204, v205}), true, true, true, "srv", "app"},
  };
  for (Case& c : cases) {
    KcDataSourceInfo info;
    // Set before loading, to tell a field left alone from one that was reset. With version 0x202
    // the tail is 1, 0, 1: system and dirty reads become true, while server and app stay "old".
    info.SetServer("old");
    info.SetApp("old");
    korvane::test::Load(Cat({LE<WORD>(c.version), base, c.tail}), [&](CArchive& ar) { info.Serialize(ar); });
    EXPECT_STREQ("Conn", info.GetConnName()) << c.version;
    EXPECT_EQ(9u, info.GetRowLimit()) << c.version;
    EXPECT_EQ(c.system, info.GetSystem()) << c.version;
    EXPECT_EQ(c.dirty, info.GetSupportsDirtyReads()) << c.version;
    EXPECT_EQ(c.local, info.AllowLocalFormatting()) << c.version;
    EXPECT_STREQ(c.server, info.GetServer()) << c.version;
    EXPECT_STREQ(c.app, info.GetApp()) << c.version;
  }
  // The versions just below and just above the accepted range of 0x200 to 0x205. Both must be
  // refused with a CUserException; the body is otherwise the valid 0x200 one, so the version alone
  // decides.
  for (const WORD version : {WORD{0x1FF}, WORD{0x206}}) {
    KcDataSourceInfo info;
    bool refused = false;
    try {
      korvane::test::Load(Cat({LE<WORD>(version), base}), [&](CArchive& ar) { info.Serialize(ar); });
    } catch (CUserException* e) {
      e->Delete();
      refused = true;
    }
    EXPECT_TRUE(refused) << version;
  }
}

TEST(DataSourceInfoTest, ADescriptorFilledFromSettingsKeepsItsOwnConnectString) {
  std::unique_ptr<KcDataSourceInfo> settings(Settings("Conn"));
  KcDbConnInfoODBC info;
  // These two are set before the copy and must survive it. The settings have dirty reads on, so a
  // copied flag would turn the false into true.
  info.SetConnectionString("DSN=x;");
  info.SetSupportDirtyReads(false);
  info.CopyFrom(settings.get());
  EXPECT_EQ("Conn", info.GetName());
  EXPECT_EQ("Sales", info.GetDSN());
  EXPECT_EQ("web", info.GetUserNameW());
  EXPECT_EQ("s3cret", info.GetPassword());
  EXPECT_EQ(1, info.GetSystem());
  EXPECT_EQ("DSN=x;", info.GetConnectionString());
  EXPECT_FALSE(info.GetSupportDirtyReads());
  ASSERT_NE(nullptr, info.GetDsInfo());
  // The descriptor gets a DsInfo object of its own and does not share the pointer held by the
  // settings.
  EXPECT_NE(settings->GetDsInfo(), info.GetDsInfo());
}

TEST(WorldAccessFileTest, AFreshFile) {
  KcWorldAccessFile file;
  // Fixes the layout of a file without entries: 14 header characters, the version, the fixed
  // fields and a closing entry count of 0. The damaged-file test builds on the same bytes up to
  // that count.
  EXPECT_EQ(Cat({Text("RIRIRAVIACCESS"), LE<WORD>(0x200), LE<WORD>(2), LE<int32_t>(0), LE<int32_t>(0), {0}, LE<WORD>(0)}),
            korvane::test::Store([&](CArchive& ar) { file.Serialize(ar); }));
  EXPECT_STREQ("STORAGE_DATABASE", file.szGetStorageType());
  // No storage type has the value 7; the name lookup answers with an error text instead of a null
  // pointer.
  file.SetStorageType(static_cast<KeStorage>(7));
  EXPECT_STREQ("!!! error !!! invalid KeStorage value", file.szGetStorageType());
}

TEST(WorldAccessFileTest, FilesRoundTripAndReadingAppends) {
  ScopedTestFolder folder;
  KcWorldAccessFile file;
  file.SetStorageType(STORAGE_FILE);
  file.SetMaxAnonymousConnections(3);
  file.SetMaxNamedUserConnections(-1);
  file.AddDataSourceInfo(Settings("Sales"));
  file.AddDataSourceInfo(Settings("Stock"));
  // Written in lower case on purpose: the lookup after reading must still find the entry named
  // "Stock".
  file.SetResourceConnName("stock");
  CString error;
  ASSERT_TRUE(file.WriteFile(folder.File("w.kwa").c_str(), &error)) << error;
  EXPECT_EQ(std::string::npos, ReadText(folder.File("w.kwa")).find("s3cret"));
  KcWorldAccessFile read;
  // Reading adds to the entries already in the object and does not clear them. "Before" stays at
  // the head and the two from the file follow, which makes three. A caller who wants only the
  // file's entries has to start with an empty object.
  read.AddDataSourceInfo(Settings("Before"));
  ASSERT_TRUE(read.ReadFile(folder.File("w.kwa").c_str(), &error));
  EXPECT_EQ(STORAGE_FILE, read.GetStorageType());
  EXPECT_EQ(-1, read.GetMaxNamedUserConnections());
  ASSERT_EQ(3, read.GetDataSourceInfoList()->GetCount());
  EXPECT_STREQ("Before", read.GetDataSourceInfoList()->GetHead()->GetConnName());
  ASSERT_NE(nullptr, read.GetResourceDataSourceInfo());
  EXPECT_STREQ("Stock", read.GetResourceDataSourceInfo()->GetConnName());
  // An unknown name removes nothing, while "SALES" removes "Sales" because case is ignored, so the
  // count goes from 3 to 2.
  read.RemoveDataSourceInfo("none");
  read.RemoveDataSourceInfo("SALES");
  EXPECT_EQ(nullptr, read.GetDataSourceInfo("Sales"));
  EXPECT_EQ(2, read.GetDataSourceInfoList()->GetCount());

  // A file that cannot be opened must replace the old text with a message. That differs from a
  // damaged file, which is refused with the error emptied.
  error = "x";
  EXPECT_FALSE(read.ReadFile(folder.File("missing.kwa").c_str(), &error));
  EXPECT_FALSE(error.IsEmpty());
  EXPECT_NE("x", error);
}

TEST(WorldAccessFileTest, DamagedFilesAreRefusedWithAnEmptyError) {
  ScopedTestFolder folder;
  // Everything a valid file holds before its entry count, so the cases that append to it reach the
  // reading of the entries.
  const Bytes good = Cat({Text("RIRIRAVIACCESS"), LE<WORD>(0x200), LE<WORD>(2), LE<int32_t>(0), LE<int32_t>(0), {0}});
  struct Case {
    const char* what;
    Bytes bytes;
  } cases[] = {
      {"last header character", Cat({Text("RIRIRAVIACCESs"), LE<WORD>(0x200)})},
      {"ten bytes", Text("RIRIRAVIAC")},
      {"version 0x201", Cat({Text("RIRIRAVIACCESS"), LE<WORD>(0x201)})},
      {"count beyond the bytes", Cat({good, LE<WORD>(0x7FFF), {0, 2}})},
      {"cut settings", Cat({good, LE<WORD>(1), LE<WORD>(0x205), {4}, Text("Co")})},
  };
  // In the count case 32767 entries are announced but only the bytes 0 and 2 follow; they read as
  // the valid settings version 0x200, after which the data ends. In the cut case a name of 4
  // characters has only 2.
  for (Case& c : cases) {
    const std::string path = folder.File("bad.kwa");
    WriteBytes(path, c.bytes);
    KcWorldAccessFile file;
    // The starting text proves that a refusal clears the error and does not merely leave it alone.
    CString error = "x";
    EXPECT_FALSE(file.ReadFile(path.c_str(), &error)) << c.what;
    EXPECT_EQ("", error) << c.what;
  }
}

TEST(WorldAccessFileTest, TheWriterRefusesMoreEntriesThanCanBeReadBack) {
  ScopedTestFolder folder;
  KcWorldAccessFile file;
  // The loop includes the limit itself, so it adds kMaxEntries + 1 entries, one more than the
  // writer accepts.
  for (int index = 0; index <= KcWorldAccessFile::kMaxEntries; ++index) file.AddDataSourceInfo(new KcDataSourceInfo());
  CString error = "x";
  EXPECT_FALSE(file.WriteFile(folder.File("big.kwa").c_str(), &error));
  EXPECT_EQ("", error);
  // The entries were never named, so the empty name matches. With the count back within the limit,
  // the same object can be written.
  file.RemoveDataSourceInfo("");
  EXPECT_TRUE(file.WriteFile(folder.File("big.kwa").c_str(), &error));
}

TEST(WorldAccessFileTest, TheXmlFormScramblesTheSecrets) {
  ScopedTestFolder folder;
  KcWorldAccessFile file;
  file.AddDataSourceInfo(Settings("Sales"));
  {
    KcXMLArchive xml(folder.File("w.xml").c_str(), "korvane-access", "AccessInfo", "TSKA");
    file.StoreXML(xml);
    // The archive has to be closed before the text is read back, or the end of the document could
    // still be unwritten.
    xml.Close();
  }
  const std::string text = ReadText(folder.File("w.xml"));
  EXPECT_NE(std::string::npos, text.find("<TSKA:storageType>STORAGE_DATABASE</TSKA:storageType>")) << text;
  EXPECT_NE(std::string::npos, text.find("<TSKA:workbookName>Sales</TSKA:workbookName>")) << text;
  // The stored password starts with the marker TSKS, and the next check makes sure that the clear
  // text appears nowhere in the document.
  EXPECT_NE(std::string::npos, text.find("<TSKA:anonymousPassword>TSKS")) << text;
  EXPECT_EQ(std::string::npos, text.find("s3cret")) << text;
  EXPECT_NE(std::string::npos, text.find("<TSKA:dbmsType>SQLITE</TSKA:dbmsType>")) << text;
}

TEST(QueryResTest, ASmallFileRoundTrips) {
  ScopedTestFolder folder;
  KcStringDLP setup;
  setup.Append(new CString("set a"));
  auto* params = new KcQueryParamResList();
  params->AddTail(new KcQueryParamRes("p1", "INTEGER", true, "5"));
  // Says that there is a default and that it is null, which is different from having no default.
  // Both the file bytes and the object read back must keep the two apart.
  params->AddTail(new KcQueryParamRes("p2", "TEXT", true, nullptr));
  KcQueryRes* query = new KcQueryRes("Q", "Sales", &setup, "select 1", nullptr, params, true, 100, "g1");
  const Bytes bytes = korvane::test::Store([&](CArchive& ar) { query->Serialize(ar); });
  // The second single byte tells whether a default text follows. It is 1 before "5" here, and 0
  // with nothing after it for the null default of p2.
  const Bytes param1 = Cat({LE<WORD>(512), Str("p1"), Str("INTEGER"), {1}, {1}, Str("5")});
  const Bytes param2 = Cat({LE<WORD>(512), Str("p2"), Str("TEXT"), {1}, {0}});
  // The statement lists carry 32-bit counts: 1 with "set a" for the setup list, and 0 for the list
  // passed as null. The row limit and the parameter count come next, and the group stands last,
  // after the parameters.
  EXPECT_EQ(Cat({Text("ZADEDUDE"), LE<WORD>(513), Str("Q"), Str("Sales"), Str("select 1"), LE<DWORD>(1), Str("set a"),
                 LE<DWORD>(0), LE<int32_t>(100), {1}, LE<int32_t>(2), param1, param2, Str("g1")}),
            bytes);
  CString error;
  ASSERT_TRUE(query->WriteFile(folder.File("q.qry").c_str(), &error));
  // Query objects are reference-counted and are given up with Release, not delete. The setup
  // string is freed only after this, when the query no longer needs it.
  query->Release();
  delete setup.RemoveHead();  // the list does not own its strings
  KcQueryRes* read = new KcQueryRes();
  ASSERT_TRUE(read->ReadFile(folder.File("q.qry").c_str(), &error));
  EXPECT_EQ("select 1", read->GetSelectStatement());
  EXPECT_STREQ("g1", read->GetQueryGroup());
  ASSERT_EQ(2, read->GetParamList()->GetCount());
  EXPECT_STREQ("5", read->GetParamList()->GetHead()->GetDefaultValue());
  EXPECT_TRUE(read->GetParamList()->GetTail()->HasDefaultValue());
  EXPECT_EQ(nullptr, read->GetParamList()->GetTail()->GetDefaultValue());
  read->Release();

  // Version 512 ends after the parameters; its group stays empty.
  KcQueryRes* old = new KcQueryRes();
  // The lists are empty and the bytes end at the parameter count, so an attempt to read a group
  // would run out of data. The row limit is signed, and -1 must come back as -1.
  korvane::test::Load(Cat({Text("ZADEDUDE"), LE<WORD>(512), Str("Q"), Str("C"), Str("s"), LE<DWORD>(0), LE<DWORD>(0),
                           LE<int32_t>(-1), {0}, LE<int32_t>(0)}),
                      [&](CArchive& ar) { old->Serialize(ar); });
  EXPECT_STREQ("", old->GetQueryGroup());
  EXPECT_EQ(-1, old->GetDefaultRowLimit());
  old->Release();
}

TEST(QueryResTest, DamagedFilesAreRefused) {
  ScopedTestFolder folder;
  // A valid file up to its parameter count, with both statement lists empty, so each case that
  // appends to it is wrong only in its parameters.
  const Bytes head = Cat({Text("ZADEDUDE"), LE<WORD>(513), Str("Q"), Str("C"), Str("s"), LE<DWORD>(0), LE<DWORD>(0),
                          LE<int32_t>(-1), {0}});
  // Counts are tested at their extremes: -1 and 0x7FFFFFFF parameters, and 0xFFFFFFFF statements,
  // each with hardly any bytes behind them. A parameter has its own version, 512, so 513 is
  // refused there although the file itself carries 513.
  struct Case {
    const char* what;
    Bytes bytes;
  } cases[] = {
      {"short", Text("ZADED")},
      {"header", Cat({Text("ZADEDUDX"), LE<WORD>(513)})},
      {"version", Cat({Text("ZADEDUDE"), LE<WORD>(514)})},
      {"negative count", Cat({head, LE<int32_t>(-1), Str("")})},
      {"count beyond the bytes", Cat({head, LE<int32_t>(0x7FFFFFFF), Str("")})},
      {"parameter version", Cat({head, LE<int32_t>(1), LE<WORD>(513), Str("p"), Str("t"), {0}, {0}, Str("")})},
      {"statement count beyond the bytes", Cat({Text("ZADEDUDE"), LE<WORD>(513), Str("Q"), Str("C"), Str("s"),
                                                LE<DWORD>(0xFFFFFFFF)})},
  };
  for (Case& c : cases) {
    WriteBytes(folder.File("bad.qry"), c.bytes);
    KcQueryRes* query = new KcQueryRes();
    CString error = "x";
    EXPECT_FALSE(query->ReadFile(folder.File("bad.qry").c_str(), &error)) << c.what;
    EXPECT_EQ("", error) << c.what;
    // A failed read does not give up the object; the caller still has to release it.
    query->Release();
  }
}

TEST(QueryResTest, TheXmlFormHasAnEmptyParametersElement) {
  ScopedTestFolder folder;
  // All the lists and the group are null here, and the XML must still hold a parameters element,
  // written as an open and close pair.
  KcQueryRes* query = new KcQueryRes("Q", "Sales", nullptr, "select 1", nullptr, nullptr, false, -1, nullptr);
  {
    KcXMLArchive xml(folder.File("q.xml").c_str(), "korvane-query", "Query", "TSKQ");
    query->StoreXML(xml);
    xml.Close();
  }
  query->Release();
  const std::string text = ReadText(folder.File("q.xml"));
  EXPECT_NE(std::string::npos, text.find("<TSKQ:parameters></TSKQ:parameters>")) << text;
  EXPECT_NE(std::string::npos, text.find("<TSKQ:queryName>Q</TSKQ:queryName>")) << text;
}

}  // namespace
