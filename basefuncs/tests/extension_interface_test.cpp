// The describing exports, the help buffer rules, the evaluator's argument
// checks and the host's freeing of every kind of result.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "basefuncs/tests/basefuncs_library.h"
#include "platform/kernel/codepage.h"

// Defined in the plain C file of the tests. C linkage keeps the name unmangled, so the linker can
// find it there.
extern "C" size_t KorExtensionRecordSizesInC(void);

namespace basefuncs_test {
namespace KORVANE_FILE_NAMESPACE {

using Interface = BasefuncsLibrary;

// The first three numbers are the sizes that the tests below use as limits when they pass a record
// one byte too short. The test needs no loaded library, so it is a plain TEST.
TEST(InterfaceLayout, RecordsHaveTheSameSizesInC) {
  EXPECT_EQ(KorExtensionRecordSizesInC(), 1044u + 264u + 88u + 32u);
}

// Compared by position with the signatures the host has read, so a function added to the library
// needs its name at the same place here, and the counts of 104 below must follow.
constexpr const char* kTableOrder[] = {
    "abs", "acos", "acosh", "asin", "asinh", "atan", "atan2", "atanh", "ceiling", "cos", "cosh", "degrees", "exp",
    "fact", "floor", "int", "ln", "log", "log10", "mod", "pi", "power", "radians", "rand", "randn", "sign", "sin",
    "sinc", "sinh", "sqrt", "tan", "tanh", "sum", "accum", "chi2", "comb", "perm", "avedev", "average", "kurt",
    "largest", "skew", "smallest", "stddev", "variance", "linreg", "find", "findnocase", "left", "length", "lower",
    "mid", "substitute", "right", "trim", "upper", "reverse", "concat", "linetext", "linecount", "encrypt",
    "decrypt", "centerpoint", "translate", "scale", "scaleinplace", "rotate", "rotateinplace", "movecenter",
    "xspan", "yspan", "rgb", "redval", "greenval", "blueval", "blend", "darken", "brighten", "hsl", "hue",
    "saturation", "luminance", "date", "datetime", "time", "today", "now", "year", "month", "day", "hour",
    "minute", "second", "dayofweek", "dayofyear", "dbnumtowin", "winnumtodb", "dbdatetowin", "windatetodb",
    "dbmoneytowin", "winmoneytodb", "windatetodboracle", "windatetodbcalvera", "windatetodbcalveraint"};

// Gives a record's zero-terminated name as UTF-8, which compares with plain literals and prints
// readably on failure.
std::string Narrow(const char16_t* text) { return korvane::Utf16ToUtf8(text); }

TEST_F(Interface, VersionRecordIsFilledOnlyForItsSizeAndInterfaceVersion) {
  KOR_EXT_VERSION_INFO version{};
  // The caller states the record size and interface version before the call; the library checks
  // both before it writes anything.
  version.dwSize = KOR_EXT_VERSION_INFO_SIZE;
  version.dwInterfaceVersion = 200;
  ASSERT_TRUE(Exports().getExtensionVersion(&version));
  EXPECT_EQ(version.dwLibraryVersion, 2058u);
  EXPECT_EQ(version.bFlag, 1);
  EXPECT_EQ(Narrow(version.szName), "Korvane Standard Function Library");

  struct Refused {
    uint32_t size;
    uint32_t interfaceVersion;
  };
  // A version one too high, a size one byte too short, and a zero in either field. Each case has
  // just one wrong value, so each check is tested alone.
  for (const Refused& c : {Refused{1044, 201}, Refused{1043, 200}, Refused{0, 200}, Refused{1044, 0}}) {
    KOR_EXT_VERSION_INFO refused;
    // The pattern makes a write to any field visible. It must go in before the size and version
    // are set, or it would overwrite them.
    std::memset(&refused, 0xAB, sizeof refused);
    refused.dwSize = c.size;
    refused.dwInterfaceVersion = c.interfaceVersion;
    // Copied once both inputs are set, so the comparison after the call shows only what the
    // library changed.
    const KOR_EXT_VERSION_INFO before = refused;
    EXPECT_FALSE(Exports().getExtensionVersion(&refused)) << c.size << " " << c.interfaceVersion;
    EXPECT_EQ(std::memcmp(&before, &refused, sizeof refused), 0) << "left unchanged";
  }
  EXPECT_FALSE(Exports().getExtensionVersion(nullptr));
}

TEST_F(Interface, CategoriesAreSevenAndRefuseBadIndexesAndSizes) {
  ASSERT_EQ(Exports().getFunctionCategoryCount(), 7u);
  const char* const names[] = {"Mathematics and Trigonometry", "Statistics", "Text", "Spatial",
                               "Colors", "Date and Time", "Data Formatting"};
  for (uint32_t i = 0; i < 7; ++i) {
    KOR_FNC_CATEGORY_INFO info{};
    info.dwSize = KOR_FNC_CATEGORY_INFO_SIZE;
    ASSERT_TRUE(Exports().getFunctionCategoryInfo(i, &info));
    // The category id is the index itself, so bCategoryId in a signature can be used to ask for
    // its category.
    EXPECT_EQ(info.bCategoryId, i);
    EXPECT_EQ(Narrow(info.szName), names[i]);
  }
  KOR_FNC_CATEGORY_INFO info{};
  info.dwSize = KOR_FNC_CATEGORY_INFO_SIZE;
  // Valid indexes run from 0 to 6, so 7 is the first one past the end.
  EXPECT_FALSE(Exports().getFunctionCategoryInfo(7, &info));
  EXPECT_FALSE(Exports().getFunctionCategoryInfo(0, nullptr));
  // One byte less than the 264 of the record.
  info.dwSize = 263;
  EXPECT_FALSE(Exports().getFunctionCategoryInfo(0, &info));
  EXPECT_EQ(info.bCategoryId, 0) << "nothing written";
}

TEST_F(Interface, SignaturesComeInTableOrder) {
  // Both counts are asserted, not just expected, because the loop below indexes the signatures and
  // the name table up to 103.
  ASSERT_EQ(Exports().getFunctionCount(), 104u);
  ASSERT_EQ(Host().Signatures().size(), 104u);
  int aggregates = 0;
  for (size_t i = 0; i < 104; ++i) {
    const KOR_FNC_SIGNATURE_INFO& signature = Host().Signatures()[i];
    EXPECT_EQ(Narrow(signature.szName), kTableOrder[i]) << i;
    EXPECT_EQ(signature.bReserved, 0);
    EXPECT_LE(signature.bArgCount, 6);
    // The slots after the declared arguments must be zero, so a caller finds no stale type codes
    // there.
    for (int unused = signature.bArgCount; unused < KOR_FNC_MAX_ARGUMENTS; ++unused)
      EXPECT_EQ(signature.abArgTypes[unused], 0) << kTableOrder[i];
    // The flag is 0 or 1, so the sum counts the aggregate functions.
    aggregates += signature.bAggregate;
  }
  EXPECT_EQ(aggregates, 11);

  const KOR_FNC_SIGNATURE_INFO& linreg = *Host().FindFunction("linreg");
  EXPECT_EQ(linreg.dwFunctionId, 2108u);
  EXPECT_EQ(linreg.bCategoryId, 1);
  EXPECT_EQ(linreg.bAggregate, 1);
  EXPECT_EQ(linreg.bResultType, KOR_TYPE_NUMBER);
  // Asserted before the first five type codes are compared.
  ASSERT_EQ(linreg.bArgCount, 5);
  const uint8_t linregTypes[] = {0, 0, 1, 1, 1};
  EXPECT_EQ(std::memcmp(linreg.abArgTypes, linregTypes, 5), 0);
  const KOR_FNC_SIGNATURE_INFO& calvera = *Host().FindFunction("windatetodbcalveraint");
  EXPECT_EQ(calvera.dwFunctionId, 7008u);
  // The fourth argument, which the formatting tests pass as intervalOnly.
  EXPECT_EQ(calvera.abArgTypes[3], KOR_TYPE_BOOLEAN);

  KOR_FNC_SIGNATURE_INFO info{};
  info.dwSize = KOR_FNC_SIGNATURE_INFO_SIZE;
  EXPECT_FALSE(Exports().getFunctionSignature(104, &info));
  EXPECT_FALSE(Exports().getFunctionSignature(0, nullptr));
  info.dwSize = 87;
  EXPECT_FALSE(Exports().getFunctionSignature(0, &info));
  // The record began with id 0 and the first function, abs, has id 1000, so a write would show.
  EXPECT_EQ(info.dwFunctionId, 0u) << "nothing written";
}

TEST_F(Interface, HelpFollowsTheBufferRules) {
  const std::u16string expected = u"abs(number)\nReturns the absolute value of a number";
  // With a null buffer the call only measures: 50 characters here, without the terminating zero.
  // The size argument then has no effect, as the next call shows with 100.
  const uint32_t length = Exports().getFunctionHelp(1000, nullptr, 0);
  ASSERT_EQ(length, expected.size());
  EXPECT_EQ(Exports().getFunctionHelp(1000, nullptr, 100), length);

  // One character more than the text, because the size passed below does not count the terminating
  // zero, which the library writes just behind it at whole[length].
  std::u16string whole(length + 1, u'#');
  EXPECT_EQ(Exports().getFunctionHelp(1000, whole.data(), length), length);
  EXPECT_EQ(whole.substr(0, length), expected);
  EXPECT_EQ(whole[length], u'\0');

  std::u16string roomy(200, u'#');
  EXPECT_EQ(Exports().getFunctionHelp(1000, roomy.data(), 199), length);
  EXPECT_EQ(std::u16string(roomy.c_str()), expected);

  // Six characters for a stated size of 5: five of text and the zero. For a cut text the call
  // returns the number copied, not the full length, so a caller must measure first to learn
  // whether all of it fits.
  std::u16string cut(6, u'#');
  EXPECT_EQ(Exports().getFunctionHelp(1000, cut.data(), 5), 5u);
  EXPECT_EQ(std::u16string(cut.c_str()), u"abs(n");

  EXPECT_EQ(Exports().getFunctionHelp(9999, nullptr, 0), 0u) << "unknown id";
  EXPECT_EQ(Exports().getFunctionHelp(2000, nullptr, 0), 0u) << "special functions are not in the table";
  // Checks just the first 23 characters, up to the comma after the first argument.
  EXPECT_EQ(Host().Help(3014).substr(0, 23), u"encrypt(keystring_text,");
  EXPECT_EQ(Host().Help(7000), u"dbnumtowin(text)\nConverts a number from the database format to the Windows format");
  EXPECT_EQ(Host().Help(1020), u"pi()\nReturns the value of pi");
}

TEST_F(Interface, UnknownIdsAndAggregatesAreNotEvaluated) {
  // The id of sum is in the table, but evaluateFunction answers for aggregates as if it were
  // unknown.
  EXPECT_EQ(ErrorOfId(Id("sum"), Numbers({1})), KOR_ERROR_UNKNOWN_FUNCTION);
  // The id of linreg, which declares five arguments. The unknown-function error shows that the id
  // is judged before the arguments are counted.
  EXPECT_EQ(ErrorOfId(2108, {}), KOR_ERROR_UNKNOWN_FUNCTION);
  EXPECT_EQ(ErrorOfId(1032, Numbers({1})), KOR_ERROR_UNKNOWN_FUNCTION);
  EXPECT_EQ(ErrorOfId(0, {}), KOR_ERROR_UNKNOWN_FUNCTION);
  EXPECT_EQ(Exports().getCustomErrorMessage(1, nullptr, 0), 0u);
  // A null context must be accepted; the test passes if the call returns.
  Exports().aggregateCleanup(nullptr);
}

TEST_F(Interface, ArgumentsAreCheckedByCountThenTypeBeforeAnythingIsComputed) {
  struct Case {
    const char* name;
    KcArgumentList args;
    int32_t error;
  };
  // Where a call breaks two rules, the expected code shows which check comes first. mid gets one
  // number where it takes a text and more arguments, and the missing arguments are reported. cos
  // with an integer shows that integers are not converted to numbers.
  const Case cases[] = {
      {"atan2", Numbers({1}), KOR_ERROR_MISSING_ARGUMENT},
      {"atan2", Numbers({1, 2, 3}), KOR_ERROR_UNEXPECTED_ARGUMENT},
      {"pi", Numbers({1}), KOR_ERROR_UNEXPECTED_ARGUMENT},
      {"cos", Integers({90}), KOR_ERROR_ILLEGAL_ARGUMENT},
      {"fact", Numbers({3}), KOR_ERROR_ILLEGAL_ARGUMENT},
      // the count is checked before the types
      {"mid", KcArgumentList().Number(1), KOR_ERROR_MISSING_ARGUMENT},
      {"left", KcArgumentList().Number(1).Number(2).Number(3), KOR_ERROR_UNEXPECTED_ARGUMENT},
      // the first argument of the wrong type fails before any domain error
      {"log", KcArgumentList().Number(-1).Integer(1), KOR_ERROR_ILLEGAL_ARGUMENT},
      {"concat", KcArgumentList().Text(u"a").Typed(KOR_TYPE_DATETIME), KOR_ERROR_ILLEGAL_ARGUMENT},
      {"rgb", KcArgumentList().Integer(1).Integer(2).Boolean(true), KOR_ERROR_ILLEGAL_ARGUMENT},
  };
  for (const Case& c : cases) {
    KcHostValue result;
    EXPECT_EQ(Evaluate(c.name, c.args, result), c.error) << c.name;
    EXPECT_EQ(result->wType, 0) << "a failed call leaves nothing to free";
  }
  // A null argument array with arguments declared is missing arguments.
  uint32_t error = 0;
  KcHostValue result;
  // Calls the export directly to show both halves of the answer: a false return and the code in
  // error.
  EXPECT_FALSE(Exports().evaluateFunction(Id("cos"), nullptr, 0, result.Record(), &error));
  EXPECT_EQ(static_cast<int32_t>(error), KOR_ERROR_MISSING_ARGUMENT);
}

// One call of every function with arguments of its declared types: each
// answers its declared result type, and the host frees every result by its
// type code (AddressSanitizer reports any leak or wrong free).
TEST_F(Interface, EveryFunctionAnswersItsResultTypeAndTheHostFreesIt) {
  int evaluated = 0;
  for (const KOR_FNC_SIGNATURE_INFO& signature : Host().Signatures()) {
    // Aggregates cannot be evaluated by a direct call.
    if (signature.bAggregate) continue;
    KcArgumentList args;
    for (uint8_t i = 0; i < signature.bArgCount; ++i) {
      switch (signature.abArgTypes[i]) {
        // 0.5 lies in the domain of acos, asin and atanh, but not of acosh, which therefore ends
        // in the error branch below.
        case KOR_TYPE_NUMBER: args.Number(0.5); break;
        // The 2000 is too large for fact, which overflows from 170 on and so also lands in the
        // error branch.
        case KOR_TYPE_INTEGER: args.Integer(i == 0 ? 2000 : 1); break;
        case KOR_TYPE_BOOLEAN: args.Boolean(false); break;
        case KOR_TYPE_COLOR: args.Color(0x3366CC); break;
        case KOR_TYPE_STRING: args.Text(i == 0 ? u"0123456789ABCDEF" : u"a\nb"); break;
        case KOR_TYPE_POINT: args.Point(1, 2); break;
        case KOR_TYPE_POINT_LIST: args.Points({{0, 0}, {2, 4}, {6, 1}}); break;
        default: FAIL() << "unexpected argument type";
      }
    }
    KcHostValue result;
    const int32_t error = EvaluateId(signature.dwFunctionId, args, result);
    if (error != 0) {
      // A refusal is accepted here as long as no result is left behind.
      EXPECT_EQ(result->wType, 0) << Narrow(signature.szName);
      continue;
    }
    ++evaluated;
    EXPECT_EQ(result->wType, signature.bResultType) << Narrow(signature.szName);
    if (result->wType == KOR_TYPE_POINT_LIST) {
      // Functions that give a point list must keep the three points passed in.
      EXPECT_EQ(result->value.ptList.dwCount, 3u);
    }
  }
  // 104 functions less 11 aggregates leave 93 direct calls, so at most eight may refuse these
  // arguments. Without this limit, a library that refused everything would pass.
  EXPECT_GE(evaluated, 85);
}

}  // namespace
}  // namespace basefuncs_test
