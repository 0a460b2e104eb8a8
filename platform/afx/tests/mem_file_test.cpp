/*
 * Checks memory files by driving them with short runs of writes, seeks and reads, then comparing
 * position, length, bytes and buffer size with worked-out numbers. Plain, attached and
 * global-block files take turns, since they differ in where the buffer comes from and how it may
 * grow. Expected failures arrive as thrown exception pointers, which the catching code releases
 * with Delete. Detach ends a file's hold on its buffer, and the tests then use the returned block
 * directly.
 */
#include "platform/afx/mem_file.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <vector>

#include "platform/afx/exceptions.h"

namespace KORVANE_FILE_NAMESPACE {

// Lets a test see the buffer behind a memory file.
class InspectedMemFile : public CMemFile {
 public:
  using CMemFile::CMemFile;
  SIZE_T BufferSize() const { return m_nBufferSize; }
};

TEST(MemFile, GrowsInSteps) {
  struct Case {
    UINT growBytes;
    // Writes add up within a row. At step 1024 the lengths are 1, 1024, 1025, 4025 and 4097, and
    // the buffer is the next multiple of 1024: an exact fit does not grow it, one byte more does.
    std::vector<std::pair<UINT, SIZE_T>> writesAndBufferSizes;
  } cases[] = {
      {1024, {{1, 1024}, {1023, 1024}, {1, 2048}, {3000, 4096}, {72, 5120}}},
      {100, {{1, 100}, {250, 300}}},
  };
  for (const Case& c : cases) {
    InspectedMemFile file(c.growBytes);
    ULONGLONG length = 0;
    for (const auto& [bytes, bufferSize] : c.writesAndBufferSizes) {
      const std::vector<BYTE> data(bytes, 0x61);
      file.Write(data.data(), bytes);
      length += bytes;
      EXPECT_EQ(file.BufferSize(), bufferSize) << "grow " << c.growBytes << " after " << length;
    }
    EXPECT_EQ(file.GetLength(), length);
  }
}

TEST(MemFile, ReadSeekAndSetLength) {
  CMemFile file;
  file.Write("hello world", 11);
  EXPECT_EQ(file.GetPosition(), 11u);
  // 11 - 5 = 6, which leaves five bytes. The zeroed buffer ends the text for the string
  // comparison.
  EXPECT_EQ(file.Seek(-5, CFile::end), 6u);
  char buffer[16] = {};
  EXPECT_EQ(file.Read(buffer, sizeof buffer), 5u);
  EXPECT_STREQ(buffer, "world");
  EXPECT_EQ(file.Read(buffer, sizeof buffer), 0u);

  // Writing past the end leaves zeros in the gap.
  file.Seek(14, CFile::begin);
  file.Write("!", 1);
  EXPECT_EQ(file.GetLength(), 15u);
  // The length was 11, so the gap is bytes 11 to 13 and the mark stands at 14.
  file.Seek(11, CFile::begin);
  BYTE gap[4];
  EXPECT_EQ(file.Read(gap, 4), 4u);
  EXPECT_EQ(std::vector<BYTE>(gap, gap + 4), (std::vector<BYTE>{0, 0, 0, '!'}));

  // The read left the position at 15; cutting the file pulls it back to 5, so the seek by -6 aims
  // at -1.
  file.SetLength(5);
  EXPECT_EQ(file.GetLength(), 5u);
  EXPECT_EQ(file.GetPosition(), 5u);
  try {
    file.Seek(-6, CFile::current);
    ADD_FAILURE() << "a seek before the start must raise";
  } catch (CFileException* e) {
    EXPECT_EQ(e->m_cause, CFileException::badSeek);
    e->Delete();
  }
  try {
    file.LockRange(0, 1);
    ADD_FAILURE() << "a memory file cannot be locked";
  } catch (CNotSupportedException* e) {
    e->Delete();
  }
}

TEST(MemFile, FixedAttachedBufferCannotGrow) {
  BYTE buffer[8] = {'a', 'b', 'c', 'd', 'e', 'f', 'g', 'h'};
  CMemFile file(buffer, sizeof buffer);
  EXPECT_EQ(file.GetLength(), 8u);  // holds the buffer's bytes
  char read[3] = {};
  EXPECT_EQ(file.Read(read, 2), 2u);
  EXPECT_STREQ(read, "ab");
  // The read left the position at 2, so this lands in the caller's own array at index 2.
  file.Write("XY", 2);
  EXPECT_EQ(buffer[2], 'X');
  file.Seek(7, CFile::begin);
  try {
    // Needs 7 + 2 = 9 bytes of 8. The write is refused whole: byte 7 is still 'h' at the end.
    file.Write("12", 2);
    ADD_FAILURE() << "writing past a fixed buffer must raise";
  } catch (CMemoryException* e) {
    e->Delete();
  }
  EXPECT_EQ(file.GetLength(), 8u);
  EXPECT_EQ(file.Detach(), buffer);
  EXPECT_EQ(file.GetLength(), 0u);
  EXPECT_EQ(buffer[7], 'h');  // the buffer stays the caller's, untouched
}

TEST(MemFile, GrowableAttachedBufferStartsEmptyAndIsGivenBack) {
  BYTE* buffer = static_cast<BYTE*>(std::malloc(4));
  InspectedMemFile file;
  file.Attach(buffer, 4, 16);
  EXPECT_EQ(file.GetLength(), 0u);
  const std::vector<BYTE> data(40, 0x7A);
  file.Write(data.data(), 40);
  EXPECT_EQ(file.BufferSize(), 52u);  // 4 + 3 * 16
  // Growing may move the block, so from here the returned pointer is used and freed, not the old
  // one.
  BYTE* grown = file.Detach();
  ASSERT_NE(grown, nullptr);
  EXPECT_EQ(std::memcmp(grown, data.data(), 40), 0);
  std::free(grown);
}

// A shared file grows its global block geometrically and hands it over cut
// to the bytes written; a block given back reads as a file.
TEST(SharedFile, GrowsByHalvesAndDetachesTheBlockCutToItsLength) {
  struct Inspected : CSharedFile {
    using CSharedFile::CSharedFile;
    SIZE_T BufferSize() const { return m_nBufferSize; }
  } file(GMEM_MOVEABLE, 16);
  std::vector<SIZE_T> sizes;
  // Below 256 the index fits a byte, so a byte's value tells its place when the block is read
  // back.
  for (int i = 0; i < 200; ++i) {
    const BYTE byte = static_cast<BYTE>(i);
    file.Write(&byte, 1);
    if (sizes.empty() || sizes.back() != file.BufferSize()) sizes.push_back(file.BufferSize());
  }
  // Each step the grow size or half of what it held, the larger.
  EXPECT_EQ(sizes, (std::vector<SIZE_T>{16, 32, 48, 72, 108, 162, 243}));
  HGLOBAL block = file.Detach();
  ASSERT_NE(block, nullptr);
  EXPECT_EQ(GlobalSize(block), 200u);
  EXPECT_EQ(file.GetLength(), 0u);
  CSharedFile again;
  again.SetHandle(block);
  ASSERT_EQ(again.GetLength(), 200u);
  BYTE bytes[200] = {};
  ASSERT_EQ(again.Read(bytes, 200), 200u);
  EXPECT_EQ(bytes[0], 0);
  EXPECT_EQ(bytes[199], 199);
}

}  // namespace
