/*
 * Runs the studio's main window: it builds the bars, offers commands to them before the active
 * editor, swaps the bar layout as the kind of editor changes, and opens or reactivates child
 * frames. Work from other threads arrives as posted messages: PostSyncObject records an object in
 * m_pendingPosts under m_postLock, and PostFrameAction takes it out again before running it. Once
 * m_bClosing is set, output lines, posted objects and document lookups are dropped. OnCreate
 * builds the bars before it takes over the output listener, and OnDestroy hands the listener back.
 */
#include "client/korbench/shell/main_frame.h"

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <vector>

#include "client/korbench/design/design_view.h"
#include "client/korbench/project/project_doc.h"
#include "client/korbench/project/project_doc_template.h"
#include "client/korbench/query/dbms.h"
#include "client/korbench/scene/drawing_level.h"
#include "client/korbench/factories/drawing_model.h"
#include "client/korbench/shell/data_frame.h"
#include "client/korbench/shell/graphics_frame.h"
#include "client/korbench/shell/korbench_app.h"
#include "client/korbench/shell/output_bar.h"
#include "client/korbench/shell/studio_bars.h"
#include "client/korbench/shell/world_manager_bar.h"
#include "client/korbench/workbook/new_data_source_dlg.h"
#include "client/korbench/workbook/workbook_document.h"
#include "client/korbench/workbook/workbook_manager.h"
#include "client/korbench/workbook/workbook_tree.h"
#include "client/korbench/worldtree/world_frame.h"
#include "client/korbench/worldtree/world_tree.h"
#include "datapak/ui_utilities.h"
#include "dockui/editor_task_bar.h"
#include "platform/afx/controls/standard_controls.h"
#include "platform/afx/controls/tool_bar_ctrl.h"
#include "platform/afx/docview/command_ids.h"
#include "platform/afx/frames/menu.h"
#include "platform/kernel/files.h"
#include "platform/kernel/registry_batch.h"
#include "platform/kernel/shell_opener.h"
#include "platform/user/system_metrics.h"
#include "resources/korbenchres/resource.h"
#include "winext/bars/mini_dock_frame.h"
#include "winext/bars/navigation_tool_bar.h"
#include "workbook/workbook.h"
#include "workbook/workbook_table.h"

IMPLEMENT_DYNAMIC(KcStatusBar, CStatusBar)
IMPLEMENT_DYNAMIC(KcMainFrame, CMDIFrameWnd)

namespace {

constexpr UINT kStatusBarId = 59393;
constexpr UINT kReBarId = 59396;
// The message map's TBN_DROPDOWN entry names this id too, so the main tool bar has to be created
// with the same value for its drop-down to reach OnToolBarDropDown.
constexpr UINT kMainToolBarId = 59392;
constexpr UINT kPrintCommand = 57607;
constexpr UINT kConnectCommand = 47017;
constexpr DWORD kDockingBarStyle = WS_CHILD | WS_VISIBLE | CBRS_ALIGN_ANY | CBRS_TOOLTIPS | CBRS_FLYBY |
                                   CBRS_SIZE_DYNAMIC | CBRS_HIDE_INPLACE;
// The free space below which the temporary folder's drive is reported.
constexpr ULONGLONG kLowDiskSpace = 0x100000;

// A value of the studio's "Options" section.
UINT ProfileInt(LPCTSTR entry, int fallback) {
  // Without an application object the fallback itself is the answer, cast to UINT. The callers
  // compare the result with 0 or 1.
  CWinApp* app = AfxGetApp();
  return app != nullptr ? app->GetProfileInt("Options", entry, fallback) : static_cast<UINT>(fallback);
}

bool Contains(CWnd* outer, HWND window) {
  // IsChild is false for a window compared with itself, hence the separate equality test. A null
  // window, as GetFocus gives when another thread has the focus, counts as outside.
  return outer != nullptr && outer->GetSafeHwnd() != nullptr && window != nullptr &&
         (window == outer->m_hWnd || ::IsChild(outer->m_hWnd, window));
}

}  // namespace

// ---------------------------------------------------------------- status bar

BEGIN_MESSAGE_MAP(KcStatusBar, CStatusBar)
ON_WM_CREATE()
ON_WM_SIZE()
END_MESSAGE_MAP()

int KcStatusBar::OnCreate(LPCREATESTRUCT lpCreateStruct) {
  // A result of -1 makes the window's creation fail, which CreateBars sees as a failed
  // m_statusBar.Create and passes on.
  if (CStatusBar::OnCreate(lpCreateStruct) == -1) return -1;
  // Created without WS_VISIBLE and with an empty rectangle: it stays hidden until it is shown, and
  // OnSize gives it its extent.
  if (!m_progress.Create(WS_CHILD | WS_CLIPCHILDREN, CRect(0, 0, 0, 0), this, 0)) return -1;
  return 0;
}

void KcStatusBar::OnSize(UINT nType, int cx, int cy) {
  CStatusBar::OnSize(nType, cx, cy);
  // A size message can come before the progress control has a window, hence the test. The control
  // is stretched over the whole client area of the status bar.
  if (m_progress.GetSafeHwnd() != nullptr) m_progress.MoveWindow(0, 0, cx, cy);
}

// Runs on the frame's own thread, from PostFrameAction, which is what lets PostOutputMessage be
// called from another thread.
void KcDebugText::Execute() {
  if (m_frame != nullptr) m_frame->AddOutputMessage(m_text, m_kind);
}

// ---------------------------------------------------------------- the frame

BEGIN_MESSAGE_MAP(KcMainFrame, CMDIFrameWnd)
ON_WM_CREATE()
ON_WM_CLOSE()
ON_WM_DESTROY()
ON_WM_SHOWWINDOW()
ON_WM_ACTIVATE()
ON_WM_ACTIVATEAPP()
ON_MESSAGE(WM_IDLEUPDATECMDUI, OnIdleUpdateCmdUI)
ON_MESSAGE(WM_POSTACTION, OnPostAction)
ON_MESSAGE(WM_DBMS_DISCONNECT, OnDbmsDisconnect)
ON_MESSAGE(WM_FILL_WORKBOOK_COMBO, OnFillWorkbookCombo)
ON_MESSAGE(WM_SELECT_WORKBOOK, OnSelectWorkbook)
ON_MESSAGE(WM_GET_WORKBOOK_DBMS, OnGetWorkbookDbms)
ON_MESSAGE(WM_FILL_TABLE_COMBO, OnFillTableCombo)
ON_MESSAGE(WM_COPYDATA, OnCopyData)
ON_NOTIFY(TBN_DROPDOWN, kMainToolBarId, OnToolBarDropDown)
ON_COMMAND_EX(ID_OUTPUT_BAR, OnToggleBar)
ON_COMMAND_EX(ID_HIDE_OUTPUT_BAR, OnToggleBar)
ON_COMMAND_EX(ID_WORLD_MANAGER_BAR, OnToggleBar)
ON_COMMAND_EX(ID_NAVIGATION_BAR, OnToggleBar)
ON_COMMAND_EX(ID_ALIGN_BAR, OnToggleBar)
ON_COMMAND_EX(ID_OBJECT_INSPECTOR_BAR, OnToggleBar)
ON_COMMAND_EX(ID_PALETTE_BAR, OnToggleBar)
ON_COMMAND_EX(ID_FORMULA_BAR, OnToggleBar)
ON_COMMAND_EX(ID_FORMAT_BAR, OnToggleBar)
ON_UPDATE_COMMAND_UI(ID_OUTPUT_BAR, OnUpdateToggleBar)
ON_UPDATE_COMMAND_UI(ID_HIDE_OUTPUT_BAR, OnUpdateToggleBar)
ON_UPDATE_COMMAND_UI(ID_WORLD_MANAGER_BAR, OnUpdateToggleBar)
ON_UPDATE_COMMAND_UI(ID_NAVIGATION_BAR, OnUpdateToggleBar)
ON_UPDATE_COMMAND_UI(ID_ALIGN_BAR, OnUpdateToggleBar)
ON_UPDATE_COMMAND_UI(ID_OBJECT_INSPECTOR_BAR, OnUpdateToggleBar)
ON_UPDATE_COMMAND_UI(ID_PALETTE_BAR, OnUpdateToggleBar)
ON_UPDATE_COMMAND_UI(ID_FORMULA_BAR, OnUpdateToggleBar)
ON_UPDATE_COMMAND_UI(ID_FORMAT_BAR, OnUpdateToggleBar)
ON_COMMAND_EX(ID_FOCUS_OUTPUT_BAR, OnFocusBar)
ON_COMMAND_EX(ID_FOCUS_WORLD_MANAGER, OnFocusBar)
ON_COMMAND_EX(ID_FOCUS_OBJECT_INSPECTOR, OnFocusBar)
ON_COMMAND_EX(ID_FOCUS_PALETTE, OnFocusBar)
ON_COMMAND_EX(ID_FOCUS_FORMULA_BAR, OnFocusBar)
ON_COMMAND(ID_CLOSE_ALL_WINDOWS, OnCloseAllWindows)
ON_COMMAND(ID_NEXT_WINDOW, OnNextWindow)
ON_COMMAND(ID_PREVIOUS_WINDOW, OnPreviousWindow)
ON_COMMAND(ID_CLOSE_WINDOW, OnCloseWindow)
ON_UPDATE_COMMAND_UI(ID_FILE_OPEN, OnUpdateAlwaysEnabled)
ON_UPDATE_COMMAND_UI(ID_INDICATOR_PANE1, OnUpdateEmptyPane)
ON_UPDATE_COMMAND_UI(ID_INDICATOR_PANE2, OnUpdateEmptyPane)
ON_UPDATE_COMMAND_UI(ID_INDICATOR_PANE3, OnUpdateEmptyPane)
ON_COMMAND(ID_HELP_OVERVIEW, OnHelpOverview)
ON_COMMAND(ID_TUTORIAL, OnTutorial)
ON_COMMAND(ID_IGNORED_COMMAND, OnIgnoredCommand)
END_MESSAGE_MAP()

