// The workbook being serialized: the scope that names it under the library
// lock, and what the foreign-key reader needs of it while it loads (its
// table list, where a key finds its tables by owner and name, and its load
// report, which names every key that could not be resolved).
#pragma once

#include "platform/afx/afx.h"
#include "workbook/workbook_module.h"

class KcWorkbookTable;

namespace korvane::workbook {

// The table with that stored owner and name (ignoring case) among the tables
// of KcWorkbook::workbookBeingSerialized, else of
// KcWorkbookJov::workbookBeingSerialized; null outside a load.
KcWorkbookTable* FindTableBeingLoaded(const CString& strOwner, const CString& strName);
// Adds a line to the load report of the workbook being loaded.
void ReportLoadProblem(const CString& strLine);

// Holds the library lock and names the workbook being serialized in
// TWorkbook::workbookBeingSerialized until the record is done, also when it
// ends by an exception.
template <class TWorkbook>
class SerializingScope {
 public:
  explicit SerializingScope(TWorkbook* pWorkbook) : m_pLock(KcWorkbookLib::GetCriticalSection()) {
    m_pLock->Lock();
    TWorkbook::workbookBeingSerialized = pWorkbook;
  }
  SerializingScope(const SerializingScope&) = delete;
  SerializingScope& operator=(const SerializingScope&) = delete;
  ~SerializingScope() {
    TWorkbook::workbookBeingSerialized = nullptr;
    m_pLock->Unlock();
  }

 private:
  CCriticalSection* m_pLock;
};

}  // namespace korvane::workbook
