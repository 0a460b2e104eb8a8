// korproj, run as a program: a new world's dump, and a script of
// operations with the hints, messages and answers it prints.
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <algorithm>
#include <initializer_list>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include <unistd.h>

#include <gtest/gtest.h>

#include "platform/odbc/tests/postgres_harness.h"

namespace KORVANE_FILE_NAMESPACE {

// The standard output of korproj with the arguments (run in the folder when
// one is given).
std::string Korproj(const std::string& arguments, const std::string& folder = std::string()) {
  const std::string command = (folder.empty() ? std::string() : "cd '" + folder + "' && ") +
                              std::string(KORVANE_OUTPUT_DIR) + "/korproj " + arguments + " 2>/dev/null";
  FILE* pipe = popen(command.c_str(), "r");
  std::string output;
  if (pipe == nullptr) return output;
  char buffer[4096];
  size_t read = 0;
  while ((read = fread(buffer, 1, sizeof buffer, pipe)) > 0) output.append(buffer, read);
  pclose(pipe);
  return output;
}

// Each script gets a file of its own: the test program's shards run at once
// and share the temporary folder.
std::string RunScript(const std::string& script) {
  static int scripts = 0;
  const std::string path = std::string(std::getenv("TMP")) + "/korproj_script_" + std::to_string(getpid()) + "_" +
                           std::to_string(++scripts) + ".txt";
  std::ofstream(path) << script;
  const std::string output = Korproj("script " + path);
  std::remove(path.c_str());
  return output;
}

TEST(Korproj, ANewWorld) {
  EXPECT_EQ(Korproj("new --dump"),
            "world World1\n"
            "scene Scene1 levels 1 viewpoints Default\n"
            "parameter ViewerX 4 builtin\n"
            "parameter ViewerY 4 builtin\n"
            "parameter ViewerZoom 13 builtin\n"
            "parameter ViewerClass 8 builtin\n"
            "viewerclass Anonymous\n"
            "resource ColorSeq1\n"
            "component Scene1 \n"
            "workspace autocompile 1 rowlimit 1 1000 startscene  profiles 0 states 0\n"
            "modified 0\n"
            "ok\n");
  EXPECT_EQ(Korproj("new"), "ok\n");
}

// The output without its hint lines.
std::string WithoutHints(const std::string& output) {
  std::string kept;
  size_t at = 0;
  while (at < output.size()) {
    const size_t end = output.find('\n', at);
    const std::string line = output.substr(at, end == std::string::npos ? std::string::npos : end - at + 1);
    if (line.rfind("hint ", 0) != 0) kept += line;
    at = end == std::string::npos ? output.size() : end + 1;
  }
  return kept;
}

// The bytes of a file.
std::string FileBytes(const std::string& path) {
  std::ifstream file(path, std::ios::binary);
  return std::string((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
}

TEST(Korproj, NewOpenSaveAsAndConvertWorkOnFiles) {
  const std::string folder = std::string(std::getenv("TMP")) + "/korproj_files_" + std::to_string(getpid());
  std::filesystem::remove_all(folder);
  EXPECT_EQ(WithoutHints(Korproj("new " + folder + "/a/demo.kpx")), "ok\n");
  EXPECT_EQ(FileBytes(folder + "/a/demo.kwx"),
            std::string("\x08\x04\x02\x00\x00\x01\x01\x01\xE8\x03\x00\x00\x00\x01\x00\x00\x00\x01\x00\x00\x00\x00"
                        "\x00\x00\x01\x00\x00\x01\x01\x00\x00\x00\x00",
                        33));
  EXPECT_EQ(FileBytes(folder + "/a/Scene1.kcx").substr(0, 8), std::string("\x03\x02\x01\x00\x00\x01\x05\x00", 8));
  const std::string dump = Korproj("open " + folder + "/a/demo.kpx --dump");
  EXPECT_NE(dump.find("world demo\n"), std::string::npos) << dump;
  EXPECT_NE(dump.find("component Scene1 Scene1.kcx\n"), std::string::npos) << dump;
  EXPECT_EQ(WithoutHints(Korproj("save " + folder + "/a/demo.kpx")), "ok\n");
  EXPECT_EQ(WithoutHints(Korproj("saveas " + folder + "/a/demo.kpx " + folder + "/b/demo.kpx")), "ok\n");
  for (const char* file : {"demo.kpx", "demo.kwx", "Scene1.kcx"})
    EXPECT_EQ(FileBytes(folder + "/b/" + file), FileBytes(folder + "/a/" + file)) << file;
  EXPECT_EQ(WithoutHints(Korproj("saveas " + folder + "/a/demo.kpx " + folder + "/b/other.kpx")),
            "message A world already exists in this folder. Enter a new location.\nfailed\n");
  EXPECT_EQ(Korproj("open " + folder + "/missing.kpx").substr(0, 8), "message ");
  std::filesystem::remove_all(folder);
}

TEST(Korproj, ScenesAndViewpoints) {
  EXPECT_EQ(RunScript("insert-scene Sales\n"
                      "insert-scene Sales\n"
                      "undo\n"
                      "redo\n"
                      "insert-viewpoint Scene1\n"
                      "undo\n"
                      "rename-scene Sales Scene1\n"
                      "insert-scene \" \"\n"
                      "dump\n"),
            "hint 39 KcProjectDoc\n"
            "hint 39 KcProjectDoc\n"
            "hint 8 KcHintInsAxlDrawing\n"
            "ok\n"
            "hint 39 KcProjectDoc\n"
            "hint 39 KcProjectDoc\n"
            "hint 8 KcHintInsAxlDrawing\n"
            "ok\n"
            "hint 39 KcProjectDoc\n"
            "hint 8 KcHintInsAxlDrawing\n"
            "ok\n"
            "hint 39 KcProjectDoc\n"
            "hint 8 KcHintInsAxlDrawing\n"
            "ok\n"
            "hint 39 KcProjectDoc\n"
            "hint 26 KcHintInsAxlViewpoint\n"
            "ok\n"
            "hint 39 KcProjectDoc\n"
            "hint 27 KcHintInsAxlViewpoint\n"
            "ok\n"
            "hint 39 KcProjectDoc\n"
            "message The Scene Sales cannot be renamed to Scene1 because a Scene of that name exists already.\n"
            "failed\n"
            "hint 39 KcProjectDoc\n"
            "message Please supply a value\n"
            "failed\n"
            "world World1\n"
            "scene Scene1 levels 1 viewpoints Default\n"
            "scene Sales levels 1 viewpoints Default\n"
            "scene Sales2 levels 1 viewpoints Default\n"
            "parameter ViewerX 4 builtin\n"
            "parameter ViewerY 4 builtin\n"
            "parameter ViewerZoom 13 builtin\n"
            "parameter ViewerClass 8 builtin\n"
            "viewerclass Anonymous\n"
            "resource ColorSeq1\n"
            "component Scene1 \n"
            "component Sales \n"
            "component Sales2 \n"
            "workspace autocompile 1 rowlimit 1 1000 startscene  profiles 0 states 0\n"
            "modified 1\n"
            "ok\n");
}

// A scene imported without the built-in viewpoint (a scene list written
// before scenes had it) gains it, as a scene made in the studio has it.
TEST(Korproj, AnImportedSceneHasItsDefaultViewpoint) {
  const std::string list =
      std::filesystem::path(__FILE__).parent_path().string() + "/data/kvscene/no_viewpoint.ksl";
  const std::string output = RunScript("import-scenes " + list + "\ndump\n");
  EXPECT_NE(output.find("scene Main levels 1 viewpoints Default\n"), std::string::npos) << output;
}

TEST(Korproj, Parameters) {
  EXPECT_EQ(RunScript("# Scene parameters leave the project unmodified.\n"
                      "insert-parameter Scene1 Limit\n"
                      "dump\n"
                      "insert-parameter -\n"
                      "insert-parameter -\n"
                      "undo\n"
                      "repeat\n"
                      "rename-parameter - ViewerX \"\"\n"
                      "delete-parameter - Nobody\n"
                      "dump\n"),
            "hint 39 KcProjectDoc\n"
            "hint 13 KcHintInsAxlParameter\n"
            "ok\n"
            "world World1\n"
            "scene Scene1 levels 1 viewpoints Default\n"
            "parameter ViewerX 4 builtin\n"
            "parameter ViewerY 4 builtin\n"
            "parameter ViewerZoom 13 builtin\n"
            "parameter ViewerClass 8 builtin\n"
            "parameter Scene1.Limit 6 user\n"
            "viewerclass Anonymous\n"
            "resource ColorSeq1\n"
            "component Scene1 \n"
            "workspace autocompile 1 rowlimit 1 1000 startscene  profiles 0 states 0\n"
            "modified 0\n"
            "ok\n"
            "hint 39 KcProjectDoc\n"
            "hint 13 KcHintInsAxlParameter\n"
            "ok\n"
            "hint 39 KcProjectDoc\n"
            "hint 13 KcHintInsAxlParameter\n"
            "ok\n"
            "hint 39 KcProjectDoc\n"
            "hint 14 KcHintInsAxlParameter\n"
            "ok\n"
            "hint 39 KcProjectDoc\n"
            "hint 13 KcHintInsAxlParameter\n"
            "ok\n"
            "beep\n"
            "failed\n"
            "failed\n"
            "world World1\n"
            "scene Scene1 levels 1 viewpoints Default\n"
            "parameter ViewerX 4 builtin\n"
            "parameter ViewerY 4 builtin\n"
            "parameter ViewerZoom 13 builtin\n"
            "parameter ViewerClass 8 builtin\n"
            "parameter Param1 6 user\n"
            "parameter Param2 6 user\n"
            "parameter Scene1.Limit 6 user\n"
            "viewerclass Anonymous\n"
            "resource ColorSeq1\n"
            "component Scene1 \n"
            "workspace autocompile 1 rowlimit 1 1000 startscene  profiles 0 states 0\n"
            "modified 1\n"
            "ok\n");
}

// The lines of the output that begin with one of the words (and "ok",
// "failed" and "message" lines).
std::string LinesOf(const std::string& output, std::initializer_list<const char*> words) {
  std::string kept;
  size_t at = 0;
  while (at < output.size()) {
    const size_t end = output.find('\n', at);
    const std::string line = output.substr(at, end == std::string::npos ? std::string::npos : end - at + 1);
    bool keep = line == "ok\n" || line == "failed\n" || line.rfind("message ", 0) == 0;
    for (const char* word : words) keep = keep || line.rfind(std::string(word) + " ", 0) == 0;
    if (keep) kept += line;
    at = end == std::string::npos ? output.size() : end + 1;
  }
  return kept;
}

// Scenes, queries, colour sequences and viewer classes copied from one world
// and pasted into another that has some of their names: each clash takes a
// free name, a pasted subclass keeps its parent, and each item pasted is one
// undoable insert.
TEST(Korproj, PastingIntoASecondWorldRenamesClashes) {
  const std::string output = RunScript(
      "insert-scene Sales\n"
      "insert-scene Stock\n"
      "insert-query Orders\n"
      "insert-color-sequence Warm\n"
      "insert-viewer-class Vehicle\n"
      "insert-viewer-class Car Vehicle\n"
      "world 2\n"
      "insert-scene Sales\n"
      "insert-query Orders\n"
      "insert-color-sequence Warm\n"
      "insert-viewer-class Car\n"
      "world 1\n"
      "copy scene Sales Stock\n"
      "world 2\n"
      "paste\n"
      "world 1\n"
      "copy query Orders\n"
      "world 2\n"
      "paste\n"
      "world 1\n"
      "copy resource Warm\n"
      "world 2\n"
      "paste\n"
      "world 1\n"
      "copy viewer-class Car Vehicle\n"
      "world 2\n"
      "paste\n"
      "paste\n"
      "dump\n"
      "undo\n"
      "dump\n"
      "copy scene Missing\n");
  EXPECT_EQ(LinesOf(output, {"scene", "query", "resource", "viewerclass"}),
            "ok\nok\nok\nok\nok\nok\n"  // world 1
                "ok\nok\nok\nok\nok\n"      // world 2 made, its four items
                "ok\nok\nok\nok\n"          // back, copy, over, paste the scenes
                "ok\nok\nok\nok\n"          // the query
                "ok\nok\nok\nok\n"          // the colour sequence
                "ok\nok\nok\nok\nok\n"      // the viewer classes, twice
                "scene Scene1 levels 1 viewpoints Default\n"
                "scene Sales levels 1 viewpoints Default\n"
                "scene Sales2 levels 1 viewpoints Default\n"
                "scene Stock levels 1 viewpoints Default\n"
                "viewerclass Anonymous\n"
                "viewerclass Car\n"
                "viewerclass Car1\n"
                "viewerclass Car2\n"
                "viewerclass Vehicle\n"
                "viewerclass Vehicle1\n"
                "resource ColorSeq1\n"
                "resource Warm\n"
                "resource Warm1\n"
                "query Orders Demo\n"
                "query Orders2 Demo\n"
                "ok\n"
                "ok\n"  // the last class pasted (Vehicle1) goes
                "scene Scene1 levels 1 viewpoints Default\n"
                "scene Sales levels 1 viewpoints Default\n"
                "scene Sales2 levels 1 viewpoints Default\n"
                "scene Stock levels 1 viewpoints Default\n"
                "viewerclass Anonymous\n"
                "viewerclass Car\n"
                "viewerclass Car1\n"
                "viewerclass Car2\n"
                "viewerclass Vehicle\n"
                "resource ColorSeq1\n"
                "resource Warm\n"
                "resource Warm1\n"
                "query Orders Demo\n"
                "query Orders2 Demo\n"
                "ok\n"
                "failed\n");
}

// Viewer classes through their commands: a subclass, one named like a class
// there (it takes a free name), a rename, a delete from its parent, a delete
// of a class with its subclasses, each undone; with no name the viewer-class
// dialog names it.
TEST(Korproj, ViewerClassesInsertRenameDeleteAndUndo) {
  const std::string output = RunScript(
      "insert-viewer-class Vehicle\n"
      "insert-viewer-class Car Vehicle\n"
      "insert-viewer-class Toy\n"
      "insert-viewer-class Car Toy\n"
      "insert-viewer-class Car Nowhere\n"
      "rename-viewer-class Toy Game\n"
      "rename-viewer-class Game Vehicle\n"
      "dump\n"
      "delete-viewer-class Car1 Game\n"
      "dump\n"
      "delete-viewer-class Vehicle\n"
      "dump\n"
      "undo\n"
      "undo\n"
      "undo\n"
      "dump\n"
      "insert-viewer-class\n"
      "dump\n");
  EXPECT_EQ(LinesOf(output, {"viewerclass"}),
            "ok\nok\nok\nok\nfailed\nok\n"
            "message The Viewer Class Game cannot be renamed to Vehicle because a Viewer Class of that name exists "
            "already.\n"
            "failed\n"
            "viewerclass Anonymous\nviewerclass Car\nviewerclass Car1\nviewerclass Game\nviewerclass Vehicle\nok\n"
            "ok\n"
            "viewerclass Anonymous\nviewerclass Car\nviewerclass Game\nviewerclass Vehicle\nok\n"
            "ok\n"
            "viewerclass Anonymous\nviewerclass Game\nok\n"
            "ok\nok\nok\n"
            "viewerclass Anonymous\nviewerclass Car\nviewerclass Car1\nviewerclass Toy\nviewerclass Vehicle\nok\n"
            "ok\n"
            "viewerclass Anonymous\nviewerclass Anonymous1\nviewerclass Car\nviewerclass Car1\nviewerclass Toy\n"
            "viewerclass Vehicle\nok\n");
}

// A typed name is a name: "%d" in it is text, not a place for a number.
TEST(Korproj, ATypedNameIsNotANumberingPattern) {
  EXPECT_EQ(LinesOf(RunScript("insert-scene 50%done\ninsert-scene 50%done\ninsert-parameter - 5%d\n"
                              "insert-parameter - 5%d\ndump\n"),
                    {"scene", "parameter"}),
            "ok\nok\nok\nok\n"
            "scene Scene1 levels 1 viewpoints Default\n"
            "scene 50%done levels 1 viewpoints Default\n"
            "scene 50%done2 levels 1 viewpoints Default\n"
            "parameter ViewerX 4 builtin\n"
            "parameter ViewerY 4 builtin\n"
            "parameter ViewerZoom 13 builtin\n"
            "parameter ViewerClass 8 builtin\n"
            "parameter 5%d 6 user\n"
            "parameter 5%d1 6 user\n"
            "ok\n");
}

// An empty world file is as damaged as any other that is no world file: it
// is refused with the usual message and stays as it was, never saved over.
// The script's own save line saves under a new name.
TEST(Korproj, AnEmptyWorldFileIsRefusedAndKept) {
  const std::string folder = std::string(std::getenv("TMP")) + "/korproj_empty_" + std::to_string(getpid());
  std::filesystem::remove_all(folder);
  std::filesystem::create_directories(folder + "/old");
  std::ofstream(folder + "/old/zero.kpx");
  const std::string refused = "message Error: The file is not a Korvane world file.\nfailed\n";
  EXPECT_EQ(WithoutHints(Korproj("save old/zero.kpx", folder)), refused);
  EXPECT_EQ(WithoutHints(Korproj("open old/zero.kpx --dump", folder)), refused);
  EXPECT_EQ(std::filesystem::file_size(folder + "/old/zero.kpx"), 0u);
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder + "/old"), std::filesystem::directory_iterator()), 1);
  const std::string script = RunScript("insert-scene Sales\nsave " + folder + "/new/made.kpx\n");
  EXPECT_EQ(WithoutHints(script), "ok\nok\n");
  EXPECT_NE(Korproj("open " + folder + "/new/made.kpx --dump").find("scene Sales levels 1"), std::string::npos);
  std::filesystem::remove_all(folder);
}

