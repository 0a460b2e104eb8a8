// The code view's Find and Find Next driven through korbench --script: the
// find dialog opened from the Edit menu searches the world's pseudo code
// forward and back, by letter case (beyond ASCII too) and whole word, round
// the end of the text, and beeps when nothing is there; the found text is
// selected and scrolled into view; after the dialog has gone, Edit > Find
// Next repeats the last search.
#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "client/korbench/tests/script_sections.h"
#include "client/korbench/tests/studio_script_test.h"

namespace KORVANE_FILE_NAMESPACE {

using korvane::test::RunCommand;
using korvane::test::Sections;
using korvane::test::StudioRun;

const std::string kBin = KORVANE_OUTPUT_DIR;

// The position in UTF-16 units (the control's) of the text's byte offset.
long Utf16Position(const std::string& text, size_t bytes) {
  long units = 0;
  for (size_t i = 0; i < bytes; ++i)
    if ((static_cast<unsigned char>(text[i]) & 0xC0) != 0x80) ++units;
  return units;
}

class CodeViewFindScript : public korvane::test::StudioScriptTest {
 protected:
  // The world with the scenes Main, Other and "Größe", each with its Level1.
  std::string World() {
    std::ofstream(folder + "/shop.txt") << "rename-scene Scene1 Main\n"
                                           "insert-scene Other\n"
                                           "insert-scene \"Größe\"\n";
    const std::string project = folder + "/shop/Shop.kpx";
    EXPECT_EQ(RunCommand(Environment() + kBin + "/korproj script " + folder + "/shop.txt --save " + project +
                         " 2>/dev/null")
                  .status,
              0);
    return project;
  }
};

TEST_F(CodeViewFindScript, FindsInThePseudoCodeFromTheDialogAndRepeatsFromTheMenu) {
  const StudioRun run = RunStudio("command 47110\n"                    // 0
                                  "command 47039\n"                    // 1
                                  "wait-idle\n"                        // 2
                                  "dump code\n"                        // 3
                                  "command 47124\n"                    // 4: nothing asked yet
                                  "menu Edit>Find...\n"                // 5
                                  "dump windows dialog\n"              // 6
                                  "type dialog/#1200 GRÖßE.LEVEL\n"    // 7
                                  "click dialog/#1 5 5\n"              // 8
                                  "dump code selection\n"              // 9: Größe.Level
                                  "click dialog/#1202 5 5\n"           // 10: match case
                                  "click dialog/#1 5 5\n"              // 11: beep
                                  "dump code selection\n"              // 12: unchanged
                                  "click dialog/#1202 5 5\n"           // 13
                                  "type dialog/#1200 level\n"          // 14
                                  "click dialog/#1201 5 5\n"           // 15: whole word
                                  "click dialog/#1 5 5\n"              // 16: beep
                                  "click dialog/#1201 5 5\n"           // 17
                                  "click dialog/#1 5 5\n"              // 18
                                  "dump code selection\n"              // 19: Größe's Level
                                  "click dialog/#1 5 5\n"              // 20: Main's
                                  "click dialog/#1 5 5\n"              // 21: Other's
                                  "click dialog/#1 5 5\n"              // 22: round to Größe's
                                  "dump code selection\n"              // 23
                                  "click dialog/#1204 5 5\n"           // 24: up
                                  "click dialog/#1 5 5\n"              // 25: round to Other's
                                  "dump code selection\n"              // 26
                                  "key dialog Escape\n"                // 27
                                  "dump windows dialog\n"              // 28
                                  "menu Edit>Find Next\n"              // 29: up again
                                  "dump code selection\n",             // 30: Main's
                                  "\"" + World() + "\"");
  const std::vector<std::string> sections = Sections(run.output);
  ASSERT_EQ(sections.size(), 31u) << run.output;
  EXPECT_EQ(sections[4], "failed: disabled\n");
  EXPECT_NE(sections[6].find("\"Find\""), std::string::npos) << sections[6];
  EXPECT_NE(sections[6].find("Button #1 \"&Find Next\""), std::string::npos) << sections[6];
  EXPECT_EQ(sections[28], "failed: no window dialog\n");

  const std::string& text = sections[3];
  const size_t shown = text.find('\n') + 1;
  auto at = [&](const std::string& part) {
    const size_t found = text.find(part);
    EXPECT_NE(found, std::string::npos) << part;
    return found == std::string::npos ? -1 : Utf16Position(text, found) - Utf16Position(text, shown);
  };
  const long grosse = at("Größe.Level1");
  const long main = at("Main.Level1");
  const long other = at("Other.Level1");
  auto selection = [](long from, long length, const std::string& selected) {
    return "selection " + std::to_string(from) + " " + std::to_string(from + length) + " " + selected + "\n";
  };

  EXPECT_EQ(sections[9].find("mode rich\n" + selection(grosse, 11, "Größe.Level")), 0u) << sections[9];
  // The found line was far below the first page: the view scrolled to it.
  const size_t first = sections[9].find("first line ");
  ASSERT_NE(first, std::string::npos) << sections[9];
  const int firstLine = std::stoi(sections[9].substr(first + 11));
  int line = 0;
  for (size_t i = shown; i < text.find("Größe.Level1"); ++i) line += text[i] == '\n';
  EXPECT_GT(firstLine, 0);
  EXPECT_LE(firstLine, line);

  // Letter case counted: nothing; whole words only: "Level1" holds no
  // word "level".
  EXPECT_NE(sections[11].find("beep\n"), std::string::npos) << sections[11];
  EXPECT_NE(sections[12].find(selection(grosse, 11, "Größe.Level")), std::string::npos) << sections[12];
  EXPECT_NE(sections[16].find("beep\n"), std::string::npos) << sections[16];

  EXPECT_NE(sections[19].find(selection(grosse + 6, 5, "Level")), std::string::npos) << sections[19];
  EXPECT_NE(sections[23].find(selection(grosse + 6, 5, "Level")), std::string::npos) << sections[23];
  EXPECT_NE(sections[26].find(selection(other + 6, 5, "Level")), std::string::npos) << sections[26];
  EXPECT_NE(sections[30].find(selection(main + 5, 5, "Level")), std::string::npos) << sections[30];
  for (const size_t index : {20u, 21u, 22u, 25u, 29u})
    EXPECT_EQ(sections[index].find("beep"), std::string::npos) << index << ": " << sections[index];
}

}  // namespace KORVANE_FILE_NAMESPACE
