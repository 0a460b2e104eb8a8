#include "platform/user/frame_painter.h"

#include <string>

#include "platform/gdi/gdi.h"
#include "platform/user/rect.h"
#include "platform/user/frame_layout.h"
#include "platform/user/menus/menu_layout.h"
#include "platform/user/painting.h"
#include "platform/user/scroll_bar.h"
#include "platform/user/scroll_bar_parts.h"
#include "platform/user/system_metrics.h"
#include "platform/user/ui_fonts.h"

namespace korvane::user {
namespace {


void PaintOuterFrame(HDC hdc, const FrameLayout& layout) {
  if (layout.frame == 0) return;
  RECT r = layout.window;
  if (layout.frame == 1) {
    FrameRect(hdc, &r, GetSysColorBrush(COLOR_WINDOWFRAME));
    return;
  }
  DrawEdge(hdc, &r, EDGE_RAISED, BF_RECT | BF_ADJUST);
  HBRUSH fill = GetSysColorBrush(COLOR_ACTIVEBORDER);
  for (int ring = 2; ring < layout.frame; ++ring) {
    FrameRect(hdc, &r, fill);
    InflateRect(&r, -1, -1);
  }
}

void PaintCaption(HDC hdc, const FrameLayout& layout, const char* text, bool active, bool zoomed) {
  if (IsRectEmpty(&layout.caption)) return;
  RECT caption = layout.caption;
  FillRect(hdc, &caption, GetSysColorBrush(active ? COLOR_ACTIVECAPTION : COLOR_INACTIVECAPTION));
  RECT textArea = caption;
  textArea.left += 4;
  if (!IsRectEmpty(&layout.minimizeButton)) {
    textArea.right = layout.minimizeButton.left - 2;
  } else if (!IsRectEmpty(&layout.closeButton)) {
    textArea.right = layout.closeButton.left - 2;
  }
  HGDIOBJ oldFont = SelectObject(hdc, CaptionFont());
  int oldMode = SetBkMode(hdc, TRANSPARENT);
  COLORREF oldColor = SetTextColor(hdc, GetSysColor(active ? COLOR_CAPTIONTEXT : COLOR_INACTIVECAPTIONTEXT));
  DrawTextA(hdc, text, -1, &textArea, DT_LEFT | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX | DT_END_ELLIPSIS);
  SetTextColor(hdc, oldColor);
  SetBkMode(hdc, oldMode);
  SelectObject(hdc, oldFont);
  auto button = [&](RECT r, UINT kind) {
    if (!IsRectEmpty(&r)) DrawFrameControl(hdc, &r, DFC_CAPTION, kind);
  };
  button(layout.closeButton, DFCS_CAPTIONCLOSE);
  button(layout.maximizeButton, zoomed ? DFCS_CAPTIONRESTORE : DFCS_CAPTIONMAX);
  button(layout.minimizeButton, DFCS_CAPTIONMIN);
}

void PaintEdges(HDC hdc, const FrameLayout& layout, DWORD exStyle) {
  RECT r = layout.inner;
  if (exStyle & WS_EX_CLIENTEDGE) {
    DrawEdge(hdc, &r, EDGE_SUNKEN, BF_RECT);
  } else if (exStyle & WS_EX_STATICEDGE) {
    DrawEdge(hdc, &r, BDR_SUNKENOUTER, BF_RECT);
  }
}

}  // namespace

void PaintFrame(HWND hwnd, HDC hdc) {
  FrameLayout layout;
  DWORD style, exStyle;
  bool active;
  std::string text;
  ScrollBarState horizontal, vertical;
  HMENU menu = nullptr;
  {
    UserGuard guard(UserLock());
    Window* window = LookupWindow(hwnd);
    if (!window) return;
    layout = LayoutFrame(*window);
    style = window->style;
    exStyle = window->exStyle;
    active = window->captionActive;
    text = window->text;
    horizontal = window->horizontalBar;
    vertical = window->verticalBar;
    menu = window->IsChild() ? nullptr : window->menu;
  }
  PaintOuterFrame(hdc, layout);
  PaintCaption(hdc, layout, text.c_str(), active, (style & WS_MAXIMIZE) != 0);
  if (menu != nullptr && !IsRectEmpty(&layout.menuBar)) PaintMenuBar(hdc, menu, layout.menuBar);
  PaintEdges(hdc, layout, exStyle);
  bool enabled = !(style & WS_DISABLED);
  if (!IsRectEmpty(&layout.verticalBar)) {
    PaintScrollBar(hdc, LayoutScrollBar(layout.verticalBar, true, vertical), vertical,
                   enabled && vertical.disabledArrows != ESB_DISABLE_BOTH);
  }
  if (!IsRectEmpty(&layout.horizontalBar)) {
    PaintScrollBar(hdc, LayoutScrollBar(layout.horizontalBar, false, horizontal), horizontal,
                   enabled && horizontal.disabledArrows != ESB_DISABLE_BOTH);
  }
  if (!IsRectEmpty(&layout.sizeBox)) {
    RECT box = layout.sizeBox;
    if (layout.thick) {
      DrawFrameControl(hdc, &box, DFC_SCROLL, DFCS_SCROLLSIZEGRIP);
    } else {
      FillRect(hdc, &box, GetSysColorBrush(COLOR_BTNFACE));
    }
  }
}

}  // namespace korvane::user
