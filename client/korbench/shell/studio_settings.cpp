// The studio's settings, all reached through the application object: the
// studio's profile (sections "Options" and "Settings" under
// "Software\Tessaro\Korvane\4.0\Studio"), the machine-wide values under
// "SOFTWARE\Tessaro\Korvane\4.0" of the local machine, and the per-user
// preference "CacheSceneData".
#include <fcntl.h>
#include <unistd.h>

#include <filesystem>

#include "client/korbench/project/project_doc.h"
#include "client/korbench/shell/child_frame.h"
#include "client/korbench/shell/component_info.h"
#include "client/korbench/shell/korbench_app.h"
#include "client/korbench/shell/main_frame.h"
#include "helpers/reg_key.h"
#include "common/dblink/db_conn.h"
#include "common/dblink/log_writer.h"
#include "datapak/ui_utilities.h"
#include "platform/kernel/errors.h"
#include "platform/kernel/module.h"
#include "platform/kernel/registry.h"
#include "resources/korbenchres/resource.h"
#include "workbook/workbook.h"

namespace {

constexpr LPCTSTR kOptions = "Options";
constexpr LPCTSTR kMachineKey = "SOFTWARE\\Tessaro\\Korvane\\4.0";
constexpr LPCTSTR kPreferencesKey = "Software\\Tessaro\\Korvane\\4.0\\Studio\\Preferences";

// The error_code overload lets a missing or unreadable path count as no folder, where the plain
// call would throw. An empty path is refused before the file system is asked.
bool IsFolder(const CString& path) {
  std::error_code error;
  return !path.IsEmpty() && std::filesystem::is_directory(std::string(LPCTSTR(path)), error);
}

CString CurrentFolder() {
  std::error_code error;
  return CString(std::filesystem::current_path(error).string().c_str());
}

// A machine-wide value of the local machine; empty when missing.
CString ReadMachineString(LPCTSTR name) {
  HKEY key = nullptr;
  if (::RegOpenKeyExA(HKEY_LOCAL_MACHINE, kMachineKey, 0, KEY_READ, &key) != ERROR_SUCCESS) return CString();
  char buffer[1024] = {};
  // One byte less than the buffer is offered, so the zeroed last byte still ends the text when the
  // stored value has no terminator. A value of more than 1023 bytes makes the query fail and reads
  // as empty.
  DWORD size = sizeof buffer - 1;
  DWORD type = 0;
  CString value;
  if (::RegQueryValueExA(key, name, nullptr, &type, reinterpret_cast<LPBYTE>(buffer), &size) == ERROR_SUCCESS &&
      type == REG_SZ)
    value = buffer;
  ::RegCloseKey(key);
  return value;
}

// Creates the key when it is missing. If it can be neither opened nor created, nothing is written
// and the caller is not told. The size is one more than the text's length so that the terminator
// is stored too: 5 bytes for "abcd".
void WriteMachineString(LPCTSTR name, const CString& value) {
  HKEY key = nullptr;
  DWORD disposition = 0;
  if (::RegCreateKeyExA(HKEY_LOCAL_MACHINE, kMachineKey, 0, nullptr, REG_OPTION_NON_VOLATILE, KEY_WRITE, nullptr, &key,
                        &disposition) != ERROR_SUCCESS)
    return;
  ::RegSetValueExA(key, name, 0, REG_SZ, reinterpret_cast<const BYTE*>(LPCTSTR(value)),
                   static_cast<DWORD>(value.GetLength() + 1));
  ::RegCloseKey(key);
}

}  // namespace

// A missing value counts as on, the default being 1. Only 1 itself is on, so a stored 2 reads as
// off.
bool KcKorbenchApp::GetConnectOnOpen() { return GetProfileInt(kOptions, "ConnectOnOpen", 1) == 1; }

void KcKorbenchApp::SetConnectOnOpen(bool on) { WriteProfileInt(kOptions, "ConnectOnOpen", on ? 1 : 0); }

