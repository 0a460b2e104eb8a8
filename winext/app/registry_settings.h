// KcRegistrySettings: what a program of the suite knows of its own release:
// the version, read once from the program's version resource, and the
// product name of its setup key. KcUpdateUISyncObject: a unit of work that a
// worker thread hands to the user-interface thread.
#pragma once

#include "platform/afx/cstring.h"
#include "platform/kernel/registry.h"

class CWinApp;

class KcRegistrySettings {
 public:
  // The text the extended version takes when the program has no version
  // resource; the product version then stays 4.0, so that the short version
  // and the registry key formed from it match it.
  static constexpr LPCTSTR DEFAULT_VERSION = "4.00.TC1.XXXXX";

  // Reads the version of the application's module (of no module when null).
  explicit KcRegistrySettings(CWinApp* pApp);
  virtual ~KcRegistrySettings();
  KcRegistrySettings(const KcRegistrySettings&) = delete;
  KcRegistrySettings& operator=(const KcRegistrySettings&) = delete;

  // "Product Name" of HKEY_LOCAL_MACHINE\SOFTWARE\Tessaro\Korvane\<short
  // version>\Studio\Setup; empty when missing or not a plain string.
  virtual CString GetProductName();
  // The extended version (the file-version text, "2.50.FP3") or the short
  // one ("<major>.<minor>" of the product version, "2.5").
  virtual CString GetVersion(bool bExtended);
  virtual CString GetVersionExtended();
  virtual CString GetVersionShort();

 protected:
  virtual void InitVersionInfo();
  // The string value into strValue: true when the query succeeded (a value
  // of 256 bytes or more does not); a value that is not a plain string
  // leaves strValue as it was.
  virtual bool GetSetting(HKEY hRoot, LPCTSTR lpszSubKey, LPCTSTR lpszValueName, CString& strValue);
  // The file-version text of the module's version resource (US English,
  // Unicode table), keeping the product version of its fixed part; empty
  // when the module has no version resource.
  CString GetModuleVersionInfo(HINSTANCE hModule);

  CString m_strVersionExtended;
  CWinApp* m_pApp;
  DWORD m_dwProductVersionMS = 0x00040000;
  DWORD m_dwProductVersionLS = 0;
};

// Work for the user-interface thread: made on any thread, handed to the
// owner of the main window, executed there once and deleted.
class KcUpdateUISyncObject {
 public:
  KcUpdateUISyncObject() = default;
  KcUpdateUISyncObject(const KcUpdateUISyncObject&) {}
  KcUpdateUISyncObject& operator=(const KcUpdateUISyncObject&) { return *this; }
  virtual ~KcUpdateUISyncObject();

  virtual void Execute() = 0;
};
