#include "platform/kernel/registry.h"

#include <algorithm>
#include <atomic>
#include <cstring>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "platform/kernel/clock.h"
#include "platform/kernel/environment.h"
#include "platform/kernel/errors.h"
#include "platform/kernel/handle_table.h"
#include "platform/kernel/paths.h"
#include "platform/kernel/registry_batch.h"
#include "platform/kernel/registry_hive.h"
#include "platform/kernel/registry_provider.h"
#include "platform/kernel/registry_stamp.h"
#include "platform/kernel/settings_file.h"

namespace korvane {
namespace {

// A provider mounted on a key path of a root hive.
struct Mount {
  HKEY root;
  std::vector<std::string> path;  // from the hive's root; never empty
  std::shared_ptr<RegistryProvider> provider;
};

std::mutex& MountMutex() {
  static auto* mutex = new std::mutex;
  return *mutex;
}

std::vector<Mount>& AllMounts() {
  static auto* mounts = new std::vector<Mount>;
  return *mounts;
}

// Counts changes of the mounts, so that hives graft again.
unsigned long long g_mountGeneration = 0;

// Counts the changes this process made to any hive (RegistryStamp).
std::atomic<unsigned long long> g_hiveChanges{0};

// Counts the hive files this process wrote (RegistryFilesWritten).
std::atomic<unsigned long long> g_hiveFilesWritten{0};

std::vector<Mount> MountsOf(HKEY root, unsigned long long& generation) {
  std::lock_guard<std::mutex> guard(MountMutex());
  generation = g_mountGeneration;
  std::vector<Mount> mounts;
  for (const Mount& mount : AllMounts()) {
    if (mount.root == root) mounts.push_back(mount);
  }
  return mounts;
}

std::vector<std::string> SplitKeyPath(std::string_view path) {
  std::vector<std::string> names;
  size_t start = 0;
  while (start <= path.size()) {
    size_t end = path.find('\\', start);
    if (end == std::string_view::npos) end = path.size();
    if (end > start) names.emplace_back(path.substr(start, end - start));
    start = end + 1;
  }
  return names;
}

std::unique_ptr<RegistryKey> CopyKey(const RegistryKey& key) {
  auto copy = std::make_unique<RegistryKey>(key.name);
  copy->values = key.values;
  for (const auto& entry : key.subkeys) copy->subkeys.emplace(entry.first, CopyKey(*entry.second));
  return copy;
}

// The parent of a mounted key (made when missing) and the mounted key itself.
RegistryKey& MountParent(RegistryKey& root, const Mount& mount) {
  RegistryKey* parent = &root;
  for (size_t index = 0; index + 1 < mount.path.size(); ++index) parent = &parent->SubkeyNamed(mount.path[index]);
  return *parent;
}

RegistryKey* MountedKey(RegistryKey& root, const Mount& mount) {
  return MountParent(root, mount).FindSubkey(mount.path.back());
}

// Puts `key` (or nothing) in the mounted key's place.
void ReplaceMounted(RegistryKey& root, const Mount& mount, std::unique_ptr<RegistryKey> key) {
  RegistryKey& parent = MountParent(root, mount);
  auto found = parent.subkeys.find(mount.path.back());
  if (found != parent.subkeys.end()) parent.subkeys.erase(found);
  if (key) parent.subkeys.emplace(key->name, std::move(key));
}

// Hands the provider the edits that turn `before` into `after`.
LONG ApplyEdits(RegistryProvider& provider, RegistryProvider::Path& path, RegistryKey* before,
                RegistryKey* after, int& edits) {
  if (after == nullptr) {
    if (before == nullptr) return ERROR_SUCCESS;
    ++edits;
    return provider.DeleteKey(path);
  }
  LONG status = ERROR_SUCCESS;
  if (before == nullptr) {
    ++edits;
    status = provider.CreateKey(path);
  } else {
    for (const RegistryValue& value : before->values) {
      if (status == ERROR_SUCCESS && after->FindValue(value.name) == nullptr) {
        ++edits;
        status = provider.DeleteValue(path, value.name);
      }
    }
  }
  for (const RegistryValue& value : after->values) {
    if (status != ERROR_SUCCESS) break;
    const RegistryValue* old = before != nullptr ? before->FindValue(value.name) : nullptr;
    if (old == nullptr || old->type != value.type || old->data != value.data) {
      ++edits;
      status = provider.SetValue(path, value);
    }
  }
  if (before != nullptr) {
    for (const auto& entry : before->subkeys) {
      if (status != ERROR_SUCCESS) break;
      if (after->subkeys.find(entry.first) == after->subkeys.end()) {
        path.push_back(entry.second->name);
        ++edits;
        status = provider.DeleteKey(path);
        path.pop_back();
      }
    }
  }
  for (const auto& entry : after->subkeys) {
    if (status != ERROR_SUCCESS) break;
    RegistryKey* old = nullptr;
    if (before != nullptr) {
      auto found = before->subkeys.find(entry.first);
      if (found != before->subkeys.end()) old = found->second.get();
    }
    path.push_back(entry.second->name);
    status = ApplyEdits(provider, path, old, entry.second.get(), edits);
    path.pop_back();
  }
  return status;
}

class Hive;

// The open write batches of the process and the hives whose changes wait for
// the last one to end.
struct WriteBatches {
  std::mutex mutex;
  int open = 0;
  unsigned long long serial = 0;  // of the outermost batch open, counted from 1
  std::vector<Hive*> held;  // hives live as long as the process
};

WriteBatches& Batches() {
  static auto* batches = new WriteBatches;
  return *batches;
}

// The outermost open batch's number; 0 outside a batch.
unsigned long long OpenBatch() {
  WriteBatches& batches = Batches();
  std::lock_guard<std::mutex> guard(batches.mutex);
  return batches.open > 0 ? batches.serial : 0;
}

// True while a batch is open; the hive then waits for its end to write.
bool HoldWrites(Hive* hive) {
  WriteBatches& batches = Batches();
  std::lock_guard<std::mutex> guard(batches.mutex);
  if (batches.open == 0) return false;
  if (std::find(batches.held.begin(), batches.held.end(), hive) == batches.held.end()) batches.held.push_back(hive);
  return true;
}

// One hive file, as this process last read it.
class Hive {
 public:
  Hive(HKEY rootKey, std::string path) : m_rootKey(rootKey), m_path(std::move(path)) {}

