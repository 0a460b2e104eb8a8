/*
 * Logs callers in to a world and keeps each session in a map under its id, where the map owns one
 * reference. The three create calls differ in the login kind alone and share one path: world,
 * account, map entry, then the world attached to the session. One recursive lock guards the map,
 * the next id and the maximum, while loading a world and attaching an account run outside it.
 * Expiry works on a referenced copy of the sessions, so it looks each one up again before it
 * removes it.
 */
#include "korserver/session_manager.h"

#include <atomic>
#include <vector>

#include "common/dblink/log_writer.h"
#include "korserver/connection_pool.h"
#include "korserver/module_state.h"
#include "korserver/server_log.h"
#include "korserver/text_conversions.h"
#include "korserver/world_server.h"
#include "resources/korserver/resource.h"

namespace {

// The session count last written to the snapshot log, for the process.
std::atomic<long> g_lastSnapshotCount{0};

// Why the thread's last log-in failed, in the database driver's words.
thread_local CString t_strLoginError;

}  // namespace

// A session that a caller still holds outlives the manager, since only the map's reference is
// given up here.
KcSessionManager::~KcSessionManager() { EndAllSessions(); }

// Interfaces other than these two, IUnknown among them, are the server's to answer, so the manager
// has no COM identity of its own.
HRESULT KcSessionManager::QueryInterface(REFIID riid, void** ppv) {
  if (ppv == nullptr) return E_POINTER;
  if (IsEqualIID(riid, IID_ISessionManager)) {
    *ppv = static_cast<ISessionManager*>(this);
    AddRef();
    return S_OK;
  }
  if (IsEqualIID(riid, IID_ILoginErrorInfo)) {
    *ppv = static_cast<ILoginErrorInfo*>(this);
    AddRef();
    return S_OK;
  }
  return m_pServer->QueryInterface(riid, ppv);
}

ULONG KcSessionManager::AddRef() { return m_pServer->AddRef(); }

ULONG KcSessionManager::Release() { return m_pServer->Release(); }

// The setting is read before the lock is taken. A maximum lowered below the present count ends no
// session; new ones are refused until enough have gone.
void KcSessionManager::ReadMaximum() {
  const int nMaximum = KcWorldServer::GetConcurrentUsers();
  std::lock_guard<std::recursive_mutex> guard(m_lock);
  m_nMaxSessions = nMaximum;
}

size_t KcSessionManager::GetSessionCount() {
  std::lock_guard<std::recursive_mutex> guard(m_lock);
  return m_sessions.size();
}

void KcSessionManager::WriteDynamicLine(const CString& strLine) {
  IDynamicLog* pLog = nullptr;
  // Without a dynamic log the line is dropped silently, so logging cannot make a log-in or an
  // ending fail.
  if (FAILED(m_pServer->GetDynamicLog(&pLog)) || pLog == nullptr) return;
  const std::u16string line = korserver::ToWide(strLine);
  pLog->Info(DL_SESSION, line.c_str());
  pLog->Release();
}

HRESULT KcSessionManager::GetSession(unsigned sessionId, LPCWSTR clientAddress, ISession** session) {
  if (clientAddress == nullptr || session == nullptr) return E_INVALIDARG;
  *session = nullptr;
  const CString strAddress = korserver::FromWide(clientAddress);
  std::lock_guard<std::recursive_mutex> guard(m_lock);
  const auto found = m_sessions.find(sessionId);
  if (found == m_sessions.end()) return E_FAIL;
  if (found->second->GetClientAddress() != strAddress) return E_ACCESSDENIED;
  found->second->Touch();
  // The caller's reference is taken under the lock. Otherwise another thread could end the session
  // between the lookup and this line and release the last reference.
  found->second->AddRef();
  *session = found->second;
  return S_OK;
}

