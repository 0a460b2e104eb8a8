/*
 * Ties together what one client request needs: its world, account, session, request and connection
 * pool. The setters fill these in, and ExecuteRequest then hands the request to the pool, waits
 * for it and closes it with the session. TerminateRequest can cut in from another thread. One lock
 * guards these members, and it is not recursive, so code holding it must not call back into the
 * locking methods of the same context.
 */
#include "korserver/request_context.h"

#include <new>

#include "korserver/server_time.h"
#include "korserver/text_conversions.h"

using korserver::FromWide;
using korserver::ToBstr;

KcRequestContext* KcRequestContext::Create() {
  auto* pContext = new (std::nothrow) KcRequestContext();
  if (pContext == nullptr) return nullptr;
  if (FAILED(pContext->CreateMarshaler())) {
    pContext->Release();
    return nullptr;
  }
  return pContext;
}

KcRequestContext::KcRequestContext() : m_nLastAccessTime(korserver::CurrentTime32()) {}

KcRequestContext::~KcRequestContext() {
  // The session is missing here because the context never takes a reference to it.
  for (IUnknown* pHeld : {m_pWorld, m_pAccount, static_cast<IUnknown*>(m_pRequest), static_cast<IUnknown*>(m_pPool)})
    if (pHeld != nullptr) pHeld->Release();
}

void KcRequestContext::SetWorld(IUnknown* pWorld) {
  // The new reference is taken before the old one is dropped, so setting the same world again
  // cannot destroy it in between. Null clears the world.
  if (pWorld != nullptr) pWorld->AddRef();
  std::lock_guard<std::mutex> guard(m_lock);
  if (m_pWorld != nullptr) m_pWorld->Release();
  m_pWorld = pWorld;
}

void KcRequestContext::SetAccount(IUnknown* pAccount) {
  if (pAccount != nullptr) pAccount->AddRef();
  std::lock_guard<std::mutex> guard(m_lock);
  if (m_pAccount != nullptr) m_pAccount->Release();
  m_pAccount = pAccount;
}

void KcRequestContext::SetSession(ISession* pSession) {
  std::lock_guard<std::mutex> guard(m_lock);
  // Stored without a reference, so the session must outlive its place here or be cleared first, by
  // null or by TerminateRequest.
  m_pSession = pSession;
}

void KcRequestContext::SetRequestId(long nRequestId) {
  std::lock_guard<std::mutex> guard(m_lock);
  m_nRequestId = nRequestId;
}

bool KcRequestContext::IsTerminated() const {
  std::lock_guard<std::mutex> guard(m_lock);
  return m_bTerminated;
}

bool KcRequestContext::BelongsTo(IUnknown* pWorld) const {
  std::lock_guard<std::mutex> guard(m_lock);
  // Compares plain pointers, so the caller must pass the same interface pointer that SetWorld
  // received. The null test keeps a context without a world from matching null.
  return pWorld != nullptr && m_pWorld == pWorld;
}

IAccount* KcRequestContext::GetAccount() const {
  std::lock_guard<std::mutex> guard(m_lock);
  IAccount* pAccount = nullptr;
  // QueryInterface adds a reference that the caller must release. Null comes back when there is no
  // account or it lacks the interface.
  if (m_pAccount != nullptr && FAILED(m_pAccount->QueryInterface(IID_IAccount, reinterpret_cast<void**>(&pAccount))))
    pAccount = nullptr;
  return pAccount;
}

HRESULT KcRequestContext::TerminateRequest() {
  std::lock_guard<std::mutex> guard(m_lock);
  // The session is dropped even when the call then fails for want of a request or pool. From here
  // on GetSession gives S_FALSE and ExecuteRequest E_FAIL until a session is set again.
  m_pSession = nullptr;
  if (m_pRequest == nullptr || m_pPool == nullptr) return E_UNEXPECTED;
  m_bTerminated = true;
  // The request leaves the pool before it is signalled complete. The context still holds it, so
  // SetRequest keeps refusing another.
  m_pPool->RemoveRequest(m_pRequest);
  m_pRequest->SignalComplete(0);
  return S_OK;
}

HRESULT KcRequestContext::SetRequest(IRequest* request) {
  if (request == nullptr) return E_INVALIDARG;
  std::lock_guard<std::mutex> guard(m_lock);
  // A context takes one request in its lifetime; nothing clears the member, so a second call
  // fails.
  if (m_pRequest != nullptr) return E_FAIL;
  request->AddRef();
  m_pRequest = request;
  m_bTerminated = false;
  return S_OK;
}

