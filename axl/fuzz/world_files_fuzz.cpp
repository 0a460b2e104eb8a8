// Fuzz entry point of the world's file readers: the first byte picks the
// record and the rest is its input: a globals file, a scene file or a
// whole-world archive. What was read is written back.
#include <cstddef>
#include <cstdint>

#include "axl/world/world_app.h"
#include "platform/afx/mem_file.h"

namespace {

template <class Object>
void ReadAndWrite(CArchive& ar, Object& object) {
  object.Serialize(ar);
  CMemFile copy;
  CArchive out(&copy, CArchive::store);
  object.Serialize(out);
  out.Close();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0) return 0;
  CMemFile file(const_cast<BYTE*>(data + 1), static_cast<UINT>(size - 1));
  KcGlobalRes globals;
  KcSceneRes scene;
  auto* world = new KcWorldApp;
  try {
    CArchive ar(&file, CArchive::load);
    switch (data[0] % 3) {
      case 0: ReadAndWrite(ar, globals); break;
      case 1: ReadAndWrite(ar, scene); break;
      default: ReadAndWrite(ar, *world); break;
    }
  } catch (CException* e) {
    // The format exception is one shared instance that Delete leaves alone.
    e->Delete();
  }
  world->Release();
  return 0;
}
