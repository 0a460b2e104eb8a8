#include "client/korbench/query/query_cmds.h"

#include "client/korbench/design/update_hints.h"
#include "client/korbench/project/project_doc.h"
#include "client/korbench/query/query.h"
#include "resources/korbenchres/resource.h"

IMPLEMENT_DYNAMIC(KcQueryCmd, KcProjectDocCmd)

KcQueryCmd::KcQueryCmd(KcProjectDoc* document, KcQuery* query, UINT nameId, bool modifies)
    : KcProjectDocCmd(document, nameId, modifies), m_query(query) {
  if (m_query != nullptr) m_query->AddRef();
}

KcQueryCmd::~KcQueryCmd() {
  if (m_query != nullptr) m_query->Release();
}

void KcQueryCmd::BroadcastInsertedOrDeleted(int hint) const {
  KcHintInsAxlQuery hintObject(GetProjectDoc(), m_query);
  GetProjectDoc()->UpdateAllViewsAndFrames(nullptr, hint, &hintObject);
}

KcInsertQueryCmd::KcInsertQueryCmd(KcProjectDoc* document, KcQuery* query, bool openFrame)
    : KcQueryCmd(document, query, IDS_CMD_NEW_QUERY, true), m_openFrame(openFrame) {}

bool KcInsertQueryCmd::Do() {
  if (!KcProjectDocCmd::Do() || GetQuery() == nullptr || !GetProjectDoc()->AddQuery(GetQuery())) return false;
  BroadcastInsertedOrDeleted(HintQueriesInserted);
  return EnableRedo();
}

bool KcInsertQueryCmd::Undo() {
  if (!KcDocCommand::Undo()) return false;
  GetProjectDoc()->RemoveQuery(GetQuery());
  BroadcastInsertedOrDeleted(HintQueriesDeleted);
  return true;
}

bool KcInsertQueryCmd::Redo() {
  if (!KcDocCommand::Redo()) return false;
  GetProjectDoc()->AddQuery(GetQuery());
  BroadcastInsertedOrDeleted(HintQueriesInserted);
  return true;
}
