#include "tools/krc/statement_reader.h"

#include "tools/krc/expression.h"
#include "tools/krc/statement_syntax.h"
#include "tools/krc/utf16_text.h"

namespace krc {

void ExpectComma(TokenStream& tokens) {
  Token comma = tokens.Next("','");
  if (!comma.IsPunctuation(',')) throw CompileError(comma.where, "expected ',' but found " + comma.Describe());
}

bool SkipComma(TokenStream& tokens) {
  if (tokens.AtEnd() || !tokens.Peek().IsPunctuation(',')) return false;
  tokens.Next("','");
  return true;
}

uint16_t ReadWord(TokenStream& tokens, const char* what) {
  SourceLocation where = tokens.Where();
  uint32_t value = ReadExpression(tokens);
  if (value > 0xFFFF)
    throw CompileError(where, std::string(what) + " " + std::to_string(static_cast<int32_t>(value)) +
                                  " is out of range (0 to 65535)");
  return static_cast<uint16_t>(value);
}

std::string ReadQuoted(TokenStream& tokens, const char* what) {
  Token text = tokens.Next("a quoted text");
  if (text.kind != TokenKind::String)
    throw CompileError(text.where, std::string("expected the quoted ") + what + " but found " + text.Describe());
  return text.text;
}

std::u16string ReadQuotedUtf16(TokenStream& tokens, const char* what) {
  SourceLocation where = tokens.Where();
  std::optional<std::u16string> units = Utf8ToUtf16(ReadQuoted(tokens, what));
  if (!units) throw CompileError(where, "text is not UTF-8");
  return *units;
}

bool NextIsString(const TokenStream& tokens) { return !tokens.AtEnd() && tokens.Peek().kind == TokenKind::String; }

void ExpectBegin(TokenStream& tokens, const std::string& statement) {
  Token begin = tokens.Next("BEGIN");
  if (!IsBegin(begin)) throw CompileError(begin.where, "expected BEGIN after " + statement + " but found " + begin.Describe());
}

bool AtBlockEnd(TokenStream& tokens, const std::string& statement) {
  if (tokens.AtEnd()) throw CompileError(tokens.Where(), statement + " has no END");
  if (!IsEnd(tokens.Peek())) return false;
  tokens.Next("END");
  return true;
}

void SkipMemoryFlags(TokenStream& tokens) {
  while (!tokens.AtEnd() && IsMemoryFlag(tokens.Peek())) tokens.Next("a memory flag");
}

}  // namespace krc
