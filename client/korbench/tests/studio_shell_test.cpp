// The studio's shell where a script cannot reach: the output bar's trimming
// at character boundaries, the file monitor's worker against worlds that
// come and go, the program-file check, and the recent-file lists.
#include <fcntl.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "client/korbench/project/project_doc.h"
#include "client/korbench/shell/file_monitor.h"
#include "client/korbench/shell/korbench_app.h"
#include "client/korbench/shell/main_frame.h"
#include "client/korbench/shell/output_bar.h"
#include "client/korbench/shell/studio_recent_files.h"
#include "platform/kernel/files.h"
#include "platform/kernel/sync.h"

namespace KORVANE_FILE_NAMESPACE {

using korvane::studio::TailOfText;
using korvane::studio::Utf16Length;

// Whether the bytes are whole UTF-8 characters.
bool IsWholeUtf8(const std::string& text) {
  size_t at = 0;
  while (at < text.size()) {
    const auto lead = static_cast<unsigned char>(text[at]);
    const size_t length = lead < 0x80 ? 1 : (lead >> 5) == 0x6 ? 2 : (lead >> 4) == 0xE ? 3 : (lead >> 3) == 0x1E ? 4 : 0;
    if (length == 0 || at + length > text.size()) return false;
    for (size_t next = 1; next < length; ++next)
      if ((static_cast<unsigned char>(text[at + next]) & 0xC0) != 0x80) return false;
    at += length;
  }
  return true;
}

TEST(OutputText, TheTailStartsAtAWholeCharacter) {
  // a, e acute, euro, a clef beyond the basic plane (two units), b.
  const CString text = "a\xC3\xA9\xE2\x82\xAC\xF0\x9D\x84\x9E" "b";
  EXPECT_EQ(Utf16Length(text), 6);
  EXPECT_EQ(std::string(TailOfText(text, 1)), "b");
  EXPECT_EQ(std::string(TailOfText(text, 2)), "b");  // half a clef is no character
  EXPECT_EQ(std::string(TailOfText(text, 3)), "\xF0\x9D\x84\x9E" "b");
  EXPECT_EQ(std::string(TailOfText(text, 4)), "\xE2\x82\xAC\xF0\x9D\x84\x9E" "b");
  EXPECT_EQ(std::string(TailOfText(text, 6)), std::string(text));
  EXPECT_EQ(std::string(TailOfText(text, 60)), std::string(text));
  EXPECT_EQ(std::string(TailOfText(text, 0)), "");
}

class OutputBarTest : public ::testing::Test {
 protected:
  void SetUp() override {
    app = std::make_unique<KcKorbenchApp>("korbench_tests");
    ASSERT_TRUE(app->CreateMainFrame());
    bar = app->GetMainFrame()->GetOutputBar();
    ASSERT_NE(bar, nullptr);
    bar->Clear();
  }
  void TearDown() override { app.reset(); }

  std::string AllText() {
    std::string text;
    for (const KcOutputBar::Line& line : bar->GetLines()) text += std::string(line.text) + "\n";
    return text;
  }

