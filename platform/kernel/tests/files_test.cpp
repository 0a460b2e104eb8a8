/*
 * Exercises the Windows-style file calls on real files: sharing between handles and processes,
 * creation modes, the file pointer, range locks, temporary names, wildcard searches, attributes,
 * copying and path handling. Most tests use a fixture with a scratch folder, prepare files with
 * plain text helpers, and then act through handles. A failure is checked in two steps, first the
 * returned value and then the last error, which has to be read before another file call can
 * replace it. Handles are closed between steps because an open one restricts what later opens,
 * copies and deletions may do.
 */
#include "platform/kernel/files.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <set>
#include <string>
#include <vector>

#include "platform/kernel/clock.h"
#include "platform/kernel/errors.h"
#include "platform/kernel/tests/kernel_test_support.h"
#include "platform/kernel/tests/file_text.h"

namespace KORVANE_FILE_NAMESPACE {

using korvane::testing::FinishChild;
using korvane::testing::ProcessSignal;
using korvane::testing::ScopedTestFolder;
using korvane::testing::StartChild;

// R and W are what an opener wants to do itself; SR, SW and SD are what it lets other handles do
// at the same time.
constexpr DWORD R = GENERIC_READ;
constexpr DWORD W = GENERIC_WRITE;
constexpr DWORD SR = FILE_SHARE_READ;
constexpr DWORD SW = FILE_SHARE_WRITE;
constexpr DWORD SD = FILE_SHARE_DELETE;

using korvane::test::ReadText;
using korvane::test::WriteText;

// By default the file must already exist. Failure is INVALID_HANDLE_VALUE, not null.
HANDLE Open(const std::string& path, DWORD access, DWORD share, DWORD disposition = OPEN_EXISTING,
            DWORD flags = FILE_ATTRIBUTE_NORMAL) {
  return CreateFileA(path.c_str(), access, share, nullptr, disposition, flags, nullptr);
}

// Makes a single read of at most size bytes from the current pointer and moves the pointer on, so
// longer content is returned only in part. At the end of the file the result is empty.
std::string ReadAll(HANDLE file, DWORD size = 64) {
  std::string text(size, '\0');
  DWORD read = 0;
  EXPECT_TRUE(ReadFile(file, text.data(), size, &read, nullptr));
  text.resize(read);
  return text;
}

class FilesTest : public ::testing::Test {
 protected:
  // Each test has its own fixture object and thus its own folder object, so file names may repeat
  // between tests.
  ScopedTestFolder m_folder;
};

TEST_F(FilesTest, ShareModesDecideWhetherASecondOpenSucceeds) {
  // Two opens fit together only if each one's access is allowed by the other's share mode, so the
  // order matters for the result: a first open for writing blocks a reader who does not share
  // writing.
  const struct {
    DWORD firstAccess, firstShare, secondAccess, secondShare;
    bool allowed;
  } cases[] = {
      {R, SR, R, SR, true},
      {R, SR, W, SR | SW, false},       // the first denies writing
      {R, SR | SW, W, SR | SW, true},
      {W, SR, R, SR, false},            // the second denies the first's writing
      {W, SR | SW, R, SR, false},
      {W, SR | SW, R, SR | SW, true},
      {R, 0, R, SR | SW | SD, false},   // exclusive
      {R | W, SR | SW, R | W, SR | SW, true},
      {R, SR, DELETE, SR, false},       // delete access needs FILE_SHARE_DELETE
      {R, SR | SD, DELETE, SR, true},
      {0, 0, R | W, 0, true},           // an open for attributes alone takes no part
  };
  const std::string path = m_folder.File("shared.dat");
  WriteText(path, "data");
  for (const auto& c : cases) {
    // Stays open during the second attempt; it is what the second open has to agree with.
    HANDLE first = Open(path, c.firstAccess, c.firstShare);
    ASSERT_NE(first, INVALID_HANDLE_VALUE);
    HANDLE second = Open(path, c.secondAccess, c.secondShare);
    EXPECT_EQ(second != INVALID_HANDLE_VALUE, c.allowed)
        << std::hex << c.firstAccess << "/" << c.firstShare << " then " << c.secondAccess << "/" << c.secondShare;
    if (second != INVALID_HANDLE_VALUE) {
      CloseHandle(second);
    } else {
      EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_SHARING_VIOLATION));
    }
    // Otherwise this handle would still restrict the opens of the next row.
    CloseHandle(first);
  }
}

