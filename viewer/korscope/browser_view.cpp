#include "viewer/korscope/browser_view.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>

#include "platform/afx/cmd_target.h"
#include "platform/afx/module_state.h"
#include "platform/afx/docview/command_ids.h"
#include "platform/afx/frames/frame_wnd.h"
#include "platform/afx/frames/menu.h"
#include "platform/afx/print_dialogs.h"
#include "platform/afx/print_info.h"
#include "platform/afx/win_app.h"
#include "platform/afx/window_dcs.h"
#include "resources/korscope/korscope.h"
#include "viewer/korscope/korscope_app.h"

namespace {

// A control's answer to a drawing it has nothing for (OLE_E_BLANK).
constexpr HRESULT kBlankDrawing = static_cast<HRESULT>(0x80040007L);

// The viewer's commands, as the shared resource library numbers them.
constexpr UINT kSelectionTool = 30109;
constexpr UINT kSetCenterTool = 30100;
constexpr UINT kZoomInTool = 30101;
constexpr UINT kZoomOutTool = 30102;
constexpr UINT kWormholeTool = 30104;
constexpr UINT kGrabTool = 30261;
constexpr UINT kPanTool = 30260;
constexpr UINT kGoBack = 30105;
constexpr UINT kReload = 30107;
constexpr UINT kStop = 30108;
constexpr UINT kRuntimeSettings = 30110;
constexpr UINT kViewpoints = 30220;
constexpr UINT kRestoreZoom = 30221;
constexpr UINT kGoBackFirst = 30230;
constexpr UINT kGoBackLast = 30237;

// The navigation mode each tool command selects, in mode order.
constexpr UINT kToolCommands[] = {kSelectionTool, kSetCenterTool, kZoomInTool, kZoomOutTool,
                                  kWormholeTool,  kGrabTool,      kPanTool};

short ModeOfCommand(UINT nID) {
  for (short mode = 0; mode < static_cast<short>(std::size(kToolCommands)); ++mode)
    if (kToolCommands[mode] == nID) return mode;
  return -1;
}

CString Formatted(UINT nFormat, LPCTSTR text) {
  CString format;
  format.LoadString(nFormat);
  CString result;
  result.Format(format, text);
  return result;
}

}  // namespace

IMPLEMENT_DYNCREATE(KcBrowserView, CView)

BEGIN_MESSAGE_MAP(KcBrowserView, CView)
  ON_WM_CREATE()
  ON_WM_SIZE()
  ON_WM_SETFOCUS()
  ON_WM_KEYDOWN()
  ON_WM_HSCROLL()
  ON_WM_VSCROLL()
  ON_WM_HELPINFO()
  // Back, Reload and Stop lie inside the tools' range 30100-30109, and the
  // first entry that matches takes a command: they come before it.
  ON_COMMAND(kGoBack, OnGoBack)
  ON_UPDATE_COMMAND_UI(kGoBack, OnUpdateGoBack)
  ON_COMMAND(kReload, OnReload)
  ON_UPDATE_COMMAND_UI(kReload, OnUpdateReload)
  ON_COMMAND(kStop, OnStop)
  ON_UPDATE_COMMAND_UI(kStop, OnUpdateStop)
  ON_COMMAND_RANGE(kSetCenterTool, kSelectionTool, OnNavigationMode)
  ON_COMMAND_RANGE(kPanTool, kGrabTool, OnNavigationMode)
  ON_UPDATE_COMMAND_UI_RANGE(kSetCenterTool, kSelectionTool, OnUpdateNavigationMode)
  ON_UPDATE_COMMAND_UI_RANGE(kPanTool, kGrabTool, OnUpdateNavigationMode)
  ON_COMMAND_RANGE(kGoBackFirst, kGoBackLast, OnGoBackSteps)
  ON_COMMAND(kRuntimeSettings, OnRuntimeSettings)
  ON_UPDATE_COMMAND_UI(kRuntimeSettings, OnUpdateNeedsWorld)
  ON_COMMAND(kViewpoints, OnViewpoints)
  ON_UPDATE_COMMAND_UI(kViewpoints, OnUpdateNeedsWorld)
  ON_COMMAND(kRestoreZoom, OnRestoreZoom)
  ON_COMMAND(ID_VIEW_SCENE_TABS, OnSceneTabs)
  ON_UPDATE_COMMAND_UI(ID_VIEW_SCENE_TABS, OnUpdateSceneTabs)
  ON_COMMAND(ID_EDIT_COPY, OnCopy)
  ON_UPDATE_COMMAND_UI(ID_EDIT_COPY, OnUpdateNeedsWorld)
  ON_COMMAND(ID_FILE_PRINT, OnPrint)
  ON_COMMAND(ID_FILE_PRINT_DIRECT, OnPrint)
  ON_COMMAND(ID_FILE_PAGE_SETUP, OnPageSetup)
  ON_COMMAND(ID_FILE_PRINT_PREVIEW, OnPrintPreview)
  ON_UPDATE_COMMAND_UI(ID_INDICATOR_POINTER_X, OnUpdatePointerX)
  ON_UPDATE_COMMAND_UI(ID_INDICATOR_POINTER_Y, OnUpdatePointerY)
  ON_UPDATE_COMMAND_UI(ID_INDICATOR_ZOOM, OnUpdateZoom)
