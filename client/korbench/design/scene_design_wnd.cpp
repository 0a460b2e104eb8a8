/*
 * Builds the scene design window as two rows, a scene editor over a data-template window that is
 * itself split into a level tree and a template editor. The outer window shows, hides and resizes
 * the rows, hands its scroll bars to the row that stays, and passes commands and scrolling on to a
 * view. The inner window keeps one drawing and one level in step between tree, editor and axis
 * choosers, and observes the drawings on the path to its template. Panes are taken out with
 * DeleteRow and DeleteColumn and come back with SplitRow and SplitColumn, so their windows and
 * state outlast being hidden.
 */
#include "client/korbench/design/scene_design_wnd.h"

#include <algorithm>

#include "client/korbench/design/design_view.h"
#include "client/korbench/design/design_view_container.h"
#include "client/korbench/design/update_hints.h"
#include "client/korbench/nodes/graphs/axis_node.h"
#include "client/korbench/nodes/groups/group_node.h"
#include "client/korbench/props/property_bag.h"
#include "client/korbench/scene/drawing.h"
#include "client/korbench/shell/drawing_selector_tree.h"
#include "client/korbench/scene/drawing_level.h"
#include "dockui/flat_control_bar.h"
#include "platform/afx/frames/frame_wnd.h"
#include "platform/afx/window_dcs.h"
#include "platform/kernel/crt.h"
#include "platform/user/system_metrics.h"
#include "resources/korbenchres/resource.h"

IMPLEMENT_DYNAMIC(KcDataTemplateWnd, CSplitterWnd)
IMPLEMENT_DYNAMIC(KcSceneDesignWnd, CSplitterWnd)

BEGIN_MESSAGE_MAP(KcDataTemplateWnd, KcPaneSplitterWnd)
ON_WM_PAINT()
ON_WM_PARENTNOTIFY()
END_MESSAGE_MAP()

KcDataTemplateWnd::KcDataTemplateWnd()
    : m_selectorPane(std::make_unique<KcControlBarPane>()),
      m_selectorBar(std::make_unique<KcFlatControlBar>()),
      m_tree(std::make_unique<KcDrawingSelectorTree>()),
      m_templatePane(std::make_unique<KcControlBarPane>()),
      m_templateBar(std::make_unique<KcFlatControlBar>()),
      m_container(std::make_unique<KcDesignViewContainer>()),
      m_xAxes(std::make_unique<KcDrawingNodeDLP>()),
      m_yAxes(std::make_unique<KcDrawingNodeDLP>()) {
  // The lambda captures nothing; the window travels as the void pointer, which must stay exactly a
  // KcDataTemplateWnd for the static_cast to hold.
  m_tree->SetSelectionCallback(
      [](KcDrawingSelectorTree*, KcDrawing* drawing, KcDrawingLevel* level, void* window) {
        static_cast<KcDataTemplateWnd*>(window)->OnTreeSelection(drawing, level);
      },
      this);
  m_cxSplitterGap = kColumnGap;
}

// SelectLevel(nullptr) gives back the level reference and still talks to the tree, so it runs
// while the members exist. TakeTemplate(nullptr) then ends the observing of the path and releases
// the drawing.
KcDataTemplateWnd::~KcDataTemplateWnd() {
  m_xAxes->RemoveAll();
  m_yAxes->RemoveAll();
  SelectLevel(nullptr);
  TakeTemplate(nullptr);
}

// Replaces m_drawing, m_path and the observer registrations together, without touching the tree,
// the container or the bar; the callers update those. The new drawing gets its reference before
// the old one is released, so passing the current drawing cannot destroy it halfway.
void KcDataTemplateWnd::TakeTemplate(KcDrawing* drawing) {
  if (drawing != nullptr) drawing->AddRef();
  KcPropertyBagDLP path;
  if (drawing != nullptr && !drawing->TraversePath(&path)) {
    // Leaving a path whose scenes are going: what led to the scene stays.
    path.RemoveAll();
    // Copies the old path as far as the drawing. With an old path of scene A, level 1, scene B,
    // level 2, scene C and B as the drawing, A and level 1 are kept here and B is appended below.
    // A drawing that is not on the old path ends up alone.
    for (POSITION position = m_path.Find(drawing) != nullptr ? m_path.GetHeadPosition() : nullptr;
         position != nullptr;) {
      KcPropertyBag* object = m_path.GetNext(position);
      if (object == drawing) break;
      path.AddTail(object);
    }
  }
  if (drawing != nullptr && (path.IsEmpty() || path.GetTail() != drawing)) path.AddTail(drawing);
  // m_path is the record of where this window is registered as observer, so the old scenes are
  // left before it is overwritten and the new ones joined after. A scene on both paths is left and
  // joined again, which avoids a second registration.
  for (POSITION position = m_path.GetHeadPosition(); position != nullptr;)
    if (auto* scene = dynamic_cast<KcDrawing*>(m_path.GetNext(position))) scene->RemoveObserver(this);
  m_path = path;
  for (POSITION position = m_path.GetHeadPosition(); position != nullptr;)
    if (auto* scene = dynamic_cast<KcDrawing*>(m_path.GetNext(position))) scene->AddObserver(this);
  if (m_drawing != nullptr) m_drawing->Release();
  m_drawing = drawing;
  m_axesShown = drawing != nullptr && drawing->IsInDataTemplate();
}

