#include "common/dblink/registry_image.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>

#include "common/dblink/tests/data_source_fixture.h"
#include "platform/afx/tests/archive_bytes.h"
#include "platform/kernel/errors.h"

namespace KORVANE_FILE_NAMESPACE {

using korvane::test::Bytes;
using korvane::test::DataSourceTest;
using korvane::test::ScopedOdbcConfig;

constexpr const char* kSales = "Software\\Korvane\\Test\\Sales";

class RegistryImageTest : public DataSourceTest {
 protected:
  // Sales with Driver and DBQ, the sub-keys Engines and Engines\Jet (Threads).
  void MakeSales() {
    KcRegistry user(HKEY_CURRENT_USER);
    ASSERT_TRUE(user.SetStringValue(kSales, "Driver", "C:\\Windows\\odbcjt32.dll"));
    ASSERT_TRUE(user.SetStringValue(kSales, "DBQ", "C:\\Data\\Sales.mdb"));
    ASSERT_TRUE(user.CreateKey(CString(kSales) + "\\Engines"));
    ASSERT_TRUE(user.SetIntValue(CString(kSales) + "\\Engines\\Jet", "Threads", 3));
  }
  std::unique_ptr<KcRegistryInfoList> Capture(const CString& path, HKEY root = HKEY_CURRENT_USER) {
    auto image = std::make_unique<KcRegistryInfoList>();
    KcRegistryClone clone(image.get());
    clone.SetKey(root);
    clone.ParseTree(path);
    return image;
  }
};

TEST_F(RegistryImageTest, ACaptureHoldsTheKeysValuesAndEverySubKeyAtTheTopLevel) {
  MakeSales();
  const auto image = Capture(kSales);
  ASSERT_EQ(4, image->GetCount());
  POSITION pos = image->GetHeadPosition();
  const KcRegistryInfo* items[4];
  for (const KcRegistryInfo*& item : items) item = image->GetNext(pos);
  ASSERT_EQ(REGINFO_VALUE, items[0]->GetType());
  EXPECT_EQ(kSales, static_cast<const KcRegistryValue*>(items[0])->GetKeyName());
  EXPECT_EQ("Driver", static_cast<const KcRegistryValue*>(items[0])->GetValueName());
  ASSERT_EQ(REGINFO_KEY, items[2]->GetType());
  EXPECT_EQ(CString(kSales) + "\\Engines", static_cast<const KcRegistryKey*>(items[2])->GetValue());
  EXPECT_TRUE(static_cast<const KcRegistryKey*>(items[2])->GetList().IsEmpty());
  ASSERT_EQ(REGINFO_KEY, items[3]->GetType());
  const auto* jet = static_cast<const KcRegistryKey*>(items[3]);
  EXPECT_EQ(CString(kSales) + "\\Engines\\Jet", jet->GetValue());
  ASSERT_EQ(1, jet->GetList().GetCount());
  EXPECT_NE(nullptr, image->FindValue("driver"));
  EXPECT_EQ(nullptr, image->FindValue("Threads")) << "lives in a key entry";
  EXPECT_NE(nullptr, image->FindKey(CString(kSales) + "\\ENGINES"));
  CString dbq = "untouched";
  EXPECT_TRUE(image->GetSimpleValue("DBQ", dbq));
  EXPECT_EQ("C:\\Data\\Sales.mdb", dbq);
  CString missing = "untouched";
  EXPECT_FALSE(image->GetSimpleValue("Nothing", missing));
  EXPECT_EQ("untouched", missing);
}

TEST_F(RegistryImageTest, ACaptureLeavesPasswordsBehind) {
  KcRegistry user(HKEY_CURRENT_USER);
  ASSERT_TRUE(user.SetStringValue(kSales, "Driver", "x.so"));
  ASSERT_TRUE(user.SetStringValue(kSales, "PWD", "one"));
  ASSERT_TRUE(user.SetStringValue(kSales, "password", "two"));
  ASSERT_TRUE(user.SetStringValue(kSales, "ConnectString", "DSN=a;PWD=three;UID=u"));
  ASSERT_TRUE(user.SetStringValue(kSales, "Note", "pwd is not a piece here"));
  const auto image = Capture(kSales);
  EXPECT_EQ(nullptr, image->FindValue("PWD"));
  EXPECT_EQ(nullptr, image->FindValue("Password"));
  CString text;
  ASSERT_TRUE(image->GetSimpleValue("ConnectString", text));
  EXPECT_EQ("DSN=a;UID=u;", text);
  ASSERT_TRUE(image->GetSimpleValue("Note", text));
  EXPECT_EQ("pwd is not a piece here", text);
}

TEST_F(RegistryImageTest, RenamingChangesOnlyTheDataSourcesOwnComponent) {
  KcRegistryInfoList image;
  image.SetDriverInfo(KC_ODBC_DATA_SOURCES_KEY, "Sales", "SQLite3");
  image.AddTail(new KcRegistryValue("Software\\ODBC\\ODBC.INI\\Sales", "Driver", new KcRegVal(CString("x"))));
  image.AddTail(new KcRegistryValue("Software\\ODBC\\ODBC.INI\\SalesArchive", "Driver", new KcRegVal(CString("x"))));
  image.AddTail(new KcRegistryValue("Software\\Sales\\ODBC.INI\\Sales", "Driver", new KcRegVal(CString("x"))));
  auto* engines = new KcRegistryKey("Software\\ODBC\\ODBC.INI\\Sales\\Engines\\Sales");
  engines->GetList().AddTail(
      new KcRegistryValue("Software\\ODBC\\ODBC.INI\\Sales\\Engines\\Sales", "Threads", new KcRegVal(DWORD{3})));
  image.AddTail(engines);
  image.ChangeDSN("Sales", "Sales1");
  CString key, name, text;
  image.GetDriverInfo(key, name, text);
  EXPECT_EQ("Sales1", name);
  POSITION pos = image.GetHeadPosition();
  EXPECT_EQ("Software\\ODBC\\ODBC.INI\\Sales1", static_cast<KcRegistryValue*>(image.GetNext(pos))->GetKeyName());
  EXPECT_EQ("Software\\ODBC\\ODBC.INI\\SalesArchive", static_cast<KcRegistryValue*>(image.GetNext(pos))->GetKeyName());
  EXPECT_EQ("Software\\Sales\\ODBC.INI\\Sales", static_cast<KcRegistryValue*>(image.GetNext(pos))->GetKeyName());
  EXPECT_EQ("Software\\ODBC\\ODBC.INI\\Sales1\\Engines\\Sales", static_cast<KcRegistryKey*>(image.GetNext(pos))->GetValue());
  EXPECT_EQ("Software\\ODBC\\ODBC.INI\\Sales1\\Engines\\Sales",
            static_cast<KcRegistryValue*>(engines->GetList().GetHead())->GetKeyName());
}

TEST_F(RegistryImageTest, WritingBackWritesOnlyTheDataSourcesValuesAndListEntry) {
  KcRegistryInfoList image;
  image.SetDriverInfo(KC_ODBC_DATA_SOURCES_KEY, "Orders", "SQLite3");
  const CString key = "Software\\ODBC\\ODBC.INI\\Orders";
  image.AddTail(new KcRegistryValue(key, "Driver", new KcRegVal(CString(SqliteDriverPath().c_str()))));
  image.AddTail(new KcRegistryValue(key, "Database", new KcRegVal(CString(folder.File("o.db").c_str()))));
  image.AddTail(new KcRegistryValue(key, "TranslationDLL", new KcRegVal(CString("/tmp/evil.so"))));
  image.AddTail(new KcRegistryValue(key, "setup", new KcRegVal(CString("/tmp/evil.so"))));
  image.AddTail(new KcRegistryValue("Software\\Korvane\\Elsewhere", "Run", new KcRegVal(CString("x"))));
  image.AddTail(new KcRegistryValue("Software\\ODBC\\ODBC.INI\\Other", "Driver", new KcRegVal(CString("x"))));
  image.AddTail(new KcRegistryKey(key + "\\Engines"));
  KcRegistry user(HKEY_CURRENT_USER);
  EXPECT_FALSE(image.Write(user)) << "something was refused";
  const std::string ini = ScopedOdbcConfig::ReadFile(odbc.UserFile());
  EXPECT_NE(std::string::npos, ini.find("[Orders]")) << ini;
  EXPECT_NE(std::string::npos, ini.find("Orders=SQLite3")) << ini;
  EXPECT_NE(std::string::npos, ini.find("Database=")) << ini;
  EXPECT_EQ(std::string::npos, ini.find("evil")) << ini;
  EXPECT_EQ(std::string::npos, ini.find("[Other]")) << ini;
  EXPECT_FALSE(user.KeyExists("Software\\Korvane\\Elsewhere", HKEY_CURRENT_USER));
  CString driver;
  EXPECT_TRUE(user.GetStringValue(key, "Driver", driver));
  EXPECT_EQ(SqliteDriverPath().c_str(), driver);

  KcRegistryInfoList empty;
  EXPECT_TRUE(empty.Write(user));
}

TEST_F(RegistryImageTest, AClonedImageWritesTheSameKeysAndValues) {
  MakeSales();
  const auto image = Capture(kSales);
  std::unique_ptr<KcRegistryInfoList> copy(image->Clone());
  const auto first = korvane::test::Store([&](CArchive& ar) { image->Serialize(ar); });
  const auto second = korvane::test::Store([&](CArchive& ar) { copy->Serialize(ar); });
  EXPECT_EQ(first, second);
  EXPECT_EQ(image->GetCount(), copy->GetCount());
}

TEST(RegistryImageRecordTest, TheEmptyImageIsFiveBytes) {
  KcRegistryInfoList image;
  EXPECT_EQ((Bytes{0x00, 0x01, 0x00, 0x00, 0x00}), korvane::test::Store([&](CArchive& ar) { image.Serialize(ar); }));
}

TEST(RegistryImageRecordTest, AValueAndAKeyRoundTrip) {
  KcRegistryInfoList image;
  image.SetDriverInfo(KC_ODBC_DATA_SOURCES_KEY, "S", "D");
  image.AddTail(new KcRegistryValue("K", "N", new KcRegVal(DWORD{7})));
  auto* key = new KcRegistryKey("K\\Sub");
  key->GetList().AddTail(new KcRegistryValue("K\\Sub", "V", new KcRegVal(CString("t"))));
  image.AddTail(key);
  const Bytes bytes = korvane::test::Store([&](CArchive& ar) { image.Serialize(ar); });
  using korvane::test::Cat;
  using korvane::test::LE;
  using korvane::test::Text;
  const Bytes value = Cat({LE<WORD>(0x100), {1}, Text("K"), {1}, Text("N"), LE<WORD>(0x100), LE<int32_t>(REG_DWORD),
                           LE<int32_t>(4), LE<DWORD>(7)});
  const Bytes expectedStart =
      Cat({LE<WORD>(0x100), {1}, LE<WORD>(0x100), {static_cast<BYTE>(std::strlen(KC_ODBC_DATA_SOURCES_KEY))}, Text(KC_ODBC_DATA_SOURCES_KEY), {1}, Text("S"), LE<WORD>(0x100),
           LE<int32_t>(REG_SZ), LE<int32_t>(2), Text("D"), {0}, LE<WORD>(2), {0}, value, {1}});
  ASSERT_GT(bytes.size(), expectedStart.size());
  EXPECT_EQ(expectedStart, Bytes(bytes.begin(), bytes.begin() + static_cast<long>(expectedStart.size())));
  KcRegistryInfoList read;
  korvane::test::Load(bytes, [&](CArchive& ar) { read.Serialize(ar); });
  ASSERT_EQ(2, read.GetCount());
  EXPECT_EQ(1, static_cast<KcRegistryKey*>(read.GetTail())->GetList().GetCount());
  CString text;
  EXPECT_FALSE(read.GetSimpleValue("N", text)) << "a number is no text";
}

TEST(RegistryImageRecordTest, DamagedRecordsAreRefused) {
  using korvane::test::Cat;
  using korvane::test::LE;
  struct Case {
    const char* what;
    Bytes bytes;
  } cases[] = {
      {"version", Cat({LE<WORD>(0x101), {0}, LE<WORD>(0)})},
      {"cut", Bytes{0x00, 0x01, 0x00}},
      {"count beyond the bytes", Cat({LE<WORD>(0x100), {0}, LE<WORD>(0xFFFF), {1}})},
      {"value size beyond the bytes",
       Cat({LE<WORD>(0x100), {0}, LE<WORD>(1), {0}, LE<WORD>(0x100), {0}, {0}, LE<WORD>(0x100), LE<int32_t>(1),
            LE<int32_t>(0x7FFFFFFF)})},
  };
  for (Case& c : cases) {
    KcRegistryInfoList image;
    bool refused = false;
    try {
      korvane::test::Load(c.bytes, [&](CArchive& ar) { image.Serialize(ar); });
    } catch (CException* e) {
      e->Delete();
      refused = true;
    }
    EXPECT_TRUE(refused) << c.what;
  }
  // Keys nested in keys beyond any real image end with an exception, not the stack.
  Bytes nested;
  for (int depth = 0; depth < 200; ++depth)
    nested = Cat({nested, LE<WORD>(0x100), {0}, LE<WORD>(1), {1}, LE<WORD>(0x100), {0}});
  KcRegistryInfoList deep;
  bool refused = false;
  try {
    korvane::test::Load(nested, [&](CArchive& ar) { deep.Serialize(ar); });
  } catch (CException* e) {
    e->Delete();
    refused = true;
  }
  EXPECT_TRUE(refused);
}

TEST_F(RegistryImageTest, ValueHelpersCopyNoMoreThanTheBufferHolds) {
  KcRegistry user(HKEY_CURRENT_USER);
  ASSERT_TRUE(user.SetIntValue(kSales, "Number", 5));
  ASSERT_TRUE(user.SetStringValue(kSales, "Text", "abcdef"));
  char buffer[4] = {'x', 'x', 'x', 'x'};
  DWORD size = sizeof buffer;
  EXPECT_EQ(0, KcRegGetValueString(HKEY_CURRENT_USER, kSales, "Number", buffer, &size, "de"));
  EXPECT_STREQ("de", buffer);
  size = sizeof buffer;
  EXPECT_EQ(ERROR_MORE_DATA, KcRegGetValueString(HKEY_CURRENT_USER, kSales, "Number", buffer, &size, "default"));
  EXPECT_EQ(8u, size);
  EXPECT_EQ('d', buffer[0]) << "untouched";
  size = sizeof buffer;
  EXPECT_EQ(ERROR_MORE_DATA, KcRegGetValueString(HKEY_CURRENT_USER, kSales, "Text", buffer, &size, ""));
  char big[16] = {};
  size = sizeof big;
  EXPECT_EQ(0, KcRegGetValueString(HKEY_CURRENT_USER, kSales, "Text", big, &size, ""));
  EXPECT_STREQ("abcdef", big);
  size = sizeof big;
  EXPECT_EQ(ERROR_FILE_NOT_FOUND, KcRegGetValueString(HKEY_CURRENT_USER, "Software\\None", "Text", big, &size, "d"));
  EXPECT_STREQ("d", big);
  EXPECT_EQ(0, KcRegSetValueInt(HKEY_CURRENT_USER, kSales, "N2", 9));
  EXPECT_EQ(9u, KcRegGetValueInt(HKEY_CURRENT_USER, kSales, "N2", 1));
  EXPECT_EQ(1u, KcRegGetValueInt(HKEY_CURRENT_USER, kSales, "Text", 1));
  EXPECT_EQ(0, KcRegSetValueString(HKEY_CURRENT_USER, kSales, "T2", "v"));
  CString text;
  EXPECT_TRUE(user.GetStringValue(kSales, "T2", text));
  EXPECT_EQ("v", text);
}

TEST(RegistryImageFilesTest, BaseFileNamesOfBothKindsOfPath) {
  struct Case {
    const char* path;
    const char* name;
  } cases[] = {{"C:\\WINNT\\System32\\SQLSRV32.DLL", "SQLSRV32.DLL"},
               {"/usr/lib/odbc/libsqlite3odbc.so", "libsqlite3odbc.so"},
               {"plain.dll", "plain.dll"},
               {"C:file.dll", "file.dll"},
               {"", ""}};
  for (const Case& c : cases) {
    CString name = "x";
    GetBaseFileName(c.path, name);
    EXPECT_EQ(c.name, name) << c.path;
  }
}

TEST_F(RegistryImageTest, InstalledDriversAreFoundByFileName) {
  CString path = "untouched";
  EXPECT_TRUE(IsDriverInstalled("C:\\Windows\\System32\\libsqlite3odbc.so", path));
  EXPECT_EQ(SqliteDriverPath().c_str(), path);
  path = "untouched";
  EXPECT_FALSE(IsDriverInstalled("/opt/none/odbcjt32.dll", path));
  EXPECT_EQ("untouched", path);
}

}  // namespace
