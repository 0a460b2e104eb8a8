// Data-source models: parameter values bound rather than written into
// statements, the text substitution kept for showing, and the spatial
// rewrite of select statements.
#include <gtest/gtest.h>

#include "korserver/data_source_model.h"
#include "korserver/tests/korserver_test_support.h"

namespace KORVANE_FILE_NAMESPACE {

using korserver_test::Take;
using korserver_test::W;

// Creates a generic data-source model for each test and checks the three ways it turns text into
// SQL. Binding swaps a marker for ? and keeps the typed value beside the statement, substitution
// writes the value in as a literal, and the spatial call adds a bounding-box condition to a
// select. Results are compared as whole strings, blanks included.
class ModelTest : public ::testing::Test {
 protected:
  void SetUp() override { m_model = KcDataSourceModel::Create(KDSM_GENERIC, "PostgreSQL", "15"); }
  void TearDown() override { m_model->Release(); }
  KcDataSourceModel* m_model = nullptr;
};

TEST_F(ModelTest, ParameterValuesAreBoundInMarkerOrder) {
  KcBoundStatement statement{"select * from orders where amount > :MIN and region = :REGION and ':MIN' <> note", {}};
  // The second marker's value is bound first, and under a name in another case, yet it must end up
  // at index 1: ODBC matches each ? by position, so params has to follow the markers and not the
  // order of the calls.
  m_model->BindQueryParam(statement, "region", "varchar", "x' or '1'='1");
  m_model->BindQueryParam(statement, "MIN", "integer", "100");
  // The quoted ':MIN' is a string literal. Taking it for a marker would leave a ? inside a literal
  // and put the values out of step.
  EXPECT_EQ(statement.strSQL, "select * from orders where amount > ? and region = ? and ':MIN' <> note");
  ASSERT_EQ(statement.params.size(), 2u);
  EXPECT_EQ(statement.params[0].kind, KcBoundParam::kNumber);
  EXPECT_EQ(statement.params[0].number, 100.0);
  EXPECT_EQ(statement.params[1].kind, KcBoundParam::kText);
  EXPECT_EQ(statement.params[1].text, "x' or '1'='1");

  struct Case {
    const char* type;
    const char* value;
    KcBoundParam::Kind kind;
  } cases[] = {
      {"integer", "NULL", KcBoundParam::kNull},         // an absent default
      {"integer", "12abc", KcBoundParam::kText},        // not whole a number
      {"varchar", "12", KcBoundParam::kText},           // a text type
      {"", "12", KcBoundParam::kText},                  // no type
      {"numeric", "-1.5e3", KcBoundParam::kNumber},
  };
  // Type and value decide together: 12 stays text under varchar, and 12abc under integer falls
  // back to text instead of failing.
  for (const Case& test : cases) {
    KcBoundStatement one{"select :P", {}};
    m_model->BindQueryParam(one, "p", test.type, test.value);
    ASSERT_EQ(one.params.size(), 1u);
    EXPECT_EQ(one.params[0].kind, test.kind) << test.type << " " << test.value;
  }
}

TEST_F(ModelTest, SubstitutionWritesLiteralsForShowing) {
  BSTR out = nullptr;
  ASSERT_EQ(m_model->SubstituteQueryParam(u"select * from t where a = :A and b = :B", u"a", u"varchar", u"it's",
                                          &out),
            S_OK);
  // One call replaces one name, so :B stays for a later call; the quote in it's is doubled to keep
  // the literal closed.
  EXPECT_EQ(Take(out), "select * from t where a = 'it''s' and b = :B");
  EXPECT_EQ(m_model->SubstituteQueryParam(u"select 1", u"a", u"varchar", nullptr, &out), E_INVALIDARG);
  EXPECT_EQ(m_model->SubstituteQueryParam(nullptr, u"a", u"varchar", u"1", &out), E_INVALIDARG);
  ASSERT_EQ(m_model->GetDataSourceType(&out), S_OK);
  EXPECT_EQ(Take(out), "PostgreSQL");
}

TEST_F(ModelTest, SpatialQueriesAreBoundedByTheRectangle) {
  const char16_t* sp2box = u"Overlap('(%left%,%bottom%,%right%,%top%)'::sp2box, %col%::sp2box)";
  struct Case {
    const char16_t* query;
    double left, top, right, bottom;
    const char16_t* column;
    HRESULT hr;
    const char* result;
  } cases[] = {
      {u"select a from t order by a", 0, 1, 1, 0, u"geom", S_OK,
       "select a from t  where Overlap('(0,0,1,1)'::sp2box, geom::sp2box) order by a"},
      {u"select a from t where b = 1", 2, 3, 1, 0.5, u"t.geom", S_OK,
       "select a from t where b = 1 and Overlap('(1,0.5,2,3)'::sp2box, t.geom::sp2box) "},
      {u"update t set a = 1", 0, 1, 1, 0, u"geom", E_FAIL, nullptr},
      {u"select a from t", 0, 1, 1, 0, u"geom; drop", E_INVALIDARG, nullptr},
      {u"select a from t", 0, 1, 1, 0, u"", E_INVALIDARG, nullptr},
  };
  // The corners are sorted before they are filled in: left 2, top 3, right 1, bottom 0.5 become
  // 1,0.5,2,3. The condition joins an existing where with and, or brings its own where ahead of
  // order by.
  for (const Case& test : cases) {
    BSTR out = nullptr;
    EXPECT_EQ(m_model->CreateSpatialQuery(test.query, sp2box, test.left, test.top, test.right, test.bottom,
                                          test.column, &out),
              test.hr);
    if (test.result != nullptr) {
      EXPECT_EQ(Take(out), test.result);
    }
  }
  BSTR out = nullptr;
  EXPECT_EQ(m_model->CreateSpatialQuery(u"select a from t", u"", 0, 1, 1, 0, u"geom", &out), E_INVALIDARG);
  EXPECT_EQ(m_model->CreateSpatialQuery(u"select a from t", sp2box, 0, 1, 1, 0, u"geom", nullptr), E_INVALIDARG);
}

}  // namespace
