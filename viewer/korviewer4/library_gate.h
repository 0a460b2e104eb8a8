// The gate a world's extension library passes before it runs in the
// viewer's process.
//
// A library comes as an entry of a world file: code that would run with the
// user's rights. It is written, under its plain name, to the user's library
// folder (<settings folder>/libraries, never the program's folder), and is
// loaded only when its SHA-256 is that of an installed library (an .xfl of
// the program's folder) or one the user accepted before. Otherwise the user
// is asked in a box that names the world, the library and the hash (Yes
// accepts it for good, kept under the user's registry key); a headless run
// without an answer takes No. A refused library is reported (1139) and the
// world opens without it.
//
// A library file already in the user's folder with the same bytes is loaded
// as it is; one with other bytes is replaced only when the user says so
// (1200; a box that nobody answers keeps the file).
#pragma once

#include "platform/afx/afx.h"

class KcFunctionLibrary;

class KcLibraryGate {
 public:
  // HKEY_CURRENT_USER\<kAcceptedKey>: one value per accepted library, named
  // by its hash, holding the library's name.
  static constexpr const char* kAcceptedKey = "Software\\Tessaro\\Korvane\\4.0\\Viewer\\AcceptedLibraries";

  // The user's library folder (made when missing), with a trailing "/".
  static CString GetUserLibraryFolder();
  // A name that stays in the folder: not empty, no "/", "\" or zero byte,
  // not beginning with ".".
  static bool IsPlainLibraryName(const CString& strName);
  // The SHA-256 of the bytes in lower-case hexadecimal.
  static CString Sha256Hex(const CString& bytes);
  // Whether an installed library of the folder has that hash, or the user
  // accepted it.
  static bool IsTrusted(const CString& strHash, const CString& strProgramFolder);
  static void Accept(const CString& strHash, const CString& strLibraryName);

  // The library of the world entry, loaded and named, with a reference for
  // the caller; null (after the message that says why) when it is refused,
  // cannot be written or does not load.
  static KcFunctionLibrary* Install(const CString& strWorldName, const CString& strName, const CString& bytes,
                                    const CString& strProgramFolder);
};
