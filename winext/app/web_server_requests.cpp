// The exchanges of KcInternetSession: the GET of a URL with the login retry,
// and the requests to the world web server's extension "kserver". Each
// builds its request line from the caller's URL, sends one request (two for
// a login) on a connection of its own, and reads the status, a header or the
// body. Every parameter value is percent-encoded.
#include <strings.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <string_view>

#include "datapak/blob.h"
#include "datapak/ui_utilities.h"
#include "helpers/password_scrambler.h"
#include "platform/afx/module_state.h"
#include "platform/afx/win_app.h"
#include "resources/sharedres/winext_services.h"
#include "winext/app/application.h"
#include "winext/app/internet_session.h"
#include "winext/app/winext_module.h"
#include "winext/app/world_login_dialog.h"

namespace {

namespace web_server_requests {
constexpr UINT kErrorLength = 256;
}  // namespace web_server_requests
constexpr DWORD kCanonicalBuffer = 1024;
constexpr UINT kReplyPeek = 1024;
constexpr char kPasswordShown[] = "********";

CString MessageOf(CException* e) {
  std::string buffer(web_server_requests::kErrorLength, '\0');
  if (!e->GetErrorMessage(buffer.data(), web_server_requests::kErrorLength)) return CString();
  return CString(buffer.c_str());
}

// Runs one exchange; an Internet error ends it with false and the error's
// message.
template <class Exchanges>
bool Guarded(CString* pstrError, Exchanges exchanges) {
  try {
    return exchanges();
  } catch (CInternetException* e) {
    if (pstrError != nullptr) *pstrError = MessageOf(e);
    e->Delete();
    return false;
  }
}

bool IsSuccess(DWORD dwStatus) { return dwStatus >= 200 && dwStatus <= 299; }

// The URL with a "/" after it, unless it ends with one (or a "\").
CString WithSlash(const CString& strURL) {
  const char chLast = strURL.GetAt(strURL.GetLength() - 1);
  return chLast == '/' || chLast == '\\' ? strURL : strURL + "/";
}

bool Canonicalize(const CString& strURL, CString& strCanonical) {
  std::string buffer(kCanonicalBuffer, '\0');
  DWORD dwLength = kCanonicalBuffer;
  if (!InternetCanonicalizeUrl(strURL, buffer.data(), &dwLength, 0)) return false;
  strCanonical = CString(buffer.data(), static_cast<int>(dwLength));
  return true;
}

// Up to kReplyPeek bytes of the reply, read once, as plain text.
CString PeekReplyText(CHttpFile* pFile) {
  char buffer[kReplyPeek];
  const UINT nRead = pFile->Read(buffer, sizeof buffer);
  return KcInternetSession::ExtractHtmlBody(CString(buffer, static_cast<int>(nRead)));
}

// The value of the first header line that begins with the name (any case),
// trimmed; false when there is none.
bool ReadHeader(CHttpFile* pFile, LPCTSTR lpszName, CString& strValue) {
  CString strHeaders;
  if (!pFile->QueryInfo(HTTP_QUERY_RAW_HEADERS_CRLF, strHeaders)) return false;
  const size_t nName = std::strlen(lpszName);
  for (int nStart = 0; nStart < strHeaders.GetLength();) {
    int nEnd = strHeaders.Find("\r\n", nStart);
    if (nEnd < 0) nEnd = strHeaders.GetLength();
    const CString strLine = strHeaders.Mid(nStart, nEnd - nStart);
    nStart = nEnd + 2;
    if (strncasecmp(strLine, lpszName, nName) == 0) {
      strValue = strLine.Mid(static_cast<int>(nName));
      strValue.Trim();
      return true;
    }
  }
  return false;
}

CString ProgramVersion() {
  auto* pApp = dynamic_cast<KcApplication*>(AfxGetApp());
  return pApp != nullptr ? pApp->GetVersionExtended() : CString();
}

}  // namespace

// The connection and request of one exchange, which are closed and deleted
// with it.
struct KcInternetSession::Exchange {
  CString strServer;
  CString strObject;
  INTERNET_PORT nPort = 0;
  bool bSecure = false;
  CString strVerb;
  DWORD dwTransferFlag = INTERNET_FLAG_TRANSFER_ASCII;
  std::unique_ptr<CHttpConnection> pConnection;
  std::unique_ptr<CHttpFile> pFile;
  DWORD dwStatus = 0;

