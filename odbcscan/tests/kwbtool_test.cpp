// The kwbtool program, run as a user runs it, on the fixtures in
// workbook/tests/data.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "platform/kernel/tests/program_output.h"
#include "platform/kernel/tests/scoped_test_folder.h"

namespace KORVANE_FILE_NAMESPACE {

using Output = korvane::test::ProgramOutput;

// The command is run by a shell and the arguments are pasted in unquoted, so a path with a blank
// in it would split into two arguments.
Output Kwbtool(const std::string& arguments) {
  return korvane::test::RunProgram(std::string(KORVANE_OUTPUT_DIR "/kwbtool ") + arguments);
}

std::string Fixture(const char* name) { return std::string(KORVANE_SOURCE_DIR "/workbook/tests/data/") + name; }

// Binary mode keeps the stored bytes as they are. A file that cannot be opened reads as an empty
// string, so a check on its content fails instead of throwing.
std::string ReadAll(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Google Test makes a new fixture object for each test, so every test has its own folder object
// and removes it when it ends.
class KwbtoolTest : public ::testing::Test {
 protected:
  std::string File(const char* name) const { return folder.Path() + "/" + name; }
  korvane::test::ScopedTestFolder folder;
};

TEST_F(KwbtoolTest, BuildStoreReloadGivesTheSameDump) {
  const Output built = Kwbtool("build " + Fixture("sales.txt") + " " + File("sales.kwb"));
  ASSERT_EQ(built.status, 0) << built.text;
  const Output dumped = Kwbtool("dump " + File("sales.kwb"));
  ASSERT_EQ(dumped.status, 0) << dumped.text;
  // The build prints the workbook it has just made, so equal texts show that storing and reloading
  // loses nothing the dump can tell.
  EXPECT_EQ(dumped.text, built.text);
  for (const char* expected : {"tables 4 columns 11 keys 4", "column home.street type=varchar", "password=set",
                               "key type=0 sales.orders(cust_id) -> sales.customers(id)",
                               "key type=1 sales.returns(order_id,line_no) -> sales.lines(order_id,line_no)",
                               "function general sales.upper upper(text)->text"})
    EXPECT_NE(dumped.text.find(expected), std::string::npos) << expected << "\n" << dumped.text;
  const std::string bytes = ReadAll(File("sales.kwb"));
  // The length 2 is needed because the literal begins with a zero byte: without it the expected
  // string would be empty.
  EXPECT_EQ(bytes.substr(0, 2), std::string("\x00\x01", 2));
  EXPECT_EQ(bytes.find("s3cret-pass"), std::string::npos);
}

TEST_F(KwbtoolTest, MergeKeepsAliasesAndUserKeys) {
  ASSERT_EQ(Kwbtool("build " + Fixture("sales.txt") + " " + File("sales.kwb")).status, 0);
  const Output merged =
      Kwbtool("merge " + File("sales.kwb") + " " + Fixture("sales_refresh.txt") + " " + File("new.kwb"));
  ASSERT_EQ(merged.status, 0) << merged.text;
  const std::string dump = Kwbtool("dump " + File("new.kwb")).text;
  EXPECT_NE(dump.find("table sales.customers table alias=Clients"), std::string::npos) << dump;
  EXPECT_NE(dump.find("key type=1 sales.returns(order_id,line_no) -> sales.lines(order_id,line_no)"), std::string::npos)
      << dump;
  EXPECT_NE(dump.find("table sales.shipments"), std::string::npos) << dump;
  // The replaced tables' imported keys are gone; lines stays, ahead of the
  // incoming tables.
  EXPECT_EQ(dump.find("key type=0"), std::string::npos) << dump;
  // A missing name gives npos, the largest value. If lines were gone this would therefore fail,
  // and customers is already known to be there.
  EXPECT_LT(dump.find("table sales.lines"), dump.find("table sales.customers")) << dump;
  EXPECT_EQ(dump.find("aggregate COUNT"), std::string::npos) << dump;
}

TEST_F(KwbtoolTest, InferMakesTypeTwoKeys) {
  // Four relations are expected, each kept by both of its tables, which makes the 8 keys. The pair
  // cust_id and CUST_ID shows that column names match whatever their case.
  const Output inferred = Kwbtool("infer " + Fixture("infer.txt") + " " + File("infer.kwb"));
  ASSERT_EQ(inferred.status, 0) << inferred.text;
  const std::string dump = Kwbtool("dump " + File("infer.kwb")).text;
  for (const char* expected :
       {"key type=2 customers(cust_id) -> orders(CUST_ID) one-to-many",
        "key type=2 orders(CUST_ID) -> customers(cust_id)", "key type=2 orders(order_id) -> lines(order_id)",
        "key type=2 orders(order_id) -> shipments(order_id)",
        "key type=2 lines(order_id,line_no) -> shipments(order_id,line_no) one-to-one", "tables 4 columns 7 keys 8"})
    EXPECT_NE(dump.find(expected), std::string::npos) << expected << "\n" << dump;
}

TEST_F(KwbtoolTest, BadInputIsReported) {
  std::ofstream(File("bad.txt")) << "table sales t\ncolumn a nosuchtype\n";
  Output out = Kwbtool("build " + File("bad.txt") + " " + File("bad.kwb"));
  EXPECT_EQ(out.status, 1);
  EXPECT_NE(out.text.find("line 2: unknown type nosuchtype"), std::string::npos) << out.text;
  std::ofstream(File("junk.kwb")) << "\x02\x00junk";
  out = Kwbtool("dump " + File("junk.kwb"));
  EXPECT_EQ(out.status, 1) << out.text;
  // Status 2 stands for a command the program does not know, apart from status 1 for input it
  // could not use.
  EXPECT_EQ(Kwbtool("frobnicate").status, 2);
}

}  // namespace

namespace KORVANE_FILE_NAMESPACE {

// The workbook library refuses to load without the studio resource library
// beside it, and says why; the program that links it does not start.
TEST_F(KwbtoolTest, WithoutTheStudioResourceLibraryTheWorkbookLibraryDoesNotLoad) {
  // The hard link puts the library into a folder that has no resource library beside it. Unlike a
  // symbolic link it has no target path that would lead back to the output directory. The call
  // throws if the two folders are on different file systems.
  std::filesystem::create_hard_link(KORVANE_OUTPUT_DIR "/libworkbook.so", File("libworkbook.so"));
  // The test folder comes first in the search path so that the linked library is found before the
  // one in the output directory, which still supplies the others.
  const Output refused = korvane::test::RunProgram("LD_LIBRARY_PATH=" + folder.Path() + ":" KORVANE_OUTPUT_DIR " " +
                                                   KORVANE_OUTPUT_DIR "/kwbtool dump " + Fixture("sales.txt"));
  // The dynamic loader ends with 127 when a library fails to load, but a shell gives the same
  // status for a command it cannot find. The two text checks tell these apart.
  EXPECT_EQ(refused.status, 127) << refused.text;
  EXPECT_NE(refused.text.find("Failed to load resource dll: korbenchres.dll"), std::string::npos) << refused.text;
  EXPECT_NE(refused.text.find("libworkbook.so"), std::string::npos) << refused.text;
}

}  // namespace
