/*
 * Keeps one staging folder per world in m_stagings, keyed by "folder/world" and guarded by m_lock.
 * PartPath makes or finds the entry, and SwapIn, Drop and DropIdle take it out again, which ends
 * the folder's ownership here.
 */
#include "korweb/upload_staging.h"

#include <sys/stat.h>

#include <cerrno>
#include <cstring>

namespace korweb {

std::optional<std::string> KcUploadStaging::PartPath(const std::string& folder, const std::string& world,
                                                     const std::string& item, std::string& error) {
  std::lock_guard<std::mutex> guard(m_lock);
  // This inserts an entry when there is none, so a failed Create has to erase it: SwapIn relies on
  // every entry having a folder.
  KsStaging& staging = m_stagings[folder + "/" + world];
  if (!staging.folder) {
    auto made = std::make_unique<KcOwnedFolder>();
    int failure = 0;
    if (!made->Create(folder.c_str(), kPrefix, &failure)) {
      m_stagings.erase(folder + "/" + world);
      error = std::strerror(failure);
      return std::nullopt;
    }
    staging.folder = std::move(made);
  }
  staging.used = std::chrono::steady_clock::now();
  const std::string path = std::string(staging.folder->GetPath().GetString()) + item;
  // A part sent twice is replaced; only a file can be.
  struct stat info;
  // lstat does not follow links, so a symbolic link is refused too.
  if (lstat(path.c_str(), &info) == 0 && !S_ISREG(info.st_mode)) {
    error = std::strerror(EISDIR);
    return std::nullopt;
  }
  return path;
}

bool KcUploadStaging::SwapIn(const std::string& folder, const std::string& world, std::string& error) {
  std::unique_ptr<KcOwnedFolder> staged;
  {
    std::lock_guard<std::mutex> guard(m_lock);
    const auto found = m_stagings.find(folder + "/" + world);
    // Leaves error untouched, which tells "nothing staged" from a failed swap.
    if (found == m_stagings.end()) return false;
    staged = std::move(found->second.folder);
    m_stagings.erase(found);
  }
  int failure = 0;
  if (!staged->TakePlaceOf((folder + "/" + world).c_str(), &failure)) {
    error = std::strerror(failure);
    return false;
  }
  // The old world, now where the staging folder was, goes with it.
  return true;
}

void KcUploadStaging::Drop(const std::string& folder, const std::string& world) {
  // Declared before the guard and so destroyed after it, once the lock is free.
  std::unique_ptr<KcOwnedFolder> dropped;
  std::lock_guard<std::mutex> guard(m_lock);
  const auto found = m_stagings.find(folder + "/" + world);
  if (found == m_stagings.end()) return;
  dropped = std::move(found->second.folder);
  m_stagings.erase(found);
}

size_t KcUploadStaging::DropIdle(std::chrono::steady_clock::duration idle) {
  // A part arriving during the wait for the lock has a later time, and its entry stays.
  const auto now = std::chrono::steady_clock::now();
  std::lock_guard<std::mutex> guard(m_lock);
  size_t dropped = 0;
  for (auto at = m_stagings.begin(); at != m_stagings.end();) {
    if (now - at->second.used < idle) {
      ++at;
      continue;
    }
    at = m_stagings.erase(at);
    ++dropped;
  }
  return dropped;
}

}  // namespace korweb
