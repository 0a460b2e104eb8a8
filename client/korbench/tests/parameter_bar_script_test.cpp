// The variables bar of a scene frame driven by korbench --script on the
// sample world: a global parameter added is listed and chosen, the link
// button's gesture makes it the formula of a rectangle's default property
// in one undoable edit, and Escape ends a gesture changing nothing.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "client/korbench/tests/script_sections.h"
#include "client/korbench/tests/studio_script_test.h"

namespace KORVANE_FILE_NAMESPACE {

using korvane::test::Sections;

class ParameterBarScript : public korvane::test::StudioScriptTest {};

// The rectangle, then the parameter Speed added through its dialog.
const std::vector<std::string> kPreamble = {
    "select bar:Palette/SysTabControl32 Basic",      // 0
    "select bar:Palette/#21210 Rectangle",           // 1
    "drag view 30 30 126 78",                        // 2
    "select bar:Variables/#47050 Global Parameters", // 3
    "command 47490",                                 // 4
    "type dialog/#7192 Speed",                       // 5
    "click dialog/#1 5 5",                           // 6
    "wait-idle",                                     // 7
    "dump windows bar:Variables",                    // 8
};

std::string ScriptOf(const std::vector<std::string>& lines) {
  std::string text;
  for (const std::string& line : kPreamble) text += line + "\n";
  for (const std::string& line : lines) text += line + "\n";
  return text;
}

TEST_F(ParameterBarScript, TheLinkGestureBindsTheChosenVariableToTheShapesDefaultProperty) {
  const std::string project = Sample();
  const std::vector<std::string> script = {
      "click bar:Variables/#47051 218 11",  // 9 the link button, 8 pixels right of the list
      "click view 60 50",                   // 10 the rectangle
      "dump selection",                     // 11
      "dump undo",                          // 12
  };
  const korvane::test::StudioRun run = RunStudio(ScriptOf(script), "\"" + project + "\"");
  const std::vector<std::string> sections = Sections(run.output);
  ASSERT_EQ(sections.size(), kPreamble.size() + script.size()) << run.output;
  EXPECT_NE(korvane::test::LineWith(sections[8], {"CComboBox #47051 \"Speed\""}), "") << sections[8];
  EXPECT_NE(korvane::test::LineWith(sections[8], {"CComboBox #47050 \"Global Parameters\""}), "") << sections[8];
  EXPECT_EQ(sections[11].rfind("node 37 rectangle Rectangle1 box ", 0), 0u) << sections[11];
  EXPECT_NE(sections[11].find("\n  prop 1 =Speed | "), std::string::npos) << sections[11];
  EXPECT_EQ(sections[12], "undo Edit Property: Location\nundo Insert Parameter\nundo Insert Rectangle\nok\n");
}

TEST_F(ParameterBarScript, EscapeEndsTheGestureAndTheNextClickOnlySelects) {
  const std::string project = Sample();
  const std::vector<std::string> script = {
      "click bar:Variables/#47051 218 11",  // 9
      "key bar:Variables Escape",           // 10
      "click view 60 50",                   // 11
      "dump undo",                          // 12
      "dump selection",                     // 13
  };
  const korvane::test::StudioRun run = RunStudio(ScriptOf(script), "\"" + project + "\"");
  const std::vector<std::string> sections = Sections(run.output);
  ASSERT_EQ(sections.size(), kPreamble.size() + script.size()) << run.output;
  EXPECT_EQ(sections[12], "undo Insert Parameter\nundo Insert Rectangle\nok\n");
  EXPECT_EQ(sections[13].find("=Speed"), std::string::npos) << sections[13];
  EXPECT_EQ(sections[13].rfind("node 37 rectangle Rectangle1 box ", 0), 0u) << sections[13];
}

}  // namespace KORVANE_FILE_NAMESPACE
