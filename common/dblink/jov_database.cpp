/*
 * Creates the Jov automation server, logs in to it and turns its answers into the strings, lists
 * and CDBVariant values that callers read. A query starts with GetJovQueryID, whose id goes to
 * PrepareQuery or OpenQuery; the count from GetColumnCount then sizes the arrays that
 * GetColumnFacts and GetJovMoveNext hand to the server. ScopedVariant owns such an array,
 * ArrayReader walks it, and ValueText or JovTypeName makes the text. The catalogue methods build
 * on ListObjects and ObjectInfo, while GetJovTableColumns describes a table by preparing a select
 * on it. The methods share the one server member.
 */
#include "common/dblink/jov_database.h"

#include <algorithm>
#include <charconv>

#include "common/dblink/connect_string.h"
#include "common/dblink/dblink.h"
#include "common/dblink/log_writer.h"
#include "datapak/ui_utilities.h"
#include "platform/afx/module_state.h"
#include "platform/kernel/debug_output.h"
#include "platform/odbc/odbc.h"
#include "platform/odbc/sql_types.h"
#include "resources/sharedres/jov.h"

namespace {

// Owns a variant for the length of a call.
class ScopedVariant {
 public:
  ScopedVariant() { VariantInit(&m_value); }
  ~ScopedVariant() { VariantClear(&m_value); }
  // Two copies would clear the same string or array twice, so the variant cannot be copied.
  ScopedVariant(const ScopedVariant&) = delete;
  ScopedVariant& operator=(const ScopedVariant&) = delete;
  // Lets &variable be passed straight to a server call that fills a VARIANT; the address of the
  // wrapper itself is not available this way.
  VARIANT* operator&() { return &m_value; }
  VARIANT& get() { return m_value; }

 private:
  VARIANT m_value;
};

void Trace(const CString& text) { OutputDebugString(text); }

// The elements of a one-dimensional array value, each as a variant.
class ArrayReader {
 public:
  // Borrows the array from the variant, which must outlive the reader and must not be refilled
  // meanwhile. Anything but a readable one-dimensional array leaves m_array null and the count 0,
  // so loops over Count() simply do not run.
  explicit ArrayReader(const VARIANT& value) {
    if ((value.vt & VT_ARRAY) == 0) return;
    // A by-reference variant holds a pointer to the array pointer, so it needs one more step and a
    // null test of its own.
    m_array = (value.vt & VT_BYREF) != 0 ? (value.pparray != nullptr ? *value.pparray : nullptr) : value.parray;
    if (m_array == nullptr || SafeArrayGetDim(m_array) != 1) {
      m_array = nullptr;
      return;
    }
    LONG upper = -1;
    if (FAILED(SafeArrayGetLBound(m_array, 1, &m_lower)) || FAILED(SafeArrayGetUBound(m_array, 1, &upper)) ||
        FAILED(SafeArrayGetVartype(m_array, &m_vt))) {
      m_array = nullptr;
      return;
    }
    // Both bounds are inclusive: bounds 1 to 3 give 3 elements. An empty array has its upper bound
    // one below the lower, such as 0 and -1, and gives 0.
    m_count = upper >= m_lower ? upper - m_lower + 1 : 0;
  }

  bool IsArray() const { return m_array != nullptr; }
  LONG Count() const { return m_count; }

  // Element n (from 0) as a variant of its own; the failure code when it
  // cannot be read.
  HRESULT Get(LONG n, VARIANT& out) const {
    // The same variant is reused for element after element, so the previous string is freed here.
    // The caller must therefore pass an initialised variant.
    VariantClear(&out);
    if (m_array == nullptr) return E_INVALIDARG;
    // Callers count from 0 whatever the array's lower bound is: with a lower bound of 1, element 0
    // is read at index 1.
    LONG index = m_lower + n;
    switch (m_vt) {
      case VT_VARIANT: return SafeArrayGetElement(m_array, &index, &out);
      // SafeArrayGetElement hands out a copy of the string, which the out variant then owns and
      // frees when it is next cleared.
      case VT_BSTR: {
        BSTR text = nullptr;
        const HRESULT hr = SafeArrayGetElement(m_array, &index, &text);
        if (SUCCEEDED(hr)) {
          out.vt = VT_BSTR;
          out.bstrVal = text;
        }
        return hr;
      }
      // For plain numbers and dates the array holds bare values without a type tag, so the tag is
      // set here and the value is read directly into the matching member.
      case VT_I2: out.vt = VT_I2; return Scalar(index, &out.iVal, out);
      case VT_I4: out.vt = VT_I4; return Scalar(index, &out.lVal, out);
      case VT_R4: out.vt = VT_R4; return Scalar(index, &out.fltVal, out);
      case VT_R8: out.vt = VT_R8; return Scalar(index, &out.dblVal, out);
      case VT_DATE: out.vt = VT_DATE; return Scalar(index, &out.date, out);
      default: return E_INVALIDARG;
    }
  }

