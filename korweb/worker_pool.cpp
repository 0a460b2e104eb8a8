/*
 * Runs submitted jobs on a fixed set of threads sharing one bounded queue under m_lock. Submit
 * adds at the back and Run takes from the front; Stop wakes all threads and joins them.
 */
#include "korweb/worker_pool.h"

namespace korweb {

KcWorkerPool::KcWorkerPool(size_t threads, size_t queueLimit) : m_queueLimit(queueLimit) {
  for (size_t i = 0; i < threads; ++i) m_threads.emplace_back([this] { Run(); });
}

KcWorkerPool::~KcWorkerPool() { Stop(); }

bool KcWorkerPool::Submit(std::function<void()> job) {
  {
    std::lock_guard<std::mutex> guard(m_lock);
    if (m_stopping || m_queue.size() >= m_queueLimit) return false;
    m_queue.push_back(std::move(job));
  }
  m_wake.notify_one();
  return true;
}

void KcWorkerPool::Stop() {
  {
    std::lock_guard<std::mutex> guard(m_lock);
    m_stopping = true;
  }
  m_wake.notify_all();
  for (std::thread& thread : m_threads)
    if (thread.joinable()) thread.join();
  m_threads.clear();
}

void KcWorkerPool::Run() {
  while (true) {
    std::function<void()> job;
    {
      std::unique_lock<std::mutex> guard(m_lock);
      m_wake.wait(guard, [this] { return m_stopping || !m_queue.empty(); });
      // Empty after the wait means stopping; jobs still queued are run first.
      if (m_queue.empty()) return;
      job = std::move(m_queue.front());
      m_queue.pop_front();
    }
    // Runs without the lock, so other threads can go on.
    job();
  }
}

}  // namespace korweb
