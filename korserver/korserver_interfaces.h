// The world data server's identifiers, enumerations, records and the
// interfaces of its objects. The same names and values make up
// the type library's tables (korserver/type_library_tables.h); a test holds
// the two together.
//
// Interfaces are custom interfaces on IUnknown. Strings come in as
// zero-terminated UTF-16 texts and go out as BSTRs (SysAllocString) that the
// caller frees.
#pragma once

#include <cstdint>

#include "platform/ole/com.h"
#include "platform/ole/oleauto.h"

// Failures the server answers beyond the common ones (the storage codes
// have the same text as the shell link object's).
#ifndef STG_E_FILENOTFOUND
#define STG_E_FILENOTFOUND (static_cast<HRESULT>(0x80030002u))
#endif
#ifndef STG_E_PATHNOTFOUND
// The top bit marks a failure, the 3 after it the storage facility, and the low word is code 3.
// The literal is unsigned, so the cast turns it into the negative HRESULT that FAILED looks for.
#define STG_E_PATHNOTFOUND (static_cast<HRESULT>(0x80030003u))
#endif
#define RPC_E_OUT_OF_RESOURCES (static_cast<HRESULT>(0x80010101u))

// The viewer's ids of the world server class and its interface; the others
// are fixed values of ours.
inline constexpr CLSID CLSID_WorldServer = {
    0x7CC53A66, 0x4D5B, 0x11D4, {0x82, 0x61, 0x00, 0xC0, 0x4F, 0x6B, 0xCB, 0xA2}};
// Differs from CLSID_WorldServer only in the end of the first field, 65 against 66, so a mix-up of
// the two is easy to overlook.
inline constexpr IID IID_IWorldServer = {
    0x7CC53A65, 0x4D5B, 0x11D4, {0x82, 0x61, 0x00, 0xC0, 0x4F, 0x6B, 0xCB, 0xA2}};

// Class ids of ours: {4B535643-0003-4B56-9000-000000000<resource id>}.
constexpr CLSID KorServerClassId(uint8_t resourceId) {
  // The number is decimal in the calls below but a hexadecimal byte in the id: 102 is 0x66, so
  // CLSID_WorldManager ends in 01 66. It must fit in a byte; 300 would wrap to 44.
  return {0x4B535643, 0x0003, 0x4B56, {0x90, 0x00, 0x00, 0x00, 0x00, 0x00, 0x01, resourceId}};
}
// Interface ids of ours: {4B535649-0003-4B56-9000-0000000000<number>}.
constexpr IID KorServerInterfaceId(uint8_t number) {
  // The first field ends in 49 where class ids have 43, so a class and an interface never share an
  // id even with the same number. Number 16 gives an id that ends in 00 10.
  return {0x4B535649, 0x0003, 0x4B56, {0x90, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, number}};
}

inline constexpr GUID LIBID_KORSERVERLib = {
    0x4B53544C, 0x0003, 0x4B56, {0x90, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x01}};

inline constexpr CLSID CLSID_WorldManager = KorServerClassId(102);
inline constexpr CLSID CLSID_World = KorServerClassId(103);
inline constexpr CLSID CLSID_SessionManager = KorServerClassId(104);
inline constexpr CLSID CLSID_Session = KorServerClassId(105);
inline constexpr CLSID CLSID_Account = KorServerClassId(107);
inline constexpr CLSID CLSID_RequestContext = KorServerClassId(108);
inline constexpr CLSID CLSID_SceneDirectory = KorServerClassId(110);
inline constexpr CLSID CLSID_ConnectionPool = KorServerClassId(111);
inline constexpr CLSID CLSID_RequestFile = KorServerClassId(112);
inline constexpr CLSID CLSID_SelectRequest = KorServerClassId(113);
inline constexpr CLSID CLSID_ExecuteRequest = KorServerClassId(114);
inline constexpr CLSID CLSID_KorDbConnection = KorServerClassId(115);
inline constexpr CLSID CLSID_Rowset = KorServerClassId(116);
inline constexpr CLSID CLSID_Scene = KorServerClassId(117);
inline constexpr CLSID CLSID_StockData = KorServerClassId(118);
inline constexpr CLSID CLSID_Library = KorServerClassId(119);
inline constexpr CLSID CLSID_Query = KorServerClassId(120);
inline constexpr CLSID CLSID_DataSourceModel = KorServerClassId(121);
inline constexpr CLSID CLSID_DynamicLog = KorServerClassId(124);