  // Runs reader(root) on the newest version of the hive.
  template <class Reader>
  LONG Read(Reader&& reader) {
    std::lock_guard<std::mutex> guard(m_mutex);
    const LONG status = Refresh();
    return status != ERROR_SUCCESS ? status : reader(*m_root);
  }

  // Runs writer(root, changed) on the newest version under the hive's lock,
  // and writes the hive when the writer changed it.
  template <class Writer>
  LONG Write(Writer&& writer) {
    std::lock_guard<std::mutex> guard(m_mutex);
    const DWORD folderError = CreateFolders(FolderOfPath(m_path));
    if (folderError != ERROR_SUCCESS) return static_cast<LONG>(folderError);
    // In a batch the hive keeps the file's lock from its first change on.
    std::unique_ptr<SettingsFileLock> lock;
    if (!m_heldLock) {
      lock = std::make_unique<SettingsFileLock>(m_path, false);
      if (lock->Error() != ERROR_SUCCESS) return static_cast<LONG>(lock->Error());
    }
    LONG status = Refresh();
    if (status != ERROR_SUCCESS) return status;
    std::vector<std::unique_ptr<RegistryKey>> mountedBefore;
    for (const Mount& mount : m_mounts) {
      RegistryKey* key = MountedKey(*m_root, mount);
      mountedBefore.push_back(key != nullptr ? CopyKey(*key) : nullptr);
    }
    bool changed = false;
    status = writer(*m_root, changed);
    if (!changed) return status;
    g_hiveChanges.fetch_add(1, std::memory_order_relaxed);
    int edits = 0;
    for (size_t index = 0; index < m_mounts.size(); ++index) {
      RegistryProvider::Path path;
      const LONG refused = ApplyEdits(*m_mounts[index].provider, path, mountedBefore[index].get(),
                                      MountedKey(*m_root, m_mounts[index]), edits);
      if (refused != ERROR_SUCCESS) {
        // Refused: every mounted key is loaded again from its provider.
        m_mountStamps.clear();
        return refused;
      }
    }
    if (edits > 0) {
      // Read back what the providers made of their edits (a write that left
      // every mounted key alone loads none of them again). When nothing was
      // waiting for the file and its part is still what the file holds, only
      // mounted keys changed: the file stays as it is. A change beside the
      // mounted keys made no edit, and goes to the file.
      m_mountStamps.clear();
      if (!m_unwritten && FileText() == (m_stamp.exists ? m_fileText : WriteHiveText(RegistryKey("")))) return status;
    }
    if (lock && HoldWrites(this)) m_heldLock = std::move(lock);
    if (m_heldLock) {
      m_unwritten = true;
      return status;
    }
    const DWORD error = WriteFile();
    return error != ERROR_SUCCESS ? static_cast<LONG>(error) : status;
  }

  // Writes what a batch held back and lets the file's lock go.
  void EndBatch() {
    std::lock_guard<std::mutex> guard(m_mutex);
    if (m_unwritten) WriteFile();
    m_heldLock.reset();
  }

  // The time the hive file was last written; call from a reader or writer.
  FILETIME ModifiedTime() const {
    if (!m_stamp.exists) return FILETIME{};
    return UInt64ToFileTime(static_cast<ULONGLONG>(m_stamp.modifiedNs / 100) + kUnixEpochAsFileTime);
  }

  // What is wrong with the hive file, when it cannot be read as a hive.
  std::optional<std::string> Damage() {
    std::lock_guard<std::mutex> guard(m_mutex);
    if (Refresh() != ERROR_BADDB) return std::nullopt;
    return m_path + ": " + m_problem;
  }

