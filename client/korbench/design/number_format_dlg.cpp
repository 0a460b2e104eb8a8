/*
 * Runs the dialog in which a number format template is picked from lists by category or typed by
 * hand, with a preview on a sample number. BuildTemplates fills one array per category from string
 * resources and the user's profile, and the selected category's array is copied into the list box.
 * Picking a category leads through SelectCategory to OnTemplateChange, which copies the selected
 * row into m_template and the template box and refreshes the preview. Changes to the custom
 * templates stay in memory until OnOK writes them to the profile.
 */
#include "client/korbench/design/number_format_dlg.h"

#include <memory>

#include "client/korbench/shell/korbench_app.h"
#include "datapak/ui_utilities.h"
#include "gpk/props/float_field.h"
#include "gpk/props/multi_string.h"
#include "gpk/props/num_fmt.h"
#include "platform/afx/controls/standard_controls.h"
#include "platform/afx/win_app.h"
#include "platform/user/dialog.h"
#include "resources/korbenchres/resource.h"

namespace {
namespace number_format_dlg {

constexpr LPCTSTR kOptions = "Options";
constexpr LPCTSTR kCustomValue = "CustomNumberFormat";

// The category names' strings, by list index.
constexpr UINT kCategoryNames[] = {IDS_NUMBER_FORMAT_ALL,     IDS_NUMBER_FORMAT_GENERAL,    IDS_NUMBER_FORMAT_NUMBER,
                                   IDS_NUMBER_FORMAT_CURRENCY, IDS_NUMBER_FORMAT_DATE,      IDS_NUMBER_FORMAT_TIME,
                                   IDS_NUMBER_FORMAT_PERCENT,  IDS_NUMBER_FORMAT_SCIENTIFIC, IDS_NUMBER_FORMAT_CUSTOM};
// The multi-strings of Number to Scientific.
constexpr UINT kCategoryTemplates[] = {IDS_NUMBER_FORMAT_NUMBER_TEMPLATES,  IDS_NUMBER_FORMAT_CURRENCY_TEMPLATES,
                                       IDS_NUMBER_FORMAT_DATE_TEMPLATES,    IDS_NUMBER_FORMAT_TIME_TEMPLATES,
                                       IDS_NUMBER_FORMAT_PERCENT_TEMPLATES, IDS_NUMBER_FORMAT_SCIENTIFIC_TEMPLATES};

// Appends without clearing, which lets GetDropListTemplates gather several categories in one
// array. Empty pieces are left out.
void LoadTemplates(UINT id, CStringArray& templates) {
  KcMultiString items;
  items.SetString(LoadStudioString(id));
  for (INT_PTR i = 0; i < items.GetSize(); ++i)
    if (!items[i].IsEmpty()) templates.Add(items[i]);
}

// Compares with case, unlike the list box searches; gives -1 when the text is absent.
int FindExact(const CStringArray& list, const CString& text) {
  for (INT_PTR i = 0; i < list.GetSize(); ++i)
    if (list[i] == text) return static_cast<int>(i);
  return -1;
}

void SetText(CWnd* dialog, UINT id, const CString& text) { ::SetDlgItemTextA(dialog->GetSafeHwnd(), static_cast<int>(id), text); }

CString GetText(CWnd* dialog, UINT id) {
  CString text;
  if (CWnd* control = dialog->GetDlgItem(static_cast<int>(id))) control->GetWindowText(text);
  return text;
}

}  // namespace number_format_dlg
}  // namespace

using namespace number_format_dlg;

// The template box has no change handler: text typed there is read when OK is pressed.
BEGIN_MESSAGE_MAP(KcNumberFormatDlg, KcDialog)
ON_LBN_SELCHANGE(KcNumberFormatDlg::kCategoryList, OnCategoryChange)
ON_LBN_SELCHANGE(KcNumberFormatDlg::kTemplateList, OnTemplateChange)
ON_LBN_DBLCLK(KcNumberFormatDlg::kTemplateList, OnTemplateDoubleClick)
ON_EN_CHANGE(KcNumberFormatDlg::kSampleBox, OnSampleChange)
ON_BN_CLICKED(KcNumberFormatDlg::kDeleteButton, OnDelete)
ON_UPDATE_COMMAND_UI(KcNumberFormatDlg::kDeleteButton, OnUpdateDelete)
END_MESSAGE_MAP()

KcNumberFormatDlg::KcNumberFormatDlg(CWnd* parent) : KcDialog(IDD_NUMBER_FORMAT, parent) {}

// A piece counts only once its closing bar is found: "a||b|c" yields "a" and "b", since the middle
// piece is empty and "c" has no bar.
void KcNumberFormatDlg::ReadCustomTemplates(const CString& text, CStringArray& templates) {
  int start = 0;
  for (int bar = text.Find('|'); bar >= 0; bar = text.Find('|', start)) {
    const CString piece = text.Mid(start, bar - start);
    if (!piece.IsEmpty()) templates.Add(piece);
    start = bar + 1;
  }
}

