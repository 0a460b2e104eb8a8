// The Internet calls over sessions and requests in the kernel's handle table.
#include <cstring>
#include <string>

#include "platform/inet/http_request.h"
#include "platform/inet/url_request.h"
#include "platform/inet/wininet.h"
#include "platform/kernel/errors.h"

using korvane::HttpConnection;
using korvane::HttpRequest;
using korvane::InternetSession;
using korvane::UrlRequest;

namespace {

constexpr char kDefaultAgent[] = "Korvane";

BOOL Fail(DWORD error) {
  SetLastError(error);
  return FALSE;
}

// Copies text and its zero byte into a buffer of *length bytes; the length
// without the zero byte goes back, or the size needed when it does not fit.
BOOL CopyText(const std::string& text, LPVOID buffer, LPDWORD length) {
  if (length == nullptr) return Fail(ERROR_INVALID_PARAMETER);
  const DWORD needed = static_cast<DWORD>(text.size() + 1);
  if (buffer == nullptr || *length < needed) {
    *length = needed;
    return Fail(ERROR_INSUFFICIENT_BUFFER);
  }
  std::memcpy(buffer, text.c_str(), needed);
  *length = needed - 1;
  return TRUE;
}

BOOL CopyNumber(DWORD number, LPVOID buffer, LPDWORD length) {
  if (length == nullptr) return Fail(ERROR_INVALID_PARAMETER);
  if (buffer == nullptr || *length < sizeof number) {
    *length = sizeof number;
    return Fail(ERROR_INSUFFICIENT_BUFFER);
  }
  std::memcpy(buffer, &number, sizeof number);
  *length = sizeof number;
  return TRUE;
}

}  // namespace

HINTERNET InternetOpenA(LPCSTR lpszAgent, DWORD dwAccessType, LPCSTR lpszProxy, LPCSTR, DWORD) {
  korvane::SessionSettings settings;
  settings.agent = lpszAgent != nullptr && *lpszAgent != '\0' ? lpszAgent : kDefaultAgent;
  switch (dwAccessType) {
    case INTERNET_OPEN_TYPE_PRECONFIG:
      break;
    case INTERNET_OPEN_TYPE_DIRECT:
      settings.direct = true;
      break;
    case INTERNET_OPEN_TYPE_PROXY:
      if (lpszProxy == nullptr || *lpszProxy == '\0') {
        SetLastError(ERROR_INVALID_PARAMETER);
        return nullptr;
      }
      settings.proxy = lpszProxy;
      break;
    default:
      SetLastError(ERROR_INVALID_PARAMETER);
      return nullptr;
  }
  settings.limits = korvane::DownloadLimits::FromSettings();
  HANDLE handle = korvane::InsertHandle(std::make_shared<InternetSession>(std::move(settings)));
  if (handle == nullptr) SetLastError(ERROR_NOT_ENOUGH_MEMORY);
  return handle;
}

HINTERNET InternetOpenUrlA(HINTERNET hInternet, LPCSTR lpszUrl, LPCSTR lpszHeaders,
                           DWORD dwHeadersLength, DWORD, DWORD_PTR) {
  auto session = korvane::LookupHandleAs<InternetSession>(hInternet);
  if (session == nullptr) {
    SetLastError(korvane::LookupHandle(hInternet) != nullptr ? ERROR_INTERNET_INCORRECT_HANDLE_TYPE
                                                             : ERROR_INVALID_HANDLE);
    return nullptr;
  }
  if (lpszUrl == nullptr ||
      (lpszHeaders != nullptr && *lpszHeaders != '\0' && dwHeadersLength != 0)) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return nullptr;
  }
  DWORD error = ERROR_SUCCESS;
  auto request = UrlRequest::Open(lpszUrl, session->Settings(), &error);
  if (request == nullptr) {
    SetLastError(error);
    return nullptr;
  }
  HANDLE handle = korvane::InsertHandle(request);
  if (handle == nullptr) SetLastError(ERROR_NOT_ENOUGH_MEMORY);
  return handle;
}

BOOL InternetReadFile(HINTERNET hFile, LPVOID lpBuffer, DWORD dwNumberOfBytesToRead,
                      LPDWORD lpdwNumberOfBytesRead) {
  auto request = korvane::TransferOfHandle(hFile);
  if (request == nullptr) return FALSE;
  if (lpdwNumberOfBytesRead == nullptr || (lpBuffer == nullptr && dwNumberOfBytesToRead != 0))
    return Fail(ERROR_INVALID_PARAMETER);
  DWORD error = ERROR_SUCCESS;
  if (!request->Read(lpBuffer, dwNumberOfBytesToRead, lpdwNumberOfBytesRead, &error))
    return Fail(error);
  return TRUE;
}

