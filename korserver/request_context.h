// One open request of a session: a resource, a query, a spatial query or a
// statement. The world makes it and fills it with its session, world,
// account, request and connection pool; the session files it under a request
// id. The client finds it by id and runs it; the session terminates it when
// asked, when the watchdog finds it idle, or when the session ends.
#pragma once

#include <atomic>
#include <mutex>

#include "korserver/com_object.h"
#include "korserver/korserver_interfaces.h"
#include "platform/afx/afx.h"

class KcRequestContext final : public korserver::KcComObject<IRequestContext, IID_IRequestContext> {
 public:
  // A new context with one reference; null when memory runs out.
  static KcRequestContext* Create();

  HRESULT TerminateRequest() override;
  HRESULT SetRequest(IRequest* request) override;
  HRESULT GetRequest(IRequest** request) override;
  HRESULT SetConnectionPool(IConnectionPool* pool) override;
  HRESULT GetConnectionPool(IConnectionPool** pool) override;
  HRESULT SetLastError(LPCWSTR lastError) override;
  HRESULT GetLastError(BSTR* lastError) override;
  HRESULT get_RequestId(long* pVal) override;
  HRESULT GetSession(ISession** session) override;
  HRESULT ExecuteRequest(BSTR* result) override;
  HRESULT Touch() override;
  HRESULT get_LastAccessTime(long* pVal) override;

  // Set by the world when it makes the context: the world and the account
  // are held with a reference each, the session (which owns its contexts)
  // without one; the request id once the session has filed the context.
  void SetWorld(IUnknown* pWorld);
  void SetAccount(IUnknown* pAccount);
  void SetSession(ISession* pSession);
  void SetRequestId(long nRequestId);
  bool IsTerminated() const;
  // Whether the context was made by that world.
  bool BelongsTo(IUnknown* pWorld) const;
  // The context's account with a reference; null when it has none.
  IAccount* GetAccount() const;

 private:
  KcRequestContext();
  ~KcRequestContext() override;

  mutable std::mutex m_lock;
  long m_nRequestId = 0;
  bool m_bTerminated = false;
  IUnknown* m_pWorld = nullptr;
  IUnknown* m_pAccount = nullptr;
  IRequest* m_pRequest = nullptr;
  IConnectionPool* m_pPool = nullptr;
  ISession* m_pSession = nullptr;
  CString m_strLastError;
  std::atomic<int32_t> m_nLastAccessTime;
};
