#include "common/dblink/odbc_dbms_rowsets.h"

#include <algorithm>
#include <cstring>
#include <new>
#include <string>
#include <vector>

#include "common/dblink/calvera_procedure.h"
#include "common/dblink/conn_info.h"
#include "common/dblink/dblink.h"
#include "common/dblink/lo_temp_file.h"
#include "common/dblink/log_writer.h"
#include "datapak/column_info.h"
#include "datapak/column_value.h"
#include "datapak/row.h"
#include "datapak/row_info.h"
#include "helpers/product_key.h"
#include "helpers/registry.h"
#include "platform/kernel/codepage.h"
#include "platform/odbc/odbc_calls.h"
#include "resources/sharedres/rowsets.h"

namespace odbc = korvane::odbc;

namespace {

// Dates read as narrow text asked for in UTF-16.
bool ReadDateAsText(SWORD type, KcFieldReading& reading) {
  if (!KcOdbcRowset::IsDateType(type)) return false;
  reading.nReadType = SQL_CHAR;
  reading.nCType = SQL_C_WCHAR;
  reading.bDate = true;
  reading.bTime = KcOdbcRowset::HasTime(type);
  return true;
}

// The C types of the base's table for the SQL types -7 to 12, else `other`.
SWORD BaseTypeOr(KcOdbcRowset& rowset, SWORD nSQLType, SWORD other) {
  if (nSQLType >= SQL_BIT && nSQLType <= SQL_VARCHAR && nSQLType != 0) {
    const SWORD type = rowset.KcOdbcRowset::GetDefaultFieldType(nSQLType);
    if (type != 0) return type;
  }
  return other;
}

// Fails a row with a string of the shared resource library.
bool FailWith(UINT nID, CString* pError) {
  if (pError != nullptr) KcDblink::LoadStringW(nID, *pError);
  return false;
}

// The object of a large-object column as the value: its text for a text
// object whose file reads back, else a blob named by the handle's hex text.
bool SetLargeObjectValue(KcOdbcRowset& rowset, const CLongBinary& handle, bool asText, KcColumnValue* pValue,
                         CString* pError) {
  KcLOTempFile* blob = KcLOTempFile::Load(&rowset, handle, pError);
  if (blob == nullptr) return false;
  CString contents;
  if (asText && blob->GetFileContents(contents, nullptr)) {
    pValue->SetStringValue(contents);
  } else {
    CString key;
    KcLOTempFile::BinaryToStr(handle, key);
    pValue->SetBlob(key, blob);
  }
  blob->Release();
  return true;
}

}  // namespace

KcOdbcRowset* CreateRowset(KeDBMSType eType, CDatabase* pDatabase, const KcDbConnInfoODBC* pInfo) {
  KcOdbcRowset* rowset = nullptr;
  switch (eType) {
    case CALVERA:
      rowset = new (std::nothrow) KcOdbcCalveraRowset(pDatabase);
      break;
    case MS_SQL:
    case SYBASE_SQL:
      rowset = new (std::nothrow) KcOdbcMSServerRowset(pDatabase);
      break;
    case ORACLE:
      rowset = new (std::nothrow) KcOdbcOracleRowset(pDatabase);
      break;
    case AMBRA:
      rowset = new (std::nothrow) KcOdbcAmbraRowset(pDatabase);
      break;
    case MS_ACCESS:
      rowset = new (std::nothrow) KcOdbcAccessRowset(pDatabase);
      break;
    case ROOKWELL:
      rowset = new (std::nothrow) KcOdbcRookwellRowset(pDatabase);
      break;
    default:
      rowset = new (std::nothrow) KcOdbcGenericDBMSRowset(pDatabase);
      break;
  }
  if (rowset != nullptr && pInfo != nullptr) rowset->AllowLocalFormatting(pInfo->AllowLocalFormatting());
  return rowset;
}

void KcOdbcGenericDBMSRowset::GetFieldValue(short nIndex, CDBVariant& varValue, short nFieldType, BOOL* pbIsNull) {
  ReadColumn(nIndex, varValue, StandardReading(nIndex, nFieldType), pbIsNull);
}

