// Helpers of Winext's tests: the test program's splash bitmap, pictures of
// windows for a person to look at, and pixels of a window as it shows.
#pragma once

#include <filesystem>
#include <string>

#include "platform/afx/dc.h"
#include "platform/afx/gdi_objects.h"
#include "platform/afx/window_dcs.h"
#include "platform/afx/wnd.h"
#include "platform/user/painting.h"

namespace winext_test {

// The bitmap of the test program's resources (tests/data/test_program.rc).
constexpr UINT kSplashBitmap = 30001;
constexpr int kSplashWidth = 480;
constexpr int kSplashHeight = 320;
// The context menu of the test program's resources.
constexpr int kContextMenu = 30002;

// Saves the window as <build>/winext-pictures/<name>.png; the path, or ""
// when it could not be written.
inline std::string SavePicture(HWND window, const std::string& name) {
  const std::filesystem::path folder = std::filesystem::path(KORVANE_BINARY_DIR) / "winext-pictures";
  std::filesystem::create_directories(folder);
  const std::string path = (folder / (name + ".png")).string();
  return korvane::SaveWindowAsPng(window, path.c_str()) ? path : std::string();
}

// The client area of a window as it shows, composed into a memory bitmap.
class WindowPixels {
 public:
  explicit WindowPixels(CWnd& window) {
    CRect client;
    window.GetClientRect(&client);
    CClientDC screen(nullptr);
    m_dc.CreateCompatibleDC(&screen);
    m_bitmap.CreateCompatibleBitmap(&screen, client.Width(), client.Height());
    m_old = m_dc.SelectObject(&m_bitmap);
    ::PrintWindow(window.GetSafeHwnd(), m_dc.GetSafeHdc(), PW_CLIENTONLY);
  }
  ~WindowPixels() { m_dc.SelectObject(m_old); }
  WindowPixels(const WindowPixels&) = delete;
  WindowPixels& operator=(const WindowPixels&) = delete;

  COLORREF At(int x, int y) { return m_dc.GetPixel(x, y); }
  // How many pixels of the rectangle are darker than mid grey.
  int DarkPixels(const CRect& rect) {
    int dark = 0;
    for (int y = rect.top; y < rect.bottom; ++y)
      for (int x = rect.left; x < rect.right; ++x) {
        const COLORREF c = At(x, y);
        if (GetRValue(c) + GetGValue(c) + GetBValue(c) < 3 * 128) ++dark;
      }
    return dark;
  }

 private:
  CDC m_dc;
  CBitmap m_bitmap;
  CBitmap* m_old = nullptr;
};

}  // namespace winext_test
