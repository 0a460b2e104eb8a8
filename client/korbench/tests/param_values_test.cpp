// How parameters get their values: a dependency's kind, name, default and
// sameness, and a setting's typed setters and text.
#include <gtest/gtest.h>

#include <string>

#include "axl/functions/number_functions.h"
#include "client/korbench/props/param_dependency.h"
#include "client/korbench/props/param_setting.h"
#include "client/korbench/props/property_value.h"
#include "gpk/props/variable.h"
#include "sqlmodel/query_param.h"

namespace KORVANE_FILE_NAMESPACE {

// A numeric formula value over the sum of two lookups, with its text.
KcNumericPropValue* SumOf(const char* first, const char* second, const char* text) {
  auto* value =
      new KcNumericPropValue(new KcNftnBinaryOp(KcNftnBinaryOp::Add, new KcNftnLookup(first), new KcNftnLookup(second)));
  value->SetText(text);
  return value;
}

TEST(ParamDependencies, KindNameDefaultAndValueText) {
  auto* region = new KcVariable("Region", false);
  KcParamDependency scene(region);
  EXPECT_EQ(scene.GetKind(), KcParamDependency::SceneVariable);
  EXPECT_EQ(scene.GetName(), "Region");
  EXPECT_FALSE(scene.HasDefault());
  CString text;
  EXPECT_FALSE(scene.GetValueText(text));
  KcNumericPropValue* value = SumOf("A", "B", "=A+B");
  scene.SetFunction(value);
  delete value;
  ASSERT_TRUE(scene.GetValueText(text));
  EXPECT_EQ(text, "=A+B");
  EXPECT_EQ(scene.GetNames().GetSize(), 2);
  region->Release();
  // The dependency's reference keeps the variable alive.
  EXPECT_EQ(scene.GetVariable()->GetName(), "Region");

  KcQueryParam parameter("Year", "integer", true);
  parameter.SetHasDefault(true);
  KcParamDependency query(parameter);
  parameter.SetName("Changed");
  EXPECT_EQ(query.GetKind(), KcParamDependency::QueryParameter);
  EXPECT_EQ(query.GetName(), "Year");
  EXPECT_TRUE(query.HasDefault());
}

TEST(ParamDependencies, SameParameterGivenTheSameValueOrTheSameNames) {
  auto* limit = new KcVariable("Limit", false);
  auto* other = new KcVariable("Limit", false);
  KcParamDependency first(limit);
  KcParamDependency second(limit);
  KcParamDependency third(other);
  EXPECT_TRUE(first.IsSameAs(&first));
  EXPECT_FALSE(first.IsSameAs(nullptr));
  // Neither has a value: the same (empty) names.
  EXPECT_TRUE(first.IsSameAs(&second));
  // Another variable of the same name is another parameter.
  EXPECT_FALSE(first.IsSameAs(&third));

  // Texts that differ over the same names are the same.
  KcNumericPropValue* a = SumOf("Region", "Year", "=Region+Year");
  KcNumericPropValue* b = SumOf("Year", "Region", "=Year+Region");
  first.SetFunction(a);
  second.SetFunction(b);
  EXPECT_TRUE(first.IsSameAs(&second));
  KcNumericPropValue* c = SumOf("Year", "Month", "=Year+Month");
  second.SetFunction(c);
  EXPECT_FALSE(first.IsSameAs(&second));
  // Equal texts are the same whatever the names.
  KcNumericPropValue* d = SumOf("Year", "Month", "=Region+Year");
  second.SetFunction(d);
  EXPECT_TRUE(first.IsSameAs(&second));
  delete a;
  delete b;
  delete c;
  delete d;

  // Query parameters are the same by their exact name.
  KcParamDependency year(KcQueryParam("Year", "integer", true));
  KcParamDependency sameYear(KcQueryParam("Year", "text", false));
  KcParamDependency lowerYear(KcQueryParam("year", "integer", true));
  EXPECT_TRUE(year.IsSameAs(&sameYear));
  EXPECT_FALSE(year.IsSameAs(&lowerYear));
  EXPECT_FALSE(year.IsSameAs(&first));
  limit->Release();
  other->Release();
}

TEST(ParamSettings, TypedSettersRefuseOtherTypesAndTextMustParse) {
  KcParamSetting number("Year", PropertyNumber, nullptr);
  CString text;
  EXPECT_FALSE(number.GetValueAsText(text));
  ASSERT_TRUE(number.SetNumber(2024));
  ASSERT_TRUE(number.IsValid());
  KcPropertyValue* kept = number.GetValue();
  EXPECT_FALSE(number.SetBoolean(true));
  EXPECT_FALSE(number.SetPoint(KcWPoint{1, 2}));
  EXPECT_FALSE(number.SetVertices(KcWPointArray()));
  EXPECT_EQ(number.GetValue(), kept);
  EXPECT_FALSE(number.SetValueFromText("not a number"));
  EXPECT_EQ(number.GetValue(), kept);
  ASSERT_TRUE(number.SetValueFromText("12.5"));
  ASSERT_TRUE(number.GetValueAsText(text));
  EXPECT_EQ(text, "12.5");

  KcParamSetting flag("Shown", PropertyBoolean, nullptr);
  EXPECT_FALSE(flag.SetNumber(1));
  EXPECT_TRUE(flag.SetBoolean(false));
  EXPECT_TRUE(flag.IsValid());
  KcParamSetting point("Centre", PropertyPoint, nullptr);
  EXPECT_TRUE(point.SetPoint(KcWPoint{1, 2}));
  EXPECT_EQ(point.GetValue()->GetType(), PropertyPoint);
  KcParamSetting vertices("Path", PropertyPointList, nullptr);
  KcWPointArray points;
  points.Add(KcWPoint{0, 0});
  points.Add(KcWPoint{3, 4});
  EXPECT_TRUE(vertices.SetVertices(points));
  EXPECT_EQ(vertices.GetValue()->GetType(), PropertyPointList);
}

}  // namespace KORVANE_FILE_NAMESPACE
