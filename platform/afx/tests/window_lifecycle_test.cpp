// Window objects: creation through the class library's window class and
// through other classes, destruction with PostNcDestroy last, subclassing
// existing windows, and the handle map.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/afx/handle_map.h"
#include "platform/afx/window_library.h"

namespace KORVANE_FILE_NAMESPACE {

// Records the life of its window; the log outlives the object.
class LifeRecorder : public CWnd {
 public:
  // A createResult of -1 makes OnCreate refuse the window; 0 lets the creation go on.
  explicit LifeRecorder(std::vector<std::string>& log, int createResult = 0)
      : m_log(log), m_createResult(createResult) {}

 protected:
  BOOL PreCreateWindow(CREATESTRUCT& cs) override {
    m_log.push_back("PreCreateWindow");
    return CWnd::PreCreateWindow(cs);
  }
  void PreSubclassWindow() override {
    // Notes whether the handle was already set, so the tests can check that the object is attached
    // before this hook runs.
    m_log.push_back(m_hWnd != nullptr ? "PreSubclassWindow attached" : "PreSubclassWindow");
  }
  afx_msg BOOL OnNcCreate(LPCREATESTRUCT lpCreateStruct) {
    m_log.push_back(std::string("OnNcCreate ") + lpCreateStruct->lpszName);
    return CWnd::OnNcCreate(lpCreateStruct);
  }
  afx_msg int OnCreate(LPCREATESTRUCT lpCreateStruct) {
    m_log.push_back("OnCreate");
    // A refusal by the base class wins over the configured result.
    if (CWnd::OnCreate(lpCreateStruct) == -1) return -1;
    return m_createResult;
  }
  afx_msg void OnDestroy() {
    m_log.push_back("OnDestroy");
    CWnd::OnDestroy();
  }
  afx_msg void OnNcDestroy() {
    m_log.push_back("OnNcDestroy");
    CWnd::OnNcDestroy();
  }
  void PostNcDestroy() override {
    // Here the handle should already be cleared: "detached" in the log shows that the object has
    // let go of its window by the time this last call comes.
    m_log.push_back(m_hWnd == nullptr ? "PostNcDestroy detached" : "PostNcDestroy attached");
  }

  // A reference to the test's vector, so the entries can still be read after a SelfDeleting object
  // is gone.
  std::vector<std::string>& m_log;
  int m_createResult;

  DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(LifeRecorder, CWnd)
ON_WM_NCCREATE()
ON_WM_CREATE()
ON_WM_DESTROY()
ON_WM_NCDESTROY()
END_MESSAGE_MAP()

// A window object that owns itself: it deletes itself once its window is gone.
class SelfDeleting : public LifeRecorder {
 public:
  using LifeRecorder::LifeRecorder;