 private:
  template <class T>
  HRESULT Scalar(LONG index, T* target, VARIANT& out) const {
    const HRESULT hr = SafeArrayGetElement(m_array, &index, target);
    // The tag was set before the read; without this reset a failed read would leave a variant that
    // claims to hold a number.
    if (FAILED(hr)) out.vt = VT_EMPTY;
    return hr;
  }

  SAFEARRAY* m_array = nullptr;
  LONG m_lower = 0;
  LONG m_count = 0;
  VARTYPE m_vt = VT_EMPTY;
};

// A number of an array element, 0 when it has none.
LONG ElementNumber(const VARIANT& value) {
  // An integer variant owns nothing, so it needs no clearing. The conversion accepts the two-byte
  // type codes and the four-byte lengths alike.
  VARIANT number;
  VariantInit(&number);
  if (FAILED(VariantChangeType(&number, &value, 0, VT_I4))) return 0;
  return number.lVal;
}

// The ODBC text of an automation date: "yyyy-mm-dd hh:mm:ss".
CString OdbcDateTimeText(DATE date) {
  SYSTEMTIME time = {};
  // An automation date counts days from 30 December 1899 with the time as the fraction: 2.5
  // becomes "1900-01-01 12:00:00". A date out of range gives an empty text.
  if (!VariantTimeToSystemTime(date, &time)) return CString();
  CString text;
  text.Format("%04d-%02d-%02d %02d:%02d:%02d", time.wYear, time.wMonth, time.wDay, time.wHour, time.wMinute,
              time.wSecond);
  return text;
}

// The shortest text that reads back as the same number.
template <class T>
CString RealText(T value) {
  char buffer[64];
  // The template keeps a float a float: 0.1f gives "0.1", whereas widened to double first it would
  // give "0.10000000149011612". The output has no terminating null, so the length is taken from
  // the end pointer.
  const auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
  return CString(buffer, static_cast<int>(result.ptr - buffer));
}

// The text of one fetched value, and whether the value has one: an empty or
// null value is "NULL", numbers and dates their database text.
bool ValueText(const VARIANT& value, CString& text) {
  switch (value.vt) {
    case VT_EMPTY:
    case VT_NULL: text = "NULL"; return true;
    case VT_I2: text.Format("%d", value.iVal); return true;
    case VT_I4: text.Format("%d", value.lVal); return true;
    case VT_R4: text = RealText(value.fltVal); return true;
    case VT_R8: text = RealText(value.dblVal); return true;
    case VT_DATE: text = OdbcDateTimeText(value.date); return true;
    case VT_BSTR: text = CString(korvane::ole::Utf8FromBstr(value.bstrVal)); return true;
    // A type without a text form still sets the text, so a caller that ignores the result, as
    // GetJovMoveNext does, shows "FILLER" in that column.
    default: text = "FILLER"; return false;
  }
}

CString ElementFailure(HRESULT hr) {
  switch (hr) {
    case DISP_E_BADINDEX: return "hRes == DISP_E_BADINDEX\r\n";
    case E_INVALIDARG: return "hRes == E_INVALIDARG\r\n";
    case E_OUTOFMEMORY: return "hRes == E_OUTOFMEMORY\r\n";
    default: {
      CString text;
      text.Format("hRes is unknown value '%d'\r\n", static_cast<int>(hr));
      return text;
    }
  }
}

// An empty variant to pass where the server takes one.
VARIANT EmptyVariant() {
  VARIANT value;
  VariantInit(&value);
  return value;
}

}  // namespace

