// The query groups of a world project while the designer arranges them: a
// query names its group (a text of the query, which the connection pool
// uses at run time); the Query Groups command builds one KcQueryGroup per
// name from the project's queries, the dialogs rearrange them, and the
// names are written back. The pseudo group "UNASSIGNED" holds the queries
// of no group.
#pragma once

#include "client/korbench/query/query.h"
#include "datapak/ptr_list.h"

class KcProjectDoc;

class KcQueryGroup {
 public:
  explicit KcQueryGroup(const CString& name) : m_name(name) {}
  // Releases every query of the group.
  virtual ~KcQueryGroup() = default;
  KcQueryGroup(const KcQueryGroup&) = delete;
  KcQueryGroup& operator=(const KcQueryGroup&) = delete;

  const CString& GetName() const { return m_name; }
  void SetName(const CString& name) { m_name = name; }
  // Appends the query with a reference of the group's.
  void AddQuery(KcQuery* query) { m_queries.AddTail(query); }
  KcQueryDLP& GetQueries() { return m_queries; }
  // Whether the name is "UNASSIGNED" (case ignored).
  bool IsUnassigned() const;

 private:
  CString m_name;
  KcQueryDLP m_queries;
};

using KcQueryGroupList = TPtrList<KcQueryGroup>;

// The first group of the list named so (case ignored); null when none, or
// when a null entry comes first.
KcQueryGroup* FindQueryGroup(const KcQueryGroupList& list, const CString& name);
// Appends "UNASSIGNED", then one group per group name of the project's
// queries in the order of their first queries (spelled as in the first).
void BuildQueryGroups(KcProjectDoc* project, KcQueryGroupList& list);
// Writes each group's name into its queries (none for "UNASSIGNED") and
// marks each query's document modified.
void ApplyQueryGroups(KcQueryGroupList& list);
// Deletes every group of the list and empties it.
void DeleteQueryGroups(KcQueryGroupList& list);
