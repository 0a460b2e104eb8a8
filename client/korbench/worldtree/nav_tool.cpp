/*
 * Turns pointer input over the chart into selection, hover marks, moves and parameter bindings. A
 * press on a row stores a source item and box; each mouse move then classifies the row under the
 * pointer into m_linkState, and the next press acts on that stored state. Hover marks and rubber
 * link are drawn by inverting the window's pixels, so each has to be drawn again with unchanged
 * geometry before its points change or the chart scrolls. Edits reach the project through the
 * document, as a move command or a binding.
 */
#include "client/korbench/worldtree/nav_tool.h"

#include <cstdlib>
#include <memory>
#include <new>

#include "client/korbench/formula/formula_parser.h"
#include "client/korbench/formula/formula_text.h"
#include "client/korbench/nodes/drawing_node.h"
#include "client/korbench/project/project_doc.h"
#include "client/korbench/props/property_bag.h"
#include "client/korbench/props/property_value.h"
#include "client/korbench/shell/korbench_app.h"
#include "client/korbench/worldtree/nav_items.h"
#include "client/korbench/worldtree/nav_tree.h"
#include "client/korbench/worldtree/nav_tree_cmds.h"
#include "client/korbench/worldtree/structure_view.h"
#include "datapak/ref_lock.h"
#include "datapak/ui_utilities.h"
#include "gpk/canvas/draw_context.h"
#include "gpk/links/connection_point_obj.h"
#include "gpk/links/spline_link_obj.h"
#include "gpk/objects/composite_obj.h"
#include "gpk/props/property_info.h"
#include "gpk/props/property_type.h"
#include "platform/afx/dc.h"
#include "platform/afx/window_dcs.h"
#include "resources/korbenchres/resource.h"

namespace {
namespace nav_tool {

// The arrow (idle), the arrow during a gesture, the four-way move cursor
// over a box; loaded once.
HCURSOR SharedCursor(int which) {
  // Slots 0 and 1 hold the same system cursor, so going from one to the other compares equal in
  // SetCursorOf and changes nothing. System cursors are shared and need no DestroyCursor. The
  // index is not checked and must be 0, 1 or 2.
  static const HCURSOR cursors[3] = {::LoadCursor(nullptr, IDC_ARROW), ::LoadCursor(nullptr, IDC_ARROW),
                                     ::LoadCursor(nullptr, IDC_SIZEALL)};
  return cursors[which];
}

// The result is in world units, and the object must not be null. A box from left 2 to right 6
// gives x 4.
KcWPoint Centre(const KcGraphicObj* object) {
  const KcWBox& box = object->get_bbox();
  return KcWPoint((box.left() + box.right()) / 2, (box.top() + box.bottom()) / 2);
}

}  // namespace nav_tool
}  // namespace

// A null view gives a tool without a canvas, which is why the methods test GetCanvas(). The view
// and the tree are kept as bare pointers with no reference taken here. Nothing is hooked to the
// canvas until Attach runs.
KcNavTool::KcNavTool(KcStructureView* view, KcNavTree* tree)
    : KcCanvasTool(view != nullptr ? view->GetCanvas() : nullptr),
      m_cursor(nav_tool::SharedCursor(0)),
      m_view(view),
      m_tree(tree) {}

KcNavTool::~KcNavTool() {
  KillScrollTimer();
  // The callbacks come off only while the canvas's data still points at this tool; otherwise those
  // of a tool attached later would be lost.
  if (KcStdCanvas* canvas = GetCanvas(); canvas != nullptr && canvas->GetData() == this) {
    canvas->SetMouseEventCB(nullptr);
    canvas->SetAreaSelectedCB(nullptr, nullptr);
  }
  // The link is disconnected and released before the two end points it was built on.
  if (m_rubberLink != nullptr) {
    m_rubberLink->Disconnect();
    m_rubberLink->Release();
  }
  if (m_linkStart != nullptr) m_linkStart->Release();
  if (m_linkEnd != nullptr) m_linkEnd->Release();
  Hold(m_sourceItem, nullptr);
  Hold(m_hoverItem, nullptr);
}

// The new item is referenced before the old one is released, so holding the item already in the
// slot cannot drop its last reference. A null item just empties the slot.
void KcNavTool::Hold(KcNavItem*& slot, KcNavItem* item) {
  if (item != nullptr) item->AddRef();
  if (slot != nullptr) slot->Release();
  slot = item;
}

