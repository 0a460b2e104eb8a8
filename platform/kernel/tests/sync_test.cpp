/*
 * Checks Windows-style waits, events, semaphores, mutexes, threads, critical sections, interlocked
 * calls and handles by the results a caller sees. Tests on the fixture use a manual clock, so a
 * positive time-out runs out when the test advances it, and a folder of their own for lock files.
 * A test with blocked threads first waits until the clock counts them as waiting, then signals or
 * advances, then joins. The two-process tests hand control over with one-way signals, so that each
 * side goes on only when the other has reached a known state.
 */
#include "platform/kernel/sync.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <memory>
#include <string>
#include <thread>

#include "platform/kernel/errors.h"
#include "platform/kernel/tests/kernel_test_support.h"

namespace KORVANE_FILE_NAMESPACE {

using korvane::testing::FinishChild;
using korvane::testing::ProcessSignal;
using korvane::testing::StartChild;

// Spins (yielding) until the condition holds; false when it does not within
// a generous bound, so that a fault fails the test instead of hanging it.
template <class Condition>
bool Eventually(Condition condition) {
  // Measured in real time, not on the manual clock, so the bound runs out even while the test's
  // clock stands still.
  const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(30);
  while (!condition()) {
    if (std::chrono::steady_clock::now() > giveUp) return false;
    std::this_thread::yield();
  }
  return true;
}

// Waits run on a manual clock that the test moves.
class SyncTest : public ::testing::Test {
 protected:
  void SetUp() override { korvane::SetClock(m_clock); }
  // Takes the clock out again before the fixture, and with it the test's own pointer to the clock,
  // is destroyed.
  void TearDown() override { korvane::SetClock(nullptr); }

  // Call this before advancing the clock or signalling. A 100 ms wait that began only after
  // Advance(99) would end at 199 instead of 100, and a pulse sent too early would reach nobody.
  bool WaitersAre(int count) {
    return Eventually([&] { return m_clock->WaitingThreads() == count; });
  }

