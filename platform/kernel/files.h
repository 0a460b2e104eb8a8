// Files and folders.
//
// Share modes are honoured between the processes of the user and between the
// handles of one process: an open that an earlier handle's share mode forbids
// (or whose own share mode forbids the access an earlier handle has) fails
// with ERROR_SHARING_VIOLATION, and so do deleting and renaming a file that a
// handle holds without FILE_SHARE_DELETE. LockFile ranges are exclusive among
// handles the same way; they are advisory (ReadFile and WriteFile do not
// check them).
//
// Paths are POSIX paths; a backslash is taken as a separator. Attributes map
// onto the file's mode: FILE_ATTRIBUTE_READONLY is a file without write
// permission for its owner, FILE_ATTRIBUTE_HIDDEN a name that starts with '.'.
#pragma once

#include <string>
#include <string_view>

#include "platform/kernel/access_rights.h"
#include "platform/kernel/handle_table.h"
#include "platform/kernel/win_types.h"

#define FILE_READ_DATA 0x0001u
#define FILE_WRITE_DATA 0x0002u
#define FILE_APPEND_DATA 0x0004u
#define FILE_READ_ATTRIBUTES 0x0080u
#define FILE_WRITE_ATTRIBUTES 0x0100u
#define FILE_ALL_ACCESS (STANDARD_RIGHTS_REQUIRED | SYNCHRONIZE | 0x1FFu)

#define FILE_SHARE_READ 0x00000001u
#define FILE_SHARE_WRITE 0x00000002u
#define FILE_SHARE_DELETE 0x00000004u

#define CREATE_NEW 1u
#define CREATE_ALWAYS 2u
#define OPEN_EXISTING 3u
#define OPEN_ALWAYS 4u
#define TRUNCATE_EXISTING 5u

#define FILE_ATTRIBUTE_READONLY 0x00000001u
#define FILE_ATTRIBUTE_HIDDEN 0x00000002u
#define FILE_ATTRIBUTE_SYSTEM 0x00000004u
#define FILE_ATTRIBUTE_DIRECTORY 0x00000010u
#define FILE_ATTRIBUTE_ARCHIVE 0x00000020u
#define FILE_ATTRIBUTE_NORMAL 0x00000080u
#define FILE_ATTRIBUTE_TEMPORARY 0x00000100u

#define FILE_FLAG_WRITE_THROUGH 0x80000000u
#define FILE_FLAG_RANDOM_ACCESS 0x10000000u
#define FILE_FLAG_SEQUENTIAL_SCAN 0x08000000u
#define FILE_FLAG_DELETE_ON_CLOSE 0x04000000u
#define FILE_FLAG_BACKUP_SEMANTICS 0x02000000u

#define INVALID_FILE_SIZE 0xFFFFFFFFu
#define INVALID_SET_FILE_POINTER 0xFFFFFFFFu
#define INVALID_FILE_ATTRIBUTES 0xFFFFFFFFu

#define FILE_BEGIN 0u
#define FILE_CURRENT 1u
#define FILE_END 2u

#define FILE_TYPE_UNKNOWN 0x0000u
#define FILE_TYPE_DISK 0x0001u
#define FILE_TYPE_CHAR 0x0002u
#define FILE_TYPE_PIPE 0x0003u

#define MOVEFILE_REPLACE_EXISTING 0x00000001u
#define MOVEFILE_COPY_ALLOWED 0x00000002u
#define MOVEFILE_WRITE_THROUGH 0x00000008u

// With an OVERLAPPED, ReadFile and WriteFile work at its offset and leave the
// file pointer alone; the call still completes before it returns.
struct OVERLAPPED {
  ULONG_PTR Internal;
  ULONG_PTR InternalHigh;
  DWORD Offset;
  DWORD OffsetHigh;
  HANDLE hEvent;
};
typedef OVERLAPPED* LPOVERLAPPED;

