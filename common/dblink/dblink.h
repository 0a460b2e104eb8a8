// The module of the Dblink library. When Dblink is loaded, its entry function
// loads the shared resource library "sharedres.dll" from Dblink's own folder
// and links Dblink, with that library as its resources, into the
// application's resource chain; without it Dblink refuses to load, so a
// program that links Dblink does not start. KcDblink, the one module object,
// gives the libraries above the base library their strings and formatted
// messages from the shared resource library, the swap of the current
// resource module around their dialogs, and the library-wide lock.
#pragma once

#include "platform/afx/afx.h"

// Loads the file of that name from the folder that holds the module. Null
// when the module's folder cannot be told, or (with "Failed to load resource
// dll: <name>" on the debugger output) when the file cannot be loaded.
HINSTANCE LoadResourceDLL(HINSTANCE hModule, LPCTSTR lpszFileName);

class KcDblink {
 public:
  KcDblink() = default;
  virtual ~KcDblink() = default;
  KcDblink(const KcDblink&) = delete;
  KcDblink& operator=(const KcDblink&) = delete;

  // The module object.
  static KcDblink& GetLib();
  // The library-wide lock (re-entrant for the thread that holds it), for
  // callers that take it with a CSingleLock.
  static CCriticalSection* GetCriticalSection();
  static void Lock();
  static void Unlock();

  // Puts string nID of the shared resource library into strText; 0 (with
  // strText empty) when the library has no such string. Safe on any thread:
  // the current resource module is not touched.
  static int LoadStringW(UINT nID, CString& strText);
  // String nID with "%1" (and "%2") replaced by the texts; an empty result
  // when there is no such string. TRUE always.
  static BOOL FormatString1(CString& rString, UINT nID, LPCTSTR lpsz1);
  static BOOL FormatString2(CString& rString, UINT nID, LPCTSTR lpsz1, LPCTSTR lpsz2);

  // Makes the shared resource library the current resource module and
  // returns the one that was current (null, changing nothing, when Dblink
  // has no resource library). Callers restore what it returned.
  static HINSTANCE SetupResourceInstance();
  static void RestoreResourceInstance(HINSTANCE hPrevious);

  // Dblink's own module (null before its attach and after its detach), and
  // the shared resource library it loaded.
  HINSTANCE GetInstanceHandle() const { return m_hModule; }
  HINSTANCE GetResourceHandle() const { return m_hResourceLib; }

 private:
  friend BOOL WINAPI DblinkEntry(HINSTANCE hInstance, DWORD dwReason, LPVOID lpReserved);

  static KcDblink s_theLib;

  HINSTANCE m_hModule = nullptr;
  HINSTANCE m_hResourceLib = nullptr;
  CCriticalSection m_lock;
};

// String nID of the shared resource library; empty when there is none.
inline CString LoadDblinkString(UINT nID) {
  CString strText;
  KcDblink::LoadStringW(nID, strText);
  return strText;
}
