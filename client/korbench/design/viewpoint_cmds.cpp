/*
 * Carries out a viewpoint's insertion, deletion, renaming and property editing as commands that
 * can be undone and redone. Each Do, Undo and Redo runs the inherited step first and stops if that
 * fails, then changes the scene or the viewpoint, switches the flag with FlagOn or FlagBack, and
 * only then broadcasts, so receivers see the finished change. The shared base holds a reference to
 * the viewpoint, which lets a removed one return as the same object. Insert and delete need
 * nothing more than that reference, while rename keeps two names and edit keeps two copies.
 */
#include "client/korbench/design/viewpoint_cmds.h"

#include "axl/world/viewpoint.h"
#include "client/korbench/design/update_hints.h"
#include "client/korbench/project/project_doc.h"
#include "resources/korbenchres/resource.h"

// ------------------------------------------------------------- KcViewpointCmd

KcViewpointCmd::KcViewpointCmd(KcDrawing* drawing, KcViewpoint* viewpoint, UINT nameId)
    : KcDrawingCmd(drawing->GetDocument(), drawing, nameId, false) {
  // A null viewpoint is allowed here: the insert command starts that way when it has yet to create
  // one.
  SetViewpoint(viewpoint);
  SaveFlagOfFlagDocument();
}

// Passing null drops the held reference without taking another.
KcViewpointCmd::~KcViewpointCmd() { SetViewpoint(nullptr); }

void KcViewpointCmd::SetViewpoint(KcViewpoint* viewpoint) {
  // The new reference is taken before the old one is dropped. If both are the same object and this
  // command holds its last reference, releasing first would destroy it before it is stored again.
  if (viewpoint != nullptr) viewpoint->AddRef();
  if (m_viewpoint != nullptr) m_viewpoint->Release();
  m_viewpoint = viewpoint;
}

void KcViewpointCmd::BroadcastInsertedOrDeleted(int hint) const {
  KcHintInsAxlViewpoint hintObject(GetProjectDoc(), GetDrawing(), m_viewpoint);
  BroadcastHint(hint, &hintObject);
}

void KcViewpointCmd::BroadcastEdited(const CString& previousName) const {
  KcHintEditViewpoint hintObject(previousName, GetProjectDoc(), GetDrawing(), m_viewpoint);
  BroadcastHint(HintViewpointEdited, &hintObject);
}

// ------------------------------------------------------- KcInsertViewpointCmd

KcInsertViewpointCmd::KcInsertViewpointCmd(KcDrawing* drawing, const CString& name, bool ask)
    : KcViewpointCmd(drawing, nullptr, IDS_CMD_INSERT_VIEWPOINT), m_name(name), m_ask(ask) {}

KcInsertViewpointCmd::KcInsertViewpointCmd(KcDrawing* drawing, KcViewpoint* viewpoint, bool ask)
    : KcViewpointCmd(drawing, viewpoint, IDS_CMD_INSERT_VIEWPOINT), m_ask(ask) {}

// A refusal by EditViewpoint or AddViewpoint returns before FlagOn and the broadcast, so no
// insertion is announced that did not happen.
bool KcInsertViewpointCmd::Do() {
  if (!KcProjectDocCmd::Do()) return false;
  if (GetViewpoint() == nullptr) {
    KcViewpoint* viewpoint = GetDrawing()->CreateViewpoint(m_name);
    if (viewpoint == nullptr) return false;
    SetViewpoint(viewpoint);
    // SetViewpoint has taken its own reference, so the one that came from CreateViewpoint is given
    // up here and the command is left with exactly one.
    viewpoint->Release();
  }
  if (m_ask && !GetDrawing()->EditViewpoint(GetViewpoint(), true)) return false;
  if (!GetDrawing()->AddViewpoint(GetViewpoint())) return false;
  FlagOn();
  BroadcastInsertedOrDeleted(HintViewpointsInserted);
  return EnableRedo();
}

// The command keeps its reference after the removal, so the hint can still carry the viewpoint and
// Redo can add the same object again.
bool KcInsertViewpointCmd::Undo() {
  if (!KcDocCommand::Undo()) return false;
  GetDrawing()->RemoveViewpoint(GetViewpoint());
  FlagBack();
  BroadcastInsertedOrDeleted(HintViewpointsDeleted);
  return true;
}

bool KcInsertViewpointCmd::Redo() {
  if (!KcDocCommand::Redo() || !GetDrawing()->AddViewpoint(GetViewpoint())) return false;
  FlagOn();
  BroadcastInsertedOrDeleted(HintViewpointsInserted);
  return true;
}

// The copy takes this viewpoint's name as its starting name and skips the dialog. It is returned
// with its Do already run; if that fails it is released and the result is null, as it is when this
// command has no viewpoint yet.
KcCommand* KcInsertViewpointCmd::CreateRepeatCommand() {
  if (GetViewpoint() == nullptr) return nullptr;
  auto* repeat = new KcInsertViewpointCmd(GetDrawing(), GetViewpoint()->GetName(), false);
  if (repeat->Do()) return repeat;
  repeat->Release();
  return nullptr;
}

// ------------------------------------------------------- KcDeleteViewpointCmd

KcDeleteViewpointCmd::KcDeleteViewpointCmd(KcDrawing* drawing, KcViewpoint* viewpoint)
    : KcViewpointCmd(drawing, viewpoint, IDS_CMD_DELETE_VIEWPOINT) {}

