#include "datapak/temp_file.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <optional>

#include "platform/afx/utf8_case.h"
#include "platform/kernel/environment.h"
#include "platform/kernel/files.h"

namespace {

constexpr char kDefaultPrefix[] = "~kunk";
constexpr char kFallbackFolder[] = "/tmp/";

bool EndsWithSeparator(const CString& path) {
  const char last = path.IsEmpty() ? '\0' : path.GetAt(path.GetLength() - 1);
  return last == '/' || last == '\\';
}

bool IsFolder(const CString& path) {
  const DWORD attributes = GetFileAttributesA(path);
  return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
}

constexpr int kTaken = -2;

// Makes the file only when no file (or link) of that name exists, readable and
// writable by the user alone: its descriptor, open for writing; kTaken when
// the name is taken, -1 on any other failure.
int CreateExclusively(const CString& path) {
  const int fd = open(path, O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, 0600);
  if (fd >= 0) return fd;
  return errno == EEXIST ? kTaken : -1;
}

}  // namespace

KcTempFile* KcTempFile::GetInstance() {
  static KcTempFile service;
  return &service;
}

KcTempFile::KcTempFile() : m_folder(GetSystemTempFilePath()) {
  if (!CreateDirectoryIfMissing(m_folder)) {
    m_folder = kFallbackFolder;
    CreateDirectoryIfMissing(m_folder);
  }
}

CString KcTempFile::CreateTempFileName(const char* prefix) {
  const CString usedPrefix(prefix != nullptr && *prefix != '\0' ? prefix : kDefaultPrefix);
  CSingleLock lock(this, TRUE);
  const DWORD number = GetNextId(usedPrefix, nullptr);
  return number != 0 ? NameFor(usedPrefix, number) : CString();
}

int KcTempFile::CreateTempFile(const char* prefix, CString& name) {
  const CString usedPrefix(prefix != nullptr && *prefix != '\0' ? prefix : kDefaultPrefix);
  CSingleLock lock(this, TRUE);
  int descriptor = -1;
  const DWORD number = GetNextId(usedPrefix, &descriptor);
  name = number != 0 ? NameFor(usedPrefix, number) : CString();
  return descriptor;
}

CString KcTempFile::NameFor(const CString& prefix, DWORD number) const {
  CString name;
  name.Format("%s%s%u", m_folder, prefix, number);
  return name;
}

DWORD KcTempFile::GetNextId(const CString& prefix, int* descriptor) {
  const std::string key = korvane::Utf8ToUpper(std::string(m_folder) + std::string(prefix));
  DWORD number = m_lastNumbers[key];
  int fd = kTaken;
  while (fd == kTaken) {
    if (++number == 0) return 0;  // every number is taken
    fd = CreateExclusively(NameFor(prefix, number));
  }
  if (fd < 0) return 0;
  if (descriptor != nullptr)
    *descriptor = fd;
  else
    close(fd);
  m_lastNumbers[key] = number;
  return number;
}

CString KcTempFile::GetTempFilePath() {
  CSingleLock lock(this, TRUE);
  return m_folder;
}

bool KcTempFile::SetTempFilePath(const CString& folder) {
  if (folder.IsEmpty()) return false;
  CSingleLock lock(this, TRUE);
  if (folder == m_folder) return true;
  CString path = folder;
  if (!EndsWithSeparator(path)) path += '/';
  if (!CreateDirectoryIfMissing(path)) return false;
  m_folder = path;
  return true;
}

bool KcTempFile::UseOwnFolderIn(const CString& parent, const char* prefix) {
  if (parent.IsEmpty()) return false;
  CSingleLock lock(this, TRUE);
  CString folder = parent;
  if (!EndsWithSeparator(folder)) folder += '/';
  for (const auto& [in, own] : m_ownFolders) {
    if (in != folder) continue;
    m_folder = own->GetPath();
    return true;
  }
  if (!CreateDirectoryIfMissing(folder)) return false;
  auto own = std::make_unique<KcOwnedFolder>();
  if (!own->Create(folder, prefix)) return false;
  m_folder = own->GetPath();
  m_ownFolders.emplace_back(folder, std::move(own));
  return true;
}

CString KcTempFile::GetSystemTempFilePath() {
  const std::optional<std::string> tmp = korvane::EnvironmentValue("TMP");
  if (!tmp || tmp->empty()) return kFallbackFolder;
  CString folder(*tmp);
  if (!EndsWithSeparator(folder)) folder += '/';
  return folder;
}

bool KcTempFile::FileExists(const CString& path) {
  if (path.IsEmpty()) return false;
  const HANDLE file =
      CreateFileA(path, GENERIC_READ, 0, nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (file == INVALID_HANDLE_VALUE) return false;
  CloseHandle(file);
  return true;
}

bool KcTempFile::CreateDirectoryIfMissing(const CString& path) {
  CString folder;
  for (int at = 0; at < path.GetLength(); ++at) {
    const char c = path.GetAt(at);
    if (c != '/' && c != '\\') {
      folder += c;
      continue;
    }
    // An empty first part is the root of an absolute path.
    // Another process may make the same folder at the same moment.
    if (!folder.IsEmpty() && !IsFolder(folder) && !CreateDirectoryA(folder, nullptr) &&
        !IsFolder(folder))
      return false;
    folder += '/';
  }
  return true;
}
