// Table rows and cells: measuring columns, placing cells with spans and
// occupied columns, the cells' properties; the table locator in fixed and
// free row height, driven through the passes of a data set.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "gpk/links/table_cell_obj.h"
#include "gpk/links/table_locator.h"
#include "gpk/objects/graphic_obj_list.h"
#include "gpk/props/field_variant.h"
#include "gpk/props/property_info.h"
#include "gpk/tests/collecting_context.h"
#include "gpk/tests/locator_pass_driver.h"
#include "gpk/tests/test_glyphs.h"

namespace KORVANE_FILE_NAMESPACE {

using gpk_test::CollectingContext;
using gpk_test::LocatorPassDriver;
using gpk_test::Ref;
using Widths = CArray<double, double>;

// A cell whose content is a box `width` by `height` world units, with the
// given column span.
template <class Cell = KcTableCellObj>
Cell* MakeCell(KcGraphicCanvas* canvas, double width, double height, int span = 1) {
  // The caller gets the reference the cell was created with; MakeRow or a Ref has to take it over.
  auto* cell = new Cell(canvas);
  KcGraphicObjDLP children;
  // The box starts away from the origin, so a placement test passes only if the cell really moves
  // its content. Only the width and height matter for measuring.
  auto* box = new gpk_test::TestBox(canvas, KcWBox(10, 10, 10 + width, 10 + height));
  children.AddTail(box);
  // The child list keeps the box alive from here on, so the creation reference is given up.
  box->Release();
  cell->SetChildObjects(&children);
  CollectingContext context;
  cell->OnPropertiesBegin(&context);
  KcFieldVariant value;
  value.SetInt(span);
  cell->SetPropertyEx(&context, "Cell", KcTableCellObj::ColumnSpanDispId, value);
  cell->OnPropertiesComplete(&context);
  return cell;
}

// Takes over the reference of every cell passed in: the list holds the cells and the creation
// references are released. A caller may keep a raw cell pointer, but only for as long as the row
// lives.
template <class Row = KcTableRowObj>
Row* MakeRow(KcGraphicCanvas* canvas, const std::vector<KcGraphicObj*>& cells) {
  auto* row = new Row(canvas);
  KcGraphicObjDLP children;
  for (KcGraphicObj* cell : cells) {
    children.AddTail(cell);
    cell->Release();
  }
  row->SetChildObjects(&children);
  CollectingContext context;
  row->OnPropertiesBegin(&context);
  row->OnPropertiesComplete(&context);
  return row;
}

std::vector<double> Values(const Widths& widths) {
  std::vector<double> values;
  for (INT_PTR i = 0; i < widths.GetSize(); ++i) values.push_back(widths[i]);
  return values;
}

TEST(TableRowTest, MeasuresColumns) {
  Ref<KcGraphicCanvas> canvas = gpk_test::MakeTestCanvas(400, 400);
  Ref<KcTableRowObj> row(MakeRow(canvas, {MakeCell(canvas, 1, 1), MakeCell(canvas, 2, 3),
                                          MakeCell(canvas, 3, 2)}));
  EXPECT_EQ(row->GetColumnCount(), 3);
  Widths widths;
  double height = 0;
  // The 0.1 is added on both sides of the content: a width of 1 becomes 1.2, and the tallest cell,
  // 3 high, gives a row height of 3.2. The empty width array grows to one entry per column.
  EXPECT_EQ(row->GetCellSizes(0.1, nullptr, widths, height), 3);
  const std::vector<double> expected = {1.2, 2.2, 3.2};
  const std::vector<double> measured = Values(widths);
  ASSERT_EQ(measured.size(), 3u);
  for (size_t i = 0; i < 3; ++i) EXPECT_NEAR(measured[i], expected[i], 1e-12);
  EXPECT_NEAR(height, 3.2, 1e-12);

  // A two-column cell needing 4 over two columns of 1 widens each by 1.
  Ref<KcTableRowObj> wide(MakeRow(canvas, {MakeCell(canvas, 4, 1, 2)}));
  Widths two;
  two.Add(1);
  two.Add(1);
  // Widths already in the array count: the columns offer 1 + 1, the cell needs 4, and the missing
  // 2 is split evenly. The result is 1 although the cell spans two columns.
  EXPECT_EQ(wide->GetCellSizes(0, nullptr, two, height), 1);
  EXPECT_EQ(Values(two), (std::vector<double>{2, 2}));

  // Occupied column 0: the first child starts at column 1.
  Ref<KcTableRowObj> shifted(MakeRow(canvas, {MakeCell(canvas, 5, 1)}));
  CUIntArray occupied;
  occupied.Add(0);
  Widths three;
  // The occupied array lists column indexes, not flags. Column 0 is skipped and gets width 0 in
  // the grown array, and the result counts it, so one cell gives 2.
  EXPECT_EQ(shifted->GetCellSizes(0, &occupied, three, height), 2);
  EXPECT_EQ(Values(three), (std::vector<double>{0, 5}));
  // The same occupied columns must be passed as for measuring, or the cell would land in column 0.
  // As that column is 0 wide, column 1 also begins at 0 and the cell reaches from 0 to 5.
  shifted->PositionCells(0, 100, 0, three, Widths(), &occupied, 0, 0);
  KcTableCellObj* cell = static_cast<KcTableCellObj*>(shifted->GetObjects()->GetHead());
  EXPECT_DOUBLE_EQ(cell->get_bbox().left(), 0);
  EXPECT_DOUBLE_EQ(cell->get_bbox().right(), 5);
}

TEST(TableRowTest, PlacesCellsAndStaysInsideTheGrid) {
  Ref<KcGraphicCanvas> canvas = gpk_test::MakeTestCanvas(400, 400);
  auto* spanning = MakeCell(canvas, 3, 1, 2);
  Ref<KcTableRowObj> row(MakeRow(canvas, {MakeCell(canvas, 1, 1), spanning}));
  Widths widths;
  double height = 0;
  row->GetCellSizes(0, nullptr, widths, height);
  Widths heights;
  heights.Add(height);
  row->PositionCells(10, 50, 0, widths, heights, nullptr, 0.5, 0);
  EXPECT_TRUE(row->IsPositioned());
  const KcWBox& placed = spanning->get_bbox();
  // The row starts at 10, the first column is 1 wide and the gap is 0.5, so the second cell starts
  // at 11.5.
  EXPECT_DOUBLE_EQ(placed.left(), 11.5);
  // A spanning cell also covers the gap between its columns, hence the extra 0.5.
  EXPECT_DOUBLE_EQ(placed.right(), 11.5 + widths[1] + 0.5 + widths[2]);
  EXPECT_DOUBLE_EQ(placed.top(), 50);
  // World y grows upwards, so a row 1 high with its top at 50 ends at 49.
  EXPECT_DOUBLE_EQ(placed.bottom(), 49);
  EXPECT_DOUBLE_EQ(row->get_bbox().right(), placed.right());
  // Gathering boxes (as a locator does before drawing) keeps the placement.
  const KcWBox rowBox = row->get_bbox();
  EXPECT_EQ(row->UpdateCompositeBox(), 1);
  EXPECT_EQ(row->get_bbox(), rowBox);
  EXPECT_DOUBLE_EQ(spanning->get_bbox().right(), placed.right());

  // Spans past the widths and heights given, and a row index beyond them:
  // nothing is read outside the arrays.
  Ref<KcTableRowObj> tall(MakeRow(canvas, {MakeCell(canvas, 1, 1, 9)}));
  // MakeCell sets just the column span, so the row span is added afterwards, through the row's
  // child list and without a property context.
  static_cast<KcTableCellObj*>(tall->GetObjects()->GetHead())->OnPropertiesBegin(nullptr);
  KcFieldVariant rows;
  rows.SetInt(7);
  static_cast<KcTableCellObj*>(tall->GetObjects()->GetHead())
      ->SetPropertyEx(nullptr, "Cell", KcTableCellObj::RowSpanDispId, rows);
  Widths one;
  one.Add(2);
  tall->PositionCells(0, 10, 3, one, heights, nullptr, 0, 0);
  // Of the nine spanned columns only one has a width, so the cell ends at 0 + 2.
  EXPECT_DOUBLE_EQ(tall->get_bbox().right(), 2);
}

TEST(TableCellTest, ContentPlacement) {
  Ref<KcGraphicCanvas> canvas = gpk_test::MakeTestCanvas(400, 400);
  Ref<KcTableCellObj> empty(new KcTableCellObj(canvas));
  CollectingContext context;
  KcFieldVariant value;
  empty->OnPropertiesBegin(&context);
  value.SetFloat(1);
  empty->SetPropertyEx(&context, "Cell", KcTableCellObj::MinWidthDispId, value);
  value.SetFloat(0.5);
  empty->SetPropertyEx(&context, "Cell", KcTableCellObj::MinHeightDispId, value);
  empty->OnPropertiesComplete(&context);
  double perInch = 0;
  canvas->InchesToWorldDim(1, &perInch, false);
  KcWBox content;
  // Without content the result is false, yet the rectangle is still filled with the minimum size.
  // The minimums are given in inches and come back in world units.
  EXPECT_FALSE(empty->GetContentRect(content, true));
  EXPECT_EQ(content, KcWBox(0, 0, perInch, 0.5 * perInch));

  struct Case {
    int horizontal;
    int vertical;
    double inset;
    KcWBox expected;  // where the 1 x 1 content lands in the box (0, 0)-(3, 2)
  };
  // In the first case 3 - 1 leaves 2 across and 2 - 1 leaves 1 upwards; half of each puts the
  // corner at (1, 0.5). In the second, the inset of 0.25 is taken from the left edge and from the
  // top at 2, so the content stands from y 0.75 to 1.75. In the last, 5 is cut to 1, half of the
  // height 2.
  const Case cases[] = {
      {KcTableCellObj::AlignCenter, KcTableCellObj::AlignMiddle, 0, KcWBox(1, 0.5, 2, 1.5)},
      {KcTableCellObj::AlignLeft, KcTableCellObj::AlignTop, 0.25, KcWBox(0.25, 0.75, 1.25, 1.75)},
      {KcTableCellObj::AlignRight, KcTableCellObj::AlignBottom, 0.25, KcWBox(1.75, 0.25, 2.75, 1.25)},
      // An inset beyond half the height is limited to it.
      {KcTableCellObj::AlignLeft, KcTableCellObj::AlignBottom, 5, KcWBox(1, 1, 2, 2)},
  };
  for (const Case& c : cases) {
    Ref<KcTableCellObj> cell(MakeCell(canvas, 1, 1));
    EXPECT_TRUE(cell->SetHorzAlignment(c.horizontal));
    EXPECT_TRUE(cell->SetVertAlignment(c.vertical));
    cell->SetCellRect(KcWBox(0, 0, 3, 2), c.inset);
    EXPECT_EQ(cell->GetObjects()->GetHead()->get_bbox(), c.expected) << c.horizontal << c.vertical;
    // Alignment and inset move only the content; the cell itself keeps the whole rectangle.
    EXPECT_EQ(cell->get_bbox(), KcWBox(0, 0, 3, 2));
    EXPECT_TRUE(cell->IsCellRectSet());
  }
  EXPECT_FALSE(empty->SetBorderType(3));
}

TEST(TableCellTest, SpansAreAtLeastOne) {
  struct Case {
    int value;
    int span;
    const char* message;  // the report's start, or empty
  };
  // A negative span is clipped to 0 with a warning and then raised to 1 without a second report,
  // while a plain 0 is an error. Values above 32767 are held at that limit.
  const Case cases[] = {
      {3, 3, ""},
      {0, 1, "Error: Cannot set Cell.ColumnSpan to 0"},
      {-2, 1, "Warning: Clipping negative value for property 'Cell.ColumnSpan' to 0"},
      {40000, 32767, "Error: Cannot set Cell.ColumnSpan to 40000"},
  };
  for (const Case& c : cases) {
    Ref<KcTableCellObj> cell(new KcTableCellObj(nullptr));
    CollectingContext context;
    KcFieldVariant value;
    value.SetInt(c.value);
    // A corrected value still counts as set, so the call returns true even where it reports an
    // error.
    EXPECT_TRUE(cell->SetPropertyEx(&context, "Cell", KcTableCellObj::ColumnSpanDispId, value));
    EXPECT_EQ(cell->GetColumnSpan(), c.span) << c.value;
    // Both lists are joined so that the check does not depend on which of them a report lands in.
    std::vector<std::string> reports = context.errors;
    reports.insert(reports.end(), context.warnings.begin(), context.warnings.end());
    if (*c.message == '\0') {
      EXPECT_TRUE(reports.empty());
    } else {
      ASSERT_EQ(reports.size(), 1u) << c.value;
      EXPECT_EQ(reports[0].rfind(c.message, 0), 0u) << reports[0];
    }
  }
  Ref<KcTableCellObj> cell(new KcTableCellObj(nullptr));
  CollectingContext context;
  KcFieldVariant value;
  value.SetInt(5);
  EXPECT_FALSE(cell->SetPropertyEx(&context, "Cell", KcTableCellObj::BorderTypeDispId, value));
  // The fill does not take a plain value; it is reached through its own property interface, as
  // checked below.
  EXPECT_FALSE(cell->SetPropertyEx(&context, "Cell", KcTableCellObj::CellFillDispId, value));
  EXPECT_FALSE(cell->SetPropertyEx(&context, "Cell", 40, value));
  EXPECT_NE(cell->GetPropertyInterface(KcTableCellObj::CellFillDispId), nullptr);
}

// Equal totals arise in different ways. The table row counts its own cell by its span and the
// crosstab cell as one, 3 + 1; the crosstab row does the reverse, 1 + 3. Two crosstab cells
// spanning 2 each give 2 + 2.
TEST(TableRowTest, CrosstabRowsCountOnlyTheirOwnCells) {
  Ref<KcGraphicCanvas> canvas = gpk_test::MakeTestCanvas(400, 400);
  Ref<KcTableRowObj> table(MakeRow(canvas, {MakeCell(canvas, 1, 1, 3),
                                            MakeCell<KcCrosstabCellObj>(canvas, 1, 1, 3)}));
  EXPECT_EQ(table->GetColumnCount(), 4);
  Ref<KcCrosstabRowObj> crosstab(MakeRow<KcCrosstabRowObj>(
      canvas, {MakeCell(canvas, 1, 1, 3), MakeCell<KcCrosstabCellObj>(canvas, 1, 1, 3)}));
  EXPECT_EQ(crosstab->GetColumnCount(), 4);
  Ref<KcCrosstabRowObj> both(MakeRow<KcCrosstabRowObj>(
      canvas, {MakeCell<KcCrosstabCellObj>(canvas, 1, 1, 2), MakeCell<KcCrosstabCellObj>(canvas, 1, 1, 2)}));
  EXPECT_EQ(both->GetColumnCount(), 4);
}

double Points(double inches) { return inches * 72; }

TEST(TableLocatorTest, FixedRowHeight) {
  Ref<KcGraphicCanvas> canvas = gpk_test::MakeTestCanvas(400, 400);
  Ref<KcTableLocator> table(new KcTableLocator(canvas));
  CollectingContext context;
  LocatorPassDriver driver(context, 100);
  driver.SetDrawingLocator(table);
  driver.AddRows({{1}, {2}, {3}});
  driver.RunInit(nullptr);
  // Row centres in points below the origin: rows are 10 high with a gap of 2, so the first centre
  // is at -5 and each next one 12 lower. The values in the rows play no part.
  const double expected[] = {-5, -17, -29};
  for (int i = 0; i < 3; ++i) {
    auto* placed = static_cast<const KcSTTransform*>(driver.Rows()[i].item->GetTransform());
    EXPECT_NEAR(Points(placed->GetYTranslation()), expected[i], 1e-9);
  }
  double perInch = 0;
  canvas->InchesToWorldDim(1, &perInch, false);
  // Three rows and two gaps: 3 * 10 + 2 * 2 = 34. The extent is in world units, so it is brought
  // back to inches and then to points.
  EXPECT_NEAR(table->GetExtent().height() / perInch * 72, 34, 1e-9);
  // The extent counts towards the locator's box.
  EXPECT_EQ(table->UpdateCompositeBox(), 1);
  EXPECT_NEAR(table->get_bbox().height() / perInch * 72, 34, 1e-9);

  // A second run on the same locator must start afresh: one row has no gap, so the extent is 10
  // and nothing of the earlier 34 remains.
  driver.Clear();
  driver.AddRows({{1}});
  driver.RunInit(nullptr);
  EXPECT_NEAR(table->GetExtent().height() / perInch * 72, 10, 1e-9);
}

TEST(TableLocatorTest, FreeRowHeight) {
  Ref<KcGraphicCanvas> canvas = gpk_test::MakeTestCanvas(600, 600);
  Ref<KcTableLocator> table(new KcTableLocator(canvas));
  CollectingContext context;
  KcFieldVariant value;
  value.SetBoolean(false);
  ASSERT_TRUE(table->SetPropertyEx(&context, "T", KcTableLocator::FixedRowHeightDispId, value));
  value.SetFloat(0.1);
  ASSERT_TRUE(table->SetPropertyEx(&context, "T", KcTableLocator::RowSpacingDispId, value));
  LocatorPassDriver driver(context, 100);
  driver.SetDrawingLocator(table);
  driver.AddRows({{1}, {2}, {0.25}, {0.5}});
  driver.RunInit(nullptr);
  // The third row is hidden: the stacking passes over it.
  static_cast<KcLLItem*>(driver.Rows()[2].item)->SetHiddenState(true);
  // Free rows take their height from the objects, which exist only from this pass on. The hidden
  // state therefore has to be set before it, but after the init pass that made the items.
  driver.RunCreate([&](int, gpk_test::DriverRow& row) {
    // Each row's object is centred on its origin.
    KcWBox box(0, row.values[0] / 2, 1, -row.values[0] / 2);
    context.TransformToWorld(canvas, &box, &box, false);
    return LocatorPassDriver::Bound(new gpk_test::TestBox(canvas, box));
  });
  // Centres in inches with a gap of 0.1. Row 0 is 1 high, so its centre is at -0.5; row 1 spans
  // -1.1 to -3.1; row 3 starts at -3.2 and is 0.5 high, which gives -3.45. The 0 for the hidden
  // row is a filler that the loop skips.
  const double expected[] = {-0.5, -2.1, 0, -3.45};
  for (int i : {0, 1, 3}) {
    auto* placed = static_cast<const KcSTTransform*>(driver.Rows()[i].item->GetTransform());
    EXPECT_NEAR(placed->GetYTranslation(), expected[i], 1e-9) << i;
  }
  // The objects moved with their items: each stands centred on its row.
  double perInch = 0;
  canvas->InchesToWorldDim(1, &perInch, false);
  const KcWBox& second = driver.Rows()[1].item->GetItemObj()->get_bbox();
  EXPECT_NEAR(second.top() / perInch, -1.1, 1e-9);
  EXPECT_NEAR(second.bottom() / perInch, -3.1, 1e-9);
  // Without fixed rows the extent does not count.
  table->UpdateCompositeBox();
  EXPECT_NEAR(table->get_bbox().top() / perInch, 0, 1e-9);
}

TEST(TableLocatorTest, Properties) {
  Ref<KcTableLocator> table(new KcTableLocator(nullptr));
  CollectingContext context;
  KcFieldVariant value;
  value.SetFloat(-1);
  // A negative height is accepted but clipped to 0, with exactly one report.
  EXPECT_TRUE(table->SetPropertyEx(&context, "T", KcTableLocator::RowHeightDispId, value));
  EXPECT_DOUBLE_EQ(table->GetRowHeight(), 0);
  EXPECT_EQ(context.warnings.size() + context.errors.size(), 1u);
  EXPECT_FALSE(table->SetPropertyEx(&context, "T", 4, value));
  KcPropertyInfoDLP list;
  EXPECT_TRUE(table->GetPropertyInfo(&list));
  EXPECT_EQ(list.GetCount(), 3);
}

}  // namespace
