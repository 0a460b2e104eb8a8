// Message queues: posting, sending, retrieval in the window system's order,
// translation and dispatch.
#include <algorithm>
#include <functional>

#include "platform/kernel/clock.h"
#include "platform/kernel/errors.h"
#include "platform/kernel/sync.h"
#include "platform/user/display/display_backend.h"
#include "platform/user/input_state.h"
#include "platform/user/keyboard_layout.h"
#include "platform/user/message_queue.h"
#include "platform/user/paint_state.h"
#include "platform/user/timer_list.h"
#include "platform/user/user_errors.h"
#include "platform/user/window_lifecycle.h"
#include "platform/user/thread_queue.h"
#include "platform/user/window_object.h"

namespace korvane::user {

// Carries messages from senders to window procedures. Posting appends to a queue; GetMessageA and
// PeekMessageA pull from it through Retrieve, which makes a TakeOne pass and, if it may wait,
// sleeps in WaitForMore until the queue changes or a timer falls due. Sending calls the procedure
// directly for a window of the calling thread, or hands the message to the other thread and waits
// for its result. Where the window system's lock and a queue's mutex are both taken, the window
// lock comes first.
LRESULT CallWindowDirect(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  WNDPROC proc;
  {
    UserGuard guard(UserLock());
    Window* window = LookupWindow(hwnd);
    if (!window) return 0;
    // Copied out so that the call runs after the guard is gone; a procedure may wait on another
    // thread that needs the same lock.
    proc = window->proc;
  }
  return proc ? proc(hwnd, message, wParam, lParam) : 0;
}

namespace {

const HWND kThreadMessagesOnly = reinterpret_cast<HWND>(static_cast<LONG_PTR>(-1));

struct Filter {
  HWND hwnd;
  UINT first;
  UINT last;
  UINT kinds;  // QS_ bits of the PM_QS_ options; 0: all

