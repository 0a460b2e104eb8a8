#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "datapak/blob.h"
#include "datapak/blob_stream.h"
#include "datapak/record_writer.h"
#include "datapak/temp_file.h"
#include "datapak/tests/result_data_test_support.h"

namespace KORVANE_FILE_NAMESPACE {

using datapak_test::AsString;
using datapak_test::ScopedTestFolder;

std::string NameOf(const CString& path) { return std::filesystem::path(AsString(path)).filename(); }

void WriteFileBytes(const std::string& path, const std::string& bytes) {
  std::ofstream(path, std::ios::binary) << bytes;
}

// Temporary files go to the test's own folder.
class TempFolder : public ScopedTestFolder {
 public:
  TempFolder() { EXPECT_TRUE(KcTempFile::GetInstance()->SetTempFilePath(Path().c_str())); }
};

TEST(TempFile, NamesRiseFromTheFirstFreeNumberAndAreMadeForTheCallerAlone) {
  TempFolder folder;
  KcTempFile* service = KcTempFile::GetInstance();
  EXPECT_EQ(AsString(service->GetTempFilePath()), folder.Path() + "/");

  const CString first = service->CreateTempFileName("~kblob");
  const CString second = service->CreateTempFileName("~kblob");
  EXPECT_EQ(AsString(first), folder.File("~kblob1"));
  EXPECT_EQ(AsString(second), folder.File("~kblob2"));
  struct stat status {};
  ASSERT_EQ(stat(first, &status), 0);
  EXPECT_EQ(status.st_mode & 0777, 0600u);
  EXPECT_EQ(status.st_size, 0);

  EXPECT_EQ(NameOf(service->CreateTempFileName("~KBLOB")), "~KBLOB3");  // one number per prefix
  EXPECT_EQ(NameOf(service->CreateTempFileName(nullptr)), "~kunk1");
  EXPECT_EQ(NameOf(service->CreateTempFileName("")), "~kunk2");
}

TEST(TempFile, NamesSkipFilesAndLinksThatExist) {
  TempFolder folder;
  WriteFileBytes(folder.File("~kpkt1"), "someone else's");
  std::filesystem::create_symlink(folder.File("elsewhere"), folder.File("~kpkt2"));
  const CString name = KcTempFile::GetInstance()->CreateTempFileName("~kpkt");
  EXPECT_EQ(NameOf(name), "~kpkt3");
  EXPECT_FALSE(std::filesystem::exists(folder.File("elsewhere")));  // the link was not followed
}

TEST(TempFile, NumberingStartsAgainInANewFolder) {
  TempFolder folder;
  KcTempFile* service = KcTempFile::GetInstance();
  EXPECT_EQ(NameOf(service->CreateTempFileName("~kimg")), "~kimg1");
  ASSERT_TRUE(service->SetTempFilePath((folder.Path() + "/deeper/still").c_str()));
  EXPECT_EQ(AsString(service->GetTempFilePath()), folder.Path() + "/deeper/still/");
  EXPECT_EQ(NameOf(service->CreateTempFileName("~kimg")), "~kimg1");
  EXPECT_TRUE(service->SetTempFilePath((folder.Path() + "/deeper/still/").c_str()));
  EXPECT_FALSE(service->SetTempFilePath(""));

  WriteFileBytes(folder.File("plain"), "x");
  EXPECT_FALSE(service->SetTempFilePath((folder.Path() + "/plain/sub").c_str()));
  EXPECT_EQ(AsString(service->GetTempFilePath()), folder.Path() + "/deeper/still/");
}

TEST(TempFile, SystemFolderComesFromTmp) {
  ScopedTestFolder folder;
  struct Case {
    const char* tmp;
    const char* folder;
  } cases[] = {{"/var/spool/x", "/var/spool/x/"}, {"/var/x/", "/var/x/"}, {"", "/tmp/"}, {nullptr, "/tmp/"}};
  for (const Case& c : cases) {
    if (c.tmp != nullptr)
      setenv("TMP", c.tmp, 1);
    else
      unsetenv("TMP");
    EXPECT_EQ(AsString(KcTempFile::GetSystemTempFilePath()), c.folder);
  }
}

TEST(TempFile, FoldersAreMadeUpToTheLastSeparator) {
  ScopedTestFolder folder;
  EXPECT_TRUE(KcTempFile::CreateDirectoryIfMissing((folder.Path() + "/a/b/c").c_str()));
  EXPECT_TRUE(std::filesystem::is_directory(folder.File("a/b")));
  EXPECT_FALSE(std::filesystem::exists(folder.File("a/b/c")));
  WriteFileBytes(folder.File("file"), "x");
  EXPECT_FALSE(KcTempFile::CreateDirectoryIfMissing((folder.Path() + "/file/d/").c_str()));

  EXPECT_TRUE(KcTempFile::FileExists(folder.File("file").c_str()));
  EXPECT_FALSE(KcTempFile::FileExists(folder.File("none").c_str()));
  EXPECT_FALSE(KcTempFile::FileExists(""));
}

TEST(Blob, BytesTravelThroughTemporaryFiles) {
  TempFolder folder;
  const CString bytes(std::string("\x00\x01zero\x00inside", 12));
  CString fileName;
  ASSERT_TRUE(KcBlob::BinaryStrToFile(bytes, fileName));
  EXPECT_EQ(NameOf(fileName), "~kblob1");
  CString read;
  ASSERT_TRUE(KcBlob::FileToBinaryString(fileName, read, nullptr));
  EXPECT_EQ(AsString(read), AsString(bytes));

  KcBlob* blob = KcBlob::CreateTempBlob(bytes, false);
  ASSERT_NE(blob, nullptr);
  const CString blobFile = blob->GetFileName();
  EXPECT_EQ(NameOf(blobFile), "~kblob2");
  CString name;
  EXPECT_TRUE(blob->GetDisplayName(name));
  EXPECT_EQ(name, blobFile);
  EXPECT_TRUE(blob->GetFileContents(read, nullptr));
  EXPECT_EQ(AsString(read), AsString(bytes));
  blob->AddRef();
  blob->Release();
  EXPECT_TRUE(std::filesystem::exists(AsString(blobFile)));
  blob->Release();  // the last reference deletes the file it owns
  EXPECT_FALSE(std::filesystem::exists(AsString(blobFile)));
}

TEST(Blob, OnlyAnOwningBlobDeletesItsFile) {
  TempFolder folder;
  KcBlob* kept = KcBlob::CreateBlob(folder.File("kept.bin").c_str(), "abc", false, false);
  ASSERT_NE(kept, nullptr);
  kept->Release();
  EXPECT_TRUE(std::filesystem::exists(folder.File("kept.bin")));

  EXPECT_EQ(KcBlob::CreateBlob("", "abc", false, true), nullptr);
  EXPECT_EQ(KcBlob::CreateBlob(folder.File("no/such/folder.bin").c_str(), "abc", false, true), nullptr);
}

TEST(Blob, FileContentsOfEmptyAndMissingFiles) {
  TempFolder folder;
  WriteFileBytes(folder.File("empty"), "");
  CString bytes("stale");
  CString error;
  EXPECT_TRUE(KcBlob::FileToBinaryString(folder.File("empty").c_str(), bytes, &error));
  EXPECT_TRUE(bytes.IsEmpty());

  const std::string missing = folder.File("missing");
  EXPECT_FALSE(KcBlob::FileToBinaryString(missing.c_str(), bytes, &error));
  EXPECT_EQ(AsString(error), "Error: Failed to open or read file '" + missing + "'");
}

// Files may not grow past `limit` bytes while it lives: a longer write fails.
class FileSizeLimit {
 public:
  explicit FileSizeLimit(rlim_t limit) {
    m_oldHandler = signal(SIGXFSZ, SIG_IGN);
    getrlimit(RLIMIT_FSIZE, &m_old);
    rlimit limited = m_old;
    limited.rlim_cur = limit;
    setrlimit(RLIMIT_FSIZE, &limited);
  }
  ~FileSizeLimit() {
    setrlimit(RLIMIT_FSIZE, &m_old);
    signal(SIGXFSZ, m_oldHandler);
  }

