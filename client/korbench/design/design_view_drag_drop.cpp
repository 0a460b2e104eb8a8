// The scene editor's drag and drop: the drop target that shows the dragged
// objects' outlines where they would land and takes what the data offers
// (nodes, global images, pictures, text), the move of nodes dragged within
// the view, the drop menu of right-button drags, and the scroll near the
// edges while something is dragged over the view.
#include <cmath>
#include <vector>

#include "client/korbench/design/app_clipboard.h"
#include "client/korbench/design/design_view.h"
#include "client/korbench/design/scene_edit_cmds.h"
#include "client/korbench/design/selection_tool.h"
#include "client/korbench/nodes/groups/group_node.h"
#include "client/korbench/nodes/shape_node.h"
#include "client/korbench/project/project_doc.h"
#include "client/korbench/scene/axis_locator_map.h"
#include "client/korbench/scene/drawing.h"
#include "client/korbench/scene/drawing_level.h"
#include "client/korbench/shell/main_frame.h"
#include "gpk/canvas/std_canvas.h"
#include "platform/afx/extension_module.h"
#include "platform/afx/frames/menu.h"
#include "platform/afx/mem_file.h"
#include "platform/afx/window_dcs.h"
#include "platform/user/input.h"
#include "platform/user/window_messages.h"
#include "resources/korbenchres/resource.h"
#include "resources/sharedres/dockui.h"

namespace {
namespace design_view_drag_drop {

// The outlines stored in a block of drawing objects (after the kind word);
// none from a damaged block.
void ReadOutlines(HGLOBAL block, KcProjectDoc* document, KcShapeOutlineDLP& outlines) {
  // A null block ends at the lock test below, and one with no more than the kind word gives no
  // outlines.
  const SIZE_T size = block != nullptr ? ::GlobalSize(block) : 0;
  const auto* bytes = static_cast<const BYTE*>(::GlobalLock(block));
  if (bytes == nullptr) return;
  std::vector<BYTE> content;
  if (size > sizeof(WORD)) content.assign(bytes + sizeof(WORD), bytes + size);
  ::GlobalUnlock(block);
  if (content.empty()) return;
  try {
    CMemFile file(content.data(), static_cast<UINT>(content.size()));
    CArchive ar(&file, CArchive::load, 4096);
    ar.m_pDocument = document;
    // Just the first list is read; the nodes behind it are left for the drop.
    outlines.Serialize(ar);
    ar.Close();
  } catch (CException* e) {
    e->Delete();
    // Outlines read before the error are thrown away, so a damaged block shows none instead of a
    // part.
    outlines.RemoveAll();
  }
}

// Gives the node itself when it has no parent. The node must not be null.
KcDrawingNode* TopMostOf(KcDrawingNode* node) {
  while (node->GetParent() != nullptr) node = node->GetParent();
  return node;
}

}  // namespace design_view_drag_drop
}  // namespace

// ------------------------------------------------------------ drop target

