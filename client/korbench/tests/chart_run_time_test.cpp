// The chart kinds as korscope draws them from the sample's rows: kvfactory
// builds each graph over a query of the sample world, korproj imports and
// publishes it, and korscope's picture is read pixel by pixel. A
// multivariate chart draws each cell's rows inside that cell; stock and
// candlestick charts by the week draw their price and volume bars even when
// the first bars reach back before the first date; a pie's slice labels
// stand beside their slices, all around the pie.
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

}  // namespace KORVANE_FILE_NAMESPACE
