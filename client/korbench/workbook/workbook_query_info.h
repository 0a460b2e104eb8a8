// A query's workbook information: the description of the workbook the query
// was designed over (its file or repository name, where it is stored and
// the data source its catalogue came from), which survives while the
// workbook is not loaded and travels in the query's record.
//
// Record: WORD 0x102 (0x100-0x102 read; any other version raises the class
// library's user exception), workbook name, BYTE stored in database,
// storage data source, data source; from 0x101 BYTE state; from 0x102 the
// two extra names. A 0x100 record derives the state: 0 when stored in a
// database or named, else 1.
#pragma once

#include "platform/afx/afx.h"

class KcWorkbookBase;

class KcWorkbookQueryInfo : public CObject {
 public:
  static constexpr WORD kRecordVersion = 0x102;

  // State 0: names a saved workbook that can be opened again; 1: none.
  enum : int { kSaved = 0, kNone = 1 };

  KcWorkbookQueryInfo() = default;

  // Describes the workbook (see the record); the data source follows the
  // workbook's kind (a workbook of another kind leaves it).
  void SetWorkbook(const KcWorkbookBase* pWorkbook);
  // Empties the names and data sources, clears stored in database, state 1;
  // the extra names stay.
  void Reset();
  // Copies everything but the extra names.
  void CopyFrom(const KcWorkbookQueryInfo& other);
  void Serialize(CArchive& ar) override;

  const CString& GetWorkbookName() const { return m_strWorkbookName; }
  bool IsStoredInDatabase() const { return m_bStoredInDatabase; }
  const CString& GetStorageDataSource() const { return m_strStorageDataSource; }
  const CString& GetDataSource() const { return m_strDataSource; }
  const CString& GetExtraName2() const { return m_strExtraName2; }
  int GetState() const { return m_nState; }

 private:
  CString m_strWorkbookName;
  bool m_bStoredInDatabase = false;
  CString m_strStorageDataSource;
  CString m_strDataSource;
  CString m_strExtraName1;
  CString m_strExtraName2;
  int m_nState = kNone;
};
