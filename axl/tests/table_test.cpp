// Tables: a row of two cells one unit wide hangs under the anchor by the
// alignment (W = 2 + s, the box 2 + 3s); the minimum width shares itself
// between the columns; table rows are grid rows and anything else fills a
// whole row.
#include <gtest/gtest.h>

#include <vector>

#include "axl/world/table_obj.h"
#include "gpk/links/table_cell_obj.h"
#include "gpk/objects/graphic_obj_list.h"
#include "gpk/props/field_variant.h"
#include "gpk/tests/collecting_context.h"
#include "gpk/tests/test_glyphs.h"

namespace KORVANE_FILE_NAMESPACE {

using gpk_test::CollectingContext;
using gpk_test::Ref;

KcTableCellObj* UnitCell(KcGraphicCanvas* canvas) {
  auto* cell = new KcTableCellObj(canvas);
  KcGraphicObjDLP children;
  auto* box = new gpk_test::TestBox(canvas, KcWBox(0, 0, 1, 1));
  children.AddTail(box);
  box->Release();
  cell->SetChildObjects(&children);
  return cell;
}

Ref<KcTableObj> TwoCellTable(KcGraphicCanvas* canvas, int alignment, double spacing, double minimumWidth) {
  Ref<KcTableObj> table(new KcTableObj(canvas));
  auto* row = new KcTableRowObj(canvas);
  KcGraphicObjDLP cells;
  for (int i = 0; i < 2; ++i) {
    KcTableCellObj* cell = UnitCell(canvas);
    cells.AddTail(cell);
    cell->Release();
  }
  row->SetChildObjects(&cells);
  KcGraphicObjDLP rows;
  rows.AddTail(row);
  row->Release();
  table->SetChildObjects(&rows);
  CollectingContext context;
  table->OnPropertiesBegin(&context);
  KcFieldVariant value;
  auto set = [&](LONG dispId, double number) {
    value.SetFloat(number);
    table->SetPropertyEx(&context, "Table", dispId, value);
  };
  value.SetInt(alignment);
  table->SetPropertyEx(&context, "Table", KcTableObj::HorzAlignDispId, value);
  value.SetPoint(KcWPoint(0, 0));
  table->SetPropertyEx(&context, "Table", KcTableObj::LocationDispId, value);
  set(KcTableObj::CellSpacingDispId, spacing);
  set(KcTableObj::CellPaddingDispId, 0);
  set(KcTableObj::MinWidthDispId, minimumWidth);
  table->OnPropertiesComplete(&context);
  return table;
}

TEST(Table, TwoColumnsHangUnderTheAnchor) {
  Ref<KcGraphicCanvas> canvas = gpk_test::MakeTestCanvas(400, 400);
  const double x = 0;
  for (int alignment : {KcTableObj::AlignLeft, KcTableObj::AlignCenter, KcTableObj::AlignRight}) {
    Ref<KcTableObj> table = TwoCellTable(canvas, alignment, 3, 0);
    ASSERT_TRUE(table->IsLaidOut());
    const double s = table->GetCellSpacingWorld();
    ASSERT_GT(s, 0);
    CArray<double, double> widths;
    ASSERT_TRUE(table->LayoutTable(false, &widths, nullptr));
    ASSERT_EQ(widths.GetSize(), 2);
    EXPECT_NEAR(widths[0] + widths[1] + s, 2 + s, 1e-9);
    const KcWBox box = table->get_bbox();
    EXPECT_NEAR(box.width(), 2 + 3 * s, 1e-9) << alignment;
    const double expected = alignment == KcTableObj::AlignLeft    ? box.left()
                            : alignment == KcTableObj::AlignRight ? box.right()
                                                                  : (box.left() + box.right()) / 2;
    EXPECT_NEAR(expected, x, 1e-9) << alignment;
    EXPECT_NEAR(box.top(), 0, 1e-9) << alignment;
  }
  // A minimum width of 10 without spacing: two columns of 5.
  double inch = 0;
  canvas->InchesToWorldDim(1, &inch, false);
  Ref<KcTableObj> wide = TwoCellTable(canvas, KcTableObj::AlignLeft, 0, 10 / inch);
  CArray<double, double> widths;
  ASSERT_TRUE(wide->LayoutTable(false, &widths, nullptr));
  EXPECT_NEAR(widths[0], 5, 1e-9);
  EXPECT_NEAR(widths[1], 5, 1e-9);
}

}  // namespace
