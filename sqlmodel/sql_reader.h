// Reading SQL text back into a query model, one reader per DBMS dialect: the
// SELECT statement is cut into its clauses; the select, FROM, GROUP BY and
// ORDER BY lists become model elements, WHERE and HAVING stay text, tables
// and aggregates are checked against the workbook. A reader adds to the
// model and answers false at the first rule that fails; a reader without a
// workbook answers false.
#pragma once

#include "platform/afx/afx.h"
#include "sqlmodel/query_model.h"

class KcWorkbookBase;

class KcSqlToQueryModel : public CObject {
 public:
  virtual bool BuildQueryModel();

 protected:
  KcSqlToQueryModel(KcQueryModel* pModel, KcWorkbookBase* pWorkbook, const CString& strText)
      : m_pModel(pModel), m_pWorkbook(pWorkbook), m_strText(strText) {}

  virtual bool InitializeClausesPositions();
  virtual bool BuildOrderByModel();
  virtual bool BuildFirstColumnInfo(CString& strItem);
  virtual bool BuildGroupingInfo(CString& strItem);
  virtual bool BuildOrderingInfo(CString& strItem, int nNumber);

  // Positions up to ORDER BY (steps 1 to 5); false when they do not hold.
  bool FindClausesUpToOrderBy();
  // Ends the clauses before ORDER BY's end and closes the gaps.
  void CloseClauseGaps();
  bool BuildSelectModel();
  bool BuildFromModel();
  bool BuildWhereModel();
  bool BuildHavingModel();
  bool BuildAggregateModel();
  bool BuildColumnInfo(CString& strItem);
  bool BuildDistinctInfo(CString& strItem);
  bool BuildTableInfo(CString& strItem);
  bool BuildTableInfoModel(const CString& strName, const CString& strAlias);
  void ParseOrderingExpression(const CString& strItem, CString& strExpr, CString& strSortType);
  // A leading keyword followed by a number up to the first white character:
  // the number goes to max records and the rest to strRest; false without
  // a number or without text after it.
  bool TakeLeadingCount(const CString& strItem, const CString& strKeyword, CString& strRest, bool& bFound);
  // The clause's content from its start to its end; empty when absent.
  CString Clause(int nStart, int nEnd) const;
  // The column named by a GROUP BY or ORDER BY item: a 1-based position,
  // an expression or an alias.
  KcQueryModelColumnInfo* FindNamedColumn(const CString& strItem) const;
  // Removes a keyword at the start of the trimmed text; false when the text
  // does not start with it.
  static bool RemoveKeywordString(CString& strText, const CString& strKeyword);

  KcQueryModel* m_pModel;
  KcWorkbookBase* m_pWorkbook;
  CString m_strText;
  int m_nSelectStart = -1, m_nSelectEnd = -1;
  int m_nFromStart = -1, m_nFromEnd = -1;
  int m_nWhereStart = -1, m_nWhereEnd = -1;
  int m_nGroupByStart = -1, m_nGroupByEnd = -1;
  int m_nHavingStart = -1, m_nHavingEnd = -1;
  int m_nOrderByStart = -1, m_nOrderByEnd = -1;
};

// "FIRST n" before DISTINCT.
class KcCalveraSqlToQueryModel : public KcSqlToQueryModel {
 public:
  KcCalveraSqlToQueryModel(KcQueryModel* pModel, KcWorkbookBase* pWorkbook, const CString& strText)
      : KcSqlToQueryModel(pModel, pWorkbook, strText) {}

 protected:
  bool BuildFirstColumnInfo(CString& strItem) override;
};

class KcOracleSqlToQueryModel : public KcSqlToQueryModel {
 public:
  KcOracleSqlToQueryModel(KcQueryModel* pModel, KcWorkbookBase* pWorkbook, const CString& strText)
      : KcSqlToQueryModel(pModel, pWorkbook, strText) {}
};

// "TOP n" after DISTINCT.
class KcAccessSqlToQueryModel : public KcSqlToQueryModel {
 public:
  KcAccessSqlToQueryModel(KcQueryModel* pModel, KcWorkbookBase* pWorkbook, const CString& strText)
      : KcSqlToQueryModel(pModel, pWorkbook, strText) {}

 protected:
  bool BuildFirstColumnInfo(CString& strItem) override;
};

class KcMicrosoftSqlToQueryModel : public KcAccessSqlToQueryModel {
 public:
  KcMicrosoftSqlToQueryModel(KcQueryModel* pModel, KcWorkbookBase* pWorkbook, const CString& strText)
      : KcAccessSqlToQueryModel(pModel, pWorkbook, strText) {}
};

class KcRookwellSqlToQueryModel : public KcSqlToQueryModel {
 public:
  KcRookwellSqlToQueryModel(KcQueryModel* pModel, KcWorkbookBase* pWorkbook, const CString& strText)
      : KcSqlToQueryModel(pModel, pWorkbook, strText) {}
};

// A last clause of the form "FETCH FIRST ..." (Ambra) or "LIMIT n" (SQLite,
// PostgreSQL) after ORDER BY, read into max records.
class KcTrailingLimitSqlToQueryModel : public KcSqlToQueryModel {
 public:
  bool BuildQueryModel() override;

 protected:
  KcTrailingLimitSqlToQueryModel(KcQueryModel* pModel, KcWorkbookBase* pWorkbook, const CString& strText,
                                 const char* lpszKeyword)
      : KcSqlToQueryModel(pModel, pWorkbook, strText), m_strKeyword(lpszKeyword) {}
  bool InitializeClausesPositions() override;
  // Reads the clause's content into max records.
  virtual bool BuildMaxRecordInfo(const CString& strContent) = 0;

  CString m_strKeyword;
  int m_nFetchStart = -1;
  int m_nFetchEnd = -1;
};

class KcAmbraSqlToQueryModel : public KcTrailingLimitSqlToQueryModel {
 public:
  KcAmbraSqlToQueryModel(KcQueryModel* pModel, KcWorkbookBase* pWorkbook, const CString& strText)
      : KcTrailingLimitSqlToQueryModel(pModel, pWorkbook, strText, "FETCH") {}

 protected:
  bool BuildMaxRecordInfo(const CString& strContent) override;
};

class KcLimitSqlToQueryModel : public KcTrailingLimitSqlToQueryModel {
 public:
  KcLimitSqlToQueryModel(KcQueryModel* pModel, KcWorkbookBase* pWorkbook, const CString& strText)
      : KcTrailingLimitSqlToQueryModel(pModel, pWorkbook, strText, "LIMIT") {}

 protected:
  bool BuildMaxRecordInfo(const CString& strContent) override;
};

// The reader of the DBMS type; the caller deletes it.
KcSqlToQueryModel* CreateSqlToQueryModel(KeDBMSType type, KcQueryModel* pModel, KcWorkbookBase* pWorkbook,
                                         const CString& strText);
