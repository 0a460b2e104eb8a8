// korscope on an X server, driven as a person drives it: each case of
// KorscopeOnScreen starts an Xvfb of its own (stopped by its process id) and
// korweb on the sample world, and runs the case of the same name of
// KorscopeScreenCases in a child process of this program on that server,
// with KORVANE_HEADLESS taken away. The child runs korscope in its process
// and gives the clicks and keys with xdotool; it looks at the server
// through an xcb connection of its own. KorscopeScreenCases skip
// themselves anywhere else.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>
#include <xcb/xcb.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "platform/afx/bars/bars.h"
#include "platform/afx/docview/command_ids.h"
#include "platform/kernel/tests/scoped_test_folder.h"
#include "platform/user/display/display_backend.h"
#include "platform/user/message_queue.h"
#include "platform/user/modal_responder.h"
#include "platform/user/tests/x_server.h"
#include "viewer/korscope/browser_doc.h"
#include "viewer/korscope/browser_view.h"
#include "viewer/korscope/korscope_app.h"
#include "viewer/korscope/main_frame.h"
#include "viewer/korscope/tests/screen_child.h"
#include "viewer/korviewer4/tests/holding_gateway.h"
#include "viewer/korviewer4/tests/loopback_korweb.h"
#include "winext/app/splash_screen.h"
#include "winext/views/view_tabs.h"

