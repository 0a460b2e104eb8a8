/*
 * Shows the project's structure as a chart on a canvas and turns menu commands on the selected
 * items into project document operations. PopulateCanvas builds the KcNavTree, puts it on the
 * canvas and then creates the KcNavTool that works on it; ReleaseTree undoes this in the opposite
 * direction and may be called repeatedly. Most commands work on a single selected item and have an
 * update handler that applies a matching test, while copy, cut and automatic positioning accept
 * several. Model changes come back through OnUpdate, which adjusts the existing tree where the
 * hint gives enough detail and otherwise builds it again.
 */
#include "client/korbench/worldtree/structure_view.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "client/korbench/design/update_hints.h"
#include "client/korbench/nodes/groups/wormhole_node.h"
#include "client/korbench/nodes/drawing_node.h"
#include "client/korbench/scene/drawing.h"
#include "client/korbench/scene/drawing_clipboard.h"
#include "client/korbench/scene/drawing_level.h"
#include "client/korbench/project/project_doc.h"
#include "client/korbench/shell/korbench_app.h"
#include "client/korbench/shell/tree_context_menu.h"
#include "client/korbench/worldtree/nav_chart_listing.h"
#include "client/korbench/worldtree/nav_item_kinds.h"
#include "client/korbench/worldtree/nav_items.h"
#include "client/korbench/worldtree/nav_tree.h"
#include "client/korbench/worldtree/nav_tool.h"
#include "client/korbench/worldtree/nav_tree_cmds.h"
#include "resources/korbenchres/resource.h"
#include "datapak/ref_lock.h"
#include "gpk/canvas/canvas_tool_call.h"
#include "datapak/ui_utilities.h"
#include "gpk/objects/shape_outline.h"
#include "platform/afx/exceptions.h"
#include "resources/sharedres/winext_services.h"
#include "gpk/objects/graphic_obj.h"
#include "gpk/canvas/std_canvas.h"

// MFC creates the view at run time from its class name, which is why the class needs a default
// constructor. The base named here must agree with the one in the message map, or messages would
// skip a class on their way up.
IMPLEMENT_DYNCREATE(KcStructureView, KcCanvasView)

BEGIN_MESSAGE_MAP(KcStructureView, KcCanvasView)
ON_WM_CREATE()
ON_WM_DESTROY()
ON_WM_RBUTTONDOWN()
ON_WM_RBUTTONUP()
ON_WM_CONTEXTMENU()
ON_COMMAND(ID_TREE_OPEN, OnOpen)
ON_UPDATE_COMMAND_UI(ID_TREE_OPEN, OnUpdateOpen)
ON_COMMAND(ID_TREE_OPEN_WORMHOLE, OnOpenDestination)
ON_UPDATE_COMMAND_UI(ID_TREE_OPEN_WORMHOLE, OnUpdateOpenDestination)
ON_COMMAND(ID_TREE_OPEN_QUERY, OnOpenQuery)
ON_UPDATE_COMMAND_UI(ID_TREE_OPEN_QUERY, OnUpdateOpenQuery)
ON_COMMAND(ID_TREE_OPEN_MASTER, OnOpenMainElement)
ON_UPDATE_COMMAND_UI(ID_TREE_OPEN_MASTER, OnUpdateOpenMainElement)
ON_COMMAND(ID_NAV_POSITION_AUTOMATICALLY, OnPositionAutomatically)
ON_UPDATE_COMMAND_UI(ID_NAV_POSITION_AUTOMATICALLY, OnUpdatePositionAutomatically)
ON_COMMAND(ID_TREE_NEW_PARAMETER, OnInsertParameter)
ON_UPDATE_COMMAND_UI(ID_TREE_NEW_PARAMETER, OnUpdateInsertParameter)
ON_COMMAND(ID_EDIT_CLEAR, OnDelete)
ON_UPDATE_COMMAND_UI(ID_EDIT_CLEAR, OnUpdateDelete)
ON_COMMAND(ID_TREE_EDIT_WORMHOLE, OnChangeDestination)
ON_UPDATE_COMMAND_UI(ID_TREE_EDIT_WORMHOLE, OnUpdateChangeDestination)
ON_COMMAND(ID_EDIT_COPY, OnCopy)
ON_UPDATE_COMMAND_UI(ID_EDIT_COPY, OnUpdateCopy)
ON_COMMAND(ID_EDIT_CUT, OnCut)
ON_UPDATE_COMMAND_UI(ID_EDIT_CUT, OnUpdateCopy)
ON_COMMAND(ID_EDIT_PASTE, OnPaste)
ON_UPDATE_COMMAND_UI(ID_EDIT_PASTE, OnUpdatePaste)
ON_COMMAND(ID_SCENE_PAGE_SETUP, OnPageSetup)
END_MESSAGE_MAP()

