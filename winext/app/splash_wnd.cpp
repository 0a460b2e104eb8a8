/*
 * Shows a splash window made of a background bitmap and a banner of text lines that can scroll
 * upward over it. Creation leads through OnCreate to StartSplashing, which renders the text into
 * an off-screen bitmap, sizes the window to the background and starts a timer if a pause or
 * interval is set. Scroll ticks move an offset into that bitmap and copy the visible rows, and
 * OnPaint redraws from the same bitmaps and offset. The background, version and banner rectangle
 * therefore have to be set before CreateSplash if the first display is to use them.
 */
#include "winext/app/splash_wnd.h"

#include <algorithm>
#include <cstdio>

#include "gpk/objects/font.h"
#include "platform/afx/extension_module.h"
#include "platform/afx/window_dcs.h"
#include "platform/kernel/resources.h"
#include "platform/user/bitmap_resources.h"
#include "platform/user/input.h"
#include "platform/user/system_metrics.h"
#include "platform/user/window_geometry.h"
#include "resources/sharedres/winext.h"
#include "winext/app/registry_settings.h"
#include "winext/app/winext_module.h"

namespace {

// The banner rectangle a window has until one is set: empty, so that
// GetBannerRect gives the default one.
const CRect kUnsetBanner(5, 253, 274, 109);
const CRect kDefaultBanner(5, 253, 474, 309);
constexpr int kBannerFontHeight = 12;
constexpr COLORREF kBannerText = RGB(0, 0, 0);
constexpr COLORREF kBannerBackground = RGB(255, 255, 255);

}  // namespace

BEGIN_MESSAGE_MAP(KcSplashWnd, CWnd)
ON_WM_CREATE()
ON_WM_PAINT()
ON_WM_TIMER()
ON_WM_DESTROY()
ON_WM_SETCURSOR()
END_MESSAGE_MAP()

KcSplashWnd::KcSplashWnd()
    : m_strVersionLabel(LoadWinextString(IDS_VERSION_LABEL)),
      m_hArrowCursor(::LoadCursor(nullptr, IDC_ARROW)),
      m_hHandCursor(::LoadCursor(nullptr, IDC_HAND)),
      m_rectBanner(kUnsetBanner) {}

KcSplashWnd::~KcSplashWnd() {
  // Destroyed here, while the object is still a KcSplashWnd, so that OnDestroy runs and stops the
  // timers.
  if (m_hWnd != nullptr) DestroyWindow();
}

BOOL KcSplashWnd::CreateSplash(DWORD dwExStyle, DWORD dwStyle, CWnd* pParentWnd) {
  const LPCTSTR className = AfxRegisterWndClass(0, m_hArrowCursor);
  return CreateEx(dwExStyle, className, "", dwStyle, 0, 0, 100, 100,
                  pParentWnd != nullptr ? pParentWnd->GetSafeHwnd() : nullptr, nullptr);
}

BOOL KcSplashWnd::SetBackgroundBitmap(UINT nIDBitmap) {
  const HINSTANCE module = AfxFindResourceHandle(MAKEINTRESOURCE(nIDBitmap), RT_BITMAP);
  const HBITMAP bitmap = ::LoadBitmap(module, MAKEINTRESOURCE(nIDBitmap));
  return bitmap != nullptr && SetBackgroundBitmap(bitmap);
}

BOOL KcSplashWnd::SetBackgroundBitmap(HBITMAP hBitmap) {
  // Attach takes over the handle, so the caller must not delete it afterwards; the previous bitmap
  // goes first because one object holds a single handle.
  m_bmpBackground.DeleteObject();
  return m_bmpBackground.Attach(hBitmap);
}

void KcSplashWnd::InitFromRegistry(KcRegistrySettings* pSettings) {
  if (pSettings != nullptr) m_strVersion = pSettings->GetVersionExtended();
}

void KcSplashWnd::CreateInfoStringArrays(CStringArray& labels, CStringArray& values) const {
  // Labels and values are parallel arrays: each row adds to both, with an empty string for an
  // unused side. A notice and a version give three rows: the notice, a blank line, and the label
  // beside the version.
  if (!m_strNotice.IsEmpty()) {
    labels.Add(CString());
    values.Add(m_strNotice);
  }
  labels.Add(CString());
  values.Add(CString());
  if (!m_strVersion.IsEmpty()) {
    labels.Add(m_strVersionLabel);
    values.Add(m_strVersion);
  }
}

CRect KcSplashWnd::SetBannerRect(const CRect& rect) {
  m_rectBanner = rect;
  return m_rectBanner;
}

