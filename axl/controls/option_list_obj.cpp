/*
 * Keeps the stored option and value texts of a list-like control and brings the real control in
 * line with them. Property reads and writes are matched to rows through the caller's table of
 * dispatch ids; reads prefer the live choice to the stored value. On the window side
 * CreateHostAndControl comes first, because BeginUpdate compares with the texts and style
 * remembered there. BeginUpdate then tells its caller what changed, and FillOptions rebuilds the
 * items from the stored option text.
 */
#include "axl/controls/option_list_obj.h"

#include "axl/controls/form_control.h"
#include "gpk/props/field_variant.h"
#include "gpk/props/property_context.h"
#include "gpk/props/text_list_field.h"
#include "platform/afx/arrays.h"

namespace {

// Deletes the texts of a list that owns them.
void FreeLines(KcStringDLP& lines) {
  while (!lines.IsEmpty()) delete lines.RemoveHead();
}

}  // namespace

// ------------------------------------------------------------ the object

KcOptionListObj::KcOptionListObj(const CString& name, KcGraphicCanvas* canvas, KeBorderType borderType)
    : KcControlObj(name, canvas, borderType) {
  SetBorderScalable(false);
  m_listFont.SetDefaultSansSerifFaceName();
  m_listFont.SetSize(9.0);
}

bool KcOptionListObj::SetValueAt(int k, const CString& text) {
  // Trimmed as FillOptions trims each line, so " Blue " is stored as "Blue" and can equal the text
  // of its item.
  CString trimmed = text;
  trimmed.Trim();
  return m_values[k].SetValue(trimmed);
}

bool KcOptionListObj::SplitOptionLines(const CString& text, CStringArray& lines) {
  KcStringDLP list;
  if (!KcMFString::StringToList(text, &list)) return false;
  // The lines are appended, so whatever the caller's array already holds stays in front. The list
  // owns its strings, which is why they are added to the array before FreeLines deletes them.
  for (POSITION position = list.GetHeadPosition(); position != nullptr;) lines.Add(*list.GetNext(position));
  FreeLines(list);
  return true;
}

int KcOptionListObj::SetListProperty(const ListRows& rows, KcPropertyContext* context, const CString& identifier,
                                     LONG dispId, KcFieldVariant& value) {
  if (dispId == rows.sort) {
    bool flag = false;
    if (!value.GetBoolean(flag)) return KcFormControl::ReportBadType(this, context, identifier, dispId, value, SFBool);
    m_sort.SetValue(flag);
    return true;
  }
  int list = -1, entry = -1;
  for (int k = 0; k < kValueCount; ++k) {
    if (dispId == rows.valueLists[k]) list = k;
    if (dispId == rows.values[k]) entry = k;
  }
  // An id outside the model leaves before the value is read; otherwise a property that another
  // handler owns would be reported here as a bad type.
  if (dispId != rows.optionList && list < 0 && entry < 0) return -1;
  CString text;
  // Text is tried first, then a string list joined into the same line form, so both kinds of value
  // end as one stored text. A join that fails still leaves strings to delete.
  if (!value.GetString(text)) {
    KcStringDLP lines;
    if (!value.GetStringList(lines) || !KcMFString::ListToString(&lines, text)) {
      FreeLines(lines);
      return KcFormControl::ReportBadType(this, context, identifier, dispId, value, SFString);
    }
    FreeLines(lines);
  }
  if (dispId == rows.optionList) {
    SetOptionList(context, text);
    return true;
  }
  if (list >= 0) {
    SetValueListAt(list, text);
    return true;
  }
  return SetValueAt(entry, text);
}

bool KcOptionListObj::GetListProperty(const ListRows& rows, LONG dispId, KcFieldVariant& value, bool valuesAsLists) {
  auto setList = [&value](const CString& text) {
    KcStringDLP lines;
    KcMFString::StringToList(text, &lines);
    value.SetStringList(lines);
    FreeLines(lines);
  };
  if (dispId == rows.sort) {
    value.SetBoolean(GetSort());
    return true;
  }
  if (dispId == rows.optionList) {
    setList(m_optionList.GetValue());
    return true;
  }
  for (int k = 0; k < kValueCount; ++k) {
    if (dispId == rows.valueLists[k]) {
      setList(GetValueListAt(k));
      return true;
    }
    if (dispId == rows.values[k]) {
      CString text;
      // The stored text answers only when ReadLiveValue returns false; a live choice that is empty
      // is reported as empty.
      if (!ReadLiveValue(k, text)) text = GetValueAt(k);
      if (valuesAsLists)
        setList(text);
      else
        value.SetString(text);
      return true;
    }
  }
  return false;
}

// -------------------------------------------------------------- the host

int KcOptionListHost::CreateHostAndControl(LPCREATESTRUCT lpcs) {
  if (KcControlHostWnd::OnCreate(lpcs) == -1) return -1;
  m_appliedOptions.Empty();
  m_appliedValue.Empty();
  m_appliedStyle = ComputeStyle();
  return MakeControl(m_appliedStyle) ? 0 : -1;
}

bool KcOptionListHost::BeginUpdate(bool& optionsChanged, bool& valueChanged) {
  KcOptionListObj* list = GetListObj();
  CWnd* control = GetControlWnd();
  optionsChanged = valueChanged = false;
  if (list == nullptr || control == nullptr || control->GetSafeHwnd() == nullptr) return false;
  CString options, value;
  list->GetOptionList(options);
  list->GetValue(value);
  // Without a font record the texts stay unapplied, so that the next
  // update still fills and selects.
  LOGFONTA logFont{};
  if (!KcFormControl::GetLogFont(*list->GetFontObj(), list->GetCanvas(), &logFont)) return false;
  // Each change is reported once: the new texts are remembered right away, so the caller has to
  // act on the flags now, and the next call compares with these texts.
  optionsChanged = options != m_appliedOptions;
  valueChanged = value != m_appliedValue;
  m_appliedOptions = options;
  m_appliedValue = value;
  const DWORD style = ComputeStyle();
  if (style != m_appliedStyle) {
    OnControlDestroying();
    control->DestroyWindow();
    m_appliedStyle = style;
    if (!MakeControl(style)) return false;
    // A new window is empty: it is filled from the options, changed or not.
    optionsChanged = true;
  }
  m_logFont = logFont;
  KcFormControl::ReplaceFont(control, m_font, m_logFont);
  return true;
}

void KcOptionListHost::FillOptions(const FillMessages& messages) {
  KcOptionListObj* list = GetListObj();
  CWnd* control = GetControlWnd();
  control->SetRedraw(FALSE);
  control->SendMessage(messages.reset, 0, 0);
  CString options;
  list->GetOptionList(options);
  CStringArray lines;
  if (KcOptionListObj::SplitOptionLines(options, lines)) {
    for (INT_PTR i = 0; i < lines.GetSize(); ++i) {
      CString line = lines[i];
      line.Trim();
      const LRESULT item = control->SendMessage(messages.add, 0, reinterpret_cast<LPARAM>(static_cast<LPCTSTR>(line)));
      if (item == messages.refused || item < 0) break;
      control->SendMessage(messages.setItemData, static_cast<WPARAM>(item), static_cast<LPARAM>(i));
    }
  }
  control->SetRedraw(TRUE);
  control->Invalidate();
}
