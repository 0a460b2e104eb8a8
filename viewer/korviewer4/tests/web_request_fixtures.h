// The surroundings of the viewer's web request manager for its tests and
// benchmarks: a host over a document at an address (or a local KorServer
// session), with the completions it was handed and the errors it was told,
// and a data object that keeps what it is delivered.
#pragma once

#include <chrono>
#include <deque>
#include <fstream>
#include <map>
#include <thread>
#include <mutex>
#include <string>
#include <vector>

#include "axl/functions/function_library.h"
#include "axl/world/data_obj.h"
#include "axl/world/query_obj.h"
#include "datapak/row.h"
#include "viewer/korviewer4/web_request_mgr.h"
#include "winext/app/internet_session.h"

namespace korviewer4_test {

// The manager's surroundings: a document at an address, its session token,
// the completions and the errors it reports.
class TestHost : public KcWebRequestHost {
 public:
  // The session is made while the host is constructed, before a manager exists, so settings meant
  // for it must be in place by then. The silent server test depends on this.
  TestHost() : m_pSession(KcWebRequestMgr::CreateInternetSession()) {}
  ~TestHost() override {
    // Completions still queued are deleted without being run, and before the session, since each
    // holds a thread that was handed this host's session.
    for (KcOnRequestThreadComplete* pAction : completions) delete pAction;
    delete m_pSession;
  }

  // An empty location stands for having no document, and the URL tests empty it to make the
  // builders fail.
  bool HasDocument() override { return !location.IsEmpty(); }
  CString GetLocation() override { return location; }
  bool SplitWorldUrl(CString& strFolder, CString& strWorldName) override {
    const int slash = location.ReverseFind('/');
    if (slash < 0) return false;
    strFolder = location.Left(slash + 1);
    strWorldName = location.Mid(slash + 1);
    // Cuts just the last extension, so "a.b.kor" would give "a.b".
    const int dot = strWorldName.ReverseFind('.');
    if (dot >= 0) strWorldName = strWorldName.Left(dot);
    return true;
  }
  // Setting localSession is the whole switch to local mode; there is no separate flag to keep in
  // step.
  bool IsLocalServerMode() override { return localSession != nullptr; }
  ISession* GetLocalSession() override { return localSession; }
  IWorld* GetLocalWorld() override { return localWorld; }
  CString GetSessionId() override { return sessionId; }
  void SetSessionId(const CString& strSessionId) override { sessionId = strSessionId; }
  // A log-in again gives the session that the test names.
  bool LoginAgain() override {
    // Counted before the outcome is known, so a refused log-in counts too. An empty
    // sessionAfterLogin is the refusal.
    ++logins;
    if (sessionAfterLogin.IsEmpty()) return false;
    sessionId = sessionAfterLogin;
    return true;
  }
  KcWorldApp* GetWorldApp() override { return nullptr; }
  KcInternetSession* GetInternetSession() override { return m_pSession; }
  CString GetVersion() override { return "4.0.1"; }
  CString LoadString(UINT nID) override {
    CString text;
    // The number stays visible in the text, so a test can tell which string was loaded, as with
    // "string 12313".
    text.Format("string %u", nID);
    return text;
  }
  void OnRequestStarting() override {}
  bool PostCompletion(KcOnRequestThreadComplete* pAction) override {
    // Takes ownership and just queues. The action runs later, in RunCompletions on the test's
    // thread, whichever thread posted it.
    std::lock_guard<std::mutex> guard(m_lock);
    completions.push_back(pAction);
    return true;
  }
  void SetWorking(bool bWorking) override { working = bWorking; }
  void ReportError(const CString& strText, int nCode) override { Note(nCode, strText); }
  void ClearReportedErrors() override {}
  void ReportControlError(int nCode, const CString& strText) override { Note(nCode, strText); }
  void OnSceneArrived(const CString&, const CString& strName, KcScene*) override { Note(0, "arrived " + strName); }
  void OnSceneFailed(const CString&, const CString& strName, const CString& strError) override {
    Note(0, "failed " + strName + ": " + strError);
  }
  void OnImageArrived(const CString&, const CString& strName) override { Note(0, "arrived " + strName); }
  void OnImageFailed(const CString&, const CString& strName, const CString&) override { Note(0, "failed " + strName); }
  // The loaded libraries are version words by name; a download is loaded
  // from a file of libraryFolder as it is, and each replacement noted.
  bool GetLoadedLibraryVersion(const CString& strName, WORD& wVersion) override {
    std::lock_guard<std::mutex> guard(m_lock);
    const auto found = libraryVersions.find(strName.GetString());
    // A name that is not in the map counts as not loaded, and wVersion is left alone.
    if (found == libraryVersions.end()) return false;
    wVersion = found->second;
    return true;
  }
  KcFunctionLibrary* LoadDownloadedLibrary(const CString& strName, const CString& bytes) override {
    // The running number gives each download a file of its own, Basefuncs1.xfl and then
    // Basefuncs2.xfl, so a later one does not overwrite a library that is still loaded.
    const std::string path = libraryFolder + "/" + strName.GetString() + std::to_string(++downloads) + ".xfl";
    // The temporary stream closes at the end of this statement, so the bytes are in the file
    // before the load below. Passing the length keeps zero bytes inside the library.
    std::ofstream(path, std::ios::binary).write(bytes.GetString(), bytes.GetLength());
    auto* pLibrary = new KcFunctionLibrary;
    if (!pLibrary->LoadLibraryW(CString(path.c_str()))) {
      pLibrary->Release();
      return nullptr;
    }
    pLibrary->SetLibName(strName);
    return pLibrary;
  }
  void ReplaceLibrary(KcFunctionLibrary* pLibrary) override {
    // Note takes m_lock itself and the mutex is not recursive, so this call has to come before the
    // guard.
    Note(0, "replaced by " + pLibrary->GetLibName() + " " + pLibrary->GetVersionText());
    std::lock_guard<std::mutex> guard(m_lock);
    libraryVersions[pLibrary->GetLibName().GetString()] = static_cast<WORD>(pLibrary->GetVersionInfo().dwLibraryVersion);
  }

