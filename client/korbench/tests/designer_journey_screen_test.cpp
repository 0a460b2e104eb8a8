// A designer's whole journey on an X server of the test's own, with the
// mouse and the keyboard alone (xdotool, at the places the studio's dumps
// report; no script line does a person's step): a data source for a new
// SQLite file of sales defined in the ODBC administrator and connected; a
// query made in the query designer (tables added by click, joined by a
// drag, a sum) and one typed in SQL with a parameter; on Scene1 a column
// chart with value labels through the graph wizard, a table and a title;
// a drill-down from the chart's bar to a new scene RegionDetail, charted
// over the second query; in run mode a click on the East bar shows East's
// twelve months and Back comes back; saved, quit, reopened, published to
// the folder korweb serves; in korscope a click on the East bar fetches
// and shows RegionDetail, and Back shows Scene1 again. Each step is looked
// at as the person sees it: the windows open, the rows shown, the pictures.
//
// It runs as a test of its own (korbench.journey), outside the shards.
#include <cairo.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <xcb/xcb.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "client/korbench/tests/dumped_rows.h"
#include "client/korbench/tests/korweb_process.h"
#include "client/korbench/tests/studio_script_test.h"
#include "client/korbench/tests/studio_session.h"
#include "platform/odbc/tests/scoped_odbc_config.h"

extern char** environ;

namespace KORVANE_FILE_NAMESPACE {

using korvane::test::BoxOfDumpLine;
using korvane::test::DumpedRow;
using korvane::test::DumpedRows;
using korvane::test::ScreenBox;
using korvane::test::SessionLines;
using korvane::test::StudioSession;

const std::string kBin = KORVANE_OUTPUT_DIR;

bool Intersect(const ScreenBox& a, const ScreenBox& b) {
  return a.left < b.right && b.left < a.right && a.top < b.bottom && b.top < a.bottom;
}

std::string Text(const std::string& path) {
  std::ifstream file(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
}

// sqlite3's rows of a statement, "a|b" each, in a map by the first column.
std::map<std::string, double> SqlTotals(const std::string& database, const std::string& statement) {
  const korvane::test::StudioRun run = korvane::test::RunCommand("sqlite3 " + database + " \"" + statement + "\"");
  std::map<std::string, double> totals;
  for (const std::string& line : SessionLines(run.output)) {
    const size_t bar = line.find('|');
    if (bar != std::string::npos) totals[line.substr(0, bar)] = std::atof(line.c_str() + bar + 1);
  }
  return totals;
}

std::vector<DumpedRow> RowsOfDataSet(const std::vector<DumpedRow>& rows, const std::string& dataSet) {
  std::vector<DumpedRow> of;
  for (const DumpedRow& row : rows)
    if (row.dataSet == dataSet) of.push_back(row);
  return of;
}

// The glyph boxes of `dump glyphs`, by name: the last of a name (a scene's
// own text comes after the texts of the table cells named alike).
std::map<std::string, ScreenBox> GlyphsOf(const std::string& dump) {
  std::map<std::string, ScreenBox> glyphs;
  for (const std::string& line : SessionLines(dump)) {
    if (line.rfind("glyph ", 0) != 0) continue;
    const size_t name = line.find(' ', 6);
    glyphs[line.substr(6, name - 6)] = BoxOfDumpLine(line.substr(name + 1));
  }
  return glyphs;
}

// Pixels (0xRRGGBB), from a PNG or from the X server's screen.
class Picture {
 public:
  static Picture FromPng(const std::string& png) {
    Picture picture;
    cairo_surface_t* surface = cairo_image_surface_create_from_png(png.c_str());
    if (cairo_surface_status(surface) == CAIRO_STATUS_SUCCESS) {
      picture.m_width = cairo_image_surface_get_width(surface);
      picture.m_height = cairo_image_surface_get_height(surface);
      const unsigned char* data = cairo_image_surface_get_data(surface);
      const int stride = cairo_image_surface_get_stride(surface);
      for (int y = 0; y < picture.m_height; ++y)
        for (int x = 0; x < picture.m_width; ++x)
          picture.m_pixels.push_back(*reinterpret_cast<const uint32_t*>(data + y * stride + x * 4) & 0xFFFFFF);
    }
    cairo_surface_destroy(surface);
    return picture;
  }
  // The screen's rectangle as the X server shows it.
  static Picture FromScreen(const std::string& display, const ScreenBox& box) {
    Picture picture;
    xcb_connection_t* connection = xcb_connect(display.c_str(), nullptr);
    if (xcb_connection_has_error(connection) == 0) {
      const xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(connection)).data;
      xcb_get_image_reply_t* image = xcb_get_image_reply(
          connection,
          xcb_get_image(connection, XCB_IMAGE_FORMAT_Z_PIXMAP, screen->root, static_cast<int16_t>(box.left),
                        static_cast<int16_t>(box.top), static_cast<uint16_t>(box.right - box.left),
                        static_cast<uint16_t>(box.bottom - box.top), ~0u),
          nullptr);
      if (image != nullptr && xcb_get_image_data_length(image) == (box.right - box.left) * (box.bottom - box.top) * 4) {
        picture.m_width = box.right - box.left;
        picture.m_height = box.bottom - box.top;
        const auto* data = reinterpret_cast<const uint32_t*>(xcb_get_image_data(image));
        for (int i = 0; i < picture.m_width * picture.m_height; ++i) picture.m_pixels.push_back(data[i] & 0xFFFFFF);
      }
      free(image);
    }
    xcb_disconnect(connection);
    return picture;
  }

  int Width() const { return m_width; }
  int Height() const { return m_height; }
  uint32_t At(int x, int y) const {
    return x < 0 || y < 0 || x >= m_width || y >= m_height ? 0xFFFFFF : m_pixels[static_cast<size_t>(y * m_width + x)];
  }
  // Dark pixels (text, outlines) in the box.
  int DarkIn(const ScreenBox& box) const {
    int dark = 0;
    for (int y = box.top; y < box.bottom; ++y)
      for (int x = box.left; x < box.right; ++x) dark += IsDark(At(x, y));
    return dark;
  }
  static bool IsDark(uint32_t pixel) {
    return ((pixel >> 16) & 0xFF) < 96 && ((pixel >> 8) & 0xFF) < 96 && (pixel & 0xFF) < 96;
  }

  // The bars: runs of columns holding pure blue, left to right, each with
  // the height of blue in its middle column.
  struct Bar {
    int left, right, height;
  };
  std::vector<Bar> BlueBars() const {
    std::vector<Bar> bars;
    for (int x = 0; x < m_width; ++x) {
      bool blue = false;
      for (int y = 0; y < m_height && !blue; ++y) blue = At(x, y) == 0x0000FF;
      if (!blue) continue;
      if (bars.empty() || bars.back().right != x) bars.push_back({x, x, 0});
      bars.back().right = x + 1;
    }
    for (Bar& bar : bars) {
      const int middle = (bar.left + bar.right) / 2;
      for (int y = 0; y < m_height; ++y) bar.height += At(middle, y) == 0x0000FF;
    }
    return bars;
  }

 private:
  int m_width = 0;
  int m_height = 0;
  std::vector<uint32_t> m_pixels;
};

// The value labels of a chart's rows (their glyph `label`, over the bars
// `bar`) as a person sees them: no two boxes intersect, each shows its text
// and holds all of it (no ink in the strips beside and above it, but for
// the outlines of the bars there; two pixels, clear of the axis's ticks).
void ExpectLabelsWhole(const std::vector<DumpedRow>& rows, const std::string& label, const std::string& bar,
                       const Picture& picture) {
  std::vector<ScreenBox> boxes, bars;
  for (const DumpedRow& row : rows) {
    if (row.glyphs.count(label) != 0) boxes.push_back(row.glyphs.at(label));
    if (row.glyphs.count(bar) != 0) {
      const ScreenBox& outline = row.glyphs.at(bar);
      bars.push_back({outline.left - 1, outline.top - 1, outline.right + 1, outline.bottom + 1});
    }
  }
  ASSERT_GE(boxes.size(), rows.size() / 2) << "most rows show their value";
  const auto inkBeside = [&](const ScreenBox& strip) {
    int ink = 0;
    for (int y = strip.top; y < strip.bottom; ++y)
      for (int x = strip.left; x < strip.right; ++x) {
        bool onBar = false;
        for (const ScreenBox& outline : bars) onBar = onBar || outline.Holds({x, y, x + 1, y + 1});
        ink += !onBar && Picture::IsDark(picture.At(x, y));
      }
    return ink;
  };
  for (size_t a = 0; a < boxes.size(); ++a) {
    const ScreenBox& box = boxes[a];
    EXPECT_GT(picture.DarkIn(box), 5) << "label " << a << " at " << box.left << "," << box.top << " shows its text";
    for (size_t b = a + 1; b < boxes.size(); ++b) EXPECT_FALSE(Intersect(box, boxes[b])) << a << " and " << b;
    const int beside = inkBeside({box.left - 2, box.top, box.left, box.bottom}) +
                       inkBeside({box.right, box.top, box.right + 2, box.bottom}) +
                       inkBeside({box.left, box.top - 2, box.right, box.top});
    EXPECT_EQ(beside, 0) << "label " << a << " at " << box.left << "," << box.top << " holds its whole text";
  }
}

// A program on the X server, stopped by its process id.
class ScreenProgram {
 public:
  explicit ScreenProgram(const std::string& command) {
    const char* argv[] = {"/bin/sh", "-c", command.c_str(), nullptr};
    if (posix_spawn(&m_pid, "/bin/sh", nullptr, nullptr, const_cast<char**>(argv), environ) != 0) m_pid = 0;
  }
  ~ScreenProgram() {
    if (m_pid == 0) return;
    kill(m_pid, SIGTERM);
    int status = 0;
    for (int i = 0; i < 50 && waitpid(m_pid, &status, WNOHANG) == 0; ++i)
      std::this_thread::sleep_for(std::chrono::milliseconds(100));
    if (waitpid(m_pid, &status, WNOHANG) == 0) {
      kill(m_pid, SIGKILL);
      waitpid(m_pid, &status, 0);
    }
  }
  ScreenProgram(const ScreenProgram&) = delete;
  ScreenProgram& operator=(const ScreenProgram&) = delete;
  bool Running() const { return m_pid != 0 && waitpid(m_pid, nullptr, WNOHANG) == 0; }