// ---- Microsoft SQL Server ----

SWORD KcOdbcMSServerRowset::CustomGetDefaultFieldType(SWORD nSQLType) {
  // Every type outside the base's table is read as text.
  return BaseTypeOr(*this, nSQLType, SQL_C_WCHAR);
}

void KcOdbcMSServerRowset::GetFieldValue(short nIndex, CDBVariant& varValue, short nFieldType, BOOL* pbIsNull) {
  const CODBCFieldInfo& info = FieldInfo(nIndex);
  KcFieldReading reading = StandardReading(nIndex, nFieldType);
  if (info.m_nSQLType == SQL_WVARCHAR) {
    reading.nReadType = SQL_WCHAR;
    reading.nCType = SQL_C_WCHAR;
  } else if (info.m_nSQLType == SQL_WLONGVARCHAR) {
    reading.nReadType = SQL_LONGVARBINARY;
    reading.nCType = SQL_C_BINARY;
  } else if (!reading.bDate && nFieldType == 0) {
    reading.nCType = CustomGetDefaultFieldType(reading.nReadType);
  }
  ReadColumn(nIndex, varValue, reading, pbIsNull);
}

// ---- Rookwell ----

SWORD KcOdbcRookwellRowset::CustomGetDefaultFieldType(SWORD nSQLType) {
  if (nSQLType == SQL_TINYINT) return SQL_C_SLONG;
  return BaseTypeOr(*this, nSQLType, SQL_C_WCHAR);
}

void KcOdbcRookwellRowset::ApplyQueryTimeout() {
  DWORD seconds = 60;
  KcRegistry(HKEY_LOCAL_MACHINE).GetIntValue(kProductRegistryKey, "RookwellQueryTimeout", seconds);
  odbc::SetStatementAttribute(m_hstmt, SQL_QUERY_TIMEOUT, static_cast<intptr_t>(seconds));
}

void KcOdbcRookwellRowset::GetFieldValue(short nIndex, CDBVariant& varValue, short nFieldType, BOOL* pbIsNull) {
  const CODBCFieldInfo& info = FieldInfo(nIndex);
  KcFieldReading reading;
  if (!ReadDateAsText(info.m_nSQLType, reading)) {
    reading.nReadType = info.m_nSQLType;
    reading.nCType = nFieldType != 0 ? nFieldType : CustomGetDefaultFieldType(info.m_nSQLType);
  }
  ReadColumn(nIndex, varValue, reading, pbIsNull);
}

// ---- Microsoft Access ----

void KcOdbcAccessRowset::ExtractOleBitmap(CLongBinary& value) {
  if (value.m_hData == nullptr || value.m_dwDataLength < 4) return;
  const auto* bytes = static_cast<const unsigned char*>(GlobalLock(value.m_hData));
  const int16_t header = static_cast<int16_t>(bytes[2] | (bytes[3] << 8));
  const long start = static_cast<long>(header) + 31;
  const bool wrapsBitmap = start >= 0 && static_cast<SIZE_T>(start) + 2 <= value.m_dwDataLength &&
                           bytes[start] == 'B' && bytes[start + 1] == 'M';
  if (!wrapsBitmap) {
    GlobalUnlock(value.m_hData);
    return;
  }
  const SIZE_T length = value.m_dwDataLength - static_cast<SIZE_T>(start);
  HGLOBAL bitmap = GlobalAlloc(GMEM_MOVEABLE, length);
  if (bitmap == nullptr) {
    GlobalUnlock(value.m_hData);
    AfxThrowMemoryException();
  }
  std::memcpy(GlobalLock(bitmap), bytes + start, length);
  GlobalUnlock(bitmap);
  GlobalUnlock(value.m_hData);
  GlobalFree(value.m_hData);
  value.m_hData = bitmap;
  value.m_dwDataLength = length;
}