END_MESSAGE_MAP()

BEGIN_EVENTSINK_MAP(KcBrowserView, CView)
  ON_EVENT(KcBrowserView, KcBrowserView::kControlId, 1, OnExecError, VTS_I2 VTS_BSTR)
  ON_EVENT(KcBrowserView, KcBrowserView::kControlId, 2, OnBeginNavigate, VTS_BSTR VTS_R8 VTS_R8 VTS_R8 VTS_PBOOL)
  ON_EVENT(KcBrowserView, KcBrowserView::kControlId, 3, OnNavigateComplete, VTS_BSTR VTS_R8 VTS_R8 VTS_R8)
  ON_EVENT(KcBrowserView, KcBrowserView::kControlId, 6, OnStatusText, VTS_BSTR)
  ON_EVENT(KcBrowserView, KcBrowserView::kControlId, 7, OnStatusText, VTS_BSTR)
  ON_EVENT(KcBrowserView, KcBrowserView::kControlId, 8, OnStatusText, VTS_BSTR)
  ON_EVENT(KcBrowserView, KcBrowserView::kControlId, 9, OnCountedStatusText, VTS_I4 VTS_BSTR)
  ON_EVENT(KcBrowserView, KcBrowserView::kControlId, 10, OnCountedStatusText, VTS_I4 VTS_BSTR)
  ON_EVENT(KcBrowserView, KcBrowserView::kControlId, 11, OnStatusText, VTS_BSTR)
END_EVENTSINK_MAP()

KcBrowserView::KcBrowserView() = default;
KcBrowserView::~KcBrowserView() = default;

BOOL KcBrowserView::PreCreateWindow(CREATESTRUCT& cs) {
  cs.style |= WS_CLIPCHILDREN;
  return CView::PreCreateWindow(cs);
}

int KcBrowserView::OnCreate(LPCREATESTRUCT lpCreateStruct) {
  if (CView::OnCreate(lpCreateStruct) == -1) return -1;
  const CRect empty(0, 0, 0, 0);
  // The first run of a freshly built or installed korscope registers the
  // control's library from its own folder.
  if (!m_viewer.Create(this, empty, kControlId) &&
      (!KcKorscope::RegisterViewerControl() || !m_viewer.Create(this, empty, kControlId)))
    return -1;
  m_viewer.SetBorderStyle(0);
  m_viewer.SetShowToolBar(FALSE);
  m_viewer.SetReportErrors(FALSE);
  return 0;
}

void KcBrowserView::OnSize(UINT nType, int cx, int cy) {
  CView::OnSize(nType, cx, cy);
  if ((GetExStyle() & WS_EX_CLIENTEDGE) == 0) ModifyStyleEx(0, WS_EX_CLIENTEDGE, SWP_FRAMECHANGED);
  m_viewer.SetPosition(CRect(0, 0, cx, cy));
}

void KcBrowserView::OnSetFocus(CWnd*) {
  if (m_viewer.GetSafeHwnd() != nullptr) ::SetFocus(m_viewer.GetSafeHwnd());
}

