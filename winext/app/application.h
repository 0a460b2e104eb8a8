// KcApplication: the application base of every program of the suite with a
// main window. It fixes the order of start-up once (registry settings,
// resource library, components, control container, sockets, splash screen,
// registry key and profile, document templates, shell registration, command
// line, main frame, shell command); a program fills in the variable parts
// through the protected hooks. It also keeps the main window's placement and
// the last version run in the profile's "Settings" section, shows the about
// box, and opens and closes the clipboard under the clipboard lock that all
// studio processes share.
#pragma once

#include "platform/afx/app/app_services.h"
#include "platform/afx/docview/command_line_info.h"
#include "platform/afx/geometry.h"
#include "platform/afx/message_map.h"
#include "platform/afx/win_app.h"

class KcAboutBox;
class KcRegistrySettings;
class KcSplashScreen;

// The command line that start-up parses: the class library's, unchanged.
class KcCommandLineInfo : public CCommandLineInfo {
 public:
  KcCommandLineInfo() = default;
  ~KcCommandLineInfo() override;
};

class KcApplication : public CWinApp {
 public:
  static const LPCTSTR SETTINGS;
  static const LPCTSTR XPOS;
  static const LPCTSTR YPOS;
  static const LPCTSTR WIDTH;
  static const LPCTSTR HEIGHT;
  static const LPCTSTR MAXIMIZED;
  static const LPCTSTR LASTVERSIONRUN;
  static const LPCTSTR BRANDNAME;

  KcApplication();
  ~KcApplication() override;

  // The start-up sequence; nonzero when the program is to run.
  BOOL InitInstance() override;
  // Gives back the resource handle, records the last version run and ends
  // the application.
  int ExitInstance() override;

  KcRegistrySettings* GetRegistrySettings() const { return m_pRegistrySettings; }
  KcSplashScreen* GetSplashScreen() const { return m_pSplashScreen; }
  void StartSplashing();
  // Asks the splash screen to close (its minimum time still holds) and
  // brings the main window to the foreground.
  void StopSplashing();

  // The saved main-window placement; false when none with a positive size
  // is known.
  bool GetPrevWindowPlacement(bool& bMaximized, CRect& rect) const;
  // Keeps the placement and writes XPos, YPos, Width, Height and Maximized.
  void SaveWindowPlacement(bool bMaximized, const CRect& rect);
  CString GetLastVersionRun();
  // Writes the extended version as "LastVersionRun"; nothing without
  // registry settings.
  void SetLastVersionRun();
  CString GetCurrentVersion(bool bExtended);
  CString GetVersionShort() { return GetCurrentVersion(false); }
  CString GetVersionExtended() { return GetCurrentVersion(true); }

  // The operating system's version: major in the high byte, minor in the low.
  static WORD GetWindowsVersion();
  bool IsWin4() const { return GetWindowsVersion() >= 0x0400; }

  // Every clipboard access of the studio goes through this pair, which
  // takes and gives back the clipboard lock of all studio processes.
  static bool OpenClipboard();
  static bool CloseClipboard();

 protected:
  virtual bool OnNewRegistrySettings();
  // Takes the settings object (deleting the one before); false for null.
  bool ReplaceRegistrySettings(KcRegistrySettings* pSettings);
  virtual bool RegisterOleTemplateServer(OLE_APPTYPE nAppType);
  virtual COccManager* GetOccManager();
  virtual int GetSplashScreenBitmapID();
  virtual LPCTSTR GetResourceDLLName();
  virtual LPCTSTR GetRegistryProfileName();
  virtual bool CreateDocTemplates();
  virtual bool CreateMainFrame();
  virtual OLE_APPTYPE GetOleAppType();
  virtual bool CreateSplashScreen();
  virtual bool preCommandLineOperations();
  virtual KcAboutBox* OnNewAboutDlg();

  // Opens the help file in the "Tessaro" help window; true.
  bool InitHelp();
  void LoadProfileSettings();
  bool LoadSavedWindowPlacement();
  afx_msg void OnAppAbout();

  COleTemplateServer m_server;

 private:
  void ReplaceString(LPCTSTR& pszMember, const CString& strValue);
  void EndSplashThread();

  KcSplashScreen* m_pSplashScreen = nullptr;
  KcRegistrySettings* m_pRegistrySettings = nullptr;
  bool m_bPlacementValid = false;
  bool m_bMaximized = false;
  int m_nLeft = 0;
  int m_nTop = 0;
  int m_nWidth = 0;
  int m_nHeight = 0;
  HINSTANCE m_hPrevResourceHandle = nullptr;
  HINSTANCE m_hResourceDLL = nullptr;

  DECLARE_MESSAGE_MAP()
};