// The one-world-per-folder check lists the folder: "[" and "]" in a folder's
// name are characters, not a pattern.
TEST(Korproj, FoldersNamedLikePatternsHoldOneWorldEach) {
  const std::string folder = std::string(std::getenv("TMP")) + "/korproj_glob_" + std::to_string(getpid());
  std::filesystem::remove_all(folder);
  const std::string refused = "message A world already exists in this folder. Enter a new location.\nfailed\n";
  EXPECT_EQ(WithoutHints(Korproj("new " + folder + "/g1/a.kpx")), "ok\n");
  EXPECT_EQ(WithoutHints(Korproj("new '" + folder + "/g[1]/b.kpx'")), "ok\n");
  EXPECT_EQ(WithoutHints(Korproj("new '" + folder + "/h[2]/c.kpx'")), "ok\n");
  EXPECT_EQ(WithoutHints(Korproj("saveas " + folder + "/g1/a.kpx '" + folder + "/h[2]/d.kpx'")), refused);
  EXPECT_EQ(WithoutHints(Korproj("new '" + folder + "/g[1]/e.kpx'")), refused);
  EXPECT_EQ(WithoutHints(Korproj("new " + folder + "/h2/f.kpx")), "ok\n");
  for (const char* world : {"g1/a.kpx", "g[1]/b.kpx", "h[2]/c.kpx", "h2/f.kpx"})
    EXPECT_TRUE(std::filesystem::exists(folder + "/" + world)) << world;
  for (const char* world : {"h[2]/d.kpx", "g[1]/e.kpx"}) EXPECT_FALSE(std::filesystem::exists(folder + "/" + world));
  std::filesystem::remove_all(folder);
}

