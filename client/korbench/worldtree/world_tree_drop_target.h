// The world tree's drop target: elements dragged in the studio's private
// clipboard format land on the nearest item, from the pointed one upwards,
// that accepts their kind. A drag that started in the tree moves within
// its own project and copies into another; Ctrl copies and Shift moves; a
// right drag asks with the tree's drop menu (Move Here, Copy Here, Cancel).
// Targets that place their children at positions show an insert mark; the
// tree scrolls near its top and bottom edges.
//
// A move within one project pastes first and deletes the source only when
// the paste succeeded, both in one undo step, so that a refused paste
// loses nothing.
#pragma once

#include "platform/afx/controls/list_controls.h"
#include "platform/afx/ole/drop_target.h"

class KcWorldTree;
class KcWorldTreeItem;

class KcWorldTreeDropTarget : public COleDropTarget {
 public:
  // Within 9 pixels of the top, or 10 of the bottom, the tree scrolls.
  static constexpr int kScrollTopInset = 9;
  static constexpr int kScrollBottomInset = 10;

  KcWorldTreeDropTarget() = default;

  // Binds to the window when it is a world tree; clears the kind.
  BOOL Register(CWnd* window);

  DROPEFFECT OnDragEnter(CWnd* window, COleDataObject* dataObject, DWORD keyState, CPoint point) override;
  DROPEFFECT OnDragOver(CWnd* window, COleDataObject* dataObject, DWORD keyState, CPoint point) override;
  // Always false: every drop takes OnDropEx.
  BOOL OnDrop(CWnd* window, COleDataObject* dataObject, DROPEFFECT effect, CPoint point) override;
  DROPEFFECT OnDropEx(CWnd* window, COleDataObject* dataObject, DROPEFFECT defaultEffect, DROPEFFECT allowed,
                      CPoint point) override;
  void OnDragLeave(CWnd* window) override;
  DROPEFFECT OnDragScroll(CWnd* window, DWORD keyState, CPoint point) override;

  // The item under the point, the item that takes the kind (it or its
  // nearest ancestor that accepts it) and, for a target that orders its
  // children, the child the data goes before (null: at the end).
  virtual bool HitTestDropTarget(CPoint point, HTREEITEM* hit, HTREEITEM* target, HTREEITEM* before);
  // Copy when the source lies above the target, move on the source itself,
  // Ctrl copies and Shift moves, then move within the source's project and
  // copy from elsewhere.
  virtual DROPEFFECT GetDropEffect(HTREEITEM hit, HTREEITEM target, HTREEITEM before);
  void ShowDropFeedback(HTREEITEM hit, HTREEITEM target, HTREEITEM before);
  void ClearDropFeedback();

  KcWorldTree* GetTree() const { return m_tree; }
  HTREEITEM GetSourceItem() const { return m_sourceItem; }
  void SetSourceItem(HTREEITEM item) { m_sourceItem = item; }
  int GetKind() const { return m_kind; }
  void SetKind(int kind) { m_kind = kind; }
  // The modifier keys (MK_) the effect reads.
  void SetKeyState(DWORD keyState) { m_keyState = keyState; }
  HTREEITEM GetInsertMarkItem() const { return m_insertMarkItem; }
  bool IsInsertMarkAfter() const { return m_insertMarkAfter; }
  HTREEITEM GetHighlightedItem() const { return m_highlightedItem; }

 private:
  KcWorldTreeItem* ItemOf(HTREEITEM item) const;
  void SetInsertMark(HTREEITEM item, bool after);
  void AutoScroll(CPoint point);
  // The move of a drop: a reorder, a same-project move or a paste.
  DROPEFFECT DropMove(COleDataObject* dataObject, HTREEITEM target, HTREEITEM before);

  KcWorldTree* m_tree = nullptr;
  HTREEITEM m_sourceItem = nullptr;
  HTREEITEM m_highlightedItem = nullptr;
  int m_kind = 0;
  bool m_rightDrag = false;
  HTREEITEM m_insertMarkItem = nullptr;
  bool m_insertMarkAfter = true;
  DWORD m_keyState = 0;
};
