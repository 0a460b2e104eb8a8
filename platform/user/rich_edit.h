// The rich edit control: editable text whose characters carry formats (face,
// size, colour, bold, italic, underline, strike-out), streamed in and out as
// plain text or as RTF, searched forward or back, drawn on a window or
// formatted onto any device.
#pragma once

#include "platform/kernel/win_types.h"
#include "platform/user/controls.h"
#include "platform/user/find_dialog.h"
#include "platform/user/window_messages.h"

#define RICHEDIT_CLASSA "RichEdit20A"
#define RICHEDIT_CLASSW "RichEdit20W"
#define RICHEDIT_CLASS RICHEDIT_CLASSA
// The clipboard format of rich text.
#define CF_RTF "Rich Text Format"

#define EM_CANPASTE (WM_USER + 50)
#define EM_DISPLAYBAND (WM_USER + 51)
#define EM_EXGETSEL (WM_USER + 52)
#define EM_EXLIMITTEXT (WM_USER + 53)
#define EM_EXLINEFROMCHAR (WM_USER + 54)
#define EM_EXSETSEL (WM_USER + 55)
#define EM_FINDTEXT (WM_USER + 56)
#define EM_FORMATRANGE (WM_USER + 57)
#define EM_GETCHARFORMAT (WM_USER + 58)
#define EM_GETEVENTMASK (WM_USER + 59)
#define EM_GETPARAFORMAT (WM_USER + 61)
#define EM_GETSELTEXT (WM_USER + 62)
#define EM_HIDESELECTION (WM_USER + 63)
// Sends EN_REQUESTRESIZE with the size the whole text needs.
#define EM_REQUESTRESIZE (WM_USER + 65)
#define EM_SELECTIONTYPE (WM_USER + 66)
#define EM_SETBKGNDCOLOR (WM_USER + 67)
#define EM_SETCHARFORMAT (WM_USER + 68)
#define EM_SETEVENTMASK (WM_USER + 69)
#define EM_SETPARAFORMAT (WM_USER + 71)
#define EM_SETTARGETDEVICE (WM_USER + 72)
#define EM_STREAMIN (WM_USER + 73)
#define EM_STREAMOUT (WM_USER + 74)
#define EM_GETTEXTRANGE (WM_USER + 75)
#define EM_FINDTEXTEX (WM_USER + 79)
#define EM_SETOPTIONS (WM_USER + 77)
#define EM_GETOPTIONS (WM_USER + 78)
#define EM_SETUNDOLIMIT (WM_USER + 82)
#define EM_REDO (WM_USER + 84)
#define EM_CANREDO (WM_USER + 85)
#define EM_SETTEXTMODE (WM_USER + 89)
#define EM_GETTEXTMODE (WM_USER + 90)
#define EM_AUTOURLDETECT (WM_USER + 91)
#define EM_GETAUTOURLDETECT (WM_USER + 92)
#define EM_GETTEXTEX (WM_USER + 94)
#define EM_GETTEXTLENGTHEX (WM_USER + 95)
#define EM_SETTEXTEX (WM_USER + 97)
#define EM_SETLANGOPTIONS (WM_USER + 120)
#define EM_GETLANGOPTIONS (WM_USER + 121)

struct CHARRANGE {
  LONG cpMin;
  LONG cpMax;  // -1: to the end
};

struct TEXTRANGEA {
  CHARRANGE chrg;
  LPSTR lpstrText;  // room for the range's text and a terminating zero
};
typedef TEXTRANGEA TEXTRANGE;

// EM_FINDTEXT and EM_FINDTEXTEX look for the text (UTF-8) in the range and
// answer where it begins, or -1. With FR_DOWN in wParam the search goes from
// cpMin towards cpMax (-1: the end) and finds the first occurrence that lies
// in the range; without it the search goes back from cpMin towards cpMax
// (-1: the start) and finds the last occurrence that ends by cpMin.
// FR_MATCHCASE compares letter case; FR_WHOLEWORD takes only occurrences
// with no letter, digit or "_" joined to either end. EM_FINDTEXTEX also
// gives the occurrence's range in chrgText (-1, -1 when none).
struct FINDTEXTA {
  CHARRANGE chrg;
  LPCSTR lpstrText;
};
typedef FINDTEXTA FINDTEXT;
struct FINDTEXTEXA {
  CHARRANGE chrg;
  LPCSTR lpstrText;
  CHARRANGE chrgText;
};
typedef FINDTEXTEXA FINDTEXTEX;

