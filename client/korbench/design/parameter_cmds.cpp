/*
 * Runs parameter changes as undoable commands that share one counted reference to the KcVariable
 * they work on. Each Do passes the base command's Do first, then changes the project, calls
 * FlagOn, broadcasts a hint and ends with EnableRedo. Undo and Redo make the change again through
 * the same project calls, except for property edits, which copy stored clones back into the
 * parameter. The flag and the hint come after the change, so a change that is refused returns
 * false before anything is announced.
 */
#include "client/korbench/design/parameter_cmds.h"

#include "client/korbench/design/update_hints.h"
#include "client/korbench/project/project_doc.h"
#include "gpk/props/variable.h"
#include "resources/korbenchres/resource.h"

// ------------------------------------------------------------- KcParameterCmd

KcParameterCmd::KcParameterCmd(KcProjectDoc* document, KcDrawing* drawing, KcVariable* parameter, UINT nameId)
    : KcDrawingCmd(document, drawing, nameId, false) {
  // The setter adds the command's own reference; a null parameter is accepted and leaves it to Do
  // to supply one. The flag is saved in the constructor so that it is the state from before
  // FlagOn.
  SetParameter(parameter);
  SaveFlagOfFlagDocument();
}

KcParameterCmd::~KcParameterCmd() { SetParameter(nullptr); }

// AddRef comes before Release so that setting the same pointer again cannot drop its last
// reference in between.
void KcParameterCmd::SetParameter(KcVariable* parameter) {
  if (parameter != nullptr) parameter->AddRef();
  if (m_parameter != nullptr) m_parameter->Release();
  m_parameter = parameter;
}

// The hint object lives on the stack, so receivers may use its address only until BroadcastHint
// returns.
void KcParameterCmd::BroadcastInsertedOrDeleted(int hint) const {
  KcHintInsAxlParameter hintObject(GetProjectDoc(), GetDrawing(), m_parameter);
  BroadcastHint(hint, &hintObject);
}

// The parameter already carries its new state here, so the caller has to supply the old name.
void KcParameterCmd::BroadcastEdited(const CString& previousName) const {
  KcHintEditParameter hintObject(GetProjectDoc(), GetDrawing(), m_parameter, previousName);
  BroadcastHint(HintParameterEdited, &hintObject);
}

// ------------------------------------------------------- KcInsertParameterCmd

KcInsertParameterCmd::KcInsertParameterCmd(KcProjectDoc* document, KcDrawing* drawing, const CString& name, bool ask)
    : KcParameterCmd(document, drawing, nullptr, IDS_CMD_INSERT_PARAMETER), m_name(name), m_ask(ask) {}

KcInsertParameterCmd::KcInsertParameterCmd(KcProjectDoc* document, KcVariable* parameter, KcDrawing* drawing,
                                           bool ask)
    : KcParameterCmd(document, drawing, parameter, IDS_CMD_INSERT_PARAMETER), m_ask(ask) {}

bool KcInsertParameterCmd::Do() {
  if (!KcProjectDocCmd::Do()) return false;
  KcProjectDoc* project = GetProjectDoc();
  // Only the constructor that takes a name arrives here without a parameter; a parameter passed in
  // is inserted as it is.
  if (GetParameter() == nullptr) {
    KcVariable* parameter = project->NewParameter(GetDrawing(), m_name);
    if (parameter == nullptr) return false;
    SetParameter(parameter);
    // SetParameter has added the command's own reference, so the one held by this function is
    // given back: a count of 1 goes to 2 and returns to 1.
    parameter->Release();
  }
  // Asking comes before AddParameter, so a refused edit leaves the project without the new
  // parameter.
  if (m_ask && !project->EditParameterProperties(GetDrawing(), GetParameter(), true)) return false;
  if (!project->AddParameter(GetDrawing(), GetParameter())) return false;
  FlagOn();
  BroadcastInsertedOrDeleted(HintParametersInserted);
  return EnableRedo();
}

bool KcInsertParameterCmd::Undo() {
  if (!KcDocCommand::Undo()) return false;
  // The command's reference keeps the removed parameter alive, and Redo puts the same object back
  // rather than a new one.
  GetProjectDoc()->RemoveParameter(GetDrawing(), GetParameter());
  FlagBack();
  BroadcastInsertedOrDeleted(HintParametersDeleted);
  return true;
}

bool KcInsertParameterCmd::Redo() {
  if (!KcDocCommand::Redo() || !GetProjectDoc()->AddParameter(GetDrawing(), GetParameter())) return false;
  FlagOn();
  BroadcastInsertedOrDeleted(HintParametersInserted);
  return true;
}

// Passes on the parameter's present name, not the object, so the repeat creates its own parameter
// and a rename made since the insertion counts. It asks nothing, and the command returned has
// already been done; one that fails is released here.
KcCommand* KcInsertParameterCmd::CreateRepeatCommand() {
  if (GetParameter() == nullptr) return nullptr;
  auto* repeat = new KcInsertParameterCmd(GetProjectDoc(), GetDrawing(), GetParameter()->GetName(), false);
  if (repeat->Do()) return repeat;
  repeat->Release();
  return nullptr;
}

// ------------------------------------------------------- KcDeleteParameterCmd

KcDeleteParameterCmd::KcDeleteParameterCmd(KcProjectDoc* document, KcDrawing* drawing, KcVariable* parameter)
    : KcParameterCmd(document, drawing, parameter, IDS_CMD_DELETE_PARAMETER) {}

