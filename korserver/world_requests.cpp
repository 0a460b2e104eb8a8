// The world's request operations: request contexts for resources,
// queries, spatial queries and statements; the fetches of the world's files
// (from its folder or its repository) into its file caches; and the result
// packets of a running query, handed out one by one.
#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <new>

#include "common/dblink/data_source_info.h"
#include "common/dblink/schema_mgr.h"
#include "common/dblink/world_access_file.h"
#include "korserver/client_statements.h"
#include "korserver/execute_request.h"
#include "korserver/module_state.h"
#include "korserver/query.h"
#include "korserver/request_context.h"
#include "korserver/request_file.h"
#include "korserver/select_request.h"
#include "korserver/text_conversions.h"
#include "korserver/world.h"
#include "korserver/world_server.h"
#include "platform/kernel/codepage.h"
#include "resources/korserver/resource.h"

namespace {

// The success code of a packet wait that timed out.
constexpr HRESULT kPacketWaitTimedOut = static_cast<HRESULT>(0x00040200);
// Rows per packet when no world server exists.
constexpr long kDefaultPacketRows = 100;
// The system error code of a file that is not there.
constexpr int kFileNotFound = 2;

// A message of KorServer's table with up to two texts put in.
CString ServerMessage(UINT nId, const CString& strFirst = CString(), const CString& strSecond = CString()) {
  // Format reads its arguments by position and ignores surplus ones, so a message with one
  // placeholder shows strFirst only. An argument left out goes in as empty text.
  CString strText;
  strText.Format(korserver::LoadModuleString(nId), LPCTSTR(strFirst), LPCTSTR(strSecond));
  return strText;
}

// String 204: the file that could not be opened and the system's code.
CString OpenFailedMessage(const CString& strPath, int nCode) {
  CString strText;
  strText.Format(korserver::LoadModuleString(IDS_OPEN_FILE_FAILED), LPCTSTR(strPath), nCode);
  return strText;
}

// Callers may pass a null errMsg when they want no text. The BSTR made here belongs to the caller.
void SetMessage(BSTR* errMsg, const CString& strText) {
  if (errMsg != nullptr) korserver::ToBstr(strText, errMsg);
}

void SetContextError(IRequestContext* context, const CString& strText) {
  context->SetLastError(korserver::ToWide(strText).c_str());
}

// Lets AllowClientStatements ask for the path of a world. It holds its own copy of the path, so it
// can be made as a temporary for a single call.
class KcWorldByPath final : public KiClientStatementWorld {
 public:
  explicit KcWorldByPath(const CString& strPath) : m_strPath(strPath) {}
  CString GetRealPath() const override { return m_strPath; }

 private:
  CString m_strPath;
};

// The repository's values as the values bound to a select's markers.
bool ToBoundStatement(const CString& strSQL, const KcSqlParams& params, KcBoundStatement& statement) {
  statement.strSQL = strSQL;
  statement.params.clear();
  for (int n = 0; n < params.GetCount(); ++n) {
    const KcSqlParams::Value& value = params.GetAt(n);
    KcBoundParam param;
    switch (value.kind) {
      case KcSqlParams::Kind::Text:
        param.kind = KcBoundParam::kText;
        param.text = value.text;
        break;
      case KcSqlParams::Kind::Null:
        param.kind = KcBoundParam::kNull;
        break;
      case KcSqlParams::Kind::Integer:
        param.kind = KcBoundParam::kNumber;
        param.number = value.number;
        // A number is carried in both forms: 42 becomes number 42 and text "42".
        param.text.Format("%d", value.number);
        break;
      case KcSqlParams::Kind::Real:
        param.kind = KcBoundParam::kNumber;
        param.number = value.real;
        // Seventeen significant digits are enough for a double to read back as the same value.
        param.text.Format("%.17g", value.real);
        break;
      case KcSqlParams::Kind::File:
        return false;  // selects read files, they never send one
    }
    statement.params.push_back(param);
  }
  return true;
}

// The "?" markers of a statement outside quoted text.
int CountMarkers(const CString& strSQL) {
  int nCount = 0;
  char quote = 0;
  for (int i = 0; i < strSQL.GetLength(); ++i) {
    const char c = strSQL[i];
    if (quote != 0) {
      if (c == quote) quote = 0;
    } else if (c == '\'' || c == '"') {
      quote = c;
    } else if (c == '?') {
      ++nCount;
    }
  }
  return nCount;
}

}  // namespace

