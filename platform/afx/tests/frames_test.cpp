// Frames of several documents, splitters and their gestures.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/afx/docview/doc_template.h"
#include "platform/afx/docview/document.h"
#include "platform/afx/frames/mdi_frames.h"
#include "platform/afx/frames/splitter_wnd.h"
#include "platform/afx/window_library.h"
#include "platform/kernel/tests/scoped_test_folder.h"
#include "platform/user/message_queue.h"
#include "platform/user/synthetic_input.h"

namespace KORVANE_FILE_NAMESPACE {

constexpr UINT kWhichView = 41001;
// The framework creates the views from their runtime class, so a test cannot hand them its log;
// they find it here. It is null outside MultipleDocuments, and the splitter tests use the same
// view without a log.
std::vector<std::string>* g_log = nullptr;

class NoteDoc : public CDocument {
  DECLARE_DYNCREATE(NoteDoc)
};
IMPLEMENT_DYNCREATE(NoteDoc, CDocument)

class NoteView : public CView {
  DECLARE_DYNCREATE(NoteView)
 public:
  void OnDraw(CDC* pDC) override {
    CRect rect;
    GetClientRect(&rect);
    pDC->FillSolidRect(&rect, RGB(255, 255, 255));
  }

 protected:
  // Records the title of the view's own document, which shows to which child window a command sent
  // to the main frame was routed.
  afx_msg void OnWhichView() {
    if (g_log != nullptr) g_log->push_back(GetDocument()->GetTitle().GetString());
  }
  DECLARE_MESSAGE_MAP()
};
IMPLEMENT_DYNCREATE(NoteView, CView)
BEGIN_MESSAGE_MAP(NoteView, CView)
ON_COMMAND(kWhichView, OnWhichView)
END_MESSAGE_MAP()

class NoteChild : public CMDIChildWnd {
  DECLARE_DYNCREATE(NoteChild)
};
IMPLEMENT_DYNCREATE(NoteChild, CMDIChildWnd)

class NoteTemplate : public CMultiDocTemplate {
 public:
  NoteTemplate()
      : CMultiDocTemplate(310, RUNTIME_CLASS(NoteDoc), RUNTIME_CLASS(NoteChild), RUNTIME_CLASS(NoteView)) {}
  // Sets the strings directly, so no string resource is needed. The fields are separated by
  // newlines, and their order matters: the first, the window title, is empty, and the second, the
  // document name, is the base of the titles "Note1" and "Note2".
  void LoadTemplate() override { m_strDocStrings = "\nNote\nNote\nNotes (*.knt)\n.knt\nKorvane.Note\nNote"; }
};

class MultipleDocuments : public ::testing::Test {
 protected:
  void SetUp() override {
    g_log = &m_log;
    m_app.AddDocTemplate(new NoteTemplate);
    // Allocated with new and not deleted here, because a frame window deletes itself when its
    // window is destroyed.
    m_pFrame = new CMDIFrameWnd;
    // The fixed part of the title. With FWS_ADDTOTITLE the active document's title is appended, as
    // in "Studio - Note2".
    m_pFrame->SetTitle("Studio");
    ASSERT_TRUE(m_pFrame->Create(nullptr, "Studio", WS_OVERLAPPEDWINDOW | FWS_ADDTOTITLE,
                                 CRect(0, 0, 640, 480)));
    m_app.m_pMainWnd = m_pFrame;
    m_pFrame->ShowWindow(SW_SHOW);
  }
  void TearDown() override {
    // Cleared before the frame goes, so the application does not keep a pointer to a deleted
    // window. The log pointer is reset last, but still before m_log is destroyed with the fixture.
    m_app.m_pMainWnd = nullptr;
    m_pFrame->DestroyWindow();
    g_log = nullptr;
  }
  CString FrameTitle() const {
    CString title;
    m_pFrame->GetWindowText(title);
    return title;
  }

