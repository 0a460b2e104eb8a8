/*
 * Implements Win32-style file, folder and search calls on top of POSIX and Linux system calls.
 * Opened files and directory searches live as shared objects behind handles; the calls that take a
 * handle look the object up and hold a reference while they work. Paths have their separators
 * normalized, and failures are turned from errno into a last-error code. Opens, deletes and moves
 * consult share markers under a ShareGate, so the sharing check comes before contents or names
 * change. Copying and moving are built from the other calls here: a move between file systems
 * becomes CopyFileA followed by DeleteFileA.
 */
#include "platform/kernel/files.h"

#include <dirent.h>
#include <fcntl.h>
#include <stdio.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <memory>
#include <mutex>
#include <random>
#include <vector>

#include "platform/kernel/clock.h"
#include "platform/kernel/environment.h"
#include "platform/kernel/errors.h"
#include "platform/kernel/paths.h"
#include "platform/kernel/share_modes.h"

namespace korvane {
namespace {

// Covers start up to, but not including, start + length. A zero length is legal and covers no
// byte.
struct ByteRange {
  off_t start;
  off_t length;
};

// The state behind a file handle. It owns its descriptors, so dropping the last reference closes
// them and, if asked for at open, deletes the file.
class FileObject final : public KernelObject {
 public:
  FileObject(int fd, int lockFd, bool canRead, bool canWrite, bool isRegular)
      : fd(fd), lockFd(lockFd), canRead(canRead), canWrite(canWrite), isRegular(isRegular) {}

  ~FileObject() override {
    // The deletion comes before the closes because it compares the path with the file behind fd,
    // which must still be open. When fd is readable, lockFd is the same descriptor and must not be
    // closed twice.
    if (!deleteOnClosePath.empty()) DeleteIfStillThisFile();
    if (lockFd >= 0 && lockFd != fd) close(lockFd);
    close(fd);
  }

  const int fd;
  const int lockFd;  // open for reading, carries the share markers and range locks; -1 if none
  // The access granted at open. ReadFile, WriteFile and SetEndOfFile test these flags first and
  // answer ERROR_ACCESS_DENIED themselves.
  const bool canRead;
  const bool canWrite;
  // Lets ReadFile decide whether a short read means "try again" or "this is all there is for now".
  const bool isRegular;
  // Empty means the file stays after the last reference is gone.
  std::string deleteOnClosePath;

  std::mutex rangesMutex;
  // Ranges locked through this handle, after clipping by RangeOf. UnlockFile looks for an exact
  // entry here.
  std::vector<ByteRange> lockedRanges;  // guarded by rangesMutex

 private:
  // The path may by now name another file, after a rename or a replacement. Device and inode
  // numbers must both match the open descriptor before the name is removed.
  void DeleteIfStillThisFile() const {
    struct stat open {}, named {};
    if (fstat(fd, &open) == 0 && stat(deleteOnClosePath.c_str(), &named) == 0 &&
        open.st_dev == named.st_dev && open.st_ino == named.st_ino) {
      unlink(deleteOnClosePath.c_str());
    }
  }
};

// A finished directory listing. FindFirstFileA fills it completely before a handle exists, and
// FindNextFileA then walks through it, so later changes in the folder do not show up in a running
// search.
class FindObject final : public KernelObject {
 public:
  bool ClosesWithCloseHandle() const override { return false; }

