#include "platform/user/system_metrics.h"

#include <cstring>
#include <mutex>

#include "platform/gdi/device_context.h"
#include "platform/gdi/drawing_objects.h"
#include "platform/gdi/handle_table.h"
#include "platform/gdi/system_color_brush.h"
#include "platform/kernel/errors.h"
#include "platform/user/display/display_backend.h"
#include "platform/user/ui_fonts.h"

namespace {

korvane::user::DisplayMetrics Screen() { return korvane::user::Display().Screen(); }

// The drawing layer's screen contexts take their size and resolution from
// the display back end as well.
const bool g_displayDeviceInstalled = [] {
  korvane::gdi::SetDisplayDeviceSource([] {
    korvane::user::DisplayMetrics screen = Screen();
    return korvane::gdi::DisplayDevice{screen.width, screen.height, screen.dpi};
  });
  return true;
}();

// The classic colour scheme, by COLOR_ index.
constexpr COLORREF kColors[] = {
    RGB(212, 208, 200),  // COLOR_SCROLLBAR
    RGB(58, 110, 165),   // COLOR_BACKGROUND
    RGB(10, 36, 106),    // COLOR_ACTIVECAPTION
    RGB(128, 128, 128),  // COLOR_INACTIVECAPTION
    RGB(212, 208, 200),  // COLOR_MENU
    RGB(255, 255, 255),  // COLOR_WINDOW
    RGB(0, 0, 0),        // COLOR_WINDOWFRAME
    RGB(0, 0, 0),        // COLOR_MENUTEXT
    RGB(0, 0, 0),        // COLOR_WINDOWTEXT
    RGB(255, 255, 255),  // COLOR_CAPTIONTEXT
    RGB(212, 208, 200),  // COLOR_ACTIVEBORDER
    RGB(212, 208, 200),  // COLOR_INACTIVEBORDER
    RGB(128, 128, 128),  // COLOR_APPWORKSPACE
    RGB(10, 36, 106),    // COLOR_HIGHLIGHT
    RGB(255, 255, 255),  // COLOR_HIGHLIGHTTEXT
    RGB(212, 208, 200),  // COLOR_BTNFACE
    RGB(128, 128, 128),  // COLOR_BTNSHADOW
    RGB(128, 128, 128),  // COLOR_GRAYTEXT
    RGB(0, 0, 0),        // COLOR_BTNTEXT
    RGB(212, 208, 200),  // COLOR_INACTIVECAPTIONTEXT
    RGB(255, 255, 255),  // COLOR_BTNHIGHLIGHT
    RGB(64, 64, 64),     // COLOR_3DDKSHADOW
    RGB(212, 208, 200),  // COLOR_3DLIGHT
    RGB(0, 0, 0),        // COLOR_INFOTEXT
    RGB(255, 255, 225),  // COLOR_INFOBK
    RGB(181, 181, 181),  // 25: not used
    RGB(0, 0, 128),      // COLOR_HOTLIGHT
    RGB(166, 202, 240),  // COLOR_GRADIENTACTIVECAPTION
    RGB(192, 192, 192),  // COLOR_GRADIENTINACTIVECAPTION
    RGB(10, 36, 106),    // COLOR_MENUHILIGHT
    RGB(212, 208, 200),  // COLOR_MENUBAR
};
constexpr int kColorCount = static_cast<int>(sizeof(kColors) / sizeof(kColors[0]));

}  // namespace

int GetSystemMetrics(int nIndex) {
  switch (nIndex) {
    case SM_CXSCREEN: case SM_CYSCREEN: case SM_CXFULLSCREEN: case SM_CYFULLSCREEN:
    case SM_CXVIRTUALSCREEN: case SM_CYVIRTUALSCREEN: case SM_CXMAXIMIZED: case SM_CYMAXIMIZED:
    case SM_CXMAXTRACK: case SM_CYMAXTRACK: {
      korvane::user::DisplayMetrics screen = Screen();
      switch (nIndex) {
        case SM_CXFULLSCREEN: return screen.workArea.right - screen.workArea.left;
        case SM_CYFULLSCREEN: return screen.workArea.bottom - screen.workArea.top - 18;
        case SM_CXMAXIMIZED: return screen.workArea.right - screen.workArea.left;
        case SM_CYMAXIMIZED: return screen.workArea.bottom - screen.workArea.top;
        case SM_CXMAXTRACK: return screen.width + 12;
        case SM_CYMAXTRACK: return screen.height + 12;
        case SM_CXSCREEN: case SM_CXVIRTUALSCREEN: return screen.width;
        default: return screen.height;
      }
    }
    case SM_CXVSCROLL: case SM_CYHSCROLL: case SM_CYVSCROLL: case SM_CXHSCROLL:
    case SM_CYVTHUMB: case SM_CXHTHUMB:
      return 16;
    case SM_CYCAPTION: case SM_CXSIZE: case SM_CYSIZE: return 18;
    case SM_CYSMCAPTION: case SM_CXSMSIZE: case SM_CYSMSIZE: return 15;
    case SM_CYMENU: case SM_CXMENUSIZE: case SM_CYMENUSIZE: return 19;
    case SM_CXBORDER: case SM_CYBORDER: return 1;
    case SM_CXEDGE: case SM_CYEDGE: return 2;
    case SM_CXDLGFRAME: case SM_CYDLGFRAME: return 3;
    case SM_CXFRAME: case SM_CYFRAME: return 4;
    case SM_CXICON: case SM_CYICON: case SM_CXCURSOR: case SM_CYCURSOR: return 32;
    case SM_CXSMICON: case SM_CYSMICON: return 16;
    case SM_CXICONSPACING: case SM_CYICONSPACING: return 75;
    case SM_CXMIN: return 112;
    case SM_CYMIN: return 27;
    case SM_CXMINTRACK: return 112;
    case SM_CYMINTRACK: return 27;
    case SM_CXDOUBLECLK: case SM_CYDOUBLECLK: case SM_CXDRAG: case SM_CYDRAG: return 4;
    case SM_CXMENUCHECK: case SM_CYMENUCHECK: return 13;
    case SM_CMOUSEBUTTONS: return 3;
    case SM_MOUSEWHEELPRESENT: case SM_CMONITORS: case SM_SAMEDISPLAYFORMAT: return 1;
    default: return 0;
  }
}