  korvane::testing::ScopedTestFolder m_folder;  // for the lock files of named mutexes
  std::shared_ptr<korvane::ManualClock> m_clock = std::make_shared<korvane::ManualClock>();
};

// The process id keeps apart test programs that run at the same time, the tick count successive
// runs that get the same id. Two-process tests build the name before starting the child, so that
// both sides use the same one.
std::string UniqueName(const char* what) {
  return std::string("korvane-test-") + what + "-" + std::to_string(GetCurrentProcessId()) + "-" +
         std::to_string(GetTickCount64());
}

// Both waits start at clock 0, with deadlines at 100 and 300. The clock moves to 99, short of
// both, and then to 200, which is past the first deadline only.
TEST_F(SyncTest, WaitTimesOutWhenTheClockPassesTheDeadline) {
  HANDLE event = CreateEventA(nullptr, TRUE, FALSE, nullptr);
  std::atomic<DWORD> shortResult{0}, longResult{0};
  std::thread shortWaiter([&] { shortResult = WaitForSingleObject(event, 100); });
  std::thread longWaiter([&] { longResult = WaitForSingleObject(event, 300); });
  ASSERT_TRUE(WaitersAre(2));

  m_clock->Advance(99);
  ASSERT_TRUE(WaitersAre(2));  // both looked at the time and went back to sleep
  m_clock->Advance(101);
  shortWaiter.join();
  EXPECT_EQ(shortResult, WAIT_TIMEOUT);
  ASSERT_TRUE(WaitersAre(1));  // the longer wait looked and goes on

  // The clock still stands at 200, so the longer wait ends by the signal and not by its deadline.
  SetEvent(event);
  longWaiter.join();
  EXPECT_EQ(longResult, WAIT_OBJECT_0);
  CloseHandle(event);
}

TEST_F(SyncTest, ZeroTimeOutNeverBlocks) {
  HANDLE event = CreateEventA(nullptr, FALSE, FALSE, nullptr);
  EXPECT_EQ(WaitForSingleObject(event, 0), WAIT_TIMEOUT);
  SetEvent(event);
  // This wait succeeds and uses up the signal, which is why the same call on the next line times
  // out.
  EXPECT_EQ(WaitForSingleObject(event, 0), WAIT_OBJECT_0);
  EXPECT_EQ(WaitForSingleObject(event, 0), WAIT_TIMEOUT);  // auto-reset
  CloseHandle(event);
}

// A successful wait leaves a manual-reset event signalled, so two waits in a row succeed and only
// ResetEvent makes the third time out.
TEST_F(SyncTest, ManualResetEventsStaySignalled) {
  HANDLE event = CreateEventA(nullptr, TRUE, TRUE, nullptr);
  EXPECT_EQ(WaitForSingleObject(event, 0), WAIT_OBJECT_0);
  EXPECT_EQ(WaitForSingleObject(event, 0), WAIT_OBJECT_0);
  ResetEvent(event);
  EXPECT_EQ(WaitForSingleObject(event, 0), WAIT_TIMEOUT);
  CloseHandle(event);
}

TEST_F(SyncTest, AutoResetEventReleasesOneWaiterPerSignal) {
  HANDLE event = CreateEventA(nullptr, FALSE, FALSE, nullptr);
  std::atomic<int> released{0};
  auto waiter = [&] {
    if (WaitForSingleObject(event, INFINITE) == WAIT_OBJECT_0) ++released;
  };
  std::thread first(waiter), second(waiter);
  ASSERT_TRUE(WaitersAre(2));
  SetEvent(event);
  // The first signal must be taken before the second is sent. An auto-reset event holds at most
  // one signal, so two quick calls could merge into one and leave a thread waiting for ever at its
  // join.
  ASSERT_TRUE(Eventually([&] { return released == 1; }));
  // One thread still waits, yet the event is unsignalled: the released thread consumed the signal.
  EXPECT_EQ(WaitForSingleObject(event, 0), WAIT_TIMEOUT);
  SetEvent(event);
  first.join();
  second.join();
  EXPECT_EQ(released, 2);
  CloseHandle(event);
}

TEST_F(SyncTest, PulseReleasesTheWaitersOfTheMomentAndLeavesTheEventReset) {
  HANDLE event = CreateEventA(nullptr, TRUE, FALSE, nullptr);
  PulseEvent(event);  // nobody waits: nothing is kept
  EXPECT_EQ(WaitForSingleObject(event, 0), WAIT_TIMEOUT);

  std::atomic<int> released{0};
  auto waiter = [&] {
    if (WaitForSingleObject(event, INFINITE) == WAIT_OBJECT_0) ++released;
  };
  std::thread first(waiter), second(waiter);
  // Both threads must already be waiting here. A pulse leaves nothing behind, so a thread arriving
  // later would wait without end and the join would hang.
  ASSERT_TRUE(WaitersAre(2));
  PulseEvent(event);
  first.join();
  second.join();
  EXPECT_EQ(released, 2);
  EXPECT_EQ(WaitForSingleObject(event, 0), WAIT_TIMEOUT);
  CloseHandle(event);
}

// The count starts at 1 with a maximum of 2. One wait brings it to 0, and the release of 2 reports
// the previous count 0 and fills it to 2.
TEST_F(SyncTest, SemaphoresCountAndRefuseTooManyPosts) {
  HANDLE semaphore = CreateSemaphoreA(nullptr, 1, 2, nullptr);
  EXPECT_EQ(WaitForSingleObject(semaphore, 0), WAIT_OBJECT_0);
  EXPECT_EQ(WaitForSingleObject(semaphore, 0), WAIT_TIMEOUT);
  LONG previous = -1;
  EXPECT_TRUE(ReleaseSemaphore(semaphore, 2, &previous));
  EXPECT_EQ(previous, 0);
  // One more would make 3, above the maximum of 2. The refused release must not change the count,
  // so exactly two of the three waits below succeed.
  EXPECT_FALSE(ReleaseSemaphore(semaphore, 1, &previous));
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_TOO_MANY_POSTS));
  EXPECT_EQ(WaitForSingleObject(semaphore, 0), WAIT_OBJECT_0);
  EXPECT_EQ(WaitForSingleObject(semaphore, 0), WAIT_OBJECT_0);
  EXPECT_EQ(WaitForSingleObject(semaphore, 0), WAIT_TIMEOUT);
  // An initial count above the maximum is refused at creation, with no handle returned.
  EXPECT_EQ(CreateSemaphoreA(nullptr, 3, 2, nullptr), nullptr);
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_PARAMETER));
  CloseHandle(semaphore);
}