  std::mutex mutex;
  std::vector<WIN32_FIND_DATAA> entries;  // guarded by mutex
  // Index of the entry FindNextFileA hands out next; equal to entries.size() when the search is
  // used up. Also guarded by mutex.
  size_t next = 0;
};

// Null, with ERROR_INVALID_HANDLE set, when the handle is not a file, for instance a search
// handle. The returned reference keeps the descriptors open for the whole call even if another
// thread closes the handle meanwhile.
std::shared_ptr<FileObject> FileOf(HANDLE handle) {
  auto file = LookupHandleAs<FileObject>(handle);
  if (!file) SetLastError(ERROR_INVALID_HANDLE);
  return file;
}

// A FILETIME counts steps of 100 ns, so a second is 10000000 steps and nanoseconds are divided by
// 100, dropping the remainder. 1 s and 250 ns past the Unix epoch becomes kUnixEpochAsFileTime +
// 10000002.
FILETIME FileTimeOf(int64_t seconds, uint32_t nanoseconds) {
  return UInt64ToFileTime(static_cast<ULONGLONG>(seconds * 10000000) + kUnixEpochAsFileTime +
                          nanoseconds / 100);
}

// The reverse of FileTimeOf, also for times before the Unix epoch.
timespec TimespecOf(const FILETIME& fileTime) {
  const ULONGLONG steps = FileTimeToUInt64(fileTime);
  const int64_t sinceEpoch = static_cast<int64_t>(steps - kUnixEpochAsFileTime);
  int64_t seconds = sinceEpoch / 10000000;
  int64_t rest = sinceEpoch % 10000000;
  // Division rounds toward zero, but tv_nsec must not be negative, so a second is borrowed. One
  // step before the epoch gives seconds 0 and rest -1, which becomes seconds -1 and rest 9999999,
  // that is 999999900 ns.
  if (rest < 0) {
    rest += 10000000;
    --seconds;
  }
  return timespec{static_cast<time_t>(seconds), static_cast<long>(rest * 100)};
}

// What the attribute calls report about a file.
struct FileFacts {
  bool isDirectory = false;
  mode_t mode = 0;
  uint64_t size = 0;
  FILETIME created{};
  FILETIME accessed{};
  FILETIME written{};
};

// Wraps statx so that a path and an open descriptor go through the same conversion. On failure it
// returns false, leaves facts untouched and leaves the reason in errno.
bool ReadFacts(int dirFd, const char* path, int flags, FileFacts& facts) {
  struct statx info {};
  if (statx(dirFd, path, flags, STATX_BASIC_STATS | STATX_BTIME, &info) != 0) return false;
  facts.isDirectory = S_ISDIR(info.stx_mode);
  facts.mode = info.stx_mode;
  facts.size = info.stx_size;
  facts.accessed = FileTimeOf(info.stx_atime.tv_sec, info.stx_atime.tv_nsec);
  facts.written = FileTimeOf(info.stx_mtime.tv_sec, info.stx_mtime.tv_nsec);
  // Not every file system records a birth time. The returned mask tells whether it is there; if
  // not, the last write time stands in for it.
  facts.created = (info.stx_mask & STATX_BTIME)
                      ? FileTimeOf(info.stx_btime.tv_sec, info.stx_btime.tv_nsec)
                      : facts.written;
  return true;
}

// Follows a symbolic link first. If that fails, as with a link whose target is gone, the second
// try describes the link itself, so a dangling link can still be listed. After a double failure
// errno comes from the second try.
bool FactsOfPath(const std::string& path, FileFacts& facts) {
  return ReadFacts(AT_FDCWD, path.c_str(), 0, facts) ||
         ReadFacts(AT_FDCWD, path.c_str(), AT_SYMLINK_NOFOLLOW, facts);
}

// Derives the attribute bits from the mode and the name. A directory is not reported as read-only,
// whatever its mode.
DWORD AttributesOf(const FileFacts& facts, std::string_view name) {
  DWORD attributes = 0;
  if (facts.isDirectory) {
    attributes |= FILE_ATTRIBUTE_DIRECTORY;
  } else if (!(facts.mode & S_IWUSR)) {
    attributes |= FILE_ATTRIBUTE_READONLY;
  }
  // A leading dot hides a name, except for "." and "..": ".profile" is hidden, while "." fails the
  // size test and ".." the last one.
  if (name.size() > 1 && name.front() == '.' && name != "..") attributes |= FILE_ATTRIBUTE_HIDDEN;
  // FILE_ATTRIBUTE_NORMAL stands for "nothing else applies" and is not combined with other bits.
  return attributes != 0 ? attributes : FILE_ATTRIBUTE_NORMAL;
}

// Opens the file as the creation disposition says. `created` tells whether
// this call made the file.
int OpenForDisposition(const std::string& path, int accessFlags, DWORD disposition, mode_t mode,
                       bool& created) {
  // Truncation is deliberately absent below: existing contents must survive until CreateFileA has
  // passed the sharing check.
  created = false;
  const int flags = accessFlags | O_CLOEXEC | O_NOCTTY;
  switch (disposition) {
    case CREATE_NEW: {
      const int fd = open(path.c_str(), flags | O_CREAT | O_EXCL, mode);
      created = fd >= 0;
      return fd;
    }
    case CREATE_ALWAYS:
    case OPEN_ALWAYS:
      // A plain O_CREAT would not reveal whether this call made the file. So the code opens
      // without it, then creates with O_EXCL; EEXIST there means the name appeared in between, and
      // the round starts again with a plain open.
      for (;;) {
        int fd = open(path.c_str(), flags);
        if (fd >= 0 || errno != ENOENT) return fd;
        fd = open(path.c_str(), flags | O_CREAT | O_EXCL, mode);
        if (fd >= 0) {
          created = true;
          return fd;
        }
        if (errno != EEXIST) return -1;
      }
    // OPEN_EXISTING and TRUNCATE_EXISTING: the file has to be there already.
    default:
      return open(path.c_str(), flags);
  }
}

// A descriptor open for reading on the same file as `fd`, for the share
// markers and range locks; -1 when the file cannot be read.
int LockDescriptorFor(int fd, bool canRead, const std::string& path) {
  if (canRead) return fd;
  // O_NONBLOCK keeps the open from waiting, for example on a FIFO without a writer.
  const int lockFd = open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
  if (lockFd < 0) return -1;
  struct stat a {}, b {};
  // The path is opened a second time and may name another file by now. Markers on the wrong file
  // would be useless, so a different device or inode number gives up the lock descriptor.
  if (fstat(fd, &a) != 0 || fstat(lockFd, &b) != 0 || a.st_dev != b.st_dev || a.st_ino != b.st_ino) {
    close(lockFd);
    return -1;
  }
  return lockFd;
}

// Under a ShareGate: false, with ERROR_SHARING_VIOLATION, when a handle holds
// the file without sharing delete access.
bool DeleteAllowed(const std::string& path) {
  // O_NOFOLLOW makes the open fail on a symbolic link, because deleting a link does not touch the
  // file it points to.
  const int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY);
  if (fd < 0) return true;  // a link, or a file we cannot read: no handle of ours can hold it
  const bool denied = DeleteDenied(fd);
  close(fd);
  if (denied) SetLastError(ERROR_SHARING_VIOLATION);
  return !denied;
}

// Works out the absolute target first and moves the file pointer afterwards, so a bad method, an
// overflow or a negative target leaves it where it was. On success position holds the new offset
// from the start of the file.
bool MovePointer(const FileObject& file, LONGLONG distance, DWORD method, LONGLONG& position) {
  LONGLONG base = 0;
  switch (method) {
    case FILE_BEGIN:
      break;
    case FILE_CURRENT:
      base = lseek(file.fd, 0, SEEK_CUR);
      break;
    case FILE_END: {
      struct stat info {};
      base = fstat(file.fd, &info) == 0 ? info.st_size : -1;
      break;
    }
    default:
      SetLastError(ERROR_INVALID_PARAMETER);
      return false;
  }
  // Both lseek and fstat failures arrive here as -1, with errno still describing the cause.
  if (base < 0) {
    SetLastErrorFromErrno(errno);
    return false;
  }
  // With the pointer at 10, a distance of -11 gives -1 and is refused. A sum too large for 64 bits
  // gets the same error. Moving past the end of the file is allowed.
  if (__builtin_add_overflow(base, distance, &position) || position < 0) {
    SetLastError(ERROR_NEGATIVE_SEEK);
    return false;
  }
  if (lseek(file.fd, position, SEEK_SET) < 0) {
    SetLastErrorFromErrno(errno);
    return false;
  }
  return true;
}

// The range a LockFile call covers, kept clear of the share markers.
bool RangeOf(DWORD offsetLow, DWORD offsetHigh, DWORD lengthLow, DWORD lengthHigh,
             ByteRange& range) {
  const uint64_t offset = (static_cast<uint64_t>(offsetHigh) << 32) | offsetLow;
  const uint64_t length = (static_cast<uint64_t>(lengthHigh) << 32) | lengthLow;
  // Offsets from kShareMarkerBase upward belong to the share markers, so a range may not start
  // there, and a longer one is cut off at that border. Locking and unlocking both clip here, so
  // the same arguments lead to the same stored range.
  if (offset >= static_cast<uint64_t>(kShareMarkerBase)) return false;
  const uint64_t room = static_cast<uint64_t>(kShareMarkerBase) - offset;
  range.start = static_cast<off_t>(offset);
  range.length = static_cast<off_t>(std::min(length, room));
  return true;
}

// Ranges that only touch do not overlap: start 0 length 10 and start 10 length 5 are disjoint.
// RangeOf keeps start + length at or below kShareMarkerBase, so the sums cannot overflow.
bool Overlaps(const ByteRange& a, const ByteRange& b) {
  return a.length > 0 && b.length > 0 && a.start < b.start + b.length && b.start < a.start + a.length;
}

// Copies the bytes from one open handle to the other.
bool CopyContents(HANDLE from, HANDLE to) {
  std::vector<char> buffer(1 << 16);
  for (;;) {
    DWORD read = 0;
    if (!ReadFile(from, buffer.data(), static_cast<DWORD>(buffer.size()), &read, nullptr)) {
      return false;
    }
    if (read == 0) return true;
    DWORD written = 0;
    if (!WriteFile(to, buffer.data(), read, &written, nullptr)) return false;
  }
}

// Case-insensitive ASCII match of '*' and '?' patterns.
bool MatchesGlob(std::string_view pattern, std::string_view name) {
  auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; };
  size_t p = 0, n = 0;
  size_t starAt = std::string_view::npos, resumeAt = 0;
  while (n < name.size()) {
    if (p < pattern.size() && pattern[p] == '*') {
      // The star first matches nothing; resumeAt remembers where the name would continue if it has
      // to take more.
      starAt = p++;
      resumeAt = n;
    } else if (p < pattern.size() && (pattern[p] == '?' || lower(pattern[p]) == lower(name[n]))) {
      ++p;
      ++n;
    } else if (starAt != std::string_view::npos) {
      // For "*ab" against "aab", the 'b' meets the second 'a' and fails. The star then takes the
      // first 'a', and matching resumes at index 1, where "ab" fits.
      p = starAt + 1;
      n = ++resumeAt;
    } else {
      return false;
    }
  }
  while (p < pattern.size() && pattern[p] == '*') ++p;
  // The name is used up, so whatever remains of the pattern may consist of stars alone.
  return p == pattern.size();
}

