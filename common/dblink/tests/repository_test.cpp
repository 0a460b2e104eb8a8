// The repository: the schema file's reading rules, and the repository
// manager with its operations on SQLite and PostgreSQL (a server of the
// test's own), through a connection manager and through kvrepo.
#include "common/dblink/schema_mgr.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <random>
#include <sstream>

#include "common/dblink/db_conn_open_options.h"
#include "common/dblink/db_mgr.h"
#include "common/dblink/project_list.h"
#include "common/dblink/tests/data_source_fixture.h"
#include "common/dblink/tests/run_program.h"
#include "datapak/blob.h"
#include "datapak/row.h"
#include "datapak/temp_file.h"
#include "platform/kernel/tests/scoped_test_folder.h"
#include "platform/odbc/tests/postgres_harness.h"

namespace KORVANE_FILE_NAMESPACE {

using korvane::test::DataSourceTest;
using korvane::test::PostgresServer;
using korvane::test::ScopedOdbcConfig;
using korvane::test::ScopedTestFolder;

// Copies the strings so that they can be compared with a vector. A null list gives an empty
// vector, so an expected {} accepts both "no list" and "an empty list". The strings stay the
// list's own.
std::vector<std::string> Texts(const KcStringDLP* list) {
  std::vector<std::string> texts;
  if (list == nullptr) return texts;
  for (POSITION position = list->GetHeadPosition(); position != nullptr;) texts.emplace_back(*list->GetNext(position));
  return texts;
}

class SchemaFileTest : public ::testing::Test {
 protected:
  // The temporary stream is closed at the end of its statement, so the text is on disk before the
  // path is returned. Each call overwrites the same schema.ini, so a path from an earlier call
  // then leads to the new text.
  CString Write(const std::string& text) {
    const std::string path = folder.File("schema.ini");
    std::ofstream(path, std::ios::trunc) << text;
    return path.c_str();
  }
  ScopedTestFolder folder;
};

TEST_F(SchemaFileTest, StatementsJoinTheirLinesAndStopAtTheFirstGap) {
  // Each section has its gap in another place: S goes from SQL2 to SQL4 and has a PostSQL2_1
  // without a PostSQL1_1, T has an empty second line, and U begins with statement 2. Whatever
  // follows a gap must not appear in the results.
  const CString file = Write(
      "[S]\n"
      "PreSQL1_1=create temp\nPreSQL1_2=  table x  \nPreSQL2_1=insert\n"
      "PostSQL2_1=never read\n"
      "SQL1=select a\nSQL2=from t\nSQL4=not read\n"
      "[T]\nPreSQL1_1=one\nPreSQL1_2=\nPreSQL1_3=not read\n"
      "[U]\nPreSQL2_1=no first statement\n");
  // With several set, the keys carry two numbers, statement and line: PreSQL1_1 and PreSQL1_2 are
  // trimmed and joined with one blank to "create temp table x", and PreSQL2_1 starts the next
  // statement. Without it there is one number, and SQL1 and SQL2 are the lines of one statement.
  struct Case {
    const char* section;
    const char* prefix;
    bool several;
    std::vector<std::string> statements;
  } cases[] = {
      {"S", "PreSQL", true, {"create temp table x", "insert"}},
      {"S", "SQL", false, {"select a from t"}},
      {"S", "PostSQL", true, {}},
      {"s", "sql", false, {"select a from t"}},  // names compare without regard to case
      {"T", "PreSQL", true, {"one"}},
      {"U", "PreSQL", true, {}},
      {"Missing", "SQL", false, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.section) + " " + c.prefix);
    std::unique_ptr<KcStringDLP> list(KcSchemaMgr::GetSQLCommandsFromINI(file, c.section, c.prefix, c.several));
    EXPECT_EQ(c.statements, Texts(list.get()));
    // The strings are deleted one by one as they leave the list; the unique_ptr then deletes the
    // list itself.
    if (list != nullptr)
      while (!list->IsEmpty()) delete list->RemoveHead();
  }
}

TEST_F(SchemaFileTest, TablesWithStatementsAreDescribedAndMarkerCountsAreChecked) {
  CString error;
  // An empty file is a valid schema that describes no table, so the result is an empty list. Null
  // is kept for a file that is refused or cannot be read, as the end of this test shows.
  std::unique_ptr<KcSchemaInfoList> empty(KcSchemaMgr::ReadSchemaFile(Write(""), SQLITE, error));
  ASSERT_NE(nullptr, empty) << error;
  EXPECT_TRUE(empty->IsEmpty());

  // The EXISTS_IN statement holds two question marks, but the second is quoted text, so it counts
  // as one marker and the file is accepted.
  std::unique_ptr<KcSchemaInfoList> list(KcSchemaMgr::ReadSchemaFile(
      Write("[KORPROJECTS2]\nOwner=repo\nName=Projects\n"
            "[KORWORKBOOKS2]\nName=onlyatablesection\n"
            "[EXISTS_IN_KORPROJECTS2]\nSQL1=select count(*) from p where k = ? and n <> '?'\n"
            "[DELETE_FROM_KORPROJECTS2]\nPreSQL1_1=begin work;\nSQL1=delete from p where k = ?\n"),
      POSTGRESQL, error));
  ASSERT_NE(nullptr, list) << error;
  EXPECT_EQ(POSTGRESQL, list->GetDBMSType());
  // KORWORKBOOKS2 has a section with its name but no section with a statement, so it gets no entry
  // and KORPROJECTS2 is the only one.
  ASSERT_EQ(1, list->GetCount());
  const KcSchemaInfo* projects = list->Find(KORPROJECTS2);
  ASSERT_NE(nullptr, projects);
  // The same entry is found by the table's constant and by the Name of its section, here written
  // in another case.
  EXPECT_EQ(projects, list->Find(CString("PROJECTS")));
  EXPECT_EQ("repo", projects->GetOwner());
  EXPECT_EQ((std::vector<std::string>{"begin work;"}),
            Texts(projects->Find(DELETE_FROM, PRESQL)->GetCommands()));
  // A kind of statement the section does not have is null, not an empty command list, so callers
  // must test the result before asking for its commands.
  EXPECT_EQ(nullptr, projects->Find(DELETE_FROM, POSTSQL));
  EXPECT_EQ(nullptr, list->Find(KORWORKBOOKS2));

  // A statement whose markers do not match its operation's values is refused.
  std::unique_ptr<KcSchemaInfoList> refused(KcSchemaMgr::ReadSchemaFile(
      Write("[RENAME_KORPROJECTS2]\nSQL1=update p set n = ?, k = ? where k = 'x'\n"), SQLITE, error));
  // Two markers stand outside quotes, since the old key is written as the literal 'x'. One bad
  // statement refuses the whole file: the result is null, and the error names the section to look
  // at.
  EXPECT_EQ(nullptr, refused);
  EXPECT_NE(-1, error.Find("[RENAME_KORPROJECTS2]")) << error;

  EXPECT_EQ(nullptr, KcSchemaMgr::ReadSchemaFile(folder.File("missing.ini").c_str(), SQLITE, error));
  EXPECT_NE(-1, error.Find("missing.ini")) << error;
}

