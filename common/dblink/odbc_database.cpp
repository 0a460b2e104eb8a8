#include "common/dblink/odbc_database.h"

#include <strings.h>

#include <algorithm>
#include <cctype>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>

#include "common/dblink/connect_string.h"
#include "common/dblink/dblink.h"
#include "common/dblink/sqlite_step_mode.h"
#include "resources/sharedres/rowsets.h"
#include "common/sspi/sspi.h"
#include "helpers/registry.h"
#include "platform/kernel/codepage.h"
#include "platform/odbc/odbc.h"
#include "platform/odbc/odbc_calls.h"

namespace odbc = korvane::odbc;

namespace {

constexpr int kCompletedConnectUnits = 512;

// The text after "KEY=" when the part starts with it (leading blanks and the
// key's case aside).
bool PartValue(const CString& strPart, LPCTSTR lpszKey, CString& strValue) {
  CString part = strPart;
  part.TrimLeft();
  const int keyLength = static_cast<int>(strlen(lpszKey));
  if (part.GetLength() < keyLength || part.Left(keyLength).CompareNoCase(lpszKey) != 0) return false;
  strValue = part.Mid(keyLength);
  return true;
}

// The class library's default C type of an SQL type, as the statement
// result sees it: the kind digit, or -1 for a binary type. Every type
// without a C type of its own (identifiers, intervals, a DBMS's own types)
// is read as the driver's text of it, as the rowsets read it.
int ResultKind(SWORD nSQLType) {
  switch (nSQLType) {
    case SQL_BIT:
    case SQL_TINYINT:
    case SQL_SMALLINT:
    case SQL_INTEGER:
      return 0;
    case SQL_REAL:
    case SQL_FLOAT:
    case SQL_DOUBLE:
      return 1;
    case SQL_DATE:
    case SQL_TIME:
    case SQL_TIMESTAMP:
    case SQL_TYPE_DATE:
    case SQL_TYPE_TIME:
    case SQL_TYPE_TIMESTAMP:
      return 2;
    case SQL_NUMERIC:
    case SQL_DECIMAL:
    case SQL_BIGINT:
    case SQL_CHAR:
    case SQL_VARCHAR:
    case SQL_LONGVARCHAR:
    case SQL_WCHAR:
    case SQL_WVARCHAR:
    case SQL_WLONGVARCHAR:
      return 3;
    case SQL_BINARY:
    case SQL_VARBINARY:
    case SQL_LONGVARBINARY:
      return -1;
    default:
      return 3;
  }
}

void storeResult(SWORD nSQLType, const char16_t* buffer, CString& strResult) {
  const int kind = ResultKind(nSQLType);
  if (kind < 0) {
    strResult.Empty();
    return;
  }
  const std::string value = korvane::Utf16ToUtf8(buffer);
  strResult.Format("%d%s%s", kind, kStatementResultSeparator, value.c_str());
}

// Raises a database exception with a text of its own.
[[noreturn]] void ThrowDBError(RETCODE nRetCode, const CString& strError) {
  auto* exception = new CDBException(nRetCode);
  exception->m_strError = strError + "\n";
  throw exception;
}

std::u16string Wide(const CString& text) { return korvane::Utf8ToUtf16(std::string_view(text, text.GetLength())); }

// The SQLite driver's StepAPI option (which hands rows over as SQLite steps
// to them) takes a statement that begins with WITH for a select: one that
// changes data and gives no rows is never run. Such a statement runs on a
// connection of its own without the option.
constexpr const char* kWithInTransaction =
    "A statement that begins with WITH and changes data cannot run inside a transaction on a SQLite data source "
    "with StepAPI on";

// The connect string's StepAPI part, from its key to its ";" (or the end);
// -1 when it has none.
int StepApiPart(const CString& strConnect, int& nEnd) {
  CString upper = strConnect;
  upper.MakeUpper();
  for (int start = 0; start < upper.GetLength();) {
    int end = upper.Find(';', start);
    if (end < 0) end = upper.GetLength();
    CString part = upper.Mid(start, end - start);
    part.TrimLeft();
    if (part.Left(8) == "STEPAPI=") {
      nEnd = end;
      return start;
    }
    start = end + 1;
  }
  return -1;
}

// The StepAPI part's value, trimmed; false when the string has none.
bool StepApiValue(const CString& strConnect, CString& strValue) {
  int nEnd = 0;
  const int nStart = StepApiPart(strConnect, nEnd);
  if (nStart < 0) return false;
  strValue = strConnect.Mid(nStart, nEnd - nStart);
  strValue = strValue.Mid(strValue.Find('=') + 1);
  strValue.Trim();
  return true;
}

// Whether the statement's first word (after blanks and comments) is WITH.
bool BeginsWithWith(const char* pszSQL) {
  const char* p = pszSQL;
  for (;;) {
    while (*p == ' ' || *p == '\t' || *p == '\r' || *p == '\n') ++p;
    if (p[0] == '-' && p[1] == '-') {
      while (*p != '\0' && *p != '\n') ++p;
    } else if (p[0] == '/' && p[1] == '*') {
      const char* end = std::strstr(p + 2, "*/");
      if (end == nullptr) return false;
      p = end + 2;
    } else {
      break;
    }
  }
  return strncasecmp(p, "with", 4) == 0 && !(std::isalnum(static_cast<unsigned char>(p[4])) || p[4] == '_');
}

}  // namespace

