// The scene editor's in-place text editor, driven by korbench --script on
// the sample world: it grows with its lines, undoes its own typing and
// grows the font.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "client/korbench/tests/script_sections.h"
#include "client/korbench/tests/studio_script_test.h"

namespace KORVANE_FILE_NAMESPACE {

using korvane::test::Sections;

class InPlaceEditorScript : public korvane::test::StudioScriptTest {};

// The editor's line in a "dump windows view" section.
std::string EditorLine(const std::string& section) {
  const size_t at = section.find("KcInPlaceTextEdit #8104 ");
  return at == std::string::npos ? std::string() : section.substr(at, section.find(" focus", at) - at);
}

// Text1 at the new scene's centre edited in place: two more lines grow the
// editor from 29 to 59 pixels about its middle (the text's anchor), its
// width fitted about its middle to the longest line (the text's automatic
// width); Undo takes back the last key typed; Grow Font makes 12
// points 14; the end is one "Edit Text".
TEST_F(InPlaceEditorScript, TheEditorGrowsWithItsLinesAndUndoesItsOwnTyping) {
  const std::vector<std::string> script = {
      "menu Insert>New Scene",                     // 0
      "key dialog Return",                         // 1
      "command 41000",                             // 2 Text1
      "dblclick view 279 117",                     // 3
      "dump windows view",                         // 4
      "key view/#8104 End Return a Return b",      // 5
      "dump windows view",                         // 6
      "command 57643",                             // 7 the editor's undo
      "dump windows view",                         // 8
      "command 32775",                             // 9 grow the font
      "click view 500 200",                        // 10
      "click view 279 117",                        // 11
      "dump selection",                            // 12
      "dump undo",                                 // 13
  };
  std::string text;
  for (const std::string& line : script) text += line + "\n";
  const korvane::test::StudioRun run = RunStudio(text, "\"" + Sample() + "\"");
  const std::vector<std::string> sections = Sections(run.output);
  ASSERT_EQ(sections.size(), script.size()) << run.output;
  EXPECT_EQ(EditorLine(sections[4]), "KcInPlaceTextEdit #8104 \"Text\" 554,339,605,368") << sections[4];
  EXPECT_EQ(EditorLine(sections[6]), "KcInPlaceTextEdit #8104 \"Text\\na\\nb\" 560,325,598,384") << sections[6];
  EXPECT_EQ(EditorLine(sections[8]), "KcInPlaceTextEdit #8104 \"Text\\na\\n\" 560,325,598,384") << sections[8];
  EXPECT_NE(sections[12].find("\n  prop 0.5 14 | 14\tFont.Size\n"), std::string::npos) << sections[12];
  EXPECT_EQ(sections[13].rfind("undo Edit Text\nundo Insert Text\n", 0), 0u) << sections[13];
}

}  // namespace KORVANE_FILE_NAMESPACE
