/*
 * Carries out, undoes and redoes changes to the levels of a drawing and to the bounds between
 * them. KcLODCmd handles the document flag and the held level, KcLODTransitionsCmd adds copies of
 * the bounds from before and after the change, and KcEditLODListCmd adds the neighbours that fix a
 * level's position. EnableUndo has to run while the drawing is still unchanged, and EnableRedo
 * once the change is complete, since each copies the state it finds. For inserted and deleted
 * levels, Undo and Redo move the level first and then put the stored bounds back.
 */
#include "client/korbench/design/lod_cmds.h"

#include "axl/functions/number_functions.h"
#include "client/korbench/design/lod_editor_dlg.h"
#include "client/korbench/design/update_hints.h"
#include "client/korbench/project/project_doc.h"
#include "datapak/ui_utilities.h"
#include "platform/afx/module_state.h"
#include "platform/afx/win_thread.h"
#include "platform/user/message_box.h"
#include "resources/korbenchres/resource.h"

IMPLEMENT_DYNAMIC(KcLODCmd, KcDrawingCmd)

// ------------------------------------------------------------------ KcLODCmd

KcLODCmd::KcLODCmd(KcProjectDoc* document, KcDrawing* drawing, KcDrawingLevel* level, UINT nameId)
    : KcDrawingCmd(document, drawing, nameId, false) {
  SetLevel(level);
  // Saved at construction, before the command changes anything, so that FlagBack has the earlier
  // flag to return to.
  SaveFlagOfFlagDocument();
}

KcLODCmd::KcLODCmd(KcProjectDoc* document, KcDrawing* drawing, KcDrawingLevel* level, const CString& name)
    : KcLODCmd(document, drawing, level, 0U) {
  SetName(name);
}

KcLODCmd::~KcLODCmd() { SetLevel(nullptr); }

void KcLODCmd::SetLevel(KcDrawingLevel* level) {
  // The new level is referenced before the old one is released. Setting the level already held
  // then goes from, say, one reference to two and back to one; the other order would drop to zero
  // and destroy it.
  if (level != nullptr) level->AddRef();
  if (m_level != nullptr) m_level->Release();
  m_level = level;
}

bool KcLODCmd::Do() {
  if (!KcProjectDocCmd::Do()) return false;
  FlagOn();
  return true;
}

bool KcLODCmd::Undo() {
  // The call goes straight to KcDocCommand, not to KcDrawingCmd, and the flag is handled here by
  // FlagBack, and by FlagOn in Redo.
  if (!KcDocCommand::Undo()) return false;
  FlagBack();
  return true;
}

bool KcLODCmd::Redo() {
  if (!KcDocCommand::Redo()) return false;
  FlagOn();
  return true;
}

// --------------------------------------------------------------- KcLODBounds

KcLODBounds::~KcLODBounds() { Clear(); }

void KcLODBounds::Clear() {
  delete m_firstBound;
  delete m_selector;
  if (m_transitions != nullptr) {
    // Deleting the list object does not replace DeleteAll, which empties the list of its functions
    // first.
    m_transitions->DeleteAll();
    delete m_transitions;
  }
  m_firstBound = nullptr;
  m_selector = nullptr;
  m_transitions = nullptr;
}

void KcLODBounds::Take(const KcDrawing* drawing) {
  Clear();
  m_firstBound = drawing->GetTopBound() != nullptr ? drawing->GetTopBound()->Clone() : nullptr;
  m_selector = drawing->GetDownToBound() != nullptr ? drawing->GetDownToBound()->Clone() : nullptr;
  // The transitions are copied last, and IsTaken looks at them alone, so bounds count as taken
  // only when the whole copy succeeded. If this copy is null, the exception leaves IsTaken false
  // and the next Clear frees the other two.
  m_transitions = drawing->GetTransitions().Clone();
  if (m_transitions == nullptr) AfxThrowMemoryException();
}

