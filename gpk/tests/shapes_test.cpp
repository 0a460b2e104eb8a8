// The box shapes, polygons, polylines, point sets and markers: geometry from
// their properties, shadows, hit tests on a drawn scene, property tables
// and their reports, and their shape outlines.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "gpk/canvas/draw_context.h"
#include "gpk/canvas/multi_poly_data.h"
#include "gpk/objects/ellipse_obj.h"
#include "gpk/objects/marker_obj.h"
#include "gpk/objects/multi_poly_obj.h"
#include "gpk/objects/polygon_obj.h"
#include "gpk/objects/rectangle_obj.h"
#include "gpk/objects/shape_outline_composite.h"
#include "gpk/objects/shape_outline_line.h"
#include "gpk/objects/shape_outline_shapes.h"
#include "gpk/props/class_info.h"
#include "gpk/props/field_variant.h"
#include "gpk/props/property_info.h"
#include "gpk/tests/archive_bytes.h"
#include "gpk/tests/collecting_context.h"
#include "gpk/tests/drawing_surface.h"
#include "gpk/tests/test_glyphs.h"

namespace KORVANE_FILE_NAMESPACE {

using gpk_test::CollectingContext;
using gpk_test::MakeTestCanvas;
using gpk_test::Ref;
using Texts = std::vector<std::string>;

// The result is handed back instead of being checked here, because some tests expect a property to
// be refused.
bool Set(KcPropertyTarget& target, KcPropertyContext* context, LONG dispId,
         const std::function<void(KcFieldVariant&)>& set) {
  KcFieldVariant value;
  set(value);
  return target.SetPropertyEx(context, "Shape", dispId, value);
}

// World units per inch on the test canvas (its resolution, unscaled).
double WorldPerInch(const KcGraphicCanvas* canvas) {
  double world = 0.0;
  canvas->InchesToWorldDim(1.0, &world, false);
  return world;
}

// The caller owns the returned array. Some tests hand it to a shape; those that keep their own
// list of parts free the arrays with DeleteAll at the end.
KcWPointArray* Points(std::initializer_list<KcWPoint> points) {
  auto* array = new KcWPointArray(unsigned(points.size()));
  int index = 0;
  for (const KcWPoint& point : points) array->SetAt(index++, point);
  return array;
}

// A box shape placed at the centre in inches with the width and height.
template <class Shape>
Ref<Shape> PlaceBox(KcGraphicCanvas* canvas, KcWPoint centre, double width, double height,
                    bool shadowed) {
  // The setters must run between OnPropertiesBegin and OnPropertiesComplete. The context lives
  // just for this call, so the check of its errors covers exactly the placing of this one shape,
  // and later reports go to whichever context the test itself uses.
  Ref<Shape> shape(new Shape(canvas));
  CollectingContext context;
  shape->OnPropertiesBegin(&context);
  EXPECT_TRUE(Set(*shape, &context, 1, [&](KcFieldVariant& v) { v.SetPoint(centre); }));
  EXPECT_TRUE(Set(*shape, &context, 2, [&](KcFieldVariant& v) { v.SetFloat(width); }));
  EXPECT_TRUE(Set(*shape, &context, 3, [&](KcFieldVariant& v) { v.SetFloat(height); }));
  EXPECT_TRUE(Set(*shape, &context, 12, [&](KcFieldVariant& v) { v.SetBoolean(shadowed); }));
  shape->OnPropertiesComplete(&context);
  EXPECT_TRUE(context.errors.empty());
  return shape;
}

// Properties are given in inches and the boxes are kept in world units, so each edge is divided by
// the units per inch before it is compared. Centre (1, 1) with size 2 by 1 gives the edges 0, 0.5,
// 2 and 1.5.
TEST(BoxShapes, RectangleGeometryAndShadowInInches) {
  Ref<KcGraphicCanvas> canvas = MakeTestCanvas(400, 400);
  const double inch = WorldPerInch(canvas);
  for (bool shadowed : {false, true}) {
    Ref<KcRectangleObj> rect = PlaceBox<KcRectangleObj>(canvas, KcWPoint(1, 1), 2, 1, shadowed);
    const KcWBox& inner = rect->GetInnerBox();
    EXPECT_DOUBLE_EQ(inner.left() / inch, 0);
    EXPECT_DOUBLE_EQ(inner.lower() / inch, 0.5);
    EXPECT_DOUBLE_EQ(inner.right() / inch, 2);
    EXPECT_DOUBLE_EQ(inner.upper() / inch, 1.5);
    const KcWBox& box = rect->get_bbox();
    // The shadow adds 1/24 inch, or 4 units at 96 to the inch, on the right and at the bottom. The
    // upper edge stays at 1.5, and the inner box is the same with and without a shadow.
    EXPECT_DOUBLE_EQ(box.right() / inch, shadowed ? 2 + 1.0 / 24 : 2.0);
    EXPECT_DOUBLE_EQ(box.lower() / inch, shadowed ? 0.5 - 1.0 / 24 : 0.5);
    EXPECT_DOUBLE_EQ(box.upper() / inch, 1.5);
    // The corner's x is compared with the centre of the whole box, shadow included: with a shadow
    // that is half of 2 + 1/24 inches, not the 1 inch of the location property.
    EXPECT_EQ(rect->GetCorner().x, box.center().x);

    // A move shifts the boxes, not the location property.
    const KcWPoint offset(inch, 0);
    // The offset is in world units, so one inch moves the inner left edge from 0 to 1. The
    // location keeps its value of 1 in inches, which means that after a move it no longer tells
    // where the shape is.
    rect->Move(&offset);
    EXPECT_DOUBLE_EQ(rect->GetInnerBox().left() / inch, 1);
    EXPECT_EQ(rect->GetLocation()->x, 1);
  }
}

TEST(BoxShapes, RoundedCornersNeverExceedTheShorterSide) {
  Ref<KcGraphicCanvas> canvas = MakeTestCanvas(400, 400);
  Ref<KcRoundRectObj> round = PlaceBox<KcRoundRectObj>(canvas, KcWPoint(1, 2), 1, 2, false);
  CollectingContext context;
  // A radius of 10 inches is far more than the 1 by 2 inch box can hold. It is accepted as a
  // property, and the limit shows up in the control points, where both extents come out as the 96
  // units of the shorter side.
  EXPECT_TRUE(Set(*round, &context, 15, [](KcFieldVariant& v) { v.SetFloat(10); }));
  KcSBox box;
  int width = 0;
  int height = 0;
  ASSERT_TRUE(round->GetControlPoints(box, width, height));
  EXPECT_EQ(width, box.width());   // the full width of a 1-inch side
  EXPECT_EQ(height, box.width());  // arcs as high as the shorter side allows
  EXPECT_EQ(box.width(), 96);

  // The radius reads back in inches, whatever the world unit.
  EXPECT_TRUE(Set(*round, &context, 15, [](KcFieldVariant& v) { v.SetFloat(0.25); }));
  KcFieldVariant value;
  // The property and the world radius are two views of one value: 0.25 inch reads back as 0.25,
  // while GetRadiusWorld gives 0.25 * 96 = 24 units.
  ASSERT_TRUE(round->GetProperty(15, value));
  double radius = 0;
  ASSERT_TRUE(value.GetFloat(radius));
  EXPECT_DOUBLE_EQ(radius, 0.25);
  EXPECT_DOUBLE_EQ(round->GetRadiusWorld(), 0.25 * WorldPerInch(canvas));
}

TEST(BoxShapes, AnUnfilledShadowedEllipseCastsAnOutlineShadowOnly) {
  Ref<KcGraphicCanvas> canvas = MakeTestCanvas(200, 200);
  gpk_test::DrawingSurface surface(200, 200);
  Ref<KcEllipseObj> ellipse = PlaceBox<KcEllipseObj>(canvas, KcWPoint(1, 1), 1, 1, true);
  // Without a fill, the shadow must be an outline as well. A filled shadow would show through the
  // empty inside and colour the pixel at (100, 100).
  ellipse->SetFilled(false);
  ellipse->SetShadowColor(RGB(255, 0, 0));
  ellipse->SetLineWidth(3);
  {
    KcDrawContext context(canvas, &surface.dc());
    ellipse->DrawAll(&context, 0);
  }
  // The shadow lies 4 device units right and down of the ellipse (1/24 inch):
  // red on its rim, nothing red inside.
  const int red = surface.Count(CRect(0, 0, 200, 200), RGB(255, 0, 0));
  // The count is a loose lower bound because the ellipse's own 3 unit outline is drawn over part
  // of the shadow's rim.
  EXPECT_GT(red, 50);
  EXPECT_NE(surface.At(100, 100), RGB(255, 0, 0));
  EXPECT_EQ(surface.At(100, 100), RGB(255, 255, 255));
}

// Draws the objects on a surface so that each has its hit-test area.
void DrawAll(KcGraphicCanvas* canvas, gpk_test::DrawingSurface& surface,
             std::initializer_list<KcGraphicObj*> objects) {
  // One context serves the whole list and is gone on return, so callers can hit-test or read the
  // surface straight afterwards. Objects are drawn in list order, the later ones on top.
  KcDrawContext context(canvas, &surface.dc());
  for (KcGraphicObj* object : objects) object->DrawAll(&context, 0);
}

// Inch points straight to world points: the test canvas has no transform,
// so a property context leaves them as they are, times the resolution.
KcWPointArray* InchPoints(std::initializer_list<KcWPoint> points) { return Points(points); }

// The shapes sit apart on one canvas, so each case asks a single object about a point and gets 1
// for a hit and 0 for a miss. The order matters: properties first, then OnPropertiesComplete, then
// drawing, and hit tests last.
TEST(Shapes, HitTestsByTable) {
  Ref<KcGraphicCanvas> canvas = MakeTestCanvas(600, 600);
  gpk_test::DrawingSurface surface(600, 600);
  CollectingContext context;
  const double inch = WorldPerInch(canvas);
  // Test points are written in inches and taken through world units to device units, the units
  // HitTest works in. Small offsets of a few device units are added afterwards, where a smaller y
  // means higher up.
  auto device = [&](double x, double y) {
    KcSPoint point;
    canvas->Convert(KcWPoint(x * inch, y * inch), point);
    return point;
  };

  // A five-pointed star in one stroke around (1, 5), radius 0.8 inch.
  std::vector<KcWPoint> star;
  for (int k = 0; k < 5; ++k) {
    const double angle = M_PI / 2 + k * 4 * M_PI / 5;
    star.emplace_back(1 + 0.8 * std::cos(angle), 5 + 0.8 * std::sin(angle));
  }
  Ref<KcPolygonObj> starObj(new KcPolygonObj(canvas));
  // The stroke winds twice around the middle of the star. The case at its centre expects a hit, so
  // the middle counts as inside; a rule that alternates between inside and outside would leave it
  // open.
  starObj->SetVertices(&context, InchPoints({star[0], star[1], star[2], star[3], star[4]}));

  // A square (3, 4)-(5, 6) with a thick pen.
  Ref<KcPolygonObj> square(new KcPolygonObj(canvas));
  square->SetVertices(&context, InchPoints({{3, 4}, {5, 4}, {5, 6}, {3, 6}}));
  // A 12 unit pen reaches 6 units beyond the edge. The case 3 units outside therefore lies on
  // painted pixels and still expects a miss: the area of a polygon is bounded by its vertices, not
  // by its pen.
  square->SetLineWidth(12);

  Ref<KcPolylineObj> line(new KcPolylineObj(canvas));
  line->SetVertices(&context, InchPoints({{0.5, 3}, {2.5, 3}}));

  // An outer ring and an inner ring of opposite direction: a hole.
  auto* rings = new KcWPointArrayDLP;
  rings->AddTail(Points({{3, 1}, {5, 1}, {5, 3}, {3, 3}}));
  rings->AddTail(Points({{3.5, 1.5}, {3.5, 2.5}, {4.5, 2.5}, {4.5, 1.5}}));
  Ref<KcMultiPolygonObj> holed(new KcMultiPolygonObj(canvas));
  holed->SetMultiPoly(&context, rings);

  auto* strokes = new KcWPointArrayDLP;
  // The strokes end at x = 1.5 and begin again at x = 2. The case at 1.75 falls in that gap and
  // expects a miss, which shows that the parts are not joined to each other.
  strokes->AddTail(Points({{0.5, 1}, {1.5, 1}}));
  strokes->AddTail(Points({{2, 1}, {2.5, 1}}));
  Ref<KcMultiPolylineObj> route(new KcMultiPolylineObj(canvas));
  route->SetMultiPoly(&context, strokes);

  Ref<KcMarkerObj> squareMarker(new KcMarkerObj(canvas));
  squareMarker->SetShape(KcMarkerObj::SolidSquare);
  // 36 points are half an inch, or 48 units. Both markers have the same box size, so the corner
  // cases compare the figures alone: a box corner is about 34 units from the centre, outside the
  // circle's radius of 24 but still part of the square.
  squareMarker->SetSizePoints(36);
  squareMarker->SetLocation(&context, KcWPoint(1, 2));
  Ref<KcMarkerObj> circleMarker(new KcMarkerObj(canvas));
  circleMarker->SetShape(KcMarkerObj::SolidCircle);
  circleMarker->SetSizePoints(36);
  circleMarker->SetLocation(&context, KcWPoint(2, 2));

  // The element type is spelled out because the Refs are of different classes, and a list cannot
  // be deduced from them. Each converts to the common base pointer.
  for (KcGraphicObj* object : std::initializer_list<KcGraphicObj*>{
           starObj, square, line, holed, route, squareMarker, circleMarker})
    object->OnPropertiesComplete(&context);
  DrawAll(canvas, surface,
          {starObj, square, line, holed, route, squareMarker, circleMarker});

  KcSBox squareBox;
  // The boxes are fetched after drawing, since drawing gives an object its hit-test area.
  ASSERT_TRUE(squareMarker->GetHitTestBox(squareBox));
  KcSBox circleBox;
  ASSERT_TRUE(circleMarker->GetHitTestBox(circleBox));
  KcSPoint onLine = device(1.5, 3);
  // The table holds plain pointers, kept valid by the Refs above. The text in what names the
  // failing case, as one statement checks them all.
  const struct {
    const char* what;
    KcGraphicObj* object;
    KcSPoint point;
    int hit;
  } cases[] = {
      {"star centre", starObj, device(1, 5), 1},
      {"star tip", starObj, device(1, 5.75), 1},
      {"between star tips", starObj, device(1.6, 5.5), 0},
      {"inside square", square, device(4, 5), 1},
      {"within the pen outside the square", square, KcSPoint(device(5, 5).x + 3, device(5, 5).y), 0},
      {"on the polyline", line, onLine, 1},
      {"2 units above the polyline", line, KcSPoint(onLine.x, onLine.y - 2), 1},
      {"1 unit below the polyline", line, KcSPoint(onLine.x, onLine.y + 1), 1},
      {"5 units off the polyline", line, KcSPoint(onLine.x, onLine.y + 5), 0},
      {"outer ring", holed, device(3.2, 2), 1},
      {"the hole", holed, device(4, 2), 0},
      {"on the first stroke", route, device(1, 1), 1},
      {"2 units above the first stroke", route,
       KcSPoint(device(1, 1).x, device(1, 1).y - 2), 1},
      {"between strokes", route, device(1.75, 1), 0},
      {"square marker corner", squareMarker, KcSPoint(squareBox.left(), squareBox.top()), 1},
      {"circle marker corner", circleMarker, KcSPoint(circleBox.left(), circleBox.top()), 0},
      {"circle marker centre", circleMarker, device(2, 2), 1},
  };
  for (const auto& c : cases) EXPECT_EQ(c.object->HitTest(c.point, 0), c.hit) << c.what;
}

// The drawing data of a point set: the device points bound, one count per
// part, never reaching past the points; the region of the parts; inches to
// device points through the canvas.
TEST(MultiPolyData, BindsCountsAndMakesRegions) {
  // Two parts of four points stand against eight device points in the same order. The counts alone
  // tell where one part ends and the next begins.
  KcWPointArrayDLP parts;
  parts.AddTail(Points({{0, 0}, {40, 0}, {40, 40}, {0, 40}}));
  parts.AddTail(Points({{10, 10}, {10, 30}, {30, 30}, {30, 10}}));
  KcCPointArray points;
  for (const CPoint p : {CPoint(0, 0), CPoint(40, 0), CPoint(40, 40), CPoint(0, 40), CPoint(10, 10),
                         CPoint(10, 30), CPoint(30, 30), CPoint(30, 10)})
    points.Add(p);
  KcMultiPolygonData data;
  EXPECT_EQ(data.GetPolyFillMode(), WINDING);
  // A new object already has its winding fill mode but no points; those arrive with InitFromParts.
  EXPECT_EQ(data.GetPoints(), nullptr);
  ASSERT_TRUE(data.InitFromParts(&parts, &points));
  // The same address shows that the points are borrowed and not copied. The array must outlive the
  // data and must not be resized while it is bound.
  EXPECT_EQ(data.GetPoints(), points.GetData());
  ASSERT_EQ(data.GetPartCount(), 2);
  EXPECT_EQ(data.GetPartCounts()[0], 4);
  EXPECT_EQ(data.GetPartCounts()[1], 4);
  CRgn region;
  ASSERT_TRUE(data.CreateRegion(&region));
  EXPECT_TRUE(region.PtInRegion(5, 5));
  EXPECT_FALSE(region.PtInRegion(20, 20));  // the inner ring turns the other way: a hole
  EXPECT_FALSE(data.CreateRegion(nullptr));

  // Counts that would reach past the points, and missing arguments, bind
  // nothing.
  KcCPointArray fewer;
  fewer = points;
  // The parts need 4 + 4 = 8 points and just 7 are left, so the second part would read past the
  // end. The failed call also drops the earlier binding: the count goes back to 0 and the points
  // to null.
  fewer.SetSize(7);
  EXPECT_FALSE(data.InitFromParts(&parts, &fewer));
  EXPECT_EQ(data.GetPartCount(), 0);
  EXPECT_EQ(data.GetPoints(), nullptr);
  EXPECT_FALSE(data.InitFromParts(nullptr, &points));
  EXPECT_FALSE(data.InitFromParts(&parts, nullptr));
  EXPECT_FALSE(data.AllocateCounts(0));
  CRgn none;
  // With nothing bound after the failures, there is no part to make a region from, so even a valid
  // CRgn gets false.
  EXPECT_FALSE(data.CreateRegion(&none));

  Ref<KcGraphicCanvas> canvas = MakeTestCanvas(200, 200);
  KcCPointArray device;
  // The last two arguments shift the result in device units after the conversion. Index 2 is the
  // vertex (40, 40) of the first part, and it lands 3 to the right of and 2 above its converted
  // place.
  InchesToDevicePoints(canvas, &parts, &device, 3, -2);
  ASSERT_EQ(device.GetSize(), 8);
  KcSPoint expected;
  canvas->InchesToSPoint(KcWPoint(40, 40), expected);
  EXPECT_EQ(device[2], CPoint(expected.x + 3, expected.y - 2));
  // A null canvas leaves the output as it was, so the eight points of the previous call are still
  // there.
  InchesToDevicePoints(nullptr, &parts, &device, 0, 0);
  EXPECT_EQ(device.GetSize(), 8);
  // The list does not stand in for its arrays' owner by itself here; this call frees what Points
  // allocated.
  parts.DeleteAll();
}

// A multi-polygon counts the regions it builds.
class CountingMultiPolygon : public KcMultiPolygonObj {
 public:
  using KcMultiPolygonObj::KcMultiPolygonObj;
  // The hit test reaches this override through the base class, so the counter sees each region
  // built without a change to the shape's own behaviour.
  CRgn* CreateRgn() override {
    ++regions;
    return KcMultiPolygonObj::CreateRgn();
  }
  int regions = 0;
};

// Hit tests build the parts' region once for the drawn points, and again
// only when the points change (another view, or other parts).
TEST(MultiPolygonHits, TheRegionIsBuiltOncePerDrawnPoints) {
  Ref<KcGraphicCanvas> canvas = MakeTestCanvas(300, 300);
  gpk_test::DrawingSurface surface(300, 300);
  CollectingContext context;
  const double inch = WorldPerInch(canvas);
  auto* rings = new KcWPointArrayDLP;
  rings->AddTail(Points({{1, 1}, {2, 1}, {2, 2}, {1, 2}}));
  Ref<CountingMultiPolygon> shape(new CountingMultiPolygon(canvas));
  shape->SetMultiPoly(&context, rings);
  shape->OnPropertiesComplete(&context);
  DrawAll(canvas, surface, {shape});
  auto device = [&](double x, double y) {
    KcSPoint point;
    canvas->Convert(KcWPoint(x * inch, y * inch), point);
    return point;
  };
  // The counter starts again after the first drawing, so whatever was built up to then does not
  // count.
  shape->regions = 0;
  // The 200 tests, half of them hits and half misses, may build a single region between them. One
  // build per test would make each mouse move pay for the whole polygon.
  for (int i = 0; i < 100; ++i) {
    EXPECT_EQ(shape->HitTest(device(1.5, 1.5), 0), 1);
    EXPECT_EQ(shape->HitTest(device(0.5, 0.5), 0), 0);
  }
  EXPECT_EQ(shape->regions, 1);
  // Drawing again at the same view keeps it.
  DrawAll(canvas, surface, {shape});
  EXPECT_EQ(shape->HitTest(device(1.5, 1.5), 0), 1);
  EXPECT_EQ(shape->regions, 1);
  // A pan moves the points: the region is built again, where they are now.
  KcWPoint viewpoint = canvas->GetKorscopepoint();
  // Moving the view 0.25 inch to the left makes the shape appear that much further right. The
  // point at 1.5 now shows where 1.75 was, which the old region covered too, so it is the count of
  // 2 that proves the region was built again.
  viewpoint.x -= 0.25 * inch;
  canvas->SetKorscopepoint(&viewpoint);
  DrawAll(canvas, surface, {shape});
  EXPECT_EQ(shape->HitTest(device(1.5, 1.5), 0), 1);
  EXPECT_EQ(shape->HitTest(device(2.4, 1.5), 0), 0);
  EXPECT_EQ(shape->regions, 2);
  // Other parts: again.
  auto* moved = new KcWPointArrayDLP;
  moved->AddTail(Points({{3, 1}, {4, 1}, {4, 2}, {3, 2}}));
  shape->SetMultiPoly(&context, moved);
  // New parts go through the same steps as the first ones: complete, draw, then test. The old
  // place at 1.5 now misses and the new one at 3.5 hits, with exactly one more region.
  shape->OnPropertiesComplete(&context);
  DrawAll(canvas, surface, {shape});
  EXPECT_EQ(shape->HitTest(device(1.5, 1.5), 0), 0);
  EXPECT_EQ(shape->HitTest(device(3.5, 1.5), 0), 1);
  EXPECT_EQ(shape->regions, 3);
}

TEST(Shapes, PolygonVerticesTakeTheTransformWhenSetAndReadBackInInches) {
  Ref<KcGraphicCanvas> canvas = MakeTestCanvas(400, 400);
  const double inch = WorldPerInch(canvas);
  Ref<KcPolygonObj> polygon(new KcPolygonObj(canvas));
  CollectingContext context;
  EXPECT_TRUE(Set(*polygon, &context, 10, [](KcFieldVariant& v) { v.SetBoolean(true); }));
  EXPECT_TRUE(Set(*polygon, &context, 1, [](KcFieldVariant& v) {
    v.SetPointList(Points({{0, 0}, {1, 0}, {1, 1}}));
  }));
  const KcWBox& box = polygon->get_bbox();
  // With property 10 on, the box reaches 3 world units to the right of and below the vertices, the
  // sides on which a shadow falls. Unlike the box shapes' 1/24 inch, the amount is given in world
  // units.
  EXPECT_DOUBLE_EQ(box.right(), inch + 3);
  EXPECT_DOUBLE_EQ(box.lower(), -3);
  const KcWPoint offset(10, 10);
  // The move changes the world vertices and not the property. Vertex 1 was given as (1, 0) and
  // still reads back with x = 1, while its world x has become one inch plus 10.
  polygon->Move(&offset);
  KcFieldVariant value;
  ASSERT_TRUE(polygon->GetProperty(1, value));
  KcWPointArray back;
  ASSERT_TRUE(value.GetPointList(back));
  ASSERT_EQ(back.GetSize(), 3);
  EXPECT_EQ(back[1].x, 1);
  EXPECT_EQ(polygon->GetWorldVertices()->GetAt(1).x, inch + 10);
}

TEST(Shapes, PropertyTablesDefaultsAndReports) {
  // The defaults of the tables.
  const struct {
    KiClassInfo* info;
    LONG dispId;
    std::string name;
    std::string text;
  } defaults[] = {
      {KcRectangleObj::GetClassInfoStatic(), 13, "ShadowColor", "Grey-50"},
      {KcRoundRectObj::GetClassInfoStatic(), 15, "CornerRadius", "0.1"},
      {KcEllipseObj::GetClassInfoStatic(), 14, "Visible", "True"},
      {KcPolygonObj::GetClassInfoStatic(), 1, "Vertices", ""},
      {KcMarkerObj::GetClassInfoStatic(), 1, "Style", "HollowCircle"},
      {KcMarkerObj::GetClassInfoStatic(), 3, "Size", "4"},
      {KcMultiPolygonObj::GetClassInfoStatic(), 1, "Polygons", ""},
      {KcMultiPolylineObj::GetClassInfoStatic(), 7, "Visible", "True"},
  };
  for (const auto& d : defaults) {
    KcPropertyInfo* info = d.info->GetProperyInfo(d.dispId);
    ASSERT_NE(info, nullptr) << d.name;
    EXPECT_EQ(std::string(info->GetName()), d.name);
    CString text;
    // A property without a default value leaves the text empty, so the rows that expect an empty
    // text pass whether the default is absent or blank.
    if (info->GetDefaultValue() != nullptr) info->GetDefaultValue()->GetValue(text);
    EXPECT_EQ(std::string(text), d.text) << d.name;
    // Looking up a property hands out a reference, which has to be given back for each row.
    info->Release();
  }
  // The polyline's own table has no fill group; its GetPropertyInfo does.
  CString name;
  EXPECT_FALSE(KcPolylineObj::GetClassInfoStatic()->GetPropertyName(14, name));
  // No canvas is needed to ask for property tables or to set simple values, so these objects are
  // built with null.
  Ref<KcPolylineObj> polyline(new KcPolylineObj(nullptr));
  KcPropertyInfoDLP list;
  polyline->GetPropertyInfo(&list);
  EXPECT_NE(list.FindInfo(14), nullptr);

  // Groups, bad types and clipping, each reported once.
  Ref<KcRectangleObj> rect(new KcRectangleObj(nullptr));
  Ref<KcMarkerObj> marker(new KcMarkerObj(nullptr));
  CollectingContext context;
  EXPECT_FALSE(Set(*rect, &context, 21, [](KcFieldVariant& v) { v.SetInt(1); }));
  EXPECT_FALSE(Set(*rect, &context, 2, [](KcFieldVariant& v) { v.SetString("wide"); }));
  // Out-of-range numbers are adjusted, not refused: -2 becomes 0 and 40000 becomes 32767. Both
  // calls return true although each leaves a report, so the return value alone does not tell that
  // the number was kept.
  EXPECT_TRUE(Set(*rect, &context, 3, [](KcFieldVariant& v) { v.SetFloat(-2); }));
  EXPECT_TRUE(Set(*rect, &context, 2, [](KcFieldVariant& v) { v.SetFloat(40000); }));
  // The clipping warning goes to the error report, as every clipping does.
  EXPECT_FALSE(Set(*marker, &context, 1, [](KcFieldVariant& v) { v.SetInt(18); }));
  EXPECT_FALSE(Set(*marker, &context, 5, [](KcFieldVariant& v) { v.SetInt(1); }));
  // The whole list is compared, which fixes the wording, the order and the number of reports: six
  // calls, six texts. A change to any message has to be made here as well.
  EXPECT_EQ(context.errors,
            (Texts{"Error: Cannot set the value of identifier 'Shape.FillStyle' (1) to Interface: "
                   "incompatible data type",
                   "Error: Cannot set the value of identifier 'Shape.Width' (wide) to Number: "
                   "incompatible data type",
                   "Warning: Clipping negative value for property 'Shape.Height' to 0",
                   "Error: Cannot set Shape.Width to 40000.000000.  Value must be less than or "
                   "equal to 32767",
                   "Error: Cannot set the value of identifier 'Shape.Style' (18) to Enum: "
                   "incompatible data type",
                   "Error: Cannot set property 5 for identifer 'Shape': unknown property"}));
  EXPECT_EQ(rect->GetHeight(), 0);
  EXPECT_EQ(rect->GetWidth(), 32767);
  EXPECT_EQ(marker->GetShape(), KcMarkerObj::HollowCircle);
}

TEST(Markers, ADefaultMarkerAndItsFigures) {
  Ref<KcGraphicCanvas> canvas = MakeTestCanvas(200, 200);
  Ref<KcMarkerObj> marker(new KcMarkerObj(canvas));
  EXPECT_EQ(marker->GetShape(), KcMarkerObj::HollowCircle);
  EXPECT_EQ(marker->GetColor(), RGB(0, 0, 255));
  EXPECT_EQ(marker->GetLineColor(), RGB(0, 0, 255));
  EXPECT_EQ(marker->GetLineWidth(), 0);
  // 4 points = 1/18 inch: 96/18 device units across.
  EXPECT_NEAR(marker->get_bbox().width(), 96.0 / 18, 1e-9);

  // The star's and the plus's proportions.
  const CRect box(0, 0, 170, 170);  // half sizes 85
  POINT star[10];
  // The star has 10 points and the plus 12, and the caller's array must have that much room.
  // Offsets are counted from the centre (85, 85), with y growing downwards.
  ASSERT_EQ(KcMarkerObj::GetStarPoints(box, star), 10);
  EXPECT_EQ(star[1].x, 85 + 20);
  EXPECT_EQ(star[3].y, 85 + 21);
  EXPECT_EQ(star[4].x, 85 + 51);
  EXPECT_EQ(star[5].y, 85 + 46);
  POINT plus[12];
  ASSERT_EQ(KcMarkerObj::GetPlusPoints(box, plus), 12);
  EXPECT_EQ(plus[0].x, 85 + 28);  // 85 / 3 rounded
  // A null array gets the count without any points being written, so a caller can ask for the size
  // first.
  EXPECT_EQ(KcMarkerObj::GetPlusPoints(box, nullptr), 12);

  // Size first, location later: the size stays.
  marker->SetSizePoints(72);
  CollectingContext context;
  marker->SetLocation(&context, KcWPoint(1, 1));
  EXPECT_NEAR(marker->get_bbox().width(), 96, 1e-9);
  EXPECT_NEAR(marker->get_bbox().center().x, 96, 1e-9);

  // A fixed-size marker keeps its device size when the canvas zooms; a
  // scaleable one follows.
  canvas->set_transforms(2, 2);
  marker->SetSizePoints(72);
  EXPECT_NEAR(marker->get_bbox().width(), 48, 1e-9);
  marker->SetScaleable(true, false);
  EXPECT_NEAR(marker->get_bbox().width(), 96, 1e-9);
}

}  // namespace

