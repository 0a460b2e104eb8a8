/*
 * Reads language definitions from ini-style text and splits source text into coloured spans.
 * LoadFile passes a file's contents to LoadText, which builds each section into an object through
 * SetValue and then installs the finished objects in a process-wide map. Find looks names up in
 * that map without regard to ASCII case. The map is shared state and is reached only while the one
 * mutex is held; Colour needs no lock, as it reads only its own object and the text passed in.
 */
#include "platform/afx/editor/syntax_language.h"

#include <algorithm>
#include <fstream>
#include <mutex>
#include <sstream>

namespace {

std::mutex& LanguagesLock() {
  static std::mutex lock;
  return lock;
}

// Callers must hold LanguagesLock. Being a function-local static, the map is built on first use,
// so start-up order between source files does not matter.
std::map<std::string, std::unique_ptr<CSyntaxLanguage>>& Languages() {
  static std::map<std::string, std::unique_ptr<CSyntaxLanguage>> languages;
  return languages;
}

// Folds ASCII letters only, whatever the locale, and leaves the bytes of multi-byte characters
// untouched.
std::string Upper(std::string text) {
  for (char& c : text)
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  return text;
}

// Also removes the carriage return that std::getline leaves on lines ending in CR LF, as LoadFile
// reads in binary mode.
std::string Trimmed(const std::string& text) {
  const size_t first = text.find_first_not_of(" \t\r\n");
  if (first == std::string::npos) return std::string();
  const size_t last = text.find_last_not_of(" \t\r\n");
  return text.substr(first, last - first + 1);
}

// Bytes from 0x80 up count as word bytes, so an accented letter extends a word instead of
// splitting it and exposing a keyword inside.
bool IsLanguageWordByte(unsigned char c) {
  return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_' || c == '$' ||
         c == '#' || c >= 0x80;
}

// "R,G,B" with each part 0 to 255, or kDefaultColor.
COLORREF ParseColor(const std::string& value) {
  int parts[3] = {0, 0, 0};
  std::istringstream in(value);
  for (int index = 0; index < 3; ++index) {
    std::string part;
    if (!std::getline(in, part, ',')) return CSyntaxLanguage::kDefaultColor;
    part = Trimmed(part);
    // Allowing at most three digits, and nothing but digits, means std::stoi cannot throw. "255,
    // 0,16" is accepted with its blank; "256,0,0", "1,2" and "1,2,3,4" all give the default
    // colour.
    if (part.empty() || part.size() > 3 || part.find_first_not_of("0123456789") != std::string::npos)
      return CSyntaxLanguage::kDefaultColor;
    parts[index] = std::stoi(part);
    if (parts[index] > 255) return CSyntaxLanguage::kDefaultColor;
  }
  std::string rest;
  if (std::getline(in, rest) && !Trimmed(rest).empty()) return CSyntaxLanguage::kDefaultColor;
  return RGB(parts[0], parts[1], parts[2]);
}

}  // namespace

bool CSyntaxLanguage::IsKeyword(const char* word, int length) const {
  if (length <= 0) return false;
  std::string key(word, static_cast<size_t>(length));
  if (!m_caseSensitive) key = Upper(key);
  return m_keywords.count(key) != 0;
}

void CSyntaxLanguage::SetValue(const std::string& key, const std::string& value) {
  const std::string name = Upper(key);
  if (name == "KEYWORDS") {
    std::string words = value;
    std::replace(words.begin(), words.end(), ',', ' ');
    std::istringstream in(words);
    // Adds to the set, so repeated lines accumulate and duplicates collapse. Words are folded here
    // in the same way as IsKeyword folds the word it looks up.
    for (std::string word; in >> word;) m_keywords.insert(m_caseSensitive ? word : Upper(word));
  } else if (name == "CASESENSITIVE") {
    m_caseSensitive = value == "1";
  } else if (name == "KEYWORDCOLOR") {
    m_colors[static_cast<int>(KeSyntaxKind::Keyword)] = ParseColor(value);
  } else if (name == "STRINGCOLOR") {
    m_colors[static_cast<int>(KeSyntaxKind::String)] = ParseColor(value);
  } else if (name == "COMMENTCOLOR") {
    m_colors[static_cast<int>(KeSyntaxKind::Comment)] = ParseColor(value);
  } else if (name == "STRINGDELIMITERS") {
    m_stringDelimiters = value;
  } else if (name == "IDENTIFIERDELIMITERS") {
    // A list of odd length is dropped whole: Colour reads the character after each opening one and
    // relies on the pairs being complete.
    m_identifierDelimiters = value.size() % 2 == 0 ? value : std::string();
  } else if (name == "LINECOMMENT") {
    m_lineComment = value;
  } else if (name == "BLOCKCOMMENTSTART") {
    m_blockStart = value;
  } else if (name == "BLOCKCOMMENTEND") {
    m_blockEnd = value;
  }
}

bool CSyntaxLanguage::StartsWith(const char* text, int length, int at, const std::string& what) const {
  const int size = static_cast<int>(what.size());
  // An empty marker never matches, so a language without a comment form simply leaves it unset.
  // The length test comes first and keeps the comparison within the text.
  return size > 0 && at + size <= length && std::equal(what.begin(), what.end(), text + at);
}