// The profile is read only while the flag in KcDbConnODBC is not set; after that the answer comes
// from the static member, and a change made to the profile by other means is not noticed.
bool KcKorbenchApp::GetUseODBCLoginDialog() {
  if (!KcDbConnODBC::g_useODBCLoginDlgSet) {
    KcDbConnODBC::g_useODBCLoginDlg = GetProfileInt(kOptions, "UseODBCLoginDialog", 0) == 1;
    KcDbConnODBC::g_useODBCLoginDlgSet = true;
  }
  return KcDbConnODBC::g_useODBCLoginDlg;
}

// Writes the profile and the cached pair together. With the profile alone, GetUseODBCLoginDialog
// would keep giving the value it cached earlier.
void KcKorbenchApp::SetUseODBCLoginDialog(bool on) {
  WriteProfileInt(kOptions, "UseODBCLoginDialog", on ? 1 : 0);
  KcDbConnODBC::g_useODBCLoginDlg = on;
  KcDbConnODBC::g_useODBCLoginDlgSet = true;
}

bool KcKorbenchApp::GetFullLoginPrompting() { return GetProfileInt(kOptions, "FullLoginPrompting", 0) == 1; }

void KcKorbenchApp::SetFullLoginPrompting(bool on) { WriteProfileInt(kOptions, "FullLoginPrompting", on ? 1 : 0); }

int KcKorbenchApp::GetWorldNameDisplay() { return static_cast<int>(GetProfileInt(kOptions, "WorldNameDisplay", 0)); }

void KcKorbenchApp::SetWorldNameDisplay(int display) { WriteProfileInt(kOptions, "WorldNameDisplay", display); }

bool KcKorbenchApp::GetShowOwners() {
  if (!KcWorkbook::g_appShowOwnersSet) {
    KcWorkbook::g_appShowOwners = GetProfileInt(kOptions, "ShowOwners", 0) == 1;
    KcWorkbook::g_appShowOwnersSet = true;
  }
  return KcWorkbook::g_appShowOwners;
}

void KcKorbenchApp::SetShowOwners(bool on) {
  WriteProfileInt(kOptions, "ShowOwners", on ? 1 : 0);
  // Worked out before the cache is overwritten. A value not cached yet counts as a change, because
  // the old one is unknown here: switching owners off before anything has read the option still
  // refreshes the diagrams.
  const bool changed = !KcWorkbook::g_appShowOwnersSet || KcWorkbook::g_appShowOwners != on;
  KcWorkbook::g_appShowOwners = on;
  KcWorkbook::g_appShowOwnersSet = true;
  if (!changed) return;
  // Open query diagrams show the owners at once.
  for (POSITION position = m_projects.GetHeadPosition(); position != nullptr;) {
    KcQueryDLP* queries = m_projects.GetNext(position)->GetQueries();
    for (POSITION at = queries->GetHeadPosition(); at != nullptr;) queries->GetNext(at)->UpdateShowOwners();
  }
}

void KcKorbenchApp::SetNoExtTitle(bool on) {
  WriteProfileInt(kOptions, "NoExtTitle", on ? 1 : 0);
  if (m_pMainFrame == nullptr || m_pMainFrame->m_hWndMDIClient == nullptr) return;
  // The children of the MDI client are walked as window handles. FromHandlePermanent gives null
  // for a window with no CWnd attached, and the cast drops those as well as frames of another
  // class.
  for (HWND child = ::GetWindow(m_pMainFrame->m_hWndMDIClient, GW_CHILD); child != nullptr;
       child = ::GetWindow(child, GW_HWNDNEXT))
    if (auto* frame = dynamic_cast<KcChildFrame*>(CWnd::FromHandlePermanent(child))) frame->OnUpdateFrameTitle(TRUE);
}

CString KcKorbenchApp::GetProgramFolder() {
  char path[4096] = {};
  // Null asks for the running program's own file. The returned length bounds the string, so a
  // failed call, which returns 0, gives an empty path.
  const DWORD length = ::GetModuleFileNameA(nullptr, path, sizeof path);
  return GetPathDirectory(CString(path, static_cast<int>(length)));
}

// Falls back in two steps: an empty or missing value means the program folder, and a result that
// is no folder means the current one. With a stored "/data/books" that has since been deleted, the
// answer is the current folder, not the program folder. The stored value is left alone.
CString KcKorbenchApp::ReadSettingsPath(LPCTSTR valueName) {
  CString folder = GetProfileString(SETTINGS, valueName, "");
  if (folder.IsEmpty()) folder = GetProgramFolder();
  return IsFolder(folder) ? folder : CurrentFolder();
}

