// Registry providers: a key of a hive whose contents live elsewhere (the
// ODBC driver manager's ini files, served by platform/odbc). Once a provider
// is mounted on a key path, every registry call below that path reads the
// provider's tree, and every change there is handed to the provider as a
// series of primitive edits; the hive's own file never holds the mounted key.
// An edit the provider refuses fails the registry call with the provider's
// error, and the key keeps what it held.
//
// Paths given to a provider are the names below the mount point ({} is the
// mounted key itself, {"Sales"} one key below it).
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/kernel/registry.h"
#include "platform/kernel/registry_hive.h"

namespace korvane {

class RegistryProvider {
 public:
  using Path = std::vector<std::string>;

  virtual ~RegistryProvider() = default;

  // Fills `key` (empty, already named) with the current contents.
  virtual void Load(RegistryKey& key) = 0;
  // A token that changes whenever the contents may have changed (file
  // stamps, the paths the provider serves); the tree is loaded again then.
  virtual std::string Stamp() = 0;

  // The edits; each answers a registry status (ERROR_SUCCESS, or a refusal
  // such as ERROR_ACCESS_DENIED or ERROR_INVALID_PARAMETER).
  virtual LONG CreateKey(const Path& path) = 0;
  virtual LONG DeleteKey(const Path& path) = 0;  // the key and all below it
  virtual LONG SetValue(const Path& path, const RegistryValue& value) = 0;
  virtual LONG DeleteValue(const Path& path, std::string_view name) = 0;
};

// Mounts the provider on the key path (backslash-separated, e.g.
// "Software\ODBC\ODBC.INI") of a root hive (HKEY_CURRENT_USER,
// HKEY_LOCAL_MACHINE ...); a null provider removes the mount. Mounts are
// process-wide and may not nest.
void MountRegistryProvider(HKEY root, std::string_view keyPath, std::shared_ptr<RegistryProvider> provider);

}  // namespace korvane
