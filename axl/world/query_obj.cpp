/*
 * Holds the run-time state of one query: its texts, its four string lists and the parameter values
 * set on it. The lists and values are the object's own, filled in by the constructors and freed by
 * the destructor. Parameter values change through SetQueryParam, which keeps one value per name,
 * ignoring case. Equals compares two queries piece by piece, and there both letter case and order
 * count.
 */
#include "axl/world/query_obj.h"

#include "axl/functions/function.h"

namespace {

void CopyList(KcStringDLP& to, const KcStringDLP* from) {
  if (from != nullptr) to.Append(from);
}

bool ListsEqual(const KcStringDLP& a, const KcStringDLP& b) {
  // With equal counts both walks end together, so neither list can have strings left over after
  // the loop.
  if (a.GetCount() != b.GetCount()) return false;
  POSITION pa = a.GetHeadPosition();
  POSITION pb = b.GetHeadPosition();
  while (pa != nullptr && pb != nullptr) {
    const CString* sa = a.GetNext(pa);
    const CString* sb = b.GetNext(pb);
    // Two null entries match; a null against a string, even an empty one, does not.
    if ((sa == nullptr) != (sb == nullptr)) return false;
    if (sa != nullptr && *sa != *sb) return false;
  }
  return true;
}

}  // namespace

bool KcQueryParamValue::Equals(const KcQueryParamValue* other) const {
  return other != nullptr && m_name == other->m_name && m_type == other->m_type &&
         m_value == other->m_value;
}

KcQueryObj::KcQueryObj(const CString& name, const CString& connectionName,
                       const KcStringDLP* setup, const CString& select,
                       const KcStringDLP* cleanup, const KcStringDLP* columnIds,
                       const KcStringDLP* paramIds, const CString& spatialIndexColumn,
                       const CString& queryGroup)
    : m_name(name),
      m_connName(connectionName),
      m_select(select),
      m_spatialIndexColumn(spatialIndexColumn),
      m_queryGroup(queryGroup) {
  CopyList(m_setup, setup);
  CopyList(m_cleanup, cleanup);
  CopyList(m_columnIds, columnIds);
  CopyList(m_paramIds, paramIds);
}

// The copy starts with its own reference count of 1, whatever the count of the source.
KcQueryObj::KcQueryObj(const KcQueryObj& other)
    : TAxlRefCounted(other),
      m_name(other.m_name),
      m_connName(other.m_connName),
      m_select(other.m_select),
      m_spatialIndexColumn(other.m_spatialIndexColumn),
      m_queryGroup(other.m_queryGroup) {
  CopyList(m_setup, &other.m_setup);
  CopyList(m_cleanup, &other.m_cleanup);
  CopyList(m_columnIds, &other.m_columnIds);
  CopyList(m_paramIds, &other.m_paramIds);
  // Each value is allocated anew because both queries delete their values when destroyed.
  for (POSITION position = other.m_paramValues.GetHeadPosition(); position != nullptr;)
    m_paramValues.AddTail(new KcQueryParamValue(*other.m_paramValues.GetNext(position)));
}

KcQueryObj::~KcQueryObj() {
  ClearParamValues();
  korvane::DeleteStrings(m_setup);
  korvane::DeleteStrings(m_cleanup);
  korvane::DeleteStrings(m_columnIds);
  korvane::DeleteStrings(m_paramIds);
}

const KcQueryParamValue* KcQueryObj::GetParamValue(const CString& name) const {
  for (POSITION position = m_paramValues.GetHeadPosition(); position != nullptr;) {
    const KcQueryParamValue* value = m_paramValues.GetNext(position);
    if (value->GetName().CompareNoCase(name) == 0) return value;
  }
  return nullptr;
}

// A value set again moves to the end of the list: setting A, B and then A leaves B, A. Equals sees
// that order. The old value is found without regard to case, so setting "id" replaces "ID" and the
// new spelling stays.
bool KcQueryObj::SetQueryParam(const CString& name, const CString& type, const CString& value) {
  if (const KcQueryParamValue* old = GetParamValue(name)) {
    m_paramValues.Remove(old);
    delete old;
  }
  m_paramValues.AddTail(new KcQueryParamValue(name, type, value));
  return true;
}

void KcQueryObj::ClearParamValues() {
  while (!m_paramValues.IsEmpty()) delete m_paramValues.RemoveHead();
}

bool KcQueryObj::Equals(const KcQueryObj* other) const {
  if (other == nullptr) return false;
  if (m_name != other->m_name || m_connName != other->m_connName ||
      m_select != other->m_select || m_spatialIndexColumn != other->m_spatialIndexColumn)
    return false;
  // Checked before the pairwise walk below, which stops at the shorter list and would take a
  // prefix for a match.
  if (m_paramValues.GetCount() != other->m_paramValues.GetCount()) return false;
  if (!ListsEqual(m_setup, other->m_setup) || !ListsEqual(m_cleanup, other->m_cleanup) ||
      !ListsEqual(m_columnIds, other->m_columnIds) || !ListsEqual(m_paramIds, other->m_paramIds))
    return false;
  POSITION pa = m_paramValues.GetHeadPosition();
  POSITION pb = other->m_paramValues.GetHeadPosition();
  while (pa != nullptr && pb != nullptr) {
    if (!m_paramValues.GetNext(pa)->Equals(other->m_paramValues.GetNext(pb))) return false;
  }
  return true;
}
