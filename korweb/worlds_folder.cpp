/*
 * Turns the folder and file names of requests into real paths below one root, and lists, prepares
 * and clears what lies there. Open comes first: it stores the root's real path in m_root, and the
 * Resolve methods answer none while that is empty. They join checked plain names to the root,
 * follow links with realpath and test the outcome with Inside, so a link that leads out of the
 * root is refused. World and served-file look-ups go through ResolveFile; uploads and listings
 * start from ResolveFolder.
 */
#include "korweb/worlds_folder.h"

#include <dirent.h>
#include <strings.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>

#include <climits>
#include <cstdlib>
#include <cstring>

#include "korweb/request_target.h"
#include "korweb/upload_staging.h"

namespace korweb {
namespace {

// realpath needs the whole path to exist, so a missing file gives none. This is why an upload
// target, which may be new, has only its folder resolved.
std::optional<std::string> RealPath(const std::string& path) {
  char buffer[PATH_MAX];
  if (realpath(path.c_str(), buffer) == nullptr) return std::nullopt;
  return std::string(buffer);
}

// stat follows links, so a link to a regular file passes here; code that must refuse links calls
// lstat itself.
bool IsRegularFile(const std::string& path) {
  struct stat info;
  return stat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode);
}

// The case of the letters is ignored, and the name must be longer than the extension: "a.KOR" has
// the extension ".kor", the bare name ".kor" has not.
bool HasExtension(const std::string& name, const char* extension) {
  const size_t length = strlen(extension);
  return name.size() > length && strcasecmp(name.c_str() + name.size() - length, extension) == 0;
}

// The names in a folder, sorted (none when it cannot be read).
std::vector<std::string> FolderEntries(const std::string& path) {
  std::vector<std::string> names;
  DIR* folder = opendir(path.c_str());
  if (!folder) return names;
  while (const dirent* entry = readdir(folder)) names.emplace_back(entry->d_name);
  closedir(folder);
  std::sort(names.begin(), names.end());
  return names;
}

bool IsFolder(const std::string& path) {
  struct stat info;
  return stat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

}  // namespace

std::vector<std::string> KcWorldsFolder::FilesIn(const std::string& path) {
  std::vector<std::string> files;
  for (const std::string& name : FolderEntries(path))
    if (name[0] != '.' && IsRegularFile(path + "/" + name)) files.push_back(path + "/" + name);
  return files;
}

bool KcWorldsFolder::Open(const std::string& folder) {
  const std::optional<std::string> root = RealPath(folder);
  struct stat info;
  if (!root || stat(root->c_str(), &info) != 0 || !S_ISDIR(info.st_mode)) return false;
  // m_root changes only after the tests above, so a failed call leaves an earlier root in force.
  m_root = *root;
  return true;
}

// The path must already be real. The character after the root's own length must be a slash, or a
// neighbour would pass: with root "/srv/w", "/srv/w2/a.kor" shares the first six characters but
// has '2' next. The root itself is not inside. The root "/" already ends in the separator, so it
// needs no such test.
bool KcWorldsFolder::Inside(const std::string& realPath) const {
  return !m_root.empty() && realPath.size() > m_root.size() &&
         realPath.compare(0, m_root.size(), m_root) == 0 &&
         (m_root == "/" || realPath[m_root.size()] == '/');
}

std::optional<std::string> KcWorldsFolder::ResolveFile(const std::vector<std::string>& segments) const {
  if (m_root.empty() || segments.empty()) return std::nullopt;
  std::string path = m_root;
  for (const std::string& segment : segments) {
    if (!IsPlainName(segment)) return std::nullopt;
    path += '/';
    path += segment;
  }
  const std::optional<std::string> real = RealPath(path);
  // The tests run on the path after links are followed, and that path is returned, so it can
  // differ from the one the segments spell.
  if (!real || !Inside(*real) || !IsRegularFile(*real)) return std::nullopt;
  return real;
}

std::optional<std::string> KcWorldsFolder::ResolveFolder(const std::vector<std::string>& folder) const {
  if (m_root.empty()) return std::nullopt;
  std::string path = m_root;
  for (const std::string& segment : folder) {
    if (!IsPlainName(segment)) return std::nullopt;
    path += "/" + segment;
  }
  std::optional<std::string> real = RealPath(path);
  // Inside refuses the root itself, so the root is let through by its own comparison; with no
  // segments the answer is the root.
  if (!real || (*real != m_root && !Inside(*real)) || !IsFolder(*real)) return std::nullopt;
  return real;
}

std::optional<std::string> KcWorldsFolder::ResolveWorld(const std::vector<std::string>& folder,
                                                        const std::string& worldName) const {
  if (!IsPlainName(worldName)) return std::nullopt;
  std::vector<std::string> segments = folder;
  segments.push_back(worldName);
  segments.push_back(worldName + ".kwa");
  if (std::optional<std::string> access = ResolveFile(segments)) return access;
  // For folder "maps" and world "town" the first try was maps/town/town.kwa; dropping the last
  // segment and renaming the new last one gives maps/town.kor.
  segments.pop_back();
  segments.back() = worldName + ".kor";
  return ResolveFile(segments);
}

std::optional<std::string> KcWorldsFolder::ResolveServedFile(const std::vector<std::string>& folder,
                                                             const std::string& leaf) const {
  if (!HasExtension(leaf, ".kor") && !HasExtension(leaf, ".htm") && !HasExtension(leaf, ".html"))
    return std::nullopt;
  std::vector<std::string> segments = folder;
  segments.push_back(leaf);
  std::optional<std::string> path = ResolveFile(segments);
  // The link may name a file of another kind.
  if (path && !HasExtension(*path, ".kor") && !HasExtension(*path, ".htm") && !HasExtension(*path, ".html"))
    return std::nullopt;
  return path;
}

std::optional<std::string> KcWorldsFolder::PrepareUploadTarget(const std::vector<std::string>& folder,
                                                               const std::string& targetName) const {
  // One part names a file in the request's folder, two name a world folder and a file in it. Every
  // part is checked before the disk is touched, so a refused name makes no folder.
  const std::vector<std::string> parts = SplitAtBackslashes(targetName);
  if (parts.size() > 2) return std::nullopt;
  for (const std::string& part : parts)
    if (!IsPlainName(part)) return std::nullopt;
  // The request's folder must exist inside the root.
  std::optional<std::string> directory = ResolveFolder(folder);
  if (!directory) return std::nullopt;
  struct stat info;
  // A world's own folder is made when it is missing; an existing one must be
  // a real folder, not a link.
  if (parts.size() == 2) {
    const std::string world = *directory + "/" + parts.front();
    if (lstat(world.c_str(), &info) != 0) {
      if (mkdir(world.c_str(), 0755) != 0) return std::nullopt;
    } else if (!S_ISDIR(info.st_mode)) {
      return std::nullopt;
    }
    directory = world;
  }
  const std::string target = *directory + "/" + parts.back();
  // An existing entry at the target must be a regular file, never a link.
  if (lstat(target.c_str(), &info) == 0 && !S_ISREG(info.st_mode)) return std::nullopt;
  return target;
}

std::vector<KcWorldsFolder::KsWorld> KcWorldsFolder::ListWorlds(const std::vector<std::string>& folder) const {
  std::vector<KsWorld> worlds;
  const auto pathOf = [this](const std::vector<std::string>& segments) {
    std::string path = m_root;
    for (const std::string& segment : segments) path += "/" + segment;
    return path;
  };
  const std::optional<std::string> real = ResolveFolder(folder);
  if (!real) return worlds;

  // A folder's worlds: "<name>.kor" files and "<name>/<name>.kwa" folders.
  const auto collect = [&](const std::vector<std::string>& at) {
    std::vector<std::string> names;
    for (const std::string& entry : FolderEntries(pathOf(at)))
      if (IsPlainName(entry)) names.push_back(entry);
    for (const std::string& entry : names) {
      const bool published = HasExtension(entry, ".kor");
      const std::string name = published ? entry.substr(0, entry.size() - 4) : entry;
      // A world with both forms is listed once, at its .kor file.
      if (!published && std::find(names.begin(), names.end(), entry + ".kor") != names.end()) continue;
      std::vector<std::string> access = at;
      access.insert(access.end(), {name, name + ".kwa"});
      const bool hasFolder = ResolveFile(access).has_value();
      if (!published && !hasFolder) continue;
      KsWorld world{at, name, published, {}};
      if (hasFolder) {
        // Without its last segment the chain is the world's own folder, where the queries lie;
        // "roads.qry" is listed as "roads".
        access.pop_back();
        for (const std::string& item : FolderEntries(pathOf(access)))
          if (IsPlainName(item) && HasExtension(item, ".qry")) world.queries.push_back(item.substr(0, item.size() - 4));
      }
      worlds.push_back(std::move(world));
    }
  };
  collect(folder);
  for (const std::string& entry : FolderEntries(*real)) {
    std::vector<std::string> below = folder;
    below.push_back(entry);
    // Only one level is entered, and a folder that is itself a world is passed over, since the
    // first collect has already listed it.
    if (IsPlainName(entry) && IsFolder(*real + "/" + entry) && !ResolveWorld(folder, entry)) collect(below);
  }
  return worlds;
}

size_t KcWorldsFolder::RemoveLeftoverUploads() const {
  static const char kPrefix[] = ".korweb-upload-";
  size_t removed = 0;
  std::vector<std::string> folders = {m_root};
  // The root and the folders inside it, links not followed; a staging
  // folder is removed whole when its server is gone, and never walked.
  for (size_t i = 0; i < folders.size(); ++i) {
    removed += static_cast<size_t>(KcOwnedFolder::RemoveAbandoned(folders[i].c_str(), KcUploadStaging::kPrefix));
    for (const std::string& entry : FolderEntries(folders[i])) {
      if (entry == "." || entry == ".." || entry.rfind(KcUploadStaging::kPrefix, 0) == 0) continue;
      const std::string path = folders[i] + "/" + entry;
      struct stat info;
      if (lstat(path.c_str(), &info) != 0) continue;
      // push_back can move the vector's storage while it is being walked, which is why the loop
      // goes by index and path is a string of its own.
      if (S_ISDIR(info.st_mode)) folders.push_back(path);
      else if (S_ISREG(info.st_mode) && entry.rfind(kPrefix, 0) == 0 && unlink(path.c_str()) == 0) ++removed;
    }
  }
  return removed;
}

std::string KcWorldsFolder::Relative(const std::string& path) const {
  if (Inside(path)) return path.substr(m_root.size() + 1);
  return path;
}

}  // namespace korweb