// The cases cover each place where a question mark is only text. A line comment ends at its line
// break, so in the third case the mark on the next line counts. In 'it''s' the doubled quote does
// not end the string, and the mark after it counts too.
TEST(SchemaMarkers, CountsOutsideQuotesAndComments) {
  struct Case {
    const char* sql;
    int markers;
  } cases[] = {
      {"select ? , ?", 2},
      {"select '?', \"a?\" from t where x = ?", 1},
      {"select 1 -- ?\n, ?", 1},
      {"select /* ? */ ?", 1},
      {"select 'it''s' , ?", 1},
  };
  for (const Case& c : cases) EXPECT_EQ(c.markers, KcSchemaMgr::CountMarkers(c.sql)) << c.sql;
}

TEST(SchemaManager, WithoutAConnectionNothingIsKnownAndSqlTextModeNeedsNone) {
  // The cast picks the constructor that takes a CDatabase; the repository tests below build the
  // manager from a KcDbMgr instead.
  KcSchemaMgr none(static_cast<CDatabase*>(nullptr));
  EXPECT_FALSE(none.IsOpen());
  KeDBMSType type = GENERIC;
  EXPECT_FALSE(none.GetDbmsType(type));
  CString error;
  EXPECT_FALSE(none.ExecStatement("select 1", &error));
  EXPECT_FALSE(none.CreateTable(KORPROJECTS2, &error));
  // Creating a table needs the schema of a known DBMS, so it stops at this message before any SQL
  // is run.
  EXPECT_EQ("Failed to determine or recognize database for current connection", error);

  CString sql;
  KcSqlParams params;
  // In text mode the operations write their statement to sql and their values to params instead of
  // running them. The DBMS is given by the caller, so it is known although nothing is open.
  KcSchemaMgr text(&sql, SQLITE, &params);
  EXPECT_FALSE(text.IsOpen());
  EXPECT_TRUE(text.GetDbmsType(type));
  EXPECT_EQ(SQLITE, type);
  // Text mode only covers operations that can be expressed as a statement. Running given SQL still
  // needs a connection and fails.
  EXPECT_FALSE(text.ExecStatement("select 1", &error));
  // No blob is read in this mode, so the place for it may be null. The lookup goes by the
  // lower-case key, which is why MyProj is bound as 'myproj'.
  ASSERT_TRUE(text.GetProject("MyProj", nullptr, &error)) << error;
  EXPECT_EQ(1, KcSchemaMgr::CountMarkers(sql));
  ASSERT_EQ(1, params.GetCount());
  EXPECT_EQ("'myproj'", params.Describe(0));
  const CString description = "it's";
  ASSERT_TRUE(text.InsertProject("MyProj", &description, nullptr, &error));
  // Each operation starts its values afresh: after the one value of GetProject the count is 4, not
  // 5. The name is bound as given at index 0 and the description at index 2, shown with its quote
  // doubled.
  EXPECT_EQ(4, params.GetCount());
  EXPECT_EQ("'MyProj'", params.Describe(0));
  EXPECT_EQ("'it''s'", params.Describe(2));
  ASSERT_TRUE(text.InsertProject("MyProj", nullptr, nullptr, &error));
  // A null description is bound as NULL, which differs from an empty text.
  EXPECT_EQ("NULL", params.Describe(2));
  KcDBProjectDLP list;
  // A list can only be filled from rows, and text mode has none to give.
  EXPECT_FALSE(text.GetProjectList(&list, &error));
}

// A process reads a DBMS's schema file once, whichever of its managers
// asks first, and looks for it again while it is missing. The probe runs
// beside a copy of the library, where the test puts the files.
TEST(SchemaLoadTest, AProcessReadsItsSchemaOnceAndLooksAgainWhileItIsMissing) {
  ScopedTestFolder folder;
  // The program runs from the copied folder together with its libraries, so the schema files it
  // finds are the ones put there and not those of the build's output folder.
  for (const char* file : {"dblink_schema_probe", "libdblink.so", "libsharedres.so"})
    std::filesystem::copy_file(std::string(KORVANE_OUTPUT_DIR "/") + file, folder.File(file));
  const std::string head = "[KORPROJECTS2]\nName=korprojects2\n[GET_FROM_KORPROJECTS2]\nSQL1=select ";
  // The two files differ only in what they select, content or 'b', so the probe's output tells
  // which of them was read.
  std::ofstream(folder.File("a.ini")) << head << "content from korprojects2 where name_key = ?\n";
  std::ofstream(folder.File("b.ini")) << head << "'b' from korprojects2 where name_key = ?\n";
  const korvane::test::ProgramOutput run = korvane::test::RunProgram(
      folder.File("dblink_schema_probe"), folder.File("a.ini") + " " + folder.File("b.ini"));
  ASSERT_EQ(0, run.status) << run.text;
  std::istringstream lines(run.text);
  std::string missing, first, again;
  std::getline(lines, missing);
  std::getline(lines, first);
  std::getline(lines, again);
  // Before a schema file is in place the probe reports it as missing, and the path it names lies
  // in the copied folder.
  EXPECT_EQ(0u, missing.find("missing ")) << run.text;
  EXPECT_NE(std::string::npos, missing.find(folder.File("SQLite.INI"))) << run.text;
  EXPECT_EQ("first select content from korprojects2 where name_key = ?", first);
  // The text is still that of a.ini. Had the schema been read a second time from b.ini, the line
  // would show select 'b'.
  EXPECT_EQ("again select content from korprojects2 where name_key = ?", again);
}

