// Fuzz entry point of a world's folder through its save-and-reopen cycle.
// The first byte chooses:
//   even  the rest are edits (each byte one: a scene inserted, deleted or
//         renamed, a viewpoint or a level inserted, a query inserted or
//         deleted, a save), run on a new world saved in a folder of the
//         run's own; after the last save the folder is opened again and must
//         show the world the editor held, and hold exactly the files that
//         world names;
//   odd   the rest is a journal left in the folder of a saved world: opening
//         it carries the journal out or refuses it, and never touches a file
//         outside the folder.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <string>

#include "client/korbench/project/project_doc.h"
#include "client/korbench/project/project_dump.h"
#include "client/korbench/project/save_commit.h"
#include "client/korbench/query/query.h"
#include "client/korbench/query/query_cmds.h"
#include "client/korbench/scene/drawing.h"
#include "client/korbench/shell/component_doc.h"
#include "common/dblink/conn_info.h"
#include "platform/user/modal_responder.h"

namespace {

// Every box takes its default button; dialogs are cancelled.
class Answers : public korvane::ModalResponder {
 public:
  std::optional<int> AnswerMessageBox(const korvane::MessageBoxQuery& box) override {
    return (box.type & MB_TYPEMASK) == MB_YESNO || (box.type & MB_TYPEMASK) == MB_YESNOCANCEL ? IDYES : IDOK;
  }
  std::optional<korvane::DialogAnswer> AnswerDialog(const korvane::DialogQuery&) override {
    korvane::DialogAnswer answer;
    answer.button = IDCANCEL;
    return answer;
  }
};

// The world's dump without its connections, which an open reconciles with
// the queries (one that no query names goes).
std::string Dump(KcProjectDoc& document) {
  std::ostringstream out;
  DumpProject(document, out);
  std::istringstream lines(out.str());
  std::string kept;
  for (std::string line; std::getline(lines, line);)
    if (line.rfind("connection ", 0) != 0) kept += line + "\n";
  return kept;
}

std::set<std::string> FilesOf(const std::string& folder) {
  std::set<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(folder)) names.insert(entry.path().filename().string());
  return names;
}

KcDrawing* NthScene(KcProjectDoc& document, uint8_t byte) {
  const KcDrawingDLP& scenes = document.GetDrawings();
  if (scenes.IsEmpty()) return nullptr;
  POSITION position = scenes.FindIndex(byte % scenes.GetCount());
  return position != nullptr ? scenes.GetAt(position) : nullptr;
}

// One edit of the byte.
void Edit(KcProjectDoc& document, uint8_t byte, int serial) {
  const CString name = CString("S") + CString(std::to_string(serial % 7).c_str());
  KcDrawing* scene = NthScene(document, byte >> 3);
  switch (byte & 7) {
    case 0: document.InsertNewDrawing(name, false); break;
    case 1: if (scene != nullptr) document.DeleteDrawing(scene); break;
    case 2: if (scene != nullptr) document.RenameDrawing(scene, name + "r"); break;
    case 3: if (scene != nullptr) document.InsertViewpoint(scene, name, false); break;
    case 4:
      if (scene != nullptr && document.NewLevel(scene, false) != nullptr && scene->GetComponentDoc() != nullptr)
        scene->GetComponentDoc()->SetModifiedFlag(TRUE);
      break;
    case 5: {
      auto* query = new KcQuery(CString("Q") + CString(std::to_string(serial % 5).c_str()));
      query->SetConnectionName("Demo");
      document.InsertQuery(query, false);
      query->Release();
      break;
    }
    case 6: {
      KcQueryDLP* queries = document.GetQueries();
      if (!queries->IsEmpty()) document.ExecuteCommand(new KcDeleteQueryCmd(&document, queries->GetHead()));
      break;
    }
    default: document.DoFileSave(); break;
  }
}

// A broken promise stops the run, saying which.
void Check(bool holds, const char* what) {
  if (holds) return;
  std::fprintf(stderr, "project folder: %s\n", what);
  __builtin_trap();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0 || size > 4096) return 0;
  Answers answers;
  korvane::ScopedModalResponder scope(answers);
  const char* tmp = std::getenv("TMP");
  const std::string base = std::string(tmp != nullptr && *tmp != '\0' ? tmp : "/tmp") + "/project_folder_fuzz." +
                           std::to_string(getpid());
  const std::string folder = base + "/world";
  std::filesystem::remove_all(base);
  std::filesystem::create_directories(folder);
  const std::string path = folder + "/demo.kpx";
  {
    auto* document = new KcProjectDoc;
    document->SetTitle("World1");
    CString target = path.c_str();
    // The queries' connection, so that an open has none to make.
    Check(document->OnNewDocument() && document->AddConnInfo(new KcDbConnInfoODBC("Demo", "KorvaneDemo", "", "", "")) &&
              document->DoSaveAs("demo", target, false),
          "a new world is saved");
    if ((data[0] & 1) == 0) {
      for (size_t at = 1; at < size; ++at) Edit(*document, data[at], static_cast<int>(at));
      document->DoFileSave();
      const std::string held = Dump(*document);
      document->DeleteContents();
      delete document;
      auto* reopened = new KcProjectDoc;
      Check(reopened->OnOpenDocument(path.c_str()) != FALSE, "the saved world opens");
      Check(Dump(*reopened) == held, "the world opened is the world saved");
      // The folder holds the project file, the workspace and one file per
      // component, nothing else.
      std::set<std::string> named = {"demo.kpx", "demo.kwx"};
      for (POSITION position = reopened->GetComponentDocs().GetHeadPosition(); position != nullptr;)
        named.insert(std::filesystem::path(reopened->GetComponentDocs().GetNext(position)->GetPathName().GetString())
                         .filename()
                         .string());
      Check(FilesOf(folder) == named, "the folder holds the files the world names");
      reopened->DeleteContents();
      delete reopened;
    } else {
      document->DeleteContents();
      delete document;
      std::ofstream(base + "/outside.kcx") << "kept";
      std::ofstream(KcSaveCommit::GetJournalPath(path.c_str()).GetString(), std::ios::binary)
          .write(reinterpret_cast<const char*>(data + 1), static_cast<std::streamsize>(size - 1));
      auto* reopened = new KcProjectDoc;
      reopened->OnOpenDocument(path.c_str());
      reopened->DeleteContents();
      delete reopened;
      Check(FilesOf(base) == std::set<std::string>{"outside.kcx", "world"}, "nothing changes outside the folder");
      std::ifstream kept(base + "/outside.kcx");
      std::string text;
      std::getline(kept, text);
      Check(text == "kept", "a file outside the folder is kept");
    }
  }
  std::filesystem::remove_all(base);
  return 0;
}
