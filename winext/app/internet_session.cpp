#include "winext/app/internet_session.h"

#include <strings.h>

#include <algorithm>
#include <cstring>
#include <memory>
#include <new>
#include <string>

#include "datapak/ui_utilities.h"
#include "helpers/registry.h"
#include "platform/afx/wnd.h"
#include "platform/kernel/errors.h"
#include "platform/kernel/registry.h"
#include "platform/user/window.h"
#include "resources/sharedres/winext_services.h"
#include "winext/app/winext_module.h"

namespace {

constexpr char kAgentName[] = "Korvane 4.0";
constexpr LPCTSTR kSettingsKey = "SOFTWARE\\Tessaro\\Korvane\\4.0";
constexpr UINT kSessionErrorLength = 512;
constexpr UINT kErrorLength = 256;
constexpr DWORD kResponseBlock = 1024;

// The exception's message, cut to nMax - 1 characters; empty when it has none.
CString MessageOf(CException* e, UINT nMax) {
  std::string buffer(nMax, '\0');
  if (!e->GetErrorMessage(buffer.data(), nMax)) return CString();
  return CString(buffer.c_str());
}

}  // namespace

KcInternetSession::KcInternetSession()
    : CInternetSession(kAgentName, 1, PRE_CONFIG_INTERNET_ACCESS, nullptr, nullptr, 0) {}

KcInternetSession::~KcInternetSession() = default;

void KcInternetSession::OnStatusCallback(DWORD_PTR dwContext, DWORD dwInternetStatus,
                                         LPVOID lpvStatusInformation,
                                         DWORD dwStatusInformationLength) {
  CInternetSession::OnStatusCallback(dwContext, dwInternetStatus, lpvStatusInformation,
                                     dwStatusInformationLength);
}

KcInternetSession* KcInternetSession::SafeCreate(CString* pstrError, DWORD dwConnectMillis, DWORD dwReceiveMillis) {
  if (pstrError != nullptr) pstrError->Empty();
  try {
    auto* pSession = new KcInternetSession();
    if (dwConnectMillis != 0) pSession->SetOption(INTERNET_OPTION_CONNECT_TIMEOUT, dwConnectMillis);
    if (dwReceiveMillis != 0) pSession->SetOption(INTERNET_OPTION_RECEIVE_TIMEOUT, dwReceiveMillis);
    // The time-outs of the user's settings, in seconds; 0 or none keeps the
    // default.
    static const struct {
      LPCTSTR name;
      DWORD option;
    } kTimeouts[] = {{"InternetConnectTimeout", INTERNET_OPTION_CONNECT_TIMEOUT},
                     {"InternetReceiveTimeout", INTERNET_OPTION_RECEIVE_TIMEOUT},
                     {"InternetSendTimeout", INTERNET_OPTION_SEND_TIMEOUT}};
    KcRegistry registry(HKEY_CURRENT_USER);
    for (const auto& timeout : kTimeouts) {
      DWORD dwSeconds = 0;
      if (registry.GetIntValue(kSettingsKey, timeout.name, dwSeconds) && dwSeconds > 0)
        pSession->SetOption(timeout.option, std::min<DWORD>(dwSeconds, 0xFFFFFFFFu / 1000) * 1000);
    }
    return pSession;
  } catch (CInternetException* e) {
    if (pstrError != nullptr) *pstrError = MessageOf(e, kSessionErrorLength);
    e->Delete();
  } catch (const std::bad_alloc&) {
    if (pstrError != nullptr) *pstrError = LoadWinextString(IDS_INSUFFICIENT_MEMORY_CLOSE);
  }
  return nullptr;
}

bool KcInternetSession::IsHttpUrl(const CString& strURL) {
  return !strURL.IsEmpty() && (strncasecmp(strURL, "http:", 5) == 0 ||
                               strncasecmp(strURL, "https:", 6) == 0 ||
                               strncasecmp(strURL, "www.", 4) == 0);
}

bool KcInternetSession::ParseHttpURL(const CString& strURL, CString& strServer,
                                     CString& strObject, INTERNET_PORT& nPort, bool& bSecure,
                                     CString* pstrError) {
  const CString strUtf8 = KcUtils::T2UTFEIGHT(strURL);
  DWORD dwService = 0;
  if (!AfxParseURL(strUtf8, dwService, strServer, strObject, nPort)) {
    if (pstrError != nullptr)
      pstrError->Format(LoadWinextString(IDS_INVALID_URL), strURL.GetString());
    return false;
  }
  if (dwService == AFX_INET_SERVICE_HTTP || dwService == AFX_INET_SERVICE_HTTPS) {
    bSecure = dwService == AFX_INET_SERVICE_HTTPS;
    return true;
  }
  if (pstrError != nullptr)
    pstrError->Format(LoadWinextString(IDS_UNSUPPORTED_SERVICE), static_cast<int>(dwService),
                      strURL.GetString());
  return false;
}

bool KcInternetSession::ValidateHttpURL(const CString& strURL, CString* pstrError) {
  CString strServer, strObject;
  INTERNET_PORT nPort = 0;
  bool bSecure = false;
  return ParseHttpURL(strURL, strServer, strObject, nPort, bSecure, pstrError);
}

