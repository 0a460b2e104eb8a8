// The ODBC page of the data-sources sheet: the machine's ODBC data sources
// in one list. The caller's name string proposes a data source (the first
// one beginning with it is selected) and receives the one selected when
// the page is left; the caller's connection kind becomes 0 (ODBC) then. Its
// button opens the ODBC administrator, after which the list is read again
// with the same data source selected.
#pragma once

#include "platform/afx/dialogs/property_sheet.h"

class KcOdbcSelectPage : public CPropertyPage {
  DECLARE_DYNCREATE(KcOdbcSelectPage)
 public:
  KcOdbcSelectPage();
  ~KcOdbcSelectPage() override;

  void SetDataSourceName(CString* name) { m_pDataSourceName = name; }
  void SetConnectionKind(int* kind) { m_pConnectionKind = kind; }
  void SetPropertySheet(CPropertySheet* sheet) { m_pSheet = sheet; }

  BOOL OnInitDialog() override;
  BOOL OnSetActive() override;
  BOOL OnKillActive() override;

 protected:
  afx_msg void OnDoubleClick();
  afx_msg void OnAdminister();
  DECLARE_MESSAGE_MAP()

 private:
  // The list filled again, the first name beginning with `proposed`
  // (ignoring case) selected.
  void FillList(const CString& proposed);
  CString SelectedName() const;

  CString* m_pDataSourceName = nullptr;
  int* m_pConnectionKind = nullptr;
  bool m_active = false;
  CPropertySheet* m_pSheet = nullptr;
};
