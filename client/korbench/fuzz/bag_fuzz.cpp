// Fuzz entry point of the design object's record: the property bag with its
// properties, values, method sources, parameter settings and actions, and
// the conversions of older records. What was read is copied, compiled in
// both modes, written back and deleted.
#include <cstddef>
#include <cstdint>

#include "axl/stmts/event_method.h"
#include "client/korbench/props/property_bag.h"
#include "client/korbench/scene/compile_scene_context.h"
#include "client/korbench/shell/output_sink.h"
#include "client/korbench/tests/test_object.h"

namespace {

// Lines the compile writes are dropped.
class QuietOutput : public KiOutputListener {
 public:
  void OnOutputMessage(const CString&, int) override {}
};

void Exercise(korbench_test::TestObject* object) {
  for (int runMode = 0; runMode < 2; ++runMode) {
    KcCompileSceneContext context(runMode, 1);
    object->CompilePropertyBlock("Rect1", &context);
    KcEventMethodDLP methods;
    object->CollectEventMethods("Rect1", -1, &methods, &context);
  }
  korbench_test::TestObject copy;
  copy.CopyFrom(object);
  CMemFile file;
  CArchive out(&file, CArchive::store);
  copy.Serialize(out);
  out.Close();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  QuietOutput quiet;
  KiOutputListener* previous = korvane::studio::SetOutputListener(&quiet);
  auto* object = new korbench_test::TestObject;
  CMemFile file(const_cast<BYTE*>(data), static_cast<UINT>(size));
  try {
    CArchive ar(&file, CArchive::load);
    object->Serialize(ar);
    Exercise(object);
  } catch (CException* e) {
    e->Delete();
  }
  object->Release();
  korvane::studio::SetOutputListener(previous);
  return 0;
}
