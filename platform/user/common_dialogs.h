// The print and page setup dialogs: the common dialogs through which a
// program chooses the printer, the pages and copies to print, the paper, the
// orientation and the margins.
//
// The printers offered are the PDF printer of the drawing layer
// (platform/gdi/printer_output.h, "Korvane PDF", the default) and the queues
// of a CUPS server that answers (platform/gdi/printer_queues.h); any other
// name reaches the PDF printer. A dialog works on the printer settings the caller hands it in
// global memory, a DEVMODEA block and a DEVNAMES block; when either handle is
// null the dialog starts from the default printer and allocates the blocks
// (GMEM_MOVEABLE), which the caller then owns and frees with GlobalFree.
//
// Both dialogs run on the window system's modal loop, owned by the top-level
// window of hwndOwner, so that in a headless run the scripted responder
// (platform/user/modal_responder.h) answers them by their title or by the id of
// the caller's template, with values for their controls
// (platform/user/common_dialog_ids.h). The layout is the built-in one, or
// with the ENABLE...TEMPLATE flag the caller's dialog resource
// lpPrintTemplateName, lpSetupTemplateName or lpPageSetupTemplateName of
// hInstance. With the ENABLE...HOOK flag each message of the dialog goes
// first to the caller's hook: WM_INITDIALOG (after the dialog has filled its
// controls) with the caller's structure as lParam, and every later message,
// which the dialog leaves alone when the hook answers non-zero.
//
// The dialogs return TRUE when the user pressed OK, FALSE when the user
// cancelled (CommDlgExtendedError 0) or the dialog failed (CommDlgExtendedError
// names why).
#pragma once

#include "platform/gdi/gdi_types.h"
#include "platform/kernel/win_types.h"
#include "platform/user/common_dialog_ids.h"

typedef UINT_PTR(CALLBACK* LPPRINTHOOKPROC)(HWND, UINT, WPARAM, LPARAM);
typedef UINT_PTR(CALLBACK* LPSETUPHOOKPROC)(HWND, UINT, WPARAM, LPARAM);
typedef UINT_PTR(CALLBACK* LPPAGESETUPHOOK)(HWND, UINT, WPARAM, LPARAM);

// A printer's names: the offsets (in characters from the start of the block)
// of the zero-terminated driver, device and output port names that follow the
// header in the same block, and DN_DEFAULTPRN when it is the default printer.
struct DEVNAMES {
  WORD wDriverOffset;
  WORD wDeviceOffset;
  WORD wOutputOffset;
  WORD wDefault;
};
typedef DEVNAMES* LPDEVNAMES;
#define DN_DEFAULTPRN 0x0001

// ------------------------------------------------------------- the print dialog

// Which pages: all (no flag), the selection or the page range nFromPage to
// nToPage (in and out).
#define PD_ALLPAGES 0x00000000u
#define PD_SELECTION 0x00000001u
#define PD_PAGENUMS 0x00000002u
// The choice of the selection or of a page range is not offered.
#define PD_NOSELECTION 0x00000004u
#define PD_NOPAGENUMS 0x00000008u
// The print setup dialog (printer, paper, orientation) in place of the print dialog.
#define PD_PRINTSETUP 0x00000040u
// On OK a device context (PD_RETURNDC) or information context (PD_RETURNIC)
// for the chosen printer and settings goes to hDC; the caller deletes it.
#define PD_RETURNDC 0x00000100u
#define PD_RETURNIC 0x00000200u
// No dialog: the default printer's settings go into new blocks (hDevMode and
// hDevNames must be null), with hDC as PD_RETURNDC or PD_RETURNIC ask.
#define PD_RETURNDEFAULT 0x00000400u
#define PD_ENABLEPRINTHOOK 0x00001000u
#define PD_ENABLESETUPHOOK 0x00002000u
#define PD_ENABLEPRINTTEMPLATE 0x00004000u
#define PD_ENABLESETUPTEMPLATE 0x00008000u

struct PRINTDLGA {
  DWORD lStructSize;
  HWND hwndOwner;
  HGLOBAL hDevMode;
  HGLOBAL hDevNames;
  HDC hDC;
  DWORD Flags;
  WORD nFromPage;
  WORD nToPage;
  WORD nMinPage;
  WORD nMaxPage;
  WORD nCopies;  // in and out; 1 to 9999
  HINSTANCE hInstance;
  LPARAM lCustData;
  LPPRINTHOOKPROC lpfnPrintHook;
  LPSETUPHOOKPROC lpfnSetupHook;
  LPCSTR lpPrintTemplateName;
  LPCSTR lpSetupTemplateName;
};
typedef PRINTDLGA* LPPRINTDLGA;
typedef PRINTDLGA PRINTDLG;
typedef LPPRINTDLGA LPPRINTDLG;

