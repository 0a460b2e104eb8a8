/*
 * Carries out undo, redo and repeat for studio commands. A command records its progress in flag
 * bits, and BeginDo, MarkUndone and MarkRedone each refuse to act from the wrong state. The
 * manager holds references to commands in two lists with the newest at the tail: undo moves a
 * command to the redo list, redo moves it back, and adding a new one empties the redo list. A
 * KcUndoMgr decides which commands its searches accept.
 */
#include "client/korbench/design/command.h"

#include "client/korbench/design/undo_mgr.h"
#include "datapak/ui_utilities.h"
#include "platform/afx/docview/document.h"
#include "platform/afx/exceptions.h"
#include "platform/afx/module_state.h"
#include "platform/user/message_box.h"
#include "resources/korbenchres/resource.h"
#include "resources/sharedres/winext_services.h"

IMPLEMENT_DYNAMIC(KcCommand, CObject)
IMPLEMENT_DYNAMIC(KcAppCommand, KcCommand)
IMPLEMENT_DYNAMIC(KcWndCommand, KcCommand)
IMPLEMENT_DYNAMIC(KcDocCommand, KcCommand)

// ------------------------------------------------------------------ KcCommand

KcCommand::KcCommand(UINT nameId) {
  if (nameId != 0) m_name.LoadString(nameId);
}

KcCommand::KcCommand(const CString& name) : m_name(name) {}

ULONG KcCommand::Release() {
  // The count is kept in a local because the member is gone once the object has deleted itself.
  const ULONG count = --m_refCount;
  if (count == 0) delete this;
  return count;
}

void KcCommand::FormatMenuText(UINT formatId, CString& text) const {
  CString format;
  format.LoadString(formatId);
  text.Empty();
  // Room for the name and 32 more characters is reserved ahead of Format: 42 for a name of 10.
  // ReleaseBuffer(0) leaves the text empty again.
  text.GetBuffer(m_name.GetLength() + 32);
  text.ReleaseBuffer(0);
  text.Format(format, LPCTSTR(m_name));
}

void KcCommand::GetUndoText(CString& text) const { FormatMenuText(IDS_EDIT_UNDO_TEXT, text); }
void KcCommand::GetRedoText(CString& text) const { FormatMenuText(IDS_EDIT_REDO_TEXT, text); }
void KcCommand::GetRepeatText(CString& text) const { FormatMenuText(IDS_EDIT_REPEAT_TEXT, text); }

// This version always agrees. An answer of false makes BeginDo ask the user whether to go on
// without undo.
bool KcCommand::EnableUndo() {
  SetFlag(Undoable);
  return true;
}

bool KcCommand::EnableRedo() {
  SetFlag(Redoable);
  return true;
}

bool KcCommand::KeepNameState(WORD flag, const CString& name, CString& kept) {
  if ((m_flags & flag) == 0) {
    // The first name that is not empty wins, and later calls leave it alone. An empty name sets no
    // flag, so a later call can still supply one.
    kept = name;
    if (!kept.IsEmpty()) SetFlag(flag);
  }
  return (m_flags & flag) != 0;
}

bool KcCommand::BeginDo() {
  // Done stays set after an undo, so a command is begun only once and comes back through
  // MarkRedone.
  if ((m_flags & Done) != 0) return false;
  if ((m_flags & Undoable) == 0 && !EnableUndo()) {
    CString question;
    question.LoadString(IDS_UNDO_NOT_KEPT_GO_ON);
    if (KcUtils::KorMessageBox(question, AfxGetAppName(), MB_YESNO | MB_ICONQUESTION) != IDYES) return false;
  }
  SetFlag(Done);
  return true;
}

bool KcCommand::MarkUndone() {
  // The command must be done, undoable and not already undone. One the user let run without undo
  // lacks Undoable and is refused here.
  if ((m_flags & (Done | Undoable | Undone)) != (Done | Undoable)) return false;
  m_flags |= Undone;
  return true;
}

