/*
 * Runs KcCompoundFile against real files in a scratch folder and compares what it writes, byte for
 * byte, with sequences built by hand. WriteWorld follows the order a writer needs: open, one
 * header, the entries, Close. It does so in a held and a streaming mode whose output must be
 * identical. ReadBytes and WriteBytes go round the class, so a mistake made alike in its writing
 * and its reading would still show. Later tests cover refusals: calls out of order, a file size
 * limit, foreign or cut input, paths that cannot be opened, and a writer meeting a reader.
 */
#include "datapak/compound_file.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <utility>
#include <vector>

#include "result_data_test_support.h"
#include "platform/kernel/tests/file_size_limit.h"

namespace KORVANE_FILE_NAMESPACE {

using datapak_test::Bytes;
using datapak_test::Cat;
using datapak_test::LE;
using datapak_test::ScopedTestFolder;
using datapak_test::Text;

// The stream buffer iterators skip no whitespace and stop at no zero byte. A file that cannot be
// opened gives empty Bytes, the same as an empty file.
Bytes ReadBytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return Bytes(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Replaces what the path held before. The stream closes on return, so the bytes are on file before
// a caller opens the path again.
void WriteBytes(const std::string& path, const Bytes& bytes) {
  std::ofstream out(path, std::ios::binary);
  out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

// The published world's header, as the publisher writes it.
const Bytes kWorldHead = Cat({Text("REZUVU"), {0x00, 0x02}, {0x08}, Text("RIRIRAVI"), {0x00, 0x02}});

// Held until Close, or written through as the entries come: the same bytes.
bool WriteWorld(const std::string& path, const std::vector<std::pair<CString, CString>>& entries,
                bool streaming = false) {
  KcCompoundFile file(path.c_str());
  // The header is tried only after a successful open, and any refusal ends the helper with false.
  if (!(streaming ? file.OpenForStreaming() : file.OpenForWrite()) || !file.WriteHeader("RIRIRAVI", 0x0200))
    return false;
  for (const auto& [name, bytes] : entries)
    if (!file.WriteStream(name, bytes)) return false;
  // Held entries are written during Close, so its result has to be passed on; the destructor would
  // write them too but could not report a failure.
  return file.Close();
}

std::vector<std::string> NamesOf(const KcCompoundFile& file) {
  std::vector<std::string> names;
  // GetNext returns the element at the position and moves the position on, which is why the loop
  // has no step of its own.
  for (POSITION position = file.GetStreamList().GetHeadPosition(); position != nullptr;)
    names.emplace_back(file.GetStreamList().GetNext(position)->m_name.GetString());
  return names;
}

TEST(CompoundFile, EmptyWorldIsTwentyThreeBytes) {
  for (const bool streaming : {false, true}) {
    SCOPED_TRACE(streaming ? "streaming" : "held");
    ScopedTestFolder folder;
    const std::string path = folder.File("empty.kor");
    ASSERT_TRUE(WriteWorld(path, {}, streaming));
    // 6 bytes of magic, 2 of format version, 1 of header length, 8 of header, 2 of version and 4
    // of a zero entry count make 23.
    EXPECT_EQ(ReadBytes(path), Cat({kWorldHead, {0, 0, 0, 0}}));
    EXPECT_EQ(ReadBytes(path).size(), 23u);
  }
}

TEST(CompoundFile, EntriesAreWrittenInOrderAsNameCountAndBytes) {
  for (const bool streaming : {false, true}) {
    SCOPED_TRACE(streaming ? "streaming" : "held");
    ScopedTestFolder folder;
    const std::string path = folder.File("world.kor");
    // The length is given because the zero in the middle would otherwise end the string after one
    // byte.
    const CString binary("\x01\x00\xFF", 3);
    const CString large('L', 70000);  // more than the archive's buffer
    ASSERT_TRUE(WriteWorld(path, {{"a.scn", binary}, {"empty.img", ""}, {"big.img", large}}, streaming));
    // The entry count precedes the entries, and the streaming run must show the same 3 although
    // its entries arrive one at a time. An empty entry still takes its name and a zero size.
    EXPECT_EQ(ReadBytes(path),
              Cat({kWorldHead, LE<int32_t>(3), {5}, Text("a.scn"), LE<int32_t>(3), {0x01, 0x00, 0xFF}, {9},
                   Text("empty.img"), LE<int32_t>(0), {7}, Text("big.img"), LE<int32_t>(70000),
                   Bytes(70000, 'L')}));
  }
}

// Bytes the caller holds make the same entries as a string of them.
TEST(CompoundFile, HeldBytesAreWrittenAsTheirStringWouldBe) {
  for (const bool streaming : {false, true}) {
    SCOPED_TRACE(streaming ? "streaming" : "held");
    ScopedTestFolder folder;
    const std::string path = folder.File("world.kor");
    const std::vector<char> large(70000, 'L');
    {
      KcCompoundFile file(path.c_str());
      ASSERT_TRUE(streaming ? file.OpenForStreaming() : file.OpenForWrite());
      ASSERT_TRUE(file.WriteHeader("RIRIRAVI", 0x0200));
      // The 3 counts the data alone and leaves out the zero that ends the literal.
      EXPECT_TRUE(file.WriteStream("a.scn", "\x01\x00\xFF", 3));
      EXPECT_TRUE(file.WriteStream("big.img", large.data(), static_cast<UINT>(large.size())));
      ASSERT_TRUE(file.Close());
    }
    EXPECT_EQ(ReadBytes(path), Cat({kWorldHead, LE<int32_t>(2), {5}, Text("a.scn"), LE<int32_t>(3), {0x01, 0x00, 0xFF},
                                    {7}, Text("big.img"), LE<int32_t>(70000), Bytes(70000, 'L')}));
  }
}

TEST(CompoundFile, AStreamingWriterTakesTheHeaderFirstAndReportsAFailedWrite) {
  ScopedTestFolder folder;
  {
    KcCompoundFile file(folder.File("early.kor").c_str());
    ASSERT_TRUE(file.OpenForStreaming());
    // The refused entry leaves no trace: the file checked below counts one entry, not two.
    EXPECT_FALSE(file.WriteStream("a.scn", "a"));
    ASSERT_TRUE(file.WriteHeader("RIRIRAVI", 0x0200));
    // A second header is refused without spoiling the file, since the next entry and Close
    // succeed.
    EXPECT_FALSE(file.WriteHeader("RIRIRAVI", 0x0200));
    EXPECT_TRUE(file.WriteStream("a.scn", "a"));
    EXPECT_TRUE(file.Close());
    EXPECT_EQ(ReadBytes(folder.File("early.kor")),
              Cat({kWorldHead, LE<int32_t>(1), {5}, Text("a.scn"), LE<int32_t>(1), Text("a")}));
  }
  KcCompoundFile file(folder.File("full.kor").c_str());
  ASSERT_TRUE(file.OpenForStreaming());
  ASSERT_TRUE(file.WriteHeader("RIRIRAVI", 0x0200));
  bool written = false, afterFailure = false, closed = false;
  {
    // The limit covers only the three calls. Their results are kept and checked after it ends, so
    // that a failing check can still print to a log file.
    korvane::test::ScopedFileSizeLimit full(1024);
    // 100000 bytes are far beyond the 1024 allowed, so the failure appears in WriteStream itself
    // and not first in Close.
    written = file.WriteStream("a.scn", CString('a', 100000));
    // One failure spoils the rest of the opening: even a one-byte entry is refused, and Close
    // returns false yet leaves the file closed.
    afterFailure = file.WriteStream("b.scn", "b");
    closed = file.Close();
  }
  EXPECT_FALSE(written);
  EXPECT_FALSE(afterFailure);
  EXPECT_FALSE(closed);
  EXPECT_FALSE(file.IsOpen());
}

TEST(CompoundFile, ReadsBackWhatItWrote) {
  ScopedTestFolder folder;
  const std::string path = folder.File("world.kor");
  const CString big(CString('x', 70000));
  // Two names differ only in case. Both are stored and listed, though a lookup by name reaches
  // just the first.
  ASSERT_TRUE(WriteWorld(path, {{"globals.gbl", CString("\0g\0", 3)},
                                {"Scene1.scn", big},
                                {"scene1.scn", "second of the name"},
                                {"empty.kwa", ""}}));

  KcCompoundFile file(path.c_str());
  ASSERT_TRUE(file.IsCompoundFile());
  ASSERT_TRUE(file.ReadFile());
  EXPECT_EQ(file.GetHeader(), "RIRIRAVI");
  EXPECT_EQ(file.GetVersion(), 0x0200);
  EXPECT_EQ(NamesOf(file),
            (std::vector<std::string>{"globals.gbl", "Scene1.scn", "scene1.scn", "empty.kwa"}));
  CString bytes;
  ASSERT_TRUE(file.GetStream("GLOBALS.GBL", bytes));
  EXPECT_EQ(bytes, CString("\0g\0", 3));
  // Names compare without regard to case; the first of a name wins.
  ASSERT_TRUE(file.GetStream("SCENE1.SCN", bytes));
  EXPECT_EQ(bytes, big);
  // An empty entry is found and gives empty bytes; only the return value tells it from a missing
  // one.
  ASSERT_TRUE(file.GetStream("empty.kwa", bytes));
  EXPECT_TRUE(bytes.IsEmpty());
  EXPECT_FALSE(file.GetStream("missing.scn", bytes));
  // A second reading appends the entries again.
  ASSERT_TRUE(file.ReadFile());
  EXPECT_EQ(file.GetStreamCount(), 8);
}

TEST(CompoundFile, HeaderOncePerOpening) {
  ScopedTestFolder folder;
  KcCompoundFile file(folder.File("h.kor").c_str());
  ASSERT_TRUE(file.OpenForWrite());
  EXPECT_TRUE(file.WriteHeader("RIRIRAVI", 0x0200));
  EXPECT_FALSE(file.WriteHeader("RIRIRAVI", 0x0200));
  // Opening again is refused while the file is open. After Close the same object can be opened
  // anew and takes one header again.
  EXPECT_FALSE(file.OpenForWrite());
  ASSERT_TRUE(file.Close());
  ASSERT_TRUE(file.OpenForWrite());
  EXPECT_TRUE(file.WriteHeader("OTHER", 7));
  EXPECT_TRUE(file.Close());
}

TEST(CompoundFile, EntriesWithoutHeaderGiveEmptyHeaderAndVersionZero) {
  ScopedTestFolder folder;
  const std::string path = folder.File("bare.kor");
  {
    KcCompoundFile file(path.c_str());
    ASSERT_TRUE(file.OpenForWrite());
    // Without streaming, an entry is accepted before any header. The missing header is then
    // written as length 0 and version 0.
    ASSERT_TRUE(file.WriteStream("x", "1"));
    // The destructor writes a file still open.
  }
  EXPECT_EQ(ReadBytes(path), Cat({Text("REZUVU"), {0x00, 0x02}, {0x00}, {0x00, 0x00},
                                  LE<int32_t>(1), {1}, Text("x"), LE<int32_t>(1), Text("1")}));
}

TEST(CompoundFile, NothingIsDoneUnlessOpenForWriting) {
  ScopedTestFolder folder;
  const std::string path = folder.File("never.kor");
  KcCompoundFile file(path.c_str());
  EXPECT_FALSE(file.WriteHeader("RIRIRAVI", 0x0200));
  EXPECT_FALSE(file.WriteStream("a", "b"));
  // Closing what was never opened fails, and neither the constructor nor the refused calls create
  // the file.
  EXPECT_FALSE(file.Close());
  EXPECT_FALSE(std::filesystem::exists(path));
}

// The last bytes, still in the archive's buffer when Close begins, cannot be
// written (the process may write files of 16 bytes at most meanwhile): the
// error names the file and the system's reason.
TEST(CompoundFile, AFailedWriteIsReported) {
  ScopedTestFolder folder;
  KcCompoundFile file(folder.File("full.kor").c_str());
  ASSERT_TRUE(file.OpenForWrite());
  ASSERT_TRUE(file.WriteHeader("RIRIRAVI", 0x0200));
  // This brings the file to 133 bytes, the 23 of an empty world plus 1 + 5 + 4 + 100, few enough
  // to wait in the buffer until Close.
  ASSERT_TRUE(file.WriteStream("a.scn", CString('a', 100)));
  bool closed = false;
  {
    korvane::test::ScopedFileSizeLimit full(16);
    closed = file.Close();
  }
  EXPECT_FALSE(closed);
  // The error text outlives the failed Close, so a caller can fetch it after the file is shut.
  EXPECT_STREQ(file.GetLastError().GetString(), ("The disk is full while accessing " + folder.File("full.kor") +
                                                 ". The file size exceeds the limit allowed and cannot be saved.")
                                                    .c_str());
  EXPECT_FALSE(file.IsOpen());
}

// True does not promise that ReadFile will succeed: the first case carries format version 0x0100,
// which ReadFile refuses. The six magic bytes with nothing after them are not enough.
TEST(CompoundFile, IsCompoundFileLooksAtTheMagicOnly) {
  ScopedTestFolder folder;
  struct Case {
    // Serves as the file's name too, so it must be unique among the cases.
    const char* name;
    Bytes bytes;
    bool isCompound;
  };
  const Case cases[] = {
      {"magic and more", Cat({Text("REZUVU"), {0x00, 0x01}}), true},
      {"magic alone", Text("REZUVU"), false},
      {"other magic", Cat({Text("REZUVX"), {0x00, 0x02}}), false},
      {"empty", {}, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string path = folder.File(c.name);
    WriteBytes(path, c.bytes);
    KcCompoundFile file(path.c_str());
    EXPECT_EQ(file.IsCompoundFile(), c.isCompound);
  }
  KcCompoundFile writing(folder.File("new.kor").c_str());
  ASSERT_TRUE(writing.OpenForWrite());
  // A file open for writing counts as compound even before a header is given.
  EXPECT_TRUE(writing.IsCompoundFile());
}

TEST(CompoundFile, OtherFormatsFailWithoutAnErrorText) {
  ScopedTestFolder folder;
  const Bytes cases[] = {
      Cat({Text("REZUVU"), {0x00, 0x01}, {0}, {0, 0}, LE<int32_t>(0)}),  // format version 0x0100
      Text("REZUVU"),                                                  // cut before the version
      Text("KORSCENE and more"),
  };
  for (const Bytes& bytes : cases) {
    const std::string path = folder.File("other.kor");
    WriteBytes(path, bytes);
    KcCompoundFile file(path.c_str());
    EXPECT_FALSE(file.ReadFile());
    // The empty text is how a caller tells a file of another format from one that could not be
    // opened, where the text is set.
    EXPECT_TRUE(file.GetLastError().IsEmpty());
    EXPECT_EQ(file.GetStreamCount(), 0);
  }
}

TEST(CompoundFile, OpenFailuresNameTheFile) {
  ScopedTestFolder folder;
  const std::string missing = folder.File("missing.kor");
  KcCompoundFile reader(missing.c_str());
  EXPECT_FALSE(reader.ReadFile());
  // Find gives an index, or -1 when the name is absent, so the check holds wherever the name
  // stands in the message.
  EXPECT_GE(reader.GetLastError().Find("missing.kor"), 0) << reader.GetLastError().GetString();
  EXPECT_FALSE(reader.IsCompoundFile());
  EXPECT_FALSE(reader.GetLastError().IsEmpty());

  // The parent folder does not exist, and opening for writing does not create it.
  KcCompoundFile writer(folder.File("no-such-folder/world.kor").c_str());
  EXPECT_FALSE(writer.OpenForWrite());
  EXPECT_GE(writer.GetLastError().Find("world.kor"), 0) << writer.GetLastError().GetString();
  EXPECT_FALSE(writer.IsOpen());
}

TEST(CompoundFile, AReaderKeepsWritersOut) {
  ScopedTestFolder folder;
  const std::string path = folder.File("shown.kor");
  ASSERT_TRUE(WriteWorld(path, {{"a", "1"}}));
  {
    KcCompoundFile reader(path.c_str());
    ASSERT_TRUE(reader.ReadFile());
    // ReadFile has returned, yet the reader still holds the file; writers are let in once the
    // reader object is destroyed at the end of this block.
    KcCompoundFile publisher(path.c_str());
    EXPECT_FALSE(publisher.OpenForWrite());
    EXPECT_FALSE(publisher.GetLastError().IsEmpty());
  }
  KcCompoundFile publisher(path.c_str());
  EXPECT_TRUE(publisher.OpenForWrite());
}

TEST(CompoundFile, ReadArchiveWritesIntoAStoringArchiveOnly) {
  ScopedTestFolder folder;
  const std::string path = folder.File("world.kor");
  ASSERT_TRUE(WriteWorld(path, {{"a.scn", "abc"}}));
  KcCompoundFile file(path.c_str());
  ASSERT_TRUE(file.ReadFile());

  // Despite its name, ReadArchive fills the archive it is given, and the result equals the file on
  // disk. A loading archive is refused.
  const Bytes stored = datapak_test::Store([&](CArchive& ar) { EXPECT_TRUE(file.ReadArchive(ar)); });
  EXPECT_EQ(stored, ReadBytes(path));
  datapak_test::Load(stored, [&](CArchive& ar) { EXPECT_FALSE(file.ReadArchive(ar)); });
}

}  // namespace
