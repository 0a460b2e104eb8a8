// KcDataSourceInfo: the data-source settings of one connection of a
// published world (which data source, the anonymous login, spatial and
// row-limit settings, a snapshot of the data source), kept in its world
// access file.
//
// Record: WORD 0x205 (0x200-0x205 read), connection name, name, BYTE
// anonymous access, BYTE authenticated web access, anonymous user, anonymous
// password (scrambled), BYTE spatial, signature, BYTE limit rows, DWORD row
// limit; 0x201: BYTE system, BYTE has-description, [KcDsInfo record];
// 0x202: BYTE dirty reads; 0x203: BYTE type, server, database; 0x204: app;
// 0x205: BYTE local formatting.
#pragma once

#include "common/dblink/db_conn_type.h"
#include "common/dblink/ds_info.h"
#include "datapak/ptr_list.h"
#include "datapak/xml_archive.h"


class KcDataSourceInfo : public KcXMLizer {
 public:
  KcDataSourceInfo() = default;
  virtual ~KcDataSourceInfo();
  KcDataSourceInfo(const KcDataSourceInfo&) = delete;
  KcDataSourceInfo& operator=(const KcDataSourceInfo&) = delete;

  const char* GetConnName() const { return m_strConnName; }
  void SetConnName(const char* lpsz) { m_strConnName = lpsz; }
  const char* GetName() const { return m_strName; }
  void SetName(const char* lpsz) { m_strName = lpsz; }
  KeDbConnType GetType() const { return m_eType; }
  void SetType(KeDbConnType eType) { m_eType = eType; }
  const char* GetServer() const { return m_strServer; }
  void SetServer(const char* lpsz) { m_strServer = lpsz; }
  const char* GetDatabase() const { return m_strDatabase; }
  void SetDatabase(const char* lpsz) { m_strDatabase = lpsz; }
  const char* GetApp() const { return m_strApp; }
  void SetApp(const char* lpsz) { m_strApp = lpsz; }
  bool GetAnonymousAccess() const { return m_bAnonymousAccess; }
  void SetAnonymousAccess(bool b) { m_bAnonymousAccess = b; }
  bool GetAuthenticatedWebAccess() const { return m_bAuthenticatedWebAccess; }
  void SetAuthenticatedWebAccess(bool b) { m_bAuthenticatedWebAccess = b; }
  const char* GetAnonymousUserName() const { return m_strAnonymousUserName; }
  void SetAnonymousUserName(const char* lpsz) { m_strAnonymousUserName = lpsz; }
  const char* GetAnonymousPassword() const { return m_strAnonymousPassword; }
  void SetAnonymousPassword(const char* lpsz) { m_strAnonymousPassword = lpsz; }
  bool GetSupportSpatialQueries() const { return m_bSupportSpatialQueries; }
  void SetSupportSpatialQueries(bool b) { m_bSupportSpatialQueries = b; }
  const char* GetSpatialCriteriaSignature() const { return m_strSpatialSignature; }
  void SetSpatialCriteriaSignature(const char* lpsz) { m_strSpatialSignature = lpsz; }
  bool GetLimitRows() const { return m_bLimitRows; }
  void SetLimitRows(bool b) { m_bLimitRows = b; }
  DWORD GetRowLimit() const { return m_dwRowLimit; }
  void SetRowLimit(DWORD dw) { m_dwRowLimit = dw; }
  bool GetSystem() const { return m_bSystem; }
  void SetSystem(bool b) { m_bSystem = b; }
  KcDsInfo* GetDsInfo() const { return m_pDsInfo; }
  // Takes ownership; the description held before is deleted.
  void SetDsInfo(KcDsInfo* pInfo);
  bool GetSupportsDirtyReads() const { return m_bSupportsDirtyReads; }
  void SetSupportsDirtyReads(bool b) { m_bSupportsDirtyReads = b; }
  bool AllowLocalFormatting() const { return m_bAllowLocalFormatting; }
  void AllowLocalFormatting(bool b) { m_bAllowLocalFormatting = b; }

  KcDataSourceInfo* Clone() const;
  void CopyFrom(const KcDataSourceInfo* pOther);
  // The name for the ODBC and Jov types, else empty.
  CString BuildHashName() const;

  void Serialize(CArchive& ar);
  void StoreXML(KcXMLArchive& archive) const override;

 private:
  CString m_strConnName;
  CString m_strName;
  KeDbConnType m_eType = DBCONN_ODBC;
  CString m_strServer;
  CString m_strDatabase;
  CString m_strApp;
  bool m_bAnonymousAccess = false;
  bool m_bAuthenticatedWebAccess = false;
  CString m_strAnonymousUserName;
  CString m_strAnonymousPassword;
  bool m_bSupportSpatialQueries = false;
  CString m_strSpatialSignature;
  bool m_bLimitRows = false;
  DWORD m_dwRowLimit = 0;
  bool m_bSystem = false;
  KcDsInfo* m_pDsInfo = nullptr;
  bool m_bSupportsDirtyReads = false;
  bool m_bAllowLocalFormatting = false;
};

// Does not own its entries.
class KcDataSourceInfoDLP : public TPtrList<KcDataSourceInfo>, public KcXMLizer {
 public:
  void StoreXML(KcXMLArchive& archive) const override;
};

typedef TPtrListIterator<KcDataSourceInfo> KcDataSourceInfoDLPiter;
