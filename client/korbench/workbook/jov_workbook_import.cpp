#include "client/korbench/workbook/jov_workbook_import.h"

#include <cstdlib>

#include "common/dblink/jov_database.h"
#include "platform/kernel/debug_output.h"
#include "workbook/workbook_datatype.h"
#include "workbook/workbook_jov.h"

namespace {

constexpr char kColumnEnd[] = "__0__";
constexpr char kTypeMark[] = "__1__";
constexpr char kLengthMark[] = "__11__";
constexpr char kNullableSuffix[] = "-YES";

// The generic code, group and host code of a host type name.
struct KsJovType {
  const char* name;
  int code;
  enumDataType generic;
  enumDataTypeGroup group;
};
constexpr KsJovType kJovTypes[] = {
    {"DATE", 384, DT_DATE, DTG_DATETIME},           {"TIME", 388, DT_TIME, DTG_DATETIME},
    {"TIMESTAMP", 392, DT_DATETIME, DTG_DATETIME},  {"BLOB", 404, DT_LOB, DTG_LONG},
    {"CLOB", 408, DT_LONGTEXT, DTG_LONG},           {"VARCHAR", 448, DT_CHARACTER, DTG_CHARACTER},
    {"CHAR", 452, DT_CHARACTER, DTG_CHARACTER},     {"LONGVARCHAR", 456, DT_LONGTEXT, DTG_LONG},
    {"VARGRAPHIC", 464, DT_CHARACTER, DTG_CHARACTER}, {"GRAPHIC", 468, DT_CHARACTER, DTG_CHARACTER},
    {"LONGVARGRAPHIC", 472, DT_LONGTEXT, DTG_LONG}, {"FLOAT", 480, DT_FLOAT, DTG_NUMERIC},
    {"DECIMAL", 484, DT_DECIMAL, DTG_NUMERIC},      {"BIGINT", 492, DT_LARGEINT, DTG_INTEGER},
    {"INTEGER", 496, DT_INTEGER, DTG_INTEGER},      {"SMALLINT", 500, DT_INTEGER, DTG_INTEGER},
};

// A new data type for a host type name; an unknown name is a character
// type of that name.
KcWorkbookDatatype* NewJovDatatype(const CString& strType) {
  auto* pType = new KcWorkbookDatatype;
  pType->SetName(strType);
  pType->SetTypeName(strType);
  pType->SetGenericCode(DT_CHARACTER);
  pType->SetTypeGroup(DTG_CHARACTER);
  for (const KsJovType& known : kJovTypes) {
    if (strType.CompareNoCase(known.name) != 0) continue;
    pType->SetPhysicalCode(known.code);
    pType->SetGenericCode(known.generic);
    pType->SetTypeGroup(known.group);
    break;
  }
  return pType;
}

}  // namespace

bool IsJovPrivilegeError(const CString& strError) { return strError.Find("does not have the privilege") > 0; }

KcJovWorkbookImport::KcJovWorkbookImport(KcImpNotifyCallback callback, KcWorkbookJov* pWorkbook)
    : KcWorkbookImport(pWorkbook), m_callback(callback) {}

KcJovWorkbookImport::~KcJovWorkbookImport() = default;

bool KcJovWorkbookImport::SyncLogin(KcWorkbookDatabase* pDatabase) {
  m_pSyncedDatabase = pDatabase;
  return pDatabase != nullptr;
}

bool KcJovWorkbookImport::UnSyncLogin() {
  m_pSyncedDatabase = nullptr;
  return true;
}

KcJovDatabase* KcJovWorkbookImport::GetJovDatabase() const {
  return dynamic_cast<KcJovDatabase*>(GetCDatabase());
}

unsigned short KcJovWorkbookImport::Interruption() const {
  if (WasImportCancelled()) return kResultCancelled;
  if (WasImportStopped()) return kResultStopped;
  return 0;
}

void KcJovWorkbookImport::Notify(enumImpNotify code, void* pData) const {
  if (m_callback != nullptr) m_callback(code, pData);
}

