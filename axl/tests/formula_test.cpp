/*
 * Small expression trees are built by hand from constants, lookups and operators, then computed,
 * written as text or sent through an archive, and checked for value, success flag and error text.
 * Helpers return bare new pointers; Compute and Truth take the root, run it once and delete it. A
 * TestContext collects the errors in order, so several checks depend on how many an earlier step
 * left in the same context. The tree formulas at the end run in a fixture that keeps at most one
 * row context pushed, so it pops the old row before it pushes the next.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>

#include "axl/functions/boolean_functions.h"
#include "axl/functions/number_functions.h"
#include "axl/functions/point_functions.h"
#include "axl/functions/string_functions.h"
#include "axl/tests/test_context.h"
#include "axl/world/viewer_class.h"
#include "gpk/axes/tl_item.h"
#include "datapak/data_locale.h"
#include "gpk/props/field_variant.h"
#include "gpk/tests/regional_test_settings.h"
#include "platform/afx/mem_file.h"

namespace KORVANE_FILE_NAMESPACE {

using axl_test::TestContext;

// The bare pointer has no owner yet, so pass it straight to a parent node or to a helper that
// deletes the root.
KcNftn* N(double value) { return new KcNftnConstant(value); }
KcSftn* S(const char* text) { return new KcSftnConstant(CString(text)); }
KcBftn* B(bool value) { return new KcBftnConstant(value); }
KcNftn* Op(KcNftnBinaryOp::KeBinaryOp op, double left, double right) {
  return new KcNftnBinaryOp(op, N(left), N(right));
}

// A boolean that reports an error if it is ever computed.
KcBftn* Reporting() { return new KcBftnNumToBool(Op(KcNftnBinaryOp::Divide, 1, 0)); }

// The errors are a copy, because the context that collected them ends when Compute returns.
struct NumberResult {
  bool computed;
  double value;
  std::vector<std::string> errors;
};

NumberResult Compute(KcNftn* node) {
  // Takes over the node: a table entry can be computed once and is gone afterwards.
  std::unique_ptr<KcNftn> owned(node);
  TestContext ctx;
  // No case expects -12345, so a node that claims success without writing its result fails the
  // value check.
  NumberResult result{false, -12345, {}};
  result.computed = owned->ComputeValue(&ctx, &result.value);
  result.errors = ctx.errors;
  return result;
}

TEST(NumberFormulas, ArithmeticAndItsDomains) {
  using O = KcNftnBinaryOp;
  // The nodes are bare pointers, made when the table is built and deleted one by one as the loop
  // passes them to Compute.
  struct Case {
    const char* what;
    KcNftn* node;
    bool computed;
    double value;
    const char* error;  // null: none
  };
  // The remainder works on whole numbers: 7.9 % 2.5 becomes 7 % 2 = 1, where a floating remainder
  // would be 0.4, and 5 % 0.5 becomes 5 % 0, a division by zero. The sign follows the left side,
  // so -7 % 2 is -1. The operands 5e10 and -3e10, both beyond 32 bits, are refused instead of
  // wrapped. The length case holds four bytes but three characters, and the answer is 3. 1e307 *
  // 10 is still finite and passes, while 1e308 * 10 overflows and fails.
  const Case cases[] = {
      {"-7 % 2", Op(O::Remainder, -7, 2), true, -1, nullptr},
      {"7.9 % 2.5", Op(O::Remainder, 7.9, 2.5), true, 1, nullptr},
      {"5 % 0.5", Op(O::Remainder, 5, 0.5), false, 0, "Error: Divide by zero"},
      {"5e10 % 3", Op(O::Remainder, 5e10, 3), false, 0, "Error: Invalid argument"},
      {"5 % -3e10", Op(O::Remainder, 5, -3e10), false, 0, "Error: Invalid argument"},
      {"POWER(-8, 3)", Op(O::Power, -8, 3), true, -512, nullptr},
      {"POWER(-8, 0.5)", Op(O::Power, -8, 0.5), false, 0, "Error: Invalid argument"},
      {"POWER(0, -1)", Op(O::Power, 0, -1), false, 0, "Error: Invalid argument"},
      {"POWER(0, 0)", Op(O::Power, 0, 0), true, 1, nullptr},
      {"0 / 5", Op(O::Divide, 0, 5), true, 0, nullptr},
      {"5 / 0", Op(O::Divide, 5, 0), false, 0, "Error: Divide by zero"},
      {"0 / 0", Op(O::Divide, 0, 0), false, 0, "Error: Divide by zero"},
      {"-(3)", new KcNftnUnaryOp(KcNftnUnaryOp::Minus, N(3)), true, -3, nullptr},
      {"(2)", new KcNftnGroup(N(2)), true, 2, nullptr},
      {"booltonum(true)", new KcNftnBoolToNum(B(true)), true, 1, nullptr},
      {"length(\"h\u00e9!\")", new KcNftnStringLength(S("h\xC3\xA9!")), true, 3, nullptr},
      {"strtonum(\"2.5\")", new KcNftnStrToNum(S("2.5")), true, 2.5, nullptr},
      // One rule for every result: one that is not a finite number is the
      // invalid-argument error, as the remainder of an infinity always was.
      {"1e308 * 10", Op(O::Multiply, 1e308, 10), false, 0, "Error: Invalid argument"},
      {"-1e308 - 1e308", Op(O::Subtract, -1e308, 1e308), false, 0, "Error: Invalid argument"},
      {"1e308 + 1e308", Op(O::Add, 1e308, 1e308), false, 0, "Error: Invalid argument"},
      {"1e308 / 1e-10", Op(O::Divide, 1e308, 1e-10), false, 0, "Error: Invalid argument"},
      {"POWER(10, 400)", Op(O::Power, 10, 400), false, 0, "Error: Invalid argument"},
      {"inf % 2", Op(O::Remainder, HUGE_VAL, 2), false, 0, "Error: Invalid argument"},
      {"inf + 1", Op(O::Add, HUGE_VAL, 1), false, 0, "Error: Invalid argument"},
      {"inf - inf", Op(O::Subtract, HUGE_VAL, HUGE_VAL), false, 0, "Error: Invalid argument"},
      {"-(inf)", new KcNftnUnaryOp(KcNftnUnaryOp::Minus, N(HUGE_VAL)), false, 0,
       "Error: Invalid argument"},
      {"strtonum(\"1e999\")", new KcNftnStrToNum(S("1e999")), false, 0,
       "Error: Cannot cast \"1e999\" to Number: incompatible data type"},
      {"1e307 * 10", Op(O::Multiply, 1e307, 10), true, 1e308, nullptr},
  };
  for (const Case& c : cases) {
    const NumberResult result = Compute(c.node);
    EXPECT_EQ(result.computed, c.computed) << c.what;
    // The 0 in a failing row is a filler and is not compared: a failed computation promises
    // nothing about the value.
    if (c.computed) {
      EXPECT_EQ(result.value, c.value) << c.what;
    }
    if (c.error == nullptr) {
      EXPECT_TRUE(result.errors.empty()) << c.what;
    } else {
      // Has to be an ASSERT, because the next line reads errors[0], which an empty list does not
      // have.
      ASSERT_EQ(result.errors.size(), 1u) << c.what;
      EXPECT_EQ(result.errors[0], c.error) << c.what;
    }
  }
}

// AddTail keeps the written order, which matters to max and min: they walk from the front and keep
// the first of equal values. An empty brace list gives an empty argument list.
KcNftnDLP* Args(std::initializer_list<KcNftn*> nodes) {
  auto* list = new KcNftnDLP;
  for (KcNftn* node : nodes) list->AddTail(node);
  return list;
}

TEST(NumberFormulas, MaxAndMinKeepTheEarlierOfTies) {
  // +0 and -0 are equal: the earlier one stays, which the sign shows.
  NumberResult result = Compute(new KcNftnMax(Args({N(0.0), N(-0.0)})));
  ASSERT_TRUE(result.computed);
  // Comparing with 0 would prove nothing, since -0 == 0 holds. A walk that replaced its best value
  // on >= instead of > would answer -0 here.
  EXPECT_FALSE(std::signbit(result.value));
  result = Compute(new KcNftnMin(Args({N(-0.0), N(0.0)})));
  ASSERT_TRUE(result.computed);
  EXPECT_TRUE(std::signbit(result.value));
  EXPECT_EQ(Compute(new KcNftnMax(Args({N(2), N(9), N(4)}))).value, 9);
  // The failing second argument stops the walk: the third never reports.
  result = Compute(new KcNftnMin(Args({N(2), Op(KcNftnBinaryOp::Divide, 1, 0), Op(KcNftnBinaryOp::Divide, 2, 0)})));
  EXPECT_FALSE(result.computed);
  EXPECT_EQ(result.errors.size(), 1u);
  // With no arguments there is no first value to start from, so the result is a failure and not
  // some default number.
  EXPECT_FALSE(Compute(new KcNftnMax(Args({}))).computed);

  // The lookup needs no value here: writing the formula and searching it for lookups do not
  // compute it.
  std::unique_ptr<KcNftn> max(new KcNftnMax(Args({N(2), new KcNftnLookup("x")})));
  CString text;
  ASSERT_TRUE(max->Write(text));
  EXPECT_EQ(text, "max(2, x)");
  EXPECT_TRUE(max->ContainsLookupFunction());
}

TEST(NumberFormulas, SequenceAndSeriesNeedTheirContext) {
  TestContext ctx;
  ctx.SetPointNumber(3);
  ctx.SetPointCount(8);
  double value = 0;
  EXPECT_TRUE(KcNftnSequenceOp(KcNftnSequenceOp::PointNumber).ComputeValue(&ctx, &value));
  EXPECT_EQ(value, 3);
  EXPECT_TRUE(KcNftnSequenceOp(KcNftnSequenceOp::PointCount).ComputeValue(&ctx, &value));
  EXPECT_EQ(value, 8);
  // Without a context there is no point number to read; the call has to fail cleanly rather than
  // use the null pointer.
  EXPECT_FALSE(KcNftnSequenceOp().ComputeValue(nullptr, &value));

  KcNftnSeriesSum sum(N(1));
  EXPECT_FALSE(sum.ComputeValue(&ctx, &value));
  // A count of one also shows that the sequence calls above reported nothing to this context.
  ASSERT_EQ(ctx.errors.size(), 1u);
  EXPECT_EQ(ctx.errors[0],
            "Error: Invalid scene context for evaluating function seriessum(1) - no data element rows "
            "available");
}

// Passes a null context, which is enough because a constant asks its context for nothing. EXPECT
// is used since gtest's ASSERT macros cannot stand in a function that returns a value.
CString NumberText(double value) {
  std::unique_ptr<KcSftn> node(new KcSftnNumToStr(N(value)));
  CString text;
  EXPECT_TRUE(node->ComputeValue(nullptr, &text, kAnyFieldType));
  return text;
}

TEST(StringFormulas, NumbersAsTextUnderAnySettings) {
  // The results fit fifteen places after the point with trailing zeros dropped: 1/3 stops after
  // fifteen 3s, and 2.5e-16 rounds to nothing and gives a plain 0. Whole numbers have no point,
  // and 4294967296, which is 2 to the power 32, shows that they do not pass through a 32-bit
  // integer.
  const std::pair<double, const char*> cases[] = {
      {2.5, "2.5"},         {-0.125, "-0.125"},       {10000000000.0, "10000000000"},
      {1.0 / 3, "0.333333333333333"}, {0.0, "0"},     {4294967296.0, "4294967296"},
      {2.5e-16, "0"},       {-7.0, "-7"},             {3.0, "3"},
      {-0.5, "-0.5"},       {2147483647.0, "2147483647"}, {-2147483648.0, "-2147483648"},
  };
  for (const auto& [value, text] : cases) EXPECT_EQ(NumberText(value), text) << value;
  {
    // German notation writes 2,5 for 2.5, so the same table fails here if the node follows the
    // regional settings. The block ends the object's life before the test does.
    gpk_test::RegionalSettingsFolder german(gpk_test::kGermanSettings);
    // A data locale that formats first changes nothing either.
    KcDataLocale::GetEnglishDataLocale()->FormatDouble(1.5);
    for (const auto& [value, text] : cases) EXPECT_EQ(NumberText(value), text) << "German " << value;
  }
}

TEST(StringFormulas, PointsBooleansAndJoins) {
  TestContext ctx;
  CString text;
  std::unique_ptr<KcSftn> point(new KcSftnPntToStr(new KcPftnConstant(KcWPoint(1.5, -2))));
  ASSERT_TRUE(point->ComputeValue(&ctx, &text, kAnyFieldType));
  // The value has no space after the comma, unlike the formula text of a point constant, which is
  // (1.5, -2).
  EXPECT_EQ(text, "(1.5,-2)");
  std::unique_ptr<KcSftn> truth(new KcSftnBoolToStr(B(false)));
  ASSERT_TRUE(truth->ComputeValue(&ctx, &text, kAnyFieldType));
  EXPECT_EQ(text, "False");

  std::unique_ptr<KcSftn> joined(new KcSftnConcatenate(S("a"), S("b")));
  ASSERT_TRUE(joined->ComputeValue(&ctx, &text, kAnyFieldType));
  EXPECT_EQ(text, "ab");
  // The variable still holds ab from the computation, so this also checks that Write replaces the
  // text and does not append to it.
  ASSERT_TRUE(joined->Write(text));
  EXPECT_EQ(text, "\"a\"+\"b\"");
  // A lookup without a value fails the join and writes nothing.
  std::unique_ptr<KcSftn> missing(new KcSftnConcatenate(S("a"), new KcSftnLookup("Nowhere")));
  // Seeded with a known word so that a half-finished join, such as a lone a, would show.
  text = "unchanged";
  EXPECT_FALSE(missing->ComputeValue(&ctx, &text, kAnyFieldType));
  EXPECT_EQ(text, "unchanged");

  std::unique_ptr<KcSftn> newline(S("\n"));
  ASSERT_TRUE(newline->Write(text));
  EXPECT_EQ(text, "NEWLINE");
}

TEST(StringFormulas, AnInvalidTemplateReportsOnceAndGivesErr) {
  TestContext ctx;
  // Kept as a separate pointer after the node receives it, so that the template can be changed
  // further down while the node stays the same.
  auto* format = new KcSftnConstant(CString("0.0.0.0;;;;;"));
  KcSftnFormatNum node(format, N(2));
  // Both rounds succeed with ERR as their text, but the count after the loop is one: the second
  // round must remember that this template was already reported.
  for (int i = 0; i < 2; ++i) {
    CString text;
    ASSERT_TRUE(node.ComputeValue(&ctx, &text, kAnyFieldType));
    EXPECT_EQ(text, "ERR");
  }
  ASSERT_EQ(ctx.errors.size(), 1u);
  // The node must notice the new template. If it held on to its earlier verdict, the next
  // computation would still give ERR.
  format->SetValue("0.00");
  CString text;
  ASSERT_TRUE(node.ComputeValue(&ctx, &text, kAnyFieldType));
  EXPECT_EQ(text, "2.00");
  EXPECT_EQ(ctx.errors.size(), 1u);
}

// Deletes the node after one computation. A false answer can mean either a false formula or a
// failed one, as the value starts as false; pass computed where the difference matters.
bool Truth(KcBftn* node, TestContext& ctx, bool* computed = nullptr) {
  std::unique_ptr<KcBftn> owned(node);
  bool value = false;
  const bool ok = owned->ComputeValue(&ctx, &value);
  if (computed != nullptr) *computed = ok;
  return value;
}

TEST(BooleanFormulas, ShortCircuitsAndComparisons) {
  using L = KcBftnLogicalOp;
  using R = KcBftnStringRelationalOp;
  TestContext ctx;
  EXPECT_FALSE(Truth(new L(L::AND, B(false), Reporting()), ctx));
  EXPECT_TRUE(Truth(new L(L::OR, B(true), Reporting()), ctx));
  EXPECT_TRUE(ctx.errors.empty());
  bool computed = true;
  // A true left side of AND leaves the answer open, so the right side is computed, its division by
  // zero reports, and the whole operation fails.
  Truth(new L(L::AND, B(true), Reporting()), ctx, &computed);
  EXPECT_FALSE(computed);
  EXPECT_EQ(ctx.errors.size(), 1u);

  struct Case {
    const char* what;
    KcBftn* node;
    bool value;
  };
  // String comparison is case sensitive and looks at the first line alone, so a text with a second
  // line equals its first line. Numbers are compared without tolerance: 0.1 + 0.2 is slightly more
  // than 0.3 in binary, hence false. Any value other than zero is true; -0.5 would come out false
  // if it were cut to a whole number first.
  const Case cases[] = {
      {"\"abc\" < \"abd\"", new R(LT, S("abc"), S("abd")), true},
      {"\"ABC\" = \"abc\"", new R(EQ, S("ABC"), S("abc")), false},
      {"\"a\" < \"ab\"", new R(LT, S("a"), S("ab")), true},
      {"two lines = first", new R(EQ, S("first\nsecond"), S("first")), true},
      {"0.1 + 0.2 = 0.3",
       new KcBftnRelationalOp(EQ, new KcNftnBinaryOp(KcNftnBinaryOp::Add, N(0.1), N(0.2)), N(0.3)),
       false},
      {"2 >= 2", new KcBftnRelationalOp(GE, N(2), N(2)), true},
      {"numtobool(-0.5)", new KcBftnNumToBool(N(-0.5)), true},
      {"numtobool(0)", new KcBftnNumToBool(N(0)), false},
      {"!true", new KcBftnNegateOp(B(true)), false},
  };
  for (const Case& c : cases) {
    bool ok = false;
    EXPECT_EQ(Truth(c.node, ctx, &ok), c.value) << c.what;
    // Checks the success flag and not the error count, since the context still holds the error
    // from the short-circuit part.
    EXPECT_TRUE(ok) << c.what;
  }

  // No parentheses are added: both groupings write the same text.
  std::unique_ptr<KcBftn> left(new L(L::OR, new L(L::AND, new KcBftnLookup("a"), new KcBftnLookup("b")),
                                     new KcBftnLookup("c")));
  // The two trees differ in value: with a false and c true, the left one is true and this one
  // false. The written text therefore cannot tell which tree it came from.
  std::unique_ptr<KcBftn> right(new L(L::AND, new KcBftnLookup("a"),
                                      new L(L::OR, new KcBftnLookup("b"), new KcBftnLookup("c"))));
  CString leftText;
  CString rightText;
  ASSERT_TRUE(left->Write(leftText));
  ASSERT_TRUE(right->Write(rightText));
  EXPECT_EQ(leftText, "a & b | c");
  EXPECT_EQ(rightText, leftText);
}

class ViewerContext : public TestContext {
 public:
  // Knows a single class, matched without regard to case; another name gives null. The member
  // running must be set before the first call, because its name is read without a check.
  KcViewerClass* GetViewerClass(const CString& name) override {
    return name.CompareNoCase(running->GetName()) == 0 ? running : nullptr;
  }
  // Answers ViewerClass itself, as a string whatever type is wanted, and leaves the other
  // identifiers to the base context.
  bool GetIdentifierValue(const CString& name, KeFieldType wanted, KcFieldVariant* out) override {
    if (name.CompareNoCase("ViewerClass") != 0) return TestContext::GetIdentifierValue(name, wanted, out);
    out->SetString(runningName);
    return true;
  }
  KcViewerClass* running = nullptr;
  // Held apart from the class pointer so that a test can name a running viewer that no class
  // matches.
  CString runningName;
};

TEST(BooleanFormulas, ViewerClassesMatchThroughTheirBases) {
  auto* classes = new KcViewerClassHDP;
  auto* base = new KcViewerClass("Viewer", classes);
  auto* kiosk = new KcViewerClass("Kiosk", classes);
  // The parent is given by name, in another case than its own, and before either class has been
  // added to the list.
  ASSERT_TRUE(kiosk->AddParentClass("viewer"));
  classes->AddClass(base);
  classes->AddClass(kiosk);
  ViewerContext ctx;
  ctx.running = kiosk;
  ctx.runningName = "kiosk";
  // The running class is Kiosk, so a plain comparison of names would say false; the match comes
  // through its parent.
  EXPECT_TRUE(Truth(new KcBftnIsViewer(S("VIEWER")), ctx));
  EXPECT_FALSE(Truth(new KcBftnIsViewer(S("Studio")), ctx));
  ctx.runningName = "Unknown";
  bool computed = false;
  // An unknown running class is reported, yet the formula still computes: the answer is a valid
  // false, not a failure.
  EXPECT_FALSE(Truth(new KcBftnIsViewer(S("Viewer")), ctx, &computed));
  EXPECT_TRUE(computed);
  ASSERT_EQ(ctx.errors.size(), 1u);
  EXPECT_EQ(ctx.errors[0], "Error: Unknown viewer class 'Unknown'");
  // These objects are reference counted, so the test gives up its own references with Release and
  // does not use delete.
  kiosk->Release();
  base->Release();
  classes->Release();
}

// Every new kind's record reads back to the same bytes.
TEST(Formulas, RecordsRoundTrip) {
  std::vector<KcFunction*> nodes = {
      new KcNftnUnaryOp(KcNftnUnaryOp::Plus, N(1)),
      new KcNftnMax(Args({N(1), N(2)})),
      new KcNftnStringLength(S("abc")),
      new KcNftnSequenceOp(KcNftnSequenceOp::PointCount),
      new KcNftnSeriesSum(N(1)),
      new KcNftnStrToNum(S("1")),
      new KcBftnLogicalOp(KcBftnLogicalOp::OR, B(true), B(false)),
      new KcBftnStringRelationalOp(NE, S("a"), S("b")),
      new KcBftnIsNull(S("x")),
      new KcSftnFormatNum(S("0.0"), N(1)),
      new KcSftnConcatenate(S("a"), S("b")),
      new KcSftnNumToStr(N(2)),
  };
  for (KcFunction* node : nodes) {
    std::unique_ptr<KcFunction> owned(node);
    CMemFile file;
    {
      CArchive ar(&file, CArchive::store);
      // Stored through the base pointer, the record starts with the data type, which the reader
      // needs to choose the node family.
      ar << static_cast<const KcFunction*>(node);
      // Closing flushes the archive's buffer into the file; before that, the length read below
      // could be too short.
      ar.Close();
    }
    const ULONGLONG length = file.GetLength();
    file.SeekToBegin();
    KcFunction* read = nullptr;
    {
      CArchive ar(&file, CArchive::load);
      ar >> read;
    }
    std::unique_ptr<KcFunction> readOwned(read);
    ASSERT_NE(read, nullptr) << node->szGetFunctionName();
    EXPECT_EQ(read->szGetFunctionName(), node->szGetFunctionName());
    CString before;
    CString after;
    node->Write(before);
    read->Write(after);
    EXPECT_EQ(after, before);
    // The data type and the kind take two bytes each, so more than 4 means that something follows
    // this head.
    EXPECT_GT(length, 4u);
  }
}

}  // namespace

namespace KORVANE_FILE_NAMESPACE {

// A tree root -> (a -> (c), b), with one of its items as the current row's.
class TreeRows : public ::testing::Test {
 protected:
  TreeRows() {
    for (KcTLItem** item : {&root, &a, &b, &c}) *item = new KcStdTreeItem(nullptr);
    // The order of these calls fixes the sibling numbers: a becomes 0 and b becomes 1.
    root->AddChild(a, false);
    root->AddChild(b, false);
    a->AddChild(c, false);
  }
  ~TreeRows() override {
    // A test that never called Current has no row to pop. Otherwise the row leaves the context
    // before its reference is dropped, and the tree items go last because the row refers to one of
    // them.
    if (row != nullptr) {
      ctx.PopRowContext(false);
      row->Release();
    }
    for (KcTLItem* item : {root, a, b, c}) item->Release();
  }
  // Pops and releases the former row first, so the context never holds more than one row from this
  // fixture.
  void Current(KcTLItem* item) {
    if (row != nullptr) {
      ctx.PopRowContext(false);
      row->Release();
    }
    row = new KcRowContext(nullptr, nullptr);
    row->SetItem(item);
    ctx.PushRowContext(row, false);
  }
  double Number(KcNftn* node) {
    std::unique_ptr<KcNftn> owned(node);
    // No tree formula in these tests answers -1, so a result that was not written is noticed.
    double value = -1;
    EXPECT_TRUE(owned->ComputeValue(&ctx, &value));
    return value;
  }
  bool Has(KcBftnTreeOp::KeTreeOp op) {
    KcBftnTreeOp node(op);
    bool value = false;
    EXPECT_TRUE(node.ComputeValue(&ctx, &value));
    return value;
  }

  TestContext ctx;
  // Stays null until the first call of Current, which is the state the test without a tree item
  // relies on.
  KcRowContext* row = nullptr;
  KcTLItem *root, *a, *b, *c;
};

TEST_F(TreeRows, TreeFormulasReadTheCurrentItem) {
  using T = KcNftnTreeOp1;
  Current(root);
  EXPECT_EQ(Number(new T(T::ChildDepth)), 0);
  // False counts the direct children, a and b; true counts the whole subtree, so c brings it to 3.
  EXPECT_EQ(Number(new KcNftnTreeOp2(B(false))), 2);
  EXPECT_EQ(Number(new KcNftnTreeOp2(B(true))), 3);
  EXPECT_FALSE(Has(KcBftnTreeOp::HasParent));
  EXPECT_TRUE(Has(KcBftnTreeOp::HasChildren));
  Current(b);
  // Sibling numbers start at 0, while the sibling count includes the item itself: b is number 1 of
  // 2. An only child such as c has a count of 1 and still has no siblings.
  EXPECT_EQ(Number(new T(T::SiblingNumber)), 1);
  EXPECT_EQ(Number(new T(T::SiblingCount)), 2);
  EXPECT_TRUE(Has(KcBftnTreeOp::HasSiblings));
  Current(c);
  EXPECT_EQ(Number(new T(T::ChildDepth)), 2);
  EXPECT_EQ(Number(new T(T::SiblingNumber)), 0);
  EXPECT_EQ(Number(new T(T::SiblingCount)), 1);
  EXPECT_FALSE(Has(KcBftnTreeOp::HasSiblings));
  EXPECT_FALSE(Has(KcBftnTreeOp::HasChildren));
  EXPECT_TRUE(ctx.errors.empty());
}

TEST_F(TreeRows, WithoutATreeItemTheFormulaReports) {
  KcNftnTreeOp1 depth(KcNftnTreeOp1::ChildDepth);
  // A null result pointer is fine here, because the missing row makes the computation fail before
  // there is a value to write.
  EXPECT_FALSE(depth.ComputeValue(&ctx, nullptr));
  KcBftnTreeOp parent(KcBftnTreeOp::HasParent);
  EXPECT_FALSE(parent.ComputeValue(&ctx, nullptr));
  ASSERT_EQ(ctx.errors.size(), 2u);
  EXPECT_EQ(ctx.errors[0], "Error: No child-parent relationship active for evaluating function 'childdepth()'");
  EXPECT_EQ(ctx.errors[1], "Error: No child-parent relationship active for evaluating function 'hasparent()'");
  // With no context there is nowhere to report to, so the count below stays at two.
  EXPECT_FALSE(depth.ComputeValue(nullptr, nullptr));
  EXPECT_EQ(ctx.errors.size(), 2u);
}

}  // namespace
