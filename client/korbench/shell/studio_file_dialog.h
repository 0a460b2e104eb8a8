// KcFileDialog: the studio's file dialog for worlds and workbooks. Opening,
// it opens what was chosen: a ".kpx" or ".kwp" path as a world, any other
// as a workbook. Saving (document mode, for a workbook document) it saves
// the workbook under the chosen path. The filter the user picks decides
// whether the dialog is in workbook mode (the default extension "kwb",
// else "kpx"). While it runs, OK is enabled only while the name field holds
// text, and the name field takes no more than the path-name rule allows in
// the folder shown; in document mode an over-long path (260) or name (512)
// is refused with 12044 and the dialog stays open.
#pragma once

#include "platform/afx/dialogs/file_dialog.h"

class CDocument;
class KcDbms;
class KcDbmsManager;

class KcFileDialog : public CFileDialog {
 public:
  static constexpr int kLongestPath = 260;
  static constexpr int kLongestName = 512;

  // An initial name (null in document mode), the filter (18005 or 51488),
  // the current database (forgotten when it cannot hold component files),
  // opening or saving, the document to save (document mode) and the
  // workbook mode.
  KcFileDialog(LPCTSTR initialName, const CString& filter, KcDbms* database, bool open, int reserved,
               CDocument* document, bool workbookMode);

  static constexpr UINT_PTR kOkButtonTimer = 1639;
  static constexpr UINT kOkButtonPeriod = 100;
  // Characters kept free in the name field for an extension.
  static constexpr UINT kReservedExtension = 4;

  INT_PTR DoModal() override;
  BOOL OnInitDialog() override;
  const CString& GetChosenPath() const { return m_chosenPath; }
  bool IsWorkbookMode() const { return m_workbookMode; }

  // The workbook mode that the filter of the index (1-based) stands for:
  // with the worlds first, filter 2 means workbooks; with the workbooks
  // first, filter 2 means worlds.
  bool WorkbookModeOfFilter(DWORD filterIndex) const;
  // Whether a path and name may be saved under (document mode).
  static bool IsAcceptableSavePath(const CString& path, const CString& name);

 protected:
  // Document mode: the path and name, with the default extension when they
  // have none, must be acceptable (12044 otherwise, the name selected).
  BOOL OnFileNameOK() override;
  void OnFileNameChange() override;
  void OnFolderChange() override;
  // The workbook mode follows the filter picked.
  void OnTypeChange() override;
  // The name field's limit: what the path-name rule leaves in the folder
  // shown (the root for a whole path typed), an extension's characters kept
  // free.
  virtual void LimitFileNameLength();

  afx_msg void OnFileNameEdited();
  afx_msg void OnTimer(UINT_PTR nIDEvent);
  afx_msg void OnDestroy();
  DECLARE_MESSAGE_MAP()

 private:
  CString m_chosenPath;
  CString m_title;
  CString m_initialFolder;
  CString m_defaultExtension;
  bool m_open;
  KcDbms* m_database;
  CDocument* m_document;
  bool m_documentMode;
  bool m_workbookModeGiven;
  bool m_workbookMode;
};