 private:
  pid_t m_pid = 0;
};

// The person at the studio: each step a click or keys, at the places the
// studio's dumps give; false (with what was on the screen in Failure())
// when the thing to click was not there.
class Person {
 public:
  explicit Person(StudioSession& studio) : m_studio(studio) {}

  const std::string& Failure() const { return m_failure; }

  // The menu bar's item, then the item of the popup it opens (and of the
  // submenu after it, when given).
  bool Menu(const std::string& bar, const std::string& item, const std::string& subItem = "") {
    const ScreenBox top = m_studio.FindMenuItem(bar, true);
    if (top.Empty()) return Fail("no menu " + bar, "dump menus");
    m_studio.Click(top);
    m_studio.Settle();
    const ScreenBox entry = AwaitMenuItem(item);
    if (entry.Empty()) return Fail("no item " + item, "dump menus");
    m_studio.Click(entry);
    m_studio.Settle();
    if (subItem.empty()) return true;
    const ScreenBox sub = AwaitMenuItem(subItem);
    if (sub.Empty()) return Fail("no item " + subItem, "dump menus");
    m_studio.Click(sub);
    m_studio.Settle();
    return true;
  }
  // The newest popup's item, once it shows.
  ScreenBox AwaitMenuItem(const std::string& item) {
    ScreenBox box;
    for (int tries = 0; tries < 50 && (box = m_studio.FindMenuItem(item, false)).Empty(); ++tries)
      std::this_thread::sleep_for(std::chrono::milliseconds(100));
    return box;
  }
  // The first window under `root` whose dump line holds every part.
  bool Click(std::initializer_list<std::string> parts, const std::string& root = "dialog") {
    const ScreenBox box = m_studio.AwaitWindow(root, parts);
    if (box.Empty()) return Fail("no window " + *parts.begin(), "dump windows " + root);
    m_studio.Click(box);
    m_studio.Settle();
    return true;
  }
  // The item of a list, combo box, list view, tab control or mode buttons.
  bool ClickItem(const std::string& window, const std::string& text, bool twice = false) {
    ScreenBox box;
    for (int tries = 0; tries < 30 && (box = m_studio.FindItem(window, text)).Empty(); ++tries)
      std::this_thread::sleep_for(std::chrono::milliseconds(100));
    if (box.Empty()) return Fail("no item " + text, "dump items \"" + window + "\" screen");
    twice ? m_studio.DoubleClick(box) : m_studio.Click(box);
    m_studio.Settle();
    return true;
  }
  bool ClickTreeItem(const std::string& text, bool twice) {
    const ScreenBox box = m_studio.FindTreeItem("bar:World/#17133", text);
    if (box.Empty()) return Fail("no tree item " + text, "dump tree bar:World/#17133 screen");
    twice ? m_studio.DoubleClick(box) : m_studio.Click(box);
    m_studio.Settle();
    return true;
  }
  // The edit clicked, its text selected and replaced.
  bool TypeInto(std::initializer_list<std::string> parts, const std::string& text) {
    if (!Click(parts)) return false;
    m_studio.Key("ctrl+a");
    m_studio.Type(text);
    m_studio.Settle();
    return true;
  }
  // Whether the list (a list box) holds the item.
  bool Holds(const std::string& window, const std::string& text) {
    return !m_studio.FindItem(window, text).Empty();
  }

