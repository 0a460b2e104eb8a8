// The window side of the saved states: capturing a frame's or the world
// tree's state before a save, re-creating the frames after an open and
// giving them their recorded look.
#include <set>

#include "client/korbench/project/project_doc.h"
#include "client/korbench/query/query.h"
#include "client/korbench/scene/drawing.h"
#include "client/korbench/shell/data_frame.h"
#include "client/korbench/shell/graphics_frame.h"
#include "client/korbench/shell/main_frame.h"
#include "client/korbench/shell/persistent_state.h"
#include "client/korbench/worldtree/world_frame.h"
#include "client/korbench/worldtree/world_tree.h"
#include "client/korbench/worldtree/world_tree_item.h"

namespace {

constexpr UINT kFirstChildId = 0xFF00;

// The last applied state's document and the frame to activate: the frame
// that was active when the world was saved ends up active, whatever the
// order of its states.
CDocument* g_lastAppliedDocument = nullptr;
HWND g_frameToActivate = nullptr;

// The lowest child id from 0xFF00 up that no child window of the main
// frame's client uses.
UINT FreeChildId(KcMainFrame* main) {
  std::set<UINT> used;
  if (main->m_hWndMDIClient != nullptr)
    for (HWND child = ::GetWindow(main->m_hWndMDIClient, GW_CHILD); child != nullptr;
         child = ::GetWindow(child, GW_HWNDNEXT))
      used.insert(static_cast<UINT>(::GetDlgCtrlID(child)));
  // The search takes the first gap, so with 0xFF00, 0xFF01 and 0xFF03 in use it stops at 0xFF02.
  // With no client window the set is empty and the answer is 0xFF00.
  UINT id = kFirstChildId;
  while (used.count(id) != 0) ++id;
  return id;
}

KcProjectDoc* ProjectOf(KcPersistentStateEx* state) { return dynamic_cast<KcProjectDoc*>(state->GetDocument()); }

}  // namespace

// --------------------------------------------------------------- child frames

bool KcChildFrameStateEx::Capture() {
  CWnd* window = GetWindow();
  if (window == nullptr || window->GetSafeHwnd() == nullptr) return false;
  WINDOWPLACEMENT placement{};
  placement.length = sizeof placement;
  window->GetWindowPlacement(&placement);
  m_placement.length = static_cast<int32_t>(placement.length);
  m_placement.flags = placement.flags;
  m_placement.showCommand = static_cast<int32_t>(placement.showCmd);
  m_placement.minX = placement.ptMinPosition.x;
  m_placement.minY = placement.ptMinPosition.y;
  m_placement.maxX = placement.ptMaxPosition.x;
  m_placement.maxY = placement.ptMaxPosition.y;
  // The normal rectangle is the restored one even while the frame is maximised or minimised, so a
  // maximised frame keeps the size it goes back to.
  m_placement.top = placement.rcNormalPosition.top;
  m_placement.bottom = placement.rcNormalPosition.bottom;
  m_placement.left = placement.rcNormalPosition.left;
  m_placement.right = placement.rcNormalPosition.right;
  KcMainFrame* main = GetStudioMainFrame();
  m_wasActive = main != nullptr && main->MDIGetActive() == window;
  return true;
}

bool KcChildFrameStateEx::Restore() {
  // A state whose window still lives counts as restored: nothing is created and no apply message
  // is posted.
  if (GetWindow() != nullptr && GetWindow()->GetSafeHwnd() != nullptr) return true;
  KcMainFrame* main = GetStudioMainFrame();
  if (main == nullptr) return false;
  // The id is chosen before the frame exists; afterwards the new frame's own id would count as
  // used and be skipped.
  const UINT id = FreeChildId(main);
  CWnd* frame = CreateWindow();
  if (frame == nullptr || frame->GetSafeHwnd() == nullptr) return false;
  if (static_cast<UINT>(::GetDlgCtrlID(frame->m_hWnd)) != id) ::SetWindowLongPtrA(frame->m_hWnd, GWLP_ID, id);
  SetWindow(frame);
  // The posted message carries only a raw pointer to this state, so a reference is taken to keep
  // it alive until the message is handled. It is taken before posting, and given back here if the
  // post fails, since no handler will then run.
  AddRef();
  if (!frame->PostMessage(WM_APPLY_FRAME_STATE, 0, reinterpret_cast<LPARAM>(this))) Release();
  return true;
}

