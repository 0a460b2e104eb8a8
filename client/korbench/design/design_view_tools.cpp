// The design view's tools and insertions: the current tool gets the
// view's mouse, key, focus and timer messages (held by a reference while it
// handles one, since a tool may end itself); the selection tool is made
// once and comes back after every other tool. The Insert menu's factory
// commands insert a node in the middle of the visible area.
#include <algorithm>
#include <cmath>
#include <memory>
#include <utility>
#include <vector>

#include "axl/controls/control_hook.h"
#include "axl/world/scene_obj.h"
#include "client/korbench/design/design_view.h"
#include "client/korbench/design/scene_edit_cmds.h"
#include "client/korbench/design/selection_tool.h"
#include "client/korbench/design/update_hints.h"
#include "client/korbench/factories/drawing_model.h"
#include "client/korbench/factories/shape_node_factory.h"
#include "client/korbench/nodes/shape_node.h"
#include "client/korbench/project/project_doc.h"
#include "client/korbench/scene/drawing_level.h"
#include "client/korbench/shell/korbench_app.h"
#include "datapak/ref_lock.h"
#include "gpk/canvas/canvas_tool_call.h"
#include "gpk/canvas/canvas_ctrl.h"
#include "gpk/canvas/std_canvas.h"
#include "gpk/objects/dimension.h"
#include "platform/afx/frames/menu.h"
#include "resources/korbenchres/resource.h"

// ---------------------------------------------------------------- tools

KcSelectionTool* KcDesignView::GetSelectionTool() {
  // The selection tool keeps the reference it was created with. It is separate from the one
  // SetTool takes when the tool becomes current, and ReleaseTools drops it.
  if (m_selectionTool == nullptr) m_selectionTool = new KcSelectionTool(this);
  return m_selectionTool;
}

// Null stands for the selection tool. Setting the tool that is already current returns early, so
// it is not initialised twice. The view adds its own reference and leaves the caller's as it was.
void KcDesignView::SetTool(KcCanvasTool* tool) {
  if (tool == nullptr) tool = GetSelectionTool();
  if (tool == m_currentTool) return;
  // Referenced before the old tool is let go, so nothing that follows from that release can
  // destroy the new tool.
  tool->AddRef();
  if (m_currentTool != nullptr) {
    // A tool that goes in the middle of a gesture leaves no capture behind.
    if (GetSafeHwnd() != nullptr && ::GetCapture() == GetSafeHwnd()) ::ReleaseCapture();
    // Detached while still current, so that it takes its canvas callbacks.
    if (auto* drawingTool = dynamic_cast<KcDrawingTool*>(m_currentTool)) drawingTool->SetView(nullptr);
    // The member is cleared before Release, so code that runs while the old tool is destroyed
    // finds no current tool instead of a dying one.
    std::exchange(m_currentTool, nullptr)->Release();
  }
  // The tool must be current before it is attached, because a KcDrawingTool counts as active only
  // when the view names it as its current tool. SetView runs OnInitTool for such tools, so the
  // other branch calls it directly.
  m_currentTool = tool;
  if (auto* drawingTool = dynamic_cast<KcDrawingTool*>(tool))
    drawingTool->SetView(this);
  else
    tool->OnInitTool();
  SetGlyphEventsDeep(m_pCanvas, tool->EnablesGlyphEvents());
  // Windows asks for a cursor only when the mouse moves, so the new tool's cursor is shown at
  // once. While a window holds the capture, the cursor is left to that window.
  HCURSOR cursor = tool->GetCursor();
  if (GetSafeHwnd() != nullptr && ::GetCapture() == nullptr)
    ::SetCursor(cursor != nullptr ? cursor : ::LoadCursor(nullptr, IDC_CROSS));
}

// When the selection tool is also the current one, the view holds two references to it, and the
// two blocks here give back one each. A KcDrawingTool is detached while m_currentTool still names
// it, as in SetTool, since it clears its canvas callbacks only then.
void KcDesignView::ReleaseTools() {
  if (m_currentTool != nullptr) {
    if (auto* drawingTool = dynamic_cast<KcDrawingTool*>(m_currentTool)) drawingTool->SetView(nullptr);
    std::exchange(m_currentTool, nullptr)->Release();
  }
  if (KcSelectionTool* selection = std::exchange(m_selectionTool, nullptr)) selection->Release();
}

