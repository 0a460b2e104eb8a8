/*
 * Holds two pages that each edit a command text with one extra choice: launching a program, with a
 * wait check box, and shell execute, with a verb combo. Both follow the same round: LoadAction or
 * ResetPage sets the members, OnInitDialog shows them, and SaveAction reads the controls, parses
 * the texts and passes a newly built action to SetAction. Members change only after parsing has
 * succeeded. Edits and accepted browse results mark the page modified, but nothing reaches the
 * action before SaveAction.
 */
#include <memory>

#include "client/korbench/actions/action_kinds.h"
#include "client/korbench/actions/action_page_support.h"
#include "client/korbench/actions/action_pages.h"
#include "client/korbench/props/property_value.h"
#include "datapak/ui_utilities.h"
#include "platform/afx/controls/standard_controls.h"
#include "platform/afx/dialogs/file_dialog.h"
#include "client/korbench/shell/folder_choice.h"
#include "platform/afx/dialogs/folder_browser.h"
#include "platform/ole/oleauto.h"
#include "platform/user/dialog.h"
#include "resources/korbenchres/resource.h"

using namespace korvane::studio::actions;

// Cuts after the last slash of either kind and keeps that slash: "C:\Tools\run.exe" has it at
// index 8, so the first 9 characters, "C:\Tools\", are returned. A text without a slash gives -1
// from both searches and so an empty result.
CString GetInitialDirectory(const CString& command) {
  // An equals sign at any position makes the text count as a formula.
  if (command.Find('=') >= 0) return CString();
  const int slash = std::max(command.ReverseFind('/'), command.ReverseFind('\\'));
  return slash >= 0 ? command.Left(slash + 1) : CString();
}

// ---------------------------------------------------------------- launch

BEGIN_MESSAGE_MAP(KcActionLaunchAppPpg, KcActionPpg)
ON_EN_CHANGE(IDC_ACTION_TEXT, OnChange)
ON_BN_CLICKED(IDC_ACTION_CHECK, OnChange)
ON_BN_CLICKED(IDC_ACTION_BROWSE, OnBrowse)
END_MESSAGE_MAP()

KcActionLaunchAppPpg::KcActionLaunchAppPpg(CWnd* owner, KcEventActionPpg* actionPage)
    : KcActionPpg(IDD_ACTION_LAUNCH_PAGE, owner, actionPage) {}

BOOL KcActionLaunchAppPpg::OnInitDialog() {
  KcActionPpg::OnInitDialog();
  const HWND page = GetSafeHwnd();
  ::SendDlgItemMessageA(page, IDC_ACTION_TEXT, WM_SETFONT,
                        reinterpret_cast<WPARAM>(KcUtils::GetDefaultUIFont()->GetSafeHandle()), FALSE);
  ::SetDlgItemTextA(page, IDC_ACTION_TEXT, m_commandLine);
  ::CheckDlgButton(page, IDC_ACTION_CHECK, m_wait ? BST_CHECKED : BST_UNCHECKED);
  return TRUE;
}

void KcActionLaunchAppPpg::ResetPage() {
  m_commandLine.Empty();
  m_wait = true;
  ClearAction();
}

// A null action or one of another kind fails the cast and leaves the page's members untouched.
bool KcActionLaunchAppPpg::LoadAction(const KcAction* action) {
  const auto* launch = dynamic_cast<const KcActionLaunchApp*>(action);
  if (launch == nullptr) return false;
  m_commandLine = launch->GetCommandLine() != nullptr ? launch->GetCommandLine()->GetText() : CString();
  // The default has to be set before the call, because ReadConstantFlag writes nothing when the
  // value is missing, is not constant or does not evaluate. Without it the flag of the action
  // loaded before would show through.
  m_wait = true;
  ReadConstantFlag(launch->GetWaitForExit(), m_wait);
  return SetAction(launch);
}

bool KcActionLaunchAppPpg::SaveAction() {
  const HWND page = GetSafeHwnd();
  const CString commandLine = ControlText(page, IDC_ACTION_TEXT);
  if (commandLine.IsEmpty()) {
    AskForValue(page, IDC_ACTION_TEXT);
    return false;
  }
  const bool wait = IsChecked(page, IDC_ACTION_CHECK);
  // The parser works on the text already read above, so the text that was checked is also the one
  // stored in the member.
  std::unique_ptr<KcPropertyValue> value = ParseStringOrFocus(m_owner, page, IDC_ACTION_TEXT, commandLine);
  if (value == nullptr) return false;
  m_commandLine = commandLine;
  m_wait = wait;
  KcActionLaunchApp launch;
  // Ownership leaves the unique_ptr here, so the value is not deleted when this function returns.
  launch.SetCommandLine(value.release());
  launch.SetWaitForExit(new KcBooleanPropValue(wait));
  return SetAction(&launch);
}

void KcActionLaunchAppPpg::OnChange() { SetModified(); }

void KcActionLaunchAppPpg::OnBrowse() {
  CString filter;
  filter.LoadString(IDS_PROGRAM_FILTER);
  CString title;
  title.LoadString(IDS_OPEN_PROGRAM_TITLE);
  const CString folder = GetInitialDirectory(ControlText(GetSafeHwnd(), IDC_ACTION_TEXT));
  CFileDialog dialog(TRUE, nullptr, nullptr, OFN_HIDEREADONLY, filter, this);
  // The dialog structure keeps bare pointers to the title and the folder, so both strings must
  // live until DoModal returns.
  dialog.m_ofn.lpstrTitle = title;
  if (!folder.IsEmpty()) dialog.m_ofn.lpstrInitialDir = folder;
  // Cancelling leaves the text and the modified state as they were. An accepted path replaces the
  // whole text, not just its file part.
  if (dialog.DoModal() != IDOK) return;
  ::SetDlgItemTextA(GetSafeHwnd(), IDC_ACTION_TEXT, dialog.GetPathName());
  SetModified();
}

