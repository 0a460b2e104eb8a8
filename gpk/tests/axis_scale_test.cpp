/*
 * Takes axis scales through mapping, autoscaling, limit checks, labels, XML and their archive
 * record. Values sent to MapValue with update on widen the data range, PerformAutoscale rounds
 * that range outwards into limits, and MapValue and UnMapValue then convert between values and
 * fractions of those limits. BaseRecord builds the common part of a record by hand, so the archive
 * tests compare and read bytes that do not come from the code under test. Heap scales are
 * reference counted and sit in ScalePtr, also those an archive read creates.
 */
#include "gpk/axes/axis_scale.h"

#include <gtest/gtest.h>

#include <memory>

#include "gpk/tests/archive_bytes.h"
#include "gpk/tests/xml_body.h"

namespace KORVANE_FILE_NAMESPACE {

using gpk_test::Bytes;
using gpk_test::Cat;
using gpk_test::LE;

// A scale counts its references, so the smart pointer gives up its one reference with Release
// instead of deleting the object.
struct ScaleReleaser {
  void operator()(KcAxisScale* scale) const { scale->Release(); }
};
using ScalePtr = std::unique_ptr<KcAxisScale, ScaleReleaser>;

// Feeds the values through MapValue with update, then autoscales.
void Autoscale(KcAxisScale& scale, std::initializer_list<double> values) {
  // MapValue needs somewhere to put the fraction, but it is thrown away here; the widening of the
  // data range is what counts.
  double fraction = 0;
  for (double value : values) scale.MapValue(nullptr, value, &fraction, true);
  bool changed = false;
  // A failed ASSERT leaves just this helper. The calling test goes on and then compares limits
  // that were not autoscaled.
  ASSERT_TRUE(scale.PerformAutoscale(&changed));
}

// Declared ahead because the limit checks build records with it before its definition further
// down.
Bytes BaseRecord(WORD version, double lower, double upper, bool withReverse);

struct LinearCase {
  std::initializer_list<double> data;
  double lower;
  double upper;
};

TEST(AxisScaleTest, LinearAutoscaleRoundsOutwards) {
  // Data of a single value leaves no range, so the scale has to open one: 5 and 5 give 5 to 10,
  // while -3 and -3 give -3 to 0. 0 to 4 already ends on round values and stays as it is, but 1.5
  // goes up to 1.6.
  const LinearCase cases[] = {
      {{0.3, 97}, 0, 100}, {{0, 1.5}, 0, 1.6}, {{0, 4}, 0, 4}, {{5, 5}, 5, 10}, {{-3, -3}, -3, 0},
  };
  for (const LinearCase& c : cases) {
    ScalePtr scale(new KcLinearScale);
    Autoscale(*scale, c.data);
    // A limit such as 1.6 has no exact binary form, hence the tolerance.
    EXPECT_NEAR(scale->GetLowerLimit(), c.lower, 1e-9);
    EXPECT_NEAR(scale->GetUpperLimit(), c.upper, 1e-9);
    EXPECT_TRUE(scale->IsValid());
  }
}

TEST(AxisScaleTest, LogarithmicAutoscaleAndNonPositiveValues) {
  ScalePtr scale(new KcLogScale);
  // The limits go out to whole powers of ten: 3 lies above 1 and 250 lies below 1000.
  Autoscale(*scale, {3, 250});
  EXPECT_DOUBLE_EQ(scale->GetLowerLimit(), 1);
  EXPECT_DOUBLE_EQ(scale->GetUpperLimit(), 1000);
  double fraction = -1;
  EXPECT_EQ(scale->MapValue(nullptr, 100, &fraction, false), KcAxisScale::MAP_SUCCESS);
  // The range from 1 to 1000 spans three decades and 100 lies two decades up, so the fraction is
  // 2/3. Unmapping that fraction must lead back to 100.
  EXPECT_NEAR(fraction, 2.0 / 3, 1e-12);
  double value = 0;
  EXPECT_EQ(scale->UnMapValue(fraction, &value), KcAxisScale::MAP_SUCCESS);
  EXPECT_NEAR(value, 100, 1e-9);

  ScalePtr fresh(new KcLogScale);
  // Zero has no logarithm. The value is refused, the fraction is put at the lower end of the axis,
  // and the data range stays empty although update is on.
  EXPECT_EQ(fresh->MapValue(nullptr, 0, &fraction, true), KcAxisScale::MAP_NOT_POSITIVE);
  EXPECT_EQ(fraction, 0);
  EXPECT_FALSE(fresh->GetMinMaxDataValues(nullptr, nullptr));
  // On a reversed scale the lower end of the axis is at fraction 1, so a refused value lands there
  // instead of at 0.
  fresh->SetReverseScale(true);
  EXPECT_EQ(fresh->MapValue(nullptr, -2, &fraction, true), KcAxisScale::MAP_NOT_POSITIVE);
  EXPECT_EQ(fraction, 1);
}

TEST(AxisScaleTest, DateTimeAutoscaleRoundsToQuartersAndWeeks) {
  ScalePtr scale(new KcDateTimeScale);
  // The dates convert to their day numbers. March to July is rounded out to the quarters that
  // begin on 1 January and 1 October.
  Autoscale(*scale, {COleDateTime(2001, 3, 10, 0, 0, 0), COleDateTime(2001, 7, 20, 0, 0, 0)});
  EXPECT_DOUBLE_EQ(scale->GetLowerLimit(), COleDateTime(2001, 1, 1, 0, 0, 0));
  EXPECT_DOUBLE_EQ(scale->GetUpperLimit(), COleDateTime(2001, 10, 1, 0, 0, 0));

  // Wednesday 7 March 2001 to Saturday 10 March: the Sundays around them.
  ScalePtr week(new KcDateTimeScale);
  Autoscale(*week, {COleDateTime(2001, 3, 7, 0, 0, 0), COleDateTime(2001, 3, 10, 0, 0, 0)});
  EXPECT_DOUBLE_EQ(week->GetLowerLimit(), COleDateTime(2001, 3, 4, 0, 0, 0));
  EXPECT_DOUBLE_EQ(week->GetUpperLimit(), COleDateTime(2001, 3, 11, 0, 0, 0));
}

// Days 1 to 30 round out to 1 December 1899, before the first date. A
// value inside those limits but before the first date (a weekly bar's left
// edge at day -1.8) is mapped, yet stays out of the data range, so the next
// autoscale keeps the scale valid and every later value still maps.
TEST(AxisScaleTest, DateTimeValuesBeforeTheFirstDateStayOutOfTheDataRange) {
  ScalePtr scale(new KcDateTimeScale);
  Autoscale(*scale, {1, 30});
  // Day 0 is 30 December 1899, which makes 1 December day -29.
  EXPECT_DOUBLE_EQ(scale->GetLowerLimit(), -29);
  ASSERT_TRUE(scale->IsValid());
  double fraction = -1;
  EXPECT_EQ(scale->MapValue(nullptr, -1.8, &fraction, true), KcAxisScale::MAP_SUCCESS);
  // Day -1.8 lies 27.2 days above the lower limit of -29.
  EXPECT_NEAR(fraction, (-1.8 + 29) / scale->GetRange(), 1e-12);
  double minimum = 0;
  double maximum = 0;
  ASSERT_TRUE(scale->GetMinMaxDataValues(&minimum, &maximum));
  EXPECT_EQ(minimum, 1);
  // Starting from true shows that the call itself writes false when the limits stay the same.
  bool changed = true;
  ASSERT_TRUE(scale->PerformAutoscale(&changed));
  EXPECT_FALSE(changed);
  EXPECT_TRUE(scale->IsValid());
  EXPECT_EQ(scale->MapValue(nullptr, 15, &fraction, true), KcAxisScale::MAP_SUCCESS);
}

TEST(AxisScaleTest, DateTimeDefaultUpperLimitIsOneYearOn) {
  KcDateTimeScale scale;
  // The step is a calendar year, not a fixed number of days, and the time of day is kept.
  EXPECT_DOUBLE_EQ(scale.GetDefaultUpperLimit(COleDateTime(2001, 3, 10, 6, 30, 15)),
                   COleDateTime(2002, 3, 10, 6, 30, 15));
  // 29 February has no same day a year later: 28 February is taken.
  EXPECT_DOUBLE_EQ(scale.GetDefaultUpperLimit(COleDateTime(2004, 2, 29, 12, 0, 0)),
                   COleDateTime(2005, 2, 28, 12, 0, 0));
}

// One pair of limits with the verdict and message expected from each check. The message stays
// empty where a limit is accepted.
struct LimitCheckCase {
  KeScaleType kind;
  double lower;
  double upper;
  bool lowerValid;
  const char* lowerMessage;
  bool upperValid;
  const char* upperMessage;
};

TEST(AxisScaleTest, LimitChecksNameTheirReason) {
  const char* kDate = "Date value out of range";
  const char* kOrder = "Upper limit must be greater than the lower limit";
  const double y2000 = COleDateTime(2000, 1, 1, 0, 0, 0);
  // The lower limit is judged without the upper one, so for 3 and 3 the upper check alone reports
  // the order. A logarithmic lower limit of 0 is refused without a message. Day -1 lies before the
  // first date, and day 3000000 lies after 31 December 9999, the last one.
  const LimitCheckCase cases[] = {
      {LINEAR, -5, 3, true, "", true, ""},
      {LINEAR, 3, 3, true, "", false, kOrder},
      {MODULAR, 3, 1, true, "", false, kOrder},
      {LOGARITHMIC, 0, 10, false, "", false, kOrder},
      {LOGARITHMIC, 2, 10, true, "", true, ""},
      {LOGARITHMIC, 10, 2, true, "", false, kOrder},
      {DATETIME, y2000, y2000 + 1, true, "", true, ""},
      {DATETIME, -1, y2000, false, kDate, true, ""},
      {DATETIME, y2000, 3000000, true, "", false, kDate},
      {DATETIME, y2000, y2000, true, "", false, kOrder},
  };
  for (const LimitCheckCase& c : cases) {
    SCOPED_TRACE(szGetKeScaleType(c.kind) + std::string(" ") + std::to_string(c.lower));
    // Reading a record lets one table serve all kinds, because the leading word selects the class
    // to create. The modular kind needs both trailing words; a kind that needs fewer leaves the
    // rest unread.
    KcAxisScale* made = nullptr;
    gpk_test::Load(Cat({LE<WORD>(static_cast<WORD>(c.kind)), BaseRecord(0x102, 0, 1, true),
                        LE<WORD>(0x100), LE<WORD>(0x100)}),
                   [&](CArchive& ar) { ar >> made; });
    ASSERT_NE(made, nullptr);
    ScalePtr scale(made);
    CString message;
    EXPECT_EQ(scale->IsValidLowerLimit(c.lower, message), c.lowerValid);
    EXPECT_EQ(std::string(message), c.lowerMessage);
    // Emptied so that a message from the lower check cannot be taken for one from the upper check.
    message.Empty();
    EXPECT_EQ(scale->IsValidUpperLimit(c.lower, c.upper, message), c.upperValid);
    EXPECT_EQ(std::string(message), c.upperMessage);
  }
}

TEST(AxisScaleTest, XmlNamesTheKindLimitsAndFlags) {
  KcLogScale scale(1, 1000);
  scale.SetAutoscaleUpperLimit(false);
  scale.SetReverseScale(true);
  // The limits are written 18 characters wide, with nine decimals and a three-digit exponent, so
  // the two leading blanks belong to the expected text.
  EXPECT_EQ(gpk_test::XmlBody([&](KcXMLArchive& archive) { scale.StoreXML(archive); }),
            "<TSK:axesStyle>LOGARITHMIC</TSK:axesStyle>"
            "<TSK:lowerLimit>  1.000000000e+000</TSK:lowerLimit>"
            "<TSK:upperLimit>  1.000000000e+003</TSK:upperLimit>"
            "<TSK:autoscaleLowerLimit>true</TSK:autoscaleLowerLimit>"
            "<TSK:autoscaleUpperLimit>false</TSK:autoscaleUpperLimit>"
            "<TSK:reverseScale>true</TSK:reverseScale>");
}

TEST(AxisScaleTest, ModularValuesWrapAroundTheRange) {
  ScalePtr scale(new KcModularScale(0, 24));
  double fraction = 0;
  EXPECT_EQ(scale->MapValue(nullptr, 25, &fraction, false), KcAxisScale::MAP_SUCCESS);
  // 25 is one step past a full turn of 24 and wraps to 1.
  EXPECT_DOUBLE_EQ(fraction, 1.0 / 24);
  EXPECT_EQ(scale->MapValue(nullptr, -1, &fraction, false), KcAxisScale::MAP_SUCCESS);
  // The remainder keeps the sign of the value: -1 maps to -1/24 and not to 23/24.
  EXPECT_DOUBLE_EQ(fraction, -1.0 / 24);
  double value = 0;
  EXPECT_EQ(scale->UnMapValue(1.25, &value), KcAxisScale::MAP_SUCCESS);
  // A fraction of 1.25 stands for 30, which wraps to 6.
  EXPECT_DOUBLE_EQ(value, 6);
}

TEST(AxisScaleTest, LabelsTakePositionsInArrivalOrder) {
  ScalePtr scale(new KcLinearScale);
  KcPropertyContext context;
  double fractions[3] = {};
  const char* texts[] = {"B", "A", "B"};
  for (int i = 0; i < 3; ++i) {
    double value = -1;
    ASSERT_TRUE(scale->SetActiveLabel(&context, texts[i], &value));
    EXPECT_EQ(value, 0);
    // SetActiveLabel hands back 0 and leaves the label's position in the context, where MapValue
    // picks it up. The same context therefore has to go to both calls.
    scale->MapValue(&context, value, &fractions[i], true);
  }
  EXPECT_EQ(scale->GetLabelCount(), 2);
  CString label;
  ASSERT_TRUE(scale->GetLabel(0, label));
  EXPECT_EQ(label, "B");
  ASSERT_TRUE(scale->GetLabel(1, label));
  EXPECT_EQ(label, "A");
  double minimum = 0;
  double maximum = 0;
  ASSERT_TRUE(scale->GetMinMaxDataValues(&minimum, &maximum));
  // Positions count from 1 while GetLabel counts from 0: B is at 1, A is at 2, and the repeated B
  // goes back to 1.
  EXPECT_EQ(minimum, 1);
  EXPECT_EQ(maximum, 2);

  // Without a context the label is registered but the value has no offset.
  double fraction = -1;
  ASSERT_TRUE(scale->SetActiveLabel(nullptr, "C", nullptr));
  scale->MapValue(nullptr, 0, &fraction, false);
  EXPECT_EQ(fraction, 0);
}

TEST(AxisScaleTest, PlainLimitChangesWaitForResetAfterAutoscale) {
  ScalePtr scale(new KcLinearScale);
  Autoscale(*scale, {0.3, 97});
  // After an autoscale a limit set with false is ignored, and one set with true takes effect at
  // once. ResetAutoScale lifts this, so -20 is then accepted with false.
  scale->SetLowerLimit(-50, false);
  EXPECT_EQ(scale->GetLowerLimit(), 0);
  scale->SetLowerLimit(-50, true);
  EXPECT_EQ(scale->GetLowerLimit(), -50);
  scale->ResetAutoScale();
  scale->SetLowerLimit(-20, false);
  EXPECT_EQ(scale->GetLowerLimit(), -20);
  // The upper limit is still the autoscaled 100, so the range is 100 + 20.
  EXPECT_DOUBLE_EQ(scale->GetRange(), 120);
}

// The common part of a record: version, both limits, two flag bytes set to 1 and, on request, a
// reverse byte set to 1.
Bytes BaseRecord(WORD version, double lower, double upper, bool withReverse) {
  Bytes bytes = Cat({LE<WORD>(version), LE<double>(lower), LE<double>(upper), Bytes{1, 1}});
  if (withReverse) bytes.push_back(1);
  return bytes;
}

TEST(AxisScaleTest, ModularScaleRecordBytes) {
  ScalePtr scale(new KcModularScale(0, 24));
  const Bytes bytes = gpk_test::Store([&](CArchive& ar) { ar << *scale; });
  // The kind comes first, here 3 for modular, then the base record with both autoscale flags on
  // and reverse off, and last the two version words of the derived part.
  EXPECT_EQ(bytes, Cat({LE<WORD>(3), LE<WORD>(0x102), LE<double>(0), LE<double>(24),
                        Bytes{1, 1, 0}, LE<WORD>(0x100), LE<WORD>(0x100)}));

  KcAxisScale* read = nullptr;
  gpk_test::Load(bytes, [&](CArchive& ar) { ar >> read; });
  ASSERT_NE(read, nullptr);
  ScalePtr owned(read);
  EXPECT_EQ(read->GetScaleType(), MODULAR);
  EXPECT_EQ(read->GetUpperLimit(), 24);
  EXPECT_TRUE(read->GetAutoscaleLowerLimit());
}

TEST(AxisScaleTest, OldBaseRecordReadsWithoutAutoscaleOrReverse) {
  KcAxisScale* read = nullptr;
  gpk_test::Load(Cat({LE<WORD>(0), BaseRecord(0x100, 2, 8, false), LE<WORD>(0x100)}),
                 [&](CArchive& ar) { ar >> read; });
  ASSERT_NE(read, nullptr);
  ScalePtr owned(read);
  EXPECT_EQ(read->GetLowerLimit(), 2);
  EXPECT_EQ(read->GetUpperLimit(), 8);
  // Both flag bytes in the record are 1, yet a base record of version 0x100 does not turn
  // autoscaling on.
  EXPECT_FALSE(read->GetAutoscaleLowerLimit());
  EXPECT_FALSE(read->GetAutoscaleUpperLimit());
  EXPECT_FALSE(read->GetReverseScale());
}

TEST(AxisScaleTest, DamagedRecordsRaiseTheUnknownFormat) {
  const Bytes damaged[] = {
      LE<WORD>(13),                                                     // unknown kind
      Cat({LE<WORD>(0), BaseRecord(0x103, 0, 1, true), LE<WORD>(0x100)}),  // base version
      Cat({LE<WORD>(3), BaseRecord(0x102, 0, 1, true), LE<WORD>(0x100), LE<WORD>(0x101)}),
  };
  for (const Bytes& bytes : damaged) {
    KcAxisScale* read = nullptr;
    gpk_test::ExpectUnknownFormat(bytes, [&](CArchive& ar) { ar >> read; });
    // The pointer must still be null after the exception, so a caller has nothing to release.
    EXPECT_EQ(read, nullptr);
  }
}

TEST(AxisScaleTest, CutRecordsEndTheLoad) {
  const Bytes whole = Cat({LE<WORD>(2), BaseRecord(0x102, 0, 1, true), LE<WORD>(0x100)});
  // One byte ends inside the kind word, eight bytes end inside the lower limit, which takes bytes
  // 4 to 11, and the last size cuts the final version word in half.
  for (size_t size : {size_t{1}, size_t{8}, whole.size() - 1}) {
    KcAxisScale* read = nullptr;
    gpk_test::ExpectArchiveException(Bytes(whole.begin(), whole.begin() + size),
                                     CArchiveException::endOfFile,
                                     [&](CArchive& ar) { ar >> read; });
    EXPECT_EQ(read, nullptr);
  }
}

}  // namespace