void KcLODBounds::Give(KcDrawing* drawing) const {
  // Without a copy the drawing is left as it is; a null selector inside a taken copy, by contrast,
  // is passed on and clears the drawing's selector.
  if (!IsTaken()) return;
  // The drawing gets clones and the held bounds stay here, so the same command can be undone and
  // redone repeatedly.
  drawing->SetTopBound(m_firstBound != nullptr ? m_firstBound->Clone() : nullptr);
  drawing->SetDownToBound(m_selector != nullptr ? m_selector->Clone() : nullptr);
  KcNftnDLP* copy = m_transitions->Clone();
  if (copy == nullptr) AfxThrowMemoryException();
  drawing->SetTransitions(copy);
  // Only the list object goes, without the DeleteAll that Clear uses, so the functions in it are
  // not destroyed here.
  delete copy;
}

// ------------------------------------------------------- KcLODTransitionsCmd

bool KcLODTransitionsCmd::EnableUndo() {
  // The copy is taken on the first call only. A later call, made after the change, would otherwise
  // overwrite the earlier bounds with the new ones.
  if (!IsUndoable() && GetDrawing() != nullptr) m_before.Take(GetDrawing());
  SetFlag(Undoable);
  return true;
}

bool KcLODTransitionsCmd::EnableRedo() {
  if ((GetFlags() & Redoable) == 0 && GetDrawing() != nullptr) m_after.Take(GetDrawing());
  SetFlag(Redoable);
  return true;
}

bool KcLODTransitionsCmd::Undo() {
  if (!KcLODCmd::Undo() || GetDrawing() == nullptr) return false;
  m_before.Give(GetDrawing());
  // The compiled method was made while other bounds were in force, so it is dropped after they are
  // exchanged.
  GetDrawing()->ReleaseCompiledMethod();
  return true;
}

bool KcLODTransitionsCmd::Redo() {
  if (!KcLODCmd::Redo() || GetDrawing() == nullptr) return false;
  m_after.Give(GetDrawing());
  GetDrawing()->ReleaseCompiledMethod();
  return true;
}

// --------------------------------------------------- KcEditLODTransitionsCmd

KcEditLODTransitionsCmd::KcEditLODTransitionsCmd(KcProjectDoc* document, KcDrawing* drawing, bool showEditor)
    : KcLODTransitionsCmd(document, drawing, nullptr, IDS_CMD_EDIT_LOD_TRANSITIONS), m_showEditor(showEditor) {}

bool KcEditLODTransitionsCmd::Do() {
  if (!KcLODTransitionsCmd::Do() || GetDrawing() == nullptr) return false;
  if (m_showEditor) {
    KcLodEditorDlg editor(GetDrawing(), 0, AfxGetMainWnd());
    if (editor.DoModal() != IDOK) return false;
  }
  // The editor works on the drawing itself, so the bounds to redo are copied after it has closed
  // with OK.
  return EnableRedo();
}

// ---------------------------------------------------------- KcEditLODListCmd

KcEditLODListCmd::~KcEditLODListCmd() {
  Hold(m_nextBefore, nullptr);
  Hold(m_nextAfter, nullptr);
}

void KcEditLODListCmd::Hold(KcDrawingLevel*& held, KcDrawingLevel* level) {
  if (level != nullptr) level->AddRef();
  if (held != nullptr) held->Release();
  held = level;
}

KcDrawingLevel* KcEditLODListCmd::GetNextLevel() const {
  if (GetLevel() == nullptr || GetDrawing() == nullptr) return nullptr;
  // The loop stops before the last level, which has no successor. With levels A, B and C, i takes
  // 0 and 1: B at index 1 gives C, while C is never matched and gives null.
  for (int i = 0; i + 1 < GetDrawing()->GetLevelCount(); ++i) {
    if (GetDrawing()->GetLevelAt(i) != GetLevel()) continue;
    KcDrawingLevel* next = GetDrawing()->GetLevelAt(i + 1);
    next->AddRef();
    return next;
  }
  return nullptr;
}

