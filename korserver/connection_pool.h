// The connection pool of one data source for one account: its own
// connection threads, each holding one open KcDbConnection and serving
// queued requests one at a time. Requests of a query group are served by the
// one thread of that group, the others by the shared threads, of which the
// pool starts another only when none is idle and the maximum is not reached.
// Each group and the shared work have a counting semaphore of queued requests.
//
// Connections are opened outside the pool lock, and every wait is bounded:
// a connection that does not open within the login time-out counts as
// failed, and a pool that goes waits for a running request for the query
// time limit, then cancels its statement at the driver. A thread whose
// connection is lost leaves the pool and, when requests of its group are
// queued, a new thread takes its place at once. A request that runs past
// the "Query Time Limit" is completed as failed and its statement cancelled.
#pragma once

#include <atomic>
#include <deque>
#include <memory>
#include <mutex>
#include <vector>

#include "common/dblink/data_source_info.h"
#include "common/dblink/db_conn_pool.h"
#include "korserver/com_object.h"
#include "korserver/korserver_interfaces.h"
#include "platform/afx/afx.h"
#include "platform/ole/connection_point.h"

class KcDbConnection;

namespace korserver {
struct KcPoolState;
struct KcPoolThread;

// A request of the server's own that a pool can fail without running it:
// when no connection can be opened for it, it completes as failed with the
// connection's error, instead of waiting for a connection that never comes.
class KiUnservedRequest {
 public:
  virtual void FailUnserved(const CString& strError) = 0;

 protected:
  ~KiUnservedRequest() = default;
};

// The driver's text of the calling thread's last InitPool whose first
// connection did not open, taken (emptied) by the call; empty when none.
CString TakePoolOpenError();
}  // namespace korserver

class KcConnectionPool final : public korserver::KcComObject<IConnectionPool, IID_IConnectionPool> {
 public:
  // The object map's creation function; an outer unknown may hold the
  // object (only IUnknown is then answered, the inner unknown).
  static HRESULT CreateInstance(IUnknown* pUnkOuter, REFIID riid, void** ppv);
  // A new pool with one reference; null when memory runs out.
  static KcConnectionPool* Create();

  // The first connection's failure: E_ACCESSDENIED when the database
  // refused the user (KcDbConnection::LoginRefused), else E_FAIL, its text
  // kept for TakePoolOpenError.
  HRESULT InitPool(void* dataSourceInfo, LPCWSTR userName, LPCWSTR password, long maxConn) override;
  HRESULT AddRequest(IRequest* request) override;
  HRESULT RemoveRequest(IRequest* request) override;
  HRESULT GetDatabaseInfo(unsigned long* dbmsType, BSTR* dbmsName, BSTR* dbmsVersion) override;

  // What tests and the snapshot look at: the living threads, of a group
  // ("" for the shared ones), and the queued requests.
  int GetThreadCount() const;
  int GetThreadCount(const CString& strGroup) const;
  int GetQueuedCount() const;

 protected:
  // The pool's state could not be made: E_OUTOFMEMORY.
  HRESULT FinalConstruct() override { return m_state != nullptr ? S_OK : E_OUTOFMEMORY; }
  void* FindInterface(REFIID riid) override {
    return IsEqualIID(riid, IID_IConnectionPointContainer) ? static_cast<IConnectionPointContainer*>(&m_container)
                                                            : nullptr;
  }

 private:
  friend class korserver::KcComObject<IConnectionPool, IID_IConnectionPool>;
  KcConnectionPool();
  ~KcConnectionPool() override;

  korvane::ole::ConnectionPointContainer m_container{static_cast<IConnectionPool*>(this), {}};
  std::shared_ptr<korserver::KcPoolState> m_state;
};

// The process-wide running number of connection threads (the first is 1).
long LastConnectionNumber();