namespace {

// The canonical form into a buffer of nBuffer bytes; false when it does not
// fit or the URL is refused.
bool CanonicalizeInto(const CString& strURL, DWORD nBuffer, CString& strCanonical) {
  std::string buffer(nBuffer, '\0');
  DWORD dwLength = nBuffer;
  if (!InternetCanonicalizeUrl(strURL, buffer.data(), &dwLength, 0)) return false;
  strCanonical = CString(buffer.data(), static_cast<int>(dwLength));
  return true;
}

}  // namespace

bool KcInternetSession::CanonicalizeUrl(const CString& strURL, CString& strCanonical) {
  CString strFull = strURL;
  if (strncasecmp(strURL, "www.", 4) == 0) strFull = "http://" + strURL;
  return CanonicalizeInto(strFull, static_cast<DWORD>(strFull.GetLength()) * 3 + 128,
                          strCanonical);
}

bool KcInternetSession::GetResponse(CHttpFile* pFile, DWORD& dwStatusCode, CString* pstrBody,
                                    CString* pstrError) {
  dwStatusCode = 0;
  if (pstrBody != nullptr) pstrBody->Empty();
  if (pstrError != nullptr) pstrError->Empty();
  if (pFile == nullptr) return false;
  try {
    pFile->QueryInfoStatusCode(dwStatusCode);
    CString strHeaders;
    pFile->QueryInfo(HTTP_QUERY_RAW_HEADERS_CRLF, strHeaders);
    bool bUtf8 = false;
    for (int nStart = 0; nStart < strHeaders.GetLength();) {
      int nEnd = strHeaders.Find("\r\n", nStart);
      if (nEnd < 0) nEnd = strHeaders.GetLength();
      CString strLine = strHeaders.Mid(nStart, nEnd - nStart);
      nStart = nEnd + 2;
      if (strncasecmp(strLine, "Content-Type: ", 14) != 0) continue;
      CString strValue = strLine.Mid(14);
      strValue.TrimRight();
      strValue.MakeLower();
      bUtf8 = strValue.Find("charset=utf-8") >= 0;
      break;
    }
    if (pstrBody == nullptr) return true;
    std::string body;
    bool bComplete = false;
    DWORD dwLength = 0;
    if (pFile->QueryInfo(HTTP_QUERY_CONTENT_LENGTH, dwLength)) {
      // Read until the announced length has come, or the body ends short.
      body.resize(dwLength);
      DWORD dwRead = 0;
      while (dwRead < dwLength) {
        const UINT nRead = pFile->Read(body.data() + dwRead, dwLength - dwRead);
        if (nRead == 0) break;
        dwRead += nRead;
      }
      bComplete = dwRead == dwLength;
    } else {
      char block[kResponseBlock];
      while (UINT nRead = pFile->Read(block, sizeof block)) body.append(block, nRead);
      bComplete = true;
    }
    if (!bComplete) return false;
    const CString strBody(body.data(), static_cast<int>(body.size()));
    *pstrBody = bUtf8 ? KcUtils::UTFEIGHT2T(strBody.GetString(), strBody.GetLength()) : strBody;
    return true;
  } catch (CInternetException* e) {
    if (pstrError != nullptr) *pstrError = MessageOf(e, kErrorLength);
    e->Delete();
    if (pstrBody != nullptr) pstrBody->Empty();
    return false;
  }
}

namespace {

// True when the tag that opens at `nPos` (its "<") is named `lpszTag`: the
// name followed by ">" or by a blank and, later, a ">" (`nClose`).
bool IsTagNamed(std::string_view text, size_t nPos, size_t nClose, LPCTSTR lpszTag) {
  const size_t nName = std::strlen(lpszTag);
  const size_t nAfter = nPos + 1 + nName;
  if (nAfter > text.size() || strncasecmp(text.data() + nPos + 1, lpszTag, nName) != 0) return false;
  const char chNext = nAfter < text.size() ? text[nAfter] : '\0';
  return chNext == '>' ||
         (nClose != std::string_view::npos && (chNext == ' ' || chNext == '\t' || chNext == '\r' || chNext == '\n'));
}

}  // namespace

int KcInternetSession::FindTag(const CString& strText, LPCTSTR lpszTag, CString* pstrTag) {
  const std::string_view text(strText.GetString(), static_cast<size_t>(strText.GetLength()));
  size_t nPos = 0;
  while ((nPos = text.find('<', nPos)) != std::string_view::npos) {
    const size_t nClose = text.find('>', nPos + 1);
    if (IsTagNamed(text, nPos, nClose, lpszTag)) {
      if (pstrTag != nullptr) *pstrTag = CString(text.data() + nPos, static_cast<int>(nClose - nPos + 1));
      return static_cast<int>(nPos);
    }
    if (nClose == std::string_view::npos) break;
    nPos = nClose + 1;
  }
  return -1;
}

