// Drag and drop between two windows of the process: a press in the source
// window drags a data source holding text and a private format registered
// through the clipboard's format store; the target window's drop target
// reads both at the drop and answers move, or copy while Ctrl is held, and
// the source hears that effect. A drag the scripted responder drops, one it
// cancels and one that nobody answers; a view's drop target passes the drag
// to the view and scrolls it from its inset. Between two programs on an X
// server of the test's own: the same drags from one process to the other.
#include <gtest/gtest.h>
#include <spawn.h>
#include <sys/wait.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "platform/afx/docview/scroll_view.h"
#include "platform/afx/frames/frame_wnd.h"
#include "platform/afx/ole/drop_target.h"
#include "platform/afx/window_library.h"
#include "platform/kernel/clock.h"
#include "platform/kernel/memory.h"
#include "platform/kernel/tests/scoped_test_folder.h"
#include "platform/user/clipboard.h"
#include "platform/user/display/display_backend.h"
#include "platform/user/message_queue.h"
#include "platform/user/modal_responder.h"
#include "platform/user/synthetic_input.h"
#include "platform/user/tests/x_server.h"

extern char** environ;

namespace KORVANE_FILE_NAMESPACE {

constexpr char kShapesFormat[] = "Korvane Test Shapes";

HGLOBAL BlockOf(const void* bytes, size_t size) {
  HGLOBAL block = ::GlobalAlloc(GMEM_MOVEABLE, size);
  std::memcpy(::GlobalLock(block), bytes, size);
  ::GlobalUnlock(block);
  return block;
}

std::string TextOf(COleDataObject* pData, CLIPFORMAT format) {
  HGLOBAL block = pData->GetGlobalData(format);
  if (block == nullptr) return "(none)";
  const auto* bytes = static_cast<const char*>(::GlobalLock(block));
  std::string text(bytes, ::GlobalSize(block));
  ::GlobalUnlock(block);
  ::GlobalFree(block);
  while (!text.empty() && text.back() == '\0') text.pop_back();
  return text;
}

// Starts a drag of its data on a press.
class SourceWindow : public CWnd {
 public:
  std::optional<DROPEFFECT> m_result;
  COleDropSource* m_dropSource = nullptr;  // null: the library's own

 protected:
  afx_msg void OnLButtonDown(UINT, CPoint) {
    auto* pSource = new COleDataSource;
    const char text[] = "dragged text";
    pSource->CacheGlobalData(CF_TEXT, BlockOf(text, sizeof text));
    const char shapes[] = "3 shapes";
    pSource->CacheGlobalData(static_cast<CLIPFORMAT>(::RegisterClipboardFormatA(kShapesFormat)),
                             BlockOf(shapes, sizeof shapes));
    m_result = pSource->DoDragDrop(DROPEFFECT_COPY | DROPEFFECT_MOVE, nullptr, m_dropSource);
    pSource->InternalRelease();
  }
  DECLARE_MESSAGE_MAP()
};
BEGIN_MESSAGE_MAP(SourceWindow, CWnd)
ON_WM_LBUTTONDOWN()
END_MESSAGE_MAP()

// Takes text and shapes: copy with Ctrl, else move.
class ShapesTarget : public COleDropTarget {
 public:
  std::vector<std::string> m_events;
  std::string m_text;
  std::string m_shapes;

