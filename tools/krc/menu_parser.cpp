#include "tools/krc/menu_parser.h"

#include "platform/user/menu.h"
#include "tools/krc/expression.h"
#include "tools/krc/resource_bytes.h"
#include "tools/krc/statement_reader.h"
#include "tools/krc/statement_syntax.h"

namespace krc {
namespace {

// MENUEX item flags.
constexpr uint16_t kExPopup = 0x01;
constexpr uint16_t kExLast = 0x80;

struct MenuItem {
  bool popup = false;
  std::u16string text;
  uint32_t id = 0;
  uint32_t type = 0;    // MFT_ (MENUEX) or MF_ option flags (MENU)
  uint32_t state = 0;   // MENUEX only
  uint32_t helpId = 0;  // MENUEX popups only
  std::vector<MenuItem> items;
};

struct MenuOption {
  const char* keyword;
  uint32_t flag;
};

constexpr MenuOption kOptions[] = {
    {"CHECKED", MF_CHECKED},           {"GRAYED", MF_GRAYED},         {"INACTIVE", MF_DISABLED},
    {"HELP", MF_HELP},                 {"MENUBARBREAK", MF_MENUBARBREAK}, {"MENUBREAK", MF_MENUBREAK},
};

const MenuOption* FindOption(const Token& token) {
  for (const MenuOption& option : kOptions)
    if (token.IsKeyword(option.keyword)) return &option;
  return nullptr;
}

class MenuParser {
 public:
  MenuParser(TokenStream& tokens, bool extended) : tokens_(tokens), extended_(extended) {}

  std::vector<MenuItem> Block(const std::string& statement) {
    ExpectBegin(tokens_, statement);
    std::vector<MenuItem> items;
    while (!AtBlockEnd(tokens_, statement)) items.push_back(Item());
    return items;
  }

 private:
  MenuItem Item() {
    Token keyword = tokens_.Next("MENUITEM or POPUP");
    MenuItem item;
    if (keyword.IsKeyword("POPUP")) {
      item.popup = true;
      item.text = ReadQuotedUtf16(tokens_, "popup text");
      if (extended_) {
        ExtendedNumbers(item, true);
      } else {
        item.type = Options();
      }
      item.items = Block("POPUP");
      return item;
    }
    if (!keyword.IsKeyword("MENUITEM"))
      throw CompileError(keyword.where, "expected MENUITEM or POPUP but found " + keyword.Describe());
    if (!tokens_.AtEnd() && tokens_.Peek().IsKeyword("SEPARATOR")) {
      tokens_.Next("SEPARATOR");
      // A MENU separator is an item without id or text.
      item.type = extended_ ? MFT_SEPARATOR : 0;
      return item;
    }
    item.text = ReadQuotedUtf16(tokens_, "item text");
    if (extended_) {
      ExtendedNumbers(item, false);
    } else {
      ExpectComma(tokens_);
      item.id = ReadWord(tokens_, "command id");
      item.type = Options();
    }
    return item;
  }

  uint32_t Options() {
    uint32_t flags = 0;
    while (true) {
      bool comma = SkipComma(tokens_);
      if (tokens_.AtEnd()) break;
      const MenuOption* option = FindOption(tokens_.Peek());
      if (option == nullptr) {
        if (comma) throw CompileError(tokens_.Where(), "unknown menu option " + tokens_.Peek().Describe());
        break;
      }
      tokens_.Next("a menu option");
      flags |= option->flag;
    }
    return flags;
  }

  // [, id [, type [, state [, help id]]]]; empty places keep their default.
  void ExtendedNumbers(MenuItem& item, bool popup) {
    uint32_t* places[] = {&item.id, &item.type, &item.state, &item.helpId};
    size_t count = popup ? 4 : 3;
    for (size_t i = 0; i < count; ++i) {
      if (!SkipComma(tokens_)) return;
      if (!tokens_.AtEnd() && tokens_.Peek().IsPunctuation(',')) continue;
      *places[i] = ReadExpression(tokens_);
    }
  }

  TokenStream& tokens_;
  bool extended_;
};

void WriteItems(ResourceBytes& out, const std::vector<MenuItem>& items) {
  for (size_t i = 0; i < items.size(); ++i) {
    const MenuItem& item = items[i];
    bool last = i + 1 == items.size();
    auto flags = static_cast<uint16_t>(item.type | (item.popup ? MF_POPUP : 0) | (last ? MF_END : 0));
    out.U16(flags);
    if (!item.popup) out.U16(static_cast<uint16_t>(item.id));
    out.Text(item.text);
    if (item.popup) WriteItems(out, item.items);
  }
}

void WriteExtendedItems(ResourceBytes& out, const std::vector<MenuItem>& items) {
  for (size_t i = 0; i < items.size(); ++i) {
    const MenuItem& item = items[i];
    out.AlignToDword();
    out.U32(item.type);
    out.U32(item.state);
    out.U32(item.id);
    out.U16(static_cast<uint16_t>((item.popup ? kExPopup : 0) | (i + 1 == items.size() ? kExLast : 0)));
    out.Text(item.text);
    if (item.popup) {
      out.AlignToDword();
      out.U32(item.helpId);
      WriteExtendedItems(out, item.items);
    }
  }
}

}  // namespace

std::vector<uint8_t> ParseMenu(TokenStream& tokens, const Token& keyword) {
  bool extended = keyword.IsKeyword("MENUEX");
  SkipMemoryFlags(tokens);
  std::vector<MenuItem> items = MenuParser(tokens, extended).Block(keyword.text);
  ResourceBytes out;
  if (extended) {
    out.U16(1);
    out.U16(4);
    out.U32(0);
    WriteExtendedItems(out, items);
  } else {
    out.U16(0);
    out.U16(0);
    WriteItems(out, items);
  }
  return out.Take();
}

}  // namespace krc
