#include "tools/krc/resource_table.h"

#include <algorithm>
#include <iterator>
#include <limits>
#include <stdexcept>
#include <string>

#include "platform/kernel/resource_format.h"

namespace krc {
namespace {

namespace format = korvane::resource_format;

void PutU32(std::vector<uint8_t>& out, size_t offset, uint64_t value) {
  if (value > std::numeric_limits<uint32_t>::max()) throw std::runtime_error("the resources exceed 4 GiB");
  for (int i = 0; i < 4; ++i) out[offset + i] = static_cast<uint8_t>(value >> (8 * i));
}

size_t AlignUp(size_t offset) {
  return (offset + format::kResourceDataAlignment - 1) / format::kResourceDataAlignment *
         format::kResourceDataAlignment;
}

}  // namespace

void ResourceTable::Add(uint16_t type, uint16_t name, uint16_t language, std::vector<uint8_t> data,
                        const SourceLocation& where) {
  AddKeyed(Key{std::string(), type, name, language}, std::move(data), where);
}

void ResourceTable::AddNamedType(const std::string& type, uint16_t name, uint16_t language, std::vector<uint8_t> data,
                                 const SourceLocation& where) {
  std::string upper = type;
  for (char& ch : upper)
    if (ch >= 'a' && ch <= 'z') ch = static_cast<char>(ch - 'a' + 'A');
  AddKeyed(Key{upper, 0, name, language}, std::move(data), where);
}

void ResourceTable::AddKeyed(Key key, std::vector<uint8_t> data, const SourceLocation& where) {
  auto [it, added] = resources_.try_emplace(std::move(key), Resource{std::move(data), where});
  if (!added) {
    const auto& [typeName, type, name, language] = it->first;
    const std::string typeText = typeName.empty() ? std::to_string(type) : typeName;
    throw CompileError(where, "resource " + std::to_string(name) + " of type " + typeText +
                                  " is defined twice (first at " + DescribeLocation(it->second.where) + ")");
  }
}

std::vector<uint8_t> ResourceTable::Serialize() const {
  size_t entriesEnd = format::kHeaderSize + resources_.size() * format::kEntrySize;
  std::vector<uint8_t> out(entriesEnd);
  std::copy(std::begin(format::kMagic), std::end(format::kMagic), out.begin());
  PutU32(out, 4, format::kResourceFormatVersion);
  PutU32(out, 8, resources_.size());

  // The texts of named types come first in the pool, each once.
  std::map<std::string, uint64_t> typeKeys;
  for (const auto& entry : resources_) {
    const std::string& typeName = std::get<0>(entry.first);
    if (typeName.empty() || typeKeys.count(typeName) != 0) continue;
    if (typeName.size() > 0xFFFF) throw std::runtime_error("a resource type name is too long");
    const size_t offset = out.size();
    typeKeys[typeName] = format::kNamedKeyFlag | offset;
    out.push_back(static_cast<uint8_t>(typeName.size()));
    out.push_back(static_cast<uint8_t>(typeName.size() >> 8));
    out.insert(out.end(), typeName.begin(), typeName.end());
  }

  size_t entry = format::kHeaderSize;
  for (const auto& [key, resource] : resources_) {
    const auto& [typeName, integerType, name, language] = key;
    const uint64_t type = typeName.empty() ? integerType : typeKeys.at(typeName);
    size_t offset = AlignUp(out.size());
    out.resize(offset + resource.data.size());
    std::copy(resource.data.begin(), resource.data.end(), out.begin() + offset);
    PutU32(out, entry, type);
    PutU32(out, entry + 4, name);
    PutU32(out, entry + 8, language);
    PutU32(out, entry + 12, offset);
    PutU32(out, entry + 16, resource.data.size());
    entry += format::kEntrySize;
  }
  return out;
}

}  // namespace krc
