// The small dialogs of the expression editor and the wizard's table pages:
// choose a column (or a query parameter) of the referenceable tables, choose
// a function signature of the catalogue or an aggregate of a workbook,
// choose a Boolean operator, and edit one expression. Each chooser leaves
// its result in a public text member that the caller reads after OK.
#pragma once

#include "datapak/string_list.h"
#include "platform/afx/dialog.h"
#include "querywiz/expression_editor.h"
#include "winext/controls/small_controls.h"

class KcWorkbookAggregateList;
class KcWorkbookColumnList;

class KcChooseColumnDlg : public CDialog {
 public:
  KcChooseColumnDlg(KcQueryExprCatalogInfo* catalog, CWnd* parent, TPtrList<KcQueryModelTable>* tables,
                    const KcQueryParamDLP* params = nullptr);
  ~KcChooseColumnDlg() override;

  // Replaces the parameters offered by copies of these; false after 12001.
  bool SetQueryParams(const KcQueryParamDLP* params);
  const CString& GetDataType() const { return m_strDataType; }

  CString m_strText;

 protected:
  void DoDataExchange(CDataExchange* pDX) override;
  BOOL OnInitDialog() override;
  void OnOK() override;
  BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
  afx_msg LRESULT OnNotify(WPARAM wParam, LPARAM lParam);
  DECLARE_MESSAGE_MAP()

  bool AddColumns();
  bool AddColumns(KcWorkbookColumnList* columns, const CString& prefix);
  void UpdateDataType();

 private:
  // The entry whose text equals the text ignoring case, or -1.
  int FindEntry(const CString& text) const;

  CStatic m_dataTypeLabel;
  KcScrollableComboBox m_columnCombo;
  KcQueryExprCatalogInfo* m_catalog;
  KcQueryParamDLP* m_params;
  CString m_strDataType;
  TPtrList<KcQueryModelTable>* m_tables;
};

class KcChooseQueryFunctionDlg : public CDialog {
 public:
  KcChooseQueryFunctionDlg(KcQueryExprCatalogInfo* catalog, CWnd* parent);
  KcChooseQueryFunctionDlg(KcWorkbookAggregateList* aggregates, CWnd* parent);
  ~KcChooseQueryFunctionDlg() override;

  void SetShowGeneralList(bool general) { m_showGeneral = general; }
  bool GetShowGeneralList() const { return m_showGeneral; }

  // The name of a signature ("name(type, type)") and its argument types
  // (appended to the list, which the caller empties).
  static void ParseSignature(const CString& signature, CString* name, KcStringDLP* argumentTypes);

  CString m_strText;

 protected:
  BOOL OnInitDialog() override;
  void OnOK() override;
  BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
  afx_msg LRESULT OnNotify(WPARAM wParam, LPARAM lParam);
  DECLARE_MESSAGE_MAP()

  bool UpdateFunctionTypes();
  void UpdateSignatureList();
  void OnGeneralRadio();
  void OnFilterRadio();

 private:
  const KcStringDLP* CurrentSignatures();
  void OnFunctionTypeChange();

  CComboBox m_nameCombo;
  CListBox m_signatureList;
  CButton m_generalRadio;
  CButton m_filterRadio;
  KcQueryExprCatalogInfo* m_catalog = nullptr;
  KcWorkbookAggregateList* m_aggregates = nullptr;
  CString m_lastName;
  bool m_showGeneral = true;
  bool m_aggregateMode;
};

class KcChooseQueryOperatorDlg : public CDialog {
 public:
  KcChooseQueryOperatorDlg(KcQueryExprCatalogInfo* catalog, CWnd* parent);
  ~KcChooseQueryOperatorDlg() override;

  CString m_strOperator = "=";

 protected:
  void DoDataExchange(CDataExchange* pDX) override;
  BOOL OnInitDialog() override;
  void OnOK() override;

 private:
  CComboBox m_operatorCombo;
  KcQueryExprCatalogInfo* m_catalog;
};

class KcQueryExprEditorDlg : public CDialog {
 public:
  KcQueryExprEditorDlg(KcQueryExprCatalogInfo* catalog, CWnd* parent);
  ~KcQueryExprEditorDlg() override;

  void AddReferenceableTable(const KcQueryModelTable& table) { m_editor.AddReferenceableTable(table); }
  void AddReferenceableTables(const TPtrList<KcQueryModelTable>& tables) { m_editor.AddReferenceableTables(tables); }
  void SetText(const CString& text) { m_strText = text; }
  void GetText(CString& text) const { text = m_strText; }

 protected:
  BOOL OnInitDialog() override;
  void OnOK() override;
  afx_msg LRESULT OnEditorNotify(WPARAM wParam, LPARAM lParam);
  DECLARE_MESSAGE_MAP()

 private:
  CString m_strText;
  KcExpressionEditor m_editor;
};
