/*
 * Decides which commands a query page takes into its undo history and which it may undo there.
 * SetQuery ties the manager to one query and its document; AcceptsCommand tests commands against
 * them, while CanUndoHere goes by kind.
 */
#include "client/korbench/query/query_page_undo_mgr.h"

#include "client/korbench/design/command.h"
#include "client/korbench/design/project_doc_cmd.h"
#include "client/korbench/project/project_doc.h"
#include "client/korbench/query/query.h"
#include "client/korbench/query/query_cmds.h"

KcQueryPageUndoMgr::~KcQueryPageUndoMgr() { SetQuery(nullptr); }

void KcQueryPageUndoMgr::SetQuery(KcQuery* query) {
  // Referenced before the old query is released, so setting the same query again cannot destroy it
  // in between.
  if (query != nullptr) query->AddRef();
  SetDocument(query != nullptr ? query->GetDocument() : nullptr);
  if (m_query != nullptr) m_query->Release();
  m_query = query;
}

bool KcQueryPageUndoMgr::AcceptsCommand(KcCommand* command) const {
  if (command->IsAppCommand()) return true;
  if (!IsCommandOfDocument(command)) return false;
  const auto* projectCommand = dynamic_cast<const KcProjectDocCmd*>(command);
  if (projectCommand == nullptr) return false;
  if (projectCommand->IsMoveCmd() && projectCommand->GetKind() != m_ownKind) return false;
  if (projectCommand->IsInsertDeleteCmd()) return true;
  if (!projectCommand->IsQueryCmd()) return false;
  const KcProjectDocCmd* first = projectCommand;
  // A group is judged by the query of its first command alone.
  if (const auto* group = dynamic_cast<const KcProjectDocCmdGroup*>(projectCommand)) first = group->GetFirst();
  const auto* queryCommand = dynamic_cast<const KcQueryCmd*>(first);
  return queryCommand != nullptr && queryCommand->GetQuery() == m_query;
}

bool KcQueryPageUndoMgr::CanUndoHere(KcCommand* command) const {
  const auto* projectCommand = dynamic_cast<const KcProjectDocCmd*>(command);
  if (projectCommand == nullptr || !projectCommand->IsQueryCmd() || projectCommand->IsInsertDeleteCmd()) return true;
  const int kind = projectCommand->GetKind();
  // SQL text edits have kind 8 and pass only where m_ownKind is 8; the KcQueryCmd default, 6,
  // passes whatever m_ownKind is.
  return kind == 0 || kind == 1 || kind == 6 || kind == m_ownKind;
}
