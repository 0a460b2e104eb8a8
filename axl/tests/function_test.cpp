// Expression trees: the member and list byte forms, the conversion of old
// elevation lookups, the evaluation protocol, the visitor, copies and the
// text forms of the shared kinds.
#include <gtest/gtest.h>
#include <pthread.h>

#include <functional>
#include <memory>

#include "axl/functions/blob_functions.h"
#include "axl/functions/boolean_functions.h"
#include "axl/functions/function_visitor.h"
#include "axl/functions/number_functions.h"
#include "axl/functions/point_functions.h"
#include "axl/functions/point_set_functions.h"
#include "axl/functions/string_functions.h"
#include "axl/functions/string_list_functions.h"
#include "axl/functions/variant_functions.h"
#include "axl/functions/vertex_functions.h"
#include "axl/tests/test_context.h"
#include "gpk/props/field_variant.h"
#include "gpk/props/file_format_exception.h"
#include "gpk/tests/archive_bytes.h"
#include "gpk/tests/xml_body.h"

namespace KORVANE_FILE_NAMESPACE {

using gpk_test::Bytes;
using gpk_test::Cat;
using gpk_test::LE;
using gpk_test::Load;
using gpk_test::Store;

// One length byte followed by the characters, the archive form of short strings: Price becomes 05
// and five letters. Strings of 255 bytes or more use a longer form, so keep the texts here below
// that.
Bytes Text(const std::string& text) {
  Bytes bytes{static_cast<BYTE>(text.size())};
  bytes.insert(bytes.end(), text.begin(), text.end());
  return bytes;
}

// A number lookup record as a member of any family, with its kind version.
Bytes NumberLookupMember(WORD version, const std::string& identifier) {
  // The fields are the data type 1, the kind 1003, a first version that stays at 0x0100, the
  // version under test and the identifier.
  return Cat({LE<short>(1), LE<short>(1003), LE<WORD>(0x0100), LE<WORD>(version), Text(identifier)});
}

std::unique_ptr<KcFunction> ReadMember(Bytes bytes) {
  // Starts as null and stays null for a record that stands for no node. Exceptions from the reader
  // pass through to the caller, which is what the refusal tests wait for.
  KcFunction* node = nullptr;
  Load(std::move(bytes), [&](CArchive& ar) { ar >> node; });
  return std::unique_ptr<KcFunction>(node);
}

// True if the action throws the named exception. A different MFC exception is deleted and counts
// as false, so the surrounding EXPECT fails instead of the whole test breaking off. The cause is
// filled in for KcFileFormatException alone and is otherwise left untouched.
template <class Exception>
bool Raises(const std::function<void()>& action, int* cause = nullptr) {
  try {
    action();
  } catch (Exception* e) {
    if constexpr (std::is_same_v<Exception, KcFileFormatException>) {
      if (cause != nullptr) *cause = e->GetCause();
    } else {
      e->Delete();
    }
    return true;
  } catch (CException* e) {
    e->Delete();
  }
  return false;
}

std::string WriteText(const KcFunction& node) {
  // The placeholder survives if Write leaves its argument alone, so such a node shows up in the
  // comparison instead of passing for an empty formula.
  CString text("(none)");
  node.Write(text);
  return std::string(text);
}

// A node whose data type no family has, and one of the retired type 6.
class ForeignNode : public KcBftnConstant {
 public:
  // Takes an int so that a test can pass numbers that belong to no family; the cast in GetDataType
  // hands them on unchanged.
  explicit ForeignNode(int dataType) : m_dataType(dataType) {}
  KeDataType GetDataType() const override { return static_cast<KeDataType>(m_dataType); }

