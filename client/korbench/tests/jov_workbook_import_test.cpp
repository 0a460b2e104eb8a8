// The import of host-query workbooks from the Jov host: the text forms of
// the host's names and column descriptions, the importer's tables, queries,
// cancel and stop, and, over the scripted Jov server of the Dblink tests,
// the import wizard's runs, the connection catalogue with its 47238 message
// and the host's data-source names.
#include <gtest/gtest.h>

#include <algorithm>
#include <initializer_list>
#include <fstream>
#include <optional>
#include <string>
#include <tuple>
#include <vector>

#include "client/korbench/project/project_doc.h"
#include "client/korbench/query/dbms.h"
#include "client/korbench/query/insert_jov_query_dlg.h"
#include "client/korbench/query/query.h"
#include "client/korbench/query/query_cmds.h"
#include "client/korbench/shell/connection_dialogs.h"
#include "client/korbench/shell/host_data_sources.h"
#include "client/korbench/shell/korbench_app.h"
#include "client/korbench/tests/studio_data_support.h"
#include "client/korbench/workbook/import_wizard.h"
#include "client/korbench/workbook/jov_workbook_import.h"
#include "client/korbench/workbook/workbook_tree.h"
#include "common/dblink/conn_info.h"
#include "common/dblink/db_conn_open_options.h"
#include "common/dblink/tests/jov_server/fake_jov_server_ids.h"
#include "helpers/product_key.h"
#include "helpers/registry.h"
#include "platform/kernel/module.h"
#include "platform/kernel/registry.h"
#include "platform/ole/com.h"
#include "platform/user/modal_responder.h"
#include "resources/korbenchres/resource.h"
#include "workbook/workbook_datatype.h"
#include "workbook/workbook_jov.h"
#include "workbook/workbook_query.h"

