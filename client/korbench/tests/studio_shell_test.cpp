// The studio's shell where a script cannot reach: the output bar's trimming
// at character boundaries, the file monitor's worker against worlds that
// come and go, the program-file check, the recent-file lists, and the
// studio's file dialog driven through its change notices.
#include <fcntl.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "axl/controls/control_container.h"
#include "client/korbench/project/project_doc.h"
#include "client/korbench/shell/component_info.h"
#include "client/korbench/shell/file_monitor.h"
#include "client/korbench/shell/korbench_helper.h"
#include "client/korbench/shell/korbench_app.h"
#include "client/korbench/shell/main_frame.h"
#include "client/korbench/shell/output_bar.h"
#include "client/korbench/shell/studio_bars.h"
#include "client/korbench/shell/studio_file_dialog.h"
#include "client/korbench/shell/studio_recent_files.h"
#include "common/dblink/conn_info.h"
#include "dockui/editor_task_bar.h"
#include "platform/afx/docview/document.h"
#include "platform/kernel/tests/scoped_test_folder.h"
#include "platform/user/modal_responder.h"
#include "resources/korbenchres/resource.h"
#include "winext/controls/small_controls.h"
#include "platform/kernel/files.h"
#include "platform/kernel/registry.h"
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

TEST_F(OutputBarTest, TheHelperPostsMergeMessagesToTheBarFromAnyThread) {
  KcStudioHelper* helper = app->GetStudioHelper();
  std::thread worker([helper] { helper->OutputMessage("merged \xC3\xA9", OutputWarning); });
  worker.join();
  ASSERT_TRUE(PumpStudioMessages([this] { return !bar->GetLines().empty(); }, 5000));
  EXPECT_EQ(std::string(bar->GetLines().back().text), "merged \xC3\xA9");
  EXPECT_EQ(bar->GetLines().back().kind, OutputWarning);
  // The application's helper holds no world: a name stays as it was.
  CString name = "Orders";
  helper->MakeUniqueQueryName("Sales", name);
  EXPECT_EQ(std::string(name), "Orders");
}

// Work another thread posted to the frame that never ran before the frame
// went (its message died with the window) goes with the frame.
TEST_F(OutputBarTest, WorkPostedFromAnotherThreadThatNeverRanGoesWithTheFrame) {
  struct Counted : KcUpdateUISyncObject {
    explicit Counted(std::atomic<int>* counter) : gone(counter) {}
    ~Counted() override { ++*gone; }
    void Execute() override {}
    std::atomic<int>* gone;
  };
  std::atomic<int> gone{0};
  KcMainFrame* frame = app->GetMainFrame();
  std::thread worker([frame, &gone] { EXPECT_TRUE(frame->PostSyncObject(new Counted(&gone))); });
  worker.join();
  app.reset();
  EXPECT_EQ(gone, 1);
}

TEST_F(OutputBarTest, StatusPanesOneToThreeTakeTheirTexts) {
  SetStatusPanes("Ln 3", "Col 7", "INS");
  KcStatusBar* status = app->GetMainFrame()->GetStatusBar();
  EXPECT_EQ(std::string(status->GetPaneText(1)), "Ln 3");
  EXPECT_EQ(std::string(status->GetPaneText(2)), "Col 7");
  EXPECT_EQ(std::string(status->GetPaneText(3)), "INS");
}

// Reading the recent lists leaves the settings file alone, and closing the
// studio writes to it twice: its placement and its bars' layout in one go
// before the save questions (which do not hold it), and what the closing
// documents and windows save in one go after them (nothing when it is all as
// it was, as on a second run with this profile).
TEST_F(OutputBarTest, TheRecentListsAreReadWithoutAWriteAndTheCloseWritesOnceEachSideOfTheQuestions) {
  app->SetRegistryKey("Korvane Tests");
  for (const char* section : {"Recent File List\\Worlds", "Recent File List\\Workbooks"})
    app->WriteProfileString(section, nullptr, nullptr);
  const unsigned long long beforeReading = korvane::RegistryFilesWritten();
  app->LoadRecentFileLists(4);
  EXPECT_EQ(korvane::RegistryFilesWritten(), beforeReading);

  KcMainFrame* frame = app->GetMainFrame();
  // The placement the close saves is a change of four values.
  for (const LPCTSTR value : {KcApplication::XPOS, KcApplication::YPOS, KcApplication::WIDTH, KcApplication::HEIGHT})
    app->WriteProfileInt(KcApplication::SETTINGS, value, -1);
  frame->SetWindowPos(nullptr, 10 + getpid() % 97, 10, 700, 500, SWP_NOZORDER | SWP_SHOWWINDOW);
  const unsigned long long beforeClosing = korvane::RegistryFilesWritten();
  frame->SendMessage(WM_CLOSE);
  EXPECT_EQ(app->GetMainFrame(), nullptr);
  EXPECT_GE(korvane::RegistryFilesWritten(), beforeClosing + 1);
  EXPECT_LE(korvane::RegistryFilesWritten(), beforeClosing + 2);
  EXPECT_EQ(static_cast<int>(app->GetProfileInt(KcApplication::SETTINGS, KcApplication::XPOS, -1)), 10 + getpid() % 97);
  // The frame's end asked the message loop to stop: the next test's loop runs.
  MSG message;
  while (::PeekMessage(&message, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE)) {
  }
}

