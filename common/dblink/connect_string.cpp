#include "common/dblink/connect_string.h"

#include <cstring>

#include "platform/afx/win_app.h"

namespace {

// The value of a piece after its key (brace-quoting removed).
CString PieceValue(const CString& strPiece, int nKeyLength) {
  CString strValue = strPiece.Mid(nKeyLength);
  if (strValue.GetLength() >= 2 && strValue[0] == '{' && strValue[strValue.GetLength() - 1] == '}') {
    strValue = strValue.Mid(1, strValue.GetLength() - 2);
    strValue.Replace("}}", "}");
  }
  return strValue;
}

bool StartsWithNoCase(const CString& strText, const char* lpszPrefix) {
  const int nLength = static_cast<int>(strlen(lpszPrefix));
  return strText.GetLength() >= nLength && strText.Left(nLength).CompareNoCase(lpszPrefix) == 0;
}

void AppendPart(CString& strOut, const char* lpszKey, const CString& strValue) {
  if (!strValue.IsEmpty()) strOut += CString(lpszKey) + QuoteConnectStringValue(strValue) + ";";
}

}  // namespace

KcServerKeywordBase::KcServerKeywordBase(LPCTSTR lpszSection) : m_strKeyword("SRVR=") {
  CWinApp* pApp = AfxGetApp();
  if (pApp == nullptr) return;
  const CString strValue = pApp->GetProfileString(lpszSection, "ServerKeyword", "");
  if (strValue.IsEmpty()) return;
  m_strKeyword = strValue;
  if (m_strKeyword[m_strKeyword.GetLength() - 1] != '=') m_strKeyword += "=";
}

void SplitConnectString(const CString& strConnect, CStringArray& astrPieces) {
  astrPieces.RemoveAll();
  const int nLength = strConnect.GetLength();
  int nStart = 0;
  while (nStart < nLength) {
    int nAt = nStart;
    // A value that begins with "{" right after the key's "=" runs to its
    // closing brace ("}}" inside stands for one "}").
    const int nEquals = strConnect.Find('=', nStart);
    const int nSemicolon = strConnect.Find(';', nStart);
    int nBrace = nEquals + 1;
    while (nEquals >= 0 && nBrace < nLength && strConnect[nBrace] == ' ') ++nBrace;
    if (nEquals >= 0 && (nSemicolon < 0 || nEquals < nSemicolon) && nBrace < nLength && strConnect[nBrace] == '{') {
      nAt = nBrace + 1;
      while (nAt < nLength) {
        if (strConnect[nAt] == '}') {
          if (nAt + 1 < nLength && strConnect[nAt + 1] == '}') {
            nAt += 2;
            continue;
          }
          ++nAt;
          break;
        }
        ++nAt;
      }
    }
    int nEnd = strConnect.Find(';', nAt);
    if (nEnd < 0) nEnd = nLength;
    if (nEnd > nStart) astrPieces.Add(strConnect.Mid(nStart, nEnd - nStart));
    nStart = nEnd + 1;
  }
}

bool RemovePasswordFromConnectString(CString& strConnect) {
  CString strUpper = strConnect;
  strUpper.MakeUpper();
  if (strUpper.Find("PWD") < 0) return false;
  CStringArray astrPieces;
  SplitConnectString(strConnect, astrPieces);
  CString strKept;
  bool bCut = false;
  for (INT_PTR nIndex = 0; nIndex < astrPieces.GetSize(); ++nIndex) {
    const CString& strPiece = astrPieces[nIndex];
    const int nEquals = strPiece.Find('=');
    CString strKey = nEquals >= 0 ? strPiece.Left(nEquals) : CString();
    strKey.Trim();
    if (nEquals >= 0 && strKey.CompareNoCase("PWD") == 0) {
      bCut = true;
      continue;
    }
    strKept += strPiece + ";";
  }
  if (bCut) strConnect = strKept;
  return bCut;
}

KcConnectStringParts::KcConnectStringParts(const CString& strConnect, bool bSeparateServer) {
  CStringArray astrPieces;
  SplitConnectString(strConnect, astrPieces);
  for (INT_PTR nIndex = 0; nIndex < astrPieces.GetSize(); ++nIndex) {
    const CString& strPiece = astrPieces[nIndex];
    if (StartsWithNoCase(strPiece, "DSN=")) {
      m_strDSN = PieceValue(strPiece, 4);
    } else if (StartsWithNoCase(strPiece, "PWD=")) {
      m_strPWD = PieceValue(strPiece, 4);
    } else if (StartsWithNoCase(strPiece, "UID=")) {
      m_strUID = PieceValue(strPiece, 4);
    } else if (bSeparateServer && StartsWithNoCase(strPiece, "SRVR=")) {
      m_strSRVR = PieceValue(strPiece, 5);
    } else if (bSeparateServer && StartsWithNoCase(strPiece, "SERVER=")) {
      m_strSRVR = PieceValue(strPiece, 7);
    } else {
      m_strRemainder += strPiece + ";";
    }
  }
}

void KcConnectStringParts::MakeVanillaConnectString(CString& strOut) const {
  strOut.Empty();
  AppendPart(strOut, "DSN=", m_strDSN);
  AppendPart(strOut, "UID=", m_strUID);
  AppendPart(strOut, "PWD=", m_strPWD);
}

void KcConnectStringParts::MakeConnectStringNoPassword(CString& strOut, const KcServerKeywordBase& keyword) const {
  strOut.Empty();
  AppendPart(strOut, "DSN=", m_strDSN);
  AppendPart(strOut, "UID=", m_strUID);
  if (!m_strSRVR.IsEmpty()) strOut += keyword.ServerKeyword() + QuoteConnectStringValue(m_strSRVR) + ";";
  strOut += m_strRemainder;
}

void KcConnectStringParts::MakeConnectStringNoDSN(CString& strOut, const KcServerKeywordBase& keyword) const {
  strOut.Empty();
  AppendPart(strOut, "UID=", m_strUID);
  AppendPart(strOut, "PWD=", m_strPWD);
  if (!m_strSRVR.IsEmpty()) strOut += keyword.ServerKeyword() + QuoteConnectStringValue(m_strSRVR) + ";";
  strOut += m_strRemainder;
}

void KcConnectStringParts::MakeConnectStringNewUserAndPassword(CString& strOut, LPCTSTR lpszUser, LPCTSTR lpszPassword,
                                                               const KcServerKeywordBase& keyword) const {
  strOut.Empty();
  AppendPart(strOut, "DSN=", m_strDSN);
  AppendPart(strOut, "UID=", lpszUser != nullptr ? CString(lpszUser) : CString());
  AppendPart(strOut, "PWD=", lpszPassword != nullptr ? CString(lpszPassword) : CString());
  if (!m_strSRVR.IsEmpty()) strOut += keyword.ServerKeyword() + QuoteConnectStringValue(m_strSRVR) + ";";
  strOut += m_strRemainder;
}

CString QuoteConnectStringValue(const CString& strValue) {
  const bool bQuote = strValue.FindOneOf(";{}") >= 0 ||
                      (!strValue.IsEmpty() && (strValue[0] == ' ' || strValue[strValue.GetLength() - 1] == ' '));
  if (!bQuote) return strValue;
  CString strQuoted = strValue;
  strQuoted.Replace("}", "}}");
  return "{" + strQuoted + "}";
}