// Each template gets a bar after it, the last one included, because ReadCustomTemplates ignores an
// unclosed piece.
CString KcNumberFormatDlg::WriteCustomTemplates(const CStringArray& templates) {
  CString text;
  for (INT_PTR i = 0; i < templates.GetSize(); ++i) text += templates[i] + "|";
  return text;
}

CString KcNumberFormatDlg::Preview(const CString& templateText, const CString& sample) {
  std::unique_ptr<KcNumFmt> format(KcNumFmt::ParseFormat(templateText, nullptr));
  double value = 0;
  CString text;
  // The checks run in order, so the format is not used when parsing gave null, and the value is
  // not formatted unless the sample could be read.
  if (format == nullptr || !KcSFFloat::StringToFloat(sample, &value, nullptr) || !format->FormatNumber(text, value))
    return CString();
  return text;
}

// Appends to the caller's array and leaves out General. With no stored profile value the custom
// part adds nothing.
void KcNumberFormatDlg::GetDropListTemplates(CStringArray& templates) {
  for (UINT id : kCategoryTemplates) LoadTemplates(id, templates);
  if (CWinApp* app = AfxGetApp()) ReadCustomTemplates(app->GetProfileString(kOptions, kCustomValue), templates);
}

void KcNumberFormatDlg::BuildTemplates() {
  for (CStringArray& list : m_templates) list.RemoveAll();
  m_templates[General].Add(LoadStudioString(IDS_NUMBER_FORMAT_GENERAL));
  // The resource table starts at Number, so the category is shifted: Date is 4 and Number is 2,
  // which gives entry 2, the date templates.
  for (int category = Number; category <= Scientific; ++category)
    LoadTemplates(kCategoryTemplates[category - Number], m_templates[category]);
  // All is assembled after the other lists are filled. The custom templates are not copied into it
  // but appended when All is shown, so adding or deleting one needs no change here.
  for (int category = General; category <= Scientific; ++category) m_templates[All].Append(m_templates[category]);
  if (CWinApp* app = AfxGetApp()) ReadCustomTemplates(app->GetProfileString(kOptions, kCustomValue), m_templates[Custom]);
}

BOOL KcNumberFormatDlg::OnInitDialog() {
  KcDialog::OnInitDialog();
  CFont* font = KcUtils::GetDefaultUIFont();
  SetFont(font);
  for (UINT id : {kTemplateBox, kTemplateList, kSampleBox, kCategoryList, kPreview})
    if (CWnd* control = GetDlgItem(id)) control->SetFont(font);
  CenterWindow();
  auto* categories = static_cast<CListBox*>(GetDlgItem(kCategoryList));
  // Names are added in the order of the Category enum, because the list box index is later used
  // directly as the category.
  for (UINT id : kCategoryNames) categories->AddString(LoadStudioString(id));
  BuildTemplates();
  int category = General;
  CString selected;
  // An empty template opens General with its one entry selected. "indeterminate" opens All with
  // nothing selected, and m_template then becomes empty.
  if (m_template.IsEmpty()) {
    selected = m_templates[General][0];
  } else if (m_template.CompareNoCase("indeterminate") == 0) {
    category = All;
  } else {
    category = -1;
    // The first category holding the exact text wins, so a template listed under both Number and
    // Currency would open under Number.
    for (int candidate = General; candidate <= Scientific && category < 0; ++candidate)
      if (FindExact(m_templates[candidate], m_template) >= 0) category = candidate;
    if (category < 0) {
      // An unknown template joins Custom so that it can be shown and selected; it reaches the
      // profile only on OK.
      if (FindExact(m_templates[Custom], m_template) < 0) m_templates[Custom].Add(m_template);
      category = Custom;
    }
    selected = m_template;
  }
  categories->SetCurSel(category);
  CStringArray shown;
  shown.Append(m_templates[category]);
  if (category == All) shown.Append(m_templates[Custom]);
  FillTemplateList(shown, selected);
  m_template = selected;
  SetText(this, kTemplateBox, m_template);
  // Date and time templates start with samples of their own; the other categories use 1000.
  SetText(this, kSampleBox, category == Date ? "36526" : category == Time ? "0.5" : "1000");
  UpdatePreview();
  if (CWnd* notice = GetDlgItem(kNoItemsNotice)) notice->ShowWindow(m_noItems ? SW_SHOW : SW_HIDE);
  return TRUE;
}