bool KcDeleteViewpointCmd::Do() {
  if (!KcProjectDocCmd::Do()) return false;
  GetDrawing()->RemoveViewpoint(GetViewpoint());
  FlagOn();
  BroadcastInsertedOrDeleted(HintViewpointsDeleted);
  return EnableRedo();
}

// Adding can be refused, and then the flag and the hint are both left out.
bool KcDeleteViewpointCmd::Undo() {
  if (!KcDocCommand::Undo() || !GetDrawing()->AddViewpoint(GetViewpoint())) return false;
  FlagBack();
  BroadcastInsertedOrDeleted(HintViewpointsInserted);
  return true;
}

bool KcDeleteViewpointCmd::Redo() {
  if (!KcDocCommand::Redo()) return false;
  GetDrawing()->RemoveViewpoint(GetViewpoint());
  FlagOn();
  BroadcastInsertedOrDeleted(HintViewpointsDeleted);
  return true;
}

// ------------------------------------------------------- KcRenameViewpointCmd

KcRenameViewpointCmd::KcRenameViewpointCmd(KcDrawing* drawing, KcViewpoint* viewpoint, const CString& newName)
    : KcViewpointCmd(drawing, viewpoint, IDS_CMD_RENAME_VIEWPOINT), m_newName(newName) {}

// The name is read at the moment of the call, so this must run before the rename and EnableRedo
// after it. Renaming "Plan" to "Side" keeps "Plan" in m_nameBefore and "Side" in m_nameAfter.
bool KcRenameViewpointCmd::EnableUndo() { return KeepNameState(Undoable, GetViewpoint()->GetName(), m_nameBefore); }

bool KcRenameViewpointCmd::EnableRedo() { return KeepNameState(Redoable, GetViewpoint()->GetName(), m_nameAfter); }

bool KcRenameViewpointCmd::Do() {
  if (!KcProjectDocCmd::Do()) return false;
  // The name is tested before anything changes, so a refused name leaves the viewpoint, the flag
  // and the receivers untouched.
  if (!GetDrawing()->IsViewpointNameFree(GetViewpoint(), m_newName, true)) return false;
  if (!GetDrawing()->RenameViewpoint(GetViewpoint(), m_newName)) return false;
  FlagOn();
  BroadcastEdited(m_nameBefore);
  return EnableRedo();
}

bool KcRenameViewpointCmd::Undo() {
  if (!KcDocCommand::Undo()) return false;
  GetDrawing()->RenameViewpoint(GetViewpoint(), m_nameBefore);
  FlagBack();
  // The name being replaced is now the newer one, so undoing "Plan" to "Side" announces "Side" as
  // the previous name.
  BroadcastEdited(m_nameAfter);
  return true;
}

bool KcRenameViewpointCmd::Redo() {
  if (!KcDocCommand::Redo()) return false;
  GetDrawing()->RenameViewpoint(GetViewpoint(), m_nameAfter);
  FlagOn();
  BroadcastEdited(m_nameBefore);
  return true;
}

// ----------------------------------------------- KcEditPropertiesViewpointCmd

KcEditPropertiesViewpointCmd::KcEditPropertiesViewpointCmd(KcDrawing* drawing, KcViewpoint* viewpoint)
    : KcViewpointCmd(drawing, viewpoint, IDS_CMD_EDIT_VIEWPOINT) {}

// Either copy may still be null if its state was never captured.
KcEditPropertiesViewpointCmd::~KcEditPropertiesViewpointCmd() {
  if (m_before != nullptr) m_before->Release();
  if (m_after != nullptr) m_after->Release();
}

// The copy is taken once. A later call finds m_before set and leaves it, so the state from before
// the edit cannot be overwritten by an edited one.
bool KcEditPropertiesViewpointCmd::EnableUndo() {
  if (!IsUndoable() && m_before == nullptr) {
    m_before = new KcViewpoint(*GetViewpoint());
    SetFlag(Undoable);
  }
  return IsUndoable();
}

// This has to run after the viewpoint has been edited, which is why Do calls it last.
bool KcEditPropertiesViewpointCmd::EnableRedo() {
  if ((GetFlags() & Redoable) == 0 && m_after == nullptr) {
    m_after = new KcViewpoint(*GetViewpoint());
    SetFlag(Redoable);
  }
  return (GetFlags() & Redoable) != 0;
}

bool KcEditPropertiesViewpointCmd::Do() {
  if (!KcProjectDocCmd::Do() || !GetDrawing()->EditViewpoint(GetViewpoint(), false)) return false;
  FlagOn();
  BroadcastEdited(m_before != nullptr ? m_before->GetName() : CString());
  return EnableRedo();
}

// The old state is copied into the existing object instead of swapping pointers, so other holders
// of the viewpoint keep the same object. Both m_before and m_after must have been captured by
// then.
bool KcEditPropertiesViewpointCmd::Undo() {
  if (!KcDocCommand::Undo() || !GetViewpoint()->Copy(*m_before)) return false;
  FlagBack();
  BroadcastEdited(m_after->GetName());
  return true;
}

bool KcEditPropertiesViewpointCmd::Redo() {
  if (!KcDocCommand::Redo() || !GetViewpoint()->Copy(*m_after)) return false;
  FlagOn();
  BroadcastEdited(m_before->GetName());
  return true;
}