KcJovDatabase::KcJovDatabase() {
  // S_FALSE, for a thread that was already initialised, counts as success too and must be balanced
  // by CoUninitialize. A real failure must not be, which is why the outcome is kept for the
  // destructor.
  m_bComInitialized = SUCCEEDED(CoInitialize(nullptr));
  CString strInterface;
  GetApiInterfaceName(strInterface);
  const bool jovFirst = strInterface == "Jov";
  const char* order[2] = {jovFirst ? kJovWinProgId : kTessaroTransvoProgId,
                          jovFirst ? kTessaroTransvoProgId : kJovWinProgId};
  // The first program id that yields a server wins. An exception from one attempt is dropped so
  // that the other id still gets its turn; if both fail, the object exists without a server and
  // m_strProgId stays empty.
  for (const char* progId : order) {
    try {
      if (server.CreateDispatch(progId)) {
        m_strProgId = progId;
        break;
      }
    } catch (CException* e) {
      e->Delete();
    }
  }
}

KcJovDatabase::~KcJovDatabase() {
  // The interface has to be released while components are still initialised. The server member is
  // destroyed only after this body, which would be too late.
  CustomClose();
  if (m_bComInitialized) CoUninitialize();
}

short KcJovDatabase::CustomOpenEx(CString strDataSource, CString strUser, CString strPassword) {
  if (!server.HasServer()) return -1;
  try {
    VARIANT empty = EmptyVariant();
    VARIANT yes;
    VariantInit(&yes);
    yes.vt = VT_BOOL;
    yes.boolVal = VARIANT_TRUE;
    const short answer = server.Connect(strDataSource, strUser, strPassword, FALSE, empty, yes, empty, empty, empty);
    if (answer == 0) {
      Trace("Connected TO Jov!\r\n");
      // The owner name is kept only after an accepted login, so a refused one leaves the earlier
      // value in place.
      ownerName = strUser;
      return 0;
    }
    CString trace;
    trace.Format("Last error type = %d.\r\n", server.GetLastErrorType());
    Trace(trace + server.GetLastErrorString());
    return -1;
  } catch (COleDispatchException* e) {
    // This handler stands before the CException one because the more general type would otherwise
    // catch the exception first. The texts are copied out before Delete destroys it.
    CString description = e->m_strDescription;
    if (description.IsEmpty()) KcDblink::LoadStringW(IDS_JOV_SERVER_ERROR, description);
    const CString text = e->m_strSource.IsEmpty() ? description : e->m_strSource + " - " + description;
    e->Delete();
    KcUtils::KorMessageBox(text, AfxGetAppName(), MB_OK | MB_ICONEXCLAMATION);
    return -1;
  } catch (CException* e) {
    e->Delete();
    return -1;
  }
}

short KcJovDatabase::CustomClose() {
  // The reference is released with the interface, so the server goes with
  // the last database that used it.
  if (server.HasServer()) server.ReleaseDispatch();
  m_strProgId.Empty();
  return 0;
}

CString KcJovDatabase::getLastErrorString() {
  if (!server.HasServer()) return CString();
  return server.GetLastErrorString();
}

void KcJovDatabase::resetLastError() {
  if (server.HasServer()) server.ResetLastError();
}

// The server's error text is fetched at this moment, so this has to run before another server call
// can replace it. Without a server that part is empty and only the trace text is written.
void KcJovDatabase::TraceFailure(const CString& strTrace) { Trace(getLastErrorString() + "\r\n" + strTrace); }

LONG KcJovDatabase::GetJovQueryID(const CString& strSQL) {
  if (!server.HasServer()) return -1;
  // Only -1 is traced as a failure here, and the id is returned as the server gave it.
  const LONG id = server.GetQueryId(0, strSQL);
  if (id == -1) {
    CString trace;
    trace.Format("Error issuing query '%s'\r\n", static_cast<LPCTSTR>(strSQL));
    TraceFailure(trace);
  }
  return id;
}

bool KcJovDatabase::PrepareQuery(LONG nQueryId) {
  // The server answers 0 for success, here and in the open, close and commit calls below. The
  // server test comes first, so no call is made on a released interface.
  if (server.HasServer() && server.Prepare(nQueryId) == 0) return true;
  TraceFailure("Error issuing PREPARE\r\n");
  return false;
}

bool KcJovDatabase::OpenQuery(LONG nQueryId) {
  if (server.HasServer() && server.Open(nQueryId, 0, FALSE) == 0) return true;
  TraceFailure("Error issuing OPEN\r\n");
  return false;
}

