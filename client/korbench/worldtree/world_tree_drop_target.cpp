/*
 * Accepts OLE drags over the world tree, shows where they would land, and carries out the drop as
 * a paste, a move or a reorder; the same unit holds the tree's side, which starts drags. DragItem
 * records the source item in the drop target before DoDragDrop runs, and the target's callbacks
 * then work on that shared handle and the clipboard kind read at drag enter. Each hit test and
 * drop decision depends on that kind. Whoever finishes a move clears the source handle, so that
 * DragItem, on return, deletes an element only if it was moved into some other window.
 */
#include "client/korbench/worldtree/world_tree_drop_target.h"

#include "client/korbench/project/project_doc.h"
#include "client/korbench/scene/drawing_clipboard.h"
#include "client/korbench/worldtree/world_tree.h"
#include "client/korbench/worldtree/world_tree_item.h"
#include "client/korbench/nodes/shape_node.h"
#include "client/korbench/scene/drawing.h"
#include "client/korbench/scene/drawing_level.h"
#include "platform/afx/extension_module.h"
#include "platform/afx/frames/menu.h"
#include "platform/afx/ole/data_source.h"
#include "platform/user/input.h"
#include "platform/user/system_metrics.h"
#include "resources/sharedres/dockui.h"

// The base registration runs last, once the tree is bound, because the callbacks compare their
// window with m_tree. A window of another class is refused before anything changes.
BOOL KcWorldTreeDropTarget::Register(CWnd* window) {
  auto* tree = dynamic_cast<KcWorldTree*>(window);
  if (tree == nullptr) return FALSE;
  m_tree = tree;
  m_kind = 0;
  return COleDropTarget::Register(window);
}

KcWorldTreeItem* KcWorldTreeDropTarget::ItemOf(HTREEITEM item) const {
  return m_tree != nullptr ? m_tree->GetWorldTreeItem(item) : nullptr;
}

DROPEFFECT KcWorldTreeDropTarget::OnDragEnter(CWnd* window, COleDataObject* dataObject, DWORD keyState,
                                              CPoint point) {
  // Clearing the kind first means that a drag refused below stays refused: OnDragOver answers none
  // while the kind is 0.
  m_kind = 0;
  // The button is remembered here because OnDropEx gets no key state, and by then the button has
  // been released.
  m_rightDrag = (keyState & MK_RBUTTON) != 0;
  if (window != m_tree || m_tree == nullptr) return DROPEFFECT_NONE;
  m_tree->StartHoverTimer();
  m_kind = GetDrawingFromDataObject(dataObject, nullptr);
  // A shape dragged out of a scene editor of this studio is the source.
  if (m_sourceItem == nullptr) m_sourceItem = m_tree->FindDraggedShapeItem();
  return OnDragOver(window, dataObject, keyState, point);
}

DROPEFFECT KcWorldTreeDropTarget::OnDragOver(CWnd* window, COleDataObject*, DWORD keyState, CPoint point) {
  // GetDropEffect reads the keys from this field, so pressing Ctrl or Shift in mid-drag changes
  // the effect at the next call.
  m_keyState = keyState;
  if (m_kind == 0 || window != m_tree || m_tree == nullptr) return DROPEFFECT_NONE;
  DROPEFFECT effect = DROPEFFECT_NONE;
  HTREEITEM hit = nullptr;
  HTREEITEM target = nullptr;
  HTREEITEM before = nullptr;
  if (HitTestDropTarget(point, &hit, &target, &before)) {
    effect = GetDropEffect(hit, target, before);
    if (effect != DROPEFFECT_NONE)
      ShowDropFeedback(hit, target, before);
    else
      ClearDropFeedback();
  }
  AutoScroll(point);
  return effect;
}

// Brings the neighbouring row into view when the pointer is within half a row of an edge. With
// rows 20 high and a client area 300 high, y below 10 reveals the previous row and y above 290 the
// next. Elsewhere the pointed row itself is made fully visible.
void KcWorldTreeDropTarget::AutoScroll(CPoint point) {
  HTREEITEM item = m_tree->HitTest(point);
  CRect rect;
  if (item == nullptr || !m_tree->GetItemRect(item, &rect, FALSE)) return;
  const int half = rect.Height() / 2;
  CRect client;
  m_tree->GetClientRect(&client);
  HTREEITEM shown = item;
  if (point.y < client.top + half)
    shown = m_tree->GetPrevVisibleItem(item);
  else if (point.y > client.bottom - half)
    shown = m_tree->GetNextVisibleItem(item);
  if (shown != nullptr) m_tree->EnsureVisible(shown);
}