// EM_STREAMIN and EM_STREAMOUT call the callback for each buffer: it fills
// (in) or takes (out) up to cb bytes and sets *pcb; a non-zero answer stops
// the stream with that error.
typedef DWORD(CALLBACK* EDITSTREAMCALLBACK)(DWORD_PTR dwCookie, LPBYTE pbBuff, LONG cb, LONG* pcb);
struct EDITSTREAM {
  DWORD_PTR dwCookie;
  DWORD dwError;
  EDITSTREAMCALLBACK pfnCallback;
};

#define SF_TEXT 0x0001u
#define SF_RTF 0x0002u
#define SF_RTFNOOBJS 0x0003u
#define SF_TEXTIZED 0x0004u
#define SF_UNICODE 0x0010u
#define SFF_PLAINRTF 0x4000u
#define SFF_SELECTION 0x8000u

// Character formats: the mask says which fields count, the effects hold the
// on-off ones. Heights and offsets are in twips (1/1440 inch).
#define CFM_BOLD 0x00000001u
#define CFM_ITALIC 0x00000002u
#define CFM_UNDERLINE 0x00000004u
#define CFM_STRIKEOUT 0x00000008u
#define CFM_PROTECTED 0x00000010u
#define CFM_LINK 0x00000020u
#define CFM_CHARSET 0x08000000u
#define CFM_OFFSET 0x10000000u
#define CFM_FACE 0x20000000u
#define CFM_COLOR 0x40000000u
#define CFM_SIZE 0x80000000u
#define CFM_EFFECTS (CFM_BOLD | CFM_ITALIC | CFM_UNDERLINE | CFM_COLOR | CFM_STRIKEOUT | CFM_PROTECTED | CFM_LINK)
#define CFM_ALL (CFM_EFFECTS | CFM_SIZE | CFM_FACE | CFM_OFFSET | CFM_CHARSET)
#define CFE_BOLD 0x0001u
#define CFE_ITALIC 0x0002u
#define CFE_UNDERLINE 0x0004u
#define CFE_STRIKEOUT 0x0008u
#define CFE_PROTECTED 0x0010u
#define CFE_LINK 0x0020u
#define CFE_AUTOCOLOR 0x40000000u

#define SCF_DEFAULT 0x0000u
#define SCF_SELECTION 0x0001u
#define SCF_WORD 0x0002u
#define SCF_ALL 0x0004u

// Paragraph formats: the indents in twips, the first line's from the left
// edge (dxStartIndent), the other lines' from the first's (dxOffset), and
// the right one; the alignment.
#define PFM_STARTINDENT 0x00000001u
#define PFM_RIGHTINDENT 0x00000002u
#define PFM_OFFSET 0x00000004u
#define PFM_ALIGNMENT 0x00000008u
#define PFA_LEFT 1
#define PFA_RIGHT 2
#define PFA_CENTER 3
#define MAX_TAB_STOPS 32
struct PARAFORMAT {
  UINT cbSize;
  DWORD dwMask;
  WORD wNumbering;
  WORD wReserved;
  LONG dxStartIndent;
  LONG dxRightIndent;
  LONG dxOffset;
  WORD wAlignment;
  SHORT cTabCount;
  LONG rgxTabs[MAX_TAB_STOPS];
};

#define LF_FACESIZE_RICH 32
struct CHARFORMATA {
  UINT cbSize;
  DWORD dwMask;
  DWORD dwEffects;
  LONG yHeight;
  LONG yOffset;
  COLORREF crTextColor;
  BYTE bCharSet;
  BYTE bPitchAndFamily;
  char szFaceName[LF_FACESIZE_RICH];
};
// The same record with a UTF-16 face name (92 bytes), as callers written
// for wide characters pass it; the control takes either by its size.
struct CHARFORMATW {
  UINT cbSize;
  DWORD dwMask;
  DWORD dwEffects;
  LONG yHeight;
  LONG yOffset;
  COLORREF crTextColor;
  BYTE bCharSet;
  BYTE bPitchAndFamily;
  char16_t szFaceName[LF_FACESIZE_RICH];
};
typedef CHARFORMATA CHARFORMAT;

