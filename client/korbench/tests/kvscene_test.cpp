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

TEST(Kvscene, ScriptsGiveTheirGoldenTreesAndListings) {
  for (const char* fixture : {"v2", "levels", "links", "wormhole", "layout", "panel", "table", "graphs"}) {
    SCOPED_TRACE(fixture);
    const std::string list = TempPath(std::string(fixture) + ".ksl");
    ASSERT_EQ(Kvscene("build " + kData + fixture + ".txt " + list).status, 0);
    const ToolRun tree = Kvscene("tree " + list + " --props");
    const ToolRun compile = Kvscene("compile " + list + " --run --events");
    EXPECT_EQ(tree.text + "# run\n" + compile.text + "exit " + std::to_string(compile.status) + "\n",
              ReadFile(kData + fixture + ".expected"));
    // Reading and writing again changes no byte.
    const std::string again = TempPath(std::string(fixture) + "_again.ksl");
    EXPECT_EQ(Kvscene("roundtrip " + list + " " + again).status, 0);
    EXPECT_EQ(ReadFile(again), ReadFile(list));
    std::remove(again.c_str());
    std::remove(list.c_str());
  }
}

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

}  // namespace KORVANE_FILE_NAMESPACE