  DWORD Flags() const { return REQUEST_FLAGS | (bSecure ? INTERNET_FLAG_SECURE : 0); }
  void Close() {
    pFile.reset();
    pConnection.reset();
  }
};

CString KcInternetSession::EncodeQueryValue(const CString& strValue) {
  static const char kDigits[] = "0123456789ABCDEF";
  std::string encoded;
  for (int i = 0; i < strValue.GetLength(); ++i) {
    const unsigned char ch = static_cast<unsigned char>(strValue.GetAt(i));
    if ((ch >= 'A' && ch <= 'Z') || (ch >= 'a' && ch <= 'z') || (ch >= '0' && ch <= '9') ||
        ch == '-' || ch == '.' || ch == '_' || ch == '~') {
      encoded += static_cast<char>(ch);
    } else {
      encoded += '%';
      encoded += kDigits[ch >> 4];
      encoded += kDigits[ch & 15];
    }
  }
  return CString(encoded);
}

CString KcInternetSession::DecodeUrlPart(const CString& strPart) {
  const auto hex = [](char ch) {
    if (ch >= '0' && ch <= '9') return ch - '0';
    if (ch >= 'A' && ch <= 'F') return ch - 'A' + 10;
    if (ch >= 'a' && ch <= 'f') return ch - 'a' + 10;
    return -1;
  };
  const std::string_view in(strPart.GetString(), static_cast<size_t>(strPart.GetLength()));
  std::string decoded;
  for (size_t i = 0; i < in.size(); ++i) {
    const int value = in[i] == '%' && i + 2 < in.size() && hex(in[i + 1]) >= 0 && hex(in[i + 2]) >= 0
                          ? hex(in[i + 1]) * 16 + hex(in[i + 2])
                          : 0;
    if (value != 0) {
      decoded += static_cast<char>(value);
      i += 2;
    } else {
      decoded += in[i];
    }
  }
  return CString(decoded.data(), static_cast<int>(decoded.size()));
}

bool KcInternetSession::Open(Exchange& exchange, const CString& strRequest,
                             const CString& strShownRequest, LPCTSTR lpszVerb,
                             DWORD dwTransferFlag, CString* pstrError) {
  if (!ParseHttpURL(strRequest, exchange.strServer, exchange.strObject, exchange.nPort,
                    exchange.bSecure, nullptr)) {
    ValidateHttpURL(strShownRequest, pstrError);
    return false;
  }
  exchange.strVerb = lpszVerb;
  exchange.dwTransferFlag = dwTransferFlag;
  CString strUser, strPassword;
  const bool bLogin = FindLogin(exchange, strUser, strPassword);
  try {
    exchange.pConnection.reset(GetHttpConnection(exchange.strServer, dwTransferFlag,
                                                 exchange.nPort,
                                                 bLogin ? strUser.GetString() : nullptr,
                                                 bLogin ? strPassword.GetString() : nullptr));
  } catch (CInternetException* e) {
    e->Delete();
  }
  if (exchange.pConnection == nullptr) {
    if (pstrError != nullptr)
      pstrError->Format(LoadWinextString(IDS_INVALID_URL), strShownRequest.GetString());
    return false;
  }
  exchange.pFile.reset(exchange.pConnection->OpenRequest(lpszVerb, exchange.strObject, nullptr, 1,
                                                         nullptr, nullptr, exchange.Flags()));
  return true;
}

bool KcInternetSession::Get(Exchange& exchange, const CString& strRequest,
                            const CString& strShownRequest, bool bInteractive, CWnd* pParent,
                            CString* pstrError) {
  if (!Open(exchange, strRequest, strShownRequest, "GET", INTERNET_FLAG_TRANSFER_ASCII,
            pstrError))
    return false;
  if (SendRequest(exchange.pFile.get(), bInteractive, pParent))
    exchange.pFile->QueryInfoStatusCode(exchange.dwStatus);
  return true;
}