CString KcInternetSession::StripTags(const CString& strText) {
  const std::string_view text(strText.GetString(), static_cast<size_t>(strText.GetLength()));
  std::string plain;
  size_t nPos = 0;
  while (nPos < text.size()) {
    const size_t nOpen = text.find('<', nPos);
    plain.append(text, nPos, nOpen == std::string::npos ? std::string::npos : nOpen - nPos);
    if (nOpen == std::string::npos) break;
    const size_t nClose = text.find('>', nOpen + 1);
    if (nClose == std::string::npos) break;
    nPos = nClose + 1;
  }
  return CString(plain.data(), static_cast<int>(plain.size()));
}

CString KcInternetSession::ExtractHtmlBody(const CString& strHtml) {
  CString strText = strHtml;
  CString strTag;
  const int nBody = FindTag(strText, "body", &strTag);
  if (nBody >= 0) {
    strText = strText.Mid(nBody + strTag.GetLength());
    const int nEnd = FindTag(strText, "/body", nullptr);
    if (nEnd >= 0) strText = strText.Left(nEnd);
  }
  // Every "br" and "p" tag becomes a line break, in one pass over the tags
  // (a search from the start for each tag made long replies cost the
  // square of their length).
  const std::string_view text(strText.GetString(), static_cast<size_t>(strText.GetLength()));
  std::string broken;
  broken.reserve(text.size());
  size_t nPos = 0;
  while (nPos < text.size()) {
    const size_t nOpen = text.find('<', nPos);
    if (nOpen == std::string_view::npos) break;
    const size_t nClose = text.find('>', nOpen + 1);
    const bool bBreak = IsTagNamed(text, nOpen, nClose, "br") || IsTagNamed(text, nOpen, nClose, "p");
    broken.append(text, nPos, nOpen - nPos);
    if (nClose == std::string_view::npos) {
      nPos = nOpen;
      break;
    }
    if (bBreak)
      broken += "\r\n";
    else
      broken.append(text, nOpen, nClose - nOpen + 1);
    nPos = nClose + 1;
  }
  if (nPos < text.size()) broken.append(text, nPos, std::string_view::npos);
  return StripTags(CString(broken.data(), static_cast<int>(broken.size())));
}

CHttpConnection* KcInternetSession::GetAsciiConnection(const CString& strURL, CString& strObject,
                                                       CString* pstrError) {
  return GetConnection(strURL, INTERNET_FLAG_TRANSFER_ASCII, strObject, pstrError);
}

CHttpConnection* KcInternetSession::GetBinaryConnection(const CString& strURL, CString& strObject,
                                                        CString* pstrError) {
  return GetConnection(strURL, INTERNET_FLAG_TRANSFER_BINARY, strObject, pstrError);
}

CHttpConnection* KcInternetSession::GetConnection(const CString& strURL, DWORD dwTransferFlag,
                                                  CString& strObject, CString* pstrError) {
  if (pstrError != nullptr) pstrError->Empty();
  CString strServer;
  INTERNET_PORT nPort = 0;
  bool bSecure = false;
  if (!ParseHttpURL(strURL, strServer, strObject, nPort, bSecure, pstrError)) return nullptr;
  try {
    return GetHttpConnection(strServer, dwTransferFlag, nPort, nullptr, nullptr);
  } catch (CInternetException* e) {
    if (pstrError != nullptr) *pstrError = MessageOf(e, kErrorLength);
    e->Delete();
    return nullptr;
  }
}

bool KcInternetSession::SendRequest(CHttpFile* pFile, bool bInteractive, CWnd* pParent) {
  DWORD dwError = 0;
  try {
    pFile->SendRequest();
    return true;
  } catch (CInternetException* e) {
    if (!bInteractive || !korvane::IsCertificateError(e->m_dwError)) throw;
    dwError = e->m_dwError;
    e->Delete();
  }
  if (!PresentCertificate(pFile, dwError, pParent)) return false;
  pFile->SendRequest();
  return true;
}

bool KcInternetSession::PresentCertificate(CHttpFile* pFile, DWORD dwError, CWnd* pParent) {
  HWND hOwner = pParent != nullptr ? pParent->GetSafeHwnd() : ::GetFocus();
  const DWORD dwAnswer =
      InternetErrorDlg(hOwner, *pFile, dwError,
                       FLAGS_ERROR_UI_FILTER_FOR_ERRORS | FLAGS_ERROR_UI_FLAGS_GENERATE_DATA,
                       nullptr);
  if (dwAnswer != ERROR_SUCCESS && dwAnswer != ERROR_INTERNET_FORCE_RETRY) return false;
  // The ignore flags trust exactly the certificate the user just accepted.
  DWORD dwFlags = 0;
  pFile->QueryOption(INTERNET_OPTION_SECURITY_FLAGS, dwFlags);
  dwFlags |= SECURITY_FLAG_IGNORE_REVOCATION | SECURITY_FLAG_IGNORE_UNKNOWN_CA |
             SECURITY_FLAG_IGNORE_WRONG_USAGE | SECURITY_FLAG_IGNORE_CERT_CN_INVALID;
  return pFile->SetOption(INTERNET_OPTION_SECURITY_FLAGS, dwFlags) != FALSE;
}
