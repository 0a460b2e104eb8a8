// The parts of the studio script's lines that need no window: words and the
// rest of a line, key strokes, click modifiers, menu steps and dump quoting.
#include "client/korbench/app/script_words.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "client/korbench/app/script_dumps.h"
#include "platform/user/input.h"

namespace KORVANE_FILE_NAMESPACE {

using namespace korvane::studio::script;

// Exercises the helpers that read a script line: splitting into words, cutting out the raw rest,
// parsing strokes and modifiers, comparing menu texts, quoting for dumps, and the registry of dump
// kinds. SplitWords gives records with a text and an end offset; this helper keeps the texts for
// comparison, while RestOfLine takes the offset and the same line. In the registry test
// RegisterStudioDumps has to run before a kind is looked up.
std::vector<std::string> Texts(const std::vector<Word>& words) {
  std::vector<std::string> texts;
  for (const Word& word : words) texts.push_back(word.text);
  return texts;
}

TEST(ScriptWords, BlanksSplitAndQuotesKeepAWordWhole) {
  EXPECT_EQ(Texts(SplitWords("  click\tframe  10 20 ")), (std::vector<std::string>{"click", "frame", "10", "20"}));
  EXPECT_EQ(Texts(SplitWords("select \"bar:Object Inspector/#7155\" Name")),
            (std::vector<std::string>{"select", "bar:Object Inspector/#7155", "Name"}));
  // An unclosed quote runs to the end; an empty pair is an empty word.
  EXPECT_EQ(Texts(SplitWords("type \"a b")), (std::vector<std::string>{"type", "a b"}));
  EXPECT_EQ(Texts(SplitWords("x \"\" y")), (std::vector<std::string>{"x", "", "y"}));
  EXPECT_TRUE(SplitWords("   ").empty());
}

TEST(ScriptWords, TheRestOfTheLineIsAsWritten) {
  const std::string line = "type dialog/#1152   \"P/Wörld Ü.kpx\"  x ";
  const std::vector<Word> words = SplitWords(line);
  // The next check reads words[1], so a shorter split has to stop the test here.
  ASSERT_GE(words.size(), 2u);
  // The offset lies just past dialog/#1152. The blanks right after it are skipped, but quotes,
  // inner blanks and the trailing blank come back untouched.
  EXPECT_EQ(RestOfLine(line, words[1].end), "\"P/Wörld Ü.kpx\"  x ");
  EXPECT_EQ(RestOfLine("menu", 4), "");
  const std::string menu = "menu File>Open...";
  EXPECT_EQ(RestOfLine(menu, SplitWords(menu)[0].end), "File>Open...");
}

TEST(ScriptWords, KeyStrokesAndClickModifiers) {
  const std::optional<KeyStroke> undo = ParseKeyStroke("Ctrl+Z");
  ASSERT_TRUE(undo.has_value());
  EXPECT_EQ(undo->virtualKey, static_cast<unsigned>('Z'));
  EXPECT_TRUE(undo->control);
  EXPECT_FALSE(undo->shift);
  const std::optional<KeyStroke> back = ParseKeyStroke("shift+control+alt+Tab");
  ASSERT_TRUE(back.has_value());
  EXPECT_EQ(back->virtualKey, static_cast<unsigned>(VK_TAB));
  EXPECT_TRUE(back->shift && back->control && back->alt);
  EXPECT_EQ(ParseKeyStroke("Page_Down")->virtualKey, static_cast<unsigned>(VK_NEXT));
  // A stroke needs a key after its modifiers, known modifiers and a known key name; each of these
  // three lines breaks one of the rules.
  EXPECT_FALSE(ParseKeyStroke("Ctrl+").has_value());
  EXPECT_FALSE(ParseKeyStroke("Hyper+A").has_value());
  EXPECT_FALSE(ParseKeyStroke("nonsense").has_value());
  const std::optional<ClickModifiers> mods = ParseClickModifiers("Shift+Right");
  ASSERT_TRUE(mods.has_value());
  EXPECT_TRUE(mods->shift && mods->right);
  EXPECT_FALSE(mods->control || mods->alt);
  EXPECT_FALSE(ParseClickModifiers("Shift+Middle").has_value());
}

TEST(ScriptWords, MenuStepsMatchTheTextLessAmpersandsAndAccelerator) {
  // The tab and the accelerator behind it are cut off. A single ampersand is dropped, a doubled
  // one stands for one literal ampersand.
  EXPECT_EQ(MenuItemText("&Undo New Scene\tCtrl+Z"), "Undo New Scene");
  EXPECT_EQ(MenuItemText("Save && &Close"), "Save & Close");
  EXPECT_TRUE(MenuStepMatches("Undo New Scene", "Undo"));
  EXPECT_TRUE(MenuStepMatches("Open...", "Open..."));
  // Undo matches Undo New Scene because a blank follows it; a further letter or the dots of
  // Open... do not end the step.
  EXPECT_FALSE(MenuStepMatches("Undone", "Undo"));
  EXPECT_FALSE(MenuStepMatches("Open...", "Open"));
  EXPECT_EQ(SplitPath("File>Open..."), (std::vector<std::string>{"File", "Open..."}));
  EXPECT_EQ(SplitPath("bar:Output/#2020", '/'), (std::vector<std::string>{"bar:Output", "#2020"}));
}

TEST(ScriptWords, DumpTextsAreQuotedAndEscaped) {
  EXPECT_EQ(QuoteForDump("a \"b\" \\ c\nd"), "\"a \\\"b\\\" \\\\ c\\nd\"");
  EXPECT_EQ(QuoteForDump(""), "\"\"");
}

TEST(ScriptDumps, EveryKindOfTheShellIsRegisteredAndALaterOneJoins) {
  RegisterStudioDumps();
  // Taken before test-kind is registered, so the last check can expect exactly one more.
  const std::vector<std::string> kinds = DumpKinds();
  for (const char* kind : {"output", "properties", "selection", "tree", "undo", "windows", "world", "zoom"})
    EXPECT_NE(FindDump(kind), nullptr) << kind;
  EXPECT_EQ(FindDump("nothing"), nullptr);
  RegisterDump("test-kind", [](const std::vector<std::string>& arguments, std::ostream& out, std::string&) {
    out << arguments.size() << "\n";
    return true;
  });
  ASSERT_NE(FindDump("test-kind"), nullptr);
  std::ostringstream out;
  std::string error;
  EXPECT_TRUE((*FindDump("test-kind"))({"a", "b"}, out, error));
  EXPECT_EQ(out.str(), "2\n");
  EXPECT_EQ(DumpKinds().size(), kinds.size() + 1);
}

}  // namespace KORVANE_FILE_NAMESPACE
