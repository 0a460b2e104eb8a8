// The words of a studio script line (see script_runner.h for the language):
// words split at blanks and tabs; a word in double quotes is taken as it
// stands between them, blanks included ("bar:Object Inspector/#7155"). The
// last argument of some lines is the rest of the line as written instead.
// Also the parts of the line kinds that need no window: key names, the
// modifier lists of clicks, menu paths and item texts.
#pragma once

#include <optional>
#include <string>
#include <vector>

namespace korvane::studio::script {

// A word and where the rest of the line after it begins.
struct Word {
  std::string text;
  size_t end;  // the position after the word (after its closing quote)
};

// The words of the line from `from`.
std::vector<Word> SplitWords(const std::string& line, size_t from = 0);
// The text after the word that ends at `end`, the blanks between left out;
// everything else (quotes, trailing blanks) as written.
std::string RestOfLine(const std::string& line, size_t end);

// A key with the modifiers held while it is pressed.
struct KeyStroke {
  unsigned virtualKey = 0;
  bool shift = false;
  bool control = false;
  bool alt = false;
};
// "Ctrl+Shift+Z", "Return", "Page_Down", "a": the modifiers (Shift, Ctrl or
// Control, Alt, any case) joined by "+" before an X key name (a letter names
// its key in either case: "Ctrl+Z" holds no shift); nullopt when a part
// names no key.
std::optional<KeyStroke> ParseKeyStroke(const std::string& text);

// The modifiers of a click or drag: Shift, Ctrl, Alt and Right (the right
// button) joined by "+"; nullopt for another word.
struct ClickModifiers {
  bool shift = false;
  bool control = false;
  bool alt = false;
  bool right = false;
};
std::optional<ClickModifiers> ParseClickModifiers(const std::string& text);

// A menu item's text as a step of a menu path matches it: without "&"
// ("&&" stays "&") and without what follows a tab (the accelerator).
std::string MenuItemText(const std::string& text);
// Whether the step names the item: the item's text equals it, or begins
// with it and a blank ("Undo" names "Undo New Scene").
bool MenuStepMatches(const std::string& itemText, const std::string& step);
// The steps of a path joined by ">".
std::vector<std::string> SplitPath(const std::string& path, char separator = '>');

// A text quoted for a dump: within double quotes, with "\" and the quote
// escaped by "\" and line breaks written "\n".
std::string QuoteForDump(const std::string& text);

}  // namespace korvane::studio::script