// --------------------------------------------------------------- the view

KcStructureView::KcStructureView() = default;

// Covers a view whose window was never destroyed through OnDestroy. After a normal close the tree
// and tool are already null and only the hook is cleared again.
KcStructureView::~KcStructureView() { ReleaseTree(); }

// Yields null for a missing document or one of another type, so the command handlers test the
// result before use.
KcProjectDoc* KcStructureView::GetProjectDoc() const { return dynamic_cast<KcProjectDoc*>(m_pDocument); }

void KcStructureView::MakeTool() {
  // The tool needs both tree and canvas and exists at most once, so calling this too early or
  // twice changes nothing.
  if (m_tool != nullptr || m_tree == nullptr || m_pCanvas == nullptr) return;
  m_tool = new KcNavTool(this, m_tree);
  m_tool->OnInitTool();
  m_tool->Attach();
  // The hook gets the tool only after it is initialised and attached, so no hit test reaches a
  // half-prepared tool.
  m_toolHook.SetTool(m_tool);
}

int KcStructureView::OnCreate(LPCREATESTRUCT createStruct) {
  if (KcCanvasView::OnCreate(createStruct) == -1) return -1;
  // Hooking needs an existing window, so it follows the base class's creation. No tool is set at
  // this point; MakeTool supplies it later.
  m_toolHook.HookWindow(this);
  return 0;
}

int KcStructureView::OnToolHitTest(CPoint point, TOOLINFO* info) const {
  const int hit = m_toolHook.OnToolHitTest(point, info);
  // The value -1 means no hit. The chart's own tool tips take precedence and the base class is
  // asked only when they have none.
  return hit != -1 ? hit : KcCanvasView::OnToolHitTest(point, info);
}

void KcStructureView::OnRButtonDown(UINT, CPoint) {
  // Takes the keyboard focus so that the commands of the menu opened on release are routed to this
  // view. The press is not passed on to the base class.
  if (::GetFocus() != GetSafeHwnd()) SetFocus();
}

void KcStructureView::OnRButtonUp(UINT, CPoint point) {
  CPoint screen = point;
  ClientToScreen(&screen);
  // The base handler is not called: Windows' default handling of this message sends
  // WM_CONTEXTMENU, which would open a second menu.
  OnContextMenu(this, screen);
}

void KcStructureView::OnContextMenu(CWnd*, CPoint point) {
  if (m_tree == nullptr) return;
  CPoint client = point;
  ScreenToClient(&client);
  KcNavItem* item = m_tree->ItemAt(client);
  if (item == nullptr) return;
  // A click on an item that is already selected keeps the whole selection, so the menu can act on
  // several items. A click on an unselected item replaces the selection with that item alone.
  if (!item->IsSelected()) {
    m_tree->UnselectAll();
    m_tree->SelectItem(item, false);
  }
  // Read after the selection is settled. With three items selected, a click on one of them opens
  // the shared items menu; a click on a fourth leaves one selected and opens that item's own menu.
  const UINT menu = m_tree->GetSelectionList()->GetCount() > 1 ? korvane::nav::kItemsMenu : item->GetContextMenuId();
  TrackContextMenu(this, menu, point);
}

// Without a tree the loop body never runs.
void KcStructureView::RemoveItemsOf(KcPropertyBag* object) {
  // An item that lets go of the object leaves the tree: walk again.
  for (bool again = m_tree != nullptr; again;) {
    // The work ends after one full walk in which no item answers true. If two separate items let
    // go of the object, that takes three walks: two cut short and one complete.
    again = false;
    for (TTreeItemIter<KcNavItem> it(m_tree->GetRootItem()); !it.IsDone(); it.Next())
      if (it.CurrentItem()->OnObjectRemoved(object)) {
        again = true;
        // The iterator stands on an item that has just left the tree, so it must not be advanced.
        break;
      }
  }
}

