// Pie slices, pie-slice info objects and their factories' records, and the
// pie-slice locator's wedges, explode offsets and labels, driven through the
// passes of a data set.
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <string>
#include <vector>

#include "gpk/links/info_obj_factory.h"
#include "gpk/links/pie_slice_locator.h"
#include "gpk/links/pie_slice_obj.h"
#include "gpk/objects/composite_obj.h"
#include "gpk/objects/graphic_obj_list.h"
#include "gpk/props/field_variant.h"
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
constexpr double kPi = std::numbers::pi;
using Rows = std::vector<std::vector<double>>;

// Angles compared modulo a full turn.
double Turn(double angle) {
  // std::fmod keeps the sign of its first argument, so a negative remainder needs a full turn
  // added. -kPi / 2 becomes 3 * kPi / 2 and compares equal to it.
  double reduced = std::fmod(angle, 2 * kPi);
  return reduced < 0 ? reduced + 2 * kPi : reduced;
}

// A finished pie on a test canvas. The constructor runs every pass in the order the locator needs:
// properties and plot size first, then an info object per row, then a slice per row, then
// DataProcessed. The tests only read the results or feed in further properties.
struct Pie {
  // Rows of (value, separation, label distance); with labels, each row's
  // object is a composite of its slice and a small box to the slice's right.
  explicit Pie(const std::vector<std::vector<double>>& rows, bool clockwise = true,
               double startAngle = 0, bool labels = false)
      : canvas(gpk_test::MakeTestCanvas(960, 720)),
        locator(new KcPieSliceLocator(canvas)),
        factory(new KcBuiltInInfoObjFactory(KcBuiltInInfoObjFactory::PieSliceInfo)),
        driver(context, 100) {
    KcFieldVariant value;
    value.SetBoolean(clockwise);
    locator->SetPropertyEx(&context, "Pie", KcPieSliceLocator::ClockwiseDispId, value);
    value.SetFloat(startAngle);
    locator->SetPropertyEx(&context, "Pie", KcPieSliceLocator::StartAngleDispId, value);
    locator->SetPlotAreaDimensions(&context, 4, 5);
    driver.SetDrawingLocator(locator);
    driver.AddRows(rows);
    driver.RunInit([&](int, gpk_test::DriverRow& row) {
      KcInfoObj* info = factory->CreateInfoObj(canvas);
      info->OnPropertiesBegin(&context);
      const LONG ids[] = {KcPieSliceInfoObj::ValueDispId, KcPieSliceInfoObj::SeparationDispId,
                          KcPieSliceInfoObj::LabelDistanceDispId};
      // A row may hold fewer than three numbers. The properties it leaves out are not set at all,
      // so the info object keeps its own defaults for them.
      for (size_t i = 0; i < row.values.size() && i < 3; ++i) {
        KcFieldVariant number;
        // The separation goes in as a percentage variant, the value and the label distance as
        // plain floats.
        if (ids[i] == KcPieSliceInfoObj::SeparationDispId)
          number.SetPercentage(row.values[i]);
        else
          number.SetFloat(row.values[i]);
        info->SetPropertyEx(&context, "Info", ids[i], number);
      }
      info->OnPropertiesComplete(&context);
      driver.HandInfoObj(info);
      // This drops the reference from CreateInfoObj. The object lives on only through references
      // taken during HandInfoObj.
      info->Release();
    });
    // The slice is completed here without a wedge, since the sums are not settled until all rows
    // are in. With labels, the order in the list matters: the slice must be the head and the box
    // the tail, because Slice() and the label test fetch them by those positions.
    driver.RunCreate([&](int, gpk_test::DriverRow&) {
      auto* slice = new KcPieSliceObj(canvas);
      slice->OnPropertiesBegin(&context);
      slice->OnPropertiesComplete(&context);
      if (!labels) return LocatorPassDriver::Bound(slice);
      auto* children = new KcGraphicObjDLP;
      children->AddTail(slice);
      slice->Release();
      auto* label = new gpk_test::TestBox(canvas, KcWBox(0, 0, 30, 10));
      children->AddTail(label);
      label->Release();
      return LocatorPassDriver::Bound(new KcCompositeObj(canvas, children));
    });
    // Comes after both passes, when every value and every slice is known to the locator. The
    // wedges, offsets and label places that the tests read are looked at only after this call.
    driver.DataProcessed();
  }
  // The body of the destructor runs before any member is destroyed, so the rows are cleared while
  // the locator, the canvas and the context still exist.
  ~Pie() { driver.Clear(); }

