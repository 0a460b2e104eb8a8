/*
 * Checks how names are cut into parts, with a table of cases that each go through the constructor
 * and are compared part by part. A separate test reuses one object for several texts, since
 * SetText must leave nothing of the name before.
 */
#include "workbook/full_table_name_cracker.h"

#include <gtest/gtest.h>

namespace KORVANE_FILE_NAMESPACE {

// One input with the parts expected from it; an empty string means that the part stays empty.
struct CrackCase {
  const char* text;
  int withColumn;
  const char* dataSource;
  const char* server;
  const char* database;
  const char* owner;
  const char* table;
  const char* column;
  int fourPart;
};

class FullTableNameCrackerTest : public ::testing::TestWithParam<CrackCase> {};

TEST_P(FullTableNameCrackerTest, SplitsIntoParts) {
  const CrackCase& c = GetParam();
  const KcFullTableNameCracker cracker(c.text, c.withColumn);
  EXPECT_STREQ(cracker.GetDataSource(), c.dataSource);
  EXPECT_STREQ(cracker.GetServer(), c.server);
  EXPECT_STREQ(cracker.GetDatabase(), c.database);
  EXPECT_STREQ(cracker.GetOwner(), c.owner);
  EXPECT_STREQ(cracker.GetTable(), c.table);
  EXPECT_STREQ(cracker.GetColumn(), c.column);
  EXPECT_EQ(cracker.IsFourPart(), c.fourPart);
}

// In "ds@srv:stores.sales.customer" the "@" is at 2 and the ":" at 6, so the server is the three
// characters from 3 and the rest starts at 7. In "a:b@c" the ":" is at 1 and the "@" at 3, which
// leaves "b" as the rest and "c" as the server. "name" with a column asked for has no dot, so
// splitting ends there and the table stays empty.
INSTANTIATE_TEST_SUITE_P(
    Names, FullTableNameCrackerTest,
    ::testing::Values(CrackCase{"customer", 0, "", "", "", "", "customer", "", 0},
                      CrackCase{"sales.customer", 0, "", "", "", "sales", "customer", "", 0},
                      CrackCase{"stores.sales.customer", 0, "", "", "stores", "sales", "customer", "", 0},
                      CrackCase{"ds@srv:stores.sales.customer", 0, "ds", "srv", "stores", "sales", "customer", "", 1},
                      CrackCase{"sales.customer.name", 1, "", "", "", "sales", "customer", "name", 0},
                      CrackCase{"name", 1, "", "", "", "", "", "name", 0},
                      // The database takes only the text after the last dot left.
                      CrackCase{"a.b.c.d", 0, "", "", "b", "c", "d", "", 0},
                      // A ":" ahead of the "@": the rest lies between them.
                      CrackCase{"a:b@c", 0, "a", "c", "", "", "b", "", 1},
                      // An "@" without a ":" stays inside the parts.
                      CrackCase{"me@home.t", 0, "", "", "", "me@home", "t", "", 0},
                      // Quotes are not recognised: the dot inside splits.
                      CrackCase{"\"a.b\".t", 0, "", "", "\"a", "b\"", "t", "", 0},
                      CrackCase{"", 0, "", "", "", "", "", "", 0}));

TEST(FullTableNameCrackerTest, SetTextEmptiesThePartsOfTheLastName) {
  KcFullTableNameCracker cracker("ds@srv:db.own.tab", 0);
  // The second text fills only the table, so an owner, data source or four-part mark still set
  // afterwards could only come from the first one.
  cracker.SetText("tab2");
  CString part;
  cracker.GetTable(part);
  EXPECT_STREQ(part, "tab2");
  cracker.GetOwner(part);
  EXPECT_STREQ(part, "");
  EXPECT_STREQ(cracker.GetDataSource(), "");
  EXPECT_EQ(cracker.IsFourPart(), 0);
  // A null text is not split, but the parts are emptied before that is tested.
  cracker.SetText(nullptr);
  EXPECT_STREQ(cracker.GetTable(), "");
}

}  // namespace
