// The list of a project's queries with its record, and the stored form of a
// query for a published world.
#include "client/korbench/project/project_doc.h"
#include "client/korbench/project/publish_profile.h"
#include "client/korbench/query/query.h"
#include "client/korbench/scene/scene_format_error.h"
#include "client/korbench/shell/korbench_app.h"
#include "common/dblink/conn_info.h"
#include "common/dblink/query_res.h"
#include "datapak/archive_bounds.h"
#include "resources/korbenchres/resource.h"

namespace {

// The least bytes a query entry takes: its marker and version words.
constexpr ULONGLONG kMinQueryEntryBytes = 4;

void DeleteParameterCopies(KcQueryParamDLP& list) {
  while (!list.IsEmpty()) delete list.RemoveHead();
}

void EmptyStatementList(KcStringDLP& list) {
  while (!list.IsEmpty()) delete list.RemoveHead();
}

}  // namespace

void KcQueryDLP::Serialize(CArchive& ar) {
  if (ar.IsStoring()) {
    DWORD dwCount = 0;
    // Counts up to the first null entry, so that the count written matches the records that
    // follow: for A, B, null, C it is 2, and C is not stored.
    for (POSITION position = GetHeadPosition(); position != nullptr && GetNext(position) != nullptr;) ++dwCount;
    ar << kListVersion << dwCount;
    POSITION position = GetHeadPosition();
    for (DWORD i = 0; i < dwCount; ++i) {
      ar << static_cast<WORD>(0);
      GetNext(position)->Serialize(ar);
    }
    return;
  }
  WORD wVersion = 0;
  ar >> wVersion;
  if (wVersion != kListVersion) ThrowSceneFormatError();
  DWORD dwCount = 0;
  ar >> dwCount;
  // Asks for at least 4 bytes per entry before a query is made. The product is 64 bits wide, so a
  // count of 0x40000000 gives 0x100000000 and does not wrap to 0.
  korvane::RequireArchiveBytes(ar, dwCount * kMinQueryEntryBytes);
  for (DWORD i = 0; i < dwCount; ++i) {
    WORD wMarker = 0;
    ar >> wMarker;
    if (wMarker != 0) ThrowSceneFormatError();
    auto* pQuery = new KcQuery;
    try {
      pQuery->Serialize(ar);
    } catch (...) {
      // The failed query is not in the list yet, so its creation reference is dropped here;
      // queries read before it stay in the list.
      pQuery->Release();
      throw;
    }
    AddTail(pQuery);
    // The list holds its own reference by now; releasing before AddTail could destroy the query.
    pQuery->Release();
  }
}

// Sets *ppQueryRes only on success. Failures return false and, when pError is given, format a
// message with the query's name; parameters are settled before the statements are built.
bool KcQuery::CreateQueryRes(const KcPublishProfile* pProfile, KcQueryRes** ppQueryRes, CString* pError) {
  auto fail = [this, pError](UINT nMessage) {
    if (pError != nullptr) pError->Format(LoadStudioString(nMessage), LPCTSTR(m_strName));
    return false;
  };
  CString strSql;
  if (!GetSql(strSql)) return fail(IDS_QUERY_NOT_VALID);
  KcQueryParamDLP run;
  if (!GetRunParameters(&run, true)) {
    // The copies are this method's to delete, whether or not the parameters could be determined.
    DeleteParameterCopies(run);
    return fail(IDS_QUERY_PARAMETERS_UNDETERMINED);
  }
  auto* pParams = new KcQueryParamResList;
  for (POSITION position = run.GetHeadPosition(); position != nullptr;) {
    const KcQueryParam* pParameter = run.GetNext(position);
    // The default text is null both for a parameter without a default and for one whose default
    // has no value; the separate HasDefault flag keeps the two apart.
    const CString* pDefault = pParameter->HasDefault() ? pParameter->GetDefaultValue() : nullptr;
    pParams->AddTail(new KcQueryParamRes(pParameter->GetName(), pParameter->GetType(), pParameter->HasDefault(),
                                         pDefault != nullptr ? LPCTSTR(*pDefault) : nullptr));
  }
  DeleteParameterCopies(run);
  KcStringDLP before;
  KcStringDLP after;
  CString strSelect;
  bool bDirtyReads = false;
  LONG lRowLimit = -1;
  // This name and connection pair skips GetStatements: the result gets a fixed select text, empty
  // before and after lists, no dirty reads and row limit -1.
  if (m_strName == kJovQueryName && m_strConnectionName == "Jov") {
    strSelect = "Get data from Jov";
  } else {
    if (!GetStatements(&before, strSelect, &after)) {
      // The parameter list has not been handed to a KcQueryRes yet, so this exit must free it.
      delete pParams;
      EmptyStatementList(before);
      EmptyStatementList(after);
      return fail(IDS_QUERY_NOT_VALID);
    }
    if (m_pDocument != nullptr && pProfile != nullptr && pProfile->IsRowLimitOn()) lRowLimit = pProfile->GetRowLimit();
    const KcDbConnInfo* pInfo = GetConnInfo();
    bDirtyReads = pInfo != nullptr && pInfo->GetSupportDirtyReads();
  }
  *ppQueryRes = new KcQueryRes(m_strName, m_strConnectionName, &before, strSelect, &after, pParams, bDirtyReads,
                               lRowLimit, m_strQueryGroup);
  EmptyStatementList(before);
  EmptyStatementList(after);
  return true;
}
