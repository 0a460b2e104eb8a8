/*
 * Connects the Edit menu's undo and redo to the studio's shared command manager, which is handed
 * this object to look up commands. The derived managers differ in the tests they supply:
 * AcceptsCommand draws the wider circle and IsOwnCommand, where overridden here, the commands tied
 * to the manager's own application, document or window. The scene manager adds a reference-counted
 * drawing and narrows its document's commands to those that touch that scene.
 */
#include "client/korbench/design/undo_mgr.h"

#include "client/korbench/design/command.h"
#include "client/korbench/design/drawing_cmd.h"
#include "client/korbench/project/project_doc.h"
#include "client/korbench/scene/drawing.h"
#include "platform/afx/docview/command_ids.h"
#include "platform/afx/frames/frame_wnd.h"
#include "resources/korbenchres/resource.h"

// ------------------------------------------------------------------ KcUndoMgr

BEGIN_MESSAGE_MAP(KcUndoMgr, CCmdTarget)
ON_COMMAND(ID_EDIT_UNDO, OnEditUndo)
ON_UPDATE_COMMAND_UI(ID_EDIT_UNDO, OnUpdateEditUndo)
ON_COMMAND(ID_EDIT_REDO, OnEditRedo)
ON_UPDATE_COMMAND_UI(ID_EDIT_REDO, OnUpdateEditRedo)
END_MESSAGE_MAP()

bool KcUndoMgr::AddCommand(KcCommand* command) {
  // A command that cannot be undone is not recorded; it clears this owner's commands instead, as
  // earlier steps cannot be undone across it. Null is passed on to the shared manager.
  if (command == nullptr || command->IsUndoable()) return GetStudioCommandMgr()->AddCommand(command);
  FlushCommands();
  return true;
}

void KcUndoMgr::FlushCommands() { GetStudioCommandMgr()->RemoveOwnerCommands(this); }

void KcUndoMgr::RemoveCommand(KcCommand* command) { GetStudioCommandMgr()->RemoveCommand(command); }

void KcUndoMgr::OnEditUndo() {
  KcCommandMgr* manager = GetStudioCommandMgr();
  if (KcCommand* command = manager->FindUndoCommand(this)) manager->Undo(command);
}

// The item gets its text in both cases, so a disabled entry says that nothing can be undone.
void KcUndoMgr::OnUpdateEditUndo(CCmdUI* pCmdUI) {
  CString text;
  if (KcCommand* command = GetStudioCommandMgr()->FindUndoCommand(this)) {
    command->GetUndoText(text);
    pCmdUI->SetText(text);
    pCmdUI->Enable(TRUE);
    return;
  }
  text.LoadString(IDS_EDIT_CANNOT_UNDO);
  pCmdUI->SetText(text);
  pCmdUI->Enable(FALSE);
}

// Redo comes before repeat: a command is repeated only when none is left to redo.
void KcUndoMgr::OnEditRedo() {
  KcCommandMgr* manager = GetStudioCommandMgr();
  if (KcCommand* command = manager->FindRedoCommand(this))
    manager->Redo(command);
  else if (KcCommand* repeat = manager->FindRepeatCommand(this))
    manager->Repeat(repeat);
}

// Looks up in the same order as OnEditRedo, so the text names the command that a click would run.
void KcUndoMgr::OnUpdateEditRedo(CCmdUI* pCmdUI) {
  KcCommandMgr* manager = GetStudioCommandMgr();
  CString text;
  if (KcCommand* command = manager->FindRedoCommand(this)) {
    command->GetRedoText(text);
  } else if (KcCommand* repeat = manager->FindRepeatCommand(this)) {
    repeat->GetRepeatText(text);
  } else {
    text.LoadString(IDS_EDIT_CANNOT_REPEAT);
    pCmdUI->SetText(text);
    pCmdUI->Enable(FALSE);
    return;
  }
  pCmdUI->SetText(text);
  pCmdUI->Enable(TRUE);
}

// --------------------------------------------------------------- KcAppUndoMgr

bool KcAppUndoMgr::AcceptsCommand(KcCommand* command) const { return command->IsAppCommand(); }

bool KcAppUndoMgr::IsOwnCommand(KcCommand* command) const { return command->IsAppCommand(); }

// --------------------------------------------------------------- KcDocUndoMgr

bool KcDocUndoMgr::IsCommandOfDocument(KcCommand* command) const {
  // The kind test must come first, as it is what makes the static_cast valid.
  return command->IsDocCommand() && static_cast<KcDocCommand*>(command)->GetCommandDocument() == m_document;
}

