// The studio query: a named SQL query of a world project with its connection
// name, parameters, SQL text model, diagram, workbook link and the open
// database it runs on. The project document owns the list of queries;
// views, bars and the diagram observe a query. Everything runs on the
// user-interface thread, so the reference count is plain.
//
// The analysis of the SQL text (parameters, statements, output columns) is
// query_analysis.cpp; the list record and the stored form for publishing
// are query_list.cpp.
//
// Query record (the archive's encoding):
//   WORD version (0x100-0x108 and 0x300 read, 0x300 written), name, SQL text;
//   0x100-0x102: the earlier designer's diagram (marker 0xFFFF none, 0 a
//   diagram whose parameter ingredients become the parameters, any other
//   value refused; query/diagram/early_query_diagram.h);
//   parameters (0x103 on, and 0x101-0x102 after the marker 0xFFFF);
//   connection name (0x102 on); workbook information (0x103 on); the diagram
//   (0x104-0x105 in an early form, refused; 0x106 on its record); BYTE SQL
//   mode (0x105 on); an unused text (0x107-0x108); query group (0x108 on).
//   A refused version or marker shows "Error: Unknown file format" (15226)
//   and raises the user exception.
#pragma once

#include "client/korbench/query/query_observer.h"
#include "client/korbench/workbook/workbook_query_info.h"
#include "common/dblink/dbms_type.h"
#include "datapak/string_list.h"
#include "sqlmodel/query_param.h"

class CWnd;
class KcColumn;
class KcColumnDLP;
class KcDbConnInfo;
class KcDbms;
class KcProjectDoc;
class KcPublishProfile;
class KcQueryDiagramObj;
class KcQueryEdit;
class KcQueryModel;
class KcQueryRes;
class KcWorkbookBase;

class KcQuery : public CObject {
 public:
  static constexpr WORD kRecordVersion = 0x300;
  // The name of the studio's placeholder for a query of the Jov host product.
  static constexpr const char* kJovQueryName = "JOV_QUERY";

  // No diagram: the query's record gives it one.
  KcQuery();
  // An empty diagram attached to the query.
  explicit KcQuery(const CString& strName);
  KcQuery(const KcQuery&) = delete;
  KcQuery& operator=(const KcQuery&) = delete;

  // ----------------------------------------------------- life, observers
  LONG AddRef() { return ++m_nRefCount; }
  // At zero OnFinalRelease runs.
  LONG Release();
  // Tells every observer OnQueryDeleted, then deletes the query.
  virtual void OnFinalRelease();
  void AddObserver(KcQueryObserver* pObserver);
  // Removes the first entry equal to it.
  void RemoveObserver(KcQueryObserver* pObserver);
  // The document runs its query-modified work first; then the diagram is
  // marked not valid when asked, and every observer but the excepted one is
  // told OnQueryModified.
  void NotifyChanged(KcQueryObserver* pExcept, bool bChanged, bool bInvalidateDiagram);

  // ----------------------------------------------------------- documents
  // A document is stored as it is; null detaches and tells every observer
  // OnRemoveQueryFromDocument (an observer that throws is reported and the
  // others are still told).
  void SetDocument(KcProjectDoc* pDocument);
  KcProjectDoc* GetDocument() const { return m_pDocument; }
  void SetComponentDoc(CObject* pDocument) { m_pComponentDoc = pDocument; }
  CObject* GetComponentDoc() const { return m_pComponentDoc; }

  // ------------------------------------------------- name and connection
  const CString& GetName() const { return m_strName; }
  // False (and nothing told) for the same name, compared exactly; else the
  // observers hear OnQueryRenamed.
  bool SetName(const CString& strName);
  const CString& GetConnectionName() const { return m_strConnectionName; }
  void SetConnectionName(const CString& strName) { m_strConnectionName = strName; }
  // The project connection of that name (case ignored), or null.
  KcDbConnInfo* GetConnInfo() const;
  // 0 (ODBC) or 4 (Jov); 0 without a connection.
  int GetConnectionType() const;
  KcDbms* GetDbms() const { return m_pDbms; }
  // The open database's DBMS type, 0 without one.
  KeDBMSType GetDbmsType() const;
  // SQL Server, Oracle, Access, Rookwell, SQLite and PostgreSQL.
  bool IsKeywordSensitiveDbms() const;
  // False for Oracle and Rookwell.
  bool SupportsRowLimit() const;
  // Binds the query to an open database, brings its connection into line
  // with the database's and tells the observers.
  void SetDbms(KcDbms* pDbms);
  // Forgets the open database without telling anyone (it is going away).
  void ForgetDbms() { m_pDbms = nullptr; }