// The option pages' values go to the profile and come back as written, and
// the studio options act on the main frame's bars at once.
using StudioOptionsTest = OutputBarTest;

TEST_F(StudioOptionsTest, OptionsComeBackAsWrittenAndTheBarsFollowAtOnce) {
  // Other test processes share the profile: what is changed goes back.
  const KsGeneralOptions originalGeneral = app->ReadGeneralOptions();
  const KsStudioOptions originalStudio = app->ReadStudioOptions();
  KsGeneralOptions general;
  general.loginPromptOnStartup = false;
  general.connectOnOpen = false;
  general.useOdbcLoginDialog = true;
  general.fullLoginPrompting = true;
  general.worldNameDisplay = 2;
  general.connectionPoolSize = 5;
  general.logging = false;  // on, the other test processes would log
  general.loggingFile = "/tmp/korvane \xC3\xA9.log";
  general.uiFontFace = app->GetUIFontFace();
  app->WriteGeneralOptions(general);
  const KsGeneralOptions readGeneral = app->ReadGeneralOptions();
  EXPECT_FALSE(readGeneral.loginPromptOnStartup);
  EXPECT_FALSE(readGeneral.connectOnOpen);
  EXPECT_TRUE(readGeneral.useOdbcLoginDialog);
  EXPECT_TRUE(readGeneral.fullLoginPrompting);
  EXPECT_EQ(readGeneral.worldNameDisplay, 2);
  EXPECT_EQ(readGeneral.connectionPoolSize, 5);
  EXPECT_FALSE(readGeneral.logging);
  EXPECT_EQ(std::string(readGeneral.loggingFile), "/tmp/korvane \xC3\xA9.log");
  EXPECT_EQ(app->GetProfileInt("Options", "LoginPromptOnStartup", 1), 0u);

  KcMainFrame* frame = app->GetMainFrame();
  for (const bool on : {true, false}) {
    KsStudioOptions studio;
    studio.reloadWorldsAtStartup = !on;
    studio.objectInspectorDockable = on;
    studio.paletteDockable = on;
    studio.noExtTitle = !on;
    studio.showOwners = on;
    studio.specifyTableOwners = !on;
    studio.windowBarStyle = on ? 1 : 0;
    app->WriteStudioOptions(studio);
    const KsStudioOptions read = app->ReadStudioOptions();
    EXPECT_EQ(read.reloadWorldsAtStartup, !on);
    EXPECT_EQ(read.objectInspectorDockable, on);
    EXPECT_EQ(read.paletteDockable, on);
    EXPECT_EQ(read.noExtTitle, !on);
    EXPECT_EQ(read.showOwners, on);
    EXPECT_EQ(read.specifyTableOwners, !on);
    EXPECT_EQ(read.windowBarStyle, on ? 1 : 0);
    EXPECT_EQ(frame->GetObjectInspectorBar()->m_dwDockStyle & CBRS_ALIGN_ANY, on ? CBRS_ALIGN_ANY : 0u);
    EXPECT_EQ(frame->GetPaletteBar()->m_dwDockStyle & CBRS_ALIGN_ANY, on ? CBRS_ALIGN_ANY : 0u);
    EXPECT_EQ(frame->GetEditorTaskBar()->GetBarStyle() & CBRS_ALIGN_ANY, on ? CBRS_ALIGN_BOTTOM : CBRS_ALIGN_TOP);
  }

  // Folders come back; one that no longer exists reads as the current folder.
  const std::string base = std::string(std::getenv("TMP")) + "/locations_" + std::to_string(getpid());
  for (const char* name : {"/worlds", "/workbooks", "/images"}) std::filesystem::create_directories(base + name);
  KsFileLocations locations{(base + "/worlds").c_str(), (base + "/workbooks").c_str(), (base + "/images").c_str(),
                            (base + "/gone").c_str()};
  app->WriteFileLocations(locations);
  const KsFileLocations read = app->ReadFileLocations();
  EXPECT_EQ(std::string(read.worlds), base + "/worlds");
  EXPECT_EQ(std::string(read.workbooks), base + "/workbooks");
  EXPECT_EQ(std::string(read.images), base + "/images");
  EXPECT_EQ(std::string(read.publishedLocalWorlds), std::filesystem::current_path().string());
  std::filesystem::remove_all(base);
  app->WriteGeneralOptions(originalGeneral);
  app->WriteStudioOptions(originalStudio);
  for (const char* name : {"PathToWorlds", "PathToWorkbooks", "PathToImages", "PathToPublishedLocalWorld"})
    app->WriteProfileString("Settings", name, "");
}

