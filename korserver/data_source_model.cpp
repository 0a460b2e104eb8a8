#include "korserver/data_source_model.h"

#include <cctype>
#include <new>

#include "datapak/data_locale.h"
#include "korserver/text_conversions.h"

namespace {

using korserver::FromWide;
using korserver::ToBstr;

// One regular identifier, or several joined by dots (owner.table.column).
bool IsIdentifierPath(const CString& strName) {
  bool bPartStart = true;
  for (int i = 0; i < strName.GetLength(); ++i) {
    const auto ch = static_cast<unsigned char>(strName[i]);
    if (ch == '.' && !bPartStart) {
      bPartStart = true;
      continue;
    }
    if (bPartStart ? !(std::isalpha(ch) || ch == '_') : !(std::isalnum(ch) || ch == '_' || ch == '$')) return false;
    bPartStart = false;
  }
  return !strName.IsEmpty() && !bPartStart;
}

bool ReadsWholeAsNumber(const CString& strValue, double& dValue) {
  const char* pText = LPCTSTR(strValue);
  const char* pEnd = pText;
  return !strValue.IsEmpty() && KcDataLocale::GetEnglishDataLocale()->ParseDouble(pText, &pEnd, &dValue) &&
         pEnd == pText + strValue.GetLength();
}

}  // namespace

int DataSourceModelKind(const CString& strType, const CString& strVersion) {
  static const struct {
    const char* name;
    int kind;
  } kKinds[] = {
      {"Calvera", KDSM_CALVERA},
      {"Oracle", KDSM_ORACLE},
      {"Microsoft SQL Server", KDSM_MICROSOFT_SQL_SERVER},
      {"SQL Server", KDSM_SQL_SERVER},
      {"Access", KDSM_ACCESS},
      {"Ambra", KDSM_AMBRA},
      {"Rookwell Warehouse", KDSM_ROOKWELL},
  };
  for (const auto& entry : kKinds) {
    const CString strName = entry.name;
    if (strType.Left(strName.GetLength()).CompareNoCase(strName) != 0) continue;
    if (entry.kind == KDSM_CALVERA && strVersion.Find("9.") >= 0) return KDSM_CALVERA_SPATIAL;
    return entry.kind;
  }
  return KDSM_GENERIC;
}

KcDataSourceModel* KcDataSourceModel::Create(int nKind, const CString& strType, const CString& strVersion) {
  auto* pModel = new (std::nothrow) KcDataSourceModel(nKind, strType, strVersion);
  if (pModel == nullptr) return nullptr;
  if (FAILED(pModel->CreateMarshaler())) {
    pModel->Release();
    return nullptr;
  }
  return pModel;
}

KcDataSourceModel::KcDataSourceModel(int nKind, const CString& strType, const CString& strVersion)
    : m_nKind(nKind), m_strType(strType), m_strVersion(strVersion), m_pDbMgr(std::make_unique<KcDbMgr>()) {}

void KcDataSourceModel::BindQueryParam(KcBoundStatement& statement, const CString& strName, const CString& strType,
                                       const CString& strValue) const {
  const CString strMarker = ":" + strName;
  int nStart = 0;
  int nEnd = 0;
  CString strToken;
  // Markers already in the text ("?") count, so each value goes in the
  // place of its marker.
  size_t nMarker = 0;
  CString& strSQL = statement.strSQL;
  KcBoundParam value;
  double dNumber = 0;
  if (strValue.CompareNoCase("NULL") == 0) {
    value.kind = KcBoundParam::kNull;
  } else if (!strType.IsEmpty() && !m_pDbMgr->TypeRequiresQuotes(strType) && ReadsWholeAsNumber(strValue, dNumber)) {
    value.kind = KcBoundParam::kNumber;
    value.number = dNumber;
    value.text = strValue;
  } else {
    value.kind = KcBoundParam::kText;
    value.text = strValue;
  }
  while (m_pDbMgr->GetNextToken(strSQL, nStart, nEnd, strToken)) {
    if (strToken == "?") {
      ++nMarker;
      nStart = nEnd;
    } else if (strToken.CompareNoCase(strMarker) == 0) {
      strSQL = strSQL.Left(nStart) + "?" + strSQL.Mid(nEnd);
      statement.params.insert(statement.params.begin() + static_cast<std::ptrdiff_t>(nMarker), value);
      ++nMarker;
      nStart += 1;
    } else {
      nStart = nEnd;
    }
  }
}

HRESULT KcDataSourceModel::GetDataSourceType(BSTR* type) {
  if (type == nullptr) return E_INVALIDARG;
  *type = nullptr;
  if (m_strType.IsEmpty()) return E_FAIL;
  return ToBstr(m_strType, type);
}

HRESULT KcDataSourceModel::SubstituteQueryParam(LPCWSTR inSql, LPCWSTR name, LPCWSTR type, LPCWSTR value,
                                                BSTR* outSql) {
  if (inSql == nullptr || name == nullptr || type == nullptr || value == nullptr || outSql == nullptr)
    return E_INVALIDARG;
  *outSql = nullptr;
  try {
    CString strSQL = FromWide(inSql);
    m_pDbMgr->SetQueryParam(strSQL, FromWide(name), FromWide(type), FromWide(value));
    return ToBstr(strSQL, outSql);
  } catch (const std::bad_alloc&) {
    return E_OUTOFMEMORY;
  }
}

HRESULT KcDataSourceModel::get_SupportsSpatialBounding(long* pVal) {
  if (pVal == nullptr) return E_INVALIDARG;
  *pVal = m_nKind == KDSM_CALVERA_SPATIAL ? 1 : 0;
  return S_OK;
}

HRESULT KcDataSourceModel::CreateSpatialQuery(LPCWSTR origQuery, LPCWSTR overlapsSignature, double left, double top,
                                              double right, double bottom, LPCWSTR indexColumn, BSTR* spatialQuery) {
  if (origQuery == nullptr || overlapsSignature == nullptr || indexColumn == nullptr || spatialQuery == nullptr ||
      overlapsSignature[0] == 0)
    return E_INVALIDARG;
  *spatialQuery = nullptr;
  const CString strColumn = FromWide(indexColumn);
  if (!IsIdentifierPath(strColumn)) return E_INVALIDARG;
  try {
    const CString strSQL = FromWide(origQuery);
    int nStart = 0;
    int nEnd = 0;
    CString strFilter;
    bool bHasFilter = false;
    if (!KcDbMgr::FindPredicate(strSQL, &nStart, &nEnd, &strFilter, &bHasFilter)) return E_FAIL;
    CString strCriteria;
    if (!KcDbMgr::CreateSpatialCriteria(FromWide(overlapsSignature), strColumn, left, bottom, right, top,
                                        strCriteria))
      return E_FAIL;
    const CString strPredicate = bHasFilter ? strFilter + " and " + strCriteria : " where " + strCriteria;
    return ToBstr(strSQL.Left(nStart) + strPredicate + " " + strSQL.Mid(nEnd), spatialQuery);
  } catch (const std::bad_alloc&) {
    return E_OUTOFMEMORY;
  }
}