KcNavItem* KcStructureView::GetSingleSelectedItem() const {
  // Two or more selected items give null just as an empty selection does, which turns single-item
  // commands off for a multiple selection.
  if (m_tree == nullptr || m_tree->GetSelectionList()->GetCount() != 1) return nullptr;
  return dynamic_cast<KcNavItem*>(m_tree->GetSelectionList()->GetHead());
}

namespace {
namespace structure_view_edit {

// Where a new parameter of the item goes: `global` for the general level,
// else the scene (null when the item takes none).
KcDrawing* ParameterScene(KcNavItem* item, bool& global) {
  // Null alone is ambiguous: with `global` true it stands for the general level, with `global`
  // false it means that no parameter can go here. Callers have to test both.
  global = dynamic_cast<KcNavGlobalsItem*>(item) != nullptr;
  // Data items are refused explicitly, before their drawing is asked for.
  if (global || dynamic_cast<KcNavDataItem*>(item) != nullptr) return nullptr;
  return item != nullptr ? item->GetDrawing() : nullptr;
}

}  // namespace structure_view_edit
}  // namespace

void KcStructureView::OnInsertParameter() {
  bool global = false;
  KcDrawing* scene = structure_view_edit::ParameterScene(GetSingleSelectedItem(), global);
  // For the general level `scene` is null, and that null is what InsertParameter receives.
  if ((global || scene != nullptr) && GetProjectDoc() != nullptr) GetProjectDoc()->InsertParameter(scene, CString(), false);
}

void KcStructureView::OnUpdateInsertParameter(CCmdUI* cmdUI) {
  bool global = false;
  KcDrawing* scene = structure_view_edit::ParameterScene(GetSingleSelectedItem(), global);
  // The same helper and conditions as in OnInsertParameter, so the command is enabled exactly when
  // it would act. A change to one belongs in both.
  cmdUI->Enable(GetProjectDoc() != nullptr && (global || scene != nullptr));
}

void KcStructureView::OnDelete() {
  KcNavItem* item = GetSingleSelectedItem();
  KcProjectDoc* document = GetProjectDoc();
  // The general level cannot be deleted, so it is ruled out before the scene and node cases.
  if (item == nullptr || document == nullptr || dynamic_cast<KcNavGlobalsItem*>(item) != nullptr) return;
  if (auto* scene = dynamic_cast<KcNavSceneItem*>(item)) {
    // Deleting sends an update that can remove this item from the tree, so the drawing is held for
    // the duration of the call.
    TRefLock<KcDrawing> hold(scene->GetDrawing());
    document->DeleteDrawing(scene->GetDrawing());
    return;
  }
  KcDrawingNode* node = item->GetNode();
  KcDrawingLevel* level = node != nullptr ? node->GetLevel() : nullptr;
  // A node that is in no level cannot be deleted through the document, and an item without a node
  // ends here too.
  if (level == nullptr) return;
  TRefLock<KcDrawingNode> hold(node);
  document->DeleteShape(level, node);
}

void KcStructureView::OnUpdateDelete(CCmdUI* cmdUI) {
  KcNavItem* item = GetSingleSelectedItem();
  const bool scene = dynamic_cast<KcNavSceneItem*>(item) != nullptr;
  // Mirrors the level test in OnDelete, so the command stays disabled for a node that stands
  // outside any level.
  const bool node = item != nullptr && item->GetNode() != nullptr && item->GetNode()->GetLevel() != nullptr;
  cmdUI->Enable(GetProjectDoc() != nullptr && (scene || node));
}

namespace {
namespace structure_view_edit {

// The wormhole node of a wormhole item and the level that holds it.
KcWormholeNode* WormholeOf(KcNavItem* item, KcDrawingLevel*& level) {
  // Both the item and its node must be of the wormhole kind; an item of another kind gives null
  // even if its node is a wormhole.
  auto* wormhole = dynamic_cast<KcNavWormholeItem*>(item) != nullptr
                       ? dynamic_cast<KcWormholeNode*>(item->GetNode())
                       : nullptr;
  level = wormhole != nullptr ? wormhole->GetLevel() : nullptr;
  // The two results go together: a returned wormhole comes with a non-null level, and a null
  // return leaves `level` null.
  return level != nullptr ? wormhole : nullptr;
}

}  // namespace structure_view_edit
}  // namespace