void KcDesignView::OnDestroy() {
  // From here on the scene's objects get no new work from the view.
  SetClosing(true);
  // The drop target, the tools and the hooks go before the base class handler, while the window
  // and its child windows still exist.
  m_dropTarget.Revoke();
  ReleaseTools();
  m_controlHooks.clear();
  KcDrawingView::OnDestroy();
}

KcGraphicObj* KcDesignView::GetRootGlyph() const {
  return m_sceneObject != nullptr ? m_sceneObject->GetGraphicObj(GetCurrentElevation()) : nullptr;
}

CPoint KcDesignView::SnapScreenPoint(const CPoint& point) {
  CPoint snapped;
  SnapScreenPoint(point, snapped, true);
  return snapped;
}

KcWPoint KcDesignView::SnapScreenPointToGrid(const CPoint& point) {
  KcWPoint snapped;
  SnapScreenPointToGrid(point, snapped, true);
  return snapped;
}

// Either pointer may be null when the caller wants one axis only. No reference is added here for
// the nodes handed out.
void KcDesignView::GetCurrentAxes(KcDrawingNode** xAxis, KcDrawingNode** yAxis) {
  if (xAxis != nullptr) *xAxis = m_xAxis;
  if (yAxis != nullptr) *yAxis = m_yAxis;
}

// The elevation is the reciprocal of the zoom: 100 gives a zoom of 1, 50 gives 2 and 200 gives
// 0.5. The negated test refuses zero, negative values and NaN before the division.
bool KcDesignView::GoToViewpoint(const KcWPoint& inches, double elevation) {
  if (m_pCanvas == nullptr || !(elevation > 0.0)) return false;
  SetZoom(100.0 / elevation);
  KcWPoint world;
  m_pCanvas->InchesToWorldPoint(&inches, &world, false);
  SetCenter(world);
  UpdateViewerState(true);
  return true;
}

// The edit is carried out first and recorded only when it succeeded, so a failed edit leaves no
// entry in the document. In that case the command is not released here either.
bool KcDesignView::RecordEdit(KcEditDrawingNodeCmd* command) {
  KcProjectDoc* document = GetProjectDoc();
  if (command == nullptr || document == nullptr || !command->DoEdit(this)) return false;
  return document->RecordCommand(command);
}

// The value -1 is MFC's sign for nothing hit, and only then does the base class get its turn.
int KcDesignView::OnToolHitTest(CPoint point, TOOLINFO* info) const {
  if (m_currentTool != nullptr)
    if (const int hit = m_currentTool->OnToolHitTest(point, info); hit != -1) return hit;
  return KcDrawingView::OnToolHitTest(point, info);
}

// ---------------------------------------------------------------- input

void KcDesignView::OnLButtonDown(UINT flags, CPoint point) {
  // A click takes the keyboard back from a control's window inside the view, so that the key
  // messages reach the tool again.
  if (::GetFocus() != GetSafeHwnd()) SetFocus();
  if (m_currentTool == nullptr) CreateDefaultTool();
  WithTool(m_currentTool, [&](KcCanvasTool* tool) { return tool->OnLButtonDown(flags, point); });
}

void KcDesignView::OnLButtonUp(UINT flags, CPoint point) {
  WithTool(m_currentTool, [&](KcCanvasTool* tool) { return tool->OnLButtonUp(flags, point); });
}

void KcDesignView::OnLButtonDblClk(UINT flags, CPoint point) {
  WithTool(m_currentTool, [&](KcCanvasTool* tool) { return tool->OnLButtonDblClk(flags, point); });
}

void KcDesignView::OnRButtonDown(UINT flags, CPoint point) {
  if (::GetFocus() != GetSafeHwnd()) SetFocus();
  if (m_currentTool == nullptr) CreateDefaultTool();
  WithTool(m_currentTool, [&](KcCanvasTool* tool) { return tool->OnRButtonDown(flags, point); });
}