// The repository on one DBMS: SQLite in a file of the test's folder or
// PostgreSQL on a server the suite starts.
const KeKorTable kTables[] = {RIRIRAVIS, KORPROJECTS2, KORWORKBOOKS2, RIRIRAVIS2,    KORSCENES2,
                              KORQUERIES2,  KORCONTENT2,   KORLIBRARIES2, KORLIBREFS2};

// Each test runs once for each DBMS with its own data source, connection and schema manager. The
// PostgreSQL server is the one thing shared, so SetUp has to clear away the tables an earlier test
// left there.
class RepositoryTest : public DataSourceTest, public ::testing::WithParamInterface<KeDBMSType> {
 protected:
  // Runs once after the suite's last test. When only SQLite tests ran the pointer is still null,
  // and deleting null does nothing.
  static void TearDownTestSuite() {
    delete s_server;
    s_server = nullptr;
  }
  void SetUp() override {
    // Blobs read back are files of the test's own folder.
    KcTempFile::GetInstance()->SetTempFilePath(folder.File("tmp/").c_str());
    m_dsn = OwnDsn("Repo");
    if (GetParam() == SQLITE) {
      AddSqlite(m_dsn, false, kStepApi);
    } else {
      // The server is started by the first PostgreSQL test. If the start fails the object stays
      // and s_error keeps the reason, so each later PostgreSQL test fails at once with the same
      // text instead of trying again.
      if (s_server == nullptr) {
        s_server = new PostgresServer;
        if (!s_server->Start()) s_error = s_server->Error();
      }
      ASSERT_TRUE(s_error.empty()) << s_error;
      AddDataSource(false, m_dsn, ScopedOdbcConfig::kPostgresDriver,
                    s_server->SocketDataSource(ScopedOdbcConfig::kPostgresDriver));
    }
    m_info.SetDSN(m_dsn.c_str());
    // Both dialogs are switched off, so a failed open ends in the error text rather than in a
    // window that waits for a user.
    KcDbConnOpenOptionsODBC options(&m_info);
    options.selectDataSource = false;
    options.promptForLogin = false;
    CString error;
    options.errorText = &error;
    ASSERT_TRUE(m_manager.OpenDB(&options, 2)) << error;
    m_schema = std::make_unique<KcSchemaMgr>(&m_manager);
    // The tests run the statements of the schema file, so there is no use in going on when it was
    // not loaded for this DBMS.
    ASSERT_TRUE(m_schema->WasSchemaLoaded(GetParam()));
    // Each test starts without the repository (the server is shared).
    for (KeKorTable table : kTables)
      if (m_schema->IsTableInstalled(table)) m_schema->DropTable(table, nullptr);
  }
  // The stream writes the string by its length and in binary mode, so zero bytes and line breaks
  // reach the file unchanged. A file of the same name is replaced.
  std::string File(const std::string& name, const std::string& bytes) {
    const std::string path = folder.File(name);
    std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
    return path;
  }
  // A file that cannot be opened reads as an empty string, so comparing with bytes that are not
  // empty also checks that the file exists.
  static std::string Bytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  }
  // Runs kvrepo as a process of its own on the test's data source. It has its own connection, so
  // what m_schema sees afterwards is what the program really committed, and the other way round.
  // The arguments are one command line, so an empty name has to be written as ''.
  korvane::test::ProgramOutput Kvrepo(const std::string& arguments) {
    return korvane::test::RunProgram(KORVANE_OUTPUT_DIR "/kvrepo", "--dsn " + m_dsn + " " + arguments);
  }

  static PostgresServer* s_server;
  static std::string s_error;
  std::string m_dsn;
  KcDbConnInfoODBC m_info;
  KcDbMgr m_manager;
  // Works through the address of m_manager. It is declared after it and therefore destroyed first.
  std::unique_ptr<KcSchemaMgr> m_schema;
};

PostgresServer* RepositoryTest::s_server = nullptr;
std::string RepositoryTest::s_error;

