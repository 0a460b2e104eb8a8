// The lexical layer of formulas: NextToken and the literal pushers.
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <memory>

#include "axl/functions/boolean_functions.h"
#include "axl/functions/number_functions.h"
#include "axl/functions/string_functions.h"
#include "client/korbench/formula/formula_parser.h"
#include "client/korbench/formula/formula_text.h"
#include "datapak/data_locale.h"
#include "gpk/props/date_time_field.h"
#include "gpk/props/float_field.h"
#include "resources/korbenchres/resource.h"

namespace korvane::studio::formula {

// Gives the byte length of the white space character at pos, or 0 when there is none or the text
// has ended. Callers add the result to a byte offset, so a multi-byte space has to be recognised
// whole: E2 80 83 gives 3.
int SpaceLength(const CString& text, int pos) {
  const int length = text.GetLength();
  if (pos >= length) return 0;
  // Reads behind the end give 0, which matches no continuation byte, so a sequence cut off by the
  // end of the text is not taken for a space.
  const auto byte = [&](int at) { return at < length ? static_cast<unsigned char>(text[at]) : 0u; };
  const unsigned c = byte(pos);
  if (c == ' ' || (c >= '\t' && c <= '\r')) return 1;
  if (c == 0xC2 && (byte(pos + 1) == 0x85 || byte(pos + 1) == 0xA0)) return 2;
  if (c == 0xE1 && byte(pos + 1) == 0x9A && byte(pos + 2) == 0x80) return 3;
  if (c == 0xE2 && byte(pos + 1) == 0x80) {
    const unsigned third = byte(pos + 2);
    if ((third >= 0x80 && third <= 0x8A) || third == 0xA8 || third == 0xA9 || third == 0xAF) return 3;
  }
  if (c == 0xE2 && byte(pos + 1) == 0x81 && byte(pos + 2) == 0x9F) return 3;
  if (c == 0xE3 && byte(pos + 1) == 0x80 && byte(pos + 2) == 0x80) return 3;
  return 0;
}

// Returns pos itself when no space stands there, and the text's length when only spaces are left;
// callers compare the result with the length to see whether anything follows.
int SkipSpace(const CString& text, int pos) {
  for (int step = SpaceLength(text, pos); step > 0; step = SpaceLength(text, pos)) pos += step;
  return pos;
}

// The end of the text counts as a delimiter, which is what stops the loop in NameOrTruth. A dot is
// not one, so "a.b" stays a single name, and so do bytes of non-ASCII letters.
bool IsDelimiter(const CString& text, int pos) {
  if (pos >= text.GetLength()) return true;
  switch (text[pos]) {
    case '\0': case '!': case '"': case '%': case '&': case '\'': case '(': case ')': case '*':
    case '+': case '-': case '/': case '<': case '=': case '>': case '[': case ']': case '^':
    case '{': case '|': case '}': case '~': case kListSeparator:
      return true;
    default:
      // Every kind of white space ends a name, so that a formula may run
      // over several lines.
      return SpaceLength(text, pos) > 0;
  }
}

CString FormatWithText(UINT id, const CString& text) {
  CString message;
  message.LoadString(id);
  const int at = message.Find("%s");
  // The text is joined in rather than passed through a formatter, so percent signs typed by the
  // user stay literal. Only the first placeholder is filled; a message without one comes back
  // without the text.
  if (at >= 0) message = message.Left(at) + text + message.Mid(at + 2);
  return message;
}

}  // namespace korvane::studio::formula

