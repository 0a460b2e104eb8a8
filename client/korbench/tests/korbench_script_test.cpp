// korbench run headless on scripts: the windows of a fresh start, a world
// opened through File>Open, a scene inserted, undone and redone, frames
// kept with the world and reopened, the start-up's reopening rules, a bar
// hidden for the next run, and the answers to bad input; and the same
// studio on an Xvfb of the test's own. Each run's checks are grouped, as a
// start of the sanitised studio takes seconds.
#include <cairo.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "platform/kernel/tests/program_output.h"
#include "client/korbench/tests/script_sections.h"
#include "client/korbench/tests/studio_on_screen.h"
#include "client/korbench/tests/studio_pictures.h"
#include "client/korbench/tests/studio_script_test.h"
#include "platform/user/tests/x_server.h"

namespace KORVANE_FILE_NAMESPACE {

const std::string kBin = KORVANE_OUTPUT_DIR;

using ProgramRun = korvane::test::StudioRun;
using korvane::test::RunCommand;

std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

bool HasLine(const std::string& text, const std::string& wanted) {
  for (const std::string& line : Lines(text))
    if (line == wanted) return true;
  return false;
}

using korvane::test::LineWith;

int CountLinesWith(const std::string& text, const std::string& part) {
  int count = 0;
  for (const std::string& line : Lines(text)) count += line.find(part) != std::string::npos ? 1 : 0;
  return count;
}

// The screen rectangle L,T,R,B of a dump windows line.
struct Box {
  int left = 0, top = 0, right = 0, bottom = 0;
};
Box BoxOf(const std::string& line) {
  Box box;
  const size_t quote = line.rfind('"');
  if (quote != std::string::npos)
    std::sscanf(line.c_str() + quote + 1, " %d,%d,%d,%d", &box.left, &box.top, &box.right, &box.bottom);
  return box;
}

using korvane::test::Sections;

std::string WithoutMessages(const std::string& text) {
  std::string kept;
  for (const std::string& line : Lines(text))
    if (line.rfind("message ", 0) != 0) kept += line + "\n";
  return kept;
}

std::string FileText(const std::string& path) {
  std::ifstream file(path, std::ios::binary);
  return std::string((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
}

using korvane::test::Differences;
using korvane::test::Picture;

// The columns (or rows) from `first` to `last` (excluded) where at least a
// third of the pixels of the band across them are grid dots (192, 192,
// 192): the grid's lines across the band.
std::vector<int> GridLines(const Picture& picture, bool columns, int first, int last, int bandStart, int bandEnd) {
  std::vector<int> lines;
  for (int line = std::max(first, 0); line < last; ++line) {
    int dots = 0;
    for (int along = bandStart; along < bandEnd; ++along)
      dots += (columns ? picture.At(line, along) : picture.At(along, line)) == 0xC0C0C0 ? 1 : 0;
    if (dots * 3 >= bandEnd - bandStart) lines.push_back(line);
  }
  return lines;
}

// A folder of the test's own under TMP: its settings home and its files.
class KorbenchScript : public korvane::test::StudioScriptTest {
 protected:
  // korbench headless at 900x700 on the script (the PROJECT argument when
  // not empty); its standard output and status.
  ProgramRun Korbench(const std::string& script, const std::string& project = "") {
    return RunStudio(script, project.empty() ? "" : "\"" + project + "\"");
  }
  ProgramRun Korproj(const std::string& arguments) {
    return RunCommand(Environment() + kBin + "/korproj " + arguments + " 2>/dev/null");
  }
  // The sample world in the folder; its project's path.
  std::string Sample() {
    EXPECT_EQ(Korproj("orders " + folder + "/sample").status, 0);
    return folder + "/sample/project/demo.kpx";
  }
  std::string Settings() const { return FileText(folder + "/home/HKEY_CURRENT_USER.reg"); }
  // korbench on the X server of the display on the script (and the
  // project when not empty), its output in NAME.out and NAME.err of the
  // folder. The studio ends by itself once its lines have run; until then
  // its main window is looked for with xdotool (the search's further
  // arguments given). The exit status, and what the search printed.
  using ScreenRun = korvane::test::StudioScreenRun;
  ScreenRun KorbenchOnScreen(const std::string& display, const std::string& scriptPath, const std::string& project,
                             const std::string& name, const std::string& searchArguments) {
    const std::string command = "exec env KORVANE_HOME=" + folder + "/home TMP=" + folder + "/home/tmp DISPLAY=" +
                                display + " KORVANE_HEADLESS=0 " + kBin + "/korbench --size 900x700 --script " +
                                scriptPath + (project.empty() ? "" : " \"" + project + "\"") + " >" + folder + "/" +
                                name + ".out 2>" + folder + "/" + name + ".err";
    const std::string search = "DISPLAY=" + display + " xdotool search --name '^demo.kpx - Korvane Studio$' " +
                               searchArguments + " 2>/dev/null";
    return korvane::test::RunStudioOnScreen(command, search);
  }
  void AddSetting(const std::string& section, const std::string& line) const {
    std::ofstream(folder + "/home/HKEY_CURRENT_USER.reg", std::ios::app)
        << "\n[Software\\Tessaro\\Korvane\\4.0\\Studio\\" << section << "]\n" << line << "\n";
  }
};

TEST_F(KorbenchScript, HelpAndAStartWithoutADisplayOrScript) {
  const ProgramRun help = RunCommand(kBin + "/korbench --help 2>/dev/null");
  EXPECT_EQ(help.status, 0);
  for (const char* option : {"--headless", "--size", "--script", "PROJECT"})
    EXPECT_NE(help.output.find(option), std::string::npos) << option;
  EXPECT_EQ(RunCommand(Environment() + kBin + "/korbench 2>/dev/null").status, 2);
  EXPECT_EQ(RunCommand(Environment() + kBin + "/korbench --frobnicate 2>/dev/null").status, 2);
}

TEST_F(KorbenchScript, AFreshStartOpensAWorldInsertsASceneAndUndoesIt) {
  const std::string project = Sample();
  std::filesystem::create_directories(folder + "/bad");
  std::ofstream(folder + "/bad/demo.kpx") << "abcdef";
  const std::string odd = folder + "/odd/Wörld Ü.kpx";
  ASSERT_EQ(Korproj("new \"" + odd + "\"").status, 0);
  const ProgramRun run = Korbench(
      "# the windows of a fresh start\n"
      "dump windows\n"
      "dump output\n"
      "\n"
      "menu File>Open...\n"
      "type dialog/#1152 " + project + "\n"
      "key dialog Return\n"
      "dump world\n"
      "dump windows\n"
      "menu Insert>New Scene\n"
      "key dialog Return\n"
      "dump world\n"
      "dump windows\n"
      "dump undo\n"
      "menu Edit>Undo\n"
      "dump world\n"
      "dump windows\n"
      "menu Edit>Redo\n"
      "dump world\n"
      "menu Edit>Cut\n"
      "frobnicate\n"
      "command 47262\n"
      "menu File>Open...\n"
      "type dialog/#1152 " + folder + "/bad/demo.kpx\n"
      "key dialog Return\n"
      "dump windows\n"
      "menu File>Open...\n"
      "type dialog/#1152 " + odd + "\n"
      "key dialog Return\n"
      "dump windows\n");
  const std::string& out = run.output;
  // Two lines fail: the status is 1 and the lines after them ran.
  EXPECT_EQ(run.status, 1) << out;
  const std::vector<std::string> sections = Sections(out);
  ASSERT_EQ(sections.size(), 28u) << out;

  // A fresh start: World1 in a 900x700 frame, the world bar at the left,
  // the output bar at the bottom, the scene frame active.
  const std::string& fresh = sections[0];
  EXPECT_EQ(Lines(fresh)[0], "KcMainFrame #0 \"World1 - Korvane Studio\" 0,0,900,700") << fresh;
  const Box client = BoxOf(LineWith(fresh, {"MDIClient "}));
  const Box world = BoxOf(LineWith(fresh, {"KcWorldManagerBar ", "\"World\""}));
  const Box output = BoxOf(LineWith(fresh, {"KcOutputBar ", "\"Output\""}));
  const Box status = BoxOf(LineWith(fresh, {"KcStatusBar "}));
  EXPECT_LT(world.left, 10) << fresh;
  EXPECT_LE(world.right, client.left) << fresh;
  EXPECT_GE(output.top, client.bottom) << fresh;
  EXPECT_LE(output.bottom, status.top + 2) << fresh;
  EXPECT_NE(LineWith(fresh, {"KcGraphicsFrame ", "\"Scene : World1.Scene1\"", " active"}), "") << fresh;
  // The output: a line per library loaded, or the line that none was.
  const std::vector<std::string> outputLines = Lines(sections[1]);
  ASSERT_GE(outputLines.size(), 2u);
  for (size_t index = 0; index + 1 < outputLines.size(); ++index)
    EXPECT_TRUE(outputLines[index].rfind("0 Loaded ", 0) == 0 ||
                outputLines[index] == "2 No function library was loaded.")
        << outputLines[index];

  // The open: the world as korproj opens it, the title, the recent list.
  const std::string korprojDump = Korproj("open " + project + " --dump").output;
  // The open told that the sample's data source is not set up here.
  EXPECT_NE(sections[4].find("\nmessage The data source KorvaneDemo is not defined on this machine."),
            std::string::npos)
      << sections[4];
  EXPECT_EQ(sections[5], WithoutMessages(korprojDump)) << sections[5];
  EXPECT_EQ(Lines(sections[6])[0], "KcMainFrame #0 \"demo.kpx - Korvane Studio\" 0,0,900,700") << sections[6];

  // New Scene: the scene, its frame active, the undo list.
  EXPECT_TRUE(HasLine(sections[9], "scene Scene2 levels 1 viewpoints Default")) << sections[9];
  EXPECT_NE(LineWith(sections[10], {"KcGraphicsFrame ", "\"Scene : demo.Scene2\"", " active"}), "") << sections[10];
  EXPECT_EQ(sections[11].rfind("undo New Scene\n", 0), 0u) << sections[11];
  // Undo: scene and frame gone; Redo: the scene back.
  EXPECT_FALSE(HasLine(sections[13], "scene Scene2 levels 1 viewpoints Default")) << sections[13];
  EXPECT_EQ(LineWith(sections[14], {"demo.Scene2"}), "") << sections[14];
  EXPECT_TRUE(HasLine(sections[16], "scene Scene2 levels 1 viewpoints Default")) << sections[16];

  // Bad input.
  EXPECT_EQ(sections[17], "failed: disabled\n");
  EXPECT_EQ(sections[18], "failed: unknown line frobnicate\n");
  EXPECT_EQ(sections[19].rfind("ok\nmessage ", 0), 0u) << sections[19];
  EXPECT_NE(sections[19].find("Tutorial/Index.htm"), std::string::npos) << sections[19];
  // A file of six bytes: the message, nothing opens, the lines go on.
  EXPECT_NE(sections[22].find("message Error: The file is not a Korvane world file.\n"), std::string::npos)
      << sections[22];
  EXPECT_EQ(CountLinesWith(sections[23], "bad"), 0) << sections[23];
  EXPECT_EQ(Lines(sections[23])[0].find("KcMainFrame #0 \"demo.kpx - Korvane Studio\""), 0u) << sections[23];
  // A name with a blank and letters beyond ASCII opens under its title.
  EXPECT_EQ(Lines(sections[27])[0].find("KcMainFrame #0 \"Wörld Ü.kpx - Korvane Studio\""), 0u) << sections[27];
  EXPECT_NE(LineWith(sections[27], {"\"Scene : Wörld Ü.Scene1\"", " active"}), "") << sections[27];
  // The world opened last heads the recent list; the bad file never joined.
  EXPECT_NE(Settings().find("\n\"File1\"=sz:\"" + odd + "\""), std::string::npos) << Settings();
  EXPECT_EQ(Settings().find("bad/demo.kpx"), std::string::npos) << Settings();
}

TEST_F(KorbenchScript, FramesAreKeptWithTheWorldAndReopenedAtTheNextStart) {
  const std::string project = Sample();
  // Scene1 in a second frame switched to run mode, Scene2 in a third; the
  // world saved.
  const ProgramRun saved = Korbench(
      "menu File>Open...\n"
      "type dialog/#1152 " + project + "\n"
      "key dialog Return\n"
      "command 57648\n"
      "command 47037\n"
      "command 47527\n"
      "key dialog Return\n"
      "command 57603\n");
  EXPECT_EQ(saved.status, 0) << saved.output;
  // Three frames' states and the world tree's.
  const std::string dump = Korproj("open " + project + " --dump").output;
  EXPECT_NE(dump.find("states 4\n"), std::string::npos) << dump;
  EXPECT_NE(Settings().find("[Software\\Tessaro\\Korvane\\4.0\\Studio\\Recent File List\\Worlds]\n\"File1\"=sz:\"" +
                            project + "\""),
            std::string::npos)
      << Settings();

  // No project named: the most recent world reopens with its frames, all in
  // design mode, Scene2's active. The output bar is hidden for later runs.
  const ProgramRun reopened = Korbench("dump windows\nmenu View>Output\n");
  EXPECT_EQ(reopened.status, 0) << reopened.output;
  const std::string& windows = reopened.output;
  EXPECT_NE(LineWith(windows, {"KcMainFrame #0 \"demo.kpx - Korvane Studio\""}), "") << windows;
  EXPECT_EQ(CountLinesWith(windows, "KcGraphicsFrame "), 3) << windows;
  EXPECT_NE(LineWith(windows, {"KcGraphicsFrame ", "\"Scene : demo.Scene1:1\""}), "") << windows;
  EXPECT_NE(LineWith(windows, {"KcGraphicsFrame ", "\"Scene : demo.Scene1:2\""}), "") << windows;
  EXPECT_NE(LineWith(windows, {"KcGraphicsFrame ", "\"Scene : demo.Scene2\"", " active"}), "") << windows;
  EXPECT_EQ(CountLinesWith(windows, "KcDesignView "), 3) << windows;
  EXPECT_EQ(CountLinesWith(windows, "KcRuntimeView "), 0) << windows;
  EXPECT_EQ(CountLinesWith(windows, "World1"), 0) << windows;

  // "ReloadWorldsAtStartup" 0: nothing reopens, only the shell's new world;
  // the output bar stays hidden.
  AddSetting("Options", "\"ReloadWorldsAtStartup\"=dword:00000000");
  const ProgramRun notReloaded = Korbench("dump windows\n");
  EXPECT_NE(LineWith(notReloaded.output, {"KcMainFrame #0 \"World1 - Korvane Studio\""}), "") << notReloaded.output;
  EXPECT_EQ(CountLinesWith(notReloaded.output, "demo"), 0) << notReloaded.output;
  EXPECT_EQ(CountLinesWith(notReloaded.output, "KcOutputBar "), 0) << notReloaded.output;
  AddSetting("Options", "\"ReloadWorldsAtStartup\"=dword:00000001");

  // A workbook on the command line keeps the world closed; the title names
  // the workbook.
  const std::string workbook = folder + "/sales.kwb";
  ASSERT_EQ(RunCommand(Environment() + kBin + "/kwbtool build " + KORVANE_SOURCE_DIR +
                       "/workbook/tests/data/sales.txt " + workbook + " > /dev/null 2>&1")
                .status,
            0);
  const ProgramRun withWorkbook = Korbench("dump windows\n", workbook);
  EXPECT_EQ(withWorkbook.status, 0) << withWorkbook.output;
  EXPECT_EQ(Lines(withWorkbook.output)[0].rfind("KcMainFrame #0 \"sales.kwb - Korvane Studio\" 0,0,900,700", 0), 0u)
      << withWorkbook.output;
  EXPECT_EQ(CountLinesWith(withWorkbook.output, "KcGraphicsFrame "), 0) << withWorkbook.output;

  // The recent world deleted: a new world instead.
  std::filesystem::remove_all(folder + "/sample");
  const ProgramRun gone = Korbench("dump windows\n");
  EXPECT_NE(LineWith(gone.output, {"KcMainFrame #0 \"World1 - Korvane Studio\""}), "") << gone.output;
  EXPECT_NE(LineWith(gone.output, {"KcGraphicsFrame ", "\"Scene : World1.Scene1\"", " active"}), "") << gone.output;
}

// A new workbook brings the world manager's workbook page forward with the
// focus in its tree.
// The open dialog: the name field takes no more than the folder leaves, OK
// follows the field; then the world opened is changed on disk by korproj
// while the studio has it open, and the studio offers to reload it.
TEST_F(KorbenchScript, TheOpenDialogFollowsItsNameAndAWorldChangedOnDiskIsReloaded) {
  namespace fs = std::filesystem;
  const std::string project = Sample();
  const fs::path projectFolder = fs::path(project).parent_path();
  // The changed world: korproj adds a scene to the world in place; the
  // studio starts on the world as it was, and the changed files are put
  // back while it runs.
  fs::copy(projectFolder, folder + "/before", fs::copy_options::recursive);
  std::ofstream(folder + "/change.txt") << "insert-scene Extra\nsave\n";
  ASSERT_EQ(Korproj("script " + folder + "/change.txt " + project).status, 0);
  fs::copy(projectFolder, folder + "/after", fs::copy_options::recursive);
  fs::remove_all(projectFolder);
  fs::copy(folder + "/before", projectFolder, fs::copy_options::recursive);

  const std::string script = folder + "/reload.txt";
  std::ofstream(script) << "menu File>Open...\n"
                           "type dialog/#1152 " << std::string(300, 'a') << "\n"
                           "dump windows dialog\n"
                           "type dialog/#1152 x\n"
                           "key dialog/#1152 BackSpace\n"
                           "wait-idle 0.5\n"
                           "dump windows dialog\n"
                           "type dialog/#1152 " << project << "\n"
                           "wait-idle 0.5\n"
                           "dump windows dialog\n"
                           "key dialog Return\n"
                           "dump world\n"
                           "wait-idle 20\n"
                           "key dialog Return\n"
                           "wait-idle\n"
                           "dump world\n"
                           "dump windows\n";
  FILE* studio = popen((Environment() + kBin + "/korbench --headless --size 900x700 --script " + script +
                        " 2>/dev/null").c_str(),
                       "r");
  ASSERT_NE(studio, nullptr);
  std::string output;
  int ended = 0;
  char buffer[4096];
  while (std::fgets(buffer, sizeof buffer, studio) != nullptr) {
    output += buffer;
    const std::string line = buffer;
    if (line != "ok\n" && line.rfind("failed: ", 0) != 0) continue;
    // Once the world is open and dumped, korproj's change lands on disk,
    // written later than the studio read it.
    if (++ended == 12) {
      for (const auto& entry : fs::directory_iterator(folder + "/after"))
        fs::copy(entry.path(), projectFolder / entry.path().filename(), fs::copy_options::overwrite_existing);
      fs::last_write_time(project, fs::file_time_type::clock::now() + std::chrono::seconds(5));
    }
  }
  const int status = pclose(studio);
  EXPECT_EQ(status, 0) << output;
  const std::vector<std::string> sections = Sections(output);
  ASSERT_EQ(sections.size(), 17u) << output;

  // The name field holds what the folder leaves of the 300 characters.
  const int longest = 260 - static_cast<int>(fs::current_path().string().size() + 1) - 4;
  const std::string field = LineWith(sections[2], {"#1152 "});
  EXPECT_NE(field.find("\"" + std::string(static_cast<size_t>(longest), 'a') + "\""), std::string::npos) << field;
  // OK is disabled while the name field is empty, enabled when it is not.
  EXPECT_NE(LineWith(sections[6], {"#1 \"OK\"", " disabled"}), "") << sections[6];
  EXPECT_NE(LineWith(sections[9], {"#1 \"OK\""}), "") << sections[9];
  EXPECT_EQ(LineWith(sections[9], {"#1 \"OK\"", " disabled"}), "") << sections[9];
  EXPECT_EQ(CountLinesWith(sections[11], "scene Extra"), 0) << sections[11];
  // The change is seen and the world reloaded on the default answer.
  EXPECT_NE(output.find("\nmessage The world " + project + " was changed on disk by another program. Reload it?\n"),
            std::string::npos)
      << output;
  EXPECT_NE(LineWith(sections[15], {"scene Extra"}), "") << sections[15];
  EXPECT_EQ(WithoutMessages(sections[15]), WithoutMessages(Korproj("open " + project + " --dump").output));
  EXPECT_NE(LineWith(sections[16], {"KcMainFrame #0 \"demo.kpx - Korvane Studio\""}), "") << sections[16];
}

TEST_F(KorbenchScript, ANewWorkbookFocusesTheWorkbookTree) {
  // New Workbook opens the import wizard; cancelled, the tree has the focus.
  const ProgramRun run = Korbench("command 47265\nclick dialog/#2 4 4\ndump windows bar:World\n");
  EXPECT_EQ(run.status, 0) << run.output;
  EXPECT_NE(LineWith(run.output, {" #17132 ", " focus"}), "") << run.output;
}

// The scene editor on the sample's Scene1: the windows nested in the scene
// frame, level tabs after two new levels, the selection of each level, the
// grid, the guides and the page breaks drawn and taken away, a viewpoint
// saved, the object inspector shown; the grid switch kept for the next run.
TEST_F(KorbenchScript, TheSceneEditorShowsLevelsGridGuidesAndTheSelection) {
  const std::string project = Sample();
  const std::string pictures = folder + "/view_";
  const ProgramRun run = Korbench("dump windows frame\n"
                                  "command 47093\n"
                                  "click dialog/#7 5 5\n"
                                  "command 47093\n"
                                  "click dialog/#7 5 5\n"
                                  "select frame/KcViewTabs Level3\n"
                                  "select frame/KcViewTabs Level4\n"
                                  "select frame/KcViewTabs Level2\n"
                                  "png view " + pictures + "empty.png\n"
                                  "command 57642\n"
                                  "dump selection\n"
                                  "png view " + pictures + "empty_selected.png\n"
                                  "select frame/KcViewTabs Level1\n"
                                  "png view " + pictures + "first.png\n"
                                  "command 47089\n"
                                  "png view " + pictures + "no_guides.png\n"
                                  "command 47089\n"
                                  "png view " + pictures + "guides_again.png\n"
                                  "command 47477\n"
                                  "command 47477\n"
                                  "png view " + pictures + "page_breaks_twice.png\n"
                                  "command 57642\n"
                                  "dump selection\n"
                                  "png view " + pictures + "selected.png\n"
                                  "command 47099\n"
                                  "png view " + pictures + "no_grid.png\n"
                                  "command 47076\n"
                                  "dump world\n"
                                  "select frame/KcViewTabs Level2\n"
                                  "command 47025\n"
                                  "dump windows \"bar:Object Inspector\"\n"
                                  "select frame/KcViewTabs Level1\n"
                                  "rclick view 300 150\n"
                                  "menu Properties\n"
                                  "command 57642\n"
                                  "rclick view 300 150\n"
                                  "menu Properties\n",
                                  project);
  const std::string& out = run.output;
  const std::vector<std::string> sections = Sections(WithoutMessages(out));
  ASSERT_EQ(sections.size(), 37u) << out;
  // The scene frame's windows, each inside the one before.
  std::vector<std::string> nesting;
  for (const std::string& line : Lines(sections[0]))
    for (const char* name : {"KcGraphicsFrame ", "KcDrawingSwitcherWnd ", "KcSceneDesignWnd ", "KcDesignViewContainer ",
                             "KcViewTabs ", "KcDesignView "})
      if (line.find(name) != std::string::npos) nesting.push_back(line);
  ASSERT_EQ(nesting.size(), 6u) << sections[0];
  for (size_t index = 1; index < 5; ++index)
    EXPECT_GT(nesting[index].find_first_not_of(' '), nesting[index - 1].find_first_not_of(' ')) << nesting[index];
  // The view and the tabs are siblings inside the container.
  EXPECT_EQ(nesting[5].find_first_not_of(' '), nesting[4].find_first_not_of(' ')) << sections[0];
  EXPECT_NE((nesting[4] + nesting[5]).find("KcViewTabs "), std::string::npos) << sections[0];
  EXPECT_NE((nesting[4] + nesting[5]).find("KcDesignView "), std::string::npos) << sections[0];
  // Two levels, each question answered No: three tabs.
  EXPECT_EQ(sections[5], "ok\n");
  EXPECT_EQ(sections[6], "failed: no item Level4\n");
  // The empty level: nothing selected, nothing drawn for it.
  EXPECT_EQ(sections[10], "ok\n");
  Picture empty;
  Picture emptySelected;
  ASSERT_TRUE(empty.Load(pictures + "empty.png"));
  ASSERT_TRUE(emptySelected.Load(pictures + "empty_selected.png"));
  EXPECT_TRUE(Differences(empty, emptySelected).empty());
  // Level1: the grid's dots in columns and rows spaced equally, right of
  // the chart (the guides, through the origin, taken away first).
  Picture first;
  ASSERT_TRUE(first.Load(pictures + "first.png"));
  Picture noGuides;
  ASSERT_TRUE(noGuides.Load(pictures + "no_guides.png"));
  const int right = noGuides.width;
  const std::vector<int> columns = GridLines(noGuides, true, right - 100, right, 0, 40);
  ASSERT_GE(columns.size(), 10u);
  for (size_t index = 1; index < columns.size(); ++index) {
    EXPECT_GE(columns[index] - columns[index - 1], 7) << index;
    EXPECT_LE(columns[index] - columns[index - 1], 8) << index;
  }
  const std::vector<int> rows = GridLines(noGuides, false, 0, noGuides.height, right - 40, right);
  ASSERT_GE(rows.size(), 10u);
  for (size_t index = 1; index < rows.size(); ++index) {
    EXPECT_GE(rows[index] - rows[index - 1], 7) << index;
    EXPECT_LE(rows[index] - rows[index - 1], 8) << index;
  }
  // The guides (shown in a fresh profile) taken away: one column and one
  // row change; shown again, the picture is the first one.
  const std::vector<std::pair<int, int>> guides = Differences(first, noGuides);
  ASSERT_GT(guides.size(), 100u);
  std::map<int, int> byColumn;
  std::map<int, int> byRow;
  for (const auto& [x, y] : guides) {
    ++byColumn[x];
    ++byRow[y];
  }
  const int guideColumn = std::max_element(byColumn.begin(), byColumn.end(), [](auto a, auto b) {
                            return a.second < b.second;
                          })->first;
  const int guideRow =
      std::max_element(byRow.begin(), byRow.end(), [](auto a, auto b) { return a.second < b.second; })->first;
  for (const auto& [x, y] : guides) EXPECT_TRUE(x == guideColumn || y == guideRow) << x << "," << y;
  Picture again;
  ASSERT_TRUE(again.Load(pictures + "guides_again.png"));
  EXPECT_TRUE(Differences(first, again).empty());
  Picture pageBreaks;
  ASSERT_TRUE(pageBreaks.Load(pictures + "page_breaks_twice.png"));
  EXPECT_TRUE(Differences(first, pageBreaks).empty());
  // Select All on Level1: the title text and the column chart, with their
  // boxes; the grips change the picture.
  EXPECT_EQ(CountLinesWith(sections[22], "node "), 2) << sections[22];
  EXPECT_NE(LineWith(sections[22], {"node 40 text Text box -0.5000,"}), "") << sections[22];
  EXPECT_NE(LineWith(sections[22], {"node 1000 rectangularGraph ColumnChart1 box "}), "") << sections[22];
  Picture withGrips;
  ASSERT_TRUE(withGrips.Load(pictures + "selected.png"));
  EXPECT_FALSE(Differences(first, withGrips).empty());
  // The grid switched off: no dot left, the preference written.
  Picture noGrid;
  ASSERT_TRUE(noGrid.Load(pictures + "no_grid.png"));
  int dots = 0;
  for (int y = 0; y < noGrid.height; ++y)
    for (int x = right - 100; x < right; ++x) dots += noGrid.At(x, y) == 0xC0C0C0 ? 1 : 0;
  EXPECT_EQ(dots, 0);
  EXPECT_NE(Settings().find("\"ShowGrid\"=dword:00000000"), std::string::npos) << Settings();
  EXPECT_NE(Settings().find("\"ShowGuide\"=dword:00000001"), std::string::npos) << Settings();
  // The place saved as a viewpoint; the object inspector shown for the
  // scene.
  EXPECT_TRUE(HasLine(sections[27], "scene Scene1 levels 3 viewpoints Default,Viewpoint1")) << sections[27];
  EXPECT_EQ(sections[29], "ok\n");
  EXPECT_NE(LineWith(sections[30], {"KcObjectInspectorBar #36885 \"Object Inspector\""}), "") << sections[30];
  // The context menu: the scene's with nothing selected, the arranging one
  // (without Properties) for two objects.
  EXPECT_EQ(sections[33], "ok\n");
  EXPECT_EQ(sections[36], "failed: no item Properties\n");

  // The next run's frame opens without the grid.
  const ProgramRun next = Korbench("png view " + pictures + "next.png\n", project);
  ASSERT_EQ(next.status, 0) << next.output;
  Picture nextPicture;
  ASSERT_TRUE(nextPicture.Load(pictures + "next.png"));
  EXPECT_TRUE(GridLines(nextPicture, true, right - 100, right, 0, nextPicture.height).empty());
  EXPECT_FALSE(GridLines(noGuides, true, right - 100, right, 0, noGuides.height).empty());
}

// The open-and-insert script on an X server: while the studio waits, its
// main window is on the screen under the world's title at 900x700; the
// frame's picture is that size and not one colour; the lines print as they
// do headless, and the scene editor's picture is the headless one.
TEST_F(KorbenchScript, OnAnXServerTheStudioShowsTheSameWorld) {
  const std::string project = Sample();
  const std::string png = folder + "/frame.png";
  const std::string viewPng = folder + "/view.png";
  const std::string script = "menu File>Open...\n"
                             "type dialog/#1152 " + project + "\n"
                             "key dialog Return\n"
                             "menu Insert>New Scene\n"
                             "key dialog Return\n"
                             "wait-idle 3\n"
                             "png frame " + png + "\n"
                             "png view " + viewPng + "\n"
                             "dump world\n"
                             "dump undo\n";
  const ProgramRun headless = Korbench(script);
  ASSERT_EQ(headless.status, 0) << headless.output;
  Picture headlessView;
  ASSERT_TRUE(headlessView.Load(viewPng));
  std::filesystem::remove(png);
  std::filesystem::remove(viewPng);
  // The headless run kept the world as the last opened: start from a fresh
  // settings home again.
  std::filesystem::remove_all(folder + "/home");
  std::filesystem::create_directories(folder + "/home/tmp");

  korvane::test::XvfbServer screen;
  ASSERT_TRUE(screen.Start("1280x1024", 740));
  const std::string scriptPath = folder + "/screen_script.txt";
  std::ofstream(scriptPath) << script;
  const std::string outPath = folder + "/screen.out";
  const ScreenRun run = KorbenchOnScreen(screen.display(), scriptPath, "", "screen", "getwindowgeometry");
  const std::string& geometry = run.search;
  const int status = run.status;
  screen.Stop();
  EXPECT_NE(geometry.find("Geometry: 900x700"), std::string::npos) << geometry << FileText(folder + "/screen.err");
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << FileText(outPath) << FileText(folder + "/screen.err");
  EXPECT_EQ(FileText(outPath), headless.output);

  cairo_surface_t* picture = cairo_image_surface_create_from_png(png.c_str());
  ASSERT_EQ(cairo_surface_status(picture), CAIRO_STATUS_SUCCESS);
  EXPECT_EQ(cairo_image_surface_get_width(picture), 900);
  EXPECT_EQ(cairo_image_surface_get_height(picture), 700);
  const unsigned char* data = cairo_image_surface_get_data(picture);
  const int stride = cairo_image_surface_get_stride(picture);
  const uint32_t first = *reinterpret_cast<const uint32_t*>(data);
  bool varied = false;
  for (int y = 0; y < cairo_image_surface_get_height(picture) && !varied; ++y)
    for (int x = 0; x < cairo_image_surface_get_width(picture) && !varied; ++x)
      varied = *reinterpret_cast<const uint32_t*>(data + y * stride + x * 4) != first;
  EXPECT_TRUE(varied);
  cairo_surface_destroy(picture);
  // The new scene's design view, its grid and guides: on the screen as
  // headless, but for at most 1 % of the pixels.
  Picture screenView;
  ASSERT_TRUE(screenView.Load(viewPng));
  ASSERT_EQ(screenView.width, headlessView.width);
  ASSERT_EQ(screenView.height, headlessView.height);
  EXPECT_LE(Differences(headlessView, screenView).size() * 100, screenView.pixels.size());
}

// The box (inches: left, bottom, right, top) of the named node in a
// `dump selection` section; false when the node is not listed.
bool SelectedBox(const std::string& section, const std::string& name, double box[4]) {
  const std::string line = LineWith(section, {" " + name + " box "});
  return !line.empty() && std::sscanf(line.c_str() + line.find(" box ") + 5, "%lf,%lf,%lf,%lf", &box[0], &box[1],
                                      &box[2], &box[3]) == 4;
}

int CountNodes(const std::string& section) { return CountLinesWith(section, "node "); }

TEST_F(KorbenchScript, TheSceneEditorSelectsMovesResizesAndCreates) {
  const std::string project = Sample();
  const std::string pictures = folder + "/edit_";
  // Each line's output is the section of the same index.
  const std::vector<std::string> script = {
      "menu Insert>New Scene",                              // 0
      "key dialog Return",                                  // 1
      "key view Escape",                                    // 2 beep
      "command 41008",                                      // 3
      "dump selection",                                     // 4
      "menu Edit>Undo",                                     // 5
      "dump selection",                                     // 6
      "menu Edit>Redo",                                     // 7
      "dump selection",                                     // 8
      "select bar:Palette/SysTabControl32 Basic",           // 9
      "select bar:Palette/#21210 Ellipse",                  // 10
      "drag view 30 30 126 78",                             // 11
      "dump selection",                                     // 12
      "select bar:Palette/#21210 Ellipse",                  // 13
      "drag view 150 30 246 78 shift",                      // 14
      "dump selection",                                     // 15
      "select bar:Palette/#21210 Rectangle",                // 16
      "drag view 300 30 303 33",                            // 17
      "dump selection",                                     // 18
      "select bar:Palette/#21210 Rectangle",                // 19
      "drag view 30 130 126 178",                           // 20
      "dump selection",                                     // 21
      "png view " + pictures + "before.png",                // 22
      "drag view 78 154 126 154",                           // 23
      "dump selection",                                     // 24
      "dump undo",                                          // 25
      "png view " + pictures + "after.png",                 // 26
      "menu Edit>Undo",                                     // 27
      "dump selection",                                     // 28
      "png view " + pictures + "undone.png",                // 29
      "drag view 90 160 91 161",                            // 30
      "dump undo",                                          // 31
      "drag view 126 178 174 226",                          // 32
      "dump selection",                                     // 33
      "dump undo",                                          // 34
      "key view Right",                                     // 35
      "dump selection",                                     // 36
      "command 47195",                                      // 37
      "key view Right",                                     // 38
      "dump selection",                                     // 39
      "dump undo",                                          // 40
      "command 47195",                                      // 41
      "drag view 5 5 550 230",                              // 42
      "dump selection",                                     // 43
      "drag view 8 8 250 129 shift",                        // 44
      "dump selection",                                     // 45
      "click view 60 50 ctrl",                              // 46
      "dump selection",                                     // 47
      "click view 400 200",                                 // 48
      "dump selection",                                     // 49
      "select bar:Palette/#21210 Polygon",                  // 50
      "click view 300 40",                                  // 51
      "click view 350 40",                                  // 52
      "dblclick view 350 90",                               // 53
      "dump selection",                                     // 54
      "select bar:Palette/#21210 Polygon",                  // 55
      "click view 400 40",                                  // 56
      "click view 450 40",                                  // 57
      "click view 450 90",                                  // 58
      "key view Escape",                                    // 59
      "dump selection",                                     // 60
      "select bar:Palette/#21210 Polygon",                  // 61
      "key view Escape",                                    // 62
      "dump selection",                                     // 63
      "select bar:Palette/SysTabControl32 Connectors",      // 64
      "select bar:Palette/#21216 Connector",                // 65
      "click view 113 179",                                 // 66
      "click view 77 53",                                   // 67
      "dump selection",                                     // 68
      "select bar:Palette/#21216 Connector",                // 69
      "click view 400 200",                                 // 70
      "click view 116 182",                                 // 71
      "dump selection",                                     // 72
      "select bar:Palette/SysTabControl32 Basic",           // 73
      "select bar:Palette/#21210 MultiPolygon",             // 74
      "click view 300 40",                                  // 75
      "click view 350 40",                                  // 76
      "click view 350 90",                                  // 77
      "key view Escape",                                    // 78 the first ring waits
      "click view 400 140",                                 // 79
      "click view 450 140",                                 // 80
      "click view 450 190",                                 // 81
      "key view Escape",                                    // 82 message
      "click dialog/#7 5 5",                                // 83 No
      "dump selection",                                     // 84
      "dump zoom",                                          // 85
      "key view Next",                                      // 86
      "dump zoom",                                          // 87
      "key view Shift+Next",                                // 88
      "dump zoom",                                          // 89
      "key view Ctrl+Home",                                 // 90
      "dump zoom",                                          // 91
      "key view Home",                                      // 92
      "dump zoom",                                          // 93
      "key view Prior",                                     // 94
      "dump zoom",                                          // 95
      "select bar:Palette/#21210 Polyline",                 // 96
      "click view 100 40",                                  // 97
      "dblclick view 150 60",                               // 98
      "dump selection",                                     // 99
      "select bar:Palette/#21210 Polygon",                  // 100
      "click view 100 100",                                 // 101
      "dblclick view 150 100",                              // 102
      "dump undo",                                          // 103
      "select bar:Palette/#21210 Polygon",                  // 104
      "click view 100 150",                                 // 105
      "click view 150 150",                                 // 106
      "click view 150 200",                                 // 107
      "key view Escape",                                    // 108
      "dump selection",                                     // 109
      "select bar:Palette/#21210 Polygon",                  // 110
      "dump zoom",                                          // 111
      "click view 100 150",                                 // 112
      "key view Left",                                      // 113
      "key view Next",                                      // 114
      "click view 150 150",                                 // 115
      "key view End",                                       // 116
      "key view Prior",                                     // 117
      "key view Down",                                      // 118
      "click view 150 200",                                 // 119
      "dump zoom",                                          // 120
      "key view Escape",                                    // 121
      "dump selection",                                     // 122
      "select bar:Palette/#21210 MultiPolygon",             // 123
      "click view 300 40",                                  // 124
      "click view 350 40",                                  // 125
      "click view 350 90",                                  // 126
      "key view Escape",                                    // 127
      "click view 400 140",                                 // 128
      "click view 450 140",                                 // 129
      "click view 450 190",                                 // 130
      "key view Escape",                                    // 131 message
      "click dialog/#2 5 5",                                // 132 Cancel
      "dump undo",                                          // 133
  };
  std::string text;
  for (const std::string& line : script) text += line + "\n";
  const ProgramRun run = Korbench(text, project);
  const std::vector<std::string> sections = Sections(run.output);
  ASSERT_EQ(sections.size(), script.size()) << run.output;
  double box[4] = {};
  double other[4] = {};
  auto width = [](const double b[4]) { return b[2] - b[0]; };
  auto height = [](const double b[4]) { return b[3] - b[1]; };

  // Escape before any press beeps.
  EXPECT_NE(sections[2].find("beep\n"), std::string::npos) << sections[2];
  // The Insert menu's rectangle, centred on the view; undo and redo.
  ASSERT_TRUE(SelectedBox(sections[4], "Rectangle1", box)) << sections[4];
  EXPECT_EQ(sections[4].rfind("node 37 rectangle Rectangle1 box ", 0), 0u) << sections[4];
  EXPECT_NEAR((box[0] + box[2]) / 2, 0.0, 0.02);
  EXPECT_NEAR((box[1] + box[3]) / 2, 0.0, 0.02);
  // The factory's default size: an inch square.
  EXPECT_NEAR(width(box), 1.0, 1e-6);
  EXPECT_NEAR(height(box), 1.0, 1e-6);
  EXPECT_EQ(CountNodes(sections[6]), 0) << sections[6];
  EXPECT_TRUE(SelectedBox(sections[8], "Rectangle1", box)) << sections[8];
  // The palette's ellipse: 1.0 by 0.5 in; with Shift a square; a rectangle
  // dragged 3 pixels makes nothing.
  ASSERT_TRUE(SelectedBox(sections[12], "Ellipse1", box)) << sections[12];
  EXPECT_EQ(LineWith(sections[12], {"node "}).rfind("node 32 ellipse Ellipse1", 0), 0u) << sections[12];
  EXPECT_NEAR(width(box), 1.0, 0.02);
  EXPECT_NEAR(height(box), 0.5, 0.02);
  ASSERT_TRUE(SelectedBox(sections[15], "Ellipse2", box)) << sections[15];
  EXPECT_NEAR(width(box), height(box), 1e-9);
  EXPECT_NEAR(width(box), 1.0, 0.02);
  EXPECT_EQ(sections[18], sections[15]);
  // A move of 48 pixels: 0.5 in, the location on a multiple of 0.05 in, one
  // "Move" undone to the box before.
  ASSERT_TRUE(SelectedBox(sections[21], "Rectangle2", other)) << sections[21];
  ASSERT_TRUE(SelectedBox(sections[24], "Rectangle2", box)) << sections[24];
  EXPECT_NEAR(box[0] - other[0], 0.5, 0.05);
  EXPECT_NEAR(box[1] - other[1], 0.0, 0.05);
  double location[2] = {};
  const std::string locationLine = LineWith(sections[24], {"\tLocation"});
  ASSERT_EQ(std::sscanf(locationLine.c_str(), "  prop 1 (%lf, %lf)", &location[0], &location[1]), 2) << locationLine;
  for (double value : location) EXPECT_NEAR(value / 0.05, std::round(value / 0.05), 1e-6) << value;
  EXPECT_EQ(sections[25].rfind("undo Move\n", 0), 0u) << sections[25];
  ASSERT_TRUE(SelectedBox(sections[28], "Rectangle2", box)) << sections[28];
  for (int index = 0; index < 4; ++index) EXPECT_NEAR(box[index], other[index], 1e-9) << index;
  // A press and release within 2 pixels records nothing.
  EXPECT_EQ(sections[31].rfind("undo Insert Rectangle\n", 0), 0u) << sections[31];
  // The bottom-right grip dragged 48 pixels grows the box 0.5 in each way.
  ASSERT_TRUE(SelectedBox(sections[33], "Rectangle2", box)) << sections[33];
  EXPECT_NEAR(width(box) - width(other), 0.5, 0.02);
  EXPECT_NEAR(height(box) - height(other), 0.5, 0.02);
  EXPECT_NEAR(box[0], other[0], 1e-9);
  EXPECT_NEAR(box[3], other[3], 1e-9);
  EXPECT_EQ(sections[34].rfind("undo Resize\n", 0), 0u) << sections[34];
  // Nudges: 0.02 in, then 0.1 in with snapping to the grid.
  ASSERT_TRUE(SelectedBox(sections[33], "Rectangle2", other));
  ASSERT_TRUE(SelectedBox(sections[36], "Rectangle2", box)) << sections[36];
  EXPECT_NEAR(box[0] - other[0], 0.02, 1e-6);
  ASSERT_TRUE(SelectedBox(sections[39], "Rectangle2", other)) << sections[39];
  EXPECT_NEAR(other[0] - box[0], 0.1, 1e-6);
  EXPECT_EQ(sections[40].rfind("undo Nudge\nundo Nudge\nundo Resize\n", 0), 0u) << sections[40];
  // A band selects what it encloses; with Shift it toggles; Ctrl+click
  // toggles one; a click on empty space selects nothing.
  // (The menu's Rectangle1 lies in the first band, not in the second.)
  EXPECT_EQ(CountNodes(sections[43]), 4) << sections[43];
  EXPECT_TRUE(SelectedBox(sections[43], "Ellipse1", box) && SelectedBox(sections[43], "Ellipse2", box));
  EXPECT_EQ(CountNodes(sections[45]), 2) << sections[45];
  EXPECT_TRUE(SelectedBox(sections[45], "Rectangle2", box) && SelectedBox(sections[45], "Rectangle1", box))
      << sections[45];
  EXPECT_EQ(CountNodes(sections[47]), 3) << sections[47];
  EXPECT_TRUE(SelectedBox(sections[47], "Ellipse1", box)) << sections[47];
  EXPECT_EQ(CountNodes(sections[49]), 0) << sections[49];
  // Polygons: click, click, double click; three clicks and Escape; Escape
  // first makes nothing.
  for (size_t index : {54u, 60u}) {
    const std::string name = index == 54 ? "Polygon1" : "Polygon2";
    EXPECT_EQ(LineWith(sections[index], {"node "}).rfind("node 35 polygon " + name + " box ", 0), 0u) << sections[index];
    const std::string vertices = LineWith(sections[index], {"\tVertices"});
    EXPECT_EQ(std::count(vertices.begin(), vertices.end(), '('), 6) << vertices;
  }
  EXPECT_EQ(sections[63], sections[60]);
  // Connectors: between two shapes both ends named; from empty space only
  // the end.
  EXPECT_NE(sections[68].find("node 43 straightConnector Connector1 "), std::string::npos) << sections[68];
  EXPECT_NE(LineWith(sections[68], {"Rectangle2", "\tFromObject"}), "") << sections[68];
  EXPECT_NE(LineWith(sections[68], {"Ellipse1", "\tToObject"}), "") << sections[68];
  EXPECT_EQ(LineWith(sections[72], {"\tFromObject"}), "") << sections[72];
  EXPECT_NE(LineWith(sections[72], {"Rectangle2", "\tToObject"}), "") << sections[72];
  // A multi-part polygon: Escape closes the first ring, which waits for the
  // next; after the second the question, answered No, makes the shape of
  // both rings, each ending with its first point.
  EXPECT_EQ(sections[78], "ok\n");
  EXPECT_EQ(sections[82], "ok\nmessage Do you want to add another Polygon to the new MultiPolygon?\n");
  const std::string parts = LineWith(sections[84], {"\tPolygons"});
  EXPECT_EQ(LineWith(sections[84], {"node "}).rfind("node 30 multiPolygon MultiPolygon1 ", 0), 0u) << sections[84];
  const std::string value = parts.substr(parts.find("prop 1 ") + 7, parts.find(" | ") - parts.find("prop 1 ") - 7);
  EXPECT_EQ(value,
            "((0.3 0.8200000000000001, 0.8200000000000001 0.8200000000000001, 0.8200000000000001 0.3, "
            "0.3 0.8200000000000001),(1.34 -0.22, 1.86 -0.22, 1.86 -0.74, 1.34 -0.22))")
      << parts;

  // Zoom keys about the window's centre: Page Down doubles, with Shift
  // 1.1x; Ctrl+Home centres the origin at the same zoom; Home goes to the
  // scene's "Default" viewpoint (the origin at 100 %); Page Up halves.
  auto zoom = [&](size_t index) {
    double percent = 0;
    std::sscanf(sections[index].c_str(), "zoom %lf", &percent);
    return percent;
  };
  // The origin in the middle of the window, within half a pixel.
  auto centred = [&](size_t index) {
    double percent = 0, x = 1, y = 1;
    std::sscanf(sections[index].c_str(), "zoom %lf centre %lf,%lf", &percent, &x, &y);
    return std::fabs(x) <= 0.5 / 96 && std::fabs(y) <= 0.5 / 96;
  };
  EXPECT_NEAR(zoom(85), 100.0, 1e-6) << sections[85];
  EXPECT_NEAR(zoom(87), 200.0, 1e-6) << sections[87];
  EXPECT_NEAR(zoom(89), 220.0, 1e-6) << sections[89];
  EXPECT_NEAR(zoom(91), 220.0, 1e-6) << sections[91];
  EXPECT_TRUE(centred(91)) << sections[91];
  EXPECT_NEAR(zoom(93), 100.0, 1e-6) << sections[93];
  EXPECT_TRUE(centred(93)) << sections[93];
  EXPECT_NEAR(zoom(95), 50.0, 1e-6) << sections[95];

  // A polyline of two points; a polygon of two makes nothing.
  const std::string polyline = LineWith(sections[99], {"\tVertices"});
  EXPECT_EQ(LineWith(sections[99], {"node "}).rfind("node 36 polyline Polyline1 ", 0), 0u) << sections[99];
  EXPECT_EQ(std::count(polyline.begin(), polyline.end(), '('), 4) << polyline;
  EXPECT_EQ(sections[103].rfind("undo Insert Polyline\n", 0), 0u) << sections[103];
  // Arrow, page and End keys during a polygon move neither the view nor a
  // point: the polygon is the one drawn without them.
  EXPECT_EQ(sections[120], sections[111]);
  const std::string withoutKeys = LineWith(sections[109], {"\tVertices"});
  const std::string withKeys = LineWith(sections[122], {"\tVertices"});
  EXPECT_EQ(LineWith(sections[122], {"node "}).rfind("node 35 polygon Polygon4 ", 0), 0u) << sections[122];
  EXPECT_EQ(std::count(withKeys.begin(), withKeys.end(), '('), 6) << withKeys;
  EXPECT_EQ(withKeys, withoutKeys);
  // Two rings answered with Cancel make nothing.
  EXPECT_EQ(sections[131], "ok\nmessage Do you want to add another Polygon to the new MultiPolygon?\n");
  EXPECT_EQ(sections[133].rfind("undo Insert Polygon\n", 0), 0u) << sections[133];

  // The pictures: the move changed the view, its undo drew it as before.
  Picture before;
  Picture after;
  Picture undone;
  ASSERT_TRUE(before.Load(pictures + "before.png"));
  ASSERT_TRUE(after.Load(pictures + "after.png"));
  ASSERT_TRUE(undone.Load(pictures + "undone.png"));
  EXPECT_FALSE(Differences(before, after).empty());
  EXPECT_TRUE(Differences(before, undone).empty());
}

// The insert commands on the sample's Scene1: an axis under the column
// chart (the dialog offers X and Y, no Z) and its undo; an alignment window
// in the middle of the view.
TEST_F(KorbenchScript, TheSceneEditorInsertsAnAxisUnderTheChartAndAnAlignmentWindow) {
  const std::string project = Sample();
  const std::vector<std::string> script = {
      "click view 300 150",           // 0
      "dump selection",               // 1
      "command 47111",                // 2
      "select dialog/#7252 Z",        // 3
      "select dialog/#7252 Y",        // 4
      "select dialog/#7253 Linear",   // 5
      "click dialog/#1 5 5",          // 6
      "dump selection",               // 7
      "dump undo",                    // 8
      "menu Edit>Undo",               // 9
      "dump selection",               // 10
      "command 47103",                // 11
      "dump selection",               // 12
  };
  std::string text;
  for (const std::string& line : script) text += line + "\n";
  const ProgramRun run = Korbench(text, project);
  const std::vector<std::string> sections = Sections(WithoutMessages(run.output));
  ASSERT_EQ(sections.size(), script.size()) << run.output;
  EXPECT_NE(LineWith(sections[1], {"node 1000 rectangularGraph ColumnChart1 box "}), "") << sections[1];
  EXPECT_EQ(sections[3], "failed: no item Z\n");
  // The new axis is the selection; one "Insert" undone leaves nothing.
  EXPECT_EQ(CountNodes(sections[7]), 1) << sections[7];
  EXPECT_NE(LineWith(sections[7], {"node ", " YAxis"}), "") << sections[7];
  EXPECT_EQ(sections[8].rfind("undo Insert\n", 0), 0u) << sections[8];
  EXPECT_EQ(CountNodes(sections[10]), 0) << sections[10];
  EXPECT_NE(LineWith(sections[12], {"node 2 alignmentPanel AlignPanel1 "}), "") << sections[12];
}

// On an X server: a rectangle drawn and moved; the view after the move
// differs from the one before, and after Undo equals it.
TEST_F(KorbenchScript, OnAnXServerARectangleMovesAndTheUndoDrawsItBack) {
  const std::string project = Sample();
  const std::string pictures = folder + "/screen_edit_";
  korvane::test::XvfbServer screen;
  ASSERT_TRUE(screen.Start("1280x1024", 797));
  const std::string scriptPath = folder + "/edit_script.txt";
  std::ofstream(scriptPath) << "menu Insert>New Scene\n"
                               "key dialog Return\n"
                               "select bar:Palette/SysTabControl32 Basic\n"
                               "select bar:Palette/#21210 Rectangle\n"
                               "drag view 30 130 126 178\n"
                               "wait-idle 2\n"
                               "png view " + pictures + "before.png\n"
                               "drag view 78 154 126 154\n"
                               "dump undo\n"
                               "wait-idle 2\n"
                               "png view " + pictures + "after.png\n"
                               "menu Edit>Undo\n"
                               "wait-idle 2\n"
                               "png view " + pictures + "undone.png\n";
  const ScreenRun run = KorbenchOnScreen(screen.display(), scriptPath, project, "edit", "");
  screen.Stop();
  EXPECT_FALSE(run.search.empty()) << FileText(folder + "/edit.err");
  EXPECT_TRUE(WIFEXITED(run.status) && WEXITSTATUS(run.status) == 0) << FileText(folder + "/edit.out");
  EXPECT_NE(FileText(folder + "/edit.out").find("undo Move\n"), std::string::npos) << FileText(folder + "/edit.out");
  Picture before;
  Picture after;
  Picture undone;
  ASSERT_TRUE(before.Load(pictures + "before.png"));
  ASSERT_TRUE(after.Load(pictures + "after.png"));
  ASSERT_TRUE(undone.Load(pictures + "undone.png"));
  EXPECT_FALSE(Differences(before, after).empty());
  EXPECT_TRUE(Differences(before, undone).empty());
}

}  // namespace KORVANE_FILE_NAMESPACE

namespace KORVANE_FILE_NAMESPACE {

// The world tree of the sample world: its whole branch, a scene inserted
// (shown and selected) and undone, labels edited in place (a taken name
// refused and the editor reopened with it, a built-in viewpoint not
// editable, a name with non-ASCII letters kept), the default action of a
// parameter, and the renamed node still there after a save and a new start.
TEST_F(KorbenchScript, TheWorldTreeFollowsTheWorldAndRenamesInPlace) {
  const std::string project = Sample();
  const std::string tree = "bar:World/#17133";
  const ProgramRun run = Korbench("dump tree\n"
                                  "menu Insert>New Scene\n"
                                  "key dialog Return\n"
                                  "wait-idle\n"
                                  "dump tree\n"
                                  "key " + tree + " Ctrl+Z\n"
                                  "wait-idle\n"
                                  "dump tree\n"
                                  "select " + tree + " demo.kpx>Scenes>Scene1>Level1>ColumnChart1\n"
                                  "key " + tree + " F2\n"
                                  "type " + tree + "/Edit Text\n"
                                  "key " + tree + "/Edit Return\n"
                                  "dump windows " + tree + "\n"
                                  "key " + tree + "/Edit Escape\n"
                                  "select " + tree + " demo.kpx>Scenes>Scene1>Level1>Text\n"
                                  "key " + tree + " F2\n"
                                  "type " + tree + "/Edit Größe\n"
                                  "key " + tree + "/Edit Return\n"
                                  "select " + tree + " demo.kpx>Scenes>Scene1>Local>Viewpoints>Default\n"
                                  "key " + tree + " F2\n"
                                  "dump windows " + tree + "\n"
                                  "select " + tree + " demo.kpx>General>Parameters>ViewerX\n"
                                  "key " + tree + " Return\n"
                                  "dump windows dialog\n"
                                  "key dialog Escape\n"
                                  "command 57603\n",
                                  project);
  ASSERT_EQ(run.status, 0) << run.output;
  const std::vector<std::string> sections = Sections(run.output);
  ASSERT_EQ(sections.size(), 26u) << run.output;

  // The branch: categories in order, every element under its category,
  // scenes with their locals, levels and nodes, queries with their
  // parameters and output columns.
  const std::string& first = sections[0];
  for (const char* wanted : {"demo.kpx\tselected\n  General\t\n    Connections\t\n      Demo (KorvaneDemo)\t\n"
                             "    Parameters\t\n      ViewerClass\t\n      ViewerX\t\n      ViewerY\t\n      ViewerZoom\t\n"
                             "    Colour maps\t\n    Colour sequences\t\n      ColorSeq1\t\n    Images\t\n"
                             "    Viewer classes\t\n      Anonymous\t\n  Scenes\t\n    Customers\t\n",
                             "    Scene1\t\n      Local\t\n        Parameters\t\n        Viewpoints\t\n"
                             "          Default\t\n      Level1\t\n        Text\t\n        ColumnChart1\t\n",
                             "          DataSet (FirstOrders)\t\n            Level1\t\n",
                             "  Queries\t\n    CustomerTotals\t\n      Parameters\t\n      Output columns\t\n",
                             "    OrdersByCustomer\t\n      Parameters\t\n        Customer\t\n      Output columns\t\n"})
    EXPECT_NE(first.find(wanted), std::string::npos) << wanted << "\n" << first;

  // A new scene shows, selected; undone, it goes and its neighbour is
  // selected.
  EXPECT_NE(sections[4].find("\n    Scene2\tselected\n      Local\t\n"), std::string::npos) << sections[4];
  EXPECT_EQ(sections[7].find("Scene2"), std::string::npos) << sections[7];
  EXPECT_NE(sections[7].find("\n    Scene1\tselected\n"), std::string::npos) << sections[7];

  // A taken name: the message, and the editor open again with the text.
  EXPECT_NE(sections[11].find("message 'ColumnChart1' cannot be renamed to 'Text'"), std::string::npos)
      << sections[11];
  EXPECT_NE(sections[12].find("  Edit #0 \"Text\""), std::string::npos) << sections[12];
  // The built-in viewpoint opens no editor.
  EXPECT_EQ(sections[20].find("Edit"), std::string::npos) << sections[20];
  // Return on a parameter opens its dialog.
  EXPECT_NE(sections[23].find("KcDialog #0 \"Parameter Properties\""), std::string::npos) << sections[23];

  // The renamed node came back with the saved world, its branch opened as
  // it was when saved.
  const ProgramRun again = Korbench("dump tree\n", project);
  ASSERT_EQ(again.status, 0) << again.output;
  EXPECT_NE(again.output.find("      Level1\texpanded\n        Größe\t\n        ColumnChart1\texpanded\n"),
            std::string::npos)
      << again.output;
}

// The world tree's context menus: a scene copied and pasted under Scenes
// comes in as Main2 and goes with one undo; Delete on a scene's only level
// is disabled; Insert viewer class and Add subclass each add one class, and
// two undos take both away.
TEST_F(KorbenchScript, TheWorldTreeCopiesPastesAndInsertsFromItsContextMenus) {
  std::ofstream(folder + "/shop.txt") << "rename-scene Scene1 Main\n"
                                         "insert-scene Other\n";
  const std::string project = folder + "/shop/Shop.kpx";
  ASSERT_EQ(Korproj("script " + folder + "/shop.txt --save " + project).status, 0);
  const std::string tree = "bar:World/#17133";
  const ProgramRun run = Korbench("select " + tree + " Shop.kpx>Scenes>Main\n"             // 0
                                  "key " + tree + " Shift+F10\n"                           // 1
                                  "menu Copy\n"                                            // 2
                                  "select " + tree + " Shop.kpx>Scenes\n"                  // 3
                                  "key " + tree + " Shift+F10\n"                           // 4
                                  "menu Paste\n"                                           // 5
                                  "wait-idle\n"                                            // 6
                                  "dump tree\n"                                            // 7
                                  "key " + tree + " Ctrl+Z\n"                              // 8
                                  "wait-idle\n"                                            // 9
                                  "dump tree\n"                                            // 10
                                  "select " + tree + " Shop.kpx>Scenes>Other>Level1\n"     // 11
                                  "key " + tree + " Shift+F10\n"                           // 12
                                  "menu Delete\n"                                          // 13
                                  "key " + tree + " Escape\n"                              // 14
                                  "select " + tree + " Shop.kpx>General>Viewer classes\n"  // 15
                                  "key " + tree + " Shift+F10\n"                           // 16
                                  "menu Insert Viewer Class...\n"                          // 17
                                  "type dialog/#7192 Guests\n"                             // 18
                                  "click dialog/#1 5 5\n"                                  // 19
                                  "wait-idle\n"                                            // 20
                                  "select " + tree + " Shop.kpx>General>Viewer classes>Guests\n"  // 21
                                  "key " + tree + " Shift+F10\n"                           // 22
                                  "menu Add Subclass...\n"                                 // 23
                                  "key dialog Return\n"                                    // 24
                                  "wait-idle\n"                                            // 25
                                  "dump world\n"                                           // 26
                                  "key " + tree + " Ctrl+Z\n"                              // 27
                                  "key " + tree + " Ctrl+Z\n"                              // 28
                                  "wait-idle\n"                                            // 29
                                  "dump world\n",                                          // 30
                                  project);
  const std::vector<std::string> sections = Sections(run.output);
  ASSERT_EQ(sections.size(), 31u) << run.output;
  EXPECT_NE(sections[7].find("\n    Main2\tselected\n"), std::string::npos) << sections[7];
  EXPECT_EQ(sections[10].find("Main2"), std::string::npos) << sections[10];
  EXPECT_EQ(sections[13], "failed: disabled\n");
  const std::string& added = sections[26];
  EXPECT_NE(added.find("viewerclass Guests\n"), std::string::npos) << added;
  // The subclass takes the default class name's next free form.
  EXPECT_NE(added.find("viewerclass Anonymous1\n"), std::string::npos) << added;
  const std::string& undone = sections[30];
  EXPECT_EQ(undone.find("viewerclass Guests"), std::string::npos) << undone;
  EXPECT_EQ(undone.find("viewerclass Anonymous1"), std::string::npos) << undone;
  EXPECT_NE(undone.find("viewerclass Anonymous\n"), std::string::npos) << undone;
}

}  // namespace KORVANE_FILE_NAMESPACE

namespace KORVANE_FILE_NAMESPACE {

// The world tree on an X server: the studio's window is found on the
// screen, and the tree's picture shows dark label text on a light ground.
TEST_F(KorbenchScript, OnAnXServerTheWorldTreeShowsDarkLabelsOnALightGround) {
  const std::string project = Sample();
  const std::string png = folder + "/tree.png";
  korvane::test::XvfbServer screen;
  ASSERT_TRUE(screen.Start("1280x1024", 741));
  const std::string scriptPath = folder + "/tree_script.txt";
  std::ofstream(scriptPath) << "select bar:World/#17133 demo.kpx>Scenes>Scene1\n"
                               "wait-idle 2\n"
                               "png bar:World/#17133 " + png + "\n";
  const ScreenRun run = KorbenchOnScreen(screen.display(), scriptPath, project, "tree", "");
  const std::string& found = run.search;
  const int status = run.status;
  screen.Stop();
  EXPECT_FALSE(found.empty()) << FileText(folder + "/tree.err");
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << FileText(folder + "/tree.out");

  cairo_surface_t* picture = cairo_image_surface_create_from_png(png.c_str());
  ASSERT_EQ(cairo_surface_status(picture), CAIRO_STATUS_SUCCESS);
  const int width = cairo_image_surface_get_width(picture);
  const int height = cairo_image_surface_get_height(picture);
  const unsigned char* data = cairo_image_surface_get_data(picture);
  const int stride = cairo_image_surface_get_stride(picture);
  int light = 0;
  int dark = 0;
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x) {
      const uint32_t pixel = *reinterpret_cast<const uint32_t*>(data + y * stride + x * 4);
      const int level = static_cast<int>(((pixel >> 16) & 0xFF) + ((pixel >> 8) & 0xFF) + (pixel & 0xFF)) / 3;
      light += level > 200 ? 1 : 0;
      dark += level < 80 ? 1 : 0;
    }
  cairo_surface_destroy(picture);
  EXPECT_GT(light, width * height / 2) << "a light ground";
  EXPECT_GT(dark, 200) << "dark label text";
}

// Options > File Locations: Edit opens the folder browser titled with the
// row's folder; the folder chosen becomes the row's (and, on OK, the
// profile's), Cancel keeps it; a double click on a row opens it too.
TEST_F(KorbenchScript, TheFileLocationsEditTakesTheFolderChosenAndCancelKeepsTheOld) {
  const std::string chosen = folder + "/chosen";
  std::filesystem::create_directories(chosen);
  const ProgramRun run = Korbench(
      "command 47020\n"                            // 0
      "select dialog/#12320 File Locations\n"      // 1
      "select dialog/#8300 Workbooks\n"            // 2
      "click dialog/#8301 5 5\n"                   // 3
      "dump windows dialog\n"                      // 4
      "type dialog/#1183 " + chosen + "\n"         // 5
      "key dialog Return\n"                        // 6
      "click dialog/#8301 5 5\n"                   // 7
      "dump windows dialog\n"                      // 8
      "type dialog/#1183 /\n"                      // 9
      "key dialog Escape\n"                        // 10
      "dblclick dialog/#8300 20 44\n"              // 11
      "dump windows dialog\n"                      // 12
      "key dialog Escape\n"                        // 13
      "click dialog/#1 5 5\n");                    // 14
  const std::vector<std::string> sections = Sections(run.output);
  ASSERT_EQ(sections.size(), 15u) << run.output;
  auto title = [&](size_t index) { return LineWith(sections[index], {"Static #1180 "}); };
  EXPECT_NE(sections[4].find("\"Browse for Folder\""), std::string::npos) << sections[4];
  EXPECT_EQ(title(4).find(chosen), std::string::npos) << sections[4];
  EXPECT_NE(title(8).find("\"" + chosen + "\""), std::string::npos) << sections[8];
  EXPECT_NE(title(12).find("\"" + chosen + "\""), std::string::npos) << sections[12];
  EXPECT_NE(Settings().find("\"PathToWorkbooks\"=sz:\"" + chosen + "\""), std::string::npos) << Settings();
}

// The studio's options sheet and element dialogs from a fresh start:
// Tools>Options writes the login and workspace pages' values and refuses a
// logging option without a file and a pool size out of range; a global
// parameter, a viewpoint of Scene1, a viewer class and a scene name are
// refused until their fields read, and then taken.
TEST_F(KorbenchScript, OptionsAndElementDialogsRefuseBadInputAndTakeGoodInput) {
  const ProgramRun run = Korbench(
      "command 47020\n"                    // 0
      "dump windows dialog\n"              // 1
      "click dialog/#7324 5 5\n"           // 2
      "select dialog/#12320 Workspace\n"   // 3
      "click dialog/#8269 5 5\n"           // 4
      "click dialog/#1 5 5\n"              // 5
      "command 47020\n"                    // 6
      "click dialog/#8315 5 5\n"           // 7
      "click dialog/#1 5 5\n"              // 8
      "click dialog/#8315 5 5\n"           // 9
      "type dialog/#7104 7\n"              // 10
      "click dialog/#1 5 5\n"              // 11
      "dump windows dialog\n"              // 12
      "key dialog Escape\n"                // 13
      "command 47490\n"                    // 14
      "type dialog/#7192 Speed\n"          // 15
      "select dialog/#7015 Number\n"       // 16
      "click dialog/#7193 5 5\n"           // 17
      "type dialog/#7062 abc\n"            // 18
      "click dialog/#1 5 5\n"              // 19
      "type dialog/#7062 2.5\n"            // 20
      "click dialog/#1 5 5\n"              // 21
      "dump world\n"                       // 22
      "command 47075\n"                    // 23
      "dump windows dialog\n"              // 24
      "type dialog/#7045 25%%\n"           // 25
      "click dialog/#1 5 5\n"              // 26
      "type dialog/#7045 0%\n"             // 27
      "click dialog/#1 5 5\n"              // 28
      "type dialog/#7039 abc\n"            // 29
      "click dialog/#1 5 5\n"              // 30
      "type dialog/#7039 0\n"              // 31
      "type dialog/#7045 25 %\n"           // 32
      "click dialog/#1 5 5\n"              // 33
      "dump world\n"                       // 34
      "command 47068\n"                    // 35
      "type dialog/#7192 x\n"              // 36
      "key dialog/#7192 BackSpace\n"       // 37
      "dump windows dialog\n"              // 38
      "type dialog/#7192 Guests\n"         // 39
      "click dialog/#1 5 5\n"              // 40
      "command 47086\n"                    // 41
      "type dialog/#7104 x\n"              // 42
      "key dialog/#7104 BackSpace\n"       // 43
      "click dialog/#1 5 5\n"              // 44
      "type dialog/#7104 Overview\n"       // 45
      "click dialog/#1 5 5\n"              // 46
      "dump world\n");                     // 47
  const std::string& out = run.output;
  EXPECT_EQ(run.status, 0) << out;
  const std::vector<std::string> sections = Sections(out);
  ASSERT_EQ(sections.size(), 48u) << out;

  // The sheet and its pages; OK writes both pages' values.
  EXPECT_NE(LineWith(sections[1], {"\"Korvane Options\""}), "") << sections[1];
  EXPECT_NE(LineWith(sections[1], {"\"Login\""}), "") << sections[1];
  const std::string settings = Settings();
  EXPECT_NE(settings.find("\"LoginPromptOnStartup\"=dword:00000000"), std::string::npos) << settings;
  EXPECT_NE(settings.find("\"ReloadWorldsAtStartup\"=dword:00000000"), std::string::npos) << settings;
  // Logging without a file, then a pool of 7: refused, the sheet stays.
  EXPECT_NE(sections[8].find("message Please enter the name of the log file."), std::string::npos) << sections[8];
  EXPECT_NE(sections[11].find("message Please enter an integer between 2 and 6."), std::string::npos)
      << sections[11];
  EXPECT_NE(LineWith(sections[12], {"\"Korvane Options\""}), "") << sections[12];
  const std::string machine = FileText(folder + "/home/HKEY_LOCAL_MACHINE.reg");
  EXPECT_EQ(machine.find("\"Logging\"=dword:00000001"), std::string::npos) << machine;

  // The parameter: a default its type cannot take, then one it can.
  EXPECT_NE(sections[19].find("message The data type Number cannot take the default value abc."),
            std::string::npos)
      << sections[19];
  EXPECT_TRUE(HasLine(sections[22], "parameter Speed 4 user")) << sections[22];

  // The viewpoint: 100 % at first; 25%% and 0% refused, X abc refused.
  EXPECT_NE(LineWith(sections[24], {"\"Insert Viewpoint\""}), "") << sections[24];
  EXPECT_NE(LineWith(sections[24], {"#7045", "\"100%\""}), "") << sections[24];
  EXPECT_NE(sections[26].find("message The value must be greater than 0."), std::string::npos) << sections[26];
  EXPECT_NE(sections[28].find("message The value must be greater than 0."), std::string::npos) << sections[28];
  EXPECT_NE(sections[30].find("message Invalid X location"), std::string::npos) << sections[30];
  EXPECT_TRUE(HasLine(sections[34], "scene Scene1 levels 1 viewpoints Default,Viewpoint1")) << sections[34];

  // The viewer class: OK disabled while the name is blank.
  EXPECT_NE(LineWith(sections[38], {" #1 ", "disabled"}), "") << sections[38];
  // The scene: a blank name refused, then renamed.
  EXPECT_NE(sections[44].find("message Please supply a value"), std::string::npos) << sections[44];
  EXPECT_TRUE(HasLine(sections[47], "viewerclass Guests")) << sections[47];
  EXPECT_NE(LineWith(sections[47], {"scene Overview "}), "") << sections[47];
}

// Connecting: Tools>Connect opens the data source chosen on the data
// sources sheet's ODBC page and remembers it; Disconnect closes it and is
// then disabled.
TEST_F(KorbenchScript, TheDataSourcesSheetConnectsAndDisconnectDisconnects) {
  ASSERT_EQ(RunCommand(Environment() + kBin + "/korworld orders " + folder + "/demo > /dev/null 2>&1").status, 0);
  preamble = ". " + folder + "/demo/korvane.env && ";
  const ProgramRun run = Korbench(
      "command 47017\n"
      "select dialog/#8302 KorvaneDemo\n"
      "key dialog Return\n"
      "wait-idle 2\n"
      "dump output\n"
      "command 47018\n"
      "dump output\n"
      "command 47018\n");
  const std::vector<std::string> sections = Sections(run.output);
  ASSERT_EQ(sections.size(), 8u) << run.output;
  EXPECT_NE(sections[4].find("Connecting to data source KorvaneDemo"), std::string::npos) << run.output;
  EXPECT_EQ(sections[5], "ok\n") << run.output;
  EXPECT_EQ(sections[7], "failed: disabled\n") << run.output;
  EXPECT_NE(Settings().find("[Software\\Tessaro\\Korvane\\4.0\\Studio\\ConnectionInfo]"), std::string::npos)
      << Settings();
  EXPECT_NE(Settings().find("\"DSN\"=sz:\"KorvaneDemo\""), std::string::npos) << Settings();
}

// The options sheet on an X server: while the studio waits, the sheet is a
// window of its own under its title, and its picture is written.
TEST_F(KorbenchScript, OnAnXServerTheOptionsSheetIsAWindowOfItsOwn) {
  const std::string png = folder + "/options.png";
  korvane::test::XvfbServer screen;
  ASSERT_TRUE(screen.Start("1280x1024", 1740));
  const std::string scriptPath = folder + "/options_script.txt";
  std::ofstream(scriptPath) << "command 47020\nwait-idle 4\npng dialog " + png + "\nkey dialog Escape\n";
  const std::string outPath = folder + "/options.out";
  const std::string command = "exec env KORVANE_HOME=" + folder + "/home TMP=" + folder + "/home/tmp DISPLAY=" +
                              screen.display() + " KORVANE_HEADLESS=0 " + kBin + "/korbench --size 900x700 --script " +
                              scriptPath + " >" + outPath + " 2>" + folder + "/options.err";
  const korvane::test::StudioScreenRun run = korvane::test::RunStudioOnScreen(
      command, "DISPLAY=" + screen.display() + " xdotool search --name '^Korvane Options$' 2>/dev/null");
  screen.Stop();
  EXPECT_FALSE(run.search.empty()) << FileText(folder + "/options.err");
  EXPECT_TRUE(WIFEXITED(run.status) && WEXITSTATUS(run.status) == 0) << FileText(outPath) << FileText(folder + "/options.err");
  cairo_surface_t* picture = cairo_image_surface_create_from_png(png.c_str());
  EXPECT_EQ(cairo_surface_status(picture), CAIRO_STATUS_SUCCESS);
  EXPECT_GT(cairo_image_surface_get_width(picture), 100);
  cairo_surface_destroy(picture);
}

// The world's pseudo code: korproj writes the report, plain and as the code
// view's rich text; the studio's code view shows it in both modes with
// names beyond ASCII as they are, and without the end marker, and prints
// it on the default printer into a PDF file; cut is refused.
TEST_F(KorbenchScript, TheCodeViewAndKorprojShowTheWorldsPseudoCode) {
  std::ofstream(folder + "/shop.txt") << "rename-scene Scene1 Main\n"
                                         "insert-scene Other\n"
                                         "insert-scene \"Größe\"\n"
                                         "insert-query Orders Demo\n"
                                         "insert-colormap Map1\n";
  const std::string project = folder + "/shop/Straßen.kpx";
  ASSERT_EQ(Korproj("script " + folder + "/shop.txt --save " + project).status, 0);

  ASSERT_EQ(Korproj("report " + project + " " + folder + "/r.txt").status, 0);
  const std::string report = FileText(folder + "/r.txt");
  const std::string dashes(60, '-');
  EXPECT_EQ(report.rfind("World name:\tStraßen\r\nStart scene:\tMain\r\n" + dashes + "\r\nGlobal parameters:\r\n" +
                             dashes + "\r\n",
                         0),
            0u)
      << report;
  for (const char* wanted : {"\tMap1 (Below 0) = h", "\tMap1 (Above 0) = h", "\r\nGröße\r\n", "\tZoom factor:\t100%\r\n",
                             "\r\nOrders\r\n\tConnection:\t"})
    EXPECT_NE(report.find(wanted), std::string::npos) << wanted << "\n" << report;
  const std::string end = "**Pseudo Code Ends Here**";
  ASSERT_GE(report.size(), end.size());
  EXPECT_EQ(report.substr(report.size() - end.size()), end);

  const ProgramRun rtf = Korproj("report " + project + " --rtf");
  ASSERT_EQ(rtf.status, 0);
  EXPECT_EQ(rtf.output.rfind("{\\rtf1", 0), 0u);
  EXPECT_NE(rtf.output.find("Gr\\uc2\\u246'^"), std::string::npos);
  EXPECT_EQ(rtf.output.substr(rtf.output.size() - 3), "}\r\n");

  // The default printer writes its PDF files into the print folder.
  const std::string printFolder = folder + "/printed";
  std::filesystem::create_directories(printFolder);
  preamble = "export KORVANE_PRINT_DIR=" + printFolder + "; ";
  const ProgramRun run = Korbench("command 47110\n"
                                  "command 47039\n"
                                  "wait-idle\n"
                                  "dump code\n"
                                  "command 47543\n"
                                  "wait-idle\n"
                                  "dump code\n"
                                  "command 47545\n"
                                  "dump code\n"
                                  "command 57608\n"   // 9: printed on the default printer
                                  "command 57635\n",  // 10: cut
                                  project);
  // The refused cut is the run's only failed line.
  const std::vector<std::string> sections = Sections(run.output);
  ASSERT_EQ(sections.size(), 11u) << run.output;
  EXPECT_EQ(sections[10], "failed: disabled\n") << run.output;
  std::vector<std::string> printed;
  for (const auto& entry : std::filesystem::directory_iterator(printFolder))
    if (entry.path().extension() == ".pdf") printed.push_back(entry.path().string());
  ASSERT_EQ(printed.size(), 1u) << run.output;
  const ProgramRun text = RunCommand("pdftotext -enc UTF-8 '" + printed[0] + "' - 2>/dev/null");
  if (text.status == 0) {
    for (const char* wanted : {"World name: Straßen", "Main", "Other", "Größe", "Main.Level1"})
      EXPECT_NE(text.output.find(wanted), std::string::npos) << wanted << "\n" << text.output;
    EXPECT_EQ(text.output.find("Pseudo Code Ends"), std::string::npos) << text.output;
  } else {
    // Without pdftotext: a PDF of at least one page.
    const std::string pdf = FileText(printed[0]);
    EXPECT_EQ(pdf.rfind("%PDF", 0), 0u);
    EXPECT_NE(pdf.find("/Type /Page"), std::string::npos);
  }
  for (const size_t index : {3u, 6u, 8u}) {
    const std::string& shown = sections[index];
    EXPECT_EQ(shown.rfind(index == 6u ? "mode text\nWorld name:\tStraßen\nStart scene:\tMain\n"
                                      : "mode rich\nWorld name:\tStraßen\nStart scene:\tMain\n",
                          0),
              0u)
        << shown;
    EXPECT_NE(shown.find("\nGröße\n"), std::string::npos) << shown;
    EXPECT_NE(shown.find("\t\tMain.Level1\n\t\t\tTransition: 0%\n"), std::string::npos) << shown;
    EXPECT_EQ(shown.find("Pseudo Code Ends"), std::string::npos) << shown;
  }
}

}  // namespace KORVANE_FILE_NAMESPACE

namespace KORVANE_FILE_NAMESPACE {

// Connections: deleting one that queries use asks (30075), and No keeps
// it. `dump tree rects` gives each visible item's rectangle.
TEST_F(KorbenchScript, TheWorldTreeAsksBeforeDeletingAUsedConnection) {
  const std::string project = Sample();
  const std::string tree = "bar:World/#17133";
  const ProgramRun run = Korbench("select " + tree + " demo.kpx>General>Connections>Demo (KorvaneDemo)\n"  // 0
                                  "key " + tree + " Shift+F10\n"                                        // 1
                                  "menu Delete\n"                                                       // 2
                                  "dump windows dialog\n"                                               // 3
                                  "click dialog/#7 5 5\n"                                               // 4
                                  "wait-idle\n"                                                         // 5
                                  "dump tree rects\n",                                                  // 6
                                  project);
  const std::vector<std::string> sections = Sections(run.output);
  ASSERT_EQ(sections.size(), 7u) << run.output;
  EXPECT_NE(sections[3].find("Delete Connection"), std::string::npos) << sections[3];
  EXPECT_NE(sections[6].find("\n      Demo (KorvaneDemo)\tselected\t"), std::string::npos) << sections[6];
  // A visible item's line ends with its rectangle; a hidden one's has none.
  int left = -1;
  int top = -1;
  int right = -1;
  int bottom = -1;
  const size_t scenes = sections[6].find("\n  Scenes\t");
  ASSERT_NE(scenes, std::string::npos) << sections[6];
  const std::string line = sections[6].substr(scenes + 1, sections[6].find('\n', scenes + 1) - scenes - 1);
  ASSERT_EQ(std::sscanf(line.c_str() + line.rfind('\t') + 1, "%d,%d,%d,%d", &left, &top, &right, &bottom), 4) << line;
  EXPECT_LT(left, right);
  EXPECT_LT(top, bottom);
  EXPECT_NE(sections[6].find("\n      ViewerClass\t\n"), std::string::npos) << "hidden: no rectangle";
}

}  // namespace KORVANE_FILE_NAMESPACE

namespace KORVANE_FILE_NAMESPACE {

// On an X server: a scene copied and pasted from the world tree's context
// menus comes in as Scene2, and the tree's picture is saved.
TEST_F(KorbenchScript, OnAnXServerTheWorldTreeCopiesAndPastesAScene) {
  const std::string project = Sample();
  const std::string png = folder + "/paste_tree.png";
  korvane::test::XvfbServer screen;
  ASSERT_TRUE(screen.Start("1280x1024", 743));
  const std::string tree = "bar:World/#17133";
  const std::string scriptPath = folder + "/paste_script.txt";
  std::ofstream(scriptPath) << "select " + tree + " demo.kpx>Scenes>Scene1\n"
                               "key " + tree + " Shift+F10\n"
                               "menu Copy\n"
                               "select " + tree + " demo.kpx>Scenes\n"
                               "key " + tree + " Shift+F10\n"
                               "menu Paste\n"
                               "wait-idle 2\n"
                               "dump tree\n"
                               "png " + tree + " " + png + "\n";
  const ScreenRun run = KorbenchOnScreen(screen.display(), scriptPath, project, "paste", "");
  screen.Stop();
  EXPECT_FALSE(run.search.empty()) << FileText(folder + "/paste.err");
  EXPECT_TRUE(WIFEXITED(run.status) && WEXITSTATUS(run.status) == 0) << FileText(folder + "/paste.out");
  EXPECT_NE(FileText(folder + "/paste.out").find("\n    Scene2\tselected\n"), std::string::npos)
      << FileText(folder + "/paste.out");
  cairo_surface_t* picture = cairo_image_surface_create_from_png(png.c_str());
  EXPECT_EQ(cairo_surface_status(picture), CAIRO_STATUS_SUCCESS);
  cairo_surface_destroy(picture);
}

}  // namespace KORVANE_FILE_NAMESPACE
