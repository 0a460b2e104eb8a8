// Fuzz entry point of the stored query file reader: the bytes are read as a
// .qry file, and the query read is written back.
#include <cstddef>
#include <cstdint>

#include "common/dblink/query_res.h"
#include "platform/afx/tests/archive_bytes.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  KcQueryRes* query = new KcQueryRes();
  CMemFile memory(const_cast<BYTE*>(data), static_cast<UINT>(size));
  try {
    CArchive ar(&memory, CArchive::load);
    query->Serialize(ar);
    korvane::test::Store([&](CArchive& out) { query->Serialize(out); });
  } catch (CException* e) {
    e->Delete();
  }
  query->Release();
  return 0;
}
