// The xflhost program: what it prints for the standard library.
#include <gtest/gtest.h>

#include <sys/wait.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <string>

namespace KORVANE_FILE_NAMESPACE {

// Runs the built xflhost program through the shell and compares its exit status and printed text
// with what users of the command line should see. Xflhost starts the program, gathers its output
// and returns both in a HostRun, which the tests then match whole, by prefix or by fragment.
// Across the cases, status 0 means success, 1 an error from the function, and 2 a command,
// argument or library that could not be used.
struct HostRun {
  // The exit status, or -1 when the pipe could not be opened or the command did not exit normally.
  int status;
  std::string output;
};

// Runs xflhost from the build folder with the arguments (no shell words).
HostRun Xflhost(const std::string& arguments) {
  // popen hands this line to the shell, so arguments with blanks or semicolons need quotes of
  // their own. Error messages are joined to the normal output, since the pipe carries only that.
  const std::string command = std::string(KORVANE_BINARY_DIR) + "/bin/xflhost " + arguments + " 2>&1";
  FILE* pipe = popen(command.c_str(), "r");
  if (pipe == nullptr) return {-1, ""};
  std::string output;
  std::array<char, 4096> buffer;
  size_t read = 0;
  while ((read = fread(buffer.data(), 1, buffer.size(), pipe)) > 0) output.append(buffer.data(), read);
  // pclose waits for the command to end and yields its status, so the output has to be read to its
  // end first.
  const int status = pclose(pipe);
  return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, output};
}

// Counts line feeds, so a last line without one is not counted.
size_t Lines(const std::string& text) { return static_cast<size_t>(std::count(text.begin(), text.end(), '\n')); }

TEST(Xflhost, ListsTheVersionCategoriesAndSignatures) {
  const HostRun run = Xflhost("basefuncsu.xfl");
  ASSERT_EQ(run.status, 0) << run.output;
  EXPECT_NE(run.output.find("Library: Korvane Standard Function Library\nLibrary version: 2058\nFlag: 1\n"),
            std::string::npos)
      << run.output;
  EXPECT_NE(run.output.find("Categories: 7\n  0 Mathematics and Trigonometry\n  1 Statistics\n"), std::string::npos);
  EXPECT_NE(run.output.find("Functions: 104\n  1000 abs(number) -> number  category 0\n"), std::string::npos);
  EXPECT_NE(run.output.find("  1100 sum(number) -> number  category 0, aggregate\n"), std::string::npos);
  EXPECT_NE(run.output.find("  4004 rotate(point list, number, point) -> point list  category 3\n"),
            std::string::npos);
  const size_t last = run.output.find("  7008 windatetodbcalveraint(string, integer, integer, boolean) -> string");
  EXPECT_NE(last, std::string::npos);
  // 8 is the category heading with its 7 entries and 105 the function heading with its 104, so a
  // new function changes both the count above and this sum.
  EXPECT_EQ(Lines(run.output), 4u + 8u + 105u);
}

TEST(Xflhost, PrintsHelpAndEvaluates) {
  HostRun run = Xflhost("basefuncsu.xfl help tan");
  EXPECT_EQ(run.status, 0);
  EXPECT_EQ(run.output, "tan(angle_deg_num)\nReturns the tangent of an angle given in degrees\n");
  // The pole at 90 degrees must be reported as an error, not printed as a huge number.
  run = Xflhost("eval tan 90");
  EXPECT_EQ(run.status, 1);
  EXPECT_EQ(run.output, "Error: \"tan\" - divide by zero\n");
  run = Xflhost("eval power 2 10");
  EXPECT_EQ(run.status, 0);
  EXPECT_EQ(run.output, "1024\n");
  // Unquoted, the semicolon would end the shell command after the first point.
  run = Xflhost("eval rotate '1,0;0,1' 90 0,0");
  EXPECT_EQ(run.output, "(0, 1) (-1, 0)\n");
  run = Xflhost("eval concat 'a b' c");
  EXPECT_EQ(run.output, "a bc\n");
  // The unreadable row is skipped: (2 + 4) / 2 is 3, while counting it as zero would give 2.
  run = Xflhost("aggregate average 2 bad 4");
  EXPECT_EQ(run.output, "3\n");
  run = Xflhost("aggregate linreg 0,1,1,-1,-1 1,3,1,-1,-1 2,5,1,-1,-1");
  EXPECT_EQ(run.output, "1\n");
  run = Xflhost("aggregate smallest");
  EXPECT_EQ(run.status, 1);
  EXPECT_EQ(run.output, "Error: \"smallest\" - not enough data points for aggregate calculation\n");
  run = Xflhost("eval cos x");
  EXPECT_EQ(run.status, 2);
  run = Xflhost("no-such-library.xfl");
  EXPECT_EQ(run.status, 2);
}

TEST(Xflhost, PrintsItsUsageForAnOptionAndReachesFunctionsByTheirIds) {
  HostRun run = Xflhost("--help");
  EXPECT_EQ(run.status, 2);
  // rfind from position 0 can match only at the very start, which makes it a prefix test.
  EXPECT_EQ(run.output.rfind("usage: xflhost", 0), 0u) << run.output;
  // The Bessel functions are reached by id alone: J3(2), Y1(2).
  run = Xflhost("eval 2000 3 2.0");
  EXPECT_EQ(run.status, 0) << run.output;
  // Comparing the whole text also fixes the number format at 15 significant digits.
  EXPECT_EQ(run.output, "0.128943249474402\n");
  run = Xflhost("eval 2001 1 2.0");
  EXPECT_EQ(run.output, "-0.107032431540938\n");
  run = Xflhost("eval 2001 -2 1.0");
  EXPECT_EQ(run.status, 1);
  // A function called by id is named by that id in its error; the wording after it is left open.
  EXPECT_EQ(run.output.rfind("Error: \"2001\" - ", 0), 0u) << run.output;
  // A listed function's id reads its arguments as the signature says.
  run = Xflhost("eval 1021 2 10");
  EXPECT_EQ(run.output, "1024\n") << "power by its id";
}

}  // namespace
