// The HTTP client session: the Internet calls the system makes to read a web
// resource, over libcurl, for http and https URLs only.
//
// A session (InternetOpen) carries the download limits in force when it was
// opened (platform/inet/download_limits.h). InternetOpenUrl starts the
// request and returns once the response's headers are in, following
// redirects to http and https URLs; InternetReadFile then reads the body. A
// body larger than the size cap, or a transfer that outlasts the time limit,
// is cut off: the call that meets the limit fails (ERROR_FILE_TOO_LARGE,
// ERROR_INTERNET_TIMEOUT). Every failing call sets the last error.
//
// Beside that, a session opens connections to one server (InternetConnect)
// and requests on them (HttpOpenRequest) that carry a method, headers and a
// body (HttpSendRequest) and may be sent again. Server certificates of https
// requests are checked; a request whose check failed keeps the certificate it
// was shown, InternetErrorDlg shows it, and only a certificate the user
// accepted there may be trusted on the request (INTERNET_OPTION_SECURITY_FLAGS
// with the ignore flags): its public key is pinned for that server as long as
// the session lives, and every other certificate is checked as before.
//
// Handles are kernel handles that only InternetCloseHandle closes. A request
// keeps what it needs of its session, so the two may be closed in any order.
#pragma once

#include "platform/kernel/win_types.h"

typedef void* HINTERNET;

// Access types of InternetOpen.
#define INTERNET_OPEN_TYPE_PRECONFIG 0  // the proxy the environment names, if any
#define INTERNET_OPEN_TYPE_DIRECT 1     // no proxy
#define INTERNET_OPEN_TYPE_PROXY 3      // the proxy given

// Request flags of InternetOpenUrl. Responses are never cached and always
// read as bytes, so these are accepted and need nothing more.
#define INTERNET_FLAG_TRANSFER_BINARY 0x00000002u
#define INTERNET_FLAG_PRAGMA_NOCACHE 0x00000100u
#define INTERNET_FLAG_NO_CACHE_WRITE 0x04000000u
#define INTERNET_FLAG_RELOAD 0x80000000u
#define INTERNET_FLAG_KEEP_CONNECTION 0x00400000u
#define INTERNET_FLAG_EXISTING_CONNECT 0x20000000u
#define INTERNET_FLAG_SECURE 0x00800000u  // the request speaks https

#define INTERNET_DEFAULT_HTTP_PORT 80
#define INTERNET_DEFAULT_HTTPS_PORT 443
#define INTERNET_INVALID_PORT_NUMBER 0  // the scheme's default port
#define INTERNET_SERVICE_HTTP 3

// Options of InternetSetOption and InternetQueryOption: time-outs in
// milliseconds (on a session, for the requests opened after), and the
// security flags of a request.
#define INTERNET_OPTION_CONNECT_TIMEOUT 2
#define INTERNET_OPTION_SEND_TIMEOUT 5
#define INTERNET_OPTION_RECEIVE_TIMEOUT 6
#define INTERNET_OPTION_SECURITY_FLAGS 31

#define SECURITY_FLAG_SECURE 0x00000001u
#define SECURITY_FLAG_IGNORE_REVOCATION 0x00000080u
#define SECURITY_FLAG_IGNORE_UNKNOWN_CA 0x00000100u
#define SECURITY_FLAG_IGNORE_WRONG_USAGE 0x00000200u
#define SECURITY_FLAG_IGNORE_CERT_CN_INVALID 0x00001000u
#define SECURITY_FLAG_IGNORE_CERT_DATE_INVALID 0x00002000u

// Flags of InternetErrorDlg.
#define FLAGS_ERROR_UI_FILTER_FOR_ERRORS 0x01u
#define FLAGS_ERROR_UI_FLAGS_CHANGE_OPTIONS 0x02u
#define FLAGS_ERROR_UI_FLAGS_GENERATE_DATA 0x04u
#define FLAGS_ERROR_UI_FLAGS_NO_UI 0x08u

// Information levels of HttpQueryInfo, with the modifier that asks for a
// number (a DWORD) instead of text.
#define HTTP_QUERY_CONTENT_TYPE 1
#define HTTP_QUERY_CONTENT_LENGTH 5
#define HTTP_QUERY_STATUS_CODE 19
#define HTTP_QUERY_RAW_HEADERS_CRLF 22
#define HTTP_QUERY_FLAG_NUMBER 0x20000000u

#define INTERNET_MAX_URL_LENGTH 2083

