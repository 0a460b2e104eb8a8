/*
 * Drives the registry calls against hives that are kept as text files, one file for each root key,
 * and checks status codes, returned bytes and the text on disk together. The tests share a fixture
 * whose folder holds the hive files, so a test can read, damage or replace a hive behind the
 * registry's back. Child processes act as a second reader or writer of the same files and hand
 * their outcome to the parent through FinishChild, where 0 means success. Batches, mounted
 * providers and stamps are judged by differences in counters, inodes and stamps taken before and
 * after a step, so the place where each starting value is taken matters.
 */
#include "platform/kernel/registry.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <chrono>
#include <cstdlib>
#include <fstream>
#include <future>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "platform/kernel/environment.h"
#include "platform/kernel/errors.h"
#include "platform/kernel/registry_batch.h"
#include "platform/kernel/registry_hive.h"
#include "platform/kernel/registry_provider.h"
#include "platform/kernel/registry_stamp.h"
#include "platform/kernel/settings_file.h"
#include "platform/kernel/tests/kernel_test_support.h"
#include "platform/kernel/tests/file_text.h"

namespace KORVANE_FILE_NAMESPACE {

using korvane::testing::FinishChild;
using korvane::testing::ProcessSignal;
using korvane::testing::ScopedTestFolder;
using korvane::testing::StartChild;

// The explicit length keeps zero bytes inside the text; building a string from the pointer alone
// would stop at the first one.
std::string Bytes(const char* text, size_t size) { return std::string(text, size); }
// sizeof counts the zero the language adds to a literal, and the minus one drops it, so
// BYTES("hello\0") is six bytes: five letters and the zero that was written out. It needs a
// literal or an array, since for a pointer sizeof would give the size of the pointer.
#define BYTES(literal) Bytes(literal, sizeof(literal) - 1)

using korvane::test::ReadText;
using korvane::test::WriteText;

// One registry value as raw bytes. The data carries its own terminating zero if it is to have one,
// and it need not fit the type. An empty name stands for the default value of the key.
struct StoredValue {
  std::string name;
  DWORD type;
  std::string data;
};

// Every type, and every shape of data a value can have.
const std::vector<StoredValue>& ValuesOfEveryKind() {
  // The order of the entries is part of the expectation, because HoldsExactly compares by index.
  // Several entries deliberately disagree with their type: NoZero is text without its terminating
  // zero, ShortDword has two bytes instead of four, and Unknown has a type number with no text
  // form of its own.
  static const std::vector<StoredValue> values = {
      {"Text", REG_SZ, BYTES("hello\0")},
      {"Quoted", REG_SZ, BYTES("say \"hi\" \\ path\0")},
      {"Controls", REG_SZ, BYTES("a\r\nb\tc\x01\x7f\0")},
      {"Unicode", REG_SZ, BYTES("K\xC3\xB6ln \xE2\x82\xAC\0")},
      {"NotUtf8", REG_SZ, BYTES("\xFF\xFE\xC3\0")},
      {"NoZero", REG_SZ, BYTES("abc")},
      {"Empty", REG_SZ, ""},
      {"EmptyText", REG_SZ, BYTES("\0")},
      {"Expand", REG_EXPAND_SZ, BYTES("%HOME%\\x\0")},
      {"Multi", REG_MULTI_SZ, BYTES("alpha\0beta\0\0")},
      {"MultiEmpty", REG_MULTI_SZ, BYTES("\0")},
      {"Dword", REG_DWORD, BYTES("\x2a\x00\x00\x00")},
      {"ShortDword", REG_DWORD, BYTES("\x01\x02")},
      {"Qword", REG_QWORD, BYTES("\x01\x02\x03\x04\x05\x06\x07\x88")},
      {"Binary", REG_BINARY, BYTES("\x00\x01\xfe\xff\n\r\"")},
      {"EmptyBinary", REG_BINARY, ""},
      {"None", REG_NONE, BYTES("\x01")},
      {"BigEndian", REG_DWORD_BIG_ENDIAN, BYTES("\x00\x00\x00\x2a")},
      {"Unknown", 0x12345, BYTES("xy")},
      {"", REG_SZ, BYTES("the default\0")},
      {"name \"with\" \\ and \xC3\xA4", REG_DWORD, BYTES("\x07\x00\x00\x00")},
  };
  return values;
}

// Stores exactly the bytes of the data. No terminating zero is added to the size, so a text
// without one arrives without one. The status is handed back for the caller to check.
LONG SetValue(HKEY key, const StoredValue& value) {
  return RegSetValueExA(key, value.name.c_str(), 0, value.type,
                        reinterpret_cast<const BYTE*>(value.data.data()), static_cast<DWORD>(value.data.size()));
}

// True when the key holds exactly these values, byte for byte, in this order.
bool HoldsExactly(HKEY key, const std::vector<StoredValue>& values) {
  // A differing value is noted and the walk goes on, so one run names every value that differs. A
  // wrong count or a failed call ends the walk at once.
  bool same = true;
  for (DWORD index = 0;; ++index) {
    char name[256];
    // Both lengths go in as the buffer size and come out as the length used, so they must be set
    // afresh for each value. A name or value too large for its 256 bytes makes the call fail and
    // the comparison return false.
    DWORD nameLength = sizeof(name);
    DWORD type = 0;
    BYTE data[256];
    DWORD size = sizeof(data);
    const LONG status = RegEnumValueA(key, index, name, &nameLength, nullptr, &type, data, &size);
    // The end of the list counts as a match only if as many values were read as expected: with the
    // 21 values above, the walk has to end at index 21.
    if (status == ERROR_NO_MORE_ITEMS) return same && index == values.size();
    // Tested before the expected value is fetched, because a key with more values than expected
    // would otherwise index past the end of the vector.
    if (status != ERROR_SUCCESS || index >= values.size()) return false;
    const StoredValue& expected = values[index];
    const bool matches = std::string(name, nameLength) == expected.name && type == expected.type &&
                         std::string(reinterpret_cast<char*>(data), size) == expected.data;
    EXPECT_TRUE(matches) << "value " << index << " \"" << expected.name << "\"";
    same = same && matches;
  }
}

// Makes the key, or opens it if it exists, and returns a handle that the caller closes. The check
// is an EXPECT because an ASSERT cannot be used in a function that returns a value, so after a
// failure the test goes on with whatever handle it got.
HKEY Create(HKEY root, const char* path, DWORD* disposition = nullptr) {
  HKEY key = nullptr;
  EXPECT_EQ(RegCreateKeyExA(root, path, 0, nullptr, REG_OPTION_NON_VOLATILE, KEY_ALL_ACCESS, nullptr,
                            &key, disposition),
            ERROR_SUCCESS)
      << path;
  return key;
}

// The test framework builds a new fixture object for each test, so each test has its own folder
// member and starts without the hives of the one before.
class RegistryTest : public ::testing::Test {
 protected:
  std::string HiveFile(const char* name) const { return m_folder.File(name); }
  ScopedTestFolder m_folder;
};

TEST_F(RegistryTest, RoundTripsValuesOfEveryTypeByteForByte) {
  HKEY key = Create(HKEY_CURRENT_USER, "Software\\Korvane\\Every");
  for (const StoredValue& value : ValuesOfEveryKind()) ASSERT_EQ(SetValue(key, value), ERROR_SUCCESS);
  EXPECT_TRUE(HoldsExactly(key, ValuesOfEveryKind()));
  RegCloseKey(key);

  // Another process reads them from the file.
  const pid_t child = StartChild([] {
    // The child opens the key itself instead of using the parent's handle, so what it compares has
    // to come from the hive file.
    HKEY opened = nullptr;
    return RegOpenKeyExA(HKEY_CURRENT_USER, "Software\\Korvane\\Every", 0, KEY_READ, &opened) == ERROR_SUCCESS &&
           HoldsExactly(opened, ValuesOfEveryKind());
  });
  EXPECT_EQ(FinishChild(child), 0);

  // And so does the reader of the text alone.
  korvane::RegistryKey root("");
  // The tree is filled from the text without any registry call, which separates a fault in the
  // writer from one hidden by the process reading its own memory. On failure the reader's message
  // is printed.
  std::string problem;
  ASSERT_TRUE(korvane::ReadHiveText(ReadText(HiveFile("HKEY_CURRENT_USER.reg")), root, problem)) << problem;
  // The names are spelled in other cases than they were created in, so this look-up also shows
  // that the parsed tree ignores letter case.
  const korvane::RegistryKey* every = root.FindSubkey("software")->FindSubkey("KORVANE")->FindSubkey("every");
  ASSERT_NE(every, nullptr);
  // Stops the test if the counts differ, because the loop below uses one index for both lists.
  ASSERT_EQ(every->values.size(), ValuesOfEveryKind().size());
  for (size_t i = 0; i < every->values.size(); ++i) {
    EXPECT_EQ(every->values[i].data, ValuesOfEveryKind()[i].data) << ValuesOfEveryKind()[i].name;
    EXPECT_EQ(every->values[i].type, ValuesOfEveryKind()[i].type) << ValuesOfEveryKind()[i].name;
  }
}

TEST_F(RegistryTest, WritesTheReadableTextForm) {
  HKEY key = Create(HKEY_LOCAL_MACHINE, "Software\\Korvane");
  SetValue(key, {"Title", REG_SZ, BYTES("Sales \"Q1\"\0")});
  SetValue(key, {"", REG_SZ, BYTES("default\0")});
  SetValue(key, {"Count", REG_DWORD, BYTES("\x2a\x00\x00\x00")});
  SetValue(key, {"Hosts", REG_MULTI_SZ, BYTES("alpha\0beta\0\0")});
  SetValue(key, {"Blob", REG_BINARY, BYTES("\x00\x01\xfe\xff")});
  SetValue(key, {"Raw", REG_SZ, BYTES("no zero")});
  RegCloseKey(key);
  // Making Empty also makes its missing parent, so the file gets a section for each of the two
  // keys. The percent sign in the parent's name checks the escaping in section headers.
  RegCloseKey(Create(HKEY_LOCAL_MACHINE, "Software\\100%\\Empty"));

  // Keys come in name order with parents before children, while values keep the order they were
  // set in. A text type leaves out its last zero, so the nine bytes of Blob's neighbour
  // "alpha\0beta\0\0" style lists end in a single \0. Raw has no zero to leave out, so it falls
  // back to hex(1), where 1 is the number of REG_SZ. The dword bytes 2a 00 00 00 are read as
  // little-endian and printed as 0000002a.
  EXPECT_EQ(ReadText(HiveFile("HKEY_LOCAL_MACHINE.reg")),
            "KORVANE-REGISTRY 1\n"
            "\n"
            "[Software]\n"
            "\n"
            "[Software\\100%25]\n"
            "\n"
            "[Software\\100%25\\Empty]\n"
            "\n"
            "[Software\\Korvane]\n"
            "\"Title\"=sz:\"Sales \\\"Q1\\\"\"\n"
            "@=sz:\"default\"\n"
            "\"Count\"=dword:0000002a\n"
            "\"Hosts\"=multi_sz:\"alpha\\0beta\\0\"\n"
            "\"Blob\"=binary:00,01,fe,ff\n"
            "\"Raw\"=hex(1):6e,6f,20,7a,65,72,6f\n");
  struct stat info {};
  ASSERT_EQ(stat(HiveFile("HKEY_LOCAL_MACHINE.reg").c_str(), &info), 0);
  // The mask keeps the permission bits and drops the file type. 0600 means that the owner can read
  // and write the hive and nobody else has access.
  EXPECT_EQ(info.st_mode & 0777, 0600u);
}

TEST_F(RegistryTest, ADamagedHiveIsReportedAndLeftUntouched) {
  const std::string header = "KORVANE-REGISTRY 1\n";
  const struct {
    std::string text;
    const char* line;
  } cases[] = {
      {"", "line 1"},
      {"REGEDIT4\n[A]\n", "line 1"},
      {"KORVANE-REGISTRY 2\n", "line 1"},
      {header + "[Software\n", "line 2"},
      {header + "[A\\\\B]\n", "line 2"},
      {header + "[A%4]\n", "line 2"},
      {header + "[A]\n\"x\"=sz:\"cut short\n", "line 3"},
      {header + "[A]\n\"x\"=sz:\"bad \\q escape\"\n", "line 3"},
      {header + "[A]\n\"x\"=sz:\"trailing\"x\n", "line 3"},
      {header + "[A]\n\"x\"=dword:123456789\n", "line 3"},
      {header + "[A]\n\"x\"=binary:0g\n", "line 3"},
      {header + "[A]\n\"x\"=binary:01,\n", "line 3"},
      {header + "[A]\n\"x\"=hex(x):01\n", "line 3"},
      {header + "[A]\n\"x\"=string:\"a\"\n", "line 3"},
      {header + "[A]\n\"x\"\n", "line 3"},
      {header + "[A]\n\"\"=sz:\"\"\n", "line 3"},
      {header + "garbage\n", "line 2"},
      {std::string("\x00\x01\x02", 3), "line 1"},
  };
  const std::string path = HiveFile("HKEY_CURRENT_USER.reg");
  for (const auto& c : cases) {
    // Replaces the file directly, not through the registry, so every round also depends on the
    // process noticing that the hive it read before has changed.
    WriteText(path, c.text);
    HKEY key = nullptr;
    EXPECT_EQ(RegOpenKeyExA(HKEY_CURRENT_USER, "A", 0, KEY_READ, &key), ERROR_BADDB) << c.text;
    EXPECT_EQ(RegCreateKeyExA(HKEY_CURRENT_USER, "New", 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &key, nullptr),
              ERROR_BADDB);
    const BYTE one = 1;
    // A root key can be used without opening it, so this write reaches the damaged hive although
    // no key in it could be opened.
    EXPECT_EQ(RegSetValueExA(HKEY_CURRENT_USER, "v", 0, REG_BINARY, &one, 1), ERROR_BADDB);
    EXPECT_EQ(ReadText(path), c.text);  // never emptied, never overwritten
    const std::optional<std::string> damage = korvane::RegistryDamage(HKEY_CURRENT_USER);
    ASSERT_TRUE(damage.has_value()) << c.text;
    EXPECT_NE(damage->find(path + ": " + c.line + ":"), std::string::npos) << *damage;
  }

  // Mended, the hive reads again; other hives were never affected.
  WriteText(path, header + "[A]\n\"x\"=dword:00000005\n");
  EXPECT_FALSE(korvane::RegistryDamage(HKEY_CURRENT_USER).has_value());
  DWORD value = 0, size = sizeof(value);
  HKEY key = nullptr;
  ASSERT_EQ(RegOpenKeyExA(HKEY_CURRENT_USER, "A", 0, KEY_READ, &key), ERROR_SUCCESS);
  EXPECT_EQ(RegQueryValueExA(key, "x", nullptr, nullptr, reinterpret_cast<BYTE*>(&value), &size), ERROR_SUCCESS);
  EXPECT_EQ(value, 5u);
  RegCloseKey(key);
}

TEST_F(RegistryTest, TwoProcessesWritingTheSameHiveLoseNothing) {
  constexpr int kWriters = 4;
  constexpr int kValuesEach = 20;
  // Reports through its return value because the same code runs in the parent, as writer 0, and in
  // the children, whose result crosses the process boundary.
  auto writeValues = [](int writer) {
    HKEY key = nullptr;
    if (RegCreateKeyExA(HKEY_CURRENT_USER, "Software\\Shared", 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &key,
                        nullptr) != ERROR_SUCCESS) {
      return false;
    }
    bool written = true;
    for (int n = 0; n < kValuesEach; ++n) {
      const std::string name = "w" + std::to_string(writer) + "-" + std::to_string(n);
      // The number tells both writer and round: writer 3 in round 7 stores 3007 under "w3-7". With
      // 20 rounds the ranges of the writers cannot overlap, so a value from the wrong writer would
      // show.
      const DWORD value = static_cast<DWORD>(writer * 1000 + n);
      // After a first failure the short circuit skips the remaining writes, and the false result
      // is kept to the end.
      written = written && RegSetValueExA(key, name.c_str(), 0, REG_DWORD, reinterpret_cast<const BYTE*>(&value),
                                          sizeof(value)) == ERROR_SUCCESS;
      HKEY own = nullptr;  // keys too
      const std::string keyName = "Software\\Shared\\k" + std::to_string(writer) + "-" + std::to_string(n);
      written = written && RegCreateKeyExA(HKEY_CURRENT_USER, keyName.c_str(), 0, nullptr, 0, KEY_ALL_ACCESS,
                                           nullptr, &own, nullptr) == ERROR_SUCCESS;
      RegCloseKey(own);
    }
    RegCloseKey(key);
    return written;
  };
  std::vector<pid_t> children;
  for (int writer = 1; writer < kWriters; ++writer) {
    children.push_back(StartChild([&, writer] { return writeValues(writer); }));
  }
  // The parent writes while the children do, which makes four writers in competition. The children
  // are joined before anything is counted.
  EXPECT_TRUE(writeValues(0));
  for (pid_t child : children) EXPECT_EQ(FinishChild(child), 0);

  HKEY key = nullptr;
  ASSERT_EQ(RegOpenKeyExA(HKEY_CURRENT_USER, "Software\\Shared", 0, KEY_READ, &key), ERROR_SUCCESS);
  DWORD subKeys = 0, values = 0;
  ASSERT_EQ(RegQueryInfoKeyA(key, nullptr, nullptr, nullptr, &subKeys, nullptr, nullptr, &values, nullptr,
                             nullptr, nullptr, nullptr),
            ERROR_SUCCESS);
  // Four writers with 20 values each give 80 values, and as many subkeys. If a writer saved a hive
  // it had read before another's change, that change would be missing here.
  EXPECT_EQ(values, static_cast<DWORD>(kWriters * kValuesEach));
  EXPECT_EQ(subKeys, static_cast<DWORD>(kWriters * kValuesEach));
  for (int writer = 0; writer < kWriters; ++writer) {
    for (int n = 0; n < kValuesEach; ++n) {
      const std::string name = "w" + std::to_string(writer) + "-" + std::to_string(n);
      DWORD value = 0, size = sizeof(value);
      ASSERT_EQ(RegQueryValueExA(key, name.c_str(), nullptr, nullptr, reinterpret_cast<BYTE*>(&value), &size),
                ERROR_SUCCESS)
          << name;
      EXPECT_EQ(value, static_cast<DWORD>(writer * 1000 + n));
    }
  }
  RegCloseKey(key);
}

TEST_F(RegistryTest, SeesWhatAnotherProcessChanged) {
  // This handle stays open while the child changes and then deletes the key, so the query below
  // meets a handle whose key is gone.
  HKEY key = Create(HKEY_CURRENT_USER, "Software\\Seen");
  SetValue(key, {"Colour", REG_SZ, BYTES("red\0")});
  const pid_t child = StartChild([] {
    HKEY own = nullptr;
    // The path given to the delete call ends in a backslash, which has to be accepted as the same
    // key.
    return RegOpenKeyExA(HKEY_CURRENT_USER, "Software\\Seen", 0, KEY_WRITE, &own) == ERROR_SUCCESS &&
           SetValue(own, {"Colour", REG_SZ, BYTES("green\0")}) == ERROR_SUCCESS &&
           RegDeleteKeyA(HKEY_CURRENT_USER, "Software\\Seen\\") == ERROR_SUCCESS;
  });
  ASSERT_EQ(FinishChild(child), 0);
  char colour[16];
  DWORD size = sizeof(colour);
  // An open handle to a deleted key and a path that leads nowhere are told apart: the old handle
  // gives ERROR_KEY_DELETED, while opening the path again gives ERROR_FILE_NOT_FOUND.
  EXPECT_EQ(RegQueryValueExA(key, "Colour", nullptr, nullptr, reinterpret_cast<BYTE*>(colour), &size),
            ERROR_KEY_DELETED);
  HKEY reopened = nullptr;
  EXPECT_EQ(RegOpenKeyExA(HKEY_CURRENT_USER, "Software\\Seen", 0, KEY_READ, &reopened), ERROR_FILE_NOT_FOUND);
  RegCloseKey(key);
}

// Opening a key that exists reads the hive without its write lock (settings
// are read this way at every idle turn); making a missing key still waits for
// the writer that holds it.
TEST_F(RegistryTest, CreatingAnExistingKeyNeedsNoWriteLock) {
  RegCloseKey(Create(HKEY_CURRENT_USER, "Software\\Held"));
  // Held through a pointer so that the lock can be released in the middle of the test. The check
  // below makes sure it was really obtained, since without it the waits would prove nothing.
  auto writer = std::make_unique<korvane::SettingsFileLock>(HiveFile("HKEY_CURRENT_USER.reg"), false);
  ASSERT_EQ(writer->Error(), static_cast<DWORD>(ERROR_SUCCESS));
  const auto createKey = [](const char* path) {
    // The async policy forces a thread of its own. A deferred call would not start until get(),
    // and waiting on it would report neither ready nor timeout.
    return std::async(std::launch::async, [path] {
      HKEY key = nullptr;
      DWORD disposition = 0;
      const LONG status = RegCreateKeyExA(HKEY_CURRENT_USER, path, 0, nullptr, 0, KEY_ALL_ACCESS, nullptr,
                                          &key, &disposition);
      if (status == ERROR_SUCCESS) RegCloseKey(key);
      // REG_CREATED_NEW_KEY is 1 and REG_OPENED_EXISTING_KEY is 2, so 0 marks a failure that
      // matches neither expectation.
      return status == ERROR_SUCCESS ? disposition : 0UL;
    });
  };
  // One after the other: a maker waiting for the file's lock holds the
  // hive in this process too.
  auto existing = createKey("Software\\Held");
  // The ten seconds are an upper limit for slow machines; the wait returns as soon as the key is
  // open. The 300 milliseconds below are the opposite case, a time that has to run out.
  const bool existingDone = existing.wait_for(std::chrono::seconds(10)) == std::future_status::ready;
  auto missing = createKey("Software\\Held\\New");
  const bool missingWaited = missing.wait_for(std::chrono::milliseconds(300)) == std::future_status::timeout;
  // Has to come before the results are fetched: the second call is waiting for this lock, and
  // get() would wait for that call without end.
  writer.reset();
  EXPECT_TRUE(existingDone);
  EXPECT_TRUE(missingWaited);
  EXPECT_EQ(existing.get(), static_cast<DWORD>(REG_OPENED_EXISTING_KEY));
  EXPECT_EQ(missing.get(), static_cast<DWORD>(REG_CREATED_NEW_KEY));
}

// A batch's changes are seen in the process at once and reach the file once,
// when the outermost batch ends; another process's change made meanwhile
// waits for the file and is kept.
TEST_F(RegistryTest, ABatchWritesTheHiveFileOnceAndLosesNoOtherChange) {
  HKEY key = Create(HKEY_CURRENT_USER, "Software\\Layout");
  const std::string file = HiveFile("HKEY_CURRENT_USER.reg");
  // Saving a hive puts a new file in place of the old one, which gives it another inode. An equal
  // inode therefore means that the file was not written, even where a comparison of its text could
  // not tell. A file that cannot be examined gives 0.
  auto inode = [&] {
    struct stat info {};
    return stat(file.c_str(), &info) == 0 ? info.st_ino : 0;
  };
  const auto before = inode();
  ProcessSignal go;
  const pid_t child = StartChild([&] {
    // The child is started before the batch but waits for the signal, so its write falls into the
    // time when the batch is open.
    go.KeepWaitingEnd();
    HKEY own = nullptr;
    return go.Wait() && RegOpenKeyExA(HKEY_CURRENT_USER, "Software\\Layout", 0, KEY_WRITE, &own) == ERROR_SUCCESS &&
           SetValue(own, {"other", REG_SZ, BYTES("kept\0")}) == ERROR_SUCCESS;
  });
  {
    // Two batches are nested so that the end of the inner one can be shown to write nothing; the
    // checks after it run while the outer one is still open.
    korvane::RegistryWriteBatch outer;
    {
      korvane::RegistryWriteBatch inner;
      for (int n = 0; n < 20; ++n) {
        const std::string name = "v" + std::to_string(n);
        const std::string bytes(4, static_cast<char>(n));
        ASSERT_EQ(SetValue(key, {name, REG_DWORD, bytes}), ERROR_SUCCESS);
      }
      ASSERT_EQ(RegDeleteValueA(key, "v0"), ERROR_SUCCESS);
    }
    DWORD values = 0;
    ASSERT_EQ(RegQueryInfoKeyA(key, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, &values, nullptr,
                               nullptr, nullptr, nullptr),
              ERROR_SUCCESS);
    // Twenty values were set and v0 was deleted again, which leaves 19. The count comes through
    // the registry, so it shows the held-back changes that the file does not have yet.
    EXPECT_EQ(values, 19u);
    EXPECT_EQ(inode(), before) << "the file was replaced inside the batch";
    EXPECT_EQ(ReadText(file).find("\"v1\""), std::string::npos);
    // The other process's write waits for the batch's end.
    go.Send();
    // Gives the child time to reach its write while the batch is open. The write must not be in
    // the file yet, and the child finishes once the batch has ended.
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    EXPECT_EQ(ReadText(file).find("\"other\""), std::string::npos);
  }
  EXPECT_NE(inode(), before);
  ASSERT_EQ(FinishChild(child), 0);
  const std::string text = ReadText(file);
  // The last value set is there, the deleted one is not, and the child's value stands beside them,
  // so neither process saved over the other's work.
  EXPECT_NE(text.find("\"v19\""), std::string::npos);
  EXPECT_EQ(text.find("\"v0\""), std::string::npos);
  EXPECT_NE(text.find("\"other\""), std::string::npos);
  RegCloseKey(key);
}

// A batch whose changes come back to what the file holds (a layout taken
// out and written again as it was) leaves the file as it is; one that
// changes a value writes it once.
TEST_F(RegistryTest, ABatchThatPutsBackWhatItTookOutWritesNothing) {
  HKEY key = Create(HKEY_CURRENT_USER, "Software\\Layout");
  ASSERT_EQ(SetValue(key, {"width", REG_DWORD, BYTES("\x10\0\0\0")}), ERROR_SUCCESS);
  ASSERT_EQ(SetValue(key, {"name", REG_SZ, BYTES("bar\0")}), ERROR_SUCCESS);
  const std::string file = HiveFile("HKEY_CURRENT_USER.reg");
  const std::string before = ReadText(file);
  // A running count for the process, so the test compares it with this starting value instead of
  // with a fixed number.
  const unsigned long long written = korvane::RegistryFilesWritten();
  {
    korvane::RegistryWriteBatch batch;
    ASSERT_EQ(RegDeleteValueA(key, "width"), ERROR_SUCCESS);
    ASSERT_EQ(RegDeleteValueA(key, "name"), ERROR_SUCCESS);
    // The values go back in their first order, width before name. The file lists values in the
    // order they were set, so the other order would give a different text and a reason to write.
    ASSERT_EQ(SetValue(key, {"width", REG_DWORD, BYTES("\x10\0\0\0")}), ERROR_SUCCESS);
    ASSERT_EQ(SetValue(key, {"name", REG_SZ, BYTES("bar\0")}), ERROR_SUCCESS);
  }
  EXPECT_EQ(korvane::RegistryFilesWritten(), written) << "a batch that changed nothing wrote the file";
  EXPECT_EQ(ReadText(file), before);
  {
    korvane::RegistryWriteBatch batch;
    ASSERT_EQ(RegDeleteValueA(key, "width"), ERROR_SUCCESS);
    // Two changes, a delete and a set, but the count below may rise by just one, because the batch
    // saves its result and not each step.
    ASSERT_EQ(SetValue(key, {"width", REG_DWORD, BYTES("\x20\0\0\0")}), ERROR_SUCCESS);
  }
  EXPECT_EQ(korvane::RegistryFilesWritten(), written + 1);
  DWORD width = 0;
  DWORD size = sizeof(width);
  ASSERT_EQ(RegQueryValueExA(key, "width", nullptr, nullptr, reinterpret_cast<BYTE*>(&width), &size), ERROR_SUCCESS);
  EXPECT_EQ(width, 0x20u);
  RegCloseKey(key);
}

TEST_F(RegistryTest, KeysAreFoundInAnyCaseAndListedInNameOrder) {
  DWORD disposition = 0;
  HKEY parent = Create(HKEY_CURRENT_USER, "Software\\Order", &disposition);
  EXPECT_EQ(disposition, static_cast<DWORD>(REG_CREATED_NEW_KEY));
  for (const char* name : {"beta", "Alpha", "_under", "Zeta", "gamma"}) RegCloseKey(Create(parent, name));
  RegCloseKey(Create(HKEY_CURRENT_USER, "SOFTWARE\\ORDER", &disposition));
  EXPECT_EQ(disposition, static_cast<DWORD>(REG_OPENED_EXISTING_KEY));

  std::vector<std::string> names;
  char name[64];
  for (DWORD index = 0;; ++index) {
    // Goes in as the buffer size and comes out as the length without the zero, so it is set again
    // for each name.
    DWORD length = sizeof(name);
    const LONG status = RegEnumKeyExA(parent, index, name, &length, nullptr, nullptr, nullptr, nullptr);
    if (status == ERROR_NO_MORE_ITEMS) break;
    ASSERT_EQ(status, ERROR_SUCCESS);
    EXPECT_EQ(length, std::string(name).size());
    names.push_back(name);
  }
  // The order fits a comparison in upper case, where the underscore (0x5F) comes after Z (0x5A).
  // In lower case it would come before a (0x61), and "_under" would be first.
  EXPECT_EQ(names, (std::vector<std::string>{"Alpha", "beta", "gamma", "Zeta", "_under"}));
  DWORD tooShort = 5;  // "Alpha" needs 6 with its zero
  EXPECT_EQ(RegEnumKeyExA(parent, 0, name, &tooShort, nullptr, nullptr, nullptr, nullptr), ERROR_MORE_DATA);

  DWORD subKeys = 0, longest = 0;
  EXPECT_EQ(RegQueryInfoKeyA(parent, nullptr, nullptr, nullptr, &subKeys, &longest, nullptr, nullptr, nullptr,
                             nullptr, nullptr, nullptr),
            ERROR_SUCCESS);
  EXPECT_EQ(subKeys, 5u);
  // The length of "_under", counted without its terminating zero.
  EXPECT_EQ(longest, 6u);

  HKEY found = nullptr;
  EXPECT_EQ(RegOpenKeyExA(HKEY_CURRENT_USER, "software\\order\\ZETA", 0, KEY_READ, &found), ERROR_SUCCESS);
  RegCloseKey(found);
  EXPECT_EQ(RegOpenKeyExA(HKEY_CURRENT_USER, "Software\\Order\\Missing", 0, KEY_READ, &found), ERROR_FILE_NOT_FOUND);
  EXPECT_EQ(RegOpenKeyExA(HKEY_CURRENT_USER, "\\Software", 0, KEY_READ, &found), ERROR_BAD_PATHNAME);

  EXPECT_EQ(RegDeleteKeyA(HKEY_CURRENT_USER, "Software\\Order"), ERROR_ACCESS_DENIED);  // it has subkeys
  // Deletes by a name relative to the open parent and in another case than it was created in. The
  // second attempt shows that the first one really removed the key.
  EXPECT_EQ(RegDeleteKeyA(parent, "alpha"), ERROR_SUCCESS);
  EXPECT_EQ(RegDeleteKeyA(parent, "alpha"), ERROR_FILE_NOT_FOUND);
  RegCloseKey(parent);
}

TEST_F(RegistryTest, ValuesAnswerAsWindowsDoes) {
  HKEY key = Create(HKEY_CURRENT_USER, "Software\\Values");
  SetValue(key, {"Name", REG_SZ, BYTES("Korvane\0")});
  DWORD type = 0, size = 0;
  // With no buffer the call succeeds and reports type and size, which is how a caller learns how
  // much to allocate. The eight bytes are seven letters and the zero.
  EXPECT_EQ(RegQueryValueExA(key, "NAME", nullptr, &type, nullptr, &size), ERROR_SUCCESS);
  EXPECT_EQ(type, static_cast<DWORD>(REG_SZ));
  EXPECT_EQ(size, 8u);
  char small[4];
  size = sizeof(small);
  // Four bytes are too few for eight, and the size still comes back as the eight needed, so the
  // caller can try again.
  EXPECT_EQ(RegQueryValueExA(key, "Name", nullptr, nullptr, reinterpret_cast<BYTE*>(small), &size), ERROR_MORE_DATA);
  EXPECT_EQ(size, 8u);
  EXPECT_EQ(RegQueryValueExA(key, "Missing", nullptr, nullptr, nullptr, &size), ERROR_FILE_NOT_FOUND);
  // A null name asks for the default value, which this key does not have.
  EXPECT_EQ(RegQueryValueExA(key, nullptr, nullptr, nullptr, nullptr, &size), ERROR_FILE_NOT_FOUND);

  char valueName[3];
  DWORD nameLength = sizeof(valueName);
  // "Name" needs five characters with its zero and the buffer has three. The next call has room
  // for the name but not for the data, so both causes of ERROR_MORE_DATA are covered.
  EXPECT_EQ(RegEnumValueA(key, 0, valueName, &nameLength, nullptr, nullptr, nullptr, nullptr), ERROR_MORE_DATA);
  char longName[16];
  nameLength = sizeof(longName);
  size = sizeof(small);
  EXPECT_EQ(RegEnumValueA(key, 0, longName, &nameLength, nullptr, &type, reinterpret_cast<BYTE*>(small), &size),
            ERROR_MORE_DATA);
  EXPECT_EQ(size, 8u);
  EXPECT_EQ(RegEnumValueA(key, 1, longName, &nameLength, nullptr, nullptr, nullptr, nullptr), ERROR_NO_MORE_ITEMS);

  EXPECT_EQ(RegDeleteValueA(key, "name"), ERROR_SUCCESS);
  EXPECT_EQ(RegDeleteValueA(key, "name"), ERROR_FILE_NOT_FOUND);
  RegCloseKey(key);
  EXPECT_EQ(RegCloseKey(key), ERROR_INVALID_HANDLE);
}

TEST_F(RegistryTest, AHandleDoesOnlyWhatItWasOpenedFor) {
  RegCloseKey(Create(HKEY_CURRENT_USER, "Software\\Rights"));
  HKEY reader = nullptr;
  ASSERT_EQ(RegOpenKeyExA(HKEY_CURRENT_USER, "Software\\Rights", 0, KEY_READ, &reader), ERROR_SUCCESS);
  EXPECT_EQ(SetValue(reader, {"x", REG_SZ, BYTES("x\0")}), ERROR_ACCESS_DENIED);
  HKEY child = nullptr;
  // The rights of the parent handle decide. Asking for full access to the new child does not help
  // when the parent was opened for reading.
  EXPECT_EQ(RegCreateKeyExA(reader, "Child", 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &child, nullptr),
            ERROR_ACCESS_DENIED);
  RegCloseKey(reader);
}

TEST_F(RegistryTest, HivesAreSeparateFiles) {
  HKEY machine = Create(HKEY_LOCAL_MACHINE, "Software\\Where");
  SetValue(machine, {"Hive", REG_SZ, BYTES("machine\0")});
  RegCloseKey(machine);
  HKEY found = nullptr;
  EXPECT_EQ(RegOpenKeyExA(HKEY_CURRENT_USER, "Software\\Where", 0, KEY_READ, &found), ERROR_FILE_NOT_FOUND);
  RegCloseKey(Create(HKEY_CLASSES_ROOT, ".kwd"));
  RegCloseKey(Create(HKEY_USERS, ".DEFAULT"));
  for (const char* name : {"HKEY_LOCAL_MACHINE.reg", "HKEY_CLASSES_ROOT.reg", "HKEY_USERS.reg"}) {
    EXPECT_TRUE(std::ifstream(HiveFile(name)).good()) << name;
  }
  EXPECT_FALSE(std::ifstream(HiveFile("HKEY_CURRENT_USER.reg")).good());  // only reading: nothing written
}

TEST_F(RegistryTest, TheOlderFormsUseTheDefaultValue) {
  // The size argument is 0, yet the whole text is stored with its zero: "Korvane.World" has 13
  // characters, and the size read back is 14. The key does not exist beforehand and is made by
  // this call.
  EXPECT_EQ(RegSetValueA(HKEY_CLASSES_ROOT, ".kwd", REG_SZ, "Korvane.World", 0), ERROR_SUCCESS);
  char text[32];
  LONG size = sizeof(text);
  EXPECT_EQ(RegQueryValueA(HKEY_CLASSES_ROOT, ".kwd", text, &size), ERROR_SUCCESS);
  EXPECT_STREQ(text, "Korvane.World");
  EXPECT_EQ(size, 14);
  HKEY key = nullptr;
  ASSERT_EQ(RegCreateKeyA(HKEY_CLASSES_ROOT, "Korvane.World", &key), ERROR_SUCCESS);
  size = sizeof(text);
  EXPECT_EQ(RegQueryValueA(key, nullptr, text, &size), ERROR_SUCCESS);  // no default value reads as ""
  EXPECT_STREQ(text, "");
  RegCloseKey(key);
}

TEST_F(RegistryTest, RemoteRegistriesAreNotReached) {
  HKEY key = nullptr;
  EXPECT_EQ(RegConnectRegistryA("\\\\faraway", HKEY_LOCAL_MACHINE, &key), ERROR_BAD_NETPATH);
  // A null computer name means this machine, and the predefined root key itself comes back. The
  // machine's own name behind two backslashes has to work in the same way.
  EXPECT_EQ(RegConnectRegistryA(nullptr, HKEY_LOCAL_MACHINE, &key), ERROR_SUCCESS);
  EXPECT_EQ(key, HKEY_LOCAL_MACHINE);
  char computer[256];
  DWORD size = sizeof(computer);
  ASSERT_TRUE(GetComputerNameA(computer, &size));
  EXPECT_EQ(RegConnectRegistryA((std::string("\\\\") + computer).c_str(), HKEY_USERS, &key), ERROR_SUCCESS);
}

}  // namespace

