#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "gpk/props/named_enum_fields.h"
#include "gpk/tests/archive_bytes.h"

namespace KORVANE_FILE_NAMESPACE {

// The names of the legal values, in list order ("7" for an unnamed one).
std::vector<std::string> LegalNames(const KcSFEnum& field) {
  std::vector<std::string> names;
  const KcEnumValueDLP* legal = field.GetLegalValues();
  for (POSITION position = legal->GetHeadPosition(); position != nullptr;) {
    const KcEnumValue* value = legal->GetNext(position);
    CString name;
    names.emplace_back(value->GetName(name) ? std::string(name)
                                            : std::to_string(value->GetValue()));
  }
  return names;
}

std::optional<std::string> Text(const KcField& field) {
  CString text;
  if (!field.GetValue(text)) return std::nullopt;
  return std::string(text);
}

TEST(EnumFields, NamedEnumerationsReadAndWriteTheirNames) {
  struct Case {
    KeFieldType type;
    int defaultValue;
    std::vector<std::string> names;
  } cases[] = {
      {SFLineTypeEnum, 0, {"Solid", "Dash", "Dot", "DashDot", "DashDotDot", "Null"}},
      {SFFillTypeEnum,
       1,
       {"Unfilled", "Solid", "Horizontal", "Vertical", "ForwardDiagonal", "BackwardDiagonal",
        "CrossHatch", "DiagonalHatch", "Gradient"}},
      {SFAnchorPointEnum,
       0,
       {"LowerLeft", "LowerCenter", "LowerRight", "CenterLeft", "Center", "CenterRight",
        "UpperLeft", "UpperCenter", "UpperRight"}},
      {SFTextAnchorPointEnum,
       9,
       {"LowerLeft", "LowerCenter", "LowerRight", "CenterLeft", "Center", "CenterRight",
        "UpperLeft", "UpperCenter", "UpperRight", "BaselineLeft", "BaselineCenter",
        "BaselineRight"}},
      {SFArrowheadStyleEnum, 3, {"SweptPointer", "Triangle", "Circle", "Diamond"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(szGetKeFieldTypeName(c.type));
    const std::unique_ptr<KcSFEnum> field(static_cast<KcSFEnum*>(KcField::CreateField(c.type)));
    EXPECT_EQ(field->GetValue(), c.defaultValue);
    EXPECT_EQ(LegalNames(*field), c.names);
    // Every name reads in any letter case, with blanks around, and writes back.
    for (const std::string& name : c.names) {
      CString upper(name.c_str());
      upper.MakeUpper();
      ASSERT_TRUE(field->SetValue("  " + upper + " "));
      EXPECT_EQ(Text(*field), name);
    }
    EXPECT_FALSE(field->SetValue(CString("Dashed")));
    EXPECT_FALSE(field->SetValue(static_cast<int>(c.names.size()) + 3));
  }
}

TEST(EnumFields, ALineTypeTakesItsNamesAndNumbers) {
  KcSFLineTypeEnum line;
  for (const char* text : {"dash", "DASH", " Dash ", "1"}) {
    line = LineSolid;
    EXPECT_TRUE(line.SetValue(CString(text))) << text;
    EXPECT_EQ(line.GetEnumValue(), LineDash) << text;
  }
  EXPECT_TRUE(line.SetValue(CString("5")));
  EXPECT_EQ(Text(line), "Null");
  EXPECT_FALSE(line.SetValue(CString("6")));
  EXPECT_FALSE(line.SetValue(CString("Dashed")));
  EXPECT_EQ(line.GetEnumValue(), LineNull);
  EXPECT_FALSE(line.SetValue(6));
  EXPECT_TRUE(line.SetValue(2));
  EXPECT_EQ(std::string(line.GetTypeName()), "LineType");
  EXPECT_FALSE(line.NeedsExpressionQuotes());
}

TEST(EnumFields, TheArrowheadTableStartsWithTheSweptPointer) {
  KcSFArrowheadStyleEnum arrowhead;
  EXPECT_EQ(Text(arrowhead), "SweptPointer");
  EXPECT_TRUE(arrowhead.SetValue(CString("Triangle")));
  EXPECT_EQ(arrowhead.GetValue(), 0);
  EXPECT_EQ(KcSFTextAnchorPointEnum().GetValue(), 9);
}

TEST(EnumFields, AnIllegalValueFromAnArchiveHasNoText) {
  const gpk_test::Bytes member = gpk_test::Cat({{0x10, 0x00}, gpk_test::LE<int32_t>(42)});
  KcField* read = nullptr;
  gpk_test::Load(member, [&](CArchive& ar) { ar >> read; });
  const std::unique_ptr<KcField> owned(read);
  EXPECT_EQ(static_cast<KcSFEnum*>(read)->GetValue(), 42);
  CString text = "kept";
  EXPECT_FALSE(read->GetValue(text));
  EXPECT_EQ(std::string(text), "kept");
  EXPECT_EQ(gpk_test::Store([&](CArchive& ar) { ar << static_cast<const KcField*>(read); }),
            member);
}

TEST(EnumFields, APlainEnumerationHasTheValuesItIsGiven) {
  KcSFEnum empty(2);
  EXPECT_FALSE(empty.SetValue(CString("2")));
  EXPECT_FALSE(empty.SetValue(0));
  EXPECT_EQ(Text(empty), std::nullopt);
  EXPECT_EQ(gpk_test::Store([&](CArchive& ar) { ar << static_cast<const KcField*>(&empty); }),
            gpk_test::Cat({{0x03, 0x00}, gpk_test::LE<int32_t>(2)}));
  EXPECT_EQ(std::string(empty.GetTypeName()), "Enum");

  KcSFEnum choice;
  choice.AddLegalValue(new KcEnumValue(10, "Ten"));
  choice.AddLegalValue(new KcEnumValue(20));
  EXPECT_EQ(choice.Populate(IDS_LINE_TYPE_NAMES), 2);  // ready: nothing added
  EXPECT_TRUE(choice.SetValue(CString("ten")));
  EXPECT_EQ(choice.GetValue(), 10);
  EXPECT_EQ(Text(choice), "Ten");
  EXPECT_TRUE(choice.SetValue(CString("20")));
  EXPECT_EQ(Text(choice), "20");
  EXPECT_FALSE(choice.SetValue(CString("Twenty")));

  KcSFEnum populated;
  EXPECT_EQ(populated.Populate(IDS_ARROWHEAD_STYLE_NAMES), 4);
  EXPECT_EQ(LegalNames(populated),
            (std::vector<std::string>{"SweptPointer", "Triangle", "Circle", "Diamond"}));
  EXPECT_TRUE(populated.SetValue(CString("circle")));
  EXPECT_EQ(populated.GetValue(), 2);

  // Copies own copies of ready legal values.
  KcSFEnum copy(choice);
  EXPECT_EQ(LegalNames(copy), (std::vector<std::string>{"Ten", "20"}));
  copy = populated;
  EXPECT_EQ(copy.GetValue(), 2);
  EXPECT_EQ(LegalNames(copy).size(), 4u);
  const std::unique_ptr<KcField> clone(empty.Clone());
  EXPECT_EQ(LegalNames(*static_cast<KcSFEnum*>(clone.get())).size(), 0u);
}

TEST(EnumFields, NamesOutliveTheFieldsThatLoadedThem) {
  auto first = std::make_unique<KcSFLineTypeEnum>(LineDot);
  EXPECT_EQ(Text(*first), "Dot");
  KcSFLineTypeEnum second(LineDash);
  first.reset();
  EXPECT_EQ(Text(second), "Dash");
  EXPECT_EQ(LegalNames(KcSFLineTypeEnum()).size(), 6u);
}

}  // namespace