void KcBrowserView::OnKeyDown(UINT nChar, UINT nRepCnt, UINT nFlags) {
  if (m_viewer.GetSafeHwnd() != nullptr)
    ::SendMessage(m_viewer.GetSafeHwnd(), WM_KEYDOWN, nChar, MAKELPARAM(nRepCnt, nFlags));
}

bool KcBrowserView::OpenWorld(LPCTSTR path) {
  if (path == nullptr || *path == 0) return false;
  m_bError = false;
  if (CFrameWnd* pFrame = GetParentFrame()) pFrame->BringWindowToTop();
  m_viewer.SetWorldName(path);
  if (!m_bError) {
    m_viewer.GetWorldName();
    m_bWorldLoaded = true;
    return true;
  }
  m_bWorldLoaded = false;
  if (CFrameWnd* pFrame = GetParentFrame(); pFrame != nullptr && pFrame == AfxGetMainWnd())
    pFrame->SetMessageText(AFX_IDS_IDLEMESSAGE);
  return false;
}

bool KcBrowserView::IsSceneShown() {
  if (!m_bWorldLoaded) return false;
  CString scene;
  double x = 0, y = 0, zoom = 0;
  return m_viewer.GetViewpoint(scene, x, y, zoom) && !scene.IsEmpty() && !m_viewer.Busy();
}

std::vector<std::string> KcBrowserView::TakeErrors() {
  std::vector<std::string> errors;
  errors.swap(m_errors);
  return errors;
}

void KcBrowserView::ShowStatus(const CString& text, bool repaintNow) {
  CFrameWnd* pFrame = GetParentFrame();
  if (pFrame == nullptr) return;
  pFrame->SetMessageText(text);
  if (!repaintNow) return;
  if (CWnd* pBar = pFrame->GetMessageBar()) pBar->UpdateWindow();
}

void KcBrowserView::OnExecError(short, LPCTSTR text) {
  m_bError = true;
  m_errors.push_back(text);
  ShowStatus(text, false);
  AfxMessageBox(text, MB_ICONEXCLAMATION);
}

void KcBrowserView::OnBeginNavigate(LPCTSTR sceneName, double, double, double, BOOL*) {
  ShowStatus(Formatted(IDS_NAVIGATING_TO_SCENE, sceneName), true);
}

void KcBrowserView::OnNavigateComplete(LPCTSTR, double, double, double) {
  CString done;
  done.LoadString(IDS_NAVIGATION_DONE);
  ShowStatus(done, true);
}

void KcBrowserView::OnStatusText(LPCTSTR text) { ShowStatus(text, false); }

void KcBrowserView::OnCountedStatusText(long, LPCTSTR text) { ShowStatus(text, false); }

void KcBrowserView::OnNavigationMode(UINT nID) {
  const short mode = ModeOfCommand(nID);
  if (mode >= 0) m_viewer.SetNavigationMode(mode);
}

void KcBrowserView::OnUpdateNavigationMode(CCmdUI* pCmdUI) {
  const short mode = ModeOfCommand(pCmdUI->m_nID);
  bool enabled = m_bWorldLoaded && mode >= 0;
  if (enabled && pCmdUI->m_nID == kWormholeTool) enabled = m_viewer.CanEnterWormhole() != FALSE;
  pCmdUI->Enable(enabled);
  pCmdUI->SetCheck(m_bWorldLoaded && mode >= 0 && m_viewer.GetNavigationMode() == mode);
}

void KcBrowserView::OnGoBack() { m_viewer.GoBack(1); }

void KcBrowserView::OnUpdateGoBack(CCmdUI* pCmdUI) {
  short steps = 0;
  pCmdUI->Enable(m_bWorldLoaded && m_viewer.CanGoBack(steps));
}

