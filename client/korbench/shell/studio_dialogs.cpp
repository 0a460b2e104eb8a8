#include "client/korbench/shell/studio_dialogs.h"

#include <iterator>
#include <memory>

#include "axl/functions/exec_res.h"
#include "axl/world/viewpoint.h"
#include "client/korbench/project/project_doc.h"
#include "client/korbench/query/query_cmds.h"
#include "client/korbench/scene/drawing.h"
#include "datapak/ui_utilities.h"
#include "gpk/props/field.h"
#include "gpk/props/variable.h"
#include "platform/afx/module_state.h"
#include "platform/afx/sync_objects.h"
#include "platform/user/controls.h"
#include "platform/user/dialog.h"
#include "platform/user/message_box.h"
#include "resources/korbenchres/resource.h"

namespace {

// The types a parameter can take, in the order the type box lists them.
constexpr KeFieldType kParameterTypes[] = {SFInt, SFFloat, SFPercentage, SFString, SFBool, SFColor, SFTime};

CString DialogItemText(CWnd* dialog, int id) {
  CString text;
  if (CWnd* control = dialog->GetDlgItem(id)) control->GetWindowText(text);
  return text;
}

// A studio text with its %1, %2 inserts filled.
template <class... Args>
CString FormatStudioMessage(UINT id, const Args&... args) {
  CString format;
  format.LoadString(id);
  CString text;
  text.FormatMessage(format, args...);
  return text;
}

void ShowExclamation(const CString& text) {
  KcUtils::KorMessageBox(text, AfxGetAppName(), MB_OK | MB_ICONEXCLAMATION);
}

}  // namespace

// ---------------------------------------------------------------- KcRenameDlg

KcRenameDlg::KcRenameDlg(CWnd* parent) : CDialog(IDD_RENAME, parent) {}

BOOL KcRenameDlg::OnInitDialog() {
  CDialog::OnInitDialog();
  CWnd* field = GetDlgItem(IDC_RENAME_NAME);
  if (field == nullptr) return TRUE;
  field->SetWindowText(m_name);
  field->SetFocus();
  field->SendMessage(EM_SETSEL, 0, -1);
  return FALSE;
}

void KcRenameDlg::OnOK() {
  CString name = DialogItemText(this, IDC_RENAME_NAME);
  name.Trim();
  CWnd* field = GetDlgItem(IDC_RENAME_NAME);
  if (name.IsEmpty()) {
    CString text;
    text.LoadString(IDS_SUPPLY_A_VALUE);
    ShowExclamation(text);
    if (field != nullptr) field->SetFocus();
    return;
  }
  if (!AcceptName(name)) {
    if (field != nullptr) {
      field->SetFocus();
      field->SendMessage(EM_SETSEL, 0, -1);
    }
    return;
  }
  m_name = name;
  CDialog::OnOK();
}

KcRenameQueryDlg::KcRenameQueryDlg(KcRenameQueryCmd* command, CWnd* parent) : KcRenameDlg(parent), m_command(command) {
  if (command != nullptr && command->GetQuery() != nullptr) m_name = command->GetQuery()->GetName();
}

bool KcRenameQueryDlg::AcceptName(const CString& name) { return m_command == nullptr || m_command->ValidateName(name); }

KcNewQueryNameDlg::KcNewQueryNameDlg(KcProjectDoc* document, const CString& proposed, CWnd* parent)
    : KcRenameDlg(parent), m_document(document) {
  m_name = proposed;
}

BOOL KcNewQueryNameDlg::OnInitDialog() {
  CString caption;
  caption.LoadString(IDS_CMD_NEW_QUERY);
  SetWindowText(caption);
  return KcRenameDlg::OnInitDialog();
}

bool KcNewQueryNameDlg::AcceptName(const CString& name) {
  if (m_document == nullptr || m_document->IsQueryNameFree(name)) return true;
  CString format;
  format.LoadString(IDS_QUERY_ALREADY_EXISTS);
  CString text;
  text.Format(format, LPCTSTR(name));
  ShowExclamation(text);
  return false;
}

// --------------------------------------------------------- KcRenameDrawingDlg

KcRenameDrawingDlg::KcRenameDrawingDlg(KcDrawing* drawing, CWnd* parent)
    : CDialog(IDD_RENAME_SCENE, parent), m_name(drawing != nullptr ? drawing->GetName() : CString()) {}

void KcRenameDrawingDlg::DoDataExchange(CDataExchange* pDX) {
  CDialog::DoDataExchange(pDX);
  DDX_Text(pDX, IDC_ITEM_NAME, m_name);
}

// -------------------------------------------------------------- KcVariableDlg

KcVariableDlg::KcVariableDlg(KcVariableDLP* parameters, KcVariable* parameter, bool global, CWnd* parent)
    : CDialog(IDD_PARAMETER, parent), m_parameters(parameters), m_parameter(parameter), m_global(global) {}

