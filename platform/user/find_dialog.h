// The find dialog (FindTextA): a modeless common dialog in which the user
// types a text and chooses whole words, letter case and the direction, then
// asks for the next occurrence as often as wanted. The dialog finds nothing
// itself: each Find Next, and its end, is sent to the owner window as the
// registered message FINDMSGSTRING with the caller's FINDREPLACEA as lParam,
// whose flags and text say what to look for (FR_FINDNEXT) or that the
// dialog is going away (FR_DIALOGTERM, after which the structure is no
// longer used).
//
// The dialog window lives beside the owner's top-level window; the program's
// message loop hands it its keys (IsDialogMessage). Like the other common
// dialogs it runs the built-in layout (controls of platform/user/
// common_dialog_ids.h) or, with FR_ENABLETEMPLATE, the caller's dialog
// resource, and with FR_ENABLEHOOK the caller's hook sees each message first.
#pragma once

#include "platform/kernel/win_types.h"
#include "platform/user/common_dialog_ids.h"

typedef UINT_PTR(CALLBACK* LPFRHOOKPROC)(HWND, UINT, WPARAM, LPARAM);

// The name of the message the dialog sends its owner (RegisterWindowMessage).
#define FINDMSGSTRINGA "commdlg_FindReplace"
#define FINDMSGSTRING FINDMSGSTRINGA

// In and out: the choices the dialog shows and the user made.
#define FR_DOWN 0x00000001u       // search towards the end (else towards the start)
#define FR_WHOLEWORD 0x00000002u  // only whole words
#define FR_MATCHCASE 0x00000004u  // letter case counts
// Out, in the message to the owner: what the user asked.
#define FR_FINDNEXT 0x00000008u
#define FR_DIALOGTERM 0x00000040u
// In: how the dialog is made and which choices it shows.
#define FR_ENABLEHOOK 0x00000100u
#define FR_ENABLETEMPLATE 0x00000200u
#define FR_HIDEUPDOWN 0x00004000u
#define FR_HIDEMATCHCASE 0x00008000u
#define FR_HIDEWHOLEWORD 0x00010000u

// lpstrFindWhat (or wFindWhatLen) is missing.
#define FRERR_BUFFERLENGTHZERO 0x4001u

struct FINDREPLACEA {
  DWORD lStructSize;
  HWND hwndOwner;          // required: receives the messages
  HINSTANCE hInstance;     // with FR_ENABLETEMPLATE: the module of the template
  DWORD Flags;
  LPSTR lpstrFindWhat;     // in and out: the text, in a buffer of wFindWhatLen bytes
  LPSTR lpstrReplaceWith;  // not used by the find dialog
  WORD wFindWhatLen;
  WORD wReplaceWithLen;
  LPARAM lCustData;
  LPFRHOOKPROC lpfnHook;
  LPCSTR lpTemplateName;
};
typedef FINDREPLACEA FINDREPLACE;
typedef FINDREPLACEA* LPFINDREPLACEA;
typedef FINDREPLACEA* LPFINDREPLACE;

// Makes and shows the find dialog; its window, or null (CommDlgExtendedError
// says why). The structure must outlive the dialog.
HWND FindTextA(LPFINDREPLACEA lpfr);
inline HWND FindText(LPFINDREPLACEA lpfr) { return FindTextA(lpfr); }