bool KcBrowserView::FillDropDownMenu(UINT nID, CMenu* pMenu) {
  if (pMenu == nullptr) return false;
  if (nID == kRestoreZoom) {
    CString text;
    text.LoadString(IDS_VIEWPOINTS_ENTRY);
    pMenu->AppendMenu(MF_STRING, kViewpoints, text);
    return true;
  }
  if (nID != kGoBack) return false;
  short steps = 0;
  if (!m_bWorldLoaded || !m_viewer.CanGoBack(steps)) return true;
  CString format;
  format.LoadString(IDS_HISTORY_ENTRY);
  for (short i = 0; i < steps && i <= static_cast<short>(kGoBackLast - kGoBackFirst); ++i) {
    CString name, text;
    if (!m_viewer.GetWormholeStackEntry(i, name)) break;
    text.Format(format, i + 1, name.GetString());
    pMenu->AppendMenu(MF_STRING, kGoBackFirst + i, text);
  }
  return true;
}

void KcBrowserView::OnGoBackSteps(UINT nID) { m_viewer.GoBack(static_cast<short>(nID - (kGoBackFirst - 1))); }

void KcBrowserView::OnReload() { m_viewer.Refresh(); }

void KcBrowserView::OnUpdateReload(CCmdUI* pCmdUI) { pCmdUI->Enable(m_bWorldLoaded && !m_viewer.Busy()); }

void KcBrowserView::OnStop() { m_viewer.Stop(); }

void KcBrowserView::OnUpdateStop(CCmdUI* pCmdUI) { pCmdUI->Enable(m_viewer.Busy()); }

void KcBrowserView::OnRuntimeSettings() { m_viewer.RuntimeSettingsBox(); }

void KcBrowserView::OnViewpoints() { m_viewer.ViewpointsBox(); }

void KcBrowserView::OnUpdateNeedsWorld(CCmdUI* pCmdUI) { pCmdUI->Enable(m_bWorldLoaded); }

void KcBrowserView::OnRestoreZoom() { m_viewer.RestoreZoom(); }

void KcBrowserView::OnSceneTabs() { m_viewer.SetShowSceneTabs(!m_viewer.GetShowSceneTabs()); }

void KcBrowserView::OnUpdateSceneTabs(CCmdUI* pCmdUI) {
  pCmdUI->Enable(m_bWorldLoaded);
  pCmdUI->SetCheck(m_bWorldLoaded && m_viewer.GetShowSceneTabs());
}

void KcBrowserView::OnCopy() {
  if (!m_viewer.CopyScene(m_viewer.ActiveSelection() ? 1 : 0)) AfxMessageBox(IDS_CANNOT_COPY_SCENE, MB_ICONEXCLAMATION);
}

void KcBrowserView::OnPrint() { m_viewer.PrintScene(0); }

BOOL KcBrowserView::OnPreparePrinting(CPrintInfo* pInfo) {
  DWORD& flags = pInfo->m_pPD->m_pd.Flags;
  flags |= PD_NOSELECTION;
  if (!pInfo->m_bPreview && m_viewer.ActiveSelection()) {
    flags &= ~static_cast<DWORD>(PD_NOSELECTION);
    flags |= PD_SELECTION;
  }
  if (!DoPreparePrinting(pInfo)) return FALSE;
  if (pInfo->m_pPD->PrintSelection()) {
    m_viewer.PrintScene(1);
    return FALSE;
  }
  return TRUE;
}

void KcBrowserView::OnPrint(CDC* pDC, CPrintInfo* pInfo) {
  if (!m_bWorldLoaded) return;
  const HENHMETAFILE picture = MakeViewPicture();
  if (picture == nullptr) return;
  CRect client;
  GetClientRect(&client);
  const double width = std::max(1, client.Width() - ::GetSystemMetrics(SM_CXVSCROLL));
  const double height = std::max(1, client.Height() - ::GetSystemMetrics(SM_CYHSCROLL));
  CRect page = pInfo->m_rectDraw;
  if (page.Width() * height > page.Height() * width) {
    page.right = page.left + static_cast<int>(std::lround(page.Height() * width / height));
  } else {
    page.bottom = page.top + static_cast<int>(std::lround(page.Width() * height / width));
  }
  pDC->PlayMetaFile(picture, &page);
  ::DeleteEnhMetaFile(picture);
}