TEST_F(FilesTest, ShareModesHoldBetweenProcesses) {
  const std::string path = m_folder.File("between.dat");
  WriteText(path, "data");
  // Created before the child starts, so that both processes hold the two signals. Each side then
  // keeps the one end it uses.
  ProcessSignal childOpened, parentTried;
  const pid_t child = StartChild([&] {
    childOpened.KeepSendingEnd();
    parentTried.KeepWaitingEnd();
    HANDLE mine = Open(path, W, SR);  // others may read, not write
    childOpened.Send();
    parentTried.Wait();
    // The parent holds the file for reading without sharing writes now.
    HANDLE again = Open(path, W, SR | SW);
    const bool refused = again == INVALID_HANDLE_VALUE && GetLastError() == ERROR_SHARING_VIOLATION;
    // Assertions in the child would not reach the parent's test result, so the outcome goes back
    // as the child's result; true is expected to arrive as 0 in FinishChild.
    return mine != INVALID_HANDLE_VALUE && refused;
  });
  childOpened.KeepWaitingEnd();
  parentTried.KeepSendingEnd();
  // Without this wait the parent could open the file before the child holds it, and the refusals
  // below would depend on timing.
  ASSERT_TRUE(childOpened.Wait());

  // Refused because the child shares reading only.
  EXPECT_EQ(Open(path, W, SR | SW), INVALID_HANDLE_VALUE);
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_SHARING_VIOLATION));
  EXPECT_EQ(Open(path, R, SR), INVALID_HANDLE_VALUE);  // would deny the child's writing
  HANDLE reader = Open(path, R, SR | SW);
  ASSERT_NE(reader, INVALID_HANDLE_VALUE);
  HANDLE guard = Open(path, R, SR);  // legal only once the child is gone
  EXPECT_EQ(guard, INVALID_HANDLE_VALUE);
  CloseHandle(reader);
  reader = Open(path, R, SR | SW);
  // Has to come before FinishChild: the child is waiting for this signal, and the parent would
  // otherwise wait for a child that cannot end.
  parentTried.Send();
  EXPECT_EQ(FinishChild(child), 0);
  // Closed before the exclusive open, which would clash with this handle as well.
  CloseHandle(reader);
  HANDLE exclusive = Open(path, R | W, 0);
  EXPECT_NE(exclusive, INVALID_HANDLE_VALUE);  // the child's handle died with it
  CloseHandle(exclusive);
}

TEST_F(FilesTest, AFileHeldWithoutShareDeleteCannotBeDeletedOrRenamed) {
  const std::string path = m_folder.File("held.dat");
  const std::string moved = m_folder.File("moved.dat");
  WriteText(path, "data");
  HANDLE held = Open(path, R, SR | SW);
  EXPECT_FALSE(DeleteFileA(path.c_str()));
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_SHARING_VIOLATION));
  // Renaming needs the same permission to delete from other handles as deletion does.
  EXPECT_FALSE(MoveFileA(path.c_str(), moved.c_str()));
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_SHARING_VIOLATION));
  CloseHandle(held);

  // With deletion shared, both calls succeed while the handle is still open.
  held = Open(path, R, SR | SD);
  EXPECT_TRUE(MoveFileA(path.c_str(), moved.c_str()));
  EXPECT_TRUE(DeleteFileA(moved.c_str()));
  CloseHandle(held);
}

