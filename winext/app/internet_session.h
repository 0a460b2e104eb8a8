// KcInternetSession: the HTTP session through which the suite's programs
// talk to the world web server. It is the class library's session with the
// product's agent name and the time-outs of the user's settings, plus static
// helpers for URLs, a connection factory, a sender that lets the user accept
// a doubtful server certificate and sends again, a reader of replies that
// honours a UTF-8 character set, and a reducer of HTML replies to plain text.
// The requests to the world web server's extension "kserver" are members too
// (web_server_requests.cpp).
//
// Every operation reports through its optional error text and returns false
// or null. User names and passwords go only over https: a server that asks
// for a login over http gets none, and the exchange fails with a message
// that says so.
#pragma once

#include <map>
#include <mutex>
#include <string>
#include <utility>

#include "platform/afx/cstring.h"
#include "platform/afx/lists.h"
#include "platform/inet/afx/afxinet.h"

class CWnd;
class KcBlob;

class KcInternetSession : public CInternetSession {
 public:
  // The flags of every request: reload, no cache write, keep the connection,
  // existing connect; secure is added for https.
  static constexpr DWORD REQUEST_FLAGS = INTERNET_FLAG_RELOAD | INTERNET_FLAG_NO_CACHE_WRITE |
                                         INTERNET_FLAG_KEEP_CONNECTION |
                                         INTERNET_FLAG_EXISTING_CONNECT;

  KcInternetSession();
  virtual ~KcInternetSession();

  void OnStatusCallback(DWORD_PTR dwContext, DWORD dwInternetStatus, LPVOID lpvStatusInformation,
                        DWORD dwStatusInformationLength) override;

  // A new session with the time-outs of the user's settings, or null with
  // the error text. The caller deletes it. Time-outs the settings do not
  // give are the ones passed (milliseconds), or the platform's for 0.
  static KcInternetSession* SafeCreate(CString* pstrError, DWORD dwConnectMillis = 0, DWORD dwReceiveMillis = 0);
  // Not empty and beginning with "http:", "https:" or "www." (any case).
  static bool IsHttpUrl(const CString& strURL);
  static bool ParseHttpURL(const CString& strURL, CString& strServer, CString& strObject,
                           INTERNET_PORT& nPort, bool& bSecure, CString* pstrError);
  static bool ValidateHttpURL(const CString& strURL, CString* pstrError);
  // The canonical form; "http://" goes in front of a URL that begins with "www.".
  static bool CanonicalizeUrl(const CString& strURL, CString& strCanonical);
  // Reads the status and, when pstrBody is given, the whole body (up to its
  // announced length, else to its end); false when the body is incomplete.
  static bool GetResponse(CHttpFile* pFile, DWORD& dwStatusCode, CString* pstrBody,
                          CString* pstrError);
  // The text of an HTML page's body: line breaks and paragraphs as "\r\n",
  // no other markup.
  static CString ExtractHtmlBody(const CString& strHtml);
  // The offset of the first tag of that name (any case, with or without
  // attributes), or -1; the whole tag goes to pstrTag.
  static int FindTag(const CString& strText, LPCTSTR lpszTag, CString* pstrTag);
  static CString StripTags(const CString& strText);

  CHttpConnection* GetAsciiConnection(const CString& strURL, CString& strObject,
                                      CString* pstrError);
  CHttpConnection* GetBinaryConnection(const CString& strURL, CString& strObject,
                                       CString* pstrError);
  CHttpConnection* GetConnection(const CString& strURL, DWORD dwTransferFlag, CString& strObject,
                                 CString* pstrError);

  // Sends the request; with bInteractive, a certificate error is shown to
  // the user, and an accepted certificate is trusted and the request sent
  // once more. Other errors are thrown on.
  bool SendRequest(CHttpFile* pFile, bool bInteractive, CWnd* pParent);
  // GET of the URL; true for status 200 (any 2xx after a login).
  bool SendRequest(const CString& strURL, bool bInteractive, CWnd* pParent, CString* pstrError);
  bool PresentCertificate(CHttpFile* pFile, DWORD dwError, CWnd* pParent);

  // The requests to the world web server.
  bool CanPublishToRemoteFolder(const CString& strFolderURL, bool bInteractive, CWnd* pParent,
                                CString* pstrError);
  bool WebFileExists(const CString& strFileURL, bool bInteractive, CWnd* pParent,
                     CString* pstrError);
  // Without bInteractive (a worker thread) no dialog is shown: a doubtful
  // certificate not accepted before, or a login the session has not got,
  // fails the request with its text.
  bool UploadFile(const CString& strFolderURL, KcBlob* pBlob, LPCTSTR lpszTargetName,
                  CWnd* pParent, CString* pstrError, bool bInteractive = true);
  bool UnloadWorld(const CString& strServerURL, const CString& strWorldName, CWnd* pParent,
                   CString* pstrError, bool bInteractive = true);
  bool UnloadAllWorlds(const CString& strServerURL, CWnd* pParent, CString* pstrError);
  bool IssueExtractAndCompile(const CString& strURL, const CString& strWorldName, CWnd* pParent,
                              CString* pstrError, bool bInteractive = true);
  bool SendCommand(const CString& strServerURL, const CString& strCommand, CWnd* pParent,
                   CString* pstrError);
  bool GetRemoteDSNs(const CString& strServerURL, CStringList* pList, CWnd* pParent,
                     CString* pstrError);
  bool TestRemoteDSN(const CString& strServerURL, const CString& strDSN,
                     const CString& strUserName, const CString& strPassword, CWnd* pParent,
                     CString* pstrError);
  bool CheckJavaViewerSupport(const CString& strServerURL, CWnd* pParent, CString* pstrError);
  bool CheckKorIISServerVersion(const CString& strServerURL, CWnd* pParent, int& nMajorVersion,
                                CString* pstrError);

  // A query parameter's value with every byte but letters, digits and
  // "-._~" percent-encoded, so that no value can add parameters.
  static CString EncodeQueryValue(const CString& strValue);
  // A part of a web address as it names a thing: every "%hh" decoded (either
  // case) but "%00", the rest (a "%" without two hexadecimal digits, "+") as
  // it stands.
  static CString DecodeUrlPart(const CString& strPart);

 private:
  struct Exchange;
  // One request of its own: parse, connect, open and send; the status is
  // left in the exchange. False with the error text.
  bool Open(Exchange& exchange, const CString& strRequest, const CString& strShownRequest,
            LPCTSTR lpszVerb, DWORD dwTransferFlag, CString* pstrError);
  // Open for a GET on a text connection, then send it (offering certificate
  // errors when interactive) and read the status (0 when the send failed).
  bool Get(Exchange& exchange, const CString& strRequest, const CString& strShownRequest,
           bool bInteractive, CWnd* pParent, CString* pstrError);
  // After a 401: asks for a login (at most twice) and sends the request again
  // with it; true on a success status (any 2xx).
  bool RetryWithLogin(Exchange& exchange, CWnd* pParent, CString* pstrError);
  // The login last accepted by the server (scheme, host and port) of the
  // exchange, kept in memory only and sent with every later request there.
  static std::string LoginKey(const Exchange& exchange);
  bool FindLogin(const Exchange& exchange, CString& strUser, CString& strPassword);
  void RememberLogin(const Exchange& exchange, const CString& strUser, const CString& strPassword);

  std::mutex m_loginLock;
  std::map<std::string, std::pair<CString, CString>> m_logins;
};
