// Members the studio's dialogs and views rely on: a bitmap button shows the
// bitmap of its state and takes its size, and a splitter's column bar shows
// the split cursor 30980: the program's cursor of that id (the shared
// resource library has one) or else the system's sizing cursor.
#include <gtest/gtest.h>

#include "platform/afx/controls/standard_controls.h"
#include "platform/afx/docview/library_strings.h"
#include "platform/afx/extension_module.h"
#include "platform/afx/frames/frame_wnd.h"
#include "platform/afx/frames/splitter_wnd.h"
#include "platform/afx/window_library.h"
#include "platform/kernel/tests/scoped_test_folder.h"
#include "platform/user/message_queue.h"
#include "platform/user/synthetic_input.h"

namespace KORVANE_FILE_NAMESPACE {

constexpr UINT kButtonId = 2043;

HBITMAP SolidBitmap(COLORREF colour, int width, int height) {
  CClientDC screen(nullptr);
  CDC dc;
  dc.CreateCompatibleDC(&screen);
  CBitmap bitmap;
  bitmap.CreateCompatibleBitmap(&screen, width, height);
  CBitmap* pOld = dc.SelectObject(&bitmap);
  dc.FillSolidRect(0, 0, width, height, colour);
  dc.SelectObject(pOld);
  return static_cast<HBITMAP>(bitmap.Detach());
}

TEST(BitmapButton, ShowsTheBitmapOfItsStateAtItsSize) {
  CWnd parent;
  ASSERT_TRUE(parent.CreateEx(0, nullptr, "page", WS_POPUP | WS_VISIBLE, 0, 0, 200, 150, nullptr, nullptr));
  CBitmapButton button;
  ASSERT_TRUE(button.Create("", WS_CHILD | WS_VISIBLE | BS_OWNERDRAW, CRect(10, 10, 20, 20), &parent, kButtonId));
  ASSERT_TRUE(button.LoadBitmaps(SolidBitmap(RGB(200, 0, 0), 48, 32), SolidBitmap(RGB(0, 160, 0), 48, 32), nullptr,
                                 SolidBitmap(RGB(128, 128, 128), 48, 32)));
  button.SizeToContent();
  CRect rect;
  button.GetWindowRect(&rect);
  EXPECT_EQ(rect.Size(), CSize(48, 32));
  auto pixel = [&button] {
    button.Invalidate();
    button.UpdateWindow();
    CClientDC dc(&button);
    return dc.GetPixel(24, 16);
  };
  EXPECT_EQ(pixel(), RGB(200, 0, 0)) << "up";
  button.SetState(TRUE);
  EXPECT_EQ(pixel(), RGB(0, 160, 0)) << "pressed";
  button.SetState(FALSE);
  button.EnableWindow(FALSE);
  EXPECT_EQ(pixel(), RGB(128, 128, 128)) << "disabled";
  EXPECT_FALSE(button.LoadBitmaps(nullptr)) << "a button needs its up bitmap";
  parent.DestroyWindow();
}

CPoint HotSpot(HCURSOR cursor) {
  ICONINFO info{};
  if (cursor == nullptr || !::GetIconInfo(cursor, &info)) return CPoint(-1, -1);
  if (info.hbmColor != nullptr) ::DeleteObject(info.hbmColor);
  if (info.hbmMask != nullptr) ::DeleteObject(info.hbmMask);
  return CPoint(static_cast<int>(info.xHotspot), static_cast<int>(info.yHotspot));
}

class PaneView : public CView {
  DECLARE_DYNCREATE(PaneView)
 public:
  void OnDraw(CDC*) override {}
};
IMPLEMENT_DYNCREATE(PaneView, CView)

class SplitCursor : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(m_frame.Create(nullptr, "Split", WS_OVERLAPPEDWINDOW | WS_VISIBLE, CRect(0, 0, 400, 300)));
    ASSERT_TRUE(m_splitter.CreateStatic(&m_frame, 1, 2));
    CCreateContext context;
    ASSERT_TRUE(m_splitter.CreateView(0, 0, RUNTIME_CLASS(PaneView), CSize(150, 100), &context));
    ASSERT_TRUE(m_splitter.CreateView(0, 1, RUNTIME_CLASS(PaneView), CSize(150, 100), &context));
    m_frame.RecalcLayout();
  }
  void TearDown() override {
    m_splitter.DestroyWindow();
    m_frame.DestroyWindow();
  }

  // The cursor the bar between the columns shows.
  HCURSOR CursorOverTheBar() {
    CPoint bar(152, 50);
    m_splitter.ClientToScreen(&bar);
    korvane::synthetic::MoveMouse(bar);
    korvane::DispatchPendingMessages();
    return ::GetCursor();
  }

  korvane::test::ScopedTestFolder m_folder;
  CWinApp m_app{"Splits"};
  // The frame deletes itself when its window goes; held by a reference.
  CFrameWnd& m_frame = *new CFrameWnd;
  CSplitterWnd m_splitter;
};

TEST_F(SplitCursor, TheColumnBarShowsTheSplitCursor) {
  EXPECT_EQ(CursorOverTheBar(), ::LoadCursorA(nullptr, IDC_SIZEWE)) << "no program cursor: the system's";
  AFX_EXTENSION_MODULE resources{};
  ASSERT_TRUE(AfxInitExtensionModule(resources, ::LoadLibraryA("sharedres.dll")));
  auto* pLink = new CDynLinkLibrary(resources);
  // The resource library's cursor: loaded anew each time, told apart by its
  // hot spot from the system's sizing cursor.
  const HCURSOR system = ::LoadCursorA(nullptr, IDC_SIZEWE);
  const CPoint sharedSpot = HotSpot(::LoadCursorA(resources.hModule, MAKEINTRESOURCE(30980)));
  ASSERT_NE(sharedSpot, HotSpot(system));
  EXPECT_EQ(HotSpot(korvane::afx::LibraryCursor(AFX_IDC_HSPLITBAR)), sharedSpot);
  korvane::synthetic::MoveMouse(CPoint(0, 0));
  korvane::DispatchPendingMessages();
  const HCURSOR shown = CursorOverTheBar();
  EXPECT_NE(shown, system);
  EXPECT_EQ(HotSpot(shown), sharedSpot) << "the shared resource library's cursor 30980";
  delete pLink;
  HMODULE hModule = resources.hModule;
  AfxTermExtensionModule(resources);
  ::FreeLibrary(hModule);
}

}  // namespace
