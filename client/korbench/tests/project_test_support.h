// What the tests of commands and projects share: a new world in a fixture
// that records the hints its views get, and a responder that answers
// dialogs and message boxes (by default OK and the default button, or as a
// test scripts them) and keeps the texts of the boxes.
#pragma once

#include <deque>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "client/korbench/design/command.h"
#include "client/korbench/project/project_doc.h"
#include "client/korbench/project/publish_profile.h"
#include "datapak/temp_file.h"
#include "platform/afx/docview/view.h"
#include "platform/user/message_box.h"
#include "platform/user/modal_responder.h"

namespace korbench_test {

// Keeps the number and the hint object's class of every hint it gets.
class HintRecorder : public CView {
 public:
  void OnDraw(CDC*) override {}
  void OnUpdate(CView*, LPARAM hint, CObject* hintObject) override {
    hints.emplace_back(static_cast<int>(hint),
                       hintObject != nullptr ? hintObject->GetRuntimeClass()->m_lpszClassName : "-");
  }
  // The numbers, without the 39s that every modification sends.
  std::vector<int> Numbers() const {
    std::vector<int> numbers;
    for (const auto& hint : hints)
      if (hint.first != 39) numbers.push_back(hint.first);
    return numbers;
  }

  std::vector<std::pair<int, std::string>> hints;
};

// Answers every dialog with OK (after the values of the next scripted
// answer, if any) and every message box with its default button, unless a
// button was scripted for boxes.
class ScriptedAnswers : public korvane::ModalResponder {
 public:
  std::optional<int> AnswerMessageBox(const korvane::MessageBoxQuery& box) override {
    boxes.push_back(box.text);
    if (!boxButtons.empty()) {
      const int button = boxButtons.front();
      boxButtons.pop_front();
      return button;
    }
    static const std::vector<std::vector<int>> kButtons = {
        {IDOK}, {IDOK, IDCANCEL}, {IDABORT, IDRETRY, IDIGNORE}, {IDYES, IDNO, IDCANCEL}, {IDYES, IDNO}, {IDRETRY, IDCANCEL}};
    const size_t set = box.type & MB_TYPEMASK;
    const size_t index = (box.type & MB_DEFMASK) >> 8;
    return kButtons[set][index];
  }
  std::optional<korvane::DialogAnswer> AnswerDialog(const korvane::DialogQuery& dialog) override {
    dialogs.push_back(dialog.templateId);
    if (dialogAnswers.empty()) return korvane::DialogAnswer{};
    korvane::DialogAnswer answer = dialogAnswers.front();
    dialogAnswers.pop_front();
    return answer;
  }

  std::vector<std::string> boxes;
  std::vector<int> dialogs;
  std::deque<int> boxButtons;
  std::deque<korvane::DialogAnswer> dialogAnswers;
};

// The process names its scratch files in the folder it saw first: a test
// that publishes takes its own folder for them while it runs, and the folder
// before comes back after it, for the tests that run later in the process.
class ScopedTempFilePath {
 public:
  explicit ScopedTempFilePath(const std::string& folder)
      : m_before(KcTempFile::GetInstance()->GetTempFilePath()),
        m_taken(KcTempFile::GetInstance()->SetTempFilePath(folder.c_str())) {}
  ~ScopedTempFilePath() { KcTempFile::GetInstance()->SetTempFilePath(m_before); }
  ScopedTempFilePath(const ScopedTempFilePath&) = delete;
  ScopedTempFilePath& operator=(const ScopedTempFilePath&) = delete;
  bool Taken() const { return m_taken; }

 private:
  CString m_before;
  bool m_taken;
};

// A project's publish profile for a three-tier world, made ready as the
// wizard makes it: no pages, no test afterwards.
inline void PrepareThreeTierProfile(KcProjectDoc& document, KcPublishProfile& profile, bool upload) {
  document.PreparePublishProfile(&profile);
  profile.threeTier = true;
  profile.uploadToServer = upload;
  profile.createPages = false;
  profile.testAction = 0;
}

// A new world (one scene "Scene1", the built-in parameters, a viewer class
// and a colour sequence) with a recording view; the history starts and ends
// empty.
class ProjectFixture : public ::testing::Test {
 protected:
  ProjectFixture() : m_scope(answers) {
    GetStudioCommandMgr()->AddCommand(nullptr);
    document = new KcProjectDoc;
    document->SetTitle("World1");
    made = document->OnNewDocument() != FALSE;
    document->AddView(&view);
  }
  ~ProjectFixture() override {
    document->RemoveView(&view);
    delete document;
    GetStudioCommandMgr()->AddCommand(nullptr);
  }

  KcDrawing* Scene(const char* name) const { return document->FindDrawing(name, false); }
  KcCommandMgr* History() const { return GetStudioCommandMgr(); }
  // The names of the project's scenes in order.
  std::vector<std::string> SceneNames() const {
    std::vector<std::string> names;
    const KcDrawingDLP& drawings = document->GetDrawings();
    for (POSITION position = drawings.GetHeadPosition(); position != nullptr;)
      names.emplace_back(drawings.GetNext(position)->GetName());
    return names;
  }

  ScriptedAnswers answers;
  korvane::ScopedModalResponder m_scope;
  HintRecorder view;
  KcProjectDoc* document;
  bool made = false;
};

}  // namespace korbench_test
