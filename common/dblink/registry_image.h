// The registry image of an ODBC data source: its key's values and sub-keys,
// captured so that the data source can be recreated on another machine, with
// its entry in the data-source list kept apart (the driver info). Also the
// registry walkers that capture an image, copy a data source inside the
// registry and list the installed drivers, and four value helpers.
//
// Records (little-endian, strings in the archive's string form):
//   KcRegistryValue     WORD 0x100, key name, value name, KcRegVal record
//   KcRegistryKey       WORD 0x100, key path, KcRegistryInfoList record
//   KcRegistryInfoList  WORD 0x100, BYTE has-driver-info, [driver info as a
//                       KcRegistryValue record], WORD count, then per item a
//                       BYTE kind (0 value, 1 key) and the item's record
// Readers bound every count by the bytes that remain, and nesting of key
// entries by korvane::NestedRecordGuard.
#pragma once

#include "datapak/ptr_list.h"
#include "datapak/xml_archive.h"
#include "helpers/registry.h"
#include "platform/afx/afx.h"

enum KeRegistryInfoType { REGINFO_VALUE = 0, REGINFO_KEY = 1 };

// The data-source list key.
#define KC_ODBC_DATA_SOURCES_KEY "SOFTWARE\\ODBC\\ODBC.INI\\ODBC Data Sources"
// The key of the data sources; a data source's key is this, "\" and its name.
#define KC_ODBC_INI_KEY "Software\\ODBC\\ODBC.INI"

class KcRegistryInfoList;

class KcRegistryInfo : public CObject {
 public:
  virtual KeRegistryInfoType GetType() const = 0;
  // Writes the item below the helper's root.
  virtual bool Write(KcRegistry& registry) const = 0;
};

class KcRegistryValue : public KcRegistryInfo, public KcXMLizer {
 public:
  KcRegistryValue() = default;
  // Takes ownership of the value.
  KcRegistryValue(const CString& strKeyName, const CString& strValueName, KcRegVal* pValue);
  ~KcRegistryValue() override;
  KcRegistryValue(const KcRegistryValue&) = delete;
  KcRegistryValue& operator=(const KcRegistryValue&) = delete;

  KeRegistryInfoType GetType() const override { return REGINFO_VALUE; }
  const CString& GetKeyName() const { return m_strKeyName; }
  void SetKeyName(const CString& strName) { m_strKeyName = strName; }
  const CString& GetValueName() const { return m_strValueName; }
  void SetValueName(const CString& strName) { m_strValueName = strName; }
  const KcRegVal* GetValue() const { return m_pValue; }
  void SetValue(KcRegVal* pValue);

  // A deep copy; null when the value cannot be copied.
  KcRegistryValue* Clone() const;
  bool Write(KcRegistry& registry) const override;
  void Serialize(CArchive& ar) override;
  void StoreXML(KcXMLArchive& archive) const override;

 private:
  CString m_strKeyName;
  CString m_strValueName;
  KcRegVal* m_pValue = nullptr;
};

class KcRegistryInfoList : public TPtrList<KcRegistryInfo>, public KcXMLizer {
 public:
  KcRegistryInfoList() = default;
  ~KcRegistryInfoList() override;
  KcRegistryInfoList(const KcRegistryInfoList&) = delete;
  KcRegistryInfoList& operator=(const KcRegistryInfoList&) = delete;

  void SetDriverInfo(const CString& strKeyName, const CString& strValueName, const CString& strText);
  void GetDriverInfo(CString& strKeyName, CString& strValueName, CString& strText) const;
  const KcRegistryValue* GetDriverInfoValue() const { return m_pDriverInfo; }

  KcRegistryInfoList* Clone() const;
  void CopyFrom(const KcRegistryInfoList* pSource);
  void RemoveAllItems();

  class KcRegistryKey* FindKey(const CString& strPath) const;
  KcRegistryValue* FindValue(const CString& strValueName) const;
  bool GetSimpleValue(const CString& strValueName, CString& strText) const;
  // Replaces (or adds) a top-level string value of the data source's key.
  void SetSimpleValue(const CString& strValueName, const CString& strText);

  // Renames the data source: the driver info's value name, and the data
  // source's own path component of every key name (nothing else).
  void ChangeDSN(const CString& strOld, const CString& strNew);

  // Writes the image below the helper's root: the driver info, then each
  // value of the data source's own key. Only the data source's list entry
  // and the values of its own key are written; anything else an image may
  // carry (other paths, sub-keys, "TranslationDLL" and "Setup", which name
  // libraries to load) is refused and skipped. False when something was
  // refused or a write failed (writing stops at a failure); true for an
  // empty image.
  bool Write(KcRegistry& registry) const;

  // The name of the data source the image describes: the driver info's
  // value name, else the last component of its first value's key.
  CString GetDataSourceName() const;

  void Serialize(CArchive& ar);
  void StoreXML(KcXMLArchive& archive) const override;

 private:
  KcRegistryValue* m_pDriverInfo = nullptr;
};

class KcRegistryKey : public KcRegistryInfo {
 public:
  KcRegistryKey() = default;
  explicit KcRegistryKey(const CString& strPath) : m_strValue(strPath) {}

  KeRegistryInfoType GetType() const override { return REGINFO_KEY; }
  const CString& GetValue() const { return m_strValue; }
  void SetValue(const CString& strPath) { m_strValue = strPath; }
  KcRegistryInfoList& GetList() { return m_list; }
  const KcRegistryInfoList& GetList() const { return m_list; }

