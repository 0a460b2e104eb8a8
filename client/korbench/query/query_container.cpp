/*
 * Answers the query wizard's name checks from the project's query list, read anew on each call. A
 * refusal goes through KcQWRefuseName with a message id, the name and the caller's error string.
 */
#include "client/korbench/query/query_container.h"

#include "client/korbench/project/project_doc.h"
#include "client/korbench/query/query.h"
#include "client/korbench/shell/korbench_app.h"
#include "querywiz/query_wizard.h"
#include "resources/korbenchres/resource.h"

bool KcProjectQueryContainer::IsValidQueryName(const CString& name, CString* error) {
  return IsValidToken(name, error);
}

bool KcProjectQueryContainer::IsUniqueQueryName(const CString& name, CString* error) {
  KcQueryDLP* queries = m_project->GetQueries();
  for (POSITION position = queries->GetHeadPosition(); position != nullptr;) {
    const KcQuery* other = queries->GetNext(position);
    // The query being built is skipped by pointer, so it may keep its own name; with a null query
    // every entry counts.
    if (other != m_query && other->GetName().CompareNoCase(name) == 0)
      return KcQWRefuseName(IDS_QUERY_ALREADY_EXISTS, name, error);
  }
  return true;
}

int KcProjectQueryContainer::GetQueryNames(KcStringDLP* names) {
  KcQueryDLP* queries = m_project->GetQueries();
  // A null list asks for the count alone.
  if (names != nullptr)
    for (POSITION position = queries->GetHeadPosition(); position != nullptr;)
      names->AddTail(new CString(queries->GetNext(position)->GetName()));
  return static_cast<int>(queries->GetCount());
}

bool KcProjectQueryContainer::IsValidToken(const CString& text, CString* error) {
  // Works on a copy: a name of one space and one tab is refused, while "my query" passes with its
  // space kept.
  CString bare = text;
  bare.Remove(' ');
  bare.Remove('\t');
  if (bare.IsEmpty()) return KcQWRefuseName(IDS_NAME_NOT_IDENTIFIER, text, error);
  return true;
}
