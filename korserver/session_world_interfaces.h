// The interfaces of sessions, accounts, worlds and the world's file caches.
// The type library's tables hold the same names (korserver/type_library_tables.h).
#pragma once

#include "korserver/korserver_interfaces.h"

class KcDataSourceInfo;

// The number is part of the interface's identity: callers ask for the id made from it, so changing
// one makes their QueryInterface calls miss.
inline constexpr IID IID_IAccount = KorServerInterfaceId(4);
inline constexpr IID IID_IWorld = KorServerInterfaceId(6);
inline constexpr IID IID_ISceneDirectory = KorServerInterfaceId(9);
inline constexpr IID IID_IScene = KorServerInterfaceId(10);
inline constexpr IID IID_IStockData = KorServerInterfaceId(11);
inline constexpr IID IID_ILibrary = KorServerInterfaceId(12);

// Times are seconds since 1970. Every method answers an HRESULT but the
// two session counters of a world.

struct ISceneDirectory : IFileCache {
 protected:
  // The destructor is protected and not virtual, so deleting through the interface does not
  // compile. Objects end through Release, and the same holds for the interfaces below.
  ~ISceneDirectory() = default;
};

struct IScene : IFileCache {
  // As usual in COM, the caller owns the returned BSTR and frees it with SysFreeString.
  virtual HRESULT GetSceneName(BSTR* name) = 0;

 protected:
  ~IScene() = default;
};

// Name and type together pick the data, as in IWorld::GetStockData, so one name may occur under
// several types.
struct IStockData : IFileCache {
  virtual HRESULT GetName(BSTR* name) = 0;
  virtual HRESULT GetType(BSTR* type) = 0;

 protected:
  ~IStockData() = default;
};

struct ILibrary : IFileCache {
  virtual HRESULT GetLibraryName(BSTR* name) = 0;
  virtual HRESULT GetLibraryType(BSTR* type) = 0;

 protected:
  ~ILibrary() = default;
};

// A log-in gets its account from one of the world's Attach calls and passes it to the session
// together with that world. The order of the virtual methods is the binary layout, so a new method
// in the middle would shift the slots of callers already built.
struct IAccount : IUnknown {
  virtual HRESULT get_UserName(BSTR* userName) = 0;
  virtual HRESULT get_Password(BSTR* password) = 0;
  virtual HRESULT CreateConnectionPool(KcDataSourceInfo* dataSource, long maxConnections,
                                       IConnectionPool** pool) = 0;
  virtual HRESULT GetConnectionPool(KcDataSourceInfo* dataSource, IConnectionPool** pool) = 0;
  virtual HRESULT get_Anonymous(long* pVal) = 0;
  virtual HRESULT put_UserName(LPCWSTR userName) = 0;
  virtual HRESULT put_Password(LPCWSTR password) = 0;

 protected:
  ~IAccount() = default;
};

// A log-in calls one Attach method for an account, attaches the world to the session and then
// raises the session count. The content calls further down take a request context instead of a
// session, so a context has to be created first.
struct IWorld : IUnknown {
  // The session manager chooses among the three Attach calls by login kind. It releases the
  // account it receives once the session has been attached.
  virtual HRESULT AttachAnonymousUser(IAccount** account) = 0;
  virtual HRESULT AttachAuthenticatedUser(LPCWSTR userName, LPCWSTR authenticationType, IAccount** account) = 0;
  virtual HRESULT AttachUser(LPCWSTR userName, LPCWSTR password, IAccount** account) = 0;
  // The context calls report failure twice, as an HRESULT and as text in errMsg, which the caller
  // owns.
  virtual HRESULT CreateResourceContext(ISession* session, IRequestContext** context, BSTR* errMsg) = 0;
  virtual HRESULT CreateQueryContext(ISession* session, IQuery* query, LPCWSTR arguments, long maxRows,
                                     tagFILEFORMAT* format, IRequestContext** context, BSTR* errMsg) = 0;
  virtual HRESULT CreateSpatialQueryContext(ISession* session, IQuery* query, double left, double top, double right,
                                            double bottom, LPCWSTR indexColumn, LPCWSTR arguments, long maxRows,
                                            tagFILEFORMAT* format, IRequestContext** context, BSTR* errMsg) = 0;
  virtual HRESULT CreateExecuteContext(ISession* session, LPCWSTR connectionName, LPCWSTR statement,
                                       IRequestContext** context, BSTR* errMsg) = 0;
  virtual HRESULT GetSceneDirectory(IRequestContext* context, ISceneDirectory** directory) = 0;
  virtual HRESULT GetScene(IRequestContext* context, LPCWSTR sceneName, IScene** scene) = 0;
  virtual HRESULT GetStockData(IRequestContext* context, LPCWSTR name, LPCWSTR type, IStockData** stockData) = 0;
  virtual HRESULT GetLibrary(IRequestContext* context, LPCWSTR libraryName, LPCWSTR libraryType,
                             ILibrary** library) = 0;
  virtual HRESULT GetQuery(IRequestContext* context, LPCWSTR queryName, IQuery** query) = 0;
  // The wait is in milliseconds, unlike the access times, which are in seconds.
  virtual HRESULT GetNextDataPacket(IRequestContext* context, IRequestFile** file, unsigned waitMillis) = 0;
  // The two counters must be called in pairs. The session manager raises the count after a
  // successful attach and lowers it when the session is ended or expires; a missed lowering would
  // leave the world looking in use.
  virtual void IncrementSessionCount() = 0;
  virtual void DecrementSessionCount() = 0;
  virtual HRESULT Touch() = 0;
  virtual HRESULT get_LastAccessTime(long* pVal) = 0;

 protected:
  ~IWorld() = default;
};

struct IWorldManager : IUnknown {
  // The world comes with a reference that the caller releases. The session manager lets go of it
  // at the end of the log-in, when the session holds its own.
  virtual HRESULT GetWorld(LPCWSTR worldName, IWorld** world) = 0;
  virtual HRESULT UnloadWorld(LPCWSTR worldName) = 0;
  virtual HRESULT UnloadAllWorlds(unsigned* count) = 0;

 protected:
  ~IWorldManager() = default;
};

// Releasing a session does not end it, since the manager keeps a reference of its own; EndSession
// or a time-out does. An id is of use only with the client address the session was created for,
// both to find it and to end it.
struct ISessionManager : IUnknown {
  virtual HRESULT GetSession(unsigned sessionId, LPCWSTR clientAddress, ISession** session) = 0;
  virtual HRESULT CreateSession(LPCWSTR worldName, LPCWSTR clientAddress, LPCWSTR userName, LPCWSTR password,
                                ISession** session) = 0;
  virtual HRESULT CreateAnonymousSession(LPCWSTR worldName, LPCWSTR clientAddress, ISession** session) = 0;
  virtual HRESULT CreateAuthenticatedSession(LPCWSTR worldName, LPCWSTR clientAddress, LPCWSTR userName,
                                             LPCWSTR authenticationType, ISession** session) = 0;
  virtual HRESULT EndSession(unsigned sessionId, LPCWSTR clientAddress) = 0;

 protected:
  ~ISessionManager() = default;
};