TEST_P(RepositoryTest, KvrepoStoresListsReadsRenamesAndDeletesProjectsAndWorkbooks) {
  korvane::test::ProgramOutput init = Kvrepo("init");
  ASSERT_EQ(0, init.status) << init.text;
  EXPECT_NE(std::string::npos, init.text.find("korprojects2\tinstalled")) << init.text;
  EXPECT_TRUE(m_schema->IsTableInstalled(KORPROJECTS2));
  EXPECT_TRUE(m_schema->IsTableInstalled(KORWORKBOOKS2));

  // The length is given because the text holds a zero byte: 7 + 1 + 5 + 1 = 14. Without it the
  // string would end after "project".
  std::string bytes("project\0bytes\xff", 14);
  // 7 and 256 have no common factor, so any 256 steps in a row produce all byte values, among them
  // zeros, quotes and line breaks.
  for (int i = 0; i < 5000; ++i) bytes += static_cast<char>(i * 7);
  const std::string file = File("in.kpj", bytes);
  korvane::test::ProgramOutput put = Kvrepo("put-project Alpha " + file);
  ASSERT_EQ(0, put.status) << put.text;
  // The lower-case key is unique.
  KcBlob* blob = new KcBlob(file.c_str(), false);
  CString error;
  // ALPHA gives the key alpha, which the project Alpha already has.
  EXPECT_FALSE(m_schema->InsertProject("ALPHA", nullptr, blob, &error));
  EXPECT_FALSE(error.IsEmpty());
  // This insert uses the same connection right after the failed one. PostgreSQL refuses further
  // statements in a failed transaction until it is rolled back, so success here shows that the
  // failure was cleaned up.
  ASSERT_TRUE(m_schema->InsertWorkbook("Book", nullptr, blob, &error)) << error;
  blob->Release();
  korvane::test::ProgramOutput list = Kvrepo("list-projects");
  ASSERT_EQ(0, list.status) << list.text;
  // The list shows the name as it was stored, not its lower-case key, while the commands below
  // find the project in whatever case it is asked for.
  EXPECT_EQ(0u, list.text.find("Alpha\t")) << list.text;
  EXPECT_EQ(0, Kvrepo("get-project alpha " + folder.File("out")).status);
  EXPECT_EQ(bytes, Bytes(folder.File("out")));
  EXPECT_EQ(0, Kvrepo("rename-project alpha Beta").status);
  EXPECT_FALSE(m_schema->ProjectExists("Alpha"));
  EXPECT_EQ(0, Kvrepo("delete-project BETA").status);
  EXPECT_FALSE(m_schema->ProjectExists("Beta"));

  // The same operations on workbooks.
  KcDBProjectDLP books;
  ASSERT_TRUE(m_schema->GetWorkbookList(&books, &error)) << error;
  ASSERT_EQ(1, books.GetCount());
  EXPECT_EQ("Book", books.GetHead()->GetName());
  EXPECT_FALSE(books.GetHead()->IsReadOnly());
  // The entry is taken out of the list and deleted by the caller, here and wherever else a list is
  // read.
  delete books.RemoveHead();
  KcBlob* read = nullptr;
  ASSERT_TRUE(m_schema->GetWorkbook("BOOK", &read, &error)) << error;
  CString content;
  EXPECT_TRUE(read->GetFileContents(content, nullptr));
  // Built with the length because the contents hold zero bytes, at which a plain C string would
  // end.
  EXPECT_EQ(bytes, std::string(content.GetString(), content.GetLength()));
  read->Release();
  EXPECT_TRUE(m_schema->RenameWorkbook("book", "Ledger", &error)) << error;
  EXPECT_TRUE(m_schema->WorkbookExists("ledger"));
  EXPECT_TRUE(m_schema->DeleteWorkbook("LEDGER", &error)) << error;
  EXPECT_FALSE(m_schema->WorkbookExists("ledger"));
  // Status 2 stands for a command line kvrepo does not understand; a known command that is refused
  // gives 1.
  EXPECT_EQ(2, Kvrepo("frobnicate").status);
}

TEST_P(RepositoryTest, NamesAreBoundValuesSoQuotesAndWouldBeInjectionsAreStoredAsTheyAre) {
  CString error;
  ASSERT_TRUE(m_schema->CreateTable(KORPROJECTS2, &error)) << error;
  const std::string file = File("p.kpj", "content");
  // Each name would harm a statement that had it pasted in: a quote ends the text, a semicolon the
  // statement, a percent sign can upset formatting, and two dashes hide the rest. The last one
  // would close the value list and drop the table.
  const char* names[] = {"it's", "a;b", "100%", "x -- y", "x'); drop table korprojects2; --"};
  for (const char* name : names) {
    KcBlob* blob = new KcBlob(file.c_str(), false);
    const CString description = name;
    EXPECT_TRUE(m_schema->InsertProject(name, &description, blob, &error)) << name << ": " << error;
    blob->Release();
  }
  // The table still being there shows that the last name was stored as a value and not run.
  EXPECT_TRUE(m_schema->IsTableInstalled(KORPROJECTS2));
  for (const char* name : names) {
    SCOPED_TRACE(name);
    EXPECT_TRUE(m_schema->ProjectExists(name));
    CString stored, described;
    // Results that are not wanted are passed as null; only the name and the description are
    // compared here.
    ASSERT_TRUE(m_schema->GetProjectInfo(name, &stored, &described, nullptr, nullptr, nullptr, nullptr, nullptr,
                                         &error))
        << error;
    EXPECT_EQ(name, stored);
    EXPECT_EQ(name, described);
    KcBlob* blob = nullptr;
    ASSERT_TRUE(m_schema->GetProject(name, &blob, &error)) << error;
    CString content;
    EXPECT_TRUE(blob->GetFileContents(content, nullptr));
    EXPECT_EQ("content", content);
    blob->Release();
  }
  KcDBProjectDLP list;
  ASSERT_TRUE(m_schema->GetProjectList(&list, &error)) << error;
  EXPECT_EQ(5, list.GetCount());
  while (!list.IsEmpty()) delete list.RemoveHead();
  EXPECT_FALSE(m_schema->ProjectExists("nobody"));
}

TEST_P(RepositoryTest, TablesAreFoundInEitherCaseAndSelectsKeepTheirRowLimit) {
  CString error;
  ASSERT_TRUE(m_schema->CreateTable(KORPROJECTS2, &error)) << error;
  EXPECT_TRUE(m_schema->DoesTableExist("", "KORPROJECTS2"));
  EXPECT_TRUE(m_schema->DoesTableExist("", "korprojects2"));
  EXPECT_FALSE(m_schema->DoesTableExist("", "nosuchtable"));
  const std::string file = File("p.kpj", "x");
  for (const char* name : {"a", "b", "c"}) {
    KcBlob* blob = new KcBlob(file.c_str(), false);
    ASSERT_TRUE(m_schema->InsertProject(name, nullptr, blob, &error)) << error;
    blob->Release();
  }
  m_schema->AbortSelect();  // a select clears it
  // With three rows stored, a limit of 1 gives one row and -1 means no limit, so all three come
  // back. The abort asked for before the loop must not cut the first select short.
  for (long limit : {1L, -1L}) {
    KcRowDLP rows;
    ASSERT_TRUE(m_schema->ExecSelectODBC("select name from korprojects2", &rows, limit, &error)) << error;
    EXPECT_EQ(limit == 1 ? 1 : 3, rows.GetCount());
  }
  EXPECT_TRUE(m_schema->DropTable(KORPROJECTS2, &error)) << error;
  EXPECT_FALSE(m_schema->IsTableInstalled(KORPROJECTS2));
}

