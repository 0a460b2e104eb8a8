// A headless top-level window that shows a window canvas as the canvas
// views do: it hands the canvas its mouse, key, focus, cancel-mode, timer,
// size and scroll messages in client coordinates, paints the canvas on
// white and redraws at once when the canvas asks after scrolling.
#pragma once

#include "gpk/canvas/std_canvas.h"
#include "platform/afx/dc.h"
#include "platform/afx/wnd.h"
#include "platform/user/message_queue.h"
#include "platform/user/synthetic_input.h"

namespace gpk_test {

class CanvasHostWindow {
 public:
  // A visible popup window whose client area is `width` by `height` before
  // any scroll bar takes its share; `style` adds WS_HSCROLL or WS_VSCROLL.
  CanvasHostWindow(int width, int height, DWORD style = 0) {
    static const ATOM registered = [] {
      WNDCLASSA windowClass{};
      windowClass.lpfnWndProc = &CanvasHostWindow::Proc;
      windowClass.hbrBackground = static_cast<HBRUSH>(::GetStockObject(WHITE_BRUSH));
      windowClass.lpszClassName = "KorvaneCanvasTestHost";
      return ::RegisterClassA(&windowClass);
    }();
    (void)registered;
    const HWND window = ::CreateWindowExA(0, "KorvaneCanvasTestHost", "", WS_POPUP | WS_VISIBLE | style, 0,
                                          0, width, height, nullptr, nullptr, nullptr, nullptr);
    ::SetWindowLongPtrA(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(this));
    m_window.Attach(window);
  }
  CanvasHostWindow(const CanvasHostWindow&) = delete;
  CanvasHostWindow& operator=(const CanvasHostWindow&) = delete;
  // The window goes first, then the canvas lets go of it.
  ~CanvasHostWindow() {
    if (m_window.m_hWnd != nullptr) {
      ::SetWindowLongPtrA(m_window.m_hWnd, GWLP_USERDATA, 0);
      ::DestroyWindow(m_window.Detach());
    }
    if (m_canvas != nullptr) {
      m_canvas->DetachWindow();
      m_canvas->Release();
    }
  }

  CWnd* wnd() { return &m_window; }
  HWND hwnd() const { return m_window.m_hWnd; }

  // From now on the window's messages go to the canvas, on which the window
  // holds a reference; the canvas learns the client size at once.
  void Show(KcStdCanvas* canvas) {
    canvas->AddRef();
    m_canvas = canvas;
    CRect client;
    m_window.GetClientRect(&client);
    canvas->OnSize(SIZE_RESTORED, client.Width(), client.Height());
    m_window.Invalidate();
    m_window.UpdateWindow();
  }

  // Presses the left button at `from` (client coordinates), moves to `to` in
  // `steps` equal steps and releases there, letting the window take each
  // event before the next, as a hand on a mouse would.
  void Drag(POINT from, POINT to, int steps = 4) {
    using namespace korvane::synthetic;
    MoveMouse(ScreenPoint(hwnd(), from.x, from.y));
    PressButton(MouseButton::Left);
    korvane::DispatchPendingMessages();
    for (int step = 1; step <= steps; ++step) {
      MoveMouse(ScreenPoint(hwnd(), from.x + (to.x - from.x) * step / steps,
                            from.y + (to.y - from.y) * step / steps));
      korvane::DispatchPendingMessages();
    }
    ReleaseButton(MouseButton::Left);
    korvane::DispatchPendingMessages();
  }

  // How often the canvas asked for an immediate redraw.
  int refreshes = 0;

 private:
  static LRESULT CALLBACK Proc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    auto* self = reinterpret_cast<CanvasHostWindow*>(::GetWindowLongPtrA(window, GWLP_USERDATA));
    KcStdCanvas* canvas = self != nullptr ? self->m_canvas : nullptr;
    if (canvas == nullptr) return ::DefWindowProcA(window, message, wParam, lParam);
    const KcSPoint point(GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam));
    const UINT keys = static_cast<UINT>(wParam);
    switch (message) {
      case WM_LBUTTONDOWN:
        canvas->OnMouseDown(LeftButton, keys, point);
        return 0;
      case WM_RBUTTONDOWN:
        canvas->OnMouseDown(RightButton, keys, point);
        return 0;
      case WM_LBUTTONUP:
        canvas->OnMouseUp(LeftButton, keys, point);
        return 0;
      case WM_RBUTTONUP:
        canvas->OnMouseUp(RightButton, keys, point);
        return 0;
      case WM_LBUTTONDBLCLK:
        canvas->OnMouseDblClick(LeftButton, keys, point);
        return 0;
      case WM_MOUSEMOVE:
        canvas->OnMouseMove(keys, point);
        return 0;
      case WM_KEYDOWN:
        canvas->OnKeyDown(keys, LOWORD(lParam), HIWORD(lParam));
        return 0;
      case WM_KEYUP:
        canvas->OnKeyUp(keys, LOWORD(lParam), HIWORD(lParam));
        return 0;
      case WM_CHAR:
        canvas->OnChar(keys, LOWORD(lParam), HIWORD(lParam));
        return 0;
      case WM_KILLFOCUS:
        canvas->OnKillFocus(CWnd::FromHandle(reinterpret_cast<HWND>(wParam)));
        return 0;
      case WM_CANCELMODE:
        canvas->OnCancelMode();
        return 0;
      case WM_TIMER:
        canvas->OnTimer(wParam);
        return 0;
      case WM_SIZE:
        canvas->OnSize(keys, LOWORD(lParam), HIWORD(lParam));
        return 0;
      case WM_HSCROLL:
        canvas->OnHScroll(LOWORD(wParam), HIWORD(wParam), nullptr);
        return 0;
      case WM_VSCROLL:
        canvas->OnVScroll(LOWORD(wParam), HIWORD(wParam), nullptr);
        return 0;
      case WM_PAINT: {
        PAINTSTRUCT paint;
        CDC* dc = CDC::FromHandle(::BeginPaint(window, &paint));
        dc->FillSolidRect(&paint.rcPaint, RGB(255, 255, 255));
        canvas->Draw(dc);
        ::EndPaint(window, &paint);
        return 0;
      }
      case KcStdCanvas::kRefreshImmediateMessage:
        ++self->refreshes;
        ::InvalidateRect(window, nullptr, TRUE);
        ::UpdateWindow(window);
        return 1;
      default: return ::DefWindowProcA(window, message, wParam, lParam);
    }
  }

  CWnd m_window;
  KcStdCanvas* m_canvas = nullptr;
};

}  // namespace gpk_test