// Makes another drawing the template and brings tree, container and bar along. It does nothing for
// the current drawing, so callers that need a refresh in that case do it themselves, as FallBackTo
// does.
void KcDataTemplateWnd::SetTemplate(KcDrawing* drawing) {
  if (drawing == m_drawing) return;
  // Dropped while m_drawing is still the old one, so that m_level does not point into a drawing
  // that is no longer the template.
  if (m_level != nullptr && m_level->GetDrawing() != drawing) SelectLevel(nullptr);
  TakeTemplate(drawing);
  // The tree shows the scene the template lies in, from the top.
  KcDrawing* scene = !m_path.IsEmpty() ? dynamic_cast<KcDrawing*>(m_path.GetHead()) : nullptr;
  if (scene == nullptr) scene = drawing;
  // Moving between templates nested in one scene keeps the root, and with it the filled tree.
  if (scene != m_tree->GetRoot()) {
    m_tree->SetRoot(scene);
    m_tree->Fill();
  }
  if (m_container->GetSafeHwnd() != nullptr) m_container->SetDrawing(drawing);
  RebuildTemplateBar();
}

void KcDataTemplateWnd::FallBackTo(KcDrawing* drawing) {
  SetTemplate(drawing);
  SelectLevel(drawing->GetLevelAt(0));
  // SetTemplate returns early when the drawing is already the template, as when one of its levels
  // was removed, so the bar is rebuilt here in any case.
  RebuildTemplateBar();
}

// Falls back to the nearest drawing above the removed one on the path. With scenes A, B and C on
// it, removing B or C shows A or B in turn; removing A, which has nothing above it, leaves the
// template as it is.
void KcDataTemplateWnd::OnDrawingRemoved(KcDrawing* drawing, KcProjectDoc*) {
  KcDrawing* before = nullptr;
  for (POSITION position = m_path.GetHeadPosition(); position != nullptr;) {
    KcPropertyBag* object = m_path.GetNext(position);
    if (object == drawing) break;
    if (auto* scene = dynamic_cast<KcDrawing*>(object)) before = scene;
  }
  // For a drawing that is not on the path the loop runs to the end and leaves the last scene in
  // before, so the Find is needed to keep such a removal from changing the template.
  if (before != nullptr && m_path.Find(drawing) != nullptr) FallBackTo(before);
}

void KcDataTemplateWnd::OnDrawingRenamed(KcDrawing*, const CString&) { RebuildTemplateBar(); }

void KcDataTemplateWnd::OnLevelsAdded(KcDrawing* drawing, KcDrawingLevelDLP* levels) {
  // Notices also come from the other scenes on the path. Their new levels are passed over here, as
  // SelectLevel would refuse a level of another drawing.
  if (drawing != m_drawing || levels == nullptr || levels->IsEmpty()) return;
  SelectLevel(levels->GetHead());
  RebuildTemplateBar();
}

// A removed level that lies on the path takes the templates below it along, so the window goes
// back to the drawing that held the level.
void KcDataTemplateWnd::OnLevelsRemoved(KcDrawing* drawing, KcDrawingLevelDLP* levels) {
  if (levels == nullptr) return;
  for (POSITION position = levels->GetHeadPosition(); position != nullptr;)
    if (m_path.Find(levels->GetNext(position)) != nullptr) {
      FallBackTo(drawing);
      // FallBackTo has replaced m_path, so the remaining levels are not looked up in it.
      return;
    }
}

// Selects a level of the current template, or none for null; a level of another drawing is
// ignored. The new level is referenced before the old one is released.
void KcDataTemplateWnd::SelectLevel(KcDrawingLevel* level) {
  if (level != nullptr && (m_drawing == nullptr || level->GetDrawing() != m_drawing)) return;
  if (level == m_level) return;
  if (level != nullptr) level->AddRef();
  if (m_level != nullptr) m_level->Release();
  // Set before the tree and the container are told: if either reports the same level back, the
  // comparison with m_level ends the round there.
  m_level = level;
  m_tree->SetSelectedLevel(level);
  if (level != nullptr && m_container->GetSafeHwnd() != nullptr) m_container->SelectLevel(level);
  // The level decides the view's active axes.
  if (m_axesShown) RebuildTemplateBar();
}

// Takes a choice made in the tree, which may lie in another drawing than the current template. It
// bypasses SetTemplate, which could refill the tree in the middle of the tree's own report.
void KcDataTemplateWnd::OnTreeSelection(KcDrawing* drawing, KcDrawingLevel* level) {
  if (drawing == nullptr || level == nullptr || level == m_level) return;
  const bool newTemplate = drawing != m_drawing;
  if (newTemplate) {
    // The level belongs to the old template, so it goes before TakeTemplate releases that drawing;
    // the null keeps the code below from releasing it twice.
    if (m_level != nullptr) m_level->Release();
    m_level = nullptr;
    TakeTemplate(drawing);
    if (m_container->GetSafeHwnd() != nullptr) m_container->SetDrawing(drawing);
  }
  level->AddRef();
  if (m_level != nullptr) m_level->Release();
  m_level = level;
  if (m_container->GetSafeHwnd() != nullptr) m_container->SelectLevel(level);
  if (newTemplate) RebuildTemplateBar();
}

// Registered with SetNodeFilter in Create, which passes this window as the owner. It returns true
// only for a level of the current template, after handing it to SelectLevel.
bool KcDataTemplateWnd::OnContainerLevel(KcDesignViewContainer*, KcDrawingLevel* level, CWnd* owner) {
  auto* window = dynamic_cast<KcDataTemplateWnd*>(owner);
  if (window == nullptr || level == nullptr || level->GetDrawing() != window->m_drawing) return false;
  window->SelectLevel(level);
  return true;
}

