// The table of compiled resources that a resource library carries.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <tuple>
#include <vector>

#include "tools/krc/compile_error.h"

namespace krc {

// Resources keyed by (type, name, language), written in the form that
// platform/kernel/resource_format.h describes.
class ResourceTable {
 public:
  // A second resource with the same type, name and language is an error at `where`.
  void Add(uint16_t type, uint16_t name, uint16_t language, std::vector<uint8_t> data, const SourceLocation& where);
  // A resource of a type named by a text (REGISTRY, TYPELIB), kept in upper case.
  void AddNamedType(const std::string& type, uint16_t name, uint16_t language, std::vector<uint8_t> data,
                    const SourceLocation& where);
  std::vector<uint8_t> Serialize() const;

 private:
  // Type name (empty for an integer type), type, name, language.
  using Key = std::tuple<std::string, uint16_t, uint16_t, uint16_t>;
  void AddKeyed(Key key, std::vector<uint8_t> data, const SourceLocation& where);
  struct Resource {
    std::vector<uint8_t> data;
    SourceLocation where;
  };
  std::map<Key, Resource> resources_;  // sorted, so the table does not depend on statement order
};

}  // namespace krc