// Gives the account's pool for this data source, making it on first use. On success the caller
// owns a reference to the pool and must release it.
HRESULT KcWorld::PoolFor(IAccount* pAccount, KcDataSourceInfo* pInfo, IConnectionPool** ppPool, BSTR* errMsg) {
  if (pAccount == nullptr || pInfo == nullptr || ppPool == nullptr) return E_INVALIDARG;
  *ppPool = nullptr;
  // The look-up and the creation share one lock; otherwise two requests of one account could both
  // find no pool and both create one.
  std::lock_guard<std::recursive_mutex> guard(m_lock);
  HRESULT hr = pAccount->GetConnectionPool(pInfo, ppPool);
  // S_FALSE or a null pool means that the account has none yet. The code of the look-up is then
  // replaced by that of the creation.
  if (hr == S_FALSE || *ppPool == nullptr) {
    long nAnonymous = 0;
    pAccount->get_Anonymous(&nAnonymous);
    // The size of a new pool depends on the kind of account: the access file has one maximum for
    // anonymous users and another for named ones. With no access file the pool gets a single
    // connection.
    long nMaximum = 1;
    if (m_pAccessFile != nullptr)
      nMaximum = nAnonymous != 0 ? m_pAccessFile->GetMaxAnonymousConnections()
                                 : m_pAccessFile->GetMaxNamedUserConnections();
    // An anonymous account takes the user name and password of the data source. They must be set
    // before CreateConnectionPool, which is called on that same account.
    if (nAnonymous != 0) {
      pAccount->put_UserName(korvane::Utf8ToUtf16(pInfo->GetAnonymousUserName()).c_str());
      pAccount->put_Password(korvane::Utf8ToUtf16(pInfo->GetAnonymousPassword()).c_str());
    }
    hr = pAccount->CreateConnectionPool(pInfo, nMaximum, ppPool);
  }
  if (FAILED(hr))
    SetMessage(errMsg, hr == E_ACCESSDENIED ? ServerMessage(IDS_LOGIN_REFUSED)
                                            : ServerMessage(IDS_DATA_SOURCE_UNAVAILABLE, pInfo->BuildHashName()));
  return hr;
}

// The caller owns the one reference returned; null means out of memory. World and account are set
// here because CheckContext later refuses a context that does not belong to this world or has no
// account.
KcRequestContext* KcWorld::NewContext(ISession* pSession, IAccount* pAccount) {
  KcRequestContext* pContext = KcRequestContext::Create();
  if (pContext == nullptr) return nullptr;
  pContext->SetWorld(static_cast<IWorld*>(this));
  pContext->SetAccount(pAccount);
  pContext->SetSession(pSession);
  return pContext;
}

// On success the caller must release the account. On failure the pointer is null and errMsg names
// the world, so callers can return the code at once.
HRESULT KcWorld::SessionAccount(ISession* pSession, IAccount** ppAccount, BSTR* errMsg) {
  const HRESULT hr = pSession->GetAccount(this, ppAccount);
  if (FAILED(hr)) {
    *ppAccount = nullptr;
    SetMessage(errMsg, ServerMessage(IDS_ACCOUNT_INVALID, m_strBaseName));
  }
  return hr;
}

// Returns null for an unknown connection or when there is no access file. The callers treat the
// result as borrowed and do not release it.
KcDataSourceInfo* KcWorld::ConnectionSettings(const CString& strConnection) {
  std::lock_guard<std::recursive_mutex> guard(m_lock);
  return m_pAccessFile != nullptr ? m_pAccessFile->GetDataSourceInfo(strConnection) : nullptr;
}

// Opens a session request that has no database request behind it yet. The Get methods take this
// context to fetch one item, and FetchItem then closes the request.
HRESULT KcWorld::CreateResourceContext(ISession* session, IRequestContext** context, BSTR* errMsg) {
  if (errMsg != nullptr) *errMsg = nullptr;
  if (context != nullptr) *context = nullptr;
  if (session == nullptr || context == nullptr) return E_INVALIDARG;
  IAccount* pAccount = nullptr;
  HRESULT hr = SessionAccount(session, &pAccount, errMsg);
  if (FAILED(hr)) return hr;
  KcRequestContext* pContext = NewContext(session, pAccount);
  // The reference from SessionAccount is dropped before the null test, so both outcomes release it
  // exactly once.
  pAccount->Release();
  if (pContext == nullptr) {
    SetMessage(errMsg, ServerMessage(IDS_OUT_OF_MEMORY));
    return E_OUTOFMEMORY;
  }
  long nRequestId = 0;
  hr = session->OpenRequest(pContext, &nRequestId);
  if (SUCCEEDED(hr)) {
    // The id exists only once the session has opened the request. CloseContextRequest reads it
    // back from the context to close that same request.
    pContext->SetRequestId(nRequestId);
    *context = pContext;
  } else {
    pContext->Release();
  }
  return hr;
}

HRESULT KcWorld::CreateQueryContext(ISession* session, IQuery* query, LPCWSTR arguments, long maxRows,
                                    tagFILEFORMAT* format, IRequestContext** context, BSTR* errMsg) {
  // Null bounds mark a query without a spatial restriction.
  return StartQuery(session, query, nullptr, arguments, maxRows, format, context, errMsg);
}

HRESULT KcWorld::CreateSpatialQueryContext(ISession* session, IQuery* query, double left, double top, double right,
                                           double bottom, LPCWSTR indexColumn, LPCWSTR arguments, long maxRows,
                                           tagFILEFORMAT* format, IRequestContext** context, BSTR* errMsg) {
  // The outputs are cleared here as well as in StartQuery, because the index column test below can
  // return before StartQuery is reached.
  if (errMsg != nullptr) *errMsg = nullptr;
  if (context != nullptr) *context = nullptr;
  if (indexColumn == nullptr || indexColumn[0] == 0) return E_INVALIDARG;
  // The bounds live on this stack frame and point to the caller's column name. That is enough,
  // since StartQuery uses them only before it returns.
  const KsSpatialBounds bounds{left, top, right, bottom, indexColumn};
  return StartQuery(session, query, &bounds, arguments, maxRows, format, context, errMsg);
}

