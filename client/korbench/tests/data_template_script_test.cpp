// The data-template row of a scene frame driven by korbench --script on the
// sample world: Open Template on the column chart gives the row its data
// set's template, the selector tree shows the scene down to the template's
// level, and the row's design view edits that level.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "client/korbench/tests/script_sections.h"
#include "client/korbench/tests/studio_script_test.h"

namespace KORVANE_FILE_NAMESPACE {

using korvane::test::Sections;

// The rectangle "left,top,right,bottom" at the end of a window line.
CRect RectOf(const std::string& line) {
  CRect rect;
  const size_t at = line.rfind(' ');
  if (at != std::string::npos)
    std::sscanf(line.c_str() + at + 1, "%d,%d,%d,%d", &rect.left, &rect.top, &rect.right, &rect.bottom);
  return rect;
}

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
  // The row's two panes, each a bar over its content: the selector tree in
  // the first pane, 150 pixels wide with the bar between the columns, the
  // template's design view container in the second.
  const CRect row = RectOf(korvane::test::LineWith(sections[5], {"KcDataTemplateWnd"}));
  const CRect selector = RectOf(korvane::test::LineWith(sections[5], {"AfxWnd #59648"}));
  const CRect editor = RectOf(korvane::test::LineWith(sections[5], {"AfxWnd #59649"}));
  const CRect tree = RectOf(korvane::test::LineWith(sections[5], {"KcDrawingSelectorTree"}));
  EXPECT_EQ(selector.left, row.left) << sections[5];
  EXPECT_EQ(editor.left, row.left + 154) << sections[5];
  EXPECT_EQ(editor.right, row.right) << sections[5];
  EXPECT_EQ(tree.top, selector.top + 19) << "the selector's bar above the tree\n" << sections[5];
  EXPECT_EQ(korvane::test::LineWith(sections[5], {"CStatic", "Scene Levels"}), "") << sections[5];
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

// A button going down on a pane's bar makes that pane's view the frame's
// active one: the template view under the template bar, the selector tree
// under the "Scene Levels" bar. That bar's close button hides the selector
// (47044), and the editor's pane takes the row; 47044 brings it back.
TEST_F(DataTemplateScript, APanesBarActivatesItsViewAndTheSelectorsCloseButtonHidesIt) {
  const std::string project = Sample();
  const std::vector<std::string> script = {
      "select \"bar:Object Inspector/#7154\" ColumnChart1",    // 0
      "wait-idle",                                               // 1
      "command 47171",                                           // 2 open template
      "command 47043",                                           // 3 show the row
      "click frame/KcDataTemplateWnd/#59649/CControlBar 3 3",    // 4 the template bar
      "dump windows view",                                       // 5
      "click frame/KcDataTemplateWnd/#59648/CControlBar 3 3",    // 6 the selector bar
      "dump windows view",                                       // 7
      "click frame/KcDataTemplateWnd/#59649/CControlBar 3 3",    // 8
      "click frame/KcDataTemplateWnd/#59648/CControlBar 140 9",  // 9 its close button
      "dump windows frame/KcDataTemplateWnd",                    // 10
      "command 47044",                                           // 11
      "dump windows frame/KcDataTemplateWnd",                    // 12
  };
  std::string text;
  for (const std::string& line : script) text += line + "\n";
  const korvane::test::StudioRun run = RunStudio(text, "\"" + project + "\"");
  const std::vector<std::string> sections = Sections(run.output);
  ASSERT_EQ(sections.size(), script.size()) << run.output;
  EXPECT_EQ(sections[5].rfind("KcDesignView #59649", 0), 0u) << sections[5];
  EXPECT_EQ(sections[7].rfind("KcDrawingSelectorTree #59648", 0), 0u) << sections[7];
  EXPECT_EQ(sections[9], "ok\n");
  // The selector hidden: the editor's pane fills the row as its first pane.
  EXPECT_EQ(korvane::test::LineWith(sections[10], {"KcDrawingSelectorTree"}), "") << sections[10];
  const CRect row = RectOf(korvane::test::LineWith(sections[10], {"KcDataTemplateWnd"}));
  const CRect alone = RectOf(korvane::test::LineWith(sections[10], {"AfxWnd #59648"}));
  EXPECT_EQ(alone.left, row.left) << sections[10];
  EXPECT_EQ(alone.right, row.right) << sections[10];
  EXPECT_NE(korvane::test::LineWith(sections[10], {"KcDesignView"}), "") << sections[10];
  // Back at its width.
  EXPECT_NE(korvane::test::LineWith(sections[12], {"KcDrawingSelectorTree"}), "") << sections[12];
  EXPECT_EQ(RectOf(korvane::test::LineWith(sections[12], {"AfxWnd #59649"})).left, row.left + 154) << sections[12];
}

// 47539 with the data-template row hidden splits it off and gives the focus
// to the selector tree.
TEST_F(DataTemplateScript, FocusingTheSelectorShowsTheRowAndPutsTheFocusInTheTree) {
  const std::string project = Sample();
  const korvane::test::StudioRun run =
      RunStudio("dump windows frame\ncommand 47539\ndump windows frame\n", "\"" + project + "\"");
  const std::vector<std::string> sections = Sections(run.output);
  ASSERT_EQ(sections.size(), 3u) << run.output;
  EXPECT_EQ(korvane::test::LineWith(sections[0], {"KcDrawingSelectorTree"}), "") << sections[0];
  const std::string tree = korvane::test::LineWith(sections[2], {"KcDrawingSelectorTree"});
  EXPECT_NE(tree.find(" focus"), std::string::npos) << sections[2];
}

}  // namespace KORVANE_FILE_NAMESPACE
