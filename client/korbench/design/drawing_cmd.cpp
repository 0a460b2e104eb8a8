/*
 * Carries out the adding, renaming and deleting of a project's scenes as commands that can be
 * undone. Do makes the change, broadcasts a hint and ends with EnableRedo; Undo and Redo let the
 * base class step first and then reverse or repeat the change on the same scene object. A scene
 * taken out of the project stays alive through the command's reference. The shared base also finds
 * the document that stores a scene, so that its modified flag can be set and put back.
 */
#include "client/korbench/design/drawing_cmd.h"

#include "client/korbench/design/update_hints.h"
#include "client/korbench/project/project_doc.h"
#include "client/korbench/scene/new_scene_dlg.h"
#include "client/korbench/shell/component_doc.h"
#include "client/korbench/shell/main_frame.h"
#include "client/korbench/shell/studio_dialogs.h"
#include "resources/korbenchres/resource.h"

IMPLEMENT_DYNAMIC(KcDrawingCmd, KcProjectDocCmd)

// --------------------------------------------------------------- KcDrawingCmd

KcDrawingCmd::KcDrawingCmd(KcProjectDoc* document, KcDrawing* drawing, UINT nameId, bool modifies)
    : KcProjectDocCmd(document, nameId, modifies) {
  SetDrawing(drawing);
}

KcDrawingCmd::~KcDrawingCmd() { SetDrawing(nullptr); }

// The new scene is referenced before the old one is released, so passing the scene already held
// cannot destroy it. Null just drops the reference, as the destructor does.
void KcDrawingCmd::SetDrawing(KcDrawing* drawing) {
  if (drawing != nullptr) drawing->AddRef();
  if (m_drawing != nullptr) m_drawing->Release();
  m_drawing = drawing;
}

CDocument* KcDrawingCmd::GetDocument() const {
  if (m_drawing == nullptr) return nullptr;
  if (m_drawing->GetComponentDoc() != nullptr) return m_drawing->GetComponentDoc();
  // A data set's template has no document of its own: it is stored with
  // the project scene that holds it.
  if (KcProjectDoc* project = GetProjectDoc())
    for (POSITION position = project->GetDrawings().GetHeadPosition(); position != nullptr;) {
      KcDrawing* scene = project->GetDrawings().GetNext(position);
      // The first other scene that contains this one decides. If none does, the result is null,
      // and callers have to test for it.
      if (scene != m_drawing && scene->ContainsDrawing(m_drawing, false)) return scene->GetComponentDoc();
    }
  return nullptr;
}

// The project stands in only when the command has no scene. A scene whose document cannot be found
// gives null, and the three flag methods below then do nothing.
CDocument* KcDrawingCmd::GetFlagDocument() const {
  return m_drawing != nullptr ? GetDocument() : static_cast<CDocument*>(GetProjectDoc());
}

// Has to run before FlagOn, because FlagBack restores whatever was saved here.
void KcDrawingCmd::SaveFlagOfFlagDocument() {
  if (CDocument* document = GetFlagDocument()) SetSavedModifiedFlag(document->IsModified());
}

void KcDrawingCmd::FlagOn() const {
  if (CDocument* document = GetFlagDocument()) document->SetModifiedFlag(TRUE);
}

void KcDrawingCmd::FlagBack() const {
  if (CDocument* document = GetFlagDocument()) document->SetModifiedFlag(GetSavedModifiedFlag());
}

void KcDrawingCmd::BroadcastHint(int hint, CObject* hintObject) const {
  if (KcProjectDoc* project = GetProjectDoc()) project->UpdateAllViewsAndFrames(nullptr, hint, hintObject);
}

// --------------------------------------------------------- KcInsertDrawingCmd

KcInsertDrawingCmd::KcInsertDrawingCmd(KcProjectDoc* document, const CString& proposedName, bool ask)
    : KcDrawingCmd(document, nullptr, IDS_CMD_NEW_SCENE, true), m_proposedName(proposedName), m_ask(ask) {}