namespace {
namespace nav_tool {

// The canvas's current tool when it is a navigation-structure tool.
KcNavTool* ToolOf(KcGraphicCanvas* canvas) {
  // The data pointer is read as a KcCanvasTool first, so whatever is stored as the canvas's data
  // must be one. The dynamic_cast then gives null for a tool of another class.
  auto* tool = canvas != nullptr ? static_cast<KcCanvasTool*>(canvas->GetData()) : nullptr;
  return tool != nullptr ? dynamic_cast<KcNavTool*>(tool) : nullptr;
}

}  // namespace nav_tool
}  // namespace

// The callbacks capture nothing and look the tool up through the canvas's data at each event, so
// SetData has to name this tool for them to reach it. A further call sets the callbacks again but
// keeps the rubber link already made.
void KcNavTool::Attach() {
  KcStdCanvas* canvas = GetCanvas();
  if (canvas == nullptr) return;
  canvas->SetData(this);
  canvas->SetMouseEventCB([](KeMouseEvent event, KeMouseButton, const KcSPoint& point, KcGraphicCanvas* on) {
    KcNavTool* tool = nav_tool::ToolOf(on);
    return tool != nullptr ? tool->OnCanvasMouseEvent(event, point) : 0;
  });
  canvas->SetAreaSelectedCB(
      [](const TRefPtrList<KcGlyph>*, const KcSPoint& from, const KcSPoint& to, KcGraphicCanvas* on) {
        if (KcNavTool* tool = nav_tool::ToolOf(on)) tool->OnAreaSelected(from, to);
      },
      [](KcGraphicObj* object, KcGraphicCanvas*) { return IsSelectableObj(object) ? 1 : 0; });
  if (m_rubberLink != nullptr) return;
  // The tool keeps the reference that comes with each of these three objects and gives it back in
  // the destructor.
  m_linkStart = new KcSimpleConnPtObj(canvas);
  m_linkEnd = new KcSimpleConnPtObj(canvas);
  m_rubberLink = new KcSplineLinkObj(m_linkStart, m_linkEnd);
  KcPropertyContext context;
  m_rubberLink->OnPropertiesBegin(&context);
  KcFieldVariant value;
  const CString name = "rubber";
  // The attachment and stub values are the same as those KcNavTree::CreateParamLink gives the
  // lasting links; change them together, or the preview takes another shape than the link it leads
  // to.
  value.SetInt(5);
  m_rubberLink->SetPropertyEx(&context, name, KcSplineLinkObj::FromAttachDispId, value);
  value.SetInt(3);
  m_rubberLink->SetPropertyEx(&context, name, KcSplineLinkObj::ToAttachDispId, value);
  value.SetFloat(0.75);
  m_rubberLink->SetPropertyEx(&context, name, KcSplineLinkObj::MinStubLengthDispId, value);
  if (KcPropertyTarget* line = m_rubberLink->GetPropertyInterface(KcSplineLinkObj::LineStyleDispId)) {
    // The colour has no effect on screen: DrawRubberLink uses R2_NOT, which inverts the pixels
    // whatever the pen's colour.
    value.SetColor(RGB(0, 0, 0));
    line->SetPropertyEx(&context, name, 100, value);
    value.SetFloat(0);
    line->SetPropertyEx(&context, name, 101, value);
  }
  m_rubberLink->OnPropertiesComplete(&context);
}

// --------------------------------------------------------------- selecting

bool KcNavTool::IsSelectableObj(const KcGraphicObj* object) { return object != nullptr && object->Selectable(); }

// Both hit tests must miss before the selection is cleared: GetGlyph looks for a canvas object at
// the point, ItemAt for an item whose box contains it. Events other than MouseDown change nothing.
int KcNavTool::OnCanvasMouseEvent(KeMouseEvent event, const KcSPoint& point) {
  // The canvas goes on either way: a press on a box selects and moves it,
  // one on empty space starts the band.
  if (event == MouseDown && m_tree != nullptr && GetGlyph(point, nullptr) == nullptr &&
      m_tree->ItemAt(CPoint(point.x, point.y)) == nullptr)
    m_tree->UnselectAll();
  return 0;
}

