// The dialogs that edit a query's ingredients: KcIngredientDlg, their base,
// knows the open database of the query, and KcParameterIngDlg (dialog 17021)
// edits one query parameter in place: name, data type (the database's type
// names and "(literal)"), description and default value. It writes nothing
// until every check passes. A default typed as NULL (any case) has no
// value; the text NULL itself is typed in single quotes ('NULL').
#pragma once

#include "platform/afx/controls/standard_controls.h"
#include "winext/controls/dialog_base.h"

class KcDbms;
class KcQuery;
class KcQueryParam;

class KcIngredientDlg : public KcDialog {
 public:
  KcIngredientDlg(UINT nIDTemplate, KcDbms* pDbms, CWnd* pParent);

 protected:
  KcDbms* m_pDbms;
};

class KcParameterIngDlg : public KcIngredientDlg {
 public:
  // The query (or none) whose parameter it is; the database is the query's.
  KcParameterIngDlg(KcQuery* pQuery, KcQueryParam* pParameter, CWnd* pParent);

  BOOL OnInitDialog() override;
  // Refuses an empty name, a name another parameter of the query has, and
  // an empty type the user does not want replaced by "lvarchar"; then
  // writes the parameter, explicitly defined, and ends with IDOK.
  void OnOK() override;

 protected:
  afx_msg void OnHasDefaultClicked();
  afx_msg void OnDefaultChanged();
  DECLARE_MESSAGE_MAP()

 private:
  KcQuery* m_pQuery;
  KcQueryParam* m_pParameter;
  CString m_strFirstName;
  CString m_strName;
  CString m_strType;
  CString m_strDescription;
  BOOL m_bHasDefault;
  CString m_strDefault;
  CEdit m_nameEdit;
  CComboBox m_typeBox;
  CEdit m_defaultEdit;
};
