// A project's connections after a load: queries of one data source and
// user share one connection, a missing connection is made, unused ones go
// with hint 18, logins fill only what is empty, and the machine's data
// sources (a private odbc.ini) decide the system flag and the messages.
#include <string>

#include <gtest/gtest.h>

#include "client/korbench/design/update_hints.h"
#include "client/korbench/project/workspace_doc.h"
#include "client/korbench/query/dbms.h"
#include "common/dblink/db_conn_open_options.h"
#include "client/korbench/tests/project_test_support.h"
#include "common/dblink/ds_info.h"
#include "platform/afx/docview/command_ids.h"
#include "platform/afx/docview/library_strings.h"
#include "platform/kernel/tests/scoped_test_folder.h"
#include "platform/odbc/tests/scoped_odbc_config.h"

namespace KORVANE_FILE_NAMESPACE {

// Fills the fixture's document with connections and queries. Each test has its own folder and data
// source definitions, so the outcome does not depend on what the machine has set up.
class ProjectConnections : public korbench_test::ProjectFixture {
 protected:
  // The document takes the connection over, so nothing is released here and the returned pointer
  // is borrowed. It can dangle once the document drops the connection.
  KcDbConnInfoODBC* AddConnection(const char* name, const char* dsn, const char* user, bool system) {
    auto* connection = new KcDbConnInfoODBC;
    connection->SetName(name);
    connection->SetDSN(dsn);
    connection->SetUserName(user);
    connection->SetSystem(system ? 1 : 0);
    EXPECT_TRUE(document->AddConnInfo(connection));
    return connection;
  }
  // The connection is given by name and need not exist, which the tests use for lost queries. The
  // caller's reference is released after the add, so the returned pointer is good while the
  // document keeps the query.
  KcQuery* AddQuery(const char* name, const char* connection) {
    auto* query = new KcQuery(name);
    query->SetConnectionName(connection);
    EXPECT_TRUE(document->AddQuery(query));
    query->Release();
    return query;
  }

