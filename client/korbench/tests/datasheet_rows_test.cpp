// The data sheet's row store: a window of rows in memory, the rest in a
// spill file read back by position; a damaged spill file gives "ERR" rows,
// never more than was written.
#include "client/korbench/query/datasheet_rows.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "datapak/temp_file.h"

namespace {

KcDatasheetRowStore::Row MakeRow(long index) {
  CString number;
  number.Format("%ld", index);
  // A cell with an embedded zero byte and one with UTF-8 text.
  return {number, CString("a\0b", 3), CString("Länge ") + number};
}

// The process's temporary folder may be one an earlier test took and
// removed: the running test's own is used.
void UseOwnTempFolder() {
  ASSERT_TRUE(KcTempFile::GetInstance()->SetTempFilePath(KcTempFile::GetSystemTempFilePath()));
}

void Fill(KcDatasheetRowStore& store, long rows) {
  for (long index = 0; index < rows; ++index) ASSERT_TRUE(store.Append(MakeRow(index)));
}

}  // namespace

TEST(DatasheetRows, RowsBeyondTheWindowSpillAndReadBackByPosition) {
  UseOwnTempFolder();
  KcDatasheetRowStore store(10);
  Fill(store, 9);
  EXPECT_FALSE(store.IsSpilling());  // rows that fit stay in memory only
  Fill(store, 0);
  for (long index = 9; index < 95; ++index) ASSERT_TRUE(store.Append(MakeRow(index)));
  ASSERT_TRUE(store.IsSpilling());
  const std::string path(store.GetSpillPath());
  EXPECT_NE(path.find("~ksheet"), std::string::npos);
  EXPECT_TRUE(std::filesystem::exists(path));
  EXPECT_EQ((std::filesystem::status(path).permissions() & std::filesystem::perms::all),
            std::filesystem::perms::owner_read | std::filesystem::perms::owner_write);
  EXPECT_EQ(store.GetRowCount(), 95);
  EXPECT_LE(store.GetRowsInMemory(), 10);
  // Out of order, as a user scrolls: last, first, middle.
  for (long index : {94L, 0L, 50L, 93L, 1L}) {
    const KcDatasheetRowStore::Row* row = store.GetRow(index);
    ASSERT_NE(row, nullptr) << index;
    EXPECT_EQ(*row, MakeRow(index)) << index;
    EXPECT_LE(store.GetRowsInMemory(), 10);
  }
  // Rows inside the loaded window cost no further read.
  const long loads = store.GetWindowLoads();
  store.GetRow(2);
  store.GetRow(4);
  EXPECT_EQ(store.GetWindowLoads(), loads);
  EXPECT_EQ(store.GetRow(95), nullptr);
  EXPECT_EQ(store.GetRow(-1), nullptr);
  EXPECT_EQ(store.GetCell(3, 7), CString());  // no such column
  store.Clear();
  EXPECT_FALSE(std::filesystem::exists(path));
  EXPECT_EQ(store.GetRowCount(), 0);
  EXPECT_TRUE(store.Append(MakeRow(0)));
  EXPECT_EQ(store.GetCell(0, 0), CString("0"));
}

TEST(DatasheetRows, TheSpillFileGoesWithTheStore) {
  UseOwnTempFolder();
  std::string path;
  {
    KcDatasheetRowStore store(2);
    Fill(store, 5);
    path = std::string(store.GetSpillPath());
    ASSERT_TRUE(std::filesystem::exists(path));
  }
  EXPECT_FALSE(std::filesystem::exists(path));
}

// Cut, garbage and oversized records: every row outside the damage reads
// back whole, every damaged one answers "ERR" and no row grows.
TEST(DatasheetRows, ADamagedSpillFileGivesErrRows) {
  UseOwnTempFolder();
  struct Damage {
    const char* name;
    off_t at;       // -1: cut the file at `length`
    std::string bytes;
    off_t length;
  };
  const Damage damages[] = {
      {"cut in the last rows", -1, "", 0},
      {"garbage cell count", 0, std::string("\xFF\xFF\xFF\x7F", 4), 0},
      {"oversized cell length", 4, std::string("\xFF\xFF\xFF\xFF", 4), 0},
      {"zero cell count", 0, std::string("\0\0\0\0", 4), 0},
  };
  for (const Damage& damage : damages) {
    KcDatasheetRowStore store(4);
    Fill(store, 40);
    ASSERT_TRUE(store.IsSpilling());
    ASSERT_NE(store.GetRow(39), nullptr);  // flushes what was written
    const int file = ::open(store.GetSpillPath(), O_RDWR);
    ASSERT_GE(file, 0);
    const off_t size = ::lseek(file, 0, SEEK_END);
    if (damage.at < 0)
      ASSERT_EQ(::ftruncate(file, size - 30), 0);
    else
      ASSERT_EQ(::pwrite(file, damage.bytes.data(), damage.bytes.size(), damage.at),
                static_cast<ssize_t>(damage.bytes.size()));
    ::close(file);
    const long damaged = damage.at < 0 ? 39 : 0;
    for (long index = 0; index < 40; ++index) {
      const KcDatasheetRowStore::Row* row = store.GetRow(index);
      ASSERT_NE(row, nullptr) << damage.name;
      if (index == damaged) {
        EXPECT_TRUE(row->empty()) << damage.name;
        EXPECT_EQ(store.GetCell(index, 0), CString("ERR")) << damage.name;
      } else if (damage.at < 0 && index > 37) {
        EXPECT_LE(row->size(), 3u) << damage.name;
      } else {
        EXPECT_EQ(*row, MakeRow(index)) << damage.name << " row " << index;
      }
    }
  }
}