KcMainFrame::KcMainFrame()
    : m_navigationBar(new KcNavigationToolBar),
      m_formatBar(new KcFormatBar),
      m_formulaBar(new KcFormulaBar),
      m_worldManagerBar(new KcWorldManagerBar),
      m_paletteBar(new KcPaletteManagerBar),
      m_objectInspectorBar(new KcObjectInspectorBar),
      m_outputBar(new KcOutputBar),
      m_editorTaskBar(new KcEditorTaskBar) {
  if (CWinApp* app = AfxGetApp(); app != nullptr && app->m_pszAppName != nullptr) m_strTitle = app->m_pszAppName;
}

KcMainFrame::~KcMainFrame() {
  if (KcKorbenchApp* app = GetStudioApp()) app->ForgetMainFrame(this);
  // Objects posted from other threads while the window went down were
  // never run: their messages died with the window.
  {
    // The flag is set and the set emptied under one lock. A PostSyncObject running on another
    // thread has therefore either put its object in the set, and it is deleted here, or it finds
    // the flag set and deletes the object itself.
    std::lock_guard lock(m_postLock);
    m_bPostsClosed = true;
    for (KcUpdateUISyncObject* object : m_pendingPosts) delete object;
    m_pendingPosts.clear();
  }
  // The listener installed by CreateBars captures this frame and uses the inspector and the
  // formula bar, so it has to be removed before those bars are deleted.
  if (KcDrawingModel* model = GetDrawingModel()) model->SetContextListener(nullptr);
  // The frame owns the bars from its constructor on, whether or not their windows were ever
  // created.
  delete m_editorTaskBar;
  delete m_formulaBar;
  delete m_outputBar;
  delete m_objectInspectorBar;
  delete m_paletteBar;
  delete m_worldManagerBar;
  delete m_formatBar;
  delete m_navigationBar;
}

// Gives a frame only while its window exists, so before creation and after destruction callers get
// null and need not test the handle themselves.
KcMainFrame* GetStudioMainFrame() {
  KcKorbenchApp* app = GetStudioApp();
  KcMainFrame* frame = app != nullptr ? app->GetMainFrame() : nullptr;
  return frame != nullptr && frame->GetSafeHwnd() != nullptr ? frame : nullptr;
}

bool KcMainFrame::Create(int width, int height) {
  // Stored before LoadFrame, because the window is created inside that call and PreCreateWindow
  // reads both values there.
  m_nCreateWidth = width;
  m_nCreateHeight = height;
  if (!LoadFrame(IDR_MAINFRAME, WS_OVERLAPPEDWINDOW | FWS_ADDTOTITLE | FWS_PREFIXTITLE)) return false;
  // MFC's LoadFrame can replace m_strTitle with the text of the frame's string resource, so the
  // application's name is set again after the constructor did it.
  if (CWinApp* app = AfxGetApp(); app != nullptr && app->m_pszAppName != nullptr) m_strTitle = app->m_pszAppName;
  // The tutorial is offered only where the studio has it installed.
  if (const HMENU menu = ::GetMenu(m_hWnd)) {
    ::DeleteMenu(menu, ID_TUTORIAL, MF_BYCOMMAND);
    ::DrawMenuBar(m_hWnd);
  }
  return true;
}

BOOL KcMainFrame::PreCreateWindow(CREATESTRUCT& cs) {
  if (!CMDIFrameWnd::PreCreateWindow(cs)) return FALSE;
  auto* app = dynamic_cast<KcApplication*>(AfxGetApp());
  bool maximized = false;
  CRect placement;
  // The saved placement is applied first and the size asked of Create second. With a saved
  // rectangle at (-8, 40) of 1000 by 700 and Create(800, 600), x becomes 0, y stays 40 and the
  // size ends as 800 by 600. If either asked value is 0 or less, the saved placement stands as it
  // is.
  if (app != nullptr && app->GetPrevWindowPlacement(maximized, placement)) {
    cs.x = placement.left;
    cs.y = placement.top;
    cs.cx = placement.Width();
    cs.cy = placement.Height();
  }
  if (m_nCreateWidth > 0 && m_nCreateHeight > 0) {
    if (cs.x < 0 || cs.x == CW_USEDEFAULT) cs.x = 0;
    if (cs.y < 0 || cs.y == CW_USEDEFAULT) cs.y = 0;
    cs.cx = m_nCreateWidth;
    cs.cy = m_nCreateHeight;
  }
  return TRUE;
}

int KcMainFrame::OnCreate(LPCREATESTRUCT lpCreateStruct) {
  if (CMDIFrameWnd::OnCreate(lpCreateStruct) == -1) return -1;
  if (!CreateBars()) return -1;
  // Taken last: when CreateBars fails, the earlier listener has not been replaced, and once lines
  // do arrive here the output bar exists to show them. The replaced listener is kept for
  // AddOutputMessage and for OnDestroy.
  m_previousListener = korvane::studio::SetOutputListener(this);
  return 0;
}

