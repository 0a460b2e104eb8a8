// The world as the query wizard's container: valid names, free names
// (letter case ignored) and the list of the project's query names.
#include <gtest/gtest.h>

#include <string>

#include "client/korbench/query/query.h"
#include "client/korbench/tests/project_test_support.h"
#include "client/korbench/worldtree/world_query_container.h"
#include "datapak/string_list.h"

namespace {

class WorldQueryContainer : public korbench_test::ProjectFixture {};

TEST_F(WorldQueryContainer, NamesAreCheckedAgainstTheWorldsQueries) {
  ASSERT_TRUE(made);
  for (const char* name : {"Orders", "Totals"}) {
    auto* query = new KcQuery(name);
    ASSERT_TRUE(document->AddQuery(query));
    query->Release();
  }
  KcWorldQueryContainer container(document);
  CString message;
  // Blanks only: not a query name, but a name.
  EXPECT_FALSE(container.IsValidQueryName("  \t ", &message));
  EXPECT_NE(std::string(message).find("  \t "), std::string::npos) << message.GetString();
  EXPECT_TRUE(container.IsValidName("   ", nullptr));
  EXPECT_FALSE(container.IsValidName("", nullptr));
  EXPECT_TRUE(container.IsValidQueryName(" Sales ", nullptr));
  // Free: letter case ignored.
  message.Empty();
  EXPECT_FALSE(container.IsQueryNameFree("ORDERS", &message));
  EXPECT_NE(std::string(message).find("ORDERS"), std::string::npos);
  EXPECT_TRUE(container.IsUniqueQueryName("Sales", nullptr));
  // Without a list only counted; with one, the names in order.
  EXPECT_EQ(container.GetQueryNames(nullptr), 2);
  KcStringDLP names;
  EXPECT_EQ(container.GetQueryNames(&names), 2);
  ASSERT_EQ(names.GetCount(), 2);
  EXPECT_EQ(std::string(*names.GetHead()), "Orders");
  EXPECT_EQ(std::string(*names.GetTail()), "Totals");
  for (POSITION position = names.GetHeadPosition(); position != nullptr;) delete names.GetNext(position);
}

}  // namespace
