// The horizon, matrix and spiral layouts, driven through the passes of a
// data set; their zoom ranges, properties and the locator types.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "gpk/axes/geometric_locators.h"
#include "gpk/canvas/transforms.h"
#include "gpk/links/pie_slice_locator.h"
#include "gpk/links/table_locator.h"
#include "gpk/props/class_info.h"
#include "gpk/props/field_variant.h"
#include "gpk/tests/collecting_context.h"
#include "gpk/tests/locator_pass_driver.h"
#include "gpk/tests/test_glyphs.h"

namespace KORVANE_FILE_NAMESPACE {

using gpk_test::CollectingContext;
using gpk_test::LocatorPassDriver;
using gpk_test::Ref;

// A square of `side` inches centred on the row's origin, placed through the
// context's transforms.
KcBoundedObj* Square(KcGraphicCanvas* canvas, KcPropertyContext& context, double side) {
  KcWBox box(-side / 2, -side / 2, side / 2, side / 2);
  // The box is converted in place from inches to world units, and this must happen before the
  // glyph is built from it.
  context.TransformToWorld(canvas, &box, &box, false);
  return LocatorPassDriver::Bound(new gpk_test::TestBox(canvas, box));
}

// The cast is unchecked, so use this only on items whose transform is a KcSTTransform.
const KcSTTransform* Placement(const KcItem* item) {
  return static_cast<const KcSTTransform*>(item->GetTransform());
}

// Runs the init and create passes over rows that each hold the single value 1. The locator must
// already be set on the driver. DataProcessed is left to the caller, so a test can first inspect
// the placements in inches and then the move to the plot area.
void RunRows(LocatorPassDriver& driver, KcGraphicCanvas* canvas, int rows, double side = 0.5) {
  driver.AddRows(std::vector<std::vector<double>>(rows, std::vector<double>{1.0}));
  driver.RunInit(nullptr);
  driver.RunCreate([&](int, gpk_test::DriverRow&) { return Square(canvas, driver.Context(), side); });
}

// Sets a numeric property on any locator under the name "L". Percentages are given as fractions,
// so 5 sets a zoom of 5, not of 0.05.
template <class T>
bool Set(T* target, KcPropertyContext* context, LONG dispId, double number, bool percentage = false) {
  KcFieldVariant value;
  if (percentage)
    value.SetPercentage(number);
  else
    value.SetFloat(number);
  return target->SetPropertyEx(context, "L", dispId, value);
}

TEST(HorizonLocatorTest, StacksSmallerItemsUpwards) {
  Ref<KcGraphicCanvas> canvas = gpk_test::MakeTestCanvas(960, 720);
  Ref<KcHorizonLocator> horizon(new KcHorizonLocator(canvas));
  CollectingContext context;
  LocatorPassDriver driver(context, 100);
  driver.SetDrawingLocator(horizon);
  RunRows(driver, canvas, 4);
  // The first item stands 1/12 inch up. The steps after it are 1/6, 1/8 and 3/32 inch, each 0.75
  // of the one before, like the scales below.
  const double heights[] = {1.0 / 12, 1.0 / 12 + 1.0 / 6, 1.0 / 12 + 1.0 / 6 + 0.125,
                            1.0 / 12 + 1.0 / 6 + 0.125 + 0.09375};
  // Powers of the scale factor 0.75: the third item has 0.75 * 0.75 = 0.5625.
  const double scales[] = {1, 0.75, 0.5625, 0.421875};
  for (int i = 0; i < 4; ++i) {
    const KcSTTransform* placed = Placement(driver.Rows()[i].item);
    EXPECT_NEAR(placed->GetYTranslation(), heights[i], 1e-12) << i;
    EXPECT_DOUBLE_EQ(placed->GetXTranslation(), 0);
    EXPECT_DOUBLE_EQ(placed->GetXScale(), scales[i]);
    EXPECT_DOUBLE_EQ(placed->GetYScale(), scales[i]);
    EXPECT_NE(driver.Rows()[i].item->GetItemObj(), nullptr) << i;
  }

  // After the data: the first item stands centred on the plot area's bottom.
  const KcWBox plot(100, 50, 500, 400);
  // The plot area must be known before DataProcessed, which moves the items to it. The box reads
  // left, bottom, right, top, so the expected centre is (100 + 500) / 2 = 300 and the expected
  // bottom is 50.
  horizon->SetPlotAreaWorld(&plot);
  driver.DataProcessed();
  const KcWBox& first = driver.Rows()[0].item->GetItemObj()->get_bbox();
  EXPECT_NEAR(first.bottom(), 50, 1e-9);
  EXPECT_NEAR(first.center().x, 300, 1e-9);
  EXPECT_TRUE(context.errors.empty());
}

TEST(HorizonLocatorTest, ZoomRangeHidesSmallItems) {
  // No canvas is needed, since only visibility is asked for and nothing is drawn.
  Ref<KcHorizonLocator> horizon(new KcHorizonLocator(nullptr));
  CollectingContext context;
  // Scale 0.05 at view elevation 100: the item's elevation is 2000, its
  // zoom 0.05, below the lowest visible zoom 0.056.
  auto* item = static_cast<KcStdListItem*>(horizon->CreateItem());
  struct Case {
    double scale;
    bool hidden;
    bool visible;
  };
  // The lower limit itself is still visible, 178 lies beyond the upper end, and a hidden item
  // stays hidden even at full scale.
  const Case cases[] = {{1, false, true}, {0.056, false, true}, {0.05, false, false},
                        {1, true, false}, {178, false, false}};
  for (const Case& c : cases) {
    item->SetXScale(c.scale);
    item->SetHiddenState(c.hidden);
    // The item's elevation is 100 / scale, so the zoom passed here works out as the scale itself.
    EXPECT_EQ(horizon->IsItemVisible(&context, item, 100 / item->GetItemElevation(100)), c.visible)
        << c.scale;
  }
  item->Release();
  // A plain item, not made by the locator's CreateItem, is not visible even at zoom 1.
  auto* plain = new KcItem;
  EXPECT_FALSE(horizon->IsItemVisible(&context, plain, 1));
  plain->Release();
}

TEST(HorizonLocatorTest, Properties) {
  Ref<KcHorizonLocator> horizon(new KcHorizonLocator(nullptr));
  CollectingContext context;
  // A negative scale factor is not stored, yet the call succeeds and the factor stays at 0.75.
  // Zero, set next, is accepted.
  EXPECT_TRUE(Set(horizon.get(), &context, KcHorizonLocator::ScaleFactorDispId, -0.5, true));
  EXPECT_DOUBLE_EQ(horizon->GetScaleFactor(), 0.75);
  EXPECT_TRUE(Set(horizon.get(), &context, KcHorizonLocator::ScaleFactorDispId, 0, true));
  EXPECT_DOUBLE_EQ(horizon->GetScaleFactor(), 0);
  EXPECT_TRUE(Set(horizon.get(), &context, KcHorizonLocator::SpacingDispId, 40000));
  EXPECT_DOUBLE_EQ(horizon->GetSpacing(), 32767);
  EXPECT_TRUE(Set(horizon.get(), &context, KcHorizonLocator::MinZoomDispId, -1, true));
  EXPECT_DOUBLE_EQ(horizon->GetMinVisibleZoom(), 0);
  // Three of the four settings above are corrected but only two messages are expected, so a
  // correction can be silent. The count is taken before the refused settings below, which may add
  // messages of their own.
  EXPECT_EQ(context.errors.size() + context.warnings.size(), 2u);
  // Unlike a value out of range, an unknown id or a text that is no number makes the call fail.
  EXPECT_FALSE(Set(horizon.get(), &context, 9, 1));
  KcFieldVariant text;
  text.SetString("tall");
  EXPECT_FALSE(horizon->SetPropertyEx(&context, "L", KcHorizonLocator::SpacingDispId, text));
}

// Cells of 1 inch with gaps of 0.25 fit a width of 3.5 exactly three times: 3 * 1 + 2 * 0.25.
// Seven items then need three rows, which are 3.5 inches high as well. Filling by columns keeps
// the same grid and only swaps the order in which cells are taken.
TEST(MatrixLocatorTest, FillsRowsOrColumns) {
  struct Case {
    bool byRows;
    int columns[7];
    int rows[7];
    double extentHeight;  // inches
  };
  const Case cases[] = {
      {true, {0, 1, 2, 0, 1, 2, 0}, {0, 0, 0, 1, 1, 1, 2}, 3.5},
      {false, {0, 0, 0, 1, 1, 1, 2}, {0, 1, 2, 0, 1, 2, 0}, 3.5},
  };
  for (const Case& c : cases) {
    Ref<KcGraphicCanvas> canvas = gpk_test::MakeTestCanvas(960, 720);
    Ref<KcMatrixLocator> matrix(new KcMatrixLocator(canvas));
    CollectingContext context;
    KcFieldVariant flag;
    flag.SetBoolean(c.byRows);
    ASSERT_TRUE(matrix->SetPropertyEx(&context, "M", KcMatrixLocator::FillByRowsDispId, flag));
    Set(matrix.get(), &context, KcMatrixLocator::HorzGapDispId, 0.25);
    Set(matrix.get(), &context, KcMatrixLocator::VertGapDispId, 0.25);
    // Set before the rows run, because the number of columns follows from this width.
    matrix->SetPlotAreaDimensions(&context, 3.5, 5);
    LocatorPassDriver driver(context, 100);
    driver.SetDrawingLocator(matrix);
    // Objects as large as the cells.
    RunRows(driver, canvas, 7, 1.0);
    ASSERT_TRUE(matrix->IsLayoutValid());
    for (int i = 0; i < 7; ++i) {
      const KcSTTransform* placed = Placement(driver.Rows()[i].item);
      // The grid is centred on x = 0: from its left edge at -1.75, half a cell leads to the first
      // centre, and each column adds a cell and a gap. The columns stand at -1.25, 0 and 1.25.
      EXPECT_DOUBLE_EQ(placed->GetXTranslation(), -1.75 + 0.5 + 1.25 * c.columns[i]) << i;
      // The grid hangs down from y = 0, so the rows stand at -0.5, -1.75 and -3.
      EXPECT_DOUBLE_EQ(placed->GetYTranslation(), -(0.5 + 1.25 * c.rows[i])) << i;
    }
    double perInch = 0;
    // Placements are in inches but the extent box is in world units, so the expected sizes need
    // this factor.
    canvas->InchesToWorldDim(1, &perInch, false);
    EXPECT_NEAR(matrix->GetExtentBox().width(), 3.5 * perInch, 1e-9);
    EXPECT_NEAR(matrix->GetExtentBox().height(), c.extentHeight * perInch, 1e-9);

    // After the data the grid and its objects stand at the plot area's
    // top-left corner, the objects still on the grid.
    const KcWBox plot(100, 100, 500, 600);
    // The plot's top-left corner is (100, 600), and DataProcessed needs it to shift the grid.
    matrix->SetPlotAreaWorld(&plot);
    driver.DataProcessed();
    EXPECT_NEAR(matrix->GetExtentBox().left(), 100, 1e-9);
    EXPECT_NEAR(matrix->GetExtentBox().top(), 600, 1e-9);
    const KcWBox& first = driver.Rows()[0].item->GetItemObj()->get_bbox();
    // The centre of the first cell, half an inch in from the left and down from the top. It is
    // taken from the shifted extent, so the check fails if the grid moves without its objects.
    const KcWPoint cell(matrix->GetExtentBox().left() + 0.5 * perInch,
                        matrix->GetExtentBox().top() - 0.5 * perInch);
    EXPECT_NEAR(first.center().x, cell.x, 1e-9);
    EXPECT_NEAR(first.center().y, cell.y, 1e-9);
  }
}

TEST(MatrixLocatorTest, CellWiderThanThePlotShowsNothing) {
  Ref<KcGraphicCanvas> canvas = gpk_test::MakeTestCanvas(960, 720);
  Ref<KcMatrixLocator> matrix(new KcMatrixLocator(canvas));
  CollectingContext context;
  // A cell is 1 inch wide unless set otherwise, so not even one column fits into half an inch. The
  // layout is then invalid, and the rows get items without objects.
  matrix->SetPlotAreaDimensions(&context, 0.5, 5);
  LocatorPassDriver driver(context, 100);
  driver.SetDrawingLocator(matrix);
  RunRows(driver, canvas, 3);
  EXPECT_FALSE(matrix->IsLayoutValid());
  for (const gpk_test::DriverRow& row : driver.Rows()) {
    EXPECT_EQ(row.item->GetItemObj(), nullptr);
    EXPECT_FALSE(matrix->IsItemVisible(&context, row.item, 1));
  }
  // One column of cells with no gaps and one item: the extent is that cell.
  matrix->SetPlotAreaDimensions(&context, 1.5, 2);
  // The rows of the failed run are dropped first. The same locator becomes usable again once its
  // dimensions allow a column.
  driver.Clear();
  RunRows(driver, canvas, 1);
  double perInch = 0;
  canvas->InchesToWorldDim(1, &perInch, false);
  // The extent covers the used cell only, not the half inch left over in the plot's width of 1.5.
  EXPECT_NEAR(matrix->GetExtentBox().width(), perInch, 1e-9);
  EXPECT_NEAR(matrix->GetExtentBox().height(), perInch, 1e-9);
  EXPECT_FALSE(Set(matrix.get(), &context, KcMatrixLocator::CellWidthDispId + 10, 1));
  // A negative width is accepted and stored as 0, as the value read back shows.
  EXPECT_TRUE(Set(matrix.get(), &context, KcMatrixLocator::CellWidthDispId, -1));
  KcFieldVariant width;
  EXPECT_TRUE(matrix->GetProperty(KcMatrixLocator::CellWidthDispId, width));
  double value = -1;
  EXPECT_TRUE(width.GetFloat(value));
  EXPECT_EQ(value, 0);
}

TEST(SpiralLocatorTest, WindsInwardsClockwise) {
  Ref<KcGraphicCanvas> canvas = gpk_test::MakeTestCanvas(960, 720);
  Ref<KcSpiralLocator> spiral(new KcSpiralLocator(canvas));
  CollectingContext context;
  spiral->SetPlotAreaDimensions(&context, 6, 4);
  // The radius is half the smaller dimension: min(6, 4) / 2 = 2.
  EXPECT_DOUBLE_EQ(spiral->GetRadius(), 2);
  LocatorPassDriver driver(context, 100);
  driver.SetDrawingLocator(spiral);
  // With eight items to a turn, ten rows are enough to pass one full turn, which the ninth item
  // completes.
  RunRows(driver, canvas, 10);
  const KcSTTransform* first = Placement(driver.Rows()[0].item);
  // The spiral starts at the top, straight above the centre at the full radius.
  EXPECT_NEAR(first->GetXTranslation(), 0, 1e-12);
  EXPECT_NEAR(first->GetYTranslation(), 2, 1e-12);
  const KcSTTransform* third = Placement(driver.Rows()[2].item);
  EXPECT_GT(third->GetXTranslation(), 0);  // a quarter turn clockwise: to the right
  EXPECT_NEAR(third->GetYTranslation(), 0, 1e-12);
  const KcSTTransform* ninth = Placement(driver.Rows()[8].item);
  EXPECT_NEAR(ninth->GetXTranslation(), 0, 1e-12);
  // One turn later the item is at the top again, with the radius reduced to 0.75 * 2 = 1.5. Its
  // scale has shrunk by 0.9 for each of the eight items before it, to about 0.43.
  EXPECT_NEAR(ninth->GetYTranslation(), 0.75 * 2, 1e-12);
  EXPECT_NEAR(ninth->GetXScale(), std::pow(0.9, 8), 1e-12);

  // A new plot size moves the laid-out items and keeps their scales.
  const KcWBox before = driver.Rows()[8].item->GetItemObj()->get_bbox();
  spiral->SetPlotAreaDimensions(&context, 8, 8);
  // The new radius is 4, so the ninth item rises from 1.5 to 3 inches. The transform fetched
  // earlier is read again here, so the new layout must update it in place.
  EXPECT_NEAR(ninth->GetYTranslation(), 0.75 * 4, 1e-12);
  EXPECT_NEAR(ninth->GetXScale(), std::pow(0.9, 8), 1e-12);
  double perInch = 0;
  canvas->InchesToWorldDim(1, &perInch, false);
  const KcWBox& after = driver.Rows()[8].item->GetItemObj()->get_bbox();
  // Objects already made must follow their items: the box moves up by 3 - 1.5 = 1.5 inches, in
  // world units, and keeps its width. The earlier box was copied for this comparison.
  EXPECT_NEAR(after.center().y - before.center().y, 1.5 * perInch, 1e-9);
  EXPECT_NEAR(after.width(), before.width(), 1e-9);
}

TEST(SpiralLocatorTest, Properties) {
  Ref<KcSpiralLocator> spiral(new KcSpiralLocator(nullptr));
  CollectingContext context;
  // Zero items per turn is reported and not stored, leaving 8 in place, although the call returns
  // true. A negative scale factor likewise leaves 0.9.
  EXPECT_TRUE(Set(spiral.get(), &context, KcSpiralLocator::ItemsPerTurnDispId, 0));
  EXPECT_DOUBLE_EQ(spiral->GetItemsPerTurn(), 8);
  // An ASSERT, because the lines below index the first message.
  ASSERT_EQ(context.errors.size(), 1u);
  EXPECT_NE(context.errors[0].find("Cannot set"), std::string::npos);
  EXPECT_NE(context.errors[0].find("to 0"), std::string::npos);
  EXPECT_TRUE(Set(spiral.get(), &context, KcSpiralLocator::ScaleFactorDispId, -0.2, true));
  EXPECT_DOUBLE_EQ(spiral->GetScaleFactor(), 0.9);
  EXPECT_TRUE(Set(spiral.get(), &context, KcSpiralLocator::ItemsPerTurnDispId, 12));
  EXPECT_DOUBLE_EQ(spiral->GetItemsPerTurn(), 12);
  EXPECT_TRUE(Set(spiral.get(), &context, KcSpiralLocator::MaxZoomDispId, 5, true));
  EXPECT_DOUBLE_EQ(spiral->GetMaxVisibleZoom(), 5);
  KcPropertyInfoDLP list;
  EXPECT_TRUE(spiral->GetPropertyInfo(&list));
  EXPECT_EQ(list.GetCount(), 5);
  LONG dispId = 0;
  // The lookup by name ignores case.
  EXPECT_TRUE(KcSpiralLocator::GetClassInfoStatic()->GetPropertyDispId("itemsperturn", &dispId));
  EXPECT_EQ(dispId, KcSpiralLocator::ItemsPerTurnDispId);
}

// The factory makes a locator for each drawing type in the table and returns null for the
// Cartesian axis type. What it makes must report its own type, hold the given canvas and be either
// a list or a tree locator, never both.
TEST(DrawingLocatorTest, TypesCreateTheirLocators) {
  struct Case {
    KeLocatorType type;
    bool made;
  };
  const Case cases[] = {{PIE_SLICE_LOCATOR, true}, {TABLE_LOCATOR, true}, {MATRIX_LOCATOR, true},
                        {HORIZON_LOCATOR, true},   {SPIRAL_LOCATOR, true}, {CLUSTER_LOCATOR, true},
                        {ORG_LOCATOR, true},       {INHERITANCE_LOCATOR, true},
                        {CARTESIAN_AXIS_LOCATOR, false}};
  Ref<KcGraphicCanvas> canvas = gpk_test::MakeTestCanvas(100, 100);
  for (const Case& c : cases) {
    KcLocator* made = KcLocator::CreateDrawingLocator(c.type, canvas);
    EXPECT_EQ(made != nullptr, c.made) << c.type;
    if (made == nullptr) continue;
    EXPECT_EQ(made->GetType(), c.type);
    EXPECT_TRUE(made->IsDrawingLocator());
    EXPECT_NE(made->IsListLocator(), made->IsTreeLocator());
    EXPECT_EQ(dynamic_cast<KcGraphicObj*>(made)->GetCanvas(), canvas.get());
    made->Release();
    // This second way of creation takes the type alone, with no canvas. The caller releases both
    // objects.
    KcLocator* read = KcLocator::CreateObject(c.type);
    ASSERT_NE(read, nullptr);
    EXPECT_EQ(read->GetType(), c.type);
    read->Release();
  }
}

}  // namespace