// Creates every bar in an order that later steps rely on: a bar has its window before the rebar
// takes it, the frame allows docking before a bar asks for it, and the layout is loaded when all
// bars exist. A false result makes OnCreate fail and with it the window.
bool KcMainFrame::CreateBars() {
  // The status bar: the message pane and three of 50 pixels.
  static const UINT kIndicators[] = {0, 0, 0, 0};
  if (!m_statusBar.Create(this, WS_CHILD | WS_VISIBLE | CBRS_BOTTOM, kStatusBarId) ||
      !m_statusBar.SetIndicators(kIndicators, 4))
    return false;
  // Pane 0 stretches over the room the others leave. The ids given to panes 1 to 3 connect them
  // with OnUpdateEmptyPane, which keeps their text empty.
  m_statusBar.SetPaneInfo(0, 0, SBPS_STRETCH | SBPS_NOBORDERS, 100);
  m_statusBar.SetPaneInfo(1, ID_INDICATOR_PANE1, 0, 50);
  m_statusBar.SetPaneInfo(2, ID_INDICATOR_PANE2, 0, 50);
  m_statusBar.SetPaneInfo(3, ID_INDICATOR_PANE3, 0, 50);

  // The tool bars: their pictures come from the resources when there.
  const DWORD toolBarStyle = WS_CHILD | WS_VISIBLE | CBRS_ALIGN_TOP | CBRS_TOOLTIPS | CBRS_FLYBY;
  if (!m_mainToolBar.CreateEx(this, TBSTYLE_FLAT, toolBarStyle, CRect(0, 0, 0, 0), kMainToolBarId)) return false;
  m_mainToolBar.LoadToolBar(IDR_MAINFRAME);
  // With this style the tool bar draws an arrow beside a drop-down button. Pressing the arrow
  // sends TBN_DROPDOWN, while the button itself still sends its command.
  m_mainToolBar.GetToolBarCtrl().SetExtendedStyle(TBSTYLE_EX_DRAWDDARROWS);
  // CommandToIndex gives a negative index when the bar has no such button, for example when its
  // resource did not load. The style is then left alone.
  if (const int index = m_mainToolBar.CommandToIndex(ID_FILE_NEW); index >= 0)
    m_mainToolBar.SetButtonStyle(index, m_mainToolBar.GetButtonStyle(index) | TBBS_DROPDOWN);
  if (!m_alignToolBar.CreateEx(this, TBSTYLE_FLAT, toolBarStyle, CRect(0, 0, 0, 0), ID_ALIGN_BAR)) return false;
  m_alignToolBar.LoadToolBar(IDR_ALIGN_TOOLBAR);
  if (!m_navigationBar->CreateEx(this, TBSTYLE_FLAT, toolBarStyle, CRect(0, 0, 0, 0), ID_NAVIGATION_BAR)) return false;
  CDWordArray dropDownCommands;
  CDWordArray dropDownStates;
  dropDownCommands.Add(kPrintCommand);
  dropDownStates.Add(TBSTYLE_DROPDOWN);
  m_navigationBar->SetBtnStyles(dropDownCommands, dropDownStates);
  if (!m_formatBar->Create(this, ID_FORMAT_BAR)) return false;
  m_formatBar->PositionControls();

  // The rebar: three tool bars in a row, the format bar and the formula bar
  // each on a row of its own.
  if (!m_reBar.Create(this, RBS_BANDBORDERS, WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS | WS_CLIPCHILDREN | CBRS_ALIGN_TOP,
                      kReBarId))
    return false;
  const DWORD band = RBBS_GRIPPERALWAYS | RBBS_FIXEDBMP;
  m_reBar.AddBar(&m_mainToolBar, nullptr, nullptr, band);
  m_reBar.AddBar(&m_alignToolBar, nullptr, nullptr, band);
  m_reBar.AddBar(m_navigationBar, nullptr, nullptr, band);
  m_reBar.AddBar(m_formatBar, nullptr, nullptr, band | RBBS_BREAK);
  if (!m_formulaBar->Create(this, ID_FORMULA_BAR)) return false;
  m_reBar.AddBar(m_formulaBar, nullptr, nullptr, band | RBBS_BREAK | RBBS_FIXEDSIZE);
  CReBarCtrl& bands = m_reBar.GetReBarCtrl();
  // The formula bar was added last, so its band has index count - 1. RecalcLayout later looks the
  // band up by this id, whatever position the user has dragged it to. The mask holds nothing but
  // the id, so the band's other settings stay.
  if (const UINT count = bands.GetBandCount(); count > 0) {
    REBARBANDINFO info{};
    info.cbSize = sizeof info;
    info.fMask = RBBIM_ID;
    info.wID = ID_FORMULA_BAR;
    bands.SetBandInfo(count - 1, &info);
  }

  EnableDocking(CBRS_ALIGN_ANY);
  // Set after the frame's EnableDocking, since MFC's version puts its own mini frame class in this
  // field. Bars floated from here on get the studio's class.
  m_pFloatingFrameClass = RUNTIME_CLASS(KcMiniDockFrameWnd);
  for (KcSplitterDialogBar* bar : std::initializer_list<KcSplitterDialogBar*>{m_outputBar, m_worldManagerBar, m_paletteBar}) {
    const UINT id = bar == m_outputBar ? ID_OUTPUT_BAR : bar == m_worldManagerBar ? ID_WORLD_MANAGER_BAR : ID_PALETTE_BAR;
    if (!bar->Create(this, kDockingBarStyle, id)) return false;
    bar->EnableDocking(CBRS_ALIGN_ANY);
  }
  // Replaces the docking the loop has just allowed for the palette: it stays dockable only when
  // the stored value is 1. With the default of 0 it can float but not dock.
  m_paletteBar->EnableDocking(ProfileInt("PaletteManagerDockable", 0) == 1 ? CBRS_ALIGN_ANY : 0);
  if (!m_objectInspectorBar->Create(this, kDockingBarStyle, ID_OBJECT_INSPECTOR_BAR)) return false;
  m_objectInspectorBar->EnableDocking(ProfileInt("ObjectInspectorDockable", 0) == 1 ? CBRS_ALIGN_ANY : 0);
  // The inspector and the formula bar follow the level being edited.
  GetDrawingModel()->SetContextListener([this](KcProjectDoc* document, KcPropertyBag* object) {
    // The cast gives null both for no object and for an object that is not a drawing level, so in
    // either case the two bars are told that there is no level.
    auto* level = dynamic_cast<KcDrawingLevel*>(object);
    m_objectInspectorBar->SetLevel(document, level);
    m_formulaBar->SetLevel(document, level);
  });

  if (!m_editorTaskBar->Create(this, ID_EDITOR_TASK_BAR)) return false;
  m_editorTaskBar->SetWindowText(LoadStudioString(IDS_EDITOR_TASK_BAR_TITLE));
  SetEditorTaskBarStyle(ProfileInt("ShowWndBarStyle", 0) != 0);
  m_editorTaskBar->EnableDocking(CBRS_ALIGN_TOP);

  // Has to be the last step, because a saved layout is matched to the bars by their ids and each
  // bar needs its window by then. Passing true leaves the inspector and the palette as the layout
  // shows them.
  LoadBarState(kDesignBarLayout, true);
  return true;
}

KcWorldTree* KcMainFrame::GetWorldTree() const {
  return m_worldManagerBar != nullptr ? m_worldManagerBar->GetWorldTree() : nullptr;
}

CControlBar* KcMainFrame::FindBar(UINT nID) {
  // Null comes back before the window exists and for an id that belongs to no bar of this frame.
  // The callers here test for it.
  if (GetSafeHwnd() == nullptr) return nullptr;
  return GetControlBar(nID);
}

// ------------------------------------------------------------------ layout

void KcMainFrame::RecalcLayout(BOOL bNotify) {
  // Changing a band or moving a bar's children can ask for another layout. The flag makes such a
  // nested call return at once instead of recursing.
  if (m_bInRecalcLayout) return;
  m_bInRecalcLayout = true;
  CMDIFrameWnd::RecalcLayout(bNotify);
  if (m_reBar.GetSafeHwnd() != nullptr && m_formulaBar->GetSafeHwnd() != nullptr) {
    CReBarCtrl& bands = m_reBar.GetReBarCtrl();
    const int index = bands.IDToIndex(ID_FORMULA_BAR);
    if (index >= 0) {
      // The formula bar's width is passed on to its band as both minimum and ideal width. If the
      // bar now needs 400 and the band says 380, both fields become 400; on the next pass they
      // agree and no SetBandInfo is sent. The structure was filled by GetBandInfo, so the child's
      // heights are written back unchanged.
      const CSize size = m_formulaBar->CalcFixedLayout(TRUE, TRUE);
      REBARBANDINFO info{};
      info.cbSize = sizeof info;
      info.fMask = RBBIM_CHILDSIZE | RBBIM_IDEALSIZE;
      bands.GetBandInfo(static_cast<UINT>(index), &info);
      if (info.cxMinChild != static_cast<UINT>(size.cx) || info.cxIdeal != static_cast<UINT>(size.cx)) {
        info.cxMinChild = static_cast<UINT>(size.cx);
        info.cxIdeal = static_cast<UINT>(size.cx);
        bands.SetBandInfo(static_cast<UINT>(index), &info);
      }
    }
  }
  // A floating bar lies in a mini frame of its own and is not moved by this frame's layout, so
  // only docked bars have their children placed again.
  for (KcSplitterDialogBar* bar : std::initializer_list<KcSplitterDialogBar*>{m_outputBar, m_worldManagerBar,
                                                                              m_objectInspectorBar, m_paletteBar})
    if (bar->GetSafeHwnd() != nullptr && !bar->IsFloating()) bar->RepositionChildren();
  m_bInRecalcLayout = false;
}

void KcMainFrame::ShowBar(UINT nID, bool bShow) {
  CControlBar* bar = FindBar(nID);
  if (bar == nullptr) return;
  // Tests the bar's own style bit instead of IsWindowVisible, which would also be false whenever
  // the frame is hidden. A bar already in the wanted state is left alone, which spares a layout.
  if (((bar->GetStyle() & WS_VISIBLE) != 0) != bShow) ShowControlBar(bar, bShow, FALSE);
}

void KcMainFrame::SetBarDockable(UINT nID, bool bDockable) {
  CControlBar* bar = FindBar(nID);
  if (bar == nullptr) return;
  if (bDockable) {
    bar->EnableDocking(CBRS_ALIGN_ANY);
    return;
  }
  // Turning docking off does not move a bar that is already docked. A docked sizing bar is
  // therefore floated first, at the screen position it has now, and loses its docking afterwards.
  auto* sizing = dynamic_cast<KcSplitterDialogBar*>(bar);
  if (sizing != nullptr && !sizing->IsFloating()) {
    CRect place;
    bar->GetWindowRect(&place);
    FloatControlBar(bar, place.TopLeft(), CBRS_ALIGN_TOP);
  }
  bar->EnableDocking(0);
}

