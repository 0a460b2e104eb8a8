/*
 * Turns mouse and key input over a design view into selection changes, moves, resizes, guide drags
 * and rubber-band selection. A press picks an action and records it in m_state; OnMouseMove
 * dispatches on that state, and the button-up handlers try the End functions until one accepts.
 * Moves and resizes share one edit path: PrepareEdit snapshots the nodes before any change,
 * MayApplyEdit asks if that failed, FinishEdit records the result, and ReleasePending clears up.
 * During a move or resize only outlines are drawn; the nodes change on release. Cancelling runs
 * the same End functions without committing.
 */
#include "client/korbench/design/selection_tool.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "client/korbench/design/design_view.h"
#include "client/korbench/design/in_place_text_edit.h"
#include "client/korbench/design/node_sel_visitor.h"
#include "client/korbench/design/scene_edit_cmds.h"
#include "client/korbench/design/update_hints.h"
#include "client/korbench/nodes/data/data_node.h"
#include "client/korbench/nodes/grip.h"
#include "client/korbench/nodes/groups/group_node.h"
#include "client/korbench/nodes/shape_node.h"
#include "client/korbench/nodes/shapes/text_node.h"
#include "client/korbench/project/project_doc.h"
#include "client/korbench/scene/drawing.h"
#include "client/korbench/shell/component_doc.h"
#include "client/korbench/scene/drawing_level.h"
#include "datapak/ref_lock.h"
#include "datapak/ui_utilities.h"
#include "gpk/canvas/canvas_objects.h"
#include "gpk/canvas/std_canvas.h"
#include "gpk/links/connection_point_obj.h"
#include "gpk/links/link_obj.h"
#include "gpk/objects/dimension.h"
#include "gpk/objects/bounded_text_obj.h"
#include "gpk/objects/graphic_obj.h"
#include "platform/afx/module_state.h"
#include "platform/afx/ole/data_source.h"
#include "platform/afx/window_dcs.h"
#include "platform/user/input.h"
#include "platform/user/message_box.h"
#include "platform/user/window_messages.h"
#include "resources/korbenchres/resource.h"

// Both statics are shared by all instances of the tool: SelectAtPoint stores the press point in
// inches, and StartDragDrop keeps the flag set for as long as the drop loop runs.
KcWPoint KcSelectionTool::SelectionDragOrigin;
bool KcSelectionTool::SelectionDragRunning = false;

namespace {

// Pixels, on either axis: from (10, 10) to (11, 11) is still a click, to (12, 10) is a move.
constexpr int kMoveThreshold = 2;
constexpr int kNearBoxMargin = 7;
// Pixels to either side of the line, so a guide at x = 100 is caught from 98 to 102.
constexpr int kGuideReach = 2;
constexpr UINT kOpenTemplateCommand = 47171;

bool HasMoved(const CPoint& from, const CPoint& to) {
  return std::abs(to.x - from.x) >= kMoveThreshold || std::abs(to.y - from.y) >= kMoveThreshold;
}

KcShapeNode* AsShape(KcDrawingNode* node) {
  return node != nullptr && node->IsShape() ? static_cast<KcShapeNode*>(node) : nullptr;
}

bool ListHas(const KcDrawingNodeDLP& list, const KcDrawingNode* node) { return list.Find(node) != nullptr; }

void AddOnce(KcDrawingNodeDLP& list, KcDrawingNode* node) {
  if (!ListHas(list, node)) list.AddTail(node);
}

// Starts at the parent, so a node does not count as its own ancestor. OnAreaSelected needs that,
// because the nodes it tests are in the list themselves.
bool HasAncestorIn(const KcDrawingNodeDLP& list, const KcDrawingNode* node) {
  for (KcGroupNode* parent = node->GetParent(); parent != nullptr; parent = parent->GetParent())
    if (ListHas(list, parent)) return true;
  return false;
}

// The shapes a group stands for when it has no location of its own.
void AddMovableShapes(KcDrawingNode* node, KcDrawingNodeDLP& nodes, bool& refused) {
  KcShapeNode* shape = AsShape(node);
  if (shape == nullptr) return;
  KcWPoint location;
  auto* group = dynamic_cast<KcGroupNode*>(shape);
  // A group moves as one only if it has a location, while a single shape merely has to answer
  // CanMove. A group without a location is replaced by its children, at any depth.
  if (shape->GetLocation(&location) || (group == nullptr && shape->CanMove())) {
    AddOnce(nodes, shape);
    return;
  }
  if (group == nullptr || group->GetChildren().IsEmpty()) {
    // An immovable single shape, or an empty group without a location, refuses the whole list;
    // LayoutNodeList then empties it.
    refused = true;
    return;
  }
  for (POSITION position = group->GetChildren().GetHeadPosition(); position != nullptr;)
    AddMovableShapes(group->GetChildren().GetNext(position), nodes, refused);
}

void AddResizableShapes(KcDrawingNode* node, KcDrawingNodeDLP& nodes) {
  KcShapeNode* shape = AsShape(node);
  if (shape == nullptr) return;
  auto* group = dynamic_cast<KcGroupNode*>(shape);
  // Only a plain group that has children and is not sizable itself is opened up; a graph, an empty
  // group or a sizable group is taken as one shape. Nothing is refused here, since CopyShapeList
  // judges the finished list.
  if (group != nullptr && !group->IsGraph() && !group->GetChildren().IsEmpty() && !shape->IsSizable()) {
    for (POSITION position = group->GetChildren().GetHeadPosition(); position != nullptr;)
      AddResizableShapes(group->GetChildren().GetNext(position), nodes);
    return;
  }
  AddOnce(nodes, shape);
}

// The rubber band's callbacks: the canvas's data is the tool.
KcSelectionTool* ToolOfCanvas(KcGraphicCanvas* canvas) {
  // The cast to the tool is unchecked, so these callbacks must only run on a canvas whose data is
  // a selection tool.
  return canvas != nullptr ? static_cast<KcSelectionTool*>(static_cast<KcCanvasTool*>(canvas->GetData())) : nullptr;
}

void AreaSelected(const TRefPtrList<KcGlyph>*, const KcSPoint& start, const KcSPoint& end, KcGraphicCanvas* canvas) {
  if (KcSelectionTool* tool = ToolOfCanvas(canvas)) {
    const UINT flags = KcCanvasTool::IsShiftKeyPressed() ? MK_SHIFT : 0;
    tool->OnAreaSelected(flags, CPoint(start), CPoint(end));
  }
}

int GlyphFilter(KcGraphicObj* object, KcGraphicCanvas* canvas) {
  KcSelectionTool* tool = ToolOfCanvas(canvas);
  return tool != nullptr && tool->IsGlyphSelectable(object) ? 1 : 0;
}

}  // namespace

KcSelectionTool::KcSelectionTool(KcDesignView* view)
    : KcDrawingTool(view), m_designView(view), m_cursor(GetToolCursor(ArrowCursor)) {}

KcSelectionTool::~KcSelectionTool() {
  // A tool destroyed in mid-drag may still hold its pending command and the reference that
  // BeginGripDrag took on the grip.
  ReleasePending();
  if (m_grip != nullptr) m_grip->Release();
}

void KcSelectionTool::OnInitTool() {
  KcDrawingTool::OnInitTool();
  if (GetCanvas() != nullptr) GetCanvas()->SetAreaSelectedCB(AreaSelected, GlyphFilter);
}

bool KcSelectionTool::IsGlyphSelectable(KcGlyph* glyph) {
  auto* object = dynamic_cast<KcGraphicObj*>(glyph);
  return object != nullptr && object->Selectable();
}

void KcSelectionTool::SetToolCursor(HCURSOR cursor) {
  // Repeated calls from OnMouseMove with the same cursor stop here. m_cursor has to match the
  // cursor last set, or a needed change would be skipped.
  if (cursor == m_cursor) return;
  m_cursor = cursor;
  ::SetCursor(cursor);
}

void KcSelectionTool::ReleaseViewCapture() {
  // Released only when the view has the capture, so one that another window has taken in the
  // meantime is left alone.
  if (m_designView->GetSafeHwnd() != nullptr && ::GetCapture() == m_designView->GetSafeHwnd()) ::ReleaseCapture();
}

void KcSelectionTool::ShowPosition(const KcWPoint& inches) { m_designView->ShowStatusPosition(inches); }

