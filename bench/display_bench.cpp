// The window system on an X server (an Xvfb the benchmark starts, 1920 by
// 1080): a full repaint of a 1920 by 1080 frame brought onto the server and
// confirmed by reading a pixel back, beside PrintWindow of the same frame
// into an image; and key-to-screen latency (an XTEST key press to the
// repainted edit seen by GetImage), its median and 99th percentile, beside an
// empty round trip to the server.
#include <benchmark/benchmark.h>
#include <xcb/xcb.h>
#include <xcb/xtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <thread>
#include <vector>

#include "platform/gdi/gdi.h"
#include "platform/kernel/sync.h"
#include "platform/user/tests/x_server.h"
#include "platform/user/user.h"

extern char** environ;

namespace {

using Clock = std::chrono::steady_clock;

constexpr int kWidth = 1920;
constexpr int kHeight = 1080;
constexpr UINT kRepaintIn = WM_USER + 1;  // wParam: the colour to fill with

xcb_connection_t* g_view = nullptr;
std::atomic<HWND> g_frame{nullptr};
std::atomic<HWND> g_edit{nullptr};
std::atomic<DWORD> g_guiThread{0};
COLORREF g_fill = RGB(255, 255, 255);

LRESULT CALLBACK FrameProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == kRepaintIn) {
    g_fill = static_cast<COLORREF>(wParam);
    RedrawWindow(hwnd, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN | RDW_UPDATENOW);
    return 0;
  }
  if (message == WM_ERASEBKGND) {
    RECT all;
    GetClientRect(hwnd, &all);
    HBRUSH brush = CreateSolidBrush(g_fill);
    FillRect(reinterpret_cast<HDC>(wParam), &all, brush);
    DeleteObject(brush);
    return 1;
  }
  return DefWindowProcA(hwnd, message, wParam, lParam);
}

// The program's window thread: a frame filling the screen with an edit, and
// its message loop.
void RunWindows() {
  g_guiThread = GetCurrentThreadId();
  WNDCLASSA description{};
  description.lpfnWndProc = FrameProc;
  description.lpszClassName = "BenchScreenFrame";
  description.hCursor = LoadCursorA(nullptr, IDC_ARROW);
  RegisterClassA(&description);
  HWND frame = CreateWindowExA(0, "BenchScreenFrame", "Bench", WS_POPUP | WS_VISIBLE, 0, 0, kWidth, kHeight, nullptr,
                               nullptr, nullptr, nullptr);
  HWND edit = CreateWindowExA(WS_EX_CLIENTEDGE, "EDIT", "", WS_CHILD | WS_VISIBLE | ES_AUTOHSCROLL, 40, 40, 400, 26,
                              frame, nullptr, nullptr, nullptr);
  SetFocus(edit);
  g_edit = edit;
  g_frame = frame;
  MSG msg;
  while (GetMessageA(&msg, nullptr, 0, 0) > 0) {
    TranslateMessage(&msg);
    DispatchMessageA(&msg);
  }
}

std::vector<uint32_t> Pixels(int x, int y, int width, int height) {
  xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(g_view)).data;
  auto* reply = xcb_get_image_reply(
      g_view, xcb_get_image(g_view, XCB_IMAGE_FORMAT_Z_PIXMAP, screen->root, static_cast<int16_t>(x),
                            static_cast<int16_t>(y), static_cast<uint16_t>(width), static_cast<uint16_t>(height), ~0u),
      nullptr);
  std::vector<uint32_t> pixels;
  if (reply) {
    const auto* data = reinterpret_cast<const uint32_t*>(xcb_get_image_data(reply));
    pixels.assign(data, data + xcb_get_image_data_length(reply) / 4);
    for (uint32_t& p : pixels) p &= 0xFFFFFF;
  }
  free(reply);
  return pixels;
}

void RoundTrip() { free(xcb_get_input_focus_reply(g_view, xcb_get_input_focus(g_view), nullptr)); }

// ----------------------------------------------------------- full repaint