void KcNavTool::OnAreaSelected(const KcSPoint& from, const KcSPoint& to) {
  if (m_tree == nullptr) return;
  CRect band(from.x, from.y, to.x, to.y);
  // A drag up and to the left from (50, 40) to (10, 20) becomes the rectangle (10, 20)-(50, 40);
  // unnormalised it would intersect nothing. A band that starts and ends at one point then grows
  // to 1 by 1, because IntersectRect treats an empty rectangle as touching nothing.
  band.NormalizeRect();
  // A band of no extent still touches what lies under it.
  band.InflateRect(0, 0, 1, 1);
  bool first = true;
  for (KcTLItem* item = m_tree->FindFirst(); item != nullptr; item = m_tree->FindNext(item)) {
    CRect box;
    CRect common;
    // Items for which the tree gives no rectangle are passed over, as are those the band misses.
    if (!m_tree->GetItemRect(item, box, false) || !common.IntersectRect(&box, &band)) continue;
    m_tree->SelectItem(item, false);
    if (first) m_tree->SetFocusItem(item, false);
    first = false;
  }
}

// ------------------------------------------------------------------- hover

KcNavItem* KcNavTool::ItemAt(const CPoint& point, KcNavTextBox** box) const {
  *box = nullptr;
  if (m_tree == nullptr) return nullptr;
  // An item can come back with a null box, when the pointer is over the item but on none of its
  // rows. OnLButtonDown starts a link only when there is a box, and SetHover shows the move cursor
  // when there is none.
  KcNavItem* item = m_tree->ItemAt(point);
  if (item != nullptr) *box = item->HitTestBox(KcSPoint(point.x, point.y));
  return item;
}

void KcNavTool::SetCursorOf(HCURSOR cursor) {
  // GetCursor returns m_cursor, so it is updated together with the cursor shown on screen.
  if (cursor == m_cursor) return;
  m_cursor = cursor;
  ::SetCursor(cursor);
}

// The reference in m_hoverItem keeps the item alive even after it has left the tree, so being
// non-null is not enough. Only the root or an item the root still contains is returned.
KcNavItem* KcNavTool::GetHoverItem() const {
  if (m_hoverItem == nullptr || m_tree == nullptr) return nullptr;
  KcTLItem* root = m_tree->GetRoot();
  return root != nullptr && (root == m_hoverItem || root->ContainsItem(m_hoverItem)) ? m_hoverItem : nullptr;
}

// The row is looked up again by kind and name instead of being kept as a pointer, so rows made
// anew are still found. With m_hoverKind at -1 no row is hovered and the result is null.
KcNavTextBox* KcNavTool::GetHoverBox(KcNavItem* item) const {
  if (item == nullptr) return nullptr;
  if (m_hoverKind == KcNavTextBox::ParameterBox) return item->FindParameterBox(m_hoverName);
  if (m_hoverKind == KcNavTextBox::ColumnBox) return item->FindColumnBox(m_hoverName);
  return nullptr;
}

void KcNavTool::SetHover(KcNavItem* item, KcNavTextBox* box) {
  // The cursor is chosen ahead of the early return below, because m_linking can change while the
  // hovered row stays the same.
  if (box != nullptr) SetCursorOf(nav_tool::SharedCursor(1));
  else if (item != nullptr) SetCursorOf(nav_tool::SharedCursor(2));
  else SetCursorOf(nav_tool::SharedCursor(m_linking ? 1 : 0));
  // The former row has to be found before Hold replaces m_hoverItem, from which it is looked up.
  KcNavTextBox* before = GetHoverBox(GetHoverItem());
  const bool sameItem = item == m_hoverItem;
  Hold(m_hoverItem, item);
  if (sameItem && box == before) return;
  // Without a row, a group to measure or a canvas there is nothing to mark, so the old marks go
  // and the stored kind and name are reset.
  if (box == nullptr || box->GetGroup() == nullptr || GetCanvas() == nullptr) {
    EraseHoverMarks();
    m_hoverKind = -1;
    m_hoverName.Empty();
    return;
  }
  m_hoverKind = box->GetKind();
  m_hoverName = box->GetName();
  KcSBox screen;
  GetCanvas()->Convert(box->GetGroup()->get_bbox(), screen);
  // The old squares are inverted back while m_marks still holds their points; filling in the new
  // points first would leave them on screen.
  EraseHoverMarks();
  const LONG midX = (screen.left() + screen.right()) / 2;
  const LONG midY = (screen.top() + screen.bottom()) / 2;
  // A screen box from (10, 20) to (50, 40) is marked at (30, 20), (50, 30), (30, 40) and (10, 30).
  m_marks = {KcSPoint(midX, screen.top()), KcSPoint(screen.right(), midY), KcSPoint(midX, screen.bottom()),
             KcSPoint(screen.left(), midY)};
  DrawHoverMarks(nullptr);
}

