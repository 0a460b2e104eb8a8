// The Workbooks page of the studio, driven through korbench --script on a
// workbook built by kwbtool: the catalogue tree, deleting a table and a
// column with their keys and undoing it, saving without the password,
// damaged workbook files refused with one message and nothing lost, a bad
// workbook on the command line, and the tree on an Xvfb of the test's own.
#include <cairo.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "platform/kernel/tests/program_output.h"
#include "client/korbench/tests/script_sections.h"
#include "client/korbench/tests/studio_on_screen.h"
#include "platform/user/tests/x_server.h"

namespace KORVANE_FILE_NAMESPACE {

// Runs the built programs as separate processes and judges them by their printed replies and by
// the files they leave. Each test gets a fresh folder with a workbook built by kwbtool; a script
// is written there, korbench runs it, and the replies are split into one section per command. A
// saved workbook is then read back with kwbtool, so the check does not rest on the studio's own
// view. Runs within a test share the workbook file, so each starts from what the one before it
// saved.
const std::string kBin = KORVANE_OUTPUT_DIR;
const std::string kTree = "bar:World/#17132";

// The status starts at -1, so a run that never happened cannot pass for a successful one, which is
// 0.
struct StudioRun {
  std::string output;
  int status = -1;
};

StudioRun RunCommand(const std::string& command) {
  const korvane::test::ProgramOutput run = korvane::test::RunProgram("(" + command + ")");
  return {run.text, run.status};
}

// Reads in binary so that damaged workbooks compare byte for byte. A file that cannot be opened
// gives an empty string.
std::string FileBytes(const std::string& path) {
  std::ifstream file(path, std::ios::binary);
  return std::string((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
}

using korvane::test::Sections;

// The key lines of a kwbtool dump, sorted.
std::vector<std::string> KeyLines(const std::string& dump) {
  std::istringstream in(dump);
  std::vector<std::string> kept;
  for (std::string line; std::getline(in, line);)
    if (line.find("key type=") != std::string::npos) kept.push_back(line);
  // Deleting and undoing may put keys back in another order; sorting makes the comparison about
  // which keys exist, not where they stand.
  std::sort(kept.begin(), kept.end());
  return kept;
}

class WorkbookPageScript : public ::testing::Test {
 protected:
  void SetUp() override {
    // The process id and the test name keep runs side by side out of each other's folders.
    folder = std::string(std::getenv("TMP")) + "/workbook_page_" + std::to_string(getpid()) + "_" +
             ::testing::UnitTest::GetInstance()->current_test_info()->name();
    // A failed test leaves its folder behind and process ids come round again, so old contents go
    // first.
    std::filesystem::remove_all(folder);
    std::filesystem::create_directories(folder + "/home/tmp");
    workbook = folder + "/sales.kwb";
    // A fatal failure here makes gtest skip the test body, so no test runs on a workbook that was
    // not built.
    ASSERT_EQ(RunCommand(kBin + "/kwbtool build " + KORVANE_SOURCE_DIR +
                         "/client/korbench/tests/data/workbooks/sales.txt " + workbook + " > /dev/null 2>&1")
                  .status,
              0);
  }
  void TearDown() override {
    // After a failure the scripts, workbooks and timings stay for inspection.
    if (!HasFailure()) std::filesystem::remove_all(folder);
  }

  // Removes DISPLAY so that a headless run cannot reach the desktop of whoever runs the tests, and
  // gives the studio a home and temporary folder inside the test's own. The trailing space lets
  // the command follow directly.
  std::string Environment() const {
    return "env -u DISPLAY KORVANE_HOME=" + folder + "/home TMP=" + folder + "/home/tmp ";
  }
  // korbench headless on the script with the file named; the peak resident
  // memory in kilobytes goes to *peak when asked.
  StudioRun Korbench(const std::string& script, const std::string& file, long* peak = nullptr) {
    // Counts over all tests of the process, so several runs in one test keep separate script and
    // timing files.
    static int scripts = 0;
    const std::string path = folder + "/script" + std::to_string(++scripts) + ".txt";
    // The unnamed stream is closed at the end of this statement, so the script is complete on disk
    // before korbench starts.
    std::ofstream(path) << script;
    const std::string timing = folder + "/time" + std::to_string(scripts) + ".txt";
    // The time program passes on the exit status of korbench, so the status returned is the
    // studio's. Its figure goes to a file and stderr is dropped, which leaves only the script's
    // replies in the output.
    const StudioRun run = RunCommand(Environment() + "/usr/bin/time -f %M -o " + timing + " " + kBin +
                               "/korbench --headless --size 900x700 --script " + path + " " + file + " 2>/dev/null");
    if (peak != nullptr) {
      // The last line holds the figure (a failed run is said before it).
      const std::string text = FileBytes(timing);
      // Finds the last line by skipping trailing newlines and then looking back for the newline
      // before it. For "Command exited with non-zero status 1" followed by "51234", end is 42,
      // start is 37 and the number is read from 38. With a single line start is npos and reading
      // begins at 0; an empty file gives 0.
      const size_t end = text.find_last_not_of('\n');
      const size_t start = end == std::string::npos ? 0 : text.find_last_of('\n', end);
      *peak = std::atol(text.c_str() + (start == std::string::npos ? 0 : start + 1));
    }
    return run;
  }
  std::string Dump() { return RunCommand(kBin + "/kwbtool dump " + workbook + " 2>&1").output; }

  std::string folder;
  std::string workbook;
};

TEST_F(WorkbookPageScript, TheTreeShowsTheCatalogueAndDeletionsUndoWithTheirKeys) {
  const std::string before = Dump();
  // The fixture must have a password to begin with, or finding none after the save would prove
  // nothing.
  ASSERT_NE(before.find("password=set"), std::string::npos) << before;
  // The numbers at the right are the indexes of the sections checked below; a command added or
  // removed shifts all that follow. Command 57643 undoes and 47267 saves.
  const StudioRun run = Korbench("dump tree " + kTree + "\n"                       // 0
                           "select " + kTree + " sales>Data>orders\n"        // 1
                           "key " + kTree + " Delete\n"                      // 2
                           "dump undo\n"                                     // 3
                           "dump tree " + kTree + "\n"                       // 4
                           "click " + kTree + " 5 5\n"                       // 5
                           "command 57643\n"                                 // 6
                           "dump undo\n"                                     // 7
                           "dump tree " + kTree + "\n"                       // 8
                           "select " + kTree + " sales>Data>customers>id\n"  // 9
                           "key " + kTree + " Delete\n"                      // 10
                           "dump undo\n"                                     // 11
                           "dump tree " + kTree + "\n"                       // 12
                           "click " + kTree + " 5 5\n"                       // 13
                           "command 57643\n"                                 // 14
                           "command 47267\n",                                // 15
                           workbook);
  ASSERT_EQ(run.status, 0) << run.output;
  const std::vector<std::string> sections = Sections(run.output);
  // Fatal, because the checks below index the sections directly.
  ASSERT_EQ(sections.size(), 16u) << run.output;
  for (const std::string& section : sections) EXPECT_EQ(section.find("failed"), std::string::npos) << section;
  // Position 0 makes this a match on the start of the dump. Two spaces of indent stand for one
  // level, and children are listed even under items not marked expanded, such as customers.
  EXPECT_EQ(sections[0].find("sales\tselected,expanded\n"
                             "  Data\texpanded\n"
                             "    A\t\n"
                             "      y\t\n"
                             "    b\t\n"
                             "      x\t\n"
                             "    customers\t\n"
                             "      id\t\n"
                             "      name\t\n"
                             "    orders\t\n"
                             "      amount\t\n"
                             "      cust_id\t\n"
                             "      id\t\n"
                             "    Straßen\t\n"
                             "      Länge\t\n"
                             "    a1\t\n"
                             "      y\t\n"
                             "  Types\t\n"
                             "    integer\t\n"
                             "    varchar\t\n"
                             "    decimal\t\n"
                             "  Functions\t\n"),
            0u)
      << sections[0];
  EXPECT_EQ(sections[3], "undo Delete Table\nok\n");
  EXPECT_EQ(sections[4].find("    orders\t"), std::string::npos) << sections[4];
  // After the undo the same edit is offered as a redo, and the table is back in its old place
  // after customers.
  EXPECT_EQ(sections[7], "redo Delete Table\nok\n");
  EXPECT_NE(sections[8].find("    customers\t\n      id\t\n      name\t\n    orders\t"), std::string::npos)
      << sections[8];
  // A new edit ends what could be redone.
  EXPECT_EQ(sections[11], "undo Delete Column\nok\n");
  EXPECT_NE(sections[12].find("    customers\texpanded\n      name\tselected\n    orders"), std::string::npos)
      << sections[12];

  // Saved: every key to and from orders and customers as before, and no
  // password although the fixture had one.
  const std::string after = Dump();
  EXPECT_EQ(KeyLines(after), KeyLines(before)) << after;
  EXPECT_NE(after.find("password=none"), std::string::npos) << after;
  EXPECT_NE(after.find("column id type=integer code=4 pk"), std::string::npos) << after;

  // The column deleted and saved: the key and its reverse key go with it.
  const StudioRun deletion = Korbench("select " + kTree + " sales>Data>customers>id\nkey " + kTree +
                                          " Delete\nclick " + kTree + " 5 5\ncommand 47267\n",
                                      workbook);
  EXPECT_EQ(deletion.output, "ok\nok\nok\nok\n");
  // Only the key from b to orders is left, as neither of its ends is customers(id); a deletion
  // that took too many keys would lose it as well.
  const std::vector<std::string> left = KeyLines(Dump());
  EXPECT_EQ(left, std::vector<std::string>{"    key type=1 b(x) -> orders(id) one-to-one"});
}

TEST_F(WorkbookPageScript, TheWorkbookSheetChangesTheDescriptionUndoably) {
  // The six commands open the sheet from the tree, type the text, press OK, and show the undo
  // entry. The text is a placeholder, filled in on a copy for each run.
  const std::string edit = "select " + kTree + " sales\n"
                           "key " + kTree + " Return\n"
                           "type dialog/#2131 %TEXT%\n"
                           "click dialog/#1 5 5\n"
                           "dump undo\n"
                           "click " + kTree + " 5 5\n";
  const auto with = [&](const std::string& text) {
    std::string script = edit;
    script.replace(script.find("%TEXT%"), 6, text);
    return script;
  };
  const StudioRun set = Korbench(with("Sales catalogue") + "command 47267\n", workbook);
  // Seven commands answer here: six from the edit and one from the save. The undo dump prints its
  // entry before its ok, hence the eighth line.
  EXPECT_EQ(set.output, "ok\nok\nok\nok\nundo Workbook Properties\nok\nok\nok\n");
  EXPECT_NE(Dump().find("description=Sales catalogue\n"), std::string::npos) << Dump();
  // Changed again, undone from the Edit menu and saved: the text before.
  const StudioRun undone = Korbench(with("Other text") + "command 57643\ncommand 47267\n", workbook);
  EXPECT_EQ(undone.output.find("failed"), std::string::npos) << undone.output;
  EXPECT_NE(Dump().find("description=Sales catalogue\n"), std::string::npos) << Dump();
}

TEST_F(WorkbookPageScript, DamagedWorkbookFilesAreRefusedAndNothingIsLost) {
  const std::string good = FileBytes(workbook);
  std::vector<std::string> damaged;
  const auto write = [&](const std::string& name, const std::string& bytes) {
    damaged.push_back(folder + "/" + name);
    std::ofstream(damaged.back(), std::ios::binary) << bytes;
  };
  // The length is given because the literal begins with a zero byte; without it the string would
  // end there and be empty.
  write("word.kwb", std::string("\x00\x02", 2) + good.substr(2));
  write("cut.kwb", good.substr(0, 40));
  // The first string (the data source) claims 4 GB.
  write("huge.kwb", good.substr(0, 2) + std::string(7, '\xff') + good.substr(8));
  // Taken before the studio runs, to show later that neither opening nor saving touched the
  // refused files.
  std::vector<std::string> kept;
  for (const std::string& path : damaged) kept.push_back(FileBytes(path));

  // The table is deleted first, so an unsaved edit and its undo entry are at stake during each
  // refusal.
  std::string script = "select " + kTree + " sales>Data>orders\nkey " + kTree + " Delete\n";
  for (const std::string& path : damaged)
    script += "command 30030\ntype dialog/#1152 " + path + "\nkey dialog Return\n";
  script += "dump tree " + kTree + "\ndump undo\nclick " + kTree + " 5 5\ncommand 47267\n";
  long peak = 0;
  const StudioRun run = Korbench(script, workbook, &peak);
  ASSERT_EQ(run.status, 0) << run.output;
  for (const std::string& path : damaged)
    EXPECT_NE(run.output.find("message The workbook file \"" + path +
                              "\" is damaged or is not a Korvane workbook.\n"),
              std::string::npos)
        << run.output;
  const std::vector<std::string> sections = Sections(run.output);
  // Two commands for the deletion, three for each damaged file and four at the end: 2 + 3 * 3 + 4
  // = 15.
  ASSERT_EQ(sections.size(), 2 + 3 * damaged.size() + 4) << run.output;
  // Counted from the end, past the save and the click: with 15 sections these are 11, the tree,
  // and 12, the undo entry.
  const std::string after = sections[sections.size() - 4] + sections[sections.size() - 3];
  EXPECT_EQ(after.find("sales\texpanded\n"), 0u) << after;
  EXPECT_EQ(after.find("word"), std::string::npos) << after;
  EXPECT_EQ(after.find("cut"), std::string::npos) << after;
  EXPECT_EQ(after.find("    orders\t"), std::string::npos) << after;
  EXPECT_NE(after.find("undo Delete Table\n"), std::string::npos) << after;
  for (size_t index = 0; index < damaged.size(); ++index) EXPECT_EQ(FileBytes(damaged[index]), kept[index]);
  // The deletion was kept through the refusals and saved.
  EXPECT_EQ(Dump().find("table orders"), std::string::npos);

  // The same run without the damaged files: the peak stays within 100 MB.
  long quiet = 0;
  Korbench("select " + kTree + " sales>Data>b\nkey " + kTree + " Delete\n", workbook, &quiet);
  // A missing or empty timing file reads as 0, which would make the limit below meaningless.
  ASSERT_GT(quiet, 0);
  // Both figures are in kilobytes, so a quiet run of 60000 allows a peak below 162400. A reader
  // that filled a buffer of the size huge.kwb claims would go far past that.
  EXPECT_LT(peak, quiet + 100 * 1024) << peak << " " << quiet;

  // Named on the command line, a damaged file gives the same message and
  // the studio starts with an empty Workbooks page.
  const StudioRun start = Korbench("dump tree " + kTree + "\n", damaged[0]);
  EXPECT_EQ(start.status, 0) << start.output;
  // The whole output is compared: the message comes before the reply to the first command, and the
  // tree dump adds nothing but its ok.
  EXPECT_EQ(start.output, "message The workbook file \"" + damaged[0] +
                              "\" is damaged or is not a Korvane workbook.\nok\n");
}

// The tree on an X server: the main window shows and the tree's picture has
// dark text on its light background.
TEST_F(WorkbookPageScript, OnAnXServerTheTreeIsDrawn) {
  const std::string png = folder + "/tree.png";
  korvane::test::XvfbServer screen;
  ASSERT_TRUE(screen.Start("1280x1024", 760));
  const std::string scriptPath = folder + "/screen_script.txt";
  // Waits before taking the picture, so that the window has had time to draw; the stream closes
  // here, before the studio is started.
  std::ofstream(scriptPath) << "wait-idle 3\npng " << kTree << " " << png << "\ndump tree " << kTree << "\n";
  const std::string outPath = folder + "/screen.out";
  // Built by hand because Korbench() always runs headless and without a display. With exec the
  // shell is replaced by the studio, so the status below is the studio's own.
  const std::string command = "exec env KORVANE_HOME=" + folder + "/home TMP=" + folder + "/home/tmp DISPLAY=" +
                              screen.display() + " KORVANE_HEADLESS=0 " + kBin + "/korbench --size 900x700 --script " +
                              scriptPath + " " + workbook + " >" + outPath + " 2>" + folder + "/screen.err";
  const korvane::test::StudioScreenRun run = korvane::test::RunStudioOnScreen(
      command,
      "DISPLAY=" + screen.display() + " xdotool search --name 'Korvane Studio$' getwindowgeometry 2>/dev/null");
  screen.Stop();
  EXPECT_NE(run.search.find("Geometry: 900x700"), std::string::npos) << run.search << FileBytes(folder + "/screen.err");
  // This is a raw wait status: a studio ended by a signal fails the first half, one that exits
  // with an error the second.
  EXPECT_TRUE(WIFEXITED(run.status) && WEXITSTATUS(run.status) == 0) << FileBytes(outPath);
  EXPECT_NE(FileBytes(outPath).find("sales\tselected,expanded\n  Data\texpanded\n"), std::string::npos)
      << FileBytes(outPath);

  cairo_surface_t* picture = cairo_image_surface_create_from_png(png.c_str());
  // Cairo reports an unreadable or missing picture through the surface's status, not by a null
  // pointer, so this must come before the pixels are read.
  ASSERT_EQ(cairo_surface_status(picture), CAIRO_STATUS_SUCCESS);
  const unsigned char* data = cairo_image_surface_get_data(picture);
  const int stride = cairo_image_surface_get_stride(picture);
  int dark = 0;
  int light = 0;
  for (int y = 0; y < cairo_image_surface_get_height(picture); ++y)
    for (int x = 0; x < cairo_image_surface_get_width(picture); ++x) {
      // Rows are stride bytes apart, which may be more than four times the width. Cairo keeps such
      // a pixel as one 32-bit number in the machine's byte order, so the shifts find the colours
      // on any machine.
      const uint32_t pixel = *reinterpret_cast<const uint32_t*>(data + y * stride + x * 4);
      const int sum = static_cast<int>(((pixel >> 16) & 0xFF) + ((pixel >> 8) & 0xFF) + (pixel & 0xFF));
      // The sum runs from 0 to 765: dark is below 240 and light above 600. White gives 765 and is
      // light, 0x404040 gives 192 and is dark, and 0x808080 gives 384 and counts as neither, as do
      // the softened edges of letters.
      if (sum < 3 * 80) ++dark;
      if (sum > 3 * 200) ++light;
    }
  cairo_surface_destroy(picture);
  EXPECT_GT(light, dark);
  // The text of some twenty items, not just a frame.
  EXPECT_GT(dark, 400);
}

}  // namespace KORVANE_FILE_NAMESPACE
