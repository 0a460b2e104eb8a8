// The studio application's connection state and its workbook lookups: the
// user's connect makes its database current and remembers it, the lookups
// find what is open, a database whose connection died is closed once, a
// disconnect lets the worlds and workbook documents of the database go
// (or stops when the user keeps a changed workbook), and an open workbook
// is found by file and name, its document asked and closed.
#include <gtest/gtest.h>

#include <string>

#include "client/korbench/project/project_doc.h"
#include "client/korbench/query/dbms.h"
#include "client/korbench/query/query.h"
#include "client/korbench/shell/korbench_app.h"
#include "client/korbench/tests/project_test_support.h"
#include "client/korbench/tests/studio_data_support.h"
#include "client/korbench/workbook/workbook_document.h"
#include "client/korbench/workbook/workbook_tree.h"
#include "common/dblink/conn_info.h"
#include "common/dblink/db_conn_open_options.h"
#include "workbook/workbook.h"

namespace KORVANE_FILE_NAMESPACE {

using korbench_test::ScriptedAnswers;
using korbench_test::StudioDataTest;

class StudioConnectionsTest : public StudioDataTest {
 protected:
  // The user's connect to the data source, without prompts.
  KcDbms* Connect(const std::string& dsn) {
    KcDbConnInfoODBC info("", dsn.c_str(), "", "", "");
    KcDbConnOpenOptionsODBC options(&info);
    options.selectDataSource = false;
    options.promptForLogin = false;
    options.useOwnLoginDialog = false;
    options.callerFlag2 = true;
    options.canCancelConnect = false;
    CString error;
    options.errorText = &error;
    KcDbms* database = App().OpenConnection(&options);
    EXPECT_NE(database, nullptr) << error.GetString();
    return database;
  }
  // An open workbook document of a workbook file of that data source.
  KcWorkbookDocument* OpenWorkbook(const char* file, const char* dataSource) {
    KcWorkbook workbook;
    workbook.SetDataSource(dataSource);
    const std::string path = folder.File(file);
    EXPECT_TRUE(KcWorkbookTree::WriteWorkbookFile(&workbook, path.c_str()));
    if (App().FindWorkbookDocTemplate() == nullptr) App().AddDocTemplate(new KcWorkbookDocTemplate);
    return dynamic_cast<KcWorkbookDocument*>(App().OpenDocumentFile(path.c_str()));
  }
};

TEST_F(StudioConnectionsTest, AConnectMakesItsDatabaseCurrentAndADeadConnectionClosesOnce) {
  const std::string first = AddSqliteWith("ConnA", {"CREATE TABLE t(a INTEGER)"});
  const std::string second = AddSqliteWith("ConnB", {"CREATE TABLE t(a INTEGER)"});
  EXPECT_EQ(App().GetCurrentDbms(), nullptr);

  KcDbms* a = Connect(first);
  ASSERT_NE(a, nullptr);
  EXPECT_FALSE(App().IsConnecting());
  EXPECT_EQ(App().GetCurrentDbms(), a);
  EXPECT_EQ(App().GetLastOpenedDbms(), a);
  EXPECT_EQ(App().GetProfileString("ConnectionInfo", "DSN"), first.c_str());
  // A database opened for a world is not the user's connection.
  KcDbms* b = Open(second, false);
  ASSERT_NE(b, nullptr);
  EXPECT_EQ(App().GetLastOpenedDbms(), b);
  EXPECT_EQ(App().GetCurrentDbms(), a);

  KcDbConnInfoODBC ofB("any name", second.c_str(), "", "", "");
  EXPECT_EQ(App().FindDbmsByConnInfo(&ofB), b);
  EXPECT_EQ(App().FindDbmsByConnInfo(nullptr), nullptr);
  EXPECT_EQ(App().FindDbmsByName(first.c_str(), ""), a);
  EXPECT_EQ(App().FindDbmsByName("NoSuchSource", ""), nullptr);

  // The connection died: the database is closed and gone; a second report
  // of the same one (posted twice) finds nothing to do.
  App().OnDbmsDisconnect(a);
  EXPECT_FALSE(App().GetDbmsManager()->Contains(a));
  App().OnDbmsDisconnect(a);
  EXPECT_EQ(App().GetCurrentDbms(), b) << "the first open database takes its place";
  App().OnDbmsDisconnect(b);
  EXPECT_EQ(App().GetCurrentDbms(), nullptr);
}

TEST_F(StudioConnectionsTest, ADisconnectLetsTheWorldsGoAndStopsWhenAChangedWorkbookIsKept) {
  const std::string dsn = AddSqliteWith("ConnC", {"CREATE TABLE t(a INTEGER)"});
  KcDbms* database = Connect(dsn);
  ASSERT_NE(database, nullptr);
  KcProjectDoc world;
  ASSERT_TRUE(world.OnNewDocument());
  world.SetRepositoryDatabase(database);
  KcWorkbookDocument* document = OpenWorkbook("kept.kwb", dsn.c_str());
  ASSERT_NE(document, nullptr);
  document->SetStorageDatabase(database);
  document->SetModifiedFlag(TRUE);

  // Cancel at the workbook's question keeps everything.
  ScriptedAnswers answers;
  korvane::ScopedModalResponder scope(answers);
  answers.boxButtons = {IDCANCEL};
  EXPECT_FALSE(App().DisconnectDbms(database, true));
  EXPECT_EQ(answers.boxes.size(), 1u);
  EXPECT_EQ(App().FindWorkbookDocument(document->GetWorkbook()), document);
  EXPECT_EQ(App().GetCurrentDbms(), database);

  // Without asking: the world forgets its repository, the workbook kept in
  // the database closes, and the database is no longer current.
  EXPECT_TRUE(App().DisconnectDbms(database, false));
  EXPECT_EQ(world.GetRepositoryDatabase(), nullptr);
  EXPECT_EQ(App().FindWorkbookByName("kept"), nullptr);
  EXPECT_EQ(answers.boxes.size(), 1u);
  App().DisconnectDbms(database);
  EXPECT_FALSE(App().GetDbmsManager()->Contains(database));
}

TEST_F(StudioConnectionsTest, AnOpenWorkbookIsFoundAskedAboutAndClosedWithItsDocument) {
  KcWorkbookDocument* document = OpenWorkbook("sales.kwb", "SalesSource");
  ASSERT_NE(document, nullptr);
  KcWorkbookBase* workbook = document->GetWorkbook();
  ASSERT_NE(workbook, nullptr);
  EXPECT_EQ(App().FindWorkbookByFile(folder.File("sales.kwb").c_str()), workbook);
  EXPECT_EQ(App().FindWorkbookByFile(folder.File("other.kwb").c_str()), nullptr);
  EXPECT_EQ(App().FindWorkbookByName("SALES"), workbook);
  EXPECT_EQ(App().FindWorkbookDbms(workbook), nullptr);
  EXPECT_EQ(App().FindCurrentWorkbookDbms(), nullptr);
  EXPECT_TRUE(App().IsDataSourceInUse("salessource"));
  EXPECT_FALSE(App().IsDataSourceInUse("Elsewhere"));

  KcProjectDoc world;
  ASSERT_TRUE(world.OnNewDocument());
  auto* query = new KcQuery("Q");
  ASSERT_TRUE(world.AddQuery(query));
  query->SetWorkbook(workbook);
  App().ReleaseQueriesOfWorkbook(workbook);
  EXPECT_EQ(query->GetWorkbook(), nullptr);
  query->Release();

  EXPECT_FALSE(App().IsWorkbookDocModified(workbook));
  EXPECT_TRUE(App().CanCloseWorkbookDoc(workbook));
  document->SetModifiedFlag(TRUE);
  EXPECT_TRUE(App().IsWorkbookDocModified(workbook));
  ScriptedAnswers answers;
  korvane::ScopedModalResponder scope(answers);
  answers.boxButtons = {IDCANCEL, IDNO};
  EXPECT_FALSE(App().CanCloseWorkbookDoc(workbook)) << "Cancel keeps it";
  EXPECT_TRUE(App().CanCloseWorkbookDoc(workbook)) << "No lets it close unsaved";
  EXPECT_EQ(answers.boxes.size(), 2u);

  document->SetModifiedFlag(FALSE);
  App().CloseWorkbookDocument(workbook);
  EXPECT_EQ(App().FindWorkbookByName("sales"), nullptr);
  EXPECT_EQ(App().FindWorkbookDocument(workbook), nullptr);
  EXPECT_FALSE(App().IsDataSourceInUse("SalesSource"));
}

}  // namespace KORVANE_FILE_NAMESPACE
