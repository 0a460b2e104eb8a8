// Writes trees.png, the tree layouts for people to look at: an organisation
// chart with child buttons, the same chart after a scripted press on one
// button closed its family, an indented outline, and the same rings seen
// from two elevations, each laid out through the passes of a data set. Each
// box has connection points, so each child is linked to its parent.
#include <gtest/gtest.h>

#include <vector>

#include "gpk/axes/cluster_locator.h"
#include "gpk/axes/inheritance_locator.h"
#include "gpk/axes/org_locator.h"
#include "gpk/axes/tree_locator.h"
#include "gpk/canvas/draw_context.h"
#include "gpk/canvas/glyph_connection_point.h"
#include "gpk/canvas/transforms.h"
#include "gpk/links/connection_point_obj.h"
#include "gpk/objects/bounded_obj.h"
#include "gpk/objects/composite_obj.h"
#include "gpk/objects/ellipse_obj.h"
#include "gpk/objects/rectangle_obj.h"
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
const COLORREF kColours[] = {RGB(230, 90, 70), RGB(250, 190, 60), RGB(90, 180, 110), RGB(70, 140, 220)};

// A shape `width` by `height` inches on the row's origin, in a composite.
template <class Shape>
KcBoundedObj* Boxed(KcGraphicCanvas* canvas, KcPropertyContext& context, double width, double height,
                    COLORREF fill) {
  auto* shape = new Shape(canvas);
  shape->OnPropertiesBegin(&context);
  KcFieldVariant value;
  value.SetPoint(KcWPoint(0, 0));
  shape->SetPropertyEx(&context, "Shape", 1, value);
  value.SetFloat(width);
  shape->SetPropertyEx(&context, "Shape", 2, value);
  value.SetFloat(height);
  shape->SetPropertyEx(&context, "Shape", 3, value);
  shape->SetFillForegroundColor(fill);
  shape->OnPropertiesComplete(&context);
  auto* children = new KcGraphicObjDLP;
  children->AddTail(shape);
  shape->Release();
  // The links to the parent: from a point on the top edge to the parent's
  // plain target on its bottom edge. The points belong to the composite, so
  // they move with it.
  auto* link = new KcStraightCPObj(canvas);
  auto* target = new KcSimpleConnPtObj(canvas);
  const std::pair<KcConnectionPointObj*, double> points[] = {{link, height / 2}, {target, -height / 2}};
  for (const auto& [point, y] : points) {
    point->OnPropertiesBegin(&context);
    value.SetPoint(KcWPoint(0, y));
    point->SetPropertyEx(&context, "Point", KcStraightCPObj::LocationDispId, value);
    point->OnPropertiesComplete(&context);
    children->AddTail(point);
  }
  auto* group = new KcCompositeObj(canvas, children);
  group->UpdateCompositeBox();
  KcBoundedObj* bounded = LocatorPassDriver::Bound(group);
  for (const auto& [point, y] : points) {
    bounded->AddConnectionPoint(point);
    point->Release();
  }
  return bounded;
}

// Rows (key, parent): a root, three children, two grandchildren under each
// of the first two.
const std::vector<std::vector<double>> kOrgRows = {{1, -1}, {2, 1}, {3, 1}, {4, 1}, {5, 2},
                                                   {6, 2},  {7, 3}, {8, 3}};

// Presses the item's child button as the canvas would: the button's sinks
// hear a button press.
void PressChildButton(KcTLItem* item) {
  KcGraphicObj* button = item->GetChildButton();
  ASSERT_NE(button, nullptr);
  TRefPtrList<KiGlyphEventSink> sinks;
  button->GetGlyphConnectionPoint()->EnumConnections(&sinks);
  ASSERT_FALSE(sinks.IsEmpty());
  for (POSITION position = sinks.GetHeadPosition(); position != nullptr;)
    sinks.GetNext(position)->HandleMouseEvent(button, nullptr, MouseDown, static_cast<KeMouseButton>(0), 0,
                                              KcSPoint(0, 0));
}

