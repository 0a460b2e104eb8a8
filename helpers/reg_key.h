// KcRegKey: one registry key below a predefined root, named by its path and
// opened only when a value is read or written. Winext and Dockui keep their
// small settings with it.
#pragma once

#include "platform/afx/cstring.h"
#include "platform/kernel/registry.h"

class KcRegKey {
 public:
  // Keeps the root and the path; opens nothing yet. The flag is accepted for
  // the callers that pass it: keys are always written non-volatile.
  KcRegKey(HKEY hRoot, LPCTSTR lpszSubKey, BOOL bFlag = FALSE);
  virtual ~KcRegKey();
  KcRegKey(const KcRegKey&) = delete;
  KcRegKey& operator=(const KcRegKey&) = delete;

  // Opens the key for reading and reads the 32-bit value: true only when it
  // exists and is a REG_DWORD; otherwise false with dwValue unchanged.
  bool QueryValue(LPCTSTR lpszValueName, DWORD& dwValue);
  // Creates or opens the key and writes the value as a REG_DWORD.
  bool SetValue(LPCTSTR lpszValueName, DWORD dwValue);
  // Deletes the key, which must have no sub-keys of its own; the registry's
  // result (ERROR_SUCCESS when it was deleted).
  LSTATUS DeleteKey();

 private:
  void Close();

  HKEY m_hRoot;
  CString m_strSubKey;
  HKEY m_hKey = nullptr;
};
