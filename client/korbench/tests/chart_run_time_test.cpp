// The chart kinds as korscope draws them from the sample's rows: kvfactory
// builds each graph over a query of the sample world, korproj imports and
// publishes it, and korscope's picture is read pixel by pixel. A
// multivariate chart draws each cell's rows inside that cell; stock and
// candlestick charts by the week draw their price and volume bars even when
// the first bars reach back before the first date; a pie's slice labels
// stand beside their slices, all around the pie; a column chart's value and
// category labels stand whole and apart, in korscope and in the studio's
// run mode.
#include <gtest/gtest.h>

#include <cairo.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <map>
#include <string>
#include <vector>

#include "client/korbench/tests/graph_wizard_script_test.h"
#include "client/korbench/tests/studio_script_test.h"

namespace KORVANE_FILE_NAMESPACE {

using korvane::test::RunCommand;

const std::string kBin = KORVANE_OUTPUT_DIR;

// The fixture's queries; the trade days are the order numbers 1 to 30, so
// they are dates of the first days of the date scale.
const std::map<std::string, std::string> kQueries = {
    {"Vars", "SELECT Amount, X, Y FROM Orders WHERE OrderId <= 200"},
    {"Totals", "SELECT Customer, SUM(Amount) AS Total FROM Orders GROUP BY Customer ORDER BY Customer"},
    {"Prices",
     "SELECT OrderId AS TradeDay, Amount AS Opening, Amount + 3 AS High, Amount - 3 AS Low, Amount + 1 AS Closing, "
     "X AS Volume FROM Orders WHERE OrderId <= 30"},
    // Five sums between 170,000 and 200,000 (floats), twelve months.
    {"Regions", "SELECT Customer AS Region, 170000 + OrderId * 6000.5 AS Sales FROM Orders WHERE OrderId <= 5"},
    {"Months",
     "SELECT printf(\"2024-%02d\", OrderId) AS Month, 170000 + OrderId * 2537.0 AS Sales FROM Orders "
     "WHERE OrderId <= 12 ORDER BY OrderId"},
};

// A picture's pixels, 0xRRGGBB each.
struct KsPicture {
  int width = 0;
  int height = 0;
  std::vector<uint32_t> pixels;