// The outputs are written only on success, so callers set them to null beforehand.
bool KcWorldTreeDropTarget::HitTestDropTarget(CPoint point, HTREEITEM* hit, HTREEITEM* target, HTREEITEM* before) {
  if (m_tree == nullptr) return false;
  HTREEITEM hitItem = m_tree->HitTest(point);
  if (hitItem == nullptr) return false;
  // The climb starts at the pointed item itself and ends at the first one that accepts the kind;
  // running past the root means there is no target.
  HTREEITEM targetItem = hitItem;
  while (targetItem != nullptr) {
    const KcWorldTreeItem* object = ItemOf(targetItem);
    if (object != nullptr && object->CanAccept(static_cast<WORD>(m_kind))) break;
    targetItem = m_tree->GetParentItem(targetItem);
  }
  if (targetItem == nullptr) return false;
  // The gap below the pointed row decides the anchor: under an expanded item that is its first
  // child, otherwise its next sibling.
  HTREEITEM candidate = (m_tree->GetItemState(hitItem, TVIS_EXPANDED) & TVIS_EXPANDED) != 0
                            ? m_tree->GetChildItem(hitItem)
                            : m_tree->GetNextSiblingItem(hitItem);
  // Siblings that are no insert point for this kind are skipped; if none is left the anchor is
  // null. For an unordered target the candidate is passed on unfiltered, and ShowDropFeedback
  // draws no mark for it.
  if (ItemOf(targetItem)->IsOrderedTarget(static_cast<WORD>(m_kind)))
    while (candidate != nullptr) {
      const KcWorldTreeItem* object = ItemOf(candidate);
      if (object != nullptr && object->IsInsertPoint(static_cast<WORD>(m_kind))) break;
      candidate = m_tree->GetNextSiblingItem(candidate);
    }
  *hit = hitItem;
  *target = targetItem;
  *before = candidate;
  return true;
}

DROPEFFECT KcWorldTreeDropTarget::GetDropEffect(HTREEITEM, HTREEITEM target, HTREEITEM) {
  // This test comes before the keys, so even Shift cannot force a move into the source's own
  // branch, where deleting the source would take the pasted copy with it.
  if (m_sourceItem != nullptr && m_tree->IsBelow(target, m_sourceItem)) return DROPEFFECT_COPY;
  // The move shown over the source itself is feedback only: OnDropEx turns down a drop whose
  // target is the source.
  if (target == m_sourceItem && m_sourceItem != nullptr) return DROPEFFECT_MOVE;
  if ((m_keyState & MK_CONTROL) != 0) return DROPEFFECT_COPY;
  if ((m_keyState & MK_SHIFT) != 0) return DROPEFFECT_MOVE;
  if (m_sourceItem != nullptr) {
    const KcWorldTreeItem* object = ItemOf(target);
    return object != nullptr && object->IsSameDocument(m_sourceItem) ? DROPEFFECT_MOVE : DROPEFFECT_COPY;
  }
  return DROPEFFECT_COPY;
}

void KcWorldTreeDropTarget::SetInsertMark(HTREEITEM item, bool after) {
  // Drag-over calls repeat constantly, so an unchanged mark is not set again. Clearing uses null
  // with after set to true, which equals the initial state, so clearing twice costs nothing.
  if (item == m_insertMarkItem && after == m_insertMarkAfter) return;
  m_insertMarkItem = item;
  m_insertMarkAfter = after;
  m_tree->SetInsertMark(item, after ? TRUE : FALSE);
}

void KcWorldTreeDropTarget::ShowDropFeedback(HTREEITEM hit, HTREEITEM target, HTREEITEM before) {
  if (target == nullptr) {
    if (hit != nullptr) m_tree->SelectDropTarget(hit);
    return;
  }
  // The highlight is cached for the same reason; ClearDropFeedback must reset it, or the next drag
  // over the same item would show none.
  if (target != m_highlightedItem) {
    m_tree->SelectDropTarget(target);
    m_highlightedItem = target;
  }
  const KcWorldTreeItem* object = ItemOf(target);
  if (object != nullptr && object->IsOrderedTarget(static_cast<WORD>(m_kind))) {
    if (before != nullptr)
      SetInsertMark(before, false);
    else
      SetInsertMark(m_tree->GetLastChild(target), true);
  } else {
    SetInsertMark(nullptr, true);
  }
}

