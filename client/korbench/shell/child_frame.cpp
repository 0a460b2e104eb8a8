/*
 * Runs the common life of the studio's editor windows around a main frame that may be absent.
 * Creation places the window and adds its task-bar button, activation and clicks move the active
 * bar, and destruction takes the button and the active bar back. Derived frames supply menus and
 * captions through SetFrameMenu and UpdateItemTitle; the latter also names the task-bar button,
 * which starts out blank. Saved states are accepted only when they are of the child-frame kind,
 * and a command reaches the frame's undo manager once the view and the frame have declined it.
 */
#include "client/korbench/shell/child_frame.h"

#include <algorithm>
#include <mutex>
#include <optional>
#include <utility>

#include "client/korbench/project/project_doc.h"
#include "client/korbench/shell/korbench_app.h"
#include "client/korbench/shell/main_frame.h"
#include "dockui/editor_task_bar.h"
#include "platform/afx/docview/command_ids.h"
#include "platform/afx/win_app.h"
#include "platform/kernel/registry_stamp.h"
#include "platform/user/system_metrics.h"
#include "resources/korbenchres/resource.h"
#include "winext/bars/mode_buttons.h"

// Texts, commands and images are matched by position. With the texts "A|B" and three commands, the
// buttons are "A" with image 0, "B" with image 1 and an empty text with image 2; texts beyond the
// last command are ignored.
void AddModeButtons(KcModeButtons* pButtons, UINT textsId, UINT bitmapId, COLORREF mask,
                    std::initializer_list<UINT> commands) {
  CString texts;
  texts.LoadString(textsId);
  pButtons->CreateImageList(bitmapId, 16, 0, mask);
  int image = 0;
  for (const UINT command : commands) {
    const int separator = texts.Find('|');
    pButtons->AddButton(command, separator >= 0 ? texts.Left(separator) : texts, image++);
    texts = separator >= 0 ? texts.Mid(separator + 1) : CString();
  }
}

IMPLEMENT_DYNAMIC(KcChildFrame, CMDIChildWnd)
IMPLEMENT_DYNCREATE(KcDummyFrame, KcChildFrame)
IMPLEMENT_DYNCREATE(KcDummyView, CView)

BEGIN_MESSAGE_MAP(KcChildFrame, CMDIChildWnd)
ON_WM_CREATE()
ON_WM_CLOSE()
ON_WM_DESTROY()
ON_WM_SIZE()
ON_WM_NCLBUTTONDOWN()
ON_WM_NCRBUTTONDOWN()
ON_WM_PARENTNOTIFY()
ON_MESSAGE(WM_COMMANDHELP, OnCommandHelp)
ON_MESSAGE(WM_HELPHITTEST, OnHelpHitTest)
ON_MESSAGE(WM_APPLY_FRAME_STATE, OnApplyState)
ON_UPDATE_COMMAND_UI_RANGE(CMDIFrameWnd::kFirstWindowListCommand, CMDIFrameWnd::kLastWindowListCommand,
                            OnUpdateWindowList)
ON_UPDATE_COMMAND_UI(ID_CLOSE_WINDOW, OnUpdateCloseWindow)
END_MESSAGE_MAP()

KcChildFrame::KcChildFrame() { m_undoMgr.SetWindow(this); }

// Flushed in the body, while the undo manager and the frame it points to both still exist.
KcChildFrame::~KcChildFrame() { m_undoMgr.FlushCommands(); }

