// Tables: a row of two cells one unit wide hangs under the anchor by the
// alignment (W = 2 + s, the box 2 + 3s); the minimum width shares itself
// between the columns; table rows are grid rows and anything else fills a
// whole row.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "axl/world/table_obj.h"
#include "gpk/links/table_cell_obj.h"
#include "gpk/objects/brush_obj.h"
#include "gpk/objects/graphic_obj_list.h"
#include "gpk/props/field_variant.h"
#include "gpk/tests/collecting_context.h"
#include "gpk/tests/test_glyphs.h"

namespace KORVANE_FILE_NAMESPACE {

using gpk_test::CollectingContext;
using gpk_test::Ref;

// Returns the cell with the reference that new gave it; the caller releases it once the cell is in
// a list.
KcTableCellObj* UnitCell(KcGraphicCanvas* canvas) {
  auto* cell = new KcTableCellObj(canvas);
  KcGraphicObjDLP children;
  auto* box = new gpk_test::TestBox(canvas, KcWBox(0, 0, 1, 1));
  children.AddTail(box);
  // Drops the reference from new. From here until SetChildObjects the list alone has to keep the
  // box alive, so the release must not come before AddTail.
  box->Release();
  cell->SetChildObjects(&children);
  return cell;
}

// Builds from the inside out, cells into a row and the row into the table, then sends the settings
// as one group. The minimum width is in inches.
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
  // The settings go between this call and OnPropertiesComplete; the tests expect a table that is
  // laid out once the group is closed.
  table->OnPropertiesBegin(&context);
  KcFieldVariant value;
  // Serves the settings given as floats; the alignment is an integer and the location a point, so
  // these two fill the shared variant themselves.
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
    // With a spacing of zero the checks below could not tell 2 + 3s from 2 + s.
    ASSERT_GT(s, 0);
    CArray<double, double> widths;
    ASSERT_TRUE(table->LayoutTable(false, &widths, nullptr));
    ASSERT_EQ(widths.GetSize(), 2);
    // LayoutTable gives the column widths without the spacing: the two add up to 2, and one gap
    // between them makes 2 + s.
    EXPECT_NEAR(widths[0] + widths[1] + s, 2 + s, 1e-9);
    const KcWBox box = table->get_bbox();
    // Three gaps count here: before the first column, between the two and after the second.
    EXPECT_NEAR(box.width(), 2 + 3 * s, 1e-9) << alignment;
    // The alignment picks the part of the box that lies on the anchor: its left edge, its right
    // edge or its middle.
    const double expected = alignment == KcTableObj::AlignLeft    ? box.left()
                            : alignment == KcTableObj::AlignRight ? box.right()
                                                                  : (box.left() + box.right()) / 2;
    EXPECT_NEAR(expected, x, 1e-9) << alignment;
    // Whatever the alignment, the top edge lies at the anchor's height and the table extends down
    // from it.
    EXPECT_NEAR(box.top(), 0, 1e-9) << alignment;
  }
  // A minimum width of 10 without spacing: two columns of 5.
  double inch = 0;
  // Gives the world units in one inch. The minimum width is set in inches, so 10 / inch asks for
  // 10 world units: at 50 units to the inch it would be 0.2 inches.
  canvas->InchesToWorldDim(1, &inch, false);
  Ref<KcTableObj> wide = TwoCellTable(canvas, KcTableObj::AlignLeft, 0, 10 / inch);
  CArray<double, double> widths;
  ASSERT_TRUE(wide->LayoutTable(false, &widths, nullptr));
  EXPECT_NEAR(widths[0], 5, 1e-9);
  EXPECT_NEAR(widths[1], 5, 1e-9);
}

// The table's fill, the target of its fill-style group.
KcBrushObj* Fill(KcTableObj* table) {
  // The cast gives null where the interface is something other than a brush.
  return dynamic_cast<KcBrushObj*>(table->GetPropertyInterface(KcTableObj::FillStyleDispId));
}

// What a table reads back: each published property as text (the fill group
// as its foreground colour), the derived values, the laid-out flag and the
// box.
std::vector<std::string> Settings(KcTableObj* table) {
  std::vector<std::string> texts;
  // Walks the ids as one unbroken range. A property numbered between the two ends is compared
  // without further work; one outside them has to be added here.
  for (LONG dispId = KcTableObj::LocationDispId; dispId <= KcTableObj::ToolTipDispId; ++dispId) {
    KcFieldVariant value;
    CString text;
    if (dispId == KcTableObj::FillStyleDispId)
      text.Format("%06lx", static_cast<unsigned long>(Fill(table)->GetForegroundColor()));
    else if (!table->GetProperty(dispId, value) || !value.GetString(text))
      text = "?";
    // A property that cannot be read still gets its entry, as a question mark, so two tables'
    // lists stay in step.
    texts.push_back(std::to_string(dispId) + "=" + std::string(text));
  }
  const KcWBox box = table->get_bbox();
  // to_string writes six decimals, so smaller differences between two tables do not show.
  for (double number : {table->GetCellSpacingWorld(), table->GetCellPaddingWorld(), table->GetBorderWidth(),
                        box.left(), box.top(), box.width(), box.height()})
    texts.push_back(std::to_string(number));
  texts.push_back(table->IsLaidOut() ? "laid out" : "not laid out");
  return texts;
}

