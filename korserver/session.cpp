/*
 * Keeps one user's login, attached worlds and open requests, all under one recursive lock.
 * SetLogin comes before AttachWorld, which uses the stored login to ask a world for an account
 * when the caller brings none. An attached world stands in both m_accounts, for lookup, and
 * m_worlds, for order, and the two must change together. The containers own a reference to each
 * account, world and request context they hold. Closing and detaching take pointers out under the
 * lock but terminate and release them after it, so that foreign code does not run with the session
 * locked.
 */
#include "korserver/session.h"

#include <string.h>

#include "korserver/session_clock.h"
#include "korserver/text_conversions.h"
#include "korserver/world.h"

KcSession* KcSession::Create(unsigned nSessionId, const CString& strClientAddress) {
  auto* pSession = new (std::nothrow) KcSession();
  if (pSession == nullptr) return nullptr;
  // From here on a failed session goes through Release, not delete: the destructor is private and
  // the object is reference counted.
  if (FAILED(pSession->CreateMarshaler())) {
    pSession->Release();
    return nullptr;
  }
  pSession->m_nSessionId = nSessionId;
  pSession->m_strClientAddress = strClientAddress;
  // Both times start at the present; left at 0, a new session would look idle since 1970.
  pSession->m_nLastAccessTime = pSession->m_nLastRequestTime = korserver::NowSeconds();
  return pSession;
}

KcSession::~KcSession() {
  std::map<long, IRequestContext*> requests;
  std::map<IWorld*, IAccount*> accounts;
  std::vector<IWorld*> worlds;
  {
    std::lock_guard<std::recursive_mutex> guard(m_lock);
    // The containers are emptied under the lock and worked through after it. Requests end first,
    // while the session's references still hold the accounts and worlds, and accounts go before
    // worlds.
    requests.swap(m_requests);
    accounts.swap(m_accounts);
    worlds.swap(m_worlds);
  }
  for (auto& entry : requests) {
    entry.second->TerminateRequest();
    entry.second->Release();
  }
  for (auto& entry : accounts) entry.second->Release();
  for (IWorld* pWorld : worlds) pWorld->Release();
  // A plain CString does not clear its bytes when it goes; m_password does so in its own
  // destructor.
  korserver::WipeString(m_strAuthenticationType);
}

// The container is a member of the session, so the pointer is good only as long as the session
// lives.
void* KcSession::FindInterface(REFIID riid) {
  if (IsEqualIID(riid, IID_IConnectionPointContainer))
    return static_cast<IConnectionPointContainer*>(&m_connectionPoints);
  return nullptr;
}

// The meaning of strSecondText depends on the kind: authentication type for LOGIN_AUTHENTICATED,
// password for LOGIN_NAMED, ignored for LOGIN_ANONYMOUS. Changing the kind also wipes a password
// held before. Worlds already attached keep their accounts; a new login counts for later
// attachments.
void KcSession::SetLogin(KeLoginKind eKind, const CString& strUserName, const CString& strSecondText) {
  std::lock_guard<std::recursive_mutex> guard(m_lock);
  m_eLoginKind = eKind;
  m_strUserName = eKind != LOGIN_ANONYMOUS ? strUserName : CString();
  m_strAuthenticationType = eKind == LOGIN_AUTHENTICATED ? strSecondText : CString();
  m_password.Set(eKind == LOGIN_NAMED ? strSecondText : CString());
}

// No lock is needed: the id is set in Create, before the session is handed out, and does not
// change afterwards.
HRESULT KcSession::get_SessionId(unsigned* pVal) {
  if (pVal == nullptr) return E_INVALIDARG;
  *pVal = m_nSessionId;
  return S_OK;
}

HRESULT KcSession::get_Anonymous(long* pVal) {
  if (pVal == nullptr) return E_INVALIDARG;
  std::lock_guard<std::recursive_mutex> guard(m_lock);
  *pVal = m_eLoginKind == LOGIN_ANONYMOUS ? 1 : 0;
  return S_OK;
}

