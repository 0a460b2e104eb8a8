// korscope follows a designer's drill-down: the sales world of the studio's
// tests (sales_world.h, made through korbench's windows) published as a
// client/server world into the folder korweb serves; korscope opens it from
// korweb, a click on the East bar shows RegionDetail with East's twelve
// months (the totals sqlite3 sums), Back on the navigation bar shows Scene1
// again, and korweb's request log holds the scene and query requests the
// click sent.
#include <gtest/gtest.h>

#include <cstdlib>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "axl/world/shown_rows.h"
#include "client/korbench/tests/sales_world.h"
#include "platform/afx/bars/bars.h"
#include "platform/kernel/tests/scoped_test_folder.h"
#include "platform/user/synthetic_input.h"
#include "viewer/korscope/browser_doc.h"
#include "viewer/korscope/browser_view.h"
#include "viewer/korscope/korscope_app.h"
#include "viewer/korscope/main_frame.h"
#include "viewer/korscope/tests/shown_scene.h"
#include "viewer/korviewer4/tests/loopback_korweb.h"
#include "gpk/canvas/std_canvas.h"
#include "winext/views/canvas_view.h"

namespace KORVANE_FILE_NAMESPACE {

using korscope_test::Bin;

using korscope_test::PumpUntil;
using korscope_test::SceneView;
using korscope_test::ShownRows;
using korscope_test::ShownScene;

// The scene is shown with that many rows placed.
bool Shows(KcBrowserView& view, const std::string& scene, size_t rows) {
  return ShownScene(view) == scene && !view.GetViewer().Busy() && ShownRows(view).size() == rows;
}

size_t CountRequests(const std::string& log, const std::string& type) {
  size_t count = 0;
  std::istringstream in(log);
  for (std::string line; std::getline(in, line);) count += line.find(" " + type + " 200 ") != std::string::npos;
  return count;
}

TEST(KorscopeDrilldown, AClickOnTheEastBarShowsItsMonthsFromKorwebAndBackShowsScene1) {
  korvane::test::ScopedTestFolder folder;
  const korvane::test::SalesWorld world(folder.Path() + "/sales", Bin());
  ASSERT_TRUE(world.Make());
  const korvane::test::ProgramOutput published = korvane::test::RunProgram(
      world.Environment() + Bin() + "korproj publish " + world.Project() + " " + world.Folder() +
      "/worlds/Sales.kor --three-tier");
  ASSERT_EQ(published.status, 0) << published.text;
  ASSERT_EQ(std::system((Bin() + "korreg register '" + Bin() + "libkorserver.so' >/dev/null").c_str()), 0);
  korscope_test::LoopbackKorweb korweb(world.Folder(), true, 0,
                                       "ODBCSYSINI=" + world.Folder() + " ODBCINI=" + world.Folder() + "/odbc.ini");
  ASSERT_FALSE(korweb.Origin().empty()) << korweb.Log();

  korscope_test::LoginAnswer login;
  korvane::ScopedModalResponder responder(login);
  KcKorscope app;
  CString reason;
  ASSERT_TRUE(app.Start(800, 600, true, reason)) << static_cast<LPCTSTR>(reason);
  ASSERT_TRUE(app.OpenWorld((korweb.Origin() + "/Sales.kor").c_str()));
  KcBrowserView& view = *app.GetView();
  ASSERT_TRUE(PumpUntil([&] { return Shows(view, "Scene1", 4); }, 20000))
      << ShownScene(view) << "\n" << korweb.Log();

  // A click low on the East bar, below the value drawn over its top.
  KcCanvasView* scene = SceneView(view);
  ASSERT_NE(scene, nullptr);
  const KsShownGlyph* east = nullptr;
  const std::vector<KsShownRow> regions = ShownRows(view);
  for (const KsShownRow& row : regions)
    if (row.Value("name") == "East") east = row.Glyph("Column1");
  ASSERT_NE(east, nullptr);
  const std::string before = korweb.Log();
  korvane::synthetic::Click(
      korvane::synthetic::ScreenPoint(scene->GetSafeHwnd(), (east->left + east->right) / 2, east->bottom - 10));
  ASSERT_TRUE(PumpUntil([&] { return Shows(view, "RegionDetail", 12); }, 20000))
      << ShownScene(view) << "\n" << korweb.Log();
  std::map<int, double> shown;
  for (const KsShownRow& row : ShownRows(view)) shown[std::atoi(row.Value("month").c_str())] = std::atof(row.Value("total").c_str());
  std::map<int, double> expected;
  std::istringstream sums(world.Sql("SELECT month, SUM(amount) FROM sales WHERE region_id = 2 GROUP BY month"));
  for (std::string line; std::getline(sums, line);) {
    int month = 0;
    double total = 0;
    if (std::sscanf(line.c_str(), "%d|%lf", &month, &total) == 2) expected[month] = total;
  }
  ASSERT_EQ(expected.size(), 12u);
  EXPECT_EQ(shown, expected);
  // The click fetched RegionDetail's scene and ran its query on korweb.
  const std::string after = korweb.Log();
  EXPECT_EQ(CountRequests(after, "Scene"), CountRequests(before, "Scene") + 1) << after;
  EXPECT_EQ(CountRequests(after, "Query"), CountRequests(before, "Query") + 1) << after;

  // Back on the navigation bar, as a person gives it.
  CToolBar& bar = app.GetFrame()->GetNavigationBar();
  CRect back;
  bar.GetItemRect(bar.CommandToIndex(30105), &back);
  korvane::synthetic::Click(korvane::synthetic::ScreenPoint(bar.GetSafeHwnd(), back.left + 8, back.CenterPoint().y));
  EXPECT_TRUE(PumpUntil([&] { return Shows(view, "Scene1", 4); }, 20000)) << ShownScene(view);
  app.GetDocument()->OnCloseDocument();
  MSG quit;
  while (PeekMessage(&quit, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE)) {
  }
}

}  // namespace KORVANE_FILE_NAMESPACE