bool KcSelectionTool::GlyphBoxInches(KcGlyph* glyph, KcWBox& box) const {
  auto* object = dynamic_cast<KcGraphicObj*>(glyph);
  // On false the box keeps the caller's value, so the result must be tested before the box is
  // used.
  if (object == nullptr || GetCanvas() == nullptr) return false;
  KcWBox world;
  object->GetFullBoundingBox(&world, false);
  GetCanvas()->WorldBoxToInches(&world, &box, false);
  return true;
}

// ------------------------------------------------------------- hit tests

KcGrip* KcSelectionTool::HitGrip(const CPoint& point) const {
  const KcGripDLP& grips = m_designView->GetGrips();
  for (POSITION position = grips.GetHeadPosition(); position != nullptr;) {
    KcGrip* grip = grips.GetNext(position);
    CRect square;
    // The first match in list order wins. The pointer comes without a reference of its own, which
    // is why BeginGripDrag adds one before keeping it.
    if (grip->GetScreenRect(&square) && square.PtInRect(point)) return grip;
  }
  return nullptr;
}

namespace {

HCURSOR CursorOfGripKind(UINT kind) {
  // Kinds 0 to 7 go round the box row by row, matching ResizeBoxByGrip: 0, 1, 2 along the upper
  // side, 3 and 4 at the left and right, 5, 6, 7 along the lower side. Opposite grips share a
  // cursor. Kinds 8 and 9, the two ends of a line, get the arrow.
  switch (kind) {
    case 0:
    case 7:
      return KcDrawingTool::GetToolCursor(KcDrawingTool::NorthWestCursor);
    case 2:
    case 5:
      return KcDrawingTool::GetToolCursor(KcDrawingTool::NorthEastCursor);
    case 1:
    case 6:
      return KcDrawingTool::GetToolCursor(KcDrawingTool::NorthSouthCursor);
    case 3:
    case 4:
      return KcDrawingTool::GetToolCursor(KcDrawingTool::WestEastCursor);
    default:
      return KcDrawingTool::GetToolCursor(KcDrawingTool::ArrowCursor);
  }
}

}  // namespace

bool KcSelectionTool::HitGuide(const CPoint& point, bool* vertical, bool* horizontal, HCURSOR* cursor) const {
  CPoint crossing;
  if (!m_designView->AreGuidesShown() || !m_designView->GetGuidePoint(crossing)) return false;
  // Each guide is tested on one axis only and so can be caught along its whole length. With the
  // crossing at (100, 50), the point (101, 300) hits the vertical guide alone and (101, 49) hits
  // both.
  const bool nearVertical = std::abs(point.x - crossing.x) <= kGuideReach;
  const bool nearHorizontal = std::abs(point.y - crossing.y) <= kGuideReach;
  // On a miss the outputs keep their values, so the null cursor passed by OnMouseMove stays null
  // and becomes the arrow.
  if (!nearVertical && !nearHorizontal) return false;
  if (vertical != nullptr) *vertical = nearVertical;
  if (horizontal != nullptr) *horizontal = nearHorizontal;
  if (cursor != nullptr)
    *cursor = GetToolCursor(nearVertical && nearHorizontal ? MoveCursor
                            : nearVertical                 ? WestEastCursor
                                                           : NorthSouthCursor);
  return true;
}

KcDrawingNode* KcSelectionTool::NodeOfGlyph(KcGlyph* glyph) const {
  // The glyph hit may be just a part of what a node draws, so the walk goes up to the nearest
  // ancestor that is registered for a node.
  for (; glyph != nullptr; glyph = glyph->GetParent())
    if (KcDrawingNode* node = m_designView->FindGlyphNode(glyph)) return node;
  return nullptr;
}

KcDrawingNode* KcSelectionTool::FindSelectedNodeNear(const CPoint& point) const {
  const KcDrawingNodeDLP& selection = m_designView->GetSelection();
  for (POSITION position = selection.GetHeadPosition(); position != nullptr;) {
    KcDrawingNode* node = selection.GetNext(position);
    if (!node->HasBoxSelection()) continue;
    KcGlyph* glyph = m_designView->FindNodeGlyph(node);
    if (glyph == nullptr || GetCanvas() == nullptr) continue;
    KcSBox screen;
    GetCanvas()->Convert(glyph->get_bbox(), screen);
    CRect box(screen.left(), screen.top(), screen.right(), screen.bottom());
    box.NormalizeRect();
    // Screen edges 100 and 200 widen to 93 and 207 and catch x from 93 to 206, as PtInRect leaves
    // out the right and bottom edges. The box is normalized first because PtInRect fails when the
    // edges are in reverse order.
    box.InflateRect(kNearBoxMargin, kNearBoxMargin);
    if (box.PtInRect(point)) return node;
  }
  return nullptr;
}

bool KcSelectionTool::IsTextClick(UINT flags, const KcDrawingNode* node) {
  // With Shift or Ctrl held a press toggles the selection, so the hover cursor does not announce
  // text editing then.
  return (flags & (MK_SHIFT | MK_CONTROL)) == 0 && dynamic_cast<const KcTextNode*>(node) != nullptr;
}

HCURSOR KcSelectionTool::GetHoverCursor(UINT flags, const CPoint& point) const {
  KcGlyph* glyph = GetCanvas() != nullptr ? GetGlyph(KcSPoint(point), nullptr) : nullptr;
  // Table borders are tested before nodes, in the same order as in SelectAtPoint. A null result
  // lets OnMouseMove go on to the guides.
  switch (HitTableBorder(glyph, point, nullptr)) {
    case SelectRowHit:
      return GetToolCursor(TableRowCursor);
    case SelectColumnHit:
      return GetToolCursor(TableColumnCursor);
    case RowBorderHit:
      return GetToolCursor(NorthSouthCursor);
    case ColumnBorderHit:
      return GetToolCursor(WestEastCursor);
    default:
      break;
  }
  KcDrawingNode* node = NodeOfGlyph(glyph);
  if (node != nullptr && IsTextClick(flags, node)) return GetToolCursor(IBeamCursor);
  if (node == nullptr) node = FindSelectedNodeNear(point);
  KcShapeNode* shape = AsShape(node);
  if (shape != nullptr && shape->CanMove()) return GetToolCursor(MoveCursor);
  return nullptr;
}

// ------------------------------------------------------------- selecting

bool KcSelectionTool::SelectAtPoint(UINT flags, const CPoint& point, bool tableBorders) {
  // False tells the press handlers that nothing was hit, and only then do they go on to a guide, a
  // rubber band or clearing the selection. True also covers a press that starts a table border
  // drag.
  if (GetCanvas() == nullptr) return false;
  KcGlyph* glyph = GetGlyph(KcSPoint(point), nullptr);
  KcDrawingNode* node = NodeOfGlyph(glyph);
  if (tableBorders) {
    KcDrawingNodeDLP cells;
    switch (HitTableBorder(glyph, point, &cells)) {
      case SelectRowHit:
      case SelectColumnHit:
        m_designView->SetSelection(&cells, true);
        return true;
      case RowBorderHit:
        BeginRowDrag(point, cells);
        return true;
      case ColumnBorderHit:
        BeginColumnDrag(point, cells);
        return true;
      default:
        break;
    }
  }
  // A selected node whose widened box holds the point wins over whatever else lies there, so it
  // can be grabbed and dragged even where another shape covers it.
  if (KcDrawingNode* near = FindSelectedNodeNear(point)) node = near;
  if (node == nullptr) return false;
  // A shape inside a plain group stands for the outermost such group.
  while (node->GetParent() != nullptr && !node->GetParent()->AllowsChildSelection()) node = node->GetParent();

  KcDrawingNodeDLP selection;
  const KcDrawingNodeDLP& current = m_designView->GetSelection();
  for (POSITION position = current.GetHeadPosition(); position != nullptr;) selection.AddTail(current.GetNext(position));
  if ((flags & (MK_SHIFT | MK_CONTROL)) != 0) {
    // Every object under the point with its ancestors, each once.
    KcDrawingNodeDLP candidates;
    TRefPtrList<KcGlyph> glyphs;
    GetGlyphs(KcSPoint(point), glyphs);
    for (POSITION position = glyphs.GetHeadPosition(); position != nullptr;) {
      KcDrawingNode* hit = NodeOfGlyph(glyphs.GetNext(position));
      for (KcDrawingNode* walk = hit; walk != nullptr; walk = walk->GetParent()) AddOnce(candidates, walk);
    }
    int selectedCount = 0;
    POSITION selected = nullptr;
    for (POSITION position = candidates.GetHeadPosition(); position != nullptr;) {
      POSITION here = position;
      if (ListHas(selection, candidates.GetNext(position))) {
        ++selectedCount;
        selected = here;
      }
    }
    // With exactly one candidate selected, the click hands the selection on to the next in the
    // list. For candidates S and its group G with S selected, S leaves and G enters; the next
    // click finds G at the end, so G leaves and nothing enters. Other counts fall through to a
    // toggle of the node.
    if (selectedCount == 1 && candidates.GetCount() >= 2) {
      KcDrawingNode* leaving = candidates.GetAt(selected);
      selection.RemoveAt(selection.Find(leaving));
      candidates.GetNext(selected);
      if (selected != nullptr && !ListHas(selection, candidates.GetAt(selected)))
        selection.AddTail(candidates.GetAt(selected));
    } else if (POSITION found = selection.Find(node)) {
      selection.RemoveAt(found);
    } else {
      selection.AddTail(node);
    }
    m_designView->SetSelection(&selection, true);
  } else if (!ListHas(selection, node)) {
    // A plain press on a node already selected skips this and keeps the whole selection, so
    // several nodes can be dragged by any one of them.
    selection.RemoveAll();
    selection.AddTail(node);
    m_designView->SetSelection(&selection, true);
  }
  KcWPoint inches;
  GetCanvas()->SPointToInches(KcSPoint(point), inches);
  SelectionDragOrigin = inches;
  // The press that selects also arms a move. If the toggle left nothing movable, BeginMove returns
  // to Idle by itself.
  BeginMove();
  return true;
}