// Rebuilds the bar from nothing: the template's name, a chooser for each axis direction when the
// template lies in a graph with axes, and the close button. It also refills m_xAxes and m_yAxes,
// so anything that changes the axes or the active ones has to end here.
void KcDataTemplateWnd::RebuildTemplateBar() {
  // Emptied before the window check, so that the lists do not keep old axes when there is no bar
  // to fill.
  m_xAxes->RemoveAll();
  m_yAxes->RemoveAll();
  if (m_templateBar->GetSafeHwnd() == nullptr) return;
  m_templateBar->ResetButtons();
  m_templateBar->AddStaticButton(m_drawing != nullptr ? m_drawing->GetName() : CString(), 0);
  m_templateBar->AddSpacer(0);
  auto* graph = m_axesShown ? dynamic_cast<KcGraphNode*>(m_drawing->GetParentDataSetGraph()) : nullptr;
  KcDrawingNodeDLP axes;
  if (graph != nullptr && graph->GetAxisNodes(&axes) > 0) {
    for (POSITION position = axes.GetHeadPosition(); position != nullptr;) {
      // Only Cartesian axes can be chosen; axes of other kinds give null here and are left out.
      auto* axis = dynamic_cast<KcCartesianAxisNode*>(axes.GetNext(position));
      if (axis != nullptr) (axis->IsYAxis() != 0 ? m_yAxes : m_xAxes)->AddTail(axis);
    }
    // May be null before the container exists; both choosers then show the IDS_NO_AXIS text.
    const KcDesignView* view = GetTemplateView();
    const auto addChooser = [this](UINT label, int command, UINT firstChoice, const KcDrawingNodeDLP& choices,
                                   const KcDrawingNode* active) {
      CString text;
      text.LoadString(label);
      m_templateBar->AddStaticButton(text, 0);
      CString shown;
      if (active != nullptr)
        shown = active->GetName();
      else
        shown.LoadString(IDS_NO_AXIS);
      KcFlatControlBar::KcButtonInfo* chooser = m_templateBar->AddComboMenuButton(shown, command, 0);
      // Command ids follow list order: the third X axis gets ID_CHOOSE_X_AXIS_FIRST + 2.
      // OnSelectXAxis and OnSelectYAxis look an axis up by its position in the same lists, so menu
      // and list must keep one order.
      UINT id = firstChoice;
      for (POSITION position = choices.GetHeadPosition(); position != nullptr; ++id)
        chooser->m_menu.AddTail(new KcFlatControlBar::KcButtonInfo::KcCommand(choices.GetNext(position)->GetName(), id));
      m_templateBar->AddSpacer(0);
    };
    addChooser(IDS_X_AXIS_LABEL, ID_CHOOSE_X_AXIS, ID_CHOOSE_X_AXIS_FIRST, *m_xAxes,
               view != nullptr ? view->GetXAxis() : nullptr);
    addChooser(IDS_Y_AXIS_LABEL, ID_CHOOSE_Y_AXIS, ID_CHOOSE_Y_AXIS_FIRST, *m_yAxes,
               view != nullptr ? view->GetYAxis() : nullptr);
  }
  // The command is a toggle: from this button it reaches OnShowTemplateEditor while the editor is
  // shown, and so hides it.
  m_templateBar->AddCloseButton(ID_SHOW_TEMPLATE_EDITOR);
  m_templateBar->RecalcLayout();
  if (IsWindowVisible()) m_templateBar->Invalidate();
}

// The index is a position in m_xAxes as the last rebuild filled it. A negative index, or one past
// the end, gives a null axis, which clears the view's X axis instead of being ignored.
void KcDataTemplateWnd::OnSelectXAxis(int index) {
  KcDesignView* view = GetTemplateView();
  const POSITION position = index >= 0 ? m_xAxes->FindIndex(index) : nullptr;
  KcDrawingNode* axis = position != nullptr ? m_xAxes->GetAt(position) : nullptr;
  if (view == nullptr || axis == view->GetXAxis()) return;
  view->SetXAxis(axis);
  // The chooser's text is the active axis's name, so it changes only through a rebuild.
  RebuildTemplateBar();
}

void KcDataTemplateWnd::OnSelectYAxis(int index) {
  KcDesignView* view = GetTemplateView();
  const POSITION position = index >= 0 ? m_yAxes->FindIndex(index) : nullptr;
  KcDrawingNode* axis = position != nullptr ? m_yAxes->GetAt(position) : nullptr;
  if (view == nullptr || axis == view->GetYAxis()) return;
  view->SetYAxis(axis);
  RebuildTemplateBar();
}

// Passes project hints on to the tree, except those the tree sent itself, and keeps the axis
// choosers current.
void KcDataTemplateWnd::OnShapesChanged(CView* sender, LPARAM hint, CObject* hintObject) {
  if (m_tree->GetSafeHwnd() != nullptr && sender != m_tree.get()) m_tree->OnUpdate(sender, hint, hintObject);
  if (hint != HintShapesInsertedDeleted || !m_axesShown) return;
  auto* shapes = dynamic_cast<KcHintInsAxlShape*>(hintObject);
  KcDrawing* drawing = shapes != nullptr ? shapes->GetDrawing() : nullptr;
  if (drawing == nullptr) return;
  // Both lists are searched: an inserted axis is missing from the menus, and a deleted one would
  // still be offered there.
  const auto holdsAxis = [](const TRefPtrList<KcShapeNode>& nodes) {
    for (POSITION position = nodes.GetHeadPosition(); position != nullptr;)
      if (dynamic_cast<KcAxisNode*>(nodes.GetNext(position)) != nullptr) return true;
    return false;
  };
  if ((holdsAxis(shapes->GetInserted()) || holdsAxis(shapes->GetDeleted())) &&
      drawing->ContainsDrawing(m_drawing, false))
    RebuildTemplateBar();
}