bool KcCommand::MarkRedone() {
  // Undone must be set this time, and it is the only bit cleared, which makes the command ready
  // for MarkUndone again.
  if ((m_flags & (Done | Undone | Redoable)) != (Done | Undone | Redoable)) return false;
  m_flags &= static_cast<WORD>(~Undone);
  return true;
}

// --------------------------------------------------------------- KcDocCommand

KcDocCommand::KcDocCommand(CDocument* document, UINT nameId, bool modifies)
    : KcCommand(nameId),
      m_savedModified(document != nullptr ? document->IsModified() : FALSE),
      m_modifies(modifies),
      m_document(document) {}

KcDocCommand::KcDocCommand(CDocument* document, const CString& name, bool modifies)
    : KcCommand(name),
      m_savedModified(document != nullptr ? document->IsModified() : FALSE),
      m_modifies(modifies),
      m_document(document) {}

bool KcDocCommand::Do() {
  if (!BeginDo()) return false;
  if (m_modifies && m_document != nullptr) m_document->SetModifiedFlag(TRUE);
  return true;
}

bool KcDocCommand::Undo() {
  if (!MarkUndone()) return false;
  // This restores the modified state read when the command was constructed, not when Do ran.
  if (m_modifies && m_document != nullptr) m_document->SetModifiedFlag(m_savedModified);
  return true;
}

bool KcDocCommand::Redo() {
  if (!MarkRedone()) return false;
  if (m_modifies && m_document != nullptr) m_document->SetModifiedFlag(TRUE);
  return true;
}

// --------------------------------------------------------------- KcCommandMgr

BEGIN_MESSAGE_MAP(KcCommandMgr, CCmdTarget)
END_MESSAGE_MAP()

KcCommandMgr::~KcCommandMgr() {
  m_undoList.RemoveAll();
  m_redoList.RemoveAll();
}

bool KcCommandMgr::AddCommand(KcCommand* command) {
  // A null command is the request to forget everything that could be undone or redone.
  if (command == nullptr) {
    m_undoList.RemoveAll();
    m_redoList.RemoveAll();
    return true;
  }
  m_redoList.RemoveAll();
  try {
    for (INT_PTR n = m_undoList.GetCount(); n > kMaxUndoCommands; --n) {
      // The oldest commands leave from the head. RemoveHead passes the list's reference to this
      // code, which has to release it.
      if (!m_undoList.IsEmpty()) m_undoList.RemoveHead()->Release();
    }
    m_undoList.AddTail(command);
  } catch (CMemoryException* e) {
    e->Delete();
    CString text;
    text.LoadString(IDS_INSUFFICIENT_MEMORY_CLOSE);
    KcUtils::KorMessageBox(text, AfxGetAppName(), MB_OK | MB_ICONEXCLAMATION);
    return false;
  }
  return true;
}

void KcCommandMgr::RemoveCommand(KcCommand* command) {
  // Remove takes out one entry at a time, so the loop runs until no further entry of the command
  // is found.
  while (m_undoList.Remove(command)) {
  }
  while (m_redoList.Remove(command)) {
  }
}

void KcCommandMgr::RemoveOwned(KcCommandDLP& list, const KcUndoMgr* manager) {
  for (POSITION position = list.GetHeadPosition(); position != nullptr;) {
    // GetNext moves on before the entry is removed, so the walk never continues from a deleted
    // position.
    const POSITION current = position;
    KcCommand* command = list.GetNext(position);
    if (!manager->IsOwnCommand(command)) continue;
    list.RemoveAt(current);
    command->Release();
  }
}

void KcCommandMgr::RemoveOwnerCommands(const KcUndoMgr* manager) {
  if (manager == nullptr) return;
  RemoveOwned(m_undoList, manager);
  RemoveOwned(m_redoList, manager);
}