void KcSelectionTool::BeginRubberBand(UINT flags, const CPoint& point) {
  if (m_designView->GetSafeHwnd() != nullptr) m_designView->UpdateWindow();
  // Without Shift the selection is emptied now, so the symmetric difference in OnAreaSelected
  // yields just the nodes caught. With Shift it stays, and the caught nodes are toggled.
  if ((flags & MK_SHIFT) == 0) m_designView->SetSelection(nullptr, true);
  SetPositionPanesFollow(true);
  KcGraphicObj* root = m_designView->GetRootGlyph();
  const bool rootSelectable = root != nullptr && root->Selectable();
  // While selectable, the root glyph could take the press and keep a band from starting, so it is
  // switched off for the call. Its former setting is put back at the end; an early return in
  // between would leave it unselectable.
  if (root != nullptr) root->SetSelectable(false, false);
  KcCanvasTool::OnLButtonDown(flags, point);
  // A press on what draws no node (the scene's own frame) bands as well.
  if (GetCanvas() != nullptr && GetMouseMode() != KcStdCanvas::MouseDragArea)
    GetCanvas()->BeginDragArea(LeftButton, flags, point.x, point.y);
  if (root != nullptr) root->SetSelectable(rootSelectable, false);
}

void KcSelectionTool::OnAreaSelected(UINT, const CPoint& first, const CPoint& second) {
  KcDrawingLevel* level = m_designView->GetLevel();
  if (level == nullptr || GetCanvas() == nullptr) return;
  KcWPoint corners[2];
  GetCanvas()->Convert(KcSPoint(first), corners[0]);
  GetCanvas()->Convert(KcSPoint(second), corners[1]);
  KcNodeSelVisitor visitor(m_designView, level, KcWBox(&corners[0], &corners[1]));
  level->Accept(&visitor);
  const KcDrawingNodeDLP& caught = visitor.GetCaught();
  KcDrawingNodeDLP outermost;
  for (POSITION position = caught.GetHeadPosition(); position != nullptr;) {
    KcDrawingNode* node = caught.GetNext(position);
    // A child caught together with its group is dropped, and the group alone stands for both.
    if (!HasAncestorIn(caught, node)) outermost.AddTail(node);
  }
  // The symmetric difference with the selection.
  KcDrawingNodeDLP selection;
  const KcDrawingNodeDLP& current = m_designView->GetSelection();
  for (POSITION position = current.GetHeadPosition(); position != nullptr;) {
    KcDrawingNode* node = current.GetNext(position);
    // With A and B selected, a band over B and C gives A and C. The reference is to the view's own
    // list, so reading must be finished before SetSelection replaces it.
    if (!ListHas(outermost, node)) selection.AddTail(node);
  }
  for (POSITION position = outermost.GetHeadPosition(); position != nullptr;) {
    KcDrawingNode* node = outermost.GetNext(position);
    if (!ListHas(current, node)) selection.AddTail(node);
  }
  m_designView->SetSelection(&selection, true);
}

// --------------------------------------------------------------- buttons

bool KcSelectionTool::OnLButtonDown(UINT flags, CPoint point) {
  m_pressed = point;
  m_state = Pressed;
  // An x of -1 means that no feedback is on the screen; the drag functions erase an earlier
  // outline only when x is something else.
  m_lastFeedback = CPoint(-1, -1);
  m_designView->EndInPlaceEdit();
  // Grips go first because they lie on the shape they belong to, and a press there would otherwise
  // move that shape. Guides come after nodes, and the rubber band takes what is left.
  if (HitGrip(point) != nullptr) {
    BeginGripDrag(point);
    CreateToolWindow();
  } else if (!SelectAtPoint(flags, point)) {
    if (HitGuide(point, nullptr, nullptr, nullptr))
      BeginGuideDrag(point);
    else
      BeginRubberBand(flags, point);
  }
  return true;
}

bool KcSelectionTool::OnRButtonDown(UINT flags, CPoint point) {
  m_pressed = point;
  m_state = Pressed;
  m_lastFeedback = CPoint(-1, -1);
  m_designView->EndInPlaceEdit();
  // The right button selects; it drags no table border.
  if (SelectAtPoint(flags, point, false)) return true;
  // A right press on empty ground clears the selection even with Shift held, unlike the rubber
  // band.
  m_designView->SetSelection(nullptr, true);
  SetPositionPanesFollow(false);
  KcCanvasTool::OnRButtonDown(flags, point);
  return true;
}

bool KcSelectionTool::OnLButtonUp(UINT flags, CPoint point) {
  // Ending a drag records commands and may show a message box; the lock keeps the tool alive until
  // the handler returns.
  TRefLock<KcCanvasTool> hold(this);
  KcCanvasTool::OnLButtonUp(flags, point);
  SetPositionPanesFollow(true);
  // The chain stops at the first drag that was active. When none was, the capture and the state
  // are reset below.
  if (EndGuideDrag(point, true) || EndGripDrag(point, true) || EndMove(point, true) || EndColumnDrag(point, true) ||
      EndRowDrag(point, true))
    return true;
  ReleaseViewCapture();
  m_state = Idle;
  return true;
}

bool KcSelectionTool::OnRButtonUp(UINT flags, CPoint point) {
  TRefLock<KcCanvasTool> hold(this);
  KcCanvasTool::OnRButtonUp(flags, point);
  SetPositionPanesFollow(true);
  // A right press starts no grip, guide or table drag, so only the move is tried.
  if (EndMove(point, true)) return true;
  ReleaseViewCapture();
  m_state = Idle;
  return true;
}

bool KcSelectionTool::OnLButtonDblClk(UINT flags, CPoint point) {
  m_pressed = point;
  const KcDrawingNodeDLP& selection = m_designView->GetSelection();
  if (selection.GetCount() != 1) return KcDrawingTool::OnLButtonDblClk(flags, point);
  KcDrawingNode* node = selection.GetHead();
  auto* group = dynamic_cast<KcGroupNode*>(node);
  const bool templated = dynamic_cast<KcDataNode*>(node) != nullptr || (group != nullptr && group->IsGraph());
  if (templated) {
    // Posted, not sent, so the command runs after this handler has returned and not inside it.
    if (m_designView->GetSafeHwnd() != nullptr)
      m_designView->PostMessage(WM_COMMAND, MAKEWPARAM(kOpenTemplateCommand, 0), 0);
    return true;
  }
  KcGlyph* glyph = GetCanvas() != nullptr ? GetGlyph(KcSPoint(point), nullptr) : nullptr;
  KcDrawingNode* hit = NodeOfGlyph(glyph);
  if (hit == nullptr) return false;
  // Climbs to the glyph registered for the node itself, since BeginTextEdit takes the editor's box
  // from it. The loop ends in time because NodeOfGlyph found the node on this same chain.
  for (; glyph != nullptr && m_designView->FindGlyphNode(glyph) != hit; glyph = glyph->GetParent()) {
  }
  BeginTextEdit(hit, glyph, flags, point);
  if (m_designView->GetSafeHwnd() != nullptr)
    m_designView->PostMessage(WM_COMMAND, MAKEWPARAM(ID_OBJECT_PROPERTIES, 0), 0);
  return true;
}

