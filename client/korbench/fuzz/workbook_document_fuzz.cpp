// Fuzz entry point of the workbook files the studio opens: the input is a
// ".kwb" file, read as the workbook page reads it (a damaged file ends in
// the one message, answered here); a workbook read is written back.
#include <stdlib.h>
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <string>

#include "client/korbench/workbook/workbook_tree.h"
#include "platform/afx/archive.h"
#include "platform/afx/mem_file.h"
#include "platform/user/modal_responder.h"
#include "workbook/workbook.h"

namespace {

class Answers : public korvane::ModalResponder {
 public:
  std::optional<int> AnswerMessageBox(const korvane::MessageBoxQuery&) override { return IDOK; }
  std::optional<korvane::DialogAnswer> AnswerDialog(const korvane::DialogQuery&) override {
    korvane::DialogAnswer answer;
    answer.button = IDCANCEL;
    return answer;
  }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  Answers answers;
  korvane::ScopedModalResponder scope(answers);
  const char* folder = getenv("TMP");
  std::string path = std::string(folder != nullptr ? folder : "/tmp") + "/workbook_fuzz_XXXXXX.kwb";
  const int descriptor = mkstemps(path.data(), 4);
  if (descriptor < 0) return 0;
  const bool written = write(descriptor, data, size) == static_cast<ssize_t>(size);
  close(descriptor);
  KcWorkbookBase* workbook = written ? KcWorkbookTree::ReadWorkbookFile(path.c_str(), true) : nullptr;
  unlink(path.c_str());
  if (workbook != nullptr) {
    CMemFile file;
    CArchive out(&file, CArchive::store);
    workbook->Serialize(out);
    out.Close();
    delete workbook;
  }
  return 0;
}