bool KcChildFrameStateEx::Apply(CWnd* window) {
  if (window == nullptr || window->GetSafeHwnd() == nullptr) return false;
  WINDOWPLACEMENT placement{};
  placement.length = sizeof placement;
  placement.flags = m_placement.flags;
  placement.showCmd = static_cast<UINT>(m_placement.showCommand);
  placement.ptMinPosition = {m_placement.minX, m_placement.minY};
  placement.ptMaxPosition = {m_placement.maxX, m_placement.maxY};
  placement.rcNormalPosition = {m_placement.left, m_placement.top, m_placement.right, m_placement.bottom};
  // SW_HIDE is 0, so a recorded 0 would leave the frame invisible; it is shown at its normal place
  // instead.
  if (placement.showCmd == SW_HIDE || placement.showCmd == 0) placement.showCmd = SW_SHOWNORMAL;
  window->SetWindowPlacement(&placement);
  // A child window is maximised by its frame, which keeps the normal place.
  if (auto* child = dynamic_cast<CMDIChildWnd*>(window); child != nullptr && placement.showCmd == SW_SHOWMAXIMIZED)
    child->MDIMaximize();
  window->SendMessageToDescendants(WM_INITIALUPDATE, 0, 0, TRUE, TRUE);
  window->BringWindowToTop();
  // The remembered frame belongs to one document's states. The first state applied for another
  // document forgets it, so a frame of the earlier world is not brought forward.
  if (GetDocument() != g_lastAppliedDocument) {
    g_frameToActivate = nullptr;
    g_lastAppliedDocument = GetDocument();
  }
  // Each apply raises its own window above, so the remembered frame is activated again after each
  // one. With states A, B and C where B was active, A activates nothing here, B activates itself,
  // and C comes to the top and then gives way to B. The IsWindow test covers a frame closed in
  // between.
  if (m_wasActive) g_frameToActivate = window->m_hWnd;
  if (g_frameToActivate != nullptr && ::IsWindow(g_frameToActivate))
    if (auto* frame = dynamic_cast<CMDIChildWnd*>(CWnd::FromHandlePermanent(g_frameToActivate))) frame->MDIActivate();
  return true;
}

// ----------------------------------------------------------------- query frame

bool KcDataFrameStateEx::Capture() {
  auto* frame = dynamic_cast<KcDataFrame*>(GetWindow());
  if (frame == nullptr || frame->GetQuery() == nullptr || !KcChildFrameStateEx::Capture()) return false;
  m_queryName = frame->GetQuery()->GetName();
  SetDocument(frame->GetQuery()->GetDocument());
  m_viewMode = frame->GetViewMode();
  return true;
}

CWnd* KcDataFrameStateEx::CreateWindow() {
  KcProjectDoc* document = ProjectOf(this);
  KcMainFrame* main = GetStudioMainFrame();
  KcQuery* query = document != nullptr ? document->FindQuery(m_queryName) : nullptr;
  // Null here, as for a query name the project no longer has, makes the base Restore return false
  // before any message is posted.
  if (main == nullptr || query == nullptr) return nullptr;
  return main->OpenDataFrame(document, query, false);
}

bool KcDataFrameStateEx::Restore() {
  if (!KcChildFrameStateEx::Restore()) return false;
  auto* frame = dynamic_cast<KcDataFrame*>(GetWindow());
  KcProjectDoc* document = ProjectOf(this);
  // The base Restore also succeeds for a frame that was already open, which may show another
  // query, so the recorded one is set in both cases.
  if (frame != nullptr && document != nullptr) frame->SetQuery(document->FindQuery(m_queryName));
  return frame != nullptr;
}

