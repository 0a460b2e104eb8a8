#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "gpk/canvas/transform_stack.h"
#include "gpk/canvas/transforms.h"

namespace KORVANE_FILE_NAMESPACE {

// A list of new points, deleted with the fixture.
struct PointList {
  explicit PointList(std::initializer_list<KcWPoint> points) {
    for (const KcWPoint& point : points) list.AddTail(new KcWPoint(point));
  }
  ~PointList() { list.DeleteAll(); }
  std::vector<KcWPoint> Points() const {
    std::vector<KcWPoint> points;
    for (POSITION position = list.GetHeadPosition(); position != nullptr;)
      points.push_back(*list.GetNext(position));
    return points;
  }
  KcWPointDLP list;
};

std::vector<KcWPoint> Points(const KcWPointDLP* list) {
  std::vector<KcWPoint> points;
  for (POSITION position = list->GetHeadPosition(); position != nullptr;)
    points.push_back(*list->GetNext(position));
  return points;
}

// A stack built by pushing the transforms in order; it holds its own
// references, so the test's are given up at once.
struct Stack {
  explicit Stack(std::initializer_list<KcTransform*> pushed) {
    for (KcTransform* transform : pushed) {
      stack.AddTail(transform);
      transform->Release();
    }
  }
  KcTransformDLP stack;
};

// Records the autoscale flag of each mapping, as an axis locator passes it to
// its scales.
class RecordingTransform : public KcTransform {
 public:
  KcCoordinateType GetCoordinateType() const override { return NormalizedPolarCoordinates; }
  bool MapPoint(KcPropertyContext*, const KcWPoint* in, KcWPoint* out, bool autoscale) override {
    flags.push_back(autoscale);
    *out = *in;
    return true;
  }
  bool UnMapPoint(const KcWPoint* in, KcWPoint* out) override {
    *out = *in;
    return true;
  }
  double GetOmniScaleFactor() const override { return 1.0; }
  std::vector<bool> flags;
};

TEST(TransformStack, TranslationThenScalingMapsAndUnmapsAlike) {
  Stack s({new KcTranslation(10, 0), new KcScaling(2, 2)});
  const KcWPoint in(1, 1);
  KcWPoint out;
  EXPECT_TRUE(s.stack.MapPoint(nullptr, &in, &out, false));
  EXPECT_EQ(out, KcWPoint(12, 2));

  PointList inPlace({in, KcWPoint(0, 0)});
  EXPECT_TRUE(s.stack.MapPoints(nullptr, &inPlace.list, false));
  EXPECT_EQ(inPlace.Points(), (std::vector<KcWPoint>{{12, 2}, {10, 0}}));

  KcWPointDLP* mapped = nullptr;
  PointList original({in});
  EXPECT_TRUE(s.stack.MapPoints(nullptr, &original.list, mapped, false));
  ASSERT_NE(mapped, nullptr);
  EXPECT_EQ(Points(mapped), (std::vector<KcWPoint>{{12, 2}}));
  EXPECT_EQ(original.Points(), (std::vector<KcWPoint>{{1, 1}}));

  const KcWBox box(1, 1, 1, 1);
  KcWBox mappedBox;
  EXPECT_TRUE(s.stack.MapBox(nullptr, &box, &mappedBox, false));
  EXPECT_EQ(mappedBox, KcWBox(12, 2, 12, 2));

  const KcWPoint image(12, 2);
  KcWPoint back;
  EXPECT_TRUE(s.stack.UnMapPoint(&image, &back));
  EXPECT_EQ(back, in);
  EXPECT_TRUE(s.stack.UnMapPoints(mapped));
  EXPECT_EQ(Points(mapped), (std::vector<KcWPoint>{{1, 1}}));
  KcWPointDLP* unmapped = nullptr;
  PointList images({image});
  EXPECT_TRUE(s.stack.UnMapPoints(&images.list, unmapped));
  EXPECT_EQ(Points(unmapped), (std::vector<KcWPoint>{{1, 1}}));
  KcWBox backBox;
  EXPECT_TRUE(s.stack.UnMapBox(&mappedBox, &backBox));
  EXPECT_EQ(backBox, box);
  EXPECT_EQ(s.stack.GetOmniScaleFactor(), 2.0);

  mapped->DeleteAll();
  delete mapped;
  unmapped->DeleteAll();
  delete unmapped;
}

TEST(TransformStack, PointMappingTakesOnlyTheOriginOfLowerRotations) {
  Stack s({new KcRotation(90), new KcTranslation(1, 0)});
  const KcWPoint origin;
  KcWPoint out;
  EXPECT_TRUE(s.stack.MapPoint(nullptr, &origin, &out, false));
  EXPECT_EQ(out, KcWPoint(1, 0));
  PointList list({origin});
  EXPECT_TRUE(s.stack.MapPoints(nullptr, &list.list, false));
  const KcWPoint mapped = list.Points()[0];
  EXPECT_NEAR(mapped.x, 0, 1e-15);
  EXPECT_NEAR(mapped.y, 1, 1e-15);
}

TEST(TransformStack, EmptyStackIsTheIdentity) {
  KcTransformDLP empty;
  const KcWPoint in(3, -4);
  KcWPoint out;
  EXPECT_TRUE(empty.MapPoint(nullptr, &in, &out, true));
  EXPECT_EQ(out, in);
  EXPECT_TRUE(empty.UnMapPoint(&in, &out));
  EXPECT_EQ(out, in);
  const KcWBox box(1, 2, 3, 4);
  KcWBox outBox;
  EXPECT_TRUE(empty.MapBox(nullptr, &box, &outBox, true));
  EXPECT_EQ(outBox, box);
  EXPECT_EQ(empty.GetOmniScaleFactor(), 1.0);
}

TEST(TransformStack, FailuresAreReportedButEveryTransformApplies) {
  Stack s({new KcTranslation(5, 5), new KcScaling(2, 0)});
  const KcWPoint in(4, 4);
  KcWPoint out;
  EXPECT_FALSE(s.stack.UnMapPoint(&in, &out));
  EXPECT_EQ(out, KcWPoint(-1, -1));  // the translation still applied

  KcWPointDLP* unmapped = reinterpret_cast<KcWPointDLP*>(1);
  PointList list({in});
  EXPECT_FALSE(s.stack.UnMapPoints(&list.list, unmapped));
  EXPECT_EQ(unmapped, nullptr);
}

TEST(TransformStack, AutoscaleReachesTheTopForPointsAndEveryTransformForLists) {
  auto* lower = new RecordingTransform;
  auto* top = new RecordingTransform;
  lower->AddRef();
  top->AddRef();
  {
    Stack s({lower, top});
    const KcWPoint in(1, 2);
    KcWPoint out;
    s.stack.MapPoint(nullptr, &in, &out, true);
    EXPECT_EQ(top->flags, std::vector<bool>{true});
    EXPECT_EQ(lower->flags, std::vector<bool>{false});
    PointList list({in});
    s.stack.MapPoints(nullptr, &list.list, true);
    EXPECT_EQ(top->flags, (std::vector<bool>{true, true}));
    EXPECT_EQ(lower->flags, (std::vector<bool>{false, true}));
  }
  EXPECT_EQ(lower->Release(), 0u);
  EXPECT_EQ(top->Release(), 0u);
}

TEST(Transforms, MapAndUnmapTable) {
  KcTranslation translation(3, -2);
  KcScaling scaling(2, 4);
  KcRotation rotation(90);
  KcSTTransform scaleAndTranslate(1, 2, 3, 4);
  struct {
    const char* name;
    KcTransform* transform;
    KcWPoint in, mapped;
    double omni;
  } cases[] = {
      {"translation", &translation, {1, 1}, {4, -1}, 1.0},
      {"scaling", &scaling, {1, 1}, {2, 4}, std::sqrt(20.0)},
      {"rotation", &rotation, {1, 0}, {0, 1}, 1.0},
      {"scale and translate", &scaleAndTranslate, {1, 1}, {4, 6}, 5.0},
  };
  for (auto& c : cases) {
    KcWPoint out = c.in;
    EXPECT_TRUE(c.transform->MapPoint(nullptr, &out, &out, false)) << c.name;
    EXPECT_NEAR(out.x, c.mapped.x, 1e-15) << c.name;
    EXPECT_NEAR(out.y, c.mapped.y, 1e-15) << c.name;
    EXPECT_TRUE(c.transform->UnMapPoint(&out, &out)) << c.name;
    EXPECT_NEAR(out.x, c.in.x, 1e-15) << c.name;
    EXPECT_NEAR(out.y, c.in.y, 1e-15) << c.name;
    EXPECT_DOUBLE_EQ(c.transform->GetOmniScaleFactor(), c.omni) << c.name;
    EXPECT_EQ(c.transform->GetCoordinateType(), KcTransform::CartesianCoordinates) << c.name;
  }
  EXPECT_DOUBLE_EQ(KcScaling(3, 3).GetOmniScaleFactor(), 3.0);
  EXPECT_DOUBLE_EQ(rotation.GetAngleDeg(), 90.0);
  EXPECT_DOUBLE_EQ(KcRotation::m_radToDeg, 180.0 / M_PI);
}

TEST(Transforms, ZeroScalesCannotUnmap) {
  KcScaling flat(2, 0);
  const KcWPoint in(4, 4);
  KcWPoint out(9, 9);
  EXPECT_FALSE(flat.UnMapPoint(&in, &out));
  EXPECT_EQ(out, KcWPoint(9, 9));

  KcSTTransform flatX(7, 1, 0, 2);
  EXPECT_FALSE(flatX.UnMapPoint(&in, &out));
  EXPECT_EQ(out, KcWPoint(7, 1.5));
}

TEST(Transforms, BoxesMapThroughTwoCorners) {
  KcRotation rotation(45);
  const KcWBox box(0, 0, 2, 2);
  KcWBox out;
  EXPECT_TRUE(rotation.MapBox(nullptr, &box, &out, false));
  // The images of (0, 2) and (2, 0) only: not the box of all four corners.
  EXPECT_NEAR(out.left(), -std::sqrt(2.0), 1e-12);
  EXPECT_NEAR(out.right(), std::sqrt(2.0), 1e-12);
  EXPECT_NEAR(out.lower(), std::sqrt(2.0), 1e-12);
  EXPECT_NEAR(out.upper(), std::sqrt(2.0), 1e-12);
}

TEST(Transforms, ReferenceCountAndNames) {
  auto* translation = new KcTranslation;
  EXPECT_EQ(translation->AddRef(), 2u);
  EXPECT_EQ(translation->Release(), 1u);
  EXPECT_TRUE(*translation == *translation);
  EXPECT_EQ(translation->Release(), 0u);

  EXPECT_STREQ(KcTransform::szGetKcCoordinateType(KcTransform::NormalizedPolarCoordinates),
               "NormalizedPolarCoordinates");
  EXPECT_STREQ(KcTransform::szGetKcCoordinateType(static_cast<KcTransform::KcCoordinateType>(9)),
               "!!! error !!! Invalid KcCoordinateType value");
}

}  // namespace
