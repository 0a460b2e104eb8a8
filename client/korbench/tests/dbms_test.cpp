// Open databases and the load of their catalogues on SQLite: opening
// through the manager, the catalogue questions, and how a load ends: loaded,
// stopped, failed, or interrupted by a close.
#include <gtest/gtest.h>

#include <filesystem>

#include <string>
#include <vector>

#include "client/korbench/project/project_doc.h"
#include "client/korbench/query/dbms.h"
#include "client/korbench/shell/terminate_status_dlg.h"
#include "client/korbench/tests/studio_data_support.h"
#include "client/korbench/tests/studio_test_support.h"
#include "client/korbench/workbook/new_data_source_dlg.h"
#include "client/korbench/workbook/workbook_manager.h"
#include "client/korbench/workbook/workbook_query_info.h"
#include "client/korbench/workbook/workbook_tree.h"
#include "platform/afx/archive.h"
#include "platform/afx/docview/command_ids.h"
#include "platform/afx/file.h"
#include "platform/user/modal_responder.h"
#include "resources/korbenchres/resource.h"
#include "workbook/workbook.h"

namespace KORVANE_FILE_NAMESPACE {

using namespace korbench_test;
using korvane::DialogAnswer;
using korvane::DialogQuery;
using korvane::ModalResponder;
using korvane::MessageBoxQuery;
using korvane::ScopedModalResponder;

// Answers the studio's dialogs and boxes, recording them.
class StudioResponder : public ModalResponder {
 public:
  std::optional<DialogAnswer> AnswerDialog(const DialogQuery& query) override {
    if (query.round == 0) shown.push_back(query.templateId);
    const auto found = buttons.find(query.templateId);
    if (found == buttons.end()) return std::nullopt;
    return DialogAnswer{{}, found->second};
  }
  std::optional<int> AnswerMessageBox(const MessageBoxQuery& box) override {
    boxes.push_back(box.text);
    return IDOK;
  }
  // The button each dialog presses (0: none, it waits to be closed).
  std::map<int, int> buttons;
  std::vector<int> shown;
  std::vector<std::string> boxes;
};

class DbmsTest : public StudioDataTest {
 protected:
  void SetUp() override {
    StudioDataTest::SetUp();
    App().GetMainFrame()->SetFrameActionListener([this](WPARAM code, LPARAM) { codes.push_back(static_cast<int>(code)); });
  }
  // A database of that many tables, each with two columns.
  std::string Tables(int count) {
    std::vector<std::string> statements;
    for (int i = 0; i < count; ++i)
      statements.push_back("create table t" + std::to_string(i) + " (id integer primary key, name varchar(10))");
    return AddSqliteWith("Cat", statements);
  }
  bool WaitForCode() {
    return PumpUntil([this] { return !codes.empty(); });
  }