bool KcDeleteParameterCmd::Do() {
  if (!KcProjectDocCmd::Do()) return false;
  // From here on the command's reference is what Undo relies on to put back the very same object,
  // with its properties intact.
  GetProjectDoc()->RemoveParameter(GetDrawing(), GetParameter());
  FlagOn();
  BroadcastInsertedOrDeleted(HintParametersDeleted);
  return EnableRedo();
}

bool KcDeleteParameterCmd::Undo() {
  if (!KcDocCommand::Undo() || !GetProjectDoc()->AddParameter(GetDrawing(), GetParameter())) return false;
  FlagBack();
  BroadcastInsertedOrDeleted(HintParametersInserted);
  return true;
}

bool KcDeleteParameterCmd::Redo() {
  if (!KcDocCommand::Redo()) return false;
  GetProjectDoc()->RemoveParameter(GetDrawing(), GetParameter());
  FlagOn();
  BroadcastInsertedOrDeleted(HintParametersDeleted);
  return true;
}

// ------------------------------------------------------- KcRenameParameterCmd

KcRenameParameterCmd::KcRenameParameterCmd(KcProjectDoc* document, KcDrawing* drawing, KcVariable* parameter,
                                           const CString& newName)
    : KcParameterCmd(document, drawing, parameter, IDS_CMD_RENAME_PARAMETER), m_newName(newName) {}

// Records the parameter's current name, so it has to run before RenameParameter; Undo and the
// hints of Do and Redo take the old name from here.
bool KcRenameParameterCmd::EnableUndo() { return KeepNameState(Undoable, GetParameter()->GetName(), m_nameBefore); }

// Do calls this last, when the parameter already has its new name.
bool KcRenameParameterCmd::EnableRedo() { return KeepNameState(Redoable, GetParameter()->GetName(), m_nameAfter); }

bool KcRenameParameterCmd::Do() {
  if (!KcProjectDocCmd::Do()) return false;
  KcProjectDoc* project = GetProjectDoc();
  if (!project->CheckParameterName(GetDrawing(), GetParameter(), m_newName, true)) return false;
  if (!project->RenameParameter(GetDrawing(), GetParameter(), m_newName)) return false;
  FlagOn();
  BroadcastEdited(m_nameBefore);
  return EnableRedo();
}

bool KcRenameParameterCmd::Undo() {
  if (!KcDocCommand::Undo()) return false;
  GetProjectDoc()->RenameParameter(GetDrawing(), GetParameter(), m_nameBefore);
  FlagBack();
  // The previous name is the one that the receivers still know. For a rename from A to B, Do
  // announces A, Undo announces B and Redo announces A again.
  BroadcastEdited(m_nameAfter);
  return true;
}

bool KcRenameParameterCmd::Redo() {
  if (!KcDocCommand::Redo()) return false;
  GetProjectDoc()->RenameParameter(GetDrawing(), GetParameter(), m_nameAfter);
  FlagOn();
  BroadcastEdited(m_nameBefore);
  return true;
}

// ----------------------------------------------- KcEditPropertiesParameterCmd

KcEditPropertiesParameterCmd::KcEditPropertiesParameterCmd(KcProjectDoc* document, KcDrawing* drawing,
                                                           KcVariable* parameter)
    : KcParameterCmd(document, drawing, parameter, IDS_CMD_EDIT_PARAMETER) {}

KcEditPropertiesParameterCmd::~KcEditPropertiesParameterCmd() {
  if (m_before != nullptr) m_before->Release();
  if (m_after != nullptr) m_after->Release();
}

// Clones the parameter once, while it is still unedited; a later call leaves the copy alone.
// Undoable is set only together with a copy, so a failed clone makes this return false.
bool KcEditPropertiesParameterCmd::EnableUndo() {
  if (!IsUndoable() && m_before == nullptr) {
    m_before = GetParameter()->Clone();
    if (m_before != nullptr) SetFlag(Undoable);
  }
  return IsUndoable();
}

// The counterpart for the edited state: it must not run before the edit, or Redo would bring back
// the old properties.
bool KcEditPropertiesParameterCmd::EnableRedo() {
  if ((GetFlags() & Redoable) == 0 && m_after == nullptr) {
    m_after = GetParameter()->Clone();
    if (m_after != nullptr) SetFlag(Redoable);
  }
  return (GetFlags() & Redoable) != 0;
}

bool KcEditPropertiesParameterCmd::Do() {
  if (!KcProjectDocCmd::Do()) return false;
  if (!GetProjectDoc()->EditParameterProperties(GetDrawing(), GetParameter(), false)) return false;
  FlagOn();
  // The edit changes the parameter in place, so without a copy the old name is gone and the hint
  // carries an empty one.
  BroadcastEdited(m_before != nullptr ? m_before->GetName() : CString());
  return EnableRedo();
}

bool KcEditPropertiesParameterCmd::Undo() {
  // The stored state is written into the existing object, so pointers to the parameter held
  // elsewhere stay valid.
  if (!KcDocCommand::Undo() || !GetParameter()->Copy(*m_before)) return false;
  FlagBack();
  BroadcastEdited(m_after->GetName());
  return true;
}

bool KcEditPropertiesParameterCmd::Redo() {
  if (!KcDocCommand::Redo() || !GetParameter()->Copy(*m_after)) return false;
  FlagOn();
  BroadcastEdited(m_before->GetName());
  return true;
}
