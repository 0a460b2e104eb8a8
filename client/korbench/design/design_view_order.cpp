// The scene editor's drawing-order and grouping commands on the selected
// nodes: bring to front, send to back, one step forward or backward (one
// undoable reorder each), group and ungroup.
#include <vector>

#include "client/korbench/design/design_view.h"
#include "client/korbench/design/in_place_text_edit.h"
#include "client/korbench/design/shape_cmds.h"
#include "client/korbench/nodes/groups/group_node.h"
#include "client/korbench/project/project_doc.h"
#include "client/korbench/scene/drawing_level.h"
#include "resources/korbenchres/resource.h"

// Turns a menu command on the selected nodes into a document change, then redraws the view. For a
// reorder, the siblings' selected flags give an index into the current order, the node there
// becomes the one to insert before, and -1 stands for the end of the list, which is the front of
// the drawing. Grouping and ungrouping run a command object instead, record it, and select the
// nodes it produced. The three editing paths end an in-place text edit before they read the
// selection.
int KcDesignView::GetReorderInsertionIndex(UINT command, const std::vector<bool>& selected) {
  const int count = static_cast<int>(selected.size());
  auto firstUnselected = [&]() {
    for (int index = 0; index < count; ++index)
      if (!selected[index]) return index;
    return -1;
  };
  switch (command) {
    case ID_BRING_TO_FRONT:
      return -1;
    case ID_SEND_TO_BACK:
      return firstUnselected();
    case ID_BRING_FORWARD: {
      // Counting down finds the last selected index. With five siblings and only index 1 selected,
      // the result is 3: A B C D E becomes A C B D E.
      int left = 0;
      for (bool on : selected) left += on ? 1 : 0;
      for (int index = 0; index < count; ++index) {
        if (!selected[index] || --left > 0) continue;
        // The sibling after the last selected one is passed; the next one
        // is where the nodes go.
        return index + 2 < count ? index + 2 : -1;
      }
      return -1;
    }
    default: {
      int first = 0;
      while (first < count && !selected[first]) ++first;
      // The node just below the first selected one is unselected by the search above, so the first
      // pass returns. With index 0 selected the loop is skipped and the selection gathers at the
      // bottom: A and C of A B C give index 1, hence A C B.
      for (int index = first - 1; index >= 0; --index)
        if (!selected[index]) return index;
      return firstUnselected();
    }
  }
}

// A null common parent is a valid answer, meaning the nodes stand directly in the level, so
// success is told by the return value. The output is left untouched on failure.
bool KcDesignView::GetCommonParent(KcGroupNode** parent) const {
  if (m_selection.IsEmpty()) return false;
  KcGroupNode* common = m_selection.GetHead()->GetParent();
  for (POSITION position = m_selection.GetHeadPosition(); position != nullptr;) {
    const KcDrawingNode* node = m_selection.GetNext(position);
    if (!node->IsShape() || node->GetParent() != common) return false;
  }
  if (parent != nullptr) *parent = common;
  return true;
}

bool KcDesignView::ReorderSelection(UINT command) {
  EndInPlaceEdit();
  KcGroupNode* parent = nullptr;
  KcProjectDoc* document = GetProjectDoc();
  if (document == nullptr || m_level == nullptr || !GetCommonParent(&parent)) return false;
  const KcDrawingNodeDLP& siblings = parent != nullptr ? parent->GetChildren() : m_level->GetChildren();
  std::vector<KcDrawingNode*> order;
  std::vector<bool> selected;
  // Filled in sibling order, not in the order of selection, so the moved nodes keep their relative
  // drawing order.
  KcDrawingNodeDLP moved;
  for (POSITION position = siblings.GetHeadPosition(); position != nullptr;) {
    KcDrawingNode* sibling = siblings.GetNext(position);
    const bool on = m_selection.Find(sibling) != nullptr;
    order.push_back(sibling);
    selected.push_back(on);
    if (on) moved.AddTail(sibling);
  }
  if (moved.IsEmpty()) return false;
  const int at = GetReorderInsertionIndex(command, selected);
  KcDrawingNode* before = at >= 0 ? order[static_cast<size_t>(at)] : nullptr;
  // Nothing to do when the moved nodes already stand together right
  // before the insertion point.
  std::vector<KcDrawingNode*> after;
  // Builds the order the move would give. The insertion node is itself unselected, so no node is
  // listed twice.
  for (KcDrawingNode* sibling : order)
    if (sibling == before) {
      for (POSITION position = moved.GetHeadPosition(); position != nullptr;) after.push_back(moved.GetNext(position));
      after.push_back(sibling);
    } else if (m_selection.Find(sibling) == nullptr) {
      after.push_back(sibling);
    }
  if (before == nullptr)
    for (POSITION position = moved.GetHeadPosition(); position != nullptr;) after.push_back(moved.GetNext(position));
  // An unchanged order, such as bringing the frontmost node to front, returns before the document
  // is touched.
  if (after == order) return false;
  if (!document->ReorderShapes(m_level, moved, before)) return false;
  RefreshContent();
  return true;
}

void KcDesignView::OnReorder(UINT id) { ReorderSelection(id); }

// Tests the selection alone, so a command stays enabled even where the move would change nothing.
void KcDesignView::OnUpdateReorder(CCmdUI* pCmdUI) { pCmdUI->Enable(GetCommonParent(nullptr)); }

void KcDesignView::OnGroup() {
  KcProjectDoc* document = GetProjectDoc();
  if (document == nullptr || m_level == nullptr) return;
  EndInPlaceEdit();
  auto* command = new KcGroupShapeCmd(document, m_level, m_selection);
  // The steps short-circuit: a grouping that fails is not recorded.
  if (!command->EnableUndo() || !command->GroupNodes(this) || !document->RecordCommand(command)) {
    command->Release();
    return;
  }
  // The view was the change's sender: it shows the composite, selected.
  KcDrawingNodeDLP composite;
  if (command->GetComposite() != nullptr) composite.AddTail(command->GetComposite());
  command->Release();
  RefreshContent();
  SetSelection(&composite, true);
}

void KcDesignView::OnUpdateGroup(CCmdUI* pCmdUI) { pCmdUI->Enable(KcGroupShapeCmd::CanGroup(m_level, &m_selection)); }

void KcDesignView::OnUngroup() {
  KcProjectDoc* document = GetProjectDoc();
  if (document == nullptr || m_level == nullptr) return;
  EndInPlaceEdit();
  auto* command = new KcUnGroupShapeCmd(document, m_level, m_selection);
  if (!command->EnableUndo() || !command->UngroupNodes(this) || !document->RecordCommand(command)) {
    command->Release();
    return;
  }
  // The list is copied while this function still holds its reference to the command, because the
  // selection is set after the release.
  const KcDrawingNodeDLP children = command->GetNewSelection();
  command->Release();
  RefreshContent();
  SetSelection(&children, true);
}

void KcDesignView::OnUpdateUngroup(CCmdUI* pCmdUI) {
  pCmdUI->Enable(KcUnGroupShapeCmd::CanUngroup(m_level, &m_selection));
}