// With an account given, the session shares it; with null, the world is asked for one that fits
// the login kind. The lock is held during that call, so two threads cannot attach the same world
// twice, and because it is recursive the world may call back into the session on this thread.
HRESULT KcSession::AttachWorld(IWorld* world, IAccount* account) {
  if (world == nullptr) return E_INVALIDARG;
  if (account != nullptr) {
    // An account given must be this server's own, made by this very world.
    auto* pWorld = dynamic_cast<KcWorld*>(world);
    auto* pAccount = dynamic_cast<KcAccount*>(account);
    if (pWorld == nullptr || pAccount == nullptr || pAccount->GetWorldName() != pWorld->GetWorldName())
      return E_FAIL;
  }
  std::lock_guard<std::recursive_mutex> guard(m_lock);
  // Tested before the world is asked, so a repeated attachment fails without another login.
  if (m_accounts.count(world) != 0) return E_FAIL;
  // Stays null when the caller gave the account; the code below uses it to tell whose reference it
  // is handling.
  IAccount* pAsked = nullptr;
  if (account == nullptr) {
    HRESULT hr = E_FAIL;
    const std::u16string userName = korserver::ToWide(m_strUserName);
    switch (m_eLoginKind) {
      case LOGIN_ANONYMOUS: hr = world->AttachAnonymousUser(&pAsked); break;
      case LOGIN_AUTHENTICATED: {
        const std::u16string type = korserver::ToWide(m_strAuthenticationType);
        hr = world->AttachAuthenticatedUser(userName.c_str(), type.c_str(), &pAsked);
        break;
      }
      case LOGIN_NAMED: {
        CString strPassword = m_password.Get();
        std::u16string password = korserver::ToWide(strPassword);
        // The password exists here in two temporary copies, narrow and wide. Each is overwritten
        // as soon as it has served, the wide one before the result is looked at, so a failed login
        // leaves none behind either.
        korserver::WipeString(strPassword);
        hr = world->AttachUser(userName.c_str(), password.c_str(), &pAsked);
        explicit_bzero(password.data(), password.size() * sizeof(char16_t));
        break;
      }
    }
    if (FAILED(hr) || pAsked == nullptr) return hr;
    account = pAsked;
  }
  try {
    // Reserving first means push_back below cannot run out of memory once the map has its entry,
    // so a world is in both containers or in neither.
    m_worlds.reserve(m_worlds.size() + 1);
    m_accounts.emplace(world, account);
  } catch (const std::bad_alloc&) {
    if (pAsked != nullptr) pAsked->Release();
    return E_OUTOFMEMORY;
  }
  // The map takes the asked account's reference, or one of its own.
  if (pAsked == nullptr) account->AddRef();
  // This reference belongs to the entry in m_worlds; the key in m_accounts has none of its own.
  world->AddRef();
  m_worlds.push_back(world);
  return S_OK;
}

// Undoes AttachWorld: both entries go under one lock, then the references they owned are released.
// Open requests are not touched. A world that is not attached gives E_FAIL.
HRESULT KcSession::DetachWorld(IWorld* world) {
  if (world == nullptr) return E_INVALIDARG;
  IAccount* pAccount = nullptr;
  IWorld* pWorld = nullptr;
  {
    std::lock_guard<std::recursive_mutex> guard(m_lock);
    const auto found = m_accounts.find(world);
    if (found == m_accounts.end()) return E_FAIL;
    pAccount = found->second;
    m_accounts.erase(found);
    for (auto it = m_worlds.begin(); it != m_worlds.end(); ++it) {
      if (*it == world) {
        pWorld = *it;
        m_worlds.erase(it);
        break;
      }
    }
  }
  // Released outside the lock, because a last Release runs a destructor; that of KcAccount in turn
  // releases its connection pools.
  pAccount->Release();
  if (pWorld != nullptr) pWorld->Release();
  return S_OK;
}

HRESULT KcSession::GetAccount(IWorld* world, IAccount** account) {
  if (world == nullptr || account == nullptr) return E_INVALIDARG;
  *account = nullptr;
  std::lock_guard<std::recursive_mutex> guard(m_lock);
  const auto found = m_accounts.find(world);
  if (found == m_accounts.end()) return E_FAIL;
  // Taken under the lock: otherwise DetachWorld on another thread could drop the last reference
  // before the caller has one.
  found->second->AddRef();
  *account = found->second;
  return S_OK;
}

HRESULT KcSession::GetWorld(LPCWSTR worldName, IWorld** world) {
  if (worldName == nullptr) return E_INVALIDARG;
  // A null world pointer is allowed and turns the call into a test of whether a world of that name
  // is attached.
  if (world != nullptr) *world = nullptr;
  const CString strName = korserver::FromWide(worldName);
  std::lock_guard<std::recursive_mutex> guard(m_lock);
  for (IWorld* pWorld : m_worlds) {
    // Only this server's own worlds can be found by name; an IWorld of another class is passed
    // over.
    auto* pOwn = dynamic_cast<KcWorld*>(pWorld);
    // Names are compared exactly: another letter case names another file.
    if (pOwn == nullptr || pOwn->GetWorldName() != strName) continue;
    if (world != nullptr) {
      pWorld->AddRef();
      *world = pWorld;
    }
    return S_OK;
  }
  return E_FAIL;
}