// Interface ids, numbered in the type library's order (IWorldServer has the
// viewer's id).
inline constexpr IID IID_ISessionManager = KorServerInterfaceId(2);
inline constexpr IID IID_ISession = KorServerInterfaceId(3);
inline constexpr IID IID_IAccount = KorServerInterfaceId(4);
inline constexpr IID IID_IWorldManager = KorServerInterfaceId(5);
inline constexpr IID IID_IWorld = KorServerInterfaceId(6);
inline constexpr IID IID_IPacketClient = KorServerInterfaceId(7);
inline constexpr IID IID_IFileCache = KorServerInterfaceId(8);
inline constexpr IID IID_ISceneDirectory = KorServerInterfaceId(9);
// KcFileCacheObject takes this id by reference as a template argument. Being inline, it is one
// object in the whole program, so every source file that includes the header names the same base
// class of KcScene.
inline constexpr IID IID_IScene = KorServerInterfaceId(10);
inline constexpr IID IID_IStockData = KorServerInterfaceId(11);
inline constexpr IID IID_ILibrary = KorServerInterfaceId(12);
inline constexpr IID IID_IQuery = KorServerInterfaceId(13);
inline constexpr IID IID_IRequestFile = KorServerInterfaceId(14);
inline constexpr IID IID_IRequestContext = KorServerInterfaceId(15);
inline constexpr IID IID_IRequest = KorServerInterfaceId(16);
inline constexpr IID IID_ISelectRequest = KorServerInterfaceId(17);
inline constexpr IID IID_IExecuteRequest = KorServerInterfaceId(18);
inline constexpr IID IID_IConnectionPool = KorServerInterfaceId(19);
inline constexpr IID IID_IConnection = KorServerInterfaceId(20);
inline constexpr IID IID_IKorDbConnection = KorServerInterfaceId(21);
inline constexpr IID IID_IRowset = KorServerInterfaceId(22);
inline constexpr IID IID_IDataSourceModel = KorServerInterfaceId(23);
inline constexpr IID IID_IDynamicLog = KorServerInterfaceId(24);
inline constexpr IID DIID__IWorldEvents = KorServerInterfaceId(25);
inline constexpr IID DIID__ISessionEvents = KorServerInterfaceId(26);
inline constexpr IID DIID__IConnectionPoolEvents = KorServerInterfaceId(27);
// Interfaces outside the type library number from 0x80.
inline constexpr IID IID_ILoginErrorInfo = KorServerInterfaceId(0x80);