// Creates the bars, tree and container from the panes inwards and puts the two panes into one row
// of two columns. It gives up at the first failure and returns false, leaving what was created so
// far to the members that own it.
bool KcDataTemplateWnd::Create(CWnd* pParent, CCreateContext* pContext, UINT nID) {
  if (!KcPaneSplitterWnd::Create(pParent, 1, 2, WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS, nID)) return false;
  // The selector: the "Scene Levels" bar over the tree.
  if (!m_selectorPane->Create(this, pContext, 0xffff) || !m_selectorBar->Create(m_selectorPane.get(), 0xffff))
    return false;
  CString title;
  title.LoadString(IDS_SCENE_LEVELS);
  m_selectorBar->AddStaticButton(title, 0);
  m_selectorBar->AddSpacer(0);
  m_selectorBar->AddCloseButton(ID_SHOW_TEMPLATE_SELECTOR);
  // The tree is no view of the document: the frame hands it the project's
  // hints through this window.
  if (!m_tree->Create(m_selectorPane.get(), AFX_IDW_PANE_FIRST, nullptr)) return false;
  m_selectorPane->SetControlBar(m_selectorBar.get());
  m_selectorPane->SetPane(m_tree.get());
  if (!SetPane(m_selectorPane.get(), 0, 0)) return false;
  // The editor: the template bar over the container.
  if (!m_templatePane->Create(this, pContext, 0xffff) || !m_templateBar->Create(m_templatePane.get(), 0xffff))
    return false;
  // Without a create context the container gets no window. That is why the other methods test its
  // handle before they use it.
  if (pContext != nullptr) {
    if (!m_container->Create(WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS | WS_CLIPCHILDREN | 0x34, m_templatePane.get(),
                             0xffff, pContext))
      return false;
    m_container->SetScrollStyles(WS_VSCROLL);
    m_container->SetNodeFilter(&KcDataTemplateWnd::OnContainerLevel, this);
    // SetTemplate and SelectLevel may have run before the container had a window; they only stored
    // their choice then, so it is handed over now.
    if (m_drawing != nullptr) m_container->SetDrawing(m_drawing);
    if (m_level != nullptr) m_container->SelectLevel(m_level);
    m_templatePane->SetPane(m_container.get());
  }
  m_templatePane->SetControlBar(m_templateBar.get());
  if (!SetPane(m_templatePane.get(), 0, 1)) return false;
  SetColumnInfo(0, kSelectorWidth, kColumnMinWidth);
  SetColumnInfo(1, kEditorWidth, kColumnMinWidth);
  m_selectorBar->RecalcLayout();
  // Earlier rebuilds stopped at the missing bar window, so this is the first that fills the bar.
  RebuildTemplateBar();
  return true;
}

KcDesignView* KcDataTemplateWnd::GetTemplateView() const {
  return m_container->GetSafeHwnd() != nullptr ? m_container->GetDesignView() : nullptr;
}

CScrollBar* KcDataTemplateWnd::GetTemplateScrollBar() const { return &m_container->GetVertScrollBar(); }

// The control id tells whether the pane has a column, since a pane taken out has the id 0. Window
// visibility would not do: it is also false when the whole data-template window is hidden.
bool KcDataTemplateWnd::IsEditorShown() const {
  return m_templatePane->GetSafeHwnd() != nullptr && m_templatePane->GetDlgCtrlID() != 0;
}

bool KcDataTemplateWnd::IsSelectorShown() const {
  return m_selectorPane->GetSafeHwnd() != nullptr && m_selectorPane->GetDlgCtrlID() != 0;
}

// Brings back the column that was taken out. SplitColumn is told only a width, not a pane, so this
// relies on the given pane being the hidden one of the two. The selector gets at most
// kSelectorWidth, and otherwise half of what the gap leaves, but not less than kColumnMinWidth
// where that is the smaller.
void KcDataTemplateWnd::ShowPane(KcControlBarPane* pane) {
  if (pane->GetDlgCtrlID() != 0) return;
  CRect client;
  GetClientRect(&client);
  // The split gives both panes their first columns back; the selector's
  // keeps its width where there is room for both.
  const int selector = std::min(kSelectorWidth, std::max(kColumnMinWidth, (client.Width() - kColumnGap) / 2));
  // Too narrow for two columns, the pane stays hidden.
  SplitColumn(selector);
}

// Hiding is refused while the selector is out, since the last column has to stay; the call then
// changes nothing and reports nothing.
void KcDataTemplateWnd::ShowEditor(bool show) {
  if (GetSafeHwnd() == nullptr || show == IsEditorShown()) return;
  if (show)
    ShowPane(m_templatePane.get());
  else if (IsSelectorShown())
    DeleteColumn(1);
}

void KcDataTemplateWnd::ShowSelector(bool show) {
  if (GetSafeHwnd() == nullptr || show == IsSelectorShown()) return;
  if (show)
    ShowPane(m_selectorPane.get());
  else if (IsEditorShown())
    DeleteColumn(0);
}

// The bar between the columns in this window's client coordinates, empty with fewer than two
// columns. The outer window's DoPaint maps it to its own coordinates to lengthen the bar.
CRect KcDataTemplateWnd::GetColumnGap() const {
  if (GetSafeHwnd() == nullptr || GetColumnCount() != 2) return CRect();
  CRect client;
  GetClientRect(&client);
  int width = 0;
  int minimum = 0;
  GetColumnInfo(0, width, minimum);
  return CRect(width, 0, width + m_cxSplitterGap, client.Height());
}