namespace KORVANE_FILE_NAMESPACE {

using Clock = std::chrono::steady_clock;

bool InScreenChild() { return std::getenv("KORSCOPE_SCREEN_CHILD") != nullptr; }

// ------------------------------------------------------------------ parent

// Runs KorscopeScreenCases.<name> in a child on a new server, with korweb on
// the sample world (and a copy named café) at KORSCOPE_ORIGIN; its exit
// status.
int RunOnScreen(const std::string& name) {
  const std::string sample = korscope_test::ProcessSample::Path();
  if (sample.empty() || !korscope_test::CopySampleWorld(sample + "/worlds/w/", "café")) {
    ADD_FAILURE() << "no sample world";
    return -1;
  }
  // korweb serves the world's data through KorServer, registered here.
  if (std::system((korscope_test::Bin() + "korreg register '" + korscope_test::Bin() + "libkorserver.so' >/dev/null")
                      .c_str()) != 0) {
    ADD_FAILURE() << "korreg did not register KorServer";
    return -1;
  }
  korscope_test::LoopbackKorweb korweb(sample);
  if (korweb.Origin().empty()) {
    ADD_FAILURE() << "korweb did not start: " << korweb.Log();
    return -1;
  }
  korvane::test::XvfbServer server;
  if (!server.Start("1280x1024", 400)) {
    ADD_FAILURE() << "Xvfb did not start";
    return -1;
  }
  bool late = false;
  const int status = korscope_test::RunCaseOnDisplay("KorscopeScreenCases." + name, server.display(),
                                                     {"KORSCOPE_SCREEN_CHILD=1", "KORSCOPE_ORIGIN=" + korweb.Origin()},
                                                     late);
  if (late) ADD_FAILURE() << name << " did not end within five minutes";
  return status;
}

TEST(KorscopeOnScreen, TabsBackReloadAndStopFromTheMenuAndTheBar) {
  EXPECT_EQ(RunOnScreen("TabsBackReloadAndStopFromTheMenuAndTheBar"), 0);
}

TEST(KorscopeOnScreen, BoxesStayAboveTheirOwnersAndTheKeysComeBack) {
  EXPECT_EQ(RunOnScreen("BoxesStayAboveTheirOwnersAndTheKeysComeBack"), 0);
}

// ------------------------------------------------------------------- child

// Runs a command of the shell; its standard output.
std::string Shell(const std::string& command) {
  std::string out;
  FILE* pipe = ::popen(command.c_str(), "r");
  if (pipe == nullptr) return out;
  char buffer[4096];
  for (size_t got; (got = std::fread(buffer, 1, sizeof buffer, pipe)) > 0;) out.append(buffer, got);
  ::pclose(pipe);
  return out;
}

std::string Point(POINT at) { return std::to_string(at.x) + " " + std::to_string(at.y); }

void ClickAt(POINT at) { Shell("xdotool mousemove " + Point(at) + " click 1"); }

// Handles messages, idle work included, until the condition holds; false
// after the time.
bool PumpUntil(KcKorscope& app, const std::function<bool()>& done, int milliseconds = 30000) {
  const auto end = Clock::now() + std::chrono::milliseconds(milliseconds);
  while (Clock::now() < end) {
    // (and the screen shows the windows as they are now)
    korvane::DispatchPendingMessages();
    app.OnIdle(0);
    if (done()) return true;
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  return done();
}

// The test's own look at the server: the top-level X windows from the
// bottom up, and what it knows of each.
class XView {
 public:
  XView() : m_connection(xcb_connect(nullptr, nullptr)) {
    m_root = xcb_setup_roots_iterator(xcb_get_setup(m_connection)).data->root;
  }
  ~XView() { xcb_disconnect(m_connection); }
  XView(const XView&) = delete;
  XView& operator=(const XView&) = delete;

  std::vector<xcb_window_t> Stack() {
    std::vector<xcb_window_t> windows;
    auto* tree = xcb_query_tree_reply(m_connection, xcb_query_tree(m_connection, m_root), nullptr);
    if (tree == nullptr) return windows;
    const xcb_window_t* children = xcb_query_tree_children(tree);
    windows.assign(children, children + xcb_query_tree_children_length(tree));
    free(tree);
    return windows;
  }
  bool Mapped(xcb_window_t window) {
    auto* reply = xcb_get_window_attributes_reply(m_connection, xcb_get_window_attributes(m_connection, window), nullptr);
    const bool mapped = reply != nullptr && reply->map_state == XCB_MAP_STATE_VIEWABLE;
    free(reply);
    return mapped;
  }
  SIZE Size(xcb_window_t window) {
    auto* reply = xcb_get_geometry_reply(m_connection, xcb_get_geometry(m_connection, window), nullptr);
    SIZE size{reply != nullptr ? reply->width : 0, reply != nullptr ? reply->height : 0};
    free(reply);
    return size;
  }
  xcb_window_t TransientFor(xcb_window_t window) {
    auto* reply = xcb_get_property_reply(
        m_connection, xcb_get_property(m_connection, 0, window, XCB_ATOM_WM_TRANSIENT_FOR, XCB_ATOM_WINDOW, 0, 1),
        nullptr);
    xcb_window_t owner = 0;
    if (reply != nullptr && xcb_get_property_value_length(reply) == 4)
      owner = *static_cast<const xcb_window_t*>(xcb_get_property_value(reply));
    free(reply);
    return owner;
  }
  xcb_window_t Focus() {
    auto* reply = xcb_get_input_focus_reply(m_connection, xcb_get_input_focus(m_connection), nullptr);
    const xcb_window_t focus = reply != nullptr ? reply->focus : 0;
    free(reply);
    return focus;
  }

 private:
  xcb_connection_t* m_connection;
  xcb_window_t m_root = 0;
};

uint32_t XWindowOf(HWND window) { return korvane::user::Display().NativeWindowOf(window); }

// The top-level window of the title, or null.
HWND TopWindowTitled(const char* title) {
  struct Search {
    const char* title;
    HWND found;
  } search{title, nullptr};
  ::EnumWindows(
      [](HWND window, LPARAM data) {
        auto* s = reinterpret_cast<Search*>(data);
        char text[256] = {};
        ::GetWindowTextA(window, text, sizeof text);
        if (std::strcmp(text, s->title) != 0) return TRUE;
        s->found = window;
        return FALSE;
      },
      reinterpret_cast<LPARAM>(&search));
  return search.found;
}

// Waits (off the user-interface thread) for a top-level window of the title.
HWND WaitForWindow(const char* title, int milliseconds = 30000) {
  const auto end = Clock::now() + std::chrono::milliseconds(milliseconds);
  for (;;) {
    if (HWND window = TopWindowTitled(title); window != nullptr && XWindowOf(window) != 0) return window;
    if (Clock::now() >= end) return nullptr;
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  }
}

// A person's doings, off the user-interface thread while its modal loops
// run; joined by the end of the case.
class Person {
 public:
  explicit Person(std::function<void()> doings) : m_thread(std::move(doings)) {}
  ~Person() { m_thread.join(); }
  Person(const Person&) = delete;
  Person& operator=(const Person&) = delete;

 private:
  std::thread m_thread;
};

// On the screen boxes wait for the person: those a case expects (their
// text holds `awaited`) are left to it; any other is told on standard error
// and answered OK, so that a case that goes wrong ends.
class ScreenAnswers : public korscope_test::LoginAnswer {
 public:
  std::optional<int> AnswerMessageBox(const korvane::MessageBoxQuery& box) override {
    if (!awaited.empty() && box.text.find(awaited) != std::string::npos) return std::nullopt;
    std::fprintf(stderr, "unexpected message box: %s\n", box.text.c_str());
    return IDOK;
  }
  std::string awaited;
};

class KorscopeScreenCases : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!InScreenChild()) GTEST_SKIP() << "runs on the Xvfb of KorscopeOnScreen";
    m_responder.emplace(m_login);
    m_origin = std::getenv("KORSCOPE_ORIGIN");
    CString reason;
    ASSERT_TRUE(m_app.Start(1024, 768, true, reason)) << static_cast<LPCTSTR>(reason);
    ASSERT_FALSE(korvane::IsHeadless());
  }
  void TearDown() override {
    if (!InScreenChild()) return;
    if (m_app.GetDocument() != nullptr && m_app.GetFrame() != nullptr) m_app.GetDocument()->OnCloseDocument();
    MSG quit;
    while (PeekMessage(&quit, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE)) {
    }
    m_app.ExitInstance();
  }

  KcBrowserView& View() { return *m_app.GetView(); }
  std::string Scene() {
    CString scene;
    double x = 0, y = 0, zoom = 0;
    return View().GetViewer().GetViewpoint(scene, x, y, zoom) ? std::string(scene.GetString()) : std::string();
  }
  double Zoom() {
    CString scene;
    double x = 0, y = 0, zoom = 0;
    return View().GetViewer().GetViewpoint(scene, x, y, zoom) ? zoom : 0;
  }
  bool Shows(const char* scene) {
    return PumpUntil(m_app, [&] { return View().IsSceneShown() && Scene() == scene; });
  }
  // The centre of the scene's tab on the screen.
  POINT TabPoint(const char* scene) {
    std::vector<HWND> windows{View().GetViewer().GetSafeHwnd()};
    for (size_t i = 0; i < windows.size(); ++i) {
      if (auto* tabs = dynamic_cast<KcViewTabs*>(CWnd::FromHandlePermanent(windows[i]))) {
        for (int t = 0; t < tabs->GetTabCount(); ++t) {
          const KcViewTabCtrl* entry = tabs->GetEntry(tabs->GetFirstTabOffset() + t);
          if (entry == nullptr || entry->text != scene) continue;
          CPoint centre = CRect(entry->rect).CenterPoint();
          tabs->ClientToScreen(&centre);
          return centre;
        }
      }
      for (HWND child = ::GetWindow(windows[i], GW_CHILD); child != nullptr; child = ::GetWindow(child, GW_HWNDNEXT))
        windows.push_back(child);
    }
    return {-1, -1};
  }
  // A button of the navigation bar on the screen.
  POINT ButtonPoint(UINT command) {
    CToolBar& bar = m_app.GetFrame()->GetNavigationBar();
    CRect rect;
    bar.GetItemRect(bar.CommandToIndex(command), &rect);
    CPoint point(rect.left + 8, rect.CenterPoint().y);
    bar.ClientToScreen(&point);
    return point;
  }
  bool ButtonEnabled(UINT command) {
    m_app.OnIdle(0);
    CToolBar& bar = m_app.GetFrame()->GetNavigationBar();
    return (bar.GetButtonStyle(bar.CommandToIndex(command)) & TBBS_DISABLED) == 0;
  }
  // The menu bar's item on the screen.
  POINT MenuPoint(int index) {
    RECT item{};
    ::GetMenuItemRect(m_app.GetFrame()->GetSafeHwnd(), ::GetMenu(m_app.GetFrame()->GetSafeHwnd()), index, &item);
    return {item.left + 6, item.top + 6};
  }

  ScreenAnswers m_login;
  std::optional<korvane::ScopedModalResponder> m_responder;
  KcKorscope m_app;
  std::string m_origin;
};

