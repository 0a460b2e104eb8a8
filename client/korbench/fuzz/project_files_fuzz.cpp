// Fuzz entry point of the world project's files: the first byte chooses the
// reader (0 the project file, 1 the workspace file, 2 a component file, 3 a
// publish profile list, 4 a window state list, 5 a navigation layout), the
// rest of the input is the file or record. What was read is written back.
#include <cstddef>
#include <cstdint>

#include "client/korbench/project/project_doc.h"
#include "client/korbench/project/workspace_doc.h"
#include "client/korbench/shell/component_doc.h"
#include "platform/afx/mem_file.h"
#include "platform/user/modal_responder.h"

namespace {

// Every message box and dialog is answered without showing anything: Yes
// drops a component that cannot be loaded, dialogs are cancelled.
class Answers : public korvane::ModalResponder {
 public:
  std::optional<int> AnswerMessageBox(const korvane::MessageBoxQuery& box) override {
    return (box.type & MB_TYPEMASK) == MB_YESNO ? IDYES : IDOK;
  }
  std::optional<korvane::DialogAnswer> AnswerDialog(const korvane::DialogQuery&) override {
    korvane::DialogAnswer answer;
    answer.button = IDCANCEL;
    return answer;
  }
};

template <class Record>
void ReadAndWrite(Record& record, const uint8_t* data, size_t size) {
  CMemFile file(const_cast<BYTE*>(data), static_cast<UINT>(size));
  {
    CArchive ar(&file, CArchive::load);
    record.Serialize(ar);
  }
  CMemFile written;
  CArchive out(&written, CArchive::store);
  record.Serialize(out);
  out.Close();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0) return 0;
  Answers answers;
  korvane::ScopedModalResponder scope(answers);
  const uint8_t* body = data + 1;
  const size_t length = size - 1;
  auto* project = new KcProjectDoc;
  try {
    switch (data[0] % 6) {
      case 0: {
        CMemFile file(const_cast<BYTE*>(body), static_cast<UINT>(length));
        CArchive ar(&file, CArchive::load);
        project->Serialize(ar);
        break;
      }
      case 1:
        ReadAndWrite(*project->GetWorkspace(), body, length);
        break;
      case 2: {
        KcComponentDoc* component = project->CreateComponentDoc();
        try {
          ReadAndWrite(*component, body, length);
        } catch (...) {
          project->RemoveComponentDoc(component);
          component->Release();
          throw;
        }
        project->RemoveComponentDoc(component);
        component->Release();
        break;
      }
      case 3:
        ReadAndWrite(*project->GetPublishProfiles(), body, length);
        break;
      case 4:
        ReadAndWrite(*project->GetWorkspace()->GetWindowStates(), body, length);
        break;
      default:
        ReadAndWrite(*project->GetNavTreeInfo(), body, length);
        break;
    }
  } catch (CException* e) {
    e->Delete();
  }
  project->DeleteContents();
  delete project;
  return 0;
}
