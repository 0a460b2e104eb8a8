// The studio options sheet (KcPSKorvaneOptions, Tools>Options, command
// 47020) with its three pages: login and logging (KcPPStudioOptions),
// workspace (KcPPWorkbooksOptions) and file locations
// (KcPPFileLocationOptions). A page reads the studio's settings when its
// window is first made and writes them on OK or Apply through the
// application's settings functions; a page never opened writes nothing.
// A page whose check fails (the log file, the pool size) keeps the sheet
// open and writes nothing.
#pragma once

#include "client/korbench/shell/korbench_app.h"
#include "client/korbench/workbook/workbook_options.h"
#include "platform/afx/controls/list_controls.h"
#include "platform/afx/dialogs/property_sheet.h"

class KcPPStudioOptions : public CPropertyPage {
 public:
  KcPPStudioOptions();
  BOOL OnInitDialog() override;
  void DoDataExchange(CDataExchange* pDX) override;
  BOOL OnApply() override;

  // The pool size after one step of its up-down control (delta above 0
  // grows it); the same size when the step leaves 2 to 6.
  static bool StepPoolSize(UINT size, int delta, UINT* stepped);

  int m_loginPrompt = BST_CHECKED;
  int m_connectOnOpen = BST_CHECKED;
  int m_odbcLoginDialog = BST_UNCHECKED;
  int m_fullLoginPrompting = BST_UNCHECKED;
  UINT m_poolSize = 2;
  int m_defaultWorkbook = BST_CHECKED;
  int m_logging = BST_UNCHECKED;
  CString m_loggingFile;
  CString m_fontFace;

 protected:
  afx_msg void OnChanged();
  afx_msg void OnLoggingClicked();
  afx_msg void OnBrowse();
  afx_msg void OnFontChosen();
  afx_msg void OnPoolDeltaPos(NMHDR* pNMHDR, LRESULT* pResult);
  DECLARE_MESSAGE_MAP()

 private:
  void FollowLogging();

  KsGeneralOptions m_options;
};

class KcPPWorkbooksOptions : public CPropertyPage {
 public:
  KcPPWorkbooksOptions();
  BOOL OnInitDialog() override;
  void DoDataExchange(CDataExchange* pDX) override;
  BOOL OnApply() override;

  int m_reloadWorlds = BST_CHECKED;
  int m_openWorkbooks = BST_UNCHECKED;
  int m_inspectorDockable = BST_UNCHECKED;
  int m_paletteDockable = BST_UNCHECKED;
  int m_extTitles = BST_CHECKED;
  int m_showOwners = BST_UNCHECKED;
  int m_saveWorkbooksPrompt = BST_UNCHECKED;
  int m_tableOwners = BST_CHECKED;
  int m_refreshPrompt = BST_CHECKED;
  int m_cacheScenes = BST_UNCHECKED;
  int m_windowBar = 0;

 protected:
  afx_msg void OnChanged();
  DECLARE_MESSAGE_MAP()
};

class KcPPFileLocationOptions : public CPropertyPage {
 public:
  KcPPFileLocationOptions();
  BOOL OnInitDialog() override;
  BOOL OnApply() override;

  // Rows 0 to 3: worlds, workbooks, clip art and pictures, published local
  // worlds.
  CString m_locations[4];

 protected:
  afx_msg void OnClear();
  // Edit (8301) and a double click on a row: the folder browser, titled
  // with the row's folder; the folder chosen becomes the row's location,
  // Cancel keeps the old one.
  afx_msg void OnEdit();
  afx_msg void OnLocationDoubleClick(NMHDR* header, LRESULT* result);
  DECLARE_MESSAGE_MAP()

 private:
  int SelectedRow() const;

  CListCtrl m_list;
};

class KcPSKorvaneOptions : public CPropertySheet {
 public:
  explicit KcPSKorvaneOptions(UINT captionId, CWnd* parent = nullptr);
  ~KcPSKorvaneOptions() override;
  KcPSKorvaneOptions(const KcPSKorvaneOptions&) = delete;
  KcPSKorvaneOptions& operator=(const KcPSKorvaneOptions&) = delete;

  KcPPStudioOptions* GetLoginPage() { return m_login; }
  KcPPWorkbooksOptions* GetWorkspacePage() { return m_workspace; }

 private:
  KcPPStudioOptions* m_login;
  KcPPWorkbooksOptions* m_workspace;
  KcPPFileLocationOptions* m_locations;
};
