/*
 * Drives KcMultiPolyConverter both ways between text and point sets and checks what it leaves
 * behind when it refuses an input. Expected values are plain nested vectors of coordinate pairs.
 * Read turns text into such vectors and releases the set it was given, while Set builds a native
 * set from them for the writers. Round trips send written text through Read again and compare
 * doubles exactly, so a lost digit fails the test. Number and list symbols come from the locale
 * passed in.
 */
#include "gpk/objects/multi_poly_converter.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace KORVANE_FILE_NAMESPACE {

using Part = std::vector<std::pair<double, double>>;
using Parts = std::vector<Part>;

// Copies every coordinate into values, so a result can be compared with == and outlives the arrays
// that Read deletes right afterwards.
Parts PartsOf(const KcWPointArrayDLP& set) {
  Parts parts;
  for (POSITION position = set.GetHeadPosition(); position != nullptr;) {
    const KcWPointArray* array = set.GetNext(position);
    Part part;
    for (INT_PTR i = 0; i < array->GetCount(); ++i)
      part.emplace_back(array->GetAt(i).x, array->GetAt(i).y);
    parts.push_back(part);
  }
  return parts;
}

// A set owned by the test.
struct Set {
  // The list holds pointers to arrays made here with new, and the destructor's DeleteAll is what
  // gives them back. The writers only borrow the list.
  explicit Set(const Parts& parts) {
    for (const Part& part : parts) {
      auto* array = new KcWPointArray;
      for (const auto& [x, y] : part) array->Add(KcWPoint(x, y));
      list.AddTail(array);
    }
  }
  ~Set() { list.DeleteAll(); }
  KcWPointArrayDLP list;
};

// Reads the text; the parts, or nothing when the reading failed.
std::optional<Parts> Read(const CString& text, const KcDataLocale* locale = nullptr) {
  // The invalid non-null start value shows that a failed call itself sets the pointer to null. It
  // is compared on that path and not dereferenced.
  KcWPointArrayDLP* set = reinterpret_cast<KcWPointArrayDLP*>(1);
  if (!KcMultiPolyConverter::StringToMultiPoly(text, set, locale)) {
    EXPECT_EQ(set, nullptr);
    return std::nullopt;
  }
  Parts parts = PartsOf(*set);
  // On success the caller owns both levels: first the arrays in the list, then the list. The parts
  // were copied before this.
  set->DeleteAll();
  delete set;
  return parts;
}

// A data locale of its own, released when the test ends.
struct CommaLocale {
  // Decimal symbol and list separator must differ, or 1,5 could be one number or two. The object
  // is given back through Release, not delete.
  CommaLocale() : locale(new KcDataLocale()) {
    locale->SetDecimalSymbol(',');
    locale->SetListSeparator(';');
  }
  ~CommaLocale() { locale->Release(); }
  KcDataLocale* locale;
};

// A closed ring, with the first point repeated at the end as well-known text writes polygons.
const Part kSquare = {{0, 0}, {4, 0}, {4, 4}, {0, 0}};

TEST(MultiPolyConverter, ReadsWellKnownText) {
  // Nesting is flattened: a polygon with an outer ring and a hole gives two parts, and the member
  // with a hole plus a plain member gives three. Nothing in the result tells a hole from an outer
  // ring.
  struct Case {
    const char* text;
    Parts parts;
  } cases[] = {
      {"MULTIPOLYGON(((0 0, 4 0, 4 4, 0 0)),((5 5, 6 5, 6 6, 5 5)))",
       {kSquare, {{5, 5}, {6, 5}, {6, 6}, {5, 5}}}},
      {"POLYGON((0 0, 4 0, 4 4, 0 0),(1 1, 2 1, 2 2, 1 1))",
       {kSquare, {{1, 1}, {2, 1}, {2, 2}, {1, 1}}}},
      {"0 POLYGON((0 0, 4 0, 4 4, 0 0))", {kSquare}},
      {"POINT(1 2)", {{{1, 2}}}},
      {"0 POINT (1 2)", {{{1, 2}}}},
      {"LINESTRING(1 2, 3 4)", {{{1, 2}, {3, 4}}}},
      {"multilinestring((1 2, 3 4), (5 6, 7 8))", {{{1, 2}, {3, 4}}, {{5, 6}, {7, 8}}}},
      // a member with a hole: every ring is a part
      {"MULTIPOLYGON(((0 0,4 0,4 4,0 0),(1 1,2 1,2 2,1 1)),((5 5,6 5,6 6,5 5)))",
       {kSquare, {{1, 1}, {2, 1}, {2, 2}, {1, 1}}, {{5, 5}, {6, 5}, {6, 6}, {5, 5}}}},
      {"MULTIPOLYGON((0 0, 4 0, 4 4, 0 0))", {kSquare}},
      // the keyword-less form, and the point-list field's own
      {"((1 2, 3.5 4),(5 6, 7 8, 9 10))", {{{1, 2}, {3.5, 4}}, {{5, 6}, {7, 8}, {9, 10}}}},
      {"  (1,2),(3.5,4)", {{{1, 2}, {3.5, 4}}}},
      // points separated by blanks alone, or carrying their own keyword
      {"LINESTRING(1 2 3 4)", {{{1, 2}, {3, 4}}}},
      {"((POINT(1 2), (3 4)))", {{{1, 2}, {3, 4}}}},
      {"\tPOLYGON (\n(0 0, 4 0, 4 4, 0 0)\r\n)", {kSquare}},
      // what follows the set is not read
      {"POINT(1 2) and more", {{{1, 2}}}},
      {"POLYGON((0 0, 4 0, 4 4, 0 0)) tail", {kSquare}},
      {"LINESTRING(-1.5e3 +2, .5 -0)", {{{-1500, 2}, {0.5, 0}}}},
  };
  for (const Case& c : cases) {
    const std::optional<Parts> parts = Read(c.text);
    // Stops the test on a failed read, because the next line dereferences the optional.
    ASSERT_TRUE(parts.has_value()) << c.text;
    EXPECT_EQ(*parts, c.parts) << c.text;
  }
}