TEST_F(FilesTest, CreationDispositionsOnMissingAndExistingFiles) {
  // lastError is checked on success too: CREATE_ALWAYS and OPEN_ALWAYS succeed but report
  // ERROR_ALREADY_EXISTS if the file was there. A null contentAfter means that no file may exist
  // afterwards.
  const struct {
    DWORD disposition;
    bool exists;
    bool opens;
    DWORD lastError;
    const char* contentAfter;
  } cases[] = {
      {CREATE_NEW, false, true, ERROR_SUCCESS, ""},
      {CREATE_NEW, true, false, ERROR_FILE_EXISTS, "old"},
      {CREATE_ALWAYS, false, true, ERROR_SUCCESS, ""},
      {CREATE_ALWAYS, true, true, ERROR_ALREADY_EXISTS, ""},
      {OPEN_EXISTING, false, false, ERROR_FILE_NOT_FOUND, nullptr},
      {OPEN_EXISTING, true, true, ERROR_SUCCESS, "old"},
      {OPEN_ALWAYS, false, true, ERROR_SUCCESS, ""},
      {OPEN_ALWAYS, true, true, ERROR_ALREADY_EXISTS, "old"},
      {TRUNCATE_EXISTING, false, false, ERROR_FILE_NOT_FOUND, nullptr},
      {TRUNCATE_EXISTING, true, true, ERROR_SUCCESS, ""},
  };
  const std::string path = m_folder.File("disposition.dat");
  for (const auto& c : cases) {
    // Each row starts without the file, whatever the row before left behind.
    std::filesystem::remove(path);
    if (c.exists) WriteText(path, "old");
    HANDLE file = Open(path, R | W, 0, c.disposition);
    EXPECT_EQ(file != INVALID_HANDLE_VALUE, c.opens) << c.disposition << " " << c.exists;
    // A successful open must also reset the error: the row before OPEN_EXISTING on an existing
    // file leaves ERROR_FILE_NOT_FOUND, yet this row expects ERROR_SUCCESS.
    EXPECT_EQ(GetLastError(), c.lastError) << c.disposition << " " << c.exists;
    if (file != INVALID_HANDLE_VALUE) CloseHandle(file);
    if (c.contentAfter != nullptr) {
      EXPECT_EQ(ReadText(path), c.contentAfter) << c.disposition << " " << c.exists;
    } else {
      EXPECT_FALSE(std::filesystem::exists(path));
    }
  }
  // OPEN_ALWAYS creates a missing file but not a missing folder, and the error tells the two
  // apart.
  EXPECT_EQ(Open(m_folder.File("missing/file.dat"), R, 0, OPEN_ALWAYS), INVALID_HANDLE_VALUE);
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_PATH_NOT_FOUND));
  EXPECT_EQ(Open(m_folder.Path(), R, SR), INVALID_HANDLE_VALUE);  // a folder needs backup semantics
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_ACCESS_DENIED));
}

TEST_F(FilesTest, ASharingViolationLeavesTheFileAsItWas) {
  const std::string path = m_folder.File("kept.dat");
  WriteText(path, "precious");
  HANDLE reader = Open(path, R, SR);
  // CREATE_ALWAYS empties the file, so the share check has to come before the truncation;
  // otherwise a refused open would still destroy the content.
  EXPECT_EQ(Open(path, W, SR, CREATE_ALWAYS), INVALID_HANDLE_VALUE);
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_SHARING_VIOLATION));
  CloseHandle(reader);
  EXPECT_EQ(ReadText(path), "precious");
}

TEST_F(FilesTest, ReadWriteAndMoveThePointer) {
  const std::string path = m_folder.File("rw.dat");
  HANDLE file = Open(path, R | W, 0, CREATE_NEW);
  DWORD written = 0;
  ASSERT_TRUE(WriteFile(file, "hello world", 11, &written, nullptr));
  EXPECT_EQ(written, 11u);
  EXPECT_EQ(SetFilePointer(file, 0, nullptr, FILE_BEGIN), 0u);
  EXPECT_EQ(ReadAll(file, 5), "hello");
  // Three bytes back from the end of 11 is position 8.
  EXPECT_EQ(SetFilePointer(file, -3, nullptr, FILE_END), 8u);
  EXPECT_EQ(ReadAll(file), "rld");
  EXPECT_EQ(ReadAll(file), "");  // the end of the file reads as success with nothing
  // The pointer stands at 11, so the target would be -9.
  EXPECT_EQ(SetFilePointer(file, -20, nullptr, FILE_CURRENT), INVALID_SET_FILE_POINTER);
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_NEGATIVE_SEEK));

  // The high half goes in and comes back through this variable, while the low half is the return
  // value. Moving past the end is allowed.
  LONG high = 1;  // 4 GiB + 5
  EXPECT_EQ(SetFilePointer(file, 5, &high, FILE_BEGIN), 5u);
  EXPECT_EQ(high, 1);
  LARGE_INTEGER position{};
  LARGE_INTEGER move{};
  move.QuadPart = 5;
  EXPECT_TRUE(SetFilePointerEx(file, move, &position, FILE_BEGIN));
  EXPECT_EQ(position.QuadPart, 5);
  // Cuts the file at the current pointer, 5, so only "hello" remains for the reads below.
  EXPECT_TRUE(SetEndOfFile(file));
  // Starts as 9 so that the 0 checked below must have been written by the call.
  DWORD sizeHigh = 9;
  EXPECT_EQ(GetFileSize(file, &sizeHigh), 5u);
  EXPECT_EQ(sizeHigh, 0u);

  // Carries its own position for the read: offset 1 in "hello" gives "ell".
  OVERLAPPED at{};
  at.Offset = 1;
  char buffer[8] = {};
  DWORD read = 0;
  EXPECT_TRUE(ReadFile(file, buffer, 3, &read, &at));
  EXPECT_EQ(std::string(buffer, read), "ell");
  at.Offset = 100;
  // A read at a given offset past the end fails with ERROR_HANDLE_EOF, unlike the plain read
  // above, which succeeds with no bytes.
  EXPECT_FALSE(ReadFile(file, buffer, 3, &read, &at));
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_HANDLE_EOF));
  EXPECT_EQ(GetFileType(file), FILE_TYPE_DISK);
  CloseHandle(file);

  HANDLE reader = Open(path, R, SR);
  // The right to write comes from the access asked for at opening, not from the file.
  EXPECT_FALSE(WriteFile(reader, "x", 1, &written, nullptr));
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_ACCESS_DENIED));
  CloseHandle(reader);
}

