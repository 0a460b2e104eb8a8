#include "helpers/registry.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "helpers/reg_val.h"
#include "helpers/tests/settings_folder.h"
#include "platform/kernel/errors.h"

namespace KORVANE_FILE_NAMESPACE {

using Bytes = std::vector<BYTE>;

constexpr LPCTSTR kTestKey = "Software\\Korvane Tests";

class RegistryHelper : public ::testing::Test {
 protected:
  helpers_test::SettingsFolder m_folder;
  KcRegistry m_registry{HKEY_CURRENT_USER};
};

TEST_F(RegistryHelper, TypedValuesRoundTripAndOtherKindsAreRefused) {
  ASSERT_TRUE(m_registry.SetIntValue(kTestKey, "Count", 42));
  ASSERT_TRUE(m_registry.SetStringValue(kTestKey, "Name", "Grüße"));
  const BYTE blob[] = {0, 1, 0xFE, 0xFF};
  ASSERT_TRUE(m_registry.SetBinaryValue(kTestKey, "Blob", blob, sizeof blob));
  CStringArray hosts;
  hosts.Add("alpha");
  hosts.Add("beta");
  ASSERT_TRUE(m_registry.SetStringArrayValue(kTestKey, "Hosts", hosts));

  DWORD count = 0;
  CString name;
  BYTE read[4] = {};
  CStringArray readHosts;
  EXPECT_TRUE(m_registry.GetIntValue(kTestKey, "Count", count));
  EXPECT_EQ(count, 42u);
  EXPECT_TRUE(m_registry.GetStringValue(kTestKey, "Name", name));
  EXPECT_EQ(name, "Grüße");
  EXPECT_TRUE(m_registry.GetBinaryValue(kTestKey, "Blob", read, sizeof read));
  EXPECT_EQ(Bytes(read, read + 4), Bytes(blob, blob + 4));
  EXPECT_TRUE(m_registry.GetStringArrayValue(kTestKey, "Hosts", readHosts));
  ASSERT_EQ(readHosts.GetSize(), 2);
  EXPECT_EQ(readHosts[1], "beta");

  // Another kind, another size, or nothing there: false, the output untouched.
  CString untouched = "kept";
  EXPECT_FALSE(m_registry.GetStringValue(kTestKey, "Count", untouched));
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_DATA));
  EXPECT_FALSE(m_registry.GetStringValue(kTestKey, "Hosts", untouched));
  EXPECT_EQ(untouched, "kept");
  DWORD number = 7;
  EXPECT_FALSE(m_registry.GetIntValue(kTestKey, "Name", number));
  EXPECT_FALSE(m_registry.GetIntValue(kTestKey, "Missing", number));
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_FILE_NOT_FOUND));
  EXPECT_FALSE(m_registry.GetIntValue("Software\\Nowhere", "Count", number));
  EXPECT_EQ(number, 7u);
  BYTE shortBuffer[3];
  EXPECT_FALSE(m_registry.GetBinaryValue(kTestKey, "Blob", shortBuffer, sizeof shortBuffer));

  // The buffer form takes the first text of a list, cut to fit.
  char buffer[4];
  EXPECT_TRUE(m_registry.GetStringValue(kTestKey, "Hosts", buffer, sizeof buffer));
  EXPECT_STREQ(buffer, "alp");

  // A big-endian number comes back as stored.
  KcRegVal bigEndian(0x01020304);
  bigEndian.SetType(REG_DWORD_BIG_ENDIAN);
  ASSERT_TRUE(m_registry.SetValue(kTestKey, "Big", bigEndian));
  EXPECT_TRUE(m_registry.GetIntValue(kTestKey, "Big", number));
  EXPECT_EQ(number, 0x01020304u);
}

// Records a walk as text.
class RecordingWalker : public KcRegistry {
 public:
  RecordingWalker() : KcRegistry(HKEY_CURRENT_USER) {}
  int OnValueHit(LPCTSTR lpszKeyPath, LPCTSTR lpszValueName, const KcRegVal& value, WORD wDepth) override {
    CString text;
    value.GetString(text);
    m_walk += "V" + std::to_string(wDepth) + ":" + lpszKeyPath + "|" + lpszValueName + "=" + text.GetString() + " ";
    return 1;
  }
  int OnKeyHit(LPCTSTR lpszKeyName, WORD wDepth, LPCTSTR lpszKeyPath) override {
    m_walk += "K" + std::to_string(wDepth) + ":" + lpszKeyPath + "|" + lpszKeyName + " ";
    return m_keysToAllow-- > 0 ? 1 : 0;
  }

  std::string m_walk;
  int m_keysToAllow = 1000;
};