KcInsertDrawingCmd::KcInsertDrawingCmd(KcProjectDoc* document, KcDrawing* drawing, bool ask)
    : KcDrawingCmd(document, drawing, IDS_CMD_NEW_SCENE, true), m_ask(ask) {}

bool KcInsertDrawingCmd::Do() {
  if (!KcProjectDocCmd::Do()) return false;
  KcProjectDoc* project = GetProjectDoc();
  // A command built without a scene makes one through the dialog; a command built with a scene
  // adds that one.
  const bool made = GetDrawing() == nullptr;
  if (made) {
    KcNewSceneDlg dialog(project);
    dialog.m_name = project->MakeUniqueDrawingName(m_proposedName);
    // Cancelling returns before anything is created or added, so there is nothing to take back.
    if (dialog.DoModal() != IDOK) return false;
    m_proposedName = dialog.m_name;
    KcDrawing* drawing = project->CreateDrawing(m_proposedName);
    SetDrawing(drawing);
    // SetDrawing has taken the command's own reference, so the one that came with the new scene is
    // given back.
    if (drawing != nullptr) drawing->Release();
  } else if (m_ask && !project->RenameDrawingDialog(GetDrawing(), true)) {
    return false;
  }
  // This also catches a scene that CreateDrawing could not make.
  if (GetDrawing() == nullptr || !project->AddDrawing(GetDrawing())) return false;
  // The hint takes the inserted scene second and the deleted one third, with null for the side
  // that does not apply. Undo therefore swaps the two.
  KcHintInsAxlDrawing hint(project, GetDrawing(), nullptr);
  BroadcastHint(HintDrawingsInsertedDeleted, &hint);
  // The designer draws on a new scene at once.
  if (made)
    if (KcMainFrame* main = GetStudioMainFrame()) main->OpenSceneFrame(project, GetDrawing(), nullptr, true);
  return EnableRedo();
}

bool KcInsertDrawingCmd::Undo() {
  if (!KcDocCommand::Undo()) return false;
  GetProjectDoc()->RemoveDrawing(GetDrawing());
  KcHintInsAxlDrawing hint(GetProjectDoc(), nullptr, GetDrawing());
  BroadcastHint(HintDrawingsInsertedDeleted, &hint);
  return true;
}

bool KcInsertDrawingCmd::Redo() {
  // Redo puts the same scene object back without a dialog and without opening a frame.
  if (!KcDocCommand::Redo() || !GetProjectDoc()->AddDrawing(GetDrawing())) return false;
  KcHintInsAxlDrawing hint(GetProjectDoc(), GetDrawing(), nullptr);
  BroadcastHint(HintDrawingsInsertedDeleted, &hint);
  return true;
}

// The command returned has already run, so the caller must not call Do again. If its dialog is
// cancelled or the scene cannot be added, the new command is released and the result is null.
KcCommand* KcInsertDrawingCmd::CreateRepeatCommand() {
  if (GetDrawing() == nullptr) return nullptr;
  auto* repeat = new KcInsertDrawingCmd(GetProjectDoc(), GetDrawing()->GetName(), false);
  if (repeat->Do()) return repeat;
  repeat->Release();
  return nullptr;
}

// --------------------------------------------------------- KcRenameDrawingCmd

KcRenameDrawingCmd::KcRenameDrawingCmd(KcDrawing* drawing, const CString& newName)
    : KcDrawingCmd(drawing->GetDocument(), drawing, IDS_CMD_RENAME_SCENE, true),
      m_newName(newName),
      m_componentModified(drawing->GetComponentDoc() != nullptr && drawing->GetComponentDoc()->IsModified()) {}

// The name kept is the one the scene has at this moment, so this must run before the rename.
// EnableRedo keeps the later name in the same way and is therefore the last step of Do.
bool KcRenameDrawingCmd::EnableUndo() {
  if (GetDrawing() == nullptr) return IsUndoable();
  return KeepNameState(Undoable, GetDrawing()->GetName(), m_nameBefore);
}