// Sorts names without regard to ASCII letter case, then by their bytes.
bool NameOrder(const std::string& a, const std::string& b) {
  auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; };
  const bool before = std::lexicographical_compare(
      a.begin(), a.end(), b.begin(), b.end(), [&](char x, char y) {
        return static_cast<unsigned char>(lower(x)) < static_cast<unsigned char>(lower(y));
      });
  const bool after = std::lexicographical_compare(
      b.begin(), b.end(), a.begin(), a.end(), [&](char x, char y) {
        return static_cast<unsigned char>(lower(x)) < static_cast<unsigned char>(lower(y));
      });
  return before || (!after && a < b);
}

// Returns false for an entry that should be left out of the listing: its facts could not be read,
// perhaps because it vanished after readdir, or its name with the terminating zero would not fit
// in MAX_PATH bytes.
bool FindDataFor(const std::string& folder, const std::string& name, WIN32_FIND_DATAA& data) {
  FileFacts facts;
  if (!FactsOfPath(JoinPath(folder, name), facts) || name.size() >= MAX_PATH) return false;
  data = WIN32_FIND_DATAA{};
  data.dwFileAttributes = AttributesOf(facts, name);
  data.ftCreationTime = facts.created;
  data.ftLastAccessTime = facts.accessed;
  data.ftLastWriteTime = facts.written;
  // The 64-bit size is split into two halves. The size a file system gives for a directory says
  // nothing about its contents, so zero is reported.
  data.nFileSizeHigh = facts.isDirectory ? 0 : static_cast<DWORD>(facts.size >> 32);
  data.nFileSizeLow = facts.isDirectory ? 0 : static_cast<DWORD>(facts.size);
  std::memcpy(data.cFileName, name.c_str(), name.size() + 1);
  return true;
}

// Copies `text` when it fits the buffer and returns its length, else returns
// the size needed with the terminating zero.
DWORD CopyOutText(const std::string& text, DWORD bufferLength, LPSTR buffer) {
  const DWORD length = static_cast<DWORD>(text.size());
  // The length must be strictly below the buffer size to leave room for the zero. For "/tmp/", a
  // buffer of 5 returns 6 and copies nothing, while a buffer of 6 copies and returns 5. Callers
  // can therefore tell the cases apart by comparing the result with their buffer size.
  if (buffer == nullptr || bufferLength <= length) return length + 1;
  std::memcpy(buffer, text.c_str(), length + 1);
  return length;
}

// Doubles the buffer while getcwd reports ERANGE. Other failures, such as a current folder that
// has been removed, yield "/", so callers get a usable absolute path.
std::string CurrentFolder() {
  std::vector<char> buffer(256);
  while (getcwd(buffer.data(), buffer.size()) == nullptr) {
    if (errno != ERANGE) return "/";
    buffer.resize(buffer.size() * 2);
  }
  return buffer.data();
}

// Up to `count` UTF-8 characters from the start of the text.
std::string LeadingCharacters(std::string_view text, int count) {
  size_t end = 0;
  while (end < text.size() && count > 0) {
    ++end;
    while (end < text.size() && (static_cast<unsigned char>(text[end]) & 0xC0) == 0x80) ++end;
    --count;
  }
  return std::string(text.substr(0, end));
}

}  // namespace

// Adds the DOS rules about dots to MatchesGlob, which treats a dot as an ordinary character.
bool MatchesWildcard(std::string_view pattern, std::string_view name) {
  // "*.*" means every name, including those without a dot.
  if (pattern == "*" || pattern == "*.*") return true;
  const bool nameHasDot = name.find('.') != std::string_view::npos;
  // A trailing ".*" also accepts a missing extension: "readme.*" matches "README" as well as
  // "readme.txt".
  if (pattern.size() >= 2 && pattern.substr(pattern.size() - 2) == ".*") {
    return MatchesGlob(pattern, name) ||
           (!nameHasDot && MatchesGlob(pattern.substr(0, pattern.size() - 2), name));
  }
  // A trailing dot asks for names without a dot: "read*." matches "readme" but not "readme.txt".
  if (pattern.size() >= 2 && pattern.back() == '.' && pattern != "..") {
    return !nameHasDot && MatchesGlob(pattern.substr(0, pattern.size() - 1), name);
  }
  return MatchesGlob(pattern, name);
}

// ENOENT does not say which part of the path is missing, so the folder is looked up: if it exists,
// the file is missing, else the path is. The errno value comes in as an argument because the stat
// here may overwrite errno.
DWORD ErrorForPath(int errnoValue, const std::string& path) {
  if (errnoValue == ENOENT) {
    std::string folder = FolderOfPath(path);
    if (folder.empty()) folder = ".";
    struct stat info {};
    return stat(folder.c_str(), &info) == 0 && S_ISDIR(info.st_mode) ? ERROR_FILE_NOT_FOUND
                                                                      : ERROR_PATH_NOT_FOUND;
  }
  return ErrorFromErrno(errnoValue);
}

// Returns 0 or an errno value rather than setting the last error. An empty folder means the
// current one.
int FlushFolder(const std::string& folder) {
  const int fd = open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return errno;
  // A file system that cannot flush a folder (EINVAL) keeps its names at once.
  const int error = fsync(fd) != 0 && errno != EINVAL ? errno : 0;
  // The fsync result is captured before this close, which could change errno.
  close(fd);
  return error;
}

// Renaming changes the entries of a folder, which syncing the file itself does not cover;
// MoveFileExA uses this for write-through moves.
int FlushFolderOf(const std::string& path) { return FlushFolder(FolderOfPath(path)); }

}  // namespace korvane

using korvane::FileOf;
using korvane::NormalizeSeparators;

// ------------------------------------------------------------ open files