  DROPEFFECT OnDragEnter(CWnd* pWnd, COleDataObject* pData, DWORD dwKeyState, CPoint point) override {
    m_events.push_back("enter");
    return OnDragOver(pWnd, pData, dwKeyState, point);
  }
  DROPEFFECT OnDragOver(CWnd*, COleDataObject* pData, DWORD dwKeyState, CPoint) override {
    if (!pData->IsDataAvailable(static_cast<CLIPFORMAT>(::RegisterClipboardFormatA(kShapesFormat))))
      return DROPEFFECT_NONE;
    return (dwKeyState & MK_CONTROL) != 0 ? DROPEFFECT_COPY : DROPEFFECT_MOVE;
  }
  void OnDragLeave(CWnd*) override { m_events.push_back("leave"); }
  BOOL OnDrop(CWnd*, COleDataObject* pData, DROPEFFECT dropEffect, CPoint point) override {
    m_events.push_back("drop " + std::to_string(dropEffect) + " at " + std::to_string(point.x) + "," +
                       std::to_string(point.y));
    m_text = TextOf(pData, CF_TEXT);
    m_shapes = TextOf(pData, static_cast<CLIPFORMAT>(::RegisterClipboardFormatA(kShapesFormat)));
    return TRUE;
  }
};

// Drops or cancels a drag when its loop runs dry.
class DragResponder : public korvane::ModalResponder {
 public:
  std::optional<korvane::DragDropAnswer> answer;
  std::vector<korvane::DragDropQuery> queries;
  std::optional<korvane::DragDropAnswer> AnswerDragDrop(const korvane::DragDropQuery& drag) override {
    queries.push_back(drag);
    return answer;
  }
};

class OleDragDrop : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(m_source.CreateEx(0, nullptr, "source", WS_POPUP | WS_VISIBLE, 0, 0, 200, 150, nullptr, nullptr));
    ASSERT_TRUE(m_targetWnd.CreateEx(0, nullptr, "target", WS_POPUP | WS_VISIBLE, 300, 0, 200, 150, nullptr,
                                     nullptr));
    ASSERT_TRUE(m_target.Register(&m_targetWnd));
  }
  void TearDown() override {
    m_target.Revoke();
    m_targetWnd.DestroyWindow();
    m_source.DestroyWindow();
  }
  // Press in the source, move to the target's point and let go; the
  // source's press starts the drag.
  void Drag(CPoint from, CPoint to) {
    korvane::synthetic::MoveMouse(korvane::synthetic::ScreenPoint(m_source.m_hWnd, from.x, from.y));
    korvane::synthetic::PressButton(korvane::synthetic::MouseButton::Left);
    korvane::synthetic::MoveMouse(korvane::synthetic::ScreenPoint(m_targetWnd.m_hWnd, to.x, to.y));
    korvane::synthetic::ReleaseButton(korvane::synthetic::MouseButton::Left);
    korvane::DispatchPendingMessages();
  }

  korvane::test::ScopedTestFolder m_folder;
  SourceWindow m_source;
  CWnd m_targetWnd;
  ShapesTarget m_target;
};

TEST_F(OleDragDrop, TextAndAPrivateFormatMoveToAnotherWindow) {
  Drag(CPoint(50, 50), CPoint(60, 70));
  ASSERT_TRUE(m_source.m_result.has_value());
  EXPECT_EQ(*m_source.m_result, DROPEFFECT_MOVE) << "the source hears the effect";
  EXPECT_EQ(m_target.m_events, (std::vector<std::string>{"enter", "drop 2 at 60,70"}));
  EXPECT_EQ(m_target.m_text, "dragged text");
  EXPECT_EQ(m_target.m_shapes, "3 shapes");

  // With Ctrl held the target copies.
  m_target.m_events.clear();
  // (Pressed elsewhere than the first time, so not a double click.)
  korvane::synthetic::PressKey(VK_CONTROL);
  Drag(CPoint(150, 120), CPoint(20, 30));
  korvane::synthetic::ReleaseKey(VK_CONTROL);
  korvane::DispatchPendingMessages();
  EXPECT_EQ(*m_source.m_result, DROPEFFECT_COPY);
  EXPECT_EQ(m_target.m_events, (std::vector<std::string>{"enter", "drop 1 at 20,30"}));
}