  void Drag(int x1, int y1, int x2, int y2) {
    m_studio.Drag(x1, y1, x2, y2);
    m_studio.Settle();
  }

  // The path of the MDI child window whose caption holds `caption`.
  std::string ChildFrame(const std::string& caption) {
    const std::string line = m_studio.FindLine("dump windows frame", {"Frame #", caption});
    const size_t hash = line.find('#');
    return hash == std::string::npos ? std::string() : "frame/" + line.substr(hash, line.find(' ', hash) - hash);
  }
  // The active MDI child's dump line.
  std::string ActiveChild() {
    for (const std::string& line : SessionLines(m_studio.Ask("dump windows frame").output))
      if (line.rfind("    Kc", 0) == 0 && line.find("Frame #") != std::string::npos &&
          line.find(" active") != std::string::npos)
        return line;
    return {};
  }
  bool AwaitActiveChild(const std::string& caption, int seconds = 15) {
    for (int tries = 0; tries < seconds * 10; ++tries) {
      if (ActiveChild().find(caption) != std::string::npos) return true;
      std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    return Fail("the active window is not " + caption, "dump windows frame");
  }
  // The screen box of the view of the active frame (its line's class).
  ScreenBox ViewBox(const std::string& viewClass) {
    return m_studio.FindWindow("frame", {viewClass + " ", "focus"});
  }

 private:
  bool Fail(const std::string& what, const std::string& dump) {
    m_failure = what + "\n" + m_studio.Ask(dump).output;
    return false;
  }

  StudioSession& m_studio;
  std::string m_failure;
};

class DesignerJourney : public korvane::test::StudioScriptTest {
 protected:
  void SetUp() override {
    StudioScriptTest::SetUp();
    std::ofstream(folder + "/odbcinst.ini")
        << "[SQLite3]\nDriver=" << korvane::test::InstalledOdbcDriverFile("libsqlite3odbc.so") << "\n";
    std::ofstream(folder + "/user.ini");
    std::ofstream(folder + "/make.sql")
        << "CREATE TABLE regions(region_id integer primary key, name text);\n"
           "INSERT INTO regions VALUES(1, 'North'), (2, 'East'), (3, 'South'), (4, 'West');\n"
           "CREATE TABLE sales(id integer primary key, region_id integer, month integer, amount real);\n"
           "WITH RECURSIVE k(i) AS (SELECT 0 UNION ALL SELECT i + 1 FROM k WHERE i < 239)\n"
           "INSERT INTO sales SELECT i + 1, i % 4 + 1, (i / 4) % 12 + 1, 100 + (i * 37) % 250 FROM k;\n";
    ASSERT_EQ(korvane::test::RunCommand("sqlite3 " + Database() + " < " + folder + "/make.sql").status, 0);
    std::filesystem::create_directories(folder + "/w");
    std::filesystem::create_directories(folder + "/worlds");
  }
  std::string Database() const { return folder + "/sales.db"; }
  std::string Odbc() const { return "ODBCSYSINI=" + folder + " ODBCINI=" + folder + "/user.ini"; }
  std::string Project() const { return folder + "/w/Sales.kpx"; }
  std::map<std::string, double> RegionTotals() const {
    return SqlTotals(Database(), "SELECT r.name, SUM(s.amount) FROM regions r JOIN sales s ON s.region_id = "
                                 "r.region_id GROUP BY r.name");
  }
  std::map<std::string, double> EastMonths() const {
    return SqlTotals(Database(), "SELECT month, SUM(amount) FROM sales WHERE region_id = 2 GROUP BY month");
  }
  static std::map<std::string, double> Totals(const std::vector<DumpedRow>& rows, const std::string& key) {
    std::map<std::string, double> totals;
    for (const DumpedRow& row : rows)
      if (row.values.count(key) != 0 && row.values.count("total") != 0)
        totals[row.values.at(key)] = std::atof(row.values.at("total").c_str());
    return totals;
  }
};

TEST_F(DesignerJourney, FromADataSourceToADrillDownInKorscope) {
  // ============================================================ the studio
  StudioSession studio(kBin, folder, "design");
  ASSERT_TRUE(studio.Start("", "1600x1000", "1280x900", Odbc())) << studio.ErrorText();
  Person person(studio);

  // ---------------------------------------------- a data source, connected
  ASSERT_TRUE(person.Menu("&Tools", "ODBC &Data Sources...")) << person.Failure();
  ASSERT_TRUE(person.Click({"\"&Add...\""})) << person.Failure();
  ASSERT_TRUE(person.TypeInto({"Edit #2001"}, "Sales")) << person.Failure();
  ASSERT_TRUE(person.TypeInto({"Edit #2006"}, Database())) << person.Failure();
  ASSERT_TRUE(person.Click({"Button #1 \"OK\""})) << person.Failure();
  EXPECT_TRUE(person.Holds("dialog/#1001", "Sales")) << studio.Ask("dump items dialog/#1001").output;
  ASSERT_TRUE(person.Click({"Button #1 \"Close\""})) << person.Failure();
  EXPECT_NE(Text(folder + "/user.ini").find("[Sales]\nDriver=SQLite3\nDatabase=" + Database() + "\n"),
            std::string::npos)
      << Text(folder + "/user.ini");
  ASSERT_TRUE(person.Menu("&Tools", "&Connect...")) << person.Failure();
  ASSERT_TRUE(person.ClickItem("dialog/#8302", "Sales")) << person.Failure();
  ASSERT_TRUE(person.Click({"Button #1 \"OK\""})) << person.Failure();
  EXPECT_NE(studio.AskUntil("dump output", [](const std::string& output) {
                    return output.find("Connected to data source Sales.") != std::string::npos;
                  }).output.find("Connected to data source Sales."),
            std::string::npos);

  // ------------------------------------------- a query in the designer
  ASSERT_TRUE(person.Menu("&Insert", "New &Query")) << person.Failure();
  ASSERT_TRUE(person.ClickItem("dialog/#7350", "Query Diagram")) << person.Failure();
  ASSERT_TRUE(person.Click({"Button #1 \"OK\""})) << person.Failure();
  studio.Key("ctrl+a");
  studio.Type("RegionTotals");
  ASSERT_TRUE(person.Click({"Button #1 \"OK\""})) << person.Failure();
  // Insert Table: each table clicked, then Add; Close.
  for (const char* table : {"regions", "sales"}) {
    ASSERT_TRUE(person.ClickItem("dialog/#1104", table)) << person.Failure();
    ASSERT_TRUE(person.Click({"\"&Add\""})) << person.Failure();
  }
  ASSERT_TRUE(person.Click({"\"Close\""})) << person.Failure();
  EXPECT_FALSE(studio.Ask("dump windows dialog").ok) << "Close closes Insert Table";
  const ScreenBox regions = studio.FindWindow("frame", {"KcQueryListBox", "\"regions\""});
  const ScreenBox sales = studio.FindWindow("frame", {"KcQueryListBox", "\"sales\""});
  ASSERT_FALSE(regions.Empty() || sales.Empty()) << studio.Ask("dump windows frame").output;
  // The join: regions.region_id dragged onto sales.region_id.
  const ScreenBox from = studio.FindItem("frame/KcQueryListBox:regions", "region_id");
  const ScreenBox onto = studio.FindItem("frame/KcQueryListBox:sales", "region_id");
  ASSERT_FALSE(from.Empty() || onto.Empty());
  person.Drag(from.CentreX(), from.CentreY(), onto.CentreX(), onto.CentreY());
  EXPECT_NE(studio.Ask("dump lines frame/KcQueryTablesView").output.find("line regions.region_id = sales.region_id"),
            std::string::npos)
      << studio.Ask("dump lines frame/KcQueryTablesView").output;
  // The fields, each double-clicked into the grid; amount summed as total.
  ASSERT_TRUE(person.ClickItem("frame/KcQueryListBox:regions", "name", true)) << person.Failure();
  ASSERT_TRUE(person.ClickItem("frame/KcQueryListBox:regions", "region_id", true)) << person.Failure();
  ASSERT_TRUE(person.ClickItem("frame/KcQueryListBox:sales", "amount", true)) << person.Failure();
  const ScreenBox grid = studio.FindWindow("frame", {"KcQueryMainGridCtrl"});
  const std::string gridDump = studio.Ask("dump grid frame/KcQueryMainGridCtrl").output;
  ASSERT_NE(gridDump.find("row 1: name|region_id|amount|"), std::string::npos) << gridDump;
  // The third column's cells, in the rows the grid's labels name.
  const std::string widths = korvane::test::StudioSession::FirstLineWith(gridDump, {"widths "});
  const int width = std::atoi(widths.c_str() + 7);
  ASSERT_GT(width, 0) << gridDump;
  const int third = grid.left + 2 * width + width / 2;
  const ScreenBox aggregate = studio.FindWindow("frame", {"\"Aggregate:\""});
  const ScreenBox display = studio.FindWindow("frame", {"\"Display name:\""});
  studio.Click(third, aggregate.CentreY());
  studio.Type("Sum");
  studio.Key("Return");
  studio.Settle();
  studio.Click(third, display.CentreY());
  studio.Key("ctrl+a");
  studio.Type("total");
  studio.Key("Return");
  studio.Settle();
  const std::string designed = studio.Ask("dump grid frame/KcQueryMainGridCtrl").output;
  EXPECT_NE(designed.find("row 4: name|region_id|total|"), std::string::npos) << designed;
  EXPECT_NE(designed.find("row 5: ||Sum|"), std::string::npos) << designed;
  // Its Data Sheet shows sqlite3's sums.
  const std::string totalsFrame = person.ChildFrame("RegionTotals");
  ASSERT_TRUE(person.ClickItem(totalsFrame + "/KcModeButtons", "Data Sheet")) << person.Failure();
  {
    std::map<std::string, double> shown;
    for (const std::string& line : SessionLines(studio.Ask("dump grid view").output)) {
      char name[32] = {};
      int id = 0;
      double total = 0;
      int row = 0;
      if (std::sscanf(line.c_str(), "row %d: %31[^|]|%d|%lf", &row, name, &id, &total) == 4) shown[name] = total;
    }
    EXPECT_EQ(shown, RegionTotals()) << studio.Ask("dump grid view").output;
  }

  // ---------------------------------------- a query in SQL, a parameter
  ASSERT_TRUE(person.Menu("&Insert", "New &Query")) << person.Failure();
  ASSERT_TRUE(person.ClickItem("dialog/#7350", "SQL")) << person.Failure();
  ASSERT_TRUE(person.Click({"Button #1 \"OK\""})) << person.Failure();
  studio.Key("ctrl+a");
  studio.Type("RegionMonths");
  ASSERT_TRUE(person.Click({"Button #1 \"OK\""})) << person.Failure();
  ASSERT_TRUE(person.AwaitActiveChild("RegionMonths")) << person.Failure();
  const ScreenBox sql = person.ViewBox("KcSqlView");
  ASSERT_FALSE(sql.Empty()) << studio.Ask("dump windows frame").output;
  studio.Click(sql.CentreX(), sql.CentreY());
  studio.Type("SELECT month, SUM(amount) AS total FROM sales WHERE region_id = :region_id GROUP BY month ORDER BY "
              "month");
  studio.Settle();
  // The data sheet asks for the parameter's value; 2 is given.
  ASSERT_TRUE(person.ClickItem(person.ChildFrame("RegionMonths") + "/KcModeButtons", "Data Sheet"))
      << person.Failure();
  EXPECT_FALSE(studio.AwaitWindow("dialog", {"the parameter \\\"region_id\\\" has none"}).Empty())
      << studio.Ask("dump windows dialog").output;
  ASSERT_TRUE(person.Click({"\"Yes\""})) << person.Failure();
  ASSERT_TRUE(person.Click({"#7193"})) << person.Failure();
  ASSERT_TRUE(person.TypeInto({"CEdit #7062"}, "2")) << person.Failure();
  ASSERT_TRUE(person.Click({"\"&Set\""})) << person.Failure();
  ASSERT_TRUE(person.Click({"Button #1 \"OK\""})) << person.Failure();
  {
    std::map<std::string, double> shown;
    for (const std::string& line : SessionLines(studio.Ask("dump grid view").output)) {
      int row = 0, month = 0;
      double total = 0;
      if (std::sscanf(line.c_str(), "row %d: %d|%lf", &row, &month, &total) == 3 && row > 0)
        shown[std::to_string(month)] = total;
    }
    EXPECT_EQ(shown, EastMonths()) << studio.Ask("dump grid view").output;
  }

  // A column chart through the graph wizard, on the scene shown.
  const auto columnChart = [&](const std::string& query, const std::string& category) {
    ASSERT_TRUE(person.Menu("&Insert", "&Graph...")) << person.Failure();
    ASSERT_TRUE(person.ClickItem("dialog/#7210", "ColumnChart")) << person.Failure();
    ASSERT_TRUE(person.Click({"#12324"})) << person.Failure();
    ASSERT_TRUE(person.ClickItem("dialog/#7209", query)) << person.Failure();
    ASSERT_TRUE(person.Click({"#12324"})) << person.Failure();
    // The value: total, unless the wizard kept it from the last chart.
    if (!person.Holds("dialog/#7151", "total")) {
      ASSERT_TRUE(person.ClickItem("dialog/#7149", "total")) << person.Failure();
      ASSERT_TRUE(person.Click({"#7186"})) << person.Failure();
    }
    EXPECT_TRUE(person.Holds("dialog/#7151", "total"));
    ASSERT_TRUE(person.Click({"#12324"})) << person.Failure();
    // The bars' labels: the combo box opened, its item clicked.
    ASSERT_TRUE(person.Click({"CComboBox #7054"})) << person.Failure();
    ASSERT_TRUE(person.ClickItem("dialog/#7054", category)) << person.Failure();
    EXPECT_FALSE(studio.FindWindow("dialog", {"CComboBox #7054 \"" + category + "\""}).Empty())
        << studio.Ask("dump windows dialog").output;
    EXPECT_FALSE(studio.FindWindow("dialog", {"\"Show the &value of each bar\"", "checked"}).Empty())
        << studio.Ask("dump windows dialog").output;
    ASSERT_TRUE(person.Click({"\"Finish\""})) << person.Failure();
    EXPECT_FALSE(studio.Ask("dump windows dialog").ok) << "Finish closes the wizard";
  };

  // --------------------------------------------- Scene1: a column chart
  ASSERT_TRUE(person.ClickItem("frame/KcEditorTaskBar/CTabCtrl", "Scene1")) << person.Failure();
  ASSERT_TRUE(person.AwaitActiveChild("Scene1")) << person.Failure();
  columnChart("RegionTotals", "name");
  if (HasFatalFailure()) return;

  // --------------------------- the drill-down from its bar to RegionDetail
  // The wizard leaves the chart's data set template open: its bar clicked.
  ASSERT_TRUE(person.AwaitActiveChild("DataSet")) << person.Failure();
  const ScreenBox bar = GlyphsOf(studio.Ask("dump glyphs screen").output)["Column1"];
  ASSERT_FALSE(bar.Empty()) << studio.Ask("dump glyphs screen").output;
  studio.Click(bar);
  studio.Settle();
  EXPECT_NE(studio.Ask("dump selection").output.find(" Column1 box"), std::string::npos);
  ASSERT_TRUE(person.Menu("&Insert", "D&rill-Down...")) << person.Failure();
  ASSERT_TRUE(person.Click({"#12324"})) << person.Failure();
  studio.Type("RegionDetail");
  ASSERT_TRUE(person.Click({"#12324"})) << person.Failure();
  EXPECT_FALSE(studio.AwaitWindow("dialog", {"There is no scene of that name."}).Empty());
  ASSERT_TRUE(person.Click({"\"Yes\""})) << person.Failure();
  for (const char* field : {"name", "region_id"}) {
    ASSERT_TRUE(person.ClickItem("dialog/#8294", field)) << person.Failure();
    ASSERT_TRUE(person.Click({"#8295"})) << person.Failure();
  }
  ASSERT_TRUE(person.Click({"#12324"})) << person.Failure();
  ASSERT_TRUE(person.Click({"\"Finish\""})) << person.Failure();
  const std::string world = studio.Ask("dump world").output;
  EXPECT_NE(world.find("parameter RegionDetail.region_id 8 user"), std::string::npos) << world;

  // ------------------------------------ RegionDetail: the months' chart
  ASSERT_TRUE(person.ClickTreeItem("RegionDetail", true)) << person.Failure();
  ASSERT_TRUE(person.AwaitActiveChild("RegionDetail")) << person.Failure();
  columnChart("RegionMonths", "month");
  if (HasFatalFailure()) return;

  // ------------------------------------- Scene1: a table and a title
  ASSERT_TRUE(person.ClickItem("frame/KcEditorTaskBar/CTabCtrl", "Scene1")) << person.Failure();
  ASSERT_TRUE(person.AwaitActiveChild("Scene1")) << person.Failure();
  const std::string scene1 = person.ChildFrame("Scene1");
  // Maximised, so that nothing covers it.
  studio.Click(BoxOfDumpLine(studio.FindLine("dump caption " + scene1, {"maximize "})));
  studio.Settle();
  ScreenBox view = person.ViewBox("KcDesignView");
  ASSERT_FALSE(view.Empty()) << studio.Ask("dump windows frame").output;
  // A click on empty paper leaves nothing selected, which Insert Table wants.
  studio.Click(view.right - 20, view.bottom - 20);
  studio.Settle();
  ASSERT_TRUE(person.Menu("&Insert", "Ta&ble")) << person.Failure();
  ASSERT_TRUE(person.Click({"\"Yes\""})) << person.Failure();
  ASSERT_TRUE(person.ClickItem("dialog/#7209", "RegionTotals")) << person.Failure();
  ASSERT_TRUE(person.Click({"#12324"})) << person.Failure();
  ASSERT_TRUE(person.Click({"#7187"})) << person.Failure();
  ASSERT_TRUE(person.Click({"#12324"})) << person.Failure();
  ASSERT_TRUE(person.Click({"\"Finish\""})) << person.Failure();
  ASSERT_TRUE(person.ClickItem("frame/KcEditorTaskBar/CTabCtrl", "Scene1")) << person.Failure();
  view = person.ViewBox("KcDesignView");
  // The chart is dragged clear of the table: above it where there is room,
  // else below it, leaving the table room for its four rows.
  std::map<std::string, ScreenBox> placed = GlyphsOf(studio.Ask("dump glyphs screen").output);
  ScreenBox chart = placed["ColumnChart1"];
  const ScreenBox table = placed["Table1"];
  ASSERT_FALSE(chart.Empty() || table.Empty()) << studio.Ask("dump glyphs screen").output;
  const int chartHeight = chart.bottom - chart.top;
  const int chartTop = table.top - view.top >= chartHeight + 16 ? table.top - 10 - chartHeight : table.bottom + 100;
  const int grab = chart.top + 20;
  person.Drag(chart.CentreX(), grab, chart.CentreX(), grab + chartTop - chart.top);
  placed = GlyphsOf(studio.Ask("dump glyphs screen").output);
  chart = placed["ColumnChart1"];
  EXPECT_FALSE(Intersect(chart, table)) << studio.Ask("dump glyphs screen").output;
  EXPECT_TRUE(view.Holds(chart)) << studio.Ask("dump glyphs screen").output;
  // The title: a text, dragged to the right of the chart and the table, its
  // words typed in place.
  studio.Click(view.right - 20, view.bottom - 20);
  studio.Settle();
  ASSERT_TRUE(person.Menu("&Insert", "&Basic", "Text")) << person.Failure();
  const std::string selected = studio.Ask("dump selection").output;
  const size_t named = selected.find("node 40 text ");
  ASSERT_NE(named, std::string::npos) << selected;
  const std::string title = selected.substr(named + 13, selected.find(' ', named + 13) - named - 13);
  const ScreenBox text = GlyphsOf(studio.Ask("dump glyphs screen").output)[title];
  ASSERT_FALSE(text.Empty()) << studio.Ask("dump glyphs screen").output;
  const int titleX = std::min(std::max(chart.right, table.right) + 90, view.right - 90), titleY = chart.top + 30;
  person.Drag(text.CentreX(), text.CentreY(), titleX, titleY);
  studio.DoubleClick(titleX, titleY);
  ASSERT_FALSE(studio.AwaitWindow("frame", {"KcInPlaceTextEdit"}).Empty()) << studio.Ask("dump windows frame").output;
  studio.Key("ctrl+a");
  studio.Type("Sales by region");
  studio.Click(view.right - 20, view.bottom - 20);
  studio.Settle();
  EXPECT_NE(studio.Ask("dump nodes").output.find("prop 3 Sales by region |"), std::string::npos);

  // ------------------------ run mode: the chart, its labels, the table
  ASSERT_TRUE(person.ClickItem(scene1 + "/KcModeButtons", "Run Mode")) << person.Failure();
  // The rows once the data set shows `count` and the studio, settled,
  // shows them the same twice in a row (the labels laid out).
  const auto awaitRows = [&](const std::string& dataSet, size_t count) {
    std::string last;
    for (int tries = 0; tries < 100; ++tries) {
      studio.Settle();
      const std::string dump = studio.Ask("dump rows").output;
      if (RowsOfDataSet(DumpedRows(dump), dataSet).size() == count && dump == last) break;
      last = dump;
    }
    return DumpedRows(last);
  };
  std::vector<DumpedRow> shown = awaitRows("DataSet", 4);
  const std::vector<DumpedRow> regionRows = RowsOfDataSet(shown, "DataSet");
  ASSERT_EQ(regionRows.size(), 4u) << studio.Ask("dump rows").output;
  EXPECT_EQ(Totals(regionRows, "name"), RegionTotals());
  EXPECT_EQ(RowsOfDataSet(shown, "DataSet1").size(), 4u) << "the table's rows";
  view = person.ViewBox("KcRuntimeView");
  ASSERT_FALSE(view.Empty()) << studio.Ask("dump windows frame").output;
  ASSERT_TRUE(studio.Ask("png view " + folder + "/scene1.png").ok);
  const Picture scene1Picture = Picture::FromPng(folder + "/scene1.png");
  ExpectLabelsWhole(regionRows, "Text1", "Column1", scene1Picture);
  {
    // The title, the chart and the table apart.
    std::map<std::string, ScreenBox> run = GlyphsOf(studio.Ask("dump glyphs").output);
    ASSERT_FALSE(run[title].Empty()) << studio.Ask("dump glyphs").output;
    EXPECT_GT(scene1Picture.DarkIn(run[title]), 20) << "the title shows";
    for (const char* other : {"ColumnChart1", "Table1"})
      EXPECT_FALSE(Intersect(run[title], run[other])) << other << "\n" << studio.Ask("dump glyphs").output;
    EXPECT_FALSE(Intersect(run["ColumnChart1"], run["Table1"])) << studio.Ask("dump glyphs").output;
  }

  // ------------------------------------ a click on the East bar, Back
  ScreenBox east;
  for (const DumpedRow& row : regionRows)
    if (row.values.at("name") == "East") east = row.glyphs.count("Column1") ? row.glyphs.at("Column1") : ScreenBox{};
  ASSERT_FALSE(east.Empty());
  // Low in the bar, below the value over its top; nothing goes wrong.
  const size_t errorsBefore = studio.Ask("dump output").output.size();
  studio.Click(view.left + east.CentreX(), view.top + east.bottom - 10);
  ASSERT_TRUE(person.AwaitActiveChild("RegionDetail")) << person.Failure();
  shown = awaitRows("DataSet", 12);
  const std::vector<DumpedRow> monthRows = RowsOfDataSet(shown, "DataSet");
  EXPECT_EQ(Totals(monthRows, "month"), EastMonths()) << studio.Ask("dump rows").output;
  ASSERT_TRUE(studio.Ask("png view " + folder + "/east.png").ok);
  ExpectLabelsWhole(monthRows, "Text1", "Column1", Picture::FromPng(folder + "/east.png"));
  EXPECT_EQ(studio.Ask("dump output").output.find("Error", errorsBefore), std::string::npos)
      << studio.Ask("dump output").output;
  // Back, from the view's own menu.
  studio.Click(view.left + 40, view.top + 40, 3);
  studio.Settle();
  const ScreenBox back = person.AwaitMenuItem("&Back");
  ASSERT_FALSE(back.Empty()) << studio.Ask("dump menus").output;
  studio.Click(back);
  ASSERT_TRUE(person.AwaitActiveChild("Scene1")) << person.Failure();
  EXPECT_EQ(RowsOfDataSet(awaitRows("DataSet", 4), "DataSet").size(), 4u);

  // ------------------------------------------------ saved, and quit
  ASSERT_TRUE(person.ClickItem(scene1 + "/KcModeButtons", "Design Mode")) << person.Failure();
  ASSERT_TRUE(person.Menu("&File", "&Save")) << person.Failure();
  ASSERT_FALSE(studio.AwaitWindow("dialog", {"\"Save As\""}).Empty()) << studio.Ask("dump windows dialog").output;
  ASSERT_TRUE(person.TypeInto({"Edit #1152"}, Project())) << person.Failure();
  ASSERT_TRUE(person.Click({"Button #1 \"OK\""})) << person.Failure();
  EXPECT_FALSE(studio.FindWindow("frame", {"KcMainFrame", "\"Sales.kpx - Korvane Studio\""}).Empty())
      << studio.Ask("dump windows frame").output;
  ASSERT_TRUE(std::filesystem::exists(Project()));
  ASSERT_TRUE(person.Menu("&File", "E&xit")) << person.Failure();
  // Saved, nothing is asked: the studio ends.
  const int status = studio.AwaitEnd(30);
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) <= 1) << status << studio.Ask("dump windows dialog").output;
  EXPECT_TRUE(studio.EndedCleanly()) << studio.ErrorText();
  studio.Stop();

