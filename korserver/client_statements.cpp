/*
 * Decides whether a client's own statement may run: one check looks up the world's entry in the
 * machine registry, the other counts the statements in the text. Neither calls the other, and the
 * registry is read afresh each time, so a changed entry counts from the next check.
 */
#include "korserver/client_statements.h"

#include "common/dblink/db_conn.h"
#include "datapak/query_utilities.h"
#include "korserver/module_state.h"
#include "platform/kernel/errors.h"
#include "platform/kernel/registry.h"
#include "resources/korserver/resource.h"

namespace {

// The text value of exactly that name (registry names ignore letter case,
// while a path in other case names another file); empty when there is none.
CString ValueNamedExactly(HKEY hKey, const CString& strName) {
  for (DWORD nIndex = 0;; ++nIndex) {
    char name[4096] = {};
    DWORD nNameLength = sizeof name;
    char data[256] = {};
    // The byte held back keeps the zeroed buffer terminated even when the stored text has no
    // ending zero.
    DWORD nDataLength = sizeof data - 1;
    DWORD nType = 0;
    const LONG nResult = RegEnumValueA(hKey, nIndex, name, &nNameLength, nullptr, &nType,
                                       reinterpret_cast<BYTE*>(data), &nDataLength);
    if (nResult == ERROR_NO_MORE_ITEMS) return CString();
    if (nResult != ERROR_SUCCESS || nType != REG_SZ) continue;
    if (strName == CString(name, static_cast<int>(nNameLength))) return CString(data);
  }
}

}  // namespace

HRESULT AllowClientStatements(const KiClientStatementWorld& world, bool bNamedSession, CString& strError) {
  CString strAllowed;
  HKEY hKey = nullptr;
  if (RegOpenKeyExA(HKEY_LOCAL_MACHINE, kClientStatementsKey, 0, KEY_READ, &hKey) == ERROR_SUCCESS) {
    strAllowed = ValueNamedExactly(hKey, world.GetRealPath());
    RegCloseKey(hKey);
  }
  // A missing key or value leaves the text empty, which matches neither word, so refusal is the
  // default.
  if (strAllowed.CompareNoCase("all") == 0 || (bNamedSession && strAllowed.CompareNoCase("named") == 0))
    return S_OK;
  strError = korserver::LoadModuleString(IDS_CLIENT_STATEMENT_REFUSED);
  return E_ACCESSDENIED;
}

bool IsSingleStatement(const CString& strStatement) {
  CStringArray astrStatements;
  KcDbConnODBC::SplitStatementBlock(strStatement, astrStatements);
  int nCount = 0;
  for (INT_PTR i = 0; i < astrStatements.GetSize(); ++i) {
    CString strOne = astrStatements[i];
    KcQueryUtilities::StripComments(strOne);
    strOne.Trim();
    // Pieces "SELECT 1" and " -- done" count as one; blank text counts 0 and passes.
    if (!strOne.IsEmpty()) ++nCount;
  }
  return nCount <= 1;
}
