/*
 * Turns a stored query and a caller's argument string into a select request. The stored query
 * arrives once, from a file or from the world, and is then kept until the object goes. To build a
 * request, the arguments are decoded into a map, each statement is paired with its parameter
 * values by the data-source model, and the setup, select and cleanup statements are added in that
 * order. The lock guards the stored query's pointer; building works on its own reference, outside
 * the lock.
 */
#include "korserver/query.h"

#include <cstdlib>
#include <cstring>
#include <new>

#include "common/dblink/query_res.h"
#include "datapak/query_utilities.h"
#include "datapak/ui_utilities.h"
#include "korserver/data_source_model.h"
#include "korserver/module_state.h"
#include "korserver/request_file.h"
#include "korserver/select_request.h"
#include "korserver/text_conversions.h"
#include "korserver/world_server.h"
#include "platform/kernel/codepage.h"
#include "resources/korserver/resource.h"

using korserver::FromWide;
using korserver::LoadModuleString;
using korserver::ToBstr;

// On false the map may already hold the entries that came before the bad one, so callers must not
// use it then.
bool DecodeQueryArguments(const CString& strArguments, std::map<std::string, CString>& values) {
  char* pDecoded = nullptr;
  int nCount = 0;
  if (KcUtils::DecodeCanonicalString(strArguments, &pDecoded, &nCount) != S_OK) return false;
  bool bGood = true;
  // Entries end with a zero byte; the decoder ends its output with two, so
  // the walk always meets an empty entry.
  for (const char* pEntry = pDecoded; *pEntry != '\0'; pEntry += std::strlen(pEntry) + 1) {
    const CString strEntry(pEntry);
    const int nEquals = strEntry.Find('=');
    // Find gives -1 when there is no equals sign and 0 when the name is empty. The loop is left by
    // break, not return, so that the decoded buffer is still freed.
    if (nEquals <= 0) {
      bGood = false;
      break;
    }
    CString strName = KcUtils::UTFEIGHT2T(strEntry.Left(nEquals));
    strName.MakeUpper();
    const CString strValue = KcUtils::UTFEIGHT2T(strEntry.Mid(nEquals + 1));
    // Only the first equals sign splits, so b=x=y stores B with the value x=y. As emplace does not
    // overwrite, a=1 followed by A=2 leaves A as 1.
    values.emplace(std::string(strName, strName.GetLength()), strValue);
  }
  std::free(pDecoded);
  return bGood;
}

namespace {

namespace korserver_query {
// A message with a single placeholder simply ignores the second argument, which is why it may be
// left empty.
CString Formatted(UINT nId, const CString& strFirst, const CString& strSecond = CString()) {
  CString strText;
  strText.Format(LoadModuleString(nId), LPCTSTR(strFirst), LPCTSTR(strSecond));
  return strText;
}
}  // namespace korserver_query

void SetMessage(BSTR* errMsg, const CString& strText) {
  if (errMsg != nullptr) ToBstr(strText, errMsg);
}

}  // namespace

KcQuery* KcQuery::Create(const CString& strName) {
  auto* pQuery = new (std::nothrow) KcQuery(strName);
  if (pQuery == nullptr) return nullptr;
  // Releasing the only reference destroys the half-made query, so a caller gets either a query
  // with its marshaler or null.
  if (FAILED(pQuery->CreateMarshaler())) {
    pQuery->Release();
    return nullptr;
  }
  return pQuery;
}

KcQuery::KcQuery(const CString& strName) : m_strName(strName) {}

KcQuery::~KcQuery() {
  if (m_pQueryRes != nullptr) m_pQueryRes->Release();
}

HRESULT KcQuery::GetFile(tagFILEFORMAT* format, IRequestFile** file) { return m_cache.GetFile(format, file); }

HRESULT KcQuery::SetFile(IRequestFile* file) {
  if (file == nullptr) return E_INVALIDARG;
  tagFILEFORMAT format = DefaultFileFormat();
  HRESULT hr = file->GetFormat(&format);
  if (FAILED(hr)) return hr;
  // The first compression character decides: anything but an empty name is refused, before the
  // file name is even asked for.
  if (format.m_format != FORMAT_BINARY || format.m_platform != PLATFORM_WIN32 || format.m_compression[0] != 0)
    return E_INVALIDARG;
  BSTR name = nullptr;
  hr = file->get_FileName(&name);
  if (FAILED(hr)) return hr;
  const CString strFileName = FromWide(name);
  SysFreeString(name);
  // Held from the check through the read to the assignment, so of two concurrent calls only one
  // can load a stored query and the other gets E_UNEXPECTED.
  std::lock_guard<std::mutex> guard(m_lock);
  if (m_pQueryRes != nullptr) return E_UNEXPECTED;
  auto* pQueryRes = new (std::nothrow) KcQueryRes();
  if (pQueryRes == nullptr) return E_OUTOFMEMORY;
  if (!pQueryRes->ReadFile(strFileName, nullptr)) {
    pQueryRes->Release();
    return E_FAIL;
  }
  // The reference from new passes to the member, and the destructor drops it. The file is cached
  // only after it has been read successfully.
  m_pQueryRes = pQueryRes;
  return m_cache.SetFile(file);
}

