/*
 * Runs the small dialogs that rename queries, drawings and connections and edit parameters,
 * viewpoints and the workbook refresh choice. Each one fills its controls from the object it edits
 * and writes back only after its checks on OK pass, so a cancelled dialog leaves that object
 * alone. The rename dialogs for queries and drawings share a base that trims the text and leaves
 * the verdict to AcceptName. The parameter and viewpoint dialogs check during data exchange, where
 * a failed Validate makes UpdateData fail and keeps the dialog open. The edited parameter,
 * viewpoint or drawing is reference counted and held from constructor to destructor.
 */
#include "client/korbench/shell/studio_dialogs.h"

#include <cmath>
#include <memory>

#include "axl/functions/exec_res.h"
#include "axl/world/viewpoint.h"
#include "client/korbench/project/project_doc.h"
#include "client/korbench/query/query_cmds.h"
#include "client/korbench/scene/drawing.h"
#include "client/korbench/workbook/workbook_options.h"
#include "common/dblink/conn_info.h"
#include "datapak/data_locale.h"
#include "datapak/ui_utilities.h"
#include "gpk/props/field.h"
#include "gpk/props/variable.h"
#include "platform/afx/controls/standard_controls.h"
#include "platform/afx/module_state.h"
#include "platform/afx/win_app.h"
#include "platform/user/controls.h"
#include "platform/user/dialog.h"
#include "platform/user/message_box.h"
#include "platform/user/range_controls.h"
#include "resources/korbenchres/resource.h"

namespace {

// The types a parameter can take, one field each; the sorted type list
// shows them in the order of their names.
constexpr KeFieldType kParameterTypes[] = {SFBool,     SFColor,  SFInt,  SFFloat, SFPercentage,
                                           SFPath,     SFFontName, SFString, SFTime, SFVec2,
                                           SFEnum,     MFVec2,   MFString, MFMultiPoly};

// A studio text with its %1, %2 inserts filled.
template <class... Args>
CString FormatStudioMessage(UINT id, const Args&... args) {
  CString format;
  format.LoadString(id);
  CString text;
  // The arguments go on to a variadic call, so callers cast each CString to LPCTSTR.
  text.FormatMessage(format, args...);
  return text;
}

void ShowMessage(const CString& text, UINT icon) { KcUtils::KorMessageBox(text, AfxGetAppName(), MB_OK | icon); }

void ShowStudioString(UINT id, UINT icon) {
  CString text;
  text.LoadString(id);
  ShowMessage(text, icon);
}

// The field's whole text selected, scrolled into view and focused.
void SelectWholeField(CWnd* dialog, int id) {
  CWnd* field = dialog->GetDlgItem(id);
  if (field == nullptr) return;
  field->SendMessage(EM_SETSEL, 0, -1);
  field->SendMessage(EM_SCROLLCARET, 0, 0);
  field->SetFocus();
}

}  // namespace

CString DialogItemText(CWnd* dialog, int id) {
  CString text;
  if (CWnd* control = dialog->GetDlgItem(id)) control->GetWindowText(text);
  return text;
}

// Meant for OnInitDialog, when the controls exist. Ids without a control are skipped, and an empty
// list applies only the right-to-left layout.
void PrepareStudioDialog(CWnd* dialog, std::initializer_list<int> fields) {
  if (KcUtils::IsAppBiDiEnabled()) dialog->ModifyStyleEx(0, WS_EX_LAYOUTRTL);
  CFont* font = KcUtils::GetDefaultUIFont();
  // A stock font is the fallback because it always exists and needs no cleanup.
  if (font == nullptr) font = CFont::FromHandle(static_cast<HFONT>(::GetStockObject(SYSTEM_FONT)));
  for (int id : fields)
    if (CWnd* field = dialog->GetDlgItem(id)) field->SetFont(font);
}


// ---------------------------------------------------------------- KcRenameDlg

KcRenameDlg::KcRenameDlg(CWnd* parent) : KcDialog(IDD_RENAME, parent) {}