void KcNavTool::DrawHoverMarks(CDC* dc) {
  if (m_marks.empty()) return;
  // With no device context given, the method opens one on the view and calls itself once with it.
  // Without a window nothing is drawn.
  if (dc == nullptr) {
    if (m_view == nullptr || m_view->GetSafeHwnd() == nullptr) return;
    CClientDC client(m_view);
    DrawHoverMarks(&client);
    return;
  }
  // R2_NOT inverts what is on the screen, so drawing the same squares a second time restores it.
  const int mode = dc->SetROP2(R2_NOT);
  CGdiObject* pen = dc->SelectStockObject(BLACK_PEN);
  CGdiObject* brush = dc->SelectStockObject(BLACK_BRUSH);
  // Rectangle leaves out its right and bottom edges, so each square is 5 pixels wide: a mark at x
  // 30 covers 28 to 32.
  for (const KcSPoint& mark : m_marks) dc->Rectangle(mark.x - 2, mark.y - 2, mark.x + 3, mark.y + 3);
  // The context may belong to the caller, so its pen, brush and raster mode are put back.
  dc->SelectObject(pen);
  dc->SelectObject(brush);
  dc->SetROP2(mode);
}

void KcNavTool::EraseHoverMarks() {
  DrawHoverMarks(nullptr);
  m_marks.clear();
}

// ------------------------------------------------------------ the gesture

void KcNavTool::UpdateRubberLink(const CPoint& point, int snap) {
  // The link runs from an output dot to an input dot, so the source row's dots and the snap decide
  // which end the pointer takes.
  if (m_sourceBox == nullptr || m_rubberLink == nullptr || GetCanvas() == nullptr) return;
  KcWPoint world;
  GetCanvas()->Convert(KcSPoint(point.x, point.y), world);
  KcGraphicObj* input = m_sourceBox->GetInputDot();
  KcGraphicObj* output = m_sourceBox->GetOutputDot();
  KcWPoint from;
  KcWPoint to;
  bool placed = false;
  // A source row with only an output dot can feed a row below it but cannot itself be fed, so snap
  // 2, a target's output dot, places nothing.
  if (input == nullptr) {
    if (output != nullptr && snap != 2) {
      from = nav_tool::Centre(output);
      to = world;
      placed = true;
    }
  } else if (output != nullptr && snap == 0) {
    // With both dots and no target yet, the pointer's height picks the direction. With the input
    // dot at y 3, a pointer at y 5 stands for the output end, and one at y 2 for the input end of
    // a link from the row's output dot.
    const KcWPoint centre = nav_tool::Centre(input);
    if (world.y > centre.y) {
      from = world;
      to = centre;
    } else {
      from = nav_tool::Centre(output);
      to = world;
    }
    placed = true;
  } else if (snap != 1) {
    from = world;
    to = nav_tool::Centre(input);
    placed = true;
  } else if (output != nullptr) {
    from = nav_tool::Centre(output);
    to = world;
    placed = true;
  }
  // The old geometry is kept when no direction fits, so the next inverting draw still matches what
  // is on screen.
  if (!placed) return;
  // Both end points move first, because the link works out its centres and its curve from them.
  m_linkStart->SetWorldLocation(&from);
  m_linkEnd->SetWorldLocation(&to);
  m_rubberLink->UpdateCenters(GetCanvas());
  m_rubberLink->PlotLine(GetCanvas());
}

void KcNavTool::DrawRubberLink(CDC* dc) {
  // Nothing is drawn outside a gesture, so callers that erase the link must do so while m_linking
  // is still true.
  if (!m_linking || m_rubberLink == nullptr || GetCanvas() == nullptr) return;
  if (dc == nullptr) {
    if (m_view == nullptr || m_view->GetSafeHwnd() == nullptr) return;
    CClientDC client(m_view);
    DrawRubberLink(&client);
    return;
  }
  const int mode = dc->SetROP2(R2_NOT);
  {
    // The inner block ends the drawing context's life before the raster mode of the device context
    // under it is restored.
    KcDrawContext context(GetCanvas(), dc);
    m_rubberLink->DrawSplineLink(GetCanvas(), &context);
  }
  dc->SetROP2(mode);
}

