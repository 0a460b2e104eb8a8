// The query designer's query properties dialog (template 21145): name,
// unique rows, a row count column, a row limit and the description. It only
// collects and checks the values; KcQDPropertiesCmd applies them.
#pragma once

#include "platform/afx/dialog.h"

class KcQueryDiagramObj;

class KcQueryPropertyDlg : public CDialog {
 public:
  explicit KcQueryPropertyDlg(CWnd* pParent);
  // The values of the diagram and its query.
  void Load(KcQueryDiagramObj* pDiagram);
  BOOL OnInitDialog() override;
  // An empty limit or a whole number from 1 to 2147483647 closes the
  // dialog; anything else shows 30399 and keeps it open on the limit.
  void OnOK() override;

  CString m_strName;
  CString m_strDescription;
  CString m_strLimit;
  bool m_bUnique = false;
  bool m_bCount = false;
  bool m_bLimitOn = false;
  bool m_bLimitSupported = false;

 protected:
  afx_msg void OnLimitClicked();
  DECLARE_MESSAGE_MAP()

 private:
  CString ItemText(int nId) const;
};