// A script's exit status says whether every line was done; a line that only
// changes a scene (a new level) is saved by the next save line.
TEST(Korproj, AScriptEndsNonZeroWhenALineFailedAndSavesEveryChange) {
  const std::string folder = std::string(std::getenv("TMP")) + "/korproj_status_" + std::to_string(getpid());
  std::filesystem::remove_all(folder);
  std::filesystem::create_directories(folder);
  const auto status = [&](const std::string& script, const std::string& world) {
    std::ofstream(folder + "/s.txt") << script;
    return std::system((std::string(KORVANE_OUTPUT_DIR) + "/korproj script " + folder + "/s.txt " + world +
                        " >/dev/null 2>&1").c_str());
  };
  EXPECT_NE(status("insert-scene Sales\nsave /proc/none/x.kpx\ninsert-scene Stock\n", ""), 0);
  EXPECT_NE(status("no-such-line\n", ""), 0);
  EXPECT_EQ(status("insert-scene Sales\nsave " + folder + "/w/demo.kpx\n", ""), 0);
  EXPECT_EQ(status("insert-level Sales\nsave\n", folder + "/w/demo.kpx"), 0);
  EXPECT_NE(Korproj("open " + folder + "/w/demo.kpx --dump").find("scene Sales levels 2 viewpoints Default\n"),
            std::string::npos);
  std::filesystem::remove_all(folder);
}

