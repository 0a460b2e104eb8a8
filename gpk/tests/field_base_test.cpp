#include <gtest/gtest.h>

#include <concepts>
#include <map>
#include <memory>
#include <string>

#include "gpk/props/date_time_field.h"
#include "gpk/props/field.h"
#include "gpk/props/float_field.h"
#include "gpk/props/image_field.h"
#include "gpk/props/int_field.h"
#include "gpk/props/point_field.h"
#include "gpk/props/property_info.h"
#include "gpk/props/named_enum_fields.h"
#include "gpk/props/string_field.h"
#include "gpk/tests/archive_bytes.h"
#include "platform/kernel/clock.h"

namespace KORVANE_FILE_NAMESPACE {

using gpk_test::Bytes;

struct TypeRow {
  const char* typeName;
  const char* displayName;
};

// Every type number with its type name and display name.
const std::map<int, TypeRow> kTypes = {
    {0, {"SFBlob", "Blob"}},
    {1, {"SFBool", "Boolean"}},
    {2, {"SFColor", "Color"}},
    {3, {"SFEnum", "Enum"}},
    {4, {"SFFloat", "Number"}},
    {5, {"SFImage", "Image"}},
    {6, {"SFInt", "Integer"}},
    {7, {"SFPath", "FilePath"}},
    {8, {"SFString", "Text"}},
    {9, {"SFTime", "DateTime"}},
    {10, {"SFVec2", "Point"}},
    {12, {"SFFontName", "FontName"}},
    {13, {"SFPercentage", "Percentage"}},
    {16, {"SFLineTypeEnum", "LineType"}},
    {17, {"SFFillTypeEnum", "FillType"}},
    {18, {"SFAnchorPointEnum", "AnchorPoint"}},
    {19, {"SFTextAnchorPointEnum", "TextAnchorPoint"}},
    {21, {"SFArrowheadStyleEnum", "ArrowheadStyle"}},
    {32, {"CFInterface", "Interface"}},
    {77, {"MFString", "TextSet"}},
    {79, {"MFVec2", "PointSet"}},
    {81, {"MFMultiPoly", "PolySet"}},
    {82, {"SFDispatchData", "Dispatch"}},
};

TEST(FieldTypes, EveryNumberMakesItsFieldOrNone) {
  for (int number = -2; number <= 90; ++number) {
    const auto type = static_cast<KeFieldType>(number);
    const std::unique_ptr<KcField> field(KcField::CreateField(type));
    const auto row = kTypes.find(number);
    if (row == kTypes.end()) {
      EXPECT_EQ(field, nullptr) << number;
      EXPECT_STREQ(szGetKeFieldTypeName(type), "bad KeFieldType element");
      EXPECT_EQ(std::string(KcField::TypeToTypeName(type)), "") << number;
      continue;
    }
    ASSERT_NE(field, nullptr) << number;
    EXPECT_EQ(field->GetFieldType(), type);
    EXPECT_STREQ(szGetKeFieldTypeName(type), row->second.typeName);
    EXPECT_EQ(std::string(field->GetTypeName()), row->second.displayName);
    EXPECT_EQ(std::string(KcField::TypeToTypeName(type)), row->second.displayName);
    const std::unique_ptr<KcField> clone(field->Clone());
    EXPECT_EQ(clone->GetFieldType(), type);
    EXPECT_TRUE(clone->Equals(field.get())) << number;
  }
}

TEST(FieldTypes, DisplayNamesLeadBackToTheirTypes) {
  const struct {
    const char* name;
    int type;
  } cases[] = {
      {"integer", 6},  {"INTEGER", 6},  {"Blob", 0},      {"Boolean", 1},     {"Color", 2},
      {"Number", 4},   {"Percentage", 13}, {"Point", 10}, {"Enum", 3},        {"LineType", 16},
      {"FillType", 17}, {"AnchorPoint", 18}, {"TextAnchorPoint", 19}, {"PointSet", 79},
      {"DateTime", 9}, {"Image", 5},    {"Text", 8},      {"FilePath", 7},    {"FontName", 12},
      {"Interface", 32}, {"Dispatch", 82},
      // Not in the lookup table.
      {"PolySet", -1}, {"TextSet", -1}, {"ArrowheadStyle", -1}, {"SFInt", -1}, {"", -1},
  };
  for (const auto& c : cases) EXPECT_EQ(KcField::TypeNameToType(c.name), c.type) << c.name;
}

TEST(FieldTypes, SubFieldsAreAskedOfAType) {
  CStringArray names;
  EXPECT_TRUE(KcField::GetSubFieldNames(SFVec2, names));
  ASSERT_EQ(names.GetSize(), 2);
  EXPECT_EQ(std::string(names[0]), "X");
  EXPECT_EQ(std::string(names[1]), "Y");
  KeFieldType type = SFBool;
  EXPECT_TRUE(KcField::GetSubFieldType(SFVec2, "y", type));
  EXPECT_EQ(type, SFFloat);
  EXPECT_FALSE(KcField::GetSubFieldType(SFVec2, "Z", type));
  EXPECT_FALSE(KcField::GetSubFieldNames(SFInt, names));
  EXPECT_FALSE(KcField::GetSubFieldNames(static_cast<KeFieldType>(11), names));
  EXPECT_FALSE(KcField::GetSubFieldType(static_cast<KeFieldType>(11), "X", type));
  KcSFInt number(3);
  EXPECT_EQ(number.CreateSubField("X"), nullptr);
}

// Fields and descriptions have no == of their own: a comparison says what
// it compares (Equals, the values, or the addresses), so two fields of
// equal values never compare unequal by identity.
static_assert(!std::equality_comparable<KcField>);
static_assert(!std::equality_comparable<KcSFInt>);
static_assert(!std::equality_comparable<KcSFFloat>);
static_assert(!std::equality_comparable<KcSFVec2>);
static_assert(!std::equality_comparable<KcPropertyInfo>);

TEST(FieldTypes, ValueEqualityIsNotIdentity) {
  KcSFInt seven(7);
  KcSFInt otherSeven(7);
  KcSFEnum enumSeven(7);
  EXPECT_TRUE(seven.Equals(&otherSeven));
  EXPECT_FALSE(seven.Equals(&enumSeven));  // another type number
  EXPECT_FALSE(seven.Equals(nullptr));
}

TEST(FieldTypes, FormulaConstantsQuoteTextTypes) {
  KcSFInt seven(7);
  CString text;
  EXPECT_TRUE(seven.GetExpression(text));
  EXPECT_EQ(std::string(text), "7");
  KcSFString quoted("say \"hi\"");
  EXPECT_TRUE(quoted.GetExpression(text));
  EXPECT_EQ(std::string(text), "\"say \"hi\"\"");
  // A value without a text form leaves the output alone.
  KcSFImage picture;
  text = "kept";
  EXPECT_FALSE(picture.GetExpression(text));
  EXPECT_EQ(std::string(text), "kept");
}

TEST(FieldTypes, ANewDateFieldHoldsTheTimeOfItsCreation) {
  SYSTEMTIME start{};
  start.wYear = 2003;
  start.wMonth = 4;
  start.wDay = 5;
  start.wHour = 6;
  korvane::SetClock(std::make_shared<korvane::ManualClock>(start, 0));
  const std::unique_ptr<KcField> field(KcField::CreateField(SFTime));
  const COleDateTime now = COleDateTime::GetCurrentTime();
  korvane::SetClock(nullptr);
  EXPECT_EQ(static_cast<const KcSFDateTime*>(field.get())->GetValue().m_dt, now.m_dt);
}

TEST(FieldArchive, AMemberIsItsTypeNumberAndRecord) {
  const KcField* none = nullptr;
  EXPECT_EQ(gpk_test::Store([&](CArchive& ar) { ar << none; }), (Bytes{0xFF, 0xFF}));
  KcSFInt seven(7);
  const Bytes sevenBytes{0x06, 0x00, 0x07, 0x00, 0x00, 0x00};
  EXPECT_EQ(gpk_test::Store([&](CArchive& ar) { ar << static_cast<const KcField*>(&seven); }),
            sevenBytes);

  KcField* read = &seven;
  gpk_test::Load({0xFF, 0xFF}, [&](CArchive& ar) { ar >> read; });
  EXPECT_EQ(read, nullptr);
  gpk_test::Load(sevenBytes, [&](CArchive& ar) { ar >> read; });
  ASSERT_NE(read, nullptr);
  EXPECT_TRUE(read->Equals(&seven));
  delete read;
}

TEST(FieldArchive, DamagedMembersRaise) {
  struct Case {
    Bytes bytes;
    bool userException;
  } cases[] = {
      {{0x0B, 0x00}, true},              // type 11 names no type
      {{0xFE, 0xFF}, true},              // -2
      {{0x00, 0x7F}, true},              // far beyond every type
      {{0x06, 0x00, 0x07, 0x00}, false},  // cut record
      {{0x06}, false},                   // cut type number
      {{}, false},
  };
  for (const Case& c : cases) {
    bool user = false;
    bool archive = false;
    KcField* read = nullptr;
    try {
      gpk_test::Load(c.bytes, [&](CArchive& ar) { ar >> read; });
    } catch (CArchiveException* e) {
      archive = e->m_cause == CArchiveException::endOfFile;
      e->Delete();
    } catch (CUserException* e) {
      user = true;
      e->Delete();
    }
    EXPECT_EQ(read, nullptr);
    EXPECT_EQ(user, c.userException);
    EXPECT_EQ(archive, !c.userException);
  }
}

}  // namespace
