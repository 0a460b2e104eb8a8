/*
 * Shows one level of a drawing on a canvas for editing, and keeps the selection, its grips and the
 * pair of axes in use. PopulateCanvas builds a scene object from the drawing, the level and the
 * axis names; nodes and their glyphs then find each other by object name. Anything that changes
 * the content first goes through InvalidateContent, which makes the grips and the glyph index
 * stale with it. Document hints arrive in OnUpdate, which rebuilds single objects where it can and
 * otherwise marks everything for rebuilding. Selection figures are drawn inverting, so
 * m_gripsOnScreen must tell whether drawing them again would erase or show them.
 */
#include "client/korbench/design/design_view.h"

#include "client/korbench/design/shape_lookup.h"

#include <algorithm>
#include <cmath>
#include <memory>

#include "axl/controls/control_hook.h"
#include "axl/world/identifier_set.h"
#include "axl/world/scene.h"
#include "axl/world/scene_obj.h"
#include "axl/world/wormhole_obj.h"
#include "axl/world/wormhole_wnd.h"
#include "gpk/canvas/wormhole_canvas.h"
#include "axl/stmts/create_method.h"
#include "axl/world/viewer_state.h"
#include "axl/world/viewpoint.h"
#include "client/korbench/design/design_axl_context.h"
#include "client/korbench/design/design_grid.h"
#include "client/korbench/design/shape_lookup.h"
#include "client/korbench/design/design_view_container.h"
#include "client/korbench/design/in_place_text_edit.h"
#include "platform/afx/window_dcs.h"
#include "client/korbench/design/update_hints.h"
#include "client/korbench/nodes/selection_node.h"
#include "client/korbench/nodes/graphs/graph_axis.h"
#include "client/korbench/nodes/groups/group_node.h"
#include "client/korbench/project/project_doc.h"
#include "client/korbench/scene/drawing.h"
#include "client/korbench/scene/drawing_level.h"
#include "client/korbench/factories/drawing_model.h"
#include "client/korbench/shell/graphics_frame.h"
#include "client/korbench/nodes/data/data_node.h"
#include "client/korbench/nodes/groups/table_nodes.h"
#include "client/korbench/nodes/groups/wormhole_node.h"
#include "client/korbench/nodes/shapes/text_node.h"
#include "client/korbench/shell/custom_palette.h"
#include "client/korbench/shell/main_frame.h"
#include "client/korbench/shell/studio_bars.h"
#include "client/korbench/shell/korbench_app.h"
#include "gpk/canvas/std_canvas.h"
#include "gpk/objects/graphic_obj.h"
#include "helpers/registry.h"
#include "platform/afx/window_dcs.h"
#include "resources/korbenchres/resource.h"
#include "resources/sharedres/dockui.h"
#include "resources/sharedres/navigation_bar.h"
#include "resources/sharedres/viewer.h"

// Lets MFC create the view from its runtime class, which needs the constructor without arguments.
// In the map below a range entry takes every id between its two ends, so ids added or moved in the
// resource header can fall into a range by accident. Ranges with the same id at both ends are
// there because a range handler is passed the id, which lets OnGrowShrinkFont serve two commands.
IMPLEMENT_DYNCREATE(KcDesignView, KcDrawingView)