namespace formula_scanner_rules {

using korvane::studio::formula::IsDelimiter;
using korvane::studio::formula::SkipSpace;
using korvane::studio::formula::SpaceLength;
using korvane::studio::formula::kListSeparator;

// Any base other than 2 and 8 is treated as 16.
bool IsDigitOfBase(char c, int base) {
  if (base == 2) return c == '0' || c == '1';
  if (base == 8) return c >= '0' && c <= '7';
  return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F');
}

bool IsDecimalDigit(char c) { return c >= '0' && c <= '9'; }

// A prefixed integer: the prefix letter, one or more digits of the base,
// then (after white space) a delimiter other than an opening bracket, or
// the end. start moves to the first digit.
bool ScanPrefixedInteger(const CString& text, int& start, int& end, int base) {
  int pos = start + 1;
  while (pos < text.GetLength() && IsDigitOfBase(text[pos], base)) ++pos;
  // A prefix letter without a digit behind it, as in "box", is the start of a name.
  if (pos == start + 1) return false;
  // What follows decides between number and name: "b101+2" gives the digits 101, while "h1(" is
  // refused because the bracket makes h1 a name.
  const int after = SkipSpace(text, pos);
  if (after < text.GetLength()) {
    if (!IsDelimiter(text, after) && SpaceLength(text, after) == 0) return false;
    const char next = text[after];
    if (next == '(' || next == '[' || next == '{') return false;
  }
  // start and end are written only on success. After a refusal NextToken reads the same text again
  // as a name and needs start still on the prefix letter.
  start = start + 1;
  end = pos;
  return true;
}

// A decimal number at start, and a "%" behind it (white space between).
bool ScanDecimal(const CString& text, int start, int& end) {
  const char* begin = text.GetString() + start;
  const char* stop = nullptr;
  double value = 0.0;
  if (!KcDataLocale::GetEnglishDataLocale()->ParseDouble(begin, &stop, &value)) return false;
  // A null stop is taken to mean that the number ran to the end of the text, so no percent sign
  // can follow.
  if (stop == nullptr) {
    end = text.GetLength();
    return true;
  }
  if (stop == begin) return false;
  end = start + static_cast<int>(stop - begin);
  // Spaces are consumed only when a percent sign is behind them: in "50 %" end becomes 4, in "50
  // +" it stays 2.
  const int after = SkipSpace(text, end);
  if (after < text.GetLength() && text[after] == '%') end = after + 1;
  return true;
}

KeFormulaToken NameOrTruth(const CString& text, int start, int& end) {
  // The first character is taken without a test, so the token is never empty and the scan always
  // moves on.
  end = start + 1;
  while (!IsDelimiter(text, end)) ++end;
  const CString name = text.Mid(start, end - start);
  if (name.GetLength() == 1) {
    // A lone t or f in either case is a truth value, so neither can serve as a name; "Total" is an
    // identifier.
    if (name[0] == 't' || name[0] == 'T') return TokenTrue;
    if (name[0] == 'f' || name[0] == 'F') return TokenFalse;
  }
  if (name.CompareNoCase("true") == 0) return TokenTrue;
  if (name.CompareNoCase("false") == 0) return TokenFalse;
  return TokenIdentifier;
}

}  // namespace formula_scanner_rules

using namespace formula_scanner_rules;

KeFormulaToken KcFunctionParser::NextToken(const CString& text, int& start, int& end, bool operand) {
  const int length = text.GetLength();
  for (;;) {
    start = SkipSpace(text, start);
    // An embedded NUL ends the formula just as the real end does, and later calls from this
    // position answer TokenEnd again.
    if (start >= length || text[start] == '\0') {
      end = start;
      return TokenEnd;
    }
    const char c = text[start];
    end = start + 1;
    const bool digitFollows = start + 1 < length && IsDecimalDigit(text[start + 1]);
    // A dot before a digit starts a number such as ".5" and is left for the decimal scan below.
    if (c == '.' && !digitFollows) return TokenDot;
    if (c == kListSeparator) return TokenListSeparator;
    switch (c) {
      case '!': case '~': return TokenNot;
      case '"': case '\'': {
        // The literal ends at the next quote of the same kind. There is no escape, but the other
        // kind may stand inside, as in "it's" within double quotes.
        const int close = text.Find(c, start + 1);
        if (close < 0) {
          end = length;
          return TokenUnterminatedString;
        }
        end = close + 1;
        return TokenString;
      }
      case '%': return TokenPercent;
      case '&': return TokenAnd;
      case '(': return TokenOpenParen;
      case ')': return TokenCloseParen;
      case '*': return TokenMultiply;
      case '/': return TokenDivide;
      case '[': return TokenOpenBracket;
      case ']': return TokenCloseBracket;
      case '^': return TokenPower;
      case '{': return TokenOpenBrace;
      case '|': return TokenOr;
      case '}': return TokenCloseBrace;
      case '=': return TokenEqual;
      case '<':
        if (start + 1 < length && text[start + 1] == '=') { end = start + 2; return TokenLessEqual; }
        if (start + 1 < length && text[start + 1] == '>') { end = start + 2; return TokenNotEqual; }
        return TokenLess;
      case '>':
        if (start + 1 < length && text[start + 1] == '=') { end = start + 2; return TokenGreaterEqual; }
        return TokenGreater;
      case '+':
        if (!operand) return TokenPlus;
        // A leading sign is ignored, also several of them.
        start = start + 1;
        // The loop starts over behind the sign, so start ends up on the real token and the plus is
        // not part of it.
        continue;
      case '-': {
        if (!operand) return TokenMinus;
        // A number after the minus (further signs and white space between
        // them) makes one Number token with it.
        int pos = start + 1;
        for (;;) {
          pos = SkipSpace(text, pos);
          if (pos < length && (text[pos] == '+' || text[pos] == '-')) ++pos;
          else break;
        }
        const bool numberFollows =
            pos < length && (IsDecimalDigit(text[pos]) ||
                             (text[pos] == '.' && pos + 1 < length && IsDecimalDigit(text[pos + 1])));
        // The scan works on a separate end so that a failed one leaves nothing behind. For "- -5"
        // the token covers both signs, and PushDecimalLiteral works out the sign from them; for "-
        // -x" only the first minus is consumed, as TokenNegate, and the next call reads the
        // second.
        int numberEnd = pos;
        if (numberFollows && ScanDecimal(text, pos, numberEnd)) {
          end = numberEnd;
          return TokenNumber;
        }
        end = start + 1;
        return TokenNegate;
      }
      case 'b': case 'B':
        // The prefixed form is tried before the name; on failure the break leads to NameOrTruth
        // below.
        if (ScanPrefixedInteger(text, start, end, 2)) return TokenBinaryNumber;
        break;
      case 'h': case 'H':
        if (ScanPrefixedInteger(text, start, end, 16)) return TokenHexNumber;
        break;
      case 'o': case 'O':
        if (ScanPrefixedInteger(text, start, end, 8)) return TokenOctalNumber;
        break;
      default:
        break;
    }
    if (IsDecimalDigit(c) || (c == '.' && digitFollows)) {
      if (ScanDecimal(text, start, end)) return TokenNumber;
    }
    return NameOrTruth(text, start, end);
  }
}

