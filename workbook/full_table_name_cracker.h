// Splits a full table or column name: an optional data source, "@" and server
// with a ":" (in either order), then database, owner, table and, when asked,
// column joined by "." and cut from the right. No quoting is recognised.
#pragma once

#include "platform/afx/afx.h"

class KcFullTableNameCracker : public CObject {
 public:
  explicit KcFullTableNameCracker(int nWithColumn = 0) : m_nWithColumn(nWithColumn) {}
  KcFullTableNameCracker(LPCTSTR lpszText, int nWithColumn);

  // Takes a new text, empties the parts and splits it.
  void SetText(LPCTSTR lpszText);

  const CString& GetDataSource() const { return m_strDataSource; }
  const CString& GetServer() const { return m_strServer; }
  const CString& GetDatabase() const { return m_strDatabase; }
  const CString& GetOwner() const { return m_strOwner; }
  const CString& GetTable() const { return m_strTable; }
  const CString& GetColumn() const { return m_strColumn; }
  void GetDataSource(CString& strPart) const { strPart = m_strDataSource; }
  void GetServer(CString& strPart) const { strPart = m_strServer; }
  void GetDatabase(CString& strPart) const { strPart = m_strDatabase; }
  void GetOwner(CString& strPart) const { strPart = m_strOwner; }
  void GetTable(CString& strPart) const { strPart = m_strTable; }
  void GetColumn(CString& strPart) const { strPart = m_strColumn; }
  int IsFourPart() const { return m_nFourPart; }

 private:
  void Crack();

  LPCTSTR m_lpszText = nullptr;  // borrowed, only while splitting
  int m_nWithColumn = 0;
  int m_nFourPart = 0;
  CString m_strDataSource;
  CString m_strServer;
  CString m_strDatabase;
  CString m_strOwner;
  CString m_strTable;
  CString m_strColumn;
};
