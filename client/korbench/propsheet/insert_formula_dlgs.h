// The formula bar's insert dialogs: a function of the catalogue chosen by
// category, whose signature is inserted into the formula; and a variable or
// query column chosen by name (typed or picked), checked against the list.
#pragma once

#include "platform/afx/controls/standard_controls.h"
#include "platform/afx/dialog.h"
#include "platform/afx/gdi_objects.h"

class KcColumnDLP;
class KcFunctionLibraryMgr;
class KcVariableDLP;

class KcInsertFormulaFunctionDlg : public CDialog {
 public:
  // The private message that updates the lists after a selection settled.
  static constexpr UINT kSettledMessage = 0x1400;

  // Over the studio's catalogue, or the one given.
  explicit KcInsertFormulaFunctionDlg(CWnd* parent = nullptr, KcFunctionLibraryMgr* catalogue = nullptr);
  BOOL OnInitDialog() override;
  void OnOK() override;

  // The first line of a function's help and the rest without its leading
  // white space.
  static void SplitHelp(const CString& help, CString& signature, CString& description);
  // The category chosen last in this run of the studio (-1 for none).
  static int GetRememberedCategory() { return s_category; }

  CString m_signature;
  CString m_description;

 protected:
  BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
  afx_msg LRESULT OnSettled(WPARAM wParam, LPARAM lParam);
  DECLARE_MESSAGE_MAP()

 private:
  void FillFunctions();
  void ShowHelp();

  KcFunctionLibraryMgr* m_catalogue;
  CListBox m_categories;
  CListBox m_functions;
  CFont m_bold;
  static int s_category;
};

class KcInsertFormulaVariableDlg : public CDialog {
 public:
  static constexpr UINT kSettledMessage = 0x1400;

  // Either list may be null.
  KcInsertFormulaVariableDlg(CWnd* parent, const KcVariableDLP* variables, const KcColumnDLP* columns);
  BOOL OnInitDialog() override;
  void OnOK() override;

  CString m_name;

 protected:
  BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
  afx_msg LRESULT OnSettled(WPARAM wParam, LPARAM lParam);
  DECLARE_MESSAGE_MAP()

 private:
  // The selected item, else the one item whose text equals the typed text
  // (case ignored), else -1.
  int FindChosenItem();
  void ShowType();

  const KcVariableDLP* m_variables;
  const KcColumnDLP* m_columns;
  CComboBox m_names;
};