TEST(Korproj, TheOrdersWorldsProjectStandsOverKorworldsOrdersWorld) {
  const std::string folder = std::string(std::getenv("TMP")) + "/korproj_orders_" + std::to_string(getpid());
  std::filesystem::remove_all(folder);
  ASSERT_EQ(std::system((std::string(KORVANE_OUTPUT_DIR) + "/korworld orders " + folder + " > /dev/null").c_str()), 0);
  EXPECT_EQ(Korproj("orders " + folder), folder + "/project/demo.kpx\n");
  const std::string dump = Korproj("open " + folder + "/project/demo.kpx --dump");
  for (const char* line : {"world demo\n", "scene Scene1 levels 1 viewpoints Default\n",
                           "scene Customers levels 1 viewpoints Default\n", "query Orders Demo\n",
                           "query OrdersByCustomer Demo\n", "query FirstOrders Demo\n", "query CustomerTotals Demo\n",
                           "connection Demo KorvaneDemo \n", "modified 0\nok\n"})
    EXPECT_NE(dump.find(line), std::string::npos) << line << dump;
  std::filesystem::remove_all(folder);
}

// ------------------------------------------------------------ the sample

// The lines of the text.
std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    lines.push_back(line);
  }
  return lines;
}

// The sample made once for the test program (in a folder removed when it
// ends): its folder, empty when korproj failed.
class MadeSample {
 public:
  static const std::string& Folder() {
    static MadeSample sample;
    return sample.m_folder;
  }
  // The queries of the sample's report: name and SQL.
  static std::vector<std::pair<std::string, std::string>> Queries() {
    std::vector<std::pair<std::string, std::string>> queries;
    // Each query's entry: its name (with its parameters, "RegionMonths((literal)
    // region)") under a rule of dashes, then its SQL line.
    const std::vector<std::string> lines = Lines(Korproj("report " + Folder() + "/project/demo.kpx"));
    std::string name;
    for (size_t i = 1; i < lines.size(); ++i) {
      if (lines[i - 1].rfind("-----", 0) == 0) name = lines[i].substr(0, lines[i].find('('));
      if (lines[i].rfind("\tSQL:\t", 0) == 0 && !name.empty()) {
        queries.emplace_back(name, lines[i].substr(6));
        name.clear();
      }
    }
    return queries;
  }

