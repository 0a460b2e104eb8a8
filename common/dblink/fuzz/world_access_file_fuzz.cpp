// Fuzz entry point of the world access file reader: the bytes are read as a
// .kwa file, and the settings read are written back.
#include <cstddef>
#include <cstdint>

#include "common/dblink/world_access_file.h"
#include "platform/afx/tests/archive_bytes.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  KcWorldAccessFile file;
  CMemFile memory(const_cast<BYTE*>(data), static_cast<UINT>(size));
  try {
    CArchive ar(&memory, CArchive::load);
    file.Serialize(ar);
    korvane::test::Store([&](CArchive& out) { file.Serialize(out); });
  } catch (CException* e) {
    e->Delete();
  }
  return 0;
}