BOOL KcChildFrame::PreCreateWindow(CREATESTRUCT& cs) {
  cs.style = WS_CHILD | WS_CAPTION | WS_SYSMENU | WS_THICKFRAME | WS_MINIMIZEBOX | WS_MAXIMIZEBOX | FWS_ADDTOTITLE;
  KcMainFrame* main = GetStudioMainFrame();
  BOOL maximized = FALSE;
  // A new frame opens maximized when the active one is; the flag counts only if there is an active
  // frame.
  if (main != nullptr && main->MDIGetActive(&maximized) != nullptr && maximized) cs.style |= WS_MAXIMIZE;
  // Cascade: each new frame a caption and a border further, n steps round.
  if (main != nullptr && main->m_hWndMDIClient != nullptr) {
    CRect client;
    ::GetClientRect(main->m_hWndMDIClient, &client);
    const int step = ::GetSystemMetrics(SM_CYFRAME) + ::GetSystemMetrics(SM_CYCAPTION);
    // The cascade stays within a third of the client area. With a client of 1200 by 900 and a step
    // of 30, steps is min(13, 10) = 10, so with a child count of 12 the offset is 2 * 30 = 60.
    // Zero steps would make the remainder below a division by zero, hence the test.
    const int steps = step > 0 ? std::min(client.Width() / 3 / step, client.Height() / 3 / step) : 0;
    if (steps > 0) {
      const int offset = (main->GetChildCount() % steps) * step;
      cs.x = offset;
      cs.y = offset;
      // Two steps short of the client area, or less where the offset would push the far edge
      // outside it.
      cs.cx = std::min(client.Width() - 2 * step, client.Width() - offset);
      cs.cy = std::min(client.Height() - 2 * step, client.Height() - offset);
    }
  }
  return CMDIChildWnd::PreCreateWindow(cs);
}

BOOL KcChildFrame::OnCreateClient(LPCREATESTRUCT, CCreateContext*) {
  ModifyStyleEx(WS_EX_CLIENTEDGE, 0, SWP_FRAMECHANGED);
  return TRUE;
}

int KcChildFrame::OnCreate(LPCREATESTRUCT lpCreateStruct) {
  if (CMDIChildWnd::OnCreate(lpCreateStruct) == -1) return -1;
  KcMainFrame* main = GetStudioMainFrame();
  if (main != nullptr && main->GetEditorTaskBar() != nullptr && GetTaskBarImage() != -1)
    main->GetEditorTaskBar()->AddButton(" ", this, GetTaskBarImage());
  return 0;
}

void KcChildFrame::OnClose() {
  auto* project = dynamic_cast<KcProjectDoc*>(GetActiveDocument());
  bool otherFrame = false;
  if (project != nullptr) {
    // Views in this same frame do not count; the search ends at the first view held by another
    // frame.
    for (POSITION position = project->GetFirstViewPosition(); position != nullptr && !otherFrame;) {
      CFrameWnd* frame = project->GetNextView(position)->GetParentFrame();
      otherFrame = frame != nullptr && frame != this;
    }
  }
  if (project == nullptr || otherFrame) {
    CMDIChildWnd::OnClose();
    return;
  }
  // The last window of a world goes and the world stays open in the world
  // manager, unsaved changes and all: it is closed (and its changes saved
  // or dropped, as the user answers) by Close World or at the exit.
  const BOOL autoDelete = project->m_bAutoDelete;
  // With the flag set, the document would delete itself as its last view goes, and restoring the
  // flag would then write to freed memory. The frame itself is deleted by DestroyWindow, so only
  // locals are used after it.
  project->m_bAutoDelete = FALSE;
  DestroyWindow();
  project->m_bAutoDelete = autoDelete;
}

void KcChildFrame::OnDestroy() {
  KcMainFrame* main = GetStudioMainFrame();
  // The task bar and the main frame hold pointers to this frame, so both are cleared before the
  // window is gone.
  if (main != nullptr && main->GetEditorTaskBar() != nullptr) main->GetEditorTaskBar()->RemoveButton(this);
  if (main != nullptr && main->GetActiveBar() == this) main->SetActiveBar(nullptr);
  CMDIChildWnd::OnDestroy();
  // Posted rather than sent, so that it waits in the queue instead of running inside the
  // destruction.
  if (main != nullptr) main->PostMessage(WM_POSTACTION, 3, 0);
}