  // Runs the completions posted so far, on this (the test's) thread.
  int RunCompletions() {
    std::deque<KcOnRequestThreadComplete*> ready;
    {
      std::lock_guard<std::mutex> guard(m_lock);
      // Swapping the queue out lets the actions run without the lock, which they need because they
      // call back into methods that take it. Whatever they post meanwhile waits for the next call.
      ready.swap(completions);
    }
    for (KcOnRequestThreadComplete* pAction : ready) {
      pAction->Run();
      delete pAction;
    }
    return static_cast<int>(ready.size());
  }
  // Forgets the completions posted so far (each holds its thread).
  void DropCompletions() {
    std::lock_guard<std::mutex> guard(m_lock);
    // Nothing is delivered here. The retry test uses this to let go of a finished thread and then
    // see its temporary file disappear.
    for (KcOnRequestThreadComplete* pAction : completions) delete pAction;
    completions.clear();
  }
  std::vector<std::string> Notes() {
    std::lock_guard<std::mutex> guard(m_lock);
    return notes;
  }

  CString location;
  // Sent as the session until a reply brings the server's own token.
  CString sessionId = "-1";
  CString sessionAfterLogin;
  int logins = 0;
  ISession* localSession = nullptr;
  IWorld* localWorld = nullptr;
  bool working = false;
  // The high byte is the major and the low byte the minor version, so 0x0305 is 3.05.
  std::map<std::string, WORD> libraryVersions;
  std::string libraryFolder;
  int downloads = 0;
  std::deque<KcOnRequestThreadComplete*> completions;

 private:
  // An entry is the code, a blank and the text, such as "5 Statement not allowed". Arrivals and
  // failures of scenes and images use code 0.
  void Note(int nCode, const CString& text) {
    std::lock_guard<std::mutex> guard(m_lock);
    notes.push_back(std::to_string(nCode) + " " + text.GetString());
  }
  KcInternetSession* m_pSession;
  // Guards completions, libraryVersions and notes inside the methods above.
  std::mutex m_lock;
  std::vector<std::string> notes;
};

// A data object that keeps what the manager delivers: the counts, and with
// keepValues each incremental row's first value and when the result ended.
class RowSink : public KcDataObj {
 public:
  RowSink(KcQueryObj* query, bool incremental, bool keepValues = false)
      : KcDataObj("sink", nullptr, query, nullptr, nullptr), m_incremental(incremental), m_keepValues(keepValues) {}

