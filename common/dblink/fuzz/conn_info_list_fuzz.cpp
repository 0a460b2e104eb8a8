// Fuzz entry point of the connection descriptor readers: the first byte
// chooses the reader (a descriptor list, an ODBC descriptor list, or one
// data-source description with its registry image), the rest is its record.
#include <cstddef>
#include <cstdint>

#include "common/dblink/conn_info.h"
#include "platform/afx/tests/archive_bytes.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0) return 0;
  CMemFile memory(const_cast<BYTE*>(data + 1), static_cast<UINT>(size - 1));
  KcDbConnInfoDLP list;
  KcDbConnInfoODBCDLP odbcList;
  KcDsInfo description;
  try {
    CArchive ar(&memory, CArchive::load);
    switch (data[0] % 3) {
      case 0:
        list.Serialize(ar);
        break;
      case 1:
        odbcList.Serialize(ar);
        break;
      default:
        description.Serialize(ar);
        korvane::test::Store([&](CArchive& out) { description.Serialize(out); });
        break;
    }
  } catch (CException* e) {
    e->Delete();
  }
  list.DeleteAll();
  odbcList.DeleteAll();
  return 0;
}
