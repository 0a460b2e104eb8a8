// KcRecentFileList: one of the studio's two recent-file lists (worlds,
// "Recent File List\Worlds", commands 57616 to 57623; workbooks, "Recent
// File List\Workbooks", commands 57624 to 57631). An entry is a file's
// absolute path ("File<n>" in the profile) or the display key of a world or
// workbook kept in a database ("<name> in <data source>"), whose connection
// the list keeps ("DB<n>": "dsn|name|user||").
#pragma once

#include <map>
#include <memory>
#include <string>

#include "platform/afx/docview/recent_file_list.h"

class KcDbConnInfo;
class KcDbConnInfoODBC;
class KcDbms;

class KcRecentFileList : public CRecentFileList {
 public:
  KcRecentFileList(UINT nStart, LPCTSTR lpszSection, int nSize);
  ~KcRecentFileList() override;

  // The class library's: the path made absolute and moved to the top.
  void Add(LPCTSTR lpszPathName) override;
  // The entry's connection goes with it.
  void Remove(int nIndex) override;
  // The menu items of the list's own pop-up.
  void UpdateMenu(CCmdUI* pCmdUI) override;
  void ReadList() override;
  void WriteList() override;

  // An entry for a world or workbook kept in the database: a copy of the
  // database's connection, named, under its display key at the top.
  void AddWithConnection(const CString& name, KcDbms* database);
  // The connection of the entry, or null for a file or an empty entry.
  KcDbConnInfo* GetConnection(int nIndex) const;
  CString GetEntry(int nIndex) const;

  // The display key of a connection: 19037 "<name> in <dsn>", or with a
  // default schema 19039 "<name> in <dsn>.<schema>"; empty for another
  // kind than ODBC.
  static CString MakeDisplayKey(const KcDbConnInfo* connection);

 private:
  std::map<std::string, std::unique_ptr<KcDbConnInfo>> m_connections;
};