bool KcInternetSession::RetryWithLogin(Exchange& exchange, CWnd* pParent, CString* pstrError) {
  exchange.Close();
  // A user name and password go only where no one can read them on the way.
  if (!exchange.bSecure) {
    if (pstrError != nullptr)
      pstrError->Format(LoadWinextString(IDS_CREDENTIALS_NEED_HTTPS),
                        exchange.strServer.GetString());
    return false;
  }
  for (int nRound = 0; nRound < 2; ++nRound) {
    exchange.Close();
    KcWorldLoginDlg dlg(pParent);
    dlg.m_strResourceName = exchange.strServer;
    if (dlg.DoModal() != IDOK) return false;
    exchange.pConnection.reset(GetHttpConnection(exchange.strServer, exchange.dwTransferFlag,
                                                 exchange.nPort, dlg.m_strUserName,
                                                 dlg.m_strPassword));
    exchange.pFile.reset(exchange.pConnection->OpenRequest(
        exchange.strVerb, exchange.strObject, nullptr, 1, nullptr, nullptr, exchange.Flags()));
    exchange.dwStatus = 0;
    if (SendRequest(exchange.pFile.get(), true, pParent))
      exchange.pFile->QueryInfoStatusCode(exchange.dwStatus);
    if (IsSuccess(exchange.dwStatus)) {
      RememberLogin(exchange, dlg.m_strUserName, dlg.m_strPassword);
      return true;
    }
    if (exchange.dwStatus != HTTP_STATUS_DENIED) return false;
    KcUtils::KorMessageBox(pParent, LoadWinextString(IDS_LOGIN_FAILED), AfxGetAppName(),
                           MB_OK | MB_ICONEXCLAMATION);
  }
  return false;
}

std::string KcInternetSession::LoginKey(const Exchange& exchange) {
  CString strServer = exchange.strServer;
  strServer.MakeLower();
  return std::string(exchange.bSecure ? "https://" : "http://") + strServer.GetString() + ":" +
         std::to_string(exchange.nPort);
}

bool KcInternetSession::FindLogin(const Exchange& exchange, CString& strUser,
                                  CString& strPassword) {
  // A login only ever travels over https.
  if (!exchange.bSecure) return false;
  std::lock_guard guard(m_loginLock);
  const auto found = m_logins.find(LoginKey(exchange));
  if (found == m_logins.end()) return false;
  strUser = found->second.first;
  strPassword = found->second.second;
  return true;
}

void KcInternetSession::RememberLogin(const Exchange& exchange, const CString& strUser,
                                      const CString& strPassword) {
  std::lock_guard guard(m_loginLock);
  m_logins[LoginKey(exchange)] = {strUser, strPassword};
}

bool KcInternetSession::SendRequest(const CString& strURL, bool bInteractive, CWnd* pParent,
                                    CString* pstrError) {
  if (pstrError != nullptr) pstrError->Empty();
  CString strCanonical;
  if (!Canonicalize(strURL, strCanonical)) return false;
  Exchange exchange;
  return Guarded(pstrError, [&] {
    if (!Get(exchange, strCanonical, strCanonical, bInteractive, pParent, pstrError)) return false;
    if (exchange.dwStatus == HTTP_STATUS_OK) return true;
    if (exchange.dwStatus == HTTP_STATUS_DENIED && bInteractive)
      return RetryWithLogin(exchange, pParent, pstrError);
    return false;
  });
}

bool KcInternetSession::CanPublishToRemoteFolder(const CString& strFolderURL, bool bInteractive,
                                                 CWnd* pParent, CString* pstrError) {
  if (pstrError != nullptr) pstrError->Empty();
  CString strBase;
  if (strFolderURL.IsEmpty() || !Canonicalize(WithSlash(strFolderURL) + "kserver", strBase))
    return false;
  const CString strRequest = strBase + "?ReqType=SupportsRemotePublishing&Version=" +
                             EncodeQueryValue(ProgramVersion());
  Exchange exchange;
  return Guarded(pstrError, [&] {
    if (!Get(exchange, strRequest, strRequest, bInteractive, pParent, pstrError)) return false;
    const CString strReply = exchange.dwStatus != 0 ? PeekReplyText(exchange.pFile.get())
                                                    : CString();
    if (IsSuccess(exchange.dwStatus)) return true;
    if (exchange.dwStatus == HTTP_STATUS_DENIED && bInteractive)
      return RetryWithLogin(exchange, pParent, pstrError);
    // A plain "403 Forbidden" only says that the folder takes no worlds; any
    // other text explains why, and the user is to see it.
    if (exchange.dwStatus == HTTP_STATUS_FORBIDDEN && strReply != "403 Forbidden" &&
        pstrError != nullptr)
      *pstrError = strReply.Left(web_server_requests::kErrorLength);
    return false;
  });
}