  // 0 with 0 means no limit. First 5 with last 0 takes nothing, since no number is at least 5 and
  // at most 0.
  bool TakesRange(UINT message) const {
    return (first == 0 && last == 0) || (message >= first && message <= last);
  }
  bool TakesKind(UINT qs) const { return kinds == 0 || (kinds & qs) != 0; }
  // The caller holds the window system's lock.
  bool TakesWindow(HWND target) const {
    if (hwnd == nullptr) return true;
    if (hwnd == kThreadMessagesOnly) return target == nullptr;
    // Needs no lookup, so a message for a window that is already gone still passes a filter by its
    // own handle.
    if (target == hwnd) return true;
    Window* window = LookupWindow(target);
    Window* filter = LookupWindow(hwnd);
    return window && filter && IsDescendant(*window, *filter);
  }
};

// The time is that of posting for a posted message, but of retrieval for WM_PAINT and WM_TIMER,
// which are made on demand.
MSG MakeMessage(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  return MSG{hwnd, message, wParam, lParam, GetTickCount(), CursorPoint()};
}

// Filters by a window need the tree; the others do without the lock.
std::unique_lock<std::recursive_mutex> LockForFilter(const Filter& filter) {
  if (filter.hwnd == nullptr || filter.hwnd == kThreadMessagesOnly) return {};
  return std::unique_lock<std::recursive_mutex>(UserLock());
}

bool TakePosted(MessageQueue& queue, const Filter& filter, bool remove, MSG* out) {
  if (!filter.TakesKind(QS_POSTMESSAGE)) return false;
  // Window lock before queue mutex, as in TakeTimer; opposite orders on two threads could
  // deadlock.
  auto tree = LockForFilter(filter);
  std::lock_guard lock(queue.mutex);
  // The oldest match wins, so a filtered call can overtake older messages.
  for (auto it = queue.posted.begin(); it != queue.posted.end(); ++it) {
    if (!filter.TakesRange(it->message) || !filter.TakesWindow(it->hwnd)) continue;
    *out = *it;
    if (remove) queue.posted.erase(it);
    return true;
  }
  return false;
}

bool TakeInput(MessageQueue& queue, const Filter& filter, bool remove, MSG* out) {
  if (!filter.TakesKind(QS_INPUT)) return false;
  for (;;) {
    if (queue.routedInput.empty()) {
      InputEvent event;
      {
        std::lock_guard lock(queue.mutex);
        if (queue.input.empty()) return false;
        event = queue.input.front();
        queue.input.pop_front();
      }
      std::optional<MSG> routed = RouteInput(queue, event);
      if (!routed) continue;
      // Kept apart so that a peek without removal finds the message again instead of routing the
      // event twice.
      queue.routedInput.push_back(*routed);
    }
    const MSG& front = queue.routedInput.front();
    {
      auto tree = LockForFilter(filter);
      // A refused message stays at the front and holds back the input behind it, which keeps the
      // order.
      if (!filter.TakesRange(front.message) || !filter.TakesWindow(front.hwnd)) return false;
    }
    *out = front;
    if (remove) queue.routedInput.pop_front();
    return true;
  }
}

// Quit is a flag, not an entry, so it comes up only when posted messages and input have nothing
// for the filter. Only the range can hold it back.
bool TakeQuit(MessageQueue& queue, const Filter& filter, bool remove, MSG* out) {
  if (!filter.TakesRange(WM_QUIT)) return false;
  std::lock_guard lock(queue.mutex);
  if (!queue.quitPosted) return false;
  *out = MSG{nullptr, WM_QUIT, static_cast<WPARAM>(queue.quitCode), 0, GetTickCount(), {}};
  if (remove) queue.quitPosted = false;
  return true;
}

// Has no remove option because nothing is queued: each pass makes WM_PAINT anew while a window to
// paint is found.
bool TakePaint(MessageQueue& queue, const Filter& filter, MSG* out) {
  if (!filter.TakesKind(QS_PAINT) || !filter.TakesRange(WM_PAINT)) return false;
  unsigned signals;
  {
    std::lock_guard lock(queue.mutex);
    if (!queue.paintHint) return false;
    signals = queue.paintSignals;
  }
  HWND found = FindWindowToPaint(queue, [&](HWND hwnd) { return filter.TakesWindow(hwnd); });
  if (found) {
    *out = MakeMessage(found, WM_PAINT, 0, 0);
    return true;
  }
  // Only a search over all windows shows that none needs painting. The mutex was free during it:
  // if the signal count was 7 then and is 8 now, a request came in meanwhile and the hint stays.
  if (filter.hwnd == nullptr) {
    std::lock_guard lock(queue.mutex);
    if (queue.paintSignals == signals) queue.paintHint = false;
  }
  return false;
}

bool TakeTimer(MessageQueue& queue, const Filter& filter, bool remove, MSG* out) {
  if (!filter.TakesKind(QS_TIMER) || !filter.TakesRange(WM_TIMER)) return false;
  std::optional<Timer> due;
  {
    auto tree = LockForFilter(filter);
    std::lock_guard lock(queue.mutex);
    due = TakeDueTimer(queue, [&](HWND hwnd) { return filter.TakesWindow(hwnd); }, remove);
  }
  if (!due) return false;
  *out = MakeMessage(due->hwnd, WM_TIMER, due->id, reinterpret_cast<LPARAM>(due->callback));
  return true;
}

// One pass over the kinds of message in their order.
bool TakeOne(MessageQueue& queue, const Filter& filter, bool remove, MSG* out) {
  RunThreadTasks(queue);
  if (filter.TakesKind(QS_SENDMESSAGE) && HasIncomingSent(queue)) HandleIncomingSent(queue);
  // The short circuit sets the priority, so a steady flow of posted messages holds back painting
  // and timers.
  return TakePosted(queue, filter, remove, out) || TakeInput(queue, filter, remove, out) ||
         TakeQuit(queue, filter, remove, out) || TakePaint(queue, filter, out) ||
         TakeTimer(queue, filter, remove, out);
}

// Called only for removed messages, so a peek leaves GetMessagePos and GetMessageTime as they
// were.
void NoteRetrieved(MessageQueue& queue, const MSG& msg) {
  queue.messageTime = msg.time;
  queue.messagePos = msg.pt;
}

// Waits until something arrives after `seen`, a timer falls due, or a message
// is sent to the thread; the screen shows the thread's windows as they are
// before it sleeps.
void WaitForMore(MessageQueue& queue, unsigned seen) {
  Display().Present(queue);
  std::unique_lock lock(queue.mutex);
  auto clock = CurrentClock();
  for (;;) {
    if (queue.changes.load() != seen || !queue.incoming.empty()) return;
    ULONGLONG deadline = EarliestDue(queue);
    if (deadline != kNoDeadline && clock->TickCount() >= deadline) return;
    queue.waiting = true;
    clock->WaitUntil(lock, queue.wake, deadline);
    queue.waiting = false;
  }
}

bool Retrieve(MessageQueue& queue, const Filter& filter, bool remove, bool wait, MSG* out) {
  for (;;) {
    // Must come before the pass. If it is 4 and a post lands just after TakePosted looked, the
    // counter becomes 5 and WaitForMore returns at once; read after the pass, it would hide that
    // message.
    unsigned seen = queue.changes;  // read again under the lock before any wait
    if (TakeOne(queue, filter, remove, out)) {
      if (remove) NoteRetrieved(queue, *out);
      return true;
    }
    // WaitMessage waits for changes after this point.
    queue.seenChanges = seen;
    if (!wait) return false;
    WaitForMore(queue, seen);
  }
}

bool CheckFilterWindow(HWND hwnd) {
  if (hwnd == nullptr || hwnd == kThreadMessagesOnly) return true;
  UserGuard guard(UserLock());
  Window* window = LookupWindow(hwnd);
  return window && window->threadId == CurrentThreadId();
}

// Blocks until the result is in, with no time limit. Meanwhile it serves messages sent to its own
// thread, or two threads sending to each other would both wait for ever.
LRESULT SendAcrossThreads(const std::shared_ptr<MessageQueue>& target, HWND hwnd, UINT message,
                          WPARAM wParam, LPARAM lParam) {
  std::shared_ptr<MessageQueue> self = CurrentQueueShared();
  auto sent = std::make_shared<SentMessage>(SentMessage{hwnd, message, wParam, lParam, 0, false, self});
  {
    std::lock_guard lock(target->mutex);
    if (!target->alive) return 0;
    target->incoming.push_back(sent);
    target->sentWaiting = true;
    target->Notify(QS_SENDMESSAGE);
  }
  for (;;) {
    HandleIncomingSent(*self);
    std::unique_lock lock(self->mutex);
    // The tests and the wait share one hold of the lock, so a result recorded under it cannot slip
    // in between.
    if (sent->done) return sent->result;
    if (!self->incoming.empty()) continue;
    self->waiting = true;
    self->wake.wait(lock);
    self->waiting = false;
  }
}

}  // namespace

}  // namespace korvane::user

