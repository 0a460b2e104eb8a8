// Fuzz entry point of the design object's record: the property bag with its
// properties, values, method sources, parameter settings and actions, and
// the conversions of older records. What was read is copied, compiled in
// both modes, written back and deleted.
#include <cstddef>
#include <cstdint>

#include "axl/stmts/event_method.h"
#include "client/korbench/nodes/property_bag.h"
#include "client/korbench/scene/compile_scene_context.h"
#include "client/korbench/shell/output_sink.h"
#include "gpk/props/property_info.h"

namespace {

// A design object with a few properties of every kind, one group among
// them, and the tool-tip property that older records fill.
class FuzzedObject : public KcPropertyBag {
 public:
  FuzzedObject() : KcPropertyBag(18075) {}
  CString GetName() const override { return "Fuzzed"; }
  bool Accept(KcDrawingVisitor*) override { return true; }
  void SetDocument(KcProjectDoc*) override {}
  KcProjectDoc* GetDocument() const override { return nullptr; }
  void SetOwner(KcPropertyBag*) override {}
  KcPropertyBag* GetOwner() const override { return nullptr; }
  KcPropertyBag* FindChild(const CString&) const override { return nullptr; }
  bool FillPropertyInfos(KcPropertyInfoDLP* infos) override {
    Add(infos, new KcPropertyInfo("Visible", 1, SFBool, VT_BOOL));
    Add(infos, new KcPropertyInfo("Width", 2, SFFloat, VT_R8));
    Add(infos, new KcPropertyInfo("ToolTipText", 3, SFString, VT_BSTR));
    Add(infos, new KcPropertyInfo("Location", 4, SFVec2, VT_BSTR));
    auto* fill = new KcPropertyInfo("Fill", 21, CFInterface, VT_DISPATCH);
    auto* color = new KcPropertyInfo("Color", 1001, SFColor, VT_I4);
    fill->AddChild(color);
    color->Release();
    Add(infos, fill);
    return true;
  }

 private:
  static void Add(KcPropertyInfoDLP* infos, KcPropertyInfo* info) {
    infos->AddTail(info);
    info->Release();
  }
};

// Lines the compile writes are dropped.
class QuietOutput : public KiOutputListener {
 public:
  void OnOutputMessage(const CString&, int) override {}
};

void Exercise(FuzzedObject* object) {
  for (int runMode = 0; runMode < 2; ++runMode) {
    KcCompileSceneContext context(runMode, 1);
    object->CompilePropertyBlock("Fuzzed", &context);
    KcEventMethodDLP methods;
    object->CollectEventMethods("Fuzzed", -1, &methods, &context);
  }
  FuzzedObject copy;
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
  auto* object = new FuzzedObject;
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
