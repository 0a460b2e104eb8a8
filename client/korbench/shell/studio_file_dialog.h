// KcFileDialog: the studio's file dialog for worlds and workbooks. Opening,
// it opens what was chosen: a ".kpx" or ".kwp" path as a world, any other
// as a workbook. Saving (document mode, for a workbook document) it saves
// the workbook under the chosen path.
//
// Given a database whose repository can hold component files, the dialog
// offers that repository for workbooks: a check box under the files
// (checked at first when the last workbook or world came from or went to a
// database) takes the chosen name's title as the workbook's name in the
// repository. Saving stores the workbook there (a name the
// repository refuses is told with its reason and nothing is written);
// opening reads the workbook of that name from it. The filter the user picks decides
// whether the dialog is in workbook mode (the default extension "kwb",
// else "kpx"). While it runs, OK is enabled only while the name field holds
// text, and the name field takes no more than the path-name rule allows in
// the folder shown; in document mode an over-long path (260) or name (512)
// is refused with 12044 and the dialog stays open.
#pragma once

#include "platform/afx/controls/standard_controls.h"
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
  // The check box that chooses the database's repository.
  static constexpr int kRepositoryCheckBox = 1290;
  static constexpr UINT kOkButtonPeriod = 100;
  // Characters kept free in the name field for an extension.
  static constexpr UINT kReservedExtension = 4;

  INT_PTR DoModal() override;
  BOOL OnInitDialog() override;
  const CString& GetChosenPath() const { return m_chosenPath; }
  bool IsWorkbookMode() const { return m_workbookMode; }
  // The repository offered (null when none can be: no database, a closed
  // one, or one whose DBMS cannot hold component files).
  KcDbms* GetDatabase() const { return m_database; }
  // Whether the workbook goes to (or comes from) the repository.
  bool UsesRepository() const { return m_database != nullptr && m_useRepository; }
  void SetUseRepository(bool use) { m_useRepository = use; }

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
  afx_msg void OnRepositoryClicked();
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
  bool m_useRepository = false;
  CButton* m_repositoryBox = nullptr;

  // The overwrite question is the file system's: off for the repository.
  void FollowRepositoryChoice();
  // The chosen name without its folder and extension.
  CString ChosenTitle() const;
};