void KcWorldTreeDropTarget::ClearDropFeedback() {
  if (m_tree == nullptr) return;
  if (m_highlightedItem != nullptr) {
    m_tree->SelectDropTarget(nullptr);
    m_highlightedItem = nullptr;
  }
  SetInsertMark(nullptr, true);
}

// MFC calls this only when OnDropEx returns -1, which the override below does not do.
BOOL KcWorldTreeDropTarget::OnDrop(CWnd*, COleDataObject*, DROPEFFECT, CPoint) { return FALSE; }

DROPEFFECT KcWorldTreeDropTarget::OnDropEx(CWnd* window, COleDataObject* dataObject, DROPEFFECT defaultEffect,
                                           DROPEFFECT allowed, CPoint point) {
  // From here on the hover timer must stop on each path, since a drop is not followed by
  // OnDragLeave.
  if (m_tree == nullptr || window != m_tree) return DROPEFFECT_NONE;
  m_tree->StopHoverTimer();
  HTREEITEM hit = nullptr;
  HTREEITEM target = nullptr;
  HTREEITEM before = nullptr;
  if ((allowed & (DROPEFFECT_COPY | DROPEFFECT_MOVE)) == 0 || !HitTestDropTarget(point, &hit, &target, &before) ||
      target == m_sourceItem || defaultEffect == DROPEFFECT_NONE) {
    ClearDropFeedback();
    return DROPEFFECT_NONE;
  }
  if (m_sourceItem == nullptr) m_sourceItem = m_tree->FindDraggedShapeItem();
  DROPEFFECT effect = defaultEffect;
  // The menu's choice replaces the default effect; cancelling gives none, and nothing is pasted.
  // Move Here is offered only for a known source item that can be cut.
  if (m_rightDrag) {
    const KcWorldTreeItem* source = ItemOf(m_sourceItem);
    CPoint screen = point;
    m_tree->ClientToScreen(&screen);
    effect = m_tree->TrackDropMenu(source != nullptr && source->CanCut(), screen);
  }
  // The marks go before the paste, which may add or remove the items they refer to.
  ClearDropFeedback();
  KcWorldTreeItem* targetItem = ItemOf(target);
  DROPEFFECT answer = DROPEFFECT_NONE;
  if (targetItem != nullptr) {
    if ((effect & DROPEFFECT_MOVE) != 0)
      answer = DropMove(dataObject, target, before);
    else if ((effect & DROPEFFECT_COPY) != 0)
      answer = targetItem->Paste(dataObject, before) ? DROPEFFECT_COPY : DROPEFFECT_NONE;
  }
  // DragItem reads this handle after the drag; null tells it that the tree has dealt with the
  // source.
  m_sourceItem = nullptr;
  return answer;
}

