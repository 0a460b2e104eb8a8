// Writes shapes.png, a scene of every shape for people to look at: shadowed
// boxes, a one-stroke star, a polygon with a hole, polylines and a route of
// two strokes, the eighteen markers, wrapped text at the twelve anchors, free
// text and a picture half outside the view.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <vector>

#include "gpk/canvas/draw_context.h"
#include "gpk/canvas/picture.h"
#include "gpk/objects/bounded_text_obj.h"
#include "gpk/objects/ellipse_obj.h"
#include "gpk/objects/marker_obj.h"
#include "gpk/objects/multi_poly_obj.h"
#include "gpk/objects/picture_obj.h"
#include "gpk/objects/polygon_obj.h"
#include "gpk/objects/rectangle_obj.h"
#include "gpk/objects/text_obj.h"
#include "gpk/props/field_variant.h"
#include "gpk/tests/collecting_context.h"
#include "gpk/tests/drawing_surface.h"
#include "gpk/tests/std_canvas_test_host.h"
#include "gpk/tests/test_glyphs.h"

namespace KORVANE_FILE_NAMESPACE {

using gpk_test::CollectingContext;
using gpk_test::Ref;

// At 96 units to the inch the view is 10 by 7.5 inches. The rows below are placed by hand for that
// room, so a smaller view would cut off the top row or the rightmost columns.
constexpr int kWidth = 960;
constexpr int kHeight = 720;

// The array is sized up front so that SetAt finds a slot for every index. The caller gets a bare
// heap pointer, which the test passes straight on to a shape or a list of parts and does not
// delete.
KcWPointArray* Points(std::initializer_list<KcWPoint> points) {
  auto* array = new KcWPointArray(unsigned(points.size()));
  int index = 0;
  for (const KcWPoint& point : points) array->SetAt(index++, point);
  return array;
}

// A refused property fails the test with its id but does not stop it, so the rest of the scene is
// still built and drawn.
void Set(KcPropertyTarget& target, KcPropertyContext* context, LONG dispId,
         const std::function<void(KcFieldVariant&)>& set) {
  KcFieldVariant value;
  set(value);
  EXPECT_TRUE(target.SetPropertyEx(context, "Shape", dispId, value)) << dispId;
}

// The properties go in between OnPropertiesBegin and OnPropertiesComplete: 1 is the centre, 2 the
// width, 3 the height and 12 the shadow. The shape comes back with the reference from new, which
// the test gives up at its end.
template <class Shape>
Shape* Box(KcGraphicCanvas* canvas, CollectingContext& context, KcWPoint centre, double width,
           double height, COLORREF fill) {
  auto* shape = new Shape(canvas);
  shape->OnPropertiesBegin(&context);
  Set(*shape, &context, 1, [&](KcFieldVariant& v) { v.SetPoint(centre); });
  Set(*shape, &context, 2, [&](KcFieldVariant& v) { v.SetFloat(width); });
  Set(*shape, &context, 3, [&](KcFieldVariant& v) { v.SetFloat(height); });
  Set(*shape, &context, 12, [](KcFieldVariant& v) { v.SetBoolean(true); });
  shape->SetFillForegroundColor(fill);
  shape->OnPropertiesComplete(&context);
  return shape;
}

TEST(ShapesPicture, WritesTheSceneOfEveryShape) {
  gpk_test::CanvasHostWindow host(kWidth, kHeight);
  KcGraphicCanvas* canvas = new KcGraphicCanvas(host.wnd());
  canvas->SetViewWidth(kWidth);
  canvas->SetViewHeight(kHeight);
  // World y grows upwards and device y downwards. With the top left corner at (0, 720), world y =
  // 60 appears in device row 720 - 60 = 660, the row that the pixel check at the end reads.
  const KcWPoint topLeft(0, kHeight);
  canvas->SetKorscopepoint(&topLeft);
  CollectingContext context;
  std::vector<KcGraphicObj*> scene;

  // Row 1 (y = 6.8 in): shadowed boxes and an unfilled shadowed ellipse.
  scene.push_back(Box<KcRectangleObj>(canvas, context, {1, 6.8}, 1.4, 0.6, RGB(255, 220, 120)));
  auto* round = Box<KcRoundRectObj>(canvas, context, {2.8, 6.8}, 1.4, 0.6, RGB(160, 220, 255));
  Set(*round, &context, 15, [](KcFieldVariant& v) { v.SetFloat(0.15); });
  scene.push_back(round);
  scene.push_back(Box<KcEllipseObj>(canvas, context, {4.6, 6.8}, 1.4, 0.6, RGB(180, 255, 180)));
  auto* hollow = Box<KcEllipseObj>(canvas, context, {6.4, 6.8}, 1.4, 0.6, RGB(0, 0, 0));
  hollow->SetFilled(false);
  hollow->SetLineWidth(2);
  scene.push_back(hollow);

  // Row 2 (y = 5.3 in): the star, a polygon with a hole, polylines, a route.
  auto* star = new KcPolygonObj(canvas);
  std::vector<KcWPoint> tips;
  for (int k = 0; k < 5; ++k) {
    // Steps of 144 degrees pass over one tip each time: the angles are 90, 234, 18, 162 and 306
    // degrees, so joining the vertices in order draws the star in one stroke. Steps of 72 degrees
    // would give a pentagon.
    const double angle = M_PI / 2 + k * 4 * M_PI / 5;
    tips.emplace_back(1 + 0.7 * std::cos(angle), 5.3 + 0.7 * std::sin(angle));
  }
  star->SetVertices(&context, Points({tips[0], tips[1], tips[2], tips[3], tips[4]}));
  star->SetFillForegroundColor(RGB(255, 200, 0));
  star->SetShadowed(true);
  scene.push_back(star);
  auto* rings = new KcWPointArrayDLP;
  // The outer ring runs counterclockwise and the inner one clockwise. Under winding fill they
  // count +1 and -1, which makes 0 inside the inner ring and leaves the hole open; two rings of
  // the same direction would fill it.
  rings->AddTail(Points({{2.2, 4.7}, {3.6, 4.7}, {3.6, 5.9}, {2.2, 5.9}}));
  rings->AddTail(Points({{2.6, 5.1}, {2.6, 5.5}, {3.2, 5.5}, {3.2, 5.1}}));
  auto* holed = new KcMultiPolygonObj(canvas);
  holed->SetMultiPoly(&context, rings);
  holed->SetFillForegroundColor(RGB(120, 160, 255));
  scene.push_back(holed);
  auto* line = new KcPolylineObj(canvas);
  line->SetVertices(&context, Points({{4, 4.7}, {4.5, 5.9}, {5, 4.7}, {5.5, 5.9}}));
  line->SetLineWidth(3);
  line->SetLineColor(RGB(200, 0, 0));
  line->SetShadowed(true);
  scene.push_back(line);
  auto* strokes = new KcWPointArrayDLP;
  strokes->AddTail(Points({{6, 4.8}, {7, 5.8}}));
  strokes->AddTail(Points({{7.3, 4.8}, {8.3, 5.8}, {9.3, 4.8}}));
  auto* route = new KcMultiPolylineObj(canvas);
  route->SetMultiPoly(&context, strokes);
  route->SetLineWidth(2);
  route->SetLineColor(RGB(0, 120, 0));
  scene.push_back(route);

  // Row 3 (y = 4.1 in): the eighteen markers.
  for (int shape = 0; shape < KcMarkerObj::kShapeCount; ++shape) {
    auto* marker = new KcMarkerObj(canvas);
    marker->SetShape(shape);
    marker->SetSizePoints(18);
    marker->SetColor(shape < 7 ? RGB(0, 0, 255) : shape < 14 ? RGB(200, 0, 0) : RGB(0, 0, 0));
    // The last marker, shape 17, lands at 0.4 + 17 * 0.5 = 8.9 inches. At 18 points, a quarter of
    // an inch, neighbours half an inch apart do not touch.
    marker->SetLocation(&context, KcWPoint(0.4 + shape * 0.5, 4.1));
    scene.push_back(marker);
  }

  // Rows 4 and 5: wrapped text at the twelve anchors, each location marked;
  // every box lands in a cell of its own, 1.2 by 0.5 inches.
  for (int anchor = 0; anchor < 12; ++anchor) {
    const double cellLeft = 0.3 + (anchor % 6) * 1.6;
    const double cellTop = anchor < 6 ? 3.6 : 2.4;
    const int column = anchor % 3;
    const int row = anchor / 3;  // lower, centre, upper, baseline
    // The location is the point of the cell that the anchor names, so the box always fills its
    // cell. Anchor 7 has cellLeft 1.9, cellTop 2.4, column 1 and row 2: its location is (2.5,
    // 2.4), the middle of the top edge.
    const double y = row == 0 ? cellTop - 0.5 : row == 1 ? cellTop - 0.25 : row == 2 ? cellTop
                                                                              : cellTop - 0.15;
    const KcWPoint location(cellLeft + column * 0.6, y);
    auto* label = new KcBoundedTextObj(canvas);
    label->OnPropertiesBegin(&context);
    CString text;
    text.Format("Anchor %d wraps its words in the box", anchor);
    Set(*label, &context, 3, [&](KcFieldVariant& v) { v.SetString(text); });
    Set(*label, &context, 4, [&](KcFieldVariant& v) { v.SetPoint(location); });
    Set(*label, &context, 5, [&](KcFieldVariant& v) { v.SetInt(anchor); });
    Set(*label, &context, 6, [](KcFieldVariant& v) { v.SetFloat(1.2); });
    Set(*label, &context, 7, [](KcFieldVariant& v) { v.SetFloat(0.5); });
    label->GetTextFont().SetSize(8);
    label->GetTextFont().SetShadow(anchor == 4);
    label->OnPropertiesComplete(&context);
    scene.push_back(label);
    // The mark goes into the scene after its label, so the plus is drawn over the text.
    auto* mark = new KcMarkerObj(canvas);
    mark->SetShape(KcMarkerObj::Plus);
    mark->SetSizePoints(8);
    mark->SetColor(RGB(255, 0, 0));
    mark->SetLocation(&context, location);
    scene.push_back(mark);
  }

  // Free text and a picture half outside the view at the bottom.
  KcWPoint free;
  const KcWPoint freeInches(0.3, 1.1);
  canvas->InchesToWorldPoint(&freeInches, &free, false);
  auto* freeText = new KcTextObj(canvas, free, "Free text\r\n  breaks only at hard breaks  ");
  freeText->SetFontColor(RGB(128, 0, 128));
  scene.push_back(freeText);
  CDC dc;
  dc.CreateCompatibleDC(nullptr);
  // The bitmap is created without initial bits, so its pixels are undefined until the two fills
  // below cover all 160 columns.
  HBITMAP bitmap = CreateBitmap(160, 80, 1, 32, nullptr);
  HGDIOBJ old = SelectObject(dc.GetSafeHdc(), bitmap);
  dc.FillSolidRect(0, 0, 80, 80, RGB(255, 0, 0));
  dc.FillSolidRect(80, 0, 80, 80, RGB(0, 0, 255));
  // GDI lets a bitmap be selected into one memory DC at a time, so it must leave this one before
  // the picture takes it for drawing.
  SelectObject(dc.GetSafeHdc(), old);
  Ref<KcPicture> image(new KcPicture(bitmap, nullptr, TRUE));
  auto* picture = new KcPictureObj(canvas);
  picture->SetImage(image);
  // Centred on x = 960, the 160 wide picture spans 880 to 1040, and its red half ends exactly at
  // the right edge of the view.
  picture->SetWorldLocation(KcWPoint(kWidth, 60));  // half right of the view
  scene.push_back(picture);

  EXPECT_TRUE(context.errors.empty());
  gpk_test::DrawingSurface surface(kWidth, kHeight);
  {
    // The block ends the draw context before the surface is saved and its pixels are read.
    KcDrawContext draw(canvas, &surface.dc());
    for (KcGraphicObj* object : scene) object->DrawAll(&draw, 0);
  }
  EXPECT_TRUE(surface.Save("shapes.png"));
  // The visible half of the picture is its red half.
  EXPECT_EQ(surface.At(kWidth - 10, kHeight - 60), RGB(255, 0, 0));
  // The shapes were built on the canvas pointer, so they are released first and the canvas last,
  // once it has let go of the host window.
  for (KcGraphicObj* object : scene) object->Release();
  canvas->DetachWindow();
  canvas->Release();
}

}  // namespace
