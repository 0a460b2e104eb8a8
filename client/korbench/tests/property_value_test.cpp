// Property values: their records byte by byte with the conversions of older
// records, constants parsed from text, the edits of numbers and flags, the
// statements and string trees they make, and damaged records.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "axl/stmts/property_stmts.h"
#include "client/korbench/props/property_value.h"
#include "client/korbench/tests/studio_test_support.h"
#include "gpk/props/field_variant.h"
#include "gpk/props/file_format_exception.h"

namespace KORVANE_FILE_NAMESPACE {

using namespace korbench_test;

// Borrows the value and writes its record through Store. Read below is the inverse, so the tests
// can compare whole records and then read the same bytes back.
Bytes Written(const KcPropertyValue* value) {
  return Store([&](CArchive& ar) { WritePropertyValue(ar, value); });
}

// ReadPropertyValue fills a raw pointer, and the unique_ptr takes it over only after the call
// returns. When reading throws, nothing is owned here yet, so the reader itself has to free
// whatever it had built.
std::unique_ptr<KcPropertyValue> Read(CArchive& ar) {
  KcPropertyValue* value = nullptr;
  ReadPropertyValue(ar, value);
  return std::unique_ptr<KcPropertyValue>(value);
}

// This overload lets a test pass a record as a braced byte list. The value is declared outside the
// lambda because it must outlive the archive that Load hands in.
std::unique_ptr<KcPropertyValue> Read(Bytes bytes) {
  std::unique_ptr<KcPropertyValue> value;
  Load(std::move(bytes), [&](CArchive& ar) { value = Read(ar); });
  return value;
}

const Bytes kTwoAndAHalf = korbench_test::LE(2.5);

// Words are stored low byte first: tag 0x0001, base version 0x0101, a length byte with the text,
// own version 0x0102, then the tree's record ending in the number. The untyped value has length 0.
TEST(PropertyValueRecord, NumericConstantKeepsTheTypedTextInTheBaseRecord) {
  KcNumericPropValue value(2.5);
  EXPECT_EQ(Written(&value), Cat({{0x01, 0x00, 0x01, 0x01, 0x00, 0x02, 0x01, 0xE8, 0x03, 0x00, 0x01, 0x00, 0x01},
                                  kTwoAndAHalf}));
  // Parsing replaces the length byte 0x00 with 0x03 and the three characters. All bytes after the
  // text stay the same, so the typed text and the number are stored independently.
  ASSERT_TRUE(value.ParseText("2.5"));
  const Bytes typed = Written(&value);
  EXPECT_EQ(typed, Cat({{0x01, 0x00, 0x01, 0x01, 0x03, '2', '.', '5', 0x02, 0x01, 0xE8, 0x03, 0x00, 0x01, 0x00,
                         0x01},
                        kTwoAndAHalf}));
  const auto read = Read(typed);
  ASSERT_NE(read, nullptr);
  EXPECT_EQ(read->GetType(), PropertyNumber);
  EXPECT_EQ(std::string(read->GetText()), "2.5");
  EXPECT_FALSE(read->IsFormula());
}

// The tag is 0 and the base record carries the rejected text "=1+" with length 3. After the own
// version 0x0102 come the two words, eight zero bytes in all.
TEST(PropertyValueRecord, InvalidValueKeepsItsTextAndTwoWords) {
  KcInvalidPropValue value("=1+");
  const Bytes bytes = Written(&value);
  EXPECT_EQ(bytes, (Bytes{0x00, 0x00, 0x01, 0x01, 0x03, '=', '1', '+', 0x02, 0x01, 0, 0, 0, 0, 0, 0, 0, 0}));
  const auto read = Read(bytes);
  EXPECT_EQ(std::string(read->GetText()), "=1+");
  // A value that could not be parsed makes no statement, so the null property info is harmless in
  // this call.
  EXPECT_EQ(read->CreateSetStatement("Rect1", nullptr), nullptr);
}

TEST(PropertyValueRecord, OlderRecordsAreConverted) {
  const Bytes lookupX = {0xEB, 0x03, 0x00, 0x01, 0x02, 0x01, 0x01, 'x'};
  const Bytes constantTwoAndAHalf = Cat({{0xE8, 0x03, 0x00, 0x01, 0x00, 0x01}, kTwoAndAHalf});
  // Each row mixes a base version with an own version. In the first row the base version 0x0100
  // has no text, the own version 0x0100 is followed by eight zero bytes, and then the counted "x"
  // reads back as "=x". The two numeric 0x0101 rows differ only in their tree: the lookup makes
  // "x" into "=x", while the constant leaves "x" alone. With no stored text at all, the text comes
  // from the constant, giving "2.5".
  const struct {
    const char* what;
    Bytes record;
    int type;
    const char* text;
    bool formula;
  } cases[] = {
      {"invalid 0x0100: the text follows the words and gains its =",
       Cat({{0x00, 0x00, 0x00, 0x01, 0x00, 0x01}, Bytes(8, 0), {0x01, 'x'}}), PropertyInvalid, "=x", false},
      {"invalid 0x0101 gains its = too",
       Cat({{0x00, 0x00, 0x01, 0x01, 0x01, 'y', 0x01, 0x01}, Bytes(8, 0)}), PropertyInvalid, "=y", false},
      {"numeric 0x0101 formula gains its =", Cat({{0x01, 0x00, 0x01, 0x01, 0x01, 'x', 0x01, 0x01}, lookupX}),
       PropertyNumber, "=x", true},
      {"numeric 0x0101 constant keeps its text",
       Cat({{0x01, 0x00, 0x01, 0x01, 0x01, 'x', 0x01, 0x01}, constantTwoAndAHalf}), PropertyNumber, "x", false},
      {"numeric 0x0100 base record has no text", Cat({{0x01, 0x00, 0x00, 0x01, 0x02, 0x01}, constantTwoAndAHalf}),
       PropertyNumber, "2.5", false},
      {"blob 0x0100 with text gains its =", {0x08, 0x00, 0x01, 0x01, 0x01, 'f', 0x00, 0x01, 0xFF, 0xFF},
       PropertyBinary, "=f", true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const auto read = Read(c.record);
    ASSERT_NE(read, nullptr);
    EXPECT_EQ(read->GetType(), c.type);
    EXPECT_EQ(std::string(read->GetText()), c.text);
    EXPECT_EQ(read->IsFormula(), c.formula);
  }
}

// Loading and saving such a record changes only its tag byte, from 0x0A to 0x09. The bytes after
// the tag come back as they were.
TEST(PropertyValueRecord, TagTenReadsAsAMultiPolygonAndIsWrittenAsNine) {
  const auto read = Read({0x0A, 0x00, 0x01, 0x01, 0x00, 0x00, 0x01, 0xFF, 0xFF});
  ASSERT_NE(read, nullptr);
  EXPECT_EQ(read->GetType(), PropertyPointSets);
  EXPECT_EQ(Written(read.get()), (Bytes{0x09, 0x00, 0x01, 0x01, 0x00, 0x00, 0x01, 0xFF, 0xFF}));
}

TEST(PropertyValueRecord, AnOlderPointFormulaWithoutTextBecomesAPointConstant) {
  // A point built from a tree counts as a formula even though both coordinates are constants. The
  // conversion below therefore has something to change.
  KcPointPropValue value(new KcPftnPoint(new KcNftnConstant(1.0), new KcNftnConstant(2.0)));
  ASSERT_TRUE(value.IsFormula());
  Bytes bytes = Written(&value);
  // The own part's version word follows the tag and the empty base record.
  ASSERT_EQ(bytes[5], 0x02);
  // Only the low byte changes, which turns version 0x0102 into 0x0101. The offset is 5 because the
  // tag takes two bytes, the base version two and the zero text length one. A text in the value
  // would move it.
  bytes[5] = 0x01;
  const auto read = Read(bytes);
  EXPECT_FALSE(read->IsFormula());
  EXPECT_EQ(std::string(read->GetText()), "(1, 2)");
}

TEST(PropertyValueRecord, UnknownTagsAndVersionsAreRefused) {
  int cause = 0;
  try {
    // Tag 6 is checked apart from the others because it must report the specific cause oldVersion,
    // not just fail.
    Read({0x06, 0x00});
  } catch (KcFileFormatException* e) {
    cause = e->GetCause();
  }
  EXPECT_EQ(cause, KcFileFormatException::oldVersion);

  // The first three records have tags outside the accepted set: 7, 12 and 0xFFFE. The last two
  // have a valid numeric tag but a version one too high: base 0x0102 where 0x0101 is current, and
  // own 0x0103 where 0x0102 is current.
  for (const Bytes& record : {Bytes{0x07, 0x00}, Bytes{0x0C, 0x00}, Bytes{0xFE, 0xFF},
                              Bytes{0x01, 0x00, 0x02, 0x01}, Bytes{0x01, 0x00, 0x01, 0x01, 0x00, 0x03, 0x01}})
    EXPECT_TRUE(IsRefused(record, [](CArchive& ar) { Read(ar); })) << record.size();
}

TEST(PropertyValueRecord, CutRecordsLeakNothing) {
  KcStringPropValue value(new KcSftnLookup("Query1.Name"));
  // With both a text and a lookup tree in the record, a cut can fall inside either part. The uncut
  // record is read at the end to show that the refusals come from the cutting.
  value.SetText("=Query1.Name");
  const Bytes whole = Written(&value);
  ExpectEveryCutRefused(whole, [](CArchive& ar) { Read(ar); });
  EXPECT_EQ(std::string(Read(whole)->GetText()), "=Query1.Name");
}

TEST(PropertyValueRecord, ValueListRoundTripsAndRefusesAnotherVersion) {
  KcPropertyValueDLP values;
  values.AddTail(new KcBooleanPropValue(true));
  values.AddTail(new KcInvalidPropValue("=("));
  const Bytes bytes = Store([&](CArchive& ar) { values.Serialize(ar); });
  // The list opens with its version word 0x0100 and then the count 2, also as a low-byte-first
  // word.
  EXPECT_EQ(Bytes(bytes.begin(), bytes.begin() + 4), (Bytes{0x00, 0x01, 0x02, 0x00}));
  KcPropertyValueDLP read;
  Load(bytes, [&](CArchive& ar) { read.Serialize(ar); });
  ASSERT_EQ(read.GetCount(), 2);
  EXPECT_EQ(std::string(read.GetTail()->GetText()), "=(");
  std::unique_ptr<KcPropertyValueDLP> copy(read.Clone());
  EXPECT_EQ(copy->GetCount(), 2);
  // The lists are emptied one by one, and each must hold values of its own. If Clone shared its
  // pointers, the next DeleteAll would delete the same values again.
  copy->DeleteAll();
  read.DeleteAll();
  values.DeleteAll();

  Bytes other = bytes;
  // This raises the list version from 0x0100 to 0x0101, and a newer version is refused just as an
  // unknown one is.
  other[0] = 0x01;
  EXPECT_TRUE(IsRefused(other, [&](CArchive& ar) { read.Serialize(ar); }));
}

TEST(PropertyValueText, ConstantsParseByType) {
  // A leading "=" is refused for a number but is plain content for a text. Trailing blanks are
  // accepted and kept, trailing letters are not, and "1e999" is refused because it exceeds the
  // range of a double. Type 6 and the invalid and binary types take no constant text.
  const struct {
    const char* text;
    int type;
    bool taken;
    const char* shown;
  } cases[] = {
      {"=1", PropertyNumber, false, ""},     {"=1", PropertyText, true, "=1"},
      {"3 ", PropertyNumber, true, "3 "},    {"3x", PropertyNumber, false, ""},
      {"1e999", PropertyNumber, false, ""},  {"", PropertyNumber, false, ""},
      {"t", PropertyBoolean, true, "t"},     {"TRUE", PropertyBoolean, true, "TRUE"},
      {"fAlSe", PropertyBoolean, true, "fAlSe"}, {"", PropertyBoolean, false, ""},
      {"yes", PropertyBoolean, false, ""},   {"(1,2)", PropertyPoint, true, "(1,2)"},
      {"1,2", PropertyPoint, false, ""},     {"abc", PropertyInvalid, false, ""},
      {"abc", PropertyBinary, false, ""},    {"abc", 6, false, ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.text) + " as " + std::to_string(c.type));
    std::unique_ptr<KcPropertyValue> value(CreatePropertyValueFromText(c.text, c.type));
    ASSERT_EQ(value != nullptr, c.taken);
    // For refused rows the null result is the whole expectation, so their shown column is not
    // used.
    if (value == nullptr) continue;
    EXPECT_EQ(value->GetType(), c.type);
    EXPECT_EQ(std::string(value->GetText()), c.shown);
    EXPECT_FALSE(value->IsFormula());
  }
  // A number keeps the text as typed; its tree writes the number its way.
  std::unique_ptr<KcPropertyValue> three(CreatePropertyValueFromText("3.50 ", PropertyNumber));
  CString formula;
  ASSERT_TRUE(three->GetFormulaText(formula));
  EXPECT_EQ(std::string(formula), "3.5");
}

// Constants are changed in place and get a new text, 250 / 100 becoming "2.5". Formulas get an
// operator node wrapped around their tree. A zero divisor or a value without a tree is refused,
// and the refused 250 keeps its text.
TEST(PropertyValueEdits, DivideByAndNegate) {
  KcNumericPropValue number(250.0);
  number.SetText("250");
  EXPECT_FALSE(number.DivideBy(0));
  EXPECT_EQ(std::string(number.GetText()), "250");
  ASSERT_TRUE(number.DivideBy(100));
  EXPECT_EQ(std::string(number.GetText()), "2.5");
  EXPECT_FALSE(number.IsFormula());

  KcNumericPropValue formula(new KcNftnLookup("Query1.Share"));
  ASSERT_TRUE(formula.DivideBy(100));
  const auto* division = dynamic_cast<const KcNftnBinaryOp*>(formula.GetFunction());
  ASSERT_NE(division, nullptr);
  EXPECT_EQ(division->GetOperator(), KcNftnBinaryOp::Divide);
  EXPECT_FALSE(KcNumericPropValue().DivideBy(2));

  KcBooleanPropValue flag(true);
  flag.SetText("T");
  ASSERT_TRUE(flag.Negate());
  EXPECT_NE(std::string(flag.GetText()), "T");
  EXPECT_FALSE(dynamic_cast<const KcBftnConstant*>(flag.GetFunction())->GetValue());

  // Negating twice leaves two nested negate nodes, since the edit does not simplify the tree.
  KcBooleanPropValue test(new KcBftnLookup("Query1.Done"));
  ASSERT_TRUE(test.Negate());
  ASSERT_TRUE(test.Negate());
  const auto* outer = dynamic_cast<const KcBftnNegateOp*>(test.GetFunction());
  ASSERT_NE(outer, nullptr);
  EXPECT_NE(dynamic_cast<const KcBftnNegateOp*>(outer->GetOperand()), nullptr);
  EXPECT_FALSE(KcBooleanPropValue().Negate());
}

TEST(PropertyValueStatements, EachTypeMakesItsSetStatement) {
  // All rows share this one float property. The statement's data type is therefore expected to be
  // SFFloat even for strings and points, as it comes from the property info and not from the
  // value.
  const InfoHolder width(new KcPropertyInfo("Width", kWidth, SFFloat, VT_R8));
  const KcPropertyInfo& info = *width.info;
  KcWPointArray points;
  points.Add(KcWPoint(1, 2));
  // A statement of -1 means that none is made, which holds for an invalid text and for a number
  // without a tree. Null point sets and null string lists still make their statement. The casts on
  // nullptr select the constructor.
  const struct {
    std::unique_ptr<KcPropertyValue> value;
    int statement;
  } cases[] = {
      {std::make_unique<KcNumericPropValue>(1.0), KcAxlStmt::SetNumericProperty},
      {std::make_unique<KcStringPropValue>("a"), KcAxlStmt::SetStringProperty},
      {std::make_unique<KcBooleanPropValue>(false), KcAxlStmt::SetBooleanProperty},
      {std::make_unique<KcPointPropValue>(KcWPoint(1, 2)), KcAxlStmt::SetPointProperty},
      {std::make_unique<KcVerticesPropValue>(&points), KcAxlStmt::SetVerticesProperty},
      {std::make_unique<KcBlobPropValue>(new KcBlobFtnLookup("Query1.Image")), KcAxlStmt::SetBlobProperty},
      {std::make_unique<KcMultiPolyPropValue>(static_cast<const KcWPointArrayDLP*>(nullptr)), KcAxlStmt::SetMultiPolyProperty},
      {std::make_unique<KcStringListPropValue>(static_cast<const KcStringDLP*>(nullptr)), KcAxlStmt::SetStringListProperty},
      {std::make_unique<KcInvalidPropValue>("=("), -1},
      {std::make_unique<KcNumericPropValue>(), -1},
  };
  for (const auto& c : cases) {
    std::unique_ptr<KcAxlStmt> statement(c.value->CreateSetStatement("Rect1", &info));
    SCOPED_TRACE(c.statement);
    if (c.statement < 0) {
      EXPECT_EQ(statement, nullptr);
      continue;
    }
    ASSERT_NE(statement, nullptr);
    EXPECT_EQ(statement->GetType(), c.statement);
    const auto* setting = static_cast<const KcStmtSetProperty*>(statement.get());
    EXPECT_EQ(std::string(setting->GetObjectId()), "Rect1");
    EXPECT_EQ(setting->GetDispId()->GetDispId(), kWidth);
    EXPECT_EQ(setting->GetDataType(), SFFloat);
  }
}

TEST(PropertyValueStatements, StringTreesAndConstantEvaluation) {
  // The value is a temporary that is gone after this line, so the returned tree must be
  // independent of it and belongs to the caller.
  std::unique_ptr<KcSftn> text(KcNumericPropValue(4.0).CreateStringFunction());
  ASSERT_NE(dynamic_cast<KcSftnNumToStr*>(text.get()), nullptr);
  std::unique_ptr<KcSftn> copy(KcStringPropValue("a").CreateStringFunction());
  EXPECT_NE(dynamic_cast<KcSftnConstant*>(copy.get()), nullptr);
  EXPECT_EQ(KcBlobPropValue().CreateStringFunction(), nullptr);
  EXPECT_EQ(KcInvalidPropValue("=x").CreateStringFunction(), nullptr);

  // The tree 1 + 2 has no lookups and evaluates to 3 without any data. The lookup trees further
  // down cannot be evaluated this way.
  KcNumericPropValue sum(new KcNftnBinaryOp(KcNftnBinaryOp::Add, new KcNftnConstant(1.0), new KcNftnConstant(2.0)));
  KcFieldVariant result;
  ASSERT_TRUE(sum.EvaluateConstant(&result));
  double number = 0;
  ASSERT_TRUE(result.GetFloat(number));
  EXPECT_EQ(number, 3.0);
  CString shown;
  ASSERT_TRUE(sum.GetValueText(nullptr, shown));
  EXPECT_EQ(std::string(shown), "3");
  EXPECT_FALSE(KcNumericPropValue(new KcNftnLookup("Query1.Price")).EvaluateConstant(&result));
  EXPECT_TRUE(KcNumericPropValue(new KcNftnLookup("Query1.Price")).ContainsLookupFunction());

  // A value takes only a tree of its family.
  KcStringPropValue name("x");
  auto* number3 = new KcNftnConstant(3.0);
  // A refused tree stays with the caller, which is why it is deleted here. An accepted one would
  // belong to the value.
  EXPECT_FALSE(name.SetFunction(number3));
  delete number3;
  // The value class is chosen from the tree's family, here boolean, and the new value takes over
  // the tree.
  std::unique_ptr<KcPropertyValue> made(CreatePropertyValueForFunction(new KcBftnConstant(true)));
  ASSERT_NE(made, nullptr);
  EXPECT_EQ(made->GetType(), PropertyBoolean);
}

}  // namespace KORVANE_FILE_NAMESPACE