CRect KcSplashWnd::GetBannerRect() {
  // kUnsetBanner counts as empty because its height is 109 - 253 = -144; the default stored in its
  // place is 469 wide and 56 high.
  if (m_rectBanner.IsRectEmpty()) m_rectBanner = kDefaultBanner;
  return m_rectBanner;
}

void KcSplashWnd::AddCopyrightNotice(CStringArray&, CStringArray&) {}

int KcSplashWnd::OnCreate(LPCREATESTRUCT lpCreateStruct) {
  if (CWnd::OnCreate(lpCreateStruct) == -1) return -1;
  ::SetClassLongPtr(m_hWnd, GCLP_HCURSOR, 0);
  StartSplashing();
  return 0;
}

void KcSplashWnd::StartSplashing() {
  if (m_bScrolling) return;
  m_nScrollOffset = 0;
  CreateBannerBitmap();

  BITMAP info{};
  if (m_bmpBackground.GetSafeHandle() != nullptr) m_bmpBackground.GetBitmap(&info);
  int width = info.bmWidth, height = info.bmHeight;
  // The bitmap has to fit the client area, so the border is added around it: 500 x 400 with
  // one-pixel borders makes a 502 x 402 window, placed at 709, 339 on a 1920 x 1080 screen.
  if ((GetStyle() & WS_BORDER) != 0) {
    width += 2 * ::GetSystemMetrics(SM_CXBORDER);
    height += 2 * ::GetSystemMetrics(SM_CYBORDER);
  }
  int x = 0, y = 0;
  UINT flags = SWP_NOMOVE;
  if ((GetStyle() & WS_POPUP) != 0) {
    x = (::GetSystemMetrics(SM_CXSCREEN) - width) / 2;
    y = (::GetSystemMetrics(SM_CYSCREEN) - height) / 2;
    flags = 0;
  }
  ::SetWindowPos(m_hWnd, HWND_TOP, x, y, width, height, flags | SWP_SHOWWINDOW);
  if ((GetStyle() & WS_CHILD) == 0) ::SetForegroundWindow(m_hWnd);

  if (m_nScrollPause != 0) {
    SetTimer(PAUSE_TIMER, m_nScrollPause, nullptr);
    m_bScrolling = true;
  } else if (m_nScrollInterval != 0) {
    SetTimer(SCROLL_TIMER, m_nScrollInterval, nullptr);
    m_bScrolling = true;
  }
}

void KcSplashWnd::StopSplashing() {
  if (!m_bScrolling) return;
  KillTimer(PAUSE_TIMER);
  KillTimer(SCROLL_TIMER);
  m_bScrolling = false;
}

void KcSplashWnd::OnTimer(UINT_PTR nIDEvent) {
  if (nIDEvent == SCROLL_TIMER) {
    OnSplashWndDrawTimer();
  } else if (nIDEvent == PAUSE_TIMER) {
    // The pause timer fires once. Without an interval it moves the banner by a single row and no
    // further timer follows.
    KillTimer(PAUSE_TIMER);
    if (m_nScrollInterval == 0)
      OnSplashWndDrawTimer();
    else
      SetTimer(SCROLL_TIMER, m_nScrollInterval, nullptr);
  } else {
    CWnd::OnTimer(nIDEvent);
  }
}

void KcSplashWnd::OnSplashWndDrawTimer() {
  BITMAP banner{};
  if (m_bmpBanner.GetSafeHandle() == nullptr || !m_bmpBanner.GetBitmap(&banner)) return;
  // The offset stops one past the height and does not wrap: a banner 70 rows high ends at 71 and
  // stays blank.
  if (banner.bmHeight >= m_nScrollOffset) ++m_nScrollOffset;
  CClientDC dc(this);
  DrawBanner(dc);
}

void KcSplashWnd::DrawBanner(CDC& dc) {
  if (m_bmpBanner.GetSafeHandle() == nullptr) return;
  const CRect rect = GetBannerRect();
  BITMAP banner{};
  m_bmpBanner.GetBitmap(&banner);
  CDC memory;
  memory.CreateCompatibleDC(&dc);
  CBitmap* old = memory.SelectObject(&m_bmpBanner);
  // Rows past the banner's end are blank.
  dc.FillSolidRect(rect, kBannerBackground);
  // For a 56-row rectangle, a 70-row banner and offset 20, min(56, 50) copies 50 rows and leaves 6
  // blank.
  const int rows = std::min(rect.Height(), std::max(0, banner.bmHeight - m_nScrollOffset));
  if (rows > 0) dc.BitBlt(rect.left, rect.top, rect.Width(), rows, &memory, 0, m_nScrollOffset, SRCCOPY);
  memory.SelectObject(old);
}