// Application commands are accepted here, yet IsOwnCommand leaves them out.
bool KcDocUndoMgr::AcceptsCommand(KcCommand* command) const {
  return command->IsAppCommand() || IsCommandOfDocument(command);
}

bool KcDocUndoMgr::IsOwnCommand(KcCommand* command) const { return IsCommandOfDocument(command); }

// --------------------------------------------------------------- KcWndUndoMgr

CFrameWnd* KcWndUndoMgr::GetOwnerFrame() const {
  if (m_window == nullptr) return nullptr;
  if (m_window->IsKindOf(RUNTIME_CLASS(CFrameWnd))) return static_cast<CFrameWnd*>(m_window);
  // AfxGetParentFrame climbs the window's parents, so it needs a live window handle.
  if (!::IsWindow(m_window->GetSafeHwnd())) return nullptr;
  return AfxGetParentFrame(m_window);
}

bool KcWndUndoMgr::AcceptsCommand(KcCommand* command) const {
  if (command->IsAppCommand()) return true;
  // The null test keeps a command without an owner window from matching a manager without a
  // window.
  if (command->IsWndCommand()) return m_window != nullptr && static_cast<KcWndCommand*>(command)->GetOwnerWindow() == m_window;
  if (!command->IsDocCommand()) return false;
  CFrameWnd* frame = GetOwnerFrame();
  // Compares with the document active in the frame at this moment, so the answer can change as the
  // user switches documents.
  return frame != nullptr && static_cast<KcDocCommand*>(command)->GetCommandDocument() == frame->GetActiveDocument();
}

bool KcWndUndoMgr::IsOwnCommand(KcCommand* command) const {
  return command->IsWndCommand() && static_cast<KcWndCommand*>(command)->GetOwnerWindow() == m_window;
}

// ------------------------------------------------------------- KcSceneUndoMgr

KcSceneUndoMgr::~KcSceneUndoMgr() {
  if (m_drawing != nullptr) m_drawing->Release();
}

void KcSceneUndoMgr::SetDrawing(KcDrawing* drawing) {
  // AddRef precedes Release so that setting the same drawing again cannot drop its last reference.
  if (drawing != nullptr) drawing->AddRef();
  if (m_drawing != nullptr) m_drawing->Release();
  m_drawing = drawing;
  SetDocument(drawing != nullptr ? drawing->GetDocument() : nullptr);
}

bool KcSceneUndoMgr::AcceptsCommand(KcCommand* command) const {
  if (command->IsAppCommand()) return true;
  if (!IsCommandOfDocument(command)) return false;
  const auto* projectCommand = dynamic_cast<const KcProjectDocCmd*>(command);
  if (projectCommand == nullptr) return false;
  // Of the move commands only kind 5 goes on to the tests below.
  if (projectCommand->IsMoveCmd() && projectCommand->GetKind() != 5) return false;
  if (projectCommand->IsInsertDeleteCmd()) return true;
  if (!projectCommand->IsDrawingCmd()) return false;
  // A group is a drawing command when its first command is; that command
  // names the scene.
  const KcProjectDocCmd* sceneCommand = projectCommand;
  if (const auto* group = dynamic_cast<const KcProjectDocCmdGroup*>(projectCommand)) sceneCommand = group->GetFirst();
  const auto* drawingCommand = dynamic_cast<const KcDrawingCmd*>(sceneCommand);
  KcDrawing* scene = drawingCommand != nullptr ? drawingCommand->GetDrawing() : nullptr;
  // A drawing command that names no scene cannot be narrowed further and is accepted for the whole
  // document.
  if (scene == nullptr) return true;
  // Containment counts in both directions: a change in a scene nested in this one, or in one
  // around it, is accepted too.
  return m_drawing != nullptr && (scene->ContainsDrawing(m_drawing, false) || m_drawing->ContainsDrawing(scene, false));
}

bool KcSceneUndoMgr::IsCommandAvailable(KcCommand* command) const {
  const auto* projectCommand = dynamic_cast<const KcProjectDocCmd*>(command);
  if (projectCommand == nullptr || !projectCommand->IsDrawingCmd() || projectCommand->IsInsertDeleteCmd()) return true;
  const int kind = projectCommand->GetKind();
  // Only drawing commands that neither insert nor delete get this far. Kind 4, which KcShapeCmd
  // returns, is available; kind 2 is not.
  return kind == 0 || kind == 1 || kind == 4 || kind == 5;
}
