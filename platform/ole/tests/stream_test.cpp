/*
 * Exercises IStream over global memory: first on a block the test keeps, then on one handed over
 * to the stream and on one the stream makes itself. Reads, writes and seeks share one position, so
 * each step starts where the previous one stopped, and the tests seek before reading back. The
 * block's handle is also queried directly to see its size and its life.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "platform/kernel/errors.h"
#include "platform/kernel/memory.h"
#include "platform/ole/stream.h"

namespace KORVANE_FILE_NAMESPACE {

LARGE_INTEGER Offset(LONGLONG value) {
  LARGE_INTEGER offset;
  offset.QuadPart = value;
  return offset;
}

// With a three-byte buffer "hello" arrives as "hel" and "lo"; a read of zero bytes with S_OK marks
// the end.
std::string ReadAll(IStream* stream) {
  std::string text;
  char buffer[3];
  ULONG read = 0;
  do {
    EXPECT_EQ(stream->Read(buffer, sizeof buffer, &read), S_OK);
    text.append(buffer, read);
  } while (read > 0);
  return text;
}

TEST(HGlobalStream, ReadsSeeksAndGrowsTheBlock) {
  HGLOBAL memory = GlobalAlloc(GMEM_MOVEABLE, 5);
  std::memcpy(GlobalLock(memory), "hello", 5);
  GlobalUnlock(memory);
  IStream* stream = nullptr;
  ASSERT_EQ(CreateStreamOnHGlobal(memory, FALSE, &stream), S_OK);
  EXPECT_EQ(ReadAll(stream), "hello");

  ULARGE_INTEGER position;
  // Two back from the end of 5 is 3, and three bytes written there end at 6, past the old block.
  ASSERT_EQ(stream->Seek(Offset(-2), STREAM_SEEK_END, &position), S_OK);
  EXPECT_EQ(position.QuadPart, 3u);
  ULONG written = 0;
  ASSERT_EQ(stream->Write("p!!", 3, &written), S_OK);
  EXPECT_EQ(written, 3u);
  EXPECT_EQ(GlobalSize(memory), 6u) << "the block grows with the stream and keeps its handle";
  ASSERT_EQ(stream->Seek(Offset(0), STREAM_SEEK_SET, nullptr), S_OK);
  EXPECT_EQ(ReadAll(stream), "help!!");

  // The position is 6 after the read, so seven back would fall before the start.
  EXPECT_EQ(stream->Seek(Offset(-7), STREAM_SEEK_CUR, nullptr), STG_E_INVALIDFUNCTION);
  EXPECT_EQ(stream->Seek(Offset(0), 7, nullptr), STG_E_INVALIDFUNCTION);
  ULARGE_INTEGER size;
  size.QuadPart = 2;
  ASSERT_EQ(stream->SetSize(size), S_OK);
  ASSERT_EQ(stream->Seek(Offset(0), STREAM_SEEK_SET, nullptr), S_OK);
  EXPECT_EQ(ReadAll(stream), "he");

  IUnknown* unknown = nullptr;
  EXPECT_EQ(stream->QueryInterface(IID_IUnknown, reinterpret_cast<void**>(&unknown)), S_OK);
  EXPECT_EQ(unknown, static_cast<IUnknown*>(stream));
  unknown->Release();
  stream->Release();
  EXPECT_EQ(GlobalSize(memory), 2u) << "the block stays the caller's";
  GlobalFree(memory);
}

TEST(HGlobalStream, FreesTheBlockWhenAsked) {
  HGLOBAL memory = GlobalAlloc(GMEM_MOVEABLE, 4);
  IStream* stream = nullptr;
  ASSERT_EQ(CreateStreamOnHGlobal(memory, TRUE, &stream), S_OK);
  stream->Release();
  // A freed handle has size 0 and sets ERROR_INVALID_HANDLE, which shows that the release freed
  // the block.
  EXPECT_EQ(GlobalSize(memory), 0u);
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_HANDLE));

  ASSERT_EQ(CreateStreamOnHGlobal(nullptr, FALSE, &stream), S_OK);
  EXPECT_EQ(stream->Write("abc", 3, nullptr), S_OK);
  ASSERT_EQ(stream->Seek(Offset(1), STREAM_SEEK_SET, nullptr), S_OK);
  EXPECT_EQ(ReadAll(stream), "bc");
  stream->Release();
  EXPECT_EQ(CreateStreamOnHGlobal(nullptr, FALSE, nullptr), E_INVALIDARG);
}

}  // namespace