 protected:
  void PostNcDestroy() override {
    LifeRecorder::PostNcDestroy();
    // Must stay the last statement, as no member may be touched afterwards. It also means that
    // such an object has to come from new and that nobody else may delete it.
    delete this;
  }
};

TEST(WindowLifecycle, CreationReachesTheObjectAndDestructionEndsWithPostNcDestroy) {
  std::vector<std::string> log;
  LifeRecorder window(log);
  ASSERT_TRUE(window.CreateEx(0, nullptr, "life", WS_OVERLAPPED, 0, 0, 100, 80, nullptr, nullptr));
  EXPECT_EQ(CWnd::FromHandlePermanent(window.m_hWnd), &window);
  EXPECT_EQ(log, (std::vector<std::string>{"PreCreateWindow", "PreSubclassWindow attached",
                                           "OnNcCreate life", "OnCreate"}));
  log.clear();
  // Saved because the object's own handle is null after DestroyWindow, and the checks below still
  // need the old value.
  const HWND hWnd = window.m_hWnd;
  EXPECT_TRUE(window.DestroyWindow());
  EXPECT_EQ(log, (std::vector<std::string>{"OnDestroy", "OnNcDestroy", "PostNcDestroy detached"}));
  EXPECT_EQ(window.m_hWnd, nullptr);
  EXPECT_FALSE(::IsWindow(hWnd));
  EXPECT_EQ(CWnd::FromHandlePermanent(hWnd), nullptr);
}

// Covers two failures: one where OnCreate returns -1 while the window is being made, and one where
// no window is made at all. In both PostNcDestroy has to run exactly once, since a class such as
// SelfDeleting frees itself there; a second call would delete it twice.
TEST(WindowLifecycle, RefusedCreationCallsPostNcDestroyOnce) {
  std::vector<std::string> log;
  LifeRecorder window(log, -1);
  EXPECT_FALSE(
      window.CreateEx(0, nullptr, "refused", WS_OVERLAPPED, 0, 0, 10, 10, nullptr, nullptr));
  EXPECT_EQ(window.m_hWnd, nullptr);
  int postNcDestroyCalls = 0;
  // rfind with position 0 matches only at the start of the entry, so "PostNcDestroy detached" adds
  // 1 and "OnNcDestroy" adds 0.
  for (const std::string& entry : log) postNcDestroyCalls += entry.rfind("PostNcDestroy", 0) == 0;
  EXPECT_EQ(postNcDestroyCalls, 1);

  // A window class that does not exist: the window never came to be.
  log.clear();
  LifeRecorder orphan(log);
  EXPECT_FALSE(
      orphan.CreateEx(0, "NoSuchClass", "none", WS_OVERLAPPED, 0, 0, 10, 10, nullptr, nullptr));
  // PreCreateWindow runs before the window is requested, and no message handler appears because no
  // window ever sent one. PostNcDestroy is still called.
  EXPECT_EQ(log, (std::vector<std::string>{"PreCreateWindow", "PostNcDestroy detached"}));
}

TEST(WindowLifecycle, ASelfDeletingWindowIsGoneAfterItsWindow) {
  std::vector<std::string> log;
  SelfDeleting* pWindow = new SelfDeleting(log);
  ASSERT_TRUE(pWindow->CreateEx(0, nullptr, "self", WS_OVERLAPPED, 0, 0, 10, 10, nullptr, nullptr));
  // Taken while the object lives: after the window is destroyed pWindow dangles, so only this copy
  // and the log may be used.
  const HWND hWnd = pWindow->m_hWnd;
  ::DestroyWindow(hWnd);  // the object learns of it only through its messages
  EXPECT_EQ(log.back(), "PostNcDestroy detached");
  EXPECT_EQ(CWnd::FromHandlePermanent(hWnd), nullptr);
}

TEST(WindowLifecycle, ChildrenOfOtherClassesAreAttachedFromTheirFirstMessage) {
  std::vector<std::string> log;
  CWnd parent;
  ASSERT_TRUE(
      parent.CreateEx(0, nullptr, "parent", WS_OVERLAPPED, 0, 0, 200, 200, nullptr, nullptr));
  LifeRecorder child(log);
  ASSERT_TRUE(child.CreateEx(0, WC_SCROLLBAR, "bar", WS_CHILD | WS_VISIBLE | SBS_HORZ,
                             CRect(0, 0, 100, 16), &parent, 7));
  // The scroll bar's own creation ran, and so did ours.
  EXPECT_EQ(log, (std::vector<std::string>{"PreCreateWindow", "PreSubclassWindow attached",
                                           "OnNcCreate bar", "OnCreate"}));
  EXPECT_EQ(child.GetDlgCtrlID(), 7);
  EXPECT_EQ(parent.GetDlgItem(7), &child);
  EXPECT_EQ(child.GetParent(), &parent);
  // The control's own procedure still answers what the map does not take.
  SCROLLINFO info{sizeof(SCROLLINFO), SIF_RANGE | SIF_POS, 0, 50, 0, 20, 0};
  // LifeRecorder's map has no entry for scroll messages, so the position 20, within the range 0 to
  // 50, is stored and returned by the scroll bar itself.
  child.SetScrollInfo(SB_CTL, &info);
  EXPECT_EQ(child.GetScrollPos(SB_CTL), 20);

  log.clear();
  parent.DestroyWindow();  // children go first
  // Only the child writes to this log, so the entries show that destroying the parent took the
  // child through its full sequence.
  EXPECT_EQ(log, (std::vector<std::string>{"OnDestroy", "OnNcDestroy", "PostNcDestroy detached"}));
  EXPECT_EQ(child.m_hWnd, nullptr);
}

// A plain window procedure that answers one message of its own.
LRESULT CALLBACK PlainProcedure(HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam) {
  // The two answers differ so that a test can tell which message arrived: Interceptor handles the
  // first and leaves the second alone.
  if (message == WM_APP + 7) return 700;
  if (message == WM_APP + 8) return 800;
  return ::DefWindowProcA(hWnd, message, wParam, lParam);
}

class Interceptor : public CWnd {
 public:
  int seen = 0;

