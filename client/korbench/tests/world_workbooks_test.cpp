// The workbooks of a world's queries: workbook files opened with the world,
// the question that offers the changed ones before a save, and their close
// with the world.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "client/korbench/project/project_doc.h"
#include "client/korbench/query/query.h"
#include "client/korbench/shell/korbench_app.h"
#include "client/korbench/tests/project_test_support.h"
#include "client/korbench/tests/studio_data_support.h"
#include "client/korbench/workbook/workbook_document.h"
#include "client/korbench/workbook/workbook_manager.h"
#include "client/korbench/workbook/workbook_query_info.h"
#include "client/korbench/workbook/workbook_tree.h"
#include "platform/afx/archive.h"
#include "platform/afx/file.h"
#include "workbook/workbook.h"
#include "workbook/workbook_jov.h"

namespace KORVANE_FILE_NAMESPACE {

using korbench_test::ScriptedAnswers;
using korbench_test::StudioDataTest;

// The cases fix the limit at three characters after the dot: ".kwb" goes, while ".cdef" with four
// and ".workbook" with eight stay. Short endings are dropped repeatedly, so "x.y.z" loses "z",
// then "y", and leaves "x". Both slash and backslash end the folder part.
TEST(WorldWorkbooks, AWorkbookNameFromAPathDropsOnlyAShortExtension) {
  const struct {
    const char* path;
    bool strip;
    const char* name;
  } kCases[] = {
      {"/w/sales.kwb", true, "sales"},   {"/w/sales.kwb", false, "sales.kwb"}, {"C:\\w\\s.kwb", true, "s"},
      {"/w/my.workbook", true, "my.workbook"}, {"x.y.z", true, "x"},         {"a.b.cdef", true, "a.b.cdef"},
      {"plain", true, "plain"},
  };
  for (const auto& c : kCases) EXPECT_EQ(GetWorkbookNameFromPath(c.path, c.strip), c.name) << c.path;
}

// Gives each test a "world" folder to save into and helpers that write, reference and read back
// workbook files. The option that opens workbooks with the world is expected to be off when a test
// starts.
class WorldWorkbooksTest : public StudioDataTest {
 protected:
  void SetUp() override {
    StudioDataTest::SetUp();
    std::filesystem::create_directories(folder.File("world"));
  }
  void TearDown() override {
    // The option is written to the application's profile, not to the fixture, so a test that
    // turned it on must not leave it on for the next one. The first test relies on finding it off.
    App().WriteProfileInt("WorkbooksOptions", "OpenWorkbooksWithWorld", 0);
    StudioDataTest::TearDown();
  }
  // An ODBC workbook of that data source written to the file; its path.
  std::string WriteWorkbook(const char* file, const char* dataSource) {
    KcWorkbook workbook;
    workbook.SetDataSource(dataSource);
    const std::string path = folder.File(file);
    // EXPECT rather than ASSERT, because an ASSERT macro returns without a value and cannot stand
    // in a function that returns a string. The path comes back even when the write failed.
    EXPECT_TRUE(KcWorkbookTree::WriteWorkbookFile(&workbook, path.c_str()));
    return path;
  }
  // A query of the world whose reference names the workbook file.
  static void AddQuery(KcProjectDoc& world, const char* name, const std::string& workbookPath) {
    // This workbook only lends its file name to the reference; no file is read here. It is
    // declared before the reference, so it is destroyed after it.
    KcWorkbook named;
    named.SetFileName(workbookPath.c_str());
    auto* query = new KcQuery(name);
    KcWorkbookQueryInfo reference;
    reference.SetWorkbook(&named);
    query->CopyWorkbookInfo(reference);
    ASSERT_TRUE(world.AddQuery(query));
    // Gives up the reference that came with new. The tests still find the query in the world
    // afterwards, so the world holds its own.
    query->Release();
  }
  // Reads the file through an archive of its own instead of the tree. The tree hands back the
  // workbook already open for a path, which would show the values in memory and not those on disk.
  static std::string DataSourceIn(const std::string& path) {
    KcWorkbook read;
    CFile file(path.c_str(), CFile::modeRead);
    CArchive archive(&file, CArchive::load);
    read.Serialize(archive);
    return read.GetDataSource().GetString();
  }
  KcWorkbookTree& Tree() { return *App().GetWorkbookTree(); }
};

TEST_F(WorldWorkbooksTest, AWorldOpensTheWorkbookFilesOfItsQueriesAndClosesThemWithIt) {
  const std::string sales = WriteWorkbook("sales.kwb", "Src");
  std::string path = folder.File("world/w.kpx");
  {
    // The world that writes the file lives only in this block, so the later opens start from what
    // was stored. Two queries name the same workbook to show later that it is opened once.
    KcProjectDoc world;
    ASSERT_TRUE(world.OnNewDocument());
    AddQuery(world, "A", sales);
    AddQuery(world, "B", sales);
    CString target = path.c_str();
    ASSERT_TRUE(world.DoSaveAs("w", target, false));
  }
  // With the option off the world opens no workbook.
  auto* plain = new KcProjectDoc;
  ASSERT_TRUE(plain->OnOpenDocument(path.c_str()));
  EXPECT_EQ(plain->FindQuery("A")->GetWorkbook(), nullptr);
  // As in MFC, closing is what ends a document made with new, so no delete follows and the pointer
  // must not be used again.
  plain->OnCloseDocument();

  // Must be set before the document is opened, since the workbooks are expected as soon as
  // OnOpenDocument returns.
  App().WriteProfileInt("WorkbooksOptions", "OpenWorkbooksWithWorld", 1);
  // The workbooks open as documents of the workbook template.
  if (App().FindWorkbookDocTemplate() == nullptr) App().AddDocTemplate(new KcWorkbookDocTemplate);
  auto* world = new KcProjectDoc;
  ASSERT_TRUE(world->OnOpenDocument(path.c_str()));
  KcWorkbookBase* workbook = world->FindQuery("A")->GetWorkbook();
  ASSERT_NE(workbook, nullptr);
  EXPECT_EQ(world->FindQuery("B")->GetWorkbook(), workbook) << "the file is opened once";
  EXPECT_EQ(workbook->GetType(), WORKBOOK_ODBC);
  EXPECT_EQ(static_cast<KcWorkbook*>(workbook)->GetDataSource(), "Src");
  EXPECT_EQ(workbook->GetFileName(), sales.c_str());
  EXPECT_EQ(workbook->GetDisplayName(), "sales");
  EXPECT_EQ(Tree().FindWorkbook("sales"), workbook);
  EXPECT_NE(App().GetWorkbookManager()->FindWorkbookInfo(workbook), nullptr);
  // A workbook just read must not count as changed, or the next save would offer it.
  EXPECT_FALSE(Tree().IsModified(workbook));

  world->OnCloseDocument();
  EXPECT_EQ(Tree().FindWorkbook("sales"), nullptr);
  // The pointer is only a key for the lookup here; the test does not read through it once the
  // world is closed.
  EXPECT_EQ(App().GetWorkbookManager()->FindWorkbookInfo(workbook), nullptr);
}

TEST_F(WorldWorkbooksTest, AWorkbookFileReadsAsTheKindItsVersionWordNames) {
  KcWorkbookJov jov;
  const std::string jovPath = folder.File("host.kwb");
  ASSERT_TRUE(KcWorkbookTree::WriteWorkbookFile(&jov, jovPath.c_str()));
  KcWorkbookBase* read = Tree().OpenWorkbookFile(jovPath.c_str());
  ASSERT_NE(read, nullptr);
  // The open call is given only a path, so the kind has to come from the file's content.
  EXPECT_NE(read->GetType(), WORKBOOK_ODBC);
  EXPECT_EQ(Tree().OpenWorkbookFile(jovPath.c_str()), read);
  // Neither a missing file nor one too short for a record is a workbook.
  EXPECT_EQ(Tree().OpenWorkbookFile(folder.File("missing.kwb").c_str()), nullptr);
  std::ofstream(folder.File("short.kwb"), std::ios::binary) << '\x00';
  // The temporary stream above is destroyed at the end of its statement, so the single byte is
  // written and the file closed before this open.
  EXPECT_EQ(Tree().OpenWorkbookFile(folder.File("short.kwb").c_str()), nullptr);
}

TEST_F(WorldWorkbooksTest, ASaveOffersTheChangedWorkbooksOfTheQueriesOnce) {
  const std::string sales = WriteWorkbook("sales.kwb", "Src");
  const std::string other = WriteWorkbook("other.kwb", "Other");
  // Both files are opened before the queries are bound, so that the queries share these objects
  // and a change made through this pointer is one the world sees.
  KcWorkbookBase* changed = Tree().OpenWorkbookFile(sales.c_str());
  KcWorkbookBase* unchanged = Tree().OpenWorkbookFile(other.c_str());
  ASSERT_NE(changed, nullptr);
  ASSERT_NE(unchanged, nullptr);
  KcProjectDoc world;
  ASSERT_TRUE(world.OnNewDocument());
  AddQuery(world, "A", sales);
  AddQuery(world, "B", sales);
  AddQuery(world, "C", other);
  // This world is new and not read from a file, so its queries are bound by hand.
  for (const char* name : {"A", "B", "C"}) ASSERT_NE(world.BindQueryWorkbook(world.FindQuery(name)), nullptr);
  // Changes the workbook in memory only; the file keeps "Src" until a save is answered with Yes.
  static_cast<KcWorkbook*>(changed)->SetDataSource("Changed");
  Tree().SetModified(changed, true);

  ScriptedAnswers answers;
  korvane::ScopedModalResponder scope(answers);
  // One answer is used per box, in this order, by the three calls that follow.
  answers.boxButtons = {IDCANCEL, IDNO, IDYES};
  EXPECT_FALSE(world.SaveChangedWorkbooks()) << "Cancel stops the save";
  EXPECT_TRUE(world.SaveChangedWorkbooks()) << "No goes on";
  EXPECT_EQ(DataSourceIn(sales), "Src") << "and saves nothing";
  // No leaves the mark in place, which is why the next call asks again.
  EXPECT_TRUE(Tree().IsModified(changed));
  EXPECT_TRUE(world.SaveChangedWorkbooks());
  EXPECT_EQ(DataSourceIn(sales), "Changed");
  EXPECT_FALSE(Tree().IsModified(changed));
  // Three calls gave three boxes although queries A and B share the workbook. The text names
  // "sales" once and leaves out the unchanged "other".
  ASSERT_EQ(answers.boxes.size(), 3u);
  EXPECT_EQ(answers.boxes[0],
            "The following workbooks used by the world have changed:\nsales\n\n"
            "Do you want to save the changes to these workbooks?");
  // Nothing changed, nothing asked.
  EXPECT_TRUE(world.SaveChangedWorkbooks());
  EXPECT_EQ(answers.boxes.size(), 3u);

  // A workbook that cannot be written stops the save.
  changed->SetFileName(folder.File("gone/sales.kwb").c_str());
  // The folder "gone" is never created, so the write that follows the Yes has nowhere to go.
  Tree().SetModified(changed, true);
  answers.boxButtons = {IDYES};
  EXPECT_FALSE(world.SaveChangedWorkbooks());
  // The mark survives a failed write, so the change is still offered at a later save.
  EXPECT_TRUE(Tree().IsModified(changed));
}

}  // namespace KORVANE_FILE_NAMESPACE
