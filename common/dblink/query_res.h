// The stored query resource (".qry") of a published world: a query's name,
// connection, select text with its setup and cleanup statements, parameters,
// row limit, dirty-read flag and query group.
//
// File: the 8 bytes "ZADEDUDE", WORD version (513 written; 512 and 513
// read), name, connection name, select, setup and cleanup statements (DWORD
// count and strings each), LONG default row limit, BYTE dirty reads, LONG
// parameter count (a negative count is refused), parameter records, and in
// 513 the query group. Parameter record: WORD 512, name, type, BYTE has
// default, BYTE default present, [default value].
#pragma once

#include "datapak/ptr_list.h"
#include "datapak/string_list.h"
#include "datapak/xml_archive.h"

class KcQueryParamRes : public KcXMLizer {
 public:
  KcQueryParamRes() = default;
  KcQueryParamRes(const char* lpszName, const char* lpszType, bool bHasDefault, const char* lpszDefault);
  KcQueryParamRes(const KcQueryParamRes& other);
  KcQueryParamRes& operator=(const KcQueryParamRes&) = delete;
  virtual ~KcQueryParamRes();

  KcQueryParamRes* Clone() const;
  const CString& GetName() const { return m_strName; }
  const CString& GetType() const { return m_strType; }
  bool HasDefaultValue() const { return m_bHasDefault; }
  // Null when there is no default value text.
  const char* GetDefaultValue() const { return m_pDefault != nullptr ? m_pDefault->GetString() : nullptr; }

  void Serialize(CArchive& ar);
  void StoreXML(KcXMLArchive& archive) const override;

 private:
  CString m_strName;
  CString m_strType;
  bool m_bHasDefault = false;
  CString* m_pDefault = nullptr;
};

// Owns its parameters.
class KcQueryParamResList : public TPtrList<KcQueryParamRes> {
 public:
  KcQueryParamResList() = default;
  KcQueryParamResList(const KcQueryParamResList&) = delete;
  KcQueryParamResList& operator=(const KcQueryParamResList&) = delete;
  ~KcQueryParamResList();
};

class KcQueryRes : public KcXMLizer {
 public:
  KcQueryRes();
  // The statement lists are copied; the parameter list and its entries are
  // taken over (null: none).
  KcQueryRes(const char* lpszName, const char* lpszConnName, const KcStringDLP* pSetup, const char* lpszSelect,
             const KcStringDLP* pCleanup, KcQueryParamResList* pParams, bool bSupportDirtyRead, LONG lDefaultRowLimit,
             const char* lpszQueryGroup);
  KcQueryRes(const KcQueryRes&) = delete;
  KcQueryRes& operator=(const KcQueryRes&) = delete;

  long AddRef();
  long Release();

  const CString& GetName() const { return m_strName; }
  const CString& GetConnName() const { return m_strConnName; }
  const CString& GetSelectStatement() const { return m_strSelect; }
  const KcStringDLP* GetSetupStatements() const { return m_pSetup; }
  const KcStringDLP* GetCleanupStatements() const { return m_pCleanup; }
  const KcQueryParamResList* GetParamList() const { return m_pParams; }
  bool GetSupportDirtyRead() const { return m_bSupportDirtyRead; }
  LONG GetDefaultRowLimit() const { return m_lDefaultRowLimit; }
  const char* GetQueryGroup() const { return m_strQueryGroup; }

  static const char* GetHeader() { return "ZADEDUDE"; }
  bool ReadFile(const char* lpszPath, CString* pError);
  bool WriteFile(const char* lpszPath, CString* pError);
  void Serialize(CArchive& ar);
  void StoreXML(KcXMLArchive& archive) const override;

 protected:
  virtual ~KcQueryRes();

 private:
  CString m_strName;
  CString m_strConnName;
  CString m_strSelect;
  KcStringDLP* m_pSetup;
  KcStringDLP* m_pCleanup;
  bool m_bSupportDirtyRead = false;
  LONG m_lDefaultRowLimit = -1;
  CString m_strQueryGroup;
  KcQueryParamResList* m_pParams;
  long m_nRefs = 1;
};