  // The row's transform, still owned by its item. The cast is unchecked, so the row must exist and
  // have got an item from this locator.
  KcPieSliceTransform* Wedge(int row) {
    return static_cast<KcPieSliceTransform*>(driver.Rows()[row].item->GetTransform());
  }
  // The item's object is the slice itself, or with labels a composite whose first child is the
  // slice. The dynamic_cast tells the two apart, so callers need not know how the pie was built.
  KcPieSliceObj* Slice(int row) {
    KcGraphicObj* object = driver.Rows()[row].item->GetItemObj();
    if (auto* composite = dynamic_cast<KcCompositeObj*>(object))
      return static_cast<KcPieSliceObj*>(composite->GetObjects()->GetHead());
    return static_cast<KcPieSliceObj*>(object);
  }
  // World units in one inch of this canvas, for turning label distances given in inches into the
  // units of the boxes.
  double PerInch() const {
    double world = 0;
    canvas->InchesToWorldDim(1, &world, false);
    return world;
  }

  // The order of these members matters. The canvas must exist before the locator that is built on
  // it, and the context before the driver that is built with it; destruction runs the other way
  // round.
  Ref<KcGraphicCanvas> canvas;
  Ref<KcPieSliceLocator> locator;
  Ref<KcInfoObjFactory> factory;
  CollectingContext context;
  LocatorPassDriver driver;
};

// Each wedge gets the share of the full turn that its magnitude has in the sum. For 1, 1, 2 the
// sum is 4, which gives two quarters and a half.
TEST(PieSliceLocatorTest, DividesTheCircleByMagnitude) {
  struct Case {
    const char* what;
    std::vector<std::vector<double>> rows;
    bool clockwise;
    double startAngle;
    // Each wedge's start and end, counter-clockwise from three o'clock.
    std::vector<std::pair<double, double>> wedges;
  };
  // The start angle is in degrees clockwise from twelve, while the wedges are in radians
  // counter-clockwise from three. Going clockwise, the first quarter runs from kPi / 2 down to 0
  // and is listed as {0, kPi / 2}. For 2.5, 2.5, -5 the sum of magnitudes is 10, so the negative
  // value takes half. When all values are zero the slices share the circle equally, 2 * kPi / 3
  // each.
  const Case cases[] = {
      {"clockwise from twelve", {{1}, {1}, {2}}, true, 0,
       {{0, kPi / 2}, {-kPi / 2, 0}, {kPi / 2, 3 * kPi / 2}}},
      {"counter-clockwise", {{1}, {1}, {2}}, false, 0,
       {{kPi / 2, kPi}, {kPi, 3 * kPi / 2}, {-kPi / 2, kPi / 2}}},
      {"magnitudes", {{2.5}, {2.5}, {-5}}, true, 0,
       {{0, kPi / 2}, {-kPi / 2, 0}, {kPi / 2, 3 * kPi / 2}}},
      {"all zero", {{0}, {0}, {0}}, true, 0,
       {{kPi / 2 - 2 * kPi / 3, kPi / 2}, {kPi / 2 - 4 * kPi / 3, kPi / 2 - 2 * kPi / 3},
        {kPi / 2, kPi / 2 + 2 * kPi / 3}}},
      {"from three o'clock", {{1}, {1}, {2}}, true, 90,
       {{-kPi / 2, 0}, {-kPi, -kPi / 2}, {0, kPi}}},
  };
  for (const Case& c : cases) {
    Pie pie(c.rows, c.clockwise, c.startAngle);
    for (size_t i = 0; i < c.wedges.size(); ++i) {
      KcPieSliceTransform* wedge = pie.Wedge(static_cast<int>(i));
      // The sweep is compared as it is, so a wedge off by a full turn would fail. The start goes
      // through Turn, because -kPi / 2 and 3 * kPi / 2 are the same direction.
      EXPECT_NEAR(wedge->m_sweep, c.wedges[i].second - c.wedges[i].first, 1e-12) << c.what << i;
      EXPECT_NEAR(Turn(wedge->m_startAngle), Turn(c.wedges[i].first), 1e-12) << c.what << i;
    }
    double total = -1;
    // The rows belong to series 0; asking for a series without rows returns false.
    EXPECT_TRUE(pie.locator->GetSeriesSum(0, &total));
    EXPECT_FALSE(pie.locator->GetSeriesSum(1, &total));
  }
  // The first slice of 1, 1, 2 lies between twelve and three o'clock.
  Pie pie(Rows{{1}, {1}, {2}});
  // World y grows upwards, so a slice between twelve and three has the middle of its arc to the
  // right of the centre and above it in both coordinates.
  const KcWPoint middle = pie.Slice(0)->GetArcCenter();
  const KcWPoint centre = pie.Slice(0)->GetCenter();
  EXPECT_GT(middle.x, centre.x);
  EXPECT_GT(middle.y, centre.y);
}