  // -------------------------------------------------------------- SQL text
  // In SQL mode the text model's text; otherwise the text the diagram's
  // query model generates, which becomes the query's SQL. False without a
  // model.
  bool GetSql(CString& strSql);
  // Puts the text into the model, re-analyses the parameters and sets SQL
  // mode; the analysis result. Nobody is told.
  bool SetSql(const CString& strSql);
  // The model's text as it stands.
  void GetSqlText(CString& strSql) const;
  // The SQL text model the SQL page edits.
  KcQueryEdit* GetQueryEdit() const { return m_pQueryEdit; }
  // Takes the query wizard's model: its text, its design and copies of its
  // parameters.
  void SetFromQueryModel(KcQueryModel* pModel);
  bool HasValidDiagram() const;
  KcQueryDiagramObj* GetDiagram() const { return m_pDiagram; }
  bool IsSqlMode() const { return m_bSqlMode; }
  void SetSqlMode(bool bSqlMode) { m_bSqlMode = bSqlMode; }
  const CString& GetQueryGroup() const { return m_strQueryGroup; }
  void SetQueryGroup(const CString& strGroup) { m_strQueryGroup = strGroup; }

  // ------------------------------------------------------------ parameters
  KcQueryParamDLP* GetParameters() { return &m_parameters; }
  // Takes ownership.
  void AddParameter(KcQueryParam* pParameter);
  // Removes and deletes it.
  void RemoveParameter(KcQueryParam* pParameter);
  // Deletes every parameter and appends copies of the list's.
  void SetParameters(const KcQueryParamDLP* pParameters);
  bool IsParameterNameFree(const CString& strName) const;
  bool IsNewParameterNameValid(const CString& strName) const;
  // The base trimmed, or "Param1" for an empty one; while taken, the base
  // followed by 1, 2 ... (2, 3 ... for "Param").
  CString MakeUniqueParameterName(const CString& strBase) const;
  // Appends a copy of every parameter; with prompting, a parameter without a
  // data type is first edited in the parameter dialog. False (error 17717 on
  // the output) when a dialog is cancelled.
  bool GetRunParameters(KcQueryParamDLP* pList, bool bPrompt);
  // Each runs its parameter command (query_cmds.h) and has the project
  // record it when it succeeded; false without a project. EditParameters
  // edits the whole list in the query wizard's parameters dialog.
  bool EditParameters(CWnd* pParent);
  bool EditParameter(const CString& strName, CWnd* pParent);
  bool InsertParameter();
  bool PasteParameter(KcQueryParam* pParameter);
  bool DeleteParameter(KcQueryParam* pParameter);

  // -------------------------------------------------------------- workbook
  // A workbook given also describes itself in the workbook information.
  void SetWorkbook(KcWorkbookBase* pWorkbook);
  KcWorkbookBase* GetWorkbook() const { return m_pWorkbook; }
  void RefreshWorkbookInfo();
  void ResetWorkbookInfo() { m_workbookInfo.Reset(); }
  void CopyWorkbookInfo(const KcWorkbookQueryInfo& info) { m_workbookInfo.CopyFrom(info); }
  const KcWorkbookQueryInfo& GetWorkbookInfo() const { return m_workbookInfo; }
  // The studio option that shows table owners.
  static bool GetShowOwners();
  // The diagram's box captions follow that option.
  void UpdateShowOwners();

  // ---------------------------------------------------------------- others
  // Always false: the primary key is left to the run-time.
  bool GetPrimaryKey(CString&) const { return false; }
  // Read from a record older than 0x103, which lacks the connection and
  // workbook information.
  bool IsOldRecord() const { return m_wStoredVersion != 0 && m_wStoredVersion < 0x103; }
  WORD GetStoredVersion() const { return m_wStoredVersion; }
  void Serialize(CArchive& ar) override;

  // ------------------------------------------- analysis (query_analysis.cpp)
  // Splits the SQL for a run: statements before the SELECT (earlier SELECTs
  // included), the SELECT (or a CALLDATA call) and the statements after it.
  bool GetStatements(KcStringDLP* pBefore, CString& strSelect, KcStringDLP* pAfter);
  // One column reference per output column; false when they cannot be
  // named (a star is refused unless allowed).
  bool GetColumnNames(KcColumnDLP* pColumns, bool bAllowStar);
  // Rebuilds the parameters from the markers in the text: the explicitly
  // defined ones, then one per marker name in order of first use.
  bool AnalyseParameters();
  // Rewrites the markers of one parameter (SQL mode only).
  void RenameParameterInSql(const CString& strOldName, const CString& strNewName);
  // Replaces every marker by its parameter's value written as a literal for
  // the open database.
  bool SubstituteParameterValues(CString& strText);
  // The result columns of a procedure call, described by the database.
  bool GetProcedureColumns(const CString& strCall, KcColumnDLP* pColumns);

