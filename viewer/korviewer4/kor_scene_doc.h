// KcKorSceneDoc: the viewer's document, which is also the loaded world.
//
// Opening reads a published world: a compound file whose entries are the
// world access file (".kwa"), the globals (".gbl", required), the scenes
// (".scn"), the stock images (".img") and the function libraries (".xfl"),
// or an older whole-world archive. A world with an access file is served
// by KorServer made inside this process (local-server mode); a world
// without one opens only from a web address and takes its data from the
// world web server, to which the document logs in (a POST of the Login
// request; the password never goes into a URL). The world's library entries
// pass the library gate (library_gate.h).
//
// One document object serves every world its control opens in turn; the
// data server object is made at most once per document.
#pragma once

#include "axl/world/world_app.h"
#include "korserver/korserver_interfaces.h"
#include "platform/afx/docview/document.h"

class KcActiveXDocControl;

class KcKorSceneDoc : public CDocument, public KcWorldApp {
  DECLARE_DYNCREATE(KcKorSceneDoc)
 public:
  KcKorSceneDoc();
  ~KcKorSceneDoc() override;

  BOOL OnNewDocument() override;
  // Reads the world (Serialize), refuses a world that has neither an access
  // file nor a web address (1116), then logs in: anonymously, or through the
  // world login dialog when the world asks for a login.
  BOOL OnOpenDocument(LPCTSTR lpszPathName) override;
  // Writes nothing: only clears the modified flag.
  BOOL OnSaveDocument(LPCTSTR lpszPathName) override;
  // The view closes its scene; the session is detached and ended; the world
  // is emptied.
  void DeleteContents() override;
  // Reads only.
  void Serialize(CArchive& ar) override;
  // The control's document never joins the program's recent-file list.
  void SetPathName(LPCTSTR lpszPathName, BOOL bAddToMRU = TRUE) override;
  // Messages through the control's message box; a user exception (the
  // reading has shown its own) shows nothing.
  void ReportSaveLoadException(LPCTSTR lpszPathName, CException* e, BOOL bSaving, UINT nIDPDefault) override;
  BOOL IsModified() override { return m_bModified; }
  void SetModifiedFlag(BOOL bModified = TRUE) override { m_bModified = bModified; }

  // At most once per document: KorServer's world server made in process
  // and its session manager; 1140 when it cannot be made.
  bool CreateWorldServer();
  // A named login: to the local server, or to the world web server of the
  // world's address. On failure GetLastLoginError holds the reason.
  bool Login(const CString& strUserName, const CString& strPassword);
  // The web log-in once more with the user name and password of the last
  // one that worked (kept in memory only); false for an anonymous world.
  bool LoginAgain();
  // An anonymous local session on the world (local-server mode only).
  bool OpenAnonymousSession();
  // The web address; with bSetTitle also the path name, and the last part of
  // its object path as the title.
  void SetWorldUrl(const CString& strAddress, bool bSetTitle);
  // The server folder and the world name of the document's address (or of
  // its path, when it has none).
  bool SplitWorldUrl(CString& strFolder, CString& strWorldName) const;
  // The control that hosts the document's views.
  KcActiveXDocControl* GetOwnerControl() const;
  // The text of the last failed login of the process.
  static CString& GetLastLoginError();

  bool IsLocalServerMode() const { return m_bLocalServerMode; }
  void SetLocalServerMode(bool bLocal) { m_bLocalServerMode = bLocal; }
  const CString& GetWorldUrl() const { return m_strWorldUrl; }
  // The web session's token ("-1" when none).
  const CString& GetSessionId() const { return m_strSessionId; }
  void SetSessionId(const CString& strSessionId) { m_strSessionId = strSessionId; }
  ISession* GetSession() const { return m_pSession; }
  IWorld* GetWorld() const { return m_pWorld; }

 private:
  void ReadCompoundFile(const CString& strPath);
  // Message 15310 (an old version, cause 2) or 15226 (an unknown format),
  // then a user exception that ends the reading.
  [[noreturn]] void ReportFormatFailure(int cause);
  void ReadGlobalsEntry(const CString& bytes);
  void ReadSceneEntry(const CString& bytes);
  void ReadStockImageEntry(const CString& strName, const CString& bytes);
  void InstallLibraryEntry(const CString& strName, const CString& bytes);
  bool LoginToWebServer(const CString& strUserName, const CString& strPassword, CString& strError);
  bool ShowLoginDialog();

  bool m_bLocalServerMode = false;
  bool m_bServerCreationTried = false;
  CString m_strSessionId = "-1";
  IWorldServer* m_pWorldServer = nullptr;
  ISessionManager* m_pSessionManager = nullptr;
  ISession* m_pSession = nullptr;
  IWorld* m_pWorld = nullptr;
  CString m_strWorldUrl;
  bool m_bWebLogin = false;
  CString m_strWebUserName;
  CString m_strWebPassword;
};