// The session returned carries two references, the map's from Create and one for the caller. With
// a maximum of 3, ids 1 and 2 in use and the next id 1, the loop passes over 1 and 2, takes 3 and
// sets the next id back to 1.
KcSession* KcSessionManager::MakeSession(const CString& strClientAddress) {
  if (m_sessions.size() >= static_cast<size_t>(m_nMaxSessions)) return nullptr;
  const unsigned nMaximum = static_cast<unsigned>(m_nMaxSessions);
  for (unsigned nTry = 0; nTry < nMaximum; ++nTry) {
    const unsigned nCandidate = m_nNextId;
    // The counter moves on even when the candidate is taken, so an ended session's id comes up
    // again only after the other ids had their turn.
    if (++m_nNextId > nMaximum) m_nNextId = 1;
    if (m_sessions.count(nCandidate) != 0) continue;
    KcSession* pSession = KcSession::Create(nCandidate, strClientAddress);
    if (pSession == nullptr) return nullptr;
    try {
      m_sessions.emplace(nCandidate, pSession);
    } catch (const std::bad_alloc&) {
      // The map did not take the session, so the reference from Create is the only one and goes
      // here.
      pSession->Release();
      return nullptr;
    }
    pSession->AddRef();
    return pSession;
  }
  return nullptr;
}

// Pass false for a session whose world was never attached: its world's count was not raised, and
// lowering it would take away another session's share.
void KcSessionManager::RemoveSession(std::map<unsigned, KcSession*>::iterator it, bool bLeaveWorlds) {
  KcSession* pSession = it->second;
  m_sessions.erase(it);
  if (bLeaveWorlds) {
    // Each world in the copy comes with a reference, which is released once its count is lowered.
    for (IWorld* pWorld : pSession->CopyWorlds()) {
      pWorld->DecrementSessionCount();
      pWorld->Release();
    }
    CString strLine;
    strLine.Format("Session ending. Id: %ld", static_cast<long>(pSession->GetSessionId()));
    WriteDynamicLine(strLine);
  }
  // This can be the last reference, so the id for the log line is read before it.
  pSession->Release();
}

HRESULT KcSessionManager::CreateLoggedInSession(KeLoginKind eKind, LPCWSTR worldName, LPCWSTR clientAddress,
                                                LPCWSTR userName, LPCWSTR secondText, ISession** session) {
  // The text is cleared before the arguments are checked, so even a call refused with E_INVALIDARG
  // forgets the previous failure.
  t_strLoginError.Empty();
  if (worldName == nullptr || clientAddress == nullptr || session == nullptr) return E_INVALIDARG;
  if (eKind != LOGIN_ANONYMOUS && (userName == nullptr || secondText == nullptr)) return E_INVALIDARG;
  *session = nullptr;
  // The text of a data source that does not open is the log-in's own.
  korserver::TakePoolOpenError();
  const HRESULT hr = CreateSessionOfLogin(eKind, worldName, clientAddress, userName, secondText, session);
  // A failure that left no such text stores an empty string, for which GetLastLoginError answers
  // E_FAIL.
  t_strLoginError = FAILED(hr) ? korserver::TakePoolOpenError() : CString();
  return hr;
}

