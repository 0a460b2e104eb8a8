// What the action pages share: reading a control's text, asking for a
// missing value, the element-action dialog that owns a page, typed texts
// parsed as string values through that dialog, and the value of a constant
// flag or number at design time.
#pragma once

#include <memory>

#include "platform/afx/afx.h"
#include "platform/kernel/win_types.h"

class CWnd;
class KcEventMethodsDlg;
class KcPropertyValue;

namespace korvane::studio::actions {

// The text of the page's control.
CString ControlText(HWND page, int id);
// Message 15312 (asks for a value) with the icon, then the focus on the
// control.
void AskForValue(HWND page, int id, UINT icon = MB_ICONEXCLAMATION);
// The element-action dialog when the owner is one, else null.
KcEventMethodsDlg* OwnerDialog(CWnd* owner);
// The text as a string value through the owner's parser; null, with the
// focus on the control, when it is no string value (the parser has
// reported why).
std::unique_ptr<KcPropertyValue> ParseStringOrFocus(CWnd* owner, HWND page, int id, const CString& text);
// The value's flag when it is a constant boolean formula that evaluates
// without error; otherwise the flag is left as it is.
void ReadConstantFlag(const KcPropertyValue* value, bool& flag);
// The same for a constant numeric formula.
void ReadConstantNumber(const KcPropertyValue* value, double& number);
// Whether the check box is checked.
bool IsChecked(HWND page, int id);
// Whether the control holds the keyboard focus: only a designer's change
// marks a page modified, not the page filling its controls.
bool HasFocus(HWND page, int id);

}  // namespace korvane::studio::actions
