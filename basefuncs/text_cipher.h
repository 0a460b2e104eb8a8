// Text encryption: Twofish in electronic codebook mode under a key that the
// formula supplies, the cipher text carried as upper-case hexadecimal.
//
// The clear block is one byte holding the padding count p, the UTF-8 bytes
// of the text and p zero bytes, so that its length is a multiple of 16. The
// key is the hexadecimal value of the key text when the key text is made of
// exactly key size / 4 hexadecimal digits, else the UTF-8 bytes of the key
// text, extended by the exclusive-or of the two bytes before each missing
// one. Stored cipher texts depend on every byte of these rules.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace basefuncs {

// Both return 0 or -4 (a key size other than 192 or 256, a key text shorter
// than two bytes, a malformed cipher text).
int32_t EncryptText(std::u16string_view keyText, int32_t keyBits, std::u16string_view clearText,
                    std::u16string& cipherText);
int32_t DecryptText(std::u16string_view keyText, int32_t keyBits, std::u16string_view cipherText,
                    std::u16string& clearText);

}  // namespace basefuncs