TEST(MultiPolyConverter, DamagedTextFailsCleanly) {
  // The explicit length of 8 keeps the zero byte and the parenthesis after it. Built as a plain C
  // string, the text would end after six characters.
  const std::string withZero("((1 2)\0)", 8);
  const char* cases[] = {
      "",
      "   ",
      "7 POLYGON((0 0, 4 0, 4 4, 0 0))",  // only the spatial reference 0 is known
      "MULTIPOINT((1 2))",                // not at the start of a set
      "POLYGON",
      "POLYGON(",
      "POLYGON((0 0, 4 0, 4 4, 0 0)",  // stops before its closing parenthesis
      "LINESTRING(1 2, 3 4",
      "POLYGON(())",  // an empty part
      "((1 2),())",
      "()",
      "POINT(1)",
      "POINT(x y)",
      "POINT 1 2",
      "LINESTRING(1 2, , 3 4",
      "((1 2)",
      "MULTIPOLYGON(((",
      "MULTIPOLYGON(((0 0, 1 1)",
      "((((((((((((((((((((((((((((((((((((((((((((((((((",
      "))))",
      "\xff\xfe\x00garbage",
      "(1,2",
      "(1,2),3,4)",
  };
  for (const char* text : cases) EXPECT_FALSE(Read(text).has_value()) << text;
  // Passing the length again carries the embedded zero into the CString, so the reader meets it
  // inside the text.
  EXPECT_FALSE(Read(CString(withZero.data(), static_cast<int>(withZero.size()))).has_value());
}

TEST(MultiPolyConverter, ReadsAndWritesInTheGivenLocale) {
  CommaLocale comma;
  // With these symbols 1,5 2 is the point (1.5, 2). The semicolon separates points within a part
  // as well as the parts themselves, and a blank separates x from y.
  const std::optional<Parts> parts = Read("((1,5 2; 3 4,25);(5 6))", comma.locale);
  ASSERT_TRUE(parts.has_value());
  EXPECT_EQ(*parts, (Parts{{{1.5, 2}, {3, 4.25}}, {{5, 6}}}));

  Set set(*parts);
  CString text;
  EXPECT_TRUE(KcMultiPolyConverter::MultiPolygonToString(&set.list, text, comma.locale));
  EXPECT_EQ(text, "((1,5 2; 3 4,25);(5 6))");
}

