// The way of the importer for Microsoft SQL Server, Oracle, Ambra and
// Rookwell: their own system tables, read with the catalogue texts of
// catalog_queries.cpp through the fetch layer, row by row by column
// position. Foreign keys are read by native_foreign_keys.cpp.
#include <cctype>
#include <cstdlib>
#include <memory>
#include <vector>

#include "odbcscan/catalog_text.h"
#include "odbcscan/odbc_workbook_import.h"

namespace {

using korvane::odbcscan::Cell;
using korvane::odbcscan::Lit;
using korvane::odbcscan::Number;

bool IsOneOfNoCase(const CString& text, std::initializer_list<const char*> names) {
  for (const char* name : names)
    if (text.CompareNoCase(name) == 0) return true;
  return false;
}

}  // namespace

CString QuoteLowerCaseName(const CString& strName) {
  if (strName.Find('"') >= 0) return strName;
  for (int index = 0; index < strName.GetLength(); ++index)
    if (std::islower(static_cast<unsigned char>(strName[index]))) return "\"" + strName + "\"";
  return strName;
}

enumTableType KcODBCWorkbookImport::GetTableType(const CString& strType, int nDBMS) {
  switch (nDBMS) {
    case CALVERA:
      return strType.CompareNoCase("VIEW") == 0 || strType.CompareNoCase("V") == 0 ? TT_VIEW : TT_TABLE;
    case MS_SQL:
      return strType == "V" ? TT_VIEW : TT_TABLE;
    case ORACLE:
      return strType == "VIEW" ? TT_VIEW : TT_TABLE;
    case AMBRA:
      return strType.CompareNoCase("V") == 0 ? TT_VIEW : TT_TABLE;
    case ROOKWELL:
      if (strType == "VIEW") return TT_VIEW;
      return strType == "SYNONYM" ? TT_SYNONYM : TT_TABLE;
    default:
      return TT_TABLE;
  }
}

bool KcODBCWorkbookImport::AreNullsAllowed(const CString& strNullable, int nDBMS) {
  switch (nDBMS) {
    case CALVERA:
    case ORACLE:
    case AMBRA:
    case ROOKWELL:
      return strNullable != "N";
    case MS_SQL:
    case SYBASE_SQL:
      return strNullable != "0";
    default:
      return true;
  }
}

bool KcODBCWorkbookImport::AreUpdatesAllowed(const CString& strText, int nDBMS) {
  return !((nDBMS == CALVERA || nDBMS == ORACLE) && strText == "N");
}

void KcODBCWorkbookImport::RunNative(const CString& sql, KcODBCRecordList& rows) {
  KcODBCFetch fetch(sql, &rows, m_hEnv, m_hDbc, m_eDBMSTypeInUse);
}

long KcODBCWorkbookImport::RunNativeTexts(const CStringList& texts,
                                          std::vector<std::unique_ptr<KcODBCRecordList>>& results) {
  long lTotal = 0;
  for (POSITION position = texts.GetHeadPosition(); position != nullptr && !WasImportStoppedOrCancelled();) {
    results.push_back(std::make_unique<KcODBCRecordList>());
    RunNative(texts.GetNext(position), *results.back());
    lTotal += results.back()->GetRowCount();
  }
  return lTotal;
}

void KcODBCWorkbookImport::NativeColumnDatatypeSetup(KcWorkbookColumn* pColumn, int nPhysicalCode, long lExtendedId) {
  pColumn->SetPhysicalCode(nPhysicalCode);
  if (nPhysicalCode == 19) pColumn->SetGeneratedKey(true);
  if (KcWorkbookDatatype* pType = CreateDataType(nPhysicalCode, false, lExtendedId))
    pColumn->SetDataType(pType, true, true);
}