 private:
  // Writes the hive's file from memory; called with m_mutex and the file's
  // lock held.
  DWORD WriteFile() {
    m_unwritten = false;
    std::string text = FileText();
    // Changes that came back to what the file holds (a batch that took a
    // value out and put it back) leave the file alone.
    if (m_loaded && m_stamp.exists && text == m_fileText) return ERROR_SUCCESS;
    FileStamp written;
    const DWORD error = ReplaceSettingsFile(m_path, text, m_stamp, 0600, written);
    if (error != ERROR_SUCCESS) {
      m_loaded = false;  // the change did not reach the file: read it again next time
      return error;
    }
    m_stamp = written;
    m_fileText = std::move(text);
    g_hiveFilesWritten.fetch_add(1, std::memory_order_relaxed);
    return ERROR_SUCCESS;
  }

  // Reads the file again when it changed since it was read, and the mounted
  // keys when their providers changed. Called with m_mutex held.
  LONG Refresh() {
    unsigned long long generation = 0;
    std::vector<Mount> mounts = MountsOf(m_rootKey, generation);
    if (generation != m_mountGeneration) {
      if (m_unwritten) WriteFile();  // what a batch held back is not lost by the reload
      m_loaded = false;  // a mount came or went: the file's own keys come back
      m_mountGeneration = generation;
      m_mountStamps.clear();
    }
    m_mounts = std::move(mounts);
    // While a batch holds the file's lock, no other process changes it.
    if (m_loaded && (m_heldLock || StampOfPath(m_path) == m_stamp)) {
      if (!m_problem.empty()) return ERROR_BADDB;
      GraftMounts(false);
      return ERROR_SUCCESS;
    }
    const LONG status = LoadFile();
    if (status == ERROR_SUCCESS) GraftMounts(true);
    return status;
  }

  // The hive's text without the mounted keys, which never reach the file.
  std::string FileText() {
    std::vector<std::unique_ptr<RegistryKey>> detached;
    for (const Mount& mount : m_mounts) {
      RegistryKey& parent = MountParent(*m_root, mount);
      auto found = parent.subkeys.find(mount.path.back());
      if (found == parent.subkeys.end()) {
        detached.push_back(nullptr);
      } else {
        detached.push_back(std::move(found->second));
        parent.subkeys.erase(found);
      }
    }
    std::string text = WriteHiveText(*m_root);
    for (size_t index = 0; index < m_mounts.size(); ++index) ReplaceMounted(*m_root, m_mounts[index], std::move(detached[index]));
    return text;
  }

  // Loads each mounted key whose provider changed (all of them with force).
  // Inside a batch each provider is asked for its stamp once (the settings
  // a bar layout reads or writes value by value look at the ODBC ini files
  // once, not for every value); a provider's own edits load it again.
  void GraftMounts(bool force) {
    if (m_mountStamps.size() != m_mounts.size()) {
      m_mountStamps.assign(m_mounts.size(), std::string());
      force = true;
    }
    const unsigned long long batch = OpenBatch();
    if (!force && batch != 0 && batch == m_mountsCheckedInBatch) return;
    for (size_t index = 0; index < m_mounts.size(); ++index) {
      std::string stamp = m_mounts[index].provider->Stamp();
      if (!force && stamp == m_mountStamps[index]) continue;
      auto key = std::make_unique<RegistryKey>(m_mounts[index].path.back());
      m_mounts[index].provider->Load(*key);
      ReplaceMounted(*m_root, m_mounts[index], std::move(key));
      m_mountStamps[index] = std::move(stamp);
    }
    m_mountsCheckedInBatch = batch;
  }

  LONG LoadFile() {
    std::string text;
    FileStamp stamp;
    const DWORD error = ReadSettingsFile(m_path, text, stamp);
    if (error != ERROR_SUCCESS) {
      m_loaded = false;
      return static_cast<LONG>(error);
    }
    auto root = std::make_unique<RegistryKey>("");
    std::string problem;
    if (stamp.exists && !ReadHiveText(text, *root, problem)) root = std::make_unique<RegistryKey>("");
    m_root = std::move(root);
    m_problem = problem;
    m_stamp = stamp;
    m_fileText = std::move(text);
    m_loaded = true;
    return m_problem.empty() ? ERROR_SUCCESS : ERROR_BADDB;
  }