TEST_P(RepositoryTest, PublishedWorldsKeepTheirPartsAndSharedLibrariesOutliveThem) {
  CString error;
  for (KeKorTable table : kTables) ASSERT_TRUE(m_schema->CreateTable(table, &error)) << error;
  const std::string world = File("w.kvw", "world"), scene = File("s.ksc", "scene bytes"), query = File("q", "q"),
                    image = File("i.png", "\x89PNG"), shared = File("lib1", "shared lib"), own = File("lib2", "own lib");
  // Each part is given as kind:name=file. Globe gets two libraries, so that one can be shared with
  // the next world while the other stays its own.
  korvane::test::ProgramOutput first = Kvrepo("publish Globe " + world + " scene:Map=" + scene + " query:Sales=" +
                                              query + " image:Logo=" + image + " library:Shared=" + shared +
                                              " library:Own=" + own);
  ASSERT_EQ(0, first.status) << first.text;
  // Atlas names a library that the repository already holds. Publishing accepts it, and from then
  // on both worlds refer to Shared.
  korvane::test::ProgramOutput second = Kvrepo("publish Atlas " + world + " library:Shared=" + shared);
  ASSERT_EQ(0, second.status) << second.text;
  EXPECT_TRUE(m_schema->PublishedWorldExists("globe"));
  long id = 0;
  ASSERT_TRUE(m_schema->GetPublishedWorldId("Globe", &id, &error)) << error;
  EXPECT_GT(id, 0);
  // A null world asks about references from any world, while a name limits the question to that
  // world. Own belongs to Globe alone, so asking for Atlas gives false.
  EXPECT_TRUE(m_schema->IsLibraryReferenced("shared", nullptr));
  const CString atlas = "Atlas";
  EXPECT_FALSE(m_schema->IsLibraryReferenced("own", &atlas));

  korvane::test::ProgramOutput got = Kvrepo("get-scene globe MAP " + folder.File("map.out"));
  ASSERT_EQ(0, got.status) << got.text;
  EXPECT_EQ("scene bytes", Bytes(folder.File("map.out")));
  KcBlob* blob = nullptr;
  ASSERT_TRUE(m_schema->GetImage("Globe", "logo", &blob, &error)) << error;
  blob->Release();
  EXPECT_FALSE(m_schema->GetScene("Globe", "nothing", &blob, &error));
  KcBlob* files[2] = {};
  // A published world comes back as two blobs, and the caller has to release both.
  ASSERT_TRUE(m_schema->GetPublishedWorld("Globe", &files[0], &files[1], &error)) << error;
  for (KcBlob* file : files) file->Release();

  // A failure inside the deletion (the queries' table is gone) leaves the
  // repository as it was.
  ASSERT_TRUE(m_schema->DropTable(KORQUERIES2, &error)) << error;
  EXPECT_FALSE(m_schema->DeletePublishedWorld("Globe", &error));
  // A null blob asks only whether the scene can be found. Together with the next check it shows
  // that no part of the world was lost to the failed deletion.
  EXPECT_TRUE(m_schema->GetScene("Globe", "Map", nullptr, &error)) << error;
  EXPECT_TRUE(m_schema->LibraryExists("Own"));
  // The table comes back empty, without the query Sales. The deletion below works all the same,
  // since it now only needs the table to be there.
  ASSERT_TRUE(m_schema->CreateTable(KORQUERIES2, &error)) << error;

  korvane::test::ProgramOutput deleted = Kvrepo("delete-world Globe");
  EXPECT_EQ(0, deleted.status) << deleted.text;
  EXPECT_FALSE(m_schema->PublishedWorldExists("Globe"));
  EXPECT_FALSE(m_schema->GetScene("Globe", "Map", nullptr, &error));
  // Deleting a world removes only the libraries no other world refers to: Atlas still uses Shared,
  // whereas Own had Globe as its only user.
  EXPECT_TRUE(m_schema->LibraryExists("Shared"));
  EXPECT_FALSE(m_schema->LibraryExists("Own"));
  EXPECT_TRUE(m_schema->PublishedWorldExists("Atlas"));
}