// Every setting away from its default, the table laid out.
Ref<KcTableObj> SetTable(KcGraphicCanvas* canvas) {
  // The spacing of 3 and the minimum width of 10 inches come from here and are not set again
  // below.
  Ref<KcTableObj> table = TwoCellTable(canvas, KcTableObj::AlignLeft, 3, 10);
  CollectingContext context;
  table->OnPropertiesBegin(&context);
  KcFieldVariant value;
  // Sends whatever the variant holds at that moment, so each value must be filled in just before
  // its call.
  auto set = [&](LONG dispId) { table->SetPropertyEx(&context, "Table", dispId, value); };
  value.SetPoint(KcWPoint(1, 2));
  set(KcTableObj::LocationDispId);
  value.SetFloat(4);
  set(KcTableObj::MinHeightDispId);
  value.SetFloat(2);
  set(KcTableObj::BorderWidthDispId);
  value.SetFloat(0.5);
  set(KcTableObj::CellPaddingDispId);
  value.SetInt(KcTableObj::BorderSimple);
  set(KcTableObj::BorderTypeDispId);
  value.SetColor(0x112233);
  set(KcTableObj::BorderColorDispId);
  value.SetColor(0x445566);
  set(KcTableObj::BevelShadowColorDispId);
  value.SetColor(0x778899);
  set(KcTableObj::BevelHighlightColorDispId);
  value.SetString("Orders");
  set(KcTableObj::ToolTipDispId);
  // The fill is a group with a brush behind it, so its colour is set on the brush and not through
  // SetPropertyEx.
  Fill(table)->SetForegroundColor(0x00FF00);
  table->OnPropertiesComplete(&context);
  // Visibility changes after the group is closed, and the test that uses this table still requires
  // it to be laid out.
  value.SetBoolean(false);
  set(KcTableObj::VisibleDispId);
  return table;
}

TEST(Table, ACopyIsEqualAndIndependent) {
  Ref<KcGraphicCanvas> canvas = gpk_test::MakeTestCanvas(400, 400);
  Ref<KcTableObj> table = SetTable(canvas);
  const std::vector<std::string> settings = Settings(table);
  Ref<KcTableObj> fresh(new KcTableObj(canvas));
  ASSERT_TRUE(table->IsLaidOut());
  // If these settings matched those of a new table, a copy that took over nothing would pass the
  // comparisons below.
  ASSERT_NE(settings, Settings(fresh));

  Ref<KcTableObj> copy(new KcTableObj(*table));
  EXPECT_EQ(Settings(copy), settings);
  EXPECT_EQ(copy->GetCanvas(), table->GetCanvas());
  // The children stay behind, although the box and the laid-out flag are equal: the copy takes
  // these values over and does not get them from a layout of its own.
  EXPECT_TRUE(copy->GetObjects() == nullptr || copy->GetObjects()->IsEmpty());

  Ref<KcTableObj> assigned(new KcTableObj(canvas));
  *assigned = *table;
  EXPECT_EQ(Settings(assigned), settings);

  // Changing either copy leaves the original as it was.
  CollectingContext context;
  // Both ways of copying go through the same changes, one table after the other.
  for (KcTableObj* changed : {copy.get(), assigned.get()}) {
    changed->OnPropertiesBegin(&context);
    KcFieldVariant value;
    value.SetInt(KcTableObj::AlignRight);
    changed->SetPropertyEx(&context, "Table", KcTableObj::HorzAlignDispId, value);
    value.SetColor(0x010101);
    changed->SetPropertyEx(&context, "Table", KcTableObj::BorderColorDispId, value);
    value.SetString("Copy");
    changed->SetPropertyEx(&context, "Table", KcTableObj::ToolTipDispId, value);
    // The brush is the part most easily shared by mistake: a copy pointing at the original's brush
    // would recolour it here and fail the last comparison.
    Fill(changed)->SetForegroundColor(0x0000FF);
    changed->OnPropertiesComplete(&context);
    EXPECT_NE(Settings(changed), settings);
  }
  // Compares the full list again, so a change that leaked into any listed setting shows, not just
  // into the four changed above.
  EXPECT_EQ(Settings(table), settings);
}

}  // namespace
