#include "gpk/props/field_variant.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "datapak/blob.h"
#include "datapak/data_locale.h"
#include "gpk/props/field_container.h"
#include "gpk/props/field_vector.h"
#include "gpk/props/int_field.h"
#include "gpk/props/named_enum_fields.h"
#include "gpk/props/owned_lists.h"
#include "gpk/props/text_list_field.h"
#include "gpk/tests/archive_bytes.h"
#include "gpk/tests/xml_body.h"
#include "platform/gdi/gdi.h"
#include "platform/kernel/crt_format.h"

namespace KORVANE_FILE_NAMESPACE {

using gpk_test::Bytes;
using gpk_test::Cat;
using gpk_test::LE;
using Text = std::optional<std::string>;

std::string Number(double value) { return korvane::CrtFormat("%lg", value); }

std::string PointText(const KcWPoint& point) {
  return "(" + Number(point.x) + "," + Number(point.y) + ")";
}

std::string PointsText(const KcWPointArray& points) {
  std::string text;
  for (INT_PTR i = 0; i < points.GetCount(); ++i) text += PointText(points[i]);
  return text;
}

// The reads of a variant, each giving a printable value or nothing when the
// variant refuses it.
struct Reading {
  const char* name;
  std::function<Text(const KcFieldVariant&)> read;
};

const std::vector<Reading>& Readings() {
  static const std::vector<Reading> readings = {
      {"boolean",
       [](const KcFieldVariant& v) -> Text {
         bool value = false;
         return v.GetBoolean(value) ? Text(value ? "true" : "false") : std::nullopt;
       }},
      {"colour",
       [](const KcFieldVariant& v) -> Text {
         COLORREF value = 0;
         return v.GetColor(value) ? Text(korvane::CrtFormat("0x%06x", value)) : std::nullopt;
       }},
      {"integer",
       [](const KcFieldVariant& v) -> Text {
         int value = 0;
         return v.GetInt(value) ? Text(std::to_string(value)) : std::nullopt;
       }},
      {"number",
       [](const KcFieldVariant& v) -> Text {
         double value = 0;
         return v.GetFloat(value) ? Text(Number(value)) : std::nullopt;
       }},
      {"percentage",
       [](const KcFieldVariant& v) -> Text {
         double value = 0;
         return v.GetPercentage(value) ? Text(Number(value)) : std::nullopt;
       }},
      {"text",
       [](const KcFieldVariant& v) -> Text {
         CString value;
         return v.GetString(value) ? Text(std::string(value)) : std::nullopt;
       }},
      {"path",
       [](const KcFieldVariant& v) -> Text {
         CString value;
         return v.GetPath(value) ? Text(std::string(value)) : std::nullopt;
       }},
      {"font name",
       [](const KcFieldVariant& v) -> Text {
         CString value;
         return v.GetFontName(value) ? Text(std::string(value)) : std::nullopt;
       }},
      {"date",
       [](const KcFieldVariant& v) -> Text {
         COleDateTime value;
         return v.GetDateTime(value) ? Text(Number(value)) : std::nullopt;
       }},
      {"point",
       [](const KcFieldVariant& v) -> Text {
         KcWPoint value;
         return v.GetPoint(value) ? Text(PointText(value)) : std::nullopt;
       }},
      {"point list",
       [](const KcFieldVariant& v) -> Text {
         KcWPointArray value;
         return v.GetPointList(value) ? Text(PointsText(value)) : std::nullopt;
       }},
      {"point set",
       [](const KcFieldVariant& v) -> Text {
         KcWPointArrayDLP value;
         if (!v.GetMultiPoly(value)) return std::nullopt;
         std::string text;
         for (POSITION p = value.GetHeadPosition(); p != nullptr;)
           text += "[" + PointsText(*value.GetNext(p)) + "]";
         value.DeleteAll();
         return text;
       }},
      {"text list",
       [](const KcFieldVariant& v) -> Text {
         KcOwnedStringDLP value(new KcStringDLP);
         if (!v.GetStringList(*value)) return std::nullopt;
         std::string text;
         for (POSITION p = value->GetHeadPosition(); p != nullptr;)
           text += "<" + std::string(*value->GetNext(p)) + ">";
         return text;
       }},
  };
  return readings;
}

KcFieldVariant Variant(const std::function<void(KcFieldVariant&)>& set) {
  KcFieldVariant variant;
  set(variant);
  return variant;
}

KcStringDLP* NewStrings(std::initializer_list<const char*> texts) {
  auto* list = new KcStringDLP;
  for (const char* text : texts) list->Append(new CString(text));
  return list;
}

KcWPointArray* NewPoints(std::initializer_list<KcWPoint> points) {
  auto* array = new KcWPointArray;
  for (const KcWPoint& point : points) array->Add(point);
  return array;
}

// A variant made by a setter, and what each read gives ("-" refused), in the
// order of Readings(): boolean, colour, integer, number, percentage, text,
// path, font name, date, point, point list, point set, text list.
struct Row {
  const char* what;
  std::function<void(KcFieldVariant&)> set;
  std::vector<const char*> reads;
};

const std::vector<Row>& Rows() {
  static const std::vector<Row> rows = {
      {"new", [](KcFieldVariant&) {},
       {"false", "0x000000", "0", "0", "0", "0", "0", "-", "0", "-", "-", "-", "<0>"}},
      {"integer 12", [](KcFieldVariant& v) { v.SetInt(12); },
       {"true", "0x00000c", "12", "12", "12", "12", "12", "-", "12", "-", "-", "-", "<12>"}},
      {"integer -1", [](KcFieldVariant& v) { v.SetInt(-1); },
       {"true", "-", "-1", "-1", "-1", "-1", "-1", "-", "-1", "-", "-", "-", "<-1>"}},
      {"enumeration 3", [](KcFieldVariant& v) { v.SetEnum(3); },
       {"-", "-", "3", "3", "3", "3", "3", "-", "3", "-", "-", "-", "<3>"}},
      {"boolean", [](KcFieldVariant& v) { v.SetBoolean(true); },
       {"true", "-", "1", "1", "1", "True", "True", "-", "-", "-", "-", "-", "<True>"}},
      {"colour", [](KcFieldVariant& v) { v.SetColor(0x0000FF); },
       {"-", "0x0000ff", "255", "255", "-", "Red", "Red", "-", "-", "-", "-", "-", "<Red>"}},
      {"colour without name", [](KcFieldVariant& v) { v.SetColor(0x123456); },
       {"-", "0x123456", "1193046", "1.19305e+006", "-", "h563412", "h563412", "-", "-", "-", "-",
        "-", "<h563412>"}},
      {"number 2.5", [](KcFieldVariant& v) { v.SetFloat(2.5); },
       {"true", "-", "2", "2.5", "2.5", "2.5", "2.5", "-", "2.5", "-", "-", "-", "<2.5>"}},
      {"number 3", [](KcFieldVariant& v) { v.SetFloat(3.0); },
       {"true", "0x000003", "3", "3", "3", "3", "3", "-", "3", "-", "-", "-", "<3>"}},
      {"number 3e10", [](KcFieldVariant& v) { v.SetFloat(3e10); },
       {"true", "-", "-", "3e+010", "3e+010", "3e+010", "3e+010", "-", "3e+010", "-", "-", "-",
        "<3e+010>"}},
      {"number 0", [](KcFieldVariant& v) { v.SetFloat(0.0); },
       {"false", "0x000000", "0", "0", "0", "0", "0", "-", "0", "-", "-", "-", "<0>"}},
      {"percentage 0.5", [](KcFieldVariant& v) { v.SetPercentage(0.5); },
       {"true", "-", "0", "0.5", "0.5", "50%", "50%", "-", "-", "-", "-", "-", "<50%>"}},
      {"text 12", [](KcFieldVariant& v) { v.SetString(CString("12")); },
       {"-", "0x00000c", "12", "12", "0.12", "12", "12", "-", "-", "-", "-", "-", "<12>"}},
      {"text TRUE", [](KcFieldVariant& v) { v.SetString(CString("TRUE")); },
       {"true", "-", "-", "1", "-", "TRUE", "TRUE", "-", "-", "-", "-", "-", "<TRUE>"}},
      // Without its regional formatting (grouping, parentheses for a minus
      // sign) the text is -12.
      {"text (1,2)", [](KcFieldVariant& v) { v.SetString(CString("(1,2)")); },
       {"-", "-", "-12", "-12", "-", "(1,2)", "(1,2)", "-", "-", "(1,2)", "(1,2)", "[(1,2)]",
        "<(1,2)>"}},
      {"text of lines", [](KcFieldVariant& v) { v.SetString(CString("a\r\nb")); },
       {"-", "-", "-", "-", "-", "a\r\nb", "-", "-", "-", "-", "-", "-", "<a><b>"}},
      {"text LINESTRING", [](KcFieldVariant& v) { v.SetString(CString("LINESTRING(1 2, 3 4)")); },
       {"-", "-", "-", "-", "-", "LINESTRING(1 2, 3 4)", "LINESTRING(1 2, 3 4)", "-", "-", "-",
        "(1,2)(3,4)", "[(1,2)(3,4)]", "<LINESTRING(1 2, 3 4)>"}},
      {"path", [](KcFieldVariant& v) { v.SetPath(CString("/data/x.bmp")); },
       {"-", "-", "-", "-", "-", "/data/x.bmp", "/data/x.bmp", "-", "-", "-", "-", "-",
        "</data/x.bmp>"}},
      {"not a font", [](KcFieldVariant& v) { v.SetFontName(CString("No Such Font")); },
       {"-", "-", "-", "-", "-", "No Such Font", "No Such Font", "-", "-", "-", "-", "-",
        "<No Such Font>"}},
      {"dispatch data", [](KcFieldVariant& v) { v.SetDispatchData(CString("d|x")); },
       {"-", "-", "-", "-", "-", "d|x", "-", "-", "-", "-", "-", "-", "<d|x>"}},
      {"date", [](KcFieldVariant& v) { v.SetDateTime(COleDateTime(36526.5)); },
       {"-", "-", "-", "36526.5", "-", "1/1/2000 12:00:00 PM", "-", "-", "36526.5", "-", "-", "-",
        "<1/1/2000 12:00:00 PM>"}},
      {"text date", [](KcFieldVariant& v) { v.SetString(CString("1/1/2000 12:00:00 PM")); },
       {"-", "-", "-", "36526.5", "-", "1/1/2000 12:00:00 PM", "-", "-", "36526.5", "-", "-", "-",
        "<1/1/2000 12:00:00 PM>"}},
      {"point", [](KcFieldVariant& v) { v.SetPoint(KcWPoint(1, 2)); },
       {"-", "-", "-", "-", "-", "(1,2)", "(1,2)", "-", "-", "(1,2)", "(1,2)", "-", "<(1,2)>"}},
      {"one-text list", [](KcFieldVariant& v) { v.SetStringList(NewStrings({"TRUE"})); },
       {"true", "-", "-", "1", "-", "TRUE\n", "-", "-", "-", "-", "-", "-", "<TRUE>"}},
      {"two-text list", [](KcFieldVariant& v) { v.SetStringList(NewStrings({"TRUE", "12"})); },
       {"-", "-", "-", "-", "-", "TRUE\n12\n", "-", "-", "-", "-", "-", "-", "<TRUE><12>"}},
      {"point list", [](KcFieldVariant& v) { v.SetPointList(NewPoints({{1, 2}, {3, 4}})); },
       {"-", "-", "-", "-", "-", "(1,2),(3,4)", "(1,2),(3,4)", "-", "-", "-", "(1,2)(3,4)",
        "[(1,2)(3,4)]", "<(1,2),(3,4)>"}},
      {"point set",
       [](KcFieldVariant& v) {
         KcWPointArrayDLP parts;
         parts.AddTail(NewPoints({{1, 2}}));
         parts.AddTail(NewPoints({{3, 4}}));
         v.SetMultiPoly(parts);
         parts.DeleteAll();
       },
       {"-", "-", "-", "-", "-", "((1 2),(3 4))", "((1 2),(3 4))", "-", "-", "-", "-",
        "[(1,2)][(3,4)]", "<((1 2),(3 4))>"}},
      {"interface",
       [](KcFieldVariant& v) { v.SetPropertyTarget(reinterpret_cast<KcPropertyTarget*>(16)); },
       {"-", "-", "-", "-", "-", "-", "-", "-", "-", "-", "-", "-", "-"}},
      {"blob without blob", [](KcFieldVariant& v) { v.SetBlob(nullptr); },
       {"-", "-", "-", "-", "-", "-", "-", "-", "-", "-", "-", "-", "-"}},
      {"handed over", [](KcFieldVariant& v) {
         v.SetString(CString("gone"));
         CString* text = nullptr;
         v.GetStringRelease(text);
         delete text;
       },
       {"-", "-", "-", "-", "-", "-", "-", "-", "-", "-", "-", "-", "-"}},
  };
  return rows;
}

TEST(FieldVariant, ReadsEveryKindAsEveryKind) {
  for (const Row& row : Rows()) {
    const KcFieldVariant variant = Variant(row.set);
    ASSERT_EQ(row.reads.size(), Readings().size()) << row.what;
    for (size_t i = 0; i < Readings().size(); ++i) {
      const Text read = Readings()[i].read(variant);
      EXPECT_EQ(read.value_or("-"), row.reads[i]) << row.what << " read as " << Readings()[i].name;
    }
  }
}

// A failed read leaves its output as it was.
TEST(FieldVariant, RefusedReadsLeaveTheirOutput) {
  KcFieldVariant variant;
  variant.SetPropertyTarget(nullptr);
  bool flag = true;
  COLORREF color = 7;
  int integer = 7;
  double number = 7;
  CString text("kept");
  KcWPoint point(7, 7);
  const std::unique_ptr<KcWPointArray> points(NewPoints({{7, 7}}));
  KcWPointArrayDLP parts;
  EXPECT_FALSE(variant.GetBoolean(flag) || variant.GetColor(color) || variant.GetInt(integer) ||
               variant.GetFloat(number) || variant.GetPercentage(number) ||
               variant.GetString(text) || variant.GetPath(text) || variant.GetPoint(point) ||
               variant.GetPointList(*points) || variant.GetMultiPoly(parts));
  EXPECT_TRUE(flag);
  EXPECT_EQ(color, 7u);
  EXPECT_EQ(integer, 7);
  EXPECT_EQ(number, 7);
  EXPECT_EQ(text, "kept");
  EXPECT_EQ(point, KcWPoint(7, 7));
  EXPECT_EQ(points->GetCount(), 1);
  EXPECT_TRUE(parts.IsEmpty());
}

// ConvertTo succeeds exactly where the read of the target kind does, holds
// the target type afterwards, and changes nothing when it fails.
TEST(FieldVariant, ConvertsBetweenEveryPairOfTypes) {
  const struct {
    KeFieldType type;
    int reading;  // index into Readings(), -1 for none
  } targets[] = {
      {SFBool, 0},  {SFColor, 1},      {SFEnum, 2},          {SFInt, 2},
      {SFFloat, 3}, {SFPercentage, 4}, {SFString, 5},        {SFDispatchData, 5},
      {SFPath, 6},  {SFFontName, 7},   {SFTime, 8},          {SFVec2, 9},
      {MFVec2, 10}, {MFMultiPoly, 11}, {MFString, 12},       {SFImage, -1},
      {SFBlob, -1}, {CFInterface, -1}, {SFLineTypeEnum, -1}, {static_cast<KeFieldType>(11), -1}};
  for (const Row& row : Rows()) {
    for (const auto& target : targets) {
      KcFieldVariant variant = Variant(row.set);
      const KeFieldType before = variant.GetType();
      CString textBefore;
      const bool hadText = variant.GetString(textBefore);
      const bool expected = target.type == before ||
                            (target.reading >= 0 && std::string(row.reads[target.reading]) != "-");
      ASSERT_EQ(variant.ConvertTo(target.type), expected)
          << row.what << " to " << szGetKeFieldTypeName(target.type);
      if (expected) {
        EXPECT_EQ(variant.GetType(), target.type) << row.what;
        if (target.reading >= 0 && target.type != before) {
          EXPECT_EQ(Readings()[target.reading].read(variant).value_or("-"),
                    row.reads[target.reading])
              << row.what << " to " << szGetKeFieldTypeName(target.type);
        }
      } else {
        EXPECT_EQ(variant.GetType(), before) << row.what;
        CString textAfter;
        EXPECT_EQ(variant.GetString(textAfter), hadText);
        EXPECT_EQ(textAfter, textBefore);
      }
    }
  }
}

TEST(FieldVariant, NumbersFromTextUseTheDataLocale) {
  KcDataLocale* comma = new KcDataLocale();
  comma->SetDecimalSymbol(',');
  comma->SetListSeparator(';');
  KcFieldVariant variant;
  variant.SetDataLocale(comma);
  comma->Release();
  variant.SetString(CString("1,5"));
  double number = 0;
  EXPECT_TRUE(variant.GetFloat(number));
  EXPECT_EQ(number, 1.5);
  EXPECT_TRUE(variant.GetPercentage(number));
  EXPECT_EQ(number, 0.015);
  variant.SetString(CString("2.5"));  // still read, without the locale
  EXPECT_TRUE(variant.GetFloat(number));
  EXPECT_EQ(number, 2.5);

  // Copies share the data locale; Copy takes only the value.
  KcFieldVariant copy(variant);
  EXPECT_EQ(copy.GetDataLocale(), comma);
  KcFieldVariant other;
  other.Copy(variant);
  EXPECT_EQ(other.GetDataLocale(), nullptr);
  other = variant;
  EXPECT_EQ(other.GetDataLocale(), comma);
  variant.SetDataLocale(nullptr);
  EXPECT_EQ(copy.GetDataLocale()->GetDecimalSymbol(), ',');
}

TEST(FieldVariant, HandsOverWhatItHolds) {
  KcFieldVariant variant;
  variant.SetString(CString("held"));
  CString* text = nullptr;
  ASSERT_TRUE(variant.GetStringRelease(text));
  EXPECT_EQ(*text, "held");
  delete text;
  CString after("kept");
  EXPECT_FALSE(variant.GetString(after));
  EXPECT_EQ(variant.GetType(), SFString);
  EXPECT_EQ(variant.CreateField(), nullptr);

  // Another kind gives a new object instead.
  variant.SetInt(5);
  ASSERT_TRUE(variant.GetStringRelease(text));
  EXPECT_EQ(*text, "5");
  delete text;
  ASSERT_TRUE(variant.GetDispatchDataRelease(text));
  delete text;
  EXPECT_EQ(variant.GetType(), SFInt);

  variant.SetPointList(NewPoints({{1, 2}}));
  KcWPointArray* points = nullptr;
  ASSERT_TRUE(variant.GetPointListRelease(points));
  EXPECT_EQ(points->GetCount(), 1);
  delete points;
  EXPECT_FALSE(variant.GetPointListRelease(points));

  variant.SetMultiPoly(new KcWPointArrayDLP);
  KcWPointArrayDLP* parts = nullptr;
  ASSERT_TRUE(variant.GetMultiPolyRelease(parts));
  delete parts;
  EXPECT_FALSE(variant.GetMultiPolyRelease(parts));

  variant.SetStringList(NewStrings({"a"}));
  KcStringDLP* list = nullptr;
  ASSERT_TRUE(variant.GetStringListRelease(list));
  KcStringDLPDeleter()(list);
  EXPECT_FALSE(variant.GetStringListRelease(list));

  variant.SetString(CString("a\nb"));
  ASSERT_TRUE(variant.GetStringListRelease(list));
  EXPECT_EQ(list->GetCount(), 2);
  KcStringDLPDeleter()(list);
}

TEST(FieldVariant, PicturesBlobsAndInterfaces) {
  HDC recorder = CreateEnhMetaFile(nullptr, nullptr, nullptr, nullptr);
  ASSERT_NE(recorder, nullptr);
  KcFieldVariant variant;
  variant.SetImage(CloseEnhMetaFile(recorder));
  HENHMETAFILE copy = nullptr;
  ASSERT_TRUE(variant.GetImage(copy));
  EXPECT_NE(copy, nullptr);
  DeleteEnhMetaFile(copy);
  KcFieldVariant duplicate(variant);  // duplicates the metafile
  HENHMETAFILE held = nullptr;
  ASSERT_TRUE(variant.GetImageRelease(held));
  DeleteEnhMetaFile(held);
  EXPECT_FALSE(variant.GetImage(copy));
  EXPECT_TRUE(duplicate.GetImage(copy));
  DeleteEnhMetaFile(copy);
  EXPECT_FALSE(duplicate.ConvertTo(SFString));

  // A point set read from a blob's bytes.
  const Bytes record = Cat({LE<uint32_t>(2), LE<uint32_t>(6), Bytes(96, 0), LE<uint32_t>(1),
                            Bytes(4, 0), LE<int32_t>(1), LE<int32_t>(0), LE(2.0), LE(1.0)});
  KcBlob* blob = KcBlob::CreateTempBlob(
      CString(reinterpret_cast<const char*>(record.data()), static_cast<int>(record.size())),
      false);
  ASSERT_NE(blob, nullptr);
  variant.SetBlob(blob);
  blob->Release();
  KcWPointArrayDLP parts;
  ASSERT_TRUE(variant.GetMultiPoly(parts));
  ASSERT_EQ(parts.GetCount(), 1);
  EXPECT_EQ(parts.GetHead()->GetAt(0), KcWPoint(1, 2));
  parts.DeleteAll();
  KcBlob* shared = nullptr;
  ASSERT_TRUE(variant.GetBlob(shared));
  EXPECT_EQ(shared, blob);
  shared->Release();
  CString name;
  EXPECT_TRUE(variant.GetString(name));
  EXPECT_EQ(name, blob->GetFileName());

  // Stored, a blob keeps its bytes: the variant read back holds a new blob
  // with the same contents.
  const Bytes stored = gpk_test::Store([&](CArchive& ar) { variant.Serialize(ar); });
  KcFieldVariant back;
  gpk_test::Load(stored, [&](CArchive& ar) { back.Serialize(ar); });
  EXPECT_EQ(back.GetType(), SFBlob);
  ASSERT_TRUE(back.GetMultiPoly(parts));
  EXPECT_EQ(parts.GetCount(), 1);
  parts.DeleteAll();

  // The same record held as binary text.
  variant.SetString(
      CString(reinterpret_cast<const char*>(record.data()), static_cast<int>(record.size())));
  ASSERT_TRUE(variant.GetMultiPoly(parts));
  EXPECT_EQ(parts.GetCount(), 1);
  parts.DeleteAll();

  KcPropertyTarget* target = reinterpret_cast<KcPropertyTarget*>(16);
  variant.SetPropertyTarget(target);
  KcPropertyTarget* read = nullptr;
  EXPECT_TRUE(variant.GetPropertyTarget(read));
  EXPECT_EQ(read, target);
  EXPECT_FALSE(variant.GetBlob(shared));
}

TEST(FieldVariant, FieldsInAndOut) {
  for (const Row& row : Rows()) {
    const KcFieldVariant variant = Variant(row.set);
    const std::unique_ptr<KcField> field(variant.CreateField());
    if (field == nullptr) continue;
    EXPECT_EQ(field->GetFieldType(), variant.GetType()) << row.what;
    KcFieldVariant back;
    EXPECT_TRUE(back.SetField(field.get())) << row.what;
    EXPECT_EQ(back.GetType(), variant.GetType()) << row.what;
    const std::unique_ptr<KcField> again(back.CreateField());
    EXPECT_TRUE(again->Equals(field.get())) << row.what;
  }

  KcFieldVariant variant;
  EXPECT_FALSE(variant.SetField(nullptr));
  EXPECT_EQ(variant.GetType(), SFInt);
  KcSFLineTypeEnum lineType;
  EXPECT_FALSE(variant.SetField(&lineType));
  EXPECT_EQ(variant.GetType(), SFLineTypeEnum);
  EXPECT_EQ(variant.CreateField(), nullptr);
  variant.SetEnum(2);
  EXPECT_EQ(variant.CreateField(), nullptr);  // enumerations make no field

  for (KeFieldType type :
       {SFEnum, SFLineTypeEnum, SFArrowheadStyleEnum, static_cast<KeFieldType>(11)})
    EXPECT_EQ(KcFieldVariant::CreateField(type), nullptr);
  const std::unique_ptr<KcField> made(KcFieldVariant::CreateField(MFVec2));
  ASSERT_NE(made, nullptr);
  EXPECT_EQ(made->GetFieldType(), MFVec2);
}

TEST(FieldVariant, ArchiveAndXml) {
  KcFieldVariant seven;
  seven.SetInt(7);
  const Bytes record = Cat({{0x00, 0x01}, LE<int16_t>(6), LE<int32_t>(7)});
  EXPECT_EQ(gpk_test::Store([&](CArchive& ar) { seven.Serialize(ar); }), record);
  EXPECT_EQ(gpk_test::XmlBody([&](KcXMLArchive& ar) { seven.StoreXML(ar); }),
            "<TSK:arg><TSK:dataType>SFInt</TSK:dataType><TSK:value>7</TSK:value></TSK:arg>");

  // Every kind that makes a field stores it and reads back to the same bytes.
  for (const Row& row : Rows()) {
    KcFieldVariant variant = Variant(row.set);
    if (std::unique_ptr<KcField>(variant.CreateField()) == nullptr) continue;
    const Bytes stored = gpk_test::Store([&](CArchive& ar) { variant.Serialize(ar); });
    KcFieldVariant back;
    back.SetString(CString("before"));
    gpk_test::Load(stored, [&](CArchive& ar) { back.Serialize(ar); });
    EXPECT_EQ(gpk_test::Store([&](CArchive& ar) { back.Serialize(ar); }), stored) << row.what;
  }

  // An enumeration writes no field, so the reader keeps what it held.
  KcFieldVariant enumeration;
  enumeration.SetEnum(3);
  const Bytes none = gpk_test::Store([&](CArchive& ar) { enumeration.Serialize(ar); });
  EXPECT_EQ(none, Cat({{0x00, 0x01}, LE<int16_t>(-1)}));
  EXPECT_EQ(gpk_test::XmlBody([&](KcXMLArchive& ar) { enumeration.StoreXML(ar); }), "<TSK:arg/>");
  gpk_test::Load(none, [&](CArchive& ar) { seven.Serialize(ar); });
  int value = 0;
  EXPECT_TRUE(seven.GetInt(value));
  EXPECT_EQ(value, 7);
  EXPECT_EQ(seven.GetType(), SFInt);

  // Another version, or a type number that names no type, ends the load.
  for (const Bytes& bad : {Cat({{0x00, 0x02}, LE<int16_t>(6), LE<int32_t>(7)}),
                           Cat({{0x00, 0x01}, LE<int16_t>(11)})}) {
    bool raised = false;
    try {
      gpk_test::Load(bad, [&](CArchive& ar) { seven.Serialize(ar); });
    } catch (CUserException* e) {
      raised = true;
      e->Delete();
    }
    EXPECT_TRUE(raised);
  }
  gpk_test::ExpectArchiveException(Cat({{0x00, 0x01}, LE<int16_t>(6), Bytes{1, 2}}),
                                   CArchiveException::endOfFile,
                                   [&](CArchive& ar) { seven.Serialize(ar); });
  EXPECT_TRUE(seven.GetInt(value));
  EXPECT_EQ(value, 7);
}

TEST(FieldVector, HoldsTheFieldsItIsGiven) {
  KcSFInt a(1);
  KcMFString b;
  KcFieldVector vector;
  vector.SetFields(3, &a, &b);
  ASSERT_EQ(vector.GetCount(), 3);
  EXPECT_EQ(vector[0], &a);
  EXPECT_EQ(vector[1], &b);
  EXPECT_EQ(vector[2], nullptr);
  vector.SetFields(1, &b, &a);
  ASSERT_EQ(vector.GetCount(), 1);
  EXPECT_EQ(vector[0], &b);
}

TEST(FieldContainer, IgnoresSettings) {
  struct Container : KcFieldContainer {};
  Container container;
  KcFieldVariant value;
  EXPECT_FALSE(container.SetPropertyEx(nullptr, "Name", 1, value));
}

}  // namespace
