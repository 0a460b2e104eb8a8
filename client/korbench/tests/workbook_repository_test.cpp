// Workbook documents kept in a database's repository (SQLite, and
// PostgreSQL on a server the suite starts): a save writes the record
// without its password and is refused for a name that could not be read
// back; a load enters the workbook into the tree as a document of its own;
// a missing or damaged record is reported and leaves no document.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "client/korbench/query/dbms.h"
#include "client/korbench/shell/korbench_app.h"
#include "client/korbench/tests/project_test_support.h"
#include "client/korbench/tests/studio_data_support.h"
#include "client/korbench/workbook/workbook_document.h"
#include "client/korbench/workbook/workbook_manager.h"
#include "client/korbench/workbook/workbook_tree.h"
#include "common/dblink/schema_mgr.h"
#include "datapak/blob.h"
#include "datapak/temp_file.h"
#include "platform/afx/dialogs/file_dialog.h"
#include "platform/afx/mem_file.h"
#include "platform/odbc/tests/postgres_harness.h"
#include "workbook/workbook.h"

namespace KORVANE_FILE_NAMESPACE {

using korbench_test::ScriptedAnswers;

// A studio whose message boxes and dialogs are answered and recorded.
class WorkbookDocuments : public korbench_test::StudioDataTest {
 protected:
  WorkbookDocuments() : m_scope(answers), m_tempBefore(KcTempFile::GetInstance()->GetTempFilePath()) {}
  void SetUp() override {
    StudioDataTest::SetUp();
    if (App().FindWorkbookDocTemplate() == nullptr) App().AddDocTemplate(new KcWorkbookDocTemplate);
    std::filesystem::create_directories(folder.File("tmp"));
    // Blobs are files of the test's own folder while it runs.
    KcTempFile::GetInstance()->SetTempFilePath((folder.Path() + "/tmp/").c_str());
  }
  void TearDown() override {
    StudioDataTest::TearDown();
    KcTempFile::GetInstance()->SetTempFilePath(m_tempBefore);
  }
  KcWorkbookDocTemplate& Template() { return *dynamic_cast<KcWorkbookDocTemplate*>(App().FindWorkbookDocTemplate()); }
  int DocumentCount() {
    int count = 0;
    for (POSITION position = Template().GetFirstDocPosition(); position != nullptr; ++count)
      Template().GetNextDoc(position);
    return count;
  }

  ScriptedAnswers answers;

 private:
  korvane::ScopedModalResponder m_scope;
  CString m_tempBefore;
};

class WorkbookRepository : public WorkbookDocuments, public ::testing::WithParamInterface<KeDBMSType> {
 protected:
  static void TearDownTestSuite() {
    delete s_server;
    s_server = nullptr;
  }
  // The repository database, open, with no workbook table yet.
  KcDbms* OpenRepository() {
    const std::string dsn = OwnDsn(GetParam() == SQLITE ? "WbRepoLite" : "WbRepoPg");
    if (GetParam() == SQLITE) {
      AddSqlite(dsn, false);
    } else {
      if (s_server == nullptr) {
        s_server = new korvane::test::PostgresServer;
        if (!s_server->Start()) s_error = s_server->Error();
      }
      if (!s_error.empty()) return nullptr;
      AddDataSource(false, dsn, korvane::test::ScopedOdbcConfig::kPostgresDriver,
                    s_server->SocketDataSource(korvane::test::ScopedOdbcConfig::kPostgresDriver));
    }
    KcDbms* database = Open(dsn, false);
    if (database == nullptr) return nullptr;
    KcSchemaMgr schema(database->GetDbMgr());
    // The PostgreSQL server is shared by the suite's tests.
    if (schema.IsTableInstalled(KORWORKBOOKS2)) schema.DropTable(KORWORKBOOKS2, nullptr);
    return database;
  }
  // The record kept under the name, read back; null when there is none.
  static KcWorkbookBase* StoredRecord(KcDbms* database, const char* name) {
    KcSchemaMgr schema(database->GetDbMgr());
    KcBlob* blob = nullptr;
    CString error;
    CString bytes;
    if (!schema.GetWorkbook(name, &blob, &error)) return nullptr;
    const bool read = blob->GetFileContents(bytes, &error);
    blob->Release();
    if (!read) return nullptr;
    CMemFile file(reinterpret_cast<BYTE*>(const_cast<char*>(LPCTSTR(bytes))), static_cast<UINT>(bytes.GetLength()));
    return KcWorkbookTree::ReadWorkbookRecord(file);
  }