// Returns the effect the drag source sees, so a move is reported only when that source still has
// to remove its element.
DROPEFFECT KcWorldTreeDropTarget::DropMove(COleDataObject* dataObject, HTREEITEM target, HTREEITEM before) {
  KcWorldTreeItem* targetItem = ItemOf(target);
  const WORD kind = static_cast<WORD>(m_kind);
  if (m_sourceItem != nullptr) {
    // A child dropped among its own siblings: a reorder.
    for (HTREEITEM ancestor = m_tree->GetParentItem(m_sourceItem); ancestor != nullptr;
         ancestor = m_tree->GetParentItem(ancestor)) {
      // The target counts as the parent even with category items in between: the climb goes on
      // through categories and stops at the first other item. An unordered target leaves
      // everything as it was.
      if (ancestor == target) {
        if (targetItem->IsOrderedTarget(kind)) targetItem->MoveChild(m_sourceItem, before);
        m_sourceItem = nullptr;
        return DROPEFFECT_NONE;
      }
      if (dynamic_cast<KcNodeCategoryItem*>(ItemOf(ancestor)) == nullptr) break;
    }
    KcWorldTreeItem* source = ItemOf(m_sourceItem);
    if (source != nullptr && targetItem->IsSameDocument(m_sourceItem)) {
      if (before != nullptr && (before == m_sourceItem || m_tree->IsBelow(m_sourceItem, before))) before = nullptr;
      if (!targetItem->CanAcceptData(dataObject, before)) return DROPEFFECT_NONE;
      // The paste first: the source goes only when its copy came in, and
      // both make one undo step.
      KcProjectDoc* document = targetItem->GetDocument();
      if (document != nullptr) document->BeginCommandGroup(0);
      if (targetItem->Paste(dataObject, before)) {
        source->Delete();
        m_sourceItem = nullptr;
      }
      if (document != nullptr) document->EndCommandGroup();
      // The drag source must delete nothing more.
      return DROPEFFECT_NONE;
    }
  }
  if (!targetItem->Paste(dataObject, before)) return DROPEFFECT_NONE;
  if (m_sourceItem != nullptr) {
    // Moved into another project: the source keeps its element.
    m_sourceItem = nullptr;
    return DROPEFFECT_COPY;
  }
  // No source item in this tree is known, so the drag's origin is told to remove its own element.
  return DROPEFFECT_MOVE;
}

// The source item is kept, because the drag may end in another window and DragItem then needs it.
void KcWorldTreeDropTarget::OnDragLeave(CWnd*) {
  if (m_tree != nullptr) m_tree->StopHoverTimer();
  ClearDropFeedback();
  m_kind = 0;
}

DROPEFFECT KcWorldTreeDropTarget::OnDragScroll(CWnd* window, DWORD, CPoint point) {
  if (m_tree == nullptr || window != m_tree) return DROPEFFECT_NONE;
  CRect client;
  m_tree->GetClientRect(&client);
  if (point.y <= client.top + kScrollTopInset) {
    // The mark is taken off before the rows shift. As this also resets the cached item, the next
    // OnDragOver draws it anew.
    SetInsertMark(nullptr, true);
    m_tree->SendMessage(WM_VSCROLL, SB_LINEUP);
  } else if (point.y >= client.bottom - kScrollBottomInset) {
    SetInsertMark(nullptr, true);
    m_tree->SendMessage(WM_VSCROLL, SB_LINEDOWN);
  }
  // Reporting no scroll effect lets MFC go on to OnDragOver for the same mouse position.
  return DROPEFFECT_NONE;
}

// ------------------------------------------------------------ the tree side

bool KcWorldTree::RegisterDropTarget() { return m_dropTarget.Register(this) != FALSE; }

void KcWorldTree::StartHoverTimer() {
  GetCursorPos(&m_hoverPoint);
  SetTimer(kHoverTimerId, kDefaultHoverTime, nullptr);
  // The feedback of the drag shows at once.
  UpdateWindow();
}

void KcWorldTree::StopHoverTimer() { KillTimer(kHoverTimerId); }

void KcWorldTree::OnTimer(UINT_PTR nIDEvent) {
  if (nIDEvent != kHoverTimerId) {
    CTreeCtrl::OnTimer(nIDEvent);
    return;
  }
  CPoint cursor;
  GetCursorPos(&cursor);
  OnHoverTick(cursor);
}

// Expands a closed item once the pointer has rested on it between two ticks. If SM_CXDRAG is 4 and
// the last x was 100, x from 96 to 103 counts as resting. The reference point follows the cursor
// at each tick, so a moving pointer opens nothing.
void KcWorldTree::OnHoverTick(CPoint cursor) {
  // The hover rectangle: the system's drag rectangle around the last point.
  CRect hover(m_hoverPoint, m_hoverPoint);
  hover.InflateRect(GetSystemMetrics(SM_CXDRAG), GetSystemMetrics(SM_CYDRAG));
  if (hover.PtInRect(cursor)) {
    CPoint client = cursor;
    ScreenToClient(&client);
    HTREEITEM item = HitTest(client);
    if (item != nullptr && (GetItemState(item, TVIS_EXPANDED) & TVIS_EXPANDED) == 0 && ItemHasChildren(item))
      Expand(item, TVE_EXPAND);
  }
  m_hoverPoint = cursor;
}

