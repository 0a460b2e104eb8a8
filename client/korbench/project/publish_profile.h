// KcPublishProfile: every choice of one publish of a world: two- or
// three-tier, where the world file and its parts go, the connections with
// the users entered for them, connection and row limits, the web pages and
// what is opened after publishing. The workspace document keeps the list
// (KcPublishProfileDLP) and stores it in the workspace file.
//
// Record: WORD version (written 0x202; 0x200 and 0x201 read), name, byte
// three-tier, start scene, the connection list record, byte require-login,
// i32 max connections, i32 max user connections, byte limit rows, i32 row
// limit, output path, server URL, byte upload, byte store-in-repository,
// byte 0 (reserved), repository connection, byte create pages, byte test
// action, active-X page name, page title; from 0x201 the active-X
// template; in 0x202 byte write-XML-parts, byte active-X page and byte
// Java page (true only when 1), Java page name, Java template. Reading
// always clears store-in-repository and the repository connection: a
// stored profile never stores into a repository until the wizard chooses
// it again. List record: WORD 0x100, WORD count, the profiles.
#pragma once

#include "common/dblink/conn_info.h"
#include "datapak/ptr_list.h"
#include "platform/afx/archive.h"
#include "platform/kernel/win_types.h"

class KcDbms;

class KcPublishProfile {
 public:
  static constexpr WORD kRecordVersion = 0x202;

  KcPublishProfile();
  // Copies every stored member and the repository database; the copy has
  // its own clones of the connections.
  KcPublishProfile(const KcPublishProfile& other);
  KcPublishProfile& operator=(const KcPublishProfile&) = delete;
  virtual ~KcPublishProfile();

  KcPublishProfile* Clone() const { return new KcPublishProfile(*this); }
  // The same members as the copy; the connections replaced by clones of the
  // other's.
  void CopyFrom(const KcPublishProfile& other);
  // A version outside 0x200-0x202 raises the user exception.
  void Serialize(CArchive& ar);

  bool IsRowLimitOn() const { return limitRows; }
  void SetRowLimitOn(bool on) { limitRows = on; }
  LONG GetRowLimit() const { return rowLimit; }
  void SetRowLimit(LONG limit) { rowLimit = limit; }
  const CString& GetOutputPath() const { return outputPath; }
  void SetOutputPath(const CString& path) { outputPath = path; }
  // The file title of the output path (no folder, no extension).
  CString GetWorldName() const;
  // With the separator flag a non-empty URL not ending in "/" or "\" gets
  // "/" when it holds a "/", else "\".
  CString GetServerURL(bool withSeparator) const;
  const CString& GetActiveXTemplate() const { return activeXTemplate; }
  const CString& GetJavaTemplate() const { return javaTemplate; }
  KcDbConnInfo* GetConnection(const CString& name) const { return connections->GetConnInfo(name); }
  KcDbConnInfo* GetRepositoryConnection() const { return connections->GetConnInfo(repositoryConnection); }
  // String 17364.
  static CString GetDefaultProfileName();

  CString name;
  bool threeTier = true;
  bool uploadToServer = false;
  bool writeXmlParts = false;
  CString startScene;
  KcDbConnInfoDLP* connections;
  bool requireLogin = true;
  int32_t maxConnections = 10;
  int32_t maxUserConnections = 2;
  bool limitRows = true;
  int32_t rowLimit = 1000;
  CString outputPath;
  bool createPages = true;
  bool activeXPage = false;
  CString activeXTemplate;
  CString activeXPageName;
  bool javaPage = false;
  CString javaTemplate;
  CString javaPageName;
  CString pageTitle;
  int32_t testAction = 1;
  CString serverURL;
  bool storeInRepository = false;
  CString repositoryConnection;
  KcDbms* repositoryDbms = nullptr;
  bool javaAvailable = false;
};

// The workspace's profiles; it owns them.
class KcPublishProfileDLP : public TPtrList<KcPublishProfile> {
 public:
  static constexpr WORD kListVersion = 0x100;

  KcPublishProfileDLP() = default;
  KcPublishProfileDLP(const KcPublishProfileDLP&) = delete;
  KcPublishProfileDLP& operator=(const KcPublishProfileDLP&) = delete;
  ~KcPublishProfileDLP() { DeleteAll(); }

  // Reading appends the profiles read; another list version raises the
  // user exception.
  void Serialize(CArchive& ar);
  // The first profile of that name, case ignored; null when none.
  KcPublishProfile* FindByName(const CString& profileName) const;
  void DeleteAll();
};
