// The query links of a project's scenes follow its query list (a query
// that joins binds the links naming it, one that leaves unbinds them, the
// name kept), and a changed query makes the scenes on the way to its links
// compile again.
#include <gtest/gtest.h>

#include "axl/stmts/create_method.h"
#include "client/korbench/nodes/data/data_node.h"
#include "client/korbench/nodes/data/query_link_node.h"
#include "client/korbench/nodes/shapes/graphic_node.h"
#include "client/korbench/project/project_doc.h"
#include "client/korbench/query/query.h"
#include "client/korbench/scene/drawing.h"
#include "common/dblink/conn_info.h"

namespace KORVANE_FILE_NAMESPACE {

// A data set of the name on the level, its link naming the query.
KcDataSetNode* AddLinkedData(KcDrawingLevel* level, const char* name, const char* query) {
  auto* data = new KcDataSetNode;
  data->SetName(name);
  auto* link = new KcQueryLinkNode;
  link->SetQueryByName(query);
  data->SetDataLink(link);
  link->Release();
  EXPECT_TRUE(level->InsertNode(data, nullptr, level->GetAxisMap().FindByNames(CStringArray(), true), true));
  data->Release();
  return data;
}

KcQueryLinkNode* LinkOf(KcDataNode* data) { return static_cast<KcQueryLinkNode*>(data->GetDataLink()); }

KcQuery* NewQuery(KcProjectDoc& document, const char* name, const char* connection = "Demo") {
  auto* query = new KcQuery(name);
  query->SetConnectionName(connection);
  query->SetSql("select a from t");
  query->SetSqlMode(true);
  EXPECT_TRUE(document.AddQuery(query));
  query->Release();
  return query;
}

// Compiles the scene's cached create method; whether it has one now.
bool Compiled(KcDrawing* scene) {
  KcCGMethod* method = scene->GetCompiledMethod();
  if (method == nullptr) return false;
  method->Release();
  return true;
}

// Main holds Orders' data set, whose template holds Other's; Plain holds a
// rectangle only.
class QueryLinkWorld : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(document.AddConnInfo(new KcDbConnInfoODBC("Demo", "NoSuchSource", "", "", "")));
    main = new KcDrawing("Main");
    ASSERT_TRUE(document.AddDrawing(main));
    main->Release();
    plain = new KcDrawing("Plain");
    ASSERT_TRUE(document.AddDrawing(plain));
    plain->Release();
    outer = AddLinkedData(main->GetLevelAt(0), "Data1", "Orders");
    inner = AddLinkedData(outer->GetTemplate()->GetLevelAt(0), "Data2", "Other");
    auto* rectangle = new KcRectangleNode;
    rectangle->SetName("Box");
    ASSERT_TRUE(plain->GetLevelAt(0)->InsertNode(rectangle, nullptr,
                                                 plain->GetLevelAt(0)->GetAxisMap().FindByNames(CStringArray(), true), true));
    rectangle->Release();
  }

  KcProjectDoc document;
  KcDrawing* main = nullptr;
  KcDrawing* plain = nullptr;
  KcDataSetNode* outer = nullptr;
  KcDataSetNode* inner = nullptr;
};

TEST_F(QueryLinkWorld, LinksBindTheQueriesThatJoinAndLetGoOfThoseThatLeave) {
  EXPECT_EQ(LinkOf(outer)->GetQuery(), nullptr);
  KcQuery* orders = NewQuery(document, "Orders");
  EXPECT_EQ(LinkOf(outer)->GetQuery(), orders);
  EXPECT_EQ(LinkOf(inner)->GetQuery(), nullptr);
  KcQuery* other = NewQuery(document, "OTHER");
  EXPECT_EQ(LinkOf(inner)->GetQuery(), other);  // in the template, case ignored

  // A query without a project connection joins unbound and tells no link.
  ASSERT_TRUE(document.RemoveQuery(other));
  EXPECT_EQ(LinkOf(inner)->GetQuery(), nullptr);
  EXPECT_EQ(std::string(LinkOf(inner)->GetQueryName()), "OTHER");
  NewQuery(document, "Other", "Elsewhere");
  EXPECT_EQ(LinkOf(inner)->GetQuery(), nullptr);
  // The next change of the list binds it.
  ASSERT_TRUE(document.RemoveQuery(orders));
  EXPECT_EQ(LinkOf(outer)->GetQuery(), nullptr);
  EXPECT_EQ(std::string(LinkOf(outer)->GetQueryName()), "Orders");
  EXPECT_EQ(LinkOf(inner)->GetQuery(), document.FindQuery("Other"));
  KcQuery* again = NewQuery(document, "orders");
  EXPECT_EQ(LinkOf(outer)->GetQuery(), again);
}

TEST_F(QueryLinkWorld, AChangedQueryRecompilesTheScenesOnTheWayToItsLinks) {
  KcQuery* orders = NewQuery(document, "Orders");
  KcQuery* other = NewQuery(document, "Other");
  KcDrawing* inside = outer->GetTemplate();
  struct Case {
    KcQuery* changed;
    bool mainKept, insideKept, plainKept;
  };
  const Case cases[] = {
      {other, false, false, true},  // the template and the scene around it
      {orders, false, true, true},  // the scene of the outer link only
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.changed->GetName()));
    ASSERT_TRUE(Compiled(main));
    ASSERT_TRUE(Compiled(inside));
    ASSERT_TRUE(Compiled(plain));
    c.changed->NotifyChanged(nullptr, true, false);
    EXPECT_EQ(main->PeekCompiledMethod() != nullptr, c.mainKept);
    EXPECT_EQ(inside->PeekCompiledMethod() != nullptr, c.insideKept);
    EXPECT_EQ(plain->PeekCompiledMethod() != nullptr, c.plainKept);
  }
}

}  // namespace KORVANE_FILE_NAMESPACE
