// A drag list reorders its items by a synthetic drag: the insert mark
// follows the mouse in the parent, left of the list, and the drop moves the
// dragged item (with its data) before the item under the mouse; Escape
// cancels the drag and takes the mark away.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "platform/afx/controls/drag_list_box.h"
#include "platform/afx/window_library.h"
#include "platform/kernel/tests/scoped_test_folder.h"
#include "platform/user/message_queue.h"
#include "platform/user/painting.h"
#include "platform/user/synthetic_input.h"

namespace KORVANE_FILE_NAMESPACE {

constexpr UINT kListId = 7151;

// Counts the notifications its drag list keeps to itself.
class ChosenList : public CDragListBox {
 public:
  int begun = 0;
  int dropped = 0;
  int cancelled = 0;
  BOOL BeginDrag(CPoint pt) override {
    ++begun;
    return CDragListBox::BeginDrag(pt);
  }
  void Dropped(int nSrcIndex, CPoint pt) override {
    ++dropped;
    CDragListBox::Dropped(nSrcIndex, pt);
  }
  void CancelDrag(CPoint pt) override {
    ++cancelled;
    CDragListBox::CancelDrag(pt);
  }
};

class DragList : public ::testing::Test {
 protected:
  void SetUp() override {
    const CString windowClass = AfxRegisterWndClass(0, nullptr, reinterpret_cast<HBRUSH>(COLOR_WINDOW + 1));
    ASSERT_TRUE(m_parent.CreateEx(0, windowClass, "page", WS_OVERLAPPED | WS_VISIBLE, 0, 0, 240, 200, nullptr,
                                  nullptr));
    ASSERT_TRUE(m_list.Create(WS_CHILD | WS_VISIBLE | WS_BORDER | LBS_NOTIFY, CRect(40, 20, 200, 160), &m_parent,
                              kListId));
    const char* names[] = {"alpha", "beta", "gamma", "delta", "epsilon"};
    for (int i = 0; i < 5; ++i) m_list.SetItemData(m_list.AddString(names[i]), static_cast<DWORD_PTR>(100 + i));
    m_parent.UpdateWindow();
  }
  void TearDown() override { m_parent.DestroyWindow(); }

  // The point in the middle of an item, or at the top edge of one.
  CPoint ItemPoint(int item, bool top = false) const {
    CRect rect;
    m_list.GetItemRect(item, &rect);
    CPoint point(rect.left + 20, top ? rect.top + 1 : rect.CenterPoint().y);
    m_list.ClientToScreen(&point);
    return point;
  }
  std::vector<std::string> Items() const {
    std::vector<std::string> items;
    for (int i = 0; i < m_list.GetCount(); ++i) {
      CString text;
      m_list.GetText(i, text);
      items.emplace_back(text.GetString());
    }
    return items;
  }
  // The insert mark's pixel: left of the list, at the gap above the item.
  COLORREF MarkPixel(int item) {
    CRect rect;
    m_list.GetItemRect(item, &rect);
    CPoint gap(0, rect.top);
    m_list.ClientToScreen(&gap);
    CRect box;
    m_list.GetWindowRect(&box);
    CPoint at(box.left - 4, gap.y);
    m_parent.ScreenToClient(&at);
    CClientDC dc(&m_parent);
    return dc.GetPixel(at.x, at.y);
  }

  // KORVANE_KEEP_PNG names a folder to keep the pictures in for a look.
  std::string Pictures() const {
    const char* keep = std::getenv("KORVANE_KEEP_PNG");
    return keep != nullptr ? std::string(keep) : m_folder.Path();
  }

  korvane::test::ScopedTestFolder m_folder;
  CWnd m_parent;
  ChosenList m_list;
};

TEST_F(DragList, ASyntheticDragMovesTheItemBeforeTheOneUnderTheMouse) {
  korvane::synthetic::MoveMouse(ItemPoint(0));
  korvane::synthetic::PressButton(korvane::synthetic::MouseButton::Left);
  korvane::DispatchPendingMessages();
  EXPECT_EQ(m_list.begun, 1);
  EXPECT_EQ(MarkPixel(0), RGB(0, 0, 0)) << "the mark starts at the item pressed";
  korvane::synthetic::MoveMouse(ItemPoint(3, true));
  korvane::DispatchPendingMessages();
  EXPECT_EQ(MarkPixel(3), RGB(0, 0, 0));
  EXPECT_NE(MarkPixel(0), RGB(0, 0, 0)) << "the old mark is gone";
  EXPECT_TRUE(korvane::SaveWindowAsPng(m_parent.m_hWnd, (Pictures() + "/insert_mark.png").c_str()));

  korvane::synthetic::ReleaseButton(korvane::synthetic::MouseButton::Left);
  korvane::DispatchPendingMessages();
  EXPECT_EQ(m_list.dropped, 1);
  EXPECT_EQ(Items(), (std::vector<std::string>{"beta", "gamma", "alpha", "delta", "epsilon"}));
  EXPECT_EQ(m_list.GetItemData(2), 100u) << "the data goes with the item";
  EXPECT_EQ(m_list.GetCurSel(), 2);
  EXPECT_NE(MarkPixel(3), RGB(0, 0, 0)) << "the mark goes with the drop";
}

TEST_F(DragList, EscapeCancelsTheDrag) {
  korvane::synthetic::MoveMouse(ItemPoint(4));
  korvane::synthetic::PressButton(korvane::synthetic::MouseButton::Left);
  korvane::DispatchPendingMessages();
  korvane::synthetic::MoveMouse(ItemPoint(1, true));
  korvane::DispatchPendingMessages();
  EXPECT_EQ(MarkPixel(1), RGB(0, 0, 0));
  ::SendMessageA(m_list.m_hWnd, WM_KEYDOWN, VK_ESCAPE, 0);
  korvane::synthetic::ReleaseButton(korvane::synthetic::MouseButton::Left);
  korvane::DispatchPendingMessages();
  EXPECT_EQ(m_list.cancelled, 1);
  EXPECT_EQ(m_list.dropped, 0);
  EXPECT_EQ(Items(), (std::vector<std::string>{"alpha", "beta", "gamma", "delta", "epsilon"}));
  EXPECT_NE(MarkPixel(1), RGB(0, 0, 0));
}

TEST_F(DragList, TheItemUnderAPointScrollsTheListFromBeyondIt) {
  for (int i = 0; i < 20; ++i) m_list.AddString("more");
  EXPECT_EQ(m_list.ItemFromPt(ItemPoint(2), FALSE), 2);
  CRect box;
  m_list.GetWindowRect(&box);
  EXPECT_EQ(m_list.ItemFromPt(CPoint(box.left + 20, box.bottom + 5), FALSE), -1);
  EXPECT_EQ(m_list.GetTopIndex(), 0);
  EXPECT_EQ(m_list.ItemFromPt(CPoint(box.left + 20, box.bottom + 5), TRUE), -1);
  EXPECT_EQ(m_list.GetTopIndex(), 1) << "below the list it scrolls by an item";
  EXPECT_EQ(m_list.ItemFromPt(CPoint(box.right + 5, box.top + 20), TRUE), -1) << "beside it, nothing";
}

}  // namespace