namespace KORVANE_FILE_NAMESPACE {

// Gives "owner.table" in list order, so comparisons check the order as well. A table without an
// owner keeps the dot, as in ".NOOWNER".
std::vector<std::string> TableNames(const KcWorkbookTableList& tables) {
  std::vector<std::string> names;
  for (POSITION position = tables.GetHeadPosition(); position != nullptr;) {
    const KcWorkbookTable* table = tables.GetNext(position);
    names.push_back(std::string(table->GetOwnerDirect()) + "." + table->GetName().GetString());
  }
  return names;
}

// Writes a column as name, type, width and, if it takes no nulls, "required", for example "EMPNO
// INTEGER 4 required". A column without a datatype shows "?" instead of being dereferenced.
std::vector<std::string> ColumnLines(const KcWorkbookTable& table) {
  std::vector<std::string> lines;
  for (POSITION position = table.GetColumnList()->GetHeadPosition(); position != nullptr;) {
    const KcWorkbookColumn* column = table.GetColumnList()->GetNext(position);
    const KcWorkbookDatatype* type = column->GetDataType();
    lines.push_back(std::string(column->GetName()) + " " + (type != nullptr ? type->GetName() : "?") +
                    " " + std::to_string(column->GetWidth()) + (column->IsRequired() ? " required" : ""));
  }
  return lines;
}

// Lets a call write its string array in place, as in Texts({"A.T1", "A.T2"}); Texts({}) is an
// empty array.
struct Texts : CStringArray {
  Texts(std::initializer_list<const char*> texts) {
    for (const char* text : texts) Add(text);
  }
};

// The parts of a description are parted by "__": the name is the first, the type the third and the
// length the fifth. A "-YES" behind the type marks a nullable column and is cut off, so
// "SAL__1__DECIMAL-YES__11__9" gives SAL, DECIMAL, 9 and nullable.
TEST(JovTextForms, ColumnDescriptionsAndTableNamesAreSplitAsTheHostWritesThem) {
  struct Case {
    const char* text;
    bool read;
    const char* name;
    const char* type;
    int length;
    bool nullable;
  } cases[] = {
      {"ENAME__1__VARCHAR__11__20__0__", true, "ENAME", "VARCHAR", 20, false},
      {"SAL__1__DECIMAL-YES__11__9", true, "SAL", "DECIMAL", 9, true},
      {"\"name\"__1__CHAR__11__5__0__", true, "\"name\"", "CHAR", 5, false},
      {"HIRED__1__DATE", true, "HIRED", "DATE", 0, false},          // no length part
      {"X__1____11__3", true, "X", "CHAR", 3, false},                // no type: a character column
      {"X__1__INTEGER__11__ten", true, "X", "INTEGER", 0, false},    // a length that is no number
      {"X__1__INTEGER__11__-4", true, "X", "INTEGER", 0, false},     // a negative length
      {"X__1__INTEGER__11__99999999999", true, "X", "INTEGER", 0, false},
      {"-YES__1__-YES__11__1", true, "-YES", "-YES", 1, false},     // the suffix alone is a type name
      {"__1__INTEGER__11__4", false, "", "", 0, false},             // no name
      {"EMPNO INTEGER 4", false, "", "", 0, false},                 // no marks at all
      {"", false, "", "", 0, false},
      {"__0__", false, "", "", 0, false},
  };
  for (const Case& c : cases) {
    CString name, type;
    // Both start at values that differ from what a description without a length or "-YES" must
    // give, 0 and false, so "HIRED__1__DATE" shows that the parser writes them itself.
    int length = -1;
    bool nullable = true;
    EXPECT_EQ(KcJovWorkbookImport::ParseColumnDescription(c.text, name, type, length, nullable), c.read) << c.text;
    // After a refused description the outputs are not looked at; the empty fields in those cases
    // are fillers.
    if (!c.read) continue;
    EXPECT_EQ(name, c.name) << c.text;
    EXPECT_EQ(type, c.type) << c.text;
    EXPECT_EQ(length, c.length) << c.text;
    EXPECT_EQ(nullable, c.nullable) << c.text;
  }

  // The split is at the first dot outside the owner, so "A.B.C" gives A and B.C. Without a dot the
  // whole text is the table and the owner stays empty. Quotes remain part of the names.
  struct Split {
    const char* text;
    const char* owner;
    const char* table;
  } splits[] = {
      {"SCOTT.EMP", "SCOTT", "EMP"},
      {"\"hq\"\".\"orders\"", "\"hq\"", "\"orders\""},  // the host's doubled closing quote
      {"\"hq\".\"orders\"", "\"hq\"", "\"orders\""},    // as a table's owner and name join
      {"SCOTT.\"emp\"", "SCOTT", "\"emp\""},
      {"LONELY", "", "LONELY"},
      {"A.B.C", "A", "B.C"},
      {"", "", ""},
  };
  for (const Split& s : splits) {
    CString owner, table;
    KcJovWorkbookImport::SplitTableName(s.text, owner, table);
    EXPECT_EQ(owner, s.owner) << s.text;
    EXPECT_EQ(table, s.table) << s.text;
  }
  EXPECT_TRUE(IsJovPrivilegeError("User SCOTT does not have the privilege to read BONUS"));
  EXPECT_FALSE(IsJovPrivilegeError("does not have the privilege"));  // only after the first character
  EXPECT_FALSE(IsJovPrivilegeError("Syntax error"));
}

// The importer whose progress the call-back watches: it cancels or stops
// the import at the item it is told.
KcJovWorkbookImport* g_watched = nullptr;
// Counts the item notifications of the current run and has to be set back to 0 before the next
// one. As the count is raised before it is compared, the first item is 1 and a g_interruptAt of 0
// never interrupts.
int g_items = 0;
int g_interruptAt = 0;
bool g_cancel = true;
// The importer takes a plain function, so what the call-back needs is kept in the globals above.
// Other notification codes are passed over, and so is a call while nothing is watched.
void InterruptingCallback(enumImpNotify code, void*) {
  if (code != IMPNOTIFY_ITEM || g_watched == nullptr) return;
  // Equality makes the call-back interrupt once in a run, not at the items that may follow.
  if (++g_items != g_interruptAt) return;
  if (g_cancel)
    g_watched->CancelImport();
  else
    g_watched->StopImport();
}

// One importer makes all the runs here. SetTablesList gives it a new table list for the cancelled
// and the stopped run, while the query list stays the workbook's, so its count of 2 carries over
// from the first run to the last.
TEST(JovImporter, TablesAndQueriesAreMadeOnceAndACancelOrStopEndsTheRun) {
  KcWorkbookJov workbook;
  workbook.SetDataSource("Sales");
  KcJovWorkbookImport importer(&InterruptingCallback, &workbook);
  KcWorkbookTableList tables;
  KcWorkbookQueryList* queries = workbook.GetQueriesList();
  // A query with the name of one about to be imported. The pointer is kept to show later that the
  // import writes into this object instead of replacing it.
  auto* old = new KcWorkbookQuery;
  old->SetOwner("SCOTT");
  old->SetName("Q1");
  old->SetText("select 0");
  queries->AddTail(old);
  importer.SetTablesList(&tables);
  importer.SetQueriesList(queries);
  g_watched = &importer;
  g_items = 0;
  g_interruptAt = 0;
  unsigned short status = 0;
  // Query names and query texts are parallel arrays: SCOTT.Q1 goes with "select 1" and HQ.Q2 with
  // "select 2". Of the four table names the second SCOTT.EMP is dropped, and the doubled quote of
  // "hq" comes out single.
  EXPECT_TRUE(importer.ImportJovItems(status, 1, Texts({"SCOTT.Q1", "HQ.Q2"}), Texts({"select 1", "select 2"}),
                                      Texts({"SCOTT.EMP", "\"hq\"\".\"orders\"", "SCOTT.EMP", "NOOWNER"}), "%",
                                      &workbook));
  EXPECT_EQ(status, 0);
  EXPECT_EQ(importer.GetShowCurrentOwners(), 1u);
  EXPECT_EQ(TableNames(tables), (std::vector<std::string>{"SCOTT.EMP", "\"hq\".\"orders\"", ".NOOWNER"}));
  ASSERT_EQ(queries->GetCount(), 2);
  EXPECT_EQ(queries->GetHead(), old) << "the namesake is refreshed, not doubled";
  EXPECT_EQ(old->GetText(), "select 1");
  EXPECT_EQ(old->GetDataSource(), "Sales");
  EXPECT_EQ(queries->GetTail()->GetOwnerDirect(), "HQ");
  EXPECT_EQ(queries->GetTail()->GetText(), "select 2");
  EXPECT_EQ(queries->GetTail()->GetWorkbook(), &workbook);

  // Columns: damaged descriptions and a second column of one name are left
  // out, the rest kept in order.
  KcWorkbookTable* emp = tables.FindTable("SCOTT", "EMP");
  ASSERT_NE(emp, nullptr);
  // The call answers false and still adds the two columns it could use, so its result does not
  // tell whether the table received columns. Of the two EMPNO descriptions the first wins: the
  // column stays INTEGER 4 and does not become CHAR 9.
  EXPECT_FALSE(importer.ImportJovColumns(status, Texts({"EMPNO__1__INTEGER__11__4__0__", "garbage__0__",
                                                         "ENAME__1__VARCHAR-YES__11__20__0__",
                                                         "EMPNO__1__CHAR__11__9"}),
                                         emp));
  EXPECT_EQ(ColumnLines(*emp), (std::vector<std::string>{"EMPNO INTEGER 4 required", "ENAME VARCHAR 20"}));
  EXPECT_EQ(emp->GetColumnList()->GetHead()->GetDataType()->GetTypeGroup(), DTG_INTEGER);

  // A cancel during the names: the run fails with 9 at the next name.
  KcWorkbookTableList cancelled;
  importer.SetTablesList(&cancelled);
  g_items = 0;
  // The cancel comes while A.T1 is being notified. That table is still kept, and the run ends
  // before A.T2 is added.
  g_interruptAt = 1;
  g_cancel = true;
  status = 0;
  EXPECT_FALSE(importer.ImportJovItems(status, 0, Texts({}), Texts({}), Texts({"A.T1", "A.T2", "A.T3"}), "%",
                                       &workbook));
  EXPECT_EQ(status, KcJovWorkbookImport::kResultCancelled);
  EXPECT_EQ(TableNames(cancelled), (std::vector<std::string>{"A.T1"}));
  // The importer is used again below, so the cancel is lifted first; otherwise the next run could
  // not show what a stop does by itself.
  importer.unCancelImport();

  // A stop: what was read is kept and the run counts as done.
  KcWorkbookTableList stopped;
  importer.SetTablesList(&stopped);
  g_items = 0;
  // The stop comes at the second of three tables: A.T1 and A.T2 are kept, A.T3 is not read. A.Q9
  // is missing as well, which shows that tables are read before queries.
  g_interruptAt = 2;
  g_cancel = false;
  status = 0;
  EXPECT_TRUE(importer.ImportJovItems(status, 0, Texts({"A.Q9"}), Texts({"select 9"}), Texts({"A.T1", "A.T2", "A.T3"}),
                                      "%", &workbook));
  EXPECT_EQ(status, KcJovWorkbookImport::kResultStopped);
  EXPECT_EQ(TableNames(stopped), (std::vector<std::string>{"A.T1", "A.T2"}));
  EXPECT_EQ(queries->GetCount(), 2) << "a stopped run reads no queries after its tables";
  importer.unStopImport();
  // The importer ends with this test, so the global must not go on pointing at it.
  g_watched = nullptr;
  // The tables imported into the three local lists are deleted by hand. The queries are left
  // alone, because they are in the workbook's own list.
  for (KcWorkbookTableList* list : {&tables, &cancelled, &stopped})
    while (!list->IsEmpty()) delete list->RemoveHead();
}

// The studio of one test with the scripted Jov server registered in its
// registry and a script of the test's own.
class JovCatalogueTest : public korbench_test::StudioDataTest {
 protected:
  // The order matters: COM has to be up before the server is registered, and the registration, the
  // two variables and the script are in place before the studio's own SetUp runs, so whatever it
  // starts finds the server ready.
  void SetUp() override {
    ASSERT_TRUE(SUCCEEDED(CoInitialize(nullptr)));
    ASSERT_EQ(CallServerExport("DllRegisterServer"), S_OK);
    setenv(kFakeJovScriptVariable, folder.File("jov.script").c_str(), 1);
    setenv(kFakeJovLogVariable, folder.File("jov.log").c_str(), 1);
    Script(kCatalogue);
    StudioDataTest::SetUp();
  }
  // Undoes SetUp backwards. The studio goes first, while COM and the script variables still exist,
  // so that objects it lets go of can still reach their server; then unused libraries are unloaded
  // and COM is closed.
  void TearDown() override {
    StudioDataTest::TearDown();
    unsetenv(kFakeJovScriptVariable);
    unsetenv(kFakeJovLogVariable);
    CoFreeUnusedLibraries();
    CoUninitialize();
  }
  // Loads the server library, calls the named export and unloads the library again. A missing
  // library gives CO_E_DLLNOTFOUND and a missing export E_FAIL, so SetUp's comparison with S_OK
  // catches both. KORVANE_BINARY_DIR has to be set in the environment.
  static HRESULT CallServerExport(const char* name) {
    const std::string path = std::string(std::getenv("KORVANE_BINARY_DIR")) + "/bin/libfakejovserver.so";
    HMODULE module = LoadLibraryA(path.c_str());
    if (module == nullptr) return CO_E_DLLNOTFOUND;
    auto function = reinterpret_cast<HRESULT (*)()>(GetProcAddress(module, name));
    // The export has to return before FreeLibrary, since its code is gone from then on.
    const HRESULT hr = function != nullptr ? function() : E_FAIL;
    FreeLibrary(module);
    return hr;
  }
  // Replaces the whole script, which is why tests that need more lines write kCatalogue again in
  // front of them. The temporary stream closes at the end of the statement, so the text is in the
  // file when the method returns.
  void Script(const std::string& text) { std::ofstream(folder.File("jov.script"), std::ios::trunc) << text; }
  // Reads the server's log afresh at each call, so it also shows calls made since the last look. A
  // log that does not exist yet gives an empty list.
  std::vector<std::string> Calls() {
    std::ifstream in(folder.File("jov.log"));
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
  }
  // Compares whole lines: a call logged with other arguments does not count.
  bool Called(const std::string& line) {
    const std::vector<std::string> calls = Calls();
    return std::find(calls.begin(), calls.end(), line) != calls.end();
  }
  // Opens the host data source Sales with its stored login.
  KcDbms* OpenSales(bool catalogue) {
    KcDbConnInfoJov info("Sales", "Sales", "SCOTT", "tiger", "");
    // The pool's connections log in with the stored login.
    info.SetConnectionString("DSN=Sales");
    // The options hold pointers to the connection info and, below, to the error text, so these
    // locals have to outlive the OpenDbms call.
    KcDbConnOpenOptionsJov options(&info);
    // The stored login has to suffice, as no prompt is allowed that could stop the test. It must
    // therefore match the login line of the script.
    options.tryStoredLogin = true;
    options.promptForLogin = false;
    // The flag is the opposite of the argument: tests that look at the connection's catalogue
    // workbook pass true and so clear it, while the wizard tests pass false.
    options.callerFlag = !catalogue;
    CString error;
    options.errorText = &error;
    KcDbms* dbms = App().OpenDbms(&options);
    if (dbms == nullptr) {
      std::string calls;
      for (const std::string& line : Calls()) calls += line + "\n";
      // Adds the server's calls to the error, since the text alone may not tell how far the
      // opening got. This failure does not end the test, so callers still have to check for null.
      ADD_FAILURE() << error.GetString() << "\n" << calls;
    }
    return dbms;
  }