TEST_F(FilesTest, LockedRangesExcludeOtherHandles) {
  const std::string path = m_folder.File("locks.dat");
  WriteText(path, std::string(100, 'x'));
  HANDLE first = Open(path, R | W, SR | SW);
  HANDLE second = Open(path, R, SR | SW);
  // Locks bytes 0 to 9. The next attempt wants 5 to 9 and overlaps; the one at 10 only touches the
  // range and is allowed.
  ASSERT_TRUE(LockFile(first, 0, 0, 10, 0));
  EXPECT_FALSE(LockFile(second, 5, 0, 5, 0));
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_LOCK_VIOLATION));
  EXPECT_FALSE(LockFile(first, 9, 0, 1, 0));  // overlapping its own range
  EXPECT_TRUE(LockFile(second, 10, 0, 5, 0));
  // Unlocking needs the exact range that was locked; half of it is not accepted.
  EXPECT_FALSE(UnlockFile(first, 0, 0, 5, 0));  // not a range it locked
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_NOT_LOCKED));
  EXPECT_TRUE(UnlockFile(first, 0, 0, 10, 0));
  EXPECT_TRUE(LockFile(second, 5, 0, 5, 0));
  // Closing gives up this handle's locks on 5 to 14, which the lock on the whole file would
  // otherwise run into.
  CloseHandle(second);

  // Locking "the whole file" leaves the share modes working.
  EXPECT_TRUE(LockFile(first, 0, 0, 0xFFFFFFFF, 0xFFFFFFFF));
  // Refused by share modes, since the first handle is still open for reading and writing.
  EXPECT_EQ(Open(path, R, 0), INVALID_HANDLE_VALUE);
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_SHARING_VIOLATION));
  CloseHandle(first);
}

TEST_F(FilesTest, DeleteOnCloseRemovesTheFile) {
  const std::string path = m_folder.File("scratch.dat");
  HANDLE file = Open(path, R | W, SD, CREATE_NEW, FILE_FLAG_DELETE_ON_CLOSE);
  ASSERT_NE(file, INVALID_HANDLE_VALUE);
  EXPECT_TRUE(std::filesystem::exists(path));
  // The deletion happens here and needs no separate call.
  CloseHandle(file);
  EXPECT_FALSE(std::filesystem::exists(path));
}

