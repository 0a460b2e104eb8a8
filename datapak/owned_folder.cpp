#include "datapak/owned_folder.h"

#include <dirent.h>
#include <fcntl.h>
#include <stdlib.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <ctime>
#include <string>
#include <vector>

#include "platform/kernel/files.h"

namespace {

constexpr char kUnnamed[] = "new-";
constexpr time_t kUnnamedAge = 60;

std::string Text(const CString& text) { return std::string(text.GetString(), static_cast<size_t>(text.GetLength())); }

std::string WithSeparator(const CString& parent) {
  std::string folder = Text(parent);
  if (folder.empty()) folder = ".";
  if (folder.back() != '/') folder += '/';
  return folder;
}

// Removes what the folder open as `fd` holds, then the entry itself from
// its parent; false when something stayed.
bool RemoveAt(int parent, const char* name) {
  const int fd = ::openat(parent, name, O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
  if (fd < 0) return ::unlinkat(parent, name, 0) == 0 || errno == ENOENT;
  DIR* listing = ::fdopendir(fd);
  if (listing == nullptr) {
    ::close(fd);
    return false;
  }
  bool removed = true;
  std::vector<std::string> names;
  while (const dirent* entry = ::readdir(listing)) {
    const std::string entryName = entry->d_name;
    if (entryName != "." && entryName != "..") names.push_back(entryName);
  }
  for (const std::string& entryName : names) removed = RemoveAt(::dirfd(listing), entryName.c_str()) && removed;
  ::closedir(listing);
  return ::unlinkat(parent, name, AT_REMOVEDIR) == 0 && removed;
}

}  // namespace

KcOwnedFolder::~KcOwnedFolder() {
  if (!m_keep) Remove();
  if (m_lock >= 0) ::close(m_lock);
}

bool KcOwnedFolder::Create(const CString& parent, const CString& prefix, int* error) {
  const std::string folder = WithSeparator(parent);
  RemoveAbandoned(parent, prefix);
  std::string pattern = folder + Text(prefix) + kUnnamed + "XXXXXX";
  if (::mkdtemp(pattern.data()) == nullptr) {
    if (error != nullptr) *error = errno;
    return false;
  }
  const int fd = ::open(pattern.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  const std::string named = folder + Text(prefix) + pattern.substr(pattern.size() - 6);
  if (fd < 0 || ::flock(fd, LOCK_EX | LOCK_NB) != 0 || ::rename(pattern.c_str(), named.c_str()) != 0) {
    const int failure = errno;
    if (fd >= 0) ::close(fd);
    ::rmdir(pattern.c_str());
    if (error != nullptr) *error = failure;
    return false;
  }
  m_lock = fd;
  m_path = CString(named.c_str()) + "/";
  m_keep = false;
  return true;
}

bool KcOwnedFolder::TakePlaceOf(const CString& target, int* error) {
  std::string own = Text(m_path);
  while (own.size() > 1 && own.back() == '/') own.pop_back();
  std::string place = Text(target);
  while (place.size() > 1 && place.back() == '/') place.pop_back();
  const auto fail = [error](int failure) {
    if (error != nullptr) *error = failure;
    return false;
  };
  if (own.empty() || place.empty()) return fail(EINVAL);
  // What the folder holds is on the disk before it takes the place.
  if (const int failure = korvane::FlushFolder(own); failure != 0) return fail(failure);
  struct stat info {};
  if (::lstat(place.c_str(), &info) != 0) {
    if (errno != ENOENT) return fail(errno);
    if (::rename(own.c_str(), place.c_str()) != 0) return fail(errno);
    m_path.Empty();
  } else if (!S_ISDIR(info.st_mode)) {
    return fail(ENOTDIR);
  } else if (::renameat2(AT_FDCWD, own.c_str(), AT_FDCWD, place.c_str(), RENAME_EXCHANGE) != 0) {
    if (errno != EINVAL && errno != ENOSYS) return fail(errno);
    // No exchange here: the old folder moves aside into this one's place
    // once this one is out of it.
    const std::string aside = own + ".old";
    if (::rename(own.c_str(), aside.c_str()) != 0) return fail(errno);
    if (::rename(place.c_str(), own.c_str()) != 0) {
      const int failure = errno;
      ::rename(aside.c_str(), own.c_str());
      return fail(failure);
    }
    if (::rename(aside.c_str(), place.c_str()) != 0) {
      const int failure = errno;
      ::rename(own.c_str(), place.c_str());
      ::rename(aside.c_str(), own.c_str());
      return fail(failure);
    }
  }
  korvane::FlushFolderOf(place);
  return true;
}

void KcOwnedFolder::Remove() {
  if (m_path.IsEmpty()) return;
  RemoveTree(m_path);
  m_path.Empty();
}

bool KcOwnedFolder::RemoveTree(const CString& folder) {
  std::string path = Text(folder);
  while (path.size() > 1 && path.back() == '/') path.pop_back();
  if (path.empty()) return false;
  const size_t slash = path.rfind('/');
  const std::string parent = slash == std::string::npos ? "." : slash == 0 ? "/" : path.substr(0, slash);
  const std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
  const int fd = ::open(parent.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return false;
  const bool removed = RemoveAt(fd, name.c_str());
  ::close(fd);
  return removed;
}

int KcOwnedFolder::RemoveAbandoned(const CString& parent, const CString& prefix) {
  const std::string folder = WithSeparator(parent);
  const std::string kind = Text(prefix);
  const std::string unnamed = kind + kUnnamed;
  DIR* listing = ::opendir(folder.c_str());
  if (listing == nullptr) return 0;
  std::vector<std::string> candidates;
  while (const dirent* entry = ::readdir(listing)) {
    const std::string name = entry->d_name;
    if (name.size() == kind.size() + 6 && name.compare(0, kind.size(), kind) == 0) candidates.push_back(name);
    else if (name.size() == unnamed.size() + 6 && name.compare(0, unnamed.size(), unnamed) == 0) candidates.push_back(name);
  }
  ::closedir(listing);
  int removed = 0;
  const time_t now = ::time(nullptr);
  for (const std::string& name : candidates) {
    const std::string path = folder + name;
    const int fd = ::open(path.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0) continue;
    struct stat info {};
    const bool young = name.size() == unnamed.size() + 6 && name.compare(0, unnamed.size(), unnamed) == 0 &&
                       (::fstat(fd, &info) != 0 || now - info.st_mtime < kUnnamedAge);
    // Held by a living owner (or being named by one): left alone.
    if (!young && ::flock(fd, LOCK_EX | LOCK_NB) == 0) {
      if (RemoveTree(path.c_str())) ++removed;
    }
    ::close(fd);
  }
  return removed;
}
