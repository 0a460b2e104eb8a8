// SQL text from a query model, one generator per DBMS dialect. The text is a
// single SELECT laid out on several lines, joins written as WHERE
// conditions, parameters marked with a colon, and the row limit in the
// dialect's syntax.
//
// Names that reach the text (table owners, names and aliases, column
// aliases) are always single identifiers: a name that is not one plain or
// delimited identifier is enclosed in double quotes with its quotes doubled,
// keyword-sensitive dialects also delimit reserved words, and a dialect that
// folds the case of unquoted names delimits every owner and table name it
// would change. The row limit
// reaches the text only as decimal digits; any other row limit makes the
// text empty. Expressions are the user's SQL and are written as they stand.
#pragma once

#include "datapak/string_list.h"
#include "platform/afx/afx.h"
#include "sqlmodel/query_model.h"

class KcSqlParser;

class KcQueryModelToSql : public CObject {
 public:
  ~KcQueryModelToSql() override;

  virtual CString GetQueryText();

 protected:
  explicit KcQueryModelToSql(KcQueryModel* pModel) : m_pModel(pModel) {}

  virtual bool IsKeywordSensitiveDbms() { return true; }
  // Whether the DBMS would change a regular identifier of this spelling (as
  // PostgreSQL folds every unquoted name to lower case), so it must be
  // delimited to name what the catalogue listed.
  virtual bool FoldsIdentifier(const CString&) const { return false; }
  virtual void quoteLowerCaseLetters(CString&) {}
  virtual bool GetSelectClause(CString& strOut);
  virtual bool GetSelectSubClause(CString& strOut);
  virtual bool GetFromClause(CString& strOut);
  virtual bool GetWhereClause(CString& strOut);
  virtual bool GetJoinClause(CString& strOut);
  virtual bool GetHavingClause(CString& strOut);
  virtual bool GetGroupByClause(CString& strOut);
  virtual bool GetOrderByClause(CString& strOut);
  virtual bool GetDistinctClause(CString& strOut);
  virtual bool GetMaxRecordsClause(CString& strOut);
  virtual void PrependParametersWithColon(CString& strText);
  virtual void BreakWhereClause(CString& strText);
  virtual bool SupportOrdinalColumnReferences() const { return false; }

  // The body shared by every dialect: select through ORDER BY; false when a
  // clause fails.
  bool BuildStatement(CString& strOut);
  // A name as one identifier of this dialect (see the file comment). A
  // name that must reach the database as written (an owner, a table, a
  // column alias that names a result column) is also delimited where the
  // dialect would fold it; a table alias is not, since the expressions that
  // use it are the user's SQL, folded alike (the designer delimits its own
  // aliases where its expressions do).
  CString DelimitName(const CString& strName, bool bCatalogName = false);
  // The row limit when it is all digits; false for any other non-empty text.
  bool GetCheckedMaxRecords(CString& strDigits) const;
  // The row limit between the two texts, or empty without a row limit.
  bool GetRowLimitText(const char* lpszBefore, const char* lpszAfter, CString& strOut) const;
  // "SELECT ", the two parts and the items; false without items.
  bool ComposeSelectClause(const CString& strFirst, const CString& strSecond, CString& strOut);

  KcQueryModel* m_pModel;
  KcStringDLP m_parameterNames;
  KcSqlParser* m_pParser = nullptr;
};

class KcQueryModelToCalveraSql : public KcQueryModelToSql {
 public:
  explicit KcQueryModelToCalveraSql(KcQueryModel* pModel) : KcQueryModelToSql(pModel) {}

 protected:
  bool IsKeywordSensitiveDbms() override { return false; }
  bool GetSelectClause(CString& strOut) override;
  bool GetMaxRecordsClause(CString& strOut) override;
  bool SupportOrdinalColumnReferences() const override { return true; }
};

class KcQueryModelToOracleSql : public KcQueryModelToSql {
 public:
  explicit KcQueryModelToOracleSql(KcQueryModel* pModel) : KcQueryModelToSql(pModel) {}
};

// "TOP n" after DISTINCT.
class KcQueryModelToAccessSql : public KcQueryModelToSql {
 public:
  explicit KcQueryModelToAccessSql(KcQueryModel* pModel) : KcQueryModelToSql(pModel) {}

 protected:
  bool GetSelectClause(CString& strOut) override;
  bool GetMaxRecordsClause(CString& strOut) override;
};

class KcQueryModelToMicrosoftSql : public KcQueryModelToAccessSql {
 public:
  explicit KcQueryModelToMicrosoftSql(KcQueryModel* pModel) : KcQueryModelToAccessSql(pModel) {}
};

class KcQueryModelToAmbraSql : public KcQueryModelToSql {
 public:
  explicit KcQueryModelToAmbraSql(KcQueryModel* pModel) : KcQueryModelToSql(pModel) {}
  CString GetQueryText() override;

 protected:
  bool IsKeywordSensitiveDbms() override { return false; }
  // Aliases with lower-case letters or digits go in double quotes.
  void quoteLowerCaseLetters(CString& strAlias) override;
  bool GetMaxRecordsClause(CString& strOut) override;
};

class KcQueryModelToRookwellSql : public KcQueryModelToSql {
 public:
  explicit KcQueryModelToRookwellSql(KcQueryModel* pModel) : KcQueryModelToSql(pModel) {}

 protected:
  bool SupportOrdinalColumnReferences() const override { return true; }
};

// SQLite and PostgreSQL: keyword-sensitive delimiting, ordinal GROUP BY and
// ORDER BY, and the row limit as a last line "LIMIT n".
class KcQueryModelToLimitSql : public KcQueryModelToSql {
 public:
  explicit KcQueryModelToLimitSql(KcQueryModel* pModel) : KcQueryModelToSql(pModel) {}
  CString GetQueryText() override;

 protected:
  bool GetMaxRecordsClause(CString& strOut) override;
  bool SupportOrdinalColumnReferences() const override { return true; }
};

// PostgreSQL: as above, and every owner or table name that is not a plain
// lower-case ASCII identifier is delimited, since the server folds unquoted
// names to lower case (tables "Größe" and "Orders" are written in double
// quotes, so they name the tables the catalogue listed).
class KcQueryModelToPostgresSql : public KcQueryModelToLimitSql {
 public:
  explicit KcQueryModelToPostgresSql(KcQueryModel* pModel) : KcQueryModelToLimitSql(pModel) {}

 protected:
  bool FoldsIdentifier(const CString& strName) const override;
};

// The generator of the DBMS type; the caller deletes it.
KcQueryModelToSql* CreateQueryModelToSql(KeDBMSType type, KcQueryModel* pModel);
