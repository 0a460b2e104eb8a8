// The formula name resolver over a new world, an item list and the current
// scene's variables and columns.
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "axl/functions/exec_res.h"
#include "axl/functions/number_functions.h"
#include "client/korbench/formula/formula_name_resolver.h"
#include "client/korbench/formula/formula_report.h"
#include "client/korbench/props/property_interface.h"
#include "client/korbench/props/property_value.h"
#include "client/korbench/query/column.h"
#include "client/korbench/query/diagram/query_diagram.h"
#include "client/korbench/query/query.h"
#include "client/korbench/scene/drawing.h"
#include "client/korbench/tests/project_test_support.h"
#include "gpk/props/variable.h"

namespace KORVANE_FILE_NAMESPACE {

// A site that asks a resolver of the fixture's world for every name.
class ResolverSite : public KcUnresolvedNamesSite {
 public:
  // Keeps bare pointers, so the project and the three lists must outlive the site.
  ResolverSite(KcProjectDoc* project, const KcPropertyInterfaceDLP* items, const KcColumnDLP* columns,
               const KcVariableDLP* variables)
      : m_project(project), m_items(items), m_columns(columns), m_variables(variables) {}
  bool ResolveName(const CString& name, KcResolvedObject& object, KeNameKind& kind) override {
    // A new resolver is made for each name. It gets this site as its own, so the errors it finds
    // arrive in ReportError below.
    KcFormulaNameResolver resolver(this, m_project, m_items, m_columns, m_variables);
    return resolver.Resolve(name, object, kind);
  }
  void ReportError(const CString& text) override { errors.emplace_back(text.GetString()); }

  std::vector<std::string> errors;

 private:
  KcProjectDoc* m_project;
  const KcPropertyInterfaceDLP* m_items;
  const KcColumnDLP* m_columns;
  const KcVariableDLP* m_variables;
};

// The caller owns the reference it gets and has to release it. All descriptions share the id 7, so
// the tests can tell them apart only by name.
KcPropertyInfo* Info(const char* name, KeFieldType type, bool isPublic = true) {
  auto* info = new KcPropertyInfo(name, 7, type, VT_EMPTY);
  info->SetPublic(isPublic);
  return info;
}

class FormulaResolver : public korbench_test::ProjectFixture {
 protected:
  // Builds a world in which names collide on purpose: two variables called Speed, and a query and
  // an item both called Orders. Variables, columns and the query are made, added and then
  // released, so from there on the document or list keeps them alive and the pointers kept in the
  // fixture own nothing.
  FormulaResolver() {
    scene2 = document->InsertNewDrawing("Scene2", false);
    sceneSpeed = new KcVariable("Speed", false, SFFloat);
    document->AddParameter(scene2, sceneSpeed);
    sceneSpeed->Release();
    auto* year = new KcVariable("Year", false, SFInt);
    // A parameter added without a scene is the one found under "global.".
    document->AddParameter(nullptr, year);
    year->Release();
    // The bare name must find this variable, while "Scene2.Speed" must find the one added to the
    // scene above.
    currentSpeed = new KcVariable("Speed", false, SFFloat);
    variables.AddTail(currentSpeed);
    currentSpeed->Release();
    // A vector, so that "Where.x" has a member to answer with.
    auto* where = new KcVariable("Where", false, SFVec2);
    variables.AddTail(where);
    where->Release();
    auto* amount = new KcColumn("Amount", "amount");
    columns.AddTail(amount);
    amount->Release();
    // The query Orders, whose column Amount wins over the item Orders.
    auto* orders = new KcQuery("Orders");
    // Region is named nowhere but in this statement, yet "orders.region.x" must find it as a
    // column.
    orders->SetSql("select Amount, Region from Orders");
    orders->GetDiagram()->SetValid(false);
    document->AddQuery(orders);
    orders->Release();

    KcPropertyInfoDLP infos;
    // Secret is the one that is not public. A formula that names it gets the same error as for a
    // property that does not exist.
    for (KcPropertyInfo* info : {Info("Width", SFFloat), Info("Position", SFVec2), Info("Secret", SFFloat, false)}) {
      infos.AddTail(info);
      info->Release();
    }
    // A property with a child of its own, for names of three parts such as "Rect1.Fill.Color".
    KcPropertyInfo* fill = Info("Fill", CFInterface);
    KcPropertyInfo* color = Info("Color", SFColor);
    fill->AddChild(color);
    color->Release();
    infos.AddTail(fill);
    fill->Release();
    auto* rect = new KcPropertyInterface("Rect1", nullptr);
    rect->AddPropertyInfos(infos);
    items.AddTail(rect);
    // Has no properties. "Orders.Amount" is therefore answered by the query, and "Orders.Nothing"
    // ends in an error about the item.
    items.AddTail(new KcPropertyInterface("Orders", nullptr));
    // The dot is part of the item's name. The resolver must match the whole of it, and "Group1"
    // alone stays unresolved.
    items.AddTail(new KcPropertyInterface("Group1.Rect2", nullptr));
  }
  // The items are added without a Release, so the fixture deletes them itself.
  ~FormulaResolver() override { items.DeleteAll(); }

