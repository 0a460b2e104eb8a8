/*
 * Exercises how objects describe, look up, set and read their properties. Two test classes publish
 * static tables, one of them holding the other as a group, and a third has only a description
 * list. A setting goes from a name to a dispatch id, then through SetPropertyEx, which converts
 * the value, clips or refuses it and reports to a collecting context whose texts are compared
 * exactly. Settings are bracketed by OnPropertiesBegin and OnPropertiesComplete, and derived
 * values are only right after the latter. The closing tests cover the mapping of field types and
 * the arrays of dispatch ids.
 */
#include <gtest/gtest.h>

#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "gpk/props/bool_field.h"
#include "gpk/props/class_info.h"
#include "gpk/props/color_field.h"
#include "gpk/props/disp_id_array.h"
#include "gpk/props/enum_field.h"
#include "gpk/props/field_variant.h"
#include "gpk/props/field_vector.h"
#include "gpk/props/float_field.h"
#include "gpk/props/int_field.h"
#include "gpk/props/interface_field.h"
#include "gpk/props/property_path.h"
#include "gpk/props/property_target.h"
#include "gpk/props/property_type.h"
#include "gpk/tests/collecting_context.h"
#include "resources/sharedres/resource.h"

namespace KORVANE_FILE_NAMESPACE {

using gpk_test::CollectingContext;
using Texts = std::vector<std::string>;

// Sets the value through the target's SetPropertyEx, as a statement does.
template <class Set>
bool SetVariant(KcPropertyTarget& target, KcPropertyContext* context, const CString& identifier,
                LONG dispId, Set set) {
  // SetPropertyEx takes the value by non-const reference, so it needs a named variable. A new one
  // for each call keeps an earlier value from leaking in.
  KcFieldVariant value;
  set(value);
  return target.SetPropertyEx(context, identifier, dispId, value);
}

// A line group: colour and width.
class TestPen : public KcPropertyTarget {
 public:
  // The pen's width is 101 while the gauge's is 2, so an id sent to the wrong object is not
  // silently accepted.
  enum : LONG { kColor = 100, kWidth = 101 };

  // A default-constructed pen supplies the default values. The fields and the vector are locals,
  // so the descriptions must not depend on them after LoadPropertyData returns.
  static void GetPropertySet(KcPropertyInfoDLP* list) {
    TestPen pen;
    KcSFColor color(pen.m_color);
    KcSFFloat width(pen.m_width);
    KcFieldVector defaults;
    // Defaults are matched to table rows by position, so colour comes first here as it does in
    // s_table.
    defaults.SetFields(2, &color, &width);
    LoadPropertyData(s_table, defaults, list);
  }
  static KiClassInfo* GetClassInfoStatic() { return TClassInfoCache<TestPen>::Instance(); }
  KiClassInfo* GetClassInfo() override { return GetClassInfoStatic(); }

  // A break means that the value could not be converted and leads to the bad-type report at the
  // end. The other exits return directly because their reports, if any, have already been made.
  bool SetPropertyEx(KcPropertyContext* context, const CString& identifier, LONG dispId,
                     KcFieldVariant& value) override {
    double number = 0.0;
    switch (dispId) {
      case kColor:
        if (!value.GetFloat(number)) break;
        // The check comes before the cast because converting a double outside COLORREF's range is
        // undefined. The validator has reported by the time it answers false, so a break here
        // would add a second message.
        if (!ValidateColorPropValue(context, dispId, number)) return false;
        m_color = static_cast<COLORREF>(number);
        return true;
      case kWidth:
        if (!value.GetFloat(number)) break;
        // Clipping still counts as success: -2 is stored as 0, a warning is reported and the
        // answer is true.
        return GetClippedDouble(context, identifier, dispId, number, ClipNegativeToZero, &m_width);
      default:
        context->ReportUnknownProperty(identifier, dispId);
        return false;
    }
    context->ReportCannotSetValueBadType(this, identifier, dispId, value,
                                         dispId == kColor ? SFColor : SFFloat);
    return false;
  }

  // An unknown id gives false and leaves the value alone. There is no context here, so nothing can
  // be reported.
  bool GetProperty(LONG dispId, KcFieldVariant& value) override {
    switch (dispId) {
      case kColor:
        value.SetColor(m_color);
        return true;
      case kWidth:
        value.SetFloat(m_width);
        return true;
      default:
        return false;
    }
  }

  // These initial values double as the published defaults, since GetPropertySet reads them from a
  // new pen.
  COLORREF m_color = 0;
  double m_width = 1.0;

