// Lines: where the stroke stops at its arrowheads, when arrowheads are not
// drawn, the hit band, what the arrowheads take from the line, and a line
// completed before both points are set.
#include <gtest/gtest.h>

#include <memory>

#include "gpk/canvas/draw_context.h"
#include "gpk/objects/line_obj.h"
#include "gpk/props/field_variant.h"
#include "gpk/props/property_info.h"
#include "gpk/tests/collecting_context.h"
#include "gpk/tests/drawing_surface.h"
#include "gpk/tests/test_glyphs.h"

namespace KORVANE_FILE_NAMESPACE {

using gpk_test::CollectingContext;
using gpk_test::MakeTestCanvas;
using gpk_test::Ref;

// Builds lines through property calls and checks their geometry, painted pixels, hit results and
// arrowheads. MakeLine makes its calls between OnPropertiesBegin and OnPropertiesComplete, because
// completion is when a line takes over its points and passes its pen on to the arrowheads.
// SetArrowhead belongs inside that bracket, and Arrowhead reads the same sub-objects back
// afterwards. Points go in as inches, while most results are read in world or device units; on the
// 200 by 200 canvas (1, 1) inch lands on device (100, 100).
void SetArrowhead(KcLineObj& line, CollectingContext& context, LONG group, int style) {
  KcPropertyTarget* arrowhead = line.GetPropertyInterface(group);
  // A failed ASSERT returns from this helper alone, so the calling test carries on.
  ASSERT_NE(arrowhead, nullptr);
  KcFieldVariant visible;
  visible.SetBoolean(true);
  EXPECT_TRUE(arrowhead->SetPropertyEx(&context, "Arrowhead", KcArrowheadObj::VisibleDispId, visible));
  KcFieldVariant value;
  value.SetInt(style);
  EXPECT_TRUE(arrowhead->SetPropertyEx(&context, "Arrowhead", KcArrowheadObj::StyleDispId, value));
}

// A line from `start` to `end` (inches) with the arrowheads given (-1 none).
Ref<KcLineObj> MakeLine(KcGraphicCanvas* canvas, CollectingContext& context, KcWPoint start,
                        KcWPoint end, int startStyle = -1, int endStyle = -1,
                        COLORREF color = RGB(0, 0, 0)) {
  Ref<KcLineObj> line(new KcLineObj(canvas));
  line->OnPropertiesBegin(&context);
  KcFieldVariant value;
  value.SetPoint(start);
  EXPECT_TRUE(line->SetPropertyEx(&context, "Line", KcLineObj::StartPointDispId, value));
  value.SetPoint(end);
  EXPECT_TRUE(line->SetPropertyEx(&context, "Line", KcLineObj::EndPointDispId, value));
  if (startStyle >= 0) SetArrowhead(*line, context, KcLineObj::StartArrowheadDispId, startStyle);
  if (endStyle >= 0) SetArrowhead(*line, context, KcLineObj::EndArrowheadDispId, endStyle);
  // The colour has to be set before completion, because that is when the arrowheads copy it.
  line->SetLineColor(color);
  line->OnPropertiesComplete(&context);
  return line;
}

// The cast is unchecked, so group must be one of the line's two arrowhead ids. The pointer is
// borrowed from the line and is not released by the caller.
KcArrowheadObj* Arrowhead(KcLineObj& line, LONG group) {
  return static_cast<KcArrowheadObj*>(line.GetPropertyInterface(group));
}

TEST(LineObj, StrokeRunsBetweenTheArrowheadsStopPoints) {
  Ref<KcGraphicCanvas> canvas = MakeTestCanvas(400, 400);
  CollectingContext context;
  Ref<KcLineObj> line = MakeLine(canvas, context, {0.5, 2}, {3.5, 2}, ArrowheadDiamond,
                                 ArrowheadSweptPointer);
  KcSPoint start;
  KcSPoint end;
  ASSERT_TRUE(line->GetLineSPoints(start, end));
  KcArrowheadObj* startHead = Arrowhead(*line, KcLineObj::StartArrowheadDispId);
  KcArrowheadObj* endHead = Arrowhead(*line, KcLineObj::EndArrowheadDispId);
  // The line is horizontal, so comparing x is enough to show that the stroke ends where each
  // arrowhead wants it to.
  EXPECT_EQ(start.x, startHead->GetLineToPoint().x);
  EXPECT_EQ(end.x, endHead->GetLineToPoint().x);
  // The start arrowhead points back at the start point.
  KcSPoint tip;
  canvas->Convert(line->GetStartPointWorld(), tip);
  // The line runs left to right, so a stroke that begins inside the start arrowhead lies to the
  // right of the tip.
  EXPECT_GT(start.x, tip.x);
  EXPECT_TRUE(context.errors.empty());
}

// With both points at (1, 1) the line has no direction for an arrowhead to follow. The red in the
// 40 by 40 square must all lie in the 10 by 10 square at its middle, so equal counts mean that
// nothing was painted farther out.
TEST(LineObj, EqualEndPointsDrawNoArrowheads) {
  Ref<KcGraphicCanvas> canvas = MakeTestCanvas(200, 200);
  CollectingContext context;
  Ref<KcLineObj> line =
      MakeLine(canvas, context, {1, 1}, {1, 1}, ArrowheadCircle, ArrowheadCircle, RGB(255, 0, 0));
  gpk_test::DrawingSurface surface(200, 200);
  KcDrawContext draw(canvas, &surface.dc());
  line->PerformDraw(&draw);
  // The circles (13 units across) would cover the point's neighbours.
  EXPECT_EQ(surface.Count(CRect(80, 80, 120, 120), RGB(255, 0, 0)), 
            surface.Count(CRect(95, 95, 105, 105), RGB(255, 0, 0)));
  EXPECT_EQ(surface.At(100 + 5, 100), RGB(255, 255, 255));
}

TEST(LineObj, AThinLineIsHitWithinTwoDeviceUnits) {
  Ref<KcGraphicCanvas> canvas = MakeTestCanvas(200, 200);
  CollectingContext context;
  Ref<KcLineObj> line = MakeLine(canvas, context, {0.5, 1}, {1.5, 1});
  // At width 0 the stroke itself adds nothing to the band, so the distances below are the
  // tolerance alone.
  line->SetLineWidth(0);
  KcSPoint start;
  KcSPoint end;
  ASSERT_TRUE(line->GetLineSPoints(start, end));
  const int y = start.y;
  // Halfway between the ends, about device x 100, so that vertical distance alone decides the hit.
  const int x = (start.x + end.x) / 2;
  const struct {
    int dy;
    int hit;
  // The band reaches 2 units up and, its lower edge excluded, 1 down.
  } cases[] = {{0, 1}, {1, 1}, {-1, 1}, {-2, 1}, {3, 0}, {-4, 0}};
  for (const auto& c : cases) EXPECT_EQ(line->HitTest(KcSPoint(x, y + c.dy), 0), c.hit) << c.dy;
}

TEST(LineObj, ArrowheadsTakeThePenColourAndShadowAtCompletion) {
  Ref<KcGraphicCanvas> canvas = MakeTestCanvas(200, 200);
  CollectingContext context;
  Ref<KcLineObj> line = MakeLine(canvas, context, {0.5, 1}, {1.5, 1}, -1, ArrowheadTriangle,
                                 RGB(0, 0, 255));
  KcArrowheadObj* head = Arrowhead(*line, KcLineObj::EndArrowheadDispId);
  EXPECT_EQ(head->GetForegroundColor(), RGB(0, 0, 255));
  // Green is planted so that the later check can tell a fresh copy from the blue left by the first
  // completion.
  head->SetForegroundColor(RGB(0, 255, 0));
  line->SetShadowed(true);
  line->OnPropertiesBegin(&context);
  // Completion with no property set in between is enough to push the line's colour and shadow onto
  // the arrowhead again.
  line->OnPropertiesComplete(&context);
  EXPECT_EQ(head->GetForegroundColor(), RGB(0, 0, 255));
  EXPECT_TRUE(head->Shadowed());
  // Its shadow offset (3 device units right and down at pen width 0) is
  // the line's.
  gpk_test::DrawingSurface surface(200, 200);
  KcDrawContext draw(canvas, &surface.dc());
  line->PerformDraw(&draw);
  KcSPoint start;
  KcSPoint end;
  ASSERT_TRUE(line->GetLineSPoints(start, end));
  // Ten units along from the start keeps clear of the arrowhead at the other end, and three down
  // lands in the shadow.
  EXPECT_EQ(surface.At(start.x + 10, start.y + 3), RGB(127, 127, 127));
}

// Completing a line whose end point was never set keeps the geometry it had
// and draws no arrowheads.
TEST(LineObj, ALineCompletedWithAnUnsetPointKeepsItsGeometry) {
  Ref<KcGraphicCanvas> canvas = MakeTestCanvas(200, 200);
  CollectingContext context;
  Ref<KcLineObj> line(new KcLineObj(canvas));
  line->OnPropertiesBegin(&context);
  KcFieldVariant value;
  value.SetPoint(KcWPoint(1, 1));
  EXPECT_TRUE(line->SetPropertyEx(&context, "Line", KcLineObj::StartPointDispId, value));
  SetArrowhead(*line, context, KcLineObj::EndArrowheadDispId, ArrowheadCircle);
  line->OnPropertiesComplete(&context);
  // The start was given as (1, 1) and still reads 0, so one unset point also keeps the other from
  // being taken over.
  EXPECT_EQ(line->GetStartPointWorld().x, 0.0);
  EXPECT_EQ(line->GetEndPointWorld().x, 0.0);
  // SetArrowhead made this arrowhead visible, so it is the missing end point that hides it.
  EXPECT_FALSE(KcLineObj::IsShown(Arrowhead(*line, KcLineObj::EndArrowheadDispId)));
  EXPECT_EQ(line->CreateShapeOutline(), nullptr);
  // The unset point reads as the empty point, which can be written back.
  KcFieldVariant end;
  ASSERT_TRUE(line->GetProperty(KcLineObj::EndPointDispId, end));
  // Starting from (7, 7) shows that GetPoint really writes the zeros.
  KcWPoint point(7, 7);
  ASSERT_TRUE(end.GetPoint(point));
  EXPECT_EQ(point.x, 0.0);
  EXPECT_EQ(point.y, 0.0);
  EXPECT_TRUE(line->SetPropertyEx(&context, "Line", KcLineObj::EndPointDispId, end));
}

TEST(LineObj, ArrowheadGroupsHideWhatTheLineSets) {
  KcPropertyInfoDLP list;
  KcLineObj::GetPropertySet(&list);
  for (LONG group : {LONG(KcLineObj::StartArrowheadDispId), LONG(KcLineObj::EndArrowheadDispId)}) {
    KcPropertyInfo* info = list.FindInfo(group);
    ASSERT_NE(info, nullptr);
    ASSERT_NE(info->GetChildren(), nullptr);
    const struct {
      LONG dispId;
      bool isPublic;
    } members[] = {{KcArrowheadObj::StyleDispId, true},
                   {KcArrowheadObj::VisibleDispId, true},
                   {KcArrowheadObj::WidthDispId, true},
                   {KcArrowheadObj::ShadowedDispId, false},
                   {KcArrowheadObj::ShadowColorDispId, false}};
    for (const auto& m : members) {
      KcPropertyInfo* member = info->GetChildren()->FindInfo(m.dispId);
      ASSERT_NE(member, nullptr) << m.dispId;
      // A hidden member is still found in the group; what differs is its public flag. The line
      // overwrites the arrowhead's shadow flag at completion, so a value set there would be lost.
      EXPECT_EQ(member->IsPublic(), m.isPublic) << m.dispId;
    }
  }
  EXPECT_NE(list.FindInfo(KcLineObj::LineStyleDispId), nullptr);
}

TEST(LineObj, MovingLeavesTheInchPoints) {
  Ref<KcGraphicCanvas> canvas = MakeTestCanvas(200, 200);
  CollectingContext context;
  Ref<KcLineObj> line = MakeLine(canvas, context, {0.5, 1}, {1.5, 1}, -1, ArrowheadTriangle);
  const KcWPoint before = line->GetEndPointWorld();
  const KcWPoint offset(10, 5);
  // The offset is in world units: the world end point and the arrowhead's target shift with it,
  // while the end point in inches stays 1.5 as it was set.
  line->Move(&offset);
  EXPECT_EQ(line->GetEndPointWorld().x, before.x + 10);
  EXPECT_EQ(line->GetEndPointInches().x, 1.5);
  EXPECT_EQ(Arrowhead(*line, KcLineObj::EndArrowheadDispId)->GetToPt().y, before.y + 5);
}

}  // namespace