  korvane::test::ScopedTestFolder m_folder;
  std::vector<std::string> m_log;
  CWinApp m_app{"Notes"};
  CMDIFrameWnd* m_pFrame = nullptr;
};

TEST_F(MultipleDocuments, ChildrenTakeTurnsAsTheActiveFrame) {
  m_app.OnCmdMsg(ID_FILE_NEW, CN_COMMAND, nullptr, nullptr);
  m_app.OnCmdMsg(ID_FILE_NEW, CN_COMMAND, nullptr, nullptr);
  ASSERT_EQ(m_pFrame->GetChildCount(), 2);
  // The child created last is the active one. The pointer is kept for the tile check, by which
  // time another child is active.
  CMDIChildWnd* pSecond = m_pFrame->MDIGetActive();
  ASSERT_NE(pSecond, nullptr);
  EXPECT_EQ(pSecond->GetActiveDocument()->GetTitle(), CString("Note2"));
  EXPECT_EQ(FrameTitle(), CString("Studio - Note2"));

  // Sent to the main frame, yet it must reach the view of the active child. Sending it before and
  // after MDINext gives one log entry for each document.
  m_pFrame->SendMessage(WM_COMMAND, kWhichView);
  m_pFrame->MDINext();
  EXPECT_EQ(FrameTitle(), CString("Studio - Note1"));
  m_pFrame->SendMessage(WM_COMMAND, kWhichView);
  EXPECT_EQ(m_log, (std::vector<std::string>{"Note2", "Note1"}));

  // A second window of one document numbers both.
  m_pFrame->SendMessage(WM_COMMAND, ID_WINDOW_NEW);
  ASSERT_EQ(m_pFrame->GetChildCount(), 3);
  EXPECT_EQ(FrameTitle(), CString("Studio - Note1:2"));

  m_pFrame->SendMessage(WM_COMMAND, ID_WINDOW_TILE_HORZ);
  CRect first;
  CRect second;
  pSecond->GetWindowRect(&first);
  // The active child is now the new window of Note1, so the two rectangles belong to different
  // children.
  m_pFrame->MDIGetActive()->GetWindowRect(&second);
  EXPECT_EQ(first.Width(), second.Width());
  EXPECT_FALSE(CRect().IntersectRect(&first, &second)) << "tiles do not overlap";

  // Closing the active child passes the activation on.
  m_pFrame->MDIGetActive()->SendMessage(WM_CLOSE);
  EXPECT_EQ(m_pFrame->GetChildCount(), 2);
  ASSERT_NE(m_pFrame->MDIGetActive(), nullptr);
  EXPECT_EQ(m_app.GetOpenDocumentCount(), 2);
}

// A frame that holds its splitter, as frames do.
class SplitFrame : public CFrameWnd {
 public:
  CSplitterWnd m_splitter;
};

// A frame holding a static or a dynamic splitter.
class Splitters : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(m_frame.Create(nullptr, "Split", WS_OVERLAPPEDWINDOW, CRect(0, 0, 400, 300)));
    m_frame.ShowWindow(SW_SHOW);
  }
  void TearDown() override { m_frame.DestroyWindow(); }

  // The synthetic mouse works in screen coordinates, while the tests give their points in the
  // client area of the splitter.
  CPoint Screen(CWnd* pWnd, CPoint point) {
    pWnd->ClientToScreen(&point);
    return point;
  }
  int RowHeight(CSplitterWnd& splitter, int row) {
    int cur = 0;
    int min = 0;
    splitter.GetRowInfo(row, cur, min);
    return cur;
  }

  korvane::test::ScopedTestFolder m_folder;
  CWinApp m_app{"Splits"};
  // The frame deletes itself when its window goes; held by a pointer.
  SplitFrame& m_frame = *new SplitFrame;
};

TEST_F(Splitters, StaticSplitterHitCodesAndBarDrag) {
  CSplitterWnd* pSplitter = &m_frame.m_splitter;
  ASSERT_TRUE(pSplitter->CreateStatic(&m_frame, 3, 3));
  CCreateContext context;
  for (int row = 0; row < 3; ++row) {
    for (int col = 0; col < 3; ++col)
      ASSERT_TRUE(pSplitter->CreateView(row, col, RUNTIME_CLASS(NoteView), CSize(100, 60), &context));
  }
  m_frame.RecalcLayout();
  CRect client;
  pSplitter->GetClientRect(&client);
  // The hit points reach x = 209, so the client area must be wide enough to show the first two
  // columns and their bars at full size.
  ASSERT_GT(client.Width(), 300);
  EXPECT_EQ(RowHeight(*pSplitter, 0), 60);

  struct HitCase {
    CPoint point;
    int code;
  };
  // A pane gives 0, a row's bar 101 plus the row, a column's bar 201 plus the column, and the
  // first crossing 301. With rows of 60 and columns of 100, y = 62 and x = 102 lie just inside the
  // first bars; y = 129 and x = 209 lie beyond two panes and one bar, in the second.
  const HitCase cases[] = {
      {CPoint(50, 30), 0},    // inside pane (0, 0)
      {CPoint(50, 62), 101},  // the bar below row 0
      {CPoint(50, 129), 102}, // the bar below row 1
      {CPoint(102, 30), 201}, // the bar right of column 0
      {CPoint(209, 100), 202},
      {CPoint(102, 62), 301}, // where two bars cross
  };
  for (const HitCase& c : cases) {
    SCOPED_TRACE(c.code);
    EXPECT_EQ(pSplitter->HitTest(c.point), c.code);
  }

  // Dragging the bar below row 0 down by 40 pixels gives the row 40 more.
  korvane::synthetic::Drag(Screen(pSplitter, CPoint(50, 62)), Screen(pSplitter, CPoint(50, 102)));
  korvane::DispatchPendingMessages();
  EXPECT_FALSE(pSplitter->IsTracking());
  EXPECT_EQ(RowHeight(*pSplitter, 0), 102);
  EXPECT_EQ(pSplitter->GetPane(0, 0)->GetSafeHwnd() != nullptr, true);
  CRect pane;
  // The next row must have moved along, starting one gap below the new height. The rectangle comes
  // in screen coordinates and is converted before the comparison.
  pSplitter->GetPane(1, 0)->GetWindowRect(&pane);
  pSplitter->ScreenToClient(&pane);
  EXPECT_EQ(pane.top, 102 + pSplitter->m_cySplitterGap);
}