void KcOdbcAccessRowset::GetFieldValue(short nIndex, CDBVariant& varValue, short nFieldType, BOOL* pbIsNull) {
  KcFieldReading reading = StandardReading(nIndex, nFieldType);
  if (reading.nReadType == SQL_WLONGVARCHAR) reading.nReadType = SQL_LONGVARCHAR;
  ReadColumn(nIndex, varValue, reading, pbIsNull);
  if (varValue.m_dwType == DBVT_BOOL) varValue.m_boolVal = varValue.m_boolVal != 0 ? 1 : 0;
  if (varValue.m_dwType == DBVT_BINARY) ExtractOleBitmap(*varValue.m_pbinary);
}

// ---- Ambra ----

void KcOdbcAmbraRowset::GetFieldValue(short nIndex, CDBVariant& varValue, short nFieldType, BOOL* pbIsNull) {
  const CODBCFieldInfo& info = FieldInfo(nIndex);
  KcFieldReading reading;
  if (info.m_nSQLType == kAmbraBlobType || info.m_nSQLType == kAmbraClobType ||
      info.m_nSQLType == kAmbraLargeType1 || info.m_nSQLType == kAmbraLargeType2) {
    reading.nReadType = SQL_LONGVARBINARY;
    reading.nCType = SQL_C_BINARY;
  } else if (!ReadDateAsText(info.m_nSQLType, reading)) {
    reading = StandardReading(nIndex, nFieldType);
  }
  ReadColumn(nIndex, varValue, reading, pbIsNull);
}

bool KcOdbcAmbraRowset::InitRow(KcRow* pRow, CString* pError) {
  return FillRow(pRow, pError, [&](short n, CDBVariant& variant, KcColumnValue* value) {
    const SWORD type = FieldInfo(n).m_nSQLType;
    if (type != kAmbraBlobType && type != kAmbraClobType) return StandardFillColumn(n, variant, value, pError);
    BOOL isNull = FALSE;
    GetFieldValue(n, variant, 0, &isNull);
    if (isNull) {
      value->SetNull();
      return true;
    }
    return SetLargeObjectValue(*this, *variant.m_pbinary, type == kAmbraClobType, value, pError);
  });
}

// ---- Oracle ----

void* KcOdbcOracleRowset::GetDataBuffer(CDBVariant& varValue, SWORD nCType, SWORD nReadType, SQLULEN nPrecision,
                                        SQLLEN& nLength) {
  // Binary columns get a block of their precision, long ones too.
  if (nCType == SQL_C_BINARY && nReadType == SQL_LONGVARBINARY)
    return KcOdbcRowset::GetDataBuffer(varValue, nCType, SQL_VARBINARY, nPrecision, nLength);
  return KcOdbcRowset::GetDataBuffer(varValue, nCType, nReadType, nPrecision, nLength);
}

void KcOdbcOracleRowset::GetFieldValue(short nIndex, CDBVariant& varValue, short nFieldType, BOOL* pbIsNull) {
  const CODBCFieldInfo& info = FieldInfo(nIndex);
  KcFieldReading reading;
  if (!ReadDateAsText(info.m_nSQLType, reading)) {
    reading = StandardReading(nIndex, nFieldType);
    if (info.m_nSQLType == SQL_REAL || info.m_nSQLType == SQL_FLOAT || info.m_nSQLType == SQL_DOUBLE ||
        info.m_nSQLType == SQL_NUMERIC) {
      reading.nReadType = SQL_CHAR;
      reading.nCType = SQL_C_WCHAR;
    }
  }
  ReadColumn(nIndex, varValue, reading, pbIsNull);
}

