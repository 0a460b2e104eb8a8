// The SQL page of a query frame, driven through korbench --script on a
// world from korproj and a workbook over a SQLite database reached through
// real ODBC: a query made as a user makes one (new query, SQL), typed text
// as undo steps, undo back to nothing, the text the query keeps, and the
// keyword pixels the page paints.
#include <cairo.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <iterator>
#include <string>

#include "client/korbench/tests/studio_script_test.h"
#include "datapak/query_utilities.h"
#include "platform/afx/editor/syntax_language.h"
#include "platform/kernel/tests/program_output.h"
#include "platform/odbc/tests/scoped_odbc_config.h"

namespace KORVANE_FILE_NAMESPACE {

const std::string kBin = KORVANE_OUTPUT_DIR;

std::string RunShell(const std::string& command) { return korvane::test::RunProgram("(" + command + ")").text; }

// The lines of the output that begin with the prefix, joined.
std::string LinesWith(const std::string& output, const std::string& prefix) {
  std::istringstream in(output);
  std::string found;
  for (std::string line; std::getline(in, line);)
    if (line.rfind(prefix, 0) == 0) found += line + "\n";
  return found;
}

// Pixels of the picture in the colour, over its rows from y0 to y1.
int CountPixels(const std::string& path, unsigned red, unsigned green, unsigned blue, int y0, int y1) {
  cairo_surface_t* image = cairo_image_surface_create_from_png(path.c_str());
  if (cairo_surface_status(image) != CAIRO_STATUS_SUCCESS) {
    cairo_surface_destroy(image);
    return -1;
  }
  const int width = cairo_image_surface_get_width(image);
  const int height = cairo_image_surface_get_height(image);
  const int stride = cairo_image_surface_get_stride(image);
  const unsigned char* data = cairo_image_surface_get_data(image);
  int count = 0;
  for (int y = std::max(0, y0); y < std::min(height, y1); ++y)
    for (int x = 0; x < width; ++x) {
      const auto pixel = *reinterpret_cast<const uint32_t*>(data + y * stride + x * 4);
      if (((pixel >> 16) & 0xFF) == red && ((pixel >> 8) & 0xFF) == green && (pixel & 0xFF) == blue) ++count;
    }
  cairo_surface_destroy(image);
  return count;
}

class SqlPageScript : public korvane::test::StudioScriptTest {
 protected:
  void SetUp() override {
    StudioScriptTest::SetUp();
    ownOdbcConfiguration = true;
    database = folder + "/lite.db";
    std::ofstream(folder + "/query.sql") << "CREATE TABLE big(n integer, label varchar(20));"
                                            "INSERT INTO big VALUES(1,'row 1'),(2,'row 2');\n";
    RunShell("sqlite3 " + database + " < " + folder + "/query.sql 2>&1");
    std::ofstream(folder + "/lite.txt") << "datasource KvLite\ndbms SQLITE\n"
                                           "type 4 integer 3 2\ntype 12 varchar 1 0\n"
                                           "table - big\ncolumn n integer\ncolumn label varchar\n";
    const std::string driver = korvane::test::InstalledOdbcDriverFile("libsqlite3odbc.so");
    std::ofstream(folder + "/odbcinst.ini") << "[SQLite3]\nDriver=" << driver << "\n";
    std::ofstream(folder + "/odbc.ini") << "[ODBC Data Sources]\nKvLite=SQLite3\n\n[KvLite]\nDriver=" << driver
                                        << "\nDatabase=" << database << "\n";
    RunShell(kBin + "/kwbtool build " + folder + "/lite.txt " + folder + "/lite.kwb > /dev/null 2>&1");
    RunShell(Environment() + kBin + "/korproj new " + folder + "/w.kpx > /dev/null 2>&1");
    ASSERT_TRUE(std::filesystem::exists(folder + "/lite.kwb"));
    ASSERT_TRUE(std::filesystem::exists(folder + "/w.kpx"));
  }
  // The script's output; the studio's messages go to studio.err.
  std::string Korbench(const std::string& script) {
    return RunStudio(script, folder + "/w.kpx", folder + "/studio.err").output;
  }
  std::string Errors() const {
    std::ifstream in(folder + "/studio.err");
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  }
  // A new query Q of the workbook, made by its SQL, on its SQL page.
  std::string NewSqlQuery() const {
    return "command 30030\ntype dialog/#1152 " + folder +
           "/lite.kwb\nkey dialog Return\n"
           "command 47526\n"
           "select dialog/#7350 SQL\n"
           "key dialog Return\n"
           "type dialog/#7104 Q\n"
           "key dialog Return\n"
           "command 47035\n";
  }

