#include "workbook/workbook_database.h"

#include <string>

#include "workbook/odbc_logon.h"

KcWorkbookDatabase::KcWorkbookDatabase() : m_hEnv(korvane::workbook::AllocateEnvironment()) {}

KcWorkbookDatabase::~KcWorkbookDatabase() { korvane::workbook::FreeEnvironment(m_hEnv); }

bool KcWorkbookDatabase::Logon(CString* pError) {
  if (m_bLoggedOn) return true;
  std::string completed;
  std::string error;
  void* hDbc = korvane::workbook::Connect(
      m_hEnv, std::string(m_strConnectInfo.GetString(), m_strConnectInfo.GetLength()), completed, error);
  if (hDbc == nullptr) {
    m_hDbc = nullptr;
    if (pError != nullptr) *pError = error.c_str();
    return false;
  }
  m_hDbc = hDbc;
  m_strConnectInfo = completed.c_str();
  return true;
}

bool KcWorkbookDatabase::Logoff() {
  if (m_hDbc != nullptr) {
    korvane::workbook::Disconnect(m_hDbc);
    m_hDbc = nullptr;
  }
  m_bLoggedOn = false;
  return true;
}

void KcWorkbookDatabase::Clear() {
  korvane::workbook::FreeEnvironment(m_hEnv);
  m_hEnv = nullptr;
  m_hDbc = nullptr;
  m_bLoggedOn = false;
}

KcWorkbookDatabase* KcWorkbookDatabase::Clone() const {
  auto* pCopy = new KcWorkbookDatabase();
  pCopy->CopyFrom(this);
  return pCopy;
}

void KcWorkbookDatabase::CopyFrom(const KcWorkbookDatabase* pOther) {
  if (pOther == nullptr) return;
  m_hDbc = pOther->m_hDbc;
  m_bLoggedOn = pOther->m_bLoggedOn;
  m_strConnectInfo = pOther->m_strConnectInfo;
}
