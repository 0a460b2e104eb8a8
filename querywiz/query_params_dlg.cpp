/*
 * Runs the parameters dialog on a private list whose entries are shared, as raw pointers, with the
 * item data of the name combo. SetQueryParams fills that list before the dialog opens,
 * OnInitDialog mirrors it in the combo, and GetQueryParams copies it out afterwards. In between,
 * the selected or typed name decides which parameter UpdateFields shows, and DefineParameter
 * writes the fields back. List and combo must change together, since an entry left in the combo
 * after its parameter is deleted would dangle.
 */
#include "querywiz/query_params_dlg.h"

#include "datapak/ui_utilities.h"
#include "platform/user/message_box.h"
#include "querywiz/expression_editor.h"
#include "querywiz/query_wizard.h"
#include "resources/korbenchres/resource.h"

KcQueryWizardParamsDlg::KcQueryWizardParamsDlg(KcQueryExprCatalogInfo* catalog, CWnd* parent)
    : CDialog(IDD_QW_PARAMETERS, parent), m_catalog(catalog) {}

// Only the parameters are owned here; the catalogue belongs to the caller and must outlive the
// dialog.
KcQueryWizardParamsDlg::~KcQueryWizardParamsDlg() { DeleteParams(); }

void KcQueryWizardParamsDlg::DeleteParams() {
  while (!m_params.IsEmpty()) delete m_params.RemoveHead();
}

// Call this before DoModal: the combo is filled only in OnInitDialog, and its item data would
// otherwise still point at the parameters deleted here. The source must not be the dialog's own
// list, which is emptied before the copy.
bool KcQueryWizardParamsDlg::SetQueryParams(const KcQueryParamDLP* params) {
  DeleteParams();
  m_params.CopyParams(params);
  return true;
}

bool KcQueryWizardParamsDlg::GetQueryParams(KcQueryParamDLP* params) const {
  if (params != nullptr) params->CopyParams(&m_params);
  return true;
}

void KcQueryWizardParamsDlg::DoDataExchange(CDataExchange* pDX) {
  CDialog::DoDataExchange(pDX);
  KcQWBindControl(this, m_nameCombo, IDC_PARAMETER_NAME);
  KcQWBindControl(this, m_typeCombo, IDC_PARAMETER_TYPE);
  KcQWBindControl(this, m_descriptionEdit, IDC_PARAMETER_DESCRIPTION);
  KcQWBindControl(this, m_hasDefaultCheck, IDC_PARAMETER_HAS_DEFAULT);
  KcQWBindControl(this, m_defaultEdit, IDC_PARAMETER_DEFAULT);
  KcQWBindControl(this, m_setButton, IDC_QW_SET_PARAMETER);
  KcQWBindControl(this, m_clearButton, IDC_QW_CLEAR_PARAMETER);
}

BOOL KcQueryWizardParamsDlg::OnInitDialog() {
  // The base call runs DoDataExchange, so the controls are bound before the code below uses them.
  CDialog::OnInitDialog();
  for (CWnd* control : {static_cast<CWnd*>(&m_nameCombo), static_cast<CWnd*>(&m_typeCombo),
                        static_cast<CWnd*>(&m_descriptionEdit), static_cast<CWnd*>(&m_defaultEdit)})
    control->SetFont(KcUtils::GetDefaultUIFont());
  for (POSITION position = m_params.GetHeadPosition(); position != nullptr;) {
    KcQueryParam* param = m_params.GetNext(position);
    const int index = m_nameCombo.AddString(param->GetName());
    if (index < 0) {
      EndDialog(IDCANCEL);
      return TRUE;
    }
    // AddString returns the index the entry really got, which in a sorted combo need not be the
    // last one; the pointer has to go to that index.
    m_nameCombo.SetItemData(index, reinterpret_cast<DWORD_PTR>(param));
  }
  m_nameCombo.SetCurSel(m_params.IsEmpty() ? -1 : 0);
  // The catalogue is optional; without one the type combo offers no entries.
  if (m_catalog != nullptr) {
    m_typeCombo.AddString(KcQWLoadString(IDS_QP_LITERAL_TYPE));
    KcStringDLP types;
    m_catalog->GetDataTypes(&types);
    for (POSITION position = types.GetHeadPosition(); position != nullptr;)
      m_typeCombo.AddString(*types.GetNext(position));
    KcQWDeleteStrings(types);
  }
  UpdateFields();
  return TRUE;
}

