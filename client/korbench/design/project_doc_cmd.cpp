#include "client/korbench/design/project_doc_cmd.h"

#include "client/korbench/project/project_doc.h"

IMPLEMENT_DYNAMIC(KcProjectDocCmd, KcDocCommand)

KcProjectDocCmd::KcProjectDocCmd(KcProjectDoc* document, UINT nameId, bool modifies)
    : KcDocCommand(document, nameId, modifies), m_project(document) {}

KcProjectDocCmd::KcProjectDocCmd(KcProjectDoc* document, const CString& name, bool modifies)
    : KcDocCommand(document, name, modifies), m_project(document) {}

bool KcProjectDocCmd::Do() {
  if (!KcDocCommand::Do()) return false;
  if (!IsUndoable() && m_project != nullptr) m_project->ClearUndoHistory();
  return true;
}
