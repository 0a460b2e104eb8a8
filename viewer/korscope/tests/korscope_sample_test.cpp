// korscope on the sample world as the main job serves it: korproj sample
// writes the shop and the studio project, korproj publish publishes it into
// the worlds folder korweb serves, and korscope opens it from korweb with no
// log-in. Each scene shows every row of its queries (checked against
// sqlite3's answers on the shop) and its picture shows them: the bars in
// their colours, the table's rows, the months' line; a click on a region's
// bar shows Region for that region, two regions two different pictures;
// Cities closer in shows each city's latest orders. On an X server the
// same through real clicks, and the map entered from the Overview's
// wormhole and zoomed into with the Zoom In tool.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "client/korbench/tests/studio_pictures.h"
#include "axl/world/wormhole_wnd.h"
#include "datapak/temp_file.h"
#include "platform/afx/bars/bars.h"
#include "platform/kernel/tests/program_output.h"
#include "platform/kernel/tests/scoped_test_folder.h"
#include "platform/user/display/display_backend.h"
#include "platform/user/painting.h"
#include "platform/user/synthetic_input.h"
#include "platform/user/tests/x_server.h"
#include "resources/sharedres/axl_runtime_dialogs.h"
#include "resources/sharedres/navigation_bar.h"
#include "viewer/korscope/browser_doc.h"
#include "viewer/korscope/browser_view.h"
#include "viewer/korscope/korscope_app.h"
#include "viewer/korscope/main_frame.h"
#include "viewer/korscope/tests/screen_child.h"
#include "viewer/korscope/tests/shown_scene.h"
#include "viewer/korviewer4/tests/loopback_korweb.h"

