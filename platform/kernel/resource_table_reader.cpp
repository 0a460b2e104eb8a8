#include "platform/kernel/ascii.h"
#include "platform/kernel/resource_table_reader.h"

#include <algorithm>
#include <atomic>
#include <cstring>
#include <utility>

#include "platform/kernel/resource_format.h"

namespace korvane {
namespace {

namespace format = resource_format;

DWORD ReadU32(std::span<const BYTE> bytes, size_t offset) {
  return static_cast<DWORD>(bytes[offset]) | static_cast<DWORD>(bytes[offset + 1]) << 8 |
         static_cast<DWORD>(bytes[offset + 2]) << 16 | static_cast<DWORD>(bytes[offset + 3]) << 24;
}

WORD ReadU16(std::span<const BYTE> bytes, size_t offset) {
  return static_cast<WORD>(bytes[offset] | bytes[offset + 1] << 8);
}


// One entry of the table, its fields as stored.
struct Entry {
  DWORD type;
  DWORD name;
  DWORD language;
  DWORD offset;
  DWORD size;
};

Entry ReadEntry(std::span<const BYTE> bytes, DWORD index) {
  size_t at = format::kHeaderSize + size_t{index} * format::kEntrySize;
  return {ReadU32(bytes, at), ReadU32(bytes, at + 4), ReadU32(bytes, at + 8), ReadU32(bytes, at + 12),
          ReadU32(bytes, at + 16)};
}

bool FitsIn(std::span<const BYTE> bytes, uint64_t offset, uint64_t size) {
  return offset <= bytes.size() && size <= bytes.size() - offset;
}

// The text of a named key; only for keys that KeyIsSound accepted.
std::string_view KeyText(std::span<const BYTE> bytes, DWORD key) {
  size_t offset = key & ~format::kNamedKeyFlag;
  return {reinterpret_cast<const char*>(bytes.data()) + offset + 2, ReadU16(bytes, offset)};
}

bool KeyIsSound(std::span<const BYTE> bytes, DWORD key) {
  if ((key & format::kNamedKeyFlag) == 0) return key <= format::kMaxIntegerKey;
  DWORD offset = key & ~format::kNamedKeyFlag;
  return FitsIn(bytes, offset, 2) && FitsIn(bytes, uint64_t{offset} + 2, ReadU16(bytes, offset));
}

std::atomic<unsigned long> g_entriesCompared{0};

uint64_t IdKey(DWORD type, DWORD name) { return uint64_t{type} << 32 | name; }

}  // namespace

unsigned long ResourceTableReader::EntriesCompared() { return g_entriesCompared.load(); }

ResourceName ResourceName::FromPointer(LPCSTR idOrText) {
  auto value = reinterpret_cast<ULONG_PTR>(idOrText);
  if (value >> 16 == 0) return Id(static_cast<WORD>(value));
  return Text(idOrText);
}

std::optional<ResourceTableReader> ResourceTableReader::Open(std::span<const BYTE> bytes) {
  if (bytes.size() < format::kHeaderSize || std::memcmp(bytes.data(), format::kMagic, sizeof format::kMagic) != 0 ||
      ReadU32(bytes, 4) != format::kResourceFormatVersion)
    return std::nullopt;
  DWORD count = ReadU32(bytes, 8);
  if (!FitsIn(bytes, format::kHeaderSize, uint64_t{count} * format::kEntrySize)) return std::nullopt;
  auto byIds = std::make_shared<IdIndex>();
  for (DWORD i = 0; i < count; ++i) {
    Entry entry = ReadEntry(bytes, i);
    if (!KeyIsSound(bytes, entry.type) || !KeyIsSound(bytes, entry.name) || entry.language > format::kMaxLanguage ||
        !FitsIn(bytes, entry.offset, entry.size))
      return std::nullopt;
    if ((entry.type & format::kNamedKeyFlag) == 0 && (entry.name & format::kNamedKeyFlag) == 0)
      (*byIds)[IdKey(entry.type, entry.name)].push_back(i);
  }
  return ResourceTableReader(bytes, count, std::move(byIds));
}

bool ResourceTableReader::KeyMatches(DWORD key, const ResourceName& wanted) const {
  if (wanted.IsId()) return key == wanted.id();
  if ((key & format::kNamedKeyFlag) == 0) return false;
  std::string_view text = KeyText(bytes_, key);
  return std::equal(text.begin(), text.end(), wanted.text().begin(), wanted.text().end(),
                    [](char a, char b) { return UpperAscii(a) == UpperAscii(b); });
}

std::optional<std::span<const BYTE>> ResourceTableReader::Find(const ResourceName& type, const ResourceName& name,
                                                               LANGID language) const {
  std::optional<Entry> exact;
  std::optional<Entry> neutral;
  std::optional<Entry> first;
  // Notes the entry when it is the resource; true once it is in the language.
  const auto consider = [&](DWORD index) {
    ++g_entriesCompared;
    Entry entry = ReadEntry(bytes_, index);
    if (!KeyMatches(entry.type, type) || !KeyMatches(entry.name, name)) return false;
    if (entry.language == language) {
      exact = entry;
      return true;
    }
    if (entry.language == 0 && !neutral) neutral = entry;
    if (!first) first = entry;
    return false;
  };
  if (type.IsId() && name.IsId() && byIds_ != nullptr) {
    // Only entries of integer type and name can match: those of the
    // resource, in table order.
    const auto found = byIds_->find(IdKey(type.id(), name.id()));
    if (found != byIds_->end()) {
      for (DWORD index : found->second)
        if (consider(index)) break;
    }
  } else {
    for (DWORD i = 0; i < count_; ++i)
      if (consider(i)) break;
  }
  const std::optional<Entry>& chosen = exact ? exact : neutral ? neutral : first;
  if (!chosen) return std::nullopt;
  return bytes_.subspan(chosen->offset, chosen->size);
}

std::optional<std::string_view> ResourceTableReader::FindString(UINT id) const {
  if (id > format::kMaxIntegerKey) return std::nullopt;
  auto data = Find(ResourceName::Id(static_cast<WORD>(format::kStringTableType)),
                   ResourceName::Id(format::StringTableName(static_cast<uint16_t>(id))), 0);
  if (!data) return std::nullopt;
  return StringFromTable(*data, format::StringTableIndex(static_cast<uint16_t>(id)));
}

std::optional<std::string_view> StringFromTable(std::span<const BYTE> data, unsigned index) {
  if (index >= format::kStringsPerTable) return std::nullopt;
  std::optional<std::string_view> found;
  size_t offset = 0;
  // The whole table is walked, so that a damaged one is refused whichever string is asked for.
  for (unsigned i = 0; i < format::kStringsPerTable; ++i) {
    if (!FitsIn(data, offset, 2)) return std::nullopt;
    WORD length = ReadU16(data, offset);
    offset += 2;
    if (!FitsIn(data, offset, length)) return std::nullopt;
    if (i == index && length > 0) found = std::string_view(reinterpret_cast<const char*>(data.data()) + offset, length);
    offset += length;
  }
  if (offset != data.size()) return std::nullopt;
  return found;
}

}  // namespace korvane