void KcMainFrame::SetEditorTaskBarStyle(bool bBottom) {
  if (m_editorTaskBar->GetSafeHwnd() == nullptr) return;
  // CBRS_ALIGN_ANY covers all four sides, so the old side is cleared before one is set; otherwise
  // the bar could carry top and bottom together.
  DWORD style = m_editorTaskBar->GetBarStyle() & ~CBRS_ALIGN_ANY;
  style |= bBottom ? CBRS_ALIGN_BOTTOM : CBRS_ALIGN_TOP;
  m_editorTaskBar->SetBarStyle(style);
  // Hiding and showing the bar makes the frame lay it out on its new side. It also means that the
  // bar is visible after this call even if it was hidden before.
  ShowControlBar(m_editorTaskBar, FALSE, FALSE);
  ShowControlBar(m_editorTaskBar, TRUE, FALSE);
}

void KcMainFrame::LayOutDefaultBars(LPCTSTR section) {
  RecalcLayout();
  DockControlBar(m_worldManagerBar, AFX_IDW_DOCKBAR_LEFT);
  DockControlBar(m_outputBar, AFX_IDW_DOCKBAR_BOTTOM);
  const int screenWidth = ::GetSystemMetrics(SM_CXSCREEN);
  const int screenHeight = ::GetSystemMetrics(SM_CYSCREEN);
  const int menuHeight = ::GetSystemMetrics(SM_CYMENU);
  const CSize inspector = m_objectInspectorBar->m_szFloat;
  const CSize palette = m_paletteBar->m_szFloat;
  // Both bars float near the lower right corner, the palette 20 pixels left of the inspector. On a
  // 1920 by 1080 screen with a menu height of 20, an inspector of 250 by 400 goes to (1620, 660)
  // and a palette of 200 by 300 to (1400, 760).
  const CPoint inspectorAt(screenWidth - 50 - inspector.cx, screenHeight - inspector.cy - menuHeight);
  const CPoint paletteAt(inspectorAt.x - palette.cx - 20, screenHeight - palette.cy - menuHeight);
  FloatControlBar(m_objectInspectorBar, inspectorAt, CBRS_ALIGN_TOP);
  FloatControlBar(m_paletteBar, paletteAt, CBRS_ALIGN_TOP);
  // In the run layout the two are hidden only after they were floated, so they already have a
  // place when they are shown later.
  if (CString(section) == kRunBarLayout) {
    ShowControlBar(m_objectInspectorBar, FALSE, FALSE);
    ShowControlBar(m_paletteBar, FALSE, FALSE);
  }
}

void KcMainFrame::LoadBarState(LPCTSTR section, bool bShowSideBars) {
  auto* app = dynamic_cast<KcApplication*>(AfxGetApp());
  bool read = false;
  if (app != nullptr) {
    // A saved layout is used only if the last version run equals the current one and the section's
    // summary lists at least one bar. After a version change, or for a section never saved, the
    // count or the comparison fails and the default layout is made instead.
    const CString last = app->GetLastVersionRun();
    const CString summary = CString(section) + "-Summary";
    read = !last.IsEmpty() && last == app->GetCurrentVersion(true) && app->GetProfileInt(summary, "Bars", 0) > 0;
  }
  if (!read) {
    LayOutDefaultBars(section);
  } else {
    // One batch: the layout's values are read with the settings' mounted
    // keys looked at once.
    korvane::RegistryWriteBatch batch;
    CFrameWnd::LoadBarState(section);
    for (KcSplitterDialogBar* bar : std::initializer_list<KcSplitterDialogBar*>{m_paletteBar, m_outputBar,
                                                                                m_objectInspectorBar}) {
      // The sizing bars' own values are read after the class library has restored the basic
      // layout. SaveBarState writes them for the same three bars.
      bar->loadAdditionalState();
      bar->onResetState();
    }
  }
  // False hides both bars whatever the layout says. True does not force them to be shown.
  if (!bShowSideBars) {
    ShowBar(ID_OBJECT_INSPECTOR_BAR, false);
    ShowBar(ID_PALETTE_BAR, false);
  }
}

void KcMainFrame::SaveBarState(LPCTSTR section) {
  korvane::RegistryWriteBatch batch;  // the whole layout reaches the settings file in one write
  CFrameWnd::SaveBarState(section);
  for (KcSplitterDialogBar* bar : std::initializer_list<KcSplitterDialogBar*>{m_objectInspectorBar, m_paletteBar,
                                                                              m_outputBar})
    if (bar->GetSafeHwnd() != nullptr) bar->saveAdditionalState();
  // LoadBarState accepts a stored layout by comparing the last version run with the current one,
  // so the version is recorded together with the layout.
  if (auto* app = dynamic_cast<KcApplication*>(AfxGetApp())) app->SetLastVersionRun();
}

// ---------------------------------------------------------- active windows

void KcMainFrame::OnChildActivate(bool bActivated, CMDIChildWnd* pActivated, CMDIChildWnd* pDeactivated) {
  if (bActivated && pActivated != nullptr) {
    // The child's class name serves as the layout's section, so all frames of one class share a
    // layout, and going between two of them loads nothing. A graphics frame has its name noted but
    // no layout loaded here; going from a data frame to a graphics frame and back therefore loads
    // the data frame's layout again.
    const CString name = pActivated->GetRuntimeClass()->m_lpszClassName;
    if (m_layoutClass.IsEmpty() || m_layoutClass != name) {
      if (dynamic_cast<KcGraphicsFrame*>(pActivated) == nullptr) LoadBarState(name, false);
      m_layoutClass = name;
    }
  } else if (!bActivated && pDeactivated != nullptr && dynamic_cast<KcGraphicsFrame*>(pDeactivated) == nullptr) {
    // Saved when the child is deactivated, under the same class name that the load uses. Graphics
    // frames are left out here just as they are above.
    SaveBarState(pDeactivated->GetRuntimeClass()->m_lpszClassName);
  }
}

void KcMainFrame::SetActiveBar(CWnd* pBar) {
  if (pBar != nullptr) {
    m_activeBar = pBar;
    return;
  }
  // A null bar works as a switch for the world manager. If the output bar was active and the
  // manager is visible, the first such call makes the manager active, the second leaves no bar
  // active, and the third picks the manager again.
  const bool managerShown = m_worldManagerBar->GetSafeHwnd() != nullptr && m_worldManagerBar->IsWindowVisible();
  m_activeBar = managerShown && m_activeBar != m_worldManagerBar ? m_worldManagerBar : nullptr;
}

bool KcMainFrame::IsBarActive(CWnd* pBar) const { return IsBarActive(pBar, ::GetFocus()); }

bool KcMainFrame::IsBarActive(CWnd* pBar, HWND focus) const {
  if (pBar == nullptr || pBar->GetSafeHwnd() == nullptr) return false;
  // A bar set through SetActiveBar counts as active while it is visible, even when the focus is
  // elsewhere. Any other bar needs the focus on itself or on a window inside it.
  if (m_activeBar == pBar && pBar->IsWindowVisible()) return true;
  return Contains(pBar, focus);
}

CDocument* KcMainFrame::GetActiveDocument() {
  // No document is offered while the frame closes. Otherwise the world manager's document comes
  // first when that bar is active, then the active child's, then whatever the base class finds.
  if (m_bClosing) return nullptr;
  if (IsBarActive(m_worldManagerBar))
    if (CDocument* document = m_worldManagerBar->GetActiveDocument()) return document;
  if (CMDIChildWnd* child = MDIGetActive())
    if (CDocument* document = child->GetActiveDocument()) return document;
  return CMDIFrameWnd::GetActiveDocument();
}

bool KcMainFrame::RouteBarCommand(UINT nID, int nCode, void* pExtra, AFX_CMDHANDLERINFO* pHandlerInfo) {
  // Every tool bar button asks at each idle moment: the focus is looked up
  // once for the five bars.
  const HWND focus = ::GetFocus();
  if (IsBarActive(m_worldManagerBar, focus) && m_worldManagerBar->OnCmdMsg(nID, nCode, pExtra, pHandlerInfo))
    return true;
  if (IsBarActive(m_objectInspectorBar, focus) && m_objectInspectorBar->OnCmdMsg(nID, nCode, pExtra, pHandlerInfo))
    return true;
  // These commands go to the formula bar whenever it has a window, wherever the focus is. Thus
  // 47468 reaches it while the user works in an editor, but 47480 only when the bar itself is
  // active.
  const bool formulaCommand = (nID >= 47467 && nID <= 47470) || nID == 47493;
  if (m_formulaBar->GetSafeHwnd() != nullptr && (formulaCommand || IsBarActive(m_formulaBar, focus)) &&
      m_formulaBar->OnCmdMsg(nID, nCode, pExtra, pHandlerInfo))
    return true;
  // The order of the tests is the order of precedence: the first active bar that handles a command
  // ends the search, and a bar that does not handle it lets the next one try.
  if (IsBarActive(m_outputBar, focus) && m_outputBar->OnCmdMsg(nID, nCode, pExtra, pHandlerInfo)) return true;
  if (IsBarActive(m_paletteBar, focus) && m_paletteBar->OnCmdMsg(nID, nCode, pExtra, pHandlerInfo)) return true;
  return false;
}

