/*
 * Exercises conversions between variants, string allocation, calendar dates and bounds-checked
 * arrays through the Automation calls. Small builders make one tagged variant each, a table pairs
 * it with a target type, locale, flags and expected outcome, and one loop converts, compares a
 * printed form and clears both sides. The remaining tests call the string, date and array
 * functions directly and follow who owns each allocation. Ownership matters throughout: a variant
 * holding text or an array frees it when cleared, while one holding a reference frees nothing.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/kernel/nls.h"
#include "platform/ole/oleauto.h"

namespace KORVANE_FILE_NAMESPACE {

using korvane::ole::BstrFromUtf8;
using korvane::ole::Utf8FromBstr;

// The two locales give the separators opposite roles: "1,5" reads as 1.5 under kGerman but as 15
// under kUs, where the comma only groups digits.
constexpr LCID kUs = 0x0409;
constexpr LCID kGerman = 0x0407;

// These builders return a plain struct by value. The numeric ones own no memory, so copying or
// dropping them needs no VariantClear.
VARIANT I2(SHORT v) { VARIANT x; VariantInit(&x); x.vt = VT_I2; x.iVal = v; return x; }
VARIANT I4(LONG v) { VARIANT x; VariantInit(&x); x.vt = VT_I4; x.lVal = v; return x; }
VARIANT R8(double v) { VARIANT x; VariantInit(&x); x.vt = VT_R8; x.dblVal = v; return x; }
// Automation's true is -1, all bits set, so the C++ bool is mapped by hand; assigning it directly
// would store 1.
VARIANT Bool(bool v) { VARIANT x; VariantInit(&x); x.vt = VT_BOOL; x.boolVal = v ? VARIANT_TRUE : VARIANT_FALSE; return x; }
VARIANT Date(double v) { VARIANT x; VariantInit(&x); x.vt = VT_DATE; x.date = v; return x; }
// Takes the raw scaled integer, in ten-thousandths: Cy(15000) is the amount 1.5.
VARIANT Cy(LONGLONG v) { VARIANT x; VariantInit(&x); x.vt = VT_CY; x.cyVal.int64 = v; return x; }
VARIANT Null() { VARIANT x; VariantInit(&x); x.vt = VT_NULL; return x; }
VARIANT Empty() { VARIANT x; VariantInit(&x); return x; }
// Takes an int so that a table can pass -5 as it stands; the cast narrows it to the byte that is
// stored.
VARIANT I1(int v) { VARIANT x; VariantInit(&x); x.vt = VT_I1; x.cVal = static_cast<CHAR>(v); return x; }
VARIANT UI4(ULONG v) { VARIANT x; VariantInit(&x); x.vt = VT_UI4; x.ulVal = v; return x; }
VARIANT I8(LONGLONG v) { VARIANT x; VariantInit(&x); x.vt = VT_I8; x.llVal = v; return x; }
// A decimal of its 96-bit magnitude's low 64 bits, scale and sign.
VARIANT Dec(ULONGLONG lo, BYTE scale, bool negative = false, ULONG hi = 0) {
  // The decimal record overlays the whole variant, with its reserved word where vt lies. The tag
  // is therefore written last; assigning a complete DECIMAL after it would overwrite vt.
  VARIANT x;
  VariantInit(&x);
  x.decVal.scale = scale;
  x.decVal.sign = negative ? DECIMAL_NEG : 0;
  x.decVal.Hi32 = hi;
  x.decVal.Lo64 = lo;
  x.vt = VT_DECIMAL;
  return x;
}
// Unlike the other builders this one allocates. The string belongs to the returned variant, and
// whoever receives that must clear it.
VARIANT Text(const char* text) { VARIANT x; VariantInit(&x); x.vt = VT_BSTR; x.bstrVal = BstrFromUtf8(text); return x; }

// The value of a converted variant as text, for comparing in tables.
std::string Show(const VARIANT& v) {
  // Each text starts with the type's tag, so a right value in a wrong type still fails the
  // comparison. Doubles print with six decimals, which hides any smaller difference.
  switch (v.vt) {
    case VT_EMPTY: return "empty";
    case VT_I2: return "i2:" + std::to_string(v.iVal);
    case VT_I4: return "i4:" + std::to_string(v.lVal);
    case VT_UI1: return "ui1:" + std::to_string(v.bVal);
    case VT_R4: return "r4:" + std::to_string(v.fltVal);
    case VT_R8: return "r8:" + std::to_string(v.dblVal);
    case VT_DATE: return "date:" + std::to_string(v.date);
    case VT_CY: return "cy:" + std::to_string(v.cyVal.int64);
    // Prints the stored number and not a word, so a true held as 1 would not pass for -1.
    case VT_BOOL: return "bool:" + std::to_string(v.boolVal);
    case VT_BSTR: return "text:" + Utf8FromBstr(v.bstrVal);
    // The cast keeps the sign where plain char is unsigned; without it -5 could print as 251.
    case VT_I1: return "i1:" + std::to_string(static_cast<signed char>(v.cVal));
    case VT_UI2: return "ui2:" + std::to_string(v.uiVal);
    case VT_UI4: return "ui4:" + std::to_string(v.ulVal);
    case VT_I8: return "i8:" + std::to_string(v.llVal);
    case VT_DECIMAL:
      // The 96-bit magnitude prints as its high 32 and low 64 bits, not as one number: -1.2345
      // held as 12345 at scale 4 shows as "dec:-0/12345e-4".
      return "dec:" + std::string(v.decVal.sign == DECIMAL_NEG ? "-" : "") + std::to_string(v.decVal.Hi32) + "/" +
             std::to_string(v.decVal.Lo64) + "e-" + std::to_string(v.decVal.scale);
    default: return "vt" + std::to_string(v.vt);
  }
}

// One table row. The source may own a string, which ExpectConversions frees, so a row can be run
// once.
struct Conversion {
  VARIANT source;
  VARTYPE target;
  LCID lcid;
  USHORT flags;
  // Compared exactly, so a row tells overflow from type mismatch and not just success from
  // failure.
  HRESULT result;
  const char* shown;  // the converted value, when the conversion succeeds
};

// Converts each case and compares the result (or the failure, which leaves
// the destination alone).
void ExpectConversions(const std::vector<Conversion>& cases) {
  for (size_t i = 0; i < cases.size(); ++i) {
    // A copy of the struct, not of its string: source and the row share one BSTR, and clearing
    // source below ends the row's use too.
    VARIANT source = cases[i].source;
    VARIANT result;
    // Starts as VT_EMPTY, which the failure branch relies on to see that nothing was written.
    VariantInit(&result);
    const HRESULT hr = VariantChangeTypeEx(&result, &source, cases[i].lcid, cases[i].flags, cases[i].target);
    EXPECT_EQ(hr, cases[i].result) << "case " << i;
    if (SUCCEEDED(hr)) {
      EXPECT_EQ(Show(result), cases[i].shown) << "case " << i;
    } else {
      EXPECT_EQ(result.vt, VT_EMPTY) << "case " << i;
    }
    VariantClear(&result);
    VariantClear(&source);
  }
}

// Two failures are kept apart. Input that reads as a number but does not fit overflows, as "70000"
// does for VT_I2; input that cannot be read, such as "12abc", an empty text or 30 February, is a
// type mismatch. Currency rounds at the fourth decimal, so 1.23456 becomes 12346 units. A date's
// fraction is its time of day: 36526.75 is 18:00 on 1 January 2000, and a whole number prints
// without a time.
TEST(VariantChangeType, ConvertsByTheAutomationRules) {
  const std::vector<Conversion> cases = {
      // Integers round half to even and check their range.
      {R8(2.5), VT_I4, kUs, 0, S_OK, "i4:2"},
      {R8(3.5), VT_I4, kUs, 0, S_OK, "i4:4"},
      {R8(-2.5), VT_I2, kUs, 0, S_OK, "i2:-2"},
      {I4(40000), VT_I2, kUs, 0, DISP_E_OVERFLOW, ""},
      {I4(-1), VT_UI1, kUs, 0, DISP_E_OVERFLOW, ""},
      {R8(3e9), VT_I4, kUs, 0, DISP_E_OVERFLOW, ""},
      {I2(255), VT_UI1, kUs, 0, S_OK, "ui1:255"},
      {R8(1.23456), VT_CY, kUs, 0, S_OK, "cy:12346"},
      {Cy(15000), VT_R8, kUs, 0, S_OK, "r8:1.500000"},
      // Booleans are -1 and 0.
      {Bool(true), VT_I4, kUs, 0, S_OK, "i4:-1"},
      {I4(7), VT_BOOL, kUs, 0, S_OK, "bool:-1"},
      {I4(0), VT_BOOL, kUs, 0, S_OK, "bool:0"},
      {Bool(true), VT_BSTR, kUs, 0, S_OK, "text:-1"},
      {Bool(false), VT_BSTR, kUs, VARIANT_ALPHABOOL, S_OK, "text:False"},
      {Text("TRUE"), VT_BOOL, kUs, 0, S_OK, "bool:-1"},
      {Text("0"), VT_BOOL, kUs, 0, S_OK, "bool:0"},
      // Texts follow the locale's symbols.
      {Text("1,5"), VT_R8, kGerman, 0, S_OK, "r8:1.500000"},
      {Text("1.234,5"), VT_R8, kGerman, 0, S_OK, "r8:1234.500000"},
      {Text("1,234.5"), VT_R8, kUs, 0, S_OK, "r8:1234.500000"},
      {Text(" -12 "), VT_I4, kUs, 0, S_OK, "i4:-12"},
      {Text("1e3"), VT_I2, kUs, 0, S_OK, "i2:1000"},
      {Text("70000"), VT_I2, kUs, 0, DISP_E_OVERFLOW, ""},
      {Text("12abc"), VT_I4, kUs, 0, DISP_E_TYPEMISMATCH, ""},
      {Text(""), VT_R8, kUs, 0, DISP_E_TYPEMISMATCH, ""},
      {R8(1.5), VT_BSTR, kGerman, 0, S_OK, "text:1,5"},
      {R8(0.1), VT_BSTR, kUs, 0, S_OK, "text:0.1"},
      {R8(1e20), VT_BSTR, kUs, 0, S_OK, "text:1E+20"},
      {Cy(-12500), VT_BSTR, kUs, 0, S_OK, "text:-1.25"},
      {I4(-7), VT_BSTR, kUs, 0, S_OK, "text:-7"},
      // Dates are days since 30 December 1899.
      {Date(36526.5), VT_R8, kUs, 0, S_OK, "r8:36526.500000"},
      {R8(1.25), VT_DATE, kUs, 0, S_OK, "date:1.250000"},
      {R8(1e7), VT_DATE, kUs, 0, DISP_E_OVERFLOW, ""},
      {Date(36526), VT_BSTR, kUs, 0, S_OK, "text:1/1/2000"},
      {Date(36526.75), VT_BSTR, kGerman, 0, S_OK, "text:01.01.2000 18:00:00"},
      {Text("1/2/2000"), VT_DATE, kUs, 0, S_OK, "date:36527.000000"},
      {Text("02.01.2000 18:00:00"), VT_DATE, kGerman, 0, S_OK, "date:36527.750000"},
      {Text("6:00 PM"), VT_DATE, kUs, 0, S_OK, "date:0.750000"},
      {Text("2/30/2000"), VT_DATE, kUs, 0, DISP_E_TYPEMISMATCH, ""},
      {Text("someday"), VT_DATE, kUs, 0, DISP_E_TYPEMISMATCH, ""},
      // Empty and null.
      {Empty(), VT_I4, kUs, 0, S_OK, "i4:0"},
      {Empty(), VT_BSTR, kUs, 0, S_OK, "text:"},
      {Null(), VT_I4, kUs, 0, DISP_E_TYPEMISMATCH, ""},
      {I4(1), VT_NULL, kUs, 0, DISP_E_TYPEMISMATCH, ""},
      {I4(1), VT_DISPATCH, kUs, 0, DISP_E_TYPEMISMATCH, ""},
      {I4(1), static_cast<VARTYPE>(99), kUs, 0, DISP_E_BADVARTYPE, ""},
  };
  ExpectConversions(cases);
}

// Values sit on both sides of each limit. As currency, 922337203685477 becomes 9223372036854770000
// units and fits in 64 bits; one more would need 9223372036854780000 and overflows. Decimals stop
// at scale 28 and round half to even, so a 5 in the 29th decimal place after 1 falls away, while
// 0.51 units of the last place round up to 1. Doubles contribute 15 significant digits, which
// turns one third into 333333333333333e-15.
TEST(VariantChangeType, ConvertsTheWiderIntegersAndDecimalsExactly) {
  const std::vector<Conversion> cases = {
      // Signed bytes, unsigned words and double words check their ranges.
      {I4(-128), VT_I1, kUs, 0, S_OK, "i1:-128"},
      {I4(128), VT_I1, kUs, 0, DISP_E_OVERFLOW, ""},
      {I1(-5), VT_I4, kUs, 0, S_OK, "i4:-5"},
      {I1(-5), VT_BSTR, kUs, 0, S_OK, "text:-5"},
      {R8(65535.4), VT_UI2, kUs, 0, S_OK, "ui2:65535"},
      {I4(-1), VT_UI2, kUs, 0, DISP_E_OVERFLOW, ""},
      {Text("4294967295"), VT_UI4, kUs, 0, S_OK, "ui4:4294967295"},
      {R8(4294967296.0), VT_UI4, kUs, 0, DISP_E_OVERFLOW, ""},
      {UI4(4000000000u), VT_I4, kUs, 0, DISP_E_OVERFLOW, ""},
      {UI4(4000000000u), VT_R8, kUs, 0, S_OK, "r8:4000000000.000000"},
      // 64-bit integers keep every digit, texts included.
      {Text("9223372036854775807"), VT_I8, kUs, 0, S_OK, "i8:9223372036854775807"},
      {Text("-9223372036854775808"), VT_I8, kUs, 0, S_OK, "i8:-9223372036854775808"},
      {Text("9223372036854775808"), VT_I8, kUs, 0, DISP_E_OVERFLOW, ""},
      {I8(-9223372036854775807LL - 1), VT_BSTR, kUs, 0, S_OK, "text:-9223372036854775808"},
      {R8(2.5), VT_I8, kUs, 0, S_OK, "i8:2"},
      {R8(-3.5), VT_I8, kUs, 0, S_OK, "i8:-4"},
      {R8(1e19), VT_I8, kUs, 0, DISP_E_OVERFLOW, ""},
      {I8(1LL << 40), VT_I4, kUs, 0, DISP_E_OVERFLOW, ""},
      {I8(922337203685477LL), VT_CY, kUs, 0, S_OK, "cy:9223372036854770000"},
      {I8(922337203685478LL), VT_CY, kUs, 0, DISP_E_OVERFLOW, ""},
      {Bool(true), VT_I8, kUs, 0, S_OK, "i8:-1"},
      // Decimals: 96 bits and a scale, read and written in the locale's symbols.
      {Text("1,5"), VT_DECIMAL, kGerman, 0, S_OK, "dec:0/15e-1"},
      {Text("-0.000001"), VT_DECIMAL, kUs, 0, S_OK, "dec:-0/1e-6"},
      {Text("79228162514264337593543950335"), VT_DECIMAL, kUs, 0, S_OK, "dec:4294967295/18446744073709551615e-0"},
      {Text("79228162514264337593543950336"), VT_DECIMAL, kUs, 0, DISP_E_OVERFLOW, ""},
      {Text("1.00000000000000000000000000005"), VT_DECIMAL, kUs, 0, S_OK, "dec:542101086/4477988020393345024e-28"},
      {Text("0.000000000000000000000000000051"), VT_DECIMAL, kUs, 0, S_OK, "dec:0/1e-28"},
      {Text("0.000000000000000000000000000049"), VT_DECIMAL, kUs, 0, S_OK, "dec:0/0e-28"},
      {Text("1,5"), VT_DECIMAL, kUs, 0, S_OK, "dec:0/15e-0"},
      {Text("abc"), VT_DECIMAL, kUs, 0, DISP_E_TYPEMISMATCH, ""},
      {R8(0.1), VT_DECIMAL, kUs, 0, S_OK, "dec:0/1e-1"},
      {R8(1.0 / 3.0), VT_DECIMAL, kUs, 0, S_OK, "dec:0/333333333333333e-15"},
      {R8(1e30), VT_DECIMAL, kUs, 0, DISP_E_OVERFLOW, ""},
      {Cy(-12345), VT_DECIMAL, kUs, 0, S_OK, "dec:-0/12345e-4"},
      {I8(-42), VT_DECIMAL, kUs, 0, S_OK, "dec:-0/42e-0"},
      {Dec(15, 1), VT_BSTR, kGerman, 0, S_OK, "text:1,5"},
      {Dec(1500, 3, true), VT_BSTR, kUs, 0, S_OK, "text:-1.5"},
      {Dec(5, 3), VT_BSTR, kUs, 0, S_OK, "text:0.005"},
      {Dec(0, 0, false, 1), VT_BSTR, kUs, 0, S_OK, "text:18446744073709551616"},
      {Dec(25, 1), VT_I4, kUs, 0, S_OK, "i4:2"},
      {Dec(35, 1, true), VT_I8, kUs, 0, S_OK, "i8:-4"},
      {Dec(15, 1), VT_R8, kUs, 0, S_OK, "r8:1.500000"},
      {Dec(0, 0, false, 1), VT_I8, kUs, 0, DISP_E_OVERFLOW, ""},
      {Dec(123456789, 5), VT_CY, kUs, 0, S_OK, "cy:12345679"},
      {Dec(7, 0), VT_BOOL, kUs, 0, S_OK, "bool:-1"},
      {Dec(7, 0), VT_ERROR, kUs, 0, DISP_E_TYPEMISMATCH, ""},
  };
  ExpectConversions(cases);
  // A decimal by reference reads its whole record.
  DECIMAL held = Dec(314, 2).decVal;
  VARIANT ref;
  VariantInit(&ref);
  // The variant points at held, so held must outlive the call. It owns nothing and is not cleared;
  // 314 at scale 2 gives 3.14.
  ref.vt = VT_BYREF | VT_DECIMAL;
  ref.pdecVal = &held;
  VARIANT text;
  VariantInit(&text);
  ASSERT_EQ(VariantChangeTypeEx(&text, &ref, kUs, 0, VT_BSTR), S_OK);
  EXPECT_EQ(Show(text), "text:3.14");
  VariantClear(&text);
}

TEST(VariantChangeType, ConvertsInPlaceAndThroughReferences) {
  VARIANT v = Text("42");
  // Source and destination are the same variant, so the text must be read before the number
  // replaces it.
  ASSERT_EQ(VariantChangeType(&v, &v, 0, VT_I4), S_OK);
  EXPECT_EQ(Show(v), "i4:42");

  SHORT held = 9;
  VARIANT ref;
  VariantInit(&ref);
  // piVal is followed at the time of conversion; the short itself stays in held.
  ref.vt = VT_BYREF | VT_I2;
  ref.piVal = &held;
  VARIANT text;
  VariantInit(&text);
  ASSERT_EQ(VariantChangeTypeEx(&text, &ref, kUs, 0, VT_BSTR), S_OK);
  EXPECT_EQ(Show(text), "text:9");
  VariantClear(&text);
  ASSERT_EQ(VariantClear(&ref), S_OK);  // a reference owns nothing
  EXPECT_EQ(held, 9);
}

TEST(Bstr, KeepsEmbeddedZerosAndItsLength) {
  const char16_t chars[] = {u'a', 0, u'b'};
  // The length is passed explicitly, because a scan for the terminator would stop at the zero in
  // the middle and keep just "a".
  BSTR text = SysAllocStringLen(chars, 3);
  ASSERT_NE(text, nullptr);
  EXPECT_EQ(SysStringLen(text), 3u);
  // Three UTF-16 units of two bytes each; the terminator is not counted.
  EXPECT_EQ(SysStringByteLen(text), 6u);
  EXPECT_EQ(text[1], 0);
  EXPECT_EQ(text[3], 0);  // terminated after the last character
  EXPECT_EQ(Utf8FromBstr(text), std::string("a\0b", 3));

  VARIANT v;
  VariantInit(&v);
  v.vt = VT_BSTR;
  // The variant takes over text, so clearing v frees it and no SysFreeString may follow.
  v.bstrVal = text;
  VARIANT copy;
  VariantInit(&copy);
  ASSERT_EQ(VariantCopy(&copy, &v), S_OK);
  // A different pointer shows a copy of its own; sharing one string would free it twice in the
  // clears below.
  EXPECT_NE(copy.bstrVal, text);
  EXPECT_EQ(SysStringLen(copy.bstrVal), 3u);
  EXPECT_EQ(Utf8FromBstr(copy.bstrVal), std::string("a\0b", 3));
  VariantClear(&copy);
  VariantClear(&v);

  // A null BSTR counts as an empty string.
  EXPECT_EQ(SysStringLen(nullptr), 0u);
  EXPECT_EQ(SysAllocString(nullptr), nullptr);
  // A byte length may be odd: three bytes hold one whole UTF-16 unit, since 3 / 2 rounds down to
  // 1.
  BSTR odd = SysAllocStringByteLen("abc", 3);
  EXPECT_EQ(SysStringByteLen(odd), 3u);
  EXPECT_EQ(SysStringLen(odd), 1u);
  SysFreeString(odd);
  BSTR empty = BstrFromUtf8("");
  EXPECT_EQ(SysStringLen(empty), 0u);
  SysFreeString(empty);
}

// Before day zero the whole part counts backwards while the fraction still runs forwards: -1.25 is
// one day back, 29 December 1899, at 0.25 of a day, 06:00, and not 18:00 on the 28th.
TEST(VariantTime, RoundTripsCalendarDates) {
  struct Case {
    // The third number in each initializer is the day of the week. It is left at 0 and not
    // compared on the way back.
    SYSTEMTIME time;
    DATE date;
  } cases[] = {
      {{1899, 12, 0, 30, 0, 0, 0, 0}, 0.0},
      {{2000, 1, 0, 1, 18, 0, 0, 0}, 36526.75},
      {{1899, 12, 0, 29, 6, 0, 0, 0}, -1.25},
      {{100, 1, 0, 1, 0, 0, 0, 0}, -657434.0},
  };
  for (const Case& c : cases) {
    // A value no case expects, so a call that reports success without writing is caught.
    DATE date = 99;
    ASSERT_TRUE(SystemTimeToVariantTime(&c.time, &date));
    EXPECT_DOUBLE_EQ(date, c.date);
    SYSTEMTIME back;
    ASSERT_TRUE(VariantTimeToSystemTime(c.date, &back));
    EXPECT_EQ(back.wYear, c.time.wYear);
    EXPECT_EQ(back.wDay, c.time.wDay);
    EXPECT_EQ(back.wHour, c.time.wHour);
  }
  // 2001 is not a leap year, so 29 February must be refused and not carried into March.
  SYSTEMTIME bad = {2001, 2, 0, 29, 0, 0, 0, 0};
  DATE date;
  EXPECT_FALSE(SystemTimeToVariantTime(&bad, &date));
}

TEST(SafeArray, ChecksEveryIndexAgainstItsBounds) {
  // Each pair is an element count and then a lower bound, so {3, -1} covers -1, 0 and 1.
  SAFEARRAYBOUND bounds[2] = {{2, 1}, {3, -1}};  // [1..2][-1..1]
  SAFEARRAY* array = SafeArrayCreate(VT_I4, 2, bounds);
  ASSERT_NE(array, nullptr);
  EXPECT_EQ(SafeArrayGetDim(array), 2u);
  LONG bound = 0;
  // Dimensions are numbered from 1 in these calls, so 2 asks for the second pair and 3 does not
  // exist.
  ASSERT_EQ(SafeArrayGetLBound(array, 2, &bound), S_OK);
  EXPECT_EQ(bound, -1);
  ASSERT_EQ(SafeArrayGetUBound(array, 1, &bound), S_OK);
  EXPECT_EQ(bound, 2);
  EXPECT_EQ(SafeArrayGetUBound(array, 3, &bound), DISP_E_BADINDEX);

  LONG value = 0;
  for (LONG i = 1; i <= 2; ++i)
    for (LONG j = -1; j <= 1; ++j) {
      LONG at[2] = {i, j};
      // Every element gets its own value, such as 19 for (2, -1), so a misplaced one can be
      // recognised.
      LONG v = i * 10 + j;
      ASSERT_EQ(SafeArrayPutElement(array, at, &v), S_OK);
    }
  LONG at[2] = {2, 0};
  ASSERT_EQ(SafeArrayGetElement(array, at, &value), S_OK);
  EXPECT_EQ(value, 20);
  // The last row is the smallest LONG: subtracting the lower bound 1 from it does not fit in 32
  // bits, and the check must still refuse it.
  const LONG outside[][2] = {{0, 0}, {3, 0}, {1, -2}, {1, 2}, {-2147483647 - 1, 0}};
  for (const auto& index : outside) {
    LONG copy[2] = {index[0], index[1]};
    // Reset for each index, to show that a refused read leaves the caller's value alone.
    value = 77;
    EXPECT_EQ(SafeArrayGetElement(array, copy, &value), DISP_E_BADINDEX);
    EXPECT_EQ(SafeArrayPutElement(array, copy, &value), DISP_E_BADINDEX);
    EXPECT_EQ(value, 77);
  }

  // The leftmost index runs fastest in memory.
  void* data = nullptr;
  // Access also locks the array, and until it is given back SafeArrayDestroy refuses.
  ASSERT_EQ(SafeArrayAccessData(array, &data), S_OK);
  // The second element in memory is (2, -1), 19. Were the rightmost index fastest, it would be (1,
  // 0), 10.
  EXPECT_EQ(static_cast<LONG*>(data)[1], 20 - 1);
  EXPECT_EQ(SafeArrayDestroy(array), DISP_E_ARRAYISLOCKED);
  ASSERT_EQ(SafeArrayUnaccessData(array), S_OK);
  EXPECT_EQ(SafeArrayUnaccessData(array), E_UNEXPECTED);
  EXPECT_EQ(SafeArrayDestroy(array), S_OK);

  // 0x10000 times 0x10000 is 2^32 elements, which wraps to 0 in 32 bits. Creation must fail and
  // not return an array with too little memory behind it.
  SAFEARRAYBOUND huge[2] = {{0x10000, 0}, {0x10000, 0}};
  EXPECT_EQ(SafeArrayCreate(VT_R8, 2, huge), nullptr);
}

TEST(SafeArray, OwnsItsStringsAndCopiesDeeply) {
  SAFEARRAY* array = SafeArrayCreateVector(VT_BSTR, 0, 2);
  ASSERT_NE(array, nullptr);
  VARTYPE vt = VT_EMPTY;
  ASSERT_EQ(SafeArrayGetVartype(array, &vt), S_OK);
  EXPECT_EQ(vt, VT_BSTR);
  BSTR text = BstrFromUtf8("first");
  LONG at = 0;
  // For strings the BSTR itself is passed, not the address of the variable as with the integers
  // above.
  ASSERT_EQ(SafeArrayPutElement(array, &at, text), S_OK);
  SysFreeString(text);  // the array keeps a copy

  VARIANT v;
  VariantInit(&v);
  v.vt = VT_ARRAY | VT_BSTR;
  v.parray = array;
  VARIANT copy;
  VariantInit(&copy);
  ASSERT_EQ(VariantCopy(&copy, &v), S_OK);
  ASSERT_NE(copy.parray, array);
  // Destroys the first array before the copy is read, so strings shared between the two would show
  // up here.
  VariantClear(&v);
  BSTR read = nullptr;
  // Reading hands out another copy, which the caller frees.
  ASSERT_EQ(SafeArrayGetElement(copy.parray, &at, &read), S_OK);
  EXPECT_EQ(Utf8FromBstr(read), "first");
  SysFreeString(read);

  SAFEARRAYBOUND longer = {4, 0};
  ASSERT_EQ(SafeArrayRedim(copy.parray, &longer), S_OK);
  LONG ubound = 0;
  SafeArrayGetUBound(copy.parray, 1, &ubound);
  EXPECT_EQ(ubound, 3);
  SAFEARRAYBOUND none = {0, 0};
  // Shrinking to no elements must succeed, and the variant must still clear an array of length
  // zero.
  ASSERT_EQ(SafeArrayRedim(copy.parray, &none), S_OK);
  VariantClear(&copy);
}

}  // namespace