// Finds the pane that is the given window or has it as a descendant at any depth, and returns the
// view that stands for that pane. The result is null for a null window, for the gap between the
// panes, and for an editor without a view.
CView* KcDataTemplateWnd::ViewOfPaneHolding(CWnd* window) const {
  const auto holds = [window](const CWnd& pane) {
    return pane.GetSafeHwnd() != nullptr && window != nullptr &&
           (window->GetSafeHwnd() == pane.GetSafeHwnd() || ::IsChild(pane.GetSafeHwnd(), window->GetSafeHwnd()));
  };
  if (holds(*m_selectorPane)) return m_tree.get();
  if (holds(*m_templatePane)) return GetTemplateView();
  return nullptr;
}

void KcDataTemplateWnd::OnParentNotify(UINT message, LPARAM lParam) {
  KcPaneSplitterWnd::OnParentNotify(message, lParam);
  // WM_PARENTNOTIFY also reports children being created and destroyed; only for mouse buttons does
  // lParam hold a cursor position.
  if (message != WM_LBUTTONDOWN && message != WM_RBUTTONDOWN && message != WM_MBUTTONDOWN) return;
  // The pane under the cursor decides which view the frame activates.
  const CPoint point(static_cast<short>(LOWORD(lParam)), static_cast<short>(HIWORD(lParam)));
  CView* view = ViewOfPaneHolding(ChildWindowFromPoint(point));
  CFrameWnd* frame = AfxGetParentFrame(this);
  // Activating the view that is already active would only repeat its activation, so it is skipped.
  if (view != nullptr && view->GetSafeHwnd() != nullptr && frame != nullptr && frame->GetActiveView() != view)
    frame->SetActiveView(view);
}

void KcDataTemplateWnd::OnPaint() {
  CPaintDC dc(this);
  DoPaint(&dc);
  // Inside a splitter of rows, whose bars meet this window's column bar,
  // those bars are painted again over it.
  auto* outer = dynamic_cast<KcPaneSplitterWnd*>(GetParent());
  if (outer == nullptr || outer->GetRowCount() < 2 || GetColumnCount() < 2) return;
  CRect mine;
  GetWindowRect(&mine);
  outer->ScreenToClient(&mine);
  CRect client;
  outer->GetClientRect(&client);
  // A bar is the space between two neighbouring rows: a pane ending at 200 over one starting at
  // 206 gives a bar from 200 to 206, over the outer window's full width.
  for (int row = 0; row + 1 < outer->GetRowCount(); ++row) {
    CWnd* above = outer->GetPane(row, 0);
    CWnd* below = outer->GetPane(row + 1, 0);
    if (above == nullptr || below == nullptr) continue;
    CRect top, bottom;
    above->GetWindowRect(&top);
    below->GetWindowRect(&bottom);
    outer->ScreenToClient(&top);
    outer->ScreenToClient(&bottom);
    if (bottom.top > top.bottom)
      outer->OnDrawSplitter(nullptr, splitBar, CRect(client.left, top.bottom, client.right, bottom.top));
  }
}

BEGIN_MESSAGE_MAP(KcSceneDesignWnd, KcPaneSplitterWnd)
ON_WM_HSCROLL()
ON_WM_VSCROLL()
ON_WM_SIZE()
ON_WM_PAINT()
ON_COMMAND(ID_FOCUS_SCENE_EDITOR, OnFocusSceneEditor)
ON_COMMAND(ID_FOCUS_TEMPLATE_EDITOR, OnFocusTemplateEditor)
ON_COMMAND(ID_FOCUS_TEMPLATE_SELECTOR, OnFocusTemplateSelector)
ON_COMMAND(ID_SHOW_TEMPLATE_EDITOR, OnShowTemplateEditor)
ON_UPDATE_COMMAND_UI(ID_SHOW_TEMPLATE_EDITOR, OnUpdateShowTemplateEditor)
ON_COMMAND(ID_SHOW_TEMPLATE_SELECTOR, OnShowTemplateSelector)
ON_UPDATE_COMMAND_UI(ID_SHOW_TEMPLATE_SELECTOR, OnUpdateShowTemplateSelector)
END_MESSAGE_MAP()

KcSceneDesignWnd::KcSceneDesignWnd() : m_editor(new KcDesignViewContainer), m_template(new KcDataTemplateWnd) {}

// Both panes are owned through raw pointers from the constructor on, whether or not Create ever
// ran.
KcSceneDesignWnd::~KcSceneDesignWnd() {
  delete m_editor;
  delete m_template;
}

// Builds both rows and then takes the second out, so the template window already exists when it is
// first shown and SplitRow only has to bring it back.
bool KcSceneDesignWnd::Create(CWnd* pParent, CCreateContext* pContext, UINT nID) {
  if (!KcPaneSplitterWnd::Create(pParent, 2, 1, WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS, nID)) return false;
  if (!m_editor->Create(WS_CHILD | WS_VISIBLE | WS_CLIPCHILDREN | WS_CLIPSIBLINGS | kEditorTabStyles, this, 0xffff,
                        pContext))
    return false;
  if (!SetPane(m_editor, 0, 0)) return false;
  if (!m_template->Create(this, pContext, 0xffff) || !SetPane(m_template, 1, 0)) return false;
  SetRowInfo(0, kIdealHeight, kEditorMinHeight);
  SetRowInfo(1, kIdealHeight, kTemplateMinHeight);
  // The template editor has nothing to show yet: the scene editor fills
  // the window.
  HideDataTemplateRow();
  return true;
}

void KcSceneDesignWnd::SetDrawing(KcDrawing* drawing) { m_editor->SetDrawing(drawing); }

void KcSceneDesignWnd::SelectLevel(KcDrawingLevel* level) { m_editor->SelectLevel(level); }

KcDesignView* KcSceneDesignWnd::GetDesignView() const { return m_editor->GetDesignView(); }

KcDesignView* KcSceneDesignWnd::GetDataTemplateView() const { return m_template->GetTemplateView(); }

