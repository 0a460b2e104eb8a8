// The world project document, as far as the studio's queries need it: its
// queries, its connections, the data-sheet row limit and the undo history
// the parameter prompts clear. Scenes, resources, files, commands and
// publishing join with the project document.
#pragma once

#include "client/korbench/query/query.h"
#include "common/dblink/conn_info.h"
#include "platform/afx/docview/document.h"

class KcDbms;

class KcProjectDoc : public CDocument {
 public:
  // Registers with the studio's application, when there is one.
  KcProjectDoc();
  KcProjectDoc(const KcProjectDoc&) = delete;
  KcProjectDoc& operator=(const KcProjectDoc&) = delete;
  // Releases the queries (each leaves the document) and deletes the
  // connections.
  ~KcProjectDoc() override;

  KcQueryDLP* GetQueries() { return &m_queries; }
  // The query of that name (case ignored), or null.
  KcQuery* FindQuery(const CString& strName) const;
  // Refuses a blank name and one another query has (string 17741 in a
  // message box); else appends the query with a reference, makes this its
  // document and binds it to the open database of its connection.
  bool AddQuery(KcQuery* pQuery);
  // Takes the query out (it leaves the document) and marks the project
  // modified; true.
  bool RemoveQuery(KcQuery* pQuery);

  KcDbConnInfoDLP* GetConnections() { return &m_connections; }
  // The connection of that name (case ignored), or null.
  KcDbConnInfo* GetConnInfo(const CString& strName) const;
  // Takes the descriptor unless a connection of that name exists (false).
  bool AddConnInfo(KcDbConnInfo* pInfo);
  // Takes the descriptor out without deleting it.
  void RemoveConnInfo(KcDbConnInfo* pInfo);
  // Puts a copy of the database's descriptor, under the old connection's
  // name, in the old one's place, deletes the old one and marks the
  // project modified: a query bound to a database of another kind keeps
  // its connection name.
  void ReplaceConnInfo(KcDbConnInfo* pOld, const KcDbConnInfo* pDatabase);

  bool IsDatasheetRowLimitOn() const { return m_bDatasheetRowLimitOn; }
  void SetDatasheetRowLimitOn(bool bOn) { m_bDatasheetRowLimitOn = bOn; }
  DWORD GetDatasheetRowLimit() const { return m_dwDatasheetRowLimit; }
  void SetDatasheetRowLimit(DWORD dwLimit) { m_dwDatasheetRowLimit = dwLimit; }

  // Drops the undo and redo history; the project keeps none until the
  // studio's command model gives it an undo manager.
  void ClearUndoHistory() {}
  // Queries bound to the database are bound to none.
  void ForgetDbms(KcDbms* pDbms);
  // Binds every query not yet bound to the open database of its
  // connection, when one is open (a connect made after the queries came).
  void RebindQueries();

 private:
  // Binds the query to the open database of its connection's data source,
  // unless it is bound to that one already.
  void BindQuery(KcQuery* pQuery);

  KcQueryDLP m_queries;
  KcDbConnInfoDLP m_connections;
  bool m_bDatasheetRowLimitOn = true;
  DWORD m_dwDatasheetRowLimit = 1000;
};