DROPEFFECT KcDesignView::KcDropTarget::OnDragEnter(CWnd* window, COleDataObject* dataObject, DWORD keyState,
                                                   CPoint point) {
  using namespace design_view_drag_drop;
  // Noted on entry because the button is already up at the drop, and the key state then no longer
  // tells which one was dragging.
  m_rightButton = (keyState & MK_RBUTTON) != 0;
  KcDrawingClipboard clipboard;
  HGLOBAL block = nullptr;
  m_kind = clipboard.GetDataObjectContents(dataObject, &block);
  m_acceptable = m_kind != 0;
  m_outlines.RemoveAll();
  KcProjectDoc* document = m_view->GetProjectDoc();
  if (m_kind == ClipboardShapes) ReadOutlines(block, document, m_outlines);
  // The copy served just to find the kind and the outlines; OnDrop fetches the data afresh.
  FreeClipboardCopy(m_kind, block);

  m_fromThisProject = document != nullptr && document->IsDragSourceDoc();
  // Set only when this project's own nodes, from the very scene shown here, are dragged. A drop
  // with the move effect then shifts the existing nodes instead of pasting new ones.
  m_internalMove = false;
  KcDrawingLevel* level = m_view->GetLevel();
  if (m_fromThisProject && m_kind == ClipboardShapes && level != nullptr &&
      document->GetDragDrawing() == level->GetDrawing() && !document->GetDragNodes().IsEmpty()) {
    // Every dragged node must belong, through its top-most parent, to the
    // nodes of the view's axis pair.
    KcAxisLocatorMap* entry = level->GetAxisMap().Find(m_view->GetXAxis(), m_view->GetYAxis(), false);
    m_internalMove = entry != nullptr;
    const KcDrawingNodeDLP& dragged = document->GetDragNodes();
    for (POSITION position = dragged.GetHeadPosition(); position != nullptr && m_internalMove;)
      m_internalMove = entry->m_nodes.Find(TopMostOf(dragged.GetNext(position))) != nullptr;
  }
  // An x of -1 means that no outlines are on the screen. DrawDropOutlines and OnScroll test for
  // it.
  m_lastOffset = CPoint(-1, -1);

  // The outlines' box is in inches.
  KcStdCanvas* canvas = m_view->GetCanvas();
  if (canvas != nullptr && m_outlines.GetBoundingBox(m_outlineBox) > 0) {
    // This centre keeps the starting place for the whole drag, while m_outlineBox travels with the
    // pointer. The distance between the two is how far the nodes move.
    m_outlineCentre = m_outlineBox.center();
    // The anchor is the point the pointer holds: where the selection tool began its drag, or the
    // middle of the outlines when the drag comes from elsewhere.
    m_anchor = KcSelectionTool::SelectionDragRunning ? KcSelectionTool::SelectionDragOrigin : m_outlineCentre;
    KcSPoint anchor;
    canvas->InchesToSPoint(m_anchor, anchor);
    m_anchorOnScreen = CPoint(anchor.x, anchor.y);
  } else {
    m_outlineBox = KcWBox();
    m_outlineCentre = m_anchor = KcWPoint();
    m_anchorOnScreen = point;
  }
  // Comes last, because the base class calls the view's OnDragEnter, which already uses the fields
  // set above.
  return COleDropTarget::OnDragEnter(window, dataObject, keyState, point);
}

void KcDesignView::KcDropTarget::OnDragLeave(CWnd* window) {
  // Must run before the list is emptied. It leads to the view's OnDragLeave, which draws the
  // outlines once more to take them off, and an empty list would draw nothing.
  COleDropTarget::OnDragLeave(window);
  m_outlines.RemoveAll();
}

// ---------------------------------------------------------- the view's side

void KcDesignView::DrawDropOutlines(const CPoint& offset) {
  if (m_pCanvas == nullptr || GetSafeHwnd() == nullptr || m_dropTarget.m_outlines.IsEmpty()) return;
  // With no shift the outlines would lie on their starting place, so they are left out. The same
  // test applies when they are taken off, which keeps the two draws in step.
  if (offset == m_dropTarget.m_anchorOnScreen || offset.x == -1) return;
  CClientDC dc(this);
  m_dropTarget.m_outlines.Draw(m_pCanvas, &dc, offset - m_dropTarget.m_anchorOnScreen);
}

// Gives the snapped place, in inches, for the centre of the outlines. It reads the canvas without
// a test, so callers must have checked it.
KcWPoint KcDesignView::SnapDropPoint(const CPoint& point) const {
  KcWBox world;
  m_pCanvas->InchesToWorldBox(&m_dropTarget.m_outlineBox, &world, false);
  return SnapMovedBox(world, m_dropTarget.m_outlineCentre, m_dropTarget.m_anchor, point);
}

DROPEFFECT KcDesignView::OnDragEnter(COleDataObject* dataObject, DWORD keyState, CPoint point) {
  KcMainFrame* main = GetStudioMainFrame();
  // The drag may come from another program, so the studio and this view's child frame are brought
  // forward before the first outlines are drawn.
  if (main != nullptr && ::GetForegroundWindow() != main->GetSafeHwnd()) ::SetForegroundWindow(main->GetSafeHwnd());
  auto* child = dynamic_cast<CMDIChildWnd*>(GetParentFrame());
  if (main != nullptr && child != nullptr && main->MDIGetActive() != child) main->MDIActivate(child);
  if (::GetFocus() != GetSafeHwnd()) SetFocus();
  return OnDragOver(dataObject, keyState, point);
}