void KcKorbenchApp::WriteSettingsPath(LPCTSTR valueName, const CString& folder) {
  WriteProfileString(SETTINGS, valueName, folder);
}

// Takes the same steps as ReadSettingsPath with another default: for a program in /opt/studio/bin
// it is /opt/studio/bin/../RirIravis, and the ".." stays in the returned text.
CString KcKorbenchApp::GetWorldsPath() {
  CString folder = GetProfileString(SETTINGS, "PathToWorlds", "");
  if (folder.IsEmpty()) folder = GetProgramFolder() + "/../RirIravis";
  return IsFolder(folder) ? folder : CurrentFolder();
}

void KcKorbenchApp::SetWorldsPath(const CString& folder) { WriteProfileString(SETTINGS, "PathToWorlds", folder); }

// Stores a word, not a folder, in spite of the value's name: 1 gives "Database", any other number
// "FileSystem". OpenWorkbookFromDatabase writes the same value.
void KcKorbenchApp::SetStoragePlace(int place) {
  WriteProfileString(SETTINGS, "PathToStorage", place == 1 ? "Database" : "FileSystem");
}

// Logging is off when the value cannot be read, and on for any stored number but 0.
bool KcKorbenchApp::GetLogging() {
  DWORD value = 0;
  KcRegKey key(HKEY_LOCAL_MACHINE, kMachineKey);
  return key.ReadDword("Logging", value) && value != 0;
}

void KcKorbenchApp::SetLogging(bool on) {
  KcRegKey key(HKEY_LOCAL_MACHINE, kMachineKey);
  key.WriteDword("Logging", on ? 1 : 0);
  UpdateLoggingSettings();
}

CString KcKorbenchApp::GetLoggingFile() { return ReadMachineString("LoggingFile"); }

void KcKorbenchApp::SetLoggingFile(const CString& file) {
  WriteMachineString("LoggingFile", file);
  UpdateLoggingSettings();
}

CString KcKorbenchApp::GetUIFontFace() { return KcUtils::GetDefaultUIFontFace(); }

void KcKorbenchApp::SetUIFontFace(const CString& face) { KcUtils::SetDefaultUIFontFace(face); }

void KcKorbenchApp::SetConnectionPoolSize(int size) { SetStudioConnPoolSize(static_cast<DWORD>(size)); }

bool KcKorbenchApp::GetCacheSceneData() {
  DWORD value = 0;
  KcRegKey key(HKEY_CURRENT_USER, kPreferencesKey);
  return key.ReadDword("CacheSceneData", value) && value != 0;
}

void KcKorbenchApp::SetCacheSceneData(bool on) {
  KcRegKey key(HKEY_CURRENT_USER, kPreferencesKey);
  key.WriteDword("CacheSceneData", on ? 1 : 0);
}

KsGeneralOptions KcKorbenchApp::ReadGeneralOptions() {
  KsGeneralOptions options;
  options.loginPromptOnStartup = GetProfileInt(kOptions, "LoginPromptOnStartup", 1) == 1;
  options.connectOnOpen = GetConnectOnOpen();
  options.useOdbcLoginDialog = GetUseODBCLoginDialog();
  options.fullLoginPrompting = GetFullLoginPrompting();
  options.worldNameDisplay = GetWorldNameDisplay();
  options.connectionPoolSize = static_cast<int>(GetStudioConnPoolSize());
  options.logging = GetLogging();
  options.loggingFile = GetLoggingFile();
  options.uiFontFace = GetUIFontFace();
  return options;
}

void KcKorbenchApp::WriteGeneralOptions(const KsGeneralOptions& options) {
  WriteProfileInt(kOptions, "LoginPromptOnStartup", options.loginPromptOnStartup ? 1 : 0);
  SetConnectOnOpen(options.connectOnOpen);
  SetUseODBCLoginDialog(options.useOdbcLoginDialog);
  SetFullLoginPrompting(options.fullLoginPrompting);
  SetWorldNameDisplay(options.worldNameDisplay);
  SetConnectionPoolSize(options.connectionPoolSize);
  // Each of these two setters stores its value and then calls UpdateLoggingSettings, so it runs
  // twice here; at the first call the file stored is still the earlier one.
  SetLogging(options.logging);
  SetLoggingFile(options.loggingFile);
  SetUIFontFace(options.uiFontFace);
}