bool KcDataFrameStateEx::Apply(CWnd* window) {
  auto* frame = dynamic_cast<KcDataFrame*>(window);
  if (frame == nullptr || window != GetWindow() || !KcChildFrameStateEx::Apply(window)) return false;
  int mode = m_viewMode;
  // A frame saved in datasheet view does not come back in it: it opens as a diagram if its query
  // has a valid one, otherwise as SQL. Other modes are kept as recorded.
  if (mode == KcDataFrame::DatasheetView)
    mode = frame->GetQuery() != nullptr && frame->GetQuery()->HasValidDiagram() ? KcDataFrame::DiagramView
                                                                                : KcDataFrame::SqlView;
  frame->SetViewMode(mode);
  return true;
}

// ----------------------------------------------------------------- scene frame

bool KcGraphicsFrameStateEx::Capture() {
  auto* frame = dynamic_cast<KcGraphicsFrame*>(GetWindow());
  if (frame == nullptr || frame->GetDrawing() == nullptr || !KcChildFrameStateEx::Capture()) return false;
  KcDrawing* drawing = frame->GetDrawing();
  KcPropertyBagDLP path;
  drawing->TraversePath(&path);
  m_drawingPath = KcPropertyBag::MakeObjectPath(path, false);
  // FindDrawing falls back to the name in the same way when a path is empty, so the two texts
  // still match.
  if (m_drawingPath.IsEmpty()) m_drawingPath = drawing->GetName();
  SetDocument(drawing->GetDocument());
  m_levelIndex = -1;
  for (int index = 0; index < drawing->GetLevelCount(); ++index)
    if (drawing->GetLevelAt(index) == frame->GetLevel()) m_levelIndex = index;
  m_mode = frame->GetMode();
  return true;
}

// A top-level scene's path is its name, so the top-level scenes are
// matched by name first. A nested scene's path is found by walking every
// node of every scene, once per candidate: only the scenes whose name ends
// the path are candidates. A restored world looks twice per scene frame,
// so walking the world for every scene made restoring frames quadratic.
KcDrawing* KcGraphicsFrameStateEx::FindDrawing(KcProjectDoc* document, const CString& wanted) {
  if (document == nullptr) return nullptr;
  const KcDrawingDLP& scenes = document->GetDrawings();
  for (POSITION position = scenes.GetHeadPosition(); position != nullptr;) {
    KcDrawing* drawing = scenes.GetNext(position);
    if (drawing->GetName().CompareNoCase(wanted) == 0) return drawing;
  }
  KcDrawingDLP drawings;
  document->GetAllDrawings(&drawings);
  for (POSITION position = drawings.GetHeadPosition(); position != nullptr;) {
    KcDrawing* drawing = drawings.GetNext(position);
    const CString name = drawing->GetName();
    // This cheap test saves building a path, but it does not decide: for a wanted path ending in
    // Bathroom, a scene named Room passes and one named Cellar is skipped. The full path
    // comparison below rejects the false match.
    if (name.GetLength() > wanted.GetLength() || wanted.Right(name.GetLength()).CompareNoCase(name) != 0) continue;
    KcPropertyBagDLP path;
    drawing->TraversePath(&path);
    CString text = KcPropertyBag::MakeObjectPath(path, false);
    if (text.IsEmpty()) text = name;
    if (text.CompareNoCase(wanted) == 0) return drawing;
  }
  return nullptr;
}

CWnd* KcGraphicsFrameStateEx::CreateWindow() {
  KcMainFrame* main = GetStudioMainFrame();
  KcDrawing* drawing = FindDrawing(ProjectOf(this), m_drawingPath);
  if (main == nullptr || drawing == nullptr) return nullptr;
  return main->OpenSceneFrame(ProjectOf(this), drawing, nullptr, false);
}

bool KcGraphicsFrameStateEx::Restore() {
  if (!KcChildFrameStateEx::Restore()) return false;
  auto* frame = dynamic_cast<KcGraphicsFrame*>(GetWindow());
  // The scene is looked up again because the frame may have been open already, in which case
  // CreateWindow never ran.
  KcDrawing* drawing = FindDrawing(ProjectOf(this), m_drawingPath);
  if (frame == nullptr || drawing == nullptr) return false;
  KcDrawingLevel* level = drawing->GetLevelAt(m_levelIndex);
  frame->ShowNode(drawing, level);
  // A scene saved in run mode opens in design mode.
  frame->SetMode(KcGraphicsFrame::DesignMode);
  return true;
}