  std::unique_ptr<KcKorbenchApp> app;
  KcOutputBar* bar = nullptr;
};

TEST_F(OutputBarTest, AHundredThousandCharacterMessageIsTakenAndTrimmedWhole) {
  // Two-byte characters with a three-byte one every seventh place, so that
  // a cut by bytes or by units would split one.
  std::string message;
  for (int index = 0; index < 100000; ++index) message += index % 7 == 3 ? "\xE2\x82\xAC" : "\xC3\xA9";
  message += "END";
  bar->AddMessage(message.c_str(), OutputError);
  const std::vector<KcOutputBar::Line> lines = bar->GetLines();
  ASSERT_EQ(lines.size(), 1u);
  const std::string kept(lines[0].text);
  EXPECT_TRUE(IsWholeUtf8(kept));
  EXPECT_LE(Utf16Length(lines[0].text), KcOutputBarEdit::kCharactersKept);
  EXPECT_GT(Utf16Length(lines[0].text), KcOutputBarEdit::kCharactersKept - 10);
  EXPECT_EQ(kept.substr(kept.size() - 3), "END");
  EXPECT_EQ(lines[0].kind, OutputError);
}

TEST_F(OutputBarTest, ManyLinesDropTheOldestBlockAndKeepTheirKinds) {
  // Lines of some 75 characters, enough to pass the limit half again.
  for (int index = 0; index < 700; ++index)
    bar->AddMessage(("line " + std::to_string(index) + " \xC3\xA9\xC3\xA9\xC3\xA9 " + std::string(60, 'x')).c_str(),
                    index % 2 == 0 ? OutputInformation : OutputWarning);
  const std::vector<KcOutputBar::Line> lines = bar->GetLines();
  ASSERT_GT(lines.size(), 100u);
  ASSERT_LT(lines.size(), 700u);
  const std::string text = AllText();
  EXPECT_TRUE(IsWholeUtf8(text));
  EXPECT_LE(Utf16Length(text.c_str()), KcOutputBarEdit::kMostCharacters + 700);
  EXPECT_EQ(std::string(lines.back().text), "line 699 \xC3\xA9\xC3\xA9\xC3\xA9 " + std::string(60, 'x'));
  EXPECT_EQ(lines.back().kind, OutputWarning);
  EXPECT_EQ(lines[lines.size() - 2].kind, OutputInformation);
  // Lines kept from before the last trim keep their colours.
  for (size_t index = 1; index < 5; ++index) {
    int number = -1;
    ASSERT_EQ(std::sscanf(std::string(lines[index].text).c_str(), "line %d", &number), 1) << lines[index].text;
    EXPECT_EQ(lines[index].kind, number % 2 == 0 ? OutputInformation : OutputWarning) << lines[index].text;
  }
}

// A world with a file that it never read, so that a check finds it changed.
class MonitoredWorld {
 public:
  explicit MonitoredWorld(const std::string& path) {
    std::ofstream(path) << "x";
    document.SetPathName(path.c_str(), FALSE);
  }
  KcProjectDoc document;
};

bool WaitFor(const std::function<bool()>& done) {
  for (int round = 0; round < 500; ++round) {
    if (done()) return true;
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  return done();
}

TEST(FileMonitor, AWatchedWorldIsMarkedChangedAndALockedOneWaitsForTheNextPass) {
  const std::string path = std::string(std::getenv("TMP")) + "/monitored_" + std::to_string(getpid()) + ".kpx";
  MonitoredWorld world(path);
  KcFileMonitor monitor;
  monitor.SetInterval(20);
  // The world's files are locked by the user-interface thread (a save): the
  // worker passes it by without waiting.
  ::EnterCriticalSection(world.document.GetComponentLock());
  monitor.AddDocument(&world.document);
  ASSERT_TRUE(monitor.Start());
  const int passes = monitor.GetPassCount();
  ASSERT_TRUE(WaitFor([&] { return monitor.GetPassCount() >= passes + 2; }));
  EXPECT_FALSE(world.document.IsExternalChangePending());
  ::LeaveCriticalSection(world.document.GetComponentLock());
  monitor.Wake();
  ASSERT_TRUE(WaitFor([&] { return world.document.IsExternalChangePending(); }));
  // Removing waits for no pass, and the world is not checked after.
  monitor.RemoveDocument(&world.document);
  world.document.OnIdle();
  EXPECT_FALSE(world.document.IsExternalChangePending());
  std::ofstream(path) << "changed again";
  const int after = monitor.GetPassCount();
  ASSERT_TRUE(WaitFor([&] { return monitor.GetPassCount() >= after + 2; }));
  EXPECT_FALSE(world.document.IsExternalChangePending());
  std::remove(path.c_str());
}

TEST(FileMonitor, WorldsComeAndGoWhileTheWorkerChecksAndStartNeverWaits) {
  const std::string base = std::string(std::getenv("TMP")) + "/monitored_" + std::to_string(getpid()) + "_";
  KcFileMonitor monitor;
  monitor.SetInterval(0);
  ASSERT_TRUE(monitor.Start());
  // Each world is deleted as soon as it was removed: a check still holding
  // it would touch freed memory, which the sanitiser reports.
  for (int round = 0; round < 200; ++round) {
    auto world = std::make_unique<MonitoredWorld>(base + std::to_string(round % 4) + ".kpx");
    monitor.AddDocument(&world->document);
    if (round % 3 == 0) monitor.Wake();
    if (round % 5 == 0) std::this_thread::sleep_for(std::chrono::microseconds(200));
    monitor.RemoveDocument(&world->document);
  }
  // A stop that does not wait, then a start at once: it answers at once,
  // false while the worker is still ending.
  monitor.Stop(false);
  const auto before = std::chrono::steady_clock::now();
  for (int attempt = 0; attempt < 100 && !monitor.Start(); ++attempt)
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  EXPECT_TRUE(monitor.IsRunning());
  EXPECT_LT(std::chrono::steady_clock::now() - before, std::chrono::seconds(5));
  monitor.Stop(true);
  EXPECT_FALSE(monitor.IsRunning());
  for (int index = 0; index < 4; ++index) std::remove((base + std::to_string(index) + ".kpx").c_str());
}

TEST(ProgramFiles, AProgramThatIsOpenElsewhereStillExists) {
  const std::string name = "korbench_tests_program_" + std::to_string(getpid());
  const std::string path = std::string(KcKorbenchApp::GetProgramFolder()) + "/" + name;
  std::ofstream(path) << "program";
  // Another holder has the program open, as a running program is.
  HANDLE held = ::CreateFileA(path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr);
  ASSERT_NE(held, INVALID_HANDLE_VALUE);
  EXPECT_TRUE(KcKorbenchApp::ProgramFileExists(name.c_str()));
  EXPECT_TRUE(KcKorbenchApp::ProgramFileExists(("/" + name).c_str()));
  ::CloseHandle(held);
  EXPECT_TRUE(KcKorbenchApp::ProgramFileExists(name.c_str()));
  std::remove(path.c_str());
  EXPECT_FALSE(KcKorbenchApp::ProgramFileExists(name.c_str()));
}

TEST(RecentFiles, EntriesAreAbsoluteAndTheNewestComesFirst) {
  KcRecentFileList list(0, "Recent File List\\Worlds", 4);
  const std::string here = std::filesystem::current_path().string();
  list.Add("a.kpx");
  list.Add("/tmp/b.kpx");
  list.Add((here + "/a.kpx").c_str());
  EXPECT_EQ(std::string(list.GetEntry(0)), here + "/a.kpx");
  EXPECT_EQ(std::string(list.GetEntry(1)), "/tmp/b.kpx");
  EXPECT_EQ(std::string(list.GetEntry(2)), "");
  EXPECT_EQ(list.GetConnection(0), nullptr);
  list.Remove(0);
  EXPECT_EQ(std::string(list.GetEntry(0)), "/tmp/b.kpx");
}

}  // namespace KORVANE_FILE_NAMESPACE