CString KcQueryWizardParamsDlg::NameText() const {
  CString name;
  m_nameCombo.GetWindowText(name);
  name.Trim();
  return name;
}

// A selection wins over the typed text, which is looked up only when nothing is selected. When
// neither leads to a parameter, the fields return to their defaults and both buttons are disabled.
void KcQueryWizardParamsDlg::UpdateFields() {
  const int selected = m_nameCombo.GetCurSel();
  KcQueryParam* param = selected >= 0 ? reinterpret_cast<KcQueryParam*>(m_nameCombo.GetItemData(selected))
                                      : m_params.GetParameter(NameText());
  if (param == nullptr) {
    CString type;
    if (m_catalog != nullptr) m_catalog->GetDefaultTextDataType(type);
    m_typeCombo.SetWindowText(type);
    m_descriptionEdit.SetWindowText("");
    m_defaultEdit.SetWindowText("");
    m_hasDefaultCheck.SetCheck(BST_UNCHECKED);
    m_setButton.EnableWindow(FALSE);
    m_clearButton.EnableWindow(FALSE);
    return;
  }
  m_typeCombo.SetWindowText(param->GetType());
  m_descriptionEdit.SetWindowText(param->GetDescription());
  m_hasDefaultCheck.SetCheck(param->HasDefault() ? BST_CHECKED : BST_UNCHECKED);
  CString value;
  param->GetFormattedDefaultValue(value);
  m_defaultEdit.SetWindowText(value);
  m_setButton.EnableWindow(TRUE);
  m_clearButton.EnableWindow(TRUE);
}

// Typing a known name loads that parameter. An unknown name leaves the other fields as they are,
// so what was already entered serves the new parameter, and only Set is offered because there is
// nothing to clear.
void KcQueryWizardParamsDlg::OnNameEdited() {
  if (m_defining) return;
  const CString name = NameText();
  if (m_params.GetParameter(name) != nullptr) return UpdateFields();
  m_setButton.EnableWindow(!name.IsEmpty());
  m_clearButton.EnableWindow(FALSE);
}

bool KcQueryWizardParamsDlg::DefineParameter() {
  const CString name = NameText();
  const auto refuse = [&](const CString& text) {
    KcUtils::KorMessageBox(this, text, AfxGetAppName(), MB_OK | MB_ICONEXCLAMATION);
    m_nameCombo.SetFocus();
    m_nameCombo.SetEditSel(0, -1);
    return false;
  };
  if (name.IsEmpty()) return refuse(KcQWLoadString(IDS_SUPPLY_A_VALUE));
  CString error;
  if (m_validate != nullptr && !m_validate(name, &error, m_validateData)) return refuse(error);
  CString type;
  CString description;
  CString value;
  m_typeCombo.GetWindowText(type);
  m_descriptionEdit.GetWindowText(description);
  m_defaultEdit.GetWindowText(value);
  const bool hasDefault = m_hasDefaultCheck.GetCheck() == BST_CHECKED;
  // The combo's own echo of the entries changed below is not the user's
  // typing.
  m_defining = true;
  KcQueryParam* param = m_params.GetParameter(name);
  if (param != nullptr) {
    // The lookup may find a parameter whose stored spelling differs from the typed one. The combo
    // entry is then replaced, and the same object is kept and renamed.
    if (param->GetName() != name) {
      // The name spelt anew: its entry follows.
      for (int i = 0; i < m_nameCombo.GetCount(); ++i)
        if (reinterpret_cast<KcQueryParam*>(m_nameCombo.GetItemData(i)) == param) {
          m_nameCombo.DeleteString(i);
          break;
        }
      const int index = m_nameCombo.AddString(name);
      if (index < 0) {
        m_defining = false;
        return false;
      }
      m_nameCombo.SetItemData(index, reinterpret_cast<DWORD_PTR>(param));
      m_nameCombo.SetCurSel(index);
      param->SetName(name);
    }
  } else {
    param = new KcQueryParam(name, type, false);
    m_params.AddTail(param);
    const int index = m_nameCombo.AddString(name);
    if (index < 0) {
      // Undoes the AddTail above, so that the list holds no parameter without a combo entry.
      m_params.RemoveTail();
      delete param;
      m_defining = false;
      return false;
    }
    m_nameCombo.SetItemData(index, reinterpret_cast<DWORD_PTR>(param));
    m_nameCombo.SetCurSel(index);
  }
  param->SetType(type);
  param->SetDescription(description);
  param->SetHasDefault(hasDefault);
  // "NULL" in any case is a null default, as the servers read it.
  const bool withValue = hasDefault && value.CompareNoCase("NULL") != 0;
  // A null pointer stands for a null default. With the box ticked, "null" gives a default that is
  // null and an empty field gives an empty string; with it unticked, "5" in the field is dropped.
  param->SetDefaultValue(withValue ? &value : nullptr);
  param->SetExplicitlyDefined(true);
  m_defining = false;
  return true;
}