 private:
  static const tagPROPINITDATA s_table[2];
};

// Each row gives the resource id of the name, the dispatch id, the field type and the variant
// type. The order of rows must match the order of fields in GetPropertySet.
const tagPROPINITDATA TestPen::s_table[2] = {
    {IDS_PROP_COLOR, kColor, SFColor, VT_I4},
    {IDS_PROP_WIDTH, kWidth, SFFloat, VT_R8},
};

// A gauge published from a static table, with a line group.
class TestGauge : public KcPropertyTarget {
 public:
  // The line style is a group and has no row in s_table; GetPropertySet adds it by hand.
  enum : LONG {
    kWidth = 2,
    kHeight = 3,
    kStartAngle = 4,
    kVisible = 5,
    kShadowColor = 6,
    kLineStyle = 20,
  };

  // The table's rows are loaded first and the group is appended after them, which fixes the order
  // in which callers see the properties.
  static void GetPropertySet(KcPropertyInfoDLP* list) {
    TestGauge gauge;
    KcSFFloat width(gauge.m_width);
    KcSFFloat height(gauge.m_height);
    KcSFFloat angle(gauge.m_startAngle);
    KcSFBool visible(gauge.m_visible);
    KcFieldVector defaults;
    // The shadow colour's row has no default field: it takes its row's type.
    defaults.SetFields(5, &width, &height, &angle, &visible, static_cast<KcField*>(nullptr));
    LoadPropertyData(s_table, defaults, list);
    // A new description starts with one reference, held by its creator.
    KcPropertyInfo* group = new KcPropertyInfo("LineStyle", kLineStyle, CFInterface, VT_DISPATCH);
    KcPropertyInfoDLP members;
    // This list goes away at the end of the function, so the group needs its own references to the
    // pen's descriptions.
    TestPen::GetPropertySet(&members);
    for (POSITION position = members.GetHeadPosition(); position != nullptr;)
      group->AddChild(members.GetNext(position));
    list->AddTail(group);
    // The list has its own reference by now, so the creator's can be given up. Releasing before
    // AddTail would destroy the group.
    group->Release();
  }
  static KiClassInfo* GetClassInfoStatic() { return TClassInfoCache<TestGauge>::Instance(); }
  KiClassInfo* GetClassInfo() override { return GetClassInfoStatic(); }
  // New descriptions are built for each call and then given this object's current values. Changing
  // the cached descriptions of the class instead would alter the defaults seen by everyone else.
  bool GetPropertyInfo(KcPropertyInfoDLP* list) override {
    GetPropertySet(list);
    InitDefaultValues(list);
    return true;
  }

  void OnPropertiesBegin(KcPropertyContext*) override { ++m_begun; }
  // The area depends on two properties that may be set in either order, so it is computed once
  // after the last setting. Until then it holds the old product.
  void OnPropertiesComplete(KcPropertyContext*) override {
    ++m_completed;
    m_area = m_width * m_height;
  }

  // Follows the same pattern as the pen's setter. The expected type starts as a number, which
  // suits the first three cases; the others change it before they can break, so that the report
  // names the right type.
  bool SetPropertyEx(KcPropertyContext* context, const CString& identifier, LONG dispId,
                     KcFieldVariant& value) override {
    double number = 0.0;
    bool flag = false;
    KeFieldType expected = SFFloat;
    switch (dispId) {
      case kWidth:
        if (!value.GetFloat(number)) break;
        // With both flags a negative width becomes 0 and a width above 32767 becomes 32767.
        return GetClippedDouble(context, identifier, dispId, number,
                                ClipNegativeToZero | ClipToShort, &m_width);
      case kHeight:
        if (!value.GetFloat(number)) break;
        // A height of 0 is refused and the old height stays. Negative heights are allowed down to
        // -32768, as there is no flag here that clips them to 0.
        return GetClippedDouble(context, identifier, dispId, number, ClipRefuseZero | ClipToShort,
                                &m_height);
      case kStartAngle:
        if (!value.GetFloat(number)) break;
        // Both bounds are allowed values: 400 becomes 360 and -1.5 becomes 0.
        return GetClippedDouble(context, identifier, dispId, number, 0.0, 360.0, &m_startAngle);
      case kVisible:
        expected = SFBool;
        // Text can be converted too, so the string "False" turns the flag off.
        if (!value.GetBoolean(flag)) break;
        m_visible = flag;
        return true;
      case kShadowColor:
        expected = SFColor;
        if (!value.GetFloat(number)) break;
        if (!ValidateColorPropValue(context, dispId, number)) return false;
        m_shadowColor = static_cast<COLORREF>(number);
        return true;
      // A group cannot be assigned as a whole, whatever the value is. Its members are set through
      // the object that GetPropertyInterface returns.
      case kLineStyle:
        expected = CFInterface;
        break;
      default:
        // An unknown id has no expected type, so it gets its own message and skips the bad-type
        // report.
        context->ReportUnknownProperty(identifier, dispId);
        return false;
    }
    context->ReportCannotSetValueBadType(this, identifier, dispId, value, expected);
    return false;
  }

