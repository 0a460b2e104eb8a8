/*
 * Restores an edited level from snapshots instead of reversing the edit step by step. The flags
 * Undoable and Redoable tell which snapshot exists; the derived command clones its nodes first and
 * then calls the base, which reads the scroll ranges and sets the flag. Undo and Redo nest the
 * same way: document step, ranges, node contents, broadcast. The live nodes remain the same
 * objects throughout, and only their contents are replaced.
 */
#include "client/korbench/design/scene_edit_cmds.h"

#include "client/korbench/design/design_view.h"
#include "client/korbench/design/update_hints.h"
#include "client/korbench/project/project_doc.h"
#include "client/korbench/scene/drawing.h"
#include "client/korbench/scene/drawing_level.h"
#include "platform/afx/exceptions.h"
#include "winext/views/canvas_view.h"

// ---------------------------------------------------------- KcEditSceneCmd

KcEditSceneCmd::KcEditSceneCmd(KcProjectDoc* document, KcDrawing* drawing, KcDrawingLevel* level, UINT nameId)
    : KcLODCmd(document, drawing, level, nameId) {}

bool KcEditSceneCmd::EnableUndo() {
  // The ranges are read only while the flag is clear, so a second call after the edit cannot
  // overwrite the state from before it.
  if (!IsUndoable() && GetLevel() != nullptr) {
    m_horzBefore = GetLevel()->GetHorzScrollRange();
    m_vertBefore = GetLevel()->GetVertScrollRange();
  }
  SetFlag(Undoable);
  return true;
}

bool KcEditSceneCmd::EnableRedo() {
  if ((GetFlags() & Redoable) == 0 && GetLevel() != nullptr) {
    m_horzAfter = GetLevel()->GetHorzScrollRange();
    m_vertAfter = GetLevel()->GetVertScrollRange();
  }
  SetFlag(Redoable);
  return true;
}

void KcEditSceneCmd::ApplyRanges(const KcWRange& horizontal, const KcWRange& vertical) {
  KcDrawingLevel* level = GetLevel();
  if (level == nullptr) return;
  level->SetHorzScrollRange(horizontal);
  level->SetVertScrollRange(vertical);
  level->SetScrollRangesSet(true);
  if (GetDrawing() != nullptr) GetDrawing()->ReleaseCompiledMethod();
  KcHintLayoutExtentChange hint(level);
  BroadcastHint(HintLevelExtentChanged, &hint);
}

bool KcEditSceneCmd::Undo() {
  // The flag is tested first, so without a snapshot the document's undo does not run and empty
  // ranges are not applied.
  if (!IsUndoable() || !KcDocCommand::Undo()) return false;
  ApplyRanges(m_horzBefore, m_vertBefore);
  return true;
}

bool KcEditSceneCmd::Redo() {
  if ((GetFlags() & Redoable) == 0 || !KcDocCommand::Redo()) return false;
  ApplyRanges(m_horzAfter, m_vertAfter);
  return true;
}

// ---------------------------------------------------- KcEditDrawingNodeCmd

KcEditDrawingNodeCmd::KcEditDrawingNodeCmd(KcProjectDoc* document, KcDrawing* drawing, KcDrawingLevel* level,
                                           const KcDrawingNodeDLP& nodes, UINT nameId)
    : KcEditSceneCmd(document, drawing, level, nameId) {
  for (POSITION position = nodes.GetHeadPosition(); position != nullptr;) m_nodes.AddTail(nodes.GetNext(position));
}

KcEditDrawingNodeCmd::KcEditDrawingNodeCmd(KcProjectDoc* document, KcDrawing* drawing, KcDrawingLevel* level,
                                           KcDrawingNode* node, UINT nameId)
    : KcEditSceneCmd(document, drawing, level, nameId) {
  if (node != nullptr) m_nodes.AddTail(node);
}

bool KcEditDrawingNodeCmd::CopyNodes(KcDrawingNodeDLP& copies) {
  copies.RemoveAll();
  for (POSITION position = m_nodes.GetHeadPosition(); position != nullptr;) {
    KcDrawingNode* copy = nullptr;
    try {
      copy = m_nodes.GetNext(position)->Clone();
    } catch (CMemoryException* e) {
      e->Delete();
    }
    // A null clone and a caught memory exception end alike: the list is emptied, so no partial set
    // of copies is left behind.
    if (copy == nullptr) {
      copies.RemoveAll();
      ShowOutOfMemoryMessage();
      return false;
    }
    copies.AddTail(copy);
    // The list holds its own reference by now; dropping this one leaves the list as the copy's
    // only owner here.
    copy->Release();
  }
  return true;
}

bool KcEditDrawingNodeCmd::EnableUndo() {
  if (IsUndoable()) return true;
  // The copy must precede the base call, which sets the flag. When it fails the command stays not
  // undoable, and Undo returns false without touching a node.
  if (!CopyNodes(m_before)) return false;
  return KcEditSceneCmd::EnableUndo();
}

bool KcEditDrawingNodeCmd::EnableRedo() {
  if ((GetFlags() & Redoable) != 0) return true;
  if (!CopyNodes(m_after)) return false;
  return KcEditSceneCmd::EnableRedo();
}

void KcEditDrawingNodeCmd::AssignFrom(const KcDrawingNodeDLP& copies) {
  POSITION copy = copies.GetHeadPosition();
  // Pairs by position, so both lists must keep their order: with nodes A, B, the first copy goes
  // to A and the second to B.
  for (POSITION node = m_nodes.GetHeadPosition(); node != nullptr && copy != nullptr;)
    m_nodes.GetNext(node)->Assign(copies.GetNext(copy));
  if (GetLevel() != nullptr) GetLevel()->MarkAffectedDrawings();
}

void KcEditDrawingNodeCmd::BroadcastCodeChange(CView* sender) const {
  KcHintCodeChange change(GetLevel(), nullptr, &m_nodes);
  if (KcProjectDoc* project = GetProjectDoc()) project->UpdateAllViewsAndFrames(sender, HintCodeChanged, &change);
}

bool KcEditDrawingNodeCmd::DoEdit(CView* view) {
  if (!KcProjectDocCmd::Do()) return false;
  if (GetLevel() != nullptr) GetLevel()->MarkAffectedDrawings();
  FlagOn();
  if (auto* designView = dynamic_cast<KcDesignView*>(view); designView != nullptr && designView->GetLevel() == GetLevel())
    designView->RefreshNodes(m_nodes);
  else if (auto* canvasView = dynamic_cast<KcCanvasView*>(view))
    canvasView->RefreshContent();
  BroadcastCodeChange(view);
  // Runs after the edit, because these copies must hold the finished contents. If copying fails
  // the edit still stands, but Redo will return false.
  EnableRedo();
  return true;
}

bool KcEditDrawingNodeCmd::Undo() {
  if (!KcEditSceneCmd::Undo()) return false;
  AssignFrom(m_before);
  FlagBack();
  BroadcastCodeChange(nullptr);
  return true;
}

bool KcEditDrawingNodeCmd::Redo() {
  if (!KcEditSceneCmd::Redo()) return false;
  AssignFrom(m_after);
  FlagOn();
  BroadcastCodeChange(nullptr);
  return true;
}