HANDLE CreateFileA(LPCSTR fileName, DWORD desiredAccess, DWORD shareMode, LPSECURITY_ATTRIBUTES,
                   DWORD creationDisposition, DWORD flagsAndAttributes, HANDLE) {
  if (fileName == nullptr || *fileName == '\0') {
    SetLastError(ERROR_PATH_NOT_FOUND);
    return INVALID_HANDLE_VALUE;
  }
  if (creationDisposition < CREATE_NEW || creationDisposition > TRUNCATE_EXISTING) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return INVALID_HANDLE_VALUE;
  }
  const std::string path = NormalizeSeparators(fileName);
  const bool deleteOnClose = (flagsAndAttributes & FILE_FLAG_DELETE_ON_CLOSE) != 0;

  // Holds both what this open wants to do and what it lets others do. Delete-on-close counts as
  // delete access, so it conflicts with handles that do not share deletion.
  korvane::ShareAccess access;
  access.read = (desiredAccess & (GENERIC_READ | GENERIC_ALL | FILE_READ_DATA)) != 0;
  access.write =
      (desiredAccess & (GENERIC_WRITE | GENERIC_ALL | FILE_WRITE_DATA | FILE_APPEND_DATA)) != 0;
  access.remove = (desiredAccess & (DELETE | GENERIC_ALL)) != 0 || deleteOnClose;
  access.shareRead = (shareMode & FILE_SHARE_READ) != 0;
  access.shareWrite = (shareMode & FILE_SHARE_WRITE) != 0;
  access.shareRemove = (shareMode & FILE_SHARE_DELETE) != 0;
  if (creationDisposition == TRUNCATE_EXISTING && !access.write) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return INVALID_HANDLE_VALUE;
  }

  // An open that asks for neither reading nor writing still needs a descriptor and gets a
  // read-only one; access.read stays false, so ReadFile refuses it.
  int accessFlags = access.read && access.write ? O_RDWR : access.write ? O_WRONLY : O_RDONLY;
  // Append access alone lets the kernel place each write at the end of the file. Any of the wider
  // write rights turns this off, and writes follow the file pointer.
  if ((desiredAccess & FILE_APPEND_DATA) && !(desiredAccess & (GENERIC_WRITE | GENERIC_ALL | FILE_WRITE_DATA))) {
    accessFlags |= O_APPEND;
  }
  if (flagsAndAttributes & FILE_FLAG_WRITE_THROUGH) accessFlags |= O_DSYNC;
  // Matters only when the file is created, and the process umask still applies.
  const mode_t mode = (flagsAndAttributes & FILE_ATTRIBUTE_READONLY) ? 0444 : 0666;

  bool created = false;
  const int fd = korvane::OpenForDisposition(path, accessFlags, creationDisposition, mode, created);
  if (fd < 0) {
    SetLastError(korvane::ErrorForPath(errno, path));
    return INVALID_HANDLE_VALUE;
  }
  struct stat info {};
  fstat(fd, &info);
  // Folders need FILE_FLAG_BACKUP_SEMANTICS. No FileObject owns the descriptor yet, so it is
  // closed by hand here.
  if (S_ISDIR(info.st_mode) && !(flagsAndAttributes & FILE_FLAG_BACKUP_SEMANTICS)) {
    close(fd);
    SetLastError(ERROR_ACCESS_DENIED);
    return INVALID_HANDLE_VALUE;
  }

  const int lockFd = korvane::LockDescriptorFor(fd, access.read, path);
  // From here on the object owns both descriptors, and the early returns below close them by
  // dropping it.
  auto file = std::make_shared<korvane::FileObject>(fd, lockFd, access.read, access.write,
                                                    S_ISREG(info.st_mode));
  // An open for the attributes alone takes no part in sharing.
  const bool shares = access.read || access.write || access.remove;
  {
    // The conflict check, the marking and the truncation stay in one gate scope. Truncating comes
    // last so that an open refused for sharing leaves the existing contents as they were.
    korvane::ShareGate gate;
    if (shares && korvane::ShareConflicts(lockFd >= 0 ? lockFd : fd, access)) {
      if (created) unlink(path.c_str());
      SetLastError(ERROR_SHARING_VIOLATION);
      return INVALID_HANDLE_VALUE;
    }
    if (shares && lockFd >= 0) korvane::MarkShareAccess(lockFd, access);
    const bool truncate = !created && (creationDisposition == CREATE_ALWAYS ||
                                       creationDisposition == TRUNCATE_EXISTING);
    if (truncate && ftruncate(fd, 0) != 0) {
      korvane::SetLastErrorFromErrno(errno);
      return INVALID_HANDLE_VALUE;
    }
  }
  // Set once the sharing check and the truncation have passed. Set earlier, a refused open would
  // delete the file as its object is destroyed.
  if (deleteOnClose) file->deleteOnClosePath = path;

  HANDLE handle = korvane::InsertHandle(file);
  if (handle == nullptr) {
    SetLastError(ERROR_TOO_MANY_OPEN_FILES);
    return INVALID_HANDLE_VALUE;
  }
  // Success with a message: the handle is valid, and ERROR_ALREADY_EXISTS tells the caller that
  // the file was there before.
  const bool reportExisting = !created && (creationDisposition == CREATE_ALWAYS ||
                                           creationDisposition == OPEN_ALWAYS);
  SetLastError(reportExisting ? ERROR_ALREADY_EXISTS : ERROR_SUCCESS);
  return handle;
}

// Completes before returning, even with an OVERLAPPED, which serves here as a source for the
// offset and a place for the result. With it, pread leaves the file pointer alone; without it, the
// read starts at the pointer and advances it.
BOOL ReadFile(HANDLE handle, LPVOID buffer, DWORD toRead, LPDWORD read, LPOVERLAPPED overlapped) {
  // Cleared first so that the early failures report zero bytes.
  if (read != nullptr) *read = 0;
  auto file = FileOf(handle);
  if (!file) return FALSE;
  if (!file->canRead) {
    SetLastError(ERROR_ACCESS_DENIED);
    return FALSE;
  }
  if (buffer == nullptr && toRead > 0) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  const off_t offset =
      overlapped != nullptr
          ? static_cast<off_t>((static_cast<uint64_t>(overlapped->OffsetHigh) << 32) | overlapped->Offset)
          : 0;
  auto* bytes = static_cast<char*>(buffer);
  DWORD done = 0;
  // Regular files are read until the request is filled or the end is reached, since one system
  // call may deliver less. A signal restarts the call; another error still reports the bytes
  // already read.
  while (done < toRead) {
    const ssize_t got = overlapped != nullptr ? pread(file->fd, bytes + done, toRead - done, offset + done)
                                              : ::read(file->fd, bytes + done, toRead - done);
    if (got < 0) {
      if (errno == EINTR) continue;
      korvane::SetLastErrorFromErrno(errno);
      if (read != nullptr) *read = done;
      return FALSE;
    }
    if (got == 0) break;
    done += static_cast<DWORD>(got);
    if (!file->isRegular) break;  // a pipe or device gives what it has
  }
  if (read != nullptr) *read = done;
  if (overlapped != nullptr) {
    overlapped->Internal = 0;
    overlapped->InternalHigh = done;
    // Reading at an explicit offset at or past the end is an error, unlike a read at the file
    // pointer, which succeeds with zero bytes. In a 100-byte file, 50 bytes from offset 80 give
    // TRUE and 20; from offset 100 they give FALSE and ERROR_HANDLE_EOF.
    if (done == 0 && toRead > 0) {
      SetLastError(ERROR_HANDLE_EOF);
      return FALSE;
    }
  }
  return TRUE;
}

// Mirrors ReadFile: pwrite at the OVERLAPPED offset or write at the file pointer, finished on
// return. Short writes are continued until everything is out, and on an error written tells how
// much got through.
BOOL WriteFile(HANDLE handle, LPCVOID buffer, DWORD toWrite, LPDWORD written,
               LPOVERLAPPED overlapped) {
  if (written != nullptr) *written = 0;
  auto file = FileOf(handle);
  if (!file) return FALSE;
  if (!file->canWrite) {
    SetLastError(ERROR_ACCESS_DENIED);
    return FALSE;
  }
  if (buffer == nullptr && toWrite > 0) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  const off_t offset =
      overlapped != nullptr
          ? static_cast<off_t>((static_cast<uint64_t>(overlapped->OffsetHigh) << 32) | overlapped->Offset)
          : 0;
  const auto* bytes = static_cast<const char*>(buffer);
  DWORD done = 0;
  while (done < toWrite) {
    const ssize_t put = overlapped != nullptr
                            ? pwrite(file->fd, bytes + done, toWrite - done, offset + done)
                            : ::write(file->fd, bytes + done, toWrite - done);
    if (put < 0) {
      if (errno == EINTR) continue;
      korvane::SetLastErrorFromErrno(errno);
      if (written != nullptr) *written = done;
      return FALSE;
    }
    done += static_cast<DWORD>(put);
  }
  if (written != nullptr) *written = done;
  if (overlapped != nullptr) {
    overlapped->Internal = 0;
    overlapped->InternalHigh = done;
  }
  return TRUE;
}

