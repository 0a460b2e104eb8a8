// The clipboard, shared by one user's processes.
//
// The contents live in a store file in the user's run-time folder
// (korvane::RuntimeFolder(), mode 0700), written whole (temporary file,
// rename) with mode 0600; the numbers of registered formats are kept beside
// it, so every process of the user gives a name the same number. While one
// process has the clipboard open, OpenClipboard fails in every other (an
// open-file-description lock on a lock file, which dies with the process).
//
// Data is read only while the clipboard is open: GetClipboardData and
// EnumClipboardFormats fail with ERROR_CLIPBOARD_NOT_OPEN otherwise. The
// handles GetClipboardData gives belong to the clipboard and stay valid until
// it is next opened. CF_TEXT and CF_UNICODETEXT are given for each other, as
// are CF_BITMAP and CF_DIB. A damaged store is reported (ERROR_INVALID_DATA
// and one line on standard error) and read as empty.
#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "platform/kernel/win_types.h"

#define CF_TEXT 1
#define CF_BITMAP 2
#define CF_METAFILEPICT 3
#define CF_OEMTEXT 7
#define CF_DIB 8
#define CF_UNICODETEXT 13
#define CF_ENHMETAFILE 14
#define CF_LOCALE 16
#define CF_DIBV5 17

BOOL OpenClipboard(HWND hWndNewOwner);
BOOL CloseClipboard();
// Takes everything off the clipboard (which must be open); the window that
// opened it becomes its owner.
BOOL EmptyClipboard();
// Puts data on the open clipboard, which takes it over: moveable memory
// (GlobalAlloc) for text, CF_DIB and registered formats, an HBITMAP for
// CF_BITMAP, an HENHMETAFILE for CF_ENHMETAFILE. Returns the handle, or null.
HANDLE SetClipboardData(UINT uFormat, HANDLE hMem);
HANDLE GetClipboardData(UINT uFormat);
BOOL IsClipboardFormatAvailable(UINT format);
int CountClipboardFormats();
// The formats on the clipboard in order, starting after `format` (0: the
// first); 0 after the last.
UINT EnumClipboardFormats(UINT format);
// A number from 0xC000 for the name, the same in every process of the user;
// names compare without regard to case.
UINT RegisterClipboardFormatA(LPCSTR lpszFormat);
int GetClipboardFormatNameA(UINT format, LPSTR lpszFormatName, int cchMaxCount);
HWND GetClipboardOwner();
HWND GetOpenClipboardWindow();
// Counts every change of the contents, in any process.
DWORD GetClipboardSequenceNumber();

inline UINT RegisterClipboardFormat(LPCSTR n) { return RegisterClipboardFormatA(n); }
inline int GetClipboardFormatName(UINT f, LPSTR s, int n) { return GetClipboardFormatNameA(f, s, n); }

namespace korvane {

// The store's contents: formats in the order they were set, with their bytes
// (a bitmap as a packed DIB, a metafile in its byte form).
struct ClipboardContents {
  DWORD sequence = 0;
  std::vector<std::pair<UINT, std::vector<BYTE>>> formats;
};

// The store file's form, little-endian: "KCLP", u32 version 1, u32 sequence,
// u32 count, then per format u32 format, u32 size and the bytes. Reading
// checks every count and size against the bytes present; nullopt, with the
// reason, for a damaged store.
std::vector<BYTE> WriteClipboardStore(const ClipboardContents& contents);
std::optional<ClipboardContents> ReadClipboardStore(std::span<const BYTE> bytes, std::string* error);

}  // namespace korvane
