// kvscene, run as a program: scene lists built from scripts, printed and
// compiled against golden listings, design compiles and round trips that
// leave every byte as it was.
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include <gtest/gtest.h>

#include "platform/kernel/tests/program_output.h"

namespace KORVANE_FILE_NAMESPACE {

const std::string kData = std::filesystem::path(__FILE__).parent_path().string() + "/data/kvscene/";
const std::string kCorpus =
    std::filesystem::path(__FILE__).parent_path().parent_path().string() + "/fuzz/corpus/scene/";

using ToolRun = korvane::test::ProgramOutput;

// kvscene with the arguments; standard error joins the output. The leak
// checker's count of the font caches it was told to ignore stays out of it.
ToolRun Kvscene(const std::string& arguments) {
  return korvane::test::RunProgram("LSAN_OPTIONS=print_suppressions=0 " + std::string(KORVANE_OUTPUT_DIR) +
                                   "/kvscene " + arguments);
}

std::string ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// A file of its own in the temporary folder: the test program's shards run
// at once.
std::string TempPath(const std::string& name) {
  return std::string(std::getenv("TMP")) + "/kvscene_" + std::to_string(getpid()) + "_" + name;
}

// Each script is a test of its own (four runs of kvscene), so that the
// program's shards share them out.
class KvsceneScripts : public ::testing::TestWithParam<const char*> {};

TEST_P(KvsceneScripts, GiveTheirGoldenTreesAndListings) {
  const std::string fixture = GetParam();
  const std::string list = TempPath(fixture + ".ksl");
  ASSERT_EQ(Kvscene("build " + kData + fixture + ".txt " + list).status, 0);
  const ToolRun tree = Kvscene("tree " + list + " --props");
  const ToolRun compile = Kvscene("compile " + list + " --run --events");
  EXPECT_EQ(tree.text + "# run\n" + compile.text + "exit " + std::to_string(compile.status) + "\n",
            ReadFile(kData + fixture + ".expected"));
  // Reading and writing again changes no byte.
  const std::string again = TempPath(fixture + "_again.ksl");
  EXPECT_EQ(Kvscene("roundtrip " + list + " " + again).status, 0);
  EXPECT_EQ(ReadFile(again), ReadFile(list));
  std::remove(again.c_str());
  std::remove(list.c_str());
}

INSTANTIATE_TEST_SUITE_P(Kvscene, KvsceneScripts,
                         ::testing::Values("v2", "levels", "links", "wormhole", "layout", "panel", "table", "graphs"),
                         [](const ::testing::TestParamInfo<const char*>& info) { return std::string(info.param); });

TEST(Kvscene, DesignCompilesChangeNoByte) {
  const std::string list = TempPath("v2_design.ksl");
  const std::string written = TempPath("v2_written.ksl");
  ASSERT_EQ(Kvscene("build " + kData + "v2.txt " + list).status, 0);
  const ToolRun axes = Kvscene("compile " + list + " --design --axes X1,Y1 --write " + written);
  const ToolRun none = Kvscene("compile " + list + " --design");
  EXPECT_EQ(axes.text + "# design, no axes\n" + none.text, ReadFile(kData + "v2_design.expected"));
  EXPECT_EQ(ReadFile(written), ReadFile(list));
  // Every node in (X1,Y1): the design compile without axes is the composite
  // alone.
  ASSERT_EQ(Kvscene("build " + kData + "allxy.txt " + list).status, 0);
  EXPECT_EQ(Kvscene("compile " + list + " --design").text, "method AllXY Composite1\n  CreateComposite Composite1 () 11\n");
  std::remove(list.c_str());
  std::remove(written.c_str());
}

TEST(Kvscene, CorpusScenesRoundTripAndDamagedOnesFail) {
  for (const auto& entry : std::filesystem::directory_iterator(kCorpus)) {
    const std::string name = entry.path().filename().string();
    if (name.rfind("scenes_", 0) != 0) continue;
    SCOPED_TRACE(name);
    // The corpus files begin with the fuzz entry's selector byte.
    const std::string record = ReadFile(entry.path().string()).substr(1);
    const std::string in = TempPath(name + ".in");
    const std::string out = TempPath(name + ".out");
    std::ofstream(in, std::ios::binary) << record;
    const ToolRun run = Kvscene("roundtrip " + in + " " + out);
    const bool damaged = name.find("cut") != std::string::npos || name.find("huge") != std::string::npos ||
                         name.find("deep") != std::string::npos;
    if (damaged) {
      EXPECT_EQ(run.status, 1);
      EXPECT_NE(run.text.find("error: "), std::string::npos);
    } else {
      EXPECT_EQ(run.status, 0);
      EXPECT_EQ(ReadFile(out), record);
    }
    std::remove(in.c_str());
    std::remove(out.c_str());
  }
}

// ------------------------------------------------------------------- edit

// The scene list of edit.txt edited by the script lines; the run's output.
ToolRun EditScenes(const std::string& list, const std::string& lines, const std::string& out,
                   const std::string& options = std::string()) {
  const std::string script = TempPath("edit_script.txt");
  std::ofstream(script) << lines;
  ToolRun run = Kvscene("edit " + list + " " + script + " " + out + options);
  std::remove(script.c_str());
  return run;
}

class KvsceneEdit : public ::testing::Test {
 protected:
  KvsceneEdit() { EXPECT_EQ(Kvscene("build " + kData + "edit.txt " + m_list).status, 0); }
  ~KvsceneEdit() override {
    std::remove(m_list.c_str());
    std::remove(m_out.c_str());
    std::remove(m_redone.c_str());
  }

