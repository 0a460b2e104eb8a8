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

class KcDataSourceInfo;
class KcQueryRes;
class KcRequestContext;
// Held by pointer: its data-source header clashes with the connection
// header that the world server includes.
class KcWorldAccessFile;

// Makes the query object of a stored query read from a world file, taking
// its own reference to the stored query. Set by the query class; without
// one a world file that holds queries does not load.
using KcWorldQueryMaker = HRESULT (*)(const CString& strQueryName, KcQueryRes* pQueryRes, IQuery** ppQuery);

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
  // Closes the context's request in its session (which terminates and
  // forgets the context); nothing when the context has no session.
  static void CloseContextRequest(IRequestContext* context);
  // The account's pool of the data source, made when it has none (an
  // anonymous account first takes the data source's anonymous login);
  // strings 212 or 205 in errMsg on failure.
  HRESULT PoolFor(IAccount* pAccount, KcDataSourceInfo* pInfo, IConnectionPool** ppPool, BSTR* errMsg);

  // The path of a file named by a client inside the world folder. False
  // (E_INVALIDARG to the client) for a name holding "/", "\", a zero byte,
  // a leading "." or "..", and for a path that, links followed, leaves the
  // folder; a file that does not exist yet resolves through its folder.
  bool ResolveItemPath(const CString& strItemName, CString& strPath) const;

  static KcWorldQueryMaker SetQueryMaker(KcWorldQueryMaker maker);

 private:
  enum class KeItemKind { kDirectory, kScene, kStockData, kLibrary, kQuery };
  // An item a client fetches: its kind, name and (stock data, libraries)
  // type.
  struct KsItem {
    KeItemKind kind;
    CString strName;
    CString strType;
  };
  // The rectangle a spatial query is restricted to.
  struct KsSpatialBounds {
    double left, top, right, bottom;
    LPCWSTR indexColumn;
  };

  KcWorld();
  ~KcWorld() override;
  void* FindInterface(REFIID riid) override;
  HRESULT LoadLocked(const CString& strWorldName);
  bool ReadWorldFile(const CString& strPath);

  // The requests (world_requests.cpp).
  // A new context of the session, this world and the account; null when
  // memory runs out.
  KcRequestContext* NewContext(ISession* pSession, IAccount* pAccount);
  // The session's account for this world; string 203 in errMsg without one.
  HRESULT SessionAccount(ISession* pSession, IAccount** ppAccount, BSTR* errMsg);
  // The world access file's settings of a connection, or null.
  KcDataSourceInfo* ConnectionSettings(const CString& strConnection);
  // A query context whose query is queued on its data source's pool,
  // restricted to the bounds when there are some and the data source can.
  HRESULT StartQuery(ISession* session, IQuery* query, const KsSpatialBounds* pBounds, LPCWSTR arguments,
                     long maxRows, tagFILEFORMAT* format, IRequestContext** context, BSTR* errMsg);
  static void BoundSpatially(ISelectRequest* pRequest, IDataSourceModel* pModel, KcDataSourceInfo* pInfo,
                             const KsSpatialBounds& bounds);
  // The account of a context this world made, with a reference; null (and
  // string 203 as the context's last error) for any other context.
  IAccount* CheckContext(IRequestContext* context);
  // The cached item, or the item loaded into a new cache object and cached;
  // nothing is cached when the load fails.
  HRESULT FetchItem(IRequestContext* context, const KsItem& item, IFileCache** ppCache);
  static CString CacheKey(const KsItem& item);
  IFileCache* FindCached(const KsItem& item, const CString& strKey);
  IFileCache* MakeCacheObject(const KsItem& item);
  void KeepCached(const KsItem& item, const CString& strKey, IFileCache* pCache);
  CString FileNameOf(const KsItem& item) const;
  // The item's file in the world folder (string 204 when it cannot be
  // opened); the file stays the world's.
  HRESULT LoadFromFolder(IRequestContext* context, const CString& strFileName, IFileCache* pCache);
  // The item's large object read from the repository by a select on the
  // account's pool of the resource connection.
  HRESULT LoadFromRepository(IRequestContext* context, IAccount* pAccount, const KsItem& item, IFileCache* pCache);

  std::recursive_mutex m_lock;
  bool m_bLoaded = false;
  HRESULT m_hrLoad = E_FAIL;
  CString m_strWorldName;
  CString m_strRealPath;
  CString m_strWorldFolder;
  CString m_strBaseName;
  std::unique_ptr<KcWorldAccessFile> m_pAccessFile;
  KcAccount* m_pAnonymousAccount = nullptr;
  korserver::KcSceneDirectory* m_pSceneDirectory = nullptr;
  std::map<CString, IScene*> m_scenes;
  std::map<CString, IQuery*> m_queries;
  std::map<CString, ILibrary*> m_libraries;
  std::map<CString, IStockData*> m_stockData;
  std::atomic<long> m_nSessionCount{0};
  std::atomic<bool> m_bNoSessions{false};
  // Touched by every request, the consumers of packets too: no lock, so a
  // packet never waits for a fetch that holds the world's lock (a fetch
  // from the repository may wait for a pool connection that only the
  // packet's consumer frees).
  std::atomic<long> m_nLastAccessTime{0};
  // Worlds have no events: the container has no connection points.
  korvane::ole::ConnectionPointContainer m_connectionPoints{static_cast<IWorld*>(this), {}};
};
