// The property sheet driven by korbench --script on the sample world: a
// group row opens on the way to a path, a click in a colour row's Value
// cell opens the colour control and a chosen colour paints the rectangle
// and undoes and redoes; formulas store, a formula that does not parse
// shows "=ERR" and its error, Escape stores nothing, a typed character
// opens the editor holding just that character and F2 stores it and moves
// to the formula bar; the font and truth-value
// rows open the list control; two selected rectangles take one colour.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include <sys/wait.h>

#include <fstream>
#include <iterator>
#include <sstream>

#include "client/korbench/tests/script_sections.h"
#include "client/korbench/tests/studio_on_screen.h"
#include "client/korbench/tests/studio_pictures.h"
#include "client/korbench/tests/studio_script_test.h"
#include "platform/user/tests/x_server.h"

namespace KORVANE_FILE_NAMESPACE {

using korvane::test::FindPropertyRow;
using korvane::test::PropertyRow;
using korvane::test::Sections;

// The tests here share one pattern: a script drives the program, its output is cut into sections,
// and the checks pick a section by the position of the script line that produced it. The section
// count is asserted before any indexing. Where a script needs a value that an earlier run must
// find first, such as a cell's place, the test runs the program again from the start.
class PropertySheetScript : public korvane::test::StudioScriptTest {
 protected:
  // Ends the last line with a newline too, so {"a", "b"} becomes "a\nb\n".
  std::string Script(const std::vector<std::string>& lines) {
    std::string text;
    for (const std::string& line : lines) text += line + "\n";
    return text;
  }
};

// The inner quotes are part of the script text, because the bar's name holds a space; the Palette
// paths below have none and go unquoted. The number after # picks the child window, here the
// KcPropertySheet that the first test looks for in its window dump.
const std::string kSheet = "\"bar:Object Inspector/#7155\"";
// The plain text editor, which the dump in the formula test shows as KcPropertyEditCtrl #514.
// Typing goes to the sheet to open it, but Return, Escape and F2 are sent to this window.
const std::string kEdit = "\"bar:Object Inspector/#514\"";
const std::string kColour = "\"bar:Object Inspector/#257\"";
const std::string kList = "\"bar:Object Inspector/#515\"";


// Counts pixels that are exactly 0xFF0000, so edge pixels blended with another colour are left
// out. A picture that does not load gives -1, not 0.
int CountRed(const std::string& path) {
  korvane::test::Picture picture;
  if (!picture.Load(path)) return -1;
  int red = 0;
  for (int y = 0; y < picture.height; ++y)
    for (int x = 0; x < picture.width; ++x) red += picture.At(x, y) == 0xFF0000 ? 1 : 0;
  return red;
}

// Gives "x y" in the form a click line takes, with integer halves: left 100, right 201, top 40,
// bottom 60 becomes "150 50".
std::string CellCentre(const PropertyRow& r) {
  return std::to_string((r.left + r.right) / 2) + " " + std::to_string((r.top + r.bottom) / 2);
}

// Takes up sections 0 to 2 of a script that starts with it, so lines appended after it count from
// 3. The drag spans 196 by 148 pixels, which leaves the limit of 5000 red pixels used below well
// under a filled rectangle's area.
const std::vector<std::string> kRectangle = {
    "select bar:Palette/SysTabControl32 Basic",
    "select bar:Palette/#21210 Rectangle",
    "drag view 30 30 226 178",
};

TEST_F(PropertySheetScript, AColourChosenInTheCellPaintsTheRectangleAndUndoes) {
  // The quotes keep a path with spaces in one piece; the last test also pastes this string into a
  // shell command.
  const std::string project = "\"" + Sample() + "\"";
  // The first run finds the colour row's cell, once its group is open.
  std::vector<std::string> first = kRectangle;
  // These become sections 3 to 6. The properties are dumped before and after the colour row is
  // selected, so the two dumps show the group closed and then open.
  first.insert(first.end(), {"dump windows \"bar:Object Inspector\"", "dump properties",
                             "select " + kSheet + " FillStyle.ForegroundColor", "dump properties"});
  const korvane::test::StudioRun found = RunStudio(Script(first), project);
  std::vector<std::string> sections = Sections(found.output);
  // Must be an ASSERT: with fewer sections than script lines, the indexing below would run past
  // the end of the vector.
  ASSERT_EQ(sections.size(), first.size()) << found.output;
  EXPECT_NE(sections[3].find("KcPropertySheet #7155"), std::string::npos) << sections[3];
  PropertyRow row;
  EXPECT_TRUE(FindPropertyRow(sections[4], "Name", row) && row.text == "Rectangle1") << sections[4];
  // A row inside a closed group is not in the dump at all, so its absence here shows that the
  // later select opened the group.
  EXPECT_FALSE(FindPropertyRow(sections[4], "FillStyle.ForegroundColor", row)) << sections[4];
  // Fills in the cell rectangle from which the click and the divider drags of the second script
  // are built, so the test cannot go on without it.
  ASSERT_TRUE(FindPropertyRow(sections[6], "FillStyle.ForegroundColor", row)) << sections[6];
  PropertyRow width;
  ASSERT_TRUE(FindPropertyRow(sections[6], "Width", width)) << sections[6];

  const std::string before = folder + "/before.png";
  const std::string after = folder + "/after.png";
  const std::string undone = folder + "/undone.png";
  const std::string redone = folder + "/redone.png";
  const auto cell = [](const PropertyRow& r) {
    return std::to_string((r.left + r.right) / 2) + " " + std::to_string((r.top + r.bottom) / 2);
  };
  std::vector<std::string> second = kRectangle;
  // The numbers on the right are section indexes, so a line put in the middle shifts all later
  // ones and the checks that use them. The second divider drag starts at row.left - 40, where the
  // first one left the divider; started elsewhere it would miss it.
  second.insert(second.end(), {
                                  "png view " + before,                                      // 3
                                  "select " + kSheet + " FillStyle.ForegroundColor",         // 4
                                  "click " + kSheet + " " + cell(row),                       // 5
                                  "dump windows \"bar:Object Inspector\"",                   // 6
                                  "select " + kColour + " Red",                              // 7
                                  "key " + kColour + " Return",                              // 8
                                  "dump properties",                                         // 9
                                  "png view " + after,                                       // 10
                                  "menu Edit>Undo",                                          // 11
                                  "png view " + undone,                                      // 12
                                  "menu Edit>Redo",                                          // 13
                                  "png view " + redone,                                      // 14
                                  "dump undo",                                               // 15
                                  "drag " + kSheet + " " + std::to_string(row.left) + " 5 " +
                                      std::to_string(row.left - 40) + " 5",                  // 16
                                  "dump properties",                                         // 17
                                  "drag " + kSheet + " " + std::to_string(row.left - 40) + " 5 0 5",  // 18
                                  "dump properties",                                         // 19
                              });
  // This run draws the rectangle anew with the same steps on the same project, which is why cell
  // positions measured in the first run still fit.
  const korvane::test::StudioRun run = RunStudio(Script(second), project);
  sections = Sections(run.output);
  ASSERT_EQ(sections.size(), second.size()) << run.output;
  // Dumped after the click and before a colour is chosen, while the colour control is still open.
  EXPECT_NE(sections[6].find("KcPropertyColorCtrl #257"), std::string::npos) << sections[6];
  PropertyRow stored;
  EXPECT_TRUE(FindPropertyRow(sections[9], "FillStyle.ForegroundColor", stored) && stored.text == "Red") << sections[9];
  // The limit is 100 rather than 0, so a few pure red pixels elsewhere in the view do not matter.
  EXPECT_LT(CountRed(before), 100);
  EXPECT_GT(CountRed(after), 5000);
  EXPECT_LT(CountRed(undone), 100);
  EXPECT_GT(CountRed(redone), 5000);
  // rfind with position 0 tests for a prefix: the first line of the history must be this edit. The
  // newline in the text makes the whole line match, not just its beginning.
  EXPECT_EQ(sections[15].rfind("undo Edit Property: FillStyle.ForegroundColor\n", 0), 0u) << sections[15];
  // The divider dragged 40 pixels left moves every Value cell's left edge.
  int moved = 0;
  for (const char* path : {"Name", "Width", "FillStyle.ForegroundColor"}) {
    PropertyRow dragged;
    ASSERT_TRUE(FindPropertyRow(sections[17], path, dragged)) << sections[17];
    // If the colour cell began at 200, each of these cells must now begin between 158 and 162.
    EXPECT_NEAR(dragged.left, row.left - 40, 2) << path;
    ++moved;
  }
  EXPECT_EQ(moved, 3);
  // Dragged to the far left it stops at the scroll bar's width (16) + 2.
  PropertyRow stopped;
  ASSERT_TRUE(FindPropertyRow(sections[19], "Name", stopped)) << sections[19];
  EXPECT_EQ(stopped.left, 18) << sections[19];
}

TEST_F(PropertySheetScript, FormulasStoreMarkErrorsAndEscapeStoresNothing) {
  const std::string project = "\"" + Sample() + "\"";
  std::vector<std::string> script = kRectangle;
  // The history is dumped at 13 and again at 18, with nothing but the abandoned edit of Width
  // between them. Width is selected again at 19 so that the next typed character starts a fresh
  // edit.
  script.insert(script.end(), {
                                  "select " + kSheet + " Width",     // 3
                                  "type " + kSheet + " =1 + 1",      // 4 a typed "=" opens the editor
                                  "key " + kEdit + " Return",        // 5
                                  "dump properties",                 // 6
                                  "dump selection",                  // 7
                                  "select " + kSheet + " Height",    // 8
                                  "type " + kSheet + " =nonsense(",  // 9
                                  "key " + kEdit + " Return",        // 10
                                  "dump properties",                 // 11
                                  "dump output",                     // 12
                                  "dump undo",                       // 13
                                  "select " + kSheet + " Width",     // 14
                                  "type " + kSheet + " 5",           // 15
                                  "key " + kEdit + " Escape",        // 16
                                  "dump properties",                 // 17
                                  "dump undo",                       // 18
                                  "select " + kSheet + " Width",     // 19
                                  "type " + kSheet + " 7",           // 20
                                  "dump windows " + kEdit,            // 21
                                  "key " + kEdit + " F2",            // 22
                                  "dump windows frame/#36888",       // 23
                                  "dump properties",                 // 24
                              });
  const korvane::test::StudioRun run = RunStudio(Script(script), project);
  const std::vector<std::string> sections = Sections(run.output);
  ASSERT_EQ(sections.size(), script.size()) << run.output;
  PropertyRow row;
  // The row shows the formula as it was typed, not its result 2; the result is checked through the
  // box below.
  EXPECT_TRUE(FindPropertyRow(sections[6], "Width", row) && row.text == "=1 + 1") << sections[6];
  // The formula's value reaches the scene: the box is 2 inches wide.
  double left = 0, bottom = 0, right = 0, top = 0;
  const size_t box = sections[7].find(" box ");
  ASSERT_NE(box, std::string::npos) << sections[7];
  // " box " is five characters long, so box + 5 points at the first number. From " box
  // 0.5,1,2.5,2" the scan reads left 0.5 and right 2.5, a width of 2. All four numbers must be
  // read for the scan to count.
  ASSERT_EQ(std::sscanf(sections[7].c_str() + box + 5, "%lf,%lf,%lf,%lf", &left, &bottom, &right, &top), 4) << sections[7];
  EXPECT_NEAR(right - left, 2.0, 0.02) << sections[7];
  // The typed formula never closes its parenthesis. The row then shows the error mark instead of
  // the text that was entered.
  EXPECT_TRUE(FindPropertyRow(sections[11], "Height", row) && row.text == "=ERR") << sections[11];
  // The newline put in front lets the search for a line start also match the very first line of
  // the output.
  EXPECT_NE(("\n" + sections[12]).find("\n1 Error: "), std::string::npos) << sections[12];
  // Escape: neither the row nor the history changed.
  EXPECT_TRUE(FindPropertyRow(sections[17], "Width", row) && row.text == "=1 + 1") << sections[17];
  // The whole dumps are compared, so an added, removed or renamed entry would show up.
  EXPECT_EQ(sections[18], sections[13]);
  // A typed character opens the editor holding exactly that character.
  EXPECT_EQ(sections[21].rfind("KcPropertyEditCtrl #514 \"7\" ", 0), 0u) << sections[21];
  // F2 stores it and takes the focus to the formula bar's editor.
  EXPECT_NE(korvane::test::LineWith(sections[23], {"#514", "focus"}), "") << sections[23];
  // No Return was sent after the 7, so the new value can only have come from F2. It replaces the
  // formula that Escape had left in place.
  EXPECT_TRUE(FindPropertyRow(sections[24], "Width", row) && row.text == "7") << sections[24];
}

TEST_F(PropertySheetScript, FontAndTruthValueRowsOpenTheListControl) {
  const std::string project = "\"" + Sample() + "\"";
  // The typed x and T serve to open the editor on the selected row; the font that is stored is
  // then picked from the list by its name.
  const std::vector<std::string> script = {
      "select bar:Palette/SysTabControl32 Basic",         // 0
      "select bar:Palette/#21210 Text",                   // 1
      "drag view 30 30 226 78",                           // 2
      "select " + kSheet + " Font.FontName",              // 3 the group opens
      "type " + kSheet + " x",                            // 4 the editor opens
      "dump windows \"bar:Object Inspector\"",            // 5
      "select " + kList + " DejaVu Sans",                 // 6
      "key " + kList + " Return",                         // 7
      "dump properties",                                  // 8
      "select " + kSheet + " Visible",                    // 9
      "type " + kSheet + " T",                            // 10
      "dump items " + kList,                              // 11
  };
  const korvane::test::StudioRun run = RunStudio(Script(script), project);
  const std::vector<std::string> sections = Sections(run.output);
  ASSERT_EQ(sections.size(), script.size()) << run.output;
  // The dump is taken before a font is picked, while the list control is open.
  EXPECT_NE(sections[5].find("KcPropertyEnumCtrl #515"), std::string::npos) << sections[5];
  PropertyRow row;
  // The chosen item is stored, not the x that opened the list.
  EXPECT_TRUE(FindPropertyRow(sections[8], "Font.FontName", row) && row.text == "DejaVu Sans") << sections[8];
  // Each item's text comes first, before its rectangle.
  std::string texts;
  std::istringstream items(sections[11]);
  // An item line is cut at its tab, so "True" followed by a tab and a rectangle gives "True". The
  // closing "ok" line has no tab: find returns npos and substr keeps the line whole, which is why
  // "ok" is in the expected text.
  for (std::string item; std::getline(items, item);) texts += item.substr(0, item.find('\t')) + "\n";
  EXPECT_EQ(texts, "False\nTrue\nok\n") << sections[11];
}

TEST_F(PropertySheetScript, TwoSelectedRectanglesTakeOneColourAndUndoBringsBothBack) {
  const std::string project = "\"" + Sample() + "\"";
  const std::string after = folder + "/after.png";
  const std::string undone = folder + "/undone.png";
  // The last drag starts on empty ground at 10,10 and ends at 520,200, so it encloses both
  // rectangles and selects them instead of moving one.
  const std::vector<std::string> script = {
      "select bar:Palette/SysTabControl32 Basic",                // 0
      "select bar:Palette/#21210 Rectangle",                     // 1
      "drag view 30 30 226 178",                                 // 2
      "select bar:Palette/#21210 Rectangle",                     // 3
      "drag view 300 30 496 178",                                // 4
      "drag view 10 10 520 200",                                 // 5 both selected
      "dump properties",                                         // 6
      "dump undo",                                               // 7
      "select " + kSheet + " FillStyle.ForegroundColor",         // 8
      "type " + kSheet + " R",                                   // 9
      "select " + kColour + " Red",                              // 10
      "key " + kColour + " Return",                              // 11
      "png view " + after,                                       // 12
      "dump undo",                                               // 13
  };
  const korvane::test::StudioRun run = RunStudio(Script(script), project);
  const std::vector<std::string> sections = Sections(run.output);
  ASSERT_EQ(sections.size(), script.size()) << run.output;
  // With several objects selected the sheet names the selection instead of a single object.
  EXPECT_NE(sections[6].find("object (Selection)"), std::string::npos) << sections[6];
  EXPECT_GT(CountRed(after), 10000);
  const auto lines = [](const std::string& text) {
    int count = 0;
    for (char c : text) count += c == '\n' ? 1 : 0;
    return count;
  };
  // Both dumps come from the same command, so lines that are not entries cancel out and the
  // difference is what the colour edit added. With 4 lines before and 6 after, grown is 2.
  const int grown = lines(sections[13]) - lines(sections[7]);
  // The edit of two rectangles must add at least two lines; the exact number is not fixed here,
  // and the second run undoes as many as were counted.
  EXPECT_GE(grown, 2) << sections[13];
  std::vector<std::string> undo = script;
  // Drops the final history dump, so the undo steps follow directly on the saved picture of the
  // coloured rectangles.
  undo.pop_back();
  for (int step = 0; step < grown; ++step) undo.push_back("menu Edit>Undo");
  undo.push_back("png view " + undone);
  // The number of undo steps is known only from the first run's output, so the whole script is
  // played again with them added. This run writes after.png a second time, which is harmless as
  // its pixels were already counted.
  const korvane::test::StudioRun back = RunStudio(Script(undo), project);
  EXPECT_EQ(Sections(back.output).size(), undo.size()) << back.output;
  EXPECT_LT(CountRed(undone), 100);
}

// The colour script's lines after the rectangle: the cell clicked, Red
// chosen and stored, the view saved.
std::vector<std::string> ColourScript(const PropertyRow& cell, const std::string& png) {
  // The result has nine lines, three for the rectangle and six for the colour. Callers compare the
  // section count with the size of this script, so lines can be added here without touching them.
  std::vector<std::string> script = kRectangle;
  script.insert(script.end(), {"select " + kSheet + " FillStyle.ForegroundColor", "click " + kSheet + " " +
                               CellCentre(cell), "select " + kColour + " Red", "key " + kColour + " Return",
                               "wait-idle", "png view " + png});
  return script;
}

// On an X server the same clicks paint as many red pixels as headless.
TEST_F(PropertySheetScript, OnAnXServerTheColourScriptPaintsAsHeadless) {
  const std::string project = "\"" + Sample() + "\"";
  std::vector<std::string> first = kRectangle;
  // This run serves just to open the group and find the colour cell, whose centre both later runs
  // click.
  first.insert(first.end(), {"select " + kSheet + " FillStyle.ForegroundColor", "dump properties"});
  const korvane::test::StudioRun found = RunStudio(Script(first), project);
  const std::vector<std::string> sections = Sections(found.output);
  ASSERT_EQ(sections.size(), first.size()) << found.output;
  PropertyRow cell;
  ASSERT_TRUE(FindPropertyRow(sections.back(), "FillStyle.ForegroundColor", cell)) << sections.back();

  const std::string headless = folder + "/headless.png";
  const korvane::test::StudioRun plain = RunStudio(Script(ColourScript(cell, headless)), project);
  ASSERT_EQ(Sections(plain.output).size(), ColourScript(cell, headless).size()) << plain.output;
  const int expected = CountRed(headless);
  // Keeps the comparison below meaningful: two unpainted views would otherwise agree. It also
  // makes the allowed difference at least 100 pixels.
  ASSERT_GT(expected, 5000);

  korvane::test::XvfbServer screen;
  ASSERT_TRUE(screen.Start("1280x1024", 1131));
  const std::string onScreen = folder + "/screen.png";
  const std::string scriptPath = folder + "/screen.txt";
  // The stream is a temporary that closes at the end of this statement, so the script is fully
  // written before the program is started to read it.
  std::ofstream(scriptPath) << Script(ColourScript(cell, onScreen));
  // exec puts the program in the shell's place, so the exit status checked below is its own. Its
  // output goes to files in the test folder, and the script's sections are read back from there.
  const std::string command = "exec env KORVANE_HOME=" + folder + "/home TMP=" + folder + "/home/tmp DISPLAY=" +
                              screen.display() + " KORVANE_HEADLESS=0 " + std::string(KORVANE_OUTPUT_DIR) +
                              "/korbench --size 900x700 --script " + scriptPath + " " + project + " >" + folder +
                              "/screen.out 2>" + folder + "/screen.err";
  // The search asks the X server for a window whose name ends in "Korvane Studio"; a hit proves
  // that the program really opened its window on that display.
  const korvane::test::StudioScreenRun run = korvane::test::RunStudioOnScreen(
      command, "DISPLAY=" + screen.display() + " xdotool search --name 'Korvane Studio$' 2>/dev/null");
  screen.Stop();
  EXPECT_FALSE(run.search.empty());
  // WEXITSTATUS has a meaning only after a normal exit, so WIFEXITED is tested first; a run ended
  // by a signal fails here.
  EXPECT_TRUE(WIFEXITED(run.status) && WEXITSTATUS(run.status) == 0);
  std::ifstream in(folder + "/screen.out");
  // The extra parentheses around the first iterator are needed: without them the line would
  // declare a function named output instead of reading the file.
  const std::string output((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  EXPECT_EQ(Sections(output).size(), ColourScript(cell, onScreen).size()) << output;
  const int red = CountRed(onScreen);
  // Allows a difference of 2 percent, rounded down: for 29000 expected pixels, 580 more or fewer.
  EXPECT_NEAR(red, expected, expected / 50) << output;
}

}  // namespace KORVANE_FILE_NAMESPACE
