/*
 * Reads a module's version resource and answers queries on it like the Windows version calls.
 * GetFileVersionInfoSizeA gives the room needed, GetFileVersionInfoA copies the UTF-16 resource
 * into the caller's block and adds an empty text area, and VerQueryValueA walks the copied tree by
 * path. Binary values are handed out in place, while a text is converted into the text area when
 * it is asked for. The pointers returned lie inside the caller's block and last only as long as it
 * does.
 */
#include "platform/kernel/version_info.h"

#include <algorithm>
#include <cctype>
#include <cstring>
#include <optional>
#include <string>
#include <vector>

#include "platform/kernel/codepage.h"
#include "platform/kernel/errors.h"
#include "platform/kernel/module.h"
#include "platform/kernel/resources.h"

namespace {

// The block GetFileVersionInfo fills: the resource as it is, then (from the
// next 4-byte boundary) a marker and room for each text value in UTF-8, three
// bytes for each UTF-16 unit of the resource, so that the UTF-8 of a value
// starting at unit u goes at 3u and never meets another's.
constexpr char kTextAreaMarker[4] = {'K', 'V', 'U', '8'};
constexpr size_t kNodeHeaderSize = 6;

// Rounds up to a multiple of 4: 5 gives 8, and 8 stays 8.
size_t AlignToDword(size_t offset) { return (offset + 3) & ~size_t{3}; }

size_t TextAreaStart(size_t resourceSize) { return AlignToDword(resourceSize); }

// One UTF-16 unit needs at most three bytes of UTF-8, and the extra unit leaves room for a
// terminator. A resource of 10 bytes needs 12 + 4 + 3 * 6 = 34.
size_t BlockSize(size_t resourceSize) {
  return TextAreaStart(resourceSize) + sizeof kTextAreaMarker + 3 * (resourceSize / 2 + 1);
}

// Puts the low byte first and reads bytewise, so the offset need not be aligned: 0x34, 0x12 gives
// 0x1234.
WORD GetWord(const BYTE* bytes, size_t at) { return static_cast<WORD>(bytes[at] | bytes[at + 1] << 8); }

std::optional<std::vector<BYTE>> ReadVersionResource(LPCSTR fileName) {
  if (fileName == nullptr) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return std::nullopt;
  }
  char self[4096];
  DWORD selfLength = GetModuleFileNameA(nullptr, self, sizeof self);
  HMODULE module = nullptr;
  bool loaded = false;
  // A length equal to the buffer size means a truncated path, which must not be compared.
  if (selfLength > 0 && selfLength < sizeof self && std::strcmp(self, fileName) == 0) {
    module = GetModuleHandleA(nullptr);
  } else {
    module = GetModuleHandleA(fileName);
    if (module == nullptr) {
      module = LoadLibraryExA(fileName, nullptr, LOAD_LIBRARY_AS_DATAFILE);
      if (module == nullptr) {
        SetLastError(ERROR_FILE_NOT_FOUND);
        return std::nullopt;
      }
      // Only a module loaded here is freed below; one that was already in the process is left
      // alone.
      loaded = true;
    }
  }
  std::optional<std::vector<BYTE>> resource;
  HRSRC found = FindResourceA(module, MAKEINTRESOURCE(VS_VERSION_INFO), RT_VERSION);
  if (found != nullptr) {
    const auto* data = static_cast<const BYTE*>(LockResource(LoadResource(module, found)));
    DWORD size = SizeofResource(module, found);
    // Copies the bytes, because the module they lie in may be freed before the caller uses them.
    if (data != nullptr && size >= kNodeHeaderSize) resource.emplace(data, data + size);
  }
  if (loaded) FreeLibrary(module);
  // Set after FreeLibrary, so that this error is the one the caller sees.
  if (!resource) SetLastError(ERROR_RESOURCE_TYPE_NOT_FOUND);
  return resource;
}

// One block of the tree, checked to lie within its parent.
struct VersionNode {
  size_t start = 0;
  size_t end = 0;  // start + its length
  std::u16string key;
  WORD valueLength = 0;
  WORD type = 0;
  size_t value = 0;     // offset of the value
  size_t valueEnd = 0;  // offset after the value
  size_t children = 0;  // offset of the first child
};

// Reads the block at an offset and gives nothing if its header, key or value would reach past its
// own length or the parent's limit.
std::optional<VersionNode> ReadNode(const BYTE* bytes, size_t at, size_t limit) {
  if (at + kNodeHeaderSize > limit) return std::nullopt;
  VersionNode node;
  node.start = at;
  WORD length = GetWord(bytes, at);
  if (length < kNodeHeaderSize || length > limit - at) return std::nullopt;
  node.end = at + length;
  node.valueLength = GetWord(bytes, at + 2);
  node.type = GetWord(bytes, at + 4);
  size_t cursor = at + kNodeHeaderSize;
  while (true) {
    if (cursor + 2 > node.end) return std::nullopt;
    WORD unit = GetWord(bytes, cursor);
    cursor += 2;
    if (unit == 0) break;
    node.key.push_back(static_cast<char16_t>(unit));
  }
  // Padding may be missing after the last part of a block, so the aligned offset is capped at the
  // block's end.
  node.value = std::min(AlignToDword(cursor), node.end);
  // The length of a text (type 1) counts UTF-16 units, any other counts bytes: 5 means 10 bytes
  // for a text.
  size_t valueBytes = node.type == 1 ? size_t{node.valueLength} * 2 : node.valueLength;
  if (valueBytes > node.end - node.value) return std::nullopt;
  node.valueEnd = node.value + valueBytes;
  node.children = std::min(AlignToDword(node.valueEnd), node.end);
  return node;
}

