// Fuzz entry point of the scene model's records. The first byte chooses the
// record: 0 a scene list, 1 a level list, 2 a node list, 3 an axis-locator
// map; the rest is the record. What was read is written back and, for
// scenes, compiled in both modes.
#include <cstddef>
#include <cstdint>

#include "axl/stmts/create_method.h"
#include "axl/stmts/event_method.h"
#include "client/korbench/scene/drawing.h"
#include "client/korbench/shell/output_sink.h"
#include "platform/user/modal_responder.h"

namespace {

// Lines the readers and compiles write are dropped.
class QuietOutput : public KiOutputListener {
 public:
  void OnOutputMessage(const CString&, int) override {}
};

// Message boxes take their default answer without a word.
class QuietAnswers : public korvane::ModalResponder {
 public:
  std::optional<int> AnswerMessageBox(const korvane::MessageBoxQuery&) override { return IDOK; }
  std::optional<korvane::DialogAnswer> AnswerDialog(const korvane::DialogQuery&) override { return std::nullopt; }
};

void WriteBack(const std::function<void(CArchive&)>& write) {
  CMemFile file;
  CArchive ar(&file, CArchive::store);
  write(ar);
  ar.Close();
}

void Compile(KcDrawingDLP& scenes) {
  for (POSITION position = scenes.GetHeadPosition(); position != nullptr;) {
    KcDrawing* scene = scenes.GetNext(position);
    for (int runMode = 0; runMode < 2; ++runMode) {
      if (KcCGMethod* method = scene->Compile(runMode, nullptr, nullptr)) method->Release();
      delete scene->GetEventMethods(runMode);
    }
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0) return 0;
  QuietOutput quiet;
  KiOutputListener* previous = korvane::studio::SetOutputListener(&quiet);
  QuietAnswers answers;
  korvane::ScopedModalResponder responder(answers);
  CMemFile file(const_cast<BYTE*>(data + 1), static_cast<UINT>(size - 1));
  KcDrawingDLP scenes;
  KcDrawingLevelDLP levels;
  KcDrawingNodeDLP nodes;
  KcAxisLocatorMapDLP map;
  try {
    CArchive ar(&file, CArchive::load);
    switch (data[0] % 4) {
      case 0:
        scenes.Serialize(ar);
        WriteBack([&](CArchive& out) { scenes.Serialize(out); });
        Compile(scenes);
        break;
      case 1:
        levels.Serialize(ar);
        WriteBack([&](CArchive& out) { levels.Serialize(out); });
        break;
      case 2:
        nodes.Serialize(ar);
        WriteBack([&](CArchive& out) { nodes.Serialize(out); });
        break;
      default:
        map.Serialize(ar);
        WriteBack([&](CArchive& out) { map.Serialize(out); });
        break;
    }
  } catch (CException* e) {
    e->Delete();
  }
  korvane::studio::SetOutputListener(previous);
  return 0;
}