// Replaces the list's rows and selects the given text, or nothing when it is empty or not found.
// FindStringExact ignores case, so a row differing only in case can be selected.
void KcNumberFormatDlg::FillTemplateList(const CStringArray& templates, const CString& selected) {
  auto* list = static_cast<CListBox*>(GetDlgItem(kTemplateList));
  list->SetRedraw(FALSE);
  list->ResetContent();
  // A negative result means the list box could not take the string; filling stops there, but
  // redrawing is still restored below.
  for (INT_PTR i = 0; i < templates.GetSize(); ++i)
    if (list->AddString(templates[i]) < 0) break;
  list->SetRedraw(TRUE);
  list->SetCurSel(selected.IsEmpty() ? -1 : list->FindStringExact(-1, selected));
}

void KcNumberFormatDlg::SelectCategory(int category) {
  // GetCurSel gives -1 when no category is selected, which would index outside m_templates.
  if (category < 0 || category >= CategoryCount) return;
  CStringArray shown;
  shown.Append(m_templates[category]);
  if (category == All) shown.Append(m_templates[Custom]);
  FillTemplateList(shown, CString());
  auto* list = static_cast<CListBox*>(GetDlgItem(kTemplateList));
  if (list->GetCount() > 0) list->SetCurSel(0);
  SetText(this, kSampleBox, category == Date ? "36526" : category == Time ? "0.5" : "1000");
  // Selecting a row from code sends no selection message, so the handler is called directly to
  // bring m_template, the template box and the preview in line.
  OnTemplateChange();
}

void KcNumberFormatDlg::OnCategoryChange() {
  SelectCategory(static_cast<CListBox*>(GetDlgItem(kCategoryList))->GetCurSel());
}

void KcNumberFormatDlg::OnTemplateChange() {
  auto* list = static_cast<CListBox*>(GetDlgItem(kTemplateList));
  const int selected = list->GetCurSel();
  // Emptied first, so that a list with no selection, such as an empty Custom, also clears the
  // template box.
  m_template.Empty();
  if (list->GetCount() > 0 && selected >= 0) list->GetText(selected, m_template);
  SetText(this, kTemplateBox, m_template);
  UpdatePreview();
}

void KcNumberFormatDlg::OnSampleChange() { UpdatePreview(); }

// Uses the selected row, not the template box, so typing a template leaves the preview alone. With
// no row selected the preview is blank.
void KcNumberFormatDlg::UpdatePreview() {
  auto* list = static_cast<CListBox*>(GetDlgItem(kTemplateList));
  CString preview;
  if (list != nullptr && list->GetCurSel() >= 0) {
    CString chosen;
    CString sample;
    list->GetText(list->GetCurSel(), chosen);
    sample = GetText(this, kSampleBox);
    preview = Preview(chosen, sample);
  }
  SetText(this, kPreview, preview);
}

// Removes the selected template from Custom and then shows the Custom list again with its first
// row selected. OnUpdateDelete enables the button just for that category, which is what makes
// showing Custom right.
void KcNumberFormatDlg::OnDelete() {
  auto* list = static_cast<CListBox*>(GetDlgItem(kTemplateList));
  const int selected = list->GetCurSel();
  if (selected < 0) return;
  CString text;
  list->GetText(selected, text);
  const int at = FindExact(m_templates[Custom], text);
  if (at >= 0) m_templates[Custom].RemoveAt(at);
  FillTemplateList(m_templates[Custom], CString());
  if (list->GetCount() > 0) list->SetCurSel(0);
  OnTemplateChange();
}

// Besides the right category, at least one custom template must exist for the button to be
// enabled.
void KcNumberFormatDlg::OnUpdateDelete(CCmdUI* pCmdUI) {
  auto* categories = static_cast<CListBox*>(GetDlgItem(kCategoryList));
  pCmdUI->Enable(categories != nullptr && categories->GetCurSel() == Custom && !m_templates[Custom].IsEmpty());
}

void KcNumberFormatDlg::OnOK() {
  // The box is read again because its text may have been typed rather than picked from the list.
  m_template = GetText(this, kTemplateBox);
  auto* list = static_cast<CListBox*>(GetDlgItem(kTemplateList));
  bool listed = false;
  for (int i = 0; i < list->GetCount() && !listed; ++i) {
    CString item;
    list->GetText(i, item);
    // Case is ignored against the rows now shown: typing a listed template in other letters adds
    // no custom entry, though m_template keeps the text as typed.
    listed = item.CompareNoCase(m_template) == 0;
  }
  if (!m_template.IsEmpty() && !listed && FindExact(m_templates[Custom], m_template) < 0)
    m_templates[Custom].Add(m_template);
  // Written even when nothing was added, so that templates removed by OnDelete also disappear from
  // the profile.
  if (CWinApp* app = AfxGetApp()) app->WriteProfileString(kOptions, kCustomValue, WriteCustomTemplates(m_templates[Custom]));
  EndDialog(IDOK);
}
