// Execution resources: sequences called from formulas through the user
// function, their index rules and reports, the default colours, and the
// byte forms of vectors, sequences and resource lists.
#include <gtest/gtest.h>

#include <memory>

#include "axl/functions/exec_res.h"
#include "axl/tests/refused_read.h"
#include "axl/functions/number_functions.h"
#include "axl/functions/string_functions.h"
#include "axl/tests/test_context.h"
#include "gpk/props/field_variant.h"
#include "gpk/tests/archive_bytes.h"

namespace KORVANE_FILE_NAMESPACE {

using gpk_test::Bytes;
using gpk_test::Load;
using gpk_test::Store;

// A context that serves one resource list by name.
class ResourceContext : public axl_test::TestContext {
 public:
  // Replaces the lookup that a user-function node makes while it is computed, so formulas see only
  // the list below.
  KcExecRes* GetResource(const CString& name) override { return resources.Find(name); }
  KcExecResDLP resources;
};

// The sequence comes back with a reference that belongs to the caller. After adding it to a list
// the caller still has to release its own.
KcResValueSequence* ValueSequence(const char* name, std::initializer_list<double> values,
                                  KcSequenceRes::KeIndexType indexType) {
  auto* sequence = new KcResValueSequence(name);
  for (double value : values) sequence->GetVector().Add(value);
  sequence->SetIndexType(indexType);
  return sequence;
}

// Calls the named resource with one number through a user-function node.
bool CallSequence(ResourceContext& ctx, const char* name, double index, double* out) {
  // The list and its constant are passed to the node below and not deleted here.
  auto* args = new KcFunctionDLP;
  args->AddTail(new KcNftnConstant(index));
  // The name is itself a string formula, so the resource is looked up when the value is computed,
  // not when the node is built.
  KcNftnUserFtn call(new KcSftnConstant(CString(name)), args);
  return call.ComputeValue(&ctx, out);
}

TEST(ExecutionResources, SequencesPickItemsByTheirIndexType) {
  ResourceContext ctx;
  for (auto [name, type] : {std::pair{"wrap", KcSequenceRes::OutOfBounds_WRAP},
                            std::pair{"clip", KcSequenceRes::OutOfBounds_CLIP},
                            std::pair{"fail", KcSequenceRes::OutOfBounds_FAIL}}) {
    KcResValueSequence* sequence = ValueSequence(name, {10, 20, 30}, type);
    ctx.resources.AddTail(sequence);
    // The list holds its own reference, so the sequence outlives this one.
    sequence->Release();
  }
  struct Case {
    const char* name;
    double index;
    bool ok;
    double value;
  };
  // With three items, WRAP takes the index modulo 3 and keeps it non-negative: 3 gives 0, -1 gives
  // 2 and -4 gives 2, where the C++ remainder would be -1. CLIP moves -5 to 0 and 7 to 2. FAIL
  // refuses 3. A fraction such as 1.5 is refused even by WRAP and CLIP, while 2.0 counts as whole.
  // "WRAP" shows that names are matched without regard to case.
  const Case cases[] = {
      {"wrap", 3, true, 10},  {"wrap", -1, true, 30}, {"WRAP", -3, true, 10}, {"wrap", -4, true, 30},
      {"wrap", 2.0, true, 30}, {"clip", -5, true, 10}, {"clip", 7, true, 30},  {"fail", 1, true, 20},
      {"fail", 3, false, 0},  {"wrap", 1.5, false, 0}, {"clip", 1.5, false, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.name) + " " + std::to_string(c.index));
    // The context is shared by all cases, so earlier reports must go before the errors are
    // counted.
    ctx.errors.clear();
    // A start value that no item has, so a success that writes nothing is noticed.
    double value = -1;
    EXPECT_EQ(CallSequence(ctx, c.name, c.index, &value), c.ok);
    if (c.ok) {
      EXPECT_EQ(value, c.value);
      EXPECT_TRUE(ctx.errors.empty());
    } else {
      ASSERT_EQ(ctx.errors.size(), 1u);
      // The failing cases use only the indexes 3 and 1.5. A whole index is reported without
      // decimals.
      EXPECT_EQ(ctx.errors[0], "Error: Invalid sequence index " +
                                   std::string(c.index == 3 ? "3" : "1.5") + " for " + c.name);
    }
  }
}

