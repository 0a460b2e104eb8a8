/*
 * Gives a thread its message queue on first use and lets other threads find it by thread id to
 * post messages, input, paint signals or tasks. A producer changes the queue under its mutex and
 * then notifies it with the QS_ bit for that kind of work. The owning thread drains sent messages
 * and tasks, running each one with the mutex released. When the thread ends, a thread-local holder
 * marks the queue dead, releases waiting senders and removes it from the registry.
 */
#include "platform/user/thread_queue.h"

#include <map>

#include "platform/kernel/sync.h"
#include "platform/user/display/display_backend.h"
#include "platform/user/message_queue.h"
#include "platform/user/window_lifecycle.h"
#include "platform/user/window_object.h"

namespace korvane::user {
namespace {

class QueueRegistry {
 public:
  static QueueRegistry& Instance() {
    static QueueRegistry* registry = new QueueRegistry;  // never destroyed: threads end after statics
    return *registry;
  }

  void Add(const std::shared_ptr<MessageQueue>& queue) {
    std::lock_guard lock(mutex_);
    queues_[queue->threadId] = queue;
  }
  void Remove(DWORD threadId) {
    std::lock_guard lock(mutex_);
    queues_.erase(threadId);
  }
  // Returns shared ownership, so a queue found here stays valid memory even if its thread ends
  // meanwhile; `alive` then tells the caller that it takes no more work. An unknown id gives null.
  std::shared_ptr<MessageQueue> Find(DWORD threadId) {
    std::lock_guard lock(mutex_);
    auto found = queues_.find(threadId);
    return found == queues_.end() ? nullptr : found->second;
  }

 private:
  std::mutex mutex_;
  std::map<DWORD, std::shared_ptr<MessageQueue>> queues_;
};

// Ends the queue when its thread ends: senders waiting on it are released,
// and the thread's windows leave the tree.
void EndQueue(const std::shared_ptr<MessageQueue>& queue) {
  std::deque<std::shared_ptr<SentMessage>> pending;
  {
    std::lock_guard lock(queue->mutex);
    // Cleared under the same mutex that PostToQueue, QueueInput and RunOnThread hold while testing
    // it, so none of them can add work after the lists are emptied.
    queue->alive = false;
    pending.swap(queue->incoming);
    queue->sentWaiting = false;
    queue->posted.clear();
    queue->input.clear();
    queue->timers.clear();
    queue->tasks.clear();
    queue->tasksWaiting = false;
  }
  // The queue's own mutex is already released here, so no two queue mutexes are held at once and
  // threads finishing each other's messages cannot deadlock. `result` is not written: the sender
  // sees only that the wait is over.
  for (auto& sent : pending) {
    std::lock_guard lock(sent->sender->mutex);
    sent->done = true;
    sent->sender->wake.notify_all();
  }
  QueueRegistry::Instance().Remove(queue->threadId);
  DropWindowsOfThread(queue->threadId);
  // The thread presents no more: its windows leave the screen now (a splash
  // screen's thread ends right after it destroys its window).
  PresentEndedQueue(*queue);
}

struct QueueHolder {
  std::shared_ptr<MessageQueue> queue;
  ~QueueHolder() {
    if (queue) EndQueue(queue);
  }
};

thread_local QueueHolder t_queue;
thread_local DWORD t_threadId = 0;

}  // namespace

DWORD CurrentThreadId() {
  if (t_threadId == 0) t_threadId = GetCurrentThreadId();
  return t_threadId;
}

std::shared_ptr<MessageQueue> CurrentQueueShared() {
  if (!t_queue.queue) {
    t_queue.queue = std::make_shared<MessageQueue>(CurrentThreadId());
    QueueRegistry::Instance().Add(t_queue.queue);
  }
  return t_queue.queue;
}

// The reference is good only while the calling thread lives; use CurrentQueueShared to keep the
// queue longer.
MessageQueue& CurrentQueue() {
  if (!t_queue.queue) CurrentQueueShared();
  return *t_queue.queue;
}

std::shared_ptr<MessageQueue> QueueOfThread(DWORD threadId) {
  return QueueRegistry::Instance().Find(threadId);
}

void SignalPaint(MessageQueue& queue) {
  std::lock_guard lock(queue.mutex);
  queue.paintHint = true;
  ++queue.paintSignals;
  queue.Notify(QS_PAINT);
}

bool PostToQueue(MessageQueue& queue, const MSG& msg) {
  std::lock_guard lock(queue.mutex);
  if (!queue.alive) return false;
  queue.posted.push_back(msg);
  queue.Notify(QS_POSTMESSAGE);
  return true;
}

void QueueInput(MessageQueue& queue, const InputEvent& event) {
  std::lock_guard lock(queue.mutex);
  if (!queue.alive) return;
  // Only neighbouring moves merge, which keeps their order relative to clicks and keys: move A,
  // move B, button down, move C is stored as B, button down, C.
  if (event.kind == InputEvent::Kind::MouseMove && !queue.input.empty() &&
      queue.input.back().kind == InputEvent::Kind::MouseMove) {
    queue.input.back() = event;
  } else {
    queue.input.push_back(event);
  }
  bool mouse = event.kind != InputEvent::Kind::KeyDown && event.kind != InputEvent::Kind::KeyUp;
  queue.Notify(mouse ? (event.kind == InputEvent::Kind::MouseMove ? QS_MOUSEMOVE : QS_MOUSEBUTTON)
                     : QS_KEY);
}

void HandleIncomingSent(MessageQueue& queue) {
  for (;;) {
    std::shared_ptr<SentMessage> sent;
    {
      std::lock_guard lock(queue.mutex);
      if (queue.incoming.empty()) return;
      sent = std::move(queue.incoming.front());
      queue.incoming.pop_front();
      queue.sentWaiting = !queue.incoming.empty();
    }
    ++queue.handlingSent;
    // Called without the mutex, since the window's code may post to this queue or handle further
    // sent messages itself.
    LRESULT result = CallWindowDirect(sent->hwnd, sent->message, sent->wParam, sent->lParam);
    --queue.handlingSent;
    std::lock_guard lock(sent->sender->mutex);
    sent->result = result;
    sent->done = true;
    sent->sender->wake.notify_all();
  }
}

bool RunOnThread(MessageQueue& queue, std::function<void()> task) {
  std::lock_guard lock(queue.mutex);
  if (!queue.alive) return false;
  queue.tasks.push_back(std::move(task));
  queue.tasksWaiting = true;
  queue.Notify(QS_SENDMESSAGE);
  return true;
}

void RunThreadTasks(MessageQueue& queue) {
  // The flag lets the usual empty case skip the mutex. A task that queues another sets it again,
  // so the new task runs in this same loop.
  while (queue.tasksWaiting.load(std::memory_order_acquire)) {
    std::function<void()> task;
    {
      std::lock_guard lock(queue.mutex);
      if (queue.tasks.empty()) {
        queue.tasksWaiting = false;
        return;
      }
      task = std::move(queue.tasks.front());
      queue.tasks.pop_front();
      queue.tasksWaiting = !queue.tasks.empty();
    }
    task();
  }
}

}  // namespace korvane::user