  std::vector<int> codes;
  OutputRecorder output;
};

TEST_F(DbmsTest, ConnectingLoadsTheCatalogueInTheBackground) {
  const std::string dsn = Tables(3);
  // A world whose query names the data source before it is open.
  KcProjectDoc world;
  world.AddConnInfo(new KcDbConnInfoODBC("Sales", dsn.c_str(), "", "", ""));
  auto* query = new KcQuery("Q");
  query->SetConnectionName("Sales");
  ASSERT_TRUE(world.AddQuery(query));
  query->Release();
  KcDbms* dbms = Open(dsn, true);
  ASSERT_NE(dbms, nullptr);
  ASSERT_TRUE(WaitForCode());
  EXPECT_EQ(codes, (std::vector<int>{FrameActionCatalogLoaded}));
  // The loaded catalogue bound the world's query to the database.
  EXPECT_EQ(query->GetDbms(), dbms);
  EXPECT_TRUE(dbms->IsCatalogLoaded());
  auto* workbook = static_cast<KcWorkbook*>(dbms->GetCatalogWorkbook());
  ASSERT_NE(workbook, nullptr);
  EXPECT_FALSE(workbook->IsLoading());
  EXPECT_EQ(workbook->GetTableCount(), 3);
  EXPECT_EQ(workbook->GetDisplayName(), dsn.c_str());
  // The catalogue's answers come from the workbook.
  KcStringDLP names;
  EXPECT_TRUE(dbms->GetTableNames(&names));
  EXPECT_EQ(names.GetCount(), 3);
  KcStringDLP columns;
  EXPECT_FALSE(dbms->GetColumnNames("", &columns));
  EXPECT_TRUE(dbms->GetColumnNames("t1", &columns));
  EXPECT_EQ(columns.GetCount(), 2);
  EXPECT_TRUE(dbms->GetColumnNames("nothing", &columns));
  EXPECT_EQ(columns.GetCount(), 2);
  CString type;
  EXPECT_FALSE(dbms->GetTableType("t1", type));
  EXPECT_FALSE(dbms->GetDataTypes()->IsEmpty());
  for (KcStringDLP* list : {&names, &columns})
    while (!list->IsEmpty()) delete list->RemoveHead();
  const std::vector<std::pair<std::string, int>> expected = {
      {"Connecting to data source " + dsn + "...", OutputInformation},
      {"Connected to data source " + dsn + ".", OutputInformation},
      {"Loading the catalogues of data source '" + dsn + "'...", OutputInformation},
      {"The catalogues of data source '" + dsn + "' were loaded.", OutputInformation}};
  EXPECT_EQ(output.lines, expected);

  // Opening it again answers the same database; a loaded catalogue is not
  // loaded again.
  StudioResponder responder;
  ScopedModalResponder installed(responder);
  EXPECT_EQ(Open(dsn, true), dbms);
  ASSERT_EQ(responder.boxes.size(), 1u);
  EXPECT_EQ(responder.boxes[0], "You are already connected to data source [ " + dsn + " ].");
  EXPECT_TRUE(dbms->StartCatalogThread());
  EXPECT_EQ(output.lines.size(), expected.size());
}

TEST_F(DbmsTest, QueriesAreBoundToTheOpenDatabaseOfTheirConnection) {
  const std::string dsn = Tables(2);
  KcDbms* dbms = Open(dsn, true);
  ASSERT_NE(dbms, nullptr);
  ASSERT_TRUE(WaitForCode());
  KcWorkbookBase* catalogue = dbms->GetCatalogWorkbook();
  KcProjectDoc world;
  world.AddConnInfo(new KcDbConnInfoODBC("Sales", dsn.c_str(), "", "", ""));
  world.SetModifiedFlag(FALSE);
  // A query of a project connection joins bound to its open database and
  // catalogue, under the connection's own name; the project changed.
  auto* query = new KcQuery("Q");
  query->SetConnectionName("SALES");
  ASSERT_TRUE(world.AddQuery(query));
  query->Release();
  EXPECT_EQ(query->GetDbms(), dbms);
  EXPECT_EQ(query->GetWorkbook(), catalogue);
  EXPECT_EQ(query->GetConnectionName(), "Sales");
  EXPECT_NE(query->GetComponentDoc(), nullptr);
  EXPECT_TRUE(world.IsModified());
  // One whose connection the project lacks joins unbound, the project as
  // it was.
  world.SetModifiedFlag(FALSE);
  auto* loose = new KcQuery("Loose");
  loose->SetConnectionName("Nowhere");
  ASSERT_TRUE(world.AddQuery(loose));
  loose->Release();
  EXPECT_EQ(loose->GetDbms(), nullptr);
  EXPECT_NE(loose->GetComponentDoc(), nullptr);
  EXPECT_FALSE(world.IsModified());

  // A new query for the catalogue takes the connection naming its data
  // source and no database (none was given); it is not in the project's
  // list until it is added, which binds it.
  KcQuery* made = world.CreateQuery(CString(), catalogue, nullptr);
  EXPECT_EQ(made->GetName(), "Query1");
  EXPECT_EQ(made->GetConnectionName(), "Sales");
  EXPECT_EQ(made->GetDbms(), nullptr);
  EXPECT_EQ(made->GetWorkbook(), catalogue);
  EXPECT_EQ(made->GetDocument(), &world);
  EXPECT_EQ(world.FindQuery("Query1"), nullptr);
  ASSERT_TRUE(world.AddQuery(made));
  EXPECT_EQ(made->GetDbms(), dbms);
  made->Release();
  // Data source names compare with case: another letter case is another
  // data source, so the database whose catalogue the workbook is gets a
  // new connection.
  CString upper = dsn.c_str();
  upper.MakeUpper();
  KcProjectDoc other;
  other.AddConnInfo(new KcDbConnInfoODBC("Upper", upper, "", "", ""));
  KcQuery* fresh = other.CreateQuery("Sales", catalogue, nullptr);
  EXPECT_EQ(fresh->GetName(), "Sales");
  EXPECT_EQ(fresh->GetConnectionName(), "Conn1");
  EXPECT_EQ(fresh->GetDbms(), dbms);
  const auto* made_connection = dynamic_cast<const KcDbConnInfoODBC*>(other.GetConnInfo("Conn1"));
  ASSERT_NE(made_connection, nullptr);
  EXPECT_EQ(made_connection->GetDSN(), dsn.c_str());
  fresh->Release();
  // A workbook of a data source not open yet has it opened (without a
  // catalogue of its own).
  const std::string second = AddSqliteWith("Second", {"create table s (id integer)"});
  KcWorkbook workbook;
  workbook.SetDataSource(second.c_str());
  KcQuery* opened = other.CreateQuery(CString(), &workbook, nullptr);
  ASSERT_NE(opened->GetDbms(), nullptr);
  EXPECT_TRUE(opened->GetDbms()->IsOpen());
  EXPECT_EQ(opened->GetDbms()->GetDataSourceName(), second.c_str());
  EXPECT_EQ(opened->GetConnectionName(), "Conn2");
  opened->Release();
}

TEST_F(DbmsTest, AWorldConnectsItsConnectionsOnOpenUnlessTheOptionIsOff) {
  const std::string dsn = Tables(1);
  const std::string path = folder.File("world/w.kpx");
  std::filesystem::create_directories(folder.File("world"));
  {
    KcProjectDoc world;
    ASSERT_TRUE(world.OnNewDocument());
    world.AddConnInfo(new KcDbConnInfoODBC("Sales", dsn.c_str(), "", "", ""));
    auto* query = new KcQuery("Q");
    query->SetConnectionName("Sales");
    ASSERT_TRUE(world.AddQuery(query));
    query->Release();
    CString target = path.c_str();
    ASSERT_TRUE(world.DoSaveAs("w", target, false));
  }
  KcDbmsManager* databases = App().GetDbmsManager();
  App().WriteProfileInt("Options", "ConnectOnOpen", 0);
  KcProjectDoc quiet;
  ASSERT_TRUE(quiet.OnOpenDocument(path.c_str()));
  EXPECT_EQ(databases->FindDbmsByDataSource(dsn.c_str(), true), nullptr);
  EXPECT_EQ(quiet.FindQuery("Q")->GetDbms(), nullptr);

  App().WriteProfileInt("Options", "ConnectOnOpen", 1);
  KcProjectDoc opened;
  ASSERT_TRUE(opened.OnOpenDocument(path.c_str()));
  KcDbms* dbms = databases->FindDbmsByDataSource(dsn.c_str(), true);
  ASSERT_NE(dbms, nullptr);
  EXPECT_EQ(opened.FindQuery("Q")->GetDbms(), dbms);
  EXPECT_EQ(quiet.FindQuery("Q")->GetDbms(), dbms) << "every open world binds what waited for the database";
  EXPECT_FALSE(opened.IsModified());
  ASSERT_TRUE(WaitForCode());
  KcProjectDoc again;
  ASSERT_TRUE(again.OnOpenDocument(path.c_str()));
  EXPECT_EQ(databases->GetDatabases().GetCount(), 1) << "an open connection is not connected again";
  EXPECT_EQ(again.FindQuery("Q")->GetDbms(), dbms);

  // A reference names its workbook by file; one known by its display name
  // only needs a storage data source.
  auto* catalogue = static_cast<KcWorkbook*>(dbms->GetCatalogWorkbook());
  ASSERT_NE(catalogue, nullptr);
  KcQuery* query = again.FindQuery("Q");
  query->SetWorkbook(nullptr);
  KcWorkbookQueryInfo reference;
  reference.SetWorkbook(catalogue);
  ASSERT_EQ(reference.GetState(), KcWorkbookQueryInfo::kNone);
  query->CopyWorkbookInfo(reference);
  EXPECT_EQ(again.BindQueryWorkbook(query), nullptr);
  catalogue->SetFileName(folder.File("cat.kwb").c_str());
  reference.SetWorkbook(catalogue);
  query->CopyWorkbookInfo(reference);
  EXPECT_EQ(again.BindQueryWorkbook(query), catalogue);
  EXPECT_EQ(query->GetWorkbook(), catalogue);
  catalogue->SetFileName(folder.File("other.kwb").c_str());
  query->SetWorkbook(nullptr);
  query->CopyWorkbookInfo(reference);
  EXPECT_EQ(again.BindQueryWorkbook(query), nullptr) << "another file";
  catalogue->SetFileName("");
}

// A CCmdUI that keeps the text its handler sets.
class TextCmdUI : public CCmdUI {
 public:
  void SetText(LPCTSTR text) override { this->text = text; }
  std::string text;
};

TEST_F(DbmsTest, TwoWorldsOfOneNameRedrawTheWorldNamesAndTheFileCommandsNameTheWorld) {
  // The project name is the file name a save gives the world.
  auto saveAs = [this](KcProjectDoc& world, const std::string& path) {
    std::filesystem::create_directories(std::filesystem::path(folder.File(path)).parent_path());
    CString target = folder.File(path).c_str();
    return world.DoSaveAs(CString(), target, false);
  };
  KcProjectDoc first, second;
  ASSERT_TRUE(first.OnNewDocument());
  ASSERT_TRUE(second.OnNewDocument());
  ASSERT_TRUE(saveAs(first, "one/Alpha.kpx"));
  ASSERT_TRUE(saveAs(second, "two/Beta.kpx"));
  EXPECT_FALSE(first.RefreshWorldNameDisplay());
  ASSERT_TRUE(saveAs(second, "three/ALPHA.kpx"));
  EXPECT_TRUE(first.RefreshWorldNameDisplay());
  App().WriteProfileInt("Options", "WorldNameDisplay", 1);
  EXPECT_FALSE(first.RefreshWorldNameDisplay()) << "names shown with their folders need no redraw";
  App().WriteProfileInt("Options", "WorldNameDisplay", 0);

  struct Case {
    UINT id;
    const char* text;
  };
  for (const Case& c : {Case{ID_FILE_CLOSE, "&Close World"}, Case{ID_FILE_SAVE, "&Save World\tCtrl+S"},
                        Case{ID_FILE_SAVE_AS, "Save World &As..."}}) {
    TextCmdUI item;
    item.m_nID = c.id;
    EXPECT_TRUE(item.DoUpdate(&first, FALSE)) << c.id;
    EXPECT_EQ(item.text, c.text);
  }
}

// Answers message boxes from a queue, recording their texts.
class QueuedBoxes : public ModalResponder {
 public:
  std::optional<int> AnswerMessageBox(const MessageBoxQuery& box) override {
    boxes.push_back(box.text);
    if (answers.empty()) return IDNO;
    const int answer = answers.front();
    answers.erase(answers.begin());
    return answer;
  }
  std::vector<int> answers;
  std::vector<std::string> boxes;
};

TEST_F(DbmsTest, ASaveAsOffersACopyOfEachOutsideWorkbookInTheWorldsFolder) {
  std::filesystem::create_directories(folder.File("world"));
  std::filesystem::create_directories(folder.File("elsewhere"));
  KcWorkbook shared, inside, declined;
  shared.SetDisplayName("Shared");
  shared.SetFileName(folder.File("elsewhere/shared.kwb").c_str());
  inside.SetDisplayName("Inside");
  inside.SetFileName(folder.File("world/inside.kwb").c_str());
  declined.SetDisplayName("Declined");
  declined.SetFileName(folder.File("elsewhere/declined.kwb").c_str());
  KcWorkbookManager* manager = App().GetWorkbookManager();
  for (KcWorkbook* workbook : {&shared, &inside, &declined}) manager->AddWorkbook(workbook, nullptr, false);
  KcProjectDoc world;
  ASSERT_TRUE(world.OnNewDocument());
  for (const auto& [name, workbook] : {std::pair{"A", &shared}, std::pair{"B", &shared}, std::pair{"C", &inside},
                                       std::pair{"D", &declined}}) {
    auto* query = new KcQuery(name);
    KcWorkbookQueryInfo reference;
    reference.SetWorkbook(workbook);
    query->CopyWorkbookInfo(reference);
    ASSERT_TRUE(world.AddQuery(query));
    query->Release();
  }
  QueuedBoxes boxes;
  ScopedModalResponder scope(boxes);
  boxes.answers = {IDYES, IDNO};
  App().WriteProfileInt("WorkbooksOptions", "PromptToSaveWorkbooksInWorldLocation", 1);
  CString target = folder.File("world/w.kpx").c_str();
  ASSERT_TRUE(world.DoSaveAs("w", target, false));
  App().WriteProfileInt("WorkbooksOptions", "PromptToSaveWorkbooksInWorldLocation", 0);
  for (KcWorkbook* workbook : {&shared, &inside, &declined}) manager->RemoveWorkbook(workbook);

  ASSERT_EQ(boxes.boxes.size(), 2u) << "the inside workbook is not offered, the shared one once";
  EXPECT_NE(boxes.boxes[0].find("'Shared'"), std::string::npos);
  EXPECT_NE(boxes.boxes[1].find("'Declined'"), std::string::npos);
  const std::string copy = folder.File("world/shared.kwb");
  EXPECT_TRUE(std::filesystem::is_regular_file(copy));
  EXPECT_EQ(shared.GetFileName(), copy.c_str());
  EXPECT_FALSE(std::filesystem::exists(folder.File("world/declined.kwb")));
  for (const char* name : {"A", "B"})
    EXPECT_EQ(world.FindQuery(name)->GetWorkbookInfo().GetWorkbookName(), copy.c_str()) << name;
  EXPECT_EQ(world.FindQuery("D")->GetWorkbookInfo().GetWorkbookName(), folder.File("elsewhere/declined.kwb").c_str());
  // The copy reads back as the workbook.
  KcWorkbook read;
  CFile file(copy.c_str(), CFile::modeRead);
  CArchive archive(&file, CArchive::load);
  read.Serialize(archive);
  EXPECT_EQ(read.GetDataSource(), shared.GetDataSource());
}

TEST_F(DbmsTest, AStopEndsTheLoadAsCancelledAndItsDialogWithIt) {
  const std::string dsn = Tables(150);
  StudioResponder responder;
  responder.buttons[IDD_TERMINATE_STATUS] = 0;
  ScopedModalResponder installed(responder);
  KcDbms* dbms = Open(dsn, true);
  ASSERT_NE(dbms, nullptr);
  ASSERT_TRUE(dbms->IsLoadingCatalog());
  // The stop sets the cancel request before the dialog shows; the load's
  // end closes the dialog.
  dbms->StopCatalogThread(true);
  EXPECT_TRUE(dbms->IsCancelRequested());
  ASSERT_TRUE(WaitForCode());
  EXPECT_EQ(codes, (std::vector<int>{FrameActionCatalogCancelled}));
  // The main frame took the workbook away.
  EXPECT_EQ(dbms->GetCatalogWorkbookDirect(), nullptr);
  EXPECT_EQ(App().GetWorkbookTree()->FindWorkbook(dsn.c_str()), nullptr);
  EXPECT_EQ(output.lines.back(),
            std::make_pair("The catalogue loading of data source '" + dsn + "' was cancelled.", int(OutputInformation)));
  // A new load does not inherit the request.
  EXPECT_TRUE(dbms->StartCatalogThread());
  EXPECT_FALSE(dbms->IsCancelRequested());
  dbms->WaitForCatalog();
  // A dialog shown after the load ended closes at once.
  KcTerminateStatusDlg late(nullptr, dbms);
  EXPECT_EQ(late.DoModal(), IDCANCEL);
  // Its text (control 8261) names the connection it waits for.
  KcTerminateStatusDlg shown(nullptr, dbms);
  ASSERT_TRUE(shown.Create(IDD_TERMINATE_STATUS));
  char text[512] = {};
  ::GetDlgItemTextA(shown.GetSafeHwnd(), 8261, text, sizeof text);
  EXPECT_NE(std::string(text).find("'" + dsn + "'"), std::string::npos) << text;
  shown.DestroyWindow();
}

TEST_F(DbmsTest, ANewQueryWaitsForTheCatalogueThatIsLoading) {
  const std::string dsn = Tables(400);
  StudioResponder responder;
  responder.buttons[IDD_NEW_QUERY] = IDOK;
  responder.buttons[IDD_CATALOG_IS_LOADING] = 0;
  ScopedModalResponder installed(responder);
  KcDbms* dbms = Open(dsn, true);
  ASSERT_NE(dbms, nullptr);
  ASSERT_TRUE(dbms->IsLoadingCatalog());
  // OK without a workbook while the catalogue loads: the waiting dialog
  // stays until the load ends, and the new-query dialog takes the catalogue.
  KcNewDataSourceDlg dialog(nullptr, nullptr, false);
  EXPECT_EQ(dialog.DoModal(), IDOK);
  EXPECT_EQ(responder.shown, (std::vector<int>{IDD_NEW_QUERY, IDD_CATALOG_IS_LOADING}));
  EXPECT_TRUE(responder.boxes.empty());
  EXPECT_TRUE(dbms->IsCatalogLoaded());
  ASSERT_NE(dialog.GetWorkbook(), nullptr);
  EXPECT_EQ(dialog.GetWorkbook(), dbms->GetCatalogWorkbook());
}

TEST_F(DbmsTest, AFailedImportEndsTheLoadAsFailed) {
  // A database that never opened: its import cannot run.
  KcDbConnInfoODBC info("World", "NotOpened", "", "", "");
  auto* dbms = new KcDbms(&info);
  App().GetDbmsManager()->AddDbms(dbms);
  ASSERT_TRUE(dbms->StartCatalogThread());
  ASSERT_TRUE(WaitForCode());
  EXPECT_EQ(codes, (std::vector<int>{FrameActionCatalogFailed}));
  EXPECT_FALSE(dbms->IsCatalogLoaded());
  EXPECT_EQ(output.lines.back(),
            std::make_pair(std::string("Error loading the catalogues of data source 'NotOpened'."), int(OutputError)));
}

TEST_F(DbmsTest, ClosingWhileTheCatalogueLoadsAsksFirst) {
  const std::string dsn = Tables(150);
  StudioResponder responder;
  responder.buttons[IDD_WORKBOOK_LOAD_REQUEST] = IDCANCEL;
  ScopedModalResponder installed(responder);
  KcDbms* dbms = Open(dsn, true);
  ASSERT_NE(dbms, nullptr);
  ASSERT_TRUE(dbms->IsLoadingCatalog());
  // Retry later: the database stays open and listed.
  EXPECT_EQ(App().GetDbmsManager()->CloseDbms(dbms), 0);
  EXPECT_TRUE(dbms->IsOpen());
  EXPECT_EQ(responder.shown, (std::vector<int>{IDD_WORKBOOK_LOAD_REQUEST}));
  // Wait: the close stops the load and goes on; the load's end is ignored,
  // the database being no longer listed.
  responder.buttons[IDD_WORKBOOK_LOAD_REQUEST] = IDOK;
  ASSERT_TRUE(dbms->IsLoadingCatalog()) << "the catalogue loaded before the second close";
  EXPECT_EQ(App().GetDbmsManager()->CloseDbms(dbms), 1);
  EXPECT_EQ(responder.shown, (std::vector<int>{IDD_WORKBOOK_LOAD_REQUEST, IDD_WORKBOOK_LOAD_REQUEST}));
  EXPECT_EQ(App().GetDbmsManager()->CountOpen(), 0);
  PumpStudioMessages([] { return false; }, 100);
  EXPECT_EQ(output.lines.back().first, "The connection to data source " + dsn + " was closed.");
}

TEST_F(DbmsTest, TheManagerFindsDatabasesByDataSourceAndUser) {
  KcDbmsManager& manager = *App().GetDbmsManager();
  auto add = [&](const char* dsn, const char* user) {
    KcDbConnInfoODBC info("c", dsn, user, "", "");
    auto* dbms = new KcDbms(&info);
    manager.AddDbms(dbms);
    return dbms;
  };
  KcDbms* ann = add("Sales", "ann");
  KcDbms* bob = add("Sales", "bob");
  EXPECT_EQ(manager.FindDbms("SALES", "Bob"), bob);
  EXPECT_EQ(manager.FindDbms("sales"), ann);
  EXPECT_EQ(manager.FindDbms("Other"), nullptr);
  KcDbConnInfoODBC exact("x", "Sales", "", "", "");
  KcDbConnInfoODBC otherCase("x", "SALES", "", "", "");
  KcDbConnInfoJov jov("x", "Sales", "", "", "");
  EXPECT_EQ(manager.FindDbmsByConnInfo(&exact), ann);
  EXPECT_EQ(manager.FindDbmsByConnInfo(&otherCase), nullptr);
  EXPECT_EQ(manager.FindDbmsByConnInfo(&jov), nullptr);
  EXPECT_EQ(manager.FindDbmsByDataSource("sales", true), nullptr);
  EXPECT_EQ(manager.CountClosed(), 2);
  EXPECT_EQ(ann->GetExtName(), "Sales (ann)");
  EXPECT_EQ(manager.CloseDbms(nullptr), 1);
}

}  // namespace KORVANE_FILE_NAMESPACE
