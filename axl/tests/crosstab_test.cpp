// Crosstabs: gathering rows, spans, stretching to the minimum size, the
// alignment under the anchor, border widths snapped to device pixels, the
// refused property values; and a picture of a bevelled crosstab with a
// spanning header, compared with its golden with a tolerance.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "axl/stmts/axl_stmt.h"
#include "axl/stmts/create_method.h"
#include "axl/tests/golden_picture.h"
#include "axl/tests/test_host.h"
#include "axl/world/crosstab_obj.h"
#include "axl/world/data_set_obj.h"
#include "axl/world/query_obj.h"
#include "axl/world/viewer_state.h"
#include "gpk/canvas/std_canvas.h"
#include "gpk/links/table_cell_obj.h"
#include "gpk/objects/brush_obj.h"
#include "gpk/objects/composite_obj.h"
#include "gpk/objects/graphic_obj_list.h"
#include "gpk/props/field_variant.h"
#include "gpk/tests/collecting_context.h"
#include "gpk/tests/std_canvas_test_host.h"
#include "gpk/tests/test_glyphs.h"
#include "platform/afx/win_app.h"
#include "platform/gdi/image_files.h"
#include "platform/kernel/tests/scoped_test_folder.h"

namespace KORVANE_FILE_NAMESPACE {

using gpk_test::CollectingContext;
using gpk_test::Ref;
using Sizes = CArray<double, double>;

// Builds crosstabs from plain coloured boxes, checks the computed geometry and row order, and
// finally paints two of them for comparison with stored pictures. MakeCell feeds MakeRow, which
// feeds MakeCrosstab; each sets its children first and then its properties between
// OnPropertiesBegin and OnPropertiesComplete, after which the crosstab is laid out. Every step
// gives up its caller's reference to the children it receives, so a test may keep using a cell
// pointer while the crosstab lives but must not release it. Vertical world coordinates grow
// upwards, so a later row has smaller ones.
KcCrosstabCellObj* MakeCell(KcGraphicCanvas* canvas, double width, double height, int columnSpan = 1,
                            int rowSpan = 1, COLORREF fill = RGB(200, 200, 200)) {
  auto* cell = new KcCrosstabCellObj(canvas);
  KcGraphicObjDLP children;
  // The box starts at (10, 10), away from where any cell belongs, so the positions checked later
  // can only come from the layout moving it.
  auto* box = new gpk_test::TestBox(canvas, KcWBox(10, 10, 10 + width, 10 + height), fill);
  children.AddTail(box);
  // The list holds its own reference; without it the box would be gone before SetChildObjects sees
  // it.
  box->Release();
  cell->SetChildObjects(&children);
  CollectingContext context;
  cell->OnPropertiesBegin(&context);
  KcFieldVariant value;
  value.SetInt(columnSpan);
  cell->SetPropertyEx(&context, "Cell", KcTableCellObj::ColumnSpanDispId, value);
  value.SetInt(rowSpan);
  cell->SetPropertyEx(&context, "Cell", KcTableCellObj::RowSpanDispId, value);
  cell->OnPropertiesComplete(&context);
  return cell;
}

// Takes over the caller's reference to each cell, which lets cells be made inline in the argument.
// Their order is the column order, apart from columns already taken by a cell spanning down from
// above.
KcCrosstabRowObj* MakeRow(KcGraphicCanvas* canvas, const std::vector<KcGraphicObj*>& cells) {
  auto* row = new KcCrosstabRowObj(canvas);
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

using Setter = std::function<void(KcCrosstabObj*, CollectingContext&)>;

// The result of SetPropertyEx is dropped, so a caller that expects a refusal or a correction has
// to look at the context's errors or read the property back.
void SetFloat(KcCrosstabObj* crosstab, CollectingContext& context, LONG dispId, double number) {
  KcFieldVariant value;
  value.SetFloat(number);
  crosstab->SetPropertyEx(&context, "Crosstab", dispId, value);
}

// A crosstab of the rows, with spacing and padding 0 unless `set` says
// otherwise.
Ref<KcCrosstabObj> MakeCrosstab(KcGraphicCanvas* canvas, const std::vector<KcGraphicObj*>& rows,
                                const Setter& set = nullptr) {
  Ref<KcCrosstabObj> crosstab(new KcCrosstabObj(canvas));
  KcGraphicObjDLP children;
  for (KcGraphicObj* row : rows) {
    children.AddTail(row);
    row->Release();
  }
  crosstab->SetChildObjects(&children);
  CollectingContext context;
  crosstab->OnPropertiesBegin(&context);
  // The zeros go in before `set` runs, so a value given there replaces them, and both are in place
  // before completion lays the table out.
  SetFloat(crosstab, context, KcCrosstabObj::CellSpacingDispId, 0);
  SetFloat(crosstab, context, KcCrosstabObj::CellPaddingDispId, 0);
  if (set) set(crosstab, context);
  crosstab->OnPropertiesComplete(&context);
  return crosstab;
}

// Gives the world units in one inch. Locations and minimum widths are set in inches while bounding
// boxes are in world units, so expected positions are multiplied by this.
double PerInch(KcGraphicCanvas* canvas) {
  double world = 0;
  canvas->InchesToWorldDim(1, &world, false);
  return world;
}

TEST(Crosstab, WithoutRowsItIsNotLaidOut) {
  Ref<KcGraphicCanvas> canvas = gpk_test::MakeTestCanvas(400, 400);
  auto* hidden = MakeRow(canvas, {MakeCell(canvas, 10, 10)});
  // A hidden row counts as no row at all, so this crosstab behaves like the one without children
  // below.
  hidden->SetVisible(false, false);
  Ref<KcCrosstabObj> crosstab = MakeCrosstab(canvas, {hidden});
  EXPECT_FALSE(crosstab->IsLaidOut());
  // Either size array may be null when the caller does not want it; without rows the call returns
  // false.
  EXPECT_FALSE(crosstab->LayoutTable(false, nullptr, nullptr));
  Ref<KcCrosstabObj> empty = MakeCrosstab(canvas, {});
  EXPECT_FALSE(empty->IsLaidOut());
}

TEST(Crosstab, ARowAndColumnSpanningCellMovesTheNextRowRight) {
  Ref<KcGraphicCanvas> canvas = gpk_test::MakeTestCanvas(400, 400);
  // This cell takes columns 0 and 1 in both rows, and `beside` takes column 2. In the second row
  // the first free column is therefore 2, so `below` lands there although it is the row's only
  // cell.
  auto* spanning = MakeCell(canvas, 20, 10, 2, 2);
  auto* beside = MakeCell(canvas, 10, 10);
  auto* below = MakeCell(canvas, 10, 10);
  Ref<KcCrosstabObj> crosstab = MakeCrosstab(
      canvas, {MakeRow(canvas, {spanning, beside}), MakeRow(canvas, {below})},
      [](KcCrosstabObj* c, CollectingContext& context) {
        KcFieldVariant value;
        value.SetInt(KcCrosstabObj::AlignLeft);
        c->SetPropertyEx(&context, "Crosstab", KcCrosstabObj::HorzAlignDispId, value);
      });
  ASSERT_TRUE(crosstab->IsLaidOut());
  Sizes widths;
  Sizes heights;
  ASSERT_TRUE(crosstab->LayoutTable(false, &widths, &heights));
  ASSERT_EQ(widths.GetSize(), 3);
  // Only the sum is fixed by the spanning cell. How the 20 is divided between its two columns is
  // left open.
  EXPECT_DOUBLE_EQ(widths[0] + widths[1], 20);
  EXPECT_DOUBLE_EQ(widths[2], 10);
  ASSERT_EQ(heights.GetSize(), 2);
  // The cell of the second row stands in the third column, under its
  // neighbour above; the spanning cell reaches down over both rows.
  EXPECT_DOUBLE_EQ(below->get_bbox().left(), beside->get_bbox().left());
  // The edges touch exactly because MakeCrosstab sets spacing and padding to 0.
  EXPECT_DOUBLE_EQ(below->get_bbox().top(), beside->get_bbox().bottom());
  EXPECT_DOUBLE_EQ(spanning->get_bbox().bottom(), below->get_bbox().bottom());
  EXPECT_DOUBLE_EQ(spanning->get_bbox().width(), 20);
}

TEST(Crosstab, PlacementByTable) {
  Ref<KcGraphicCanvas> canvas = gpk_test::MakeTestCanvas(400, 400);
  const double inch = PerInch(canvas);
  struct Case {
    const char* name;
    int alignment;
    double minimumWidth;  // inches
    double spacing;       // points
  };
  // Two columns of 10 under the anchor (1, 2) inches.
  const Case cases[] = {
      {"left", KcCrosstabObj::AlignLeft, 0, 0},
      {"right", KcCrosstabObj::AlignRight, 0, 0},
      {"centre", KcCrosstabObj::AlignCenter, 0, 0},
      {"left with spacing", KcCrosstabObj::AlignLeft, 0, 3},
      {"right with spacing", KcCrosstabObj::AlignRight, 0, 3},
      {"centre with spacing", KcCrosstabObj::AlignCenter, 0, 3},
      {"minimum width", KcCrosstabObj::AlignLeft, 0.5, 0},
      {"minimum width with spacing", KcCrosstabObj::AlignRight, 0.5, 3},
  };
  for (const Case& c : cases) {
    auto* first = MakeCell(canvas, 10, 10);
    auto* second = MakeCell(canvas, 10, 10);
    Ref<KcCrosstabObj> crosstab = MakeCrosstab(
        canvas, {MakeRow(canvas, {first, second})}, [&](KcCrosstabObj* x, CollectingContext& context) {
          KcFieldVariant value;
          value.SetInt(c.alignment);
          x->SetPropertyEx(&context, "Crosstab", KcCrosstabObj::HorzAlignDispId, value);
          value.SetPoint(KcWPoint(1, 2));
          x->SetPropertyEx(&context, "Crosstab", KcCrosstabObj::LocationDispId, value);
          SetFloat(x, context, KcCrosstabObj::MinWidthDispId, c.minimumWidth);
          SetFloat(x, context, KcCrosstabObj::CellSpacingDispId, c.spacing);
        });
    const double spacing = crosstab->GetCellSpacingWorld();
    // The spacing is set in points and read in world units, so its size is not compared here, only
    // that it is positive exactly when one was asked for.
    EXPECT_EQ(spacing > 0, c.spacing > 0) << c.name;
    // The grid's width: the columns and the spacing between them.
    const double grid = c.minimumWidth > 0 ? c.minimumWidth * inch : 20 + spacing;
    const double x = inch;
    // The whole box is the grid plus one spacing on either side, and the anchor is its left edge,
    // right edge or middle. With a spacing of 3 world units the grid is 23 and the box 29, so a
    // centred box starts 14.5 left of the anchor: 23 / 2 + 3.
    const double left = c.alignment == KcCrosstabObj::AlignLeft    ? x
                        : c.alignment == KcCrosstabObj::AlignRight ? x - grid - 2 * spacing
                                                                   : x - grid / 2 - spacing;
    const KcWBox box = crosstab->get_bbox();
    EXPECT_NEAR(box.left(), left, 1e-9) << c.name;
    EXPECT_NEAR(box.width(), grid + 2 * spacing, 1e-9) << c.name;
    // The anchor's y is the top edge whatever the horizontal alignment.
    EXPECT_NEAR(box.top(), 2 * inch, 1e-9) << c.name;
    // The outer spacing lies between the box's edge and the first cell, and again after the last
    // one.
    EXPECT_NEAR(first->get_bbox().left(), left + spacing, 1e-9) << c.name;
    EXPECT_NEAR(second->get_bbox().right(), left + spacing + grid, 1e-9) << c.name;
    if (c.minimumWidth > 0) {
      // The columns widen in proportion, keeping the spacing between them.
      Sizes widths;
      ASSERT_TRUE(crosstab->LayoutTable(false, &widths, nullptr)) << c.name;
      EXPECT_NEAR(widths[0], widths[1], 1e-9) << c.name;
      EXPECT_NEAR(widths[0] + widths[1] + spacing, grid, 1e-9) << c.name;
    }
  }
}

TEST(Crosstab, BorderWidthsSnapToWholeDevicePixels) {
  Ref<KcGraphicCanvas> canvas = gpk_test::MakeTestCanvas(400, 400);
  // Each pair is a width in device pixels and the width expected after snapping: 2.2 goes down to
  // 2, a half goes up so 2.5 becomes 3, and 0.4 vanishes to 0.
  const std::pair<double, double> cases[] = {{2.2, 2}, {2.5, 3}, {0.4, 0}, {1, 1}};
  for (const auto& [pixels, drawn] : cases) {
    Ref<KcCrosstabObj> crosstab = MakeCrosstab(
        canvas, {MakeRow(canvas, {MakeCell(canvas, 10, 10)})}, [&](KcCrosstabObj* c, CollectingContext& context) {
          // The property takes points, so the pixel count is converted first. Reading it back
          // gives a width that has already been snapped.
          SetFloat(c, context, KcCrosstabObj::BorderWidthDispId, canvas->DPtoPoints(pixels));
        });
    EXPECT_NEAR(canvas->PointsToDP(crosstab->GetBorderWidth()), drawn, 1e-9) << pixels;
    // Logical units match device pixels on this canvas, so the same whole number is expected, here
    // without a tolerance.
    EXPECT_EQ(canvas->PointsToLP(crosstab->GetBorderWidth()), drawn) << pixels;
  }
}

TEST(Crosstab, RefusedValuesKeepTheOldOnes) {
  Ref<KcGraphicCanvas> canvas = gpk_test::MakeTestCanvas(400, 400);
  // Made without MakeCrosstab, so nothing has been set and the properties still hold what the
  // constructor gave them.
  Ref<KcCrosstabObj> crosstab(new KcCrosstabObj(canvas));
  CollectingContext context;
  KcFieldVariant value;
  struct Case {
    LONG dispId;
    int value;
  };
  for (const Case& c : {Case{KcCrosstabObj::HorzAlignDispId, 3}, Case{KcCrosstabObj::BorderTypeDispId, -1}}) {
    value.SetInt(c.value);
    EXPECT_FALSE(crosstab->SetPropertyEx(&context, "Crosstab", c.dispId, value)) << c.dispId;
  }
  // One report for each refused value.
  EXPECT_EQ(context.errors.size(), 2u);
  ASSERT_TRUE(crosstab->GetProperty(KcCrosstabObj::HorzAlignDispId, value));
  int number = -1;
  ASSERT_TRUE(value.GetInt(number));
  // Centre is the initial alignment, and the refused 3 has not replaced it.
  EXPECT_EQ(number, KcCrosstabObj::AlignCenter);
  // The direct setters apply the same range check but take no context, so the return value is the
  // only sign of a refusal.
  EXPECT_FALSE(crosstab->SetHorzAlignment(3));
  EXPECT_FALSE(crosstab->SetBorderType(3));
  EXPECT_TRUE(crosstab->SetBorderType(0));

  // A negative spacing becomes 0 after a report; the fill group takes no value.
  SetFloat(crosstab, context, KcCrosstabObj::CellSpacingDispId, -4);
  // The third report is for the -4, which unlike the earlier values is corrected and stored
  // instead of refused.
  EXPECT_EQ(context.errors.size(), 3u);
  ASSERT_TRUE(crosstab->GetProperty(KcCrosstabObj::CellSpacingDispId, value));
  double spacing = -1;
  ASSERT_TRUE(value.GetFloat(spacing));
  EXPECT_EQ(spacing, 0);
  EXPECT_FALSE(crosstab->SetPropertyEx(&context, "Crosstab", KcCrosstabObj::FillStyleDispId, value));
  // The fill is changed through this object and not through a value, which is how the picture
  // tests below set its colour.
  EXPECT_NE(crosstab->GetPropertyInterface(KcCrosstabObj::FillStyleDispId), nullptr);
  // An id that names no property is refused as well.
  EXPECT_FALSE(crosstab->SetPropertyEx(&context, "Crosstab", 99, value));

  CString name;
  // The prefix is matched in any case and the rest is returned as written. "__DAT" is shorter than
  // the prefix and must not match.
  EXPECT_TRUE(KcCrosstabObj::IsPlaceholderName("__data__Sales", &name));
  EXPECT_EQ(name, "Sales");
  EXPECT_FALSE(KcCrosstabObj::IsPlaceholderName("__DAT", &name));
  EXPECT_EQ(KcCrosstabObj::MakePlaceholderName("DS1"), "__DATA__DS1");
}

// A box named for the test, hidden when asked.
KcGraphicObj* Named(KcGraphicCanvas* canvas, const char* name, bool visible = true) {
  auto* box = new gpk_test::TestBox(canvas, KcWBox(0, 0, 10, 10));
  box->SetGlyphName(name);
  if (!visible) box->SetVisible(false, false);
  return box;
}

// A data set without a query whose displayed objects are given.
KcDataSetObj* ShowingDataSet(KcGraphicCanvas* canvas, const char* name, const std::vector<KcGraphicObj*>& shown) {
  auto* dataSet = new KcDataSetObj(name, canvas, nullptr, nullptr, nullptr, nullptr);
  for (KcGraphicObj* object : shown) {
    dataSet->AddDisplayObject(object);
    // The data set keeps its own reference, so callers can pass newly made objects inline and need
    // not release them.
    object->Release();
  }
  return dataSet;
}

// Turns rows into names so that one comparison checks both order and content, and a failure prints
// readable text.
std::vector<std::string> RowNames(const std::vector<KcGraphicObj*>& rows) {
  std::vector<std::string> names;
  for (KcGraphicObj* row : rows) names.emplace_back(row->GetGlyphName());
  return names;
}

TEST(Crosstab, DataSetsPutTheirRowsWherePlaceholdersStand) {
  Ref<KcGraphicCanvas> canvas = gpk_test::MakeTestCanvas(400, 400);
  struct Case {
    const char* what;
    // Children in order; a name ending in '-' is hidden.
    std::vector<std::string> children;
    bool firstVisible;
    std::vector<std::string> rows;
  };
  // In the third case A comes first, ds2 finds DS2 and gives g1 and g2, Nobody gives nothing and B
  // follows. DS1 has no placeholder, so row1 and box1 go at the end. The names hidden1 and hidden2
  // appear in no expected list, since hidden objects are never rows.
  const Case cases[] = {
      {"a placeholder between static rows", {"A", "__DATA__DS1-", "B"}, true,
       {"A", "row1", "box1", "B", "g1", "g2"}},
      {"no placeholder: the data sets follow the static rows", {"A", "B"}, true,
       {"A", "B", "row1", "box1", "g1", "g2"}},
      {"a placeholder in another case, and one that names no data set",
       {"A", "__data__ds2-", "__DATA__Nobody-", "B"}, true, {"A", "g1", "g2", "B", "row1", "box1"}},
      {"a visible placeholder is a row of its own", {"A", "__DATA__DS1"}, true,
       {"A", "__DATA__DS1", "row1", "box1", "g1", "g2"}},
      {"a hidden data set gives no rows, placeholder or not", {"A", "__DATA__DS1-", "B"}, false,
       {"A", "B", "g1", "g2"}},
  };
  for (const Case& c : cases) {
    std::vector<KcGraphicObj*> children;
    for (const std::string& name : c.children) {
      // The trailing '-' is only a mark for this test and is cut off: "__DATA__DS1-" becomes a
      // hidden box named "__DATA__DS1".
      const bool hidden = name.back() == '-';
      children.push_back(Named(canvas, (hidden ? name.substr(0, name.size() - 1) : name).c_str(), !hidden));
    }
    // The crosstab is completed before it has any data sets, so the rows checked below show that
    // GetRowSet takes account of sets attached later.
    Ref<KcCrosstabObj> crosstab = MakeCrosstab(canvas, children);
    // DS1 shows a crosstab row (a row itself, though a composite), a box and
    // a hidden box; DS2 a plain composite, whose shown children count.
    auto* row = MakeRow(canvas, {MakeCell(canvas, 10, 10)});
    row->SetGlyphName("row1");
    KcDataSetObj* first = ShowingDataSet(canvas, "DS1", {row, Named(canvas, "box1"), Named(canvas, "hidden1", false)});
    auto* groupChildren = new KcGraphicObjDLP;
    for (KcGraphicObj* object : {Named(canvas, "g1"), Named(canvas, "hidden2", false), Named(canvas, "g2")}) {
      groupChildren->AddTail(object);
      object->Release();
    }
    // A plain composite is opened up into its shown children, unlike the crosstab row in DS1, so
    // the group itself is never listed.
    KcDataSetObj* second = ShowingDataSet(canvas, "DS2", {new KcCompositeObj(canvas, groupChildren)});
    // Hiding the set itself removes all its rows, although row1 and box1 stay visible.
    if (!c.firstVisible) first->SetVisible(false, false);
    KcDataObjDLP dataSets;
    dataSets.AddTail(first);
    dataSets.AddTail(second);
    crosstab->SetDataSets(&dataSets);
    first->Release();
    second->Release();

    std::vector<KcGraphicObj*> rows;
    EXPECT_EQ(crosstab->GetRowSet(rows), static_cast<int>(c.rows.size())) << c.what;
    EXPECT_EQ(RowNames(rows), c.rows) << c.what;
  }
}

TEST(Crosstab, GetDataRowsCountsWhatItAppends) {
  Ref<KcGraphicCanvas> canvas = gpk_test::MakeTestCanvas(400, 400);
  Ref<KcDataSetObj> dataSet(ShowingDataSet(canvas, "DS", {Named(canvas, "a"), Named(canvas, "b")}));
  // Starting with one entry and a count of 5 shows that the call adds to both: two rows make three
  // entries and a count of 7.
  std::vector<KcGraphicObj*> rows = {nullptr};
  int count = 5;
  EXPECT_EQ(KcCrosstabObj::GetDataRows(dataSet, rows, count), 2);
  EXPECT_EQ(count, 7);
  EXPECT_EQ(rows.size(), 3u);
  dataSet->SetVisible(false, false);
  // A hidden data set returns 0 and leaves the running count alone.
  EXPECT_EQ(KcCrosstabObj::GetDataRows(dataSet, rows, count), 0);
  EXPECT_EQ(count, 7);

  // A grid's plot area is its own: centred at the origin, without a size.
  Ref<KcCrosstabObj> crosstab = MakeCrosstab(canvas, {Named(canvas, "A")});
  // The point starts at (5, 5) so that the zeros below prove it was written.
  KcWPoint center(5, 5);
  crosstab->GetPlotCenter(center);
  EXPECT_EQ(center.x, 0);
  EXPECT_EQ(center.y, 0);
  EXPECT_EQ(crosstab->GetPlotAreaWidth().Inches(), 0);
  EXPECT_EQ(crosstab->GetPlotAreaHeight().Inches(), 0);
}

}  // namespace

namespace KORVANE_FILE_NAMESPACE {

// The same numbers give the window's size and the world ranges, so the box sizes below can be read
// roughly as pixels.
constexpr int kWidth = 320;
constexpr int kHeight = 200;
// A bevelled crosstab on a pale fill: a header cell spanning three columns,
// a cell spanning two rows, and rows of coloured boxes.
TEST(CrosstabPicture, ABevelledCrosstabDrawsAsItsGolden) {
  gpk_test::CanvasHostWindow host(kWidth, kHeight);
  auto* canvas = new KcStdCanvas(host.wnd(), 0);
  host.Show(canvas);
  canvas->Release();
  const KcWRange horizontal(0, kWidth), vertical(0, kHeight);
  // The ranges have to be set before the crosstab is built, because inches and points are turned
  // into world units through them.
  canvas->reset(&horizontal, &vertical);

  const COLORREF red = RGB(220, 40, 40), blue = RGB(40, 80, 220), green = RGB(60, 180, 90);
  auto cell = [&](double width, double height, COLORREF fill, int columns = 1, int rows = 1) {
    return MakeCell(canvas, width, height, columns, rows, fill);
  };
  // The blue cell spans the second and third rows, so the third row's two cells fall in the last
  // two columns. The widest boxes per column are 30, 40 and 50, which together equal the header's
  // 120.
  std::vector<KcGraphicObj*> rows = {
      MakeRow(canvas, {cell(120, 16, RGB(250, 200, 60), 3)}),
      MakeRow(canvas, {cell(30, 50, blue, 1, 2), cell(40, 20, red), cell(40, 20, green)}),
      MakeRow(canvas, {cell(40, 20, green), cell(50, 20, red)}),
      MakeRow(canvas, {cell(30, 20, red), cell(40, 20, blue), cell(40, 20, green)}),
  };
  Ref<KcCrosstabObj> crosstab = MakeCrosstab(canvas, rows, [](KcCrosstabObj* c, CollectingContext& context) {
    KcFieldVariant value;
    double inch = 0;
    c->GetCanvas()->InchesToWorldDim(1, &inch, false);
    // The location is in inches, so the wanted world position is divided by the world units per
    // inch. The alignment is left centred, which puts the middle of the top edge at x 160, 20
    // below the window's top.
    value.SetPoint(KcWPoint(kWidth / 2.0 / inch, (kHeight - 20) / inch));
    c->SetPropertyEx(&context, "Crosstab", KcCrosstabObj::LocationDispId, value);
    SetFloat(c, context, KcCrosstabObj::CellSpacingDispId, 3);
    SetFloat(c, context, KcCrosstabObj::CellPaddingDispId, 2);
    SetFloat(c, context, KcCrosstabObj::BorderWidthDispId, 3);
    static_cast<KcBrushObj*>(c->GetPropertyInterface(KcCrosstabObj::FillStyleDispId))
        ->SetForegroundColor(RGB(235, 240, 250));
  });
  ASSERT_TRUE(crosstab->IsLaidOut());
  canvas->AddObj(crosstab);
  host.wnd()->Invalidate();
  // UpdateWindow paints at once, so the window holds the crosstab before it is saved and compared.
  host.wnd()->UpdateWindow();
  const std::string written = std::string(KORVANE_BINARY_DIR) + "/axl_crosstab.png";
  // The picture is saved before the comparison, so a mismatch still leaves a file to look at.
  ASSERT_TRUE(korvane::SaveWindowAsPng(host.hwnd(), written.c_str()));

  const axl_test::PictureComparison picture = axl_test::CompareWithGolden(
      host.wnd(), kWidth, kHeight, std::string(KORVANE_SOURCE_DIR) + "/axl/tests/data/axl_crosstab.png", 1);
  ASSERT_TRUE(picture.loaded) << picture.error;
  // Up to one pixel in a hundred may differ, which is 640 of the 64000 here.
  EXPECT_LE(picture.differing, kWidth * kHeight / 100);
  // At least a tenth of the picture must be coloured, so a blank window cannot pass even against a
  // blank golden.
  EXPECT_GT(picture.coloured, kWidth * kHeight / 10);
  canvas->RemoveObj(crosstab);
}

}  // namespace

namespace KORVANE_FILE_NAMESPACE {

// Makes one crosstab row "Row" per query row: a swatch whose colour follows
// the row number and a bar as wide as the row's "amount".
class SalesRowStmt : public KcAxlStmt {
 public:
  KeAxlStmtType GetType() const override { return CreateRectGraph; }
  KcAxlStmt* Clone() const override { return new SalesRowStmt(*this); }
  void Perform(KcAxlContext* ctx) override {
    static const COLORREF swatches[] = {RGB(230, 120, 30), RGB(140, 60, 170), RGB(30, 150, 150), RGB(200, 50, 90)};
    KcFieldVariant value;
    // The width stays 1 when "amount" has no value, so the bar's box is never empty for that
    // reason.
    double amount = 1;
    if (ctx->GetIdentifierValue("amount", SFFloat, &value)) value.GetFloat(amount);
    KcGraphicCanvas* canvas = ctx->GetCanvas();
    // The remainder keeps the index within the four swatches; a fifth row would start again at the
    // first colour.
    auto* row = MakeRow(canvas, {MakeCell(canvas, 14, 14, 1, 1, swatches[ctx->GetPointNumber() % 4]),
                                 MakeCell(canvas, amount, 14, 1, 1, RGB(50, 90, 200))});
    // The name must be the one given to KcSimpleCGM in the test below, which is how the method
    // finds the row it made.
    ctx->PutGlyph("Row", row);
    row->Release();
  }
  void Layout(KcAxlContext*) override {}
  void Serialize(CArchive&) override {}
};

constexpr int kDataWidth = 300;
constexpr int kDataHeight = 220;

// A bevelled crosstab whose header spans both columns, whose middle rows
// come from a SQLite query through a data set named by a hidden
// placeholder, and whose last row is static again.
TEST(CrosstabPicture, RowsFromAQueryStandWhereThePlaceholderIs) {
  CWinApp app("CrosstabPicture");
  gpk_test::CanvasHostWindow host(kDataWidth, kDataHeight);
  auto* canvas = new KcStdCanvas(host.wnd(), 0);
  host.Show(canvas);
  canvas->Release();
  const KcWRange horizontal(0, kDataWidth), vertical(0, kDataHeight);
  canvas->reset(&horizontal, &vertical);

  // Declared before the database and the request manager, so it is destroyed after them and the
  // folder outlives their use of the file.
  korvane::test::ScopedTestFolder folder;
  // The amounts are inserted out of order, so the descending bars checked later can only come from
  // the query's "order by".
  axl_test::SqliteFile file(folder.Path() + "/sales.db",
                            {"create table sales(region text, amount real)",
                             "insert into sales values('north', 60), ('south', 150), ('east', 40), ('west', 105)"});
  axl_test::SqliteRequestMgr requests(file.GetPath());
  axl_test::HostDisplayMgr display(&requests);
  KcViewerState viewerState;
  display.viewerState = &viewerState;

  auto* header = MakeCell(canvas, 170, 16, 2, 1, RGB(250, 200, 60));
  auto* total = MakeCell(canvas, 150, 14, 1, 1, RGB(90, 90, 90));
  // The box is larger than the window on purpose: if a hidden placeholder counted in the layout,
  // the sizes and the picture would be far off.
  auto* placeholder = new gpk_test::TestBox(canvas, KcWBox(0, 0, 400, 400));
  placeholder->SetGlyphName(KcCrosstabObj::MakePlaceholderName("Sales"));
  placeholder->SetVisible(false, false);
  Ref<KcCrosstabObj> crosstab = MakeCrosstab(
      canvas,
      {MakeRow(canvas, {header}), placeholder, MakeRow(canvas, {MakeCell(canvas, 14, 14, 1, 1, RGB(0, 0, 0)), total})},
      [](KcCrosstabObj* c, CollectingContext& context) {
        KcFieldVariant value;
        double inch = 0;
        c->GetCanvas()->InchesToWorldDim(1, &inch, false);
        value.SetPoint(KcWPoint(kDataWidth / 2.0 / inch, (kDataHeight - 15) / inch));
        c->SetPropertyEx(&context, "Crosstab", KcCrosstabObj::LocationDispId, value);
        SetFloat(c, context, KcCrosstabObj::CellSpacingDispId, 3);
        SetFloat(c, context, KcCrosstabObj::CellPaddingDispId, 2);
        SetFloat(c, context, KcCrosstabObj::BorderWidthDispId, 3);
        static_cast<KcBrushObj*>(c->GetPropertyInterface(KcCrosstabObj::FillStyleDispId))
            ->SetForegroundColor(RGB(235, 240, 250));
      });
  ASSERT_TRUE(crosstab->IsLaidOut());

  auto* statements = new KcAxlStmtDLP;
  statements->AddTail(new SalesRowStmt);
  // The last argument is the name SalesRowStmt registers its row under. The two must stay the
  // same.
  auto* method = new KcSimpleCGM("rows", statements, "Row");
  auto* query = new KcQueryObj("Sales", "conn", nullptr, "select region, amount from sales order by amount desc",
                               nullptr, nullptr, nullptr, "", "");
  auto* dataSet = new KcDataSetObj("Sales", canvas, query, nullptr, method, nullptr);
  // The data set keeps its own references to the method and the query, so the local ones can go.
  method->Release();
  query->Release();
  {
    // This context serves only to prepare the data set and is gone before any row is fetched.
    std::unique_ptr<axl_test::TestContext> ctx(display.NewContext(canvas));
    ASSERT_TRUE(dataSet->InitContext(ctx.get()));
  }
  KcDataObjDLP dataSets;
  dataSets.AddTail(dataSet);
  // The data set has to be attached before CompleteGraph, as its rows are to stand at the
  // placeholder named "Sales".
  crosstab->SetDataSets(&dataSets);
  crosstab->CompleteGraph();
  // The fetches have to end before Drain handles what they delivered. Checking the rows earlier
  // could find some of them not yet made.
  requests.WaitForFetches();
  display.Drain();
  EXPECT_TRUE(display.errors.empty());
  // One displayed row for each of the four rows in the table.
  ASSERT_EQ(dataSet->GetDisplayList()->get_objects().GetCount(), 4);
  ASSERT_TRUE(crosstab->IsLaidOut());

  // The header, the query's rows in its order (widest bar first), then the
  // static last row; the columns fit the widest bar.
  std::vector<KcGraphicObj*> rows;
  // The header, four query rows and the static last row make six; the placeholder is not among
  // them.
  ASSERT_EQ(crosstab->GetRowSet(rows), 6);
  double above = header->get_bbox().bottom();
  const double bars[] = {150, 105, 60, 40};
  for (int i = 0; i < 4; ++i) {
    // Index 0 is the header, so the query's rows start at 1.
    auto* row = dynamic_cast<KcCrosstabRowObj*>(rows[1 + i]);
    ASSERT_NE(row, nullptr);
    ASSERT_EQ(row->GetObjects()->GetCount(), 2);
    // The swatch is the first cell and the bar the last.
    auto* cell = dynamic_cast<KcCrosstabCellObj*>(row->GetObjects()->GetTail());
    ASSERT_NE(cell, nullptr);
    const KcWBox bar = cell->GetObjects()->GetHead()->get_bbox();
    // Each bar has to start below the bottom of the one before it. `above` begins at the header's
    // bottom and moves down with every pass.
    EXPECT_LT(bar.top(), above) << i;
    above = bar.bottom();
    // The column is as wide as the widest bar, 150, but each box keeps its own width, so the bars
    // still show their amounts.
    EXPECT_DOUBLE_EQ(bar.width(), bars[i]) << i;
  }
  // After the loop `above` is the bottom of the fourth bar, so this puts the static row under all
  // the query's rows.
  EXPECT_LT(total->get_bbox().top(), above);

  canvas->AddObj(crosstab);
  host.wnd()->Invalidate();
  host.wnd()->UpdateWindow();
  const std::string written = std::string(KORVANE_BINARY_DIR) + "/axl_crosstab_data.png";
  ASSERT_TRUE(korvane::SaveWindowAsPng(host.hwnd(), written.c_str()));
  const axl_test::PictureComparison picture =
      axl_test::CompareWithGolden(host.wnd(), kDataWidth, kDataHeight,
                                  std::string(KORVANE_SOURCE_DIR) + "/axl/tests/data/axl_crosstab_data.png", 1);
  EXPECT_TRUE(picture.loaded) << picture.error;
  EXPECT_LE(picture.differing, kDataWidth * kDataHeight / 100);
  EXPECT_GT(picture.coloured, kDataWidth * kDataHeight / 10);
  canvas->RemoveObj(crosstab);

  // No fetch may still be running when the data set is detached and released.
  requests.WaitForFetches();
  // The data set is detached while the canvas, display and request manager still exist, as those
  // locals are destroyed only after the body ends.
  dataSet->DetachFromGraph();
  dataSet->Release();
}

}  // namespace