// From step 3 on, failures run through to the common releases at the end instead of returning
// early, because the world and the account are then both held.
HRESULT KcSessionManager::CreateSessionOfLogin(KeLoginKind eKind, LPCWSTR worldName, LPCWSTR clientAddress,
                                               LPCWSTR userName, LPCWSTR secondText, ISession** session) {
  // 1. The world, found or loaded.
  IWorldManager* pWorlds = nullptr;
  HRESULT hr = m_pServer->GetWorldManager(&pWorlds);
  if (FAILED(hr)) return hr;
  IWorld* pWorld = nullptr;
  hr = pWorlds->GetWorld(worldName, &pWorld);
  pWorlds->Release();
  if (FAILED(hr)) return hr;

  // 2. The account the world gives this login.
  IAccount* pAccount = nullptr;
  switch (eKind) {
    case LOGIN_ANONYMOUS: hr = pWorld->AttachAnonymousUser(&pAccount); break;
    case LOGIN_AUTHENTICATED: hr = pWorld->AttachAuthenticatedUser(userName, secondText, &pAccount); break;
    case LOGIN_NAMED: hr = pWorld->AttachUser(userName, secondText, &pAccount); break;
  }
  if (FAILED(hr)) {
    pWorld->Release();
    return hr;
  }

  // 3. The session.
  const CString strAddress = korserver::FromWide(clientAddress);
  KcSession* pSession = nullptr;
  {
    // The lock covers just the map entry. Lookups by other callers need not wait for a world to
    // load or an account to be attached.
    std::lock_guard<std::recursive_mutex> guard(m_lock);
    pSession = MakeSession(strAddress);
  }
  if (pSession == nullptr) {
    hr = RPC_E_OUT_OF_RESOURCES;
  } else {
    CString strUserName = korserver::FromWide(userName);
    CString strSecond = korserver::FromWide(secondText);
    pSession->SetLogin(eKind, strUserName, strSecond);
    // For a named login this is the password. The copy is wiped only after SetLogin has received
    // it.
    korserver::WipeString(strSecond);
    // 4. The world attached with that account, outside the manager lock.
    hr = pSession->AttachWorld(pWorld, pAccount);
    if (FAILED(hr)) {
      {
        std::lock_guard<std::recursive_mutex> guard(m_lock);
        // The lock was free during AttachWorld, so the session may have been ended meanwhile and
        // its id given to another. Comparing the pointer keeps that other session in the map.
        const auto found = m_sessions.find(pSession->GetSessionId());
        if (found != m_sessions.end() && found->second == pSession) RemoveSession(found, false);
      }
      // RemoveSession released the map's reference; this one is the caller's reference from
      // MakeSession.
      pSession->Release();
      pSession = nullptr;
    } else {
      *session = pSession;
      // The count rises only after a successful attach, which pairs it with the lowering in
      // RemoveSession.
      pWorld->IncrementSessionCount();
    }
  }
  // 5. The session holds its own references to the account and the world.
  if (pAccount != nullptr) pAccount->Release();
  if (pSession != nullptr) {
    CString strLine;
    strLine.Format("Session starting. Id: %ld, client IP: %s", static_cast<long>(pSession->GetSessionId()),
                   LPCTSTR(strAddress));
    WriteDynamicLine(strLine);
  }
  pWorld->Release();
  return hr;
}

HRESULT KcSessionManager::CreateSession(LPCWSTR worldName, LPCWSTR clientAddress, LPCWSTR userName,
                                        LPCWSTR password, ISession** session) {
  return CreateLoggedInSession(LOGIN_NAMED, worldName, clientAddress, userName, password, session);
}

HRESULT KcSessionManager::CreateAnonymousSession(LPCWSTR worldName, LPCWSTR clientAddress, ISession** session) {
  return CreateLoggedInSession(LOGIN_ANONYMOUS, worldName, clientAddress, nullptr, nullptr, session);
}

// The authentication type travels in the parameter that holds the password of a named login, and
// null is refused for either.
HRESULT KcSessionManager::CreateAuthenticatedSession(LPCWSTR worldName, LPCWSTR clientAddress, LPCWSTR userName,
                                                     LPCWSTR authenticationType, ISession** session) {
  return CreateLoggedInSession(LOGIN_AUTHENTICATED, worldName, clientAddress, userName, authenticationType,
                               session);
}

// Reading leaves the text in place until the thread's next log-in, so it can be asked for
// repeatedly.
HRESULT KcSessionManager::GetLastLoginError(BSTR* text) {
  if (text == nullptr) return E_POINTER;
  *text = nullptr;
  if (t_strLoginError.IsEmpty()) return E_FAIL;
  return korserver::ToBstr(t_strLoginError, text);
}