void BM_PrintWindowIntoImage(benchmark::State& state) {
  HDC screen = GetDC(nullptr);
  HDC memory = CreateCompatibleDC(screen);
  HBITMAP image = CreateCompatibleBitmap(screen, kWidth, kHeight);
  ReleaseDC(nullptr, screen);
  HGDIOBJ old = SelectObject(memory, image);
  for (auto _ : state) PrintWindow(g_frame, memory, 0);
  SelectObject(memory, old);
  DeleteObject(image);
  DeleteDC(memory);
}
BENCHMARK(BM_PrintWindowIntoImage)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_FullRepaintOntoServer(benchmark::State& state) {
  int round = 0;
  for (auto _ : state) {
    // Alternate colours, so that each repaint shows as a change.
    COLORREF fill = (++round % 2) ? RGB(200, 40, 40) : RGB(40, 40, 200);
    uint32_t expected = static_cast<uint32_t>(GetRValue(fill)) << 16 | GetGValue(fill) << 8 | GetBValue(fill);
    PostMessageA(g_frame, kRepaintIn, fill, 0);
    while (Pixels(kWidth - 2, kHeight - 2, 1, 1) != std::vector<uint32_t>{expected}) {
    }
  }
}
BENCHMARK(BM_FullRepaintOntoServer)->Unit(benchmark::kMillisecond)->UseRealTime();

// -------------------------------------------------------- key to screen

void BM_EmptyRoundTrip(benchmark::State& state) {
  for (auto _ : state) RoundTrip();
}
BENCHMARK(BM_EmptyRoundTrip)->Unit(benchmark::kMicrosecond)->UseRealTime();

void BM_KeyToScreen(benchmark::State& state) {
  RECT edit;
  GetWindowRect(g_edit, &edit);
  const int width = edit.right - edit.left;
  const int height = edit.bottom - edit.top;
  std::vector<double> latencies;
  std::vector<uint32_t> before = Pixels(edit.left, edit.top, width, height);
  int round = 0;
  for (auto _ : state) {
    // "a" and Backspace in turn (US key codes), so the edit stays short.
    xcb_keycode_t key = (round++ % 2) ? 22 : 38;
    auto start = Clock::now();
    xcb_test_fake_input(g_view, XCB_KEY_PRESS, key, XCB_CURRENT_TIME, XCB_NONE, 0, 0, 0);
    xcb_test_fake_input(g_view, XCB_KEY_RELEASE, key, XCB_CURRENT_TIME, XCB_NONE, 0, 0, 0);
    xcb_flush(g_view);
    std::vector<uint32_t> now;
    do {
      now = Pixels(edit.left, edit.top, width, height);
    } while (now == before);
    latencies.push_back(std::chrono::duration<double, std::milli>(Clock::now() - start).count());
    before = std::move(now);
  }
  std::sort(latencies.begin(), latencies.end());
  if (!latencies.empty()) {
    state.counters["p50_ms"] = latencies[latencies.size() / 2];
    state.counters["p99_ms"] = latencies[std::min(latencies.size() - 1, latencies.size() * 99 / 100)];
  }
}
BENCHMARK(BM_KeyToScreen)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(400);

}  // namespace

int main(int argc, char** argv) {
  korvane::test::XvfbServer server;
  if (!server.Start("1920x1080", 4000)) {
    std::fprintf(stderr, "display_bench: Xvfb did not start\n");
    return 1;
  }
  const std::string& display = server.display();
  setenv("DISPLAY", display.c_str(), 1);
  unsetenv("KORVANE_HEADLESS");
  g_view = xcb_connect(display.c_str(), nullptr);
  std::thread windows(RunWindows);
  while (!g_frame) std::this_thread::sleep_for(std::chrono::milliseconds(10));
  // Until the frame is on the screen.
  while (Pixels(kWidth - 2, kHeight - 2, 1, 1) != std::vector<uint32_t>{0xFFFFFF}) {
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  PostThreadMessageA(g_guiThread, WM_QUIT, 0, 0);
  windows.join();
  xcb_disconnect(g_view);
  return 0;
}
