// Resolution of a world's data sources on another machine: the same name in
// the other hive, another data source of the same server and database, one
// created earlier in this process, or a new one written from the image saved
// with the world, as the resolution options say. Data sources created on the
// fly are remembered in two process-wide lists: those that stay, and those
// to delete once their connection stands.
#pragma once

#include "common/dblink/conn_info.h"

// Studio options (profile section "DSNResolutionOptions").
class KcDSNResolutionOptions {
 public:
  KcDSNResolutionOptions() { ReadFromRegistry(); }
  virtual ~KcDSNResolutionOptions() = default;
  bool ReadFromRegistry();
  bool WriteToRegistry() const;

  bool GetLocateAlternateDS() const { return m_bLocateAlternate; }
  void SetLocateAlternateDS(bool b) { m_bLocateAlternate = b; }
  bool GetCreateOnTheFly() const { return m_bCreateOnTheFly; }
  void SetCreateOnTheFly(bool b) { m_bCreateOnTheFly = b; }
  bool GetCreateNewAsSystem() const { return m_bCreateNewAsSystem; }
  void SetCreateNewAsSystem(bool b) { m_bCreateNewAsSystem = b; }
  bool GetDeleteCreatedDS() const { return m_bDeleteCreated; }
  void SetDeleteCreatedDS(bool b) { m_bDeleteCreated = b; }
  static bool GetLocateAlternateDSDefault() { return false; }
  static bool GetCreateOnTheFlyDefault() { return false; }
  static bool GetCreateNewAsSystemDefault() { return true; }
  static bool GetDeleteCreatedDSDefault() { return false; }

 private:
  bool m_bLocateAlternate = false;
  bool m_bCreateOnTheFly = false;
  bool m_bCreateNewAsSystem = true;
  bool m_bDeleteCreated = false;
};

// World-server options (same section).
class KcDSNResolutionOptionsWS {
 public:
  KcDSNResolutionOptionsWS() { ReadFromRegistry(); }
  virtual ~KcDSNResolutionOptionsWS() = default;
  bool ReadFromRegistry();
  bool WriteToRegistry() const;

  bool GetLocateAlternateDS() const { return m_bLocateAlternate; }
  void SetLocateAlternateDS(bool b) { m_bLocateAlternate = b; }
  bool GetCreateOnTheFly() const { return m_bCreateOnTheFly; }
  void SetCreateOnTheFly(bool b) { m_bCreateOnTheFly = b; }
  static bool GetLocateAlternateDSDefault() { return true; }
  static bool GetCreateOnTheFlyDefault() { return true; }

 private:
  bool m_bLocateAlternate = true;
  bool m_bCreateOnTheFly = true;
};

// One data source created on the fly.
class KcCreatedDSNInfo {
 public:
  KcCreatedDSNInfo(KeDBMSType eType, const CString& strDSN, const CString& strServer, const CString& strDatabase,
                   const CString& strFileName, bool bCreatedAsSystem)
      : m_eType(eType), m_strDSN(strDSN), m_strServer(strServer), m_strDatabase(strDatabase),
        m_strFileName(strFileName), m_bCreatedAsSystem(bCreatedAsSystem) {}
  virtual ~KcCreatedDSNInfo() = default;

  KeDBMSType GetDBMSType() const { return m_eType; }
  void SetDBMSType(KeDBMSType e) { m_eType = e; }
  const CString& GetDSN() const { return m_strDSN; }
  void SetDSN(const CString& s) { m_strDSN = s; }
  const CString& GetServer() const { return m_strServer; }
  void SetServer(const CString& s) { m_strServer = s; }
  const CString& GetDatabase() const { return m_strDatabase; }
  void SetDatabase(const CString& s) { m_strDatabase = s; }
  const CString& GetFileName() const { return m_strFileName; }
  void SetFileName(const CString& s) { m_strFileName = s; }
  bool GetCreatedAsSystem() const { return m_bCreatedAsSystem; }
  void SetCreatedAsSystem(bool b) { m_bCreatedAsSystem = b; }

 private:
  KeDBMSType m_eType;
  CString m_strDSN;
  CString m_strServer;
  CString m_strDatabase;
  CString m_strFileName;
  bool m_bCreatedAsSystem;
};

class KcWaitingToBeDeletedDSNInfo : public KcCreatedDSNInfo {
 public:
  using KcCreatedDSNInfo::KcCreatedDSNInfo;
};

// Own their records.
template <class T>
class TOwnedDSNInfoList : public TPtrList<T> {
 public:
  TOwnedDSNInfoList() = default;
  TOwnedDSNInfoList(const TOwnedDSNInfoList&) = delete;
  TOwnedDSNInfoList& operator=(const TOwnedDSNInfoList&) = delete;
  ~TOwnedDSNInfoList() { DeleteAll(); }
  void DeleteAll() {
    while (!this->IsEmpty()) delete this->RemoveHead();
  }
};

class KcCreatedDSNInfoList : public TOwnedDSNInfoList<KcCreatedDSNInfo> {};
class KcWaitingToBeDeletedDSNInfoList : public TOwnedDSNInfoList<KcWaitingToBeDeletedDSNInfo> {};

// The process-wide lists.
KcCreatedDSNInfoList& GetCreatedDSNInfoList();
KcWaitingToBeDeletedDSNInfoList& GetWaitingToBeDeletedDSNInfoList();
// Drops the first waiting record of that DSN (without regard to case) and hive.
void RemoveWaitingToBeDeleted(const CString& strDSN, bool bSystem);

bool LocateAlternateDataSource(KcDbConnInfoODBC& info, CString& strDSN, bool bSystem, bool bServerSide);
// Resolution of a descriptor whose DSN is missing from its hive (under the
// library lock). A Calvera server entry that exists is never overwritten;
// the type is checked (GENERIC and MS_EXCEL refused) and the write verified
// before the data source counts as created.
bool AutoMapDataSource(KcDbConnInfoODBC& info, bool bServerSide, CString& strDSN, bool& bSystem, bool& bCreated,
                       bool& bDeleteLater);
