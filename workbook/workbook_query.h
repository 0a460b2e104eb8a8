// The stored queries of the host query product, which a host-query workbook
// lists beside its tables: a query looks like a table (name, owner, columns,
// keys) and has its SQL text.
#pragma once

#include "workbook/workbook_table.h"

class KcWorkbookJov;

enum enumQueryType : int { QT_QUERY = 0 };

class KcWorkbookQuery : public KcWorkbookRelation {
 public:
  static constexpr WORD kRecordVersion = 0x0100;

  KcWorkbookQuery() = default;

  // The record carries neither the text nor the data source, and the columns
  // read back have no parent table.
  void Serialize(CArchive& ar) override;

  enumQueryType GetType() const { return m_type; }
  void SetType(enumQueryType type) { m_type = type; }
  int GetQueryId() const { return m_nQueryId; }
  void SetQueryId(int n) { m_nQueryId = n; }
  int GetBaseQueryId() const { return m_nBaseQueryId; }
  void SetBaseQueryId(int n) { m_nBaseQueryId = n; }
  const CString& GetDataSource() const { return m_strDataSource; }
  void SetDataSource(LPCTSTR lpsz) { m_strDataSource = lpsz; }
  CString GetText() const { return m_strText; }
  void SetText(const CString& strText) { m_strText = strText; }
  KcWorkbookJov* GetWorkbook() const { return m_pWorkbook; }
  void SetWorkbook(KcWorkbookJov* p) { m_pWorkbook = p; }

  // A query's keys are left alone.
  void DeleteKeysThatUseThisColumn(const KcWorkbookColumn*) {}

  // The fields and the text, without columns, keys or pointers.
  KcWorkbookQuery* Clone() const;
  void CopyFrom(const KcWorkbookQuery* pOther);

  bool operator==(const KcWorkbookQuery& other) const { return IsSameRelation(other); }
  bool operator!=(const KcWorkbookQuery& other) const { return !(*this == other); }

 private:
  enumQueryType m_type = QT_QUERY;
  int m_nQueryId = 0;
  int m_nBaseQueryId = 0;
  CString m_strDataSource;
  KcWorkbookJov* m_pWorkbook = nullptr;
  CString m_strText;
};

class KcWorkbookQueryList : public TWorkbookSortableList<TWorkbookStoredList<KcWorkbookQuery>> {
 public:
  // Stored owner and name equal, ignoring case.
  KcWorkbookQuery* FindQuery(const CString& strOwner, const CString& strName) const;
  KcWorkbookQuery* FindQueryNoOwner(const CString& strName) const;
  KcWorkbookQueryList* Clone() const;
  void CopyFrom(const KcWorkbookQueryList& other);
};
using KcWorkbookQueryListIter = TWorkbookItemListIter<KcWorkbookQuery>;
