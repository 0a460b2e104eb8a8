// Connection descriptors: what the system needs to open one named database
// connection (name, login, data source, fetch settings) and a snapshot of
// the data source's registration. KcDbConnInfoODBC names an ODBC data
// source, KcDbConnInfoJov one of the Jov host query server; both keep the
// data-source fields of KcDbConnInfoDataSource.
//
// Records (little-endian, strings in the archive's string form, booleans one
// byte, any non-zero byte read as true):
//   base    WORD 0x110 (0x100-0x109 and 0x110 read; before 0x109 the record
//           ends after the version), name, user name, connection string
//           (scrambled), BYTE dirty reads, BYTE limit rows, DWORD row limit,
//           BYTE local formatting. The password is never written.
//   ODBC, Jov  WORD 0x100 (only), base record, DSN, default schema, BYTE
//           spatial, spatial signature, BYTE system, KcDsInfo record
#pragma once

#include "common/dblink/dbms_type.h"
#include "common/dblink/ds_info.h"
#include "datapak/ptr_list.h"

class KcDataSourceInfo;

enum KeDbConnInfoType : int { DBCONNINFO_ODBC = 0, DBCONNINFO_JOV = 4 };

class KcDbConnInfo {
 public:
  virtual ~KcDbConnInfo() = default;
  virtual KeDbConnInfoType GetType() const = 0;
  virtual KeDBMSType GetDBMSType() const = 0;
  virtual KcDbConnInfo* Copy() const = 0;
  // Limit rows, row limit, dirty reads, local formatting and the spatial
  // settings of a descriptor of the same kind.
  virtual void CopyDialogSettingsFrom(const KcDbConnInfo* pOther) = 0;
  virtual void Serialize(CArchive& ar);
  // Fields 1 to 8 (the derived kinds copy their own fields too).
  virtual void CopyFrom(const KcDbConnInfo* pOther);

  const CString& GetName() const { return m_strName; }
  void SetName(const CString& strName) { m_strName = strName; }
  const CString& GetUserNameW() const { return m_strUserName; }
  void SetUserName(const CString& strName) { m_strUserName = strName; }
  const CString& GetPassword() const { return m_strPassword; }
  void SetPassword(const CString& strPassword) { m_strPassword = strPassword; }
  const CString& GetConnectionString() const { return m_strConnectionString; }
  void SetConnectionString(const CString& strText) { m_strConnectionString = strText; }
  bool GetSupportDirtyReads() const { return m_bSupportDirtyReads; }
  void SetSupportDirtyReads(bool bOn) { m_bSupportDirtyReads = bOn; }
  bool GetLimitRows() const { return m_bLimitRows; }
  void SetLimitRows(bool bOn) { m_bLimitRows = bOn; }
  DWORD GetRowLimit() const { return m_dwRowLimit; }
  void SetRowLimit(DWORD dwLimit) { m_dwRowLimit = dwLimit; }
  bool AllowLocalFormatting() const { return m_bAllowLocalFormatting; }
  void AllowLocalFormatting(bool bOn) { m_bAllowLocalFormatting = bOn; }

 protected:
  KcDbConnInfo() = default;
  KcDbConnInfo(const CString& strName, const CString& strUser, const CString& strPassword)
      : m_strName(strName), m_strUserName(strUser), m_strPassword(strPassword) {}
  KcDbConnInfo(const KcDbConnInfo&) = default;
  KcDbConnInfo& operator=(const KcDbConnInfo&) = default;

 private:
  CString m_strName;
  CString m_strUserName;
  CString m_strPassword;
  CString m_strConnectionString;
  bool m_bSupportDirtyReads = true;
  bool m_bLimitRows = true;
  DWORD m_dwRowLimit = 1000;
  bool m_bAllowLocalFormatting = false;
};

// The data-source fields that both kinds keep, and their record.
class KcDbConnInfoDataSource : public KcDbConnInfo {
 public:
  ~KcDbConnInfoDataSource() override;

  const CString& GetDSN() const { return m_strDSN; }
  void SetDSN(const CString& strDSN) { m_strDSN = strDSN; }
  const CString& GetDataSource() const { return m_strDSN; }
  void SetDataSource(const CString& strDSN) { m_strDSN = strDSN; }
  const CString& GetDefaultSchema() const { return m_strDefaultSchema; }
  void SetDefaultSchema(const CString& strSchema) { m_strDefaultSchema = strSchema; }
  bool GetSupportSpatialQueries() const { return m_bSupportSpatialQueries; }
  void SetSupportSpatialQueries(bool bOn) { m_bSupportSpatialQueries = bOn; }
  const CString& GetSpatialCriteriaSignature() const { return m_strSpatialSignature; }
  void SetSpatialCriteriaSignature(const CString& strText) { m_strSpatialSignature = strText; }
  int GetSystem() const { return m_nSystem; }
  void SetSystem(int nSystem) { m_nSystem = nSystem; }
  KcDsInfo* GetDsInfo() const { return m_pDsInfo; }
  // Takes ownership and deletes the description held before.
  void SetDsInfo(KcDsInfo* pInfo);