bool KcEditLODListCmd::EnableUndo() {
  // Read before the base call, which sets the flag; read afterwards it would always be true and
  // the neighbour would never be stored.
  const bool wasUndoable = IsUndoable();
  KcLODTransitionsCmd::EnableUndo();
  if (!wasUndoable) {
    KcDrawingLevel* next = GetNextLevel();
    Hold(m_nextBefore, next);
    // Hold took its own reference, so the one that came from GetNextLevel is given back.
    if (next != nullptr) next->Release();
  }
  return true;
}

bool KcEditLODListCmd::EnableRedo() {
  const bool wasRedoable = (GetFlags() & Redoable) != 0;
  KcLODTransitionsCmd::EnableRedo();
  if (!wasRedoable) {
    // After an insertion this finds the level behind the new one; after a deletion the command's
    // level is no longer in the drawing and the result is null.
    KcDrawingLevel* next = GetNextLevel();
    Hold(m_nextAfter, next);
    if (next != nullptr) next->Release();
  }
  return true;
}

bool KcEditLODListCmd::RemoveLevel(KcDrawingLevel* nextLevel) {
  KcDrawing* drawing = GetDrawing();
  KcDrawingLevel* shown = nextLevel != nullptr ? nextLevel : drawing->GetLevelAt(drawing->GetLevelCount() - 1);
  KcHintPreDeleteLayout preDelete(drawing, GetLevel(), shown);
  // This hint goes out while the level is still in the drawing, the second one when it has left.
  // The command's reference keeps the level valid for the second.
  BroadcastHint(HintLevelDeleting, &preDelete);
  if (!GetProjectDoc()->RemoveLevel(drawing, GetLevel())) return false;
  KcHintInsAxlLayout deleted(drawing, nullptr, GetLevel());
  BroadcastHint(HintLevelsInsertedDeleted, &deleted);
  return true;
}

bool KcEditLODListCmd::ReinsertLevel(KcDrawingLevel* nextLevel) {
  if (!GetProjectDoc()->InsertLevel(GetDrawing(), GetLevel(), nextLevel)) return false;
  KcHintInsAxlLayout inserted(GetDrawing(), GetLevel(), nullptr);
  BroadcastHint(HintLevelsInsertedDeleted, &inserted);
  return true;
}

// ------------------------------------------------------------ KcInsertLODCmd

KcInsertLODCmd::KcInsertLODCmd(KcProjectDoc* document, KcDrawing* drawing, KcDrawingLevel* level,
                               KcDrawingLevel* insertBefore, bool ask)
    : KcEditLODListCmd(document, drawing, level, IDS_CMD_INSERT_LOD), m_ask(ask) {
  // The position is held as a level rather than an index, and Redo needs it again, so it must stay
  // alive as long as the command.
  if (insertBefore != nullptr) insertBefore->AddRef();
  m_insertBefore = insertBefore;
  if (level != nullptr) {
    level->SetDocument(document);
    level->SetOwner(drawing);
  }
}

KcInsertLODCmd::~KcInsertLODCmd() {
  if (m_insertBefore != nullptr) m_insertBefore->Release();
}