bool StepsThroughRows(const CString& strConnect) {
  CString strValue;
  return StepApiValue(strConnect, strValue) && !strValue.IsEmpty() && strValue != "0";
}

bool MakeSteppingConnectString(const CString& strConnect, CString& strStepping) {
  CString strValue;
  if (StepApiValue(strConnect, strValue) && !strValue.IsEmpty()) return false;
  CStringArray pieces;
  SplitConnectString(strConnect, pieces);
  for (int i = 0; i < pieces.GetSize(); ++i) {
    CString piece = pieces[i];
    piece.Trim();
    if (piece.Left(9).CompareNoCase("Database=") != 0) continue;
    CString strDatabase = piece.Mid(9);
    strDatabase.Trim();
    if (strDatabase.IsEmpty() || strDatabase == ":memory:" || strDatabase.Find("mode=memory") >= 0 ||
        strDatabase.Left(13) == "file::memory:")
      return false;
  }
  int nEnd = 0;
  const int nStart = StepApiPart(strConnect, nEnd);
  if (nStart >= 0) {
    strStepping = strConnect.Left(nStart) + "StepAPI=1" + strConnect.Mid(nEnd);
  } else {
    strStepping = strConnect;
    if (!strStepping.IsEmpty() && strStepping.Right(1) != ";") strStepping += ";";
    strStepping += "StepAPI=1";
  }
  return true;
}

RETCODE KcOdbcDatabase::CustomOpenEx(LPCTSTR lpszConnectString, DWORD dwOptions, HWND hWndParent) {
  m_bUpdatable = (dwOptions & openReadOnly) == 0;
  try {
    m_strConnect = lpszConnectString != nullptr ? lpszConnectString : "";
    AllocConnect(dwOptions);
    const RETCODE code = CustomConnect(dwOptions, hWndParent);
    if (code == SQL_SUCCESS || code == SQL_SUCCESS_WITH_INFO) {
      VerifyConnect();
      GetConnectInfo();
    }
    return code;
  } catch (CException*) {
    Free();
    throw;
  }
}

RETCODE KcOdbcDatabase::CustomConnect(DWORD dwOptions, HWND /*hWndParent*/) {
  // No driver shows a dialog here, so the dialog parent is only a formality
  // of the completion: the driver manager is never handed one.
  unsigned short completion = SQL_DRIVER_COMPLETE;
  if ((dwOptions & noOdbcDialog) != 0)
    completion = SQL_DRIVER_NOPROMPT;
  else if ((dwOptions & forceOdbcDialog) != 0)
    completion = SQL_DRIVER_PROMPT;

  CString domain;
  CString user;
  CString password;
  CString completed;
  CString trustedError;
  RETCODE code;
  if (NeedImpersonation(domain, user, password))
    code = TrustedConnect(domain, user, password, completion, completed, trustedError);
  else
    code = DriverConnect(completion, completed);

  if (code == SQL_NO_DATA) {
    Free();
    return SQL_NO_DATA;
  }
  if (!Check(code)) {
    if (!trustedError.IsEmpty()) ThrowDBError(code, trustedError);
    ThrowDBException(code);
  }
  SetConnected(true);
  m_strConnect = completed;
  return code;
}

