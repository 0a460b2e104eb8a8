#include "korweb/worlds_folder.h"

#include <strings.h>
#include <sys/stat.h>

#include <climits>
#include <cstdlib>
#include <cstring>

#include "korweb/request_target.h"

namespace korweb {
namespace {

std::optional<std::string> RealPath(const std::string& path) {
  char buffer[PATH_MAX];
  if (realpath(path.c_str(), buffer) == nullptr) return std::nullopt;
  return std::string(buffer);
}

bool IsRegularFile(const std::string& path) {
  struct stat info;
  return stat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode);
}

bool HasExtension(const std::string& name, const char* extension) {
  const size_t length = strlen(extension);
  return name.size() > length && strcasecmp(name.c_str() + name.size() - length, extension) == 0;
}

}  // namespace

bool KcWorldsFolder::Open(const std::string& folder) {
  const std::optional<std::string> root = RealPath(folder);
  struct stat info;
  if (!root || stat(root->c_str(), &info) != 0 || !S_ISDIR(info.st_mode)) return false;
  m_root = *root;
  return true;
}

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
  if (!real || !Inside(*real) || !IsRegularFile(*real)) return std::nullopt;
  return real;
}

std::optional<std::string> KcWorldsFolder::ResolveWorld(const std::vector<std::string>& folder,
                                                        const std::string& worldName) const {
  if (!IsPlainName(worldName)) return std::nullopt;
  std::vector<std::string> segments = folder;
  segments.push_back(worldName);
  segments.push_back(worldName + ".kwa");
  if (std::optional<std::string> access = ResolveFile(segments)) return access;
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
  const std::vector<std::string> parts = SplitAtBackslashes(targetName);
  if (parts.size() > 2) return std::nullopt;
  for (const std::string& part : parts)
    if (!IsPlainName(part)) return std::nullopt;
  std::string base = m_root;
  for (const std::string& segment : folder) {
    if (!IsPlainName(segment)) return std::nullopt;
    base += "/" + segment;
  }
  // The request's folder must exist inside the root.
  std::optional<std::string> directory = RealPath(base);
  struct stat info;
  if (!directory || (*directory != m_root && !Inside(*directory)) || stat(directory->c_str(), &info) != 0 ||
      !S_ISDIR(info.st_mode))
    return std::nullopt;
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

std::string KcWorldsFolder::Relative(const std::string& path) const {
  if (Inside(path)) return path.substr(m_root.size() + 1);
  return path;
}

}  // namespace korweb
