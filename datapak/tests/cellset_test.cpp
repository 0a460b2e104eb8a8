/*
 * Tests the cellset classes through their public calls: addressing cells by coordinates or
 * ordinal, deriving bounds from the axes, the text table, the dump on stderr, the binary record
 * and cloning. The helpers build axes, positions, members and cells on the heap and give them to a
 * cellset, which a holder releases when the test ends. A cellset refuses cells until it has
 * bounds, so a test that fills one sets or calculates the bounds first. Records are compared with
 * bytes assembled by hand, so a change in field order or width fails here.
 */
#include "datapak/cellset.h"

#include <gtest/gtest.h>

#include <functional>
#include <initializer_list>
#include <string>
#include <vector>

#include "result_data_test_support.h"

namespace KORVANE_FILE_NAMESPACE {

using datapak_test::Bytes;
using datapak_test::Cat;
using datapak_test::Text;

// The version word 0x0100, low byte first. Objects and lists both write one, so two in a row in a
// record are an object's version and then that of the list it holds.
const Bytes kVersion = {0x00, 0x01};

// Whether the call raises the class library's exception E (which is deleted).
template <class E>
bool Raises(const std::function<void()>& call) {
  try {
    call();
  } catch (E* e) {
    // These exceptions are thrown as pointers to heap objects, so the code that catches one and
    // does not pass it on has to delete it. An exception of an unrelated class is not caught here
    // and goes on to the test runner.
    e->Delete();
    return true;
  }
  return false;
}

// Owns a cellset for the length of a test.
struct CellsetHolder {
  // A new cellset starts with one reference, which the destructor gives back. Hand p to helpers
  // rather than a copy of the holder, since a copy would release the same reference again.
  KcCellset* p = new KcCellset;
  ~CellsetHolder() { p->Release(); }
  KcCellset* operator->() const { return p; }
};

// The caller owns the returned cell until a cellset accepts it; a cell that is refused stays with
// the caller.
KcCell* NewCell(const char* value, const char* formatted) {
  KcCell* cell = new KcCell;
  cell->SetValue(value);
  cell->SetFormattedValue(formatted);
  return cell;
}

// An axis with one position per entry, each position holding a member per
// caption.
KcAxis* NewAxis(const char* name, std::initializer_list<std::vector<const char*>> positions) {
  KcAxis* axis = new KcAxis;
  axis->SetName(name);
  for (const auto& captions : positions) {
    KcPosition* position = new KcPosition;
    for (const char* caption : captions) {
      KcMember* member = new KcMember;
      member->SetCaption(caption);
      // Each text gets its own affix, so a check can tell which field it read: caption "a" gives
      // name "a-name", unique name "[a]" and value "a-value".
      member->SetName(CString(caption) + "-name");
      member->SetUniqueName(CString("[") + caption + "]");
      member->SetDescription(CString(caption) + "-description");
      member->SetValue(CString(caption) + "-value");
      position->GetMembers()->AddTail(member);
    }
    axis->GetPositions()->AddTail(position);
  }
  return axis;
}

// Collects the members' names, not their captions, in position order. Names survive the record
// while captions do not, so this also works on a cellset that was read back.
std::vector<std::string> NamesOf(const KcAxis* axis) {
  std::vector<std::string> captions;
  KcPositionListIter positions(axis->GetPositions());
  while (const KcPosition* position = positions()) {
    KcMemberListIter members(position->GetMembers());
    while (const KcMember* member = members()) captions.emplace_back(member->GetName().GetString());
  }
  return captions;
}

TEST(Cellset, BoundsGiveNullSlotsAddressedFirstAxisFastest) {
  CellsetHolder cellset;
  // The -1 ends the argument list. It is therefore not available as a size or coordinate in these
  // calls.
  ASSERT_TRUE(cellset->SetCellsetBounds(3, 4, -1));
  EXPECT_EQ(cellset->GetAxesCount(), 2);
  EXPECT_EQ(cellset->GetCellCount(), 12);
  for (int ordinal = 0; ordinal < 12; ++ordinal) EXPECT_EQ(cellset->GetCellByOrdinal(ordinal), nullptr);

  KcCell* cell = NewCell("v", "f");
  cellset->SetCell(cell, 2, 3, -1);
  // With the first axis fastest, coordinates (2, 3) in 3 by 4 bounds give 2 + 3 * 3 = 11, the last
  // of the 12 slots.
  EXPECT_EQ(cellset->GetCellByOrdinal(11), cell);
  EXPECT_EQ(cellset->GetCell(2, 3, -1), cell);
  const int coordinates[] = {2, 3};
  EXPECT_EQ(cellset->CalcCellOrdinal(coordinates, 2), 11);
  // Too few coordinates give null; the missing one is not taken as 0.
  EXPECT_EQ(cellset->GetCell(2, -1), nullptr);
}

TEST(Cellset, RefusedBoundsChangeNothing) {
  CellsetHolder cellset;
  ASSERT_TRUE(cellset->SetCellsetBounds(2, 2, -1));
  KcCell* cell = NewCell("kept", "kept");
  cellset->SetCellByOrdinal(cell, 3);
  struct Case {
    const char* name;
    std::vector<int> sizes;
  };
  // The sizes include the terminator. In the last case 65536 * 65536 is 2^32, which 32-bit
  // arithmetic would wrap to 0, so the limit has to be checked without relying on the wrapped
  // product.
  const Case cases[] = {
      {"one size", {5, -1}},
      {"no size", {-1}},
      {"negative size", {3, -4, -1}},
      {"more cells than an int counts", {65536, 65536, -1}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    bool set = false;
    // The number of arguments in a call is fixed when it is compiled, so each length needs its own
    // call. The default branch passes two sizes and the terminator.
    switch (c.sizes.size()) {
      case 1: set = cellset->SetCellsetBounds(c.sizes[0]); break;
      case 2: set = cellset->SetCellsetBounds(c.sizes[0], c.sizes[1]); break;
      default: set = cellset->SetCellsetBounds(c.sizes[0], c.sizes[1], c.sizes[2]); break;
    }
    EXPECT_FALSE(set);
    EXPECT_EQ(cellset->GetCellCount(), 4);
    // Coordinates (1, 1) still give ordinal 1 + 1 * 2 = 3, where the cell was stored, so both the
    // old sizes and the old cells outlive the refusal.
    EXPECT_EQ(cellset->GetCell(1, 1, -1), cell);
  }
}

TEST(Cellset, CalcBoundsTakesThePositionCountsOfTheAxes) {
  CellsetHolder cellset;
  cellset->GetAxes()->AddTail(NewAxis("x", {{"a"}, {"b"}}));
  cellset->CalcBounds();
  EXPECT_EQ(cellset->GetAxesCount(), 0) << "one axis sets no bounds";
  cellset->GetAxes()->AddTail(NewAxis("y", {{"a"}, {"b"}, {"c"}}));
  cellset->GetAxes()->AddTail(NewAxis("z", {{"a"}, {"b"}, {"c"}, {"d"}}));
  // The filter axis gets a position too, yet adds no dimension: the count below is 2 * 3 * 4 = 24
  // over three axes.
  cellset->GetFilterAxis()->GetPositions()->AddTail(new KcPosition);
  cellset->CalcBounds();
  EXPECT_EQ(cellset->GetAxesCount(), 3);
  EXPECT_EQ(cellset->GetCellCount(), 24);
  // Ordinal 1 + 2 * 2 + 3 * (2 * 3) = 23, the last slot: each coordinate is multiplied by the
  // product of the sizes before it.
  cellset->SetCell(NewCell("last", "last"), 1, 2, 3, -1);
  EXPECT_EQ(cellset->GetCellByOrdinal(23)->GetValue(), "last");
  // Setting bounds again discards every cell.
  cellset->CalcBounds();
  EXPECT_EQ(cellset->GetCellByOrdinal(23), nullptr);
}

TEST(Cellset, AddressesOutsideTheBoundsGiveAndStoreNothing) {
  CellsetHolder cellset;
  KcCell* unbound = NewCell("", "");
  cellset->SetCell(unbound, 0, 0, -1);
  EXPECT_EQ(cellset->GetCell(0, 0, -1), nullptr) << "no bounds yet";
  ASSERT_TRUE(cellset->SetCellsetBounds(3, 4, -1));

  struct Case {
    const char* name;
    std::vector<int> coordinates;  // without the terminator
  };
  // Each coordinate has to be checked against its own axis. (3, 0) would work out as ordinal 3, a
  // valid slot that belongs to (0, 1). The negative case uses -2 because -1 would end the list.
  const Case cases[] = {
      {"past the first axis", {3, 0}},   {"past the second axis", {0, 4}},
      {"negative", {-2, 0}},             {"three coordinates", {0, 0, 0}},
      {"one coordinate", {0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // This cell lives on the stack, so the test depends on every store below being refused: a
    // cellset deletes the cells it has accepted.
    KcCell cell;
    const std::vector<int>& k = c.coordinates;
    if (k.size() == 1) {
      EXPECT_EQ(cellset->GetCell(k[0], -1), nullptr);
      cellset->SetCell(&cell, k[0], -1);
    } else if (k.size() == 2) {
      EXPECT_EQ(cellset->GetCell(k[0], k[1], -1), nullptr);
      cellset->SetCell(&cell, k[0], k[1], -1);
    } else {
      EXPECT_EQ(cellset->GetCell(k[0], k[1], k[2], -1), nullptr);
      cellset->SetCell(&cell, k[0], k[1], k[2], -1);
    }
    // The array form takes a count in place of the terminator and has to refuse the same
    // addresses.
    cellset->SetCell(&cell, k.data(), static_cast<int>(k.size()));
    EXPECT_EQ(cellset->CalcCellOrdinal(k.data(), static_cast<int>(k.size())), -1);
  }
  KcCell cell;
  cellset->SetCellByOrdinal(&cell, 12);
  cellset->SetCellByOrdinal(&cell, -1);
  for (int ordinal = 0; ordinal < 12; ++ordinal) EXPECT_EQ(cellset->GetCellByOrdinal(ordinal), nullptr);
  EXPECT_EQ(cellset->GetCellByOrdinal(12), nullptr);
  delete unbound;  // refused, so still the caller's
}

TEST(Cellset, AStoredCellReplacesAndDeletesTheOldOne) {
  CellsetHolder cellset;
  ASSERT_TRUE(cellset->SetCellsetBounds(2, 2, -1));
  const int coordinates[] = {1, 0};
  cellset->SetCell(NewCell("old", "old"), coordinates, 2);
  KcCell* replacement = NewCell("new", "new");
  cellset->SetCellByOrdinal(replacement, 1);
  // Storing the cell that already fills the slot must not delete it as the old one, or the slot
  // would be left pointing at freed memory.
  cellset->SetCellByOrdinal(replacement, 1);
  EXPECT_EQ(cellset->GetCell(1, 0, -1), replacement);
}

// The example table: one member per position, columns a and b, rows x and y,
// formatted values 1 to 4 in ordinal order.
void FillExample(KcCellset* cellset) {
  cellset->GetAxes()->AddTail(NewAxis("columns", {{"a"}, {"b"}}));
  cellset->GetAxes()->AddTail(NewAxis("rows", {{"x"}, {"y"}}));
  // Has to run after both axes are added and before any cell is stored: it makes the 2 by 2 slots
  // that the ordinals below address. Ordinals 0 and 1 are row x, 2 and 3 are row y.
  cellset->CalcBounds();
  const char* values[] = {"1", "2", "3", "4"};
  for (int ordinal = 0; ordinal < 4; ++ordinal)
    cellset->SetCellByOrdinal(NewCell(values[ordinal], values[ordinal]), ordinal);
}

TEST(Cellset, TextIsATabSeparatedTable) {
  CellsetHolder cellset;
  FillExample(cellset.p);
  ASSERT_TRUE(cellset->GenerateText());
  // The header line starts with an empty field above the row captions, which keeps each column
  // caption over its values.
  EXPECT_EQ(cellset->GetText(), "\ta\tb\r\nx\t1\t2\r\ny\t3\t4\r\n");
}

TEST(Cellset, TextHeadersSpanTheMembersOfTheFirstPositions) {
  CellsetHolder cellset;
  // Two header lines (the second column lacks its second member) and two
  // row-header columns; no bounds, so no values.
  cellset->GetAxes()->AddTail(NewAxis("columns", {{"2023", "Q1"}, {"2024"}}));
  cellset->GetAxes()->AddTail(NewAxis("rows", {{"EU", "FR"}}));
  ASSERT_TRUE(cellset->GenerateText());
  // Every line has four fields, two for row headers and two for columns. The missing second member
  // of "2024" and the missing values stay as empty fields, so the columns still line up.
  EXPECT_EQ(cellset->GetText(), "\t\t2023\t2024\r\n\t\tQ1\t\r\nEU\tFR\t\t\r\n");
}

TEST(Cellset, TextNeedsExactlyTwoAxes) {
  CellsetHolder cellset;
  // Text set beforehand shows that a failed call leaves the old text alone instead of clearing it.
  cellset->SetText("kept");
  EXPECT_FALSE(cellset->GenerateText());
  cellset->GetAxes()->AddTail(NewAxis("a", {{"1"}}));
  cellset->GetAxes()->AddTail(NewAxis("b", {{"1"}}));
  cellset->GetAxes()->AddTail(NewAxis("c", {{"1"}}));
  EXPECT_FALSE(cellset->GenerateText());
  EXPECT_EQ(cellset->GetText(), "kept");
}

TEST(Cellset, DumpWritesTheCellsetPieceByPiece) {
  CellsetHolder cellset;
  FillExample(cellset.p);
  cellset->SetSource("SELECT 1");
  cellset->GetCellByOrdinal(3)->SetValue("4.0");
  // A null cell empties the slot. The dump still lists ordinal 2, with both values blank, and the
  // table keeps an empty field for it. Ordinal 3 now has a value that differs from its formatted
  // value, which shows that the table uses the formatted one.
  cellset->SetCellByOrdinal(nullptr, 2);
  ASSERT_TRUE(cellset->GenerateText());

  ::testing::internal::CaptureStderr();
  cellset->Dump();
  const std::string dump = ::testing::internal::GetCapturedStderr();
  auto member = [](const char* caption) {
    return std::string("---------------\r\nKcMember Dump\r\n---------------\r\n") + "Caption = " +
           caption + ", Name = " + caption + "-name, Unique Name = [" + caption + "]\r\n";
  };
  auto axis = [&](const char* name, const char* first, const char* second) {
    return std::string("-----------\r\nKcAxis Dump\r\n-----------\r\nName = ") + name + "\r\n" +
           member(first) + member(second);
  };
  // The filter axis is listed even when it is empty and has no name. The table ends in its own
  // line break and the dump adds another, hence the blank line before the closing banner.
  const std::string expected =
      "--------------\r\nKcCellset Dump\r\n--------------\r\nSource = SELECT 1\r\n"
      "Filter Axis\r\n-----------\r\n-----------\r\nKcAxis Dump\r\n-----------\r\nName = \r\n"
      "Other Axes\r\n----------\r\n" +
      axis("columns", "a", "b") + axis("rows", "x", "y") +
      "-----\r\nCells\r\n-----\r\n"
      "Cell Ordinal = 0, value = 1, formatted value = 1\r\n"
      "Cell Ordinal = 1, value = 2, formatted value = 2\r\n"
      "Cell Ordinal = 2, value = , formatted value = \r\n"
      "Cell Ordinal = 3, value = 4.0, formatted value = 4\r\n"
      "\r\n----- Text Results ---\r\n\ta\tb\r\nx\t1\t2\r\ny\t\t4\r\n\r\n"
      "------------------\r\nEnd KcCellset Dump\r\n------------------\r\n";
  EXPECT_EQ(dump, expected);

  // A new cellset, with no axes and no bounds, writes nothing at all, not even its banner.
  CellsetHolder unbound;
  ::testing::internal::CaptureStderr();
  unbound->Dump();
  EXPECT_EQ(::testing::internal::GetCapturedStderr(), "");
}

TEST(Cellset, DumpLinesAreCutAtTheDebuggerLimit) {
  KcMember member;
  member.SetCaption(CString('c', 2000));
  ::testing::internal::CaptureStderr();
  member.Dump();
  const std::string dump = ::testing::internal::GetCapturedStderr();
  // The search from the end skips the banner lines. "Caption = " takes 10 of the 1023 characters,
  // so 1013 of the 2000 caption letters remain, and the name and unique name are cut off.
  const std::string last = dump.substr(dump.rfind("Caption = "));
  EXPECT_EQ(last.size(), 1023u + 1) << "1023 characters and the added line break";
}

// The record of a cellset with one axis of one position holding one member,
// filter axis empty.
Bytes SmallCellsetRecord() {
  // Each short string is a length byte and its characters. Description, name and unique name come
  // in that order, followed by the member's own list of children: a version and a 16-bit count,
  // here 0.
  const Bytes member = Cat({kVersion, {4}, Text("desc"), {4}, Text("name"), {3}, Text("[u]"),
                            kVersion, {0, 0}});
  // The position's version, its member list's version, the count 1 with the low byte first, then
  // the member.
  const Bytes position = Cat({kVersion, kVersion, {1, 0}, member});
  const Bytes axis = Cat({kVersion, kVersion, {1, 0}, position, {4}, Text("axis")});
  const Bytes filter = Cat({kVersion, kVersion, {0, 0}, {0}});
  // The filter axis follows the list of axes without a count, since there is always exactly one.
  // Source and text come last.
  return Cat({kVersion, kVersion, {1, 0}, axis, filter, {6}, Text("SELECT"), {4}, Text("text")});
}

TEST(Cellset, RecordIsTheListsOfAxesPositionsAndMembers) {
  CellsetHolder cellset;
  KcAxis* axis = new KcAxis;
  axis->SetName("axis");
  KcPosition* position = new KcPosition;
  KcMember* member = new KcMember;
  member->SetDescription("desc");
  member->SetName("name");
  member->SetUniqueName("[u]");
  member->SetCaption("not stored");
  member->SetValue("not stored");
  position->GetMembers()->AddTail(member);
  axis->GetPositions()->AddTail(position);
  cellset->GetAxes()->AddTail(axis);
  cellset->SetSource("SELECT");
  cellset->SetText("text");
  cellset->CalcBounds();  // one axis: no bounds; bounds are never stored anyway
  // Caption and value were set to "not stored", so if either were written the bytes would differ.
  EXPECT_EQ(datapak_test::Store([&](CArchive& ar) { cellset->Serialize(ar); }), SmallCellsetRecord());
}

TEST(Cellset, RoundTripKeepsAxesFilterSourceAndTextButNotBoundsCellsOrCaptions) {
  CellsetHolder written;
  FillExample(written.p);
  KcAxis* source = NewAxis("", {{"2024"}});
  // The filter axis copies the positions, so the source axis can be deleted before the cellset is
  // written. The name is set afterwards and stands whatever the copy does with names.
  written->GetFilterAxis()->CopyFrom(source);
  written->GetFilterAxis()->SetName("slicer");
  delete source;
  written->SetSource("SELECT sales");
  written->SetText("some text");
  const Bytes bytes = datapak_test::Store([&](CArchive& ar) { written->Serialize(ar); });

  CellsetHolder read;
  datapak_test::Load(bytes, [&](CArchive& ar) { read->Serialize(ar); });
  ASSERT_EQ(read->GetAxes()->GetCount(), 2);
  EXPECT_EQ(read->GetAxes()->GetHead()->GetName(), "columns");
  EXPECT_EQ(NamesOf(read->GetAxes()->GetHead()), (std::vector<std::string>{"a-name", "b-name"}));
  EXPECT_EQ(NamesOf(read->GetAxes()->GetTail()), (std::vector<std::string>{"x-name", "y-name"}));
  EXPECT_EQ(read->GetFilterAxis()->GetName(), "slicer");
  EXPECT_EQ(NamesOf(read->GetFilterAxis()), (std::vector<std::string>{"2024-name"}));
  EXPECT_EQ(read->GetSource(), "SELECT sales");
  EXPECT_EQ(read->GetText(), "some text");
  // Reading restores the axes but does not calculate bounds from them. Code that wants cells in a
  // cellset it has read has to set bounds first.
  EXPECT_EQ(read->GetAxesCount(), 0);
  EXPECT_EQ(read->GetCellCount(), 0);
  const KcMember* member = read->GetAxes()->GetHead()->GetPositions()->GetHead()->GetMembers()->GetHead();
  EXPECT_EQ(member->GetUniqueName(), "[a]");
  EXPECT_EQ(member->GetDescription(), "a-description");
  EXPECT_TRUE(member->GetCaption().IsEmpty());
  EXPECT_TRUE(member->GetValue().IsEmpty());
  // Writing what was read gives the same bytes.
  EXPECT_EQ(datapak_test::Store([&](CArchive& ar) { read->Serialize(ar); }), bytes);
}

// A member record whose children nest `depth` levels below it.
Bytes NestedMemberRecord(int depth) {
  // The innermost member has no children; each pass of the loop wraps the record so far as the
  // single child of a new member. Depth 2 gives a chain of three members.
  Bytes record = Cat({kVersion, {0}, {1}, Text("n"), {0}, kVersion, {0, 0}});
  for (int level = 0; level < depth; ++level)
    record = Cat({kVersion, {0}, {1}, Text("n"), {0}, kVersion, {1, 0}, record});
  return record;
}

TEST(Cellset, MemberCopiesItsChildrenButNotCaptionOrParent) {
  KcMember read;
  datapak_test::Load(NestedMemberRecord(2), [&](CArchive& ar) { read.Serialize(ar); });
  read.SetCaption("caption");
  read.SetValue("value");
  // Any non-null address will do here: the test only compares the clone's parent with null and
  // does not follow the pointer.
  read.SetParent(reinterpret_cast<KcLevel*>(&read));

  KcMember* clone = read.Clone();
  EXPECT_EQ(clone->GetName(), "n");
  EXPECT_EQ(clone->GetValue(), "value");
  EXPECT_TRUE(clone->GetCaption().IsEmpty());
  EXPECT_EQ(clone->GetParent(), nullptr);
  ASSERT_EQ(clone->GetMembers()->GetCount(), 1);
  EXPECT_EQ(clone->GetMembers()->GetHead()->GetMembers()->GetCount(), 1);
  // Equal bytes show that the whole chain of children was copied, not just the first level.
  EXPECT_EQ(datapak_test::Store([&](CArchive& ar) { clone->Serialize(ar); }), NestedMemberRecord(2));
  delete clone;
}

TEST(Cellset, CloneCopiesTheModelButNotBoundsOrCells) {
  CellsetHolder cellset;
  FillExample(cellset.p);
  cellset->SetSource("q");
  KcCellset* clone = cellset->Clone();
  EXPECT_EQ(clone->GetAxes()->GetCount(), 2);
  EXPECT_EQ(clone->GetSource(), "q");
  EXPECT_EQ(clone->GetCellCount(), 0);
  // The clone comes with one reference that belongs to the caller. It becomes 2 here and the two
  // releases bring it to 0, after which the clone must not be used.
  EXPECT_EQ(clone->AddRef(), 2u);
  EXPECT_EQ(clone->Release(), 1u);
  EXPECT_EQ(clone->Release(), 0u);
}

TEST(Cellset, OtherRecordVersionsRaiseTheUserException) {
  Bytes record = SmallCellsetRecord();
  // Only the low byte changes, so a version that shares the high byte is refused as well.
  record[0] = 0x01;  // version 0x0101
  CellsetHolder cellset;
  EXPECT_TRUE(Raises<CUserException>(
      [&] { datapak_test::Load(record, [&](CArchive& ar) { cellset->Serialize(ar); }); }));
}

TEST(Cellset, ListsLongerThanTheirRecordCountsAreNotWritten) {
  KcPosition position;
  // The count in the record has 16 bits, so 65536 would be written as 0 and a reader would take
  // the members for the next field. Storing raises an exception instead.
  for (int i = 0; i < 0x10000; ++i) position.GetMembers()->AddTail(new KcMember);
  EXPECT_TRUE(Raises<CArchiveException>(
      [&] { datapak_test::Store([&](CArchive& ar) { position.Serialize(ar); }); }));
}

}  // namespace
