// The new-query dialog: the open workbooks, and the ways to build a query
// over the chosen one (the simple and advanced query wizards, the query
// diagram, SQL typed directly, and a host query for a host workbook that
// holds some). The insert-query command reads the method and the workbook
// after OK. The method chosen at the last OK is preselected next time.
#pragma once

#include "client/korbench/query/load_catalog_thread.h"
#include "platform/afx/controls/standard_controls.h"
#include "winext/controls/dialog_base.h"

class KcProjectDoc;
class KcWorkbookBase;

class KcNewDataSourceDlg : public KcDialog {
 public:
  KcNewDataSourceDlg(KcProjectDoc* document, CWnd* parent, bool wizardsOnly);
  ~KcNewDataSourceDlg() override;

  int GetMethod() const { return m_method; }
  KcWorkbookBase* GetWorkbook() const { return m_workbook; }
  // From the main frame when a catalogue has loaded: the combo refilled with
  // the open workbooks (through the main frame), the methods with it, and
  // the catalogue-loading dialog, when it waits, ended with OK.
  void RefreshWorkbooks();
  // The method chosen at the last OK of any new-query dialog.
  static int GetLastMethod() { return s_lastMethod; }
  static void SetLastMethod(int method) { s_lastMethod = method; }
  // The name (part 0) or the description (part 1) of a method's string
  // ("name|description").
  static CString GetMethodText(UINT id, int part);

  BOOL OnInitDialog() override;
  void OnOK() override;
  void OnCancel() override;

 protected:
  BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
  // The posted selection change of the method list (7350) or the workbook
  // combo (8252).
  afx_msg LRESULT OnSettledChange(WPARAM wParam, LPARAM lParam);
  DECLARE_MESSAGE_MAP()

 private:
  // The open workbooks by display name, the current one selected.
  void FillWorkbooks();
  // False (after 12001) when a row could not be added.
  bool FillMethods();
  void ShowMethod();
  void ReportNoWorkbook() const;
  // Registers the dialog with the main frame, which hands it a catalogue
  // that finishes loading while the dialog is open.
  void SetRegistered(bool registered);

  KcProjectDoc* m_document;
  int m_method;
  KcWorkbookBase* m_workbook = nullptr;
  bool m_wizardsOnly;
  bool m_registered = false;
  // Shown on OK without a workbook while a catalogue still loads.
  KcCatalogIsLoadingDlg m_catalogIsLoading;
  CComboBox m_workbookCombo;
  CListBox m_methodList;
  HBITMAP m_picture = nullptr;
  static int s_lastMethod;
};
