// Painting. Each window keeps an update region (a GDI region in client
// coordinates) of what must be drawn again; while it is not empty the
// window's thread receives WM_PAINT when nothing else waits, and BeginPaint
// hands out a context clipped to it, erases the background first when asked
// (WM_ERASEBKGND) and validates the window.
//
// Pixels: every window that is not WS_EX_TRANSPARENT draws on an image
// surface of its own, as large as the window (GetWindowDC reaches all of it,
// GetDC and BeginPaint its client area). A transparent window has no pixels
// of its own: it draws on the surface of its nearest ancestor that has them,
// so that what it draws with an inverting pen inverts what that ancestor
// shows. PrintWindow and korvane::SaveWindowAsPng compose a window with its
// visible children, each clipped to its parent's client area.
//
// Headless: nothing is on a screen; these surfaces are what the windows
// show.
#pragma once

#include "platform/gdi/gdi_types.h"

struct PAINTSTRUCT {
  HDC hdc;
  BOOL fErase;     // the background still needs erasing (WM_ERASEBKGND answered 0)
  RECT rcPaint;    // the box of the region to paint, client coordinates
  BOOL fRestore;
  BOOL fIncUpdate;
  BYTE rgbReserved[32];
};
typedef PAINTSTRUCT* LPPAINTSTRUCT;

HDC BeginPaint(HWND hWnd, LPPAINTSTRUCT lpPaint);
BOOL EndPaint(HWND hWnd, const PAINTSTRUCT* lpPaint);

// A context of the client area (GetDC) or the whole window (GetWindowDC), to
// be given back with ReleaseDC. GetDC(null) gives a context of the screen.
HDC GetDC(HWND hWnd);
HDC GetWindowDC(HWND hWnd);
int ReleaseDC(HWND hWnd, HDC hDC);

#define DCX_WINDOW 0x00000001
#define DCX_CACHE 0x00000002
#define DCX_CLIPCHILDREN 0x00000008
#define DCX_CLIPSIBLINGS 0x00000010
#define DCX_PARENTCLIP 0x00000020
#define DCX_EXCLUDERGN 0x00000040
#define DCX_INTERSECTRGN 0x00000080
#define DCX_EXCLUDEUPDATE 0x00000100
#define DCX_INTERSECTUPDATE 0x00000200
#define DCX_LOCKWINDOWUPDATE 0x00000400
// A context of the client area or, with DCX_WINDOW, the whole window, limited
// to a region (DCX_INTERSECTRGN, DCX_EXCLUDERGN; the context takes the region
// over and deletes it) or by the update region. DCX_LOCKWINDOWUPDATE draws
// on a window that LockWindowUpdate holds. The clipping flags of children and
// siblings mean nothing here: every window has pixels of its own.
HDC GetDCEx(HWND hWnd, HRGN hrgnClip, DWORD flags);
// Holds back the drawing of one window and its descendants (their contexts
// draw nothing) until it is released with null; the window is then drawn
// again whole. FALSE while another window is locked.
BOOL LockWindowUpdate(HWND hWndLock);

// Adds to (Invalidate) or takes from (Validate) the update region; null
// means the whole client area. Children are included unless the window has
// WS_CLIPCHILDREN. Invisible windows are left alone.
BOOL InvalidateRect(HWND hWnd, const RECT* lpRect, BOOL bErase);
BOOL InvalidateRgn(HWND hWnd, HRGN hRgn, BOOL bErase);
BOOL ValidateRect(HWND hWnd, const RECT* lpRect);
BOOL ValidateRgn(HWND hWnd, HRGN hRgn);
// The box of the update region (FALSE when it is empty), or the region
// itself (its complexity); bErase erases the background now when it is due.
BOOL GetUpdateRect(HWND hWnd, LPRECT lpRect, BOOL bErase);
int GetUpdateRgn(HWND hWnd, HRGN hRgn, BOOL bErase);
// Paints the window and its children now when they have something to paint.
BOOL UpdateWindow(HWND hWnd);

#define RDW_INVALIDATE 0x0001
#define RDW_INTERNALPAINT 0x0002
#define RDW_ERASE 0x0004
#define RDW_VALIDATE 0x0008
#define RDW_NOINTERNALPAINT 0x0010
#define RDW_NOERASE 0x0020
#define RDW_NOCHILDREN 0x0040
#define RDW_ALLCHILDREN 0x0080
#define RDW_UPDATENOW 0x0100
#define RDW_ERASENOW 0x0200
#define RDW_FRAME 0x0400
#define RDW_NOFRAME 0x0800
// Invalidates or validates a rectangle or region (client coordinates; null
// both: the whole window), and paints now with RDW_UPDATENOW (or only erases
// with RDW_ERASENOW).
BOOL RedrawWindow(HWND hWnd, const RECT* lprcUpdate, HRGN hrgnUpdate, UINT flags);