BEGIN_MESSAGE_MAP(KcDesignView, KcDrawingView)
ON_WM_CREATE()
ON_WM_PAINT()
ON_COMMAND(ID_SHOW_GRID, OnShowGrid)
ON_UPDATE_COMMAND_UI(ID_SHOW_GRID, OnUpdateShowGrid)
ON_COMMAND(ID_SHOW_GUIDES, OnShowGuides)
ON_UPDATE_COMMAND_UI(ID_SHOW_GUIDES, OnUpdateShowGuides)
ON_COMMAND(ID_SHOW_PAGE_BREAKS, OnShowPageBreaks)
ON_UPDATE_COMMAND_UI(ID_SHOW_PAGE_BREAKS, OnUpdateShowPageBreaks)
ON_COMMAND(ID_EDIT_SELECT_ALL, OnSelectAll)
ON_UPDATE_COMMAND_UI(ID_EDIT_SELECT_ALL, OnUpdateAlwaysEnabled)
ON_COMMAND(ID_FIND_IN_WORLD, OnFind)
ON_UPDATE_COMMAND_UI(ID_FIND_IN_WORLD, OnUpdateHasCurrentObject)
ON_COMMAND(ID_TREE_ADD_TO_PALETTE, OnAddToCustomPalette)
ON_UPDATE_COMMAND_UI(ID_TREE_ADD_TO_PALETTE, OnUpdateAddToCustomPalette)
ON_COMMAND(ID_TREE_SET_AS_DEFAULT, OnSetAsDefault)
ON_UPDATE_COMMAND_UI(ID_TREE_SET_AS_DEFAULT, OnUpdateSetAsDefault)
ON_COMMAND(ID_OBJECT_PROPERTIES, OnProperties)
ON_UPDATE_COMMAND_UI(ID_OBJECT_PROPERTIES, OnUpdateHasCurrentObject)
ON_COMMAND(ID_OPEN_TEMPLATE, OnOpenTemplate)
ON_UPDATE_COMMAND_UI(ID_OPEN_TEMPLATE, OnUpdateOpenTemplate)
ON_COMMAND(ID_INSERT_LEVEL, OnInsertLevel)
ON_UPDATE_COMMAND_UI(ID_INSERT_LEVEL, OnUpdateAlwaysEnabled)
ON_COMMAND_RANGE(ID_INSERT_BASIC_FIRST, ID_INSERT_ACTIVEX_LAST, OnInsertFromFactory)
ON_UPDATE_COMMAND_UI_RANGE(ID_INSERT_BASIC_FIRST, ID_INSERT_ACTIVEX_LAST, OnUpdateInsertFromFactory)
ON_COMMAND(ID_INSERT_GRAPH, OnInsertGraph)
ON_UPDATE_COMMAND_UI(ID_INSERT_GRAPH, OnUpdateAlwaysEnabled)
ON_COMMAND(ID_INSERT_AXIS, OnInsertAxis)
ON_UPDATE_COMMAND_UI(ID_INSERT_AXIS, OnUpdateInsertAxis)
ON_COMMAND(ID_INSERT_DATA_SET, OnInsertDataSet)
ON_UPDATE_COMMAND_UI(ID_INSERT_DATA_SET, OnUpdateInsertDataSet)
ON_COMMAND(ID_INSERT_ALIGNMENT_WINDOW, OnInsertAlignmentWindow)
ON_UPDATE_COMMAND_UI(ID_INSERT_ALIGNMENT_WINDOW, OnUpdateAlwaysEnabled)
ON_COMMAND(ID_INSERT_TABLE, OnInsertTable)
ON_UPDATE_COMMAND_UI(ID_INSERT_TABLE, OnUpdateInsertTable)
ON_COMMAND(ID_INSERT_TABLE_ROWS, OnInsertTableRows)
ON_COMMAND(ID_INSERT_TABLE_COLUMNS, OnInsertTableColumns)
ON_COMMAND(ID_INSERT_TABLE_CELLS, OnInsertTableCells)
ON_UPDATE_COMMAND_UI_RANGE(ID_INSERT_TABLE_ROWS, ID_INSERT_TABLE_CELLS, OnUpdateInsertTableCells)
ON_WM_LBUTTONDOWN()
ON_WM_LBUTTONUP()
ON_WM_LBUTTONDBLCLK()
ON_WM_RBUTTONDOWN()
ON_WM_RBUTTONUP()
ON_WM_MOUSEMOVE()
ON_WM_KEYDOWN()
ON_WM_KEYUP()
ON_WM_CHAR()
ON_WM_KILLFOCUS()
ON_WM_CANCELMODE()
ON_WM_TIMER()
ON_WM_SETCURSOR()
ON_WM_DESTROY()
ON_WM_SETFOCUS()
ON_COMMAND_RANGE(ID_ALIGN_LEFT, ID_ALIGN_BOTTOM, OnArrange)
ON_UPDATE_COMMAND_UI_RANGE(ID_ALIGN_LEFT, ID_ALIGN_BOTTOM, OnUpdateArrange)
ON_COMMAND_RANGE(ID_DISTRIBUTE_ACROSS, ID_DISTRIBUTE_DOWN, OnArrange)
ON_UPDATE_COMMAND_UI_RANGE(ID_DISTRIBUTE_ACROSS, ID_DISTRIBUTE_DOWN, OnUpdateArrange)
ON_COMMAND_RANGE(ID_TEXT_BOLD, ID_TEXT_UNDERLINE, OnTextEffect)
ON_UPDATE_COMMAND_UI_RANGE(ID_TEXT_BOLD, ID_TEXT_UNDERLINE, OnUpdateTextEffect)
ON_MESSAGE(WM_IDLEUPDATECMDUI, OnIdleUpdateCmdUI)
ON_COMMAND_RANGE(ID_BRING_TO_FRONT, ID_SEND_TO_BACK, OnReorder)
ON_UPDATE_COMMAND_UI_RANGE(ID_BRING_TO_FRONT, ID_SEND_TO_BACK, OnUpdateReorder)
ON_COMMAND_RANGE(ID_BRING_FORWARD, ID_SEND_BACKWARD, OnReorder)
ON_UPDATE_COMMAND_UI_RANGE(ID_BRING_FORWARD, ID_SEND_BACKWARD, OnUpdateReorder)
ON_COMMAND(ID_GROUP_NODES, OnGroup)
ON_UPDATE_COMMAND_UI(ID_GROUP_NODES, OnUpdateGroup)
ON_COMMAND(ID_UNGROUP_NODES, OnUngroup)
ON_UPDATE_COMMAND_UI(ID_UNGROUP_NODES, OnUpdateUngroup)
ON_COMMAND(ID_FONT_NAME_BOX, OnFontName)
ON_UPDATE_COMMAND_UI(ID_FONT_NAME_BOX, OnUpdateFontName)
ON_COMMAND(ID_FONT_SIZE_BOX, OnFontSize)
ON_UPDATE_COMMAND_UI(ID_FONT_SIZE_BOX, OnUpdateFontSize)
ON_CONTROL(CBN_SELENDOK, ID_FONT_NAME_BOX, OnFontName)
ON_CONTROL(CBN_SELENDOK, ID_FONT_SIZE_BOX, OnFontSize)
ON_NOTIFY(NM_RETURN, ID_FORMAT_BAR, OnFormatBarReturn)
ON_NOTIFY(NM_KILLFOCUS, ID_FORMAT_BAR, OnFormatBarKillFocus)
ON_CONTROL(CBN_SETFOCUS, ID_FONT_NAME_BOX, OnFormatBarSetFocus)
ON_CONTROL(CBN_SETFOCUS, ID_FONT_SIZE_BOX, OnFormatBarSetFocus)
ON_WM_MOUSEACTIVATE()
ON_COMMAND_RANGE(ID_FONT_GROW, ID_FONT_GROW, OnGrowShrinkFont)
ON_COMMAND_RANGE(ID_FONT_SHRINK, ID_FONT_SHRINK, OnGrowShrinkFont)
ON_UPDATE_COMMAND_UI(ID_FONT_GROW, OnUpdateGrowShrinkFont)
ON_UPDATE_COMMAND_UI(ID_FONT_SHRINK, OnUpdateGrowShrinkFont)
ON_COMMAND(ID_TEXT_COLOUR, OnTextColor)
ON_UPDATE_COMMAND_UI(ID_TEXT_COLOUR, OnUpdateTextColor)
ON_COMMAND_RANGE(ID_TEXT_LEFT, ID_TEXT_RIGHT, OnTextAlign)
ON_UPDATE_COMMAND_UI_RANGE(ID_TEXT_LEFT, ID_TEXT_RIGHT, OnUpdateTextAlign)
ON_COMMAND_RANGE(ID_TEXT_TOP, ID_TEXT_BOTTOM, OnTextAlign)
ON_UPDATE_COMMAND_UI_RANGE(ID_TEXT_TOP, ID_TEXT_BOTTOM, OnUpdateTextAlign)
ON_COMMAND(ID_NUMBER_FORMAT, OnNumberFormat)
ON_UPDATE_COMMAND_UI(ID_NUMBER_FORMAT, OnUpdateAlwaysEnabled)
ON_COMMAND(ID_EDIT_COPY, OnEditCopy)
ON_UPDATE_COMMAND_UI(ID_EDIT_COPY, OnUpdateHasSelection)
ON_COMMAND(ID_EDIT_CUT, OnEditCut)
ON_UPDATE_COMMAND_UI(ID_EDIT_CUT, OnUpdateHasSelection)
ON_COMMAND(ID_EDIT_CLEAR, OnEditDelete)
ON_UPDATE_COMMAND_UI(ID_EDIT_CLEAR, OnUpdateHasSelection)
ON_COMMAND(ID_EDIT_PASTE, OnEditPaste)
ON_UPDATE_COMMAND_UI(ID_EDIT_PASTE, OnUpdateEditPaste)
ON_COMMAND(ID_EDIT_PASTE_SPECIAL, OnEditPasteSpecial)
ON_UPDATE_COMMAND_UI(ID_EDIT_PASTE_SPECIAL, OnUpdateEditPaste)
ON_COMMAND(ID_DELETE_LEVEL, OnDeleteLevel)
ON_UPDATE_COMMAND_UI(ID_DELETE_LEVEL, OnUpdateDeleteLevel)
ON_COMMAND(ID_TREE_EDIT_TRANSITIONS, OnEditTransitions)
ON_UPDATE_COMMAND_UI(ID_TREE_EDIT_TRANSITIONS, OnUpdateHasScene)
ON_COMMAND(ID_TREE_EDIT_WORMHOLE, OnEditWormhole)
ON_UPDATE_COMMAND_UI(ID_TREE_EDIT_WORMHOLE, OnUpdateWormhole)
ON_COMMAND(ID_TREE_OPEN_WORMHOLE, OnOpenWormhole)
ON_UPDATE_COMMAND_UI(ID_TREE_OPEN_WORMHOLE, OnUpdateWormhole)
ON_COMMAND(ID_TREE_CHANGE_QUERY, OnChangeQuery)
ON_UPDATE_COMMAND_UI(ID_TREE_CHANGE_QUERY, OnUpdateChangeQuery)
ON_COMMAND(ID_SCENE_PAGE_SETUP, OnPageSetup)
ON_UPDATE_COMMAND_UI(ID_SCENE_PAGE_SETUP, OnUpdateHasScene)
ON_COMMAND(ID_OBJECT_EVENTS, OnObjectEvents)
ON_COMMAND(ID_INSERT_DRILLDOWN, OnInsertDrilldown)
ON_UPDATE_COMMAND_UI(ID_INSERT_DRILLDOWN, OnUpdateInsertDrilldown)
ON_NOTIFY(EN_REQUESTRESIZE, KcInPlaceTextEdit::kControlId, OnRequestResize)
ON_CONTROL(EN_CHANGE, KcInPlaceTextEdit::kControlId, OnInPlaceTextChange)
ON_NOTIFY(EN_SELCHANGE, KcInPlaceTextEdit::kControlId, OnInPlaceSelChange)
ON_COMMAND(ID_DROP_MOVE_HERE, OnDropMove)
ON_COMMAND(ID_DROP_COPY_HERE, OnDropCopy)
ON_COMMAND(ID_DROP_CANCEL, OnDropCancel)
ON_COMMAND_RANGE(ID_NAV_SELECT_NEW_CENTER, ID_NAV_SELECT_NEW_CENTER, OnCanvasToolCommand)
ON_COMMAND_RANGE(ID_NAV_ZOOM_IN, ID_NAV_ZOOM_OUT, OnCanvasToolCommand)
ON_COMMAND_RANGE(ID_NAV_PAN, ID_NAV_PAN_MODE, OnCanvasToolCommand)
ON_COMMAND(ID_NAV_RESTORE_ZOOM, OnRestoreZoomCommand)
ON_COMMAND(ID_VIEWER_JUMP_TO, OnJumpToLocation)
ON_UPDATE_COMMAND_UI(ID_VIEWER_JUMP_TO, OnUpdateAlwaysEnabled)
END_MESSAGE_MAP()

