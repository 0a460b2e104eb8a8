// The window system on a real X server. Each case of OnScreen starts an Xvfb
// of its own (a free display number, -nolisten tcp, stopped by its process
// id) and runs the case of the same name of ScreenCases in a child process
// of this program on it, with KORVANE_HEADLESS taken away; ScreenCases skip
// themselves anywhere else. The children drive the server as a person would,
// with xdotool, xclip and setxkbmap, and look at it through an xcb connection
// of their own.
#include <cairo.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>
#include <xcb/xcb.h>
#include <xcb/xfixes.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "platform/gdi/gdi.h"
#include "platform/kernel/memory.h"
#include "platform/kernel/sync.h"
#include "platform/user/clipboard.h"
#include "platform/user/display/display_backend.h"
#include "platform/user/tests/user_test_support.h"
#include "platform/user/tests/x_server.h"
#include "platform/user/user.h"

extern char** environ;

namespace korvane::user::test {
namespace KORVANE_FILE_NAMESPACE {

using Clock = std::chrono::steady_clock;

bool InScreenChild() { return std::getenv("KORVANE_SCREEN_CHILD") != nullptr; }

// ------------------------------------------------------------------ parent

// Waits until the server has done what was asked, and lets go of it.
void SyncAndDisconnect(xcb_connection_t* connection) {
  free(xcb_get_input_focus_reply(connection, xcb_get_input_focus(connection), nullptr));
  xcb_disconnect(connection);
}

// Runs ScreenCases.<name> in a child on a new server; its exit status.
// `resources` goes into the server's resource database (RESOURCE_MANAGER)
// before the child starts.
int RunOnScreen(const std::string& name, const char* size, bool headless, const std::string& resources) {
  korvane::test::XvfbServer server;
  if (!server.Start(size, 200)) {
    ADD_FAILURE() << "Xvfb did not start";
    return -1;
  }
  if (!resources.empty()) {
    xcb_connection_t* connection = xcb_connect(server.display().c_str(), nullptr);
    xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(connection)).data->root;
    xcb_change_property(connection, XCB_PROP_MODE_REPLACE, root, XCB_ATOM_RESOURCE_MANAGER, XCB_ATOM_STRING, 8,
                        static_cast<uint32_t>(resources.size()), resources.data());
    SyncAndDisconnect(connection);
  }
  std::vector<std::string> env;
  for (char** e = environ; *e != nullptr; ++e) {
    if (std::strncmp(*e, "KORVANE_HEADLESS=", 17) != 0 && std::strncmp(*e, "DISPLAY=", 8) != 0) env.emplace_back(*e);
  }
  env.push_back("DISPLAY=" + server.display());
  env.push_back("KORVANE_SCREEN_CHILD=1");
  env.push_back("KORVANE_XVFB_PID=" + std::to_string(server.pid()));
  if (headless) env.push_back("KORVANE_HEADLESS=1");
  std::vector<char*> envp;
  for (std::string& e : env) envp.push_back(e.data());
  envp.push_back(nullptr);
  std::string filter = "--gtest_filter=ScreenCases." + name;
  char program[] = "/proc/self/exe";
  char* argv[] = {program, filter.data(), nullptr};
  pid_t pid;
  if (posix_spawn(&pid, program, nullptr, nullptr, argv, envp.data()) != 0) return -1;
  int status = 0;
  if (::waitpid(pid, &status, 0) != pid) return -1;
  return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}

// ------------------------------------------------------------------- child

// Runs a command of the shell on the test's server; its standard output.
std::string Shell(const std::string& command) {
  std::string out;
  FILE* pipe = ::popen(command.c_str(), "r");
  if (!pipe) return out;
  char buffer[4096];
  size_t got;
  while ((got = std::fread(buffer, 1, sizeof buffer, pipe)) > 0) out.append(buffer, got);
  ::pclose(pipe);
  return out;
}

// Starts a command of the shell and does not wait for it.
void ShellInBackground(const std::string& command) { std::thread([command] { Shell(command); }).detach(); }

// Handles messages until the condition holds; false after the time.
bool PumpUntil(const std::function<bool()>& done, int milliseconds = 5000) {
  auto end = Clock::now() + std::chrono::milliseconds(milliseconds);
  while (Clock::now() < end) {
    DispatchPendingMessages();
    if (done()) return true;
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  DispatchPendingMessages();
  return done();
}

void PumpFor(int milliseconds) {
  PumpUntil([] { return false; }, milliseconds);
}

// The test's own look at the server.
class XView {
 public:
  XView() {
    connection_ = xcb_connect(nullptr, nullptr);
    screen_ = xcb_setup_roots_iterator(xcb_get_setup(connection_)).data;
  }
  ~XView() { xcb_disconnect(connection_); }
  xcb_connection_t* connection() { return connection_; }
  xcb_window_t root() { return screen_->root; }

  xcb_atom_t Atom(const char* name) {
    auto* reply = xcb_intern_atom_reply(connection_, xcb_intern_atom(connection_, 0, std::strlen(name), name), nullptr);
    xcb_atom_t atom = reply ? reply->atom : 0;
    free(reply);
    return atom;
  }
  std::string Property(xcb_window_t window, const char* name) {
    auto* reply = xcb_get_property_reply(
        connection_, xcb_get_property(connection_, 0, window, Atom(name), XCB_GET_PROPERTY_TYPE_ANY, 0, 1 << 16), nullptr);
    std::string value;
    if (reply) value.assign(static_cast<const char*>(xcb_get_property_value(reply)), xcb_get_property_value_length(reply));
    free(reply);
    return value;
  }
  // Where the window is on the root window.
  RECT Placement(xcb_window_t window) {
    auto* geometry = xcb_get_geometry_reply(connection_, xcb_get_geometry(connection_, window), nullptr);
    auto* place = xcb_translate_coordinates_reply(
        connection_, xcb_translate_coordinates(connection_, window, screen_->root, 0, 0), nullptr);
    RECT rect{};
    if (geometry && place) rect = {place->dst_x, place->dst_y, place->dst_x + geometry->width, place->dst_y + geometry->height};
    free(geometry);
    free(place);
    return rect;
  }
  bool OverrideRedirect(xcb_window_t window) {
    auto* reply = xcb_get_window_attributes_reply(connection_, xcb_get_window_attributes(connection_, window), nullptr);
    bool result = reply && reply->override_redirect;
    free(reply);
    return result;
  }
  // The window's pixels on the screen, as 0x00RRGGBB words.
  std::vector<uint32_t> Pixels(xcb_window_t window, int width, int height) {
    auto* reply = xcb_get_image_reply(
        connection_,
        xcb_get_image(connection_, XCB_IMAGE_FORMAT_Z_PIXMAP, window, 0, 0, width, height, 0xFFFFFFFF), nullptr);
    std::vector<uint32_t> pixels;
    if (reply && xcb_get_image_data_length(reply) >= width * height * 4) {
      const auto* data = reinterpret_cast<const uint32_t*>(xcb_get_image_data(reply));
      pixels.assign(data, data + width * height);
      for (uint32_t& p : pixels) p &= 0xFFFFFF;
    }
    free(reply);
    return pixels;
  }
  // Writes what the screen shows in the rectangle as a PNG file.
  void SaveScreen(const std::string& path, const RECT& area) {
    int width = area.right - area.left;
    int height = area.bottom - area.top;
    auto* reply = xcb_get_image_reply(
        connection_,
        xcb_get_image(connection_, XCB_IMAGE_FORMAT_Z_PIXMAP, screen_->root, static_cast<int16_t>(area.left),
                      static_cast<int16_t>(area.top), static_cast<uint16_t>(width), static_cast<uint16_t>(height), ~0u),
        nullptr);
    if (!reply) return;
    cairo_surface_t* picture = cairo_image_surface_create(CAIRO_FORMAT_RGB24, width, height);
    cairo_surface_flush(picture);
    for (int y = 0; y < height; ++y) {
      std::memcpy(cairo_image_surface_get_data(picture) + y * cairo_image_surface_get_stride(picture),
                  xcb_get_image_data(reply) + y * width * 4, static_cast<size_t>(width) * 4);
    }
    cairo_surface_mark_dirty(picture);
    cairo_surface_write_to_png(picture, path.c_str());
    cairo_surface_destroy(picture);
    free(reply);
  }
  // Gives a key code keysyms of its own (without and with shift).
  void BindKey(xcb_keycode_t keycode, std::vector<xcb_keysym_t> keysyms) {
    xcb_change_keyboard_mapping(connection_, 1, keycode, static_cast<uint8_t>(keysyms.size()), keysyms.data());
    free(xcb_get_input_focus_reply(connection_, xcb_get_input_focus(connection_), nullptr));
  }
  void SendDeleteWindow(xcb_window_t window) {
    xcb_client_message_event_t event{};
    event.response_type = XCB_CLIENT_MESSAGE;
    event.format = 32;
    event.window = window;
    event.type = Atom("WM_PROTOCOLS");
    event.data.data32[0] = Atom("WM_DELETE_WINDOW");
    xcb_send_event(connection_, 0, window, XCB_EVENT_MASK_NO_EVENT, reinterpret_cast<const char*>(&event));
    xcb_flush(connection_);
  }
  std::string CursorName() {
    auto* version = xcb_xfixes_query_version_reply(connection_, xcb_xfixes_query_version(connection_, 5, 0), nullptr);
    free(version);
    auto* reply = xcb_xfixes_get_cursor_image_and_name_reply(
        connection_, xcb_xfixes_get_cursor_image_and_name(connection_), nullptr);
    std::string name;
    if (reply) name.assign(xcb_xfixes_get_cursor_image_and_name_name(reply), reply->nbytes);
    free(reply);
    return name;
  }
  // The cursor's image: width, height and ARGB words.
  std::vector<uint32_t> CursorImage() {
    auto* reply = xcb_xfixes_get_cursor_image_reply(connection_, xcb_xfixes_get_cursor_image(connection_), nullptr);
    std::vector<uint32_t> image;
    if (reply) {
      image = {reply->width, reply->height};
      const uint32_t* data = xcb_xfixes_get_cursor_image_cursor_image(reply);
      image.insert(image.end(), data, data + reply->width * reply->height);
    }
    free(reply);
    return image;
  }

 private:
  xcb_connection_t* connection_;
  xcb_screen_t* screen_;
};

// The first top-level window of a class (any thread).
HWND FindTopLevel(const char* className) {
  struct Search {
    const char* name;
    HWND found;
  } search{className, nullptr};
  EnumWindows(
      [](HWND window, LPARAM lParam) -> BOOL {
        auto* s = reinterpret_cast<Search*>(lParam);
        char name[64] = {};
        GetClassNameA(window, name, sizeof name);
        if (std::strcmp(name, s->name) != 0) return TRUE;
        s->found = window;
        return FALSE;
      },
      reinterpret_cast<LPARAM>(&search));
  return search.found;
}

xcb_window_t XWindowOf(HWND window) {
  uint32_t xid = 0;
  PumpUntil([&] { return (xid = Display().NativeWindowOf(window)) != 0; });
  return xid;
}

// A frame of a class that records what it receives.
struct Recorded {
  std::vector<MSG> messages;
  int paints = 0;
};
Recorded* g_recorded = nullptr;

LRESULT CALLBACK RecordingProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  if (g_recorded) {
    if (message == WM_PAINT) ++g_recorded->paints;
    g_recorded->messages.push_back(MSG{hwnd, message, wParam, lParam, 0, {}});
  }
  if (message == WM_CLOSE) return 0;  // the test decides
  return DefWindowProcA(hwnd, message, wParam, lParam);
}

class ScreenCases : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!InScreenChild()) GTEST_SKIP() << "runs in a child of an OnScreen case";
    g_recorded = &recorded;
    WNDCLASSEXA description{};
    description.cbSize = sizeof description;
    description.lpfnWndProc = RecordingProc;
    description.hCursor = LoadCursorA(nullptr, IDC_ARROW);
    description.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1);
    description.lpszClassName = "ScreenFrame";
    RegisterClassExA(&description);
  }
  void TearDown() override { g_recorded = nullptr; }

  // A frame with a menu bar ("File": "New" 101, "Open" 102), an edit (id 10)
  // and a drop-down list (id 11) of five items.
  HWND MakeFrame(const char* title = "Frame") {
    HMENU bar = CreateMenu();
    HMENU file = CreatePopupMenu();
    AppendMenuA(file, MF_STRING, 101, "&New");
    AppendMenuA(file, MF_STRING, 102, "&Open");
    AppendMenuA(bar, MF_POPUP, reinterpret_cast<UINT_PTR>(file), "&File");
    HWND frame = CreateWindowExA(0, "ScreenFrame", title, WS_OVERLAPPEDWINDOW, 100, 80, 480, 320, nullptr, bar,
                                 nullptr, nullptr);
    edit = CreateWindowExA(WS_EX_CLIENTEDGE, "EDIT", "", WS_CHILD | WS_VISIBLE | ES_AUTOHSCROLL, 20, 20, 300, 24,
                           frame, reinterpret_cast<HMENU>(10), nullptr, nullptr);
    combo = CreateWindowExA(0, "COMBOBOX", "", WS_CHILD | WS_VISIBLE | CBS_DROPDOWNLIST | WS_VSCROLL, 20, 60, 200,
                            160, frame, reinterpret_cast<HMENU>(11), nullptr, nullptr);
    for (const char* item : {"one", "two", "three", "four", "five"}) {
      SendMessageA(combo, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(item));
    }
    ShowWindow(frame, SW_SHOW);
    SetFocus(edit);
    return frame;
  }

  // Where a client point of a window is on the screen.
  static POINT At(HWND window, int x, int y) {
    POINT p{x, y};
    ClientToScreen(window, &p);
    return p;
  }
  static std::string Xdotool(const std::string& arguments) { return Shell("xdotool " + arguments + " 2>&1"); }
  static void ClickAt(POINT p) {
    Xdotool("mousemove " + std::to_string(p.x) + " " + std::to_string(p.y) + " click 1");
  }

  // The commands of menu items (WM_COMMAND without a control).
  std::vector<UINT> MenuCommands() const {
    std::vector<UINT> out;
    for (const MSG& m : recorded.messages)
      if (m.message == WM_COMMAND && m.lParam == 0) out.push_back(LOWORD(m.wParam));
    return out;
  }

  std::vector<MSG> Of(UINT message) const {
    std::vector<MSG> out;
    for (const MSG& m : recorded.messages)
      if (m.message == message) out.push_back(m);
    return out;
  }

  Recorded recorded;
  HWND edit = nullptr;
  HWND combo = nullptr;
  XView view;
};

