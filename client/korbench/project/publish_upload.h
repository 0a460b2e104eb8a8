// Uploading a published world: KcPublishUploadThread sends the parts of a
// three-tier world to the world web server through the studio's HTTP
// session and/or stores them into a repository database, on a worker thread
// of its own, while the modal KcUploadStatusDlg shows the part being sent
// and how far the upload has come.
//
// Order: for a repository the world record comes first (its parts refer to
// it); to the web server every part goes first, then the world is unloaded,
// then the access file and last the world file, so that a failed upload of
// a new world leaves neither a world file nor an access file on the server.
// Parts go to the server as "world\item".
//
// The worker reports to the status window with message 0x401 (wParam 1 the
// part now sent, 2 one part done, 3 a failure with its text), sent while it
// holds the lock, and ends by posting WM_COMMAND IDOK or IDCANCEL. It shows
// no dialog of its own: a server that asks for a login the session has not
// got fails the part with the server's text. Cancel detaches the dialog
// (without waiting on the lock while the worker notifies), and the worker
// stops before its next part. The thread object copies what it reads of
// the profile, holds a reference to itself while the worker runs, and
// Release waits at most 30 s for the worker.
#pragma once

#include <atomic>
#include <condition_variable>
#include <mutex>

#include "client/korbench/project/publish_profile.h"
#include "client/korbench/project/published_world.h"
#include "platform/afx/dialog.h"
#include "platform/afx/sync_objects.h"

class KcInternetSession;
class KcSchemaMgr;

class KcPublishUploadThread {
 public:
  static constexpr UINT kNotifyMessage = 0x401;
  enum KeNotification : int { NotifyItem = 1, NotifyDone = 2, NotifyFailure = 3 };
  // How long Release waits for the worker.
  static constexpr unsigned kReleaseWaitMilliseconds = 30000;

  // Nothing started; one reference.
  KcPublishUploadThread(const KcPublishProfile& profile, const CString& projectName);
  KcPublishUploadThread(const KcPublishUploadThread&) = delete;
  KcPublishUploadThread& operator=(const KcPublishUploadThread&) = delete;

  // References to every part; the world file counts one item, the access
  // file one when uploading, each list its size.
  void SetParts(KcBlob* world, KcBlob* access, const KcBlobDLP& scenes, const KcBlobDLP& libraries,
                const KcBlobDLP& queries, const KcBlobDLP& others);
  int GetTotalItems() const { return m_totalItems; }
  // The web session the worker uses (the studio's when not set).
  void SetSession(KcInternetSession* session) { m_session = session; }
  // Starts the worker, which reports to the window; false when started
  // already or when the worker cannot start.
  bool Start(HWND statusWindow);
  // The text of the failure that ended the upload; empty otherwise.
  CString GetErrorText() const;
  // The window hears nothing more; the worker stops before its next part.
  // Never waits on the lock while the worker notifies the window's thread.
  void Detach();

  ULONG AddRef() { return ++m_refCount; }
  // The last reference deletes the object; the user-interface thread's
  // Release first waits (30 s at most) until the worker ended.
  ULONG Release();
  // Waits until the worker ended; false when the time ran out.
  bool WaitForEnd(unsigned milliseconds);

 private:
  ~KcPublishUploadThread();
  void Run();
  bool Upload();
  // Notifies the status window under the lock; false when there is none.
  bool Notify(int code, const CString* text);
  // One item: the window hears its name, it is stored and/or sent, counted.
  bool SendItem(KcBlob* blob, int mode, int list);
  // The repository's record of the world (its access and world files), its
  // older references deleted first.
  bool StoreWorldRecord(CString* error);
  bool Fail(const CString& text);
  KcInternetSession* Session();

  KcPublishProfile m_profile;
  CString m_worldName;
  CString m_serverURL;
  CString m_projectName;
  KcBlob* m_world = nullptr;
  KcBlob* m_access = nullptr;
  KcBlobDLP m_scenes, m_libraries, m_queries, m_others;
  int m_totalItems = 0;
  int m_doneItems = 0;
  KcInternetSession* m_session = nullptr;
  KcSchemaMgr* m_schemaMgr = nullptr;

  mutable std::mutex m_errorLock;
  CString m_errorText;
  // Held while the window is notified; Detach only tries it.
  std::mutex m_lock;
  std::atomic<HWND> m_statusWindow{nullptr};
  std::atomic<bool> m_started{false};
  std::mutex m_doneLock;
  std::condition_variable m_doneSignal;
  bool m_done = false;
  std::atomic<ULONG> m_refCount{1};
};

// The modal status of an upload (dialog 30055): the animation 8177 playing
// in control 8175, the part now sent (8174) and a bar over every part
// (8171); Cancel detaches the worker and ends the dialog.
class KcUploadStatusDlg : public CDialog {
 public:
  // The dialog holds a reference to the thread while it lives.
  KcUploadStatusDlg(KcPublishUploadThread* thread, CWnd* parent);
  ~KcUploadStatusDlg() override;

  // Whether the last part was reported done.
  bool IsDone() const { return m_done; }

 protected:
  BOOL OnInitDialog() override;
  void OnOK() override;
  void OnCancel() override;
  // While the worker sends and nothing waits in the queue, the dialog waits
  // for a message: a headless run answers the dialog only when the worker
  // ended or something else (a message box) asks.
  BOOL ContinueModal() override;
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

 private:
  KcPublishUploadThread* m_thread;
  int m_doneItems = 0;
  bool m_done = false;
  bool m_finished = false;
};
