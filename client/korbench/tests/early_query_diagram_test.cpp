// The earlier query designer's records: named attributes, ingredients,
// connections and the diagram that a query record of versions 0x100 to 0x102
// may carry, read only for the parameters of its parameter ingredients.
#include <gtest/gtest.h>

#include <string>

#include "client/korbench/query/diagram/early_query_diagram.h"
#include "client/korbench/query/diagram/ingredient.h"
#include "client/korbench/query/diagram/named_attributes.h"
#include "client/korbench/query/query.h"
#include "client/korbench/tests/studio_test_support.h"

namespace KORVANE_FILE_NAMESPACE {

using namespace korbench_test;
using korvane::test::LE;

Bytes Str(const std::string& text) {
  return Cat({LE<BYTE>(static_cast<BYTE>(text.size())), Bytes(text.begin(), text.end())});
}

Bytes BaseAttr(short type, const std::string& name) { return Cat({LE<short>(type), LE<WORD>(0x100), Str(name)}); }

Bytes TextAttr(const std::string& name, const std::string& value) {
  return Cat({BaseAttr(0, name), LE<WORD>(0x100), LE<int32_t>(1), Str(value)});
}

Bytes BoolAttr(const std::string& name, bool value) {
  return Cat({BaseAttr(1, name), LE<WORD>(0x100), LE<int32_t>(value ? 1 : 0)});
}

Bytes AttrList(DWORD count, const Bytes& attributes) { return Cat({LE<WORD>(0x100), LE<DWORD>(count), attributes}); }

Bytes Ingredient(const std::string& name, const std::string& kind, const Bytes& attributes) {
  return Cat({LE<WORD>(0), LE<WORD>(256), Str(name), LE<double>(1.5), LE<double>(-2), Str(kind), attributes});
}

Bytes NameReference(const std::string& item, const std::string& sub) {
  return Cat({LE<WORD>(0x100), Str(item), Str(sub)});
}

Bytes Connection(WORD tag) {
  return Cat({LE<WORD>(tag), LE<WORD>(0x101), Str("J1"), LE<WORD>(7), NameReference("orders", "id"),
              NameReference("customers", "order_id"), Str("=")});
}

Bytes Range() { return Cat({LE<WORD>(0x100), LE<double>(0), LE<double>(0), LE<BYTE>(0), LE<BYTE>(0)}); }

// Marker 0 and a diagram of the ingredients and one connection.
Bytes EarlyDiagram(DWORD ingredientCount, const Bytes& ingredients, WORD connectionTag = 0) {
  return Cat({LE<WORD>(0), LE<WORD>(0x100), LE<WORD>(256), LE<DWORD>(ingredientCount), ingredients, LE<WORD>(0x100),
              LE<DWORD>(1), Connection(connectionTag), Range(), Range()});
}

// Three parameter ingredients in three letter cases and a table.
Bytes ParameterIngredients() {
  return Cat({Ingredient("p1", "PARAMETER",
                         AttrList(5, Cat({TextAttr("variable", "region"), TextAttr("type", "varchar"),
                                          TextAttr("prompt", "Which region?"), BoolAttr("hasDefault", true),
                                          TextAttr("defaultValue", "'north'")}))),
              Ingredient("t1", "TABLE", AttrList(1, TextAttr("variable", "not a parameter"))),
              Ingredient("p2", "Parameter",
                         AttrList(3, Cat({TextAttr("variable", "year"), TextAttr("type", "integer"),
                                          BoolAttr("hasDefault", true)}))),
              Ingredient("p3", "parameter", AttrList(1, TextAttr("variable", "limit")))});
}

void ReadQuery(CArchive& ar) {
  auto* query = new KcQuery;
  struct Released {
    KcQuery* query;
    ~Released() { query->Release(); }
  } released{query};
  query->Serialize(ar);
}

TEST(EarlyQueryDiagram, ParameterIngredientsBecomeTheQuerysParameters) {
  const Bytes record =
      Cat({LE<WORD>(0x101), Str("Q"), Str("select 1"), EarlyDiagram(4, ParameterIngredients())});
  auto* query = new KcQuery;
  Load(record, [&](CArchive& ar) { query->Serialize(ar); });
  KcQueryParamDLP* parameters = query->GetParameters();
  ASSERT_EQ(parameters->GetCount(), 3);
  struct Expected {
    const char* name;
    const char* type;
    const char* description;
    bool hasDefault;
    const char* defaultValue;  // null: none
  };
  const Expected expected[] = {
      {"region", "varchar", "Which region?", true, "'north'"},
      {"year", "integer", "", true, nullptr},  // a default without a value
      {"limit", "", "", false, nullptr},
  };
  POSITION position = parameters->GetHeadPosition();
  for (const Expected& e : expected) {
    const KcQueryParam* parameter = parameters->GetNext(position);
    EXPECT_EQ(parameter->GetName(), e.name);
    EXPECT_EQ(parameter->GetType(), e.type) << e.name;
    EXPECT_EQ(parameter->GetDescription(), e.description) << e.name;
    EXPECT_EQ(parameter->HasDefault(), e.hasDefault) << e.name;
    EXPECT_FALSE(parameter->IsExplicitlyDefined()) << e.name;
    const CString* value = parameter->GetDefaultValue();
    EXPECT_EQ(value != nullptr ? std::string(*value) : "(none)", e.defaultValue != nullptr ? e.defaultValue : "(none)")
        << e.name;
  }
  // The earlier diagram is gone: the query is written in the current form
  // with its parameters and an empty diagram.
  const Bytes written = Store([&](CArchive& ar) { query->Serialize(ar); });
  auto* again = new KcQuery;
  Load(written, [&](CArchive& ar) { again->Serialize(ar); });
  EXPECT_EQ(again->GetParameters()->GetCount(), 3);
  EXPECT_EQ(again->GetStoredVersion(), KcQuery::kRecordVersion);
  again->Release();
  query->Release();
}

TEST(EarlyQueryDiagram, DamagedRecordsAreRefused) {
  const Bytes head = Cat({LE<WORD>(0x102), Str("Q"), Str("select 1")});
  const Bytes oneParameter = Ingredient("p", "PARAMETER", AttrList(1, TextAttr("variable", "x")));
  // The unknown-format report, then the user exception.
  for (const Bytes& record : {
           Cat({head, EarlyDiagram(1, oneParameter, 1)}),  // connection tag 1
           Cat({head, LE<WORD>(0), LE<WORD>(0x101)}),      // diagram version
           Cat({head, LE<WORD>(0), LE<WORD>(0x100), LE<WORD>(256), LE<DWORD>(1), LE<WORD>(1), Bytes(40, 0)}),  // ingredient marker
           Cat({head, EarlyDiagram(1, Ingredient("p", "PARAMETER", AttrList(1, BaseAttr(3, "odd"))))}),  // type 3
       })
    gpk_test::ExpectUnknownFormat(record, ReadQuery);
  // Every cut of a whole record is refused, and nothing read leaks.
  ExpectEveryCutRefused(Cat({head, EarlyDiagram(1, oneParameter), Str("conn")}), ReadQuery);
  // A count claiming more ingredients than the bytes hold is refused before
  // anything is allocated for them.
  EXPECT_TRUE(IsRefused(Cat({head, LE<WORD>(0), LE<WORD>(0x100), LE<WORD>(256), LE<DWORD>(0x7FFFFFFF)}), ReadQuery));
}

TEST(EarlyQueryDiagram, AttributesGiveTheirTextsAndRecords) {
  KcAttributeDLP list;
  Load(AttrList(2, Cat({TextAttr("flag", "\""), BoolAttr("on", true)})), [&](CArchive& ar) { list.Serialize(ar); });
  CString text;
  bool flag = true;
  // A single quote character stays; a bool is not a text and a text not a bool.
  EXPECT_TRUE(list.FindAttribute("flag")->GetValueText(text));
  EXPECT_EQ(text, "\"");
  EXPECT_FALSE(list.GetString("on", text));
  EXPECT_EQ(text, "");
  EXPECT_FALSE(FindBoolAttribute(&list, "flag", flag));
  EXPECT_FALSE(flag);
  EXPECT_TRUE(FindBoolAttribute(&list, "on", flag));
  EXPECT_TRUE(flag);
  EXPECT_FALSE(FindTextAttribute(&list, "On", text));  // names keep their case
  list.SetString("flag", "\"abc\"");
  list.SetNumber("n", 2.5);
  // Replacing moves the attribute to the end; a quoted text loses its quotes.
  ASSERT_EQ(list.GetCount(), 3);
  EXPECT_EQ(list.GetHead()->GetName(), "on");
  EXPECT_TRUE(list.FindAttribute("flag")->GetValueText(text));
  EXPECT_EQ(text, "abc");
  EXPECT_TRUE(list.GetString("flag", text));
  EXPECT_EQ(text, "\"abc\"");
  CString* assignment = list.FindAttribute("n")->NewAssignmentText();
  EXPECT_EQ(*assignment, "n = 2.5");
  delete assignment;
  // Written and read back, the list gives the same bytes.
  const Bytes written = Store([&](CArchive& ar) { list.Serialize(ar); });
  KcAttributeDLP read;
  Load(written, [&](CArchive& ar) { read.Serialize(ar); });
  EXPECT_EQ(Store([&](CArchive& ar) { read.Serialize(ar); }), written);
  read.DeleteAll();
  list.DeleteAll();

  // A function attribute of version 0x100 has no function text; its value
  // text lists its arguments' assignments.
  KcAttributeDLP functions;
  Load(AttrList(1, Cat({BaseAttr(2, "sum"), LE<WORD>(0x100), Str("sum"), AttrList(1, TextAttr("x", "1"))})),
       [&](CArchive& ar) { functions.Serialize(ar); });
  EXPECT_FALSE(functions.GetHead()->GetShortText(text));
  EXPECT_TRUE(functions.GetHead()->GetValueText(text));
  EXPECT_EQ(text, "sum( x = 1)");
  functions.DeleteAll();
}

TEST(EarlyQueryDiagram, IngredientsAndConnections) {
  struct Kind {
    const char* text;
    int kind;
  };
  for (const Kind& k : {Kind{"Group", -2}, Kind{"table", 0}, Kind{"OUTPUT", 9}, Kind{"filter", 8}, Kind{"row", -1}}) {
    auto* ingredient = new KcIngredient("i", k.text);
    EXPECT_EQ(ingredient->GetKind(), k.kind) << k.text;
    ingredient->Release();
  }
  // A list of two written and read back is the same; draw_graphic (exactly)
  // comes back without attributes.
  const Bytes two = Cat({LE<WORD>(256), LE<DWORD>(2), Ingredient("a", "draw_graphic", AttrList(1, BoolAttr("b", true))),
                         Ingredient("b", "Draw_Graphic", AttrList(1, BoolAttr("b", true)))});
  KcIngredientDLP list;
  Load(two, [&](CArchive& ar) { list.Serialize(ar); });
  ASSERT_EQ(list.GetCount(), 2);
  EXPECT_TRUE(list.GetHead()->GetAttributes()->IsEmpty());
  EXPECT_EQ(list.GetTail()->GetAttributes()->GetCount(), 1);
  EXPECT_EQ(list.GetTail()->GetPosition().x, 1.5);
  KcIngredientDLP again;
  Load(Store([&](CArchive& ar) { list.Serialize(ar); }), [&](CArchive& ar) { again.Serialize(ar); });
  EXPECT_EQ(Store([&](CArchive& ar) { again.Serialize(ar); }), Store([&](CArchive& ar) { list.Serialize(ar); }));

  // A list or an ingredient of version 257 is an unknown format.
  const Bytes one = Ingredient("a", "TABLE", AttrList(0, {}));
  for (const Bytes& record : {Cat({LE<WORD>(257), LE<DWORD>(1), one}),
                              Cat({LE<WORD>(256), LE<DWORD>(1), LE<WORD>(0), LE<WORD>(257), Bytes(one.begin() + 4, one.end())})}) {
    KcIngredientDLP refused;
    gpk_test::ExpectUnknownFormat(record, [&](CArchive& ar) { refused.Serialize(ar); });
    EXPECT_TRUE(refused.IsEmpty());
  }

  // A connection's clone is equal to it, record for record.
  KcConnectionDLP connections;
  Load(Cat({LE<WORD>(0x100), LE<DWORD>(1), Connection(0)}), [&](CArchive& ar) { connections.Serialize(ar); });
  KcConnection* connection = connections.FindByName("J1");
  ASSERT_NE(connection, nullptr);
  EXPECT_EQ(connections.FindByName("j1"), nullptr);
  EXPECT_EQ(connection->GetSecondEnd()->GetMemberName(), "order_id");
  KcConnection* clone = connection->Clone();
  ASSERT_NE(clone, nullptr);
  EXPECT_EQ(Store([&](CArchive& ar) { clone->Serialize(ar); }),
            Store([&](CArchive& ar) { connection->Serialize(ar); }));
  clone->Release();
}

}  // namespace KORVANE_FILE_NAMESPACE
