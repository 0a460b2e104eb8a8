// encrypt and decrypt: the Twofish cipher against its published known-answer
// vectors, the key rules, the clear block and its hexadecimal text, and the
// refusal of malformed cipher texts.
#include <gtest/gtest.h>
#include <nettle/twofish.h>

#include <string>
#include <vector>

#include "basefuncs/tests/basefuncs_library.h"
#include "platform/kernel/codepage.h"

namespace basefuncs_test {
namespace KORVANE_FILE_NAMESPACE {

using Bytes = std::vector<uint8_t>;

// Reads two digits at a time, so "9F58" gives 0x9F and 0x58. A last odd digit is dropped, and an
// empty text gives no bytes: the test i + 1 < size avoids subtracting from an unsigned zero.
Bytes FromHex(std::string_view hex) {
  Bytes bytes;
  for (size_t i = 0; i + 1 < hex.size(); i += 2) bytes.push_back(static_cast<uint8_t>(std::stoi(std::string(hex.substr(i, 2)), nullptr, 16)));
  return bytes;
}

// Writes upper-case digits, because decrypt refuses lower-case ones. The result is UTF-16, so it
// can be compared with what encrypt returns or passed to decrypt as an argument.
std::u16string ToHex(const Bytes& bytes) {
  static const char digits[] = "0123456789ABCDEF";
  std::u16string hex;
  for (uint8_t b : bytes) {
    hex.push_back(static_cast<char16_t>(digits[b >> 4]));
    hex.push_back(static_cast<char16_t>(digits[b & 0xF]));
  }
  return hex;
}

// Encrypts each 16-byte block on its own, with no chaining. The data comes in by value, so
// encrypting in place changes only this copy. Its length must be a multiple of 16, which nettle
// requires.
Bytes TwofishEcb(const Bytes& key, Bytes data) {
  twofish_ctx context;
  twofish_set_key(&context, key.size(), key.data());
  twofish_encrypt(&context, data.size(), data.data(), data.data());
  return data;
}

// The cipher text that the rules give for the key bytes and the text.
std::u16string Expected(const Bytes& key, std::u16string_view text) {
  // The layout counts UTF-8 bytes, so the conversion must come before the padding is worked out.
  const std::string utf8 = korvane::Utf16ToUtf8(text);
  // The 1 stands for the count byte in front of the text. "Hello" gives 6 bytes and a padding of
  // 10. With 15 bytes of text the block is exactly full, and the outer modulo turns 16 into 0
  // instead of adding a whole block.
  const size_t padding = (16 - (utf8.size() + 1) % 16) % 16;
  // The braces make a vector of one byte that holds the padding count; parentheses would make that
  // many zero bytes.
  Bytes block{static_cast<uint8_t>(padding)};
  block.insert(block.end(), utf8.begin(), utf8.end());
  block.resize(block.size() + padding, 0);
  return ToHex(TwofishEcb(key, block));
}

// Evaluates both functions by name through the loaded library. Encrypt and Decrypt expect the call
// to succeed, so a test of a refusal must use Evaluate or ErrorOf with Args.
class Encryption : public BasefuncsLibrary {
 protected:
  // Both functions take the key, its size in bits and the text, in this order.
  static KcArgumentList Args(std::u16string_view key, int32_t bits, std::u16string_view text) {
    KcArgumentList args;
    args.Text(key).Integer(bits).Text(text);
    return args;
  }
  static std::u16string Encrypt(std::u16string_view key, int32_t bits, std::u16string_view text) {
    return TextOf("encrypt", Args(key, bits, text));
  }
  static std::u16string Decrypt(std::u16string_view key, int32_t bits, std::u16string_view cipher) {
    return TextOf("decrypt", Args(key, bits, cipher));
  }
};

// The first entries of the Twofish authors' known-answer tables: the zero key
// and block, and their key of 0123456789ABCDEFFEDCBA9876543210... over the
// zero block.
TEST(TwofishCipher, MatchesThePublishedKnownAnswerVectors) {
  struct Vector {
    const char* key;
    const char* cipher;
  };
  // Covers keys of 16, 24 and 32 bytes.
  const Vector vectors[] = {
      {"00000000000000000000000000000000", "9F589F5CF6122C32B6BFEC2F2AE8C35A"},
      {"000000000000000000000000000000000000000000000000", "EFA71F788965BD4453F860178FC19101"},
      {"0000000000000000000000000000000000000000000000000000000000000000", "57FF739D4DC92C1BD7FC01700CC8216F"},
      {"0123456789ABCDEFFEDCBA98765432100011223344556677", "CFD1D2E5A9BE9CDF501F13B892BD2248"},
      {"0123456789ABCDEFFEDCBA987654321000112233445566778899AABBCCDDEEFF", "37527BE0052334B89F0CFCCAE87CFA20"},
  };
  for (const Vector& v : vectors) {
    // Calls nettle alone, not the library. Expected is built on TwofishEcb, so these vectors
    // support the comparisons in the tests below.
    const Bytes cipher = TwofishEcb(FromHex(v.key), Bytes(16, 0));
    EXPECT_EQ(korvane::Utf16ToUtf8(ToHex(cipher)), v.cipher) << v.key;
  }
}

TEST_F(Encryption, CipherTextFollowsTheBlockLayoutAndTheHexKeyRule) {
  // Each key appears twice: as the text that the library must recognise as hexadecimal, with 64
  // digits for 256 bits or 48 for 192, and as the decoded bytes for Expected.
  const char16_t key256[] = u"0123456789ABCDEFFEDCBA987654321000112233445566778899AABBCCDDEEFF";
  const char16_t key192[] = u"0123456789ABCDEFFEDCBA98765432100011223344556677";
  const Bytes bytes256 = FromHex("0123456789ABCDEFFEDCBA987654321000112233445566778899AABBCCDDEEFF");
  const Bytes bytes192 = FromHex("0123456789ABCDEFFEDCBA98765432100011223344556677");
  EXPECT_EQ(Encrypt(key256, 256, u"Hello, world"), Expected(bytes256, u"Hello, world"));
  EXPECT_EQ(Encrypt(key192, 192, u"Hello, world"), Expected(bytes192, u"Hello, world"));
  // Lower-case digits make a hexadecimal key too, but decode as 0.
  EXPECT_EQ(Encrypt(std::u16string(64, u'a'), 256, u"x"), Expected(Bytes(32, 0), u"x"));
  // Stored cipher texts depend on these bytes.
  EXPECT_EQ(Encrypt(u"Korvane", 256, u"Hello"), u"8C10A4E678CB513C62C0AC13762FA482");
}

TEST_F(Encryption, TextKeysAreCutOrExtended) {
  // Without its last digit this no longer counts as hexadecimal, so the character codes become the
  // key: the first byte is 0x30, not 0x01.
  const std::u16string digits63 = u"0123456789ABCDEF0123456789ABCDEF0123456789ABCDEF0123456789ABCDE";
  // 63 digits are no key of 256 bits: the text is cut to its first 32 bytes.
  const Bytes first32(digits63.begin(), digits63.begin() + 32);
  EXPECT_EQ(Encrypt(digits63, 256, u"t"), Expected(first32, u"t"));
  // 20 digits are extended: each further byte is the exclusive-or of the two before it.
  const std::u16string digits20 = u"0123456789ABCDEF0123";
  // Starts from the 20 character codes. The last two are 0x32 and 0x33, so the added bytes run
  // 0x01, 0x32, 0x33 and repeat up to 32.
  Bytes extended(digits20.begin(), digits20.end());
  while (extended.size() < 32) extended.push_back(extended[extended.size() - 2] ^ extended[extended.size() - 1]);
  EXPECT_EQ(Encrypt(digits20, 256, u"t"), Expected(extended, u"t"));
  // The shortest key the rule can extend, as it needs two bytes to combine. 0x6B and 0x79 give
  // 0x12, and then the three bytes repeat up to 24.
  Bytes two{'k', 'y'};
  while (two.size() < 24) two.push_back(two[two.size() - 2] ^ two[two.size() - 1]);
  EXPECT_EQ(Encrypt(u"ky", 192, u"t"), Expected(two, u"t"));
  // A text key travels as UTF-8.
  const std::string utf8Key = korvane::Utf16ToUtf8(u"Schlüssel für Grüße, ganz geheim!!");
  // The text has 34 characters but 38 bytes in UTF-8. The cut at 32 counts bytes, not characters.
  EXPECT_EQ(Encrypt(u"Schlüssel für Grüße, ganz geheim!!", 256, u"t"), Expected(Bytes(utf8Key.begin(), utf8Key.begin() + 32), u"t"));
}

TEST_F(Encryption, RoundTripsAndCipherTextLengths) {
  // Covers the empty text, the two sides of the block boundary at 15 and 16 bytes, characters of
  // several bytes, a surrogate pair and line ends.
  const std::u16string texts[] = {u"", u"a", u"123456789012345", u"1234567890123456", u"Grüße aus Köln, 世界 🌍",
                                  u"line one\r\nline two"};
  for (int32_t bits : {192, 256}) {
    for (const std::u16string& text : texts) {
      const std::u16string cipher = Encrypt(u"my secret key", bits, text);
      // One block of 16 bytes is 32 hexadecimal digits.
      EXPECT_EQ(cipher.size() % 32, 0u);
      EXPECT_EQ(Decrypt(u"my secret key", bits, cipher), text) << bits;
    }
  }
  EXPECT_EQ(Encrypt(u"key", 256, u"").size(), 32u);
  EXPECT_EQ(Encrypt(u"key", 256, u"123456789012345").size(), 32u);
  // 16 bytes and the count byte make 17, which need a second block: 32 bytes, or 64 digits.
  EXPECT_EQ(Encrypt(u"key", 256, u"1234567890123456").size(), 64u);
  // 15 characters, but the first takes two bytes, so this text also needs 17 bytes with its count.
  EXPECT_EQ(Encrypt(u"key", 256, u"ü23456789012345").size(), 64u) << "lengths count UTF-8 bytes";
}

TEST_F(Encryption, RefusedKeysAndMalformedCipherTexts) {
  const std::u16string cipher = Encrypt(u"key", 256, u"Hello");
  std::u16string lower = cipher;
  for (char16_t& c : lower)
    if (c >= u'A' && c <= u'F') c = static_cast<char16_t>(c - u'A' + u'a');
  // Without a letter among the digits, the lower-case text would equal the cipher and its case
  // below would test a valid input.
  ASSERT_NE(lower, cipher);
  struct Case {
    const char* function;
    std::u16string key;
    int32_t bits;
    std::u16string text;
  };
  // Other key sizes, keys of fewer than two characters, and cipher texts that are empty, not whole
  // blocks or not upper-case hexadecimal. The texts ending in G0 and in a space and 0 keep the
  // full 32 digits, so only the bad character can cause the refusal.
  const Case cases[] = {
      {"encrypt", u"key", 128, u"x"},
      {"decrypt", u"key", 128, cipher},
      {"encrypt", u"key", 0, u"x"},
      {"encrypt", u"k", 256, u"x"},
      {"encrypt", u"", 192, u"x"},
      {"decrypt", u"k", 256, cipher},
      {"decrypt", u"key", 256, u""},
      {"decrypt", u"key", 256, u"A"},
      {"decrypt", u"key", 256, lower},
      {"decrypt", u"key", 256, cipher.substr(0, 31)},
      {"decrypt", u"key", 256, cipher + u"00"},
      {"decrypt", u"key", 256, cipher.substr(0, 30) + u"G0"},
      {"decrypt", u"key", 256, cipher.substr(0, 30) + u" 0"},
  };
  for (const Case& c : cases) {
    KcHostValue result;
    EXPECT_EQ(Evaluate(c.function, Args(c.key, c.bits, c.text), result), KOR_ERROR_DOMAIN)
        << c.function << " " << korvane::Utf16ToUtf8(c.text);
    // A refused call must leave no result behind.
    EXPECT_EQ(result->wType, 0);
  }
  // A block whose padding count is out of range is refused.
  const Bytes key(32, 7);
  // The block is encrypted here because encrypt itself writes a correct count. The key text
  // repeats 07, so the library decodes it to the same 32 bytes of 7.
  Bytes block(16, 0);
  // 0x90 is 144, while only 15 bytes follow the count.
  block[0] = 0x90;
  EXPECT_EQ(ErrorOf("decrypt", Args(u"0707070707070707070707070707070707070707070707070707070707070707", 256,
                                    ToHex(TwofishEcb(key, block)))),
            KOR_ERROR_DOMAIN);
  // A zero byte ends the text early.
  block = {3, 'a', 'b', 0, 'c', 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0};
  // The count of 3 leaves 12 bytes of text, and reading stops at the zero after "ab", so the "c"
  // is lost.
  EXPECT_EQ(Decrypt(u"0707070707070707070707070707070707070707070707070707070707070707", 256,
                    ToHex(TwofishEcb(key, block))),
            u"ab");
}

}  // namespace
}  // namespace basefuncs_test