 protected:
  afx_msg LRESULT OnSeven(WPARAM, LPARAM) {
    ++seen;
    // Default passes the current message on to the procedure that was there before subclassing.
    // With PlainProcedure behind it, the result is 700 + 7 = 707.
    return Default() + 7;  // the old procedure answers first
  }
  DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(Interceptor, CWnd)
ON_MESSAGE(WM_APP + 7, OnSeven)
END_MESSAGE_MAP()

TEST(WindowLifecycle, SubclassingPutsTheObjectInFrontOfTheOldProcedure) {
  WNDCLASSA plain{};
  plain.lpfnWndProc = PlainProcedure;
  plain.lpszClassName = "AfxTestPlain";
  ::RegisterClassA(&plain);
  const HWND hWnd = ::CreateWindowExA(0, "AfxTestPlain", "plain", WS_OVERLAPPED, 0, 0, 10, 10,
                                      nullptr, nullptr, nullptr, nullptr);
  ASSERT_NE(hWnd, nullptr);

  Interceptor window;
  ASSERT_TRUE(window.SubclassWindow(hWnd));
  // The unnamed object dies at the end of this statement. The next check still gets 707, so the
  // failed attempt has not disturbed the attachment of the first object.
  EXPECT_FALSE(Interceptor().SubclassWindow(hWnd));  // one object per window
  EXPECT_EQ(::SendMessageA(hWnd, WM_APP + 7, 0, 0), 707);
  EXPECT_EQ(::SendMessageA(hWnd, WM_APP + 8, 0, 0), 800);  // passed on untouched
  EXPECT_EQ(window.seen, 1);

  // Gives the handle back and leaves the window alive. From here the same message yields 700
  // without the added 7, and the seen count stays at 1.
  EXPECT_EQ(window.UnsubclassWindow(), hWnd);
  EXPECT_EQ(::SendMessageA(hWnd, WM_APP + 7, 0, 0), 700);
  EXPECT_EQ(window.seen, 1);
  // The original procedure must be back in place itself, not merely reached through a forwarding
  // one.
  EXPECT_EQ(reinterpret_cast<WNDPROC>(::GetWindowLongPtrA(hWnd, GWLP_WNDPROC)), &PlainProcedure);
  ::DestroyWindow(hWnd);
  ::UnregisterClassA("AfxTestPlain", nullptr);
}

TEST(WindowLifecycle, HandlesGiveAttachedOrTemporaryObjects) {
  CWnd window;
  ASSERT_TRUE(window.CreateEx(0, nullptr, "mapped", WS_OVERLAPPED, 0, 0, 10, 10, nullptr, nullptr));
  EXPECT_EQ(CWnd::FromHandle(window.m_hWnd), &window);

  // Made directly through the system call, so no CWnd is attached to it although it uses the
  // library's window class.
  const HWND hOther = ::CreateWindowExA(0, "AfxWnd", "other", WS_OVERLAPPED, 0, 0, 10, 10, nullptr,
                                        nullptr, nullptr, nullptr);
  ASSERT_NE(hOther, nullptr);
  EXPECT_EQ(CWnd::FromHandlePermanent(hOther), nullptr);
  CWnd* pTemporary = CWnd::FromHandle(hOther);
  ASSERT_NE(pTemporary, nullptr);
  EXPECT_EQ(pTemporary->m_hWnd, hOther);
  // Asking again gives the same temporary object, as long as the temporaries have not been deleted
  // in between.
  EXPECT_EQ(CWnd::FromHandle(hOther), pTemporary);
  CString text;
  pTemporary->GetWindowText(text);
  EXPECT_EQ(text, CString("other"));
  // After this call pTemporary must not be used any more; the code below asks for a new wrapper
  // through FromHandle.
  korvane::afx::DeleteTemporaryWrappers();
  EXPECT_TRUE(::IsWindow(hOther));  // a temporary object never owns its window

  // Destroying an unattached window through a temporary object works too.
  EXPECT_TRUE(CWnd::FromHandle(hOther)->DestroyWindow());
  EXPECT_FALSE(::IsWindow(hOther));
  korvane::afx::DeleteTemporaryWrappers();
  window.DestroyWindow();
}

TEST(WindowLifecycle, AnObjectDestroyedFirstTakesItsWindowWithIt) {
  // Declared outside the block so that the handle can be tested after the object's destructor has
  // run.
  HWND hWnd = nullptr;
  {
    CWnd window;
    ASSERT_TRUE(
        window.CreateEx(0, nullptr, "scoped", WS_OVERLAPPED, 0, 0, 10, 10, nullptr, nullptr));
    hWnd = window.m_hWnd;
  }
  EXPECT_FALSE(::IsWindow(hWnd));
  EXPECT_EQ(CWnd::FromHandlePermanent(hWnd), nullptr);
}

}  // namespace
