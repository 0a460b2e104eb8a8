// The scene editor's scene commands and its in-place editor, driven by
// korbench --script on the sample world: a paste and a delete make only
// their own nodes' objects (no compile of the whole level); the canvas
// tools and Jump To end the in-place editing first; Open Template on a
// graph with two data sets asks which; the editor fits its width to its
// text and keeps its caret inside the view.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "client/korbench/tests/script_sections.h"
#include "client/korbench/tests/studio_script_test.h"

namespace KORVANE_FILE_NAMESPACE {

using korvane::test::Sections;

class SceneCommandsScript : public korvane::test::SampleClipboardScriptTest {};

// "compiles N partial M" of a section.
struct Compiles {
  int whole = -1;
  int partial = -1;
};

Compiles ReadCompiles(const std::string& section) {
  Compiles read;
  std::sscanf(section.c_str(), "compiles %d partial %d", &read.whole, &read.partial);
  return read;
}

// The editor's line in a "dump windows view" section, without its state.
std::string EditorLine(const std::string& section) {
  const size_t at = section.find("KcInPlaceTextEdit #8104 ");
  return at == std::string::npos ? std::string() : section.substr(at, section.find(" focus", at) - at);
}

// The editor's window box "L,T,R,B" in a "dump windows view" section.
struct Box {
  int left = 0, top = 0, right = 0, bottom = 0;
};

Box EditorBox(const std::string& section) {
  const std::string line = EditorLine(section);
  Box box;
  const size_t at = line.rfind(' ');
  if (at != std::string::npos)
    std::sscanf(line.c_str() + at + 1, "%d,%d,%d,%d", &box.left, &box.top, &box.right, &box.bottom);
  return box;
}

// A rectangle copied and pasted, the copy deleted and the deletion undone:
// each step makes or drops only the nodes' own objects; the level is never
// compiled whole again.
TEST_F(SceneCommandsScript, PasteAndDeleteMakeOnlyTheirOwnObjects) {
  const std::vector<std::string> sections = Run({
      "menu Insert>New Scene",                     // 0
      "key dialog Return",                         // 1
      "select bar:Palette/SysTabControl32 Basic",  // 2
      "select bar:Palette/#21210 Rectangle",       // 3
      "drag view 22 30 72 80",                     // 4 Rectangle1
      "wait-idle",                                 // 5
      "dump compiles",                             // 6
      "command 57634",                             // 7 copy
      "command 57637",                             // 8 paste
      "wait-idle",                                 // 9
      "dump compiles",                             // 10
      "dump selection",                            // 11
      "command 57632",                             // 12 delete the copy
      "wait-idle",                                 // 13
      "dump compiles",                             // 14
      "command 57643",                             // 15 undo the delete
      "wait-idle",                                 // 16
      "dump compiles",                             // 17
      "command 57642",                             // 18 select all
      "dump selection",                            // 19
  });
  const Compiles before = ReadCompiles(sections[6]);
  ASSERT_GE(before.whole, 1) << sections[6];
  const Compiles pasted = ReadCompiles(sections[10]);
  // The insertion, then the move to the view's centre.
  EXPECT_EQ(pasted.whole, before.whole) << sections[10];
  EXPECT_EQ(pasted.partial, before.partial + 2) << sections[10];
  EXPECT_NE(sections[11].find(" box -0.2600,-0.2600,0.2600,0.2600\n"), std::string::npos) << sections[11];
  const Compiles deleted = ReadCompiles(sections[14]);
  EXPECT_EQ(deleted.whole, before.whole) << sections[14];
  EXPECT_EQ(deleted.partial, pasted.partial + 1) << sections[14];
  const Compiles undone = ReadCompiles(sections[17]);
  EXPECT_EQ(undone.whole, before.whole) << sections[17];
  EXPECT_EQ(undone.partial, deleted.partial + 1) << sections[17];
  EXPECT_NE(sections[19].find("Rectangle1"), std::string::npos) << sections[19];
  EXPECT_NE(sections[19].find("Rectangle2"), std::string::npos) << sections[19];
}

// A canvas tool, restore zoom and Jump To each end the in-place editing
// (the typed text becomes one "Edit Text") before they act.
TEST_F(SceneCommandsScript, TheCanvasToolsAndJumpToEndTheInPlaceEditingFirst) {
  const std::vector<std::string> sections = Run({
      "menu Insert>New Scene",         // 0
      "key dialog Return",             // 1
      "command 41000",                 // 2 Text1
      "dblclick view 279 117",         // 3
      "type view/#8104 Hi",            // 4
      "command 30101",                 // 5 zoom in
      "dump windows view",             // 6
      "dump tool",                     // 7
      "dump undo",                     // 8
      "command 30101",                 // 9 the default tool again
      "dump tool",                     // 10
      "dblclick view 271 118",         // 11 "Hi" at the view's centre
      "type view/#8104 Ho",            // 12
      "command 30220",                 // 13 Jump To
      "type dialog/#2007 200",         // 14
      "key dialog Return",             // 15
      "dump windows view",             // 16
      "dump zoom",                     // 17
      "dump undo",                     // 18
      "command 30221",                 // 19 restore zoom
      "dump zoom",                     // 20
  });
  for (size_t line : {3u, 4u, 11u, 12u, 13u, 14u, 15u, 19u}) EXPECT_EQ(sections[line], "ok\n") << line;
  EXPECT_EQ(EditorLine(sections[6]), "") << sections[6];
  EXPECT_EQ(sections[7], "tool zoom-in\nok\n");
  EXPECT_EQ(sections[8].rfind("undo Edit Text\nundo Insert Text\n", 0), 0u) << sections[8];
  EXPECT_EQ(sections[10], "tool other\nok\n");
  EXPECT_EQ(EditorLine(sections[16]), "") << sections[16];
  EXPECT_EQ(sections[17].rfind("zoom 200", 0), 0u) << sections[17];
  EXPECT_EQ(sections[18].rfind("undo Edit Text\nundo Edit Text\nundo Insert Text\n", 0), 0u) << sections[18];
  EXPECT_EQ(sections[20].rfind("zoom 100", 0), 0u) << sections[20];
}

// Open Template on a graph with two data sets asks which one to open; the
// one chosen shows in the scene's own frame.
TEST_F(SceneCommandsScript, OpenTemplateOnAGraphWithTwoDataSetsAsksWhichToOpen) {
  const std::vector<std::string> sections = Run({
      "select \"bar:Object Inspector/#7154\" ColumnChart1",  // 0
      "wait-idle",                                           // 1
      "command 47026",                                       // 2 a second data set
      "select dialog/#7209 CustomerTotals",                  // 3
      "click dialog/#1 5 5",                                 // 4
      "wait-idle",                                           // 5
      "select \"bar:Object Inspector/#7154\" ColumnChart1",  // 6
      "wait-idle",                                           // 7
      "command 47171",                                       // 8
      "dump windows dialog",                                 // 9
      "dump items dialog/#7306",                             // 10
      "select dialog/#7306 DataSet",                         // 11
      "click dialog/#1 5 5",                                 // 12 Open
      "command 47043",                                       // 13 show the row
      "dump tree frame/KcDrawingSelectorTree",               // 14
  });
  EXPECT_EQ(sections[8], "ok\n");
  EXPECT_NE(korvane::test::LineWith(sections[9], {"KcDialog", "\"Data Templates\""}), "") << sections[9];
  EXPECT_EQ(sections[10].rfind("DataSet\t", 0), 0u) << sections[10];
  EXPECT_NE(sections[10].find("\nDataSet1\t"), std::string::npos) << sections[10];
  EXPECT_EQ(sections[12], "ok\n");
  EXPECT_NE(sections[14].find("      DataSet\texpanded\n        Level1\tselected\n      DataSet1\t"), std::string::npos)
      << sections[14];
}

// With automatic width the editor widens with a longer line and narrows
// with a shorter one about its centre (the text's anchor); lines typed
// below the view's bottom scroll the view so the caret shows, and the
// editing goes on.
TEST_F(SceneCommandsScript, TheEditorFitsItsWidthToItsTextAndKeepsItsCaretInView) {
  const std::vector<std::string> sections = Run({
      "menu Insert>New Scene",                                  // 0
      "key dialog Return",                                      // 1
      "command 41000",                                          // 2 Text1
      "dblclick view 279 117",                                  // 3
      "dump windows view",                                      // 4
      "type view/#8104 A much longer line of text",             // 5
      "dump windows view",                                      // 6
      "type view/#8104 ab",                                     // 7
      "dump windows view",                                      // 8
      "dump zoom",                                              // 9
      "key view/#8104 End Return Return Return Return Return",  // 10
      "key view/#8104 Return Return Return Return Return",      // 11
      "key view/#8104 Return Return Return Return Return",      // 12
      "dump zoom",                                              // 13
      "dump windows view",                                      // 14
  });
  const Box start = EditorBox(sections[4]);
  const Box wide = EditorBox(sections[6]);
  const Box narrow = EditorBox(sections[8]);
  ASSERT_GT(start.right, start.left) << sections[4];
  EXPECT_GT(wide.right - wide.left, start.right - start.left + 50) << sections[6];
  EXPECT_LT(narrow.right - narrow.left, wide.right - wide.left) << sections[8];
  // Centred: both edges moved.
  EXPECT_LT(wide.left, start.left) << sections[6];
  EXPECT_GT(wide.right, start.right) << sections[6];
  EXPECT_NE(sections[13], sections[9]) << "the view scrolled down to the caret";
  EXPECT_NE(EditorLine(sections[14]), "") << sections[14];
}

}  // namespace KORVANE_FILE_NAMESPACE
