// The layout package of the host exchange: packing the exchange folder's
// files, unpacking a package byte for byte, and refusing damaged or
// hostile packages without writing anything.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "client/korbench/shell/host_layout.h"
#include "datapak/kor_data.h"

namespace KORVANE_FILE_NAMESPACE {

namespace fs = std::filesystem;
using Bytes = std::vector<BYTE>;

// Packages are assembled by hand as a file count followed by each file's name, length and bytes,
// then compared with what PackHostLayout produces or given to UnpackHostLayout. The fixture points
// TMP at a folder of the test's own, so the exchange folder KorTempDir lies inside it and
// unpacking touches nothing else. An accepted package replaces the exchange files already there,
// while a refused one must leave the folder as it was. The last test checks the framing of the
// payload that carries such a package.
void PutInt(Bytes& bytes, int32_t value) {
  const auto* raw = reinterpret_cast<const BYTE*>(&value);
  bytes.insert(bytes.end(), raw, raw + 4);
}

// A name in the archive's one-byte form.
void PutName(Bytes& bytes, const std::string& name) {
  // The cast keeps only the low byte of the size, so this suits short names; the longest used
  // here, Scene1.kcx, has 10 characters.
  bytes.push_back(static_cast<BYTE>(name.size()));
  bytes.insert(bytes.end(), name.begin(), name.end());
}

void PutFile(Bytes& bytes, const std::string& name, const std::string& contents) {
  PutName(bytes, name);
  PutInt(bytes, static_cast<int32_t>(contents.size()));
  bytes.insert(bytes.end(), contents.begin(), contents.end());
}

// A missing file reads as an empty string, so comparing with non-empty contents also proves that
// the file exists.
std::string ReadAll(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

class HostLayoutTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The value is copied before setenv below, which may invalidate this pointer. m_hadTmp keeps
    // an unset TMP apart from an empty one, so TearDown can restore either.
    const char* tmp = std::getenv("TMP");
    m_savedTmp = tmp != nullptr ? tmp : "";
    m_hadTmp = tmp != nullptr;
    const ::testing::TestInfo* test = ::testing::UnitTest::GetInstance()->current_test_info();
    // Process id and test name keep tests running at the same time out of each other's folders.
    root = fs::path(tmp != nullptr ? tmp : "/tmp") / (std::string("HostLayout_") + std::to_string(getpid()) + "_" +
                                                      test->name());
    fs::remove_all(root);
    fs::create_directories(root);
    setenv("TMP", (root.string() + "/").c_str(), 1);
    exchange = root / "KorTempDir";
  }
  void TearDown() override {
    if (m_hadTmp)
      setenv("TMP", m_savedTmp.c_str(), 1);
    else
      unsetenv("TMP");
    // A failed test leaves its folder on disk.
    if (!HasFailure()) fs::remove_all(root);
  }
  void Write(const fs::path& path, const std::string& contents) {
    fs::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary) << contents;
  }

  fs::path root;
  fs::path exchange;

 private:
  std::string m_savedTmp;
  bool m_hadTmp = false;
};

TEST_F(HostLayoutTest, APackOfTwoFilesUnpacksByteForByte) {
  // The explicit length is needed because the data contains a zero byte; built from the literal
  // alone, the string would end after four bytes.
  const std::string world("\x27\x59\x41\x31\x00\x03\xFF", 7);
  Write(root / "out" / "temp.kpx", world);
  Write(root / "out" / "Scene1.kcx", "scene");
  CStringList names;
  names.AddTail("temp.kpx");
  names.AddTail("Scene1.kcx");
  DWORD length = 0;
  // The caller owns the returned array and frees it with delete[] below.
  BYTE* package = PackHostLayout((root / "out").string().c_str(), names, length);
  ASSERT_NE(package, nullptr);
  Bytes expected;
  PutInt(expected, 2);
  PutFile(expected, "temp.kpx", world);
  PutFile(expected, "Scene1.kcx", "scene");
  EXPECT_EQ(Bytes(package, package + length), expected);
  // An old exchange file goes; another kind of file stays.
  Write(exchange / "old.kpx", "old");
  Write(exchange / "notes.txt", "kept");
  EXPECT_TRUE(UnpackHostLayout(package, length));
  delete[] package;
  EXPECT_EQ(ReadAll(exchange / "temp.kpx"), world);
  EXPECT_EQ(ReadAll(exchange / "Scene1.kcx"), "scene");
  EXPECT_FALSE(fs::exists(exchange / "old.kpx"));
  EXPECT_TRUE(fs::exists(exchange / "notes.txt"));
}

