// Reads the compiled resource table of a resource library
// (platform/kernel/resource_format.h), trusting nothing in it: a damaged table
// is refused as a whole and nothing is ever read beyond its bytes.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <unordered_map>
#include <vector>
#include <span>
#include <string_view>

#include "platform/kernel/win_types.h"

namespace korvane {

// A resource type or name as the resource functions take it: an integer id,
// or a text compared without regard to ASCII letter case.
class ResourceName {
 public:
  static ResourceName Id(WORD id) { return ResourceName(id, {}, false); }
  static ResourceName Text(std::string_view text) { return ResourceName(0, text, true); }
  // An id made into a pointer by MAKEINTRESOURCE, or a zero-terminated text.
  static ResourceName FromPointer(LPCSTR idOrText);

  bool IsId() const { return !isText_; }
  WORD id() const { return id_; }
  std::string_view text() const { return text_; }

 private:
  ResourceName(WORD id, std::string_view text, bool isText) : id_(id), text_(text), isText_(isText) {}

  WORD id_;
  std::string_view text_;
  bool isText_;
};

class ResourceTableReader {
 public:
  // The reader of a table, or nullopt when the bytes are no sound table: wrong
  // magic or version, or an entry, a name or a resource's data that reaches
  // beyond them.
  static std::optional<ResourceTableReader> Open(std::span<const BYTE> bytes);

  // The data of the resource of that type and name, or nullopt. Of the
  // languages a resource comes in, `language` itself is taken first, then the
  // neutral language, then the first one the table holds.
  std::optional<std::span<const BYTE>> Find(const ResourceName& type, const ResourceName& name, LANGID language) const;

  // The text of string resource `id` (UTF-8, not zero-terminated), or nullopt
  // when the table lacks it or its string table is damaged.
  std::optional<std::string_view> FindString(UINT id) const;

  // How many table entries this process's look-ups have compared with what
  // they looked for.
  static unsigned long EntriesCompared();

 private:
  // The positions of the entries whose type and name are both integers, in
  // table order, by type and name: a look-up by ids (every string, nearly
  // every resource) compares only the entries of its resource, not the
  // whole table. Made when the table is opened; copies of the reader share
  // it.
  using IdIndex = std::unordered_map<uint64_t, std::vector<DWORD>>;

  ResourceTableReader(std::span<const BYTE> bytes, DWORD count, std::shared_ptr<const IdIndex> byIds)
      : bytes_(bytes), count_(count), byIds_(std::move(byIds)) {}

  bool KeyMatches(DWORD key, const ResourceName& wanted) const;

  std::span<const BYTE> bytes_;
  DWORD count_;
  std::shared_ptr<const IdIndex> byIds_;
};

// String `index` (0 to 15) of a string table resource's data, or nullopt when
// the table has no such string or its data is damaged.
std::optional<std::string_view> StringFromTable(std::span<const BYTE> data, unsigned index);

// Forgets the module resource tables read so far (resources.cpp; FreeLibrary
// calls it, since an unloaded module's table goes with it and its handle may
// come back for another).
void ForgetModuleResources();

}  // namespace korvane
