// The element-action dialog driven by korbench --script on the sample world:
// the scene editor's Events command on a selected node, a jump chosen on
// the perform-action page and applied as the node's built-in Click method
// (saved, compiled, and taken back by one Undo), and an empty scene refused
// with the dialog left open.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "client/korbench/tests/script_sections.h"
#include "client/korbench/tests/studio_script_test.h"

namespace KORVANE_FILE_NAMESPACE {

using korvane::test::Sections;

class EventActionsScript : public korvane::test::StudioScriptTest {
 protected:
  std::string Tool(const std::string& arguments) {
    return korvane::test::RunCommand(Environment() + std::string(KORVANE_OUTPUT_DIR) + "/korproj " + arguments +
                                     " 2>&1")
        .output;
  }
  // The lines of the text that begin with the prefix.
  static std::vector<std::string> LinesWith(const std::string& text, const std::string& prefix) {
    std::vector<std::string> found;
    size_t start = 0;
    while (start < text.size()) {
      size_t end = text.find('\n', start);
      if (end == std::string::npos) end = text.size();
      if (text.compare(start, prefix.size(), prefix) == 0) found.push_back(text.substr(start, end - start));
      start = end + 1;
    }
    return found;
  }
};

// The scene editor opened on the node Text of Scene1, then its Events.
const char* const kOpenOnText =
    "select bar:World/#17133 demo.kpx>Scenes>Scene1>Level1>Text\n"
    "key bar:World/#17133 Return\n"
    "wait-idle\n"
    "command 47077\n";

TEST_F(EventActionsScript, AJumpAppliedOnClickIsSavedCompiledAndUndoneInOneStep) {
  const std::string project = Sample();
  const std::string jump = std::string(kOpenOnText) +
                           "dump windows dialog\n"
                           "select dialog/#7196 Click\n"
                           "select dialog/#17016/#7136 Jump to a new location\n"
                           "select dialog/#17016/#17019/#7027 Customers\n"
                           "click dialog/#1 5 5\n"
                           "wait-idle\n";
  // Applied and saved.
  const korvane::test::StudioRun saved = RunStudio(jump + "command 57603\n", "\"" + project + "\"");
  ASSERT_EQ(saved.status, 0) << saved.output;
  const std::vector<std::string> sections = Sections(saved.output);
  ASSERT_GE(sections.size(), 5u) << saved.output;
  // The dialog: its caption, the two tabs' pages and the jump page as a
  // child of the perform-action page.
  EXPECT_NE(sections[4].find("\"Element Action\""), std::string::npos) << sections[4];
  EXPECT_EQ(LinesWith(Tool("open \"" + project + "\" --dump --nodes"), "method "),
            std::vector<std::string>{"method Scene1 Text Click 1 "});
  const std::string compiled = Tool("compile \"" + project + "\" --events");
  const std::vector<std::string> events = LinesWith(compiled, "event Scene1 Text Click");
  ASSERT_EQ(events.size(), 1u) << compiled;
  EXPECT_NE(compiled.find("Customers"), std::string::npos) << compiled;

  // Applied, undone before saving: no method is left.
  const std::string again = Sample();
  const korvane::test::StudioRun undone =
      RunStudio(jump + "command 57643\nwait-idle\ncommand 57603\n", "\"" + again + "\"");
  ASSERT_EQ(undone.status, 0) << undone.output;
  EXPECT_EQ(LinesWith(Tool("open \"" + again + "\" --dump --nodes"), "method "), std::vector<std::string>{});
}

TEST_F(EventActionsScript, AJumpWithoutASceneIsRefusedAndTheDialogStaysOpen) {
  const std::string project = Sample();
  const korvane::test::StudioRun run = RunStudio(std::string(kOpenOnText) +
                                                     "select dialog/#7196 Click\n"
                                                     "select dialog/#17016/#7136 Jump to a new location\n"
                                                     "type dialog/#17016/#17019/#7027 X\n"
                                                     "key dialog/#17016/#17019/#7027/Edit BackSpace\n"
                                                     "click dialog/#1 5 5\n"
                                                     "wait-idle\n"
                                                     "dump windows dialog\n"
                                                     "click dialog/#2 5 5\n"
                                                     "wait-idle\n"
                                                     "command 57603\n",
                                                 "\"" + project + "\"");
  ASSERT_EQ(run.status, 0) << run.output;
  EXPECT_NE(run.output.find("message Please supply a value"), std::string::npos) << run.output;
  const std::vector<std::string> sections = Sections(run.output);
  ASSERT_GE(sections.size(), 11u) << run.output;
  EXPECT_NE(sections[10].find("\"Element Action\""), std::string::npos) << sections[10];
  EXPECT_EQ(LinesWith(Tool("open \"" + project + "\" --dump --nodes"), "method "), std::vector<std::string>{});
}

}  // namespace KORVANE_FILE_NAMESPACE
