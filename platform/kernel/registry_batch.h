// Registry changes written to their hive files in one go.
#pragma once

namespace korvane {

// While a batch lives, this process's registry changes take effect at once
// for every reader in the process, and reach each hive file once, when the
// last open batch ends: a burst of settings (a frame's bar layout, written
// value by value) costs one file write instead of one per value. A hive
// changed in a batch stays locked against other processes' writes until then,
// so none of their changes is lost. Batches nest.
class RegistryWriteBatch {
 public:
  RegistryWriteBatch();
  ~RegistryWriteBatch();
  RegistryWriteBatch(const RegistryWriteBatch&) = delete;
  RegistryWriteBatch& operator=(const RegistryWriteBatch&) = delete;
};

}  // namespace korvane
