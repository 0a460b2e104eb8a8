// Small pieces that the statements of resource scripts share: commas, quoted
// texts and numbers of a given width.
#pragma once

#include <cstdint>
#include <string>

#include "tools/krc/token_stream.h"

namespace krc {

void ExpectComma(TokenStream& tokens);
// Takes a comma when one comes next.
bool SkipComma(TokenStream& tokens);
// An expression that must fit in 16 bits; `what` names it in the error.
uint16_t ReadWord(TokenStream& tokens, const char* what);
// A quoted text, as UTF-8 bytes or as UTF-16; `what` names it in the error.
std::string ReadQuoted(TokenStream& tokens, const char* what);
std::u16string ReadQuotedUtf16(TokenStream& tokens, const char* what);
// Whether a quoted text comes next.
bool NextIsString(const TokenStream& tokens);
// The statement's BEGIN (or {); `statement` names it in the error.
void ExpectBegin(TokenStream& tokens, const std::string& statement);
// True, taking it, when END (or }) comes next; an error names `statement`
// when the input ends first.
bool AtBlockEnd(TokenStream& tokens, const std::string& statement);
// Skips the memory flags of old scripts.
void SkipMemoryFlags(TokenStream& tokens);

}  // namespace krc
