#include "tools/krc/version_parser.h"

#include <cctype>
#include <string>

#include "platform/kernel/version_info.h"
#include "tools/krc/expression.h"
#include "tools/krc/resource_bytes.h"
#include "tools/krc/statement_reader.h"
#include "tools/krc/statement_syntax.h"
#include "tools/krc/utf16_text.h"

namespace krc {
namespace {

constexpr uint16_t kBinary = 0;
constexpr uint16_t kText = 1;

uint32_t ReadVersionWords(TokenStream& tokens, uint32_t* low) {
  uint16_t parts[4] = {0, 0, 0, 0};
  for (int i = 0; i < 4; ++i) {
    parts[i] = ReadWord(tokens, "version number");
    if (!SkipComma(tokens)) break;
  }
  *low = static_cast<uint32_t>(parts[2]) << 16 | parts[3];
  return static_cast<uint32_t>(parts[0]) << 16 | parts[1];
}

bool HasLongSuffix(const Token& token) {
  return token.kind == TokenKind::Number && !token.text.empty() &&
         std::toupper(static_cast<unsigned char>(token.text.back())) == 'L';
}

class VersionWriter {
 public:
  explicit VersionWriter(TokenStream& tokens) : tokens_(tokens) {}

  std::vector<uint8_t> Root(const VS_FIXEDFILEINFO& fixed) {
    size_t start = Begin(u"VS_VERSION_INFO", sizeof(VS_FIXEDFILEINFO), kBinary);
    const DWORD* fields = &fixed.dwSignature;
    for (size_t i = 0; i < sizeof(VS_FIXEDFILEINFO) / sizeof(DWORD); ++i) out_.U32(fields[i]);
    Children("VERSIONINFO");
    End(start);
    return out_.Take();
  }

 private:
  // Writes the block's header and key; its length is patched by End.
  size_t Begin(const std::u16string& key, uint16_t valueLength, uint16_t type) {
    out_.AlignToDword();
    size_t start = out_.size();
    out_.U16(0);
    out_.U16(valueLength);
    out_.U16(type);
    out_.Text(key);
    out_.AlignToDword();
    return start;
  }

  void End(size_t start) {
    size_t length = out_.size() - start;
    if (length > 0xFFFF) throw CompileError(tokens_.Where(), "the version resource exceeds 64 KiB");
    out_.PatchU16(start, static_cast<uint16_t>(length));
  }

  void Children(const std::string& statement) {
    ExpectBegin(tokens_, statement);
    while (!AtBlockEnd(tokens_, statement)) {
      Token keyword = tokens_.Next("BLOCK or VALUE");
      if (keyword.IsKeyword("BLOCK")) {
        size_t start = Begin(ReadQuotedUtf16(tokens_, "block name"), 0, kText);
        Children("BLOCK");
        End(start);
      } else if (keyword.IsKeyword("VALUE")) {
        Value();
      } else {
        throw CompileError(keyword.where, "expected BLOCK or VALUE but found " + keyword.Describe());
      }
    }
  }

  void Value() {
    std::u16string key = ReadQuotedUtf16(tokens_, "value name");
    ExpectComma(tokens_);
    if (NextIsString(tokens_)) {
      SourceLocation where = tokens_.Where();
      std::string text = ReadQuoted(tokens_, "value");
      while (NextIsString(tokens_)) text += ReadQuoted(tokens_, "value");
      text = text.substr(0, text.find('\0'));
      std::optional<std::u16string> units = Utf8ToUtf16(text);
      if (!units) throw CompileError(where, "text is not UTF-8");
      if (units->size() >= 0xFFFF) throw CompileError(where, "the text is too long");
      size_t start = Begin(key, static_cast<uint16_t>(units->size() + 1), kText);
      out_.Text(*units);
      End(start);
      return;
    }
    ResourceBytes numbers;
    do {
      while (tokens_.ExpandSymbol()) {
      }
      bool wide = !tokens_.AtEnd() && HasLongSuffix(tokens_.Peek());
      uint32_t value = ReadExpression(tokens_);
      if (wide) {
        numbers.U32(value);
      } else {
        numbers.U16(static_cast<uint16_t>(value));
      }
    } while (SkipComma(tokens_));
    std::vector<uint8_t> bytes = numbers.Take();
    size_t start = Begin(key, static_cast<uint16_t>(bytes.size()), kBinary);
    out_.Append(bytes);
    End(start);
  }

  TokenStream& tokens_;
  ResourceBytes out_;
};

}  // namespace

std::vector<uint8_t> ParseVersionInfo(TokenStream& tokens) {
  VS_FIXEDFILEINFO fixed{};
  fixed.dwSignature = VS_FFI_SIGNATURE;
  fixed.dwStrucVersion = VS_FFI_STRUCVERSION;
  while (!tokens.AtEnd() && !IsBegin(tokens.Peek())) {
    Token statement = tokens.Next("a VERSIONINFO statement");
    if (statement.IsKeyword("FILEVERSION")) {
      fixed.dwFileVersionMS = ReadVersionWords(tokens, &fixed.dwFileVersionLS);
    } else if (statement.IsKeyword("PRODUCTVERSION")) {
      fixed.dwProductVersionMS = ReadVersionWords(tokens, &fixed.dwProductVersionLS);
    } else if (statement.IsKeyword("FILEFLAGSMASK")) {
      fixed.dwFileFlagsMask = ReadExpression(tokens);
    } else if (statement.IsKeyword("FILEFLAGS")) {
      fixed.dwFileFlags = ReadExpression(tokens);
    } else if (statement.IsKeyword("FILEOS")) {
      fixed.dwFileOS = ReadExpression(tokens);
    } else if (statement.IsKeyword("FILETYPE")) {
      fixed.dwFileType = ReadExpression(tokens);
    } else if (statement.IsKeyword("FILESUBTYPE")) {
      fixed.dwFileSubtype = ReadExpression(tokens);
    } else {
      throw CompileError(statement.where, "unknown VERSIONINFO statement " + statement.Describe());
    }
  }
  return VersionWriter(tokens).Root(fixed);
}

}  // namespace krc
