// KcRegKey: one registry key below a predefined root, named by its
// path and opened only for the operation at hand (reads open it for
// reading, writes create it). The studio, Winext and Dockui keep their small
// settings with it.
#pragma once

#include <optional>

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

  // True when the value can be read; its type in `type` when given.
  bool ValueExists(LPCTSTR lpszValueName, DWORD* type = nullptr);
  // True only when the value exists and is a REG_DWORD; otherwise false
  // with dwValue unchanged.
  bool ReadDword(LPCTSTR lpszValueName, DWORD& dwValue);
  // Creates or opens the key and writes the value as a REG_DWORD.
  bool WriteDword(LPCTSTR lpszValueName, DWORD dwValue);
  // A REG_BINARY value into the buffer of dwSize bytes; dwSize becomes the
  // value's size (also when the buffer is too small, which answers false).
  bool ReadBinary(LPCTSTR lpszValueName, BYTE* pBuffer, DWORD& dwSize);
  bool WriteBinary(LPCTSTR lpszValueName, const BYTE* pBytes, DWORD dwCount);
  bool DeleteValue(LPCTSTR lpszValueName);
  // The key's numbers of values and sub-keys; -1 when it cannot be read.
  int GetValueCount();
  int GetSubKeyCount();
  // The data of the next REG_SZ value from dwIndex on, whole; dwIndex moves
  // past every value looked at. Nothing at the end or at an error. A key
  // that does not exist has no values: nothing is created.
  std::optional<CString> EnumStringValue(DWORD& dwIndex);
  // The same, with the value's name.
  std::optional<CString> EnumStringValueWithName(DWORD& dwIndex, CString& strName);
  // The next value's name, of any type; nothing at the end.
  std::optional<CString> EnumValueName(DWORD& dwIndex);
  // Deletes the key, which must have no sub-keys of its own; the registry's
  // result (ERROR_SUCCESS when it was deleted).
  LSTATUS DeleteKey();

 private:
  bool OpenForReading();
  bool OpenForWriting();
  // The value at the index: its name, type and data, read whole.
  LSTATUS ReadValueAt(DWORD index, CString& name, DWORD& type, CString& data);
  void Close();

  HKEY m_hRoot;
  CString m_strSubKey;
  HKEY m_hKey = nullptr;
};