// The studio's application object hands the start-up its one control-site
// manager, the one whose containers place a host's components in pixels.
class StudioAppShowingItsManager : public KcKorbenchApp {
 public:
  using KcKorbenchApp::GetOccManager;
  using KcKorbenchApp::KcKorbenchApp;
};

TEST(StudioApp, TheControlSiteManagerIsTheStudiosOneAndMakesItsContainersAndSites) {
  StudioAppShowingItsManager app("korbench_tests");
  COccManager* manager = app.GetOccManager();
  ASSERT_NE(dynamic_cast<KcOccManager*>(manager), nullptr);
  EXPECT_EQ(app.GetOccManager(), manager);
  CWnd host;
  ASSERT_TRUE(host.CreateEx(0, AfxRegisterWndClass(0), "host", WS_POPUP, CRect(0, 0, 100, 100), nullptr, 0));
  COleControlContainer* container = manager->CreateContainer(&host);
  EXPECT_NE(dynamic_cast<KcOleControlContainer*>(container), nullptr);
  COleControlSite* site = manager->CreateSite(container);
  EXPECT_NE(dynamic_cast<KcOleControlSite*>(site), nullptr);
  delete site;
  delete container;
  host.DestroyWindow();
}

TEST(StudioHelper, AWorldsHelperNamesQueriesInThatWorldAndDropsMessagesWithoutAFrame) {
  KcProjectDoc document;
  ASSERT_TRUE(document.OnNewDocument());
  KcKorbenchHelper helper(nullptr, &document);
  CString name;
  helper.MakeUniqueQueryName(name);
  EXPECT_EQ(std::string(name), "Query1");
  helper.MakeUniqueQueryName("Sales", name);
  EXPECT_EQ(std::string(name), "Sales");
  helper.OutputMessage("nowhere to go", OutputError);  // no application, no frame: dropped
}

TEST(PathDirectory, TheFolderWithoutItsLastSeparator) {
  const struct {
    const char* path;
    const char* folder;
  } cases[] = {
      {"/home/ana/worlds/demo.kpx", "/home/ana/worlds"},
      {"/home/ana/worlds/demo.kpx   ", "/home/ana/worlds"},  // trailing blanks go with the name
      {"worlds/demo.kpx", "worlds"},
      {"C:\\Worlds\\demo.kpx", "C:/Worlds"},
      {"/demo.kpx", ""},  // the only separator is the first character
      {"demo.kpx", ""},
      {"", ""},
      {"/a b/c d /x", "/a b/c d "},  // blanks inside stay
  };
  for (const auto& c : cases) EXPECT_EQ(std::string(GetPathDirectory(c.path)), c.folder) << c.path;
}

// A document that keeps the path it was saved under.
class SavedDocument : public CDocument {
 public:
  BOOL OnSaveDocument(LPCTSTR path) override {
    m_savedAs = path;
    return TRUE;
  }
  std::string m_savedAs;
};

class FileDialogResponder : public korvane::ModalResponder {
 public:
  std::function<std::optional<korvane::DialogAnswer>(const korvane::DialogQuery&)> answer;
  std::vector<std::string> boxes;
  std::optional<korvane::DialogAnswer> AnswerDialog(const korvane::DialogQuery& query) override {
    return answer(query);
  }
  std::optional<int> AnswerMessageBox(const korvane::MessageBoxQuery& box) override {
    boxes.push_back(box.text);
    return IDOK;
  }
};

