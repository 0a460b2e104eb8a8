#include <memory>

#include "axl/charts3d/hidden_hosts.h"
#include "axl/controls/script_obj.h"
#include "client/korbench/actions/action_kinds.h"
#include "client/korbench/actions/action_page_support.h"
#include "client/korbench/actions/action_pages.h"
#include "client/korbench/props/property_value.h"
#include "datapak/ui_utilities.h"
#include "platform/afx/controls/standard_controls.h"
#include "platform/afx/exceptions.h"
#include "platform/afx/module_state.h"
#include "platform/afx/ole/dispatch_driver.h"
#include "platform/user/dialog.h"
#include "platform/user/message_box.h"
#include "resources/korbenchres/resource.h"

using namespace korvane::studio::actions;

namespace {
namespace action_pages_script {

// The script type of a VBScript action; any other number is JScript.
constexpr int kVbScript = 1;
constexpr int kJScript = 2;

// Class-name ids of the controls a script may name: 300-319 the kinds of 3D
// chart, 320 the 3D text, 321 the 3D clock, 322 the 3D legend.
constexpr int kFirstChartId = 300;
constexpr int kText3DId = 320;
constexpr int kClock3DId = 321;
constexpr int kLegend3DId = 322;

// Runs the procedure with a hidden control of the kind added to the script
// under the name; false, running nothing, when the host cannot be made.
template <class Host>
bool RunWithControl(CScriptControl* control, const CString& name, const char* procedure,
                    bool (*create)(const CString&, Host**), bool (*release)(Host*)) {
  Host* host = nullptr;
  if (!create(name, &host) || host == nullptr) return false;
  IDispatch* dispatch = host->GetDispatch();
  try {
    if (dispatch != nullptr) control->AddObject(name, dispatch, TRUE);
    control->Run(procedure);
  } catch (...) {
    if (dispatch != nullptr) dispatch->Release();
    release(host);
    throw;
  }
  if (dispatch != nullptr) dispatch->Release();
  release(host);
  return true;
}

bool RunWithControlOfClass(CScriptControl* control, int classId, const CString& name, const char* procedure) {
  if (name.IsEmpty() || classId < kFirstChartId || classId > kLegend3DId) return false;
  switch (classId) {
    case kText3DId: return RunWithControl(control, name, procedure, &CreateDynamicText3D, &ReleaseDynamicText3D);
    case kClock3DId: return RunWithControl(control, name, procedure, &CreateDynamicClock3D, &ReleaseDynamicClock3D);
    case kLegend3DId:
      return RunWithControl(control, name, procedure, &CreateDynamicLegend3D, &ReleaseDynamicLegend3D);
    default: return RunWithControl(control, name, procedure, &CreateDynamicChart3D, &ReleaseDynamicChart3D);
  }
}

CString WrapScript(const CString& script, bool vbScript) {
  if (vbScript) return "Sub KorvaneVBSub()\r\n" + script + "\r\nEnd Sub";
  return "function KorvaneJFunc()\r\n{\r\n" + script + "\r\n}";
}

}  // namespace action_pages_script
}  // namespace

BEGIN_MESSAGE_MAP(KcActionExecScriptPpg, KcActionPpg)
ON_EN_CHANGE(IDC_ACTION_TEXT, OnScriptChange)
ON_EN_CHANGE(IDC_SCRIPT_OBJECT_NAME, OnObjectNameChange)
ON_BN_CLICKED(IDC_ACTION_CHECK, OnRefreshClicked)
ON_BN_CLICKED(IDC_SCRIPT_VBSCRIPT, OnVbScript)
ON_BN_CLICKED(IDC_SCRIPT_JSCRIPT, OnJScript)
ON_BN_CLICKED(IDC_SCRIPT_TEST, OnTestClicked)
END_MESSAGE_MAP()

KcActionExecScriptPpg::KcActionExecScriptPpg(CWnd* owner, KcEventActionPpg* actionPage, bool showObjectName)
    : KcActionPpg(IDD_ACTION_SCRIPT_PAGE, owner, actionPage), m_showObjectName(showObjectName) {}

