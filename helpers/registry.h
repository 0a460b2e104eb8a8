// KcRegistry: the one way the system reads and writes the registry. It holds
// a key (a predefined root such as HKEY_LOCAL_MACHINE, or a key it opened)
// and names every key below it by a path of names separated by backslashes.
// It never closes the key it holds.
//
// Reads that fail leave the calling thread's last error at the registry's
// status (ERROR_FILE_NOT_FOUND for a missing key or value, ERROR_BADDB for a
// hive that cannot be read, ERROR_INVALID_DATA for a value of another kind),
// so that a caller can tell a missing setting from one that cannot be read.
//
// Walks (Traverse) report, for each key from the start key down, its values
// first (OnValueHit), then each sub-key (OnKeyHit) before its own contents;
// derived walkers override the two callbacks.
#pragma once

#include "helpers/reg_val.h"
#include "platform/afx/afx.h"
#include "platform/kernel/registry.h"

class KcRegistry {
 public:
  // Flags of Traverse.
  enum { TRAVERSE_VALUES = 1, TRAVERSE_KEYS = 2 };

  explicit KcRegistry(HKEY hKey) : m_hKey(hKey) {}
  // Opens the sub-key with all access, or creates it when bCreate is set;
  // holds null when that fails. The caller closes GetKey() when done.
  KcRegistry(HKEY hParent, LPCTSTR lpszSubKey, BOOL bCreate);
  KcRegistry(const KcRegistry& other) = default;
  KcRegistry& operator=(const KcRegistry& other) = default;
  virtual ~KcRegistry() = default;

  HKEY GetKey() const { return m_hKey; }
  // Holds the new key and returns the previous one.
  HKEY SetKey(HKEY hKey);

  bool GetValue(LPCTSTR lpszSubKey, LPCTSTR lpszName, KcRegVal& value) const;
  // A number of either 32-bit kind (a big-endian one is not swapped).
  bool GetIntValue(LPCTSTR lpszSubKey, LPCTSTR lpszName, DWORD& dwValue) const;
  // A text of REG_SZ, REG_EXPAND_SZ (not expanded) or REG_LINK.
  bool GetStringValue(LPCTSTR lpszSubKey, LPCTSTR lpszName, CString& strValue) const;
  // The text (the first one of a REG_MULTI_SZ too), cut to nCount - 1 bytes
  // and always terminated.
  bool GetStringValue(LPCTSTR lpszSubKey, LPCTSTR lpszName, LPTSTR lpszBuffer, int nCount) const;
  bool GetStringArrayValue(LPCTSTR lpszSubKey, LPCTSTR lpszName, CStringArray& astrValues) const;
  // The bytes of a binary value of exactly dwSize bytes.
  bool GetBinaryValue(LPCTSTR lpszSubKey, LPCTSTR lpszName, BYTE* pData, DWORD dwSize) const;

  // Opens or creates the sub-key and writes the value with its type.
  bool SetValue(LPCTSTR lpszSubKey, LPCTSTR lpszName, const KcRegVal& value) const;
  bool SetIntValue(LPCTSTR lpszSubKey, LPCTSTR lpszName, DWORD dwValue) const;
  bool SetStringValue(LPCTSTR lpszSubKey, LPCTSTR lpszName, LPCTSTR lpszValue) const;
  bool SetBinaryValue(LPCTSTR lpszSubKey, LPCTSTR lpszName, const BYTE* pData, DWORD dwSize) const;
  bool SetStringArrayValue(LPCTSTR lpszSubKey, LPCTSTR lpszName, const CStringArray& astrValues) const;

  // With a name, deletes that value; with null, deletes the sub-key and
  // everything below it.
  bool DeleteValue(LPCTSTR lpszSubKey, LPCTSTR lpszName) const;
  bool CreateKey(LPCTSTR lpszSubKey) const;
  // Whether the sub-key of hRoot can be opened for reading.
  bool KeyExists(LPCTSTR lpszSubKey, HKEY hRoot) const;
  // Whether the sub-key of the held key can be opened for reading.
  bool KeyExists(LPCTSTR lpszSubKey) const { return KeyExists(lpszSubKey, m_hKey); }
  // The numbers of sub-keys and values (either pointer may be null; both are
  // set to 0 first); true when the key has any of either.
  bool GetKeyInfo(LPCTSTR lpszSubKey, int* pnSubKeys, int* pnValues) const;
  // Holds the root of the named machine's registry; on failure keeps the
  // previous key and returns false.
  bool ConnectRemote(LPCTSTR lpszMachine, HKEY hRoot);

  // Walks the tree below the sub-key (below the held key itself for null,
  // whose path is then ""). True when the walk finished; false when a
  // callback stopped it or a key could not be read.
  bool Traverse(LPCTSTR lpszSubKey, int nFlags);

  // The path of the key walked, the value's name, the value (valid during the
  // call only) and the depth (0 for the start key). 0 stops the walk.
  virtual int OnValueHit(LPCTSTR lpszKeyPath, LPCTSTR lpszValueName, const KcRegVal& value, WORD wDepth);
  // The sub-key's name, the depth and path of the key that holds it. 0 stops
  // the walk.
  virtual int OnKeyHit(LPCTSTR lpszKeyName, WORD wDepth, LPCTSTR lpszKeyPath);

 private:
  bool VisitKey(HKEY hKey, const CString& strPath, WORD wDepth, int nFlags);
  bool DeleteKeyTree(HKEY hParent, LPCTSTR lpszSubKey) const;

  HKEY m_hKey;
};