// Works on the selected entry only. Entry and list position go before the parameter is deleted, so
// that the closing UpdateFields meets live pointers.
void KcQueryWizardParamsDlg::OnClear() {
  const int selected = m_nameCombo.GetCurSel();
  if (selected < 0) return;
  auto* param = reinterpret_cast<KcQueryParam*>(m_nameCombo.GetItemData(selected));
  m_nameCombo.DeleteString(selected);
  if (POSITION at = m_params.Find(param)) m_params.RemoveAt(at);
  delete param;
  const int count = m_nameCombo.GetCount();
  // The entry that moves up is selected, or the new last one. Of three entries, removing index 1
  // selects index 1 again; removing index 2 leaves a count of 2 and selects index 1.
  m_nameCombo.SetCurSel(count == 0 ? -1 : (selected < count ? selected : count - 1));
  if (count == 0) m_nameCombo.SetWindowText("");
  UpdateFields();
}

// An existing parameter named in the combo is rewritten too, so edits made without pressing Set
// are kept. A refused name leaves the dialog open.
void KcQueryWizardParamsDlg::OnOK() {
  // A parameter typed but not yet set is defined by OK.
  if (!NameText().IsEmpty() && !DefineParameter()) return;
  EndDialog(IDOK);
}

BOOL KcQueryWizardParamsDlg::OnCommand(WPARAM wParam, LPARAM lParam) {
  const int id = LOWORD(wParam);
  const int code = HIWORD(wParam);
  switch (id) {
    case IDC_PARAMETER_NAME:
      // The combo sends CBN_SELCHANGE before its edit text shows the new choice, so the update is
      // posted and runs once the text has changed.
      if (code == CBN_SELCHANGE) PostMessage(KC_QW_NOTIFY, IDC_PARAMETER_NAME, 0);
      if (code == CBN_EDITCHANGE) OnNameEdited();
      return TRUE;
    case IDC_QW_SET_PARAMETER:
      if (code == BN_CLICKED && DefineParameter()) {
        m_setButton.EnableWindow(TRUE);
        m_clearButton.EnableWindow(TRUE);
        // Ready for the next name; Return now means OK.
        m_nameCombo.SetFocus();
      }
      return TRUE;
    case IDC_QW_CLEAR_PARAMETER:
      if (code == BN_CLICKED) OnClear();
      return TRUE;
    case IDC_PARAMETER_HAS_DEFAULT:
      if (code == BN_CLICKED && m_hasDefaultCheck.GetCheck() == BST_CHECKED) m_defaultEdit.SetFocus();
      return TRUE;
    case IDC_PARAMETER_DEFAULT:
      // UpdateFields writes to this edit as well, which also raises EN_CHANGE. The focus test lets
      // only changes made while the user is in the field tick the box.
      if (code == EN_CHANGE && ::GetFocus() == m_defaultEdit.GetSafeHwnd())
        m_hasDefaultCheck.SetCheck(BST_CHECKED);
      return TRUE;
    default:
      return CDialog::OnCommand(wParam, lParam);
  }
}

LRESULT KcQueryWizardParamsDlg::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == KC_QW_NOTIFY && wParam == IDC_PARAMETER_NAME) {
    UpdateFields();
    return 0;
  }
  return CDialog::WindowProc(message, wParam, lParam);
}
