// The scene editor on an X server of the test's own, over a level of 2,000
// rectangles (enough that the level's names and the composite's children go
// through their indexes): the pointer moved across the rectangles and real
// clicks at the places the view's picture shows select the rectangle under
// the pointer, and a rubber band dragged over a few of them selects those.
#include <cairo.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "client/korbench/tests/studio_script_test.h"
#include "client/korbench/tests/studio_session.h"

namespace KORVANE_FILE_NAMESPACE {

using korvane::test::ScreenBox;
using korvane::test::StudioSession;

class SceneEditorScreen : public korvane::test::StudioScriptTest {
 protected:
  // A world of one scene: a grid of 2,000 green rectangles 0.12 inch apart
  // around the origin, and a red one, Target, centred at (1, 1) above them.
  std::string World() {
    std::ofstream script(folder + "/big.txt");
    script << "scene Big\nlevel\nentry\n";
    for (int i = 0; i < 2000; ++i) {
      const std::string name = "R" + std::to_string(i);
      script << "node 37 " << name << "\nset " << name << " 1 =pt(" << (i % 45 - 22) * 0.12 << ", "
             << (i / 45 - 22) * 0.12 << ")\nset " << name << " 2 0.08\nset " << name << " 3 0.08\nset " << name
             << " 21.1001 65280\n";
    }
    script << "node 37 Target\nset Target 1 =pt(1, 1)\nset Target 2 0.5\nset Target 3 0.5\nset Target 21.1001 255\n";
    script.close();
    std::ofstream(folder + "/import.txt") << "import-scenes " << folder << "/big.scenes\n";
    const std::string bin = KORVANE_OUTPUT_DIR;
    EXPECT_EQ(korvane::test::RunCommand(Environment() + bin + "/kvscene build " + folder + "/big.txt " + folder +
                                        "/big.scenes >/dev/null")
                  .status,
              0);
    EXPECT_EQ(korvane::test::RunCommand(Environment() + bin + "/korproj script " + folder + "/import.txt --save " +
                                        folder + "/world/big.kpx >/dev/null")
                  .status,
              0);
    return folder + "/world/big.kpx";
  }
};

// A picture's pixels (0xRRGGBB).
class Picture {
 public:
  explicit Picture(const std::string& png) {
    cairo_surface_t* picture = cairo_image_surface_create_from_png(png.c_str());
    if (cairo_surface_status(picture) == CAIRO_STATUS_SUCCESS) {
      m_width = cairo_image_surface_get_width(picture);
      m_height = cairo_image_surface_get_height(picture);
      const unsigned char* data = cairo_image_surface_get_data(picture);
      const int stride = cairo_image_surface_get_stride(picture);
      for (int y = 0; y < m_height; ++y)
        for (int x = 0; x < m_width; ++x)
          m_pixels.push_back(*reinterpret_cast<const uint32_t*>(data + y * stride + x * 4) & 0xFFFFFF);
    }
    cairo_surface_destroy(picture);
  }
  // The box of the pixels of the colour; empty when there are none.
  ScreenBox BoxOf(uint32_t colour) const {
    ScreenBox box{m_width, m_height, -1, -1};
    for (int y = 0; y < m_height; ++y)
      for (int x = 0; x < m_width; ++x) {
        if (m_pixels[static_cast<size_t>(y * m_width + x)] != colour) continue;
        box = {std::min(box.left, x), std::min(box.top, y), std::max(box.right, x + 1), std::max(box.bottom, y + 1)};
      }
    return box.right < 0 ? ScreenBox{} : box;
  }
  // The first pixel of the colour in the row, from the left; -1 for none.
  int FirstInRow(uint32_t colour, int y) const {
    for (int x = 0; x < m_width && y >= 0 && y < m_height; ++x)
      if (m_pixels[static_cast<size_t>(y * m_width + x)] == colour) return x;
    return -1;
  }

 private:
  int m_width = 0;
  int m_height = 0;
  std::vector<uint32_t> m_pixels;
};

// The names of the selected nodes, in the order of the dump.
std::vector<std::string> Selected(StudioSession& studio) {
  std::vector<std::string> names;
  for (const std::string& line : korvane::test::SessionLines(studio.Ask("dump selection").output)) {
    if (line.rfind("node ", 0) != 0) continue;
    // "node NUMBER CLASS NAME box ..."
    std::istringstream words(line);
    std::string word, number, kind, name;
    words >> word >> number >> kind >> name;
    names.push_back(name);
  }
  return names;
}

TEST_F(SceneEditorScreen, ClicksAndABandSelectWhatThePointerIsOver) {
  const std::string world = World();
  StudioSession studio(KORVANE_OUTPUT_DIR, folder);
  ASSERT_TRUE(studio.Start(world)) << studio.ErrorText();
  ASSERT_TRUE(studio.Ask("select bar:World/#17133 big.kpx>Scenes>Big").ok);
  ASSERT_TRUE(studio.Ask("key bar:World/#17133 Return").ok);
  studio.Settle();
  const ScreenBox view = studio.FindWindow("frame", {"KcDesignView", "focus"});
  ASSERT_FALSE(view.Empty()) << studio.Ask("dump windows frame").output;
  const std::string png = folder + "/view.png";
  ASSERT_TRUE(studio.Ask("png view " + png).ok);
  const Picture picture(png);
  const ScreenBox red = picture.BoxOf(0xFF0000);
  ASSERT_FALSE(red.Empty());
  // Half an inch at the zoom the editor opens with: a large square.
  EXPECT_GT(red.right - red.left, 30);
  // A row through the grid below the red square, and its first green pixel
  // from the left: inside the leftmost rectangle of that row.
  const int row = red.bottom + 40;
  const int green = picture.FirstInRow(0x00FF00, row);
  ASSERT_GT(green, 0);

  // The pointer crosses the grid, then clicks the red square.
  for (int step = 0; step < 20; ++step) studio.MoveTo(view.left + green + step * 7, view.top + row - step * 5);
  studio.Click(view.left + red.CentreX(), view.top + red.CentreY());
  studio.Settle();
  EXPECT_EQ(Selected(studio), std::vector<std::string>{"Target"});

  // A click on the green rectangle: that one alone.
  studio.Click(view.left + green + 2, view.top + row);
  studio.Settle();
  const std::vector<std::string> one = Selected(studio);
  ASSERT_EQ(one.size(), 1u);
  EXPECT_EQ(one[0][0], 'R');

  // A band from the empty space left of the grid over the clicked rectangle
  // (a rectangle is about 8 pixels, 11.5 apart) and the ones beside and
  // below it.
  studio.Drag(view.left + green - 6, view.top + row - 14, view.left + green + 30, view.top + row + 30);
  studio.Settle();
  const std::vector<std::string> band = Selected(studio);
  EXPECT_GE(band.size(), 2u);
  EXPECT_LE(band.size(), 9u);
  for (const std::string& name : band) EXPECT_EQ(name[0], 'R') << name;
  EXPECT_EQ(std::count(band.begin(), band.end(), one[0]), 1) << "the band holds the rectangle clicked";

  studio.Stop();
  EXPECT_TRUE(studio.EndedCleanly()) << studio.OutputText() << studio.ErrorText();
}

}  // namespace KORVANE_FILE_NAMESPACE