// Scans once from left to right, and the order of the tests decides what wins: comments, then
// literals, quoted names and words. Spans come out sorted and without overlaps, which the view's
// binary search needs. Pass the whole text rather than single lines, because block comments and
// literals can cross line ends.
std::vector<CSyntaxSpan> CSyntaxLanguage::Colour(const char* text, int length) const {
  std::vector<CSyntaxSpan> spans;
  int at = 0;
  while (at < length) {
    const unsigned char c = static_cast<unsigned char>(text[at]);
    if (StartsWith(text, length, at, m_lineComment)) {
      int end = at;
      while (end < length && text[end] != '\n') ++end;
      // Leaves the carriage return of a CR LF line end out of the comment.
      if (end > at && text[end - 1] == '\r') --end;
      spans.push_back({at, end, KeSyntaxKind::Comment});
      at = std::max(end, at + 1);
      continue;
    }
    // A block start without a configured end is treated as ordinary text, since searching for an
    // empty end would match at once.
    if (StartsWith(text, length, at, m_blockStart) && !m_blockEnd.empty()) {
      const std::string_view rest(text + at + m_blockStart.size(), static_cast<size_t>(length - at) - m_blockStart.size());
      const size_t close = rest.find(m_blockEnd);
      const int end = close == std::string_view::npos
                          ? length
                          : at + static_cast<int>(m_blockStart.size() + close + m_blockEnd.size());
      spans.push_back({at, end, KeSyntaxKind::Comment});
      at = end;
      continue;
    }
    if (c != 0 && m_stringDelimiters.find(static_cast<char>(c)) != std::string::npos) {
      // A doubled delimiter stays inside the literal.
      int end = at + 1;
      while (end < length) {
        if (text[end] == static_cast<char>(c)) {
          // Steps over both characters of a doubled delimiter. In 'it''s' the pair at 3 and 4 is
          // skipped and the quote at 6 closes the literal, giving the span 0 to 7.
          if (end + 1 < length && text[end + 1] == static_cast<char>(c)) {
            end += 2;
            continue;
          }
          ++end;
          break;
        }
        ++end;
      }
      spans.push_back({at, end, KeSyntaxKind::String});
      at = end;
      continue;
    }
    // Only characters at even positions open a name; the closing one follows at the next position.
    // No span is added, but the scan jumps past the name so that nothing inside it is taken for a
    // keyword or comment.
    if (const size_t pair = c != 0 ? m_identifierDelimiters.find(static_cast<char>(c)) : std::string::npos;
        pair != std::string::npos && pair % 2 == 0) {
      const char close = m_identifierDelimiters[pair + 1];
      int end = at + 1;
      while (end < length && text[end] != close) ++end;
      at = std::min(length, end + 1);
      continue;
    }
    if (IsLanguageWordByte(c)) {
      // Takes the whole word before looking it up, so a keyword at the start of a longer word does
      // not match.
      int end = at;
      while (end < length && IsLanguageWordByte(static_cast<unsigned char>(text[end]))) ++end;
      // A parameter marker's name or a number is no keyword.
      const bool marker = at > 0 && (text[at - 1] == ':' || text[at - 1] == '@');
      if (!marker && !(c >= '0' && c <= '9') && IsKeyword(text + at, end - at))
        spans.push_back({at, end, KeSyntaxKind::Keyword});
      at = end;
      continue;
    }
    ++at;
  }
  return spans;
}

// Parsing runs without the lock, which is taken only to install the results. A section replaces an
// earlier language of the same name completely; their keys are not merged. If a name occurs twice
// in one text, the later section wins.
void CSyntaxLanguage::LoadText(const std::string& text) {
  std::vector<std::unique_ptr<CSyntaxLanguage>> read;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) {
    line = Trimmed(line);
    if (line.empty() || line[0] == ';') continue;
    if (line[0] == '[') {
      const size_t close = line.find(']');
      const std::string name = close == std::string::npos ? std::string() : Trimmed(line.substr(1, close - 1));
      if (name.empty()) {
        // The null entry also stops those keys from being added to the section before.
        read.push_back(nullptr);  // a damaged header: its keys are skipped
        continue;
      }
      read.push_back(std::make_unique<CSyntaxLanguage>(CString(name.c_str())));
      continue;
    }
    // Splits at the first equals sign only, so a value may contain others.
    const size_t equals = line.find('=');
    if (equals == std::string::npos || read.empty() || read.back() == nullptr) continue;
    read.back()->SetValue(Trimmed(line.substr(0, equals)), Trimmed(line.substr(equals + 1)));
  }
  std::lock_guard<std::mutex> hold(LanguagesLock());
  for (auto& language : read)
    if (language != nullptr) {
      const std::string key = Upper(std::string(language->GetName().GetString()));
      // A language replaced stays alive: editors may still point to it.
      static std::vector<std::unique_ptr<CSyntaxLanguage>> retired;
      if (auto& slot = Languages()[key]; slot != nullptr) retired.push_back(std::move(slot));
      Languages()[key] = std::move(language);
    }
}

// An empty file counts as read: the result is true and no language changes.
bool CSyntaxLanguage::LoadFile(const char* path) {
  std::ifstream file(path, std::ios::binary);
  if (!file) return false;
  std::ostringstream text;
  text << file.rdbuf();
  if (file.bad()) return false;
  LoadText(text.str());
  return true;
}

// The pointer stays valid after the lock is released, even if the language is later replaced, but
// it then still shows the old settings; a new lookup is needed to get the replacement.
const CSyntaxLanguage* CSyntaxLanguage::Find(const CString& name) {
  std::lock_guard<std::mutex> hold(LanguagesLock());
  auto found = Languages().find(Upper(std::string(name.GetString())));
  return found != Languages().end() ? found->second.get() : nullptr;
}

void CSyntaxLanguage::RemoveAll() {
  std::lock_guard<std::mutex> hold(LanguagesLock());
  Languages().clear();  // tests only: no editor holds one then
}
