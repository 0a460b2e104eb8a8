// Fuzz entry point of the cipher-text reader behind decrypt: the first byte
// chooses the key size, the bytes up to the first line feed are the key text
// and the rest is the cipher text, one character per byte. The same bytes
// are then encrypted, and a clear text made of ASCII must come back whole.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>

#include "basefuncs/tools/xflhost/extension_host.h"
#include "basefuncs/tools/xflhost/host_arguments.h"

namespace {

const xflhost::KcExtensionHost& Host() {
  static std::unique_ptr<xflhost::KcExtensionHost> host = [] {
    std::string message;
    auto loaded = xflhost::KcExtensionHost::Load("basefuncsu.xfl", message);
    if (!loaded) std::abort();
    return loaded;
  }();
  return *host;
}

bool Call(const char* name, std::u16string_view key, int32_t bits, std::u16string_view text, std::u16string& out) {
  xflhost::KcArgumentList args;
  args.Text(key).Integer(bits).Text(text);
  xflhost::KcHostValue result;
  std::string message;
  if (!Host().Evaluate(*Host().FindFunction(name), args.Records(), result, message)) return false;
  out = result->value.pszValue;
  return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0) return 0;
  const int32_t bits = (data[0] & 1) != 0 ? 256 : 192;
  std::u16string key;
  std::u16string text;
  size_t at = 1;
  for (; at < size && data[at] != '\n'; ++at) key.push_back(data[at]);
  for (++at; at < size; ++at) text.push_back(data[at] == 0 ? u' ' : data[at]);

  std::u16string clear;
  Call("decrypt", key, bits, text, clear);

  bool ascii = true;
  for (char16_t c : text) ascii = ascii && c < 0x80;
  std::u16string cipher;
  if (Call("encrypt", key, bits, text, cipher) && ascii) {
    if (!Call("decrypt", key, bits, cipher, clear) || clear != text) std::abort();
  }
  return 0;
}
