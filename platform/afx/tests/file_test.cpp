/*
 * Checks CFile, CStdioFile, CFileException and a CArchive on top of a CFile against real files on
 * disk. FileTest gives each test an emptied folder, and its Put and Contents go round the classes
 * under test, so what those wrote or read is compared with the plain bytes. Share modes are tried
 * twice: CauseOfOpening opens the file again in this process, and OpenInChildProcess starts the
 * same program with two environment variables that the initializer of kChildOpen looks for. That
 * initializer runs before main, so such a child opens one file, turns the result into its exit
 * status and never reaches a test.
 */
#include "platform/afx/file.h"

#include <gtest/gtest.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "platform/afx/archive.h"
#include "platform/afx/exceptions.h"
#include "platform/afx/stdio_file.h"
#include "platform/kernel/errors.h"

// Declared outside the namespace, since inside it the name would mean a different variable from
// the C library's.
extern char** environ;

namespace KORVANE_FILE_NAMESPACE {

// Started again as a child of a share-mode test, the program only opens the
// file named in its environment with the flags given there, and exits with 0
// or 100 + the file exception's cause.
const int kChildOpen = [] {
  // In an ordinary run at least one of the two variables is absent, so the initializer returns 0
  // and the tests start as usual.
  const char* path = std::getenv("KORVANE_AFX_CHILD_OPEN");
  const char* flags = std::getenv("KORVANE_AFX_CHILD_FLAGS");
  if (path == nullptr || flags == nullptr) return 0;
  CFile file;
  CFileException error;
  // _Exit ends the process at once, without static destructors or exit handlers, which matters
  // because other globals may not be constructed yet. An exit status keeps only 8 bits, so 100 +
  // cause must stay below 256 for the parent to read it back.
  std::_Exit(file.Open(path, static_cast<UINT>(std::atoi(flags)), &error) ? 0
                                                                          : 100 + error.m_cause);
}();

// Opens the file in a new process of this program; 0 or 100 + the cause.
int OpenInChildProcess(const std::string& path, UINT flags) {
  // The child gets a copy of this process's environment plus the two variables, so settings such
  // as TMP reach it too. This process cannot hold both variables already, or it would have exited
  // in kChildOpen.
  std::vector<std::string> env;
  for (char** e = environ; *e != nullptr; ++e) env.emplace_back(*e);
  env.push_back("KORVANE_AFX_CHILD_OPEN=" + path);
  env.push_back("KORVANE_AFX_CHILD_FLAGS=" + std::to_string(flags));
  // The pointers lead into the strings of env, so env must be complete before this loop and stay
  // unchanged until the spawn; another push_back could move the strings and leave the pointers
  // dangling.
  std::vector<char*> envp;
  for (std::string& e : env) envp.push_back(e.data());
  envp.push_back(nullptr);
  // On Linux this path leads to the running executable, whatever name or folder it was started
  // from.
  char program[] = "/proc/self/exe";
  char* argv[] = {program, nullptr};
  pid_t pid;
  // posix_spawn returns the error number itself instead of setting errno. The -1 here and below
  // matches neither 0 nor 100 + cause, so a child that failed to start or was killed by a signal
  // cannot pass for an expected result.
  if (posix_spawn(&pid, program, nullptr, nullptr, argv, envp.data()) != 0) return -1;
  int status = 0;
  if (waitpid(pid, &status, 0) != pid || !WIFEXITED(status)) return -1;
  return WEXITSTATUS(status);
}

// A folder of its own for each test under TMP.
class FileTest : public ::testing::Test {
 protected:
  void SetUp() override {
    const char* tmp = std::getenv("TMP");
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    // OpenModes gets "afx_FileTest_OpenModes". The suite and test names of a parameterized test
    // contain slashes, so ShareModes cases get nested folders, which is why create_directories is
    // used below.
    m_folder = std::filesystem::path(tmp != nullptr ? tmp : "/tmp") /
               (std::string("afx_") + info->test_suite_name() + "_" + info->name());
    // Clears what a run that ended before TearDown may have left; OpenModes, for one, needs its
    // file to be absent at the start.
    std::filesystem::remove_all(m_folder);
    std::filesystem::create_directories(m_folder);
  }
  void TearDown() override { std::filesystem::remove_all(m_folder); }

  std::string PathOf(const char* name) const { return (m_folder / name).string(); }

  // Reads the bytes as they are, so line ends can be compared exactly. A file that cannot be
  // opened gives an empty string.
  static std::string Contents(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
  }
  static void Put(const std::string& path, const std::string& contents) {
    // The temporary stream is destroyed at the end of this statement, so the contents are written
    // out and the file is closed before a test opens it.
    std::ofstream(path, std::ios::binary) << contents;
  }