void KcStructureView::OnChangeDestination() {
  KcDrawingLevel* level = nullptr;
  KcWormholeNode* wormhole = structure_view_edit::WormholeOf(GetSingleSelectedItem(), level);
  if (wormhole == nullptr || GetProjectDoc() == nullptr) return;
  // Keeps the node alive while the destination is edited, since the change can update the tree and
  // the items that refer to it.
  TRefLock<KcWormholeNode> hold(wormhole);
  GetProjectDoc()->EditWormholeDestination(level, wormhole, nullptr, true);
}

void KcStructureView::OnUpdateChangeDestination(CCmdUI* cmdUI) {
  KcDrawingLevel* level = nullptr;
  // The level is needed only to satisfy the helper's signature; its value is not used.
  cmdUI->Enable(GetProjectDoc() != nullptr &&
                structure_view_edit::WormholeOf(GetSingleSelectedItem(), level) != nullptr);
}

namespace {
namespace structure_view_clipboard {

// What the selection copies: every selected item a scene (the scenes), or
// every one a wormhole or data set of one scene (their nodes); else
// nothing.
struct Copied {
  KcDrawingDLP scenes;
  KcDrawingNodeDLP nodes;
  KcDrawingLevel* level = nullptr;
  bool IsEmpty() const { return scenes.IsEmpty() && nodes.IsEmpty(); }
};

// Fills `copied` and returns true only if there is something to copy. It changes neither tree nor
// model, so the update handler can call it freely.
bool CollectCopied(KcNavTree* tree, Copied& copied) {
  if (tree == nullptr) return false;
  std::vector<KcNavItem*> items;
  for (POSITION position = tree->GetSelectionList()->GetHeadPosition(); position != nullptr;)
    if (auto* item = dynamic_cast<KcNavItem*>(tree->GetSelectionList()->GetNext(position))) items.push_back(item);
  if (items.empty()) return false;
  // The test would be true for an empty list, which is why that case returned just before.
  if (std::all_of(items.begin(), items.end(), [](KcNavItem* item) { return dynamic_cast<KcNavSceneItem*>(item); })) {
    // Several items can show the same scene, so each drawing is added once. An item without a
    // drawing is passed over rather than failing the copy.
    for (KcNavItem* item : items)
      if (item->GetDrawing() != nullptr && copied.scenes.Find(item->GetDrawing()) == nullptr)
        copied.scenes.AddTail(item->GetDrawing());
    return !copied.scenes.IsEmpty();
  }
  KcDrawing* scene = nullptr;
  for (KcNavItem* item : items) {
    KcDrawingNode* node = item->GetNode();
    KcDrawing* owner = nullptr;
    KcDrawingLevel* level = node != nullptr ? node->GetLevel(&owner) : nullptr;
    // One unsuitable item rejects the whole selection: a scene mixed with wormholes, or nodes from
    // two different scenes, copies nothing. The list is emptied so that no partial result remains.
    if (level == nullptr || (scene != nullptr && owner != scene)) {
      copied.nodes.RemoveAll();
      return false;
    }
    scene = owner;
    if (copied.level == nullptr) copied.level = level;
    if (copied.nodes.Find(node) == nullptr) copied.nodes.AddTail(node);
  }
  return true;
}

// The studio's private clipboard block of the copied scenes or nodes, with
// the project as the archive's document.
HGLOBAL MakeBlock(const Copied& copied, KcProjectDoc* document) {
  // CollectCopied fills only one of the two lists, so this choice decides the kind of the block as
  // well as its contents.
  if (!copied.scenes.IsEmpty())
    return MakeDrawingClipboardBlock(ClipboardScenes, [&](CArchive& ar) {
      // The document is set before anything is written, so objects can reach the project through
      // the archive while they serialise.
      ar.m_pDocument = document;
      const_cast<KcDrawingDLP&>(copied.scenes).Serialize(ar);
    });
  return MakeDrawingClipboardBlock(ClipboardShapes, [&](CArchive& ar) {
    ar.m_pDocument = document;
    // An empty outline list goes ahead of the nodes. A reader must take the two lists in this
    // order, so neither the list nor its position can be dropped on this side alone.
    KcShapeOutlineDLP outlines;
    outlines.Serialize(ar);
    const_cast<KcDrawingNodeDLP&>(copied.nodes).Serialize(ar);
  });
}

}  // namespace structure_view_clipboard
}  // namespace

