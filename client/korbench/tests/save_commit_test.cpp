// A project save as one commit: a kill at every rename and removal of a
// save with a new, a changed and a removed component leaves exactly the old
// world or exactly the new one (as korproj's dump shows it) and no file the
// open does not account for; an open killed while it finishes a save leaves
// the new world; journals that name anything but the folder's own files are
// refused whole; a full disk keeps every old file byte for byte; ten saves of
// a changed scene leave the files of the first.
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "client/korbench/project/project_doc.h"
#include "client/korbench/project/save_commit.h"
#include "client/korbench/query/query.h"
#include "client/korbench/scene/drawing.h"
#include "client/korbench/tests/project_test_support.h"
#include "platform/kernel/tests/program_output.h"
#include "platform/kernel/tests/scoped_test_folder.h"

namespace KORVANE_FILE_NAMESPACE {

using Files = std::set<std::string>;

std::string ReadAll(const std::string& path) {
  std::ifstream file(path, std::ios::binary);
  return std::string((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
}

Files FilesOf(const std::string& folder) {
  Files names;
  for (const auto& entry : std::filesystem::directory_iterator(folder)) names.insert(entry.path().filename().string());
  return names;
}

// The bytes of every file of the folder, by name.
std::vector<std::pair<std::string, std::string>> Contents(const std::string& folder) {
  std::vector<std::pair<std::string, std::string>> contents;
  for (const std::string& name : FilesOf(folder)) contents.emplace_back(name, ReadAll(folder + "/" + name));
  return contents;
}

korvane::test::ProgramOutput Korproj(const std::string& arguments) {
  return korvane::test::RunShellCommand("LSAN_OPTIONS=print_suppressions=0 " + std::string(KORVANE_OUTPUT_DIR) +
                                        "/korproj " + arguments + " 2>&1");
}

// korproj's dump of the world, as a user would look at it.
std::string Dump(const std::string& project) { return Korproj("open " + project + " --dump").text; }

void CopyFolder(const std::string& from, const std::string& to) {
  std::filesystem::remove_all(to);
  std::filesystem::copy(from, to);
}

// The save's changes: a new query, a changed scene and a removed one.
void Change(KcProjectDoc* world) {
  auto* query = new KcQuery("Extra");
  query->SetConnectionName("Demo");
  world->InsertQuery(query, false);
  query->Release();
  world->InsertViewpoint(world->FindDrawing("Scene1", false), "Near", false);
  world->DeleteDrawing(world->FindDrawing("Gone", false));
}

int g_stepsSeen = 0;
int g_killAt = 0;

void CountStep(const char*, const CString&) { ++g_stepsSeen; }

void KillAtStep(const char*, const CString&) {
  if (++g_stepsSeen == g_killAt) raise(SIGKILL);
}

// In a child of the test: the world opened, changed and saved, killed at
// the step.
[[noreturn]] void SaveAndDieAt(const std::string& project, int step) {
  auto* world = new KcProjectDoc;
  if (!world->OnOpenDocument(project.c_str())) _exit(2);
  Change(world);
  g_stepsSeen = 0;
  g_killAt = step;
  KcSaveCommit::SetStepHook(KillAtStep);
  world->DoFileSave();
  _exit(0);
}

// In a child of the test: what a save left finished, killed at the step.
[[noreturn]] void FinishAndDieAt(const std::string& project, int step) {
  g_stepsSeen = 0;
  g_killAt = step;
  KcSaveCommit::SetStepHook(KillAtStep);
  CString error;
  KcSaveCommit::FinishInterruptedSave(project.c_str(), error);
  _exit(0);
}

class SaveCommits : public korbench_test::ProjectFixture {
 protected:
  ~SaveCommits() override { KcSaveCommit::SetStepHook(nullptr); }
  std::string Path(const std::string& name) const { return folder.Path() + "/" + name; }

  korvane::test::ScopedTestFolder folder;
};

TEST_F(SaveCommits, AKillAtEveryStepLeavesTheOldWorldOrTheNewAndAnOpenFinishesIt) {
  GTEST_FLAG_SET(death_test_style, "fast");
  ASSERT_NE(document->InsertNewDrawing("Gone", false), nullptr);
  std::filesystem::create_directories(Path("old"));
  CString target = Path("old/demo.kpx").c_str();
  ASSERT_TRUE(document->DoSaveAs("demo", target, false));
  const std::string oldDump = Dump(Path("old/demo.kpx"));
  const Files oldFiles = FilesOf(Path("old"));

  // The whole save once, its steps counted.
  CopyFolder(Path("old"), Path("whole"));
  {
    auto* world = new KcProjectDoc;
    ASSERT_TRUE(world->OnOpenDocument(Path("whole/demo.kpx").c_str()));
    Change(world);
    g_stepsSeen = 0;
    KcSaveCommit::SetStepHook(CountStep);
    EXPECT_TRUE(world->DoFileSave());
    KcSaveCommit::SetStepHook(nullptr);
    delete world;
  }
  const int steps = g_stepsSeen;
  const std::string newDump = Dump(Path("whole/demo.kpx"));
  const Files newFiles = FilesOf(Path("whole"));
  ASSERT_NE(newDump, oldDump);
  EXPECT_EQ(newFiles, (Files{"Extra.kcx", "Scene1.kcx", "demo.kpx", "demo.kwx"}));
  EXPECT_NE(newDump.find("scene Scene1 levels 1 viewpoints Default,Near\n"), std::string::npos) << newDump;
  // The journal's rename, four files' renames, one removal, the journal's
  // removal.
  EXPECT_EQ(steps, 7);

  bool killedAfterTheCommit = false;
  for (int step = 1; step <= steps; ++step) {
    SCOPED_TRACE("killed at step " + std::to_string(step));
    const std::string copy = Path("kill" + std::to_string(step));
    CopyFolder(Path("old"), copy);
    EXPECT_EXIT(SaveAndDieAt(copy + "/demo.kpx", step), ::testing::KilledBySignal(SIGKILL), "");
    const bool journal = FilesOf(copy).count("demo.kpx.commit") != 0;
    // An open killed at each step of finishing the save leaves the new
    // world too.
    if (journal && !killedAfterTheCommit) {
      killedAfterTheCommit = true;
      for (int finish = 1;; ++finish) {
        const std::string again = copy + "-open" + std::to_string(finish);
        CopyFolder(copy, again);
        g_stepsSeen = 0;
        g_killAt = 0;
        KcSaveCommit::SetStepHook(CountStep);
        CString error;
        CopyFolder(again, again + "-count");
        ASSERT_TRUE(KcSaveCommit::FinishInterruptedSave((again + "-count/demo.kpx").c_str(), error)) << error.GetString();
        KcSaveCommit::SetStepHook(nullptr);
        if (finish > g_stepsSeen) break;
        EXPECT_EXIT(FinishAndDieAt(again + "/demo.kpx", finish), ::testing::KilledBySignal(SIGKILL), "");
        EXPECT_EQ(Dump(again + "/demo.kpx"), newDump) << "open killed at step " << finish;
        EXPECT_EQ(FilesOf(again), newFiles);
      }
    }
    const std::string dump = Dump(copy + "/demo.kpx");
    EXPECT_TRUE(dump == oldDump || dump == newDump) << dump;
    EXPECT_EQ(FilesOf(copy), dump == oldDump ? oldFiles : newFiles);
    EXPECT_EQ(dump == newDump, journal || step == steps);
  }
  EXPECT_TRUE(killedAfterTheCommit);
}

// A journal is carried out only when every step names a file of the folder
// that a save writes or removes: anything else leaves every file as it is
// and the open refused with the journal named.
TEST_F(SaveCommits, AJournalNamingAnythingElseIsCarriedOutInNoPart) {
  std::filesystem::create_directories(Path("w"));
  CString target = Path("w/demo.kpx").c_str();
  ASSERT_TRUE(document->DoSaveAs("demo", target, false));
  std::ofstream(Path("outside.kcx")) << "kept";
  const auto clean = Contents(Path("w"));
  std::ofstream(Path("w/Scene1.kcx.saving")) << "not a scene";
  const struct {
    const char* name;
    const char* journal;
  } cases[] = {
      {"a rename out of the folder", "korvane save 1\nrename ..%2Foutside.kcx.saving ..%2Foutside.kcx\nend\n"},
      {"a removal out of the folder", "korvane save 1\nremove ../outside.kcx\nend\n"},
      {"a removal of the project file", "korvane save 1\nremove demo.kpx\nend\n"},
      {"a rename of another name", "korvane save 1\nrename Scene1.kcx.saving demo.kpx\nend\n"},
      {"a rename to a file of another kind", "korvane save 1\nrename x.txt.saving x.txt\nend\n"},
      {"no end", "korvane save 1\nrename Scene1.kcx.saving Scene1.kcx\n"},
      {"another header", "korvane save 2\nend\n"},
      {"a bad escape", "korvane save 1\nremove a%4.kcx\nend\n"},
      {"text after the end", "korvane save 1\nend\nremove Scene1.kcx\n"},
  };
  const auto before = Contents(Path("w"));
  for (const auto& each : cases) {
    SCOPED_TRACE(each.name);
    std::ofstream(Path("w/demo.kpx.commit")) << each.journal;
    answers.boxes.clear();
    auto* world = new KcProjectDoc;
    EXPECT_FALSE(world->OnOpenDocument(target));
    delete world;
    ASSERT_EQ(answers.boxes.size(), 1u);
    EXPECT_EQ(answers.boxes[0].rfind("The last save of the world demo was cut short and cannot be finished: " +
                                         Path("w/demo.kpx.commit") + ": ",
                                     0),
              0u)
        << answers.boxes[0];
    std::filesystem::remove(Path("w/demo.kpx.commit"));
    EXPECT_EQ(Contents(Path("w")), before);
    EXPECT_EQ(ReadAll(Path("outside.kcx")), "kept");
  }
  // A whole journal is carried out, a name with blanks written as it is
  // escaped, and the open goes on.
  std::filesystem::rename(Path("w/Scene1.kcx"), Path("w/a b%.kcx"));
  std::filesystem::copy(Path("w/a b%.kcx"), Path("w/Scene1.kcx.saving"), std::filesystem::copy_options::overwrite_existing);
  std::ofstream(Path("w/demo.kpx.commit")) << "korvane save 1\nrename Scene1.kcx.saving Scene1.kcx\nremove a%20b%25.kcx\nend\n";
  answers.boxes.clear();
  auto* world = new KcProjectDoc;
  EXPECT_TRUE(world->OnOpenDocument(target));
  delete world;
  EXPECT_TRUE(answers.boxes.empty());
  EXPECT_EQ(Contents(Path("w")), clean);
}

// A save that meets a full disk (a file size limit, the signal ignored)
// fails with the file and the system's reason named, and leaves every old
// file byte for byte and no temporary behind.
TEST_F(SaveCommits, AFullDiskKeepsEveryOldFileAndLeavesNoTemporary) {
  ASSERT_EQ(Korproj("orders " + Path("s")).status, 0);
  const std::string world = Path("s/project/demo.kpx");
  std::ofstream(Path("change.txt")) << "insert-viewpoint Scene1 Near\ninsert-viewpoint Customers Far\n"
                                       "insert-query Extra Demo\nsave\n";
  const auto before = Contents(Path("s/project"));
  // Below the project file's size and below the first scene's.
  for (const int limit : {200, 1000}) {
    SCOPED_TRACE("limit " + std::to_string(limit));
    const auto run = korvane::test::RunShellCommand(
        "prlimit --fsize=" + std::to_string(limit) + " sh -c \"trap '' XFSZ; LSAN_OPTIONS=print_suppressions=0 exec " +
        std::string(KORVANE_OUTPUT_DIR) + "/korproj script " + Path("change.txt") + " " + world + "\" 2>&1");
    EXPECT_EQ(run.status, 1) << run.text;
    EXPECT_NE(run.text.find("message The disk is full while accessing " + Path("s/project/Scene1.kcx") +
                            ". The file size exceeds the limit allowed and cannot be saved.\n"),
              std::string::npos)
        << run.text;
    EXPECT_EQ(Contents(Path("s/project")), before);
  }
  // Every file written, then the commit point cannot be: the same.
  std::filesystem::create_directory(Path("s/project/demo.kpx.commit.saving"));
  const auto run = Korproj("script " + Path("change.txt") + " " + world);
  EXPECT_EQ(run.status, 1) << run.text;
  EXPECT_NE(run.text.find("message The world demo cannot be saved: " + Path("s/project/demo.kpx.commit") + ": "),
            std::string::npos)
      << run.text;
  std::filesystem::remove(Path("s/project/demo.kpx.commit.saving"));
  EXPECT_EQ(Contents(Path("s/project")), before);
}

// Ten saves of a changed scene, the world named by a path relative to the
// working folder, leave the files of the first save.
TEST_F(SaveCommits, TenSavesOfAChangedSceneLeaveTheFilesOfTheFirst) {
  ASSERT_EQ(korvane::test::RunShellCommand("cd " + folder.Path() + " && " + std::string(KORVANE_OUTPUT_DIR) +
                                           "/korproj new w/demo.kpx >/dev/null 2>&1")
                .status,
            0);
  const Files first = FilesOf(Path("w"));
  for (int save = 1; save <= 10; ++save) {
    std::ofstream(Path("e.txt")) << "insert-viewpoint Scene1 V" << save << "\nsave\n";
    ASSERT_EQ(korvane::test::RunShellCommand("cd " + folder.Path() + " && " + std::string(KORVANE_OUTPUT_DIR) +
                                             "/korproj script e.txt w/demo.kpx >/dev/null 2>&1")
                  .status,
              0);
    EXPECT_EQ(FilesOf(Path("w")), first) << "save " << save;
  }
  EXPECT_NE(Dump(Path("w/demo.kpx")).find("viewpoints Default,V1,V2,V3,V4,V5,V6,V7,V8,V9,V10\n"), std::string::npos);
}

}  // namespace KORVANE_FILE_NAMESPACE
