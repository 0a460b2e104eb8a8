/*
 * Cuts script lines into words and turns single words into key strokes, click modifiers, menu
 * steps and dump text. SplitWords records where each word ends, so that RestOfLine can hand over
 * the remainder as written. SplitPath is the shared cutter: the key and click parsers call it with
 * "+". Text that names no key or modifier comes back as nullopt.
 */
#include "client/korbench/app/script_words.h"

#include <cctype>

#include "platform/user/synthetic_input.h"

namespace korvane::studio::script {
namespace {

bool IsBlank(char c) { return c == ' ' || c == '\t'; }

std::string Lower(std::string text) {
  // The cast keeps bytes above 127 from reaching tolower as negative values, for which its
  // behaviour is undefined.
  for (char& c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return text;
}

}  // namespace

std::vector<Word> SplitWords(const std::string& line, size_t from) {
  std::vector<Word> words;
  size_t at = from;
  while (at < line.size()) {
    if (IsBlank(line[at])) {
      ++at;
      continue;
    }
    if (line[at] == '"') {
      const size_t close = line.find('"', at + 1);
      // An unclosed quote takes the rest of the line as its word, and RestOfLine then finds
      // nothing after it.
      if (close == std::string::npos) {
        words.push_back({line.substr(at + 1), line.size()});
        break;
      }
      // In `click "a b" x` the quotes stand at 6 and 10, so the word is `a b` and its end is 11.
      words.push_back({line.substr(at + 1, close - at - 1), close + 1});
      at = close + 1;
      continue;
    }
    // A quote inside a plain word has no special meaning: `bar:"x y"` gives `bar:"x` and `y"`.
    size_t end = at;
    while (end < line.size() && !IsBlank(line[end])) ++end;
    words.push_back({line.substr(at, end - at), end});
    at = end;
  }
  return words;
}

std::string RestOfLine(const std::string& line, size_t end) {
  size_t at = end;
  while (at < line.size() && IsBlank(line[at])) ++at;
  return line.substr(at);
}

std::optional<KeyStroke> ParseKeyStroke(const std::string& text) {
  KeyStroke stroke;
  std::vector<std::string> parts = SplitPath(text, '+');
  // "Ctrl++" names the plus key.
  if (text.size() >= 2 && text.compare(text.size() - 2, 2, "++") == 0) {
    // "Ctrl++" leaves "Ctrl" here. A bare "++" leaves one empty part, which the modifier loop
    // refuses.
    parts = SplitPath(text.substr(0, text.size() - 2), '+');
    parts.push_back("plus");
  }
  if (parts.empty() || parts.back().empty()) return std::nullopt;
  for (size_t index = 0; index + 1 < parts.size(); ++index) {
    const std::string modifier = Lower(parts[index]);
    if (modifier == "shift") {
      stroke.shift = true;
    } else if (modifier == "ctrl" || modifier == "control") {
      stroke.control = true;
    } else if (modifier == "alt") {
      stroke.alt = true;
    } else {
      return std::nullopt;
    }
  }
  stroke.virtualKey = korvane::synthetic::VirtualKeyOfName(parts.back());
  if (stroke.virtualKey == 0) return std::nullopt;
  // A letter names its key in either case ("Ctrl+Z" is Ctrl and Z, without
  // shift); shift is named where it is meant.
  return stroke;
}

std::optional<ClickModifiers> ParseClickModifiers(const std::string& text) {
  ClickModifiers modifiers;
  // Empty text still yields one empty part, so it gives nullopt and not an empty set of modifiers.
  for (const std::string& part : SplitPath(text, '+')) {
    const std::string name = Lower(part);
    if (name == "shift") {
      modifiers.shift = true;
    } else if (name == "ctrl" || name == "control") {
      modifiers.control = true;
    } else if (name == "alt") {
      modifiers.alt = true;
    } else if (name == "right") {
      modifiers.right = true;
    } else {
      return std::nullopt;
    }
  }
  return modifiers;
}

std::string MenuItemText(const std::string& text) {
  std::string shown;
  for (size_t at = 0; at < text.size(); ++at) {
    if (text[at] == '\t') break;
    if (text[at] == '&') {
      // "A && B" becomes "A & B", while "&Undo" becomes "Undo".
      if (at + 1 < text.size() && text[at + 1] == '&') {
        shown += '&';
        ++at;
      }
      continue;
    }
    shown += text[at];
  }
  return shown;
}

bool MenuStepMatches(const std::string& itemText, const std::string& step) {
  const std::string shown = MenuItemText(itemText);
  if (shown == step) return true;
  // The strict size test keeps the index of the blank within the text. "Undo" does not match
  // "Undone", and an empty step matches only an empty item text.
  return !step.empty() && shown.size() > step.size() && shown.compare(0, step.size(), step) == 0 &&
         shown[step.size()] == ' ';
}

std::vector<std::string> SplitPath(const std::string& path, char separator) {
  std::vector<std::string> steps;
  size_t start = 0;
  for (;;) {
    const size_t at = path.find(separator, start);
    // Empty steps are kept: "a>>b" gives "a", "" and "b". ParseKeyStroke relies on this to refuse
    // "Ctrl+".
    steps.push_back(path.substr(start, at == std::string::npos ? std::string::npos : at - start));
    if (at == std::string::npos) break;
    start = at + 1;
  }
  return steps;
}

std::string QuoteForDump(const std::string& text) {
  std::string quoted = "\"";
  for (const char c : text) {
    if (c == '\\' || c == '"') {
      quoted += '\\';
      quoted += c;
    } else if (c == '\n') {
      quoted += "\\n";
    } else if (c == '\r') {
      // Carriage returns are dropped, so a CR LF pair is written as one "\n".
      continue;
    } else {
      quoted += c;
    }
  }
  return quoted + "\"";
}

}  // namespace korvane::studio::script
