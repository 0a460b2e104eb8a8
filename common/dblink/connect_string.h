// Connect strings: pieces "key=value;" taken apart into the data source, the
// login and the server, and rebuilt with parts left out or replaced.
//
// A value may be brace-quoted ("PWD={a;b}", a "}" inside written "}}"), as
// ODBC allows: such a piece is one piece whatever it holds. Rebuilding
// brace-quotes a value that holds ";", "{" or "}" or begins or ends with a
// blank, so that it cannot add pieces of its own; every other value, and
// every piece of the remainder, is written byte for byte as it was read.
#pragma once

#include "platform/afx/afx.h"

// The keyword under which a connect string names its server: the profile
// value "ServerKeyword" of the application's section (with "=" added), or
// "SRVR=".
class KcServerKeywordBase : public CObject {
 public:
  virtual CString ServerKeyword() const { return m_strKeyword; }

 protected:
  explicit KcServerKeywordBase(LPCTSTR lpszSection);

 private:
  CString m_strKeyword;
};

class KcODBCServerKeyword : public KcServerKeywordBase {
 public:
  KcODBCServerKeyword() : KcServerKeywordBase("ODBCOptions") {}
};

class KcJovSrvrKeyword : public KcServerKeywordBase {
 public:
  KcJovSrvrKeyword() : KcServerKeywordBase("JovOptions") {}
};

class KcConnectStringParts : public CObject {
 public:
  const CString& GetUID() const { return m_strUID; }
  const CString& GetPWD() const { return m_strPWD; }
  const CString& GetDSN() const { return m_strDSN; }
  const CString& GetSRVR() const { return m_strSRVR; }
  const CString& GetRemainder() const { return m_strRemainder; }

  void MakeVanillaConnectString(CString& strOut) const;
  void MakeConnectStringNoPassword(CString& strOut, const KcServerKeywordBase& keyword) const;
  void MakeConnectStringNoDSN(CString& strOut, const KcServerKeywordBase& keyword) const;
  // A null or empty user or password leaves that part out.
  void MakeConnectStringNewUserAndPassword(CString& strOut, LPCTSTR lpszUser, LPCTSTR lpszPassword,
                                           const KcServerKeywordBase& keyword) const;

 protected:
  KcConnectStringParts(const CString& strConnect, bool bSeparateServer);

 private:
  CString m_strUID;
  CString m_strPWD;
  CString m_strDSN;
  CString m_strSRVR;
  CString m_strRemainder;
};

class KcODBCConnectString : public KcConnectStringParts {
 public:
  KcODBCConnectString(const CString& strConnect, bool bSeparateServer)
      : KcConnectStringParts(strConnect, bSeparateServer) {}
};

class KcJovConnectString : public KcConnectStringParts {
 public:
  KcJovConnectString(const CString& strConnect, bool bSeparateServer)
      : KcConnectStringParts(strConnect, bSeparateServer) {}
};

// The value as a connect string carries it: brace-quoted (with "}" doubled)
// when it holds ";", "{", "}" or blanks at its ends, else as it is.
CString QuoteConnectStringValue(const CString& strValue);
// Splits a connect string into its pieces (without the ";" that ends each),
// keeping brace-quoted values whole; empty pieces are dropped.
void SplitConnectString(const CString& strConnect, CStringArray& astrPieces);
// Cuts every piece whose key is PWD (any case, blanks around it ignored);
// true when one was cut.
bool RemovePasswordFromConnectString(CString& strConnect);