  std::filesystem::path m_folder;
};

// Gives the cause in the same form for success and failure. The file is local, so a successful
// open ends with the call and does not hold a share mode against later opens.
int CauseOfOpening(const std::string& path, UINT flags) {
  CFile file;
  CFileException error;
  return file.Open(path.c_str(), flags, &error) ? CFileException::none : error.m_cause;
}

// Each block closes its file before the contents are read or the next mode is tried. The length
// follows the flags: 5 bytes written, still 5 when modeNoTruncate joins modeCreate, 6 after the
// append, and 0 when modeCreate stands alone.
TEST_F(FileTest, OpenModes) {
  const std::string path = PathOf("data.bin");
  EXPECT_EQ(CauseOfOpening(path, CFile::modeRead), CFileException::fileNotFound);
  // Here the folder is missing and not just the file, which must give badPath even though
  // modeCreate would make the file.
  EXPECT_EQ(CauseOfOpening(PathOf("missing/x.bin"), CFile::modeCreate | CFile::modeWrite),
            CFileException::badPath);

  {
    CFile file(path.c_str(), CFile::modeCreate | CFile::modeWrite);
    file.Write("hello", 5);
  }
  EXPECT_EQ(Contents(path), "hello");
  {
    CFile file(path.c_str(), CFile::modeCreate | CFile::modeNoTruncate | CFile::modeReadWrite);
    EXPECT_EQ(file.GetLength(), 5u);
    file.SeekToEnd();
    file.Write("!", 1);
  }
  EXPECT_EQ(Contents(path), "hello!");
  {
    CFile file(path.c_str(), CFile::modeCreate | CFile::modeReadWrite);  // truncates
    EXPECT_EQ(file.GetLength(), 0u);
  }
  {
    CFile file(path.c_str(), CFile::modeRead);
    try {
      file.Write("x", 1);
      ADD_FAILURE() << "writing a file opened for reading must raise";
    } catch (CFileException* e) {
      EXPECT_EQ(e->m_cause, CFileException::accessDenied);
      EXPECT_STREQ(e->m_strFileName, path.c_str());
      e->Delete();
    }
  }
}

// One pair of opens: the file opened with the flags in first is still open when the one with
// second is tried, and allowed tells whether that attempt succeeds.
struct ShareCase {
  const char* name;
  UINT first;
  UINT second;
  bool allowed;
};
// GoogleTest finds this by argument-dependent lookup and prints the name in messages instead of
// the bytes of the struct.
void PrintTo(const ShareCase& c, std::ostream* os) { *os << c.name; }


// A conflict can come from either side. In DenyWriteDeniesWriting the first open forbids the
// writing that the second asks for; in the last row the second forbids the writing that the first
// already has.
const ShareCase kShareCases[] = {
    {"ExclusiveDeniesReading", CFile::modeRead | CFile::shareExclusive,
     CFile::modeRead | CFile::shareDenyNone, false},
    {"CompatIsExclusive", CFile::modeRead | CFile::shareCompat,
     CFile::modeRead | CFile::shareDenyNone, false},
    {"DenyWriteAllowsReading", CFile::modeRead | CFile::shareDenyWrite,
     CFile::modeRead | CFile::shareDenyNone, true},
    {"DenyWriteDeniesWriting", CFile::modeRead | CFile::shareDenyWrite,
     CFile::modeWrite | CFile::shareDenyNone, false},
    {"DenyReadDeniesReading", CFile::modeWrite | CFile::shareDenyRead,
     CFile::modeRead | CFile::shareDenyNone, false},
    {"DenyReadAllowsWriting", CFile::modeWrite | CFile::shareDenyRead,
     CFile::modeWrite | CFile::shareDenyNone, true},
    {"DenyNoneAllowsBoth", CFile::modeReadWrite | CFile::shareDenyNone,
     CFile::modeReadWrite | CFile::shareDenyNone, true},
    {"SecondDenyingTheFirstsWriting", CFile::modeWrite | CFile::shareDenyNone,
     CFile::modeRead | CFile::shareDenyWrite, false},
};

// Takes WithParamInterface and not TestWithParam, because FileTest already derives from Test and a
// second Test base would be ambiguous.
class ShareModes : public FileTest, public ::testing::WithParamInterface<ShareCase> {};

TEST_P(ShareModes, AreHonouredInTheProcessAndBetweenProcesses) {
  const ShareCase& c = GetParam();
  const std::string path = PathOf("shared.bin");
  Put(path, "shared");
  // Must stay open until both attempts below are done, as its share mode is what they run into.
  CFile first(path.c_str(), c.first);
  const int expected = c.allowed ? CFileException::none : CFileException::sharingViolation;
  EXPECT_EQ(CauseOfOpening(path, c.second), expected) << "in this process";
  // The child adds 100 only to a failure, so an allowed open is compared with a plain 0.
  EXPECT_EQ(OpenInChildProcess(path, c.second), c.allowed ? 0 : 100 + expected) << "in a child";
}

// The case name becomes the end of the test name and, through SetUp, of the folder path, so names
// must be unique and made of letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(Modes, ShareModes, ::testing::ValuesIn(kShareCases),
                         [](const auto& info) { return std::string(info.param.name); });