void KcDesignView::OnRButtonUp(UINT flags, CPoint point) {
  // The tool's answer is not used here. The base class handler runs either way.
  WithTool(m_currentTool, [&](KcCanvasTool* tool) { return tool->OnRButtonUp(flags, point); });
  // The context menu follows.
  KcDrawingView::OnRButtonUp(flags, point);
}

void KcDesignView::OnMouseMove(UINT flags, CPoint point) {
  if (m_currentTool == nullptr) CreateDefaultTool();
  WithTool(m_currentTool, [&](KcCanvasTool* tool) { return tool->OnMouseMove(flags, point); });
}

void KcDesignView::OnKeyDown(UINT key, UINT repeat, UINT flags) {
  if (m_currentTool == nullptr) CreateDefaultTool();
  // The tool comes first, so Tab and Escape have their meaning below only when it did not handle
  // the key. Escape sends the cancel message to the view itself, which brings it to the tool
  // through OnCancelMode.
  if (WithTool(m_currentTool, [&](KcCanvasTool* tool) { return tool->OnKeyDown(key, repeat, flags); })) return;
  if (key == VK_TAB && FocusControlWindow((::GetKeyState(VK_SHIFT) & 0x8000) != 0)) return;
  if (key == VK_ESCAPE) SendMessage(WM_CANCELMODE);
}

// Moves the focus to the first control that can take it, or to the last one for Shift+Tab. With
// controls A, B and C as children in that order, Tab goes to A and Shift+Tab to C. False means
// that the focus has not moved.
bool KcDesignView::FocusControlWindow(bool last) {
  if (m_pCanvas == nullptr || !m_pCanvas->GetEnableGlyphEvents()) return false;
  HWND found = nullptr;
  for (HWND child = ::GetWindow(m_hWnd, GW_CHILD); child != nullptr; child = ::GetWindow(child, GW_HWNDNEXT)) {
    // FromHandlePermanent gives null for a window that has no lasting MFC object, and the cast of
    // null is null, so foreign child windows are passed over.
    if (dynamic_cast<KcCanvasCtrl*>(CWnd::FromHandlePermanent(child)) == nullptr) continue;
    // The control's own window inside its host, or the host itself.
    HWND control = ::GetWindow(child, GW_CHILD);
    if (control == nullptr) control = child;
    // IsWindowVisible also looks at the parents, so a control inside a hidden host is skipped even
    // if its own style says visible.
    if ((::GetWindowLongA(control, GWL_STYLE) & WS_TABSTOP) == 0 || !::IsWindowVisible(control)) continue;
    found = control;
    // Without this break the loop runs on, and each later match replaces the earlier one, which
    // leaves the last.
    if (!last) break;
  }
  if (found == nullptr) return false;
  ::SetFocus(found);
  return true;
}

void KcDesignView::CreateCanvasCtrls() {
  // The hooks sit on the windows of earlier controls, so they go before the base class makes the
  // controls. New ones are then put on whatever windows are there afterwards.
  m_controlHooks.clear();
  KcDrawingView::CreateCanvasCtrls();
  for (HWND child = ::GetWindow(m_hWnd, GW_CHILD); child != nullptr; child = ::GetWindow(child, GW_HWNDNEXT)) {
    if (dynamic_cast<KcCanvasCtrl*>(CWnd::FromHandlePermanent(child)) == nullptr) continue;
    HWND hooked = ::GetWindow(child, GW_CHILD);
    if (hooked == nullptr) hooked = child;
    auto hook = std::make_unique<KcControlHook2>();
    hook->SetMessageWnd(this);
    // A hook that cannot be installed is destroyed at the end of this pass, and its control stays
    // without one.
    if (hook->Install(hooked)) m_controlHooks.push_back(std::move(hook));
  }
}

void KcDesignView::OnKeyUp(UINT key, UINT repeat, UINT flags) {
  WithTool(m_currentTool, [&](KcCanvasTool* tool) { return tool->OnKeyUp(key, repeat, flags); });
}

void KcDesignView::OnChar(UINT character, UINT repeat, UINT flags) {
  // The tool's OnChar reports nothing, so the lambda answers true to fit WithTool. OnKillFocus and
  // OnTimer do the same.
  WithTool(m_currentTool, [&](KcCanvasTool* tool) {
    tool->OnChar(character, repeat, flags);
    return true;
  });
}