  // The next marker at or after nStart: its ":" and the end of its name.
  static bool FindNextParameter(const CString& strText, int& nStart, int& nEnd, CString& strName);
  // The statement from nStart up to and including its ";" (quotes and
  // comments skipped); nNext just after it.
  static bool NextStatement(const CString& strText, CString& strStatement, int nStart, int& nNext);
  static bool IsSelectStatement(const CString& strStatement, int& nSelectListOffset);
  static bool ParseCallDataStatement(const CString& strText, CString& strCall);
  static bool ParseCallStatement(const CString& strText, CString& strCall);

  // The select-list readers: each reads its form at nPos and answers whether
  // it is there, with its end and text.
  static bool ParseSelectItem(const CString& strText, int nPos, int& nEnd, KcColumn** ppColumn);
  static bool ParseExpression(const CString& strText, int nPos, int& nEnd, CString& strOut);
  static bool ParseConstant(const CString& strText, int nPos, int& nEnd, CString& strOut);
  static bool ParseNumber(const CString& strText, int nPos, int& nEnd, CString& strOut);
  static bool ParseDateTimeLiteral(const CString& strText, int nPos, int& nEnd, CString& strOut);
  static bool ParseIntervalLiteral(const CString& strText, int nPos, int& nEnd, CString& strOut);
  static bool ParseDateTimeValue(const CString& strText, int nPos, int& nEnd, CString& strOut);
  static bool ParseDateTimeQualifier(const CString& strText, int nPos, int& nEnd, CString& strOut);
  static bool ParseIntervalQualifier(const CString& strText, int nPos, int& nEnd, CString& strOut);
  static bool ParseCast(const CString& strText, int nPos, int& nEnd, CString& strOut);
  static bool ParseAggregate(const CString& strText, int nPos, int& nEnd, CString& strOut);
  static bool ParseRowConstructor(const CString& strText, int nPos, int& nEnd, CString& strOut);
  static bool ParseFunctionCall(const CString& strText, int nPos, int& nEnd, CString& strOut);
  static bool ParseColumnRef(const CString& strText, int nPos, int& nEnd, CString& strOut);
  static bool ParseTableName(const CString& strText, int nPos, int& nEnd, CString& strOut);
  static bool ParseName(const CString& strText, int nPos, int& nEnd, CString& strOut);
  static bool ParseDataType(const CString& strText, int nPos, int& nEnd, CString& strOut);
  static bool ParseBuiltinType(const CString& strText, int nPos, int& nEnd, CString& strOut);
  static bool MatchBrackets(const CString& strText, char chClosing, int nPos, int& nEnd, CString& strOut);
  // Splits at the last white space inside the expression: the last word is
  // the alias, the text before it (trimmed) the rest.
  static bool SplitAlias(const CString& strExpression, CString& strAlias, CString& strRest);

  // ----------------------------------------------- publishing (query_list.cpp)
  // The stored form of the query for a published world; false with the
  // error text (17703 or 17700) when the SQL or the parameters cannot be had.
  bool CreateQueryRes(const KcPublishProfile* pProfile, KcQueryRes** ppQueryRes, CString* pError);

 protected:
  // Detaches and deletes the diagram, deletes the parameters, the text model
  // and the observer list, releases the procedure columns.
  ~KcQuery() override;

 private:
  // Tells each observer still registered, in order, on a copy of the list.
  template <class Tell>
  void TellObservers(KcQueryObserver* pExcept, Tell tell);
  void DeleteParameters();
  // The record's diagram, or an empty one (not valid when there is SQL).
  void AttachLoadedDiagram(KcQueryDiagramObj* pDiagram, const CString& strSql);

  LONG m_nRefCount = 1;
  KcQueryObserverDLP* m_pObservers;
  CObject* m_pComponentDoc = nullptr;
  KcProjectDoc* m_pDocument = nullptr;
  KcWorkbookBase* m_pWorkbook = nullptr;
  KcDbms* m_pDbms = nullptr;
  CString m_strName;
  KcQueryDiagramObj* m_pDiagram = nullptr;
  KcQueryParamDLP m_parameters;
  CString m_strConnectionName;
  KcWorkbookQueryInfo m_workbookInfo;
  KcQueryEdit* m_pQueryEdit;
  CString m_strQueryGroup;
  bool m_bSqlMode = true;
  WORD m_wStoredVersion = 0;
  bool m_bProcedureCall = false;
  KcColumnDLP* m_pProcedureColumns;
};

// The queries of a project: one reference each.
class KcQueryDLP : public TRefPtrList<KcQuery> {
 public:
  static constexpr WORD kListVersion = 0x100;

  // WORD 0x100, DWORD count, per query WORD 0 and its record. A count is
  // what is written: a list whose writing stops at a null entry writes the
  // count of the queries before it.
  void Serialize(CArchive& ar) override;
};

using KcQueryDLPiter = TRefPtrListIterator<KcQuery>;
