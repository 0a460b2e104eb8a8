#include "tools/krc/accelerator_parser.h"

#include <cctype>

#include "platform/user/accelerators.h"
#include "tools/krc/expression.h"
#include "tools/krc/resource_bytes.h"
#include "tools/krc/statement_reader.h"

namespace krc {
namespace {

constexpr uint16_t kLastEntry = 0x80;

struct Accelerator {
  uint16_t flags = 0;
  uint16_t key = 0;
  uint16_t command = 0;
};

struct AcceleratorEvent {
  uint16_t key = 0;
  bool quoted = false;
  bool control = false;  // written as "^X"
  SourceLocation where;
};

AcceleratorEvent ReadEvent(TokenStream& tokens) {
  AcceleratorEvent event;
  event.where = tokens.Where();
  if (!NextIsString(tokens)) {
    event.key = ReadWord(tokens, "key");
    return event;
  }
  std::string text = ReadQuoted(tokens, "key");
  event.quoted = true;
  if (text.size() == 2 && text[0] == '^') {
    auto letter = static_cast<unsigned char>(std::toupper(static_cast<unsigned char>(text[1])));
    if (letter < '@' || letter > '_') throw CompileError(event.where, "\"" + text + "\" names no control character");
    event.key = static_cast<uint16_t>(letter - '@');
    event.control = true;
  } else if (text.size() == 1) {
    event.key = static_cast<unsigned char>(text[0]);
  } else {
    throw CompileError(event.where, "an accelerator key is one character or ^ and a letter, not \"" + text + "\"");
  }
  return event;
}

Accelerator ReadAccelerator(TokenStream& tokens) {
  AcceleratorEvent event = ReadEvent(tokens);
  ExpectComma(tokens);
  Accelerator accelerator;
  accelerator.command = ReadWord(tokens, "command id");
  bool ascii = false;
  while (SkipComma(tokens)) {
    Token option = tokens.Next("an accelerator option");
    if (option.IsKeyword("VIRTKEY")) {
      accelerator.flags |= FVIRTKEY;
    } else if (option.IsKeyword("ASCII")) {
      ascii = true;
    } else if (option.IsKeyword("NOINVERT")) {
      accelerator.flags |= FNOINVERT;
    } else if (option.IsKeyword("SHIFT")) {
      accelerator.flags |= FSHIFT;
    } else if (option.IsKeyword("CONTROL")) {
      accelerator.flags |= FCONTROL;
    } else if (option.IsKeyword("ALT")) {
      accelerator.flags |= FALT;
    } else {
      throw CompileError(option.where, "unknown accelerator option " + option.Describe());
    }
  }
  bool virtualKey = (accelerator.flags & FVIRTKEY) != 0;
  if (virtualKey && ascii) throw CompileError(event.where, "an accelerator is either ASCII or VIRTKEY");
  if (virtualKey && event.control) throw CompileError(event.where, "a ^ key cannot be VIRTKEY");
  if (!virtualKey && (accelerator.flags & (FSHIFT | FCONTROL)) != 0)
    throw CompileError(event.where, "SHIFT and CONTROL need VIRTKEY");
  accelerator.key = event.key;
  if (virtualKey && event.quoted) accelerator.key = static_cast<uint16_t>(std::toupper(event.key));
  return accelerator;
}

}  // namespace

std::vector<uint8_t> ParseAccelerators(TokenStream& tokens) {
  SkipMemoryFlags(tokens);
  ExpectBegin(tokens, "ACCELERATORS");
  std::vector<Accelerator> entries;
  while (!AtBlockEnd(tokens, "ACCELERATORS")) entries.push_back(ReadAccelerator(tokens));
  ResourceBytes out;
  for (size_t i = 0; i < entries.size(); ++i) {
    out.U16(static_cast<uint16_t>(entries[i].flags | (i + 1 == entries.size() ? kLastEntry : 0)));
    out.U16(entries[i].key);
    out.U16(entries[i].command);
    out.U16(0);
  }
  return out.Take();
}

}  // namespace krc