  bool GetProperty(LONG dispId, KcFieldVariant& value) override {
    switch (dispId) {
      case kWidth:
        value.SetFloat(m_width);
        return true;
      case kHeight:
        value.SetFloat(m_height);
        return true;
      case kStartAngle:
        value.SetFloat(m_startAngle);
        return true;
      case kVisible:
        value.SetBoolean(m_visible);
        return true;
      case kShadowColor:
        value.SetColor(m_shadowColor);
        return true;
      case kLineStyle:
        // The variant receives a pointer to the member itself, so it must not be used after the
        // gauge is gone.
        value.SetPropertyTarget(&m_pen);
        return true;
      default:
        return false;
    }
  }

  // Only the group's id leads to another target; ordinary properties and unknown ids give null.
  KcPropertyTarget* GetPropertyInterface(LONG dispId) override {
    return dispId == kLineStyle ? &m_pen : nullptr;
  }

  CString FullName(const CString& identifier, LONG dispId) {
    return GetFullPropName(identifier, dispId);
  }

  double m_width = 1.0;
  double m_height = 1.0;
  double m_startAngle = 0.0;
  bool m_visible = true;
  // Also the value that must still be there after an invalid colour has been refused.
  COLORREF m_shadowColor = 0x7F7F7F;
  TestPen m_pen;
  // Derived in OnPropertiesComplete and not published as a property.
  double m_area = 0.0;
  int m_begun = 0;
  int m_completed = 0;

