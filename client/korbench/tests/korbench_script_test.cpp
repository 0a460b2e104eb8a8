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

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "platform/kernel/tests/program_output.h"
#include "platform/user/tests/x_server.h"

namespace KORVANE_FILE_NAMESPACE {

const std::string kBin = KORVANE_OUTPUT_DIR;

struct ProgramRun {
  std::string output;
  int status = -1;
};

// The standard output and exit status of the command line (which sends its
// standard error where it wants).
ProgramRun RunCommand(const std::string& command) {
  const korvane::test::ProgramOutput run = korvane::test::RunProgram("(" + command + ")");
  return {run.text, run.status};
}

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

// The first line that holds all the parts, or "".
std::string LineWith(const std::string& text, const std::vector<std::string>& parts) {
  for (const std::string& line : Lines(text)) {
    bool all = true;
    for (const std::string& part : parts) all = all && line.find(part) != std::string::npos;
    if (all) return line;
  }
  return "";
}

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

// The output of each script line, up to and with its "ok" or "failed" line;
// the message boxes and beeps that follow a line (what it set going shows
// them once it has ended) belong to it.
std::vector<std::string> Sections(const std::string& output) {
  std::vector<std::string> sections;
  std::string piece;
  for (const std::string& line : Lines(output)) {
    const bool told = line.rfind("message ", 0) == 0 || line == "beep";
    if (piece.empty() && told && !sections.empty()) {
      sections.back() += line + "\n";
      continue;
    }
    piece += line + "\n";
    if (line == "ok" || line.rfind("failed: ", 0) == 0) {
      sections.push_back(piece);
      piece.clear();
    }
  }
  return sections;
}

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

// A folder of the test's own under TMP: its settings home and its files.
class KorbenchScript : public ::testing::Test {
 protected:
  void SetUp() override {
    folder = std::string(std::getenv("TMP")) + "/korbench_script_" + std::to_string(getpid()) + "_" +
             ::testing::UnitTest::GetInstance()->current_test_info()->name();
    std::filesystem::remove_all(folder);
    std::filesystem::create_directories(folder + "/home/tmp");
  }
  void TearDown() override {
    if (!HasFailure()) std::filesystem::remove_all(folder);
  }

  std::string Environment() const {
    return "env -u DISPLAY KORVANE_HOME=" + folder + "/home TMP=" + folder + "/home/tmp ";
  }
  // korbench headless at 900x700 on the script (the PROJECT argument when
  // not empty); its standard output and status.
  ProgramRun Korbench(const std::string& script, const std::string& project = "") {
    static int scripts = 0;
    const std::string path = folder + "/script" + std::to_string(++scripts) + ".txt";
    std::ofstream(path) << script;
    return RunCommand(preamble + Environment() + kBin + "/korbench --headless --size 900x700 --script " + path +
                      (project.empty() ? "" : " \"" + project + "\"") + " 2>/dev/null");
  }
  ProgramRun Korproj(const std::string& arguments) {
    return RunCommand(Environment() + kBin + "/korproj " + arguments + " 2>/dev/null");
  }
  // The sample world in the folder; its project's path.
  std::string Sample() {
    EXPECT_EQ(Korproj("sample " + folder + "/sample").status, 0);
    return folder + "/sample/project/demo.kpx";
  }
  std::string Settings() const { return FileText(folder + "/home/HKEY_CURRENT_USER.reg"); }
  void AddSetting(const std::string& section, const std::string& line) const {
    std::ofstream(folder + "/home/HKEY_CURRENT_USER.reg", std::ios::app)
        << "\n[Software\\Tessaro\\Korvane\\4.0\\Studio\\" << section << "]\n" << line << "\n";
  }

  std::string folder;
  // Shell commands run before korbench (such as sourcing an environment).
  std::string preamble;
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
  EXPECT_NE(Korproj("open " + project + " --dump").output.find("states 3\n"), std::string::npos);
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

