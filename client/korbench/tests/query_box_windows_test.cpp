// The diagram over real (hidden) windows: box captions, the free-place test
// of the tables view and the grid control's column widths.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "client/korbench/query/diagram/query_diagram.h"
#include "client/korbench/query/query.h"
#include "platform/afx/dc.h"
#include "platform/afx/docview/view.h"
#include "winext/controls/grid_ctrl.h"
#include "workbook/workbook_table.h"

namespace KORVANE_FILE_NAMESPACE {

// A hidden top-level window with child windows for boxes.
struct HiddenHost {
  // Without WS_VISIBLE and with no parent, this is a top-level window that never appears on
  // screen.
  HiddenHost() { window.CreateEx(0, AfxRegisterWndClass(0), "host", WS_POPUP, 0, 0, 400, 300, nullptr, nullptr); }
  // The body runs before the members are destroyed, and destroying a window destroys its child
  // windows too. The child CWnd objects therefore have no window left when the vector deletes
  // them.
  ~HiddenHost() {
    if (window.GetSafeHwnd() != nullptr) window.DestroyWindow();
  }
  // A child window captioned "-".
  CWnd* Child() {
    auto* pChild = new CWnd;
    // The vector owns the object, and the returned pointer stays valid when later calls make the
    // vector grow, because only the unique_ptr moves.
    children.emplace_back(pChild);
    pChild->CreateEx(0, AfxRegisterWndClass(0), "-", WS_CHILD, CRect(0, 0, 50, 50), &window, 1);
    return pChild;
  }
  CWnd window;
  std::vector<std::unique_ptr<CWnd>> children;
};

// A view scrolled to (100, 50): logical units are device units plus that.
class ScrolledView : public CView {
 public:
  void OnDraw(CDC*) override {}
  void OnPrepareDC(CDC* pDC, CPrintInfo* pInfo) override {
    CView::OnPrepareDC(pDC, pInfo);
    // Set after the base call so that this origin is the one left in place. Logical (200, 100)
    // then maps to device (100, 50).
    pDC->SetViewportOrg(-100, -50);
  }
};

// A grid whose cells take no edits.
class ReadOnlyGrid : public KcGridCtrl {
 public:
  bool ValidateCellValue(int, int, CString&) override { return false; }
  bool IsEditCell(int, int) override { return false; }
  bool IsEditableProperty(int, int) override { return false; }
  KcGridCellCtrl* GetCellCtrl(int, int) override { return nullptr; }
};

TEST(QueryBoxWindows, CaptionsFollowAliasesAndOwners) {
  KcWorkbookTable orders;
  orders.SetName("orders");
  orders.SetOwner("sales");
  KcWorkbookTable customers;
  customers.SetName("customers");
  KcQuery* query = new KcQuery("Q");
  KcQueryDiagramObj* diagram = query->GetDiagram();
  auto* owned = new KcQueryListBoxInfo(diagram, &orders, "O");
  auto* unowned = new KcQueryListBoxInfo(diagram, &customers, "C");
  auto* closed = new KcQueryListBoxInfo(diagram, &orders, "X");
  auto* windowless = new KcQueryListBoxInfo(diagram, &orders, "W");
  for (KcQueryListBoxInfo* box : {owned, unowned, closed, windowless}) diagram->GetBoxes().AddTail(box);
  HiddenHost host;
  ASSERT_NE(host.window.GetSafeHwnd(), nullptr);
  owned->SetListBox(host.Child());
  unowned->SetListBox(host.Child());
  CWnd* pClosed = host.Child();
  closed->SetListBox(pClosed);
  // Only the window goes; the CWnd object stays in host.children, so the box is tested against a
  // dead handle and not a freed object.
  pClosed->DestroyWindow();
  EXPECT_EQ(owned->GetListBox(), host.children[0].get());
  EXPECT_EQ(closed->GetListBox(), nullptr);  // its handle names no window now
  EXPECT_EQ(windowless->GetListBox(), nullptr);

  struct Case {
    bool showOwners;
    const char* ownedCaption;
    const char* unownedCaption;
  };
  // Only orders was given an owner, so the customers caption has no parentheses even when owners
  // are shown. The second case also proves that an owner already shown is taken off again.
  const Case cases[] = {{true, "O (sales)", "C"}, {false, "O", "C"}};
  for (const Case& c : cases) {
    diagram->UpdateBoxCaptions(c.showOwners);
    CString strOwned, strUnowned;
    host.children[0]->GetWindowText(strOwned);
    host.children[1]->GetWindowText(strUnowned);
    EXPECT_STREQ(strOwned, c.ownedCaption) << c.showOwners;
    EXPECT_STREQ(strUnowned, c.unownedCaption) << c.showOwners;
  }
  // Released while the tables and the child windows, to which the boxes were given pointers, still
  // exist.
  query->Release();
}

TEST(QueryBoxWindows, AreaIsOccupiedWithinTenDeviceUnitsOfABox) {
  KcQueryDiagramObj diagram;
  auto* box = new KcQueryListBoxInfo;
  box->SetRect(CRect(200, 100, 300, 200));  // device (100, 50, 200, 150)
  diagram.GetBoxes().AddTail(box);
  HiddenHost host;
  auto* view = new ScrolledView;  // deletes itself with its window
  ASSERT_TRUE(view->Create(nullptr, "tables", WS_CHILD, CRect(0, 0, 400, 300), &host.window, 1, nullptr));

  struct Case {
    CRect device;
    bool occupied;
  };
  // Growing the first area by 10 gives (-10, -10, 105, 51), which overlaps the box by 5 by 1
  // units. With bottom 40 it ends at 50 and merely touches the box's top edge, which does not
  // count. The fourth area grows to start at (199, 149), just inside the corner (200, 150); the
  // fifth starts on that corner.
  const Case cases[] = {
      {CRect(0, 0, 95, 41), true},       // grown, it reaches the box's corner
      {CRect(0, 0, 95, 40), false},      // one unit above
      {CRect(0, 0, 89, 41), false},      // one unit left
      {CRect(209, 159, 300, 250), true}, // below right, within 10
      {CRect(210, 160, 300, 250), false},
  };
  for (const Case& c : cases) EXPECT_EQ(diagram.IsAreaOccupied(c.device, view), c.occupied) << c.device.left;
}

TEST(QueryBoxWindows, ColumnWidthsComeFromTheGridControl) {
  KcQueryDiagramObj diagram;
  HiddenHost host;
  // Declared after the host, so it is destroyed first, while its parent window still exists.
  ReadOnlyGrid grid;
  ASSERT_TRUE(grid.Create(WS_CHILD, CRect(0, 0, 300, 200), &host.window, 2));
  // The widths differ so that a swapped or repeated column would fail the comparison.
  const int widths[] = {40, 60, 80};
  for (int column = 0; column < 3; ++column) grid.InsertColumn(column, "c", LVCFMT_LEFT, widths[column]);
  diagram.SaveColumnWidths(&grid);
  EXPECT_EQ(diagram.GetColumnCount(), 3);
  for (int column = 0; column < 3; ++column) EXPECT_EQ(diagram.GetColumnWidth(column), widths[column]) << column;
  EXPECT_EQ(diagram.GetColumnWidth(3), 0);  // no such control column
}

}  // namespace KORVANE_FILE_NAMESPACE