bool KcRenameDrawingCmd::EnableRedo() {
  if (GetDrawing() == nullptr) return (GetFlags() & Redoable) != 0;
  return KeepNameState(Redoable, GetDrawing()->GetName(), m_nameAfter);
}

bool KcRenameDrawingCmd::Do() {
  if (!KcProjectDocCmd::Do() || GetDrawing() == nullptr) return false;
  KcProjectDoc* project = GetProjectDoc();
  CString newName = m_newName;
  // A name from the dialog goes straight on to RenameNode; only one given to the constructor
  // passes through CheckDrawingName here.
  if (newName.IsEmpty()) {
    KcRenameDrawingDlg dialog(nullptr, GetDrawing());
    if (dialog.DoModal() != IDOK) return false;
    newName = dialog.m_name;
  } else if (!project->CheckDrawingName(GetDrawing(), newName, true)) {
    return false;
  }
  // Copied before the rename, because the hint has to tell the views the name they still show.
  const CString previousName = GetDrawing()->GetName();
  if (!project->RenameNode(GetDrawing(), newName)) return false;
  if (CDocument* component = GetDocument()) component->SetModifiedFlag(TRUE);
  KcHintRenameDrawing hint(previousName, GetDrawing());
  BroadcastHint(HintDrawingRenamed, &hint);
  return EnableRedo();
}

bool KcRenameDrawingCmd::Undo() {
  if (!KcDocCommand::Undo()) return false;
  GetProjectDoc()->RenameNode(GetDrawing(), m_nameBefore);
  // Puts back the flag read when the command was constructed, so a document that was unmodified
  // then becomes unmodified again.
  if (CDocument* component = GetDocument()) component->SetModifiedFlag(m_componentModified);
  // The hint carries the name being left. After a rename from A to B, undo passes B and redo
  // passes A.
  KcHintRenameDrawing hint(m_nameAfter, GetDrawing());
  BroadcastHint(HintDrawingRenamed, &hint);
  return true;
}

bool KcRenameDrawingCmd::Redo() {
  if (!KcDocCommand::Redo()) return false;
  GetProjectDoc()->RenameNode(GetDrawing(), m_nameAfter);
  if (CDocument* component = GetDocument()) component->SetModifiedFlag(TRUE);
  KcHintRenameDrawing hint(m_nameBefore, GetDrawing());
  BroadcastHint(HintDrawingRenamed, &hint);
  return true;
}

// --------------------------------------------------------- KcDeleteDrawingCmd

KcDeleteDrawingCmd::KcDeleteDrawingCmd(KcDrawing* drawing)
    : KcDrawingCmd(drawing->GetDocument(), drawing, IDS_CMD_DELETE_SCENE, true) {}

bool KcDeleteDrawingCmd::Do() {
  // If the project does not remove the scene, the command fails before any hint goes out.
  if (!KcProjectDocCmd::Do() || !GetProjectDoc()->RemoveDrawing(GetDrawing())) return false;
  KcHintInsAxlDrawing hint(GetProjectDoc(), nullptr, GetDrawing());
  BroadcastHint(HintDrawingsInsertedDeleted, &hint);
  return EnableRedo();
}

bool KcDeleteDrawingCmd::Undo() {
  // The command's reference has kept the removed scene, so the same object returns with its
  // contents.
  if (!KcDocCommand::Undo() || !GetProjectDoc()->AddDrawing(GetDrawing())) return false;
  KcHintInsAxlDrawing hint(GetProjectDoc(), GetDrawing(), nullptr);
  BroadcastHint(HintDrawingsInsertedDeleted, &hint);
  return true;
}

bool KcDeleteDrawingCmd::Redo() {
  if (!KcDocCommand::Redo() || !GetProjectDoc()->RemoveDrawing(GetDrawing())) return false;
  KcHintInsAxlDrawing hint(GetProjectDoc(), nullptr, GetDrawing());
  BroadcastHint(HintDrawingsInsertedDeleted, &hint);
  return true;
}
