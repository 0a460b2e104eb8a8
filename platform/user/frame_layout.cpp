/*
 * Works out where a window's frame, caption, menu bar, edges and scroll bars lie, from its styles
 * and the system metrics. The parts are peeled off from the outside in: frame, caption and menu
 * bar give the inner rectangle, the edges shrink that, and the scroll bars take the rest up to the
 * client area. DefaultClientRect proposes a client area this way, while LayoutFrame starts from
 * the client rectangle the window already has and fits the bars around it. HitTestFrame computes
 * that layout afresh for each point, so it needs the same lock.
 */
#include "platform/user/frame_layout.h"

#include <algorithm>

#include "platform/user/menus/menu_layout.h"
#include "platform/user/rect.h"
#include "platform/user/system_metrics.h"

namespace korvane::user {
namespace {

// Right and bottom are outside, so parts that touch do not share a point. An empty rectangle holds
// no point, which lets the hit test ask about absent parts without a check.
bool Inside(const RECT& r, POINT p) { return p.x >= r.left && p.x < r.right && p.y >= r.top && p.y < r.bottom; }

}  // namespace

bool HasThickFrame(DWORD style) { return (style & WS_THICKFRAME) != 0; }

// The first match decides; the widths do not add up. WS_CAPTION contains WS_DLGFRAME, so a
// captioned window without a thick frame gets the dialog frame.
int FrameThickness(DWORD style, DWORD exStyle) {
  if (HasThickFrame(style)) return GetSystemMetrics(SM_CXFRAME);
  if ((exStyle & WS_EX_DLGMODALFRAME) || (style & WS_DLGFRAME)) return GetSystemMetrics(SM_CXDLGFRAME);
  if (style & WS_BORDER) return GetSystemMetrics(SM_CXBORDER);
  return 0;
}

int EdgeThickness(DWORD exStyle) {
  if (exStyle & WS_EX_CLIENTEDGE) return GetSystemMetrics(SM_CXEDGE);
  if (exStyle & WS_EX_STATICEDGE) return GetSystemMetrics(SM_CXBORDER);
  return 0;
}

int CaptionHeight(DWORD style, DWORD exStyle) {
  // WS_CAPTION is WS_BORDER and WS_DLGFRAME together, so the whole mask is compared: a window with
  // just a border has no caption.
  if ((style & WS_CAPTION) != WS_CAPTION) return 0;
  return GetSystemMetrics((exStyle & WS_EX_TOOLWINDOW) ? SM_CYSMCAPTION : SM_CYCAPTION);
}

namespace {

RECT InnerRect(DWORD style, DWORD exStyle, const RECT& window, HMENU menu) {
  int frame = FrameThickness(style, exStyle);
  RECT inner{window.left + frame, window.top + frame, window.right - frame, window.bottom - frame};
  inner.top += CaptionHeight(style, exStyle);
  // The bar's height depends on the width it has, so the frame must be taken off first.
  if (menu != nullptr && !(style & WS_CHILD)) inner.top += MenuBarHeight(menu, std::max<LONG>(0, inner.right - inner.left));
  // A window too small for its parts gets an empty rectangle rather than an inverted one.
  inner.bottom = std::max(inner.bottom, inner.top);
  inner.right = std::max(inner.right, inner.left);
  return inner;
}

// The client and the scroll bars inside the edges.
RECT InsideEdges(DWORD exStyle, const RECT& inner) {
  int edge = EdgeThickness(exStyle);
  RECT r{inner.left + edge, inner.top + edge, inner.right - edge, inner.bottom - edge};
  r.right = std::max(r.right, r.left);
  r.bottom = std::max(r.bottom, r.top);
  return r;
}

}  // namespace

RECT DefaultClientRect(DWORD style, DWORD exStyle, const RECT& windowRect, HMENU menu) {
  RECT client = InsideEdges(exStyle, InnerRect(style, exStyle, windowRect, menu));
  int barWidth = GetSystemMetrics(SM_CXVSCROLL);
  int barHeight = GetSystemMetrics(SM_CYHSCROLL);
  // A bar that does not fit is left out. If bars were 17 wide, a client of 100 would become 83,
  // while one of 10 would stay 10.
  if ((style & WS_VSCROLL) && client.right - client.left >= barWidth) client.right -= barWidth;
  if ((style & WS_HSCROLL) && client.bottom - client.top >= barHeight) client.bottom -= barHeight;
  return client;
}

FrameLayout LayoutFrame(const Window& window) {
  FrameLayout layout;
  layout.window = {0, 0, window.Width(), window.Height()};
  layout.client = {window.clientRect.left - window.windowRect.left, window.clientRect.top - window.windowRect.top,
                   window.clientRect.right - window.windowRect.left,
                   window.clientRect.bottom - window.windowRect.top};
  layout.frame = FrameThickness(window.style, window.exStyle);
  layout.thick = HasThickFrame(window.style);
  HMENU menu = window.IsChild() ? nullptr : window.menu;
  layout.inner = InnerRect(window.style, window.exStyle, layout.window, menu);
  int caption = CaptionHeight(window.style, window.exStyle);
  if (menu != nullptr) {
    // Laid out without the menu, the inner rectangle starts where the bar does, so the bar fills
    // the gap between the two tops.
    RECT aboveBar = InnerRect(window.style, window.exStyle, layout.window, nullptr);
    layout.menuBar = {aboveBar.left, aboveBar.top, aboveBar.right, layout.inner.top};
  }
  if (caption > 0) {
    layout.caption = {layout.frame, layout.frame, layout.window.right - layout.frame, layout.frame + caption};
    if (window.style & WS_SYSMENU) {
      // With a caption of 18, a frame of 3 and a window 200 wide, size is 14: the close button
      // spans 179 to 195, maximize 161 to 177 and minimize 145 to 161, all from 5 to 19 down.
      int size = caption - 4;
      int right = layout.caption.right - 2;
      int top = layout.caption.top + 2;
      layout.closeButton = {right - size - 2, top, right, top + size};
      // Either style is enough to lay out both boxes.
      bool boxes = (window.style & (WS_MINIMIZEBOX | WS_MAXIMIZEBOX)) && !(window.exStyle & WS_EX_TOOLWINDOW);
      if (boxes) {
        right = layout.closeButton.left - 2;
        layout.maximizeButton = {right - size - 2, top, right, top + size};
        layout.minimizeButton = {layout.maximizeButton.left - size - 2, top, layout.maximizeButton.left, top + size};
      }
    }
  }
  // The scroll bars sit beside and below the client area, inside the edges.
  RECT edges = InsideEdges(window.exStyle, layout.inner);
  // When the client reaches the edges no room was set aside, so the bar stays empty and is not
  // hit.
  if ((window.style & WS_VSCROLL) && layout.client.right < edges.right) {
    layout.verticalBar = {layout.client.right, layout.client.top, edges.right, layout.client.bottom};
  }
  if ((window.style & WS_HSCROLL) && layout.client.bottom < edges.bottom) {
    layout.horizontalBar = {layout.client.left, layout.client.bottom, layout.client.right, edges.bottom};
  }
  if (!IsRectEmpty(&layout.verticalBar) && !IsRectEmpty(&layout.horizontalBar)) {
    layout.sizeBox = {layout.client.right, layout.client.bottom, edges.right, edges.bottom};
  }
  return layout;
}

int HitTestFrame(const Window& window, POINT p) {
  FrameLayout layout = LayoutFrame(window);
  if (!Inside(layout.window, p)) return HTNOWHERE;
  if (Inside(layout.client, p)) return HTCLIENT;
  // Caption points are left for the button tests below. Menu bar points do enter here, but they
  // lie on none of the four frame sides and fall through.
  if (layout.thick && !Inside(layout.inner, p) && !Inside(layout.caption, p)) {
    // Corners reach along the frame by a caption's height, which makes them easier to grab. With a
    // frame of 4 and a reach of 18, in a large window (2,10) is the top-left corner and (2,40) the
    // left side.
    int corner = GetSystemMetrics(SM_CYCAPTION);
    bool left = p.x < layout.frame, right = p.x >= layout.window.right - layout.frame;
    bool top = p.y < layout.frame, bottom = p.y >= layout.window.bottom - layout.frame;
    bool nearLeft = p.x < corner, nearRight = p.x >= layout.window.right - corner;
    bool nearTop = p.y < corner, nearBottom = p.y >= layout.window.bottom - corner;
    if ((top && nearLeft) || (left && nearTop)) return HTTOPLEFT;
    if ((top && nearRight) || (right && nearTop)) return HTTOPRIGHT;
    if ((bottom && nearLeft) || (left && nearBottom)) return HTBOTTOMLEFT;
    if ((bottom && nearRight) || (right && nearBottom)) return HTBOTTOMRIGHT;
    if (left) return HTLEFT;
    if (right) return HTRIGHT;
    if (top) return HTTOP;
    if (bottom) return HTBOTTOM;
  }
  if (Inside(layout.caption, p)) {
    if (Inside(layout.closeButton, p)) return HTCLOSE;
    if (Inside(layout.maximizeButton, p)) return HTMAXBUTTON;
    if (Inside(layout.minimizeButton, p)) return HTMINBUTTON;
    return HTCAPTION;
  }
  if (Inside(layout.menuBar, p)) return HTMENU;
  if (Inside(layout.verticalBar, p)) return HTVSCROLL;
  if (Inside(layout.horizontalBar, p)) return HTHSCROLL;
  if (Inside(layout.sizeBox, p)) return layout.thick ? HTBOTTOMRIGHT : HTGROWBOX;
  // What remains is a frame that cannot be sized, or the edges around the client.
  return HTBORDER;
}

}  // namespace korvane::user
