#include "common/dblink/schema_mgr.h"

#include <cstdlib>

#include "platform/odbc/database.h"
#include "platform/odbc/odbc.h"

KcStringDLP* KcSchemaMgr::GetSchemaCommands(KeDBMSType, KeKorTable, KeSchemaInfoType, KeSchemaCommandType) const {
  return nullptr;
}

bool KcSchemaMgr::GetDbmsInfo(CDatabase* pDatabase, CString& strName, CString& strVersion, KeDBMSType& eType,
                              bool* pbNewerCalvera) {
  if (pDatabase == nullptr || !pDatabase->IsOpen()) return false;
  std::string name;
  if (pbNewerCalvera != nullptr) *pbNewerCalvera = false;
  if (!korvane::odbc::GetInfoText(pDatabase->m_hdbc, SQL_DBMS_NAME, name, 511) || name.empty()) return false;
  strName = CString(name.data(), static_cast<int>(name.size()));
  std::string version;
  korvane::odbc::GetInfoText(pDatabase->m_hdbc, SQL_DBMS_VER, version, 127);
  strVersion = CString(version.data(), static_cast<int>(version.size()));
  eType = DeterineDBMSTypeByName(strName);
  if (eType == CALVERA && pbNewerCalvera != nullptr) {
    const int point = strVersion.Find('.');
    if (point >= 0) *pbNewerCalvera = std::atoi(strVersion.Left(point)) > 8;
  }
  return true;
}

bool KcSchemaMgr::GetJovDbmsInfo(KcJovDatabase* pDatabase, CString& strName, CString& strVersion, KeDBMSType&, bool*) {
  if (pDatabase == nullptr) return false;
  strName = "Jov";
  strVersion = "8.0";
  return true;
}