// Only a drag of exactly one shape can be matched to an item; several nodes give null, and the
// drop is then treated as coming from outside the tree.
HTREEITEM KcWorldTree::FindDraggedShapeItem() const {
  KcProjectDoc* document = KcProjectDoc::GetDragSourceDoc();
  if (document == nullptr || document->GetDragNodes().GetCount() != 1) return nullptr;
  auto* node = dynamic_cast<KcShapeNode*>(document->GetDragNodes().GetHead());
  return node != nullptr ? FindNodeItem(node, FindItem(document), true) : nullptr;
}

DROPEFFECT KcWorldTree::TrackDropMenu(bool mayMove, CPoint screen) {
  CMenu menu;
  const HINSTANCE module = AfxFindResourceHandle(MAKEINTRESOURCE(IDR_DROP_MENU), RT_MENU);
  // Attach fails on a null handle, so a menu that cannot be loaded acts like a cancelled choice.
  if (!menu.Attach(::LoadMenuA(module, MAKEINTRESOURCE(IDR_DROP_MENU)))) return DROPEFFECT_NONE;
  DROPEFFECT effect = DROPEFFECT_NONE;
  if (CMenu* popup = menu.GetSubMenu(0)) {
    if (!mayMove) popup->DeleteMenu(ID_DROP_MOVE_HERE, MF_BYCOMMAND);
    // The tree owns the menu: a frame would disable its items, which no
    // command handler answers (the choice comes back as the result).
    const UINT chosen = static_cast<UINT>(
        popup->TrackPopupMenu(TPM_LEFTALIGN | TPM_RIGHTBUTTON | TPM_RETURNCMD, screen.x + 2, screen.y + 2, this));
    if (chosen == ID_DROP_COPY_HERE) effect = DROPEFFECT_COPY;
    if (chosen == ID_DROP_MOVE_HERE) effect = DROPEFFECT_MOVE;
  }
  menu.DestroyMenu();
  return effect;
}

DROPEFFECT KcWorldTree::DragItem(HTREEITEM item) {
  KcWorldTreeItem* object = GetWorldTreeItem(item);
  // A non-null drop source means a drag is already under way; DoDragDrop dispatches messages, so
  // this could be entered again.
  if (object == nullptr || !object->CanCopy() || m_dropSource != nullptr) return DROPEFFECT_NONE;
  KcProjectDoc* document = object->GetDocument();
  if (document != nullptr) {
    // Published before the drag starts, as FindDraggedShapeItem looks the document up through this
    // static, and withdrawn at the end on success and failure alike.
    KcProjectDoc::SetDragSourceDoc(document, true);
    if (auto* shape = dynamic_cast<KcShapeNode*>(object->GetNode()); shape != nullptr && object->GetLevel() != nullptr) {
      KcDrawingNodeDLP nodes;
      nodes.AddTail(shape);
      document->SetDragSource(object->GetLevel()->GetDrawing(), &nodes);
    }
  }
  COleDataSource source;
  DROPEFFECT effect = DROPEFFECT_NONE;
  if (object->CopyToDataSource(&source)) {
    m_dropTarget.SetSourceItem(item);
    GetCursorPos(&m_hoverPoint);
    COleDropSource dropSource;
    m_dropSource = &dropSource;
    effect = source.DoDragDrop(DROPEFFECT_COPY | DROPEFFECT_MOVE | DROPEFFECT_SCROLL);
    // The pointer refers to a local object, so it is cleared as soon as the drag loop returns.
    m_dropSource = nullptr;
    // A move the drop answered (into another window) takes the element out.
    HTREEITEM moved = m_dropTarget.GetSourceItem();
    m_dropTarget.SetSourceItem(nullptr);
    // The handle is looked up again because the tree may have changed during the drag.
    if (effect == DROPEFFECT_MOVE && moved != nullptr)
      if (KcWorldTreeItem* still = GetWorldTreeItem(moved)) still->Delete();
  }
  if (document != nullptr) {
    document->SetDragSource(nullptr, nullptr);
    KcProjectDoc::SetDragSourceDoc(document, false);
  }
  return effect;
}

void KcWorldTree::OnBeginDrag(NMHDR* notify, LRESULT* result) {
  *result = 0;
  DragItem(reinterpret_cast<NMTREEVIEW*>(notify)->itemNew.hItem);
}