TEST_P(RepositoryTest, AFailingPostSqlLeavesTheRepositoryAsItWas) {
  CString error;
  ASSERT_TRUE(m_schema->CreateTable(KORPROJECTS2, &error)) << error;
  const std::string path = folder.File("failing.ini");
  // The insert itself is valid and succeeds; the statement after it fails because its table does
  // not exist. So the project's row has already been written when the error comes and has to be
  // undone. The EXISTS_IN section is there because ProjectExists below reads its statement from
  // this same schema.
  std::ofstream(path) << "[KORPROJECTS2]\nName=korprojects2\n"
                         "[INSERT_INTO_KORPROJECTS2]\n"
                         "SQL1=insert into korprojects2 (name, name_key, description, content) values (?, ?, ?, ?)\n"
                         "PostSQL1_1=insert into nosuchtable values (1)\n"
                         "[EXISTS_IN_KORPROJECTS2]\nSQL1=select count(*) from korprojects2 where name_key = ?\n";
  KcSchemaInfoList* failing = KcSchemaMgr::ReadSchemaFile(path.c_str(), GetParam(), error);
  ASSERT_NE(nullptr, failing) << error;
  // Replaces the schema for this DBMS in the whole process, also for managers that exist already,
  // and m_schema uses it from here on. The list is handed over and not deleted here.
  KcSchemaMgr::SetSchema(failing);
  KcBlob* blob = new KcBlob(File("p", "x").c_str(), false);
  EXPECT_FALSE(m_schema->InsertProject("Alpha", nullptr, blob, &error));
  blob->Release();
  EXPECT_NE(-1, error.Find("nosuchtable")) << error;
  EXPECT_FALSE(m_schema->ProjectExists("Alpha"));
  const char* file = GetParam() == SQLITE ? "SQLite.INI" : "PostgreSQL.INI";
  // The installed schema is read again and put back, since the tests that follow in this process
  // would otherwise work with the failing one.
  KcSchemaInfoList* installed = KcSchemaMgr::ReadSchemaFile(KcSchemaMgr::midirpath(file), GetParam(), error);
  ASSERT_NE(nullptr, installed) << error;
  KcSchemaMgr::SetSchema(installed);
}

// Bad input to kvrepo stores nothing and says why.
TEST_P(RepositoryTest, KvrepoRefusesMissingFilesAndEmptyNamesAndListsItsCommands) {
  ASSERT_EQ(0, Kvrepo("init").status);
  const std::string file = File("p.kpj", "project");
  struct Case {
    std::string arguments;
    std::string message;
  } cases[] = {
      {"put-project P " + folder.File("no/such/file"), "no/such/file: No such file or directory"},
      {"put-project P " + folder.Path(), ": not a file"},
      {"put-project '' " + file, "without a name"},
      {"put-workbook '  ' " + file, "without a name"},
      {"publish '' " + file, "need a name"},
      {"publish W " + file + " scene:S=" + folder.File("gone"), "gone: No such file or directory"},
      {"publish W " + file + " scene:=" + file, "need a name"},
  };
  for (const Case& c : cases) {
    // Each case must end with status 1 and a message that names the file or the fault.
    const korvane::test::ProgramOutput out = Kvrepo(c.arguments);
    EXPECT_EQ(1, out.status) << c.arguments << "\n" << out.text;
    EXPECT_NE(std::string::npos, out.text.find(c.message)) << c.arguments << "\n" << out.text;
  }
  // Empty lists show that the refused commands left nothing behind, not even the world whose own
  // file was good but whose scene was missing.
  EXPECT_EQ("", Kvrepo("list-projects").text);
  EXPECT_EQ("", Kvrepo("list-workbooks").text);
  EXPECT_EQ("", Kvrepo("list-worlds").text);
  // The library refuses what the program checks: a missing file names
  // itself, and a name of blanks alone is none.
  KcBlob* missing = new KcBlob(folder.File("missing.kpj").c_str(), false);
  CString error;
  EXPECT_FALSE(m_schema->InsertProject("P", nullptr, missing, &error));
  missing->Release();
  EXPECT_NE(-1, error.Find("missing.kpj")) << error;
  // There is no project P either, so the exact message shows that the new name is checked before
  // the old one is looked for.
  EXPECT_FALSE(m_schema->RenameProject("P", " ", &error));
  EXPECT_EQ("Cannot save an item without a name in the database", error);

  const korvane::test::ProgramOutput usage = korvane::test::RunProgram(KORVANE_OUTPUT_DIR "/kvrepo", "");
  EXPECT_EQ(2, usage.status);
  for (const char* command : {"publish", "get-scene", "delete-world", "list-worlds", "--text-mode"})
    EXPECT_NE(std::string::npos, usage.text.find(command)) << command << "\n" << usage.text;
}

// Project lists give their dates to the second, and a value of several
// pieces (1 MB each) comes back whole.
TEST_P(RepositoryTest, ListsGiveDatesToTheSecondAndLargeProjectsComeBackWhole) {
  ASSERT_EQ(0, Kvrepo("init").status);
  // 2,500,000 bytes are two whole pieces of 1 MB and a shorter third, so both full and partial
  // pieces are read.
  std::string bytes(2500000, '\0');
  for (size_t i = 0; i < bytes.size(); ++i) bytes[i] = static_cast<char>((i * 131) >> 3);
  ASSERT_EQ(0, Kvrepo("put-project Large " + File("large.kpj", bytes)).status);
  const korvane::test::ProgramOutput list = Kvrepo("list-projects");
  ASSERT_EQ(0, list.status) << list.text;
  // The date is the last column and there is only one project, so the text after the last tab is
  // the date and its line break: 19 + 1 = 20 characters.
  const size_t tab = list.text.rfind('\t');
  ASSERT_NE(std::string::npos, tab) << list.text;
  const std::string date = list.text.substr(tab + 1);
  EXPECT_EQ(20u, date.size()) << date;  // "yyyy-mm-dd hh:mm:ss" and the line break
  EXPECT_EQ(std::string::npos, date.find('.')) << date;
  ASSERT_EQ(0, Kvrepo("get-project large " + folder.File("out.kpj")).status);
  // Compared inside EXPECT_TRUE so that a difference does not print megabytes of data.
  EXPECT_TRUE(bytes == Bytes(folder.File("out.kpj")));
}

