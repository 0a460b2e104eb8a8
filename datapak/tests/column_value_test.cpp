/*
 * Tests column values of each kind (null, string, blob, nested row, raw bytes) and the exact
 * number text they rely on. Values are filled through setters or from database variants, then
 * checked by their printable text, their number and the bytes of their record. Number text is held
 * against strtod and to_chars, with fixed cases and with random numbers from a fixed seed. Tests
 * that create temporary files point the shared temporary file object at their own folder before
 * they create any value, so leftover files can be seen.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <functional>
#include <limits>
#include <random>
#include <string>
#include <vector>

#include "datapak/blob.h"
#include "datapak/column_value.h"
#include "datapak/crt_number.h"
#include "datapak/data_locale.h"
#include "datapak/db_variant.h"
#include "datapak/row.h"
#include "datapak/row_info.h"
#include "datapak/temp_file.h"
#include "datapak/tests/allocation_probe.h"
#include "datapak/tests/result_data_test_support.h"

namespace KORVANE_FILE_NAMESPACE {

using datapak_test::AsString;
using datapak_test::Bytes;
using datapak_test::Cat;
using datapak_test::LE;
using datapak_test::Text;

// One reference to a value, released when the test ends.
class Value {
 public:
  Value() : m_value(new KcColumnValue()) {}
  ~Value() { m_value->Release(); }
  // A copy would release the same reference twice, so copying is ruled out.
  Value(const Value&) = delete;
  Value& operator=(const Value&) = delete;
  KcColumnValue* operator->() const { return m_value; }
  KcColumnValue* get() const { return m_value; }

 private:
  KcColumnValue* m_value;
};

// Serialize is one non-const method for both directions, which is why the const has to be cast
// away even though this archive only stores.
Bytes Record(const KcColumnValue* value) {
  return datapak_test::Store([&](CArchive& ar) { const_cast<KcColumnValue*>(value)->Serialize(ar); });
}

void ReadRecord(const Bytes& bytes, KcColumnValue* value) {
  datapak_test::Load(bytes, [&](CArchive& ar) { value->Serialize(ar); });
}

// Temporary files go to the test's own folder.
class ValueTestFolder : public datapak_test::ScopedTestFolder {
 public:
  // The path is set on a shared instance, not per value. Declare the folder before the values of a
  // test: locals are destroyed in reverse order, so blobs drop their files while the folder still
  // exists.
  ValueTestFolder() { EXPECT_TRUE(KcTempFile::GetInstance()->SetTempFilePath(Path().c_str())); }
};

TEST(ColumnValue, StringValueKeepsItsSubTypeAfterTheText) {
  Value value;
  value->SetStringValue("abc");
  ASSERT_NE(value->GetStringValue(), nullptr);
  // The held string is the text, a zero byte and a byte for the sub type. The explicit length 5 is
  // needed because the literal would otherwise end at the zero. GetValue below returns only the
  // part before it.
  EXPECT_EQ(AsString(*value->GetStringValue()), std::string("abc\0\x08", 5));
  CString text;
  EXPECT_TRUE(value->GetValue(text));
  EXPECT_EQ(AsString(text), "abc");
  KcColumnValue::KeStringSubType subType{};
  CString binary;
  EXPECT_TRUE(value->GetStringSubType(&subType, &binary));
  EXPECT_EQ(subType, KcColumnValue::eText);
  EXPECT_EQ(AsString(binary), "abc");
}

// One variant with the text it should print and the number its binary form should give.
struct VariantCase {
  const char* name;
  std::function<void(CDBVariant&)> fill;
  std::string printable;
  double number;
};

TEST(ColumnValue, DatabaseVariantsKeepTheirBinaryForm) {
  const VariantCase cases[] = {
      {"long", [](CDBVariant& v) { v.m_dwType = DBVT_LONG, v.m_lVal = 42; }, "42", 42},
      {"short", [](CDBVariant& v) { v.m_dwType = DBVT_SHORT, v.m_iVal = -7; }, "-7", -7},
      {"bool", [](CDBVariant& v) { v.m_dwType = DBVT_BOOL, v.m_boolVal = TRUE; }, "t", 1},
      {"double", [](CDBVariant& v) { v.m_dwType = DBVT_DOUBLE, v.m_dblVal = 1234567.0; }, "1234567", 1234567.0},
      {"single", [](CDBVariant& v) { v.m_dwType = DBVT_SINGLE, v.m_fltVal = 0.25f; }, "0.25", 0.25},
      {"date",
       [](CDBVariant& v) {
         // Dates turn into days counted from 30 December 1899, which makes 5 July 2004 day 38173.
         v.m_dwType = DBVT_DATE;
         v.m_pdate = new TIMESTAMP_STRUCT{2004, 7, 5, 0, 0, 0, 0};
       },
       "7/5/2004", 38173},
      {"time of day",
       [](CDBVariant& v) {
         // 18:00 adds 0.75 of a day. The fraction 500 counts as half a second, 0.5 / 86400 or
         // about 5.8e-6 of a day, far more than the tolerance of 1e-9 used below. The printed text
         // leaves the time out.
         v.m_dwType = DBVT_DATE;
         v.m_pdate = new TIMESTAMP_STRUCT{2004, 7, 5, 18, 0, 0, 500};
       },
       "7/5/2004", 38173.75 + 0.5 / 86400},
  };
  // A locale that reads nothing would fail every parse: the numbers above come
  // from the binary forms.
  datapak_test::ScopedTestFolder folder;
  for (const VariantCase& c : cases) {
    CDBVariant variant;
    c.fill(variant);
    Value value;
    value->SetDBVariant(variant);
    EXPECT_EQ(AsString(value->GetPrintableValue()), c.printable) << c.name;
    double number = 0;
    EXPECT_TRUE(value->GetFloatValue(number, nullptr)) << c.name;
    EXPECT_NEAR(number, c.number, 1e-9) << c.name;
  }
}

// Reals keep every digit: their text reads back to the same number, so a
// value that crossed a record (which keeps the text alone) is still it.
TEST(ColumnValue, RealsKeepTheirValueThroughTheirText) {
  // The expected texts also fix the layout: exponents have at least three digits, and 1e6 takes
  // the exponent form although 1234567 in the test above does not. NaN and the infinities are
  // spelled out as words.
  const double inf = std::numeric_limits<double>::infinity();
  const struct {
    double number;
    const char* text;
  } doubles[] = {
      {100029.5, "100029.5"},
      {123456789.123, "123456789.123"},
      {1e300, "1e+300"},
      {5e-324, "5e-324"},
      {-0.0, "-0"},
      {0.25, "0.25"},
      {1e6, "1e+006"},
      {0.1 + 0.2, "0.30000000000000004"},
      {-1.7976931348623157e308, "-1.7976931348623157e+308"},
      {0.000123456789, "0.000123456789"},
      {std::numeric_limits<double>::quiet_NaN(), "NaN"},
      {inf, "Infinity"},
      {-inf, "-Infinity"},
  };
  for (const auto& c : doubles) {
    CDBVariant variant;
    variant.m_dwType = DBVT_DOUBLE;
    variant.m_dblVal = c.number;
    Value written;
    written->SetDBVariant(variant);
    EXPECT_EQ(AsString(written->GetPrintableValue()), c.text);
    Value read;
    // Writing and reading back drops the binary form, so the number below can only come from
    // parsing the text.
    ReadRecord(Record(written.get()), read.get());
    EXPECT_EQ(AsString(*read->GetStringValue()), c.text);
    double number = 0;
    ASSERT_TRUE(read->GetFloatValue(number, nullptr)) << c.text;
    // NaN is unequal to itself and needs its own check. In the other branch the sign is compared
    // separately, because -0.0 == 0.0 holds and would hide a lost minus.
    if (std::isnan(c.number)) {
      EXPECT_TRUE(std::isnan(number));
    } else {
      EXPECT_EQ(number, c.number) << c.text;
      EXPECT_EQ(std::signbit(number), std::signbit(c.number)) << c.text;
    }
  }
  // Singles are written to read back as the same single, not as the double
  // they widen to.
  const struct {
    // Some literals are rounded before the test starts. Singles step by 2 above 2^24, so 16777217
    // is held as 16777216. 123456789 is held as 123456792, and the eight digits 1.2345679e+008 are
    // enough to find it again.
    float number;
    const char* text;
  } singles[] = {{0.1f, "0.1"}, {123456789.0f, "1.2345679e+008"}, {16777217.0f, "16777216"}, {3.4028235e38f, "3.4028235e+038"}};
  for (const auto& c : singles) {
    CDBVariant variant;
    variant.m_dwType = DBVT_SINGLE;
    variant.m_fltVal = c.number;
    Value written;
    written->SetDBVariant(variant);
    EXPECT_EQ(AsString(written->GetPrintableValue()), c.text);
    double number = 0;
    ASSERT_TRUE(written->GetFloatValue(number, nullptr));
    EXPECT_EQ(static_cast<float>(std::strtod(c.text, nullptr)), c.number) << c.text;
  }
}

// Numbers of a few decimals (amounts, coordinates) take a shorter road to
// their text than other doubles; both must give the shortest digits that read
// back, as std::to_chars finds them, and the same exponent.
TEST(ColumnValue, RealsOfFewDecimalsGetTheShortestDigits) {
  // Digits without the point and the decimal exponent of a number's text.
  const auto digitsAndExponent = [](std::string_view text) {
    std::string digits;
    size_t at = text[0] == '-' ? 1 : 0;
    int point = -1;
    int exponent = 0;
    for (; at < text.size() && text[at] != 'e'; ++at) {
      if (text[at] == '.')
        point = static_cast<int>(digits.size());
      else
        digits += text[at];
    }
    if (at < text.size()) exponent = std::atoi(std::string(text.substr(at + 1)).c_str());
    if (point < 0) point = static_cast<int>(digits.size());
    // Leading zeros are not significant. The min keeps one digit when all of them are zero, where
    // the search finds nothing.
    const size_t lead = std::min(digits.find_first_not_of('0'), digits.size() - 1);
    // Makes the exponent that of the first significant digit. "-0.005" gives digits 0005 with the
    // point after one digit and three leading zeros: 1 - 1 - 3 = -3, so "5e-3". "1e+006" gives
    // "1e6".
    exponent += point - 1 - static_cast<int>(lead);
    digits.erase(0, lead);
    while (digits.size() > 1 && digits.back() == '0') digits.pop_back();
    return digits + "e" + std::to_string(exponent);
  };
  // Hand-picked edges: the step from 15 to 16 digits at 1e15, the next double after 1, and
  // 4503599627370495.5, the last double below 2^52, where the spacing is one half.
  std::vector<double> numbers = {0.1 + 0.2, 9.9999999999999995, 999999999999999.0, 1e15, 0.0001, 0.00012,
                                 123456789012345.6, 12345678901234.56, 0.1, 2.675, 1.0000000000000002,
                                 5e-5, 4503599627370495.5, 42.17, -3.5, 100, 1e14 + 0.5};
  // The fixed seed gives the same numbers on every run, so a failure can be repeated.
  std::mt19937_64 random(53);
  for (int n = 0; n < 20000; ++n) {
    // A decimal of 1 to 17 digits with 0 to 16 decimals, and a double of any bits.
    const int digits = 1 + static_cast<int>(random() % 17);
    const int decimals = static_cast<int>(random() % 17);
    const auto whole = static_cast<double>(random() % static_cast<uint64_t>(std::pow(10.0, digits)));
    // The decimal is put together as text and parsed in one step: 12345 with 3 decimals becomes
    // "12345e-3", the double nearest to 12.345.
    numbers.push_back(std::strtod((std::to_string(static_cast<uint64_t>(whole)) + "e-" + std::to_string(decimals)).c_str(),
                                  nullptr));
    uint64_t bits = random();
    double any = 0;
    std::memcpy(&any, &bits, sizeof any);
    // Random bits can also form an infinity or a NaN, which have no digits to compare.
    if (std::isfinite(any)) numbers.push_back(any);
  }
  for (const double number : numbers) {
    if (number == 0) continue;
    char text[korvane::kExactNumberChars];
    const std::string_view written(text, korvane::WriteExactNumber(number, text));
    char shortest[korvane::kExactNumberChars];
    // Scientific format lays the digits out differently from the text under test, so both sides go
    // through digitsAndExponent before they are compared.
    const char* end = std::to_chars(shortest, shortest + sizeof shortest, number, std::chars_format::scientific).ptr;
    EXPECT_EQ(digitsAndExponent(written), digitsAndExponent(std::string_view(shortest, end - shortest)))
        << written << " " << std::string_view(shortest, end - shortest);
    // strtod needs a terminated string, and the view carries only a length, hence the copy.
    EXPECT_EQ(std::strtod(std::string(written).c_str(), nullptr), number) << written;
  }
}

// A driver's text of a double reads as strtod reads it and gives the text
// ExactNumberText gives, whichever road it takes (15 digits and less
// without strtod, more with it); past the largest double it stays finite.
TEST(ColumnValue, DriverTextsOfRealsReadAsTheirDoubleAndItsText) {
  const double largest = std::numeric_limits<double>::max();
  // Drivers that print 15 digits round the largest double up to 1.79769313486232e+308. That lies
  // beyond the range, where strtod gives infinity, so the reader has to bring it back to the
  // largest double with the right sign.
  const struct {
    const char* text;
    double value;
    const char* shown;
  } kCases[] = {
      {"37.45", 37.45, "37.45"},
      {"-0.0050", -0.005, "-0.005"},
      {"1000000", 1e6, "1e+006"},
      {"123456", 123456, "123456"},
      {".5", 0.5, "0.5"},
      {"5.", 5, "5"},
      {"0", 0, "0"},
      {"-0", -0.0, "-0"},
      {"1e+300", 1e300, "1e+300"},
      {"4.94065645841247e-324", 5e-324, "5e-324"},
      {"0.30000000000000004", 0.30000000000000004, "0.30000000000000004"},
      {"1.79769313486232e+308", largest, "1.7976931348623157e+308"},
      {"-1.79769313486232e+308", -largest, "-1.7976931348623157e+308"},
      {"Inf", std::numeric_limits<double>::infinity(), "Infinity"},
      {"-Infinity", -std::numeric_limits<double>::infinity(), "-Infinity"},
  };
  for (const auto& c : kCases) {
    double value = 0;
    char shown[korvane::kExactNumberChars];
    size_t length = 0;
    ASSERT_TRUE(korvane::ReadExactNumber(c.text, value, shown, length)) << c.text;
    // Comparing the bytes also tells -0 from 0, which == would not.
    EXPECT_EQ(std::memcmp(&value, &c.value, sizeof value), 0) << c.text;
    EXPECT_EQ(std::string_view(shown, length), c.shown) << c.text;
  }
  double value = 0;
  char shown[korvane::kExactNumberChars];
  size_t length = 0;
  // NaN has many bit patterns, so it cannot go through the byte comparison above.
  ASSERT_TRUE(korvane::ReadExactNumber("NaN", value, shown, length));
  EXPECT_TRUE(std::isnan(value));
  // The whole text has to be a number. A leading blank, hexadecimal, a bare exponent mark and
  // trailing letters are refused, although strtod would accept some of these or stop part of the
  // way through.
  for (const char* text : {"", "-", "abc", "1e", "1.2.3", "12x", " 1", "0x10", "."})
    EXPECT_FALSE(korvane::ReadExactNumber(text, value, shown, length)) << text;

  // Fifteen digits and less take no copy of the text for strtod.
  if (datapak_test::AllocationProbe::Available()) {
    for (const auto& [text, copied] : {std::pair{"1234567.891234", false}, {"0.30000000000000004", true}}) {
      // The probe lives for one pass of the loop, so it sees the allocations of that read. The
      // first text has 13 digits and must cause none; the second has 17 and must cause at least
      // one.
      datapak_test::AllocationProbe probe;
      ASSERT_TRUE(korvane::ReadExactNumber(text, value, shown, length));
      EXPECT_EQ(probe.Largest() > 0, copied) << text;
    }
  }

  std::mt19937_64 random(90);
  for (int n = 0; n < 50000; ++n) {
    char text[40];
    const int digits = 1 + static_cast<int>(random() % 17);
    const double mantissa = static_cast<double>(random() % 1000000000000000000ull) / 1e18;
    // A fraction below 1 is scaled by 10^-30 to 10^29 and printed with 1 to 17 digits, so both the
    // short and the long road are taken, with and without an exponent.
    std::snprintf(text, sizeof text, "%.*g", digits, mantissa * std::pow(10.0, static_cast<int>(random() % 60) - 30));
    // The expected number is parsed from the printed text, not taken from the number before
    // printing, which may have lost digits.
    const double expected = std::strtod(text, nullptr);
    ASSERT_TRUE(korvane::ReadExactNumber(text, value, shown, length)) << text;
    ASSERT_EQ(std::memcmp(&value, &expected, sizeof value), 0) << text;
    ASSERT_EQ(std::string_view(shown, length), korvane::ExactNumberText(expected)) << text;
  }
}

TEST(ColumnValue, VariantTextWithAZeroInsideBecomesRawData) {
  CDBVariant variant;
  variant.m_dwType = DBVT_STRING;
  // The length 5 carries the zero byte into the string. A zero would end the text form early, so
  // the value switches to raw bytes, and its printable text stops at the zero.
  variant.m_pstring = new CString(std::string("ab\0cd", 5));
  Value value;
  value->SetDBVariant(variant);
  EXPECT_EQ(value->GetType(), KcColumnValue::eRawType);
  EXPECT_EQ(AsString(value->GetPrintableValue()), "RAWDATA('ab')");

  CDBVariant binary;
  binary.m_dwType = DBVT_BINARY;
  value->SetStringValue("kept");
  // A binary variant changes nothing: the value keeps the text it had. A variant left at its
  // default does change it and makes it null.
  value->SetDBVariant(binary);
  CString text;
  EXPECT_TRUE(value->GetValue(text));
  EXPECT_EQ(AsString(text), "kept");

  CDBVariant null;
  value->SetDBVariant(null);
  EXPECT_TRUE(value->IsNull());
}

TEST(ColumnValue, TextReadsAsANumberOnlyWhenNothingButBlanksFollow) {
  // Blanks are accepted on both sides, unlike in ReadExactNumber. "inf" is not read here, though
  // the "Infinity" that a value writes for itself is.
  struct Case {
    const char* text;
    bool read;
    double number;
  } cases[] = {{"12.5", true, 12.5}, {"12.5 ", true, 12.5}, {" -3e2\t", true, -300},
               {"12.5x", false, 0},  {"", false, 0},        {"inf", false, 0}};
  for (const Case& c : cases) {
    Value value;
    value->SetStringValue(c.text);
    double number = 0;
    EXPECT_EQ(value->GetFloatValue(number, nullptr), c.read) << c.text;
    if (c.read) {
      EXPECT_DOUBLE_EQ(number, c.number) << c.text;
    }
  }
}

TEST(ColumnValue, RawBytesPrintTheirFirst255Bytes) {
  Value value;
  // Only the printable text is cut, at 255 bytes; the value itself still holds all 300.
  const std::string bytes(300, 'r');
  value->SetRawData(bytes.data(), 300);
  EXPECT_EQ(AsString(value->GetPrintableValue()), "RAWDATA('" + std::string(255, 'r') + "')");
  const char* held = nullptr;
  LONG count = 0;
  EXPECT_TRUE(value->GetRawData(&held, &count));
  EXPECT_EQ(count, 300);

  // A negative count holds nothing and reports no bytes.
  value->SetRawData(bytes.data(), -5);
  EXPECT_TRUE(value->GetRawData(&held, &count));
  EXPECT_EQ(count, 0);

  bool raised = false;
  try {
    // A null pointer with a positive count raises the memory exception, so callers must not pass a
    // count without bytes.
    value->SetRawData(nullptr, 4);
  } catch (CMemoryException* e) {
    raised = true;
    e->Delete();
  }
  EXPECT_TRUE(raised);
}

// A row of string values over a layout of as many columns.
KcRow* RowOf(std::initializer_list<const char*> texts) {
  KcRowInfo* layout = new KcRowInfo();
  layout->SetColumnCount(static_cast<int>(texts.size()));
  KcRow* row = new KcRow();
  row->SetRowInfo(layout);
  // Gives up the creator's reference; from here on the layout is left to the row. The row itself
  // is returned with one reference that the caller has to release.
  layout->Release();
  int index = 0;
  for (const char* text : texts) row->GetColumnValue(index++)->SetStringValue(text);
  return row;
}

TEST(ColumnValue, NestedRowPrintsItsValuesInQuotes) {
  datapak_test::ScopedTestFolder folder;
  Value value;
  KcRow* row = RowOf({"1", "a"});
  value->SetRow(row);
  // The value keeps its own reference, so the row can be released before it is printed.
  row->Release();
  EXPECT_EQ(AsString(value->GetPrintableValue()), "ROW('1', 'a')");
}

TEST(ColumnValue, RecordsByKind) {
  ValueTestFolder folder;
  Value null;
  // A record starts with version 0x0200, low byte first, and then a byte for the kind: 0 null, 1
  // string, 2 blob, 3 row, 4 raw bytes.
  EXPECT_EQ(Record(null.get()), (Bytes{0x00, 0x02, 0x00}));

  Value text;
  text->SetStringValue("abc");
  // The zero and the sub type byte that follow the text in memory are not written, and the length
  // 3 does not count them.
  EXPECT_EQ(Record(text.get()), Cat({{0x00, 0x02, 0x01, 0x03}, Text("abc")}));

  Value raw;
  raw->SetRawData("x\0z", 3);
  // Raw bytes have a 32-bit count in front, so a zero among them is kept.
  EXPECT_EQ(Record(raw.get()), Cat({{0x00, 0x02, 0x04}, LE<int32_t>(3), {'x', 0, 'z'}}));

  Value noBlob;
  // The size 0xFFFFFFFF stands for "no blob". The value stays of the blob kind and writes the same
  // mark again, so this state is not turned into null.
  ReadRecord({0x00, 0x02, 0x02, 0xFF, 0xFF, 0xFF, 0xFF}, noBlob.get());
  EXPECT_EQ(noBlob->GetType(), KcColumnValue::eBlobType);
  EXPECT_EQ(Record(noBlob.get()), (Bytes{0x00, 0x02, 0x02, 0xFF, 0xFF, 0xFF, 0xFF}));

  Value nested;
  KcRow* row = RowOf({"q"});
  nested->SetRow(row);
  row->Release();
  // After the kind comes 1 for "row present", then the row's version, a 32-bit column count and
  // one full value record per column. With 0 in place of the 1 nothing follows, as in the last
  // case of this test.
  EXPECT_EQ(Record(nested.get()),
            Cat({{0x00, 0x02, 0x03, 0x01}, {0x00, 0x02}, LE<int32_t>(1), {0x00, 0x02, 0x01, 0x01, 'q'}}));
  Value noRow;
  ReadRecord({0x00, 0x02, 0x03, 0x00}, noRow.get());
  EXPECT_EQ(noRow->GetType(), KcColumnValue::eRowType);
  EXPECT_EQ(noRow->GetRow(), nullptr);
}

TEST(ColumnValue, StringsReadAsUtf8FromEitherStringForm) {
  // Lengths below 255 take one byte; 0xFF announces a 16-bit length, as in the case of 300. The
  // 16-bit value 0xFFFE is no length but marks UTF-16, and the count after it is in 16-bit units:
  // 2 for "h" and "é".
  struct Case {
    Bytes payload;
    std::string text;
  } cases[] = {
      {{0x02, 'h', 'i'}, "hi"},
      {{0xFF, 0xFE, 0xFF, 0x02, 'h', 0x00, 0xE9, 0x00}, "h\xC3\xA9"},  // the marked UTF-16 form
      {{0x03, 'a', 0xFF, 'b'}, "a\xEF\xBF\xBD" "b"},                  // not UTF-8
      {{0x03, 'a', 0x00, 'b'}, "a"},                                    // cut at a zero byte
      {Cat({{0xFF}, LE<uint16_t>(300), Bytes(300, 'x')}), std::string(300, 'x')},
  };
  for (const Case& c : cases) {
    Value value;
    ReadRecord(Cat({{0x00, 0x02, 0x01}, c.payload}), value.get());
    CString text;
    EXPECT_TRUE(value->GetValue(text));
    EXPECT_EQ(AsString(text), c.text);
  }
  Value invalid;
  // Invalid bytes are replaced on writing too. The byte 0xFF becomes the three bytes of U+FFFD, so
  // the stored length is 4 rather than 2.
  invalid->SetStringValue("a\xFF");
  EXPECT_EQ(Record(invalid.get()), Cat({{0x00, 0x02, 0x01, 0x04, 'a'}, {0xEF, 0xBF, 0xBD}}));
}

TEST(ColumnValue, StringReadBackHasItsTextOnly) {
  CDBVariant variant;
  variant.m_dwType = DBVT_DOUBLE;
  variant.m_dblVal = 2.5;
  Value written;
  written->SetDBVariant(variant);
  Value read;
  ReadRecord(Record(written.get()), read.get());
  EXPECT_EQ(AsString(*read->GetStringValue()), "2.5");
  // The sub type does not pass through the record, so a value that was read has none to report.
  // The number below comes from its text.
  EXPECT_FALSE(read->GetStringSubType(nullptr, nullptr));
  double number = 0;
  EXPECT_TRUE(read->GetFloatValue(number, nullptr));
  EXPECT_DOUBLE_EQ(number, 2.5);
  EXPECT_EQ(read->GetDataLocale(), nullptr);
}

TEST(ColumnValue, BlobBytesTravelInTheRecordAndLandInANewTemporaryFile) {
  ValueTestFolder folder;
  const std::string bytes("hello\0world", 11);
  KcBlob* blob = KcBlob::CreateBlob(folder.File("source.bin").c_str(), CString(bytes), false, false);
  ASSERT_NE(blob, nullptr);
  Value written;
  written->SetBlob("source.bin", blob);
  blob->Release();
  EXPECT_EQ(AsString(written->GetPrintableValue()), "BLOB('source.bin')");  // holds a zero byte

  const Bytes record = Record(written.get());
  // The size 11 and the bytes of the file come first, then the printable text as a string of 18
  // characters. The file's path is not part of the record.
  EXPECT_EQ(record, Cat({{0x00, 0x02, 0x02}, LE<uint32_t>(11), Text(bytes), {18},
                         Text("BLOB('source.bin')")}));
  std::string copy;
  {
    // The inner scope ends this value before the check that its file is gone; the file name is
    // copied out first because the blob goes with the value.
    Value read;
    ReadRecord(record, read.get());
    ASSERT_NE(read->GetBlob(), nullptr);
    copy = AsString(read->GetBlob()->GetFileName());
    EXPECT_NE(copy, folder.File("source.bin"));
    CString contents;
    EXPECT_TRUE(read->GetBlob()->GetFileContents(contents, nullptr));
    EXPECT_EQ(AsString(contents), bytes);
  }
  EXPECT_FALSE(std::filesystem::exists(copy));  // the read blob owned its file

  // Contents without a zero byte are shown as they are, and the name given to SetBlob does not
  // appear.
  KcBlob* printable = KcBlob::CreateTempBlob("plain text", false);
  Value shown;
  shown->SetBlob("x", printable);
  printable->Release();
  EXPECT_EQ(AsString(shown->GetPrintableValue()), "plain text");
}

// No case expects Other, so an exception of an unplanned class shows up as a mismatch.
enum class Failure { None, User, Archive, Other };

Failure ReadFailure(const Bytes& bytes) {
  Value value;
  // The two specific classes are caught before their base CException, which would otherwise take
  // them all. The value is released on each way out, so files left behind by a failed read can be
  // looked for afterwards.
  try {
    ReadRecord(bytes, value.get());
  } catch (CUserException* e) {
    e->Delete();
    return Failure::User;
  } catch (CArchiveException* e) {
    e->Delete();
    return Failure::Archive;
  } catch (CException* e) {
    e->Delete();
    return Failure::Other;
  }
  return Failure::None;
}

Bytes NestedRows(int depth) {
  // One level is 10 bytes: a value of the row kind that is present, the row's version and a column
  // count of 1. The next level is that single column, so levels are simply strung together, and a
  // null value ends the chain.
  const Bytes level = Cat({{0x00, 0x02, 0x03, 0x01, 0x00, 0x02}, LE<int32_t>(1)});
  Bytes bytes;
  for (int at = 0; at < depth; ++at) bytes.insert(bytes.end(), level.begin(), level.end());
  return Cat({bytes, {0x00, 0x02, 0x00}});
}

TEST(ColumnValue, DamagedRecordsFailAndLeaveNoFiles) {
  ValueTestFolder folder;
  struct Case {
    Bytes bytes;
    Failure failure;
  } cases[] = {
      {{0x01, 0x02, 0x00}, Failure::User},  // version 0x0201
      {{0x00, 0x02, 0x05}, Failure::User},  // no such kind
      {Cat({{0x00, 0x02, 0x02}, LE<uint32_t>(0xFFFFFFFE)}), Failure::Archive},  // blob larger than the bytes
      {Cat({{0x00, 0x02, 0x02}, LE<uint32_t>(8), Text("cut")}), Failure::Archive},
      {Cat({{0x00, 0x02, 0x02}, LE<uint32_t>(2), Text("ok"), {9}}), Failure::Archive},  // literal cut
      {Cat({{0x00, 0x02, 0x04}, LE<int32_t>(0x7FFFFFFF), Text("x")}), Failure::Archive},
      {{0x00, 0x02, 0x01, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0x7F}, Failure::Archive},  // text of 2 GB
      // Rows nested deeper than any result has them end the read, well before
      // the reader's stack could.
      {NestedRows(5000), Failure::User},
      {NestedRows(60), Failure::None},
  };
  // Sizes in a record are only claims. One larger than the remaining bytes has to end as an
  // archive error; a failed allocation would be reported as Other. The blob size 0xFFFFFFFE is an
  // ordinary size, one below the mark for "no blob".
  for (const Case& c : cases) EXPECT_EQ(ReadFailure(c.bytes), c.failure);
  // The blob cases fail after part of the data was read, and even then no temporary file may
  // remain.
  EXPECT_TRUE(folder.FileNames().empty());

  Value negative;
  // A negative count is read as no bytes, the same result SetRawData gives for one.
  ReadRecord(Cat({{0x00, 0x02, 0x04}, LE<int32_t>(-9)}), negative.get());
  LONG count = -1;
  EXPECT_TRUE(negative->GetRawData(nullptr, &count));
  EXPECT_EQ(count, 0);
}

TEST(ColumnValue, DataLocaleReachesTheValuesOfANestedRow) {
  datapak_test::ScopedTestFolder folder;
  Value value;
  ReadRecord(NestedRows(2), value.get());
  KcDataLocale* locale = new KcDataLocale();
  value->SetDataLocale(locale);
  // Two levels down: the outer value's row, its only column, that column's row, and the null value
  // in it. The locale is set after reading, so it has to be handed to values that already exist.
  const KcColumnValue* inner = value->GetRow()->GetColumnValue(0)->GetRow()->GetColumnValue(0);
  EXPECT_EQ(inner->GetDataLocale(), locale);
  EXPECT_EQ(value->GetDataLocale(), locale);
  // Clearing the locale has to reach the inner values as well, and comes before the test releases
  // its reference, so no value is left with the old pointer.
  value->SetDataLocale(nullptr);
  EXPECT_EQ(inner->GetDataLocale(), nullptr);
  locale->Release();
}

TEST(ColumnValue, TimestampsThatAreNoDatesHaveNoSerial) {
  // Builds the 16 bytes of a timestamp: year, month and day as 16-bit numbers at offsets 0, 2 and
  // 4, with the time left at zero.
  auto binary = [](int16_t year, uint16_t month) {
    std::string bytes(16, '\0');
    std::memcpy(bytes.data(), &year, 2);
    std::memcpy(bytes.data() + 2, &month, 2);
    const uint16_t day = 1;
    std::memcpy(bytes.data() + 4, &day, 2);
    return CString(bytes);
  };
  double serial = 0;
  EXPECT_TRUE(KcColumnValue::DoubleFromBinary(KcColumnValue::eTimestamp, binary(1900, 1), serial));
  // 1 January 1900 is 2, because day 0 is 30 December 1899.
  EXPECT_DOUBLE_EQ(serial, 2);
  EXPECT_FALSE(KcColumnValue::DoubleFromBinary(KcColumnValue::eTimestamp, binary(2000, 13), serial));
  // The byte count has to fit the type: 5 bytes are no timestamp, and 16 bytes are no long.
  EXPECT_FALSE(KcColumnValue::DoubleFromBinary(KcColumnValue::eTimestamp, CString("short"), serial));
  EXPECT_FALSE(KcColumnValue::DoubleFromBinary(KcColumnValue::eLong, binary(2000, 1), serial));
}

}  // namespace
