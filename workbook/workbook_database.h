// KcWorkbookDatabase: one ODBC logon of a workbook (environment and
// connection handles, the logged-on flag and the completed connect string).
// There is no driver prompt here: Logon connects with the connect string it
// holds, which must be complete, and a connection that would need a prompt
// fails with the driver manager's text.
#pragma once

#include "platform/afx/afx.h"

class KcWorkbookDatabase : public CObject {
 public:
  KcWorkbookDatabase();
  KcWorkbookDatabase(const KcWorkbookDatabase&) = delete;
  KcWorkbookDatabase& operator=(const KcWorkbookDatabase&) = delete;
  ~KcWorkbookDatabase() override;

  void* GetHENV() const { return m_hEnv; }
  void SetHENV(void* hEnv) { m_hEnv = hEnv; }
  void* GetHDBC() const { return m_hDbc; }
  void SetHDBC(void* hDbc) { m_hDbc = hDbc; }
  bool IsLoggedOn() const { return m_bLoggedOn; }
  void SetLoggedOn(bool b) { m_bLoggedOn = b; }
  const CString& GetConnectInfo() const { return m_strConnectInfo; }
  void SetConnectInfo(LPCTSTR lpsz) { m_strConnectInfo = lpsz; }

  // Connects with the connect information; on success it becomes the
  // driver's completed connect string. Does not set the logged-on flag.
  // A failure leaves no connection handle and puts the driver manager's
  // text into pError when given.
  bool Logon(CString* pError = nullptr);
  bool Logoff();
  void Clear();

  KcWorkbookDatabase* Clone() const;
  // The connection handle, the logged-on flag and the connect information.
  void CopyFrom(const KcWorkbookDatabase* pOther);

 private:
  void* m_hEnv = nullptr;
  void* m_hDbc = nullptr;
  bool m_bLoggedOn = false;
  CString m_strConnectInfo;
};
