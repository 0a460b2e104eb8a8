/*
 * Checks the reading of dialog initialisation data, a packed list of records that each address a
 * control by id. Small helpers build the bytes by hand, so the tests can also make damaged lists.
 * ReadDlgInit turns the bytes into records; PersistedStream then takes the stream out of a
 * control's record, and ExecuteDlgInitStrings sends the string records to the list and combo boxes
 * of a real parent window.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/afx/ole/dlg_init.h"
#include "platform/user/controls.h"
#include "platform/user/message_queue.h"
#include "platform/user/window.h"

namespace KORVANE_FILE_NAMESPACE {

using korvane::afx::DlgInitRecord;
using korvane::afx::ReadDlgInit;

// Packs one record, low byte first: two bytes of id, two of message, four of length, then the
// data. The length is a separate argument and isn't checked against the data, which lets a test
// state a false one.
std::vector<BYTE> Record(WORD id, WORD message, std::vector<BYTE> data, DWORD length) {
  std::vector<BYTE> bytes = {static_cast<BYTE>(id),     static_cast<BYTE>(id >> 8),       static_cast<BYTE>(message),
                             static_cast<BYTE>(message >> 8), static_cast<BYTE>(length), static_cast<BYTE>(length >> 8),
                             static_cast<BYTE>(length >> 16), static_cast<BYTE>(length >> 24)};
  bytes.insert(bytes.end(), data.begin(), data.end());
  return bytes;
}

// The closing zero belongs to the data and is counted, so "One" gets length 4 and the whole record
// takes 8 + 4 = 12 bytes.
std::vector<BYTE> Record(WORD id, WORD message, const std::string& text) {
  std::vector<BYTE> data(text.begin(), text.end());
  data.push_back(0);
  return Record(id, message, data, static_cast<DWORD>(data.size()));
}

std::vector<BYTE> Join(std::initializer_list<std::vector<BYTE>> parts) {
  std::vector<BYTE> bytes;
  for (const auto& part : parts) bytes.insert(bytes.end(), part.begin(), part.end());
  return bytes;
}

// A zero word where the next record's id would stand ends the list.
const std::vector<BYTE> kEnd = {0, 0};

TEST(DlgInit, ReadsRecordsUpToTheEndMark) {
  // The three nines after the end mark must be ignored; read as a record they would be cut short
  // and fail the call.
  const std::vector<BYTE> bytes =
      Join({Record(5, CB_ADDSTRING, "One"), Record(7, WM_OCC_LOADFROMSTREAM, {1, 2, 3}, 3), kEnd, {9, 9, 9}});
  std::vector<DlgInitRecord> records;
  ASSERT_TRUE(ReadDlgInit(bytes, records, nullptr));
  ASSERT_EQ(records.size(), 2u);
  EXPECT_EQ(records[0].controlId, 5);
  EXPECT_EQ(records[0].message, CB_ADDSTRING);
  EXPECT_EQ(records[0].data, (std::vector<BYTE>{'O', 'n', 'e', 0}));
  std::span<const BYTE> stream;
  ASSERT_TRUE(korvane::afx::PersistedStream(records[1], stream));
  EXPECT_EQ(std::vector<BYTE>(stream.begin(), stream.end()), (std::vector<BYTE>{1, 2, 3}));
  EXPECT_FALSE(korvane::afx::PersistedStream(records[0], stream));

  // The extended form starts with a four-byte header length, low byte first. Here it is 2, so 0xAA
  // and 0xBB are skipped and the stream is the single byte 'x'.
  DlgInitRecord extended{7, WM_OCC_LOADFROMSTREAM_EX, {2, 0, 0, 0, 0xAA, 0xBB, 'x'}};
  ASSERT_TRUE(korvane::afx::PersistedStream(extended, stream));
  EXPECT_EQ(std::vector<BYTE>(stream.begin(), stream.end()), (std::vector<BYTE>{'x'}));
  // The header claims 9 bytes but one follows the length, so there is no stream to give.
  extended.data = {9, 0, 0, 0, 1};  // a header past the data
  EXPECT_FALSE(korvane::afx::PersistedStream(extended, stream));
}

TEST(DlgInit, RefusesDamagedRecordsWhole) {
  const std::vector<BYTE> good = Record(5, CB_ADDSTRING, "One");
  // In the fifth entry the stated length 2 takes 'a' and the first zero of the end mark, which
  // leaves one byte where an id needs two. The last entry's length would wrap a 32-bit sum of
  // offset and length, so it also tests how the bound is checked.
  const std::vector<std::vector<BYTE>> damaged = {
      {},                                                       // no end mark
      {5},                                                      // cut in the id
      Join({good}),                                             // no end mark after a record
      std::vector<BYTE>(good.begin(), good.begin() + 6),        // cut in the head
      Join({Record(5, CB_ADDSTRING, {'a'}, 2), kEnd}),          // data past the end... of the record
      Join({Record(5, CB_ADDSTRING, {'a', 'b'}, 0xFFFFFFFFu)}),  // a length past every limit
  };
  for (size_t i = 0; i < damaged.size(); ++i) {
    // One record is put in beforehand, so that a failed read which clears or extends the list is
    // noticed.
    std::vector<DlgInitRecord> records = {DlgInitRecord{1, 2, {3}}};
    std::string error;
    EXPECT_FALSE(ReadDlgInit(damaged[i], records, &error)) << i;
    EXPECT_FALSE(error.empty()) << i;
    EXPECT_EQ(records.size(), 1u) << i;  // left as it was
  }
}

TEST(DlgInit, FillsListAndComboBoxes) {
  HWND parent = CreateWindowExA(0, "STATIC", "", WS_OVERLAPPED, 0, 0, 200, 200, nullptr, nullptr, nullptr, nullptr);
  // For a child window the menu argument carries the control id, and the records find their
  // control by it.
  HWND combo = CreateWindowExA(0, "COMBOBOX", "", WS_CHILD | CBS_DROPDOWNLIST, 0, 0, 100, 100, parent,
                               reinterpret_cast<HMENU>(static_cast<INT_PTR>(5)), nullptr, nullptr);
  HWND list = CreateWindowExA(0, "LISTBOX", "", WS_CHILD, 0, 100, 100, 80, parent,
                              reinterpret_cast<HMENU>(static_cast<INT_PTR>(6)), nullptr, nullptr);
  ASSERT_NE(combo, nullptr);
  ASSERT_NE(list, nullptr);
  std::vector<DlgInitRecord> records;
  // No control 7 exists, yet the call below succeeds: a stream record is no string and doesn't
  // count as a failure.
  ASSERT_TRUE(ReadDlgInit(Join({Record(5, CB_ADDSTRING, "One"), Record(5, CB_ADDSTRING, "Two"),
                                Record(6, LB_ADDSTRING, "Line"), Record(7, WM_OCC_LOADFROMSTREAM, {1}, 1), kEnd}),
                          records, nullptr));
  EXPECT_TRUE(korvane::afx::ExecuteDlgInitStrings(parent, records));
  // The counts are taken before the second call, which is handed the same string records again.
  EXPECT_EQ(SendMessageA(combo, CB_GETCOUNT, 0, 0), 2);
  EXPECT_EQ(SendMessageA(list, LB_GETCOUNT, 0, 0), 1);
  records.push_back(DlgInitRecord{99, CB_ADDSTRING, {'x', 0}});  // no such control
  records.push_back(DlgInitRecord{5, CB_ADDSTRING, {'x'}});      // no terminating zero
  EXPECT_FALSE(korvane::afx::ExecuteDlgInitStrings(parent, records));
  // Destroying the parent destroys both child controls too.
  DestroyWindow(parent);
}

}  // namespace