TEST_F(HostLayoutTest, ADamagedOrHostilePackageWritesNothing) {
  struct Case {
    const char* what;
    Bytes bytes;
  };
  std::vector<Case> cases;
  // Each bad name comes second, after a valid file. Since good.kpx must not appear either, the
  // whole package has to be checked before the first file is written.
  for (const char* name : {"../x.kpx", "a/b.kpx", "a\\b.kpx", "x.txt", "..", ""}) {
    Bytes bytes;
    PutInt(bytes, 2);
    PutFile(bytes, "good.kpx", "good");
    PutFile(bytes, name, "bad");
    cases.push_back({name, bytes});
  }
  {
    Bytes bytes;
    // The count promises far more files than the single one that follows.
    PutInt(bytes, 0x7FFFFFFF);
    PutFile(bytes, "good.kpx", "good");
    cases.push_back({"huge count", bytes});
  }
  {
    Bytes bytes;
    PutInt(bytes, -1);
    cases.push_back({"negative count", bytes});
  }
  {
    Bytes bytes;
    PutInt(bytes, 1);
    PutName(bytes, "good.kpx");
    // Claims 1000 bytes where only two follow.
    PutInt(bytes, 1000);
    bytes.insert(bytes.end(), {'a', 'b'});
    cases.push_back({"length past the end", bytes});
  }
  {
    Bytes bytes;
    PutInt(bytes, 1);
    PutName(bytes, "good.kpx");
    PutInt(bytes, -5);
    cases.push_back({"negative length", bytes});
  }
  {
    Bytes bytes;
    PutInt(bytes, 1);
    bytes.insert(bytes.end(), {0xFF, 0xFF, 0xFF, 0xF0, 0xFF, 0xFF, 0x7F});
    cases.push_back({"name longer than the package", bytes});
  }
  {
    Bytes bytes;
    PutInt(bytes, 2);
    PutFile(bytes, "good.kpx", "good");
    PutFile(bytes, "next.kcx", "next file");
    // The last file still declares 9 bytes, but only 6 of them remain.
    bytes.resize(bytes.size() - 3);
    cases.push_back({"cut", bytes});
  }
  // Shorter than the four-byte count itself.
  cases.push_back({"three bytes", {1, 0, 0}});
  for (const Case& c : cases) {
    // Every case starts from a folder holding only old.kpx, which must survive: old files may be
    // removed only once the package is accepted.
    fs::remove_all(exchange);
    Write(exchange / "old.kpx", "old");
    EXPECT_FALSE(UnpackHostLayout(c.bytes.data(), static_cast<DWORD>(c.bytes.size()))) << c.what;
    EXPECT_FALSE(fs::exists(exchange / "good.kpx")) << c.what;
    EXPECT_EQ(ReadAll(exchange / "old.kpx"), "old") << c.what;
  }
}

TEST_F(HostLayoutTest, AnEmptyPackageEmptiesTheFolderOfExchangeFilesOnly) {
  Write(exchange / "a.kpx", "a");
  // The upper-case extension must be recognised as well.
  Write(exchange / "B.KCX", "b");
  Write(exchange / "notes.txt", "kept");
  fs::create_directories(exchange / "folder.kdir");
  Bytes bytes;
  // A count of zero is valid: unpacking succeeds and still clears the old exchange files.
  PutInt(bytes, 0);
  EXPECT_TRUE(UnpackHostLayout(bytes.data(), static_cast<DWORD>(bytes.size())));
  EXPECT_FALSE(fs::exists(exchange / "a.kpx"));
  EXPECT_FALSE(fs::exists(exchange / "B.KCX"));
  EXPECT_TRUE(fs::exists(exchange / "notes.txt"));
  EXPECT_TRUE(fs::is_directory(exchange / "folder.kdir"));
}

TEST(HostPayload, ALayoutPayloadFramesItsTwoBlocks) {
  CKorData data;
  ASSERT_TRUE(data.SetData(2, "AB", 2, nullptr, 0));
  void* bytes = nullptr;
  LONG length = 0;
  ASSERT_TRUE(data.GetDataBuffer(bytes, length));
  // Kind 2, design length 2, the bytes AB, then a zero length for the absent published block: 4 +
  // 4 + 2 + 4 = 14 bytes.
  const Bytes expected{0x02, 0, 0, 0, 0x02, 0, 0, 0, 'A', 'B', 0, 0, 0, 0};
  EXPECT_EQ(Bytes(static_cast<BYTE*>(bytes), static_cast<BYTE*>(bytes) + length), expected);
}

}  // namespace KORVANE_FILE_NAMESPACE
