/*
 * Wraps the WinINet-style handle calls in MFC-style session, connection and file objects, and
 * splits URLs into service, server, object and port. A session opens the root handle, a connection
 * is opened under it, and the connection opens a request whose file object is then sent, queried
 * and read, in that order. Each object owns one handle, which Close releases and the destructor
 * releases if Close has not. Failures to open, send or read are thrown as a CInternetException
 * pointer, while option and header queries report failure by returning FALSE.
 */
#include "platform/inet/afx/afxinet.h"

#include <cctype>
#include <cstring>
#include <string>

#include "platform/inet/http_request.h"
#include "platform/kernel/errors.h"
#include "platform/kernel/handle_table.h"

IMPLEMENT_DYNAMIC(CInternetException, CException)
IMPLEMENT_DYNAMIC(CInternetSession, CObject)
IMPLEMENT_DYNAMIC(CInternetConnection, CObject)
IMPLEMENT_DYNAMIC(CHttpConnection, CInternetConnection)
IMPLEMENT_DYNAMIC(CHttpFile, CObject)

namespace {

// One known URL scheme; a port of 0 means the scheme has no default port.
struct Scheme {
  const char* name;
  DWORD service;
  INTERNET_PORT port;
};

// Names must be in lower case, since AfxParseURL lowers the URL's scheme before comparing. A
// well-formed scheme that is not listed still parses, with the unknown service and port 0 unless
// the URL names a port.
constexpr Scheme kSchemes[] = {
    {"http", AFX_INET_SERVICE_HTTP, INTERNET_DEFAULT_HTTP_PORT},
    {"https", AFX_INET_SERVICE_HTTPS, INTERNET_DEFAULT_HTTPS_PORT},
    {"ftp", AFX_INET_SERVICE_FTP, 21},
    {"gopher", AFX_INET_SERVICE_GOPHER, 70},
    {"file", AFX_INET_SERVICE_FILE, 0},
    {"mailto", AFX_INET_SERVICE_MAILTO, 0},
    {"news", AFX_INET_SERVICE_NEWS, 0},
    {"telnet", AFX_INET_SERVICE_TELNET, 23},
};

// The cast to unsigned char matters: tolower is undefined for the negative values a plain char can
// hold.
std::string Lower(std::string text) {
  for (char& c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return text;
}

}  // namespace

BOOL AfxParseURL(LPCTSTR pstrURL, DWORD& dwServiceType, CString& strServer, CString& strObject,
                 INTERNET_PORT& nPort) {
  dwServiceType = AFX_INET_SERVICE_UNK;
  if (pstrURL == nullptr) return FALSE;
  std::string url = pstrURL;
  while (!url.empty() && std::isspace(static_cast<unsigned char>(url.front()))) url.erase(0, 1);
  const size_t marker = url.find("://");
  if (marker == std::string::npos || marker == 0) return FALSE;
  const std::string scheme = Lower(url.substr(0, marker));
  for (char c : scheme)
    if (!std::isalnum(static_cast<unsigned char>(c)) && c != '+' && c != '-' && c != '.')
      return FALSE;
  INTERNET_PORT defaultPort = 0;
  for (const Scheme& known : kSchemes) {
    if (scheme == known.name) {
      dwServiceType = known.service;
      defaultPort = known.port;
    }
  }
  const size_t start = marker + 3;
  // The authority is cut off first, so that an '@' or ':' in the path or query is not taken for
  // user information or a port.
  size_t end = url.find_first_of("/?#", start);
  if (end == std::string::npos) end = url.size();
  std::string authority = url.substr(start, end - start);
  // User information is dropped up to the last '@', so "u:p@x@host" leaves "host".
  const size_t at = authority.rfind('@');
  if (at != std::string::npos) authority.erase(0, at + 1);
  std::string host = authority, port;
  // A bracketed IPv6 address has colons of its own, so the port is looked for only after the ']'.
  // "[::1]:8080" gives host "[::1]", brackets kept, and port "8080"; anything but a colon after
  // the bracket is refused.
  if (!authority.empty() && authority.front() == '[') {
    const size_t close = authority.find(']');
    if (close == std::string::npos) return FALSE;
    host = authority.substr(0, close + 1);
    if (close + 1 < authority.size()) {
      if (authority[close + 1] != ':') return FALSE;
      port = authority.substr(close + 2);
    }
  } else {
    // A second colon ends up in the port text and fails the digit check below; "host:" leaves the
    // port empty and the default stands.
    const size_t colon = authority.find(':');
    if (colon != std::string::npos) {
      host = authority.substr(0, colon);
      port = authority.substr(colon + 1);
    }
  }
  if (host.empty() && dwServiceType != AFX_INET_SERVICE_FILE) return FALSE;
  unsigned long number = defaultPort;
  if (!port.empty()) {
    // The limit of five digits keeps stoul within range, so it cannot throw; 70000 passes here and
    // is refused by the range check.
    if (port.size() > 5 || port.find_first_not_of("0123456789") != std::string::npos) return FALSE;
    number = std::stoul(port);
    if (number > 65535) return FALSE;
  }
  std::string object = url.substr(end);
  // (A new string, not insert(0, ...): g++ 12's -Wrestrict misreads the
  // insert in a release build.)
  if (object.empty() || object.front() != '/') object = "/" + object;
  strServer = host.c_str();
  strObject = CString(object.data(), static_cast<int>(object.size()));
  nPort = static_cast<INTERNET_PORT>(number);
  return TRUE;
}

CInternetException::CInternetException(DWORD dwError) : m_dwError(dwError) {}

BOOL CInternetException::GetErrorMessage(LPTSTR lpszError, UINT nMaxError,
                                         UINT* pnHelpContext) const {
  return korvane::afx::CopyMessage(korvane::InternetErrorText(m_dwError), lpszError, nMaxError,
                                   pnHelpContext);
}

// With a zero code the thread's last error is used, so call this straight after the failing call,
// before another can overwrite it. The exception is thrown by pointer, so handlers must catch a
// pointer and dispose of the object.
void AfxThrowInternetException(DWORD_PTR dwContext, DWORD dwError) {
  auto* exception = new CInternetException(dwError != 0 ? dwError : GetLastError());
  exception->m_dwContext = dwContext;
  throw exception;
}

CInternetSession::CInternetSession(LPCTSTR pstrAgent, DWORD_PTR dwContext, DWORD dwAccessType,
                                   LPCTSTR pstrProxyName, LPCTSTR pstrProxyBypass,
                                   DWORD dwFlags)
    : m_dwContext(dwContext) {
  m_hSession = InternetOpen(pstrAgent, dwAccessType, pstrProxyName, pstrProxyBypass, dwFlags);
  if (m_hSession == nullptr) AfxThrowInternetException(dwContext);
}

CInternetSession::~CInternetSession() { Close(); }

// Clearing the handle lets the destructor call Close again after an explicit one without closing
// the handle twice.
void CInternetSession::Close() {
  if (m_hSession != nullptr) InternetCloseHandle(m_hSession);
  m_hSession = nullptr;
}

// The value is passed as a DWORD, so only options of that size can be set here; the third argument
// is ignored.
BOOL CInternetSession::SetOption(DWORD dwOption, DWORD dwValue, DWORD) {
  return InternetSetOption(m_hSession, dwOption, &dwValue, sizeof dwValue);
}

BOOL CInternetSession::QueryOption(DWORD dwOption, DWORD& dwValue) const {
  DWORD length = sizeof dwValue;
  return InternetQueryOption(m_hSession, dwOption, &dwValue, &length);
}

// The caller owns the returned connection, which keeps a plain pointer to this session.
CHttpConnection* CInternetSession::GetHttpConnection(LPCTSTR pstrServer, INTERNET_PORT nPort,
                                                     LPCTSTR pstrUserName,
                                                     LPCTSTR pstrPassword) {
  return new CHttpConnection(this, pstrServer, 0, nPort, pstrUserName, pstrPassword, m_dwContext);
}

CHttpConnection* CInternetSession::GetHttpConnection(LPCTSTR pstrServer, DWORD dwFlags,
                                                     INTERNET_PORT nPort, LPCTSTR pstrUserName,
                                                     LPCTSTR pstrPassword) {
  return new CHttpConnection(this, pstrServer, dwFlags, nPort, pstrUserName, pstrPassword,
                             m_dwContext);
}

void CInternetSession::OnStatusCallback(DWORD_PTR, DWORD, LPVOID, DWORD) {}

// Only records its arguments; the derived constructor opens m_hConnection. The session is not
// owned and is not deleted with the connection.
CInternetConnection::CInternetConnection(CInternetSession* pSession, LPCTSTR pstrServer,
                                         INTERNET_PORT nPort, DWORD_PTR dwContext)
    : m_pSession(pSession), m_strServerName(pstrServer), m_nPort(nPort), m_dwContext(dwContext) {}

CInternetConnection::~CInternetConnection() { Close(); }

void CInternetConnection::Close() {
  if (m_hConnection != nullptr) InternetCloseHandle(m_hConnection);
  m_hConnection = nullptr;
}

CHttpConnection::CHttpConnection(CInternetSession* pSession, LPCTSTR pstrServer, DWORD dwFlags,
                                 INTERNET_PORT nPort, LPCTSTR pstrUserName, LPCTSTR pstrPassword,
                                 DWORD_PTR dwContext)
    : CInternetConnection(pSession, pstrServer, nPort, dwContext) {
  // The session is dereferenced for its handle, so it must not be null. If the throw below
  // happens, the base destructor still runs and finds no handle to close.
  m_hConnection = InternetConnect(*pSession, pstrServer, nPort, pstrUserName, pstrPassword,
                                  INTERNET_SERVICE_HTTP, dwFlags, dwContext);
  if (m_hConnection == nullptr) AfxThrowInternetException(dwContext);
}

// Creates the request without sending it; SendRequest does that. A null verb is recorded in the
// file object as "GET".
CHttpFile* CHttpConnection::OpenRequest(LPCTSTR pstrVerb, LPCTSTR pstrObjectName,
                                        LPCTSTR pstrReferer, DWORD_PTR dwContext,
                                        LPCTSTR* ppstrAcceptTypes, LPCTSTR pstrVersion,
                                        DWORD dwFlags) {
  HINTERNET hFile = HttpOpenRequest(m_hConnection, pstrVerb, pstrObjectName, pstrVersion,
                                    pstrReferer, ppstrAcceptTypes, dwFlags, dwContext);
  if (hFile == nullptr) AfxThrowInternetException(dwContext);
  return new CHttpFile(hFile, this, pstrVerb != nullptr ? pstrVerb : "GET", pstrObjectName,
                       dwContext);
}

CHttpFile* CHttpConnection::OpenRequest(int nVerb, LPCTSTR pstrObjectName, LPCTSTR pstrReferer,
                                        DWORD_PTR dwContext, LPCTSTR* ppstrAcceptTypes,
                                        LPCTSTR pstrVersion, DWORD dwFlags) {
  return OpenRequest(nVerb == HTTP_VERB_POST ? "POST" : "GET", pstrObjectName, pstrReferer,
                     dwContext, ppstrAcceptTypes, pstrVersion, dwFlags);
}

// Takes over hFile, which Close will release; the connection is only pointed to.
CHttpFile::CHttpFile(HINTERNET hFile, CHttpConnection* pConnection, LPCTSTR pstrVerb,
                     LPCTSTR pstrObject, DWORD_PTR dwContext)
    : m_hFile(hFile),
      m_pConnection(pConnection),
      m_strVerb(pstrVerb),
      m_strObject(pstrObject),
      m_dwContext(dwContext) {}

CHttpFile::~CHttpFile() { Close(); }

void CHttpFile::Close() {
  if (m_hFile != nullptr) InternetCloseHandle(m_hFile);
  m_hFile = nullptr;
}

// Acts on the request object behind the handle and does nothing if the lookup finds none. The
// handle stays open, so Close is still needed.
void CHttpFile::Abort() {
  if (auto request = korvane::LookupHandleAs<korvane::HttpRequest>(m_hFile)) request->Abort();
}

BOOL CHttpFile::SendRequest(LPCTSTR pstrHeaders, DWORD dwHeadersLen, LPVOID lpOptional,
                            DWORD dwOptionalLen) {
  // A zero length with headers given means they are null-terminated and measured here.
  if (pstrHeaders != nullptr && dwHeadersLen == 0)
    dwHeadersLen = static_cast<DWORD>(std::strlen(pstrHeaders));
  // Failure throws, so a caller never sees FALSE from this method.
  if (!HttpSendRequest(m_hFile, pstrHeaders, dwHeadersLen, lpOptional, dwOptionalLen))
    AfxThrowInternetException(m_dwContext);
  return TRUE;
}

BOOL CHttpFile::SendRequest(const CString& strHeaders, LPVOID lpOptional, DWORD dwOptionalLen) {
  return SendRequest(strHeaders.GetString(), static_cast<DWORD>(strHeaders.GetLength()),
                     lpOptional, dwOptionalLen);
}

// Returns the bytes actually read, which may be fewer than nCount; zero is a valid result, and
// only a failed call throws.
UINT CHttpFile::Read(void* lpBuf, UINT nCount) {
  DWORD read = 0;
  if (!InternetReadFile(m_hFile, lpBuf, nCount, &read)) AfxThrowInternetException(m_dwContext);
  return read;
}

BOOL CHttpFile::QueryInfoStatusCode(DWORD& dwStatusCode) const {
  return QueryInfo(HTTP_QUERY_STATUS_CODE | HTTP_QUERY_FLAG_NUMBER, dwStatusCode);
}

// Asks twice: the first call, without a buffer, must fail with ERROR_INSUFFICIENT_BUFFER and so
// yield the size needed. Any other error, such as a header that is not there, returns FALSE and
// leaves str untouched.
BOOL CHttpFile::QueryInfo(DWORD dwInfoLevel, CString& str, LPDWORD lpdwIndex) const {
  DWORD length = 0;
  if (HttpQueryInfo(m_hFile, dwInfoLevel, nullptr, &length, lpdwIndex) ||
      GetLastError() != ERROR_INSUFFICIENT_BUFFER)
    return FALSE;
  std::string buffer(length, '\0');
  if (!HttpQueryInfo(m_hFile, dwInfoLevel, buffer.data(), &length, lpdwIndex)) return FALSE;
  // After success the length no longer counts the terminator, so the string takes the text alone
  // and not the whole buffer.
  str = CString(buffer.data(), static_cast<int>(length));
  return TRUE;
}

// The number flag is added here, so callers may pass the bare header code; the answer arrives as a
// DWORD instead of text.
BOOL CHttpFile::QueryInfo(DWORD dwInfoLevel, DWORD& dwResult, LPDWORD lpdwIndex) const {
  DWORD length = sizeof dwResult;
  return HttpQueryInfo(m_hFile, dwInfoLevel | HTTP_QUERY_FLAG_NUMBER, &dwResult, &length,
                       lpdwIndex);
}

// The raw form: the caller supplies the buffer, and its length is passed by pointer so that it can
// be updated.
BOOL CHttpFile::QueryInfo(DWORD dwInfoLevel, LPVOID lpvBuffer, LPDWORD lpdwBufferLength,
                          LPDWORD lpdwIndex) const {
  return HttpQueryInfo(m_hFile, dwInfoLevel, lpvBuffer, lpdwBufferLength, lpdwIndex);
}

BOOL CHttpFile::SetOption(DWORD dwOption, DWORD dwValue, DWORD) {
  return InternetSetOption(m_hFile, dwOption, &dwValue, sizeof dwValue);
}

BOOL CHttpFile::QueryOption(DWORD dwOption, DWORD& dwValue) const {
  DWORD length = sizeof dwValue;
  return InternetQueryOption(m_hFile, dwOption, &dwValue, &length);
}