BOOL KcMainFrame::OnCmdMsg(UINT nID, int nCode, void* pExtra, AFX_CMDHANDLERINFO* pHandlerInfo) {
  if (RouteBarCommand(nID, nCode, pExtra, pHandlerInfo)) return TRUE;
  // The active editor (its view, document and frame), then this frame and
  // the application.
  if (CMDIChildWnd* child = MDIGetActive(); child != nullptr && child->OnCmdMsg(nID, nCode, pExtra, pHandlerInfo))
    return TRUE;
  // CFrameWnd's version is called on purpose: CMDIFrameWnd's would offer the command to the active
  // child a second time.
  return CFrameWnd::OnCmdMsg(nID, nCode, pExtra, pHandlerInfo);
}

BOOL KcMainFrame::OnCommand(WPARAM wParam, LPARAM lParam) { return CMDIFrameWnd::OnCommand(wParam, lParam); }

BOOL KcMainFrame::PreTranslateMessage(MSG* pMsg) {
  // Home stays with the window that has the focus.
  if (pMsg->message == WM_KEYDOWN && pMsg->wParam == VK_HOME) return FALSE;
  return CMDIFrameWnd::PreTranslateMessage(pMsg);
}

void KcMainFrame::BeginModalState() { CMDIFrameWnd::BeginModalState(); }

// ------------------------------------------------------------ child frames

KcGraphicsFrame* KcMainFrame::ShowScene(KcProjectDoc* pDocument, KcDrawing* pDrawing, KcPropertyBag* pNode,
                                        int nFrameKinds) {
  if (pDocument == nullptr || pDrawing == nullptr) return nullptr;
  // An open frame that matches is used again, restored first if it is minimized, and only has to
  // show the node. A new frame is created only when none is found.
  if (KcGraphicsFrame* frame = pDocument->FindGraphicsFrame(pDrawing, nFrameKinds)) {
    if (frame->IsIconic()) frame->ShowWindow(SW_RESTORE);
    frame->MDIActivate();
    frame->ShowNode(pDrawing, pNode);
    return frame;
  }
  return OpenSceneFrame(pDocument, pDrawing, pNode, true);
}

KcGraphicsFrame* KcMainFrame::OpenSceneFrame(KcProjectDoc* pDocument, KcDrawing* pDrawing, KcPropertyBag* pNode,
                                             bool bMakeVisible) {
  auto* projectTemplate = pDocument != nullptr ? dynamic_cast<KcProjectDocTemplate*>(pDocument->GetDocTemplate()) : nullptr;
  if (projectTemplate == nullptr || pDrawing == nullptr) return nullptr;
  auto* active = dynamic_cast<KcGraphicsFrame*>(MDIGetActive());
  // The active frame serves as the model for the new one only if it shows the same drawing;
  // otherwise no model is passed.
  CFrameWnd* model = active != nullptr && active->GetDrawing() == pDrawing ? active : nullptr;
  auto* frame = dynamic_cast<KcGraphicsFrame*>(projectTemplate->CreateGraphicsFrame(pDocument, model));
  if (frame == nullptr) return nullptr;
  // The drawing is set before InitialUpdateFrame, so that it is already there when the views get
  // their initial update.
  frame->ShowNode(pDrawing, pNode);
  projectTemplate->InitialUpdateFrame(frame, pDocument, bMakeVisible);
  return frame;
}

KcDataFrame* KcMainFrame::ShowDataItem(KcProjectDoc* pDocument, KcQuery* pQuery, int nViewFlags) {
  if (pDocument == nullptr || pQuery == nullptr) return nullptr;
  // The view flags narrow the search for an open frame. OpenDataFrame does not take them, so they
  // have no influence on a frame that is newly created.
  if (KcDataFrame* frame = pDocument->FindDataFrame(pQuery, nViewFlags)) {
    if (frame->IsIconic()) frame->ShowWindow(SW_RESTORE);
    frame->MDIActivate();
    return frame;
  }
  return OpenDataFrame(pDocument, pQuery, true);
}

KcDataFrame* KcMainFrame::OpenDataFrame(KcProjectDoc* pDocument, KcQuery* pQuery, bool bMakeVisible) {
  auto* projectTemplate = pDocument != nullptr ? dynamic_cast<KcProjectDocTemplate*>(pDocument->GetDocTemplate()) : nullptr;
  if (projectTemplate == nullptr || pQuery == nullptr) return nullptr;
  auto* active = dynamic_cast<KcDataFrame*>(MDIGetActive());
  CFrameWnd* model = active != nullptr && active->GetQuery() == pQuery ? active : nullptr;
  // Unlike a scene frame, which is given its drawing afterwards, a data frame receives its query
  // as it is created.
  KcDataFrame* frame = projectTemplate->CreateDataFrame(pDocument, model, pQuery);
  if (frame == nullptr) return nullptr;
  projectTemplate->InitialUpdateFrame(frame, pDocument, bMakeVisible);
  return frame;
}

KcWorldFrame* KcMainFrame::OpenWorldFrame(KcProjectDoc* pDocument, bool bMakeVisible) {
  auto* projectTemplate = pDocument != nullptr ? dynamic_cast<KcProjectDocTemplate*>(pDocument->GetDocTemplate()) : nullptr;
  if (projectTemplate == nullptr) return nullptr;
  // Does not look for a world frame already open: each call makes another one. An active world
  // frame is the model whatever document it belongs to.
  CFrameWnd* model = dynamic_cast<KcWorldFrame*>(MDIGetActive());
  auto* frame = dynamic_cast<KcWorldFrame*>(projectTemplate->CreateWorldFrame(pDocument, model));
  if (frame == nullptr) return nullptr;
  projectTemplate->InitialUpdateFrame(frame, pDocument, bMakeVisible);
  return frame;
}

// ------------------------------------------------------------------ output

bool KcMainFrame::AddOutputMessage(const CString& strText, int nKind) {
  // False tells the caller that the line was dropped, because there is no window or the frame is
  // closing.
  if (GetSafeHwnd() == nullptr || m_bClosing) return false;
  if (m_outputBar->GetSafeHwnd() != nullptr) m_outputBar->AddMessage(strText, nKind);
  // The listener the frame replaced hears every line; nobody sees a hidden
  // frame's bar, so without one the line goes to standard error too.
  if (m_previousListener != nullptr)
    m_previousListener->OnOutputMessage(strText, nKind);
  else if (!IsWindowVisible())
    std::fprintf(stderr, "korbench: %s\n", static_cast<LPCTSTR>(strText));
  return true;
}

void KcMainFrame::PostOutputMessage(const CString& strText, int nKind) {
  // The result is not looked at: if the frame cannot take the object, PostSyncObject deletes it
  // and the line is lost.
  PostSyncObject(new KcDebugText(this, strText, nKind));
}

bool KcMainFrame::PostSyncObject(KcUpdateUISyncObject* pObject) {
  // The object belongs to this method from the first line, so every refusal below deletes it and
  // the caller must not touch it after the call. As the lock is declared later, it is released
  // before that deletion.
  std::unique_ptr<KcUpdateUISyncObject> owned(pObject);
  if (owned == nullptr || m_hWnd == nullptr || m_bClosing) return false;
  // Held over both the post and the insertion. The frame's thread may receive the message at once,
  // but it waits for this lock in PostFrameAction; without it the thread could look before the
  // object is in the set and ignore it.
  std::lock_guard lock(m_postLock);
  if (m_bPostsClosed) return false;
  if (!::PostMessage(m_hWnd, WM_POSTACTION, FrameActionRunObject, reinterpret_cast<LPARAM>(owned.get()))) return false;
  // From here the set stands for the ownership: either PostFrameAction takes the object out and
  // deletes it after use, or the destructor deletes it.
  m_pendingPosts.insert(owned.release());
  return true;
}

// ----------------------------------------------------------- posted work

LRESULT KcMainFrame::OnPostAction(WPARAM wParam, LPARAM lParam) {
  PostFrameAction(wParam, lParam);
  // The listener hears of each action after it was carried out. For FrameActionRunObject the
  // object in lParam may already be deleted by then, so a listener must not follow that pointer.
  if (m_listener) m_listener(wParam, lParam);
  return 0;
}