// Serialises the selection, places it on the clipboard and, for a cut, deletes the originals last,
// so a failure on the way to the clipboard leaves the model unchanged. The result is false if
// nothing could be copied.
bool KcStructureView::CopySelection(bool cut) {
  structure_view_clipboard::Copied copied;
  KcProjectDoc* document = GetProjectDoc();
  if (document == nullptr || !structure_view_clipboard::CollectCopied(m_tree, copied)) {
    ::MessageBeep(MB_OK);
    return false;
  }
  HGLOBAL block = nullptr;
  try {
    block = structure_view_clipboard::MakeBlock(copied, document);
  } catch (CException* exception) {
    // The kind of the exception is read before Delete, because the object is gone afterwards and
    // the message depends on it.
    const bool memory = exception->IsKindOf(RUNTIME_CLASS(CMemoryException));
    exception->Delete();
    KcUtils::KorMessageBox(LoadStudioString(memory ? IDS_INSUFFICIENT_MEMORY_CLOSE : IDS_NAV_COPY_FAILED),
                           AfxGetAppName(), MB_OK | MB_ICONEXCLAMATION);
    return false;
  }
  if (block == nullptr) return false;
  // A clipboard that cannot be opened frees the block and reports.
  if (!PutDrawingClipboardBlock(block)) return false;
  // From here on the clipboard holds the data, so removing the originals loses nothing.
  if (!cut) return true;
  if (!copied.scenes.IsEmpty()) {
    for (POSITION position = copied.scenes.GetHeadPosition(); position != nullptr;) {
      // GetNext moves the position on before the drawing is deleted, and the lock keeps that
      // drawing alive until its turn in the loop ends.
      KcDrawing* scene = copied.scenes.GetNext(position);
      TRefLock<KcDrawing> hold(scene);
      document->DeleteDrawing(scene);
    }
    return true;
  }
  // All nodes go to the document in one call, unlike the scenes above, which are deleted one by
  // one.
  return document->DeleteShapes(copied.level, copied.nodes);
}

void KcStructureView::OnCopy() { CopySelection(false); }

void KcStructureView::OnCut() { CopySelection(true); }

// Serves both copy and cut, so the two commands are enabled and disabled together.
void KcStructureView::OnUpdateCopy(CCmdUI* cmdUI) {
  structure_view_clipboard::Copied copied;
  cmdUI->Enable(GetProjectDoc() != nullptr && structure_view_clipboard::CollectCopied(m_tree, copied));
}

// One item: the general level pastes into the project (scenes, queries,
// parameters and resources), a scene into itself (levels, parameters,
// viewpoints).
void KcStructureView::OnPaste() {
  KcNavItem* item = GetSingleSelectedItem();
  KcProjectDoc* document = GetProjectDoc();
  if (item == nullptr || document == nullptr) {
    ::MessageBeep(MB_OK);
    return;
  }
  if (dynamic_cast<KcNavGlobalsItem*>(item) != nullptr) {
    // The project decides what to do with the clipboard's contents; the kind is not checked here.
    document->PasteClipboardData();
    return;
  }
  if (auto* scene = dynamic_cast<KcNavSceneItem*>(item)) {
    // Held across the paste, since the updates it causes can change the tree and the item that led
    // to the drawing.
    TRefLock<KcDrawing> hold(scene->GetDrawing());
    if (scene->GetDrawing() != nullptr) scene->GetDrawing()->Paste(nullptr, nullptr, nullptr);
  }
}