bool KcInternetSession::WebFileExists(const CString& strFileURL, bool bInteractive,
                                      CWnd* pParent, CString* pstrError) {
  if (pstrError != nullptr) pstrError->Empty();
  const int nSlash = std::max(strFileURL.ReverseFind('/'), strFileURL.ReverseFind('\\'));
  const CString strFolder = strFileURL.Left(nSlash + 1);
  const CString strName = strFileURL.Mid(nSlash + 1);
  if (strFolder.IsEmpty() || strName.IsEmpty()) return false;
  return SendRequest(strFolder + "kserver?ReqType=CheckExistence&FileName=" +
                         EncodeQueryValue(strName),
                     bInteractive, pParent, pstrError);
}

bool KcInternetSession::UploadFile(const CString& strFolderURL, KcBlob* pBlob,
                                   LPCTSTR lpszTargetName, CWnd* pParent, CString* pstrError,
                                   bool bInteractive) {
  if (pstrError != nullptr) pstrError->Empty();
  if (strFolderURL.IsEmpty() || pBlob == nullptr) return false;
  const CString strFolder = WithSlash(strFolderURL);
  CString strName = lpszTargetName != nullptr ? CString(lpszTargetName) : CString();
  if (lpszTargetName == nullptr) {
    const CString& strPath = pBlob->GetFileName();
    strName = strPath.Mid(std::max(strPath.ReverseFind('/'), strPath.ReverseFind('\\')) + 1);
  }
  CString strTarget = strFolder + strName;
  strTarget.Replace('\\', '/');
  const CString strRequest = strFolder + "kserver?ReqType=CreateReplaceFile";
  if (!ValidateHttpURL(strRequest, pstrError)) return false;
  Exchange exchange;
  return Guarded(pstrError, [&] {
    if (!Open(exchange, strRequest, strTarget, "POST",
              INTERNET_FLAG_TRANSFER_BINARY, pstrError))
      return false;
    CString strContents, strBlobError;
    if (!pBlob->GetFileContents(strContents, &strBlobError)) {
      if (pstrError != nullptr) *pstrError = strBlobError;
      return false;
    }
    // The body: the name in UTF-8, a zero byte, and the file's bytes.
    std::string body = std::string(KcUtils::T2UTFEIGHT(strName).GetString());
    body += '\0';
    body.append(strContents.GetString(), static_cast<size_t>(strContents.GetLength()));
    const CString strHeaders = "Content-Type: text/plain ";
    try {
      exchange.pFile->SendRequest(strHeaders, body.data(), static_cast<DWORD>(body.size()));
    } catch (CInternetException* e) {
      if (!bInteractive || !exchange.bSecure || !korvane::IsCertificateError(e->m_dwError))
        throw;
      const DWORD dwError = e->m_dwError;
      e->Delete();
      if (!PresentCertificate(exchange.pFile.get(), dwError, pParent)) return false;
      exchange.pFile->SendRequest(strHeaders, body.data(), static_cast<DWORD>(body.size()));
    }
    exchange.pFile->QueryInfoStatusCode(exchange.dwStatus);
    const CString strReply = PeekReplyText(exchange.pFile.get());
    if (IsSuccess(exchange.dwStatus)) return true;
    if (pstrError != nullptr) {
      if (!strReply.IsEmpty()) {
        *pstrError = strReply;
      } else {
        pstrError->FormatMessage(LoadWinextString(exchange.dwStatus == HTTP_STATUS_BAD_METHOD
                                                      ? IDS_COPY_ACCESS_DENIED
                                                      : IDS_COPY_FAILED),
                                 pBlob->GetFileName().GetString(), strTarget.GetString());
      }
    }
    return false;
  });
}

