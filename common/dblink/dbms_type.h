// DBMS types: which database a data source reaches, found from its ODBC
// driver's file (through the list of supported drivers, partly from the
// registry and partly built in) or from a DBMS name.
//
// KeDBMSType keeps the codes 0 to 10 and adds SQLITE (20) and POSTGRESQL
// (21), the databases of the SQLite ODBC driver and psqlODBC; codes are
// stored in records, so they never move.
#pragma once

#include "datapak/ptr_list.h"
#include "platform/afx/afx.h"

enum KeDBMSType : int {
  GENERIC = 0,
  CALVERA = 1,
  MS_SQL = 2,
  SYBASE_SQL = 3,
  ORACLE = 4,
  AMBRA = 5,
  MS_ACCESS = 6,
  MS_EXCEL = 7,
  ROOKWELL = 8,
  MISTRAL = 9,
  JOV_DBMS = 10,  // what a Jov connection reports
  SQLITE = 20,
  POSTGRESQL = 21,
};

class KcDbConnInfo;

// "GENERIC" ... "MISTRAL", "SQLITE", "POSTGRESQL"; for any other code
// "!!! error !!! invalid KeDBMSType value".
const char* szGetDBMSType(int nType);
// The DBMS key text of the repository's schema ("Calvera", "Microsoft SQL
// Server", "Oracle", "Ambra", "Access", "Rookwell Warehouse", "Mistral",
// "SQLite", "PostgreSQL"); any other type leaves strKey unchanged.
void GetDBMSTypeKey(KeDBMSType eType, CString& strKey);

// One supported ODBC driver: its DBMS type and file name (no folder).
class KcDriverInfo {
 public:
  KcDriverInfo(KeDBMSType eType, const CString& strFileName) : m_eType(eType), m_strFileName(strFileName) {}
  virtual ~KcDriverInfo() = default;
  KeDBMSType GetDBMSType() const { return m_eType; }
  CString GetFileName() const { return m_strFileName; }

 private:
  KeDBMSType m_eType;
  CString m_strFileName;
};

// Owns its entries.
class KcDriverInfoList : public TPtrList<KcDriverInfo> {
 public:
  KcDriverInfoList() = default;
  KcDriverInfoList(const KcDriverInfoList&) = delete;
  KcDriverInfoList& operator=(const KcDriverInfoList&) = delete;
  ~KcDriverInfoList();
  // The first entry of that type and file name (without regard to case).
  const KcDriverInfo* Find(KeDBMSType eType, const CString& strFileName) const;
};

typedef TPtrListIterator<KcDriverInfo> KcDriverInfoListIter;

// Appends the supported drivers: those of the registry list (the world
// server's key on the server side, the studio's profile key in the studio,
// else the machine's key), then the built-in ones it lacks.
void GetSupportedDriverDLLs(KcDriverInfoList* pList, bool bServerSide);
// The DBMS type of a driver file (a path when bIsPath), over the list given
// or a temporary supported-driver list; GENERIC when no entry names it.
KeDBMSType MapDriverToDBMSType(const CString& strDriver, bool bIsPath, const KcDriverInfoList* pList, bool bServerSide);
// The DBMS type of a connection descriptor: of the "Driver" value of its
// description's image for an ODBC descriptor, its own for the other kinds.
KeDBMSType DetermineDBMSType(const KcDbConnInfo* pInfo, bool bServerSide);
// The DBMS type of a data source of this machine.
KeDBMSType DeterineDBMSTypeByDSN(const CString& strDSN, bool bSystem, bool bServerSide);
// The DBMS named in a text, without regard to case; GENERIC when none.
KeDBMSType DeterineDBMSTypeByName(const CString& strName);
// The DBMS named in a text, case-sensitive; GENERIC when none.
KeDBMSType MapDBMSTypeNameToCode(const CString& strName);
// True for CALVERA, SQLITE and POSTGRESQL.
bool SupportsComponentStorage(KeDBMSType eType);
// The names the DBMS reads as written when its driver does not say
// (KcQueryUtilities::KeNameRule): PostgreSQL folds unquoted names to lower
// case, names in SQLite text are kept to plain ASCII, any other DBMS reads
// every regular identifier.
int GetDefaultNameRule(KeDBMSType eType);