  std::mutex m_mutex;
  const HKEY m_rootKey;
  const std::string m_path;
  std::vector<Mount> m_mounts;              // of this hive's root, as last seen
  std::vector<std::string> m_mountStamps;   // the providers' stamps when last loaded
  unsigned long long m_mountGeneration = 0;
  bool m_loaded = false;
  FileStamp m_stamp;           // of the version read or written last
  std::string m_problem;       // not empty when that version is damaged
  std::unique_ptr<RegistryKey> m_root = std::make_unique<RegistryKey>("");
  std::unique_ptr<SettingsFileLock> m_heldLock;  // while a batch holds this hive's changes
  bool m_unwritten = false;                      // changes not yet in the file
  std::string m_fileText;                        // what the file held when read or written last
  unsigned long long m_mountsCheckedInBatch = 0; // the batch whose stamps the mounted keys match
};

const char* HiveFileName(HKEY key) {
  if (key == HKEY_CLASSES_ROOT) return "HKEY_CLASSES_ROOT.reg";
  if (key == HKEY_CURRENT_USER) return "HKEY_CURRENT_USER.reg";
  if (key == HKEY_LOCAL_MACHINE) return "HKEY_LOCAL_MACHINE.reg";
  if (key == HKEY_USERS) return "HKEY_USERS.reg";
  return nullptr;
}

// The hive of a root key in the current settings folder.
std::shared_ptr<Hive> HiveOf(HKEY root) {
  static auto* mutex = new std::mutex;
  static auto* hives = new std::map<std::string, std::shared_ptr<Hive>>;
  const std::string path = JoinPath(SettingsFolder(), HiveFileName(root));
  std::lock_guard<std::mutex> guard(*mutex);
  std::shared_ptr<Hive>& hive = (*hives)[path];
  if (!hive) hive = std::make_shared<Hive>(root, path);
  return hive;
}

class KeyObject final : public KernelObject {
 public:
  KeyObject(std::shared_ptr<Hive> hive, std::vector<std::string> path, REGSAM access)
      : hive(std::move(hive)), path(std::move(path)), access(access) {}
  bool ClosesWithCloseHandle() const override { return false; }

