// The property block a design object compiles to, in a design view and at
// run time: which value of a property is compiled, what is left out, and
// what is told.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "axl/stmts/property_stmts.h"
#include "client/korbench/nodes/drawing_node.h"
#include "client/korbench/nodes/drawing_node_class.h"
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

// A test object that counts how often the walk asks who holds the Fill
// group, and whose class may describe "Name" a second time, as a data set's
// does: its own "Name" (a negative id, never compiled) and its class's.
class WalkCountingObject : public TestObject {
 public:
  KcPropertyBag* ResolvePath(KcPropertyInfo* info, KcPropertyInfo** outInfo) override {
    if (info != nullptr && info->GetDispId() == kFill) ++fillAsked;
    return TestObject::ResolvePath(info, outInfo);
  }
  bool FillPropertyInfos(KcPropertyInfoDLP* infos) override {
    if (!TestObject::FillPropertyInfos(infos)) return false;
    if (classNameId != 0) {
      auto* name = new KcPropertyInfo("Name", classNameId, SFString, VT_BSTR);
      infos->AddTail(name);
      name->Release();
    }
    return true;
  }
  int fillAsked = 0;
  LONG classNameId = 0;
};

// The walk over the descriptions ends once every property the block can set
// has been found: the descriptions after it (the Fill group here) are not
// looked at. A property no compiling description bears (the object's own
// name) is not waited for; one that a later description bears is.
TEST(PropertyBlock, TheWalkEndsOnceEveryPropertyIsFound) {
  const struct {
    const char* what;
    std::function<void(WalkCountingObject*)> set;
    LONG classNameId;
    int fillAsked;
    int statements;
  } cases[] = {
      {"width alone", [](WalkCountingObject* o) { o->SetNumberProperty(kWidth, 2); }, 0, 0, 3},
      {"width and the own name",
       [](WalkCountingObject* o) {
         o->SetNumberProperty(kWidth, 2);
         o->SetTextProperty(kName, "x");
       },
       0, 0, 3},
      {"the name the class describes too", [](WalkCountingObject* o) { o->SetTextProperty(kName, "x"); }, 40, 1, 3},
      {"a fill colour", [](WalkCountingObject* o) { o->SetSubPropertyNumber(kFill, kFillColor, 255); }, 0, 1, 3},
      {"a caption after the group", [](WalkCountingObject* o) { o->SetTextProperty(kCaption, "c"); }, 0, 1, 3},
      {"nothing set", [](WalkCountingObject*) {}, 0, 0, 2},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    auto* object = new WalkCountingObject;
    object->classNameId = c.classNameId;
    c.set(object);
    object->fillAsked = 0;
    KcCompileSceneContext context(1, 1);
    ASSERT_TRUE(object->CompilePropertyBlock("Rect1", &context));
    EXPECT_EQ(object->fillAsked, c.fillAsked);
    EXPECT_EQ(context.GetStatements()->GetCount(), c.statements);
    object->Release();
  }
}

// The early end rests on this: among the descriptions that compile (none
// of a negative id, nor under one), no two of one node class bear the same
// path name, so each property is found by one description at most.
void CollectCompiledPathNames(const KcPropertyInfoDLP* infos, std::vector<std::string>& names) {
  for (POSITION position = infos->GetHeadPosition(); position != nullptr;) {
    KcPropertyInfo* info = infos->GetNext(position);
    if (info->GetDispId() < 0) continue;
    if (info->GetFieldType() == CFInterface && info->GetChildren() != nullptr) {
      CollectCompiledPathNames(info->GetChildren(), names);
      continue;
    }
    names.emplace_back(info->GetPathName().GetString());
  }
}

TEST(PropertyBlock, EveryNodeClassDescribesEachCompiledPathNameOnce) {
  int classes = 0;
  for (DWORD number = 0; number < 256; ++number) {
    KcDrawingNode* node = KcDrawingNodeClass(number).CreateNode();
    if (node == nullptr) continue;
    ++classes;
    const KcPropertyInfoDLP* infos = node->GetPropertyInfos();
    if (infos != nullptr) {
      std::vector<std::string> names;
      CollectCompiledPathNames(infos, names);
      std::sort(names.begin(), names.end());
      const auto twice = std::adjacent_find(names.begin(), names.end());
      EXPECT_EQ(twice, names.end()) << KcDrawingNodeClass(number).GetClassName().GetString() << ": "
                                    << (twice != names.end() ? *twice : std::string());
    }
    node->Release();
  }
  EXPECT_GT(classes, 30);
}

}  // namespace KORVANE_FILE_NAMESPACE