TEST(TreesPicture, WritesTheTreeLayouts) {
  gpk_test::CanvasHostWindow host(kWidth, kHeight);
  KcGraphicCanvas* canvas = new KcGraphicCanvas(host.wnd());
  canvas->SetViewWidth(kWidth);
  canvas->SetViewHeight(kHeight);
  const KcWPoint topLeft(0, kHeight);
  canvas->SetKorscopepoint(&topLeft);
  CollectingContext context;
  std::vector<KcDrawingLocator*> locators;

  // Two organisation charts, every family open; the second then has the
  // first child's family closed by its button.
  std::vector<KcTLItem*> pressed;
  for (int chart = 0; chart < 2; ++chart) {
    auto* org = new KcOrgLocator(canvas);
    locators.push_back(org);
    LocatorPassDriver driver(context, 100);
    driver.SetDrawingLocator(org);
    driver.AddRows(kOrgRows);
    driver.RunInit(nullptr);
    static_cast<KcTLItem*>(driver.Rows()[0].item)->OpenChildren(false);
    org->OnBeginChildUpdate(&context, 100);
    driver.RunCreate([&](int index, DriverRow&) {
      return Boxed<KcRectangleObj>(canvas, context, 0.6, 0.35, kColours[index % 4]);
    });
    const KcWBox plot(chart * 480.0, 380, chart * 480.0 + 480, 700);
    org->SetPlotAreaWorld(&plot);
    driver.DataProcessed();
    auto* first = static_cast<KcTLItem*>(driver.Rows()[1].item);
    EXPECT_TRUE(first->IsOpen());
    if (chart == 1) {
      PressChildButton(first);
      EXPECT_FALSE(first->IsOpen());
      EXPECT_EQ(org->GetItemPos(driver.Rows()[4].item == nullptr ? nullptr
                                : static_cast<KcTLItem*>(driver.Rows()[4].item)),
                -1);
      pressed.push_back(first);
    }
  }

  // An indented outline with every family open.
  {
    auto* outline = new KcInheritanceLocator(canvas);
    locators.push_back(outline);
    KcFieldVariant levels;
    levels.SetInt(3);
    outline->SetPropertyEx(&context, "Outline", KcInheritanceLocator::OpenLevelsDispId, levels);
    LocatorPassDriver driver(context, 100);
    driver.SetDrawingLocator(outline);
    driver.AddRows(kOrgRows);
    driver.RunInit(nullptr);
    driver.RunCreate([&](int index, DriverRow&) {
      return Boxed<KcRectangleObj>(canvas, context, 1.0, 0.16, kColours[index % 4]);
    });
    const KcWBox plot(20, 20, 300, 360);
    outline->SetPlotAreaWorld(&plot);
    driver.DataProcessed();
  }

  // The same rings from elevation 100 (grandchildren shown) and 300.
  for (int zoom = 0; zoom < 2; ++zoom) {
    auto* cluster = new KcClusterLocator(canvas);
    locators.push_back(cluster);
    const double origin[2] = {zoom == 0 ? 4.6 : 7.9, 1.9};
    auto* translation = new KcTranslation(origin[0], origin[1]);
    context.PushTransform(translation);
    translation->Release();
    LocatorPassDriver driver(context, zoom == 0 ? 100 : 300);
    driver.SetDrawingLocator(cluster);
    driver.AddRows(kOrgRows);
    driver.RunInit(nullptr);
    driver.RunCreate([&](int index, DriverRow&) {
      return Boxed<KcEllipseObj>(canvas, context, 0.7, 0.7, kColours[index % 4]);
    });
    context.PopTransform();
    EXPECT_EQ(static_cast<KcTLItem*>(driver.Rows()[4].item)->IsVisible(), zoom == 0);
  }
  EXPECT_TRUE(context.errors.empty());

  gpk_test::DrawingSurface surface(kWidth, kHeight);
  {
    KcDrawContext draw(canvas, &surface.dc());
    for (KcDrawingLocator* locator : locators) {
      locator->UpdateCompositeBox();
      locator->PerformDraw(&draw);
    }
  }
  EXPECT_TRUE(surface.Save("trees.png"));

  // The first chart's first child shows its minus button, the pressed one
  // a plus; both are drawn where the buttons are.
  ASSERT_EQ(pressed.size(), 1u);
  KcSBox button;
  canvas->Convert(pressed[0]->GetChildButton()->get_bbox(), button);
  RECT area = button;
  EXPECT_GT(surface.Count(area, RGB(0, 0, 0)), 0);

  // Each chart links every child to its parent: a child's box with its links
  // reaches out of its own box, towards its parent.
  for (KcDrawingLocator* locator : locators) {
    auto* tree = static_cast<KcTreeLocator*>(locator);
    KcTLItem* child = tree->FindNext(tree->FindFirst());
    ASSERT_NE(child, nullptr);
    KcWBox alone;
    KcWBox linked;
    ASSERT_TRUE(tree->GetItemBoundingBox(child, alone, false));
    ASSERT_TRUE(tree->GetItemBoundingBox(child, linked, true));
    EXPECT_TRUE(linked.upper() > alone.upper() || linked.lower() < alone.lower() ||
                linked.left() < alone.left() || linked.right() > alone.right());
  }

  for (KcDrawingLocator* locator : locators) locator->Release();
  canvas->Release();
}

}  // namespace
