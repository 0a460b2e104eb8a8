// The world access file (".kwa") of a published world: where the world is
// stored, the connection that holds its resources, how many connections the
// world data server may open, and the data-source settings of every
// connection.
//
// Binary form: the 14 bytes "RIRIRAVIACCESS", WORD 0x200 (only), WORD
// storage type, LONG max anonymous connections, LONG max named user
// connections, resource connection name, WORD count (read as signed), then
// that many KcDataSourceInfo records. A file of more than 32767 entries
// cannot be read back, so the writer refuses one.
#pragma once

#include "common/dblink/data_source_info.h"

enum KeStorage : int { STORAGE_KORFILE = 0, STORAGE_FILE = 1, STORAGE_DATABASE = 2 };

class KcWorldAccessFile : public KcXMLizer {
 public:
  static constexpr int kMaxEntries = 32767;

  KcWorldAccessFile();
  virtual ~KcWorldAccessFile();
  KcWorldAccessFile(const KcWorldAccessFile&) = delete;
  KcWorldAccessFile& operator=(const KcWorldAccessFile&) = delete;

  KeStorage GetStorageType() const { return m_eStorage; }
  void SetStorageType(KeStorage eStorage) { m_eStorage = eStorage; }
  // "STORAGE_KORFILE" ...; "!!! error !!! invalid KeStorage value" for others.
  const char* szGetStorageType() const;
  LONG GetMaxAnonymousConnections() const { return m_lMaxAnonymous; }
  void SetMaxAnonymousConnections(LONG l) { m_lMaxAnonymous = l; }
  LONG GetMaxNamedUserConnections() const { return m_lMaxNamed; }
  void SetMaxNamedUserConnections(LONG l) { m_lMaxNamed = l; }
  const char* GetResourceConnName() const { return m_strResourceConnName; }
  void SetResourceConnName(const char* lpsz) { m_strResourceConnName = lpsz; }
  KcDataSourceInfo* GetResourceDataSourceInfo() const { return GetDataSourceInfo(m_strResourceConnName); }

  KcDataSourceInfoDLP* GetDataSourceInfoList() const { return m_pList; }
  KcDataSourceInfo* GetDataSourceInfo(const char* lpszConnName) const;
  // The file takes ownership.
  void AddDataSourceInfo(KcDataSourceInfo* pInfo);
  void RemoveDataSourceInfo(const char* lpszConnName);

  static const char* GetHeader() { return "RIRIRAVIACCESS"; }
  void Serialize(CArchive& ar);
  bool ReadFile(const char* lpszPath, CString* pError);
  bool WriteFile(const char* lpszPath, CString* pError);
  void StoreXML(KcXMLArchive& archive) const override;

 private:
  KeStorage m_eStorage = STORAGE_DATABASE;
  LONG m_lMaxAnonymous = 0;
  LONG m_lMaxNamed = 0;
  CString m_strResourceConnName;
  KcDataSourceInfoDLP* m_pList;
};