TEST_F(KorscopeScreenCases, TabsBackReloadAndStopFromTheMenuAndTheBar) {
  // Customers' query waits in a relay: its tab shows a fetch under way.
  korviewer4_test::HoldingGateway gateway(m_origin, "QueryName=CustomerTotals", 1);
  ASSERT_FALSE(gateway.Origin().empty());
  ASSERT_TRUE(m_app.OpenWorld((gateway.Origin() + "/w/demo.kor").c_str()));
  ASSERT_TRUE(Shows("Scene1")) << Scene();
  EXPECT_TRUE(ButtonEnabled(30107)) << "Reload, with the scene shown";
  EXPECT_FALSE(ButtonEnabled(30108)) << "Stop, with nothing under way";
  EXPECT_FALSE(ButtonEnabled(30105)) << "Back, with no history";

  // The Customers tab: its query is held, Stop applies and ends it.
  ClickAt(TabPoint("Customers"));
  ASSERT_TRUE(PumpUntil(m_app, [&] { return gateway.Holding() && Scene() == "Customers"; })) << Scene();
  EXPECT_TRUE(ButtonEnabled(30108)) << "Stop, with the query under way";
  EXPECT_FALSE(ButtonEnabled(30107)) << "Reload, while busy";
  ClickAt(ButtonPoint(30108));
  EXPECT_TRUE(PumpUntil(m_app, [&] { return !View().GetViewer().Busy(); }));
  EXPECT_FALSE(ButtonEnabled(30108));
  EXPECT_TRUE(ButtonEnabled(30107));
  gateway.Release();

  // The Scene1 tab, then Navigate > Back from the menu bar.
  ClickAt(TabPoint("Scene1"));
  ASSERT_TRUE(Shows("Scene1")) << Scene();
  EXPECT_TRUE(ButtonEnabled(30105));
  {
    const POINT navigate = MenuPoint(3);
    Person person([navigate] {
      ClickAt(navigate);
      std::this_thread::sleep_for(std::chrono::milliseconds(700));
      Shell("xdotool key b");
    });
    EXPECT_TRUE(Shows("Customers")) << "Navigate > Back: " << Scene();
  }
  // Scene1 again, and the bar's Back button.
  ClickAt(TabPoint("Scene1"));
  ASSERT_TRUE(Shows("Scene1")) << Scene();
  ClickAt(ButtonPoint(30105));
  EXPECT_TRUE(Shows("Customers")) << "the bar's Back: " << Scene();

  // A world whose name needs encoding, from korweb.
  ASSERT_TRUE(m_app.OpenWorld((m_origin + "/w/café.kor").c_str()));
  EXPECT_TRUE(Shows("Scene1")) << Scene() << (View().TakeErrors().empty() ? "" : View().TakeErrors()[0]);
  EXPECT_EQ(Shell("xdotool search --name '^café.kor - Korscope$' | wc -l"), "1\n");
}