TEST_F(OleDragDrop, AReleaseAwayFromAnyTargetDropsNothing) {
  Drag(CPoint(50, 50), CPoint(-150, 300));  // below the source, over no window that takes drops
  ASSERT_TRUE(m_source.m_result.has_value());
  EXPECT_EQ(*m_source.m_result, DROPEFFECT_NONE);
  EXPECT_TRUE(m_target.m_events.empty());
}

TEST_F(OleDragDrop, TheResponderDropsOrCancelsAndSilenceCancels) {
  auto* pSource = new COleDataSource;
  const char shapes[] = "2 shapes";
  pSource->CacheGlobalData(static_cast<CLIPFORMAT>(::RegisterClipboardFormatA(kShapesFormat)),
                           BlockOf(shapes, sizeof shapes));
  COleDropSource dropSource;
  dropSource.m_dwButtonDrop = MK_LBUTTON;
  DragResponder responder;
  korvane::ScopedModalResponder scope(responder);
  DWORD effect = 0;
  // The drag stands over the target, the button held, until answered.
  korvane::synthetic::MoveMouse(korvane::synthetic::ScreenPoint(m_targetWnd.m_hWnd, 10, 10));
  korvane::synthetic::PressButton(korvane::synthetic::MouseButton::Left);
  korvane::DispatchPendingMessages();
  responder.answer = korvane::DragDropAnswer::Drop;
  EXPECT_EQ(::DoDragDrop(pSource->GetIDataObject(FALSE), dropSource.GetIDropSource(), DROPEFFECT_COPY, &effect),
            DRAGDROP_S_CANCEL)
      << "the target moves, which the source does not allow: nothing to drop";
  EXPECT_EQ(effect, DROPEFFECT_NONE);
  ASSERT_FALSE(responder.queries.empty());
  EXPECT_EQ(responder.queries.front().target, m_targetWnd.m_hWnd);
  EXPECT_EQ(responder.queries.front().effect, DROPEFFECT_NONE);
  EXPECT_EQ(m_target.m_events, (std::vector<std::string>{"enter", "leave"}));
  EXPECT_EQ(m_target.m_shapes, "");

  ASSERT_EQ(::DoDragDrop(pSource->GetIDataObject(FALSE), dropSource.GetIDropSource(),
                         DROPEFFECT_COPY | DROPEFFECT_MOVE, &effect),
            DRAGDROP_S_DROP);
  EXPECT_EQ(effect, DROPEFFECT_MOVE);
  EXPECT_EQ(m_target.m_shapes, "2 shapes");

  m_target.m_events.clear();
  responder.answer = korvane::DragDropAnswer::Cancel;
  EXPECT_EQ(::DoDragDrop(pSource->GetIDataObject(FALSE), dropSource.GetIDropSource(), DROPEFFECT_MOVE, &effect),
            DRAGDROP_S_CANCEL);
  EXPECT_EQ(effect, DROPEFFECT_NONE);
  EXPECT_EQ(m_target.m_events, (std::vector<std::string>{"enter", "leave"}));

  responder.answer.reset();
  EXPECT_EQ(::DoDragDrop(pSource->GetIDataObject(FALSE), dropSource.GetIDropSource(), DROPEFFECT_MOVE, &effect),
            DRAGDROP_S_CANCEL)
      << "nobody answers: cancelled, so nothing waits";
  korvane::synthetic::ReleaseButton(korvane::synthetic::MouseButton::Left);
  korvane::DispatchPendingMessages();
  pSource->InternalRelease();

  EXPECT_EQ(::DoDragDrop(nullptr, dropSource.GetIDropSource(), DROPEFFECT_MOVE, &effect), E_INVALIDARG);
  EXPECT_EQ(::RegisterDragDrop(m_targetWnd.m_hWnd, m_target.GetIDropTarget()), DRAGDROP_E_ALREADYREGISTERED);
  EXPECT_EQ(::RevokeDragDrop(m_source.m_hWnd), DRAGDROP_E_NOTREGISTERED);
}