// The values are bits: 1 | 2 asks for read-only with the cursor library. ODBC_OPEN_READWRITE is 0,
// so it cannot be tested with &; it holds when the read-only bit is clear.
enum ODBC_OPEN_FLAGS_ENUM { ODBC_OPEN_READWRITE = 0, ODBC_OPEN_READONLY = 1, ODBC_OPEN_USECURSORLIB = 2 };
enum BEGIN_STATEMENT_BLOCK_ENUM { SUPPORT_DIRTY_READ = 1 };
// Bits to be combined with |, for example ROWSET_READONLY | ROWSET_SKIPDELETEDRECORDS, 4 + 16 =
// 20. The result is a plain integer, which an unsigned long options parameter takes without a
// cast.
enum ROWSET_OPEN_OPTIONS {
  ROWSET_NONE = 0,
  ROWSET_READONLY = 4,
  ROWSET_APPENDONLY = 8,
  ROWSET_SKIPDELETEDRECORDS = 16,
  ROWSET_NODIRTYFIELDCHECK = 32,
  ROWSET_USEBOOKMARKS = 256,
  ROWSET_USEMULTIROWFETCH = 512,
  ROWSET_USERALLOCMULTIROWBUFFERS = 1024,
  ROWSET_USEEXTENDEDFETCH = 2048,
  ROWSET_EXECUTEDIRECT = 8192
};
// WATCHDOG_WORLD_TIMEOUT is 5, sharing its bits with the request and the
// interaction flags, as published.
enum WATCHDOGENUM {
  WATCHDOG_DEFAULT_SETTINGS = 0,
  WATCHDOG_REQUEST_TIMEOUT = 1,
  WATCHDOG_SESSION_TIMEOUT = 2,
  WATCHDOG_INTERACTION_TIMEOUT = 4,
  // A test for this value must compare both bits: with only WATCHDOG_REQUEST_TIMEOUT set, flags &
  // 5 gives 1, which is not zero although the world flag was not asked for. The request and
  // interaction flags together cannot be told from it.
  WATCHDOG_WORLD_TIMEOUT = 5,
  WATCHDOG_ALL_TIMEOUT = 15
};
// Zero is a real value in this and the next three enumerations, so a zero-filled tagFILEFORMAT
// reads as an uncompressed binary Win32 rowset file and not as unset.
enum FORMATENUM { FORMAT_BINARY = 0, FORMAT_XML = 1 };
enum PLATFORMENUM { PLATFORM_WIN32 = 0, PLATFORM_WINCE = 1 };
enum CONTENTENUM { CONTENT_BLOB = 0, CONTENT_ROW = 1, CONTENT_SET = 2 };
enum DATAFORMATENUM { DATAFORMAT_ROWSET = 0, DATAFORMAT_CELLSET = 1 };
enum DYNAMIC_LOGGING_TYPE { DL_CONNECTION = 0, DL_SESSION = 1, DL_REQUEST = 2 };

// The format of a file handed to a client: m_size 76; no compression when
// m_compression is all zero.
struct tagFILEFORMAT {
  // The caller fills this in, as KcFileCachePart::GetFile does even for a record that GetFormat is
  // to write; GetFile itself refuses any other size with E_INVALIDARG.
  uint32_t m_size;
  uint16_t m_format;      // FORMATENUM
  uint16_t m_platform;    // PLATFORMENUM
  uint16_t m_dataformat;  // DATAFORMATENUM
  uint16_t m_reserved;
  // A zero ends the name early; a name of all 32 units has no terminator, so it must be read with
  // a bound, as SameCompression does.
  int16_t m_compression[32];
};
// 4 + 4 * 2 + 32 * 2 is 76, with no padding. The size travels in m_size, so callers built with a
// record of another size would fail the size check.
static_assert(sizeof(tagFILEFORMAT) == 76);

// Where and how a select request keeps its rows: m_size 16.
struct tagRESULT_STORAGE {
  uint32_t m_size;
  uint16_t m_content;   // CONTENTENUM
  uint16_t m_format;    // FORMATENUM
  uint16_t m_platform;  // PLATFORMENUM
  uint16_t m_reserved;
  uint32_t m_packetSize;
};
static_assert(sizeof(tagRESULT_STORAGE) == 16);

// Named here so that the interfaces can point to each other in any order. KcDataSourceInfo is used
// below only through pointers, so its full definition is not needed.
class KcDataSourceInfo;
struct ISession;
struct IWorld;
struct IQuery;
struct IRequest;
struct ISelectRequest;
struct IConnectionPool;
struct IConnection;
struct IRowset;
struct IDataSourceModel;

// Times are seconds since 1970. Every method answers an HRESULT but the
// two session counters of a world.

struct IRequestFile : IUnknown {
  virtual HRESULT get_FileName(BSTR* fileName) = 0;
  virtual HRESULT GetFormat(tagFILEFORMAT* format) = 0;
  virtual HRESULT HasExpired(long* expired) = 0;
  virtual HRESULT Touch() = 0;

 protected:
  // Protected here and in the interfaces below, so delete through an interface pointer does not
  // compile; a holder gives up its reference with Release.
  ~IRequestFile() = default;
};