void KcJovWorkbookImport::SplitTableName(const CString& strText, CString& strOwner, CString& strTable) {
  const int nJoint = strText.Find("\".\"");
  if (nJoint >= 0) {
    strOwner = strText.Left(nJoint + 1);
    // The host closes a quoted owner with a second quote before the dot.
    if (strOwner.GetLength() > 2 && strOwner.Right(2) == "\"\"") strOwner = strOwner.Left(strOwner.GetLength() - 1);
    strTable = strText.Mid(nJoint + 2);
    return;
  }
  SplitQueryName(strText, strOwner, strTable);
}

void KcJovWorkbookImport::SplitQueryName(const CString& strText, CString& strOwner, CString& strName) {
  const int nDot = strText.Find('.');
  if (nDot < 0) {
    strOwner.Empty();
    strName = strText;
    return;
  }
  strOwner = strText.Left(nDot);
  strName = strText.Mid(nDot + 1);
}

bool KcJovWorkbookImport::ParseColumnDescription(const CString& strText, CString& strName, CString& strType,
                                                 int& nLength, bool& bNullable) {
  CString strRest = strText;
  const int nEndLength = static_cast<int>(sizeof kColumnEnd) - 1;
  if (strRest.GetLength() >= nEndLength && strRest.Right(nEndLength) == kColumnEnd)
    strRest = strRest.Left(strRest.GetLength() - nEndLength);
  const int nType = strRest.Find(kTypeMark);
  if (nType <= 0) return false;
  strName = strRest.Left(nType);
  strRest = strRest.Mid(nType + static_cast<int>(sizeof kTypeMark) - 1);
  const int nLengthAt = strRest.Find(kLengthMark);
  CString strLength;
  if (nLengthAt >= 0) {
    strType = strRest.Left(nLengthAt);
    strLength = strRest.Mid(nLengthAt + static_cast<int>(sizeof kLengthMark) - 1);
  } else {
    strType = strRest;
  }
  bNullable = false;
  const int nSuffix = static_cast<int>(sizeof kNullableSuffix) - 1;
  if (strType.GetLength() > nSuffix && strType.Right(nSuffix) == kNullableSuffix) {
    bNullable = true;
    strType = strType.Left(strType.GetLength() - nSuffix);
  }
  if (strType.IsEmpty()) strType = "CHAR";
  // A length that is no number, or a negative one, is none.
  char* pEnd = nullptr;
  const long lLength = std::strtol(strLength, &pEnd, 10);
  nLength = pEnd != nullptr && *pEnd == '\0' && lLength > 0 && lLength < 0x7FFFFFFF ? static_cast<int>(lLength) : 0;
  return true;
}

KcWorkbookTable* KcJovWorkbookImport::MakeTable(const CString& strOwner, const CString& strName,
                                                KcWorkbookJov* pWorkbook) {
  KcWorkbookTableList* pTables = GetTablesList();
  if (pTables == nullptr || strName.IsEmpty()) return nullptr;
  if (KcWorkbookTable* pFound = pTables->FindTable(strOwner, strName)) return pFound;
  auto* pTable = new KcWorkbookTable;
  pTable->SetOwner(strOwner);
  pTable->SetName(strName);
  pTable->SetType(TT_TABLE);
  pTable->SetWorkbook(pWorkbook != nullptr ? pWorkbook : GetWorkbookJov());
  pTables->AddTail(pTable);
  return pTable;
}

