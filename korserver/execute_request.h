// A statement that a client sends to a data source (an action of a world
// that writes to its database). It runs once on a connection of the pool,
// inside a statement block, and answers with the statement's result text.
// The statement arrives in the canonical form ("$" and two hexadecimal
// digits stand for a byte) as UTF-8, and must be one statement.
#pragma once

#include <mutex>

#include "korserver/com_object.h"
#include "korserver/connection_pool.h"
#include "korserver/korserver_interfaces.h"
#include "platform/afx/afx.h"

class KcExecuteRequest final : public korserver::KcComObject<IExecuteRequest, IID_IExecuteRequest>,
                               public korserver::KiUnservedRequest {
 public:
  // The object map's creation function; an outer unknown may hold the
  // object (only IUnknown is then answered, the inner unknown).
  static HRESULT CreateInstance(IUnknown* pUnkOuter, REFIID riid, void** ppv);
  // A new request with one reference; null when memory runs out.
  static KcExecuteRequest* Create();

  HRESULT WaitUntilComplete() override;
  HRESULT SignalComplete(long success) override;
  void FailUnserved(const CString& strError) override;
  HRESULT ProcessRequest(IConnection* connection) override;
  HRESULT GetErrorMessage(BSTR* errMsg) override;
  HRESULT SetQueryGroup(LPCWSTR group) override;
  HRESULT GetQueryGroup(BSTR* group) override;

  HRESULT GetExecuteStatement(BSTR* stmt) override;
  // E_INVALIDARG also for a bad escape or a text that holds more than one
  // statement.
  HRESULT SetExecuteStatement(LPCWSTR stmt) override;
  HRESULT GetResult(BSTR* result) override;

 protected:
  void* FindInterface(REFIID riid) override {
    return IsEqualIID(riid, IID_IRequest) ? static_cast<IRequest*>(this) : nullptr;
  }

 private:
  friend class korserver::KcComObject<IExecuteRequest, IID_IExecuteRequest>;
  KcExecuteRequest();
  ~KcExecuteRequest() override;
  // The connection's last error as the request's error message.
  void RecordError(IConnection* pConnection);

  std::mutex m_lock;
  HANDLE m_hComplete;
  bool m_bSucceeded = false;
  bool m_bCompleted = false;
  bool m_bStarted = false;
  bool m_bCancelled = false;
  CString m_strStatement;
  CString m_strResult;
  CString m_strError;
  CString m_strQueryGroup;
};
