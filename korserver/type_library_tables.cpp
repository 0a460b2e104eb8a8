#include "korserver/type_library_tables.h"

#include <iterator>
#include <vector>

#include "korserver/korserver_interfaces.h"
#include "platform/kernel/codepage.h"
#include "platform/ole/type_library.h"

namespace korserver {
namespace {

using korvane::ole::TypeDescription;
using korvane::ole::TypeLibraryDescription;

constexpr const char* kIWorldServerMethods[] = {"GetSessionManager", "GetWorldManager", "GetDataSourceModel", "StartWatchdog", "StopWatchdog", "GetRemoteDSNs", "TestRemoteDSN", "get_OperateAsService", "put_OperateAsService", "LogInfo", "StartSnapshotLog", "StopSnapshotLog", "GetDynamicLog"};
constexpr const char* kISessionManagerMethods[] = {"GetSession", "CreateSession", "CreateAnonymousSession", "CreateAuthenticatedSession", "EndSession"};
constexpr const char* kISessionMethods[] = {"get_SessionId", "get_Anonymous", "AttachWorld", "DetachWorld", "GetAccount", "GetWorld", "OpenRequest", "GetRequestContext", "CloseRequest", "Touch", "get_LastAccessTime", "UpdateRequestTime", "get_LastRequestTime"};
constexpr const char* kIAccountMethods[] = {"get_UserName", "get_Password", "CreateConnectionPool", "GetConnectionPool", "get_Anonymous", "put_UserName", "put_Password"};
constexpr const char* kIWorldManagerMethods[] = {"GetWorld", "UnloadWorld", "UnloadAllWorlds"};
constexpr const char* kIWorldMethods[] = {"AttachAnonymousUser", "AttachAuthenticatedUser", "AttachUser", "CreateResourceContext", "CreateQueryContext", "CreateSpatialQueryContext", "CreateExecuteContext", "GetSceneDirectory", "GetScene", "GetStockData", "GetLibrary", "GetQuery", "GetNextDataPacket", "IncrementSessionCount", "DecrementSessionCount", "Touch", "get_LastAccessTime"};
constexpr const char* kIPacketClientMethods[] = {"OnPacketStreamBegin", "OnPacketAvailable", "OnPacketStreamComplete"};
constexpr const char* kIFileCacheMethods[] = {"GetFile", "SetFile", "IsCached"};
constexpr const char* kISceneMethods[] = {"GetSceneName"};
constexpr const char* kIStockDataMethods[] = {"GetName", "GetType"};
constexpr const char* kILibraryMethods[] = {"GetLibraryName", "GetLibraryType"};
constexpr const char* kIQueryMethods[] = {"GetQueryName", "GetConnectionName", "CreateSelectRequest", "get_SupportDirtyRead", "get_DefaultRowLimit"};
constexpr const char* kIRequestFileMethods[] = {"get_FileName", "GetFormat", "HasExpired", "Touch"};
constexpr const char* kIRequestContextMethods[] = {"TerminateRequest", "SetRequest", "GetRequest", "SetConnectionPool", "GetConnectionPool", "SetLastError", "GetLastError", "get_RequestId", "GetSession", "ExecuteRequest", "Touch", "get_LastAccessTime"};
constexpr const char* kIRequestMethods[] = {"WaitUntilComplete", "SignalComplete", "ProcessRequest", "GetErrorMessage", "SetQueryGroup", "GetQueryGroup"};
constexpr const char* kISelectRequestMethods[] = {"SetSelectStatement", "GetSelectStatement", "SetResultStorage", "SetPacketStreaming", "SetSupportDirtyRead", "SetAllowLocalFormatting", "SetRowLimit", "GetResultFile", "AddSetupStatement", "AddCleanupStatement", "RequestNextPacket", "WaitForPacket"};
constexpr const char* kIExecuteRequestMethods[] = {"GetExecuteStatement", "SetExecuteStatement", "GetResult"};
constexpr const char* kIConnectionPoolMethods[] = {"InitPool", "AddRequest", "RemoveRequest", "GetDatabaseInfo"};
constexpr const char* kIConnectionMethods[] = {"Close", "GetLastError", "BeginStatementBlock", "EndStatementBlock", "ExecuteStatement", "OpenRowset", "CloseRowset", "IsConnected"};
constexpr const char* kIKorDbConnectionMethods[] = {"Open"};
constexpr const char* kIRowsetMethods[] = {"Open", "Close", "GetLastError", "IsEOF", "MoveNext"};
constexpr const char* kIDataSourceModelMethods[] = {"GetDataSourceType", "SubstituteQueryParam", "get_SupportsSpatialBounding", "CreateSpatialQuery"};
constexpr const char* kIDynamicLogMethods[] = {"Info", "Error", "Warn", "Debug"};

constexpr TypeLibraryInterface kInterfaces[] = {
    {"IWorldServer", "IUnknown", kIWorldServerMethods},
    {"ISessionManager", "IUnknown", kISessionManagerMethods},
    {"ISession", "IUnknown", kISessionMethods},
    {"IAccount", "IUnknown", kIAccountMethods},
    {"IWorldManager", "IUnknown", kIWorldManagerMethods},
    {"IWorld", "IUnknown", kIWorldMethods},
    {"IPacketClient", "IUnknown", kIPacketClientMethods},
    {"IFileCache", "IUnknown", kIFileCacheMethods},
    {"ISceneDirectory", "IFileCache", {}},
    {"IScene", "IFileCache", kISceneMethods},
    {"IStockData", "IFileCache", kIStockDataMethods},
    {"ILibrary", "IFileCache", kILibraryMethods},
    {"IQuery", "IFileCache", kIQueryMethods},
    {"IRequestFile", "IUnknown", kIRequestFileMethods},
    {"IRequestContext", "IUnknown", kIRequestContextMethods},
    {"IRequest", "IUnknown", kIRequestMethods},
    {"ISelectRequest", "IRequest", kISelectRequestMethods},
    {"IExecuteRequest", "IRequest", kIExecuteRequestMethods},
    {"IConnectionPool", "IUnknown", kIConnectionPoolMethods},
    {"IConnection", "IUnknown", kIConnectionMethods},
    {"IKorDbConnection", "IConnection", kIKorDbConnectionMethods},
    {"IRowset", "IUnknown", kIRowsetMethods},
    {"IDataSourceModel", "IUnknown", kIDataSourceModelMethods},
    {"IDynamicLog", "IUnknown", kIDynamicLogMethods},
};

constexpr const char* kEventInterfaces[] = {"_IWorldEvents", "_ISessionEvents", "_IConnectionPoolEvents"};

constexpr TypeLibraryEnumMember kODBC_OPEN_FLAGS_ENUMMembers[] = {{"ODBC_OPEN_READWRITE", 0}, {"ODBC_OPEN_READONLY", 1}, {"ODBC_OPEN_USECURSORLIB", 2}};
constexpr TypeLibraryEnumMember kBEGIN_STATEMENT_BLOCK_ENUMMembers[] = {{"SUPPORT_DIRTY_READ", 1}};
constexpr TypeLibraryEnumMember kROWSET_OPEN_OPTIONSMembers[] = {{"ROWSET_NONE", 0}, {"ROWSET_READONLY", 4}, {"ROWSET_APPENDONLY", 8}, {"ROWSET_SKIPDELETEDRECORDS", 16}, {"ROWSET_NODIRTYFIELDCHECK", 32}, {"ROWSET_USEBOOKMARKS", 256}, {"ROWSET_USEMULTIROWFETCH", 512}, {"ROWSET_USERALLOCMULTIROWBUFFERS", 1024}, {"ROWSET_USEEXTENDEDFETCH", 2048}, {"ROWSET_EXECUTEDIRECT", 8192}};
constexpr TypeLibraryEnumMember kWATCHDOGENUMMembers[] = {{"WATCHDOG_DEFAULT_SETTINGS", 0}, {"WATCHDOG_REQUEST_TIMEOUT", 1}, {"WATCHDOG_SESSION_TIMEOUT", 2}, {"WATCHDOG_INTERACTION_TIMEOUT", 4}, {"WATCHDOG_WORLD_TIMEOUT", 5}, {"WATCHDOG_ALL_TIMEOUT", 15}};
constexpr TypeLibraryEnumMember kFORMATENUMMembers[] = {{"FORMAT_BINARY", 0}, {"FORMAT_XML", 1}};
constexpr TypeLibraryEnumMember kPLATFORMENUMMembers[] = {{"PLATFORM_WIN32", 0}, {"PLATFORM_WINCE", 1}};
constexpr TypeLibraryEnumMember kCONTENTENUMMembers[] = {{"CONTENT_BLOB", 0}, {"CONTENT_ROW", 1}, {"CONTENT_SET", 2}};
constexpr TypeLibraryEnumMember kDATAFORMATENUMMembers[] = {{"DATAFORMAT_ROWSET", 0}, {"DATAFORMAT_CELLSET", 1}};
constexpr TypeLibraryEnumMember kDYNAMIC_LOGGING_TYPEMembers[] = {{"DL_CONNECTION", 0}, {"DL_SESSION", 1}, {"DL_REQUEST", 2}};
constexpr TypeLibraryEnum kEnums[] = {
    {"ODBC_OPEN_FLAGS_ENUM", kODBC_OPEN_FLAGS_ENUMMembers},
    {"BEGIN_STATEMENT_BLOCK_ENUM", kBEGIN_STATEMENT_BLOCK_ENUMMembers},
    {"ROWSET_OPEN_OPTIONS", kROWSET_OPEN_OPTIONSMembers},
    {"WATCHDOGENUM", kWATCHDOGENUMMembers},
    {"FORMATENUM", kFORMATENUMMembers},
    {"PLATFORMENUM", kPLATFORMENUMMembers},
    {"CONTENTENUM", kCONTENTENUMMembers},
    {"DATAFORMATENUM", kDATAFORMATENUMMembers},
    {"DYNAMIC_LOGGING_TYPE", kDYNAMIC_LOGGING_TYPEMembers},
};

constexpr TypeLibraryRecordField kFileFormatFields[] = {
    {"m_size", 0, 4}, {"m_format", 4, 2}, {"m_platform", 6, 2}, {"m_dataformat", 8, 2}, {"m_reserved", 10, 2},
    {"m_compression", 12, 64}};
constexpr TypeLibraryRecordField kResultStorageFields[] = {
    {"m_size", 0, 4}, {"m_content", 4, 2}, {"m_format", 6, 2}, {"m_platform", 8, 2}, {"m_reserved", 10, 2},
    {"m_packetSize", 12, 4}};
constexpr TypeLibraryRecord kRecords[] = {
    {"tagFILEFORMAT", 76, kFileFormatFields},
    {"tagRESULT_STORAGE", 16, kResultStorageFields},
};

constexpr TypeLibraryClass kClasses[] = {
    {&CLSID_WorldManager, "WorldManager", "IWorldManager", nullptr},
    {&CLSID_World, "World", "IWorld", "_IWorldEvents"},
    {&CLSID_SessionManager, "SessionManager", "ISessionManager", nullptr},
    {&CLSID_Session, "Session", "ISession", "_ISessionEvents"},
    {&CLSID_WorldServer, "WorldServer", "IWorldServer", nullptr},
    {&CLSID_Account, "Account", "IAccount", nullptr},
    {&CLSID_RequestContext, "RequestContext", "IRequestContext", nullptr},
    {&CLSID_SceneDirectory, "SceneDirectory", "ISceneDirectory", nullptr},
    {&CLSID_ConnectionPool, "ConnectionPool", "IConnectionPool", "_IConnectionPoolEvents"},
    {&CLSID_RequestFile, "RequestFile", "IRequestFile", nullptr},
    {&CLSID_SelectRequest, "SelectRequest", "ISelectRequest", nullptr},
    {&CLSID_ExecuteRequest, "ExecuteRequest", "IExecuteRequest", nullptr},
    {&CLSID_KorDbConnection, "KorDbConnection", "IKorDbConnection", nullptr},
    {&CLSID_Rowset, "Rowset", "IRowset", nullptr},
    {&CLSID_Scene, "Scene", "IScene", nullptr},
    {&CLSID_StockData, "StockData", "IStockData", nullptr},
    {&CLSID_Library, "Library", "ILibrary", nullptr},
    {&CLSID_Query, "Query", "IQuery", nullptr},
    {&CLSID_DataSourceModel, "DataSourceModel", "IDataSourceModel", nullptr},
    {&CLSID_DynamicLog, "DynamicLog", "IDynamicLog", nullptr},
};

// The whole library: the interfaces in table order (their functions in
// slot order, the id being the slot), the event interfaces, the records,
// the enumerations and the classes.
TypeLibraryDescription Describe() {
  TypeLibraryDescription library;
  library.guid = LIBID_KORSERVERLib;
  library.major = kTypeLibraryMajor;
  library.minor = kTypeLibraryMinor;
  library.lcid = kTypeLibraryLocale;
  library.name = kTypeLibraryName;
  library.doc = kTypeLibraryHelp;
  const auto indexOf = [&library](const std::string& name) {
    for (uint32_t i = 0; i < library.types.size(); ++i)
      if (library.types[i].name == name) return i;
    return static_cast<uint32_t>(library.types.size());
  };
  for (size_t i = 0; i < std::size(kInterfaces); ++i) {
    const TypeLibraryInterface& entry = kInterfaces[i];
    TypeDescription type;
    type.kind = TKIND_INTERFACE;
    type.guid = i == 0 ? IID_IWorldServer : KorServerInterfaceId(static_cast<uint8_t>(i + 1));
    type.name = entry.name;
    for (size_t slot = 0; slot < entry.methods.size(); ++slot) {
      std::string name = entry.methods[slot];
      WORD invokeKind = INVOKE_FUNC;
      if (name.rfind("get_", 0) == 0) invokeKind = INVOKE_PROPERTYGET;
      if (name.rfind("put_", 0) == 0) invokeKind = INVOKE_PROPERTYPUT;
      if (invokeKind != INVOKE_FUNC) name = name.substr(4);
      type.functions.push_back({static_cast<DISPID>(slot), invokeKind, VT_HRESULT, name, "", {}, 0});
    }
    if (std::string(entry.base) != "IUnknown") type.implemented.push_back({indexOf(entry.base), 0});
    library.types.push_back(type);
  }
  const IID* eventIds[] = {&DIID__IWorldEvents, &DIID__ISessionEvents, &DIID__IConnectionPoolEvents};
  for (size_t i = 0; i < std::size(kEventInterfaces); ++i) {
    TypeDescription type;
    type.kind = TKIND_DISPATCH;
    type.guid = *eventIds[i];
    type.name = kEventInterfaces[i];
    library.types.push_back(type);
  }
  for (const TypeLibraryRecord& record : kRecords) {
    TypeDescription type;
    type.kind = TKIND_RECORD;
    type.name = record.name;
    type.size = record.size;
    for (const TypeLibraryRecordField& field : record.fields)
      type.variables.push_back({field.name, field.size == 4 ? VARTYPE{VT_UI4} : VARTYPE{VT_UI2},
                                static_cast<int32_t>(field.offset)});
    library.types.push_back(type);
  }
  for (const TypeLibraryEnum& enumeration : kEnums) {
    TypeDescription type;
    type.kind = TKIND_ENUM;
    type.name = enumeration.name;
    for (const TypeLibraryEnumMember& member : enumeration.members)
      type.variables.push_back({member.name, VT_I4, member.value});
    library.types.push_back(type);
  }
  for (const TypeLibraryClass& entry : kClasses) {
    TypeDescription type;
    type.kind = TKIND_COCLASS;
    type.guid = *entry.clsid;
    type.name = entry.name;
    type.doc = std::string(entry.name) + " Class";
    type.implemented.push_back({indexOf(entry.defaultInterface), IMPLTYPEFLAG_FDEFAULT});
    if (entry.sourceInterface != nullptr)
      type.implemented.push_back({indexOf(entry.sourceInterface), IMPLTYPEFLAG_FDEFAULT | IMPLTYPEFLAG_FSOURCE});
    library.types.push_back(type);
  }
  return library;
}

}  // namespace

std::span<const TypeLibraryInterface> TypeLibraryInterfaces() { return kInterfaces; }
std::span<const char* const> TypeLibraryEventInterfaces() { return kEventInterfaces; }
std::span<const TypeLibraryRecord> TypeLibraryRecords() { return kRecords; }
std::span<const TypeLibraryEnum> TypeLibraryEnums() { return kEnums; }
std::span<const TypeLibraryClass> TypeLibraryClasses() { return kClasses; }

TypeLibraryDescription DescribeTypeLibrary() { return Describe(); }

HRESULT RegisterKorServerTypeLibrary(const std::string& modulePath) {
  ITypeLib* pLibrary = nullptr;
  const std::u16string path = korvane::Utf8ToUtf16(modulePath);
  HRESULT hr = LoadTypeLib(path.c_str(), &pLibrary);
  if (FAILED(hr)) return hr;
  hr = RegisterTypeLib(pLibrary, path.c_str(), nullptr);
  pLibrary->Release();
  return hr;
}

HRESULT UnregisterKorServerTypeLibrary() {
  return UnRegisterTypeLib(LIBID_KORSERVERLib, kTypeLibraryMajor, kTypeLibraryMinor, kTypeLibraryLocale, SYS_WIN64);
}

}  // namespace korserver
