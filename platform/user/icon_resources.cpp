#include "platform/user/icon_resources.h"

#include <algorithm>
#include <optional>
#include <span>
#include <vector>

#include "platform/gdi/image_files.h"
#include "platform/kernel/errors.h"
#include "platform/kernel/resources.h"

namespace korvane::user {
namespace {

constexpr size_t kDirectorySize = 6;
constexpr size_t kGroupEntrySize = 14;
constexpr size_t kFileEntrySize = 16;
constexpr int kIconSize = 32;

WORD GetWord(std::span<const BYTE> bytes, size_t at) { return static_cast<WORD>(bytes[at] | bytes[at + 1] << 8); }

void PutWord(std::vector<BYTE>& out, size_t at, WORD value) {
  out[at] = static_cast<BYTE>(value);
  out[at + 1] = static_cast<BYTE>(value >> 8);
}
void PutDword(std::vector<BYTE>& out, size_t at, DWORD value) {
  PutWord(out, at, static_cast<WORD>(value));
  PutWord(out, at + 2, static_cast<WORD>(value >> 16));
}

std::optional<std::span<const BYTE>> ResourceBytes(HINSTANCE module, LPCSTR name, LPCSTR type) {
  HRSRC found = FindResourceA(module, name, type);
  if (found == nullptr) return std::nullopt;
  const auto* data = static_cast<const BYTE*>(LockResource(LoadResource(module, found)));
  if (data == nullptr) return std::nullopt;
  return std::span<const BYTE>(data, SizeofResource(module, found));
}

// The group as an .ico or .cur file in memory: its directory, then each image.
std::optional<std::vector<BYTE>> RebuildFile(HINSTANCE module, std::span<const BYTE> group, bool cursor) {
  if (group.size() < kDirectorySize || GetWord(group, 2) != (cursor ? 2 : 1)) return std::nullopt;
  WORD count = GetWord(group, 4);
  if (count == 0 || group.size() < kDirectorySize + size_t{count} * kGroupEntrySize) return std::nullopt;
  std::vector<BYTE> file(kDirectorySize + size_t{count} * kFileEntrySize, 0);
  PutWord(file, 2, cursor ? 2 : 1);
  PutWord(file, 4, count);
  for (WORD i = 0; i < count; ++i) {
    size_t entry = kDirectorySize + size_t{i} * kGroupEntrySize;
    WORD imageId = GetWord(group, entry + 12);
    std::optional<std::span<const BYTE>> image =
        ResourceBytes(module, MAKEINTRESOURCE(imageId), cursor ? RT_CURSOR : RT_ICON);
    if (!image) return std::nullopt;
    size_t out = kDirectorySize + size_t{i} * kFileEntrySize;
    std::span<const BYTE> pixels = *image;
    if (cursor) {
      if (image->size() < 4) return std::nullopt;
      pixels = image->subspan(4);
      WORD width = GetWord(group, entry);
      WORD height = static_cast<WORD>(GetWord(group, entry + 2) / 2);
      file[out] = static_cast<BYTE>(width >= 256 ? 0 : width);
      file[out + 1] = static_cast<BYTE>(height >= 256 ? 0 : height);
      PutWord(file, out + 4, GetWord(*image, 0));  // hot spot
      PutWord(file, out + 6, GetWord(*image, 2));
    } else {
      std::copy(group.begin() + entry, group.begin() + entry + 8, file.begin() + out);
    }
    PutDword(file, out + 8, static_cast<DWORD>(pixels.size()));
    PutDword(file, out + 12, static_cast<DWORD>(file.size()));
    file.insert(file.end(), pixels.begin(), pixels.end());
  }
  return file;
}

}  // namespace

namespace {

HICON LoadGroupIcon(HINSTANCE module, LPCSTR name, bool cursor, int size, int stretchTo) {
  std::optional<std::span<const BYTE>> group = ResourceBytes(module, name, cursor ? RT_GROUP_CURSOR : RT_GROUP_ICON);
  if (!group) {
    SetLastError(ERROR_RESOURCE_NAME_NOT_FOUND);
    return nullptr;
  }
  std::optional<std::vector<BYTE>> file = RebuildFile(module, *group, cursor);
  HICON icon = file ? DecodeIcon(file->data(), file->size(), size, nullptr, stretchTo) : nullptr;
  if (icon == nullptr) SetLastError(ERROR_RESOURCE_DATA_NOT_FOUND);
  return icon;
}

}  // namespace

HICON LoadIconResource(HINSTANCE module, LPCSTR name, bool cursor) {
  return LoadGroupIcon(module, name, cursor, kIconSize, 0);
}

HICON LoadIconResourceAt(HINSTANCE module, LPCSTR name, int size) {
  return LoadGroupIcon(module, name, false, size, size);
}

}  // namespace korvane::user
