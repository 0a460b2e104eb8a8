// The query wizard's view of the project: the name checks of a new query.
// The query being built is the one a name may repeat (its own name).
#pragma once

#include "sqlmodel/query_model.h"

class KcProjectDoc;
class KcQuery;

class KcProjectQueryContainer : public KcQueryContainer {
 public:
  KcProjectQueryContainer(KcProjectDoc* project, const KcQuery* query) : m_project(project), m_query(query) {}

  // A name blank without its white space: 17741.
  bool IsValidQueryName(const CString& name, CString* error) override;
  // A name another query of the project has (case ignored): 17609.
  bool IsUniqueQueryName(const CString& name, CString* error) override;
  int GetQueryNames(KcStringDLP* names) override;
  bool IsValidToken(const CString& text, CString* error) override;

 private:
  KcProjectDoc* m_project;
  const KcQuery* m_query;
};
