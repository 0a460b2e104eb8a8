// Writes layouts.png, the list layouts for people to look at: an exploded
// pie with labels outside its wedges, a matrix of boxes, a spiral of
// shrinking circles and a table of bevelled cells, each laid out through
// the passes of a data set.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "gpk/axes/geometric_locators.h"
#include "gpk/canvas/draw_context.h"
#include "gpk/canvas/transforms.h"
#include "gpk/links/info_obj.h"
#include "gpk/links/pie_slice_locator.h"
#include "gpk/links/pie_slice_obj.h"
#include "gpk/links/table_cell_obj.h"
#include "gpk/links/table_locator.h"
#include "gpk/objects/composite_obj.h"
#include "gpk/objects/ellipse_obj.h"
#include "gpk/objects/rectangle_obj.h"
#include "gpk/objects/text_obj.h"
#include "gpk/props/field_variant.h"
#include "gpk/tests/collecting_context.h"
#include "gpk/tests/drawing_surface.h"
#include "gpk/tests/locator_pass_driver.h"
#include "gpk/tests/std_canvas_test_host.h"

namespace KORVANE_FILE_NAMESPACE {

using gpk_test::CollectingContext;
using gpk_test::DriverRow;
using gpk_test::LocatorPassDriver;

constexpr int kWidth = 960;
constexpr int kHeight = 720;
// The create passes pick colours as `index % 6`, so the modulo has to follow any change in the
// number of entries. Row 0 of the pie and of the spiral takes the first entry, which the pixel
// checks at the end expect.
const COLORREF kColours[] = {RGB(230, 90, 70),  RGB(250, 190, 60), RGB(90, 180, 110),
                             RGB(70, 140, 220), RGB(160, 100, 200), RGB(120, 200, 210)};

// The row's point (in the item's inches) in world units.
KcWPoint World(KcPropertyContext& context, KcGraphicCanvas* canvas, double x, double y) {
  KcWPoint point(x, y);
  // The point is transformed in place through whatever is pushed on the context at the time, so
  // the same (0, 0) gives a different answer inside each Origin and for each row of a pass.
  context.TransformToWorld(canvas, &point, &point, false);
  return point;
}

// A box shape `width` by `height` inches centred on the row's origin.
template <class Shape>
KcGraphicObj* Box(KcGraphicCanvas* canvas, CollectingContext& context, double width, double height,
                  COLORREF fill) {
  // The shape goes back with the reference from `new` still on it; callers pass it straight to
  // Bound and don't release it.
  auto* shape = new Shape(canvas);
  shape->OnPropertiesBegin(&context);
  KcFieldVariant value;
  // Properties 1, 2 and 3 are the centre, width and height here. They have to be set between
  // OnPropertiesBegin and OnPropertiesComplete, and one variant is reused for all three.
  value.SetPoint(KcWPoint(0, 0));
  shape->SetPropertyEx(&context, "Shape", 1, value);
  value.SetFloat(width);
  shape->SetPropertyEx(&context, "Shape", 2, value);
  value.SetFloat(height);
  shape->SetPropertyEx(&context, "Shape", 3, value);
  shape->SetFillForegroundColor(fill);
  shape->OnPropertiesComplete(&context);
  return shape;
}

// Pushes the translation to a layout's origin (inches) for its passes.
struct Origin {
  Origin(KcPropertyContext& context, double x, double y) : m_context(context) {
    auto* translation = new KcTranslation(x, y);
    context.PushTransform(translation);
    translation->Release();
  }
  // Takes off the top transform, whichever it is, so pushes made after this one must be undone
  // first. Giving each layout its own block keeps that order, and the driver, declared later, is
  // gone before the pop.
  ~Origin() { m_context.PopTransform(); }
  KcPropertyContext& m_context;
};

// Each layout is built in its own block under its own Origin, and only its locator is kept.
// Drawing comes after all the origins are popped, so by then the objects must already hold their
// final world positions.
TEST(LayoutsPicture, WritesTheListLayouts) {
  gpk_test::CanvasHostWindow host(kWidth, kHeight);
  KcGraphicCanvas* canvas = new KcGraphicCanvas(host.wnd());
  canvas->SetViewWidth(kWidth);
  canvas->SetViewHeight(kHeight);
  // World y grows upwards, so the top edge of the view is put at world y = 720 to bring the
  // positive coordinates used below into the picture.
  const KcWPoint topLeft(0, kHeight);
  canvas->SetKorscopepoint(&topLeft);
  CollectingContext context;
  // Holds the reference from each `new` until the end of the test, and gives the drawing order.
  std::vector<KcDrawingLocator*> locators;

  // The pie: six slices, the second pushed out, labels outside the arcs.
  auto* pie = new KcPieSliceLocator(canvas);
  locators.push_back(pie);
  {
    Origin origin(context, 2.4, 5.3);
    pie->SetPlotAreaDimensions(&context, 2.8, 2.8);
    LocatorPassDriver driver(context, 100);
    driver.SetDrawingLocator(pie);
    // First the slice's value, then optionally its separation. The values add up to 100 (30 + 20 +
    // 15 + 15 + 12 + 8), which is why the labels can print them as percentages without dividing by
    // a total.
    driver.AddRows({{30}, {20, 0.15}, {15}, {15}, {12}, {8}});
    driver.RunInit([&](int, DriverRow& row) {
      auto* info = new KcPieSliceInfoObj(canvas);
      info->SetSliceValue(row.values[0]);
      // Only the second row has a second value (0.15); the others get 0 and stay in place.
      info->SetSliceSeparation(row.values.size() > 1 ? row.values[1] : 0);
      KcFieldVariant gap;
      gap.SetFloat(0.08);
      info->SetPropertyEx(&context, "Info", KcPieSliceInfoObj::LabelDistanceDispId, gap);
      info->OnPropertiesComplete(&context);
      driver.HandInfoObj(info);
      info->Release();
    });
    driver.RunCreate([&](int index, DriverRow& row) {
      auto* slice = new KcPieSliceObj(canvas);
      slice->SetFillForegroundColor(kColours[index % 6]);
      slice->OnPropertiesBegin(&context);
      slice->OnPropertiesComplete(&context);
      CString text;
      text.Format("%d%%", static_cast<int>(row.values[0]));
      auto* label = new KcTextObj(canvas, World(context, canvas, 0, 0), text);
      KcGraphicObjDLP children;
      // The slice must be the head of the list: the update pass below takes the head and casts it
      // to a slice unchecked.
      children.AddTail(slice);
      children.AddTail(label);
      slice->Release();
      label->Release();
      // The composite gets a list of its own on the heap, because `children` ends with this
      // callback.
      auto* group = new KcCompositeObj(canvas, new KcGraphicObjDLP(children));
      return LocatorPassDriver::Bound(group);
    });
    driver.DataProcessed();
    // The lone-slice flags take effect at the slices' next completion.
    driver.RunUpdate([&](int, DriverRow& row, KcGraphicObj*) {
      // This is the group bound in the create pass. It is altered in place, so the callback has no
      // new object to return.
      KcGraphicObj* group = row.item->GetItemObj();
      auto* slice = static_cast<KcPieSliceObj*>(
          static_cast<KcCompositeObj*>(group)->GetObjects()->GetHead());
      slice->OnPropertiesComplete(&context);
      return static_cast<KcBoundedObj*>(nullptr);
    });
    driver.DataProcessed();
  }

  // The matrix: twelve boxes in rows of four.
  auto* matrix = new KcMatrixLocator(canvas);
  locators.push_back(matrix);
  {
    Origin origin(context, 7.3, 7.2);
    KcFieldVariant value;
    value.SetFloat(0.8);
    matrix->SetPropertyEx(&context, "Matrix", KcMatrixLocator::CellWidthDispId, value);
    matrix->SetPropertyEx(&context, "Matrix", KcMatrixLocator::CellHeightDispId, value);
    value.SetFloat(0.15);
    matrix->SetPropertyEx(&context, "Matrix", KcMatrixLocator::HorzGapDispId, value);
    matrix->SetPropertyEx(&context, "Matrix", KcMatrixLocator::VertGapDispId, value);
    // Four cells and three gaps take 4 x 0.8 + 3 x 0.15 = 3.65 of the 3.8 width, while a fifth
    // cell would need 4.6. Three rows take 2.7 of the 3 in height.
    matrix->SetPlotAreaDimensions(&context, 3.8, 3);
    LocatorPassDriver driver(context, 100);
    driver.SetDrawingLocator(matrix);
    // The create callback ignores the values; only the number of rows counts.
    driver.AddRows(std::vector<std::vector<double>>(12, {1.0}));
    driver.RunInit(nullptr);
    driver.RunCreate([&](int index, DriverRow&) {
      return LocatorPassDriver::Bound(
          Box<KcRectangleObj>(canvas, context, 0.8, 0.8, kColours[index % 6]));
    });
  }

  // The spiral: 30 circles, 10 a turn, shrinking inwards.
  auto* spiral = new KcSpiralLocator(canvas);
  locators.push_back(spiral);
  {
    Origin origin(context, 2.4, 1.9);
    KcFieldVariant value;
    value.SetFloat(10);
    spiral->SetPropertyEx(&context, "Spiral", KcSpiralLocator::ItemsPerTurnDispId, value);
    value.SetPercentage(0.93);
    spiral->SetPropertyEx(&context, "Spiral", KcSpiralLocator::ScaleFactorDispId, value);
    value.SetPercentage(0.6);
    spiral->SetPropertyEx(&context, "Spiral", KcSpiralLocator::RadiusFactorDispId, value);
    // Half of this size, 1.6, is the distance at which the check at the end looks for the first
    // circle.
    spiral->SetPlotAreaDimensions(&context, 3.2, 3.2);
    LocatorPassDriver driver(context, 100);
    driver.SetDrawingLocator(spiral);
    driver.AddRows(std::vector<std::vector<double>>(30, {1.0}));
    driver.RunInit(nullptr);
    driver.RunCreate([&](int index, DriverRow&) {
      return LocatorPassDriver::Bound(
          Box<KcEllipseObj>(canvas, context, 0.5, 0.5, kColours[index % 6]));
    });
  }

  // The table: five rows of three bevelled cells, measured into shared
  // columns and placed as the run-time table does.
  auto* table = new KcTableLocator(canvas);
  locators.push_back(table);
  // Declared outside the block because the rows are still needed for the bevel check after
  // drawing.
  std::vector<KcTableRowObj*> rows;
  {
    Origin origin(context, 5.6, 3.6);
    KcFieldVariant value;
    value.SetFloat(0.32);
    table->SetPropertyEx(&context, "Table", KcTableLocator::RowHeightDispId, value);
    value.SetFloat(0.04);
    table->SetPropertyEx(&context, "Table", KcTableLocator::RowSpacingDispId, value);
    LocatorPassDriver driver(context, 100);
    driver.SetDrawingLocator(table);
    driver.AddRows({{1, 30}, {2, 20}, {3, 15}, {4, 15}, {5, 12}});
    driver.RunInit(nullptr);
    // Indexed by row, so it needs at least as many names as there are rows above.
    const char* names[] = {"North", "East", "South", "West", "Centre"};
    std::vector<KcWPoint> tops;
    driver.RunCreate([&](int index, DriverRow& row) {
      auto* tableRow = new KcTableRowObj(canvas);
      KcGraphicObjDLP cells;
      const CString texts[] = {CString(names[index]), CString() + std::to_string(int(row.values[1])).c_str(),
                               index % 2 == 0 ? CString("open") : CString("closed")};
      for (int c = 0; c < 3; ++c) {
        auto* cell = new KcTableCellObj(canvas);
        cell->SetFillForegroundColor(c == 0 ? RGB(235, 235, 245) : RGB(255, 255, 255));
        auto* text = new KcTextObj(canvas, World(context, canvas, 0, 0), texts[c]);
        KcGraphicObjDLP content;
        content.AddTail(text);
        text->Release();
        cell->SetChildObjects(&content);
        cell->SetHorzAlignment(c == 1 ? KcTableCellObj::AlignRight : KcTableCellObj::AlignLeft);
        cell->OnPropertiesBegin(&context);
        cell->OnPropertiesComplete(&context);
        cells.AddTail(cell);
        cell->Release();
      }
      tableRow->SetChildObjects(&cells);
      tableRow->OnPropertiesBegin(&context);
      tableRow->OnPropertiesComplete(&context);
      // A second reference, for `rows`; the one from `new` goes with the row into Bound.
      tableRow->AddRef();
      rows.push_back(tableRow);
      // The row's transform is in force only during this callback, so its top is worked out now
      // and kept for PositionCells. 0.16 is half the row height of 0.32, measured up from the
      // row's centre.
      tops.push_back(World(context, canvas, 0, 0.16));
      return LocatorPassDriver::Bound(tableRow);
    });
    // Cells are measured and placed in world units, while the sizes here are in inches.
    double perInch = 0;
    canvas->InchesToWorldDim(1, &perInch, false);
    CArray<double, double> widths;
    CArray<double, double> heights;
    for (KcTableRowObj* row : rows) {
      double height = 0;
      // Every row measures into the same `widths`, so this loop must finish before any row is
      // placed: a later row may still widen a column. The measured height is dropped in favour of
      // the fixed 0.32 inch given to the table.
      row->GetCellSizes(0.06 * perInch, nullptr, widths, height);
      heights.Add(0.32 * perInch);
    }
    for (size_t r = 0; r < rows.size(); ++r)
      rows[r]->PositionCells(tops[r].x, tops[r].y, static_cast<int>(r), widths, heights, nullptr,
                             0, 0.06 * perInch);
    // The cells have just moved, so the table's box is brought up to date before drawing.
    table->UpdateCompositeBox();
  }
  EXPECT_TRUE(context.errors.empty());

  gpk_test::DrawingSurface surface(kWidth, kHeight);
  {
    // The locators were never added to the canvas, so they are drawn directly.
    KcDrawContext draw(canvas, &surface.dc());
    for (KcDrawingLocator* locator : locators) locator->PerformDraw(&draw);
  }
  EXPECT_TRUE(surface.Save("layouts.png"));

  // The first wedge (30 of 100, clockwise from twelve) is filled with its
  // colour just right of the pie's top.
  KcSPoint inWedge;
  // No Origin is in force here, so the pie's origin is added by hand. The point lies about 24
  // degrees clockwise from twelve, within the first wedge's 108 (30% of 360), and about 0.98 inch
  // out, against half the plot size of 1.4.
  canvas->InchesToSPoint(KcWPoint(2.4 + 0.4, 5.3 + 0.9), inWedge);
  EXPECT_EQ(surface.At(inWedge.x, inWedge.y), kColours[0]);
  // The spiral's first circle stands straight above its centre.
  KcSPoint firstCircle;
  canvas->InchesToSPoint(KcWPoint(2.4, 1.9 + 1.6), firstCircle);
  EXPECT_EQ(surface.At(firstCircle.x, firstCircle.y), kColours[0]);
  // The table's first cell has its bevel and its fill.
  EXPECT_FALSE(rows.empty());
  const KcWBox cell = static_cast<KcGraphicObj*>(rows[0]->GetObjects()->GetHead())->get_bbox();
  KcSBox cellArea;
  canvas->Convert(cell, cellArea);
  // Sampled at mid-height, clear of the corners: dark grey on the left edge, light grey on the
  // right. The right bound is exclusive, hence the - 1.
  EXPECT_EQ(surface.At(cellArea.left(), (cellArea.top() + cellArea.bottom()) / 2), RGB(127, 127, 127));
  EXPECT_EQ(surface.At(cellArea.right() - 1, (cellArea.top() + cellArea.bottom()) / 2), RGB(192, 192, 192));

  // The rows and locators were built on the canvas, so they go first; the canvas then lets go of
  // the window before `host` is destroyed at the end of the scope.
  for (KcTableRowObj* row : rows) row->Release();
  for (KcDrawingLocator* locator : locators) locator->Release();
  canvas->DetachWindow();
  canvas->Release();
}

}  // namespace