bool KcJovDatabase::CloseQuery(LONG nQueryId) {
  if (server.HasServer() && server.Close(nQueryId) == 0) return true;
  TraceFailure("Error issuing m_JovWin.Close\r\n");
  return false;
}

bool KcJovDatabase::CommitJov() {
  if (server.HasServer() && server.Commit() == 0) return true;
  TraceFailure("Error issuing m_JovWin.Commit\r\n");
  return false;
}

void KcJovDatabase::CompleteJovQuery(LONG nQueryId) {
  if (!server.HasServer() || server.CompleteQuery(nQueryId) != 0) TraceFailure("Error issuing CompleteQuery.\r\n");
  // The commit is made even when the completion failed.
  CommitJov();
}

LONG KcJovDatabase::GetColumnCount(LONG nQueryId, const CString& strSQL) {
  const LONG count = server.HasServer() ? server.GetColumnCount(nQueryId) : 0;
  if (count < 1) {
    CString trace;
    trace.Format("Error issuing GetColumnCount for query '%s'\r\n", static_cast<LPCTSTR>(strSQL));
    TraceFailure(trace);
  }
  return count;
}

CString KcJovDatabase::GetJovFieldName(LONG nQueryId, short nIndex, short& nError) {
  if (!server.HasServer()) {
    nError = 1;
    return CString();
  }
  // The flag is read after the call whatever happened, so callers set it to 0 beforehand, as
  // GetJovTableColumns does.
  const CString name = server.GetColumnHeader(nQueryId, nIndex, &nError);
  if (nError != 0) {
    CString trace;
    trace.Format("Error issuing GetColumnHeader: index requested was %d\r\n", nIndex);
    TraceFailure(trace);
  }
  return name;
}

CString KcJovDatabase::JovTypeName(int nCode) {
  static const struct {
    int code;
    const char* name;
  } kNames[] = {{384, "DATE"},       {388, "TIME"},   {392, "TIMESTAMP"},      {404, "BLOB"},
                {408, "CLOB"},       {448, "VARCHAR"}, {452, "CHAR"},          {456, "LONGVARCHAR"},
                {464, "VARGRAPHIC"}, {468, "GRAPHIC"}, {472, "LONGVARGRAPHIC"}, {480, "FLOAT"},
                {484, "DECIMAL"},    {492, "BIGINT"},  {496, "INTEGER"},        {500, "SMALLINT"}};
  // An odd code is the nullable form of the even code below it.
  const int even = nCode & ~1;
  for (const auto& entry : kNames) {
    if (entry.code != even) continue;
    CString name = entry.name;
    if (nCode != even) name += "-YES";
    return name;
  }
  return "CHAR";
}

CStringArray* KcJovDatabase::GetColumnFacts(LONG nQueryId, LONG nColumnCount, VARTYPE vt, bool bTypes) {
  const CString trace = bTypes ? "Error issuing GetColumnDataTypes for query.\r\n"
                               : "Error issuing GetColumnLengths for query.\r\n";
  if (!server.HasServer() || nColumnCount < 1) {
    TraceFailure(trace);
    return nullptr;
  }
  ScopedVariant array;
  // The array is created here with one element per column and the element type of the request, and
  // the server fills it. From here on the ScopedVariant frees it on every way out.
  array.get().parray = SafeArrayCreateVector(vt, 0, static_cast<ULONG>(nColumnCount));
  if (array.get().parray == nullptr) AfxThrowMemoryException();
  array.get().vt = static_cast<VARTYPE>(VT_ARRAY | vt);
  const short answer =
      bTypes ? server.GetColumnDataTypes(nQueryId, &array) : server.GetColumnLengths(nQueryId, &array);
  // The reader is made after the call because it takes over the array pointer and bounds as they
  // are at that time.
  const ArrayReader reader(array.get());
  if (answer != 0 || !reader.IsArray()) {
    TraceFailure(trace);
    return nullptr;
  }
  // A server that answers another number of elements is read as far as both
  // go; the columns it left out are character columns of length 0.
  if (reader.Count() != nColumnCount) Trace("discrepency in column count.\r\n");
  auto* list = new CStringArray;
  list->SetSize(nColumnCount + 1);
  ScopedVariant element;
  for (LONG n = 0; n < nColumnCount; ++n) {
    LONG number = 0;
    // A number that cannot be read stays 0, which becomes the type "CHAR" or the length "0". With
    // 3 columns and an array of 2, entry 2 gets these values and entry 3, the extra one, stays an
    // empty text.
    if (n < reader.Count() && SUCCEEDED(reader.Get(n, element.get()))) number = ElementNumber(element.get());
    if (bTypes) {
      list->SetAt(n, n < reader.Count() ? JovTypeName(number) : CString("CHAR"));
    } else {
      CString text;
      text.Format("%d", number);
      list->SetAt(n, text);
    }
  }
  return list;
}