namespace KORVANE_FILE_NAMESPACE {

using gpk_test::Load;
using gpk_test::Store;

// Each point is allocated separately and the list holds the pointers, so the test that receives it
// has to call DeleteAll.
KcWPointDLP PointList(std::initializer_list<KcWPoint> points) {
  KcWPointDLP list;
  for (const KcWPoint& point : points) list.AddTail(new KcWPoint(point));
  return list;
}

// Every outline goes through four checks: the type and box of the copy read back, the bytes of
// that copy written again, and the bytes of a clone. The equal bytes also cover what the box
// cannot show, such as inner points and children.
TEST(ShapeOutlines, AllNineKindsRoundTripThroughTheArchive) {
  KcWPointDLP points = PointList({{0, 0}, {1, 2}, {3, -1}});
  KcWPointArrayDLP parts;
  parts.AddTail(Points({{0, 0}, {1, 1}}));
  parts.AddTail(Points({{2, 2}, {3, 2}, {3, 3}}));
  KcShapeOutlineDLP children;
  children.AddTail(Ref<KcShapeOutline>(new KcOutlineRect(KcWBox(0, 0, 1, 1))));
  std::vector<KcShapeOutline*> outlines = {
      new KcOutlineLine(KcWPoint(1, 2), KcWPoint(3, 4)),
      new KcOutlineRect(KcWBox(0.5, 1, 2, 3)),
      new KcOutlineEllipse(KcWBox(0.5, 1, 2, 3)),
      new KcOutlineRoundRect(KcWBox(0.5, 1, 2, 3), 0.25),
      new KcOutlinePolyline(&points),
      new KcOutlinePolygon(&points),
      new KcOutlineComposite(&children),
      new KcOutlineMultiPolyline(&parts),
      new KcOutlineMultiPolygon(&parts),
  };
  for (KcShapeOutline* outline : outlines) {
    const gpk_test::Bytes bytes = Store([&](CArchive& ar) { ar << outline; });
    KcShapeOutline* back = nullptr;
    // The pointer starts as null and the archive creates the object itself, of the class named in
    // the record. The caller then holds a reference and must release it.
    Load(bytes, [&](CArchive& ar) { ar >> back; });
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(back->GetType(), outline->GetType());
    KcWBox box;
    KcWBox backBox;
    outline->GetBoundingBox(box);
    back->GetBoundingBox(backBox);
    EXPECT_TRUE(box == backBox) << outline->GetType();
    // Written again, the same bytes.
    EXPECT_EQ(Store([&](CArchive& ar) { ar << back; }), bytes) << outline->GetType();
    if (outline->GetType() == KcShapeOutline::RoundRectOutline) {
      // The record keeps no radius, as the studio's drag data has it.
      EXPECT_EQ(static_cast<KcOutlineRoundRect*>(back)->GetRadius(), 0);
      EXPECT_EQ(static_cast<KcOutlineRoundRect*>(outline)->GetRadius(), 0.25);
    }
    KcShapeOutline* clone = outline->Clone();
    ASSERT_NE(clone, nullptr);
    // The record has no radius, so for a round rectangle this comparison speaks for the box alone.
    EXPECT_EQ(Store([&](CArchive& ar) { ar << clone; }), bytes);
    clone->Release();
    back->Release();
    // The original, the copy read back and the clone are separate objects, and each is released
    // once.
    outline->Release();
  }
  // The points and parts are freed last, after every outline made from them has been released.
  points.DeleteAll();
  parts.DeleteAll();
}

// Outlines are given in inches, whereas the shapes keep their boxes in world units. The ellipse
// centred at 1 with width 1 must end at 1.5; a box left in world units would give 144.
TEST(ShapeOutlines, ShapesAnswerWithTheirKind) {
  Ref<KcGraphicCanvas> canvas = MakeTestCanvas(400, 400);
  CollectingContext context;
  Ref<KcEllipseObj> ellipse = PlaceBox<KcEllipseObj>(canvas, KcWPoint(1, 1), 1, 1, false);
  Ref<KcPolygonObj> polygon(new KcPolygonObj(canvas));
  polygon->SetVertices(&context, Points({{0, 0}, {1, 0}, {1, 1}}));
  Ref<KcMultiPolylineObj> route(new KcMultiPolylineObj(canvas));
  auto* strokes = new KcWPointArrayDLP;
  strokes->AddTail(Points({{0.5, 1}, {1.5, 1}}));
  route->SetMultiPoly(&context, strokes);
  const struct {
    KcGraphicObj* object;
    KcShapeOutline::KeType type;
    double right;  // inches
  } cases[] = {
      {ellipse, KcShapeOutline::EllipseOutline, 1.5},
      {polygon, KcShapeOutline::PolygonOutline, 1.0},
      {route, KcShapeOutline::MultiPolylineOutline, 1.5},
  };
  for (const auto& c : cases) {
    // The caller owns the new outline and releases it at the end of the turn. Nothing has been
    // drawn here, so an outline needs the geometry and no drawing pass.
    KcShapeOutline* outline = c.object->CreateShapeOutline();
    ASSERT_NE(outline, nullptr);
    EXPECT_EQ(outline->GetType(), c.type);
    KcWBox box;
    outline->GetBoundingBox(box);
    EXPECT_NEAR(box.right(), c.right, 1e-9);
    outline->Release();
  }
}

}  // namespace
