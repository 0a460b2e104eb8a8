/*
 * Holds a pool's single thread on a promise so that its one-place queue fills predictably.
 */
#include "korweb/worker_pool.h"

#include <gtest/gtest.h>

#include <atomic>
#include <future>

namespace korweb {
namespace KORVANE_FILE_NAMESPACE {

TEST(KorwebWorkerPool, AFullQueueRefusesAndStopRunsWhatWasQueued) {
  KcWorkerPool pool(1, 1);
  std::promise<void> release;
  std::shared_future<void> released = release.get_future().share();
  std::promise<void> started;
  std::atomic<int> ran{0};
  ASSERT_TRUE(pool.Submit([&] {
    started.set_value();
    released.wait();
    ++ran;
  }));
  // Until the first task has left the queue, the second could be refused.
  started.get_future().wait();
  EXPECT_TRUE(pool.Submit([&] { ++ran; }));   // queued behind the busy thread
  EXPECT_FALSE(pool.Submit([&] { ++ran; }));  // the queue is full
  // Comes before Stop, which has to outlast the blocked task for both increments to count.
  release.set_value();
  pool.Stop();
  EXPECT_EQ(ran.load(), 2);
  EXPECT_FALSE(pool.Submit([&] { ++ran; }));
}

}  // namespace
}  // namespace korweb