BOOL HttpQueryInfoA(HINTERNET hRequest, DWORD dwInfoLevel, LPVOID lpBuffer,
                    LPDWORD lpdwBufferLength, LPDWORD) {
  auto request = korvane::TransferOfHandle(hRequest);
  if (request == nullptr) return FALSE;
  const bool asNumber = (dwInfoLevel & HTTP_QUERY_FLAG_NUMBER) != 0;
  std::string text;
  long long number = -1;
  switch (dwInfoLevel & ~HTTP_QUERY_FLAG_NUMBER) {
    case HTTP_QUERY_STATUS_CODE:
      number = request->StatusCode();
      if (number == 0) return Fail(ERROR_HTTP_HEADER_NOT_FOUND);
      break;
    case HTTP_QUERY_CONTENT_LENGTH:
      number = request->ContentLength();
      if (number < 0) return Fail(ERROR_HTTP_HEADER_NOT_FOUND);
      break;
    case HTTP_QUERY_CONTENT_TYPE:
      if (asNumber) return Fail(ERROR_INVALID_PARAMETER);
      text = request->ContentType();
      if (text.empty()) return Fail(ERROR_HTTP_HEADER_NOT_FOUND);
      return CopyText(text, lpBuffer, lpdwBufferLength);
    case HTTP_QUERY_RAW_HEADERS_CRLF:
      if (asNumber) return Fail(ERROR_INVALID_PARAMETER);
      return CopyText(request->RawHeaders(), lpBuffer, lpdwBufferLength);
    default:
      return Fail(ERROR_INVALID_PARAMETER);
  }
  if (asNumber) {
    if (number > 0xFFFFFFFFll) return Fail(ERROR_INVALID_PARAMETER);
    return CopyNumber(static_cast<DWORD>(number), lpBuffer, lpdwBufferLength);
  }
  return CopyText(std::to_string(number), lpBuffer, lpdwBufferLength);
}

BOOL InternetCloseHandle(HINTERNET hInternet) {
  auto object = korvane::LookupHandle(hInternet);
  if (std::dynamic_pointer_cast<InternetSession>(object) == nullptr &&
      std::dynamic_pointer_cast<UrlRequest>(object) == nullptr &&
      std::dynamic_pointer_cast<HttpConnection>(object) == nullptr &&
      std::dynamic_pointer_cast<HttpRequest>(object) == nullptr)
    return Fail(ERROR_INVALID_HANDLE);
  // A request closed while another thread waits on its transfer ends it:
  // that thread's send or read fails as cancelled.
  if (auto request = std::dynamic_pointer_cast<HttpRequest>(object)) request->Abort();
  korvane::RemoveHandle(hInternet);
  return TRUE;
}

BOOL InternetCanonicalizeUrlA(LPCSTR lpszUrl, LPSTR lpszBuffer, LPDWORD lpdwBufferLength,
                              DWORD dwFlags) {
  if (lpszUrl == nullptr || lpdwBufferLength == nullptr || dwFlags != 0)
    return Fail(ERROR_INVALID_PARAMETER);
  std::string canonical;
  DWORD error = ERROR_SUCCESS;
  if (!korvane::CanonicalWebUrl(lpszUrl, &canonical, &error)) return Fail(error);
  return CopyText(canonical, lpszBuffer, lpdwBufferLength);
}

HINTERNET InternetConnectA(HINTERNET hInternet, LPCSTR lpszServerName, WORD nServerPort,
                           LPCSTR lpszUserName, LPCSTR lpszPassword, DWORD dwService, DWORD,
                           DWORD_PTR) {
  auto session = korvane::LookupHandleAs<InternetSession>(hInternet);
  if (session == nullptr) {
    SetLastError(ERROR_INVALID_HANDLE);
    return nullptr;
  }
  if (lpszServerName == nullptr || *lpszServerName == '\0' || dwService != INTERNET_SERVICE_HTTP) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return nullptr;
  }
  auto connection = std::make_shared<HttpConnection>(
      session, lpszServerName, nServerPort, lpszUserName != nullptr ? lpszUserName : "",
      lpszPassword != nullptr ? lpszPassword : "");
  HANDLE handle = korvane::InsertHandle(connection);
  if (handle == nullptr) SetLastError(ERROR_NOT_ENOUGH_MEMORY);
  return handle;
}

HINTERNET HttpOpenRequestA(HINTERNET hConnect, LPCSTR lpszVerb, LPCSTR lpszObjectName, LPCSTR,
                           LPCSTR, LPCSTR*, DWORD dwFlags, DWORD_PTR) {
  auto connection = korvane::LookupHandleAs<HttpConnection>(hConnect);
  if (connection == nullptr) {
    SetLastError(korvane::LookupHandle(hConnect) != nullptr ? ERROR_INTERNET_INCORRECT_HANDLE_TYPE
                                                             : ERROR_INVALID_HANDLE);
    return nullptr;
  }
  const std::string verb = lpszVerb != nullptr && *lpszVerb != '\0' ? lpszVerb : "GET";
  // The method goes into the request line as it stands: only a token.
  if (verb.find_first_of(" \t\r\n") != std::string::npos) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return nullptr;
  }
  const std::string object = lpszObjectName != nullptr ? lpszObjectName : "/";
  if (object.find_first_of(" \r\n") != std::string::npos) {
    SetLastError(ERROR_INTERNET_INVALID_URL);
    return nullptr;
  }
  auto request = std::make_shared<HttpRequest>(connection, verb, object,
                                               (dwFlags & INTERNET_FLAG_SECURE) != 0);
  HANDLE handle = korvane::InsertHandle(request);
  if (handle == nullptr) SetLastError(ERROR_NOT_ENOUGH_MEMORY);
  return handle;
}