TEST_F(RegistryHelper, WalksValuesBeforeSubKeysAndEachSubKeyBeforeItsContents) {
  m_registry.SetStringValue("Software\\Walk", "top", "1");
  m_registry.SetStringValue("Software\\Walk\\A", "a", "2");
  m_registry.SetStringValue("Software\\Walk\\A\\Deep", "d", "3");
  m_registry.CreateKey("Software\\Walk\\B");

  RecordingWalker walker;
  EXPECT_TRUE(walker.Traverse("Software\\Walk", KcRegistry::TRAVERSE_VALUES | KcRegistry::TRAVERSE_KEYS));
  EXPECT_EQ(walker.m_walk,
            "V0:Software\\Walk|top=1 K0:Software\\Walk|A V1:Software\\Walk\\A|a=2 "
            "K1:Software\\Walk\\A|Deep V2:Software\\Walk\\A\\Deep|d=3 K0:Software\\Walk|B ");

  RecordingWalker valuesOnly;
  EXPECT_TRUE(valuesOnly.Traverse("Software\\Walk", KcRegistry::TRAVERSE_VALUES));
  EXPECT_EQ(valuesOnly.m_walk,
            "V0:Software\\Walk|top=1 V1:Software\\Walk\\A|a=2 V2:Software\\Walk\\A\\Deep|d=3 ");

  RecordingWalker stopped;
  stopped.m_keysToAllow = 0;
  EXPECT_FALSE(stopped.Traverse("Software\\Walk", KcRegistry::TRAVERSE_VALUES | KcRegistry::TRAVERSE_KEYS));
  EXPECT_EQ(stopped.m_walk, "V0:Software\\Walk|top=1 K0:Software\\Walk|A ");

  EXPECT_FALSE(walker.Traverse("Software\\NoSuchKey", KcRegistry::TRAVERSE_VALUES));
  // The base class stops at the first report.
  EXPECT_FALSE(m_registry.Traverse("Software\\Walk", KcRegistry::TRAVERSE_VALUES));
}

TEST_F(RegistryHelper, DeletesValuesAndWholeTreesAndCountsWhatAKeyHolds) {
  m_registry.SetStringValue("Software\\Tree\\One\\Two\\Three", "leaf", "x");
  m_registry.SetIntValue("Software\\Tree", "first", 1);
  m_registry.SetIntValue("Software\\Tree", "second", 2);
  int subKeys = -1, values = -1;
  EXPECT_TRUE(m_registry.GetKeyInfo("Software\\Tree", &subKeys, &values));
  EXPECT_EQ(subKeys, 1);
  EXPECT_EQ(values, 2);
  EXPECT_FALSE(m_registry.GetKeyInfo("Software\\Tree\\One\\Two\\Three\\Empty", &subKeys, nullptr));
  EXPECT_EQ(subKeys, 0);

  EXPECT_TRUE(m_registry.DeleteValue("Software\\Tree", "first"));
  EXPECT_FALSE(m_registry.DeleteValue("Software\\Tree", "first"));
  EXPECT_TRUE(m_registry.DeleteValue("Software\\Tree\\One", nullptr));
  EXPECT_FALSE(m_registry.KeyExists("Software\\Tree\\One", m_registry.GetKey()));
  EXPECT_TRUE(m_registry.KeyExists("Software\\Tree", m_registry.GetKey()));
  EXPECT_TRUE(m_registry.GetKeyInfo("Software\\Tree", &subKeys, &values));
  EXPECT_EQ(subKeys, 0);
  EXPECT_EQ(values, 1);
}

TEST_F(RegistryHelper, OpensCreatesAndConnects) {
  KcRegistry missing(HKEY_CURRENT_USER, "Software\\Absent", FALSE);
  EXPECT_EQ(missing.GetKey(), nullptr);
  KcRegistry created(HKEY_CURRENT_USER, "Software\\Made", TRUE);
  ASSERT_NE(created.GetKey(), nullptr);
  EXPECT_TRUE(created.SetIntValue(nullptr, "Here", 5));
  DWORD value = 0;
  EXPECT_TRUE(m_registry.GetIntValue("Software\\Made", "Here", value));
  EXPECT_EQ(value, 5u);
  RegCloseKey(created.GetKey());

  // A remote registry is not reached: the helper keeps its key and still works.
  EXPECT_FALSE(m_registry.ConnectRemote("unreachable-host.invalid", HKEY_LOCAL_MACHINE));
  EXPECT_EQ(m_registry.GetKey(), HKEY_CURRENT_USER);
  EXPECT_TRUE(m_registry.GetIntValue("Software\\Made", "Here", value));
  EXPECT_TRUE(m_registry.ConnectRemote(nullptr, HKEY_LOCAL_MACHINE));
  EXPECT_EQ(m_registry.GetKey(), HKEY_LOCAL_MACHINE);
}

// The archive record of a value, and reading one back.
Bytes Store(const KcRegVal& value) {
  CMemFile file;
  {
    CArchive ar(&file, CArchive::store);
    ar << value;
    ar.Close();
  }
  Bytes bytes(static_cast<size_t>(file.GetLength()));
  file.SeekToBegin();
  file.Read(bytes.data(), static_cast<UINT>(bytes.size()));
  return bytes;
}

std::unique_ptr<KcRegVal> Load(Bytes bytes) {
  CMemFile file(bytes.data(), static_cast<UINT>(bytes.size()));
  CArchive ar(&file, CArchive::load);
  KcRegVal* value = nullptr;
  ar >> value;
  return std::unique_ptr<KcRegVal>(value);
}

