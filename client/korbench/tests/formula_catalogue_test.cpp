// The function catalogue over the built-in functions and a test extension
// library registered twice (as "Lib" and "Lib2") before any test runs.
#include <memory>
#include <sstream>
#include <string>

#include <gtest/gtest.h>

#include "axl/functions/function_library.h"
#include "client/korbench/formula/calculation_context.h"
#include "client/korbench/formula/formula_catalogue.h"
#include "client/korbench/formula/formula_report.h"
#include "client/korbench/props/property_value.h"

namespace KORVANE_FILE_NAMESPACE {

// Loads one extension library under two names and checks how the catalogue finds, groups,
// describes and evaluates its functions beside the built-in ones. The global environment hands its
// library list to KcFunctionLibraryMgr before the tests run and withdraws it afterwards. The tests
// share that list through the manager and only read from it, so the expected library indexes and
// counts depend on the load order in SetUp.
const std::string kCatalogueLibrary = std::string(KORVANE_OUTPUT_DIR) + "/korbench-xfl/catalogue.xfl";

class CatalogueLibraries : public ::testing::Environment {
 public:
  void SetUp() override {
    for (const char* name : {"Lib", "Lib2"}) {
      auto* library = new KcFunctionLibrary;
      ASSERT_TRUE(library->LoadLibraryW(kCatalogueLibrary.c_str())) << kCatalogueLibrary;
      // Both entries come from the same file, so the name alone tells their functions apart:
      // Lib.min and lib2.MIN both have id 100, in libraries 0 and 1.
      library->SetLibName(name);
      m_libraries.AddTail(library);
      // The list keeps the library from here on; this gives up only the local reference.
      library->Release();
    }
    // The manager is given the address of the member list, so TearDown has to clear it before this
    // environment is destroyed.
    KcFunctionLibraryMgr::SetFunctionLibraries(&m_libraries);
  }
  void TearDown() override { KcFunctionLibraryMgr::SetFunctionLibraries(nullptr); }

 private:
  KcFunctionLibraryDLP m_libraries;
};

::testing::Environment* const g_catalogueLibraries = ::testing::AddGlobalTestEnvironment(new CatalogueLibraries);

TEST(FunctionCatalogue, FindsByNameTypeAndLibrary) {
  KcFunctionLibraryMgr* catalogue = KcFunctionLibraryMgr::GetInstance();
  struct Case {
    const char* name;
    int wanted;
    LONG id;  // 0 for none
    int library;
  };
  // Library 255 marks a built-in. The wanted type chooses among functions of one name ("if" gives
  // 32 for text, 30 for number) but does not rule out a lone match such as "upper". Unqualified
  // names prefer the built-in, then the first library; a qualified name searches only its own
  // library, so "Lib.if" finds nothing.
  const Case cases[] = {
      {"if", PropertyText, 32, 255},       {"IF", PropertyPointSets, 36, 255}, {"if", -1, 30, 255},
      {"if", PropertyNumber, 30, 255},     {"If", PropertyInvalid, 30, 255},  {"min", -1, 4, 255},
      {"Lib.min", -1, 100, 0},             {"lib2.MIN", PropertyNumber, 100, 1}, {".min", -1, 0, 0},
      {"Lib.", -1, 0, 0},                  {"Lib.if", -1, 0, 0},               {"Other.min", -1, 0, 0},
      {"mean", -1, 4, 0},                  {"upper", PropertyNumber, 101, 0},  {"nine", -1, 0, 0},
      {"lonely", -1, 0, 0},                {"first", -1, 0, 0},                {"", -1, 0, 0},
  };
  for (const Case& c : cases) {
    const KcFunctionInfo* info = catalogue->FindFunction(c.name, c.wanted);
    if (c.id == 0) {
      EXPECT_EQ(info, nullptr) << c.name;
      continue;
    }
    ASSERT_NE(info, nullptr) << c.name;
    EXPECT_EQ(info->m_id, c.id) << c.name;
    EXPECT_EQ(info->m_library, c.library) << c.name;
  }
}

TEST(FunctionCatalogue, CategoriesSignaturesAndHelp) {
  KcFunctionLibraryMgr* catalogue = KcFunctionLibraryMgr::GetInstance();
  // The five built-in categories, and "Statistics" once for both libraries:
  // "LOGICAL" is the built-in "Logical".
  ASSERT_EQ(catalogue->GetCategoryCount(), 6);
  CString name;
  ASSERT_TRUE(catalogue->GetCategoryName(5, name));
  EXPECT_EQ(std::string(name), "Statistics");
  EXPECT_FALSE(catalogue->GetCategoryName(6, name));
  // 41 built-ins and three accepted functions of each library.
  EXPECT_EQ(catalogue->GetFunctionCount(), 41 + 2 * 3);
  const KcFunctionInfo* mean = catalogue->FindFunction("mean", -1);
  const KcFunctionInfo* upper = catalogue->FindFunction("upper", -1);
  const KcFunctionInfo* libraryMin = catalogue->FindFunction("Lib.min", -1);
  ASSERT_TRUE(mean != nullptr && upper != nullptr && libraryMin != nullptr);
  EXPECT_EQ(mean->m_category, 0);
  EXPECT_EQ(upper->m_category, 0);
  EXPECT_EQ(libraryMin->m_category, 5);
  EXPECT_TRUE(libraryMin->HasRepeatingArgument());
  EXPECT_EQ(libraryMin->GetFixedArgumentCount(), 1);
  EXPECT_FALSE(mean->HasRepeatingArgument());
  EXPECT_EQ(mean->GetFixedArgumentCount(), 2);

  // Help by id: the library's "mean" has the id of the built-in min.
  CString help;
  EXPECT_GT(catalogue->GetFunctionHelp(mean, help), 0);
  EXPECT_EQ(std::string(help), "mean(number1, number2, ...)\nReturns the smallest of the arguments.");
  // A function without help returns 0 and leaves the string untouched, so the text of "mean" is
  // still there.
  EXPECT_EQ(catalogue->GetFunctionHelp(upper, help), 0);
  EXPECT_EQ(std::string(help), "mean(number1, number2, ...)\nReturns the smallest of the arguments.");

  EXPECT_EQ(ValueTypeToPropertyType(ValueColor), PropertyNumber);
  EXPECT_EQ(ValueTypeToPropertyType(ValueRepeat), PropertyInvalid);
  EXPECT_EQ(ValueTypeToFieldType(ValuePointSet), MFMultiPoly);
  EXPECT_EQ(ValueTypeToFieldType(ValueRepeat), static_cast<KeFieldType>(-1));
}

TEST(FunctionCatalogue, LibraryCallsParseAndEvaluate) {
  korvane::studio::KsFormulaReportOptions options;
  std::ostringstream out;
  // Lib.min gives 1 and the built-in min gives 5, hence the value 6.
  EXPECT_TRUE(korvane::studio::ReportFormula(options, "=Lib.min(3, 1, 2) + min(5)", out));
  EXPECT_EQ(out.str(), "tag 1\nroot NumericFunctionBinaryOp\nvalue 6\n");
  std::ostringstream text;
  options.fieldType = SFString;
  EXPECT_TRUE(korvane::studio::ReportFormula(options, "=upper(\"a\")", text));
  // The 31 characters cover just the tag and root lines (6 + 25); the value is not compared.
  EXPECT_EQ(text.str().substr(0, 31), "tag 2\nroot StringFunctionAddIn\n");
}

}  // namespace KORVANE_FILE_NAMESPACE