  KcDrawing* scene2 = nullptr;
  KcVariable* sceneSpeed = nullptr;
  KcVariable* currentSpeed = nullptr;
  KcVariableDLP variables;
  KcColumnDLP columns;
  KcPropertyInterfaceDLP items;
};

TEST_F(FormulaResolver, NamesByKindAndOrder) {
  ASSERT_TRUE(made);
  ResolverSite site(document, &items, &columns, &variables);
  // The name is read from the project, so the table does not depend on what the first resource is
  // called. The list must not be empty.
  const CString resourceName = document->GetExecResources()->GetHead()->GetName();
  struct Case {
    CString name;
    // False means the name is wrong, as in "Rect1.Nonsense". An unknown name such as "Foo" is
    // valid and merely unresolved.
    bool valid;
    KeNameKind kind;
    const char* objectName;  // of the variable or description answered
    // Can be empty for a refused name too: "a..b" and "a." are turned down without a report.
    const char* error;
  };
  // The errors differ in how much of the name they repeat. For an item it is the whole path after
  // it ("Fill.Nothing"), for a parameter only the first member that fails ("x" of "x.y"). After a
  // column, a further part such as ".x" is ignored.
  const Case cases[] = {
      {"global.Year", true, NameVariable, "Year", ""},
      {"GLOBAL.year", true, NameVariable, "Year", ""},
      {"Scene2.Speed", true, NameVariable, "Speed", ""},
      {"speed", true, NameVariable, "Speed", ""},
      {"Where.x", true, NameVariable, "x", ""},
      {"Rect1", true, NameItem, "", ""},
      {"group1.rect2", true, NameItem, "", ""},
      {"Group1.Rect3", true, NameUnresolved, "", ""},
      {"Group1", true, NameUnresolved, "", ""},
      {"Rect1.width", true, NameProperty, "Width", ""},
      {"Rect1.Fill.Color", true, NameProperty, "Color", ""},
      {"Rect1.Position.x", true, NameProperty, "x", ""},
      {"Orders.Amount", true, NameColumn, "Amount", ""},
      {"orders.region.x", true, NameColumn, "Region", ""},
      {"Orders.Nothing", false, NameUnresolved, "", "Error: unknown property Nothing of item Orders."},
      {"Rect1.Nonsense", false, NameUnresolved, "", "Error: unknown property Nonsense of item Rect1."},
      {"Rect1.Secret", false, NameUnresolved, "", "Error: unknown property Secret of item Rect1."},
      {"Rect1.Fill.Nothing", false, NameUnresolved, "", "Error: unknown property Fill.Nothing of item Rect1."},
      {"Speed.foo", false, NameUnresolved, "", "Error: unknown member foo of parameter Speed."},
      {"Scene2.Speed.x.y", false, NameUnresolved, "", "Error: unknown member x of parameter Scene2.Speed."},
      {"Amount", true, NameColumn, "Amount", ""},
      {resourceName, true, NameUserFunction, "", ""},
      {"Foo", true, NameUnresolved, "", ""},
      {"a..b", false, NameUnresolved, "", ""},
      {"a.", false, NameUnresolved, "", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.name));
    // The site is shared by all rows, so an error left from the row before would be taken for this
    // one's.
    site.errors.clear();
    KcFormulaNameResolver resolver(&site, document, &items, &columns, &variables);
    KcResolvedObject object;
    KeNameKind kind = NameUnresolved;
    ASSERT_EQ(resolver.Resolve(c.name, object, kind), c.valid);
    EXPECT_EQ(site.errors.empty() ? "" : site.errors[0], std::string(c.error));
    // A refused name has no object to check, so the release at the end is skipped as well.
    if (!c.valid) continue;
    EXPECT_EQ(kind, c.kind);
    // The kind says which member of the object was filled in, so each member is read only under
    // its own kind.
    if (kind == NameVariable) {
      EXPECT_EQ(std::string(object.variable->GetName()), c.objectName);
    }
    if (kind == NameProperty) {
      EXPECT_EQ(std::string(object.property->GetName()), c.objectName);
    }
    if (kind == NameColumn) {
      EXPECT_EQ(std::string(object.column->GetEffectiveName()), c.objectName);
    }
    if (kind == NameUserFunction) {
      EXPECT_EQ(object.resource->GetName(), resourceName);
    }
    // Both variables are named Speed, so only the pointer shows which one was found.
    if (c.name == "Scene2.Speed") {
      EXPECT_EQ(object.variable, sceneSpeed);
    }
    if (c.name == "speed") {
      EXPECT_EQ(object.variable, currentSpeed);
    }
    if (c.name == "Rect1.Position.x") {
      // The member of a vector is answered as a property of its own, with the type of one number.
      EXPECT_EQ(object.property->GetFieldType(), SFFloat);
    }
    // Gives back the reference that came with the answer. It must come after the checks, which
    // still read the object, and it needs the kind to know what to release.
    KcFunctionParser::ReleaseResolvedObject(kind, object);
  }
}