void KcDesignView::OnKillFocus(CWnd* newFocus) {
  KcDrawingView::OnKillFocus(newFocus);
  WithTool(m_currentTool, [&](KcCanvasTool* tool) {
    tool->OnKillFocus(newFocus);
    return true;
  });
}

void KcDesignView::OnCancelMode() {
  // A KcDrawingTool answers this by asking the view for its default tool, so m_currentTool may be
  // another tool when the call returns.
  WithTool(m_currentTool, [&](KcCanvasTool* tool) { return tool->OnCancelMode(); });
}

void KcDesignView::OnTimer(UINT_PTR timerId) {
  WithTool(m_currentTool, [&](KcCanvasTool* tool) {
    tool->OnTimer(timerId);
    return true;
  });
}

BOOL KcDesignView::OnSetCursor(CWnd* window, UINT hitTest, UINT message) {
  // Only the client area shows the tool's cursor; borders and scroll bars keep those of the base
  // class. TRUE tells Windows that the cursor is set.
  if (hitTest == HTCLIENT && m_currentTool != nullptr) {
    HCURSOR cursor = m_currentTool->GetCursor();
    ::SetCursor(cursor != nullptr ? cursor : ::LoadCursor(nullptr, IDC_CROSS));
    return TRUE;
  }
  return KcDrawingView::OnSetCursor(window, hitTest, message);
}

// --------------------------------------------------------------- insert

KcShapeNodeFactoryDLP* KcDesignView::FactoryGroupOfCommand(UINT id, UINT* firstId) {
  // Finds the factory list whose command range, both ends included, holds the id. Outside the
  // ranges the result is null and firstId is left untouched, which is why the callers start it at
  // zero.
  struct Range {
    UINT first;
    UINT last;
    KcDrawingModel::KeGroup group;
  };
  static constexpr Range kRanges[] = {
      {ID_INSERT_BASIC_FIRST, ID_INSERT_BASIC_LAST, KcDrawingModel::GraphicGroup},
      {ID_INSERT_DATA_SYMBOL_FIRST, ID_INSERT_DATA_SYMBOL_LAST, KcDrawingModel::DataSymbolGroup},
      {ID_INSERT_CONTROL_FIRST, ID_INSERT_CONTROL_LAST, KcDrawingModel::FormControlGroup},
      {ID_INSERT_CONNECTOR_FIRST, ID_INSERT_CONNECTOR_LAST, KcDrawingModel::ConnectionPointGroup},
      {ID_INSERT_HOTSPOT_FIRST, ID_INSERT_HOTSPOT_LAST, KcDrawingModel::WormholeGroup},
      {ID_INSERT_ACTIVEX_FIRST, ID_INSERT_ACTIVEX_LAST, KcDrawingModel::ActiveXGroup},
  };
  for (const Range& range : kRanges) {
    if (id < range.first || id > range.last) continue;
    if (firstId != nullptr) *firstId = range.first;
    return GetDrawingModel()->GetGroup(range.group);
  }
  return nullptr;
}

void KcDesignView::OnInsertFromFactory(UINT id) {
  UINT first = 0;
  KcShapeNodeFactoryDLP* group = FactoryGroupOfCommand(id, &first);
  KcShapeNodeFactory* factory = nullptr;
  if (group != nullptr) {
    // The command's distance from the start of its range is the factory's place in the list: first
    // + 2 means the third factory. This holds only as long as FillFactoryMenu numbers the items in
    // the same order. Past the end of the list the factory stays null and InsertFromFactory does
    // nothing.
    POSITION position = group->FindIndex(static_cast<INT_PTR>(id - first));
    if (position != nullptr) factory = group->GetAt(position);
  }
  InsertFromFactory(factory, true);
}

void KcDesignView::OnUpdateInsertFromFactory(CCmdUI* pCmdUI) {
  UINT first = 0;
  KcShapeNodeFactoryDLP* group = FactoryGroupOfCommand(pCmdUI->m_nID, &first);
  // The first command of a range stands for the whole list, so the menu is filled when that item
  // is updated. A toolbar button has no menu and skips this.
  if (pCmdUI->m_pMenu != nullptr && group != nullptr && pCmdUI->m_nID == first) {
    FillFactoryMenu(pCmdUI->m_pMenu, first, group);
    // MFC's update loop walks the menu up to this count, so it has to include the items just
    // appended.
    pCmdUI->m_nIndexMax = static_cast<UINT>(pCmdUI->m_pMenu->GetMenuItemCount());
  }
  pCmdUI->Enable(TRUE);
}