void KcStructureView::OnUpdatePaste(CCmdUI* cmdUI) {
  KcNavItem* item = GetSingleSelectedItem();
  // A kind of 0 means that there is nothing here to paste, and the command then stays disabled
  // whatever is selected.
  const WORD kind = GetDrawingFromClipboard(nullptr);
  bool enable = false;
  if (GetProjectDoc() != nullptr && kind != 0) {
    if (dynamic_cast<KcNavGlobalsItem*>(item) != nullptr)
      enable = IsProjectClipboardKind(kind);
    else if (auto* scene = dynamic_cast<KcNavSceneItem*>(item))
      enable = scene->GetDrawing() != nullptr && scene->GetDrawing()->CanPaste(kind);
  }
  cmdUI->Enable(enable);
}

void KcStructureView::OnOpen() {
  // CanOpen is asked again although the update handler did so already, because a command can
  // arrive without its menu entry having been updated.
  if (KcNavItem* item = GetSingleSelectedItem(); item != nullptr && item->CanOpen()) item->Open();
}

void KcStructureView::OnUpdateOpen(CCmdUI* cmdUI) {
  KcNavItem* item = GetSingleSelectedItem();
  cmdUI->Enable(item != nullptr && item->CanOpen());
}

void KcStructureView::OnOpenDestination() {
  // Narrower than OnOpen: the cast lets only wormhole items through, so the command has no effect
  // on a scene or data item.
  auto* item = dynamic_cast<KcNavWormholeItem*>(GetSingleSelectedItem());
  if (item != nullptr && item->CanOpen()) item->Open();
}

void KcStructureView::OnUpdateOpenDestination(CCmdUI* cmdUI) {
  auto* item = dynamic_cast<KcNavWormholeItem*>(GetSingleSelectedItem());
  cmdUI->Enable(item != nullptr && item->CanOpen());
}

void KcStructureView::OnOpenQuery() {
  // No query test is made here; OnUpdateOpenQuery is where HasQuery is checked.
  if (auto* item = dynamic_cast<KcNavDataItem*>(GetSingleSelectedItem())) item->OpenQuery();
}

void KcStructureView::OnUpdateOpenQuery(CCmdUI* cmdUI) {
  auto* item = dynamic_cast<KcNavDataItem*>(GetSingleSelectedItem());
  cmdUI->Enable(item != nullptr && item->HasQuery());
}

void KcStructureView::OnOpenMainElement() {
  if (auto* item = dynamic_cast<KcNavDataItem*>(GetSingleSelectedItem())) item->OpenMainElement();
}

void KcStructureView::OnUpdateOpenMainElement(CCmdUI* cmdUI) {
  auto* item = dynamic_cast<KcNavDataItem*>(GetSingleSelectedItem());
  cmdUI->Enable(item != nullptr && item->CanOpenMainElement());
}

void KcStructureView::OnPositionAutomatically() {
  std::vector<KcNavItem*> items;
  if (m_tree != nullptr) m_tree->GetTopSelectedItems(items);
  // An empty list also covers a missing tree, since the list is filled only from a tree. That
  // makes the use of m_tree in the second test valid.
  if (items.empty() || m_tree->GetDocument() == nullptr) return;
  // The boxes go back first; the command stores where they now stand.
  for (KcNavItem* item : items) item->ResetOffset();
  // The command is created after the offsets are reset because it records the positions it finds,
  // and running it through the document makes the move part of the command history.
  m_tree->GetDocument()->ExecuteCommand(new KcMoveNavItemCmd(m_tree, items));
}

void KcStructureView::OnUpdatePositionAutomatically(CCmdUI* cmdUI) {
  cmdUI->Enable(m_tree != nullptr && !m_tree->GetSelectionList()->IsEmpty());
}

void KcStructureView::PostCanvasDraw(CDC* dc) {
  // The base class draws first, so the hover marks and the rubber link lie on top of the chart.
  KcCanvasView::PostCanvasDraw(dc);
  if (m_tool == nullptr) return;
  m_tool->DrawHoverMarks(dc);
  m_tool->DrawRubberLink(dc);
}

// Takes down tool and tree in the order of their dependence: the hook lets go of the tool, the
// tool goes before the tree it was given, and the tree leaves the canvas before its release. Each
// pointer is cleared, so a second call finds nothing to do.
void KcStructureView::ReleaseTree() {
  m_toolHook.SetTool(nullptr);
  if (m_tool != nullptr) {
    m_tool->Release();
    m_tool = nullptr;
  }
  if (m_tree == nullptr) return;
  // Taken off the canvas first, so the canvas does not keep drawing an object that the view has
  // given up.
  if (m_pCanvas != nullptr) m_pCanvas->RemoveObj(m_tree);
  m_tree->UnadviseAll();
  m_tree->Release();
  m_tree = nullptr;
}

