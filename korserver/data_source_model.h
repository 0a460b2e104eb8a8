// The server's knowledge of one kind of DBMS: its type, how query parameter
// values reach a statement, whether it bounds queries spatially, and the
// spatial rewrite of a select statement.
#pragma once

#include <memory>
#include <vector>

#include "common/dblink/db_mgr.h"
#include "korserver/com_object.h"
#include "korserver/korserver_interfaces.h"
#include "platform/afx/afx.h"

// Model kinds, from the data-source type and version.
enum KeDataSourceModelKind {
  KDSM_GENERIC = 0,
  KDSM_CALVERA = 1,
  KDSM_CALVERA_SPATIAL = 2,  // a Calvera version holding "9."
  KDSM_ORACLE = 3,
  KDSM_AMBRA = 4,
  KDSM_SQL_SERVER = 5,
  KDSM_MICROSOFT_SQL_SERVER = 6,
  KDSM_ACCESS = 7,
  KDSM_ROOKWELL = 8,
};

// The kind whose name the type begins with (letter case ignored), in the
// order Calvera, Oracle, Microsoft SQL Server, SQL Server, Access, Ambra,
// Rookwell Warehouse; generic when none.
int DataSourceModelKind(const CString& strType, const CString& strVersion);

// One value bound to a "?" marker: SQL NULL, a number, or text.
struct KcBoundParam {
  enum Kind { kNull, kNumber, kText };
  Kind kind = kNull;
  CString text;    // the text, or the number as written
  double number = 0;
};

// A statement whose parameter markers became "?" and their values, in the
// order of the markers.
struct KcBoundStatement {
  CString strSQL;
  std::vector<KcBoundParam> params;
};

class KcDataSourceModel final : public korserver::KcComObject<IDataSourceModel, IID_IDataSourceModel> {
 public:
  // A new model with one reference for the caller; null when memory runs out.
  static KcDataSourceModel* Create(int nKind, const CString& strType, const CString& strVersion);

  int GetModelKind() const { return m_nKind; }
  const CString& GetVersion() const { return m_strVersion; }

  // Turns each ":name" marker (letter case ignored) outside quoted text into
  // "?" and records the value for it: the text NULL as SQL NULL, a value
  // that reads whole as a number (English data locale) for a numeric type
  // as a number, any other as text. Values never become statement text.
  void BindQueryParam(KcBoundStatement& statement, const CString& strName, const CString& strType,
                      const CString& strValue) const;

  HRESULT GetDataSourceType(BSTR* type) override;
  // The statement with the values written in as SQL literals, for showing
  // the statement only; requests bind their values (BindQueryParam).
  HRESULT SubstituteQueryParam(LPCWSTR inSql, LPCWSTR name, LPCWSTR type, LPCWSTR value, BSTR* outSql) override;
  HRESULT get_SupportsSpatialBounding(long* pVal) override;
  // E_INVALIDARG also for an index column that is not one identifier: the
  // column is written into the statement.
  HRESULT CreateSpatialQuery(LPCWSTR origQuery, LPCWSTR overlapsSignature, double left, double top, double right,
                             double bottom, LPCWSTR indexColumn, BSTR* spatialQuery) override;

 private:
  KcDataSourceModel(int nKind, const CString& strType, const CString& strVersion);
  ~KcDataSourceModel() override = default;

  int m_nKind;
  CString m_strType;
  CString m_strVersion;
  std::unique_ptr<KcDbMgr> m_pDbMgr;  // without a connection: the generic DBMS rules
};