bool KcSelectionTool::BeginTextEdit(KcDrawingNode* node, KcGlyph* glyph, UINT flags, const CPoint& point) {
  auto* text = dynamic_cast<KcTextNode*>(node);
  // False means that the node is no text or has nothing to place an editor on. True does not
  // promise an open editor: a refused start returns true as well.
  if (text == nullptr || glyph == nullptr || GetCanvas() == nullptr) return false;
  KcSBox screen;
  GetCanvas()->Convert(glyph->get_bbox(), screen);
  CRect box(screen.left(), screen.top(), screen.right(), screen.bottom());
  box.NormalizeRect();
  CFont* font = nullptr;
  COLORREF colour = RGB(0, 0, 0);
  KcCanvasFont* canvasFont = nullptr;
  if (auto* bounded = dynamic_cast<KcBoundedTextObj*>(glyph)) {
    canvasFont = bounded->GetCreateFont();
    font = canvasFont;
    colour = bounded->GetFontColor();
  }
  // The node is used again after the selection is cleared, so it is held in case the selection was
  // what kept it alive.
  TRefLock<KcDrawingNode> hold(node);
  m_designView->SetSelection(nullptr, true);
  const bool started = m_designView->BeginInPlaceEdit(text, box, font, colour);
  // Gives back the reference from GetCreateFont whether or not the editor started; the font must
  // not be used beyond this line.
  if (canvasFont != nullptr) canvasFont->Release();
  if (!started) return true;
  KcDrawingNodeDLP selection;
  selection.AddTail(node);
  m_designView->SetSelection(&selection, true);
  // The press goes on into the editor, so that the caret lands where the
  // designer clicked.
  if (CWnd* editor = m_designView->GetInPlaceEdit(); editor != nullptr && editor->GetSafeHwnd() != nullptr) {
    CPoint inside = point;
    // The point is in the view's client coordinates and has to be in the editor's before it is
    // packed into the message.
    m_designView->MapWindowPoints(editor, &inside, 1);
    const UINT message = (flags & MK_RBUTTON) != 0 ? WM_RBUTTONDOWN : WM_LBUTTONDOWN;
    editor->SendMessage(message, flags, MAKELPARAM(inside.x, inside.y));
    // The matching release follows at once, so the editor does not go on treating the button as
    // held.
    editor->SendMessage(message == WM_LBUTTONDOWN ? WM_LBUTTONUP : WM_RBUTTONUP, 0, MAKELPARAM(inside.x, inside.y));
  }
  return true;
}

bool KcSelectionTool::OnMouseMove(UINT flags, CPoint point) {
  // An active drag takes the move before any hover test, so its cursor stays the same while other
  // nodes pass under the pointer.
  switch (m_state) {
    case DraggingGuides:
      DragGuide(point);
      return true;
    case Resizing:
      DragGrip(flags, point);
      return true;
    case Moving:
      DragMove(flags, point);
      return true;
    case DraggingColumnBorder:
      DragColumnBorder(point);
      return true;
    case DraggingRowBorder:
      DragRowBorder(point);
      return true;
    default:
      break;
  }
  // A button held in any other state belongs to the base class, which carries on the rubber band.
  if ((flags & (MK_LBUTTON | MK_RBUTTON)) != 0) {
    SetPositionPanesFollow(false);
    ShowPointerPosition(point);
    return KcCanvasTool::OnMouseMove(flags, point);
  }
  HCURSOR cursor = nullptr;
  // The first match decides: grip, then table border, text or movable node, then guide, then
  // arrow. This follows the order of OnLButtonDown, so the cursor announces what a press would do.
  if (KcGrip* grip = HitGrip(point)) cursor = CursorOfGripKind(grip->GetKind());
  if (cursor == nullptr) cursor = GetHoverCursor(flags, point);
  if (cursor == nullptr) HitGuide(point, nullptr, nullptr, &cursor);
  SetToolCursor(cursor != nullptr ? cursor : GetToolCursor(ArrowCursor));
  return true;
}

// ------------------------------------------------------ keys and cancel

bool KcSelectionTool::OnKeyDown(UINT key, UINT repeat, UINT flags) {
  if (key != VK_TAB) return KcDrawingTool::OnKeyDown(key, repeat, flags);
  KcDrawingLevel* level = m_designView->GetLevel();
  if (level == nullptr) return false;
  const KcDrawingNodeDLP& nodes = level->GetChildren();
  const KcDrawingNodeDLP& selection = m_designView->GetSelection();
  KcDrawingNode* found = nullptr;
  // Shift+Tab steps back from the last selected node, Tab steps on from the first. With children
  // A, B, C, Tab on C runs off the end and selects nothing, and the next Tab starts again at A. A
  // selected node that is not a direct child of the level is not found, which also clears the
  // selection.
  if (IsShiftKeyPressed()) {
    POSITION position = selection.IsEmpty() ? nodes.GetTailPosition() : nodes.Find(selection.GetTail());
    if (position != nullptr && !selection.IsEmpty()) nodes.GetPrev(position);
    if (position != nullptr) found = nodes.GetAt(position);
  } else {
    POSITION position = selection.IsEmpty() ? nodes.GetHeadPosition() : nodes.Find(selection.GetHead());
    if (position != nullptr && !selection.IsEmpty()) nodes.GetNext(position);
    if (position != nullptr) found = nodes.GetAt(position);
  }
  KcDrawingNodeDLP next;
  if (found != nullptr) next.AddTail(found);
  m_designView->SetSelection(&next, true);
  return true;
}

bool KcSelectionTool::OnCancelMode() {
  if (m_state == NeverPressed) {
    ::MessageBeep(MB_OK);
    return true;
  }
  TRefLock<KcCanvasTool> hold(this);
  AbortDrag();
  return KcDrawingTool::OnCancelMode();
}

void KcSelectionTool::OnKillFocus(CWnd*) {
  // Pressed and Idle are left alone: a rubber band is tracked by the canvas and has no state of
  // its own here.
  if (m_state == Moving || m_state == Resizing || m_state == DraggingGuides || m_state == DraggingColumnBorder ||
      m_state == DraggingRowBorder)
    AbortDrag();
}

void KcSelectionTool::AbortDrag() {
  CPoint point;
  GetMousePos(point);
  SetPositionPanesFollow(true);
  // With commit false a move or resize erases its outlines and drops its pending copies, and the
  // nodes stay as they were.
  if (!EndGuideDrag(point, false) && !EndGripDrag(point, false) && !EndMove(point, false) &&
      !EndColumnDrag(point, false) && !EndRowDrag(point, false))
    ReleaseViewCapture();
  m_state = Idle;
}

// ---------------------------------------------------------- node lists

bool KcSelectionTool::LayoutNodeList(KcDrawingNodeDLP& nodes) const {
  return LayoutNodeList(m_designView->GetSelection(), nodes);
}

bool KcSelectionTool::LayoutNodeList(const KcDrawingNodeDLP& selection, KcDrawingNodeDLP& nodes) {
  // The output is cleared before the selection is read, so the two arguments must be different
  // lists.
  nodes.RemoveAll();
  bool refused = false;
  for (POSITION position = selection.GetHeadPosition(); position != nullptr && !refused;)
    AddMovableShapes(selection.GetNext(position), nodes, refused);
  if (refused) nodes.RemoveAll();
  return !refused && !nodes.IsEmpty();
}