// The column of one row: its name at nFirstColumn, then type name, length,
// scale, nullable text and precision; the table phase adds the columns of
// Microsoft SQL Server and Ambra after those.
void KcODBCWorkbookImport::ReadNativeColumn(KcODBCRecordList& rows, int nRow, KcWorkbookTable* pTable,
                                            int nFirstColumn, bool bTablePhase) {
  const int nDBMS = m_eDBMSTypeInUse;
  CString strName = Cell(rows, nRow, nFirstColumn);
  if (nDBMS == AMBRA) strName = QuoteLowerCaseName(strName);
  const CString strType = Cell(rows, nRow, nFirstColumn + 1);
  auto* pColumn = new KcWorkbookColumn();
  pColumn->SetName(strName);
  pColumn->SetParentTable(pTable);
  bool bKnown = false;
  const int nCode = korvane::odbcscan::ConvertDatabaseTypeToODBC(strType, m_eDBMSTypeInUse, bKnown);
  if (nDBMS == MS_SQL || nDBMS == SYBASE_SQL) {
    if (bKnown) {
      NativeColumnDatatypeSetup(pColumn, nCode, 0);
    } else if (GetDataTypesList() != nullptr) {
      // A user-defined type, listed by its extended name.
      if (const KcWorkbookDatatype* pUser = GetDataTypesList()->GetDataTypeByName(strType, TNT_EXTENDEDTYPENAME)) {
        pColumn->SetDataType(pUser->Copy(), true, true);
        pColumn->SetPhysicalCode(pUser->GetPhysicalCode());
        if (pUser->GetPhysicalCode() == 19) pColumn->SetGeneratedKey(true);
      }
    }
  } else if (nDBMS == AMBRA && bTablePhase) {
    const bool bDistinct = Cell(rows, nRow, 9).CompareNoCase("T") == 0;
    if (!bDistinct && bKnown) {
      NativeColumnDatatypeSetup(pColumn, nCode, 0);
    } else if (bDistinct) {
      bool bSourceKnown = false;
      const int nSource =
          korvane::odbcscan::ConvertDatabaseTypeToODBC(Cell(rows, nRow, 11), m_eDBMSTypeInUse, bSourceKnown);
      NativeColumnDatatypeSetup(pColumn, nSource, Number(rows, nRow, 10));
    }
  } else {
    NativeColumnDatatypeSetup(pColumn, bKnown ? nCode : 0, 0);
  }
  const int nWidth = Number(rows, nRow, nFirstColumn + 2);
  pColumn->SetScale(static_cast<WORD>(Number(rows, nRow, nFirstColumn + 3)));
  if (!(nDBMS == AMBRA && bTablePhase))
    pColumn->SetPrecision(static_cast<unsigned long>(Number(rows, nRow, nFirstColumn + 5)));
  pColumn->SetWidth(nWidth);
  if (nDBMS == ROOKWELL && IsOneOfNoCase(strType, {"DATE", "TIME", "TIMESTAMP", "INTEGER", "INT", "SMALLINT",
                                                   "TINYINT", "DOUBLE"}))
    pColumn->SetPrecision(static_cast<unsigned long>(nWidth));
  else if (nWidth > 0 && pColumn->GetPrecision() == 0)
    pColumn->SetPrecision(static_cast<unsigned long>(nWidth));
  pColumn->SetRequired(!AreNullsAllowed(Cell(rows, nRow, nFirstColumn + 4), nDBMS));
  if ((nDBMS == MS_SQL || nDBMS == SYBASE_SQL) && bTablePhase) pColumn->SetId(Number(rows, nRow, 11));
  pTable->AddColumn(pColumn);
}

bool KcODBCWorkbookImport::BuildNativeGetNamedDataTypes(CString& sql, const KcOwnerInfoList* pOwners) {
  if (m_eDBMSTypeInUse == MS_SQL || m_eDBMSTypeInUse == SYBASE_SQL) {
    sql = "SELECT T.name, T.xusertype, T2.name, T.length, T.prec, T.scale FROM systypes T, systypes T2 WHERE T.xtype "
          "!= T.xusertype AND T.xtype = T2.xtype AND T2.xtype = T2.xusertype";
    return true;
  }
  if (m_eDBMSTypeInUse != AMBRA) return false;
  sql = "SELECT T.TYPESCHEMA, T.TYPENAME, T.TYPEID, T.SOURCESCHEMA, T.SOURCENAME, T.METATYPE, T.SOURCETYPEID, "
        "T.LENGTH, T.SCALE FROM SYSCAT.DATATYPES T WHERE T.METATYPE='T'";
  if (pOwners != nullptr && !pOwners->IsEmpty()) {
    sql += " AND (";
    bool bFirst = true;
    for (POSITION position = pOwners->GetHeadPosition(); position != nullptr;) {
      const CString& strOwner = pOwners->GetNext(position)->GetName();
      if (strOwner.Find('\0') >= 0) return false;
      if (!bFirst) sql += " OR ";
      bFirst = false;
      sql += "T.TYPESCHEMA='" + Lit(strOwner) + "'";
    }
    sql += ")";
  }
  return true;
}