 private:
  static const tagPROPINITDATA s_table[5];
};

// The five rows pair with the five entries passed to SetFields, the last of which is null, so the
// shadow colour takes its type from its row.
const tagPROPINITDATA TestGauge::s_table[5] = {
    {IDS_PROP_WIDTH, kWidth, SFFloat, VT_R8},
    {IDS_PROP_HEIGHT, kHeight, SFFloat, VT_R8},
    {IDS_PROP_START_ANGLE, kStartAngle, SFFloat, VT_R8},
    {IDS_PROP_VISIBLE, kVisible, SFBool, VT_BOOL},
    {IDS_PROP_SHADOW_COLOR, kShadowColor, SFColor, VT_I4},
};

// A target without class information: names come from its description list.
class PlainTarget : public KcPropertyTarget {
 public:
  // This list is the only source of names and ids for the class. The creator's reference is
  // released once the list holds its own.
  bool GetPropertyInfo(KcPropertyInfoDLP* list) override {
    KcPropertyInfo* info = new KcPropertyInfo("Radius", 7, SFFloat, VT_R8);
    list->AddTail(info);
    info->Release();
    return true;
  }
  bool GetProperty(LONG, KcFieldVariant&) override { return false; }
  // Lets the tests see how an identifier and a property name are joined.
  CString FullName(const CString& identifier, LONG dispId) {
    return GetFullPropName(identifier, dispId);
  }
  // The identifier and id are fixed, so messages speak of 'Gauge.Radius'. This overload takes
  // flags and the next takes a lower and an upper bound.
  bool Clip(KcPropertyContext* context, double value, UINT flags, double* result) {
    return GetClippedDouble(context, "Gauge", 7, value, flags, result);
  }
  bool Clip(KcPropertyContext* context, double value, double low, double high, double* result) {
    return GetClippedDouble(context, "Gauge", 7, value, low, high, result);
  }
};

TEST(PropertyTarget, SetsAndReadsByNameInAnyCaseAndByDispatchId) {
  TestGauge gauge;
  CollectingContext context;
  gauge.OnPropertiesBegin(&context);
  const struct {
    const char* name;
    double value;
  } settings[] = {{"width", 2.5}, {"HEIGHT", 4.0}, {"StArTaNgLe", 90.0}};
  for (const auto& setting : settings) {
    LONG dispId = 0;
    // SetPropertyEx knows only ids, so the name is resolved first. The test stops if that fails,
    // as the id would still be 0.
    ASSERT_TRUE(gauge.GetPropertyDispId(setting.name, &dispId)) << setting.name;
    EXPECT_TRUE(SetVariant(gauge, &context, "Gauge", dispId,
                           [&](KcFieldVariant& v) { v.SetFloat(setting.value); }));
  }
  // The flag starts as true, so reading back False shows that the text was really converted.
  EXPECT_TRUE(SetVariant(gauge, &context, "Gauge", TestGauge::kVisible,
                         [](KcFieldVariant& v) { v.SetString("False"); }));
  gauge.OnPropertiesComplete(&context);

  EXPECT_TRUE(context.errors.empty());
  EXPECT_TRUE(context.warnings.empty());
  EXPECT_EQ(gauge.m_begun, 1);
  EXPECT_EQ(gauge.m_completed, 1);
  // The area was computed on completion from the new values: 2.5 times 4.
  EXPECT_DOUBLE_EQ(gauge.m_area, 10.0);

  // Numbers are turned into text without trailing zeros, so 4.0 reads back as "4".
  const struct {
    LONG dispId;
    const char* text;
  } reads[] = {{TestGauge::kWidth, "2.5"},
               {TestGauge::kHeight, "4"},
               {TestGauge::kStartAngle, "90"},
               {TestGauge::kVisible, "False"}};
  for (const auto& read : reads) {
    KcFieldVariant value;
    ASSERT_TRUE(gauge.GetProperty(read.dispId, value));
    CString text;
    ASSERT_TRUE(value.GetString(text));
    EXPECT_EQ(std::string(text), read.text) << read.dispId;
  }
  CString name;
  EXPECT_TRUE(gauge.GetPropertyName(TestGauge::kStartAngle, name));
  // The name comes back as the table spells it, not as it was typed for the setting above.
  EXPECT_EQ(std::string(name), "StartAngle");
}

TEST(PropertyTarget, OutOfRangeValuesReportTheExactClippingTextsOnceEach) {
  TestGauge gauge;
  CollectingContext context;
  const auto setFloat = [&](LONG dispId, double number) {
    return SetVariant(gauge, &context, "Gauge", dispId,
                      [&](KcFieldVariant& v) { v.SetFloat(number); });
  };
  gauge.OnPropertiesBegin(&context);
  // A clipped value is still stored and answered with true; of the settings here only the zero
  // height is answered with false.
  EXPECT_TRUE(setFloat(TestGauge::kWidth, -5.0));
  EXPECT_DOUBLE_EQ(gauge.m_width, 0.0);
  EXPECT_TRUE(setFloat(TestGauge::kWidth, 40000.0));
  EXPECT_DOUBLE_EQ(gauge.m_width, 32767.0);
  EXPECT_TRUE(setFloat(TestGauge::kHeight, -40000.0));
  EXPECT_DOUBLE_EQ(gauge.m_height, -32768.0);
  EXPECT_FALSE(setFloat(TestGauge::kHeight, 0.0));
  // The refused 0 leaves the height at -32768 from the setting before.
  EXPECT_DOUBLE_EQ(gauge.m_height, -32768.0);
  EXPECT_TRUE(setFloat(TestGauge::kStartAngle, 400.0));
  EXPECT_DOUBLE_EQ(gauge.m_startAngle, 360.0);
  gauge.OnPropertiesComplete(&context);

  // Clipping messages are collected under errors even when their text begins with "Warning:", so
  // the separate list of warnings stays empty.
  EXPECT_EQ(context.errors,
            (Texts{
                "Warning: Clipping negative value for property 'Gauge.Width' to 0",
                "Error: Cannot set Gauge.Width to 40000.000000.  Value must be less than or "
                "equal to 32767",
                "Error: Cannot set Gauge.Height to -40000.000000.  Value must be greater than or "
                "equal to -32768",
                "Error: Cannot set Gauge.Height to 0",
                "Warning: Value for property 'Gauge.StartAngle' out of range: clipping 400 to 360 "
                "(value must be between 0 and 360)",
            }));
  EXPECT_TRUE(context.warnings.empty());
}

TEST(PropertyTarget, ASeriesOfBadSettingsReportsAllItsErrors) {
  TestGauge gauge;
  CollectingContext context;
  gauge.OnPropertiesBegin(&context);
  EXPECT_FALSE(SetVariant(gauge, &context, "Gauge", TestGauge::kWidth,
                          [](KcFieldVariant& v) { v.SetString("wide"); }));
  EXPECT_FALSE(SetVariant(gauge, &context, "Gauge", 999, [](KcFieldVariant& v) { v.SetInt(1); }));
  // 16777216 is hexadecimal 1000000, one more than the largest colour FFFFFF.
  EXPECT_FALSE(SetVariant(gauge, &context, "Gauge", TestGauge::kShadowColor,
                          [](KcFieldVariant& v) { v.SetFloat(16777216.0); }));
  EXPECT_FALSE(SetVariant(gauge, &context, "Gauge", TestGauge::kLineStyle,
                          [](KcFieldVariant& v) { v.SetInt(3); }));
  // Unlike the four settings before it, this one succeeds, because -1.5 is clipped to 0.
  EXPECT_TRUE(SetVariant(gauge, &context, "Gauge", TestGauge::kStartAngle,
                         [](KcFieldVariant& v) { v.SetFloat(-1.5); }));
  // A setting inside the group reaches the group's object, named in messages
  // by the identifier and the group's name.
  KcPropertyTarget* pen = gauge.GetPropertyInterface(TestGauge::kLineStyle);
  ASSERT_EQ(pen, &gauge.m_pen);
  EXPECT_TRUE(SetVariant(*pen, &context, "Gauge.LineStyle", TestPen::kWidth,
                         [](KcFieldVariant& v) { v.SetFloat(-2.0); }));
  gauge.OnPropertiesComplete(&context);

  // One message per setting, in order. The colour message says only 'ShadowColor' because its
  // validator is not given the identifier, while the clipping messages carry the full name.
  EXPECT_EQ(context.errors,
            (Texts{
                "Error: Cannot set the value of identifier 'Gauge.Width' (wide) to Number: "
                "incompatible data type",
                "Error: Cannot set property 999 for identifer 'Gauge': unknown property",
                "Error: Invalid color value '1000000' for property 'ShadowColor', ignored.",
                "Error: Cannot set the value of identifier 'Gauge.LineStyle' (3) to Interface: "
                "incompatible data type",
                "Warning: Value for property 'Gauge.StartAngle' out of range: clipping -1.5 to 0 "
                "(value must be between 0 and 360)",
                "Warning: Clipping negative value for property 'Gauge.LineStyle.Width' to 0",
            }));
  EXPECT_EQ(gauge.m_shadowColor, 0x7F7F7Fu);
  // Completion is still signalled once although most settings were refused.
  EXPECT_EQ(gauge.m_completed, 1);
}

// The path holds two ids, 20 for the group and 101 for the pen's width. It is built from the
// class's descriptions alone and then applied to a gauge created afterwards.
TEST(PropertyTarget, APathFromADescriptionReachesTheGroupMember) {
  KcPropertyInfoDLP set;
  ASSERT_TRUE(TestGauge::GetClassInfoStatic()->GetPropertySet(&set));
  KcPropertyInfo* group = set.FindInfo("linestyle");
  ASSERT_NE(group, nullptr);
  KcPropertyInfo* width = group->GetChildren()->FindInfo(TestPen::kWidth);
  ASSERT_NE(width, nullptr);
  EXPECT_EQ(std::string(width->GetPathName()), "LineStyle.Width");
  // The caller owns the path that CreatePropertyPath returns.
  const std::unique_ptr<KcPropertyPath> path(width->CreatePropertyPath());
  ASSERT_NE(path, nullptr);

  // Resolve the path as a statement does: groups by GetPropertyInterface,
  // the identifier extended by each group's name.
  TestGauge gauge;
  CollectingContext context;
  KcPropertyTarget* target = &gauge;
  CString identifier("Gauge");
  const KcPropertyPath* node = path.get();
  // The loop stops at the last node, since that one names the property to set and not a group.
  // Here it runs once, for id 20, and leaves node at 101.
  for (; node->GetNext() != nullptr; node = node->GetNext()) {
    CString groupName;
    // The name must be asked for before the target changes, because the group's name is known to
    // the object that contains the group.
    ASSERT_TRUE(target->GetPropertyName(node->GetDispId(), groupName));
    identifier += "." + groupName;
    target = target->GetPropertyInterface(node->GetDispId());
    ASSERT_NE(target, nullptr);
  }
  EXPECT_TRUE(SetVariant(*target, &context, identifier, node->GetDispId(),
                         [](KcFieldVariant& v) { v.SetFloat(3.0); }));
  EXPECT_DOUBLE_EQ(gauge.m_pen.m_width, 3.0);
  EXPECT_EQ(std::string(identifier), "Gauge.LineStyle");
}

TEST(ClassInfoCache, AnswersNamesAndIdsFromTheTableInEveryLetterCase) {
  KiClassInfo* info = TestGauge::GetClassInfoStatic();
  // Repeated calls give the same object.
  EXPECT_EQ(info, TestGauge::GetClassInfoStatic());
  for (const char* name : {"shadowcolor", "SHADOWCOLOR", "ShadowColor", "sHaDoWcOlOr"}) {
    LONG dispId = 0;
    EXPECT_TRUE(info->GetPropertyDispId(name, &dispId)) << name;
    EXPECT_EQ(dispId, TestGauge::kShadowColor) << name;
  }
  // The id is optional: a null pointer just asks whether the name exists.
  EXPECT_TRUE(info->GetPropertyDispId("Visible", nullptr));
  LONG untouched = 77;
  // The start of a name is not a match, and a failed lookup leaves the caller's variable
  // unchanged.
  EXPECT_FALSE(info->GetPropertyDispId("Shadow", &untouched));
  EXPECT_EQ(untouched, 77);

  CString name("kept");
  EXPECT_FALSE(info->GetPropertyName(12345, name));
  EXPECT_EQ(std::string(name), "kept");
  EXPECT_TRUE(info->GetPropertyName(TestGauge::kLineStyle, name));
  EXPECT_EQ(std::string(name), "LineStyle");

  // The returned description carries a reference for the caller, which must be released.
  KcPropertyInfo* found = info->GetProperyInfo(TestGauge::kHeight);
  ASSERT_NE(found, nullptr);
  EXPECT_EQ(std::string(found->GetName()), "Height");
  // AddRef returns the new count. The two releases below give back this reference and the
  // caller's, leaving the cache with its own.
  EXPECT_EQ(found->AddRef(), 3);  // the cache's list, the caller's and this one
  found->Release();
  found->Release();
  EXPECT_EQ(info->GetProperyInfo(12345), nullptr);

  // The set lists the table's rows in order, then the group; each holds the
  // cache's reference and the caller's list's.
  KcPropertyInfoDLP set;
  EXPECT_TRUE(info->GetPropertySet(&set));
  std::vector<std::string> names;
  for (POSITION position = set.GetHeadPosition(); position != nullptr;)
    names.emplace_back(set.GetNext(position)->GetName());
  EXPECT_EQ(names, (std::vector<std::string>{"Width", "Height", "StartAngle", "Visible",
                                             "ShadowColor", "LineStyle"}));
  // A null list is accepted and the answer is still true.
  EXPECT_TRUE(info->GetPropertySet(nullptr));
}

// The object's values replace the defaults in its own descriptions, while the class's cached ones
// keep those of a new gauge.
TEST(PropertyTarget, DescriptionsCarryTheObjectsCurrentValues) {
  TestGauge gauge;
  gauge.m_width = 3.0;
  gauge.m_shadowColor = 0x0000FF;
  KcPropertyInfoDLP list;
  ASSERT_TRUE(gauge.GetPropertyInfo(&list));
  CString text;
  ASSERT_TRUE(list.FindInfo(TestGauge::kWidth)->GetDefaultValue()->GetValue(text));
  EXPECT_EQ(std::string(text), "3");
  const KcPropertyInfo* shadow = list.FindInfo(TestGauge::kShadowColor);
  // This row had no default field, yet it has the row's type and now the object's colour. The cast
  // on the next line relies on that type.
  EXPECT_EQ(shadow->GetFieldType(), SFColor);
  EXPECT_EQ(static_cast<const KcSFColor*>(shadow->GetDefaultValue())->GetValue(), 0x0000FFu);
  // A group is not given the object's attribute object as its default.
  const auto* group =
      dynamic_cast<const KcSFInterface*>(list.FindInfo(TestGauge::kLineStyle)->GetDefaultValue());
  ASSERT_NE(group, nullptr);
  // The group does have an interface field, but it stays null even though GetProperty would supply
  // the pen.
  EXPECT_EQ(group->GetValue(), nullptr);
  // The class's cached set keeps the default instance's values.
  KcPropertyInfo* cached = TestGauge::GetClassInfoStatic()->GetProperyInfo(TestGauge::kWidth);
  // Still 1, the width of a new gauge, although this gauge's width is 3.
  ASSERT_TRUE(cached->GetDefaultValue()->GetValue(text));
  EXPECT_EQ(std::string(text), "1");
  cached->Release();
}

TEST(PropertyTarget, EnumerationDefaultsTakeTheCurrentNumber) {
  class EnumTarget : public KcPropertyTarget {
   public:
    // Answers 2 for whatever id is asked, so a 2 found in the description can only have come from
    // here.
    bool GetProperty(LONG, KcFieldVariant& value) override {
      value.SetEnum(2);
      return true;
    }
  } target;
  KcSFEnum shape(0);
  // Loads the names that belong to the numbers; the text check at the end needs them.
  shape.Populate(IDS_LINE_TYPE_NAMES);
  KcPropertyInfoDLP list;
  KcPropertyInfo* info = new KcPropertyInfo("Shape", 1, shape, VT_I2);
  list.AddTail(info);
  // The pointer stays usable after this because the list keeps a reference.
  info->Release();
  // Replaces the default 0 with the object's 2 while keeping the names, so the number can still be
  // read as "Dot".
  target.InitDefaultValues(&list);
  const auto* value = dynamic_cast<const KcSFEnum*>(info->GetDefaultValue());
  ASSERT_NE(value, nullptr);
  EXPECT_EQ(value->GetValue(), 2);
  CString text;
  EXPECT_TRUE(value->GetValue(text));
  EXPECT_EQ(std::string(text), "Dot");
}

TEST(PropertyTarget, LoadPropertyDataTakesTheTypeOfTheDefaultField) {
  const tagPROPINITDATA table[] = {
      {IDS_PROP_WIDTH, 1, SFFloat, VT_R8},
      {IDS_PROP_HEIGHT, 2, SFFloat, VT_R8},
  };
  KcSFInt count(4);
  KcFieldVector defaults;
  // Two entries are announced but only one field is given, so the second row has no default and
  // keeps its own type.
  defaults.SetFields(2, &count);
  KcPropertyInfoDLP list;
  ASSERT_TRUE(KcPropertyTarget::LoadPropertyData(table, defaults, &list));
  ASSERT_EQ(list.GetCount(), 2);
  EXPECT_EQ(list.FindInfo(1)->GetFieldType(), SFInt);
  // Only the field type follows the default; the variant type is still the row's.
  EXPECT_EQ(list.FindInfo(1)->GetVarType(), VT_R8);
  EXPECT_EQ(std::string(list.FindInfo(1)->GetName()), "Width");
  EXPECT_EQ(list.FindInfo(2)->GetFieldType(), SFFloat);

  // A vector with more entries than the table has rows is refused whole.
  defaults.SetFields(3, &count);
  KcPropertyInfoDLP refused;
  EXPECT_FALSE(KcPropertyTarget::LoadPropertyData(table, defaults, &refused));
  EXPECT_TRUE(refused.IsEmpty());
}

TEST(PropertyTarget, NamesWithoutClassInformationComeFromTheDescriptions) {
  PlainTarget target;
  CString name("kept");
  EXPECT_FALSE(target.GetPropertyName(8, name));
  EXPECT_EQ(std::string(name), "kept");
  EXPECT_TRUE(target.GetPropertyName(7, name));
  EXPECT_EQ(std::string(name), "Radius");
  LONG dispId = 0;
  EXPECT_TRUE(target.GetPropertyDispId("RADIUS", &dispId));
  EXPECT_EQ(dispId, 7);
  EXPECT_EQ(std::string(target.FullName("Wheel", 7)), "Wheel.Radius");
  // When the id has no name, the identifier is returned alone, without a dot.
  EXPECT_EQ(std::string(target.FullName("Wheel", 8)), "Wheel");
}

// The flags are given as plain numbers: 1 refuses zero, 2 turns negatives into 0 and 4 limits to
// the range of a short. The last case combines 2 and 4, and -40000.5 becomes 0 with a single
// message, so the clipping to zero wins over the limit of -32768.
TEST(PropertyTarget, ClippingByBoundsAndByFlags) {
  PlainTarget target;
  const struct {
    double value;
    UINT flags;
    bool answer;
    double result;  // the untouched marker 99 when nothing is written
    const char* report;
  } flagCases[] = {
      {0.0, 1, false, 99.0, "Error: Cannot set Gauge.Radius to 0"},
      {5.0, 1, true, 5.0, nullptr},
      {-3.0, 2, true, 0.0, "Warning: Clipping negative value for property 'Gauge.Radius' to 0"},
      {40000.0, 4, true, 32767.0,
       "Error: Cannot set Gauge.Radius to 40000.000000.  Value must be less than or equal to "
       "32767"},
      {-32768.0, 4, true, -32768.0, nullptr},
      {-40000.5, 6, true, 0.0, "Warning: Clipping negative value for property 'Gauge.Radius' to 0"},
  };
  for (const auto& c : flagCases) {
    // A new context for each case, so each one is compared with its own messages only.
    CollectingContext context;
    double result = 99.0;
    EXPECT_EQ(target.Clip(&context, c.value, c.flags, &result), c.answer) << c.value;
    EXPECT_DOUBLE_EQ(result, c.result) << c.value;
    EXPECT_EQ(context.errors, c.report ? Texts{c.report} : Texts{}) << c.value;
  }

  // Values equal to a bound are left alone and not reported.
  const struct {
    double value;
    double result;
    const char* report;
  } boundCases[] = {
      {7.0, 6.0,
       "Warning: Value for property 'Gauge.Radius' out of range: clipping 7 to 6 (value must be "
       "between 0 and 6)"},
      {-0.25, 0.0,
       "Warning: Value for property 'Gauge.Radius' out of range: clipping -0.25 to 0 (value "
       "must be between 0 and 6)"},
      {6.0, 6.0, nullptr},
      {0.0, 0.0, nullptr},
  };
  for (const auto& c : boundCases) {
    CollectingContext context;
    double result = 99.0;
    EXPECT_TRUE(target.Clip(&context, c.value, 0.0, 6.0, &result));
    EXPECT_DOUBLE_EQ(result, c.result) << c.value;
    EXPECT_EQ(context.errors, c.report ? Texts{c.report} : Texts{}) << c.value;
  }
  // Without a context or a result nothing is reported or written.
  EXPECT_TRUE(target.Clip(nullptr, 9.0, 0.0, 6.0, nullptr));
}

TEST(PropertyTarget, ValidatorsAcceptTheirRangesAndReportTheRest) {
  PlainTarget target;
  // Each range is tried at its edges and just beyond. Not-a-number must be refused as a colour,
  // although it compares false with both limits, so a test for "below 0 or above the maximum"
  // would let it through.
  const struct {
    int validator;  // 0 colour, 1 short, 2 natural
    double value;
    bool valid;
    const char* error;
    const char* warning;
  } cases[] = {
      {0, 0.0, true, nullptr, nullptr},
      {0, 16777215.0, true, nullptr, nullptr},
      {0, 16777216.0, false, "Error: Invalid color value '1000000' for property 'Radius', ignored.",
       nullptr},
      {0, -1.0, false, "Error: Invalid color value 'ffffffff' for property 'Radius', ignored.",
       nullptr},
      {0, std::numeric_limits<double>::quiet_NaN(), false,
       "Error: Invalid color value '0' for property 'Radius', ignored.", nullptr},
      {1, -32768.0, true, nullptr, nullptr},
      {1, 32767.0, true, nullptr, nullptr},
      {1, -32769.0, false,
       "Error: Cannot set Radius to -32769.000000.  Value must be greater than or equal to "
       "-32768",
       nullptr},
      {1, 32768.0, false,
       "Error: Cannot set Radius to 32768.000000.  Value must be less than or equal to 32767",
       nullptr},
      {2, 0.0, true, nullptr, nullptr},
      {2, -0.5, false, nullptr, "Warning: Clipping negative value for property 'Radius' to 0"},
  };
  for (const auto& c : cases) {
    CollectingContext context;
    // Only one of the three validators runs for each case, chosen by the number in its row.
    bool valid = false;
    if (c.validator == 0) valid = target.ValidateColorPropValue(&context, 7, c.value);
    if (c.validator == 1) valid = target.ValidateDoubleToLongPropValue(&context, 7, c.value);
    if (c.validator == 2) valid = target.ValidateNaturalDoublePropValue(&context, 7, c.value);
    EXPECT_EQ(valid, c.valid) << c.validator << " " << c.value;
    // The colour and short validators report errors, while the natural one reports a warning. The
    // property is named without a prefix, as the validators receive only its id.
    EXPECT_EQ(context.errors, c.error ? Texts{c.error} : Texts{}) << c.value;
    EXPECT_EQ(context.warnings, c.warning ? Texts{c.warning} : Texts{}) << c.value;
  }
}

// Colours, enumerations, times and percentages all count as numbers, and images, paths and
// interfaces count as text.
TEST(PropertyTypes, FieldTypesMapToTheFormulaLanguagesTypes) {
  const struct {
    KeFieldType field;
    KePropertyType property;
  } cases[] = {
      {SFBlob, PropertyBinary},
      {SFBool, PropertyBoolean},
      {SFColor, PropertyNumber},
      {SFEnum, PropertyNumber},
      {SFFloat, PropertyNumber},
      {SFInt, PropertyNumber},
      {SFTime, PropertyNumber},
      {SFPercentage, PropertyNumber},
      {SFLineTypeEnum, PropertyNumber},
      {SFFillTypeEnum, PropertyNumber},
      {SFAnchorPointEnum, PropertyNumber},
      {SFTextAnchorPointEnum, PropertyNumber},
      {SFArrowheadStyleEnum, PropertyNumber},
      {SFVec2, PropertyPoint},
      {MFString, PropertyStringList},
      {MFVec2, PropertyPointList},
      {MFMultiPoly, PropertyPointSets},
      {SFImage, PropertyText},
      {SFPath, PropertyText},
      {SFString, PropertyText},
      {SFFontName, PropertyText},
      {CFInterface, PropertyText},
      {SFDispatchData, PropertyText},
  };
  for (const auto& c : cases) EXPECT_EQ(FieldTypeToPropertyType(c.field), c.property) << c.field;
}

TEST(DispIdArray, BuildsCopiesAndCompares) {
  // An empty array answers 0 for both ends instead of reading an element that is not there.
  const KcDispIDArray empty;
  EXPECT_EQ(empty.GetHead(), 0);
  EXPECT_EQ(empty.GetTail(), 0);

  // A single number is the size, and the elements start as 0.
  const KcDispIDArray zeros(3);
  EXPECT_EQ(zeros.GetSize(), 3);
  EXPECT_EQ(zeros.GetTail(), 0);
  // With two numbers the first is the head id and the second the size.
  const KcDispIDArray headed(21, 3);
  EXPECT_EQ(headed.GetSize(), 3);
  EXPECT_EQ(headed.GetHead(), 21);
  EXPECT_EQ(headed[1], 0);
  // A size of 0 is raised to 1 so that there is room for the head.
  EXPECT_EQ(KcDispIDArray(5, 0).GetSize(), 1);

  KcDispIDArray path;
  // Three elements are asked for but only two ids given, so the third is 0.
  path.SetElements(3, 21, 101);
  EXPECT_EQ(path.GetSize(), 3);
  EXPECT_EQ(path.GetHead(), 21);
  EXPECT_EQ(path.GetTail(), 0);
  // Here the count is smaller than the number of ids, and the extra 7 is ignored.
  path.SetElements(2, 21, 101, 7);
  EXPECT_EQ(path.GetTail(), 101);

  KcDispIDArray copy(&path);
  EXPECT_TRUE(copy == path);
  // Copying from itself or from null is answered with false.
  EXPECT_FALSE(copy.Copy(&copy));
  EXPECT_FALSE(copy.Copy(nullptr));
  // Same size and head but a different last id, so equality must look at more than those two.
  copy.SetElements(2, 21, 102);
  EXPECT_FALSE(copy == path);
  copy = path;
  EXPECT_TRUE(copy == path);
}

}  // namespace
