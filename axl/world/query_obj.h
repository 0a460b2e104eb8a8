// The run-time form of one query of a running scene: what a data-request
// manager needs to fetch its rows, and the current values of its parameters.
#pragma once

#include "axl/world/ref_count.h"
#include "datapak/ptr_list.h"
#include "datapak/string_list.h"

class KcQueryParamValue {
 public:
  KcQueryParamValue(const CString& name, const CString& type, const CString& value)
      : m_name(name), m_type(type), m_value(value) {}

  const CString& GetName() const { return m_name; }
  const CString& GetType() const { return m_type; }
  const CString& GetValue() const { return m_value; }
  // False for none; otherwise the three texts are equal exactly.
  bool Equals(const KcQueryParamValue* other) const;

 private:
  CString m_name;
  CString m_type;
  CString m_value;
};

class KcQueryObj : public TAxlRefCounted<KcQueryObj> {
 public:
  // Copies the four lists (a null list gives an empty one).
  KcQueryObj(const CString& name, const CString& connectionName, const KcStringDLP* setup,
             const CString& select, const KcStringDLP* cleanup, const KcStringDLP* columnIds,
             const KcStringDLP* paramIds, const CString& spatialIndexColumn,
             const CString& queryGroup);
  // Copies every text, list and parameter value.
  KcQueryObj(const KcQueryObj& other);
  KcQueryObj& operator=(const KcQueryObj&) = delete;
  virtual ~KcQueryObj();

  const CString& GetName() const { return m_name; }
  const CString& GetConnName() const { return m_connName; }
  const CString& GetSelectStatement() const { return m_select; }
  const KcStringDLP& GetSetupStatements() const { return m_setup; }
  const KcStringDLP& GetCleanupStatements() const { return m_cleanup; }
  const KcStringDLP& GetColumnIds() const { return m_columnIds; }
  const KcStringDLP& GetParamIds() const { return m_paramIds; }
  const CString& GetSpatialIndexColumn() const { return m_spatialIndexColumn; }
  CString GetQueryGroup() const { return m_queryGroup; }
  const TPtrList<KcQueryParamValue>& GetParamValues() const { return m_paramValues; }

  // The first value whose name equals the given one without regard to case.
  const KcQueryParamValue* GetParamValue(const CString& name) const;
  // Removes the value of that name and appends the new one at the end.
  bool SetQueryParam(const CString& name, const CString& type, const CString& value);
  void ClearParamValues();
  bool IsSpatialQuery() const { return !m_spatialIndexColumn.IsEmpty(); }
  // Names, connection, select text, spatial column, the four lists and the
  // parameter values in order are equal exactly; the query group takes no part.
  bool Equals(const KcQueryObj* other) const;

 private:
  CString m_name;
  CString m_connName;
  CString m_select;
  KcStringDLP m_setup;
  KcStringDLP m_cleanup;
  KcStringDLP m_columnIds;
  KcStringDLP m_paramIds;
  CString m_spatialIndexColumn;
  CString m_queryGroup;
  TPtrList<KcQueryParamValue> m_paramValues;
};

// Queries holding one reference each.
class KcQueryObjDLP : public TRefPtrList<KcQueryObj> {};