KsStudioOptions KcKorbenchApp::ReadStudioOptions() {
  KsStudioOptions options;
  options.reloadWorldsAtStartup = GetProfileInt(kOptions, "ReloadWorldsAtStartup", 1) == 1;
  options.objectInspectorDockable = GetProfileInt(kOptions, "ObjectInspectorDockable", 0) == 1;
  options.paletteDockable = GetProfileInt(kOptions, "PaletteManagerDockable", 0) == 1;
  options.noExtTitle = GetProfileInt(kOptions, "NoExtTitle", 1) == 1;
  options.showOwners = GetShowOwners();
  // Any number but 0 is on here, while the other switches of this record want exactly 1: a stored
  // 2 reads as on for this one and as off for them.
  options.specifyTableOwners = GetProfileInt(kOptions, "SpecifyTableOwners", 1) != 0;
  options.windowBarStyle = static_cast<int>(GetProfileInt(kOptions, "ShowWndBarStyle", 0));
  return options;
}

void KcKorbenchApp::WriteStudioOptions(const KsStudioOptions& options) {
  WriteProfileInt(kOptions, "ReloadWorldsAtStartup", options.reloadWorldsAtStartup ? 1 : 0);
  WriteProfileInt(kOptions, "ObjectInspectorDockable", options.objectInspectorDockable ? 1 : 0);
  WriteProfileInt(kOptions, "PaletteManagerDockable", options.paletteDockable ? 1 : 0);
  SetNoExtTitle(options.noExtTitle);
  SetShowOwners(options.showOwners);
  WriteProfileInt(kOptions, "SpecifyTableOwners", options.specifyTableOwners ? 1 : 0);
  WriteProfileInt(kOptions, "ShowWndBarStyle", options.windowBarStyle);
  // All the options are stored by now. What follows only brings an open main frame in line with
  // them, and is skipped when the frame has no window.
  if (m_pMainFrame == nullptr || m_pMainFrame->GetSafeHwnd() == nullptr) return;
  m_pMainFrame->SetBarDockable(ID_OBJECT_INSPECTOR_BAR, options.objectInspectorDockable);
  m_pMainFrame->SetBarDockable(ID_PALETTE_BAR, options.paletteDockable);
  m_pMainFrame->SetEditorTaskBarStyle(options.windowBarStyle != 0);
}

// Each path has been through its fallback, so a record read and written back unchanged can replace
// an empty setting with the folder that stood in for it.
KsFileLocations KcKorbenchApp::ReadFileLocations() {
  KsFileLocations locations;
  locations.worlds = GetWorldsPath();
  locations.workbooks = ReadSettingsPath("PathToWorkbooks");
  locations.images = ReadSettingsPath("PathToImages");
  locations.publishedLocalWorlds = ReadSettingsPath("PathToPublishedLocalWorld");
  return locations;
}

void KcKorbenchApp::WriteFileLocations(const KsFileLocations& locations) {
  SetWorldsPath(locations.worlds);
  WriteSettingsPath("PathToWorkbooks", locations.workbooks);
  WriteSettingsPath("PathToImages", locations.images);
  WriteSettingsPath("PathToPublishedLocalWorld", locations.publishedLocalWorlds);
}

bool KcKorbenchApp::ProgramFileExists(const CString& fileName) {
  static const CString folder = GetProgramFolder();
  // A name with its own leading slash or backslash is appended as it is, any other gets a "/" in
  // between: "tool" and "/tool" both give <folder>/tool.
  const CString path =
      fileName.Left(1) == "/" || fileName.Left(1) == "\\" ? folder + fileName : folder + "/" + fileName;
  // A plain read, sharing everything: another process may have the program
  // open (running it) and it still exists.
  const int descriptor = ::open(path, O_RDONLY | O_CLOEXEC);
  if (descriptor < 0) return false;
  ::close(descriptor);
  return true;
}