  const std::shared_ptr<Hive> hive;
  const std::vector<std::string> path;  // from the hive's root
  const REGSAM access;
};

// What an HKEY names.
struct KeyRef {
  std::shared_ptr<Hive> hive;
  std::vector<std::string> path;
  REGSAM access = 0;
};

LONG Resolve(HKEY key, KeyRef& ref) {
  if (HiveFileName(key) != nullptr) {
    ref.hive = HiveOf(key);
    ref.path.clear();
    ref.access = KEY_ALL_ACCESS;
    return ERROR_SUCCESS;
  }
  auto object = LookupHandleAs<KeyObject>(key);
  if (!object) return ERROR_INVALID_HANDLE;
  ref.hive = object->hive;
  ref.path = object->path;
  ref.access = object->access;
  return ERROR_SUCCESS;
}

REGSAM EffectiveAccess(REGSAM desired) {
  if (desired & (MAXIMUM_ALLOWED | GENERIC_ALL)) return KEY_ALL_ACCESS;
  REGSAM access = desired;
  if (desired & GENERIC_READ) access |= KEY_READ;
  if (desired & GENERIC_WRITE) access |= KEY_WRITE;
  return access;
}

// The names of a sub-key path ("A\B\C"); a path may not start with '\'.
LONG SplitSubKey(LPCSTR subKey, std::vector<std::string>& names) {
  names.clear();
  if (subKey == nullptr || *subKey == '\0') return ERROR_SUCCESS;
  if (*subKey == '\\') return ERROR_BAD_PATHNAME;
  const std::string_view text(subKey);
  size_t start = 0;
  while (start <= text.size()) {
    size_t end = text.find('\\', start);
    if (end == std::string_view::npos) end = text.size();
    if (end > start) names.emplace_back(text.substr(start, end - start));
    start = end + 1;
  }
  return ERROR_SUCCESS;
}

RegistryKey* Walk(RegistryKey& from, const std::vector<std::string>& names) {
  RegistryKey* key = &from;
  for (const std::string& name : names) {
    key = key->FindSubkey(name);
    if (key == nullptr) return nullptr;
  }
  return key;
}

// The key an HKEY names within the hive's root, or null when it was deleted.
RegistryKey* KeyOf(RegistryKey& root, const KeyRef& ref) { return Walk(root, ref.path); }

// The full path of the key `names` below ref, when it exists now.
LONG FindExistingKey(const KeyRef& ref, const std::vector<std::string>& names, std::vector<std::string>& path) {
  path = ref.path;
  return ref.hive->Read([&](RegistryKey& root) -> LONG {
    RegistryKey* found = KeyOf(root, ref);
    if (found == nullptr) return ERROR_KEY_DELETED;
    for (const std::string& name : names) {
      found = found->FindSubkey(name);
      if (found == nullptr) return ERROR_FILE_NOT_FOUND;
      path.push_back(found->name);
    }
    return ERROR_SUCCESS;
  });
}

HKEY NewKeyHandle(const KeyRef& ref, std::vector<std::string> path, REGSAM access) {
  return static_cast<HKEY>(InsertHandle(std::make_shared<KeyObject>(ref.hive, std::move(path), access)));
}

// Copies a name as RegEnumKeyExA and RegEnumValueA give it.
LONG CopyName(const std::string& name, LPSTR buffer, LPDWORD length) {
  if (buffer == nullptr || length == nullptr) return ERROR_INVALID_PARAMETER;
  if (*length <= name.size()) return ERROR_MORE_DATA;
  std::memcpy(buffer, name.c_str(), name.size() + 1);
  *length = static_cast<DWORD>(name.size());
  return ERROR_SUCCESS;
}

// Gives a value's type and data as RegQueryValueExA does.
LONG CopyValue(const RegistryValue& value, LPDWORD type, LPBYTE data, LPDWORD dataSize) {
  if (data != nullptr && dataSize == nullptr) return ERROR_INVALID_PARAMETER;
  if (type != nullptr) *type = value.type;
  const auto size = static_cast<DWORD>(value.data.size());
  if (dataSize == nullptr) return ERROR_SUCCESS;
  if (data != nullptr && *dataSize < size) {
    *dataSize = size;
    return ERROR_MORE_DATA;
  }
  if (data != nullptr) std::memcpy(data, value.data.data(), size);
  *dataSize = size;
  return ERROR_SUCCESS;
}

bool IsThisMachine(std::string_view name) {
  while (!name.empty() && name.front() == '\\') name.remove_prefix(1);
  if (name.empty() || name == "." || RegistryNamesEqual(name, "localhost")) return true;
  char computer[256];
  DWORD size = sizeof(computer);
  return GetComputerNameA(computer, &size) && RegistryNamesEqual(name, computer);
}

}  // namespace

void MountRegistryProvider(HKEY root, std::string_view keyPath, std::shared_ptr<RegistryProvider> provider) {
  std::vector<std::string> path = SplitKeyPath(keyPath);
  if (path.empty()) return;
  std::lock_guard<std::mutex> guard(MountMutex());
  std::vector<Mount>& mounts = AllMounts();
  for (auto it = mounts.begin(); it != mounts.end(); ++it) {
    if (it->root == root && it->path.size() == path.size() &&
        std::equal(path.begin(), path.end(), it->path.begin(), [](const std::string& a, const std::string& b) {
          return RegistryNamesEqual(a, b);
        })) {
      mounts.erase(it);
      break;
    }
  }
  if (provider) mounts.push_back(Mount{root, std::move(path), std::move(provider)});
  ++g_mountGeneration;
}

RegistryWriteBatch::RegistryWriteBatch() {
  WriteBatches& batches = Batches();
  std::lock_guard<std::mutex> guard(batches.mutex);
  if (batches.open++ == 0) ++batches.serial;
}

RegistryWriteBatch::~RegistryWriteBatch() {
  std::vector<Hive*> held;
  {
    WriteBatches& batches = Batches();
    std::lock_guard<std::mutex> guard(batches.mutex);
    if (--batches.open > 0) return;
    held.swap(batches.held);
  }
  for (Hive* hive : held) hive->EndBatch();
}

unsigned long long RegistryFilesWritten() { return g_hiveFilesWritten.load(std::memory_order_relaxed); }

std::optional<std::string> RegistryDamage(HKEY root) {
  if (HiveFileName(root) == nullptr) return std::nullopt;
  return HiveOf(root)->Damage();
}

RegistryStamp GetRegistryStamp(HKEY root) {
  RegistryStamp stamp;
  const char* name = HiveFileName(root);
  if (name == nullptr) return stamp;
  // The count first: a change made while the file is looked at shows in the
  // next stamp.
  stamp.changes = g_hiveChanges.load(std::memory_order_relaxed);
  stamp.hiveFile = JoinPath(SettingsFolder(), name);
  const FileStamp file = StampOfPath(stamp.hiveFile);
  stamp.exists = file.exists;
  stamp.device = static_cast<unsigned long long>(file.device);
  stamp.inode = static_cast<unsigned long long>(file.inode);
  stamp.size = file.size;
  stamp.modifiedNs = file.modifiedNs;
  return stamp;
}

}  // namespace korvane

using korvane::KeyRef;
using korvane::RegistryKey;
using korvane::RegistryValue;

LSTATUS RegOpenKeyExA(HKEY key, LPCSTR subKey, DWORD, REGSAM desired, PHKEY result) {
  if (result == nullptr) return ERROR_INVALID_PARAMETER;
  *result = nullptr;
  KeyRef ref;
  std::vector<std::string> names;
  LONG status = korvane::Resolve(key, ref);
  if (status == ERROR_SUCCESS) status = korvane::SplitSubKey(subKey, names);
  if (status != ERROR_SUCCESS) return status;
  std::vector<std::string> path;
  status = korvane::FindExistingKey(ref, names, path);
  if (status != ERROR_SUCCESS) return status;
  if (names.empty() && korvane::HiveFileName(key) != nullptr) {
    *result = key;
    return ERROR_SUCCESS;
  }
  *result = korvane::NewKeyHandle(ref, std::move(path), korvane::EffectiveAccess(desired));
  return *result != nullptr ? ERROR_SUCCESS : ERROR_NOT_ENOUGH_MEMORY;
}