RETCODE KcOdbcDatabase::DriverConnect(unsigned short nCompletion, CString& strCompleted) {
  std::string completed;
  const RETCODE code = odbc::DriverConnect(m_hdbc, nullptr, std::string(m_strConnect, m_strConnect.GetLength()),
                                           completed, kCompletedConnectUnits, nCompletion);
  strCompleted = CString(completed.data(), static_cast<int>(completed.size()));
  return code;
}

RETCODE KcOdbcDatabase::TrustedConnect(const CString& strDomain, const CString& strUser,
                                       const CString& strPassword, unsigned short nCompletion,
                                       CString& strCompleted, CString& strError) {
  std::unique_ptr<sspi::SspiServer> server;
  std::unique_ptr<sspi::SspiClient> client;
  uint8_t* clientToken = nullptr;
  uint8_t* serverToken = nullptr;
  RETCODE code = SQL_ERROR;
  try {
    sspi::SspiInitialize();
    server = std::make_unique<sspi::SspiServer>(sspi::SspiPackage(u"NTLM"));
    client = std::make_unique<sspi::SspiClient>(sspi::SspiPackage(u"NTLM"));
    server->AcquireCredentials();
    const std::u16string domain = Wide(strDomain);
    const std::u16string user = Wide(strUser);
    const std::u16string password = Wide(strPassword);
    client->SetCredentials(domain.c_str(), user.c_str(), password.c_str());
    clientToken = client->Initialize(nullptr);
    for (;;) {
      serverToken = server->Accept(clientToken);
      sspi::FreeToken(clientToken);
      clientToken = nullptr;
      if (server->GetState() == sspi::Authenticated) {
        // The connect runs in the client's security context, and the thread
        // goes back to its own whether or not the connect succeeded.
        server->Impersonate();
        try {
          code = DriverConnect(nCompletion, strCompleted);
        } catch (...) {
          server->Revert();
          throw;
        }
        server->Revert();
        break;
      }
      if (server->GetState() == sspi::Denied) {
        strError = sspi::SspiException(__FILE__, __LINE__, sspi::SspiException::ErrorAuthFailed).GetText();
        break;
      }
      clientToken = client->Initialize(serverToken);
      sspi::FreeToken(serverToken);
      serverToken = nullptr;
    }
  } catch (sspi::SspiException* e) {
    if (e->GetKind() == sspi::SspiException::ErrorNoLibrary ||
        e->GetKind() == sspi::SspiException::ErrorNoSecurityInterface)
      KcDblink::LoadStringW(IDS_TRUSTED_LOGIN_UNAVAILABLE, strError);
    else
      strError = e->GetText();
    delete e;
    code = SQL_ERROR;
  }
  sspi::FreeToken(clientToken);
  sspi::FreeToken(serverToken);
  return code;
}

bool KcOdbcDatabase::NeedImpersonation(CString& strDomain, CString& strUser, CString& strPassword) const {
  bool answer = false;
  const KcRegistry machine(HKEY_LOCAL_MACHINE);
  int start = 0;
  const CString& connect = m_strConnect;
  while (start <= connect.GetLength()) {
    int end = connect.Find(';', start);
    if (end < 0) end = connect.GetLength();
    const CString part = connect.Mid(start, end - start);
    start = end + 1;
    CString value;
    if (PartValue(part, "DSN=", value)) {
      CString driver;
      if (!machine.GetStringValue("SOFTWARE\\ODBC\\ODBC.INI\\ODBC Data Sources", value, driver) ||
          driver.CompareNoCase("SQL Server") != 0)
        return answer;
      CString trusted;
      if (!machine.GetStringValue("SOFTWARE\\ODBC\\ODBC.INI\\" + value, "Trusted_Connection", trusted) ||
          trusted.CompareNoCase("Yes") != 0)
        return answer;
      answer = true;
    } else if (PartValue(part, "UID=", value)) {
      const int slash = value.Find('\\');
      if (slash >= 0) {
        strDomain = value.Left(slash);
        strUser = value.Mid(slash + 1);
      } else {
        strDomain = ".";
        strUser = value;
      }
    } else if (PartValue(part, "PWD=", value)) {
      strPassword = value;
      break;
    }
  }
  return answer;
}