void KcSplashWnd::OnPaint() {
  // CPaintDC also validates the dirty area; without it WM_PAINT would keep coming.
  CPaintDC dc(this);
  if (m_bmpBackground.GetSafeHandle() != nullptr) {
    BITMAP info{};
    m_bmpBackground.GetBitmap(&info);
    CDC memory;
    memory.CreateCompatibleDC(&dc);
    CBitmap* old = memory.SelectObject(&m_bmpBackground);
    dc.BitBlt(0, 0, info.bmWidth, info.bmHeight, &memory, 0, 0, SRCCOPY);
    memory.SelectObject(old);
  }
  DrawBanner(dc);
}

void KcSplashWnd::OnDestroy() {
  StopSplashing();
  CWnd::OnDestroy();
}

BOOL KcSplashWnd::OnSetCursor(CWnd*, UINT, UINT) {
  ::SetCursor(m_hArrowCursor);
  return TRUE;
}

bool KcSplashWnd::hitTestURL() const {
  POINT point{};
  if (!::GetCursorPos(&point)) return false;
  ScreenToClient(&point);
  return CRect(67, 360, 235, 370).PtInRect(point) != FALSE;
}

int KcSplashWnd::GetMaxStringWidth(CDC& dc, const CStringArray& strings) const {
  int widest = 0;
  for (INT_PTR i = 0; i < strings.GetSize(); ++i) widest = std::max(widest, static_cast<int>(dc.GetTextExtent(strings[i]).cx));
  return widest;
}

void KcSplashWnd::WriteStringsToDC(CDC& dc, const CStringArray& strings, int x, int lineHeight,
                                   int width) const {
  for (INT_PTR i = 0; i < strings.GetSize(); ++i) {
    const int top = static_cast<int>(i) * lineHeight;
    // The third value is a right edge, not a length: with x 60 and width 469 a line is clipped to
    // columns 60 through 468.
    const CRect line(x, top, width, top + lineHeight);
    dc.ExtTextOut(x, top, ETO_CLIPPED, &line, strings[i], strings[i].GetLength(), nullptr);
  }
}

void KcSplashWnd::CreateBannerBitmap() {
  CStringArray labels, values;
  CreateInfoStringArrays(labels, values);
  AddCopyrightNotice(labels, values);

  LOGFONT logFont{};
  // A negative height asks for the character height rather than the cell height.
  logFont.lfHeight = -kBannerFontHeight;
  logFont.lfWeight = FW_NORMAL;
  logFont.lfCharSet = DEFAULT_CHARSET;
  logFont.lfOutPrecision = OUT_DEFAULT_PRECIS;
  logFont.lfClipPrecision = CLIP_DEFAULT_PRECIS;
  logFont.lfQuality = DEFAULT_QUALITY;
  logFont.lfPitchAndFamily = 4;
  const CString face = KcFont::GetDefaultSansSerifFaceName();
  std::snprintf(logFont.lfFaceName, LF_FACESIZE, "%s", face.GetString());
  CFont font;
  font.CreateFontIndirect(&logFont);

  CClientDC screen(nullptr);
  CDC memory;
  memory.CreateCompatibleDC(&screen);
  CFont* oldFont = memory.SelectObject(&font);
  const int lineHeight = memory.GetTextExtent("Aj").cy;
  const int gap = 2 * memory.GetTextExtent(" ").cx;

  const CRect rect = GetBannerRect();
  const int width = rect.Width();
  // One blank line is added below the larger of rectangle and text: at 15 pixels a line, 3 rows
  // give 56 + 15 = 71 and 5 rows give 75 + 15 = 90.
  const int height = std::max(rect.Height(), static_cast<int>(values.GetSize()) * lineHeight) + lineHeight;
  m_bmpBanner.DeleteObject();
  // Made from the screen DC, because a new memory DC holds a monochrome bitmap and would yield
  // another one.
  m_bmpBanner.CreateCompatibleBitmap(&screen, width, height);
  CBitmap* oldBitmap = memory.SelectObject(&m_bmpBanner);
  memory.FillSolidRect(0, 0, width, height, kBannerBackground);
  memory.SetTextColor(kBannerText);
  memory.SetBkColor(kBannerBackground);
  WriteStringsToDC(memory, labels, 0, lineHeight, width);
  // The values form a second column behind the widest label; when all labels are empty it starts
  // at the gap alone.
  WriteStringsToDC(memory, values, GetMaxStringWidth(memory, labels) + gap, lineHeight, width);
  memory.SelectObject(oldBitmap);
  memory.SelectObject(oldFont);
}
