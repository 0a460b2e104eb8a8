// A world served by the server: a world file (".kor"), or a folder of
// separate files that begins with its world access file (".kwa"), whose
// items may live in a repository database. Loaded once and shared by its
// sessions, it keeps its world access file, the anonymous account, and
// caches of the objects through which its files are served.
#pragma once

#include <atomic>
#include <map>
#include <mutex>

#include <memory>
#include "korserver/client_statements.h"
#include "korserver/com_object.h"
#include "korserver/file_cache.h"
#include "korserver/korserver_interfaces.h"
#include "korserver/session_account.h"
#include "platform/afx/afx.h"
#include "platform/ole/connection_point.h"

class KcQueryRes;
// Held by pointer: its data-source header clashes with the connection
// header that the world server includes.
class KcWorldAccessFile;

// Makes the query object of a stored query read from a world file, taking
// its own reference to the stored query. Set by the query class; without
// one a world file that holds queries does not load.
using KcWorldQueryMaker = HRESULT (*)(const CString& strQueryName, KcQueryRes* pQueryRes, IQuery** ppQuery);

// Who may send statements of their own to a world's data sources.
enum class KeClientStatements { kNone, kNamed, kAll };

// The allowance of the world whose real path is given: the value of that
// name (matched exactly) under the world server's "Client Statements" key,
// "named" (named log-ins) or "all" in any letter case; anything else allows
// none.
KeClientStatements ClientStatementAllowance(const CString& strWorldRealPath);

class KcWorld final : public korserver::KcComObject<IWorld, IID_IWorld>,
                      public IPacketClient,
                      public KiClientStatementWorld {
 public:
  // A new world, not loaded, with one reference for the caller; null when
  // memory runs out.
  static KcWorld* Create();

  HRESULT QueryInterface(REFIID riid, void** ppv) override { return KcComObject::QueryInterface(riid, ppv); }
  ULONG AddRef() override { return KcComObject::AddRef(); }
  ULONG Release() override { return KcComObject::Release(); }

  // Loads the world once; every later call answers the first result.
  HRESULT Load(const CString& strWorldName);

  HRESULT AttachAnonymousUser(IAccount** account) override;
  HRESULT AttachAuthenticatedUser(LPCWSTR userName, LPCWSTR authenticationType, IAccount** account) override;
  HRESULT AttachUser(LPCWSTR userName, LPCWSTR password, IAccount** account) override;
  HRESULT CreateResourceContext(ISession* session, IRequestContext** context, BSTR* errMsg) override;
  HRESULT CreateQueryContext(ISession* session, IQuery* query, LPCWSTR arguments, long maxRows,
                             tagFILEFORMAT* format, IRequestContext** context, BSTR* errMsg) override;
  HRESULT CreateSpatialQueryContext(ISession* session, IQuery* query, double left, double top, double right,
                                    double bottom, LPCWSTR indexColumn, LPCWSTR arguments, long maxRows,
                                    tagFILEFORMAT* format, IRequestContext** context, BSTR* errMsg) override;
  HRESULT CreateExecuteContext(ISession* session, LPCWSTR connectionName, LPCWSTR statement,
                               IRequestContext** context, BSTR* errMsg) override;
  HRESULT GetSceneDirectory(IRequestContext* context, ISceneDirectory** directory) override;
  HRESULT GetScene(IRequestContext* context, LPCWSTR sceneName, IScene** scene) override;
  HRESULT GetStockData(IRequestContext* context, LPCWSTR name, LPCWSTR type, IStockData** stockData) override;
  HRESULT GetLibrary(IRequestContext* context, LPCWSTR libraryName, LPCWSTR libraryType,
                     ILibrary** library) override;
  HRESULT GetQuery(IRequestContext* context, LPCWSTR queryName, IQuery** query) override;
  HRESULT GetNextDataPacket(IRequestContext* context, IRequestFile** file, unsigned waitMillis) override;
  void IncrementSessionCount() override;
  void DecrementSessionCount() override;
  HRESULT Touch() override;
  HRESULT get_LastAccessTime(long* pVal) override;

  // The world takes packets by asking for them: these do nothing.
  HRESULT OnPacketStreamBegin(ISelectRequest* request) override;
  HRESULT OnPacketAvailable(ISelectRequest* request, IRequestFile* packet, long firstRow,
                            long packetRowCount) override;
  HRESULT OnPacketStreamComplete(ISelectRequest* request, HRESULT completionCode) override;

  // The name the world was asked for, its folder (ending in "/") and base
  // name.
  const CString& GetWorldName() const { return m_strWorldName; }
  // The real path the world manager keys the world by (whose value under
  // "Client Statements" says who may send statements to it).
  CString GetRealPath() const override { return m_strRealPath; }
  const CString& GetWorldFolder() const { return m_strWorldFolder; }
  const CString& GetBaseName() const { return m_strBaseName; }
  long GetSessionCount() const { return m_nSessionCount.load(); }
  bool HasNoSessions() const { return m_bNoSessions.load(); }
  // The cached query of that name (any letter case), with a reference; null
  // when there is none.
  IQuery* FindQuery(const CString& strQueryName);

  // The path of a file named by a client inside the world folder. False
  // (E_INVALIDARG to the client) for a name holding "/", "\", a zero byte,
  // a leading "." or "..", and for a path that, links followed, leaves the
  // folder; a file that does not exist yet resolves through its folder.
  bool ResolveItemPath(const CString& strItemName, CString& strPath) const;

  static KcWorldQueryMaker SetQueryMaker(KcWorldQueryMaker maker);

 private:
  KcWorld();
  ~KcWorld() override;
  void* FindInterface(REFIID riid) override;
  HRESULT LoadLocked(const CString& strWorldName);
  bool ReadWorldFile(const CString& strPath);

  std::recursive_mutex m_lock;
  bool m_bLoaded = false;
  HRESULT m_hrLoad = E_FAIL;
  CString m_strWorldName;
  CString m_strRealPath;
  CString m_strWorldFolder;
  CString m_strBaseName;
  std::unique_ptr<KcWorldAccessFile> m_pAccessFile;
  KcAccount* m_pAnonymousAccount = nullptr;
  KcSceneDirectory* m_pSceneDirectory = nullptr;
  std::map<CString, IScene*> m_scenes;
  std::map<CString, IQuery*> m_queries;
  std::map<CString, ILibrary*> m_libraries;
  std::map<CString, IStockData*> m_stockData;
  std::atomic<long> m_nSessionCount{0};
  std::atomic<bool> m_bNoSessions{false};
  long m_nLastAccessTime = 0;
  // Worlds have no events: the container has no connection points.
  korvane::ole::ConnectionPointContainer m_connectionPoints{static_cast<IWorld*>(this), {}};
};