  // Two tables of SCOTT with columns, one whose columns SCOTT may not read
  // between them, one table of another owner; an SQL query and a report.
  static constexpr const char* kCatalogue =
      "login Sales|SCOTT|tiger\n"
      "table SCOTT|EMP\ntable SCOTT|BONUS\ntable SCOTT|DEPT\ntable HQ|ORDERS\n"
      "query SCOTT|Q1|SQL|select ENAME from SCOTT.EMP\n"
      "query SCOTT|R1|REPORT|not a query\n"
      "refuse Select * from SCOTT.BONUS|User SCOTT does not have the privilege to read BONUS\n"
      "select Select * from SCOTT.EMP\ncolumn EMPNO|496|4\ncolumn ENAME|449|20\n"
      "select Select * from SCOTT.DEPT\ncolumn DEPTNO|496|4\ncolumn DNAME|452|14\n"
      "select Select * from HQ.ORDERS\ncolumn ID|496|4\n";
};

// Goes through the wizard's two kinds of import on one open connection. ImportTVSNames fills the
// list of available tables and the workbook's queries but leaves the workbook's tables empty;
// ImportTVSAll then puts the tables with their columns into the workbook.
TEST_F(JovCatalogueTest, TheWizardListsAndImportsTheHostsTablesAndQueriesWithoutTheRefusedOne) {
  KcDbms* dbms = OpenSales(false);
  ASSERT_NE(dbms, nullptr);
  auto* workbook = new KcWorkbookJov;
  KcImportWizard wizard("Import Workbook Wizard", workbook, nullptr, 0, nullptr, false);
  ASSERT_TRUE(wizard.UseOpenDbms(dbms));
  ASSERT_NE(wizard.GetJovDatabase(), nullptr);
  EXPECT_EQ(wizard.GetWorkbook()->GetDataSource(), "Sales");
  KcWorkbookImportTypes* types = wizard.ImportTypes();
  types->SetQueries(true);
  ASSERT_TRUE(wizard.ImportTVSNames());
  std::vector<std::string> available;
  for (POSITION position = wizard.AvailableTables().GetHeadPosition(); position != nullptr;) {
    const KcTableInfo* info = wizard.AvailableTables().GetNext(position);
    // An entry found by the names run has no workbook table behind it yet.
    EXPECT_EQ(info->GetTable(), nullptr);
    available.push_back(std::string(info->GetOwner()) + "." + info->GetName().GetString());
  }
  // BONUS was refused and dropped; DEPT after it was still read.
  EXPECT_EQ(available, (std::vector<std::string>{"SCOTT.EMP", "SCOTT.DEPT", "HQ.ORDERS"}));
  EXPECT_TRUE(Called("GetJovObjectList % % 256"));
  KcWorkbookQueryList* queries = static_cast<KcWorkbookJov*>(wizard.GetWorkbook())->GetQueriesList();
  ASSERT_EQ(queries->GetCount(), 1) << "the report is no SQL query";
  EXPECT_EQ(queries->GetHead()->GetName(), "Q1");
  EXPECT_EQ(queries->GetHead()->GetText(), "select ENAME from SCOTT.EMP");
  EXPECT_EQ(wizard.GetWorkbook()->GetTableList()->GetCount(), 0) << "names only";

  // The whole catalogue, as a refresh takes it.
  ASSERT_TRUE(wizard.ImportTVSAll());
  KcWorkbookTableList* tables = wizard.GetWorkbook()->GetTableList();
  EXPECT_EQ(TableNames(*tables), (std::vector<std::string>{"SCOTT.EMP", "SCOTT.DEPT", "HQ.ORDERS"}));
  ASSERT_NE(tables->FindTable("SCOTT", "EMP"), nullptr);
  EXPECT_EQ(ColumnLines(*tables->FindTable("SCOTT", "EMP")),
            (std::vector<std::string>{"EMPNO INTEGER 4 required", "ENAME VARCHAR 20"}));
  KcImportWizard::EndImportProgress();
}

TEST_F(JovCatalogueTest, TheCurrentOwnersOptionNarrowsTheHostsListsToTheLogin) {
  // Has to be written before the lists are asked for. The host then receives SCOTT, the owner of
  // the login, where the test above saw "%".
  App().WriteProfileInt("JovOptions", "ShowCurrentOwnersQueriesOnly", 1);
  KcDbms* dbms = OpenSales(false);
  ASSERT_NE(dbms, nullptr);
  KcImportWizard wizard("Import Workbook Wizard", new KcWorkbookJov, nullptr, 0, nullptr, false);
  ASSERT_TRUE(wizard.UseOpenDbms(dbms));
  wizard.ImportTypes()->SetQueries(true);
  ASSERT_TRUE(wizard.ImportTVSNames());
  EXPECT_TRUE(Called("GetJovObjectList SCOTT % 256"));
  EXPECT_TRUE(Called("GetJovObjectList SCOTT % 2048"));
  // Of the four tables in the script HQ.ORDERS falls to the owner filter and BONUS to the missing
  // privilege, which leaves EMP and DEPT.
  EXPECT_EQ(wizard.AvailableTables().GetCount(), 2);
  KcImportWizard::EndImportProgress();
}

// On the table page: moves every table to the import list, then asks for
// the import with the importer cancelled, reading what the page keeps.
struct CancelledTableImport : korvane::ModalResponder {
  KcImportWizard* wizard;
  // -1 means not read yet. The same value tells AnswerDialog whether it has already done its work.
  int before = -1, after = -1;
  bool cancelledFlag = false;
  int workbookTables = -1;
  explicit CancelledTableImport(KcImportWizard* moved) : wizard(moved) {}
  // Works inside the wizard's modal run, because the pages and their list controls exist only
  // then. The answer is Cancel in any case, so the wizard closes once the values are read.
  std::optional<korvane::DialogAnswer> AnswerDialog(const korvane::DialogQuery&) override {
    korvane::DialogAnswer answer;
    answer.button = IDCANCEL;
    KcImportWizardSelectItems* page = wizard->GetTablePage();
    // Does the steps once: after the first pass "before" is 0 or more, and a later question is
    // just answered with Cancel.
    if (before >= 0 || page == nullptr) return answer;
    wizard->SetActivePage(page);
    page->MoveToTarget(true);
    before = static_cast<int>(page->GetDlgItem(IDC_IW_TARGET_LIST)->SendMessage(LVM_GETITEMCOUNT));
    // The cancel is set before GoNext, so the import that GoNext asks for finds it already there
    // and does not depend on timing.
    wizard->GetImporter()->CancelImport();
    wizard->GoNext();
    after = static_cast<int>(page->GetDlgItem(IDC_IW_TARGET_LIST)->SendMessage(LVM_GETITEMCOUNT));
    // Read at once and from the wizard, which remembers the cancelled run; the importer's own flag
    // is already cleared again when the test looks at it after the dialog.
    cancelledFlag = wizard->IsImportCancelled();
    workbookTables = static_cast<int>(wizard->GetWorkbook()->GetTableList()->GetCount());
    return answer;
  }
  std::optional<int> AnswerMessageBox(const korvane::MessageBoxQuery&) override { return IDYES; }
};

TEST_F(JovCatalogueTest, ACancelledImportOfTheChosenTablesKeepsTheListsAndTheWorkbook) {
  KcDbms* dbms = OpenSales(false);
  ASSERT_NE(dbms, nullptr);
  KcImportWizard wizard("Import Workbook Wizard", new KcWorkbookJov, nullptr, 0, nullptr, false);
  ASSERT_TRUE(wizard.UseOpenDbms(dbms));
  // Without procedures the table page is the last one with a choice, so going on from it leads
  // straight to the import.
  wizard.ImportTypes()->SetProcedures(false);
  ASSERT_TRUE(wizard.ImportTVSNames());
  CancelledTableImport responder(&wizard);
  {
    korvane::ScopedModalResponder scope(responder);
    wizard.DoModal();
  }
  // Three of the script's four tables were moved, as BONUS never reached the list. The same count
  // after the cancel means that the chosen tables were not taken off the page.
  EXPECT_EQ(responder.before, 3);
  EXPECT_EQ(responder.after, 3) << "the user's choice stays";
  EXPECT_TRUE(responder.cancelledFlag);
  EXPECT_EQ(responder.workbookTables, 0);
  EXPECT_FALSE(wizard.GetImporter()->WasImportCancelled()) << "the next run starts clean";
  KcImportWizard::EndImportProgress();
}

TEST_F(JovCatalogueTest, AConnectionCatalogueIsReadFromTheHostAndKept) {
  // Written before the connection opens, because the host server is created from then on; the log
  // is checked for its name at the end.
  KcRegistry(HKEY_LOCAL_MACHINE).SetStringValue(kProductRegistryKey, "APIInterfaceName", "Jov");
  KcDbms* dbms = OpenSales(true);
  ASSERT_NE(dbms, nullptr);
  KcWorkbookTree& tree = *App().GetWorkbookTree();
  KcWorkbookBase* catalogue = dbms->GetCatalogWorkbookDirect();
  ASSERT_NE(catalogue, nullptr);
  const CString name = catalogue->GetDisplayName();
  // Has to hold before the cast to KcWorkbookJov further down, which checks nothing itself.
  ASSERT_EQ(catalogue->GetType(), WORKBOOK_JOV);
  // The catalogue is read after GetCatalogWorkbookDirect has returned, and the reading needs
  // messages to be handled, so the test pumps them until loading ends. Looking at the lists
  // earlier could find them half filled.
  ASSERT_TRUE(PumpUntil([&] { return !catalogue->IsLoading(); }));
  ASSERT_EQ(tree.FindWorkbook(name), catalogue) << "a host catalogue that was read stays in the tree";
  auto* jov = static_cast<KcWorkbookJov*>(catalogue);
  EXPECT_EQ(TableNames(*jov->GetTableList()), (std::vector<std::string>{"SCOTT.EMP", "SCOTT.DEPT", "HQ.ORDERS"}));
  ASSERT_EQ(jov->GetQueriesList()->GetCount(), 1);
  EXPECT_EQ(jov->GetQueriesList()->GetHead()->GetText(), "select ENAME from SCOTT.EMP");
  EXPECT_EQ(jov->GetDefaultDB(), "Jov");
  EXPECT_TRUE(Called("created JovWin.Interface"));
}

// Keeps the texts of the message boxes in the order they came and answers them with OK, so none of
// them waits for a user.
struct MessageRecorder : korvane::ModalResponder {
  std::vector<std::string> texts;
  std::optional<int> AnswerMessageBox(const korvane::MessageBoxQuery& box) override {
    texts.push_back(box.text);
    return IDOK;
  }
};

// The script makes one of the host's list calls fail. The text with SQL1224N is replaced by the
// longer message about connections, while another error is shown as the host wrote it.
TEST_F(JovCatalogueTest, AHostWithoutConnectionsLeftGives47238AndNoCatalogue) {
  struct Case {
    const char* error;
    const char* shown;
  } cases[] = {
      {"SQL1224N maximum number of connections reached",
       "The Jov server has reached its maximum number of connections. Please contact your database administrator."},
      {"Catalogue locked", "Catalogue locked"},
  };
  for (const Case& c : cases) {
    Script(std::string(kCatalogue) + "listerror 2048|" + c.error + "\n");
    MessageRecorder recorder;
    // Has to stay in force while messages are pumped below, since the box comes up during the
    // loading and not during OpenSales.
    korvane::ScopedModalResponder scope(recorder);
    KcDbms* dbms = OpenSales(true);
    ASSERT_NE(dbms, nullptr);
    KcWorkbookBase* catalogue = dbms->GetCatalogWorkbookDirect();
    ASSERT_NE(catalogue, nullptr);
    // The name is copied while the workbook is certainly there. A catalogue that fails leaves the
    // tree, so from here on it is looked up by name and the pointer is not used again.
    const CString name = catalogue->GetDisplayName();
    ASSERT_TRUE(PumpUntil([&] { return App().GetWorkbookTree()->FindWorkbook(name) == nullptr; })) << c.error;
    std::string shown;
    for (const std::string& text : recorder.texts) shown += text + "|";
    // Looks for the text anywhere among the boxes, so another message before or after it does no
    // harm.
    EXPECT_NE(std::find(recorder.texts.begin(), recorder.texts.end(), c.shown), recorder.texts.end()) << shown;
    // The next case needs a connection of its own that meets the new script. The manager lets go
    // of the DBMS before it is deleted, so it keeps no pointer to a deleted object.
    dbms->CloseDatabase(false);
    App().GetDbmsManager()->RemoveDbms(dbms);
    delete dbms;
  }
}

TEST_F(JovCatalogueTest, TheHostsDataSourcesAreListed) {
  Script(std::string(kCatalogue) + "datasource Sales\ndatasource Ledger\n");
  CStringArray names;
  // An entry from before the call shows that the names are appended: it stays at index 0, and the
  // host's two follow in the order of the script, unsorted.
  names.Add("kept");
  EXPECT_TRUE(GetHostDataSourceNames(names));
  ASSERT_EQ(names.GetSize(), 3);
  EXPECT_EQ(names[1], "Sales");
  EXPECT_EQ(names[2], "Ledger");
  // A method that answers a failure is no answer.
  Script(std::string(kCatalogue) + "datasource Sales\ndatasourcesfail\n");
  CStringArray failed;
  EXPECT_FALSE(GetHostDataSourceNames(failed));
  // The script names Sales before it fails, yet nothing of it reaches the caller's array.
  EXPECT_EQ(failed.GetSize(), 0);
  // Without a server nothing answers.
  RegDeleteKeyA(HKEY_CLASSES_ROOT, "JovWin.Interface\\CLSID");
  RegDeleteKeyA(HKEY_CLASSES_ROOT, "JovWin.Interface");
  RegDeleteKeyA(HKEY_CLASSES_ROOT, "TessaroTransvo.Interface\\CLSID");
  RegDeleteKeyA(HKEY_CLASSES_ROOT, "TessaroTransvo.Interface");
  CStringArray none;
  EXPECT_FALSE(GetHostDataSourceNames(none));
  EXPECT_EQ(none.GetSize(), 0);
}

// Answers the host-query dialog with its button, reading the name and text
// it proposes.
struct HostQueryAnswer : korvane::ModalResponder {
  int button = IDOK;
  std::string name, text;
  // The controls are read before the answer is returned, because the dialog's window is gone once
  // it has closed. A dialog with another template is left unanswered here.
  std::optional<korvane::DialogAnswer> AnswerDialog(const korvane::DialogQuery& dialog) override {
    if (dialog.templateId != IDD_INSERT_JOV_QUERY) return std::nullopt;
    char buffer[256] = {};
    ::GetDlgItemTextA(dialog.window, IDC_JOV_QUERY_NAME, buffer, sizeof buffer);
    name = buffer;
    ::GetDlgItemTextA(dialog.window, IDC_JOV_QUERY_TEXT, buffer, sizeof buffer);
    text = buffer;
    return korvane::DialogAnswer{{}, button};
  }
  std::optional<int> AnswerMessageBox(const korvane::MessageBoxQuery&) override { return IDOK; }
};

// A new query of the host method takes the first host query of the
// workbook: its name made an identifier, its "&" parameters turned into
// ":" ones, shown as SQL; Cancel makes nothing.
TEST(HostQueryInsert, ANewQueryTakesAHostQuerysNameAndText) {
  // Dots and hyphens become underscores and spaces are dropped, while a letter outside ASCII such
  // as "ß" stays.
  EXPECT_EQ(KcInsertJovIntoWorldTree::MakeQueryName("SCOTT.Sales by region-2"), "SCOTT_Salesbyregion_2");
  EXPECT_EQ(KcInsertJovIntoWorldTree::MakeQueryName("Straße"), "Straße");
  KcWorkbookJov host;
  host.SetDisplayName("host");
  // The first query has all that needs converting: an owner, spaces in its name and a "&"
  // parameter. The second is there to show that the dialog proposes the first one and not the
  // last.
  for (const auto& [owner, name, sql] : {std::tuple{"SCOTT", "Sales by region", "select * from t where a = &who"},
                                         std::tuple{"", "Other", "select 2"}}) {
    auto* query = new KcWorkbookQuery;
    query->SetOwner(owner);
    query->SetName(name);
    query->SetText(sql);
    query->SetWorkbook(&host);
    host.AddQuery(query);
  }
  KcProjectDoc document;
  HostQueryAnswer answer;
  korvane::ScopedModalResponder scope(answer);
  answer.button = IDCANCEL;
  // Commands are reference counted, so the test gives up its reference with Release and does not
  // delete them, also after a Do that failed.
  auto* cancelled = new KcInsertQueryCmd(&document, CString(), &host, KcInsertQueryCmd::JovQuery, false);
  EXPECT_FALSE(cancelled->Do());
  cancelled->Release();
  EXPECT_EQ(document.GetQueries()->GetCount(), 0);

  answer.button = IDOK;
  auto* inserted = new KcInsertQueryCmd(&document, CString(), &host, KcInsertQueryCmd::JovQuery, false);
  ASSERT_TRUE(inserted->Do());
  EXPECT_EQ(answer.name, "SCOTT_Salesbyregion");
  // The dialog still shows the host's "&who"; the query made from it has ":who". The conversion
  // therefore belongs to making the query and not to filling the dialog.
  EXPECT_EQ(answer.text, "select * from t where a = &who");
  EXPECT_EQ(inserted->GetView(), 2);
  KcQuery* made = document.FindQuery("SCOTT_Salesbyregion");
  ASSERT_NE(made, nullptr);
  CString sql;
  made->GetSqlText(sql);
  EXPECT_EQ(sql, "select * from t where a = :who");
  EXPECT_FALSE(made->HasValidDiagram());
  ASSERT_EQ(made->GetParameters()->GetCount(), 1);
  inserted->Release();
}

// On the data-sources sheet: turns to the host page, reads its list and
// box, chooses the data source named and checks the box, then OK.
struct HostPageAnswer : korvane::ModalResponder {
  KcDataSourcesPropertySheet* sheet;
  std::string choose;
  int pages = 0;
  std::string title;
  // Starts as true so that the false expected later can only come from reading the box.
  bool boxBefore = true;
  explicit HostPageAnswer(KcDataSourcesPropertySheet* shown) : sheet(shown) {}
  std::optional<korvane::DialogAnswer> AnswerDialog(const korvane::DialogQuery&) override {
    pages = sheet->GetPageCount();
    korvane::DialogAnswer answer;
    answer.button = IDOK;
    // With a single page there is no host page to read. The sheet is then closed with OK, and the
    // page count is all that is recorded.
    if (pages < 2) return answer;
    // A property page gets its window when it is first activated, so this has to come before its
    // controls are looked up.
    sheet->SetActivePage(1);
    CPropertyPage* page = sheet->GetActivePage();
    char text[64] = {};
    ::GetWindowTextA(page->GetSafeHwnd(), text, sizeof text);
    TCITEMA item = {};
    item.mask = TCIF_TEXT;
    char tab[64] = {};
    // TCM_GETITEM copies the tab's text into a buffer of the caller, so both the pointer and the
    // size must be set before the message is sent.
    item.pszText = tab;
    item.cchTextMax = sizeof tab;
    ::SendMessageA(sheet->GetTabControl()->GetSafeHwnd(), TCM_GETITEMA, 1, reinterpret_cast<LPARAM>(&item));
    title = tab;
    boxBefore = ::IsDlgButtonChecked(page->GetSafeHwnd(), IDC_JOV_CURRENT_OWNER_ONLY) == BST_CHECKED;
    const HWND list = ::GetDlgItem(page->GetSafeHwnd(), IDC_JOV_DATA_SOURCES);
    // The start index -1 searches the list from the top. A name that isn't found gives LB_ERR,
    // also -1, and selecting that clears the selection, so the sheet could not return the chosen
    // name by accident.
    const LRESULT found = ::SendMessageA(list, LB_FINDSTRINGEXACT, static_cast<WPARAM>(-1),
                                         reinterpret_cast<LPARAM>(choose.c_str()));
    ::SendMessageA(list, LB_SETCURSEL, static_cast<WPARAM>(found), 0);
    ::CheckDlgButton(page->GetSafeHwnd(), IDC_JOV_CURRENT_OWNER_ONLY, BST_CHECKED);
    return answer;
  }
};

TEST_F(JovCatalogueTest, TheDataSourcesSheetOffersTheHostsDataSourcesAndKeepsTheOwnerChoice) {
  Script(std::string(kCatalogue) + "datasource Sales\ndatasource Ledger\n");
  KcDataSourcesPropertySheet sheet(IDS_DATA_SOURCES_TITLE, "Sales", nullptr);
  ASSERT_TRUE(sheet.HasHostPage());
  HostPageAnswer answer(&sheet);
  answer.choose = "Ledger";
  {
    korvane::ScopedModalResponder scope(answer);
    EXPECT_EQ(sheet.DoModal(), IDOK);
  }
  EXPECT_EQ(answer.pages, 2);
  EXPECT_EQ(answer.title, "Jov");
  EXPECT_FALSE(answer.boxBefore);
  EXPECT_EQ(sheet.GetKind(), 1);
  EXPECT_EQ(sheet.GetDataSource(), "Ledger");
  // OK writes the checked box to the same profile value that narrows the host's lists to the
  // login's owner.
  EXPECT_EQ(App().GetProfileInt("JovOptions", "ShowCurrentOwnersQueriesOnly", 0), 1);

  // Without the host's server the sheet has only its ODBC page.
  for (const char* progId : {"JovWin.Interface", "TessaroTransvo.Interface"}) {
    RegDeleteKeyA(HKEY_CLASSES_ROOT, (std::string(progId) + "\\CLSID").c_str());
    RegDeleteKeyA(HKEY_CLASSES_ROOT, progId);
  }
  // A new sheet is made after the server's keys are gone, as the first one was built while they
  // were still there.
  KcDataSourcesPropertySheet odbcOnly(IDS_DATA_SOURCES_TITLE, "", nullptr);
  EXPECT_FALSE(odbcOnly.HasHostPage());
  EXPECT_EQ(odbcOnly.GetPageCount(), 1);
}

// Reads the data-source box of the Edit Connections dialog and cancels it.
struct DataSourceBoxReader : korvane::ModalResponder {
  std::vector<std::string> entries;
  // Copies the entries while the dialog is open, then closes it with Cancel so that the connection
  // stays as it was. Other dialogs are left unanswered.
  std::optional<korvane::DialogAnswer> AnswerDialog(const korvane::DialogQuery& dialog) override {
    if (dialog.templateId != IDD_EDIT_CONNECTIONS) return std::nullopt;
    const HWND box = ::GetDlgItem(dialog.window, IDC_EC_DATA_SOURCE);
    const auto count = static_cast<int>(::SendMessageA(box, CB_GETCOUNT, 0, 0));
    for (int n = 0; n < count; ++n) {
      char buffer[256] = {};
      ::SendMessageA(box, CB_GETLBTEXT, static_cast<WPARAM>(n), reinterpret_cast<LPARAM>(buffer));
      entries.emplace_back(buffer);
    }
    return korvane::DialogAnswer{{}, IDCANCEL};
  }
  std::optional<int> AnswerMessageBox(const korvane::MessageBoxQuery&) override { return IDOK; }
};

// A host connection in Edit Connections is offered the host server's data
// sources (the box sorts them), and its own one marked missing when the
// server has it no more.
TEST_F(JovCatalogueTest, EditConnectionsOffersAHostConnectionTheHostsDataSources) {
  Script(std::string(kCatalogue) + "datasource Sales\ndatasource Ledger\n");
  // The script lists Sales before Ledger, but the sorted box shows Ledger first. "Gone" is not on
  // the server, so its marked entry is added to the two, and "<" sorts it ahead of the letters.
  for (const auto& [source, expected] :
       {std::pair{"Ledger", std::vector<std::string>{"Ledger", "Sales"}},
        std::pair{"Gone", std::vector<std::string>{"<<Gone>> not found", "Ledger", "Sales"}}}) {
    KcProjectDoc world;
    world.AddConnInfo(new KcDbConnInfoJov("Host", source, "", "", ""));
    auto* query = new KcQuery("Q");
    query->SetConnectionName("Host");
    ASSERT_TRUE(world.AddQuery(query));
    // Gives up the test's own reference; the query lives on in the project document that took it.
    query->Release();
    DataSourceBoxReader reader;
    korvane::ScopedModalResponder scope(reader);
    KcEditConnections dialog(nullptr, world.GetConnections(), &world, "Host");
    EXPECT_EQ(dialog.DoModal(), IDCANCEL);
    EXPECT_EQ(reader.entries, expected) << source;
  }
}

}  // namespace KORVANE_FILE_NAMESPACE
