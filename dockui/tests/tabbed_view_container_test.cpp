// The tabbed view container: it makes its tabs and its view with the pane id
// after the first, gives the tabs its own low style bits and the view its
// creation context, and lays them out along the side its style names.
#include "dockui/tabbed_view_container.h"

#include <gtest/gtest.h>

#include "platform/afx/docview/view.h"
#include "platform/afx/exceptions.h"

namespace KORVANE_FILE_NAMESPACE {

CCreateContext* g_seenContext = nullptr;

class PlainView : public CView {
  DECLARE_DYNCREATE(PlainView)
 protected:
  void OnDraw(CDC*) override {}
  afx_msg int OnCreate(LPCREATESTRUCT lpcs) {
    g_seenContext = static_cast<CCreateContext*>(lpcs->lpCreateParams);
    return CView::OnCreate(lpcs);
  }
  DECLARE_MESSAGE_MAP()
};
IMPLEMENT_DYNCREATE(PlainView, CView)
BEGIN_MESSAGE_MAP(PlainView, CView)
ON_WM_CREATE()
END_MESSAGE_MAP()

class DesignContainer : public KcTabbedViewContainer {
 public:
  CRuntimeClass* GetViewClass() override { return RUNTIME_CLASS(PlainView); }
  bool OnInitializeTabs(KcViewTabs* pTabs) override {
    pTabs->AddTab(1, "Level 1", 0);
    pTabs->AddTab(2, "Level 2", 0);
    ++m_initialised;
    return true;
  }
  int m_initialised = 0;
};

// A container that names a class of the wrong kind for each child.
class WrongContainer : public KcTabbedViewContainer {
 public:
  CRuntimeClass* GetTabsClass() override { return RUNTIME_CLASS(PlainView); }
  CRuntimeClass* GetViewClass() override { return RUNTIME_CLASS(KcViewTabs); }
};

class TabbedViewContainer : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(m_parent.CreateEx(0, AfxRegisterWndClass(0), "Parent", WS_OVERLAPPEDWINDOW, CRect(0, 0, 400, 300),
                                  nullptr, 0));
  }
  void TearDown() override { m_parent.DestroyWindow(); }
  static CRect ChildRect(CWnd* child) {
    CRect rect;
    child->GetWindowRect(&rect);
    child->GetParent()->ScreenToClient(&rect);
    return rect;
  }

  CWnd m_parent;
};

TEST_F(TabbedViewContainer, MakesTabsAndViewWithTheNextPaneIdAndTheContext) {
  DesignContainer container;
  CCreateContext context;
  g_seenContext = nullptr;
  ASSERT_TRUE(container.Create(WS_CHILD | WS_VISIBLE | VTABS_BOTTOM | VTABS_SCROLLBUTTONS, &m_parent, 77, &context));
  ASSERT_NE(container.GetTabs(), nullptr);
  ASSERT_NE(container.GetView(), nullptr);
  EXPECT_EQ(container.GetTabs()->GetDlgCtrlID(), 0xE901);
  EXPECT_EQ(container.GetView()->GetDlgCtrlID(), 0xE901);
  EXPECT_EQ(container.GetTabs()->GetStyle() & 0xFFFF, static_cast<DWORD>(VTABS_BOTTOM | VTABS_SCROLLBUTTONS));
  EXPECT_EQ(container.m_initialised, 1);
  EXPECT_EQ(g_seenContext, &context);
  container.DestroyWindow();
}

