/*
 * Collects the diagnostics of a connection and a statement into an exception and throws it.
 * AfxThrowDBException is the entry: it creates the object, lets it read the diagnostics, and fills
 * in a text for some codes when none came. Each diagnostic's message is split from its origin, and
 * its state is given the older name.
 */
#include "platform/odbc/db_exception.h"

#include <algorithm>
#include <cstring>

#include "platform/odbc/database.h"
#include "platform/odbc/odbc_calls.h"

IMPLEMENT_DYNAMIC(CDBException, CException)

CString OdbcTwoState(const CString& state) {
  // ODBC 3 renamed the states of the driver manager's "S1" class to "HY"
  // and moved a few others; the system matches the older names.
  static const struct {
    const char* three;
    const char* two;
  } kRenamed[] = {{"07009", "S1002"}, {"42S01", "S0001"}, {"42S02", "S0002"}, {"42S11", "S0011"},
                  {"42S12", "S0012"}, {"42S21", "S0021"}, {"42S22", "S0022"}, {"HYT00", "S1T00"}};
  for (const auto& entry : kRenamed)
    if (state == entry.three) return entry.two;
  // Other states of the class change only their first two characters: HY000 becomes S1000. The
  // table goes first because a state such as 07009 does not follow this rule.
  if (state.GetLength() == 5 && state.Left(2) == "HY") return "S1" + state.Mid(2);
  return state;
}

namespace {

// Splits "[unixODBC][Driver]text" into the origin "[unixODBC][Driver]" and the text.
void SplitOrigin(const std::string& message, CString& origin, CString& text) {
  size_t at = 0;
  while (at < message.size() && message[at] == '[') {
    const size_t end = message.find(']', at);
    // An opening bracket without its closing one belongs to the text, as does a bracket further on
    // in the message.
    if (end == std::string::npos) break;
    at = end + 1;
  }
  origin = CString(message.data(), static_cast<int>(at));
  text = CString(message.data() + at, static_cast<int>(message.size() - at));
}

}  // namespace

void CDBException::BuildErrorString(CDatabase* pdb, HSTMT hstmt) {
  const auto diagnostics = korvane::odbc::Diagnostics(pdb != nullptr ? pdb->m_hdbc : nullptr, hstmt);
  for (const auto& diagnostic : diagnostics) {
    CString origin;
    CString text;
    SplitOrigin(diagnostic.message, origin, text);
    // The texts are appended, so a second call on the same object adds to the first.
    m_strError += text + "\n";
    CString line;
    line.Format("State:%s,Native:%ld,Origin:%s\n", static_cast<LPCTSTR>(OdbcTwoState(diagnostic.state.c_str())),
                static_cast<long>(diagnostic.native), static_cast<LPCTSTR>(origin));
    m_strStateNativeOrigin += line;
  }
}

BOOL CDBException::GetErrorMessage(LPTSTR lpszError, UINT nMaxError, UINT* pnHelpContext) const {
  if (pnHelpContext != nullptr) *pnHelpContext = 0;
  if (lpszError == nullptr || nMaxError == 0) return FALSE;
  const CString message = m_strError + m_strStateNativeOrigin;
  // One character is kept for the terminator: with a limit of 10, a message of 25 characters is
  // cut to 9. The result is still TRUE then.
  const size_t count = std::min<size_t>(static_cast<size_t>(message.GetLength()), nMaxError - 1);
  std::memcpy(lpszError, message.GetString(), count);
  lpszError[count] = '\0';
  return !message.IsEmpty();
}

void AfxThrowDBException(RETCODE nRetCode, CDatabase* pdb, HSTMT hstmt) {
  auto* exception = new CDBException(nRetCode);
  if (nRetCode == AFX_SQL_ERROR_COLUMN_OUT_OF_RANGE) {
    exception->m_strError = "The column number is outside the result.\n";
  } else {
    exception->BuildErrorString(pdb, hstmt);
    // The driver's own messages take precedence, and for other codes the text stays empty.
    if (exception->m_strError.IsEmpty()) {
      if (nRetCode == SQL_NO_DATA)
        exception->m_strError = "No data was found.\n";
      else if (nRetCode == SQL_INVALID_HANDLE)
        exception->m_strError = "The handle is invalid.\n";
    }
  }
  throw exception;
}