TEST(PieSliceLocatorTest, SeparationMovesTheWedgeOut) {
  // A 4 x 5 inch plot: radius 2.
  Pie pie(Rows{{1, 0.1}, {3, 0}});
  EXPECT_DOUBLE_EQ(pie.locator->GetRadius(), 2);
  KcPieSliceTransform* wedge = pie.Wedge(0);
  // The separation is a fraction of the radius: 0.1 of 2 moves the wedge by 0.2. Its direction is
  // the wedge's bisector, here kPi / 4, as 1 of 4 takes the quarter from 0 to kPi / 2.
  EXPECT_NEAR(std::hypot(wedge->m_offsetX, wedge->m_offsetY), 0.2, 1e-12);
  const double bisector = wedge->m_startAngle + wedge->m_sweep / 2;
  // atan2 answers between -kPi and kPi but Turn between 0 and 2 * kPi, so a bisector beyond kPi
  // has a full turn taken off before the two are compared.
  EXPECT_NEAR(std::atan2(wedge->m_offsetY, wedge->m_offsetX), Turn(bisector) - 2 * kPi * (Turn(bisector) > kPi), 1e-12);
  EXPECT_EQ(pie.Wedge(1)->m_offsetX, 0);
  // The transform's inverse takes the arc's middle back to (1, 0).
  KcWPoint arc;
  // In the wedge's own space the arc has radius 1 and its middle lies on the x axis, whatever the
  // wedge's angle, sweep and offset are.
  const KcWPoint unit(1, 0);
  wedge->MapPoint(nullptr, &unit, &arc, false);
  KcWPoint back;
  EXPECT_TRUE(wedge->UnMapPoint(&arc, &back));
  EXPECT_NEAR(back.x, 1, 1e-12);
  EXPECT_NEAR(back.y, 0, 1e-12);
}

TEST(PieSliceLocatorTest, LoneSliceIsTheWholeCircle) {
  Pie pie(Rows{{5}});
  KcPieSliceObj* slice = pie.Slice(0);
  EXPECT_TRUE(slice->IsSingleSlice());
  // The flag takes effect at the next completion.
  slice->OnPropertiesBegin(&pie.context);
  // A slice takes its angles from the transform on top of the context when its properties
  // complete, so the wedge must be pushed before that call and popped after it.
  pie.context.PushTransform(pie.Wedge(0));
  slice->OnPropertiesComplete(&pie.context);
  pie.context.PopTransform();
  EXPECT_NEAR(slice->GetAngleEnd() - slice->GetAngleStart(), 2 * kPi, 1e-9);
  KcCPointArray points;
  // A whole circle is approximated by 128 points. The sliver below, 1 of 1001 or about 0.006 rad,
  // needs only three, and having a neighbour it does not count as a single slice.
  EXPECT_EQ(slice->GetPolygonPoints(points, false), 128);

  Pie two(Rows{{1}, {1000}});
  EXPECT_FALSE(two.Slice(0)->IsSingleSlice());
  EXPECT_EQ(two.Slice(0)->GetPolygonPoints(points, false), 3);
}

