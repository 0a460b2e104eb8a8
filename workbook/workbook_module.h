// The Workbook library's module: the studio resource library that it loads
// beside itself when it attaches (it refuses to load without it) and the
// library-wide lock held while any workbook record is written or read.
#pragma once

#include "platform/afx/afx.h"
#include "platform/afx/sync_objects.h"

class KcWorkbookLib {
 public:
  KcWorkbookLib() = default;
  KcWorkbookLib(const KcWorkbookLib&) = delete;
  KcWorkbookLib& operator=(const KcWorkbookLib&) = delete;

  static CCriticalSection* GetCriticalSection();
  // Puts string nID of the studio resource library into strText; FALSE (and
  // an empty text) when there is no such string.
  static BOOL LoadString(UINT nID, CString& strText);
  static HINSTANCE GetResourceHandle();

 private:
  friend BOOL WINAPI WorkbookEntry(HINSTANCE hInstance, DWORD dwReason, LPVOID lpReserved);

  static KcWorkbookLib s_theLib;

  HINSTANCE m_hResourceLib = nullptr;
  CCriticalSection m_lock;
};