// A view that takes text and scrolls while a drag stands in its inset.
class DropView : public CScrollView {
  DECLARE_DYNCREATE(DropView)
 public:
  std::string m_dropped;
  void OnInitialUpdate() override {
    CScrollView::OnInitialUpdate();
    SetScrollSizes(MM_TEXT, CSize(2000, 2000));
  }
  void OnDraw(CDC*) override {}
  DWORD OnDragEnter(COleDataObject* pData, DWORD dwKeyState, CPoint point) override {
    return OnDragOver(pData, dwKeyState, point);
  }
  DWORD OnDragOver(COleDataObject* pData, DWORD, CPoint) override {
    return pData->IsDataAvailable(CF_TEXT) ? DROPEFFECT_COPY : DROPEFFECT_NONE;
  }
  BOOL OnDrop(COleDataObject* pData, DWORD, CPoint) override {
    m_dropped = TextOf(pData, CF_TEXT);
    return TRUE;
  }
};
IMPLEMENT_DYNCREATE(DropView, CScrollView)

TEST(OleDropTarget, PassesADragToTheViewAndScrollsItFromTheInset) {
  korvane::test::ScopedTestFolder folder;
  auto clock = std::make_shared<korvane::ManualClock>();
  korvane::SetClock(clock);
  auto* pFrame = new CFrameWnd;
  CCreateContext context;
  context.m_pNewViewClass = RUNTIME_CLASS(DropView);
  ASSERT_TRUE(pFrame->Create(nullptr, "view", WS_OVERLAPPEDWINDOW | WS_VISIBLE, CRect(0, 0, 300, 300), nullptr,
                             nullptr, 0, &context));
  pFrame->InitialUpdateFrame(nullptr, TRUE);
  auto* pView = static_cast<DropView*>(pFrame->GetDlgItem(AFX_IDW_PANE_FIRST));
  COleDropTarget target;
  ASSERT_TRUE(target.Register(pView));

  auto* pSource = new COleDataSource;
  const char text[] = "into the view";
  pSource->CacheGlobalData(CF_TEXT, BlockOf(text, sizeof text));
  IDropTarget* pTarget = target.GetIDropTarget();
  CRect client;
  pView->GetClientRect(&client);
  auto screen = [&](int x, int y) {
    CPoint point(x, y);
    pView->ClientToScreen(&point);
    return POINTL{point.x, point.y};
  };
  DWORD effect = DROPEFFECT_COPY | DROPEFFECT_MOVE;
  ASSERT_EQ(pTarget->DragEnter(pSource->GetIDataObject(FALSE), MK_LBUTTON, screen(100, 100), &effect), S_OK);
  EXPECT_EQ(effect, DROPEFFECT_COPY);
  // In the bottom inset: the scroll effect; a scroll after the delay, then
  // one every interval.
  effect = DROPEFFECT_COPY | DROPEFFECT_MOVE;
  pTarget->DragOver(MK_LBUTTON, screen(100, client.bottom - 3), &effect);
  EXPECT_NE(effect & DROPEFFECT_SCROLL, 0u);
  EXPECT_EQ(pView->GetDeviceScrollPosition().y, 0) << "not before the delay";
  clock->Advance(60);
  pTarget->DragOver(MK_LBUTTON, screen(100, client.bottom - 3), &effect);
  const int once = pView->GetDeviceScrollPosition().y;
  EXPECT_GT(once, 0);
  clock->Advance(60);
  pTarget->DragOver(MK_LBUTTON, screen(100, client.bottom - 3), &effect);
  EXPECT_GT(pView->GetDeviceScrollPosition().y, once);
  effect = DROPEFFECT_COPY | DROPEFFECT_MOVE;
  pTarget->DragOver(MK_LBUTTON, screen(100, 100), &effect);
  EXPECT_EQ(effect, DROPEFFECT_COPY);
  effect = DROPEFFECT_COPY | DROPEFFECT_MOVE;
  ASSERT_EQ(pTarget->Drop(pSource->GetIDataObject(FALSE), 0, screen(100, 100), &effect), S_OK);
  EXPECT_EQ(effect, DROPEFFECT_COPY);
  EXPECT_EQ(pView->m_dropped, "into the view");

  pSource->InternalRelease();
  target.Revoke();
  pFrame->DestroyWindow();
  korvane::SetClock(nullptr);
}