// ------------------------------------------------------------ the cases

TEST_F(ScreenCases, FrameIsOneXWindowShowingWhatPrintWindowComposes) {
  HWND frame = MakeFrame();
  SetWindowTextA(edit, "on the screen");
  xcb_window_t xid = XWindowOf(frame);
  ASSERT_NE(xid, 0u);
  RECT rect;
  GetWindowRect(frame, &rect);
  ASSERT_TRUE(PumpUntil([&] {
    RECT placed = view.Placement(xid);
    return placed.left == rect.left && placed.top == rect.top && placed.right == rect.right && placed.bottom == rect.bottom;
  }));
  PumpFor(200);
  int width = rect.right - rect.left;
  int height = rect.bottom - rect.top;
  std::vector<uint32_t> shown = view.Pixels(xid, width, height);
  ASSERT_EQ(shown.size(), static_cast<size_t>(width * height));
  ASSERT_TRUE(SaveWindowAsPng(frame, PicturePath("screen_frame_printwindow.png").c_str()));
  cairo_surface_t* printed = cairo_image_surface_create_from_png(PicturePath("screen_frame_printwindow.png").c_str());
  ASSERT_EQ(cairo_image_surface_get_width(printed), width);
  cairo_surface_t* screen = cairo_image_surface_create(CAIRO_FORMAT_RGB24, width, height);
  std::memcpy(cairo_image_surface_get_data(screen), shown.data(), shown.size() * 4);
  cairo_surface_mark_dirty(screen);
  cairo_surface_write_to_png(screen, PicturePath("screen_frame_getimage.png").c_str());
  int stride = cairo_image_surface_get_stride(printed);
  const unsigned char* data = cairo_image_surface_get_data(printed);
  int differ = 0;
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      uint32_t p = *reinterpret_cast<const uint32_t*>(data + y * stride + x * 4) & 0xFFFFFF;
      if (p != shown[static_cast<size_t>(y * width + x)]) ++differ;
    }
  }
  EXPECT_LE(differ, width * height / 100) << differ << " pixels differ";
  cairo_surface_destroy(screen);
  cairo_surface_destroy(printed);
  EXPECT_FALSE(view.OverrideRedirect(xid));
}