  void CopyFrom(const KcDbConnInfo* pOther) override;
  void CopyDialogSettingsFrom(const KcDbConnInfo* pOther) override;
  // Fills the descriptor from a world's data-source settings.
  void CopyFrom(const KcDataSourceInfo* pSettings);
  void Serialize(CArchive& ar) override;

 protected:
  KcDbConnInfoDataSource() = default;
  KcDbConnInfoDataSource(const CString& strName, const CString& strDSN, const CString& strUser,
                         const CString& strPassword, const CString& strDefaultSchema);
  // The fields the equality of descriptors compares.
  bool SameSettings(const KcDbConnInfoDataSource& other) const;
  // A new description of this machine's registration of the DSN, or null.
  virtual KcDsInfo* DescribeDataSource() = 0;

 private:
  CString m_strDSN;
  CString m_strDefaultSchema;
  bool m_bSupportSpatialQueries = true;
  CString m_strSpatialSignature;
  int m_nSystem = 0;
  KcDsInfo* m_pDsInfo = nullptr;
};

class KcDbConnInfoODBC : public KcDbConnInfoDataSource {
 public:
  KcDbConnInfoODBC() = default;
  KcDbConnInfoODBC(const CString& strName, const CString& strDSN, const CString& strUser, const CString& strPassword,
                   const CString& strDefaultSchema)
      : KcDbConnInfoDataSource(strName, strDSN, strUser, strPassword, strDefaultSchema) {}
  KcDbConnInfoODBC(const KcDbConnInfoODBC& other) : KcDbConnInfoDataSource() { CopyFrom(&other); }
  KcDbConnInfoODBC& operator=(const KcDbConnInfoODBC&) = delete;

  KeDbConnInfoType GetType() const override { return DBCONNINFO_ODBC; }
  KeDBMSType GetDBMSType() const override;
  KcDbConnInfo* Copy() const override { return Clone(); }
  KcDbConnInfoODBC* Clone() const { return new KcDbConnInfoODBC(*this); }
  using KcDbConnInfoDataSource::CopyFrom;
  // An older descriptor.
  void CopyFrom(const class KcDbConnInfo20* pOld);
  int operator==(const KcDbConnInfoODBC& other) const { return SameSettings(other) ? 1 : 0; }

 protected:
  KcDsInfo* DescribeDataSource() override;
};

class KcDbConnInfoJov : public KcDbConnInfoDataSource {
 public:
  KcDbConnInfoJov() = default;
  KcDbConnInfoJov(const CString& strName, const CString& strDSN, const CString& strUser, const CString& strPassword,
                  const CString& strDefaultSchema)
      : KcDbConnInfoDataSource(strName, strDSN, strUser, strPassword, strDefaultSchema) {}
  KcDbConnInfoJov(const KcDbConnInfoJov& other) : KcDbConnInfoDataSource() { CopyFrom(&other); }
  KcDbConnInfoJov& operator=(const KcDbConnInfoJov&) = delete;

  KeDbConnInfoType GetType() const override { return DBCONNINFO_JOV; }
  KeDBMSType GetDBMSType() const override;
  KcDbConnInfo* Copy() const override { return Clone(); }
  KcDbConnInfoJov* Clone() const { return new KcDbConnInfoJov(*this); }
  int operator==(const KcDbConnInfoJov& other) const { return SameSettings(other) ? 1 : 0; }

  CString GetServer() const { return m_strServer; }
  void SetServer(const CString& strServer) { m_strServer = strServer; }
  CString GetDatabase() const { return m_strDatabase; }
  void SetDatabase(const CString& strDatabase) { m_strDatabase = strDatabase; }

 protected:
  KcDsInfo* DescribeDataSource() override;

 private:
  CString m_strServer;
  CString m_strDatabase;
};

// The older, ODBC-only descriptor of the first list version, read only.
class KcDbConnInfo20 {
 public:
  KcDbConnInfo20() = default;
  KcDbConnInfo20(const CString& strName, const CString& strDSN, const CString& strUser, const CString& strPassword,
                 const CString& strDefaultSchema);
  KcDbConnInfo20(const KcDbConnInfo20& other) { CopyFrom(&other); }
  KcDbConnInfo20& operator=(const KcDbConnInfo20&) = delete;
  virtual ~KcDbConnInfo20();