// ------------------------------------------------ between two programs
//
// The parent starts an Xvfb and two children of this program on it: the
// target ("drop target", at 400,100) takes drops with ShapesTarget; the
// source ("drag source", at 0,0) drags its text and shapes there with the
// pointer of the server (xdotool, through XTEST) and hears the effect: a
// move, a copy with Ctrl held, and nothing for a drag that passes over the
// target and is let go over the bare screen.

const char* DragChild() { return std::getenv("KORVANE_DRAG_CHILD"); }

// Runs OleDragDropChild.<name> on the display; the child, or 0.
pid_t StartDragChild(const std::string& name, const std::string& display) {
  std::vector<std::string> env;
  for (char** e = environ; *e != nullptr; ++e) {
    if (std::strncmp(*e, "KORVANE_HEADLESS=", 17) != 0 && std::strncmp(*e, "DISPLAY=", 8) != 0) env.emplace_back(*e);
  }
  env.push_back("DISPLAY=" + display);
  env.push_back("KORVANE_DRAG_CHILD=" + name);
  std::vector<char*> envp;
  for (std::string& e : env) envp.push_back(e.data());
  envp.push_back(nullptr);
  std::string filter = "--gtest_filter=OleDragDropChild." + name;
  char program[] = "/proc/self/exe";
  char* argv[] = {program, filter.data(), nullptr};
  pid_t pid = 0;
  return posix_spawn(&pid, program, nullptr, nullptr, argv, envp.data()) == 0 ? pid : 0;
}

int ExitOf(pid_t pid) {
  int status = 0;
  if (pid == 0 || ::waitpid(pid, &status, 0) != pid) return -1;
  return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}

