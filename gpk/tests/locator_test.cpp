// Locators: the common record, the type numbers and the list; the Cartesian
// axis locator's projection through its scales, binding to axes by name,
// clones and records.
#include <gtest/gtest.h>

#include "gpk/axes/axis_locator.h"
#include "gpk/axes/axis_obj.h"
#include "gpk/tests/archive_bytes.h"
#include "gpk/tests/test_glyphs.h"
#include "gpk/tests/xml_body.h"

namespace KORVANE_FILE_NAMESPACE {

using gpk_test::Bytes;
using gpk_test::Cat;
using gpk_test::LE;
using gpk_test::Ref;

// An axis with a name and a linear scale, drawing nothing.
class PlainAxis : public KcAxisObj {
 public:
  // The scale's creation reference is given back once SetScale holds its own. Each PlainAxis is
  // made as an X_AXIS, also the one a test binds to the y direction, because binding goes by the
  // name.
  PlainAxis(const char* name, double lower, double upper) : KcAxisObj(nullptr, X_AXIS) {
    SetName(name);
    auto* scale = new KcLinearScale(lower, upper);
    SetScale(scale);
    scale->Release();
  }
  bool GetProperty(LONG, KcFieldVariant&) override { return false; }
  void PerformDraw(KcDrawContext*) override {}
  KcFontObj* GetMajorFontObj() override { return &m_font; }
  KcFontObj* GetMinorFontObj() override { return &m_font; }

