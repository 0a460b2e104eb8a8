/*
 * Checks the order in which a thread receives its messages, and how sends, timers, filters and
 * quitting behave across threads. Time comes from a manual clock, so a timer falls due only when a
 * test advances it, and no test has to sleep. Messages are seen in two places: the list of those
 * taken from the queue, and the fixture's log of what reached a window procedure. Sent messages
 * appear only in the log. Tests with a second thread first wait for it to reach a known state and
 * join it before they end.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <thread>

#include "platform/kernel/errors.h"
#include "platform/kernel/sync.h"
#include "platform/user/tests/user_test_support.h"

namespace korvane::user::test {
namespace KORVANE_FILE_NAMESPACE {

class Queues : public UserTest {};

// Takes and dispatches messages until the queue is empty and returns them in order. The limit ends
// the loop if messages keep coming, as WM_PAINT would for a window that is never validated.
std::vector<UINT> Dispatched(int limit = 100) {
  std::vector<UINT> messages;
  MSG msg;
  while (limit-- > 0 && PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
    messages.push_back(msg.message);
    DispatchMessageA(&msg);
  }
  return messages;
}

// Looks at the calling thread's own queue. GetQueueStatus doesn't deliver the message, so it is
// still waiting when this returns.
void WaitUntilSentMessageArrives() {
  while (!(GetQueueStatus(QS_SENDMESSAGE) & QS_SENDMESSAGE)) std::this_thread::yield();
}

TEST_F(Queues, SentMessagesComeBeforePostedOnesWhichKeepTheirOrder) {
  HWND window = Make(WS_POPUP, {0, 0, 10, 10});
  PostMessageA(window, WM_USER + 1, 0, 0);
  PostMessageA(window, WM_USER + 2, 0, 0);
  // This send blocks until the main thread looks at its queue, so the join has to come after
  // Dispatched; joining first would leave each thread waiting for the other.
  std::thread sender([&] { SendMessageA(window, WM_USER + 3, 0, 0); });
  WaitUntilSentMessageArrives();
  ClearLog();
  EXPECT_EQ(Dispatched(), (std::vector<UINT>{WM_USER + 1, WM_USER + 2}));
  sender.join();
  // The sent message was the last to arrive, yet the window gets it first, in the middle of the
  // first peek.
  EXPECT_EQ(MessagesOf(window), (std::vector<UINT>{WM_USER + 3, WM_USER + 1, WM_USER + 2}));
}

TEST_F(Queues, PaintAndTimersWaitUntilTheQueueIsOtherwiseEmpty) {
  HWND window = Make(WS_POPUP | WS_VISIBLE, {0, 0, 50, 50});
  // Takes care of the first paint, so that the WM_PAINT below comes from InvalidateRect alone.
  Pump();
  SetTimer(window, 1, 100, nullptr);
  clock->Advance(100);
  InvalidateRect(window, nullptr, FALSE);
  // Posted last but delivered first: the timer is already due and the window already invalid, and
  // both still wait, paint ahead of timer.
  PostMessageA(window, WM_USER + 1, 0, 0);
  EXPECT_EQ(Dispatched(), (std::vector<UINT>{WM_USER + 1, WM_PAINT, WM_TIMER}));
  EXPECT_TRUE(Dispatched().empty());
  KillTimer(window, 1);
}

TEST_F(Queues, QuitComesWhenThePostedMessagesAreDone) {
  HWND window = Make(WS_POPUP, {0, 0, 10, 10});
  PostQuitMessage(3);
  // Posted after the quit request, yet it comes out before it, because WM_QUIT is held back until
  // no posted message is left.
  PostMessageA(window, WM_USER + 1, 0, 0);
  MSG msg;
  EXPECT_TRUE(GetMessageA(&msg, nullptr, 0, 0));
  EXPECT_EQ(msg.message, static_cast<UINT>(WM_USER + 1));
  // GetMessageA returns FALSE for WM_QUIT, which ends an ordinary message loop; the exit code, 3,
  // travels in wParam.
  EXPECT_FALSE(GetMessageA(&msg, nullptr, 0, 0));
  EXPECT_EQ(msg.message, static_cast<UINT>(WM_QUIT));
  EXPECT_EQ(msg.wParam, 3u);
}

// A window on a thread of its own that answers WM_USER + 5 by asking the
// sender's window (WM_USER + 6) and adding one.
LRESULT CALLBACK WorkerProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_USER + 5) {
    EXPECT_TRUE(InSendMessage());
    // The sender is still blocked in its own SendMessageA at this point. This call can return only
    // because a thread that waits for a reply goes on serving messages sent to it: 41 comes back,
    // and 42 is the answer.
    return SendMessageA(reinterpret_cast<HWND>(lParam), WM_USER + 6, 0, 0) + 1;
  }
  // Ends the worker's loop. WM_CLOSE leads DefWindowProcA to destroy the window, WM_DESTROY posts
  // the quit, and the thread can then be joined.
  if (message == WM_DESTROY) PostQuitMessage(0);
  return DefWindowProcA(hwnd, message, wParam, lParam);
}

TEST_F(Queues, ACrossThreadSendWaitsAndServesMessagesSentBack) {
  WNDCLASSA description{};
  description.lpfnWndProc = WorkerProc;
  description.lpszClassName = "KorvaneWorker";
  RegisterClassA(&description);
  HWND mine = Make(WS_POPUP, {0, 0, 10, 10});
  Handle(mine, [](HWND, UINT m, WPARAM, LPARAM) -> std::optional<LRESULT> {
    if (m == WM_USER + 6) return 41;
    return std::nullopt;
  });
  // The handle also serves as the signal between the threads. workerThread is written before it is
  // stored, so the main thread may read the plain variable once it has seen a handle.
  std::atomic<HWND> worker{nullptr};
  DWORD workerThread = 0;
  std::thread thread([&] {
    workerThread = GetCurrentThreadId();
    // A window belongs to the thread that creates it, so it has to be made here for sends from the
    // main thread to cross threads.
    worker = CreateWindowExA(0, "KorvaneWorker", "", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr, nullptr, nullptr);
    MSG msg;
    while (GetMessageA(&msg, nullptr, 0, 0) > 0) DispatchMessageA(&msg);
  });
  while (!worker) std::this_thread::yield();
  EXPECT_EQ(SendMessageA(worker, WM_USER + 5, 0, reinterpret_cast<LPARAM>(mine)), 42);
  EXPECT_EQ(GetWindowThreadProcessId(worker, nullptr), workerThread);
  PostMessageA(worker, WM_CLOSE, 0, 0);
  thread.join();
  EXPECT_FALSE(IsWindow(worker));
  EXPECT_EQ(SendMessageA(worker, WM_USER + 5, 0, 0), 0);  // a window that is gone answers nothing
  UnregisterClassA("KorvaneWorker", nullptr);
}

TEST_F(Queues, ATimerFiresWhenTheManualClockReachesIt) {
  HWND window = Make(WS_POPUP, {0, 0, 10, 10});
  EXPECT_EQ(SetTimer(window, 7, 250, nullptr), 7u);
  // One millisecond short of the interval, so nothing may fire yet.
  clock->Advance(249);
  EXPECT_TRUE(Dispatched().empty());
  clock->Advance(1);
  ClearLog();
  EXPECT_EQ(Dispatched(), std::vector<UINT>{WM_TIMER});
  EXPECT_EQ(Logged().at(0).wParam, 7u);
  EXPECT_TRUE(Dispatched().empty());  // the next interval begins when it is taken
  clock->Advance(1000);               // four intervals behind: one WM_TIMER
  EXPECT_EQ(Dispatched(), std::vector<UINT>{WM_TIMER});
  EXPECT_TRUE(KillTimer(window, 7));
  clock->Advance(1000);
  EXPECT_TRUE(Dispatched().empty());
  EXPECT_FALSE(KillTimer(window, 7));
}

// A timer callback is a plain function that gets no context, so it reports through a global, which
// the test clears first.
std::vector<UINT_PTR> g_fired;
void CALLBACK Fired(HWND hwnd, UINT message, UINT_PTR id, DWORD) {
  EXPECT_EQ(hwnd, nullptr);
  EXPECT_EQ(message, static_cast<UINT>(WM_TIMER));
  g_fired.push_back(id);
}

TEST_F(Queues, ThreadTimersCallTheirCallback) {
  g_fired.clear();
  // Without a window the ID passed in is ignored and the system chooses one, so the returned ID is
  // the one to compare and to kill.
  UINT_PTR id = SetTimer(nullptr, 0, 50, Fired);
  ASSERT_NE(id, 0u);
  clock->Advance(50);
  Pump();
  EXPECT_EQ(g_fired, std::vector<UINT_PTR>{id});
  KillTimer(nullptr, id);
  // A WM_TIMER that names a callback of no live timer calls nothing.
  MSG forged{nullptr, WM_TIMER, id, reinterpret_cast<LPARAM>(Fired), 0, {}};
  DispatchMessageA(&forged);
  EXPECT_EQ(g_fired.size(), 1u);
}

TEST_F(Queues, AWaitingThreadWakesForItsTimerWhenTheClockMoves) {
  std::atomic<UINT> received{0};
  std::thread waiter([&] {
    UINT_PTR id = SetTimer(nullptr, 0, 100, nullptr);
    MSG msg;
    GetMessageA(&msg, nullptr, 0, 0);
    received = msg.message;
    KillTimer(nullptr, id);
  });
  while (clock->WaitingThreads() == 0) std::this_thread::yield();
  // The clock moves only once the other thread is blocked in GetMessageA, when its timer is
  // already set. Moved earlier, the 100 would pass before the timer existed and the thread would
  // wait for ever.
  clock->Advance(100);
  waiter.join();
  EXPECT_EQ(received, static_cast<UINT>(WM_TIMER));
}

TEST_F(Queues, FiltersTakeMessagesByWindowAndRange) {
  HWND a = Make(WS_POPUP, {0, 0, 10, 10});
  HWND b = Make(WS_POPUP, {0, 0, 10, 10});
  HWND child = Make(WS_CHILD, {0, 0, 5, 5}, b);
  PostMessageA(a, WM_USER + 1, 0, 0);
  PostMessageA(child, WM_USER + 2, 0, 0);
  PostMessageA(b, WM_APP + 3, 0, 0);
  PostMessageA(nullptr, WM_USER + 4, 0, 0);
  MSG msg;
  ASSERT_TRUE(PeekMessageA(&msg, b, 0, 0, PM_REMOVE));  // the window's children count too
  EXPECT_EQ(msg.hwnd, child);
  // WM_USER + 1 and WM_USER + 4 lie below WM_APP, so the filter passes over them although the
  // first was posted earlier.
  ASSERT_TRUE(PeekMessageA(&msg, nullptr, WM_APP, WM_APP + 10, PM_REMOVE));
  EXPECT_EQ(msg.message, static_cast<UINT>(WM_APP + 3));
  ASSERT_TRUE(PeekMessageA(&msg, reinterpret_cast<HWND>(-1), 0, 0, PM_NOREMOVE));  // thread messages only
  EXPECT_EQ(msg.message, static_cast<UINT>(WM_USER + 4));
  // The child's message and the WM_APP one were removed, while PM_NOREMOVE left WM_USER + 4 in
  // place, so two remain in the order they were posted.
  EXPECT_EQ(Dispatched(), (std::vector<UINT>{WM_USER + 1, WM_USER + 4}));
  // An invalid window gives -1, which is not zero; a loop that tests only for nonzero would not
  // stop on it.
  EXPECT_EQ(GetMessageA(&msg, reinterpret_cast<HWND>(0x7FFF0001), 0, 0), -1);
}

TEST_F(Queues, ThreadMessagesNeedAThreadWithAQueue) {
  DWORD bare = 0;
  // This thread ends without calling any message function, so its ID never had a queue to post to.
  std::thread([&] { bare = GetCurrentThreadId(); }).join();
  SetLastError(0);
  EXPECT_FALSE(PostThreadMessageA(bare, WM_USER, 0, 0));
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_THREAD_ID));
  EXPECT_TRUE(PostThreadMessageA(GetCurrentThreadId(), WM_USER + 9, 1, 2));
  MSG msg;
  ASSERT_TRUE(PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE));
  EXPECT_EQ(msg.hwnd, nullptr);
  EXPECT_EQ(msg.message, static_cast<UINT>(WM_USER + 9));
}

TEST_F(Queues, RegisteredMessagesAreOnePerName) {
  UINT first = RegisterWindowMessageA("KorvaneRefresh");
  // Registered messages are numbered from 0xC000 up, clear of the WM_USER and WM_APP ranges. Names
  // are matched without regard to case, and an empty name is refused with 0.
  EXPECT_GE(first, 0xC000u);
  EXPECT_EQ(RegisterWindowMessageA("korvanerefresh"), first);
  EXPECT_NE(RegisterWindowMessageA("KorvaneOther"), first);
  EXPECT_EQ(RegisterWindowMessageA(""), 0u);
}

}  // namespace
}  // namespace korvane::user::test