  // ================================== reopened, published to korweb
  StudioSession again(kBin, folder, "publish");
  ASSERT_TRUE(again.Start(Project(), "1600x1000", "1280x900", Odbc())) << again.ErrorText();
  Person publisher(again);
  EXPECT_FALSE(again.FindTreeItem("bar:World/#17133", "RegionDetail").Empty())
      << again.Ask("dump tree bar:World/#17133").output;
  ASSERT_TRUE(publisher.Menu("&Tools", "Compile and &Publish...")) << publisher.Failure();
  ASSERT_TRUE(publisher.Click({"\"From a &world web server", "checked"})) << publisher.Failure();
  ASSERT_TRUE(publisher.Click({"#12324"})) << publisher.Failure();
  ASSERT_TRUE(publisher.TypeInto({"Edit #8135"}, folder + "/worlds/")) << publisher.Failure();
  ASSERT_TRUE(publisher.Click({"#12324"})) << publisher.Failure();
  // SQLite takes anyone: one stored login, empty, tested.
  ASSERT_TRUE(publisher.Click({"\"&Anonymous access"})) << publisher.Failure();
  ASSERT_TRUE(publisher.Click({"#12324"})) << publisher.Failure();
  ASSERT_TRUE(publisher.Click({"#8151"})) << publisher.Failure();
  EXPECT_FALSE(again.AwaitWindow("dialog", {"The connection succeeded."}).Empty())
      << again.Ask("dump windows dialog").output;
  ASSERT_TRUE(publisher.Click({"Button #1 \"OK\""})) << publisher.Failure();
  for (int page = 0; page < 3; ++page) ASSERT_TRUE(publisher.Click({"#12324"})) << publisher.Failure();
  EXPECT_FALSE(again.FindWindow("dialog", {"Finish writes " + folder + "/worlds/Sales.kor"}).Empty())
      << again.Ask("dump windows dialog").output;
  ASSERT_TRUE(publisher.Click({"\"Finish\""})) << publisher.Failure();
  EXPECT_NE(again.AskUntil("dump output", [](const std::string& output) {
                  return output.find("World Sales published as Sales.") != std::string::npos;
                }).output.find("World Sales published as Sales."),
            std::string::npos);
  ASSERT_TRUE(std::filesystem::exists(folder + "/worlds/Sales.kor"));
  ASSERT_TRUE(publisher.Menu("&File", "E&xit")) << publisher.Failure();
  // The publishing settings went into the world: Yes keeps them.
  ASSERT_TRUE(publisher.Click({"\"&Yes\""})) << publisher.Failure();
  again.AwaitEnd(30);
  EXPECT_TRUE(again.EndedCleanly()) << again.ErrorText();