TEST(PieSliceLocatorTest, LabelsAttachByTheCornerFacingThePie) {
  // Four equal slices: the first lies above and to the right of the centre.
  Pie pie(Rows{{1, 0, 0.25}, {1, 0, 0.25}, {1, 0, 0.25}, {1, 0, 0.25}}, true, 0, true);
  for (int row = 0; row < 4; ++row) {
    KcPieSliceObj* slice = pie.Slice(row);
    auto* composite = static_cast<KcCompositeObj*>(pie.driver.Rows()[row].item->GetItemObj());
    const KcWBox& label = composite->GetObjects()->GetTail()->get_bbox();
    const double dx = slice->GetArcCenter().x - slice->GetCenter().x;
    const double dy = slice->GetArcCenter().y - slice->GetCenter().y;
    const double r = std::hypot(dx, dy);
    // The label distance is in inches and is added to the radius along the ray through the middle
    // of the arc. With a radius of 2 inches and a distance of 0.25, the point lies at 2.25 / 2 =
    // 1.125 times the way from the centre to the arc.
    const double d = 0.25 * pie.PerInch();
    const KcWPoint point(slice->GetCenter().x + (r + d) / r * dx, slice->GetCenter().y + (r + d) / r * dy);
    // The corner nearest the pie depends on the quadrant: a label to the right attaches by its
    // left edge, a label above by its bottom edge. The first slice therefore meets its label at
    // the lower left corner.
    const KcWPoint corner(dx > 0 ? label.left() : label.right(), dy > 0 ? label.bottom() : label.top());
    EXPECT_NEAR(corner.x, point.x, 1e-9) << row;
    EXPECT_NEAR(corner.y, point.y, 1e-9) << row;
  }
  // The locator's box takes in every slice and label.
  const KcWBox box = pie.locator->get_bbox();
  for (int row = 0; row < 4; ++row) {
    auto* composite = static_cast<KcCompositeObj*>(pie.driver.Rows()[row].item->GetItemObj());
    const KcWBox label = composite->GetObjects()->GetTail()->get_bbox();
    EXPECT_TRUE(box.Contains(&label)) << row;
  }
}

TEST(PieSliceLocatorTest, PropertiesAndInvisibleInfo) {
  Pie pie(Rows{});
  KcFieldVariant value;
  value.SetFloat(150);
  // A value out of range is still accepted: the call returns true, stores the nearest limit and
  // reports the clipping as an error in the context. An unknown property id, as 7 below, returns
  // false.
  EXPECT_TRUE(pie.locator->SetPropertyEx(&pie.context, "Pie", KcPieSliceLocator::ExtraValueDispId, value));
  EXPECT_DOUBLE_EQ(pie.locator->GetExtraValue(), 100);
  ASSERT_FALSE(pie.context.errors.empty());
  EXPECT_NE(pie.context.errors.back().find("clipping 150 to 100"), std::string::npos);
  EXPECT_FALSE(pie.locator->SetPropertyEx(&pie.context, "Pie", 7, value));

  Ref<KcPieSliceInfoObj> hidden(new KcPieSliceInfoObj(pie.canvas));
  // An invisible info object gets no item and adds nothing to a sum, so the series is still
  // missing afterwards.
  hidden->SetVisible(false, true);
  pie.locator->OnNewInfoObj(hidden, &pie.context);
  EXPECT_EQ(pie.locator->GetFirstItem(), nullptr);
  EXPECT_FALSE(pie.locator->GetSeriesSum(0, nullptr));
}

// Without a wedge transform on the context a slice falls back to a radius of one inch and a
// quarter turn centred on three o'clock. Its box is that of the whole circle, 2 by 2 inches,
// although the wedge alone would be narrower.
TEST(PieSliceTest, OutsideAPieSliceLocator) {
  Ref<KcGraphicCanvas> canvas = gpk_test::MakeTestCanvas(400, 400);
  Ref<KcPieSliceObj> slice(new KcPieSliceObj(canvas));
  CollectingContext context;
  slice->OnPropertiesBegin(&context);
  slice->OnPropertiesComplete(&context);
  double perInch = 0;
  canvas->InchesToWorldDim(1, &perInch, false);
  EXPECT_NEAR(slice->GetRadiusStart(), perInch, 1e-9);
  EXPECT_NEAR(slice->GetAngleStart(), -kPi / 4, 1e-12);
  EXPECT_NEAR(slice->GetAngleEnd(), kPi / 4, 1e-12);
  EXPECT_NEAR(slice->get_bbox().width(), 2 * perInch, 1e-9);
  EXPECT_NEAR(slice->get_bbox().height(), 2 * perInch, 1e-9);

  // A wedge from 3 rad to -3 rad runs through the negative x axis.
  auto* turn = new KcPieSliceTransform;
  turn->m_startAngle = 3;
  // The sweep is about 0.283, so the end is about 3.283. The slice must report that and not the
  // equal direction -3, which would put its end before its start.
  turn->m_sweep = 2 * kPi - 6;
  context.PushTransform(turn);
  // The context's stack keeps the transform alive from here until PopTransform.
  turn->Release();
  slice->OnPropertiesComplete(&context);
  context.PopTransform();
  EXPECT_NEAR(slice->GetAngleStart(), 3, 1e-9);
  EXPECT_NEAR(slice->GetAngleEnd(), 2 * kPi - 3, 1e-9);

  KcFieldVariant text;
  text.SetString("tip");
  EXPECT_TRUE(slice->SetPropertyEx(&context, "S", KcPieSliceObj::ToolTipDispId, text));
  // A text suits the tooltip but not the fill style, and 99 is no property of a slice; both
  // refusals return false.
  EXPECT_FALSE(slice->SetPropertyEx(&context, "S", KcPieSliceObj::FillStyleDispId, text));
  EXPECT_FALSE(slice->SetPropertyEx(&context, "S", 99, text));
  EXPECT_NE(slice->GetPropertyInterface(KcPieSliceObj::LineStyleDispId), nullptr);
  // The caller owns the region and must delete it.
  CRgn* region = slice->CreateRgn();
  ASSERT_NE(region, nullptr);
  delete region;
}