TEST_F(FilesTest, TemporaryFilesAreCreatedExclusivelyForTheUserAlone) {
  char folder[MAX_PATH];
  // The result must be the fixture's folder with a slash added. The length leaves out the zero.
  ASSERT_EQ(GetTempPathA(sizeof(folder), folder), m_folder.Path().size() + 1);
  EXPECT_EQ(std::string(folder), m_folder.Path() + "/");
  // When the buffer is too small the result is the size needed, so it counts both the slash and
  // the zero.
  EXPECT_EQ(GetTempPathA(4, folder), m_folder.Path().size() + 2);  // the size needed

  std::set<std::string> names;
  for (int i = 0; i < 20; ++i) {
    char name[MAX_PATH];
    // Number 0 asks the call to pick a free number and create the file. Of the prefix only three
    // letters are used, so "korvane" gives "kor".
    const UINT number = GetTempFileNameA(m_folder.Path().c_str(), "korvane", 0, name);
    ASSERT_NE(number, 0u);
    char expected[16];
    std::snprintf(expected, sizeof(expected), "kor%04X.TMP", number);
    EXPECT_EQ(std::string(name), m_folder.File(expected));
    struct stat info {};
    ASSERT_EQ(stat(name, &info), 0);
    // The mask keeps the permission bits only; the file type is in st_mode too.
    EXPECT_EQ(info.st_mode & 0777, 0600u);
    EXPECT_EQ(info.st_size, 0);
    names.insert(name);
  }
  // A set drops repeats, so 20 entries mean that no name was given twice.
  EXPECT_EQ(names.size(), 20u);

  char named[MAX_PATH];
  EXPECT_EQ(GetTempFileNameA(m_folder.Path().c_str(), "x", 0x1A2B, named), 0x1A2Bu);
  EXPECT_EQ(std::string(named), m_folder.File("x1A2B.TMP"));
  EXPECT_FALSE(std::filesystem::exists(named));  // a number of the caller's only names the file
}

TEST_F(FilesTest, TemporaryFileNamesSkipEveryNameTaken) {
  const std::string folder = m_folder.File("crowded");
  std::filesystem::create_directory(folder);
  // Fills all names but one. Counting starts at 1 because 0 is the call's failure result and never
  // names a file.
  for (unsigned number = 1; number <= 0xFFFF; ++number) {
    if (number == 0xBEEF) continue;
    char name[32];
    std::snprintf(name, sizeof(name), "/tmp%04X.TMP", number);
    close(open((folder + name).c_str(), O_WRONLY | O_CREAT, 0600));
  }
  char name[MAX_PATH];
  // This call must find the single gap and create the file there, which leaves nothing for the
  // next call.
  EXPECT_EQ(GetTempFileNameA(folder.c_str(), "tmp", 0, name), 0xBEEFu);
  EXPECT_EQ(GetTempFileNameA(folder.c_str(), "tmp", 0, name), 0u);
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_FILE_EXISTS));
}

TEST_F(FilesTest, FindFilesMatchesWindowsWildcards) {
  for (const char* name : {"a.txt", "B.TXT", "c.dat", "noext", ".hidden"}) WriteText(m_folder.File(name), "12345");
  std::filesystem::create_directory(m_folder.File("sub"));
  // The expected names are in search order: the dot entries first, then the rest without regard to
  // case. "*.*" also matches names without a dot, and "*." matches only those without an
  // extension.
  const struct {
    const char* pattern;
    std::vector<std::string> names;
  } cases[] = {
      {"*.txt", {"a.txt", "B.TXT"}},
      {"?.TXT", {"a.txt", "B.TXT"}},
      {"*", {".", "..", ".hidden", "a.txt", "B.TXT", "c.dat", "noext", "sub"}},
      {"*.*", {".", "..", ".hidden", "a.txt", "B.TXT", "c.dat", "noext", "sub"}},
      {"*.", {"noext", "sub"}},
      {"noext.*", {"noext"}},
      {"c.dat", {"c.dat"}},
  };
  for (const auto& c : cases) {
    WIN32_FIND_DATAA data{};
    HANDLE search = FindFirstFileA(m_folder.File(c.pattern).c_str(), &data);
    ASSERT_NE(search, INVALID_HANDLE_VALUE) << c.pattern;
    std::vector<std::string> found;
    // The first match is already in data when the search opens, so it is stored before asking for
    // the next one.
    do {
      found.emplace_back(data.cFileName);
    } while (FindNextFileA(search, &data));
    // Shows that the loop ended because the matches ran out and not through another failure; read
    // before FindClose can change it.
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_NO_MORE_FILES));
    EXPECT_TRUE(FindClose(search));
    EXPECT_EQ(found, c.names) << c.pattern;
  }

  WIN32_FIND_DATAA data{};
  HANDLE search = FindFirstFileA(m_folder.File("sub").c_str(), &data);
  // A folder searched by its own name is reported itself, without listing what is inside.
  EXPECT_EQ(data.dwFileAttributes, FILE_ATTRIBUTE_DIRECTORY);
  FindClose(search);
  search = FindFirstFileA(m_folder.File(".hidden").c_str(), &data);
  // A leading dot in the name is what makes the file hidden.
  EXPECT_EQ(data.dwFileAttributes, FILE_ATTRIBUTE_HIDDEN);
  EXPECT_EQ(data.nFileSizeLow, 5u);
  FindClose(search);

  // No match in an existing folder and a missing folder give different errors.
  EXPECT_EQ(FindFirstFileA(m_folder.File("zzz*").c_str(), &data), INVALID_HANDLE_VALUE);
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_FILE_NOT_FOUND));
  EXPECT_EQ(FindFirstFileA(m_folder.File("nowhere/*").c_str(), &data), INVALID_HANDLE_VALUE);
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_PATH_NOT_FOUND));
}

