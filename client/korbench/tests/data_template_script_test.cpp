// The data-template row of a scene frame driven by korbench --script on the
// sample world: Open Template on the column chart gives the row its data
// set's template, the selector tree shows the scene down to the template's
// level, and the row's design view edits that level.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "client/korbench/tests/script_sections.h"
#include "client/korbench/tests/studio_script_test.h"

namespace KORVANE_FILE_NAMESPACE {

using korvane::test::Sections;

class DataTemplateScript : public korvane::test::StudioScriptTest {};

TEST_F(DataTemplateScript, TheSelectorTreeLeadsToTheChartsTemplateWhichTheRowEdits) {
  const std::string project = Sample();
  const std::vector<std::string> script = {
      "command 47171",                                                                 // 0 nothing selected
      "select \"bar:Object Inspector/#7154\" ColumnChart1",                            // 1
      "wait-idle",                                                                     // 2
      "command 47171",                                                                 // 3 open template
      "command 47043",                                                                 // 4 show the row
      "dump windows frame",                                                            // 5
      "dump tree frame/KcDrawingSelectorTree",                                         // 6
      "select frame/KcDrawingSelectorTree Scene1>Level1",                              // 7
      "select frame/KcDrawingSelectorTree Scene1>Level1>ColumnChart1>DataSet>Level1",  // 8
      "click frame/KcDataTemplateWnd/KcDesignView 3 3",                                // 9
      "command 57642",                                                                 // 10 select all
      "dump selection",                                                                // 11
  };
  std::string text;
  for (const std::string& line : script) text += line + "\n";
  const korvane::test::StudioRun run = RunStudio(text, "\"" + project + "\"");
  const std::vector<std::string> sections = Sections(run.output);
  ASSERT_EQ(sections.size(), script.size()) << run.output;
  EXPECT_NE(sections[0].find("failed: disabled\n"), std::string::npos) << sections[0];
  EXPECT_EQ(sections[3], "ok\n");
  EXPECT_NE(korvane::test::LineWith(sections[5], {"CStatic", "\"Scene Levels\""}), "") << sections[5];
  EXPECT_NE(korvane::test::LineWith(sections[5], {"KcDrawingSelectorTree"}), "") << sections[5];
  EXPECT_EQ(sections[6],
            "Scene1\texpanded\n"
            "  Level1\texpanded\n"
            "    ColumnChart1\texpanded\n"
            "      DataSet\texpanded\n"
            "        Level1\tselected\n"
            "ok\n");
  // The template's own nodes, not the chart.
  EXPECT_NE(sections[11].find("node 41 verticalValueBar Column1 box "), std::string::npos) << sections[11];
  EXPECT_EQ(sections[11].find("ColumnChart1"), std::string::npos) << sections[11];
}

}  // namespace KORVANE_FILE_NAMESPACE