// The same open is refused while first exists and succeeds once its block has closed it, so the
// refusal comes from the live file and leaves nothing behind on the path.
TEST_F(FileTest, ShareModeEndsWithTheFile) {
  const std::string path = PathOf("shared.bin");
  Put(path, "x");
  {
    CFile first(path.c_str(), CFile::modeRead | CFile::shareExclusive);
    EXPECT_EQ(OpenInChildProcess(path, CFile::modeRead), 100 + CFileException::sharingViolation);
  }
  EXPECT_EQ(OpenInChildProcess(path, CFile::modeRead), 0);
}

TEST_F(FileTest, ExceptionCarriesTheFileNameAndTheSystemsText) {
  const std::string path = PathOf("absent.kpk");
  try {
    CFile file(path.c_str(), CFile::modeRead);
    ADD_FAILURE() << "opening a missing file must raise";
  } catch (CFileException* e) {
    EXPECT_EQ(e->m_cause, CFileException::fileNotFound);
    EXPECT_EQ(e->m_lOsError, ERROR_FILE_NOT_FOUND);
    EXPECT_STREQ(e->m_strFileName, path.c_str());
    char message[512];
    ASSERT_TRUE(e->GetErrorMessage(message, sizeof message));
    const std::string text = message;
    EXPECT_NE(text.find(path), std::string::npos) << text;
    const auto system = korvane::SystemMessageText(ERROR_FILE_NOT_FOUND);
    ASSERT_TRUE(system.has_value());
    EXPECT_NE(text.find(std::string(*system)), std::string::npos) << text;
    e->Delete();
  }

  // Without a name the message says so; without cause or system error there is none.
  char message[512];
  EXPECT_TRUE(CFileException(CFileException::diskFull).GetErrorMessage(message, sizeof message));
  EXPECT_NE(std::string(message).find("an unnamed file"), std::string::npos) << message;
  EXPECT_FALSE(CFileException().GetErrorMessage(message, sizeof message));
}

// ERROR_NOT_ENOUGH_MEMORY stands for system errors without a cause of their own, which fall to
// genericException. The closing call with NO_ERROR must simply return, since an exception there
// would leave the test uncaught and fail it.
TEST(FileExceptionCauses, MapSystemErrorsAndErrno) {
  const std::pair<LONG, int> osErrors[] = {
      {ERROR_FILE_NOT_FOUND, CFileException::fileNotFound},
      {ERROR_PATH_NOT_FOUND, CFileException::badPath},
      {ERROR_TOO_MANY_OPEN_FILES, CFileException::tooManyOpenFiles},
      {ERROR_ACCESS_DENIED, CFileException::accessDenied},
      {ERROR_INVALID_HANDLE, CFileException::invalidFile},
      {ERROR_SHARING_VIOLATION, CFileException::sharingViolation},
      {ERROR_LOCK_VIOLATION, CFileException::lockViolation},
      {ERROR_DISK_FULL, CFileException::diskFull},
      {ERROR_HANDLE_EOF, CFileException::endOfFile},
      {ERROR_NEGATIVE_SEEK, CFileException::badSeek},
      {ERROR_NOT_ENOUGH_MEMORY, CFileException::genericException},
  };
  for (const auto& [error, cause] : osErrors)
    EXPECT_EQ(CFileException::OsErrorToException(error), cause) << error;
  EXPECT_EQ(CFileException::ErrnoToException(ENOENT), CFileException::fileNotFound);
  EXPECT_EQ(CFileException::ErrnoToException(EACCES), CFileException::accessDenied);
  EXPECT_EQ(CFileException::ErrnoToException(ENOSPC), CFileException::diskFull);
  try {
    CFileException::ThrowErrno(EMFILE, "f");
  } catch (CFileException* e) {
    EXPECT_EQ(e->m_cause, CFileException::tooManyOpenFiles);
    e->Delete();
  }
  CFileException::ThrowOsError(NO_ERROR);  // nothing to throw
}

