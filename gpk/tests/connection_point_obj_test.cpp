// Connection points: placing them, the links they make and what those
// links take from them, labels, and their properties.
#include "gpk/links/connection_point_obj.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "gpk/links/link_obj_list.h"
#include "gpk/links/right_angle_link_obj.h"
#include "gpk/links/spline_link_obj.h"
#include "gpk/props/field_variant.h"
#include "gpk/tests/collecting_context.h"
#include "gpk/tests/test_glyphs.h"

namespace KORVANE_FILE_NAMESPACE {

using gpk_test::CollectingContext;
using gpk_test::MakeTestCanvas;
using gpk_test::Ref;
using gpk_test::TestBox;

struct Scene {
  Ref<KcGraphicCanvas> canvas = MakeTestCanvas(300, 300);
  Ref<TestBox> from{new TestBox(canvas, KcWBox(10, 10, 50, 50))};
  Ref<TestBox> to{new TestBox(canvas, KcWBox(200, 200, 250, 250))};
  CollectingContext context;
};

bool Set(KcPropertyTarget& target, KcPropertyContext* context, LONG dispId,
         const std::function<void(KcFieldVariant&)>& fill) {
  KcFieldVariant value;
  fill(value);
  return target.SetPropertyEx(context, "Point", dispId, value);
}

TEST(ConnectionPointObj, NewPointsAndTheirLocation) {
  Scene scene;
  Ref<KcConnectionPointObj> simple(new KcSimpleConnPtObj(scene.canvas));
  Ref<KcConnectionPointObj> straight(new KcStraightCPObj(scene.canvas));
  EXPECT_FALSE(simple->CanCreateLink());
  EXPECT_TRUE(straight->CanCreateLink());
  EXPECT_EQ(straight->GetLink(), nullptr);
  EXPECT_TRUE(straight->GetFromToken().IsEmpty());
  EXPECT_EQ(straight->get_bbox().left(), straight->get_bbox().right());

  // A box of any size is centred on the new world point.
  const KcWPoint corner(0, 0);
  straight->SetWorldLocation(&corner);
  EXPECT_TRUE(straight->SetLocation(&scene.context, &corner));
  EXPECT_TRUE(Set(*straight, &scene.context, KcStraightCPObj::LocationDispId,
                  [](KcFieldVariant& v) { v.SetPoint(KcWPoint(1, 1)); }));
  KcWPoint world;
  const KcWPoint inches(1, 1);
  scene.canvas->InchesToWorldPoint(&inches, &world, true);
  EXPECT_DOUBLE_EQ(straight->GetCorner().x, world.x);
  EXPECT_DOUBLE_EQ(straight->get_bbox().center().y, world.y);
  KcFieldVariant read;
  ASSERT_TRUE(straight->GetProperty(KcStraightCPObj::LocationDispId, read));
  KcWPoint location;
  ASSERT_TRUE(read.GetPoint(location));
  EXPECT_EQ(location.x, 1.0);
}

// Without a canvas the context cannot place the point: the property says
// so rather than answering success.
TEST(ConnectionPointObj, ALocationThatCannotBePlacedIsAFailure) {
  CollectingContext context;
  Ref<KcConnectionPointObj> point(new KcSimpleConnPtObj(nullptr));
  EXPECT_FALSE(Set(*point, &context, KcSimpleConnPtObj::LocationDispId,
                   [](KcFieldVariant& v) { v.SetPoint(KcWPoint(1, 2)); }));
  EXPECT_EQ(point->GetLocation().y, 2.0);  // stored all the same
}

TEST(ConnectionPointObj, AStraightPointsLabelCountsFromItsOwnEnd) {
  Scene scene;
  Ref<KcStraightCPObj> point(new KcStraightCPObj(scene.canvas));
  Ref<KcConnectionPointObj> other(new KcSimpleConnPtObj(scene.canvas));
  Ref<TestBox> label(new TestBox(scene.canvas, KcWBox(0, 0, 10, 10)));
  EXPECT_TRUE(Set(*point, &scene.context, KcStraightCPObj::LabelPositionDispId,
                  [](KcFieldVariant& v) { v.SetFloat(0.25); }));
  point->SetLinkLabel(label);
  point->SetToolTipText("tip");
  point->SetLineColor(RGB(0, 128, 0));
  point->SetGlyphName("joint");
  Ref<KcLinkObj> link(point->CreateLink(&scene.context, other));
  ASSERT_NE(link.get(), nullptr);
  EXPECT_EQ(link->GetFromObj(), other.get());
  EXPECT_EQ(link->GetToObj(), point.get());
  EXPECT_EQ(link->GetLabelObj(), label.get());
  EXPECT_DOUBLE_EQ(link->GetAssocPercent(), 0.75);
  EXPECT_EQ(link->GetLineColor(), RGB(0, 128, 0));
  EXPECT_EQ(link->GetGlyphName(), CString("joint"));
  EXPECT_EQ(link->GetToolTipText(), CString("tip"));
  EXPECT_EQ(point->GetLink(), link.get());

  // A later tool tip reaches the link when the point's properties complete.
  point->OnPropertiesBegin(&scene.context);
  EXPECT_TRUE(Set(*point, &scene.context, KcStraightCPObj::ToolTipDispId,
                  [](KcFieldVariant& v) { v.SetString("later"); }));
  point->OnPropertiesComplete(&scene.context);
  EXPECT_EQ(link->GetToolTipText(), CString("later"));
  EXPECT_TRUE(scene.context.errors.empty());
  KcLinkObj::break_link(link);
}

TEST(ConnectionPointObj, PropertiesClipAndRefuse) {
  Scene scene;
  Ref<KcStraightCPObj> straight(new KcStraightCPObj(scene.canvas));
  EXPECT_TRUE(Set(*straight, &scene.context, KcStraightCPObj::LabelPositionDispId,
                  [](KcFieldVariant& v) { v.SetFloat(1.5); }));
  EXPECT_EQ(straight->GetLabelPosition(), 1.0);
  ASSERT_EQ(scene.context.errors.size(), 1u);
  EXPECT_EQ(scene.context.errors[0].rfind("Warning: ", 0), 0u) << scene.context.errors[0];
  // The group itself cannot be assigned.
  EXPECT_FALSE(Set(*straight, &scene.context, KcConnectionPointObj::LineStyleDispId,
                   [](KcFieldVariant& v) { v.SetInt(1); }));

  Ref<KcRightAngleCPObj> rightAngle(new KcRightAngleCPObj(scene.canvas));
  Ref<KcSplineCPObj> spline(new KcSplineCPObj(scene.canvas));
  auto attach4 = [](KcFieldVariant& v) { v.SetInt(4); };
  EXPECT_FALSE(Set(*rightAngle, &scene.context, KcRightAngleCPObj::FromAttachDispId, attach4));
  EXPECT_EQ(rightAngle->GetFromAttachPoint(), AttachBottomCenter);
  EXPECT_TRUE(Set(*spline, &scene.context, KcSplineCPObj::FromAttachDispId, attach4));
  EXPECT_EQ(spline->GetFromAttachPoint(), AttachCenter);
  EXPECT_FALSE(rightAngle->SetToAttachPoint(4));
  EXPECT_TRUE(spline->SetToAttachPoint(4));

  scene.context.errors.clear();
  EXPECT_TRUE(Set(*rightAngle, &scene.context, KcRightAngleCPObj::MinStubLengthDispId,
                  [](KcFieldVariant& v) { v.SetFloat(-1); }));
  ASSERT_EQ(scene.context.errors.size(), 1u);
  EXPECT_NE(scene.context.errors[0].find("Clipping negative value"), std::string::npos);
  KcFieldVariant stub;
  ASSERT_TRUE(rightAngle->GetProperty(KcRightAngleCPObj::MinStubLengthDispId, stub));
  double inches = -1;
  ASSERT_TRUE(stub.GetFloat(inches));
  EXPECT_EQ(inches, 0.0);
}

TEST(ConnectionPointObj, LinksTakeThePointsSidesStubAndPipe) {
  Scene scene;
  Ref<KcRightAngleCPObj> point(new KcRightAngleCPObj(scene.canvas));
  ASSERT_TRUE(point->SetFromAttachPoint(AttachRightCenter));
  EXPECT_TRUE(Set(*point, &scene.context, KcRightAngleCPObj::PipeStyleDispId,
                  [](KcFieldVariant& v) { v.SetBoolean(true); }));
  Ref<KcLinkObj> made(point->CreateLink(&scene.context, scene.from, scene.to));
  auto* link = dynamic_cast<KcRightAngleLinkObj*>(made.get());
  ASSERT_NE(link, nullptr);
  EXPECT_EQ(link->GetFromAttachPoint(), AttachRightCenter);
  EXPECT_EQ(link->GetToAttachPoint(), AttachTopCenter);
  EXPECT_TRUE(link->GetPipeStyle());
  // The point's pen (black, 1 point) replaces the link's light grey pipe.
  EXPECT_EQ(link->GetLineColor(), RGB(0, 0, 0));
  EXPECT_DOUBLE_EQ(link->GetMinStubLength().Inches(), 1.0 / 6.0);

  Ref<KcSplineCPObj> splinePoint(new KcSplineCPObj(scene.canvas));
  Ref<KcLinkObj> curve(splinePoint->CreateLink(&scene.context, scene.from, scene.to));
  auto* spline = dynamic_cast<KcSplineLinkObj*>(curve.get());
  ASSERT_NE(spline, nullptr);
  EXPECT_DOUBLE_EQ(spline->GetMinStubLength().Inches(), 25.0 / 36.0);
  EXPECT_EQ(splinePoint->CreateLink(&scene.context, nullptr, scene.to), nullptr);
  EXPECT_EQ(splinePoint->GetLink(), curve.get());  // kept after a refused call
  for (KcLinkObj* l : {made.get(), curve.get()}) KcLinkObj::break_link(l);
}

// A label that is an end of the link is refused with 12009; the link is
// made all the same.
TEST(ConnectionPointObj, ACircularLabelIsReportedAndTheLinkKept) {
  Scene scene;
  Ref<KcSplineCPObj> point(new KcSplineCPObj(scene.canvas));
  point->SetGlyphName("curve");
  scene.to->SetGlyphName("target");
  point->SetLinkLabel(scene.to);
  Ref<KcLinkObj> link(point->CreateLink(&scene.context, scene.from, scene.to));
  ASSERT_NE(link.get(), nullptr);
  EXPECT_EQ(link->GetLabelObj(), nullptr);
  ASSERT_EQ(scene.context.errors.size(), 1u);
  EXPECT_EQ(scene.context.errors[0],
            "Error: Failed to set label for link 'curve' to 'target': circular object reference");
  KcLinkObj::break_link(link);
}

// A second link replaces the first as the point's; the first stays with
// its ends.
TEST(ConnectionPointObj, ASecondLinkReleasesTheFirst) {
  Scene scene;
  Ref<KcStraightCPObj> point(new KcStraightCPObj(scene.canvas));
  KcLinkObj* first = point->CreateLink(&scene.context, scene.from, scene.to);
  ASSERT_NE(first, nullptr);
  first->AddRef();
  // The caller's, the point's, two ends' and ours.
  EXPECT_EQ(first->Release(), 4u);
  KcLinkObj* second = point->CreateLink(&scene.context, scene.from, scene.to);
  EXPECT_EQ(point->GetLink(), second);
  first->AddRef();
  EXPECT_EQ(first->Release(), 3u);  // the point let go
  EXPECT_EQ(scene.from->get_links()->GetCount(), 2);
  for (KcLinkObj* link : {first, second}) {
    KcLinkObj::break_link(link);
    link->Release();
  }
}

}  // namespace
