// The formula bar driven by korbench --script on the sample world: the
// picker lists the objects of the level the scene editor shows, picking a
// property tells the views once, Tab moves between the picker and the value
// edit, Return stores a value (a rename rebuilds the list under the new
// name) and a multiple selection shows as "(Selection)" until one object is
// selected again.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "client/korbench/tests/script_sections.h"
#include "client/korbench/tests/studio_script_test.h"

namespace KORVANE_FILE_NAMESPACE {

using korvane::test::Sections;

class FormulaBarScript : public korvane::test::StudioScriptTest {};

TEST_F(FormulaBarScript, ThePickerFollowsTheLevelAndTheValueEditStoresFormulas) {
  const std::string project = Sample();
  const std::string picker = "frame/#36888/#7400";
  const std::string edit = "frame/#36888/#7401/#514";
  const std::vector<std::string> script = {
      "dump formula-bar",                                            // 0 the scene opened at start
      "select bar:World/#17133 demo.kpx>Scenes>Scene1>Level1>Text",  // 1
      "key bar:World/#17133 Return",                                 // 2
      "wait-idle",                                                   // 3
      "dump windows frame/#36888",                                   // 4
      "select " + picker + " Text.Font.Size",                        // 5
      "dump formula-bar",                                            // 6
      "key " + picker + " Tab",                                      // 7
      "dump windows frame/#36888",                                   // 8
      "key " + edit + " Tab",                                        // 9
      "dump windows frame/#36888",                                   // 10
      "type " + edit + " =6*4",                                      // 11
      "key " + edit + " Return",                                     // 12
      "wait-idle",                                                   // 13
      "dump selection",                                              // 14
      "type " + edit + " 99",                                        // 15
      "key " + edit + " Escape",                                     // 16
      "dump windows frame/#36888",                                   // 17
      "select " + picker + " Text.Name",                             // 18
      "type " + edit + " Caption",                                   // 19
      "key " + edit + " Return",                                     // 20
      "wait-idle",                                                   // 21
      "dump formula-bar",                                            // 22
  };
  std::string text;
  for (const std::string& line : script) text += line + "\n";
  const korvane::test::StudioRun run = RunStudio(text, "\"" + project + "\"");
  const std::vector<std::string> sections = Sections(run.output);
  const size_t first = sections.size() - script.size();
  ASSERT_GE(sections.size(), script.size()) << run.output;
  // The scene's own item comes first, with its first dispatch property
  // picked (Name has none).
  EXPECT_NE(sections[first + 0].find("mode 0\npicker Scene1.BackgroundColor\n"), std::string::npos) << sections[first + 0];
  // The node opened from the tree is the picked object.
  EXPECT_NE(korvane::test::LineWith(sections[first + 4], {"KcFormulaComboBoxTree #7400", "\"Text."}), "") << sections[first + 4];
  EXPECT_NE(sections[first + 6].find("mode 0\npicker Text.Font.Size\n"), std::string::npos) << sections[first + 6];
  EXPECT_NE(sections[first + 6].find("broadcasts 1\n"), std::string::npos) << sections[first + 6];
  EXPECT_NE(korvane::test::LineWith(sections[first + 8], {"#514", "\"10\"", "focus"}), "") << sections[first + 8];
  EXPECT_NE(korvane::test::LineWith(sections[first + 10], {"KcFormulaComboBoxTree #7400", "focus"}), "") << sections[first + 10];
  EXPECT_NE(korvane::test::LineWith(sections[first + 14], {"=6*4", "Font.Size"}), "") << sections[first + 14];
  // Escape puts the stored formula back.
  EXPECT_NE(korvane::test::LineWith(sections[first + 17], {"#514", "\"=6*4\""}), "") << sections[first + 17];
  EXPECT_NE(sections[first + 22].find("picker Caption.Name\n"), std::string::npos) << sections[first + 22];
  // Picking by script is the only pick that told the views.
  EXPECT_NE(sections[first + 22].find("broadcasts 2\n"), std::string::npos) << sections[first + 22];
}

TEST_F(FormulaBarScript, TheInsertCommandsPutANumberFormatAndAFunctionIntoTheEditor) {
  const std::string project = Sample();
  const std::string picker = "frame/#36888/#7400";
  const std::string edit = "frame/#36888/#7401/#514";
  const std::vector<std::string> script = {
      "select bar:World/#17133 demo.kpx>Scenes>Scene1>Level1>Text",  // 0
      "key bar:World/#17133 Return",                                 // 1
      "wait-idle",                                                   // 2
      "select " + picker + " Text.Font.Size",                        // 3
      "type " + edit + " 12",                                        // 4
      "command 47493",                                               // 5 the drop list opens
      "dump items popup/#101",                                       // 6
      "select popup/#101 0",                                         // 7 the first template
      "dump windows frame/#36888",                                   // 8
      "key " + edit + " Escape",                                     // 9
      "command 47493",                                               // 10
      "key popup/#101 Escape",                                       // 11 no choice
      "dump windows frame/#36888",                                   // 12
      "command 47470",                                               // 13 Insert Function
      "dump windows dialog",                                         // 14
      "click dialog/#1 5 5",                                         // 15
      "dump windows frame/#36888",                                   // 16
  };
  std::string text;
  for (const std::string& line : script) text += line + "\n";
  const korvane::test::StudioRun run = RunStudio(text, "\"" + project + "\"");
  const std::vector<std::string> sections = Sections(run.output);
  ASSERT_GE(sections.size(), script.size()) << run.output;
  const size_t first = sections.size() - script.size();
  // The templates of Number first, "More Formats..." last.
  const std::string& items = sections[first + 6];
  EXPECT_EQ(items.rfind("0\t", 0), 0u) << items;
  EXPECT_NE(items.find("\n0.00\t"), std::string::npos) << items;
  EXPECT_NE(items.find("\nMore Formats...\t"), std::string::npos) << items;
  EXPECT_EQ(items.find("\nGeneral\t"), std::string::npos) << items;
  // The first template can be chosen; it goes in double quotes where the
  // caret stood (after the typed text).
  EXPECT_NE(korvane::test::LineWith(sections[first + 8], {"#514", "12\\\"0\\\""}), "") << sections[first + 8];
  // Escape in the list inserts nothing.
  EXPECT_NE(korvane::test::LineWith(sections[first + 12], {"#514", "\"10\""}), "") << sections[first + 12];
  EXPECT_NE(sections[first + 14].find("Insert Function"), std::string::npos) << sections[first + 14];
  // OK puts "=" and the chosen function's call text into the editor.
  EXPECT_NE(korvane::test::LineWith(sections[first + 16], {"#514", "\"="}), "") << sections[first + 16];
}

}  // namespace KORVANE_FILE_NAMESPACE