  std::string database;
};

// Typing "SELECT n" makes three steps: the word, the blank, the n; three
// undos leave the page empty. The query keeps what was typed, and the
// page's keyword pixels are pure blue where plain text has none.
TEST_F(SqlPageScript, TypingIsUndoneWordByWordAndKeywordsShowBlue) {
  const std::string output = Korbench(NewSqlQuery() +
                                      "type view SELECT n\n"
                                      "dump undo\n"
                                      "dump text view\n"
                                      "png view " + folder + "/select.png\n"
                                      "command 57643\ncommand 57643\ncommand 57643\n"
                                      "dump text view\n"
                                      "type view xx yy\n"
                                      "png view " + folder + "/plain.png\n"
                                      "dump text view\n"
                                      "command 57603\n");
  EXPECT_EQ(LinesWith(output, "text "), "text SELECT n\ntext xx yy\n") << output;
  // Newest first: the n, the blank, the word, then the query's making.
  EXPECT_EQ(LinesWith(output, "undo "), "undo Typing\nundo Typing\nundo Typing\nundo New Query\n") << output;
  // Blue keyword pixels in the first line's band, none over "xx yy".
  EXPECT_GT(CountPixels(folder + "/select.png", 0, 0, 255, 0, 20), 10);
  EXPECT_EQ(CountPixels(folder + "/plain.png", 0, 0, 255, 0, 20), 0);
  // The world keeps the typed text.
  const std::string dump = RunShell(Environment() + kBin + "/korproj open " + folder + "/w.kpx --dump 2>&1");
  EXPECT_NE(dump.find("xx yy"), std::string::npos) << dump;
}

// A parameter's colon does not end a typing run, a bracket does; cut and
// paste are steps of their own, and the query's parameters follow the text.
TEST_F(SqlPageScript, ColonsKeepTheRunAndCutAndPasteAreSteps) {
  const std::string output = Korbench(NewSqlQuery() +
                                      "type view x=:p(\n"
                                      "dump undo\n"
                                      "command 57642\n"
                                      "command 57635\n"
                                      "dump text view\n"
                                      "command 57637\n"
                                      "command 57637\n"
                                      "dump text view\n"
                                      "dump undo\n"
                                      "command 57603\n");
  // "x", "=", ":p", "(": the colon stays in the name's run.
  const std::string undo = LinesWith(output, "undo ");
  EXPECT_EQ(undo.substr(0, undo.find("undo New Query")), "undo Typing\nundo Typing\nundo Typing\nundo Typing\n")
      << output;
  EXPECT_NE(undo.find("undo Paste\nundo Paste\nundo Cut\nundo Typing\n"), std::string::npos) << output;
  EXPECT_EQ(LinesWith(output, "text "), "text x=:p(x=:p(\n") << output;
  const std::string dump = RunShell(Environment() + kBin + "/korproj open " + folder + "/w.kpx --dump 2>&1");
  EXPECT_NE(dump.find("x=:p(x=:p("), std::string::npos) << dump;
}

// Replace through its dialog is one step when it changes the text and none
// when it finds nothing; the context menu ends with the page switches.
TEST_F(SqlPageScript, ReplaceRecordsOnlyAChangeAndTheContextMenuSwitchesPages) {
  const std::string output = Korbench(NewSqlQuery() +
                                      "type view xx yy xx\n"
                                      "command 57641\n"
                                      "type dialog/#1152 xx\n"
                                      "type dialog/#1153 zz\n"
                                      "key dialog Return\n"
                                      "dump text view\n"
                                      "command 57641\n"
                                      "type dialog/#1152 qq\n"
                                      "key dialog Return\n"
                                      "dump undo\n"
                                      "rclick view 20 5\n"
                                      "menu SQL\n"
                                      "rclick view 20 5\n"
                                      "menu Select All\n"
                                      "command 57635\n"
                                      "dump text view\n"
                                      "dump undo\n"
                                      "command 57603\n");
  EXPECT_EQ(LinesWith(output, "text "), "text zz yy zz\n") << output;
  const std::string undo = LinesWith(output, "undo ");
  // One Replace, not two; then the cut of everything.
  EXPECT_EQ(undo.substr(0, undo.find("undo Typing")), "undo Replace\n") << output;
  EXPECT_NE(undo.find("undo Cut\nundo Replace\nundo Typing"), std::string::npos) << output;
}

// Print preview hides the editor task bar.
TEST_F(SqlPageScript, PrintPreviewHidesTheEditorTaskBar) {
  const std::string output = Korbench(NewSqlQuery() +
                                      "type view SELECT n\n"
                                      "dump windows\n"
                                      "command 57609\n"
                                      "dump windows\n");
  // Shown in the first dump, gone in the preview's.
  const size_t previewAt = output.find("Print Preview");
  ASSERT_NE(previewAt, std::string::npos) << output;
  const std::string before = output.substr(0, previewAt);
  EXPECT_NE(before.find("KcEditorTaskBar #36890"), std::string::npos) << output;
  EXPECT_EQ(before.find("KcEditorTaskBar #36890"), before.rfind("KcEditorTaskBar #36890")) << output;
  EXPECT_EQ(output.find("KcEditorTaskBar #36890", before.rfind("KcMainFrame")), std::string::npos) << output;
}

// Printing the page writes its lines below the header with the query's
// name, on the default (PDF) printer.
TEST_F(SqlPageScript, PrintingWritesTheTextUnderTheQuerysHeader) {
  const std::string printFolder = folder + "/printed";
  std::filesystem::create_directories(printFolder);
  preamble = "export KORVANE_PRINT_DIR=" + printFolder + "; ";
  std::string lines;
  for (int line = 1; line <= 80; ++line) lines += "type view SELECT n" + std::to_string(line) + "\nkey view Return\n";
  const std::string output = Korbench(NewSqlQuery() + lines + "command 57608\ncommand 57603\n");
  std::vector<std::string> printed;
  for (const auto& entry : std::filesystem::directory_iterator(printFolder))
    if (entry.path().extension() == ".pdf") printed.push_back(entry.path().string());
  ASSERT_EQ(printed.size(), 1u) << output << Errors();
  const std::string text = RunShell("pdftotext -layout '" + printed[0] + "' - 2>&1");
  EXPECT_NE(text.find("Query Q"), std::string::npos) << text;
  EXPECT_NE(text.find("SELECT n1"), std::string::npos) << text;
  EXPECT_NE(text.find("SELECT n80"), std::string::npos) << text;
  // Eighty lines take two pages at 10 points.
  EXPECT_NE(text.find('\f'), text.rfind('\f')) << text;
}

// The language file beside the studio colours exactly the tokenizer's
// keywords.
TEST(SqlEditorLanguage, TheLanguageFileHoldsTheTokenizersKeywords) {
  CSyntaxLanguage::RemoveAll();
  ASSERT_TRUE(CSyntaxLanguage::LoadFile((kBin + "/SQLEditor.ini").c_str()));
  const CSyntaxLanguage* language = CSyntaxLanguage::Find("SQLEditor");
  ASSERT_NE(language, nullptr);
  EXPECT_EQ(language->GetColor(KeSyntaxKind::Keyword), RGB(0, 0, 255));
  EXPECT_EQ(language->GetColor(KeSyntaxKind::String), RGB(128, 0, 0));
  EXPECT_EQ(language->GetColor(KeSyntaxKind::Comment), RGB(0, 128, 0));
  std::ifstream file(kBin + "/SQLEditor.ini");
  size_t count = 0;
  for (std::string line; std::getline(file, line);) {
    if (line.rfind("Keywords=", 0) != 0) continue;
    std::istringstream words(line.substr(9));
    for (std::string word; words >> word; ++count) EXPECT_TRUE(KcQueryUtilities::LookupSqlKeyword(word.c_str())) << word;
  }
  EXPECT_EQ(language->GetKeywordCount(), count);
  // Every keyword of the tokenizer is in the file.
  for (const char* word : {"SELECT", "FROM", "WHERE", "ZONE", "ABSOLUTE", "END-EXEC", "CURRENT_TIMESTAMP"})
    EXPECT_TRUE(language->IsKeyword(word, static_cast<int>(strlen(word)))) << word;
  const std::string sql = "SELECT 'it''s -- no' AS \"from\" -- from";
  const std::vector<CSyntaxSpan> spans = language->Colour(sql.data(), static_cast<int>(sql.size()));
  ASSERT_EQ(spans.size(), 4u);
  EXPECT_EQ(spans[2].kind, KeSyntaxKind::Keyword);
  EXPECT_EQ(spans[3].kind, KeSyntaxKind::Comment);
}

}  // namespace KORVANE_FILE_NAMESPACE