void KcSceneDesignWnd::HideDataTemplateRow() {
  // With a single row nothing is deleted, even if that row is the template's, so the window cannot
  // lose its last pane.
  if (GetRowCount() == 2) DeleteRow(1);
}

// Gives the row of the view at least half the height. A view that is not the editor's, null
// included, counts as the template's.
bool KcSceneDesignWnd::ShowPaneOfView(CView* view) {
  const bool inEditor = view != nullptr && m_editor->GetView() == view;
  CRect client;
  GetClientRect(&client);
  if (GetRowCount() == 1) {
    if (inEditor) return true;
    SplitRow(client.Height() / 2);
    return true;
  }
  const int row = inEditor ? 0 : 1;
  int height = 0;
  int minimum = 0;
  GetRowInfo(row, height, minimum);
  if (height >= client.Height() / 2) return true;
  const int half = client.Height() / 2;
  // The wanted row gets half and the other the odd pixel: a height of 301 gives 150 and 151 for
  // the editor, 151 and 150 for the template.
  const int top = row == 0 ? half : client.Height() - half;
  const int bottom = client.Height() - top;
  // Where the two minimum heights do not fit together, the other row goes and the wanted one fills
  // the window.
  if (top < kEditorMinHeight || bottom < kTemplateMinHeight) {
    DeleteRow(row == 0 ? 1 : 0);
    return true;
  }
  SetRowInfo(0, top, kEditorMinHeight);
  RecalcLayout();
  return true;
}

void KcSceneDesignWnd::CopyStateFrom(const KcSceneDesignWnd& other) {
  const auto copy = [](KcDesignView* mine, const KcDesignView* theirs) {
    if (mine != nullptr && theirs != nullptr) mine->CopyDisplaySettings(*theirs);
  };
  copy(GetDesignView(), other.GetDesignView());
  copy(GetDataTemplateView(), other.GetDataTemplateView());
}

// Finds the row that holds the frame's active view or, when there is none, the keyboard focus. If
// neither row holds it, the result is null and both indexes are -1. The template is considered
// only while there are two rows. OnSize uses the row to decide which one survives, OnCmdMsg the
// pane to route commands.
CWnd* KcSceneDesignWnd::GetActivePane(int* pRow, int* pCol) {
  CFrameWnd* frame = AfxGetParentFrame(this);
  CWnd* active = frame != nullptr ? frame->GetActiveView() : nullptr;
  if (active == nullptr) active = CWnd::GetFocus();
  CWnd* pane = nullptr;
  int row = -1;
  if (active != nullptr && (active == m_editor || m_editor->IsChild(active))) {
    pane = m_editor;
    row = 0;
  } else if (active != nullptr && GetRowCount() == 2 && (active == m_template || m_template->IsChild(active))) {
    pane = m_template;
    row = 1;
  }
  if (pRow != nullptr) *pRow = row;
  if (pCol != nullptr) *pCol = pane != nullptr ? 0 : -1;
  return pane;
}

BOOL KcSceneDesignWnd::CreateView(int row, int col, CRuntimeClass* pViewClass, SIZE sizeInit,
                                  CCreateContext* pContext) {
  // The count is that of the layout being entered, passed in rather than read from GetRowCount.
  AttachScrollBars(2);
  return KcPaneSplitterWnd::CreateView(row, col, pViewClass, sizeInit, pContext);
}

void KcSceneDesignWnd::DeleteView(int row, int col) {
  // Runs first because AttachScrollBars(1) recognises the remaining pane by the editor's control
  // id, which a deleted pane no longer has.
  KcPaneSplitterWnd::DeleteView(row, col);
  AttachScrollBars(1);
}

void KcSceneDesignWnd::SetActivePane(int row, int col, CWnd* pWnd) {
  CWnd* pane = pWnd != nullptr ? pWnd : GetPane(row, col);
  if (pane == nullptr) return;
  // The panes are containers, not views, so the view inside is activated; Activate falls back to
  // the container's focus when there is no view.
  if (pane == m_editor)
    Activate(m_editor->GetView(), m_editor);
  else if (pane == m_template)
    Activate(GetDataTemplateView(), m_template);
  else
    pane->SetFocus();
}

// Moves the views between two sets of scroll bars. With two rows each container shows its own
// vertical bar and this window's bars are hidden; with one row the containers' bars go and the
// remaining view takes this window's vertical bar.
void KcSceneDesignWnd::AttachScrollBars(int rows) {
  if (m_editor->GetSafeHwnd() == nullptr) return;
  const bool two = rows == 2;
  // The window's own vertical bars: shown with one row only.
  SetScrollStyle(two ? 0 : WS_VSCROLL);
  for (int row = 0; row < 2; ++row)
    if (CWnd* bar = GetDlgItem(AFX_IDW_VSCROLL_FIRST + row); bar != nullptr && two) bar->ShowWindow(SW_HIDE);
  m_editor->SetScrollStyles(two ? WS_HSCROLL | WS_VSCROLL : 0);
  m_editor->RecalcLayout();
  KcDesignViewContainer* templates = m_template->GetContainer();
  if (templates->GetSafeHwnd() != nullptr) {
    templates->SetScrollStyles(two ? WS_VSCROLL : 0);
    templates->RecalcLayout();
  }
  // Left null with two rows, so neither view can be tied to the hidden shared bar.
  CWnd* firstBar = two ? nullptr : GetDlgItem(AFX_IDW_VSCROLL_FIRST);
  HWND ownBar = firstBar != nullptr ? firstBar->GetSafeHwnd() : nullptr;
  // With one row the pane that stays is the editor, unless its own row is
  // the one deleted (a deleted pane has given up its id).
  const bool editorStays = m_editor->GetDlgCtrlID() != 0;
  if (KcDesignView* view = m_editor->GetDesignView()) {
    view->SetScrollBarCtrl(SB_HORZ, two ? m_editor->GetHorzScrollBar().GetSafeHwnd() : nullptr);
    // With one row exactly one of the two views gets the shared bar and the other gets null;
    // otherwise both would write their ranges and positions into it.
    view->SetScrollBarCtrl(SB_VERT, two ? m_editor->GetVertScrollBar().GetSafeHwnd() : editorStays ? ownBar : nullptr);
  }
  if (KcDesignView* view = GetDataTemplateView()) {
    // The switcher's horizontal bar in either case.
    view->SetScrollBarCtrl(SB_HORZ, nullptr);
    view->SetScrollBarCtrl(SB_VERT, two ? m_template->GetTemplateScrollBar()->GetSafeHwnd() : editorStays ? nullptr : ownBar);
  }
}