TEST_F(ScreenCases, MenuOpensAsOverrideRedirectWindowAndChoosesByKeys) {
  HWND frame = MakeFrame();
  xcb_window_t xid = XWindowOf(frame);
  ASSERT_NE(xid, 0u);
  PumpFor(200);
  // "File" is the first item of the bar, just below the caption.
  RECT rect;
  GetWindowRect(frame, &rect);
  POINT file{rect.left + GetSystemMetrics(SM_CXFRAME) + 12,
             rect.top + GetSystemMetrics(SM_CYFRAME) + GetSystemMetrics(SM_CYCAPTION) + GetSystemMetrics(SM_CYMENU) / 2};
  std::atomic<bool> opened{false};
  std::atomic<bool> overrideRedirect{false};
  std::atomic<LONG> menuTop{0};
  // A person's hand: click File, wait for the menu, then Down and Return.
  std::thread hand([&] {
    ClickAt(file);
    for (int i = 0; i < 400 && !opened; ++i) {
      HWND menu = FindTopLevel("#32768");
      if (menu && IsWindowVisible(menu) && Display().NativeWindowOf(menu)) {
        RECT r;
        GetWindowRect(menu, &r);
        menuTop = r.top;
        overrideRedirect = view.OverrideRedirect(Display().NativeWindowOf(menu));
        RECT shot;
        GetWindowRect(frame, &shot);
        view.SaveScreen(PicturePath("screen_menu_open.png"), shot);
        opened = true;
      }
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    Xdotool("key Down Return");
  });
  bool chosen = PumpUntil([&] { return !MenuCommands().empty(); });
  hand.join();
  ASSERT_TRUE(opened);
  EXPECT_TRUE(overrideRedirect);
  EXPECT_GE(menuTop.load(), file.y);
  ASSERT_TRUE(chosen);
  EXPECT_EQ(MenuCommands().front(), 101u);

  // Open again (after the double-click time, so that the press is a new
  // click); a click outside it, on the frame's client area, closes it.
  PumpFor(static_cast<int>(GetDoubleClickTime()) + 100);
  recorded.messages.clear();
  std::atomic<bool> closed{false};
  std::thread again([&] {
    ClickAt(file);
    for (int i = 0; i < 400; ++i) {
      HWND menu = FindTopLevel("#32768");
      if (menu && IsWindowVisible(menu)) break;
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    ClickAt(At(frame, 400, 200));
  });
  closed = PumpUntil([&] {
    HWND menu = FindTopLevel("#32768");
    return !Of(WM_EXITMENULOOP).empty() && !(menu && IsWindowVisible(menu));
  });
  again.join();
  EXPECT_TRUE(closed);
  EXPECT_TRUE(MenuCommands().empty());
}

TEST_F(ScreenCases, TypedTextReachesTheEditInTheUsersLayout) {
  HWND frame = MakeFrame();
  ASSERT_NE(XWindowOf(frame), 0u);
  PumpFor(200);
  ClickAt(At(edit, 5, 5));
  ASSERT_TRUE(PumpUntil([&] { return GetFocus() == edit; }));
  // "ö" on a key of its own, which the US layout lacks: it types no key code
  // the system knows (VK_PACKET). xdotool would bind a key for it only while
  // it types, too briefly for a keymap read after the change.
  view.BindKey(248, {0x00F6, 0x00D6});
  PumpFor(200);
  ShellInBackground("xdotool type --delay 20 'Hello, Wörld!'");
  char text[64] = {};
  EXPECT_TRUE(PumpUntil([&] {
    GetWindowTextA(edit, text, sizeof text);
    return std::string(text) == "Hello, Wörld!";
  })) << text;

  // A German layout: the key that types "z" (the US "y" key) is VK_Z.
  Shell("setxkbmap de");
  PumpFor(300);
  SetFocus(frame);
  recorded.messages.clear();
  ShellInBackground("xdotool key z");
  ASSERT_TRUE(PumpUntil([&] { return !Of(WM_CHAR).empty(); }));
  ASSERT_FALSE(Of(WM_KEYDOWN).empty());
  EXPECT_EQ(Of(WM_KEYDOWN).front().wParam, static_cast<WPARAM>('Z'));
  EXPECT_EQ(Of(WM_CHAR).front().wParam, static_cast<WPARAM>('z'));
  EXPECT_EQ((Of(WM_KEYDOWN).front().lParam >> 16) & 0xFF, 0x15);  // where "y" is on a US keyboard
}

TEST_F(ScreenCases, KeysWithModifiersArriveAsSyntheticOnesDo) {
  HWND frame = MakeFrame();
  ASSERT_NE(XWindowOf(frame), 0u);
  PumpFor(200);
  SetFocus(frame);
  // F10 enters the menu bar, and Escape leaves it again.
  struct Case {
    const char* xdotool;
    UINT key;
    UINT modifier;  // 0: none
    UINT then;      // a key pressed after, 0: none
  };
  const Case cases[] = {{"shift+Tab", VK_TAB, VK_SHIFT, 0}, {"ctrl+a", 'A', VK_CONTROL, 0},
                        {"F10 Escape", VK_F10, 0, VK_ESCAPE}};
  // The presses and the characters they type; the order of releases is the
  // hand's.
  auto keyMessages = [&] {
    std::vector<std::pair<UINT, WPARAM>> out;
    for (const MSG& m : recorded.messages) {
      if (m.message == WM_KEYDOWN || m.message == WM_SYSKEYDOWN || m.message == WM_CHAR || m.message == WM_SYSCHAR) {
        out.emplace_back(m.message, m.wParam);
      }
    }
    return out;
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.xdotool);
    recorded.messages.clear();
    if (c.modifier) {
      synthetic::TapKey(c.key, {c.modifier});
    } else {
      synthetic::TapKey(c.key);
    }
    if (c.then) synthetic::TapKey(c.then);
    PumpFor(100);
    auto expected = keyMessages();
    ASSERT_FALSE(expected.empty());
    recorded.messages.clear();
    ShellInBackground(std::string("xdotool key ") + c.xdotool);
    PumpUntil([&] { return keyMessages().size() >= expected.size(); }, 3000);
    PumpFor(100);
    EXPECT_EQ(keyMessages(), expected);
  }
}

TEST_F(ScreenCases, ComboBoxDropsItsListAndTakesAClickedItem) {
  HWND frame = MakeFrame();
  ASSERT_NE(XWindowOf(frame), 0u);
  PumpFor(200);
  RECT box;
  GetWindowRect(combo, &box);
  ClickAt({box.left + 20, (box.top + box.bottom) / 2});
  ASSERT_TRUE(PumpUntil([&] { return SendMessageA(combo, CB_GETDROPPEDSTATE, 0, 0) != 0; }));
  HWND list = FindTopLevel("ComboLBox");
  ASSERT_NE(list, nullptr);
  xcb_window_t listWindow = XWindowOf(list);
  ASSERT_NE(listWindow, 0u);
  EXPECT_TRUE(view.OverrideRedirect(listWindow));
  PumpFor(200);
  RECT shot;
  GetWindowRect(frame, &shot);
  view.SaveScreen(PicturePath("screen_combo_dropped.png"), shot);
  RECT item;
  ASSERT_NE(SendMessageA(list, LB_GETITEMRECT, 2, reinterpret_cast<LPARAM>(&item)), LB_ERR);
  POINT third = At(list, item.left + 10, (item.top + item.bottom) / 2);
  ShellInBackground("xdotool mousemove " + std::to_string(third.x) + " " + std::to_string(third.y) + " click 1");
  ASSERT_TRUE(PumpUntil([&] { return SendMessageA(combo, CB_GETDROPPEDSTATE, 0, 0) == 0; }));
  EXPECT_EQ(SendMessageA(combo, CB_GETCURSEL, 0, 0), 2);
  bool selectionChanged = false;
  for (const MSG& m : Of(WM_COMMAND))
    if (LOWORD(m.wParam) == 11 && HIWORD(m.wParam) == CBN_SELCHANGE) selectionChanged = true;
  EXPECT_TRUE(selectionChanged);
}

HANDLE Memory(const void* data, size_t size) {
  HGLOBAL memory = GlobalAlloc(GMEM_MOVEABLE, size);
  std::memcpy(GlobalLock(memory), data, size);
  GlobalUnlock(memory);
  return memory;
}

TEST_F(ScreenCases, ClipboardMeetsOtherProgramsSelections) {
  HWND frame = MakeFrame();
  ASSERT_NE(XWindowOf(frame), 0u);
  // Our text for other programs.
  ASSERT_TRUE(OpenClipboard(frame));
  EmptyClipboard();
  const char16_t greeting[] = u"Grüße";
  SetClipboardData(CF_UNICODETEXT, Memory(greeting, sizeof greeting));
  CloseClipboard();
  EXPECT_EQ(Shell("xclip -o -selection clipboard"), "Grüße");

  // Another program's text for the edit.
  // xclip stays to answer for its selection: it keeps no pipe of ours.
  // xclip takes the selection from a child it forks, and our display thread
  // hears that it lost the selection a moment later: paste until it shows.
  Shell("printf 'from xclip' | xclip -i -selection clipboard > /dev/null 2>&1");
  char text[64] = {};
  PumpUntil([&] {
    SetWindowTextA(edit, "");
    SendMessageA(edit, WM_PASTE, 0, 0);
    GetWindowTextA(edit, text, sizeof text);
    return std::strcmp(text, "from xclip") == 0;
  });
  EXPECT_STREQ(text, "from xclip");

  // A picture both ways: image/png in, CF_DIB of the same pixels, and out.
  cairo_surface_t* picture = cairo_image_surface_create(CAIRO_FORMAT_RGB24, 3, 2);
  cairo_surface_flush(picture);
  const uint32_t colours[] = {0xFF0000, 0x00FF00, 0x0000FF, 0x123456, 0xFFFFFF, 0x000000};
  for (int i = 0; i < 6; ++i) {
    auto* row = reinterpret_cast<uint32_t*>(cairo_image_surface_get_data(picture) +
                                            (i / 3) * cairo_image_surface_get_stride(picture));
    row[i % 3] = colours[i];
  }
  cairo_surface_mark_dirty(picture);
  std::string pngPath = PicturePath("screen_clipboard_in.png");
  cairo_surface_write_to_png(picture, pngPath.c_str());
  cairo_surface_destroy(picture);
  Shell("xclip -i -selection clipboard -t image/png " + pngPath + " > /dev/null 2>&1");
  PumpUntil([] { return IsClipboardFormatAvailable(CF_DIB) != FALSE; });
  ASSERT_TRUE(OpenClipboard(frame));
  HANDLE dib = GetClipboardData(CF_DIB);
  ASSERT_NE(dib, nullptr);
  auto* header = static_cast<const BITMAPINFOHEADER*>(GlobalLock(dib));
  EXPECT_EQ(header->biWidth, 3);
  EXPECT_EQ(header->biHeight, 2);
  const auto* bits = reinterpret_cast<const uint32_t*>(header + 1);
  for (int i = 0; i < 6; ++i) {
    // Bottom-up rows.
    EXPECT_EQ(bits[(1 - i / 3) * 3 + i % 3] & 0xFFFFFF, colours[i]) << i;
  }
  std::vector<BYTE> packed(reinterpret_cast<const BYTE*>(header), reinterpret_cast<const BYTE*>(header) + GlobalSize(dib));
  GlobalUnlock(dib);
  EmptyClipboard();
  SetClipboardData(CF_DIB, Memory(packed.data(), packed.size()));
  CloseClipboard();
  std::string outPath = PicturePath("screen_clipboard_out.png");
  Shell("xclip -o -selection clipboard -t image/png > " + outPath);
  cairo_surface_t* back = cairo_image_surface_create_from_png(outPath.c_str());
  ASSERT_EQ(cairo_surface_status(back), CAIRO_STATUS_SUCCESS);
  ASSERT_EQ(cairo_image_surface_get_width(back), 3);
  cairo_surface_flush(back);
  for (int i = 0; i < 6; ++i) {
    auto* row = reinterpret_cast<const uint32_t*>(cairo_image_surface_get_data(back) +
                                                  (i / 3) * cairo_image_surface_get_stride(back));
    EXPECT_EQ(row[i % 3] & 0xFFFFFF, colours[i]) << i;
  }
  cairo_surface_destroy(back);

  // Two Korvane processes still share every format through the store.
  ASSERT_TRUE(OpenClipboard(frame));
  EmptyClipboard();
  HDC recording = CreateEnhMetaFileA(nullptr, nullptr, nullptr, nullptr);
  Rectangle(recording, 0, 0, 10, 10);
  SetClipboardData(CF_ENHMETAFILE, CloseEnhMetaFile(recording));
  CloseClipboard();
  std::string self = "/proc/" + std::to_string(getpid()) + "/exe";
  EXPECT_EQ(std::system((self + " --gtest_filter=ScreenCases.SecondProcessSeesTheMetafile > /dev/null").c_str()), 0);
}

// Started by ClipboardMeetsOtherProgramsSelections, which put a metafile on
// the clipboard: a second Korvane process reads it.
TEST_F(ScreenCases, SecondProcessSeesTheMetafile) {
  ASSERT_TRUE(IsClipboardFormatAvailable(CF_ENHMETAFILE));
  ASSERT_TRUE(OpenClipboard(nullptr));
  EXPECT_NE(GetClipboardData(CF_ENHMETAFILE), nullptr);
  CloseClipboard();
}

TEST_F(ScreenCases, WindowManagersDoingsComeBackAsMessages) {
  HWND frame = MakeFrame("Ünïcode");
  xcb_window_t xid = XWindowOf(frame);
  ASSERT_NE(xid, 0u);
  PumpFor(200);
  EXPECT_EQ(view.Property(xid, "_NET_WM_NAME"), "Ünïcode");
  EXPECT_EQ(view.Property(xid, "WM_CLASS").substr(view.Property(xid, "WM_CLASS").find('\0') + 1), std::string("Korvane\0", 8));
  recorded.messages.clear();
  recorded.paints = 0;
  Xdotool("windowsize " + std::to_string(xid) + " 640 480");
  ASSERT_TRUE(PumpUntil([&] {
    for (const MSG& m : Of(WM_SIZE))
      if (LOWORD(m.lParam) > 0) return true;
    return false;
  }));
  PumpUntil([&] { return recorded.paints > 0; }, 1000);
  RECT rect;
  GetWindowRect(frame, &rect);
  EXPECT_EQ(rect.right - rect.left, 640);
  EXPECT_EQ(rect.bottom - rect.top, 480);
  EXPECT_GT(recorded.paints, 0);
  // A window manager's maximising and minimising (played here by the test).
  struct StateCase {
    std::vector<const char*> states;
    WPARAM kind;
  };
  const StateCase states[] = {{{"_NET_WM_STATE_MAXIMIZED_VERT", "_NET_WM_STATE_MAXIMIZED_HORZ"}, SIZE_MAXIMIZED},
                              {{"_NET_WM_STATE_HIDDEN"}, SIZE_MINIMIZED},
                              {{}, SIZE_RESTORED}};
  for (const StateCase& c : states) {
    recorded.messages.clear();
    std::vector<xcb_atom_t> atoms;
    for (const char* name : c.states) atoms.push_back(view.Atom(name));
    xcb_change_property(view.connection(), XCB_PROP_MODE_REPLACE, xid, view.Atom("_NET_WM_STATE"), XCB_ATOM_ATOM, 32,
                        static_cast<uint32_t>(atoms.size()), atoms.data());
    xcb_flush(view.connection());
    EXPECT_TRUE(PumpUntil([&] {
      for (const MSG& m : Of(WM_SIZE))
        if (m.wParam == c.kind) return true;
      return false;
    })) << c.kind;
  }
  EXPECT_FALSE(IsZoomed(frame) || IsIconic(frame));

  view.SendDeleteWindow(xid);
  EXPECT_TRUE(PumpUntil([&] { return !Of(WM_CLOSE).empty(); }));
}

// The server's focus given to a window that a modal window it owns has
// disabled (as when a window manager or a late focus event picks the
// owner) activates the modal window, which stays above its owner, so a
// click over both still reaches the modal one.
TEST_F(ScreenCases, FocusGivenToADisabledOwnerStaysWithItsModalWindow) {
  HWND frame = MakeFrame("Owner");
  HWND modal = CreateWindowExA(0, "ScreenFrame", "Modal", WS_POPUP | WS_CAPTION | WS_VISIBLE, 160, 140, 240, 160,
                               frame, nullptr, nullptr, nullptr);
  ASSERT_NE(modal, nullptr);
  EnableWindow(frame, FALSE);
  SetForegroundWindow(modal);
  PumpFor(200);
  const xcb_window_t owner = XWindowOf(frame);
  ASSERT_NE(owner, 0u);
  Xdotool("windowfocus --sync " + std::to_string(owner));
  PumpFor(300);
  EXPECT_EQ(GetForegroundWindow(), modal);
  EXPECT_EQ(WindowFromPoint(At(modal, 20, 20)), modal);
  DestroyWindow(modal);
  DestroyWindow(frame);
}

TEST_F(ScreenCases, CursorsShowTheThemesAndTheirOwnImages) {
  HWND frame = MakeFrame();
  ASSERT_NE(XWindowOf(frame), 0u);
  PumpFor(200);
  POINT over = At(edit, 20, 8);
  Xdotool("mousemove " + std::to_string(over.x) + " " + std::to_string(over.y));
  EXPECT_TRUE(PumpUntil([&] { return view.CursorName() == "xterm"; })) << view.CursorName();

  // A cursor of its own image: a red square, its hot spot at (1, 2).
  BYTE andBits[32 * 4];
  std::memset(andBits, 0, sizeof andBits);
  HBITMAP mask = CreateBitmap(32, 32, 1, 1, andBits);
  HDC screen = GetDC(nullptr);
  HBITMAP colour = CreateCompatibleBitmap(screen, 32, 32);
  ReleaseDC(nullptr, screen);
  HDC dc = CreateCompatibleDC(nullptr);
  HGDIOBJ old = SelectObject(dc, colour);
  RECT all{0, 0, 32, 32};
  HBRUSH red = CreateSolidBrush(RGB(255, 0, 0));
  FillRect(dc, &all, red);
  SelectObject(dc, old);
  DeleteDC(dc);
  DeleteObject(red);
  ICONINFO info{FALSE, 1, 2, mask, colour};
  HCURSOR own = CreateIconIndirect(&info);
  ASSERT_NE(own, nullptr);
  SetClassLongPtrA(frame, GCLP_HCURSOR, reinterpret_cast<LONG_PTR>(own));
  POINT client = At(frame, 400, 200);
  Xdotool("mousemove " + std::to_string(client.x) + " " + std::to_string(client.y));
  std::vector<uint32_t> image;
  EXPECT_TRUE(PumpUntil([&] {
    image = view.CursorImage();
    return image.size() == 2 + 32 * 32 && image[2 + 16 * 32 + 16] == 0xFFFF0000u;
  }));
}

TEST_F(ScreenCases, ScreenSizeAndResolutionComeFromTheServer) {
  EXPECT_EQ(GetSystemMetrics(SM_CXSCREEN), 1920);
  EXPECT_EQ(GetSystemMetrics(SM_CYSCREEN), 1080);
  HDC screen = GetDC(nullptr);
  EXPECT_EQ(GetDeviceCaps(screen, LOGPIXELSX), 120);
  EXPECT_EQ(GetDeviceCaps(screen, HORZRES), 1920);
  ReleaseDC(nullptr, screen);
  RECT work;
  SystemParametersInfoA(SPI_GETWORKAREA, 0, &work, 0);
  EXPECT_EQ(work.right, 1920);
}

// How late GetMessage returns after something arrives for it: the middle of
// five tries, so that a busy machine's stray delay does not count.
TEST_F(ScreenCases, GetMessageWakesForXEventsPostsAndTimers) {
  HWND frame = MakeFrame();
  xcb_window_t xid = XWindowOf(frame);
  ASSERT_NE(xid, 0u);
  PumpFor(300);
  DWORD self = GetCurrentThreadId();
  auto waitFor = [](UINT wanted) {
    MSG msg;
    while (GetMessageA(&msg, nullptr, 0, 0) > 0 && msg.message != wanted) DispatchMessageA(&msg);
  };
  // `cause` runs on another thread after a while, and returns when it was due.
  auto middleLateness = [&](const std::function<Clock::time_point(int)>& cause, UINT wanted) {
    std::vector<long> late;
    for (int i = 0; i < 5; ++i) {
      std::atomic<Clock::time_point> caused{};
      std::thread other([&] { caused = cause(i); });
      waitFor(wanted);
      auto now = Clock::now();
      other.join();
      late.push_back(static_cast<long>(std::chrono::duration_cast<std::chrono::milliseconds>(now - caused.load()).count()));
    }
    std::sort(late.begin(), late.end());
    return late[2];
  };
  RECT rect;
  GetWindowRect(frame, &rect);
  EXPECT_LT(middleLateness(
                [&](int i) {
                  std::this_thread::sleep_for(std::chrono::milliseconds(50));
                  auto now = Clock::now();
                  xcb_warp_pointer(view.connection(), XCB_NONE, view.root(), 0, 0, 0, 0,
                                   static_cast<int16_t>(rect.left + 100 + i * 10), static_cast<int16_t>(rect.top + 200));
                  xcb_flush(view.connection());
                  return now;
                },
                WM_MOUSEMOVE),
            20);
  EXPECT_LT(middleLateness(
                [&](int) {
                  std::this_thread::sleep_for(std::chrono::milliseconds(50));
                  auto now = Clock::now();
                  PostThreadMessageA(self, WM_USER + 1, 0, 0);
                  return now;
                },
                WM_USER + 1),
            20);
  std::vector<long> timerLate;
  for (int i = 0; i < 5; ++i) {
    auto due = Clock::now() + std::chrono::milliseconds(50);
    SetTimer(frame, 7, 50, nullptr);
    waitFor(WM_TIMER);
    KillTimer(frame, 7);
    timerLate.push_back(static_cast<long>(std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - due).count()));
  }
  std::sort(timerLate.begin(), timerLate.end());
  EXPECT_LT(timerLate[2], 20);
}

