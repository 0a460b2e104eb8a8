// Text functions (category 2). Texts are UTF-16; positions and lengths count
// characters (code points) from 0, so a surrogate pair is one character and
// never cut, and a combining mark is a character of its own, as the action
// language's length counts them. Letter case follows the platform's case
// mapping.
#include <algorithm>
#include <vector>

#include "basefuncs/function_values.h"
#include "basefuncs/text_cipher.h"
#include "platform/afx/utf8_case.h"
#include "platform/kernel/codepage.h"

namespace basefuncs {
namespace {

using Text = std::u16string_view;

bool IsHighSurrogate(char16_t c) { return c >= 0xD800 && c <= 0xDBFF; }
bool IsLowSurrogate(char16_t c) { return c >= 0xDC00 && c <= 0xDFFF; }

// A surrogate pair's second unit: it starts no character.
bool ContinuesCharacter(Text text, size_t unit) {
  return unit > 0 && unit < text.size() && IsLowSurrogate(text[unit]) && IsHighSurrogate(text[unit - 1]);
}

// The number of characters of the text.
size_t Characters(Text text) {
  size_t count = 0;
  for (size_t unit = 0; unit < text.size(); ++unit)
    if (!ContinuesCharacter(text, unit)) ++count;
  return count;
}

// The unit where the character of that number starts; the text's size for
// a number at or past its end.
size_t UnitOf(Text text, size_t character) {
  size_t unit = 0;
  for (size_t seen = 0; unit < text.size(); ++unit) {
    if (ContinuesCharacter(text, unit)) continue;
    if (seen++ == character) return unit;
  }
  return text.size();
}

// The number of the character at a unit that starts one.
size_t CharacterAt(Text text, size_t unit) { return Characters(text.substr(0, unit)); }

std::u16string Upper(Text text) {
  return korvane::Utf8ToUtf16(korvane::Utf8ToUpper(korvane::Utf16ToUtf8(text)));
}
std::u16string Lower(Text text) {
  return korvane::Utf8ToUtf16(korvane::Utf8ToLower(korvane::Utf16ToUtf8(text)));
}

// The character position of `sub` in `text` at or after the character
// `start`, or -1. A match begins where a character does.
int32_t FindFrom(Text sub, Text text, int32_t start) {
  if (static_cast<size_t>(start) > Characters(text)) return -1;
  for (size_t at = text.find(sub, UnitOf(text, static_cast<size_t>(start))); at != Text::npos;
       at = text.find(sub, at + 1))
    if (!ContinuesCharacter(text, at)) return static_cast<int32_t>(CharacterAt(text, at));
  return -1;
}

int32_t Find(const KcArguments& args, KcFunctionResult& result) {
  const int32_t start = args.Integer(2);
  if (start < 0) return KOR_ERROR_DOMAIN;
  result.integer = FindFrom(args.Text(0), args.Text(1), start);
  return KOR_ERROR_NONE;
}

int32_t FindNoCase(const KcArguments& args, KcFunctionResult& result) {
  const int32_t start = args.Integer(2);
  if (start < 0) return KOR_ERROR_DOMAIN;
  result.integer = FindFrom(Upper(args.Text(0)), Upper(args.Text(1)), start);
  return KOR_ERROR_NONE;
}

// A count of characters, at most the text's.
size_t Count(int32_t n, Text text) { return n < 0 ? 0 : std::min(static_cast<size_t>(n), Characters(text)); }

int32_t Left(const KcArguments& args, KcFunctionResult& result) {
  const Text text = args.Text(0);
  result.text = text.substr(0, UnitOf(text, Count(args.Integer(1), text)));
  return KOR_ERROR_NONE;
}

int32_t Right(const KcArguments& args, KcFunctionResult& result) {
  const Text text = args.Text(0);
  result.text = text.substr(UnitOf(text, Characters(text) - Count(args.Integer(1), text)));
  return KOR_ERROR_NONE;
}

int32_t Length(const KcArguments& args, KcFunctionResult& result) {
  result.integer = static_cast<int32_t>(Characters(args.Text(0)));
  return KOR_ERROR_NONE;
}

int32_t LowerFunction(const KcArguments& args, KcFunctionResult& result) {
  result.text = Lower(args.Text(0));
  return KOR_ERROR_NONE;
}

int32_t UpperFunction(const KcArguments& args, KcFunctionResult& result) {
  result.text = Upper(args.Text(0));
  return KOR_ERROR_NONE;
}

int32_t Mid(const KcArguments& args, KcFunctionResult& result) {
  const Text text = args.Text(0);
  const int32_t start = args.Integer(1);
  const int32_t count = args.Integer(2);
  if (start < 0) return KOR_ERROR_DOMAIN;
  const size_t from = UnitOf(text, static_cast<size_t>(start));
  const Text rest = text.substr(from);
  if (!rest.empty()) result.text = count < 0 ? rest : rest.substr(0, UnitOf(rest, static_cast<size_t>(count)));
  return KOR_ERROR_NONE;
}

// Backslash-n and backslash-r become a line feed and a carriage return.
std::u16string WithLineBreaks(Text text) {
  std::u16string out;
  for (size_t i = 0; i < text.size(); ++i) {
    if (text[i] == u'\\' && i + 1 < text.size() && (text[i + 1] == u'n' || text[i + 1] == u'r')) {
      out.push_back(text[i + 1] == u'n' ? u'\n' : u'\r');
      ++i;
    } else {
      out.push_back(text[i]);
    }
  }
  return out;
}

// An empty sub-text replaces nothing.
int32_t Substitute(const KcArguments& args, KcFunctionResult& result) {
  const Text text = args.Text(0);
  const int32_t occurrence = args.Integer(3);
  result.text = text;
  if (occurrence > 0) {
    const Text sub = args.Text(1);
    if (sub.empty()) return KOR_ERROR_NONE;
    size_t at = text.find(sub);
    for (int32_t k = 1; k < occurrence && at != Text::npos; ++k) at = text.find(sub, at + 1);
    if (at != Text::npos) result.text.replace(at, sub.size(), args.Text(2));
    return KOR_ERROR_NONE;
  }
  const std::u16string sub = WithLineBreaks(args.Text(1));
  const std::u16string replacement = WithLineBreaks(args.Text(2));
  if (sub.empty()) return KOR_ERROR_NONE;
  std::u16string out;
  size_t from = 0;
  for (size_t at = text.find(sub); at != Text::npos; at = text.find(sub, from)) {
    out.append(text.substr(from, at - from)).append(replacement);
    from = at + sub.size();
  }
  out.append(text.substr(from));
  result.text = std::move(out);
  return KOR_ERROR_NONE;
}

bool IsSpace(char16_t c) { return c == u' ' || c == u'\t' || c == u'\n' || c == u'\r' || c == u'\v' || c == u'\f'; }

int32_t Trim(const KcArguments& args, KcFunctionResult& result) {
  Text text = args.Text(0);
  while (!text.empty() && IsSpace(text.front())) text.remove_prefix(1);
  while (!text.empty() && IsSpace(text.back())) text.remove_suffix(1);
  result.text = text;
  return KOR_ERROR_NONE;
}

// Characters in reverse order; a surrogate pair stays one character.
int32_t Reverse(const KcArguments& args, KcFunctionResult& result) {
  const Text text = args.Text(0);
  std::u16string out(text.rbegin(), text.rend());
  for (size_t i = 0; i + 1 < out.size(); ++i) {
    if (IsLowSurrogate(out[i]) && IsHighSurrogate(out[i + 1])) {
      std::swap(out[i], out[i + 1]);
      ++i;
    }
  }
  result.text = std::move(out);
  return KOR_ERROR_NONE;
}

int32_t Concat(const KcArguments& args, KcFunctionResult& result) {
  result.text = args.Text(0);
  result.text.append(args.Text(1));
  return KOR_ERROR_NONE;
}

// The lines of a text: each ends at CR, LF, CR LF or the end of the text; a
// break at the very end starts no further line.
std::vector<Text> Lines(Text text) {
  std::vector<Text> lines;
  size_t start = 0;
  while (start < text.size()) {
    size_t end = start;
    while (end < text.size() && text[end] != u'\r' && text[end] != u'\n') ++end;
    lines.push_back(text.substr(start, end - start));
    if (end < text.size() && text[end] == u'\r') ++end;
    if (end < text.size() && text[end] == u'\n') ++end;
    start = end;
  }
  return lines;
}

int32_t LineText(const KcArguments& args, KcFunctionResult& result) {
  const int32_t number = args.Integer(1);
  if (number < 0) return KOR_ERROR_DOMAIN;
  const std::vector<Text> lines = Lines(args.Text(0));
  if (static_cast<size_t>(number) < lines.size()) result.text = lines[static_cast<size_t>(number)];
  return KOR_ERROR_NONE;
}

int32_t LineCount(const KcArguments& args, KcFunctionResult& result) {
  result.integer = static_cast<int32_t>(Lines(args.Text(0)).size());
  return KOR_ERROR_NONE;
}

int32_t Encrypt(const KcArguments& args, KcFunctionResult& result) {
  return EncryptText(args.Text(0), args.Integer(1), args.Text(2), result.text);
}

int32_t Decrypt(const KcArguments& args, KcFunctionResult& result) {
  return DecryptText(args.Text(0), args.Integer(1), args.Text(2), result.text);
}

constexpr KcImplementation kTextFunctions[] = {
    {3000, Find},      {3001, FindNoCase}, {3002, Left},     {3003, Length},        {3004, LowerFunction},
    {3005, Mid},       {3006, Substitute}, {3007, Right},    {3008, Trim},          {3009, UpperFunction},
    {3010, Reverse},   {3011, Concat},     {3012, LineText}, {3013, LineCount},     {3014, Encrypt},
    {3015, Decrypt},
};

}  // namespace

std::span<const KcImplementation> TextImplementations() { return kTextFunctions; }

}  // namespace basefuncs