// The bar between the rows in client coordinates, found from the height of row 0 inside the
// window's border; empty unless there are two rows.
CRect KcSceneDesignWnd::GetRowBar() const {
  if (GetRowCount() != 2) return CRect();
  CRect inside;
  GetInsideRect(inside);
  int top = 0;
  int minimum = 0;
  GetRowInfo(0, top, minimum);
  return CRect(inside.left, inside.top + top, inside.right, inside.top + top + m_cySplitterGap);
}

void KcSceneDesignWnd::OnPaint() {
  CPaintDC dc(this);
  DoPaint(&dc);
}

void KcSceneDesignWnd::DoPaint(CDC* pDC) {
  // The base draws the row bar first, because the column bar is then drawn over it.
  KcPaneSplitterWnd::DoPaint(pDC);
  const CRect bar = GetRowBar();
  if (bar.IsRectEmpty()) return;
  // The data-template window's column bar reaches up through the bar, under
  // its top edge, so that the two columns meet the scene editor's row.
  if (m_template->GetSafeHwnd() != nullptr && m_template->IsWindowVisible()) {
    CRect gap = m_template->GetColumnGap();
    if (!gap.IsRectEmpty()) {
      m_template->MapWindowPoints(this, &gap);
      // Starts one pixel below the bar's top, which leaves the row bar's upper edge unbroken.
      m_template->OnDrawSplitter(pDC, splitBar, CRect(gap.left, bar.top + 1, gap.right, gap.top));
    }
  }
  // A parent with a sunken client edge shows each row sunk on its own: the
  // edge is raised beside the bar.
  CWnd* parent = GetParent();
  if (parent == nullptr || (parent->GetExStyle() & WS_EX_CLIENTEDGE) == 0) return;
  CRect window;
  parent->GetWindowRect(&window);
  CRect onParent = bar;
  ClientToScreen(&onParent);
  // A window DC counts from the window's corner, not the client area's, so the bar goes to screen
  // coordinates and then loses the parent's origin.
  onParent.OffsetRect(-window.left, -window.top);
  const int edge = ::GetSystemMetrics(SM_CXEDGE);
  CWindowDC dc(parent);
  // One strip at each side: with a window 500 wide and an edge of 2 they cover 0 to 2 and 498 to
  // 500.
  for (const int left : {0, window.Width() - edge})
    dc.Draw3dRect(CRect(left, onParent.top, left + edge, onParent.bottom), ::GetSysColor(COLOR_BTNHIGHLIGHT),
                  ::GetSysColor(COLOR_BTNSHADOW));
}

// The editor's view gets a command first when the editor is the active pane. What it does not
// handle, and all commands while another pane is active, take the splitter's usual route.
BOOL KcSceneDesignWnd::OnCmdMsg(UINT nID, int nCode, void* pExtra, AFX_CMDHANDLERINFO* pHandlerInfo) {
  if (CWnd* pane = GetActivePane(); pane == m_editor) {
    if (CView* view = m_editor->GetView(); view != nullptr && view->OnCmdMsg(nID, nCode, pExtra, pHandlerInfo))
      return TRUE;
  }
  return KcPaneSplitterWnd::OnCmdMsg(nID, nCode, pExtra, pHandlerInfo);
}

// Names the view that this window's own bars scroll, and so has to agree with AttachScrollBars.
// With two rows the editor uses its container's bars, which leaves a visible template view as the
// one to scroll from here.
CView* KcSceneDesignWnd::GetScrolledView() const {
  if (GetRowCount() == 2) {
    if (m_template->IsWindowVisible() && GetDataTemplateView() != nullptr) return GetDataTemplateView();
  } else if (GetPane(0, 0) == m_template) {
    return GetDataTemplateView();
  }
  return m_editor->GetView();
}

// The message is put together again for the view, with the bar's handle in lParam, or null when
// the window's standard bar sent it.
void KcSceneDesignWnd::OnHScroll(UINT nSBCode, UINT nPos, CScrollBar* pScrollBar) {
  if (CView* view = GetScrolledView(); view != nullptr && view->GetSafeHwnd() != nullptr)
    view->SendMessage(WM_HSCROLL, MAKEWPARAM(nSBCode, nPos),
                      reinterpret_cast<LPARAM>(pScrollBar != nullptr ? pScrollBar->GetSafeHwnd() : nullptr));
}

void KcSceneDesignWnd::OnVScroll(UINT nSBCode, UINT nPos, CScrollBar* pScrollBar) {
  if (CView* view = GetScrolledView(); view != nullptr && view->GetSafeHwnd() != nullptr)
    view->SendMessage(WM_VSCROLL, MAKEWPARAM(nSBCode, nPos),
                      reinterpret_cast<LPARAM>(pScrollBar != nullptr ? pScrollBar->GetSafeHwnd() : nullptr));
}