// EM_FORMATRANGE: draws (or, with wParam 0, only measures) the range into
// rc on hdc; rc and rcPage in twips. The answer is the first character that
// did not fit.
struct FORMATRANGE {
  HDC hdc;
  HDC hdcTarget;
  RECT rc;
  RECT rcPage;
  CHARRANGE chrg;
};

// Keeps the selection while the control does not have the focus.
#define ES_SAVESEL 0x00008000u
#define ECO_AUTOWORDSELECTION 0x00000001u
#define ECO_AUTOVSCROLL 0x00000040u
#define ECO_AUTOHSCROLL 0x00000080u
#define ECO_NOHIDESEL 0x00000100u
#define ECO_READONLY 0x00000800u
#define ECO_WANTRETURN 0x00001000u
#define ECO_SAVESEL 0x00008000u
#define ECO_SELECTIONBAR 0x01000000u
#define ECOOP_SET 0x0001u
#define ECOOP_OR 0x0002u
#define ECOOP_AND 0x0003u
#define ECOOP_XOR 0x0004u

#define TM_PLAINTEXT 1
#define TM_RICHTEXT 2
#define TM_SINGLELEVELUNDO 4
#define TM_MULTILEVELUNDO 8
#define TM_SINGLECODEPAGE 16
#define TM_MULTICODEPAGE 32

#define IMF_AUTOKEYBOARD 0x0001u
#define IMF_AUTOFONT 0x0002u
#define IMF_DUALFONT 0x0080u

// The notifications the event mask lets through.
#define ENM_NONE 0x00000000u
#define ENM_CHANGE 0x00000001u
#define ENM_UPDATE 0x00000002u
#define ENM_SCROLL 0x00000004u
#define ENM_KEYEVENTS 0x00010000u
#define ENM_MOUSEEVENTS 0x00020000u
#define ENM_REQUESTRESIZE 0x00040000u
#define ENM_SELCHANGE 0x00080000u
#define ENM_LINK 0x04000000u

#define EN_MSGFILTER 0x0700
#define EN_REQUESTRESIZE 0x0701
#define EN_SELCHANGE 0x0702

// EN_REQUESTRESIZE (after each change, with ENM_REQUESTRESIZE, or asked
// with EM_REQUESTRESIZE): the client rectangle with the height that shows
// every line of the text at the control's width.
struct REQRESIZE {
  NMHDR nmhdr;
  RECT rc;
};

// EN_MSGFILTER: a key or mouse message the control is about to handle; a
// non-zero answer drops it.
struct MSGFILTER {
  NMHDR nmhdr;
  UINT msg;
  WPARAM wParam;
  LPARAM lParam;
};

#define SEL_EMPTY 0x0000
#define SEL_TEXT 0x0001
struct SELCHANGE {
  NMHDR nmhdr;
  CHARRANGE chrg;
  WORD seltyp;
};

#define GTL_DEFAULT 0
#define GTL_USECRLF 1
#define GTL_PRECISE 2
#define GTL_NUMCHARS 8
struct GETTEXTLENGTHEX {
  DWORD flags;
  UINT codepage;
};

// The code page of EM_GETTEXTEX and EM_SETTEXTEX for text in the control's
// own units, UTF-16; any other code page is UTF-8.
#define CP_RICHEDIT_UTF16 1200u

// EM_GETTEXTEX (GETTEXTEX*, buffer): the text or the selection into a buffer
// of cb bytes, cut to fit with its terminating zero; the units copied.
#define GT_DEFAULT 0
#define GT_USECRLF 1
#define GT_SELECTION 2
struct GETTEXTEX {
  DWORD cb;
  DWORD flags;
  UINT codepage;
  LPCSTR lpDefaultChar;
  BOOL* lpUsedDefChar;
};

// EM_SETTEXTEX (SETTEXTEX*, zero-ended text): replaces the whole text
// (emptying the undo list unless ST_KEEPUNDO) or the selection. UTF-16 text
// is always plain; UTF-8 text that opens with "{\rtf" is read as RTF.
#define ST_DEFAULT 0
#define ST_KEEPUNDO 1
#define ST_SELECTION 2
struct SETTEXTEX {
  DWORD flags;
  UINT codepage;
};