struct IRequestContext : IUnknown {
  virtual HRESULT TerminateRequest() = 0;
  virtual HRESULT SetRequest(IRequest* request) = 0;
  virtual HRESULT GetRequest(IRequest** request) = 0;
  virtual HRESULT SetConnectionPool(IConnectionPool* pool) = 0;
  virtual HRESULT GetConnectionPool(IConnectionPool** pool) = 0;
  virtual HRESULT SetLastError(LPCWSTR lastError) = 0;
  virtual HRESULT GetLastError(BSTR* lastError) = 0;
  virtual HRESULT get_RequestId(long* pVal) = 0;
  virtual HRESULT GetSession(ISession** session) = 0;
  virtual HRESULT ExecuteRequest(BSTR* result) = 0;
  virtual HRESULT Touch() = 0;
  virtual HRESULT get_LastAccessTime(long* pVal) = 0;

 protected:
  ~IRequestContext() = default;
};

// ProcessRequest comes first, on the side that has a connection, then SignalComplete, which wakes
// WaitUntilComplete. In KcExecuteRequest the first SignalComplete settles the outcome, and a zero
// given before the statement starts also cancels it.
struct IRequest : IUnknown {
  virtual HRESULT WaitUntilComplete() = 0;
  virtual HRESULT SignalComplete(long success) = 0;
  virtual HRESULT ProcessRequest(IConnection* connection) = 0;
  // KcExecuteRequest answers only after a failed completion; before that, or after success, it
  // returns E_UNEXPECTED and a null text.
  virtual HRESULT GetErrorMessage(BSTR* errMsg) = 0;
  virtual HRESULT SetQueryGroup(LPCWSTR group) = 0;
  virtual HRESULT GetQueryGroup(BSTR* group) = 0;

 protected:
  ~IRequest() = default;
};

struct IPacketClient : IUnknown {
  virtual HRESULT OnPacketStreamBegin(ISelectRequest* request) = 0;
  virtual HRESULT OnPacketAvailable(ISelectRequest* request, IRequestFile* packet, long firstRow,
                                    long packetRowCount) = 0;
  virtual HRESULT OnPacketStreamComplete(ISelectRequest* request, HRESULT completionCode) = 0;

 protected:
  ~IPacketClient() = default;
};

struct ISelectRequest : IRequest {
  virtual HRESULT SetSelectStatement(LPCWSTR statement) = 0;
  virtual HRESULT GetSelectStatement(BSTR* statement) = 0;
  virtual HRESULT SetResultStorage(tagRESULT_STORAGE* storage) = 0;
  virtual HRESULT SetPacketStreaming(long streamResults, IPacketClient* packetClient) = 0;
  virtual HRESULT SetSupportDirtyRead(long support) = 0;
  virtual HRESULT SetAllowLocalFormatting(long allow) = 0;
  virtual HRESULT SetRowLimit(unsigned long rowLimit) = 0;
  virtual HRESULT GetResultFile(IRequestFile** requestFile) = 0;
  virtual HRESULT AddSetupStatement(LPCWSTR statement) = 0;
  virtual HRESULT AddCleanupStatement(LPCWSTR statement) = 0;
  virtual HRESULT RequestNextPacket() = 0;
  // The default equals INFINITE. It comes from the pointer's declared type, so a call through a
  // class whose override does not repeat it has to pass a limit.
  virtual HRESULT WaitForPacket(unsigned long waitLimitMillis = 0xFFFFFFFF) = 0;

 protected:
  ~ISelectRequest() = default;
};

struct IExecuteRequest : IRequest {
  // KcExecuteRequest gives back the decoded text: SELECT$201 set below comes back as SELECT 1. A
  // text read here needs its dollar signs encoded before it is set again, or $41 in it would turn
  // into A.
  virtual HRESULT GetExecuteStatement(BSTR* statement) = 0;
  virtual HRESULT SetExecuteStatement(LPCWSTR statement) = 0;
  virtual HRESULT GetResult(BSTR* result) = 0;

