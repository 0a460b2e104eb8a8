// The world frame's navigation chart copies, pastes and prints, driven by
// korbench --script on the sample world.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "client/korbench/tests/script_sections.h"
#include "client/korbench/tests/studio_script_test.h"

namespace KORVANE_FILE_NAMESPACE {

using korvane::test::Sections;

class StructureViewScript : public korvane::test::StudioScriptTest {
 protected:
  void SetUp() override {
    StudioScriptTest::SetUp();
    // The studio's clipboard and printer in the folder's own folders.
    std::filesystem::create_directories(folder + "/run");
    std::filesystem::permissions(folder + "/run", std::filesystem::perms::owner_all);
    std::filesystem::create_directories(folder + "/printed");
    preamble = "XDG_RUNTIME_DIR=" + folder + "/run KORVANE_PRINT_DIR=" + folder + "/printed ";
  }
};

// Copy with nothing selected is disabled; the two scene boxes (Customers at
// 24..100, Scene1 at 124..201 across, 146..194 down) copied and pasted on
// the General box come back as Customers2 and Scene2, and the printed chart
// names them.
TEST_F(StructureViewScript, TwoScenesCopiedAndPastedOnTheWorldComeBackAsCopies) {
  const std::vector<std::string> script = {
      "command 47110",           // 0
      "command 57634",           // 1
      "click view 97 170",       // 2 Customers
      "click view 198 170 shift",  // 3 and Scene1
      "dump tree view selected",   // 4
      "command 57634",           // 5
      "click view 148 60",       // 6 General
      "command 57637",           // 7
      "wait-idle",               // 8
      "dump tree view",          // 9
      "dump undo",               // 10
      "command 57608",           // 11
  };
  std::string text;
  for (const std::string& line : script) text += line + "\n";
  const korvane::test::StudioRun run = RunStudio(text, "\"" + Sample() + "\"");
  const std::vector<std::string> sections = Sections(run.output);
  ASSERT_EQ(sections.size(), script.size()) << run.output;
  EXPECT_EQ(sections[1], "failed: disabled\n");
  EXPECT_EQ(sections[4], "selected Customers focus\nselected Scene1\nok\n");
  for (size_t line : {5u, 7u, 11u}) EXPECT_EQ(sections[line], "ok\n") << line;
  for (const char* scene : {"Customers", "Customers2", "Scene1", "Scene2"})
    EXPECT_NE(sections[9].find(std::string("\n  scene ") + scene + "\t"), std::string::npos) << scene << sections[9];
  EXPECT_EQ(sections[10], "undo New Scene\nundo New Scene\nok\n");
  std::vector<std::string> printed;
  for (const auto& entry : std::filesystem::directory_iterator(folder + "/printed"))
    printed.push_back(entry.path().string());
  ASSERT_EQ(printed.size(), 1u);
  const korvane::test::StudioRun pdf = korvane::test::RunCommand("pdftotext '" + printed[0] + "' - 2>/dev/null");
  if (pdf.status == 0) {
    // The text without its breaks (a label may wrap).
    std::string words;
    for (char c : pdf.output)
      if (c != '\n' && c != ' ') words += c;
    EXPECT_NE(words.find("Customers2"), std::string::npos) << pdf.output;
    EXPECT_NE(words.find("Scene2"), std::string::npos) << pdf.output;
  }
}

// The world frame's button on the editor task bar names the world: the
// bar shows a name's part after its first "." (the scene of "demo.Scene1"),
// so the world's is "demo", never "demo.kpx", which would show "kpx".
TEST_F(StructureViewScript, TheWorldsButtonNamesTheWorld) {
  const korvane::test::StudioRun run = RunStudio("command 47110\ndump items frame/KcEditorTaskBar/CTabCtrl\n",
                                                 "\"" + Sample() + "\"");
  const std::vector<std::string> sections = Sections(run.output);
  ASSERT_EQ(sections.size(), 2u) << run.output;
  EXPECT_NE(sections[1].find("demo.Scene1\t"), std::string::npos) << sections[1];
  EXPECT_NE(sections[1].find("\ndemo\t"), std::string::npos) << sections[1];
  EXPECT_EQ(sections[1].find("kpx"), std::string::npos) << sections[1];
}

}  // namespace KORVANE_FILE_NAMESPACE
