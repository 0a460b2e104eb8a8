// KcNumberFormatDlg: the number format template to give the selected texts
// (dialog 21307 "Number Format"). Nine categories (All, General, Number,
// Currency, Date, Time, Percentage, Scientific, Custom) each list their
// templates; the template box (8271) holds the result, a sample value
// (8274) shows its preview (8276). The caller sets the template (empty, a
// template, or "indeterminate" in any case, when the selection's formats
// differ) and the no-items flag, which shows the notice (8298) that the
// FormatNum formula goes to the clipboard; after OK the template is the
// result. The user's own templates are kept in the profile ("Options",
// "CustomNumberFormat", each followed by "|"): a template typed that no
// list holds joins them on OK; Delete (8277, Custom only) removes one.
#pragma once

#include "platform/afx/cstring.h"
#include "platform/afx/arrays.h"
#include "winext/controls/dialog_base.h"

class KcNumberFormatDlg : public KcDialog {
 public:
  enum : UINT {
    kTemplateBox = 8271,
    kTemplateList = 8273,
    kSampleBox = 8274,
    kCategoryList = 8275,
    kPreview = 8276,
    kDeleteButton = 8277,
    kNoItemsNotice = 8298,
  };
  enum Category { All, General, Number, Currency, Date, Time, Percentage, Scientific, Custom, CategoryCount };

  explicit KcNumberFormatDlg(CWnd* parent = nullptr);
  BOOL OnInitDialog() override;
  void OnOK() override;

  void SetTemplate(const CString& text) { m_template = text; }
  const CString& GetTemplate() const { return m_template; }
  void SetNoItems(bool noItems) { m_noItems = noItems; }

  // The templates of a category (All: the others' then the custom ones).
  const CStringArray& GetTemplates(int category) const { return m_templates[category]; }
  // The custom templates of a profile text: the pieces that end in "|".
  static void ReadCustomTemplates(const CString& text, CStringArray& templates);
  static CString WriteCustomTemplates(const CStringArray& templates);
  // The number the sample reads as, formatted by the template; empty when
  // either cannot be read.
  static CString Preview(const CString& templateText, const CString& sample);
  // The templates of the drop list: Number to Scientific, then the custom
  // ones of the profile.
  static void GetDropListTemplates(CStringArray& templates);

 protected:
  afx_msg void OnCategoryChange();
  afx_msg void OnTemplateChange();
  afx_msg void OnTemplateDoubleClick() { OnOK(); }
  afx_msg void OnSampleChange();
  afx_msg void OnDelete();
  afx_msg void OnUpdateDelete(CCmdUI* pCmdUI);
  DECLARE_MESSAGE_MAP()

 private:
  void BuildTemplates();
  void FillTemplateList(const CStringArray& templates, const CString& selected);
  void SelectCategory(int category);
  void UpdatePreview();

  CString m_template;
  bool m_noItems = false;
  CStringArray m_templates[CategoryCount];
};
