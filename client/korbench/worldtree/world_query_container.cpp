/*
 * Judges names for the query wizard and lists a project's query names. A refused name goes through
 * one helper that writes the message for the caller; with no document, names count as free and the
 * list stays empty.
 */
#include "client/korbench/worldtree/world_query_container.h"

#include "client/korbench/project/project_doc.h"
#include "client/korbench/query/query.h"
#include "datapak/string_list.h"
#include "gpk/canvas/platform_utils.h"
#include "resources/korbenchres/resource.h"

namespace {

// The result is false for the caller to return directly; a null pError asks for the answer without
// the message.
bool Refuse(UINT id, const CString& name, CString* pError) {
  if (pError != nullptr) {
    CString format;
    format.LoadString(id);
    pError->Format(format, name.GetString());
  }
  return false;
}

}  // namespace

bool KcWorldQueryContainer::IsValidQueryName(const CString& strName, CString* pError) {
  CString name = strName;
  name.Trim();
  // Works on the copy: a name of blanks and tabs ends up empty and is refused, while the message
  // quotes the name as typed.
  RemoveWhiteSpace(name);
  if (!name.IsEmpty()) return true;
  return Refuse(IDS_NAME_NOT_IDENTIFIER, strName, pError);
}

bool KcWorldQueryContainer::IsQueryNameFree(const CString& strName, CString* pError) {
  if (m_document == nullptr || m_document->FindQuery(strName) == nullptr) return true;
  return Refuse(IDS_QUERY_ALREADY_EXISTS, strName, pError);
}

int KcWorldQueryContainer::GetQueryNames(KcStringDLP* pNames) {
  if (m_document == nullptr) return 0;
  const KcQueryDLP* queries = m_document->GetQueries();
  if (pNames != nullptr) {
    try {
      for (POSITION position = queries->GetHeadPosition(); position != nullptr;)
        pNames->AddTail(new CString(queries->GetNext(position)->GetName()));
    } catch (CMemoryException* e) {
      e->Delete();
      ShowOutOfMemoryMessage();
      // Names appended before the failure stay in the caller's list.
      return -1;
    }
  }
  return static_cast<int>(queries->GetCount());
}

bool KcWorldQueryContainer::IsValidName(const CString& strName, CString* pError) {
  if (!strName.IsEmpty()) return true;
  return Refuse(IDS_NAME_NOT_IDENTIFIER, strName, pError);
}
