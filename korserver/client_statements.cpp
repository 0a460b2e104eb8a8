#include "korserver/client_statements.h"

#include <climits>

#include "common/dblink/db_conn.h"
#include "datapak/query_utilities.h"
#include "korserver/module_state.h"
#include "platform/kernel/errors.h"
#include "platform/kernel/registry.h"
#include "resources/korserver/resource.h"

namespace {

constexpr char kClientStatementsKey[] = "SOFTWARE\\Tessaro\\Korvane\\4.0\\World Server\\Client Statements";

}  // namespace

KeClientStatements ClientStatementAllowance(const CString& strWorldRealPath) {
  HKEY hKey = nullptr;
  if (RegOpenKeyExA(HKEY_LOCAL_MACHINE, kClientStatementsKey, 0, KEY_READ, &hKey) != ERROR_SUCCESS)
    return KeClientStatements::kNone;
  // Value names are matched exactly: the registry ignores letter case, while
  // a path in other case names another file.
  CString strValue;
  for (DWORD index = 0;; ++index) {
    char name[PATH_MAX + 1] = {};
    char value[64] = {};
    DWORD nameLength = sizeof name;
    DWORD type = 0;
    DWORD size = sizeof value - 1;
    const LONG result =
        RegEnumValueA(hKey, index, name, &nameLength, nullptr, &type, reinterpret_cast<BYTE*>(value), &size);
    if (result == ERROR_NO_MORE_ITEMS) break;
    if (result != ERROR_SUCCESS || type != REG_SZ || strWorldRealPath != name) continue;
    strValue = value;
    break;
  }
  RegCloseKey(hKey);
  if (strValue.CompareNoCase("named") == 0) return KeClientStatements::kNamed;
  if (strValue.CompareNoCase("all") == 0) return KeClientStatements::kAll;
  return KeClientStatements::kNone;
}

HRESULT AllowClientStatements(const KiClientStatementWorld& world, bool bNamedSession, CString& strError) {
  const KeClientStatements allowance = ClientStatementAllowance(world.GetRealPath());
  if (allowance == KeClientStatements::kAll || (bNamedSession && allowance == KeClientStatements::kNamed))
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
    if (!strOne.IsEmpty()) ++nCount;
  }
  return nCount <= 1;
}