 private:
  MadeSample() : m_folder(std::string(std::getenv("TMP")) + "/korproj_sample_" + std::to_string(getpid())) {
    std::filesystem::remove_all(m_folder);
    if (Korproj("sample " + m_folder) != m_folder + "/project/demo.kpx\n") m_folder.clear();
  }
  ~MadeSample() {
    std::error_code ignored;
    if (!m_folder.empty()) std::filesystem::remove_all(m_folder, ignored);
  }
  std::string m_folder;
};

// sqlite3's answer on the sample's shop.
std::string Sqlite(const std::string& sql) {
  const std::string path = MadeSample::Folder() + "/query.sql";
  std::ofstream(path, std::ios::trunc) << sql << ";\n";
  FILE* pipe = popen(("sqlite3 " + MadeSample::Folder() + "/data/shop.sqlite < " + path + " 2>&1").c_str(), "r");
  std::string output;
  if (pipe == nullptr) return output;
  char buffer[4096];
  for (size_t read; (read = fread(buffer, 1, sizeof buffer, pipe)) > 0;) output.append(buffer, read);
  pclose(pipe);
  return output;
}

TEST(Korproj, TheSampleIsAStudioWorldThatCompilesWholeWithoutAWord) {
  const std::string& folder = MadeSample::Folder();
  ASSERT_FALSE(folder.empty());
  const std::string project = folder + "/project/demo.kpx";
  const std::string compiled = Korproj("compile " + project);
  for (const std::string& line : Lines(compiled)) {
    if (line.rfind("output ", 0) == 0) {
      EXPECT_EQ(line.substr(0, 9), "output 0 ") << compiled;
    }
  }
  for (const char* line : {"output 0 World demo compiled.\n", "world demo initial Overview\n",
                           "scene Overview hidden 0", "scene Region hidden 0", "scene Cities hidden 0"})
    EXPECT_NE(compiled.find(line), std::string::npos) << line << "\n" << compiled;

  const std::string dump = Korproj("open " + project + " --dump --nodes");
  for (const char* line :
       {"scene Overview levels 1 viewpoints Default\n", "scene Region levels 1 viewpoints Default\n",
        "scene Cities levels 2 viewpoints Default,North,East,South,West\n", "parameter Region.region 8 user\n",
        "connection Shop KorvaneShop \n", "resource RevenueShades\n",
        "workspace autocompile 1 rowlimit 0 1000 startscene Overview profiles 1 ",
        // The drill-down from a region's bar passes its name to Region,
        // whose queries read it.
        "jump Overview RegionChart/DataSet/Level1/Column1 Click Region region==region\n",
        "linkvalue Region MonthChart/DataSet region =region\n", "linkvalue Region BestProducts/DataSet1 region =region\n",
        "node Overview Level1 CityMap wormhole\n", "node Overview Level1 CategoryPie Pie3D\n",
        "node Cities Level2 CityMap/OrderLines DataTemplate\n"})
    EXPECT_NE(dump.find(line), std::string::npos) << line << "\n" << dump;
  std::vector<std::string> names;
  for (const auto& [name, sql] : MadeSample::Queries()) names.push_back(name);
  std::sort(names.begin(), names.end());
  EXPECT_EQ(names, (std::vector<std::string>{"CategoryRevenue", "Cities", "CityOrders", "MonthlyRevenue",
                                             "RegionMonths", "RegionProducts", "RegionRevenue", "TopCustomers"}));

  // The shop: 5,000 orders over the two years, from a fixed seed.
  EXPECT_EQ(Sqlite("SELECT COUNT(*), MIN(order_date), MAX(order_date), COUNT(DISTINCT month) FROM orders"),
            "5000|2023-01-01|2024-12-31|24\n");
  EXPECT_EQ(Sqlite("SELECT (SELECT COUNT(*) FROM regions), (SELECT COUNT(*) FROM cities), (SELECT COUNT(*) FROM "
                   "customers), (SELECT COUNT(DISTINCT category) FROM products)"),
            "4|16|160|6\n");
  // Made again, kept; with --force the same rows again.
  const std::string sql = folder + "/data/shop.sql";
  const auto bytes = [](const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  };
  const std::string first = bytes(sql);
  EXPECT_NE(Korproj("sample " + folder).find("keeping the sample"), std::string::npos);
  std::filesystem::remove(sql);
  EXPECT_EQ(Korproj("sample --force " + folder), project + "\n");
  EXPECT_EQ(bytes(sql), first);
}

