// The query model: one SELECT query in structured form (tables, output
// columns, join conditions, aggregates, sort order, parameters, WHERE and
// HAVING texts, DISTINCT and a row limit). It becomes SQL text for a DBMS
// dialect (GetQueryText, sql_generator.h) and is rebuilt from SQL text
// (BuildQueryModel, sql_reader.h). The interfaces through which query
// editors reach the document and the catalogue are declared here too.
#pragma once

#include "common/dblink/dbms_type.h"
#include "datapak/ptr_list.h"
#include "datapak/string_list.h"
#include "platform/afx/afx.h"
#include "sqlmodel/query_param.h"

class KcSqlParser;
class KcWorkbookBase;
class KcWorkbookAggregateList;
class KcQueryModelAggregate;
class KcQueryModelSort;

class KcQueryModelTable {
 public:
  KcQueryModelTable() = default;
  KcQueryModelTable(const CString& strOwner, const CString& strName, const CString& strAlias)
      : m_strOwner(strOwner), m_strName(strName), m_strAlias(strAlias) {}
  KcQueryModelTable(const KcQueryModelTable&) = default;
  KcQueryModelTable& operator=(const KcQueryModelTable&) = default;
  virtual ~KcQueryModelTable() = default;

  const CString& GetOwner() const { return m_strOwner; }
  void SetOwner(const CString& s) { m_strOwner = s; }
  const CString& GetName() const { return m_strName; }
  void SetName(const CString& s) { m_strName = s; }
  const CString& GetAlias() const { return m_strAlias; }
  void SetAlias(const CString& s) { m_strAlias = s; }
  void SetTableModel(const KcQueryModelTable& other) { *this = other; }
  void SetElements(const CString& strOwner, const CString& strName, const CString& strAlias) {
    m_strOwner = strOwner;
    m_strName = strName;
    m_strAlias = strAlias;
  }
  bool operator==(const KcQueryModelTable& other) const {
    return m_strOwner == other.m_strOwner && m_strName == other.m_strName && m_strAlias == other.m_strAlias;
  }
  bool operator!=(const KcQueryModelTable& other) const { return !(*this == other); }

 private:
  CString m_strOwner;
  CString m_strName;
  CString m_strAlias;
};

// An output column; the aggregate and sort references point into the same
// model's lists and are not owned.
class KcQueryModelColumnInfo {
 public:
  KcQueryModelColumnInfo(const CString& strFieldExpr, const CString& strAlias, KcQueryModelAggregate* pAggregate,
                         KcQueryModelSort* pSort, bool bAggregate)
      : m_strFieldExpr(strFieldExpr),
        m_strAlias(strAlias),
        m_pAggregateModel(pAggregate),
        m_pSortModel(pSort),
        m_bAggregate(bAggregate) {}
  KcQueryModelColumnInfo(const KcQueryModelColumnInfo&) = default;
  KcQueryModelColumnInfo& operator=(const KcQueryModelColumnInfo&) = default;

  const CString& GetFieldExpr() const { return m_strFieldExpr; }
  const CString& GetAlias() const { return m_strAlias; }
  void SetAlias(const CString& s) { m_strAlias = s; }
  KcQueryModelAggregate* GetAggregateModel() const { return m_pAggregateModel; }
  void SetAggregateModel(KcQueryModelAggregate* p) { m_pAggregateModel = p; }
  KcQueryModelSort* GetSortModel() const { return m_pSortModel; }
  void SetSortModel(KcQueryModelSort* p) { m_pSortModel = p; }
  // True when the column is aggregated, not grouped.
  bool IsAggregate() const { return m_bAggregate; }
  void SetAggregate(bool b) { m_bAggregate = b; }

 private:
  CString m_strFieldExpr;
  CString m_strAlias;
  KcQueryModelAggregate* m_pAggregateModel;
  KcQueryModelSort* m_pSortModel;
  bool m_bAggregate;
};

class KcQueryModelJoinConstraint {
 public:
  KcQueryModelJoinConstraint() = default;
  KcQueryModelJoinConstraint(const CString& strExpr1, const CString& strOperator, const CString& strExpr2)
      : m_strExpr1(strExpr1), m_strOperator(strOperator), m_strExpr2(strExpr2) {}

  const CString& GetExpr1() const { return m_strExpr1; }
  void SetExpr1(const CString& s) { m_strExpr1 = s; }
  const CString& GetOperator() const { return m_strOperator; }
  void SetOperator(const CString& s) { m_strOperator = s; }
  const CString& GetExpr2() const { return m_strExpr2; }
  void SetExpr2(const CString& s) { m_strExpr2 = s; }

 private:
  CString m_strExpr1;
  CString m_strOperator;
  CString m_strExpr2;
};

class KcQueryModelAggregate {
 public:
  KcQueryModelAggregate(const CString& strDisplayName, const CString& strArgExpr)
      : m_strDisplayName(strDisplayName), m_strArgExpr(strArgExpr) {}

