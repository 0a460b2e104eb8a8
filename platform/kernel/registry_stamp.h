// The stamp of a registry hive (apart from registry.h, which much of the
// system includes).
#pragma once

#include <string>

#include "platform/kernel/registry.h"

namespace korvane {

// A stamp of what the hive of a root key holds outside its mounted keys, for
// a cache of values read from it: two stamps differ when this process changed
// any hive between them (also inside a write batch, before the file is
// written), when the hive's file was written since by any process, or when
// the settings folder changed. It costs one look at the file's status; the
// hive is not read. An empty stamp for a key that is no root.
struct RegistryStamp {
  std::string hiveFile;
  unsigned long long changes = 0;
  bool exists = false;
  unsigned long long device = 0;
  unsigned long long inode = 0;
  long long size = 0;
  long long modifiedNs = 0;

  bool operator==(const RegistryStamp&) const = default;
};
RegistryStamp GetRegistryStamp(HKEY root);

}  // namespace korvane
