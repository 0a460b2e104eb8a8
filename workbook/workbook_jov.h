// The host-query workbook: the catalogue of a data source reached through the
// host query product, with the product's stored queries, its connection
// descriptor and its open connection. Its record is the ODBC workbook's under
// the version word 0x1000, with the query list at the end.
#pragma once

#include "workbook/workbook.h"
#include "workbook/workbook_query.h"

// The open connection to the host query server; the studio sets and reads
// it, and the workbook never deletes it.
class KcDbConnJov;
class KcJovWorkbookImport;

class KcWorkbookJov : public KcWorkbookCatalog {
 public:
  static constexpr WORD kRecordVersion = 0x1000;

  KcWorkbookJov();
  ~KcWorkbookJov() override;

  KeWorkbookType GetType() const override { return WORKBOOK_JOV; }
  KeDbConnInfoType getConnInfoType() const override { return DBCONNINFO_JOV; }
  // Accepts only 0x1000.
  void Serialize(CArchive& ar) override;
  // Reads the body whatever version word it is handed.
  void ReadAfterVersion(CArchive& ar, WORD wVersion) override;
  KcWorkbookBase* Clone() override;
  // A deep copy of another host-query workbook, as that workbook's own Clone
  // makes it. An ODBC workbook's record has no query list and another version
  // word, so it cannot become a host-query workbook: that, and no source,
  // answer null. This workbook is left as it is.
  KcWorkbookBase* Clone(KcWorkbookBase* pSource);

  // The user of the connection descriptor; empty without one.
  CString GetUser() const;
  CString GetServer() const { return CString(); }
  // Always GENERIC; the stored DBMS type is only kept.
  KeDBMSType GetDBMSType() const { return GENERIC; }
  KeDBMSType GetStoredDBMSType() const { return m_dbmsType; }
  const CString& GetStoredUser() const { return m_strUser; }
  CString GetTimeCreated() const { return m_strTimeCreated; }

  KcDbConnInfoJov* GetConnInfo() const { return m_pConnInfo; }
  // Deletes the descriptor held; adopts the given one or keeps a copy.
  void SetConnInfo(KcDbConnInfoJov* pConnInfo, bool bAdopt);
  KcDbConnJov* GetConn() const { return m_pConn; }
  void SetConn(KcDbConnJov* pConn) { m_pConn = pConn; }
  KcJovWorkbookImport* GetWorkbookImport() const { return m_pWorkbookImport; }
  void SetWorkbookImport(KcJovWorkbookImport* pImport) { m_pWorkbookImport = pImport; }

  KcWorkbookQueryList* GetQueriesList() { return &m_queries; }
  void AddQuery(KcWorkbookQuery* pQuery) { m_queries.AddTail(pQuery); }
  KcWorkbookQuery* FindQuery(LPCTSTR lpszOwner, LPCTSTR lpszName) const;
  bool DeleteQuery(const KcWorkbookQuery* pQuery);

  // An owner and a name each in double quotes and joined by a dot keep their
  // quotes; any other text is split as a full name.
  KcWorkbookTable* FindTableByName(const CString& strText) const override;
  KcWorkbookTable* FindTableByDisplayName(const CString& strText) const override;

  void ShallowCopyFrom(KcWorkbookBase* pSource);
  KcWorkbookJov* ShallowClone() const;
  // As the ODBC workbook's merge, then the incoming queries replace their
  // namesakes.
  bool Merge(KcWorkbookBase* pIncoming, KcStudioHelper* pStudio);

  static KcWorkbookJov* workbookBeingSerialized;

 private:
  void SplitQuotedName(const CString& strText, CString& strOwner, CString& strName) const;

  KcDbConnInfoJov* m_pConnInfo = nullptr;
  KcDbConnJov* m_pConn = nullptr;
  KcJovWorkbookImport* m_pWorkbookImport = nullptr;
  KcWorkbookQueryList m_queries;
};

class KcWorkbookJovList : public TWorkbookItemList<KcWorkbookJov> {};
using KcWorkbookJovListIter = TWorkbookItemListIter<KcWorkbookJov>;

// Reads a workbook record of either kind by its first word: 0x0100 makes a
// KcWorkbook, 0x1000 a KcWorkbookJov; any other word is refused with the
// class library's user exception rather than read as a host-query workbook.
// The caller owns the workbook.
KcWorkbookBase* ReadWorkbookRecord(CArchive& ar);
