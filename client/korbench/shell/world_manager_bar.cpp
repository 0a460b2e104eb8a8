/*
 * Runs a docking bar with two tree pages: tab 0 is the world tree, which the bar owns, and tab 1
 * the workbook tree, which it looks up through the application. OnInitPages gives both trees their
 * windows under the tab control and has to succeed before a page can be shown. From then on the
 * selected tab decides whether commands are offered to the workbook tree and whether a document is
 * reported as active. Clicks inside the bar and its destruction keep the main frame's active-bar
 * pointer up to date.
 */
#include "client/korbench/shell/world_manager_bar.h"

#include "client/korbench/project/project_doc.h"
#include "client/korbench/shell/korbench_app.h"
#include "client/korbench/shell/main_frame.h"
#include "client/korbench/workbook/workbook_tree.h"
#include "client/korbench/worldtree/world_tree.h"
#include "datapak/ui_utilities.h"
#include "platform/afx/extension_module.h"
#include "platform/afx/frames/frame_wnd.h"
#include "platform/afx/win_app.h"
#include "platform/user/icon_resources.h"
#include "resources/korbenchres/resource.h"

IMPLEMENT_DYNAMIC(KcWorldManagerBar, KcTabbedDialogBar)

BEGIN_MESSAGE_MAP(KcWorldManagerBar, KcTabbedDialogBar)
ON_WM_SETFOCUS()
ON_WM_DESTROY()
ON_WM_PARENTNOTIFY()
ON_MESSAGE(WM_COMMANDHELP, OnCommandHelp)
ON_MESSAGE(WM_HELPHITTEST, OnHelpHitTest)
END_MESSAGE_MAP()

KcWorldManagerBar::KcWorldManagerBar()
    : KcTabbedDialogBar(false), m_worldTree(std::make_unique<KcWorldTree>()) {}

KcWorldManagerBar::~KcWorldManagerBar() {
  // The trees' items go before the bar's window.
  m_worldTree.reset();
  // Only the window is destroyed, because the tree object belongs to the application. The handle
  // test covers a bar whose pages were never made.
  if (CTreeCtrl* workbookTree = GetWorkbookTree(); workbookTree != nullptr && workbookTree->GetSafeHwnd() != nullptr)
    workbookTree->DestroyWindow();
}

// Looked up on each call and not cached, so callers must be ready for null, as when there is no
// application object.
CTreeCtrl* KcWorldManagerBar::GetWorkbookTree() const {
  KcKorbenchApp* app = GetStudioApp();
  return app != nullptr ? app->GetWorkbookTree() : nullptr;
}

BOOL KcWorldManagerBar::OnCmdMsg(UINT nID, int nCode, void* pExtra, AFX_CMDHANDLERINFO* pHandlerInfo) {
  // A command that the tree declines, or that arrives before its window exists, falls through to
  // the base bar. MFC sends command-update requests this way too, so enabling follows the same
  // route as execution.
  if (IsWorkbookPageShown())
    if (CTreeCtrl* workbookTree = GetWorkbookTree(); workbookTree != nullptr && workbookTree->GetSafeHwnd() != nullptr &&
                                                     workbookTree->OnCmdMsg(nID, nCode, pExtra, pHandlerInfo))
      return TRUE;
  return KcTabbedDialogBar::OnCmdMsg(nID, nCode, pExtra, pHandlerInfo);
}

UINT KcWorldManagerBar::GetTitleStringID() { return IDS_WORLD_MANAGER_TITLE; }

bool KcWorldManagerBar::OnInitPages() {
  CWnd* tabs = &GetTabCtrl();
  if (!m_worldTree->Create(tabs, CRect(0, 0, 10, 10))) return false;
  KcKorbenchApp* app = GetStudioApp();
  KcWorkbookTree* workbookTree = app != nullptr ? app->GetWorkbookTree() : nullptr;
  if (workbookTree == nullptr || !workbookTree->Create(tabs, CRect(0, 0, 10, 10))) return false;
  CFont* font = KcUtils::GetDefaultUIFont();
  // The row order fixes the tab indexes, 0 for worlds and 1 for workbooks, that the Show methods
  // and IsWorkbookPageShown use as literals. Each id serves both as caption string and as help
  // context.
  const struct {
    CWnd* page;
    UINT text;
  } pages[] = {{m_worldTree.get(), IDC_WORLD_TREE}, {workbookTree, IDS_WORKBOOKS_PAGE}};
  KcTabbedDialogBarPagesDLP list;
  for (const auto& page : pages) {
    CString text;
    text.LoadString(page.text);
    page.page->SetWindowText(text);
    page.page->SetWindowContextHelpId(page.text);
    if (font != nullptr) page.page->SetFont(font);
    list.AddTail(page.page);
  }
  m_images.Create(16, 16, ILC_COLOR24 | ILC_MASK, 2, 2);
  // The icons follow the order of the pages above. An icon that fails to load is skipped, which
  // would move the next one down an index. ImageList_AddIcon copies the picture, and LoadIcon
  // returns a shared handle, so nothing is destroyed here.
  for (const UINT icon : {static_cast<UINT>(IDI_EDITOR_WORLD), static_cast<UINT>(IDI_WORKBOOKS_TAB)}) {
    const HINSTANCE module = AfxFindResourceHandle(MAKEINTRESOURCE(icon), RT_GROUP_ICON);
    if (const HICON handle = ::LoadIcon(module, MAKEINTRESOURCE(icon)); handle != nullptr)
      ImageList_AddIcon(m_images.GetSafeHandle(), handle);
  }
  SetPages(list, &m_images);
  ShowPage(0, true);
  SetWindowContextHelpId(kContextHelpId);
  return true;
}

