// The variables bar of a scene frame driven by korbench --script on the
// sample world: a global parameter added is listed and chosen, the link
// button's gesture makes it the formula of a rectangle's default property
// in one undoable edit, Escape ends a gesture changing nothing, and a
// template's frame follows its data set's query.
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

// A data set's template in a frame of its own (opened from the world's
// structure) offers its data set's query; Change Query (47098) in that frame
// puts the chosen query in its place at once, and Undo brings the old one
// back.
TEST_F(ParameterBarScript, ChangingTheDataSetsQueryChangesWhatItsTemplateOffers) {
  const std::string sets = "dump items frame/#65282/#47050";  // the template frame's set list
  const std::vector<std::string> script = {
      "command 47110",                       // 0 the world's structure
      "click view 163 194",                  // 1 Scene1 opened
      "wait-idle",                           // 2
      "click view 160 240",                  // 3 Scene1.DataSet
      "command 47078",                       // 4 its template in a frame
      "wait-idle",                           // 5
      sets,                                  // 6
      "command 47098",                       // 7
      "select dialog/#7209 CustomerTotals",  // 8
      "click dialog/#1 5 5",                 // 9
      "wait-idle",                           // 10
      sets,                                  // 11
      "command 57643",                       // 12 undo
      "wait-idle",                           // 13
      sets,                                  // 14
  };
  std::string text;
  for (const std::string& line : script) text += line + "\n";
  const korvane::test::StudioRun run = RunStudio(text, "\"" + Sample() + "\"");
  const std::vector<std::string> sections = Sections(run.output);
  ASSERT_EQ(sections.size(), script.size()) << run.output;
  const std::string before = "Global Parameters\t0,0,0,0\tselected\nFirstOrders\t0,0,0,0\nok\n";
  EXPECT_EQ(sections[6], before);
  EXPECT_EQ(sections[11], "Global Parameters\t0,0,0,0\tselected\nCustomerTotals\t0,0,0,0\nok\n");
  EXPECT_EQ(sections[14], before);
}

}  // namespace KORVANE_FILE_NAMESPACE
