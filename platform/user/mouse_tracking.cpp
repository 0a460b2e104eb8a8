#include "platform/user/mouse_tracking.h"

#include <cstdlib>

#include "platform/kernel/errors.h"
#include "platform/kernel/sync.h"
#include "platform/user/input.h"
#include "platform/user/input_state.h"
#include "platform/user/message_queue.h"
#include "platform/user/thread_queue.h"
#include "platform/user/timers.h"
#include "platform/user/user_errors.h"
#include "platform/user/window.h"
#include "platform/user/window_geometry.h"

namespace korvane::user {
namespace {

// A system timer of the watched window; its WM_TIMER goes to the callback,
// never to the window procedure.
constexpr UINT_PTR kHoverTimer = 0xFFFA;
constexpr UINT kDefaultHoverTime = 400;
constexpr int kHoverBox = 4;

void StopWatch(MessageQueue& queue) {
  if (queue.mouseWatch != nullptr) KillTimer(queue.mouseWatch, kHoverTimer);
  queue.mouseWatch = nullptr;
  queue.mouseWatchFlags = 0;
}

void CALLBACK HoverTimerProc(HWND hwnd, UINT, UINT_PTR id, DWORD) {
  KillTimer(hwnd, id);
  MessageQueue& queue = CurrentQueue();
  if (queue.mouseWatch != hwnd || !(queue.mouseWatchFlags & TME_HOVER)) return;
  POINT cursor;
  GetCursorPos(&cursor);
  if (WindowFromPoint(cursor) != hwnd) return;
  queue.mouseWatchFlags &= ~TME_HOVER;
  if (queue.mouseWatchFlags & TME_NONCLIENT) {
    auto hit = SendMessageA(hwnd, WM_NCHITTEST, 0, MAKELPARAM(cursor.x, cursor.y));
    PostMessageA(hwnd, WM_NCMOUSEHOVER, static_cast<WPARAM>(hit), MAKELPARAM(cursor.x, cursor.y));
  } else {
    POINT client = cursor;
    ScreenToClient(hwnd, &client);
    PostMessageA(hwnd, WM_MOUSEHOVER, MouseKeyFlags(queue.keyState), MAKELPARAM(client.x, client.y));
  }
}

void StartHoverClock(MessageQueue& queue, POINT screen) {
  queue.hoverStart = screen;
  SetTimer(queue.mouseWatch, kHoverTimer, queue.hoverTime, HoverTimerProc);
}

}  // namespace

void NoteMouseForWatch(MessageQueue& queue, HWND target, int hit, POINT screen) {
  if (queue.mouseWatch == nullptr) return;
  bool nonClient = (queue.mouseWatchFlags & TME_NONCLIENT) != 0;
  bool inside = target == queue.mouseWatch && (nonClient ? hit != HTCLIENT : hit == HTCLIENT);
  if (!inside) {
    HWND left = queue.mouseWatch;
    bool wantsLeave = (queue.mouseWatchFlags & TME_LEAVE) != 0;
    StopWatch(queue);
    if (wantsLeave) PostMessageA(left, nonClient ? WM_NCMOUSELEAVE : WM_MOUSELEAVE, 0, 0);
    return;
  }
  if ((queue.mouseWatchFlags & TME_HOVER) &&
      (std::abs(screen.x - queue.hoverStart.x) > kHoverBox / 2 || std::abs(screen.y - queue.hoverStart.y) > kHoverBox / 2))
    StartHoverClock(queue, screen);
}

}  // namespace korvane::user

using namespace korvane::user;

BOOL TrackMouseEvent(LPTRACKMOUSEEVENT lpEventTrack) {
  if (lpEventTrack == nullptr || lpEventTrack->cbSize < sizeof(TRACKMOUSEEVENT)) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  MessageQueue& queue = CurrentQueue();
  DWORD flags = lpEventTrack->dwFlags;
  if (flags & TME_QUERY) {
    lpEventTrack->dwFlags = queue.mouseWatchFlags;
    lpEventTrack->hwndTrack = queue.mouseWatch;
    lpEventTrack->dwHoverTime = queue.hoverTime;
    return TRUE;
  }
  HWND window = lpEventTrack->hwndTrack;
  if (!IsWindow(window) || GetWindowThreadProcessId(window, nullptr) != GetCurrentThreadId()) {
    SetLastError(ERROR_INVALID_WINDOW_HANDLE);
    return FALSE;
  }
  if (flags & TME_CANCEL) {
    if (queue.mouseWatch == window) {
      queue.mouseWatchFlags &= ~(flags & (TME_HOVER | TME_LEAVE));
      if (!(queue.mouseWatchFlags & (TME_HOVER | TME_LEAVE))) StopWatch(queue);
    }
    return TRUE;
  }
  if (queue.mouseWatch != window) StopWatch(queue);
  queue.mouseWatch = window;
  queue.mouseWatchFlags = (queue.mouseWatchFlags & (TME_HOVER | TME_LEAVE)) | (flags & (TME_HOVER | TME_LEAVE | TME_NONCLIENT));
  queue.hoverTime = lpEventTrack->dwHoverTime == HOVER_DEFAULT ? kDefaultHoverTime : lpEventTrack->dwHoverTime;
  POINT cursor;
  GetCursorPos(&cursor);
  // A mouse already elsewhere has left at once.
  HWND under = WindowFromPoint(cursor);
  int hit = under == window ? static_cast<int>(SendMessageA(window, WM_NCHITTEST, 0, MAKELPARAM(cursor.x, cursor.y))) : HTNOWHERE;
  NoteMouseForWatch(queue, under, hit, cursor);
  if (queue.mouseWatch == window && (flags & TME_HOVER)) StartHoverClock(queue, cursor);
  return TRUE;
}