namespace {

// A preference of the user that is on unless it is present and 0.
bool ReadPreference(LPCTSTR name) {
  DWORD value = 1;
  if (!KcRegistry(HKEY_CURRENT_USER).GetIntValue(KcDesignView::kPreferencesKey, name, value)) return true;
  return value != 0;
}

}  // namespace

KcDesignView::KcDesignView()
    : m_showGuides(ReadPreference("ShowGuide")), m_showGrid(ReadPreference("ShowGrid")) {}

KcDesignView::~KcDesignView() {
  // Teardown runs here while the members and the base class still exist: the model must stop
  // pointing at this view, and the scene object has to leave the canvas before it is released.
  ReleaseTools();
  if (KcDrawingModel* model = GetDrawingModel(); model->GetCurrentView() == this)
    model->UpdateCurrentContext(nullptr, nullptr);
  ReleaseSceneObject();
  m_grips.RemoveAll();
  EmptySelection();
  if (m_selectionNode != nullptr) {
    // The inspector may hold the node longer than the view's list lives.
    m_selectionNode->SetSelection(nullptr);
    // Drops the reference the view has held since SetSelection made the node; another holder may
    // keep it alive, by now without a list.
    m_selectionNode->Release();
  }
  SetAxis(m_xAxis, nullptr);
  SetAxis(m_yAxis, nullptr);
  if (m_level != nullptr) m_level->Release();
}

BOOL KcDesignView::PreCreateWindow(CREATESTRUCT& cs) {
  // With these styles Windows leaves the areas of child windows and overlapping siblings out of
  // the view's painting, so that erasing the background does not paint over a child control such
  // as the in-place text editor.
  cs.style |= WS_CLIPSIBLINGS | WS_CLIPCHILDREN;
  return KcDrawingView::PreCreateWindow(cs);
}

int KcDesignView::OnCreate(LPCREATESTRUCT lpcs) {
  // A result of -1 makes the window creation fail, so the drop target is registered only once the
  // base class has succeeded.
  if (KcDrawingView::OnCreate(lpcs) == -1) return -1;
  m_dropTarget.Register(this);
  return 0;
}

void KcDesignView::OnInitialUpdate() { KcDrawingView::OnInitialUpdate(); }

KcDrawing* KcDesignView::GetDrawing() const { return m_level != nullptr ? m_level->GetDrawing() : nullptr; }

// A view outside a graphics frame counts as active. In a frame, every mode but the design mode
// makes it inactive, and Refresh and OnUpdate then mark content stale without asking for a
// repaint.
bool KcDesignView::IsInactive() const {
  auto* frame = dynamic_cast<KcGraphicsFrame*>(GetParentFrame());
  return frame != nullptr && frame->GetMode() != KcGraphicsFrame::DesignMode;
}

// ---------------------------------------------------------- the level shown

void KcDesignView::SetLevel(KcDrawingLevel* level) {
  // Setting the level already shown changes nothing: the selection, the canvas and the scroll
  // ranges all stay.
  if (level == m_level) return;
  KcDrawing* oldDrawing = GetDrawing();
  KcDrawing* newDrawing = level != nullptr ? level->GetDrawing() : nullptr;
  // Drawings are compared, not levels. Moving between two levels of one drawing keeps the undo
  // target, the axes and the scroll ranges, and leaves the canvas cleared with its content marked
  // invalid; only another drawing is populated at once below.
  const bool sceneChanged = newDrawing != oldDrawing;
  if (sceneChanged) {
    SetUndoDrawing(newDrawing);
    SetWindowContextHelpId(newDrawing != nullptr && newDrawing->IsInDataTemplate() ? kTemplateHelpId : kSceneHelpId);
    // Must run before m_level changes: it writes to GetDrawing(), which is still the drawing being
    // left.
    StoreScrollRanges();
  }
  // The selected nodes and the canvas objects belong to the old level, so both go before the
  // reference to that level is released.
  EmptySelection();
  InvalidateContent();
  ClearCanvas();
  if (level != nullptr) level->AddRef();
  if (m_level != nullptr) m_level->Release();
  m_level = level;
  if (sceneChanged && m_pCanvas != nullptr) {
    RevalidateAxes();
    if (m_level != nullptr) {
      // The ranges start as wide as the visible area but centred on the origin. An area from 2 to
      // 12 across has a half width of 5 and gives -5 to 5.
      const KcWBox area = m_pCanvas->GetKorscopeArea();
      double halfWidth = (area.right() - area.left()) / 2;
      double halfHeight = (area.top() - area.bottom()) / 2;
      KcWRange horizontal(-halfWidth, halfWidth);
      KcWRange vertical(-halfHeight, halfHeight);
      m_pCanvas->reset(&horizontal, &vertical);
      UpdateViewerState(true);
      PopulateCanvas();
      SetValidContent(true);
      if (newDrawing->HasScrollRanges()) {
        const KcWRange storedH = newDrawing->GetHorzScrollRange();
        const KcWRange storedV = newDrawing->GetVertScrollRange();
        // Takes the furthest stored bound on either side, so the range stays symmetric and no
        // narrower than the visible area. With a half width of 5 and a stored range of -8 to 3 the
        // maximum of 5, 3 and 8 gives -8 to 8.
        halfWidth = std::max({halfWidth, std::fabs(storedH.get_upper_bound()), std::fabs(storedH.get_lower_bound())});
        halfHeight = std::max({halfHeight, std::fabs(storedV.get_upper_bound()), std::fabs(storedV.get_lower_bound())});
        horizontal = KcWRange(-halfWidth, halfWidth);
        vertical = KcWRange(-halfHeight, halfHeight);
        m_pCanvas->reset(&horizontal, &vertical);
      } else {
        // A drawing without stored ranges takes those the canvas has after it was populated.
        StoreScrollRanges();
      }
      UpdateScrollBars();
    }
  }
  // Only the view the model regards as current may change the model's context; a level set in a
  // background view leaves it alone.
  if (KcDrawingModel* model = GetDrawingModel(); model->GetCurrentView() == this)
    model->UpdateCurrentContext(this, m_level);
  if (GetSafeHwnd() != nullptr) Invalidate(TRUE);
}

