// What publishing asks of the studio around it: the HTTP session to the
// world web server, the studio's worlds folder, whether the stand-alone
// viewer is installed beside the studio, and the bytes of a page template.
#pragma once

#include "platform/afx/cstring.h"

class KcInternetSession;

// The studio text with its "%s" replaced by the argument.
CString FormatStudioText(UINT id, const CString& argument);
// The folder of the running program, ending with "/".
CString GetStudioProgramFolder();
// The studio's session to the world web server, made on first use; null
// (after a line on the output bar) when it cannot be made.
KcInternetSession* GetStudioInternetSession();
// "PathToWorlds" of the studio's settings, else the folder "RirIravis" beside
// the studio program's folder; the current folder when that names a file.
// Ends with "/".
CString GetStudioWorldsFolder();
// The stand-alone viewer: an executable "korscope" beside the studio program.
bool StandaloneViewerInstalled();
// The whole file (read while others may not write it) under the wait
// cursor; false when it cannot be opened or is empty, and after message
// 17625 when it cannot be read.
bool ReadTemplateFile(const CString& path, CString& bytes);