  // Declared before odbc, which is built from its path. Members are destroyed in reverse order, so
  // the folder outlives the configuration.
  korvane::test::ScopedTestFolder folder;
  korvane::test::ScopedOdbcConfig odbc{folder.Path()};
};

// Sales and Sales2 differ only in letter case, so Q2 moves to Sales and Sales2 goes. Unused has
// the same source and user and no query, yet it stays because a profile names it. Q4 names a
// connection that does not exist and gets Conn1.
TEST_F(ProjectConnections, QueriesOfOneSourceAndUserEndOnOneConnectionAndMissingOnesAreMade) {
  AddConnection("Sales", "KorSys", "ann", true);
  AddConnection("Sales2", "korsys", "ANN", true);
  AddConnection("Other", "KorSys", "bob", true);
  AddConnection("Unused", "KorSys", "ann", true);
  KcQuery* first = AddQuery("Q1", "Sales");
  KcQuery* second = AddQuery("Q2", "Sales2");
  KcQuery* third = AddQuery("Q3", "Other");
  KcQuery* lost = AddQuery("Q4", "Gone");
  KcPublishProfile* profile = new KcPublishProfile;
  profile->threeTier = true;
  profile->storeInRepository = true;
  profile->repositoryConnection = "Unused";
  auto* copy = new KcDbConnInfoODBC;
  copy->SetName("Sales2");
  // This copy carries just a name, which is enough for it to be dropped along with the project's
  // Sales2.
  profile->connections->AddTail(copy);
  document->GetPublishProfiles()->AddTail(profile);
  view.hints.clear();

  document->TidyConnections();
  EXPECT_EQ(first->GetConnectionName(), "Sales");
  EXPECT_EQ(second->GetConnectionName(), "Sales") << "same data source and user, letter case aside";
  EXPECT_EQ(third->GetConnectionName(), "Other") << "another user keeps its connection";
  EXPECT_EQ(lost->GetConnectionName(), "Conn1") << "a missing connection is made";
  EXPECT_NE(document->GetConnInfo("Conn1"), nullptr);
  EXPECT_EQ(document->GetConnInfo("Sales2"), nullptr);
  EXPECT_NE(document->GetConnInfo("Unused"), nullptr) << "a repository profile's connection stays";
  EXPECT_EQ(profile->GetConnection("Sales2"), nullptr) << "the profile's copy goes with it";
  // The whole list is compared: one removal gives one hint, and making Conn1 adds none of its own.
  ASSERT_EQ(view.Numbers(), std::vector<int>{18});
  EXPECT_EQ(view.hints.back().second, "KcHintRemoveConnection");
  EXPECT_TRUE(document->GetWorkspace()->IsModified());
}

TEST_F(ProjectConnections, TheMachinesDataSourcesDecideTheFlagAndTheMessages) {
  odbc.AddUser("[ODBC Data Sources]\nKorUserOnly=SQLite3\n\n[KorUserOnly]\nDriver=SQLite3\nDatabase=" + folder.Path() +
               "/u.db\n");
  odbc.AddSystem("[ODBC Data Sources]\nKorSystem=SQLite3\n\n[KorSystem]\nDriver=SQLite3\nDatabase=" + folder.Path() +
                 "/s.db\n");
  // Flagged as a system source although only the user's file defines it, so the check has to clear
  // the flag.
  KcDbConnInfoODBC* flipped = AddConnection("A", "KorUserOnly", "", true);
  KcDbConnInfoODBC* kept = AddConnection("B", "KorSystem", "", true);
  AddConnection("C", "KorNowhere", "", false);
  KcDbConnInfoODBC* typed = AddConnection("D", "KorTyped", "", false);
  // With its data source information set, this connection is left out of the list of undefined
  // sources and gets a message of its own.
  typed->SetDsInfo(new KcDsInfo("KorTyped", "", false, nullptr, SQLITE));

  document->CheckConnectionsAfterLoad();
  EXPECT_EQ(flipped->GetSystem(), 0) << "defined only for the user: switched silently";
  EXPECT_EQ(kept->GetSystem(), 1);
  ASSERT_EQ(answers.boxes.size(), 2u);
  EXPECT_EQ(answers.boxes[0],
            "The data source KorNowhere is not defined on this machine. Set it up, or remap the connection.");
  EXPECT_EQ(answers.boxes[1], "The data source KorTyped used by the world cannot be found.");

  // Several undefined ones share one message.
  answers.boxes.clear();
  // KorNowhere is still undefined from the first round, so two names now share the first box.
  // KorTyped is reported again in the second.
  AddConnection("E", "KorAlsoNowhere", "", false);
  document->CheckConnectionsAfterLoad();
  ASSERT_EQ(answers.boxes.size(), 2u);
  EXPECT_EQ(answers.boxes[0],
            "The data sources are not defined on this machine. Set them up, or remap the connections:\n"
            "KorNowhere\nKorAlsoNowhere\n");
}

// The profile ends with the project's three connections: A and B are matched by name, C is added
// and Z, unknown to the project, is dropped. A start scene that does not exist is replaced by
// Scene1.
TEST_F(ProjectConnections, APreparedProfileFollowsTheProjectsConnectionsAndNames) {
  AddConnection("A", "KorA", "", false);
  AddConnection("B", "KorB", "", false);
  AddConnection("C", "KorC", "", false);
  KcPublishProfile profile;
  const auto addCopy = [&profile](const char* name, const char* dsn) {
    auto* copy = new KcDbConnInfoODBC;
    copy->SetName(name);
    copy->SetDSN(dsn);
    // Each copy starts with a login, so the user name left afterwards tells a kept login from a
    // cleared one.
    copy->SetUserName("ann");
    profile.connections->AddTail(copy);
  };
  addCopy("A", "kora");
  addCopy("B", "KorOther");
  addCopy("Z", "KorZ");
  document->GetWorkspace()->SetStartScene("Nowhere");

  document->PreparePublishProfile(&profile);
  ASSERT_EQ(profile.connections->GetCount(), 3);
  EXPECT_EQ(profile.GetConnection("A")->GetUserNameW(), "ann") << "the same data source keeps its login";
  EXPECT_EQ(profile.GetConnection("B")->GetUserNameW(), "") << "another data source loses it";
  EXPECT_NE(profile.GetConnection("C"), nullptr);
  EXPECT_EQ(profile.GetConnection("Z"), nullptr);
  EXPECT_EQ(profile.outputPath, "World1.kor");
  EXPECT_EQ(profile.pageTitle, "World1");
  EXPECT_EQ(profile.startScene, "Scene1");

  KcPublishProfile untitled;
  document->SetTitle("Untitled");
  KcProjectDoc fresh;
  fresh.SetTitle(korvane::afx::LibraryString(AFX_IDS_UNTITLED) + "3");
  ASSERT_TRUE(fresh.OnNewDocument());
  fresh.PreparePublishProfile(&untitled);
  EXPECT_TRUE(untitled.outputPath.IsEmpty()) << "a world never saved gets no output path";
}

// An opened database binds the waiting queries of its data source and of no
// or the same user; the others stay unbound.
TEST_F(ProjectConnections, AnOpenedDatabaseBindsTheQueriesThatWaitForIt) {
  odbc.AddUser("[ODBC Data Sources]\nKorOpen=SQLite3\n\n[KorOpen]\nDriver=SQLite3\nDatabase=" + folder.Path() +
               "/o.db\n");
  AddConnection("Any", "KorOpen", "", false);
  AddConnection("Same", "KorOpen", "ANN", false);
  AddConnection("OtherUser", "KorOpen", "bob", false);
  AddConnection("OtherSource", "korOpen", "", false);
  KcQuery* any = AddQuery("Q1", "Any");
  KcQuery* same = AddQuery("Q2", "Same");
  KcQuery* otherUser = AddQuery("Q3", "OtherUser");
  KcQuery* otherSource = AddQuery("Q4", "OtherSource");
  KcQuery* lost = AddQuery("Q5", "Gone");

  KcDbConnInfoODBC info("c", "KorOpen", "ann", "", "");
  KcDbms database(&info);
  // Called once before Open to show that the open state counts, not just a matching source and
  // user.
  document->OnDatabaseOpened(&database, database.GetConnInfo());
  EXPECT_EQ(any->GetDbms(), nullptr) << "a database that is not open binds nothing";
  KcDbConnOpenOptionsODBC options(&info);
  // Choosing a source, prompting and the own login dialog are all off, so the open runs without a
  // person to answer.
  options.selectDataSource = false;
  options.promptForLogin = false;
  options.useOwnLoginDialog = false;
  options.callerFlag2 = true;
  options.callerFlag3 = false;
  options.canCancelConnect = false;
  ASSERT_TRUE(database.Open(&options));
  view.hints.clear();
  document->OnDatabaseOpened(&database, database.GetConnInfo());
  EXPECT_EQ(any->GetDbms(), &database);
  EXPECT_EQ(same->GetDbms(), &database) << "the user compares without regard to case";
  EXPECT_EQ(otherUser->GetDbms(), nullptr);
  EXPECT_EQ(otherSource->GetDbms(), nullptr) << "the data source compares exactly";
  EXPECT_EQ(lost->GetDbms(), nullptr);
  // Two queries were bound, yet the views get a single hint.
  EXPECT_EQ(view.Numbers(), std::vector<int>{51});
  EXPECT_EQ(document->BindQueryDatabase(otherSource), nullptr) << "no studio to make a database for it";
  // The database is a local object and the queries live on in the document, so both must let go of
  // it before it is closed and destroyed.
  for (KcQuery* query : {any, same}) query->ForgetDbms();
  database.CloseDatabase(false);
}

}  // namespace KORVANE_FILE_NAMESPACE
