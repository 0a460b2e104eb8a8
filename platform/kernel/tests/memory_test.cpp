/*
 * Takes both kinds of memory block through allocation, locking, resizing and freeing. A fixed
 * block's handle is its address, while a moveable block's handle has to be locked to get one. The
 * Local functions get a shorter pass over the same two kinds.
 */
#include "platform/kernel/memory.h"

#include <gtest/gtest.h>

#include <cstring>

#include "platform/kernel/errors.h"

namespace KORVANE_FILE_NAMESPACE {

TEST(GlobalMemory, FixedBlocksAreTheirOwnAddress) {
  HGLOBAL block = GlobalAlloc(GPTR, 16);
  ASSERT_NE(block, nullptr);
  EXPECT_EQ(GlobalLock(block), block);
  EXPECT_EQ(GlobalSize(block), 16u);
  const char zeros[16] = {};
  EXPECT_EQ(std::memcmp(block, zeros, 16), 0);
  EXPECT_FALSE(GlobalUnlock(block));

  EXPECT_EQ(GlobalReAlloc(block, 8, 0), block);  // shrinks in place
  EXPECT_EQ(GlobalSize(block), 8u);
  EXPECT_EQ(GlobalReAlloc(block, 4096, 0), nullptr);  // would have to move
  // The refused call above must leave the block valid, since it is resized again here.
  HGLOBAL moved = GlobalReAlloc(block, 4096, GMEM_MOVEABLE | GMEM_ZEROINIT);
  ASSERT_NE(moved, nullptr);
  EXPECT_EQ(static_cast<char*>(moved)[4095], 0);
  EXPECT_EQ(GlobalFree(moved), nullptr);
}

TEST(GlobalMemory, MoveableBlocksAreHandlesThatLock) {
  HGLOBAL block = GlobalAlloc(GHND, 4);
  ASSERT_NE(block, nullptr);
  EXPECT_LT(reinterpret_cast<uintptr_t>(block), 0x10000u);  // a table handle, not an address
  auto* first = static_cast<char*>(GlobalLock(block));
  ASSERT_NE(first, nullptr);
  // Four bytes fill the block exactly, terminating zero included; the string comparison after
  // growing relies on it.
  std::memcpy(first, "abc", 4);
  EXPECT_EQ(GlobalLock(block), first);
  EXPECT_TRUE(GlobalUnlock(block));   // still locked once
  // Two locks take two unlocks. False alone is ambiguous: the last error tells reaching zero from
  // having had no lock.
  EXPECT_FALSE(GlobalUnlock(block));  // the last lock
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(NO_ERROR));
  EXPECT_FALSE(GlobalUnlock(block));
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_NOT_LOCKED));

  EXPECT_EQ(GlobalReAlloc(block, 1000, GMEM_ZEROINIT), block);  // the handle stays
  EXPECT_EQ(GlobalSize(block), 1000u);
  // Growing may move the data, so the address is fetched again.
  auto* grown = static_cast<char*>(GlobalLock(block));
  EXPECT_STREQ(grown, "abc");
  EXPECT_EQ(grown[999], 0);
  GlobalUnlock(block);
  EXPECT_EQ(GlobalFree(block), nullptr);
  EXPECT_EQ(GlobalLock(block), nullptr);
  EXPECT_EQ(GlobalFree(block), block);  // freed already
}

TEST(LocalMemory, WorksLikeGlobalMemory) {
  HLOCAL block = LocalAlloc(LPTR, 3);
  ASSERT_NE(block, nullptr);
  EXPECT_EQ(LocalLock(block), block);
  EXPECT_EQ(LocalFree(block), nullptr);
  HLOCAL moveable = LocalAlloc(LHND, 3);
  EXPECT_NE(LocalLock(moveable), nullptr);
  LocalUnlock(moveable);
  EXPECT_EQ(LocalFree(moveable), nullptr);
}

}  // namespace
