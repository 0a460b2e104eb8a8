// The class library's own texts: prompts, titles and filters that frames,
// documents and the application show. They are string resources of the class
// library's own module (resources/korafx/korafx.rc), the last module of the
// resource chain's search: a program's string resource with the same id
// takes precedence, so a program can reword or translate them.
#pragma once

#include "platform/afx/cstring.h"
#include "platform/kernel/win_types.h"

namespace korvane::afx {

// The text of the class library's string nID; empty for an id it does not know.
CString LibraryString(UINT nID);

// The class library's cursor nID (AFX_IDC_...): a program's cursor resource
// of that id, else the system cursor that looks the part.
HCURSOR LibraryCursor(UINT nID);

// The message box of a class-library prompt: the text of nIDPrompt with %1
// replaced by lpszInsert, captioned with the application's name and owned by
// the main window.
int LibraryPrompt(UINT nIDPrompt, LPCTSTR lpszInsert, UINT nType);

}  // namespace korvane::afx
