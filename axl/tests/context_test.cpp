// The execution context, run as one table of steps over a test context with
// a recording display manager, a viewer state, a row of a query and named
// objects: what each step answers and which reports it leaves.
#include <gtest/gtest.h>

#include <functional>
#include <memory>

#include "axl/functions/boolean_functions.h"
#include "axl/functions/string_functions.h"
#include "axl/world/data_bind_obj.h"
#include "axl/world/viewer_state.h"
#include "axl/tests/test_context.h"
#include "datapak/column_value.h"
#include "datapak/row.h"
#include "datapak/row_info.h"
#include "gpk/props/field.h"
#include "gpk/props/field_variant.h"
#include "gpk/props/float_field.h"
#include "gpk/props/percentage_field.h"
#include "gpk/objects/rectangle_obj.h"
#include "gpk/props/string_field.h"
#include "gpk/tests/test_glyphs.h"

namespace KORVANE_FILE_NAMESPACE {

using axl_test::RecordingDisplayMgr;
using axl_test::TestContext;

std::string Repeat(const char* text, int count) {
  std::string all;
  for (int i = 0; i < count; ++i) all += text;
  return all;
}

KcVariable* NewVariable(const char* name, KeFieldType type, KcField* value) {
  auto* variable = new KcVariable(name, false, type);
  if (value != nullptr) variable->SetValue(value);
  return variable;
}

KcParameterSet* NewSet(const char* name, KcIdentifierSet::KeType kind,
                       std::initializer_list<KcVariable*> variables) {
  KcVariableDLP list;
  for (KcVariable* variable : variables) {
    list.AddTail(variable);
    variable->Release();
  }
  return new KcParameterSet(name, kind, &list);
}

class ContextTable : public ::testing::Test {
 protected:
  ContextTable() {
    // The viewer's variables.
    KcVariableDLP globals;
    for (KcVariable* variable :
         {NewVariable("ViewerX", SFFloat, new KcSFFloat(0)),
          NewVariable("ViewerY", SFFloat, new KcSFFloat(0)),
          NewVariable("ViewerZoom", SFPercentage, new KcSFPercentage(1))}) {
      globals.AddTail(variable);
      variable->Release();
    }
    viewer.SetVariableList(&globals);
    ctx.SetDisplayMgr(&display);
    ctx.SetViewerState(&viewer);

    // Two scene sets that both hold x, the later one pushed last.
    KcParameterSet* first = NewSet("first", KcIdentifierSet::SceneParameters,
                                   {NewVariable("x", SFFloat, new KcSFFloat(1)),
                                    NewVariable("p", SFFloat, nullptr)});
    KcParameterSet* second = NewSet(
        "second", KcIdentifierSet::SceneParameters,
        {NewVariable("x", SFFloat, new KcSFFloat(2)),
         NewVariable("long", SFString, new KcSFString(Repeat("\xC3\xA4", 70).c_str()))});
    ctx.PushIdentifierSet(first);
    ctx.PushIdentifierSet(second);
    first->Release();
    second->Release();

    // The current row of the query Q: Price 9.5 and a null Missing.
    KcRowInfo* layout = new KcRowInfo;
    layout->SetColumnCount(2);
    layout->GetColumnInfo(0)->SetColumnName("Price");
    layout->GetColumnInfo(1)->SetColumnName("Missing");
    KcRow* row = new KcRow;
    row->SetRowInfo(layout);
    layout->Release();
    row->GetColumnValue(0)->SetStringValue("9.5");
    KcQueryObj* query = new KcQueryObj("Q", "", nullptr, "select", nullptr, nullptr, nullptr, "", "");
    dataSet = new KcDataBindObj("DataSet", nullptr, query);
    query->Release();
    rowContext = new KcRowContext(row, dataSet);
    row->Release();
    ctx.PushRowContext(rowContext, true);

    box = new gpk_test::TestBox(nullptr, KcWBox(0, 0, 1, 1));
    ctx.PutGlyph("Box", box);
  }

  ~ContextTable() override {
    box->Release();
    ctx.PopRowContext(true);
    rowContext->Release();
    dataSet->Release();
  }

  double ReadNumber(const char* name, bool* read = nullptr) {
    KcFieldVariant out;
    const bool ok = ctx.GetIdentifierValue(name, SFFloat, &out);
    if (read != nullptr) *read = ok;
    double value = -1;
    out.GetFloat(value);
    return value;
  }