void KcDesignView::StoreScrollRanges() {
  KcDrawing* drawing = GetDrawing();
  // Without a drawing or a canvas there is nothing to store, which is the case when SetLevel shows
  // its first level.
  if (drawing == nullptr || m_pCanvas == nullptr) return;
  KcWRange horizontal;
  KcWRange vertical;
  m_pCanvas->GetHScrollRange(horizontal);
  m_pCanvas->GetVScrollRange(vertical);
  drawing->SetHorzScrollRange(horizontal);
  drawing->SetVertScrollRange(vertical);
  drawing->SetScrollRangesValid(true);
}

// Gives MFC the scroll bar controls set through SetScrollBarCtrl in place of the window's own
// bars. The handle is tested because its window may have been destroyed since. FromHandlePermanent
// finds only a wrapper that was attached to the window, so a live window without a CScrollBar
// wrapper yields null and does not fall back to the base class.
CScrollBar* KcDesignView::GetScrollBarCtrl(int nBar) const {
  if (nBar == SB_HORZ || nBar == SB_VERT) {
    HWND window = m_scrollBars[nBar == SB_HORZ ? 0 : 1];
    if (window != nullptr && ::IsWindow(window)) return dynamic_cast<CScrollBar*>(CWnd::FromHandlePermanent(window));
  }
  return KcDrawingView::GetScrollBarCtrl(nBar);
}

void KcDesignView::SetScrollBarCtrl(int nBar, HWND window) {
  if (nBar != SB_HORZ && nBar != SB_VERT) return;
  HWND& slot = m_scrollBars[nBar == SB_HORZ ? 0 : 1];
  if (slot == window) return;
  slot = window;
  // The newly set bar knows nothing of the canvas yet, so its range and position are worked out at
  // once.
  if (m_pCanvas != nullptr) m_pCanvas->CalcScrollBar(nBar);
}

// ----------------------------------------------------------------- the axes

void KcDesignView::SetAxis(KcDrawingNode*& slot, KcDrawingNode* axis) {
  // The new axis is referenced before the old one is released, so that passing the axis already in
  // the slot cannot drop its last reference. It changes the slot only; invalidating the content
  // and the selection is left to the caller.
  if (axis != nullptr) axis->AddRef();
  if (slot != nullptr) slot->Release();
  slot = axis;
}

void KcDesignView::SetXAxis(KcDrawingNode* axis) {
  if (axis == m_xAxis) return;
  SetAxis(m_xAxis, axis);
  // The scene object is built from the axis names, so another axis makes the whole content stale,
  // and the selected nodes may not be on the new axis.
  InvalidateContent();
  EmptySelection();
  if (GetSafeHwnd() != nullptr) Invalidate(TRUE);
}

void KcDesignView::SetYAxis(KcDrawingNode* axis) {
  if (axis == m_yAxis) return;
  SetAxis(m_yAxis, axis);
  InvalidateContent();
  EmptySelection();
  if (GetSafeHwnd() != nullptr) Invalidate(TRUE);
}

// Switches both axes to those the node is drawn on. When the level finds none it returns false and
// the axes stay as they were.
bool KcDesignView::SelectAxesOf(KcDrawingNode* node) {
  KcDrawingNode* xAxis = nullptr;
  KcDrawingNode* yAxis = nullptr;
  if (m_level == nullptr || node == nullptr || !m_level->GetNodeAxes(node, &xAxis, &yAxis)) return false;
  SetXAxis(xAxis);
  SetYAxis(yAxis);
  return true;
}

// Releases axes that are not in the current graph, then picks new ones if both slots are empty.
// The list of axes stays empty outside a data template, so an ordinary scene ends with no axes. It
// sets the slots directly, so both callers invalidate the content and empty the selection
// themselves.
void KcDesignView::RevalidateAxes() {
  KcDrawingNodeDLP axes;
  KcDrawing* drawing = GetDrawing();
  if (drawing != nullptr && drawing->IsInDataTemplate())
    if (auto* graph = dynamic_cast<KcGraphNode*>(drawing->GetParentDataSetGraph())) graph->GetAxisNodes(&axes);
  if (m_xAxis != nullptr && axes.Find(m_xAxis) == nullptr) SetAxis(m_xAxis, nullptr);
  if (m_yAxis != nullptr && axes.Find(m_yAxis) == nullptr) SetAxis(m_yAxis, nullptr);
  // One surviving axis is enough to stop here: the other slot then stays empty and is not filled
  // with a guess.
  if (axes.IsEmpty() || m_xAxis != nullptr || m_yAxis != nullptr) return;
  // Fills each slot with the first axis of its direction and ignores later ones. Offered Y1, X1
  // and X2 in that order, the view ends with X1 and Y1.
  const auto offer = [&](KcDrawingNode* node) {
    auto* axis = dynamic_cast<KcGraphAxis*>(node);
    if (axis == nullptr) return;
    if (axis->IsYAxis() == 0) {
      if (m_xAxis == nullptr) SetAxis(m_xAxis, node);
    } else if (m_yAxis == nullptr) {
      SetAxis(m_yAxis, node);
    }
  };
  // An axis pair the level already uses is preferred to the graph's own order, so that the view
  // opens on axes that have nodes. The first entry with axes decides, and its names that are no
  // longer in the graph are skipped.
  KcAxisLocatorMap* entry = nullptr;
  if (m_level != nullptr)
    for (POSITION position = m_level->GetAxisMap().GetHeadPosition(); position != nullptr && entry == nullptr;) {
      KcAxisLocatorMap* candidate = m_level->GetAxisMap().GetNext(position);
      if (candidate->HasAxes()) entry = candidate;
    }
  if (entry != nullptr) {
    for (POSITION position = entry->m_axisNames.GetHeadPosition(); position != nullptr;)
      if (KcDrawingNode* node = axes.FindByName(*entry->m_axisNames.GetNext(position), false)) offer(node);
  } else {
    for (POSITION position = axes.GetHeadPosition(); position != nullptr;) offer(axes.GetNext(position));
  }
}

// ------------------------------------------------------------ the selection

