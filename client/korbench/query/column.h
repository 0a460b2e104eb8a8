// Column references: one output column of a query as the scene model, query
// links, query items and graph factories see it: the name under which
// formulas refer to it and its text in the query. A list of them describes a
// query's select list.
#pragma once

#include "datapak/ptr_list.h"
#include "platform/afx/cstring.h"

class KcColumn {
 public:
  // One reference, the creator's.
  KcColumn() = default;
  explicit KcColumn(const CString& strColumn) : m_strColumn(strColumn) {}
  KcColumn(const CString& strName, const CString& strColumn) : m_strName(strName), m_strColumn(strColumn) {}
  KcColumn(const KcColumn&) = delete;
  KcColumn& operator=(const KcColumn&) = delete;

  LONG AddRef() { return ++m_nRefCount; }
  // Deletes the reference at zero.
  LONG Release();

  const CString& GetName() const { return m_strName; }
  void SetName(const CString& strName) { m_strName = strName; }
  const CString& GetColumn() const { return m_strColumn; }
  void SetColumn(const CString& strColumn) { m_strColumn = strColumn; }
  // The name when it is not empty, else the column text.
  const CString& GetEffectiveName() const { return m_strName.IsEmpty() ? m_strColumn : m_strName; }
  bool HasName() const { return !GetEffectiveName().IsEmpty(); }
  // Set for the item "*" (all columns).
  bool IsAllColumns() const { return m_bAllColumns; }
  void SetAllColumns(bool bAll) { m_bAllColumns = bAll; }

 protected:
  virtual ~KcColumn() = default;

 private:
  LONG m_nRefCount = 1;
  CString m_strName;
  CString m_strColumn;
  bool m_bAllColumns = false;
};

// Holds a reference on each column.
class KcColumnDLP : public TRefPtrList<KcColumn> {
 public:
  // The first column whose effective name equals the text without regard to
  // case, or null.
  KcColumn* Find(const CString& strText) const;
  // Removes and releases every column without an effective name; the
  // number of columns left.
  int RemoveUnnamed();
};

using KcColumnDLPiter = TRefPtrListIterator<KcColumn>;