// Compares without regard to case, byte by byte in UTF-8. The casts matter because tolower is
// undefined for negative char values.
bool KeysEqual(const std::u16string& key, const std::string& wanted) {
  std::string text = korvane::Utf16ToUtf8(key);
  if (text.size() != wanted.size()) return false;
  for (size_t i = 0; i < text.size(); ++i)
    if (std::tolower(static_cast<unsigned char>(text[i])) != std::tolower(static_cast<unsigned char>(wanted[i])))
      return false;
  return true;
}

}  // namespace

DWORD GetFileVersionInfoSizeA(LPCSTR lptstrFilename, LPDWORD lpdwHandle) {
  if (lpdwHandle != nullptr) *lpdwHandle = 0;
  std::optional<std::vector<BYTE>> resource = ReadVersionResource(lptstrFilename);
  return resource ? static_cast<DWORD>(BlockSize(resource->size())) : 0;
}

BOOL GetFileVersionInfoA(LPCSTR lptstrFilename, DWORD, DWORD dwLen, LPVOID lpData) {
  if (lpData == nullptr) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  std::optional<std::vector<BYTE>> resource = ReadVersionResource(lptstrFilename);
  if (!resource) return FALSE;
  if (dwLen < BlockSize(resource->size())) {
    SetLastError(ERROR_INSUFFICIENT_BUFFER);
    return FALSE;
  }
  auto* out = static_cast<BYTE*>(lpData);
  std::memcpy(out, resource->data(), resource->size());
  // Clears the padding and the whole text area, so this must come before the marker is written.
  std::memset(out + resource->size(), 0, BlockSize(resource->size()) - resource->size());
  std::memcpy(out + TextAreaStart(resource->size()), kTextAreaMarker, sizeof kTextAreaMarker);
  return TRUE;
}

// Each part of the path selects a child of the current block, and a path of separators alone stays
// at the root. Text queries write into the block despite its const type, so it must be writable.
BOOL VerQueryValueA(LPCVOID pBlock, LPCSTR lpSubBlock, LPVOID* lplpBuffer, PUINT puLen) {
  if (pBlock == nullptr || lpSubBlock == nullptr || lplpBuffer == nullptr) return FALSE;
  auto* bytes = static_cast<BYTE*>(const_cast<void*>(pBlock));
  size_t size = GetWord(bytes, 0);
  std::optional<VersionNode> node = ReadNode(bytes, 0, size);
  if (!node) return FALSE;
  std::string path(lpSubBlock);
  size_t at = 0;
  while (at < path.size()) {
    if (path[at] == '\\' || path[at] == '/') {
      ++at;
      continue;
    }
    size_t next = path.find_first_of("\\/", at);
    std::string key = path.substr(at, next == std::string::npos ? std::string::npos : next - at);
    at = next == std::string::npos ? path.size() : next;
    std::optional<VersionNode> found;
    for (size_t child = node->children; child < node->end;) {
      std::optional<VersionNode> candidate = ReadNode(bytes, child, node->end);
      if (!candidate) return FALSE;
      if (KeysEqual(candidate->key, key)) {
        found = candidate;
        break;
      }
      // A block that was read is at least 6 bytes long, so the offset always grows and the loop
      // ends.
      child = AlignToDword(candidate->end);
    }
    if (!found) return FALSE;
    node = found;
  }
  if (node->type != 1) {
    *lplpBuffer = bytes + node->value;
    if (puLen != nullptr) *puLen = node->valueLength;
    // An empty binary value reports FALSE, though the pointer and length have been set.
    return node->valueLength != 0;
  }
  // A text: its UTF-8 goes to the block's text area.
  size_t area = TextAreaStart(size);
  if (std::memcmp(bytes + area, kTextAreaMarker, sizeof kTextAreaMarker) != 0) return FALSE;
  std::u16string units;
  for (size_t i = node->value; i + 2 <= node->valueEnd; i += 2) {
    auto unit = static_cast<char16_t>(GetWord(bytes, i));
    if (unit == 0) break;
    units.push_back(unit);
  }
  std::string text = korvane::Utf16ToUtf8(units);
  // Value offsets count from the block's start, so a text at byte 40 is unit 20 and goes 60 bytes
  // after the marker. Asking again for it gives the same place.
  char* out = reinterpret_cast<char*>(bytes + area + sizeof kTextAreaMarker + 3 * (node->value / 2));
  std::memcpy(out, text.c_str(), text.size() + 1);
  *lplpBuffer = out;
  // The length includes the terminator: "abc" gives 4.
  if (puLen != nullptr) *puLen = static_cast<UINT>(text.size() + 1);
  return TRUE;
}