void KcWorldManagerBar::ShowWorldPage() {
  // A tab control sends no selection-change notification for a selection made by code, so the
  // pages are hidden and shown explicitly.
  GetTabCtrl().SetCurSel(0);
  ShowPage(1, false);
  ShowPage(0, true);
}

void KcWorldManagerBar::ShowWorkbookPage() {
  GetTabCtrl().SetCurSel(1);
  ShowPage(0, false);
  ShowPage(1, true);
}

bool KcWorldManagerBar::IsWorkbookPageShown() {
  // The handle is tested first, so before the tab control exists the answer is simply false.
  return GetTabCtrl().GetSafeHwnd() != nullptr && GetTabCtrl().GetCurSel() == 1;
}

CDocument* KcWorldManagerBar::GetActiveDocument() {
  if (IsWorkbookPageShown() || m_worldTree->GetSafeHwnd() == nullptr) return nullptr;
  return m_worldTree->GetSelectedDocument();
}

void KcWorldManagerBar::OnUpdate(CView* sender, LPARAM hint, CObject* hintObject) {
  m_worldTree->OnUpdate(sender, hint, hintObject);
}

BOOL KcWorldManagerBar::PreTranslateMessage(MSG* pMsg) {
  // Shift is not examined, so Shift+Tab acts like Tab. From the strip the focus goes to the page,
  // from anywhere else to the strip; returning TRUE stops the key from being processed further.
  if (pMsg->message == WM_KEYDOWN && pMsg->wParam == VK_TAB) {
    CWnd* tabs = &GetTabCtrl();
    int index = 0;
    CWnd* page = GetTabCtrl().GetActivePage(index);
    if (pMsg->hwnd == tabs->GetSafeHwnd() && page != nullptr)
      page->SetFocus();
    else
      tabs->SetFocus();
    return TRUE;
  }
  return KcTabbedDialogBar::PreTranslateMessage(pMsg);
}

// In MFC -1 means that no tool was hit, so the bar itself offers no tooltip.
int KcWorldManagerBar::OnToolHitTest(CPoint, TOOLINFO*) const { return -1; }

void KcWorldManagerBar::OnSetFocus(CWnd* pOldWnd) {
  KcTabbedDialogBar::OnSetFocus(pOldWnd);
  if (m_worldTree->GetSafeHwnd() != nullptr) m_worldTree->SetFocus();
}

void KcWorldManagerBar::OnDestroy() {
  // Cleared while the window still exists, so the frame does not keep a pointer to a destroyed
  // bar. If another bar is active it is left alone.
  if (KcMainFrame* frame = GetStudioMainFrame(); frame != nullptr && frame->GetActiveBar() == this)
    frame->SetActiveBar(nullptr);
  KcTabbedDialogBar::OnDestroy();
}

void KcWorldManagerBar::OnParentNotify(UINT message, LPARAM lParam) {
  // A click on a child goes to the child's window, and this notification is how the bar learns of
  // it; the low word carries the event.
  const UINT event = LOWORD(message);
  if (event == WM_LBUTTONDOWN || event == WM_RBUTTONDOWN || event == WM_MBUTTONDOWN)
    if (KcMainFrame* frame = GetStudioMainFrame()) frame->SetActiveBar(this);
  KcTabbedDialogBar::OnParentNotify(message, lParam);
}

LRESULT KcWorldManagerBar::OnCommandHelp(WPARAM, LPARAM lParam) {
  if (lParam == 0) lParam = static_cast<LPARAM>(GetWindowContextHelpId()) + HID_BASE_RESOURCE;
  if (CWinApp* app = AfxGetApp()) app->WinHelp(static_cast<DWORD_PTR>(lParam), HELP_CONTEXT);
  return TRUE;
}

LRESULT KcWorldManagerBar::OnHelpHitTest(WPARAM, LPARAM) {
  // Has to match the id that OnCommandHelp builds for a zero lParam, so both ways of asking for
  // help lead to the same topic.
  return static_cast<LRESULT>(GetWindowContextHelpId()) + HID_BASE_RESOURCE;
}