bool KcODBCWorkbookImport::GetNativeNamedDataTypes(const KcOwnerInfoList* pOwners, KcWorkbookDatatypeList* pTypes) {
  CString sql;
  if (!BuildNativeGetNamedDataTypes(sql, pOwners)) return false;
  if (WasImportStoppedOrCancelled()) return true;
  return GetNativeDataTypes(sql, pTypes);
}

bool KcODBCWorkbookImport::GetNativeDataTypes(const CString& sql, KcWorkbookDatatypeList* pTypes) {
  if (pTypes == nullptr) return false;
  KcODBCRecordList rows;
  RunNative(sql, rows);
  const bool bSqlServer = m_eDBMSTypeInUse != AMBRA;
  for (int nRow = 1; nRow <= rows.GetRowCount() && !WasImportStoppedOrCancelled(); ++nRow) {
    auto* pType = new KcWorkbookDatatype();
    CString strExtended = Cell(rows, nRow, bSqlServer ? 1 : 2);
    if (!strExtended.IsEmpty()) pType->AddExtendedTypeName(strExtended);
    pType->SetExtendedId(Number(rows, nRow, bSqlServer ? 2 : 3));
    const CString strBase = Cell(rows, nRow, bSqlServer ? 3 : 5);
    pType->SetTypeName(strBase);
    bool bKnown = false;
    const int nCode = korvane::odbcscan::ConvertDatabaseTypeToODBC(strBase, m_eDBMSTypeInUse, bKnown);
    pType->SetPhysicalCode(nCode);
    const enumDataType generic = korvane::odbcscan::MapInternalCodeToType(nCode);
    pType->SetGenericCode(generic);
    pType->SetTypeGroup(korvane::odbcscan::MapTypeToGroup(generic));
    pType->SetLong(pType->GetTypeGroup() == DTG_LONG);
    pType->SetSizeModifiable(false);
    if (bSqlServer) {
      pType->SetLength(static_cast<unsigned long>(Number(rows, nRow, 4)));
      pType->SetPrecision(static_cast<WORD>(Number(rows, nRow, 5)));
      pType->SetScale(static_cast<WORD>(Number(rows, nRow, 6)));
    } else {
      pType->SetOwner(Cell(rows, nRow, 1));
      pType->SetDistinct(true);
      pType->SetLength(static_cast<unsigned long>(Number(rows, nRow, 8)));
      pType->SetScale(static_cast<WORD>(Number(rows, nRow, 9)));
    }
    pTypes->AddDataType(pType);
  }
  return true;
}

