#include "korserver/client_statements.h"

#include "common/dblink/db_conn.h"
#include "datapak/query_utilities.h"
#include "korserver/module_state.h"
#include "korserver/world.h"
#include "resources/korserver/resource.h"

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
