// kvfactory, run as a program: the registry's groups in order, and a
// factory run as a palette does, its node read back by kvscene (and a column
// chart over korworld's orders database rendered by it).
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/afx/dc.h"
#include "platform/gdi/image_files.h"
#include "platform/kernel/tests/program_output.h"
#include "platform/kernel/tests/scoped_test_folder.h"

namespace KORVANE_FILE_NAMESPACE {

// The assignment in front keeps LeakSanitizer's list of matched suppressions out of the text the
// tests search. The arguments join the command line as they stand, so a caller quotes whatever
// holds blanks, as the chart test does with its query.
korvane::test::ProgramOutput Tool(const std::string& name, const std::string& arguments) {
  return korvane::test::RunProgram("LSAN_OPTIONS=print_suppressions=0 " + std::string(KORVANE_OUTPUT_DIR) + "/" +
                                   name + " " + arguments);
}

// The resource ids of a group, in order.
std::vector<std::string> GroupIds(const std::string& listing, const std::string& group) {
  // A line such as "9 5 18119 KcCartesianAxisFactory YAxis" splits at its blanks into group 9,
  // position 5 and id 18119; the rest is not read. Ids keep the order of the lines and their
  // repeats, which group 9 relies on.
  std::vector<std::string> ids;
  std::istringstream lines(listing);
  for (std::string line; std::getline(lines, line);) {
    std::istringstream words(line);
    std::string first, position, id;
    // The group is compared as a whole word, so "1" does not take the lines of group 10. A line of
    // fewer than three words is passed over.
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
  // The graph kinds in the group's order (other kinds may stand between).
  const std::vector<std::string> graphs = GroupIds(run.text, "3");
  // Filtering the listing, instead of searching it for each id, keeps its order: a missing,
  // repeated or misplaced id of these four makes the comparison below fail, while a foreign id
  // between them does not.
  const std::vector<std::string> mine{"18149", "18148", "18131", "18132"};
  std::vector<std::string> found;
  for (const std::string& id : graphs)
    if (std::find(mine.begin(), mine.end(), id) != mine.end()) found.push_back(id);
  EXPECT_EQ(found, mine);
  EXPECT_EQ(GroupIds(run.text, "4"), (std::vector<std::string>{"18161", "18162", "18170", "18163", "18171", "18164",
                                                               "18165", "18166", "18167"}));
  EXPECT_EQ(GroupIds(run.text, "5"), (std::vector<std::string>{"18103", "18106", "18104", "21123", "18107", "18108",
                                                               "18098", "18099", "18172"}));
  const std::vector<std::string> controls = GroupIds(run.text, "6");
  // The slice below takes three elements from begin(), which is valid only when there are that
  // many; hence an assertion that ends the test.
  ASSERT_GE(controls.size(), 3u);
  EXPECT_EQ(std::vector<std::string>(controls.begin(), controls.begin() + 3),
            (std::vector<std::string>{"18101", "18100", "18102"}));
  // What follows the three fixed controls is checked by the length of its id alone: at most three
  // characters, so a five-digit id here fails.
  for (size_t i = 3; i < controls.size(); ++i) EXPECT_LE(controls[i].size(), 3u) << controls[i];
  EXPECT_EQ(GroupIds(run.text, "7"), (std::vector<std::string>{"18091", "18092", "18093", "18090"}));
  EXPECT_EQ(GroupIds(run.text, "8"), std::vector<std::string>{"18220"});
  EXPECT_EQ(GroupIds(run.text, "9"), (std::vector<std::string>{"18118", "18118", "18118", "18119", "18119", "18119"}));
  // GroupIds drops positions and names, so these two entries are looked for as text, with
  // position, id, factory and name together.
  EXPECT_NE(run.text.find("9 5 18119 KcCartesianAxisFactory YAxis"), std::string::npos);
  EXPECT_NE(run.text.find("10 0 0 KcLegendFactory Legend"), std::string::npos);
}

TEST(Kvfactory, AnOptionGroupOfThreeButtonsIsWrittenForKvscene) {
  // The process id in the name keeps test processes that run at once from writing the same file.
  // TMP has to be set in the environment.
  const std::string out = std::string(std::getenv("TMP")) + "/kvfactory_" + std::to_string(getpid()) + ".scn";
  const auto build = Tool("kvfactory", "build 21123 " + out + " --buttons 3");
  ASSERT_EQ(build.status, 0) << build.text;
  const auto tree = Tool("kvscene", "tree " + out + " --props");
  ASSERT_EQ(tree.status, 0) << tree.text;
  // The three buttons share x = -0.5 and go down in steps of 0.25: 0.45, 0.2, -0.05.
  for (const char* location : {"(-0.5, 0.45)", "(-0.5, 0.2)", "(-0.5, -0.05)"})
    EXPECT_NE(tree.text.find(std::string("prop 2 ") + location), std::string::npos) << location;
  EXPECT_NE(tree.text.find("Radio3"), std::string::npos);
  std::remove(out.c_str());
}

// The pixels of the picture that are clearly red, green and blue.
struct ColourCounts {
  // Tells a picture that could not be read from one without any clear colour; the counts are zero
  // in both.
  bool loaded = false;
  int red = 0;
  int green = 0;
  int blue = 0;
};

// GetPixel reads through a device context, so the loaded bitmap is selected into a memory one and
// visited pixel by pixel.
ColourCounts CountColours(const std::string& path) {
  ColourCounts counts;
  std::string error;
  CBitmap picture;
  picture.Attach(korvane::LoadImageFile(path.c_str(), &error));
  if (picture.m_hObject == nullptr) return counts;
  counts.loaded = true;
  CDC dc;
  dc.CreateCompatibleDC(nullptr);
  CGdiObject* old = dc.SelectObject(&picture);
  BITMAP size{};
  picture.GetBitmap(&size);
  for (int y = 0; y < size.bmHeight; ++y)
    for (int x = 0; x < size.bmWidth; ++x) {
      const COLORREF pixel = dc.GetPixel(x, y);
      const int r = GetRValue(pixel), g = GetGValue(pixel), b = GetBValue(pixel);
      // Each condition adds 0 or 1, and the ranges exclude one another, so a pixel counts for one
      // colour at most. (220, 30, 30) is red; a grey (128, 128, 128) or a blended edge (255, 128,
      // 128) counts for none.
      counts.red += r > 200 && g < 80 && b < 80;
      counts.green += g > 150 && r < 100 && b < 100;
      counts.blue += b > 200 && r < 80 && g < 80;
    }
  // GDI does not delete a bitmap while it is selected into a device context, so the former one
  // goes back before the locals are destroyed.
  dc.SelectObject(old);
  return counts;
}

// V6 over the sample database: three value columns of five orders, each
// column in its colour of the sequence; the legend's swatches alone are 16
// by 16 pixels.
TEST(Kvfactory, AColumnChartOverTheSampleDatabaseRendersItsColumns) {
  korvane::test::ScopedTestFolder folder;
  const std::string sample = folder.Path() + "/sample";
  ASSERT_EQ(std::system((std::string(KORVANE_OUTPUT_DIR) + "/korworld orders " + sample + " > /dev/null").c_str()), 0);
  // The same query text goes to the build and to the render. For OrderId 1 to 5, c is 1.5, 2.5,
  // 0.5, 1.5, 2.5: the added 0.5 keeps every column of that series above zero height.
  const std::string query = "--query 'Q=select Customer as cat, Amount as a, X/3.0 as b, (OrderId % 3) + 0.5 as c "
                            "from Orders where OrderId <= 5'";
  const std::string list = folder.Path() + "/chart.ksl";
  const auto build = Tool("kvfactory", "build 18149 " + list + " " + query + " --values a,b,c --category cat");
  ASSERT_EQ(build.status, 0) << build.text;
  // Written outside the test's own folder and not removed here, so the picture can be looked at
  // afterwards.
  const std::string png = std::string(KORVANE_BINARY_DIR) + "/kvfactory_column_chart.png";
  const auto render = korvane::test::RunProgram(
      "ODBCSYSINI=" + sample + "/odbc ODBCINI=" + sample + "/odbc/odbc.ini KORVANE_HOME=" + folder.Path() +
      " LSAN_OPTIONS=print_suppressions=0 " + std::string(KORVANE_OUTPUT_DIR) + "/kvscene render " + list + " " +
      png + " --size 500x260 --view -1.8,-1.3,3.2,1.3 --connection Demo=KorvaneDemo --color-sequence ColorSeq1 " +
      query);
  ASSERT_EQ(render.status, 0) << render.text;
  const ColourCounts counts = CountColours(png);
  ASSERT_TRUE(counts.loaded);
  // A 16 by 16 swatch is 256 pixels, so a count above 1000 cannot come from the legend's swatch
  // alone: the columns must have been drawn.
  EXPECT_GT(counts.red, 1000);
  EXPECT_GT(counts.green, 1000);
  EXPECT_GT(counts.blue, 1000);
}

// --values splits at every comma and keeps the empty entries wherever they
// stand, a trailing one too: each is a table column whose cells get no
// text. A table is its title cell, then a header and a data cell per
// column.
TEST(Kvfactory, TheValuesKeepEveryEmptyEntryAsATableColumnWithoutTexts) {
  korvane::test::ScopedTestFolder folder;
  const std::string sample = folder.Path() + "/sample";
  ASSERT_EQ(std::system((std::string(KORVANE_OUTPUT_DIR) + "/korworld orders " + sample + " > /dev/null").c_str()), 0);
  const std::string environment =
      "ODBCSYSINI=" + sample + "/odbc ODBCINI=" + sample + "/odbc/odbc.ini KORVANE_HOME=" + folder.Path() + " ";
  struct Case {
    const char* values;
    int columns;
    int texts;  // cells with a text: the title and two per named column
  };
  // "Customer,,Amount," splits into four entries, two of them named: 1 + 2 * 4 = 9 cells, of which
  // 1 + 2 * 2 = 5 have a text. "," gives two empty entries: 5 cells, and only the title's text.
  const Case cases[] = {{"Customer,Amount", 2, 5}, {"Customer,", 2, 3}, {",Customer", 2, 3},
                        {"Customer,,Amount,", 4, 5}, {",", 2, 1}};
  for (const Case& c : cases) {
    const std::string list = folder.Path() + "/table.ksl";
    const auto build = korvane::test::RunProgram(
        environment + "LSAN_OPTIONS=print_suppressions=0 " + std::string(KORVANE_OUTPUT_DIR) + "/kvfactory build 18129 " +
        list + " --query 'Q=SELECT Customer, Amount FROM Orders' --values '" + c.values + "'");
    ASSERT_EQ(build.status, 0) << c.values << "\n" << build.text;
    const auto tree = korvane::test::RunProgram(environment + "LSAN_OPTIONS=print_suppressions=0 " +
                                                std::string(KORVANE_OUTPUT_DIR) + "/kvscene tree " + list + " --props");
    ASSERT_EQ(tree.status, 0) << tree.text;
    int cells = 0, texts = 0;
    std::istringstream lines(tree.text);
    for (std::string line; std::getline(lines, line);) {
      // The tree is counted line by line, with class number and kind together, so a cell's line
      // does not count as a text or the reverse.
      cells += line.find("node 4 tableCell") != std::string::npos;
      texts += line.find("node 40 text") != std::string::npos;
    }
    EXPECT_EQ(cells, 1 + 2 * c.columns) << c.values << "\n" << tree.text;
    EXPECT_EQ(texts, c.texts) << c.values << "\n" << tree.text;
  }
}

}  // namespace KORVANE_FILE_NAMESPACE