LSTATUS RegCreateKeyExA(HKEY key, LPCSTR subKey, DWORD, LPSTR, DWORD, REGSAM desired,
                        LPSECURITY_ATTRIBUTES, PHKEY result, LPDWORD disposition) {
  if (result == nullptr) return ERROR_INVALID_PARAMETER;
  *result = nullptr;
  KeyRef ref;
  std::vector<std::string> names;
  LONG status = korvane::Resolve(key, ref);
  if (status == ERROR_SUCCESS) status = korvane::SplitSubKey(subKey, names);
  if (status != ERROR_SUCCESS) return status;
  if (!(ref.access & KEY_CREATE_SUB_KEY)) return ERROR_ACCESS_DENIED;
  std::vector<std::string> path;
  // A key that exists already is opened without the hive file's write lock:
  // settings are read this way at every idle turn, and the lock costs a file
  // open and a lock each time.
  status = korvane::FindExistingKey(ref, names, path);
  if (status == ERROR_SUCCESS) {
    if (disposition != nullptr) *disposition = REG_OPENED_EXISTING_KEY;
    *result = korvane::NewKeyHandle(ref, std::move(path), korvane::EffectiveAccess(desired));
    return *result != nullptr ? ERROR_SUCCESS : ERROR_NOT_ENOUGH_MEMORY;
  }
  path = ref.path;
  bool created = false;
  status = ref.hive->Write([&](RegistryKey& root, bool& changed) -> LONG {
    RegistryKey* current = korvane::KeyOf(root, ref);
    if (current == nullptr) return ERROR_KEY_DELETED;
    for (const std::string& name : names) {
      RegistryKey* next = current->FindSubkey(name);
      if (next == nullptr) {
        next = &current->SubkeyNamed(name);
        created = true;
      }
      current = next;
      path.push_back(current->name);
    }
    changed = created;
    return ERROR_SUCCESS;
  });
  if (status != ERROR_SUCCESS) return status;
  if (disposition != nullptr) *disposition = created ? REG_CREATED_NEW_KEY : REG_OPENED_EXISTING_KEY;
  *result = korvane::NewKeyHandle(ref, std::move(path), korvane::EffectiveAccess(desired));
  return *result != nullptr ? ERROR_SUCCESS : ERROR_NOT_ENOUGH_MEMORY;
}

LSTATUS RegCloseKey(HKEY key) {
  if (korvane::HiveFileName(key) != nullptr) return ERROR_SUCCESS;
  if (!korvane::LookupHandleAs<korvane::KeyObject>(key)) return ERROR_INVALID_HANDLE;
  korvane::RemoveHandle(key);
  return ERROR_SUCCESS;
}

LSTATUS RegQueryValueExA(HKEY key, LPCSTR valueName, LPDWORD, LPDWORD type, LPBYTE data,
                         LPDWORD dataSize) {
  KeyRef ref;
  LONG status = korvane::Resolve(key, ref);
  if (status != ERROR_SUCCESS) return status;
  if (!(ref.access & KEY_QUERY_VALUE)) return ERROR_ACCESS_DENIED;
  return ref.hive->Read([&](RegistryKey& root) -> LONG {
    RegistryKey* found = korvane::KeyOf(root, ref);
    if (found == nullptr) return ERROR_KEY_DELETED;
    const RegistryValue* value = found->FindValue(valueName != nullptr ? valueName : "");
    if (value == nullptr) return ERROR_FILE_NOT_FOUND;
    return korvane::CopyValue(*value, type, data, dataSize);
  });
}

LSTATUS RegSetValueExA(HKEY key, LPCSTR valueName, DWORD, DWORD type, const BYTE* data,
                       DWORD dataSize) {
  if (data == nullptr && dataSize > 0) return ERROR_INVALID_PARAMETER;
  KeyRef ref;
  LONG status = korvane::Resolve(key, ref);
  if (status != ERROR_SUCCESS) return status;
  if (!(ref.access & KEY_SET_VALUE)) return ERROR_ACCESS_DENIED;
  const std::string name = valueName != nullptr ? valueName : "";
  const std::string bytes(reinterpret_cast<const char*>(data), data != nullptr ? dataSize : 0);
  return ref.hive->Write([&](RegistryKey& root, bool& changed) -> LONG {
    RegistryKey* found = korvane::KeyOf(root, ref);
    if (found == nullptr) return ERROR_KEY_DELETED;
    if (RegistryValue* value = found->FindValue(name)) {
      changed = value->type != type || value->data != bytes;
      value->type = type;
      value->data = bytes;
    } else {
      found->values.push_back(RegistryValue{name, type, bytes});
      changed = true;
    }
    return ERROR_SUCCESS;
  });
}

LSTATUS RegDeleteValueA(HKEY key, LPCSTR valueName) {
  KeyRef ref;
  LONG status = korvane::Resolve(key, ref);
  if (status != ERROR_SUCCESS) return status;
  if (!(ref.access & KEY_SET_VALUE)) return ERROR_ACCESS_DENIED;
  const std::string name = valueName != nullptr ? valueName : "";
  return ref.hive->Write([&](RegistryKey& root, bool& changed) -> LONG {
    RegistryKey* found = korvane::KeyOf(root, ref);
    if (found == nullptr) return ERROR_KEY_DELETED;
    const RegistryValue* value = found->FindValue(name);
    if (value == nullptr) return ERROR_FILE_NOT_FOUND;
    found->values.erase(found->values.begin() + (value - found->values.data()));
    changed = true;
    return ERROR_SUCCESS;
  });
}