LRESULT KcMainFrame::PostFrameAction(WPARAM wCode, LPARAM lObject) {
  KcKorbenchApp* app = GetStudioApp();
  switch (wCode) {
    case FrameActionRunObject: {
      auto* posted = reinterpret_cast<KcUpdateUISyncObject*>(lObject);
      {
        // Only an object this frame posted and still holds runs.
        std::lock_guard lock(m_postLock);
        // The pointer from the message is only compared here, not followed, so a message that
        // names an unknown object does nothing. The lock ends with this block, which lets Execute
        // post further objects without waiting for itself.
        if (m_pendingPosts.erase(posted) == 0) return 0;
      }
      std::unique_ptr<KcUpdateUISyncObject> object(posted);
      // While the frame closes the object is deleted without being run.
      if (!m_bClosing) object->Execute();
      return 0;
    }
    case FrameActionCatalogLoaded: {
      if (m_bClosing || app == nullptr) return 0;
      auto* dbms = reinterpret_cast<KcDbms*>(lObject);
      // The database may have been closed between the post and its handling, so the pointer is
      // used only after the manager confirms that it still lists it.
      if (app->GetDbmsManager()->Contains(dbms)) {
        // A database without a catalogue workbook skips the tree and the queries, but the message
        // is still written.
        if (KcWorkbookBase* workbook = dbms->GetCatalogWorkbookDirect()) {
          app->GetWorkbookTree()->OnCatalogLoaded(workbook);
          app->RebindAllWorldQueries();
        }
        CString message;
        message.Format(LoadStudioString(IDS_CATALOGUE_LOADED), LPCTSTR(dbms->GetExtName()));
        AddOutputMessage(message, OutputInformation);
      }
      // A new-query dialog takes the loaded catalogue among its workbooks.
      if (m_waitingDialog != nullptr && m_waitingDialog->GetSafeHwnd() != nullptr) m_waitingDialog->RefreshWorkbooks();
      // Cleared even if the database is no longer listed: a waiting dialog is served by one loaded
      // catalogue and then forgotten.
      m_waitingDialog = nullptr;
      return 0;
    }
    case FrameActionCatalogFailed:
    case FrameActionCatalogCancelled: {
      if (app == nullptr) return 0;
      auto* dbms = reinterpret_cast<KcDbms*>(lObject);
      // A database closed meanwhile is no longer listed: its end is ignored.
      if (!app->GetDbmsManager()->Contains(dbms)) return 0;
      // The workbook's pointer is fetched before the database forgets it, because the tree still
      // needs it to remove the entry.
      if (KcWorkbookBase* workbook = dbms->GetCatalogWorkbookDirect()) {
        dbms->ForgetCatalogWorkbook();
        app->GetWorkbookTree()->RemoveWorkbook(workbook);
      }
      // A failure and a cancellation are cleaned up alike; they differ in the text and in whether
      // the line counts as an error or as information.
      const bool failed = wCode == FrameActionCatalogFailed;
      CString message;
      message.Format(LoadStudioString(failed ? IDS_CATALOGUE_LOAD_FAILED : IDS_CATALOGUE_LOAD_CANCELLED),
                     LPCTSTR(dbms->GetExtName()));
      AddOutputMessage(message, failed ? OutputError : OutputInformation);
      return 0;
    }
    case FrameActionChildClosed:
      // Only when the last editor is gone does the keyboard focus go to the world manager, and
      // only if that bar is visible.
      if (MDIGetActive() == nullptr && m_worldManagerBar->GetSafeHwnd() != nullptr &&
          m_worldManagerBar->IsWindowVisible())
        m_worldManagerBar->SetFocus();
      return 0;
    case FrameActionStartUpEnd:
      RunStartUpWork(reinterpret_cast<KcProjectDoc*>(lObject));
      return 0;
    case FrameActionWorkbookLoaded:
      // The new workbook's own queries are bound first, then those of all worlds are bound again.
      if (app != nullptr) app->BindWorkbookQueries(reinterpret_cast<KcWorkbookBase*>(lObject));
      if (app != nullptr) app->RebindAllWorldQueries();
      return 0;
    default:
      return 0;
  }
}

void KcMainFrame::RunStartUpWork(KcProjectDoc* pDocument) {
  // The action can arrive often, as OnShowWindow sends it each time the frame is shown. Only the
  // first call does the work, with the document that call carries.
  if (m_bStartUpDone) return;
  m_bStartUpDone = true;
  auto* app = dynamic_cast<KcKorbenchApp*>(AfxGetApp());
  if (app != nullptr) app->StopSplashing();
  if (m_worldManagerBar->GetSafeHwnd() != nullptr) m_worldManagerBar->RedrawWindow();
  RedrawWindow();
  // Too little room for temporary files on the drive of TEMP (else TMP).
  const char* temporary = std::getenv("TEMP");
  // A TEMP that is set but empty counts as missing. If TMP gives nothing either, the disk check is
  // left out.
  if (temporary == nullptr || *temporary == '\0') temporary = std::getenv("TMP");
  if (temporary != nullptr && *temporary != '\0') {
    const CString folder = CString(temporary).Left(520);
    ULARGE_INTEGER available{};
    // The call reports the bytes available to the current user. The limit is 1,048,576 bytes:
    // 1,000,000 free gives the warning, exactly 1,048,576 does not. When the call itself fails
    // nothing is reported.
    if (::GetDiskFreeSpaceExA(folder, &available, nullptr, nullptr) && available.QuadPart < kLowDiskSpace) {
      CString message;
      message.FormatMessage(LoadStudioString(IDS_LOW_DISK_SPACE), LPCTSTR(folder));
      AddOutputMessage(message, OutputWarning);
    }
  }
  if (app == nullptr) return;
  const bool reload = ProfileInt("ReloadWorldsAtStartup", 1) == 1;
  const bool prompt = ProfileInt("LoginPromptOnStartup", 1) == 1;
  // The connect command is posted only if prompting is on, reloading is off, and no reloaded world
  // connects on opening by itself. With the defaults, both settings are 1, so no prompt appears
  // and the queries are bound again if there is a document. Posting, unlike sending, lets the
  // start-up work finish first.
  if (prompt && !reload && !(app->WasWorldReloaded() && app->GetConnectOnOpen()))
    PostMessage(WM_COMMAND, kConnectCommand);
  else if (pDocument != nullptr)
    app->RebindAllWorldQueries();
}

LRESULT KcMainFrame::OnDbmsDisconnect(WPARAM, LPARAM lParam) {
  if (KcKorbenchApp* app = GetStudioApp()) app->OnDbmsDisconnect(reinterpret_cast<KcDbms*>(lParam));
  return 0;
}

LRESULT KcMainFrame::OnFillWorkbookCombo(WPARAM, LPARAM lParam) {
  auto* combo = reinterpret_cast<CComboBox*>(lParam);
  KcKorbenchApp* app = GetStudioApp();
  // For this message 1 means that nothing could be filled in and 0 that the combo was filled, even
  // if no workbook qualified.
  if (combo == nullptr || app == nullptr) return 1;
  KcWorkbookManager* manager = app->GetWorkbookManager();
  for (POSITION position = manager->GetEntries().GetHeadPosition(); position != nullptr;) {
    // GetNext moves the position on before the test below, so skipping a workbook cannot hold up
    // the loop.
    KcWorkbookBase* workbook = manager->GetEntries().GetNext(position)->workbook;
    if (workbook == nullptr || workbook->IsLoading()) continue;
    const int index = combo->AddString(workbook->GetDisplayName());
    if (index >= 0) combo->SetItemData(index, reinterpret_cast<DWORD_PTR>(workbook));
  }
  // A sorted combo moves entries as others arrive: the current workbook is
  // found by its item data once all are in.
  int selected = -1;
  for (int i = 0; i < combo->GetCount() && selected < 0; ++i)
    if (reinterpret_cast<KcWorkbookBase*>(combo->GetItemData(i)) == manager->GetCurrentWorkbook()) selected = i;
  // When the current workbook is not in the list, for instance because it is still loading, the
  // first entry is selected. An empty combo gets no selection.
  if (combo->GetCount() > 0) combo->SetCurSel(selected >= 0 ? selected : 0);
  return 0;
}

LRESULT KcMainFrame::OnSelectWorkbook(WPARAM, LPARAM lParam) {
  if (KcKorbenchApp* app = GetStudioApp())
    app->GetWorkbookManager()->SetCurrentWorkbook(reinterpret_cast<KcWorkbookBase*>(lParam));
  return 0;
}

