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

namespace {

struct LibraryText {
  UINT nID;
  const char* text;
};

constexpr LibraryText kTexts[] = {
    {AFX_IDS_APP_TITLE, "Korvane"},
    {AFX_IDS_IDLEMESSAGE, "Ready"},
    {AFX_IDS_HELPMODEMESSAGE, "Select an object on which to get Help"},
    {AFX_IDS_UNTITLED, "Untitled"},
    {AFX_IDS_ALLFILTER, "All Files (*.*)"},
    {AFX_IDS_OPENFILE, "Open"},
    {AFX_IDS_SAVEFILE, "Save As"},
    {AFX_IDS_SAVEFILECOPY, "Save As"},
    {AFX_IDS_PREVIEW_CLOSE, "Close print preview mode\nCancel Preview"},
    {AFX_IDS_PRINTPAGENUM, "Page %u"},
    {AFX_IDP_FAILED_TO_OPEN_DOC, "Failed to open document."},
    {AFX_IDP_FAILED_TO_SAVE_DOC, "Failed to save document."},
    {AFX_IDP_ASK_TO_SAVE, "Save changes to %1?"},
    {AFX_IDP_FAILED_TO_CREATE_DOC, "Failed to create empty document."},
    {AFX_IDP_FILE_NOT_FOUND, "%1\nFile not found."},
    {AFX_IDP_INVALID_FILENAME, "Invalid filename."},
    {AFX_IDP_FAILED_TO_LAUNCH_HELP, "Failed to launch help."},
    {AFX_IDP_FAILED_INVALID_FORMAT, "Unexpected file format."},
    {AFX_IDP_FAILED_INVALID_PATH, "%1\nThis file cannot be found.\nCheck the path and the file name."},
    {AFX_IDP_FAILED_DISK_FULL, "The destination disk is full."},
    {AFX_IDP_FAILED_ACCESS_READ, "Cannot read %1: another program has it open."},
    {AFX_IDP_FAILED_ACCESS_WRITE, "Cannot write %1: it is read-only or another program has it open."},
    {ID_FILE_NEW, "Create a new document\nNew"},
    {ID_FILE_OPEN, "Open an existing document\nOpen"},
    {ID_FILE_CLOSE, "Close the active document\nClose"},
    {ID_FILE_SAVE, "Save the active document\nSave"},
    {ID_FILE_SAVE_AS, "Save the active document with a new name\nSave As"},
    {ID_FILE_PRINT, "Print the active document\nPrint"},
    {ID_FILE_PRINT_PREVIEW, "Display full pages\nPrint Preview"},
    {ID_APP_ABOUT, "Display program information, version number and copyright\nAbout"},
    {ID_APP_EXIT, "Quit the application; prompts to save documents\nExit"},
    {ID_EDIT_COPY, "Copy the selection and put it on the Clipboard\nCopy"},
    {ID_EDIT_CUT, "Cut the selection and put it on the Clipboard\nCut"},
    {ID_EDIT_PASTE, "Insert Clipboard contents\nPaste"},
    {ID_WINDOW_NEW, "Open another window for the active document\nNew Window"},
    {ID_WINDOW_CASCADE, "Arrange windows so they overlap\nCascade Windows"},
    {ID_WINDOW_TILE_HORZ, "Arrange windows as non-overlapping tiles\nTile Windows"},
    {ID_VIEW_TOOLBAR, "Show or hide the toolbar\nToggle ToolBar"},
    {ID_VIEW_STATUS_BAR, "Show or hide the status bar\nToggle StatusBar"},
    {0xE700, "EXT"},
    {0xE701, "CAP"},
    {0xE702, "NUM"},
    {0xE703, "SCRL"},
    {0xE704, "OVR"},
    {0xE705, "REC"},
};

}  // namespace

CString LibraryString(UINT nID) {
  CString text;
  if (text.LoadString(nID)) return text;
  for (const LibraryText& entry : kTexts) {
    if (entry.nID == nID) return CString(entry.text);
  }
  return CString();
}

HCURSOR LibraryCursor(UINT nID) {
  const HINSTANCE hInstance = AfxFindResourceHandle(MAKEINTRESOURCE(nID), RT_GROUP_CURSOR);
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
  const std::vector<std::string> inserts = {lpszInsert != nullptr ? lpszInsert : ""};
  const CString text = korvane::FormatInserts(std::string_view(format.GetString(), format.GetLength()), inserts).c_str();
  return AfxMessageBox(text, nType);
}

}  // namespace korvane::afx