TEST(StudioFileDialog, SavingRefusesAnOverLongNameAndTheFilterSetsTheMode) {
  korvane::test::ScopedTestFolder folder;
  KcKorbenchApp app("korbench_tests");
  ASSERT_TRUE(app.CreateMainFrame());
  SavedDocument document;
  document.SetTitle("Sales");
  KcFileDialog dialog(nullptr, LoadStudioString(IDS_OPEN_FILTER_WORLDS), nullptr, false, 0, &document, false);
  const std::string base = folder.Path();
  dialog.m_ofn.lpstrInitialDir = base.c_str();
  const std::string longName(300, 'n');
  LRESULT limit = -1;
  FileDialogResponder responder;
  responder.answer = [&](const korvane::DialogQuery& query) -> std::optional<korvane::DialogAnswer> {
    using korvane::DialogControlValue;
    if (query.round == 0) return korvane::DialogAnswer{{DialogControlValue::Text(edt1, longName)}, IDOK};
    limit = SendDlgItemMessageA(query.window, edt1, EM_GETLIMITTEXT, 0, 0);
    return korvane::DialogAnswer{{DialogControlValue::Selection(cmb1, 1), DialogControlValue::Text(edt1, "short")},
                                 IDOK};
  };
  korvane::ScopedModalResponder installed(responder);
  EXPECT_EQ(dialog.DoModal(), IDOK);
  ASSERT_EQ(responder.boxes.size(), 1u) << "the over-long name was refused once";
  EXPECT_EQ(responder.boxes[0], "Error: Invalid filename '" + base + "/" + longName + ".kpx'");
  EXPECT_EQ(limit, KcPathNameEdit::GetMaxTextLen((base + "/").c_str(), KcFileDialog::kReservedExtension))
      << "the name field leaves room for the folder shown and an extension";
  EXPECT_EQ(document.m_savedAs, base + "/short.kpx");
  EXPECT_TRUE(dialog.IsWorkbookMode()) << "the second filter of a worlds-first dialog stands for workbooks";
}

TEST(StudioFileDialog, AWholePathTypedIntoTheNameFieldIsKeptWhole) {
  korvane::test::ScopedTestFolder folder;
  KcKorbenchApp app("korbench_tests");
  ASSERT_TRUE(app.CreateMainFrame());
  // A folder so deep that a name typed in it has fewer characters left than
  // the whole path typed below.
  const std::string deep = folder.Path() + "/" + std::string(150, 'd');
  std::filesystem::create_directories(deep);
  const std::string typed = folder.Path() + "/" + std::string(60, 'p') + "/world.kpx";
  KcFileDialog dialog(nullptr, LoadStudioString(IDS_OPEN_FILTER_WORLDS), nullptr, true, 0, nullptr, false);
  dialog.m_ofn.lpstrInitialDir = deep.c_str();
  std::string kept;
  FileDialogResponder responder;
  responder.answer = [&](const korvane::DialogQuery& query) -> std::optional<korvane::DialogAnswer> {
    const HWND field = GetDlgItem(query.window, edt1);
    SendMessageA(field, EM_SETSEL, 0, -1);
    for (const char c : typed) SendMessageA(field, WM_CHAR, static_cast<unsigned char>(c), 0);
    char text[600] = {};
    GetWindowTextA(field, text, sizeof text);
    kept = text;
    return korvane::DialogAnswer{{}, IDCANCEL};
  };
  korvane::ScopedModalResponder installed(responder);
  EXPECT_EQ(dialog.DoModal(), IDCANCEL);
  EXPECT_EQ(kept, typed);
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

// A data source's last user lives in a section of its own, also for a name
// with a backslash or "%"; a host connection's user is that of the data source
// its connection string names between "DSN=" and the next ";".
TEST_F(StudioOptionsTest, EachDataSourceKeepsItsLastUserAndAHostConnectionFindsIt) {
  // Names of this test process's own: the profile is shared.
  const CString stem = CString("user_section_") + std::to_string(getpid()).c_str();
  const CString slashed = stem + "\\a%b";
  app->SetDsnUserName(slashed, "bob");
  app->SetDsnUserName(stem, "ann");
  EXPECT_EQ(std::string(app->GetDsnUserName(slashed)), "bob");
  EXPECT_EQ(std::string(app->GetDsnUserName(stem)), "ann");
  EXPECT_EQ(std::string(app->GetDsnUserName(stem + "\\a")), "");
  EXPECT_EQ(std::string(KcKorbenchApp::DsnUserSection("x\\y%z")), "ConnectionInfo\\x%5Cy%25z");

  KcDbConnInfoJov host("Host", "other", "", "", "");
  host.SetConnectionString("DSN=" + stem + ";UID=y");
  app->RestoreJovUserName(&host);
  EXPECT_EQ(std::string(host.GetUserNameW()), "ann");
  // Without "DSN=" the descriptor's own data source counts.
  host.SetConnectionString("UID=y");
  host.SetDSN(slashed);
  app->RestoreJovUserName(&host);
  EXPECT_EQ(std::string(host.GetUserNameW()), "bob");
  // An ODBC descriptor is left alone.
  KcDbConnInfoODBC odbc("Odbc", stem, "kept", "", "");
  app->RestoreJovUserName(&odbc);
  EXPECT_EQ(std::string(odbc.GetUserNameW()), "kept");
}

}  // namespace KORVANE_FILE_NAMESPACE