// Ownership belongs to a thread, so the attempts of a non-owner run on threads of their own. Each
// is joined at once, which lets the plain result variables be read here without atomics.
TEST_F(SyncTest, MutexesAreRecursiveForTheirOwnerOnly) {
  HANDLE mutex = CreateMutexA(nullptr, TRUE, nullptr);
  EXPECT_EQ(WaitForSingleObject(mutex, 0), WAIT_OBJECT_0);  // owned twice now
  DWORD otherWait = 0;
  BOOL otherRelease = TRUE;
  std::thread([&] {
    otherWait = WaitForSingleObject(mutex, 0);
    otherRelease = ReleaseMutex(mutex);
  }).join();
  EXPECT_EQ(otherWait, WAIT_TIMEOUT);
  EXPECT_FALSE(otherRelease);

  // The owner took the mutex twice, at creation and by the wait, so the count goes from 2 to 1
  // here and other threads stay locked out until the second release. The third has nothing left to
  // release.
  EXPECT_TRUE(ReleaseMutex(mutex));
  std::thread([&] { otherWait = WaitForSingleObject(mutex, 0); }).join();
  EXPECT_EQ(otherWait, WAIT_TIMEOUT);  // still owned once
  EXPECT_TRUE(ReleaseMutex(mutex));
  EXPECT_FALSE(ReleaseMutex(mutex));
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_NOT_OWNER));
  CloseHandle(mutex);
}

TEST_F(SyncTest, AMutexWhoseOwnerEndsIsAbandoned) {
  HANDLE mutex = CreateMutexA(nullptr, FALSE, nullptr);
  // The thread ends without releasing the mutex. Joining it first matters, since the zero time-out
  // below gives the owner no time to finish.
  std::thread([&] { EXPECT_EQ(WaitForSingleObject(mutex, 0), WAIT_OBJECT_0); }).join();
  // WAIT_ABANDONED still grants ownership, so this thread has to release the mutex like after any
  // successful wait.
  EXPECT_EQ(WaitForSingleObject(mutex, 0), WAIT_ABANDONED);
  EXPECT_TRUE(ReleaseMutex(mutex));
  EXPECT_EQ(WaitForSingleObject(mutex, 0), WAIT_OBJECT_0);  // the mark is gone
  EXPECT_TRUE(ReleaseMutex(mutex));
  CloseHandle(mutex);
}

// The result is WAIT_OBJECT_0 plus the index. With events 1 and 2 set it is 1, and once event 0 is
// set as well it is 0. The events are manual-reset, so the first wait does not use up a signal.
TEST_F(SyncTest, WaitAnyGivesTheLowestSignalledIndex) {
  HANDLE events[3] = {CreateEventA(nullptr, TRUE, FALSE, nullptr), CreateEventA(nullptr, TRUE, TRUE, nullptr),
                      CreateEventA(nullptr, TRUE, TRUE, nullptr)};
  EXPECT_EQ(WaitForMultipleObjects(3, events, FALSE, 0), WAIT_OBJECT_0 + 1);
  SetEvent(events[0]);
  EXPECT_EQ(WaitForMultipleObjects(3, events, FALSE, 0), WAIT_OBJECT_0);
  for (HANDLE event : events) CloseHandle(event);
}