// On a screen a message box waits for the person (Escape: Cancel, not the
// default OK); a test's responder still answers it.
TEST_F(ScreenCases, ModalLoopsWaitForThePersonUnlessAResponderAnswers) {
  HWND frame = MakeFrame();
  ASSERT_NE(XWindowOf(frame), 0u);
  PumpFor(200);
  ShellInBackground("sleep 0.5; xdotool key Escape");
  auto start = Clock::now();
  EXPECT_EQ(MessageBoxA(frame, "Keep the changes?", "Screen", MB_OKCANCEL), IDCANCEL);
  EXPECT_GE(Clock::now() - start, std::chrono::milliseconds(400));

  struct SaysNo : ModalResponder {
    std::optional<int> AnswerMessageBox(const MessageBoxQuery&) override { return IDNO; }
  } responder;
  ScopedModalResponder scoped(responder);
  EXPECT_EQ(MessageBoxA(frame, "Keep the changes?", "Screen", MB_YESNO), IDNO);
}

TEST_F(ScreenCases, NoConnectionWhenHeadlessIsAsked) {
  EXPECT_TRUE(IsHeadless());
  HWND frame = MakeFrame();
  PumpFor(100);
  EXPECT_EQ(Display().NativeWindowOf(frame), 0u);
  auto* tree = xcb_query_tree_reply(view.connection(), xcb_query_tree(view.connection(), view.root()), nullptr);
  ASSERT_NE(tree, nullptr);
  EXPECT_EQ(xcb_query_tree_children_length(tree), 0);  // no window of ours on the server
  free(tree);
}