TEST(MultiPolyConverter, WritesTheKeywordLessForm) {
  struct Case {
    Parts parts;
    const char* text;
  } cases[] = {
      {{{{1, 2}, {3.5, 4}}, {{5, 6}, {7, 8}, {9, 10}}}, "((1 2, 3.5 4),(5 6, 7 8, 9 10))"},
      {{{{1, 2}}}, "((1 2))"},
      {{{{-0.25, 1e-7}}}, "((-0.25 1e-007))"},
      // every digit that the value needs to read back
      {{{{1234567, 0.1 + 0.2}}}, "((1234567 0.30000000000000004))"},
  };
  for (const Case& c : cases) {
    Set set(c.parts);
    // Both kinds must give identical text, since this form has no keyword to tell them apart.
    for (KeMultPolyTypeEnum kind : {MultiPolygonType, MultiPolylineType}) {
      CString text("=");  // the writers append
      EXPECT_TRUE(KcMultiPolyConverter::MultiPolyToString(&set.list, text, kind, nullptr));
      EXPECT_EQ(text, CString("=") + c.text);
    }
    const std::optional<Parts> back = Read(c.text);
    ASSERT_TRUE(back.has_value());
    EXPECT_EQ(*back, c.parts);  // exactly, not to six digits
  }

  // A set without parts and a null set both count as success and add nothing to the text.
  Set empty({});
  CString text("kept");
  EXPECT_TRUE(KcMultiPolyConverter::MultiPolygonToString(&empty.list, text, nullptr));
  EXPECT_TRUE(KcMultiPolyConverter::MultiPolylineToString(nullptr, text, nullptr));
  EXPECT_EQ(text, "kept");
  Set one({{{1, 2}}});
  // The set has a point to write, so the refusal comes from the kind value alone, and the text
  // must stay as it was.
  EXPECT_FALSE(KcMultiPolyConverter::MultiPolyToString(
      &one.list, text, static_cast<KeMultPolyTypeEnum>(2), nullptr));
  EXPECT_EQ(text, "kept");
  EXPECT_FALSE(
      KcMultiPolyConverter::PointToString(nullptr, text, *KcDataLocale::GetEnglishDataLocale()));
}

TEST(MultiPolyConverter, ReadsSingleItems) {
  // The returned pointer stands just behind the item, so a caller can go on reading there: after "
  // point ( 1 , 2 ) rest" it points at " rest".
  const struct {
    const char* text;
    const char* rest;
  } pointTexts[] = {{"1 2", ""},
                    {"1,2", ""},
                    {"(1 2)", ""},
                    {"POINT(1 2)", ""},
                    {" point ( 1 , 2 ) rest", " rest"}};
  for (const auto& c : pointTexts) {
    KcWPoint point;
    bool read = false;
    const char* end = KcMultiPolyConverter::StringToPoint(c.text, point, &read, nullptr);
    EXPECT_TRUE(read) << c.text;
    EXPECT_EQ(point, KcWPoint(1, 2)) << c.text;
    EXPECT_STREQ(end, c.rest);
  }
  // A refused text gives back its own start address, clears the flag and leaves the point at (7,
  // 7). EXPECT_EQ compares the pointers here, not the characters.
  for (const char* text : {"(1 2", "1", "(1 2 3)", "x 2"}) {
    KcWPoint point(7, 7);
    bool read = true;
    EXPECT_EQ(KcMultiPolyConverter::StringToPoint(text, point, &read, nullptr), text);
    EXPECT_FALSE(read);
    EXPECT_EQ(point, KcWPoint(7, 7));
  }

  // Counting alone accepts an empty list; reading into an array does not.
  int count = -1;
  EXPECT_STREQ(KcMultiPolyConverter::StringToPointSet("() x", nullptr, &count, nullptr), " x");
  EXPECT_EQ(count, 0);
  // Starts non-null so that the null check below proves the call cleared it.
  KcWPointArray* points = reinterpret_cast<KcWPointArray*>(1);
  EXPECT_EQ(KcMultiPolyConverter::StringToPointSet("()", &points, &count, nullptr), nullptr);
  EXPECT_EQ(points, nullptr);
  EXPECT_NE(
      KcMultiPolyConverter::StringToPointSet("MULTIPOINT (1 2, 3 4)", &points, &count, nullptr),
      nullptr);
  ASSERT_NE(points, nullptr);
  EXPECT_EQ(count, 2);
  EXPECT_EQ(points->GetCount(), 2);
  // The array made by the successful call belongs to the caller.
  delete points;
}

TEST(MultiPolyConverter, LargeSetsRoundTrip) {
  Parts parts(3);
  // Deals the points out in turn, so point 8 goes to part 2 as (8/7, -12). Sevenths have no finite
  // binary form and need many digits to read back exactly.
  for (int i = 0; i < 5000; ++i) parts[static_cast<size_t>(i % 3)].emplace_back(i / 7.0, -i * 1.5);
  Set set(parts);
  CString text;
  ASSERT_TRUE(KcMultiPolyConverter::MultiPolygonToString(&set.list, text, nullptr));
  const std::optional<Parts> back = Read(text);
  ASSERT_TRUE(back.has_value());
  EXPECT_EQ(*back, parts);
}

}  // namespace
