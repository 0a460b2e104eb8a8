// The studio on an X server of the test's own, taken through the road a
// person's input takes: clicks on the menu bar and on a popup's item at the
// places the menus report, a dialog's button clicked, and keys typed into the
// dialog that has the focus. Each step is checked as a person would see it.
#include <gtest/gtest.h>

#include <string>

#include "client/korbench/tests/studio_script_test.h"
#include "client/korbench/tests/studio_session.h"

namespace KORVANE_FILE_NAMESPACE {

using korvane::test::ScreenBox;
using korvane::test::StudioSession;

class StudioSessionTest : public korvane::test::StudioScriptTest {};

TEST_F(StudioSessionTest, MenusAndADialogAnswerRealClicksAndKeys) {
  StudioSession studio(KORVANE_OUTPUT_DIR, folder);
  ASSERT_TRUE(studio.Start(Sample())) << studio.ErrorText();

  const auto scenes = [&] { return studio.Ask("dump world").output; };
  const std::string before = scenes();

  // Insert on the menu bar, then its New Scene item in the popup it opens.
  const ScreenBox insert = studio.FindMenuItem("&Insert", true);
  ASSERT_FALSE(insert.Empty()) << studio.Ask("dump menus").output;
  studio.Click(insert);
  studio.Settle();
  const ScreenBox newScene = studio.FindMenuItem("New &Scene", false);
  ASSERT_FALSE(newScene.Empty()) << studio.Ask("dump menus").output;
  EXPECT_LT(insert.bottom, newScene.bottom);
  studio.Click(newScene);

  // Its dialog comes up inside the frame; OK, clicked, makes the scene.
  const ScreenBox ok = studio.AwaitWindow("dialog", {"\"OK\""});
  ASSERT_FALSE(ok.Empty()) << studio.Ask("dump windows dialog").output;
  const ScreenBox frame = studio.FindWindow("frame", {"KcMainFrame"});
  EXPECT_TRUE(frame.Holds(ok)) << studio.Ask("dump windows dialog").output;
  studio.Click(ok);
  studio.Settle();
  EXPECT_FALSE(studio.Ask("dump windows dialog").ok);
  const std::string once = scenes();
  EXPECT_NE(once, before);

  // Again by the keyboard: Alt+I opens Insert, S picks New Scene, Return
  // takes the dialog's default button.
  studio.Key("alt+i");
  studio.Settle();
  studio.Key("s");
  ASSERT_FALSE(studio.AwaitWindow("dialog", {"\"OK\""}).Empty());
  studio.Key("Return");
  studio.Settle();
  EXPECT_FALSE(studio.Ask("dump windows dialog").ok);
  EXPECT_NE(scenes(), once);

  studio.Stop();
  EXPECT_TRUE(studio.EndedCleanly()) << studio.OutputText() << studio.ErrorText();
}

}  // namespace KORVANE_FILE_NAMESPACE