#define SW_SCROLLCHILDREN 0x0001
#define SW_INVALIDATE 0x0002
#define SW_ERASE 0x0004
// Moves the pixels of the client area (or of prcScroll within it, limited to
// prcClip) by (dx, dy); the part left uncovered goes to hrgnUpdate and
// prcUpdate and, with SW_INVALIDATE, into the update region (erased with
// SW_ERASE). The update region inside the scrolled part moves along, and so
// do the children with SW_SCROLLCHILDREN. Returns the uncovered part's
// complexity (NULLREGION, SIMPLEREGION, COMPLEXREGION) or ERROR.
int ScrollWindowEx(HWND hWnd, int dx, int dy, const RECT* prcScroll, const RECT* prcClip,
                   HRGN hrgnUpdate, LPRECT prcUpdate, UINT flags);
// The same, invalidating and erasing the uncovered part; with no lpRect the
// children move too.
BOOL ScrollWindow(HWND hWnd, int XAmount, int YAmount, const RECT* lpRect, const RECT* lpClipRect);

#define PW_CLIENTONLY 0x00000001
// Copies the window with its visible children (after painting what the
// calling thread's windows have pending) into the context at (0, 0).
BOOL PrintWindow(HWND hwnd, HDC hdcBlt, UINT nFlags);

// ----------------------------------------------------------- frame drawing

#define BDR_RAISEDOUTER 0x0001
#define BDR_SUNKENOUTER 0x0002
#define BDR_RAISEDINNER 0x0004
#define BDR_SUNKENINNER 0x0008
#define BDR_OUTER (BDR_RAISEDOUTER | BDR_SUNKENOUTER)
#define BDR_INNER (BDR_RAISEDINNER | BDR_SUNKENINNER)
#define EDGE_RAISED (BDR_RAISEDOUTER | BDR_RAISEDINNER)
#define EDGE_SUNKEN (BDR_SUNKENOUTER | BDR_SUNKENINNER)
#define EDGE_ETCHED (BDR_SUNKENOUTER | BDR_RAISEDINNER)
#define EDGE_BUMP (BDR_RAISEDOUTER | BDR_SUNKENINNER)
#define BF_LEFT 0x0001
#define BF_TOP 0x0002
#define BF_RIGHT 0x0004
#define BF_BOTTOM 0x0008
#define BF_TOPLEFT (BF_TOP | BF_LEFT)
#define BF_TOPRIGHT (BF_TOP | BF_RIGHT)
#define BF_BOTTOMLEFT (BF_BOTTOM | BF_LEFT)
#define BF_BOTTOMRIGHT (BF_BOTTOM | BF_RIGHT)
#define BF_RECT (BF_LEFT | BF_TOP | BF_RIGHT | BF_BOTTOM)
#define BF_MIDDLE 0x0800
#define BF_SOFT 0x1000
#define BF_ADJUST 0x2000
#define BF_FLAT 0x4000
#define BF_MONO 0x8000
// Draws a three-dimensional edge in the system colours on the chosen sides;
// BF_ADJUST shrinks the rectangle by the edge drawn, BF_MIDDLE fills the
// inside with the button face.
BOOL DrawEdge(HDC hdc, LPRECT qrc, UINT edge, UINT grfFlags);
// The dotted focus frame, drawn by inverting: drawn twice it is gone.
BOOL DrawFocusRect(HDC hDC, const RECT* lprc);

#define DFC_CAPTION 1
#define DFC_SCROLL 3
#define DFC_BUTTON 4
#define DFCS_CAPTIONCLOSE 0x0000
#define DFCS_CAPTIONMIN 0x0001
#define DFCS_CAPTIONMAX 0x0002
#define DFCS_CAPTIONRESTORE 0x0003
#define DFCS_SCROLLUP 0x0000
#define DFCS_SCROLLDOWN 0x0001
#define DFCS_SCROLLLEFT 0x0002
#define DFCS_SCROLLRIGHT 0x0003
#define DFCS_SCROLLCOMBOBOX 0x0005
#define DFCS_SCROLLSIZEGRIP 0x0008
#define DFCS_BUTTONCHECK 0x0000
#define DFCS_BUTTONRADIO 0x0004
#define DFCS_BUTTON3STATE 0x0008
#define DFCS_BUTTONPUSH 0x0010
#define DFCS_INACTIVE 0x0100
#define DFCS_PUSHED 0x0200
#define DFCS_CHECKED 0x0400
#define DFCS_FLAT 0x4000
#define DFCS_MONO 0x8000
// Draws a window-frame part: caption close button, scroll arrow, size grip,
// check box, radio button or push button, in the given state.
BOOL DrawFrameControl(HDC hdc, LPRECT lprc, UINT uType, UINT uState);

namespace korvane {

// Writes the window with its visible children, as PrintWindow composes it, as
// a PNG file. False when the window is not one or the file cannot be written.
bool SaveWindowAsPng(HWND window, const char* path);
// Writes what the screen shows over a top-level window as a PNG file: the
// window with its children and the top-level windows above it (a floating
// tool frame over its main frame). False for a child window.
bool SaveScreenOverWindowAsPng(HWND window, const char* path);

}  // namespace korvane
