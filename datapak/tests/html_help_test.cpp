/*
 * Runs CKorHTMLHelp against help folders made on the spot and checks which targets it asks to have
 * opened. DoHtmlHelp looks up an id in hookup.txt, turns the topic into an address and hands it to
 * the current ShellOpener, whose place RecordingOpener takes during these tests. The last two
 * tests call the desktop's real opener, with PATH pointing at a test folder.
 */
#include "datapak/html_help.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "platform/kernel/shell_opener.h"
#include "result_data_test_support.h"

namespace KORVANE_FILE_NAMESPACE {

using datapak_test::ScopedTestFolder;

// A page is opened with the help folder as working folder, a web address with an empty one.
struct Opened {
  std::string target;
  std::string workingFolder;
  bool operator==(const Opened&) const = default;
};

// Records what would have been opened, and may run something meanwhile.
class RecordingOpener : public korvane::ShellOpener {
 public:
  // Takes the place of the current opener for its own lifetime. The destructor puts the earlier
  // one back, so recorders have to end in reverse order of creation.
  RecordingOpener() : m_previous(korvane::SetShellOpener(this)) {}
  ~RecordingOpener() override { korvane::SetShellOpener(m_previous); }

  bool Open(const std::string& target, const std::string& workingFolder) override {
    opened.push_back({target, workingFolder});
    // Runs inside Open, while the DoHtmlHelp that led here has not yet returned.
    if (whileOpening) whileOpening();
    return true;
  }

  std::vector<Opened> opened;
  std::function<void()> whileOpening;

 private:
  korvane::ShellOpener* m_previous;
};

void WriteFile(const std::string& path, const std::string& text) {
  std::filesystem::create_directories(std::filesystem::path(path).parent_path());
  std::ofstream(path, std::ios::binary) << text;
}

// A program folder whose help folder "Help/Studio/" holds the index and the
// pages named.
class HelpFolder {
 public:
  // Naming pages replaces the default list, so a test that wants the start page intro.htm as well
  // must name it again.
  explicit HelpFolder(const std::string& index, std::vector<std::string> pages = {"intro.htm"}) {
    WriteFile(Help() + "hookup.txt", index);
    for (const std::string& page : pages) WriteFile(Help() + page, "<html></html>");
  }
  std::string Program() const { return m_folder.Path(); }
  std::string Help() const { return m_folder.Path() + "/Help/Studio/"; }
  // The page is not encoded here; callers pass "odd%20name.htm" for a file whose name has a space.
  std::string Url(const std::string& page) const { return "file://" + Help() + page; }