HRESULT KcQuery::IsCached(long* cached) { return m_cache.IsCached(cached); }

HRESULT KcQuery::MakeForWorld(const CString& strQueryName, KcQueryRes* pQueryRes, IQuery** ppQuery) {
  if (ppQuery == nullptr) return E_INVALIDARG;
  *ppQuery = nullptr;
  KcQuery* pQuery = Create(strQueryName);
  if (pQuery == nullptr) return E_OUTOFMEMORY;
  const HRESULT hr = pQuery->SetQueryRes(pQueryRes);
  if (FAILED(hr)) {
    pQuery->Release();
    return hr;
  }
  *ppQuery = pQuery;
  // The reference from Create passes to the caller.
  return S_OK;
}

HRESULT KcQuery::SetQueryRes(KcQueryRes* pQueryRes) {
  if (pQueryRes == nullptr) return E_INVALIDARG;
  std::lock_guard<std::mutex> guard(m_lock);
  if (m_pQueryRes != nullptr) return E_UNEXPECTED;
  // The query takes a reference of its own, so the caller keeps and must still release the one it
  // came with.
  pQueryRes->AddRef();
  m_pQueryRes = pQueryRes;
  return S_OK;
}

HRESULT KcQuery::GetQueryName(BSTR* name) {
  if (name == nullptr) return E_INVALIDARG;
  return ToBstr(m_strName, name);
}

HRESULT KcQuery::GetConnectionName(BSTR* connName) {
  if (connName == nullptr) return E_INVALIDARG;
  *connName = nullptr;
  std::lock_guard<std::mutex> guard(m_lock);
  // A query with no stored query and one whose connection name is empty give the same answer,
  // E_FAIL with a null name.
  if (m_pQueryRes == nullptr || m_pQueryRes->GetConnName().IsEmpty()) return E_FAIL;
  return ToBstr(m_pQueryRes->GetConnName(), connName);
}

HRESULT KcQuery::get_SupportDirtyRead(long* pVal) {
  if (pVal == nullptr) return E_INVALIDARG;
  std::lock_guard<std::mutex> guard(m_lock);
  if (m_pQueryRes == nullptr) return E_UNEXPECTED;
  *pVal = m_pQueryRes->GetSupportDirtyRead() ? 1 : 0;
  return S_OK;
}

HRESULT KcQuery::get_DefaultRowLimit(long* pVal) {
  if (pVal == nullptr) return E_INVALIDARG;
  std::lock_guard<std::mutex> guard(m_lock);
  if (m_pQueryRes == nullptr) return E_UNEXPECTED;
  *pVal = m_pQueryRes->GetDefaultRowLimit();
  // A negative limit is still written to the caller, with S_FALSE to mark it; S_OK means the value
  // is zero or more.
  return *pVal >= 0 ? S_OK : S_FALSE;
}