 private:
  KcFontObj m_font;
};

// Writes one length byte and then the characters without a terminator, so "XY" becomes 2, 'X',
// 'Y'. This is the CString archive form for texts under 255 characters; longer ones would need
// another prefix.
Bytes String(const char* text) {
  const size_t size = std::char_traits<char>::length(text);
  Bytes bytes{static_cast<BYTE>(size)};
  bytes.insert(bytes.end(), text, text + size);
  return bytes;
}

// The x and y translations come before the x and y scalings. The name exists only from version
// 0x101 on; for 0x100 the argument is ignored and the record ends after 34 bytes.
Bytes LocatorRecord(WORD version, const char* name) {
  Bytes bytes = Cat({LE<WORD>(version), LE<double>(0.5), LE<double>(-0.25), LE<double>(2),
                     LE<double>(0.75)});
  if (version >= 0x101) bytes = Cat({bytes, String(name)});
  return bytes;
}

// The type number comes first, then the common record, two version words with the axis locator's
// in front, and the two axis names. The reader depends on this order, and the damaged records
// below are built on it.
Bytes CartesianRecord(WORD version, const char* name, const char* x, const char* y) {
  return Cat({LE<short>(0), LocatorRecord(version, name), LE<WORD>(0x100), LE<WORD>(0x100),
              String(x), String(y)});
}

// The caller owns the reference of the returned locator; type -1 in the record gives null.
KcLocator* Read(const Bytes& bytes) {
  KcLocator* locator = nullptr;
  gpk_test::Load(bytes, [&](CArchive& ar) { ar >> locator; });
  return locator;
}

TEST(LocatorTest, CartesianRecordBytesAndOldVersions) {
  Ref<KcCartesianAxisLocator> locator(new KcCartesianAxisLocator("Time", "Price"));
  locator->SetName("XY");
  locator->SetXTranslation(0.5);
  locator->SetYTranslation(-0.25);
  locator->SetXScaling(2);
  locator->SetYScaling(0.75);
  const Bytes bytes = gpk_test::Store([&](CArchive& ar) { ar << locator.get(); });
  EXPECT_EQ(bytes, CartesianRecord(0x101, "XY", "Time", "Price"));

  Ref<KcLocator> read(Read(bytes));
  ASSERT_NE(read.get(), nullptr);
  ASSERT_EQ(read->GetType(), CARTESIAN_AXIS_LOCATOR);
  EXPECT_EQ(read->GetName(), "XY");
  EXPECT_EQ(read->GetXScaling(), 2);
  EXPECT_EQ(read->GetYTranslation().Inches(), -0.25);
  // The token name is put together from the axis names and not from the name "XY".
  EXPECT_EQ(read->GetTokenName(), "TimePrice");

  Ref<KcLocator> old(Read(CartesianRecord(0x100, "", "Time", "")));
  ASSERT_NE(old.get(), nullptr);
  EXPECT_EQ(old->GetName(), "");
  EXPECT_EQ(old->GetXTranslation().Inches(), 0.5);

  EXPECT_EQ(Read(LE<short>(-1)), nullptr);
}

TEST(LocatorTest, DamagedRecordsRaiseTheUserException) {
  const Bytes damaged[] = {
      LE<short>(13),                                                   // unknown type
      LE<short>(14),                                                   // unassigned type
      Cat({LE<short>(0), LocatorRecord(0x102, "")}),                   // locator version
      Cat({LE<short>(0), LocatorRecord(0x101, "A"), LE<WORD>(0x101)}),  // axis-locator version
      Cat({LE<short>(0), LocatorRecord(0x101, "A"), LE<WORD>(0x100), LE<WORD>(0x200)}),
      Cat({LE<WORD>(0x101), LE<WORD>(0)}),  // list version (read as a list below)
  };
  for (size_t i = 0; i < std::size(damaged); ++i) {
    SCOPED_TRACE(i);
    bool raised = false;
    try {
      gpk_test::Load(damaged[i], [&](CArchive& ar) {
        if (i + 1 == std::size(damaged)) {
          KcLocatorDLP list;
          list.Serialize(ar);
        } else {
          KcLocator* locator = nullptr;
          ar >> locator;
          ADD_FAILURE() << "read a locator";
          if (locator != nullptr) locator->Release();
        }
      });
    } catch (CUserException* e) {
      raised = true;
      // MFC throws its exceptions by pointer, and Delete frees the object that was caught.
      e->Delete();
    }
    EXPECT_TRUE(raised);
  }
  // A cut name or a count past the bytes left ends the load.
  const Bytes whole = CartesianRecord(0x101, "Name", "X", "Y");
  // The type takes 2 bytes, the version 2, the four numbers 32 and the name's length 1, which
  // makes 37; 40 bytes therefore end after "Nam".
  gpk_test::ExpectArchiveException(Bytes(whole.begin(), whole.begin() + 40),
                                   CArchiveException::endOfFile, [](CArchive& ar) {
                                     KcLocator* locator = nullptr;
                                     ar >> locator;
                                   });
  // The count promises 500 locators but the data holds a single null one, so the load ends with an
  // exception instead of accepting a short list.
  gpk_test::ExpectArchiveException(Cat({LE<WORD>(0x100), LE<WORD>(500), LE<short>(-1)}),
                                   CArchiveException::endOfFile, [](CArchive& ar) {
                                     KcLocatorDLP list;
                                     list.Serialize(ar);
                                   });
}

// The count read includes null entries, the count stored does not: three entries with a null in
// the middle come back as two, and A and B keep their order.
TEST(LocatorTest, ListKeepsTheLocatorsThatAreNotNull) {
  const Bytes bytes = Cat({LE<WORD>(0x100), LE<WORD>(3), CartesianRecord(0x101, "A", "X", "Y"),
                           LE<short>(-1), CartesianRecord(0x101, "B", "X", "")});
  KcLocatorDLP list;
  gpk_test::Load(bytes, [&](CArchive& ar) { list.Serialize(ar); });
  ASSERT_EQ(list.GetCount(), 2);
  EXPECT_EQ(list.GetHead()->GetName(), "A");
  EXPECT_EQ(list.GetTail()->GetName(), "B");
  const Bytes stored = gpk_test::Store([&](CArchive& ar) { list.Serialize(ar); });
  EXPECT_EQ(stored, Cat({LE<WORD>(0x100), LE<WORD>(2), CartesianRecord(0x101, "A", "X", "Y"),
                         CartesianRecord(0x101, "B", "X", "")}));
  // The numbers keep a place for the sign and a three-digit exponent, and an axis name that is
  // empty is still written, as an empty element.
  EXPECT_EQ(gpk_test::XmlBody([&](KcXMLArchive& archive) { list.GetTail()->StoreXML(archive); }),
            "<TSK:name>B</TSK:name>"
            "<TSK:translateX>  5.000000000e-001</TSK:translateX>"
            "<TSK:translateY> -2.500000000e-001</TSK:translateY>"
            "<TSK:scaleX>  2.000000000e+000</TSK:scaleX>"
            "<TSK:scaleY>  7.500000000e-001</TSK:scaleY>"
            "<TSK:xAxisName>X</TSK:xAxisName><TSK:yAxisName></TSK:yAxisName>");
}

TEST(LocatorTest, TypesPlotAreaAndIdentity) {
  Ref<KcLocator> made(KcLocator::CreateObject(CARTESIAN_AXIS_LOCATOR));
  ASSERT_NE(made.get(), nullptr);
  EXPECT_TRUE(made->IsAxisLocator());
  EXPECT_FALSE(made->IsDrawingLocator());
  EXPECT_EQ(KcLocator::CreateDrawingLocator(CARTESIAN_AXIS_LOCATOR, nullptr), nullptr);
  EXPECT_EQ(KcLocator::CreateObject(static_cast<KeLocatorType>(5)), nullptr);

  const KcWPoint centre(3, 4);
  made->SetPlotAreaCenter(nullptr, &centre);
  const KcWBox world(0, 0, 10, 8);
  made->SetPlotAreaWorld(&world);
  const KcWPoint shift(1, -1);
  // Moves only the world box, from (0, 0, 10, 8) by (1, -1) to (1, -1, 11, 7); the centre set
  // above stays where it was.
  made->OnMovePlotArea(&shift);
  KcWBox moved;
  EXPECT_TRUE(made->GetPlotAreaWorld(&moved));
  EXPECT_EQ(moved, KcWBox(1, -1, 11, 7));
  EXPECT_EQ(made->GetPlotAreaCenter(), centre);
  EXPECT_TRUE(made->GetPlotAreaWorld(nullptr));

  Ref<KcLocator> same(KcLocator::CreateObject(CARTESIAN_AXIS_LOCATOR));
  // Equality is identity: two locators with the same default values are not equal.
  EXPECT_FALSE(*made == *same);
  EXPECT_TRUE(*made == *made);
}

TEST(AxisLocatorTest, ProjectsThroughTheScalesAndBack) {
  Ref<PlainAxis> x(new PlainAxis("TIME", 10, 20));
  Ref<PlainAxis> y(new PlainAxis("Price", 0, 100));
  TRefPtrList<KcAxisObj> axes;
  axes.AddTail(x);
  axes.AddTail(y);
  Ref<KcCartesianAxisLocator> locator(new KcCartesianAxisLocator("time", "price"));
  ASSERT_TRUE(locator->SetAxisScales(&axes));
  EXPECT_EQ(locator->GetXAxis(), x.get());
  // The scales are centred on the origin, so lengths 4 and 2 map onto -2 to 2 and -1 to 1. The y
  // value 75 of 0 to 100 gives 0.75 * 2 - 1 = 0.5.
  locator->SetXScaleLength(4);
  locator->SetYScaleLength(2);

  struct Case {
    KcWPoint data;
    KcWPoint inches;
  };
  const Case cases[] = {{{10, 0}, {-2, -1}}, {{20, 100}, {2, 1}}, {{15, 75}, {0, 0.5}}};
  for (const Case& c : cases) {
    KcWPoint projected;
    ASSERT_TRUE(locator->MapPoint(nullptr, &c.data, &projected, false));
    EXPECT_NEAR(projected.x, c.inches.x, 1e-12);
    EXPECT_NEAR(projected.y, c.inches.y, 1e-12);
    KcWPoint back;
    ASSERT_TRUE(locator->UnMapPoint(&projected, &back));
    EXPECT_NEAR(back.x, c.data.x, 1e-9);
    EXPECT_NEAR(back.y, c.data.y, 1e-9);
  }
  // Reversing swaps the ends, so the lower limit 10 lands at 2 and no longer at -2.
  x->GetScale()->SetReverseScale(true);
  KcWPoint projected;
  const KcWPoint lower(10, 0);
  locator->MapPoint(nullptr, &lower, &projected, false);
  EXPECT_DOUBLE_EQ(projected.x, 2);

  // Projection with update records the data range.
  const KcWPoint data(12, 40);
  // The earlier projections passed false and recorded nothing, which is why the minimum is 40 and
  // not the 0 they went through.
  locator->MapPoint(nullptr, &data, &projected, true);
  double minimum = 0;
  ASSERT_TRUE(y->GetScale()->GetMinMaxDataValues(&minimum, nullptr));
  EXPECT_EQ(minimum, 40);
  locator->OnClearChildItems();
  EXPECT_FALSE(y->GetScale()->GetMinMaxDataValues(nullptr, nullptr));
}

TEST(AxisLocatorTest, UnscaledDirectionsAndTheirInverse) {
  Ref<KcCartesianAxisLocator> locator(new KcCartesianAxisLocator);
  // A direction without a scale uses value * scaling + translation: 3 * 2 + 0.5 = 6.5. A scaling
  // of 0 cannot be undone, so UnProjectPoint refuses it at the end.
  locator->SetXScale(nullptr, 0.5, 2);
  const KcWPoint data(3, 7);
  KcWPoint projected;
  ASSERT_TRUE(locator->ProjectPoint(nullptr, &data, &projected, true));
  EXPECT_EQ(projected, KcWPoint(6.5, 7));
  KcWPoint back;
  ASSERT_TRUE(locator->UnProjectPoint(&projected, &back));
  EXPECT_EQ(back, data);
  locator->SetYScaling(0);
  EXPECT_FALSE(locator->UnProjectPoint(&projected, &back));
}

TEST(AxisLocatorTest, BindingRenamingAndClones) {
  Ref<PlainAxis> x(new PlainAxis("Time", 0, 10));
  TRefPtrList<KcAxisObj> axes;
  axes.AddTail(x);
  Ref<KcCartesianAxisLocator> locator(new KcCartesianAxisLocator("Time", "Missing"));
  // A name that is not found makes the result false, but the other direction is bound all the
  // same.
  EXPECT_FALSE(locator->SetAxisScales(&axes));
  EXPECT_EQ(locator->GetXScale(), x->GetScale());
  EXPECT_EQ(locator->GetYScale(), nullptr);
  EXPECT_FALSE(locator->SetAxisScales(nullptr));

  // The new name comes first, then the old one. The old name must match in case here, whereas
  // binding ignores case: "time" leaves "Time" alone.
  locator->OnRenameAxisScale("Days", "time");
  EXPECT_EQ(locator->GetXAxisName(), "Time");
  locator->OnRenameAxisScale("Days", "Time");
  EXPECT_EQ(locator->GetXAxisName(), "Days");

  // The clone gets a scale of its own but shares the axis object, so raising its upper limit to 50
  // leaves the original at 10.
  Ref<KcLocator> clone(locator->CloneLocator());
  auto* copy = dynamic_cast<KcCartesianAxisLocator*>(clone.get());
  ASSERT_NE(copy, nullptr);
  ASSERT_NE(copy->GetXScale(), nullptr);
  EXPECT_NE(copy->GetXScale(), locator->GetXScale());
  copy->GetXScale()->SetUpperLimit(50, true);
  EXPECT_EQ(locator->GetXScale()->GetUpperLimit(), 10);
  EXPECT_EQ(copy->GetXAxis(), x.get());
  EXPECT_EQ(copy->GetTransform(), static_cast<KcTransform*>(copy));

  KcWPoint clipped;
  const KcWPoint outside(-5, 99);
  // The x value is brought to the scale's lower limit 0; y has no scale, so 99 passes unchanged.
  copy->ClipDataPoint(&outside, &clipped);
  EXPECT_EQ(clipped, KcWPoint(0, 99));
}

TEST(AxisLocatorTest, AssignmentClonesTheScalesAndKeepsItsCount) {
  Ref<PlainAxis> x(new PlainAxis("Time", 0, 10));
  TRefPtrList<KcAxisObj> axes;
  axes.AddTail(x);
  Ref<KcCartesianAxisLocator> source(new KcCartesianAxisLocator("Time", ""));
  ASSERT_TRUE(source->SetAxisScales(&axes));
  source->SetXScaleLength(4);
  source->SetName("prices");

  Ref<KcCartesianAxisLocator> target(new KcCartesianAxisLocator("Other", "Axis"));
  target->SetXScale(new KcLinearScale(5, 6), 1, 2);
  target->GetXScale()->Release();  // the locator holds the only reference
  *target = *source;
  EXPECT_EQ(target->GetName(), "prices");
  EXPECT_EQ(target->GetXAxisName(), "Time");
  EXPECT_EQ(target->GetYAxisName(), "");
  EXPECT_EQ(target->GetXAxis(), x.get());
  ASSERT_NE(target->GetXScale(), nullptr);
  EXPECT_NE(target->GetXScale(), source->GetXScale());
  // One reference: the test's own.
  target->AddRef();
  EXPECT_EQ(target->Release(), 1u);

  target->GetXScale()->SetUpperLimit(50, true);
  EXPECT_EQ(source->GetXScale()->GetUpperLimit(), 10);
  source = Ref<KcCartesianAxisLocator>();
  x = Ref<PlainAxis>();
  const KcWPoint data(0, 3);
  KcWPoint projected;
  // The copied length 4 puts the lower limit 0 at -2. The translation 1 and scaling 2 set on the
  // target earlier are gone; with them x would be -2 * 2 + 1 = -3.
  ASSERT_TRUE(target->ProjectPoint(nullptr, &data, &projected, false));
  EXPECT_EQ(projected, KcWPoint(-2, 3));
  EXPECT_EQ(target->GetXAxis()->GetName(), "Time");
}

}  // namespace
