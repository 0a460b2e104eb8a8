/*
 * Fetches strings and cursors by id through the resource search, with a fallback where nothing is
 * found, and builds message boxes from them.
 */
#include "platform/afx/docview/library_strings.h"

#include "platform/afx/docview/command_ids.h"
#include "platform/afx/extension_module.h"
#include "platform/afx/module_state.h"
#include "platform/kernel/resources.h"
#include "platform/user/input.h"
#include "platform/kernel/crt_format.h"

#include <string>
#include <vector>

namespace korvane::afx {

CString LibraryString(UINT nID) {
  CString text;
  text.LoadString(nID);
  return text;
}

HCURSOR LibraryCursor(UINT nID) {
  const HINSTANCE hInstance = AfxFindResourceHandle(MAKEINTRESOURCE(nID), RT_GROUP_CURSOR);
  // A cursor found in the resources wins; otherwise the id picks a system cursor, and an id not
  // listed gets the four-way sizing one.
  if (HCURSOR hCursor = ::LoadCursorA(hInstance, MAKEINTRESOURCE(nID))) return hCursor;
  switch (nID) {
    case AFX_IDC_HSPLITBAR:
    case AFX_IDC_TRACKWE:
      return ::LoadCursorA(nullptr, IDC_SIZEWE);
    case AFX_IDC_VSPLITBAR:
    case AFX_IDC_TRACKNS:
      return ::LoadCursorA(nullptr, IDC_SIZENS);
    case AFX_IDC_TRACKNWSE:
      return ::LoadCursorA(nullptr, IDC_SIZENWSE);
    case AFX_IDC_TRACKNESW:
      return ::LoadCursorA(nullptr, IDC_SIZENESW);
    case AFX_IDC_NODROPCRSR:
      return ::LoadCursorA(nullptr, IDC_NO);
    default:
      return ::LoadCursorA(nullptr, IDC_SIZEALL);
  }
}

int LibraryPrompt(UINT nIDPrompt, LPCTSTR lpszInsert, UINT nType) {
  const CString format = LibraryString(nIDPrompt);
  // A null insert becomes empty text, because a std::string must not be built from null.
  const std::vector<std::string> inserts = {lpszInsert != nullptr ? lpszInsert : ""};
  // "Save changes to %1?" with "a.kpx" becomes "Save changes to a.kpx?".
  const CString text = korvane::FormatInserts(std::string_view(format.GetString(), format.GetLength()), inserts).c_str();
  return AfxMessageBox(text, nType);
}

}  // namespace korvane::afx