// Builds the select, wraps it in a context, opens it in the session and queues it on the pool. Up
// to the making of the select each failure releases what it holds and returns; after that hr gates
// every step and a common clean-up ends the method.
HRESULT KcWorld::StartQuery(ISession* session, IQuery* query, const KsSpatialBounds* pBounds, LPCWSTR arguments,
                            long maxRows, tagFILEFORMAT* format, IRequestContext** context, BSTR* errMsg) {
  if (errMsg != nullptr) *errMsg = nullptr;
  if (context != nullptr) *context = nullptr;
  if (session == nullptr || query == nullptr || context == nullptr ||
      (format != nullptr && format->m_size != sizeof(tagFILEFORMAT)))
    return E_INVALIDARG;
  IAccount* pAccount = nullptr;
  HRESULT hr = SessionAccount(session, &pAccount, errMsg);
  if (FAILED(hr)) return hr;

  BSTR connection = nullptr;
  CString strConnection;
  if (SUCCEEDED(query->GetConnectionName(&connection))) strConnection = korserver::FromWide(connection);
  SysFreeString(connection);
  KcDataSourceInfo* pInfo = ConnectionSettings(strConnection);
  if (pInfo == nullptr) {
    pAccount->Release();
    SetMessage(errMsg, ServerMessage(IDS_CONNECTION_UNAVAILABLE, strConnection));
    return E_FAIL;
  }

  // The data source's limit holds whatever the query or the caller asks.
  unsigned long nRowLimit = 0x7FFFFFFF;
  // Without a limit on the data source, the query's own default wins over maxRows: a default of
  // 200 with maxRows 50 gives 200. maxRows counts only when the query has no default, and a
  // negative maxRows leaves 0x7FFFFFFF.
  long nDefaultLimit = -1;
  if (pInfo->GetLimitRows())
    nRowLimit = pInfo->GetRowLimit();
  else if (query->get_DefaultRowLimit(&nDefaultLimit) == S_OK)
    nRowLimit = static_cast<unsigned long>(nDefaultLimit);
  else if (maxRows >= 0)
    nRowLimit = static_cast<unsigned long>(maxRows);

  IConnectionPool* pPool = nullptr;
  hr = PoolFor(pAccount, pInfo, &pPool, errMsg);
  if (FAILED(hr)) {
    pAccount->Release();
    return hr;
  }

  // The model of the data source's kind of DBMS binds the query's values.
  CString strType = "Ambra";
  CString strVersion;
  // A DBCONN_JOV source without bounds keeps the preset type and an empty version, and its pool is
  // not asked. In the other cases the pool names its DBMS; if it cannot, the type is emptied and
  // the model look-up below fails with E_FAIL.
  if (pBounds != nullptr || pInfo->GetType() != DBCONN_JOV) {
    BSTR name = nullptr;
    BSTR version = nullptr;
    if (SUCCEEDED(pPool->GetDatabaseInfo(nullptr, &name, &version))) {
      strType = korserver::FromWide(name);
      strVersion = korserver::FromWide(version);
    } else {
      strType.Empty();
    }
    SysFreeString(name);
    SysFreeString(version);
  }
  IDataSourceModel* pModel = nullptr;
  KcWorldServer* pServer = nullptr;
  long nPacketRows = kDefaultPacketRows;
  if (SUCCEEDED(GetWorldServer(&pServer))) {
    nPacketRows = pServer->GetPacketRowLimit(false);
    hr = strType.IsEmpty() ? E_FAIL
                           : pServer->GetDataSourceModel(korserver::ToWide(strType).c_str(),
                                                         korserver::ToWide(strVersion).c_str(), &pModel);
    // The server reference is needed only for the packet size and the model, so it is given back
    // here on success and on failure of the look-up.
    static_cast<IWorldServer*>(pServer)->Release();
  } else {
    hr = E_FAIL;
  }
  if (FAILED(hr)) {
    SetMessage(errMsg, hr == E_OUTOFMEMORY ? ServerMessage(IDS_OUT_OF_MEMORY)
                                           : ServerMessage(IDS_MODEL_NOT_FOUND, strType));
    pPool->Release();
    pAccount->Release();
    return hr;
  }

  ISelectRequest* pRequest = nullptr;
  hr = query->CreateSelectRequest(pModel, arguments, pInfo->AllowLocalFormatting() ? 1 : 0, &pRequest, errMsg);
  // The restriction rewrites the text of the select, so it has to happen before the request is
  // queued, and while the model is still held.
  if (SUCCEEDED(hr) && pBounds != nullptr) BoundSpatially(pRequest, pModel, pInfo, *pBounds);
  pModel->Release();

  KcRequestContext* pContext = nullptr;
  if (SUCCEEDED(hr)) {
    pContext = NewContext(session, pAccount);
    if (pContext == nullptr) {
      SetMessage(errMsg, ServerMessage(IDS_OUT_OF_MEMORY));
      hr = E_OUTOFMEMORY;
    }
  }
  if (SUCCEEDED(hr)) {
    // CONTENT_SET asks for a row set, handed out in packets of nPacketRows. Without a format from
    // the caller both format fields are 0.
    tagRESULT_STORAGE storage{sizeof(tagRESULT_STORAGE),
                              CONTENT_SET,
                              static_cast<uint16_t>(format != nullptr ? format->m_format : 0),
                              static_cast<uint16_t>(format != nullptr ? format->m_platform : 0),
                              0,
                              static_cast<uint32_t>(nPacketRows)};
    hr = pContext->SetRequest(pRequest);
    if (SUCCEEDED(hr)) hr = pContext->SetConnectionPool(pPool);
    if (SUCCEEDED(hr)) hr = pRequest->SetResultStorage(&storage);
    if (SUCCEEDED(hr)) hr = pRequest->SetRowLimit(nRowLimit);
    // Storage, row limit and streaming are all set before AddRequest, since a connection thread
    // may start on the request as soon as it is queued.
    if (SUCCEEDED(hr)) hr = pRequest->SetPacketStreaming(1, static_cast<IPacketClient*>(this));
  }
  long nRequestId = 0;
  bool bOpened = false;
  if (SUCCEEDED(hr)) {
    // The session learns of the request before it runs. bOpened records this, so that a failing
    // AddRequest below also closes the request in the session.
    hr = session->OpenRequest(pContext, &nRequestId);
    bOpened = SUCCEEDED(hr);
  }
  if (SUCCEEDED(hr)) {
    pContext->SetRequestId(nRequestId);
    // The query starts on a connection thread before any packet is asked for.
    hr = pPool->AddRequest(pRequest);
    if (hr == E_OUTOFMEMORY) SetMessage(errMsg, ServerMessage(IDS_OUT_OF_MEMORY));
  }
  if (SUCCEEDED(hr)) {
    *context = pContext;
    // The caller now owns this reference. Clearing the local pointer keeps the clean-up below from
    // releasing it.
    pContext = nullptr;
  } else if (bOpened) {
    session->CloseRequest(nRequestId);
  }
  if (pContext != nullptr) pContext->Release();
  // These local references go on success too; the context was given the request, the pool and the
  // account above.
  if (pRequest != nullptr) pRequest->Release();
  pPool->Release();
  pAccount->Release();
  return hr;
}