  const std::string m_list = TempPath("edit.ksl");
  const std::string m_out = TempPath("edit_out.ksl");
  const std::string m_redone = TempPath("edit_redone.ksl");
};

TEST_F(KvsceneEdit, BoundsTypedInTheEditorAndUndone) {
  const ToolRun run = EditScenes(m_list, "bounds Main max 50\n", m_out);
  EXPECT_EQ(run.text, "ok\n");
  const std::string tree = Kvscene("tree " + m_out).text;
  EXPECT_NE(tree.find("level Level1 0\n"), std::string::npos) << tree;
  EXPECT_NE(tree.find("level Level2 200\n"), std::string::npos) << tree;
  EXPECT_EQ(EditScenes(m_list, "bounds Main max 50\nundo\n", m_out).text, "ok\nok\n");
  EXPECT_EQ(ReadFile(m_out), ReadFile(m_list));
  EXPECT_EQ(EditScenes(m_list, "bounds Main 5x\n", m_out).text, "failed: Invalid transition level for Level1.\n");
}

// Undo writes the input back; redo writes what the command wrote.
TEST_F(KvsceneEdit, UndoGivesTheInputBackAndRedoTheEdit) {
  for (const char* line : {"set A 2 7", "insert-level Main", "bounds Main 50 25", "delete A B", "group A B"}) {
    SCOPED_TRACE(line);
    const std::string edit = std::string(line) + "\n";
    ASSERT_EQ(EditScenes(m_list, edit, m_out).text, "ok\n");
    EXPECT_EQ(EditScenes(m_list, edit + "undo\n", m_redone).text, "ok\nok\n");
    EXPECT_EQ(ReadFile(m_redone), ReadFile(m_list));
    EXPECT_EQ(EditScenes(m_list, edit + "undo\nredo\n", m_redone).text, "ok\nok\nok\n");
    EXPECT_EQ(ReadFile(m_redone), ReadFile(m_out));
  }
}

TEST_F(KvsceneEdit, RefusalsAndHints) {
  EXPECT_EQ(EditScenes(m_list,
                       "rename C \"Box 1\"\nrename C \" \"\nmethod A Click\nmethod A Click\ninsert-level Main cancel\n"
                       "delete-level Main 1\ndelete-level Main 1\nfrobnicate\n",
                       m_out)
                .text,
            "failed: 'C' cannot be renamed to 'Box 1': an element of this name exists already.\n"
            "failed: ' ' is not a valid name: a name needs a character that is not white space.\n"
            "ok\nfailed: \n"
            "failed: Do you want this level to start with the contents of the previous level?\n"
            "ok\nfailed: \nfailed: not understood\n");
  const ToolRun run = EditScenes(m_list, "rename C D\nreorder D A\n", m_out, " --hints");
  EXPECT_EQ(run.text,
            "hint 39 KcProjectDoc\nhint 39 KcProjectDoc\nhint 11 KcHintRenameShape\nhint 3 KcHintCodeChange\nok\n"
            "hint 39 KcProjectDoc\nhint 39 KcProjectDoc\nhint 12 KcHintReorderNodes\nok\n");
}

// A formula is taken only when its record reads back: a sum of any length
// is (its chain is walked with a loop), while a chain of other operators
// deeper than the tree reader goes is refused while it is parsed (17545),
// however long, and the property keeps what it had.
TEST_F(KvsceneEdit, OperatorChainsLongerThanTheReaderTakesAreRefused) {
  const auto chain = [](int terms, const char* op) {
    std::string text = "set A 2 =1";
    for (int i = 0; i < terms; ++i) text += op + std::string("X") + std::to_string(i);
    return text + "\n";
  };
  ASSERT_EQ(EditScenes(m_list, chain(100, "+"), m_out).text, "ok\n");
  EXPECT_EQ(Kvscene("tree " + m_out + " --props").status, 0);
  ASSERT_EQ(EditScenes(m_list, chain(5000, "+"), m_out).text, "ok\n");
  EXPECT_EQ(Kvscene("tree " + m_out + " --props").status, 0);
  for (const int terms : {1100, 20000}) {
    SCOPED_TRACE(terms);
    EXPECT_EQ(EditScenes(m_list, chain(terms, " & "), m_out).text,
              "failed: Error: The formula is too deep: brackets, calls and signs may nest no more than 256 "
              "levels.\n");
    EXPECT_EQ(ReadFile(m_out), ReadFile(m_list));
  }
  // A build that meets one writes nothing.
  const std::string script = TempPath("chain.txt");
  const std::string list = TempPath("chain.ksl");
  std::ofstream(script) << "scene S\nlevel\nnode 37 A\n" << chain(20000, " & ");
  const ToolRun build = Kvscene("build " + script + " " + list);
  EXPECT_EQ(build.status, 1);
  EXPECT_NE(build.text.find("error: line 4: property 2 not set"), std::string::npos) << build.text.substr(0, 200);
  EXPECT_FALSE(std::filesystem::exists(list));
  std::remove(script.c_str());
}

// A wrong number in a build script is an error that names its line; the
// build ends with status 1 and writes nothing.
TEST(Kvscene, WrongNumbersAreErrorsNamingTheLine) {
  const struct {
    const char* lines;
    const char* error;
  } cases[] = {
      {"level abc\n", "error: line 2: not a number: abc\n"},
      {"level\nnode abc X\n", "error: line 3: not a class number: abc\n"},
      {"level\nnode 99999999999999999999 X\n", "error: line 3: not a class number: 99999999999999999999\n"},
      {"level\nnode 37 X\nset X abc 1\n", "error: line 4: not a property path: abc\n"},
      {"level\nnode 37 X\nset X 1.99999999999 1\n", "error: line 4: not a property path: 1.99999999999\n"},
      {"level\nnode 1002 Ch pie\n", "error: line 3: not a number: pie\n"},
  };
  const std::string script = TempPath("numbers.txt");
  const std::string list = TempPath("numbers.ksl");
  for (const auto& test : cases) {
    SCOPED_TRACE(test.lines);
    std::ofstream(script) << "scene S\n" << test.lines;
    const ToolRun build = Kvscene("build " + script + " " + list);
    EXPECT_EQ(build.status, 1);
    EXPECT_EQ(build.text, test.error);
    EXPECT_FALSE(std::filesystem::exists(list));
  }
  std::remove(script.c_str());
}

// A chart point goes into its series, once (a series holds one point, as
// the studio builds it); each scene made has the built-in viewpoint, so
// that korproj imports it as the studio would make it.
TEST(Kvscene, AChartPointGoesIntoItsSeriesOnceAndScenesHaveTheirDefaultViewpoint) {
  const std::string script = TempPath("series.txt");
  const std::string list = TempPath("series.ksl");
  std::ofstream(script) << "scene Main\nlevel\nnode 1200 Cds 303\nnode 44 Ser 403 in Cds\nnode 45 Pt 503 in Ser\n";
  ASSERT_EQ(Kvscene("build " + script + " " + list).status, 0);
  const ToolRun tree = Kvscene("tree " + list);
  EXPECT_NE(tree.text.find("        node 44 chartSeries Ser\n          node 45 chartPoint Pt\n"), std::string::npos)
      << tree.text;
  std::ofstream(script, std::ios::app) << "node 45 Pt2 503 in Ser\n";
  const ToolRun second = Kvscene("build " + script + " " + list);
  EXPECT_EQ(second.status, 1);
  EXPECT_EQ(second.text, "error: line 6: node Pt2 cannot be placed\n");
  // The scene list read back by korproj: Main's viewpoint is there.
  ASSERT_EQ(Kvscene("build " + kData + "links.txt " + list).status, 0);
  const std::string imports = TempPath("import.txt");
  std::ofstream(imports) << "import-scenes " << list << "\ndump\n";
  const ToolRun dump = korvane::test::RunProgram(std::string(KORVANE_OUTPUT_DIR) + "/korproj script " + imports +
                                                 " 2>/dev/null");
  EXPECT_NE(dump.text.find(" viewpoints Default\n"), std::string::npos) << dump.text;
  EXPECT_EQ(dump.text.find(" viewpoints \n"), std::string::npos) << dump.text;
  std::remove(imports.c_str());
  std::remove(list.c_str());
  std::remove(script.c_str());
}

// A chart class takes its element type from ARG; the tree names properties
// by the dispatch-id paths `set` takes; a scene name may hold blanks; a
// shape link is left out of the run-time scene, which renders.
TEST(Kvscene, ChartTypesPropertyPathsBlankNamesAndLinksThatRun) {
  const std::string script = TempPath("chart.txt");
  const std::string list = TempPath("chart.ksl");
  std::ofstream(script) << "scene \"Sales by region\"\nlevel\nnode 1002 Ch 106\nnode 37 Box\nset Box 2 0.5\n";
  ASSERT_EQ(Kvscene("build " + script + " " + list).status, 0);
  const ToolRun tree = Kvscene("tree " + list + " --props");
  EXPECT_NE(tree.text.find("scene \"Sales by region\"\n"), std::string::npos) << tree.text;
  EXPECT_NE(tree.text.find("      prop 2 0.5 | "), std::string::npos) << tree.text;
  EXPECT_NE(tree.text.find("\tWidth\n"), std::string::npos) << tree.text;
  EXPECT_NE(Kvscene("compile " + list + " --run").text.find("CreateChart Ch ELEM_XYZCOL_CHART_3D\n"),
            std::string::npos);
  ASSERT_EQ(Kvscene("build " + kData + "links.txt " + list).status, 0);
  const std::string png = TempPath("links.png");
  EXPECT_EQ(Kvscene("render " + list + " " + png).status, 0);
  EXPECT_TRUE(std::filesystem::exists(png));
  std::remove(png.c_str());
  std::remove(list.c_str());
  std::remove(script.c_str());
}

}  // namespace KORVANE_FILE_NAMESPACE
