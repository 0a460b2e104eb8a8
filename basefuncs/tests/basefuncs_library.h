// The tests' view of basefuncsu.xfl: the library loaded once per test suite
// through the host, as a formula binder loads it, and short ways to evaluate
// its functions by name.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "basefuncs/tools/xflhost/extension_host.h"
#include "basefuncs/tools/xflhost/host_arguments.h"

namespace basefuncs_test {

using xflhost::KcArgumentList;
using xflhost::KcHostValue;

class BasefuncsLibrary : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    std::string message;
    s_host = xflhost::KcExtensionHost::Load("basefuncsu.xfl", message);
    ASSERT_NE(s_host, nullptr) << message;
  }
  static void TearDownTestSuite() { s_host.reset(); }

  static const xflhost::KcExtensionHost& Host() { return *s_host; }
  static const xflhost::KcExtensionExports& Exports() { return s_host->Exports(); }

  static uint32_t Id(const char* name) {
    const KOR_FNC_SIGNATURE_INFO* function = s_host->FindFunction(name);
    EXPECT_NE(function, nullptr) << name;
    return function == nullptr ? 0 : function->dwFunctionId;
  }

  // The error code of evaluating the function by id; the result is freed
  // and filled again.
  static int32_t EvaluateId(uint32_t id, const KcArgumentList& args, KcHostValue& result) {
    result.Free();
    uint32_t error = 0xDEADBEEF;
    const auto& records = args.Records();
    const KOR_BOOL done = Exports().evaluateFunction(id, records.empty() ? nullptr : records.data(),
                                                     static_cast<uint32_t>(records.size()), result.Record(), &error);
    EXPECT_EQ(done != 0, error == 0) << "id " << id;
    return static_cast<int32_t>(error);
  }
  static int32_t Evaluate(const char* name, const KcArgumentList& args, KcHostValue& result) {
    return EvaluateId(Id(name), args, result);
  }
  // The error code alone.
  static int32_t ErrorOf(const char* name, const KcArgumentList& args) {
    KcHostValue result;
    return Evaluate(name, args, result);
  }
  static int32_t ErrorOfId(uint32_t id, const KcArgumentList& args) {
    KcHostValue result;
    return EvaluateId(id, args, result);
  }
  // The number, integer or text result of a call that must succeed.
  static double NumberOf(uint32_t id, const KcArgumentList& args) {
    KcHostValue result;
    EXPECT_EQ(EvaluateId(id, args, result), 0) << "id " << id;
    EXPECT_EQ(result->wType, KOR_TYPE_NUMBER);
    return result->value.dblValue;
  }
  static double NumberOf(const char* name, const KcArgumentList& args) { return NumberOf(Id(name), args); }
  static int32_t IntegerOf(const char* name, const KcArgumentList& args) {
    KcHostValue result;
    EXPECT_EQ(Evaluate(name, args, result), 0) << name;
    EXPECT_EQ(result->wType, KOR_TYPE_INTEGER);
    return result->value.lValue;
  }
  static std::u16string TextOf(const char* name, const KcArgumentList& args) {
    KcHostValue result;
    EXPECT_EQ(Evaluate(name, args, result), 0) << name;
    EXPECT_EQ(result->wType, KOR_TYPE_STRING);
    return result->wType == KOR_TYPE_STRING ? std::u16string(result->value.pszValue) : std::u16string();
  }

 private:
  static inline std::unique_ptr<xflhost::KcExtensionHost> s_host;
};

inline KcArgumentList Numbers(std::initializer_list<double> values) {
  KcArgumentList args;
  for (double value : values) args.Number(value);
  return args;
}

inline KcArgumentList Integers(std::initializer_list<int32_t> values) {
  KcArgumentList args;
  for (int32_t value : values) args.Integer(value);
  return args;
}

}  // namespace basefuncs_test
