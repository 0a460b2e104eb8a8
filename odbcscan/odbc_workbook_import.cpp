#include "odbcscan/odbc_workbook_import.h"

#include <string>

#include "common/dblink/data_source_admin.h"
#include "common/dblink/odbc_database.h"
#include "helpers/registry.h"
#include "odbcscan/calvera_codes.h"
#include "odbcscan/odbcscan_module.h"
#include "platform/odbc/database.h"
#include "platform/odbc/odbc.h"
#include "workbook/workbook_database.h"

namespace {

constexpr unsigned short kInfoDbmsName = 17;
constexpr unsigned short kInfoDbmsVersion = 18;
constexpr int kDbmsNameChars = 128;

}  // namespace

KcODBCWorkbookImport::KcODBCWorkbookImport(KcImpNotifyCallback callback, KcWorkbook* pWorkbook)
    : KcWorkbookImport(pWorkbook),
      m_pWorkbook(pWorkbook),
      m_pFallbackTypes(std::make_unique<KcODBCDatatypeList>(GENERIC, 0)),
      m_callback(callback) {}

KcODBCWorkbookImport::~KcODBCWorkbookImport() { FreeKeptStatements(); }

bool KcODBCWorkbookImport::SyncLogin(void* hEnv, void* hDbc) {
  m_hEnv = hEnv;
  m_hDbc = hDbc;
  return true;
}

bool KcODBCWorkbookImport::SyncLogin(KcWorkbookDatabase* pDatabase) {
  if (pDatabase == nullptr) return false;
  return SyncLogin(pDatabase->GetHENV(), pDatabase->GetHDBC());
}

bool KcODBCWorkbookImport::UnSyncLogin() {
  m_hEnv = nullptr;
  m_hDbc = nullptr;
  return true;
}

void KcODBCWorkbookImport::SetupDBMSNameODBC() {
  std::string name;
  m_strDBMSName = korvane::odbc::GetInfoText(m_hDbc, kInfoDbmsName, name, kDbmsNameChars) ? CString(name.c_str())
                                                                                          : CString();
}

void KcODBCWorkbookImport::SetupDBMSVersionODBC() {
  std::string version;
  if (!korvane::odbc::GetInfoText(m_hDbc, kInfoDbmsVersion, version, kDbmsNameChars)) return;
  const size_t dot = version.find('.');
  if (dot == std::string::npos) return;
  m_nDBMSVersion = std::atoi(version.substr(0, dot).c_str());
}

bool KcODBCWorkbookImport::RegistrySwitchSet(const char* pszName) const {
  DWORD dwValue = 0;
  return KcRegistry(HKEY_LOCAL_MACHINE).GetIntValue(kSettingsKey, pszName, dwValue) && dwValue != 0;
}

bool KcODBCWorkbookImport::AmbraHasCLISchema() {
  CDatabase* pDatabase = GetCDatabase();
  if (pDatabase == nullptr) return false;
  CString strDatabase, strUser, strServer, strDSN, strPassword;
  RecoverLoginParameters(static_cast<HDBC>(m_hDbc), pDatabase->GetConnect(), strDatabase, strUser, strServer, strDSN,
                         strPassword);
  if (strDatabase.IsEmpty()) return false;
  CString strSchema;
  return GetAMBRACLISchema(strDSN, strSchema) && !strSchema.IsEmpty();
}

KeImportWay KcODBCWorkbookImport::ChooseImportWay() {
  if (m_strDBMSName.IsEmpty() || GetDBMSType() == GENERIC) {
    SetupDBMSNameODBC();
    SetupDBMSVersionODBC();
    if (!m_strDBMSName.IsEmpty()) SetDBMSType(DeterineDBMSTypeByName(m_strDBMSName));
  }
  m_eDBMSTypeInUse = GetDBMSType();
  m_bCUS = m_eDBMSTypeInUse == CALVERA && m_nDBMSVersion >= 9;
  if (m_eDBMSTypeInUse == AMBRA && AmbraHasCLISchema()) return KeImportWay::ODBC_CATALOG;
  if (RegistrySwitchSet("GenericWorkbookImport")) return KeImportWay::ODBC_CATALOG;
  if (m_eDBMSTypeInUse == AMBRA && RegistrySwitchSet("GenericAMBRAWorkbookImport")) return KeImportWay::ODBC_CATALOG;
  switch (m_eDBMSTypeInUse) {
    case CALVERA:
      return KeImportWay::CALVERA;
    case MS_SQL:
    case ORACLE:
    case AMBRA:
    case ROOKWELL:
      return KeImportWay::NATIVE;
    default:
      return KeImportWay::ODBC_CATALOG;
  }
}

