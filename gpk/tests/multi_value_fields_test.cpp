/*
 * Tests three fields that hold several values: KcMFString for lines of text, KcMFVec2 for one list
 * of points and KcMFMultiPoly for a list of such lists. Each is taken through text, archive bytes,
 * XML, copying and comparison, and the two geometry fields also through binary records. Small
 * helpers build native lists from plain vectors and turn them back, while byte builders spell out
 * the expected records. A recurring rule is that input which fails leaves the field's earlier
 * value in place.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "gpk/props/packed_geometry.h"
#include "gpk/props/point_list_field.h"
#include "gpk/props/point_set_field.h"
#include "gpk/props/text_list_field.h"
#include "gpk/tests/archive_bytes.h"
#include "gpk/tests/xml_body.h"

namespace KORVANE_FILE_NAMESPACE {

using gpk_test::Bytes;
using gpk_test::Cat;
using gpk_test::LE;
using Points = std::vector<std::pair<double, double>>;

std::vector<std::string> Texts(const KcStringDLP& list) {
  std::vector<std::string> texts;
  for (POSITION position = list.GetHeadPosition(); position != nullptr;)
    texts.emplace_back(*list.GetNext(position));
  return texts;
}

// Allocates the list and each string in it. The tests pass the result to a field and do not delete
// it, so the field takes over ownership.
KcStringDLP* NewTexts(std::initializer_list<const char*> texts) {
  auto* list = new KcStringDLP;
  for (const char* text : texts) list->Append(new CString(text));
  return list;
}

Points PointsOf(const KcWPointArray& array) {
  Points points;
  for (INT_PTR i = 0; i < array.GetCount(); ++i)
    points.emplace_back(array.GetAt(i).x, array.GetAt(i).y);
  return points;
}

// The caller owns the array; in these tests it goes to a field or into a list that is emptied with
// DeleteAll.
KcWPointArray* NewPoints(const Points& points) {
  auto* array = new KcWPointArray;
  for (const auto& [x, y] : points) array->Add(KcWPoint(x, y));
  return array;
}

std::vector<Points> PartsOf(const KcWPointArrayDLP& parts) {
  std::vector<Points> all;
  for (POSITION position = parts.GetHeadPosition(); position != nullptr;)
    all.push_back(PointsOf(*parts.GetNext(position)));
  return all;
}

// Two levels of ownership: the list and the arrays it points to are handed over together.
KcWPointArrayDLP* NewParts(const std::vector<Points>& parts) {
  auto* list = new KcWPointArrayDLP;
  for (const Points& part : parts) list->AddTail(NewPoints(part));
  return list;
}

// Two leading bytes, then x before y as doubles, 18 bytes in all. The packed geometry records
// below use the opposite order, y before x.
Bytes PointRecord(double x, double y) { return Cat({{0x00, 0x01}, LE(x), LE(y)}); }

// A field stored as an archive member (type number, then its record).
Bytes Member(const KcField& field) {
  return gpk_test::Store([&](CArchive& ar) { ar << &field; });
}

// Reads a member back and stores it again: the same bytes, the same XML.
void ExpectRoundTrip(const KcField& field) {
  const Bytes stored = Member(field);
  KcField* read = nullptr;
  gpk_test::Load(stored, [&](CArchive& ar) { ar >> read; });
  ASSERT_NE(read, nullptr);
  // Loading creates the field on the heap, so the test has to own it from here on.
  const std::unique_ptr<KcField> owned(read);
  EXPECT_EQ(read->GetFieldType(), field.GetFieldType());
  EXPECT_TRUE(read->Equals(&field));
  EXPECT_EQ(Member(*read), stored);
  EXPECT_EQ(gpk_test::XmlBody([&](KcXMLArchive& ar) { read->StoreXML(ar); }),
            gpk_test::XmlBody([&](KcXMLArchive& ar) { field.StoreXML(ar); }));
}

// The packed geometry record: its header, then what follows offset 104.
Bytes Packed(uint32_t kind, const Bytes& body) {
  // Two 4-byte numbers and 96 zero bytes make the 104 bytes before the body.
  return Cat({LE<uint32_t>(2), LE(kind), Bytes(96, 0), body});
}

// The parts form: the number of parts at offset 104, the parts from 112.
Bytes PackedParts(uint32_t count, const Bytes& parts) {
  // The 4-byte count and four zero bytes fill offsets 104 to 111, so the first part begins at 112.
  return Packed(6, Cat({LE(count), Bytes(4, 0), parts}));
}

// A part is its point count, a zero number and then 16 bytes for each point. The y value comes
// first, so (1, 2) is stored as 2.0, 1.0.
Bytes PackedPart(const Points& points) {
  Bytes part = Cat({LE<int32_t>(static_cast<int32_t>(points.size())), LE<int32_t>(0)});
  for (const auto& [x, y] : points) part = Cat({part, LE(y), LE(x)});
  return part;
}

// ---------------------------------------------------------------- text list

TEST(TextListField, ReadsLines) {
  // A carriage return with line feed is one break, and blanks around a line are dropped. Blanks
  // alone still make one empty item, while a text of no characters makes none.
  struct Case {
    const char* text;
    std::vector<std::string> items;
  } cases[] = {
      {"a\r\nb", {"a", "b"}},
      {"a\n\nb", {"a", "", "b"}},
      {"a\rb\n", {"a", "b"}},  // a final line break starts no further line
      {"  ", {""}},
      {"", {}},
      {" x \t\r\n\r\ny", {"x", "", "y"}},
      {"\n", {""}},
  };
  for (const Case& c : cases) {
    // Starting with an item shows that SetValue replaces the list: "old" must be gone even when
    // the new text gives no items.
    KcMFString field(NewTexts({"old"}));
    EXPECT_TRUE(field.SetValue(CString(c.text)));
    EXPECT_EQ(Texts(*field.GetValue()), c.items) << c.text;
    EXPECT_EQ(field.GetCount(), static_cast<int>(c.items.size()));
  }
  EXPECT_FALSE(KcMFString::StringToList("a", nullptr));
}

TEST(TextListField, WritesLinesThatReadBack) {
  // Every item is followed by a line feed, the last one too. Reading that back gives two items and
  // not three, because a final break starts no new line.
  KcMFString field(NewTexts({"a", "b"}));
  CString text;
  EXPECT_TRUE(field.GetValue(text));
  EXPECT_EQ(text, "a\nb\n");
  KcMFString back;
  back.SetValue(text);
  EXPECT_TRUE(back.Equals(&field));

  // A text that holds a line break or a zero byte could not be read back as one item, so writing
  // is refused. The length 3 keeps the zero inside the last string.
  for (const std::string& bad :
       {std::string("a\nb"), std::string("a\rb"), std::string("a\0b", 3)}) {
    // The first item could be written, so an unchanged text shows that no partial result is handed
    // out.
    KcStringDLP* list = NewTexts({"fine"});
    list->Append(new CString(bad.data(), static_cast<int>(bad.size())));
    KcMFString unwritable(list);
    CString kept("kept");
    EXPECT_FALSE(unwritable.GetValue(kept));
    EXPECT_EQ(kept, "kept");
  }
  // A null list is not a failure: the text is replaced by an empty one.
  CString empty("x");
  EXPECT_TRUE(KcMFString::ListToString(nullptr, empty));
  EXPECT_EQ(empty, "");
}

TEST(TextListField, EqualityCopiesAndNames) {
  KcMFString field(NewTexts({"a", "B"}));
  // Takes the list by reference and copies it; both fields then hold equal but separate texts.
  KcMFString sameTexts(*field.GetValue());
  KcMFString otherCase(NewTexts({"a", "b"}));
  KcMFString shorter(NewTexts({"a"}));
  EXPECT_TRUE(field.Equals(&sameTexts));
  EXPECT_FALSE(field.Equals(&otherCase));
  EXPECT_FALSE(field.Equals(&shorter));
  EXPECT_FALSE(field.Equals(nullptr));
  // Both fields are empty, so only the type can make them differ.
  KcMFVec2 otherType;
  EXPECT_FALSE(KcMFString().Equals(&otherType));

  const std::unique_ptr<KcField> clone(field.Clone());
  // Changing the source after cloning shows that the clone has strings of its own.
  field.SetValue(CString("changed"));
  EXPECT_EQ(Texts(*static_cast<KcMFString*>(clone.get())->GetValue()),
            (std::vector<std::string>{"a", "B"}));
  otherCase = field;
  EXPECT_TRUE(otherCase.Equals(&field));
  // A null list is refused and the single item "changed" stays.
  EXPECT_FALSE(field.SetValue(static_cast<KcStringDLP*>(nullptr)));
  EXPECT_EQ(field.GetCount(), 1);

  EXPECT_EQ(field.GetTypeName(), "TextSet");
  EXPECT_EQ(field.GetFieldType(), MFString);
  EXPECT_FALSE(field.NeedsExpressionQuotes());
}

TEST(TextListField, ArchiveAndXml) {
  KcMFString field(NewTexts({"a", "bc"}));
  // Type number 77 in two bytes, the item count in four, then for each text a length byte and its
  // characters.
  EXPECT_EQ(Member(field), Cat({LE<int16_t>(77), LE<uint32_t>(2), {1, 'a', 2, 'b', 'c'}}));
  ExpectRoundTrip(field);
  ExpectRoundTrip(KcMFString());
  EXPECT_EQ(gpk_test::XmlBody([&](KcXMLArchive& ar) { field.StoreXML(ar); }),
            "<TSK:dataType>MFString</TSK:dataType>"
            "<TSK:strings><TSK:item>a</TSK:item><TSK:item>bc</TSK:item></TSK:strings>");

  // A cut record ends in the end-of-file exception and leaves the texts.
  gpk_test::ExpectArchiveException(Cat({LE<uint32_t>(2), {1, 'a', 2, 'b'}}),
                                   CArchiveException::endOfFile,
                                   [&](CArchive& ar) { field.Serialize(ar); });
  EXPECT_EQ(Texts(*field.GetValue()), (std::vector<std::string>{"a", "bc"}));
  // The largest possible count with no items behind it must end in the same exception, not in an
  // attempt to make room for them.
  gpk_test::ExpectArchiveException(LE<uint32_t>(0xFFFFFFFF), CArchiveException::endOfFile,
                                   [&](CArchive& ar) { field.Serialize(ar); });
}

// --------------------------------------------------------------- point list

TEST(PointListField, ReadsPairsAndWellKnownText) {
  // Four numbers in one pair of parentheses are taken two by two, just like separate pairs. From a
  // polygon with several rings only the first is kept, because this field holds a single list.
  const Points twoPoints = {{1, 2}, {3.5, 4}};
  struct Case {
    const char* text;
    Points points;
  } cases[] = {
      {"(1,2),(3.5,4)", twoPoints},
      {"(1,2,3.5,4)", twoPoints},
      {" ( 1 , 2 ) , ( 3.5 , 4 ) ", twoPoints},
      {"(-1e2,.5)", {{-100, 0.5}}},
      {"LINESTRING (1 2, 3.5 4)", twoPoints},
      {"0 linestring(1 2, 3.5 4)", twoPoints},
      {"POLYGON((0 0, 1 0, 1 1, 0 0),(5 5, 6 6, 7 7))", {{0, 0}, {1, 0}, {1, 1}, {0, 0}}},
      {"POINT(1 2)", {{1, 2}}},
  };
  for (const Case& c : cases) {
    KcMFVec2 field;
    EXPECT_TRUE(field.SetValue(CString(c.text))) << c.text;
    EXPECT_EQ(PointsOf(*field.GetValue()), c.points) << c.text;
  }
}

TEST(PointListField, RefusesDamagedText) {
  // Without a keyword, x and y need a comma between them, so "(1 2)" fails here although the same
  // blank is right inside LINESTRING.
  const char* cases[] = {"",
                         "(1,2",
                         "(1,2),(3,4",
                         "(1,2),",
                         "(1;2)",
                         "(1,2)x",
                         "1,2",
                         "(1 2)",
                         "(1,2),3,4)",
                         "(1,)",
                         " POINT(1 2)",  // a keyword must start the text
                         "POLYGON(())",
                         "((((((((",
                         "\xff\xfe"};
  for (const char* text : cases) {
    // The point (9, 9) must survive each refused text.
    KcMFVec2 field(NewPoints({{9, 9}}));
    EXPECT_FALSE(field.SetValue(CString(text))) << text;
    EXPECT_EQ(PointsOf(*field.GetValue()), (Points{{9, 9}})) << text;
    // The static reader has to set its output to null on failure, which a non-null start value
    // makes visible.
    KcWPointDLP* list = reinterpret_cast<KcWPointDLP*>(1);
    EXPECT_FALSE(KcMFVec2::StringToPoints(text, list));
    EXPECT_EQ(list, nullptr);
  }
}

TEST(PointListField, WritesEveryDigit) {
  struct Case {
    Points points;
    const char* text;
  } cases[] = {
      {{{1, 2}, {3.5, 4}}, "(1,2),(3.5,4)"},
      {{{1234567, 0.1 + 0.2}}, "(1234567,0.30000000000000004)"},
      {{}, ""},
  };
  for (const Case& c : cases) {
    KcMFVec2 field(NewPoints(c.points));
    // The old content must be gone afterwards, even when the field has no points and writes an
    // empty text.
    CString text("x");
    EXPECT_TRUE(field.GetValue(text));
    EXPECT_EQ(text, c.text);
    // An empty text is refused by the reader, so the case without points cannot be read back.
    if (c.points.empty()) continue;
    KcMFVec2 back;
    EXPECT_TRUE(back.SetValue(text));
    EXPECT_EQ(PointsOf(*back.GetValue()), c.points);  // exactly
  }
  // The same text form from a list of point pointers. The test made the points and therefore
  // deletes them itself.
  KcWPointDLP list;
  list.AddTail(new KcWPoint(1, 2));
  list.AddTail(new KcWPoint(-3, 4.25));
  CString text;
  EXPECT_TRUE(KcMFVec2::PointsToString(&list, text));
  EXPECT_EQ(text, "(1,2),(-3,4.25)");
  list.DeleteAll();
  EXPECT_TRUE(KcMFVec2::PointsToString(static_cast<const KcWPointDLP*>(nullptr), text));
  EXPECT_EQ(text, "");
}

TEST(PointListField, ArchiveAndXml) {
  KcMFVec2 field(NewPoints({{1, 2}, {3.5, 4}}));
  // Type number 79, a 4-byte count, then one 18-byte record for each point.
  EXPECT_EQ(Member(field),
            Cat({LE<int16_t>(79), LE<int32_t>(2), PointRecord(1, 2), PointRecord(3.5, 4)}));
  ExpectRoundTrip(field);
  ExpectRoundTrip(KcMFVec2());
  // XML carries nine decimals and a three-digit exponent, so it holds fewer digits than the text
  // form or the archive, which keeps the whole double.
  EXPECT_EQ(
      gpk_test::XmlBody([&](KcXMLArchive& ar) { field.StoreXML(ar); }),
      "<TSK:dataType>MFVec2</TSK:dataType><TSK:points>"
      "<TSK:point><TSK:x>  1.000000000e+000</TSK:x><TSK:y>  2.000000000e+000</TSK:y></TSK:point>"
      "<TSK:point><TSK:x>  3.500000000e+000</TSK:x><TSK:y>  4.000000000e+000</TSK:y></TSK:point>"
      "</TSK:points>");

  // Reads the record without its type number, into a field that already holds two points.
  const auto load = [&](CArchive& ar) { field.Serialize(ar); };
  // A negative count is an error of its own kind, reported before the missing points could end the
  // file.
  gpk_test::ExpectArchiveException(LE<int32_t>(-1), CArchiveException::genericException, load);
  // A count that the record cannot hold claims no memory for it.
  gpk_test::ExpectArchiveException(Cat({LE<int32_t>(0x7FFFFFFF), PointRecord(1, 1)}),
                                   CArchiveException::endOfFile, load);
  // Ten bytes stand where a point takes 18.
  gpk_test::ExpectArchiveException(Cat({LE<int32_t>(1), Bytes(10, 0)}),
                                   CArchiveException::endOfFile, load);
  // The record is complete, but its second byte is 2 instead of 1, so its format is unknown.
  gpk_test::ExpectUnknownFormat(Cat({LE<int32_t>(1), {0x00, 0x02}, LE(1.0), LE(2.0)}), load);
  // None of the failed reads above may have touched the two points.
  EXPECT_EQ(PointsOf(*field.GetValue()), (Points{{1, 2}, {3.5, 4}}));
}

TEST(PointListField, EqualityAndCopies) {
  KcMFVec2 field(NewPoints({{1, 2}}));
  KcMFVec2 same(*field.GetValue());
  KcMFVec2 other(NewPoints({{1, 3}}));
  EXPECT_TRUE(field.Equals(&same));
  EXPECT_FALSE(field.Equals(&other));
  // Again both are empty, so the type alone decides.
  KcMFMultiPoly otherType;
  EXPECT_FALSE(KcMFVec2().Equals(&otherType));
  other = field;
  EXPECT_TRUE(other.Equals(&field));
  // Different addresses show that assignment copied the array and did not share it.
  EXPECT_NE(other.GetValue(), field.GetValue());
  EXPECT_FALSE(field.SetValue(static_cast<KcWPointArray*>(nullptr)));
  EXPECT_EQ(field.GetTypeName(), "PointSet");
  EXPECT_FALSE(field.NeedsExpressionQuotes());
}

TEST(PointListField, ReadsBinaryGeometry) {
  // The packed point stores 10 and then 20 and reads as (20, 10), since y comes first. Well-known
  // binary puts x first and starts with a byte order mark, here 1 for little-endian, then type 2
  // for a line and the point count.
  struct Case {
    const char* what;
    Bytes bytes;
    bool read;
    Points points;
  } cases[] = {
      {"packed point", Packed(1, Cat({LE(10.0), LE(20.0)})), true, {{20, 10}}},
      {"packed parts",
       PackedParts(2, Cat({PackedPart({{1, 2}, {3, 4}}), PackedPart({{5, 6}})})),
       true,
       {{1, 2}, {3, 4}}},
      {"well-known binary line",
       Cat({{0x01}, LE<uint32_t>(2), LE<uint32_t>(2), LE(1.0), LE(2.0), LE(3.0), LE(4.0)}),
       true,
       {{1, 2}, {3, 4}}},
      {"garbage", Bytes(7, 0xAB), false, {{9, 9}}},
      {"cut packed point", Packed(1, LE(10.0)), false, {{9, 9}}},
  };
  for (const Case& c : cases) {
    KcWPointArray points;
    // A successful read replaces this point, while a failed one leaves it. Of several packed parts
    // only the first is taken.
    points.Add(KcWPoint(9, 9));
    EXPECT_EQ(KcMFVec2::BinaryToPoints(c.bytes.data(), static_cast<UINT>(c.bytes.size()), points),
              c.read)
        << c.what;
    EXPECT_EQ(PointsOf(points), c.points) << c.what;
  }
}

// ---------------------------------------------------------------- point set

TEST(PointSetField, TextForms) {
  KcMFMultiPoly field;
  EXPECT_TRUE(
      field.SetValue(CString("MULTIPOLYGON(((0 0, 4 0, 4 4, 0 0)),((5 5, 6 5, 6 6, 5 5)))")));
  EXPECT_EQ(field.GetCount(), 2);
  // Replaced by the field's text although the converter beneath appends; the result has no
  // keyword.
  CString text("replaced");
  EXPECT_TRUE(field.GetValue(text));
  EXPECT_EQ(text, "((0 0, 4 0, 4 4, 0 0),(5 5, 6 5, 6 6, 5 5))");

  // The cut polygon is refused and the two parts read before it remain.
  EXPECT_FALSE(field.SetValue(CString("POLYGON((0 0, 1 1)")));
  EXPECT_EQ(field.GetCount(), 2);

  // Without parts the text is left as the caller passed it.
  KcMFMultiPoly empty;
  CString kept("kept");
  EXPECT_TRUE(empty.GetValue(kept));
  EXPECT_EQ(kept, "kept");
  EXPECT_EQ(empty.GetTypeName(), "PolySet");
  EXPECT_FALSE(empty.NeedsExpressionQuotes());

  // Must come back null, because one empty part makes the whole text fail.
  KcWPointArrayDLP* parts = reinterpret_cast<KcWPointArrayDLP*>(1);
  EXPECT_FALSE(KcMFMultiPoly::StringToMultiPoly("((1 2),())", parts));
  EXPECT_EQ(parts, nullptr);
}

TEST(PointSetField, ArchiveAndXml) {
  KcMFMultiPoly field(NewParts({{{1, 2}}, {{3, 4}, {5, 6}}}));
  // Each level has its own two leading bytes and a count: first the list with 2 parts, then each
  // part with its points. The field adds another two bytes in front, which is why they are not
  // included here.
  const Bytes list = Cat({{0x00, 0x01},
                          LE<int32_t>(2),  //
                          {0x00, 0x01},
                          LE<int32_t>(1),
                          PointRecord(1, 2),  //
                          {0x00, 0x01},
                          LE<int32_t>(2),
                          PointRecord(3, 4),
                          PointRecord(5, 6)});
  EXPECT_EQ(Member(field), Cat({LE<int16_t>(81), {0x00, 0x01}, list}));
  ExpectRoundTrip(field);
  // A field without parts stores the empty list and reads back empty.
  EXPECT_EQ(Member(KcMFMultiPoly()),
            Cat({LE<int16_t>(81), {0x00, 0x01}, {0x00, 0x01}, LE<int32_t>(0)}));
  ExpectRoundTrip(KcMFMultiPoly());

  EXPECT_EQ(
      gpk_test::XmlBody([&](KcXMLArchive& ar) {
        KcMFMultiPoly(NewParts({{{1, 2}}})).StoreXML(ar);
      }),
      "<TSK:dataType>MFMultiPoly</TSK:dataType><TSK:pointsSet><TSK:points>"
      "<TSK:point><TSK:x>  1.000000000e+000</TSK:x><TSK:y>  2.000000000e+000</TSK:y></TSK:point>"
      "</TSK:points></TSK:pointsSet>");

  const auto load = [&](CArchive& ar) { field.Serialize(ar); };
  // The field's own leading bytes are wrong here while the list behind them is intact.
  gpk_test::ExpectUnknownFormat(Cat({{0x00, 0x02}, list}), load);
  // Three bytes are missing from the last point, so the failure comes after the first part has
  // been read in full. The check below shows that this part does not reach the field.
  gpk_test::ExpectArchiveException(Cat({{0x00, 0x01}, Bytes(list.begin(), list.end() - 3)}),
                                   CArchiveException::endOfFile, load);
  EXPECT_EQ(PartsOf(*field.GetValue()), (std::vector<Points>{{{1, 2}}, {{3, 4}, {5, 6}}}));
}

TEST(PointSetField, CopiesOwnTheirParts) {
  KcMFMultiPoly field(NewParts({{{1, 2}}}));
  KcMFMultiPoly copy(field);
  KcMFMultiPoly assigned;
  assigned = field;
  const std::unique_ptr<KcField> clone(field.Clone());
  // Replaces the source's parts after all three copies exist. A copy that shared its arrays would
  // now show (7, 7) or point to released memory.
  field.SetValue(NewParts({{{7, 7}}}));
  const KcField* copies[] = {&copy, &assigned, clone.get()};
  for (const KcField* other : copies)
    EXPECT_EQ(PartsOf(*static_cast<const KcMFMultiPoly*>(other)->GetValue()),
              (std::vector<Points>{{{1, 2}}}));
  EXPECT_FALSE(field.Equals(&copy));
  EXPECT_TRUE(copy.Equals(clone.get()));
  // A null list is refused, unlike a list without parts, which is a valid value.
  EXPECT_FALSE(field.SetValue(static_cast<KcWPointArrayDLP*>(nullptr)));
}

TEST(PointSetField, ReadsPackedRecords) {
  // 112 bytes up to the first part, then 40 for two points and 56 for three: 208 bytes.
  const Bytes twoParts =
      PackedParts(2, Cat({PackedPart({{1, 2}, {3, 4}}), PackedPart({{5, 6}, {7, 8}, {9, 10}})}));
  // The part number -1 reads all parts and 0 stops after the first. The count 0x10000000 is chosen
  // with care: times 16 bytes it is 2 to the power 32, which becomes 0 in 32 bits and would seem
  // to fit any record.
  struct Case {
    const char* what;
    Bytes bytes;
    int lastPart;
    bool read;
    size_t parts;
  } cases[] = {
      {"all parts", twoParts, -1, true, 2},
      {"first part", twoParts, 0, true, 1},
      {"one point", Packed(1, Cat({LE(10.0), LE(20.0)})), -1, true, 1},
      {"a part without points", PackedParts(2, Cat({PackedPart({{1, 2}}), PackedPart({})})), -1,
       false, 0},
      {"cut in a part", Bytes(twoParts.begin(), twoParts.end() - 1), -1, false, 0},
      {"more parts than bytes", PackedParts(0xFFFFFFFF, Cat({PackedPart({{1, 2}})})), -1, false, 0},
      {"a point count beyond the record",
       PackedParts(1, Cat({LE<int32_t>(0x10000000), LE<int32_t>(0), LE(1.0), LE(2.0)})), -1, false,
       0},
      {"header only (a one-point record needs 120 bytes)", Packed(1, LE(10.0)), -1, false, 0},
      {"unknown kind, not well-known binary either", Packed(5, Bytes(16, 0)), -1, false, 0},
  };
  for (const Case& c : cases) {
    // What the list held before a failed read stays in it.
    KcWPointArrayDLP parts;
    // A part already in the list shows that reading appends. On failure the count must stay at 1,
    // even when a good part came before the damaged one.
    parts.AddTail(NewPoints({{-1, -1}}));
    EXPECT_EQ(KcMFMultiPoly::BinaryToMultiPoly(c.bytes.data(), static_cast<UINT>(c.bytes.size()),
                                               parts, c.lastPart),
              c.read)
        << c.what;
    EXPECT_EQ(static_cast<size_t>(parts.GetCount()), 1 + c.parts) << c.what;
    EXPECT_EQ(PointsOf(*parts.GetHead()), (Points{{-1, -1}})) << c.what;
    // The list was filled with arrays made by new, both the test's and the reader's, and they are
    // released before the next case.
    parts.DeleteAll();
  }

  // The table checks only the number of parts, so this read compares the coordinates, with x and y
  // back in their usual order.
  KcWPointArrayDLP parts;
  ASSERT_TRUE(KcMFMultiPoly::BinaryToMultiPoly(twoParts.data(), static_cast<UINT>(twoParts.size()),
                                               parts, -1));
  EXPECT_EQ(PartsOf(parts), (std::vector<Points>{{{1, 2}, {3, 4}}, {{5, 6}, {7, 8}, {9, 10}}}));
  parts.DeleteAll();
  // No data at all is a plain failure, with the default of all parts requested.
  EXPECT_FALSE(KcMFMultiPoly::BinaryToMultiPoly(nullptr, 0, parts, -1));

  KcWPoint point;
  // 104 bytes of header and 16 of coordinates, the 120 that a one-point record needs.
  const Bytes onePoint = Packed(1, Cat({LE(10.0), LE(20.0)}));
  EXPECT_TRUE(
      KcPackedGeometry::ReadPoint(onePoint.data(), static_cast<UINT>(onePoint.size()), point));
  EXPECT_EQ(point, KcWPoint(20, 10));
  // Long enough to hold a point, but its kind is 6 and not 1, so it is not read as one.
  EXPECT_FALSE(
      KcPackedGeometry::ReadPoint(twoParts.data(), static_cast<UINT>(twoParts.size()), point));
}

}  // namespace