  // A workbook on the command line keeps the world closed.
  const std::string workbook = folder + "/sales.kwb";
  ASSERT_EQ(RunCommand(Environment() + kBin + "/kwbtool build " + KORVANE_SOURCE_DIR +
                       "/workbook/tests/data/sales.txt " + workbook + " > /dev/null 2>&1")
                .status,
            0);
  const ProgramRun withWorkbook = Korbench("dump windows\n", workbook);
  EXPECT_EQ(withWorkbook.status, 0) << withWorkbook.output;
  EXPECT_EQ(Lines(withWorkbook.output)[0].rfind("KcMainFrame #0 \"Korvane Studio\" 0,0,900,700", 0), 0u)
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
TEST_F(KorbenchScript, ANewWorkbookFocusesTheWorkbookTree) {
  const ProgramRun run = Korbench("command 47265\ndump windows bar:World\n");
  EXPECT_EQ(run.status, 0) << run.output;
  EXPECT_NE(LineWith(run.output, {" #17132 ", " focus"}), "") << run.output;
}

// The open-and-insert script on an X server: while the studio waits, its
// main window is on the screen under the world's title at 900x700; the
// frame's picture is that size and not one colour; the lines print as they
// do headless.
TEST_F(KorbenchScript, OnAnXServerTheStudioShowsTheSameWorld) {
  const std::string project = Sample();
  const std::string png = folder + "/frame.png";
  const std::string script = "menu File>Open...\n"
                             "type dialog/#1152 " + project + "\n"
                             "key dialog Return\n"
                             "menu Insert>New Scene\n"
                             "key dialog Return\n"
                             "wait-idle 3\n"
                             "png frame " + png + "\n"
                             "dump world\n"
                             "dump undo\n";
  const ProgramRun headless = Korbench(script);
  ASSERT_EQ(headless.status, 0) << headless.output;
  std::filesystem::remove(png);
  // The headless run kept the world as the last opened: start from a fresh
  // settings home again.
  std::filesystem::remove_all(folder + "/home");
  std::filesystem::create_directories(folder + "/home/tmp");

  korvane::test::XvfbServer screen;
  ASSERT_TRUE(screen.Start("1280x1024", 740));
  const std::string scriptPath = folder + "/screen_script.txt";
  std::ofstream(scriptPath) << script;
  const std::string outPath = folder + "/screen.out";
  const std::string command = "exec env KORVANE_HOME=" + folder + "/home TMP=" + folder + "/home/tmp DISPLAY=" +
                              screen.display() + " KORVANE_HEADLESS=0 " + kBin + "/korbench --size 900x700 --script " +
                              scriptPath + " >" + outPath + " 2>" + folder + "/screen.err";
  const char* argv[] = {"/bin/sh", "-c", command.c_str(), nullptr};
  pid_t studio = 0;
  ASSERT_EQ(posix_spawn(&studio, "/bin/sh", nullptr, nullptr, const_cast<char**>(argv), environ), 0);
  const std::string search = "DISPLAY=" + screen.display() +
                             " xdotool search --name '^demo.kpx - Korvane Studio$' getwindowgeometry 2>/dev/null";
  // The studio ends by itself once its lines have run; until then the
  // window is looked for.
  std::string geometry;
  int status = -1;
  bool ended = false;
  for (int i = 0; i < 1800 && !ended; ++i) {
    if (geometry.empty()) geometry = RunCommand(search).output;
    ended = waitpid(studio, &status, WNOHANG) == studio;
    if (!ended) std::this_thread::sleep_for(std::chrono::milliseconds(100));
  }
  if (!ended) {
    kill(studio, SIGKILL);
    waitpid(studio, &status, 0);
  }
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
  ASSERT_EQ(RunCommand(Environment() + kBin + "/korworld sample " + folder + "/demo > /dev/null 2>&1").status, 0);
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
  const char* argv[] = {"/bin/sh", "-c", command.c_str(), nullptr};
  pid_t studio = 0;
  ASSERT_EQ(posix_spawn(&studio, "/bin/sh", nullptr, nullptr, const_cast<char**>(argv), environ), 0);
  const std::string search =
      "DISPLAY=" + screen.display() + " xdotool search --name '^Korvane Options$' 2>/dev/null";
  std::string found;
  int status = -1;
  bool ended = false;
  for (int i = 0; i < 1800 && !ended; ++i) {
    if (found.empty()) found = RunCommand(search).output;
    ended = waitpid(studio, &status, WNOHANG) == studio;
    if (!ended) std::this_thread::sleep_for(std::chrono::milliseconds(100));
  }
  if (!ended) {
    kill(studio, SIGKILL);
    waitpid(studio, &status, 0);
  }
  screen.Stop();
  EXPECT_FALSE(found.empty()) << FileText(folder + "/options.err");
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << FileText(outPath) << FileText(folder + "/options.err");
  cairo_surface_t* picture = cairo_image_surface_create_from_png(png.c_str());
  EXPECT_EQ(cairo_surface_status(picture), CAIRO_STATUS_SUCCESS);
  EXPECT_GT(cairo_image_surface_get_width(picture), 100);
  cairo_surface_destroy(picture);
}

}  // namespace KORVANE_FILE_NAMESPACE
