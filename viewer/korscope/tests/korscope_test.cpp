// korscope: the world addresses it makes of what it is given, its command
// line, and the main road: korworld's orders world served by a korweb on
// the loopback, opened by korscope from the address of its page, saved as a
// PNG picture whose table of orders is looked at, and shown in a window on
// an Xvfb.
#include <gtest/gtest.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <thread>
#include <vector>

#include "platform/afx/dc.h"
#include "platform/gdi/image_files.h"
#include "platform/kernel/tests/scoped_test_folder.h"
#include "platform/user/tests/x_server.h"
#include "viewer/korscope/world_address.h"
#include "viewer/korviewer4/tests/loopback_korweb.h"


namespace KORVANE_FILE_NAMESPACE {

using korscope_test::Bin;
using korscope_test::FileText;
using korscope_test::LoopbackKorweb;

struct ProgramRun {
  int status = -1;
  std::string out, err;
};

// Runs korscope with the words, its standard output and error kept.
ProgramRun Korscope(const std::string& folder, const std::string& words) {
  ProgramRun run;
  const std::string out = folder + "/korscope.out", err = folder + "/korscope.err";
  const int status = std::system((Bin() + "korscope " + words + " >" + out + " 2>" + err).c_str());
  run.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  run.out = FileText(out);
  run.err = FileText(err);
  return run;
}

TEST(WorldAddress, WebAddressesAndTheirWorldFiles) {
  struct Case {
    const char* given;
    bool web;
    const char* worldFile;
  };
  const Case cases[] = {
      {"http://www.htmlhelp.com/x.htm", true, "http://www.htmlhelp.com/x.kor"},
      {"https://host:8443/w/demo.html", true, "https://host:8443/w/demo.kor"},
      {"HTTP://host/w/demo", true, "HTTP://host/w/demo.kor"},
      {"www.example.com/w/demo.htm", true, "http://www.example.com/w/demo.kor"},
      {"http://htm.example.com/w/a.kor?x=1", true, "http://htm.example.com/w/a.kor?x=1"},
      {"http://host/w/page.htm?from=a.htm", true, "http://host/w/page.kor?from=a.htm"},
      {"http://host/w/demo.htmx", true, "http://host/w/demo.htmx"},
      {"http://host/", true, ""},
      {"http://host", true, ""},
      {"http://", false, ""},
      {"ftp://host/demo.kor", false, ""},
      {"http://ftp://example/x.htm", false, ""},
      {"http://host:port/w/demo.htm", false, ""},
      {"http://user@host/w/demo.htm", false, ""},
      {"http://[::1]:8642/w/demo.htm", true, "http://[::1]:8642/w/demo.kor"},
      {"www.example.invalid", true, ""},
      {"/worlds/demo.kor", false, ""},
      {"", false, ""},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(korscope::IsWebAddress(c.given), c.web) << c.given;
    EXPECT_EQ(korscope::WorldFileAddress(c.given), c.worldFile) << c.given;
  }
  std::string folder, world;
  ASSERT_TRUE(korscope::SplitWorldAddress("http://127.0.0.1:9/w/demo.htm", folder, world));
  EXPECT_EQ(folder, "http://127.0.0.1:9/w/");
  EXPECT_EQ(world, "demo");
  EXPECT_FALSE(korscope::SplitWorldAddress("http://127.0.0.1:9/", folder, world));
}

// A published page names its world in a meta element, resolved against the
// page; only an http or https world is taken.
TEST(WorldAddress, APageNamesItsWorldInItsMetaElement) {
  struct Case {
    const char* page;
    const char* text;
    const char* world;
  };
  const Case cases[] = {
      {"http://h:81/w/ShopAx.htm", "<meta name=\"korvane-world\" content=\"Shop.kor\">", "http://h:81/w/Shop.kor"},
      {"http://h/w/a.html?x=1", "<META content='My%20World.kor' NAME='Korvane-World'/>", "http://h/w/My%20World.kor"},
      {"https://h/w/a.htm", "<meta name=korvane-world content=/other/b.kor>", "https://h/other/b.kor"},
      {"http://h/a.htm", "<meta name=\"korvane-world\" content=\"A&amp;B.kor\">", "http://h/A&B.kor"},
      {"http://h/a.htm", "<meta name=\"korvane-world\" content=\"https://k/x.kor\">", "https://k/x.kor"},
      {"http://h/a.htm", "<meta charset=utf-8><meta name=\"korvane-world\" content=\"x.kor\">", "http://h/x.kor"},
      {"http://h/a.htm", "<meta name=\"korvane-world\" content=\"file:///etc/passwd\">", ""},
      {"http://h/a.htm", "<meta name=\"korvane-world\" content=\"javascript:x\">", ""},
      {"http://h/a.htm", "<meta name=\"korvane-world\" content=\"//evil/x.kor\">", ""},
      {"http://h/a.htm", "<meta name=\"description\" content=\"x.kor\">", ""},
      {"http://h/a.htm", "<meta name=\"korvane-world\" content=\"x.kor", ""},
      {"http://h/a.htm", "<meta name=\"korvane-world\" content=\"\">", ""},
      {"http://h/a.htm", "", ""},
      {"/local/a.htm", "<meta name=\"korvane-world\" content=\"x.kor\">", ""},
  };
  for (const Case& c : cases) EXPECT_EQ(korscope::WorldAddressInPage(c.page, c.text), c.world) << c.text;
  EXPECT_TRUE(korscope::IsPageAddress("http://h/w/a.HTM?x=b.kor"));
  EXPECT_TRUE(korscope::IsPageAddress("http://h/w/a.html#top"));
  EXPECT_FALSE(korscope::IsPageAddress("http://h/w/a.kor?p=b.htm"));
  EXPECT_FALSE(korscope::IsPageAddress("http://htm.example/"));
}

TEST(KorscopeProgram, CommandLinesAndWorldsThatFail) {
  korvane::test::ScopedTestFolder folder;
  const ProgramRun help = Korscope(folder.Path(), "--help");
  EXPECT_EQ(help.status, 0);
  EXPECT_NE(help.out.find("--png"), std::string::npos);
  EXPECT_NE(help.out.find("--print"), std::string::npos);

  struct Case {
    const char* words;
    int status;
  };
  for (const Case& c : {Case{"--size 0x5 w.kor --png o.png", 2}, Case{"--frobnicate", 2}, Case{"a.kor b.kor", 2},
                        Case{"--timeout x a.kor --png o.png", 2}, Case{"--png o.png", 2},
                        Case{"--viewpoint /Default a.kor --png o.png", 2}, Case{"--viewpoint Scene1/ a.kor --png o.png", 2},
                        Case{"--viewpoint Scene1 a.kor", 2}}) {
    EXPECT_EQ(Korscope(folder.Path(), c.words).status, c.status) << c.words;
  }
  // What is refused says why.
  struct Refusal {
    const char* words;
    const char* reason;
  };
  for (const Refusal& r : {Refusal{"--size 20000x20000 w.kor --png o.png", "--size 20000x20000: give WIDTHxHEIGHT"},
                           Refusal{"http://ftp://example/x.htm --png o.png",
                                   "'http://ftp://example/x.htm' is not a web address"},
                           Refusal{"www.example.invalid --png o.png", "the web address names no world"}}) {
    const ProgramRun run = Korscope(folder.Path(), r.words);
    EXPECT_EQ(run.status, 2) << r.words;
    EXPECT_NE(run.err.find(r.reason), std::string::npos) << r.words << "\n" << run.err;
  }
  // A size the screen does not allow: the window takes the nearest one,
  // and korscope says so (before it finds that the world is missing).
  for (const Refusal& r :
       {Refusal{"--size 8192x8192", "is outside what a window may be on this screen (112x27 to 1292x1036); the "
                                    "window is 1292x1036"},
        Refusal{"--size 1x1", "the window is 112x27"}}) {
    const ProgramRun run = Korscope(folder.Path(), std::string(r.words) + " missing.kor --png o.png");
    EXPECT_NE(run.err.find(r.reason), std::string::npos) << r.words << "\n" << run.err;
  }
  // No display and no --png: nothing to show on.
  EXPECT_EQ(Korscope(folder.Path(), "w.kor").status, 2);

  const std::string png = folder.Path() + "/out.png";
  const std::string missing = folder.Path() + "/missing.kor";
  const ProgramRun local = Korscope(folder.Path(), missing + " --png " + png);
  EXPECT_EQ(local.status, 1);
  EXPECT_NE(local.err.find("korscope: Korvane World '" + missing + "' not found"), std::string::npos) << local.err;
  EXPECT_NE(local.err.find("korscope: Error: Failed to load '" + missing + "'"), std::string::npos) << local.err;
  EXPECT_FALSE(std::filesystem::exists(png));

  // No server on the port: the transfer's error says why.
  const ProgramRun web = Korscope(folder.Path(), "http://127.0.0.1:9/w/demo.htm --png " + png);
  EXPECT_EQ(web.status, 1);
  EXPECT_NE(web.err.find("Error: Failed to load 'http://127.0.0.1:9/w/demo.kor':"), std::string::npos) << web.err;
  EXPECT_FALSE(std::filesystem::exists(png));
}

TEST(KorscopeProgram, TheTimeOutEndsARunWhateverItIsDoing) {
  // The world's download waits for a server that never answers (for a
  // minute, the viewer's time-out of a silent reply): --timeout ends it.
  korvane::test::ScopedTestFolder folder;
  korscope_test::SilentPort server;
  ASSERT_NE(server.Port(), 0);
  const auto started = std::chrono::steady_clock::now();
  const ProgramRun run = Korscope(folder.Path(), "http://127.0.0.1:" + std::to_string(server.Port()) +
                                                     "/w/demo.htm --png " + folder.Path() + "/out.png --timeout 3");
  EXPECT_EQ(run.status, 3) << run.err;
  EXPECT_NE(run.err.find("korscope: the run did not end within 3 seconds"), std::string::npos) << run.err;
  EXPECT_LT(std::chrono::steady_clock::now() - started, std::chrono::seconds(45));
}

// The bands of rows (runs of pixel rows holding dark pixels) in the part of
// the picture below `top`, inside the window's borders.
int DarkBands(CDC& dc, int width, int height, int top) {
  constexpr int kBorder = 10;
  int bands = 0;
  bool inBand = false;
  for (int y = top; y < height - kBorder; ++y) {
    bool dark = false;
    for (int x = kBorder; x < width - kBorder && !dark; ++x) {
      const COLORREF pixel = dc.GetPixel(x, y);
      dark = GetRValue(pixel) + GetGValue(pixel) + GetBValue(pixel) < 3 * 100;
    }
    if (dark && !inBand) ++bands;
    inBand = dark;
  }
  return bands;
}

// Down a strip of the table's middle column (x in [left, right), y in
// [top, bottom)), below its header (the first run of dark rows 15 or more
// high, its blue fill): the runs of rows holding text that end on a row of
// the cells' grey border, with no pale row between.
int TextRowsOnABorder(CDC& dc, int left, int right, int top, int bottom) {
  enum Kind { Pale, Text, Border };
  std::vector<Kind> kinds;
  for (int y = top; y < bottom; ++y) {
    int grey = 0;
    bool dark = false;
    for (int x = left; x < right; ++x) {
      const COLORREF pixel = dc.GetPixel(x, y);
      const int r = GetRValue(pixel), g = GetGValue(pixel), b = GetBValue(pixel);
      grey += r >= 90 && r <= 200 && g >= 90 && g <= 200 && b >= 90 && b <= 200 ? 1 : 0;
      dark = dark || r + g + b < 300;
    }
    kinds.push_back(grey * 10 >= (right - left) * 8 ? Border : dark ? Text : Pale);
  }
  int touching = 0;
  bool pastHeader = false;
  for (size_t y = 0; y < kinds.size();) {
    size_t end = y;
    while (end < kinds.size() && kinds[end] == kinds[y]) ++end;
    if (kinds[y] == Text) {
      if (pastHeader && end < kinds.size() && kinds[end] == Border) ++touching;
      if (end - y >= 15) pastHeader = true;
    }
    y = end;
  }
  return touching;
}

// The first row of the view's canvas: below the caption, tool bars and the
// view's dark edge, the first of three white pixels down the column x.
int CanvasTop(CDC& dc, int x, int height) {
  for (int y = 40; y + 2 < height; ++y)
    if (dc.GetPixel(x, y) == RGB(255, 255, 255) && dc.GetPixel(x, y + 1) == RGB(255, 255, 255) &&
        dc.GetPixel(x, y + 2) == RGB(255, 255, 255))
      return y;
  return -1;
}

TEST(KorscopeProgram, ShowsTheSampleWorldFromKorwebAsAPicture) {
  korvane::test::ScopedTestFolder folder;
  const std::string demo = folder.Path() + "/demo";
  ASSERT_EQ(std::system((Bin() + "korreg register " + Bin() + "libkorserver.so >/dev/null").c_str()), 0);
  ASSERT_EQ(std::system((Bin() + "korworld orders " + demo + " >/dev/null").c_str()), 0);
  setenv("ODBCSYSINI", (demo + "/odbc").c_str(), 1);
  setenv("ODBCINI", (demo + "/odbc/odbc.ini").c_str(), 1);
  LoopbackKorweb korweb(demo, true);
  ASSERT_FALSE(korweb.Origin().empty()) << korweb.Log();

  const std::string png = folder.Path() + "/demo.png";
  const ProgramRun run =
      Korscope(folder.Path(), korweb.Origin() + "/w/demo.htm --png " + png + " --size 800x600 --count-draws");
  ASSERT_EQ(run.status, 0) << run.err;
  // The scene's canvas was drawn once for the picture: not for the
  // control's own paint under its frame, not while it was empty, and not
  // before its data came.
  EXPECT_NE(run.out.find("canvas-draws 1\n"), std::string::npos) << run.out;
  std::filesystem::copy_file(png, std::string(KORVANE_BINARY_DIR) + "/korscope_sample_scene1.png",
                             std::filesystem::copy_options::overwrite_existing);
  std::string error;
  CBitmap picture;
  picture.Attach(korvane::LoadImageFile(png.c_str(), &error));
  ASSERT_NE(picture.m_hObject, nullptr) << error;
  BITMAP info{};
  picture.GetBitmap(&info);
  EXPECT_EQ(info.bmWidth, 800);
  EXPECT_EQ(info.bmHeight, 600);
  CDC dc;
  dc.CreateCompatibleDC(nullptr);
  CGdiObject* old = dc.SelectObject(&picture);
  // Below the caption: the title, the table's header and the orders that
  // fit, each a band of dark pixels (two bands when no rows came).
  EXPECT_GE(DarkBands(dc, 800, 600, 40), 19);
  // The start view shows the title whole: white rows stand between the
  // canvas's top edge and its text.
  const int canvasTop = CanvasTop(dc, 20, 600);
  ASSERT_GT(canvasTop, 0);
  for (int y = canvasTop; y < canvasTop + 2; ++y)
    for (int x = 200; x < 600; ++x) EXPECT_EQ(dc.GetPixel(x, y), RGB(255, 255, 255)) << x << "," << y;
  // Every order's text lies inside its cell, its descent above the cell's
  // bottom border ("Fay" keeps the tail of its "y").
  EXPECT_EQ(TextRowsOnABorder(dc, 330, 420, 40, 540), 0);
  // And what it looks like: the frame (menu, scene tabs, status bar) with
  // Scene1's table of the first orders (1 Bob, 2 Cleo ...) in the viewer
  // control, beside the picture a person looked at, with a tolerance for
  // font noise.
  CBitmap golden;
  golden.Attach(korvane::LoadImageFile(
      (std::string(KORVANE_SOURCE_DIR) + "/viewer/korscope/tests/data/sample_scene1_800x600.png").c_str(), &error));
  ASSERT_NE(golden.m_hObject, nullptr) << error;
  CDC goldenDc;
  goldenDc.CreateCompatibleDC(nullptr);
  CGdiObject* oldGolden = goldenDc.SelectObject(&golden);
  int differing = 0;
  for (int y = 0; y < 600; ++y) {
    for (int x = 0; x < 800; ++x) {
      const COLORREF a = dc.GetPixel(x, y), b = goldenDc.GetPixel(x, y);
      differing += std::abs(GetRValue(a) - GetRValue(b)) > 48 || std::abs(GetGValue(a) - GetGValue(b)) > 48 ||
                   std::abs(GetBValue(a) - GetBValue(b)) > 48;
    }
  }
  EXPECT_LE(differing, 800 * 600 / 100);
  goldenDc.SelectObject(oldGolden);
  dc.SelectObject(old);
  // korweb served the world's file, its scene and its query's packets.
  const std::string log = korweb.Log();
  for (const char* line : {"GET /w/demo.kor - 200", "GET /w/kserver Scene 200", "GET /w/kserver Query 200",
                           "GET /w/kserver NextPacket 200"})
    EXPECT_NE(log.find(line), std::string::npos) << line << "\n" << log;

  struct Failure {
    const char* world;
    const char* reason;
  };
  // Again in the same home: the control is made by its class id from the
  // registration the first run wrote.
  const std::string again = folder.Path() + "/again.png";
  const ProgramRun second = Korscope(folder.Path(), korweb.Origin() + "/w/demo.htm --png " + again + " --timeout 120");
  EXPECT_EQ(second.status, 0) << second.err;
  EXPECT_TRUE(std::filesystem::exists(again));

  // --viewpoint: the picture of another scene, through the viewpoints box;
  // a scene or viewpoint the world does not have is said.
  const std::string customers = folder.Path() + "/customers.png";
  const ProgramRun other = Korscope(folder.Path(), korweb.Origin() + "/w/demo.htm --png " + customers +
                                                       " --size 800x600 --viewpoint Customers/Default");
  EXPECT_EQ(other.status, 0) << other.err;
  EXPECT_FALSE(FileText(customers).empty());
  EXPECT_TRUE(FileText(customers) != FileText(png)) << "Customers drawn as Scene1";
  for (const Failure& f : {Failure{"Nowhere", "korscope: the world has no scene Nowhere"},
                           Failure{"Customers/Nope", "korscope: the scene Customers has no viewpoint Nope"}}) {
    const ProgramRun failed =
        Korscope(folder.Path(), korweb.Origin() + "/w/demo.htm --png " + again + " --viewpoint " + f.world);
    EXPECT_EQ(failed.status, 1) << f.world << "\n" << failed.err;
    EXPECT_NE(failed.err.find(f.reason), std::string::npos) << f.world << "\n" << failed.err;
  }

  // A world the server does not have, and one whose scene it does not
  // have: each run says why and ends at once.
  const std::string worlds = demo + "/worlds/w/";
  ASSERT_TRUE(korscope_test::CopySampleWorld(worlds, "broken"));
  std::filesystem::remove(worlds + "broken/Scene1.scn");
  for (const Failure& f : {Failure{"/w/nosuch.htm", "Error: Failed to load '%/w/nosuch.kor': the server answered 404"},
                           Failure{"/w/broken.htm", "korscope: Scene: "}}) {
    std::string reason = f.reason;
    if (const size_t at = reason.find('%'); at != std::string::npos) reason.replace(at, 1, korweb.Origin());
    const auto started = std::chrono::steady_clock::now();
    const ProgramRun failed = Korscope(folder.Path(), korweb.Origin() + f.world + " --png " + again + " --timeout 120");
    EXPECT_EQ(failed.status, 1) << f.world << "\n" << failed.err;
    EXPECT_NE(failed.err.find(reason), std::string::npos) << f.world << "\n" << failed.err;
    EXPECT_EQ(failed.err.find("did not show"), std::string::npos) << f.world << "\n" << failed.err;
    EXPECT_LT(std::chrono::steady_clock::now() - started, std::chrono::seconds(100)) << "the run waited out its time";
  }

  // The same world from its path: it holds no world access of its own, so
  // it opens only from the server; korscope says so.
  const ProgramRun fromPath = Korscope(folder.Path(), worlds + "demo.kor --png " + again + " --timeout 120");
  EXPECT_EQ(fromPath.status, 1) << fromPath.err;
  EXPECT_NE(fromPath.err.find("This world was published for 3-tier Internet operation"), std::string::npos)
      << fromPath.err;

  // On a screen: a window titled with the world, until it is closed.
  korvane::test::XvfbServer screen;
  ASSERT_TRUE(screen.Start("1280x1024", 700));
  const std::string command = "DISPLAY=" + screen.display() + " KORVANE_HEADLESS=0 exec " + Bin() + "korscope " +
                              korweb.Origin() + "/w/demo.htm 2>" + folder.Path() + "/screen.err";
  const char* argv[] = {"/bin/sh", "-c", command.c_str(), nullptr};
  pid_t viewer = 0;
  ASSERT_EQ(posix_spawn(&viewer, "/bin/sh", nullptr, nullptr, const_cast<char**>(argv), environ), 0);
  const std::string search = "DISPLAY=" + screen.display() + " xdotool search --name '^demo.kor - Korscope$' >/dev/null";
  bool shown = false;
  for (int i = 0; i < 100 && !shown; ++i) {
    shown = std::system(search.c_str()) == 0;
    if (!shown) std::this_thread::sleep_for(std::chrono::milliseconds(100));
  }
  EXPECT_TRUE(shown) << FileText(folder.Path() + "/screen.err");
  kill(viewer, SIGTERM);
  waitpid(viewer, nullptr, 0);
}

}  // namespace