TEST_F(SyncTest, WaitAllTakesEveryObjectAtOnceOrNone) {
  HANDLE semaphore = CreateSemaphoreA(nullptr, 1, 1, nullptr);
  HANDLE event = CreateEventA(nullptr, FALSE, FALSE, nullptr);
  HANDLE both[2] = {semaphore, event};
  EXPECT_EQ(WaitForMultipleObjects(2, both, TRUE, 0), WAIT_TIMEOUT);
  EXPECT_EQ(WaitForSingleObject(semaphore, 0), WAIT_OBJECT_0);  // not taken by the failed wait
  // Puts back the count that the check above took, so that only the event is missing for the next
  // wait on both.
  ReleaseSemaphore(semaphore, 1, nullptr);

  std::atomic<DWORD> result{0};
  // The clock is not advanced during this wait, so its 500 ms cannot run out and only the event
  // can complete it.
  std::thread waiter([&] { result = WaitForMultipleObjects(2, both, TRUE, 500); });
  ASSERT_TRUE(WaitersAre(1));
  SetEvent(event);
  waiter.join();
  EXPECT_EQ(result, WAIT_OBJECT_0);
  // The successful wait took both: the semaphore is back at 0 and the auto-reset event is
  // unsignalled.
  EXPECT_EQ(WaitForSingleObject(semaphore, 0), WAIT_TIMEOUT);
  EXPECT_EQ(WaitForSingleObject(event, 0), WAIT_TIMEOUT);

  // A wait for all objects refuses the same handle given twice.
  HANDLE twice[2] = {event, event};
  EXPECT_EQ(WaitForMultipleObjects(2, twice, TRUE, 0), WAIT_FAILED);
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_PARAMETER));
  CloseHandle(semaphore);
  CloseHandle(event);
}

TEST_F(SyncTest, WaitsFailOnHandlesThatAreNotOpen) {
  HANDLE event = CreateEventA(nullptr, FALSE, FALSE, nullptr);
  // No handle is created after this close, since a new one might be given the same number and make
  // the old value valid again.
  CloseHandle(event);
  EXPECT_EQ(WaitForSingleObject(event, 0), WAIT_FAILED);
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_HANDLE));
  EXPECT_FALSE(CloseHandle(event));
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_HANDLE));
}

// Writes through the parameter, so the DWORD it points at must outlive the thread. The exit code 7
// is just a value that differs from STILL_ACTIVE.
DWORD WINAPI ReportThreadId(LPVOID parameter) {
  *static_cast<DWORD*>(parameter) = GetCurrentThreadId();
  return 7;
}

TEST_F(SyncTest, ThreadsRunSuspendedUntilResumedAndSignalTheirEnd) {
  DWORD seenId = 0, createdId = 0;
  HANDLE thread = CreateThread(nullptr, 0, ReportThreadId, &seenId, CREATE_SUSPENDED, &createdId);
  ASSERT_NE(thread, nullptr);
  DWORD exitCode = 0;
  EXPECT_TRUE(GetExitCodeThread(thread, &exitCode));
  EXPECT_EQ(exitCode, STILL_ACTIVE);
  EXPECT_EQ(WaitForSingleObject(thread, 0), WAIT_TIMEOUT);
  // ResumeThread returns the suspend count from before the call: 1 means that the thread was
  // suspended once and now runs.
  EXPECT_EQ(ResumeThread(thread), 1u);
  EXPECT_EQ(WaitForSingleObject(thread, INFINITE), WAIT_OBJECT_0);
  EXPECT_TRUE(GetExitCodeThread(thread, &exitCode));
  EXPECT_EQ(exitCode, 7u);
  // Reading seenId is free of a race because the wait above saw the thread end.
  EXPECT_EQ(seenId, createdId);
  EXPECT_NE(createdId, GetCurrentThreadId());
  CloseHandle(thread);
}

TEST(CriticalSection, IsRecursiveAndExcludesOtherThreads) {
  CRITICAL_SECTION section;
  InitializeCriticalSection(&section);
  EnterCriticalSection(&section);
  EXPECT_TRUE(TryEnterCriticalSection(&section));
  BOOL otherEntered = TRUE;
  // Tried from another thread, because the owner's own attempt would succeed by recursion.
  std::thread([&] { otherEntered = TryEnterCriticalSection(&section); }).join();
  EXPECT_FALSE(otherEntered);
  LeaveCriticalSection(&section);
  LeaveCriticalSection(&section);
  std::thread([&] {
    otherEntered = TryEnterCriticalSection(&section);
    // The thread that entered must also leave, so that nobody owns the section when it is deleted.
    if (otherEntered) LeaveCriticalSection(&section);
  }).join();
  EXPECT_TRUE(otherEntered);
  DeleteCriticalSection(&section);
}