// Handles messages until the condition holds; false after the time.
bool PumpUntil(const std::function<bool()>& done, int milliseconds) {
  const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(milliseconds);
  while (std::chrono::steady_clock::now() < end) {
    korvane::DispatchPendingMessages();
    if (done()) return true;
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  return done();
}

std::string Shell(const std::string& command) {
  std::string out;
  FILE* pipe = ::popen(command.c_str(), "r");
  if (pipe == nullptr) return out;
  char buffer[256];
  size_t got;
  while ((got = std::fread(buffer, 1, sizeof buffer, pipe)) > 0) out.append(buffer, got);
  ::pclose(pipe);
  return out;
}

TEST(OleDragDropBetweenPrograms, TextAndAPrivateFormatReachTheOtherProgramWhoseEffectComesBack) {
  if (DragChild() != nullptr) GTEST_SKIP() << "the parent of the children";
  if (std::system("command -v Xvfb > /dev/null 2>&1") != 0) GTEST_SKIP() << "no Xvfb";
  korvane::test::XvfbServer server;
  ASSERT_TRUE(server.Start("1024x768", 300));
  const pid_t target = StartDragChild("Target", server.display());
  const pid_t source = StartDragChild("Source", server.display());
  EXPECT_EQ(ExitOf(source), 0);
  EXPECT_EQ(ExitOf(target), 0);
}

TEST(OleDragDropChild, Target) {
  if (DragChild() == nullptr || std::strcmp(DragChild(), "Target") != 0) GTEST_SKIP() << "runs in a child";
  korvane::test::ScopedTestFolder folder;
  CWnd window;
  ASSERT_TRUE(window.CreateEx(0, nullptr, "drop target", WS_POPUP | WS_VISIBLE, 400, 100, 300, 200, nullptr, nullptr));
  ShapesTarget target;
  ASSERT_TRUE(target.Register(&window));
  PumpUntil([&] { return target.m_events.size() >= 6; }, 60000);
  EXPECT_EQ(target.m_events, (std::vector<std::string>{"enter", "drop 2 at 120,60", "enter", "drop 1 at 120,60",
                                                       "enter", "leave"}));
  EXPECT_EQ(target.m_text, "dragged text");
  EXPECT_EQ(target.m_shapes, "3 shapes");
  target.Revoke();
  window.DestroyWindow();
}

// Tells the effects the drag loop shows, to the person's thread.
class WatchedDropSource : public COleDropSource {
 public:
  static constexpr DWORD kNothingYet = 0xFFFFFFFF;
  std::atomic<DWORD> m_shown{kNothingYet};
  SCODE GiveFeedback(DROPEFFECT dropEffect) override {
    m_shown = dropEffect & ~DROPEFFECT_SCROLL;
    return COleDropSource::GiveFeedback(dropEffect);
  }
};

TEST(OleDragDropChild, Source) {
  if (DragChild() == nullptr || std::strcmp(DragChild(), "Source") != 0) GTEST_SKIP() << "runs in a child";
  korvane::test::ScopedTestFolder folder;
  SourceWindow window;
  WatchedDropSource dropSource;
  window.m_dropSource = &dropSource;
  ASSERT_TRUE(window.CreateEx(0, nullptr, "drag source", WS_POPUP | WS_VISIBLE, 0, 0, 300, 200, nullptr, nullptr));
  window.SetForegroundWindow();
  ASSERT_TRUE(PumpUntil([&] { return korvane::user::Display().NativeWindowOf(window.m_hWnd) != 0; }, 10000));
  ASSERT_TRUE(PumpUntil([] { return !Shell("xdotool search --name '^drop target$' 2>/dev/null").empty(); }, 20000))
      << "the target's window never came";
  // The keyboard comes here, as the person would see to.
  Shell("xdotool search --name '^drag source$' windowfocus --sync 2>&1");
  struct Case {
    std::string keys;  // held through the drag
    std::string press;
    DROPEFFECT over;  // shown over the target
    std::string release;
    DROPEFFECT effect;  // the source hears
  };
  const Case cases[] = {
      {"", "100 100", DROPEFFECT_MOVE, "520 160", DROPEFFECT_MOVE},
      {"ctrl", "150 120", DROPEFFECT_COPY, "520 160", DROPEFFECT_COPY},
      {"", "60 60", DROPEFFECT_MOVE, "800 500", DROPEFFECT_NONE},  // over the target, then away
  };
  for (const Case& drag : cases) {
    window.m_result.reset();
    dropSource.m_shown = WatchedDropSource::kNothingYet;
    // The person goes on when the drag shows what the step should show.
    auto until = [&](DWORD shown) {
      for (int i = 0; i < 2000 && dropSource.m_shown != shown; ++i) std::this_thread::sleep_for(std::chrono::milliseconds(10));
    };
    std::thread person([&] {
      Shell("xdotool " + (drag.keys.empty() ? "" : "keydown " + drag.keys + " ") + "mousemove " + drag.press +
            " mousedown 1 sleep 0.1 mousemove_relative 30 20");
      until(DROPEFFECT_NONE);  // started, over the source
      Shell("xdotool mousemove 500 150");
      until(drag.over);
      Shell("xdotool mousemove " + drag.release);
      until(drag.effect);
      Shell("xdotool mouseup 1" + (drag.keys.empty() ? "" : " keyup " + drag.keys));
    });
    EXPECT_TRUE(PumpUntil([&] { return window.m_result.has_value(); }, 60000)) << drag.press;
    person.join();
    EXPECT_EQ(window.m_result.value_or(99), drag.effect) << drag.press;
    PumpUntil([] { return false; }, 600);  // past the double-click time
  }
  window.DestroyWindow();
}

}  // namespace