void KcChildFrame::OnMDIActivate(BOOL bActivate, CWnd* pActivateWnd, CWnd* pDeactivateWnd) {
  if (KcMainFrame* main = GetStudioMainFrame()) {
    main->OnChildActivate(bActivate != FALSE, dynamic_cast<CMDIChildWnd*>(pActivateWnd),
                          dynamic_cast<CMDIChildWnd*>(pDeactivateWnd));
    if (main->GetEditorTaskBar() != nullptr) main->GetEditorTaskBar()->ActivateButton(bActivate != FALSE, this);
    // A frame that loses activation clears the active bar only while it is still the one named
    // there, leaving a bar set by another window in place.
    if (bActivate)
      main->SetActiveBar(this);
    else if (main->GetActiveBar() == this)
      main->SetActiveBar(nullptr);
  }
  // Comes before the base class call, so a menu that an override stores through SetFrameMenu is
  // already there when the class library handles the activation.
  if (bActivate) OnUpdateFrameMenu(true);
  CMDIChildWnd::OnMDIActivate(bActivate, pActivateWnd, pDeactivateWnd);
}

void KcChildFrame::OnUpdateFrameMenu(bool) {}

void KcChildFrame::SetFrameMenu(HMENU menu, HACCEL keys) {
  // Stored even when the frame is not active, so the menu is at hand for a later activation; only
  // the active frame goes on to change the main window.
  m_hMenuShared = menu;
  m_hAccelShared = keys;
  KcMainFrame* main = GetStudioMainFrame();
  if (main == nullptr || main->MDIGetActive() != this || menu == nullptr) return;
  if (::GetMenu(main->m_hWnd) != menu) {
    ::SetMenu(main->m_hWnd, menu);
    ::DrawMenuBar(main->m_hWnd);
  }
}

BOOL KcChildFrame::OnCmdMsg(UINT nID, int nCode, void* pExtra, AFX_CMDHANDLERINFO* pHandlerInfo) {
  // The view and the frame's own map; the application comes after the main
  // frame (KcMainFrame::OnCmdMsg).
  if (CView* view = GetActiveView(); view != nullptr && view->OnCmdMsg(nID, nCode, pExtra, pHandlerInfo)) return TRUE;
  // CWnd's version looks at this frame's own map alone; the frame class's version would ask the
  // view again and then the application.
  if (CWnd::OnCmdMsg(nID, nCode, pExtra, pHandlerInfo)) return TRUE;
  return m_undoMgr.OnCmdMsg(nID, nCode, pExtra, pHandlerInfo);
}

void KcChildFrame::OnSize(UINT nType, int cx, int cy) {
  CMDIChildWnd::OnSize(nType, cx, cy);
  // Maximizing and restoring arrive here as size changes, and the title that UpdateItemTitle picks
  // can depend on that state.
  OnUpdateFrameTitle(TRUE);
}

void KcChildFrame::BecomeActiveBar() {
  if (KcMainFrame* main = GetStudioMainFrame()) main->SetActiveBar(this);
}

void KcChildFrame::OnNcLButtonDown(UINT nHitTest, CPoint point) {
  BecomeActiveBar();
  CMDIChildWnd::OnNcLButtonDown(nHitTest, point);
}

void KcChildFrame::OnNcRButtonDown(UINT nHitTest, CPoint point) {
  BecomeActiveBar();
  CMDIChildWnd::OnNcRButtonDown(nHitTest, point);
}

void KcChildFrame::OnParentNotify(UINT message, LPARAM lParam) {
  const UINT event = LOWORD(message);
  // A click in a child window does not reach the frame as a mouse message of its own; the parent
  // notification carries the event in its low word.
  if (event == WM_LBUTTONDOWN || event == WM_RBUTTONDOWN || event == WM_MBUTTONDOWN) BecomeActiveBar();
  CMDIChildWnd::OnParentNotify(message, lParam);
}

LRESULT KcChildFrame::OnCommandHelp(WPARAM, LPARAM lParam) {
  if (lParam == 0) lParam = static_cast<LPARAM>(GetWindowContextHelpId()) + HID_BASE_RESOURCE;
  if (CWinApp* app = AfxGetApp()) app->WinHelp(static_cast<DWORD_PTR>(lParam), HELP_CONTEXT);
  return TRUE;
}

LRESULT KcChildFrame::OnHelpHitTest(WPARAM, LPARAM) {
  return static_cast<LRESULT>(GetWindowContextHelpId()) + HID_BASE_RESOURCE;
}

