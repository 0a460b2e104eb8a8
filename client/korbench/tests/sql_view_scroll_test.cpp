// The SQL page scrolls toward an edge while dragged text is held there: one
// line or one column at a time while text lies beyond that edge, nothing at
// the text's start or end, and only the answer when asked not to scroll.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "client/korbench/project/project_doc.h"
#include "client/korbench/query/query.h"
#include "client/korbench/query/sql_view.h"
#include "platform/afx/frames/frame_wnd.h"
#include "platform/user/message_queue.h"

namespace {

constexpr UINT kNone = 0xFF;

TEST(SqlViewDragScroll, AHeldDragScrollsOneLineOrColumnWhileTextLiesBeyondTheEdge) {
  KcProjectDoc document;
  auto* made = new KcQuery("Long");
  ASSERT_TRUE(document.AddQuery(made));
  made->Release();
  KcQuery* query = document.FindQuery("Long");
  CString text;
  for (int line = 0; line < 100; ++line) text += ("SELECT '" + std::string(200, 'x') + "'\n").c_str();
  query->SetSqlMode(true);
  query->SetSql(text);
  auto* frame = new CFrameWnd;
  ASSERT_TRUE(frame->Create(nullptr, "sql", WS_OVERLAPPEDWINDOW, CRect(0, 0, 400, 300)));
  auto* view = new KcSqlView;
  ASSERT_TRUE(view->Create(nullptr, nullptr, WS_CHILD | WS_VISIBLE, CRect(0, 0, 380, 260), frame, 1, nullptr));
  view->SetQuery(query);
  view->OnActivateView(TRUE, view, nullptr);
  korvane::DispatchPendingMessages();
  CSyntaxEditView* kit = view;
  const int height = kit->GetLineHeight();
  const int width = kit->GetCharWidth();
  const int lastLine = kit->GetTextHeight() / height - std::max(1, static_cast<int>(kit->GetViewportSize().cy) / height);

  struct Case {
    UINT across;
    UINT down;
    BOOL doScroll;
    BOOL scrolls;
    CPoint origin;  // in columns and lines, after the step
  };
  const Case cases[] = {
      {kNone, SB_LINEUP, TRUE, FALSE, {0, 0}},        // at the top
      {SB_LINELEFT, kNone, TRUE, FALSE, {0, 0}},      // at the left edge
      {kNone, SB_LINEDOWN, TRUE, TRUE, {0, 1}},
      {SB_LINERIGHT, kNone, TRUE, TRUE, {1, 1}},
      {SB_LINERIGHT, SB_LINEDOWN, FALSE, TRUE, {1, 1}},  // asked only
      {SB_LINELEFT, SB_LINEUP, TRUE, TRUE, {0, 0}},
  };
  for (const Case& each : cases) {
    EXPECT_EQ(view->OnScroll(MAKEWORD(each.across, each.down), 0, each.doScroll), each.scrolls)
        << each.across << " " << each.down;
    EXPECT_EQ(view->GetViewportOrigin(), CPoint(each.origin.x * width, each.origin.y * height))
        << each.across << " " << each.down;
  }
  // At the last line nothing lies below.
  view->SetViewportOrigin(CPoint(0, lastLine * height));
  EXPECT_FALSE(view->OnScroll(MAKEWORD(kNone, SB_LINEDOWN), 0, TRUE));
  EXPECT_TRUE(view->OnScroll(MAKEWORD(kNone, SB_LINEUP), 0, TRUE));
  EXPECT_EQ(view->GetViewportOrigin(), CPoint(0, (lastLine - 1) * height));
  frame->DestroyWindow();
}

}  // namespace