 protected:
  ~IExecuteRequest() = default;
};

struct IConnectionPool : IUnknown {
  // dataSourceInfo is a KcDataSourceInfo.
  virtual HRESULT InitPool(void* dataSourceInfo, LPCWSTR userName, LPCWSTR password, long maxConn) = 0;
  virtual HRESULT AddRequest(IRequest* request) = 0;
  virtual HRESULT RemoveRequest(IRequest* request) = 0;
  virtual HRESULT GetDatabaseInfo(unsigned long* dbmsType, BSTR* dbmsName, BSTR* dbmsVersion) = 0;

 protected:
  ~IConnectionPool() = default;
};

struct IConnection : IUnknown {
  virtual HRESULT Close() = 0;
  // Also carries the result text: KcExecuteRequest reads it straight after a successful
  // ExecuteStatement, before EndStatementBlock can replace it.
  virtual HRESULT GetLastError(BSTR* lastError) = 0;
  virtual HRESULT BeginStatementBlock(unsigned long flags) = 0;
  // KcExecuteRequest passes 1 after a statement that succeeded and 0 to give the block up. Each
  // BeginStatementBlock that succeeded is matched there by one call of this; after one that failed
  // there is none.
  virtual HRESULT EndStatementBlock(long commit) = 0;
  virtual HRESULT ExecuteStatement(LPCWSTR statement) = 0;
  virtual HRESULT OpenRowset(LPCWSTR query, unsigned long options, IRowset** rowset) = 0;
  virtual HRESULT CloseRowset(IRowset* rowset) = 0;
  virtual HRESULT IsConnected(long* connected) = 0;

 protected:
  ~IConnection() = default;
};

struct IKorDbConnection : IConnection {
  // Opening belongs to this derived interface; code given an IConnection, such as ProcessRequest,
  // works on a connection that somebody else opened.
  virtual HRESULT Open(LPCWSTR dsn, LPCWSTR userName, LPCWSTR password, unsigned long connType,
                       unsigned long options, long supportsDirtyReads) = 0;

 protected:
  ~IKorDbConnection() = default;
};

struct IRowset : IUnknown {
  virtual HRESULT Open(LPCWSTR query, unsigned long options) = 0;
  virtual HRESULT Close() = 0;
  virtual HRESULT GetLastError(BSTR* lastError) = 0;
  virtual HRESULT IsEOF(long* eof) = 0;
  virtual HRESULT MoveNext() = 0;

 protected:
  ~IRowset() = default;
};

// A cached file of a world: set once, handed out for a matching format.
struct IFileCache : IUnknown {
  virtual HRESULT GetFile(tagFILEFORMAT* format, IRequestFile** file) = 0;
  // When two callers make the same file at once, the second gets E_FAIL from KcFileCachePart and
  // the first file stays; the second still holds its own reference to the file it made.
  virtual HRESULT SetFile(IRequestFile* file) = 0;
  // The answer is the long, 1 or 0; with no file the call still returns S_OK. In KcFileCachePart a
  // 1 stays true, since a set file is not taken out again.
  virtual HRESULT IsCached(long* cached) = 0;

 protected:
  ~IFileCache() = default;
};

// Adds no method; the separate id is what lets QueryInterface tell a scene directory from other
// cached files.
struct ISceneDirectory : IFileCache {
 protected:
  ~ISceneDirectory() = default;
};

struct IScene : IFileCache {
  virtual HRESULT GetSceneName(BSTR* name) = 0;

 protected:
  ~IScene() = default;
};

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

struct IQuery : IFileCache {
  virtual HRESULT GetQueryName(BSTR* name) = 0;
  virtual HRESULT GetConnectionName(BSTR* connName) = 0;
  virtual HRESULT CreateSelectRequest(IDataSourceModel* model, LPCWSTR arguments, long allowLocalFormatting,
                                      ISelectRequest** request, BSTR* errMsg) = 0;
  virtual HRESULT get_SupportDirtyRead(long* pVal) = 0;
  virtual HRESULT get_DefaultRowLimit(long* pVal) = 0;

