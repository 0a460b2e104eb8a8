// The organisation, inheritance and cluster layouts driven through the
// passes of a data set with trees built from key and parent-key rows; their
// zoom states and properties; the locator factories and their records.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "gpk/axes/cluster_locator.h"
#include "gpk/axes/inheritance_locator.h"
#include "gpk/axes/locator_factory.h"
#include "gpk/axes/org_locator.h"
#include "gpk/canvas/transforms.h"
#include "gpk/links/connection_point_obj.h"
#include "gpk/objects/bounded_obj.h"
#include "gpk/objects/composite_obj.h"
#include "gpk/props/field_variant.h"
#include "gpk/props/property_info.h"
#include "gpk/tests/archive_bytes.h"
#include "gpk/tests/collecting_context.h"
#include "gpk/tests/locator_pass_driver.h"
#include "gpk/tests/test_glyphs.h"
#include "gpk/tests/xml_body.h"

namespace KORVANE_FILE_NAMESPACE {

using gpk_test::Bytes;
using gpk_test::Cat;
using gpk_test::CollectingContext;
using gpk_test::LE;
using gpk_test::LocatorPassDriver;
using gpk_test::Ref;

// A square of `side` inches on the row's origin, in a composite with a
// plain connection point when asked.
KcBoundedObj* Square(KcGraphicCanvas* canvas, KcPropertyContext& context, double side,
                     bool composite = false) {
  KcWBox box(-side / 2, -side / 2, side / 2, side / 2);
  // The box is given in inches and converted in place through the context's current transform, so
  // the same code yields smaller squares on scaled rows: a side of 0.5 at scale 0.75 comes out
  // 0.375 inches wide.
  context.TransformToWorld(canvas, &box, &box, false);
  if (!composite) return LocatorPassDriver::Bound(new gpk_test::TestBox(canvas, box));
  auto* children = new KcGraphicObjDLP;
  auto* square = new gpk_test::TestBox(canvas, box);
  children->AddTail(square);
  // The list keeps the square alive from here on, so the reference from new is dropped at once;
  // keeping it would leak one square per row.
  square->Release();
  auto* group = new KcCompositeObj(canvas, children);
  // The composite takes its bounds from its children, so they are worked out before the group is
  // bound and handed to the locator.
  group->UpdateCompositeBox();
  KcBoundedObj* bounded = LocatorPassDriver::Bound(group);
  auto* point = new KcSimpleConnPtObj(canvas);
  // The connection point goes on the bound object rather than among the children. The inheritance
  // test finds it again through GetConnectionPointList, and without it a child would have nothing
  // to link to.
  bounded->AddConnectionPoint(point);
  point->Release();
  return bounded;
}

// Reads an item's place from the translation part of its transform, in the inches the layouts use
// before the data is processed. The cast is unchecked, so this fits only items whose transform
// really is a KcSTTransform.
KcWPoint At(const KcItem* item) {
  auto* transform = static_cast<const KcSTTransform*>(item->GetTransform());
  return KcWPoint(transform->GetXTranslation(), transform->GetYTranslation());
}

// Rows of (key, parent key); a negative parent is none.
void RunTree(LocatorPassDriver& driver, KcGraphicCanvas* canvas, const std::vector<std::vector<double>>& rows,
         bool composite = false) {
  // The order matters: the rows must exist before the init pass builds the tree from their keys,
  // and the create pass comes last because it asks for a square just for the items that the init
  // pass left visible.
  driver.AddRows(rows);
  driver.RunInit(nullptr);
  driver.RunCreate([&](int, gpk_test::DriverRow&) {
    return Square(canvas, driver.Context(), 0.5, composite);
  });
}

// Sets a numeric property either as a percentage, given as a fraction so that 0.5 means 50 %, or
// as a plain float. The result is the target's own verdict: false for a refused value or an
// unknown id, true also when the value was accepted after a correction.
bool SetNumber(KcPropertyTarget* target, KcPropertyContext* context, LONG dispId, double number,
               bool percentage) {
  KcFieldVariant value;
  if (percentage)
    value.SetPercentage(number);
  else
    value.SetFloat(number);
  return target->SetPropertyEx(context, "L", dispId, value);
}

TEST(OrgLocatorTest, CentresEqualLeavesUnderALoneRoot) {
  Ref<KcGraphicCanvas> canvas = gpk_test::MakeTestCanvas(960, 720);
  Ref<KcOrgLocator> org(new KcOrgLocator(canvas));
  CollectingContext context;
  LocatorPassDriver driver(context, 100);
  driver.SetDrawingLocator(org);
  // Row 0 is the root and rows 1 to 3 are its leaves, so the loop below reaches leaf i at index i
  // + 1.
  RunTree(driver, canvas, {{1, -1}, {2, 1}, {3, 1}, {4, 1}});
  const auto& rows = driver.Rows();
  // Children are drawn at 0.75: 0.375 wide, 0.25 × 0.75 apart.
  const double pitch = 0.375 + 0.25 * 0.75;
  EXPECT_NEAR(At(rows[0].item).x, 0, 1e-9);
  EXPECT_NEAR(At(rows[0].item).y, 0, 1e-9);
  for (int i = 0; i < 3; ++i) {
    // The pitch is 0.375 + 0.1875 = 0.5625, which puts the leaves at -0.5625, 0 and 0.5625,
    // centred under the root at 0.
    EXPECT_NEAR(At(rows[i + 1].item).x, (i - 1) * pitch, 1e-9) << i;
    // The level lies 0.75 down: the root's full height of 0.5 plus the level spacing of 0.25.
    // Unlike the sibling gap, this spacing is not scaled by 0.75.
    EXPECT_NEAR(At(rows[i + 1].item).y, -(0.5 + 0.25), 1e-9) << i;
  }
  // The children's objects followed their items.
  const KcWBox& left = rows[1].item->GetItemObj()->get_bbox();
  const KcWBox& middle = rows[2].item->GetItemObj()->get_bbox();
  double perInch = 0;
  // The object boxes are in world units, so the gap between two of them is divided by the world
  // units in one inch before it is compared with 0.1875.
  canvas->InchesToWorldDim(1, &perInch, false);
  EXPECT_NEAR((middle.left() - left.right()) / perInch, 0.25 * 0.75, 1e-6);

  // After the data the root stands centred at the top of the plot area.
  const KcWBox plot(100, 100, 700, 600);
  // The plot area is set before DataProcessed because that call does the moving. The area spans x
  // from 100 to 700 and y up to 600, so the root's centre must land on 400 and its top on 600.
  org->SetPlotAreaWorld(&plot);
  driver.DataProcessed();
  const KcWBox& root = rows[0].item->GetItemObj()->get_bbox();
  EXPECT_NEAR(root.center().x, 400, 1e-9);
  EXPECT_NEAR(root.top(), 600, 1e-9);
  // A second call must leave the chart where it is; a layout that added its offset again would
  // move the root away from 600.
  driver.DataProcessed();
  EXPECT_NEAR(rows[0].item->GetItemObj()->get_bbox().top(), 600, 1e-9);
  EXPECT_TRUE(context.errors.empty());
}

TEST(OrgLocatorTest, WideFamiliesPushTheirNeighboursAndParentsCentre) {
  Ref<KcGraphicCanvas> canvas = gpk_test::MakeTestCanvas(960, 720);
  Ref<KcOrgLocator> org(new KcOrgLocator(canvas));
  CollectingContext context;
  LocatorPassDriver driver(context, 100);
  driver.SetDrawingLocator(org);
  KcFieldVariant on;
  // A level scale of 1 keeps all levels at full size, so the distance between neighbours is simply
  // 0.5 + 0.25 = 0.75 on each level.
  on.SetPercentage(1.0);
  org->SetPropertyEx(&context, "L", KcOrgLocator::LevelScaleDispId, on);
  // r -> (a -> (a1, a2, a3), b -> (b1)); all open.
  driver.AddRows({{1, -1}, {2, 1}, {3, 1}, {4, 2}, {5, 2}, {6, 2}, {7, 3}});
  driver.RunInit(nullptr);
  // Left alone, the init pass opens just the top level. The states are therefore forced between
  // init and create, since the create pass makes no object for a hidden item and the layout needs
  // the boxes of all seven.
  for (auto& row : driver.Rows()) static_cast<KcTLItem*>(row.item)->SetVisibleState(true);
  for (auto& row : driver.Rows()) static_cast<KcTLItem*>(row.item)->SetOpenState(true);
  driver.RunCreate([&](int, gpk_test::DriverRow&) { return Square(canvas, context, 0.5); });
  const auto& rows = driver.Rows();
  // Takes the row index, not the key: x(0) is r, x(1) and x(2) are a and b, x(3) to x(5) are a's
  // children and x(6) is b's only child.
  auto x = [&](int i) { return At(rows[i].item).x; };
  // Each parent over the middle of its children, the root over its two.
  EXPECT_NEAR(x(1), x(4), 1e-9);
  EXPECT_NEAR(x(2), x(6), 1e-9);
  EXPECT_NEAR(x(0), (x(1) + x(2)) / 2, 1e-9);
  // Neighbours at least one gap apart, edge to edge.
  EXPECT_GE(x(6) - x(5), 0.75 - 1e-9);
  // Here only a lower bound holds, because a's wide family may push b further away than one gap;
  // inside a family the distance is exactly 0.75, as the next check shows.
  EXPECT_GE(x(2) - x(1), 0.75 - 1e-9);
  EXPECT_NEAR(x(4) - x(3), 0.75, 1e-9);
}

TEST(OrgLocatorTest, ZoomRangeAndProperties) {
  Ref<KcGraphicCanvas> canvas = gpk_test::MakeTestCanvas(960, 720);
  Ref<KcOrgLocator> org(new KcOrgLocator(canvas));
  CollectingContext context;
  KcFieldVariant flag;
  flag.SetBoolean(true);
  // The zoom range is switched on before the passes run, so that the first visible and open states
  // already follow from the elevation of 100 given to the driver.
  EXPECT_TRUE(org->SetPropertyEx(&context, "L", KcOrgLocator::UseZoomRangeDispId, flag));
  LocatorPassDriver driver(context, 100);
  driver.SetDrawingLocator(org);
  RunTree(driver, canvas, {{1, -1}, {2, 1}, {3, 1}});
  KcTLItem* root = static_cast<KcTLItem*>(driver.Rows()[0].item);
  KcTLItem* first = static_cast<KcTLItem*>(driver.Rows()[1].item);
  // This item is a leaf and its square is not a composite, so no button is made for it.
  EXPECT_EQ(first->GetChildButton(), nullptr);
  // Children drawn at 0.75 seen from 150: zoom 0.5, below the minimum.
  org->OnBeginChildUpdate(&context, 150);
  EXPECT_FALSE(first->IsVisible());
  EXPECT_FALSE(root->IsOpen());
  EXPECT_FALSE(org->IsItemVisible(&context, first, 0.5));
  org->OnBeginChildUpdate(&context, 100);
  EXPECT_TRUE(first->IsVisible());
  EXPECT_TRUE(root->IsOpen());
  EXPECT_TRUE(org->IsItemVisible(&context, first, 0.75));
  // The upper limit is 100, which is read back at the end of this test, so 100.5 lies just outside
  // it.
  EXPECT_FALSE(org->IsItemVisible(&context, first, 100.5));
  // An elevation of 0 is seen from infinitely close: above any maximum.
  org->OnBeginChildUpdate(&context, 0);
  EXPECT_FALSE(root->IsVisible());

  // Level spacing 0 is refused and keeps the value; -1 becomes 0.
  EXPECT_FALSE(SetNumber(org, &context, KcOrgLocator::LevelSpacingDispId, 0, false));
  ASSERT_EQ(context.errors.size(), 1u);
  EXPECT_NE(context.errors[0].find("to 0"), std::string::npos);
  EXPECT_DOUBLE_EQ(org->GetLevelSpacing().Inches(), 0.25);
  EXPECT_TRUE(SetNumber(org, &context, KcOrgLocator::SiblingSpacingDispId, -1, false));
  EXPECT_DOUBLE_EQ(org->GetSiblingSpacing().Inches(), 0);
  // The correction may be logged as an error or as a warning, so the two lists are counted
  // together: one message for the refusal and one for the correction.
  EXPECT_EQ(context.errors.size() + context.warnings.size(), 2u);
  // No property has the id 42, so the call fails. It stands after the message count, which
  // therefore says nothing about whether such a call is logged.
  EXPECT_FALSE(SetNumber(org, &context, 42, 1, false));
  KcFieldVariant text;
  text.SetString("parent_id");
  EXPECT_TRUE(org->SetPropertyEx(&context, "L", KcTreeLocator::ParentColumnDispId, text));
  EXPECT_EQ(org->GetParentColumn(), "parent_id");
  // Text suits the parent column but not a scale, so the same variant is accepted above and
  // refused here.
  EXPECT_FALSE(org->SetPropertyEx(&context, "L", KcOrgLocator::LevelScaleDispId, text));
  KcFieldVariant read;
  EXPECT_TRUE(org->GetProperty(KcOrgLocator::MaxZoomDispId, read));
  double number = 0;
  EXPECT_TRUE(read.GetPercentage(number));
  // Zoom limits travel as percentage variants holding a factor, so 100 means a hundredfold and not
  // 100 %.
  EXPECT_DOUBLE_EQ(number, 100);
}

TEST(OrgLocatorTest, WithoutZoomRangeOnlyTopLevelsOpen) {
  Ref<KcGraphicCanvas> canvas = gpk_test::MakeTestCanvas(960, 720);
  Ref<KcOrgLocator> org(new KcOrgLocator(canvas));
  CollectingContext context;
  LocatorPassDriver driver(context, 100);
  driver.SetDrawingLocator(org);
  // A chain of three levels tells the two states apart: the middle item is visible because the
  // root is open, yet closed itself, which hides the last one.
  RunTree(driver, canvas, {{1, -1}, {2, 1}, {3, 2}}, true);
  auto* root = static_cast<KcTLItem*>(driver.Rows()[0].item);
  auto* child = static_cast<KcTLItem*>(driver.Rows()[1].item);
  auto* grandchild = static_cast<KcTLItem*>(driver.Rows()[2].item);
  EXPECT_TRUE(root->IsOpen());
  EXPECT_FALSE(child->IsOpen());
  EXPECT_TRUE(child->IsVisible());
  EXPECT_FALSE(grandchild->IsVisible());
  EXPECT_EQ(grandchild->GetItemObj(), nullptr);  // not created
  // Parents of composite objects carry a child button where their links
  // leave; leaves carry none.
  ASSERT_NE(root->GetChildButton(), nullptr);
  // A closed parent needs its button as well, since that is what opens its family.
  EXPECT_NE(child->GetChildButton(), nullptr);
  KcWPoint position;
  ASSERT_TRUE(root->GetChildButtonPos(position));
  // The button's box is in world units after placement, hence the tolerance of a whole unit
  // against the position the item reports.
  EXPECT_NEAR(root->GetChildButton()->get_bbox().center().x, position.x, 1);
}

TEST(InheritanceLocatorTest, RowsAndIndentation) {
  Ref<KcGraphicCanvas> canvas = gpk_test::MakeTestCanvas(960, 720);
  Ref<KcInheritanceLocator> outline(new KcInheritanceLocator(canvas));
  CollectingContext context;
  LocatorPassDriver driver(context, 100);
  driver.SetDrawingLocator(outline);
  // Composite squares are needed here, because the links checked below run between connection
  // points.
  RunTree(driver, canvas, {{1, -1}, {2, 1}, {3, 1}}, true);
  const auto& rows = driver.Rows();
  EXPECT_NEAR(At(rows[0].item).x, 0, 1e-12);
  // The rows are 0.2 apart and the first one is centred half a row down, giving -0.1, -0.3 and
  // -0.5. The 0.5 inch squares are taller than a row, so these places come from the row's index
  // and not from the size of its object.
  EXPECT_NEAR(At(rows[0].item).y, -0.1, 1e-12);
  EXPECT_NEAR(At(rows[1].item).x, 0.2, 1e-12);
  EXPECT_NEAR(At(rows[1].item).y, -0.3, 1e-12);
  EXPECT_NEAR(At(rows[2].item).x, 0.2, 1e-12);
  EXPECT_NEAR(At(rows[2].item).y, -0.5, 1e-12);

  // The second child links up to the first, the first to its parent's bus
  // point.
  auto* root = static_cast<KcInheritanceItem*>(rows[0].item);
  auto* first = static_cast<KcInheritanceItem*>(rows[1].item);
  auto* second = static_cast<KcInheritanceItem*>(rows[2].item);
  ASSERT_NE(root->GetBusConnectionPoint(), nullptr);
  // Links form a chain along the siblings: only the first child reaches the parent itself, and
  // each later one would hang from the sibling before it. Reordering rows thus changes whose point
  // a child links to.
  EXPECT_EQ(first->GetParentConnectionObj(nullptr), root->GetBusConnectionPoint());
  EXPECT_EQ(second->GetParentConnectionObj(nullptr),
            first->GetBoundedObj()->GetConnectionPointList()->GetHead());

  // Level scale 0.5 with indentation 0.2: level 3 at 0.2 + 0.1 + 0.05.
  EXPECT_TRUE(SetNumber(outline, &context, KcInheritanceLocator::LevelScaleDispId, 0.5, true));
  EXPECT_NEAR(outline->GetLevelOffset(3), 0.35, 1e-12);
  // A scale of 0 is refused and 0.5 stays, while a row spacing of 0 is legal and stored as it is.
  EXPECT_FALSE(SetNumber(outline, &context, KcInheritanceLocator::LevelScaleDispId, 0, true));
  EXPECT_DOUBLE_EQ(outline->GetLevelScale(), 0.5);
  EXPECT_TRUE(SetNumber(outline, &context, KcInheritanceLocator::RowSpacingDispId, 0, false));
  EXPECT_DOUBLE_EQ(outline->GetRowSpacing().Inches(), 0);
  KcFieldVariant levels;
  levels.SetInt(-2);
  EXPECT_TRUE(outline->SetPropertyEx(&context, "L", KcInheritanceLocator::OpenLevelsDispId, levels));
  // A negative number of levels is accepted but raised to 0.
  EXPECT_EQ(outline->GetOpenLevels(), 0);
  // The refused scale and the raised level count account for the two messages; the legal values
  // leave none.
  EXPECT_EQ(context.errors.size() + context.warnings.size(), 2u);

  // With no open levels only top-level items show.
  outline->InitializeItems(100);
  EXPECT_FALSE(root->IsOpen());
  EXPECT_FALSE(first->IsVisible());
  EXPECT_FALSE(outline->IsItemVisible(&context, first, 1));
  EXPECT_TRUE(outline->IsItemVisible(&context, root, 1));

  // After the data the outline hangs from the plot area's top-left corner.
  const KcWBox plot(100, 100, 700, 600);
  outline->SetPlotAreaWorld(&plot);
  driver.DataProcessed();
  KcWBox box = root->GetItemObj()->get_bbox();
  // The outline is aligned with its buttons counted in, so the root's own box is widened by its
  // button before its corner is compared with the plot area's.
  if (root->GetChildButton() != nullptr) box.include(&root->GetChildButton()->get_bbox());
  EXPECT_NEAR(box.left(), 100, 1e-9);
  EXPECT_NEAR(box.top(), 600, 1e-9);
}

TEST(ClusterLocatorTest, FamiliesOnRingsAndZoomStates) {
  Ref<KcGraphicCanvas> canvas = gpk_test::MakeTestCanvas(960, 720);
  Ref<KcClusterLocator> cluster(new KcClusterLocator(canvas));
  CollectingContext context;
  LocatorPassDriver driver(context, 100);
  driver.SetDrawingLocator(cluster);
  // The root has three children, and the first of them has two of its own, which gives rings on
  // two levels.
  RunTree(driver, canvas, {{1, -1}, {2, 1}, {3, 1}, {4, 1}, {5, 2}, {6, 2}});
  const auto& rows = driver.Rows();
  struct Expected {
    int row;
    double x, y, scale;
    int level;
  };
  // The ring radius is 1 around the root and shrinks with the scale, which halves per level. Three
  // siblings start at the top and go clockwise by 120 degrees: (0, 1), (0.866, -0.5), (-0.866,
  // -0.5). The two grandchildren lie 0.5 to the left and right of their parent at (0, 1).
  const Expected expected[] = {
      {0, 0, 0, 1, 0},          {1, 0, 1, 0.5, 1},       {2, 0.866, -0.5, 0.5, 1},
      {3, -0.866, -0.5, 0.5, 1}, {4, -0.5, 1, 0.25, 2},  {5, 0.5, 1, 0.25, 2},
  };
  for (const Expected& e : expected) {
    auto* item = static_cast<KcClusterItem*>(rows[e.row].item);
    // The expected places are rounded to three decimals, such as 0.866 for the sine of 60 degrees,
    // so the tolerance is 1e-3.
    EXPECT_NEAR(At(item).x, e.x, 1e-3) << e.row;
    EXPECT_NEAR(At(item).y, e.y, 1e-3) << e.row;
    EXPECT_DOUBLE_EQ(item->m_scale, e.scale) << e.row;
    EXPECT_EQ(item->m_level, e.level) << e.row;
  }
  EXPECT_EQ(static_cast<KcClusterItem*>(rows[3].item)->m_siblingCount, 3);
  // Sibling indices start at 0, so the last of three has index 2.
  EXPECT_EQ(static_cast<KcClusterItem*>(rows[3].item)->m_siblingIndex, 2);

  // Initialising again gives the same places.
  cluster->InitializeItems(100);
  EXPECT_NEAR(At(rows[4].item).x, -0.5, 1e-3);

  // The root shows from elevation 0.390625 to 800.
  KcItem* root = rows[0].item;
  // For a root at scale 1 the ends of the range are zooms of 100 / 0.390625 = 256 and 100 / 800 =
  // 0.125, and both ends still count as visible. The next loop steps just past each of them.
  for (double elevation : {0.390625, 800.0})
    EXPECT_TRUE(cluster->IsItemVisible(&context, root, 100 / root->GetItemElevation(elevation))) << elevation;
  for (double elevation : {0.39, 801.0})
    EXPECT_FALSE(cluster->IsItemVisible(&context, root, 100 / root->GetItemElevation(elevation))) << elevation;
  auto* tree = static_cast<KcTLItem*>(root);
  // A child at scale 0.5 seen from 400 has a zoom of 100 × 0.5 / 400 = 0.125, exactly the lower
  // limit, so the family is still open; at 401 it drops below and closes.
  cluster->OnBeginChildUpdate(&context, 400);
  EXPECT_TRUE(tree->IsOpen());
  EXPECT_TRUE(static_cast<KcTLItem*>(rows[1].item)->IsVisible());
  cluster->OnBeginChildUpdate(&context, 401);
  EXPECT_FALSE(tree->IsOpen());
  EXPECT_FALSE(static_cast<KcTLItem*>(rows[1].item)->IsVisible());

  // A radius of 0 is legal and a child scale of 0 is not. The last value shows that the maximum
  // zoom may be raised far beyond the 256 seen above.
  EXPECT_TRUE(SetNumber(cluster, &context, KcClusterLocator::RadiusDispId, 0, false));
  EXPECT_FALSE(SetNumber(cluster, &context, KcClusterLocator::ChildScaleDispId, 0, true));
  EXPECT_TRUE(SetNumber(cluster, &context, KcClusterLocator::MaxZoomDispId, 50000, true));
  EXPECT_DOUBLE_EQ(cluster->GetMaxZoom(), 50000);
}

TEST(ClusterLocatorTest, ForestOfTwoTopLevelItems) {
  Ref<KcGraphicCanvas> canvas = gpk_test::MakeTestCanvas(960, 720);
  Ref<KcClusterLocator> cluster(new KcClusterLocator(canvas));
  CollectingContext context;
  LocatorPassDriver driver(context, 100);
  driver.SetDrawingLocator(cluster);
  RunTree(driver, canvas, {{1, -1}, {2, -1}});
  // Without a single root the items are laid out as if they were children of an unseen one at the
  // origin: they sit on the ring of radius 1, at its top and bottom, and are already drawn at the
  // child scale of 0.5.
  EXPECT_NEAR(At(driver.Rows()[0].item).y, 1, 1e-9);
  EXPECT_NEAR(At(driver.Rows()[1].item).y, -1, 1e-9);
  EXPECT_DOUBLE_EQ(static_cast<KcClusterItem*>(driver.Rows()[1].item)->m_scale, 0.5);
}

KcLocatorFactory* ReadFactory(const Bytes& bytes) {
  // Starts as null and is filled by the reader. The result may be null for a null record, and
  // otherwise belongs to the caller, who wraps it in a Ref. A damaged record leaves by exception
  // instead.
  KcLocatorFactory* factory = nullptr;
  gpk_test::Load(bytes, [&](CArchive& ar) { ar >> factory; });
  return factory;
}

TEST(LocatorFactoryTest, BuiltInTypesRoundTrip) {
  const struct {
    KeLocatorType type;
    const char* typeString;
    const char* defaultName;
  } types[] = {
      {CARTESIAN_AXIS_LOCATOR, "CartesianAxisLocator", ""},
      {CLUSTER_LOCATOR, "ClusterLocator", "HubLocator"},
      {ORG_LOCATOR, "OrgLocator", "BoxLocator"},
      {INHERITANCE_LOCATOR, "InheritanceLocator", "ElementLocator"},
      {PIE_SLICE_LOCATOR, "PieSliceLocator", "SliceLocator"},
      {TABLE_LOCATOR, "TableLocator", "RowLocator"},
      {MATRIX_LOCATOR, "MatrixLocator", "CellLocator"},
      {HORIZON_LOCATOR, "HorizonLocator", "ElementLocator"},
      {SPIRAL_LOCATOR, "SpiralLocator", "ElementLocator"},
  };
  for (const auto& t : types) {
    Ref<KcLocatorFactory> factory(new KcBuiltInDLFactory(t.type));
    const Bytes stored = gpk_test::Store([&](CArchive& ar) { ar << factory.get(); });
    // A built-in factory's record is a short 0 for its kind, the WORD 0x100 and the type as a
    // LONG. Changing any width or the order would make stored documents unreadable.
    EXPECT_EQ(stored, Cat({LE<short>(0), LE<WORD>(0x100), LE<LONG>(t.type)})) << t.typeString;
    Ref<KcLocatorFactory> read(ReadFactory(stored));
    ASSERT_NE(read.get(), nullptr);
    EXPECT_TRUE(read->IsDrawingLocatorFactory());
    EXPECT_EQ(std::string(read->GetDefaultName()), t.defaultName);
    EXPECT_EQ(gpk_test::XmlBody([&](KcXMLArchive& archive) { read->StoreXML(archive); }),
              std::string("<TSK:locatorType>") + t.typeString + "</TSK:locatorType>");
    KcPropertyInfoDLP properties;
    KcLocator* locator = read->CreateLocator(nullptr);
    Ref<KcLocatorFactory> clone(read->Clone());
    // The Cartesian type has a factory that stores and clones like the others but makes no locator
    // and offers no property set, so the remaining checks are skipped for it.
    if (t.type == CARTESIAN_AXIS_LOCATOR) {
      EXPECT_EQ(locator, nullptr);
      EXPECT_FALSE(read->GetPropertySet(&properties));
      continue;
    }
    ASSERT_NE(locator, nullptr) << t.typeString;
    EXPECT_EQ(locator->GetType(), t.type);
    // The factory hands over a reference with the locator, which the caller has to release.
    locator->Release();
    EXPECT_TRUE(read->GetPropertySet(&properties));
    EXPECT_FALSE(properties.IsEmpty());
    EXPECT_EQ(static_cast<KcBuiltInDLFactory*>(clone.get())->GetLocatorType(), t.type);
    // The locator of the type reads back through its own record too.
    KcLocator* made = KcLocator::CreateObject(t.type);
    ASSERT_NE(made, nullptr);
    made->Release();
  }
  // Spells out one record byte by byte, so that the helpers themselves are pinned to little-endian
  // order: 0x100 becomes 00 01 and 21 becomes 15 00 00 00.
  EXPECT_EQ(Cat({LE<short>(0), LE<WORD>(0x100), LE<LONG>(21)}),
            (Bytes{0x00, 0x00, 0x00, 0x01, 0x15, 0x00, 0x00, 0x00}));
  // The value 13 is not a locator type in the table above. The factory can still be built with it,
  // but its type string is an error text and it makes no locator.
  KcBuiltInDLFactory unknown(static_cast<KeLocatorType>(13));
  EXPECT_STREQ(unknown.szGetLocatorType(), "!!! error !!! invalid KeLocatorType value");
  EXPECT_EQ(unknown.CreateLocator(nullptr), nullptr);
}

TEST(LocatorFactoryTest, AddInFactoriesAndDamagedRecords) {
  Ref<KcLocatorFactory> addIn(new KcAddInDLFactory(CString("Gauge")));
  const Bytes named = gpk_test::Store([&](CArchive& ar) { ar << addIn.get(); });
  // An add-in's record starts with the kind 1 and holds the name with its length in front, 5 for
  // Gauge, then a 0 byte, which here goes with a factory that has no class id.
  EXPECT_EQ(named, Cat({LE<short>(1), LE<WORD>(0x100), Bytes{5, 'G', 'a', 'u', 'g', 'e'}, Bytes{0}}));
  EXPECT_EQ(gpk_test::XmlBody([&](KcXMLArchive& archive) { addIn->StoreXML(archive); }),
            "<TSK:className>Gauge</TSK:className>");
  Ref<KcLocatorFactory> read(ReadFactory(named));
  // No add-in of this name can be made here, yet the factory itself reads back whole, so a
  // document that mentions it can still be loaded.
  EXPECT_EQ(read->CreateLocator(nullptr), nullptr);
  EXPECT_EQ(std::string(read->GetDefaultName()), "ItemLocator");
  EXPECT_FALSE(static_cast<KcAddInDLFactory*>(read.get())->GetClassId().has_value());

  const GUID id = {0x12345678, 0x9abc, 0xdef0, {1, 2, 3, 4, 5, 6, 7, 8}};
  Ref<KcLocatorFactory> byId(new KcAddInDLFactory(id));
  Ref<KcLocatorFactory> clone(byId->Clone());
  ASSERT_TRUE(static_cast<KcAddInDLFactory*>(clone.get())->GetClassId().has_value());
  // The structure has no padding, 4 + 2 + 2 + 8 bytes, so comparing its memory compares the ids.
  EXPECT_EQ(std::memcmp(&*static_cast<KcAddInDLFactory*>(clone.get())->GetClassId(), &id, sizeof id), 0);
  EXPECT_NE(gpk_test::XmlBody([&](KcXMLArchive& archive) { clone->StoreXML(archive); })
                .find("{12345678-9ABC-DEF0-0102-030405060708}"),
            std::string::npos);

  // The two bytes are a short of -1 in place of the kind and stand for a null factory, which is a
  // legal record and raises nothing.
  EXPECT_EQ(ReadFactory(Bytes{0xFF, 0xFF}), nullptr);
  // One record has an unknown kind, and the other two have 0x101 and 0x0FF around the one accepted
  // WORD, so both newer and older values are refused.
  const Bytes damaged[] = {
      Cat({LE<short>(2), LE<WORD>(0x100), LE<LONG>(0)}),
      Cat({LE<short>(0), LE<WORD>(0x101), LE<LONG>(0)}),
      Cat({LE<short>(1), LE<WORD>(0x0FF), Bytes{0}, Bytes{0}}),
  };
  for (const Bytes& bytes : damaged) {
    bool raised = false;
    try {
      ReadFactory(bytes);
    } catch (CUserException* e) {
      raised = true;
      // Exceptions of this family are thrown as pointers, so the handler has to delete the one it
      // caught.
      e->Delete();
    }
    EXPECT_TRUE(raised);
  }
  // A record that merely ends too early is reported differently. After the empty name comes a 1
  // and then a single byte, so the reader runs out of data and the archive's own exception gets
  // through.
  gpk_test::ExpectArchiveException(Cat({LE<short>(1), LE<WORD>(0x100), Bytes{0}, Bytes{1, 2}}),
                                   CArchiveException::endOfFile, [](CArchive& ar) {
                                     KcLocatorFactory* factory = nullptr;
                                     ar >> factory;
                                   });
}

}  // namespace