  explicit KsPicture(const std::string& png) {
    cairo_surface_t* surface = cairo_image_surface_create_from_png(png.c_str());
    if (cairo_surface_status(surface) == CAIRO_STATUS_SUCCESS) {
      width = cairo_image_surface_get_width(surface);
      height = cairo_image_surface_get_height(surface);
      const int stride = cairo_image_surface_get_stride(surface);
      const unsigned char* data = cairo_image_surface_get_data(surface);
      for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
          pixels.push_back(reinterpret_cast<const uint32_t*>(data + y * stride)[x] & 0xFFFFFF);
    }
    cairo_surface_destroy(surface);
  }
  uint32_t At(int x, int y) const { return pixels[static_cast<size_t>(y) * width + x]; }
  int Count(const std::function<bool(uint32_t)>& wanted) const {
    int count = 0;
    for (const uint32_t pixel : pixels) count += wanted(pixel) ? 1 : 0;
    return count;
  }
};

int Red(uint32_t pixel) { return static_cast<int>(pixel >> 16); }
int Green(uint32_t pixel) { return static_cast<int>((pixel >> 8) & 0xFF); }
int Blue(uint32_t pixel) { return static_cast<int>(pixel & 0xFF); }
// The markers' and the volume bars' blue.
bool IsBlue(uint32_t pixel) { return Blue(pixel) >= 200 && Red(pixel) <= 80 && Green(pixel) <= 80; }
bool IsBlack(uint32_t pixel) { return Red(pixel) <= 60 && Green(pixel) <= 60 && Blue(pixel) <= 60; }
// Text's ink, its smoothed edges included: dark or grey, not the bars' blue.
bool IsInk(uint32_t pixel) {
  return std::max({Red(pixel), Green(pixel), Blue(pixel)}) <= 160 && !IsBlue(pixel);
}

// A box of pixels, edges included.
struct KsPixelBox {
  int left, top, right, bottom;
  int Width() const { return right - left + 1; }
  int Height() const { return bottom - top + 1; }
};

// The texts in the part of the picture: its dark pixels outside the boxes
// to skip, joined where they touch (the eight neighbours) and then where two
// groups come within `gap` columns of each other while sharing rows, as the
// letters of one text do.
std::vector<KsPixelBox> TextGroups(const KsPicture& picture, int left, int top, int right, int bottom, int gap,
                                   const std::vector<KsPixelBox>& skip) {
  const auto dark = [&](int x, int y) {
    for (const KsPixelBox& box : skip)
      if (x >= box.left && x <= box.right && y >= box.top && y <= box.bottom) return false;
    return IsInk(picture.At(x, y));
  };
  left = std::max(left, 0);
  top = std::max(top, 0);
  right = std::min(right, picture.width - 1);
  bottom = std::min(bottom, picture.height - 1);
  std::vector<KsPixelBox> groups;
  std::vector<bool> seen(static_cast<size_t>(picture.width) * picture.height, false);
  for (int y = top; y <= bottom; ++y)
    for (int x = left; x <= right; ++x) {
      if (seen[static_cast<size_t>(y) * picture.width + x] || !dark(x, y)) continue;
      KsPixelBox box{x, y, x, y};
      std::vector<std::pair<int, int>> stack{{x, y}};
      seen[static_cast<size_t>(y) * picture.width + x] = true;
      while (!stack.empty()) {
        const auto [px, py] = stack.back();
        stack.pop_back();
        box = {std::min(box.left, px), std::min(box.top, py), std::max(box.right, px), std::max(box.bottom, py)};
        for (int dy = -1; dy <= 1; ++dy)
          for (int dx = -1; dx <= 1; ++dx) {
            const int nx = px + dx, ny = py + dy;
            if (nx < left || nx > right || ny < top || ny > bottom) continue;
            const size_t at = static_cast<size_t>(ny) * picture.width + nx;
            if (seen[at] || !dark(nx, ny)) continue;
            seen[at] = true;
            stack.emplace_back(nx, ny);
          }
      }
      groups.push_back(box);
    }
  for (bool merged = true; merged;) {
    merged = false;
    for (size_t a = 0; a < groups.size() && !merged; ++a)
      for (size_t b = a + 1; b < groups.size() && !merged; ++b) {
        const KsPixelBox& p = groups[a];
        const KsPixelBox& q = groups[b];
        const bool rows = p.top <= q.bottom && q.top <= p.bottom;
        const bool near = p.left <= q.right + gap && q.left <= p.right + gap;
        if (!rows || !near) continue;
        groups[a] = {std::min(p.left, q.left), std::min(p.top, q.top), std::max(p.right, q.right),
                     std::max(p.bottom, q.bottom)};
        groups.erase(groups.begin() + static_cast<long>(b));
        merged = true;
      }
  }
  std::sort(groups.begin(), groups.end(), [](const KsPixelBox& a, const KsPixelBox& b) { return a.left < b.left; });
  return groups;
}

// The blue columns of the picture's column chart, left to right: each
// bar's columns, and its top.
std::vector<KsPixelBox> Bars(const KsPicture& picture) {
  std::vector<KsPixelBox> bars;
  for (int x = 0; x < picture.width; ++x) {
    int top = -1, bottom = -1;
    for (int y = 0; y < picture.height; ++y)
      if (IsBlue(picture.At(x, y))) {
        if (top < 0) top = y;
        bottom = y;
      }
    if (top < 0) continue;
    if (!bars.empty() && bars.back().right == x - 1) {
      bars.back().right = x;
      bars.back().top = std::min(bars.back().top, top);
      bars.back().bottom = std::max(bars.back().bottom, bottom);
    } else {
      bars.push_back({x, top, x, bottom});
    }
  }
  return bars;
}

// A column chart's labels in the picture: the value labels over its bars and
// the category labels under its axis, each group of ink the width of one
// whole text (neither two texts run together nor one cut) and none touching
// a bar. Groups two pixels high or less are the axes' ticks. Gives back how
// many of each it found.
struct KsWidths {
  int least;
  int most;
};
void ExpectWholeLabels(const KsPicture& picture, size_t bars, KsWidths value, KsWidths category, size_t* values,
                       size_t* categories) {
  ASSERT_GT(picture.width, 0);
  const std::vector<KsPixelBox> found = Bars(picture);
  ASSERT_EQ(found.size(), bars);
  const int pitch = (found.back().left - found.front().left) / static_cast<int>(found.size() - 1);
  int highest = picture.height, lowest = 0, base = 0;
  // A bar with its outline.
  std::vector<KsPixelBox> outlined;
  for (const KsPixelBox& bar : found) {
    outlined.push_back({bar.left - 1, bar.top - 1, bar.right + 1, bar.bottom + 1});
    highest = std::min(highest, bar.top);
    lowest = std::max(lowest, bar.top);
    base = std::max(base, bar.bottom);
  }
  const auto texts = [](std::vector<KsPixelBox> groups) {
    groups.erase(std::remove_if(groups.begin(), groups.end(), [](const KsPixelBox& g) { return g.Height() <= 2; }),
                 groups.end());
    return groups;
  };
  // Over the bars, between the plot's sides.
  const std::vector<KsPixelBox> over = texts(TextGroups(picture, found.front().left - pitch / 2 + 2, highest - 24,
                                                        found.back().right + pitch / 2 - 2, lowest - 1, 3, outlined));
  for (const KsPixelBox& label : over) {
    EXPECT_GE(label.Width(), value.least) << label.left << "," << label.top;
    EXPECT_LE(label.Width(), value.most) << label.left << "," << label.top;
    EXPECT_GE(label.Height(), 7) << label.left << "," << label.top;
    for (const KsPixelBox& bar : outlined) {
      const bool apart = label.right < bar.left || bar.right < label.left || label.bottom < bar.top;
      EXPECT_TRUE(apart) << label.left << "," << label.top << " on the bar at " << bar.left;
    }
  }
  // Under the axis, below the Y axis's lowest label (its ticks point into
  // the plot).
  const std::vector<KsPixelBox> under = texts(
      TextGroups(picture, found.front().left - pitch, base + 6, found.back().right + pitch, base + 40, 3, outlined));
  for (const KsPixelBox& label : under) {
    EXPECT_GE(label.Width(), category.least) << label.left << "," << label.top;
    EXPECT_LE(label.Width(), category.most) << label.left << "," << label.top;
    EXPECT_GE(label.Height(), 7) << label.left << "," << label.top;
  }
  *values = over.size();
  *categories = under.size();
}

class ChartRunTime : public korvane::test::GraphWizardScriptTest {
 protected:
  std::string World() override {
    std::vector<SampleQuery> queries(kQueries.begin(), kQueries.end());
    return WorldWith(queries);
  }
  // The world with kvfactory's build of the kind over the query imported
  // as the scene, which becomes the start scene.
  void ImportScene(const std::string& scene, int kind, const std::string& query, const std::string& options) {
    const std::string project = World();
    const std::string list = folder + "/" + scene + ".ksl";
    const korvane::test::StudioRun built =
        RunCommand(preamble + Environment() + kBin + "/kvfactory build " + std::to_string(kind) + " " + list +
                   " --query '" + query + "=" + kQueries.at(query) + "' " + options + " 2>&1");
    ASSERT_EQ(built.status, 0) << built.output;
    const std::string script = folder + "/import_" + scene + ".txt";
    std::ofstream(script) << "import-scenes " << list << "\nrename-scene Main " << scene << "\nsave\n";
    const korvane::test::StudioRun imported =
        RunCommand(preamble + Environment() + kBin + "/korproj script " + script + " " + project + " 2>&1");
    ASSERT_EQ(imported.status, 0) << imported.output;
  }
  // korscope's 800x600 picture of the scene, published as the start scene,
  // over the sample database (or the ODBC settings the environment names).
  std::string Draw(const std::string& scene, const std::string& environment = "") {
    const std::string project = World();
    if (!m_registered) {
      EXPECT_EQ(RunCommand(Environment() + kBin + "/korreg register " + kBin + "/libkorserver.so 2>&1").status, 0);
      m_registered = true;
    }
    const std::string script = folder + "/start_" + scene + ".txt";
    std::ofstream(script) << "start-scene " << scene << "\nsave\n";
    EXPECT_EQ(RunCommand(preamble + Environment() + kBin + "/korproj script " + script + " " + project +
                         " >/dev/null 2>&1")
                  .status,
              0);
    const std::string world = folder + "/" + scene + ".kor";
    std::filesystem::remove(world);
    EXPECT_EQ(RunCommand(preamble + Environment() + kBin + "/korproj publish " + project + " " + world +
                         " >/dev/null 2>&1")
                  .status,
              0);
    const std::string png = folder + "/" + scene + (environment.empty() ? "" : "_empty") + ".png";
    const korvane::test::StudioRun shown = RunCommand(preamble + environment + Environment() + kBin + "/korscope " +
                                                      world + " --png " + png + " --size 800x600 2>&1");
    EXPECT_EQ(shown.status, 0) << shown.output;
    return png;
  }
  // The ODBC settings of the sample's data source over a copy of the
  // database without orders, as an environment for Draw.
  std::string EmptiedDatabase() {
    const std::string demo = folder + "/demo";
    const std::string empty = folder + "/empty";
    std::filesystem::create_directories(empty);
    std::filesystem::copy_file(demo + "/data/demo.sqlite", empty + "/demo.sqlite",
                               std::filesystem::copy_options::overwrite_existing);
    EXPECT_EQ(RunCommand("sqlite3 " + empty + "/demo.sqlite 'DELETE FROM Orders' 2>&1").status, 0);
    std::ifstream in(demo + "/odbc/odbc.ini");
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    const std::string database = demo + "/data/demo.sqlite";
    const size_t at = text.find(database);
    EXPECT_NE(at, std::string::npos) << text;
    if (at != std::string::npos) text.replace(at, database.size(), empty + "/demo.sqlite");
    std::ofstream(empty + "/odbc.ini") << text;
    return "ODBCINI=" + empty + "/odbc.ini ";
  }

