#include <gtest/gtest.h>

#include <limits>
#include <string>

#include "gpk/objects/color.h"
#include "gpk/objects/dimension.h"
#include "gpk/tests/regional_test_settings.h"

namespace KORVANE_FILE_NAMESPACE {

using gpk_test::RegionalSettingsFolder;

TEST(Colors, FortyNamesInTableOrder) {
  const KcColorDLP* list = KcColor::GetColorList();
  ASSERT_EQ(list->GetCount(), 40);
  EXPECT_EQ(std::string(list->GetHead()->GetColorName()), "Black");
  EXPECT_EQ(std::string(list->GetTail()->GetColorName()), "White");
  EXPECT_EQ(list->GetTail()->GetColorValue(), RGB(255, 255, 255));
  EXPECT_EQ(KcColor::GetColorTable()->GetCount(), 40);
  // Every name and every value leads back to its colour.
  for (POSITION position = list->GetHeadPosition(); position != nullptr;) {
    const KcColor* color = list->GetNext(position);
    EXPECT_EQ(KcColor::FindColor(color->GetColorName()), color);
    EXPECT_EQ(KcColor::FindColor(color->GetColorValue()), color);
  }
}

TEST(Colors, LookUpByNameAndByValue) {
  for (const char* name : {"Light Grey", "LIGHT GREY", "  light grey\t"}) {
    const KcColor* color = KcColor::FindColor(CString(name));
    ASSERT_NE(color, nullptr) << name;
    EXPECT_EQ(color->GetColorValue(), RGB(192, 192, 192));
  }
  EXPECT_EQ(std::string(KcColor::FindColor(RGB(192, 192, 192))->GetColorName()), "Light Grey");
  EXPECT_EQ(std::string(KcColor::FindColor(RGB(175, 238, 238))->GetColorName()), "Pale Turquoise");
  EXPECT_EQ(KcColor::FindColor(RGB(1, 2, 3)), nullptr);
  EXPECT_EQ(KcColor::FindColor(CString("Mauve")), nullptr);
  EXPECT_EQ(KcColor::FindColor(CString("")), nullptr);
}

TEST(Colors, Blending) {
  const COLORREF black = RGB(0, 0, 0);
  const COLORREF white = RGB(255, 255, 255);
  const struct {
    COLORREF from;
    COLORREF to;
    double fraction;
    COLORREF expected;
  } cases[] = {
      {black, white, 0.5, RGB(127, 127, 127)},
      {black, white, -1.0, black},
      {black, white, 2.0, white},
      {black, white, 0.0, black},
      {black, white, 1.0, white},
      {RGB(255, 0, 100), RGB(0, 255, 200), 0.25, RGB(191, 63, 125)},
      {black, white, std::numeric_limits<double>::quiet_NaN(), black},
  };
  for (const auto& c : cases)
    EXPECT_EQ(MixColors(c.from, c.to, c.fraction), c.expected) << c.fraction;
  EXPECT_EQ(ClampedRGB(-5, 300, 17), RGB(0, 255, 17));
}

TEST(Dimensions, UnitsConvert) {
  KcDimension length;
  length.SetMillimeters(25.4);
  EXPECT_DOUBLE_EQ(length.Inches(), 1.0);
  const struct {
    KcDimension::Units unit;
    double perInch;
  } units[] = {{KcDimension::inches, 1},  {KcDimension::centimeters, 2.54},
               {KcDimension::millimeters, 25.4}, {KcDimension::points, 72},
               {KcDimension::twips, 1440}, {static_cast<KcDimension::Units>(9), 1}};
  for (const auto& u : units) {
    KcDimension d(2.0);
    EXPECT_DOUBLE_EQ(d.Value(u.unit), 2.0 * u.perInch) << u.unit;
    d.SetValue(3.0, u.unit);
    EXPECT_DOUBLE_EQ(d.Inches(), 3.0 / u.perInch) << u.unit;
  }
  EXPECT_DOUBLE_EQ(KcDimension(1.0).Twips(), 1440.0);
  KcDimension sum = KcDimension(1.0) + KcDimension(0.5);
  sum -= KcDimension(0.25);
  EXPECT_EQ(sum, KcDimension(1.25));
  EXPECT_TRUE(KcDimension(1.0) < KcDimension(2.0));
  EXPECT_TRUE(KcDimension(2.0) >= KcDimension(2.0));
}

TEST(Dimensions, ParseInEveryUnit) {
  RegionalSettingsFolder folder;
  const struct {
    const char* text;
    KcDimension::Units defaultUnit;
    int read;
    double inches;
    KcDimension::Units found;
    int hadUnit;
  } cases[] = {
      {"2.5 cm", KcDimension::inches, 1, 2.5 / 2.54, KcDimension::centimeters, 1},
      {"2.5cm", KcDimension::inches, 1, 2.5 / 2.54, KcDimension::centimeters, 1},
      {"10 mm", KcDimension::inches, 1, 10 / 25.4, KcDimension::millimeters, 1},
      {"1.5 in", KcDimension::points, 1, 1.5, KcDimension::inches, 1},
      {"2\"", KcDimension::points, 1, 2.0, KcDimension::inches, 1},
      {"36 PT", KcDimension::inches, 1, 0.5, KcDimension::points, 1},
      {"36 pts", KcDimension::inches, 1, 0.5, KcDimension::points, 1},
      {"1 twip", KcDimension::inches, 1, 1 / 1440.0, KcDimension::twips, 1},
      {" 720 Twips ", KcDimension::inches, 1, 0.5, KcDimension::twips, 1},
      {"3", KcDimension::points, 1, 3 / 72.0, KcDimension::points, 0},
      {"-1 in", KcDimension::inches, 1, -1.0, KcDimension::inches, 1},
      {"3 furlongs", KcDimension::inches, 0, 9.0, KcDimension::twips, 7},
      {"cm", KcDimension::inches, 0, 9.0, KcDimension::twips, 7},
      {"", KcDimension::inches, 0, 9.0, KcDimension::twips, 7},
  };
  for (const auto& c : cases) {
    KcDimension length(9.0);
    KcDimension::Units found = KcDimension::twips;
    int hadUnit = 7;
    EXPECT_EQ(length.ParseDimension(c.text, c.defaultUnit, &found, &hadUnit), c.read) << c.text;
    EXPECT_DOUBLE_EQ(length.Inches(), c.inches) << c.text;
    EXPECT_EQ(found, c.found) << c.text;
    EXPECT_EQ(hadUnit, c.hadUnit) << c.text;
  }
  KcDimension length;
  EXPECT_EQ(length.ParseDimension("4 mm", KcDimension::inches, nullptr, nullptr), 1);
}

TEST(Dimensions, FormatInEveryUnit) {
  RegionalSettingsFolder folder;
  const struct {
    double inches;
    KcDimension::Units unit;
    const char* text;
  } cases[] = {
      {2.5 / 2.54, KcDimension::centimeters, "2.50 cm"},
      {1.0, KcDimension::twips, "1440 twips"},
      {0.5, KcDimension::twips, "720 twips"},
      {1 / 1440.0, KcDimension::twips, "1 twip"},
      {-0.0001, KcDimension::twips, "0 twips"},
      {1.25, KcDimension::inches, "1.25 in"},
      {1.0, KcDimension::millimeters, "25.4 mm"},
      {1 / 72.0, KcDimension::points, "1.0 pt"},
      {2 / 72.0, KcDimension::points, "2.0 pts"},
      {1.0, static_cast<KcDimension::Units>(7), "1.00 in"},
  };
  for (const auto& c : cases) EXPECT_EQ(std::string(KcDimension(c.inches).Format(c.unit)), c.text);
}

TEST(Dimensions, TextFollowsTheRegionalDecimalSymbol) {
  RegionalSettingsFolder folder(gpk_test::kGermanSettings);
  EXPECT_EQ(std::string(KcDimension(2.5 / 2.54).Format(KcDimension::centimeters)), "2,50 cm");
  KcDimension length;
  EXPECT_EQ(length.ParseDimension("2,5 cm", KcDimension::inches, nullptr, nullptr), 1);
  EXPECT_DOUBLE_EQ(length.Centimeters(), 2.5);
}

// The measure system is read once per process, so each case runs in a
// process of its own.
TEST(Dimensions, DefaultUnitsFollowTheMeasureSetting) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_EXIT(
      {
        RegionalSettingsFolder folder(gpk_test::InternationalValues{{"iMeasure", "0"}});
        std::exit(KcDimension::GetDefaultUnits() == KcDimension::centimeters ? 0 : 1);
      },
      ::testing::ExitedWithCode(0), "");
  EXPECT_EXIT(
      {
        RegionalSettingsFolder folder(gpk_test::InternationalValues{{"iMeasure", "1"}});
        std::exit(KcDimension::IsMetricDefault() == 0 ? 0 : 1);
      },
      ::testing::ExitedWithCode(0), "");
  EXPECT_EXIT(
      {
        RegionalSettingsFolder folder(gpk_test::InternationalValues{{"Locale", "00000407"}});
        std::exit(KcDimension::GetDefaultUnits() == KcDimension::centimeters ? 0 : 1);
      },
      ::testing::ExitedWithCode(0), "");
}

}  // namespace