CString KcBrowserView::GetPictureDescription() {
  std::string description = AfxGetAppName();
  description.push_back('\0');
  std::string world = m_viewer.GetWorldName().GetString();
  if (const size_t slash = world.find_last_of("/\\"); slash != std::string::npos) world.erase(0, slash + 1);
  if (const size_t dot = world.rfind('.'); dot != std::string::npos) world.erase(dot);
  description += world;
  CString scene;
  double x = 0, y = 0, zoom = 0;
  if (m_viewer.GetViewpoint(scene, x, y, zoom) && !scene.IsEmpty()) description += std::string(" - ") + scene.GetString();
  description.append(2, '\0');
  return CString(description.data(), static_cast<int>(description.size()));
}

HENHMETAFILE KcBrowserView::MakeViewPicture() {
  CRect client;
  GetClientRect(&client);
  CClientDC screen(nullptr);
  const int widthMm = screen.GetDeviceCaps(HORZSIZE), heightMm = screen.GetDeviceCaps(VERTSIZE);
  const int widthPx = std::max(1, screen.GetDeviceCaps(HORZRES)), heightPx = std::max(1, screen.GetDeviceCaps(VERTRES));
  const CRect frame(0, 0, client.Width() * widthMm * 100 / widthPx, client.Height() * heightMm * 100 / heightPx);
  const CString description = GetPictureDescription();
  CMetaFileDC picture;
  if (!picture.CreateEnhanced(&screen, nullptr, &frame, description.GetString())) return nullptr;
  if (m_viewer.DrawContent(screen.GetSafeHdc(), picture.GetSafeHdc(), client) == kBlankDrawing)
    m_viewer.DrawContent(nullptr, picture.GetSafeHdc(), client);
  return picture.CloseEnhanced();
}

void KcBrowserView::OnPageSetup() { m_viewer.PrintScene(4); }

void KcBrowserView::OnPrintPreview() { m_viewer.PrintPreview(); }

bool KcBrowserView::ComputePointerReadout(CPoint point, double& x, double& y, double& zoom) {
  CRect client;
  GetClientRect(&client);
  if (!client.PtInRect(point)) return false;
  static const CSize pixelsPerInch = [] {
    CClientDC screen(nullptr);
    const int px = screen.GetDeviceCaps(LOGPIXELSX), py = screen.GetDeviceCaps(LOGPIXELSY);
    return px == 0 || py == 0 ? CSize(72, 72) : CSize(px, py);
  }();
  CString scene;
  double x0 = 0, y0 = 0, z = 1;
  if (!m_bWorldLoaded || !m_viewer.GetViewpoint(scene, x0, y0, z) || z <= 0) {
    x = y = 0;
    zoom = 1;
    return true;
  }
  const int dx = point.x - client.Width() / 2;
  const int dy = point.y - client.Height() / 2;
  const double px = pixelsPerInch.cx, py = pixelsPerInch.cy;
  const double step = 5 * std::pow(10.0, std::floor(std::log10(1 / px / z)));
  x = std::round((x0 + dx / px / z) / step) * step;
  y = std::round((y0 + dy / py / z) / step) * step;
  zoom = z;
  return true;
}

void KcBrowserView::UpdatePointerReadout() {
  CPoint point;
  if (!::GetCursorPos(&point) || m_hWnd == nullptr) return;
  ScreenToClient(&point);
  double x = 0, y = 0, zoom = 1;
  if (ComputePointerReadout(point, x, y, zoom)) {
    m_x = x;
    m_y = y;
    m_zoom = zoom;
  }
}

void KcBrowserView::OnUpdatePointerX(CCmdUI* pCmdUI) {
  UpdatePointerReadout();
  CString text;
  text.Format("%lg", m_x);
  pCmdUI->Enable(TRUE);
  pCmdUI->SetText(text);
}

void KcBrowserView::OnUpdatePointerY(CCmdUI* pCmdUI) {
  CString text;
  text.Format("%lg", m_y);
  pCmdUI->Enable(TRUE);
  pCmdUI->SetText(text);
}

void KcBrowserView::OnUpdateZoom(CCmdUI* pCmdUI) {
  CString text;
  text.Format("%lg%%", 100 * m_zoom);
  pCmdUI->Enable(TRUE);
  pCmdUI->SetText(text);
}