void KcDesignView::EmptySelection() {
  // Changes the lists only and draws nothing. A caller that needs the old figures off the screen
  // must erase them before this, while the grips still exist, or invalidate the window.
  m_grips.RemoveAll();
  m_selection.RemoveAll();
  OnSelectionListChanged();
}

void KcDesignView::OnSelectionListChanged() {
  // The selection node holds the list itself; its common properties are
  // computed again from the new entries when next asked for.
  if (m_selectionNode != nullptr && m_selectionNode->GetSelection() == &m_selection)
    m_selectionNode->OnSelectionChanged();
}

void KcDesignView::SetSelection(const KcDrawingNodeDLP* nodes, bool updateInspector) {
  // Anything but the edited text alone ends its in-place editing.
  if (IsEditingInPlace() && (nodes == nullptr || nodes->GetCount() != 1 ||
                             nodes->GetHead() != static_cast<KcDrawingNode*>(m_textEdit->GetNode())))
    EndInPlaceEdit();
  // Without a window the selection still changes and the inspector is still told; only the drawing
  // is left out.
  const bool onScreen = GetSafeHwnd() != nullptr;
  std::unique_ptr<CClientDC> dc;
  if (onScreen) dc = std::make_unique<CClientDC>(this);
  if (dc != nullptr && m_gripsOnScreen) {
    // Drawing the same inverting figures again erases them.
    DrawSelectionAndGrips(dc.get());
  } else {
    // No figures are known to be on the screen, so the view is drawn with an empty selection
    // first. The inverting draw further down then starts from a picture without figures.
    EmptySelection();
    if (dc != nullptr) OnBufferedDraw();
  }
  // The list passed in must not be m_selection itself, which is emptied here before the nodes are
  // copied.
  EmptySelection();
  if (nodes != nullptr)
    for (POSITION position = nodes->GetHeadPosition(); position != nullptr;) m_selection.AddTail(nodes->GetNext(position));
  OnSelectionListChanged();
  ++m_selectionCounter;
  // The grips follow from the new list, so they are made after it is filled and before the figures
  // are drawn.
  RebuildGrips();
  if (dc != nullptr) {
    DrawSelectionAndGrips(dc.get());
    m_gripsOnScreen = true;
  }
  if (updateInspector) {
    // The object inspector shows what it is given through the project's
    // broadcast; several nodes show as the "(Selection)" pseudo-object.
    KcProjectDoc* document = GetProjectDoc();
    // Stays null when there is nothing new to show, and then no hint is sent. One node is shown
    // itself, three nodes as the pseudo-object, and an empty list as the drawing unless it is in a
    // data template. A null list clears the selection and leaves the inspector as it is.
    KcPropertyBag* shown = nullptr;
    if (m_selection.GetCount() == 1) {
      shown = m_selection.GetHead();
    } else if (m_selection.GetCount() > 1) {
      // Several nodes show as one pseudo-object of their common properties.
      if (m_selectionNode == nullptr) {
        // Made at the first multiple selection and used again for later ones. It is given the
        // address of m_selection, not a copy, which is why each change of that list has to be
        // reported through OnSelectionListChanged.
        m_selectionNode = new KcSelectionNode;
        m_selectionNode->SetDefaultName("(Selection)");
      }
      m_selectionNode->SetDocument(document);
      m_selectionNode->SetSelection(&m_selection);
      shown = m_selectionNode;
    } else if (m_selection.IsEmpty() && nodes != nullptr && GetDrawing() != nullptr && !GetDrawing()->IsInDataTemplate())
      shown = GetDrawing();
    if (document != nullptr && shown != nullptr) {
      KcHintObjectSelChange hint(shown);
      document->UpdateAllViewsAndFrames(this, HintInspectorObjectChanged, &hint);
    }
  }
}

void KcDesignView::RebuildGrips() {
  m_grips.RemoveAll();
  // The grip view is tied to one canvas, so it is made again when the canvas has been replaced and
  // otherwise kept.
  if (m_pCanvas != nullptr && (m_gripView == nullptr || !m_gripView->IsOver(m_pCanvas)))
    m_gripView = std::make_unique<KcCanvasGripView>(m_pCanvas);
  if (m_sceneObject != nullptr && m_gripView != nullptr)
    for (POSITION position = m_selection.GetHeadPosition(); position != nullptr;) {
      KcDrawingNode* node = m_selection.GetNext(position);
      KcGlyph* glyph = FindNodeGlyph(node);
      // A node that has no glyph in the scene object, or a hidden one, stays selected but gets no
      // grips.
      if (glyph != nullptr && glyph->Visible()) node->CreateGrips(m_gripView.get(), &m_grips, glyph);
    }
  m_gripsElevation = GetCurrentElevation();
  // Set even when no grip was made: it says that the grips match the selection, not that there are
  // some.
  m_gripsValid = true;
}

// The object that commands act on. One selected node is its own answer and several give null, so
// commands for a single object are disabled then, even though the inspector shows a pseudo-object.
// With nothing selected it is the drawing, or the parent data set when the drawing is in a data
// template.
KcPropertyBag* KcDesignView::GetCurrentObject() const {
  if (m_selection.GetCount() == 1) return m_selection.GetHead();
  if (!m_selection.IsEmpty()) return nullptr;
  KcDrawing* drawing = GetDrawing();
  if (drawing != nullptr && drawing->IsInDataTemplate()) return drawing->GetParentDataSet();
  return drawing;
}

KcGlyph* KcDesignView::FindNodeGlyph(KcDrawingNode* node) const {
  if (node == nullptr || m_sceneObject == nullptr) return nullptr;
  // The index is valid for the present scene object only; InvalidateContent, ReleaseSceneObject
  // and PopulateCanvas clear it, since its glyphs go away with that object.
  return m_glyphIndex.Find(m_sceneObject, node->GetObjectName());
}

KcDrawingNode* KcDesignView::FindGlyphNode(const KcGlyph* glyph) const {
  if (glyph == nullptr || m_level == nullptr) return nullptr;
  // The way back from FindNodeGlyph: the glyph carries the object name of its node, and that name
  // is looked up in the level.
  return KcShapeLookup::Find(m_level, glyph->GetGlyphName());
}

KcDrawingNode* KcDesignView::FindNodeByName(const KcPropertyBag* item) const {
  if (item == nullptr || m_level == nullptr) return nullptr;
  // An item's name has to be turned into an object name first, the form in which the lookup
  // compares.
  return KcShapeLookup::Find(m_level, MakeObjectName(item->GetName()));
}

// Returns how many selected nodes have a graphic object in the scene, which can be fewer than are
// selected. The list may be null when only the count is wanted.
int KcDesignView::CollectSelectedGlyphs(TRefPtrList<KcGlyph>* glyphs) const {
  if (m_sceneObject == nullptr) return 0;
  int count = 0;
  for (POSITION position = m_selection.GetHeadPosition(); position != nullptr;) {
    KcGlyph* glyph = FindNodeGlyph(m_selection.GetNext(position));
    // The cast also gives null for a null glyph, so a node without one is skipped by the same
    // test.
    if (dynamic_cast<KcGraphicObj*>(glyph) == nullptr) continue;
    ++count;
    if (glyphs != nullptr) glyphs->AddTail(glyph);
  }
  return count;
}