// Narrows the select to the rectangle where the data source and its model can do so. Each early
// return leaves the statement as it was, so the query still runs but may return rows outside the
// bounds.
void KcWorld::BoundSpatially(ISelectRequest* pRequest, IDataSourceModel* pModel, KcDataSourceInfo* pInfo,
                             const KsSpatialBounds& bounds) {
  long nSupports = 0;
  const CString strSignature = pInfo->GetSpatialCriteriaSignature();
  if (!pInfo->GetSupportSpatialQueries() || strSignature.IsEmpty() ||
      pModel->get_SupportsSpatialBounding(&nSupports) != S_OK || nSupports == 0)
    return;
  // The bound statement is read and replaced through KcSelectRequest itself, so a request of
  // another class stays unrestricted.
  auto* pOwnRequest = dynamic_cast<KcSelectRequest*>(pRequest);
  if (pOwnRequest == nullptr) return;
  KcBoundStatement statement = pOwnRequest->GetBoundSelectStatement();
  BSTR rewritten = nullptr;
  if (pModel->CreateSpatialQuery(korserver::ToWide(statement.strSQL).c_str(), korserver::ToWide(strSignature).c_str(),
                                 bounds.left, bounds.top, bounds.right, bounds.bottom, bounds.indexColumn,
                                 &rewritten) == S_OK) {
    // Bound values are matched by position. If the statement has one marker and its rewrite has
    // five, four would have no value, and the rewrite is dropped.
    const CString strRewritten = korserver::FromWide(rewritten);
    // The query's values stay bound to their markers: a rewrite that would
    // add markers of its own runs the query unrestricted instead.
    if (CountMarkers(strRewritten) == CountMarkers(statement.strSQL)) {
      statement.strSQL = strRewritten;
      // Only the text was replaced; the values in statement.params go back unchanged and in the
      // same order.
      pOwnRequest->SetBoundSelectStatement(statement);
    }
  }
  SysFreeString(rewritten);
}

// Prepares a context for a client's statement but, unlike StartQuery, does not queue it on the
// pool. The call only checks, builds and opens the request.
HRESULT KcWorld::CreateExecuteContext(ISession* session, LPCWSTR connectionName, LPCWSTR statement,
                                      IRequestContext** context, BSTR* errMsg) {
  if (errMsg != nullptr) *errMsg = nullptr;
  if (context != nullptr) *context = nullptr;
  if (session == nullptr || connectionName == nullptr || statement == nullptr || context == nullptr)
    return E_INVALIDARG;
  // Statements sent by clients run only where the world allows them.
  long nAnonymous = 1;
  session->get_Anonymous(&nAnonymous);
  CString strRefusal;
  // Permission is settled before the account, the pool or the request is touched, so a refused
  // statement opens no connection. The reason for the refusal goes to the caller in errMsg.
  if (FAILED(AllowClientStatements(KcWorldByPath(GetRealPath()), nAnonymous == 0, strRefusal))) {
    SetMessage(errMsg, strRefusal);
    return E_ACCESSDENIED;
  }
  IAccount* pAccount = nullptr;
  HRESULT hr = SessionAccount(session, &pAccount, errMsg);
  if (FAILED(hr)) return hr;
  const CString strConnection = korserver::FromWide(connectionName);
  KcDataSourceInfo* pInfo = ConnectionSettings(strConnection);
  if (pInfo == nullptr) {
    pAccount->Release();
    SetMessage(errMsg, ServerMessage(IDS_CONNECTION_UNAVAILABLE, strConnection));
    return E_FAIL;
  }
  IConnectionPool* pPool = nullptr;
  hr = PoolFor(pAccount, pInfo, &pPool, errMsg);
  // From here hr gates each step and nothing returns early, so the releases at the end cover
  // whatever was made. Hence their null tests.
  KcExecuteRequest* pRequest = SUCCEEDED(hr) ? KcExecuteRequest::Create() : nullptr;
  if (SUCCEEDED(hr) && pRequest == nullptr) hr = E_OUTOFMEMORY;
  // The statement must be one statement (E_INVALIDARG otherwise).
  if (SUCCEEDED(hr)) hr = pRequest->SetExecuteStatement(statement);
  KcRequestContext* pContext = SUCCEEDED(hr) ? NewContext(session, pAccount) : nullptr;
  if (SUCCEEDED(hr) && pContext == nullptr) hr = E_OUTOFMEMORY;
  if (hr == E_OUTOFMEMORY) SetMessage(errMsg, ServerMessage(IDS_OUT_OF_MEMORY));
  if (SUCCEEDED(hr)) {
    pContext->SetRequest(pRequest);
    pContext->SetConnectionPool(pPool);
    long nRequestId = 0;
    hr = session->OpenRequest(pContext, &nRequestId);
    if (SUCCEEDED(hr)) {
      pContext->SetRequestId(nRequestId);
      // This second reference is the caller's. The clean-up below releases the local one on
      // success and failure alike, where StartQuery clears its pointer instead.
      pContext->AddRef();
      *context = pContext;
    }
  }
  if (pContext != nullptr) pContext->Release();
  if (pRequest != nullptr) pRequest->Release();
  if (pPool != nullptr) pPool->Release();
  pAccount->Release();
  return hr;
}