// Accepts only a context that names this session as its owner. The context is questioned before
// the lock is taken. Ids count up from 1 and are not given out again after a close.
HRESULT KcSession::OpenRequest(IRequestContext* context, long* requestId) {
  if (context == nullptr || requestId == nullptr) return E_INVALIDARG;
  ISession* pOwner = nullptr;
  const HRESULT hrSession = context->GetSession(&pOwner);
  // The reference can go at once, since the pointer is only compared with this session and never
  // followed.
  if (pOwner != nullptr) pOwner->Release();
  if (hrSession != S_OK || pOwner != static_cast<ISession*>(this)) return E_INVALIDARG;
  long nExisting = 0;
  const bool bHasId = context->get_RequestId(&nExisting) == S_OK;
  std::lock_guard<std::recursive_mutex> guard(m_lock);
  if (bHasId && m_requests.count(nExisting) != 0) return S_OK;
  try {
    // Comes before AddRef and the counter, so running out of memory costs neither a reference nor
    // an id.
    m_requests.emplace(m_nNextRequestId, context);
  } catch (const std::bad_alloc&) {
    return E_OUTOFMEMORY;
  }
  context->AddRef();
  *requestId = m_nNextRequestId++;
  return S_OK;
}

HRESULT KcSession::GetRequestContext(long requestId, IRequestContext** context) {
  if (context == nullptr) return E_INVALIDARG;
  *context = nullptr;
  std::lock_guard<std::recursive_mutex> guard(m_lock);
  const auto found = m_requests.find(requestId);
  if (found == m_requests.end()) return E_FAIL;
  found->second->AddRef();
  // Still under the lock, so a CloseRequest on another thread cannot take the context away between
  // lookup and use.
  found->second->Touch();
  *context = found->second;
  return S_OK;
}

HRESULT KcSession::CloseRequest(long requestId) {
  if (requestId == -1) {
    std::vector<IRequestContext*> contexts;
    {
      std::lock_guard<std::recursive_mutex> guard(m_lock);
      for (auto& entry : m_requests) {
        // The map keeps its entries and references in this case. The extra reference keeps a
        // context alive if another thread closes its request while the loop below runs.
        entry.second->AddRef();
        contexts.push_back(entry.second);
      }
    }
    for (IRequestContext* pContext : contexts) {
      pContext->TerminateRequest();
      pContext->Release();
    }
    return S_OK;
  }
  IRequestContext* pContext = nullptr;
  {
    std::lock_guard<std::recursive_mutex> guard(m_lock);
    const auto found = m_requests.find(requestId);
    if (found == m_requests.end()) return E_FAIL;
    pContext = found->second;
    // Erased before it is terminated, so a second close of the same id finds nothing and gives
    // E_FAIL. The map's reference passes to pContext, which is why there is no AddRef.
    m_requests.erase(found);
  }
  pContext->TerminateRequest();
  pContext->Release();
  return S_OK;
}

// Works on a copy of the list, because CloseRequest changes the map. With a cut-off of 1000, a
// request last used at 1000 is closed and one used at 1001 stays. If another thread closes a
// request first, CloseRequest's E_FAIL is ignored.
void KcSession::CloseRequestsIdleSince(long nCutOff) {
  std::vector<IRequestContext*> contexts;
  {
    std::lock_guard<std::recursive_mutex> guard(m_lock);
    for (auto& entry : m_requests) {
      entry.second->AddRef();
      contexts.push_back(entry.second);
    }
  }
  for (IRequestContext* pContext : contexts) {
    long nLastAccess = 0;
    long nRequestId = 0;
    // A context whose id cannot be read is left alone: closing "-1" would
    // terminate every request of the session.
    if (SUCCEEDED(pContext->get_LastAccessTime(&nLastAccess)) && nLastAccess <= nCutOff &&
        pContext->get_RequestId(&nRequestId) == S_OK && nRequestId != -1)
      CloseRequest(nRequestId);
    pContext->Release();
  }
}

// Moves the access time only; UpdateRequestTime moves the other one, and neither stands in for the
// other.
HRESULT KcSession::Touch() {
  std::lock_guard<std::recursive_mutex> guard(m_lock);
  m_nLastAccessTime = korserver::NowSeconds();
  return S_OK;
}

HRESULT KcSession::get_LastAccessTime(long* pVal) {
  if (pVal == nullptr) return E_INVALIDARG;
  std::lock_guard<std::recursive_mutex> guard(m_lock);
  *pVal = m_nLastAccessTime;
  return S_OK;
}

HRESULT KcSession::UpdateRequestTime() {
  std::lock_guard<std::recursive_mutex> guard(m_lock);
  m_nLastRequestTime = korserver::NowSeconds();
  return S_OK;
}

HRESULT KcSession::get_LastRequestTime(long* pVal) {
  if (pVal == nullptr) return E_INVALIDARG;
  std::lock_guard<std::recursive_mutex> guard(m_lock);
  *pVal = m_nLastRequestTime;
  return S_OK;
}

std::vector<IWorld*> KcSession::CopyWorlds() {
  std::lock_guard<std::recursive_mutex> guard(m_lock);
  // References are added under the same lock as the copy, so no world can be detached and freed in
  // between. The caller releases each one.
  for (IWorld* pWorld : m_worlds) pWorld->AddRef();
  return m_worlds;
}