int KcDesignView::GetContextMenuId(const CPoint&) const {
  if (m_selection.GetCount() >= 2) {
    // Cells of one table share their menu; any other mix gets the
    // arranging menu.
    KcGroupNode* table = nullptr;
    // Holds until the first node that breaks the rule, which also ends the loop. Two cells of
    // table A followed by a cell of table B fail at the third node and get the menu for several
    // nodes.
    bool cellsOfOneTable = true;
    for (POSITION position = m_selection.GetHeadPosition(); position != nullptr && cellsOfOneTable;) {
      KcDrawingNode* node = m_selection.GetNext(position);
      // A text in a special cell stands for its cell.
      if (auto* text = dynamic_cast<KcTextNode*>(node); text != nullptr && text->IsInSpecialTableCell())
        node = node->GetParent();
      // The first cell has no table to compare with and only sets it; each later cell must have
      // that same parent.
      cellsOfOneTable = dynamic_cast<KcTableCellNode*>(node) != nullptr && (table == nullptr || node->GetParent() == table);
      table = node->GetParent();
    }
    return cellsOfOneTable ? IDR_TABLE_CELLS_MENU : IDR_MULTIPLE_NODES_MENU;
  }
  KcPropertyBag* current = GetCurrentObject();
  if (current == nullptr) return 0;
  // The first matching test decides the menu, so the order matters for a class derived from one
  // tested earlier. Whatever matches none of them gets the general node menu.
  if (dynamic_cast<KcDrawing*>(current) != nullptr) return IDR_SCENE_MENU;
  if (dynamic_cast<KcGraphNode*>(current) != nullptr || dynamic_cast<KcDataFormNode*>(current) != nullptr)
    return IDR_GRAPH_NODE_MENU;
  if (dynamic_cast<KcDataNode*>(current) != nullptr) return IDR_DATA_NODE_MENU;
  if (dynamic_cast<KcWormholeNode*>(current) != nullptr) return IDR_WORMHOLE_NODE_MENU;
  if (dynamic_cast<KcTableCellNode*>(current) != nullptr) return IDR_TABLE_CELLS_MENU;
  if (auto* text = dynamic_cast<KcTextNode*>(current); text != nullptr && text->IsInSpecialTableCell())
    return IDR_TABLE_CELLS_MENU;
  return IDR_NODE_MENU;
}

void KcDesignView::OnSelectAll() {
  KcDrawingNodeDLP nodes;
  // Nodes are asked for by the axes in use, so select all follows the pair of axes the view is
  // showing and not simply the whole level.
  if (m_level != nullptr) m_level->GetNodesOfAxes(m_xAxis, m_yAxis, &nodes);
  // The object inspector shows what is selected ("(Selection)" for several
  // nodes), so that what is set there reaches every selected node.
  SetSelection(&nodes, true);
}

void KcDesignView::OnUpdateAlwaysEnabled(CCmdUI* pCmdUI) { pCmdUI->Enable(TRUE); }

void KcDesignView::OnUpdateHasCurrentObject(CCmdUI* pCmdUI) { pCmdUI->Enable(GetCurrentObject() != nullptr); }

void KcDesignView::OnFind() {
  KcPropertyBag* object = GetCurrentObject();
  KcProjectDoc* document = GetProjectDoc();
  if (object == nullptr || document == nullptr) return;
  // The hint lives on the stack, so whoever receives it must take what it needs before the
  // broadcast returns.
  KcHintObjectSelChange hint(object);
  document->UpdateAllViewsAndFrames(this, HintShowInWorldTree, &hint);
}

// The current object: a copy joins the custom palette. One selected shape
// of a kind some palette factory makes: it becomes that factory's template.
void KcDesignView::OnUpdateAddToCustomPalette(CCmdUI* pCmdUI) {
  KcCustomPalette* palette = GetStudioCustomPalette();
  pCmdUI->Enable(palette != nullptr && palette->CanAddNode(dynamic_cast<KcDrawingNode*>(GetCurrentObject())));
}

void KcDesignView::OnAddToCustomPalette() {
  auto* node = dynamic_cast<KcDrawingNode*>(GetCurrentObject());
  // Asks again what the update handler asked, because a command can arrive without that handler
  // having just run.
  if (KcCustomPalette* palette = GetStudioCustomPalette(); palette != nullptr && palette->CanAddNode(node))
    palette->AddNode(node, true);
}

void KcDesignView::OnUpdateSetAsDefault(CCmdUI* pCmdUI) {
  // The cast leaves null for a node that is not a shape, and a selection of none or several gives
  // null as well; each case disables the command.
  auto* shape = m_selection.GetCount() == 1 ? dynamic_cast<KcShapeNode*>(m_selection.GetHead()) : nullptr;
  pCmdUI->Enable(shape != nullptr && GetDrawingModel()->FindFactory(shape->GetDefaultNameId()) != nullptr);
}

void KcDesignView::OnSetAsDefault() {
  if (m_selection.GetCount() == 1) MakeNodeTheFactoryTemplate(dynamic_cast<KcShapeNode*>(m_selection.GetHead()));
}

void KcDesignView::OnProperties() {
  KcPropertyBag* object = GetCurrentObject();
  if (object == nullptr) return;
  // The bar is shown before the hint is sent, and also when there is no document to send it.
  if (KcMainFrame* main = GetStudioMainFrame()) main->ShowBar(ID_OBJECT_INSPECTOR_BAR, true);
  if (KcProjectDoc* document = GetProjectDoc()) {
    KcHintObjectSelChange hint(object);
    document->UpdateAllViewsAndFrames(this, HintInspectorObjectChanged, &hint);
  }
}

// ------------------------------------------------- levels and viewpoints

void KcDesignView::OnInsertLevel() {
  KcDrawing* drawing = GetDrawing();
  KcProjectDoc* document = GetProjectDoc();
  if (drawing != nullptr && document != nullptr) document->InsertLOD(drawing, true);
}

// --------------------------------------------------------------- the canvas

void KcDesignView::ReleaseSceneObject() {
  // Cleared even when there is no scene object, and before one is released, because the index
  // leads to glyphs inside it.
  m_glyphIndex.Clear();
  if (m_sceneObject == nullptr) return;
  // The canvas must let go of the object before the view releases its reference. Setting the
  // pointer to null afterwards makes a second call do nothing, which matters because
  // PopulateCanvas and the destructor both call this.
  if (m_pCanvas != nullptr) m_pCanvas->RemoveObj(m_sceneObject);
  m_sceneObject->ClearDisplayObjects();
  m_sceneObject->Release();
  m_sceneObject = nullptr;
}

void KcDesignView::InvalidateContent() {
  // Grips and index are both derived from the content. OnUpdate later reads this flag to learn
  // whether the known grips are the ones on the screen.
  m_gripsValid = false;
  m_glyphIndex.Clear();
  KcDrawingView::InvalidateContent();
}

void KcDesignView::RefreshCanvas() {
  KcDrawingView::RefreshCanvas();
  // The base class has drawn the canvas without the selection figures, so the next SetSelection
  // must not try to erase them by inverting.
  m_gripsOnScreen = false;
}

