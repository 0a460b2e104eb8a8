#include <gtest/gtest.h>

#include <climits>
#include <cstring>
#include <string>

#include "datapak/kor_data.h"
#include "datapak/layout_data.h"
#include "result_data_test_support.h"

namespace KORVANE_FILE_NAMESPACE {

using datapak_test::Bytes;
using datapak_test::Cat;
using datapak_test::LE;
using datapak_test::Text;

Bytes BytesAt(const void* data, LONG length) {
  const BYTE* bytes = static_cast<const BYTE*>(data);
  return Bytes(bytes, bytes + length);
}

const Bytes kPacked = Cat({LE<int32_t>(2), LE<int32_t>(3), Text("kpx"), LE<int32_t>(4), Text("REZU")});

TEST(KorData, PacksAndUnpacksBothParts) {
  CKorData packer;
  ASSERT_TRUE(packer.SetData(2, "kpx", 3, "REZU", 4));
  void* block;
  LONG length;
  ASSERT_TRUE(packer.GetDataBuffer(block, length));
  EXPECT_EQ(BytesAt(block, length), kPacked);

  CKorData unpacker;
  ASSERT_TRUE(unpacker.SetData(block, length));
  int type;
  void* data;
  ASSERT_TRUE(unpacker.GetDesignData(type, data, length));
  EXPECT_EQ(type, 2);
  EXPECT_EQ(BytesAt(data, length), Text("kpx"));
  ASSERT_TRUE(unpacker.GetPublishedData(data, length));
  EXPECT_EQ(BytesAt(data, length), Text("REZU"));
  ASSERT_TRUE(unpacker.GetDataBuffer(data, length));
  EXPECT_EQ(BytesAt(data, length), kPacked);
}

TEST(KorData, AnEmptyPartIsNotHandedOut) {
  CKorData data;
  ASSERT_TRUE(data.SetData(1, "chart", 5, nullptr, 0));
  void* bytes;
  LONG length;
  EXPECT_FALSE(data.GetPublishedData(bytes, length));
  int type;
  EXPECT_TRUE(data.GetDesignData(type, bytes, length));
  CKorData empty;
  EXPECT_FALSE(empty.GetDesignData(type, bytes, length));
  EXPECT_FALSE(empty.GetDataBuffer(bytes, length));
}

// A block from another process is taken only when its lengths fit inside it.
TEST(KorData, DamagedBlocksAreRefusedAndLeaveNothing) {
  std::vector<Bytes> damaged;
  for (size_t cut = 0; cut < kPacked.size(); ++cut)
    damaged.emplace_back(kPacked.begin(), kPacked.begin() + static_cast<long>(cut));
  for (int32_t length : {-1, INT_MIN, INT_MAX, 4, 1000}) {
    Bytes design = kPacked;
    std::memcpy(design.data() + 4, &length, 4);
    damaged.push_back(design);
    Bytes published = kPacked;
    std::memcpy(published.data() + 11, &length, 4);
    if (length != 4) damaged.push_back(published);
  }
  for (const Bytes& block : damaged) {
    CKorData data;
    ASSERT_TRUE(data.SetData(1, "old", 3, "old", 3));
    EXPECT_FALSE(data.SetData(block.data(), static_cast<LONG>(block.size())));
    void* bytes;
    LONG length;
    int type;
    EXPECT_FALSE(data.GetDesignData(type, bytes, length));
    EXPECT_FALSE(data.GetPublishedData(bytes, length));
    EXPECT_FALSE(data.GetDataBuffer(bytes, length));
  }
  CKorData data;
  EXPECT_FALSE(data.SetData(nullptr, 12));
  EXPECT_FALSE(data.SetData(kPacked.data(), -1));
  EXPECT_FALSE(data.SetData(1, "x", -1, "y", 1));
  EXPECT_FALSE(data.SetData(1, nullptr, 5, "y", 1));
  EXPECT_FALSE(data.SetData(1, "x", INT_MAX, "y", INT_MAX));
}

TEST(KorData, BytesAfterThePartsStayInTheBlock) {
  const Bytes block = Cat({kPacked, Text("tail")});
  CKorData data;
  ASSERT_TRUE(data.SetData(block.data(), static_cast<LONG>(block.size())));
  void* bytes;
  LONG length;
  ASSERT_TRUE(data.GetDataBuffer(bytes, length));
  EXPECT_EQ(BytesAt(bytes, length), block);
}

TEST(LayoutData, HoldsACopyUntilTheLastRelease) {
  CLayoutData layout(kPacked.data(), static_cast<LONG>(kPacked.size()));
  EXPECT_EQ(layout.getDesignDataType(), 2);
  void* data;
  LONG size;
  ASSERT_EQ(layout.getData(data, size), 0);
  EXPECT_NE(data, static_cast<const void*>(kPacked.data()));
  EXPECT_EQ(BytesAt(data, size), kPacked);

  EXPECT_EQ(layout.addRef(), 2);
  EXPECT_EQ(layout.release(), 1);
  EXPECT_EQ(layout.getData(data, size), 0);
  EXPECT_EQ(layout.release(), 0);
  EXPECT_EQ(layout.getData(data, size), 1);
  EXPECT_EQ(layout.release(), 0);
}

TEST(LayoutData, EmptyShortAndRefusedBlocks) {
  CLayoutData empty;
  void* data;
  LONG size;
  EXPECT_EQ(empty.getData(data, size), 1);
  EXPECT_EQ(empty.getDesignDataType(), -1);
  EXPECT_EQ(empty.release(), 0);

  CLayoutData shortBlock("ab", 2);
  EXPECT_EQ(shortBlock.getDesignDataType(), -1);
  ASSERT_EQ(shortBlock.getData(data, size), 0);
  EXPECT_EQ(size, 2);
  shortBlock.release();

  CLayoutData negative("abcd", -5);
  EXPECT_EQ(negative.getData(data, size), 1);
  CLayoutData missing(nullptr, 10);
  EXPECT_EQ(missing.getData(data, size), 1);
}

TEST(LayoutData, AttachReplacesAndDetachForgets) {
  CLayoutData layout;
  layout.attachData(kPacked.data(), static_cast<LONG>(kPacked.size()));
  EXPECT_EQ(layout.addRef(), 2);
  void* data;
  LONG size;
  ASSERT_EQ(layout.getData(data, size), 0);
  layout.detachData();
  EXPECT_EQ(layout.getData(data, size), 1);
  EXPECT_EQ(layout.release(), 0);
}

}  // namespace
