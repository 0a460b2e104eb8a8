// What the studio's tests share: the test class (test_object.h), a recorder
// of the studio's output lines, and bytes of the records. The test program
// makes the studio resource library its resource module
// (studio_resources.cpp), as the studio does; texts it lacks come from the
// shared resource library along the chain.
#pragma once

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "axl/tests/refused_read.h"
#include "client/korbench/shell/output_sink.h"
#include "client/korbench/tests/test_object.h"
#include "gpk/tests/archive_bytes.h"
#include "platform/afx/bars/bars.h"
#include "platform/afx/frames/frame_wnd.h"
#include "platform/afx/win_app.h"

namespace korbench_test {

using axl_test::IsRefused;
using gpk_test::Bytes;
using gpk_test::Cat;
using gpk_test::LE;
using gpk_test::Load;
using gpk_test::Store;

// Every record cut short of its end is refused, and the whole one is read.
inline void ExpectEveryCutRefused(const Bytes& whole, const std::function<void(CArchive&)>& read) {
  for (size_t length = 0; length < whole.size(); ++length)
    EXPECT_TRUE(IsRefused(Bytes(whole.begin(), whole.begin() + static_cast<std::ptrdiff_t>(length)), read))
        << "cut at " << length;
  EXPECT_FALSE(IsRefused(whole, read));
}

// Takes the studio's output lines while it lives.
class OutputRecorder : public KiOutputListener {
 public:
  OutputRecorder() : m_previous(korvane::studio::SetOutputListener(this)) {}
  ~OutputRecorder() override { korvane::studio::SetOutputListener(m_previous); }
  void OnOutputMessage(const CString& text, int kind) override { lines.emplace_back(std::string(text), kind); }

  std::vector<std::pair<std::string, int>> lines;

 private:
  KiOutputListener* m_previous;
};

// A frame with a one-pane status bar, the application's main window while
// it lives: where the studio's status texts show.
class StatusBarFrame {
 public:
  explicit StatusBarFrame(CWinApp& app) : m_app(app), m_frame(new CFrameWnd) {
    static const UINT kIndicators[] = {ID_SEPARATOR};
    m_made = m_frame->Create(nullptr, "Studio") && bar.Create(m_frame) && bar.SetIndicators(kIndicators, 1);
    m_app.m_pMainWnd = m_frame;
  }
  StatusBarFrame(const StatusBarFrame&) = delete;
  StatusBarFrame& operator=(const StatusBarFrame&) = delete;
  ~StatusBarFrame() {
    m_app.m_pMainWnd = nullptr;
    m_frame->DestroyWindow();
  }

  bool IsMade() const { return m_made; }
  CFrameWnd* Frame() const { return m_frame; }
  // The status bar's text.
  std::string Shown() const {
    CString text;
    bar.GetWindowText(text);
    return std::string(text);
  }

  CStatusBar bar;

 private:
  CWinApp& m_app;
  CFrameWnd* m_frame;
  bool m_made = false;
};

}  // namespace korbench_test