void KcNavTool::KillScrollTimer() {
  // An m_timer of 0 means no timer runs. It is reset even when the window is gone, so that a later
  // gesture can start one.
  if (m_timer == 0) return;
  if (m_view != nullptr && m_view->GetSafeHwnd() != nullptr) m_view->KillTimer(m_timer);
  m_timer = 0;
}

void KcNavTool::EndLinking() {
  if (!m_linking) return;
  KillScrollTimer();
  // The link is erased before m_linking is cleared, since DrawRubberLink does nothing afterwards.
  // The source item, source box and m_linkState stay as they are: OnLButtonDown reads them after
  // this call.
  DrawRubberLink(nullptr);
  m_linking = false;
}

// Builds a mouse move from the pointer's present place and the keys held, for when the chart has
// moved under a resting pointer. GetKeyState is negative while a key is down.
void KcNavTool::RepeatMouseMove() {
  CPoint point;
  GetMousePos(point);
  UINT flags = 0;
  if (::GetKeyState(VK_LBUTTON) < 0) flags |= MK_LBUTTON;
  if (::GetKeyState(VK_RBUTTON) < 0) flags |= MK_RBUTTON;
  if (IsShiftKeyPressed()) flags |= MK_SHIFT;
  if (IsControlKeyPressed()) flags |= MK_CONTROL;
  OnMouseMove(flags, point);
}

// Expects a source item and box to be set. The snap stays 0 for every result but ValidTarget, so
// the link then ends at the pointer itself.
int KcNavTool::TargetState(KcNavItem* item, KcNavTextBox* box, int& snap) const {
  snap = 0;
  if (box == nullptr) return NoBox;
  if (box == m_sourceBox) return SameBox;
  // The source encloses the target. If A offers "Year" and the target C sits in B inside A, a
  // "Year" row in B hides A's, because KcNavTree::UpdateConnections searches upward from C and
  // stops at the nearest match.
  if (item != m_sourceItem && item->IsDescendant(m_sourceItem) && m_sourceBox->HasOutputDot() &&
      box->HasInputDot()) {
    // A value flows down: no item between may offer the same name.
    for (KcNavItem* between = item->GetParent(); between != nullptr && between != m_sourceItem;
         between = between->GetParent())
      if (between->FindRow(m_sourceBox->GetName()) != nullptr) return HiddenByNearer;
    snap = 1;
    return ValidTarget;
  }
  // The same test with the roles turned round: the row under the pointer encloses the source, so
  // its name is the one that must not be hidden on the way up.
  if (item != m_sourceItem && m_sourceItem->IsDescendant(item) && box->HasOutputDot() &&
      m_sourceBox->HasInputDot()) {
    for (KcNavItem* between = m_sourceItem->GetParent(); between != nullptr && between != item;
         between = between->GetParent())
      if (between->FindRow(box->GetName()) != nullptr) return HiddenByNearer;
    snap = 2;
    return ValidTarget;
  }
  // Reached by rows of the same item, by items of which neither encloses the other, and by pairs
  // that lack a needed dot.
  return OutOfScope;
}

// --------------------------------------------------------------- messages

bool KcNavTool::OnCancelMode() {
  // A gesture in progress uses up the cancel; the base class sees it only when there is none.
  if (m_linking) {
    EndLinking();
    return true;
  }
  return KcCanvasTool::OnCancelMode();
}

