#include "platform/user/size_move.h"

#include <algorithm>

#include "platform/user/input.h"
#include "platform/user/message_queue.h"
#include "platform/user/painting.h"
#include "platform/user/rect.h"
#include "platform/user/thread_queue.h"
#include "platform/user/window.h"
#include "platform/user/window_geometry.h"
#include "platform/user/window_lifecycle.h"

namespace korvane::user {
namespace {

bool Moves(int edge, int left, int right) { return edge == left || edge == right; }

class SizeMoveTracker : public MouseTracker {
 public:
  SizeMoveTracker(HWND window, int edge, POINT start) : window_(window), edge_(edge), start_(start) {
    GetWindowRect(window, &original_);
    limits_ = AskMinMaxInfo(window);
  }

  bool OnMouseMessage(const MSG& msg) override {
    if (msg.message == WM_MOUSEMOVE) {
      Follow(msg.pt);
      return true;
    }
    if (msg.message == WM_LBUTTONUP) {
      Follow(msg.pt);
      Finish();
      return false;
    }
    return true;
  }

  void Cancel() override { Finish(); }

 private:
  void Follow(POINT at) {
    int dx = at.x - start_.x, dy = at.y - start_.y;
    RECT r = original_;
    if (edge_ == 0) {
      OffsetRect(&r, dx, dy);
      SendMessageA(window_, WM_MOVING, 0, reinterpret_cast<LPARAM>(&r));
    } else {
      if (Moves(edge_, WMSZ_LEFT, WMSZ_TOPLEFT) || edge_ == WMSZ_BOTTOMLEFT) r.left += dx;
      if (Moves(edge_, WMSZ_RIGHT, WMSZ_TOPRIGHT) || edge_ == WMSZ_BOTTOMRIGHT) r.right += dx;
      if (Moves(edge_, WMSZ_TOP, WMSZ_TOPLEFT) || edge_ == WMSZ_TOPRIGHT) r.top += dy;
      if (Moves(edge_, WMSZ_BOTTOM, WMSZ_BOTTOMLEFT) || edge_ == WMSZ_BOTTOMRIGHT) r.bottom += dy;
      Clamp(r);
      SendMessageA(window_, WM_SIZING, static_cast<WPARAM>(edge_), reinterpret_cast<LPARAM>(&r));
    }
    if (EqualRect(&r, &current_)) return;
    current_ = r;
    // A child's rectangle is given in its parent's client coordinates.
    POINT place{r.left, r.top};
    if (GetWindowLongA(window_, GWL_STYLE) & WS_CHILD) ScreenToClient(GetParent(window_), &place);
    SetWindowPos(window_, nullptr, place.x, place.y, r.right - r.left, r.bottom - r.top,
                 SWP_NOZORDER | SWP_NOACTIVATE | (edge_ == 0 ? SWP_NOSIZE : 0));
    UpdateWindow(window_);
  }

  // Keeps the size within the limits, the dragged edges giving way.
  void Clamp(RECT& r) const {
    int width = std::clamp<int>(r.right - r.left, limits_.ptMinTrackSize.x, limits_.ptMaxTrackSize.x);
    int height = std::clamp<int>(r.bottom - r.top, limits_.ptMinTrackSize.y, limits_.ptMaxTrackSize.y);
    if (Moves(edge_, WMSZ_LEFT, WMSZ_TOPLEFT) || edge_ == WMSZ_BOTTOMLEFT) {
      r.left = r.right - width;
    } else {
      r.right = r.left + width;
    }
    if (Moves(edge_, WMSZ_TOP, WMSZ_TOPLEFT) || edge_ == WMSZ_TOPRIGHT) {
      r.top = r.bottom - height;
    } else {
      r.bottom = r.top + height;
    }
  }

  void Finish() {
    if (finished_) return;
    finished_ = true;
    SendMessageA(window_, WM_EXITSIZEMOVE, 0, 0);
  }

  HWND window_;
  int edge_;
  POINT start_;
  RECT original_{};
  RECT current_{};
  MINMAXINFO limits_{};
  bool finished_ = false;
};

}  // namespace

int SizingEdgeOfHit(int hit) {
  switch (hit) {
    case HTLEFT: return WMSZ_LEFT;
    case HTRIGHT: return WMSZ_RIGHT;
    case HTTOP: return WMSZ_TOP;
    case HTTOPLEFT: return WMSZ_TOPLEFT;
    case HTTOPRIGHT: return WMSZ_TOPRIGHT;
    case HTBOTTOM: return WMSZ_BOTTOM;
    case HTBOTTOMLEFT: return WMSZ_BOTTOMLEFT;
    case HTBOTTOMRIGHT: return WMSZ_BOTTOMRIGHT;
    default: return 0;
  }
}

void BeginSizeMove(HWND window, int edge, POINT screen) {
  if (IsZoomed(window) || IsIconic(window)) return;
  SetCapture(window);
  if (GetCapture() != window) return;
  SendMessageA(window, WM_ENTERSIZEMOVE, 0, 0);
  CurrentQueue().tracker = std::make_unique<SizeMoveTracker>(window, edge, screen);
}

}  // namespace korvane::user
