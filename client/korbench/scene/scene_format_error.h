// The report of a studio record (a scene, a query and their parts) this
// studio cannot read: string 15226 ("Error: Unknown file format") in a
// message box with the exclamation icon and the application's name as
// caption, then the class library's user exception, which abandons the load.
#pragma once

#include "platform/afx/archive.h"
#include "platform/kernel/win_types.h"

[[noreturn]] void ThrowSceneFormatError();

// A record's version word: written when storing; when loading, any other
// word is the scene-format error.
void SerializeSceneVersion(CArchive& ar, WORD version);