BOOL KcRenameDlg::OnInitDialog() {
  KcDialog::OnInitDialog();
  PrepareStudioDialog(this, {IDC_RENAME_NAME});
  CWnd* field = GetDlgItem(IDC_RENAME_NAME);
  if (field == nullptr) return TRUE;
  field->SetWindowText(m_name);
  field->SetFocus();
  field->SendMessage(EM_SETSEL, 0, -1);
  // FALSE keeps the focus set above; TRUE would let the dialog manager choose the first control
  // instead. The early return uses TRUE because no focus was set.
  return FALSE;
}

// "  Sales " is checked and stored as "Sales", and a text of blanks counts as empty. A refused
// name stays in the field, selected for retyping. AcceptName has to tell the user why, since
// nothing is shown here; m_name changes only once the name is accepted.
void KcRenameDlg::OnOK() {
  CString name = DialogItemText(this, IDC_RENAME_NAME);
  name.Trim();
  CWnd* field = GetDlgItem(IDC_RENAME_NAME);
  if (name.IsEmpty()) {
    ShowStudioString(IDS_SUPPLY_A_VALUE, MB_ICONEXCLAMATION);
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
  EndDialog(IDOK);
}

KcRenameQueryDlg::KcRenameQueryDlg(KcRenameQueryCmd* command, CWnd* parent) : KcRenameDlg(parent), m_command(command) {
  // Without a command or query the field starts empty, and without a command AcceptName takes any
  // name.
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

// Without a document there is nothing to clash with, so the name passes. The message is shown here
// because the base dialog shows none.
bool KcNewQueryNameDlg::AcceptName(const CString& name) {
  if (m_document == nullptr || m_document->IsQueryNameFree(name)) return true;
  CString format;
  format.LoadString(IDS_QUERY_ALREADY_EXISTS);
  CString text;
  text.Format(format, LPCTSTR(name));
  ShowMessage(text, MB_ICONEXCLAMATION);
  return false;
}

KcRenameDrawingDlg::KcRenameDrawingDlg(CWnd* parent, KcDrawing* drawing) : KcRenameDlg(parent), m_drawing(drawing) {
  if (m_drawing != nullptr) {
    // Keeps the drawing alive while the dialog is up; the destructor gives the reference back.
    m_drawing->AddRef();
    m_name = m_drawing->GetName();
  }
}

KcRenameDrawingDlg::~KcRenameDrawingDlg() {
  if (m_drawing != nullptr) m_drawing->Release();
}

// The drawing itself is passed along with the name so that the document can tell it from the
// others. A drawing without a document takes any name.
bool KcRenameDrawingDlg::AcceptName(const CString& name) {
  KcProjectDoc* document = m_drawing != nullptr ? m_drawing->GetDocument() : nullptr;
  return document == nullptr || document->CheckDrawingName(m_drawing, name, true);
}

// ---------------------------------------------------------- KcRenameConnection

BEGIN_MESSAGE_MAP(KcRenameConnection, KcDialog)
ON_UPDATE_COMMAND_UI(IDOK, OnUpdateOK)
END_MESSAGE_MAP()

KcRenameConnection::KcRenameConnection(CWnd* parent, KcDbConnInfoDLP* connections, KcDbConnInfo* connection)
    : KcDialog(IDD_RENAME_CONNECTION, parent), m_connections(connections), m_connection(connection) {}

BOOL KcRenameConnection::OnInitDialog() {
  KcDialog::OnInitDialog();
  PrepareStudioDialog(this, {IDC_CONNECTION_NAME});
  ::SetDlgItemTextA(GetSafeHwnd(), IDC_CONNECTION_NAME, m_connection->GetName());
  SelectWholeField(this, IDC_CONNECTION_NAME);
  return FALSE;
}

// Applies the same trimming as OnOK, so a name made of blanks leaves the button disabled.
void KcRenameConnection::OnUpdateOK(CCmdUI* pCmdUI) {
  CString name = DialogItemText(this, IDC_CONNECTION_NAME);
  pCmdUI->Enable(!name.Trim().IsEmpty());
}

void KcRenameConnection::OnOK() {
  CString name = DialogItemText(this, IDC_CONNECTION_NAME);
  name.Trim();
  if (name.IsEmpty()) return;
  KcDbConnInfo* other = m_connections != nullptr ? m_connections->GetConnInfo(name) : nullptr;
  // Finding the connection itself is no clash, so pressing OK on an unchanged name passes.
  if (other != nullptr && other != m_connection) {
    KcUtils::KorMessageBox(FormatStudioMessage(IDS_CONNECTION_EXISTS, LPCTSTR(name)), AfxGetAppName(), MB_OK);
    SelectWholeField(this, IDC_CONNECTION_NAME);
    return;
  }
  m_connection->SetName(name);
  EndDialog(IDOK);
}

// -------------------------------------------------------------- KcVariableDlg

BEGIN_MESSAGE_MAP(KcVariableDlg, KcDialog)
ON_EN_CHANGE(IDC_PARAMETER_DEFAULT, OnDefaultChanged)
ON_BN_CLICKED(IDC_PARAMETER_HAS_DEFAULT, OnHasDefaultClicked)
END_MESSAGE_MAP()

KcVariableDlg::KcVariableDlg(CWnd* parent, KcProjectDoc* document, KcDrawing* drawing, KcVariable* parameter,
                             bool global, bool insert)
    : KcDialog(IDD_PARAMETER, parent),
      m_document(document),
      m_drawing(drawing),
      m_parameter(parameter),
      m_global(global),
      m_name(parameter->GetName()),
      m_description(parameter->GetDescription()),
      m_hasDefault(parameter->GetDefaultValue() != nullptr),
      m_publish(!parameter->IsPrivate()) {
  m_parameter->AddRef();
  if (insert) m_caption.LoadString(global ? IDS_INSERT_GLOBAL_PARAMETER : IDS_INSERT_SCENE_PARAMETER);
  // The stored default is turned into text here; Validate and OnOK parse it back into a field of
  // the selected type.
  if (parameter->GetDefaultValue() != nullptr) parameter->GetDefaultValue()->GetValue(m_default);
  // One field object per type, owned by the dialog until its destructor. The type list's item data
  // points at them, so they must live as long as the list is read. A type CreateField returns null
  // for is left out.
  for (KeFieldType type : kParameterTypes)
    if (KcField* field = KcField::CreateField(type)) m_fields.AddTail(field);
}

KcVariableDlg::~KcVariableDlg() {
  for (POSITION position = m_fields.GetHeadPosition(); position != nullptr;) delete m_fields.GetNext(position);
  m_parameter->Release();
}

BOOL KcVariableDlg::OnInitDialog() {
  KcDialog::OnInitDialog();
  PrepareStudioDialog(this, {IDC_ELEMENT_NAME, IDC_PARAMETER_TYPE, IDC_PARAMETER_DESCRIPTION, IDC_PARAMETER_DEFAULT});
  const HWND dialog = GetSafeHwnd();
  for (POSITION position = m_fields.GetHeadPosition(); position != nullptr;) {
    KcField* field = m_fields.GetNext(position);
    const CString typeName = field->GetTypeName();
    const LRESULT index =
        ::SendDlgItemMessage(dialog, IDC_PARAMETER_TYPE, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(LPCTSTR(typeName)));
    // A negative index is an error from the list. That type goes without item data.
    if (index < 0) continue;
    ::SendDlgItemMessage(dialog, IDC_PARAMETER_TYPE, CB_SETITEMDATA, static_cast<WPARAM>(index),
                         reinterpret_cast<LPARAM>(field));
  }
  // The selection needs a pass of its own once all types are in. The list is sorted, so a type
  // inserted at row 0 pushes the former row 0 to row 1; item data moves with its row, but a
  // remembered index would not.
  const int count = static_cast<int>(::SendDlgItemMessage(dialog, IDC_PARAMETER_TYPE, CB_GETCOUNT, 0, 0));
  for (int i = 0; i < count; ++i) {
    auto* field = reinterpret_cast<KcField*>(::SendDlgItemMessage(dialog, IDC_PARAMETER_TYPE, CB_GETITEMDATA, i, 0));
    if (field != nullptr && field->GetFieldType() == m_parameter->GetDataType())
      ::SendDlgItemMessage(dialog, IDC_PARAMETER_TYPE, CB_SETCURSEL, static_cast<WPARAM>(i), 0);
  }
  // A built-in parameter keeps its name and type; its description and default can still be edited.
  if (m_parameter->IsBuiltIn()) {
    ::EnableWindow(::GetDlgItem(dialog, IDC_ELEMENT_NAME), FALSE);
    ::EnableWindow(::GetDlgItem(dialog, IDC_PARAMETER_TYPE), FALSE);
  }
  // Only global parameters can be published. For the others OnOK leaves the private flag
  // untouched.
  if (!m_global) ::ShowWindow(::GetDlgItem(dialog, IDC_PARAMETER_PUBLISH), SW_HIDE);
  if (!m_caption.IsEmpty()) SetWindowText(m_caption);
  return TRUE;
}

void KcVariableDlg::DoDataExchange(CDataExchange* pDX) {
  KcDialog::DoDataExchange(pDX);
  DDX_Text(pDX, IDC_ELEMENT_NAME, m_name);
  DDX_Text(pDX, IDC_PARAMETER_DESCRIPTION, m_description);
  DDX_Check(pDX, IDC_PARAMETER_HAS_DEFAULT, m_hasDefault);
  DDX_Text(pDX, IDC_PARAMETER_DEFAULT, m_default);
  DDX_Check(pDX, IDC_PARAMETER_PUBLISH, m_publish);
  // Comes after the transfers, since Validate works on the members they fill. Fail breaks off the
  // exchange, so UpdateData returns FALSE and OnOK stops before it changes the parameter.
  if (pDX->m_bSaveAndValidate && !Validate()) pDX->Fail();
}

void KcVariableDlg::OnDefaultChanged() {
  const HWND edit = ::GetDlgItem(GetSafeHwnd(), IDC_PARAMETER_DEFAULT);
  // The change notification also comes when code sets the text, for instance as the dialog fills.
  // The focus test lets only the user's own typing tick the box.
  if (edit != nullptr && ::GetFocus() == edit) ::CheckDlgButton(GetSafeHwnd(), IDC_PARAMETER_HAS_DEFAULT, BST_CHECKED);
}

void KcVariableDlg::OnHasDefaultClicked() {
  if (::IsDlgButtonChecked(GetSafeHwnd(), IDC_PARAMETER_HAS_DEFAULT) == BST_CHECKED)
    if (CWnd* edit = GetDlgItem(IDC_PARAMETER_DEFAULT)) edit->SetFocus();
}

// Null when no type is selected. The field stays the property of m_fields, so callers must not
// delete it.
KcField* KcVariableDlg::SelectedField() const {
  const HWND dialog = GetSafeHwnd();
  const LRESULT index = ::SendDlgItemMessage(dialog, IDC_PARAMETER_TYPE, CB_GETCURSEL, 0, 0);
  if (index < 0) return nullptr;
  return reinterpret_cast<KcField*>(
      ::SendDlgItemMessage(dialog, IDC_PARAMETER_TYPE, CB_GETITEMDATA, static_cast<WPARAM>(index), 0));
}

// Takes off one pair of quotes only. "abc" in quotes gives abc, two quotes alone give an empty
// text, and a single quote is kept because the length must exceed 1.
CString KcVariableDlg::StripQuotes(const CString& text) {
  const int length = text.GetLength();
  if (length > 1 && text[0] == '"' && text[length - 1] == '"') return text.Mid(1, length - 2);
  return text;
}

// Checks the name, its uniqueness, the type and then the default, stopping at the first failure
// with the focus in the field concerned. The default is checked last because it needs the type.
bool KcVariableDlg::Validate() {
  if (m_name.IsEmpty()) {
    ::MessageBeep(MB_OK);
    ShowStudioString(IDS_NO_PARAMETER_NAME, MB_ICONINFORMATION);
    if (CWnd* edit = GetDlgItem(IDC_ELEMENT_NAME)) edit->SetFocus();
    return false;
  }
  if (m_document != nullptr && !m_document->CheckParameterName(m_drawing, m_parameter, m_name, true)) {
    SelectWholeField(this, IDC_ELEMENT_NAME);
    return false;
  }
  KcField* field = SelectedField();
  if (field == nullptr) {
    ::MessageBeep(MB_OK);
    if (CWnd* list = GetDlgItem(IDC_PARAMETER_TYPE)) list->SetFocus();
    return false;
  }
  if (m_hasDefault) {
    // The stripped text stays in m_default, so OnOK parses the very text that was checked.
    m_default = StripQuotes(m_default);
    // A scratch field, used only to see whether the text parses. The English data locale makes 1.5
    // read the same whatever the user's own settings are.
    std::unique_ptr<KcField> value(KcField::CreateField(field->GetFieldType()));
    if (value == nullptr || !value->SetValue(m_default, KcDataLocale::GetEnglishDataLocale())) {
      ShowMessage(FormatStudioMessage(IDS_DEFAULT_VALUE_NOT_OF_TYPE, LPCTSTR(field->GetTypeName()), LPCTSTR(m_default)),
                  MB_ICONEXCLAMATION);
      SelectWholeField(this, IDC_PARAMETER_DEFAULT);
      return false;
    }
  }
  return true;
}

void KcVariableDlg::OnOK() {
  if (!UpdateData(TRUE)) return;
  // Cannot be null here: Validate has already refused a dialog without a selected type.
  KcField* field = SelectedField();
  m_parameter->SetName(m_name);
  m_parameter->SetDescription(m_description);
  if (m_global) m_parameter->SetPrivate(!m_publish);
  // The type is set before the default, so the new default meets a parameter of its own type. An
  // unchanged type is not set again.
  if (field->GetFieldType() != m_parameter->GetDataType()) m_parameter->SetDataType(field->GetFieldType());
  if (m_hasDefault) {
    std::unique_ptr<KcField> value(KcField::CreateField(field->GetFieldType()));
    // The parameter owns the value only if SetDefaultValue returns true, and then release stops
    // the unique_ptr from deleting it. In the other cases the unique_ptr frees it.
    if (value != nullptr && value->SetValue(m_default, KcDataLocale::GetEnglishDataLocale()) &&
        m_parameter->SetDefaultValue(value.get()))
      value.release();
  } else {
    // An unticked box removes the default, whatever text is left in the field.
    m_parameter->SetDefaultValue(nullptr);
  }
  EndDialog(IDOK);
}

// ------------------------------------------------------------- KcViewpointDlg

BEGIN_MESSAGE_MAP(KcViewpointDlg, KcDialog)
ON_NOTIFY(UDN_DELTAPOS, IDC_VIEWPOINT_ZOOM_SPIN, OnZoomDeltaPos)
END_MESSAGE_MAP()

KcViewpointDlg::KcViewpointDlg(CWnd* parent, KcDrawing* drawing, KcViewpoint* viewpoint, bool insert)
    : KcDialog(IDD_VIEWPOINT, parent),
      m_drawing(drawing),
      m_viewpoint(viewpoint),
      m_xUnits(KcDimension::GetDefaultUnits()),
      m_yUnits(KcDimension::GetDefaultUnits()) {
  m_viewpoint->AddRef();
  if (insert) m_insertCaption.LoadString(IDS_CMD_INSERT_VIEWPOINT);
}

KcViewpointDlg::~KcViewpointDlg() { m_viewpoint->Release(); }

// The percentage is 10000 divided by the stored elevation: 50 shows as 200%, 200 as 50%. Zero
// would divide by zero and shows as 100%. OnOK applies the inverse, so 200% gives 100 / 2 = 50.
double KcViewpointDlg::PercentageOfZoom(double zoom) { return zoom == 0 ? 100.0 : 100.0 * (1.0 / (zoom * 0.01)); }

BOOL KcViewpointDlg::OnInitDialog() {
  KcDialog::OnInitDialog();
  PrepareStudioDialog(this, {IDC_ELEMENT_NAME, IDC_VIEWPOINT_X, IDC_VIEWPOINT_Y, IDC_VIEWPOINT_ZOOM});
  if (!m_insertCaption.IsEmpty()) {
    SetWindowText(m_insertCaption);
  } else {
    CString format;
    // The title from the dialog resource is itself a format string that takes the drawing's name.
    GetWindowText(format);
    CString caption;
    caption.Format(format, LPCTSTR(m_drawing != nullptr ? m_drawing->GetName() : CString()));
    SetWindowText(caption);
  }
  m_name = m_viewpoint->GetName();
  m_x = m_viewpoint->GetX();
  m_y = m_viewpoint->GetY();
  m_zoomPercentage = PercentageOfZoom(m_viewpoint->GetElevation());
  m_xUnits = m_yUnits = KcDimension::GetDefaultUnits();
  m_xShown = m_x.Format(m_xUnits);
  m_yShown = m_y.Format(m_yUnits);
  // The shown text is rounded to six digits: an elevation of 30 appears as 333.333%, which would
  // convert back to about 30.00003. Validate and OnOK compare with this text so that an untouched
  // field is not converted.
  m_zoomShown.Format("%lg%%", m_zoomPercentage);
  const HWND dialog = GetSafeHwnd();
  ::SetDlgItemTextA(dialog, IDC_VIEWPOINT_X, m_xShown);
  ::SetDlgItemTextA(dialog, IDC_VIEWPOINT_Y, m_yShown);
  ::SetDlgItemTextA(dialog, IDC_VIEWPOINT_ZOOM, m_zoomShown);
  ::SetDlgItemTextA(dialog, IDC_ELEMENT_NAME, m_name);
  if (m_viewpoint->IsBuiltIn()) {
    ::EnableWindow(::GetDlgItem(dialog, IDC_ELEMENT_NAME), FALSE);
    return TRUE;
  }
  SelectWholeField(this, IDC_ELEMENT_NAME);
  return FALSE;
}

// Accepts a number followed by spaces and at most one percent sign, so "150", "150%" and "150 %"
// all give 150, while "150%%" and "150x" fail. The output is written only on success.
bool KcViewpointDlg::ReadZoomText(const CString& text, double* percentage) {
  if (text.IsEmpty()) return false;
  const char* start = LPCTSTR(text);
  const char* end = start;
  double value = 0;
  if (!KcDataLocale::GetEnglishDataLocale()->ParseDouble(start, &end, &value) || end == start) return false;
  int percentSigns = 0;
  for (; *end != '\0'; ++end) {
    if (*end == '%') {
      if (++percentSigns > 1) return false;
    } else if (*end != ' ') {
      return false;
    }
  }
  // Written as a negation so that a NaN is refused along with zero and negative values.
  if (!(value > 0) || value == HUGE_VAL) return false;
  *percentage = value;
  return true;
}

// Only the sign of delta counts, and a negative one raises the zoom. The step lands on a whole
// number: 100.4 goes up to floor(101.9) = 101 and down to ceil(98.9) = 99. From 1 the lower value
// would be 0, so the text stays. Text that is not a valid zoom becomes "100%".
CString KcViewpointDlg::StepZoomText(const CString& text, int delta) {
  double percentage = 0;
  if (!ReadZoomText(text, &percentage)) return "100%";
  double stepped = percentage;
  if (delta < 0) {
    stepped = std::floor(percentage + 1.5);
  } else if (delta > 0) {
    const double lower = std::ceil(percentage - 1.5);
    if (lower > 0) stepped = lower;
  }
  // Returning the same text lets the caller see that there is nothing to write.
  if (stepped == percentage) return text;
  CString result;
  result.Format("%lg%%", stepped);
  return result;
}

void KcViewpointDlg::OnZoomDeltaPos(NMHDR* pNMHDR, LRESULT* pResult) {
  const auto* change = reinterpret_cast<NMUPDOWN*>(pNMHDR);
  const CString text = DialogItemText(this, IDC_VIEWPOINT_ZOOM);
  const CString stepped = StepZoomText(text, change->iDelta);
  // Skipping an unchanged text avoids a needless change notification; the field is selected either
  // way.
  if (stepped != text) ::SetDlgItemTextA(GetSafeHwnd(), IDC_VIEWPOINT_ZOOM, stepped);
  SelectWholeField(this, IDC_VIEWPOINT_ZOOM);
  *pResult = 0;
}

void KcViewpointDlg::DoDataExchange(CDataExchange* pDX) {
  KcDialog::DoDataExchange(pDX);
  DDX_Text(pDX, IDC_ELEMENT_NAME, m_name);
  if (pDX->m_bSaveAndValidate && !Validate()) pDX->Fail();
}

void KcViewpointDlg::SelectField(int id) { SelectWholeField(this, id); }

bool KcViewpointDlg::ReadLocation(int editId, int labelId, KcDimension* value, KcDimension::Units* units) {
  const CString text = DialogItemText(this, editId);
  // A location left as it was shown keeps its exact length.
  if (text == (editId == IDC_VIEWPOINT_X ? m_xShown : m_yShown)) return true;
  // Parsing works on copies, so a text that fails leaves the location and its units as they were.
  KcDimension read = *value;
  KcDimension::Units found = *units;
  if (!text.IsEmpty() && read.ParseDimension(text, *units, &found, nullptr) != 0) {
    *value = read;
    *units = found;
    return true;
  }
  CString label = DialogItemText(this, labelId);
  // Takes out the mnemonic mark, so "&X" appears as "X" in the message.
  label.Remove('&');
  CString format;
  format.LoadString(IDS_VIEWPOINT_LOCATION_INVALID);
  CString message;
  message.Format(format, LPCTSTR(label));
  KcUtils::KorMessageBox(message, AfxGetAppName(), MB_OK | MB_ICONEXCLAMATION);
  SelectField(editId);
  return false;
}

// Results go into the dialog's members only. The viewpoint is not touched until OnOK, so a valid X
// followed by a bad Y changes nothing in it.
bool KcViewpointDlg::Validate() {
  if (m_drawing != nullptr && !m_drawing->IsViewpointNameFree(m_viewpoint, m_name, true)) {
    SelectField(IDC_ELEMENT_NAME);
    return false;
  }
  if (!ReadLocation(IDC_VIEWPOINT_X, IDC_VIEWPOINT_X_LABEL, &m_x, &m_xUnits)) return false;
  if (!ReadLocation(IDC_VIEWPOINT_Y, IDC_VIEWPOINT_Y_LABEL, &m_y, &m_yUnits)) return false;
  const CString zoom = DialogItemText(this, IDC_VIEWPOINT_ZOOM);
  // Passes before parsing, so m_zoomPercentage keeps its unrounded value.
  if (zoom == m_zoomShown) return true;
  if (!ReadZoomText(zoom, &m_zoomPercentage)) {
    CString text;
    text.LoadString(IDS_VALUE_MUST_BE_POSITIVE);
    KcUtils::KorMessageBox(text, AfxGetAppName(), MB_OK | MB_ICONEXCLAMATION);
    SelectField(IDC_VIEWPOINT_ZOOM);
    return false;
  }
  return true;
}

// Once UpdateData succeeds, a changed zoom is known to be above zero, which the division below
// relies on.
void KcViewpointDlg::OnOK() {
  if (!UpdateData(TRUE)) return;
  m_viewpoint->SetName(m_name);
  m_viewpoint->SetLocation(m_x, m_y);
  // A zoom left as it was shown keeps the stored value (0 stays 0).
  if (DialogItemText(this, IDC_VIEWPOINT_ZOOM) != m_zoomShown)
    m_viewpoint->SetElevation(100.0 / (m_zoomPercentage * 0.01));
  EndDialog(IDOK);
}

// --------------------------------------------------------- KcRefreshOptionDlg

BEGIN_MESSAGE_MAP(KcRefreshOptionDlg, CDialog)
ON_BN_CLICKED(IDC_REFRESH_OK, OnStore)
END_MESSAGE_MAP()

KcRefreshOptionDlg::KcRefreshOptionDlg(KcWorkbooksOptions* options, CWnd* parent)
    : CDialog(IDD_REFRESH_OPTION, parent), m_options(options) {}

// CheckRadioButton clears the range between the two ids and ticks one, so the ids have to stay in
// ascending order in the resources.
BOOL KcRefreshOptionDlg::OnInitDialog() {
  CDialog::OnInitDialog();
  PrepareStudioDialog(this, {});
  ::CheckRadioButton(GetSafeHwnd(), IDC_REFRESH_BACKGROUND, IDC_REFRESH_INTERACTIVE,
                     m_options->m_bRefreshType ? IDC_REFRESH_BACKGROUND : IDC_REFRESH_INTERACTIVE);
  return TRUE;
}

void KcRefreshOptionDlg::OnStore() {
  const bool background = ::IsDlgButtonChecked(GetSafeHwnd(), IDC_REFRESH_BACKGROUND) == BST_CHECKED;
  // Set in the caller's options as well as in the profile, so both agree at once. Only this one
  // entry is written; the other workbook options are not saved here.
  m_options->m_bRefreshType = background;
  AfxGetApp()->WriteProfileInt("WorkbooksOptions", "RefreshType", background ? 1 : 0);
  EndDialog(IDOK);
}
