// Version resources (RT_VERSION, compiled from VERSIONINFO statements) and
// reading them: GetFileVersionInfoSize, GetFileVersionInfo and VerQueryValue.
//
// The resource is a tree of blocks, each on a 4-byte boundary: WORD length
// (with its children), WORD value length (UTF-16 units for a text, bytes
// otherwise), WORD type (1 text, 0 binary), the UTF-16 key and its zero, the
// value, then the children. The root's key is "VS_VERSION_INFO" and its value
// a VS_FIXEDFILEINFO.
#pragma once

#include "platform/kernel/win_types.h"

#define VS_VERSION_INFO 1
#define VS_FFI_SIGNATURE 0xFEEF04BDu
#define VS_FFI_STRUCVERSION 0x00010000u
#define VS_FFI_FILEFLAGSMASK 0x0000003Fu

#define VS_FF_DEBUG 0x00000001u
#define VS_FF_PRERELEASE 0x00000002u
#define VS_FF_PATCHED 0x00000004u
#define VS_FF_PRIVATEBUILD 0x00000008u
#define VS_FF_INFOINFERRED 0x00000010u
#define VS_FF_SPECIALBUILD 0x00000020u

#define VOS_UNKNOWN 0x00000000u
#define VOS_DOS 0x00010000u
#define VOS_NT 0x00040000u
#define VOS__WINDOWS32 0x00000004u
#define VOS_DOS_WINDOWS32 0x00010004u
#define VOS_NT_WINDOWS32 0x00040004u

#define VFT_UNKNOWN 0x00000000u
#define VFT_APP 0x00000001u
#define VFT_DLL 0x00000002u
#define VFT_DRV 0x00000003u
#define VFT_FONT 0x00000004u
#define VFT_VXD 0x00000005u
#define VFT_STATIC_LIB 0x00000007u
#define VFT2_UNKNOWN 0x00000000u

struct VS_FIXEDFILEINFO {
  DWORD dwSignature;
  DWORD dwStrucVersion;
  DWORD dwFileVersionMS;
  DWORD dwFileVersionLS;
  DWORD dwProductVersionMS;
  DWORD dwProductVersionLS;
  DWORD dwFileFlagsMask;
  DWORD dwFileFlags;
  DWORD dwFileOS;
  DWORD dwFileType;
  DWORD dwFileSubtype;
  DWORD dwFileDateMS;
  DWORD dwFileDateLS;
};

// The bytes GetFileVersionInfo needs for the version resource of a program
// or library file (the running program's own file is read from memory); 0
// with ERROR_RESOURCE_TYPE_NOT_FOUND when it has none, ERROR_FILE_NOT_FOUND
// when it cannot be loaded. *lpdwHandle is set to 0.
DWORD GetFileVersionInfoSizeA(LPCSTR lptstrFilename, LPDWORD lpdwHandle);
// Copies the version resource into lpData, with room after it where
// VerQueryValue puts texts in UTF-8; FALSE with ERROR_INSUFFICIENT_BUFFER
// when dwLen is less than GetFileVersionInfoSize answered.
BOOL GetFileVersionInfoA(LPCSTR lptstrFilename, DWORD dwHandle, DWORD dwLen, LPVOID lpData);
// A value of the block by its path: "\\" the VS_FIXEDFILEINFO,
// "\\StringFileInfo\\<language and code page>\\<name>" a text (UTF-8,
// *puLen its length with the zero), "\\VarFileInfo\\Translation" the
// language and code page pairs (*puLen in bytes). Keys compare without
// regard to case. FALSE when the path names nothing; a damaged block is never
// read beyond its length.
BOOL VerQueryValueA(LPCVOID pBlock, LPCSTR lpSubBlock, LPVOID* lplpBuffer, PUINT puLen);

inline DWORD GetFileVersionInfoSize(LPCSTR f, LPDWORD h) { return GetFileVersionInfoSizeA(f, h); }
inline BOOL GetFileVersionInfo(LPCSTR f, DWORD h, DWORD n, LPVOID d) { return GetFileVersionInfoA(f, h, n, d); }
inline BOOL VerQueryValue(LPCVOID b, LPCSTR s, LPVOID* p, PUINT n) { return VerQueryValueA(b, s, p, n); }