LSTATUS RegDeleteKeyA(HKEY key, LPCSTR subKey) {
  if (subKey == nullptr) return ERROR_INVALID_PARAMETER;
  KeyRef ref;
  std::vector<std::string> names;
  LONG status = korvane::Resolve(key, ref);
  if (status == ERROR_SUCCESS) status = korvane::SplitSubKey(subKey, names);
  if (status != ERROR_SUCCESS) return status;
  std::vector<std::string> path = ref.path;
  path.insert(path.end(), names.begin(), names.end());
  if (path.empty()) return ERROR_ACCESS_DENIED;  // a hive's root stays
  return ref.hive->Write([&](RegistryKey& root, bool& changed) -> LONG {
    if (korvane::KeyOf(root, ref) == nullptr) return ERROR_KEY_DELETED;
    RegistryKey* parent = korvane::Walk(root, std::vector<std::string>(path.begin(), path.end() - 1));
    RegistryKey* doomed = parent != nullptr ? parent->FindSubkey(path.back()) : nullptr;
    if (doomed == nullptr) return ERROR_FILE_NOT_FOUND;
    if (!doomed->subkeys.empty()) return ERROR_ACCESS_DENIED;
    parent->subkeys.erase(parent->subkeys.find(path.back()));
    changed = true;
    return ERROR_SUCCESS;
  });
}

LSTATUS RegEnumKeyExA(HKEY key, DWORD index, LPSTR name, LPDWORD nameLength, LPDWORD, LPSTR keyClass,
                      LPDWORD classLength, LPFILETIME lastWriteTime) {
  KeyRef ref;
  LONG status = korvane::Resolve(key, ref);
  if (status != ERROR_SUCCESS) return status;
  if (!(ref.access & KEY_ENUMERATE_SUB_KEYS)) return ERROR_ACCESS_DENIED;
  return ref.hive->Read([&](RegistryKey& root) -> LONG {
    RegistryKey* found = korvane::KeyOf(root, ref);
    if (found == nullptr) return ERROR_KEY_DELETED;
    if (index >= found->subkeys.size()) return ERROR_NO_MORE_ITEMS;
    const RegistryKey& subkey = *std::next(found->subkeys.begin(), index)->second;
    const LONG copied = korvane::CopyName(subkey.name, name, nameLength);
    if (copied != ERROR_SUCCESS) return copied;
    if (keyClass != nullptr && classLength != nullptr && *classLength > 0) *keyClass = '\0';
    if (classLength != nullptr) *classLength = 0;
    if (lastWriteTime != nullptr) *lastWriteTime = ref.hive->ModifiedTime();
    return ERROR_SUCCESS;
  });
}

LSTATUS RegEnumKeyA(HKEY key, DWORD index, LPSTR name, DWORD nameLength) {
  return RegEnumKeyExA(key, index, name, &nameLength, nullptr, nullptr, nullptr, nullptr);
}

LSTATUS RegEnumValueA(HKEY key, DWORD index, LPSTR valueName, LPDWORD valueNameLength, LPDWORD,
                      LPDWORD type, LPBYTE data, LPDWORD dataSize) {
  KeyRef ref;
  LONG status = korvane::Resolve(key, ref);
  if (status != ERROR_SUCCESS) return status;
  if (!(ref.access & KEY_QUERY_VALUE)) return ERROR_ACCESS_DENIED;
  return ref.hive->Read([&](RegistryKey& root) -> LONG {
    RegistryKey* found = korvane::KeyOf(root, ref);
    if (found == nullptr) return ERROR_KEY_DELETED;
    if (index >= found->values.size()) return ERROR_NO_MORE_ITEMS;
    const RegistryValue& value = found->values[index];
    const LONG copied = korvane::CopyName(value.name, valueName, valueNameLength);
    if (copied != ERROR_SUCCESS) return copied;
    return korvane::CopyValue(value, type, data, dataSize);
  });
}