bool KcNavTool::OnLButtonDown(UINT flags, CPoint point) {
  // The view needs the focus for OnKillFocus to end a gesture when the user goes elsewhere.
  if (m_view != nullptr && m_view->GetSafeHwnd() != nullptr && ::GetFocus() != m_view->GetSafeHwnd())
    m_view->SetFocus();
  m_pressPoint = point;
  m_pressDragged = false;
  if (!m_linking) {
    KcNavTextBox* box = nullptr;
    KcNavItem* item = ItemAt(point, &box);
    // A press beside the rows is left to the base class, which selects and moves boxes.
    if (box == nullptr) return KcCanvasTool::OnLButtonDown(flags, point);
    Hold(m_sourceItem, item);
    m_sourceBox = box;
    // The pointer is still on the source row, so a second press without any move between reports
    // that both rows are the same.
    m_linkState = SameBox;
    m_linking = true;
    // The link needs its geometry before the first draw, which every later draw must match to
    // erase it.
    UpdateRubberLink(point, 0);
    DrawRubberLink(nullptr);
    if (m_timer == 0 && m_view != nullptr && m_view->GetSafeHwnd() != nullptr)
      m_timer = m_view->SetTimer(kScrollTimer, 100, nullptr);
    return true;
  }
  // The link is erased before anything else changes the screen, while the state of the last mouse
  // move is kept for the decision below.
  EndLinking();
  // OnMouseMove sets the hover only for a valid target during a gesture, so the hovered row is the
  // row to link to.
  KcNavItem* target = GetHoverItem();
  KcNavTextBox* targetBox = GetHoverBox(target);
  if (target != nullptr && targetBox != nullptr && m_sourceItem != nullptr && m_linkState == ValidTarget) {
    // Held while the command runs: the chart may be built again.
    TRefLock<KcNavItem> hold(target);
    TRefLock<KcNavItem> holdSource(m_sourceItem);
    // The names are copied out first, because the rows that hold them may go when the command
    // rebuilds the chart.
    const CString targetName = targetBox->GetName();
    const CString sourceName = m_sourceBox->GetName();
    SetHover(nullptr, nullptr);
    // The parameter belongs to the nested item whichever row was clicked first. From "Year" on a
    // scene to "from" on an item inside it, or the other way round, it is "from" that gets bound
    // to "Year".
    if (target->IsDescendant(m_sourceItem))
      LinkParameter(target->GetParameterOwner(), targetName, sourceName);
    else if (m_sourceItem->IsDescendant(target))
      LinkParameter(m_sourceItem->GetParameterOwner(), sourceName, targetName);
    m_sourceBox = nullptr;
    Hold(m_sourceItem, nullptr);
    return true;
  }
  // The press point is tested again only to tell a row from empty space; the wording of the
  // message comes from the stored link state.
  KcNavTextBox* box = nullptr;
  ItemAt(point, &box);
  UINT message = 0;
  if (box != nullptr) {
    if (m_linkState == HiddenByNearer) message = IDS_NAV_LINK_HIDDEN;
    else if (m_linkState == OutOfScope) message = IDS_NAV_LINK_OUT_OF_SCOPE;
    else if (m_linkState == SameBox) message = IDS_NAV_LINK_SAME;
  }
  // The source is dropped before the message box opens, so nothing handled while it is up meets an
  // ended gesture's row.
  m_sourceBox = nullptr;
  Hold(m_sourceItem, nullptr);
  if (message != 0) KcUtils::KorMessageBox(LoadStudioString(message), AfxGetAppName(), MB_OK | MB_ICONEXCLAMATION);
  return true;
}

bool KcNavTool::OnLButtonDblClk(UINT flags, CPoint point) {
  // The window reports a press as the second click of a double-click when
  // it comes soon after the last press and near it, also when that press
  // began a drag (a box dragged away and put back with Undo is then pressed
  // where the drag began). A press after a drag, like one that ends a link
  // gesture, is a press.
  if (m_linking || m_pressDragged) return OnLButtonDown(flags, point);
  // Open is tried only with exactly one item selected. With none or several, or when Open returns
  // false, the base class gets the double-click.
  if (m_tree != nullptr) {
    const TRefPtrList<KcTLItem>* selection = m_tree->GetSelectionList();
    if (selection->GetCount() == 1)
      if (auto* item = dynamic_cast<KcNavItem*>(selection->GetHead()); item != nullptr && item->Open()) return true;
  }
  return KcCanvasTool::OnLButtonDblClk(flags, point);
}