LRESULT KcMainFrame::OnGetWorkbookDbms(WPARAM, LPARAM lParam) {
  // The sender passes a block with exactly this layout, so the order of the two fields must match
  // on both sides.
  struct Request {
    KcDbms* result;
    KcWorkbookBase* workbook;
  };
  auto* request = reinterpret_cast<Request*>(lParam);
  KcKorbenchApp* app = GetStudioApp();
  if (request == nullptr || app == nullptr) return 0;
  // An unknown workbook leaves the result as the sender had set it, so the sender has to give it a
  // starting value.
  if (KcWorkbookInfo* info = app->GetWorkbookManager()->FindWorkbookInfo(request->workbook)) request->result = info->dbms;
  return 0;
}

LRESULT KcMainFrame::OnFillTableCombo(WPARAM, LPARAM lParam) {
  auto* combo = reinterpret_cast<CComboBox*>(lParam);
  KcKorbenchApp* app = GetStudioApp();
  KcWorkbookBase* current = app != nullptr ? app->GetWorkbookManager()->GetCurrentWorkbook() : nullptr;
  auto* workbook = dynamic_cast<KcWorkbook*>(current);
  // Tables are listed only when the current workbook is a KcWorkbook of the ODBC type. In all
  // other cases 1 is returned and the combo stays as it was.
  if (combo == nullptr || workbook == nullptr || workbook->GetType() != WORKBOOK_ODBC) return 1;
  KcWorkbookTableList* tables = workbook->GetTables();
  for (POSITION position = tables->GetHeadPosition(); position != nullptr;) {
    KcWorkbookTable* table = tables->GetNext(position);
    CString name;
    // The workbook's alias setting picks which name is shown. The item data is the table's pointer
    // in both cases, so whoever reads the combo need not look at the text.
    if (workbook->ShowTableAliases())
      table->GetDisplayNameWithOwner(name, false, 1);
    else
      table->GetNameWithOwner(name, false, 1);
    const int index = combo->AddString(name);
    combo->SetItemData(index, reinterpret_cast<DWORD_PTR>(table));
  }
  return 0;
}

// ------------------------------------------------------------------ windows

void KcMainFrame::OnClose() {
  {
    // The placement and the bars' layout reach the settings file in one
    // write. The batch ends before the class library's close, whose save
    // questions are modal: the settings stay open to other processes then.
    korvane::RegistryWriteBatch batch;
    // A frame that is hidden does not store its placement, so the one saved while it was last
    // visible is kept.
    if (IsWindowVisible()) {
      WINDOWPLACEMENT placement{};
      placement.length = sizeof placement;
      GetWindowPlacement(&placement);
      // rcNormalPosition is the restored rectangle even while the window is maximized, so the
      // normal size is saved next to the separate maximized flag.
      if (auto* app = dynamic_cast<KcApplication*>(AfxGetApp()))
        app->SaveWindowPlacement(placement.showCmd == SW_SHOWMAXIMIZED, CRect(placement.rcNormalPosition));
    }
    // The active editor lets go of the bars' layout first (it saves it).
    if (CMDIChildWnd* child = MDIGetActive()) {
      child->OnMDIActivate(FALSE, nullptr, child);
    } else {
      // A palette hidden only while no frame is open is kept as shown, or
      // the next run's first scene would load it hidden.
      if (m_paletteBar->IsHiddenForNoFrame()) ShowControlBar(m_paletteBar, TRUE, FALSE);
      SaveBarState(kDesignBarLayout);
    }
  }
  // Set after the layout is saved and before the base class closes the window. From here
  // GetActiveDocument gives null and posted objects are deleted unrun.
  m_bClosing = true;
  if (KcKorbenchApp* app = GetStudioApp()) app->CloseJovWorkbooks();
  // The base class's close may destroy the window and delete this object with it. The handle is
  // therefore kept in a local variable, and no member is touched until the test below has shown
  // that the frame still exists.
  const HWND window = m_hWnd;
  CMDIFrameWnd::OnClose();
  // A close that a question cancelled leaves the studio working (else the
  // frame is gone with its window).
  if (::IsWindow(window) && CWnd::FromHandlePermanent(window) == this) {
    // The closing state is undone, and the active child is activated again to balance the
    // deactivation made before the close.
    m_bClosing = false;
    if (CMDIChildWnd* child = MDIGetActive()) child->OnMDIActivate(TRUE, child, nullptr);
  }
}

void KcMainFrame::OnDestroy() {
  // A window can be destroyed without passing through OnClose, so the flag is set and the
  // workbooks are closed here as well.
  m_bClosing = true;
  if (KcKorbenchApp* app = GetStudioApp()) {
    app->CloseJovWorkbooks();
    app->DisconnectAll(false);
  }
  // The listener before the frame takes the lines again (one installed
  // after the frame stays).
  if (KiOutputListener* current = korvane::studio::SetOutputListener(m_previousListener); current != this)
    korvane::studio::SetOutputListener(current);
  // The call before this one returns the listener it replaced. If that was a later one, X, instead
  // of this frame, X is put back in place. The field is then cleared so that the frame keeps no
  // pointer to a listener it no longer stands in for.
  m_previousListener = nullptr;
  CMDIFrameWnd::OnDestroy();
}

void KcMainFrame::OnShowWindow(BOOL bShow, UINT nStatus) {
  // Sent, not posted, so the start-up work is over before the base class handles the showing. The
  // zero gives RunStartUpWork a null document.
  if (bShow) SendMessage(WM_POSTACTION, FrameActionStartUpEnd, 0);
  CMDIFrameWnd::OnShowWindow(bShow, nStatus);
}

void KcMainFrame::OnActivate(UINT nState, CWnd* pWndOther, BOOL bMinimized) {
  if (nState == WA_INACTIVE) {
    const HWND other = pWndOther != nullptr ? pWndOther->GetSafeHwnd() : nullptr;
    // The focus is remembered unless the frame loses activation to a window it owns, such as a
    // dialog. A null other window, as when another application's window is activated, counts as
    // not owned.
    if (other == nullptr || ::GetWindow(other, GW_OWNER) != m_hWnd) m_hWndRememberedFocus = ::GetFocus();
    CMDIFrameWnd::OnActivate(nState, pWndOther, bMinimized);
    return;
  }
  CMDIFrameWnd::OnActivate(nState, pWndOther, bMinimized);
  // Runs after the base class, which may set the focus itself. The remembered handle is used only
  // if it is still a window inside this frame, since the control may have been destroyed in the
  // meantime.
  if (m_hWndRememberedFocus != nullptr && ::IsWindow(m_hWndRememberedFocus) && ::IsChild(m_hWnd, m_hWndRememberedFocus))
    ::SetFocus(m_hWndRememberedFocus);
  // Forgotten whether or not it was used, so an old handle is not tried at a later activation.
  m_hWndRememberedFocus = nullptr;
}

void KcMainFrame::OnActivateApp(BOOL bActive, DWORD dwThreadID) {
  m_bApplicationActive = bActive != FALSE;
  CMDIFrameWnd::OnActivateApp(bActive, dwThreadID);
  if (KcKorbenchApp* app = GetStudioApp())
    if (KcProjectDocTemplate* projectTemplate = app->FindProjectDocTemplate())
      projectTemplate->SetApplicationActive(m_bApplicationActive);
}

LRESULT KcMainFrame::OnIdleUpdateCmdUI(WPARAM wParam, LPARAM lParam) {
  // The editing context follows the active window only while the application or this frame is
  // active; in the background the last context stays.
  if (m_bApplicationActive || ::GetActiveWindow() == m_hWnd) {
    auto* sceneFrame = dynamic_cast<KcGraphicsFrame*>(MDIGetActive());
    KcDesignView* view = sceneFrame != nullptr ? sceneFrame->GetEditedView() : nullptr;
    // Without an active graphics frame, or with one that has no edited view, both arguments are
    // null, and so the context is emptied.
    GetDrawingModel()->UpdateCurrentContext(view, view != nullptr ? static_cast<KcPropertyBag*>(view->GetLevel()) : nullptr);
  }
  return CMDIFrameWnd::OnIdleUpdateCmdUI(wParam, lParam);
}

