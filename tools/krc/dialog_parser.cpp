#include "tools/krc/dialog_parser.h"

#include <cctype>
#include <string>

#include "platform/user/controls.h"
#include "platform/user/dialog.h"
#include "platform/user/window.h"
#include "tools/krc/control_statements.h"
#include "tools/krc/expression.h"
#include "tools/krc/statement_reader.h"
#include "tools/krc/statement_syntax.h"
#include "tools/krc/utf16_text.h"

namespace krc {
namespace {

constexpr uint32_t kDefaultDialogStyle = WS_POPUP | WS_BORDER | WS_SYSMENU;
constexpr uint32_t kControlStyle = WS_CHILD | WS_VISIBLE;
// The weight and character set of a DIALOGEX font that does not name them.
constexpr uint16_t kNormalWeight = 400;
constexpr uint8_t kDefaultCharset = 1;

std::string Signed(uint32_t value) { return std::to_string(static_cast<int32_t>(value)); }

std::string UpperCase(std::string text) {
  for (char& c : text) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return text;
}

}  // namespace

DialogResource DialogParser::Parse(const Token& keyword) {
  DialogResource dialog;
  extended_ = keyword.IsKeyword("DIALOGEX");
  keyword_ = keyword.text;
  dialog.extended = extended_;
  while (!tokens_.AtEnd() && IsMemoryFlag(tokens_.Peek())) tokens_.Next("a memory flag");
  dialog.x = Coordinate();
  Comma();
  dialog.y = Coordinate();
  Comma();
  dialog.cx = Coordinate();
  Comma();
  dialog.cy = Coordinate();
  if (OptionalComma()) dialog.helpId = HelpId();
  OptionalStatements(dialog);

  Token begin = tokens_.Next("BEGIN");
  if (!IsBegin(begin)) throw CompileError(begin.where, "unknown dialog statement " + begin.Describe());
  while (true) {
    if (tokens_.AtEnd()) throw CompileError(tokens_.Where(), keyword_ + " has no END");
    if (IsEnd(tokens_.Peek())) {
      tokens_.Next("END");
      break;
    }
    if (dialog.controls.size() == 0xFFFF) throw CompileError(tokens_.Where(), "a dialog holds at most 65535 controls");
    dialog.controls.push_back(Control());
  }
  return dialog;
}

void DialogParser::OptionalStatements(DialogResource& dialog) {
  bool hasStyle = false;
  bool hasCaption = false;
  while (!tokens_.AtEnd() && !IsBegin(tokens_.Peek())) {
    const Token& statement = tokens_.Peek();
    if (statement.IsKeyword("STYLE")) {
      tokens_.Next("STYLE");
      dialog.style = ReadStyleExpression(tokens_, 0);
      hasStyle = true;
    } else if (statement.IsKeyword("EXSTYLE")) {
      tokens_.Next("EXSTYLE");
      dialog.exStyle = ReadStyleExpression(tokens_, 0);
    } else if (statement.IsKeyword("CAPTION")) {
      tokens_.Next("CAPTION");
      dialog.caption = QuotedText("caption");
      hasCaption = true;
    } else if (statement.IsKeyword("CLASS")) {
      tokens_.Next("CLASS");
      dialog.className = ResourceName("class");
    } else if (statement.IsKeyword("MENU")) {
      tokens_.Next("MENU");
      dialog.menu = ResourceName("menu");
    } else if (statement.IsKeyword("FONT")) {
      tokens_.Next("FONT");
      Font(dialog);
    } else {
      throw CompileError(statement.where, "unknown dialog statement " + statement.Describe());
    }
  }
  if (!hasStyle) dialog.style = kDefaultDialogStyle;
  if (hasCaption) dialog.style |= WS_CAPTION;
  if (!dialog.faceName.empty()) dialog.style |= DS_SETFONT;
}

void DialogParser::Font(DialogResource& dialog) {
  dialog.pointSize = Word("font size");
  Comma();
  SourceLocation where = tokens_.Where();
  dialog.faceName = QuotedText("font name");
  if (dialog.faceName.empty()) throw CompileError(where, "the font needs a name");
  dialog.weight = kNormalWeight;
  dialog.charset = kDefaultCharset;
  if (!OptionalComma()) return;
  if (!extended_) throw CompileError(tokens_.Where(), "font weight, italic and character set need DIALOGEX");
  dialog.weight = Word("font weight");
  if (!OptionalComma()) return;
  dialog.italic = ReadExpression(tokens_) != 0 ? 1 : 0;
  if (!OptionalComma()) return;
  SourceLocation charsetWhere = tokens_.Where();
  uint32_t charset = ReadExpression(tokens_);
  if (charset > 0xFF) throw CompileError(charsetWhere, "character set " + Signed(charset) + " is out of range (0 to 255)");
  dialog.charset = static_cast<uint8_t>(charset);
}

DialogControl DialogParser::Control() {
  Token keyword = tokens_.Next("a control statement");
  DialogControl control;
  if (keyword.IsKeyword("CONTROL")) {
    GenericControl(control);
  } else if (keyword.IsKeyword("ICON")) {
    Icon(control);
  } else if (const ControlStatement* statement = FindControlStatement(keyword)) {
    StandardControl(control, statement->classOrdinal, statement->style, statement->hasText);
  } else {
    throw CompileError(keyword.where, "unknown control statement " + keyword.Describe());
  }
  return control;
}

void DialogParser::StandardControl(DialogControl& control, uint16_t classOrdinal, uint32_t style, bool hasText) {
  control.className = TemplateName::Ordinal(classOrdinal);
  control.style = kControlStyle | style;
  if (hasText) {
    control.title = TextOrOrdinal();
    Comma();
  }
  control.id = ControlId();
  Comma();
  Rectangle(control);
  TrailingStyles(control, true);
}

void DialogParser::Icon(DialogControl& control) {
  control.className = TemplateName::Ordinal(kStaticClass);
  control.style = kControlStyle | SS_ICON;
  control.title = TextOrOrdinal();
  Comma();
  control.id = ControlId();
  Comma();
  control.x = Coordinate();
  Comma();
  control.y = Coordinate();
  if (!OptionalComma()) return;
  control.cx = Coordinate();
  Comma();
  control.cy = Coordinate();
  TrailingStyles(control, true);
}

void DialogParser::GenericControl(DialogControl& control) {
  control.title = TextOrOrdinal();
  Comma();
  control.id = ControlId();
  Comma();
  control.className = ClassName();
  Comma();
  control.style = ReadStyleExpression(tokens_, kControlStyle);
  Comma();
  Rectangle(control);
  TrailingStyles(control, false);
}

void DialogParser::Rectangle(DialogControl& control) {
  control.x = Coordinate();
  Comma();
  control.y = Coordinate();
  Comma();
  control.cx = Coordinate();
  Comma();
  control.cy = Coordinate();
}

// [, style] [, extended style [, help id]] after a control's rectangle.
void DialogParser::TrailingStyles(DialogControl& control, bool withStyle) {
  if (withStyle) {
    if (!OptionalComma()) return;
    control.style = ReadStyleExpression(tokens_, control.style);
  }
  if (!OptionalComma()) return;
  control.exStyle = ReadStyleExpression(tokens_, 0);
  if (OptionalComma()) control.helpId = HelpId();
}

void DialogParser::Comma() { ExpectComma(tokens_); }

bool DialogParser::OptionalComma() { return SkipComma(tokens_); }

int16_t DialogParser::Coordinate() {
  SourceLocation where = tokens_.Where();
  auto value = static_cast<int32_t>(ReadExpression(tokens_));
  if (value < -32768 || value > 32767)
    throw CompileError(where, "coordinate " + std::to_string(value) + " is out of range (-32768 to 32767)");
  return static_cast<int16_t>(value);
}

uint16_t DialogParser::Word(const char* what) { return ReadWord(tokens_, what); }

uint32_t DialogParser::ControlId() {
  SourceLocation where = tokens_.Where();
  uint32_t id = ReadExpression(tokens_);
  // A DIALOG keeps 16 bits of an id: -1 (IDC_STATIC) stays -1 when read back
  // as a signed word.
  if (!extended_ && id > 0xFFFF && id < 0xFFFF8000u)
    throw CompileError(where, "control id " + Signed(id) + " does not fit in 16 bits (DIALOGEX takes 32-bit ids)");
  return extended_ ? id : (id & 0xFFFF);
}

uint32_t DialogParser::HelpId() {
  SourceLocation where = tokens_.Where();
  if (!extended_) throw CompileError(where, "help ids need DIALOGEX");
  return ReadExpression(tokens_);
}

std::u16string DialogParser::QuotedText(const char* what) { return ReadQuotedUtf16(tokens_, what); }

TemplateName DialogParser::TextOrOrdinal() {
  if (!tokens_.AtEnd() && tokens_.Peek().kind == TokenKind::String) return TemplateName::Text(QuotedText("text"));
  return TemplateName::Ordinal(Word("ordinal"));
}

// A class or menu of the dialog: a quoted name, a number, or a name written
// bare that is no symbol. Names are kept in upper case, as resource names are.
TemplateName DialogParser::ResourceName(const char* what) {
  while (tokens_.ExpandSymbol()) {
  }
  if (tokens_.AtEnd()) throw CompileError(tokens_.Where(), std::string("expected the ") + what);
  const Token& next = tokens_.Peek();
  if (next.kind == TokenKind::String) return TemplateName::Text(QuotedText(what));
  if (next.kind == TokenKind::Identifier) {
    Token name = tokens_.Next(what);
    return TemplateName::Text(*Utf8ToUtf16(UpperCase(name.text)));
  }
  return TemplateName::Ordinal(Word(what));
}

TemplateName DialogParser::ClassName() {
  while (tokens_.ExpandSymbol()) {
  }
  if (tokens_.AtEnd() || tokens_.Peek().kind == TokenKind::Number || tokens_.Peek().kind == TokenKind::Punctuation)
    return TemplateName::Ordinal(Word("class ordinal"));
  const Token& name = tokens_.Peek();
  if (uint16_t ordinal = StandardClassOrdinal(name.text)) {
    tokens_.Next("a class");
    return TemplateName::Ordinal(ordinal);
  }
  if (name.kind == TokenKind::Identifier) throw CompileError(name.where, "unknown control class " + name.Describe());
  SourceLocation where = name.where;
  std::u16string text = QuotedText("class");
  if (text.empty()) throw CompileError(where, "the control class needs a name");
  return TemplateName::Text(text);
}

}  // namespace krc
