#include "basefuncs/text_cipher.h"

#include <nettle/twofish.h>
#include <string.h>

#include <optional>
#include <vector>

#include "common/xfl/kor_extension.h"
#include "platform/kernel/codepage.h"

namespace basefuncs {
namespace {

constexpr size_t kBlock = TWOFISH_BLOCK_SIZE;
constexpr char kHexDigits[] = "0123456789ABCDEF";

// Bytes that are wiped when they go: keys and clear texts never linger in
// freed memory.
class KcWipedBytes {
 public:
  KcWipedBytes() = default;
  explicit KcWipedBytes(size_t size) : m_bytes(size, 0) {}
  KcWipedBytes(const KcWipedBytes&) = delete;
  KcWipedBytes& operator=(const KcWipedBytes&) = delete;
  ~KcWipedBytes() { Wipe(); }

  void Wipe() {
    if (!m_bytes.empty()) explicit_bzero(m_bytes.data(), m_bytes.size());
  }
  std::vector<uint8_t>& Bytes() { return m_bytes; }
  uint8_t* Data() { return m_bytes.data(); }
  size_t Size() const { return m_bytes.size(); }

 private:
  std::vector<uint8_t> m_bytes;
};

// A Twofish key schedule that is wiped when it goes.
class KcTwofishKey {
 public:
  KcTwofishKey(const uint8_t* key, size_t length) { twofish_set_key(&m_context, length, key); }
  KcTwofishKey(const KcTwofishKey&) = delete;
  KcTwofishKey& operator=(const KcTwofishKey&) = delete;
  ~KcTwofishKey() { explicit_bzero(&m_context, sizeof m_context); }

  void Encrypt(uint8_t* data, size_t length) const { twofish_encrypt(&m_context, length, data, data); }
  void Decrypt(uint8_t* data, size_t length) const { twofish_decrypt(&m_context, length, data, data); }

 private:
  twofish_ctx m_context{};
};

void Utf8Of(std::u16string_view text, KcWipedBytes& bytes) {
  std::string utf8 = korvane::Utf16ToUtf8(text);
  bytes.Bytes().assign(utf8.begin(), utf8.end());
  explicit_bzero(utf8.data(), utf8.size());
}

bool IsHexDigit(uint8_t c) { return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'F') || (c >= 'a' && c <= 'f'); }

// The value of a key digit: only 0-9 and upper-case A-F carry one; anything
// else, lower-case a-f included, counts as 0, as stored keys were made.
uint8_t KeyDigitValue(uint8_t c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return 0;
}

// The key of keyBits bits from the key text, or nullopt.
std::optional<KcTwofishKey> PrepareKey(std::u16string_view keyText, int32_t keyBits) {
  if (keyBits != 192 && keyBits != 256) return std::nullopt;
  const size_t keyBytes = static_cast<size_t>(keyBits) / 8;
  KcWipedBytes text;
  Utf8Of(keyText, text);
  const size_t length = text.Size();
  KcWipedBytes key(keyBytes);

  bool allHex = true;
  for (uint8_t c : text.Bytes()) allHex = allHex && IsHexDigit(c);
  if (allHex && length / 2 >= 1 && keyBytes == length / 2) {
    for (size_t i = 0; i < keyBytes; ++i)
      key.Data()[i] = static_cast<uint8_t>(KeyDigitValue(text.Data()[2 * i]) << 4 | KeyDigitValue(text.Data()[2 * i + 1]));
  } else {
    if (length < 2) return std::nullopt;
    for (size_t i = 0; i < keyBytes; ++i)
      key.Data()[i] = i < length ? text.Data()[i] : static_cast<uint8_t>(key.Data()[i - 2] ^ key.Data()[i - 1]);
  }
  return std::optional<KcTwofishKey>(std::in_place, key.Data(), keyBytes);
}

int HexValue(char16_t c) {
  if (c >= u'0' && c <= u'9') return c - u'0';
  if (c >= u'A' && c <= u'F') return c - u'A' + 10;
  return -1;
}

}  // namespace

int32_t EncryptText(std::u16string_view keyText, int32_t keyBits, std::u16string_view clearText,
                    std::u16string& cipherText) {
  std::optional<KcTwofishKey> key = PrepareKey(keyText, keyBits);
  if (!key) return KOR_ERROR_DOMAIN;
  KcWipedBytes clear;
  Utf8Of(clearText, clear);
  const size_t n = clear.Size();
  const size_t padding = (kBlock - (n + 1) % kBlock) % kBlock;
  KcWipedBytes block(1 + n + padding);
  block.Data()[0] = static_cast<uint8_t>(padding);
  if (n > 0) memcpy(block.Data() + 1, clear.Data(), n);
  key->Encrypt(block.Data(), block.Size());

  cipherText.clear();
  cipherText.reserve(2 * block.Size());
  for (uint8_t byte : block.Bytes()) {
    cipherText.push_back(static_cast<char16_t>(kHexDigits[byte >> 4]));
    cipherText.push_back(static_cast<char16_t>(kHexDigits[byte & 0xF]));
  }
  return KOR_ERROR_NONE;
}

// A cipher text is whole 16-byte blocks in upper-case hexadecimal; anything
// else is refused rather than deciphered into garbage.
int32_t DecryptText(std::u16string_view keyText, int32_t keyBits, std::u16string_view cipherText,
                    std::u16string& clearText) {
  std::optional<KcTwofishKey> key = PrepareKey(keyText, keyBits);
  if (!key) return KOR_ERROR_DOMAIN;
  const size_t length = cipherText.size() / 2;
  if (length == 0 || cipherText.size() % 2 != 0 || length % kBlock != 0) return KOR_ERROR_DOMAIN;

  KcWipedBytes block(length);
  for (size_t i = 0; i < length; ++i) {
    const int high = HexValue(cipherText[2 * i]);
    const int low = HexValue(cipherText[2 * i + 1]);
    if (high < 0 || low < 0) return KOR_ERROR_DOMAIN;
    block.Data()[i] = static_cast<uint8_t>(high << 4 | low);
  }
  key->Decrypt(block.Data(), block.Size());

  // The padding count is 0 to 15 in every block that encryption made; a
  // count that would put the text's end outside the block is refused.
  const int padding = static_cast<int8_t>(block.Data()[0]);
  if (padding < 0 || static_cast<size_t>(padding) + 1 > length) return KOR_ERROR_DOMAIN;
  size_t textLength = length - 1 - static_cast<size_t>(padding);
  const uint8_t* text = block.Data() + 1;
  const void* zero = memchr(text, 0, textLength);
  if (zero != nullptr) textLength = static_cast<const uint8_t*>(zero) - text;
  clearText = korvane::Utf8ToUtf16(std::string_view(reinterpret_cast<const char*>(text), textLength));
  return KOR_ERROR_NONE;
}

}  // namespace basefuncs