void KcStructureView::OnDestroy() {
  // Runs before the base class's handling, while the window still exists.
  ReleaseTree();
  KcCanvasView::OnDestroy();
}

// Replaces whatever chart was there with a new one, so selection and open items of the old tree
// are lost. The result is that of Build; the tree stays in place even when it is false.
bool KcStructureView::PopulateCanvas() {
  ReleaseTree();
  if (m_pCanvas == nullptr) return false;
  m_tree = new KcNavTree(m_pCanvas, GetProjectDoc());
  m_pCanvas->AddObj(m_tree);
  m_tree->AdviseCanvas(m_pCanvas);
  const bool built = m_tree->Build(GetProjectDoc());
  m_pCanvas->AccommodateObj(m_tree);
  // Comes last because MakeTool does nothing without a tree, and ReleaseTree has discarded the
  // previous tool.
  MakeTool();
  return built;
}

void KcStructureView::OnInitialUpdate() {
  KcCanvasView::OnInitialUpdate();
  // A chart already built by this point is kept; only its position is set below.
  if (m_tree == nullptr) {
    PopulateCanvas();
    SetValidContent(true);
  }
  ShowChartFromTopLeft();
}

void KcStructureView::ShowChartFromTopLeft() {
  if (m_tree == nullptr || m_pCanvas == nullptr) return;
  // The client area's size in pixels is turned into world units by converting two opposite corners
  // and taking their distance, which cancels any scroll offset in the conversion.
  CRect client;
  GetClientRect(&client);
  // World units of the client area and of a quarter-inch margin.
  KcWPoint corner;
  KcWPoint opposite;
  m_pCanvas->Convert(KcSPoint(0, 0), corner);
  m_pCanvas->Convert(KcSPoint(client.Width(), client.Height()), opposite);
  KcWPoint margin(0.25, 0.25);
  KcWPoint origin(0, 0);
  // A quarter inch and the zero point are both converted, and their difference is the margin's
  // length, free of any shift of origin that the conversion adds.
  m_pCanvas->InchesToWorldPoint(&margin, &margin, false);
  m_pCanvas->InchesToWorldPoint(&origin, &origin, false);
  const KcWBox& chart = m_tree->get_bbox();
  // World y grows upwards, so the centre lies below the chart's top. With left and top at 0, a
  // margin of 0.25 and a client area of 8 by 6, the centre is (3.75, -2.75); the view then reaches
  // from -0.25 at the left and 0.25 at the top, which leaves the margin on both sides.
  const KcWPoint centre(chart.left() - std::fabs(margin.x - origin.x) + std::fabs(opposite.x - corner.x) / 2,
                        chart.top() + std::fabs(margin.y - origin.y) - std::fabs(opposite.y - corner.y) / 2);
  SetCenter(centre);
}

