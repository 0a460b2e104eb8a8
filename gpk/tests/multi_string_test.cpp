/*
 * Checks how KcMultiString splits one text into items, using the character that stands twice at
 * its end as separator. Text comes from a constructor, SetString or the string resources, and each
 * new text replaces the items and the key character together. A text without the doubled ending
 * leaves the list empty.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "gpk/props/multi_string.h"
#include "resources/sharedres/resource.h"

namespace KORVANE_FILE_NAMESPACE {

// Copies the items, so the result stays valid after the list takes another text.
std::vector<std::string> Items(const KcMultiString& list) {
  std::vector<std::string> items;
  for (int i = 0; i < list.GetSize(); ++i) items.emplace_back(list[i]);
  return items;
}

TEST(MultiString, SplitsAtTheCharacterItEndsWithTwice) {
  using Strings = std::vector<std::string>;
  // In "A||B||" the final pair marks the end while the inner pair encloses an empty item, giving
  // A, empty, B. "A|B|" ends in two different characters and is invalid.
  struct Case {
    const char* text;
    bool valid;
    char keyChar;
    Strings items;
  } cases[] = {
      {"A|B||", true, '|', {"A", "B"}},
      {"A||B||", true, '|', {"A", "", "B"}},
      {"||", true, '|', {""}},
      {"Left;Right;Center;;", true, ';', {"Left", "Right", "Center"}},
      {"A|B|", false, 0, {}},
      {"Jan|Feb|Mar", false, 0, {}},
      {"|", false, 0, {}},
      {"", false, 0, {}},
  };
  for (const Case& c : cases) {
    KcMultiString list(CString(c.text));
    EXPECT_EQ(list.IsValid() != FALSE, c.valid) << c.text;
    EXPECT_EQ(list.GetKeyChar(), c.keyChar) << c.text;
    EXPECT_EQ(Items(list), c.items) << c.text;
  }
}

TEST(MultiString, FindsItemsExactlyOrWithoutCase) {
  const KcMultiString list(CString("Left|Right|Center||"));
  EXPECT_EQ(list.Find("Right"), 1);
  EXPECT_EQ(list.Find("CENTER"), -1);
  EXPECT_EQ(list.FindNoCase("CENTER"), 2);
  EXPECT_EQ(list.FindNoCase("Middle"), -1);
}

TEST(MultiString, ANewTextReplacesTheItems) {
  KcMultiString list(CString("A|B|C||"));
  EXPECT_TRUE(list.SetString("x;y;;"));
  EXPECT_EQ(Items(list), (std::vector<std::string>{"x", "y"}));
  EXPECT_EQ(list.GetKeyChar(), ';');
  // A refused text does not bring back x and y: items and key character are both cleared.
  EXPECT_FALSE(list.SetString("x;y;"));
  EXPECT_TRUE(Items(list).empty());
  EXPECT_EQ(list.GetKeyChar(), 0);
}

TEST(MultiString, LoadsFromTheSharedResources) {
  KcMultiString list(IDS_LINE_TYPE_NAMES);
  EXPECT_EQ(Items(list), (std::vector<std::string>{"Solid", "Dash", "Dot", "DashDot",
                                                   "DashDotDot", "Null"}));
  // The failed load empties the list, and the same object can then load another string.
  EXPECT_FALSE(list.LoadString(1));  // no such string
  EXPECT_TRUE(Items(list).empty());
  EXPECT_TRUE(list.LoadString(IDS_DIMENSION_UNITS));
  EXPECT_EQ(Items(list), (std::vector<std::string>{"in", "\"", "cm", "mm", "pt", "pts", "twip",
                                                   "twips"}));
}

}  // namespace