  bool IsVisible() override { return true; }
  bool DataOverlapsViewArea() override { return true; }
  bool WantIncrementalDataUpdates(int* rows) override {
    if (rows != nullptr) *rows = m_incremental ? 1 : 0;
    return m_incremental;
  }
  void OnDataReceived(KcCellset*, bool, bool) override {}
  // Packets add up in packetRows, while the final call carries the whole result and sets
  // finalRows. A complete incremental stream of 10000 rows therefore ends with 10000 in both.
  void OnDataReceived(KcRowDLP* rows, bool, bool final) override {
    std::lock_guard<std::mutex> guard(m_lock);
    if (final) {
      finalRows = static_cast<int>(rows->GetCount());
      ++finals;
      finishedAt = std::chrono::steady_clock::now();
      CString text;
      // An empty result leaves firstValue as it was.
      if (!rows->IsEmpty() && rows->GetHead()->GetColumnValue(0, text)) firstValue = text.GetString();
    } else {
      packetRows += static_cast<int>(rows->GetCount());
      // Without keepValues the loop starts at a null position and so does not run.
      for (POSITION position = m_keepValues ? rows->GetHeadPosition() : nullptr; position != nullptr;) {
        CString text;
        rows->GetNext(position)->GetColumnValue(0, text);
        // The explicit length keeps a value whole even if it contains a zero character.
        values.emplace_back(text.GetString(), static_cast<size_t>(text.GetLength()));
      }
    }
  }
  void OnQueryError(const CString& error, bool) override {
    std::lock_guard<std::mutex> guard(m_lock);
    errors.push_back(error.GetString());
  }
  void ClearPendingRows() override {}
  bool ProcessPendingRows() override { return true; }
  void ClearCompletedRows() override {}
  void ClearChildItems() override {}
  bool RequestData() override { return true; }
  bool BringToFront(KcBoundedObj*, KcGlyph*) override { return false; }
  void ExecuteMethod(const CString&, KcEventMethod*, KcAxlContext*) override {}
  void UpdateObjectProperties() override {}
  void PerformDraw(KcDrawContext*) override {}

  int Finals() {
    std::lock_guard<std::mutex> guard(m_lock);
    return finals;
  }
  int FinalRows() {
    std::lock_guard<std::mutex> guard(m_lock);
    return finalRows;
  }
  int PacketRows() {
    std::lock_guard<std::mutex> guard(m_lock);
    return packetRows;
  }

  // The rows' first values (the caller reads them once deliveries ended).
  std::vector<std::string> Values() {
    std::lock_guard<std::mutex> guard(m_lock);
    return values;
  }
  std::chrono::steady_clock::time_point FinishedAt() {
    std::lock_guard<std::mutex> guard(m_lock);
    return finishedAt;
  }

  std::string firstValue;
  std::vector<std::string> errors;

 private:
  bool m_incremental;
  bool m_keepValues;
  std::vector<std::string> values;
  std::chrono::steady_clock::time_point finishedAt;
  std::mutex m_lock;
  int finals = 0;
  // Tells "no final delivery yet" apart from a final delivery of no rows, which sets 0.
  int finalRows = -1;
  int packetRows = 0;
};

// The caller owns the reference it gets and must Release it.
KcQueryObj* MakeQuery(const char* name, const char* indexColumn = "") {
  return new KcQueryObj(name, "KorvaneDemo", nullptr, "", nullptr, nullptr, nullptr, indexColumn, "");
}

// Polls on the calling thread. The condition is tested before the time, so one that already holds
// succeeds even with a limit of 0. The limit counts sleeps of 5 ms, not the time spent in the
// condition, so 5000 allows 1000 sleeps.
template <class Condition>
bool WaitFor(Condition condition, int millis) {
  for (int waited = 0; !condition(); waited += 5) {
    if (waited >= millis) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  return true;
}

}  // namespace korviewer4_test