TEST(ExecutionResources, EmptySequencesAndBadArgumentListsAreReported) {
  ResourceContext ctx;
  KcResValueSequence* empty = ValueSequence("empty", {}, KcSequenceRes::OutOfBounds_WRAP);
  ctx.resources.AddTail(empty);
  empty->Release();
  double value = 0;
  // There is no length to wrap by, so even index 0 is refused under WRAP, with the same report as
  // an index out of range.
  EXPECT_FALSE(CallSequence(ctx, "empty", 0, &value));
  ASSERT_EQ(ctx.errors.size(), 1u);
  EXPECT_EQ(ctx.errors[0], "Error: Invalid sequence index 0 for empty");

  // Two arguments, or one of another family, are not an index.
  KcResValueSequence* values = ValueSequence("values", {1, 2}, KcSequenceRes::OutOfBounds_WRAP);
  // These lists are on the stack but their nodes are on the heap, hence the DeleteAll calls at the
  // end.
  KcFunctionDLP two;
  two.AddTail(new KcNftnConstant(0.0));
  two.AddTail(new KcNftnConstant(1.0));
  KcFunctionDLP text;
  // Text that spells a number is still a string formula and is not converted to an index.
  text.AddTail(new KcSftnConstant(CString("0")));
  for (const KcFunctionDLP* args : {&two, &text}) {
    ctx.errors.clear();
    KcFieldVariant out;
    // Called on the sequence directly, without a user-function node, so it does not have to be in
    // the context's list.
    EXPECT_FALSE(values->Evaluate(&ctx, args, &out));
    ASSERT_EQ(ctx.errors.size(), 1u);
    EXPECT_EQ(ctx.errors[0], "Error: Function values has invalid argument list");
  }
  two.DeleteAll();
  text.DeleteAll();
  values->Release();
}

TEST(ExecutionResources, ItemsBecomeVariantsOfTheSequencesType) {
  KcResStringSequence strings("names");
  strings.GetVector().Add(new CString("Alpha"));
  // A null entry is a legal item and takes up an index like any other.
  strings.GetVector().Add(nullptr);
  KcFieldVariant out;
  // Fetching the null entry succeeds and still sets the string type; only asking the variant for
  // its text fails.
  ASSERT_TRUE(strings.GetItem(1, &out));
  EXPECT_EQ(out.GetType(), SFString);
  CString text;
  EXPECT_FALSE(out.GetString(text));  // a string value that holds no text
  KcFieldVariant asked;
  asked.SetString(CString("ALPHA"));
  // The search ignores case: "ALPHA" finds "Alpha" at index 0.
  EXPECT_EQ(strings.FindItem(asked), 0);
  EXPECT_EQ(strings.GetReturnType(), SFString);

  KcResValueSequence values("values");
  values.GetVector().Add(2.5);
  ASSERT_TRUE(values.GetItem(0, &out));
  EXPECT_EQ(out.GetType(), SFFloat);
  // The cast picks the variant overload, since a bare nullptr would fit the other pointer types
  // too. Index 1 lies just past the single item.
  EXPECT_FALSE(values.GetItem(1, static_cast<KcFieldVariant*>(nullptr)));

  KcResColorSequence colors("colors");
  // Twenty items and CLIP are set first so that the defaults must replace both: 13 colours and
  // WRAP remain, with nothing of the old list kept behind them.
  for (int i = 0; i < 20; ++i) colors.GetVector().Add(RGB(i, i, i));
  colors.SetIndexType(KcSequenceRes::OutOfBounds_CLIP);
  ASSERT_TRUE(colors.InitDefault());
  EXPECT_EQ(colors.GetItemCount(), 13);
  EXPECT_EQ(colors.GetIndexType(), KcSequenceRes::OutOfBounds_WRAP);
  COLORREF color = 0;
  // The last of the 13 default colours; the entry at index 1, checked next, was RGB(1, 1, 1)
  // before.
  ASSERT_TRUE(colors.GetItem(12, &color));
  EXPECT_EQ(color, RGB(178, 101, 255));
  ASSERT_TRUE(colors.GetItem(1, &color));
  EXPECT_EQ(color, RGB(50, 205, 50));
}

