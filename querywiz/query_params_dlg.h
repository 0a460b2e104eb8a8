// The query parameters dialog: the parameters of a query, each a named,
// typed placeholder whose value the viewer gives before the query runs.
// The dialog edits its own copy of the caller's list; a callback may refuse
// names (the wizard refuses those of the query's tables and columns).
#pragma once

#include "platform/afx/controls/standard_controls.h"
#include "platform/afx/dialog.h"
#include "sqlmodel/query_model.h"
#include "sqlmodel/query_param.h"

class KcQueryWizardParamsDlg : public CDialog {
 public:
  // Answers whether the name may serve; the refusal's text in *error.
  using ValidateCallback = bool (*)(const CString& name, CString* error, void* data);

  KcQueryWizardParamsDlg(KcQueryExprCatalogInfo* catalog, CWnd* parent);
  ~KcQueryWizardParamsDlg() override;

  void SetValidateCallback(ValidateCallback callback, void* data) {
    m_validate = callback;
    m_validateData = data;
  }
  // Replaces the dialog's parameters by copies of these.
  bool SetQueryParams(const KcQueryParamDLP* params);
  // Appends copies of the dialog's parameters.
  bool GetQueryParams(KcQueryParamDLP* params) const;
  const KcQueryParamDLP& GetParams() const { return m_params; }

  // Shows the parameter the name combo designates (selected, or typed).
  void UpdateFields();
  // Creates or updates the parameter named in the combo from the fields.
  bool DefineParameter();

 protected:
  void DoDataExchange(CDataExchange* pDX) override;
  BOOL OnInitDialog() override;
  void OnOK() override;
  BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

 private:
  void OnNameEdited();
  void OnClear();
  CString NameText() const;
  void DeleteParams();

  CComboBox m_nameCombo;
  CComboBox m_typeCombo;
  CEdit m_descriptionEdit;
  CButton m_hasDefaultCheck;
  CEdit m_defaultEdit;
  CButton m_setButton;
  CButton m_clearButton;
  KcQueryExprCatalogInfo* m_catalog;
  KcQueryParamDLP m_params;
  ValidateCallback m_validate = nullptr;
  void* m_validateData = nullptr;
  bool m_defining = false;
};