bool KcSelectionTool::CopyShapeList(KcDrawingNodeDLP& nodes) const {
  nodes.RemoveAll();
  const KcDrawingNodeDLP& selection = m_designView->GetSelection();
  for (POSITION position = selection.GetHeadPosition(); position != nullptr;)
    AddResizableShapes(selection.GetNext(position), nodes);
  for (POSITION position = nodes.GetHeadPosition(); position != nullptr;) {
    KcShapeNode* shape = AsShape(nodes.GetNext(position));
    // One shape that can be resized is enough, and the list then keeps the others too. AsShape
    // cannot give null here, as AddResizableShapes adds only shapes.
    if (shape->IsSizable() || shape->CanSetWidth() || shape->CanSetHeight() || shape->CanMoveStartPoint() ||
        shape->CanMoveEndPoint())
      return true;
  }
  nodes.RemoveAll();
  return false;
}

// -------------------------------------------------------------- editing

void KcSelectionTool::ReleasePending() {
  if (m_pending != nullptr) m_pending->Release();
  m_pending = nullptr;
  // The failure flag goes with the command, so this must not run between PrepareEdit and
  // MayApplyEdit, or the question would not be asked.
  m_snapshotFailed = false;
}

void KcSelectionTool::PrepareEdit(const KcDrawingNodeDLP& nodes, UINT nameId) {
  ReleasePending();
  KcProjectDoc* document = m_designView->GetProjectDoc();
  KcDrawingLevel* level = m_designView->GetLevel();
  if (document == nullptr || level == nullptr) return;
  m_pending = new KcEditDrawingNodeCmd(document, level->GetDrawing(), level, nodes, nameId);
  // The nodes are copied as they are at this moment, so PrepareEdit has to run before the first
  // change to any of them.
  if (m_pending->EnableUndo()) return;
  m_pending->Release();
  m_pending = nullptr;
  // No command together with this flag is the state in which MayApplyEdit asks and FinishEdit
  // commits without undo.
  m_snapshotFailed = true;
}

bool KcSelectionTool::MayApplyEdit() {
  // On false the nodes are still untouched, and the caller must skip both the change and
  // FinishEdit.
  if (!m_snapshotFailed) return true;
  CString question;
  question.LoadString(IDS_UNDO_NOT_KEPT_GO_ON);
  return KcUtils::KorMessageBox(question, AfxGetAppName(), MB_YESNO | MB_ICONQUESTION) == IDYES;
}

void KcSelectionTool::FinishEdit() {
  if (m_pending != nullptr) {
    m_designView->RecordEdit(m_pending);
  } else {
    CommitDirectEdit();
    // The older commands hold contents from before this unrecorded change, and undoing across it
    // would mix the two states, so the history is emptied.
    if (KcProjectDoc* document = m_designView->GetProjectDoc()) document->ClearUndoHistory();
  }
  ReleasePending();
}

void KcSelectionTool::CommitDirectEdit() {
  KcDrawingLevel* level = m_designView->GetLevel();
  KcProjectDoc* document = m_designView->GetProjectDoc();
  if (level == nullptr || document == nullptr) return;
  // A drawing that belongs to a component document marks that document as modified; otherwise the
  // project document is marked.
  if (KcDrawing* drawing = level->GetDrawing(); drawing != nullptr && drawing->GetComponentDoc() != nullptr)
    drawing->GetComponentDoc()->SetModifiedFlag(TRUE);
  else
    document->SetModifiedFlag(TRUE);
  level->MarkAffectedDrawings();
  m_designView->RefreshContent();
  KcHintCodeChange change(level, nullptr);
  // This view is named as the sender because it has just refreshed itself.
  document->UpdateAllViewsAndFrames(m_designView, HintCodeChanged, &change);
}

// ----------------------------------------------------------------- move

void KcSelectionTool::DrawOutlines(const CPoint& offset) {
  // A second draw at the same offset erases the first, so draws come in pairs. A zero offset is
  // skipped for both draws of a pair, which keeps them in step.
  if (m_designView->GetSafeHwnd() == nullptr || GetCanvas() == nullptr || (offset.x == 0 && offset.y == 0)) return;
  CClientDC dc(m_designView);
  m_outlines.Draw(GetCanvas(), &dc, offset);
}

void KcSelectionTool::BeginMove() {
  // Set before it is known whether the selection can move; if it cannot, the state goes back to
  // Idle and the capture is released below.
  m_state = Moving;
  m_moveMoved = false;
  m_glyphs.RemoveAll();
  m_designView->CollectSelectedGlyphs(&m_glyphs);
  if (m_designView->GetSafeHwnd() != nullptr) m_designView->SetCapture();
  m_outlines.RemoveAll();
  KcWBox box;
  bool any = false;
  for (POSITION position = m_glyphs.GetHeadPosition(); position != nullptr;) {
    KcGlyph* glyph = m_glyphs.GetNext(position);
    if (KcShapeOutline* outline = glyph->CreateShapeOutline()) {
      m_outlines.AddTail(outline);
      outline->Release();
    }
    KcWBox inches;
    if (!GlyphBoxInches(glyph, inches)) continue;
    // The flag keeps the default box out of the union: the first box is taken as it is, and later
    // ones are added to it.
    if (any)
      box.include(&inches);
    else
      box = inches;
    any = true;
  }
  m_movedBox = box;
  // This point stays fixed while m_movedBox travels with the pointer; the distance between it and
  // the box's centre is the offset that EndMove applies.
  m_dragReference = box.center();
  ShowPosition(m_dragReference);
  KcDrawingNodeDLP nodes;
  if (!LayoutNodeList(nodes)) {
    m_state = Idle;
    ReleaseViewCapture();
    return;
  }
  // Taken even if the press turns out to be a mere click, because the nodes must be copied before
  // they change; EndMove then drops the command.
  PrepareEdit(nodes, IDS_CMD_MOVE);
}

void KcSelectionTool::DragMove(UINT flags, const CPoint& point) {
  // Once set it stays set, so bringing the pointer back to the press point does not turn the drag
  // into a click.
  if (HasMoved(m_pressed, point)) m_moveMoved = true;
  // Out of the window, with the right button, or with Ctrl, the move
  // becomes a drag of the selection as data.
  CRect client;
  if (m_designView->GetSafeHwnd() != nullptr) m_designView->GetClientRect(&client);
  const bool outside = m_designView->GetSafeHwnd() != nullptr && !client.PtInRect(point);
  // The right button needs a real move first, whereas leaving the window or holding Ctrl with the
  // left button switches over at once.
  if ((m_moveMoved && (flags & MK_RBUTTON) != 0) || outside ||
      ((flags & MK_LBUTTON) != 0 && (flags & MK_CONTROL) != 0)) {
    // AbortDrag must come before StartDragDrop: it erases the outlines, drops the pending command
    // and frees the capture before OLE takes over the mouse. The lock keeps the tool alive through
    // the drop loop.
    TRefLock<KcCanvasTool> hold(this);
    AbortDrag();
    StartDragDrop();
    return;
  }
  if (!m_moveMoved || GetCanvas() == nullptr) return;
  KcWPoint pressedInches;
  GetCanvas()->SPointToInches(KcSPoint(m_pressed), pressedInches);
  KcWBox world;
  GetCanvas()->InchesToWorldBox(&m_movedBox, &world, false);
  const KcWPoint centre = m_designView->SnapMovedBox(world, m_dragReference, pressedInches, point);
  const KcWPoint oldCentre = m_movedBox.center();
  const KcWPoint shift(centre.x - oldCentre.x, centre.y - oldCentre.y);
  m_movedBox.Offset(&shift);
  KcSPoint reference;
  KcSPoint moved;
  GetCanvas()->InchesToSPoint(m_dragReference, reference);
  GetCanvas()->InchesToSPoint(centre, moved);
  // The snapped shift, in pixels, is added to the press point, so the outlines follow the snapping
  // and not the raw pointer. With the press at (100, 100) and the centre going from (300, 200) to
  // (310, 205), feedback is (110, 105) and the outlines are drawn at offset (10, 5).
  const CPoint feedback(m_pressed.x + moved.x - reference.x, m_pressed.y + moved.y - reference.y);
  // Pointer moves that snap to the same place end here, and the outline already drawn stays.
  if (feedback == m_lastFeedback) return;
  if (m_lastFeedback.x != -1) DrawOutlines(m_lastFeedback - m_pressed);
  DrawOutlines(feedback - m_pressed);
  m_lastFeedback = feedback;
  ShowPosition(centre);
}

