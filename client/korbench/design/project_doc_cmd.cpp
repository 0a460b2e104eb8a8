/*
 * Ties commands to the project's undo history and lets several of them act as one step. A group
 * keeps a counted reference to each command and expects it to have run already: its own Do runs
 * none of them, while Undo and Redo pass through the list.
 */
#include "client/korbench/design/project_doc_cmd.h"

#include "client/korbench/project/project_doc.h"

IMPLEMENT_DYNAMIC(KcProjectDocCmd, KcDocCommand)

KcProjectDocCmd::KcProjectDocCmd(KcProjectDoc* document, UINT nameId, bool modifies)
    : KcDocCommand(document, nameId, modifies), m_project(document) {}

KcProjectDocCmd::KcProjectDocCmd(KcProjectDoc* document, const CString& name, bool modifies)
    : KcDocCommand(document, name, modifies), m_project(document) {}

bool KcProjectDocCmd::Do() {
  if (!KcDocCommand::Do()) return false;
  // Tested after the base Do, when it is settled whether the command can be undone.
  if (!IsUndoable() && m_project != nullptr) m_project->ClearUndoHistory();
  return true;
}

// ------------------------------------------------------- KcProjectDocCmdGroup

KcProjectDocCmdGroup::KcProjectDocCmdGroup(KcProjectDoc* document, UINT nameId)
    : KcProjectDocCmd(document, nameId, true) {}

KcProjectDocCmdGroup::~KcProjectDocCmdGroup() {
  for (KcProjectDocCmd* command : m_commands) command->Release();
}

void KcProjectDocCmdGroup::Add(KcProjectDocCmd* command) {
  if (command == nullptr) return;
  command->AddRef();
  m_commands.push_back(command);
  // The group is named after what it holds.
  if (m_commands.size() == 1 && GetName().IsEmpty()) SetName(command->GetName());
}

bool KcProjectDocCmdGroup::Do() {
  // Bypasses KcProjectDocCmd::Do, so the group itself does not clear the history.
  if (!KcDocCommand::Do()) return false;
  return EnableRedo();
}

bool KcProjectDocCmdGroup::Undo() {
  for (auto at = m_commands.rbegin(); at != m_commands.rend(); ++at)
    if (!(*at)->Undo()) return false;
  // The group's own state changes only once every member has been undone.
  return KcProjectDocCmd::Undo();
}

bool KcProjectDocCmdGroup::Redo() {
  for (KcProjectDocCmd* command : m_commands)
    if (!command->Redo()) return false;
  return KcProjectDocCmd::Redo();
}
