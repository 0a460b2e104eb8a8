// Writes links.png, a scene of lines and links for people to look at: lines
// with the four arrowheads and shadows, right-angle links between boxes on
// several pairs of sides, plain and piped in two widths and colours, and
// spline links with labels.
#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "gpk/canvas/draw_context.h"
#include "gpk/links/connection_point_obj.h"
#include "gpk/links/right_angle_link_obj.h"
#include "gpk/links/spline_link_obj.h"
#include "gpk/objects/line_obj.h"
#include "gpk/objects/rectangle_obj.h"
#include "gpk/objects/text_obj.h"
#include "gpk/props/field_variant.h"
#include "gpk/tests/collecting_context.h"
#include "gpk/tests/drawing_surface.h"
#include "gpk/tests/std_canvas_test_host.h"

namespace KORVANE_FILE_NAMESPACE {

using gpk_test::CollectingContext;

// Builds a scene through property and link calls, paints it, saves it as an image and checks one
// pixel of it. Set, Box and Line wrap the property calls, and Box and Line return objects that the
// caller must release. The test collects lines and boxes in one vector and links in another and
// draws them in that order. At the end the links are broken first, then the objects are released,
// then the canvas. Positions are in inches, with y growing upwards.
constexpr int kWidth = 960;
constexpr int kHeight = 720;

void Set(KcPropertyTarget& target, KcPropertyContext* context, LONG dispId,
         const std::function<void(KcFieldVariant&)>& set) {
  KcFieldVariant value;
  set(value);
  EXPECT_TRUE(target.SetPropertyEx(context, "Scene", dispId, value)) << dispId;
}

// The box is 0.8 by 0.4 inches around centre, so its sides lie 0.4 and its top and bottom 0.2 away
// from that point.
KcRectangleObj* Box(KcGraphicCanvas* canvas, CollectingContext& context, KcWPoint centre,
                    COLORREF fill) {
  auto* box = new KcRectangleObj(canvas);
  box->OnPropertiesBegin(&context);
  Set(*box, &context, 1, [&](KcFieldVariant& v) { v.SetPoint(centre); });
  Set(*box, &context, 2, [](KcFieldVariant& v) { v.SetFloat(0.8); });
  Set(*box, &context, 3, [](KcFieldVariant& v) { v.SetFloat(0.4); });
  box->SetFillForegroundColor(fill);
  box->OnPropertiesComplete(&context);
  return box;
}

KcLineObj* Line(KcGraphicCanvas* canvas, CollectingContext& context, KcWPoint start, KcWPoint end,
                int startStyle, int endStyle, double width, COLORREF color) {
  auto* line = new KcLineObj(canvas);
  line->OnPropertiesBegin(&context);
  Set(*line, &context, KcLineObj::StartPointDispId, [&](KcFieldVariant& v) { v.SetPoint(start); });
  Set(*line, &context, KcLineObj::EndPointDispId, [&](KcFieldVariant& v) { v.SetPoint(end); });
  Set(*line, &context, KcLineObj::ShadowedDispId, [](KcFieldVariant& v) { v.SetBoolean(true); });
  const std::pair<LONG, int> heads[] = {{KcLineObj::StartArrowheadDispId, startStyle},
                                        {KcLineObj::EndArrowheadDispId, endStyle}};
  for (const auto& [group, style] : heads) {
    // A negative style leaves that end without an arrowhead, as in a line that was given none.
    if (style < 0) continue;
    KcPropertyTarget* head = line->GetPropertyInterface(group);
    Set(*head, &context, KcArrowheadObj::VisibleDispId, [](KcFieldVariant& v) { v.SetBoolean(true); });
    Set(*head, &context, KcArrowheadObj::StyleDispId, [&](KcFieldVariant& v) { v.SetInt(style); });
  }
  // Width and colour are set before completion, when the arrowheads take over the pen.
  line->SetLineWidth(width);
  line->SetLineColor(color);
  line->OnPropertiesComplete(&context);
  return line;
}

TEST(LinksPicture, WritesTheSceneOfLinesAndLinks) {
  gpk_test::CanvasHostWindow host(kWidth, kHeight);
  KcGraphicCanvas* canvas = new KcGraphicCanvas(host.wnd());
  canvas->SetViewWidth(kWidth);
  canvas->SetViewHeight(kHeight);
  const KcWPoint topLeft(0, kHeight);
  canvas->SetKorscopepoint(&topLeft);
  CollectingContext context;
  // Both vectors hold bare pointers that carry the creation reference, which the loops at the end
  // give back.
  std::vector<KcGraphicObj*> scene;
  std::vector<KcLinkObj*> links;

  // Row 1: lines with each arrowhead shape at both ends, widening pens.
  const int styles[] = {ArrowheadSweptPointer, ArrowheadTriangle, ArrowheadDiamond,
                        ArrowheadCircle};
  const COLORREF colours[] = {RGB(0, 0, 0), RGB(200, 0, 0), RGB(0, 120, 0), RGB(0, 0, 200)};
  // Columns are 2.4 inches apart, and the pen width is i, so 0 to 3. The start style runs one step
  // ahead and wraps: for i = 3 the line goes from x 7.6 to 9.4 with a swept pointer at its start
  // and a circle at its end.
  for (int i = 0; i < 4; ++i)
    scene.push_back(Line(canvas, context, {0.4 + 2.4 * i, 7.0}, {2.2 + 2.4 * i, 6.4},
                         styles[(i + 1) % 4], styles[i], i, colours[i]));

  // Row 2: right-angle links on several pairs of sides; the first two
  // plain, the rest piped, in two widths and colours.
  struct Elbow {
    // Centres of the two boxes, not the ends of the link; those follow from the sides.
    KcWPoint from, to;
    int fromSide, toSide;
    bool pipe;
    double width;
    COLORREF color;
  };
  const Elbow elbows[] = {
      {{0.6, 5.6}, {1.5, 4.3}, AttachBottomCenter, AttachTopCenter, false, 1, RGB(0, 0, 0)},
      {{2.5, 5.6}, {3.4, 4.3}, AttachRightCenter, AttachLeftCenter, false, 2, RGB(200, 0, 0)},
      {{4.4, 4.3}, {5.3, 5.6}, AttachTopCenter, AttachBottomCenter, true, 1, RGB(0, 0, 0)},
      {{6.3, 5.6}, {7.2, 4.3}, AttachLeftCenter, AttachRightCenter, true, 9, RGB(60, 120, 220)},
      {{8.2, 4.3}, {9.1, 5.6}, AttachRightCenter, AttachRightCenter, true, 9, RGB(0, 0, 0)},
  };
  for (const Elbow& e : elbows) {
    KcRectangleObj* from = Box(canvas, context, e.from, RGB(255, 230, 150));
    KcRectangleObj* to = Box(canvas, context, e.to, RGB(200, 230, 255));
    scene.push_back(from);
    scene.push_back(to);
    auto* link = new KcRightAngleLinkObj(from, to);
    link->SetFromAttachPoint(e.fromSide);
    link->SetToAttachPoint(e.toSide);
    link->SetPipeStyle(e.pipe);
    link->SetLineWidth(e.width);
    link->SetLineColor(e.color);
    links.push_back(link);
  }

  // Row 3: spline links made by their connection points, with labels.
  const int splineSides[][2] = {{AttachBottomCenter, AttachTopCenter},
                                {AttachRightCenter, AttachLeftCenter},
                                {AttachCenter, AttachCenter},
                                {AttachTopRight, AttachBottomLeft}};
  for (int i = 0; i < 4; ++i) {
    // Each pair leans to the right: for i = 3, x is 7.8 and the lower box is centred on 9.0.
    const double x = 0.6 + 2.4 * i;
    KcRectangleObj* from = Box(canvas, context, {x, 3.0}, RGB(230, 200, 255));
    KcRectangleObj* to = Box(canvas, context, {x + 1.2, 1.0}, RGB(200, 255, 200));
    scene.push_back(from);
    scene.push_back(to);
    // The connection point serves as a template: it carries the sides, the pen and the label, and
    // CreateLink makes the link between two objects from it, so they are set before that call.
    auto* point = new KcSplineCPObj(canvas);
    point->SetFromAttachPoint(splineSides[i][0]);
    point->SetToAttachPoint(splineSides[i][1]);
    point->SetLineColor(colours[i]);
    point->SetLineWidth(1.5);
    CString text;
    text.Format("spline %d", i + 1);
    point->SetGlyphName(text);
    auto* label = new KcTextObj(canvas, KcWPoint(0, 0), text);
    point->SetLinkLabel(label);
    // The connection point has its own hold on the label, so the local reference can go.
    label->Release();
    links.push_back(point->CreateLink(&context, from, to));
    point->Release();
  }
  EXPECT_TRUE(context.errors.empty());

  gpk_test::DrawingSurface surface(kWidth, kHeight);
  {
    // The enclosing block ends the draw context before the surface is saved and read.
    KcDrawContext draw(canvas, &surface.dc());
    // Links come second, so they lie over the boxes they join.
    for (KcGraphicObj* object : scene) object->PerformDraw(&draw);
    for (KcLinkObj* link : links) link->Draw(&draw);
  }
  EXPECT_TRUE(surface.Save("links.png"));
  // The plain black elbow link leaves the first box downwards.
  KcSPoint bottom;
  // The first box is centred on (0.6, 5.6) and 0.4 high, so its bottom edge is at 5.6 - 0.2 = 5.4.
  canvas->InchesToSPoint(KcWPoint(0.6, 5.4), bottom);
  // Device y grows downwards, so four units more is clear of the edge and on the first stretch of
  // the link.
  EXPECT_EQ(surface.At(bottom.x, bottom.y + 4), RGB(0, 0, 0));
  for (KcLinkObj* link : links) {
    // Breaking a link takes it out of the lists of its boxes while they still exist; the release
    // then gives back the test's own reference.
    KcLinkObj::break_link(link);
    link->Release();
  }
  for (KcGraphicObj* object : scene) object->Release();
  // The canvas lets go of the window while host still exists, and is released last because the
  // objects were built on it.
  canvas->DetachWindow();
  canvas->Release();
}

}  // namespace