TEST_F(FileTest, ReadWriteSeekLengthAndNames) {
  const std::string path = PathOf("report.kpk");
  CFile file(path.c_str(), CFile::modeCreate | CFile::modeReadWrite);
  EXPECT_STREQ(file.GetFileName(), "report.kpk");
  EXPECT_STREQ(file.GetFileTitle(), "report");
  EXPECT_STREQ(file.GetFilePath(), path.c_str());
  file.Write("0123456789", 10);
  EXPECT_EQ(file.GetPosition(), 10u);
  // Four back from position 10 is 6, so the read asks for 8 bytes and gets the 4 that are left.
  // The zeroed buffer ends the string after them, and at the end of the file a read returns 0
  // without raising.
  EXPECT_EQ(file.Seek(-4, CFile::current), 6u);
  char buffer[8] = {};
  EXPECT_EQ(file.Read(buffer, 8), 4u);
  EXPECT_STREQ(buffer, "6789");
  EXPECT_EQ(file.Read(buffer, 8), 0u);
  file.SetLength(3);
  EXPECT_EQ(file.GetLength(), 3u);
  file.Flush();

  CFileStatus status;
  ASSERT_TRUE(file.GetStatus(status));
  EXPECT_EQ(status.m_size, 3u);
  EXPECT_STREQ(status.m_szFullName, path.c_str());
  EXPECT_GT(status.m_mtime.GetTime(), 0);
  file.Close();
  EXPECT_EQ(file.m_hFile, CFile::hFileNull);

  const std::string renamed = PathOf("renamed.kpk");
  CFile::Rename(path.c_str(), renamed.c_str());
  // For a missing file the static GetStatus returns FALSE, while Remove further down raises an
  // exception.
  EXPECT_FALSE(CFile::GetStatus(path.c_str(), status));
  ASSERT_TRUE(CFile::GetStatus(renamed.c_str(), status));
  EXPECT_EQ(status.m_size, 3u);
  CFile::Remove(renamed.c_str());
  try {
    CFile::Remove(renamed.c_str());
    ADD_FAILURE() << "removing a missing file must raise";
  } catch (CFileException* e) {
    EXPECT_EQ(e->m_cause, CFileException::fileNotFound);
    EXPECT_STREQ(e->m_strFileName, renamed.c_str());
    e->Delete();
  }
}

TEST_F(FileTest, SetStatusChangesTimesAndReadOnly) {
  const std::string path = PathOf("status.txt");
  Put(path, "abc");
  CFileStatus status;
  ASSERT_TRUE(CFile::GetStatus(path.c_str(), status));
  status.m_mtime = CTime(946684800);  // 2000-01-01
  status.m_attribute = CFile::readOnly;
  CFile::SetStatus(path.c_str(), status);
  // Reads the status again, so the checks see what the file has and not the values just put into
  // the struct.
  ASSERT_TRUE(CFile::GetStatus(path.c_str(), status));
  EXPECT_EQ(status.m_mtime.GetTime(), 946684800);
  EXPECT_TRUE(status.m_attribute & CFile::readOnly);
  status.m_attribute = CFile::normal;
  CFile::SetStatus(path.c_str(), status);
  ASSERT_TRUE(CFile::GetStatus(path.c_str(), status));
  EXPECT_FALSE(status.m_attribute & CFile::readOnly);
}

TEST_F(FileTest, LockedRangesExcludeOtherHandles) {
  const std::string path = PathOf("locked.bin");
  Put(path, std::string(100, 'x'));
  CFile first(path.c_str(), CFile::modeReadWrite | CFile::shareDenyNone);
  CFile second(path.c_str(), CFile::modeReadWrite | CFile::shareDenyNone);
  // Covers bytes 10 to 29. The range 25 to 34 shares bytes 25 to 29 with it and is refused,
  // although both files belong to one process; 30 to 39 only touches it and is granted.
  first.LockRange(10, 20);
  try {
    second.LockRange(25, 10);
    ADD_FAILURE() << "an overlapping range must be refused";
  } catch (CFileException* e) {
    EXPECT_EQ(e->m_cause, CFileException::lockViolation);
    e->Delete();
  }
  second.LockRange(30, 10);
  first.UnlockRange(10, 20);
  second.LockRange(0, 10);
}