struct WIN32_FIND_DATAA {
  DWORD dwFileAttributes;
  FILETIME ftCreationTime;
  FILETIME ftLastAccessTime;
  FILETIME ftLastWriteTime;
  DWORD nFileSizeHigh;
  DWORD nFileSizeLow;
  DWORD dwReserved0;
  DWORD dwReserved1;
  CHAR cFileName[MAX_PATH];
  CHAR cAlternateFileName[14];
};
typedef WIN32_FIND_DATAA* LPWIN32_FIND_DATAA;
typedef WIN32_FIND_DATAA WIN32_FIND_DATA;
typedef WIN32_FIND_DATAA* LPWIN32_FIND_DATA;

struct WIN32_FILE_ATTRIBUTE_DATA {
  DWORD dwFileAttributes;
  FILETIME ftCreationTime;
  FILETIME ftLastAccessTime;
  FILETIME ftLastWriteTime;
  DWORD nFileSizeHigh;
  DWORD nFileSizeLow;
};
typedef WIN32_FILE_ATTRIBUTE_DATA* LPWIN32_FILE_ATTRIBUTE_DATA;

enum GET_FILEEX_INFO_LEVELS { GetFileExInfoStandard, GetFileExMaxInfoLevel };

// ------------------------------------------------------------ open files

// Opens or creates a file. CREATE_ALWAYS and OPEN_ALWAYS on an existing file
// succeed with the last error ERROR_ALREADY_EXISTS; CREATE_NEW on one fails
// with ERROR_FILE_EXISTS. A folder opens only with FILE_FLAG_BACKUP_SEMANTICS.
// FILE_ATTRIBUTE_READONLY on a new file makes it read-only for later opens.
// Returns INVALID_HANDLE_VALUE on failure.
HANDLE CreateFileA(LPCSTR fileName, DWORD desiredAccess, DWORD shareMode,
                   LPSECURITY_ATTRIBUTES securityAttributes, DWORD creationDisposition,
                   DWORD flagsAndAttributes, HANDLE templateFile);
// Reads up to `toRead` bytes; at the end of the file it succeeds with 0.
BOOL ReadFile(HANDLE file, LPVOID buffer, DWORD toRead, LPDWORD read, LPOVERLAPPED overlapped);
BOOL WriteFile(HANDLE file, LPCVOID buffer, DWORD toWrite, LPDWORD written,
               LPOVERLAPPED overlapped);
// Moves the file pointer and returns its low 32 bits (the high ones go to
// *distanceHigh). On failure returns INVALID_SET_FILE_POINTER with the last
// error set; on success the last error is NO_ERROR.
DWORD SetFilePointer(HANDLE file, LONG distance, LONG* distanceHigh, DWORD moveMethod);
BOOL SetFilePointerEx(HANDLE file, LARGE_INTEGER distance, LARGE_INTEGER* newPosition,
                      DWORD moveMethod);
DWORD GetFileSize(HANDLE file, LPDWORD sizeHigh);
BOOL GetFileSizeEx(HANDLE file, LARGE_INTEGER* size);
// Cuts or extends the file at the file pointer.
BOOL SetEndOfFile(HANDLE file);
BOOL FlushFileBuffers(HANDLE file);
// Locks a byte range against other handles (ERROR_LOCK_VIOLATION when one
// holds an overlapping range); UnlockFile takes exactly a range locked before.
BOOL LockFile(HANDLE file, DWORD offsetLow, DWORD offsetHigh, DWORD lengthLow, DWORD lengthHigh);
BOOL UnlockFile(HANDLE file, DWORD offsetLow, DWORD offsetHigh, DWORD lengthLow,
                DWORD lengthHigh);
// Times of the file; the creation time is the birth time where the file
// system keeps one, else the last write time. SetFileTime cannot change the
// creation time; a null pointer or a zero FILETIME leaves a time as it is.
BOOL GetFileTime(HANDLE file, LPFILETIME creation, LPFILETIME lastAccess, LPFILETIME lastWrite);
BOOL SetFileTime(HANDLE file, const FILETIME* creation, const FILETIME* lastAccess,
                 const FILETIME* lastWrite);
