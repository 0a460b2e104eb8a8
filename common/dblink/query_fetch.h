// A query fetch: the reference-counted record of one query to be fetched, or
// fetched, on a connection manager (setup statements, select text, cleanup
// statements, query group) and, once fetched, its rows with their layout.
// Fetches of the same statements may share one fetch and its rows; two
// fetches hold the same statements only when their lists are equal item by
// item and they bind the same values (SameStatements), since the joined
// statement set cannot tell "ab" + "c" from "a" + "bc", nor two runs with
// different values.
#pragma once

#include <atomic>

#include "datapak/ptr_list.h"
#include "datapak/row.h"
#include "datapak/row_info.h"
#include "datapak/string_list.h"
#include "platform/afx/afx.h"

class KcDbMgr;
struct KcSelectParams;

enum KeQueryFetchType : int { QUERYFETCH_ODBC = 0, QUERYFETCH_JOV = 1 };

class KcQueryFetch {
 public:
  KcQueryFetch(const KcQueryFetch&) = delete;
  KcQueryFetch& operator=(const KcQueryFetch&) = delete;

  virtual KeQueryFetchType GetType() const = 0;
  virtual CString GetStatementSet() const = 0;
  virtual CString GetStatementSet(const KcStringDLP* pSetup, const CString& strQuery,
                                  const KcStringDLP* pCleanup) const = 0;

  LONG AddRef() { return ++m_nRefCount; }
  LONG Release();

  KcDbMgr* GetDbMgr() const { return m_pDbMgr; }
  const CString& GetQueryText() const { return m_strQuery; }
  KcStringDLP* GetSetupStatements() const { return m_pSetup; }
  KcStringDLP* GetCleanupStatements() const { return m_pCleanup; }
  CString GetQueryGroup() const { return m_strQueryGroup; }
  void SetQueryGroup(const CString& strGroup) { m_strQueryGroup = strGroup; }
  // Whether the fetch runs exactly these statements, list item by list item,
  // with the same values bound (null binds none).
  bool SameStatements(const KcStringDLP* pSetup, const CString& strQuery, const KcStringDLP* pCleanup,
                      const KcSelectParams* pParams = nullptr) const;
  // The values bound to the statements' markers (copied; null or empty:
  // none), and null when there are none.
  void SetParams(const KcSelectParams* pParams);
  const KcSelectParams* GetParams() const { return m_pParams; }

  // Every setup statement, the query, every cleanup statement, joined.
  static CString StaticGetStatementSet(const KcStringDLP* pSetup, const CString& strQuery,
                                       const KcStringDLP* pCleanup);

 protected:
  KcQueryFetch(KcDbMgr* pDbMgr, const KcStringDLP* pSetup, const CString& strQuery, const KcStringDLP* pCleanup,
               LPCTSTR lpszQueryGroup);
  virtual ~KcQueryFetch();

 private:
  KcDbMgr* m_pDbMgr;
  std::atomic<LONG> m_nRefCount{1};
  CString m_strQuery;
  KcStringDLP* m_pSetup;
  KcStringDLP* m_pCleanup;
  CString m_strQueryGroup;
  KcSelectParams* m_pParams = nullptr;
};

// The rows of a fetch, for both kinds.
class KcQueryFetchRows : public KcQueryFetch {
 public:
  CString GetStatementSet() const override {
    return StaticGetStatementSet(GetSetupStatements(), GetQueryText(), GetCleanupStatements());
  }
  CString GetStatementSet(const KcStringDLP* pSetup, const CString& strQuery,
                          const KcStringDLP* pCleanup) const override {
    return StaticGetStatementSet(pSetup, strQuery, pCleanup);
  }
  bool operator==(const KcQueryFetchRows& other) const { return this == &other; }

  KcRowInfo* GetRowInfo() const { return m_pRowInfo; }
  KcRowDLP* GetResultRows() const { return m_pRows; }
  int Entries() const { return m_nEntries; }
  int GetColumnId(const CString& strName) const { return m_pRowInfo->GetColumnId(strName); }
  bool GetColumnName(int nIndex, CString& strName) const { return m_pRowInfo->GetColumnName(nIndex, strName); }
  bool GetColumnType(int nIndex, CString& strType) const { return m_pRowInfo->GetColumnType(nIndex, strType); }
  int GetColumnCount() const { return m_pRowInfo->GetColumnCount(); }

  // Takes the list as the result rows; the first row's layout becomes the fetch's.
  void SetResultRows(KcRowDLP* pRows);
  void AppendRows(const KcRowDLP* pRows);

 protected:
  KcQueryFetchRows(KcDbMgr* pDbMgr, const KcStringDLP* pSetup, const CString& strQuery, const KcStringDLP* pCleanup,
                   LPCTSTR lpszQueryGroup)
      : KcQueryFetch(pDbMgr, pSetup, strQuery, pCleanup, lpszQueryGroup), m_pRowInfo(new KcRowInfo) {}
  ~KcQueryFetchRows() override;

 private:
  KcRowInfo* m_pRowInfo;
  KcRowDLP* m_pRows = nullptr;
  int m_nEntries = 0;
};

class KcQueryFetchODBC : public KcQueryFetchRows {
 public:
  KcQueryFetchODBC(KcDbMgr* pDbMgr, const KcStringDLP* pSetup, const CString& strQuery, const KcStringDLP* pCleanup,
                   LPCTSTR lpszQueryGroup)
      : KcQueryFetchRows(pDbMgr, pSetup, strQuery, pCleanup, lpszQueryGroup) {}
  KeQueryFetchType GetType() const override { return QUERYFETCH_ODBC; }
};

class KcQueryFetchJov : public KcQueryFetchRows {
 public:
  KcQueryFetchJov(KcDbMgr* pDbMgr, const KcStringDLP* pSetup, const CString& strQuery, const KcStringDLP* pCleanup,
                  LPCTSTR lpszQueryGroup)
      : KcQueryFetchRows(pDbMgr, pSetup, strQuery, pCleanup, lpszQueryGroup) {}
  KeQueryFetchType GetType() const override { return QUERYFETCH_JOV; }
};

class KcQueryFetchDLP : public TRefPtrList<KcQueryFetch> {};
class KcQueryFetchODBCDLP : public TRefPtrList<KcQueryFetchODBC> {};
class KcQueryFetchJovDLP : public TRefPtrList<KcQueryFetchJov> {};
typedef TRefPtrListIterator<KcQueryFetch> KcQueryFetchDLPiter;
typedef TRefPtrListIterator<KcQueryFetchODBC> KcQueryFetchODBCDLPiter;
typedef TRefPtrListIterator<KcQueryFetchJov> KcQueryFetchJovDLPiter;
