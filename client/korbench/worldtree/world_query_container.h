// KcWorldQueryContainer: a world project as the container that the query
// wizard builds a new query for. It answers whether a name is acceptable
// and free among the project's queries, and which names exist.
#pragma once

#include "sqlmodel/query_model.h"

class KcProjectDoc;

class KcWorldQueryContainer : public KcQueryContainer {
 public:
  // The document is not owned.
  explicit KcWorldQueryContainer(KcProjectDoc* document) : m_document(document) {}

  // Not empty once trimmed and rid of tabs and line feeds; else 17741.
  bool IsValidQueryName(const CString& strName, CString* pError) override;
  // No query of the project has the name, letter case ignored; else 17609.
  bool IsQueryNameFree(const CString& strName, CString* pError);
  bool IsUniqueQueryName(const CString& strName, CString* pError) override {
    return IsQueryNameFree(strName, pError);
  }
  // The count of the project's queries; copies of their names appended in
  // the project's order when a list is given; -1 when memory runs out.
  int GetQueryNames(KcStringDLP* pNames) override;
  // Not empty (white space counts); else 17741.
  bool IsValidName(const CString& strName, CString* pError);
  bool IsValidToken(const CString& strText, CString* pError) override { return IsValidName(strText, pError); }

 private:
  KcProjectDoc* m_document;
};
