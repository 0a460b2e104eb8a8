// KcSaveFilesDlg: asks which of the modified files to save. The caller fills
// the files to offer; every one starts selected. Yes keeps the selected ones
// in the files chosen (in list order) and ends with IDYES; Yes with nothing
// selected leaves the dialog open. No ends with IDNO, Cancel with IDCANCEL.
#pragma once

#include "datapak/string_list.h"
#include "platform/afx/controls/standard_controls.h"
#include "platform/afx/dialog.h"

class KcSaveFilesDlg : public CDialog {
 public:
  // The studio's dialog template and its list of files.
  static constexpr UINT kTemplateId = 21303;
  static constexpr int kFileListId = 8270;

  explicit KcSaveFilesDlg(CWnd* pParent = nullptr);
  ~KcSaveFilesDlg() override;

  BOOL OnInitDialog() override;
  void DoDataExchange(CDataExchange* pDX) override;

  KcStringDLP m_filesToOffer;  // owned
  KcStringDLP m_filesChosen;   // owned
  CListBox m_list;

 protected:
  afx_msg void OnYes();
  afx_msg void OnNo();
  DECLARE_MESSAGE_MAP()
};
