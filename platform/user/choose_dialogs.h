// The colour and font dialogs. Like the print dialogs they run on the modal
// loop with the built-in layout or the caller's template, the caller's hook
// first, answerable by the scripted responder through the control ids of
// platform/user/common_dialog_ids.h. TRUE for OK; FALSE for Cancel
// (CommDlgExtendedError 0) or a failure (its CDERR_ or CFERR_ code).
#pragma once

#include "platform/gdi/gdi_types.h"
#include "platform/kernel/win_types.h"
#include "platform/user/common_dialog_ids.h"

typedef UINT_PTR(CALLBACK* LPCCHOOKPROC)(HWND, UINT, WPARAM, LPARAM);
typedef UINT_PTR(CALLBACK* LPCFHOOKPROC)(HWND, UINT, WPARAM, LPARAM);

// ------------------------------------------------------------- colour dialog

#define CC_RGBINIT 0x00000001u        // start from rgbResult
#define CC_FULLOPEN 0x00000002u
#define CC_PREVENTFULLOPEN 0x00000004u
#define CC_SHOWHELP 0x00000008u
#define CC_ENABLEHOOK 0x00000010u
#define CC_ENABLETEMPLATE 0x00000020u
#define CC_SOLIDCOLOR 0x00000080u
#define CC_ANYCOLOR 0x00000100u

struct CHOOSECOLORA {
  DWORD lStructSize;
  HWND hwndOwner;
  HWND hInstance;            // with CC_ENABLETEMPLATE: the module (as a handle)
  COLORREF rgbResult;        // in with CC_RGBINIT, and out
  COLORREF* lpCustColors;    // 16 custom colours, in and out; required
  DWORD Flags;
  LPARAM lCustData;
  LPCCHOOKPROC lpfnHook;
  LPCSTR lpTemplateName;
};
typedef CHOOSECOLORA CHOOSECOLOR;
typedef CHOOSECOLORA* LPCHOOSECOLORA;
BOOL ChooseColorA(LPCHOOSECOLORA lpcc);
inline BOOL ChooseColor(LPCHOOSECOLORA lpcc) { return ChooseColorA(lpcc); }

// --------------------------------------------------------------- font dialog

#define CF_SCREENFONTS 0x00000001u
#define CF_PRINTERFONTS 0x00000002u
#define CF_BOTH (CF_SCREENFONTS | CF_PRINTERFONTS)
#define CF_SHOWHELP 0x00000004u
#define CF_ENABLEHOOK 0x00000008u
#define CF_ENABLETEMPLATE 0x00000010u
#define CF_INITTOLOGFONTSTRUCT 0x00000040u  // start from *lpLogFont
#define CF_USESTYLE 0x00000080u
#define CF_EFFECTS 0x00000100u              // strike-out, underline and colour
#define CF_APPLY 0x00000200u
#define CF_LIMITSIZE 0x00002000u            // sizes only from nSizeMin to nSizeMax points
#define CF_FORCEFONTEXIST 0x00010000u
#define CF_SCALABLEONLY 0x00020000u
#define CF_TTONLY 0x00040000u
#define CF_NOSTYLESEL 0x00100000u
#define CF_NOSIZESEL 0x00200000u

#define BOLD_FONTTYPE 0x0100
#define ITALIC_FONTTYPE 0x0200
#define REGULAR_FONTTYPE 0x0400
#define SCREEN_FONTTYPE 0x2000

#define CFERR_NOFONTS 0x2001u     // no font is installed
#define CFERR_MAXLESSTHANMIN 0x2002u

struct CHOOSEFONTA {
  DWORD lStructSize;
  HWND hwndOwner;
  HDC hDC;                 // the device whose resolution gives lfHeight (null: the screen)
  LPLOGFONTA lpLogFont;    // required; in with CF_INITTOLOGFONTSTRUCT, and out
  INT iPointSize;          // out: tenths of a point
  DWORD Flags;
  COLORREF rgbColors;      // in and out with CF_EFFECTS
  LPARAM lCustData;
  LPCFHOOKPROC lpfnHook;
  LPCSTR lpTemplateName;
  HINSTANCE hInstance;
  LPSTR lpszStyle;
  WORD nFontType;          // out: BOLD_, ITALIC_, REGULAR_ and SCREEN_FONTTYPE
  WORD reserved;
  INT nSizeMin;
  INT nSizeMax;
};
typedef CHOOSEFONTA CHOOSEFONT;
typedef CHOOSEFONTA* LPCHOOSEFONTA;
BOOL ChooseFontA(LPCHOOSEFONTA lpcf);
inline BOOL ChooseFont(LPCHOOSEFONTA lpcf) { return ChooseFontA(lpcf); }