// The fields of sqlite3's or psql's lines, numbers read as numbers (one
// writes 44299.0 where the other writes 44299).
std::vector<std::vector<std::string>> Fields(const std::string& text) {
  std::vector<std::vector<std::string>> rows;
  for (const std::string& line : Lines(text)) {
    std::vector<std::string> fields;
    std::istringstream in(line);
    for (std::string field; std::getline(in, field, '|');) {
      char* end = nullptr;
      const double number = std::strtod(field.c_str(), &end);
      if (!field.empty() && end != nullptr && *end == '\0') {
        char rounded[64];
        std::snprintf(rounded, sizeof rounded, "%.2f", number);
        field = rounded;
      }
      fields.push_back(field);
    }
    rows.push_back(fields);
  }
  return rows;
}

TEST(Korproj, TheShopLoadsIntoPostgresqlWhereTheSamplesQueriesAnswerAsOnSqlite) {
  const std::string& folder = MadeSample::Folder();
  ASSERT_FALSE(folder.empty());
  korvane::test::PostgresServer postgres;
  ASSERT_TRUE(postgres.Start()) << postgres.Error();
  const std::string psql = std::string(korvane::test::PostgresServer::kBinaries) +
                           "/psql -X -A -t -q -v ON_ERROR_STOP=1 -h " + postgres.SocketFolder() + " -p " +
                           std::to_string(postgres.Port()) + " -d " + korvane::test::PostgresServer::kDatabase;
  ASSERT_EQ(std::system((psql + " -f " + folder + "/data/shop.sql > " + folder + "/psql.log 2>&1").c_str()), 0);
  const std::vector<std::pair<std::string, std::string>> queries = MadeSample::Queries();
  ASSERT_EQ(queries.size(), 8u);
  for (auto [name, sql] : queries) {
    // A region's queries for East.
    for (size_t at; (at = sql.find(":region")) != std::string::npos;) sql.replace(at, 7, "'East'");
    const std::string path = folder + "/" + name + ".sql";
    std::ofstream(path, std::ios::trunc) << sql << ";\n";
    FILE* pipe = popen((psql + " -f " + path + " 2>&1").c_str(), "r");
    std::string answer;
    char buffer[4096];
    for (size_t read; pipe != nullptr && (read = fread(buffer, 1, sizeof buffer, pipe)) > 0;) answer.append(buffer, read);
    if (pipe != nullptr) pclose(pipe);
    const std::vector<std::vector<std::string>> expected = Fields(Sqlite(sql));
    EXPECT_FALSE(expected.empty()) << name;
    EXPECT_EQ(Fields(answer), expected) << name << "\n" << sql << "\n" << answer;
  }
}

}  // namespace KORVANE_FILE_NAMESPACE