BOOL KcVariableDlg::OnInitDialog() {
  CDialog::OnInitDialog();
  ::SetDlgItemTextA(GetSafeHwnd(), IDC_ITEM_NAME, m_parameter->GetName());
  CString value;
  if (m_parameter->GetDefaultValue() != nullptr) m_parameter->GetDefaultValue()->GetValue(value);
  ::SetDlgItemTextA(GetSafeHwnd(), IDC_PARAMETER_VALUE, value);
  for (KeFieldType type : kParameterTypes) {
    const CString typeName = KcField::TypeToTypeName(type);
    const LRESULT index = ::SendDlgItemMessage(GetSafeHwnd(), IDC_PARAMETER_TYPE_BOX, CB_ADDSTRING, 0,
                                               reinterpret_cast<LPARAM>(LPCTSTR(typeName)));
    if (type == m_parameter->GetDataType())
      ::SendDlgItemMessage(GetSafeHwnd(), IDC_PARAMETER_TYPE_BOX, CB_SETCURSEL, static_cast<WPARAM>(index), 0);
  }
  return TRUE;
}

void KcVariableDlg::OnOK() {
  const CString name = DialogItemText(this, IDC_ITEM_NAME);
  if (name.IsEmpty()) {
    MessageBeep(MB_OK);
    return;
  }
  {
    CSingleLock lock(&m_parameters->GetCriticalSection(), TRUE);
    const KcVariable* other = m_parameters->GetVariable(name);
    if (other != nullptr && other != m_parameter) {
      CString kind;
      kind.LoadString(IDS_PARAMETER_KIND);
      ShowExclamation(FormatStudioMessage(IDS_ELEMENT_NAME_EXISTS, LPCTSTR(kind), LPCTSTR(name)));
      return;
    }
  }
  KeFieldType type = m_parameter->GetDataType();
  const int selected = static_cast<int>(::SendDlgItemMessage(GetSafeHwnd(), IDC_PARAMETER_TYPE_BOX, CB_GETCURSEL, 0, 0));
  if (selected >= 0 && selected < static_cast<int>(std::size(kParameterTypes))) type = kParameterTypes[selected];
  const CString valueText = DialogItemText(this, IDC_PARAMETER_VALUE);
  std::unique_ptr<KcField> value;
  if (!valueText.IsEmpty()) {
    value.reset(KcField::CreateField(type));
    if (value == nullptr || !value->SetValue(valueText)) {
      ShowExclamation(FormatStudioMessage(IDS_PARAMETER_VALUE_NOT_VALID, LPCTSTR(valueText),
                                          LPCTSTR(KcField::TypeToTypeName(type))));
      return;
    }
  }
  m_parameter->SetName(name);
  if (type != m_parameter->GetDataType()) m_parameter->SetDataType(type);
  if (m_parameter->SetDefaultValue(value.get())) value.release();
  EndDialog(IDOK);
}

// ------------------------------------------------------------- KcViewpointDlg

KcViewpointDlg::KcViewpointDlg(KcDrawing* drawing, KcViewpoint* viewpoint, CWnd* parent)
    : CDialog(IDD_VIEWPOINT, parent),
      m_drawing(drawing),
      m_viewpoint(viewpoint),
      m_name(viewpoint->GetName()),
      m_description(viewpoint->GetDescription()) {}

void KcViewpointDlg::DoDataExchange(CDataExchange* pDX) {
  CDialog::DoDataExchange(pDX);
  DDX_Text(pDX, IDC_ITEM_NAME, m_name);
  DDX_Text(pDX, IDC_ITEM_DESCRIPTION, m_description);
}

void KcViewpointDlg::OnOK() {
  if (!UpdateData(TRUE)) return;
  if (m_name.IsEmpty()) {
    MessageBeep(MB_OK);
    return;
  }
  if (m_name != m_viewpoint->GetName() && m_drawing != nullptr &&
      !m_drawing->IsViewpointNameFree(m_viewpoint, m_name, true))
    return;
  m_viewpoint->SetName(m_name);
  m_viewpoint->SetDescription(m_description);
  EndDialog(IDOK);
}

// ----------------------------------------------------------- KcExecResNameDlg

KcExecResNameDlg::KcExecResNameDlg(UINT templateId, KcProjectDoc* document, KcExecRes* resource, CWnd* parent)
    : CDialog(templateId, parent), m_document(document), m_resource(resource) {}

BOOL KcExecResNameDlg::OnInitDialog() {
  CDialog::OnInitDialog();
  ::SetDlgItemTextA(GetSafeHwnd(), IDC_ITEM_NAME, m_resource->GetName());
  return TRUE;
}

void KcExecResNameDlg::OnOK() {
  const CString name = DialogItemText(this, IDC_ITEM_NAME);
  if (name != m_resource->GetName()) {
    if (!m_document->CheckExecResName(m_resource, name, true)) return;
    m_resource->SetName(name);
  }
  CDialog::OnOK();
}

KcColorMapDlg::KcColorMapDlg(KcProjectDoc* document, KcExecRes* resource, bool, CWnd* parent)
    : KcExecResNameDlg(IDD_COLOR_MAP, document, resource, parent) {}

KcColorSequenceDlg::KcColorSequenceDlg(KcProjectDoc* document, KcExecRes* resource, bool, CWnd* parent)
    : KcExecResNameDlg(IDD_COLOR_SEQUENCE, document, resource, parent) {}
