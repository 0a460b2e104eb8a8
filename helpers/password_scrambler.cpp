#include "helpers/password_scrambler.h"

#include <cstring>
#include <optional>
#include <string>
#include <vector>

#include "helpers/scrambler_settings.h"
#include "platform/kernel/codepage.h"
#include "platform/kernel/crt.h"
#include "platform/kernel/errors.h"

namespace {

// The byte count is a signed 16-bit number in every deliverable.
constexpr size_t kMaxBytes = 32767;
constexpr char kPrefix[] = "TSKS";
constexpr char kVersion = '1';

bool FailWithError(DWORD error) {
  SetLastError(error);
  return false;
}

// Mixes the bytes with the key and the generator; the same call undoes it.
std::optional<std::vector<BYTE>> Mix(std::vector<BYTE> bytes) {
  KcScramblerSettings settings;
  const DWORD error = settings.Read();
  if (error != ERROR_SUCCESS) {
    SetLastError(error);
    return std::nullopt;
  }
  korvane::CrtRandom generator(settings.Seed());
  for (size_t i = 0; i < bytes.size(); ++i) {
    bytes[i] = static_cast<BYTE>(bytes[i] ^ settings.KeyByte(i) ^ (generator.Next() & 0xFF));
  }
  return bytes;
}

int HexValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  return -1;
}

// The bytes written as digit pairs (a last odd digit is ignored).
std::optional<std::vector<BYTE>> BytesFromDigits(const CString& strDigits) {
  const size_t count = static_cast<size_t>(strDigits.GetLength()) / 2;
  if (count > kMaxBytes) return std::nullopt;
  std::vector<BYTE> bytes(count);
  for (size_t i = 0; i < count; ++i) {
    const int high = HexValue(strDigits[2 * i]);
    const int low = HexValue(strDigits[2 * i + 1]);
    if (high < 0 || low < 0) return std::nullopt;
    bytes[i] = static_cast<BYTE>(high * 16 + low);
  }
  return bytes;
}

// Single-byte text, up to the first zero byte.
CString SingleByteText(const std::vector<BYTE>& bytes) {
  const char* text = reinterpret_cast<const char*>(bytes.data());
  return CString(text, static_cast<int>(strnlen(text, bytes.size())));
}

// UTF-16LE text, up to the first zero character.
CString Utf16Text(const std::vector<BYTE>& bytes) {
  std::u16string units;
  for (size_t i = 0; i + 1 < bytes.size(); i += 2) {
    const char16_t unit = static_cast<char16_t>(bytes[i] | (bytes[i + 1] << 8));
    if (unit == 0) break;
    units += unit;
  }
  return CString(units);
}

// Decodes data digits; the bytes are UTF-16 text for "U", single-byte text
// otherwise.
bool DecodeDigits(CString& strText, const CString& strDigits, bool utf16) {
  const std::optional<std::vector<BYTE>> scrambled = BytesFromDigits(strDigits);
  if (!scrambled) return FailWithError(ERROR_INVALID_DATA);
  const std::optional<std::vector<BYTE>> bytes = Mix(*scrambled);
  if (!bytes) return false;
  strText = utf16 ? Utf16Text(*bytes) : SingleByteText(*bytes);
  return true;
}

}  // namespace

bool ScramblePassword(CString& strPassword) {
  const std::u16string units = strPassword.ToUtf16();
  if (units.size() * 2 > kMaxBytes) return FailWithError(ERROR_INVALID_PARAMETER);
  std::vector<BYTE> bytes;
  for (char16_t unit : units) {
    bytes.push_back(static_cast<BYTE>(unit & 0xFF));
    bytes.push_back(static_cast<BYTE>(unit >> 8));
  }
  const std::optional<std::vector<BYTE>> scrambled = Mix(std::move(bytes));
  if (!scrambled) return false;
  static const char kDigits[] = "0123456789abcdef";
  std::string text = std::string(kPrefix) + kVersion + 'U';
  for (BYTE b : *scrambled) {
    text += kDigits[b >> 4];
    text += kDigits[b & 0x0F];
  }
  strPassword = CString(text);
  return true;
}

bool ParseScrambledPassword(const CString& strText, CString& strData, CString& strVersion,
                            CString& strCharSet) {
  if (strText.GetLength() < 6 || strText.Left(4) != kPrefix) return false;
  strVersion = strText.Mid(4, 1);
  strCharSet = strText.Mid(5, 1);
  strData = strText.Mid(6);
  return true;
}

bool UnscramblePassword(CString& strText) {
  CString data, version, charSet;
  if (!ParseScrambledPassword(strText, data, version, charSet)) return UnscrambleLegacyPassword(strText);
  return DecodeDigits(strText, data, charSet == "U");
}

bool UnscrambleLegacyPassword(CString& strText) {
  if (static_cast<size_t>(strText.GetLength()) > kMaxBytes) return FailWithError(ERROR_INVALID_DATA);
  const BYTE* text = reinterpret_cast<const BYTE*>(strText.GetString());
  const std::optional<std::vector<BYTE>> bytes =
      Mix(std::vector<BYTE>(text, text + strText.GetLength()));
  if (!bytes) return false;
  strText = SingleByteText(*bytes);
  return true;
}

bool UnscramblePasswordOrHex(CString& strText) {
  CString data, version, charSet;
  if (ParseScrambledPassword(strText, data, version, charSet)) return UnscramblePassword(strText);
  return UnscrambleHexPassword(strText);
}

bool UnscrambleHexPassword(CString& strText) { return DecodeDigits(strText, CString(strText), false); }