bool KcOdbcOracleRowset::GetBinaryData(short nIndex, CLongBinary& value, BOOL* pbIsNull, CString* pError) {
  const SQLLEN chunk = static_cast<SQLLEN>(std::max<SQLULEN>(FieldInfo(nIndex).m_nPrecision, 1));
  *pbIsNull = TRUE;
  if (value.m_hData != nullptr) GlobalFree(value.m_hData);
  value.m_hData = GlobalAlloc(GMEM_MOVEABLE, static_cast<SIZE_T>(chunk));
  value.m_dwDataLength = 0;
  if (value.m_hData == nullptr) AfxThrowMemoryException();
  SQLLEN full = 0;
  SQLLEN last = 0;
  SQLLEN indicator = 0;
  RETCODE code;
  bool nullData = false;
  do {
    auto* bytes = static_cast<char*>(GlobalLock(value.m_hData));
    std::memset(bytes + full, 0, static_cast<size_t>(chunk));
    code = odbc::GetData(m_hstmt, static_cast<unsigned short>(nIndex + 1), SQL_C_BINARY, bytes + full, chunk,
                         &indicator);
    GlobalUnlock(value.m_hData);
    if (code == SQL_SUCCESS || code == SQL_SUCCESS_WITH_INFO) {
      if (indicator == SQL_NULL_DATA) {
        nullData = true;
        break;
      }
      if (indicator == SQL_NO_TOTAL || indicator >= chunk) {
        HGLOBAL grown = GlobalReAlloc(value.m_hData, static_cast<SIZE_T>(full + 2 * chunk), GMEM_MOVEABLE);
        if (grown == nullptr) AfxThrowMemoryException();
        value.m_hData = grown;
        full += chunk;
        last = 0;
      } else {
        last = indicator;
      }
    } else if (pError != nullptr) {
      CDBException error(code);
      error.BuildErrorString(m_pDatabase, m_hstmt);
      *pError = error.m_strError.Left(1011);
      pError->TrimRight("\n");
    }
  } while (code == SQL_SUCCESS_WITH_INFO);
  const SQLLEN length = full + last;
  if (nullData || length == 0 || code != SQL_SUCCESS) {
    GlobalFree(value.m_hData);
    value.m_hData = nullptr;
    return code == SQL_SUCCESS || code == SQL_SUCCESS_WITH_INFO || code == SQL_NO_DATA;
  }
  HGLOBAL cut = GlobalReAlloc(value.m_hData, static_cast<SIZE_T>(length), GMEM_MOVEABLE);
  if (cut != nullptr) value.m_hData = cut;
  value.m_dwDataLength = static_cast<SIZE_T>(length);
  *pbIsNull = FALSE;
  return true;
}

bool KcOdbcOracleRowset::InitRow(KcRow* pRow, CString* pError) {
  return FillRow(pRow, pError, [&](short n, CDBVariant& variant, KcColumnValue* value) {
    CODBCFieldInfo& info = FieldInfo(n);
    if (info.m_nSQLType == SQL_LONGVARCHAR && info.m_nPrecision > 4000) {
      info.m_nSQLType = kOracleClobType;
      info.m_nPrecision = 8192;
    } else if (info.m_nSQLType == SQL_LONGVARBINARY && info.m_nPrecision > 4000) {
      info.m_nSQLType = kOracleLongRawType;
      info.m_nPrecision = 8192;
    }
    const SWORD type = info.m_nSQLType;
    if (type != kOracleBlobType && type != kOracleClobType && type != kOracleLongRawType)
      return StandardFillColumn(n, variant, value, pError);
    m_nLOBType = type;
    CLongBinary object;
    BOOL isNull = TRUE;
    CString error;
    GetBinaryData(n, object, &isNull, &error);
    if (!error.IsEmpty()) {
      if (pError != nullptr) *pError = error;
      return false;
    }
    if (isNull) {
      value->SetNull();
    } else if (type == kOracleClobType) {
      const auto* units = static_cast<const char16_t*>(GlobalLock(object.m_hData));
      const std::string text = korvane::Utf16ToUtf8(std::u16string_view(units, object.m_dwDataLength / 2));
      GlobalUnlock(object.m_hData);
      value->SetStringValue(CString(text.data(), static_cast<int>(text.size())));
    } else {
      return SetLargeObjectValue(*this, object, false, value, pError);
    }
    return true;
  });
}

// ---- Calvera ----

SWORD KcOdbcCalveraRowset::GetDefaultFieldType(SWORD nSQLType) {
  if (nSQLType >= 101 && nSQLType <= 113) return SQL_C_SLONG;
  return BaseTypeOr(*this, nSQLType, 0);
}