TEST(ExecutionResourceRecords, ListsAndSequencesHaveTheirByteForms) {
  KcExecResDLP empty;
  // Even an empty list writes its version, low byte first, and a four-byte count of 0.
  EXPECT_EQ(Store([&](CArchive& ar) { empty.Serialize(ar); }), (Bytes{0x00, 0x01, 0, 0, 0, 0}));

  KcExecResDLP list;
  auto* strings = new KcResStringSequence("S");
  strings->GetVector().Add(new CString("a"));
  strings->GetVector().Add(nullptr);
  strings->SetIndexType(KcSequenceRes::OutOfBounds_CLIP);
  list.AddTail(strings);
  strings->Release();
  // Numbers are stored low byte first. In the last row each text has a leading byte that says
  // whether it exists: 01, length 01, 'a' is the first, and a lone 00 is the null entry.
  const Bytes bytes{0x00, 0x01, 0x01, 0x00, 0x00, 0x00,  // list: version, count 1
                    0x0A, 0x00, 0x02, 0x00,              // sequence, string sequence
                    0x00, 0x01, 0x01, 'S',               // resource: version, name
                    0x00, 0x01, 0x02,                    // sequence: version, CLIP
                    0x00, 0x01,                          // string sequence version
                    0x00, 0x01, 0x02, 0x00, 0x00, 0x00,  // texts: version, count 2
                    0x01, 0x01, 'a', 0x00};
  EXPECT_EQ(Store([&](CArchive& ar) { list.Serialize(ar); }), bytes);

  KcExecResDLP read;
  Load(bytes, [&](CArchive& ar) { read.Serialize(ar); });
  ASSERT_EQ(read.GetCount(), 1);
  // The cast is not checked at run time; it relies on the type and subtype in the bytes above
  // having chosen a string sequence.
  auto* back = static_cast<KcResStringSequence*>(read.GetHead());
  EXPECT_EQ(back->GetName(), "S");
  EXPECT_EQ(back->GetIndexType(), KcSequenceRes::OutOfBounds_CLIP);
  ASSERT_EQ(back->GetItemCount(), 2);
  EXPECT_EQ(*back->GetVector()[0], "a");
  // The null entry comes back as null and not as an empty text, which is what its leading byte is
  // for.
  EXPECT_EQ(back->GetVector()[1], nullptr);

  std::unique_ptr<KcExecResDLP> clone(list.Clone());
  ASSERT_NE(clone, nullptr);
  // A different object with the same bytes: the clone copies the resources instead of sharing
  // them.
  EXPECT_NE(clone->GetHead(), list.GetHead());
  EXPECT_EQ(Store([&](CArchive& ar) { clone->Serialize(ar); }), bytes);
}

TEST(ExecutionResourceRecords, DamagedListsAreRefusedWithoutLeaks) {
  // A list with one value sequence holding 1.0. The damaged forms below address it by offset, so
  // any change to its layout moves the offsets 1, 6, 8, 9 and 20 that they use.
  const Bytes valueSequence{0x00, 0x01, 0x01, 0x00, 0x00, 0x00, 0x0A, 0x00, 0x01, 0x00,
                            0x00, 0x01, 0x00, 0x00, 0x01, 0x01, 0x00, 0x01, 0x00, 0x01,
                            0x01, 0x00, 0x00, 0x00, 0, 0, 0, 0, 0, 0, 0xF0, 0x3F};
  // The undamaged bytes must load first; otherwise the refusals below could have some other cause
  // than the damage.
  KcExecResDLP good;
  Load(valueSequence, [&](CArchive& ar) { good.Serialize(ar); });
  ASSERT_EQ(good.GetCount(), 1);
  double value = 0;
  EXPECT_TRUE(static_cast<KcResValueSequence*>(good.GetHead())->GetItem(0, &value));
  EXPECT_EQ(value, 1.0);

  // Works on a copy, so each damaged form differs from the good bytes only where it says.
  auto with = [&](size_t at, BYTE byte) {
    Bytes bytes = valueSequence;
    bytes[at] = byte;
    return bytes;
  };
  // Each entry breaks one thing. Offset 20 is the low byte of the item count, so 0xFF claims 255
  // values where the bytes hold one. Cutting 3 bytes leaves 5 of the 8 that a double needs. The
  // last entry claims 0x7FFFFFFF resources and has no bytes after the count.
  const Bytes damaged[] = {
      with(1, 0x02),                                            // list version
      with(6, 0x0B),                                            // a value map the bytes do not make
      with(6, 0x0C),                                            // string maps are never read
      with(8, 0x07),                                            // no such sequence type
      [&] {  // subtype -1: no resource inside a list
        // Both bytes of the subtype are set, as 0xFFFF is -1 in a signed short; one byte alone
        // would give 255.
        Bytes bytes = with(8, 0xFF);
        bytes[9] = 0xFF;
        return bytes;
      }(),
      with(20, 0xFF),                                           // count far past the bytes
      Bytes(valueSequence.begin(), valueSequence.end() - 3),    // cut in the item
      {0x00, 0x01, 0xFF, 0xFF, 0xFF, 0x7F},                     // count past the bytes
  };
  for (const Bytes& bytes : damaged) {
    // A new list each time, destroyed right after the refusal, so a list that was only partly read
    // must still clean up what it holds.
    KcExecResDLP list;
    EXPECT_TRUE(axl_test::IsRefused(bytes, [&](CArchive& ar) { list.Serialize(ar); }));
  }
}

}  // namespace