  // ============================================ korscope, from korweb
  const std::string home = "KORVANE_HOME=" + folder + "/home TMP=" + folder + "/home/tmp";
  ASSERT_EQ(std::system(("env " + home + " " + kBin + "/korreg register " + kBin + "/libkorserver.so >/dev/null")
                            .c_str()),
            0);
  korbench_test::Korweb korweb(folder, "--log-requests", folder + "/worlds", home + " " + Odbc());
  ASSERT_FALSE(korweb.Origin().empty()) << korweb.Log();
  ScreenProgram korscope("exec env " + home + " " + Odbc() + " DISPLAY=" + again.Display() +
                         " KORVANE_HEADLESS=0 " + kBin + "/korscope --size 1000x700 " + korweb.Origin() +
                         "/Sales.kor >" + folder + "/korscope.out 2>" + folder + "/korscope.err");
  // Its window, by its title, and what it shows.
  ScreenBox window;
  for (int tries = 0; tries < 200 && window.Empty(); ++tries) {
    const korvane::test::StudioRun found = korvane::test::RunCommand(
        "DISPLAY=" + again.Display() +
        " xdotool search --onlyvisible --name '^Sales.kor - Korscope$' getwindowgeometry --shell 2>/dev/null");
    int x = 0, y = 0, w = 0, h = 0;
    for (const std::string& line : SessionLines(found.output)) {
      std::sscanf(line.c_str(), "X=%d", &x);
      std::sscanf(line.c_str(), "Y=%d", &y);
      std::sscanf(line.c_str(), "WIDTH=%d", &w);
      std::sscanf(line.c_str(), "HEIGHT=%d", &h);
    }
    if (w > 0) window = {x, y, x + w, y + h};
    else std::this_thread::sleep_for(std::chrono::milliseconds(100));
  }
  ASSERT_FALSE(window.Empty()) << Text(folder + "/korscope.err");
  const auto awaitBars = [&](size_t count) {
    std::vector<Picture::Bar> bars;
    for (int tries = 0; tries < 200; ++tries) {
      bars = Picture::FromScreen(again.Display(), window).BlueBars();
      if (bars.size() == count) break;
      std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    return bars;
  };
  const std::vector<Picture::Bar> regionBars = awaitBars(4);
  ASSERT_EQ(regionBars.size(), 4u) << Text(folder + "/korscope.err") << korweb.Log();
  // The bars stand in the rows' order as the studio showed them, East first.
  std::vector<std::pair<int, std::string>> order;
  for (const DumpedRow& row : regionRows) order.emplace_back(row.glyphs.at("Column1").left, row.values.at("name"));
  std::sort(order.begin(), order.end());
  ASSERT_EQ(order.front().second, "East");
  const auto requests = [&](const std::string& type) {
    size_t count = 0;
    for (const std::string& line : SessionLines(korweb.Log())) count += line.find(" " + type + " 200 ") != std::string::npos;
    return count;
  };
  const size_t scenes = requests("Scene"), queries = requests("Query");
  {
    // Low in the East bar: its blue's lowest row, less a little.
    const Picture picture = Picture::FromScreen(again.Display(), window);
    const int middle = (regionBars[0].left + regionBars[0].right) / 2;
    int lowest = 0;
    for (int y = 0; y < picture.Height(); ++y)
      if (picture.At(middle, y) == 0x0000FF) lowest = y;
    korvane::test::RunCommand("DISPLAY=" + again.Display() + " xdotool mousemove " +
                              std::to_string(window.left + middle) + " " + std::to_string(window.top + lowest - 8) +
                              " click 1 >/dev/null");
  }
  const std::vector<Picture::Bar> monthBars = awaitBars(12);
  ASSERT_EQ(monthBars.size(), 12u) << Text(folder + "/korscope.err") << korweb.Log();
  // Each bar's height is its month's total on the chart's scale.
  const std::map<std::string, double> months = EastMonths();
  double largest = 0;
  int tallest = 0;
  for (const auto& [month, total] : months) largest = std::max(largest, total);
  for (const Picture::Bar& bar : monthBars) tallest = std::max(tallest, bar.height);
  for (size_t i = 0; i < monthBars.size(); ++i)
    EXPECT_NEAR(monthBars[i].height, months.at(std::to_string(i + 1)) / largest * tallest, 2.5) << "month " << i + 1;
  EXPECT_EQ(requests("Scene"), scenes + 1) << korweb.Log();
  EXPECT_EQ(requests("Query"), queries + 1) << korweb.Log();
  // Navigate > Back, by the keys.
  korvane::test::RunCommand("DISPLAY=" + again.Display() + " xdotool key --delay 200 alt+n b >/dev/null");
  EXPECT_EQ(awaitBars(4).size(), 4u);
  EXPECT_TRUE(korscope.Running()) << Text(folder + "/korscope.err");
  EXPECT_EQ(Text(folder + "/korscope.err").find("Sanitizer"), std::string::npos) << Text(folder + "/korscope.err");
}

}  // namespace KORVANE_FILE_NAMESPACE