 protected:
  ~IQuery() = default;
};

struct IAccount : IUnknown {
  virtual HRESULT get_UserName(BSTR* userName) = 0;
  virtual HRESULT get_Password(BSTR* password) = 0;
  // A raw pointer to a C++ object has meaning only inside one process, so this call cannot be
  // passed on to another one.
  virtual HRESULT CreateConnectionPool(KcDataSourceInfo* dataSource, long maxConnections,
                                       IConnectionPool** pool) = 0;
  virtual HRESULT GetConnectionPool(KcDataSourceInfo* dataSource, IConnectionPool** pool) = 0;
  virtual HRESULT get_Anonymous(long* pVal) = 0;
  virtual HRESULT put_UserName(LPCWSTR userName) = 0;
  virtual HRESULT put_Password(LPCWSTR password) = 0;

 protected:
  ~IAccount() = default;
};

struct IWorld : IUnknown {
  virtual HRESULT AttachAnonymousUser(IAccount** account) = 0;
  virtual HRESULT AttachAuthenticatedUser(LPCWSTR userName, LPCWSTR authenticationType, IAccount** account) = 0;
  virtual HRESULT AttachUser(LPCWSTR userName, LPCWSTR password, IAccount** account) = 0;
  virtual HRESULT CreateResourceContext(ISession* session, IRequestContext** context, BSTR* errMsg) = 0;
  virtual HRESULT CreateQueryContext(ISession* session, IQuery* query, LPCWSTR arguments, long maxRows,
                                     tagFILEFORMAT* format, IRequestContext** context, BSTR* errMsg) = 0;
  // Four doubles stand in a row, so a swapped pair still compiles. The order left, top, right,
  // bottom is the one CreateSpatialQuery takes as well.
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
  virtual HRESULT GetNextDataPacket(IRequestContext* context, IRequestFile** file, unsigned waitMillis) = 0;
  virtual void IncrementSessionCount() = 0;
  virtual void DecrementSessionCount() = 0;
  virtual HRESULT Touch() = 0;
  virtual HRESULT get_LastAccessTime(long* pVal) = 0;

 protected:
  ~IWorld() = default;
};

struct IWorldManager : IUnknown {
  virtual HRESULT GetWorld(LPCWSTR worldName, IWorld** world) = 0;
  virtual HRESULT UnloadWorld(LPCWSTR worldName) = 0;
  virtual HRESULT UnloadAllWorlds(unsigned* count) = 0;

 protected:
  ~IWorldManager() = default;
};

struct ISession : IUnknown {
  virtual HRESULT get_SessionId(unsigned* pVal) = 0;
  virtual HRESULT get_Anonymous(long* pVal) = 0;
  // The account goes in together with the world and GetAccount asks for it by world, so one
  // session can hold a different account for each world.
  virtual HRESULT AttachWorld(IWorld* world, IAccount* account) = 0;
  virtual HRESULT DetachWorld(IWorld* world) = 0;
  virtual HRESULT GetAccount(IWorld* world, IAccount** account) = 0;
  virtual HRESULT GetWorld(LPCWSTR worldName, IWorld** world) = 0;
  virtual HRESULT OpenRequest(IRequestContext* context, long* requestId) = 0;
  virtual HRESULT GetRequestContext(long requestId, IRequestContext** context) = 0;
  virtual HRESULT CloseRequest(long requestId) = 0;
  virtual HRESULT Touch() = 0;
  virtual HRESULT get_LastAccessTime(long* pVal) = 0;
  virtual HRESULT UpdateRequestTime() = 0;
  virtual HRESULT get_LastRequestTime(long* pVal) = 0;

 protected:
  ~ISession() = default;
};