void KcDesignView::OnPaint() {
  KcDrawingView::OnPaint();
  // After a paint the figures are taken to be on the screen, so the next SetSelection erases them
  // by drawing them once more.
  m_gripsOnScreen = true;
}

// Builds the scene object anew and returns false if there is no drawing, canvas, object or
// context. It does not mark the content valid; callers do that themselves.
bool KcDesignView::PopulateCanvas() {
  ReleaseSceneObject();
  ++m_populateCount;
  KcDrawing* drawing = GetDrawing();
  if (drawing == nullptr || m_pCanvas == nullptr) return false;
  CStringArray axisNames;
  if (m_xAxis != nullptr) axisNames.Add(m_xAxis->GetName());
  if (m_yAxis != nullptr) axisNames.Add(m_yAxis->GetName());
  // A null list stands for no axis in use. The view owns the reference it gets here and gives it
  // up in ReleaseSceneObject, also when a later step fails.
  m_sceneObject = drawing->CreateDesignSceneObj(m_pCanvas, m_level, axisNames.IsEmpty() ? nullptr : &axisNames);
  if (m_sceneObject == nullptr) return false;
  std::unique_ptr<KcAxlContext> context(CreateAxlContext(m_pCanvas));
  if (context == nullptr) return false;
  auto* parameters = new KcParameterSet(m_sceneObject->GetName(), KcIdentifierSet::SceneParameters,
                                        m_sceneObject->GetLocalVariables());
  context->PushIdentifierSet(parameters);
  // The context keeps the pushed set for the calls below, so only the reference from creating it
  // is given up here.
  parameters->Release();
  // The order counts: the scene's variables are in scope before initialising, and initialising
  // comes before the drawing is created. The context learns of the scene object between the two.
  m_sceneObject->InitDrawing(context.get());
  context->SetSceneObj(m_sceneObject);
  m_sceneObject->CreateDrawing(context.get());
  m_pCanvas->AccommodateObj(m_sceneObject);
  // Nothing found while the scene was being built stays indexed.
  m_glyphIndex.Clear();
  return true;
}

void KcDesignView::RefreshContent() {
  InvalidateContent();
  ClearCanvas();
  PopulateCanvas();
  SetValidContent(true);
  // Posted rather than sent, so that the redraw runs from the message loop after this call and its
  // callers have returned.
  if (GetSafeHwnd() != nullptr) PostMessage(WM_REFRESH_DELAYED, 0, 0);
}

// The lazy counterpart of RefreshContent: it marks the content stale and asks for a repaint but
// builds nothing itself, so several hints in a row cost little.
void KcDesignView::Refresh() {
  InvalidateContent();
  if (!IsInactive() && GetSafeHwnd() != nullptr) Invalidate(TRUE);
}

KcDrawing* KcDesignView::MakeWormholePlaceholder(const CString& sceneName, double zoom) {
  // Divides by the zoom so that the text comes out at size 10 whatever the wormhole's scale. At
  // zoom 0.5 the size is 20, and 20 times 0.5 is 10. A zoom of zero or less falls back to plain
  // 10, which also avoids dividing by zero.
  const double fontSize = zoom > 0.0 ? 10.0 / zoom : 10.0;
  auto* placeholder = new KcDrawing(sceneName);
  auto* text = new KcTextNode;
  text->SetTextValue("(" + sceneName + ")");
  text->SetFontSize(fontSize);
  text->SetBorderFillFlag(false);
  text->SetBorderPenWidth(5);
  // Anchored at its centre, its box fitted to the text.
  text->SetNumberProperty(5, 4);
  text->SetBooleanProperty(8, true);
  text->SetBooleanProperty(9, true);
  placeholder->GetLevelAt(0)->AddNode(text);
  // The level holds the text from here on, so the creating reference is dropped. The placeholder
  // itself goes back with its reference, which the caller must release.
  text->Release();
  return placeholder;
}

// Answers a wormhole's request during the call itself, with a scene that shows only the wanted
// scene's name in brackets. The placeholder drawing is compiled into two methods and a scene is
// made from them. The result is false even when the placeholder has been handed over.
bool KcDesignView::RequestWormholeScene(const CString& sceneName, KcWormholeObj* wormhole, DWORD requestKey) {
  if (wormhole == nullptr) return false;
  KcDrawing* placeholder = MakeWormholePlaceholder(sceneName, wormhole->GetZoomFactor());
  KcCGMethod* init = placeholder->CompileProperties(0);
  KcCGMethod* create = placeholder->Compile(0, nullptr, placeholder->GetLevelAt(0));
  // The drawing is needed only for compiling; the two methods are held by references of their own.
  placeholder->Release();
  if (init != nullptr && create != nullptr) {
    auto* scene = new KcScene(sceneName, true, init, create, nullptr, nullptr, nullptr);
    KcWormholeWnd* window = wormhole->GetWormholeWnd();
    KcGraphicCanvas* canvas = window != nullptr ? window->GetCanvas() : nullptr;
    // The object has to be made for the wormhole's own canvas, so a wormhole without a window or a
    // canvas is told that the scene is unavailable.
    KcSceneObj* object = canvas != nullptr ? scene->CreateSceneObj(canvas) : nullptr;
    if (object != nullptr) {
      wormhole->OnSceneAvailable(object, static_cast<int>(requestKey));
      object->Release();
    } else {
      wormhole->OnSceneUnAvailable(static_cast<int>(requestKey), CString());
    }
    scene->Release();
  }
  // Released one by one, because one of them may have been compiled when the other was not.
  if (init != nullptr) init->Release();
  if (create != nullptr) create->Release();
  return false;
}

// ------------------------------------------------------------ update hints

