// Fuzz entry point of the data-type readers: the bytes are read as a data-type
// list record (the types nest their row fields as lists of their own).
#include <cstddef>
#include <cstdint>

#include "workbook/workbook_datatype.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  KcWorkbookDatatypeList list;
  CMemFile file(const_cast<BYTE*>(data), static_cast<UINT>(size));
  try {
    CArchive ar(&file, CArchive::load);
    list.Serialize(ar);
  } catch (CException* e) {
    e->Delete();
  }
  CString name;
  for (POSITION position = list.GetHeadPosition(); position != nullptr;) list.GetNext(position)->GetDisplayName(name);
  return 0;
}