// Status codes.
#define HTTP_STATUS_OK 200
#define HTTP_STATUS_DENIED 401
#define HTTP_STATUS_FORBIDDEN 403
#define HTTP_STATUS_NOT_FOUND 404
#define HTTP_STATUS_BAD_METHOD 405

// Errors.
#define ERROR_INTERNET_INTERNAL_ERROR 12004L
#define ERROR_INTERNET_INVALID_URL 12005L
#define ERROR_INTERNET_OPERATION_CANCELLED 12017L
#define ERROR_INTERNET_UNRECOGNIZED_SCHEME 12006L
#define ERROR_INTERNET_NAME_NOT_RESOLVED 12007L
#define ERROR_INTERNET_TIMEOUT 12002L
#define ERROR_INTERNET_INCORRECT_HANDLE_TYPE 12018L
#define ERROR_INTERNET_CANNOT_CONNECT 12029L
#define ERROR_INTERNET_CONNECTION_ABORTED 12030L
#define ERROR_INTERNET_FORCE_RETRY 12032L
#define ERROR_INTERNET_SEC_CERT_DATE_INVALID 12037L
#define ERROR_INTERNET_SEC_CERT_CN_INVALID 12038L
#define ERROR_INTERNET_INVALID_CA 12045L
#define ERROR_INTERNET_SEC_CERT_ERRORS 12055L
#define ERROR_CANCELLED 1223L
#define ERROR_HTTP_HEADER_NOT_FOUND 12150L
#define ERROR_HTTP_REDIRECT_FAILED 12156L

// A session. The agent names the client in requests ("Korvane" when null).
HINTERNET InternetOpenA(LPCSTR lpszAgent, DWORD dwAccessType, LPCSTR lpszProxy,
                        LPCSTR lpszProxyBypass, DWORD dwFlags);
// Requests the http or https URL and waits for the response's headers. No
// extra request headers are sent (ERROR_INVALID_PARAMETER when some are
// given). Null, with the last error, when the URL is refused or the
// server cannot be reached in time; an HTTP error status is not a failure
// (HttpQueryInfo tells it).
HINTERNET InternetOpenUrlA(HINTERNET hInternet, LPCSTR lpszUrl, LPCSTR lpszHeaders,
                           DWORD dwHeadersLength, DWORD dwFlags, DWORD_PTR dwContext);
// Reads the next bytes of the body: the whole buffer unless the body ends
// first (0 bytes at its end).
BOOL InternetReadFile(HINTERNET hFile, LPVOID lpBuffer, DWORD dwNumberOfBytesToRead,
                      LPDWORD lpdwNumberOfBytesRead);
// The status code, content length or content type of the response, as text
// (its length without the zero byte goes to *lpdwBufferLength) or, with
// HTTP_QUERY_FLAG_NUMBER, as a DWORD. ERROR_INSUFFICIENT_BUFFER, with the
// size needed, when the buffer is too small; ERROR_HTTP_HEADER_NOT_FOUND when
// the response has no such value.
BOOL HttpQueryInfoA(HINTERNET hRequest, DWORD dwInfoLevel, LPVOID lpBuffer,
                    LPDWORD lpdwBufferLength, LPDWORD lpdwIndex);
BOOL InternetCloseHandle(HINTERNET hInternet);

// A connection to one HTTP server (INTERNET_SERVICE_HTTP only), with the user
// name and password its requests send (Basic, and only over https).
// Connecting happens when a request is sent.
HINTERNET InternetConnectA(HINTERNET hInternet, LPCSTR lpszServerName, WORD nServerPort,
                           LPCSTR lpszUserName, LPCSTR lpszPassword, DWORD dwService,
                           DWORD dwFlags, DWORD_PTR dwContext);
// A request for the object (a path with its query, sent as given) with the
// method given ("GET" when null); https with INTERNET_FLAG_SECURE.
HINTERNET HttpOpenRequestA(HINTERNET hConnect, LPCSTR lpszVerb, LPCSTR lpszObjectName,
                           LPCSTR lpszVersion, LPCSTR lpszReferrer, LPCSTR* lplpszAcceptTypes,
                           DWORD dwFlags, DWORD_PTR dwContext);
// Sends the request with the header lines given (CR LF between them; -1 as
// the length: up to the zero byte) and the body, and waits for the
// response's headers. A request may be sent again; the response before is
// then gone. A certificate error of an https request is one of 12037, 12038
// or 12045.
BOOL HttpSendRequestA(HINTERNET hRequest, LPCSTR lpszHeaders, DWORD dwHeadersLength,
                      LPVOID lpOptional, DWORD dwOptionalLength);