DWORD GetSysColor(int nIndex) { return nIndex >= 0 && nIndex < kColorCount ? kColors[nIndex] : 0; }

namespace {

// The drawing layer's fill calls take a system colour index plus one in place
// of a brush; they find the brush here.
const bool g_systemColorBrushesInstalled = [] {
  korvane::SetSystemColorBrushSource(&GetSysColorBrush);
  return true;
}();

}  // namespace

HBRUSH GetSysColorBrush(int nIndex) {
  if (nIndex < 0 || nIndex >= kColorCount) return nullptr;
  static HBRUSH brushes[kColorCount];
  static std::once_flag made;
  std::call_once(made, [] {
    for (int i = 0; i < kColorCount; ++i) {
      brushes[i] = reinterpret_cast<HBRUSH>(
          korvane::gdi::HandleTable::Instance().Add(korvane::gdi::Brush::Solid(kColors[i]), true));
    }
  });
  return brushes[nIndex];
}

BOOL SystemParametersInfoA(UINT uiAction, UINT, PVOID pvParam, UINT) {
  if (!pvParam) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  switch (uiAction) {
    case SPI_GETWORKAREA:
      *static_cast<RECT*>(pvParam) = Screen().workArea;
      return TRUE;
    case SPI_GETICONTITLELOGFONT:
      *static_cast<LOGFONTA*>(pvParam) = korvane::user::MessageLogFont();
      return TRUE;
    case SPI_GETNONCLIENTMETRICS: {
      auto* metrics = static_cast<NONCLIENTMETRICSA*>(pvParam);
      UINT size = metrics->cbSize;
      if (size < offsetof(NONCLIENTMETRICSA, iPaddedBorderWidth) || size > sizeof(NONCLIENTMETRICSA)) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
      }
      NONCLIENTMETRICSA full{};
      full.cbSize = size;
      full.iBorderWidth = 1;
      full.iScrollWidth = GetSystemMetrics(SM_CXVSCROLL);
      full.iScrollHeight = GetSystemMetrics(SM_CYHSCROLL);
      full.iCaptionWidth = GetSystemMetrics(SM_CXSIZE);
      full.iCaptionHeight = GetSystemMetrics(SM_CYCAPTION);
      full.lfCaptionFont = korvane::user::CaptionLogFont();
      full.iSmCaptionWidth = GetSystemMetrics(SM_CXSMSIZE);
      full.iSmCaptionHeight = GetSystemMetrics(SM_CYSMCAPTION);
      full.lfSmCaptionFont = korvane::user::CaptionLogFont();
      full.iMenuWidth = GetSystemMetrics(SM_CXMENUSIZE);
      full.iMenuHeight = GetSystemMetrics(SM_CYMENUSIZE);
      full.lfMenuFont = korvane::user::MessageLogFont();
      full.lfStatusFont = korvane::user::MessageLogFont();
      full.lfMessageFont = korvane::user::MessageLogFont();
      std::memcpy(metrics, &full, size);
      return TRUE;
    }
    case SPI_GETDRAGFULLWINDOWS:
    case SPI_GETKEYBOARDCUES:
      *static_cast<BOOL*>(pvParam) = TRUE;
      return TRUE;
    case SPI_GETWHEELSCROLLLINES:
      *static_cast<UINT*>(pvParam) = 3;
      return TRUE;
    default:
      SetLastError(ERROR_INVALID_PARAMETER);
      return FALSE;
  }
}