DWORD SetFilePointer(HANDLE handle, LONG distance, LONG* distanceHigh, DWORD moveMethod) {
  auto file = FileOf(handle);
  if (!file) return INVALID_SET_FILE_POINTER;
  // With a high part, the two halves form one signed 64-bit distance; the casts to uint32_t keep a
  // negative low half from spilling into the upper bits. High -1 and low -10 give -10. Without it,
  // distance is sign-extended.
  const LONGLONG move =
      distanceHigh != nullptr
          ? static_cast<LONGLONG>((static_cast<uint64_t>(static_cast<uint32_t>(*distanceHigh)) << 32) |
                                  static_cast<uint32_t>(distance))
          : distance;
  LONGLONG position = 0;
  if (!korvane::MovePointer(*file, move, moveMethod, position)) return INVALID_SET_FILE_POINTER;
  // distanceHigh is input and output: it now receives the upper half of the new position.
  if (distanceHigh != nullptr) {
    *distanceHigh = static_cast<LONG>(position >> 32);
  } else if (position > 0xFFFFFFFELL) {
    // Without the high part the caller could not tell this position from a failure.
    SetLastError(ERROR_INVALID_PARAMETER);
    return INVALID_SET_FILE_POINTER;
  }
  // With a high part, a low half of 0xFFFFFFFF is a valid position that equals
  // INVALID_SET_FILE_POINTER. The cleared last error is how the caller tells them apart.
  SetLastError(NO_ERROR);
  return static_cast<DWORD>(position);
}

// Free of the ambiguity in SetFilePointer, since success and position are returned separately.
// newPosition may be null.
BOOL SetFilePointerEx(HANDLE handle, LARGE_INTEGER distance, LARGE_INTEGER* newPosition,
                      DWORD moveMethod) {
  auto file = FileOf(handle);
  if (!file) return FALSE;
  LONGLONG position = 0;
  if (!korvane::MovePointer(*file, distance.QuadPart, moveMethod, position)) return FALSE;
  if (newPosition != nullptr) newPosition->QuadPart = position;
  return TRUE;
}

DWORD GetFileSize(HANDLE handle, LPDWORD sizeHigh) {
  LARGE_INTEGER size{};
  if (!GetFileSizeEx(handle, &size)) return INVALID_FILE_SIZE;
  if (sizeHigh != nullptr) *sizeHigh = static_cast<DWORD>(static_cast<uint64_t>(size.QuadPart) >> 32);
  // A valid low half can equal INVALID_FILE_SIZE, so success is marked by clearing the last error.
  // A size of 4294967301 bytes returns 5 with a high part of 1.
  SetLastError(NO_ERROR);
  return static_cast<DWORD>(size.QuadPart);
}

// Asks the open descriptor, so the answer stays right after the file is renamed. A null size
// pointer is tolerated.
BOOL GetFileSizeEx(HANDLE handle, LARGE_INTEGER* size) {
  auto file = FileOf(handle);
  if (!file) return FALSE;
  struct stat info {};
  if (fstat(file->fd, &info) != 0) {
    korvane::SetLastErrorFromErrno(errno);
    return FALSE;
  }
  if (size != nullptr) size->QuadPart = info.st_size;
  return TRUE;
}

// Cuts or extends the file to the current file pointer, so callers position it first with
// SetFilePointer or SetFilePointerEx. Growth reads back as zeros.
BOOL SetEndOfFile(HANDLE handle) {
  auto file = FileOf(handle);
  if (!file) return FALSE;
  if (!file->canWrite) {
    SetLastError(ERROR_ACCESS_DENIED);
    return FALSE;
  }
  const off_t position = lseek(file->fd, 0, SEEK_CUR);
  if (position < 0 || ftruncate(file->fd, position) != 0) {
    korvane::SetLastErrorFromErrno(errno);
    return FALSE;
  }
  return TRUE;
}

BOOL FlushFileBuffers(HANDLE handle) {
  auto file = FileOf(handle);
  if (!file) return FALSE;
  // EINVAL means the descriptor refers to something that cannot be synced, such as a pipe; there
  // is nothing to flush, so that counts as success.
  if (fsync(file->fd) != 0 && errno != EINVAL) {
    korvane::SetLastErrorFromErrno(errno);
    return FALSE;
  }
  return TRUE;
}

// Fails at once instead of waiting when the range is taken. The list of this handle's ranges is
// searched first, then lockFd is used to ask about other holders and to take the lock.
BOOL LockFile(HANDLE handle, DWORD offsetLow, DWORD offsetHigh, DWORD lengthLow, DWORD lengthHigh) {
  auto file = FileOf(handle);
  if (!file) return FALSE;
  korvane::ByteRange range{};
  if (!korvane::RangeOf(offsetLow, offsetHigh, lengthLow, lengthHigh, range)) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  // The file could not be opened for reading, so there is no descriptor to carry a lock.
  if (file->lockFd < 0) {
    SetLastError(ERROR_LOCK_FAILED);
    return FALSE;
  }
  // Held to the end so that the overlap check and the new entry act as one step. The order is
  // rangesMutex first, then the gate; taking them the other way round elsewhere could deadlock.
  std::lock_guard<std::mutex> guard(file->rangesMutex);
  for (const korvane::ByteRange& held : file->lockedRanges) {
    if (korvane::Overlaps(held, range)) {
      SetLastError(ERROR_LOCK_VIOLATION);
      return FALSE;
    }
  }
  if (range.length > 0) {
    korvane::ShareGate gate;
    if (korvane::RangeLockedElsewhere(file->lockFd, range.start, range.length) ||
        !korvane::LockRange(file->lockFd, range.start, range.length)) {
      SetLastError(ERROR_LOCK_VIOLATION);
      return FALSE;
    }
  }
  // Recorded after the lock is in place, so a failed attempt leaves no entry. An empty range takes
  // no lock but is still listed, so that UnlockFile can find it.
  file->lockedRanges.push_back(range);
  return TRUE;
}

// The range must equal one locked earlier. After locking bytes 0 to 99, unlocking 0 to 49 gives
// ERROR_NOT_LOCKED and leaves the lock in place.
BOOL UnlockFile(HANDLE handle, DWORD offsetLow, DWORD offsetHigh, DWORD lengthLow,
                DWORD lengthHigh) {
  auto file = FileOf(handle);
  if (!file) return FALSE;
  korvane::ByteRange range{};
  if (!korvane::RangeOf(offsetLow, offsetHigh, lengthLow, lengthHigh, range)) {
    SetLastError(ERROR_NOT_LOCKED);
    return FALSE;
  }
  std::lock_guard<std::mutex> guard(file->rangesMutex);
  auto held = std::find_if(file->lockedRanges.begin(), file->lockedRanges.end(),
                           [&](const korvane::ByteRange& r) {
                             return r.start == range.start && r.length == range.length;
                           });
  if (held == file->lockedRanges.end()) {
    SetLastError(ERROR_NOT_LOCKED);
    return FALSE;
  }
  // Removes one entry. Empty ranges never overlap and can be listed twice, so each then needs its
  // own unlock.
  file->lockedRanges.erase(held);
  if (range.length > 0) korvane::UnlockRange(file->lockFd, range.start, range.length);
  return TRUE;
}

BOOL GetFileTime(HANDLE handle, LPFILETIME creation, LPFILETIME lastAccess, LPFILETIME lastWrite) {
  auto file = FileOf(handle);
  if (!file) return FALSE;
  korvane::FileFacts facts;
  // AT_EMPTY_PATH makes statx describe the open descriptor, so no path has to be remembered.
  if (!korvane::ReadFacts(file->fd, "", AT_EMPTY_PATH, facts)) {
    korvane::SetLastErrorFromErrno(errno);
    return FALSE;
  }
  if (creation != nullptr) *creation = facts.created;
  if (lastAccess != nullptr) *lastAccess = facts.accessed;
  if (lastWrite != nullptr) *lastWrite = facts.written;
  return TRUE;
}