void KcOdbcDatabase::ExecuteSQL(LPCTSTR lpszSQL, CString& strResult) {
  HSTMT hstmt = nullptr;
  RETCODE code = odbc::AllocStatement(m_hdbc, &hstmt);
  if (!Check(code) || hstmt == nullptr) ThrowDBException(code == SQL_SUCCESS ? SQL_ERROR : code);
  try {
    OnSetOptions(hstmt);
    BindParameters(hstmt);
    do {
      code = odbc::ExecDirect(hstmt, lpszSQL != nullptr ? lpszSQL : "", odbc::ConnectionTextForm(m_hdbc));
    } while (code == SQL_STILL_EXECUTING);
    if (code == SQL_NEED_DATA) code = SendDataAtExecution(hstmt);
    if (!Check(code)) ThrowDBException(code, hstmt);
    short columns = 0;
    do {
      code = odbc::NumResultCols(hstmt, columns);
    } while (code == SQL_STILL_EXECUTING);
    if (!Check(code)) ThrowDBException(code, hstmt);
    if (columns == 0 && lpszSQL != nullptr && StepsThroughRows(m_strConnect) && BeginsWithWith(lpszSQL)) {
      odbc::FreeStatement(hstmt, SQL_DROP);
      hstmt = nullptr;
      ExecuteWithoutSteps(lpszSQL, strResult);
      return;
    }
    if (columns >= 1) {
      int64_t type = 0;
      odbc::ColAttributeNumber(hstmt, 1, SQL_DESC_TYPE, type);
      // 100 bytes for the driver: 49 characters and the terminator.
      char16_t buffer[51] = {};
      odbc::BindCol(hstmt, 1, SQL_C_WCHAR, buffer, 100, nullptr);
      do {
        code = odbc::FetchNext(hstmt);
      } while (code == SQL_STILL_EXECUTING);
      buffer[50] = u'\0';
      storeResult(static_cast<SWORD>(type), buffer, strResult);
    }
  } catch (CException*) {
    if (hstmt != nullptr) {
      odbc::Cancel(hstmt);
      odbc::FreeStatement(hstmt, SQL_DROP);
    }
    throw;
  }
  odbc::FreeStatement(hstmt, SQL_DROP);
}

void KcOdbcDatabase::ExecuteWithoutSteps(LPCTSTR lpszSQL, CString& strResult) {
  uint32_t autocommit = SQL_AUTOCOMMIT_ON;
  if (Check(odbc::GetConnectionAttribute(m_hdbc, SQL_ATTR_AUTOCOMMIT, autocommit)) && autocommit == SQL_AUTOCOMMIT_OFF)
    ThrowDBError(SQL_ERROR, kWithInTransaction);
  int nEnd = 0;
  const int nStart = StepApiPart(m_strConnect, nEnd);
  const CString strConnect = m_strConnect.Left(nStart) + "StepAPI=0" + m_strConnect.Mid(nEnd);
  KcOdbcDatabase companion;
  companion.SetParams(m_pParams);
  companion.CustomOpenEx(strConnect, noOdbcDialog);
  companion.ExecuteSQL(lpszSQL, strResult);
}

void KcSqlParams::AddText(const CString& strText) {
  Value value;
  value.kind = Kind::Text;
  value.text = strText;
  value.wide = korvane::Utf8ToUtf16(std::string_view(strText.GetString(), strText.GetLength()));
  m_values.push_back(value);
}

void KcSqlParams::AddNull() { m_values.push_back(Value{}); }