DROPEFFECT KcDesignView::OnDragOver(COleDataObject*, DWORD keyState, CPoint point) {
  KcDropTarget& target = m_dropTarget;
  if (!target.m_acceptable) return DROPEFFECT_NONE;
  if (m_pCanvas != nullptr && !target.m_outlines.IsEmpty()) {
    const KcWPoint snapped = SnapDropPoint(point);
    const KcWPoint centre = target.m_outlineBox.center();
    // Moves the box so that its centre is the snapped point, where OnDrop later reads it. A centre
    // at (2, 2) and a snapped point of (5, 3) give a shift of (3, 1).
    const KcWPoint shift(snapped.x - centre.x, snapped.y - centre.y);
    target.m_outlineBox.Offset(&shift);
    KcSPoint snappedOnScreen;
    KcSPoint centreOnScreen;
    m_pCanvas->InchesToSPoint(snapped, snappedOnScreen);
    m_pCanvas->InchesToSPoint(target.m_outlineCentre, centreOnScreen);
    // The anchor's place on the screen plus the way from the original centre to the snapped one.
    // With the anchor at x 100, the original centre at 120 and the snapped one at 150 this is 130,
    // and DrawDropOutlines turns it back into a shift of 30.
    const CPoint offset(snappedOnScreen.x + target.m_anchorOnScreen.x - centreOnScreen.x,
                        snappedOnScreen.y + target.m_anchorOnScreen.y - centreOnScreen.y);
    // Redraws just when the snapped place changes. The first call takes the old outlines off and
    // the second draws the new ones.
    if (offset != target.m_lastOffset) {
      DrawDropOutlines(target.m_lastOffset);
      DrawDropOutlines(offset);
      target.m_lastOffset = offset;
      ShowStatusPosition(snapped);
    }
  }
  // Ctrl wins over Alt when both are down. With neither, nodes of this project move and everything
  // else is copied.
  if ((keyState & MK_CONTROL) != 0) return DROPEFFECT_COPY;
  if ((keyState & MK_ALT) != 0) return DROPEFFECT_MOVE;
  if (target.m_fromThisProject && target.m_kind == ClipboardShapes) return DROPEFFECT_MOVE;
  return DROPEFFECT_COPY;
}

void KcDesignView::OnDragLeave() {
  // OnDropEx calls this too, before the drop. Resetting the offset afterwards keeps a second call
  // from drawing the outlines again.
  DrawDropOutlines(m_dropTarget.m_lastOffset);
  m_dropTarget.m_lastOffset = CPoint(-1, -1);
  SetPointerTracking(true);
}

