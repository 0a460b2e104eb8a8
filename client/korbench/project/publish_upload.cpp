/*
 * Sends a published world's parts on a worker thread while a modal dialog shows the progress.
 * SetParts must come before Start, which launches Run; Run calls Upload, and Upload passes the
 * parts one by one to SendItem for the repository, the web server or both. The worker reports by
 * messages sent under m_lock, and clearing the window handle under that lock is how the dialog
 * cancels. Reference counting keeps the thread object alive until both the worker and its other
 * holders are finished.
 */
#include "client/korbench/project/publish_upload.h"

#include <chrono>
#include <thread>

#include "axl/functions/function_library.h"
#include "client/korbench/formula/formula_catalogue.h"
#include "client/korbench/project/publish_services.h"
#include "client/korbench/query/dbms.h"
#include "client/korbench/shell/component_info.h"
#include "client/korbench/shell/korbench_app.h"
#include "common/dblink/schema_mgr.h"
#include "datapak/ui_utilities.h"
#include "platform/afx/module_state.h"
#include "platform/user/common_controls.h"
#include "platform/user/message_queue.h"
#include "resources/korbenchres/resource.h"
#include "winext/app/internet_session.h"

namespace {

// The modes of a list: 1 to the web server, 2 into the repository.
constexpr int kWeb = 1;
// The modes are bits, so 3 means both targets, and SendItem tests each bit on its own.
constexpr int kRepository = 2;

enum KeList : int { WorldList, AccessList, SceneList, QueryList, OtherList, LibraryList };

}  // namespace

// ------------------------------------------------------------------ thread

KcPublishUploadThread::KcPublishUploadThread(const KcPublishProfile& profile, const CString& projectName)
    : m_profile(profile),
      m_worldName(profile.GetWorldName()),
      m_serverURL(profile.GetServerURL(true)),
      m_projectName(projectName) {}

KcPublishUploadThread::~KcPublishUploadThread() {
  if (m_world != nullptr) m_world->Release();
  if (m_access != nullptr) m_access->Release();
  delete m_schemaMgr;
}

void KcPublishUploadThread::SetParts(KcBlob* world, KcBlob* access, const KcBlobDLP& scenes,
                                     const KcBlobDLP& libraries, const KcBlobDLP& queries, const KcBlobDLP& others) {
  // The new blob gains its reference before the old one loses its own, so passing the blob already
  // held cannot destroy it.
  const auto hold = [](KcBlob*& field, KcBlob* blob) {
    if (blob != nullptr) blob->AddRef();
    if (field != nullptr) field->Release();
    field = blob;
  };
  hold(m_world, world);
  hold(m_access, access);
  m_scenes = scenes;
  m_libraries = libraries;
  m_queries = queries;
  m_others = others;
  // This must equal the number of SendItem calls in a full run, because Upload reports success
  // only when the count is reached. With upload on, three scenes, one library and two queries give
  // 1 + 1 + 3 + 1 + 2 = 8.
  m_totalItems = 1 + (m_profile.uploadToServer ? 1 : 0) + static_cast<int>(m_scenes.GetCount()) +
                 static_cast<int>(m_libraries.GetCount()) + static_cast<int>(m_queries.GetCount()) +
                 static_cast<int>(m_others.GetCount());
}

bool KcPublishUploadThread::Start(HWND statusWindow) {
  // The exchange lets only one call through. The flag stays set even when the thread cannot be
  // created, so an object has one chance to start.
  if (m_started.exchange(true)) return false;
  m_statusWindow = statusWindow;
  // The worker holds a reference of its own: a publisher that stops
  // waiting for it never pulls the object from under it.
  AddRef();
  try {
    // Nobody joins a detached thread; its end is known only through m_done and m_doneSignal.
    std::thread([this] { Run(); }).detach();
  } catch (const std::system_error&) {
    {
      // m_started is already set, so without this WaitForEnd would wait out its full time for a
      // worker that never ran.
      std::lock_guard guard(m_doneLock);
      m_done = true;
    }
    m_doneSignal.notify_all();
    // A plain decrement is enough: the caller still holds its own reference, so the count cannot
    // reach zero here.
    --m_refCount;
    return false;
  }
  return true;
}