void KcSqlParams::AddInteger(int32_t nValue) {
  Value value;
  value.kind = Kind::Integer;
  value.number = nValue;
  m_values.push_back(value);
}

void KcSqlParams::AddReal(double dValue) {
  Value value;
  value.kind = Kind::Real;
  value.real = dValue;
  m_values.push_back(value);
}

void KcSqlParams::MoveLastTo(int nIndex) {
  if (m_values.empty() || nIndex < 0 || nIndex >= GetCount()) return;
  std::rotate(m_values.begin() + nIndex, m_values.end() - 1, m_values.end());
}

bool KcSqlParams::operator==(const KcSqlParams& other) const {
  if (m_values.size() != other.m_values.size()) return false;
  for (size_t i = 0; i < m_values.size(); ++i) {
    const Value& one = m_values[i];
    const Value& two = other.m_values[i];
    if (one.kind != two.kind) return false;
    switch (one.kind) {
      case Kind::Text:
      case Kind::File:
        if (one.text != two.text) return false;
        break;
      case Kind::Integer:
        if (one.number != two.number) return false;
        break;
      case Kind::Real:
        if (!(one.real == two.real)) return false;
        break;
      case Kind::Null: break;
    }
  }
  return true;
}

bool KcSelectParams::IsEmpty() const {
  auto empty = [](const std::vector<KcSqlParams>& sets) {
    return std::all_of(sets.begin(), sets.end(), [](const KcSqlParams& set) { return set.IsEmpty(); });
  };
  return select.IsEmpty() && empty(setup) && empty(cleanup);
}

bool KcSelectParams::operator==(const KcSelectParams& other) const {
  auto same = [](const std::vector<KcSqlParams>& one, const std::vector<KcSqlParams>& two) {
    static const KcSqlParams none;
    for (size_t i = 0; i < std::max(one.size(), two.size()); ++i)
      if (!((i < one.size() ? one[i] : none) == (i < two.size() ? two[i] : none))) return false;
    return true;
  };
  return select == other.select && same(setup, other.setup) && same(cleanup, other.cleanup);
}

KcSqlParams* KcSelectParams::At(std::vector<KcSqlParams>& sets, int nIndex) {
  return nIndex >= 0 && static_cast<size_t>(nIndex) < sets.size() ? &sets[static_cast<size_t>(nIndex)] : nullptr;
}

void KcSqlParams::AddFile(const CString& strFileName) {
  Value value;
  value.kind = Kind::File;
  value.text = strFileName;
  m_values.push_back(value);
}

CString KcSqlParams::Describe(int nIndex) const {
  const Value& value = GetAt(nIndex);
  CString strText;
  switch (value.kind) {
    case Kind::Text: {
      CString strQuoted = value.text;
      strQuoted.Replace("'", "''");
      strText = "'" + strQuoted + "'";
      break;
    }
    case Kind::Null: strText = "NULL"; break;
    case Kind::Integer: strText.Format("%d", value.number); break;
    case Kind::Real: strText.Format("%.17g", value.real); break;
    case Kind::File: strText = "file(" + value.text + ")"; break;
  }
  return strText;
}