TEST(Wildcards, FollowTheWindowsRules) {
  const struct {
    const char* pattern;
    const char* name;
    bool matches;
  } cases[] = {
      {"*", "anything", true},     {"*.*", "noext", true},       {"*.txt", "A.TXT", true},
      {"*.txt", "a.txt.bak", false}, {"a?c", "abc", true},       {"a?c", "ac", false},
      {"*.", "noext", true},       {"*.", "a.txt", false},       {"data.*", "data", true},
      {"data.*", "data.csv", true}, {"*a*b*", "xaybz", true},    {"*a*b*", "xbya", false},
      {"report", "REPORT", true},
  };
  for (const auto& c : cases) EXPECT_EQ(korvane::MatchesWildcard(c.pattern, c.name), c.matches) << c.pattern << " " << c.name;
}

TEST_F(FilesTest, ReadOnlyAttributeGuardsAgainstDeletion) {
  const std::string path = m_folder.File("guarded.dat");
  WriteText(path, "x");
  // A file without special attributes reports NORMAL rather than 0.
  EXPECT_EQ(GetFileAttributesA(path.c_str()), FILE_ATTRIBUTE_NORMAL);
  ASSERT_TRUE(SetFileAttributesA(path.c_str(), FILE_ATTRIBUTE_READONLY));
  EXPECT_EQ(GetFileAttributesA(path.c_str()), FILE_ATTRIBUTE_READONLY);
  EXPECT_FALSE(DeleteFileA(path.c_str()));
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_ACCESS_DENIED));
  // The attribute has to be cleared first, as deletion would be refused again.
  ASSERT_TRUE(SetFileAttributesA(path.c_str(), FILE_ATTRIBUTE_NORMAL));
  EXPECT_TRUE(DeleteFileA(path.c_str()));
  EXPECT_EQ(GetFileAttributesA(path.c_str()), INVALID_FILE_ATTRIBUTES);
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_FILE_NOT_FOUND));
  EXPECT_EQ(GetFileAttributesA(m_folder.File("no/such").c_str()), INVALID_FILE_ATTRIBUTES);
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_PATH_NOT_FOUND));
}