bool KcInternetSession::UnloadWorld(const CString& strServerURL, const CString& strWorldName,
                                    CWnd* pParent, CString* pstrError, bool bInteractive) {
  if (pstrError != nullptr) pstrError->Empty();
  if (strServerURL.IsEmpty()) return false;
  return SendRequest(WithSlash(strServerURL) + "kserver?ReqType=UnloadWorld&WorldName=" +
                         EncodeQueryValue(strWorldName),
                     bInteractive, pParent, pstrError);
}

bool KcInternetSession::UnloadAllWorlds(const CString& strServerURL, CWnd* pParent,
                                        CString* pstrError) {
  if (pstrError != nullptr) pstrError->Empty();
  if (strServerURL.IsEmpty()) return false;
  return SendRequest(WithSlash(strServerURL) + "kserver?ReqType=UnloadAllWorlds", true, pParent,
                     pstrError);
}

bool KcInternetSession::IssueExtractAndCompile(const CString& strURL,
                                               const CString& strWorldName, CWnd* pParent,
                                               CString* pstrError, bool bInteractive) {
  if (pstrError != nullptr) pstrError->Empty();
  if (strURL.IsEmpty()) return false;
  const CString strBase = WithSlash(strURL);
  CString strRequest, strCanonical;
  strRequest.Format("%skserver?ReqType=CompileXML&Worldname=%s&URL=%s", strBase.GetString(),
                    EncodeQueryValue(strWorldName).GetString(),
                    EncodeQueryValue(strBase).GetString());
  if (!Canonicalize(strRequest, strCanonical)) return false;
  Exchange exchange;
  return Guarded(pstrError, [&] {
    if (!Get(exchange, strRequest, strRequest, bInteractive, pParent, pstrError)) return false;
    if (IsSuccess(exchange.dwStatus)) return true;
    CString strBody;
    DWORD dwStatus = 0;
    if (exchange.dwStatus != 0 && GetResponse(exchange.pFile.get(), dwStatus, &strBody, nullptr) &&
        !strBody.IsEmpty() && pstrError != nullptr)
      *pstrError = strBody;
    return false;
  });
}

bool KcInternetSession::SendCommand(const CString& strServerURL, const CString& strCommand,
                                    CWnd* pParent, CString* pstrError) {
  if (pstrError != nullptr) pstrError->Empty();
  CString strBase;
  if (strServerURL.IsEmpty() || !Canonicalize(WithSlash(strServerURL) + "kserver", strBase))
    return false;
  const CString strRequest = strBase + "?ReqType=" + EncodeQueryValue(strCommand);
  Exchange exchange;
  return Guarded(pstrError, [&] {
    if (!Get(exchange, strRequest, strRequest, true, pParent, pstrError)) return false;
    return IsSuccess(exchange.dwStatus);
  });
}

bool KcInternetSession::GetRemoteDSNs(const CString& strServerURL, CStringList* pList,
                                      CWnd* pParent, CString* pstrError) {
  if (pstrError != nullptr) pstrError->Empty();
  CString strBase;
  if (strServerURL.IsEmpty() || !Canonicalize(WithSlash(strServerURL) + "kserver", strBase))
    return false;
  const CString strRequest = strBase + "?ReqType=GetRemoteDSNs";
  Exchange exchange;
  return Guarded(pstrError, [&] {
    if (!Get(exchange, strRequest, strRequest, true, pParent, pstrError)) return false;
    if (!IsSuccess(exchange.dwStatus)) return false;
    CString strBody;
    DWORD dwStatus = 0;
    if (!GetResponse(exchange.pFile.get(), dwStatus, &strBody, pstrError)) return false;
    // The names are separated by "@"; one at the very start separates
    // nothing, and the whole body is then one name.
    if (pList != nullptr) {
      if (strBody.Find('@') <= 0) {
        pList->AddTail(strBody);
      } else {
        int nStart = 0, nAt;
        while ((nAt = strBody.Find('@', nStart)) >= 0) {
          pList->AddTail(strBody.Mid(nStart, nAt - nStart));
          nStart = nAt + 1;
        }
        pList->AddTail(strBody.Mid(nStart));
      }
    }
    return true;
  });
}