BOOL HttpSendRequestA(HINTERNET hRequest, LPCSTR lpszHeaders, DWORD dwHeadersLength,
                      LPVOID lpOptional, DWORD dwOptionalLength) {
  auto request = korvane::LookupHandleAs<HttpRequest>(hRequest);
  if (request == nullptr) return Fail(ERROR_INVALID_HANDLE);
  if (lpOptional == nullptr && dwOptionalLength != 0) return Fail(ERROR_INVALID_PARAMETER);
  std::string headers;
  if (lpszHeaders != nullptr)
    headers = dwHeadersLength == static_cast<DWORD>(-1) ? std::string(lpszHeaders)
                                                       : std::string(lpszHeaders, dwHeadersLength);
  const std::string body = lpOptional != nullptr
                               ? std::string(static_cast<const char*>(lpOptional), dwOptionalLength)
                               : std::string();
  DWORD error = ERROR_SUCCESS;
  if (!request->Send(headers, body, lpOptional != nullptr, &error)) return Fail(error);
  return TRUE;
}

BOOL InternetSetOptionA(HINTERNET hInternet, DWORD dwOption, LPVOID lpBuffer,
                        DWORD dwBufferLength) {
  if (lpBuffer == nullptr || dwBufferLength < sizeof(DWORD)) return Fail(ERROR_INVALID_PARAMETER);
  DWORD value = 0;
  std::memcpy(&value, lpBuffer, sizeof value);
  auto object = korvane::LookupHandle(hInternet);
  if (object == nullptr) return Fail(ERROR_INVALID_HANDLE);
  if (dwOption == INTERNET_OPTION_SECURITY_FLAGS) {
    auto request = std::dynamic_pointer_cast<HttpRequest>(object);
    if (request == nullptr) return Fail(ERROR_INTERNET_INCORRECT_HANDLE_TYPE);
    // Certificate checks are never switched off: the flags that ignore
    // them trust only the certificate the user accepted when shown.
    if ((value & ~SECURITY_FLAG_SECURE) == 0) return TRUE;
    if (!request->TrustAcceptedCertificate()) return Fail(ERROR_INTERNET_SEC_CERT_ERRORS);
    return TRUE;
  }
  auto session = std::dynamic_pointer_cast<InternetSession>(object);
  if (session == nullptr) return Fail(ERROR_INTERNET_INCORRECT_HANDLE_TYPE);
  korvane::InternetTimeouts timeouts = session->Settings().timeouts;
  switch (dwOption) {
    case INTERNET_OPTION_CONNECT_TIMEOUT:
      timeouts.connect = value;
      break;
    case INTERNET_OPTION_SEND_TIMEOUT:
      timeouts.send = value;
      break;
    case INTERNET_OPTION_RECEIVE_TIMEOUT:
      timeouts.receive = value;
      break;
    default:
      return Fail(ERROR_INVALID_PARAMETER);
  }
  session->SetTimeouts(timeouts);
  return TRUE;
}

BOOL InternetQueryOptionA(HINTERNET hInternet, DWORD dwOption, LPVOID lpBuffer,
                          LPDWORD lpdwBufferLength) {
  auto object = korvane::LookupHandle(hInternet);
  if (object == nullptr) return Fail(ERROR_INVALID_HANDLE);
  if (dwOption == INTERNET_OPTION_SECURITY_FLAGS) {
    auto request = std::dynamic_pointer_cast<HttpRequest>(object);
    if (request == nullptr) return Fail(ERROR_INTERNET_INCORRECT_HANDLE_TYPE);
    return CopyNumber(request->SecurityFlags(), lpBuffer, lpdwBufferLength);
  }
  auto session = std::dynamic_pointer_cast<InternetSession>(object);
  if (session == nullptr) return Fail(ERROR_INTERNET_INCORRECT_HANDLE_TYPE);
  const korvane::InternetTimeouts timeouts = session->Settings().timeouts;
  switch (dwOption) {
    case INTERNET_OPTION_CONNECT_TIMEOUT:
      return CopyNumber(timeouts.connect, lpBuffer, lpdwBufferLength);
    case INTERNET_OPTION_SEND_TIMEOUT:
      return CopyNumber(timeouts.send, lpBuffer, lpdwBufferLength);
    case INTERNET_OPTION_RECEIVE_TIMEOUT:
      return CopyNumber(timeouts.receive, lpBuffer, lpdwBufferLength);
    default:
      return Fail(ERROR_INVALID_PARAMETER);
  }
}