bool KcODBCWorkbookImport::GetNativePrimaryKeys(KcWorkbookTableList* pTables) {
  CString sql;
  if (pTables == nullptr || !BuildPrimaryKeyQuery(sql, m_eDBMSTypeInUse)) return false;
  KcODBCRecordList rows;
  RunNative(sql, rows);
  StatusDialog(IMPNOTIFY_PHASE_QUERIED, IMPITEM_PRIMARY_KEYS, 0);
  StatusDialog(IMPNOTIFY_PROGRESS_START, IMPITEM_PRIMARY_KEYS, static_cast<unsigned long>(rows.GetRowCount()));
  const KcWorkbookTableIndex index(*pTables);
  CString strPreviousOwner, strPreviousTable;
  KcWorkbookTable* pTable = nullptr;
  for (int nRow = 1; nRow <= rows.GetRowCount() && !WasImportStoppedOrCancelled(); ++nRow) {
    CString strOwner = Cell(rows, nRow, 1);
    CString strName = Cell(rows, nRow, 2);
    if (m_eDBMSTypeInUse == AMBRA) {
      strOwner = QuoteLowerCaseName(strOwner);
      strName = QuoteLowerCaseName(strName);
    }
    const CString strColumn = Cell(rows, nRow, 4);
    if (nRow == 1 || strOwner.CompareNoCase(strPreviousOwner) != 0 || strName.CompareNoCase(strPreviousTable) != 0)
      pTable = index.FindTable(strOwner, strName);
    strPreviousOwner = strOwner;
    strPreviousTable = strName;
    if (pTable == nullptr) continue;
    StatusDialog(IMPNOTIFY_ITEM, IMPITEM_PRIMARY_KEYS, 0, &strOwner, &strName, nullptr, true);
    if (KcWorkbookColumn* pColumn = pTable->FindColumn(strColumn)) {
      pColumn->SetPrimaryKey(true);
      pTable->AddPrimaryKeyColumn(pColumn);
    }
  }
  StatusDialog(IMPNOTIFY_PROGRESS_END, IMPITEM_PRIMARY_KEYS, 0);
  return true;
}

bool KcODBCWorkbookImport::ImportRoutines(long lItems, bool bResult) {
  if ((lItems & IMP_OPERATORS) != 0) {
    StatusDialog(IMPNOTIFY_PHASE_START, IMPITEM_OPERATORS, 0);
    bResult = GetOperators();
    StatusDialog(IMPNOTIFY_PHASE_QUERIED, IMPITEM_OPERATORS, 0);
  }
  if ((lItems & IMP_BOOLEAN_FUNCTIONS) != 0) bResult = GetBooleanFunctions();
  if ((lItems & IMP_GENERAL_FUNCTIONS) != 0) bResult = GetGeneralFunctions();
  if ((lItems & IMP_AGGREGATES) != 0) bResult = GetAggregates();
  return bResult;
}