TEST_F(TabbedViewContainer, LaysOutAlongTheSideItsStyleNames) {
  struct Case {
    DWORD style;
    int width, height;
    CRect view, tabs;
  } const cases[] = {
      {VTABS_LEFT, 200, 100, CRect(16, 0, 200, 100), CRect(0, 0, 16, 100)},
      {VTABS_RIGHT, 200, 100, CRect(0, 0, 184, 100), CRect(184, 0, 200, 100)},
      {VTABS_BOTTOM, 200, 100, CRect(0, 0, 200, 84), CRect(0, 84, 200, 100)},
      {VTABS_TOP, 200, 100, CRect(0, 16, 200, 100), CRect(0, 0, 200, 16)},
      // Left is tested before the others.
      {VTABS_LEFT | VTABS_TOP, 200, 100, CRect(16, 0, 200, 100), CRect(0, 0, 16, 100)},
      // Narrower than the strip: the view has no width, the tabs keep 16.
      {VTABS_LEFT, 10, 100, CRect(16, 0, 16, 100), CRect(0, 0, 16, 100)},
      {VTABS_BOTTOM, 200, 10, CRect(0, 0, 200, 0), CRect(0, 0, 200, 16)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "style " << c.style << " size " << c.width << "x" << c.height);
    DesignContainer container;
    ASSERT_TRUE(container.Create(WS_CHILD | WS_VISIBLE | c.style, &m_parent, 77, nullptr));
    container.MoveWindow(0, 0, c.width, c.height);
    EXPECT_EQ(ChildRect(container.GetView()), c.view);
    EXPECT_EQ(ChildRect(container.GetTabs()), c.tabs);
    container.DestroyWindow();
  }
}

TEST_F(TabbedViewContainer, WithoutAnOrientationOrASizeNothingIsLaidOut) {
  DesignContainer container;
  ASSERT_TRUE(container.Create(WS_CHILD | WS_VISIBLE, &m_parent, 77, nullptr));
  container.MoveWindow(0, 0, 200, 100);
  EXPECT_TRUE(ChildRect(container.GetView()).IsRectEmpty());
  EXPECT_TRUE(ChildRect(container.GetTabs()).IsRectEmpty());
  container.DestroyWindow();

  DesignContainer flat;
  ASSERT_TRUE(flat.Create(WS_CHILD | WS_VISIBLE | VTABS_TOP, &m_parent, 78, nullptr));
  flat.MoveWindow(0, 0, 200, 0);
  EXPECT_TRUE(ChildRect(flat.GetTabs()).IsRectEmpty()) << "a size with no height is not laid out";
  flat.DestroyWindow();
}

TEST_F(TabbedViewContainer, TheBaseMakesNoViewAndWrongClassesAreLeftOut) {
  KcTabbedViewContainer base;
  ASSERT_TRUE(base.Create(WS_CHILD | WS_VISIBLE | VTABS_TOP, &m_parent, 77, nullptr));
  EXPECT_NE(base.GetTabs(), nullptr);
  EXPECT_EQ(base.GetView(), nullptr);
  base.MoveWindow(0, 0, 100, 50);
  base.DestroyWindow();

  WrongContainer wrong;
  EXPECT_THROW(
      {
        try {
          wrong.CreateTabs(5);
        } catch (CException* e) {
          e->Delete();
          throw 1;
        }
      },
      int);
  ASSERT_TRUE(wrong.Create(WS_CHILD | WS_VISIBLE | VTABS_TOP, &m_parent, 77, nullptr))
      << "the container works on without its children";
  EXPECT_EQ(wrong.GetTabs(), nullptr);
  EXPECT_EQ(wrong.GetView(), nullptr);
  wrong.DestroyWindow();
}

TEST_F(TabbedViewContainer, ReplacingTheViewAndTabsFreesTheOldOnes) {
  DesignContainer container;
  ASSERT_TRUE(container.Create(WS_CHILD | WS_VISIBLE | VTABS_LEFT, &m_parent, 77, nullptr));
  const HWND oldView = container.GetView()->GetSafeHwnd();
  CView* view = container.CreateView(0xE902, nullptr, true);
  ASSERT_NE(view, nullptr);
  EXPECT_TRUE(container.SetView(view));
  EXPECT_FALSE(::IsWindow(oldView)) << "the old view went with its window";
  EXPECT_TRUE(container.SetTabs(container.CreateTabs(0xE903)));
  EXPECT_EQ(container.GetTabs()->GetDlgCtrlID(), 0xE903);
  container.MoveWindow(0, 0, 120, 80);
  EXPECT_EQ(ChildRect(view), CRect(16, 0, 120, 80));
  // Deleting the container with its window still there frees everything
  // once (the view with its window, the tabs by the destructor).
}

}  // namespace