// A large project moves between its file and the database a piece at a
// time: storing and reading it back hold little more memory than kvrepo
// holds anyway (a project held whole would add its size, or several times
// it in the drivers' copies).
TEST_P(RepositoryTest, ALargeProjectIsStoredAndReadAPieceAtATime) {
  ASSERT_EQ(0, Kvrepo("init").status);
  constexpr size_t kBytes = 24 << 20;
  std::string bytes(kBytes, '\0');
  // A fixed seed gives the same bytes on each run. Random bytes do not compress, so this project
  // is stored at its full size, unlike the second one below.
  std::mt19937_64 random(90);
  for (size_t i = 0; i < kBytes; i += 8) {
    const uint64_t word = random();
    // The size is a multiple of 8, so the last word ends exactly at the end of the string.
    std::memcpy(&bytes[i], &word, 8);
  }
  const std::string in = File("big.kpj", bytes);
  const std::string out = folder.File("big-out.kpj");
  const std::string kvrepo = KORVANE_OUTPUT_DIR "/kvrepo";
  long baseline = 0;
  long put = 0;
  long get = 0;
  // Listing an empty repository needs the same program, drivers and connection but moves no
  // project, so its peak is what kvrepo uses anyway.
  ASSERT_EQ(0, korvane::test::RunProgramForPeak({kvrepo, "--dsn", m_dsn, "list-projects"}, baseline).status);
  ASSERT_EQ(0, korvane::test::RunProgramForPeak({kvrepo, "--dsn", m_dsn, "put-project", "Big", in}, put).status);
  ASSERT_EQ(0, korvane::test::RunProgramForPeak({kvrepo, "--dsn", m_dsn, "get-project", "Big", out}, get).status);
  EXPECT_TRUE(bytes == Bytes(out));
  // 12 << 10 KB is 12 MB, half of the project's 24 MB. A single whole copy in memory would exceed
  // it, while a few pieces and their buffers fit.
  constexpr long kAllowanceKilobytes = 12 << 10;
  EXPECT_LT(put, baseline + kAllowanceKilobytes) << "stored with a peak of " << put << " KB beside " << baseline;
  EXPECT_LT(get, baseline + kAllowanceKilobytes) << "read with a peak of " << get << " KB beside " << baseline;

  // A project that compresses, which PostgreSQL keeps compressed: read
  // through a large object of the read's transaction, which goes with it.
  for (size_t i = 0; i < kBytes; ++i)
    if (i % 64 >= 16) bytes[i] = static_cast<char>(i % 64);
  // In each group of 64 bytes the first 16 stay random and the other 48 now hold the fixed values
  // 16 to 63. About a quarter of the data is left that cannot be compressed.
  const std::string packed = File("packed.kpj", bytes);
  ASSERT_EQ(0, korvane::test::RunProgramForPeak({kvrepo, "--dsn", m_dsn, "put-project", "Packed", packed}, put).status);
  ASSERT_EQ(0, korvane::test::RunProgramForPeak({kvrepo, "--dsn", m_dsn, "get-project", "Packed", out}, get).status);
  EXPECT_TRUE(bytes == Bytes(out));
  EXPECT_LT(get, baseline + kAllowanceKilobytes) << "read with a peak of " << get << " KB beside " << baseline;
  if (GetParam() == POSTGRESQL) {
    const korvane::test::ProgramOutput objects = korvane::test::RunProgram(
        std::string(PostgresServer::kBinaries) + "/psql",
        "-X -A -t -h " + s_server->SocketFolder() + " -p " + std::to_string(s_server->Port()) + " -d " +
            PostgresServer::kDatabase + " -c 'select count(*) from pg_largeobject_metadata'");
    // The catalog has one row for each large object, so 0 means the read left none behind. The
    // options -A and -t reduce psql's output to the bare number and its line break.
    EXPECT_EQ("0\n", objects.text);
  }
}

// A project read back becomes its output by a rename of kvrepo's temporary
// file on the same file system and by a copy from another one (/dev/shm),
// keeping an existing output's permissions and writing through a link. An
// output that cannot be written fails the read with the output as it was;
// no temporary file stays behind either way.
TEST_P(RepositoryTest, AProjectReadBackTakesItsOutputsPlaceAndLeavesNoTemporaryFile) {
  ASSERT_EQ(0, Kvrepo("init").status);
  const std::string bytes("project\0bytes\xff", 14);
  ASSERT_EQ(0, Kvrepo("put-project P " + File("in.kpj", bytes)).status);
  // This folder lies beside the outputs, on the same file system, where a rename can put the file
  // in place.
  std::vector<std::string> temporaryFolders = {folder.File("tmp-here")};
  // A rename cannot cross file systems, so /dev/shm tests the copy, but only where it exists and
  // is a different device from the test's folder. The process number keeps runs at the same time
  // apart.
  struct stat here {}, shared {};
  if (stat(folder.File("").c_str(), &here) == 0 && stat("/dev/shm", &shared) == 0 && here.st_dev != shared.st_dev)
    temporaryFolders.push_back("/dev/shm/korvane-kvrepo-" + std::to_string(getpid()));
  for (const std::string& temporary : temporaryFolders) {
    SCOPED_TRACE(temporary);
    std::filesystem::create_directories(temporary);
    // TMP is set for this one run only and tells kvrepo where to put its temporary file.
    const auto get = [&](const std::string& out) {
      return korvane::test::RunProgram("TMP=" + temporary + " " KORVANE_OUTPUT_DIR "/kvrepo",
                                       "--dsn " + m_dsn + " get-project P '" + out + "'");
    };
    // A new output, an existing one (its permissions kept), and one through
    // a link (the link kept).
    const std::string fresh = folder.File("fresh.kpj");
    // The second round finds the output of the first, so it is removed to make this a new file
    // again.
    std::filesystem::remove(fresh);
    EXPECT_EQ(0, get(fresh).status);
    EXPECT_EQ(bytes, Bytes(fresh));
    // The old text is longer than the 14 bytes of the project, so anything left of it after the
    // read would show in the comparison.
    const std::string existing = File("existing.kpj", "an older and longer project");
    // Set explicitly, since the permissions of a new file depend on the umask of the process.
    chmod(existing.c_str(), 0640);
    EXPECT_EQ(0, get(existing).status);
    EXPECT_EQ(bytes, Bytes(existing));
    EXPECT_EQ(std::filesystem::perms(0640),
              std::filesystem::status(existing).permissions() & std::filesystem::perms::all);
    const std::string target = File("target.kpj", "older");
    const std::string link = folder.File("link.kpj");
    // Removes the link and not its target. The second round would otherwise fail to create it
    // again.
    std::filesystem::remove(link);
    std::filesystem::create_symlink(target, link);
    EXPECT_EQ(0, get(link).status);
    EXPECT_TRUE(std::filesystem::is_symlink(link));
    EXPECT_EQ(bytes, Bytes(target));
    // Outputs that cannot be written: in a missing folder, a folder.
    const korvane::test::ProgramOutput missing = get(folder.File("missing/out.kpj"));
    EXPECT_EQ(1, missing.status);
    EXPECT_NE(std::string::npos, missing.text.find("missing/out.kpj")) << missing.text;
    // The folder is not empty, so the check below can tell that the failed read neither replaced
    // it nor removed what it holds.
    std::filesystem::create_directories(folder.File("a-folder/inside"));
    EXPECT_EQ(1, get(folder.File("a-folder")).status);
    EXPECT_TRUE(std::filesystem::is_directory(folder.File("a-folder/inside")));
    // Checked after three successful and two failed reads, so it covers both ways a temporary file
    // has to go.
    EXPECT_TRUE(std::filesystem::is_empty(temporary));
    std::filesystem::remove_all(temporary);
  }
}

