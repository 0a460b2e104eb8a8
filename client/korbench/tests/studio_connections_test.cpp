// The studio application's connection state and its workbook lookups: the
// user's connect makes its database current and remembers it, the lookups
// find what is open, a database whose connection died is closed once, a
// disconnect lets the worlds and workbook documents of the database go
// (or stops when the user keeps a changed workbook), and an open workbook
// is found by file and name, its document asked and closed.
#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <vector>
#include <string>

#include "client/korbench/project/project_doc.h"
#include "client/korbench/query/dbms.h"
#include "client/korbench/query/query.h"
#include "client/korbench/shell/connection_dialogs.h"
#include "client/korbench/shell/korbench_app.h"
#include "client/korbench/tests/project_test_support.h"
#include "client/korbench/tests/studio_data_support.h"
#include "client/korbench/workbook/workbook_document.h"
#include "client/korbench/workbook/workbook_manager.h"
#include "client/korbench/worldtree/world_tree.h"
#include "client/korbench/design/update_hints.h"
#include "workbook/workbook_jov.h"
#include "client/korbench/workbook/workbook_tree.h"
#include "common/dblink/conn_info.h"
#include "common/dblink/db_conn_open_options.h"
#include "platform/user/modal_responder.h"
#include "resources/korbenchres/resource.h"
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

// The connection selection for each purpose: its prompt, the open
// databases by name with the first chosen, OK appending the chosen ones;
// purpose 2 offers only databases whose manager lists databases (SQLite's
// does not), and with nothing offered OK is disabled.
TEST_F(StudioConnectionsTest, TheConnectionSelectionOffersTheOpenDatabasesForItsPurpose) {
  KcDbms* a = Connect(AddSqliteWith("SelA", {"CREATE TABLE t(a INTEGER)"}));
  KcDbms* b = Connect(AddSqliteWith("SelB", {"CREATE TABLE t(a INTEGER)"}));
  ASSERT_NE(a, nullptr);
  ASSERT_NE(b, nullptr);
  struct Seen : korvane::ModalResponder {
    std::optional<korvane::DialogAnswer> AnswerDialog(const korvane::DialogQuery& dialog) override {
      char text[256] = {};
      ::GetDlgItemTextA(dialog.window, IDC_CONNECTION_PROMPT, text, sizeof text);
      prompt = text;
      const HWND one = ::GetDlgItem(dialog.window, IDC_CONNECTION_ONE);
      const HWND several = ::GetDlgItem(dialog.window, IDC_CONNECTION_SEVERAL);
      const HWND list = ::IsWindowVisible(one) ? one : several;
      visibleLists = (::IsWindowVisible(one) ? 1 : 0) + (::IsWindowVisible(several) ? 1 : 0);
      entries = static_cast<int>(::SendMessageA(list, LB_GETCOUNT, 0, 0));
      okEnabled = ::IsWindowEnabled(::GetDlgItem(dialog.window, IDOK)) != FALSE;
      if (!okEnabled) return korvane::DialogAnswer{{}, IDCANCEL};
      return korvane::DialogAnswer{{}, IDOK};
    }
    std::optional<int> AnswerMessageBox(const korvane::MessageBoxQuery&) override { return IDOK; }
    std::string prompt;
    int visibleLists = 0;
    int entries = -1;
    bool okEnabled = false;
  } seen;
  korvane::ScopedModalResponder scope(seen);
  const TPtrList<KcDbms>& databases = App().GetDbmsManager()->GetDatabases();
  const struct {
    int purpose;
    bool single;
    const char* prompt;
    int entries;
    int result;
  } kCases[] = {
      {KcConnectionSelectionDlg::Disconnect, false, "Select the connections to disconnect:", 2, IDOK},
      {KcConnectionSelectionDlg::Use, true, "Select the connection to use:", 2, IDOK},
      {KcConnectionSelectionDlg::Configure, true,
       "Select the connection whose data sources are configured automatically:", 0, IDCANCEL},
  };
  for (const auto& test : kCases) {
    TPtrList<KcDbms> chosen;
    KcConnectionSelectionDlg dialog(nullptr, databases, &chosen, test.single, test.purpose, false);
    EXPECT_EQ(dialog.DoModal(), test.result) << test.purpose;
    EXPECT_EQ(seen.prompt, test.prompt);
    EXPECT_EQ(seen.visibleLists, 1) << test.purpose;
    EXPECT_EQ(seen.entries, test.entries) << test.purpose;
    EXPECT_EQ(seen.okEnabled, test.entries > 0) << test.purpose;
    // The first entry by name was chosen.
    ASSERT_EQ(chosen.GetCount(), test.result == IDOK ? 1 : 0) << test.purpose;
    if (test.result == IDOK) {
      EXPECT_EQ(chosen.GetHead(), a->GetExtName() < b->GetExtName() ? a : b);
    }
  }
}