BOOL KcActionExecScriptPpg::OnInitDialog() {
  KcActionPpg::OnInitDialog();
  const HWND page = GetSafeHwnd();
  const WPARAM font = reinterpret_cast<WPARAM>(KcUtils::GetDefaultUIFont()->GetSafeHandle());
  for (const int id : {IDC_ACTION_TEXT, IDC_SCRIPT_OBJECT_NAME, IDC_SCRIPT_OBJECT_LABEL})
    ::SendDlgItemMessageA(page, id, WM_SETFONT, font, FALSE);
  ::SetDlgItemTextA(page, IDC_ACTION_TEXT, m_script);
  ::SetDlgItemTextA(page, IDC_SCRIPT_OBJECT_NAME, m_objectName);
  ::CheckDlgButton(page, IDC_ACTION_CHECK, m_refresh ? BST_CHECKED : BST_UNCHECKED);
  const bool vbScript = m_scriptType == action_pages_script::kVbScript;
  ::CheckDlgButton(page, IDC_SCRIPT_VBSCRIPT, vbScript ? BST_CHECKED : BST_UNCHECKED);
  ::CheckDlgButton(page, IDC_SCRIPT_JSCRIPT, vbScript ? BST_UNCHECKED : BST_CHECKED);
  UpdateObjectNameVisibility();
  return TRUE;
}

void KcActionExecScriptPpg::ShowObjectName(bool show) {
  m_showObjectName = show;
  const HWND page = GetSafeHwnd();
  if (page == nullptr) return;
  for (const int id : {IDC_SCRIPT_OBJECT_NAME, IDC_SCRIPT_OBJECT_LABEL})
    ::ShowWindow(::GetDlgItem(page, id), show ? SW_SHOW : SW_HIDE);
}

bool KcActionExecScriptPpg::UpdateObjectNameVisibility() {
  ::ShowWindow(::GetDlgItem(GetSafeHwnd(), IDC_SCRIPT_OBJECT_NAME), m_showObjectName ? SW_SHOW : SW_HIDE);
  return true;
}

void KcActionExecScriptPpg::ResetPage() {
  m_script.Empty();
  m_objectName.Empty();
  m_refresh = false;
  ClearAction();
}

bool KcActionExecScriptPpg::LoadAction(const KcAction* action) {
  const auto* script = dynamic_cast<const KcActionExecScript*>(action);
  if (script == nullptr) {
    ResetPage();
    return false;
  }
  m_script = script->GetScript() != nullptr ? script->GetScript()->GetText() : CString();
  m_objectName = script->GetObjectName() != nullptr ? script->GetObjectName()->GetText() : CString();
  m_refresh = false;
  ReadConstantFlag(script->GetRefreshOnCompletion(), m_refresh);
  double type = m_scriptType;
  ReadConstantNumber(script->GetScriptType(), type);
  m_scriptType = static_cast<int>(type);
  return SetAction(script);
}

bool KcActionExecScriptPpg::SaveAction() {
  const HWND page = GetSafeHwnd();
  const CString text = ControlText(page, IDC_ACTION_TEXT);
  if (text.IsEmpty()) {
    AskForValue(page, IDC_ACTION_TEXT, 0);
    return false;
  }
  std::unique_ptr<KcPropertyValue> scriptValue = ParseStringOrFocus(m_owner, page, IDC_ACTION_TEXT, text);
  if (scriptValue == nullptr) return false;
  const CString objectName = ControlText(page, IDC_SCRIPT_OBJECT_NAME);
  std::unique_ptr<KcPropertyValue> nameValue = ParseStringOrFocus(m_owner, page, IDC_SCRIPT_OBJECT_NAME, objectName);
  if (nameValue == nullptr) return false;
  m_script = text;
  m_objectName = objectName;
  m_refresh = IsChecked(page, IDC_ACTION_CHECK);
  m_scriptType =
      IsChecked(page, IDC_SCRIPT_VBSCRIPT) ? action_pages_script::kVbScript : action_pages_script::kJScript;
  KcActionExecScript script;
  script.SetScript(scriptValue.release());
  script.SetObjectName(nameValue.release());
  script.SetRefreshOnCompletion(new KcBooleanPropValue(m_refresh));
  script.SetScriptType(new KcNumericPropValue(static_cast<double>(m_scriptType)));
  return SetAction(&script);
}

