// The property sheet's rules that need no window: the characters that end
// a formula's word and what a double click selects, the rows built from a
// property tree, and the file-dialog filter of a path property.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "client/korbench/propsheet/property_controls.h"
#include "client/korbench/propsheet/property_sheet.h"
#include "client/korbench/tests/test_object.h"
#include "resources/korbenchres/resource.h"
#include "resources/sharedres/resource.h"

namespace KORVANE_FILE_NAMESPACE {

using korbench_test::ObjectHolder;
using korbench_test::TestObject;

TEST(PropertyEditWnd, TheFormulaDelimitersAreExactlyTheListedCharacters) {
  const std::set<int> delimiters = {0,  9,  32, 33, 34, 37, 38, 39, 40, 41, 42, 43, 44,  45,  46,
                                    47, 60, 61, 62, 91, 93, 94, 123, 124, 125, 126};
  for (int character = 0; character < 256; ++character)
    EXPECT_EQ(KcPropertyEditWnd::IsFormulaDelimiter(character), delimiters.count(character) == 1) << character;
}

TEST(PropertyEditWnd, ADoubleClickSelectsTheWordTheDelimiterOrTheTokenBeforeABlank) {
  const CString formula = "=Sum(Sales * 2)";
  struct Case {
    CString text;
    int at;
    int start;
    int end;
  };
  const std::vector<Case> cases = {
      {formula, 7, 5, 10},                  // a letter of the column name: the name
      {formula, 11, 11, 12},                // the asterisk alone
      {formula, 10, 5, 10},                 // the blank after the name: the name
      {formula, 12, 11, 12},                // the blank after the asterisk: the asterisk
      {formula, 1, 1, 4},                   // inside the function's name
      {formula, 40, 0, formula.GetLength()},  // beyond the text: all of it
      {"  x", 0, 0, 0},                     // a blank with nothing before it: the caret at the start
      {"a_b$c", 2, 0, 5},                   // underscore and dollar sign belong to a word
  };
  for (const Case& c : cases) {
    int start = -1;
    int end = -1;
    KcPropertyEditWnd::FindWordAt(c.text, c.at, start, end);
    EXPECT_EQ(start, c.start) << c.text << " at " << c.at;
    EXPECT_EQ(end, c.end) << c.text << " at " << c.at;
  }
}

TEST(PropertySheetRows, GroupsFollowTheirParentsAndEmptyGroupsAndHiddenPropertiesGetNoRow) {
  ObjectHolder object;
  KcPropertyInfoDLP infos;
  ASSERT_TRUE(object->FillPropertyInfos(&infos));
  // A hidden property and an empty group.
  auto* hidden = new KcPropertyInfo("Hidden", 90, SFString, VT_BSTR);
  hidden->SetPublic(false);
  infos.AddTail(hidden);
  hidden->Release();
  auto* empty = new KcPropertyInfo("Empty", 91, CFInterface, VT_DISPATCH);
  infos.AddTail(empty);
  empty->Release();
  std::vector<KcPropertySheetItem> rows;
  bool treeMode = false;
  ASSERT_TRUE(KcPropertySheet::BuildRows(&infos, 0, rows, treeMode));
  EXPECT_TRUE(treeMode);
  std::vector<std::string> paths;
  for (const KcPropertySheetItem& row : rows) paths.emplace_back(row.info->GetPathName());
  const std::vector<std::string> expected = {"Visible",      "Width",       "Name",        "Fill",     "Fill.Color",
                                             "Fill.Visible", "Fill.Pattern", "ToolTipText", "Caption",  "Location",
                                             "Vertices",     "Percent"};
  EXPECT_EQ(paths, expected);
  EXPECT_TRUE(rows[3].hasChildren);
  EXPECT_FALSE(rows[3].expanded);
  EXPECT_TRUE(rows[4].isChild && rows[4].depth == 1 && !rows[4].isLast);
  EXPECT_TRUE(rows[6].isLast);
  EXPECT_FALSE(rows[2].isLast);
  EXPECT_TRUE(rows.back().isLast);
  for (KcPropertySheetItem& row : rows) row.info->Release();

  // Without groups the sheet is a flat list.
  KcPropertyInfoDLP flat;
  auto* width = new KcPropertyInfo("Width", 2, SFFloat, VT_R8);
  flat.AddTail(width);
  width->Release();
  std::vector<KcPropertySheetItem> flatRows;
  treeMode = false;
  ASSERT_TRUE(KcPropertySheet::BuildRows(&flat, 0, flatRows, treeMode));
  EXPECT_FALSE(treeMode);
  ASSERT_EQ(flatRows.size(), 1u);
  for (KcPropertySheetItem& row : flatRows) row.info->Release();
}

TEST(FilterSelector, TheClassAndDispatchIdPickTheFilter) {
  struct Case {
    UINT kind;
    LONG id;
    const char* name;
    UINT filter;
  };
  const std::vector<Case> cases = {
      {18078, 5, "Picture", IDS_PICTURE_FILE_FILTER},       {18078, 6, "Other", IDS_ALL_FILES_FILTER},
      {18106, 8, "Picture", IDS_PICTURE_FILE_FILTER},       {18106, 11, "Down", IDS_PICTURE_FILE_FILTER},
      {18106, 12, "Other", IDS_ALL_FILES_FILTER},           {18075, 108, "ImageSource", IDS_PICTURE_FILE_FILTER},
      {18075, 108, "Other", IDS_ALL_FILES_FILTER},          {18078, 108, "ImageSource", IDS_ALL_FILES_FILTER},
      {18102, 0, "FileName", IDS_MOVIE_FILE_FILTER},        {18100, 0, "FileName", IDS_DOCUMENT_FILE_FILTER},
      {18172, 1, "FileName", IDS_ANIMATED_GIF_FILTER},      {18075, 5, "Picture", IDS_ALL_FILES_FILTER},
  };
  for (const Case& c : cases) {
    auto* object = new TestObject(c.kind);
    auto* info = new KcPropertyInfo(c.name, c.id, SFPath, VT_BSTR);
    EXPECT_EQ(KcFilterSelector(object, info).GetFilterId(), c.filter) << c.kind << " " << c.id << " " << c.name;
    info->Release();
    object->Release();
  }
  EXPECT_EQ(KcFilterSelector(nullptr, nullptr).GetFilterId(), static_cast<UINT>(IDS_ALL_FILES_FILTER));
}

}  // namespace KORVANE_FILE_NAMESPACE
