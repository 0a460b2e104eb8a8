#include "tools/krc/compiler.h"

#include <gtest/gtest.h>

#include <span>
#include <string>
#include <vector>

#include "platform/kernel/resource_table_reader.h"
#include "tools/krc/compile_error.h"
#include "tools/krc/output_files.h"
#include "tools/krc/tests/script_folder.h"

namespace krc {
namespace KORVANE_FILE_NAMESPACE {

using testing::ScriptFolder;

std::vector<uint8_t> Concatenated(std::initializer_list<std::vector<uint8_t>> parts) {
  std::vector<uint8_t> out;
  for (const auto& part : parts) out.insert(out.end(), part.begin(), part.end());
  return out;
}

std::vector<uint8_t> Zeros(size_t count) { return std::vector<uint8_t>(count, 0); }

TEST(KrcCompiledForm, StringTablesAreWrittenByteForByte) {
  ScriptFolder folder;
  auto script = folder.Write("t.rc", "STRINGTABLE\nBEGIN\n  17 \"bc\"\n  1 \"A\"\nEND\n");
  std::vector<uint8_t> expected = Concatenated({
      {'K', 'R', 'E', 'S', 1, 0, 0, 0, 2, 0, 0, 0},
      // strings 0..15: type 6, name 1, neutral language, at 56, 33 bytes
      {6, 0, 0, 0, 1, 0, 0, 0, 0, 0, 0, 0, 56, 0, 0, 0, 33, 0, 0, 0},
      // strings 16..31: type 6, name 2, neutral language, at 96, 34 bytes
      {6, 0, 0, 0, 2, 0, 0, 0, 0, 0, 0, 0, 96, 0, 0, 0, 34, 0, 0, 0},
      Zeros(4),  // to a multiple of 8
      {0, 0, 1, 0, 'A'}, Zeros(14 * 2),
      Zeros(7),
      {0, 0, 2, 0, 'b', 'c'}, Zeros(14 * 2),
  });
  EXPECT_EQ(CompileScript(script).table, expected);
}

TEST(KrcCompiledForm, AScriptWithoutResourcesGivesAnEmptyTable) {
  ScriptFolder folder;
  auto script = folder.Write("t.rc", "// nothing yet\n");
  EXPECT_EQ(CompileScript(script).table, (std::vector<uint8_t>{'K', 'R', 'E', 'S', 1, 0, 0, 0, 0, 0, 0, 0}));
}

struct StringCase {
  const char* what;
  const char* script;
  UINT id;
  std::string expected;
};

void PrintTo(const StringCase& c, std::ostream* out) { *out << c.what; }

class KrcStrings : public ::testing::TestWithParam<StringCase> {};

TEST_P(KrcStrings, CompileToTheirText) {
  ScriptFolder folder;
  folder.Write("inc/symbols.h",
               "#define BASE 0x100\n"
               "#define IDS_NEXT (BASE + 2) | 1\n"
               "int not_for_the_script(void);  /* headers may declare C things */\n");
  auto script = folder.Write("t.rc", GetParam().script);
  CompiledScript compiled = CompileScript(script);
  auto reader = korvane::ResourceTableReader::Open(std::span<const BYTE>(compiled.table));
  ASSERT_TRUE(reader);
  auto text = reader->FindString(GetParam().id);
  ASSERT_TRUE(text) << GetParam().what;
  EXPECT_EQ(std::string(*text), GetParam().expected) << GetParam().what;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, KrcStrings,
    ::testing::Values(
        StringCase{"escapes", "STRINGTABLE BEGIN 5 \"a\\tb\\nc\\\\d\\\"e\"\"f\\x41\\101\\0z\\r\" END\n", 5,
                   std::string("a\tb\nc\\d\"e\"fAA\0z\r", 16)},
        StringCase{"hex escape of one digit, octal of three", "STRINGTABLE BEGIN 5 \"\\x7g\\1234\" END\n", 5,
                   "\x07gS4"},
        StringCase{"adjacent strings join across lines", "STRINGTABLE\nBEGIN\n 5, \"one \"\n   \"two\" \"\"\nEND\n", 5,
                   "one two"},
        StringCase{"UTF-8 text stays as it is", "STRINGTABLE BEGIN 5 \"Grüße – ok\" END\n", 5, "Grüße – ok"},
        StringCase{"symbols of an included header", "#include \"inc/symbols.h\"\nSTRINGTABLE BEGIN IDS_NEXT \"x\" END\n",
                   0x103, "x"},
        StringCase{"a backslash in an include name separates folders",
                   "#include \"inc\\symbols.h\"\nSTRINGTABLE BEGIN BASE \"x\" END\n", 0x100, "x"},
        StringCase{"symbols are replaced as text", "#define A 1|2\nSTRINGTABLE BEGIN A-1 \"x\" END\n", 1, "x"},
        StringCase{"unary minus and parentheses", "#define NEG -1\nSTRINGTABLE BEGIN (NEG+11) - -1 \"x\" END\n", 11, "x"},
        StringCase{"comments, with comment markers inside strings kept",
                   "// a comment\nSTRINGTABLE /* one\n two */ BEGIN\n 5 \"http://x/*y*/\" // gone\nEND\n", 5,
                   "http://x/*y*/"},
        StringCase{"conditionals",
                   "#define ON\n#ifdef ON\n#ifndef ON\n#error never\n#else\n#if 0\nSTRINGTABLE BEGIN 5 \"no\" END\n"
                   "#else\nSTRINGTABLE BEGIN 5 \"yes\" END\n#endif\n#endif\n#endif\n",
                   5, "yes"},
        StringCase{"#if with an expression", "#define V 2\n#if V - 2\n#define X 1\n#else\n#define X 7\n#endif\n"
                   "STRINGTABLE BEGIN X \"x\" END\n", 7, "x"},
        StringCase{"keywords in any case, braces, memory flags, CRLF lines",
                   "stringtable Discardable\r\n{\r\n 5 \"x\"\r\n}\r\n", 5, "x"},
        StringCase{"a header included twice", "#include \"inc/symbols.h\"\n#include \"inc/symbols.h\"\n"
                   "STRINGTABLE BEGIN BASE \"x\" END\n", 0x100, "x"},
        StringCase{"#pragma once (of a header shared with C++) changes nothing",
                   "#pragma once\nSTRINGTABLE BEGIN 5 \"x\" END\n", 5, "x"},
        StringCase{"ids at both ends", "STRINGTABLE BEGIN 0 \"low\" 65535 \"high\" END\n", 65535, "high"},
        StringCase{"several statements", "STRINGTABLE BEGIN 1 \"a\" END\nSTRINGTABLE BEGIN 2 \"b\" END\n", 2, "b"}));

TEST(KrcStrings, UnknownIdsAndEmptyTextsAreMissing) {
  ScriptFolder folder;
  auto script = folder.Write("t.rc", "STRINGTABLE BEGIN 1 \"a\" 2 \"\" END\n");
  CompiledScript compiled = CompileScript(script);
  auto reader = korvane::ResourceTableReader::Open(std::span<const BYTE>(compiled.table));
  ASSERT_TRUE(reader);
  EXPECT_FALSE(reader->FindString(0));
  EXPECT_FALSE(reader->FindString(2));
  EXPECT_FALSE(reader->FindString(16));
}

struct ErrorCase {
  const char* script;
  const char* file;  // where the error is, with its line
  int line;
  std::string message;
};

void PrintTo(const ErrorCase& c, std::ostream* out) { *out << c.message; }

class KrcErrors : public ::testing::TestWithParam<ErrorCase> {};

TEST_P(KrcErrors, NameFileAndLine) {
  ScriptFolder folder;
  folder.Write("resource.h", "#define IDS_A 1\n\n#define BROKEN(x) x\n");
  folder.Write("self.h", "#include \"self.h\"\n");
  auto script = folder.Write("t.rc", GetParam().script);
  try {
    CompileScript(script);
    FAIL() << "no error for: " << GetParam().script;
  } catch (const CompileError& error) {
    EXPECT_EQ(std::filesystem::path(error.where().file).filename(), GetParam().file) << error.what();
    EXPECT_EQ(error.where().line, GetParam().line) << error.what();
    // Messages name other files by their full paths; the folder is left out here.
    std::string message = error.message();
    std::string prefix = folder.path().string() + "/";
    for (size_t at; (at = message.find(prefix)) != std::string::npos;) message.erase(at, prefix.size());
    EXPECT_EQ(message, GetParam().message);
  }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, KrcErrors,
    ::testing::Values(
        ErrorCase{"\n\nIDR_MAIN HTML \"a.htm\"\n", "t.rc", 3, "unknown resource type 'HTML'"},
        ErrorCase{"STRINGTABLE BEGIN END\nVERSION 3\n", "t.rc", 2, "unknown statement 'VERSION'"},
        ErrorCase{"\"text\"\n", "t.rc", 1, "unknown statement a string"},
        ErrorCase{"STRINGTABLE\nBEGIN\n 7 \"a\"\nEND\nSTRINGTABLE\nBEGIN\n 3+4 \"b\"\nEND\n", "t.rc", 7,
                  "string id 7 is defined twice (first at t.rc:3)"},
        ErrorCase{"STRINGTABLE BEGIN\n IDS_B \"b\"\nEND\n", "t.rc", 2, "undefined symbol 'IDS_B'"},
        ErrorCase{"STRINGTABLE BEGIN\n 1 \"open\nEND\n", "t.rc", 2, "string has no closing quote"},
        ErrorCase{"STRINGTABLE BEGIN\n 1 \"\\q\"\nEND\n", "t.rc", 2, "unknown escape \\q"},
        ErrorCase{"STRINGTABLE BEGIN\n 1 \"\\x\"\nEND\n", "t.rc", 2, "\\x needs a hex digit"},
        ErrorCase{"STRINGTABLE BEGIN\n 1 \"\\777\"\nEND\n", "t.rc", 2, "octal escape beyond \\377"},
        ErrorCase{"\n/* never\nclosed\n", "t.rc", 2, "comment has no closing */"},
        ErrorCase{"\n#include \"missing.h\"\n", "t.rc", 2, "cannot open include file 'missing.h'"},
        ErrorCase{"#include \"resource.h\"\n", "resource.h", 3, "symbol 'BROKEN' has parameters; only plain symbols are supported"},
        ErrorCase{"#include \"self.h\"\n", "self.h", 1, "#include nested too deeply (does a file include itself?)"},
        ErrorCase{"#else\n", "t.rc", 1, "#else without #if"},
        ErrorCase{"#endif\n", "t.rc", 1, "#endif without #if"},
        ErrorCase{"\n#ifdef X\n", "t.rc", 2, "conditional has no #endif"},
        ErrorCase{"#if 1\n#else\n#else\n#endif\n", "t.rc", 3, "#else without #if"},
        ErrorCase{"#pragma code_page(65001)\n", "t.rc", 1, "unknown directive '#pragma'"},
        ErrorCase{"#ifdef\n#endif\n", "t.rc", 1, "#ifdef needs one symbol name"},
        ErrorCase{"#if 1 2\n#endif\n", "t.rc", 1, "unexpected '2' after the #if expression"},
        ErrorCase{"#define A 1\n#define A 2\n", "t.rc", 2, "symbol 'A' is already defined as '1' at t.rc:1"},
        ErrorCase{"#define A A+1\nSTRINGTABLE BEGIN A \"x\" END\n", "t.rc", 1, "symbol 'A' is defined through itself"},
        ErrorCase{"STRINGTABLE BEGIN\n 65536 \"x\"\nEND\n", "t.rc", 2, "string id 65536 is out of range (0 to 65535)"},
        ErrorCase{"STRINGTABLE BEGIN\n -1 \"x\"\nEND\n", "t.rc", 2, "string id -1 is out of range (0 to 65535)"},
        ErrorCase{"STRINGTABLE BEGIN\n 0x100000000 \"x\"\nEND\n", "t.rc", 2, "number 0x100000000 does not fit in 32 bits"},
        ErrorCase{"STRINGTABLE BEGIN\n 12ab \"x\"\nEND\n", "t.rc", 2, "malformed number '12ab'"},
        ErrorCase{"STRINGTABLE BEGIN\n 1, 2\nEND\n", "t.rc", 2, "expected the quoted text of string 1"},
        ErrorCase{"STRINGTABLE BEGIN\n (1 \"x\"\nEND\n", "t.rc", 2, "expected ')' but found a string"},
        ErrorCase{"STRINGTABLE\n 1 \"x\"\nEND\n", "t.rc", 2, "expected BEGIN after STRINGTABLE but found '1'"},
        ErrorCase{"STRINGTABLE BEGIN\n 1 \"x\"\n", "t.rc", 2, "STRINGTABLE has no END"},
        ErrorCase{"STRINGTABLE BEGIN\n 1 \"x\" @\nEND\n", "t.rc", 2, "unexpected character '@'"}));

TEST(KrcErrors, MessagesNameTheFilesInvolved) {
  ScriptFolder folder;
  auto script = folder.Write("t.rc", "STRINGTABLE BEGIN 7 \"a\" END\nSTRINGTABLE BEGIN 7 \"b\" END\n");
  try {
    CompileScript(script);
    FAIL();
  } catch (const CompileError& error) {
    EXPECT_EQ(std::string(error.what()),
              script.string() + ":2: string id 7 is defined twice (first at " + script.string() + ":1)");
  }
}

TEST(KrcFiles, TheDependencyRuleListsEveryFileRead) {
  ScriptFolder folder;
  folder.Write("a b/resource.h", "#define IDS_A 1\n");
  auto script = folder.Write("t.rc", "#include \"a b/resource.h\"\n#if 0\n#include \"never.h\"\n#endif\n");
  CompiledScript compiled = CompileScript(script);
  ASSERT_EQ(compiled.files.size(), 2u);
  EXPECT_EQ(compiled.files[0], script);
  EXPECT_EQ(compiled.files[1].filename(), "resource.h");
  EXPECT_EQ(DependencyRule("out dir/x.cpp", {"/s/t.rc", "/s/a b/r$.h"}),
            "out\\ dir/x.cpp: \\\n  /s/t.rc \\\n  /s/a\\ b/r$$.h\n");
}

}  // namespace
}  // namespace krc