// ----------------------------------------------------------------- world frame

bool KcWorldFrameStateEx::Capture() {
  auto* frame = dynamic_cast<KcWorldFrame*>(GetWindow());
  if (frame == nullptr || !KcChildFrameStateEx::Capture()) return false;
  m_view = frame->GetMode();
  return true;
}

CWnd* KcWorldFrameStateEx::CreateWindow() {
  KcMainFrame* main = GetStudioMainFrame();
  KcProjectDoc* document = ProjectOf(this);
  if (main == nullptr || document == nullptr) return nullptr;
  return main->OpenWorldFrame(document, false);
}

bool KcWorldFrameStateEx::Restore() {
  if (!KcChildFrameStateEx::Restore()) return false;
  auto* frame = dynamic_cast<KcWorldFrame*>(GetWindow());
  // A recorded view of 0 or less is not applied, and the frame keeps the view it has.
  if (frame != nullptr && m_view > 0) frame->SetViewMode(m_view);
  return frame != nullptr;
}

// ------------------------------------------------------------------ world tree

KcWorldTree* KcWorldTreeStateEx::GetTree() const {
  // The state's own window wins if it is a tree; otherwise the main frame's tree stands in, so a
  // state never given a window still works.
  if (auto* tree = dynamic_cast<KcWorldTree*>(GetWindow())) return tree;
  KcMainFrame* main = GetStudioMainFrame();
  return main != nullptr ? main->GetWorldTree() : nullptr;
}

namespace {

// Visits the item before its children, and the children in sibling order. A false from the visitor
// skips that item's children only; the walk goes on with its next sibling.
template <typename Visit>
void WalkPreOrder(KcWorldTree* tree, HTREEITEM item, Visit visit) {
  if (item == nullptr || !visit(item)) return;
  for (HTREEITEM child = tree->GetChildItem(item); child != nullptr; child = tree->GetNextSiblingItem(child))
    WalkPreOrder(tree, child, visit);
}

}  // namespace

bool KcWorldTreeStateEx::Capture() {
  m_itemStates.RemoveAll();
  KcWorldTree* tree = GetTree();
  KcProjectDoc* document = ProjectOf(this);
  // Having no tree or document is not a failure: the state is kept with an empty list, so Restore
  // changes no item's look.
  if (tree == nullptr || tree->GetSafeHwnd() == nullptr || document == nullptr) return true;
  // A state is tied to its item only by position. For a document with children A and B, where A
  // has a child C, the list holds document, A, C, B at 0 to 3. Capture and Restore must therefore
  // walk in the same order over a tree of the same shape.
  WalkPreOrder(tree, tree->FindItem(document), [&](HTREEITEM item) {
    m_itemStates.Add(tree->GetItemState(item, TVIS_SELECTED | TVIS_BOLD | TVIS_EXPANDED) &
                     (TVIS_SELECTED | TVIS_BOLD | TVIS_EXPANDED));
    return true;
  });
  return true;
}

bool KcWorldTreeStateEx::Restore() {
  KcWorldTree* tree = GetTree();
  KcProjectDoc* document = ProjectOf(this);
  if (tree == nullptr || tree->GetSafeHwnd() == nullptr) return false;
  if (document != nullptr) tree->AddDocument(document, false);
  HTREEITEM top = document != nullptr ? tree->FindItem(document) : nullptr;
  if (top == nullptr) return false;
  m_readPosition = 0;
  WalkPreOrder(tree, top, [&](HTREEITEM item) {
    // When the tree has more items than there are states, the walk ends here: the position no
    // longer moves, so each later sibling gets false as well and keeps its look.
    if (m_readPosition >= m_itemStates.GetSize()) return false;
    const DWORD state = m_itemStates[m_readPosition++];
    if ((state & TVIS_SELECTED) != 0) tree->SelectItem(item);
    if ((state & TVIS_EXPANDED) != 0) tree->Expand(item, TVE_EXPAND);
    return true;
  });
  return true;
}
