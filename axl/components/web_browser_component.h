// The web browser component: Axl's own, in process, registered at Axl's
// start-up under the Web Browser control's class id, so that dialog template
// 12316 makes it inside a web browser host.
//
// It shows a page as a card: the address and an "Open in browser" button at
// the top, the page's title, its text and its links, and the status at the
// bottom. Pages come from http and https addresses through the platform's
// HTTP client (the user's size and time limits), read on a worker thread,
// and from local files (regular files only, up to the world path gate's
// cap); "about:blank" and the empty address are an empty page. Which
// addresses a world may open is its host's decision (the world path gate),
// asked through BeforeNavigate2, whose cancel flag stops a navigation before
// anything is read. A click on a link navigates to it; a link that asks for
// a window of its own raises NewWindow2 first. "Open in browser" hands a web
// address to the desktop's opener through the host action gate, which asks
// the user first.
//
// Calls: Navigate (104: the address, then four optional variants that are
// not used), LocationURL (211), LocationName (210: the page's title) and
// StatusText (404). Navigate raises a dispatch exception for an address of a
// kind it cannot show.
//
// Events (DWebBrowserEvents2), on the thread that made the component: per
// navigation BeforeNavigate2, DownloadBegin, StatusTextChange and
// ProgressChange, then, when the page is read, TitleChange,
// NavigateComplete2, ProgressChange, DownloadComplete, DocumentComplete,
// StatusTextChange and CommandStateChange for going forward (1) and back
// (2); a failed read ends with DownloadComplete and a status that names the
// failure. A page read after a newer navigation began is dropped. Events
// are held back while frozen (IOleControl).
//
// Its state (IPersistStreamInit) is 156 bytes: the format (1), the flags
// Visible, StatusBar, ToolBar, MenuBar, FullScreen and TheaterMode, the
// extent in hundredths of a millimetre (32 bits each, little-endian), then
// 120 bytes of zeros kept for later fields; anything else is refused.
#pragma once

#include <cstddef>

#include "platform/ole/com.h"
#include "platform/ole/dispatch.h"

inline constexpr CLSID CLSID_WebBrowser = {
    0x8856F961, 0x340A, 0x11D0, {0xA9, 0x6B, 0x00, 0xC0, 0x4F, 0xD7, 0x05, 0xA2}};
inline constexpr IID DIID_DWebBrowserEvents2 = {
    0x34A715A0, 0x6587, 0x11D0, {0x92, 0x4A, 0x00, 0x20, 0xAF, 0xC7, 0xAC, 0x4D}};

namespace korvane::browser {

// Calls.
inline constexpr DISPID kDispNavigate = 104;
inline constexpr DISPID kDispLocationName = 210;
inline constexpr DISPID kDispLocationURL = 211;
inline constexpr DISPID kDispStatusText = 404;

// Events.
inline constexpr DISPID kEventStatusTextChange = 102;
inline constexpr DISPID kEventDownloadComplete = 104;
inline constexpr DISPID kEventCommandStateChange = 105;
inline constexpr DISPID kEventDownloadBegin = 106;
inline constexpr DISPID kEventProgressChange = 108;
inline constexpr DISPID kEventPropertyChange = 112;
inline constexpr DISPID kEventTitleChange = 113;
inline constexpr DISPID kEventBeforeNavigate2 = 250;
inline constexpr DISPID kEventNewWindow2 = 251;
inline constexpr DISPID kEventNavigateComplete2 = 252;
inline constexpr DISPID kEventOnQuit = 253;
inline constexpr DISPID kEventOnVisible = 254;
inline constexpr DISPID kEventOnToolBar = 255;
inline constexpr DISPID kEventOnMenuBar = 256;
inline constexpr DISPID kEventOnStatusBar = 257;
inline constexpr DISPID kEventOnFullScreen = 258;
inline constexpr DISPID kEventDocumentComplete = 259;
inline constexpr DISPID kEventOnTheaterMode = 260;

// CommandStateChange's commands.
inline constexpr long kCommandNavigateForward = 1;
inline constexpr long kCommandNavigateBack = 2;

inline constexpr size_t kStateBytes = 156;

// A new component, answering the interface asked for.
HRESULT CreateWebBrowser(REFIID riid, void** ppv);
// Registers the class object in the process; a second call does nothing.
// The registration lasts while the process does.
void RegisterWebBrowserClass();

}  // namespace korvane::browser