DROPEFFECT KcDesignView::OnDropEx(COleDataObject* dataObject, DROPEFFECT defaultEffect, DROPEFFECT allowed,
                                  CPoint point) {
  if ((allowed & (DROPEFFECT_COPY | DROPEFFECT_MOVE)) == 0) return DROPEFFECT_NONE;
  // Other effects, such as a link, are masked out.
  DROPEFFECT effect = defaultEffect & (DROPEFFECT_COPY | DROPEFFECT_MOVE);
  if (m_dropTarget.m_rightButton) {
    // Stays 0 if the menu is dismissed or cannot be loaded, and then nothing is dropped.
    m_dropTarget.m_chosenEffect = 0;
    m_dropTarget.m_allowedEffects = static_cast<int>(allowed);
    CMenu menu;
    const HINSTANCE module = AfxFindResourceHandle(MAKEINTRESOURCE(IDR_DROP_MENU), RT_MENU);
    if (menu.Attach(::LoadMenuA(module, MAKEINTRESOURCE(IDR_DROP_MENU)))) {
      if (CMenu* popup = menu.GetSubMenu(0)) {
        if ((allowed & DROPEFFECT_MOVE) == 0) popup->DeleteMenu(ID_DROP_MOVE_HERE, MF_BYCOMMAND);
        CPoint screen = point;
        ClientToScreen(&screen);
        // The choice runs its command, which sets the chosen effect.
        const UINT chosen = static_cast<UINT>(popup->TrackPopupMenu(
            TPM_LEFTALIGN | TPM_RIGHTBUTTON | TPM_RETURNCMD, screen.x + 2, screen.y + 2, this));
        // Sent and not posted, because the handler must have set the chosen effect before it is
        // read below.
        if (chosen != 0) SendMessage(WM_COMMAND, MAKEWPARAM(chosen, 0), 0);
      }
      menu.DestroyMenu();
    }
    m_dropTarget.m_allowedEffects = 0;
    effect = static_cast<DROPEFFECT>(m_dropTarget.m_chosenEffect);
  }
  OnDragLeave();
  if (effect == DROPEFFECT_NONE) return DROPEFFECT_NONE;
  // The source learns the result from this value. A move within the view returns FALSE from OnDrop
  // and so is reported as no effect.
  return OnDrop(dataObject, effect, point) ? effect : DROPEFFECT_NONE;
}

// These three handlers run from the drop menu, inside OnDropEx, and just leave their answer for
// it.
void KcDesignView::OnDropMove() { m_dropTarget.m_chosenEffect = DROPEFFECT_MOVE; }

void KcDesignView::OnDropCopy() { m_dropTarget.m_chosenEffect = DROPEFFECT_COPY; }

void KcDesignView::OnDropCancel() { m_dropTarget.m_chosenEffect = DROPEFFECT_NONE; }

BOOL KcDesignView::OnDrop(COleDataObject* dataObject, DROPEFFECT effect, CPoint point) {
  KcDropTarget& target = m_dropTarget;
  if (!target.m_acceptable) return FALSE;
  KcProjectDoc* document = GetProjectDoc();
  if (effect == DROPEFFECT_MOVE && target.m_internalMove && document != nullptr) {
    // The source must not delete what was only moved.
    const KcDrawingNodeDLP nodes = document->GetDragNodes();
    MoveDraggedNodes(nodes, point);
    return FALSE;
  }
  KcDrawingClipboard clipboard;
  HGLOBAL block = nullptr;
  const UINT kind = clipboard.GetDataObjectContents(dataObject, &block);
  if (kind == 0 || block == nullptr || m_pCanvas == nullptr) {
    FreeClipboardCopy(kind, block);
    return FALSE;
  }
  KcWPoint inches;
  // Nodes copied within their own scene land where the outlines were last shown; other data lands
  // at the pointer, snapped to the grid.
  if (target.m_internalMove && !target.m_outlines.IsEmpty())
    inches = target.m_outlineBox.center();
  else
    SnapScreenPointToGrid(point, inches, true);
  const bool pasted = PasteData(block, kind, inches, nullptr, nullptr);
  FreeClipboardCopy(kind, block);
  return pasted ? TRUE : FALSE;
}

bool KcDesignView::MoveDraggedNodes(const KcDrawingNodeDLP& nodes, const CPoint& point) {
  KcProjectDoc* document = GetProjectDoc();
  if (document == nullptr || m_level == nullptr || m_pCanvas == nullptr) return false;
  KcDrawingNodeDLP moved;
  if (!KcSelectionTool::LayoutNodeList(nodes, moved)) return false;
  auto* command = new KcEditDrawingNodeCmd(document, m_level->GetDrawing(), m_level, moved, IDS_CMD_MOVE);
  // Undo is enabled before any node moves, so the command can hold the state from before the
  // change. If that fails, nothing is moved.
  if (!command->EnableUndo()) {
    command->Release();
    return false;
  }
  const KcWPoint snapped = SnapDropPoint(point);
  // Measured from the original centre, since the travelling box already stands at the landing
  // place.
  const KcWPoint offset(snapped.x - m_dropTarget.m_outlineCentre.x, snapped.y - m_dropTarget.m_outlineCentre.y);
  if (offset.x != 0.0 || offset.y != 0.0) {
    for (POSITION position = moved.GetHeadPosition(); position != nullptr;) {
      KcDrawingNode* node = moved.GetNext(position);
      // IsShape makes the static cast valid; other nodes are passed over.
      auto* shape = node->IsShape() ? static_cast<KcShapeNode*>(node) : nullptr;
      if (shape != nullptr && shape->CanMove()) shape->MoveBy(offset);
    }
    // A drop on the starting place records no edit but still counts as done.
    RecordEdit(command);
  }
  command->Release();
  return true;
}

