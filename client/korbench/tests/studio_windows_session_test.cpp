// The studio's windows as a person uses them, on an X server of the test's
// own with no window manager: every step a click or a key given with
// xdotool at the places the studio's dumps report (the few steps that only
// prepare a state are script lines), and each result looked at as the
// person would see it: which window is in front and active, what a menu
// shows greyed and whether it closed, what a dialog shows and where.
#include <cairo.h>

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "client/korbench/tests/studio_script_test.h"
#include "client/korbench/tests/studio_session.h"
#include "platform/odbc/tests/scoped_odbc_config.h"

namespace KORVANE_FILE_NAMESPACE {

using korvane::test::BoxOfDumpLine;
using korvane::test::RunCommand;
using korvane::test::ScreenBox;
using korvane::test::SessionLines;
using korvane::test::StudioSession;

const std::string kBin = KORVANE_OUTPUT_DIR;

// The child windows of the MDI client as `dump windows frame` lists them,
// bottom of the Z order first: each line's first word and the whole line.
std::vector<std::string> ChildLines(StudioSession& studio) {
  std::vector<std::string> children;
  for (const std::string& line : SessionLines(studio.Ask("dump windows frame").output))
    if (line.rfind("    Kc", 0) == 0 && line.find("Frame #") != std::string::npos) children.push_back(line);
  return children;
}

// The window path of a child window's line ("frame/#ID").
std::string ChildFrameOf(const std::string& line) {
  const size_t hash = line.find('#');
  return hash == std::string::npos ? std::string() : "frame/" + line.substr(hash, line.find(' ', hash) - hash);
}

// The child windows once there are `count` of them (at most ten seconds).
std::vector<std::string> AwaitChildren(StudioSession& studio, size_t count) {
  std::vector<std::string> children;
  for (int tries = 0; tries < 100 && (children = ChildLines(studio)).size() != count; ++tries)
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
  return children;
}

// The caption part's box ("caption", "maximize", "close") of the window.
ScreenBox CaptionPart(StudioSession& studio, const std::string& window, const std::string& part) {
  return BoxOfDumpLine(studio.FindLine("dump caption " + window, {part + " "}));
}

bool SameBox(const ScreenBox& a, const ScreenBox& b) {
  return a.left == b.left && a.top == b.top && a.right == b.right && a.bottom == b.bottom;
}

// A maximised child fills the MDI client inside its sunken edge.
bool FillsClient(const ScreenBox& child, const ScreenBox& client) {
  return client.Holds(child) && child.right - child.left >= client.right - client.left - 6 &&
         child.bottom - child.top >= client.bottom - client.top - 6;
}

// Whether the newest popup menu is open.
bool MenuOpen(StudioSession& studio) {
  for (const std::string& line : SessionLines(studio.Ask("dump menus").output))
    if (line == "popup") return true;
  return false;
}

// The text of the first window line holding the parts, between its quotes.
std::string QuotedText(const std::string& line) {
  const size_t open = line.find('"');
  const size_t close = line.rfind('"');
  return open != std::string::npos && close > open ? line.substr(open + 1, close - open - 1) : std::string();
}

// Pixels of the PNG's rectangle that are pure white.
int WhitePixels(const std::string& png, const ScreenBox& box) {
  cairo_surface_t* picture = cairo_image_surface_create_from_png(png.c_str());
  if (cairo_surface_status(picture) != CAIRO_STATUS_SUCCESS) {
    cairo_surface_destroy(picture);
    return -1;
  }
  const unsigned char* data = cairo_image_surface_get_data(picture);
  const int stride = cairo_image_surface_get_stride(picture);
  int white = 0;
  for (int y = std::max(0, box.top); y < std::min(box.bottom, cairo_image_surface_get_height(picture)); ++y)
    for (int x = std::max(0, box.left); x < std::min(box.right, cairo_image_surface_get_width(picture)); ++x) {
      const auto pixel = *reinterpret_cast<const uint32_t*>(data + y * stride + x * 4);
      if ((pixel & 0xFFFFFFu) == 0xFFFFFFu) ++white;
    }
  cairo_surface_destroy(picture);
  return white;
}

class StudioWindowsSession : public korvane::test::StudioScriptTest {};

// On the sample world: the child windows' caption buttons, double clicks,
// activation, closing and the Window menu's list; a menu item disabled by
// its update handler; the formula bar's Ctrl+A and Insert Function; Select
// All and the object inspector; the output bar; the palette's Restore
// Defaults; floating bars and dialogs where a person finds them; the about
// box; data-set windows saved and reopened; two worlds' tabs.
TEST_F(StudioWindowsSession, ChildWindowsMenusBarsAndDialogsAnswerAPerson) {
  const std::string sample = Sample();
  RunCommand(Environment() + kBin + "/korproj new " + folder + "/other/w.kpx > /dev/null 2>&1");
  ASSERT_TRUE(std::filesystem::exists(folder + "/other/w.kpx"));
  StudioSession studio(kBin, folder);
  ASSERT_TRUE(studio.Start(sample)) << studio.ErrorText();
  const ScreenBox screen{0, 0, 1600, 1000};

  // ------------------------------------------------ the only child window
  const std::string scene = "frame/#65280";
  const ScreenBox client = studio.FindWindow("frame", {"MDIClient"});
  const ScreenBox normal = studio.FindWindow(scene, {"KcGraphicsFrame"});
  ASSERT_FALSE(normal.Empty()) << studio.Ask("dump windows frame").output;
  const ScreenBox maximize = CaptionPart(studio, scene, "maximize");
  ASSERT_FALSE(maximize.Empty()) << studio.Ask("dump caption " + scene).output;
  studio.Click(maximize);
  studio.Settle();
  EXPECT_TRUE(FillsClient(studio.FindWindow(scene, {"KcGraphicsFrame"}), client)) << studio.Ask("dump windows frame").output;
  // The same button restores.
  studio.Click(CaptionPart(studio, scene, "maximize"));
  studio.Settle();
  EXPECT_TRUE(SameBox(studio.FindWindow(scene, {"KcGraphicsFrame"}), normal));
  // A double click on the caption maximises, another restores.
  const ScreenBox caption = CaptionPart(studio, scene, "caption");
  studio.DoubleClick(caption.left + 60, caption.CentreY());
  studio.Settle();
  EXPECT_TRUE(FillsClient(studio.FindWindow(scene, {"KcGraphicsFrame"}), client));
  studio.DoubleClick(caption.left + 60, caption.CentreY());
  studio.Settle();
  EXPECT_TRUE(SameBox(studio.FindWindow(scene, {"KcGraphicsFrame"}), normal));

  // ------------------------------------- a menu item its handler disables
  ASSERT_TRUE(studio.Ask("select view ColumnChart1").ok);
  studio.Click(studio.FindMenuItem("&Insert", true));
  studio.Settle();
  const ScreenBox table = studio.FindMenuItem("Ta&ble", false);
  ASSERT_FALSE(table.Empty()) << studio.Ask("dump menus").output;
  EXPECT_NE(studio.FindLine("dump menus", {"\"Ta&ble\"", "disabled"}), "");
  // Under the pointer it stays grey: no white text on the highlight.
  studio.MoveTo(table.CentreX(), table.CentreY());
  studio.Settle();
  const ScreenBox popup = studio.FindWindow("popup", {"#32768"});
  ASSERT_TRUE(studio.Ask("png popup " + folder + "/menu.png").ok);
  EXPECT_EQ(WhitePixels(folder + "/menu.png", {table.left - popup.left, table.top - popup.top,
                                               table.right - popup.left, table.bottom - popup.top}),
            0);
  // A click on it closes the menu; so does Return on it.
  studio.Click(table);
  studio.Settle();
  EXPECT_FALSE(MenuOpen(studio));
  studio.Click(studio.FindMenuItem("&Insert", true));
  studio.Settle();
  studio.MoveTo(table.CentreX() + 5, table.CentreY());
  studio.Settle();
  studio.Key("Return");
  studio.Settle();
  EXPECT_FALSE(MenuOpen(studio));

  // ------------------------------------------------------ Select All
  studio.Click(studio.FindMenuItem("&Edit", true));
  studio.Settle();
  studio.Click(studio.FindMenuItem("Select &All", false));
  studio.Settle();
  EXPECT_NE(studio.FindLine("dump windows \"bar:Object Inspector\"", {"#7154 \"(Selection)\""}), "")
      << studio.Ask("dump windows \"bar:Object Inspector\"").output;

  // --------------------------------------------------- the formula bar
  // With nothing selected it shows the scene's background colour. (The
  // wheel, the scene's view focused, leaves the studio running.)
  const ScreenBox view = studio.FindWindow("view", {"KcDesignView"});
  studio.Click(view.left + 20, view.bottom - 20);
  studio.Wheel(view.left + 20, view.bottom - 20, 2);
  studio.Wheel(view.left + 20, view.bottom - 20, 2, false);
  studio.Settle();
  ASSERT_TRUE(studio.Running()) << studio.ErrorText();
  const ScreenBox value = studio.FindWindow("bar:Formula", {"KcPropertyEditWnd"});
  ASSERT_FALSE(value.Empty()) << studio.Ask("dump windows bar:Formula").output;
  studio.Click(value);
  studio.Key("ctrl+a");
  studio.Type("Red");
  studio.Key("Return");
  studio.Settle();
  EXPECT_EQ(QuotedText(studio.FindLine("dump windows bar:Formula", {"KcPropertyEditWnd"})), "Red");
  // Insert Function: the first function's signature and help at once, and
  // OK puts the function into the value.
  studio.Click(studio.FindButton("bar:Formula", 47470));
  const ScreenBox signature = studio.AwaitWindow("dialog", {"#8101"});
  ASSERT_FALSE(signature.Empty()) << studio.Ask("dump windows dialog").output;
  const std::string signatureText = QuotedText(studio.FindLine("dump windows dialog", {"#8101"}));
  EXPECT_NE(signatureText, "");
  EXPECT_NE(QuotedText(studio.FindLine("dump windows dialog", {"#8102"})), "");
  studio.Click(studio.FindWindow("dialog", {"\"OK\""}));
  studio.Settle();
  EXPECT_EQ(QuotedText(studio.FindLine("dump windows bar:Formula", {"KcPropertyEditWnd"})), "=" + signatureText);
  // The bar's cancel button drops the edit.
  studio.Click(studio.FindButton("bar:Formula", 47467));
  studio.Settle();
  EXPECT_EQ(QuotedText(studio.FindLine("dump windows bar:Formula", {"KcPropertyEditWnd"})), "Red");

  // ------------------------------------------------------ the output bar
  for (int compile = 0; compile < 6; ++compile) ASSERT_TRUE(studio.Ask("command 47107").ok);
  studio.Settle();
  // Read from its top (the wheel, the text clicked first), then a compile:
  // its lines show.
  const ScreenBox output = studio.FindWindow("bar:Output", {"KcOutputBarEdit"});
  studio.Click(output.CentreX(), output.top + 8);
  studio.Wheel(output.CentreX(), output.top + 8, 8);
  studio.Settle();
  EXPECT_NE(studio.FindLine("dump output shown", {"shown 0 "}), "") << studio.Ask("dump output shown").output;
  studio.Click(studio.FindMenuItem("&Tools", true));
  studio.Settle();
  studio.Click(studio.FindMenuItem("Co&mpile World", false));
  studio.Settle();
  const std::vector<std::string> shown = SessionLines(studio.Ask("dump output shown").output);
  ASSERT_GE(shown.size(), 2u);
  int last = -1;
  int lines = 0;
  for (const std::string& line : shown) {
    if (line.rfind("shown ", 0) == 0) last = std::atoi(line.c_str() + 6);
    if (line.rfind("lines ", 0) == 0) lines = std::atoi(line.c_str() + 6);
  }
  EXPECT_GT(lines, 10);
  EXPECT_EQ(last, lines - 1) << studio.Ask("dump output shown").output;

  // --------------------------------------------- the palette's defaults
  // The title made the text factory's default (as Set As Default does).
  ASSERT_TRUE(studio.Ask("select view Text").ok);
  ASSERT_TRUE(studio.Ask("command 47483").ok);
  const std::string basic = "bar:Palette/#21210";
  const ScreenBox text = studio.FindItem(basic, "Text");
  const ScreenBox line = studio.FindItem(basic, "Line");
  ASSERT_FALSE(text.Empty()) << studio.Ask("dump items " + basic + " screen").output;
  // In a cell's corner, away from its icon and label.
  studio.Click(line.left + 1, line.bottom - 1);
  studio.Settle();
  EXPECT_TRUE(studio.ItemSelected(basic, "Line")) << studio.Ask("dump items " + basic).output;
  studio.Click(text.left + 1, text.bottom - 1, 3);
  studio.Settle();
  EXPECT_TRUE(studio.ItemSelected(basic, "Text"));
  const ScreenBox restore = studio.FindMenuItem("Restore Defaults", false);
  ASSERT_FALSE(restore.Empty()) << studio.Ask("dump menus").output;
  EXPECT_EQ(studio.FindLine("dump menus", {"\"Restore Defaults\"", "disabled"}), "");
  studio.Click(restore);
  studio.Settle();
  studio.Click(text.left + 1, text.bottom - 1, 3);
  studio.Settle();
  EXPECT_NE(studio.FindLine("dump menus", {"\"Restore Defaults\"", "disabled"}), "") << studio.Ask("dump menus").output;
  // The menu closes, then the armed tool goes.
  studio.Key("Escape");
  studio.Settle();
  studio.Key("Escape");
  studio.Settle();

  // ------------------------------- floating bars and dialogs, on screen
  for (const char* bar : {"window:Palette", "window:Object Inspector"}) {
    const ScreenBox frame = studio.FindWindow(std::string("\"") + bar + "\"", {"Frame"});
    EXPECT_FALSE(frame.Empty()) << bar;
    EXPECT_TRUE(screen.Holds(frame)) << studio.Ask(std::string("dump windows \"") + bar + "\"").output;
  }
  const ScreenBox main = studio.FindWindow("frame", {"KcMainFrame"});
  studio.Click(studio.FindMenuItem("&Tools", true));
  studio.Settle();
  studio.Click(studio.FindMenuItem("&Connect...", false));
  const ScreenBox sources = studio.AwaitWindow("dialog", {"\"Data Sources\""});
  ASSERT_FALSE(sources.Empty());
  EXPECT_LE(std::abs(sources.CentreX() - main.CentreX()), 1);
  EXPECT_LE(std::abs(sources.CentreY() - main.CentreY()), 1);
  studio.Click(studio.FindWindow("dialog", {"\"Cancel\""}));
  studio.Settle();
  // Help > About: the studio's picture and its text, closed by Escape.
  studio.Click(studio.FindMenuItem("&Help", true));
  studio.Settle();
  studio.Click(studio.FindMenuItem("&About", false));
  const ScreenBox about = studio.AwaitWindow("dialog", {"KcAboutBox"});
  const ScreenBox picture = studio.FindWindow("dialog", {"Afx #0"});
  EXPECT_GT(picture.right - picture.left, 200) << studio.Ask("dump windows dialog").output;
  EXPECT_GT(picture.bottom - picture.top, 100);
  EXPECT_TRUE(about.Holds(picture));
  EXPECT_LE(std::abs(about.CentreX() - main.CentreX()), 1);
  studio.Key("Escape");
  studio.Settle();
  EXPECT_FALSE(studio.Ask("dump windows dialog").ok);

  // ------------------------------------------ data-set windows, reopened
  for (const char* path : {"demo.kpx>Scenes>Scene1>Level1>ColumnChart1>DataSet (FirstOrders)",
                           "demo.kpx>Scenes>Customers>Level1>ColumnChart1>DataSet (CustomerTotals)"}) {
    ASSERT_TRUE(studio.Ask(std::string("select frame/#17133 ") + path).ok);
    ASSERT_TRUE(studio.Ask("key frame/#17133 Return").ok);
  }
  studio.Settle();
  ASSERT_EQ(ChildLines(studio).size(), 3u);
  // The active one maximised, as it is saved.
  studio.Click(CaptionPart(studio, ChildFrameOf(ChildLines(studio).back()), "maximize"));
  studio.Settle();
  studio.Key("ctrl+s");
  studio.Settle();
  studio.Click(studio.FindMenuItem("&File", true));
  studio.Settle();
  studio.Click(studio.FindMenuItem("&Close World", false));
  studio.Settle();
  EXPECT_TRUE(ChildLines(studio).empty());
  studio.Click(studio.FindMenuItem("&File", true));
  studio.Settle();
  studio.Click(studio.FindMenuItem("Recent &Worlds", false));
  studio.Settle();
  studio.Click(studio.FindMenuItem("&1", false));
  // The sample's data source is not on this machine: its box says so.
  const ScreenBox told = studio.AwaitWindow("dialog", {"\"OK\""});
  ASSERT_FALSE(told.Empty()) << studio.Ask("dump windows dialog").output;
  studio.Click(told);
  studio.Settle();
  // The data set shows maximised, the others wait behind; its restore
  // button shows all three.
  std::vector<std::string> children = AwaitChildren(studio, 1);
  ASSERT_EQ(children.size(), 1u) << studio.Ask("dump windows frame").output;
  EXPECT_NE(children[0].find("DataSet\""), std::string::npos);
  EXPECT_TRUE(FillsClient(BoxOfDumpLine(children[0]), client)) << studio.Ask("dump windows frame").output;
  studio.Click(CaptionPart(studio, ChildFrameOf(children[0]), "maximize"));
  studio.Settle();
  children = ChildLines(studio);
  int dataSets = 0;
  for (const std::string& child : children) dataSets += child.find("\"Scene : demo.DataSet\"") != std::string::npos;
  EXPECT_EQ(children.size(), 3u) << studio.Ask("dump windows frame").output;
  EXPECT_EQ(dataSets, 2) << studio.Ask("dump windows frame").output;

  // --------------------------------------------- two worlds, two Scene1
  ASSERT_TRUE(studio.Ask("command 57601").ok);
  ASSERT_TRUE(studio.Ask("type dialog/#1152 " + folder + "/other/w.kpx").ok);
  ASSERT_TRUE(studio.Ask("key dialog Return").ok);
  studio.Settle();
  const std::string tabs = "frame/#36890/#1101";
  EXPECT_FALSE(studio.FindItem(tabs, "demo.Scene1").Empty()) << studio.Ask("dump items " + tabs).output;
  EXPECT_FALSE(studio.FindItem(tabs, "w.Scene1").Empty());
  EXPECT_FALSE(studio.FindItem(tabs, "DataSet").Empty());

  // ----------------------- children in front, closed, and the Window list
  // The sample's Scene1 and Customers: Customers opened last, in front.
  ASSERT_TRUE(studio.Ask("command 47088").ok);
  for (const char* path : {"demo.kpx>Scenes>Scene1", "demo.kpx>Scenes>Customers"}) {
    ASSERT_TRUE(studio.Ask(std::string("select frame/#17133 ") + path).ok);
    ASSERT_TRUE(studio.Ask("key frame/#17133 Return").ok);
  }
  studio.Settle();
  children = ChildLines(studio);
  ASSERT_EQ(children.size(), 2u) << studio.Ask("dump windows frame").output;
  ASSERT_NE(children[1].find("Customers\""), std::string::npos);
  const std::string behind = ChildFrameOf(children[0]);
  const std::string front = ChildFrameOf(children[1]);
  // A click on the caption of the child behind brings it forward.
  const ScreenBox behindCaption = CaptionPart(studio, behind, "caption");
  studio.Click(behindCaption.left + 100, behindCaption.CentreY());
  studio.Settle();
  children = ChildLines(studio);
  EXPECT_NE(children.back().find("Scene1\""), std::string::npos) << studio.Ask("dump windows frame").output;
  EXPECT_NE(children.back().find(" active"), std::string::npos);
  // So does a click on its tab.
  studio.Click(studio.FindItem(tabs, "Customers"));
  studio.Settle();
  children = ChildLines(studio);
  EXPECT_NE(children.back().find("Customers\""), std::string::npos);
  // The Window menu lists both, the active one checked; a pick activates.
  studio.Click(studio.FindMenuItem("&Window", true));
  studio.Settle();
  EXPECT_NE(studio.FindLine("dump menus", {"\"&1 Scene : demo.Scene1\""}), "") << studio.Ask("dump menus").output;
  EXPECT_NE(studio.FindLine("dump menus", {"\"&2 Scene : demo.Customers\"", "checked"}), "");
  studio.Click(studio.FindMenuItem("&1 ", false));
  studio.Settle();
  children = ChildLines(studio);
  EXPECT_NE(children.back().find("Scene1\" "), std::string::npos) << studio.Ask("dump windows frame").output;
  // The close button of the child behind closes it.
  studio.Click(CaptionPart(studio, front, "close"));
  studio.Settle();
  children = ChildLines(studio);
  ASSERT_EQ(children.size(), 1u) << studio.Ask("dump windows frame").output;
  EXPECT_NE(children[0].find("Scene1\""), std::string::npos);
  // Close All Windows leaves the world open.
  studio.Click(studio.FindMenuItem("&Window", true));
  studio.Settle();
  studio.Click(studio.FindMenuItem("Close &All Windows", false));
  studio.Settle();
  EXPECT_TRUE(ChildLines(studio).empty());
  EXPECT_NE(studio.FindLine("dump tree frame/#17133", {"demo.kpx"}), "");

  studio.Stop();
  EXPECT_TRUE(studio.EndedCleanly()) << studio.ErrorText();
}

// On the sample world, dialogs of the menus as the sweep of their buttons
// found them: the pages of a sheet show their controls from one corner; keys
// still reach a sheet after Apply, a wizard after Back and a dialog after the
// dialog it opened; common dialogs open centred over the studio.
TEST_F(StudioWindowsSession, DialogsKeepTheirKeysAndOpenWhereAPersonLooks) {
  const std::string sample = Sample();
  StudioSession studio(kBin, folder);
  ASSERT_TRUE(studio.Start(sample)) << studio.ErrorText();
  const ScreenBox main = studio.FindWindow("frame", {"KcMainFrame"});
  const auto open = [&](const std::string& menu, const std::string& item, const std::string& title) {
    studio.Click(studio.FindMenuItem(menu, true));
    studio.Settle();
    studio.Click(studio.FindMenuItem(item, false));
    return studio.AwaitWindow("dialog", {title});
  };
  const auto centred = [&](const ScreenBox& box) {
    return std::abs(box.CentreX() - main.CentreX()) <= 1 && std::abs(box.CentreY() - main.CentreY()) <= 1;
  };

  // The Options' pages show their controls from the same corner: the first
  // check box of Workspace where Login's is.
  ASSERT_FALSE(open("&Tools", "&Options", "CPropertySheet").Empty());
  const ScreenBox login = studio.FindWindow("dialog", {"#7324 "});
  studio.Click(studio.FindItem("dialog/#12320", "Workspace"));
  studio.Settle();
  const ScreenBox workspace = studio.FindWindow("dialog", {"#8269 "});
  EXPECT_FALSE(login.Empty());
  EXPECT_EQ(workspace.left, login.left) << studio.Ask("dump windows dialog").output;
  EXPECT_EQ(workspace.top, login.top);
  studio.Key("Escape");
  studio.Settle();

  // Apply, then Escape: the sheet closes.
  for (const char* item : {"&Options", "&World Settings"}) {
    ASSERT_FALSE(open("&Tools", item, "CPropertySheet").Empty()) << item;
    studio.Click(studio.FindWindow("dialog", {"\"&Apply\""}));
    studio.Settle();
    studio.Key("Escape");
    studio.Settle();
    EXPECT_FALSE(studio.Ask("dump windows dialog").ok) << item << "\n" << studio.Ask("dump windows dialog").output;
    studio.Key("Escape");
    studio.Settle();
  }
  // The graph wizard: Next, Back to the first step (whose Back is disabled),
  // then Escape closes it.
  ASSERT_FALSE(open("&Insert", "&Graph", "Step 1").Empty());
  studio.Click(studio.FindWindow("dialog", {"\"&Next >\""}));
  ASSERT_FALSE(studio.AwaitWindow("dialog", {"Step 2"}).Empty());
  studio.Click(studio.FindWindow("dialog", {"\"< &Back\""}));
  ASSERT_FALSE(studio.AwaitWindow("dialog", {"Step 1"}).Empty());
  studio.Key("Escape");
  studio.Settle();
  EXPECT_FALSE(studio.Ask("dump windows dialog").ok) << studio.Ask("dump windows dialog").output;
  studio.Key("Escape");
  studio.Settle();
  // Query Groups' Add opens its dialog; Escape closes that, then Query Groups.
  ASSERT_FALSE(open("&Tools", "Query &Groups", "\"Query Groups\"").Empty());
  studio.Click(studio.FindWindow("dialog", {"\"&Add...\""}));
  ASSERT_FALSE(studio.AwaitWindow("dialog", {"\"Add Query Group\""}).Empty());
  studio.Key("Escape");
  studio.Settle();
  EXPECT_NE(studio.FindLine("dump windows dialog", {"\"Query Groups\""}), "");
  studio.Key("Escape");
  studio.Settle();
  EXPECT_FALSE(studio.Ask("dump windows dialog").ok) << studio.Ask("dump windows dialog").output;
  // Save As and Print open centred over the studio.
  EXPECT_TRUE(centred(open("&File", "Save World &As", "\"Save As\""))) << studio.Ask("dump windows dialog").output;
  studio.Key("Escape");
  studio.Settle();
  EXPECT_TRUE(centred(open("&File", "&Print", "\"Print\""))) << studio.Ask("dump windows dialog").output;
  studio.Key("Escape");
  studio.Settle();

  studio.Stop();
  EXPECT_TRUE(studio.EndedCleanly()) << studio.ErrorText();
}

// On a world over a SQLite database of regions and sales with its
// workbook: the query designer's Insert Table dialog and the workbook's
// properties.
TEST_F(StudioWindowsSession, InsertTableAndWorkbookPropertiesAnswerClicksAndReturn) {
  ownOdbcConfiguration = true;
  const std::string database = folder + "/sales.db";
  std::ofstream(folder + "/sales.sql") << "CREATE TABLE regions(id integer primary key, name varchar(40));"
                                          "CREATE TABLE sales(id integer primary key, region_id integer, amount decimal);"
                                          "INSERT INTO regions VALUES(1,'North'),(2,'South');"
                                          "INSERT INTO sales VALUES(1,1,10),(2,2,20);\n";
  RunCommand("sqlite3 " + database + " < " + folder + "/sales.sql");
  std::ofstream(folder + "/sales.txt") << "datasource KvSales\ndbms SQLITE\n"
                                          "type 4 integer 3 2\ntype 12 varchar 1 0\ntype 3 decimal 2 1\n"
                                          "table - regions\ncolumn id integer pk\ncolumn name varchar\n"
                                          "table - sales\ncolumn id integer pk\ncolumn region_id integer\n"
                                          "column amount decimal\n";
  const std::string driver = korvane::test::InstalledOdbcDriverFile("libsqlite3odbc.so");
  std::ofstream(folder + "/odbcinst.ini") << "[SQLite3]\nDriver=" << driver << "\n";
  std::ofstream(folder + "/odbc.ini") << "[ODBC Data Sources]\nKvSales=SQLite3\n\n[KvSales]\nDriver=" << driver
                                      << "\nDatabase=" << database << "\n";
  RunCommand(kBin + "/kwbtool build " + folder + "/sales.txt " + folder + "/sales.kwb > /dev/null 2>&1");
  RunCommand(Environment() + kBin + "/korproj new " + folder + "/w.kpx > /dev/null 2>&1");
  ASSERT_TRUE(std::filesystem::exists(folder + "/sales.kwb"));
  StudioSession studio(kBin, folder);
  ASSERT_TRUE(studio.Start(folder + "/w.kpx", "1600x1000", "1280x900",
                           "ODBCSYSINI=" + folder + " ODBCINI=" + folder + "/odbc.ini"))
      << studio.ErrorText();

  // The workbook, then a query made on the Query Diagram page: the Insert
  // Table dialog opens by itself.
  const std::vector<std::string> setUp = {"command 30030",
                                          "type dialog/#1152 " + folder + "/sales.kwb",
                                          "key dialog Return",
                                          "wait-idle",
                                          "command 47526",
                                          "select dialog/#7350 Query Diagram",
                                          "key dialog Return",
                                          "type dialog/#7104 D",
                                          "key dialog Return"};
  for (const std::string& line : setUp)
    ASSERT_TRUE(studio.Ask(line).ok) << line;
  ASSERT_FALSE(studio.AwaitWindow("dialog", {"\"Insert Table\""}).Empty()) << studio.Ask("dump windows").output;
  // A click on sales, then Add: sales joins the diagram.
  const ScreenBox sales = studio.FindItem("dialog/#1104", "sales");
  ASSERT_FALSE(sales.Empty()) << studio.Ask("dump items dialog/#1104 screen").output;
  studio.Click(sales);
  studio.Settle();
  studio.Click(studio.FindWindow("dialog", {"\"&Add\""}));
  studio.Settle();
  EXPECT_TRUE(studio.ItemSelected("dialog/#1104", "sales"));
  EXPECT_NE(studio.FindLine("dump windows view", {"KcQueryListBox", "\"sales\""}), "")
      << studio.Ask("dump windows view").output;
  EXPECT_EQ(studio.FindLine("dump windows view", {"KcQueryListBox", "\"regions\""}), "");
  // Close closes.
  studio.Click(studio.FindWindow("dialog", {"\"Close\""}));
  studio.Settle();
  EXPECT_FALSE(studio.Ask("dump windows dialog").ok);

  // The workbook's Properties from its item's context menu: a description
  // typed and Return saves it and closes the sheet.
  studio.Click(studio.FindItem("frame/#1004", "Workbooks"));
  studio.Settle();
  const ScreenBox workbook = studio.FindTreeItem("frame/#17132", "sales");
  ASSERT_FALSE(workbook.Empty()) << studio.Ask("dump tree frame/#17132 screen").output;
  const auto openProperties = [&] {
    studio.Click(workbook, 3);
    studio.Settle();
    studio.Click(studio.FindMenuItem("&Properties", false));
    return studio.AwaitWindow("dialog", {"#2131"});
  };
  const ScreenBox description = openProperties();
  ASSERT_FALSE(description.Empty()) << studio.Ask("dump windows dialog").output;
  studio.Click(description);
  studio.Type("Sales by region");
  studio.Key("Return");
  studio.Settle();
  EXPECT_FALSE(studio.Ask("dump windows dialog").ok);
  ASSERT_FALSE(openProperties().Empty());
  EXPECT_NE(studio.FindLine("dump windows dialog", {"#2131 \"Sales by region\""}), "")
      << studio.Ask("dump windows dialog").output;
  studio.Key("Escape");
  studio.Settle();

  studio.Stop();
  EXPECT_TRUE(studio.EndedCleanly()) << studio.ErrorText();
}

}  // namespace KORVANE_FILE_NAMESPACE
