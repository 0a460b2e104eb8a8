// The class library's Internet classes over the Internet calls
// (platform/inet/wininet.h): a session, HTTP connections on it, requests as
// files that are sent and read, and the exception that reports an Internet
// error. Failing calls throw a CInternetException, as the class library's
// callers expect; QueryInfo and the option calls answer FALSE instead.
#pragma once

#include "platform/afx/cstring.h"
#include "platform/afx/exceptions.h"
#include "platform/afx/object.h"
#include "platform/inet/wininet.h"

typedef WORD INTERNET_PORT;

// Access types of a session.
#define PRE_CONFIG_INTERNET_ACCESS INTERNET_OPEN_TYPE_PRECONFIG
#define LOCAL_INTERNET_ACCESS INTERNET_OPEN_TYPE_DIRECT

// Service types that AfxParseURL tells apart.
#define AFX_INET_SERVICE_UNK 0x1000
#define AFX_INET_SERVICE_FILE (AFX_INET_SERVICE_UNK + 1)
#define AFX_INET_SERVICE_FTP 1
#define AFX_INET_SERVICE_GOPHER 2
#define AFX_INET_SERVICE_HTTP 3
#define AFX_INET_SERVICE_HTTPS (AFX_INET_SERVICE_UNK + 7)
#define AFX_INET_SERVICE_MAILTO (AFX_INET_SERVICE_UNK + 2)
#define AFX_INET_SERVICE_NEWS (AFX_INET_SERVICE_UNK + 4)
#define AFX_INET_SERVICE_TELNET (AFX_INET_SERVICE_UNK + 8)

// Transfer types of a connection; responses are bytes either way.
#define INTERNET_FLAG_TRANSFER_ASCII 0x00000001u

#define HTTP_VERB_POST 0
#define HTTP_VERB_GET 1

// Splits "scheme://[user[:password]@]server[:port][/object]" into its
// service type, server, object ("/" when none, with its query) and port (the
// scheme's default when none). FALSE for text without "scheme://" or with a
// bad port; the service type is AFX_INET_SERVICE_UNK for an unknown scheme.
BOOL AfxParseURL(LPCTSTR pstrURL, DWORD& dwServiceType, CString& strServer, CString& strObject,
                 INTERNET_PORT& nPort);

class CInternetException : public CException {
  DECLARE_DYNAMIC(CInternetException)
 public:
  explicit CInternetException(DWORD dwError);
  // The error's text; FALSE with an empty text for an error without one.
  BOOL GetErrorMessage(LPTSTR lpszError, UINT nMaxError,
                       UINT* pnHelpContext = nullptr) const override;

  DWORD m_dwError;
  DWORD_PTR m_dwContext = 0;
};

// Throws a CInternetException with the error (0: the last error).
[[noreturn]] void AfxThrowInternetException(DWORD_PTR dwContext, DWORD dwError = 0);

class CHttpConnection;
class CHttpFile;

class CInternetSession : public CObject {
  DECLARE_DYNAMIC(CInternetSession)
 public:
  // Throws when the session cannot be opened.
  explicit CInternetSession(LPCTSTR pstrAgent = nullptr, DWORD_PTR dwContext = 1,
                            DWORD dwAccessType = PRE_CONFIG_INTERNET_ACCESS,
                            LPCTSTR pstrProxyName = nullptr, LPCTSTR pstrProxyBypass = nullptr,
                            DWORD dwFlags = 0);
  ~CInternetSession() override;
  CInternetSession(const CInternetSession&) = delete;
  CInternetSession& operator=(const CInternetSession&) = delete;

  virtual void Close();
  // A DWORD option (the time-outs in milliseconds).
  BOOL SetOption(DWORD dwOption, DWORD dwValue, DWORD dwFlags = 0);
  BOOL QueryOption(DWORD dwOption, DWORD& dwValue) const;

  // A connection to the server; throws when it cannot be made.
  CHttpConnection* GetHttpConnection(LPCTSTR pstrServer,
                                     INTERNET_PORT nPort = INTERNET_INVALID_PORT_NUMBER,
                                     LPCTSTR pstrUserName = nullptr,
                                     LPCTSTR pstrPassword = nullptr);
  CHttpConnection* GetHttpConnection(LPCTSTR pstrServer, DWORD dwFlags, INTERNET_PORT nPort,
                                     LPCTSTR pstrUserName, LPCTSTR pstrPassword);

  // The progress of the session's requests; nothing by default.
  virtual void OnStatusCallback(DWORD_PTR dwContext, DWORD dwInternetStatus,
                                LPVOID lpvStatusInformation, DWORD dwStatusInformationLength);

  operator HINTERNET() const { return m_hSession; }
  DWORD_PTR GetContext() const { return m_dwContext; }