void KcOdbcCalveraRowset::GetFieldValue(short nIndex, CDBVariant& varValue, short nFieldType, BOOL* pbIsNull) {
  CODBCFieldInfo& info = FieldInfo(nIndex);
  const SWORD type = info.m_nSQLType;
  KcFieldReading reading;
  if (type >= kCalveraClobType && type <= kCalveraRawType1) {
    reading.nReadType = SQL_LONGVARBINARY;
    reading.nCType = SQL_C_BINARY;
  } else if (ReadDateAsText(type, reading)) {
  } else if (type >= 101 && type <= 113) {
    reading.nReadType = SQL_CHAR;
    reading.nCType = SQL_C_WCHAR;
    if (info.m_nPrecision < 255) info.m_nPrecision = 255;
  } else {
    reading.nReadType = type;
    reading.nCType = nFieldType != 0 ? nFieldType : GetDefaultFieldType(type);
  }
  if (type == SQL_VARCHAR && info.m_nPrecision > 65536) info.m_nPrecision = 65536;
  ReadColumn(nIndex, varValue, reading, pbIsNull);
}

bool KcOdbcCalveraRowset::InitRow(KcRow* pRow, CString* pError) {
  return FillRow(pRow, pError, [&](short n, CDBVariant& variant, KcColumnValue* value) {
    try {
      const SWORD type = FieldInfo(n).m_nSQLType;
      if (type == kCalveraRowType) return FailWith(IDS_ROWTYPE_COLUMN_REFUSED, pError);
      if (type == kCalveraSetType || type == kCalveraMultisetType || type == kCalveraListType) return false;
      if (type < kCalveraClobType || type > kCalveraRawType1) return StandardFillColumn(n, variant, value, pError);
      BOOL isNull = FALSE;
      GetFieldValue(n, variant, 0, &isNull);
      if (isNull) {
        value->SetNull();
        return true;
      }
      const CLongBinary& bytes = *variant.m_pbinary;
      if (type == kCalveraRawType1 || type == kCalveraRawType2) {
        const char* data = static_cast<const char*>(GlobalLock(bytes.m_hData));
        if (data == nullptr) return false;
        value->SetRawData(data, static_cast<LONG>(bytes.m_dwDataLength));
        GlobalUnlock(bytes.m_hData);
        return true;
      }
      return SetLargeObjectValue(*this, bytes, type == kCalveraClobType, value, pError);
    } catch (CDBException* e) {
      CString format;
      KcDblink::LoadStringW(IDS_CALVERA_ROW_DB_ERROR, format);
      LOGINFO(format, e->m_strError);
      throw;
    }
  });
}

// ---- Calvera row values ----

namespace {

constexpr const char* kRowCreateCall = "{ ? = call clv_rc_create(?) }";
constexpr const char* kRowFreeCall = "{ call clv_rc_free(?) }";
// The server's description of one field: name and type text up to 128
// characters, the further text up to 32.
constexpr SQLLEN kFieldNameBytes = 258;
constexpr SQLLEN kFieldTextBytes = 66;
// A field's text is read whole up to this many characters.
constexpr SQLLEN kMaxFieldTextUnits = 32768;
constexpr SQLLEN kMaxFieldBytes = 1 << 20;

// Binds a row handle as the binary input parameter the row procedures take.
void BindHandle(KcCalveraProcedure& call, unsigned short number, const KcCalveraRowHandle& handle,
                SQLLEN& length) {
  length = sizeof handle.bytes;
  call.Bind(number, SQL_PARAM_INPUT, SQL_C_BINARY, kCalveraRowType, sizeof handle.bytes,
            const_cast<unsigned char*>(handle.bytes), sizeof handle.bytes, &length);
}

std::string Utf8OfWide(const char16_t* text, SQLLEN indicator, SQLLEN capacityBytes) {
  if (indicator == SQL_NULL_DATA || indicator < 0) return std::string();
  const size_t units = static_cast<size_t>(std::min(indicator, capacityBytes - 2)) / 2;
  std::u16string_view view(text, units);
  const size_t end = view.find(u'\0');
  return korvane::Utf16ToUtf8(view.substr(0, end));
}

}  // namespace