bool KcDesignView::CanStartDrag() const { return m_level != nullptr && !m_selection.IsEmpty() && !IsInactive(); }

// Works through the selection, so the nodes replace what was selected and DeleteSelection's
// folding of groups applies to them too.
int KcDesignView::DeleteDraggedNodes(const KcDrawingNodeDLP& nodes) {
  if (nodes.IsEmpty()) return 0;
  SetSelection(&nodes, false);
  return DeleteSelection();
}

BOOL KcDesignView::OnScroll(UINT scrollCode, UINT, BOOL doScroll) {
  if (m_pCanvas == nullptr || GetSafeHwnd() == nullptr) return FALSE;
  CRect client;
  GetClientRect(&client);
  KcWPoint topLeft;
  KcWPoint bottomRight;
  m_pCanvas->Convert(KcSPoint(client.left, client.top), topLeft);
  m_pCanvas->Convert(KcSPoint(client.right, client.bottom), bottomRight);
  // Absolute values, because world y grows upwards while the client's y grows downwards.
  const double width = std::fabs(bottomRight.x - topLeft.x);
  const double height = std::fabs(topLeft.y - bottomRight.y);
  KcWPoint step;
  // The low byte carries the horizontal direction and the high byte the vertical one; other values
  // give no step. A step is 2 percent of the visible size, so 0.2 for a width of 10.
  switch (LOBYTE(scrollCode)) {
    case SB_LINELEFT:
      step.x = -0.02 * width;
      break;
    case SB_LINERIGHT:
      step.x = 0.02 * width;
      break;
    default:
      break;
  }
  // World y grows upwards.
  switch (HIBYTE(scrollCode)) {
    case SB_LINEUP:
      step.y = 0.02 * height;
      break;
    case SB_LINEDOWN:
      step.y = -0.02 * height;
      break;
    default:
      break;
  }
  if (step.x == 0.0 && step.y == 0.0) return FALSE;
  // A call without doScroll just asks whether the code would scroll.
  if (!doScroll) return TRUE;
  KcWPoint centre;
  GetCenter(centre);
  const KcWPoint oldCentre = centre;
  centre.x += step.x;
  centre.y += step.y;
  SetCenter(centre);
  StoreScrollRanges();
  KcSPoint oldOnScreen;
  KcSPoint newOnScreen;
  // Both centres are converted after the canvas has moved, so their difference is the scroll in
  // pixels. If the old centre now lies at x 384 and the new one at 400, the scroll is 16 and an
  // anchor at 300 goes to 284.
  m_pCanvas->Convert(oldCentre, oldOnScreen);
  m_pCanvas->Convert(centre, newOnScreen);
  // The scroll in pixels: what was drawn on the canvas moves back by it.
  const CSize scrolled(newOnScreen.x - oldOnScreen.x, newOnScreen.y - oldOnScreen.y);
  KcDropTarget& target = m_dropTarget;
  target.m_anchorOnScreen -= scrolled;
  // The marker for no outlines must not be shifted, or it would pass for a real offset.
  if (target.m_lastOffset.x != -1) target.m_lastOffset -= scrolled;
  Invalidate(TRUE);
  // Repaints at once, which wipes the old outlines, so the single draw that follows puts them back
  // at the shifted offset.
  UpdateWindow();
  DrawDropOutlines(target.m_lastOffset);
  OnCanvasScrolled();
  return TRUE;
}