bool KcNavTool::OnMouseMove(UINT flags, CPoint point) {
  // The double-click rectangle is centred on the press, so half its size is the limit: a width of
  // 4 allows 2 pixels either way. Once set, the flag stays until the next press.
  if ((flags & MK_LBUTTON) != 0 && (std::abs(point.x - m_pressPoint.x) > ::GetSystemMetrics(SM_CXDOUBLECLK) / 2 ||
                                    std::abs(point.y - m_pressPoint.y) > ::GetSystemMetrics(SM_CYDOUBLECLK) / 2))
    m_pressDragged = true;
  KcNavTextBox* box = nullptr;
  KcNavItem* item = ItemAt(point, &box);
  if (m_linking && m_sourceBox != nullptr) {
    int snap = 0;
    m_linkState = TargetState(item, box, snap);
    // Only rows that a click would link are marked during a gesture.
    if (m_linkState == ValidTarget) SetHover(item, box);
    else SetHover(nullptr, nullptr);
    CPoint end = point;
    if (snap != 0) {
      // A snap other than 0 comes only with ValidTarget, so the box is not null here. If the
      // conversion fails, the link ends at the pointer.
      KcGraphicObj* dot = snap == 1 ? box->GetInputDot() : box->GetOutputDot();
      KcSPoint centre;
      if (dot != nullptr && GetCanvas()->Convert(nav_tool::Centre(dot), centre) >= 0) end = CPoint(centre.x, centre.y);
    }
    // Erase at the old place, move, draw at the new one; any other order leaves stray lines
    // behind.
    DrawRubberLink(nullptr);
    UpdateRubberLink(end, snap);
    DrawRubberLink(nullptr);
  } else if ((flags & (MK_LBUTTON | MK_RBUTTON | MK_MBUTTON)) == 0) {
    // The hover rests while a button is held, as a box may then be on its way with the pointer.
    SetHover(item, box);
  }
  return KcCanvasTool::OnMouseMove(flags, point);
}

// Both inverted drawings are taken off while the geometry they were drawn with still holds.
void KcNavTool::OnKillFocus(CWnd* newFocus) {
  EndLinking();
  SetHover(nullptr, nullptr);
  KcCanvasTool::OnKillFocus(newFocus);
}

void KcNavTool::OnHScroll(UINT code, UINT position, CScrollBar* scrollBar) {
  // The link and the marks sit at fixed places in the window, so they have to go before the chart
  // scrolls beneath them.
  EndLinking();
  SetHover(nullptr, nullptr);
  KcCanvasTool::OnHScroll(code, position, scrollBar);
}

void KcNavTool::OnVScroll(UINT code, UINT position, CScrollBar* scrollBar) {
  // Cleared ahead of the scroll for the same reason as in OnHScroll.
  EndLinking();
  SetHover(nullptr, nullptr);
  KcCanvasTool::OnVScroll(code, position, scrollBar);
}

void KcNavTool::OnTimer(UINT_PTR timerId) {
  if (timerId != m_timer || m_timer == 0 || m_view == nullptr) {
    KcCanvasTool::OnTimer(timerId);
    return;
  }
  CPoint point;
  GetMousePos(point);
  CRect client;
  m_view->GetClientRect(&client);
  // Inside the view ordinary mouse moves keep the link up to date and no scrolling is wanted.
  if (client.PtInRect(point)) return;
  RepeatMouseMove();
  // The two axes are tested apart, so a pointer beyond a corner scrolls both ways: at (-5, -5) the
  // chart goes left and up.
  if (point.x < client.left) KeyScrollCanvas(VK_LEFT, false, false);
  else if (point.x >= client.right) KeyScrollCanvas(VK_RIGHT, false, false);
  if (point.y < client.top) KeyScrollCanvas(VK_UP, false, false);
  else if (point.y >= client.bottom) KeyScrollCanvas(VK_DOWN, false, false);
}

bool KcNavTool::KeyScrollCanvas(UINT key, bool shift, bool control) {
  if (!m_linking) {
    if (!KcCanvasTool::KeyScrollCanvas(key, shift, control)) return false;
  } else {
    // The link is erased before the scroll and, should the scroll be refused, drawn again at the
    // same place.
    DrawRubberLink(nullptr);
    if (!KcCanvasTool::KeyScrollCanvas(key, shift, control)) {
      DrawRubberLink(nullptr);
      return false;
    }
    // The pending repaint is forced through first. Painted later, it would wipe out part of the
    // inverted link, and the next erase would draw that part back.
    if (m_view != nullptr && m_view->GetSafeHwnd() != nullptr) m_view->UpdateWindow();
    DrawRubberLink(nullptr);
    // Another row may now lie under the pointer, so the target and the link's end are worked out
    // again.
    RepeatMouseMove();
  }
  if (m_view != nullptr) m_view->OnCanvasScrolled();
  return true;
}

