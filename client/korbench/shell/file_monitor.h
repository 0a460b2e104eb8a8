// KcFileMonitor: watches the files of the open worlds on a worker thread
// while the studio is the active application. Every 10 seconds (or when
// woken) the worker has each watched world compare the modification times
// of its files with those it read (KcProjectDoc::CheckFilesChanged), which
// marks a world changed on disk.
//
// The world project template adds each world it opens and removes each it
// closes, starts the monitor from its idle work while the studio is active
// and stops it (without waiting) when the studio is deactivated.
//
// The worker holds a reference to the entry of the world it checks; a world
// removed meanwhile is never checked after RemoveDocument returns, and
// RemoveDocument waits at most for a check that is running, which never
// waits for the user-interface thread: a world whose files are locked by
// that thread (a save) is skipped until the next pass. Start never waits:
// while a stopped worker is still ending it answers false, and the next
// idle pass starts again.
#pragma once

#include <condition_variable>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

class KcProjectDoc;

class KcFileMonitor {
 public:
  static constexpr int kIntervalMilliseconds = 10000;

  KcFileMonitor();
  // Stops the worker and waits for it.
  ~KcFileMonitor();
  KcFileMonitor(const KcFileMonitor&) = delete;
  KcFileMonitor& operator=(const KcFileMonitor&) = delete;

  // A running worker: true. A worker still ending: false. Else starts one.
  bool Start();
  // Asks the worker to end; with wait, until it has.
  void Stop(bool wait);
  bool IsRunning() const;
  void AddDocument(KcProjectDoc* document);
  // Once it returns, the document is not being checked and never will be.
  void RemoveDocument(KcProjectDoc* document);
  // Wakes the worker for a pass now (a test's step).
  void Wake();
  // How many passes the worker ran to their end.
  int GetPassCount() const;
  void SetInterval(int milliseconds);

 private:
  struct Entry {
    KcProjectDoc* document;
    std::mutex checking;  // held while the document is checked
    bool watched = true;  // guarded by `checking`
  };

  void Run();
  void Pass();

  mutable std::mutex m_lock;  // guards everything below
  std::condition_variable m_wake;
  std::vector<std::shared_ptr<Entry>> m_entries;
  std::thread m_worker;
  bool m_running = false;
  bool m_stopRequested = false;
  bool m_changed = false;
  int m_passes = 0;
  int m_interval = kIntervalMilliseconds;
};