TEST_P(RepositoryTest, TextModeGivesTheStatementWithItsMarkersAndTheValuesItBinds) {
  const std::string dbms = GetParam() == SQLITE ? "SQLite" : "PostgreSQL";
  korvane::test::ProgramOutput text =
      korvane::test::RunProgram(KORVANE_OUTPUT_DIR "/kvrepo", "--text-mode --dbms " + dbms + " get-scene Globe Map");
  ASSERT_EQ(0, text.status) << text.text;
  // The values are numbered from 1 in the order of the markers. Both names appear in lower case
  // because the statement compares keys.
  EXPECT_EQ("select content from korscenes2 where world_key = ? and name_key = ?\n1: 'globe'\n2: 'map'\n", text.text);
}

TEST_P(RepositoryTest, TheProjectListShowsEachNameOnceAndRefusesANameItHoldsInAnyCase) {
  CString error;
  for (KeKorTable table : {RIRIRAVIS, KORPROJECTS2}) ASSERT_TRUE(m_schema->CreateTable(table, &error)) << error;
  // An old project of the same name as a new one, and one of its own.
  ASSERT_TRUE(m_schema->ExecStatement("insert into ririravis (name) values ('Alpha')", &error)) << error;
  ASSERT_TRUE(m_schema->ExecStatement("insert into ririravis (name) values ('Old')", &error)) << error;
  const std::string file = File("p.kpj", "project text");
  // A new list is empty until LoadProjectList is called, and inserting works before that.
  KcProjectList list(&m_manager, 0);
  EXPECT_EQ(0, list.GetProjectCount());
  ASSERT_EQ(1, list.InsertProject("Alpha", file.c_str()));
  ASSERT_EQ(1, list.LoadProjectList());
  // The two tables hold three rows, but Alpha is in both and is listed once: Alpha and Old make 2.
  ASSERT_EQ(2, list.GetProjectCount());
  ASSERT_NE(nullptr, list.FindProject("alpha"));
  // Of the two projects called Alpha the list keeps the new one, which can be written. Old exists
  // only in the old table and is read-only.
  EXPECT_FALSE(list.FindProject("alpha")->IsReadOnly());
  EXPECT_TRUE(list.FindProject("Old")->IsReadOnly());
  EXPECT_TRUE(m_schema->ProjectExistsInRirIravis("Old"));
  EXPECT_FALSE(m_schema->ProjectExistsInRirIravis("old"));  // the old table keeps names as they are
  CString oldOwner;
  EXPECT_TRUE(m_schema->GetProjectInfoFromRirIravis("Old", &oldOwner, nullptr, &error)) << error;
  CString name, owner, date;
  // With two projects the valid indexes are 0 and 1, so these are the nearest ones outside. They
  // give empty texts instead of failing.
  for (int index : {-1, 2}) {
    list.GetItemAt(index, name, owner, date);
    EXPECT_TRUE(name.IsEmpty() && owner.IsEmpty() && date.IsEmpty());
  }
  list.GetItemAt(0, name, owner, date);
  EXPECT_FALSE(name.IsEmpty());
  // A name the list holds in another case is refused without the database:
  // the table is gone, and still nothing fails but the insert.
  ASSERT_TRUE(m_schema->DropTable(KORPROJECTS2, &error)) << error;
  EXPECT_EQ(0, list.InsertProject("ALPHA", file.c_str()));
  ASSERT_TRUE(m_schema->CreateTable(KORPROJECTS2, &error)) << error;
  // The new table is empty, but the list still holds its entries from before. Beta is not among
  // them, so it goes on to the database.
  EXPECT_EQ(1, list.InsertProject("Beta", file.c_str()));
  CString text;
  EXPECT_EQ(1, list.GetProjectCode("beta", text));
  EXPECT_EQ("project text", text);
  EXPECT_EQ(1, list.DeleteProject("Old"));
  // The deleted project leaves the list at once, without loading it again, and being read-only did
  // not prevent the deletion.
  EXPECT_EQ(nullptr, list.FindProject("Old"));
  // Setting a database empties the list even when it is the same one, so it has to be loaded again
  // before use.
  EXPECT_EQ(1, list.SetDatabase(&m_manager, 0));
  EXPECT_EQ(0, list.GetProjectCount());
}

INSTANTIATE_TEST_SUITE_P(Dbms, RepositoryTest, ::testing::Values(SQLITE, POSTGRESQL),
                         [](const ::testing::TestParamInfo<KeDBMSType>& info) {
                           // The name becomes part of the test's name, where googletest allows
                           // only letters, digits and underscores.
                           return std::string(info.param == SQLITE ? "SQLite" : "PostgreSQL");
                         });

}  // namespace
