/*
 * Gives the action pages small helpers that work from a page's window handle and a control id and
 * keep no state between calls. On saving, a page reads a text with ControlText, turns an empty one
 * away with AskForValue and hands the rest to ParseStringOrFocus, which finds the parser through
 * OwnerDialog. The two ReadConstant functions serve loading, where a value becomes a plain flag or
 * number.
 */
#include "client/korbench/actions/action_page_support.h"

#include "axl/functions/boolean_functions.h"
#include "axl/functions/number_functions.h"
#include "client/korbench/actions/event_methods_dlg.h"
#include "client/korbench/formula/calculation_context.h"
#include "client/korbench/props/property_value.h"
#include "datapak/ui_utilities.h"
#include "gpk/props/field_types.h"
#include "platform/afx/module_state.h"
#include "platform/user/dialog.h"
#include "platform/user/message_box.h"
#include "resources/korbenchres/resource.h"

namespace korvane::studio::actions {

CString ControlText(HWND page, int id) {
  const HWND control = ::GetDlgItem(page, id);
  const int length = ::GetWindowTextLengthA(control);
  // The extra place is for the terminating null: a text of 5 characters needs a buffer of 6.
  CString text;
  ::GetWindowTextA(control, text.GetBuffer(length + 1), length + 1);
  text.ReleaseBuffer();
  return text;
}

void AskForValue(HWND page, int id, UINT icon) {
  CString message;
  message.LoadString(IDS_SUPPLY_A_VALUE);
  // The box is modal and takes the focus, so the control gets it only after the box has closed.
  KcUtils::KorMessageBox(message, AfxGetAppName(), MB_OK | icon);
  ::SetFocus(::GetDlgItem(page, id));
}

KcEventMethodsDlg* OwnerDialog(CWnd* owner) { return dynamic_cast<KcEventMethodsDlg*>(owner); }

std::unique_ptr<KcPropertyValue> ParseStringOrFocus(CWnd* owner, HWND page, int id, const CString& text) {
  KcEventMethodsDlg* dialog = OwnerDialog(owner);
  std::unique_ptr<KcPropertyValue> value(dialog != nullptr ? dialog->ParseValue(text, SFString) : nullptr);
  // No dialog, a failed parse and a value of another type all end here; in the last case the
  // unique_ptr frees the value.
  if (value == nullptr || value->GetType() != PropertyText) {
    ::SetFocus(::GetDlgItem(page, id));
    return nullptr;
  }
  return value;
}

void ReadConstantFlag(const KcPropertyValue* value, bool& flag) {
  const auto* function = value != nullptr ? dynamic_cast<const KcBftn*>(value->GetFunction()) : nullptr;
  if (function == nullptr || !function->IsConstant()) return;
  KcCalculationContext context;
  context.SetReportErrors(false);
  // A local takes the result, so an evaluation that fails or counts errors leaves the caller's
  // default: a flag preset to true stays true.
  bool result = false;
  if (function->ComputeValue(&context, &result) && context.GetErrorCount() == 0) flag = result;
}

void ReadConstantNumber(const KcPropertyValue* value, double& number) {
  const auto* function = value != nullptr ? dynamic_cast<const KcNftn*>(value->GetFunction()) : nullptr;
  if (function == nullptr || !function->IsConstant()) return;
  KcCalculationContext context;
  context.SetReportErrors(false);
  double result = 0;
  if (function->ComputeValue(&context, &result) && context.GetErrorCount() == 0) number = result;
}

bool IsChecked(HWND page, int id) { return ::IsDlgButtonChecked(page, id) == BST_CHECKED; }

bool HasFocus(HWND page, int id) {
  const HWND control = ::GetDlgItem(page, id);
  const HWND focus = ::GetFocus();
  // The focus in an editable combo box sits on its inner edit window, so children count too.
  // Without the null check, a missing control would match when no window has the focus.
  return control != nullptr && (focus == control || ::IsChild(control, focus));
}

}  // namespace korvane::studio::actions
