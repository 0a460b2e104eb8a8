/*
 * Checks the synchronisation classes by taking them through CSingleLock and CMultiLock. Nearly
 * every attempt uses a timeout of 0, so a busy object shows up as a failed Lock at once and no
 * test has to sleep. Where ownership belongs to a thread, a second thread makes the attempt and is
 * joined before its result is read.
 */
#include "platform/afx/sync_objects.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>
#include <vector>

#include "platform/kernel/errors.h"
#include "platform/kernel/sync.h"

namespace KORVANE_FILE_NAMESPACE {

TEST(SyncObjects, CriticalSectionIsRecursiveAndExcludesOtherThreads) {
  CCriticalSection section;
  int counter = 0;
  std::vector<std::thread> threads;
  for (int t = 0; t < 4; ++t)
    threads.emplace_back([&] {
      for (int i = 0; i < 1000; ++i) {
        CSingleLock outer(&section, TRUE);
        CSingleLock inner(&section, TRUE);  // taken again by its owner
        // A plain int on purpose: only the section guards it, so a lost update would leave the
        // total below 4 * 1000.
        ++counter;
      }
    });
  for (std::thread& t : threads) t.join();
  EXPECT_EQ(counter, 4000);
}

TEST(SyncObjects, EventsAndSingleLockTimeOuts) {
  CEvent manual(FALSE, TRUE);
  // Without TRUE as second argument the constructor takes nothing; the Lock calls below do.
  CSingleLock lock(&manual);
  EXPECT_FALSE(lock.Lock(0));
  EXPECT_FALSE(lock.IsLocked());
  manual.SetEvent();
  EXPECT_TRUE(lock.Lock(0));
  EXPECT_TRUE(lock.Unlock());
  EXPECT_TRUE(lock.Lock(0));  // a manual-reset event stays set
  lock.Unlock();
  manual.ResetEvent();
  EXPECT_FALSE(lock.Lock(0));

  CEvent automatic(TRUE);  // set, auto-reset
  CSingleLock first(&automatic);
  EXPECT_TRUE(first.Lock(0));
  // The successful wait of the first lock has reset the event, so nothing is left for this one.
  CSingleLock second(&automatic);
  EXPECT_FALSE(second.Lock(0));
}

TEST(SyncObjects, SemaphoreCountsAndMutexOwnership) {
  CSemaphore semaphore(2, 2);
  CSingleLock a(&semaphore), b(&semaphore), c(&semaphore);
  EXPECT_TRUE(a.Lock(0));
  EXPECT_TRUE(b.Lock(0));
  EXPECT_FALSE(c.Lock(0));
  a.Unlock();
  EXPECT_TRUE(c.Lock(0));

  CMutex mutex(TRUE);  // owned by this thread
  // Starts as the opposite of the expected result, so the check passes only if the thread really
  // ran and stored false.
  std::atomic<bool> taken{true};
  std::thread other([&] {
    CSingleLock lock(&mutex);
    taken = lock.Lock(0) != FALSE;
  });
  other.join();
  EXPECT_FALSE(taken);
  EXPECT_TRUE(mutex.Unlock());
  std::thread again([&] {
    CSingleLock lock(&mutex);
    taken = lock.Lock(0) != FALSE;
  });
  again.join();
  EXPECT_TRUE(taken);
}

TEST(SyncObjects, NamedMutexesShareOneObject) {
  CMutex first(FALSE, "korvane-afx-test-mutex");
  CMutex second(FALSE, "korvane-afx-test-mutex");
  CSingleLock lock(&first, TRUE);
  std::atomic<bool> taken{true};
  std::thread other([&] {
    CSingleLock lock2(&second);
    taken = lock2.Lock(0) != FALSE;
  });
  other.join();
  EXPECT_FALSE(taken);
}

TEST(SyncObjects, MultiLockTakesAnyOrAll) {
  CEvent one(FALSE, TRUE), two(FALSE, TRUE);
  CSemaphore semaphore(1, 1);
  CSyncObject* objects[] = {&one, &two, &semaphore};
  {
    CMultiLock lock(objects, 3);
    EXPECT_EQ(lock.Lock(0, TRUE), static_cast<DWORD>(WAIT_TIMEOUT));
    // The failed wait for all three must not have used up the semaphore's single count, or this
    // wait for any could not get it. Index 2 is the semaphore's place in the array.
    EXPECT_EQ(lock.Lock(0, FALSE), WAIT_OBJECT_0 + 2);
    EXPECT_TRUE(lock.IsLocked(2));
    EXPECT_FALSE(lock.IsLocked(0));
  }  // gives the semaphore back
  one.SetEvent();
  two.SetEvent();
  CMultiLock all(objects, 3);
  EXPECT_EQ(all.Lock(0, TRUE), WAIT_OBJECT_0);
  EXPECT_TRUE(all.IsLocked(0) && all.IsLocked(1) && all.IsLocked(2));
}

}  // namespace
