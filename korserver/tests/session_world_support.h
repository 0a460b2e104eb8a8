// Helpers of the session, world and watchdog tests: worlds written into a
// test folder, stand-ins for the connection pool, the stored query and the
// request context (whose own classes are tested apart), and a world server
// on a manual clock.
#pragma once

#include <atomic>
#include <memory>
#include <string>
#include <vector>

#include "common/dblink/data_source_info.h"
#include "common/dblink/query_res.h"
#include "common/dblink/world_access_file.h"
#include "datapak/compound_file.h"
#include "korserver/korserver_interfaces.h"
#include "korserver/module_state.h"
#include "korserver/session_account.h"
#include "korserver/text_conversions.h"
#include "korserver/tests/korserver_test_support.h"
#include "korserver/world.h"
#include "platform/afx/tests/archive_bytes.h"
#include "platform/kernel/clock.h"
#include "platform/kernel/tests/scoped_test_folder.h"

namespace korserver_test {

// A small counted object for the stand-ins.
template <class Interface, const IID& kIid>
struct Counted : Interface {
  HRESULT QueryInterface(REFIID riid, void** ppv) override {
    if (IsEqualIID(riid, IID_IUnknown) || IsEqualIID(riid, kIid)) {
      *ppv = static_cast<Interface*>(this);
      AddRef();
      return S_OK;
    }
    *ppv = nullptr;
    return E_NOINTERFACE;
  }
  ULONG AddRef() override { return ++refs; }
  ULONG Release() override {
    const ULONG count = --refs;
    if (count == 0) delete this;
    return count;
  }
  virtual ~Counted() = default;
  std::atomic<ULONG> refs{1};
};

// A connection pool that logs in when the password is "right" (or empty)
// and records what it was given.
struct StubPool : Counted<IConnectionPool, IID_IConnectionPool> {
  static inline std::vector<std::string> s_logins;
  HRESULT InitPool(void* info, LPCWSTR userName, LPCWSTR password, long maxConn) override {
    const std::string user = korvane::Utf16ToUtf8(userName);
    const std::string secret = korvane::Utf16ToUtf8(password);
    s_logins.push_back(std::string(static_cast<KcDataSourceInfo*>(info)->GetConnName()) + ":" + user + ":" +
                       std::to_string(maxConn));
    return secret.empty() || secret == "right" ? S_OK : E_ACCESSDENIED;
  }
  HRESULT AddRequest(IRequest*) override { return E_FAIL; }
  HRESULT RemoveRequest(IRequest*) override { return E_FAIL; }
  HRESULT GetDatabaseInfo(unsigned long*, BSTR*, BSTR*) override { return E_FAIL; }
  static HRESULT Make(IConnectionPool** ppPool) {
    *ppPool = new StubPool();
    return S_OK;
  }
};

// A stored query's object, as the world file reader makes it.
struct StubQuery : Counted<IQuery, IID_IQuery> {
  explicit StubQuery(const CString& name) : name(name) {}
  HRESULT GetFile(tagFILEFORMAT*, IRequestFile**) override { return E_NOTIMPL; }
  HRESULT SetFile(IRequestFile*) override { return E_NOTIMPL; }
  HRESULT IsCached(long*) override { return E_NOTIMPL; }
  HRESULT GetQueryName(BSTR* out) override { return korserver::ToBstr(name, out); }
  HRESULT GetConnectionName(BSTR*) override { return E_NOTIMPL; }
  HRESULT CreateSelectRequest(IDataSourceModel*, LPCWSTR, long, ISelectRequest**, BSTR*) override {
    return E_NOTIMPL;
  }
  HRESULT get_SupportDirtyRead(long*) override { return E_NOTIMPL; }
  HRESULT get_DefaultRowLimit(long*) override { return E_NOTIMPL; }
  static HRESULT Make(const CString& name, KcQueryRes*, IQuery** ppQuery) {
    *ppQuery = new StubQuery(name);
    return S_OK;
  }
  CString name;
};

// A request context of a session: its id, its last access time, and how
// often it was terminated.
struct StubContext : Counted<IRequestContext, IID_IRequestContext> {
  explicit StubContext(ISession* session) : session(session) {}
  HRESULT TerminateRequest() override {
    ++terminated;
    return S_OK;
  }
  HRESULT SetRequest(IRequest*) override { return E_NOTIMPL; }
  HRESULT GetRequest(IRequest**) override { return E_NOTIMPL; }
  HRESULT SetConnectionPool(IConnectionPool*) override { return E_NOTIMPL; }
  HRESULT GetConnectionPool(IConnectionPool**) override { return E_NOTIMPL; }
  HRESULT SetLastError(LPCWSTR) override { return E_NOTIMPL; }
  HRESULT GetLastError(BSTR*) override { return E_NOTIMPL; }
  HRESULT get_RequestId(long* pVal) override {
    *pVal = id;
    return idAnswer;
  }
  HRESULT GetSession(ISession** out) override {
    *out = session;
    if (session == nullptr) return S_FALSE;
    session->AddRef();
    return S_OK;
  }
  HRESULT ExecuteRequest(BSTR*) override { return E_NOTIMPL; }
  HRESULT Touch() override { return S_OK; }
  HRESULT get_LastAccessTime(long* pVal) override {
    *pVal = lastAccess;
    return S_OK;
  }
  // Opens the context in its session and keeps the id, as the world does.
  void Open() {
    ASSERT_EQ(session->OpenRequest(this, &id), S_OK);
    idAnswer = S_OK;
  }
  ISession* session;
  long id = 0;
  HRESULT idAnswer = E_FAIL;
  long lastAccess = 0;
  std::atomic<int> terminated{0};
};

// A world access file whose resource connection "res" has the given
// settings (none when info is false).
struct AccessFileSettings {
  KeStorage storage = STORAGE_FILE;
  bool info = false;
  bool anonymous = true;
  bool authenticated = false;
};

inline std::unique_ptr<KcWorldAccessFile> MakeAccessFile(const AccessFileSettings& settings) {
  auto file = std::make_unique<KcWorldAccessFile>();
  file->SetStorageType(settings.storage);
  file->SetResourceConnName("res");
  file->SetMaxAnonymousConnections(2);
  file->SetMaxNamedUserConnections(3);
  if (settings.info) {
    auto* info = new KcDataSourceInfo();
    info->SetConnName("res");
    info->SetName("worlddsn");
    info->SetAnonymousAccess(settings.anonymous);
    info->SetAuthenticatedWebAccess(settings.authenticated);
    info->SetAnonymousUserName("guest");
    info->SetAnonymousPassword("");
    file->AddDataSourceInfo(info);
  }
  return file;
}

inline void WriteAccessFile(const std::string& path, const AccessFileSettings& settings) {
  CString error;
  ASSERT_TRUE(MakeAccessFile(settings)->WriteFile(path.c_str(), &error)) << LPCTSTR(error);
}

inline CString Bytes(const korvane::test::Bytes& bytes) {
  return CString(reinterpret_cast<const char*>(bytes.data()), static_cast<int>(bytes.size()));
}

inline CString AccessFileBytes(const AccessFileSettings& settings) {
  auto file = MakeAccessFile(settings);
  return Bytes(korvane::test::Store([&](CArchive& ar) { file->Serialize(ar); }));
}

inline CString QueryBytes(const char* name) {
  KcQueryRes* query = new KcQueryRes(name, "res", nullptr, "select 1", nullptr, nullptr, false, 0, "");
  const CString bytes = Bytes(korvane::test::Store([&](CArchive& ar) { query->Serialize(ar); }));
  query->Release();
  return bytes;
}

// A world file of the named entries and their bytes.
inline void WriteWorldFile(const std::string& path, const std::vector<std::pair<std::string, CString>>& entries) {
  KcCompoundFile file(path.c_str());
  ASSERT_TRUE(file.OpenForWrite());
  ASSERT_TRUE(file.WriteHeader("RIRIRAVI", 1));
  for (const auto& [name, bytes] : entries) ASSERT_TRUE(file.WriteStream(name.c_str(), bytes));
  ASSERT_TRUE(file.Close());
}

// Installs the stand-in pool and query makers and a manual clock for one
// test, and gives back what was there.
class ServerStandIns {
 public:
  ServerStandIns() : m_clock(std::make_shared<korvane::ManualClock>()) {
    m_previousPool = KcAccount::SetConnectionPoolMaker(&StubPool::Make);
    m_previousQuery = KcWorld::SetQueryMaker(&StubQuery::Make);
    korvane::SetClock(m_clock);
    StubPool::s_logins.clear();
  }
  ~ServerStandIns() {
    korvane::SetClock(nullptr);
    KcWorld::SetQueryMaker(m_previousQuery);
    KcAccount::SetConnectionPoolMaker(m_previousPool);
  }
  korvane::ManualClock& Clock() { return *m_clock; }

 private:
  std::shared_ptr<korvane::ManualClock> m_clock;
  KcConnectionPoolMaker m_previousPool;
  KcWorldQueryMaker m_previousQuery;
};

}  // namespace korserver_test