// Gives the account of a context made by this world; the caller must release it. A context of
// another class or another world gets null, and the reason is left on the context itself.
IAccount* KcWorld::CheckContext(IRequestContext* context) {
  auto* pOwn = dynamic_cast<KcRequestContext*>(context);
  IAccount* pAccount = pOwn != nullptr && pOwn->BelongsTo(static_cast<IWorld*>(this)) ? pOwn->GetAccount() : nullptr;
  if (pAccount == nullptr) SetContextError(context, ServerMessage(IDS_ACCOUNT_INVALID, m_strBaseName));
  return pAccount;
}

// The item's kind fixes the type of the cache object: for kDirectory both FindCached and
// MakeCacheObject give the world's own directory. That makes the downcast valid here, and the
// other Get methods rely on the same rule.
HRESULT KcWorld::GetSceneDirectory(IRequestContext* context, ISceneDirectory** directory) {
  if (directory != nullptr) *directory = nullptr;
  if (context == nullptr || directory == nullptr) return E_INVALIDARG;
  IFileCache* pCache = nullptr;
  const HRESULT hr = FetchItem(context, {KeItemKind::kDirectory, CString(), CString()}, &pCache);
  *directory = static_cast<ISceneDirectory*>(pCache);
  return hr;
}

// On failure FetchItem leaves the cache pointer null, so the caller gets a null scene with the
// error code.
HRESULT KcWorld::GetScene(IRequestContext* context, LPCWSTR sceneName, IScene** scene) {
  if (scene != nullptr) *scene = nullptr;
  if (context == nullptr || scene == nullptr || sceneName == nullptr || sceneName[0] == 0) return E_INVALIDARG;
  IFileCache* pCache = nullptr;
  const HRESULT hr = FetchItem(context, {KeItemKind::kScene, korserver::FromWide(sceneName), CString()}, &pCache);
  *scene = static_cast<IScene*>(pCache);
  return hr;
}

// Stock data is the world's images: its stock images (.img) and files of
// the image types. Any other item (the access file, queries, statements,
// other worlds) is no stock data, whatever a client names.
namespace {
// The type comes without a dot and in either letter case: "PNG" passes, ".png" and "qry" do not.
bool IsStockDataType(const CString& strType) {
  for (const char* pszType : {"img", "bmp", "gif", "jpg", "jpeg", "png", "ico", "wmf", "emf"})
    if (strType.CompareNoCase(pszType) == 0) return true;
  return false;
}
}  // namespace

// The type is tested before the fetch because FileNameOf puts it straight into the file name: name
// "map" with type "qry" would otherwise read the query file map.qry.
HRESULT KcWorld::GetStockData(IRequestContext* context, LPCWSTR name, LPCWSTR type, IStockData** stockData) {
  if (stockData != nullptr) *stockData = nullptr;
  if (context == nullptr || stockData == nullptr || name == nullptr || name[0] == 0 || type == nullptr ||
      type[0] == 0 || !IsStockDataType(korserver::FromWide(type)))
    return E_INVALIDARG;
  IFileCache* pCache = nullptr;
  const HRESULT hr =
      FetchItem(context, {KeItemKind::kStockData, korserver::FromWide(name), korserver::FromWide(type)}, &pCache);
  *stockData = static_cast<IStockData*>(pCache);
  return hr;
}

// The type must be given and is part of the cache key, but the file name and the repository
// statement use the library's name alone.
HRESULT KcWorld::GetLibrary(IRequestContext* context, LPCWSTR libraryName, LPCWSTR libraryType,
                            ILibrary** library) {
  if (library != nullptr) *library = nullptr;
  if (context == nullptr || library == nullptr || libraryName == nullptr || libraryName[0] == 0 ||
      libraryType == nullptr || libraryType[0] == 0)
    return E_INVALIDARG;
  IFileCache* pCache = nullptr;
  const HRESULT hr = FetchItem(
      context, {KeItemKind::kLibrary, korserver::FromWide(libraryName), korserver::FromWide(libraryType)}, &pCache);
  *library = static_cast<ILibrary*>(pCache);
  return hr;
}