CString KcPublishUploadThread::GetErrorText() const {
  std::lock_guard guard(m_errorLock);
  return m_errorText;
}

void KcPublishUploadThread::Detach() {
  // The worker may hold the lock while it sends this thread a notification:
  // the notifications that arrive while the lock is awaited are handled.
  while (!m_lock.try_lock()) {
    // PeekMessage delivers messages sent from other threads even though PM_NOREMOVE leaves the
    // posted ones queued. A plain lock() here would deadlock, with the worker waiting in
    // SendMessage for this thread and this thread waiting for the worker's lock.
    MSG message;
    ::PeekMessage(&message, nullptr, 0, 0, PM_NOREMOVE);
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  m_statusWindow = nullptr;
  m_lock.unlock();
}

// Either side may drop the last reference, so the object can be deleted on the worker thread.
// Waiting for the worker is left to the dialog's destructor.
ULONG KcPublishUploadThread::Release() {
  const ULONG count = --m_refCount;
  if (count == 0) {
    delete this;
    return 0;
  }
  return count;
}

// A thread never started counts as ended. A time of 0 only asks, without waiting, and the
// predicate covers an end that came before the call.
bool KcPublishUploadThread::WaitForEnd(unsigned milliseconds) {
  if (!m_started) return true;
  std::unique_lock guard(m_doneLock);
  return m_doneSignal.wait_for(guard, std::chrono::milliseconds(milliseconds), [this] { return m_done; });
}

KcInternetSession* KcPublishUploadThread::Session() {
  if (m_session == nullptr) m_session = GetStudioInternetSession();
  return m_session;
}

// SendMessage returns only after the window has handled the message, so `text` may point to the
// caller's local string. Holding the lock throughout keeps Detach from completing halfway through
// a notification.
bool KcPublishUploadThread::Notify(int code, const CString* text) {
  std::lock_guard guard(m_lock);
  const HWND window = m_statusWindow;
  if (window == nullptr) return false;
  ::SendMessage(window, kNotifyMessage, static_cast<WPARAM>(code), reinterpret_cast<LPARAM>(text));
  return true;
}

// Returns false in every case so that callers can write "return Fail(...)". The text is stored
// before the window hears of it, and the error lock is free again by then, so a handler could call
// GetErrorText. An empty text is sent as null and raises no box.
bool KcPublishUploadThread::Fail(const CString& text) {
  {
    std::lock_guard guard(m_errorLock);
    m_errorText = text;
  }
  Notify(NotifyFailure, text.IsEmpty() ? nullptr : &text);
  return false;
}

void KcPublishUploadThread::Run() {
  const bool succeeded = Upload();
  // The schema manager works on a database that the publisher may close once the wait is over, so
  // it must go before m_done is set.
  delete m_schemaMgr;
  m_schemaMgr = nullptr;
  {
    std::lock_guard guard(m_lock);
    const HWND window = m_statusWindow;
    // Posted, not sent: IDCANCEL leads to OnCancel and its Detach, which needs m_lock. If the
    // worker waited for the answer while holding that lock, neither thread could go on.
    if (window != nullptr) ::PostMessage(window, WM_COMMAND, succeeded ? IDOK : IDCANCEL, 0);
  }
  {
    std::lock_guard guard(m_doneLock);
    m_done = true;
  }
  m_doneSignal.notify_all();
  // This gives back the reference taken in Start and must stay last, since the object may be gone
  // afterwards.
  Release();
}

bool KcPublishUploadThread::SendItem(KcBlob* blob, int mode, int list) {
  const CString fileName = GetPathFileName(blob->GetFileName(), false);
  const CString itemName = GetPathFileName(blob->GetFileName(), mode == kRepository);
  {
    // No status window: the publisher went, and so does the upload.
    std::lock_guard guard(m_lock);
    // The window is tested and notified under one lock, so a cancel takes effect between parts: a
    // part already announced is still carried through.
    const HWND window = m_statusWindow;
    if (window == nullptr) return false;
    ::SendMessage(window, kNotifyMessage, NotifyItem, reinterpret_cast<LPARAM>(&itemName));
  }
  // The access file has no record of its own in the repository; StoreWorldRecord hands it over
  // together with the world.
  if ((mode & kRepository) != 0 && list != AccessList) {
    CString error;
    bool stored = false;
    switch (list) {
      case WorldList:
        stored = StoreWorldRecord(&error);
        break;
      case SceneList:
        stored = m_schemaMgr->InsertScene(m_worldName, itemName, blob, &error);
        break;
      case QueryList:
        stored = m_schemaMgr->InsertQuery(m_worldName, itemName, blob, &error);
        break;
      case OtherList: {
        // Image names are stored in lower case: "Wall.GIF" goes in as "wall.gif".
        CString lower = itemName;
        lower.MakeLower();
        stored = m_schemaMgr->InsertImage(m_worldName, lower, blob, &error);
        break;
      }
      case LibraryList:
        // A library already in the repository is not stored again; only a reference from this
        // world is added. A new one is stored with its version when the function library is
        // loaded, otherwise with a null version.
        if (m_schemaMgr->LibraryExists(itemName)) {
          stored = m_schemaMgr->InsertLibraryReference(itemName, m_worldName, &error);
        } else {
          CString version;
          KcFunctionLibraryDLP* libraries = KcFunctionLibraryMgr::GetFunctionLibraries();
          KcFunctionLibrary* library = libraries != nullptr ? libraries->GetLibrary(itemName, false) : nullptr;
          if (library != nullptr) version.Format("%ld", static_cast<long>(library->GetVersionInfo().dwLibraryVersion));
          stored = m_schemaMgr->InsertLibrary(itemName, blob, library != nullptr ? &version : nullptr, &error);
        }
        break;
    }
    if (!stored) return Fail(error);
  }
  if ((mode & kWeb) != 0) {
    KcInternetSession* session = Session();
    if (session == nullptr) return Fail(LoadStudioString(IDS_NO_INTERNET_SESSION));
    // The world file goes to the top level and everything else below the world's name: for the
    // world "Demo", "hall.dat" is sent as "Demo\hall.dat".
    const CString target = list == WorldList ? fileName : m_worldName + "\\" + fileName;
    CString error;
    if (!session->UploadFile(m_serverURL, blob, target, nullptr, &error, false)) return Fail(error);
  }
  if (++m_doneItems >= m_totalItems) m_doneItems = m_totalItems;
  Notify(NotifyDone, nullptr);
  return true;
}

bool KcPublishUploadThread::StoreWorldRecord(CString* error) {
  // For a known world the old references go first; if that fails, the && leaves the published
  // record unchanged.
  if (m_schemaMgr->PublishedWorldExists(m_worldName))
    return m_schemaMgr->DeleteWorldReferences(m_worldName, error) &&
           m_schemaMgr->UpdatePublishedWorld(m_worldName, &m_projectName, nullptr, nullptr, m_access, m_world, error);
  return m_schemaMgr->InsertPublishedWorld(m_worldName, &m_projectName, nullptr, nullptr, m_access, m_world, error);
}

bool KcPublishUploadThread::Upload() {
  const bool web = m_profile.uploadToServer;
  const bool repository = m_profile.storeInRepository;
  // Checked before anything is written, so a missing session cannot leave a repository changed by
  // an upload that had no chance.
  if (web && Session() == nullptr) return Fail(LoadStudioString(IDS_NO_INTERNET_SESSION));
  if (repository) {
    // The database chosen beforehand is used when there is one. Otherwise the studio's open
    // databases are searched for an ODBC connection of the same name, ignoring case; none is
    // opened here.
    KcDbms* database = m_profile.repositoryDbms;
    if (database == nullptr) {
      const KcDbConnInfo* connection = m_profile.GetRepositoryConnection();
      KcKorbenchApp* app = GetStudioApp();
      if (connection != nullptr && connection->GetType() == DBCONNINFO_ODBC && app != nullptr) {
        const TPtrList<KcDbms>& open = app->GetDbmsManager()->GetDatabases();
        for (POSITION position = open.GetHeadPosition(); position != nullptr && database == nullptr;) {
          KcDbms* candidate = open.GetNext(position);
          const KcDbConnInfo* info = candidate->GetConnInfo();
          if (candidate->IsOpen() && info != nullptr && info->GetType() == DBCONNINFO_ODBC &&
              info->GetName().CompareNoCase(connection->GetName()) == 0)
            database = candidate;
        }
      }
    }
    if (database == nullptr) return Fail(LoadStudioString(IDS_NO_REPOSITORY_DATABASE));
    m_schemaMgr = new KcSchemaMgr(database->GetDbMgr());
  }

  bool succeeded = true;
  // The repository's world record first: its parts refer to it. Sent to the
  // web server too, the world file counts where it is uploaded, last.
  if (repository && !web) {
    succeeded = SendItem(m_world, kRepository, WorldList);
  } else if (repository) {
    CString error;
    // Called directly and not through SendItem, so the world is counted once, when its file goes
    // to the web server.
    if (!StoreWorldRecord(&error)) return Fail(error);
  }
  const int mode = (web ? kWeb : 0) | (repository ? kRepository : 0);
  const struct {
    KcBlobDLP* parts;
    KeList list;
  } lists[] = {{&m_scenes, SceneList}, {&m_queries, QueryList}, {&m_others, OtherList}, {&m_libraries, LibraryList}};
  // After the first failure `succeeded` stops the inner loop and keeps the remaining lists from
  // starting.
  for (const auto& entry : lists) {
    for (POSITION position = entry.parts->GetHeadPosition(); position != nullptr && succeeded;)
      succeeded = SendItem(entry.parts->GetNext(position), mode, entry.list);
  }
  // The world goes on the server last: unloaded, then its access file and
  // its world file.
  if (succeeded && web) {
    CString ignored;
    // The result and the error text are dropped: a failed unload does not stop the upload.
    Session()->UnloadWorld(m_serverURL, m_worldName, nullptr, &ignored, false);
    succeeded = m_access != nullptr && SendItem(m_access, kWeb, AccessList) && SendItem(m_world, kWeb, WorldList);
  }
  const bool finished = succeeded && m_doneItems >= m_totalItems;

  // The Java viewer's pages need the server to prepare the world.
  if (m_profile.javaPage && (succeeded || m_statusWindow == nullptr) && Session() != nullptr) {
    CString compiling;
    compiling.Format(LoadStudioString(IDS_COMPILING_WORLD), LPCTSTR(m_worldName));
    // Announcing the step also tests for the window, so nothing is compiled after a cancel.
    if (Notify(NotifyItem, &compiling)) {
      CString error;
      if (!Session()->IssueExtractAndCompile(m_serverURL, m_worldName, nullptr, &error, false)) {
        const CString text = FormatStudioText(IDS_JAVA_COMPILE_FAILED, error);
        // Notify is used in place of Fail: the user sees the message, but the upload's result and
        // stored error text stay as they were.
        Notify(NotifyFailure, &text);
      }
    }
  }
  return finished;
}

// ---------------------------------------------------------- status dialog

KcUploadStatusDlg::KcUploadStatusDlg(KcPublishUploadThread* thread, CWnd* parent)
    : CDialog(IDD_UPLOAD_STATUS, parent), m_thread(thread) {
  m_thread->AddRef();
}

KcUploadStatusDlg::~KcUploadStatusDlg() {
  // The worker is told first, so it never waits on a window that is gone;
  // then the publisher waits a while for its end.
  m_thread->Detach();
  m_thread->WaitForEnd(KcPublishUploadThread::kReleaseWaitMilliseconds);
  m_thread->Release();
}

BOOL KcUploadStatusDlg::OnInitDialog() {
  CDialog::OnInitDialog();
  if (KcUtils::IsAppBiDiEnabled()) ModifyStyleEx(0, WS_EX_LAYOUTRTL);
  ::SendDlgItemMessage(GetSafeHwnd(), IDC_UPLOAD_ANIMATION, ACM_OPENA, reinterpret_cast<WPARAM>(AfxGetResourceHandle()),
                     reinterpret_cast<LPARAM>(MAKEINTRESOURCE(IDR_UPLOAD_ANIMATION)));
  ::SendDlgItemMessage(GetSafeHwnd(), IDC_UPLOAD_ANIMATION, ACM_PLAY, static_cast<WPARAM>(-1), MAKELONG(0, 0xFFFF));
  CenterWindow(CWnd::GetDesktopWindow());
  if (CWnd* cancel = GetDlgItem(IDCANCEL)) cancel->SetFocus();
  ::SendDlgItemMessage(GetSafeHwnd(), IDC_UPLOAD_PROGRESS, PBM_SETRANGE32, 0, m_thread->GetTotalItems());
  ::SendDlgItemMessage(GetSafeHwnd(), IDC_UPLOAD_PROGRESS, PBM_SETPOS, 0, 0);
  // Started last, because the worker may report at once and the progress range must be set by
  // then.
  if (!m_thread->Start(GetSafeHwnd())) {
    m_finished = true;
    EndDialog(IDCANCEL);
  }
  // FALSE tells the dialog manager to leave the focus on the Cancel button, where it was set
  // above.
  return FALSE;
}

// Notifications run on the dialog's thread while the worker waits inside SendMessage, so the text
// is valid only during this call, and a failure box holds the worker until it is answered.
LRESULT KcUploadStatusDlg::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  if (message != KcPublishUploadThread::kNotifyMessage) return CDialog::WindowProc(message, wParam, lParam);
  const auto* text = reinterpret_cast<const CString*>(lParam);
  switch (wParam) {
    case KcPublishUploadThread::NotifyItem:
      if (text != nullptr) ::SetDlgItemText(GetSafeHwnd(), IDC_UPLOAD_ITEM, *text);
      break;
    case KcPublishUploadThread::NotifyDone:
      ++m_doneItems;
      // With 8 items the first seven reports move the bar by one; the eighth sets it to 8 and
      // marks the upload done.
      if (m_doneItems < m_thread->GetTotalItems()) {
        ::SendDlgItemMessage(GetSafeHwnd(), IDC_UPLOAD_PROGRESS, PBM_DELTAPOS, 1, 0);
      } else {
        ::SendDlgItemMessage(GetSafeHwnd(), IDC_UPLOAD_PROGRESS, PBM_SETPOS, m_thread->GetTotalItems(), 0);
        m_done = true;
      }
      break;
    case KcPublishUploadThread::NotifyFailure:
      if (text != nullptr && !text->IsEmpty()) {
        KcUtils::KorMessageBox(this, *text, AfxGetAppName(), MB_OK | MB_ICONEXCLAMATION);
      }
      break;
    default:
      break;
  }
  return 0;
}

// Reached through the WM_COMMAND the worker posts after a complete upload.
void KcUploadStatusDlg::OnOK() {
  m_finished = true;
  EndDialog(IDOK);
}

void KcUploadStatusDlg::OnCancel() {
  m_finished = true;
  // This runs both for the Cancel button and for the worker's posted IDCANCEL. In the second case
  // the worker is ending anyway, and clearing the window does no harm.
  m_thread->Detach();
  EndDialog(IDCANCEL);
}

BOOL KcUploadStatusDlg::ContinueModal() {
  // While the worker sends, the dialog waits for the next message (a sent
  // notification is handled inside the wait); the loop runs dry only when
  // the worker ended or a box it raised asks for an answer.
  while (!m_finished && CDialog::ContinueModal() && !m_thread->WaitForEnd(0)) {
    MSG message;
    // The message is only looked at, so it stays in the queue for the modal loop to fetch and
    // dispatch.
    if (::PeekMessage(&message, nullptr, 0, 0, PM_NOREMOVE)) break;
    ::WaitMessage();
  }
  return CDialog::ContinueModal();
}