TEST_F(FileTest, ArchiveRoundTripThroughAFile) {
  const std::string path = PathOf("archive.bin");
  {
    CFile file(path.c_str(), CFile::modeCreate | CFile::modeWrite);
    // Declared after the file, so it is destroyed first and can still write its buffered rest into
    // the open file.
    CArchive ar(&file, CArchive::store);
    // Text lengths run from 0 to 299, so empty strings are covered. The numbers take 20,000 bytes
    // and the characters 737,500, far beyond the length checked below.
    for (DWORD i = 0; i < 5000; ++i) ar << i << CString(std::string(i % 300, 'q'));
  }
  CFile file(path.c_str(), CFile::modeRead);
  EXPECT_GT(file.GetLength(), 4096u * 10);
  CArchive ar(&file, CArchive::load);
  for (DWORD i = 0; i < 5000; ++i) {
    DWORD value;
    CString text;
    ar >> value >> text;
    // Stops at the first mismatch, since one wrong read would shift everything after it.
    ASSERT_EQ(value, i);
    ASSERT_EQ(text.GetLength(), static_cast<int>(i % 300));
  }
  BYTE extra;
  try {
    ar >> extra;
    ADD_FAILURE() << "reading past the end must raise";
  } catch (CArchiveException* e) {
    EXPECT_EQ(e->m_cause, CArchiveException::endOfFile);
    EXPECT_STREQ(e->m_strFileName, path.c_str());
    e->Delete();
  }
}

TEST_F(FileTest, StdioFileTextModeWritesAndReadsCrLf) {
  const std::string path = PathOf("lines.txt");
  {
    CStdioFile file(path.c_str(), CFile::modeCreate | CFile::modeWrite | CFile::typeText);
    file.WriteString("first\nsecond\n");
    file.WriteString("third");
  }
  EXPECT_EQ(Contents(path), "first\r\nsecond\r\nthird");

  CStdioFile file(path.c_str(), CFile::modeRead);  // text mode by default
  CString line;
  std::vector<std::string> lines;
  while (file.ReadString(line)) lines.emplace_back(line);
  EXPECT_EQ(lines, (std::vector<std::string>{"first", "second", "third"}));
  EXPECT_FALSE(file.ReadString(line));

  // Going back to the start must also work after the end of the file was reached. The buffer
  // overload keeps the line end as a single "\n", unlike the CString overload, which drops it.
  file.SeekToBegin();
  char buffer[32];
  ASSERT_NE(file.ReadString(buffer, sizeof buffer), nullptr);
  EXPECT_STREQ(buffer, "first\n");
  EXPECT_EQ(file.GetPosition(), 7u);  // the position counts the bytes on disk
}

TEST_F(FileTest, StdioFileBinaryModeLeavesBytesAlone) {
  const std::string path = PathOf("binary.txt");
  {
    CStdioFile file(path.c_str(), CFile::modeCreate | CFile::modeWrite | CFile::typeBinary);
    file.WriteString("a\nb\r\n");
  }
  EXPECT_EQ(Contents(path), "a\nb\r\n");
  CStdioFile file(path.c_str(), CFile::modeRead | CFile::typeBinary);
  char buffer[8] = {};
  EXPECT_EQ(file.Read(buffer, sizeof buffer), 5u);
  EXPECT_STREQ(buffer, "a\nb\r\n");
}

// A line end split across two read-ahead blocks, and long lines.
TEST_F(FileTest, StdioFileReadsLongLinesAcrossItsBuffer) {
  const std::string path = PathOf("long.txt");
  const std::string first(4095, 'a');  // "\r" is byte 4096, "\n" byte 4097
  const std::string second(10000, 'b');
  Put(path, first + "\r\n" + second + "\r\nend");
  CString line;
  {
    CStdioFile file(path.c_str(), CFile::modeRead);
    ASSERT_TRUE(file.ReadString(line));
    EXPECT_EQ(line.GetLength(), 4095);
    ASSERT_TRUE(file.ReadString(line));
    // This line is longer than two blocks of 4096 bytes, so it has to be pieced together from
    // several reads.
    EXPECT_EQ(line.GetLength(), 10000);
    ASSERT_TRUE(file.ReadString(line));
    EXPECT_STREQ(line, "end");
  }

  // Writing after reading goes where the reading stopped.
  CStdioFile rw(path.c_str(), CFile::modeReadWrite);
  ASSERT_TRUE(rw.ReadString(line));
  // The first line with its line end takes 4097 bytes, so the X replaces the first "b" at offset
  // 4097, however far the file has read ahead.
  rw.Write("X", 1);
  rw.Close();
  EXPECT_EQ(Contents(path).substr(4095, 4), "\r\nXb");
}

}  // namespace