bool KcFunctionParser::PushNumber(double value) {
  Push(new KcNftnConstant(value));
  return true;
}

// Expects the digits without their prefix letter, as ScanPrefixedInteger delimits them.
bool KcFunctionParser::PushIntegerLiteral(const CString& digits, int base) {
  const char* begin = digits.GetString();
  char* stop = nullptr;
  errno = 0;
  long long value = std::strtoll(begin, &stop, base);
  // Values outside the int range are clamped and not wrapped: FFFFFFFF in base 16 gives
  // 2147483647, not -1. strtoll saturates on overflow, so longer digit strings end at the same
  // limit.
  if (value > INT_MAX) value = INT_MAX;
  if (value < INT_MIN) value = INT_MIN;
  // Trailing white space is accepted; any other rest, or no digit at all, is reported and nothing
  // is pushed.
  if (stop == begin || SkipSpace(digits, static_cast<int>(stop - begin)) != digits.GetLength()) {
    ReportErrorId(IDS_FORMULA_NOT_VALID);
    return false;
  }
  return PushNumber(static_cast<double>(value));
}

bool KcFunctionParser::PushDecimalLiteral(const CString& text) {
  // The sign and a trailing percent are the token's own; the number between
  // them is the field's text conversion.
  CString number = text;
  bool negative = false;
  bool percent = false;
  int pos = SkipSpace(number, 0);
  while (pos < number.GetLength() && (number[pos] == '-' || number[pos] == '+')) {
    // Each minus flips the sign and a plus changes nothing, so "-+-5 %" is positive and gives
    // 0.05.
    if (number[pos] == '-') negative = !negative;
    pos = SkipSpace(number, pos + 1);
  }
  number = number.Mid(pos);
  number.TrimRight();
  if (!number.IsEmpty() && number[number.GetLength() - 1] == '%') {
    percent = true;
    number = number.Left(number.GetLength() - 1);
  }
  number = number.Mid(SkipSpace(number, 0));
  number.TrimRight();
  double value = 0.0;
  // Catches text that held only signs or a percent sign, which leaves no number to convert.
  if (number.IsEmpty() ||
      !KcSFFloat::StringToFloat(number, &value, KcDataLocale::GetEnglishDataLocale())) {
    ReportErrorId(IDS_FORMULA_NOT_VALID);
    return false;
  }
  if (percent) value *= 0.01;
  return PushNumber(negative ? -value : value);
}

bool KcFunctionParser::PushStringLiteral(const CString& text, KePropertyType wanted) {
  // Where a number is wanted, text that reads as a date becomes its DATE value, the days since 30
  // December 1899 with the time as a fraction: noon on 1 January 1900 gives 2.5. Text that is no
  // valid date is pushed as a string without an error.
  if (wanted == PropertyNumber) {
    COleDateTime date;
    if (KcSFDateTime::StringToDateTime(text, &date, KcDataLocale::GetEnglishDataLocale()) &&
        date.GetStatus() == COleDateTime::valid)
      return PushNumber(static_cast<DATE>(date));
  }
  return PushString(text);
}

// Makes no attempt at a date, so text pushed here directly stays a string whatever type is wanted.
bool KcFunctionParser::PushString(const CString& text) {
  Push(new KcSftnConstant(text));
  return true;
}

bool KcFunctionParser::PushBoolean(bool value) {
  Push(new KcBftnConstant(value));
  return true;
}