bool KcODBCWorkbookImport::ImportItems(unsigned short& result) {
  switch (ChooseImportWay()) {
    case KeImportWay::CALVERA:
      return ImportCalveraItems(result);
    case KeImportWay::NATIVE:
      return ImportNativeItems(result);
    case KeImportWay::ODBC_CATALOG:
      break;
  }
  return ImportODBCItems(result);
}

void KcODBCWorkbookImport::WriteResultCode(unsigned short& result) const {
  if (WasImportStopped())
    result = kResultStopped;
  else if (WasImportCancelled())
    result = kResultCancelled;
}

void KcODBCWorkbookImport::StatusDialog(enumImpNotify notification, enumImpItemType itemType, unsigned long ulCount,
                                        const CString* pText1, const CString* pText2, const CString* pText3,
                                        bool bStep) {
  if (m_callback == nullptr) return;
  switch (notification) {
    case IMPNOTIFY_PHASE_START: {
      KcImpProgStartInfo info(itemType, 0);
      m_callback(notification, &info);
      return;
    }
    case IMPNOTIFY_PROGRESS_START: {
      KcImpProgStartInfo info(itemType, ulCount);
      m_callback(notification, &info);
      return;
    }
    case IMPNOTIFY_ITEM:
    case IMPNOTIFY_PROCEDURE:
    case IMPNOTIFY_BOOLEAN_FUNCTION:
    case IMPNOTIFY_GENERAL_FUNCTION: {
      const CString empty;
      KcImpItemInfo info(pText1 != nullptr ? *pText1 : empty, pText2 != nullptr ? *pText2 : empty,
                         pText3 != nullptr ? *pText3 : empty, bStep ? 1 : 0);
      m_callback(notification, &info);
      return;
    }
    default:
      m_callback(notification, nullptr);
  }
}

KcWorkbookDatatypeList* KcODBCWorkbookImport::TypeListInUse() {
  if (GetDataTypesList() != nullptr) return GetDataTypesList();
  return m_pFallbackTypes.get();
}

int KcODBCWorkbookImport::MapDataType(short nSqlType) const { return korvane::odbcscan::MapDataType(nSqlType, m_bCUS); }

KcWorkbookDatatype* KcODBCWorkbookImport::CreateDataType(int nCode, bool bOdbcType, long lExtendedId) {
  KcWorkbookDatatypeList* pList = TypeListInUse();
  if (pList == nullptr) return nullptr;
  if (bOdbcType) nCode = MapDataType(static_cast<short>(nCode));
  if (lExtendedId != 0) {
    if (const KcWorkbookDatatype* pType = pList->GetDataTypeByExtendedId(lExtendedId)) return pType->Copy();
  }
  for (POSITION position = pList->GetHeadPosition(); position != nullptr;) {
    const KcWorkbookDatatype* pType = pList->GetNext(position);
    if (pType->GetPhysicalCode() == nCode) return pType->Copy();
  }
  if (nCode != 19 && nCode != 20) return nullptr;
  auto* pNew = new KcWorkbookDatatype();
  pNew->SetPhysicalCode(nCode);
  if (nCode == 19) {
    pNew->SetTypeName("serial");
    pNew->SetGenericCode(DT_SERIAL);
    pNew->SetTypeGroup(DTG_NUMERIC);
  } else {
    pNew->SetTypeName("interval");
    pNew->SetGenericCode(DT_INTERVAL);
    pNew->SetTypeGroup(DTG_DATETIME);
  }
  pList->AddDataType(pNew);
  return pNew->Copy();
}