  static korvane::test::PostgresServer* s_server;
  static std::string s_error;
};

korvane::test::PostgresServer* WorkbookRepository::s_server = nullptr;
std::string WorkbookRepository::s_error;

TEST_P(WorkbookRepository, AWorkbookIsSavedToAndLoadedFromTheRepository) {
  KcDbms* database = OpenRepository();
  ASSERT_TRUE(s_error.empty()) << s_error;
  ASSERT_NE(database, nullptr);

  // A workbook file with a login password, opened as a document.
  KcWorkbook source;
  source.SetDataSource("KvSales");
  source.SetPassword("secret");
  auto* table = new KcWorkbookTable;
  table->SetName("orders");
  source.AddTable(table);
  const std::string path = folder.File("sales.kwb");
  ASSERT_TRUE(KcWorkbookTree::WriteWorkbookFile(&source, path.c_str()));
  auto* document = dynamic_cast<KcWorkbookDocument*>(Template().OpenDocumentFile(path.c_str()));
  ASSERT_NE(document, nullptr);
  KcWorkbookBase* workbook = document->GetWorkbook();
  static_cast<KcWorkbookCatalog*>(workbook)->SetPassword("secret");

  // A name that could never be read back: refused before anything is
  // written, the workbook keeps its name.
  EXPECT_FALSE(document->SaveWorkbookToDatabase("sales#2", database));
  ASSERT_EQ(answers.boxes.size(), 1u);
  EXPECT_NE(answers.boxes[0].find("\"sales#2\" is not a valid workbook name"), std::string::npos) << answers.boxes[0];
  EXPECT_FALSE(KcSchemaMgr(database->GetDbMgr()).IsTableInstalled(KORWORKBOOKS2)) << "nothing was written";
  EXPECT_EQ(workbook->GetDisplayName(), "sales");
  EXPECT_FALSE(document->IsStoredInDatabase());

  // The save makes the workbook table (the question answered OK) and
  // stores the record without the password.
  App().GetWorkbookTree()->MarkWorkbookModified(workbook);
  ASSERT_TRUE(document->SaveWorkbookToDatabase("Sales", database));
  EXPECT_TRUE(document->IsStoredInDatabase());
  EXPECT_FALSE(document->IsModified());
  EXPECT_EQ(document->GetLastHint(), KcWorkbookDocument::kHintSaved);
  EXPECT_EQ(document->GetTitle(), "Sales");
  EXPECT_EQ(static_cast<KcWorkbookCatalog*>(workbook)->GetPassword(), "secret") << "the login stays in memory";
  {
    std::unique_ptr<KcWorkbookBase> stored(StoredRecord(database, "Sales"));
    ASSERT_NE(stored, nullptr);
    EXPECT_EQ(static_cast<KcWorkbook*>(stored.get())->GetTableCount(), 1);
    EXPECT_EQ(static_cast<KcWorkbookCatalog*>(stored.get())->GetPassword(), "");
  }
  // A later Save of a changed repository workbook updates its row.
  auto* added = new KcWorkbookTable;
  added->SetName("customers");
  static_cast<KcWorkbook*>(workbook)->AddTable(added);
  App().GetWorkbookTree()->MarkWorkbookModified(workbook);
  ASSERT_TRUE(document->DoFileSave());
  {
    std::unique_ptr<KcWorkbookBase> stored(StoredRecord(database, "Sales"));
    ASSERT_NE(stored, nullptr);
    EXPECT_EQ(static_cast<KcWorkbook*>(stored.get())->GetTableCount(), 2);
  }
  document->OnCloseDocument();
  EXPECT_EQ(DocumentCount(), 0);

  // Loaded back: a document of its own, current in the tree and the
  // manager, found again instead of loaded twice.
  answers.boxes.clear();
  KcWorkbookDocument* loaded = Template().OpenWorkbookFromDatabase("Sales", database);
  ASSERT_NE(loaded, nullptr);
  EXPECT_TRUE(answers.boxes.empty());
  ASSERT_NE(loaded->GetWorkbook(), nullptr);
  EXPECT_EQ(loaded->GetWorkbook()->GetDisplayName(), "Sales");
  EXPECT_TRUE(loaded->GetWorkbook()->GetSavedInDatabase());
  EXPECT_TRUE(loaded->IsStoredInDatabase());
  EXPECT_FALSE(loaded->IsModified());
  EXPECT_EQ(loaded->GetLastHint(), KcWorkbookDocument::kHintNewOrLoaded);
  EXPECT_EQ(static_cast<KcWorkbook*>(loaded->GetWorkbook())->GetTableCount(), 2);
  EXPECT_EQ(App().GetWorkbookManager()->GetCurrentWorkbook(), loaded->GetWorkbook());
  EXPECT_NE(App().GetWorkbookTree()->FindWorkbookItem(loaded->GetWorkbook()), nullptr);
  EXPECT_EQ(Template().OpenWorkbookFromDatabase("Sales", database), loaded);
  EXPECT_EQ(DocumentCount(), 1);
  EXPECT_EQ(loaded->GetFrameTitleName().Find("Sales ("), 0) << loaded->GetFrameTitleName().GetString();

  // A name the repository does not hold, and a bad name: one message each,
  // no document left.
  EXPECT_EQ(Template().OpenWorkbookFromDatabase("Missing", database), nullptr);
  EXPECT_EQ(Template().OpenWorkbookFromDatabase("a;b", database), nullptr);
  EXPECT_EQ(DocumentCount(), 1);
  ASSERT_EQ(answers.boxes.size(), 2u);
  EXPECT_NE(answers.boxes[0].find("Missing"), std::string::npos) << answers.boxes[0];
  EXPECT_NE(answers.boxes[1].find("\"a;b\" is not a valid workbook name"), std::string::npos) << answers.boxes[1];

  // Damaged bytes under a good name: 51930, the open workbook untouched.
  answers.boxes.clear();
  KcWorkbookDocument* empty = Template().CreateEmptyDocument();
  ASSERT_NE(empty, nullptr);
  EXPECT_FALSE(empty->LoadWorkbookFromBytes("Broken", CString("\x00\x02\x10\x00", 4)));
  EXPECT_EQ(answers.boxes, std::vector<std::string>{
                               "The workbook file \"Broken\" is damaged or is not a Korvane workbook."});
  EXPECT_EQ(empty->GetWorkbook(), nullptr);
  empty->OnCloseDocument();
  loaded->OnCloseDocument();
}

INSTANTIATE_TEST_SUITE_P(Dbms, WorkbookRepository, ::testing::Values(SQLITE, POSTGRESQL),
                         [](const ::testing::TestParamInfo<KeDBMSType>& info) {
                           return info.param == SQLITE ? "SQLite" : "PostgreSQL";
                         });

// New workbook documents take the next free number after "Workbook"; an
// open workbook of that name in another letter case counts as taken.
TEST_F(WorkbookDocuments, NewWorkbooksAreNumberedPastTheOpenOnes) {
  std::vector<std::string> titles;
  KcWorkbookDocument* first = Template().CreateEmptyDocument();
  ASSERT_NE(first, nullptr);
  titles.emplace_back(first->GetTitle());
  EXPECT_EQ(first->GetLastHint(), KcWorkbookDocument::kHintNewOrLoaded);
  auto* named = new KcWorkbook;
  named->SetDisplayName("Workbook1");
  first->SetWorkbook(named);
  App().GetWorkbookTree()->AddWorkbook(named, false, false);
  auto* other = new KcWorkbook;
  other->SetDisplayName("WORKBOOK2");
  App().GetWorkbookTree()->AddWorkbook(other, false, false);
  KcWorkbookDocument* second = Template().CreateEmptyDocument();
  ASSERT_NE(second, nullptr);
  titles.emplace_back(second->GetTitle());
  EXPECT_EQ(titles, (std::vector<std::string>{"Workbook1", "Workbook3"}));
  second->OnCloseDocument();
  first->OnCloseDocument();
}

// Save of a workbook whose file vanished or is read-only asks for a new
// file; closing a changed one asks first (Cancel keeps it open, No leaves
// the file as it was, Yes saves).
TEST_F(WorkbookDocuments, AVanishedOrReadOnlyFileAsksForANewOneAndAChangedWorkbookAsksBeforeClosing) {
  KcWorkbook source;
  const std::string path = folder.File("gone.kwb");
  ASSERT_TRUE(KcWorkbookTree::WriteWorkbookFile(&source, path.c_str()));
  auto* document = dynamic_cast<KcWorkbookDocument*>(Template().OpenDocumentFile(path.c_str()));
  ASSERT_NE(document, nullptr);
  EXPECT_EQ(document->GetLastHint(), KcWorkbookDocument::kHintOpened);
  std::filesystem::remove(path);
  App().GetWorkbookTree()->MarkWorkbookModified(document->GetWorkbook());

  const std::string moved = folder.File("moved.kwb");
  answers.dialogAnswers = {korvane::DialogAnswer{{korvane::DialogControlValue::Text(edt1, moved)}, IDOK}};
  ASSERT_TRUE(document->DoFileSave());
  EXPECT_EQ(answers.dialogs.size(), 1u) << "the save dialog";
  EXPECT_TRUE(std::filesystem::exists(moved));
  EXPECT_FALSE(std::filesystem::exists(path));
  EXPECT_EQ(document->GetWorkbook()->GetDisplayName(), "moved");
  EXPECT_EQ(document->GetWorkbook()->GetFileName(), moved.c_str());
  EXPECT_EQ(document->GetLastHint(), KcWorkbookDocument::kHintSaved);
  EXPECT_FALSE(document->IsModified());

  // Read-only: the dialog again; cancelled, nothing saved.
  std::filesystem::permissions(moved, std::filesystem::perms::owner_read);
  App().GetWorkbookTree()->MarkWorkbookModified(document->GetWorkbook());
  answers.dialogAnswers = {korvane::DialogAnswer{{}, IDCANCEL}};
  EXPECT_FALSE(document->DoFileSave());
  EXPECT_EQ(answers.dialogs.size(), 2u);
  EXPECT_TRUE(document->IsModified());
  std::filesystem::permissions(moved, std::filesystem::perms::owner_read | std::filesystem::perms::owner_write);

  const auto size = std::filesystem::file_size(moved);
  answers.boxes.clear();
  answers.boxButtons = {IDCANCEL, IDNO};
  EXPECT_FALSE(document->SaveModified());
  EXPECT_TRUE(document->SaveModified());
  EXPECT_EQ(answers.boxes, (std::vector<std::string>{"Do you want to save the changes to the workbook moved?",
                                                     "Do you want to save the changes to the workbook moved?"}));
  EXPECT_TRUE(document->IsModified()) << "No keeps the change unsaved";
  auto* table = new KcWorkbookTable;
  table->SetName("t");
  static_cast<KcWorkbook*>(document->GetWorkbook())->AddTable(table);
  answers.boxButtons = {IDYES};
  EXPECT_TRUE(document->SaveModified());
  EXPECT_GT(std::filesystem::file_size(moved), size) << "Yes saved";
  EXPECT_FALSE(document->IsModified());
  EXPECT_TRUE(document->SaveModified()) << "nothing to ask";
  EXPECT_EQ(answers.boxes.size(), 3u);
  document->OnCloseDocument();
}

}  // namespace KORVANE_FILE_NAMESPACE