TEST_F(KorscopeScreenCases, BoxesStayAboveTheirOwnersAndTheKeysComeBack) {
  XView server;
  KcMainFrame& frame = *m_app.GetFrame();
  // The frame's first show ended the splash screen, whose window left the
  // screen with its thread.
  KcSplashScreen* splash = m_app.GetSplashScreen();
  ASSERT_NE(splash, nullptr);
  ASSERT_TRUE(PumpUntil(m_app, [&] {
    return splash->m_hThread == nullptr || ::WaitForSingleObject(splash->m_hThread, 0) == WAIT_OBJECT_0;
  }));
  PumpUntil(m_app, [] { return false; }, 300);
  const uint32_t main = XWindowOf(frame.GetSafeHwnd());
  ASSERT_NE(main, 0u);
  for (xcb_window_t window : server.Stack())
    EXPECT_TRUE(window == main || !server.Mapped(window) || server.Size(window).cx <= 1)
        << "a window " << server.Size(window).cx << "x" << server.Size(window).cy << " is still shown";

  ASSERT_TRUE(m_app.OpenWorld((m_origin + "/w/demo.kor").c_str()));
  ASSERT_TRUE(Shows("Scene1")) << Scene();

  // A box of the Open Web Address dialog, for an address that is none: it
  // belongs to the dialog and shows above it.
  std::atomic<uint32_t> dialogWindow{0}, boxWindow{0}, boxOwner{0};
  std::atomic<bool> boxAbove{false};
  m_login.awaited = "is not a web address";
  {
    Person person([&] {
      HWND dialog = WaitForWindow("Open Web Address");
      if (dialog == nullptr) return;
      dialogWindow = XWindowOf(dialog);
      Shell("xdotool type --delay 20 'ftp://x'; xdotool key Return");
      HWND box = WaitForWindow("Korscope");
      if (box != nullptr) {
        std::this_thread::sleep_for(std::chrono::milliseconds(500));
        boxWindow = XWindowOf(box);
        boxOwner = server.TransientFor(boxWindow);
        const std::vector<xcb_window_t> stack = server.Stack();
        const auto at = [&](uint32_t window) { return std::find(stack.begin(), stack.end(), window) - stack.begin(); };
        boxAbove = at(boxWindow) > at(dialogWindow) && at(dialogWindow) > at(main);
      }
      Shell("xdotool key Return");
      std::this_thread::sleep_for(std::chrono::milliseconds(500));
      Shell("xdotool key Escape");
    });
    frame.PostMessage(WM_COMMAND, ID_FILE_OPEN_WEB_ADDRESS);
    EXPECT_TRUE(PumpUntil(m_app, [&] { return dialogWindow != 0 && TopWindowTitled("Open Web Address") == nullptr; }));
  }
  EXPECT_NE(boxWindow, 0u);
  EXPECT_EQ(boxOwner, dialogWindow) << "the box's WM_TRANSIENT_FOR";
  EXPECT_TRUE(boxAbove) << "box above the dialog above the main window";

  // The about box, closed by the close button of its caption: the keyboard
  // comes back to the main window.
  std::atomic<bool> aboutShown{false};
  {
    Person person([&] {
      HWND about = WaitForWindow("About Korscope");
      if (about == nullptr) return;
      aboutShown = true;
      RECT rect{};
      ::GetWindowRect(about, &rect);
      // The close button: the first point from the caption's right end that
      // the box tells is one.
      POINT close{-1, -1};
      for (int x = rect.right - 2; x > rect.right - 60 && close.x < 0; --x) {
        for (int y = rect.top + 2; y < rect.top + 30 && close.x < 0; ++y) {
          if (::SendMessageA(about, WM_NCHITTEST, 0, MAKELPARAM(x, y)) == HTCLOSE) close = {x - 3, y + 3};
        }
      }
      if (close.x >= 0) ClickAt(close);
    });
    frame.PostMessage(WM_COMMAND, ID_APP_ABOUT);
    EXPECT_TRUE(PumpUntil(m_app, [&] { return aboutShown && TopWindowTitled("About Korscope") == nullptr; }));
  }
  EXPECT_TRUE(PumpUntil(m_app, [&] { return server.Focus() == main; }, 5000))
      << "the X focus is on " << server.Focus() << ", not the main window " << main;
  // Page Down doubles the zoom.
  const double zoom = Zoom();
  Shell("xdotool key Next");
  EXPECT_TRUE(PumpUntil(m_app, [&] { return Zoom() > zoom * 1.9; }, 5000)) << Zoom() << " after " << zoom;
}

}  // namespace KORVANE_FILE_NAMESPACE
