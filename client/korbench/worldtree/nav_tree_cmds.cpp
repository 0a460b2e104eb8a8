/*
 * Keeps the layout offsets of chart items so that a move can be undone and repeated. A command
 * holds a list of items, and each snapshot is a parallel list of copied layout records in the same
 * order. EnableUndo has to run before Do stores the new offsets, while Do takes the redo snapshot
 * itself at its end. Undo and Redo write the saved offsets back, set the workspace's modified flag
 * and notify the views.
 */
#include "client/korbench/worldtree/nav_tree_cmds.h"

#include "client/korbench/design/update_hints.h"
#include "client/korbench/project/project_doc.h"
#include "client/korbench/project/workspace_doc.h"
#include "client/korbench/worldtree/nav_items.h"
#include "client/korbench/worldtree/nav_tree.h"
#include "client/korbench/worldtree/nav_tree_info.h"
#include "resources/korbenchres/design_view.h"

KcNavTreeCmd::KcNavTreeCmd(KcNavTree* tree, const std::vector<KcNavItem*>& items, UINT nameId)
    : KcProjectDocCmd(tree->GetDocument(), nameId, false), m_tree(tree) {
  // Held until the destructor's Release, so the tree outlives the command's use of it.
  m_tree->AddRef();
  for (KcNavItem* item : items) m_items.AddTail(item);
}

KcNavTreeCmd::KcNavTreeCmd(KcNavTree* tree, KcNavItem* item, UINT nameId)
    : KcNavTreeCmd(tree, std::vector<KcNavItem*>{item}, nameId) {}

KcNavTreeCmd::~KcNavTreeCmd() {
  delete m_undo;
  delete m_redo;
  m_items.RemoveAll();
  m_tree->Release();
}

TRefPtrList<KcNavItemInfo>* KcNavTreeCmd::TakeSnapshot() const {
  auto* snapshot = new TRefPtrList<KcNavItemInfo>;
  for (POSITION position = m_items.GetHeadPosition(); position != nullptr;) {
    KcNavItemInfo* record = m_items.GetNext(position)->GetItemInfo();
    // An item without a record gets a default one, which keeps both lists equally long: if the
    // second of three items has none, the third copy still belongs to the third item.
    auto* copy = record != nullptr ? new KcNavItemInfo(*record) : new KcNavItemInfo;
    snapshot->AddTail(copy);
    // The list keeps its own reference, so the one from new is given up.
    copy->Release();
  }
  return snapshot;
}

bool KcNavTreeCmd::EnableUndo() {
  // Only the first call takes a snapshot; later calls keep the earlier state.
  if (m_undo == nullptr) {
    m_undo = TakeSnapshot();
    SetFlag(Undoable);
  }
  return IsUndoable();
}

bool KcNavTreeCmd::EnableRedo() {
  if (m_redo == nullptr) {
    m_redo = TakeSnapshot();
    SetFlag(Redoable);
  }
  return true;
}

void KcNavTreeCmd::Restore(const TRefPtrList<KcNavItemInfo>* snapshot) {
  if (snapshot == nullptr) return;
  POSITION record = snapshot->GetHeadPosition();
  for (POSITION position = m_items.GetHeadPosition(); position != nullptr && record != nullptr;) {
    KcNavItem* item = m_items.GetNext(position);
    item->SetOffset(snapshot->GetNext(record)->GetOffset(), true);
  }
}

void KcNavTreeCmd::Broadcast() {
  if (KcProjectDoc* document = GetProjectDoc()) document->UpdateAllViewsAndFrames(nullptr, HintNavItemMoved, nullptr);
}

KcMoveNavItemCmd::KcMoveNavItemCmd(KcNavTree* tree, const std::vector<KcNavItem*>& items)
    : KcNavTreeCmd(tree, items, IDS_CMD_MOVE) {
  // Read at construction, before Do sets the flag, so that Undo can put back the earlier state.
  if (KcWorkspaceDoc* workspace = GetWorkspaceDoc()) m_workspaceModified = workspace->IsModified();
}

KcMoveNavItemCmd::KcMoveNavItemCmd(KcNavTree* tree, KcNavItem* item)
    : KcMoveNavItemCmd(tree, std::vector<KcNavItem*>{item}) {}

KcWorkspaceDoc* KcMoveNavItemCmd::GetWorkspaceDoc() const {
  KcProjectDoc* document = GetProjectDoc();
  return document != nullptr ? document->GetWorkspace() : nullptr;
}

void KcMoveNavItemCmd::SetWorkspaceModified(BOOL modified) {
  if (KcWorkspaceDoc* workspace = GetWorkspaceDoc()) workspace->SetModifiedFlag(modified);
}

bool KcMoveNavItemCmd::Do() {
  if (!KcProjectDocCmd::Do()) return false;
  for (POSITION position = m_items.GetHeadPosition(); position != nullptr;) {
    KcNavItem* item = m_items.GetNext(position);
    item->StoreOffset();
    for (TTreeItemIter<KcNavItem> it(item, true, false); !it.IsDone(); it.Next()) it.CurrentItem()->ApplyOffset();
  }
  SetWorkspaceModified(TRUE);
  Broadcast();
  // Must follow the loop, or Redo would bring back the offsets from before the move.
  EnableRedo();
  return true;
}

bool KcMoveNavItemCmd::Undo() {
  if (!KcDocCommand::Undo()) return false;
  Restore(m_undo);
  SetWorkspaceModified(m_workspaceModified);
  Broadcast();
  return true;
}

bool KcMoveNavItemCmd::Redo() {
  if (!KcDocCommand::Redo()) return false;
  Restore(m_redo);
  SetWorkspaceModified(TRUE);
  Broadcast();
  return true;
}