  KcRegistryKey* Clone() const;
  bool Write(KcRegistry& registry) const override;
  void Serialize(CArchive& ar) override;

 private:
  CString m_strValue;
  KcRegistryInfoList m_list;
};

typedef TPtrListIterator<KcRegistryInfo> KcRegistryInfoListIter;

// Captures a key tree into an image. Values named PWD or Password (any
// case) are left out, and a "PWD=" piece is cut from captured connect
// strings, so that no password travels in an image. Values of types the
// image cannot carry (neither text, number nor bytes) are skipped.
class KcRegistryClone : public KcRegistry {
 public:
  // Captures into pTarget (not owned); with null into an image of its own.
  explicit KcRegistryClone(KcRegistryInfoList* pTarget = nullptr);
  ~KcRegistryClone() override;
  KcRegistryClone(const KcRegistryClone&) = delete;
  KcRegistryClone& operator=(const KcRegistryClone&) = delete;

  bool ParseTree(const CString& strPath);
  KcRegistryInfoList* GetList() const { return m_pList; }
  // Writes the image under HKEY_LOCAL_MACHINE (bSystem) or HKEY_CURRENT_USER.
  bool Write(bool bSystem);

  int OnValueHit(LPCTSTR lpszKeyPath, LPCTSTR lpszValueName, const KcRegVal& value, WORD wDepth) override;
  int OnKeyHit(LPCTSTR lpszKeyName, WORD wDepth, LPCTSTR lpszKeyPath) override;

 private:
  KcRegistryInfoList* m_pList;
  bool m_bOwnsList;
  CString m_strRootPath;
};

// Copies a data source's key tree to another key of the same root:
// "Password" is left out, "Description" becomes empty, "Database" and "DBQ"
// become the new database name when one is given (else keep their value).
class KcRegistryForCloneDS : public KcRegistry {
 public:
  KcRegistryForCloneDS() : KcRegistry(HKEY_CURRENT_USER) {}
  void SetCloneDSKeyName(const CString& strPath) { m_strSource = strPath; }
  void SetNewDSKeyName(const CString& strPath) { m_strTarget = strPath; }
  void SetNewDBName(const CString& strName) { m_strDatabase = strName; }

  int OnValueHit(LPCTSTR lpszKeyPath, LPCTSTR lpszValueName, const KcRegVal& value, WORD wDepth) override;
  int OnKeyHit(LPCTSTR lpszKeyName, WORD wDepth, LPCTSTR lpszKeyPath) override;

 private:
  CString m_strSource;
  CString m_strTarget;
  CString m_strDatabase;
};

// One installed driver: the full path of its file as registered.
class KcInstalledDriverInfo {
 public:
  explicit KcInstalledDriverInfo(const CString& strPath) : m_strFileName(strPath) {}
  const CString& GetFileName() const { return m_strFileName; }

 private:
  CString m_strFileName;
};

class KcInstalledDriverInfoList : public TPtrList<KcInstalledDriverInfo> {
 public:
  KcInstalledDriverInfoList() = default;
  KcInstalledDriverInfoList(const KcInstalledDriverInfoList&) = delete;
  KcInstalledDriverInfoList& operator=(const KcInstalledDriverInfoList&) = delete;
  ~KcInstalledDriverInfoList();
  // The first driver whose file name (with extension) is strFileName,
  // without regard to case.
  KcInstalledDriverInfo* Find(const CString& strFileName) const;
};

typedef TPtrListIterator<KcInstalledDriverInfo> KcInstalledDriverInfoListIter;

// Lists the installed drivers (every "Driver" value below
// HKEY_LOCAL_MACHINE "Software\ODBC\ODBCINST.INI").
class KcRegInstalledDriverInfo : public KcRegistry {
 public:
  KcRegInstalledDriverInfo();
  KcInstalledDriverInfoList* GetInstalledDriverInfoList() { return &m_list; }
  KcInstalledDriverInfo* Find(const CString& strFileName) const { return m_list.Find(strFileName); }

  int OnValueHit(LPCTSTR lpszKeyPath, LPCTSTR lpszValueName, const KcRegVal& value, WORD wDepth) override;
  int OnKeyHit(LPCTSTR, WORD, LPCTSTR) override { return 1; }

 private:
  KcInstalledDriverInfoList m_list;
};

// The file name with extension of a path (folders split at "/" and "\").
void GetBaseFileName(const CString& strPath, CString& strName);
// Whether a driver of the same file name is installed; its registered path.
bool IsDriverInstalled(const CString& strDriverPath, CString& strInstalledPath);

// Value helpers over a root key, an optional sub-key and a value name; they
// answer the registry's error code. KcRegGetValueString copies at most
// *pcbSize bytes: a text or default that does not fit is not copied and the
// answer is ERROR_MORE_DATA with the size needed.
LONG KcRegGetValueString(HKEY hKey, LPCTSTR lpszSubKey, LPCTSTR lpszValueName, LPTSTR lpszBuffer, DWORD* pcbSize,
                         LPCTSTR lpszDefault);
LONG KcRegSetValueString(HKEY hKey, LPCTSTR lpszSubKey, LPCTSTR lpszValueName, LPCTSTR lpszText);
DWORD KcRegGetValueInt(HKEY hKey, LPCTSTR lpszSubKey, LPCTSTR lpszValueName, DWORD dwDefault);
LONG KcRegSetValueInt(HKEY hKey, LPCTSTR lpszSubKey, LPCTSTR lpszValueName, DWORD dwValue);