void KcMainFrame::OnUpdateFrameTitle(BOOL bAddToTitle) {
  // Frames without FWS_ADDTOTITLE keep the title they have.
  if ((m_dwFrameStyle & FWS_ADDTOTITLE) == 0) return;
  CString current;
  GetWindowText(current);
  if (m_worldManagerBar->GetSafeHwnd() != nullptr && m_worldManagerBar->IsWindowVisible() &&
      m_worldManagerBar->IsWorkbookPageShown()) {
    // The current workbook's name (or name and data source, for one kept
    // in a database) before the studio's own title.
    CString name;
    KcKorbenchApp* app = GetStudioApp();
    KcWorkbookManager* workbooks = app != nullptr ? app->GetWorkbookManager() : nullptr;
    if (KcWorkbookBase* workbook = workbooks != nullptr ? workbooks->GetCurrentWorkbook() : nullptr)
      if (auto* document = dynamic_cast<KcWorkbookDocument*>(app->FindWorkbookDocument(workbook)))
        name = document->GetFrameTitleName();
    // With a name "Sales" and the studio title "Studio" the window shows "Sales - Studio"; without
    // a name it shows "Studio". The text is set only when it differs, because this runs repeatedly
    // and each change would redraw the caption.
    const CString title = name.IsEmpty() ? m_strTitle : name + " - " + m_strTitle;
    if (current != title) SetWindowText(title);
    return;
  }
  if (CDocument* document = GetActiveDocument()) {
    if (CMDIChildWnd* child = MDIGetActive()) child->OnUpdateFrameTitle(bAddToTitle);
    const CString part = document->GetTitle();
    // The title is kept if it starts with the document's title and contains the studio's part. For
    // a document "Plan", "Plan:2 - Studio" stays, while "Other - Studio" becomes "Plan - Studio".
    if (current.Find(part) != 0 || current.Find(" - " + m_strTitle) < 0) SetWindowText(part + " - " + m_strTitle);
    return;
  }
  CString childTitle;
  if (CMDIChildWnd* child = MDIGetActive()) child->GetWindowText(childTitle);
  // With no document the child's window text takes the place of a document name. Null leaves the
  // studio's title alone.
  UpdateFrameTitleForDocument(childTitle.IsEmpty() ? nullptr : LPCTSTR(childTitle));
}

// --------------------------------------------------------------- commands

void KcMainFrame::OnToolBarDropDown(NMHDR* pNotify, LRESULT* pResult) {
  *pResult = 0;
  auto* notify = reinterpret_cast<NMTOOLBAR*>(pNotify);
  CMenu menu;
  if (!menu.LoadMenu(IDR_NEW_DROPDOWN)) return;
  CMenu* popup = menu.GetSubMenu(0);
  CRect button;
  // GetItemRect answers in the tool bar's client coordinates and TrackPopupMenu wants screen
  // coordinates, hence the conversion. The menu then opens directly below the button, aligned with
  // its left edge.
  m_mainToolBar.GetItemRect(m_mainToolBar.CommandToIndex(notify->iItem), &button);
  m_mainToolBar.ClientToScreen(&button);
  // This frame is the menu's owner, so the chosen item arrives here as an ordinary command.
  if (popup != nullptr) popup->TrackPopupMenu(TPM_LEFTALIGN | TPM_VERTICAL, button.left, button.bottom, this);
  menu.DestroyMenu();
}

BOOL KcMainFrame::OnToggleBar(UINT nID) {
  CControlBar* bar = FindBar(nID == ID_HIDE_OUTPUT_BAR ? ID_OUTPUT_BAR : nID);
  // FALSE from an ON_COMMAND_EX handler lets the routing go on to other targets, while TRUE ends
  // it.
  if (bar == nullptr) return FALSE;
  ShowControlBar(bar, (bar->GetStyle() & WS_VISIBLE) == 0, FALSE);
  return TRUE;
}

void KcMainFrame::OnUpdateToggleBar(CCmdUI* pCmdUI) {
  const UINT id = pCmdUI->m_nID == ID_HIDE_OUTPUT_BAR ? ID_OUTPUT_BAR : pCmdUI->m_nID;
  CControlBar* bar = FindBar(id);
  pCmdUI->SetCheck(bar != nullptr && (bar->GetStyle() & WS_VISIBLE) != 0);
  if (id == ID_OBJECT_INSPECTOR_BAR) {
    // The inspector is of use only with a graphics frame, so its menu entry follows the active
    // child, not the bar's own existence.
    pCmdUI->Enable(dynamic_cast<KcGraphicsFrame*>(MDIGetActive()) != nullptr);
  } else if (id == ID_PALETTE_BAR) {
    CMDIChildWnd* child = MDIGetActive();
    CView* view = child != nullptr ? child->GetActiveView() : nullptr;
    // The palette decides by the class of the active view, so the entry is disabled when no child
    // is open or the view is of another kind.
    pCmdUI->Enable(view != nullptr && m_paletteBar->IsForViewClass(view->GetRuntimeClass()));
  } else {
    pCmdUI->Enable(bar != nullptr);
  }
}

BOOL KcMainFrame::OnFocusBar(UINT nID) {
  const UINT bar = nID == ID_FOCUS_OUTPUT_BAR        ? ID_OUTPUT_BAR
                   : nID == ID_FOCUS_WORLD_MANAGER    ? ID_WORLD_MANAGER_BAR
                   : nID == ID_FOCUS_OBJECT_INSPECTOR ? ID_OBJECT_INSPECTOR_BAR
                   : nID == ID_FOCUS_PALETTE          ? ID_PALETTE_BAR
                                                      : ID_FORMULA_BAR;
  // Shown before it gets the focus, so that the keyboard does not go to a hidden bar.
  ShowBar(bar, true);
  if (CControlBar* found = FindBar(bar)) found->SetFocus();
  return TRUE;
}

void KcMainFrame::OnCloseAllWindows() {
  for (CMDIChildWnd* child = MDIGetActive(); child != nullptr;) {
    // SendMessage returns after the child has dealt with the close, so asking for the active child
    // afterwards gives the next one, or the same one if it stayed open. Leaving the loop in that
    // case keeps it from asking the same child forever.
    child->SendMessage(WM_CLOSE);
    CMDIChildWnd* next = MDIGetActive();
    if (next == child) break;  // a frame that refused to close
    child = next;
  }
}

void KcMainFrame::OnNextWindow() { MDINext(); }

void KcMainFrame::OnPreviousWindow() { MDIPrev(); }

void KcMainFrame::OnCloseWindow() {
  if (CMDIChildWnd* child = MDIGetActive()) child->SendMessage(WM_CLOSE);
}

void KcMainFrame::OnUpdateAlwaysEnabled(CCmdUI* pCmdUI) { pCmdUI->Enable(TRUE); }

void KcMainFrame::OnUpdateEmptyPane(CCmdUI* pCmdUI) { pCmdUI->SetText(""); }

void KcMainFrame::OnHelpOverview() {
  if (CWinApp* app = AfxGetApp()) app->WinHelp(9999, HELP_CONTEXT);
}

void KcMainFrame::OnTutorial() { OpenTutorialPage("Tutorial", "Index.htm"); }

void KcMainFrame::OnIgnoredCommand() {}

void KcMainFrame::OpenTutorialPage(const CString& folder, const CString& file) {
  const CString directory = KcKorbenchApp::GetProgramFolder() + "/" + folder;
  const CString path = directory + "/" + file;
  const CString caption = AfxGetAppName();
  // A missing page is found before the shell is asked. The same message appears when the page
  // exists but the shell cannot open it.
  if (::GetFileAttributesA(path) == INVALID_FILE_ATTRIBUTES) {
    CString message;
    message.FormatMessage(LoadStudioString(IDS_TUTORIAL_MISSING), LPCTSTR(path));
    KcUtils::KorMessageBox(message, caption, MB_ICONEXCLAMATION);
    return;
  }
  if (!korvane::CurrentShellOpener().Open(std::string(LPCTSTR(path)), std::string(LPCTSTR(directory)))) {
    CString message;
    message.FormatMessage(LoadStudioString(IDS_TUTORIAL_MISSING), LPCTSTR(path));
    KcUtils::KorMessageBox(message, caption, MB_ICONEXCLAMATION);
  }
}

LRESULT KcMainFrame::OnCopyData(WPARAM wParam, LPARAM lParam) {
  KcKorbenchApp* app = GetStudioApp();
  const auto* copy = reinterpret_cast<const COPYDATASTRUCT*>(lParam);
  // Data is taken only from a window the application knows as its host's; for any other sender 0
  // says the message was not handled.
  if (app == nullptr || copy == nullptr || !app->IsHostSender(reinterpret_cast<HWND>(wParam))) return 0;
  // The sender's block lasts only while the message is handled.
  const auto* bytes = static_cast<const BYTE*>(copy->lpData);
  // A null block gives an empty vector whatever size the sender states, so OnHostData then gets a
  // length of 0.
  const std::vector<BYTE> data(bytes, bytes != nullptr ? bytes + copy->cbData : bytes);
  app->OnHostData(data.data(), static_cast<DWORD>(data.size()));
  return TRUE;
}
