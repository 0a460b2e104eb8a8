#include "tools/krc/raw_data.h"

#include <string>

#include "tools/krc/expression.h"
#include "tools/krc/resource_bytes.h"
#include "tools/krc/statement_syntax.h"

namespace krc {

namespace {

// A number spelled with an L suffix ("2L", "0x10l") is a 32-bit item.
bool IsLongNumber(const Token& token) {
  if (token.kind != TokenKind::Number) return false;
  for (auto it = token.text.rbegin(); it != token.text.rend(); ++it) {
    if (*it == 'L' || *it == 'l') return true;
    if (*it != 'U' && *it != 'u') return false;
  }
  return false;
}

}  // namespace

std::vector<uint8_t> ParseRawData(TokenStream& tokens, const char* statement) {
  while (!tokens.AtEnd() && IsMemoryFlag(tokens.Peek())) tokens.Next("a memory flag");
  Token begin = tokens.Next("BEGIN");
  if (!IsBegin(begin))
    throw CompileError(begin.where, std::string("expected BEGIN after ") + statement + " but found " + begin.Describe());
  ResourceBytes bytes;
  while (true) {
    if (tokens.AtEnd()) throw CompileError(tokens.Where(), std::string(statement) + " has no END");
    const Token& next = tokens.Peek();
    if (IsEnd(next)) {
      tokens.Next("END");
      return bytes.Take();
    }
    if (next.IsPunctuation(',')) {
      tokens.Next("','");
      continue;
    }
    if (next.kind == TokenKind::String) {
      const std::string text = tokens.Next("a string").text;
      for (char c : text) bytes.U8(static_cast<uint8_t>(c));
      continue;
    }
    const bool isLong = IsLongNumber(next);
    const SourceLocation where = next.where;
    const uint32_t value = ReadExpression(tokens);
    if (isLong) {
      bytes.U32(value);
    } else {
      if (value > 0xFFFF && value < 0xFFFF8000u)
        throw CompileError(where, "the item " + std::to_string(value) + " does not fit in 16 bits (write it with L)");
      bytes.U16(static_cast<uint16_t>(value));
    }
  }
}

}  // namespace krc