bool KcCommandMgr::Undo(KcCommand* command) {
  if (command == nullptr || m_undoList.Find(command) == nullptr) return false;
  // Taking the command off the list can drop its last reference, so one is held here until the end
  // of the method.
  command->AddRef();
  m_undoList.Remove(command);
  const bool undone = command->Undo();
  // After a failed undo the command is in neither list and the remaining undo list is dropped as
  // well; the redo list stays.
  if (undone)
    m_redoList.AddTail(command);
  else
    m_undoList.RemoveAll();
  command->Release();
  return undone;
}

bool KcCommandMgr::Redo(KcCommand* command) {
  if (command == nullptr || m_redoList.Find(command) == nullptr) return false;
  command->AddRef();
  m_redoList.Remove(command);
  const bool redone = command->Redo();
  // A failed redo likewise drops the redo list, while the undo list keeps its commands. The
  // message needs the command's name, so it comes before the Release below.
  if (redone) {
    m_undoList.AddTail(command);
  } else {
    CString format;
    format.LoadString(IDS_COMMAND_CANNOT_BE_REDONE);
    CString text;
    text.Format(format, LPCTSTR(command->GetName()));
    KcUtils::KorMessageBox(text, AfxGetAppName(), MB_OK | MB_ICONEXCLAMATION);
    m_redoList.RemoveAll();
  }
  command->Release();
  return redone;
}

bool KcCommandMgr::Repeat(KcCommand* command) {
  if (command == nullptr || m_undoList.Find(command) == nullptr || !command->CanRepeat()) return false;
  KcCommand* repeat = command->CreateRepeatCommand();
  if (repeat == nullptr) return false;
  // A command undone before this one would be redone out of order after it.
  m_redoList.RemoveAll();
  m_undoList.AddTail(repeat);
  // The list holds its own reference by now, so the one from the creation is given up. Do is not
  // called on the new command here.
  repeat->Release();
  return true;
}

KcCommand* KcCommandMgr::FindNewestAccepted(const KcCommandDLP& list, const KcUndoMgr* manager) {
  // The walk starts at the tail, so the most recently added command the manager accepts is found
  // first.
  for (POSITION position = list.GetTailPosition(); position != nullptr;) {
    KcCommand* command = list.GetPrev(position);
    if (manager->AcceptsCommand(command)) return command;
  }
  return nullptr;
}

KcCommand* KcCommandMgr::FindUndoCommand(const KcUndoMgr* manager) const {
  KcCommand* command = FindNewestAccepted(m_undoList, manager);
  // When the newest accepted command is not available the answer is null. An older one is not
  // offered instead, since undoing it would skip the newer one.
  return command != nullptr && manager->IsCommandAvailable(command) ? command : nullptr;
}

KcCommand* KcCommandMgr::FindRedoCommand(const KcUndoMgr* manager) const {
  KcCommand* command = FindNewestAccepted(m_redoList, manager);
  return command != nullptr && manager->IsCommandAvailable(command) ? command : nullptr;
}

KcCommand* KcCommandMgr::FindRepeatCommand(const KcUndoMgr* manager) const {
  KcCommand* command = FindNewestAccepted(m_undoList, manager);
  // Repeat draws on the undo list too, but asks CanRepeat in place of the availability test.
  return command != nullptr && command->CanRepeat() ? command : nullptr;
}

namespace {

KcCommandMgr* g_installedManager = nullptr;

}  // namespace

KcCommandMgr* SetStudioCommandMgr(KcCommandMgr* manager) {
  // The pointer is only borrowed. The caller gets the previous one back so that it can reinstall
  // it, and null returns to the process-wide manager.
  KcCommandMgr* previous = g_installedManager;
  g_installedManager = manager;
  return previous;
}

KcCommandMgr* GetStudioCommandMgr() {
  if (g_installedManager != nullptr) return g_installedManager;
  // This fallback is made the first time it is needed with no manager installed, and later calls
  // return the same one.
  static KcCommandMgr processManager;
  return &processManager;
}