// The attach-connection dialog over a world with the connection Sales on
// data source A, both A and B open: the world's connection and B are
// offered, A is not (the world names it already); the query's connection
// is selected with its data source. Choosing B adds a world connection
// that the query takes and the world tree lists.
TEST_F(StudioConnectionsTest, TheAttachConnectionOffersTheOpenDatabasesNoConnectionNames) {
  const std::string dsnA = AddSqliteWith("AttA", {"CREATE TABLE t(a INTEGER)"});
  const std::string dsnB = AddSqliteWith("AttB", {"CREATE TABLE t(a INTEGER)"});
  KcDbms* a = Connect(dsnA);
  KcDbms* b = Connect(dsnB);
  ASSERT_NE(a, nullptr);
  ASSERT_NE(b, nullptr);
  auto* document = new KcProjectDoc;
  ASSERT_TRUE(document->OnNewDocument());
  auto* sales = new KcDbConnInfoODBC;
  sales->SetName("Sales");
  sales->SetDSN(dsnA.c_str());
  ASSERT_TRUE(document->AddConnInfo(sales));
  document->UpdateAllViewsAndFrames(nullptr, HintDocumentLoaded, document);
  auto* query = new KcQuery("Orders");
  query->SetConnectionName("SALES");
  ASSERT_TRUE(document->AddQuery(query));
  query->Release();

  struct Seen : korvane::ModalResponder {
    std::optional<korvane::DialogAnswer> AnswerDialog(const korvane::DialogQuery& dialog) override {
      const HWND list = ::GetDlgItem(dialog.window, IDC_EDIT_CONNECTION_LIST);
      const int count = static_cast<int>(::SendMessageA(list, CB_GETCOUNT, 0, 0));
      for (int i = 0; i < count; ++i) {
        char text[256] = {};
        ::SendMessageA(list, CB_GETLBTEXT, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(text));
        entries.emplace_back(text);
      }
      char text[256] = {};
      ::GetDlgItemTextA(dialog.window, IDC_EDIT_CONNECTION_SOURCE, text, sizeof text);
      source = text;
      ::GetDlgItemTextA(dialog.window, IDC_EDIT_CONNECTION_QUERY, text, sizeof text);
      queryName = text;
      if (choose.empty()) return korvane::DialogAnswer{{}, IDCANCEL};
      return korvane::DialogAnswer{{korvane::DialogControlValue::Text(IDC_EDIT_CONNECTION_LIST, choose)}, IDOK};
    }
    std::vector<std::string> entries;
    std::string source;
    std::string queryName;
    std::string choose;
  } seen;
  korvane::ScopedModalResponder scope(seen);
  {
    KcEditConnection dialog(nullptr, query, document->GetConnections(), document);
    EXPECT_EQ(dialog.DoModal(), IDCANCEL);
  }
  EXPECT_EQ(seen.entries, (std::vector<std::string>{std::string(b->GetExtName()), "Sales"}));
  EXPECT_EQ(seen.source, dsnA);
  EXPECT_EQ(seen.queryName, "Orders");
  EXPECT_EQ(document->GetConnections()->GetCount(), 1);

  seen = Seen{};
  seen.choose = b->GetExtName().GetString();
  {
    KcEditConnection dialog(nullptr, query, document->GetConnections(), document);
    EXPECT_EQ(dialog.DoModal(), IDOK);
  }
  ASSERT_EQ(document->GetConnections()->GetCount(), 2);
  const KcDbConnInfo* added = document->GetConnections()->GetTail();
  EXPECT_EQ(query->GetConnectionName(), added->GetName());
  EXPECT_NE(query->GetConnectionName(), CString("SALES"));
  EXPECT_EQ(static_cast<const KcDbConnInfoODBC*>(added)->GetDSN(), CString(dsnB.c_str()));
  // The add-connection hint reached the world tree.
  KcWorldTree* tree = GetStudioWorldTree();
  ASSERT_NE(tree, nullptr);
  std::vector<std::string> items;
  for (HTREEITEM child = tree->GetChildItem(tree->FindConnectionsCategory(document)); child != nullptr;
       child = tree->GetNextSiblingItem(child))
    items.emplace_back(tree->GetItemText(child));
  EXPECT_NE(std::find(items.begin(), items.end(), std::string(added->GetName()) + " (" + dsnB + ")"), items.end())
      << ::testing::PrintToString(items);
  document->UpdateAllViewsAndFrames(nullptr, HintProjectClosing, document);
  delete document;
}