 private:
  rlimit m_old{};
  sighandler_t m_oldHandler;
};

TEST(Blob, AFailedWriteLeavesNoFileBehind) {
  TempFolder folder;
  const CString bytes(CString('b', 8192));
  CString fileName("untouched");
  {
    FileSizeLimit limit(1024);
    EXPECT_FALSE(KcBlob::BinaryStrToFile(bytes, fileName));
    EXPECT_EQ(KcBlob::CreateTempBlob(bytes, false), nullptr);
    EXPECT_EQ(KcBlob::CreateBlob(folder.File("named.bin").c_str(), bytes, false, true), nullptr);
  }
  EXPECT_EQ(AsString(fileName), "untouched");
  EXPECT_TRUE(folder.FileNames().empty());
}

// The blob record (size and bytes) as the packet writer writes it, through a
// record buffer of `capacity` bytes.
std::string BlobRecord(const KcBlob& blob, size_t capacity) {
  CMemFile memory;
  {
    CArchive ar(&memory, CArchive::store);
    std::vector<BYTE> buffer(capacity);
    korvane::RecordWriter out(ar, buffer.data(), buffer.size());
    out.Write("<", 1);
    korvane::WriteBlobFileBytes(out, blob);
    out.Write(">", 1);
    out.Flush();
    ar.Close();
  }
  const auto length = static_cast<size_t>(memory.GetLength());
  std::string bytes(length, '\0');
  memory.SeekToBegin();
  memory.Read(bytes.data(), static_cast<UINT>(length));
  return bytes;
}

TEST(Blob, APrivateTemporaryFileGivesTheSameRecordAsAnyOtherFile) {
  TempFolder folder;
  for (const size_t size : {size_t{0}, size_t{5}, size_t{4096}, size_t{200000}}) {
    std::string bytes(size, '\0');
    for (size_t index = 0; index < size; ++index) bytes[index] = static_cast<char>(index * 7 % 251);
    KcBlob* temporary = KcBlob::CreateTempBlob(CString(bytes.data(), static_cast<int>(size)), false);
    ASSERT_NE(temporary, nullptr);
    EXPECT_TRUE(temporary->HasPrivateFile());
    WriteFileBytes(folder.File("named.bin"), bytes);
    KcBlob* named = new KcBlob(folder.File("named.bin").c_str(), false);
    EXPECT_FALSE(named->HasPrivateFile());

    std::string expected = "<";
    const auto count = static_cast<uint32_t>(size);
    expected.append(reinterpret_cast<const char*>(&count), 4);
    expected += bytes + ">";
    for (const size_t capacity : {size_t{16}, size_t{4096}, size_t{256 * 1024}}) {
      SCOPED_TRACE(testing::Message() << size << " bytes, buffer " << capacity);
      EXPECT_EQ(BlobRecord(*temporary, capacity), expected);
      EXPECT_EQ(BlobRecord(*named, capacity), expected);
    }
    temporary->Release();
    named->Release();
  }
}

bool RecordRaisesTheUserException(const KcBlob& blob) {
  try {
    BlobRecord(blob, 4096);
  } catch (CUserException* e) {
    e->Delete();
    return true;
  }
  return false;
}

TEST(Blob, APrivateFileThatIsGoneOrNoFileRaisesTheUserException) {
  TempFolder folder;
  KcBlob* blob = KcBlob::CreateTempBlob("abc", false);
  ASSERT_NE(blob, nullptr);
  ASSERT_EQ(unlink(blob->GetFileName()), 0);
  EXPECT_TRUE(RecordRaisesTheUserException(*blob));
  blob->Release();

  std::filesystem::create_directory(folder.File("~kblob9"));
  KcBlob* folderBlob = KcBlob::AdoptTempFile(folder.File("~kblob9").c_str());
  EXPECT_TRUE(RecordRaisesTheUserException(*folderBlob));
  folderBlob->Release();  // an owned name that is a folder is not removed
  EXPECT_TRUE(std::filesystem::is_directory(folder.File("~kblob9")));
}

}  // namespace
