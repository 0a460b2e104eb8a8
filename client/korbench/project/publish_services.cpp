/*
 * Gives publishing its surroundings: the program and worlds folders, the process-wide internet
 * session, the check for the viewer and the reading of template files. Folders are returned with a
 * closing slash so that callers can append a name directly.
 */
#include "client/korbench/project/publish_services.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <memory>
#include <mutex>

#include "client/korbench/shell/component_info.h"
#include "client/korbench/shell/korbench_app.h"
#include "datapak/ui_utilities.h"
#include "platform/afx/file.h"
#include "platform/afx/win_app.h"
#include "platform/kernel/module.h"
#include "resources/korbenchres/resource.h"
#include "winext/app/internet_session.h"
#include "winext/app/wait_cursor.h"

namespace {

// A path that does not exist counts as no folder.
bool IsFolder(const CString& path) {
  struct stat info {};
  return ::stat(path, &info) == 0 && S_ISDIR(info.st_mode);
}

}  // namespace

CString FormatStudioText(UINT id, const CString& argument) {
  CString text;
  text.Format(LoadStudioString(id), LPCTSTR(argument));
  return text;
}

CString GetStudioProgramFolder() {
  char path[4096] = {};
  const DWORD length = GetModuleFileNameA(nullptr, path, sizeof(path));
  return GetFolderOfPath(CString(path, static_cast<int>(length)));
}

KcInternetSession* GetStudioInternetSession() {
  // One session for the process: logins and accepted certificates live in
  // it, so the wizard's answers serve the upload that follows.
  static std::mutex lock;
  static std::unique_ptr<KcInternetSession> session;
  // The attempt is remembered apart from its result: after a failure later calls return null at
  // once, without a second try or a second warning. The session stays owned here, so callers must
  // not delete it.
  static bool tried = false;
  std::lock_guard guard(lock);
  if (!tried) {
    tried = true;
    CString error;
    session.reset(KcInternetSession::SafeCreate(&error));
    if (session == nullptr && !error.IsEmpty()) AddOutputMessage(error, OutputWarning);
  }
  return session.get();
}

CString GetStudioWorldsFolder() {
  CString folder;
  if (CWinApp* app = AfxGetApp()) folder = app->GetProfileString("Settings", "PathToWorlds");
  if (folder.IsEmpty()) folder = GetStudioProgramFolder() + "../RirIravis";
  // Backslashes become slashes before stat sees the path: a setting of "worlds\demo" ends as
  // "worlds/demo/". A folder that does not exist yet is kept as named.
  folder.Replace('\\', '/');
  struct stat info {};
  if (::stat(folder, &info) == 0 && !S_ISDIR(info.st_mode)) {
    char current[4096] = {};
    folder = ::getcwd(current, sizeof(current)) != nullptr ? CString(current) : CString(".");
  }
  if (folder.Right(1) != "/") folder += "/";
  return folder;
}

bool StandaloneViewerInstalled() {
  const CString viewer = GetStudioProgramFolder() + "korscope";
  // The folder test is needed because a directory can also pass access() for reading and
  // executing.
  return !IsFolder(viewer) && ::access(viewer, R_OK | X_OK) == 0;
}

bool ReadTemplateFile(const CString& path, CString& bytes) {
  KcWaitCursor wait;
  CFile file;
  if (!file.Open(path, CFile::modeRead | CFile::shareDenyWrite)) return false;
  try {
    const ULONGLONG length = file.GetLength();
    if (length == 0) return false;
    std::string buffer(static_cast<size_t>(length), '\0');
    // A short read is turned into an exception so that it reaches the same message as other read
    // errors; an empty file returned false before this without one.
    if (file.Read(buffer.data(), static_cast<UINT>(length)) != length) AfxThrowFileException(CFileException::endOfFile);
    // The explicit length keeps zero bytes inside the file from cutting the text short.
    bytes = CString(buffer.data(), static_cast<int>(buffer.size()));
    return true;
  } catch (CException* e) {
    e->Delete();
  }
  CString text;
  text.Format(LoadStudioString(IDS_READ_FILE_FAILED), LPCTSTR(path));
  KcUtils::KorMessageBox(text, AfxGetAppName(), MB_OK | MB_ICONEXCLAMATION);
  return false;
}