// The query it gives is what CreateQueryContext and CreateSpatialQueryContext take. FetchItem
// leaves the session's request open for this kind.
HRESULT KcWorld::GetQuery(IRequestContext* context, LPCWSTR queryName, IQuery** query) {
  if (query != nullptr) *query = nullptr;
  if (context == nullptr || query == nullptr || queryName == nullptr || queryName[0] == 0) return E_INVALIDARG;
  IFileCache* pCache = nullptr;
  const HRESULT hr = FetchItem(context, {KeItemKind::kQuery, korserver::FromWide(queryName), CString()}, &pCache);
  *query = static_cast<IQuery*>(pCache);
  return hr;
}

// Upper case makes "Lobby" and "LOBBY" one entry. Library "draw" of type "dll" has the key
// DRAW.DLL. Items of different kinds may share a key, since each kind has its own map.
CString KcWorld::CacheKey(const KsItem& item) {
  CString strKey = item.kind == KeItemKind::kLibrary || item.kind == KeItemKind::kStockData
                       ? item.strName + "." + item.strType
                       : item.strName;
  strKey.MakeUpper();
  return strKey;
}

// The caller must hold m_lock, as FetchItem does, and owns the reference added to a hit. Null
// means not cached.
IFileCache* KcWorld::FindCached(const KsItem& item, const CString& strKey) {
  IFileCache* pFound = nullptr;
  const auto find = [&](auto& map) {
    const auto found = map.find(strKey);
    if (found != map.end()) pFound = found->second;
  };
  switch (item.kind) {
    case KeItemKind::kDirectory: {
      // The directory object exists before its file is loaded, so the object itself has to say
      // whether it holds one.
      long nCached = 0;
      if (SUCCEEDED(m_pSceneDirectory->IsCached(&nCached)) && nCached != 0) pFound = m_pSceneDirectory;
      break;
    }
    case KeItemKind::kScene:
      find(m_scenes);
      break;
    case KeItemKind::kStockData:
      find(m_stockData);
      break;
    case KeItemKind::kLibrary:
      find(m_libraries);
      break;
    case KeItemKind::kQuery:
      find(m_queries);
      break;
  }
  if (pFound != nullptr) pFound->AddRef();
  return pFound;
}

// Returns an object without a file yet, with one reference for the caller. FetchItem takes null to
// mean out of memory.
IFileCache* KcWorld::MakeCacheObject(const KsItem& item) {
  switch (item.kind) {
    case KeItemKind::kDirectory:
      // This reference matches the one the other kinds get from Create, so FetchItem can release
      // any object the same way when a load fails.
      m_pSceneDirectory->AddRef();
      return m_pSceneDirectory;
    case KeItemKind::kScene:
      return korserver::KcScene::Create(item.strName);
    case KeItemKind::kStockData:
      return korserver::KcStockData::Create(item.strName, item.strType);
    case KeItemKind::kLibrary:
      return korserver::KcLibrary::Create(item.strName, item.strType);
    case KeItemKind::kQuery:
      return KcQuery::Create(item.strName);
  }
  return nullptr;
}

// Gives the map a reference of its own; the caller keeps the one it had. Call it only after a miss
// under the same lock, because emplace does not replace an entry that is already there.
void KcWorld::KeepCached(const KsItem& item, const CString& strKey, IFileCache* pCache) {
  pCache->AddRef();
  switch (item.kind) {
    case KeItemKind::kDirectory:
      pCache->Release();  // the world's own directory
      break;
    case KeItemKind::kScene:
      m_scenes.emplace(strKey, static_cast<IScene*>(pCache));
      break;
    case KeItemKind::kStockData:
      m_stockData.emplace(strKey, static_cast<IStockData*>(pCache));
      break;
    case KeItemKind::kLibrary:
      m_libraries.emplace(strKey, static_cast<ILibrary*>(pCache));
      break;
    case KeItemKind::kQuery:
      m_queries.emplace(strKey, static_cast<IQuery*>(pCache));
      break;
  }
}

// For a world with base name "atlas" the directory is atlas.gbl; scene "hall" is hall.scn. Names
// keep the letter case of the request, unlike the cache key.
CString KcWorld::FileNameOf(const KsItem& item) const {
  switch (item.kind) {
    case KeItemKind::kDirectory:
      return m_strBaseName + ".gbl";
    case KeItemKind::kScene:
      return item.strName + ".scn";
    case KeItemKind::kStockData:
      return item.strName + "." + item.strType;
    case KeItemKind::kLibrary:
      return item.strName + ".xfl";
    case KeItemKind::kQuery:
      return item.strName + ".qry";
  }
  return CString();
}