  bool Assign(const char* name, double value) {
    KcFieldVariant variant;
    variant.SetFloat(value);
    return ctx.SetIdentifierValue(name, &variant);
  }

  KcViewerState viewer;
  RecordingDisplayMgr display;
  TestContext ctx;
  KcDataObj* dataSet;
  KcRowContext* rowContext;
  gpk_test::TestBox* box;
};

TEST_F(ContextTable, StepsAnswerAndReportAsARunDoes) {
  const CString castToNumber = "Error: Cannot cast the value of identifier \"Q.Missing\" "
                               "(\"NULL\") to a " + KcField::TypeToTypeName(SFFloat) +
                               ": incompatible data type";
  struct Step {
    const char* what;
    std::function<bool()> check;
    std::vector<std::string> errors;
    std::vector<std::string> warnings;
  };
  const Step steps[] = {
      {"Scene.Box finds Box", [&] { return ctx.GetGlyph("Scene.Box") == box; }, {}, {}},
      {"an unknown object is null", [&] { return ctx.GetGlyph("Scene.None") == nullptr; }, {}, {}},
      {"the set pushed last wins", [&] { return ReadNumber("x") == 2; }, {}, {}},
      {"Q.Price reads the current row", [&] { return ReadNumber("Q.Price") == 9.5; }, {}, {}},
      {"Price alone names the column too", [&] { return ReadNumber("price") == 9.5; }, {}, {}},
      {"assigning a column is refused",
       [&] { return !Assign("Q.Price", 1); },
       {"Error: Column value Q.Price is read-only and cannot be assigned a value"},
       {}},
      {"an unset parameter is reported once",
       [&] {
         bool read = true;
         ReadNumber("p", &read);
         return !read;
       },
       {"Error: Parameter 'p' used without having been initialized"},
       {}},
      {"a null column reads NULL",
       [&] {
         KcFieldVariant out;
         CString text;
         return ctx.GetIdentifierValue("Q.Missing", kAnyFieldType, &out) && out.GetString(text) &&
                text == "NULL";
       },
       {},
       {"Warning: NULL value returned for column Q.Missing"}},
      {"a null column fails a number read",
       [&] {
         bool read = true;
         ReadNumber("Q.Missing", &read);
         return !read;
       },
       {std::string(castToNumber)},
       {"Warning: NULL value returned for column Q.Missing"}},
      {"a long text is cut at characters in the cast report",
       [&] {
         bool read = true;
         ReadNumber("long", &read);
         return !read;
       },
       {"Error: Cannot cast the value of identifier \"long\" (\"" + Repeat("\xC3\xA4", 59) +
        "...\") to a " + std::string(KcField::TypeToTypeName(SFFloat)) + ": incompatible data type"},
       {}},
      {"an unknown name is reported",
       [&] {
         ctx.getMostRecentPropertyAction() = "Width";
         bool read = true;
         ReadNumber("Nothing", &read);
         return !read;
       },
       {"Error: Box.Width - unknown identifier 'Nothing'"},
       {}},
  };
  for (const Step& step : steps) {
    ctx.errors.clear();
    ctx.warnings.clear();
    EXPECT_TRUE(step.check()) << step.what;
    EXPECT_EQ(ctx.errors, step.errors) << step.what;
    EXPECT_EQ(ctx.warnings, step.warnings) << step.what;
  }
}

// isnull() evaluates its name once and reports an unknown one once.
TEST_F(ContextTable, IsNullAnswersEachKindOfNameWithOneReportAtMost) {
  KcRectangleObj* rectangle = new KcRectangleObj(nullptr);
  ctx.PutGlyph("Rect", rectangle);
  struct Case {
    const char* name;
    bool computed;
    bool isNull;
    std::vector<std::string> errors;
  };
  const Case cases[] = {
      {"x", true, false, {}},
      {"p", true, true, {}},
      {"Q.Price", true, false, {}},
      {"Q.Missing", true, true, {}},
      {"Rect.Width", true, false, {}},
      {"Rect.ToolTipText", true, true, {}},
      {"", true, true, {}},
      {"Nothing", false, false, {"Error: Rect.Width - unknown identifier 'Nothing'"}},
  };
  ctx.getMostRecentPropertyAction() = "Width";
  for (const Case& c : cases) {
    ctx.errors.clear();
    ctx.warnings.clear();
    KcBftnIsNull node(new KcSftnConstant(CString(c.name)));
    bool isNull = !c.isNull;
    EXPECT_EQ(node.ComputeValue(&ctx, &isNull), c.computed) << c.name;
    if (c.computed) {
      EXPECT_EQ(isNull, c.isNull) << c.name;
    }
    EXPECT_EQ(ctx.errors, c.errors) << c.name;
    EXPECT_TRUE(ctx.warnings.empty()) << c.name;
  }
  rectangle->Release();
}

TEST_F(ContextTable, AssigningViewerVariablesMovesTheViewOnce) {
  EXPECT_TRUE(Assign("ViewerX", 5));
  ASSERT_EQ(display.moves.size(), 1u);
  EXPECT_EQ(display.moves[0].x, 5);
  EXPECT_EQ(display.moves[0].y, 0);
  EXPECT_EQ(display.moves[0].zoom, 1);
  ASSERT_EQ(display.parameterChanges.size(), 1u);
  EXPECT_EQ(display.parameterChanges[0], std::vector<std::string>{"ViewerX"});

  // The same value again changes nothing and tells nobody.
  EXPECT_TRUE(Assign("ViewerX", 5));
  EXPECT_EQ(display.moves.size(), 1u);
  EXPECT_EQ(display.parameterChanges.size(), 1u);

  // The set's scope name before the variable names the whole variable.
  EXPECT_TRUE(Assign("global.ViewerX", 7));
  EXPECT_EQ(ReadNumber("ViewerX"), 7);
  EXPECT_EQ(display.moves.size(), 2u);
  EXPECT_EQ(display.moves[1].x, 7);

  // A scene variable tells neither the view nor the host.
  EXPECT_TRUE(Assign("x", 3));
  EXPECT_EQ(display.moves.size(), 2u);
  EXPECT_EQ(display.parameterChanges.size(), 2u);

  KcVariableDLP none;
  EXPECT_FALSE(ctx.UpdateLocation(&none));
  EXPECT_TRUE(ctx.errors.empty());
}

TEST_F(ContextTable, TablesAndStacksAreHandedOverAndPoppedSafely) {
  std::unique_ptr<KcGlyphHDP> first(ctx.ReleaseLookupTable());
  std::unique_ptr<KcGlyphHDP> second(ctx.ReleaseLookupTable());
  EXPECT_EQ(first->GetCount(), 1);
  EXPECT_EQ(second->GetCount(), 0);
  EXPECT_EQ(ctx.GetGlyph("Box"), nullptr);

  TestContext empty;
  empty.PopGlyphContext();
  empty.PopIdentifierSet();
  empty.PopWormholeObj();
  empty.PopExecutionObj();
  empty.PopRowContext(true);
  empty.PopCellsetContext(true);
  EXPECT_EQ(empty.PopGraph(), nullptr);
  EXPECT_EQ(empty.GetGlyphContext(), nullptr);
  EXPECT_EQ(empty.GetActiveGraph(), nullptr);
  KcQueryObj* query = reinterpret_cast<KcQueryObj*>(1);
  EXPECT_FALSE(empty.GetQuery("Q", &query));
  EXPECT_EQ(query, nullptr);
}

TEST_F(ContextTable, NamedRunObjectsAreFoundWithoutRegardToCase) {
  KcGraphObj* graph = new KcRectGraphObj(nullptr, nullptr, nullptr, nullptr, nullptr);
  graph->SetGlyphName("Chart");
  ctx.AddGraph("Chart", graph);
  ctx.PushGraph(graph);
  EXPECT_EQ(ctx.GetGraph("CHART"), graph);
  EXPECT_EQ(ctx.GetActiveGraph(), graph);
  EXPECT_EQ(ctx.PopGraph(), graph);
  graph->Release();

  KcQueryObj* query = new KcQueryObj("Orders", "db", nullptr, "select 1", nullptr, nullptr,
                                     nullptr, "", "");
  ctx.AddQuery(query);
  KcQueryObj* found = nullptr;
  EXPECT_TRUE(ctx.GetQuery("orders", &found));
  EXPECT_EQ(found, query);
  found->Release();
  ctx.RemoveQuery(query);
  EXPECT_FALSE(ctx.GetQuery("orders", &found));
  query->Release();

  ctx.AddDataSet(dataSet);
  EXPECT_EQ(ctx.GetDataSet("DATASET"), dataSet);
  std::unique_ptr<KcDataObjDLP> dataSets(ctx.ReleaseDataSets());
  EXPECT_EQ(dataSets->GetCount(), 1);
  EXPECT_EQ(ctx.GetDataSet("DataSet"), nullptr);
}

}  // namespace