  const CString& GetDisplayName() const { return m_strDisplayName; }
  const CString& GetArgExpr() const { return m_strArgExpr; }
  // "COUNT(*)", or the display name alone without an argument.
  CString GetAggregateWithArgument() const;
  bool IsCountStar() const;
  // The display name and "_", formatted as a name: SUM gives "Sum_".
  CString GetPrefixNameForField() const;
  bool operator==(const KcQueryModelAggregate& other) const {
    return m_strDisplayName == other.m_strDisplayName && m_strArgExpr == other.m_strArgExpr;
  }
  bool operator!=(const KcQueryModelAggregate& other) const { return !(*this == other); }

 private:
  CString m_strDisplayName;
  CString m_strArgExpr;
};

class KcQueryModelSort {
 public:
  KcQueryModelSort(KcQueryModelColumnInfo* pColumn, const CString& strSortType, int nSortNumber)
      : m_pColumnInfo(pColumn), m_strSortType(strSortType), m_nSortNumber(nSortNumber) {}

  KcQueryModelColumnInfo* GetColumnInfo() const { return m_pColumnInfo; }
  CString GetFieldExpr() const { return m_pColumnInfo != nullptr ? m_pColumnInfo->GetFieldExpr() : CString(); }
  CString GetFieldAlias() const { return m_pColumnInfo != nullptr ? m_pColumnInfo->GetAlias() : CString(); }
  // "ascending" or "descending".
  const CString& GetSortType() const { return m_strSortType; }
  int GetSortNumber() const { return m_nSortNumber; }

 private:
  KcQueryModelColumnInfo* m_pColumnInfo;
  CString m_strSortType;
  int m_nSortNumber;
};

using KcQueryModelTableList = TPtrList<KcQueryModelTable>;
using KcQueryModelColumnList = TPtrList<KcQueryModelColumnInfo>;
using KcQueryModelJoinList = TPtrList<KcQueryModelJoinConstraint>;
using KcQueryModelAggregateList = TPtrList<KcQueryModelAggregate>;
using KcQueryModelSortList = TPtrList<KcQueryModelSort>;

class KcQueryModel {
 public:
  KcQueryModel() = default;
  // A model never shares its elements, so it is not copied.
  KcQueryModel(const KcQueryModel&) = delete;
  KcQueryModel& operator=(const KcQueryModel&) = delete;
  virtual ~KcQueryModel() { Clear(); }

  // The SQL text in the dialect of the DBMS type; empty without columns or
  // tables, or with a row limit that is not all digits.
  virtual CString GetQueryText(KeDBMSType type);
  // Adds what the SQL text holds to the model, resolving tables and
  // aggregates against the workbook; false at the first rule that fails.
  virtual bool BuildQueryModel(KeDBMSType type, KcWorkbookBase* pWorkbook, const CString& strSql);
  // A new parser, deleted by the caller.
  virtual KcSqlParser* CreateParser() const;

  void Clear();
  void ClearSortList();

  const CString& GetQueryName() const { return m_strQueryName; }
  void SetQueryName(const CString& s) { m_strQueryName = s; }
  bool IsUniqueResults() const { return m_bUniqueResults; }
  void SetUniqueResults(bool b) { m_bUniqueResults = b; }
  bool HavingClauseIncludesAggregate() const { return m_bHavingIncludesAggregate; }
  bool GetGroupingFlag() const { return m_bGrouping; }
  void SetGroupingFlag(bool b) { m_bGrouping = b; }
  const CString& GetMaxRecords() const { return m_strMaxRecords; }
  void SetMaxRecords(const CString& s) { m_strMaxRecords = s; }
  const CString& GetRowFilterConstraint() const { return m_strRowFilter; }
  void SetRowFilterConstraint(const CString& s) { m_strRowFilter = s; }
  const CString& GetGroupingFilterConstraint() const { return m_strGroupingFilter; }
  void SetGroupingFilterConstraint(const CString& s) { m_strGroupingFilter = s; }

  const KcQueryParamDLP& GetParameterList() const { return m_parameters; }
  const KcQueryModelTableList& GetTableList() const { return m_tables; }
  const KcQueryModelColumnList& GetColumnList() const { return m_columns; }
  const KcQueryModelJoinList& GetJoinConstraintList() const { return m_joins; }
  const KcQueryModelAggregateList& GetAggregateList() const { return m_aggregates; }
  const KcQueryModelSortList& GetSortList() const { return m_sorts; }

