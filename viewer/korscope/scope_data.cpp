/*
 * Carries results from request threads to the thread that owns the scene. Finished requests wait
 * in the host for RunCompletions, and data objects with rows or cellsets wait in the display
 * manager for Drain. Both empty their queue under the lock and work after releasing it, so that
 * the work may queue more. Errors from requests, queries and formulas gather in the display
 * manager until TakeErrors removes them.
 */
#include "viewer/korscope/scope_data.h"

#include "viewer/korscope/world_address.h"
#include "viewer/korviewer4/web_request_mgr.h"
#include "winext/app/internet_session.h"

// ------------------------------------------------------------ requests

KcScopeRequestHost::KcScopeRequestHost(const std::string& location, const std::string& sessionId)
    : m_location(location.c_str()), m_sessionId(sessionId.c_str()), m_session(KcWebRequestMgr::CreateInternetSession()) {}

// The host owns posted actions; those still waiting are deleted without being run.
KcScopeRequestHost::~KcScopeRequestHost() {
  for (KcOnRequestThreadComplete* action : m_completions) delete action;
  delete m_session;
}

// Answers false for a world opened from a path, leaving both strings untouched.
bool KcScopeRequestHost::SplitWorldUrl(CString& strFolder, CString& strWorldName) {
  std::string folder, world;
  if (!korscope::IsWebAddress(m_location.GetString()) ||
      !korscope::SplitWorldAddress(m_location.GetString(), folder, world))
    return false;
  strFolder = folder.c_str();
  strWorldName = world.c_str();
  return true;
}

CString KcScopeRequestHost::LoadString(UINT nID) {
  CString text;
  text.LoadString(nID);
  return text;
}

bool KcScopeRequestHost::PostCompletion(KcOnRequestThreadComplete* pAction) {
  std::lock_guard<std::mutex> guard(m_lock);
  m_completions.push_back(pAction);
  return true;
}

int KcScopeRequestHost::RunCompletions() {
  std::vector<KcOnRequestThreadComplete*> ready;
  {
    std::lock_guard<std::mutex> guard(m_lock);
    // Actions posted while these run wait for the next call. Running them under the lock would
    // deadlock if one posted again, since std::mutex is not recursive.
    ready.swap(m_completions);
  }
  for (KcOnRequestThreadComplete* action : ready) {
    action->Run();
    delete action;
  }
  return static_cast<int>(ready.size());
}

void KcScopeRequestHost::ReportError(const CString& strText, int) {
  // Errors reported before SetDisplay are dropped.
  if (m_display != nullptr && !strText.IsEmpty()) m_display->AddError(strText);
}

// ------------------------------------------------------------- display

KcScopeDisplayMgr::~KcScopeDisplayMgr() {
  std::lock_guard<std::mutex> guard(m_lock);
  m_rowQueue.RemoveAll();
  m_cellsetQueue.RemoveAll();
}

KcAxlContext* KcScopeDisplayMgr::CreateAxlContext(KcGraphicCanvas* canvas) {
  // The context keeps a plain pointer to this manager for its error reports, so the manager must
  // outlive it.
  auto* ctx = new KcScopeContext(canvas, this);
  ctx->SetDisplayMgr(this);
  if (m_viewerState != nullptr) ctx->SetViewerState(m_viewerState);
  return ctx;
}

void KcScopeDisplayMgr::AddError(const CString& text) {
  std::lock_guard<std::mutex> guard(m_lock);
  m_errors.emplace_back(text.GetString());
}

std::vector<std::string> KcScopeDisplayMgr::TakeErrors() {
  std::lock_guard<std::mutex> guard(m_lock);
  std::vector<std::string> errors;
  errors.swap(m_errors);
  return errors;
}

void KcScopeDisplayMgr::QueuePendingRows(KcDataObj* dataObject) {
  std::lock_guard<std::mutex> guard(m_lock);
  // An object already waiting is not added again, so it gets one pass per round however often it
  // is queued.
  if (m_rowQueue.Find(dataObject) == nullptr) m_rowQueue.AddTail(dataObject);
}

void KcScopeDisplayMgr::QueuePendingCellsets(KcDataObj* dataObject) {
  std::lock_guard<std::mutex> guard(m_lock);
  if (m_cellsetQueue.Find(dataObject) == nullptr) m_cellsetQueue.AddTail(dataObject);
}

bool KcScopeDisplayMgr::HasQueued() {
  std::lock_guard<std::mutex> guard(m_lock);
  return !m_rowQueue.IsEmpty() || !m_cellsetQueue.IsEmpty();
}

// Repeats until one look under the lock finds both queues empty. Two row objects and one cellset
// object make 3 passes; if one of them queues itself again meanwhile, a second round makes it 4.
int KcScopeDisplayMgr::Drain() {
  int passes = 0;
  while (true) {
    TRefPtrList<KcDataObj> rows;
    TRefPtrList<KcDataObj> cellsets;
    {
      std::lock_guard<std::mutex> guard(m_lock);
      rows = m_rowQueue;
      cellsets = m_cellsetQueue;
      m_rowQueue.RemoveAll();
      m_cellsetQueue.RemoveAll();
    }
    if (rows.IsEmpty() && cellsets.IsEmpty()) return passes;
    for (POSITION position = rows.GetHeadPosition(); position != nullptr; ++passes)
      rows.GetNext(position)->ProcessPendingRows();
    for (POSITION position = cellsets.GetHeadPosition(); position != nullptr; ++passes)
      cellsets.GetNext(position)->ProcessPendingCellsets();
  }
}
