// The studio's private clipboard block: the kind word written before the
// records, read from a block, from the clipboard and from a dropped data
// object, each reader holding a copy of its own; other formats' data copied
// while the clipboard is open.
#include "client/korbench/scene/drawing_clipboard.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <vector>

#include "client/korbench/design/app_clipboard.h"
#include "platform/afx/ole/data_source.h"
#include "platform/kernel/memory.h"
#include "platform/user/clipboard.h"
#include "winext/app/application.h"

namespace KORVANE_FILE_NAMESPACE {

using Bytes = std::vector<BYTE>;

HGLOBAL Block(const Bytes& bytes) {
  HGLOBAL block = ::GlobalAlloc(GMEM_MOVEABLE, bytes.size());
  if (void* data = ::GlobalLock(block)) {
    std::memcpy(data, bytes.data(), bytes.size());
    ::GlobalUnlock(block);
  }
  return block;
}

Bytes BytesOf(HGLOBAL block) {
  Bytes bytes(::GlobalSize(block));
  if (const void* data = ::GlobalLock(block)) {
    std::memcpy(bytes.data(), data, bytes.size());
    ::GlobalUnlock(block);
  }
  return bytes;
}

// The clipboard emptied and given the block in the format.
void PutOnClipboard(UINT format, HGLOBAL block) {
  ASSERT_TRUE(KcApplication::OpenClipboard());
  ::EmptyClipboard();
  EXPECT_TRUE(SetClipboardHandle(format, block));
  KcApplication::CloseClipboard();
}

const Bytes kShapes = {0x13, 0x04, 1, 2, 3};
const Bytes kImages = {0x52, 0x04, 9};

TEST(DrawingClipboard, TheBlockIsTheKindWordThenTheRecords) {
  HGLOBAL block = MakeDrawingClipboardBlock(ClipboardShapes, [](CArchive& ar) { ar << uint32_t{7}; });
  EXPECT_EQ(BytesOf(block), (Bytes{0x13, 0x04, 7, 0, 0, 0}));
  ::GlobalFree(block);
}

TEST(DrawingClipboard, TheKindOfABlockAndWhoKeepsTheBlock) {
  EXPECT_EQ(ReadDrawingClipboardData(nullptr, nullptr, true), 0);
  struct Case {
    const char* name;
    Bytes bytes;
    WORD kind;
  };
  const Case cases[] = {{"shapes", kShapes, ClipboardShapes},
                        {"the kind word alone", {0x11, 0x04}, ClipboardScenes},
                        {"cut inside the kind word", {0x13}, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Given out: the same block, untouched.
    HGLOBAL block = Block(c.bytes);
    HGLOBAL handle = reinterpret_cast<HGLOBAL>(1);
    EXPECT_EQ(ReadDrawingClipboardData(&handle, block, true), c.kind);
    if (c.kind != 0) {
      EXPECT_EQ(handle, block);
      EXPECT_EQ(BytesOf(handle), c.bytes);
      ::GlobalFree(handle);
    } else {
      EXPECT_EQ(handle, nullptr);
      EXPECT_EQ(::GlobalSize(block), 0u) << "a block that cannot be read is freed when asked";
    }
    // Kept by the caller, or freed.
    block = Block(c.bytes);
    EXPECT_EQ(ReadDrawingClipboardData(nullptr, block, false), c.kind);
    EXPECT_EQ(BytesOf(block), c.bytes);
    EXPECT_EQ(ReadDrawingClipboardData(nullptr, block, true), c.kind);
    EXPECT_EQ(::GlobalSize(block), 0u);
  }
}

TEST(DrawingClipboard, TheClipboardsBlockComesAsACopyOfTheReadersOwn) {
  ASSERT_TRUE(PutDrawingClipboardBlock(Block(kShapes)));
  EXPECT_EQ(GetDrawingFromClipboard(nullptr), ClipboardShapes);
  HGLOBAL mine = nullptr;
  ASSERT_EQ(GetDrawingFromClipboard(&mine), ClipboardShapes);
  ASSERT_NE(mine, nullptr);
  EXPECT_EQ(BytesOf(mine), kShapes);
  ASSERT_TRUE(KcApplication::OpenClipboard());
  HANDLE theirs = ::GetClipboardData(GetDrawingClipboardFormat());
  KcApplication::CloseClipboard();
  EXPECT_NE(mine, theirs);
  ::GlobalFree(mine);
  EXPECT_EQ(GetDrawingFromClipboard(nullptr), ClipboardShapes) << "the clipboard keeps its own block";

  // A reader holds a copy of the block and reads the records after the kind.
  {
    const KcDrawingClipboardData data(nullptr);
    EXPECT_EQ(data.GetKind(), ClipboardShapes);
    BYTE first = 0;
    BYTE second = 0;
    data.Read([&](CArchive& ar) { ar >> first >> second; });
    EXPECT_EQ(first, 1);
    EXPECT_EQ(second, 2);
  }

  // Other data only: no kind; a clipboard held open: nothing either.
  PutOnClipboard(CF_UNICODETEXT, Block({'h', 0, 'i', 0, 0, 0}));
  EXPECT_EQ(GetDrawingFromClipboard(&mine), 0);
  EXPECT_EQ(mine, nullptr);
  ASSERT_TRUE(PutDrawingClipboardBlock(Block(kShapes)));
  ASSERT_TRUE(KcApplication::OpenClipboard());
  EXPECT_EQ(GetDrawingFromClipboard(nullptr), 0);
  KcApplication::CloseClipboard();
}

TEST(DrawingClipboard, ADataObjectsBlockIsACopyAndOnlyItsShapesAndImagesDrop) {
  COleDataSource source;
  source.CacheGlobalData(static_cast<CLIPFORMAT>(GetDrawingClipboardFormat()), Block(kImages));
  COleDataObject object;
  object.Attach(source.GetIDataObject(TRUE), TRUE);
  EXPECT_EQ(GetDrawingFromDataObject(&object, nullptr), ClipboardStockData);
  HGLOBAL mine = nullptr;
  ASSERT_EQ(GetDrawingFromDataObject(&object, &mine), ClipboardStockData);
  EXPECT_EQ(BytesOf(mine), kImages);
  ::GlobalFree(mine);
  EXPECT_EQ(GetDrawingFromDataObject(&object, nullptr), ClipboardStockData) << "the source keeps its own block";

  // Global images drop on a scene view, but are no paste from the clipboard.
  KcDrawingClipboard clipboard;
  EXPECT_EQ(clipboard.GetDataObjectContents(&object, nullptr), static_cast<UINT>(ClipboardStockData));
  ASSERT_TRUE(PutDrawingClipboardBlock(Block(kImages)));
  EXPECT_EQ(clipboard.GetClipboardContents(nullptr), 0u);
  EXPECT_EQ(GetDrawingFromDataObject(nullptr, nullptr), ClipboardStockData) << "without an object, the clipboard";

  COleDataSource other;
  other.CacheGlobalData(CF_UNICODETEXT, Block({'a', 0, 0, 0}));
  COleDataObject text;
  text.Attach(other.GetIDataObject(TRUE), TRUE);
  EXPECT_EQ(GetDrawingFromDataObject(&text, &mine), 0);
  EXPECT_EQ(mine, nullptr);
}

TEST(DrawingClipboard, AFormatsDataIsCopiedWhileTheClipboardIsOpen) {
  const Bytes text = {'h', 0, 'i', 0, 0, 0};
  PutOnClipboard(CF_UNICODETEXT, Block(text));
  HANDLE copy = GetClipboardHandle(CF_UNICODETEXT);
  ASSERT_NE(copy, nullptr);
  EXPECT_EQ(BytesOf(copy), text);
  ASSERT_TRUE(KcApplication::OpenClipboard());
  EXPECT_NE(copy, ::GetClipboardData(CF_UNICODETEXT));
  EXPECT_EQ(GetClipboardHandle(CF_UNICODETEXT), nullptr) << "the clipboard is held";
  KcApplication::CloseClipboard();
  FreeClipboardCopy(CF_UNICODETEXT, copy);
  EXPECT_EQ(GetClipboardHandle(CF_DIB), nullptr);
  // What a scene view takes: the text, once no picture is there.
  KcDrawingClipboard clipboard;
  HGLOBAL handle = nullptr;
  EXPECT_EQ(clipboard.GetClipboardContents(&handle), static_cast<UINT>(CF_UNICODETEXT));
  ASSERT_NE(handle, nullptr);
  EXPECT_EQ(BytesOf(handle), text);
  FreeClipboardCopy(CF_UNICODETEXT, handle);
}

}  // namespace KORVANE_FILE_NAMESPACE