TEST_F(FormulaResolver, ParserTurnsAnswersIntoLookupsAndCalls) {
  ASSERT_TRUE(made);
  ResolverSite site(document, &items, &columns, &variables);
  KcFunctionParser parser;
  parser.SetSite(&site);
  std::unique_ptr<KcPropertyValue> width(parser.ParsePropertyValue("X", "=Rect1.Width * 2", SFFloat, true, false));
  const auto* product = dynamic_cast<const KcNftnBinaryOp*>(width->GetFunction());
  ASSERT_NE(product, nullptr);
  // The site knows Width as a number, so the lookup is typed and needs no conversion from a
  // variant.
  EXPECT_EQ(std::string(product->GetLeft()->szGetFunctionName()), "NumericFunctionLookup");

  const CString resourceName = document->GetExecResources()->GetHead()->GetName();
  std::unique_ptr<KcPropertyValue> call(parser.ParsePropertyValue("X", "=" + resourceName + "(1)", SFColor, true, false));
  // The first error is printed on failure, and the test for an empty list keeps the message from
  // reading past its end.
  ASSERT_NE(call->GetFunction(), nullptr) << (site.errors.empty() ? "" : site.errors[0]);
  EXPECT_EQ(std::string(call->GetFunction()->szGetFunctionName()), "NumericFunctionUserFunction");

  // Cleared so that the count below covers this formula alone.
  site.errors.clear();
  std::unique_ptr<KcPropertyValue> bad(parser.ParsePropertyValue("X", "=Rect1.Nonsense", SFFloat, true, false));
  EXPECT_EQ(bad->GetType(), PropertyInvalid);
  // The resolver reports its reason first, and the parser then adds its general message.
  ASSERT_EQ(site.errors.size(), 2u);
  EXPECT_EQ(site.errors[0], "Error: unknown property Nonsense of item Rect1.");
  EXPECT_EQ(site.errors[1], "Error: The expression is not a valid function expression.");
}

}  // namespace KORVANE_FILE_NAMESPACE