double KcSelectionTool::MoveRoundingStep(double pixelInches, bool metric) {
  const double pixel = metric ? pixelInches * 2.54 : pixelInches;
  // The negated test also catches NaN. A step of 0 makes EndMove leave the offset unrounded.
  if (!(pixel > 0.0)) return 0.0;
  // Five times the power of ten at or below the pixel size, so the step is between half a pixel
  // and five pixels. A pixel of 0.0104 inches gives 0.05 inches; in metric the same pixel is
  // 0.0264 cm, gives 0.05 cm and is returned as about 0.0197 inches.
  const double step = 5.0 * std::pow(10.0, std::floor(std::log10(pixel)));
  return metric ? step * 0.3937007874015748 : step;
}

bool KcSelectionTool::EndMove(const CPoint&, bool commit) {
  if (m_state != Moving) return false;
  ReleaseViewCapture();
  m_state = Idle;
  // Drawing once more at the last offset erases the outlines, so this must come before
  // m_lastFeedback is reset and the outlines are removed.
  if (m_lastFeedback.x != -1) DrawOutlines(m_lastFeedback - m_pressed);
  m_lastFeedback = CPoint(-1, -1);
  KcWPoint offset(m_movedBox.center().x - m_dragReference.x, m_movedBox.center().y - m_dragReference.y);
  KcDrawingNodeDLP nodes;
  // MayApplyEdit stands last, so the question appears only when there is a real move to commit.
  if (commit && m_moveMoved && (offset.x != 0.0 || offset.y != 0.0) && LayoutNodeList(nodes) && MayApplyEdit()) {
    KcWPoint origin;
    KcWPoint onePixel;
    GetCanvas()->SPointToInches(KcSPoint(0, 0), origin);
    GetCanvas()->SPointToInches(KcSPoint(1, 0), onePixel);
    const double step = MoveRoundingStep(std::fabs(onePixel.x - origin.x), KcDimension::IsMetricDefault() != 0);
    // The first shape that can move and has a location sets the rounding, and all shapes then get
    // the same offset, which keeps their spacing. With a step of 0.05, x = 1.02 and an offset of
    // 0.50, the target 1.52 rounds to 1.50 and the offset becomes 0.48.
    for (POSITION position = nodes.GetHeadPosition(); position != nullptr && step > 0.0;) {
      KcShapeNode* shape = AsShape(nodes.GetNext(position));
      KcWPoint location;
      if (!shape->CanMove() || !shape->GetLocation(&location)) continue;
      const double x = std::floor((location.x + offset.x) / step + 0.5) * step;
      const double y = std::floor((location.y + offset.y) / step + 0.5) * step;
      offset = KcWPoint(x - location.x, y - location.y);
      break;
    }
    for (POSITION position = nodes.GetHeadPosition(); position != nullptr;) {
      KcShapeNode* shape = AsShape(nodes.GetNext(position));
      if (shape->CanMove()) shape->MoveBy(offset);
    }
    FinishEdit();
  }
  m_outlines.RemoveAll();
  ReleasePending();
  return true;
}

DROPEFFECT KcSelectionTool::StartDragDrop() {
  KcDesignView* view = m_designView;
  if (!view->CanStartDrag()) return DROPEFFECT_NONE;
  COleDataSource source;
  if (view->CopySelection(&source) <= 0) return DROPEFFECT_NONE;
  KcProjectDoc* document = view->GetProjectDoc();
  SelectionDragRunning = true;
  KcProjectDoc::SetDragSourceDoc(document, true);
  if (document != nullptr) document->SetDragSource(view->GetLevel()->GetDrawing(), &view->GetSelection());
  // A copy of the list, because the selection can change while the drop runs and the nodes to
  // delete are those that were dragged.
  const KcDrawingNodeDLP dragged = view->GetSelection();
  // Returns only after the drop or its cancellation. The drag source and flags set above hold just
  // for that time and are taken back below whatever the result.
  const DROPEFFECT effect = source.DoDragDrop(DROPEFFECT_COPY | DROPEFFECT_MOVE | DROPEFFECT_SCROLL, nullptr,
                                               &view->GetDropSource());
  // On a move the source removes the originals; a copy or a cancelled drop leaves them in place.
  if (effect == DROPEFFECT_MOVE) view->DeleteDraggedNodes(dragged);
  if (document != nullptr) document->SetDragSource(nullptr, nullptr);
  KcProjectDoc::SetDragSourceDoc(document, false);
  SelectionDragRunning = false;
  return effect;
}

// ---------------------------------------------------------------- nudge

bool KcSelectionTool::NudgeSelection(const KcWPoint& offset) {
  KcDrawingNodeDLP nodes;
  // False means that there is nothing to nudge. A declined question still returns true, with the
  // nodes unchanged.
  if (!LayoutNodeList(nodes)) return false;
  PrepareEdit(nodes, IDS_CMD_NUDGE);
  if (!MayApplyEdit()) {
    ReleasePending();
    return true;
  }
  for (POSITION position = nodes.GetHeadPosition(); position != nullptr;) {
    KcShapeNode* shape = AsShape(nodes.GetNext(position));
    // The offset is applied as given, without the rounding that EndMove does.
    if (shape->CanMove()) shape->MoveBy(offset);
  }
  FinishEdit();
  // Follows FinishEdit because the boxes are measured on the view's glyphs and not on the nodes.
  FollowNudge(nodes, offset);
  return true;
}

void KcSelectionTool::FollowNudge(const KcDrawingNodeDLP& nodes, const KcWPoint& offset) {
  KcStdCanvas* canvas = GetCanvas();
  if (canvas == nullptr) return;
  KcWBox moved;
  bool any = false;
  for (POSITION position = nodes.GetHeadPosition(); position != nullptr;) {
    auto* object = dynamic_cast<KcGraphicObj*>(m_designView->FindNodeGlyph(nodes.GetNext(position)));
    if (object == nullptr) continue;
    KcWBox box;
    object->GetFullBoundingBox(&box, false);
    if (any)
      box.Set(std::min(box.left(), moved.left()), std::min(box.lower(), moved.lower()),
              std::max(box.right(), moved.right()), std::max(box.upper(), moved.upper()));
    moved = box;
    any = true;
  }
  if (!any) return;
  // An eighth of an inch of the display, in world units.
  KcWPoint origin, eighth;
  canvas->Convert(KcSPoint(0, 0), origin);
  canvas->Convert(KcSPoint(kPixelsPerInch / 8, kPixelsPerInch / 8), eighth);
  const double marginX = std::fabs(eighth.x - origin.x);
  const double marginY = std::fabs(eighth.y - origin.y);
  const KcWBox area = canvas->GetKorscopeArea();
  double dx = 0, dy = 0;
  // Scrolls only in the direction of the nudge and only as far as needed. With the right edge at
  // 10, a margin of 0.5 and the area ending at 10.2, dx is 0.3; with the area ending at 11 it is
  // 0.
  if (offset.x > 0) dx = std::max(0.0, moved.right() + marginX - area.right());
  if (offset.x < 0) dx = std::min(0.0, moved.left() - marginX - area.left());
  if (offset.y > 0) dy = std::max(0.0, moved.upper() + marginY - area.upper());
  if (offset.y < 0) dy = std::min(0.0, moved.lower() - marginY - area.lower());
  if (dx == 0 && dy == 0) return;
  KcWPoint centre;
  m_designView->GetCenter(centre);
  m_designView->SetCenter(KcWPoint(centre.x + dx, centre.y + dy));
  m_designView->OnCanvasScrolled();
}

// ---------------------------------------------------------------- grips

bool KcSelectionTool::BeginGripDrag(const CPoint& point) {
  if (m_grip != nullptr) m_grip->Release();
  m_grip = HitGrip(point);
  if (m_grip == nullptr) return false;
  // Held until EndGripDrag, since the view may replace its grips while the drag runs.
  m_grip->AddRef();
  KcDrawingNodeDLP nodes;
  KcGlyph* glyph = m_designView->FindNodeGlyph(m_grip->GetNode());
  // The press counts as used by the grip although no drag starts: the state stays Pressed and no
  // edit is prepared.
  if (!CopyShapeList(nodes) || glyph == nullptr) {
    m_grip->Release();
    m_grip = nullptr;
    return true;
  }
  SetPositionPanesFollow(false);
  m_outlines.RemoveAll();
  // Only the shape that owns the grip shows an outline, while the command prepared below covers
  // the whole list.
  if (KcShapeOutline* outline = glyph->CreateShapeOutline()) {
    m_outlines.AddTail(outline);
    outline->Release();
  }
  SetToolCursor(CursorOfGripKind(m_grip->GetKind()));
  m_state = Resizing;
  if (m_designView->GetSafeHwnd() != nullptr) m_designView->SetCapture();
  m_gripMoved = false;
  PrepareEdit(nodes, IDS_CMD_RESIZE);
  return true;
}