void KcODBCWorkbookImport::RemoveNoColTables(KcWorkbookTableList* pTables) {
  if (pTables == nullptr) return;
  TPtrList<KcWorkbookTable> empty;
  for (POSITION position = pTables->GetHeadPosition(); position != nullptr;) {
    KcWorkbookTable* pTable = pTables->GetNext(position);
    if (pTable->GetColumnList()->IsEmpty()) empty.AddTail(pTable);
  }
  while (!empty.IsEmpty()) {
    KcWorkbookTable* pTable = empty.RemoveHead();
    pTables->Remove(pTable);
    delete pTable;
  }
}

void KcODBCWorkbookImport::ColumnDatatypeSetup(KcWorkbookColumn* pColumn, int nPhysicalCode, int nCalveraType,
                                               bool bExtended, long lExtendedId, int nLengthCode) {
  namespace calvera = korvane::odbcscan::calvera;
  if (pColumn == nullptr) return;
  pColumn->SetPhysicalCode(nPhysicalCode);
  if (nPhysicalCode == 19) pColumn->SetGeneratedKey(true);
  auto takeType = [&](KcWorkbookDatatype* pType) {
    if (pType == nullptr) return false;
    pColumn->SetDataType(pType, true, true);
    if (bExtended && pType->GetExtendedTypeNameCount() > 0) pColumn->SetExtendedTypeName(pType->GetExtendedTypeName(0));
    return true;
  };
  bool bTyped = nCalveraType != 0 && takeType(CreateDataType(nPhysicalCode, false, lExtendedId));
  if (!bTyped && bExtended && lExtendedId > 0 && GetDataTypesList() != nullptr) {
    if (const KcWorkbookDatatype* pType = GetDataTypesList()->GetDataTypeByExtendedId(lExtendedId)) {
      pColumn->SetDataType(pType->Copy(), true, true);
      pColumn->SetExtendedTypeName(pType->GetTypeName());
      bTyped = true;
    } else if (const int nLow = nCalveraType & 0xFF; nLow >= 19 && nLow <= 23) {
      // An unnamed set, multiset, list, row or collection: a type of the
      // column's own, with its components from the attribute catalogue.
      auto* pType = new KcWorkbookDatatype();
      CString strTypeName;
      calvera::ConvertCUSTypeCodeToTypeName(nCalveraType, strTypeName);
      pType->SetPhysicalCode(nPhysicalCode);
      pType->SetExtendedId(lExtendedId);
      pType->SetTypeName(strTypeName);
      pType->SetGenericCode(calvera::ConvertCUSPhyCodeToGenericCode(nCalveraType, nullptr));
      pType->SetTypeGroup(calvera::ConvertCUSPhyCodeToTypeGroup(nCalveraType, nullptr));
      pType->SetLong(pType->GetTypeGroup() == DTG_LONG);
      GetComplexType(lExtendedId, pType);
      pColumn->SetDataType(pType, true, false);
      bTyped = true;
    }
  }
  if (!bTyped) takeType(CreateDataType(nPhysicalCode, false, lExtendedId));
  int nType = nCalveraType;
  if (nType > 256) nType -= 256;
  pColumn->SetRequired(calvera::ComputeCalveraNoNull(nCalveraType));
  pColumn->SetPrecision(calvera::ComputeCalveraPrecision(nType, nLengthCode));
  pColumn->SetScale(calvera::ComputeCalveraScale(nType, nLengthCode));
  pColumn->SetWidth(nLengthCode);
  const int nLow = nType & 0xFF;
  if ((nLow == 10 || nLow == 14) && nLengthCode > 0) {
    const int nStart = (nLengthCode & 0xF0) >> 4;
    const int nEnd = nLengthCode & 0x0F;
    const enumIntervalPart start = calvera::ComputeCalveraIntervalPart(nStart);
    const enumIntervalPart end = calvera::ComputeCalveraIntervalPart(nEnd);
    if (start != IP_NONE && end != IP_NONE && nEnd >= nStart) {
      pColumn->SetIntervalMax(start);
      pColumn->SetIntervalMin(end);
    }
  }
}