HRESULT KcQuery::CreateSelectRequest(IDataSourceModel* model, LPCWSTR arguments, long allowLocalFormatting,
                                     ISelectRequest** request, BSTR* errMsg) {
  if (errMsg != nullptr) *errMsg = nullptr;
  if (request == nullptr) return E_INVALIDARG;
  *request = nullptr;
  KcQueryRes* pQueryRes = nullptr;
  {
    // The extra reference lets the rest of the method run without the lock. Each return after this
    // block must release it.
    std::lock_guard<std::mutex> guard(m_lock);
    if (m_pQueryRes == nullptr) return E_UNEXPECTED;
    pQueryRes = m_pQueryRes;
    pQueryRes->AddRef();
  }
  std::map<std::string, CString> values;
  // Null or empty arguments are not an error: the map stays empty and every parameter falls back
  // to its default.
  if (arguments != nullptr && arguments[0] != 0 && !DecodeQueryArguments(FromWide(arguments), values)) {
    pQueryRes->Release();
    SetMessage(errMsg, korserver_query::Formatted(IDS_QUERY_ARGUMENTS_UNREAD, m_strName));
    return E_FAIL;
  }
  const KcQueryParamResList* pParams = pQueryRes->GetParamList();
  const bool bHasParams = pParams != nullptr && !pParams->IsEmpty();
  // The server's own model binds the values; another could only paste them.
  auto* pModel = dynamic_cast<KcDataSourceModel*>(model);
  // The cast also gives null for a null model, so a model is required only when there are
  // parameters to bind; without them it is never used.
  if (bHasParams && pModel == nullptr) {
    pQueryRes->Release();
    return E_INVALIDARG;
  }
  // With -1, from a missing world server or as its own answer, the request keeps the packet wait
  // it was created with.
  long nWait = -1;
  KcWorldServer* pServer = nullptr;
  if (SUCCEEDED(GetWorldServer(&pServer))) {
    nWait = pServer->GetRequestTimeout(true, false);
    static_cast<IWorldServer*>(pServer)->Release();
  }
  KcSelectRequest* pRequest = KcSelectRequest::Create();
  if (pRequest == nullptr) {
    pQueryRes->Release();
    SetMessage(errMsg, LoadModuleString(IDS_OUT_OF_MEMORY));
    return E_OUTOFMEMORY;
  }
  if (nWait != -1) pRequest->SetNextPacketWait(nWait);

  // One statement with its parameters' values bound in marker order. With
  // parameters the comments go first, so no marker in a comment is bound.
  const auto substitute = [&](const CString& strText, KcBoundStatement& statement) -> HRESULT {
    // The same statement object serves every text in turn, so both parts are reset first;
    // otherwise values bound for one statement would carry over to the next.
    statement.strSQL = strText;
    statement.params.clear();
    if (!bHasParams) return S_OK;
    KcQueryUtilities::StripComments(statement.strSQL);
    for (POSITION position = pParams->GetHeadPosition(); position != nullptr;) {
      const KcQueryParamRes* pParam = pParams->GetNext(position);
      CString strKey = pParam->GetName();
      strKey.MakeUpper();
      // The map's keys are upper-cased, so the parameter's name must be too. A parameter limit
      // with default 10 takes 5 from the argument Limit=5 and 10 without it; with no default
      // either, the whole request fails with a message.
      const auto found = values.find(std::string(strKey, strKey.GetLength()));
      CString strValue;
      if (found != values.end()) {
        strValue = found->second;
      } else if (!pParam->HasDefaultValue()) {
        SetMessage(errMsg, korserver_query::Formatted(IDS_QUERY_PARAMETER_MISSING, pParam->GetName(), m_strName));
        return E_FAIL;
      } else {
        // A default that exists but has no text is passed on as the word NULL, which differs from
        // having no default at all.
        strValue = pParam->GetDefaultValue() != nullptr ? CString(pParam->GetDefaultValue()) : CString("NULL");
      }
      pModel->BindQueryParam(statement, pParam->GetName(), pParam->GetType(), strValue);
    }
    return S_OK;
  };

  HRESULT hr = S_OK;
  KcBoundStatement statement;
  // The outer hr is shared with the loop condition, so the first failing statement stops the list
  // and also the steps after it. A null list adds nothing, and a null entry counts as an empty
  // statement.
  const auto addAll = [&](const KcStringDLP* pList, HRESULT (KcSelectRequest::*add)(const KcBoundStatement&)) {
    if (pList == nullptr) return;
    for (POSITION position = pList->GetHeadPosition(); position != nullptr && SUCCEEDED(hr);) {
      const CString* pText = pList->GetNext(position);
      hr = substitute(pText != nullptr ? *pText : CString(), statement);
      if (SUCCEEDED(hr)) hr = (pRequest->*add)(statement);
    }
  };
  addAll(pQueryRes->GetSetupStatements(), &KcSelectRequest::AddBoundSetupStatement);
  if (SUCCEEDED(hr)) {
    hr = substitute(pQueryRes->GetSelectStatement(), statement);
    if (SUCCEEDED(hr)) hr = pRequest->SetBoundSelectStatement(statement);
  }
  if (SUCCEEDED(hr)) addAll(pQueryRes->GetCleanupStatements(), &KcSelectRequest::AddBoundCleanupStatement);
  if (SUCCEEDED(hr)) {
    pRequest->SetSupportDirtyRead(pQueryRes->GetSupportDirtyRead() ? 1 : 0);
    pRequest->SetAllowLocalFormatting(allowLocalFormatting);
    const CString strGroup = pQueryRes->GetQueryGroup() != nullptr ? pQueryRes->GetQueryGroup() : "";
    if (!strGroup.IsEmpty())
      pRequest->SetQueryGroup(korvane::Utf8ToUtf16(std::string_view(strGroup, strGroup.GetLength())).c_str());
    // This is the caller's reference; the release below drops the local one. On failure that
    // release is the last and the partly filled request goes away.
    pRequest->AddRef();
    *request = pRequest;
  }
  pRequest->Release();
  pQueryRes->Release();
  return hr;
}