bool KcActionExecScriptPpg::OnTest() {
  const HWND page = GetSafeHwnd();
  const CString text = ControlText(page, IDC_ACTION_TEXT);
  const bool vbScript = IsChecked(page, IDC_SCRIPT_VBSCRIPT);
  KcScriptHost* host = nullptr;
  if (!CreateDynamicScript(CString(), &host)) return false;
  bool failed = false;
  try {
    CScriptControl* control = host->GetScriptControl();
    control->SetLanguage("");
    control->SetLanguage(vbScript ? "VBScript" : "JScript");
    control->AddCode(action_pages_script::WrapScript(text, vbScript));
    const char* procedure = vbScript ? "KorvaneVBSub" : "KorvaneJFunc";
    // With the named 3D control when the edited object is one, else (or
    // when its host cannot be made) without any object.
    if (!action_pages_script::RunWithControlOfClass(control, m_objectClassId, ControlText(page, IDC_SCRIPT_OBJECT_NAME),
                                                    procedure))
      control->Run(procedure);
  } catch (COleDispatchException* e) {
    failed = true;
    if (!host->IsErrorReported()) {
      CString code;
      code.Format("%d", static_cast<int>(e->m_scError));
      CString number;
      number.Format("%d", static_cast<int>(e->m_wCode));
      CString message;
      const LPCTSTR inserts[] = {code, e->m_strSource, e->m_strDescription, number};
      AfxFormatStrings(message, IDS_SCRIPT_TEST_ERROR, inserts, 4);
      KcUtils::KorMessageBox(message, AfxGetAppName(), MB_OK | MB_ICONSTOP);
    }
    e->Delete();
  } catch (CException* e) {
    failed = true;
    if (!host->IsErrorReported()) {
      CString message;
      message.LoadString(IDS_SCRIPT_TEST_UNKNOWN_ERROR);
      KcUtils::KorMessageBox(message, AfxGetAppName(), MB_OK | MB_ICONSTOP);
    }
    e->Delete();
  }
  const bool reported = host->IsErrorReported();
  ReleaseDynamicScript(host);
  if (failed || reported) return false;
  CString message;
  message.LoadString(IDS_SCRIPT_TEST_SUCCEEDED);
  KcUtils::KorMessageBox(message, AfxGetAppName(), MB_OK | MB_ICONINFORMATION);
  return true;
}

void KcActionExecScriptPpg::OnScriptChange() {
  if (HasFocus(GetSafeHwnd(), IDC_ACTION_TEXT)) SetModified();
}

void KcActionExecScriptPpg::OnObjectNameChange() {
  if (HasFocus(GetSafeHwnd(), IDC_SCRIPT_OBJECT_NAME)) SetModified();
}

void KcActionExecScriptPpg::OnRefreshClicked() {
  if (HasFocus(GetSafeHwnd(), IDC_ACTION_CHECK)) SetModified();
}

void KcActionExecScriptPpg::OnVbScript() {
  if (IsChecked(GetSafeHwnd(), IDC_SCRIPT_VBSCRIPT))
    ::CheckDlgButton(GetSafeHwnd(), IDC_SCRIPT_JSCRIPT, BST_UNCHECKED);
  if (HasFocus(GetSafeHwnd(), IDC_SCRIPT_VBSCRIPT)) SetModified();
}

void KcActionExecScriptPpg::OnJScript() {
  if (IsChecked(GetSafeHwnd(), IDC_SCRIPT_JSCRIPT))
    ::CheckDlgButton(GetSafeHwnd(), IDC_SCRIPT_VBSCRIPT, BST_UNCHECKED);
  if (HasFocus(GetSafeHwnd(), IDC_SCRIPT_JSCRIPT)) SetModified();
}

void KcActionExecScriptPpg::OnTestClicked() { OnTest(); }
