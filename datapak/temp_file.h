// The process-wide service that names temporary files: a folder, a prefix
// beginning with "~k" and a running number that no existing file uses. Every
// temporary file of the system gets its name here.
//
// A name is handed out with its file already made, empty, exclusively and
// readable by the user alone: no other process or thread can be given the same
// name, and nobody can plant a file or a link under it beforehand. The caller
// owns that file and deletes it when it is done with it.
#pragma once

#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "datapak/owned_folder.h"
#include "platform/afx/afx.h"

// The service is its own lock, which guards its folder and its numbers.
class KcTempFile : public CCriticalSection {
 public:
  // Made on the first call, with the folder that the environment names.
  static KcTempFile* GetInstance();

  // A new full path in the temporary folder made of the prefix ("~kunk" when
  // none is given) and the next number whose file does not exist: "~kblob12".
  // The file exists (empty) when the name is returned. Empty when no file can
  // be made in the folder.
  CString CreateTempFileName(const char* prefix);
  // The same name with its file kept open for writing: the file's descriptor
  // (which the caller closes), or -1 with the empty name when no file can be
  // made.
  int CreateTempFile(const char* prefix, CString& name);
  // The temporary folder, ending with "/".
  CString GetTempFilePath();
  // Makes the folder (and the folders above it) when missing and uses it from
  // now on; numbering starts again from the first free number there. False
  // for an empty folder or one that cannot be made.
  bool SetTempFilePath(const CString& folder);

  // Uses a folder of this process's own in the parent from now on (an owned
  // folder of the prefix, owned_folder.h), after removing the folders of the
  // prefix that processes before it left there; the same folder again when it
  // already has one in that parent. Its files go with it when the process
  // ends. False, the folder unchanged, when none can be made.
  bool UseOwnFolderIn(const CString& parent, const char* prefix);

  // The folder that the environment variable "TMP" names, "/tmp/" when it is
  // unset or empty, always ending with a separator.
  static CString GetSystemTempFilePath();
  // Whether the file exists and can be opened for reading with no sharing.
  static bool FileExists(const CString& path);
  // Makes every folder of the path up to its last separator that is missing;
  // false at the first that can neither be found nor made. Text after the last
  // separator is not made.
  static bool CreateDirectoryIfMissing(const CString& path);

 private:
  KcTempFile();

  // The next number for the prefix in the current folder, with its file made
  // and, when `descriptor` is given, kept open there; 0 when none can be made.
  DWORD GetNextId(const CString& prefix, int* descriptor);
  CString NameFor(const CString& prefix, DWORD number) const;

  CString m_folder;
  // The folders of the process's own, the one in use last; removed when the
  // service goes at the process's end.
  std::vector<std::pair<CString, std::unique_ptr<KcOwnedFolder>>> m_ownFolders;
  // Keyed by the upper-cased folder and prefix: the last number handed out.
  std::unordered_map<std::string, DWORD> m_lastNumbers;
};
