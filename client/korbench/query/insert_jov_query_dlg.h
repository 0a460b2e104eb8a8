// Choosing one of a host workbook's queries (template 21338) for a new
// query of the world: the list shows the workbook's host queries as
// owner.name, a choice fills the new name (blanks taken out, every other
// character that is no letter or digit made an underscore) and shows the
// query's SQL; OK refuses an empty name (17741) and one the project has
// (17609).
#pragma once

#include "platform/afx/controls/list_controls.h"
#include "platform/afx/image_list.h"
#include "winext/controls/dialog_base.h"

class KcProjectDoc;
class KcWorkbookJov;

class KcInsertJovIntoWorldTree : public KcDialog {
 public:
  KcInsertJovIntoWorldTree(CWnd* pParent, KcProjectDoc* pDocument, KcWorkbookJov* pWorkbook);

  BOOL OnInitDialog() override;
  BOOL OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* pResult) override;
  void OnOK() override;

  // After OK: the new query's name and the chosen query's SQL text.
  const CString& GetQueryName() const { return m_strName; }
  const CString& GetQueryText() const { return m_strText; }

  // The name a query's list text gives.
  static CString MakeQueryName(const CString& strText);

 private:
  // Shows the chosen item (the first when none is, which is then chosen).
  void ChooseQuery();

  KcProjectDoc* m_pDocument;
  KcWorkbookJov* m_pWorkbook;
  CListCtrl m_list;
  CImageList m_largeImages;
  CImageList m_smallImages;
  CString m_strName;
  CString m_strText;
};