CStringArray* KcJovDatabase::GetJovColumnLengths(LONG nQueryId, LONG nColumnCount) {
  return GetColumnFacts(nQueryId, nColumnCount, VT_I4, false);
}

CStringArray* KcJovDatabase::GetJovFieldTypes(LONG nQueryId, LONG nColumnCount) {
  return GetColumnFacts(nQueryId, nColumnCount, VT_I2, true);
}

bool KcJovDatabase::GetJovColumnData(LONG nQueryId, short nIndex, CDBVariant& value) {
  // Cleared before anything can fail, so a false result leaves no value from an earlier row.
  value.Clear();
  if (!server.HasServer()) return false;
  ScopedVariant data;
  if (server.GetColumnValue(nQueryId, nIndex, &data) != 0) {
    TraceFailure("Error issuing GetColumnValue.\r\n");
    return false;
  }
  const VARIANT& v = data.get();
  switch (v.vt) {
    case VT_I2:
      value.m_dwType = DBVT_SHORT;
      value.m_iVal = v.iVal;
      return true;
    case VT_I4:
      value.m_dwType = DBVT_LONG;
      value.m_lVal = v.lVal;
      return true;
    case VT_R4:
      value.m_dwType = DBVT_SINGLE;
      value.m_fltVal = v.fltVal;
      return true;
    case VT_R8:
      value.m_dwType = DBVT_DOUBLE;
      value.m_dblVal = v.dblVal;
      return true;
    default:
      break;
  }
  // The variant owns this string and frees it when cleared. An empty value ends as an empty string
  // with a true result, unlike in GetJovMoveNext, where it reads "NULL".
  value.m_pstring = new CString;
  value.m_dwType = DBVT_STRING;
  if (v.vt == VT_BSTR) {
    *value.m_pstring = CString(korvane::ole::Utf8FromBstr(v.bstrVal));
  } else if (v.vt == VT_DATE) {
    // A date reaches the row as the ODBC text that the ODBC rowsets give.
    *value.m_pstring = OdbcDateTimeText(v.date);
  } else if (v.vt != VT_EMPTY) {
    CString trace;
    trace.Format("Unhandled VT_TYPE!(default case): vaDataValue.vt = %d setting to DBVT_STRING\r\n", v.vt);
    Trace(trace);
  }
  return true;
}

CStringArray* KcJovDatabase::GetJovMoveNext(LONG nQueryId, LONG nColumnCount) {
  if (!server.HasServer() || nColumnCount < 1) {
    TraceFailure("Error issuing FetchNextRow.\r\n");
    return nullptr;
  }
  ScopedVariant array;
  array.get().parray = SafeArrayCreateVector(VT_VARIANT, 0, static_cast<ULONG>(nColumnCount));
  if (array.get().parray == nullptr) AfxThrowMemoryException();
  array.get().vt = VT_ARRAY | VT_VARIANT;
  const short answer = server.FetchNextRow(nQueryId, &array);
  auto* list = new CStringArray;
  list->SetSize(nColumnCount + 1);
  // Three outcomes are told apart: -1 is the end of the rows and gives a list with the marker, 0
  // is a row, and anything else is a failure and gives null.
  if (answer == -1) {
    list->SetAt(0, "VT_EMPTY");
    return list;
  }
  const ArrayReader reader(array.get());
  if (answer != 0 || !reader.IsArray()) {
    delete list;
    TraceFailure("Error issuing FetchNextRow.\r\n");
    return nullptr;
  }
  if (reader.Count() != nColumnCount) Trace("discrepency in column count.\r\n");
  // Values are read as far as both the array and the list go.
  const LONG count = std::min(reader.Count(), nColumnCount);
  ScopedVariant element;
  for (LONG n = 0; n < count; ++n) {
    const HRESULT hr = reader.Get(n, element.get());
    CString text = "NULL";
    if (FAILED(hr))
      Trace(ElementFailure(hr));
    else
      ValueText(element.get(), text);
    list->SetAt(n, text);
  }
  return list;
}

