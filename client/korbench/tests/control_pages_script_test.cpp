// The 3D controls' property pages, driven by korbench --script on the sample
// world: a 3D legend's ControlData row opens the kit's View page under "3D
// Legend" with the node's rotation, a rotation typed there reaches the node
// (undoable edits, the state stored last) and the saved scene, pages closed
// with OK and no change store nothing, a projection set on the node shows
// on the page, and Undo takes the page's edits back one by one.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "client/korbench/tests/script_sections.h"
#include "client/korbench/tests/studio_script_test.h"

namespace KORVANE_FILE_NAMESPACE {

using korvane::test::FindPropertyRow;
using korvane::test::PropertyRow;
using korvane::test::Sections;


const std::string kSheet = "\"bar:Object Inspector/#7155\"";
const std::string kEdit = "\"bar:Object Inspector/#514\"";
const std::string kList = "\"bar:Object Inspector/#515\"";
const std::string kCustom = "\"bar:Object Inspector/#260\"";


// The number of undo lines of a `dump undo` section.
int UndoCount(const std::string& section) {
  int count = 0;
  for (size_t at = 0; (at = ("\n" + section).find("\nundo ", at)) != std::string::npos; ++at) ++count;
  return count;
}

// A new legend, without a query, with its rotation set to 30 and its
// ControlData row selected (the sheet scrolled to show it).
const std::vector<std::string> kLegend = {
    "menu Insert>3D Controls>Legend3D",
    "click dialog/#7 5 5",  // no query
    "wait-idle",
    "select " + kSheet + " Rotation",
    "type " + kSheet + " 30",
    "key " + kEdit + " Return",
    "select " + kSheet + " ControlData",
};

// Where the ControlData row's cell is clicked, and its "..." button (the
// square at the cell's right end, in the custom control).
struct DataRow {
  std::string cell;
  std::string button;
};

class ControlPagesScript : public korvane::test::StudioScriptTest {
 protected:
  static std::string Script(const std::vector<std::string>& lines) {
    std::string text;
    for (const std::string& line : lines) text += line + "\n";
    return text;
  }
  // A first run that finds the row.
  bool FindDataRow(const std::string& project, DataRow& found) {
    std::vector<std::string> lines = kLegend;
    lines.push_back("dump properties");
    const korvane::test::StudioRun run = RunStudio(Script(lines), project);
    const std::vector<std::string> sections = Sections(run.output);
    EXPECT_EQ(sections.size(), lines.size()) << run.output;
    PropertyRow data, about;
    if (sections.size() != lines.size() || !FindPropertyRow(sections.back(), "ControlData", data)) return false;
    EXPECT_EQ(data.text, "") << "the state is not shown";
    EXPECT_TRUE(FindPropertyRow(sections.back(), "About", about)) << sections.back();
    const int height = data.bottom - data.top;
    found.cell = std::to_string((data.left + data.right) / 2) + " " + std::to_string((data.top + data.bottom) / 2);
    found.button = std::to_string(data.right - data.left - height / 2) + " " + std::to_string(height / 2);
    return true;
  }
};

TEST_F(ControlPagesScript, TheLegendsViewPageEditsTheNodeAndItsSavedScene) {
  const std::string project = "\"" + Sample() + "\"";
  DataRow row;
  ASSERT_TRUE(FindDataRow(project, row));
  std::vector<std::string> lines = kLegend;
  lines.insert(lines.end(), {
                                "dump undo",                             // 7
                                "click " + kSheet + " " + row.cell,      // 8
                                "dump windows \"bar:Object Inspector\"", // 9
                                "click " + kCustom + " " + row.button,   // 10 the pages
                                "dump windows dialog",                   // 11
                                "type dialog/#2101 45",                  // 12
                                "click dialog/#1 5 5",                   // 13 OK
                                "wait-idle",                             // 14
                                "dump properties",                       // 15
                                "dump undo",                             // 16
                                "click " + kSheet + " " + row.cell,      // 17
                                "click " + kCustom + " " + row.button,   // 18 again, no change
                                "dump windows dialog",                   // 19
                                "click dialog/#1 5 5",                   // 20
                                "wait-idle",                             // 21
                                "dump undo",                             // 22
                                "select " + kSheet + " ProjectionType",  // 23
                                "type " + kSheet + " Orthogonal",        // 24
                                "key " + kList + " Return",              // 25
                                "select " + kSheet + " ControlData",     // 26
                                "click " + kSheet + " " + row.cell,      // 27
                                "dump undo",                             // 28
                                "click " + kCustom + " " + row.button,   // 29
                                "dump windows dialog",                   // 30
                                "type dialog/#2101 90",                  // 31
                                "click dialog/#2 5 5",                   // 32 Cancel
                                "wait-idle",                             // 33
                                "dump undo",                             // 34
                                "command 57603",                         // 35 save
                                "wait-idle",                             // 36
                                "dump nodes",                            // 37
                            });
  const korvane::test::StudioRun run = RunStudio(Script(lines), project);
  const std::vector<std::string> sections = Sections(run.output);
  ASSERT_EQ(sections.size(), lines.size()) << run.output;
  EXPECT_NE(sections[9].find("KcPropertyCustomCtrl #260"), std::string::npos) << sections[9];
  // The frame under the control's caption, with the node's rotation.
  EXPECT_NE(sections[11].find("\"3D Legend\""), std::string::npos) << sections[11];
  EXPECT_NE(sections[11].find("Edit #2101 \"30.00\""), std::string::npos) << sections[11];
  EXPECT_NE(sections[11].find("ComboBox #2104 \"Perspective\""), std::string::npos) << sections[11];
  EXPECT_NE(sections[11].find("ComboBox #2105 \"Disabled\""), std::string::npos) << sections[11];
  PropertyRow rotation;
  ASSERT_TRUE(FindPropertyRow(sections[15], "Rotation", rotation)) << sections[15];
  EXPECT_EQ(rotation.text, "45.00");
  EXPECT_GT(UndoCount(sections[16]), UndoCount(sections[7])) << sections[16];
  EXPECT_EQ(sections[16].rfind("undo Edit Property: ControlData\n", 0), 0u) << sections[16];
  EXPECT_NE(sections[16].find("undo Edit Property: Rotation"), std::string::npos) << sections[16];
  // Opened again and closed with OK: nothing stored.
  EXPECT_NE(sections[19].find("Edit #2101 \"45.00\""), std::string::npos) << sections[19];
  EXPECT_EQ(sections[22], sections[16]);
  // The node's projection shows on the page.
  EXPECT_NE(sections[30].find("ComboBox #2104 \"Orthogonal\""), std::string::npos) << sections[30];
  // Cancel: nothing stored.
  EXPECT_EQ(sections[34], sections[28]);
  // The scene's record holds the page's rotation, and so does the saved
  // world, opened again.
  EXPECT_NE(sections[37].find("prop 22 45.00 | 45.00\tRotation"), std::string::npos) << sections[37];
  const korvane::test::StudioRun reopened = RunStudio("dump nodes\n", project);
  EXPECT_NE(reopened.output.find("prop 22 45.00 | 45.00\tRotation"), std::string::npos) << reopened.output;
}

TEST_F(ControlPagesScript, UndoTakesThePagesEditsBack) {
  const std::string project = "\"" + Sample() + "\"";
  DataRow row;
  ASSERT_TRUE(FindDataRow(project, row));
  std::vector<std::string> lines = kLegend;
  lines.insert(lines.end(), {
                                "dump undo",                             // 7
                                "click " + kSheet + " " + row.cell,      // 8
                                "click " + kCustom + " " + row.button,   // 9 OK, nothing changed
                                "click dialog/#1 5 5",                   // 10
                                "dump undo",                             // 11
                                "click " + kSheet + " " + row.cell,      // 12
                                "click " + kCustom + " " + row.button,   // 13 the rotation: every text in its form
                                "type dialog/#2101 60",                  // 14
                                "click dialog/#1 5 5",                   // 15
                                "dump properties",                       // 16
                                "click " + kSheet + " " + row.cell,      // 17
                                "click " + kCustom + " " + row.button,   // 18
                                "type dialog/#2102 35",                  // 19
                                "select dialog/#2105 TrackBall",         // 20
                                "click dialog/#1 5 5",                   // 21
                                "wait-idle",                             // 22
                                "dump properties",                       // 23
                                "dump undo",                             // 24
                                "menu Edit>Undo",                        // 25 the state
                                "menu Edit>Undo",                        // 26 the mouse mode
                                "menu Edit>Undo",                        // 27 the elevation
                                "wait-idle",                             // 28
                                "dump properties",                       // 29
                            });
  const korvane::test::StudioRun run = RunStudio(Script(lines), project);
  const std::vector<std::string> sections = Sections(run.output);
  ASSERT_EQ(sections.size(), lines.size()) << run.output;
  EXPECT_EQ(sections[11], sections[7]) << "pages closed with OK and no change store nothing";
  PropertyRow before, after, undone, mode;
  ASSERT_TRUE(FindPropertyRow(sections[16], "Elevation", before)) << sections[16];
  ASSERT_TRUE(FindPropertyRow(sections[23], "Elevation", after)) << sections[23];
  EXPECT_EQ(after.text, "35.00");
  ASSERT_TRUE(FindPropertyRow(sections[23], "MouseMode", mode)) << sections[23];
  EXPECT_EQ(mode.text, "TrackBall");
  EXPECT_EQ(sections[24].rfind("undo Edit Property: ControlData\nundo Edit Property: MouseMode\nundo Edit "
                               "Property: Elevation\n",
                               0),
            0u)
      << sections[24];
  ASSERT_TRUE(FindPropertyRow(sections[29], "Elevation", undone)) << sections[29];
  EXPECT_EQ(undone.text, before.text);
  ASSERT_TRUE(FindPropertyRow(sections[29], "MouseMode", mode)) << sections[29];
  EXPECT_EQ(mode.text, "Disabled");
}

}  // namespace KORVANE_FILE_NAMESPACE