bool KcJovWorkbookImport::ImportJovItems(unsigned short& result, DWORD dwShowCurrentOwners,
                                         const CStringArray& astrQueryNames, const CStringArray& astrQueryTexts,
                                         const CStringArray& astrTableNames, const CString& strOwnerPattern,
                                         KcWorkbookJov* pWorkbook) {
  m_dwShowCurrentOwners = dwShowCurrentOwners;
  if (pWorkbook == nullptr) pWorkbook = GetWorkbookJov();
  CString strTrace;
  strTrace.Format("ImportJovItems: %d tables, %d queries for owner %s\r\n", static_cast<int>(astrTableNames.GetSize()),
                  static_cast<int>(astrQueryNames.GetSize()), static_cast<LPCTSTR>(strOwnerPattern));
  OutputDebugString(strTrace);
  Notify(IMPNOTIFY_START, nullptr);
  KcImpProgStartInfo phase(IMPITEM_TABLE_NAMES, static_cast<unsigned long>(astrTableNames.GetSize()));
  Notify(IMPNOTIFY_PROGRESS_START, &phase);
  bool bDone = true;
  for (INT_PTR n = 0; n < astrTableNames.GetSize(); ++n) {
    if (const unsigned short nStop = Interruption()) {
      result = nStop;
      bDone = nStop != kResultCancelled;
      break;
    }
    CString strOwner, strTable;
    SplitTableName(astrTableNames[n], strOwner, strTable);
    if (MakeTable(strOwner, strTable, pWorkbook) == nullptr) continue;
    KcImpItemInfo item(strOwner, strTable, CString(), 1);
    Notify(IMPNOTIFY_ITEM, &item);
  }
  KcWorkbookQueryList* pQueries = GetQueriesList();
  if (bDone && result != kResultStopped && pQueries != nullptr) {
    for (INT_PTR n = 0; n < astrQueryNames.GetSize(); ++n) {
      if (const unsigned short nStop = Interruption()) {
        result = nStop;
        bDone = nStop != kResultCancelled;
        break;
      }
      CString strOwner, strName;
      SplitQueryName(astrQueryNames[n], strOwner, strName);
      if (strName.IsEmpty()) continue;
      KcWorkbookQuery* pQuery = pQueries->FindQuery(strOwner, strName);
      if (pQuery == nullptr) {
        pQuery = new KcWorkbookQuery;
        pQuery->SetOwner(strOwner);
        pQuery->SetName(strName);
        pQueries->AddTail(pQuery);
      }
      pQuery->SetWorkbook(pWorkbook);
      if (pWorkbook != nullptr) pQuery->SetDataSource(pWorkbook->GetDataSource());
      pQuery->SetText(n < astrQueryTexts.GetSize() ? astrQueryTexts[n] : CString());
      KcImpItemInfo item(strOwner, strName, CString(), 1);
      Notify(IMPNOTIFY_ITEM, &item);
    }
  }
  Notify(IMPNOTIFY_PROGRESS_END, nullptr);
  Notify(IMPNOTIFY_FINISH, nullptr);
  return bDone;
}

bool KcJovWorkbookImport::ImportJovColumns(unsigned short&, const CStringArray& astrColumns, KcWorkbookTable* pTable) {
  if (pTable == nullptr) return false;
  bool bAll = true;
  for (INT_PTR n = 0; n < astrColumns.GetSize(); ++n) {
    CString strName, strType;
    int nLength = 0;
    bool bNullable = false;
    if (!ParseColumnDescription(astrColumns[n], strName, strType, nLength, bNullable) ||
        pTable->FindColumn(strName) != nullptr) {
      bAll = false;
      continue;
    }
    auto* pColumn = new KcWorkbookColumn;
    pColumn->SetName(strName);
    pColumn->SetTable(pTable);
    pColumn->SetId(static_cast<int>(pTable->GetColumnList()->GetCount()) + 1);
    pColumn->SetDataType(NewJovDatatype(strType), true, false);
    pColumn->SetWidth(nLength);
    pColumn->SetPrecision(static_cast<unsigned long>(nLength));
    pColumn->SetRequired(!bNullable);
    pTable->AddColumn(pColumn);
  }
  return bAll;
}