bool KcJovDatabase::ListObjects(const CString& strOwner, short nMask, VARIANT& list) {
  if (!server.HasServer()) return false;
  const VARIANT empty = EmptyVariant();
  // An empty owner is sent as "%", the same pattern that is sent for the object name.
  return server.GetJovObjectList(strOwner.IsEmpty() ? CString("%") : strOwner, "%", nMask, &list, empty) == 0;
}

bool KcJovDatabase::ObjectInfo(const CString& strName, short nKind, short nFlag, CString& strText) {
  ScopedVariant result;
  if (!server.HasServer() || server.GetJovObjectInfo(strName, nKind, nFlag, &result) != 0) return false;
  CString text;
  ValueText(result.get(), text);
  // ValueText would turn an empty variant into "NULL"; it is made an empty text here so that
  // isValidSQLQuery can recognise a missing subtype. When the call fails, strText is left
  // untouched.
  strText = result.get().vt == VT_EMPTY ? CString() : text;
  return true;
}

bool KcJovDatabase::GetJovTableNames(const CString& strOwner, CStringArray& astrNames) {
  ScopedVariant list;
  if (!ListObjects(strOwner, JOVOBJ_TABLES, list.get())) {
    TraceFailure("GetJovObjectList(tables): Error in method\r\n");
    return false;
  }
  const ArrayReader reader(list.get());
  ScopedVariant element;
  for (LONG n = 0; n < reader.Count(); ++n) {
    CString name;
    if (FAILED(reader.Get(n, element.get())) || !ValueText(element.get(), name)) continue;
    CString owner, table, joined;
    ObjectInfo(name, JOVINFO_OWNER, 0, owner);
    ObjectInfo(name, JOVINFO_NAME, 0, table);
    // Quoting must come before the join, because BuildOwnerDotTable chooses its form by a leading
    // quote in the owner.
    QuoteJovName(owner);
    QuoteJovName(table);
    BuildOwnerDotTable(owner, table, joined);
    astrNames.Add(joined);
  }
  return true;
}

bool KcJovDatabase::GetJovQueryNames(const CString& strOwner, CStringArray& astrNames) {
  Trace("Entering GetJovQueryNames.\r\n");
  ScopedVariant list;
  if (!ListObjects(strOwner, JOVOBJ_QUERIES, list.get())) {
    TraceFailure("GetJovObjectList(queries): Error in method\r\n");
    return false;
  }
  if (list.get().vt == VT_EMPTY) {
    Trace("\r\nThis database does not contain any queries!\r\n");
    return true;
  }
  const ArrayReader reader(list.get());
  ScopedVariant element;
  for (LONG n = 0; n < reader.Count(); ++n) {
    CString name;
    if (FAILED(reader.Get(n, element.get())) || !ValueText(element.get(), name)) continue;
    // The subtype is asked of the server for each name, so the listing costs one more call per
    // query.
    if (isValidSQLQuery(name)) astrNames.Add(name);
  }
  return true;
}

bool KcJovDatabase::isValidSQLQuery(const CString& strName) {
  CString subtype;
  if (!ObjectInfo(strName, JOVINFO_SUBTYPE, 2, subtype)) {
    Trace("GetJovObjectInfo(RSI_SUBTYPE):Error in method\r\n");
    return false;
  }
  if (subtype.IsEmpty()) {
    Trace("GetJovObjectInfo(RSI_SUBTYPE):Returned empty result object vaResult\r\n");
    return false;
  }
  // The comparison is exact, so a subtype in another case or with other text excludes the query.
  return subtype == "SQL";
}

CString KcJovDatabase::GetJovQueryText(const CString& strOwnerAndName) {
  const CString text = server.HasServer() ? server.GetQueryText(strOwnerAndName) : CString();
  // An empty text is the only sign of failure; it is traced and then returned as it is.
  if (text.IsEmpty()) {
    CString trace;
    trace.Format("strOwnerAndName = %s\r\n", static_cast<LPCTSTR>(strOwnerAndName));
    TraceFailure(trace);
  }
  return text;
}

