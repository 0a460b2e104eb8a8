// The object inspector driven by korbench --script on the sample world: it
// lists the rows of the selected rectangle, selects in the scene editor what
// is chosen in its list, shows two selected nodes as "(Selection)" without
// an events tab, renames a node and shows "=ERR" for a value that does not
// parse, and keeps Delete from reaching the frame's accelerators.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "client/korbench/tests/script_sections.h"
#include "client/korbench/tests/studio_script_test.h"

namespace KORVANE_FILE_NAMESPACE {

using korvane::test::Sections;

class ObjectInspectorScript : public korvane::test::StudioScriptTest {};

const std::string kBar = "\"bar:Object Inspector/";

// Whether the section holds the line exactly.
bool HasLine(const std::string& section, const std::string& line) {
  return ("\n" + section).find("\n" + line + "\n") != std::string::npos;
}

// Whether the section holds a property row that begins with the path and
// text (its Value cell's rectangle follows).
bool HasRow(const std::string& section, const std::string& row) {
  return ("\n" + section).find("\n" + row + "\t") != std::string::npos;
}

TEST_F(ObjectInspectorScript, ListsSelectsRenamesAndMarksAValueThatDoesNotParse) {
  const std::string project = Sample();
  const std::vector<std::string> script = {
      "select bar:Palette/SysTabControl32 Basic",             // 0
      "select bar:Palette/#21210 Rectangle",                  // 1
      "drag view 30 30 126 78",                               // 2 Rectangle1, selected
      "dump properties",                                      // 3
      "select " + kBar + "#7154\" Text",                      // 4
      "wait-idle",                                            // 5
      "dump selection",                                       // 6
      "drag view 5 5 880 600",                                // 7 the chart, the rectangle, the text
      "dump properties",                                      // 8
      "select " + kBar + "KcViewTabs\" Events",               // 9 no events tab
      "select " + kBar + "#7154\" Rectangle1",                // 10
      "wait-idle",                                            // 11
      "dump selection",                                       // 12
      "select " + kBar + "KcViewTabs\" Events",               // 13 back
      "select " + kBar + "KcViewTabs\" Properties",           // 14
      "select " + kBar + "#7155\" Name",                      // 15
      "type " + kBar + "#7155\" Box",                         // 16
      "key " + kBar + "#514\" Return",                        // 17
      "dump selection",                                       // 18
      "select " + kBar + "#7155\" Width",                     // 19
      "type " + kBar + "#7155\" =nonsense(",                  // 20
      "key " + kBar + "#514\" Return",                        // 21
      "dump properties",                                      // 22
      "key " + kBar + "#7154\" Delete",                       // 23
      "key " + kBar + "#7155\" Delete",                       // 24
      "dump undo",                                            // 25
      "dump selection",                                       // 26
  };
  std::string text;
  for (const std::string& line : script) text += line + "\n";
  const korvane::test::StudioRun run = RunStudio(text, "\"" + project + "\"");
  const std::vector<std::string> sections = Sections(run.output);
  ASSERT_EQ(sections.size(), script.size()) << run.output;
  // The new rectangle's rows.
  EXPECT_TRUE(HasLine(sections[3], "object Rectangle1")) << sections[3];
  EXPECT_TRUE(HasRow(sections[3], "Name\tRectangle1")) << sections[3];
  EXPECT_TRUE(HasRow(sections[3], "Width\t1")) << sections[3];
  // Chosen in the list, selected in the editor.
  EXPECT_EQ(sections[6].rfind("node 40 text Text box ", 0), 0u) << sections[6];
  // Several selected: the pseudo-object, no events.
  EXPECT_TRUE(HasLine(sections[8], "object (Selection)")) << sections[8];
  EXPECT_FALSE(HasRow(sections[8], "Name\tRectangle1")) << sections[8];
  EXPECT_EQ(sections[9], "failed: no item Events\n");
  EXPECT_EQ(sections[12].rfind("node 37 rectangle Rectangle1 box ", 0), 0u) << sections[12];
  EXPECT_EQ(sections[12].find("\nnode "), std::string::npos) << sections[12];
  EXPECT_EQ(sections[13], "ok\n");
  // Renamed, still selected.
  EXPECT_EQ(sections[18].rfind("node 37 rectangle Box box ", 0), 0u) << sections[18];
  // The value that does not parse.
  EXPECT_TRUE(HasLine(sections[22], "object Box")) << sections[22];
  EXPECT_TRUE(HasRow(sections[22], "Width\t=ERR")) << sections[22];
  EXPECT_TRUE(HasRow(sections[22], "Height\t0.5")) << sections[22];
  // Delete in the inspector deleted nothing.
  EXPECT_EQ(sections[25].find("Delete"), std::string::npos) << sections[25];
  EXPECT_EQ(sections[25].rfind("undo Edit Property: Width\n", 0), 0u) << sections[25];
  EXPECT_EQ(sections[26].rfind("node 37 rectangle Box box ", 0), 0u) << sections[26];
}

}  // namespace KORVANE_FILE_NAMESPACE
