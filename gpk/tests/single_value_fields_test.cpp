/*
 * Puts the fields that hold one value through their four forms: the value in memory, the archive
 * record, the XML body and the display text. A table-driven test stores, loads and stores again
 * one record for each row and compares the bytes; the later tests take single types and check
 * refused input, damaged records, equality and ownership. A record starts with a 16-bit type
 * number, low byte first, and the payload follows. The expected bytes are spelled out by hand, so
 * a change of format shows up as a difference. Loading creates a new field that the test has to
 * delete.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <functional>
#include <limits>
#include <memory>
#include <string>

#include "datapak/blob.h"
#include "datapak/temp_file.h"
#include "gpk/props/blob_field.h"
#include "gpk/props/bool_field.h"
#include "gpk/props/color_field.h"
#include "gpk/props/date_time_field.h"
#include "gpk/props/dispatch_data_field.h"
#include "gpk/props/exact_number_text.h"
#include "gpk/props/field_variant.h"
#include "gpk/props/float_field.h"
#include "gpk/props/font_name_field.h"
#include "gpk/props/image_field.h"
#include "gpk/props/int_field.h"
#include "gpk/props/interface_field.h"
#include "gpk/props/named_enum_fields.h"
#include "gpk/props/path_field.h"
#include "gpk/props/percentage_field.h"
#include "gpk/props/point_field.h"
#include "gpk/props/string_field.h"
#include "gpk/tests/archive_bytes.h"
#include "gpk/tests/regional_test_settings.h"
#include "gpk/tests/xml_body.h"
#include "platform/gdi/gdi.h"

namespace KORVANE_FILE_NAMESPACE {

using gpk_test::Bytes;
using gpk_test::Cat;
using gpk_test::LE;
using gpk_test::RegionalSettingsFolder;

// One field with the archive member and the XML it writes.
struct RecordCase {
  // Returns a new field that the caller owns; the loop puts it into a unique_ptr at once.
  std::function<KcField*()> make;
  // Holds the type number and then the payload: KcSFPercentage(0.5) is 0D 00 followed by the eight
  // bytes of the double.
  Bytes member;
  // Empty when the field writes no XML whatever, as with KcSFInterface; KcSFBlob without a blob
  // still writes its data type.
  std::string xml;
};

// Builds the archive form of a short string: one count byte, then the characters without a
// terminator, so a"b becomes 03 61 22 62. Use it for fewer than 255 characters, because a count
// byte of 0xFF announces a longer count behind it.
Bytes Text(const std::string& text) {
  Bytes bytes{static_cast<BYTE>(text.size())};
  bytes.insert(bytes.end(), text.begin(), text.end());
  return bytes;
}

// Reads one field member and drops it.
void ReadMember(CArchive& ar) {
  // If the extraction throws, the delete is not reached and the exception goes on to the caller,
  // which is what the tests of damaged records wait for.
  KcField* field = nullptr;
  ar >> field;
  delete field;
}

// The value is appended as it stands, so it must already be marked up, or be empty for a field
// that writes nothing after its data type.
std::string Xml(const char* typeName, const std::string& value) {
  return std::string("<TSK:dataType>") + typeName + "</TSK:dataType>" + value;
}

// The text is not escaped. That lets SFVec2 nest its x and y elements inside point, but a caller
// has to write entities such as &quot; itself.
std::string Element(const char* name, const std::string& text) {
  return std::string("<TSK:") + name + ">" + text + "</TSK:" + name + ">";
}

TEST(SingleValueFields, RecordsRoundTripByteForByte) {
  // Computed once and captured by value, so that the field and the expected bytes come from the
  // same double, bit for bit.
  const double serial = COleDateTime(2001, 2, 3, 10, 20, 30).m_dt;
  // The XML names differ from the class names in places: KcSFDateTime writes SFTime and
  // KcSFFillPatternEnum writes SFFillTypeEnum. Floating-point values are padded on the left to 18
  // characters, with nine decimals and a three-digit exponent, so the blanks in the expected text
  // count.
  const RecordCase cases[] = {
      {[] { return new KcSFBool(true); }, {0x01, 0x00, 0x01},
       Xml("SFBool", Element("value", "true"))},
      {[] { return new KcSFColor(0x123456); }, Cat({{0x02, 0x00}, LE<DWORD>(0x123456)}),
       Xml("SFColor", Element("value", "1193046"))},
      {[] { return new KcSFInt(-5); }, Cat({{0x06, 0x00}, LE<int32_t>(-5)}),
       Xml("SFInt", Element("value", "-5"))},
      {[] { return new KcSFFloat(1234567.0); }, Cat({{0x04, 0x00}, LE<double>(1234567.0)}),
       Xml("SFFloat", Element("value", "  1.234567000e+006"))},
      {[] { return new KcSFPercentage(0.5); }, Cat({{0x0D, 0x00}, LE<double>(0.5)}),
       Xml("SFPercentage", Element("value", "  5.000000000e-001"))},
      {[] { return new KcSFString("a\"b"); }, Cat({{0x08, 0x00}, Text("a\"b")}),
       Xml("SFString", Element("value", "a&quot;b"))},
      {[] { return new KcSFPath("C:\\data\\x.bmp"); }, Cat({{0x07, 0x00}, Text("C:\\data\\x.bmp")}),
       Xml("SFPath", Element("value", "C:\\data\\x.bmp"))},
      {[] { return new KcSFFontName; }, {0x0C, 0x00, 0x00},
       Xml("SFFontName", Element("value", ""))},
      {[serial] { return new KcSFDateTime(COleDateTime(serial)); },
       Cat({{0x09, 0x00}, LE<double>(serial)}),
       Xml("SFTime", Element("value", "2001-02-03 10:20:30"))},
      {[] { return new KcSFImage; }, Cat({{0x05, 0x00}, LE<DWORD>(0)}),
       Xml("SFImage", Element("W32EnhancedMetafileFormat", "to do!!!"))},
      {[] { return new KcSFBlob; }, {0x00, 0x00, 0x00}, Xml("SFBlob", "")},
      {[] { return new KcSFInterface; }, {0x20, 0x00}, ""},
      {[] { return new KcSFVec2(1.5, -2.0); },
       Cat({{0x0A, 0x00}, LE<WORD>(0x0100), LE<double>(1.5), LE<double>(-2.0)}),
       Xml("SFVec2", Element("point", Element("x", "  1.500000000e+000") +
                                          Element("y", " -2.000000000e+000")))},
      {[] { return new KcSFDispatchData("d"); }, Cat({{0x52, 0x00}, Text("d")}),
       Xml("SFDispatchData", Element("value", "d"))},
      {[] { return new KcSFEnum(4); }, Cat({{0x03, 0x00}, LE<int32_t>(4)}),
       Xml("SFEnum", Element("value", "4"))},
      {[] { return new KcSFLineTypeEnum(LineDash); }, Cat({{0x10, 0x00}, LE<int32_t>(1)}),
       Xml("SFLineTypeEnum", Element("value", "1"))},
      {[] { return new KcSFFillPatternEnum(FillGradient); }, Cat({{0x11, 0x00}, LE<int32_t>(8)}),
       Xml("SFFillTypeEnum", Element("value", "8"))},
      {[] { return new KcSFAnchorPointEnum(AnchorCenter); }, Cat({{0x12, 0x00}, LE<int32_t>(4)}),
       Xml("SFAnchorPointEnum", Element("value", "4"))},
      {[] { return new KcSFTextAnchorPointEnum(TextAnchorBaselineRight); },
       Cat({{0x13, 0x00}, LE<int32_t>(11)}), Xml("SFTextAnchorPointEnum", Element("value", "11"))},
      {[] { return new KcSFArrowheadStyleEnum(ArrowheadDiamond); },
       Cat({{0x15, 0x00}, LE<int32_t>(2)}), Xml("SFArrowheadStyleEnum", Element("value", "2"))},
  };
  // Each row goes from field to bytes and XML, from bytes to a second field, and back to bytes.
  // The cuts at the end start at 2, which keeps the type number whole: the three bytes of KcSFBool
  // give one cut, and the two bytes of KcSFInterface give none.
  for (const RecordCase& c : cases) {
    const std::unique_ptr<KcField> field(c.make());
    // Adds the type name to a failure message, since the rows share the same expectations and line
    // numbers.
    SCOPED_TRACE(szGetKeFieldTypeName(field->GetFieldType()));
    const KcField* written = field.get();
    EXPECT_EQ(gpk_test::Store([&](CArchive& ar) { ar << written; }), c.member);
    EXPECT_EQ(gpk_test::XmlBody([&](KcXMLArchive& archive) { field->StoreXML(archive); }), c.xml);

    // Starts as null so that the assertion below can tell a load that produced nothing. The
    // unique_ptr takes the pointer before that assertion, because a failed ASSERT returns from the
    // test at once.
    KcField* read = nullptr;
    gpk_test::Load(c.member, [&](CArchive& ar) { ar >> read; });
    const std::unique_ptr<KcField> owned(read);
    ASSERT_NE(read, nullptr);
    // Equality and the second store complement each other: the first compares values, the second
    // shows that the loaded field writes the same record again. The empty blob and the empty
    // picture have to pass as equal here too.
    EXPECT_TRUE(read->Equals(field.get()));
    EXPECT_EQ(gpk_test::Store([&](CArchive& ar) { ar << static_cast<const KcField*>(read); }),
              c.member);

    // A record cut anywhere ends at the end of the archive.
    for (size_t cut = 2; cut < c.member.size(); ++cut)
      gpk_test::ExpectArchiveException(Bytes(c.member.begin(), c.member.begin() + cut),
                                       CArchiveException::endOfFile, ReadMember);
  }
}

// Temporary files go to the test program's temporary folder while the test
// runs, whatever folder an earlier test left the service with.
class ProgramTempFolder {
 public:
  // The initializer saves the old folder before the body replaces it. TMP has to be set in the
  // environment, as getenv gives null otherwise.
  ProgramTempFolder() : m_previous(KcTempFile::GetInstance()->GetTempFilePath()) {
    KcTempFile::GetInstance()->SetTempFilePath(std::getenv("TMP"));
  }
  // Runs on an early return from a failed ASSERT as well, so the next test finds the service as it
  // was.
  ~ProgramTempFolder() { KcTempFile::GetInstance()->SetTempFilePath(m_previous); }

 private:
  // A string of its own, which keeps the old path after the service has been given the new one.
  CString m_previous;
};

TEST(SingleValueFields, ABlobIsStoredWithItsBytes) {
  // Declared first and so destroyed last: the fields below let go of their blobs before the old
  // folder is put back.
  ProgramTempFolder folder;
  // The length is passed because the data contains a null byte; without it the string would end
  // after "ab".
  KcBlob* blob = KcBlob::CreateTempBlob(CString("ab\0c", 4), false);
  ASSERT_NE(blob, nullptr);
  KcSFBlob field(blob);
  // Gives up the test's own reference. The field keeps the blob alive from here on, which is why
  // blob can still be asked for its file name further down.
  blob->Release();
  // After the type number comes a byte of 1 for "a blob follows", then a 32-bit count and the
  // bytes. The empty blob in the table above has 0 in that place and ends there.
  const Bytes member = Cat({{0x00, 0x00, 0x01}, LE<DWORD>(4), {'a', 'b', 0, 'c'}});
  EXPECT_EQ(gpk_test::Store([&](CArchive& ar) { ar << static_cast<const KcField*>(&field); }),
            member);

  KcField* read = nullptr;
  gpk_test::Load(member, [&](CArchive& ar) { ar >> read; });
  const std::unique_ptr<KcField> owned(read);
  // The cast relies on type number 0 having created a KcSFBlob.
  auto* readBlob = static_cast<KcSFBlob*>(read)->GetValue();
  ASSERT_NE(readBlob, nullptr);
  CString bytes;
  ASSERT_TRUE(readBlob->GetFileContents(bytes, nullptr));
  EXPECT_EQ(bytes, CString("ab\0c", 4));
  EXPECT_FALSE(read->Equals(&field));  // another blob object
  EXPECT_EQ(gpk_test::Store([&](CArchive& ar) { ar << static_cast<const KcField*>(read); }),
            member);

  // As text a blob field gives the name of the blob's file, not its contents, and it takes no text
  // in return.
  CString name;
  EXPECT_TRUE(field.GetValue(name));
  EXPECT_EQ(name, blob->GetFileName());
  EXPECT_FALSE(field.SetValue(CString("text")));
  EXPECT_TRUE(field.NeedsExpressionQuotes());
  // Copying shares the blob, so the copy is equal. The field loaded above has the same bytes in a
  // blob of its own and is not, so equality goes by the object.
  KcSFBlob copy(field);
  EXPECT_TRUE(copy.Equals(&field));
  KcSFBlob none;
  EXPECT_FALSE(none.GetValue(name));

  // A size beyond the archive claims nothing and ends at its end.
  gpk_test::ExpectArchiveException(Cat({{0x00, 0x00, 0x01}, LE<DWORD>(0xFFFFFFF0), {'a'}}),
                                   CArchiveException::endOfFile, ReadMember);
}

TEST(SingleValueFields, APictureIsStoredWithItsMetafileBytes) {
  // Without a file name the metafile is recorded in memory, and the null device context makes the
  // display the reference.
  HDC recorder = CreateEnhMetaFileA(nullptr, nullptr, nullptr, nullptr);
  ASSERT_NE(recorder, nullptr);
  RECT box{2, 2, 12, 8};
  FillRect(recorder, &box, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
  // Closing the recorder yields the metafile handle, which goes straight into the field and is not
  // deleted by the test.
  KcSFImage picture(CloseEnhMetaFile(recorder));
  ASSERT_NE(picture.GetValue(), nullptr);
  // Called with no buffer, GetEnhMetaFileBits returns the size needed. The parentheses matter:
  // they create that many zero bytes, where braces would ask for a list with one element.
  Bytes bits(GetEnhMetaFileBits(picture.GetValue(), 0, nullptr));
  ASSERT_FALSE(bits.empty());
  GetEnhMetaFileBits(picture.GetValue(), static_cast<UINT>(bits.size()), bits.data());
  // The payload is a 32-bit byte count and then the bits, so an empty picture is a count of 0, as
  // in the table above.
  const Bytes member = Cat({{0x05, 0x00}, LE<DWORD>(static_cast<DWORD>(bits.size())), bits});
  EXPECT_EQ(gpk_test::Store([&](CArchive& ar) { ar << static_cast<const KcField*>(&picture); }),
            member);
  KcField* read = nullptr;
  gpk_test::Load(member, [&](CArchive& ar) { ar >> read; });
  ASSERT_NE(read, nullptr);
  ASSERT_EQ(read->GetFieldType(), SFImage);
  EXPECT_EQ(gpk_test::Store([&](CArchive& ar) { ar << static_cast<const KcField*>(read); }), member)
      << "read back, the picture is written with the same bytes";
  delete read;

  // A copy holds a metafile of its own.
  KcSFImage copy(picture);
  EXPECT_NE(copy.GetValue(), nullptr);
  // Two fields with one handle would both be responsible for it. The separate handle also means
  // that a copy does not compare equal, although it shows the same drawing.
  EXPECT_NE(copy.GetValue(), picture.GetValue());
  EXPECT_FALSE(copy.Equals(&picture));
  CString text = "kept";
  // A picture has no text form in either direction.
  EXPECT_FALSE(picture.GetValue(text));
  EXPECT_FALSE(picture.SetValue(CString("x")));

  struct Case {
    Bytes bytes;
    // Separates two kinds of damage. A count of 3 with three bytes present reads fully but is no
    // metafile, which raises a user exception; a count of 0xFFFFFFFF runs past the archive and
    // raises endOfFile.
    bool userException;
  } damaged[] = {
      {Cat({{0x05, 0x00}, LE<DWORD>(3), {1, 2, 3}}), true},
      {Cat({{0x05, 0x00}, LE<DWORD>(0xFFFFFFFF), {1, 2, 3}}), false},
  };
  for (const Case& c : damaged) {
    bool user = false;
    bool endOfFile = false;
    // MFC throws its exceptions by pointer, and the handler that ends one has to call Delete. The
    // cause is read before that, while the object still exists.
    try {
      gpk_test::Load(c.bytes, ReadMember);
    } catch (CUserException* e) {
      user = true;
      e->Delete();
    } catch (CArchiveException* e) {
      endOfFile = e->m_cause == CArchiveException::endOfFile;
      e->Delete();
    }
    // Checking both flags also fails a record that loads without an exception, or one that ends
    // with another archive cause.
    EXPECT_EQ(user, c.userException);
    EXPECT_EQ(endOfFile, !c.userException);
  }
}

// A count byte of 0xFF says that a 16-bit count follows, and 0xFFFF there says that a 32-bit count
// follows. The record announces 0x7FFFFFF0 characters and has none, so reading must stop with
// endOfFile.
TEST(SingleValueFields, AStringLengthBeyondTheArchiveClaimsNothing) {
  gpk_test::ExpectArchiveException(
      Cat({{0x08, 0x00, 0xFF}, LE<WORD>(0xFFFF), LE<DWORD>(0x7FFFFFF0)}),
      CArchiveException::endOfFile, ReadMember);
}

TEST(SingleValueFields, BooleansReadAnyNonZeroByteAsTrue) {
  KcField* read = nullptr;
  // 0x7F stands for any byte that is neither 0 nor 1, the two values one would expect in the
  // record.
  gpk_test::Load({0x01, 0x00, 0x7F}, [&](CArchive& ar) { ar >> read; });
  const std::unique_ptr<KcField> owned(read);
  EXPECT_TRUE(static_cast<KcSFBool*>(read)->GetValue());

  KcSFBool flag;
  // A leading blank is enough to refuse the text, and so is a word other than true or false. The
  // single letter t is accepted below.
  EXPECT_FALSE(flag.SetValue(CString(" TRUE")));
  EXPECT_FALSE(flag.SetValue(CString("yes")));
  EXPECT_TRUE(flag.SetValue(CString("t")));
  EXPECT_TRUE(flag.GetValue());
  CString text;
  // The text written is the fixed form and not what was typed: set from "t", the field answers
  // "True".
  EXPECT_TRUE(flag.GetValue(text));
  EXPECT_EQ(std::string(text), "True");
  EXPECT_TRUE(flag.SetValue(CString("False")));
  EXPECT_TRUE(flag.GetValue(text));
  EXPECT_EQ(std::string(text), "False");
}

TEST(SingleValueFields, ColorsWriteTheirNameOrRedGreenBlue) {
  KcSFColor color;
  // The text is h followed by red, green and blue, while a COLORREF has red in its lowest byte. So
  // h0000FF, full blue, becomes 0xFF0000, and h123456 becomes 0x563412.
  EXPECT_TRUE(color.SetValue(CString("h0000FF")));
  EXPECT_EQ(color.GetValue(), 0xFF0000u);
  CString text;
  EXPECT_TRUE(color.GetValue(text));
  EXPECT_EQ(std::string(text), "Blue");
  EXPECT_TRUE(color.SetValue(CString("h123456")));
  EXPECT_EQ(color.GetValue(), 0x563412u);
  EXPECT_TRUE(color.GetValue(text));
  EXPECT_EQ(std::string(text), "h123456");
  // Decimal text is the COLORREF itself, without reordering: 255 is 0x0000FF, which is red.
  EXPECT_TRUE(color.SetValue(CString("255")));
  EXPECT_TRUE(color.GetValue(text));
  EXPECT_EQ(std::string(text), "Red");
  // 0x1000000, or 16777216, is the first number beyond 24 bits. Both setters refuse it and keep
  // the red set before; the constructor, which cannot report a refusal, ends up with 0.
  EXPECT_FALSE(color.SetValue(static_cast<COLORREF>(0x1000000)));
  EXPECT_FALSE(color.SetValue(CString("16777216")));
  EXPECT_EQ(color.GetValue(), 0x0000FFu);
  EXPECT_EQ(KcSFColor(0x1000000).GetValue(), 0u);
}

TEST(SingleValueFields, NumbersWriteTextThatReadsBackToTheSameValue) {
  // Picked to strain the conversion: fractions without an exact binary form, an integer above 2 to
  // the 53rd, and the largest and smallest positive doubles.
  const double values[] = {1234567.0, 0.1, 1.0 / 3.0, 1e20, -2.5e-7, 123456789012345678.0,
                           0.0,       std::numeric_limits<double>::max(),
                           std::numeric_limits<double>::denorm_min()};
  for (const double value : values) {
    const KcSFFloat number(value);
    CString text;
    EXPECT_TRUE(number.GetValue(text));
    KcSFFloat read;
    EXPECT_TRUE(read.SetValue(text)) << text.GetString();
    // Compared exactly and not within a tolerance, since the text must carry enough digits to give
    // back the same double.
    EXPECT_EQ(read.GetValue(), value) << text.GetString();
  }
  // The other side of the rule: no more digits than needed. 0.1 must not come out as
  // 0.10000000000000001, while a third takes sixteen digits. Exponents have three digits.
  const struct {
    double value;
    const char* text;
  } forms[] = {
      {1234567.0, "1234567"}, {2.5, "2.5"}, {0.1, "0.1"}, {1e20, "1e+020"},
      {1.0 / 3.0, "0.3333333333333333"}, {-0.5, "-0.5"},
  };
  for (const auto& form : forms)
    EXPECT_EQ(std::string(FormatExactDouble(form.value)), form.text);
}

TEST(SingleValueFields, PercentagesWriteTheNumberTimesAHundred) {
  KcSFPercentage percentage;
  // The field holds the fraction, so 50 is divided by 100 whether or not the sign is there, and a
  // blank before the sign is allowed.
  for (const char* text : {"50%", "50", "50 %"}) {
    EXPECT_TRUE(percentage.SetValue(CString(text))) << text;
    EXPECT_EQ(percentage.GetValue(), 0.5) << text;
  }
  CString text;
  EXPECT_TRUE(percentage.GetValue(text));
  EXPECT_EQ(std::string(text), "50%");
  // 0.07 is the telling one: multiplied by 100 in doubles it gives 7.000000000000001, yet the text
  // must be "7%" and must read back as exactly 0.07.
  const double fractions[] = {0.07, 0.123456789, 1.0 / 3.0, 0.001, -0.2, 12.5};
  for (const double fraction : fractions) {
    EXPECT_TRUE(KcSFPercentage(fraction).GetValue(text));
    KcSFPercentage read;
    EXPECT_TRUE(read.SetValue(text)) << text.GetString();
    EXPECT_EQ(read.GetValue(), fraction) << text.GetString();
  }
  EXPECT_TRUE(KcSFPercentage(0.07).GetValue(text));
  EXPECT_EQ(std::string(text), "7%");
  // Both hold 0.5, so what keeps them apart is the field type.
  EXPECT_FALSE(KcSFFloat(0.5).Equals(&percentage));
}

TEST(SingleValueFields, TextFieldsKeepTheirText) {
  KcSFString text("x");
  // Three characters with a null in the middle; the field must not cut the text there.
  EXPECT_TRUE(text.SetValue(CString("a\0b", 3)));
  EXPECT_EQ(text.GetValue(), CString("a\0b", 3));
  const KcSFString upper("Case"), lower("case"), same("case");
  EXPECT_FALSE(upper.Equals(&lower));
  EXPECT_TRUE(same.Equals(&lower));
  // Even an empty string field asks for quotes in an expression, while dispatch data does not.
  EXPECT_TRUE(KcSFString().NeedsExpressionQuotes());
  KcSFDispatchData data("d");
  EXPECT_FALSE(data.NeedsExpressionQuotes());
  const KcSFString textD("d");
  // The same text in two different field types is not equal.
  EXPECT_FALSE(data.Equals(&textD));
  data = CString("e");
  CString written;
  EXPECT_TRUE(data.GetValue(written));
  EXPECT_EQ(std::string(written), "e");
}

TEST(SingleValueFields, PathsAcceptPathsUrlsAndBinaryReferences) {
  const struct {
    // A CString and not a plain pointer, because some rows contain null bytes and need an explicit
    // length.
    CString text;
    bool accepted;
  } cases[] = {
      {"", true},
      {"C:\\data\\x.bmp", true},
      {"relative/x.png", true},
      {"/home/user/x.png", true},
      {"\\\\server\\share", true},
      {"//server/share/x.png", true},
      {"http://host/x.png", true},
      {"HTTPS://host", true},
      {"file://host/x", true},
      {"a?b", false},
      {"C:", false},
      {"1:x", false},
      {"x:y:z", false},
      {"a\tb", false},
      {"http://", false},
      {CString("ab\0cd", 5), false},
      {CString("\0\0\x01\x02\x03\x04", 6), true},         // stock-data reference
      {CString("\0\x01\x02\0\0\0xy", 8), true},           // memory path of 2 bytes
      {CString("\0\x01\x03\0\0\0xy", 8), false},          // its count is wrong
  };
  for (const auto& c : cases) {
    // Starts from a known path, so that a refused text can be seen to leave the old value alone.
    KcSFPath path("old.png");
    EXPECT_EQ(path.SetValue(c.text), c.accepted) << c.text.GetString();
    EXPECT_EQ(path.GetValue(), c.accepted ? c.text : CString("old.png")) << c.text.GetString();
  }
  // The constructor has no result to refuse with, so unacceptable text leaves the path empty.
  EXPECT_EQ(KcSFPath("a?b").GetValue(), CString());

  KcSFPath path;
  // The three data bytes get the six-byte header 00 01 03 00 00 00, nine bytes in all. The null
  // inside the data must survive, and IsMemoryPath must return the data without the header.
  ASSERT_TRUE(KcSFPath::MemoryToPath(CString("\x01\0\x02", 3), path));
  EXPECT_EQ(path.GetValue(), CString("\0\x01\x03\0\0\0\x01\0\x02", 9));
  CString data;
  EXPECT_TRUE(path.IsMemoryPath(&data));
  EXPECT_EQ(data, CString("\x01\0\x02", 3));
  // The same object is reused, so this also shows that the cookie replaces the memory path:
  // IsMemoryPath is false afterwards.
  ASSERT_TRUE(KcSFPath::CookieToPath(0x04030201, path));
  DWORD cookie = 0;
  EXPECT_TRUE(path.IsCookie(&cookie));
  EXPECT_EQ(cookie, 0x04030201u);
  EXPECT_FALSE(path.IsMemoryPath(nullptr));
}

TEST(SingleValueFields, FontNamesMustBeInstalled) {
  KcSFFontName font;
  EXPECT_FALSE(font.SetValue(CString("No Such Font At All")));
  EXPECT_EQ(font.GetValue(), CString());
  // The refusal above has been checked by now, so a machine without this font skips just the part
  // that needs an installed name.
  if (!KcSFFontName::IsFontName("DejaVu Sans")) GTEST_SKIP() << "DejaVu Sans is not installed";
  // The name is looked up without regard to case, but the field keeps the spelling it was given,
  // and that spelling goes into the record.
  EXPECT_TRUE(font.SetValue(CString("dejavu sans")));
  EXPECT_EQ(std::string(font.GetValue()), "dejavu sans");
  EXPECT_TRUE(font.NeedsExpressionQuotes());
  const Bytes member = Cat({{0x0C, 0x00}, Text("dejavu sans")});
  EXPECT_EQ(gpk_test::Store([&](CArchive& ar) { ar << static_cast<const KcField*>(&font); }),
            member);
  KcField* read = nullptr;
  gpk_test::Load(member, [&](CArchive& ar) { ar >> read; });
  const std::unique_ptr<KcField> owned(read);
  EXPECT_TRUE(read->Equals(&font));
}

TEST(SingleValueFields, DatesWriteTheRegionalFormWithTheFractionOfASecond) {
  struct Case {
    // The regional settings under which the row is both written and read back.
    const gpk_test::InternationalValues* settings;
    double serial;
    const char* text;
  };
  const gpk_test::InternationalValues none;
  // Dates count in days, so one second is 1/86400 and adding 0.5 / 86400 makes it half a second
  // past noon.
  const double noon = COleDateTime(2000, 1, 1, 12, 0, 0).m_dt;
  // A fraction is written without trailing zeros and vanishes when it rounds up: 29.99999999
  // seconds become 30. Midnight drops the time altogether. The German form changes the order and
  // separators of the date but keeps the point before the fraction.
  const Case cases[] = {
      {&none, noon, "1/1/2000 12:00:00 PM"},
      {&none, noon + 0.5 / 86400, "1/1/2000 12:00:00.5 PM"},
      {&none, noon + 0.25 / 86400, "1/1/2000 12:00:00.25 PM"},
      {&none, COleDateTime(2000, 1, 1, 10, 20, 29).m_dt + 0.99999999 / 86400,
       "1/1/2000 10:20:30 AM"},
      {&none, COleDateTime(2000, 1, 1, 0, 0, 0).m_dt, "1/1/2000"},
      {&gpk_test::kGermanSettings, noon + 0.5 / 86400, "01.01.2000 12:00:00.5"},
  };
  for (const Case& c : cases) {
    // Lives until the end of the pass, because the text has to be read under the same settings
    // that wrote it: day and month trade places between forms.
    RegionalSettingsFolder folder(*c.settings);
    const KcSFDateTime date{COleDateTime(c.serial)};
    CString text;
    EXPECT_TRUE(date.GetValue(text));
    EXPECT_EQ(std::string(text), c.text);
    KcSFDateTime read;
    EXPECT_TRUE(read.SetValue(text)) << c.text;
    // Allows a microsecond. Near day 36526 neighbouring doubles are about 6e-7 seconds apart, and
    // the rounded row is off by 1e-8 seconds by design.
    EXPECT_NEAR(read.GetValue().m_dt, c.serial, 1e-6 / 86400) << c.text;
  }

  KcSFDateTime date;
  COleDateTime invalid;
  invalid.SetStatus(COleDateTime::invalid);
  EXPECT_FALSE(date.SetValue(invalid));
  EXPECT_FALSE(date.SetValue(CString("2001-02-30")));
  EXPECT_EQ(date.GetValue().GetStatus(), COleDateTime::valid);
  KcSFDateTime broken;
  KcField* asField = &broken;
  // Calling Serialize directly reads the payload alone, so the bytes carry no type number. This is
  // how a value that is not a number gets into the field, after which writing text must fail and
  // leave the caller's string untouched.
  gpk_test::Load(LE<double>(std::numeric_limits<double>::quiet_NaN()),
                 [&](CArchive& ar) { asField->Serialize(ar); });
  CString text = "kept";
  EXPECT_FALSE(broken.GetValue(text));
  EXPECT_EQ(std::string(text), "kept");
}

TEST(SingleValueFields, PointsHaveNumberSubFields) {
  KcSFVec2 point(1.5, 2.0);
  CStringArray names;
  ASSERT_TRUE(point.GetSubFieldNames(names));
  ASSERT_EQ(names.GetSize(), 2);
  EXPECT_EQ(std::string(names[0]), "X");
  // Starts with a type other than the expected one, so that the check shows it was written.
  KeFieldType type = SFBool;
  // Sub-field names are published in capitals but found in either case.
  EXPECT_TRUE(point.GetSubFieldType("x", type));
  EXPECT_EQ(type, SFFloat);
  EXPECT_FALSE(point.GetSubFieldType("Z", type));
  // The caller owns the new field, which holds the coordinate's value; an unknown name gives null.
  const std::unique_ptr<KcField> x(point.CreateSubField("x"));
  ASSERT_NE(x, nullptr);
  EXPECT_EQ(x->GetFieldType(), SFFloat);
  EXPECT_EQ(static_cast<KcSFFloat*>(x.get())->GetValue(), 1.5);
  EXPECT_EQ(point.CreateSubField("Z"), nullptr);

  KcFieldVariant number;
  number.SetFloat(7.5);
  EXPECT_TRUE(point.SetSubFieldValue("y", number));
  EXPECT_EQ(point.GetValue()->y, 7.5);
  EXPECT_FALSE(point.SetSubFieldValue("Z", number));
  KcFieldVariant word;
  // Text that is no number is refused, and X keeps its 1.5.
  word.SetString("seven");
  EXPECT_FALSE(point.SetSubFieldValue("X", word));
  EXPECT_EQ(point.GetValue()->x, 1.5);

  // The cast picks the overload that takes a point.
  EXPECT_FALSE(point.SetValue(static_cast<const KcWPoint*>(nullptr)));
  // Reading accepts the form with the word POINT and a blank between the numbers; writing uses
  // brackets and a comma. The mixed form "(1.5 2)" below is refused and leaves 3 and 4 in place.
  EXPECT_TRUE(point.SetValue(CString("POINT (3 4)")));
  EXPECT_EQ(point.GetValue()->x, 3.0);
  CString text;
  EXPECT_TRUE(point.GetValue(text));
  EXPECT_EQ(std::string(text), "(3,4)");
  EXPECT_FALSE(point.SetValue(CString("(1.5 2)")));
  EXPECT_EQ(point.GetValue()->y, 4.0);
  EXPECT_EQ(KcSFVec2(static_cast<const KcWPoint*>(nullptr)).GetValue()->x, 0.0);
}

TEST(SingleValueFields, PointsReadPackedAndWellKnownBinary) {
  // The one-point packed record: Y at byte 104, X at byte 112.
  Bytes packed(120, 0);
  packed[0] = 2;
  packed[4] = 1;
  const double y = 10.0;
  const double x = 20.0;
  // Copied byte by byte, so the buffer needs no alignment for doubles. The record has Y before X,
  // and the different values 10 and 20 would reveal a swap.
  std::memcpy(packed.data() + 104, &y, 8);
  std::memcpy(packed.data() + 112, &x, 8);
  KcWPoint point;
  // X fills bytes 112 to 119, so the record needs all 120 bytes; the length of 116 tried below
  // ends in the middle of X.
  ASSERT_TRUE(KcSFVec2::BinaryToPoint(packed.data(), static_cast<UINT>(packed.size()), &point));
  EXPECT_EQ(point.x, 20.0);
  EXPECT_EQ(point.y, 10.0);
  // Too short for its point.
  EXPECT_FALSE(KcSFVec2::BinaryToPoint(packed.data(), 116, &point));
  // Well-known binary: little-endian point (5, 6).
  const Bytes wkb = Cat({{0x01}, LE<DWORD>(1), LE<double>(5.0), LE<double>(6.0)});
  // One byte for the byte order, four for the geometry type and two doubles make 21 bytes. The
  // loop below tries every shorter length from 0 to 20.
  ASSERT_TRUE(KcSFVec2::BinaryToPoint(wkb.data(), static_cast<UINT>(wkb.size()), &point));
  EXPECT_EQ(point.x, 5.0);
  EXPECT_EQ(point.y, 6.0);
  for (size_t cut = 0; cut < wkb.size(); ++cut)
    EXPECT_FALSE(KcSFVec2::BinaryToPoint(wkb.data(), static_cast<UINT>(cut), &point)) << cut;
  EXPECT_FALSE(KcSFVec2::BinaryToPoint(nullptr, 0, &point));
  // The refused calls in between have not touched the point, which still holds the last one read.
  EXPECT_EQ(point.x, 5.0);
}

}  // namespace