DWORD GetFileType(HANDLE file);

// ------------------------------------------------------ files and folders

BOOL DeleteFileA(LPCSTR fileName);
// Fails with ERROR_ALREADY_EXISTS when the target exists, unless
// MOVEFILE_REPLACE_EXISTING; moves between file systems by copying only with
// MOVEFILE_COPY_ALLOWED (which MoveFileA gives). With MOVEFILE_WRITE_THROUGH
// the call returns once the move is on the disk: the folders of both names
// are flushed (a failed flush fails the call, the move done).
BOOL MoveFileExA(LPCSTR existingFileName, LPCSTR newFileName, DWORD flags);
BOOL MoveFileA(LPCSTR existingFileName, LPCSTR newFileName);
// Copies the contents, permissions and last write time; with failIfExists an
// existing target fails with ERROR_FILE_EXISTS.
BOOL CopyFileA(LPCSTR existingFileName, LPCSTR newFileName, BOOL failIfExists);
BOOL CreateDirectoryA(LPCSTR pathName, LPSECURITY_ATTRIBUTES securityAttributes);
BOOL RemoveDirectoryA(LPCSTR pathName);
DWORD GetFileAttributesA(LPCSTR fileName);
BOOL GetFileAttributesExA(LPCSTR fileName, GET_FILEEX_INFO_LEVELS infoLevel, LPVOID information);
// Only FILE_ATTRIBUTE_READONLY changes anything: it takes the write
// permissions away, and its absence gives the owner write permission back.
BOOL SetFileAttributesA(LPCSTR fileName, DWORD attributes);

// Lists the entries of a folder whose names match the last component of the
// pattern, with '*' and '?' as wildcards and without regard to letter case;
// "*.*" matches every name, a pattern ending in ".*" also names without an
// extension, and one ending in "." only names without an extension. Entries
// come sorted by name, "." and ".." included. Close with FindClose.
HANDLE FindFirstFileA(LPCSTR fileName, LPWIN32_FIND_DATAA findData);
BOOL FindNextFileA(HANDLE findFile, LPWIN32_FIND_DATAA findData);
BOOL FindClose(HANDLE findFile);

// The folder named by TMP (default /tmp), with a trailing "/". Returns the
// length copied, or the size needed (with the terminating zero) when the
// buffer is too small.
DWORD GetTempPathA(DWORD bufferLength, LPSTR buffer);
// Names a file "<path>/<first 3 characters of prefix><4 hex digits>.TMP" in
// `tempFileName` (MAX_PATH bytes). With unique 0 it picks a number whose file
// does not exist yet and creates the file there, exclusively and with mode
// 0600; otherwise it only builds the name. Returns the number used, 0 on
// failure.
UINT GetTempFileNameA(LPCSTR pathName, LPCSTR prefixString, UINT unique, LPSTR tempFileName);
DWORD GetCurrentDirectoryA(DWORD bufferLength, LPSTR buffer);
BOOL SetCurrentDirectoryA(LPCSTR pathName);
// The absolute, canonical form of a path (by its text; links are not
// followed). *filePart, when asked for, points at the last component in the
// buffer, or is null when the path ends with a separator.
DWORD GetFullPathNameA(LPCSTR fileName, DWORD bufferLength, LPSTR buffer, LPSTR* filePart);
BOOL GetDiskFreeSpaceExA(LPCSTR directoryName, ULARGE_INTEGER* freeBytesAvailableToCaller,
                         ULARGE_INTEGER* totalNumberOfBytes, ULARGE_INTEGER* totalNumberOfFreeBytes);

