/*
 * Exercises the formula nodes that compute vertex lists, points, polygon sets, string lists and
 * file blobs. The usual path is to build a small operand tree, evaluate it, compare the text it
 * writes and send it through a store and load round trip. Operands are heap nodes handed to their
 * parent, and the tests free only the outermost node. Contexts collect reported errors in a list
 * that grows through a test, so each check on its size depends on the evaluations that ran before
 * it. Nodes made only of constants are often evaluated with a null context.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "axl/functions/blob_functions.h"
#include "axl/functions/boolean_functions.h"
#include "axl/functions/number_functions.h"
#include "axl/functions/point_functions.h"
#include "axl/functions/point_set_functions.h"
#include "axl/functions/string_functions.h"
#include "axl/functions/string_list_functions.h"
#include "axl/functions/vertex_functions.h"
#include "axl/tests/refused_read.h"
#include "axl/tests/test_context.h"
#include "axl/tests/test_host.h"
#include "axl/world/data_bind_obj.h"
#include "datapak/cellset.h"
#include "gpk/props/field_variant.h"
#include "gpk/tests/archive_bytes.h"
#include "gpk/tests/regional_test_settings.h"
#include "platform/kernel/tests/scoped_test_folder.h"

namespace KORVANE_FILE_NAMESPACE {

using axl_test::TestContext;
using gpk_test::Bytes;
using Points = std::vector<std::pair<double, double>>;

// These three return bare heap nodes. Callers pass them straight to a parent node, a list or a
// unique_ptr and never delete them themselves.
KcNftn* N(double value) { return new KcNftnConstant(value); }
KcSftn* S(const char* text) { return new KcSftnConstant(CString(text)); }
KcPftn* P(double x, double y) { return new KcPftnConstant(KcWPoint(x, y)); }

// The array is sized first because indexing does not grow it. An empty list of points gives a
// constant with no vertices, which several tests use as an edge case.
KcVftn* Poly(const Points& points) {
  KcWPointArray array;
  array.SetSize(static_cast<INT_PTR>(points.size()));
  for (size_t i = 0; i < points.size(); ++i) array[i].Set(points[i].first, points[i].second);
  return new KcVftnConstant(array);
}

// Rounding a tiny negative such as -1e-17 gives -0.0, and adding 0.0 turns that into plain zero.
// The two compare equal, so the addition only changes how a failed comparison prints.
Points ToPoints(const KcWPointArray& array) {
  Points points;
  for (INT_PTR i = 0; i < array.GetCount(); ++i) {
    // Rounded to 1e-9, so that a rotation's rounding compares as exact.
    points.emplace_back(std::round(array[i].x * 1e9) / 1e9 + 0.0,
                        std::round(array[i].y * 1e9) / 1e9 + 0.0);
  }
  return points;
}

// A context that answers one identifier of each family it is asked for.
class LookupContext : public TestContext {
 public:
  // "p" succeeds as a point, or in another wanted type if the variant can convert to it. "n"
  // ignores the wanted type and leaves a float, which lets a test have a lookup that succeeds with
  // a value of the wrong kind. Any other name returns false and leaves the variant untouched.
  bool GetIdentifierValue(const CString& name, KeFieldType wanted, KcFieldVariant* out) override {
    ++lookups;
    if (name == "p") {
      out->SetPoint(KcWPoint(7, 8));
      return wanted == kAnyFieldType || wanted == SFVec2 || out->ConvertTo(wanted);
    }
    if (name == "n") {
      out->SetFloat(3.0);
      return true;
    }
    return false;
  }
  int lookups = 0;
};

// The template argument fixes the pointer type that is streamed. Callers holding a derived node
// name the family base, as in StoreMember<KcMftn>(&set), so that the record is written through the
// same type LoadMember reads.
template <class Node>
Bytes StoreMember(const Node* node) {
  return gpk_test::Store([&](CArchive& ar) { ar << node; });
}

// The caller owns the result. The pointer starts as null, so a load that produces no node shows up
// as an empty unique_ptr.
template <class Node>
std::unique_ptr<Node> LoadMember(const Bytes& bytes) {
  Node* node = nullptr;
  gpk_test::Load(bytes, [&](CArchive& ar) { ar >> node; });
  return std::unique_ptr<Node>(node);
}

// ---------------------------------------------------------------- vertices

TEST(VertexFormulas, TransformationsByTable) {
  // A null operand is a legal input here: a missing factor, angle or shift leaves the vertices as
  // they are on that axis or altogether.
  struct Case {
    const char* name;
    KcVftn* node;
    Points expected;
  };
  const Points square = {{1, 1}, {3, 1}, {3, 3}, {1, 3}};
  // Scaling uses the centre of the bounding box, not the mean of the vertices. The first triangle
  // has the box 0..2 on both axes, so its centre is (1, 1) and (0, 0) goes to 1 + (0 - 1) * 2 =
  // -1. Moving the centre to (10, 10) shifts that same kind of box by 9. Rotation is in degrees,
  // counterclockwise about the origin: the square turned by 180 ends up in the opposite quadrant,
  // where a turn about its own centre would have kept it in place.
  const Case cases[] = {
      {"scale about the box centre",
       new KcVftnScaleXY(Poly({{0, 0}, {2, 0}, {2, 2}}), N(2), N(2)),
       {{-1, -1}, {3, -1}, {3, 3}}},
      {"scale with a missing factor keeps that axis",
       new KcVftnScaleXY(Poly({{0, 0}, {2, 2}}), N(3), nullptr),
       {{-2, 0}, {4, 2}}},
      {"move the centre", new KcVftnMoveCenter(Poly({{0, 0}, {2, 2}}), P(10, 10)),
       {{9, 9}, {11, 11}}},
      {"move an empty list", new KcVftnMoveCenter(Poly({}), P(10, 10)), {}},
      {"rotate 90", new KcVftnRotate(Poly({{1, 0}}), N(90)), {{0, 1}}},
      {"rotate -90", new KcVftnRotate(Poly({{1, 0}}), N(-90)), {{0, -1}}},
      {"rotate 180 about the origin", new KcVftnRotate(Poly(square), N(180)),
       {{-1, -1}, {-3, -1}, {-3, -3}, {-1, -3}}},
      {"rotate without an angle", new KcVftnRotate(Poly(square), nullptr), square},
      {"translate", new KcVftnTranslateXY(Poly({{1, 2}}), N(3), N(-4)), {{4, -2}}},
      {"translate by nothing", new KcVftnTranslateXY(Poly(square), N(0), nullptr), square},
      {"reverse five", new KcVftnWinding(Poly({{1, 0}, {2, 0}, {3, 0}, {4, 0}, {5, 0}})),
       {{5, 0}, {4, 0}, {3, 0}, {2, 0}, {1, 0}}},
      {"reverse one", new KcVftnWinding(Poly({{1, 2}})), {{1, 2}}},
      {"point list", new KcVftnPointList(nullptr), {}},
      {"parsed text", new KcVftnSPoly(S("(1,2),(3,4)")), {{1, 2}, {3, 4}}},
  };
  for (const Case& c : cases) {
    // Takes over the raw pointer from the table, so the node is freed at the end of its turn.
    std::unique_ptr<KcVftn> node(c.node);
    TestContext ctx;
    KcWPointArray out;
    ASSERT_TRUE(node->ComputeValue(&ctx, &out)) << c.name;
    EXPECT_EQ(ToPoints(out), c.expected) << c.name;
    EXPECT_TRUE(ctx.errors.empty()) << c.name;
    // The record gives back the same node.
    std::unique_ptr<KcVftn> copy = LoadMember<KcVftn>(StoreMember(node.get()));
    ASSERT_NE(copy, nullptr) << c.name;
    // A fresh array, so the result of the first evaluation cannot stand in for that of the loaded
    // copy.
    KcWPointArray again;
    ASSERT_TRUE(copy->ComputeValue(&ctx, &again)) << c.name;
    EXPECT_EQ(ToPoints(again), c.expected) << c.name;
  }
}

TEST(VertexFormulas, TextsAndFailures) {
  // A marker value: if a failing Write had already put out part of its text, the comparison below
  // would show it.
  CString text = "unchanged";
  // A missing operand writes no text even where the value does without it.
  KcVftnTranslateXY noDy(Poly({{1, 1}}), N(0), nullptr);
  EXPECT_FALSE(noDy.Write(text));
  EXPECT_EQ(text, "unchanged");
  KcVftnPointList empty;
  // Write replaces the text it is given instead of appending to it, so "unchanged" is gone
  // afterwards.
  ASSERT_TRUE(empty.Write(text));
  EXPECT_EQ(text, "poly()");

  // The two points show both spellings: a point node writes "pt(1, 2)", a constant just "(3, 4)".
  // The list joins them with a comma and no space.
  auto* points = new KcPftnDLP;
  points->AddTail(new KcPftnPoint(N(1), N(2)));
  points->AddTail(P(3, 4));
  KcVftnRotate rotate(new KcVftnPointList(points), N(45));
  ASSERT_TRUE(rotate.Write(text));
  EXPECT_EQ(text, "rotateinplace(poly(pt(1, 2),(3, 4)), 45)");
  // The lookup sits two levels down, below spoly, so the answers for winding depend on each node
  // asking its operand.
  KcVftnWinding winding(new KcVftnSPoly(new KcSftnLookup("shape")));
  ASSERT_TRUE(winding.Write(text));
  EXPECT_EQ(text, "rwinding(spoly(shape))");
  EXPECT_TRUE(winding.ContainsLookupFunction());
  EXPECT_FALSE(winding.IsConstant());

  // A text that does not parse is reported once, with the list type.
  TestContext ctx;
  // The error count is checked before the two failures further down, since those use the same
  // context.
  KcVftnSPoly bad(S("no points"));
  KcWPointArray out;
  EXPECT_FALSE(bad.ComputeValue(&ctx, &out));
  ASSERT_EQ(ctx.errors.size(), 1u);
  // A move without its point fails; so does a failing angle.
  KcVftnMoveCenter noPoint(Poly({{0, 0}}), nullptr);
  EXPECT_FALSE(noPoint.ComputeValue(&ctx, &out));
  // Unlike a missing angle, which leaves the vertices unturned, an angle that is present but
  // cannot be computed fails the whole node.
  KcVftnRotate failingAngle(Poly({{0, 0}}), new KcNftnLookup("nowhere"));
  EXPECT_FALSE(failingAngle.ComputeValue(&ctx, &out));

  // Kind 4005 does not exist.
  EXPECT_EQ(KcVftn::CreateObject(4005), nullptr);
  EXPECT_TRUE(axl_test::IsRefused(gpk_test::Cat({gpk_test::LE<short>(4005), {0, 1, 0, 1}}),
                                  [](CArchive& ar) {
                                    KcVftn* node = nullptr;
                                    ar >> node;
                                  }));
}

// Constant vertices can be moved and scaled without rebuilding the node. The edit is all or
// nothing: one operand that is not constant makes the node refuse it.
TEST(VertexFormulas, ConstantVerticesAreEditedInPlace) {
  // pt(1, 2) of two number constants and the constant (5, -1).
  auto* points = new KcPftnDLP;
  points->AddTail(new KcPftnPoint(N(1), N(2)));
  points->AddTail(P(5, -1));
  KcVftnPointList list(points);
  KcWBox box;
  ASSERT_TRUE(list.HasConstantVertices(&box));
  // The box arguments run smallest x, smallest y, largest x, largest y, gathered over (1, 2) and
  // (5, -1).
  EXPECT_EQ(box, KcWBox(1, -1, 5, 2));
  // The order matters for the expected numbers. Shifting by 1 gives (2, 3) and (6, 0), and
  // doubling about the origin then gives (4, 6) and (12, 0). Scaling first would give (3, 5) and
  // (11, -1).
  ASSERT_TRUE(list.TranslateVertices(1, 1));
  ASSERT_TRUE(list.ScaleVertices(2, 2, 0, 0));
  KcWPointArray out;
  ASSERT_TRUE(list.ComputeValue(nullptr, &out));
  EXPECT_EQ(ToPoints(out), (Points{{4, 6}, {12, 0}}));

  // A lookup among the points: nothing moves, and the answer is false.
  auto* mixed = new KcPftnDLP;
  // The editable point stands before the lookup on purpose of the check: an edit that changed
  // points one by one until it met the lookup would already have moved (1, 2), and the values
  // computed below would differ.
  mixed->AddTail(new KcPftnPoint(N(1), N(2)));
  mixed->AddTail(new KcPftnLookup("p"));
  KcVftnPointList withLookup(mixed);
  EXPECT_FALSE(withLookup.HasConstantVertices(&box));
  EXPECT_FALSE(withLookup.TranslateVertices(5, 5));
  EXPECT_FALSE(withLookup.ScaleVertices(2, 2, 0, 0));
  LookupContext ctx;
  ASSERT_TRUE(withLookup.ComputeValue(&ctx, &out));
  EXPECT_EQ(ToPoints(out), (Points{{1, 2}, {7, 8}}));

  std::unique_ptr<KcVftn> constant(Poly({{1, 1}, {3, 5}}));
  ASSERT_TRUE(constant->HasConstantVertices(&box));
  EXPECT_EQ(box, KcWBox(1, 1, 3, 5));
  ASSERT_TRUE(constant->TranslateVertices(-1, 0));
  // The last two arguments are the fixed point of the scaling. With factor 2 about y = 1, the
  // vertex at y = 5 goes to 1 + (5 - 1) * 2 = 9, while the one at y = 1 stays.
  ASSERT_TRUE(constant->ScaleVertices(1, 2, 0, 1));
  ASSERT_TRUE(constant->ComputeValue(nullptr, &out));
  EXPECT_EQ(ToPoints(out), (Points{{0, 1}, {2, 9}}));
  std::unique_ptr<KcVftn> none(Poly({}));
  // The box starts out non-zero, so the comparison proves that an empty list resets it and does
  // not merely leave it alone.
  box.Set(1, 1, 2, 2);
  ASSERT_TRUE(none->HasConstantVertices(&box));
  EXPECT_EQ(box, KcWBox(0, 0, 0, 0));
  // Other kinds have no constant vertices.
  KcVftnWinding winding(Poly({{1, 1}}));
  EXPECT_FALSE(winding.HasConstantVertices(&box));
  EXPECT_FALSE(winding.TranslateVertices(1, 1));
}

// ------------------------------------------------------------------ points

TEST(PointFormulas, CentresPointsAndTexts) {
  // The coordinates count only where computed is true. The failing rows carry zeros as fillers
  // that are never compared.
  struct Case {
    const char* name;
    KcPftn* node;
    bool computed;
    double x;
    double y;
  };
  // The centre is again that of the bounding box: the triangle spans 0..4 by 0..2, giving (2, 1).
  // With no vertices there is no centre and the node fails, whereas moving the centre of an empty
  // list succeeds with an empty result.
  const Case cases[] = {
      {"centre of a box", new KcPftnPolyCenter(Poly({{0, 0}, {4, 0}, {4, 2}})), true, 2, 1},
      {"centre of one vertex", new KcPftnPolyCenter(Poly({{3, 5}})), true, 3, 5},
      {"centre of none", new KcPftnPolyCenter(Poly({})), false, 0, 0},
      {"centre without vertices", new KcPftnPolyCenter(), false, 0, 0},
      {"point of numbers", new KcPftnPoint(N(1.5), N(-2)), true, 1.5, -2},
      {"point of a failing number", new KcPftnPoint(N(1), new KcNftnLookup("x")), false, 0, 0},
      {"point of text", new KcPftnSPoint(S("(3.5, 4)")), true, 3.5, 4},
  };
  for (const Case& c : cases) {
    std::unique_ptr<KcPftn> node(c.node);
    KcWPoint out(-9, -9);
    // The context is null, so the row with a lookup also checks that a lookup fails cleanly when
    // there is nothing to ask.
    EXPECT_EQ(node->ComputeValue(nullptr, &out), c.computed) << c.name;
    if (c.computed) {
      EXPECT_DOUBLE_EQ(out.x, c.x) << c.name;
      EXPECT_DOUBLE_EQ(out.y, c.y) << c.name;
    }
  }

  // Without an operand the node is neither constant nor dependent on a lookup, so the two answers
  // are not opposites of each other.
  KcPftnPolyCenter empty;
  EXPECT_FALSE(empty.IsConstant());
  EXPECT_FALSE(empty.ContainsLookupFunction());

  // A text that is not a point: the string node reports it once.
  TestContext ctx;
  KcPftnSPoint bad(S("nowhere"));
  KcWPoint out;
  EXPECT_FALSE(bad.ComputeValue(&ctx, &out));
  EXPECT_EQ(ctx.errors.size(), 1u);

  // The constant writes the English decimal symbol under any settings.
  gpk_test::RegionalSettingsFolder german(gpk_test::kGermanSettings);
  CString text;
  KcPftnConstant constant(KcWPoint(1.5, -2));
  ASSERT_TRUE(constant.Write(text));
  EXPECT_EQ(text, "(1.5, -2)");
  KcPftnPoint point(N(0.5), new KcNftnLookup("y"));
  ASSERT_TRUE(point.Write(text));
  EXPECT_EQ(text, "pt(0.5, y)");
  KcPftnPolyCenter center(Poly({{1, 1}}));
  ASSERT_TRUE(center.Write(text));
  EXPECT_EQ(text, "centerpoint((1,1))");
  // Writing does not parse the operand: "a" is no point, but its text is still put out, in quotes.
  KcPftnSPoint parsed(S("a"));
  ASSERT_TRUE(parsed.Write(text));
  EXPECT_EQ(text, "spt(\"a\")");
}

// The byte layout is pinned in both directions: storing must give exactly these bytes, and loading
// them must give the point back. Changing the layout would break the reading of existing records.
TEST(PointFormulas, PointListRecord) {
  KcPftnDLP list;
  list.AddTail(P(1.5, -2));
  const Bytes expected = {0x00, 0x01, 0x01, 0x00, 0x00, 0x00, 0xBE, 0x0B, 0x00, 0x01,
                          0x00, 0x01, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0xF8, 0x3F,
                          0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0xC0};
  EXPECT_EQ(gpk_test::Store([&](CArchive& ar) { list.Serialize(ar); }), expected);
  KcPftnDLP read;
  gpk_test::Load(expected, [&](CArchive& ar) { read.Serialize(ar); });
  ASSERT_EQ(read.GetCount(), 1);
  KcWPoint point;
  ASSERT_TRUE(read.GetHead()->ComputeValue(nullptr, &point));
  EXPECT_DOUBLE_EQ(point.y, -2);
  // The nodes in both lists are freed by hand, each list holding its own, because the loaded list
  // shares nothing with the stored one.
  read.DeleteAll();
  list.DeleteAll();

  // The constant's y is edited in place, and a copy keeps the edit.
  KcPftnConstant constant(KcWPoint(1.5, -2));
  // Only y changes. The clone is taken after the edit and must carry 4 instead of the -2 given at
  // construction.
  constant.SetY(4);
  std::unique_ptr<KcPftn> copy(constant.Clone());
  ASSERT_TRUE(copy->ComputeValue(nullptr, &point));
  EXPECT_EQ(point.x, constant.GetX());
  EXPECT_EQ(point.y, 4);
  EXPECT_EQ(constant.GetY(), 4);

  // An empty list, a cut one and one claiming more points than it holds.
  KcPftnDLP none;
  gpk_test::Load({0x00, 0x01, 0x00, 0x00, 0x00, 0x00}, [&](CArchive& ar) { none.Serialize(ar); });
  EXPECT_TRUE(none.IsEmpty());
  // The first entry loses the last three bytes, which cuts into the y value of the only point.
  const std::vector<Bytes> damaged = {
      Bytes(expected.begin(), expected.end() - 3),
      {0x00, 0x01, 0xFF, 0xFF, 0xFF, 0x7F, 0xBE, 0x0B},
      {0x00, 0x02, 0x00, 0x00, 0x00, 0x00},
  };
  for (const Bytes& bytes : damaged) {
    KcPftnDLP refused;
    EXPECT_TRUE(axl_test::IsRefused(bytes, [&](CArchive& ar) { refused.Serialize(ar); }));
    // A refused load must not leave a half-read point in the list.
    EXPECT_TRUE(refused.IsEmpty());
  }
}

// -------------------------------------------------------------- point sets

TEST(PointSetFormulas, OldConstantRecords) {
  // Kind 6001, family head 256 and its four bytes, a version-256 constant
  // holding text.
  const Bytes head = {0x71, 0x17, 0x00, 0x01, 0x00, 0x00, 0x00, 0x00, 0x00, 0x01};
  std::unique_ptr<KcMftn> empty = LoadMember<KcMftn>(gpk_test::Cat({head, {0x00}}));
  ASSERT_NE(empty, nullptr);
  ASSERT_EQ(empty->GetType(), KcMftn::Constant);
  // An empty text is valid and stands for a set without polygons.
  EXPECT_TRUE(static_cast<KcMftnConstant*>(empty.get())->GetMultiPoly().IsEmpty());

  const std::string wkt = "MULTIPOLYGON(((0 0,1 0,1 1,0 0)),((5 5,6 5,6 6,5 5)))";
  // The text is preceded by its length in a single byte, which the archive format for strings
  // allows only below 255 characters. A longer sample would need another prefix.
  const Bytes text = gpk_test::Cat({{static_cast<BYTE>(wkt.size())}, gpk_test::Bytes(wkt.begin(), wkt.end())});
  // Both openings must lead to the same constant. The remainder is taken from head past its first
  // two bytes, which hold the kind.
  for (const Bytes& kind : {Bytes{0x71, 0x17}, Bytes{0x70, 0x17, 0x00, 0x00, 0x00, 0x00}}) {
    std::unique_ptr<KcMftn> two = LoadMember<KcMftn>(
        gpk_test::Cat({kind, Bytes(head.begin() + 2, head.end()), text}));
    ASSERT_NE(two, nullptr);
    KcWPointArrayDLP out;
    ASSERT_TRUE(two->ComputeValue(nullptr, &out));
    EXPECT_EQ(out.GetCount(), 2);
    // The computed arrays belong to the caller and have to be deleted before the list goes away.
    out.DeleteAll();
  }
  // A text that does not parse leaves the list empty; a cut record is refused.
  std::unique_ptr<KcMftn> garbage =
      LoadMember<KcMftn>(gpk_test::Cat({head, {0x03, 'a', 'b', 'c'}}));
  // The two bad records differ in where they go wrong. Here the record is complete and only its
  // content is unusable, so the node loads. Below, the length promises five characters and one
  // follows, so reading runs past the end and is refused.
  EXPECT_TRUE(static_cast<KcMftnConstant*>(garbage.get())->GetMultiPoly().IsEmpty());
  EXPECT_TRUE(axl_test::IsRefused(gpk_test::Cat({head, {0x05, 'a'}}), [](CArchive& ar) {
    KcMftn* node = nullptr;
    ar >> node;
  }));
}

TEST(PointSetFormulas, SetsFromVerticesAndText) {
  TestContext ctx;
  KcWPointArrayDLP out;
  // The good vertices come first, so the failure of the second operand shows that polygons already
  // computed remain in the output.
  auto* vertices = new KcVftnDLP;
  vertices->AddTail(Poly({{1, 1}}));
  vertices->AddTail(new KcVftnLookup("missing"));
  KcMftnPolySet failing(vertices);
  EXPECT_FALSE(failing.ComputeValue(&ctx, &out));
  ASSERT_EQ(out.GetCount(), 1);
  EXPECT_EQ(ToPoints(*out.GetHead()), (Points{{1, 1}}));

  // The output still holds the polygon from the failed evaluation. Three more are appended, giving
  // 4 with the old one at the head: ComputeValue adds to the list and never clears it, so the
  // caller has to empty it between uses.
  KcMftnSPolySet parsed(S("MULTIPOLYGON(((0 0,1 0,1 1,0 0)),((2 2,3 2,3 3,2 2)),((4 4,5 4,5 5,4 4)))"));
  ASSERT_TRUE(parsed.ComputeValue(&ctx, &out));
  ASSERT_EQ(out.GetCount(), 4);
  EXPECT_EQ(ToPoints(*out.GetHead()), (Points{{1, 1}}));
  out.DeleteAll();

  // A separate context, so that the count of one does not depend on what the evaluations above
  // reported.
  TestContext reports;
  KcMftnSPolySet bad(S("MULTIPOLYGON(("));
  EXPECT_FALSE(bad.ComputeValue(&reports, &out));
  EXPECT_EQ(reports.errors.size(), 1u);

  CString text;
  auto* two = new KcVftnDLP;
  two->AddTail(Poly({{1, 1}}));
  two->AddTail(new KcVftnWinding(new KcVftnLookup("v")));
  KcMftnPolySet set(two);
  ASSERT_TRUE(set.Write(text));
  EXPECT_EQ(text, "polyset((1,1),rwinding(v))");
  EXPECT_TRUE(set.ContainsLookupFunction());
  std::unique_ptr<KcMftn> copy = LoadMember<KcMftn>(StoreMember<KcMftn>(&set));
  ASSERT_TRUE(copy->Write(text));
  EXPECT_EQ(text, "polyset((1,1),rwinding(v))");
  // This node writes its operand alone, without a function name around it, in contrast to the
  // single-polygon form that writes "spoly(shape)".
  KcMftnSPolySet writesOperand(new KcSftnLookup("shape"));
  ASSERT_TRUE(writesOperand.Write(text));
  EXPECT_EQ(text, "shape");
}

TEST(PointSetFormulas, ConstantEditing) {
  KcWPointArrayDLP set;
  auto* points = new KcWPointArray(1);
  (*points)[0].Set(1, 1);
  set.AddTail(points);
  KcMftnConstant constant(set);
  // The source list is emptied before the constant is used, so the edits below work only because
  // the constant holds its own copy of the arrays.
  set.DeleteAll();
  // Scaling takes (1, 1) to (2, 3), and the shift by (1, -1) then makes it (3, 2).
  ASSERT_TRUE(constant.ScaleMultiPoly(2, 3, 0, 0));
  EXPECT_EQ(ToPoints(*constant.GetMultiPoly().GetHead()), (Points{{2, 3}}));
  ASSERT_TRUE(constant.TranslateMultiPoly(1, -1));
  EXPECT_EQ(ToPoints(*constant.GetMultiPoly().GetHead()), (Points{{3, 2}}));
  KcWBox box;
  ASSERT_TRUE(constant.HasConstantMultiPoly(&box));
  // A null box gives false even though the polygons are constant, so false does not always mean
  // that the set is variable.
  EXPECT_FALSE(constant.HasConstantMultiPoly(nullptr));
  // The operand is a constant text, but only the constant node itself supports editing and a
  // bounding box.
  KcMftnSPolySet other(S("x"));
  EXPECT_FALSE(other.TranslateMultiPoly(1, 1));
  EXPECT_FALSE(other.GetMultiPolyBoundingBox(box));
}

// ------------------------------------------------------------ string lists

std::vector<std::string> Entries(const KcStringDLP& list) {
  std::vector<std::string> entries;
  for (POSITION position = list.GetHeadPosition(); position != nullptr;)
    entries.emplace_back(*list.GetNext(position));
  return entries;
}

TEST(StringListFormulas, TextSetsSplitAtLineBreaks) {
  struct Case {
    std::vector<const char*> items;
    std::vector<std::string> entries;
  };
  // In the first row the item holds a backslash followed by the letter n, which splits just like a
  // real line break. An empty item adds no entry, and a break at the end of an item adds none
  // after it. A blank line in the middle is kept, and an item that is only a break gives one empty
  // entry.
  const Case cases[] = {
      {{"a\\nb", ""}, {"a", "b"}},
      {{"x\n\ny"}, {"x", "", "y"}},
      {{"ends\n"}, {"ends"}},
      {{"\n"}, {""}},
      {{"one", "two"}, {"one", "two"}},
  };
  for (const Case& c : cases) {
    auto* items = new KcSftnDLP;
    for (const char* item : c.items) items->AddTail(S(item));
    KcLftnTextSet node(items);
    KcStringDLP out;
    ASSERT_TRUE(node.ComputeValue(nullptr, &out));
    EXPECT_EQ(Entries(out), c.entries) << c.items.front();
    korvane::DeleteStrings(out);
  }

  // A failing item keeps the entries before it.
  auto* items = new KcSftnDLP;
  items->AddTail(S("kept"));
  items->AddTail(new KcSftnLookup("missing"));
  KcLftnTextSet failing(items);
  KcStringDLP out;
  EXPECT_FALSE(failing.ComputeValue(nullptr, &out));
  EXPECT_EQ(Entries(out), std::vector<std::string>{"kept"});
  korvane::DeleteStrings(out);
  // Writing works although evaluation failed, because the lookup is put out by its name and not by
  // its value.
  CString text;
  ASSERT_TRUE(failing.Write(text));
  EXPECT_EQ(text, "StrToTextSet( \"kept\", missing )");
  EXPECT_TRUE(failing.ContainsLookupFunction());

  // The record keeps the items; evaluation leaves a list-typed variant.
  std::unique_ptr<KcLftn> copy = LoadMember<KcLftn>(StoreMember<KcLftn>(&failing));
  ASSERT_TRUE(copy->Write(text));
  EXPECT_EQ(text, "StrToTextSet( \"kept\", missing )");
  auto* one = new KcSftnDLP;
  one->AddTail(S("a\nb"));
  KcLftnTextSet split(one);
  KcFieldVariant variant;
  ASSERT_TRUE(split.Evaluate(nullptr, &variant, kAnyFieldType));
  EXPECT_EQ(variant.GetType(), MFString);
}

// A context that knows one data binding object by the name "Q".
class BindingContext : public TestContext {
 public:
  BindingContext() : binding(new KcDataBindObj("Q")) { PutGlyph("Q", binding); }
  ~BindingContext() override { binding->Release(); }

  // Takes ownership of the node, so callers pass a new one each time. Entries gathered before a
  // failure are returned too, which lets a test check that a failed evaluation left nothing
  // behind.
  std::vector<std::string> Evaluate(KcLftn* node, bool expected = true) {
    std::unique_ptr<KcLftn> owned(node);
    KcStringDLP out;
    EXPECT_EQ(owned->ComputeValue(this, &out), expected);
    std::vector<std::string> entries = Entries(out);
    korvane::DeleteStrings(out);
    return entries;
  }

  KcDataBindObj* binding;
};

// The expected record is put together from the members stored one at a time, so it also checks
// that a member's bytes do not depend on its place in the list.
TEST(StringListFormulas, ListRecordCountsIn32Bits) {
  KcLftnDLP list;
  list.AddTail(new KcLftnLookup("names"));
  auto* items = new KcSftnDLP;
  items->AddTail(S("a"));
  list.AddTail(new KcLftnTextSet(items));
  const Bytes expected = gpk_test::Cat({{0x00, 0x01, 0x02, 0x00, 0x00, 0x00},
                                        StoreMember<KcLftn>(list.GetHead()),
                                        StoreMember<KcLftn>(list.GetTail())});
  EXPECT_EQ(gpk_test::Store([&](CArchive& ar) { list.Serialize(ar); }), expected);
  KcLftnDLP read;
  gpk_test::Load(expected, [&](CArchive& ar) { read.Serialize(ar); });
  ASSERT_EQ(read.GetCount(), 2);
  EXPECT_EQ(read.GetHead()->GetType(), KcLftn::Lookup);
  std::unique_ptr<KcLftnDLP> copy(read.Clone());
  ASSERT_NE(copy, nullptr);
  EXPECT_EQ(gpk_test::Store([&](CArchive& ar) { copy->Serialize(ar); }), expected);
  // The clone is deep: the copy, the loaded list and the original each delete their own nodes.
  copy->DeleteAll();
  read.DeleteAll();
  list.DeleteAll();

  const std::vector<Bytes> damaged = {
      Bytes(expected.begin(), expected.end() - 2),
      {0x00, 0x02, 0x00, 0x00, 0x00, 0x00},
      {0x00, 0x01, 0xFF, 0xFF, 0xFF, 0x7F, 0x59, 0x1B},
      {0x00, 0x01, 0x01, 0x00, 0x00, 0x00, 0x00, 0x70},
  };
  // The first record is cut in its last member, after the lookup before it was readable in full.
  // Even so the refused list must end up empty.
  for (const Bytes& bytes : damaged) {
    KcLftnDLP refused;
    EXPECT_TRUE(axl_test::IsRefused(bytes, [&](CArchive& ar) { refused.Serialize(ar); }));
    EXPECT_TRUE(refused.IsEmpty());
  }
}

TEST(StringListFormulas, FieldListsReadTheBindingsRows) {
  BindingContext ctx;
  // Before the fetch completes: nothing, but korodbc gives itself.
  EXPECT_TRUE(ctx.Evaluate(new KcLftnField(S("Q"), S("city"))).empty());
  EXPECT_EQ(ctx.Evaluate(new KcLftnField(S("Q"), S("korodbc"))), std::vector<std::string>{"korodbc"});
  std::unique_ptr<KcRowDLP> rows(axl_test::MakeRows({"city", "n"}, {{"Oslo", "1"}, {"Rome", "2"}}));
  // The rows remain owned by the unique_ptr here; the binding is only handed the bare pointer.
  ctx.binding->OnDataReceived(rows.get(), true, true);
  // The column is called "city", so this also shows that field names match regardless of case.
  EXPECT_EQ(ctx.Evaluate(new KcLftnField(S("Q"), S("CITY"))), (std::vector<std::string>{"Oslo", "Rome"}));
  EXPECT_TRUE(ctx.errors.empty());

  // A missing field is reported once, and the rows are free again.
  EXPECT_TRUE(ctx.Evaluate(new KcLftnField(S("Q"), S("country")), false).empty());
  ASSERT_EQ(ctx.errors.size(), 1u);
  EXPECT_EQ(ctx.errors[0], "Error: Field 'country' not present in query 'Q'");
  // The lock is tried from a second thread because a re-entrant lock would admit this one even if
  // the evaluation had kept it. A lock left behind would make join hang instead of failing an
  // expectation.
  std::thread other([&] {
    ctx.binding->LockRows();
    ctx.binding->UnlockRows();
  });
  other.join();
  // An object that is no binding is reported by its name.
  EXPECT_TRUE(ctx.Evaluate(new KcLftnField(S("Nowhere"), S("city")), false).empty());
  ASSERT_EQ(ctx.errors.size(), 2u);
  EXPECT_EQ(ctx.errors[1], "Error: Unknown query 'Nowhere' in property value");

  KcLftnField field(S("Q"), new KcSftnLookup("f"));
  CString text;
  ASSERT_TRUE(field.Write(text));
  EXPECT_EQ(text, "field(\"Q\", f)");
  EXPECT_TRUE(field.ContainsLookupFunction());
  // Both operands are constant, but the value comes from the binding's rows, which can change, so
  // the node must not count as constant.
  EXPECT_FALSE(KcLftnField(S("Q"), S("f")).IsConstant());
}

// Axis 0: the positions (A, B), (b), (A, B), (C); axis 1: three positions;
// the cell at (i, j) is formatted "i:j".
KcCellset* MakeCellset() {
  auto* cellset = new KcCellset;
  auto axis = [&](const std::vector<std::vector<const char*>>& positions) {
    auto* made = new KcAxis;
    for (const auto& captions : positions) {
      auto* position = new KcPosition;
      for (const char* caption : captions) {
        auto* member = new KcMember;
        member->SetCaption(caption);
        position->GetMembers()->AddTail(member);
      }
      made->GetPositions()->AddTail(position);
    }
    cellset->GetAxes()->AddTail(made);
  };
  axis({{"A", "B"}, {"b"}, {"A", "B"}, {"C"}});
  axis({{"x"}, {"y"}, {"z"}});
  // Runs after both axes are filled, since bounds can only cover positions already added, and
  // before the first cell is set.
  cellset->CalcBounds();
  // The limits have to match the four and three positions added above.
  for (int i = 0; i < 4; ++i) {
    for (int j = 0; j < 3; ++j) {
      auto* cell = new KcCell;
      cell->SetFormattedValue((std::to_string(i) + ":" + std::to_string(j)).c_str());
      cellset->SetCell(cell, i, j);
    }
  }
  return cellset;
}

TEST(StringListFormulas, CellsetListsReadTheBindingsCellset) {
  BindingContext ctx;
  // The member argument picks one caption of each position by index, while -1 joins all of them
  // with the separator.
  auto axisList = [](double axis, double member, const char* separator, bool unique) {
    return new KcLftnCellsetAxisDataList(S("Q"), N(axis), N(member), S(separator),
                                         new KcBftnConstant(unique));
  };
  using Entries = std::vector<std::string>;
  // No cellset yet.
  EXPECT_TRUE(ctx.Evaluate(axisList(0, -1, "/", false), false).empty());
  KcCellset* cellset = MakeCellset();
  ctx.binding->OnDataReceived(cellset, true, true);
  // The binding keeps a reference of its own: the evaluations below still read the cellset after
  // this release.
  cellset->Release();

  EXPECT_EQ(ctx.Evaluate(axisList(0, -1, "/", false)), (Entries{"A/B", "b", "A/B", "C"}));
  // With unique set, the second "A/B" is dropped and the rest is sorted by character code, which
  // puts "C" before the lowercase "b".
  EXPECT_EQ(ctx.Evaluate(axisList(0, -1, "/", true)), (Entries{"A/B", "C", "b"}));
  // Positions without a second member are skipped, not given as empty entries, so four positions
  // yield two.
  EXPECT_EQ(ctx.Evaluate(axisList(0, 1, "/", false)), (Entries{"B", "B"}));
  // A fractional axis is cut down to a whole number: 1.7 reads axis 1.
  EXPECT_EQ(ctx.Evaluate(axisList(1.7, 0, "", false)), (Entries{"x", "y", "z"}));
  // A member index below -1 matches nothing and still succeeds, whereas an axis that does not
  // exist is a failure.
  EXPECT_TRUE(ctx.Evaluate(axisList(0, -2, "/", false)).empty());
  EXPECT_TRUE(ctx.Evaluate(axisList(2, 0, "/", false), false).empty());
  // Cutting -0.5 to a whole number would give the valid axis 0, so the sign has to be tested on
  // the number as given. Likewise 1e300 has to be rejected before conversion, as it fits no
  // integer.
  EXPECT_TRUE(ctx.Evaluate(axisList(-0.5, 0, "/", false), false).empty());
  EXPECT_TRUE(ctx.Evaluate(axisList(1e300, 0, "/", false), false).empty());

  auto cells = [](const char* object, double axis, double position) {
    return new KcLftnCellsetDataList(S(object), N(axis), N(position));
  };
  // The named axis is held at the given position and the result runs along the other one. Axis 1
  // at position 0 therefore gives four cells, and axis 0 at position 3 gives three.
  EXPECT_EQ(ctx.Evaluate(cells("Q", 1, 0)), (Entries{"0:0", "1:0", "2:0", "3:0"}));
  EXPECT_EQ(ctx.Evaluate(cells("Q", 0, 3)), (Entries{"3:0", "3:1", "3:2"}));
  // Axis 1 has positions 0 to 2, so 3 is just past the end.
  EXPECT_TRUE(ctx.Evaluate(cells("Q", 1, 3), false).empty());
  EXPECT_TRUE(ctx.Evaluate(cells("Q", 0, -1), false).empty());
  // Axis 2 fails before the object is looked up: no report.
  EXPECT_TRUE(ctx.Evaluate(cells("Nowhere", 2, 0), false).empty());
  EXPECT_TRUE(ctx.errors.empty());

  CString text;
  std::unique_ptr<KcLftn> node(axisList(0, -1, "/", true));
  ASSERT_TRUE(node->Write(text));
  EXPECT_EQ(text, "cellsetaxisdatalist(\"Q\", 0, -1, \"/\",True)");
  std::unique_ptr<KcLftn> copy = LoadMember<KcLftn>(StoreMember(node.get()));
  ASSERT_TRUE(copy->Write(text));
  EXPECT_EQ(text, "cellsetaxisdatalist(\"Q\", 0, -1, \"/\",True)");
  std::unique_ptr<KcLftn> list(cells("Q", 1, 0));
  ASSERT_TRUE(list->Write(text));
  EXPECT_EQ(text, "cellsetdatalist(\"Q\", 1, 0)");
}

// ------------------------------------------------------------------- blobs

TEST(BlobFormulas, FileBlobsKeepTheNameAndNeverOwnTheFile) {
  korvane::test::ScopedTestFolder folder;
  const CString path = CString(folder.Path().c_str()) + "/picture.bin";
  std::FILE* file = std::fopen(path.GetString(), "wb");
  ASSERT_NE(file, nullptr);
  std::fputs("xyz", file);
  std::fclose(file);
  // The name is kept exactly as written, with ".." not resolved. Creating the blob does not need
  // the file: that it is missing appears only when the contents are read, in an error that names
  // the path.
  KcBlobFtnFile relative(S("pictures/../a.png"));
  KcBlob* blob = relative.Value(nullptr);
  ASSERT_NE(blob, nullptr);
  EXPECT_EQ(blob->GetFileName(), "pictures/../a.png");
  CString bytes;
  CString error;
  EXPECT_FALSE(blob->GetFileContents(bytes, &error));
  EXPECT_NE(error.Find("pictures/../a.png"), -1);
  // Value hands the caller a reference, which has to be released.
  blob->Release();

  KcBlobFtnFile node(new KcSftnConstant(path));
  KcFieldVariant first;
  KcFieldVariant second;
  // Any wanted type still gives the blob.
  ASSERT_TRUE(node.Evaluate(nullptr, &first, SFString));
  ASSERT_TRUE(node.Evaluate(nullptr, &second, kAnyFieldType));
  KcBlob* a = nullptr;
  KcBlob* b = nullptr;
  ASSERT_TRUE(first.GetBlob(a));
  ASSERT_TRUE(second.GetBlob(b));
  // Each evaluation makes a new blob, even for the same node and file.
  EXPECT_NE(a, b);
  ASSERT_TRUE(a->GetFileContents(bytes, nullptr));
  EXPECT_EQ(bytes, "xyz");
  // GetBlob gave out references besides those in the variants. Both kinds are dropped before the
  // file is checked, so the check shows that the end of the blobs does not delete it.
  a->Release();
  b->Release();
  first.Clear();
  second.Clear();
  EXPECT_TRUE(std::filesystem::exists(path.GetString()));

  CString text;
  ASSERT_TRUE(node.Write(text));
  EXPECT_EQ(text, "file(\"" + path + "\")");
  KcBlobFtnFile noName;
  EXPECT_FALSE(noName.IsConstant());
  EXPECT_FALSE(noName.ContainsLookupFunction());

  // A lookup whose value holds no blob fails without a report.
  LookupContext ctx;
  // The context answers "n" with a float, so the lookup itself succeeds and only the missing blob
  // makes the node fail.
  KcBlobFtnLookup lookup("n");
  KcFieldVariant out;
  EXPECT_FALSE(lookup.Evaluate(&ctx, &out, kAnyFieldType));
  EXPECT_TRUE(ctx.errors.empty());

  // Kind 5002 is no kind; 5000 reads back.
  EXPECT_TRUE(axl_test::IsRefused({0x8A, 0x13, 0x00, 0x01, 0x00, 0x01}, [](CArchive& ar) {
    KcBlobFtn* read = nullptr;
    ar >> read;
  }));
  std::unique_ptr<KcBlobFtn> copy = LoadMember<KcBlobFtn>(StoreMember<KcBlobFtn>(&node));
  ASSERT_TRUE(copy->Write(text));
  EXPECT_EQ(text, "file(\"" + path + "\")");
}

}  // namespace
