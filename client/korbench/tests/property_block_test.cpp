// The property block a design object compiles to, in a design view and at
// run time: which value of a property is compiled, what is left out, and
// what is told.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "axl/stmts/property_stmts.h"
#include "client/korbench/props/property_value.h"
#include "client/korbench/scene/compile_scene_context.h"
#include "client/korbench/tests/studio_test_support.h"

namespace KORVANE_FILE_NAMESPACE {

using namespace korbench_test;

std::vector<int> StatementTypes(const KcAxlStmtDLP* statements) {
  std::vector<int> types;
  for (POSITION position = statements->GetHeadPosition(); position != nullptr;)
    types.push_back(statements->GetNext(position)->GetType());
  return types;
}

// The number a numeric statement sets when its formula is a constant, or -1.
double ConstantSet(const KcAxlStmt* statement) {
  const auto* numeric = dynamic_cast<const KcStmtSetNumericProperty*>(statement);
  const auto* constant = numeric != nullptr ? dynamic_cast<const KcNftnConstant*>(numeric->GetFunctionNode()) : nullptr;
  return constant != nullptr ? constant->GetValue() : -1;
}

void SetDataWidthWithDefault(TestObject* object) {
  KcProperty* width = object->SetNumberFormula(object->FindPropertyInfo(kWidth), new KcNftnLookup("Query1.Width"));
  width->SetDefaultValue(new KcNumericPropValue(3.0));
}

TEST(PropertyBlock, DesignViewsAndRunTimeCompileDifferentValues) {
  ObjectHolder other;
  const struct {
    const char* what;
    std::function<void(TestObject*)> set;
    std::vector<int> design;
    std::vector<int> run;
    double widthInDesign;
  } cases[] = {
      {"the scene of the test class",
       [](TestObject* object) {
         object->SetBooleanProperty(kVisible, false);
         SetDataWidthWithDefault(object);
         object->SetTextProperty(kName, "x");
         object->SetSubPropertyBoolean(kFill, kFillVisible, false);
       },
       {63, 65, 64, 73}, {63, 64, 65, 64, 73}, 3},
      {"an invalid width compiles its default in both",
       [](TestObject* object) {
         KcProperty* width = object->GetOrCreateProperty(kWidth);
         width->SetValue(new KcInvalidPropValue("=1+"));
         width->SetDefaultValue(new KcNumericPropValue(3.0));
       },
       {63, 65, 73}, {63, 65, 73}, 3},
      {"a data formula without default is left out of design views",
       [](TestObject* object) {
         object->SetNumberFormula(object->FindPropertyInfo(kWidth), new KcNftnLookup("Query1.Width"));
       },
       {63, 73}, {63, 65, 73}, -1},
      {"a group handed to another object adds nothing",
       [&](TestObject* object) {
         object->SetSubPropertyBoolean(kFill, kFillVisible, false);
         object->fillOwner = other.object;
       },
       {63, 73}, {63, 73}, -1},
      {"nothing set still brackets the block", [](TestObject*) {}, {63, 73}, {63, 73}, -1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    OutputRecorder output;
    ObjectHolder object;
    c.set(object.object);
    for (int runMode : {0, 1}) {
      KcCompileSceneContext context(runMode, 1);
      ASSERT_TRUE(object->CompilePropertyBlock("Rect1", &context));
      const KcAxlStmtDLP* statements = context.GetStatements();
      EXPECT_EQ(StatementTypes(statements), runMode == 0 ? c.design : c.run) << "run mode " << runMode;
      const auto* begin = dynamic_cast<const KcStmtBeginProperties*>(statements->GetHead());
      ASSERT_NE(begin, nullptr);
      EXPECT_EQ(std::string(begin->GetObjectId()), "Rect1");
      if (runMode == 0 && c.widthInDesign >= 0) {
        bool found = false;
        for (POSITION position = statements->GetHeadPosition(); position != nullptr;) {
          const double set = ConstantSet(statements->GetNext(position));
          if (set >= 0) found = set == c.widthInDesign;
        }
        EXPECT_TRUE(found);
      }
    }
  }
}

TEST(PropertyBlock, AnInvalidMainValueIsToldNamingObjectAndProperty) {
  OutputRecorder output;
  ObjectHolder object;
  object->GetOrCreateProperty(kWidth)->SetValue(new KcInvalidPropValue("=1+"));
  KcCompileSceneContext outer(1, 1);
  KcCompileSceneContext context(1, 1);
  context.AttachParent(&outer);
  ASSERT_TRUE(object->CompilePropertyBlock("Rect1", &context));
  EXPECT_EQ(StatementTypes(context.GetStatements()), (std::vector<int>{63, 73}));
  EXPECT_EQ(context.GetWarningCount(), 1);
  EXPECT_EQ(outer.GetWarningCount(), 1);
  ASSERT_EQ(output.lines.size(), 1u);
  EXPECT_EQ(output.lines[0].first,
            "Rect1.Width: the formula is not valid; the property takes its default value, if it has one.");
  EXPECT_EQ(output.lines[0].second, OutputWarning);
}

TEST(PropertyBlock, ObjectsWithoutDescriptions) {
  ObjectHolder failing;
  failing->failDescriptions = true;
  KcCompileSceneContext context(0, 1);
  EXPECT_FALSE(failing->CompilePropertyBlock("Rect1", &context));
  EXPECT_TRUE(context.GetStatements()->IsEmpty());

  ObjectHolder empty;
  empty->noDescriptions = true;
  EXPECT_TRUE(empty->CompilePropertyBlock("Rect1", &context));
  EXPECT_EQ(StatementTypes(context.GetStatements()), (std::vector<int>{63, 73}));
}

}  // namespace KORVANE_FILE_NAMESPACE
