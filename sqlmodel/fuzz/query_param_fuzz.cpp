// Fuzz entry point of the query parameter readers: the bytes are read as a
// parameter list record, and each parameter read is formatted.
#include <cstddef>
#include <cstdint>

#include "sqlmodel/query_param.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  KcQueryParamDLP list;
  CMemFile file(const_cast<BYTE*>(data), static_cast<UINT>(size));
  try {
    CArchive ar(&file, CArchive::load);
    list.Serialize(ar);
  } catch (CException* e) {
    e->Delete();
  }
  while (!list.IsEmpty()) {
    KcQueryParam* pParam = list.RemoveHead();
    CString text;
    pParam->GetFormattedDefaultValue(text);
    delete pParam;
  }
  return 0;
}