namespace KORVANE_FILE_NAMESPACE {

using korscope_test::Bin;
using korvane::test::Picture;
using korvane::test::RunProgram;

// sqlite3's lines ("a|b|c") on the shop of the sample in the folder.
std::vector<std::string> ShopSql(const std::string& folder, const std::string& sql) {
  std::ofstream(folder + "/query.sql", std::ios::trunc) << sql << ";\n";
  const korvane::test::ProgramOutput out = RunProgram("sqlite3 " + folder + "/data/shop.sqlite < " + folder + "/query.sql");
  std::vector<std::string> lines;
  std::istringstream in(out.text);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

// The sample made and published the main job's way in the folder, and
// korweb serving it.
class ServedSample {
 public:
  explicit ServedSample(const std::string& folder) : m_folder(folder) {
    const korvane::test::ProgramOutput made = RunProgram(
        "bash -c '. " + std::string(KORVANE_SOURCE_DIR) + "/scripts/sample_world.sh && make_sample_world " + Bin() +
        " " + folder + "'");
    if (made.status != 0) {
      m_error = "the sample was not made: " + made.text + korscope_test::FileText(folder + "/sample.log");
      return;
    }
    if (std::system((Bin() + "korreg register '" + Bin() + "libkorserver.so' >/dev/null").c_str()) != 0) {
      m_error = "korreg did not register KorServer";
      return;
    }
    m_korweb = std::make_unique<korscope_test::LoopbackKorweb>(
        folder, true, 0, "ODBCSYSINI=" + folder + "/odbc ODBCINI=" + folder + "/odbc/odbc.ini");
    if (m_korweb->Origin().empty()) m_error = "korweb did not start: " + m_korweb->Log();
  }
  const std::string& Error() const { return m_error; }
  std::string World() const { return m_korweb->Origin() + "/w/demo.kor"; }
  std::string Log() const { return m_korweb != nullptr ? m_korweb->Log() : std::string(); }
  const std::string& Folder() const { return m_folder; }
  std::string Origin() const { return m_korweb->Origin(); }

 private:
  std::string m_folder;
  std::string m_error;
  std::unique_ptr<korscope_test::LoopbackKorweb> m_korweb;
};

using korscope_test::PumpUntil;
using korscope_test::SceneView;
using korscope_test::ShownRows;
using korscope_test::ShownScene;

// The rows shown of each data set.
std::map<std::string, size_t> RowCounts(const std::vector<KsShownRow>& rows) {
  std::map<std::string, size_t> counts;
  for (const KsShownRow& row : rows) ++counts[row.dataSet];
  return counts;
}

// The rows of one data set, as sqlite3 writes them: the columns' values
// joined by "|".
std::vector<std::string> RowLines(const std::vector<KsShownRow>& rows, const std::string& dataSet,
                                  const std::vector<std::string>& columns) {
  std::vector<std::string> lines;
  for (const KsShownRow& row : rows) {
    if (row.dataSet != dataSet) continue;
    std::string line;
    for (const std::string& column : columns) line += (line.empty() ? "" : "|") + row.Value(column);
    lines.push_back(line);
  }
  return lines;
}

// The scene shows with its data sets' rows as many as given, and the viewer
// is done.
bool Shows(KcBrowserView& view, const std::string& scene, const std::map<std::string, size_t>& counts) {
  return ShownScene(view) == scene && !view.GetViewer().Busy() && RowCounts(ShownRows(view)) == counts;
}

// The scene's window as a picture.
Picture Take(KcBrowserView& view, const std::string& path) {
  Picture picture;
  KcCanvasView* scene = SceneView(view);
  if (scene != nullptr && korvane::SaveWindowAsPng(scene->GetSafeHwnd(), path.c_str())) picture.Load(path);
  return picture;
}

// The pixels in the glyph's box that are neither white nor near it.
int InkIn(const Picture& picture, const KsShownGlyph& glyph) {
  int ink = 0;
  for (long y = std::max(0L, glyph.top); y < std::min<long>(picture.height, glyph.bottom); ++y)
    for (long x = std::max(0L, glyph.left); x < std::min<long>(picture.width, glyph.right); ++x) {
      const uint32_t colour = picture.At(static_cast<int>(x), static_cast<int>(y));
      if (((colour >> 16) & 0xFF) + ((colour >> 8) & 0xFF) + (colour & 0xFF) < 600) ++ink;
    }
  return ink;
}

// The pixels in the box that are neither grey (red, green and blue alike)
// nor white.
int ColouredIn(const Picture& picture, const RECT& box) {
  int coloured = 0;
  for (long y = std::max(0L, static_cast<long>(box.top)); y < std::min<long>(picture.height, box.bottom); ++y)
    for (long x = std::max(0L, static_cast<long>(box.left)); x < std::min<long>(picture.width, box.right); ++x) {
      const uint32_t colour = picture.At(static_cast<int>(x), static_cast<int>(y));
      coloured += ((colour >> 16) & 0xFF) != (colour & 0xFF) || ((colour >> 8) & 0xFF) != (colour & 0xFF);
    }
  return coloured;
}

// The brightness of a colour, 0 to 765.
int Brightness(uint32_t colour) { return ((colour >> 16) & 0xFF) + ((colour >> 8) & 0xFF) + (colour & 0xFF); }

// Region shows the region's 24 months and 5 best products as sqlite3 sums
// them, the months' bars drawn: its picture, saved at the path.
Picture CheckRegion(KcBrowserView& view, const std::string& sample, const std::string& name, const std::string& path) {
  const std::vector<KsShownRow> rows = ShownRows(view);
  const std::string region = "'" + name + "'";
  const std::string joins =
      " FROM orders o JOIN customers c USING (customer_id) JOIN cities ci USING (city_id) JOIN regions r USING "
      "(region_id) ";
  EXPECT_EQ(RowLines(rows, "DataSet", {"month", "revenue"}),
            ShopSql(sample, "SELECT o.month, CAST(ROUND(SUM(o.amount)) AS INTEGER)" + joins + "WHERE r.name = " +
                                region + " GROUP BY o.month ORDER BY o.month"))
      << name;
  EXPECT_EQ(RowLines(rows, "DataSet1", {"product"}),
            ShopSql(sample, "SELECT p.name" + joins + "JOIN products p USING (product_id) WHERE r.name = " + region +
                                " GROUP BY p.name ORDER BY SUM(o.amount) DESC, p.name LIMIT 5"))
      << name;
  const Picture picture = Take(view, path);
  EXPECT_GT(picture.width, 0) << name;
  for (const KsShownRow& row : rows) {
    if (const KsShownGlyph* month = row.Glyph("Column1")) {
      EXPECT_GT(InkIn(picture, *month), (month->right - month->left) * (month->bottom - month->top) / 2) << name;
    }
  }
  return picture;
}

// The Overview's rows of the data sets, and Region's.
const std::map<std::string, size_t> kOverviewRows = {{"DataSet", 4}, {"DataSet1", 10}, {"DataSet2", 24}};
const std::map<std::string, size_t> kRegionRows = {{"DataSet", 24}, {"DataSet1", 5}};

// The run time's temporary folder, which the process keeps from its first
// use on, is the test folder's while the test runs (a case run before in
// this process had its own, since removed).
class ScopedRunTimeTemp {
 public:
  explicit ScopedRunTimeTemp(const std::string& folder) : m_saved(KcTempFile::GetInstance()->GetTempFilePath()) {
    std::filesystem::create_directories(folder);
    KcTempFile::GetInstance()->SetTempFilePath(folder.c_str());
  }
  ~ScopedRunTimeTemp() { KcTempFile::GetInstance()->SetTempFilePath(m_saved); }
  ScopedRunTimeTemp(const ScopedRunTimeTemp&) = delete;
  ScopedRunTimeTemp& operator=(const ScopedRunTimeTemp&) = delete;

 private:
  CString m_saved;
};

// Answers the viewpoints box with the scene and viewpoint, as a person picks
// them; every other box and dialog takes its default.
class ViewpointAnswer : public korvane::ModalResponder {
 public:
  void GoTo(std::string scene, std::string viewpoint) {
    m_scene = std::move(scene);
    m_viewpoint = std::move(viewpoint);
  }
  std::optional<korvane::DialogAnswer> AnswerDialog(const korvane::DialogQuery& dialog) override {
    if (dialog.templateId != IDD_JUMP_TO_VIEWPOINT) return korvane::DialogAnswer{{}, IDOK};
    if (dialog.round == 0)
      return korvane::DialogAnswer{{korvane::DialogControlValue::Text(IDC_JUMP_SCENE_COMBO, m_scene)}, 0};
    if (dialog.round == 1)
      return korvane::DialogAnswer{{korvane::DialogControlValue::Text(IDC_JUMP_VIEWPOINT_LIST, m_viewpoint)}, 0};
    return korvane::DialogAnswer{{}, IDOK};
  }

 private:
  std::string m_scene;
  std::string m_viewpoint;
};

TEST(KorscopeSample, EachSceneShowsEveryRowOfItsQueriesAndTheClickedRegion) {
  korvane::test::ScopedTestFolder folder;
  const ServedSample sample(folder.Path() + "/sample");
  ASSERT_EQ(sample.Error(), "");
  const ScopedRunTimeTemp temp(folder.Path() + "/tmp");

  ViewpointAnswer answers;
  korvane::ScopedModalResponder responder(answers);
  KcKorscope app;
  CString reason;
  ASSERT_TRUE(app.Start(1280, 900, true, reason)) << static_cast<LPCTSTR>(reason);
  ASSERT_TRUE(app.OpenWorld(sample.World().c_str()));
  KcBrowserView& view = *app.GetView();

  // The Overview: the regions' bars, the months' line, the ten best
  // customers, each row of its query.
  const std::map<std::string, size_t>& overview = kOverviewRows;
  ASSERT_TRUE(PumpUntil([&] { return Shows(view, "Overview", overview); }, 30000))
      << ShownScene(view) << "\n" << ::testing::PrintToString(RowCounts(ShownRows(view))) << "\n" << sample.Log();
  std::vector<KsShownRow> rows = ShownRows(view);
  EXPECT_EQ(RowLines(rows, "DataSet", {"region", "revenue"}),
            ShopSql(sample.Folder(), "SELECT r.name, ROUND(SUM(o.amount)) FROM orders o JOIN customers c USING "
                       "(customer_id) JOIN cities ci USING (city_id) JOIN regions r USING (region_id) GROUP BY "
                       "r.region_id ORDER BY r.region_id"));
  EXPECT_EQ(RowLines(rows, "DataSet2", {"month"}), ShopSql(sample.Folder(), "SELECT DISTINCT month FROM orders ORDER BY month"));
  EXPECT_EQ(RowLines(rows, "DataSet1", {"customer", "order_count"}),
            ShopSql(sample.Folder(), "SELECT c.name, COUNT(*) FROM orders o JOIN customers c USING (customer_id) GROUP BY "
                       "c.customer_id ORDER BY SUM(o.amount) DESC, c.name LIMIT 10"));
  const Picture first = Take(view, folder.Path() + "/overview.png");
  ASSERT_GT(first.width, 0);
  // Each bar is drawn in its colour: the greater the revenue, the deeper.
  std::map<std::string, int> shade;
  const KsShownGlyph* eastBar = nullptr;
  const KsShownGlyph* westBar = nullptr;
  for (const KsShownRow& row : rows) {
    if (row.dataSet == "DataSet") {
      const KsShownGlyph* bar = row.Glyph("Column1");
      ASSERT_NE(bar, nullptr) << row.Value("region");
      EXPECT_GT(InkIn(first, *bar), (bar->right - bar->left) * (bar->bottom - bar->top) / 2) << row.Value("region");
      shade[row.Value("region")] = Brightness(first.At((bar->left + bar->right) / 2, (bar->top + bar->bottom) / 2));
      if (row.Value("region") == "East") eastBar = bar;
      if (row.Value("region") == "West") westBar = bar;
    }
    // Each table row shows its texts.
    if (row.dataSet == "DataSet1") {
      for (const KsShownGlyph& glyph : row.glyphs) EXPECT_GT(InkIn(first, glyph), 10) << glyph.name;
    }
  }
  ASSERT_NE(eastBar, nullptr);
  ASSERT_NE(westBar, nullptr);
  // The 3D pie's window, the largest beside the wormhole's (and its title
  // tab), shows its wedges.
  CRect pie;
  for (HWND child = ::GetWindow(SceneView(view)->GetSafeHwnd(), GW_CHILD); child != nullptr;
       child = ::GetWindow(child, GW_HWNDNEXT)) {
    if (dynamic_cast<KcWormholeWnd*>(CWnd::FromHandlePermanent(child)) != nullptr) continue;
    CRect box;
    ::GetWindowRect(child, &box);
    ::ScreenToClient(SceneView(view)->GetSafeHwnd(), &box.TopLeft());
    ::ScreenToClient(SceneView(view)->GetSafeHwnd(), &box.BottomRight());
    if (box.Width() * box.Height() > pie.Width() * pie.Height()) pie = box;
  }
  EXPECT_GT(ColouredIn(first, pie), pie.Width() * pie.Height() / 8) << "the pie's wedges";
  EXPECT_LT(shade["East"], shade["South"]);
  EXPECT_LT(shade["South"], shade["West"]);

  // A click on East's bar: Region for East, its 24 months and 5 best
  // products; then West's, another picture.
  std::map<std::string, Picture> regions;
  for (const auto& [name, bar] : {std::pair{"East", *eastBar}, std::pair{"West", *westBar}}) {
    if (ShownScene(view) != "Overview") {
      answers.GoTo("Overview", "Default");
      view.GetViewer().ViewpointsBox();
      ASSERT_TRUE(PumpUntil([&] { return Shows(view, "Overview", overview); }, 30000)) << ShownScene(view);
    }
    KcCanvasView* scene = SceneView(view);
    ASSERT_NE(scene, nullptr);
    korvane::synthetic::Click(
        korvane::synthetic::ScreenPoint(scene->GetSafeHwnd(), (bar.left + bar.right) / 2, bar.bottom - 10));
    ASSERT_TRUE(PumpUntil([&] { return Shows(view, "Region", kRegionRows); }, 30000))
        << name << ": " << ShownScene(view) << "\n"
        << ::testing::PrintToString(RowCounts(ShownRows(view)));
    regions[name] = CheckRegion(view, sample.Folder(), name, folder.Path() + "/region-" + name + ".png");
  }
  EXPECT_GT(korvane::test::Differences(regions["East"], regions["West"]).size(), 1000u);

  // Cities: each city placed from its row; closer in, each city's four
  // latest orders as well.
  answers.GoTo("Cities", "Default");
  view.GetViewer().ViewpointsBox();
  ASSERT_TRUE(PumpUntil([&] { return Shows(view, "Cities", {{"DataSet", 16}}); }, 30000))
      << ShownScene(view) << "\n" << ::testing::PrintToString(RowCounts(ShownRows(view)));
  answers.GoTo("Cities", "East");
  view.GetViewer().ViewpointsBox();
  ASSERT_TRUE(PumpUntil([&] { return Shows(view, "Cities", {{"DataSet", 16}, {"OrderLines", 64}}); }, 30000))
      << ShownScene(view) << "\n" << ::testing::PrintToString(RowCounts(ShownRows(view)));
  rows = ShownRows(view);
  std::vector<std::string> latest = RowLines(rows, "OrderLines", {"city", "order_id"});
  std::sort(latest.begin(), latest.end());
  EXPECT_EQ(latest, ShopSql(sample.Folder(), "SELECT city, order_id FROM (SELECT ci.name AS city, o.order_id, ROW_NUMBER() OVER "
                               "(PARTITION BY ci.city_id ORDER BY o.order_id DESC) AS n FROM orders o JOIN customers "
                               "c USING (customer_id) JOIN cities ci USING (city_id)) WHERE n <= 4 ORDER BY city || "
                               "'|' || order_id"));
  app.GetDocument()->OnCloseDocument();
  MSG quit;
  while (PeekMessage(&quit, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE)) {
  }
}

// ------------------------------------------------------ on an X server

// The screen case runs in a child on the parent's Xvfb; it is told the
// sample's folder and korweb's origin.
const char* ScreenChildSample() { return std::getenv("KORSCOPE_SAMPLE_CHILD"); }

TEST(KorscopeSample, RealClicksOnTwoRegionsBarsOnAnXServerShowEachRegion) {
  korvane::test::ScopedTestFolder folder;
  const ServedSample sample(folder.Path() + "/sample");
  ASSERT_EQ(sample.Error(), "");
  korvane::test::XvfbServer server;
  ASSERT_TRUE(server.Start("1280x1024", 460));
  bool late = false;
  EXPECT_EQ(korscope_test::RunCaseOnDisplay(
                "KorscopeSampleOnScreen.RealClicksOnTwoRegionsBars", server.display(),
                {"KORSCOPE_SAMPLE_CHILD=" + sample.Folder(), "KORSCOPE_SAMPLE_ORIGIN=" + sample.Origin()}, late,
                std::chrono::minutes(2)),
            0);
  EXPECT_FALSE(late);
}

// xdotool's click at the point of the screen.
void ClickOnScreen(POINT at) {
  RunProgram("xdotool mousemove " + std::to_string(at.x) + " " + std::to_string(at.y) + " click 1");
}

// Closes every message box with its OK (a box this walk does not expect),
// saying what it said.
class UnexpectedBoxes : public korvane::ModalResponder {
 public:
  std::optional<int> AnswerMessageBox(const korvane::MessageBoxQuery& box) override {
    ADD_FAILURE() << "unexpected message box: " << box.text;
    return IDOK;
  }
};

// The button of the navigation bar on the screen, clear of the arrow of a
// button that drops a list down.
POINT NavigationButton(KcKorscope& app, UINT command) {
  CToolBar& bar = app.GetFrame()->GetNavigationBar();
  CRect rect;
  bar.GetItemRect(bar.CommandToIndex(command), &rect);
  CPoint point(rect.left + 8, rect.CenterPoint().y);
  bar.ClientToScreen(&point);
  return point;
}

// The first wormhole's window under the window.
KcWormholeWnd* FindWormhole(HWND window) {
  for (HWND child = ::GetWindow(window, GW_CHILD); child != nullptr; child = ::GetWindow(child, GW_HWNDNEXT)) {
    if (auto* wormhole = dynamic_cast<KcWormholeWnd*>(CWnd::FromHandlePermanent(child))) return wormhole;
    if (KcWormholeWnd* inner = FindWormhole(child)) return inner;
  }
  return nullptr;
}

TEST(KorscopeSampleOnScreen, RealClicksOnTwoRegionsBars) {
  if (ScreenChildSample() == nullptr) GTEST_SKIP() << "runs on the Xvfb of its parent case";
  const std::string sample = ScreenChildSample();
  ASSERT_TRUE(korvane::test::RunProgram("command -v xdotool").status == 0);
  // A box the walk did not ask for is said and closed, not left to a person.
  UnexpectedBoxes boxes;
  korvane::ScopedModalResponder responder(boxes);
  KcKorscope app;
  CString reason;
  ASSERT_TRUE(app.Start(1200, 900, true, reason)) << static_cast<LPCTSTR>(reason);
  ASSERT_FALSE(korvane::IsHeadless());
  ASSERT_TRUE(app.OpenWorld((std::string(std::getenv("KORSCOPE_SAMPLE_ORIGIN")) + "/w/demo.kor").c_str()));
  KcBrowserView& view = *app.GetView();
  std::map<std::string, Picture> regions;
  for (const char* name : {"East", "West"}) {
    ASSERT_TRUE(PumpUntil([&] { return Shows(view, "Overview", kOverviewRows); }, 30000))
        << name << ": " << ShownScene(view) << "\n" << ::testing::PrintToString(RowCounts(ShownRows(view)));
    // The bar where the scene's layout puts it, low, below its label.
    KcCanvasView* scene = SceneView(view);
    ASSERT_NE(scene, nullptr);
    CPoint at(-1, -1);
    for (const KsShownRow& row : ShownRows(view))
      if (const KsShownGlyph* bar = row.Glyph("Column1"); bar != nullptr && row.Value("region") == name)
        at = CPoint((bar->left + bar->right) / 2, bar->bottom - 10);
    ASSERT_GE(at.x, 0) << name;
    scene->ClientToScreen(&at);
    ClickOnScreen(at);
    ASSERT_TRUE(PumpUntil([&] { return Shows(view, "Region", kRegionRows); }, 30000))
        << name << ": " << ShownScene(view) << "\n" << ::testing::PrintToString(RowCounts(ShownRows(view)));
    regions[name] = CheckRegion(view, sample, name, sample + "/screen-region-" + name + ".png");
    // Back on the navigation bar, to the Overview.
    ClickOnScreen(NavigationButton(app, ID_NAV_EXIT_WORMHOLE));
  }
  EXPECT_GT(korvane::test::Differences(regions["East"], regions["West"]).size(), 1000u);

  // The Enter Wormhole tool, then a click on the map of Cities in the
  // Overview: Cities, each city a row. The Zoom In tool, clicks on
  // Gullhaven: closer in, each city's latest orders as well.
  ASSERT_TRUE(PumpUntil([&] { return Shows(view, "Overview", kOverviewRows); }, 30000)) << ShownScene(view);
  KcWormholeWnd* map = FindWormhole(SceneView(view)->GetSafeHwnd());
  ASSERT_NE(map, nullptr);
  CRect mapRect;
  map->GetWindowRect(&mapRect);
  ClickOnScreen(NavigationButton(app, ID_NAV_ENTER_WORMHOLE));
  ClickOnScreen(mapRect.CenterPoint());
  ASSERT_TRUE(PumpUntil([&] { return Shows(view, "Cities", {{"DataSet", 16}}); }, 30000))
      << ShownScene(view) << "\n" << ::testing::PrintToString(RowCounts(ShownRows(view)));
  const std::map<std::string, size_t> closer = {{"DataSet", 16}, {"OrderLines", 64}};
  ClickOnScreen(NavigationButton(app, ID_NAV_ZOOM_IN));
  for (int click = 0; click < 4 && !Shows(view, "Cities", closer); ++click) {
    CPoint at(-1, -1);
    for (const KsShownRow& row : ShownRows(view))
      if (const KsShownGlyph* mark = row.Glyph("Mark"); mark != nullptr && row.Value("city") == "Gullhaven")
        at = CPoint((mark->left + mark->right) / 2, (mark->top + mark->bottom) / 2);
    ASSERT_GE(at.x, 0);
    SceneView(view)->ClientToScreen(&at);
    ClickOnScreen(at);
    PumpUntil([&] { return Shows(view, "Cities", closer); }, 3000);
  }
  ASSERT_TRUE(Shows(view, "Cities", closer)) << ::testing::PrintToString(RowCounts(ShownRows(view)));
  // Every order line shown wholly in the window is drawn (once the window
  // has painted), Gullhaven's among them; lines hidden (one that would cover
  // another) are not among the rows shown.
  int whole = 0, drawn = 0, gullhaven = 0;
  PumpUntil(
      [&] {
        const Picture near = Take(view, sample + "/screen-cities.png");
        whole = drawn = gullhaven = 0;
        for (const KsShownRow& row : ShownRows(view)) {
          const KsShownGlyph* line = row.Glyph("OrderLine1");
          if (line == nullptr || line->left < 0 || line->top < 0 || line->right > near.width ||
              line->bottom > near.height)
            continue;
          ++whole;
          const bool inked = InkIn(near, *line) > 20;
          drawn += inked;
          gullhaven += inked && row.Value("city") == "Gullhaven";
        }
        return whole > 0 && drawn == whole;
      },
      5000);
  EXPECT_GE(whole, 2);
  EXPECT_EQ(drawn, whole) << "the order lines in the window drawn";
  EXPECT_GE(gullhaven, 1) << "Gullhaven's orders drawn";

  app.GetDocument()->OnCloseDocument();
  MSG quit;
  while (PeekMessage(&quit, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE)) {
  }
  app.ExitInstance();
}

}  // namespace KORVANE_FILE_NAMESPACE
