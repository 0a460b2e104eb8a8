// The polygon tools of the scene editor on an X server, used as a person
// uses them: clicks and a double click through the X server make a polygon
// of three points; arrow, page and End keys pressed mid-gesture leave the
// view and the points as they were; a multi-polygon's question after its
// second ring is answered by clicking No in its box.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "client/korbench/tests/script_sections.h"
#include "client/korbench/tests/studio_script_test.h"
#include "client/korbench/tests/studio_session.h"

namespace KORVANE_FILE_NAMESPACE {

using korvane::test::ScreenBox;
using korvane::test::StudioSession;

class PolygonToolsSession : public korvane::test::StudioScriptTest {};

TEST_F(PolygonToolsSession, RealClicksKeysAndTheQuestionBoxMakeTheShapes) {
  StudioSession studio(KORVANE_OUTPUT_DIR, folder);
  ASSERT_TRUE(studio.Start(Sample())) << studio.ErrorText();
  // A new scene of its own, by the Insert menu and its dialog's OK.
  studio.Click(studio.FindMenuItem("&Insert", true));
  studio.Settle();
  studio.Click(studio.FindMenuItem("New &Scene", false));
  const ScreenBox ok = studio.AwaitWindow("dialog", {"\"OK\""});
  ASSERT_FALSE(ok.Empty()) << studio.Ask("dump windows dialog").output;
  studio.Click(ok);
  studio.Settle();
  const ScreenBox view = studio.FindWindow("frame", {"KcDesignView", " focus"});
  ASSERT_FALSE(view.Empty()) << studio.Ask("dump windows frame").output;
  ASSERT_TRUE(studio.Ask("select bar:Palette/SysTabControl32 Basic").ok);
  const auto at = [&](int x, int y) { return std::make_pair(view.left + x, view.top + y); };
  const auto click = [&](int x, int y) {
    studio.Click(at(x, y).first, at(x, y).second);
    studio.Settle();
  };
  const auto vertices = [&] { return korvane::test::LineWith(studio.Ask("dump selection").output, {"\tVertices"}); };

  // Click, click, double click.
  ASSERT_TRUE(studio.Ask("select bar:Palette/#21210 Polygon").ok);
  click(100, 60);
  click(200, 60);
  studio.DoubleClick(at(200, 160).first, at(200, 160).second);
  studio.Settle();
  const std::string drawn = vertices();
  EXPECT_EQ(std::count(drawn.begin(), drawn.end(), '('), 6) << drawn;

  // The same points with the keys between them: the same polygon, the view
  // where it was.
  const std::string zoom = studio.Ask("dump zoom").output;
  ASSERT_TRUE(studio.Ask("select bar:Palette/#21210 Polygon").ok);
  click(100, 60);
  studio.Key("Left Next");
  studio.Settle();
  click(200, 60);
  studio.Key("End Prior Down");
  studio.Settle();
  click(200, 160);
  studio.Key("Escape");
  studio.Settle();
  EXPECT_EQ(studio.Ask("dump zoom").output, zoom);
  EXPECT_EQ(vertices(), drawn);

  // Two rings, then No in the question box.
  ASSERT_TRUE(studio.Ask("select bar:Palette/#21210 MultiPolygon").ok);
  click(300, 60);
  click(350, 60);
  click(350, 110);
  studio.Key("Escape");
  studio.Settle();
  click(400, 60);
  click(450, 60);
  click(450, 110);
  studio.Key("Escape");
  const ScreenBox no = studio.AwaitWindow("dialog", {"\"No\""});
  ASSERT_FALSE(no.Empty()) << studio.Ask("dump windows dialog").output;
  studio.Click(no);
  studio.Settle();
  const std::string selection = studio.Ask("dump selection").output;
  EXPECT_NE(selection.find("node 30 multiPolygon MultiPolygon1 "), std::string::npos) << selection;
  const std::string parts = korvane::test::LineWith(selection, {"\tPolygons"});
  // Two rings in the value and in the default, each of four points.
  size_t rings = 0;
  for (size_t found = parts.find("),("); found != std::string::npos; found = parts.find("),(", found + 1)) ++rings;
  EXPECT_EQ(rings, 2u) << parts;
  EXPECT_EQ(std::count(parts.begin(), parts.end(), ','), 14) << parts;

  studio.Stop();
  EXPECT_TRUE(studio.EndedCleanly()) << studio.OutputText() << studio.ErrorText();
}

}  // namespace KORVANE_FILE_NAMESPACE