 private:
  int m_dataType;
};

TEST(FunctionRecords, MembersAndListsHaveTheirByteForms) {
  KcNftnConstant number(2.5);
  // Read in pairs, low byte first: data type 1, kind 1000 (E8 03), two versions of 0x0100, and
  // then 2.5 as an eight-byte double, whose last bytes are 04 40.
  const Bytes member{0x01, 0x00, 0xE8, 0x03, 0x00, 0x01, 0x00, 0x01,
                     0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x04, 0x40};
  EXPECT_EQ(Store([&](CArchive& ar) { ar << static_cast<const KcFunction*>(&number); }), member);
  // The fixed-family form is the same without the data type.
  EXPECT_EQ(Store([&](CArchive& ar) { ar << static_cast<const KcNftn*>(&number); }),
            Bytes(member.begin() + 2, member.end()));
  // A null node is stored as data type -1 with nothing after it, and reading FF FF gives null
  // again.
  EXPECT_EQ(Store([](CArchive& ar) { ar << static_cast<const KcFunction*>(nullptr); }),
            (Bytes{0xFF, 0xFF}));
  KcFunctionDLP empty;
  // Four bytes in all: a version word of 0x0100 and a count of zero.
  EXPECT_EQ(Store([&](CArchive& ar) { empty.Serialize(ar); }), (Bytes{0x00, 0x01, 0x00, 0x00}));

  const auto read = ReadMember(member);
  ASSERT_NE(read, nullptr);
  EXPECT_EQ(read->szGetFunctionName(), "NumericFunctionConstant");
  EXPECT_EQ(static_cast<KcNftnConstant*>(read.get())->GetValue(), 2.5);
  EXPECT_EQ(ReadMember({0xFF, 0xFF}), nullptr);

  // Every shared kind reads back what it wrote.
  auto* list = new KcStringDLP;
  list->Append(new CString("a"));
  // The constant has to copy the strings, because the list and its contents are deleted right
  // below while the node is stored and written later.
  KcLftnConstant strings(*list);
  korvane::DeleteStrings(*list);
  delete list;
  // The first and the last entry are stack objects and the ones between are from new. The clean-up
  // loop at the end depends on this, so add new kinds in the middle.
  const KcFunction* nodes[] = {
      &number,
      new KcSftnConstant("text"),
      new KcBftnConditional(new KcBftnConstant(true), new KcBftnLookup("x"),
                            new KcBftnConstant(false)),
      new KcPftnConstant(KcWPoint(1, 2)),
      new KcNftnVariantToNum(new KcXftnLookup("v")),
      &strings,
  };
  for (size_t i = 0; i < std::size(nodes); ++i) {
    const Bytes bytes = Store([&](CArchive& ar) { ar << nodes[i]; });
    const auto back = ReadMember(bytes);
    ASSERT_NE(back, nullptr) << i;
    // Storing the node that was read and comparing bytes catches a lost field that the formula
    // text would not show.
    EXPECT_EQ(Store([&](CArchive& ar) { ar << back.get(); }), bytes) << i;
    EXPECT_EQ(WriteText(*back), WriteText(*nodes[i])) << i;
  }
  // Runs from 1 to the last entry but one, which leaves out the two stack objects.
  for (size_t i = 1; i + 1 < std::size(nodes); ++i) delete nodes[i];
}

TEST(FunctionRecords, RefusedDataTypesRaiseTheirExceptions) {
  int cause = 0;
  // Data type 6 gets an exception of its own with a cause, whereas the number 0 below, which has
  // no family, ends in a plain CUserException.
  ForeignNode retired(6);
  EXPECT_TRUE(Raises<KcFileFormatException>(
      [&] { Store([&](CArchive& ar) { ar << static_cast<const KcFunction*>(&retired); }); },
      &cause));
  EXPECT_EQ(cause, KcFileFormatException::oldVersion);
  ForeignNode none(0);
  EXPECT_TRUE(Raises<CUserException>(
      [&] { Store([&](CArchive& ar) { ar << static_cast<const KcFunction*>(&none); }); }));
  // A variant node has a real family and is still refused as a member, both when stored here and
  // when read as data type 7 below.
  KcXftnConstant variant;
  EXPECT_TRUE(Raises<CUserException>(
      [&] { Store([&](CArchive& ar) { ar << static_cast<const KcFunction*>(&variant); }); }));

  // Reading: the variant family, an unknown kind, a wrong version, a cut
  // record and a tree nested past the limit.
  EXPECT_TRUE(Raises<CUserException>([] { ReadMember({0x07, 0x00, 0x00, 0x00}); }));
  // The kind is 10 27, which is 10000 and unknown to the number family.
  EXPECT_TRUE(Raises<CUserException>([] { ReadMember({0x01, 0x00, 0x10, 0x27}); }));
  // The first version word is 0x0101 where the valid record above has 0x0100; the reader stops
  // there and does not try the rest.
  EXPECT_TRUE(Raises<CUserException>(
      [] { ReadMember({0x01, 0x00, 0xE8, 0x03, 0x01, 0x01, 0x00, 0x01}); }));
  // The record ends after its first version word, so the archive itself runs out of data and
  // raises its own exception type.
  EXPECT_TRUE(Raises<CArchiveException>([] { ReadMember({0x01, 0x00, 0xE8, 0x03, 0x00, 0x01}); }));
  // Each level is a node of kind 1009 with a finished boolean constant as its first operand, so
  // the next level nests as the operand after it. The loop includes its limit and so makes one
  // level more than kMaxTreeDepth. The innermost level is left incomplete: without the depth
  // check, the reader would reach the end of the data and raise CArchiveException, and the test
  // would fail.
  Bytes deep = LE<short>(1);
  for (int i = 0; i <= KcFunction::kMaxTreeDepth; ++i) {
    const Bytes level = Cat({LE<short>(1009), LE<WORD>(0x0100), LE<WORD>(0x0100),
                             Cat({LE<short>(0), LE<WORD>(0x0100), LE<WORD>(0x0100), Bytes{1}})});
    deep.insert(deep.end(), level.begin(), level.end());
  }
  EXPECT_TRUE(Raises<CUserException>([&] { ReadMember(deep); }));
}

TEST(FunctionRecords, OldElevationLookupsAreConverted) {
  struct Case {
    WORD version;
    const char* identifier;
    const char* text;
  };
  // Each name has its own last version for conversion. ViewerElevation is replaced at 0x0100 and
  // kept at 0x0101; ViewerMag is still replaced at 0x0101 and kept at 0x0102. The names match
  // without regard to case, and an identifier such as Price stays as it is even in an old record.
  const Case cases[] = {
      {0x0100, "viewerELEVATION", "100 / ViewerZoom"},
      {0x0101, "ViewerElevation", "ViewerElevation"},
      {0x0101, "viewermag", "ViewerZoom"},
      {0x0102, "ViewerMag", "ViewerMag"},
      {0x0100, "Price", "Price"},
  };
  for (const Case& c : cases) {
    const auto node = ReadMember(NumberLookupMember(c.version, c.identifier));
    ASSERT_NE(node, nullptr) << c.identifier;
    EXPECT_EQ(WriteText(*node), c.text) << c.version << " " << c.identifier;
  }
  // The division replaces the lookup inside a tree too, and the archive stays
  // in step for what follows.
  const Bytes inTree = Cat({LE<short>(1), LE<short>(1002), LE<WORD>(0x0100), LE<WORD>(0x0100),
                            Bytes{3}, LE<short>(1003), LE<WORD>(0x0100), LE<WORD>(0x0100),
                            Text("ViewerElevation"), LE<short>(1000), LE<WORD>(0x0100),
                            LE<WORD>(0x0100), LE<double>(1)});
  EXPECT_EQ(WriteText(*ReadMember(inTree)), "100 / ViewerZoom + 1");
  // Boolean lookups keep their identifiers.
  const Bytes boolean = Cat({LE<short>(3), LE<short>(1), LE<WORD>(0x0100), LE<WORD>(0x0100),
                             Text("ViewerElevation")});
  EXPECT_EQ(WriteText(*ReadMember(boolean)), "ViewerElevation");
}

TEST(FunctionRecords, OldPointSetFormsStillRead) {
  // The body that both old forms must end up with: three version words and a part count of zero.
  const Bytes emptySet = Cat({LE<WORD>(0x0101), LE<WORD>(0x0101), LE<WORD>(0x0100), LE<int>(0)});
  // The old kind 6000 has four extra bytes ahead of a body that is otherwise today's.
  const Bytes oldKind = Cat({LE<short>(9), LE<short>(6000), LE<int>(0), emptySet});
  // Same kind as today, but its first version is 0x0100 and four extra bytes follow. The reader
  // must consume them, or it would take the -1 for the next two version words.
  const Bytes oldHead = Cat({LE<short>(9), LE<short>(6001), LE<WORD>(0x0100), LE<int>(-1),
                             LE<WORD>(0x0101), LE<WORD>(0x0100), LE<int>(0)});
  for (const Bytes& bytes : {oldKind, oldHead}) {
    const auto node = ReadMember(bytes);
    ASSERT_NE(node, nullptr);
    EXPECT_EQ(node->szGetFunctionName(), "PointsSetFunctionConstant");
    // Written back in today's form.
    EXPECT_EQ(Store([&](CArchive& ar) { ar << node.get(); }),
              Cat({LE<short>(9), LE<short>(6001), emptySet}));
  }
}

TEST(FunctionEvaluation, WantedTypesAreKeptConvertedOrReported) {
  axl_test::TestContext ctx;
  KcNftnConstant number(2.5);
  KcFieldVariant out;
  // Asking for any type keeps the node's own one, here a float; asking for a string below converts
  // the same number.
  ASSERT_TRUE(number.Evaluate(&ctx, &out, kAnyFieldType));
  EXPECT_EQ(out.GetType(), SFFloat);
  ASSERT_TRUE(number.Evaluate(&ctx, &out, SFString));
  CString text;
  out.GetString(text);
  EXPECT_EQ(std::string(text), "2.5");

  KcPftnConstant point(KcWPoint(1, 2));
  EXPECT_FALSE(point.Evaluate(&ctx, &out, SFColor));
  ASSERT_EQ(ctx.errors.size(), 1u);
  // Compares the beginning alone, since rfind with position 0 matches only at the start of the
  // text. The rest of the message is left open.
  EXPECT_EQ(ctx.errors[0].rfind("Error: Cannot cast \"", 0), 0u) << ctx.errors[0];

  // Without a context the failure is silent.
  EXPECT_FALSE(point.Evaluate(nullptr, &out, SFColor));
  KcNftnLookup lookup("x");
  EXPECT_FALSE(lookup.Evaluate(nullptr, &out, kAnyFieldType));
  // Still the one error from the point: the two calls with a null context had nowhere to report.
  EXPECT_EQ(ctx.errors.size(), 1u);

  // Division by zero reports and fails the whole tree.
  KcNftnBinaryOp divide(KcNftnBinaryOp::Divide, new KcNftnConstant(5), new KcNftnConstant(0));
  EXPECT_FALSE(divide.Evaluate(&ctx, &out, kAnyFieldType));
  EXPECT_EQ(ctx.errors.back(), "Error: Divide by zero");
}

TEST(FunctionEvaluation, BinaryOperatorsFollowTheirRules) {
  struct Case {
    KcNftnBinaryOp::KeBinaryOp op;
    double left;
    double right;
    bool computed;
    double result;
  };
  // A power needs a real and finite result: -8 to the power 3 is -512, but -8 to the power 0.5 has
  // no real value and 0 to the power -1 would be 1 / 0. The rows run without a context, so the
  // success flag is what tells a refusal from a result, and the 0 in a refused row is not
  // compared.
  const Case cases[] = {
      {KcNftnBinaryOp::Divide, 0, 5, true, 0},     {KcNftnBinaryOp::Divide, 0, 0, false, 0},
      {KcNftnBinaryOp::Remainder, -7, 2, true, -1}, {KcNftnBinaryOp::Remainder, 7.9, 2.5, true, 1},
      {KcNftnBinaryOp::Remainder, 7, 0.5, false, 0}, {KcNftnBinaryOp::Power, -8, 3, true, -512},
      {KcNftnBinaryOp::Power, -8, 0.5, false, 0},  {KcNftnBinaryOp::Power, 0, -1, false, 0},
      {KcNftnBinaryOp::Power, 0, 0, true, 1},      {KcNftnBinaryOp::Subtract, 1, 3, true, -2},
  };
  for (const Case& c : cases) {
    KcNftnBinaryOp node(c.op, new KcNftnConstant(c.left), new KcNftnConstant(c.right));
    double result = 0;
    EXPECT_EQ(node.ComputeValue(nullptr, &result), c.computed) << c.op;
    if (c.computed) {
      EXPECT_EQ(result, c.result) << c.op;
    }
  }
}

TEST(FunctionVisitor, AFalseAnswerStopsBeforeTheOperands) {
  class Recorder : public KcFunctionVisitor {
   public:
    bool VisitNumericFunction(const KcNftn* node) override {
      ++numberNodes;
      // Says no at a binary operator while the flag is set and yes at other number nodes, so the
      // conditional on top of the tree lets the walk go on.
      return node->GetType() != KcNftn::BinaryOp || !stopAtOperators;
    }
    bool VisitConstant() override {
      ++constants;
      return true;
    }
    bool VisitLookup(const CString& identifier) override {
      lookups.emplace_back(identifier);
      return true;
    }
    bool stopAtOperators = true;
    int numberNodes = 0;
    int constants = 0;
    std::vector<std::string> lookups;
  };
  // Reads as if(flag, a + 1, 2): three number nodes below the conditional in two branches, with a
  // boolean lookup as the condition.
  KcNftnConditional tree(new KcBftnLookup("flag"),
                         new KcNftnBinaryOp(KcNftnBinaryOp::Add, new KcNftnLookup("a"),
                                            new KcNftnConstant(1)),
                         new KcNftnConstant(2));
  Recorder stopping;
  EXPECT_FALSE(tree.Traverse(&stopping));
  // The two nodes are the conditional and the addition that refused. The condition comes first, so
  // flag was seen, but neither a nor 1 was, and the false answer also kept the walk from the last
  // operand, 2.
  EXPECT_EQ(stopping.numberNodes, 2);
  EXPECT_EQ(stopping.lookups, std::vector<std::string>{"flag"});
  EXPECT_EQ(stopping.constants, 0);

  Recorder all;
  all.stopAtOperators = false;
  EXPECT_TRUE(tree.Traverse(&all));
  // The order shows the walk: the condition first, then the operands from left to right.
  EXPECT_EQ(all.lookups, (std::vector<std::string>{"flag", "a"}));
  EXPECT_EQ(all.constants, 2);
  EXPECT_TRUE(tree.ContainsLookupFunction());
  EXPECT_FALSE(tree.IsConstant());
}

TEST(FunctionLists, ACopyThatFailsLeavesNothingBehind) {
  // A node whose copy comes back null.
  class Uncopyable : public KcNftnConstant {
   public:
    // Null is how a node says that it could not be copied.
    KcNftn* Clone() const override { return nullptr; }
  };
  KcFunctionDLP list;
  list.AddTail(new KcNftnConstant(1));
  list.AddTail(new KcSftnConstant("two"));
  list.AddTail(new Uncopyable);
  // The first two nodes copy well and the third does not; the answer is null for the whole list,
  // not a shorter list.
  EXPECT_EQ(list.Clone(), nullptr);
  // RemoveTail hands the node back to the caller, who has to delete it.
  delete list.RemoveTail();
  std::unique_ptr<KcFunctionDLP> copy(list.Clone());
  ASSERT_NE(copy, nullptr);
  EXPECT_EQ(copy->GetCount(), 2);
  // The copy has nodes of its own, so both lists are emptied. If they shared nodes, the second
  // call would free them again.
  copy->DeleteAll();
  list.DeleteAll();
}

// The constants' forms: a point from x and y, a text read and replaced, a
// point set that takes over its list (null makes an empty one); the blob
// family's Value answers a counted blob in place of ComputeValue.
TEST(FunctionForms, ConstantsAndBlobsInTheirOwnForms) {
  KcPftnConstant point(1.5, -2);
  KcWPoint computed;
  ASSERT_TRUE(point.ComputeValue(nullptr, &computed));
  EXPECT_EQ(computed.x, 1.5);
  EXPECT_EQ(computed.y, -2);

  KcSftnConstant text(CString("before"));
  EXPECT_EQ(text.GetConstantValue(), "before");
  text.SetConstantValue("after");
  CString value;
  ASSERT_TRUE(text.ComputeValue(nullptr, &value, SFString));
  EXPECT_EQ(value, "after");
  // Cloned after the change, so the copy must carry the new text and not the one from the
  // constructor.
  std::unique_ptr<KcSftn> copy(text.Clone());
  EXPECT_EQ(static_cast<KcSftnConstant*>(copy.get())->GetConstantValue(), "after");

  auto* parts = new KcWPointArrayDLP;
  auto* part = new KcWPointArray;
  part->Add(KcWPoint(1, 2));
  parts->AddTail(part);
  // From here on the node owns the list, so the test does not delete it. The check for the same
  // part pointer below proves that the list was taken over and not copied.
  KcMftnConstant taken(parts);
  ASSERT_EQ(taken.GetMultiPoly().GetCount(), 1);
  EXPECT_EQ(taken.GetMultiPoly().GetHead(), part);
  // The cast gives the null pointer the list type, so that the constructor taking a list is the
  // one chosen.
  KcMftnConstant empty(static_cast<KcWPointArrayDLP*>(nullptr));
  EXPECT_TRUE(empty.GetMultiPoly().IsEmpty());

  KcBlobFtnFile file(new KcSftnConstant(CString("a.bin")));
  KcBlob* blob = file.Value(nullptr);
  ASSERT_NE(blob, nullptr);
  EXPECT_EQ(blob->GetFileName(), "a.bin");
  // Value gives the caller a reference, which must be released here.
  blob->Release();
  // Without an operand for the file name there is no blob to make, and the answer is null.
  KcBlobFtnFile none(nullptr);
  EXPECT_EQ(none.Value(nullptr), nullptr);
}

TEST(FunctionText, SharedKindsWriteTheirFormulas) {
  struct Case {
    std::unique_ptr<KcFunction> node;
    const char* text;
    const char* functionName;
  };
  // A plain array can be filled with move-only pointers, which a vector built from a brace list
  // could not. Quotes inside a text are written without escapes, a line break becomes the word
  // NEWLINE, and a conversion from a variant writes its operand alone, as in v.
  Case cases[] = {
      {std::make_unique<KcNftnConstant>(0.25), "0.25", "NumericFunctionConstant"},
      {std::make_unique<KcSftnConstant>("a \"b\""), "\"a \"b\"\"", "StringFunctionConstant"},
      {std::make_unique<KcSftnConstant>("\r\n"), "NEWLINE", "StringFunctionConstant"},
      {std::make_unique<KcBftnConstant>(true), "True", "BooleanFunctionConstant"},
      {std::make_unique<KcPftnConstant>(KcWPoint(1.5, -2)), "(1.5, -2)", "PointFunctionConstant"},
      {std::make_unique<KcSftnConditional>(new KcBftnLookup("f"), new KcSftnLookup("a"),
                                           new KcSftnConstant("b")),
       "if(f, a, \"b\")", "StringFunctionConditional"},
      {std::make_unique<KcBftnVariantToBool>(new KcXftnLookup("v")), "v",
       "BooleanFunctionVariantToBool"},
      {std::make_unique<KcMftnLookup>("shape"), "shape", "PointsSetFunctionLookup"},
  };
  for (Case& c : cases) {
    EXPECT_EQ(WriteText(*c.node), c.text);
    EXPECT_EQ(std::string(c.node->szGetFunctionName()), c.functionName);
  }
  // Numbers outside the known range give a fixed text instead of failing. The spelling differs
  // between the functions, so the texts are compared letter by letter.
  EXPECT_EQ(std::string(KcNftn::szGetType(99)), "!!! error !!! Invalid KeNftnType value");
  EXPECT_EQ(std::string(KcBftn::szGetType(13)), "!!! Error !!! invalid KeBftnType");
  EXPECT_EQ(std::string(KcFunction::szGetKeDataType(6)), "!!! error !!! invalid KeDataType value");
}

// Runs the action on a thread whose stack is 512 KB.
void OnSmallStack(const std::function<void()>& action) {
  pthread_attr_t attributes;
  pthread_attr_init(&attributes);
  pthread_attr_setstacksize(&attributes, 512 * 1024);
  pthread_t thread;
  // A heap copy that the new thread takes over and deletes when it ends.
  auto* work = new std::function<void()>(action);
  ASSERT_EQ(pthread_create(
                &thread, &attributes,
                [](void* argument) -> void* {
                  std::unique_ptr<std::function<void()>> run(static_cast<std::function<void()>*>(argument));
                  (*run)();
                  return nullptr;
                },
                work),
            0);
  pthread_attr_destroy(&attributes);
  // Waits for the thread, which is why an action may capture the caller's local variables by
  // reference.
  pthread_join(thread, nullptr);
}

// The record, text, XML, copy, visit and value of a chain of binary
// operations with the old recursive form as the reference: a short mixed
// chain (left nested, each operator with its own operands) gives the bytes
// and texts the nesting always gave; a chain of 20,000 operations, far past
// any depth a recursion could take on a small stack, is copied, stored,
// read, evaluated, written, visited and deleted.
TEST(FunctionChains, AChainOfOperationsIsWalkedWithoutRecursion) {
  // ((a + 2) * b - 3) / 4
  KcNftnBinaryOp mixed(
      KcNftnBinaryOp::Divide,
      new KcNftnBinaryOp(KcNftnBinaryOp::Subtract,
                         new KcNftnBinaryOp(KcNftnBinaryOp::Multiply,
                                            new KcNftnBinaryOp(KcNftnBinaryOp::Add, new KcNftnLookup("a"),
                                                               new KcNftnConstant(2)),
                                            new KcNftnLookup("b")),
                         new KcNftnConstant(3)),
      new KcNftnConstant(4));
  // Operands have a fixed family, so these records leave out the data type; it appears once, at
  // the head of the whole record.
  const auto binary = [](BYTE op) { return Cat({LE<short>(1002), LE<WORD>(0x0100), LE<WORD>(0x0100), Bytes{op}}); };
  const auto constant = [](double value) { return Cat({LE<short>(1000), LE<WORD>(0x0100), LE<WORD>(0x0100), LE<double>(value)}); };
  const auto lookup = [](const std::string& name) {
    return Cat({LE<short>(1003), LE<WORD>(0x0100), LE<WORD>(0x0102), Text(name)});
  };
  // Operators come first, from the outermost inwards: 1 is /, 4 is -, 0 is * and 3 is +. The
  // operands follow from the innermost outwards, because each left side is complete before its
  // right side is written.
  const Bytes record = Cat({LE<short>(1), binary(1), binary(4), binary(0), binary(3), lookup("a"), constant(2),
                            lookup("b"), constant(3), constant(4)});
  EXPECT_EQ(Store([&](CArchive& ar) { ar << static_cast<const KcFunction*>(&mixed); }), record);
  const std::unique_ptr<KcFunction> read = ReadMember(record);
  ASSERT_NE(read, nullptr);
  // No parentheses are written, so the text reads differently from the tree, whose additions and
  // subtractions are computed first.
  EXPECT_EQ(WriteText(*read), "a + 2 * b - 3 / 4");
  // The expected XML is made by hand with the same archive calls. The outermost division has no
  // tag of its own, since StoreXML writes only the body; the three inner operators have one each,
  // and a right operand comes after the closing tag of its left side.
  EXPECT_EQ(gpk_test::XmlBody([&](KcXMLArchive& archive) { read->StoreXML(archive); }),
            gpk_test::XmlBody([&](KcXMLArchive& archive) {
              archive.Store("binaryOp", CString("/"));
              archive.startTag("NumericFunctionBinaryOp");
              archive.Store("binaryOp", CString("-"));
              archive.startTag("NumericFunctionBinaryOp");
              archive.Store("binaryOp", CString("*"));
              archive.startTag("NumericFunctionBinaryOp");
              archive.Store("binaryOp", CString("+"));
              archive.Store("NumericFunctionLookup", KcNftnLookup("a"));
              archive.Store("NumericFunctionConstant", KcNftnConstant(2));
              archive.endTag();
              archive.Store("NumericFunctionLookup", KcNftnLookup("b"));
              archive.endTag();
              archive.Store("NumericFunctionConstant", KcNftnConstant(3));
              archive.endTag();
              archive.Store("NumericFunctionConstant", KcNftnConstant(4));
            }));
  std::unique_ptr<KcNftn> copy(mixed.Clone());
  EXPECT_EQ(Store([&](CArchive& ar) { ar << static_cast<const KcFunction*>(copy.get()); }), record);

  // On a thread of a small stack, which no recursion down a long chain
  // would get through: 0 - 1 + 2 - 3 + ... - 19999 is -10000; the XML of a
  // chain of 2,000.
  const auto chainOf = [](int terms) {
    // The cast gives the variable the base type, so the loop can put each new operator on top of
    // the chain so far.
    auto* sum = static_cast<KcNftn*>(new KcNftnConstant(0));
    for (int term = 1; term < terms; ++term)
      sum = new KcNftnBinaryOp(term % 2 != 0 ? KcNftnBinaryOp::Subtract : KcNftnBinaryOp::Add, sum,
                               new KcNftnConstant(term));
    return std::unique_ptr<KcNftn>(sum);
  };
  // An ASSERT that fails in here leaves the lambda, not the test; the lines after it on this
  // thread are skipped.
  OnSmallStack([&] {
    std::unique_ptr<KcNftn> chain = chainOf(20000);
    double value = 0;
    ASSERT_TRUE(chain->ComputeValue(nullptr, &value));
    // Taken in pairs, 0 - 1, 2 - 3 and so on up to 19998 - 19999, there are 10,000 pairs of -1
    // each.
    EXPECT_EQ(value, -10000);
    EXPECT_FALSE(chain->ContainsLookupFunction());
    EXPECT_TRUE(chain->IsConstant());
    class Counter : public KcFunctionVisitor {
     public:
      // The comma counts the node and then answers true, so the walk never stops early.
      bool VisitNumericFunction(const KcNftn*) override { return ++nodes, true; }
      int nodes = 0;
    } counter;
    EXPECT_TRUE(chain->Traverse(&counter));
    // 20,000 constants and the 19,999 operators that join them make 39,999 nodes.
    EXPECT_EQ(counter.nodes, 2 * 20000 - 1);
    std::unique_ptr<KcNftn> chainCopy(chain->Clone());
    // Stores the copy and not the original, so one comparison covers the result of cloning,
    // storing and reading together.
    const Bytes stored = Store([&](CArchive& ar) { ar << static_cast<const KcFunction*>(chainCopy.get()); });
    const std::unique_ptr<KcFunction> again = ReadMember(stored);
    ASSERT_NE(again, nullptr);
    EXPECT_EQ(Store([&](CArchive& ar) { ar << again.get(); }), stored);
    const std::string text = WriteText(*again);
    EXPECT_EQ(text.substr(0, 16), "0 - 1 + 2 - 3 + ");
    EXPECT_EQ(text.substr(text.size() - 8), " - 19999");
    const std::unique_ptr<KcNftn> shorter = chainOf(2000);
    const std::string xml = gpk_test::XmlBody([&](KcXMLArchive& archive) { shorter->StoreXML(archive); });
    const auto count = [&xml](const std::string& tag) {
      size_t found = 0;
      // Each search starts one character after the last hit. An opening tag is not found inside a
      // closing one, as that has a slash after the bracket.
      for (size_t at = xml.find(tag); at != std::string::npos; at = xml.find(tag, at + 1)) ++found;
      return found;
    };
    // 2,000 terms have 1,999 operators. Each writes its sign, but the outermost has no tag of its
    // own, which leaves 1,998 tags.
    EXPECT_EQ(count("<TSK:NumericFunctionBinaryOp>"), 1998u);
    EXPECT_EQ(count("</TSK:NumericFunctionBinaryOp>"), 1998u);
    EXPECT_EQ(count("<TSK:binaryOp>"), 1999u);
    // The last 67 characters are the end of the right operand of the outermost operator, the final
    // term 1999, so nothing may follow it.
    EXPECT_EQ(xml.substr(xml.size() - 67), "<TSK:arg>  1.999000000e+003</TSK:arg></TSK:NumericFunctionConstant>");
  });
}

TEST(FunctionXml, OperandsAreElementsNamedByTheirFunctionNames) {
  // The body starts with the operator sign and then has the left and the right operand, each in an
  // element named after its function name; the tree's own name does not appear. Numbers are padded
  // to 18 characters with a three-digit exponent, hence the two spaces before 1.000000000e+002.
  KcNftnBinaryOp tree(KcNftnBinaryOp::Divide, new KcNftnConstant(100), new KcNftnLookup("z"));
  EXPECT_EQ(gpk_test::XmlBody([&](KcXMLArchive& archive) { tree.StoreXML(archive); }),
            "<TSK:binaryOp>/</TSK:binaryOp>"
            "<TSK:NumericFunctionConstant><TSK:arg>  1.000000000e+002</TSK:arg>"
            "</TSK:NumericFunctionConstant>"
            "<TSK:NumericFunctionLookup><TSK:arg>z</TSK:arg></TSK:NumericFunctionLookup>");
}

}  // namespace