// The creation time is accepted but ignored, as futimens has no place for it.
BOOL SetFileTime(HANDLE handle, const FILETIME*, const FILETIME* lastAccess,
                 const FILETIME* lastWrite) {
  auto file = FileOf(handle);
  if (!file) return FALSE;
  auto timeFor = [](const FILETIME* value) {
    // A null pointer or a zero time means "leave this one alone", which UTIME_OMIT tells futimens.
    if (value == nullptr || korvane::FileTimeToUInt64(*value) == 0) {
      return timespec{0, UTIME_OMIT};
    }
    return korvane::TimespecOf(*value);
  };
  // futimens expects the access time first and the modification time second.
  const timespec times[2] = {timeFor(lastAccess), timeFor(lastWrite)};
  if (futimens(file->fd, times) != 0) {
    korvane::SetLastErrorFromErrno(errno);
    return FALSE;
  }
  return TRUE;
}

DWORD GetFileType(HANDLE handle) {
  auto file = FileOf(handle);
  if (!file) return FILE_TYPE_UNKNOWN;
  struct stat info {};
  if (fstat(file->fd, &info) != 0) {
    korvane::SetLastErrorFromErrno(errno);
    return FILE_TYPE_UNKNOWN;
  }
  // FILE_TYPE_UNKNOWN is both a failure and a real answer; NO_ERROR marks the real one.
  SetLastError(NO_ERROR);
  if (S_ISREG(info.st_mode) || S_ISDIR(info.st_mode)) return FILE_TYPE_DISK;
  if (S_ISCHR(info.st_mode)) return FILE_TYPE_CHAR;
  if (S_ISFIFO(info.st_mode) || S_ISSOCK(info.st_mode)) return FILE_TYPE_PIPE;
  return FILE_TYPE_UNKNOWN;
}

// ------------------------------------------------------ files and folders

BOOL DeleteFileA(LPCSTR fileName) {
  if (fileName == nullptr || *fileName == '\0') {
    SetLastError(ERROR_PATH_NOT_FOUND);
    return FALSE;
  }
  const std::string path = NormalizeSeparators(fileName);
  struct stat info {};
  // lstat looks at the name itself, so deleting a symbolic link removes the link and not its
  // target.
  if (lstat(path.c_str(), &info) != 0) {
    SetLastError(korvane::ErrorForPath(errno, path));
    return FALSE;
  }
  // unlink does not check the file's own write permission, so the read-only rule is enforced here.
  // Links are exempt because their mode bits do not reflect the target. Folders go through
  // RemoveDirectoryA.
  if (S_ISDIR(info.st_mode) || (!S_ISLNK(info.st_mode) && !(info.st_mode & S_IWUSR))) {
    SetLastError(ERROR_ACCESS_DENIED);
    return FALSE;
  }
  korvane::ShareGate gate;
  // The last error is already set by DeleteAllowed. The gate stays held through the unlink, so
  // check and removal belong together.
  if (!korvane::DeleteAllowed(path)) return FALSE;
  if (unlink(path.c_str()) != 0) {
    SetLastError(korvane::ErrorForPath(errno, path));
    return FALSE;
  }
  return TRUE;
}

