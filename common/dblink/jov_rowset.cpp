#include "common/dblink/jov_rowset.h"

#include <memory>
#include <new>

#include "common/dblink/conn_info.h"
#include "common/dblink/jov_database.h"
#include "datapak/column_info.h"
#include "datapak/column_value.h"
#include "datapak/global_info.h"
#include "datapak/row.h"
#include "datapak/row_info.h"
#include "helpers/locale_text.h"
#include "platform/kernel/debug_output.h"
#include "platform/odbc/db_exception.h"
#include "platform/odbc/sql_types.h"

KcJovRowset::~KcJovRowset() {
  if (colList == nullptr) return;
  for (POSITION pos = colList->GetHeadPosition(); pos != nullptr;) delete colList->GetNext(pos);
  delete colList;
}

short KcJovRowset::ParseRawColumnTypes(const CString& strType) {
  static const struct {
    const char* text;
    short type;
  } kTypes[] = {{"SQL_SMALLINT", 5}, {"SQL_DECIMAL", 3},  {"SQL_CHAR", 1},        {"SQL_INTEGER", 4},
                {"SQL_FLOAT", 6},    {"SQL_BIGINT", -5}, {"SQL_LONGVARCHAR", -1}, {"SQL_VARCHAR", 1}};
  for (const auto& entry : kTypes)
    if (strType == entry.text) return entry.type;
  return 1;
}

short KcJovRowset::GetDefaultFieldType(short nSQLType) {
  switch (nSQLType) {
    case 1:
    case 2:
    case 3:
    case 12:
    case -1:
    case -5: return SQL_C_CHAR;
    case 4: return SQL_C_SLONG;
    case 5: return SQL_C_SSHORT;
    case 6:
    case 8: return 8;  // double
    case 7: return 7;  // float
    case 9:
    case 10:
    case 11: return 11;  // timestamp
    case -2:
    case -3:
    case -4:
    case -98: return -2;  // binary
    case -7: return SQL_C_BIT;
    case -6: return SQL_C_UTINYINT;
    default: return 0;
  }
}

void KcJovRowset::ThrowServerError(const char* lpszWhat) {
  auto* e = new CDBException(SQL_ERROR);
  e->m_strError = db->getLastErrorString();
  if (e->m_strError.IsEmpty()) e->m_strError = lpszWhat;
  throw e;
}

BOOL KcJovRowset::Open(UINT, LPCTSTR lpszSQL, DWORD) {
  CString sql = lpszSQL != nullptr ? lpszSQL : "";
  sql.Remove('\r');
  sql.Replace('\n', ' ');
  queryId = db->GetJovQueryID(sql);
  const LONG count = db->OpenQuery(queryId) ? db->GetColumnCount(queryId, sql) : 0;
  if (count < 1) return FALSE;
  fieldCount = count;
  AllocAndCacheFieldInfo();
  MoveNext();
  return TRUE;
}

void KcJovRowset::MoveNext() {
  std::unique_ptr<CStringArray> values(db->GetJovMoveNext(queryId, fieldCount));
  // A failed fetch is the query's failure, never a quiet end of its rows.
  if (values == nullptr) ThrowServerError("The next row could not be fetched.");
  if (values->GetAt(0) == "VT_EMPTY") {
    eof = true;
    db->CommitJov();
    queryId = 0;
  }
}

void KcJovRowset::AllocAndCacheFieldInfo() {
  if (fieldCount < 1) return;
  std::unique_ptr<CStringArray> types(db->GetJovFieldTypes(queryId, fieldCount));
  if (types == nullptr) ThrowServerError("The column types could not be read.");
  colList = new CObList(10);
  for (LONG n = 0; n < fieldCount; ++n) {
    auto* column = new KcJovColumnInfo;
    short error = 0;
    column->name = db->GetJovFieldName(queryId, static_cast<short>(n), error);
    CString type = types->GetAt(n);
    const int nullable = type.Find("-YES");
    if (nullable >= 0) {
      type = type.Left(nullable);
      column->nullable = 1;
    }
    column->sqlType = ParseRawColumnTypes(type);
    colList->AddTail(column);
  }
}