// ----------------------------------------------------------------- shell

namespace {
namespace action_pages_launch {

// The one verb the run carries out.
const char* const kOpenVerb = "Open";

}  // namespace action_pages_launch
}  // namespace

// The verb can be picked or typed, and the combo reports the two separately, so both lead to
// OnChange.
BEGIN_MESSAGE_MAP(KcActionShellExcPpg, KcActionPpg)
ON_EN_CHANGE(IDC_ACTION_TEXT, OnChange)
ON_CBN_SELCHANGE(IDC_SHELL_VERB, OnChange)
ON_CBN_EDITCHANGE(IDC_SHELL_VERB, OnChange)
ON_BN_CLICKED(IDC_ACTION_BROWSE, OnBrowse)
END_MESSAGE_MAP()

KcActionShellExcPpg::KcActionShellExcPpg(CWnd* owner, KcEventActionPpg* actionPage)
    : KcActionPpg(IDD_ACTION_SHELL_PAGE, owner, actionPage) {}

BOOL KcActionShellExcPpg::OnInitDialog() {
  KcActionPpg::OnInitDialog();
  const HWND page = GetSafeHwnd();
  const WPARAM font = reinterpret_cast<WPARAM>(KcUtils::GetDefaultUIFont()->GetSafeHandle());
  ::SendDlgItemMessageA(page, IDC_ACTION_TEXT, WM_SETFONT, font, FALSE);
  ::SendDlgItemMessageA(page, IDC_SHELL_VERB, WM_SETFONT, font, FALSE);
  ::SetDlgItemTextA(page, IDC_ACTION_TEXT, m_command);
  const HWND verbs = ::GetDlgItem(page, IDC_SHELL_VERB);
  ::SendMessageA(verbs, CB_RESETCONTENT, 0, 0);
  ::SendMessageA(verbs, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(action_pages_launch::kOpenVerb));
  // A verb the action already holds is shown as it is and kept.
  if (!m_verb.IsEmpty() && m_verb != action_pages_launch::kOpenVerb)
    ::SendMessageA(verbs, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(m_verb.GetString()));
  // Selects the held verb: with "print" the list holds "Open" and "print", and "print" is chosen.
  LRESULT index = ::SendMessageA(verbs, CB_FINDSTRINGEXACT, static_cast<WPARAM>(-1),
                                 reinterpret_cast<LPARAM>(m_verb.GetString()));
  // An empty verb, as after ResetPage, falls back to "Open", so the combo starts with a selection.
  if (m_verb.IsEmpty() || index < 0)
    index = ::SendMessageA(verbs, CB_FINDSTRINGEXACT, static_cast<WPARAM>(-1),
                           reinterpret_cast<LPARAM>(action_pages_launch::kOpenVerb));
  ::SendMessageA(verbs, CB_SETCURSEL, static_cast<WPARAM>(index), 0);
  return TRUE;
}

void KcActionShellExcPpg::ResetPage() {
  m_command.Empty();
  // Emptied rather than set to "Open"; OnInitDialog turns the empty verb into that selection.
  m_verb.Empty();
  ClearAction();
}

bool KcActionShellExcPpg::LoadAction(const KcAction* action) {
  const auto* shell = dynamic_cast<const KcActionShellExc*>(action);
  if (shell == nullptr) return false;
  m_command = shell->GetCommandLine() != nullptr ? shell->GetCommandLine()->GetText() : CString();
  // An action without a verb gives an empty text here, which keeps the verb of an earlier action
  // from being shown for this one.
  m_verb = shell->GetVerb() != nullptr ? shell->GetVerb()->GetText() : CString();
  return SetAction(shell);
}

bool KcActionShellExcPpg::SaveAction() {
  const HWND page = GetSafeHwnd();
  const CString command = ControlText(page, IDC_ACTION_TEXT);
  if (command.IsEmpty()) {
    AskForValue(page, IDC_ACTION_TEXT);
    return false;
  }
  const CString verb = ControlText(page, IDC_SHELL_VERB);
  // The command is parsed before the verb, so when both are wrong the focus goes to the command.
  // Each call names its own control, which puts the focus on the text that failed.
  std::unique_ptr<KcPropertyValue> commandValue = ParseStringOrFocus(m_owner, page, IDC_ACTION_TEXT, command);
  if (commandValue == nullptr) return false;
  std::unique_ptr<KcPropertyValue> verbValue = ParseStringOrFocus(m_owner, page, IDC_SHELL_VERB, verb);
  if (verbValue == nullptr) return false;
  // Both values exist by now. Storing the texts earlier could leave a new command beside an old
  // verb when the second parse fails.
  m_command = command;
  m_verb = verb;
  KcActionShellExc shell;
  shell.SetCommandLine(commandValue.release());
  shell.SetVerb(verbValue.release());
  return SetAction(&shell);
}

void KcActionShellExcPpg::OnChange() { SetModified(); }

void KcActionShellExcPpg::OnBrowse() {
  const CString title = GetInitialDirectory(ControlText(GetSafeHwnd(), IDC_ACTION_TEXT));
  CString folder;
  // When no folder is chosen, the text stays and the page is not marked modified. BIF_EDITBOX adds
  // a field to the folder dialog in which a name can be typed.
  if (!ChooseFolder(GetSafeHwnd(), title, BIF_EDITBOX, folder)) return;
  ::SetDlgItemTextA(GetSafeHwnd(), IDC_ACTION_TEXT, folder);
  SetModified();
}