namespace KORVANE_FILE_NAMESPACE {

// A mounted key that counts how often the hive loads it.
class CountingProvider : public korvane::RegistryProvider {
 public:
  void Load(korvane::RegistryKey& key) override {
    // Counted before the copy, so the tests can tell a reload from an answer given out of memory.
    ++loads;
    key.values = values;
  }
  // A constant stamp says that nothing changed outside, so reloads counted by a test come from
  // what the registry itself did.
  std::string Stamp() override { return "unchanged"; }
  LONG CreateKey(const Path&) override { return ERROR_SUCCESS; }
  LONG DeleteKey(const Path&) override { return ERROR_SUCCESS; }
  LONG SetValue(const Path&, const korvane::RegistryValue& value) override {
    // Adds to the list that Load hands out, which is how an edit made through the registry shows
    // up when it is read back. A value of the same name is not replaced, so setting one name twice
    // would leave two entries.
    values.push_back(value);
    return ERROR_SUCCESS;
  }
  LONG DeleteValue(const Path&, std::string_view) override { return ERROR_SUCCESS; }

  int loads = 0;
  std::vector<korvane::RegistryValue> values;
};

TEST_F(RegistryTest, WritesBesideAMountedKeyDoNotLoadItAgain) {
  auto provider = std::make_shared<CountingProvider>();
  korvane::MountRegistryProvider(HKEY_CURRENT_USER, "Software\\Test\\Mounted", provider);
  HKEY other = Create(HKEY_CURRENT_USER, "Software\\Test\\Other");
  // Taken after the neighbouring key was made, because making it may itself load the mounted key.
  const int loadsBefore = provider->loads;
  for (DWORD index = 0; index < 20; ++index)
    EXPECT_EQ(RegSetValueExA(other, ("V" + std::to_string(index)).c_str(), 0, REG_DWORD,
                             reinterpret_cast<const BYTE*>(&index), sizeof index),
              ERROR_SUCCESS);
  // One load is allowed in case the first write has to bring the hive up to date; a load for each
  // of the twenty writes is what this rules out.
  EXPECT_LE(provider->loads - loadsBefore, 1);
  // An edit of the mounted key goes to the provider, and is read back once.
  HKEY mounted = Create(HKEY_CURRENT_USER, "Software\\Test\\Mounted");
  const DWORD one = 1;
  EXPECT_EQ(RegSetValueExA(mounted, "Set", 0, REG_DWORD, reinterpret_cast<const BYTE*>(&one), sizeof one),
            ERROR_SUCCESS);
  ASSERT_EQ(provider->values.size(), 1u);
  // Taken after the edit, so the increase of one checked below belongs to the query: the edit
  // marks the key as out of date, and the next read loads it.
  const int loadsAfterEdit = provider->loads;
  DWORD read = 0;
  DWORD size = sizeof read;
  EXPECT_EQ(RegQueryValueExA(mounted, "Set", nullptr, nullptr, reinterpret_cast<BYTE*>(&read), &size), ERROR_SUCCESS);
  EXPECT_EQ(read, 1u);
  EXPECT_EQ(provider->loads, loadsAfterEdit + 1);
  RegCloseKey(mounted);
  RegCloseKey(other);
  korvane::MountRegistryProvider(HKEY_CURRENT_USER, "Software\\Test\\Mounted", nullptr);
}

// A mounted key whose provider counts how often it is asked for its stamp.
class StampCountingProvider : public CountingProvider {
 public:
  std::string Stamp() override {
    ++stamps;
    return "unchanged";
  }
  int stamps = 0;
};

// Every registry call looks at the mounted keys' stamps (their ini files),
// but inside a batch each provider is asked once; an edit of the mounted key
// inside the batch is still read back.
TEST_F(RegistryTest, InsideABatchAMountedKeysStampIsAskedOnce) {
  auto provider = std::make_shared<StampCountingProvider>();
  korvane::MountRegistryProvider(HKEY_CURRENT_USER, "Software\\Test\\Mounted", provider);
  HKEY other = Create(HKEY_CURRENT_USER, "Software\\Test\\Other");
  // One round makes two registry calls. The status of the query is ignored because the value does
  // not exist in the first round; only the write decides the result.
  const auto readAndWrite = [other](DWORD index) {
    DWORD read = 0;
    DWORD size = sizeof read;
    RegQueryValueExA(other, "V", nullptr, nullptr, reinterpret_cast<BYTE*>(&read), &size);
    return RegSetValueExA(other, "V", 0, REG_DWORD, reinterpret_cast<const BYTE*>(&index), sizeof index);
  };
  int before = provider->stamps;
  for (DWORD index = 0; index < 5; ++index) ASSERT_EQ(readAndWrite(index), ERROR_SUCCESS);
  EXPECT_GE(provider->stamps - before, 5) << "outside a batch each call looks again";
  HKEY mounted = Create(HKEY_CURRENT_USER, "Software\\Test\\Mounted");
  {
    korvane::RegistryWriteBatch batch;
    // Taken inside the batch, after the mounted key was opened, so that neither counts. The twenty
    // rounds that follow make forty calls, and together they may ask for the stamp once.
    before = provider->stamps;
    for (DWORD index = 10; index < 30; ++index) ASSERT_EQ(readAndWrite(index), ERROR_SUCCESS);
    EXPECT_EQ(provider->stamps - before, 1) << "a batch asked the mounted key's provider for every call";
    const DWORD one = 1;
    ASSERT_EQ(RegSetValueExA(mounted, "Set", 0, REG_DWORD, reinterpret_cast<const BYTE*>(&one), sizeof one),
              ERROR_SUCCESS);
    // Taken between the edit and the query, so that the reload caused by the edit is seen although
    // the stamp has not changed and is not asked for again.
    const int loads = provider->loads;
    DWORD read = 0;
    DWORD size = sizeof read;
    EXPECT_EQ(RegQueryValueExA(mounted, "Set", nullptr, nullptr, reinterpret_cast<BYTE*>(&read), &size),
              ERROR_SUCCESS);
    EXPECT_EQ(read, 1u);
    EXPECT_EQ(provider->loads, loads + 1) << "the provider's edit was not read back";
  }
  DWORD last = 0;
  DWORD size = sizeof last;
  EXPECT_EQ(RegQueryValueExA(other, "V", nullptr, nullptr, reinterpret_cast<BYTE*>(&last), &size), ERROR_SUCCESS);
  EXPECT_EQ(last, 29u);
  // The value set during the batch has to be in the file now, since the batch has ended.
  EXPECT_NE(ReadText(HiveFile("HKEY_CURRENT_USER.reg")).find("\"V\""), std::string::npos);
  RegCloseKey(mounted);
  RegCloseKey(other);
  korvane::MountRegistryProvider(HKEY_CURRENT_USER, "Software\\Test\\Mounted", nullptr);
}

// A cache of values read from a hive keeps the hive's stamp beside them: the
// stamp stays while the hive is only read, and changes with every change this
// process makes (inside a batch too, before the file is written), with a
// write of the file by another process and with the settings folder.
TEST_F(RegistryTest, TheStampChangesWhenTheHiveMayHaveChanged) {
  HKEY key = Create(HKEY_LOCAL_MACHINE, "Software\\Stamped");
  // The starting point is taken after the key was made, so creating it does not count as a change.
  // Opening and closing the key for reading must then leave the stamp equal.
  const korvane::RegistryStamp first = korvane::GetRegistryStamp(HKEY_LOCAL_MACHINE);
  EXPECT_NE(first.hiveFile.find("HKEY_LOCAL_MACHINE.reg"), std::string::npos);
  HKEY read = nullptr;
  ASSERT_EQ(RegOpenKeyExA(HKEY_LOCAL_MACHINE, "Software\\Stamped", 0, KEY_READ, &read), ERROR_SUCCESS);
  RegCloseKey(read);
  EXPECT_EQ(korvane::GetRegistryStamp(HKEY_LOCAL_MACHINE), first) << "reading changes nothing";

  ASSERT_EQ(SetValue(key, {"Face", REG_SZ, BYTES("Tahoma\0")}), ERROR_SUCCESS);
  const korvane::RegistryStamp written = korvane::GetRegistryStamp(HKEY_LOCAL_MACHINE);
  EXPECT_NE(written, first);
  {
    korvane::RegistryWriteBatch batch;
    ASSERT_EQ(SetValue(key, {"Face", REG_SZ, BYTES("Arial\0")}), ERROR_SUCCESS);
    EXPECT_NE(korvane::GetRegistryStamp(HKEY_LOCAL_MACHINE), written) << "held back by the batch";
  }
  // Taken again because the end of the batch has written the file, which may change the stamp once
  // more. A difference from this one can then only come from the child.
  const korvane::RegistryStamp mine = korvane::GetRegistryStamp(HKEY_LOCAL_MACHINE);
  const pid_t child = StartChild([] {
    HKEY own = nullptr;
    return RegOpenKeyExA(HKEY_LOCAL_MACHINE, "Software\\Stamped", 0, KEY_WRITE, &own) == ERROR_SUCCESS &&
           SetValue(own, {"Face", REG_SZ, BYTES("Verdana\0")}) == ERROR_SUCCESS;
  });
  ASSERT_EQ(FinishChild(child), 0);
  EXPECT_NE(korvane::GetRegistryStamp(HKEY_LOCAL_MACHINE), mine) << "written by another process";

  const std::string home = HiveFile("elsewhere");
  // Copied into a string first, since the pointer from getenv may not outlive the setenv below.
  // The old folder is put back right after the one call that needs the other, so the rest of the
  // test works on its own hive again.
  const std::string before = std::getenv("KORVANE_HOME");
  setenv("KORVANE_HOME", home.c_str(), 1);
  const korvane::RegistryStamp elsewhere = korvane::GetRegistryStamp(HKEY_LOCAL_MACHINE);
  setenv("KORVANE_HOME", before.c_str(), 1);
  // Nothing was ever written in the other folder, so the stamp names a hive file there that does
  // not exist, and it cannot be mistaken for the stamp of the first folder.
  EXPECT_FALSE(elsewhere.exists);
  EXPECT_NE(elsewhere.hiveFile, first.hiveFile);
  EXPECT_EQ(korvane::GetRegistryStamp(nullptr), korvane::RegistryStamp()) << "no root key";
  RegCloseKey(key);
}

}  // namespace KORVANE_FILE_NAMESPACE