// The common path of all Get methods: check the context, look in the cache, else load by storage
// type and keep the result. The caller owns the reference in ppCache, which is null on failure.
HRESULT KcWorld::FetchItem(IRequestContext* context, const KsItem& item, IFileCache** ppCache) {
  *ppCache = nullptr;
  context->Touch();
  // Marks the world as in use, even for a fetch that is then refused, since ExpireWorlds unloads
  // worlds by the time they were last touched.
  Touch();
  IAccount* pAccount = CheckContext(context);
  if (pAccount == nullptr) return item.kind == KeItemKind::kLibrary ? E_INVALIDARG : E_FAIL;
  HRESULT hr = S_OK;
  {
    // Fetches of one world wait for each other, so an item loads once.
    std::lock_guard<std::recursive_mutex> guard(m_lock);
    const CString strKey = CacheKey(item);
    IFileCache* pCache = FindCached(item, strKey);
    if (pCache == nullptr) {
      pCache = MakeCacheObject(item);
      if (pCache == nullptr) {
        hr = E_OUTOFMEMORY;
      } else {
        // Reached only after a miss. A cached item is served whatever the storage type, which is
        // how a world file still answers for its queries.
        switch (m_pAccessFile->GetStorageType()) {
          case STORAGE_FILE:
            hr = LoadFromFolder(context, FileNameOf(item), pCache);
            break;
          case STORAGE_DATABASE:
            hr = LoadFromRepository(context, pAccount, item, pCache);
            break;
          default:  // a world file serves its queries only, cached when it loaded
            hr = E_NOTIMPL;
            break;
        }
        // Only a loaded item is kept. A failed one is released, so the next fetch tries the load
        // again instead of finding an empty object.
        if (SUCCEEDED(hr)) {
          KeepCached(item, strKey, pCache);
        } else {
          pCache->Release();
          pCache = nullptr;
        }
      }
    }
    *ppCache = pCache;
  }
  if (hr == E_OUTOFMEMORY) SetContextError(context, ServerMessage(IDS_OUT_OF_MEMORY));
  // A resource context serves one fetch; a query context goes on.
  if (item.kind != KeItemKind::kQuery) CloseContextRequest(context);
  pAccount->Release();
  return hr;
}

// Hands the file to the cache object by its path. Nothing is read here; opening it merely proves
// that it can be read.
HRESULT KcWorld::LoadFromFolder(IRequestContext* context, const CString& strFileName, IFileCache* pCache) {
  CString strPath;
  if (!ResolveItemPath(strFileName, strPath)) return E_INVALIDARG;
  // The trial open gives the system's error code for the message on the context. The descriptor is
  // closed at once because the request file works from the name.
  const int nFile = open(LPCTSTR(strPath), O_RDONLY | O_CLOEXEC);
  if (nFile < 0) {
    SetContextError(context, OpenFailedMessage(strPath, errno));
    return E_FAIL;
  }
  close(nFile);
  KcRequestFile* pFile = KcRequestFile::Create();
  if (pFile == nullptr) return E_OUTOFMEMORY;
  pFile->SetFileName(strPath);
  pFile->SetFormat(DefaultFileFormat());
  pFile->SetDeleteOnRelease(false);  // the world's own file
  const HRESULT hr = pCache->SetFile(pFile);
  // The local reference goes whether or not the cache object took the file.
  static_cast<IRequestFile*>(pFile)->Release();
  return hr;
}

// Runs a select for the one item on the account's pool and waits for its result. FetchItem calls
// it with m_lock held, so other fetches of this world wait as long as the database takes.
HRESULT KcWorld::LoadFromRepository(IRequestContext* context, IAccount* pAccount, const KsItem& item,
                                    IFileCache* pCache) {
  if (item.kind == KeItemKind::kDirectory) return E_NOTIMPL;
  // Stock data in a repository are its images.
  if (item.kind == KeItemKind::kStockData && item.strType.CompareNoCase("img") != 0) return E_FAIL;
  KcDataSourceInfo* pInfo = m_pAccessFile->GetResourceDataSourceInfo();
  if (pInfo == nullptr) return E_FAIL;
  IConnectionPool* pPool = nullptr;
  // Unlike PoolFor, this creates no pool. The account must already have one for the repository,
  // otherwise the fetch fails with a message naming the data source.
  if (pAccount->GetConnectionPool(pInfo, &pPool) != S_OK || pPool == nullptr) {
    if (pPool != nullptr) pPool->Release();
    SetContextError(context, ServerMessage(IDS_DATA_SOURCE_UNAVAILABLE, pInfo->GetName()));
    return E_FAIL;
  }
  // The kind of DBMS must be known before the statement is built, because KcSchemaMgr takes it
  // along with the text and the values it fills.
  unsigned long nDbmsType = 0;
  HRESULT hr = pPool->GetDatabaseInfo(&nDbmsType, nullptr, nullptr);

  // The repository's statement for the item, its values bound.
  CString strSQL;
  KcSqlParams params;
  KcBoundStatement statement;
  if (SUCCEEDED(hr)) {
    KcSchemaMgr text(&strSQL, static_cast<KeDBMSType>(nDbmsType), &params);
    CString strError;
    bool bMade = false;
    switch (item.kind) {
      case KeItemKind::kScene:
        bMade = text.GetScene(m_strBaseName, item.strName, nullptr, &strError);
        break;
      case KeItemKind::kStockData:
        bMade = text.GetImage(m_strBaseName, item.strName, nullptr, &strError);
        break;
      case KeItemKind::kLibrary:
        // Scenes, images and queries are looked up by world and name; a library is looked up by
        // its name alone.
        bMade = text.GetLibrary(item.strName, nullptr, &strError);
        break;
      case KeItemKind::kQuery:
        bMade = text.GetQuery(m_strBaseName, item.strName, nullptr, &strError);
        break;
      case KeItemKind::kDirectory:
        break;
    }
    if (!bMade || strSQL.IsEmpty() || !ToBoundStatement(strSQL, params, statement)) hr = E_FAIL;
  }

  KcSelectRequest* pRequest = SUCCEEDED(hr) ? KcSelectRequest::Create() : nullptr;
  if (SUCCEEDED(hr) && pRequest == nullptr) hr = E_OUTOFMEMORY;
  if (SUCCEEDED(hr)) {
    ISelectRequest* pSelect = pRequest;
    // The item comes back as one blob, not as a row set in packets, so the packet size is 0.
    tagRESULT_STORAGE storage{sizeof(tagRESULT_STORAGE), CONTENT_BLOB, 0, 0, 0, 0};
    pRequest->SetAllowLocalFormatting(pInfo->AllowLocalFormatting() ? 1 : 0);
    hr = pRequest->SetBoundSelectStatement(statement);
    if (SUCCEEDED(hr)) hr = context->SetRequest(pSelect);
    if (SUCCEEDED(hr)) hr = context->SetConnectionPool(pPool);
    if (SUCCEEDED(hr)) hr = pRequest->SetResultStorage(&storage);
    if (SUCCEEDED(hr)) hr = pRequest->SetSupportDirtyRead(0);
    // One row holds the whole item.
    if (SUCCEEDED(hr)) hr = pRequest->SetRowLimit(1);
    if (SUCCEEDED(hr)) {
      hr = pPool->AddRequest(pSelect);
      if (hr == E_OUTOFMEMORY) SetContextError(context, ServerMessage(IDS_OUT_OF_MEMORY));
    }
    // The select runs on a connection thread of the pool; the world waits.
    if (SUCCEEDED(hr)) {
      // The wait happens under the world's lock, so work done for this select on the connection
      // thread must not need that lock, or neither side would go on.
      hr = pSelect->WaitUntilComplete();
      if (FAILED(hr)) {
        BSTR error = nullptr;
        // The database's own text goes to the context if there is one; an empty text leaves the
        // context's error as it was.
        if (SUCCEEDED(pSelect->GetErrorMessage(&error)) && error != nullptr && error[0] != 0)
          context->SetLastError(error);
        SysFreeString(error);
      }
    }
    if (SUCCEEDED(hr)) {
      IRequestFile* pFile = nullptr;
      // The select can succeed without giving a result file; this, not an error code, is how a
      // missing item shows.
      if (FAILED(pSelect->GetResultFile(&pFile))) {
        // No row: the repository has no such item.
        SetContextError(context, OpenFailedMessage(item.strName, kFileNotFound));
        hr = E_FAIL;
      } else {
        hr = pCache->SetFile(pFile);
        pFile->Release();
      }
    }
    // pSelect and pRequest are the same object, so this one release covers both.
    pSelect->Release();
  }
  pPool->Release();
  return hr;
}