inline HANDLE CreateFile(LPCSTR fileName, DWORD desiredAccess, DWORD shareMode,
                         LPSECURITY_ATTRIBUTES securityAttributes, DWORD creationDisposition,
                         DWORD flagsAndAttributes, HANDLE templateFile) {
  return CreateFileA(fileName, desiredAccess, shareMode, securityAttributes, creationDisposition,
                     flagsAndAttributes, templateFile);
}
inline BOOL DeleteFile(LPCSTR fileName) { return DeleteFileA(fileName); }
inline BOOL MoveFileEx(LPCSTR existingFileName, LPCSTR newFileName, DWORD flags) {
  return MoveFileExA(existingFileName, newFileName, flags);
}
inline BOOL MoveFile(LPCSTR existingFileName, LPCSTR newFileName) {
  return MoveFileA(existingFileName, newFileName);
}
inline BOOL CopyFile(LPCSTR existingFileName, LPCSTR newFileName, BOOL failIfExists) {
  return CopyFileA(existingFileName, newFileName, failIfExists);
}
inline BOOL CreateDirectory(LPCSTR pathName, LPSECURITY_ATTRIBUTES securityAttributes) {
  return CreateDirectoryA(pathName, securityAttributes);
}
inline BOOL RemoveDirectory(LPCSTR pathName) { return RemoveDirectoryA(pathName); }
inline DWORD GetFileAttributes(LPCSTR fileName) { return GetFileAttributesA(fileName); }
inline BOOL GetFileAttributesEx(LPCSTR fileName, GET_FILEEX_INFO_LEVELS infoLevel,
                                LPVOID information) {
  return GetFileAttributesExA(fileName, infoLevel, information);
}
inline BOOL SetFileAttributes(LPCSTR fileName, DWORD attributes) {
  return SetFileAttributesA(fileName, attributes);
}
inline HANDLE FindFirstFile(LPCSTR fileName, LPWIN32_FIND_DATAA findData) {
  return FindFirstFileA(fileName, findData);
}
inline BOOL FindNextFile(HANDLE findFile, LPWIN32_FIND_DATAA findData) {
  return FindNextFileA(findFile, findData);
}
inline DWORD GetTempPath(DWORD bufferLength, LPSTR buffer) {
  return GetTempPathA(bufferLength, buffer);
}
inline UINT GetTempFileName(LPCSTR pathName, LPCSTR prefixString, UINT unique,
                            LPSTR tempFileName) {
  return GetTempFileNameA(pathName, prefixString, unique, tempFileName);
}
inline DWORD GetCurrentDirectory(DWORD bufferLength, LPSTR buffer) {
  return GetCurrentDirectoryA(bufferLength, buffer);
}
inline BOOL SetCurrentDirectory(LPCSTR pathName) { return SetCurrentDirectoryA(pathName); }
inline DWORD GetFullPathName(LPCSTR fileName, DWORD bufferLength, LPSTR buffer, LPSTR* filePart) {
  return GetFullPathNameA(fileName, bufferLength, buffer, filePart);
}
inline BOOL GetDiskFreeSpaceEx(LPCSTR directoryName, ULARGE_INTEGER* freeBytesAvailableToCaller,
                               ULARGE_INTEGER* totalNumberOfBytes,
                               ULARGE_INTEGER* totalNumberOfFreeBytes) {
  return GetDiskFreeSpaceExA(directoryName, freeBytesAvailableToCaller, totalNumberOfBytes,
                             totalNumberOfFreeBytes);
}

namespace korvane {

// True when the file name matches the pattern by the rules of FindFirstFileA.
bool MatchesWildcard(std::string_view pattern, std::string_view name);

// The Windows error for an errno from a call on `path`: a missing file is
// ERROR_FILE_NOT_FOUND when its folder exists, ERROR_PATH_NOT_FOUND when not.
DWORD ErrorForPath(int errnoValue, const std::string& path);

// Flushes the folder that holds the path ("." for a bare name) to the disk,
// so that the names made, renamed or removed in it survive a power cut; the
// errno of the failure, 0 when done.
int FlushFolderOf(const std::string& path);
// Flushes the folder itself.
int FlushFolder(const std::string& folder);

}  // namespace korvane