 private:
  HINTERNET m_hSession = nullptr;
  DWORD_PTR m_dwContext;
};

class CInternetConnection : public CObject {
  DECLARE_DYNAMIC(CInternetConnection)
 public:
  CInternetConnection(CInternetSession* pSession, LPCTSTR pstrServer, INTERNET_PORT nPort,
                      DWORD_PTR dwContext);
  ~CInternetConnection() override;
  CInternetConnection(const CInternetConnection&) = delete;
  CInternetConnection& operator=(const CInternetConnection&) = delete;

  virtual void Close();
  CInternetSession* GetSession() const { return m_pSession; }
  CString GetServerName() const { return m_strServerName; }
  INTERNET_PORT GetPort() const { return m_nPort; }
  DWORD_PTR GetContext() const { return m_dwContext; }
  operator HINTERNET() const { return m_hConnection; }

 protected:
  HINTERNET m_hConnection = nullptr;
  CInternetSession* m_pSession;
  CString m_strServerName;
  INTERNET_PORT m_nPort;
  DWORD_PTR m_dwContext;
};

class CHttpConnection : public CInternetConnection {
  DECLARE_DYNAMIC(CHttpConnection)
 public:
  // Throws when the connection cannot be made.
  CHttpConnection(CInternetSession* pSession, LPCTSTR pstrServer, DWORD dwFlags,
                  INTERNET_PORT nPort, LPCTSTR pstrUserName, LPCTSTR pstrPassword,
                  DWORD_PTR dwContext);

  // A request for the object; throws when it cannot be opened.
  CHttpFile* OpenRequest(LPCTSTR pstrVerb, LPCTSTR pstrObjectName, LPCTSTR pstrReferer = nullptr,
                         DWORD_PTR dwContext = 1, LPCTSTR* ppstrAcceptTypes = nullptr,
                         LPCTSTR pstrVersion = nullptr,
                         DWORD dwFlags = INTERNET_FLAG_EXISTING_CONNECT);
  CHttpFile* OpenRequest(int nVerb, LPCTSTR pstrObjectName, LPCTSTR pstrReferer = nullptr,
                         DWORD_PTR dwContext = 1, LPCTSTR* ppstrAcceptTypes = nullptr,
                         LPCTSTR pstrVersion = nullptr,
                         DWORD dwFlags = INTERNET_FLAG_EXISTING_CONNECT);
};

class CHttpFile : public CObject {
  DECLARE_DYNAMIC(CHttpFile)
 public:
  CHttpFile(HINTERNET hFile, CHttpConnection* pConnection, LPCTSTR pstrVerb, LPCTSTR pstrObject,
            DWORD_PTR dwContext);
  ~CHttpFile() override;
  CHttpFile(const CHttpFile&) = delete;
  CHttpFile& operator=(const CHttpFile&) = delete;

  virtual void Close();
  // Ends the transfer under way from any thread: the owner's blocked send or
  // read throws ERROR_INTERNET_OPERATION_CANCELLED; the file stays for its
  // owner to close.
  void Abort();
  // Sends the request with the headers and body given; throws on failure.
  BOOL SendRequest(LPCTSTR pstrHeaders = nullptr, DWORD dwHeadersLen = 0,
                   LPVOID lpOptional = nullptr, DWORD dwOptionalLen = 0);
  BOOL SendRequest(const CString& strHeaders, LPVOID lpOptional = nullptr,
                   DWORD dwOptionalLen = 0);
  // Reads up to nCount body bytes; 0 at the end. Throws on failure.
  UINT Read(void* lpBuf, UINT nCount);

  BOOL QueryInfoStatusCode(DWORD& dwStatusCode) const;
  BOOL QueryInfo(DWORD dwInfoLevel, CString& str, LPDWORD lpdwIndex = nullptr) const;
  BOOL QueryInfo(DWORD dwInfoLevel, DWORD& dwResult, LPDWORD lpdwIndex = nullptr) const;
  BOOL QueryInfo(DWORD dwInfoLevel, LPVOID lpvBuffer, LPDWORD lpdwBufferLength,
                 LPDWORD lpdwIndex = nullptr) const;
  BOOL SetOption(DWORD dwOption, DWORD dwValue, DWORD dwFlags = 0);
  BOOL QueryOption(DWORD dwOption, DWORD& dwValue) const;

  CString GetVerb() const { return m_strVerb; }
  CString GetObject() const { return m_strObject; }
  CHttpConnection* GetConnection() const { return m_pConnection; }
  operator HINTERNET() const { return m_hFile; }

 private:
  HINTERNET m_hFile;
  CHttpConnection* m_pConnection;
  CString m_strVerb;
  CString m_strObject;
  DWORD_PTR m_dwContext;
};