HRESULT KcRequestContext::GetRequest(IRequest** request) {
  if (request == nullptr) return E_INVALIDARG;
  std::lock_guard<std::mutex> guard(m_lock);
  *request = m_pRequest;
  // The output has already been set to null at this point, so a failing call leaves no stale
  // pointer with the caller.
  if (m_pRequest == nullptr) return E_FAIL;
  m_pRequest->AddRef();
  return S_OK;
}

HRESULT KcRequestContext::SetConnectionPool(IConnectionPool* pool) {
  if (pool == nullptr) return E_INVALIDARG;
  std::lock_guard<std::mutex> guard(m_lock);
  if (m_pPool != nullptr) return E_FAIL;
  pool->AddRef();
  m_pPool = pool;
  return S_OK;
}

HRESULT KcRequestContext::GetConnectionPool(IConnectionPool** pool) {
  if (pool == nullptr) return E_INVALIDARG;
  std::lock_guard<std::mutex> guard(m_lock);
  *pool = m_pPool;
  if (m_pPool == nullptr) return E_FAIL;
  m_pPool->AddRef();
  return S_OK;
}

HRESULT KcRequestContext::SetLastError(LPCWSTR lastError) {
  std::lock_guard<std::mutex> guard(m_lock);
  m_strLastError = FromWide(lastError);
  return S_OK;
}

HRESULT KcRequestContext::GetLastError(BSTR* lastError) {
  if (lastError == nullptr) return E_INVALIDARG;
  *lastError = nullptr;
  std::lock_guard<std::mutex> guard(m_lock);
  if (m_strLastError.IsEmpty()) return E_FAIL;
  return ToBstr(m_strLastError, lastError);
}

HRESULT KcRequestContext::get_RequestId(long* pVal) {
  if (pVal == nullptr) return E_INVALIDARG;
  std::lock_guard<std::mutex> guard(m_lock);
  *pVal = m_nRequestId;
  return S_OK;
}

HRESULT KcRequestContext::GetSession(ISession** session) {
  if (session == nullptr) return E_INVALIDARG;
  std::lock_guard<std::mutex> guard(m_lock);
  *session = m_pSession;
  // S_FALSE passes a SUCCEEDED test, so callers must check the pointer itself before using it.
  if (m_pSession == nullptr) return S_FALSE;
  m_pSession->AddRef();
  return S_OK;
}

HRESULT KcRequestContext::ExecuteRequest(BSTR* result) {
  if (result != nullptr) *result = nullptr;
  ISession* pSession = nullptr;
  IConnectionPool* pPool = nullptr;
  IExecuteRequest* pRequest = nullptr;
  long nRequestId = 0;
  {
    // Everything needed is copied out with its own reference under the lock, and the long wait
    // happens after it is released. TerminateRequest needs the same lock and could not run during
    // the wait otherwise.
    std::lock_guard<std::mutex> guard(m_lock);
    if (m_pSession == nullptr || m_pWorld == nullptr || m_pAccount == nullptr || m_pPool == nullptr ||
        m_pRequest == nullptr)
      return E_FAIL;
    // This comes before the other references are taken, so a request of another kind can return
    // here with nothing to release.
    const HRESULT hr = m_pRequest->QueryInterface(IID_IExecuteRequest, reinterpret_cast<void**>(&pRequest));
    if (FAILED(hr)) return hr;
    pSession = m_pSession;
    pSession->AddRef();
    pPool = m_pPool;
    pPool->AddRef();
    nRequestId = m_nRequestId;
  }
  HRESULT hr = pPool->AddRequest(pRequest);
  if (SUCCEEDED(hr)) {
    hr = pRequest->WaitUntilComplete();
    BSTR text = nullptr;
    // The result carries the error text when the wait fails, and hr keeps the wait's failure.
    // After a good wait, hr becomes the answer of GetResult.
    if (FAILED(hr)) {
      pRequest->GetErrorMessage(&text);
    } else {
      hr = pRequest->GetResult(&text);
    }
    if (result != nullptr)
      *result = text;
    else
      SysFreeString(text);
  }
  // Runs even when the pool refused the request, so the session is told in either case. The local
  // reference keeps the session usable although TerminateRequest may have cleared the member
  // meanwhile.
  pSession->CloseRequest(nRequestId);
  pRequest->Release();
  pPool->Release();
  pSession->Release();
  return hr;
}

HRESULT KcRequestContext::Touch() {
  m_nLastAccessTime = korserver::CurrentTime32();
  return S_OK;
}

HRESULT KcRequestContext::get_LastAccessTime(long* pVal) {
  if (pVal == nullptr) return E_INVALIDARG;
  *pVal = m_nLastAccessTime;
  return S_OK;
}