bool KcJovDatabase::GetJovTableColumns(const CString& strOwner, const CString& strTable, CStringArray& astrColumns) {
  LONG id = -1;
  try {
    id = GetJovQueryID("Select * from " + strOwner + "." + strTable);
  } catch (CException* e) {
    e->Delete();
    Trace("Caught exception executing Jov api code.\r\n");
    astrColumns.SetAtGrow(0, "Err1");
    return false;
  }
  if (id < 0) {
    Trace("didn't get a query ID.\r\n");
    return false;
  }
  // Preparing is enough to learn the columns; the query is never opened and no row is fetched.
  const LONG count = PrepareQuery(id) ? GetColumnCount(id, strTable) : 0;
  if (count < 1) return false;
  CStringArray* types = GetJovFieldTypes(id, count);
  CStringArray* lengths = GetJovColumnLengths(id, count);
  // Either list may be null while the other was allocated. Deleting a null pointer does nothing,
  // so both can be deleted without a test.
  if (types == nullptr || lengths == nullptr) {
    // Without the column facts there is nothing to describe.
    delete types;
    delete lengths;
    CommitJov();
    return false;
  }
  CStringArray names;
  names.SetSize(count);
  for (LONG n = 0; n < count; ++n) {
    short error = 0;
    // The names are read while the query is still in use, before the commit; what follows works on
    // local copies only.
    names[n] = GetJovFieldName(id, static_cast<short>(n), error);
  }
  CommitJov();
  for (LONG n = 0; n < count; ++n) {
    CString name = names[n];
    QuoteJovName(name);
    // Two columns might give ID__1__INTEGER__11__4__0__ and then "Name"__1__VARCHAR-YES__11__20,
    // the last one without the end mark.
    CString text = name + "__1__" + types->GetAt(n) + "__11__" + lengths->GetAt(n);
    if (n + 1 < count) text += "__0__";
    astrColumns.SetAtGrow(n, text);
  }
  delete types;
  delete lengths;
  return true;
}

void KcJovDatabase::BuildOwnerDotTable(const CString& strOwner, const CString& strTable, CString& strResult) {
  if (strOwner.IsEmpty() || strOwner[0] != '"') {
    strResult = strOwner + "." + strTable;
    return;
  }
  // A quoted owner gets a second closing quote, so that the studio finds
  // the owner of a quoted table at the quote-dot-quote between them.
  const int partner = strOwner.Find('"', 1);
  // The quoted owner "Sales" and table "Orders" give "Sales""."Orders", whereas the unquoted SALES
  // and ORDERS take the branch above and give SALES.ORDERS.
  if (partner == strOwner.GetLength() - 1)
    strResult = strOwner + "\"." + strTable;
  else
    strResult += strTable;
}

void QuoteJovName(CString& strName) {
  // A name that already has a quote is left alone, so a second call does not quote it again.
  // Orders differs from its upper-case form and becomes "Orders", while ORDERS stays bare.
  if (strName.Find('"') >= 0) return;
  CString upper = strName;
  upper.MakeUpper();
  if (upper != strName) strName = "\"" + strName + "\"";
}

namespace {

// Database and server name from the driver, each taken only when it answers.
void ReadDriverNames(HDBC hdbc, CString& strDatabase, CString* pServer) {
  std::string text;
  if (korvane::odbc::GetInfoText(hdbc, SQL_DATABASE_NAME, text, 254)) strDatabase = text.c_str();
  if (pServer != nullptr && korvane::odbc::GetInfoText(hdbc, SQL_SERVER_NAME, text, 254)) *pServer = text.c_str();
}

}  // namespace

void RecoverJovLoginParameters(HDBC hdbc, const CString& strConnect, CString& strDatabase, CString& strUser,
                               CString& strServer, CString& strDSN, CString& strPassword) {
  const KcJovConnectString parts(strConnect, true);
  // User, data source and password come from the connect string alone; only the database and
  // server names are asked of the driver.
  strUser = parts.GetUID();
  strDSN = parts.GetDSN();
  strPassword = parts.GetPWD();
  ReadDriverNames(hdbc, strDatabase, &strServer);
}

void GetJovDatabaseName(CDatabase* pDatabase, CString& strName) {
  if (pDatabase != nullptr) ReadDriverNames(pDatabase->m_hdbc, strName, nullptr);
}