TEST_F(FilesTest, CopyMoveAndFolders) {
  const std::string source = m_folder.File("source.dat");
  const std::string copy = m_folder.File("copy.dat");
  WriteText(source, "contents");
  // Opened without sharing, so it must be closed before the copy below can read the file.
  HANDLE file = Open(source, W, 0);
  const FILETIME stamp = korvane::UInt64ToFileTime(133000000000000000ull);
  // Null pointers leave the creation and access times as they are.
  ASSERT_TRUE(SetFileTime(file, nullptr, nullptr, &stamp));
  FILETIME written{};
  EXPECT_TRUE(GetFileTime(file, nullptr, nullptr, &written));
  EXPECT_EQ(korvane::FileTimeToUInt64(written), korvane::FileTimeToUInt64(stamp));
  CloseHandle(file);

  // TRUE refuses to overwrite, which is why the same call fails when repeated.
  EXPECT_TRUE(CopyFileA(source.c_str(), copy.c_str(), TRUE));
  EXPECT_EQ(ReadText(copy), "contents");
  WIN32_FILE_ATTRIBUTE_DATA data{};
  ASSERT_TRUE(GetFileAttributesExA(copy.c_str(), GetFileExInfoStandard, &data));
  // The copy keeps the source's write time instead of the time of copying.
  EXPECT_EQ(korvane::FileTimeToUInt64(data.ftLastWriteTime), korvane::FileTimeToUInt64(stamp));
  EXPECT_EQ(data.nFileSizeLow, 8u);
  EXPECT_FALSE(CopyFileA(source.c_str(), copy.c_str(), TRUE));
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_FILE_EXISTS));

  // Moving reports an existing target as ERROR_ALREADY_EXISTS, where copying reports
  // ERROR_FILE_EXISTS.
  EXPECT_FALSE(MoveFileA(source.c_str(), copy.c_str()));
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_ALREADY_EXISTS));
  EXPECT_TRUE(MoveFileExA(source.c_str(), copy.c_str(), MOVEFILE_REPLACE_EXISTING));
  EXPECT_FALSE(std::filesystem::exists(source));

  const std::string folder = m_folder.File("folder");
  EXPECT_TRUE(CreateDirectoryA(folder.c_str(), nullptr));
  EXPECT_FALSE(CreateDirectoryA(folder.c_str(), nullptr));
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_ALREADY_EXISTS));
  WriteText(folder + "/inside", "x");
  EXPECT_FALSE(RemoveDirectoryA(folder.c_str()));
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_DIR_NOT_EMPTY));
  // DeleteFileA is for files; a folder is refused here even before its content matters.
  EXPECT_FALSE(DeleteFileA(folder.c_str()));
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_ACCESS_DENIED));
  // The folder must be emptied before RemoveDirectoryA below can succeed.
  EXPECT_TRUE(DeleteFileA((m_folder.Path() + "\\folder\\inside").c_str()));  // backslashes separate too
  EXPECT_TRUE(RemoveDirectoryA(folder.c_str()));
}

TEST_F(FilesTest, FullPathsAndTheCurrentFolder) {
  // The current folder belongs to the whole process, so it is kept here and put back at the end.
  char saved[4096];
  ASSERT_GT(GetCurrentDirectoryA(sizeof(saved), saved), 0u);
  ASSERT_TRUE(SetCurrentDirectoryA(m_folder.Path().c_str()));
  char current[4096];
  GetCurrentDirectoryA(sizeof(current), current);
  const std::string here = current;
  // Compared with the canonical path because links in the folder's path come back resolved.
  EXPECT_EQ(here, std::filesystem::canonical(m_folder.Path()).string());

  // Paths are worked out from the text, so the files need not exist. A name ending in a slash has
  // no file part, which shows as a null pointer.
  const struct {
    const char* name;
    std::string full;
    const char* filePart;
  } cases[] = {
      {"a/b/../c.txt", here + "/a/c.txt", "c.txt"},
      {"./x", here + "/x", "x"},
      {"/x/./y//z/", "/x/y/z/", nullptr},
      {"..\\up.txt", std::filesystem::path(here).parent_path().string() + "/up.txt", "up.txt"},
  };
  for (const auto& c : cases) {
    char buffer[4096];
    LPSTR filePart = nullptr;
    const DWORD length = GetFullPathNameA(c.name, sizeof(buffer), buffer, &filePart);
    EXPECT_EQ(std::string(buffer, length), c.full) << c.name;
    if (c.filePart != nullptr) {
      ASSERT_NE(filePart, nullptr);
      EXPECT_STREQ(filePart, c.filePart);
    } else {
      EXPECT_EQ(filePart, nullptr);
    }
  }
  char tiny[4];
  // The size needed: a slash, three letters and the zero, added to the current folder.
  EXPECT_EQ(GetFullPathNameA("abc", sizeof(tiny), tiny, nullptr), here.size() + 5);
  EXPECT_FALSE(SetCurrentDirectoryA("no-such-folder"));
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_FILE_NOT_FOUND));
  ASSERT_TRUE(SetCurrentDirectoryA(saved));

  ULARGE_INTEGER available{}, total{}, free{};
  EXPECT_TRUE(GetDiskFreeSpaceExA(m_folder.Path().c_str(), &available, &total, &free));
  EXPECT_GT(total.QuadPart, 0u);
  // The space free for this user may be less than all free space, for example where the system
  // keeps a reserve.
  EXPECT_GE(free.QuadPart, available.QuadPart);
}

}  // namespace