void KcStructureView::OnUpdate(CView*, LPARAM hint, CObject* object) {
  // Hints that arrive before the chart is built are ignored; PopulateCanvas will read the document
  // as it then is.
  if (m_tree == nullptr) return;
  switch (hint) {
    case HintCodeChanged:
    case HintNavItemMoved:
      m_tree->Relayout();
      break;
    case HintParametersInserted:
    case HintParametersDeleted:
    case HintParameterEdited:
      // Every item is refreshed whatever the hint's object says, and the layout follows once at
      // the end because the items' sizes may have changed.
      for (TTreeItemIter<KcNavItem> it(m_tree->GetRootItem()); !it.IsDone(); it.Next())
        it.CurrentItem()->RefreshParameters();
      m_tree->Relayout();
      break;
    case HintDrawingsInsertedDeleted:
      // Items of deleted scenes go, inserted scenes come; open items stay
      // open.
      if (auto* change = dynamic_cast<KcHintInsAxlDrawing*>(object)) {
        // Deleted scenes are handled before inserted ones, so new items are not added beside items
        // that are about to go.
        for (POSITION position = change->GetDeleted().GetHeadPosition(); position != nullptr;)
          RemoveItemsOf(change->GetDeleted().GetNext(position));
        for (POSITION position = change->GetInserted().GetHeadPosition(); position != nullptr;)
          m_tree->OnSceneInserted(change->GetInserted().GetNext(position));
        // One layout for the whole change, however many scenes came or went.
        m_tree->Relayout();
      } else {
        // Without the list of changed scenes the tree cannot be adjusted piece by piece, so it is
        // built again and its open items close.
        PopulateCanvas();
      }
      break;
    case HintShapesInsertedDeleted:
      if (auto* change = dynamic_cast<KcHintInsAxlShape*>(object)) {
        // The nodes are gathered into lists of the type that the tree's methods take, and each
        // method then gets all its nodes in one call.
        KcDrawingNodeDLP deleted;
        KcDrawingNodeDLP inserted;
        for (POSITION position = change->GetDeleted().GetHeadPosition(); position != nullptr;)
          deleted.AddTail(change->GetDeleted().GetNext(position));
        for (POSITION position = change->GetInserted().GetHeadPosition(); position != nullptr;)
          inserted.AddTail(change->GetInserted().GetNext(position));
        m_tree->OnShapesDeleted(change->GetDrawing(), &deleted);
        m_tree->OnShapesInserted(change->GetDrawing(), &inserted);
      } else {
        PopulateCanvas();
      }
      break;
    case HintShapesRenamed:
      // A renamed wormhole may lead elsewhere now (a changed destination):
      // its item drops the old destination's items and binds the new one.
      if (auto* renamed = dynamic_cast<KcHintRenameShape*>(object)) {
        for (TTreeItemIter<KcNavItem> it(m_tree->GetRootItem()); !it.IsDone(); it.Next()) {
          auto* wormhole = dynamic_cast<KcNavWormholeItem*>(it.CurrentItem());
          auto* node = wormhole != nullptr ? dynamic_cast<KcShapeNode*>(wormhole->GetNode()) : nullptr;
          // Skips items that are not wormholes and wormholes that the rename does not concern.
          if (node == nullptr || renamed->GetNodes().Find(node) == nullptr) continue;
          auto* target = static_cast<KcWormholeNode*>(node)->GetTargetDrawing();
          // The item still holds the old destination at this point, so the comparison must come
          // before RebindTarget. A plain rename leaves both equal, and the item keeps its children
          // and stays open.
          if (target != wormhole->GetBoundTarget()) {
            // The item is closed before its children are deleted, so it is not left open with
            // nothing beneath it.
            korvane::layout::SetOpenIfChanged(wormhole, false);
            wormhole->DeleteChildren();
          }
          wormhole->RebindTarget();
          wormhole->RefreshName();
        }
        m_tree->Relayout();
      }
      break;
    case HintDrawingRenamed:
      // Titles follow the names; wormholes look their destinations up again.
      for (TTreeItemIter<KcNavItem> it(m_tree->GetRootItem()); !it.IsDone(); it.Next()) {
        // The destination is looked up before RefreshName, so a title is formed from the new
        // binding.
        if (auto* wormhole = dynamic_cast<KcNavWormholeItem*>(it.CurrentItem())) wormhole->RebindTarget();
        it.CurrentItem()->RefreshName();
      }
      m_tree->Relayout();
      break;
    case HintLevelsInsertedDeleted:
      // The chart is built again from the world as it now is.
      PopulateCanvas();
      break;
    default:
      // Hints that do not concern the chart return here and cause no repaint.
      return;
  }
  if (GetSafeHwnd() != nullptr) Invalidate(TRUE);
}

// Lists the chart as text with positions in screen units: each point goes from inches to world
// units and then to pixels, and is written as "x,y", for example "120,45". The pixel values depend
// on the canvas's current scroll position and scale.
std::string KcStructureView::ListChart() const {
  KcStdCanvas* canvas = m_pCanvas;
  return korvane::nav::ListChart(m_tree, [canvas](const KcWPoint& inches) {
    KcWPoint world;
    canvas->InchesToWorldPoint(&inches, &world, false);
    KcSPoint screen;
    canvas->Convert(world, screen);
    return std::to_string(screen.x) + "," + std::to_string(screen.y);
  });
}