// Tries a rename and falls back to copy and delete when the two names lie on different file
// systems and the flags allow it.
BOOL MoveFileExA(LPCSTR existingFileName, LPCSTR newFileName, DWORD flags) {
  if (existingFileName == nullptr || newFileName == nullptr) {
    SetLastError(newFileName == nullptr ? ERROR_NOT_SUPPORTED : ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  const std::string from = NormalizeSeparators(existingFileName);
  const std::string to = NormalizeSeparators(newFileName);
  struct stat source {};
  if (lstat(from.c_str(), &source) != 0) {
    SetLastError(korvane::ErrorForPath(errno, from));
    return FALSE;
  }
  {
    // The scope ends before the copy fallback, because CreateFileA and DeleteFileA take a
    // ShareGate of their own. Moving a file away counts as deleting its old name, hence the same
    // check.
    korvane::ShareGate gate;
    if (!korvane::DeleteAllowed(from)) return FALSE;
    struct stat target {};
    int result;
    if (lstat(to.c_str(), &target) == 0) {
      if (!(flags & MOVEFILE_REPLACE_EXISTING)) {
        SetLastError(ERROR_ALREADY_EXISTS);
        return FALSE;
      }
      // rename would replace a read-only file without complaint, so the target has to meet the
      // same conditions as in DeleteFileA.
      if (S_ISDIR(target.st_mode) || (!S_ISLNK(target.st_mode) && !(target.st_mode & S_IWUSR))) {
        SetLastError(ERROR_ACCESS_DENIED);
        return FALSE;
      }
      if (!korvane::DeleteAllowed(to)) return FALSE;
      result = rename(from.c_str(), to.c_str());
    } else {
      // The target was absent a moment ago; RENAME_NOREPLACE makes the kernel refuse with EEXIST
      // if it has appeared since. EINVAL can mean that the file system does not know this flag, so
      // plain rename gets a try.
      result = renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE);
      if (result != 0 && errno == EINVAL) result = rename(from.c_str(), to.c_str());
    }
    if (result == 0) {
      if (!(flags & MOVEFILE_WRITE_THROUGH)) return TRUE;
      // The folder with the new name is flushed before the one that lost the old name, and a
      // shared folder is flushed once. A failure here is reported although the rename itself has
      // taken place.
      const std::string fromFolder = korvane::FolderOfPath(from), toFolder = korvane::FolderOfPath(to);
      int flushError = korvane::FlushFolderOf(to);
      if (flushError == 0 && fromFolder != toFolder) flushError = korvane::FlushFolderOf(from);
      if (flushError == 0) return TRUE;
      korvane::SetLastErrorFromErrno(flushError);
      return FALSE;
    }
    // Saved at once, since later calls may overwrite errno.
    const int error = errno;
    if (error == EEXIST) {
      SetLastError(ERROR_ALREADY_EXISTS);
      return FALSE;
    }
    // EXDEV is the one error the copy can get round, and CopyFileA handles files, not folders.
    if (error != EXDEV || !(flags & MOVEFILE_COPY_ALLOWED) || S_ISDIR(source.st_mode)) {
      SetLastError(korvane::ErrorForPath(error, to));
      return FALSE;
    }
  }
  // Another file system: copy, then remove the original.
  if (!CopyFileA(from.c_str(), to.c_str(), (flags & MOVEFILE_REPLACE_EXISTING) ? FALSE : TRUE)) {
    return FALSE;
  }
  return DeleteFileA(from.c_str());
}

// Without MOVEFILE_REPLACE_EXISTING, an existing target fails with ERROR_ALREADY_EXISTS.
BOOL MoveFileA(LPCSTR existingFileName, LPCSTR newFileName) {
  return MoveFileExA(existingFileName, newFileName, MOVEFILE_COPY_ALLOWED);
}

// Others may keep reading the source during the copy, while the target is shared with nobody until
// it is complete.
BOOL CopyFileA(LPCSTR existingFileName, LPCSTR newFileName, BOOL failIfExists) {
  HANDLE from = CreateFileA(existingFileName, GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                            0, nullptr);
  if (from == INVALID_HANDLE_VALUE) return FALSE;
  HANDLE to = CreateFileA(newFileName, GENERIC_WRITE, 0, nullptr,
                          failIfExists ? CREATE_NEW : CREATE_ALWAYS, 0, nullptr);
  if (to == INVALID_HANDLE_VALUE) {
    // CloseHandle may change the last error, so the reason is kept and put back.
    const DWORD error = GetLastError();
    CloseHandle(from);
    SetLastError(error);
    return FALSE;
  }
  bool copied = korvane::CopyContents(from, to);
  DWORD error = copied ? ERROR_SUCCESS : GetLastError();
  // Mode and times come after the contents: writing would renew the modification time. The target
  // is already open by then, so a read-only mode taken from the source does not get in the way.
  if (copied) {
    auto source = FileOf(from);
    auto target = FileOf(to);
    struct stat info {};
    fstat(source->fd, &info);
    const timespec times[2] = {info.st_atim, info.st_mtim};
    if (fchmod(target->fd, info.st_mode & 07777) != 0 || futimens(target->fd, times) != 0) {
      copied = false;
      error = korvane::ErrorFromErrno(errno);
    }
  }
  CloseHandle(from);
  CloseHandle(to);
  if (!copied) {
    // Drops the incomplete target. unlink works even if fchmod has just made it read-only, a case
    // DeleteFileA would refuse.
    unlink(NormalizeSeparators(newFileName).c_str());
    SetLastError(error);
    return FALSE;
  }
  return TRUE;
}

BOOL CreateDirectoryA(LPCSTR pathName, LPSECURITY_ATTRIBUTES) {
  if (pathName == nullptr || *pathName == '\0') {
    SetLastError(ERROR_PATH_NOT_FOUND);
    return FALSE;
  }
  const std::string path = NormalizeSeparators(pathName);
  // Makes one level only. ENOENT from mkdir means that a parent is missing, so it maps straight to
  // ERROR_PATH_NOT_FOUND without the lookup in ErrorForPath.
  if (mkdir(path.c_str(), 0777) != 0) {
    SetLastError(errno == EEXIST   ? ERROR_ALREADY_EXISTS
                 : errno == ENOENT ? ERROR_PATH_NOT_FOUND
                                   : korvane::ErrorFromErrno(errno));
    return FALSE;
  }
  return TRUE;
}

BOOL RemoveDirectoryA(LPCSTR pathName) {
  if (pathName == nullptr || *pathName == '\0') {
    SetLastError(ERROR_PATH_NOT_FOUND);
    return FALSE;
  }
  const std::string path = NormalizeSeparators(pathName);
  if (rmdir(path.c_str()) != 0) {
    // POSIX lets rmdir report a folder with contents as either ENOTEMPTY or EEXIST, so both are
    // accepted.
    SetLastError(errno == ENOTEMPTY || errno == EEXIST ? ERROR_DIR_NOT_EMPTY
                 : errno == ENOTDIR                    ? ERROR_DIRECTORY
                                                       : korvane::ErrorForPath(errno, path));
    return FALSE;
  }
  return TRUE;
}

// On failure the last error is the one GetFileAttributesExA left.
DWORD GetFileAttributesA(LPCSTR fileName) {
  WIN32_FILE_ATTRIBUTE_DATA data{};
  if (!GetFileAttributesExA(fileName, GetFileExInfoStandard, &data)) return INVALID_FILE_ATTRIBUTES;
  return data.dwFileAttributes;
}

BOOL GetFileAttributesExA(LPCSTR fileName, GET_FILEEX_INFO_LEVELS infoLevel, LPVOID information) {
  if (fileName == nullptr || *fileName == '\0' || information == nullptr ||
      infoLevel != GetFileExInfoStandard) {
    SetLastError(fileName == nullptr || *fileName == '\0' ? ERROR_PATH_NOT_FOUND
                                                          : ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  const std::string path = NormalizeSeparators(fileName);
  korvane::FileFacts facts;
  if (!korvane::FactsOfPath(path, facts)) {
    SetLastError(korvane::ErrorForPath(errno, path));
    return FALSE;
  }
  auto* data = static_cast<WIN32_FILE_ATTRIBUTE_DATA*>(information);
  // The hidden bit depends on the last component alone: "/home/.cache/a" is not hidden,
  // "/home/.cache" is.
  data->dwFileAttributes = korvane::AttributesOf(facts, korvane::FileNameOfPath(path));
  data->ftCreationTime = facts.created;
  data->ftLastAccessTime = facts.accessed;
  data->ftLastWriteTime = facts.written;
  data->nFileSizeHigh = facts.isDirectory ? 0 : static_cast<DWORD>(facts.size >> 32);
  data->nFileSizeLow = facts.isDirectory ? 0 : static_cast<DWORD>(facts.size);
  return TRUE;
}

// Of the attributes, only FILE_ATTRIBUTE_READONLY has an effect, through the write permission
// bits; the others are accepted and dropped.
BOOL SetFileAttributesA(LPCSTR fileName, DWORD attributes) {
  if (fileName == nullptr || *fileName == '\0') {
    SetLastError(ERROR_PATH_NOT_FOUND);
    return FALSE;
  }
  const std::string path = NormalizeSeparators(fileName);
  struct stat info {};
  if (stat(path.c_str(), &info) != 0) {
    SetLastError(korvane::ErrorForPath(errno, path));
    return FALSE;
  }
  // AttributesOf does not report folders as read-only, so there is nothing to change and the call
  // succeeds.
  if (S_ISDIR(info.st_mode)) return TRUE;
  // Setting the attribute removes write permission for everyone, but clearing it gives it back to
  // the owner alone: 0664 becomes 0444 and then 0644. The owner bit is the one AttributesOf reads.
  const mode_t mode = (attributes & FILE_ATTRIBUTE_READONLY)
                          ? (info.st_mode & 07777 & ~static_cast<mode_t>(0222))
                          : (info.st_mode & 07777) | S_IWUSR;
  if (mode != (info.st_mode & 07777) && chmod(path.c_str(), mode) != 0) {
    korvane::SetLastErrorFromErrno(errno);
    return FALSE;
  }
  return TRUE;
}

// Collects all matching names, sorts them and reads their facts before returning the first. The
// wildcard applies to the last path component; the folder part is taken literally.
HANDLE FindFirstFileA(LPCSTR fileName, LPWIN32_FIND_DATAA findData) {
  if (fileName == nullptr || *fileName == '\0' || findData == nullptr) {
    SetLastError(ERROR_PATH_NOT_FOUND);
    return INVALID_HANDLE_VALUE;
  }
  const std::string pattern = NormalizeSeparators(fileName);
  const std::string namePattern = korvane::FileNameOfPath(pattern);
  std::string folder = korvane::FolderOfPath(pattern);
  if (folder.empty()) folder = ".";
  if (namePattern.empty()) {
    SetLastError(ERROR_FILE_NOT_FOUND);
    return INVALID_HANDLE_VALUE;
  }
  DIR* directory = opendir(folder.c_str());
  if (directory == nullptr) {
    SetLastError(errno == ENOENT || errno == ENOTDIR ? ERROR_PATH_NOT_FOUND
                                                     : korvane::ErrorFromErrno(errno));
    return INVALID_HANDLE_VALUE;
  }
  std::vector<std::string> names;
  while (const dirent* entry = readdir(directory)) {
    // readdir also delivers "." and "..", and they are kept when the pattern matches them.
    if (korvane::MatchesWildcard(namePattern, entry->d_name)) names.emplace_back(entry->d_name);
  }
  closedir(directory);
  std::sort(names.begin(), names.end(), korvane::NameOrder);

  auto search = std::make_shared<korvane::FindObject>();
  for (const std::string& name : names) {
    WIN32_FIND_DATAA data;
    if (korvane::FindDataFor(folder, name, data)) search->entries.push_back(data);
  }
  if (search->entries.empty()) {
    SetLastError(ERROR_FILE_NOT_FOUND);
    return INVALID_HANDLE_VALUE;
  }
  *findData = search->entries[0];
  // Entry 0 has just been handed out. No lock is needed yet, because other threads cannot reach
  // the object before InsertHandle.
  search->next = 1;
  HANDLE handle = korvane::InsertHandle(search);
  if (handle == nullptr) {
    SetLastError(ERROR_NOT_ENOUGH_MEMORY);
    return INVALID_HANDLE_VALUE;
  }
  return handle;
}

BOOL FindNextFileA(HANDLE findFile, LPWIN32_FIND_DATAA findData) {
  auto search = korvane::LookupHandleAs<korvane::FindObject>(findFile);
  if (!search || findData == nullptr) {
    SetLastError(ERROR_INVALID_HANDLE);
    return FALSE;
  }
  // Reading and advancing next under the lock gives threads that share a search handle different
  // entries.
  std::lock_guard<std::mutex> guard(search->mutex);
  if (search->next >= search->entries.size()) {
    SetLastError(ERROR_NO_MORE_FILES);
    return FALSE;
  }
  *findData = search->entries[search->next++];
  return TRUE;
}

// Accepts search handles only. A FindNextFileA still running in another thread has its own
// reference, so the listing outlives the removal.
BOOL FindClose(HANDLE findFile) {
  if (!korvane::LookupHandleAs<korvane::FindObject>(findFile)) {
    SetLastError(ERROR_INVALID_HANDLE);
    return FALSE;
  }
  korvane::RemoveHandle(findFile);
  return TRUE;
}

// Uses TMP, or "/tmp" when it is unset or empty. The result ends in '/', so a file name can be
// appended directly.
DWORD GetTempPathA(DWORD bufferLength, LPSTR buffer) {
  std::optional<std::string> tmp = korvane::EnvironmentValue("TMP");
  std::string folder = tmp && !tmp->empty() ? NormalizeSeparators(*tmp) : "/tmp";
  if (folder.back() != '/') folder += '/';
  return korvane::CopyOutText(folder, bufferLength, buffer);
}

// With a nonzero unique it only builds the name and neither checks nor creates the file. With zero
// it searches for a free number and creates an empty file to claim the name. Returns the number,
// or 0 on failure.
UINT GetTempFileNameA(LPCSTR pathName, LPCSTR prefixString, UINT unique, LPSTR tempFileName) {
  if (pathName == nullptr || tempFileName == nullptr) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return 0;
  }
  std::string folder = NormalizeSeparators(pathName);
  if (!folder.empty() && folder.back() != '/') folder += '/';
  const std::string prefix = korvane::LeadingCharacters(prefixString != nullptr ? prefixString : "", 3);
  auto nameFor = [&](UINT number) {
    char digits[8];
    // Four hex digits of the low 16 bits, so the eight-byte buffer is ample. A unique of 0x12345
    // gives "2345" in the name, while the call still returns 0x12345.
    std::snprintf(digits, sizeof(digits), "%04X", number & 0xFFFFu);
    return folder + prefix + digits + ".TMP";
  };
  auto store = [&](const std::string& name) {
    // The caller's buffer is taken to hold MAX_PATH bytes, including the terminating zero.
    if (name.size() >= MAX_PATH) {
      SetLastError(ERROR_BUFFER_OVERFLOW);
      return false;
    }
    std::memcpy(tempFileName, name.c_str(), name.size() + 1);
    return true;
  };

  if (unique != 0) return store(nameFor(unique)) ? unique : 0;

  std::random_device random;
  const UINT start = std::uniform_int_distribution<UINT>(1, 0xFFFF)(random);
  for (UINT attempt = 0; attempt < 0xFFFF; ++attempt) {
    // Runs through 1 to 0xFFFF once from a random start, leaving out 0, which means failure. From
    // 0xFFFF the next number is 65535 % 65535 + 1 = 1.
    const UINT number = (start - 1 + attempt) % 0xFFFF + 1;
    const std::string name = nameFor(number);
    // Checked before the open, so that an overlong name leaves no stray file; store then sets the
    // error.
    if (name.size() >= MAX_PATH) return store(name) ? number : 0;
    // O_EXCL makes testing and claiming the name one step, so two callers cannot receive the same
    // file. The empty file is left in place for the caller to open.
    const int fd = open(name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, 0600);
    if (fd >= 0) {
      close(fd);
      return store(name) ? number : 0;
    }
    // A taken name leads to the next number; other errors would most likely repeat, so they end
    // the search.
    if (errno != EEXIST) {
      SetLastError(korvane::ErrorForPath(errno, name));
      return 0;
    }
  }
  SetLastError(ERROR_FILE_EXISTS);
  return 0;
}

DWORD GetCurrentDirectoryA(DWORD bufferLength, LPSTR buffer) {
  return korvane::CopyOutText(korvane::CurrentFolder(), bufferLength, buffer);
}

// The current folder belongs to the whole process, so this changes how relative paths resolve in
// all threads.
BOOL SetCurrentDirectoryA(LPCSTR pathName) {
  if (pathName == nullptr || *pathName == '\0') {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  const std::string path = NormalizeSeparators(pathName);
  if (chdir(path.c_str()) != 0) {
    SetLastError(errno == ENOTDIR ? ERROR_DIRECTORY : korvane::ErrorForPath(errno, path));
    return FALSE;
  }
  return TRUE;
}

// Works on the text of the path; the file itself is not looked up here and need not exist.
DWORD GetFullPathNameA(LPCSTR fileName, DWORD bufferLength, LPSTR buffer, LPSTR* filePart) {
  if (fileName == nullptr || *fileName == '\0') {
    SetLastError(ERROR_INVALID_NAME);
    return 0;
  }
  const std::string full =
      korvane::CanonicalizePath(korvane::JoinPath(korvane::CurrentFolder(), fileName));
  const DWORD result = korvane::CopyOutText(full, bufferLength, buffer);
  // The result equals the length only when the text was copied; otherwise it is one more, and
  // filePart is left alone. For "/a/b.txt" the last slash is at index 2, so filePart points to
  // buffer + 3. A path ending in '/' has no file part.
  if (result == full.size() && filePart != nullptr) {
    *filePart = full.back() == '/' ? nullptr : buffer + full.find_last_of('/') + 1;
  }
  return result;
}

// Reports on the file system that holds the given folder, or the current one if none is named.
// Each of the three results is optional.
BOOL GetDiskFreeSpaceExA(LPCSTR directoryName, ULARGE_INTEGER* freeBytesAvailableToCaller,
                         ULARGE_INTEGER* totalNumberOfBytes, ULARGE_INTEGER* totalNumberOfFreeBytes) {
  const std::string path =
      directoryName != nullptr && *directoryName != '\0' ? NormalizeSeparators(directoryName) : ".";
  struct statvfs info {};
  if (statvfs(path.c_str(), &info) != 0) {
    SetLastError(korvane::ErrorForPath(errno, path));
    return FALSE;
  }
  if (freeBytesAvailableToCaller != nullptr) {
    // Block counts are in units of f_frsize and are widened before multiplying: 1000 blocks of
    // 4096 give 4096000 bytes. f_bavail leaves out blocks reserved for privileged users, which
    // f_bfree below includes.
    freeBytesAvailableToCaller->QuadPart = static_cast<ULONGLONG>(info.f_bavail) * info.f_frsize;
  }
  if (totalNumberOfBytes != nullptr) {
    totalNumberOfBytes->QuadPart = static_cast<ULONGLONG>(info.f_blocks) * info.f_frsize;
  }
  if (totalNumberOfFreeBytes != nullptr) {
    totalNumberOfFreeBytes->QuadPart = static_cast<ULONGLONG>(info.f_bfree) * info.f_frsize;
  }
  return TRUE;
}