TEST(PieSliceInfoTest, Separation) {
  Ref<KcPieSliceInfoObj> info(new KcPieSliceInfoObj(nullptr));
  CollectingContext context;
  KcFieldVariant value;
  // Separation has no upper limit at 1: 1.5 is kept as given. A negative one set as a property is
  // clipped to 0 and still returns true, while SetSliceSeparation refuses it outright.
  value.SetPercentage(1.5);
  EXPECT_TRUE(info->SetPropertyEx(&context, "I", KcPieSliceInfoObj::SeparationDispId, value));
  EXPECT_DOUBLE_EQ(info->GetSliceSeparation(), 1.5);
  value.SetPercentage(-0.2);
  EXPECT_TRUE(info->SetPropertyEx(&context, "I", KcPieSliceInfoObj::SeparationDispId, value));
  EXPECT_DOUBLE_EQ(info->GetSliceSeparation(), 0);
  // One message in total, error or warning: the clipping of -0.2 is reported and the 1.5 before it
  // went in silently.
  EXPECT_EQ(context.errors.size() + context.warnings.size(), 1u);
  EXPECT_FALSE(info->SetSliceSeparation(-1));
  value.SetString("x");
  EXPECT_FALSE(info->SetPropertyEx(&context, "I", KcPieSliceInfoObj::ValueDispId, value));
}

// Returns the factory read from the bytes with a reference the caller must release, or null for a
// null record. Exceptions from the archive pass through to the caller.
KcInfoObjFactory* ReadFactory(const Bytes& bytes) {
  KcInfoObjFactory* factory = nullptr;
  gpk_test::Load(bytes, [&](CArchive& ar) { ar >> factory; });
  return factory;
}