// Increment and decrement return the new value, the exchange calls the old one. The value runs 5,
// 6, 5, 9, 12, stays 12 when compared with 99, and becomes 1 when compared with 12.
TEST(Interlocked, ReturnWhatWindowsReturns) {
  LONG value = 5;
  EXPECT_EQ(InterlockedIncrement(&value), 6);
  EXPECT_EQ(InterlockedDecrement(&value), 5);
  EXPECT_EQ(InterlockedExchange(&value, 9), 5);
  EXPECT_EQ(InterlockedExchangeAdd(&value, 3), 9);
  EXPECT_EQ(value, 12);
  EXPECT_EQ(InterlockedCompareExchange(&value, 1, 99), 12);  // no match: unchanged
  EXPECT_EQ(InterlockedCompareExchange(&value, 1, 12), 12);
  EXPECT_EQ(value, 1);

  int a = 0, b = 0;
  void* pointer = &a;
  // The new value comes before the comparand: the pointer holds &a, so &b is stored and the old &a
  // returned.
  EXPECT_EQ(InterlockedCompareExchangePointer(&pointer, &b, &a), &a);
  EXPECT_EQ(pointer, &b);
  EXPECT_EQ(InterlockedExchangePointer(&pointer, nullptr), &b);
  EXPECT_EQ(pointer, nullptr);
}

TEST_F(SyncTest, NamedObjectsShareOneNamespace) {
  const std::string name = UniqueName("event");
  HANDLE first = CreateEventA(nullptr, TRUE, FALSE, name.c_str());
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_SUCCESS));
  // The "Local\" prefix is not part of the name's identity, so this call opens the first event
  // again and reports that it already exists.
  HANDLE second = CreateEventA(nullptr, TRUE, FALSE, ("Local\\" + name).c_str());
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_ALREADY_EXISTS));
  HANDLE opened = OpenEventA(EVENT_ALL_ACCESS, FALSE, name.c_str());
  ASSERT_NE(opened, nullptr);
  SetEvent(first);
  EXPECT_EQ(WaitForSingleObject(second, 0), WAIT_OBJECT_0);
  EXPECT_EQ(WaitForSingleObject(opened, 0), WAIT_OBJECT_0);

  // Events and mutexes share their names, so a name in use by an event cannot create a mutex.
  EXPECT_EQ(CreateMutexA(nullptr, FALSE, name.c_str()), nullptr);
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_HANDLE));
  EXPECT_EQ(OpenEventA(EVENT_ALL_ACCESS, FALSE, UniqueName("missing").c_str()), nullptr);
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_FILE_NOT_FOUND));
  CloseHandle(first);
  CloseHandle(second);
  CloseHandle(opened);
}

TEST_F(SyncTest, DuplicatedHandlesNameTheSameObject) {
  HANDLE event = CreateEventA(nullptr, TRUE, FALSE, nullptr);
  HANDLE copy = nullptr;
  ASSERT_TRUE(DuplicateHandle(GetCurrentProcess(), event, GetCurrentProcess(), &copy, 0, FALSE,
                              DUPLICATE_SAME_ACCESS));
  EXPECT_NE(copy, event);
  // Closing the original first shows that the copy alone keeps the event alive.
  CloseHandle(event);
  SetEvent(copy);
  EXPECT_EQ(WaitForSingleObject(copy, 0), WAIT_OBJECT_0);
  CloseHandle(copy);
}

// Handles must be multiples of 4 below 65536, so that they fit where a program keeps them in few
// bits. No fixture is needed, as nothing here waits.
TEST(HandleTable, GivesSmallNumbersNotAddresses) {
  HANDLE event = CreateEventA(nullptr, FALSE, FALSE, nullptr);
  const auto value = reinterpret_cast<uintptr_t>(event);
  EXPECT_EQ(value % 4, 0u);
  EXPECT_LT(value, 0x10000u);
  CloseHandle(event);
}