void KcSelectionTool::DragGrip(UINT flags, const CPoint& point) {
  if (m_grip == nullptr) return;
  if (HasMoved(m_pressed, point)) m_gripMoved = true;
  if (point != m_lastFeedback && m_designView->GetSafeHwnd() != nullptr) {
    CClientDC dc(m_designView);
    // The erasing draw must use the aspect setting of the draw it erases, so m_keepAspect changes
    // between the two. Pressing Shift with the pointer at rest has no effect until the next move.
    if (m_lastFeedback.x != -1) DrawGripFeedback(&dc, m_grip, m_lastFeedback, m_keepAspect, false);
    m_keepAspect = (flags & MK_SHIFT) != 0;
    DrawGripFeedback(&dc, m_grip, point, m_keepAspect, false);
    m_lastFeedback = point;
  }
  ShowPointerPosition(point);
}

namespace {

// The outline of the connector's link routed as it would run with one end
// (the start or the end) at the target (window point): the link is hung
// between two plain connection points for the routing and put back on its
// own ends after. Null when the link has no route yet.
KcShapeOutline* RoutedLinkOutline(KcConnectionPointObj* point, KcGraphicCanvas* canvas, bool start,
                                  const KcSPoint& target) {
  KcLinkObj* link = point->GetLink();
  if (link == nullptr || link->get_elbows_and_endpoints()->GetCount() < 2) return nullptr;
  KcSPoint first = *link->get_elbows_and_endpoints()->GetHead();
  KcSPoint last = *link->get_elbows_and_endpoints()->GetTail();
  (start ? first : last) = target;
  KcWPoint firstWorld;
  KcWPoint lastWorld;
  canvas->Convert(first, firstWorld);
  canvas->Convert(last, lastWorld);
  link->AddRef();
  KcGraphicObj* from = link->GetFromObj();
  KcGraphicObj* to = link->GetToObj();
  auto* startPoint = new KcSimpleConnPtObj(canvas);
  auto* endPoint = new KcSimpleConnPtObj(canvas);
  startPoint->SetWorldLocation(&firstWorld);
  endPoint->SetWorldLocation(&lastWorld);
  link->SetFromObj(startPoint);
  link->SetToObj(endPoint);
  link->PlotLine(canvas);
  // Must stand between the two PlotLine calls: the first lays the trial route, and the second
  // brings back the real one.
  KcShapeOutline* outline = point->CreateShapeOutline();
  link->SetFromObj(from);
  link->SetToObj(to);
  link->PlotLine(canvas);
  // Released only after the link is back on its own ends, so the link is not left pointing at
  // points given up here.
  startPoint->Release();
  endPoint->Release();
  link->Release();
  return outline;
}

// Whether the grip resizes by keeping proportions for these nodes.
bool KeepsAspect(KcShapeNode* node, bool asked) {
  // A shape that sizes by radius and takes neither a width nor a height can only grow in both
  // directions together, whether or not Shift is held.
  return asked || (!node->CanSetWidth() && !node->CanSetHeight() && node->SizesByRadius());
}

}  // namespace

void KcSelectionTool::DrawGripFeedback(CDC* dc, KcGrip* grip, const CPoint& point, bool keepAspect,
                                       bool showPosition) {
  KcShapeNode* node = grip->GetNode();
  KcGlyph* glyph = m_designView->FindNodeGlyph(node);
  if (node == nullptr || glyph == nullptr || !node->CanMove() || GetCanvas() == nullptr) return;
  const KcWPoint target = m_designView->SnapScreenPointToGrid(point);
  if (showPosition) ShowPosition(target);
  const UINT kind = grip->GetKind();
  if ((kind == 8 && node->CanMoveStartPoint()) || (kind == 9 && node->CanMoveEndPoint())) {
    // A connector shows the route its link would take.
    if (auto* point = dynamic_cast<KcConnectionPointObj*>(glyph)) {
      KcSPoint to;
      GetCanvas()->InchesToSPoint(target, to);
      if (KcShapeOutline* outline = RoutedLinkOutline(point, GetCanvas(), kind == 8, to)) {
        outline->Draw(GetCanvas(), dc, CPoint(0, 0));
        outline->Release();
        return;
      }
    }
    KcWPoint other;
    // The far end stays put, so the rubber line runs from it to the target. A second call with the
    // same point erases the line.
    if (!(kind == 8 ? node->GetEndPoint(&other) : node->GetStartPoint(&other))) return;
    KcSPoint from;
    KcSPoint to;
    GetCanvas()->InchesToSPoint(other, from);
    GetCanvas()->InchesToSPoint(target, to);
    GetCanvas()->XorRubberLine(dc, from, to);
    return;
  }
  KcWBox box;
  if (m_outlines.GetBoundingBox(box) == 0) return;
  // Here a holds the left and upper sides and b the right and lower ones, with y growing upwards;
  // both resize functions count on this arrangement.
  KcWPoint a(box.left(), box.upper());
  KcWPoint b(box.right(), box.lower());
  const KcWPoint oldA = a;
  const KcWPoint oldB = b;
  if (KeepsAspect(node, keepAspect))
    ResizeBoxByGripKeepingAspect(a, b, kind, target);
  else
    ResizeBoxByGrip(a, b, kind, target);
  m_outlines.DrawStretch(GetCanvas(), dc, oldA, oldB, a, b);
}

bool KcSelectionTool::EndGripDrag(const CPoint& point, bool commit) {
  if (m_state != Resizing) return false;
  ReleaseViewCapture();
  m_state = Idle;
  if (m_lastFeedback.x != -1 && m_grip != nullptr && m_designView->GetSafeHwnd() != nullptr) {
    CClientDC dc(m_designView);
    // The same grip, point and aspect setting as in the last draw, so this removes the feedback.
    DrawGripFeedback(&dc, m_grip, m_lastFeedback, m_keepAspect, false);
  }
  m_lastFeedback = CPoint(-1, -1);
  if (CWnd* window = GetToolWindow()) DestroyToolWindow(window);
  if (m_gripMoved && commit && m_grip != nullptr && MayApplyEdit()) {
    // Uses the release point, but the aspect setting of the last drag step and not the state of
    // Shift at release.
    ApplyGripResize(m_grip, point, m_keepAspect);
    FinishEdit();
  }
  m_outlines.RemoveAll();
  ReleasePending();
  if (m_grip != nullptr) m_grip->Release();
  m_grip = nullptr;
  SetToolCursor(GetToolCursor(ArrowCursor));
  return true;
}