TEST_F(ScreenCases, LostConnectionEndsTheLoopWithQuit) {
  HWND frame = MakeFrame();
  ASSERT_NE(XWindowOf(frame), 0u);
  PumpFor(100);
  ::kill(static_cast<pid_t>(std::atoi(std::getenv("KORVANE_XVFB_PID"))), SIGKILL);
  MSG msg;
  while (GetMessageA(&msg, nullptr, 0, 0) > 0) DispatchMessageA(&msg);
  EXPECT_EQ(msg.message, static_cast<UINT>(WM_QUIT));
}

// The parent side: each case on a server of its own.
struct ScreenRun {
  const char* name;
  const char* size;
  bool headless;
  const char* resources;  // for the server's resource database
};

class OnScreen : public ::testing::TestWithParam<ScreenRun> {};

TEST_P(OnScreen, RunsOnAServerOfItsOwn) {
  const ScreenRun& run = GetParam();
  EXPECT_EQ(RunOnScreen(run.name, run.size, run.headless, run.resources), 0);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, OnScreen,
    ::testing::Values(ScreenRun{"FrameIsOneXWindowShowingWhatPrintWindowComposes", "1280x1024", false, ""},
                      ScreenRun{"MenuOpensAsOverrideRedirectWindowAndChoosesByKeys", "1280x1024", false, ""},
                      ScreenRun{"TypedTextReachesTheEditInTheUsersLayout", "1280x1024", false, ""},
                      ScreenRun{"KeysWithModifiersArriveAsSyntheticOnesDo", "1280x1024", false, ""},
                      ScreenRun{"ComboBoxDropsItsListAndTakesAClickedItem", "1280x1024", false, ""},
                      ScreenRun{"ClipboardMeetsOtherProgramsSelections", "1280x1024", false, ""},
                      ScreenRun{"WindowManagersDoingsComeBackAsMessages", "1280x1024", false, ""},
                      ScreenRun{"FocusGivenToADisabledOwnerStaysWithItsModalWindow", "1280x1024", false, ""},
                      ScreenRun{"CursorsShowTheThemesAndTheirOwnImages", "1280x1024", false, ""},
                      ScreenRun{"ScreenSizeAndResolutionComeFromTheServer", "1920x1080", false, "Xft.dpi:\t120\n"},
                      ScreenRun{"GetMessageWakesForXEventsPostsAndTimers", "1280x1024", false, ""},
                      ScreenRun{"ModalLoopsWaitForThePersonUnlessAResponderAnswers", "1280x1024", false, ""},
                      ScreenRun{"NoConnectionWhenHeadlessIsAsked", "1280x1024", true, ""},
                      ScreenRun{"LostConnectionEndsTheLoopWithQuit", "1280x1024", false, ""}),
    [](const ::testing::TestParamInfo<ScreenRun>& info) { return std::string(info.param.name); });

}  // namespace KORVANE_FILE_NAMESPACE

}  // namespace korvane::user::test