struct ISessionManager : IUnknown {
  virtual HRESULT GetSession(unsigned sessionId, LPCWSTR clientAddress, ISession** session) = 0;
  virtual HRESULT CreateSession(LPCWSTR worldName, LPCWSTR clientAddress, LPCWSTR userName, LPCWSTR password,
                                ISession** session) = 0;
  virtual HRESULT CreateAnonymousSession(LPCWSTR worldName, LPCWSTR clientAddress, ISession** session) = 0;
  // Has the same parameter types as CreateSession, so only the method's name tells whether the
  // fourth text is a password or an authentication type.
  virtual HRESULT CreateAuthenticatedSession(LPCWSTR worldName, LPCWSTR clientAddress, LPCWSTR userName,
                                             LPCWSTR authenticationType, ISession** session) = 0;
  virtual HRESULT EndSession(unsigned sessionId, LPCWSTR clientAddress) = 0;

 protected:
  ~ISessionManager() = default;
};

// Offered by the session manager beside ISessionManager: why the calling
// thread's last log-in failed, as the database driver put it when the
// world's data source did not open (E_FAIL, null text, when there is no
// such text).
struct ILoginErrorInfo : IUnknown {
  // Reached by QueryInterface from the session manager. The text belongs to the calling thread, so
  // ask on the thread that tried the log-in and before it tries another.
  virtual HRESULT GetLastLoginError(BSTR* text) = 0;

 protected:
  ~ILoginErrorInfo() = default;
};

struct IDataSourceModel : IUnknown {
  virtual HRESULT GetDataSourceType(BSTR* type) = 0;
  // Takes one parameter per call; for several, the outSql of one call is the inSql of the next,
  // and each BSTR on the way has to be freed.
  virtual HRESULT SubstituteQueryParam(LPCWSTR inSql, LPCWSTR name, LPCWSTR type, LPCWSTR value, BSTR* outSql) = 0;
  virtual HRESULT get_SupportsSpatialBounding(long* pVal) = 0;
  virtual HRESULT CreateSpatialQuery(LPCWSTR origQuery, LPCWSTR overlapsSignature, double left, double top,
                                     double right, double bottom, LPCWSTR indexColumn, BSTR* spatialQuery) = 0;

 protected:
  ~IDataSourceModel() = default;
};

struct IDynamicLog : IUnknown {
  // The method gives the severity and type the subject. The DYNAMIC_LOGGING_TYPE values 0, 1 and 2
  // are not bits, so one call names one subject.
  virtual HRESULT Info(DYNAMIC_LOGGING_TYPE type, LPCWSTR message) = 0;
  virtual HRESULT Error(DYNAMIC_LOGGING_TYPE type, LPCWSTR message) = 0;
  virtual HRESULT Warn(DYNAMIC_LOGGING_TYPE type, LPCWSTR message) = 0;
  virtual HRESULT Debug(DYNAMIC_LOGGING_TYPE type, LPCWSTR message) = 0;

 protected:
  ~IDynamicLog() = default;
};

struct IWorldServer : IUnknown {
  virtual HRESULT GetSessionManager(ISessionManager** ppManager) = 0;
  virtual HRESULT GetWorldManager(IWorldManager** ppManager) = 0;
  virtual HRESULT GetDataSourceModel(LPCWSTR type, LPCWSTR version, IDataSourceModel** ppModel) = 0;
  // Takes WATCHDOGENUM values joined with |; 1 | 2 | 4 = 7 names request, session and interaction,
  // and through bits 1 and 4 the world as well.
  virtual HRESULT StartWatchdog(unsigned flags) = 0;
  virtual HRESULT StopWatchdog() = 0;
  virtual HRESULT GetRemoteDSNs(BSTR* dsns) = 0;
  virtual HRESULT TestRemoteDSN(LPCWSTR dsn, LPCWSTR userName, LPCWSTR password, BSTR* error) = 0;
  virtual HRESULT get_OperateAsService(long* pVal) = 0;
  virtual HRESULT put_OperateAsService(long value) = 0;
  virtual HRESULT LogInfo(LPCWSTR text) = 0;
  virtual HRESULT StartSnapshotLog() = 0;
  virtual HRESULT StopSnapshotLog() = 0;
  virtual HRESULT GetDynamicLog(IDynamicLog** ppLog) = 0;

 protected:
  ~IWorldServer() = default;
};