  // Append copies; the caller keeps its element.
  void AddParameter(const KcQueryParam* pParam);
  void AddTable(const KcQueryModelTable* pTable);
  void AddColumn(const KcQueryModelColumnInfo* pColumn);
  void AddJoinConstraint(const KcQueryModelJoinConstraint* pJoin);
  void AddAggregate(const KcQueryModelAggregate* pAggregate);
  // Append the element itself; the model owns it.
  void AppendTable(KcQueryModelTable* pTable) { m_tables.AddTail(pTable); }
  void AppendColumn(KcQueryModelColumnInfo* pColumn) { m_columns.AddTail(pColumn); }
  void AppendJoinConstraint(KcQueryModelJoinConstraint* pJoin) { m_joins.AddTail(pJoin); }
  void AppendAggregate(KcQueryModelAggregate* pAggregate) { m_aggregates.AddTail(pAggregate); }
  // Ordered by sort number, negative numbers last; false (the caller keeps
  // the sort) when a non-negative number is taken already.
  bool AppendSortModel(KcQueryModelSort* pSort);

  bool IsUniqueTableAlias(const CString& strAlias) const;
  bool IsUniqueFieldAlias(const CString& strAlias) const;
  bool AreAllAggregateOrAllNonAggregate() const;
  KcQueryModelColumnInfo* FindColumnInfo(const CString& strExpr) const;
  KcQueryModelColumnInfo* FindColumnInfoByAlias(const CString& strAlias) const;
  KcQueryModelColumnInfo* FindColumnInfoBasedPos(int nIndex) const;

  // Gives the columns that call a workbook aggregate their aggregate;
  // answers whether aggregate flags had to be corrected.
  bool BuildAggregateModel(const KcWorkbookAggregateList* pAggregates);
  void SetHavingClauseAggregateInfo(const KcWorkbookAggregateList* pAggregates);

  // Aggregate recognition, public for the SQL reader and the query editors.
  static bool IsAggregate(const CString& strExpr, const CString& strAggregate, int nPos);
  static int FindAggregatePosition(const CString& strExpr, const CString& strAggregate);
  static bool ParseAggregateInfo(const CString& strExpr, const CString& strAggregate, CString& strArgument);

 private:
  CString m_strQueryName;
  bool m_bUniqueResults = false;
  bool m_bHavingIncludesAggregate = false;
  bool m_bGrouping = false;
  CString m_strMaxRecords;
  KcQueryParamDLP m_parameters;
  KcQueryModelTableList m_tables;
  KcQueryModelColumnList m_columns;
  KcQueryModelJoinList m_joins;
  KcQueryModelAggregateList m_aggregates;
  KcQueryModelSortList m_sorts;
  CString m_strRowFilter;
  CString m_strGroupingFilter;
};

// What the query wizard asks of the document that holds queries.
class KcQueryContainer {
 public:
  virtual ~KcQueryContainer() = default;
  virtual bool IsValidQueryName(const CString& strName, CString* pError) = 0;
  virtual bool IsUniqueQueryName(const CString& strName, CString* pError) = 0;
  // The number of queries; copies of their names appended to the list when
  // given (the caller owns them); -1 when memory runs out.
  virtual int GetQueryNames(KcStringDLP* pNames) = 0;
  virtual bool IsValidToken(const CString& strText, CString* pError) = 0;
};

// The catalogue as expression editors see it.
class KcQueryExprCatalogInfo {
 public:
  KcQueryExprCatalogInfo() = default;
  KcQueryExprCatalogInfo(const KcQueryExprCatalogInfo&) = default;
  KcQueryExprCatalogInfo& operator=(const KcQueryExprCatalogInfo&) = default;
  virtual ~KcQueryExprCatalogInfo() = default;

  virtual bool GetTableNames(KcStringDLP* pList) = 0;
  virtual const KcStringDLP* GetTableNames() = 0;
  virtual bool GetDataTypes(KcStringDLP* pList) = 0;
  virtual const KcStringDLP* GetDataTypes() = 0;
  virtual bool GetFunctionSignatures(KcStringDLP* pList) = 0;
  virtual const KcStringDLP* GetFunctionSignatures() = 0;
  virtual bool GetBooleanFunctionSignatures(KcStringDLP* pList) = 0;
  virtual const KcStringDLP* GetBooleanFunctionSignatures() = 0;
  virtual bool GetAggregateNames(KcStringDLP* pList) = 0;
  virtual const KcStringDLP* GetAggregateNames() = 0;
  virtual bool GetColumnNames(const CString& strTable, KcStringDLP* pList) = 0;
  virtual bool GetColumnNamesEx(const CString& strTable, KcStringDLP* pList) = 0;
  virtual bool GetTableType(const CString& strTable, CString& strType) = 0;
  virtual bool GetFunctionType(const CString& strFunction, CString& strType) = 0;
  virtual bool GetColumnDataType(const CString& strTable, const CString& strColumn, CString& strType, bool* pFound) = 0;
  virtual bool GetBooleanOperators(KcStringDLP* pList) = 0;
  virtual void GetDefaultTextDataType(CString& strType) = 0;
  virtual void SetWorkbook(KcWorkbookBase* pWorkbook) { m_pWorkbook = pWorkbook; }

  KcWorkbookBase* GetWorkbook() const { return m_pWorkbook; }

 private:
  KcWorkbookBase* m_pWorkbook = nullptr;
};
