// Accelerator tables: keys that stand for commands, loaded from ACCELERATORS
// resources or made from ACCEL arrays, and TranslateAccelerator, which turns
// a key message into the command. An HACCEL is a number from the kernel's
// handle table.
#pragma once

#include "platform/kernel/win_types.h"
#include "platform/user/message_queue.h"

#define FVIRTKEY 0x01
#define FNOINVERT 0x02
#define FSHIFT 0x04
#define FCONTROL 0x08
#define FALT 0x10

struct ACCEL {
  BYTE fVirt;  // FVIRTKEY: key is a virtual key; else a character
  WORD key;
  WORD cmd;
};
typedef ACCEL* LPACCEL;

HACCEL CreateAcceleratorTableA(LPACCEL paccel, int cAccel);
BOOL DestroyAcceleratorTable(HACCEL hAccel);
// Copies up to cAccelEntries entries; with a null array, the number of entries.
int CopyAcceleratorTableA(HACCEL hAccelSrc, LPACCEL lpAccelDst, int cAccelEntries);
// The table of an ACCELERATORS resource (RT_ACCELERATOR): 8-byte entries,
// fVirt (0x80 on the last), key, command, padding.
HACCEL LoadAcceleratorsA(HINSTANCE hInstance, LPCSTR lpTableName);

// When the message is a key (WM_KEYDOWN, WM_SYSKEYDOWN: entries with
// FVIRTKEY and the shift, control and alt keys as they are down now; WM_CHAR,
// WM_SYSCHAR: character entries) that the table holds, sends WM_COMMAND
// (HIWORD 1) with the entry's command to the window and answers TRUE. When
// the window's menu bar holds the command, it first gets WM_INITMENU and
// WM_INITMENUPOPUP for the popup holding it, and a disabled item sends
// nothing (the key is still taken).
int TranslateAcceleratorA(HWND hWnd, HACCEL hAccTable, LPMSG lpMsg);

inline HACCEL CreateAcceleratorTable(LPACCEL a, int n) { return CreateAcceleratorTableA(a, n); }
inline int CopyAcceleratorTable(HACCEL h, LPACCEL a, int n) { return CopyAcceleratorTableA(h, a, n); }
inline HACCEL LoadAccelerators(HINSTANCE i, LPCSTR n) { return LoadAcceleratorsA(i, n); }
inline int TranslateAccelerator(HWND w, HACCEL h, LPMSG m) { return TranslateAcceleratorA(w, h, m); }
