/*
 * Turns the group names stored in a project's queries into group objects and back.
 * BuildQueryGroups fills the list, ApplyQueryGroups writes the names of the rearranged groups into
 * their queries, and DeleteQueryGroups frees the groups afterwards.
 */
#include "client/korbench/query/query_groups.h"

#include "client/korbench/project/project_doc.h"

namespace {

constexpr LPCTSTR kUnassigned = "UNASSIGNED";

}  // namespace

bool KcQueryGroup::IsUnassigned() const { return m_name.CompareNoCase(kUnassigned) == 0; }

KcQueryGroup* FindQueryGroup(const KcQueryGroupList& list, const CString& name) {
  for (POSITION position = list.GetHeadPosition(); position != nullptr;) {
    KcQueryGroup* group = list.GetNext(position);
    if (group == nullptr) return nullptr;
    if (group->GetName().CompareNoCase(name) == 0) return group;
  }
  return nullptr;
}

void BuildQueryGroups(KcProjectDoc* project, KcQueryGroupList& list) {
  auto* unassigned = new KcQueryGroup(kUnassigned);
  list.AddTail(unassigned);
  if (project == nullptr) return;
  KcQueryDLP* queries = project->GetQueries();
  for (POSITION position = queries->GetHeadPosition(); position != nullptr;) {
    KcQuery* query = queries->GetNext(position);
    if (query == nullptr) continue;
    const CString& name = query->GetQueryGroup();
    KcQueryGroup* group = unassigned;
    if (!name.IsEmpty()) {
      // The pseudo group is already in the list, so a query whose stored name is "unassigned" in
      // any case joins it instead of starting a second one.
      group = FindQueryGroup(list, name);
      if (group == nullptr) {
        group = new KcQueryGroup(name);
        list.AddTail(group);
      }
    }
    group->AddQuery(query);
  }
}

void ApplyQueryGroups(KcQueryGroupList& list) {
  for (POSITION position = list.GetHeadPosition(); position != nullptr;) {
    KcQueryGroup* group = list.GetNext(position);
    if (group == nullptr) break;
    // The pseudo name is not written to queries: they get an empty name, which BuildQueryGroups
    // sorts under it again. The group stays nameless, so IsUnassigned is false for it from here
    // on.
    if (group->IsUnassigned()) group->SetName(CString());
    for (POSITION at = group->GetQueries().GetHeadPosition(); at != nullptr;) {
      KcQuery* query = group->GetQueries().GetNext(at);
      if (query == nullptr) continue;
      query->SetQueryGroup(group->GetName());
      // The project is marked only when the component document is no CDocument.
      if (auto* document = dynamic_cast<CDocument*>(query->GetComponentDoc())) document->SetModifiedFlag();
      else if (KcProjectDoc* project = query->GetDocument()) project->SetModifiedFlag();
    }
  }
}

void DeleteQueryGroups(KcQueryGroupList& list) {
  while (!list.IsEmpty()) delete list.RemoveHead();
}