TEST_F(SyncTest, NamedMutexIsSharedWithAnotherProcess) {
  const std::string name = UniqueName("mutex");
  ProcessSignal childOwns, parentDone;
  const pid_t child = StartChild([&] {
    childOwns.KeepSendingEnd();
    parentDone.KeepWaitingEnd();
    HANDLE mutex = CreateMutexA(nullptr, TRUE, name.c_str());
    // Success as the last error shows that the child created the mutex rather than opened an
    // existing one, so it owns it from the start.
    if (mutex == nullptr || GetLastError() != ERROR_SUCCESS) return false;
    childOwns.Send();
    parentDone.Wait();
    return ReleaseMutex(mutex) != FALSE;
  });
  childOwns.KeepWaitingEnd();
  parentDone.KeepSendingEnd();
  ASSERT_TRUE(childOwns.Wait());

  // Opening does not create, so this works only because the child still has the mutex open while
  // it waits for parentDone.
  HANDLE mutex = OpenMutexA(SYNCHRONIZE, FALSE, name.c_str());
  ASSERT_NE(mutex, nullptr);
  EXPECT_EQ(WaitForSingleObject(mutex, 0), WAIT_TIMEOUT);

  // A wait with a time-out on the clock ends when the clock passes it, even
  // while another process holds the mutex.
  std::atomic<DWORD> timedResult{0};
  std::thread timed([&] { timedResult = WaitForSingleObject(mutex, 1000); });
  ASSERT_TRUE(WaitersAre(1));
  // Advancing by exactly the time-out is enough: a wait whose deadline has been reached counts as
  // timed out.
  m_clock->Advance(1000);
  timed.join();
  EXPECT_EQ(timedResult, WAIT_TIMEOUT);

  parentDone.Send();
  // The child releases the mutex before it ends, so the result is a plain success and not
  // WAIT_ABANDONED.
  EXPECT_EQ(WaitForSingleObject(mutex, INFINITE), WAIT_OBJECT_0);
  // The child must have ended before the last check, or its handle could still keep the name
  // alive.
  EXPECT_EQ(FinishChild(child), 0);
  EXPECT_TRUE(ReleaseMutex(mutex));
  CloseHandle(mutex);
  EXPECT_EQ(OpenMutexA(SYNCHRONIZE, FALSE, name.c_str()), nullptr);  // nobody has it open now
}

TEST_F(SyncTest, NamedMutexOfADeadProcessIsReleasedAndAbandoned) {
  const std::string name = UniqueName("abandoned");
  ProcessSignal childOwns, parentOpened;
  const pid_t child = StartChild([&] {
    childOwns.KeepSendingEnd();
    parentOpened.KeepWaitingEnd();
    HANDLE own = CreateMutexA(nullptr, TRUE, name.c_str());
    childOwns.Send();
    // The child stays alive until the parent has opened the mutex. Otherwise the name could vanish
    // with the child, and the parent would create a new mutex that was never abandoned.
    parentOpened.Wait();
    return own != nullptr;  // and dies owning it
  });
  childOwns.KeepWaitingEnd();
  parentOpened.KeepSendingEnd();
  ASSERT_TRUE(childOwns.Wait());
  HANDLE mutex = CreateMutexA(nullptr, FALSE, name.c_str());
  ASSERT_NE(mutex, nullptr);
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_ALREADY_EXISTS));
  parentOpened.Send();
  ASSERT_EQ(FinishChild(child), 0);

  // The child has ended by now without releasing. This wait takes the mutex over and clears the
  // mark, so the next one gives WAIT_OBJECT_0.
  EXPECT_EQ(WaitForSingleObject(mutex, INFINITE), WAIT_ABANDONED);
  EXPECT_TRUE(ReleaseMutex(mutex));
  EXPECT_EQ(WaitForSingleObject(mutex, 0), WAIT_OBJECT_0);
  EXPECT_TRUE(ReleaseMutex(mutex));
  CloseHandle(mutex);

  // Once nobody has it open, the name starts afresh.
  mutex = CreateMutexA(nullptr, FALSE, name.c_str());
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_SUCCESS));
  EXPECT_EQ(WaitForSingleObject(mutex, 0), WAIT_OBJECT_0);
  EXPECT_TRUE(ReleaseMutex(mutex));
  CloseHandle(mutex);
}

}  // namespace