void KcDesignView::FillFactoryMenu(CMenu* menu, UINT firstId, KcShapeNodeFactoryDLP* group) {
  if (menu == nullptr || group == nullptr || menu->GetMenuItemCount() == 0) return;
  CString text;
  menu->GetMenuString(0, text, MF_BYPOSITION);
  // An item without text under the range's first id marks a menu that is not filled yet. Once
  // filled, item 0 has a factory's name, so a later update returns here and nothing is appended
  // twice.
  if (!text.IsEmpty() || menu->GetMenuItemID(0) != firstId) return;
  menu->DeleteMenu(0, MF_BYPOSITION);
  UINT id = firstId;
  for (POSITION position = group->GetHeadPosition(); position != nullptr; ++id)
    menu->AppendMenu(MF_STRING, id, group->GetNext(position)->GetName());
}

KcShapeNode* KcDesignView::InsertFromFactory(KcShapeNodeFactory* factory, bool centre) {
  KcProjectDoc* document = GetProjectDoc();
  if (m_level == nullptr || factory == nullptr || document == nullptr) return nullptr;
  // A panel factory's node goes directly into the level, even when a panel is current.
  KcPanelNode* panel = factory->IsPanelFactory() ? nullptr : GetCurrentPanel();
  KcDrawingNode* node = panel != nullptr
                            ? InsertIntoPanel(factory, panel)
                            : document->InsertShapeFromFactory(m_level, factory, nullptr, nullptr, m_xAxis, m_yAxis);
  // IsShape is the type test that the static_cast rests on; another kind of node gives a null
  // result.
  auto* shape = node != nullptr && node->IsShape() ? static_cast<KcShapeNode*>(node) : nullptr;
  if (shape == nullptr) return nullptr;
  if (centre && m_pCanvas != nullptr && GetSafeHwnd() != nullptr) {
    // A node made at the origin lands in the middle of the visible area.
    KcWPoint world;
    GetCenter(world);
    KcWPoint inches;
    m_pCanvas->WorldPointToInches(&world, &inches, false);
    // MoveBy is relative, so the centre's coordinates serve as the distance from the origin. With
    // the centre at 4, 3 inches the node moves by 4 and 3.
    if (inches.x != 0.0 || inches.y != 0.0) shape->MoveBy(inches);
  }
  // The flag carries the wish for a free place through OnShapeCreated to CompleteFactoryInsert,
  // and holds for this one call. A node in a panel is left out because PlaceApart compares with
  // the level's own children.
  m_placeApart = centre && panel == nullptr;
  OnShapeCreated(factory, shape, nullptr);
  m_placeApart = false;
  return shape;
}

