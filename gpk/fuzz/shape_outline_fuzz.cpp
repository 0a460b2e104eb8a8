// Fuzz entry point of the archive record of a list of shape outlines (the
// outlines of objects being dragged, kept in archives).
#include <cstddef>
#include <cstdint>

#include "gpk/objects/shape_outline.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  CMemFile file(const_cast<BYTE*>(data), static_cast<UINT>(size));
  try {
    CArchive ar(&file, CArchive::load);
    KcShapeOutlineDLP list;
    list.Serialize(ar);
    KcWBox box;
    list.GetBoundingBox(box);
  } catch (CException* e) {
    e->Delete();
  }
  return 0;
}