KcCalveraRowHandle KcOdbcCalveraRowset::CreateRowHandle(const char* lpszCall) {
  KcCalveraProcedure call(*this);
  KcCalveraRowHandle handle;
  SQLLEN handleLength = 0;
  char kind[] = "row";
  SQLLEN kindLength = 3;
  call.Bind(1, SQL_PARAM_OUTPUT, SQL_C_BINARY, kCalveraRowType, sizeof handle.bytes, handle.bytes,
            sizeof handle.bytes, &handleLength);
  call.Bind(2, SQL_PARAM_INPUT, SQL_C_CHAR, SQL_CHAR, 3, kind, 3, &kindLength);
  call.Call(lpszCall);
  return handle;
}

void KcOdbcCalveraRowset::FreeRowHandle(const KcCalveraRowHandle& handle, const char* lpszCall) {
  KcCalveraProcedure call(*this);
  SQLLEN length = 0;
  BindHandle(call, 1, handle, length);
  call.Call(lpszCall);
}

bool KcOdbcCalveraRowset::InitRowInfo(KcRowInfo* pRowInfo, const KcCalveraRowHandle& handle, CString* pError) {
  try {
    KcCalveraProcedure call(*this);
    SQLLEN handleLength = 0;
    int16_t count = 0;
    SQLLEN countIndicator = 0;
    call.Bind(1, SQL_PARAM_OUTPUT, SQL_C_SSHORT, SQL_SMALLINT, 0, &count, 0, &countIndicator);
    BindHandle(call, 2, handle, handleLength);
    call.Call("{ ? = call clv_rc_count( ? ) }");
    call.Reset();
    // The server gives the count in the high byte when it is above 255.
    int fields = count > 255 ? count / 256 : count;
    if (fields < 0) fields = 0;
    pRowInfo->SetColumnCount(fields);
    for (int field = 1; field <= fields; ++field) {
      int32_t number = field;
      char16_t name[kFieldNameBytes / 2] = {};
      int16_t type = 0;
      int32_t size = 0;
      int16_t scale = 0;
      int16_t nullable = 0;
      char typeText[kFieldNameBytes] = {};
      char16_t extra[kFieldTextBytes / 2] = {};
      SQLLEN nameIndicator = 0, typeIndicator = 0, sizeIndicator = 0, scaleIndicator = 0, nullableIndicator = 0,
             typeTextIndicator = 0, extraIndicator = 0;
      BindHandle(call, 1, handle, handleLength);
      call.Bind(2, SQL_PARAM_INPUT, SQL_C_SLONG, SQL_INTEGER, 0, &number, 0, nullptr);
      call.Bind(3, SQL_PARAM_OUTPUT, SQL_C_WCHAR, SQL_WVARCHAR, kFieldNameBytes / 2, name, kFieldNameBytes,
                &nameIndicator);
      call.Bind(4, SQL_PARAM_OUTPUT, SQL_C_SSHORT, SQL_SMALLINT, 0, &type, 0, &typeIndicator);
      call.Bind(5, SQL_PARAM_OUTPUT, SQL_C_SLONG, SQL_INTEGER, 0, &size, 0, &sizeIndicator);
      call.Bind(6, SQL_PARAM_OUTPUT, SQL_C_SSHORT, SQL_SMALLINT, 0, &scale, 0, &scaleIndicator);
      call.Bind(7, SQL_PARAM_OUTPUT, SQL_C_SSHORT, SQL_SMALLINT, 0, &nullable, 0, &nullableIndicator);
      call.Bind(8, SQL_PARAM_OUTPUT, SQL_C_CHAR, SQL_VARCHAR, kFieldNameBytes, typeText, kFieldNameBytes,
                &typeTextIndicator);
      call.Bind(9, SQL_PARAM_OUTPUT, SQL_C_WCHAR, SQL_WVARCHAR, kFieldTextBytes / 2, extra, kFieldTextBytes,
                &extraIndicator);
      call.Call("{ call clv_rc_describe( ?, ?, ?, ?, ?, ?, ?, ?, ? ) }");
      call.Reset();
      KcColumnInfo* column = pRowInfo->GetColumnInfo(field - 1);
      const std::string text = Utf8OfWide(name, nameIndicator, kFieldNameBytes);
      column->SetColumnName(CString(text.data(), static_cast<int>(text.size())));
      column->SetColumnType(type);
      column->SetColumnSize(size);
    }
  } catch (CDBException* e) {
    CString format;
    KcDblink::LoadStringW(IDS_ROWTYPE_DESCRIBE_ERROR, format);
    LOGINFO(format, e->m_strError);
    TakeError(e, pError);
    return false;
  } catch (CException* e) {
    TakeError(e, pError);
    return false;
  }
  return true;
}