KcJovColumnInfo* KcJovRowset::Column(short nIndex) const {
  if (colList == nullptr || nIndex < 0) return nullptr;
  POSITION pos = colList->FindIndex(nIndex);
  return pos != nullptr ? static_cast<KcJovColumnInfo*>(colList->GetAt(pos)) : nullptr;
}

void KcJovRowset::TakeError(CException* pException, CString* pError) {
  if (pError != nullptr) {
    if (auto* e = dynamic_cast<CDBException*>(pException)) *pError = e->m_strError;
  }
  pException->Delete();
}

bool KcJovRowset::InitRowInfo(KcRowInfo* pRowInfo, CString* pError) {
  try {
    pRowInfo->SetColumnCount(fieldCount > 0 ? fieldCount : 0);
    if (colList == nullptr) return true;
    int n = 0;
    for (POSITION pos = colList->GetHeadPosition(); pos != nullptr && n < pRowInfo->GetColumnCount(); ++n) {
      const auto* column = static_cast<KcJovColumnInfo*>(colList->GetNext(pos));
      KcColumnInfo* info = pRowInfo->GetColumnInfo(n);
      info->SetColumnName(column->name);
      info->SetColumnType(column->sqlType);
    }
  } catch (CException* e) {
    TakeError(e, pError);
    return false;
  }
  return true;
}

bool KcJovRowset::GetNormalValue(short, CDBVariant& varValue, KcColumnValue* pValue, short) {
  pValue->SetDBVariant(varValue);
  return true;
}

void KcJovGenericDBMSRowset::GetFieldValue(short nIndex, CDBVariant& varValue, short nFieldType, BOOL* pbIsNull) {
  varValue.Clear();
  if (pbIsNull != nullptr) *pbIsNull = FALSE;
  if (fieldCount < 1) return;
  const KcJovColumnInfo* column = Column(nIndex);
  if (nIndex >= fieldCount || column == nullptr) {
    OutputDebugString("AFX_SQL_ERROR_FIELD_NOT_FOUND\r\n");
    if (pbIsNull != nullptr) *pbIsNull = TRUE;
    return;
  }
  const short readType = nFieldType != 0 ? nFieldType : GetDefaultFieldType(column->sqlType);
  if (!db->GetJovColumnData(queryId, nIndex, varValue)) {
    CString trace;
    trace.Format("2. Error retrieving value at index=%d, type=%d", nIndex + 1, column->sqlType);
    OutputDebugString(trace);
    varValue.Clear();
    if (pbIsNull != nullptr) *pbIsNull = TRUE;
    return;
  }
  if (readType == SQL_C_CHAR && varValue.m_dwType == DBVT_STRING && KcGlobalInfo::IsClientServerMode() &&
      allowLocalFormatting && (column->sqlType == 2 || column->sqlType == 3)) {
    const CString local = LocalizeNumberText(*varValue.m_pstring);
    if (local != *varValue.m_pstring) *varValue.m_pstring = local;
  }
}

bool KcJovGenericDBMSRowset::InitRow(KcRow* pRow, CString* pError) {
  const KcColumnValueVector& values = pRow->GetColumnValueVector();
  if (values.GetSize() != fieldCount) return false;
  try {
    CDBVariant variant;
    for (short n = 0; n < fieldCount; ++n) {
      BOOL isNull = FALSE;
      GetFieldValue(n, variant, 0, &isNull);
      KcColumnValue* value = values.GetAt(n);
      if (isNull)
        value->SetNull();
      else
        GetNormalValue(n, variant, value, 0);
    }
  } catch (CException* e) {
    TakeError(e, pError);
    return false;
  }
  return true;
}

KcJovRowset* CreateRowset(KeDBMSType, KcJovDatabase* pDatabase, const KcDbConnInfoJov* pInfo) {
  auto* rowset = new (std::nothrow) KcJovGenericDBMSRowset(pDatabase);
  if (rowset != nullptr && pInfo != nullptr) {
    rowset->SetEOF(false);
    rowset->AllowLocalFormatting(pInfo->AllowLocalFormatting());
    rowset->SetFieldCount(-1);
  }
  return rowset;
}