HRESULT KcSessionManager::EndSession(unsigned sessionId, LPCWSTR clientAddress) {
  if (clientAddress == nullptr) return E_INVALIDARG;
  const CString strAddress = korserver::FromWide(clientAddress);
  std::lock_guard<std::recursive_mutex> guard(m_lock);
  const auto found = m_sessions.find(sessionId);
  if (found == m_sessions.end()) return E_FAIL;
  if (found->second->GetClientAddress() != strAddress) return E_ACCESSDENIED;
  // Callers that still hold the session keep a live object, but its id no longer finds it.
  RemoveSession(found, true);
  return S_OK;
}

void KcSessionManager::ExpireSessions(long nNow, long nSessionTimeout, long nInteractionTimeout) {
  std::vector<KcSession*> sessions;
  {
    std::lock_guard<std::recursive_mutex> guard(m_lock);
    for (auto& entry : m_sessions) {
      // The reference keeps the session alive after the lock is let go, even if another thread
      // ends it.
      entry.second->AddRef();
      sessions.push_back(entry.second);
    }
  }
  for (KcSession* pSession : sessions) {
    long nLastAccess = 0;
    long nLastRequest = 0;
    pSession->get_LastAccessTime(&nLastAccess);
    pSession->get_LastRequestTime(&nLastRequest);
    // The limit itself counts as idle: at time 1000 with a time-out of 600, a last access at 400
    // is due and one at 401 is not.
    const bool bDue = (nSessionTimeout > 0 && nNow - nSessionTimeout >= nLastAccess) ||
                      (nInteractionTimeout > 0 && nNow - nInteractionTimeout >= nLastRequest);
    if (bDue) {
      CString strMessage;
      strMessage.Format(LPCTSTR(korserver::LoadModuleString(IDS_SESSION_EXPIRED)),
                        static_cast<unsigned long>(pSession->GetSessionId()), nNow - nLastRequest);
      LOGINFO("%s", LPCTSTR(strMessage));
      std::lock_guard<std::recursive_mutex> guard(m_lock);
      // Another thread may have ended the session since the copy was made, so it is removed only
      // if the map still holds this very object.
      const auto found = m_sessions.find(pSession->GetSessionId());
      if (found != m_sessions.end() && found->second == pSession) RemoveSession(found, true);
    }
    pSession->Release();
  }
}

void KcSessionManager::ExpireRequests(long nCutOff) {
  std::vector<KcSession*> sessions;
  {
    std::lock_guard<std::recursive_mutex> guard(m_lock);
    for (auto& entry : m_sessions) {
      entry.second->AddRef();
      sessions.push_back(entry.second);
    }
  }
  for (KcSession* pSession : sessions) {
    // Requests are closed without the manager lock, so log-ins and lookups go on meanwhile.
    pSession->CloseRequestsIdleSince(nCutOff);
    pSession->Release();
  }
}

void KcSessionManager::WriteSnapshot(KcLog* pLog) {
  std::lock_guard<std::recursive_mutex> guard(m_lock);
  const long nCount = static_cast<long>(m_sessions.size());
  // The exchange compares and stores in one step. Counts of 3, 3 and 2 pass for the first and the
  // last, and the starting value 0 means an idle server writes nothing. A null log is tested
  // first, so it does not use up a change.
  if (pLog == nullptr || g_lastSnapshotCount.exchange(nCount) == nCount) return;
  CString strLine;
  strLine.Format("Session count: %d", static_cast<int>(nCount));
  pLog->WriteGatedLine(strLine);
}

// The worlds' counts stay as they are and no ending is logged. A second call finds an empty map
// and does nothing, so the destructor may follow an explicit shut-down.
void KcSessionManager::EndAllSessions() {
  std::map<unsigned, KcSession*> sessions;
  {
    std::lock_guard<std::recursive_mutex> guard(m_lock);
    sessions.swap(m_sessions);
  }
  // The references go after the lock is released, so no session is destroyed while it is held.
  for (auto& entry : sessions) entry.second->Release();
}
