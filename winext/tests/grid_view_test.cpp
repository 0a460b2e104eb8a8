// The studio grid's core: only the cells in view are asked for and painted,
// the keys move the current cell and keep it in view, and the top row and
// left column stay inside the grid whatever a caller asks.
#include "winext/controls/grid_view.h"

#include <gtest/gtest.h>

#include <set>
#include <utility>

#include "platform/afx/dc.h"
#include "platform/afx/gdi_objects.h"
#include "platform/afx/window_dcs.h"

namespace {

class RecordingSource : public KiGridCellSource {
 public:
  CString GetCellText(long nRow, int nCol) override {
    asked.insert({nRow, nCol});
    CString text;
    text.Format("%ld.%d", nRow, nCol);
    return text;
  }
  std::set<std::pair<long, int>> asked;
};

// Paints the grid into a memory bitmap of the size.
void PaintInto(KcGridCore& grid, int width, int height, COLORREF* corner = nullptr) {
  CClientDC screen(nullptr);
  CBitmap bitmap;
  bitmap.CreateCompatibleBitmap(&screen, width, height);
  CDC memory;
  memory.CreateCompatibleDC(&screen);
  CBitmap* old = memory.SelectObject(&bitmap);
  grid.Paint(&memory, CRect(0, 0, width, height), nullptr);
  if (corner != nullptr) *corner = memory.GetPixel(2, 2);
  memory.SelectObject(old);
}

}  // namespace

TEST(GridCore, AMillionRowsPaintOnlyTheCellsInView) {
  RecordingSource source;
  KcGridCore grid;
  grid.SetCellSource(&source);
  grid.SetRowCount(1000000);
  grid.SetColCount(40);
  grid.SetDefaultColWidth(100);
  grid.SetColCount(40);
  grid.SetTopRow(500000);
  COLORREF header = 0;
  // 300 pixels: header 18 + 16 rows (the last in part); 250 pixels: 3 columns.
  PaintInto(grid, 250, 300, &header);
  EXPECT_EQ(header, RGB(212, 208, 200));
  EXPECT_EQ(grid.GetRowsInView(300), 16);
  EXPECT_EQ(grid.GetLastVisibleCol(250), 3);
  EXPECT_EQ(grid.GetPaintedCellCount(), 17 * 3);
  EXPECT_EQ(source.asked.size(), 17u * 3u);
  EXPECT_TRUE(source.asked.count({0, 1}));
  EXPECT_TRUE(source.asked.count({500000, 3}));
  EXPECT_TRUE(source.asked.count({500015, 1}));
  EXPECT_FALSE(source.asked.count({500016, 1}));
  EXPECT_FALSE(source.asked.count({500000, 4}));
}

TEST(GridCore, KeysMoveTheCurrentCellAndKeepItInView) {
  KcGridCore grid;
  grid.SetRowCount(1000);
  grid.SetColCount(5);
  const int width = 250, height = 18 + 10 * 18;  // ten whole rows, two whole columns
  struct Step {
    UINT key;
    bool ctrl;
    long row, col, top, left;
  };
  const Step steps[] = {
      {VK_DOWN, false, 2, 1, 1, 1},      {VK_NEXT, false, 12, 1, 3, 1},    {VK_UP, false, 11, 1, 3, 1},
      {VK_PRIOR, false, 1, 1, 1, 1},     {VK_UP, false, 1, 1, 1, 1},       {VK_RIGHT, false, 1, 2, 1, 1},
      {VK_RIGHT, false, 1, 3, 1, 2},     {VK_END, true, 1000, 5, 991, 4},  {VK_DOWN, false, 1000, 5, 991, 4},
      {VK_HOME, true, 1, 1, 1, 1},       {VK_LEFT, false, 1, 1, 1, 1},
  };
  for (const Step& step : steps) {
    EXPECT_TRUE(grid.HandleKey(step.key, step.ctrl, width, height));
    EXPECT_EQ(grid.GetCurrentRow(), step.row) << step.key;
    EXPECT_EQ(grid.GetCurrentCol(), step.col) << step.key;
    EXPECT_EQ(grid.GetTopRow(), step.top) << step.key;
    EXPECT_EQ(grid.GetLeftCol(), step.left) << step.key;
  }
  EXPECT_FALSE(grid.HandleKey('A', false, width, height));
}

TEST(GridCore, TopRowAndLeftColumnStayInsideTheGrid) {
  KcGridCore grid;
  grid.SetTopRow(50);
  grid.SetLeftCol(-3);
  EXPECT_EQ(grid.GetTopRow(), 1);
  EXPECT_EQ(grid.GetLeftCol(), 1);
  grid.SetRowCount(10);
  grid.SetColCount(3);
  grid.SetTopRow(50);
  grid.SetLeftCol(9);
  EXPECT_EQ(grid.GetTopRow(), 10);
  EXPECT_EQ(grid.GetLeftCol(), 3);
  grid.SetRowCount(4);
  grid.SetColCount(0);
  EXPECT_EQ(grid.GetTopRow(), 4);
  EXPECT_EQ(grid.GetLeftCol(), 1);
  EXPECT_EQ(grid.GetColWidth(7), 0);
  grid.SetColWidth(7, 30);  // no such column: nothing changes
  // An empty grid paints its white background and asks for no cell.
  RecordingSource source;
  grid.SetCellSource(&source);
  PaintInto(grid, 100, 100);
  EXPECT_EQ(grid.GetPaintedCellCount(), 0);
  EXPECT_TRUE(source.asked.empty());
}