void KcDesignView::OnUpdate(CView*, LPARAM lHint, CObject* pHint) {
  // Every hint is ignored while no level is shown. Below, a hint object of an unexpected class
  // casts to null and is ignored as well.
  if (m_level == nullptr) return;
  switch (lHint) {
    case HintCodeChanged: {
      auto* hint = dynamic_cast<KcHintCodeChange*>(pHint);
      if (hint == nullptr) return;
      // An edit of the level's nodes names the level alone, and may list
      // the nodes whose properties it changed.
      if (hint->GetObject() == nullptr) {
        if (hint->GetContainer() != m_level) return;
        // Rebuilding just the listed nodes keeps the rest of the scene object. Without a list, or
        // when that rebuild reports failure, the whole content is refreshed.
        if (hint->GetNodes() != nullptr && RebuildNodeObjects(*hint->GetNodes())) {
          if (!IsInactive() && GetSafeHwnd() != nullptr) Invalidate(TRUE);
        } else {
          Refresh();
        }
        return;
      }
      KcPropertyBag* object = hint->GetObject();
      auto* node = dynamic_cast<KcDrawingNode*>(object);
      // An edit of some other object counts only if it is this level or a node in it.
      if (object != m_level && (node == nullptr || !m_level->ContainsNode(node))) return;
      Refresh();
      return;
    }
    case HintShapesInsertedDeleted: {
      auto* hint = dynamic_cast<KcHintInsAxlShape*>(pHint);
      if (hint == nullptr) return;
      if (hint->GetLevel() == m_level) {
        // Where the selection shows now: the inserted nodes take its place.
        // (Grips not rebuilt since the last change may not be the ones shown.)
        const bool selectionShown = m_gripsValid;
        // Measured before the selection is emptied, since afterwards nothing tells where the old
        // figures were.
        const CRect unselected = SelectionScreenArea();
        EmptySelection();
        // Plain shapes inserted or deleted change their own objects only.
        KcDrawingNodeDLP inserted;
        KcDrawingNodeDLP deleted;
        for (POSITION position = hint->GetInserted().GetHeadPosition(); position != nullptr;)
          inserted.AddTail(hint->GetInserted().GetNext(position));
        for (POSITION position = hint->GetDeleted().GetHeadPosition(); position != nullptr;)
          deleted.AddTail(hint->GetDeleted().GetNext(position));
        CRect made;
        // Gives the area of the new objects in made and returns false when the change cannot be
        // confined to them, in which case everything is refreshed below.
        const bool inPlace = AddOrRemoveNodeObjects(inserted, deleted, &made);
        // The list is filled directly and not through SetSelection, so nothing is drawn and no
        // inspector hint is sent here. After a plain deletion the selection stays empty.
        for (POSITION position = inserted.GetHeadPosition(); position != nullptr;)
          m_selection.AddTail(inserted.GetNext(position));
        OnSelectionListChanged();
        ++m_selectionCounter;
        if (!inPlace) {
          Refresh();
        } else if (!IsInactive() && GetSafeHwnd() != nullptr) {
          // An insertion draws again only the new objects and the old
          // selection; a deletion, or a scroll range that grew, the whole
          // window.
          if (made.IsRectEmpty() || !selectionShown) {
            Invalidate(TRUE);
          } else {
            // Two separate areas are invalidated: one for the new objects, one to remove the
            // figures of the old selection.
            InvalidateRect(&made, TRUE);
            if (!unselected.IsRectEmpty()) InvalidateRect(&unselected, TRUE);
          }
        }
        return;
      }
      // The change was made in another level, yet it may have deleted an axis this view uses,
      // because the axes come from the graph and not from the level shown.
      bool axisDeleted = false;
      for (POSITION position = hint->GetDeleted().GetHeadPosition(); position != nullptr;) {
        KcDrawingNode* node = hint->GetDeleted().GetNext(position);
        if (node == m_xAxis || node == m_yAxis) axisDeleted = true;
      }
      if (axisDeleted) {
        // The deleted axes have to be let go before the content is built again, since
        // PopulateCanvas passes their names on. The selection is emptied because its nodes may lie
        // on those axes.
        InvalidateContent();
        RevalidateAxes();
        EmptySelection();
        ClearCanvas();
        if (!IsInactive() && GetSafeHwnd() != nullptr) Invalidate(TRUE);
      } else if (hint->GetLevel() != nullptr && m_level->ContainsLevel(hint->GetLevel())) {
        Refresh();
      }
      return;
    }
    case HintNodesReordered: {
      auto* hint = dynamic_cast<KcHintReorderNodes*>(pHint);
      if (hint != nullptr && hint->GetLevel() == m_level) Refresh();
      return;
    }
    case HintLevelDeleting: {
      auto* hint = dynamic_cast<KcHintPreDeleteLayout*>(pHint);
      auto* container = dynamic_cast<KcDesignViewContainer*>(GetParent());
      // The container is asked to select the replacement, so that this view no longer shows the
      // level when it is deleted.
      if (hint != nullptr && hint->GetLevel() == m_level && container != nullptr)
        container->OnTabSelected(hint->GetReplacement());
      return;
    }
    case HintStockDataInsertedDeleted:
    case HintStockDataEdited:
      // These hints are not examined for which data changed, so each of them refreshes the view.
      Refresh();
      return;
    case HintLevelExtentChanged: {
      auto* hint = dynamic_cast<KcHintLayoutExtentChange*>(pHint);
      if (hint == nullptr || hint->GetLevel() != m_level || m_pCanvas == nullptr) return;
      // The stored ranges, widened to the visible area.
      const KcWBox area = m_pCanvas->GetKorscopeArea();
      const KcWRange& horizontal = m_level->GetHorzScrollRange();
      const KcWRange& vertical = m_level->GetVertScrollRange();
      // Each bound takes the further of the stored and the visible one. Stored -3 to 3 with -5 to
      // 2 in view gives -5 to 3, so nothing now on the screen falls outside the range. World
      // coordinates grow upwards, hence bottom is the lower bound below.
      m_pCanvas->SetHScrollRange(KcWRange(std::min(horizontal.get_lower_bound(), area.left()),
                                          std::max(horizontal.get_upper_bound(), area.right())));
      m_pCanvas->SetVScrollRange(KcWRange(std::min(vertical.get_lower_bound(), area.bottom()),
                                          std::max(vertical.get_upper_bound(), area.top())));
      return;
    }
    case HintPageSetupChanged:
      if (m_showPageBreaks) {
        // Turning the page breaks off and on again makes them anew from the changed page setup.
        ShowPageBreaks(false);
        ShowPageBreaks(true);
        if (GetSafeHwnd() != nullptr) Invalidate(TRUE);
      }
      return;
    case HintRunModeEntered:
      // Only marked stale, with no repaint asked for here.
      InvalidateContent();
      return;
    case HintParametersInserted: {
      // A new parameter of this scene shows the frame's variables bar when
      // the designer keeps it shown.
      auto* hint = dynamic_cast<KcHintInsAxlParameter*>(pHint);
      auto* frame = dynamic_cast<KcGraphicsFrame*>(GetParentFrame());
      KcParameterBar* bar = frame != nullptr ? frame->GetParameterBar() : nullptr;
      if (hint == nullptr || hint->GetDrawing() == nullptr || hint->GetDrawing() != GetDrawing() || bar == nullptr)
        return;
      // Shown only when the bar's kept state says visible while its window is hidden; a bar the
      // designer has closed stays closed.
      if (bar->GetVisibleState() && (bar->GetStyle() & WS_VISIBLE) == 0) frame->ShowControlBar(bar, TRUE, FALSE);
      return;
    }
    default:
      return;
  }
}

void KcDesignView::OnActivateView(BOOL bActivate, CView* pActivateView, CView* pDeactiveView) {
  // In-place editing ends first, before the view changes its active state and before the base
  // class passes the activation on.
  if (!bActivate) EndInPlaceEdit();
  if (bActivate) {
    GetDrawingModel()->UpdateCurrentContext(this, m_level);
    // The view takes the focus below: no box of the format bar keeps it.
    m_formatBarHasFocus = false;
    // Activation can be reported again for a view that is already active, so the canvas is redrawn
    // only when the state really changes, and only if the window is visible.
    if (!m_active) {
      m_active = true;
      if (IsWindowVisible()) KcDrawingView::RefreshCanvas();
    }
  } else if (m_active) {
    m_active = false;
    if (IsWindowVisible()) KcDrawingView::RefreshCanvas();
  }
  KcDrawingView::OnActivateView(bActivate, pActivateView, pDeactiveView);
  // Focus is taken only when it is elsewhere, which spares a needless round of focus messages.
  if (bActivate && ::GetFocus() != m_hWnd) SetFocus();
}
