// Arrowheads: the size at the display's resolution, the unit vector they
// turn into their shapes, where a line drawn to each shape stops, and the
// width property's clipping.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "gpk/canvas/graphic_canvas.h"
#include "gpk/objects/arrowhead_obj.h"
#include "gpk/props/field_variant.h"
#include "gpk/canvas/draw_context.h"
#include "gpk/tests/collecting_context.h"
#include "gpk/tests/drawing_surface.h"
#include "gpk/tests/test_glyphs.h"
#include "platform/afx/gdi_objects.h"

namespace KORVANE_FILE_NAMESPACE {

using gpk_test::MakeTestCanvas;
using gpk_test::Ref;

TEST(ArrowheadObj, SizeFollowsTheWidthAtTheDisplayResolution) {
  const struct {
    double width;
    double size;
  } cases[] = {{0.0, 13.333}, {2.0, 26.667}, {1.0, 13.333}};
  for (const auto& c : cases) {
    KcArrowheadObj arrowhead;
    arrowhead.SetWidth(c.width);
    EXPECT_NEAR(arrowhead.GetArrowheadScaleFactor(), c.size, 0.01) << c.width;
  }
}

// A horizontal arrow pointing right: the line stops where each shape begins.
TEST(ArrowheadObj, LineStopsWhereTheShapeBegins) {
  Ref<KcGraphicCanvas> canvas = MakeTestCanvas(400, 400);
  const KcWPoint from(100, 200);
  const KcWPoint to(300, 200);
  KcSPoint tip;
  canvas->Convert(to, tip);
  auto make = [&](KeArrowheadStyle style, int fill) {
    auto arrowhead = std::make_unique<KcArrowheadObj>(canvas.get());
    arrowhead->SetFromPt(&from);
    arrowhead->SetToPt(&to);
    EXPECT_TRUE(arrowhead->SetArrowheadSyle(style));
    arrowhead->SetFillType(fill);
    return arrowhead;
  };
  const double size = KcArrowheadObj().GetArrowheadScaleFactor();

  const KcSPoint notch = make(ArrowheadSweptPointer, FillSolid)->GetLineToPoint();
  EXPECT_NEAR(notch.x, tip.x - 0.55 * size, 1.0);
  EXPECT_EQ(notch.y, tip.y);

  // The solid diamond's back corner lies 0.99 S behind the tip: its centre
  // half of that (device rounding may put it one unit off the axis).
  const KcSPoint centre = make(ArrowheadDiamond, FillSolid)->GetLineToPoint();
  EXPECT_NEAR(centre.x, tip.x - 0.495 * size, 1.0);
  EXPECT_NEAR(centre.y, tip.y, 1);

  // The triangle (and a hollow diamond) stop the line at the first point of
  // their region met on the way from the from point: the back of the shape
  // widened by the outline's band of 2 device units.
  const struct {
    KeArrowheadStyle style;
    double back;  // share of S behind the tip
  } outlines[] = {{ArrowheadTriangle, 0.495}, {ArrowheadDiamond, 0.99}};
  for (const auto& c : outlines) {
    auto arrowhead = make(c.style, FillUnfilled);
    const KcSPoint edge = arrowhead->GetLineToPoint();
    EXPECT_EQ(edge.y, tip.y) << c.style;
    EXPECT_NEAR(edge.x, tip.x - c.back * size - 2, 2.0) << c.style;
    CRgn region;
    ASSERT_TRUE(arrowhead->GetArrowheadRgn(&region)) << c.style;
    EXPECT_TRUE(region.PtInRegion(edge.x, edge.y)) << c.style;
    EXPECT_FALSE(region.PtInRegion(edge.x - 1, edge.y)) << c.style;
  }
}

TEST(ArrowheadObj, UnitVectorPlacedAtAVectorsEnd) {
  KcArrowheadObj arrowhead;
  const KcWPoint from(10, 10);
  const KcWPoint to(13, 14);
  arrowhead.SetFromPt(&from);
  arrowhead.SetToPt(&to);
  const KcWPtVector placed = arrowhead.GetTranslatedUnitVector(KcWPtVector(1, 1, 5, -2));
  EXPECT_EQ(placed.GetStartX(), 5);
  EXPECT_EQ(placed.GetStartY(), -2);
  EXPECT_NEAR(placed.GetEndX(), 5 - 0.6, 1e-12);
  EXPECT_NEAR(placed.GetEndY(), -2 - 0.8, 1e-12);

  // Coincident points have no direction: the zero vector at the end point.
  arrowhead.SetFromPt(&to);
  const KcWPtVector zero = arrowhead.GetTranslatedUnitVector(KcWPtVector(KcWPoint(7, 8)));
  EXPECT_EQ(zero.GetStartX(), 7);
  EXPECT_EQ(zero.GetEndX(), 7);
  EXPECT_EQ(zero.GetEndY(), 8);
}

// Without a canvas no shape has points: a swept pointer, solid or hollow,
// falls back as a diamond would, to the centre of the empty box.
TEST(ArrowheadObj, ShapesWithoutPointsStopTheLineAtTheirBoxCentre) {
  for (int fill : {FillSolid, FillUnfilled}) {
    for (KeArrowheadStyle style : {ArrowheadSweptPointer, ArrowheadDiamond, ArrowheadTriangle}) {
      KcArrowheadObj arrowhead;
      arrowhead.SetArrowheadSyle(style);
      arrowhead.SetFillType(fill);
      EXPECT_EQ(arrowhead.GetLineToPoint(), KcSPoint(0, 0)) << style << " " << fill;
    }
  }
}

TEST(ArrowheadObj, CoincidentEndsCollapseThePolygonOntoTheTip) {
  Ref<KcGraphicCanvas> canvas = MakeTestCanvas(200, 200);
  const KcWPoint point(50, 50);
  KcArrowheadObj arrowhead(canvas.get());
  arrowhead.SetFromPt(&point);
  arrowhead.SetToPt(&point);
  KcSPoint tip;
  canvas->Convert(point, tip);
  KcCPointArray points;
  ASSERT_TRUE(arrowhead.GetClientPoints(&points));
  ASSERT_EQ(points.GetSize(), 4);
  for (INT_PTR i = 0; i < points.GetSize(); ++i) EXPECT_EQ(points[i], CPoint(tip.x, tip.y));
}

TEST(ArrowheadObj, PropertiesClipTheWidthAndRefuseUnknownStyles) {
  KcArrowheadObj arrowhead;
  gpk_test::CollectingContext context;
  KcFieldVariant width;
  width.SetFloat(10000.0);
  EXPECT_TRUE(arrowhead.SetPropertyEx(&context, "EndArrowhead", KcArrowheadObj::WidthDispId, width));
  EXPECT_EQ(arrowhead.GetWidth(), 8192.0);
  ASSERT_EQ(context.errors.size(), 1u);
  EXPECT_EQ(context.errors[0].rfind("Warning: ", 0), 0u) << context.errors[0];
  EXPECT_NE(context.errors[0].find("clipping 10000 to 8192"), std::string::npos) << context.errors[0];

  width.SetFloat(-1.0);
  EXPECT_TRUE(arrowhead.SetPropertyEx(&context, "EndArrowhead", KcArrowheadObj::WidthDispId, width));
  EXPECT_EQ(arrowhead.GetWidth(), 0.0);

  for (int style : {4, -1}) {
    KcFieldVariant value;
    value.SetInt(style);
    EXPECT_FALSE(arrowhead.SetPropertyEx(&context, "EndArrowhead", KcArrowheadObj::StyleDispId, value));
    EXPECT_EQ(arrowhead.GetArrowheadStyle(), ArrowheadSweptPointer);
  }
  // Two clipping warnings, then one wrong-type report per refused style.
  EXPECT_EQ(context.errors.size(), 4u);
}

// The stock symbols: two triangle halves on the point, the right one
// darker, over a flat base; the down symbol is the mirror image in reds.
TEST(ArrowheadObj, StockSymbolsDrawTheirHalvesAndBase) {
  Ref<KcGraphicCanvas> canvas = MakeTestCanvas(200, 200);
  const struct {
    bool up;
    COLORREF right, left, base;
  } cases[] = {{true, RGB(0, 125, 0), RGB(0, 200, 0), RGB(0, 100, 0)},
               {false, RGB(125, 0, 0), RGB(200, 0, 0), RGB(100, 0, 0)}};
  for (const auto& c : cases) {
    gpk_test::DrawingSurface surface(200, 200);
    KcDrawContext context(canvas.get(), &surface.dc());
    const KcWPoint point(100, 100);
    if (c.up)
      KcArrowheadObj::DrawStockUpSymbol(&context, point);
    else
      KcArrowheadObj::DrawStockDownSymbol(&context, point);
    // Each half reaches 0.7 S (9.3 units) from the point; the base, 0.06
    // inch (5.8 units) high, covers it near the point.
    const int side = c.up ? -1 : 1;  // device rows toward the halves
    EXPECT_EQ(surface.At(101, 100 + side * 8), c.right) << c.up;
    EXPECT_EQ(surface.At(99, 100 + side * 8), c.left) << c.up;
    EXPECT_EQ(surface.At(100, 100 + side * 2), c.base) << c.up;
  }
}

}  // namespace
