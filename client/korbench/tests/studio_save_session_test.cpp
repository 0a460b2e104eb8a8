// The studio saves a changed world as a person does, on an X server of the
// test's own: the scene's background colour typed into the formula bar,
// then File > Save World, three times over, with the world opened by a path
// relative to the working folder. Each save writes the changed scene under
// its own name: the world's folder holds the same files after every save,
// no copy of a scene and no temporary.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <string>

#include "client/korbench/tests/studio_script_test.h"
#include "client/korbench/tests/studio_session.h"

namespace KORVANE_FILE_NAMESPACE {

using korvane::test::ScreenBox;
using korvane::test::StudioSession;

class StudioSaveSession : public korvane::test::StudioScriptTest {};

std::string ReadText(const std::string& path) {
  std::ifstream file(path, std::ios::binary);
  return std::string((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
}

std::set<std::string> FilesOf(const std::string& folder) {
  std::set<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(folder)) names.insert(entry.path().filename().string());
  return names;
}

TEST_F(StudioSaveSession, EverySaveOfAChangedSceneKeepsTheWorldsFiles) {
  const std::string project = Sample();
  const std::string worldFolder = std::filesystem::path(project).parent_path().string();
  const std::set<std::string> files = FilesOf(worldFolder);
  StudioSession studio(KORVANE_OUTPUT_DIR, folder);
  ASSERT_TRUE(studio.Start(std::filesystem::relative(project).string())) << studio.ErrorText();

  // File > Save World, clicked where the menus say its items are.
  const auto save = [&] {
    const ScreenBox file = studio.FindMenuItem("&File", true);
    if (file.Empty()) return false;
    studio.Click(file);
    studio.Settle();
    const ScreenBox item = studio.FindMenuItem("&Save World", false);
    if (item.Empty()) return false;
    studio.Click(item);
    studio.Settle();
    return true;
  };
  const std::string scene = worldFolder + "/Scene1.kcx";
  for (const char* colour : {"Red", "Blue", "Green"}) {
    SCOPED_TRACE(colour);
    // The scene's background colour typed into the formula bar.
    const ScreenBox value = studio.FindWindow("frame", {"KcPropertyEditWnd"});
    ASSERT_FALSE(value.Empty()) << studio.Ask("dump windows frame").output;
    studio.Click(value);
    studio.Key("ctrl+a");
    studio.Type(colour);
    studio.Key("Return");
    studio.Settle();
    const std::string before = ReadText(scene);
    ASSERT_TRUE(save()) << studio.Ask("dump menus").output;
    EXPECT_FALSE(studio.Ask("dump windows dialog").ok) << "a save asks nothing";
    EXPECT_NE(ReadText(scene), before) << "the changed scene is written";
    EXPECT_EQ(FilesOf(worldFolder), files);
  }
  studio.Stop();
  EXPECT_TRUE(studio.EndedCleanly()) << studio.OutputText() << studio.ErrorText();
  const korvane::test::StudioRun dump = korvane::test::RunCommand(
      Environment() + std::string(KORVANE_OUTPUT_DIR) + "/korproj open " + project + " --dump 2>/dev/null");
  EXPECT_NE(dump.output.find("component Scene1 Scene1.kcx\n"), std::string::npos) << dump.output;
}

}  // namespace KORVANE_FILE_NAMESPACE
