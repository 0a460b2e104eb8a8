// Choosing the display back end, the headless back end, and the damage
// helpers the window system calls.
#include "platform/user/display/display_backend.h"

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>

#include "platform/user/clipboard.h"
#include "platform/user/display/x11_display.h"
#include "platform/user/window_object.h"

namespace korvane::user {
namespace {

// Shows nothing: the windows' surfaces are all there is, and pictures of them
// are how people look at what the programs show.
class HeadlessDisplay final : public DisplayBackend {
 public:
  bool IsHeadless() const override { return true; }
  DisplayMetrics Screen() const override { return {}; }
  void Damage(Window&, const RECT&) override {}
  void Present(MessageQueue&) override {}
  uint32_t NativeWindowOf(HWND) override { return 0; }
  void ClipboardChanged(const ClipboardContents&) override {}
  std::optional<ClipboardContents> ForeignClipboard(DWORD) override { return std::nullopt; }
};

std::unique_ptr<DisplayBackend> ChooseBackend() {
  const char* headless = std::getenv("KORVANE_HEADLESS");
  const char* display = std::getenv("DISPLAY");
  if ((headless && std::strcmp(headless, "1") == 0) || !display || !*display) {
    return std::make_unique<HeadlessDisplay>();
  }
  std::string error;
  std::unique_ptr<DisplayBackend> x11 = ConnectX11Display(display, &error);
  if (x11) return x11;
  std::fprintf(stderr, "display: %s; the windows are not shown\n", error.c_str());
  return std::make_unique<HeadlessDisplay>();
}

RECT OffsetRect(const RECT& r, POINT by) { return {r.left + by.x, r.top + by.y, r.right + by.x, r.bottom + by.y}; }

void DamageInWindow(Window& window, const RECT& area) {
  if (Display().IsHeadless()) return;
  Window* top = TopLevelOf(&window);
  if (!top || top == Desktop() || !top->parent || top->parent != Desktop()) return;
  POINT origin = WindowOrigin(window);
  POINT topOrigin = WindowOrigin(*top);
  Display().Damage(*top, OffsetRect(area, {origin.x - topOrigin.x, origin.y - topOrigin.y}));
}

// The back end once Display() has chosen it.
std::atomic<DisplayBackend*>& ChosenBackend() {
  static std::atomic<DisplayBackend*> chosen{nullptr};
  return chosen;
}

}  // namespace

DisplayBackend& Display() {
  // Never destroyed: windows may still be shown while other statics end.
  static DisplayBackend* backend = [] {
    DisplayBackend* made = ChooseBackend().release();
    ChosenBackend().store(made);
    return made;
  }();
  return *backend;
}

void PresentEndedQueue(MessageQueue& queue) {
  if (DisplayBackend* backend = ChosenBackend().load()) backend->Present(queue);
}

void DamageWindow(Window& window) { DamageInWindow(window, {0, 0, window.Width(), window.Height()}); }

void DamageClientArea(Window& window, const RECT& area) {
  POINT client{window.clientRect.left - window.windowRect.left, window.clientRect.top - window.windowRect.top};
  DamageInWindow(window, OffsetRect(area, client));
}

}  // namespace korvane::user

namespace korvane {

bool IsHeadless() { return user::Display().IsHeadless(); }

}  // namespace korvane