// The reference that came with the message is released for a state of another kind too, so nothing
// may return between the null check and the release.
LRESULT KcChildFrame::OnApplyState(WPARAM, LPARAM lParam) {
  auto* state = reinterpret_cast<KcPersistentStateEx*>(lParam);
  if (state == nullptr) return 0;
  if (auto* frameState = dynamic_cast<KcChildFrameStateEx*>(state)) frameState->Apply(this);
  state->Release();
  return 0;
}

void KcChildFrame::OnUpdateWindowList(CCmdUI* pCmdUI) { pCmdUI->ContinueRouting(); }

void KcChildFrame::OnUpdateCloseWindow(CCmdUI*) {}

bool KcChildFrame::SaveState(KcPersistentStateEx* state) {
  auto* frameState = dynamic_cast<KcChildFrameStateEx*>(state);
  if (frameState == nullptr) return false;
  // The state reads from its window, so the window is set before the capture. A null state or one
  // of another kind gives false and is left untouched.
  frameState->SetWindow(this);
  return frameState->Capture();
}

bool KcChildFrame::RestoreState(KcPersistentStateEx* state) {
  auto* frameState = dynamic_cast<KcChildFrameStateEx*>(state);
  if (frameState == nullptr) return false;
  frameState->SetWindow(this);
  return frameState->Restore();
}

namespace {
namespace child_frame {

// The "NoExtTitle" option. Every frame asks for its title at each idle
// moment, so the value is kept with the registry's stamp taken before it was
// read: only a change of the settings (by this process or another) reads it
// again.
bool ShortTitleWhenMaximized() {
  static auto* mutex = new std::mutex;
  static auto* kept = new std::optional<std::pair<korvane::RegistryStamp, bool>>;
  // Taken before the value is read: a change that falls between the two leaves an older stamp with
  // the value, so the next call finds a difference and reads again.
  korvane::RegistryStamp stamp = korvane::GetRegistryStamp(HKEY_CURRENT_USER);
  {
    std::lock_guard<std::mutex> guard(*mutex);
    if (kept->has_value() && (*kept)->first == stamp) return (*kept)->second;
  }
  // The lock is not held during the read, so two threads may both read the setting, and the later
  // one's result is kept. A missing entry counts as 1, the option being on.
  const bool shortTitle = AfxGetApp()->GetProfileInt("Options", "NoExtTitle", 1) == 1;
  std::lock_guard<std::mutex> guard(*mutex);
  *kept = std::make_pair(std::move(stamp), shortTitle);
  return shortTitle;
}

}  // namespace child_frame
}  // namespace

// With the option on, the caption uses the full item title, except that a maximized active frame
// showing the main frame's active document uses the bare item name. With the option off it is the
// bare name throughout.
void KcChildFrame::UpdateItemTitle(UINT labelId, const CString& itemName, CDocument* document) {
  using child_frame::ShortTitleWhenMaximized;
  auto* project = dynamic_cast<KcProjectDoc*>(document);
  if (project == nullptr) return;
  const CString itemTitle = project->GetItemTitle(itemName);
  CString title = itemTitle;
  if (ShortTitleWhenMaximized()) {
    KcMainFrame* main = GetStudioMainFrame();
    BOOL maximized = FALSE;
    if (main != nullptr && main->MDIGetActive(&maximized) == this && maximized && main->GetActiveDocument() == document)
      title = itemName;
  } else {
    title = itemName;
  }
  if (KcMainFrame* main = GetStudioMainFrame(); main != nullptr && main->GetEditorTaskBar() != nullptr)
    main->GetEditorTaskBar()->SetButtonName(itemTitle, this);
  // Added after the task-bar button got its name, so the number appears in the caption only: a
  // second window of "Main" ends in "Main:2".
  if (m_nWindow > 0) title += CString(":") + CString(std::to_string(m_nWindow).c_str());
  CString label;
  label.LoadString(labelId);
  CString caption;
  caption.FormatMessage(LoadStudioString(IDS_FRAME_CAPTION), LPCTSTR(label), LPCTSTR(title));
  CString current;
  GetWindowText(current);
  // Titles are requested at idle time, so an unchanged caption is not set again and causes no
  // repainting.
  if (current != caption) SetWindowText(caption);
}