namespace KORVANE_FILE_NAMESPACE {

// A word dragged to the end of the line moves there as one undoable
// "Drag" step: one undo puts it back, one redo moves it again, and the
// query keeps the moved text.
// The page answers help with its own topic (0x50000 + 18303).
TEST_F(SqlPageScript, DraggedTextMovesAsOneUndoableStep) {
  // The press that starts the drag is away from the double click, which
  // would otherwise count as a second double click.
  const std::string output = Korbench(NewSqlQuery() +
                                      "type view SELECT n FROM big\n"
                                      "dblclick view 8 6\n"
                                      "drag view 20 6 200 6\n"
                                      "dump text view\n"
                                      "dump undo\n"
                                      "command 57643\n"
                                      "dump text view\n"
                                      "command 57644\n"
                                      "dump help view\n"
                                      "command 57603\n");
  EXPECT_EQ(LinesWith(output, "text "), "text  n FROM bigSELECT\ntext SELECT n FROM big\n") << output;
  EXPECT_EQ(LinesWith(output, "undo ").rfind("undo Drag\nundo Typing\n", 0), 0u) << output;
  EXPECT_EQ(LinesWith(output, "help "), "help 345983\n") << output;
  const std::string dump = RunShell(Environment() + kBin + "/korproj open " + folder + "/w.kpx --dump 2>&1");
  EXPECT_NE(dump.find(" n FROM bigSELECT"), std::string::npos) << dump;
}

// Paste with nothing on the clipboard (a run-time folder of the test's own)
// changes nothing and records no step.
TEST_F(SqlPageScript, AnEmptyPasteRecordsNothing) {
  std::filesystem::create_directories(folder + "/run");
  std::filesystem::permissions(folder + "/run", std::filesystem::perms::owner_all);
  preamble = "export XDG_RUNTIME_DIR=" + folder + "/run; ";
  const std::string output = Korbench(NewSqlQuery() + "type view ab\ncommand 57637\ndump text view\ndump undo\n");
  EXPECT_EQ(LinesWith(output, "text "), "text ab\n") << output;
  EXPECT_EQ(LinesWith(output, "undo "), "undo Typing\nundo New Query\n") << output;
}

}  // namespace KORVANE_FILE_NAMESPACE