// The current workbook's text for each state a query's workbook can be in,
// and the entry the dialog selects by it: the one that begins with the text
// (letter case aside), else the first of the sorted list.
TEST_F(StudioConnectionsTest, TheAssociateWorkbookDialogShowsTheQuerysWorkbookAndSelectsByItsText) {
  KcWorkbookManager manager;
  KcWorkbook lite;
  lite.SetDisplayName("lite");
  lite.SetFileName("/w/lite.kwb");
  lite.SetDataSource("KvLite");
  KcWorkbook catalogue;
  catalogue.SetDisplayName("KvLite");
  catalogue.SetDataSource("KvLite");
  KcWorkbookJov host;
  host.SetDisplayName("Sales");
  KcWorkbook stored;
  stored.SetDisplayName("Stock");
  stored.SetSavedInDatabase(true);
  stored.SetStorageDataSource("KvRepo");
  KcWorkbook unnamed;
  unnamed.SetDataSource("KvPg");
  manager.AddWorkbook(&lite, nullptr, false);
  manager.AddWorkbook(&catalogue, nullptr, false, true);
  manager.AddWorkbook(&host, nullptr, false, true);

  struct Shown : korvane::ModalResponder {
    std::optional<korvane::DialogAnswer> AnswerDialog(const korvane::DialogQuery& dialog) override {
      char text[256] = {};
      ::GetDlgItemTextA(dialog.window, IDC_ASSOCIATE_CURRENT, text, sizeof text);
      current = text;
      const HWND list = ::GetDlgItem(dialog.window, IDC_ASSOCIATE_WORKBOOKS);
      const auto index = static_cast<int>(::SendMessageA(list, LB_GETCURSEL, 0, 0));
      selected.clear();
      if (index >= 0) {
        ::SendMessageA(list, LB_GETTEXT, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(text));
        selected = text;
      }
      return korvane::DialogAnswer{{}, IDOK};
    }
    std::string current;
    std::string selected;
  } shown;
  korvane::ScopedModalResponder scope(shown);
  const struct {
    KcWorkbookBase* workbook;  // the query's
    bool loaded;               // still its workbook, or only described
    const char* text;
    const char* selected;
  } kCases[] = {
      {&lite, true, "lite", "lite"},
      {&catalogue, true, "KvLite (default)", "<<None>>"},
      {&host, true, "Sales (Jov Dynamic)", "<<None>>"},
      {&lite, false, "/w/lite.kwb (not loaded)", "<<None>>"},
      {&stored, false, "Stock in KvRepo (not loaded)", "<<None>>"},
      {&unnamed, false, "KvPg (default, not loaded)", "<<None>>"},
      {nullptr, false, " (default, not loaded)", "<<None>>"},
  };
  for (const auto& test : kCases) {
    auto* query = new KcQuery("Orders");
    query->SetWorkbook(test.workbook);
    if (!test.loaded) query->SetWorkbook(nullptr);
    if (test.workbook == nullptr) query->ResetWorkbookInfo();
    EXPECT_EQ(std::string(KcAssociateWorkbookDlg::CurrentWorkbookText(query, &manager)), test.text);
    KcWorkbookBase* chosen = &lite;
    bool all = true;
    KcAssociateWorkbookDlg dialog(nullptr, query, &manager, &chosen, &all);
    EXPECT_EQ(dialog.DoModal(), IDOK);
    EXPECT_EQ(shown.selected, test.selected) << test.text;
    EXPECT_FALSE(all);
    if (shown.selected == "<<None>>") {
      EXPECT_EQ(chosen, nullptr) << test.text;
    }
    query->Release();
  }

  // A double-click on a workbook acts as OK.
  struct DoubleClick : korvane::ModalResponder {
    std::optional<korvane::DialogAnswer> AnswerDialog(const korvane::DialogQuery& dialog) override {
      const HWND list = ::GetDlgItem(dialog.window, IDC_ASSOCIATE_WORKBOOKS);
      ::SendMessageA(list, LB_SELECTSTRING, static_cast<WPARAM>(-1), reinterpret_cast<LPARAM>("lite"));
      ::SendMessageA(dialog.window, WM_COMMAND, MAKEWPARAM(IDC_ASSOCIATE_WORKBOOKS, LBN_DBLCLK),
                     reinterpret_cast<LPARAM>(list));
      return korvane::DialogAnswer{{}, 0};
    }
  } doubleClick;
  korvane::ScopedModalResponder clicking(doubleClick);
  auto* query = new KcQuery("Orders");
  KcWorkbookBase* chosen = nullptr;
  bool all = true;
  KcAssociateWorkbookDlg dialog(nullptr, query, &manager, &chosen, &all);
  EXPECT_EQ(dialog.DoModal(), IDOK);
  EXPECT_EQ(chosen, &lite);
  EXPECT_FALSE(all);
  query->Release();
}

}  // namespace KORVANE_FILE_NAMESPACE