using namespace korvane::user;

BOOL GetMessageA(LPMSG lpMsg, HWND hWnd, UINT wMsgFilterMin, UINT wMsgFilterMax) {
  if (!lpMsg || !CheckFilterWindow(hWnd)) {
    SetLastError(lpMsg ? ERROR_INVALID_WINDOW_HANDLE : ERROR_INVALID_PARAMETER);
    // -1 is also true as a BOOL, so a loop that tests only for nonzero goes on.
    return -1;
  }
  Retrieve(CurrentQueue(), {hWnd, wMsgFilterMin, wMsgFilterMax, 0}, true, true, lpMsg);
  return lpMsg->message != WM_QUIT;
}

BOOL PeekMessageA(LPMSG lpMsg, HWND hWnd, UINT wMsgFilterMin, UINT wMsgFilterMax, UINT wRemoveMsg) {
  if (!lpMsg || !CheckFilterWindow(hWnd)) {
    SetLastError(lpMsg ? ERROR_INVALID_WINDOW_HANDLE : ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  // The PM_QS_ options are QS_ bits shifted up by 16: PM_REMOVE | PM_QS_PAINT gives QS_PAINT,
  // while PM_REMOVE alone gives 0, all kinds.
  Filter filter{hWnd, wMsgFilterMin, wMsgFilterMax, wRemoveMsg >> 16};
  return Retrieve(CurrentQueue(), filter, (wRemoveMsg & PM_REMOVE) != 0, false, lpMsg);
}

BOOL WaitMessage() {
  MessageQueue& queue = CurrentQueue();
  // WaitForMore would return at once while sent messages are pending.
  HandleIncomingSent(queue);
  WaitForMore(queue, queue.seenChanges);
  return TRUE;
}

DWORD GetQueueStatus(UINT flags) {
  MessageQueue& queue = CurrentQueue();
  std::lock_guard lock(queue.mutex);
  DWORD present = 0;
  if (!queue.posted.empty()) present |= QS_POSTMESSAGE;
  if (!queue.incoming.empty()) present |= QS_SENDMESSAGE;
  if (queue.paintHint) present |= QS_PAINT;
  for (const InputEvent& event : queue.input) {
    bool key = event.kind == InputEvent::Kind::KeyDown || event.kind == InputEvent::Kind::KeyUp;
    present |= key ? QS_KEY : (event.kind == InputEvent::Kind::MouseMove ? QS_MOUSEMOVE : QS_MOUSEBUTTON);
  }
  if (!queue.routedInput.empty()) present |= QS_MOUSEBUTTON;
  // Only the kinds asked for are reported and cleared: with QS_KEY and QS_PAINT changed and flags
  // QS_PAINT, QS_KEY stays for a later call.
  DWORD changed = queue.changedKinds & flags;
  queue.changedKinds &= ~flags;
  return (changed << 16) | (present & flags);
}

BOOL PostMessageA(HWND hWnd, UINT Msg, WPARAM wParam, LPARAM lParam) {
  if (hWnd == nullptr) return PostToQueue(CurrentQueue(), MakeMessage(nullptr, Msg, wParam, lParam));
  MSG msg = MakeMessage(hWnd, Msg, wParam, lParam);
  UserGuard guard(UserLock());
  Window* window = LookupWindow(hWnd);
  if (!window || !window->queue) {
    SetLastError(ERROR_INVALID_WINDOW_HANDLE);
    return FALSE;
  }
  return PostToQueue(*window->queue, msg);
}

BOOL PostThreadMessageA(DWORD idThread, UINT Msg, WPARAM wParam, LPARAM lParam) {
  std::shared_ptr<MessageQueue> queue =
      idThread == CurrentThreadId() ? CurrentQueueShared() : QueueOfThread(idThread);
  if (!queue || !PostToQueue(*queue, MakeMessage(nullptr, Msg, wParam, lParam))) {
    SetLastError(ERROR_INVALID_THREAD_ID);
    return FALSE;
  }
  return TRUE;
}

LRESULT SendMessageA(HWND hWnd, UINT Msg, WPARAM wParam, LPARAM lParam) {
  WNDPROC proc;
  std::shared_ptr<MessageQueue> queue;
  {
    UserGuard guard(UserLock());
    Window* window = LookupWindow(hWnd);
    if (!window) {
      SetLastError(ERROR_INVALID_WINDOW_HANDLE);
      return 0;
    }
    proc = window->proc;
    // The queue is set only for a window of another thread, so it also picks the route below; the
    // shared pointer keeps it in existence after the guard ends.
    if (window->queue && window->threadId != CurrentThreadId()) queue = window->queue;
  }
  if (queue) return SendAcrossThreads(queue, hWnd, Msg, wParam, lParam);
  return proc ? proc(hWnd, Msg, wParam, lParam) : 0;
}

void PostQuitMessage(int nExitCode) {
  MessageQueue& queue = CurrentQueue();
  std::lock_guard lock(queue.mutex);
  // A second call before retrieval replaces the code; still one WM_QUIT comes out.
  queue.quitPosted = true;
  queue.quitCode = nExitCode;
  queue.Notify(QS_POSTMESSAGE);
}

// The characters come out before input still waiting, because TakeOne looks at posted messages
// first. TRUE means a key press, not that it gave a character.
BOOL TranslateMessage(const MSG* lpMsg) {
  if (!lpMsg || (lpMsg->message != WM_KEYDOWN && lpMsg->message != WM_SYSKEYDOWN)) return FALSE;
  UINT charMessage = lpMsg->message == WM_KEYDOWN ? WM_CHAR : WM_SYSCHAR;
  const std::optional<MessageQueue::TypedKey>& typed = CurrentQueue().typed;
  if (typed && typed->key == lpMsg->wParam && typed->lParam == lpMsg->lParam && typed->time == lpMsg->time) {
    // A display's keyboard layout typed this text (UTF-8, a byte a message).
    std::string text = typed->text;
    // One message per byte: é is C3 A9 and gives two. The cast keeps C3 from being widened with
    // its sign.
    for (char byte : text) {
      PostToQueue(CurrentQueue(), MakeMessage(lpMsg->hwnd, charMessage, static_cast<unsigned char>(byte), lpMsg->lParam));
    }
    return TRUE;
  }
  if (lpMsg->wParam == VK_PACKET) {
    // Bits 16 to 23 hold the byte: 0x00410001 gives 0x41, the letter A.
    auto byte = static_cast<unsigned char>((lpMsg->lParam >> 16) & 0xFF);
    PostToQueue(CurrentQueue(), MakeMessage(lpMsg->hwnd, charMessage, byte, lpMsg->lParam));
    return TRUE;
  }
  std::optional<char> character = CharacterOf(static_cast<UINT>(lpMsg->wParam), CurrentQueue().keyState);
  if (character) {
    PostToQueue(CurrentQueue(), MakeMessage(lpMsg->hwnd, charMessage,
                                            static_cast<unsigned char>(*character), lpMsg->lParam));
  }
  return TRUE;
}

LRESULT DispatchMessageA(const MSG* lpMsg) {
  if (!lpMsg) return 0;
  // TakeTimer puts the callback in lParam; with zero there, WM_TIMER goes to the window's
  // procedure.
  if (lpMsg->message == WM_TIMER && lpMsg->lParam != 0) {
    auto callback = reinterpret_cast<TIMERPROC>(lpMsg->lParam);
    // Only the callback of a live timer is called, never a posted address.
    if (!IsLiveTimerCallback(CurrentQueue(), lpMsg->hwnd, lpMsg->wParam, callback)) return 0;
    callback(lpMsg->hwnd, WM_TIMER, lpMsg->wParam, GetTickCount());
    return 0;
  }
  if (!lpMsg->hwnd) return 0;
  WNDPROC proc;
  {
    UserGuard guard(UserLock());
    Window* window = LookupWindow(lpMsg->hwnd);
    if (!window || window->threadId != CurrentThreadId()) {
      SetLastError(window ? ERROR_WINDOW_OF_OTHER_THREAD : ERROR_INVALID_WINDOW_HANDLE);
      return 0;
    }
    proc = window->proc;
  }
  return proc ? proc(lpMsg->hwnd, lpMsg->message, lpMsg->wParam, lpMsg->lParam) : 0;
}

DWORD GetMessagePos() {
  MessageQueue& queue = CurrentQueue();
  // Positions -5 and 10 give 0x000AFFFB, so callers must read each half as signed.
  return static_cast<DWORD>(MAKELONG(static_cast<SHORT>(queue.messagePos.x),
                                     static_cast<SHORT>(queue.messagePos.y)));
}

LONG GetMessageTime() { return static_cast<LONG>(CurrentQueue().messageTime); }

BOOL InSendMessage() { return CurrentQueue().handlingSent > 0; }

UINT RegisterWindowMessageA(LPCSTR lpString) {
  if (!lpString || !*lpString) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return 0;
  }
  return korvane::user::AddAtom(lpString);
}

LRESULT CallWindowProcA(WNDPROC lpPrevWndFunc, HWND hWnd, UINT Msg, WPARAM wParam, LPARAM lParam) {
  return lpPrevWndFunc ? lpPrevWndFunc(hWnd, Msg, wParam, lParam) : 0;
}

namespace korvane {

int DispatchPendingMessages() {
  int count = 0;
  MSG msg;
  while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
    if (msg.message == WM_QUIT) {
      // Retrieval cleared the quit flag, so it is set again for the outer loop.
      PostQuitMessage(static_cast<int>(msg.wParam));
      break;
    }
    TranslateMessage(&msg);
    DispatchMessageA(&msg);
    ++count;
  }
  // PeekMessageA does not wait and so does not present what was drawn.
  user::Display().Present(user::CurrentQueue());
  return count;
}

}  // namespace korvane
