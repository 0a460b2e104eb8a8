/*
 * Runs passes over a list of documents on one worker thread, which sleeps on m_wake between them.
 * m_lock guards the list and the flags; each entry's own mutex is held during its document's
 * check, so the list stays usable meanwhile. Pass works on a copy of the list and breaks off when
 * the list changes or a stop is requested.
 */
#include "client/korbench/shell/file_monitor.h"

#include <algorithm>
#include <chrono>

#include "client/korbench/project/project_doc.h"
#include "platform/kernel/busy_register.h"

KcFileMonitor::KcFileMonitor() = default;

KcFileMonitor::~KcFileMonitor() { Stop(true); }

bool KcFileMonitor::Start() {
  std::unique_lock<std::mutex> lock(m_lock);
  if (m_running) return !m_stopRequested;
  // The worker before has ended: its thread is joined at once.
  if (m_worker.joinable()) m_worker.join();
  m_stopRequested = false;
  m_running = true;
  try {
    m_worker = std::thread(&KcFileMonitor::Run, this);
  } catch (const std::system_error&) {
    m_running = false;
    return false;
  }
  return true;
}

void KcFileMonitor::Stop(bool wait) {
  std::thread ending;
  {
    std::lock_guard<std::mutex> lock(m_lock);
    m_stopRequested = true;
    m_wake.notify_all();
    // The thread is moved out so that the join happens without m_lock, which the worker needs in
    // order to see the request and end.
    if (wait && m_worker.joinable()) ending = std::move(m_worker);
  }
  if (ending.joinable()) ending.join();
}

bool KcFileMonitor::IsRunning() const {
  std::lock_guard<std::mutex> lock(m_lock);
  return m_running && !m_stopRequested;
}

void KcFileMonitor::AddDocument(KcProjectDoc* document) {
  if (document == nullptr) return;
  auto entry = std::make_shared<Entry>();
  entry->document = document;
  std::lock_guard<std::mutex> lock(m_lock);
  m_entries.push_back(std::move(entry));
  m_changed = true;
}

void KcFileMonitor::RemoveDocument(KcProjectDoc* document) {
  std::shared_ptr<Entry> removed;
  {
    std::lock_guard<std::mutex> lock(m_lock);
    auto found = std::find_if(m_entries.begin(), m_entries.end(),
                              [&](const std::shared_ptr<Entry>& entry) { return entry->document == document; });
    if (found == m_entries.end()) return;
    removed = *found;
    m_entries.erase(found);
    m_changed = true;
  }
  // A check of the document that runs now ends first; none starts after.
  std::lock_guard<std::mutex> checking(removed->checking);
  // The worker may still hold this entry in its copied list; the flag makes it pass over the
  // document.
  removed->watched = false;
}

void KcFileMonitor::Wake() {
  std::lock_guard<std::mutex> lock(m_lock);
  m_wake.notify_all();
}

int KcFileMonitor::GetPassCount() const {
  std::lock_guard<std::mutex> lock(m_lock);
  return m_passes;
}

void KcFileMonitor::SetInterval(int milliseconds) {
  std::lock_guard<std::mutex> lock(m_lock);
  m_interval = milliseconds;
}

void KcFileMonitor::Run() {
  std::unique_lock<std::mutex> lock(m_lock);
  while (!m_stopRequested) {
    lock.unlock();
    Pass();
    lock.lock();
    ++m_passes;
    if (m_stopRequested) break;
    // The stop flag is tested and the wait begun under one hold of m_lock, so a Stop cannot fall
    // between them and go unnoticed for a whole interval.
    m_wake.wait_for(lock, std::chrono::milliseconds(m_interval));
  }
  // The worker's last act under m_lock: Start joins with the lock held, so the thread must not
  // need it again.
  m_running = false;
}

void KcFileMonitor::Pass() {
  std::vector<std::shared_ptr<Entry>> entries;
  {
    std::lock_guard<std::mutex> lock(m_lock);
    entries = m_entries;
    m_changed = false;
  }
  korvane::BusyScope busy("file monitor");
  for (const std::shared_ptr<Entry>& entry : entries) {
    {
      std::lock_guard<std::mutex> lock(m_lock);
      // The documents not reached wait for the next pass, which copies the list afresh.
      if (m_changed || m_stopRequested) return;
    }
    std::lock_guard<std::mutex> checking(entry->checking);
    if (entry->watched) entry->document->CheckFilesChanged();
  }
}