bool KcNavTool::NudgeSelection(const KcWPoint& offset) {
  std::vector<KcNavItem*> items;
  if (m_tree != nullptr) m_tree->GetTopSelectedItems(items);
  KcStdCanvas* canvas = GetCanvas();
  if (items.empty() || canvas == nullptr || m_tree->GetDocument() == nullptr) return false;
  KcWPoint moved;
  KcWPoint origin;
  const KcWPoint zero(0, 0);
  // The offset is a distance, but the conversion works on points. Subtracting the converted origin
  // removes any shift: if 0 maps to 10 and the offset to 60, the boxes move by 50.
  canvas->InchesToWorldPoint(&offset, &moved, false);
  canvas->InchesToWorldPoint(&zero, &origin, false);
  const KcWPoint vector(moved.x - origin.x, moved.y - origin.y);
  TRefPtrList<KcGraphicObj> objects;
  m_tree->CollectItemObjs(items, objects, true);
  // The objects are moved before the command is made, the same order as after a mouse drag in
  // OnEndMoveObj.
  for (POSITION position = objects.GetHeadPosition(); position != nullptr;) objects.GetNext(position)->Move(&vector);
  m_tree->GetDocument()->ExecuteCommand(new KcMoveNavItemCmd(m_tree, items));
  if (!objects.IsEmpty()) canvas->ScrollIntoView(objects.GetTail()->get_bbox(), 0);
  return true;
}

// ---------------------------------------------------------------- binding

bool KcNavTool::IsPlainName(const CString& name) {
  // "Year2" and "_x" pass; "", "2Year", "Order Date" and "a.b" do not. Bytes from 0x80 up count as
  // letters, so names in other scripts pass, and the unsigned cast keeps those bytes from turning
  // negative.
  if (name.IsEmpty()) return false;
  for (int i = 0; i < name.GetLength(); ++i) {
    const auto c = static_cast<unsigned char>(name[i]);
    const bool letter = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '_' || c >= 0x80;
    const bool digit = c >= '0' && c <= '9';
    if (!letter && !(digit && i > 0)) return false;
  }
  return true;
}

bool KcNavTool::LinkParameter(KcPropertyBag* owner, const CString& parameterName, const CString& valueName) {
  if (owner == nullptr) return false;
  // The parameter must be one the owner knows, since its field type decides the type of the
  // formula. The refusals here are silent; only a name that is not plain brings up a message.
  KcPropertyInfoDLP* infos = owner->GetPropertyInfos();
  const KcPropertyInfo* info = infos != nullptr ? infos->FindInfo(parameterName) : nullptr;
  if (info == nullptr) return false;
  // A lookup of a name with blanks or signs would be written as a formula
  // that reads back as something else ("=Order Date").
  if (!IsPlainName(valueName)) {
    KcUtils::KorMessageBox(korvane::studio::formula::FormatWithText(IDS_NAV_LINK_NAME_NOT_PLAIN, valueName), AfxGetAppName(),
                           MB_OK | MB_ICONEXCLAMATION);
    return false;
  }
  KcProjectDoc* document = m_tree != nullptr ? m_tree->GetDocument() : nullptr;
  if (document == nullptr) return false;
  std::unique_ptr<KcFunction> lookup(
      KcFunctionParser::CreateLookup(valueName, FieldTypeToPropertyType(info->GetFieldType())));
  if (lookup == nullptr) return false;
  std::unique_ptr<KcPropertyValue> value(CreatePropertyValueForFunction(lookup.get()));
  if (value == nullptr) return false;
  // The function is let go only once a value has been made for it; until then an early return
  // still frees it here.
  lookup.release();
  // The level that holds the owner, or the node of the item whose
  // parameters it owns.
  KcDrawingLevel* level = nullptr;
  if (auto* node = dynamic_cast<KcDrawingNode*>(owner)) level = node->GetLevel();
  if (level == nullptr)
    for (KcTLItem* base = m_tree->FindFirst(); base != nullptr && level == nullptr; base = m_tree->FindNext(base)) {
      // The tree is not null at this point, because the document was reached through it.
      auto* item = static_cast<KcNavItem*>(base);
      if (item->GetParameterOwner() == owner && item->GetNode() != nullptr) level = item->GetNode()->GetLevel();
    }
  // The level may still be null if no item matched. The value stays owned here and is freed on
  // return.
  return document->EditBinding(level, owner, info, value.get());
}