bool KcInsertLODCmd::Do() {
  if (!KcEditLODListCmd::Do() || GetDrawing() == nullptr) return false;
  KcProjectDoc* project = GetProjectDoc();
  if (GetLevel() != nullptr) {
    if (!project->InsertLevel(GetDrawing(), GetLevel(), m_insertBefore)) return false;
  } else {
    bool copy = true;
    if (m_ask) {
      CString question;
      question.LoadString(IDS_LOD_START_WITH_PREVIOUS);
      const int answer = KcUtils::KorMessageBox(question, AfxGetAppName(), MB_YESNOCANCEL | MB_ICONQUESTION);
      if (answer == IDCANCEL) return false;
      // Yes copies the previous level, No starts without a copy and Cancel has already left.
      // Without the question, copy keeps its initial true.
      copy = answer != IDNO;
    }
    // No level made (the project showed why): nothing happened and nothing
    // is recorded.
    KcDrawingLevel* level = project->NewLevel(GetDrawing(), copy);
    if (level == nullptr) return false;
    // The command takes its reference before the move below, where the level is for a moment out
    // of the drawing.
    SetLevel(level);
    // A new level asked for in front of another moves there, with the bound
    // a pasted level would get.
    if (m_insertBefore != nullptr && GetDrawing()->ContainsLevel(m_insertBefore, false)) {
      KcDrawing* drawing = GetDrawing();
      project->RemoveLevel(drawing, level);
      double bound = 0;
      // Asked for after the new level has been taken off the end, so the bound is worked out from
      // the list without it.
      drawing->GetPasteBoundaries(m_insertBefore, 1, &bound);
      project->InsertLevel(drawing, level, m_insertBefore);
      // Only a constant transition can take the number; a transition of another kind keeps what
      // the insertion gave it.
      if (auto* transition = dynamic_cast<KcNftnConstant*>(drawing->GetTransitionOfLevel(level)))
        transition->SetValue(bound);
    }
  }
  FlagOn();
  KcHintInsAxlLayout inserted(GetDrawing(), GetLevel(), nullptr);
  BroadcastHint(HintLevelsInsertedDeleted, &inserted);
  return EnableRedo();
}

// The level moves first: a scene drops and adds a transition with a level,
// and the bounds that follow put the whole list back as it was.
bool KcInsertLODCmd::Undo() {
  if (!KcLODCmd::Undo() || GetDrawing() == nullptr) return false;
  // The level to show is the one that followed the new level once it was in place, which
  // EnableRedo stored.
  if (!RemoveLevel(m_nextAfter)) return false;
  m_before.Give(GetDrawing());
  return true;
}

bool KcInsertLODCmd::Redo() {
  if (!KcLODCmd::Redo() || GetDrawing() == nullptr) return false;
  // A null m_insertBefore puts the level back at the end, where Do had appended it.
  if (!ReinsertLevel(m_insertBefore)) return false;
  m_after.Give(GetDrawing());
  return true;
}

KcCommand* KcInsertLODCmd::CreateRepeatCommand() {
  // Passing no level makes Do create a new one, in front of the same m_insertBefore if the drawing
  // still contains it. With A, B and a first insertion N before B, the list is A, N, B, and the
  // repeat gives A, N, M, B. The command returned has already been carried out.
  auto* repeat = new KcInsertLODCmd(GetProjectDoc(), GetDrawing(), nullptr, m_insertBefore, false);
  if (repeat->Do()) return repeat;
  repeat->Release();
  return nullptr;
}

// ------------------------------------------------------------ KcDeleteLODCmd

KcDeleteLODCmd::KcDeleteLODCmd(KcProjectDoc* document, KcDrawing* drawing, KcDrawingLevel* level)
    : KcEditLODListCmd(document, drawing, level, IDS_CMD_DELETE_LOD) {}

bool KcDeleteLODCmd::Do() {
  // A scene keeps its last level.
  if (GetDrawing() == nullptr || GetLevel() == nullptr || GetDrawing()->GetLevelCount() < 2) return false;
  // m_nextBefore must have been stored while the level was in the drawing. Deleting B from A, B, C
  // stores C, and undo puts B in front of C; a null neighbour means the end of the list.
  if (!KcEditLODListCmd::Do() || !RemoveLevel(m_nextBefore)) return false;
  FlagOn();
  return EnableRedo();
}

bool KcDeleteLODCmd::Undo() {
  if (!KcLODCmd::Undo() || GetDrawing() == nullptr) return false;
  if (!ReinsertLevel(m_nextBefore)) return false;
  m_before.Give(GetDrawing());
  return true;
}

bool KcDeleteLODCmd::Redo() {
  if (!KcLODCmd::Redo() || GetDrawing() == nullptr) return false;
  // Uses m_nextBefore again, since m_nextAfter was looked up when the level was already gone.
  if (!RemoveLevel(m_nextBefore)) return false;
  m_after.Give(GetDrawing());
  return true;
}