  KcDbConnInfo20* Clone() const { return new KcDbConnInfo20(*this); }
  void CopyFrom(const KcDbConnInfo20* pOther);
  void CopyDialogSettingsFrom(const KcDbConnInfo20* pOther);
  void CopyFrom(const KcDataSourceInfo* pSettings);
  int operator==(const KcDbConnInfo20& other) const;
  KeDBMSType GetDBMSType() const { return m_pDsInfo != nullptr ? m_pDsInfo->GetDBMSType() : CALVERA; }
  // Reads the record; storing writes nothing.
  void Serialize(CArchive& ar);

  const CString& GetName() const { return m_strName; }
  void SetName(const CString& s) { m_strName = s; }
  const CString& GetDSN() const { return m_strDSN; }
  void SetDSN(const CString& s) { m_strDSN = s; }
  const CString& GetDataSource() const { return m_strDSN; }
  void SetDataSource(const CString& s) { m_strDSN = s; }
  const CString& GetUserNameW() const { return m_strUserName; }
  void SetUserName(const CString& s) { m_strUserName = s; }
  const CString& GetPassword() const { return m_strPassword; }
  void SetPassword(const CString& s) { m_strPassword = s; }
  const CString& GetDefaultSchema() const { return m_strDefaultSchema; }
  void SetDefaultSchema(const CString& s) { m_strDefaultSchema = s; }
  bool GetSupportSpatialQueries() const { return m_bSupportSpatialQueries; }
  void SetSupportSpatialQueries(bool b) { m_bSupportSpatialQueries = b; }
  const CString& GetSpatialCriteriaSignature() const { return m_strSpatialSignature; }
  void SetSpatialCriteriaSignature(const CString& s) { m_strSpatialSignature = s; }
  bool GetSupportDirtyReads() const { return m_bSupportDirtyReads; }
  void SetSupportDirtyReads(bool b) { m_bSupportDirtyReads = b; }
  bool GetLimitRows() const { return m_bLimitRows; }
  void SetLimitRows(bool b) { m_bLimitRows = b; }
  DWORD GetRowLimit() const { return m_dwRowLimit; }
  void SetRowLimit(DWORD dw) { m_dwRowLimit = dw; }
  int GetSystem() const { return m_nSystem; }
  void SetSystem(int n) { m_nSystem = n; }
  KcDsInfo* GetDsInfo() const { return m_pDsInfo; }
  void SetDsInfo(KcDsInfo* pInfo);
  const CString& GetConnectionString() const { return m_strConnectionString; }
  void SetConnectionString(const CString& s) { m_strConnectionString = s; }

 private:
  CString m_strName;
  CString m_strDSN;
  CString m_strUserName;
  CString m_strPassword;
  CString m_strDefaultSchema;
  bool m_bSupportSpatialQueries = true;
  CString m_strSpatialSignature;
  bool m_bSupportDirtyReads = true;
  bool m_bLimitRows = true;
  DWORD m_dwRowLimit = 1000;
  int m_nSystem = 0;
  KcDsInfo* m_pDsInfo = nullptr;
  CString m_strConnectionString;
};

// Fills a descriptor (of any kind, the older one too) from a world's
// data-source settings: name, DSN, anonymous login, spatial and row-limit
// settings, system, and a clone of the description; nothing else.
template <class Descriptor>
void FillFromDataSourceSettings(Descriptor& target, const KcDataSourceInfo& settings);

// The DSN of the first data source of this machine whose ODBC.INI entries
// SERVER and DATABASE are the given ones (without regard to case); empty
// when there is none or the driver manager fails.
CString FindDataSourceByServerAndDatabase(const CString& strServer, const CString& strDatabase);

// A project's descriptors of both kinds, in order. Does not own them.
class KcDbConnInfoDLP : public TPtrList<KcDbConnInfo> {
 public:
  KcDbConnInfo* GetConnInfo(const CString& strName) const;
  KcDbConnInfoODBC* GetFirstConnInfoByDsn(const CString& strDSN) const;
  // Copies of every descriptor, which the caller owns with the list.
  KcDbConnInfoDLP* Clone() const;
  void DeleteAll();
  // List record: WORD 0x101, LONG count, per descriptor BYTE kind and its
  // record. 0x100 lists hold older descriptor records, read into ODBC ones.
  virtual void Serialize(CArchive& ar);
};

class KcDbConnInfoODBCDLP : public TPtrList<KcDbConnInfoODBC> {
 public:
  KcDbConnInfoODBC* GetConnInfo(const CString& strName) const;
  KcDbConnInfoODBC* GetFirstConnInfoByDsn(const CString& strDSN) const;
  KcDbConnInfoODBCDLP* Clone() const;
  void DeleteAll();
  // WORD 0x100, LONG count, that many ODBC records.
  virtual void Serialize(CArchive& ar);
};

typedef TPtrListIterator<KcDbConnInfo> KcDbConnInfoDLPiter;
typedef TPtrListIterator<KcDbConnInfoODBC> KcDbConnInfoODBCDLPiter;
