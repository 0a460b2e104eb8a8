// A cached view of the projects (or, switched, the workbooks) of a
// repository database for a user interface that lists, stores, replaces,
// renames and deletes them by name. It works through a connection manager
// and builds a repository manager for each call; the entries it loaded are
// its own.
#pragma once

#include "common/dblink/schema_mgr.h"

class KcDbMgr;

class KcProjectList {
 public:
  // Keeps the manager only when its connection is valid.
  KcProjectList(KcDbMgr* pDatabase, int nForWorkbooks);
  virtual ~KcProjectList();
  KcProjectList(const KcProjectList&) = delete;
  KcProjectList& operator=(const KcProjectList&) = delete;

  // Takes the manager (when valid), drops the entries and loads again when
  // asked (the load's result), else 1.
  int SetDatabase(KcDbMgr* pDatabase, int nReload);
  void SetForWorkbooks(int nForWorkbooks) { m_nForWorkbooks = nForWorkbooks; }
  int LoadProjectList();
  int GetProjectCount() const;
  // Name, owner and date of the entry at the index; empty outside the list.
  void GetItemAt(int nIndex, CString& strName, CString& strOwner, CString& strDate) const;
  KcDBProject* FindProject(const CString& strName) const;
  int IsExistingProject(const CString& strName);
  // A name the loaded list holds (in any letter case) is refused without
  // reaching the database.
  int InsertProject(const CString& strName, const CString& strFileName);
  int UpdateProject(const CString& strName, const CString& strFileName);
  int RenameProject(const CString& strOldName, const CString& strNewName, CString* pError);
  int DeleteProject(const CString& strName);
  int GetProjectCode(const CString& strName, CString& strText);

 protected:
  void ReportOutOfMemory();

 private:
  void DeleteEntries();

  KcDBProjectDLP* m_pList = nullptr;
  KcDbMgr* m_pDatabase = nullptr;
  int m_nForWorkbooks;
};