// Moves the node to a nearby place in the visible area where it overlaps none of the level's other
// children. It measures glyphs, so the canvas must have been populated with the node in it. True
// means the node has moved and the canvas is out of date. False covers a node that cannot be
// measured, one that is already clear and a search that found no place.
bool KcDesignView::PlaceApart(KcShapeNode* node) {
  KcGlyph* glyph = FindNodeGlyph(node);
  if (glyph == nullptr || m_level == nullptr || m_pCanvas == nullptr) return false;
  const KcWBox own = glyph->get_bbox();
  // An empty box would make a step below zero, and the ring count divides by both steps.
  if (!(own.width() > 0) || !(own.height() > 0)) return false;
  std::vector<KcWBox> others;
  for (POSITION position = m_level->GetChildren().GetHeadPosition(); position != nullptr;) {
    KcDrawingNode* other = m_level->GetChildren().GetNext(position);
    KcGlyph* found = other != node ? FindNodeGlyph(other) : nullptr;
    if (found != nullptr && found->get_bbox().width() > 0 && found->get_bbox().height() > 0)
      others.push_back(found->get_bbox());
  }
  const auto free = [&](const KcWBox& box) {
    // The comparisons are strict, so boxes that only share an edge do not overlap: 0 to 10 and 10
    // to 20 are clear of each other.
    for (const KcWBox& other : others)
      if (box.left() < other.right() && other.left() < box.right() && box.lower() < other.upper() &&
          other.lower() < box.upper())
        return false;
    return true;
  };
  if (free(own)) return false;
  const KcWBox visible = m_pCanvas->GetKorscopeArea();
  const double stepX = own.width() / 4, stepY = own.height() / 4;
  // Enough rings to cross the visible area in its longer direction, counted in steps. A node of 40
  // by 20 in an area of 400 by 300 has steps of 10 and 5, which gives 40 and 60, so 60 rings.
  const int rings = static_cast<int>(std::ceil(std::max(visible.width() / stepX, visible.height() / stepY)));
  for (int ring = 1; ring <= rings; ++ring) {
    // The ring's places nearest first.
    std::vector<std::pair<int, int>> places;
    // Only the border of the square is taken, since the inner places belong to earlier rings: 8
    // places for ring 1 and 16 for ring 2.
    for (int i = -ring; i <= ring; ++i)
      for (int j = -ring; j <= ring; ++j)
        if (std::max(std::abs(i), std::abs(j)) == ring) places.emplace_back(i, j);
    // The steps differ in the two directions, so the real distance decides. With steps of 10 and
    // 5, place 0, 1 at distance 5 comes before 1, 0 at 10. Equal distances keep their order, so
    // the same layout gives the same place.
    std::stable_sort(places.begin(), places.end(), [&](const auto& a, const auto& b) {
      return std::hypot(a.first * stepX, a.second * stepY) < std::hypot(b.first * stepX, b.second * stepY);
    });
    for (const auto& [i, j] : places) {
      KcWBox box = own;
      const KcWPoint offset(i * stepX, j * stepY);
      box.Offset(&offset);
      if (visible.Contains(&box) == FALSE || !free(box)) continue;
      // The offset is a distance, not a point. Converting both of its ends and subtracting cancels
      // any shift between the two coordinate systems.
      KcWPoint from(0, 0);
      KcWPoint to = offset;
      KcWPoint fromInches;
      KcWPoint toInches;
      m_pCanvas->WorldPointToInches(&from, &fromInches, false);
      m_pCanvas->WorldPointToInches(&to, &toInches, false);
      node->MoveBy(KcWPoint(toInches.x - fromInches.x, toInches.y - fromInches.y));
      return true;
    }
  }
  return false;
}

void KcDesignView::OnShapeCreated(KcShapeNodeFactory* factory, KcShapeNode* node, KcCanvasTool* tool) {
  CompleteFactoryInsert(factory, node, tool);
}

void KcDesignView::CompleteFactoryInsert(KcShapeNodeFactory* factory, KcShapeNode* node, KcCanvasTool* tool) {
  if (node == nullptr) return;
  // Keeps the node alive through the factory's callbacks, the rebuilding of the canvas and the
  // selection change.
  TRefLock<KcDrawingNode> hold(node);
  if (factory != nullptr) factory->OnNodeCreated(this, node, tool);
  // The canvas is rebuilt so that the new node gets its glyph. OnNodeCreated runs before this and
  // OnNodeShown after it, so only the latter can count on what is displayed.
  InvalidateContent();
  ClearCanvas();
  PopulateCanvas();
  // PlaceApart moves the node but not the glyph already made for it, so a move needs a second
  // rebuild.
  if (m_placeApart && PlaceApart(node)) {
    InvalidateContent();
    ClearCanvas();
    PopulateCanvas();
  }
  SetValidContent(true);
  if (factory != nullptr) factory->OnNodeShown(this, m_level, node, tool);
  KcDrawingNodeDLP selection;
  selection.AddTail(node);
  SetSelection(&selection, true);
  if (!IsInactive() && GetSafeHwnd() != nullptr) Invalidate(TRUE);
  if (KcProjectDoc* document = GetProjectDoc()) {
    KcHintInsAxlShape hint(m_level, node, nullptr);
    // The view names itself as the sender because its own canvas already shows the node.
    document->UpdateAllViewsAndFrames(this, HintShapesInsertedDeleted, &hint);
  }
}