// Hands out the next packet of a select started by StartQuery. S_OK from the wait means that more
// follow, S_FALSE that this is the last. Either way the caller gets S_OK along with the file.
HRESULT KcWorld::GetNextDataPacket(IRequestContext* context, IRequestFile** file, unsigned waitMillis) {
  if (context == nullptr || file == nullptr) return E_INVALIDARG;
  context->Touch();
  Touch();
  *file = nullptr;
  IRequest* pRequest = nullptr;
  HRESULT hr = context->GetRequest(&pRequest);
  if (FAILED(hr)) return hr;
  ISelectRequest* pSelect = nullptr;
  // Only a select has packets. For another kind of request the code of QueryInterface goes back to
  // the caller.
  hr = pRequest->QueryInterface(IID_ISelectRequest, reinterpret_cast<void**>(&pSelect));
  pRequest->Release();
  if (FAILED(hr)) return hr;
  // No world lock is held while the consumer waits for its packet.
  const HRESULT hrWait = pSelect->WaitForPacket(waitMillis);
  if (FAILED(hrWait)) {
    BSTR error = nullptr;
    if (SUCCEEDED(pSelect->GetErrorMessage(&error)) && error != nullptr && error[0] != 0)
      context->SetLastError(error);
    SysFreeString(error);
    if (hrWait == E_OUTOFMEMORY) SetContextError(context, ServerMessage(IDS_OUT_OF_MEMORY));
    pSelect->Release();
    return hrWait;
  }
  // The time-out is a success code: 0x00040200 has its top bit clear, so FAILED does not catch it.
  // It must be tested before a file is asked for. The request stays open and the caller can ask
  // again.
  if (hrWait == kPacketWaitTimedOut) {
    pSelect->Release();
    return hrWait;
  }
  // The last packet ends the session's request. The reference in pSelect keeps the select alive,
  // so its file can still be taken below.
  if (hrWait == S_FALSE) CloseContextRequest(context);
  hr = pSelect->GetResultFile(file);
  if (FAILED(hr)) {
    pSelect->Release();
    // Having no file is reported as S_FALSE, the end of the data, not as an error. Only out of
    // memory keeps its own code.
    return hr == E_OUTOFMEMORY ? hr : S_FALSE;
  }
  // The next packet is asked for only after this one's file has been taken. After the last packet
  // there is nothing to ask for.
  if (hrWait == S_OK) pSelect->RequestNextPacket();
  pSelect->Release();
  return S_OK;
}

// Closes by the id that was stored when the request was opened. A context without a session is
// left alone. The context object itself stays valid, as its references are not touched here.
void KcWorld::CloseContextRequest(IRequestContext* context) {
  ISession* pSession = nullptr;
  long nRequestId = 0;
  if (context->GetSession(&pSession) == S_OK && pSession != nullptr) {
    if (SUCCEEDED(context->get_RequestId(&nRequestId))) pSession->CloseRequest(nRequestId);
    pSession->Release();
  }
}
