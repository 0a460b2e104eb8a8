// Undoable commands on the navigation chart. The chart's layout belongs to
// the workspace, not to the project: these commands leave the project's
// modified flag alone and mark the workspace modified instead.
//
// KcNavTreeCmd keeps the tree, the items and two snapshots of their layout
// records (before and after the first run). KcMoveNavItemCmd ("Move")
// stores the offsets the items' boxes were given on the canvas; Undo and
// Redo put the snapshots' offsets back.
#pragma once

#include <vector>

#include "client/korbench/design/project_doc_cmd.h"
#include "datapak/ptr_list.h"

class KcNavItem;
class KcNavItemInfo;
class KcNavTree;
class KcWorkspaceDoc;

class KcNavTreeCmd : public KcProjectDocCmd {
 public:
  KcNavTreeCmd(KcNavTree* tree, const std::vector<KcNavItem*>& items, UINT nameId);
  KcNavTreeCmd(KcNavTree* tree, KcNavItem* item, UINT nameId);

  // The first call takes the snapshot of the records as they are now.
  bool EnableUndo() override;
  bool EnableRedo() override;
  int GetKind() const override { return 2; }

 protected:
  ~KcNavTreeCmd() override;
  // Moves each item to its snapshot record's offset (pairs in order).
  void Restore(const TRefPtrList<KcNavItemInfo>* snapshot);
  void Broadcast();

  TRefPtrList<KcNavItem> m_items;
  TRefPtrList<KcNavItemInfo>* m_undo = nullptr;
  TRefPtrList<KcNavItemInfo>* m_redo = nullptr;
  KcNavTree* m_tree;

 private:
  TRefPtrList<KcNavItemInfo>* TakeSnapshot() const;
};

class KcMoveNavItemCmd : public KcNavTreeCmd {
 public:
  KcMoveNavItemCmd(KcNavTree* tree, const std::vector<KcNavItem*>& items);
  KcMoveNavItemCmd(KcNavTree* tree, KcNavItem* item);

  bool Do() override;
  bool Undo() override;
  bool Redo() override;
  bool IsMoveCmd() const override { return true; }
  KcWorkspaceDoc* GetWorkspaceDoc() const;

 protected:
  ~KcMoveNavItemCmd() override = default;

 private:
  void SetWorkspaceModified(BOOL modified);

  BOOL m_workspaceModified = FALSE;
};
