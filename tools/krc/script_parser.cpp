#include "tools/krc/script_parser.h"

#include <string>

#include "platform/kernel/resource_format.h"
#include "tools/krc/accelerator_parser.h"
#include "tools/krc/dialog_parser.h"
#include "tools/krc/expression.h"
#include "tools/krc/menu_parser.h"
#include "tools/krc/raw_data.h"
#include "tools/krc/statement_syntax.h"
#include "tools/krc/version_parser.h"

namespace krc {
namespace {

// Scripts carry no LANGUAGE statement yet, so every resource is language neutral.
constexpr uint16_t kNeutralLanguage = 0;

bool IsDialogKeyword(const Token* token) {
  return token != nullptr && (token->IsKeyword("DIALOG") || token->IsKeyword("DIALOGEX"));
}

// The resource statements other than dialogs: `id KEYWORD ...`.
bool IsResourceKeyword(const Token* token) {
  if (token == nullptr) return false;
  for (const char* keyword :
       {"MENU", "MENUEX", "ACCELERATORS", "TOOLBAR", "BITMAP", "ICON", "CURSOR", "VERSIONINFO", "DLGINIT", "REGISTRY",
        "TYPELIB", "AVI"})
    if (token->IsKeyword(keyword)) return true;
  return false;
}

constexpr uint16_t kMenuType = 4;
constexpr uint16_t kAcceleratorType = 9;
constexpr uint16_t kVersionType = 16;
// The class library's types of dialog initialisation records and of tool
// bar descriptions.
constexpr uint16_t kDlgInitType = 240;
constexpr uint16_t kToolBarType = 241;

}  // namespace

ResourceTable ScriptParser::Parse() {
  while (!tokens_.AtEnd()) {
    const Token& first = tokens_.Peek();
    if (first.IsKeyword("STRINGTABLE")) {
      StringTableStatement();
      continue;
    }
    if (IsDialogKeyword(tokens_.PeekSecond())) {
      DialogStatement();
      continue;
    }
    if (IsResourceKeyword(tokens_.PeekSecond())) {
      ResourceStatement();
      continue;
    }
    Token statement = tokens_.Next("a statement");
    // Resources are declared as `name TYPE ...`: when a type follows, it is the unknown part.
    if (statement.kind != TokenKind::String && statement.kind != TokenKind::Punctuation && !tokens_.AtEnd() &&
        tokens_.Peek().kind == TokenKind::Identifier && tokens_.Peek().where.line == statement.where.line)
      throw CompileError(tokens_.Peek().where, "unknown resource type " + tokens_.Peek().Describe());
    throw CompileError(statement.where, "unknown statement " + statement.Describe());
  }
  strings_.AddTo(table_, kNeutralLanguage);
  return std::move(table_);
}

void ScriptParser::DialogStatement() {
  SourceLocation where = tokens_.Where();
  uint32_t id = ReadExpression(tokens_);
  if (id > 0xFFFF)
    throw CompileError(where, "dialog id " + std::to_string(static_cast<int32_t>(id)) + " is out of range (0 to 65535)");
  Token keyword = tokens_.Next("DIALOG");
  if (!IsDialogKeyword(&keyword)) throw CompileError(keyword.where, "expected DIALOG but found " + keyword.Describe());
  DialogResource dialog = DialogParser(tokens_).Parse(keyword);
  table_.Add(korvane::resource_format::kDialogType, static_cast<uint16_t>(id), kNeutralLanguage,
             WriteDialogTemplate(dialog), where);
}

void ScriptParser::ResourceStatement() {
  SourceLocation where = tokens_.Where();
  uint32_t id = ReadExpression(tokens_);
  if (id > 0xFFFF)
    throw CompileError(where, "resource id " + std::to_string(static_cast<int32_t>(id)) + " is out of range (0 to 65535)");
  auto name = static_cast<uint16_t>(id);
  Token keyword = tokens_.Next("a resource type");
  if (keyword.IsKeyword("MENU") || keyword.IsKeyword("MENUEX")) {
    table_.Add(kMenuType, name, kNeutralLanguage, ParseMenu(tokens_, keyword), where);
  } else if (keyword.IsKeyword("ACCELERATORS")) {
    table_.Add(kAcceleratorType, name, kNeutralLanguage, ParseAccelerators(tokens_), where);
  } else if (keyword.IsKeyword("DLGINIT")) {
    table_.Add(kDlgInitType, name, kNeutralLanguage, ParseRawData(tokens_, "DLGINIT"), where);
  } else if (keyword.IsKeyword("TOOLBAR")) {
    table_.Add(kToolBarType, name, kNeutralLanguage, ImageResources::ToolBar(tokens_), where);
  } else if (keyword.IsKeyword("BITMAP")) {
    images_.Bitmap(tokens_, name, table_);
  } else if (keyword.IsKeyword("ICON") || keyword.IsKeyword("CURSOR")) {
    images_.Icon(tokens_, name, keyword.IsKeyword("CURSOR"), table_);
  } else if (keyword.IsKeyword("REGISTRY") || keyword.IsKeyword("TYPELIB") || keyword.IsKeyword("AVI")) {
    // Registrar scripts, type libraries and the animation controls' clips:
    // a file taken as it stands.
    images_.FileResource(tokens_, keyword.IsKeyword("REGISTRY") ? "REGISTRY" : keyword.IsKeyword("TYPELIB") ? "TYPELIB" : "AVI", name, table_);
  } else {
    table_.Add(kVersionType, name, kNeutralLanguage, ParseVersionInfo(tokens_), where);
  }
}

void ScriptParser::StringTableStatement() {
  tokens_.Next("STRINGTABLE");
  while (!tokens_.AtEnd() && IsMemoryFlag(tokens_.Peek())) tokens_.Next("a memory flag");
  Token begin = tokens_.Next("BEGIN");
  if (!IsBegin(begin)) throw CompileError(begin.where, "expected BEGIN after STRINGTABLE but found " + begin.Describe());
  while (true) {
    if (tokens_.AtEnd()) throw CompileError(tokens_.Where(), "STRINGTABLE has no END");
    if (IsEnd(tokens_.Peek())) {
      tokens_.Next("END");
      return;
    }
    StringTableEntry();
  }
}

void ScriptParser::StringTableEntry() {
  SourceLocation where = tokens_.Where();
  uint32_t id = ReadExpression(tokens_);
  if (id > 0xFFFF)
    throw CompileError(where, "string id " + std::to_string(static_cast<int32_t>(id)) + " is out of range (0 to 65535)");
  if (!tokens_.AtEnd() && tokens_.Peek().IsPunctuation(',')) tokens_.Next("','");
  if (tokens_.AtEnd() || tokens_.Peek().kind != TokenKind::String)
    throw CompileError(tokens_.Where(), "expected the quoted text of string " + std::to_string(id));
  std::string text;
  while (!tokens_.AtEnd() && tokens_.Peek().kind == TokenKind::String) text += tokens_.Next("a string").text;
  strings_.Add(static_cast<uint16_t>(id), std::move(text), where);
}

}  // namespace krc
