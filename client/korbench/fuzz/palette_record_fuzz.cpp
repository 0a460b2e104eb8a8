// Fuzz entry point of the palette pages' profile record: the nodes read
// before any damage are written back and given to a custom page's rules
// (a factory found by each node's name resource id, the node cloned).
#include <cstddef>
#include <cstdint>

#include "client/korbench/factories/drawing_model.h"
#include "client/korbench/factories/palette_record.h"
#include "client/korbench/shell/output_sink.h"
#include "platform/afx/exceptions.h"
#include "platform/user/modal_responder.h"

namespace {

class QuietOutput : public KiOutputListener {
 public:
  void OnOutputMessage(const CString&, int) override {}
};

class QuietAnswers : public korvane::ModalResponder {
 public:
  std::optional<int> AnswerMessageBox(const korvane::MessageBoxQuery&) override { return IDOK; }
  std::optional<korvane::DialogAnswer> AnswerDialog(const korvane::DialogQuery&) override { return std::nullopt; }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  QuietOutput quiet;
  KiOutputListener* previous = korvane::studio::SetOutputListener(&quiet);
  QuietAnswers answers;
  korvane::ScopedModalResponder responder(answers);
  KcDrawingNodeDLP nodes;
  ReadPaletteRecord(data, size, nodes);
  try {
    WritePaletteRecord(nodes);
    for (POSITION position = nodes.GetHeadPosition(); position != nullptr;) {
      KcDrawingNode* node = nodes.GetNext(position);
      if (GetDrawingModel()->FindFactory(node->GetDefaultNameId()) == nullptr) continue;
      if (KcDrawingNode* copy = node->Clone()) copy->Release();
    }
  } catch (CException* e) {
    e->Delete();
  }
  korvane::studio::SetOutputListener(previous);
  return 0;
}