 private:
  ScopedTestFolder m_folder;
};

TEST(HtmlHelp, OpensThePageOfTheContextId) {
  HelpFolder folder("tables.htm,100\r\nqueries.htm,200\r\nlater.htm,100",
                    {"intro.htm", "tables.htm", "queries.htm", "later.htm"});
  RecordingOpener opener;
  CKorHTMLHelp help("Studio", folder.Program().c_str());
  help.DoHtmlHelp(200, 0);
  help.DoHtmlHelp(100, 0);  // a later line with the same id replaces the earlier
  help.DoHtmlHelp(7, 0);    // not listed: the start page
  EXPECT_EQ(opener.opened, (std::vector<Opened>{{folder.Url("queries.htm"), folder.Help()},
                                                {folder.Url("later.htm"), folder.Help()},
                                                {folder.Url("intro.htm"), folder.Help()}}));
}

TEST(HtmlHelp, TopicsAreLowerCasedWebAddressesOrPagesWithAnchors) {
  HelpFolder folder("HTTP://Example.COM/Help,1\r\nPage.HTM#Part2,2\r\nmissing.htm,3\r\nodd name.htm,4",
                    {"intro.htm", "page.htm", "odd name.htm"});
  RecordingOpener opener;
  CKorHTMLHelp help("Studio", folder.Program().c_str());
  // Four requests give three openings, because the page for id 3 does not exist. For id 2 the
  // anchor is set aside while page.htm is looked up, then added to the address again.
  for (DWORD id : {1, 2, 3, 4}) help.DoHtmlHelp(id, 0);
  EXPECT_EQ(opener.opened,
            (std::vector<Opened>{{"http://example.com/help", ""},
                                 {folder.Url("page.htm") + "#part2", folder.Help()},
                                 {folder.Url("odd%20name.htm"), folder.Help()}}));
}

TEST(HtmlHelp, AMalformedIndexShowsNothingUntilItIsMended) {
  struct Case {
    const char* name;
    const char* index;
    bool valid;
  };
  // An id must be followed directly by CR LF or by the end of the index; blanks may stand before
  // an id and after the last one. 4294967296 is one more than a DWORD can hold.
  const Case cases[] = {
      {"blank after an id", "a.htm,1 \r\nb.htm,2", false},
      {"blank after the last id", "a.htm,1\r\nb.htm,2  \r\n", true},
      {"blank before an id", "a.htm, 1\r\nb.htm,\t2", true},
      {"line feeds alone", "a.htm,1\nb.htm,2", false},
      {"no comma", "a.htm,1\r\nb.htm 2", false},
      {"not a number", "a.htm,1x", false},
      {"sign", "a.htm,-1", false},
      {"too big", "a.htm,4294967296", false},
      {"empty index", "", true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    HelpFolder folder(c.index);
    RecordingOpener opener;
    CKorHTMLHelp help("Studio", folder.Program().c_str());
    // No index lists 9, so a valid one leads to the start page and a malformed one to nothing.
    help.DoHtmlHelp(9, 0);
    EXPECT_EQ(opener.opened.size(), c.valid ? 1u : 0u);
    // A later request reads the index again.
    WriteFile(folder.Help() + "hookup.txt", "a.htm,1");
    help.DoHtmlHelp(9, 0);
    EXPECT_EQ(opener.opened.size(), c.valid ? 2u : 1u);
  }
}

TEST(HtmlHelp, MissingFolderOrPageShowsNothing) {
  ScopedTestFolder empty;
  RecordingOpener opener;
  CKorHTMLHelp nowhere("Studio", empty.Path().c_str());
  nowhere.DoHtmlHelp(1, 0);
  // Neither a.htm nor the start page exists here, so the listed id 1 and the unlisted id 2 both
  // come to nothing.
  HelpFolder folder("a.htm,1", {});
  CKorHTMLHelp help("Studio", folder.Program().c_str());
  help.DoHtmlHelp(1, 0);
  help.DoHtmlHelp(2, 0);
  EXPECT_TRUE(opener.opened.empty());
}

TEST(HtmlHelp, ARequestWhileOneIsServedDoesNothing) {
  HelpFolder folder("a.htm,1", {"intro.htm", "a.htm"});
  RecordingOpener opener;
  CKorHTMLHelp help("Studio", folder.Program().c_str());
  // This nested request for id 1 must be dropped; the one opening recorded belongs to id 2.
  opener.whileOpening = [&] { help.DoHtmlHelp(1, 0); };
  help.DoHtmlHelp(2, 0);
  EXPECT_EQ(opener.opened.size(), 1u);
  opener.whileOpening = nullptr;
  help.DoHtmlHelp(1, 0);
  EXPECT_EQ(opener.opened.size(), 2u);
}

// The desktop's opener starts the program named xdg-open on the PATH with the
// target as its single argument. A stand-in program writes its arguments and
// working folder into a pipe that the test reads.
TEST(ShellOpener, DesktopOpenerPassesTheTargetAsOneArgument) {
  ScopedTestFolder folder;
  const std::string pipe = folder.File("arguments");
  // Opening the pipe for reading waits until the script opens it for writing, so the test needs no
  // other way to wait for the program.
  ASSERT_EQ(mkfifo(pipe.c_str(), 0600), 0);
  const std::string script = folder.File("xdg-open");
  // printf repeats its format for each argument, so a target split in two would show as two pairs
  // of brackets.
  WriteFile(script, "#!/bin/sh\n{ printf '[%s]' \"$@\"; printf ' in %s' \"$PWD\"; } > '" + pipe + "'\n");
  std::filesystem::permissions(script, std::filesystem::perms::owner_all);
  const char* path = std::getenv("PATH");
  const std::string savedPath = path != nullptr ? path : "";
  setenv("PATH", folder.Path().c_str(), 1);

  korvane::ShellOpener& desktop = korvane::CurrentShellOpener();
  const std::string target = "/help/a page; $(touch x) `y` 'z'.htm";
  const bool opened = desktop.Open(target, folder.Path());
  // A target that begins with a dash would be taken as an option by the program, so it must be
  // refused.
  const bool optionRefused = !desktop.Open("--help", "");
  setenv("PATH", savedPath.c_str(), 1);
  // Has to come before the pipe is opened: if no program was started, nothing would write and the
  // open would block for good.
  ASSERT_TRUE(opened);
  std::ifstream in(pipe);
  std::string arguments((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  EXPECT_EQ(arguments, "[" + target + "] in " + folder.Path());
  EXPECT_TRUE(optionRefused);
}

TEST(ShellOpener, AMissingOpenerIsReported) {
  ScopedTestFolder folder;
  const char* path = std::getenv("PATH");
  const std::string savedPath = path != nullptr ? path : "";
  // The folder is empty, so no xdg-open can be found on the PATH.
  setenv("PATH", folder.Path().c_str(), 1);
  const bool opened = korvane::CurrentShellOpener().Open("/x.htm", "");
  setenv("PATH", savedPath.c_str(), 1);
  EXPECT_FALSE(opened);
}

}  // namespace
