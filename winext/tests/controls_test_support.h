// Helpers of the controls' tests: a top-level window that hosts the control
// under test beside a Cancel button and another control to take the focus,
// and a message pump that offers every message to the class library's
// pre-translation first, as an application's loop does.
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <vector>

#include "platform/afx/controls/standard_controls.h"
#include "platform/afx/extension_module.h"
#include "platform/afx/wnd.h"
#include "platform/kernel/module.h"
#include "platform/kernel/tests/scoped_test_folder.h"
#include "platform/user/message_queue.h"
#include "platform/user/modal_responder.h"
#include "platform/user/synthetic_input.h"

namespace winext_test {

// Runs every ready message as an application's loop does: the class
// library's windows pre-translate it, then it is translated and dispatched.
inline void Pump() {
  MSG msg;
  for (int rounds = 0; rounds < 10000 && ::PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE); ++rounds) {
    if (msg.message == WM_QUIT) break;
    if (CWnd::WalkPreTranslateTree(nullptr, &msg)) continue;
    ::TranslateMessage(&msg);
    ::DispatchMessageA(&msg);
  }
}

// A top-level window that records the WM_COMMAND notifications its
// children send, holding a Cancel button (id 2) and an edit (id 3).
class HostWnd : public CWnd {
 public:
  struct Command {
    UINT id;
    UINT code;
    bool operator==(const Command&) const = default;
  };

  bool Make(int width = 420, int height = 300) {
    LPCTSTR lpszClass = AfxRegisterWndClass(0, nullptr, reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1));
    if (!CreateEx(0, lpszClass, "Host", WS_POPUP | WS_CAPTION | WS_VISIBLE | WS_CLIPCHILDREN, 40, 40, width,
                  height, nullptr, nullptr))
      return false;
    m_cancel.Create("Cancel", WS_CHILD | WS_VISIBLE | BS_PUSHBUTTON, CRect(10, height - 60, 90, height - 36), this,
                    IDCANCEL);
    m_other.Create(WS_CHILD | WS_VISIBLE | WS_BORDER, CRect(100, height - 60, 200, height - 38), this, 3);
    ::SetForegroundWindow(m_hWnd);
    Pump();
    return true;
  }
  ~HostWnd() override {
    if (m_hWnd != nullptr) DestroyWindow();
  }

  std::vector<Command> commands;
  CButton m_cancel;
  CEdit m_other;

 protected:
  BOOL OnCommand(WPARAM wParam, LPARAM lParam) override {
    if (lParam != 0) commands.push_back({LOWORD(wParam), HIWORD(wParam)});
    return CWnd::OnCommand(wParam, lParam);
  }
};

// Answers dialogs and message boxes with what its functions give.
class FunctionResponder : public korvane::ModalResponder {
 public:
  std::function<std::optional<korvane::DialogAnswer>(const korvane::DialogQuery&)> answer;
  std::function<std::optional<int>(const korvane::MessageBoxQuery&)> answerBox;
  std::optional<korvane::DialogAnswer> AnswerDialog(const korvane::DialogQuery& query) override {
    return answer ? answer(query) : std::nullopt;
  }
  std::optional<int> AnswerMessageBox(const korvane::MessageBoxQuery& box) override {
    return answerBox ? answerBox(box) : std::nullopt;
  }
};

// Links the tests' dialog templates into the resource chain.
class ControlsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(AfxInitExtensionModule(m_resources, ::LoadLibraryA("winext_controls_test_resources.dll")));
    new CDynLinkLibrary(m_resources);
  }
  void TearDown() override {
    HMODULE hModule = m_resources.hModule;
    AfxTermExtensionModule(m_resources);
    ::FreeLibrary(hModule);
  }

  korvane::test::ScopedTestFolder m_folder;
  AFX_EXTENSION_MODULE m_resources;
};

inline POINT At(CWnd& window, int x, int y) { return korvane::synthetic::ScreenPoint(window.GetSafeHwnd(), x, y); }

}  // namespace winext_test
