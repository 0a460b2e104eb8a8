// The scene editor's drawing order, groups, text formatting and clipboard,
// driven by korbench --script on the sample world; the rules behind them
// (the insertion point of a reorder, the font size steps, the size box's
// reading) as tables.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "client/korbench/design/app_clipboard.h"
#include "client/korbench/design/design_view.h"
#include "client/korbench/shell/studio_bars.h"
#include "client/korbench/tests/script_sections.h"
#include "client/korbench/tests/studio_script_test.h"
#include "platform/user/clipboard.h"
#include "resources/korbenchres/resource.h"

namespace KORVANE_FILE_NAMESPACE {

using korvane::test::Sections;

class SceneArrangeScript : public korvane::test::SampleClipboardScriptTest {};

// The node names of a dump selection section, in its order.
std::string NodeNames(const std::string& section) {
  std::string names;
  size_t at = 0;
  while ((at = section.find("node ", at)) != std::string::npos) {
    const size_t nameStart = section.find(' ', section.find(' ', at + 5) + 1) + 1;
    const size_t nameEnd = section.find(' ', nameStart);
    names += (names.empty() ? "" : ",") + section.substr(nameStart, nameEnd - nameStart);
    at = nameEnd;
  }
  return names;
}

// Four rectangles A..D: B one step forward stands after C; B sent to the
// back stands first; two grouped are one composite and ungrouped the two
// again, each one undoable step.
TEST_F(SceneArrangeScript, ReorderingAndGroupingChangeTheDrawingOrderAndTheSelection) {
  const std::vector<std::string> sections = Run({
      "menu Insert>New Scene",                     // 0
      "key dialog Return",                         // 1
      "select bar:Palette/SysTabControl32 Basic",  // 2
      "select bar:Palette/#21210 Rectangle",       // 3
      "drag view 30 30 80 80",                     // 4
      "select bar:Palette/#21210 Rectangle",       // 5
      "drag view 100 30 150 80",                   // 6
      "select bar:Palette/#21210 Rectangle",       // 7
      "drag view 170 30 220 80",                   // 8
      "select bar:Palette/#21210 Rectangle",       // 9
      "drag view 240 30 290 80",                   // 10
      "click view 125 55",                         // 11 B
      "command 47204",                             // 12 forward one step
      "dump selection",                            // 13
      "click view 265 55",                         // 14 D
      "command 47204",                             // 15 already in front
      "command 47203",                             // 16 to the back
      "command 57642",                             // 17
      "dump selection",                            // 18
      "click view 200 300",                        // 19 nothing there
      "command 57642",                             // 20 all again
      "drag view 5 5 160 120",                     // 21 A and B
      "command 47264",                             // 22 no group: disabled
      "command 47263",                             // 23
      "dump selection",                            // 24
      "command 47264",                             // 25
      "dump selection",                            // 26
      "dump undo",                                 // 27
  });
  EXPECT_EQ(NodeNames(sections[13]), "Rectangle2") << sections[13];
  // A, B, C, D: B forward gives A, C, B, D; D to the back D, A, C, B.
  EXPECT_EQ(NodeNames(sections[18]), "Rectangle4,Rectangle1,Rectangle3,Rectangle2") << sections[18];
  EXPECT_EQ(sections[22], "failed: disabled\n");
  EXPECT_EQ(sections[24].rfind("node 0 composite Group1 ", 0), 0u) << sections[24];
  EXPECT_EQ(NodeNames(sections[24]), "Group1");
  EXPECT_EQ(NodeNames(sections[26]), "Rectangle1,Rectangle2") << sections[26];
  // D already in front made no step.
  EXPECT_EQ(sections[27].rfind("undo Ungroup", 0), 0u) << sections[27];
  EXPECT_NE(sections[27].find("undo Group Elements\nundo Reorder Rectangle\nundo Reorder Rectangle\nundo Insert"),
            std::string::npos)
      << sections[27];
}

// Two texts: grown from 12 to 14; the size box's 9.5 gives 9 points; a name
// typed in another case takes the list's spelling; alignment right and
// bottom; then one text at 10 and one at 12 show "10+" in the size box.
TEST_F(SceneArrangeScript, TheFormatBarsFontSizeAndAlignmentApplyToTheSelectedTexts) {
  const std::vector<std::string> sections = Run({
      "menu Insert>New Scene",                     // 0
      "key dialog Return",                         // 1
      "command 41000",                             // 2 Text1
      "command 41000",                             // 3 Text2
      "command 57642",                             // 4
      "command 32775",                             // 5 grow
      "dump selection",                            // 6
      "type bar:Format/#32772 9.5",                // 7
      "command 32772",                             // 8
      "type bar:Format/#32771 dejavu sans mono",   // 9
      "command 32771",                             // 10
      "command 47433",                             // 11 right
      "command 47436",                             // 12 bottom
      "dump selection",                            // 13
      "command 41000",                             // 14 Text3 at 12, alone
      "type bar:Format/#32772 10",                 // 15
      "command 32772",                             // 16
      "command 41000",                             // 17 Text4 at 12
      "command 57642",                             // 18
      "command 40022",                             // 19 shrink: 9→8, 10→9, 12→11
      "command 57643",                             // 20 undo it
      "dump windows bar:Format",                   // 21
      "dump undo",                                 // 22
      "key view ctrl+b",                           // 23 bold by its key
      "dump selection",                            // 24
  });
  EXPECT_NE(sections[6].find("\n  prop 0.5 14 | 14\tFont.Size\n"), std::string::npos) << sections[6];
  EXPECT_NE(sections[24].find("\n  prop 0.6 True | True\tFont.Bold\n"), std::string::npos) << sections[24];
  const std::string& formatted = sections[13];
  EXPECT_EQ(NodeNames(formatted), "Text1,Text2");
  size_t count = 0;
  for (const char* wanted : {"\n  prop 0.5 9 | 9\tFont.Size\n", "\tFont.FontName\n",
                             "\n  prop 10 1 | 1\tHorizontalAlignment\n", "\n  prop 11 2 | 2\tVerticalAlignment\n"}) {
    for (size_t at = formatted.find(wanted); at != std::string::npos; at = formatted.find(wanted, at + 1)) ++count;
  }
  EXPECT_EQ(count, 8u) << formatted;
  EXPECT_NE(formatted.find("DejaVu Sans Mono | DejaVu Sans Mono\tFont.FontName"), std::string::npos) << formatted;
  // Text1 and Text2 at 9, Text3 at 10, Text4 at 12: the smallest with "+".
  EXPECT_NE(sections[21].find("CComboBox #32772 \"9+\""), std::string::npos) << sections[21];
  // The shrink undone waits to be redone.
  EXPECT_NE(sections[22].find("\nredo Properties\n"), std::string::npos) << sections[22];
}

// A rectangle copied and pasted: a second one at the view's centre; both
// deleted: none left. A text copied gives other programs its text. The
// number format of a rectangle puts the FormatNum formula on the
// clipboard, and pasted it becomes a text node.
TEST_F(SceneArrangeScript, CopyPasteAndDeleteGoThroughTheClipboard) {
  const std::vector<std::string> sections = Run({
      "menu Insert>New Scene",                     // 0
      "key dialog Return",                         // 1
      "select bar:Palette/SysTabControl32 Basic",  // 2
      "select bar:Palette/#21210 Rectangle",       // 3
      "drag view 22 30 72 80",                     // 4 0.52 in square
      "command 57634",                             // 5
      "dump status",                               // 6
      "command 57637",                             // 7
      "dump selection",                            // 8
      "command 57642",                             // 9
      "command 57632",                             // 10
      "command 57642",                             // 11
      "dump selection",                            // 12
      "command 57643",                             // 13 undo the delete
      "click view 47 55",                          // 14 Rectangle1
      "command 47485",                             // 15
      "type dialog/#8271 0.00",                    // 16
      "key dialog Return",                         // 17
      "command 57637",                             // 18 the formula as a text
      "dump selection",                            // 19
      "command 41000",                             // 20 Text
      "command 57634",                             // 21
      "dump undo",                                 // 22
  });
  EXPECT_NE(sections[6].find("1 items copied."), std::string::npos) << sections[6];
  // The copy is centred on the view's centre (the origin of a new scene).
  EXPECT_EQ(NodeNames(sections[8]), "Rectangle2") << sections[8];
  EXPECT_NE(sections[8].find(" box -0.2600,-0.2600,0.2600,0.2600\n"), std::string::npos) << sections[8];
  EXPECT_EQ(NodeNames(sections[12]), "") << sections[12];
  EXPECT_NE(sections[19].find("=FormatNum(\"0.00\", number)"), std::string::npos) << sections[19];
  EXPECT_EQ(NodeNames(sections[19]), "Text1") << sections[19];
  EXPECT_EQ(sections[22].rfind("undo Insert Text\nundo Insert Text\nundo Insert Rectangle\n", 0), 0u) << sections[22];
  // The text copied last is on the clipboard as Unicode text.
  const char* before = std::getenv("XDG_RUNTIME_DIR");
  const std::string saved = before != nullptr ? before : "";
  setenv("XDG_RUNTIME_DIR", (folder + "/run").c_str(), 1);
  CString text;
  ASSERT_TRUE(::OpenClipboard(nullptr));
  GetTextFromGlobal(::GetClipboardData(CF_UNICODETEXT), text);
  ::CloseClipboard();
  if (before != nullptr)
    setenv("XDG_RUNTIME_DIR", saved.c_str(), 1);
  else
    unsetenv("XDG_RUNTIME_DIR");
  EXPECT_EQ(std::string(text.GetString()), "Text");
}

TEST(SceneArrangeRules, TheReorderInsertionPointFollowsTheCommand) {
  // Siblings A, B, C, D; the index before which the selected go (-1 the end).
  struct Case {
    UINT command;
    std::vector<bool> selected;
    int expected;
  } cases[] = {
      {ID_BRING_FORWARD, {false, true, false, false}, 3},   // A, C, B, D
      {ID_BRING_FORWARD, {false, false, false, true}, -1},  // D stays last
      {ID_BRING_FORWARD, {false, false, true, false}, -1},  // A, B, D, C
      {ID_SEND_BACKWARD, {false, false, true, false}, 1},   // A, C, B, D
      {ID_SEND_BACKWARD, {true, false, false, false}, 1},   // A stays first
      {ID_BRING_TO_FRONT, {true, false, false, false}, -1},
      {ID_SEND_TO_BACK, {false, false, true, true}, 0},
      {ID_SEND_TO_BACK, {true, false, true, false}, 1},
  };
  for (const Case& c : cases)
    EXPECT_EQ(KcDesignView::GetReorderInsertionIndex(c.command, c.selected), c.expected) << c.command;
}

TEST(SceneArrangeRules, FontSizesGrowAndShrinkByTheStandardSteps) {
  const std::pair<double, double> grow[] = {{11, 12}, {72, 108}, {13, 16}, {14, 16}, {40, 72},
                                            {5, 8},   {48, 72},  {108, 144}};
  for (const auto& [from, to] : grow) EXPECT_EQ(KcDesignView::GrowFontSize(from), to) << from;
  const std::pair<double, double> shrink[] = {{9, 8}, {7.5, 7}, {1, 0.5}, {60, 48}, {100, 72}, {8, 7}, {12, 11}};
  for (const auto& [from, to] : shrink) EXPECT_EQ(KcDesignView::ShrinkFontSize(from), to) << from;
}

TEST(SceneArrangeRules, TheSizeBoxReadsWholePoints) {
  const std::pair<const char*, int> cases[] = {{"10.5", 10}, {"12+", 12}, {" 12 +", 12}, {"", -1},    {"  ", -1},
                                               {"12 pt", -2}, {"x", -2},  {"-3", 0},      {"72", 72}};
  for (const auto& [text, points] : cases) EXPECT_EQ(KcFormatBar::ParsePointSize(text), points) << text;
}

// Text read from a block stops at its end even without a terminating zero.
TEST(SceneArrangeRules, ClipboardTextIsReadWithinItsBlock) {
  HGLOBAL block = ::GlobalAlloc(GMEM_MOVEABLE, 5);
  auto* bytes = static_cast<BYTE*>(::GlobalLock(block));
  const BYTE data[] = {'A', 0, 'B', 0, 'C'};
  std::copy(std::begin(data), std::end(data), bytes);
  ::GlobalUnlock(block);
  CString text;
  EXPECT_TRUE(GetTextFromGlobal(block, text));
  EXPECT_EQ(std::string(text.GetString()), "AB");
  ::GlobalFree(block);
  HGLOBAL made = MakeUnicodeTextBlock("Grüße");
  EXPECT_TRUE(GetTextFromGlobal(made, text));
  EXPECT_EQ(std::string(text.GetString()), "Grüße");
  ::GlobalFree(made);
  EXPECT_FALSE(GetTextFromGlobal(nullptr, text));
}

}  // namespace KORVANE_FILE_NAMESPACE

namespace KORVANE_FILE_NAMESPACE {

// Delete level is disabled while the scene has one level; with two it
// deletes the one shown, as one undoable step.
TEST_F(SceneArrangeScript, DeleteLevelNeedsASecondLevel) {
  const std::vector<std::string> sections = Run({
      "menu Insert>New Scene",  // 0
      "key dialog Return",      // 1
      "command 47083",          // 2 one level: disabled
      "command 47093",          // 3 insert a level
      "key dialog Return",      // 4 with the previous level's contents
      "dump world",             // 5
      "command 47083",          // 6
      "dump world",             // 7
  });
  EXPECT_EQ(sections[2], "failed: disabled\n");
  EXPECT_NE(sections[5].find("scene Scene2 levels 2 "), std::string::npos) << sections[5];
  EXPECT_EQ(sections[6], "ok\n");
  EXPECT_NE(sections[7].find("scene Scene2 levels 1 "), std::string::npos) << sections[7];
}

}  // namespace KORVANE_FILE_NAMESPACE
