// The message queue of one thread, and the per-thread input state that lives
// with it (focus, active window, capture, caret, key state). Each queue has
// its own lock for what other threads put in it (posted and sent messages,
// input, quit); the focus, active and capture windows are guarded by the
// window system's lock, since other threads route input by them.
#pragma once

#include <atomic>
#include <condition_variable>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "platform/user/input.h"
#include "platform/user/timers.h"
#include "platform/user/window_messages.h"

namespace korvane::user {

// A message sent from another thread: the sender waits until `done`.
struct SentMessage {
  HWND hwnd;
  UINT message;
  WPARAM wParam;
  LPARAM lParam;
  LRESULT result = 0;
  bool done = false;
  std::shared_ptr<class MessageQueue> sender;
};

// One event of the mouse or keyboard, with the key state right after it.
struct InputEvent {
  enum class Kind { MouseMove, ButtonDown, ButtonUp, Wheel, KeyDown, KeyUp };
  Kind kind;
  POINT point{};      // the cursor, screen coordinates
  int button = 0;     // VK_LBUTTON, VK_RBUTTON or VK_MBUTTON
  int wheelDelta = 0;
  UINT virtualKey = 0;
  UINT scanCode = 0;
  bool extended = false;
  bool repeat = false;     // a key pressed again while down
  unsigned char character = 0;  // a byte of a VK_PACKET character
  bool horizontal = false;      // a wheel turned sideways
  // A key of a display: the UTF-8 text its keyboard layout types (empty for
  // a dead key or one that types nothing), given by TranslateMessage in
  // place of the US layout's character.
  bool typed = false;
  char text[16]{};
  DWORD time = 0;
  BYTE keyState[256]{};
};

struct Timer {
  HWND hwnd;
  UINT_PTR id;
  UINT interval;
  ULONGLONG due;
  TIMERPROC callback;
};

struct CaretState {
  HWND window = nullptr;
  int width = 0;
  int height = 0;
  HBITMAP bitmap = nullptr;
  POINT position{};
  int hideCount = 1;  // shown while 0
};

// The last button press, for double clicks.
struct ClickHistory {
  HWND window = nullptr;
  UINT message = 0;  // the press message given (client or non-client)
  DWORD time = 0;
  POINT point{};
};

// Takes over the mouse for a while (a scroll bar being pressed or dragged):
// while one is set, the thread's mouse messages go to it instead of the
// window procedures.
class MouseTracker {
 public:
  virtual ~MouseTracker() = default;
  // A routed mouse message; false when the tracking has ended.
  virtual bool OnMouseMessage(const MSG& msg) = 0;
  // The capture went away or WM_CANCELMODE came: end now.
  virtual void Cancel() = 0;
};

class MessageQueue {
 public:
  explicit MessageQueue(DWORD threadId) : threadId(threadId) {}

  const DWORD threadId;

  // ---- guarded by `mutex`: what other threads put in
  std::mutex mutex;
  std::condition_variable_any wake;
  std::deque<MSG> posted;
  std::deque<InputEvent> input;
  std::deque<std::shared_ptr<SentMessage>> incoming;
  std::vector<Timer> timers;
  std::deque<std::function<void()>> tasks;  // work the display back end hands the thread
  bool quitPosted = false;
  int quitCode = 0;
  bool paintHint = false;  // a window of the thread may need painting
  unsigned paintSignals = 0;
  bool alive = true;
  bool waiting = false;    // the thread sleeps in a wait for the queue
  std::atomic<unsigned> changes{0};  // counts arrivals, so that a waiter sees something new
  std::atomic<bool> sentWaiting{false};  // `incoming` is not empty
  std::atomic<bool> tasksWaiting{false};  // `tasks` is not empty
  DWORD changedKinds = 0;  // QS_ bits that arrived since GetQueueStatus last asked

  // ---- guarded by the window system's lock
  HWND focus = nullptr;
  HWND active = nullptr;
  HWND capture = nullptr;
  CaretState caret;

  // ---- used by the thread alone
  std::deque<MSG> routedInput;  // input turned into messages, waiting to be taken
  BYTE keyState[256]{};
  DWORD messageTime = 0;
  POINT messagePos{};
  int handlingSent = 0;
  unsigned seenChanges = 0;  // `changes` when the thread last found nothing to take
  ClickHistory lastClick;
  std::unique_ptr<MouseTracker> tracker;
  // TrackMouseEvent: the window watched, what for, and where hovering began.
  HWND mouseWatch = nullptr;
  DWORD mouseWatchFlags = 0;
  UINT hoverTime = 0;
  POINT hoverStart{};
  // What the keyboard layout typed with the last key press routed, when its
  // event carried the text (keys of a display): TranslateMessage gives it.
  struct TypedKey {
    WPARAM key = 0;
    LPARAM lParam = 0;
    DWORD time = 0;
    std::string text;
  };
  std::optional<TypedKey> typed;

  // Wakes the thread (the caller holds `mutex`).
  void Notify(DWORD kinds) {
    changedKinds |= kinds;
    ++changes;
    if (waiting) wake.notify_all();
  }
};

// The calling thread's id, read once per thread.
DWORD CurrentThreadId();

// The calling thread's queue, made on first use.
MessageQueue& CurrentQueue();
std::shared_ptr<MessageQueue> CurrentQueueShared();
// The queue of a thread, or null when it has none.
std::shared_ptr<MessageQueue> QueueOfThread(DWORD threadId);

// Tells the window's thread that something may need painting.
void SignalPaint(MessageQueue& queue);
// Posts a message to a queue.
bool PostToQueue(MessageQueue& queue, const MSG& msg);
// Adds an input event to a queue (a mouse move replaces a move that still
// waits at its end).
void QueueInput(MessageQueue& queue, const InputEvent& event);

// Whether messages from other threads wait, read without the lock: a
// message that arrives just after is handled at the next look, as the
// arrival wakes the thread.
inline bool HasIncomingSent(const MessageQueue& queue) {
  return queue.sentWaiting.load(std::memory_order_acquire);
}

// Handles the messages sent to the calling thread from other threads.
void HandleIncomingSent(MessageQueue& queue);

// Hands a task to a thread: it runs on that thread inside its next
// GetMessage or PeekMessage, before the messages are looked at, as a sent
// message is handled (never returned to the message loop). False when the
// thread has ended.
bool RunOnThread(MessageQueue& queue, std::function<void()> task);
// Runs the tasks handed to the calling thread.
void RunThreadTasks(MessageQueue& queue);

}  // namespace korvane::user