void KcOdbcDatabase::BindParameters(HSTMT hstmt) {
  if (m_pParams == nullptr) return;
  for (size_t i = 0; i < m_pParams->m_values.size(); ++i) {
    KcSqlParams::Value& value = m_pParams->m_values[i];
    const auto nNumber = static_cast<unsigned short>(i + 1);
    RETCODE code = SQL_SUCCESS;
    switch (value.kind) {
      case KcSqlParams::Kind::Text:
        value.indicator = static_cast<SQLLEN>(value.wide.size() * sizeof(char16_t));
        code = odbc::BindParameter(hstmt, nNumber, SQL_PARAM_INPUT, SQL_C_WCHAR, SQL_WVARCHAR,
                                   std::max<size_t>(value.wide.size(), 1), 0, value.wide.data(), value.indicator,
                                   reinterpret_cast<int64_t*>(&value.indicator));
        break;
      case KcSqlParams::Kind::Null:
        value.indicator = SQL_NULL_DATA;
        code = odbc::BindParameter(hstmt, nNumber, SQL_PARAM_INPUT, SQL_C_WCHAR, SQL_WVARCHAR, 1, 0, nullptr, 0,
                                   reinterpret_cast<int64_t*>(&value.indicator));
        break;
      case KcSqlParams::Kind::Integer:
        value.indicator = 0;
        code = odbc::BindParameter(hstmt, nNumber, SQL_PARAM_INPUT, SQL_C_SLONG, SQL_INTEGER, 0, 0, &value.number, 0,
                                   reinterpret_cast<int64_t*>(&value.indicator));
        break;
      case KcSqlParams::Kind::Real:
        value.indicator = 0;
        code = odbc::BindParameter(hstmt, nNumber, SQL_PARAM_INPUT, SQL_C_DOUBLE, SQL_DOUBLE, 0, 0, &value.real, 0,
                                   reinterpret_cast<int64_t*>(&value.indicator));
        break;
      case KcSqlParams::Kind::File: {
        std::error_code error;
        const auto nSize = std::filesystem::file_size(std::string(value.text.GetString(), value.text.GetLength()),
                                                       error);
        if (error) AfxThrowFileException(CFileException::OsErrorToException(error.value()), -1, value.text);
        value.indicator = SQL_LEN_DATA_AT_EXEC(static_cast<SQLLEN>(nSize));
        // The token handed back at execution is the value's own address.
        code = odbc::BindParameter(hstmt, nNumber, SQL_PARAM_INPUT, SQL_C_BINARY, SQL_VARBINARY,
                                   std::max<uintmax_t>(nSize, 1), 0, &value, 0,
                                   reinterpret_cast<int64_t*>(&value.indicator));
        break;
      }
    }
    if (!Check(code)) ThrowDBException(code, hstmt);
  }
}

RETCODE KcOdbcDatabase::SendDataAtExecution(HSTMT hstmt) {
  for (;;) {
    void* pToken = nullptr;
    RETCODE code = odbc::ParamData(hstmt, &pToken);
    while (code == SQL_STILL_EXECUTING) code = odbc::ParamData(hstmt, &pToken);
    if (code != SQL_NEED_DATA) return code;
    const auto* pValue = static_cast<const KcSqlParams::Value*>(pToken);
    std::ifstream file(std::string(pValue->text.GetString(), pValue->text.GetLength()), std::ios::binary);
    if (!file) {
      odbc::Cancel(hstmt);
      AfxThrowFileException(CFileException::OsErrorToException(errno), -1, pValue->text);
    }
    std::vector<char> buffer(1 << 20);
    bool bSent = false;
    while (file.read(buffer.data(), static_cast<std::streamsize>(buffer.size())) || file.gcount() > 0) {
      bSent = true;
      const RETCODE put = odbc::PutData(hstmt, buffer.data(), file.gcount());
      if (!Check(put)) ThrowDBException(put, hstmt);
    }
    // An empty file still gives the column its (empty) value.
    if (!bSent) {
      const RETCODE put = odbc::PutData(hstmt, buffer.data(), 0);
      if (!Check(put)) ThrowDBException(put, hstmt);
    }
  }
}

void RecoverLoginParameters(HDBC hdbc, const CString& strConnect, CString& strDatabase, CString& strUser,
                            CString& strServer, CString& strDSN, CString& strPassword) {
  const KcODBCConnectString parts(strConnect, true);
  strUser = parts.GetUID();
  strDSN = parts.GetDSN();
  strPassword = parts.GetPWD();
  std::string text;
  if (odbc::GetInfoText(hdbc, SQL_DATABASE_NAME, text, 127)) strDatabase = text.c_str();
  if (odbc::GetInfoText(hdbc, SQL_SERVER_NAME, text, 127)) strServer = text.c_str();
}

void GetDatabaseName(CDatabase* pDatabase, CString& strName) {
  std::string text;
  if (pDatabase != nullptr && odbc::GetInfoText(pDatabase->m_hdbc, SQL_DATABASE_NAME, text, 127))
    strName = text.c_str();
}