BOOL PrintDlgA(LPPRINTDLGA lppd);
inline BOOL PrintDlg(LPPRINTDLGA lppd) { return PrintDlgA(lppd); }

// -------------------------------------------------------- the page setup dialog

// rtMargin holds the margins to start with (in and out); without the flag the
// dialog starts with 1 inch (25.4 mm) on every side.
#define PSD_MARGINS 0x00000002u
// The unit of rtMargin and ptPaperSize. Without either flag the user's locale
// decides (LOCALE_IMEASURE), and the flag of the unit used is set on return.
#define PSD_INTHOUSANDTHSOFINCHES 0x00000004u
#define PSD_INHUNDREDTHSOFMILLIMETERS 0x00000008u
// Controls the user may not change.
#define PSD_DISABLEMARGINS 0x00000010u
#define PSD_DISABLEPAPER 0x00000200u
#define PSD_DISABLEORIENTATION 0x00000100u
// No dialog: the default printer's settings go into new blocks (hDevMode and
// hDevNames must be null), with its paper size in ptPaperSize.
#define PSD_RETURNDEFAULT 0x00000400u
#define PSD_ENABLEPAGESETUPHOOK 0x00002000u
#define PSD_ENABLEPAGESETUPTEMPLATE 0x00008000u

struct PAGESETUPDLGA {
  DWORD lStructSize;
  HWND hwndOwner;
  HGLOBAL hDevMode;
  HGLOBAL hDevNames;
  DWORD Flags;
  POINT ptPaperSize;  // out: the paper as it lies (orientation applied), in the unit
  RECT rtMinMargin;   // out: the smallest margins the printer takes (none: 0)
  RECT rtMargin;      // in and out, in the unit
  HINSTANCE hInstance;
  LPARAM lCustData;
  LPPAGESETUPHOOK lpfnPageSetupHook;
  LPCSTR lpPageSetupTemplateName;
};
typedef PAGESETUPDLGA* LPPAGESETUPDLGA;
typedef PAGESETUPDLGA PAGESETUPDLG;
typedef LPPAGESETUPDLGA LPPAGESETUPDLG;

BOOL PageSetupDlgA(LPPAGESETUPDLGA lppsd);
inline BOOL PageSetupDlg(LPPAGESETUPDLGA lppsd) { return PageSetupDlgA(lppsd); }

namespace korvane {

// What an open page setup dialog shows now, for a hook or a class that checks
// the user's entries before the dialog takes them: the margins and the chosen
// paper as it lies in the chosen orientation, in the dialog's unit (the
// caller's PSD_IN... flag, or the locale's). False when the window is no page
// setup dialog or a margin field holds no number of 0 or more.
bool ReadPageSetupDialog(HWND dialog, RECT* margins, POINT* paperSize);

// A printer device context for the printer settings in the blocks that the
// dialogs fill (either may be null: the default printer's part); null when
// a block is damaged or the context cannot be made. The caller deletes it.
HDC CreatePrinterDCFromBlocks(HGLOBAL hDevNames, HGLOBAL hDevMode);

}  // namespace korvane

// ------------------------------------------------------------------- errors

// Why the last dialog of the calling thread failed; 0 after success or cancel.
DWORD CommDlgExtendedError();

#define CDERR_STRUCTSIZE 0x0001u       // lStructSize is not the structure's size
#define CDERR_NOTEMPLATE 0x0003u       // a template flag without a template name
#define CDERR_NOHINSTANCE 0x0004u      // a template flag without a module
#define CDERR_FINDRESFAILURE 0x0006u   // the module has no such dialog resource
#define CDERR_LOADRESFAILURE 0x0007u   // the dialog resource is damaged
#define CDERR_MEMALLOCFAILURE 0x0009u  // a block could not be allocated
#define CDERR_MEMLOCKFAILURE 0x000Au   // a caller's block cannot be locked, is too small or is damaged
#define CDERR_NOHOOK 0x000Bu           // a hook flag without a hook
#define CDERR_DIALOGFAILURE 0xFFFFu    // the dialog window could not be made
#define PDERR_RETDEFFAILURE 0x1003u    // PD_RETURNDEFAULT or PSD_RETURNDEFAULT with blocks given
#define PDERR_CREATEICFAILURE 0x100Au  // the device context could not be made

#include "platform/user/choose_dialogs.h"