 private:
  bool m_registered = false;
};

// Three variables make a 3 by 3 matrix of 6 by 4 inches: six scatter cells
// and three name boxes on the diagonal from the lower left. Each cell is a
// graph placed away from the origin inside the chart's panel, and draws its
// 200 markers on its own plot area: the markers spread over the whole
// matrix, fill the six scatter cells and leave the diagonal empty.
TEST_F(ChartRunTime, AMultivariateChartDrawsEachCellsRowsInThatCell) {
  ImportScene("Matrix", 18138, "Vars", "--values Amount,X,Y");
  const KsPicture picture(Draw("Matrix"));
  ASSERT_GT(picture.width, 0);
  int left = picture.width, right = -1, top = picture.height, bottom = -1;
  for (int y = 0; y < picture.height; ++y)
    for (int x = 0; x < picture.width; ++x)
      if (IsBlue(picture.At(x, y))) {
        left = std::min(left, x);
        right = std::max(right, x);
        top = std::min(top, y);
        bottom = std::max(bottom, y);
      }
  ASSERT_GE(right, 0) << "no markers drawn";
  // At 96 pixels an inch the cells span more than 4 by 2.5 inches.
  EXPECT_GE(right - left, 384) << left << ".." << right;
  EXPECT_GE(bottom - top, 240) << top << ".." << bottom;
  // The markers' box in thirds: row 0 is the top of the picture, the
  // matrix's last row of variables.
  int counts[3][3] = {};
  for (int y = top; y <= bottom; ++y)
    for (int x = left; x <= right; ++x)
      if (IsBlue(picture.At(x, y))) {
        const int column = std::min(2, (x - left) * 3 / (right - left + 1));
        const int row = std::min(2, (y - top) * 3 / (bottom - top + 1));
        ++counts[row][column];
      }
  for (int row = 0; row < 3; ++row)
    for (int column = 0; column < 3; ++column) {
      const bool diagonal = row + column == 2;
      if (diagonal)
        EXPECT_LT(counts[row][column], 20) << "name box at " << row << "," << column;
      else
        EXPECT_GE(counts[row][column], 200) << "scatter cell at " << row << "," << column;
    }
}

// By the week a price bar is 5.6 days wide and a volume bar 3.5: the first
// bars reach back before the date scale's first date (the trade days are 1
// to 30). The date axis still scales to the data and every bar is drawn:
// blue volume bars and black price lines that the picture over an emptied
// database lacks. By the day the same chart draws the same number of
// volume bars.
TEST_F(ChartRunTime, StockAndCandlestickChartsByTheWeekDrawTheirBars) {
  const std::string columns = "--values TradeDay,Opening,High,Low,Closing,Volume";
  ImportScene("WeeklyStocks", 18133, "Prices", columns + " --period Week");
  ImportScene("WeeklyCandles", 18134, "Prices", columns + " --period Week");
  ImportScene("DailyStocks", 18133, "Prices", columns);
  const std::string emptied = EmptiedDatabase();
  for (const char* scene : {"WeeklyStocks", "WeeklyCandles", "DailyStocks"}) {
    const KsPicture full(Draw(scene));
    const KsPicture none(Draw(scene, emptied));
    ASSERT_GT(full.width, 0) << scene;
    ASSERT_EQ(full.pixels.size(), none.pixels.size()) << scene;
    // Thirty volume bars of at least two pixels by a few pixels each.
    EXPECT_GE(full.Count(IsBlue), 1000) << scene;
    EXPECT_EQ(none.Count(IsBlue), 0) << scene;
    // The price bars' lines: black where the empty chart is not.
    int lines = 0;
    for (size_t at = 0; at < full.pixels.size(); ++at)
      lines += IsBlack(full.pixels[at]) && !IsBlack(none.pixels[at]) ? 1 : 0;
    EXPECT_GE(lines, 2000) << scene;
  }
}

// The sample's eight customers make eight slices of about an eighth each,
// from twelve o'clock clockwise. Each slice's label (the customer's name)
// stands outside the slice's arc, pushed out along its bisector: the labels'
// dark text lies around the pie, in each of its four quarters, beyond the
// circle the slices fill.
TEST_F(ChartRunTime, APiesSliceLabelsStandAroundThePieBesideTheirSlices) {
  ImportScene("Slices", 18130, "Totals", "--values Total --category Customer");
  const KsPicture picture(Draw("Slices"));
  ASSERT_GT(picture.width, 0);
  // The view's canvas is the white part of korscope's window: the longest
  // runs of rows and of columns a quarter white at least (the window's
  // frame has white lines, the tool bar's pictures a few white pixels). The
  // slices' colours inside it are neither white nor grey nor dark.
  std::vector<int> whiteInRow(picture.height), whiteInColumn(picture.width);
  for (int y = 0; y < picture.height; ++y)
    for (int x = 0; x < picture.width; ++x)
      if (picture.At(x, y) == 0xFFFFFF) {
        ++whiteInRow[y];
        ++whiteInColumn[x];
      }
  const auto longestRun = [](const std::vector<int>& counts, int least, int& first, int& last) {
    first = 0;
    last = -1;
    for (int at = 0, start = 0; at < static_cast<int>(counts.size()); ++at) {
      if (counts[at] < least) {
        start = at + 1;
      } else if (at - start > last - first) {
        first = start;
        last = at;
      }
    }
  };
  int canvasLeft = 0, canvasRight = -1, canvasTop = 0, canvasBottom = -1;
  longestRun(whiteInRow, picture.width / 4, canvasTop, canvasBottom);
  longestRun(whiteInColumn, picture.height / 4, canvasLeft, canvasRight);
  ASSERT_GT(canvasRight - canvasLeft, 400);
  const auto coloured = [](uint32_t pixel) {
    const int high = std::max({Red(pixel), Green(pixel), Blue(pixel)});
    const int low = std::min({Red(pixel), Green(pixel), Blue(pixel)});
    return high - low >= 60;
  };
  int left = picture.width, right = -1, top = picture.height, bottom = -1;
  for (int y = canvasTop; y <= canvasBottom; ++y)
    for (int x = canvasLeft; x <= canvasRight; ++x)
      if (coloured(picture.At(x, y))) {
        left = std::min(left, x);
        right = std::max(right, x);
        top = std::min(top, y);
        bottom = std::max(bottom, y);
      }
  ASSERT_GE(right, 0) << "no slices drawn";
  const double cx = (left + right) / 2.0, cy = (top + bottom) / 2.0;
  const double radius = std::max(right - left, bottom - top) / 2.0;
  // A pie of 1 inch radius.
  EXPECT_GE(radius, 40);
  EXPECT_LE(radius, 110);
  // Dark pixels on the canvas beyond the circle, by quarter around the
  // centre.
  int quarters[2][2] = {};
  for (int y = canvasTop; y <= canvasBottom; ++y)
    for (int x = canvasLeft; x <= canvasRight; ++x) {
      const double dx = x - cx, dy = y - cy;
      if (!IsBlack(picture.At(x, y)) || std::hypot(dx, dy) <= radius + 2) continue;
      ++quarters[dy < 0 ? 0 : 1][dx < 0 ? 0 : 1];
    }
  for (int row = 0; row < 2; ++row)
    for (int column = 0; column < 2; ++column)
      EXPECT_GE(quarters[row][column], 20) << (row == 0 ? "upper " : "lower ") << (column == 0 ? "left" : "right")
                                           << " quarter of the pie at " << cx << "," << cy << " r " << radius;
}

// A column chart of five sums between 170,000 and 200,000 and one of twelve
// months, in korscope's picture and in the studio's run mode: each value
// label stands whole over its bar, written with digit groups ("176,001"),
// and each month whole under the axis; where twelve do not fit, every
// second value label and every third month are shown, never two run
// together or one cut.
TEST_F(ChartRunTime, ValueAndCategoryLabelsStandWholeAndApart) {
  ImportScene("Regions", 18149, "Regions", "--values Sales --category Region");
  ImportScene("Months", 18149, "Months", "--values Sales --category Month");
  std::vector<std::string> pictures;
  for (const char* scene : {"Regions", "Months"}) pictures.push_back(Draw(scene));
  std::vector<std::string> script;
  for (const char* scene : {"Regions", "Months"})
    for (const std::string& line : std::vector<std::string>{
             std::string("select bar:World/#17133 demo.kpx>Scenes>") + scene + ">Level1",
             "key bar:World/#17133 Return", "wait-idle", "command 47037", "wait-idle",
             "png view " + folder + "/studio_" + scene + ".png"})
      script.push_back(line);
  for (const std::string& section : Run(script)) EXPECT_EQ(section.substr(section.size() - 3), "ok\n") << section;
  for (const char* scene : {"Regions", "Months"}) pictures.push_back(folder + "/studio_" + scene + ".png");
  for (size_t i = 0; i < pictures.size(); ++i) {
    SCOPED_TRACE(pictures[i]);
    const bool months = i % 2 == 1;
    size_t values = 0, categories = 0;
    // "176,001" is some 38 pixels wide at 8 points, "2024-01" some 51 at
    // 10 points, the names 14 ("Eli") to 27 ("Cleo").
    ExpectWholeLabels(KsPicture(pictures[i]), months ? 12 : 5, KsWidths{32, 44},
                      months ? KsWidths{44, 58} : KsWidths{10, 32}, &values, &categories);
    if (months) {
      EXPECT_GE(values, 4u);
      EXPECT_LT(values, 12u);
      EXPECT_GE(categories, 3u);
      EXPECT_LT(categories, 12u);
    } else {
      EXPECT_EQ(values, 5u);
      EXPECT_EQ(categories, 5u);
    }
  }
}

}  // namespace KORVANE_FILE_NAMESPACE