bool KcOdbcCalveraRowset::FetchRowField(const KcCalveraRowHandle& handle, int nField, const KcColumnInfo& field,
                                        KcColumnValue* pValue, CString* pError) {
  const SWORD type = field.GetType();
  const SQLLEN size = std::clamp<SQLLEN>(field.GetSize(), 1, kMaxFieldBytes);
  CDBVariant variant;
  KcCalveraRowHandle nested;
  std::vector<unsigned char> block;
  std::u16string text;
  void* buffer = nullptr;
  SQLLEN length = 0;
  SWORD cType = 0;
  SWORD sqlType = type;
  const bool isText = type == SQL_CHAR || type == SQL_VARCHAR || type == SQL_LONGVARCHAR || type == SQL_WCHAR ||
                      type == SQL_WVARCHAR || type == SQL_WLONGVARCHAR || type == SQL_NUMERIC ||
                      type == SQL_DECIMAL || type == SQL_BIGINT || (type >= 101 && type <= 113);
  if (isText) {
    text.assign(static_cast<size_t>(std::min(size, kMaxFieldTextUnits)) + 1, u'\0');
    cType = SQL_C_WCHAR;
    sqlType = SQL_WVARCHAR;
    buffer = text.data();
    length = static_cast<SQLLEN>(text.size() * sizeof(char16_t));
  } else if (type == kCalveraRowType) {
    nested = CreateRowHandle(kRowCreateCall);
    cType = SQL_C_BINARY;
    buffer = nested.bytes;
    length = sizeof nested.bytes;
  } else if (type >= kCalveraClobType && type <= kCalveraRawType1) {
    block.assign(static_cast<size_t>(size), 0);
    cType = SQL_C_BINARY;
    buffer = block.data();
    length = size;
  } else {
    cType = KcOdbcRowset::GetDefaultFieldType(type);
    // Binary fields, collections and types without a C type cannot be read.
    if (cType == 0 || cType == SQL_C_BINARY || cType == SQL_C_WCHAR) return false;
    buffer = GetDataBuffer(variant, cType, type, static_cast<SQLULEN>(size), length);
    if (buffer == nullptr) return false;
  }

  SQLLEN indicator = 0;
  {
    KcCalveraProcedure call(*this);
    int32_t kind = 5;
    int32_t number = nField;
    SQLLEN handleLength = 0;
    call.Bind(1, SQL_PARAM_OUTPUT, cType, sqlType, static_cast<uint64_t>(length), buffer, length, &indicator);
    BindHandle(call, 2, handle, handleLength);
    call.Bind(3, SQL_PARAM_INPUT, SQL_C_SLONG, SQL_INTEGER, 0, &kind, 0, nullptr);
    call.Bind(4, SQL_PARAM_INPUT, SQL_C_SLONG, SQL_INTEGER, 0, &number, 0, nullptr);
    try {
      call.Call("{ ? = call clv_rc_fetch( ?, ?, ? ) }");
    } catch (CException*) {
      if (type == kCalveraRowType) FreeRowHandle(nested, kRowFreeCall);
      throw;
    }
  }

  if (type == kCalveraRowType) {
    // The nested value is freed on the server however its reading ends.
    bool filled = false;
    try {
      if (indicator == SQL_NULL_DATA) {
        pValue->SetNull();
        filled = true;
      } else {
        KcRowInfo* info = new KcRowInfo;
        KcRow* row = new KcRow;
        filled = InitRowInfo(info, nested, pError);
        if (filled) {
          row->SetRowInfo(info);
          filled = InitRow(row, nested, pError);
        }
        if (filled) pValue->SetRow(row);
        row->Release();
        info->Release();
      }
    } catch (CException*) {
      FreeRowHandle(nested, kRowFreeCall);
      throw;
    }
    FreeRowHandle(nested, kRowFreeCall);
    return filled;
  }
  if (indicator == SQL_NULL_DATA) {
    pValue->SetNull();
    return true;
  }
  if (isText) {
    const std::string utf8 = Utf8OfWide(text.data(), indicator, length);
    pValue->SetStringValue(CString(utf8.data(), static_cast<int>(utf8.size())));
    return true;
  }
  if (!block.empty()) {
    const SQLLEN count = indicator == SQL_NO_TOTAL ? size : std::clamp<SQLLEN>(indicator, 0, size);
    if (type == kCalveraRawType1 || type == kCalveraRawType2) {
      pValue->SetRawData(reinterpret_cast<const char*>(block.data()), static_cast<LONG>(count));
      return true;
    }
    CLongBinary object;
    object.m_hData = GlobalAlloc(GMEM_MOVEABLE, static_cast<SIZE_T>(std::max<SQLLEN>(count, 1)));
    if (object.m_hData == nullptr) AfxThrowMemoryException();
    std::memcpy(GlobalLock(object.m_hData), block.data(), static_cast<size_t>(count));
    GlobalUnlock(object.m_hData);
    object.m_dwDataLength = static_cast<SIZE_T>(count);
    return SetLargeObjectValue(*this, object, type == kCalveraClobType, pValue, pError);
  }
  pValue->SetDBVariant(variant);
  return true;
}