TEST_F(Splitters, DynamicSplitterSplitsAndJoinsByItsBoxesAndBars) {
  CSplitterWnd* pSplitter = &m_frame.m_splitter;
  CCreateContext context;
  // A dynamic splitter creates views by itself whenever it splits, so the context has to name
  // their class.
  context.m_pNewViewClass = RUNTIME_CLASS(NoteView);
  ASSERT_TRUE(pSplitter->Create(&m_frame, 2, 2, CSize(20, 20), &context));
  m_frame.RecalcLayout();
  EXPECT_EQ(pSplitter->GetRowCount(), 1);
  CRect client;
  pSplitter->GetClientRect(&client);
  const int cxScroll = ::GetSystemMetrics(SM_CXVSCROLL);
  const int cyScroll = ::GetSystemMetrics(SM_CYHSCROLL);
  // The split boxes sit at the top of the vertical scroll bar and at the left end of the
  // horizontal one, so their points are derived from the client area and the system's scroll bar
  // sizes.
  const CPoint vertBox(client.right - cxScroll / 2, 3);
  const CPoint horzBox(3, client.bottom - cyScroll / 2);
  EXPECT_EQ(pSplitter->HitTest(vertBox), 1);
  EXPECT_EQ(pSplitter->HitTest(horzBox), 2);
  // The pane's shared scroll bars are the splitter's.
  ASSERT_NE(pSplitter->GetPane(0, 0)->GetScrollBarCtrl(SB_VERT), nullptr);
  EXPECT_EQ(pSplitter->GetPane(0, 0)->GetScrollBarCtrl(SB_VERT)->GetDlgCtrlID(), AFX_IDW_VSCROLL_FIRST);

  // Dragging the vertical split box down splits the rows there.
  korvane::synthetic::Drag(Screen(pSplitter, vertBox), Screen(pSplitter, CPoint(client.Width() / 2, 100)));
  korvane::DispatchPendingMessages();
  ASSERT_EQ(pSplitter->GetRowCount(), 2);
  EXPECT_EQ(RowHeight(*pSplitter, 0), 100);
  EXPECT_NE(pSplitter->GetPane(1, 0), nullptr);
  EXPECT_EQ(pSplitter->HitTest(vertBox), 0) << "no split box once the rows are full";
  EXPECT_EQ(pSplitter->HitTest(CPoint(50, 102)), 101);

  // Double-clicking the horizontal box splits the column in the middle.
  korvane::synthetic::DoubleClick(Screen(pSplitter, horzBox));
  korvane::DispatchPendingMessages();
  ASSERT_EQ(pSplitter->GetColumnCount(), 2);
  // The rows are already split, so splitting the column adds a pane to both of them.
  EXPECT_NE(pSplitter->GetPane(1, 1), nullptr);

  // Dragging the bar to the top joins the rows; double-clicking the column
  // bar joins the columns.
  korvane::synthetic::Drag(Screen(pSplitter, CPoint(50, 102)), Screen(pSplitter, CPoint(50, 5)));
  korvane::DispatchPendingMessages();
  EXPECT_EQ(pSplitter->GetRowCount(), 1);
  int cxCol = 0;
  int cxMin = 0;
  // The test does not set the width that the double click gave the column, so it asks for it; two
  // pixels further right lies the bar.
  pSplitter->GetColumnInfo(0, cxCol, cxMin);
  korvane::synthetic::DoubleClick(Screen(pSplitter, CPoint(cxCol + 2, 50)));
  korvane::DispatchPendingMessages();
  EXPECT_EQ(pSplitter->GetColumnCount(), 1);
  EXPECT_NE(pSplitter->GetPane(0, 0), nullptr);
  EXPECT_EQ(pSplitter->GetPane(0, 1), nullptr);
}

}  // namespace
