#include "tools/krc/preprocessor.h"

#include <cctype>
#include <fstream>
#include <sstream>

#include "tools/krc/expression.h"
#include "tools/krc/lexer.h"
#include "tools/krc/token_stream.h"

namespace krc {
namespace {

// Deeper nesting than this can only come from a file that includes itself.
constexpr int kMaxIncludeDepth = 32;

std::string Trim(const std::string& text) {
  size_t begin = 0;
  size_t end = text.size();
  while (begin < end && std::isspace(static_cast<unsigned char>(text[begin]))) ++begin;
  while (end > begin && std::isspace(static_cast<unsigned char>(text[end - 1]))) --end;
  return text.substr(begin, end - begin);
}

bool IsHeader(const std::filesystem::path& path) {
  std::string extension = path.extension().string();
  for (char& c : extension) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return extension == ".h" || extension == ".c";
}

bool ReadWholeFile(const std::filesystem::path& path, std::string& text) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return false;
  std::ostringstream buffer;
  buffer << in.rdbuf();
  text = buffer.str();
  if (text.compare(0, 3, "\xEF\xBB\xBF") == 0) text.erase(0, 3);  // UTF-8 byte order mark
  return true;
}

// The directive name and its argument, from a line that begins with '#'.
void SplitDirective(const std::string& line, std::string& name, std::string& argument) {
  size_t pos = line.find('#') + 1;
  while (pos < line.size() && std::isspace(static_cast<unsigned char>(line[pos]))) ++pos;
  size_t start = pos;
  while (pos < line.size() && std::isalpha(static_cast<unsigned char>(line[pos]))) ++pos;
  name = line.substr(start, pos - start);
  argument = Trim(line.substr(pos));
}

bool IsIdentifier(const std::string& text) {
  if (text.empty() || std::isdigit(static_cast<unsigned char>(text[0]))) return false;
  for (char c : text)
    if (!std::isalnum(static_cast<unsigned char>(c)) && c != '_') return false;
  return true;
}

}  // namespace

std::vector<Token> Preprocessor::Run(const std::filesystem::path& script) {
  tokens_.clear();
  filesRead_.clear();
  ReadFile(script, nullptr, 0);
  return std::move(tokens_);
}

void Preprocessor::ReadFile(const std::filesystem::path& path, const SourceLocation* includedFrom, int depth) {
  std::string text;
  if (!ReadWholeFile(path, text)) {
    if (includedFrom != nullptr) throw CompileError(*includedFrom, "cannot open include file '" + path.string() + "'");
    throw std::runtime_error("cannot open script '" + path.string() + "'");
  }
  filesRead_.push_back(path);
  const std::string file = path.string();
  const bool directivesOnly = IsHeader(path);
  text = StripComments(text, file);

  std::vector<Conditional> conditionals;
  std::istringstream lines(text);
  std::string line;
  SourceLocation where{file, 0};
  while (std::getline(lines, line)) {
    ++where.line;
    std::string trimmed = Trim(line);
    if (!trimmed.empty() && trimmed[0] == '#') {
      Directive(trimmed, where, path, conditionals, depth);
    } else if (!directivesOnly && (conditionals.empty() || conditionals.back().active)) {
      for (Token& token : LexLine(line, where)) tokens_.push_back(std::move(token));
    }
  }
  if (!conditionals.empty()) throw CompileError(conditionals.back().where, "conditional has no #endif");
}

void Preprocessor::Directive(const std::string& line, const SourceLocation& where, const std::filesystem::path& path,
                             std::vector<Conditional>& conditionals, int depth) {
  std::string name;
  std::string argument;
  SplitDirective(line, name, argument);
  const bool active = conditionals.empty() || conditionals.back().active;

  if (name == "ifdef" || name == "ifndef" || name == "if") {
    // Inside an inactive block only the nesting counts.
    bool holds = active && Condition(name, argument, where);
    conditionals.push_back({where, active, holds, false});
  } else if (name == "else") {
    if (conditionals.empty() || conditionals.back().sawElse) throw CompileError(where, "#else without #if");
    Conditional& block = conditionals.back();
    block.active = block.enclosingActive && !block.active;
    block.sawElse = true;
  } else if (name == "endif") {
    if (conditionals.empty()) throw CompileError(where, "#endif without #if");
    conditionals.pop_back();
  } else if (!active) {
    // Directives of inactive blocks are skipped unread.
  } else if (name == "include") {
    Include(argument, where, path, depth);
  } else if (name == "define") {
    Define(argument, where);
  } else if (name == "pragma" && argument == "once") {
    // A header shared with C++: its symbols may be defined again with the
    // same value, so reading it twice does no harm.
  } else {
    throw CompileError(where, "unknown directive '#" + name + "'");
  }
}

bool Preprocessor::Condition(const std::string& directive, const std::string& argument, const SourceLocation& where) {
  if (directive == "if") {
    TokenStream tokens(LexLine(argument, where), symbols_, where);
    uint32_t value = ReadExpression(tokens);
    if (!tokens.AtEnd()) throw CompileError(where, "unexpected " + tokens.Peek().Describe() + " after the #if expression");
    return value != 0;
  }
  if (!IsIdentifier(argument)) throw CompileError(where, "#" + directive + " needs one symbol name");
  bool defined = symbols_.Find(argument) != nullptr;
  return directive == "ifdef" ? defined : !defined;
}

void Preprocessor::Include(const std::string& argument, const SourceLocation& where,
                           const std::filesystem::path& path, int depth) {
  // The name is taken as written: a backslash in it separates folders, as in
  // scripts written on other systems, and is no escape.
  if (argument.size() < 2 || argument.front() != '"' || argument.find('"', 1) != argument.size() - 1)
    throw CompileError(where, "#include needs a file name in double quotes");
  std::string name = argument.substr(1, argument.size() - 2);
  for (char& c : name)
    if (c == '\\') c = '/';
  if (depth + 1 >= kMaxIncludeDepth) throw CompileError(where, "#include nested too deeply (does a file include itself?)");
  ReadFile(path.parent_path() / name, &where, depth + 1);
}

void Preprocessor::Define(const std::string& argument, const SourceLocation& where) {
  size_t end = 0;
  while (end < argument.size() && (std::isalnum(static_cast<unsigned char>(argument[end])) || argument[end] == '_'))
    ++end;
  std::string name = argument.substr(0, end);
  if (!IsIdentifier(name)) throw CompileError(where, "#define needs a symbol name");
  if (end < argument.size() && argument[end] == '(')
    throw CompileError(where, "symbol '" + name + "' has parameters; only plain symbols are supported");
  symbols_.Define(name, Trim(argument.substr(end)), where);
}

}  // namespace krc