// DWORD options (the time-outs, the security flags).
BOOL InternetSetOptionA(HINTERNET hInternet, DWORD dwOption, LPVOID lpBuffer,
                        DWORD dwBufferLength);
BOOL InternetQueryOptionA(HINTERNET hInternet, DWORD dwOption, LPVOID lpBuffer,
                          LPDWORD lpdwBufferLength);
// For a certificate error of the request: shows the certificate the server
// gave (subject, issuer, dates, fingerprint) and asks whether to trust it for
// that server. ERROR_SUCCESS when the user accepts, ERROR_CANCELLED when not;
// another error is shown as its text and answers ERROR_CANCELLED.
DWORD InternetErrorDlg(HWND hWnd, HINTERNET hRequest, DWORD dwError, DWORD dwFlags,
                       LPVOID* lppvData);

inline HINTERNET InternetConnect(HINTERNET session, LPCSTR server, WORD port, LPCSTR user,
                                 LPCSTR password, DWORD service, DWORD flags,
                                 DWORD_PTR context) {
  return InternetConnectA(session, server, port, user, password, service, flags, context);
}
inline HINTERNET HttpOpenRequest(HINTERNET connect, LPCSTR verb, LPCSTR object, LPCSTR version,
                                 LPCSTR referrer, LPCSTR* accept, DWORD flags,
                                 DWORD_PTR context) {
  return HttpOpenRequestA(connect, verb, object, version, referrer, accept, flags, context);
}
inline BOOL HttpSendRequest(HINTERNET request, LPCSTR headers, DWORD length, LPVOID body,
                            DWORD bodyLength) {
  return HttpSendRequestA(request, headers, length, body, bodyLength);
}
inline BOOL InternetSetOption(HINTERNET handle, DWORD option, LPVOID buffer, DWORD length) {
  return InternetSetOptionA(handle, option, buffer, length);
}
inline BOOL InternetQueryOption(HINTERNET handle, DWORD option, LPVOID buffer, LPDWORD length) {
  return InternetQueryOptionA(handle, option, buffer, length);
}

namespace korvane {
// The errors of a server certificate that the user may be asked about.
inline bool IsCertificateError(DWORD error) {
  return error == ERROR_INTERNET_SEC_CERT_DATE_INVALID ||
         error == ERROR_INTERNET_SEC_CERT_CN_INVALID || error == ERROR_INTERNET_INVALID_CA;
}
// The text of an Internet error (12001 to 12175, and the system's errors
// that the calls give); empty for an unknown number.
const char* InternetErrorText(DWORD error);
}  // namespace korvane
// The canonical form of an http or https URL (scheme and host in lower case,
// unsafe characters percent-encoded, "/" for an empty path) into the buffer
// of *lpdwBufferLength bytes; its length without the zero byte goes back
// there. ERROR_INTERNET_UNRECOGNIZED_SCHEME for anything that is not an http
// or https URL (local paths among them), ERROR_INSUFFICIENT_BUFFER with the
// size needed when the buffer is too small. No flags are known.
BOOL InternetCanonicalizeUrlA(LPCSTR lpszUrl, LPSTR lpszBuffer, LPDWORD lpdwBufferLength,
                              DWORD dwFlags);

inline HINTERNET InternetOpen(LPCSTR agent, DWORD access, LPCSTR proxy, LPCSTR bypass,
                              DWORD flags) {
  return InternetOpenA(agent, access, proxy, bypass, flags);
}
inline HINTERNET InternetOpenUrl(HINTERNET session, LPCSTR url, LPCSTR headers, DWORD length,
                                 DWORD flags, DWORD_PTR context) {
  return InternetOpenUrlA(session, url, headers, length, flags, context);
}
inline BOOL HttpQueryInfo(HINTERNET request, DWORD level, LPVOID buffer, LPDWORD length,
                          LPDWORD index) {
  return HttpQueryInfoA(request, level, buffer, length, index);
}
inline BOOL InternetCanonicalizeUrl(LPCSTR url, LPSTR buffer, LPDWORD length, DWORD flags) {
  return InternetCanonicalizeUrlA(url, buffer, length, flags);
}

namespace korvane::inet {

// Closes the Internet handle it holds when it goes.
class InternetHandle {
 public:
  explicit InternetHandle(HINTERNET handle) : m_handle(handle) {}
  ~InternetHandle() {
    if (m_handle != nullptr) InternetCloseHandle(m_handle);
  }
  InternetHandle(const InternetHandle&) = delete;
  InternetHandle& operator=(const InternetHandle&) = delete;
  operator HINTERNET() const { return m_handle; }

 private:
  HINTERNET m_handle;
};

}  // namespace korvane::inet
