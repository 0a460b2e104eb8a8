// The query designer's property dialogs: the query's (template 21145: name,
// unique rows, a row count column, a row limit and the description) and a
// table box's (template 21132: alias and description). They only collect
// and check the values; the designer's commands apply them.
#pragma once

#include "platform/afx/dialog.h"

class KcQueryDiagramObj;
class KcQueryListBoxInfo;
class KcQueryTablesView;

class KcQueryPropertyDlg : public CDialog {
 public:
  explicit KcQueryPropertyDlg(CWnd* pParent);
  // The values of the diagram and its query.
  void Load(KcQueryDiagramObj* pDiagram);
  BOOL OnInitDialog() override;
  // An empty limit or a whole number from 1 to 2147483647 closes the
  // dialog; anything else shows 30399 and keeps it open on the limit.
  void OnOK() override;

  // The unique-rows and row-count choices.
  bool GetUnique() const { return m_bUnique; }
  bool GetCount() const { return m_bCount; }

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

class KcQueryTablePropertyDlg : public CDialog {
 public:
  explicit KcQueryTablePropertyDlg(KcQueryTablesView* pView);
  // The box's table name, alias and description.
  void Load(KcQueryListBoxInfo* pBox);
  BOOL OnInitDialog() override;
  // The alias unchanged, or one no box has (case ignored), closes the
  // dialog; another shows "'alias' already exists." and keeps it open.
  void OnOK() override;

  CString m_strTable;
  CString m_strAlias;
  CString m_strDescription;

 private:
  KcQueryListBoxInfo* m_pBox = nullptr;
  KcQueryTablesView* m_pView;
};
