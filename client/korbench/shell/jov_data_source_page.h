// The host page of the data-sources sheet: the data sources the Jov host
// reports, and whether only the current user's items are read (the profile
// value "ShowCurrentOwnersQueriesOnly" of "JovOptions", written on OK). The
// caller's name string proposes a data source and receives the one
// selected when the page is left; the caller's connection kind becomes 1
// (Jov) then.
#pragma once

#include "platform/afx/arrays.h"
#include "platform/afx/dialogs/property_sheet.h"

class KcJovDataSourcePage : public CPropertyPage {
 public:
  KcJovDataSourcePage();

  void SetDataSourceNames(const CStringArray& names);
  void SetDataSourceName(CString* name) { m_pDataSourceName = name; }
  void SetConnectionKind(int* kind) { m_pConnectionKind = kind; }
  void SetPropertySheet(CPropertySheet* sheet) { m_pSheet = sheet; }

  BOOL OnInitDialog() override;
  BOOL OnSetActive() override;
  BOOL OnKillActive() override;
  void OnOK() override;

 protected:
  BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;

 private:
  CStringArray m_names;
  CString* m_pDataSourceName = nullptr;
  int* m_pConnectionKind = nullptr;
  CPropertySheet* m_pSheet = nullptr;
  bool m_active = false;
  CString m_strCaption;
};