void KcSelectionTool::ApplyGripResize(KcGrip* grip, const CPoint& point, bool keepAspect) {
  KcShapeNode* gripNode = grip->GetNode();
  KcGlyph* gripGlyph = m_designView->FindNodeGlyph(gripNode);
  if (gripNode == nullptr || gripGlyph == nullptr || !gripNode->CanMove()) return;
  const KcWPoint target = m_designView->SnapScreenPointToGrid(point);
  const UINT kind = grip->GetKind();
  // The two end grips change only the node that owns them; other selected shapes are not touched.
  if (kind == 8) {
    gripNode->SetStartPoint(target);
    return;
  }
  if (kind == 9) {
    gripNode->SetEndPoint(target);
    return;
  }
  KcWBox oldBox;
  KcDrawingNodeDLP nodes;
  if (!GlyphBoxInches(gripGlyph, oldBox) || !CopyShapeList(nodes)) return;
  bool allWidth = true;
  bool allHeight = true;
  bool allUniform = true;
  for (POSITION position = nodes.GetHeadPosition(); position != nullptr;) {
    KcShapeNode* shape = AsShape(nodes.GetNext(position));
    if (!shape->CanMove()) continue;
    allWidth = allWidth && shape->CanSetWidth();
    allHeight = allHeight && shape->CanSetHeight();
    allUniform = allUniform && shape->SizesByRadius();
  }
  // Without Shift, proportions are kept only if all movable shapes size by radius and neither
  // width nor height can be set on all of them.
  const bool keep = keepAspect || (!allWidth && !allHeight && allUniform);
  KcWPoint a(oldBox.left(), oldBox.upper());
  KcWPoint b(oldBox.right(), oldBox.lower());
  bool width = true;
  bool height = true;
  if (keep) {
    ResizeBoxByGripKeepingAspect(a, b, kind, target);
  } else {
    ResizeBoxByGrip(a, b, kind, target);
    // Grips in the middle of a side change one dimension: 1 and 6 the height, 3 and 4 the width.
    // When proportions are kept both flags stay true.
    width = kind != 1 && kind != 6;
    height = kind != 3 && kind != 4;
  }
  const KcWBox newBox(&a, &b);
  // A box with no width or height, such as that of a straight line, gets the factor 1 instead of a
  // division by zero.
  const double sx = oldBox.width() != 0 ? newBox.width() / oldBox.width() : 1.0;
  const double sy = oldBox.height() != 0 ? newBox.height() / oldBox.height() : 1.0;
  const KcWPoint c0 = oldBox.center();
  const KcWPoint c1 = newBox.center();
  for (POSITION position = nodes.GetHeadPosition(); position != nullptr;) {
    KcShapeNode* shape = AsShape(nodes.GetNext(position));
    KcWBox box;
    if (!shape->CanMove() || !GlyphBoxInches(m_designView->FindNodeGlyph(shape), box)) continue;
    const KcWPoint c = box.center();
    // Each centre keeps its relative place in the box. If the box grows from 0..2 to 0..4, sx is
    // 2, c0.x is 1 and c1.x is 2; a shape centred at 1.5 and 0.5 wide ends up centred at 3 and 1
    // wide.
    const KcWPoint moved((c.x - c0.x) * sx + c1.x, (c.y - c0.y) * sy + c1.y);
    const double halfWidth = box.width() * sx / 2;
    const double halfHeight = box.height() * sy / 2;
    // Another text that wraps or sizes itself keeps its size and moves.
    auto* text = dynamic_cast<KcTextNode*>(shape);
    if (text != nullptr && shape != gripNode && (text->GetWordWrap() || text->GetAutoSize())) {
      shape->MoveBy(KcWPoint(moved.x - c.x, moved.y - c.y));
      continue;
    }
    const KcWBox resized(moved.x - halfWidth, moved.y - halfHeight, moved.x + halfWidth, moved.y + halfHeight);
    shape->Resize(box, resized, width, height);
  }
}

// Moves just the sides that the grip lies on. From a = (0, 2) and b = (3, 0), kind 2 with p = (4,
// 3) gives a = (0, 3) and b = (4, 0). Nothing keeps a and b in order, so dragging past the
// opposite side swaps them.
void KcSelectionTool::ResizeBoxByGrip(KcWPoint& a, KcWPoint& b, UINT kind, const KcWPoint& p) {
  switch (kind) {
    case 0:
      a = p;
      break;
    case 1:
      a.y = p.y;
      break;
    case 2:
      a.y = p.y;
      b.x = p.x;
      break;
    case 3:
      a.x = p.x;
      break;
    case 4:
      b.x = p.x;
      break;
    case 5:
      a.x = p.x;
      b.y = p.y;
      break;
    case 6:
      b.y = p.y;
      break;
    case 7:
      b = p;
      break;
    default:
      break;
  }
}

// A corner grip holds the opposite corner, and a side grip holds the centre across the direction
// of the drag. The ratio comes from a and b as passed in, so callers give the original box and not
// the result of an earlier step.
void KcSelectionTool::ResizeBoxByGripKeepingAspect(KcWPoint& a, KcWPoint& b, UINT kind, const KcWPoint& p) {
  double w = std::fabs(b.x - a.x);
  double h = std::fabs(a.y - b.y);
  // A flat box has no ratio to keep and is treated as a square.
  if (w == 0 || h == 0) w = h = 1;
  const double r = w / h;
  // The axis pulled further in relation to the box's proportions leads, and the other follows. For
  // a box 4 by 2 with the kept corner at (0, 0) and p = (6, 2), x leads and the box becomes 6 by
  // 3. copysign keeps the derived side on the pointer's side of the kept corner.
  auto corner = [&](KcWPoint kept, double& movingX, double& movingY) {
    const double dx = p.x - kept.x;
    const double dy = p.y - kept.y;
    // On the line through the kept corner the derived side stays as it was.
    if (w * std::fabs(dy) > h * std::fabs(dx)) {
      movingY = p.y;
      if (dx != 0) movingX = kept.x + std::copysign(r * std::fabs(dy), dx);
    } else {
      movingX = p.x;
      if (dy != 0) movingY = kept.y + std::copysign(std::fabs(dx) / r, dy);
    }
  };
  switch (kind) {
    case 0:
      corner(b, a.x, a.y);
      break;
    case 2: {
      double x = b.x;
      corner(KcWPoint(a.x, b.y), x, a.y);
      b.x = x;
      break;
    }
    case 5: {
      double y = b.y;
      corner(KcWPoint(b.x, a.y), a.x, y);
      b.y = y;
      break;
    }
    case 7:
      corner(a, b.x, b.y);
      break;
    case 1:
    case 6: {
      (kind == 1 ? a.y : b.y) = p.y;
      // The width follows the new height around an unchanged middle. A box from x 0 to 4 and y 0
      // to 2 whose upper side goes to 3 has n = 3 and width 6, so it runs from -1 to 5.
      const double n = std::fabs(a.y - b.y);
      const double left = (a.x + b.x - r * n) / 2;
      a.x = left;
      b.x = left + r * n;
      break;
    }
    case 3:
    case 4: {
      (kind == 3 ? a.x : b.x) = p.x;
      // The same with the axes exchanged: if the right side of that box goes to 6, the height
      // becomes 3 and y runs from -0.5 to 2.5.
      const double n = std::fabs(b.x - a.x);
      const double bottom = (a.y + b.y - n / r) / 2;
      b.y = bottom;
      a.y = bottom + n / r;
      break;
    }
    default:
      break;
  }
}

// --------------------------------------------------------------- guides

bool KcSelectionTool::BeginGuideDrag(const CPoint& point) {
  HCURSOR cursor = nullptr;
  // Which guides move is settled here for the whole drag; a press near the crossing sets both
  // flags, so both follow the pointer.
  if (!HitGuide(point, &m_guideVertical, &m_guideHorizontal, &cursor)) return false;
  SetToolCursor(cursor);
  m_state = DraggingGuides;
  if (m_designView->GetSafeHwnd() != nullptr) m_designView->SetCapture();
  SetPositionPanesFollow(false);
  ShowGuidePosition();
  return true;
}

void KcSelectionTool::DragGuide(const CPoint& point) {
  KcWPoint snapped;
  m_designView->SnapScreenPointToGrid(point, snapped, false);
  KcDimension x;
  KcDimension y;
  // Both guides are read first, so the one that is not being dragged is written back unchanged.
  m_designView->GetGuides(&x, &y);
  bool changed = false;
  if (m_guideVertical && x.Inches() != snapped.x) {
    x = KcDimension(snapped.x);
    changed = true;
  }
  if (m_guideHorizontal && y.Inches() != snapped.y) {
    y = KcDimension(snapped.y);
    changed = true;
  }
  // Pointer moves that snap to the same position end here, without a call to SetGuides.
  if (!changed) return;
  m_designView->SetGuides(&x, &y, true);
  ShowGuidePosition();
}

bool KcSelectionTool::EndGuideDrag(const CPoint&, bool) {
  // DragGuide has already moved the guides in the view, so nothing is left to commit, and a
  // cancelled drag leaves them where they were last shown. No edit command takes part.
  if (m_state != DraggingGuides) return false;
  ReleaseViewCapture();
  SetToolCursor(GetToolCursor(ArrowCursor));
  m_state = Idle;
  return true;
}

void KcSelectionTool::ShowGuidePosition() {
  KcDimension x;
  KcDimension y;
  m_designView->GetGuides(&x, &y);
  ShowPosition(KcWPoint(x.Inches(), y.Inches()));
}