bool KcJovWorkbookImport::ImportJovTableColumns(unsigned short& result, KcJovDatabase* pDatabase,
                                                CStringArray& astrTableNames) {
  KcWorkbookTableList* pTables = GetTablesList();
  if (pDatabase == nullptr || pTables == nullptr) return false;
  CString strTrace;
  strTrace.Format("%s%d\r\n", "iTableCount = ", static_cast<int>(astrTableNames.GetSize()));
  OutputDebugString(strTrace);
  KcImpProgStartInfo phase(IMPITEM_TABLES_AND_COLUMNS, static_cast<unsigned long>(astrTableNames.GetSize()));
  Notify(IMPNOTIFY_PROGRESS_START, &phase);
  for (INT_PTR n = 0; n < astrTableNames.GetSize(); ++n) {
    if (const unsigned short nStop = Interruption()) {
      result = nStop;
      Notify(IMPNOTIFY_PROGRESS_END, nullptr);
      return nStop != kResultCancelled;
    }
    CString strOwner, strTable;
    SplitTableName(astrTableNames[n], strOwner, strTable);
    KcWorkbookTable* pTable = pTables->FindTable(strOwner, strTable);
    if (pTable == nullptr) {
      strTrace.Format("pTable could not be found for owner %s and name %s\r\n", static_cast<LPCTSTR>(strOwner),
                      static_cast<LPCTSTR>(strTable));
      OutputDebugString(strTrace);
      continue;
    }
    CStringArray astrColumns;
    if (!pDatabase->GetJovTableColumns(strOwner, strTable, astrColumns)) {
      if (IsJovPrivilegeError(pDatabase->getLastErrorString())) {
        // The user may not read this table: it is not part of the catalogue.
        astrTableNames.RemoveAt(n);
        --n;
        pTables->Remove(pTable);
        delete pTable;
      }
      continue;
    }
    KcImpItemInfo item(strOwner, strTable, CString(), 1);
    Notify(IMPNOTIFY_ITEM, &item);
    if (astrColumns.GetSize() > 0) ImportJovColumns(result, astrColumns, pTable);
  }
  Notify(IMPNOTIFY_PROGRESS_END, nullptr);
  return true;
}

bool KcJovWorkbookImport::ImportQueries(unsigned short& result, KcJovDatabase* pDatabase) {
  const CString strPattern = GetOwnerForImport().IsEmpty() ? CString("%") : GetOwnerForImport();
  CStringArray astrNames, astrTexts;
  if (!pDatabase->GetJovQueryNames(strPattern, astrNames)) return false;
  for (INT_PTR n = 0; n < astrNames.GetSize(); ++n) astrTexts.Add(pDatabase->GetJovQueryText(astrNames[n]));
  const CStringArray astrNoTables;
  return ImportJovItems(result, m_dwShowCurrentOwners, astrNames, astrTexts, astrNoTables, strPattern,
                        GetWorkbookJov());
}

bool KcJovWorkbookImport::ImportItems(unsigned short& result) {
  KcJovDatabase* pDatabase = GetJovDatabase();
  if (pDatabase == nullptr) return false;
  if (const unsigned short nStop = Interruption()) {
    result = nStop;
    return nStop != kResultCancelled;
  }
  const long lItems = GetImportItems();
  bool bDone = true;
  if ((lItems & (IMP_TABLES | IMP_VIEWS)) != 0 && GetTablesList() != nullptr) {
    CStringArray astrNames;
    for (POSITION position = GetTablesToImport().GetHeadPosition(); position != nullptr;) {
      const KcTableInfo* pInfo = GetTablesToImport().GetNext(position);
      CString strName = pInfo->GetOwner().IsEmpty() ? pInfo->GetName() : pInfo->GetOwner() + "." + pInfo->GetName();
      astrNames.Add(strName);
    }
    const CStringArray astrNone;
    bDone = ImportJovItems(result, m_dwShowCurrentOwners, astrNone, astrNone, astrNames, GetOwnerForImport(),
                           GetWorkbookJov());
    if (bDone && result != kResultStopped) bDone = ImportJovTableColumns(result, pDatabase, astrNames);
  }
  if (bDone && result != kResultStopped && (lItems & IMP_QUERY_NAMES) != 0 && GetQueriesList() != nullptr)
    bDone = ImportQueries(result, pDatabase);
  return bDone;
}
