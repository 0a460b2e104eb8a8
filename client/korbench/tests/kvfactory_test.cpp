// kvfactory, run as a program: the registry's groups in order, and a
// factory run as a palette does, its node read back by kvscene.
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/kernel/tests/program_output.h"

namespace KORVANE_FILE_NAMESPACE {

korvane::test::ProgramOutput Tool(const std::string& name, const std::string& arguments) {
  return korvane::test::RunProgram("LSAN_OPTIONS=print_suppressions=0 " + std::string(KORVANE_OUTPUT_DIR) + "/" +
                                   name + " " + arguments);
}

// The resource ids of a group, in order.
std::vector<std::string> GroupIds(const std::string& listing, const std::string& group) {
  std::vector<std::string> ids;
  std::istringstream lines(listing);
  for (std::string line; std::getline(lines, line);) {
    std::istringstream words(line);
    std::string first, position, id;
    if (words >> first >> position >> id && first == group) ids.push_back(id);
  }
  return ids;
}

TEST(Kvfactory, ListsTheGroupsInTheirOrder) {
  const auto run = Tool("kvfactory", "list");
  ASSERT_EQ(run.status, 0) << run.text;
  EXPECT_EQ(GroupIds(run.text, "1"), (std::vector<std::string>{"18071", "18072", "18083", "18084", "18073", "18082",
                                                               "18074", "18081", "18075", "18076", "18077", "18078"}));
  EXPECT_EQ(GroupIds(run.text, "2"), std::vector<std::string>{"18079"});
  EXPECT_EQ(GroupIds(run.text, "3"), (std::vector<std::string>{"18149", "18148"}));
  EXPECT_EQ(GroupIds(run.text, "4"), (std::vector<std::string>{"18161", "18162", "18170", "18163", "18171", "18164",
                                                               "18165", "18166", "18167"}));
  EXPECT_EQ(GroupIds(run.text, "5"), (std::vector<std::string>{"18103", "18106", "18104", "21123", "18107", "18108",
                                                               "18098", "18099", "18172"}));
  const std::vector<std::string> controls = GroupIds(run.text, "6");
  ASSERT_GE(controls.size(), 3u);
  EXPECT_EQ(std::vector<std::string>(controls.begin(), controls.begin() + 3),
            (std::vector<std::string>{"18101", "18100", "18102"}));
  for (size_t i = 3; i < controls.size(); ++i) EXPECT_LE(controls[i].size(), 3u) << controls[i];
  EXPECT_EQ(GroupIds(run.text, "7"), (std::vector<std::string>{"18091", "18092", "18093", "18090"}));
  EXPECT_EQ(GroupIds(run.text, "8"), std::vector<std::string>{"18220"});
  EXPECT_EQ(GroupIds(run.text, "9"), (std::vector<std::string>{"18118", "18118", "18118", "18119", "18119", "18119"}));
  EXPECT_NE(run.text.find("9 5 18119 KcCartesianAxisFactory YAxis"), std::string::npos);
  EXPECT_NE(run.text.find("10 0 0 KcLegendFactory Legend"), std::string::npos);
}

TEST(Kvfactory, AnOptionGroupOfThreeButtonsIsWrittenForKvscene) {
  const std::string out = std::string(std::getenv("TMP")) + "/kvfactory_" + std::to_string(getpid()) + ".scn";
  const auto build = Tool("kvfactory", "build 21123 " + out + " --buttons 3");
  ASSERT_EQ(build.status, 0) << build.text;
  const auto tree = Tool("kvscene", "tree " + out + " --props");
  ASSERT_EQ(tree.status, 0) << tree.text;
  for (const char* location : {"(-0.5, 0.45)", "(-0.5, 0.2)", "(-0.5, -0.05)"})
    EXPECT_NE(tree.text.find(std::string("Location ") + location), std::string::npos) << location;
  EXPECT_NE(tree.text.find("Radio3"), std::string::npos);
  std::remove(out.c_str());
}

}  // namespace KORVANE_FILE_NAMESPACE
