// A fixed number of threads that run the requests which call the world data
// server (its calls block), with a bounded queue: when every thread is busy
// and the queue is full, Submit refuses and the caller answers "busy".
#pragma once

#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

namespace korweb {

class KcWorkerPool {
 public:
  KcWorkerPool(size_t threads, size_t queueLimit);
  ~KcWorkerPool();
  KcWorkerPool(const KcWorkerPool&) = delete;
  KcWorkerPool& operator=(const KcWorkerPool&) = delete;

  // False when the pool stops or its queue is full.
  bool Submit(std::function<void()> job);
  // Takes no more jobs, runs those queued, and ends the threads once they
  // are done (so every suspended connection is answered).
  void Stop();

 private:
  void Run();

  std::mutex m_lock;
  std::condition_variable m_wake;
  std::deque<std::function<void()>> m_queue;
  std::vector<std::thread> m_threads;
  size_t m_queueLimit;
  bool m_stopping = false;
};

}  // namespace korweb
