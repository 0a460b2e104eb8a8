// KcDsInfo: one ODBC data source as the system knows it: its name and
// description, user or system, the DBMS behind it, the registry image of its
// settings, and the Calvera server entry and Ambra client settings kept
// outside its key. KcDsInfoList holds descriptions without owning them.
//
// Record (strings in the archive's string form):
//   WORD version     0x104 (0x102 when the machine's "SaveAsB1" is set); 0x100-0x104 read
//   name, description, BYTE system, KcRegistryInfoList record
//   0x101: BYTE DBMS type; 0x102: host, protocol, service; 0x103: Ambra
//   alias; 0x104: Ambra CLI schema
#pragma once

#include "common/dblink/dbms_type.h"
#include "common/dblink/registry_image.h"
#include "datapak/ptr_list.h"
#include "datapak/xml_archive.h"

class KcDsInfo : public KcXMLizer {
 public:
  // Takes ownership of the image.
  explicit KcDsInfo(const CString& strName = CString(), const CString& strDescription = CString(),
                    bool bSystem = false, KcRegistryInfoList* pInfoList = nullptr, KeDBMSType eType = GENERIC);
  virtual ~KcDsInfo();
  KcDsInfo(const KcDsInfo&) = delete;
  KcDsInfo& operator=(const KcDsInfo&) = delete;

  KcDsInfo* Clone() const;

  const CString& GetName() const { return m_strName; }
  void SetName(const CString& strName) { m_strName = strName; }
  const CString& GetDescription() const { return m_strDescription; }
  void SetDescription(const CString& strText) { m_strDescription = strText; }
  bool GetSystem() const { return m_bSystem; }
  void SetSystem(bool bSystem) { m_bSystem = bSystem; }
  KcRegistryInfoList* GetInfoList() const { return m_pInfoList; }
  // Takes ownership; the image held before is deleted.
  void SetInfoList(KcRegistryInfoList* pList);
  KeDBMSType GetDBMSType() const { return m_eType; }
  void SetDBMSType(KeDBMSType eType) { m_eType = eType; }
  const CString& GetHost() const { return m_strHost; }
  void SetHost(const CString& strText) { m_strHost = strText; }
  const CString& GetProtocol() const { return m_strProtocol; }
  void SetProtocol(const CString& strText) { m_strProtocol = strText; }
  const CString& GetService() const { return m_strService; }
  void SetService(const CString& strText) { m_strService = strText; }
  const CString& GetAMBRAAlias() const { return m_strAmbraAlias; }
  void SetAMBRAAlias(const CString& strText) { m_strAmbraAlias = strText; }
  const CString& GetAMBRACLISchema() const { return m_strAmbraCLISchema; }
  void SetAMBRACLISchema(const CString& strText) { m_strAmbraCLISchema = strText; }

  // Values of the image; the output stays as it was when there is none.
  bool GetSimpleValue(const CString& strValueName, CString& strText) const;
  void GetUser(CString& strText) const;
  void GetServer(CString& strText) const;
  void GetDatabase(CString& strText) const;

  void Serialize(CArchive& ar);
  void StoreXML(KcXMLArchive& archive) const override;

 private:
  CString m_strName;
  CString m_strDescription;
  bool m_bSystem = false;
  KcRegistryInfoList* m_pInfoList = nullptr;
  KeDBMSType m_eType = GENERIC;
  CString m_strHost;
  CString m_strProtocol;
  CString m_strService;
  CString m_strAmbraAlias;
  CString m_strAmbraCLISchema;
};

class KcDsInfoList : public TPtrList<KcDsInfo>, public KcXMLizer {
 public:
  KcDsInfoList() = default;
  // Deletes every description held and empties the list.
  void DeleteAll();
  // The first description of that name, without regard to case.
  KcDsInfo* Find(const CString& strName) const;
  void StoreXML(KcXMLArchive& archive) const override;
};

typedef TPtrListIterator<KcDsInfo> KcDsInfoListIter;