TEST(InfoObjFactoryTest, Records) {
  const Bytes none = gpk_test::Store([](CArchive& ar) { ar << static_cast<KcInfoObjFactory*>(nullptr); });
  // A missing factory is stored as the type -1 in two bytes, with no version or body after it.
  EXPECT_EQ(none, (Bytes{0xFF, 0xFF}));
  EXPECT_EQ(ReadFactory(none), nullptr);

  Ref<KcInfoObjFactory> builtIn(new KcBuiltInInfoObjFactory(KcBuiltInInfoObjFactory::PieSliceInfo));
  const Bytes stored = gpk_test::Store([&](CArchive& ar) { ar << builtIn.get(); });
  // Two bytes of factory type, 0 for built-in, then the version 0x100 with its low byte first,
  // then four bytes for the kind of info object.
  EXPECT_EQ(stored, (Bytes{0x00, 0x00, 0x00, 0x01, 0x00, 0x00, 0x00, 0x00}));
  Ref<KcInfoObjFactory> read(ReadFactory(stored));
  ASSERT_NE(read.get(), nullptr);
  EXPECT_EQ(read->GetFactoryType(), KcInfoObjFactory::BuiltIn);
  KcInfoObj* made = read->CreateInfoObj(nullptr);
  EXPECT_NE(dynamic_cast<KcPieSliceInfoObj*>(made), nullptr);
  made->Release();
  EXPECT_EQ(std::string(read->GetDefaultName()), "PieSliceInfo");
  EXPECT_EQ(gpk_test::XmlBody([&](KcXMLArchive& archive) { read->StoreXML(archive); }),
            "<TSK:InfoObjType>PieSliceInfoObj</TSK:InfoObjType>");

  // An add-in factory without a class id: the version, the name, a 0 byte.
  Ref<KcInfoObjFactory> addIn(new KcAddInInfoObjFactory(CString("Gauge")));
  const Bytes named = gpk_test::Store([&](CArchive& ar) { ar << addIn.get(); });
  EXPECT_EQ(named, Cat({LE<short>(1), LE<WORD>(0x100), Bytes{5, 'G', 'a', 'u', 'g', 'e'}, Bytes{0}}));
  EXPECT_EQ(gpk_test::XmlBody([&](KcXMLArchive& archive) { addIn->StoreXML(archive); }),
            "<TSK:className>Gauge</TSK:className>");
  Ref<KcInfoObjFactory> readAddIn(ReadFactory(named));
  // A name alone is not enough to create an info object, so the result is null and not an
  // exception.
  EXPECT_EQ(readAddIn->CreateInfoObj(nullptr), nullptr);

  // With a class id: its bytes as they lie in memory, its braced text in XML;
  // reading it back makes nothing of it.
  const GUID id = {0x12345678, 0x9ABC, 0xDEF0, {1, 2, 3, 4, 5, 6, 7, 8}};
  Ref<KcInfoObjFactory> byId(new KcAddInInfoObjFactory(id));
  const Bytes withId = gpk_test::Store([&](CArchive& ar) { ar << byId.get(); });
  // Type, version, the length byte of an empty name, the flag and 16 bytes of class id make 22
  // bytes. The flag is therefore at index 5, and index 6 holds the lowest byte of Data1, 0x78.
  ASSERT_EQ(withId.size(), 2u + 2u + 1u + 1u + 16u);
  EXPECT_EQ(withId[5], 1);
  EXPECT_EQ(withId[6], 0x78);
  EXPECT_EQ(gpk_test::XmlBody([&](KcXMLArchive& archive) { byId->StoreXML(archive); }),
            "<TSK:className></TSK:className>"
            "<TSK:CLSID>{12345678-9ABC-DEF0-0102-030405060708}</TSK:CLSID>");
  Ref<KcInfoObjFactory> readId(ReadFactory(withId));
  auto* copy = static_cast<KcAddInInfoObjFactory*>(readId.get());
  ASSERT_TRUE(copy->GetClassId().has_value());
  EXPECT_EQ(copy->GetClassId()->Data1, 0x12345678u);
  EXPECT_EQ(copy->CreateInfoObj(nullptr), nullptr);
  Ref<KcInfoObjFactory> clone(copy->Clone());
  EXPECT_TRUE(static_cast<KcAddInInfoObjFactory*>(clone.get())->GetClassId().has_value());
}

TEST(InfoObjFactoryTest, DamagedRecords) {
  const Bytes damaged[] = {
      Cat({LE<short>(0), LE<WORD>(0x101), LE<LONG>(0)}),              // version
      Cat({LE<short>(2), LE<WORD>(0x100), LE<LONG>(0)}),              // factory type
      Cat({LE<short>(1), LE<WORD>(0x101), Bytes{0}, Bytes{0}}),       // add-in version
  };
  for (const Bytes& bytes : damaged) {
    bool raised = false;
    // The exception is thrown by pointer, in the MFC way, so the handler must call Delete on it.
    try {
      ReadFactory(bytes);
    } catch (CUserException* e) {
      raised = true;
      e->Delete();
    }
    EXPECT_TRUE(raised);
  }
  // Cut records end at the end of the file.
  const Bytes cut[] = {Cat({LE<short>(0), LE<WORD>(0x100), Bytes{0}}),
                       Cat({LE<short>(1), LE<WORD>(0x100), Bytes{0}, Bytes{1, 2, 3}})};
  for (const Bytes& bytes : cut)
    gpk_test::ExpectArchiveException(bytes, CArchiveException::endOfFile,
                                     [](CArchive& ar) {
                                       KcInfoObjFactory* factory = nullptr;
                                       ar >> factory;
                                     });
}

}  // namespace
