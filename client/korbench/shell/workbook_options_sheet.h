// The workbook options sheet (KcPSWorkbookOptions, the workbook tree's
// Options, command 30027) over one workbook: its display preferences
// (KcPPWorkbookDisplayOptions, dialog 2048) and the kinds of item its
// imports read (KcPPWorkbookImportOptions, dialog 30052). OK stores each
// opened page into the workbook's own records, and with "make these the
// defaults" checked also into the profile's defaults for new workbooks.
#pragma once

#include "platform/afx/dialogs/property_sheet.h"

class KcWorkbookBase;
class KcWorkbookCatalog;
class KcPSWorkbookOptions;

class KcPPWorkbookDisplayOptions : public CPropertyPage {
 public:
  explicit KcPPWorkbookDisplayOptions(KcPSWorkbookOptions* sheet);
  BOOL OnInitDialog() override;
  void DoDataExchange(CDataExchange* pDX) override;
  BOOL OnApply() override;

  int m_sortByName = 0;  // 0: by item type (2170), 1: by item name (2171)
  int m_showOwners = BST_UNCHECKED;
  int m_includeOwner = BST_UNCHECKED;
  int m_dataNode = BST_CHECKED;
  int m_types = BST_CHECKED;
  int m_functions = BST_CHECKED;
  int m_confirmDelete = BST_CHECKED;
  int m_tableAlias = BST_CHECKED;
  int m_columnAlias = BST_CHECKED;
  int m_makeDefault = BST_UNCHECKED;

 protected:
  afx_msg void OnChanged();
  afx_msg void OnShowOwnersClicked();
  afx_msg void OnIncludeOwnerClicked();
  DECLARE_MESSAGE_MAP()

 private:
  // Checking an owner option while the studio's show-owners option is off
  // asks (51882) whether to turn that on too.
  void OfferStudioShowOwners(int box);
  void FollowShowOwners();

  KcPSWorkbookOptions* m_sheet;
};

class KcPPWorkbookImportOptions : public CPropertyPage {
 public:
  explicit KcPPWorkbookImportOptions(KcPSWorkbookOptions* sheet);
  BOOL OnInitDialog() override;
  void DoDataExchange(CDataExchange* pDX) override;
  BOOL OnApply() override;

  int m_tables = BST_CHECKED;
  int m_queries = BST_CHECKED;
  int m_views = BST_CHECKED;
  int m_synonyms = BST_CHECKED;
  int m_procedures = BST_CHECKED;
  CString m_owner;
  int m_includeSystem = BST_UNCHECKED;
  int m_keys = BST_CHECKED;
  int m_infer = BST_UNCHECKED;
  int m_operators = BST_CHECKED;
  int m_booleanFunctions = BST_CHECKED;
  int m_generalFunctions = BST_CHECKED;
  int m_aggregates = BST_CHECKED;
  int m_makeDefault = BST_UNCHECKED;

 protected:
  afx_msg void OnChanged();
  // A click that leaves no kind of table item checked: 2224, and tables
  // checked again.
  afx_msg void OnItemKindClicked();
  afx_msg void OnInferClicked();
  afx_msg void OnKeysClicked();
  DECLARE_MESSAGE_MAP()

 private:
  KcPSWorkbookOptions* m_sheet;
};

class KcPSWorkbookOptions : public CPropertySheet {
 public:
  explicit KcPSWorkbookOptions(UINT captionId, CWnd* parent = nullptr);
  ~KcPSWorkbookOptions() override;
  KcPSWorkbookOptions(const KcPSWorkbookOptions&) = delete;
  KcPSWorkbookOptions& operator=(const KcPSWorkbookOptions&) = delete;

  // Before DoModal: the workbook both pages edit (its records live in its
  // catalogue); the title names it.
  void SetWorkbook(KcWorkbookBase* workbook);
  KcWorkbookCatalog* GetWorkbook() const { return m_workbook; }

 private:
  KcWorkbookCatalog* m_workbook = nullptr;
  KcPPWorkbookDisplayOptions* m_display;
  KcPPWorkbookImportOptions* m_import;
};