bool KcInternetSession::TestRemoteDSN(const CString& strServerURL, const CString& strDSN,
                                      const CString& strUserName, const CString& strPassword,
                                      CWnd* pParent, CString* pstrError) {
  if (pstrError != nullptr) pstrError->Empty();
  if (strServerURL.IsEmpty()) return false;
  CString strRequest = WithSlash(strServerURL) + "kserver?ReqType=TestRemoteDSN&DSN=" +
                       EncodeQueryValue(strDSN);
  if (!strUserName.IsEmpty()) strRequest += "&UserName=" + EncodeQueryValue(strUserName);
  // What messages show: the password never, not even scrambled.
  CString strShown = strRequest;
  if (!strPassword.IsEmpty()) {
    CString strServer, strObject;
    INTERNET_PORT nPort = 0;
    bool bSecure = false;
    if (ParseHttpURL(strServerURL, strServer, strObject, nPort, bSecure, nullptr) && !bSecure) {
      if (pstrError != nullptr)
        pstrError->Format(LoadWinextString(IDS_CREDENTIALS_NEED_HTTPS), strServer.GetString());
      return false;
    }
    CString strScrambled = strPassword;
    ScramblePassword(strScrambled);
    strRequest += "&Password=" + EncodeQueryValue(strScrambled);
    strShown += CString("&Password=") + kPasswordShown;
  }
  CString strCanonical, strCanonicalShown;
  if (!Canonicalize(strRequest, strCanonical) || !Canonicalize(strShown, strCanonicalShown))
    return false;
  Exchange exchange;
  return Guarded(pstrError, [&] {
    if (!Get(exchange, strCanonical, strCanonicalShown, true, pParent, pstrError)) return false;
    if (IsSuccess(exchange.dwStatus)) return true;
    if (pstrError == nullptr) return false;
    if (exchange.dwStatus == HTTP_STATUS_DENIED) {
      *pstrError = LoadWinextString(IDS_LOGIN_FAILED);
    } else if (exchange.dwStatus != 0) {
      CString strBody;
      DWORD dwStatus = 0;
      if (GetResponse(exchange.pFile.get(), dwStatus, &strBody, nullptr) && !strBody.IsEmpty() &&
          std::string(strBody.GetString(), strBody.GetLength()).find('\0') == std::string::npos)
        *pstrError = strBody;
    }
    return false;
  });
}

bool KcInternetSession::CheckJavaViewerSupport(const CString& strServerURL, CWnd* pParent,
                                               CString* pstrError) {
  if (pstrError != nullptr) pstrError->Empty();
  if (strServerURL.IsEmpty()) return false;
  const CString strRequest = WithSlash(strServerURL) + "kserver";
  CString strCanonical;
  if (!Canonicalize(strRequest, strCanonical)) return false;
  Exchange exchange;
  return Guarded(pstrError, [&] {
    if (!Get(exchange, strRequest, strRequest, true, pParent, pstrError)) return false;
    CString strValue;
    return IsSuccess(exchange.dwStatus) &&
           ReadHeader(exchange.pFile.get(), "SupportsJava:", strValue) &&
           strValue.CompareNoCase("true") == 0;
  });
}

bool KcInternetSession::CheckKorIISServerVersion(const CString& strServerURL, CWnd* pParent,
                                                 int& nMajorVersion, CString* pstrError) {
  nMajorVersion = -1;
  if (pstrError != nullptr) pstrError->Empty();
  if (strServerURL.IsEmpty()) return false;
  const CString strRequest = WithSlash(strServerURL) + "kserver.dll?";
  CString strCanonical;
  if (!Canonicalize(strRequest, strCanonical)) return false;
  Exchange exchange;
  return Guarded(pstrError, [&] {
    if (!Get(exchange, strRequest, strRequest, true, pParent, pstrError)) return false;
    CString strValue;
    if (!IsSuccess(exchange.dwStatus) ||
        !ReadHeader(exchange.pFile.get(), "KorvaneServerMajorVersion:", strValue))
      return false;
    nMajorVersion = std::atoi(strValue);
    return true;
  });
}