void KcSceneDesignWnd::OnSize(UINT nType, int cx, int cy) {
  if (nType != SIZE_MINIMIZED && cx > 0 && cy > 0 && GetRowCount() == 2) {
    int top = 0;
    int bottom = 0;
    int minimum = 0;
    GetRowInfo(0, top, minimum);
    GetRowInfo(1, bottom, minimum);
    if (cy != m_lastHeight && m_lastHeight > 0) {
      // Keeps the proportion of the rows: 200 and 100 at a height of 300 become 300 and 150 at
      // 450. The first sizing has no earlier height to scale from and gives each row half.
      top = ::MulDiv(top, cy, m_lastHeight);
      bottom = ::MulDiv(bottom, cy, m_lastHeight);
    } else if (m_lastHeight == 0) {
      top = bottom = cy / 2;
    }
    int activeRow = -1;
    GetActivePane(&activeRow);
    // When the rows no longer fit their minimum heights, the one without the active pane is
    // deleted. With no active pane there is nothing to choose by, so both stay at the scaled
    // heights.
    if (top >= kEditorMinHeight && bottom >= kTemplateMinHeight) {
      SetRowInfo(0, top, kEditorMinHeight);
      SetRowInfo(1, bottom, kTemplateMinHeight);
    } else if (activeRow >= 0) {
      DeleteRow(activeRow == 0 ? 1 : 0);
    } else {
      SetRowInfo(0, top, kEditorMinHeight);
      SetRowInfo(1, bottom, kTemplateMinHeight);
    }
  }
  // The row heights are stored before this call, since the base lays the panes out from them.
  KcPaneSplitterWnd::OnSize(nType, cx, cy);
  m_lastWidth = cx;
  m_lastHeight = cy;
}

// ------------------------------------------------- showing and focusing

bool KcSceneDesignWnd::IsDataTemplateShown() const {
  // True also with a single row, when the template window is the pane that stayed.
  return GetRowCount() == 2 || (m_template->GetSafeHwnd() != nullptr && m_template->IsWindowVisible());
}

bool KcSceneDesignWnd::IsSceneEditorShown() const {
  return m_editor->GetSafeHwnd() != nullptr && m_editor->IsWindowVisible();
}

// Meant for a window with one row: the callers first check that one of the panes is hidden, and
// the split brings it back.
void KcSceneDesignWnd::SplitAtHalf() {
  CRect client;
  GetClientRect(&client);
  SplitRow(client.Height() / 2);
  RecalcLayout();
}

// Makes the view active in the frame and gives it the focus. Without a view or a frame the focus
// goes to the window instead, if it has been created.
void KcSceneDesignWnd::Activate(CView* view, CWnd* window) {
  CFrameWnd* frame = AfxGetParentFrame(this);
  if (view != nullptr && frame != nullptr) {
    frame->SetActiveView(view);
    view->SetFocus();
  } else if (window != nullptr && window->GetSafeHwnd() != nullptr) {
    window->SetFocus();
  }
}

void KcSceneDesignWnd::OnFocusSceneEditor() {
  if (!IsSceneEditorShown()) SplitAtHalf();
  Activate(m_editor->GetView(), m_editor);
}

void KcSceneDesignWnd::OnFocusTemplateEditor() {
  // Two levels can hide the editor: the whole template row, or only its column within a row that
  // is shown.
  if (!IsDataTemplateShown())
    SplitAtHalf();
  else if (!m_template->IsEditorShown())
    m_template->ShowEditor(true);
  Activate(GetDataTemplateView(), m_template);
}

void KcSceneDesignWnd::OnFocusTemplateSelector() {
  if (!IsDataTemplateShown())
    SplitAtHalf();
  else if (!m_template->IsSelectorShown())
    m_template->ShowSelector(true);
  Activate(m_template->GetSelectorTree(), m_template);
}

// Toggles the template editor: a hidden row or column is brought back, while a visible editor is
// closed with the whole row, selector included.
void KcSceneDesignWnd::OnShowTemplateEditor() {
  if (!IsDataTemplateShown()) {
    SplitAtHalf();
  } else if (m_template->IsEditorShown()) {
    // If the template fills the window alone, the scene editor is brought back first;
    // HideDataTemplateRow acts only on two rows and would otherwise do nothing.
    if (!IsSceneEditorShown()) SplitAtHalf();
    HideDataTemplateRow();
  } else {
    m_template->ShowEditor(true);
  }
}

void KcSceneDesignWnd::OnUpdateShowTemplateEditor(CCmdUI* pCmdUI) {
  pCmdUI->Enable(TRUE);
  // Both tests are needed, as IsEditorShown looks only at the column and stays true while the row
  // is hidden.
  pCmdUI->SetCheck(IsDataTemplateShown() && m_template->IsEditorShown() ? 1 : 0);
}

void KcSceneDesignWnd::OnShowTemplateSelector() {
  if (!IsDataTemplateShown()) return;
  if (m_template->IsSelectorShown()) {
    // ShowSelector(false) refuses to remove the only column, so the editor comes back first. If
    // the window is too narrow for that, the selector stays.
    if (!m_template->IsEditorShown()) m_template->ShowEditor(true);
    m_template->ShowSelector(false);
  } else {
    m_template->ShowSelector(true);
  }
}

void KcSceneDesignWnd::OnUpdateShowTemplateSelector(CCmdUI* pCmdUI) {
  // Disabled in the same state in which OnShowTemplateSelector returns without doing anything.
  pCmdUI->Enable(IsDataTemplateShown() ? TRUE : FALSE);
  pCmdUI->SetCheck(IsDataTemplateShown() && m_template->IsSelectorShown() ? 1 : 0);
}
