// The layout exchange with the host query product, the host played by a
// window of its own in the studio's process (the script's host lines): the
// studio started as the host starts it announces itself to the host
// window, builds the chart the host sends in a new world, takes nothing
// from another window, and File>Send to Host returns the world packed and
// published before the studio ends; the returned layout sent back opens,
// and with the host gone the world is kept and the studio stays open.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <string>

#include "client/korbench/tests/host_chart_blocks.h"
#include "client/korbench/tests/studio_script_test.h"

namespace KORVANE_FILE_NAMESPACE {

using korvane::test::HostChartBlockWriter;

std::string FileBytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

int32_t IntAt(const std::string& bytes, size_t at) {
  int32_t value = -1;
  if (at + 4 <= bytes.size()) std::memcpy(&value, bytes.data() + at, 4);
  return value;
}

// The host's payload: kind, design block, an empty published block.
std::string Payload(int32_t kind, const std::string& design) {
  std::string bytes(8, '\0');
  const int32_t length = static_cast<int32_t>(design.size());
  std::memcpy(bytes.data(), &kind, 4);
  std::memcpy(bytes.data() + 4, &length, 4);
  return bytes + design + std::string(4, '\0');
}

// The files of a layout package (names in the one-byte length form).
std::map<std::string, std::string> PackageFiles(const std::string& package) {
  std::map<std::string, std::string> files;
  size_t at = 4;
  for (int32_t i = 0; i < IntAt(package, 0) && at < package.size(); ++i) {
    const size_t nameLength = static_cast<unsigned char>(package[at++]);
    const std::string name = package.substr(at, nameLength);
    at += nameLength;
    const int32_t length = IntAt(package, at);
    at += 4;
    files[name] = package.substr(at, static_cast<size_t>(length));
    at += static_cast<size_t>(length);
  }
  return files;
}

class HostExchangeScript : public korvane::test::StudioScriptTest {
 protected:
  std::string Write(const std::string& name, const std::string& bytes) {
    const std::string path = folder + "/" + name;
    std::ofstream(path, std::ios::binary) << bytes;
    return path;
  }
  // A column chart of Total by Customer, titled Totals.
  std::string ChartPayload() {
    HostChartBlockWriter block("Column Chart", 4.0f, 6.0f, "Totals", 1.0f);
    block.List({"Total"}).Str("Customer").Bool(true).Bool(false);
    const auto& bytes = block.Get();
    return Write("chart.bin", Payload(1, std::string(bytes.begin(), bytes.end())));
  }
};

TEST_F(HostExchangeScript, TheHostsChartBecomesAWorldThatGoesBackToTheHostAlone) {
  const std::string chart = ChartPayload();
  const std::string reply = folder + "/reply.bin";
  const auto run = RunStudio("host start " + reply + "\n"
                             "host send " + chart + "\n"
                             "wait-idle\n"
                             "dump windows\n"
                             "host send-stranger " + chart + "\n"
                             "wait-idle\n"
                             "dump windows\n"
                             "menu File>Send to Host\n",
                             "joveditlayout 0");
  EXPECT_EQ(run.status, 0) << run.output;
  EXPECT_EQ(run.output.rfind("host announced\nok\nanswer 1\nok\nok\n", 0), 0u) << run.output;
  // The chart's world shows Scene1 in a scene frame.
  const size_t first = run.output.find("KcMainFrame");
  ASSERT_NE(first, std::string::npos);
  EXPECT_NE(run.output.find("KcGraphicsFrame #65280 \"Scene : World1.Scene1\"", first), std::string::npos)
      << run.output;
  // Another window's payload is answered 0 and makes no world.
  const size_t stranger = run.output.find("answer 0\nok\n");
  ASSERT_NE(stranger, std::string::npos) << run.output;
  EXPECT_EQ(run.output.find("World2", stranger), std::string::npos) << run.output;
  EXPECT_NE(run.output.find("\nok\nok\n", stranger), std::string::npos) << run.output;

  // The reply: kind 2, the package of temp.kpx and Scene1.kcx holding the
  // chart over JOV_QUERY, and a published world.
  const std::string bytes = FileBytes(reply);
  ASSERT_GE(bytes.size(), 12u);
  EXPECT_EQ(IntAt(bytes, 0), 2);
  const int32_t designLength = IntAt(bytes, 4);
  ASSERT_GT(designLength, 0);
  const std::map<std::string, std::string> files = PackageFiles(bytes.substr(8, static_cast<size_t>(designLength)));
  ASSERT_EQ(files.count("temp.kpx"), 1u);
  ASSERT_EQ(files.count("Scene1.kcx"), 1u);
  EXPECT_NE(files.at("Scene1.kcx").find("JOV_QUERY"), std::string::npos);
  EXPECT_NE(files.at("Scene1.kcx").find("Totals"), std::string::npos);
  const std::string published = bytes.substr(12 + static_cast<size_t>(designLength));
  EXPECT_EQ(static_cast<size_t>(IntAt(bytes, 8 + designLength)), published.size());
  EXPECT_NE(published.find("Total"), std::string::npos);
}

TEST_F(HostExchangeScript, AReturnedLayoutOpensAgainAndWithTheHostGoneTheWorldStays) {
  // A layout as the studio returns it.
  const std::string first = folder + "/first.bin";
  ASSERT_EQ(RunStudio("host start " + first + "\nhost send " + ChartPayload() + "\nwait-idle\nmenu File>Send to Host\n",
                      "joveditlayout 0")
                .status,
            0);
  const std::string layout = FileBytes(first);
  ASSERT_EQ(IntAt(layout, 0), 2);
  const std::string package = layout.substr(8, static_cast<size_t>(IntAt(layout, 4)));
  const std::string payload = Write("layout.bin", Payload(2, package));

  const auto run = RunStudio("host start " + folder + "/second.bin\n"
                             "host send " + payload + "\n"
                             "wait-idle\n"
                             "dump windows\n"
                             "host stop\n"
                             "menu File>Send to Host\n"
                             "dump world\n",
                             "joveditlayout 0");
  EXPECT_EQ(run.status, 0) << run.output;
  EXPECT_EQ(run.output.rfind("host announced\nok\nanswer 1\nok\nok\n", 0), 0u) << run.output;
  // The world temp.kpx of the exchange folder opened, showing Scene1.
  EXPECT_NE(run.output.find("KcGraphicsFrame #65280 \"Scene : temp.Scene1\""), std::string::npos) << run.output;
  EXPECT_TRUE(std::filesystem::exists(folder + "/home/tmp/KorTempDir/temp.kpx"));
  // The host is gone: said so, nothing written, the studio still runs.
  EXPECT_NE(run.output.find("\nmessage The world was not sent to the host: the host program is no longer "
                            "running.\nworld temp\n"),
            std::string::npos)
      << run.output;
  EXPECT_FALSE(std::filesystem::exists(folder + "/second.bin"));
}

}  // namespace KORVANE_FILE_NAMESPACE