LSTATUS RegQueryInfoKeyA(HKEY key, LPSTR keyClass, LPDWORD classLength, LPDWORD, LPDWORD subKeys,
                         LPDWORD maxSubKeyLength, LPDWORD maxClassLength, LPDWORD values,
                         LPDWORD maxValueNameLength, LPDWORD maxValueLength,
                         LPDWORD securityDescriptorSize, LPFILETIME lastWriteTime) {
  KeyRef ref;
  LONG status = korvane::Resolve(key, ref);
  if (status != ERROR_SUCCESS) return status;
  if (!(ref.access & KEY_QUERY_VALUE)) return ERROR_ACCESS_DENIED;
  return ref.hive->Read([&](RegistryKey& root) -> LONG {
    RegistryKey* found = korvane::KeyOf(root, ref);
    if (found == nullptr) return ERROR_KEY_DELETED;
    size_t longestKey = 0, longestName = 0, largestValue = 0;
    for (const auto& entry : found->subkeys) longestKey = std::max(longestKey, entry.second->name.size());
    for (const RegistryValue& value : found->values) {
      longestName = std::max(longestName, value.name.size());
      largestValue = std::max(largestValue, value.data.size());
    }
    if (keyClass != nullptr && classLength != nullptr && *classLength > 0) *keyClass = '\0';
    if (classLength != nullptr) *classLength = 0;
    if (subKeys != nullptr) *subKeys = static_cast<DWORD>(found->subkeys.size());
    if (maxSubKeyLength != nullptr) *maxSubKeyLength = static_cast<DWORD>(longestKey);
    if (maxClassLength != nullptr) *maxClassLength = 0;
    if (values != nullptr) *values = static_cast<DWORD>(found->values.size());
    if (maxValueNameLength != nullptr) *maxValueNameLength = static_cast<DWORD>(longestName);
    if (maxValueLength != nullptr) *maxValueLength = static_cast<DWORD>(largestValue);
    if (securityDescriptorSize != nullptr) *securityDescriptorSize = 0;
    if (lastWriteTime != nullptr) *lastWriteTime = ref.hive->ModifiedTime();
    return ERROR_SUCCESS;
  });
}

LSTATUS RegFlushKey(HKEY key) {
  KeyRef ref;
  LONG status = korvane::Resolve(key, ref);
  if (status != ERROR_SUCCESS) return status;
  return ref.hive->Read([&](RegistryKey& root) -> LONG {
    return korvane::KeyOf(root, ref) != nullptr ? ERROR_SUCCESS : ERROR_KEY_DELETED;
  });
}

LSTATUS RegConnectRegistryA(LPCSTR machineName, HKEY key, PHKEY result) {
  if (result == nullptr) return ERROR_INVALID_PARAMETER;
  *result = nullptr;
  if (machineName != nullptr && !korvane::IsThisMachine(machineName)) return ERROR_BAD_NETPATH;
  if (korvane::HiveFileName(key) == nullptr) return ERROR_INVALID_HANDLE;
  *result = key;
  return ERROR_SUCCESS;
}

LSTATUS RegOpenKeyA(HKEY key, LPCSTR subKey, PHKEY result) {
  return RegOpenKeyExA(key, subKey, 0, KEY_ALL_ACCESS, result);
}

LSTATUS RegCreateKeyA(HKEY key, LPCSTR subKey, PHKEY result) {
  return RegCreateKeyExA(key, subKey, 0, nullptr, REG_OPTION_NON_VOLATILE, KEY_ALL_ACCESS, nullptr,
                         result, nullptr);
}

LSTATUS RegQueryValueA(HKEY key, LPCSTR subKey, LPSTR data, LONG* dataSize) {
  HKEY opened = nullptr;
  LONG status = RegOpenKeyExA(key, subKey, 0, KEY_QUERY_VALUE, &opened);
  if (status != ERROR_SUCCESS) return status;
  std::string text;
  DWORD size = 0;
  status = RegQueryValueExA(opened, nullptr, nullptr, nullptr, nullptr, &size);
  if (status == ERROR_SUCCESS) {
    text.resize(size);
    status = RegQueryValueExA(opened, nullptr, nullptr, nullptr,
                              reinterpret_cast<LPBYTE>(text.data()), &size);
    text.resize(size);
  } else if (status == ERROR_FILE_NOT_FOUND) {
    status = ERROR_SUCCESS;  // a key without a default value reads as ""
  }
  if (opened != key) RegCloseKey(opened);
  if (status != ERROR_SUCCESS) return status;
  if (text.empty() || text.back() != '\0') text += '\0';
  if (dataSize == nullptr) return data != nullptr ? ERROR_INVALID_PARAMETER : ERROR_SUCCESS;
  const auto needed = static_cast<LONG>(text.size());
  if (data != nullptr && *dataSize < needed) {
    *dataSize = needed;
    return ERROR_MORE_DATA;
  }
  if (data != nullptr) std::memcpy(data, text.data(), text.size());
  *dataSize = needed;
  return ERROR_SUCCESS;
}

LSTATUS RegSetValueA(HKEY key, LPCSTR subKey, DWORD type, LPCSTR data, DWORD) {
  if (type != REG_SZ || data == nullptr) return ERROR_INVALID_PARAMETER;
  HKEY created = nullptr;
  LONG status = RegCreateKeyExA(key, subKey, 0, nullptr, REG_OPTION_NON_VOLATILE, KEY_SET_VALUE,
                                nullptr, &created, nullptr);
  if (status != ERROR_SUCCESS) return status;
  status = RegSetValueExA(created, nullptr, 0, REG_SZ, reinterpret_cast<const BYTE*>(data),
                          static_cast<DWORD>(std::strlen(data) + 1));
  RegCloseKey(created);
  return status;
}