bool KcODBCWorkbookImport::ImportNativeItems(unsigned short& result) {
  if (m_pWorkbook == nullptr) return false;
  unCancelImport();
  StatusDialog(IMPNOTIFY_START, IMPITEM_TABLES_AND_COLUMNS, 0);
  const int nDBMS = m_eDBMSTypeInUse;
  const long lItems = GetImportItems();
  bool bResult = false;
  auto stopped = [this] { return WasImportStoppedOrCancelled(); };
  auto finish = [&](bool bAnswer) {
    WriteResultCode(result);
    return bAnswer;
  };

  if ((lItems & IMP_OWNER_NAMES) != 0) {
    StatusDialog(IMPNOTIFY_PHASE_START, IMPITEM_OWNERS, 0);
    CString sql;
    if (BuildOwnerNameQuery(sql, nDBMS) && GetOwnerNamesList() != nullptr) {
      KcODBCRecordList rows;
      RunNative(sql, rows);
      for (int nRow = 1; nRow <= rows.GetRowCount() && !stopped(); ++nRow)
        if (const CString strOwner = Cell(rows, nRow, 1); !strOwner.IsEmpty())
          GetOwnerNamesList()->AddTail(new KcOwnerInfo(strOwner));
    }
    StatusDialog(IMPNOTIFY_PHASE_QUERIED, IMPITEM_OWNERS, 0);
    if (stopped()) return finish(bResult);
  }
  if ((lItems & IMP_DATATYPES) != 0) {
    StatusDialog(IMPNOTIFY_PHASE_START, IMPITEM_DATATYPES, 0);
    if (GetDataTypesList() != nullptr) {
      KcODBCDatatypeList types(m_eDBMSTypeInUse, m_nDBMSVersion);
      types.EmptyList();
      types.GetHardcodedDataTypes(GetDataTypesList());
      bResult = true;
      GetNativeNamedDataTypes(GetOwnerNamesList(), GetDataTypesList());
    }
    StatusDialog(IMPNOTIFY_PHASE_QUERIED, IMPITEM_DATATYPES, 0);
    if (stopped()) return finish(bResult);
  }
  if ((lItems & (IMP_TABLE_NAMES | IMP_VIEW_NAMES)) != 0) {
    StatusDialog(IMPNOTIFY_PHASE_START, IMPITEM_TABLE_NAMES, 0);
    CString sql;
    if (BuildTableViewNameQuery(sql, nDBMS) && GetTableNamesList() != nullptr) {
      KcODBCRecordList rows;
      RunNative(sql, rows);
      for (int nRow = 1; nRow <= rows.GetRowCount() && !stopped(); ++nRow) {
        const CString strName = Cell(rows, nRow, 2);
        if (strName.IsEmpty()) continue;
        auto* pInfo = new KcTableInfo();
        pInfo->SetName(strName);
        if (const CString strOwner = Cell(rows, nRow, 1); !strOwner.IsEmpty()) pInfo->SetOwner(strOwner);
        if (const CString strType = Cell(rows, nRow, 3); !strType.IsEmpty()) pInfo->SetType(GetTableType(strType, nDBMS));
        GetTableNamesList()->AddTail(pInfo);
      }
      bResult = true;
    }
    StatusDialog(IMPNOTIFY_PHASE_QUERIED, IMPITEM_TABLE_NAMES, 0);
    if (stopped()) return finish(bResult);
  }
  if ((lItems & IMP_SYNONYM_NAMES) != 0 && nDBMS != MS_SQL && nDBMS != AMBRA) {
    StatusDialog(IMPNOTIFY_PHASE_START, IMPITEM_SYNONYM_NAMES, 0);
    CString sql;
    if (BuildSynonymNameQuery(sql, nDBMS) && GetTableNamesList() != nullptr) {
      KcODBCRecordList rows;
      RunNative(sql, rows);
      for (int nRow = 1; nRow <= rows.GetRowCount() && !stopped(); ++nRow) {
        const CString strName = Cell(rows, nRow, 2);
        if (strName.IsEmpty()) continue;
        auto* pInfo = new KcTableInfo();
        pInfo->SetName(strName);
        pInfo->SetOwner(Cell(rows, nRow, 1));
        pInfo->SetType(TT_SYNONYM);
        if (nDBMS == ORACLE) {
          pInfo->SetBaseOwner(Cell(rows, nRow, 3));
          pInfo->SetBaseName(Cell(rows, nRow, 4));
          pInfo->SetBaseDBName(Cell(rows, nRow, 5));
        } else {
          pInfo->SetBaseName(Cell(rows, nRow, 3));
        }
        GetTableNamesList()->AddTail(pInfo);
      }
      bResult = true;
    }
    StatusDialog(IMPNOTIFY_PHASE_QUERIED, IMPITEM_SYNONYM_NAMES, 0);
    if (stopped()) return finish(bResult);
  }

  bResult = ImportRoutines(lItems, bResult);
  if (stopped()) return finish(bResult);

  KcWorkbookTableList* pTables = GetTablesList();
  if ((lItems & (IMP_TABLES | IMP_VIEWS)) != 0 && pTables != nullptr) {
    StatusDialog(IMPNOTIFY_PHASE_START, IMPITEM_TABLES_AND_COLUMNS, 0);
    CStringList texts;
    BuildTableColumnQueries(nDBMS, texts);
    std::vector<std::unique_ptr<KcODBCRecordList>> results;
    const long lTotal = RunNativeTexts(texts, results);
    StatusDialog(IMPNOTIFY_PHASE_QUERIED, IMPITEM_TABLES_AND_COLUMNS, 0);
    if (stopped()) return finish(bResult);
    StatusDialog(IMPNOTIFY_PROGRESS_START, IMPITEM_TABLES_AND_COLUMNS, static_cast<unsigned long>(lTotal));
    CString strPreviousOwner, strPreviousTable;
    KcWorkbookTable* pTable = nullptr;
    for (const auto& pRows : results) {
      for (int nRow = 1; nRow <= pRows->GetRowCount(); ++nRow) {
        if (stopped()) return finish(bResult);
        CString strOwner = Cell(*pRows, nRow, 1);
        CString strName = Cell(*pRows, nRow, 2);
        if (strOwner.IsEmpty() || strName.IsEmpty()) continue;
        if (nDBMS == AMBRA) {
          strOwner = QuoteLowerCaseName(strOwner);
          strName = QuoteLowerCaseName(strName);
        }
        if (pTable == nullptr || strOwner != strPreviousOwner || strName != strPreviousTable) {
          pTable = new KcWorkbookTable();
          pTable->SetOwner(strOwner);
          pTable->SetName(strName);
          pTable->SetType(GetTableType(Cell(*pRows, nRow, 3), nDBMS));
          pTable->SetWorkbook(m_pWorkbook);
          pTable->JustImported(true);
          if (nDBMS == MS_SQL || nDBMS == SYBASE_SQL) pTable->SetTableId(Number(*pRows, nRow, 12));
          pTables->AddTail(pTable);
          m_lastItem.Set(strOwner, strName, CString(), 1);
          strPreviousOwner = strOwner;
          strPreviousTable = strName;
        }
        ReadNativeColumn(*pRows, nRow, pTable, 4, true);
        const CString strColumn = pTable->GetColumnList()->GetTail()->GetName();
        StatusDialog(IMPNOTIFY_ITEM, IMPITEM_TABLES_AND_COLUMNS, 0, &strOwner, &strName, &strColumn, true);
      }
    }
    StatusDialog(IMPNOTIFY_PROGRESS_END, IMPITEM_TABLES_AND_COLUMNS, 0);
    bResult = true;
    if (IncludePrimaryKeys() && !GetNativePrimaryKeys(pTables)) return finish(false);
    if (stopped()) return finish(bResult);
    if (IncludeForeignKeys()) {
      bool bKeys = true;
      switch (nDBMS) {
        case MS_SQL:
        case SYBASE_SQL:
          bKeys = GetNativeForeignKeysSQLServer(pTables);
          break;
        case ORACLE:
          bKeys = GetNativeForeignKeysOracle(pTables);
          break;
        case AMBRA:
          bKeys = GetNativeForeignKeys(pTables);
          break;
        case ROOKWELL:
          bKeys = GetNativeForeignKeysRookwell(pTables);
          break;
        default:
          break;
      }
      if (!bKeys) return finish(false);
    }
    if (stopped()) return finish(bResult);
  }

  if ((lItems & IMP_SYNONYMS) != 0 && nDBMS != AMBRA && pTables != nullptr) {
    CStringList texts;
    if ((nDBMS == ORACLE || nDBMS == ROOKWELL) && BuildLocalSynonymQueries(nDBMS, texts)) {
      StatusDialog(IMPNOTIFY_PHASE_START, IMPITEM_SYNONYMS, 0);
      std::vector<std::unique_ptr<KcODBCRecordList>> results;
      const long lTotal = RunNativeTexts(texts, results);
      StatusDialog(IMPNOTIFY_PHASE_QUERIED, IMPITEM_SYNONYMS, 0);
      StatusDialog(IMPNOTIFY_PROGRESS_START, IMPITEM_SYNONYMS, static_cast<unsigned long>(lTotal));
      CString strPreviousOwner, strPreviousName;
      KcWorkbookTable* pSynonym = nullptr;
      for (const auto& pRows : results) {
        for (int nRow = 1; nRow <= pRows->GetRowCount(); ++nRow) {
          if (stopped()) return finish(bResult);
          CString strOwner = Cell(*pRows, nRow, 1);
          const CString strName = Cell(*pRows, nRow, 2);
          if (pSynonym == nullptr || strOwner != strPreviousOwner || strName != strPreviousName) {
            strPreviousOwner = strOwner;
            strPreviousName = strName;
            if (nDBMS == ORACLE && strOwner.CompareNoCase("PUBLIC") == 0) strOwner = "SYS";
            pSynonym = new KcWorkbookTable();
            pSynonym->SetType(TT_SYNONYM);
            pSynonym->SetOwner(strOwner);
            pSynonym->SetName(strName);
            pSynonym->SetWorkbook(m_pWorkbook);
            pSynonym->JustImported(true);
            if (nDBMS == ORACLE) {
              for (POSITION position = GetSynonymsToImport().GetHeadPosition(); position != nullptr;) {
                const KcTableInfo* pInfo = GetSynonymsToImport().GetNext(position);
                if (pInfo->GetType() == TT_SYNONYM && !pInfo->GetBaseDBName().IsEmpty() &&
                    pInfo->GetName() == strName && pInfo->GetOwner() == strOwner) {
                  pSynonym->SetBaseDBName(pInfo->GetBaseDBName());
                  pSynonym->SetBaseOwner(pInfo->GetBaseOwner());
                  pSynonym->SetBaseName(pInfo->GetBaseName());
                }
              }
            }
            pTables->AddTail(pSynonym);
            m_lastItem.Set(strOwner, strName, CString(), 1);
          }
          ReadNativeColumn(*pRows, nRow, pSynonym, nDBMS == ORACLE ? 6 : 4, false);
          const CString strColumn = pSynonym->GetColumnList()->GetTail()->GetName();
          const CString strShownOwner = pSynonym->GetOwnerDirect();
          StatusDialog(IMPNOTIFY_ITEM, IMPITEM_SYNONYMS, 0, &strShownOwner, &strName, &strColumn, true);
        }
      }
      StatusDialog(IMPNOTIFY_PROGRESS_END, IMPITEM_SYNONYMS, 0);
      bResult = true;
    }
    // Synonyms of tables in other databases, each read on its own.
    std::vector<const KcTableInfo*> remote;
    for (POSITION position = GetSynonymsToImport().GetHeadPosition(); position != nullptr;) {
      const KcTableInfo* pInfo = GetSynonymsToImport().GetNext(position);
      if (pInfo->GetType() == TT_SYNONYM && pInfo->GetBaseTableId() == 0) remote.push_back(pInfo);
    }
    if (!remote.empty()) {
      StatusDialog(IMPNOTIFY_PHASE_START, IMPITEM_REMOTE_SYNONYMS, 0);
      StatusDialog(IMPNOTIFY_PHASE_QUERIED, IMPITEM_REMOTE_SYNONYMS, 0);
      StatusDialog(IMPNOTIFY_PROGRESS_START, IMPITEM_REMOTE_SYNONYMS, static_cast<unsigned long>(remote.size()));
      for (const KcTableInfo* pInfo : remote) {
        if (stopped()) return finish(bResult);
        CString sql;
        if (!BuildRemoteSynonymQuery(sql, nDBMS, pInfo, false)) continue;
        KcODBCRecordList rows;
        RunNative(sql, rows);
        if (rows.GetRowCount() == 0) continue;
        auto* pSynonym = new KcWorkbookTable();
        pSynonym->SetType(TT_SYNONYM);
        pSynonym->SetName(pInfo->GetName());
        pSynonym->SetOwner(pInfo->GetOwner());
        pSynonym->SetTableId(pInfo->GetTableId());
        pSynonym->SetBaseTableId(pInfo->GetBaseTableId());
        pSynonym->SetBaseServerName(pInfo->GetBaseServerName());
        pSynonym->SetBaseDBName(pInfo->GetBaseDBName());
        pSynonym->SetBaseOwner(pInfo->GetBaseOwner());
        pSynonym->SetBaseName(pInfo->GetBaseName());
        pSynonym->SetWorkbook(m_pWorkbook);
        pSynonym->JustImported(true);
        pTables->AddTail(pSynonym);
        if (nDBMS != ORACLE) continue;
        for (int nRow = 1; nRow <= rows.GetRowCount(); ++nRow) {
          ReadNativeColumn(rows, nRow, pSynonym, 6, false);
          const CString strColumn = pSynonym->GetColumnList()->GetTail()->GetName();
          StatusDialog(IMPNOTIFY_ITEM, IMPITEM_REMOTE_SYNONYMS, 0, &pInfo->GetOwner(), &pInfo->GetName(), &strColumn,
                       true);
        }
      }
      StatusDialog(IMPNOTIFY_PROGRESS_END, IMPITEM_REMOTE_SYNONYMS, 0);
    }
  }
  if ((lItems & IMP_PROCEDURES) != 0 && GetProceduresList() != nullptr && !stopped())
    bResult = GetProcedures(*GetProceduresList());
  if (!stopped()) StatusDialog(IMPNOTIFY_FINISH, IMPITEM_TABLES_AND_COLUMNS, 0);
  return finish(bResult);
}