TEST(RegVal, ArchiveRecordsAreExactAndRoundTrip) {
  const BYTE blob[] = {0xDE, 0xAD};
  const LPCTSTR none[] = {nullptr};
  const KcRegVal number(0x11223344), text(CString("ab")), binary(blob, 2), empty;
  KcRegVal emptyList, expandable;
  emptyList.SetMultiString(none, 0);
  expandable.SetString("%H", TRUE);
  const struct {
    const KcRegVal* value;
    Bytes record;
  } cases[] = {
      {&number, {0x00, 0x01, 4, 0, 0, 0, 4, 0, 0, 0, 0x44, 0x33, 0x22, 0x11}},
      {&text, {0x00, 0x01, 1, 0, 0, 0, 3, 0, 0, 0, 'a', 'b', 0}},
      {&expandable, {0x00, 0x01, 2, 0, 0, 0, 3, 0, 0, 0, '%', 'H', 0}},
      {&binary, {0x00, 0x01, 3, 0, 0, 0, 2, 0, 0, 0, 0xDE, 0xAD}},
      {&emptyList, {0x00, 0x01, 7, 0, 0, 0, 2, 0, 0, 0, 0, 0}},
      {&empty, {0x00, 0x01, 0, 0, 0, 0, 0, 0, 0, 0}},
  };
  for (const auto& c : cases) {
    const Bytes record = Store(*c.value);
    EXPECT_EQ(record, c.record);
    const std::unique_ptr<KcRegVal> loaded = Load(record);
    EXPECT_EQ(loaded->GetType(), c.value->GetType());
    EXPECT_EQ(Store(*loaded), record);  // byte for byte
  }
}

TEST(RegVal, DamagedRecordsRaiseTheArchivesExceptions) {
  auto raisesUser = [](Bytes bytes) {
    try {
      Load(std::move(bytes));
    } catch (CUserException* e) {
      e->Delete();
      return true;
    }
    return false;
  };
  auto raisesEndOfFile = [](Bytes bytes) {
    try {
      Load(std::move(bytes));
    } catch (CArchiveException* e) {
      const bool endOfFile = e->m_cause == CArchiveException::endOfFile;
      e->Delete();
      return endOfFile;
    }
    return false;
  };
  EXPECT_TRUE(raisesUser({0x00, 0x02, 4, 0, 0, 0, 4, 0, 0, 0, 1, 2, 3, 4}));    // another version
  EXPECT_TRUE(raisesUser({0x00, 0x01, 3, 0, 0, 0, 0xFF, 0xFF, 0xFF, 0xFF}));    // a negative size
  EXPECT_TRUE(raisesEndOfFile({0x00, 0x01, 3, 0, 0, 0, 9, 0, 0, 0, 1, 2}));     // cut short
  EXPECT_TRUE(raisesEndOfFile({0x00, 0x01, 3, 0, 0, 0, 0xFF, 0xFF, 0xFF, 0x7F}));  // 2 GB claimed
  EXPECT_TRUE(raisesEndOfFile({0x00}));
}

TEST(RegVal, ReadersAndClonesFollowTheKind) {
  CStringArray texts;
  texts.Add("first");
  texts.Add("second");
  const KcRegVal list(texts);
  EXPECT_EQ(list.GetSize(), 14u);  // "first\0second\0\0"
  CStringArray back;
  back.Add("stale");
  EXPECT_TRUE(list.GetStringArray(back));
  ASSERT_EQ(back.GetSize(), 2);
  EXPECT_EQ(back[0], "first");

  const struct {
    DWORD type;
    DWORD cloneType;  // REG_NONE: no clone
  } kinds[] = {{REG_SZ, REG_SZ},         {REG_EXPAND_SZ, REG_SZ},         {REG_LINK, REG_SZ},
               {REG_MULTI_SZ, REG_SZ},   {REG_BINARY, REG_BINARY},        {REG_RESOURCE_LIST, REG_BINARY},
               {REG_DWORD, REG_DWORD},   {REG_DWORD_BIG_ENDIAN, REG_DWORD}, {REG_NONE, REG_NONE},
               {REG_QWORD, REG_NONE}};
  for (const auto& kind : kinds) {
    KcRegVal value(texts);
    if (kind.type == REG_DWORD || kind.type == REG_DWORD_BIG_ENDIAN) value.SetDword(9);
    value.SetType(kind.type);
    const std::unique_ptr<KcRegVal> clone(value.Clone());
    if (kind.cloneType == REG_NONE) {
      EXPECT_EQ(clone, nullptr) << kind.type;
      continue;
    }
    ASSERT_NE(clone, nullptr) << kind.type;
    EXPECT_EQ(clone->GetType(), kind.cloneType) << kind.type;
    CString text;
    if (kind.cloneType == REG_SZ) {
      EXPECT_TRUE(clone->GetString(text));
      EXPECT_EQ(text, "first");
    }
  }
  DWORD number = 0;
  KcRegVal shortNumber(reinterpret_cast<const BYTE*>("ab"), 2);
  shortNumber.SetType(REG_DWORD);
  EXPECT_FALSE(shortNumber.GetInt(number));
}

}  // namespace