bool KcOdbcCalveraRowset::InitRow(KcRow* pRow, const KcCalveraRowHandle& handle, CString* pError) {
  const KcRowInfo* info = pRow->GetRowInfo();
  if (info == nullptr) return false;
  try {
    for (int n = 0; n < pRow->GetColumnCount(); ++n) {
      const KcColumnInfo* field = info->GetColumnInfo(n);
      if (field == nullptr || !FetchRowField(handle, n + 1, *field, pRow->GetColumnValue(n), pError)) return false;
    }
  } catch (CException* e) {
    TakeError(e, pError);
    return false;
  }
  return true;
}

void KcOdbcCalveraRowset::GetRowtypeFieldValue(short nIndex, KcRow* pRow) {
  FieldInfo(nIndex);
  // The column's own handle is read into the new handle's place.
  KcCalveraRowHandle handle = CreateRowHandle("{? = call clv_rc_create(?)}");
  bool filled = false;
  try {
    SQLLEN indicator = 0;
    RETCODE code;
    do {
      code = odbc::GetData(m_hstmt, static_cast<unsigned short>(nIndex + 1), SQL_C_BINARY, handle.bytes,
                           sizeof handle.bytes, &indicator);
    } while (code == SQL_STILL_EXECUTING);
    CheckOdbcError(code, m_hstmt);
    filled = true;
    if (pRow->GetRowInfo() == nullptr) {
      KcRowInfo* info = new KcRowInfo;
      filled = InitRowInfo(info, handle);
      if (filled) pRow->SetRowInfo(info);
      info->Release();
    }
    if (filled) filled = InitRow(pRow, handle);
  } catch (CException*) {
    FreeRowHandle(handle, "{call clv_rc_free(?)}");
    throw;
  }
  FreeRowHandle(handle, "{call clv_rc_free(?)}");
  if (!filled) AfxThrowMemoryException();
}
