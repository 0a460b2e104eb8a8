// Fuzz entry point of the workbook file reader: the bytes are read as a
// ".kwb" record of either kind, chosen by its first word.
#include <cstddef>
#include <cstdint>

#include "workbook/workbook_jov.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  CMemFile file(const_cast<BYTE*>(data), static_cast<UINT>(size));
  KcWorkbookBase* pWorkbook = nullptr;
  try {
    CArchive ar(&file, CArchive::load);
    pWorkbook = ReadWorkbookRecord(ar);
  } catch (CException* e) {
    e->Delete();
  }
  if (auto* pCatalog = dynamic_cast<KcWorkbookCatalog*>(pWorkbook)) {
    pCatalog->GetColumnCount();
    pCatalog->GetRelationshipCount();
  }
  delete pWorkbook;
  return 0;
}
