/*
 * Connects a scene object's properties to a real combo box window, in both directions. Property
 * writes land in the object first, and once a batch is complete the host pushes options, selection
 * and enabled state into the window. User changes come back as notifications that turn into
 * events, after which the value is read from the live window on demand. Each item's data is its
 * option's index, which keeps both directions right when the box sorts its items. Keys are offered
 * to an open list first, then to the filters, then to the event code and the default handling.
 */
#include "axl/controls/combo_box_obj.h"

#include <strings.h>

#include <new>

#include "axl/controls/button_obj.h"
#include "axl/controls/form_control.h"
#include "axl/world/axl_module.h"
#include "gpk/canvas/graphic_canvas.h"
#include "gpk/props/class_info.h"
#include "gpk/props/enum_field.h"
#include "gpk/props/field_variant.h"
#include "gpk/props/field_vector.h"
#include "gpk/props/property_context.h"
#include "gpk/props/text_list_field.h"
#include "platform/afx/arrays.h"
#include "platform/afx/dc.h"
#include "platform/user/input.h"
#include "platform/user/painting.h"
#include "resources/sharedres/axl_forms.h"
#include "resources/sharedres/chart_kinds.h"
#include "resources/sharedres/gpk_lines.h"
#include "resources/sharedres/gpk_shapes.h"
#include "resources/sharedres/resource.h"
#include "resources/sharedres/wormhole.h"

// Position k in the two inner arrays pairs a value list with its value: k = 0 gives ids 7 and 8, k
// = 1 gives 12 and 13, k = 5 gives 20 and 21. The same k indexes m_valueLists and m_values in
// GetPropertySet, so the arrays must keep this order.
const KcOptionListObj::ListRows KcComboBoxObj::kListRows{
    OptionListDispId, {ValueListDispId, 12, 14, 16, 18, 20}, {ValueDispId, 13, 15, 17, 19, 21}, SortDispId};

// ------------------------------------------------------------ the object

KcComboBoxObj::KcComboBoxObj(const CString& name, KcGraphicCanvas* canvas)
    : KcOptionListObj(name, canvas, TabbedBorder) {
  SetBorderType(NoBorder);
}

// The non-throwing new answers null when memory runs out, so a caller must allow for a null host.
KcControlHostWnd* KcComboBoxObj::CreateHostWnd() { return new (std::nothrow) KcComboBoxHost(this); }

KiClassInfo* KcComboBoxObj::GetClassInfoStatic() { return TClassInfoCache<KcComboBoxObj>::Instance(); }

bool KcComboBoxObj::GetPropertyInfo(KcPropertyInfoDLP* list) {
  GetPropertySet(list);
  InitDefaultValues(list);
  return true;
}

// Being static, this has no object to describe, so it makes a temporary one without a canvas and
// takes the defaults from what its constructor set.
void KcComboBoxObj::GetPropertySet(KcPropertyInfoDLP* list) {
  static constexpr tagPROPINITDATA kRows[] = {
      {IDS_PROP_STYLE, StyleDispId, SFEnum, VT_I4},
      {IDS_PROP_LOCATION, LocationDispId, SFVec2, VT_VECTOR | VT_R8},
      {IDS_PROP_WIDTH, WidthDispId, SFFloat, VT_R8},
      {IDS_PROP_HEIGHT, HeightDispId, SFFloat, VT_R8},
      {IDS_PROP_TOOLTIP_TEXT, ToolTipTextDispId, SFString, VT_LPSTR},
      {IDS_PROP_VISIBLE, VisibleDispId, SFBool, VT_BOOL},
      {IDS_PROP_ENABLED, EnabledDispId, SFBool, VT_BOOL},
      {IDS_PROP_OPTION_LIST, OptionListDispId, MFString, VT_LPSTR},
      {IDS_PROP_VALUE_LIST, ValueListDispId, MFString, VT_LPSTR},
      {IDS_PROP_CHART_VALUE, ValueDispId, SFString, VT_LPSTR},
      {IDS_PROP_VALUE_LIST1, 12, MFString, VT_LPSTR},
      {IDS_PROP_VALUE1, 13, SFString, VT_LPSTR},
      {IDS_PROP_VALUE_LIST2, 14, MFString, VT_LPSTR},
      {IDS_PROP_VALUE2, 15, SFString, VT_LPSTR},
      {IDS_PROP_VALUE_LIST3, 16, MFString, VT_LPSTR},
      {IDS_PROP_VALUE3, 17, SFString, VT_LPSTR},
      {IDS_PROP_VALUE_LIST4, 18, MFString, VT_LPSTR},
      {IDS_PROP_VALUE4, 19, SFString, VT_LPSTR},
      {IDS_PROP_VALUE_LIST5, 20, MFString, VT_LPSTR},
      {IDS_PROP_VALUE5, 21, SFString, VT_LPSTR},
      {IDS_PROP_SORT, SortDispId, SFBool, VT_BOOL},
  };
  auto* combo = new KcComboBoxObj(CString(), nullptr);
  KcSFEnum style(combo->m_style);
  const CString names = LoadAxlString(IDS_COMBO_STYLE_NAMES);
  // Each name has to end with a bar, and its position gives its value: "A|B|" yields A = 1 and B =
  // 2, in step with KeStyle. Text after the last bar is dropped, because Find then answers -1, and
  // an empty name ends the loop as well.
  for (int start = 0, value = 1; start < names.GetLength(); ++value) {
    const int end = names.Find('|', start);
    if (end <= start) break;
    style.AddLegalValue(new KcEnumValue(names.Mid(start, end - start), value));
    start = end + 1;
  }
  KcSFString tip(combo->GetToolTipText());
  KcSFBool visible(combo->Visible());
  KcFieldVector fields;
  // The 21 pointers follow the order of the 21 rows in kRows. A new property needs a row, a
  // pointer at the same position and a higher count.
  fields.SetFields(21, &style, &combo->m_location, &combo->m_width, &combo->m_height, &tip, &visible,
                   &combo->m_enabled, &combo->m_optionList, &combo->m_valueLists[0], &combo->m_values[0],
                   &combo->m_valueLists[1], &combo->m_values[1], &combo->m_valueLists[2], &combo->m_values[2],
                   &combo->m_valueLists[3], &combo->m_values[3], &combo->m_valueLists[4], &combo->m_values[4],
                   &combo->m_valueLists[5], &combo->m_values[5], &combo->m_sort);
  LoadPropertyData(kRows, fields, list);
  GetFontPropertySet(list, &combo->m_listFont, FontDispId, LoadAxlString(IDS_PROP_WINDOW_FONT));
  // The field pointers and the font belong to this object, so it is released after both loads have
  // read them.
  combo->Release();
}

// The ids are appended, and whatever the array already holds stays. Event ids are numbered apart
// from property ids: 3 is Change here but Height among the properties.
bool KcComboBoxObj::ClassObjectGetEventDispIds(CDWordArray& ids) {
  static constexpr LONG kIds[] = {KcFormControl::ClickDispId,    KcFormControl::DblClickDispId,
                                  KcFormControl::KeyDownDispId,  KcFormControl::KeyPressDispId,
                                  KcFormControl::KeyUpDispId,    KcFormControl::GotFocusDispId,
                                  KcFormControl::LostFocusDispId, ChangeDispId};
  for (LONG id : kIds) ids.Add(static_cast<DWORD>(id));
  return true;
}

bool KcComboBoxObj::ClassObjectGetEventName(LONG dispId, CString& name) {
  if (dispId == ChangeDispId) {
    name = LoadAxlString(IDS_EVENT_CHANGE);
    // A name that fails to load leaves the string empty and counts as a failure.
    return !name.IsEmpty();
  }
  return KcFormControl::GetStandardEventName(dispId, name);
}

bool KcComboBoxObj::ClassObjectGetEventParams(LONG dispId, KcVariableDLP* params) {
  // Change has no parameters, so nothing is added to the list and just a null list is refused.
  if (dispId == ChangeDispId) return params != nullptr;
  return KcFormControl::GetStandardEventParams(dispId, params);
}

// The accepted values 1 to 3 equal CBS_SIMPLE, CBS_DROPDOWN and CBS_DROPDOWNLIST, which lets
// GetComboStyle merge the number straight into the window style. This stores the number alone; a
// live window follows at the next UpdateComboBox.
bool KcComboBoxObj::SetStyle(int style) {
  if (style < Simple || style > DropDownList) return false;
  m_style = style;
  return true;
}

// Style is handled here, the option and value properties by the list model, and the rest by the
// code common to form controls. The order matters because each step passes on just the ids it does
// not own.
bool KcComboBoxObj::SetPropertyEx(KcPropertyContext* context, const CString& identifier, LONG dispId,
                                  KcFieldVariant& value) {
  static constexpr KcFormControl::CommonRows kRows{-1,           ToolTipTextDispId, LocationDispId, WidthDispId,
                                                   HeightDispId, VisibleDispId,     EnabledDispId,  FontDispId};
  if (dispId == StyleDispId) {
    int style = 0;
    // A value that is not a number and a number out of range, such as 4, end in the same bad-type
    // report, and m_style keeps its old value.
    if (value.GetInt(style) && SetStyle(style)) return true;
    return KcFormControl::ReportBadType(this, context, identifier, dispId, value, SFEnum);
  }
  const int set = SetListProperty(kListRows, context, identifier, dispId, value);
  // The answer has three states: negative means the id is not a list property and the search goes
  // on, 0 means it is one but the value was refused, and anything above 0 means it was set.
  if (set >= 0) return set != 0;
  return KcFormControl::SetCommonProperty(this, kRows, nullptr, &m_enabled, context, identifier, dispId, value);
}

bool KcComboBoxObj::GetProperty(LONG dispId, KcFieldVariant& value) {
  switch (dispId) {
    case StyleDispId: value.SetEnum(m_style); return true;
    case LocationDispId: value.SetPoint(GetLocation()); return true;
    case WidthDispId: value.SetFloat(GetWidth()); return true;
    case HeightDispId: value.SetFloat(GetHeight()); return true;
    case VisibleDispId: value.SetBoolean(Visible()); return true;
    case EnabledDispId: value.SetBoolean(IsEnabled()); return true;
    case FontDispId: value.SetPropertyTarget(&m_listFont); return true;
    case ToolTipTextDispId: value.SetString(GetToolTipText()); return true;
    default: return GetListProperty(kListRows, dispId, value, false);
  }
}

// False means there is no window to ask, and text is then left untouched. The object may outlive
// its window or exist before it, so the host, its live state and the combo's handle are each
// tested.
bool KcComboBoxObj::ReadLiveValue(int k, CString& text) const {
  auto* host = dynamic_cast<KcComboBoxHost*>(GetControlHostWnd());
  if (host == nullptr || !host->IsLive() || host->GetCombo()->GetSafeHwnd() == nullptr) return false;
  host->GetCombo()->GetSelectedValue(k, text);
  return true;
}

KcPropertyTarget* KcComboBoxObj::GetPropertyInterface(LONG dispId) {
  return dispId == FontDispId ? &m_listFont : nullptr;
}

void KcComboBoxObj::OnPropertiesComplete(KcPropertyContext* context) {
  PlaceAtCorner(context);
  if (auto* host = dynamic_cast<KcComboBoxHost*>(GetControlHostWnd()); host != nullptr && host->IsLive())
    host->UpdateComboBox();
}

int KcComboBoxObj::GetComboHeight() const {
  CRect client;
  GetClientRect(client);
  if (m_style == Simple) return client.Height();
  auto* host = dynamic_cast<KcComboBoxHost*>(GetControlHostWnd());
  if (host != nullptr && host->IsLive() && host->GetCombo()->GetSafeHwnd() != nullptr) {
    // Index -1 asks for the selection field rather than a list item. A height of 16 gives 22
    // pixels; an error answer is negative and falls through to the estimate below.
    const int item = host->GetCombo()->GetItemHeight(-1);
    if (item > 0) return item + 6;
  }
  const KcGraphicCanvas* canvas = GetCanvas();
  // The cast drops the fraction: at a vertical zoom of 1.5 the height is 34, from 34.5. Without a
  // canvas the zoom counts as 1.
  return static_cast<int>(23 * (canvas != nullptr ? canvas->get_y_transform() : 1.0));
}

// Both the window placement and the hit-test area take their rectangle from here, so what is seen
// and what can be clicked agree.
CRect KcComboBoxObj::GetComboRect() const {
  CRect rect;
  GetClientRect(rect);
  if (m_style != Simple) rect.bottom = rect.top + GetComboHeight();
  return rect;
}

// The canvas passed in is ignored in favour of the object's own. The pixel rectangle is the
// source: it is converted to world units for the box, while hit testing keeps the pixels.
void KcComboBoxObj::UpdateBoundingBox(KcGraphicCanvas*, int) {
  KcGraphicCanvas* canvas = GetCanvas();
  if (canvas == nullptr) return;
  const CRect rect = GetComboRect();
  const KcSBox screen(rect.left, rect.top, rect.right, rect.bottom);
  KcWBox box;
  canvas->Convert(screen, box);
  ChangeWorldBox() = box;
  m_corner = box.center();
  SetHitTestArea(screen);
}

// Moves the host either at once, when deferral is null, or as part of a caller's batch of window
// moves. The bounding box is refreshed at the end even if there is no live window to move.
void KcComboBoxObj::DoControlPosUpdate(HDWP* deferral) {
  KcGraphicCanvas* canvas = GetCanvas();
  if (canvas == nullptr) return;
  const CRect rect = GetComboRect();
  KcControlHostWnd* host = GetControlHostWnd();
  CWnd* parent = host != nullptr && host->IsLive() ? host->GetParent() : nullptr;
  if (parent != nullptr) {
    CRect placed;
    host->GetWindowRect(&placed);
    // The window rectangle comes in screen coordinates and has to be in the parent's before it can
    // be compared; an equal one saves a needless move.
    parent->ScreenToClient(&placed);
    if (placed != rect) {
      const UINT flags = SWP_NOACTIVATE | SWP_NOZORDER;
      if (deferral != nullptr) {
        // In a batch the host takes the height of the combo window itself, and the computed height
        // serves when there is no such window. Just the height is used, so its screen coordinates
        // do no harm.
        CRect control(rect);
        if (CWnd* combo = GetControlWnd(); combo != nullptr && combo->GetSafeHwnd() != nullptr)
          combo->GetWindowRect(&control);
        // DeferWindowPos answers null when it fails, which ends the batch. The null is stored for
        // the caller, and later controls that find it skip their move.
        if (*deferral != nullptr)
          *deferral = ::DeferWindowPos(*deferral, host->GetSafeHwnd(), nullptr, rect.left, rect.top, rect.Width(),
                                       control.Height(), flags);
      } else {
        // The visible state is noted before the move and put back if the move changed it, without
        // activating the window.
        const bool visible = host->IsWindowVisible() != FALSE;
        host->SetWindowPos(nullptr, rect.left, rect.top, rect.Width(), rect.Height(), flags);
        if ((host->IsWindowVisible() != FALSE) != visible) host->ShowWindow(visible ? SW_SHOWNA : SW_HIDE);
      }
    }
  }
  UpdateBoundingBox(canvas, 0);
}

void KcComboBoxObj::PerformDraw(KcDrawContext* dc) {
  if (dc == nullptr) return;
  if (!IsVisible()) {
    // Without this a hidden box would still be hit at its last place.
    ResetHitTestArea();
    return;
  }
  KcGraphicCanvas* canvas = GetCanvas();
  UpdateBoundingBox(canvas, 0);
  CWnd* combo = GetControlWnd();
  if (combo == nullptr || combo->GetSafeHwnd() == nullptr) {
    KcSBox screen;
    if (canvas != nullptr) canvas->Convert(get_bbox(), screen);
    dc->FillSolidRect(screen.left(), screen.top(), screen.width(), screen.height(), ::GetSysColor(COLOR_BTNFACE));
  }
  const KeDCTypesEnum kind = GetDCType(dc);
  if ((canvas != nullptr && canvas->IsPrinting()) || kind == KcDrawContext::MetafileDC ||
      kind == KcDrawContext::PrinterDC)
    Print(dc);
}

// ---------------------------------------------------------- the windows

BOOL KcComboBoxEditCtrl::PreTranslateMessage(MSG* msg) {
  if (msg != nullptr && msg->message == WM_KEYDOWN) {
    // Returning TRUE tells the message loop that the key is dealt with, so it has to be translated
    // and dispatched here for the edit to receive it. Nothing further up, such as an accelerator,
    // can then take Delete.
    if (msg->wParam == VK_DELETE) {
      ::TranslateMessage(msg);
      ::DispatchMessageA(msg);
      return TRUE;
    }
    // Zero means the key is no clipboard or undo shortcut, and it goes on to the normal handling.
    if (const UINT command = KcFormControl::ClipboardCommandOf(msg->wParam); command != 0) {
      SendMessage(command, 0, 0);
      return TRUE;
    }
  }
  return CEdit::PreTranslateMessage(msg);
}

// The edit is a child of the combo box, so the host is looked up through the parent, and filters
// and events are given the combo as their source. Without a host the edit behaves as a plain one.
LRESULT KcComboBoxEditCtrl::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  CWnd* combo = GetParent();
  auto* host = dynamic_cast<KcComboBoxHost*>(combo != nullptr ? KcFormControl::HostOf(combo) : nullptr);
  if (host != nullptr) {
    LRESULT listed = 0;
    // This must come first: while the list is open, Enter would otherwise reach the default-button
    // code below.
    if (host->GetCombo()->PassKeyToList(message, wParam, lParam, listed)) return listed;
    if (message == WM_KEYDOWN && wParam == VK_RETURN) {
      // The host's handler expects a queued message, so one is built from the arguments. It
      // answers TRUE for Enter on a closed box, and the key then raises no KeyDown event and never
      // reaches the edit.
      MSG key{m_hWnd, message, wParam, lParam, 0, {0, 0}};
      if (host->PreTranslateMessage(&key)) return 0;
    }
    if (KcFormControl::FilterMessage(combo, message, wParam, lParam)) return 0;
    // The combo box's key events come from the edit, where the keys go.
    if (message == WM_KEYDOWN || message == WM_CHAR) KcFormControl::RaiseBeforeDefault(combo, message, wParam, lParam, nullptr);
  }
  const LRESULT result = CEdit::WindowProc(message, wParam, lParam);
  // Key-up is raised once the edit has handled the message, whereas key-down and character events
  // come before the edit acts on them.
  if (host != nullptr && message == WM_KEYUP) KcFormControl::RaiseAfterDefault(combo, message, wParam);
  return result;
}

BEGIN_MESSAGE_MAP(KcComboBoxCtrl, CComboBox)
ON_CONTROL_REFLECT(CBN_SETFOCUS, OnSetFocusNotify)
ON_CONTROL_REFLECT(CBN_KILLFOCUS, OnKillFocusNotify)
ON_CONTROL_REFLECT(CBN_SELCHANGE, OnChangeNotify)
ON_CONTROL_REFLECT(CBN_EDITCHANGE, OnChangeNotify)
ON_CONTROL_REFLECT(CBN_DBLCLK, OnDblClkNotify)
ON_WM_SETCURSOR()
ON_WM_CREATE()
ON_MESSAGE(WM_PRINT, OnPrint)
END_MESSAGE_MAP()

int KcComboBoxCtrl::OnCreate(LPCREATESTRUCT lpcs) {
  if (CComboBox::OnCreate(lpcs) == -1) return -1;
  ApplyMirroredExStyle(this);
  return 0;
}

// Runs after the combo window exists, since its children are made along with it. A drop-down list
// has no edit child, so m_edit stays unattached; PassKeyToList and OnPrint read that as "no edit".
bool KcComboBoxCtrl::SubclassChildren() {
  // A window object can hold one handle at a time, so earlier attachments are undone before new
  // ones are made.
  DetachChildren();
  for (CWnd* child = GetWindow(GW_CHILD); child != nullptr; child = child->GetNextWindow(GW_HWNDNEXT)) {
    char name[64] = {};
    ::GetClassNameA(child->GetSafeHwnd(), name, sizeof name);
    if (::strncasecmp(name, "Edit", 4) == 0 && !m_edit.SubclassWindow(child->GetSafeHwnd())) return false;
    if (::strncasecmp(name, "ComboLBox", 9) == 0 && !m_list.SubclassWindow(child->GetSafeHwnd())) return false;
  }
  // The platform's drop-down list is a pop-up of the box, not a child.
  COMBOBOXINFO info{};
  info.cbSize = sizeof info;
  if (m_list.GetSafeHwnd() == nullptr && GetComboBoxInfo(&info) && info.hwndList != nullptr &&
      !m_list.SubclassWindow(info.hwndList))
    return false;
  return true;
}

// The host calls this before its control is destroyed, so that neither member stays attached to a
// window that is going away. The key flag is cleared too, as a detached list will get no key-up.
void KcComboBoxCtrl::DetachChildren() {
  if (m_edit.GetSafeHwnd() != nullptr) m_edit.UnsubclassWindow();
  if (m_list.GetSafeHwnd() != nullptr) m_list.UnsubclassWindow();
  m_keyInList = false;
}

// Enter in an open list shows the path: its key-down goes to the list and sets m_keyInList, the
// list closes, and the character and key-up still follow it there because of the flag. The key-up
// clears it. A letter typed with an edit present answers false and edits the text.
bool KcComboBoxCtrl::PassKeyToList(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result) {
  if (message != WM_KEYDOWN && message != WM_KEYUP && message != WM_CHAR) return false;
  if (m_list.GetSafeHwnd() == nullptr) return false;
  // A key belongs where it went down: the rest of one that went down in
  // the list (its character and its release) goes there even after it
  // closed the list.
  if (message == WM_KEYDOWN) m_keyInList = false;
  bool listed = m_keyInList;
  if (!listed && GetDroppedState()) {
    if (m_edit.GetSafeHwnd() == nullptr) {
      // For WM_CHAR wParam is a character, not a virtual key, and the two overlap: "&" is 0x26
      // like VK_UP, and "s" is 0x73 like VK_F4. Without this test, typing them would go to the
      // list.
      listed = true;
    } else if (message != WM_CHAR) {
      // With an edit, only the keys that move in the list or close it;
      // the rest edit the text.
      switch (wParam) {
        case VK_UP:
        case VK_DOWN:
        case VK_PRIOR:
        case VK_NEXT:
        case VK_RETURN:
        case VK_ESCAPE:
        case VK_F4: listed = true; break;
        default: break;
      }
    }
  }
  if (!listed) return false;
  // The flag changes before the message is sent, so that a reset by OnKillFocusNotify or
  // DetachChildren during the send is not overwritten.
  if (message == WM_KEYDOWN) m_keyInList = true;
  if (message == WM_KEYUP) m_keyInList = false;
  result = m_list.SendMessage(message, wParam, lParam);
  return true;
}

LRESULT KcComboBoxListCtrl::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  auto* host = dynamic_cast<KcComboBoxHost*>(KcFormControl::HostOf(m_combo));
  // The list's own handle is passed along with the combo's host, since the pop-up is not inside
  // that host. No key events are raised here, which is why keys worked by the list stay silent.
  if (host != nullptr && KcFormControl::FilterHostMessage(host, m_hWnd, message, wParam, lParam)) return 0;
  return CListBox::WindowProc(message, wParam, lParam);
}

// Messages that arrive before a host can be found get the plain combo box handling. After that the
// order matches the edit's procedure, with mouse clicks added; in a drop-down list the keys come
// here because there is no edit.
LRESULT KcComboBoxCtrl::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  auto* host = dynamic_cast<KcComboBoxHost*>(KcFormControl::HostOf(this));
  if (host == nullptr) return CComboBox::WindowProc(message, wParam, lParam);
  LRESULT listed = 0;
  if (PassKeyToList(message, wParam, lParam, listed)) return listed;
  if (message == WM_KEYDOWN && wParam == VK_RETURN) {
    MSG key{m_hWnd, message, wParam, lParam, 0, {0, 0}};
    if (host->PreTranslateMessage(&key)) return 0;
  }
  if (KcFormControl::FilterMessage(this, message, wParam, lParam)) return 0;
  const bool press = message == WM_LBUTTONDOWN || message == WM_RBUTTONDOWN || message == WM_MBUTTONDOWN;
  const bool release = message == WM_LBUTTONUP || message == WM_RBUTTONUP || message == WM_MBUTTONUP;
  if (press) m_pressed = true;
  if (message == WM_KEYDOWN || message == WM_CHAR) KcFormControl::RaiseBeforeDefault(this, message, wParam, lParam, nullptr);
  const LRESULT result = CComboBox::WindowProc(message, wParam, lParam);
  if (message == WM_KEYUP) KcFormControl::RaiseAfterDefault(this, message, wParam);
  // A release counts as a click if a press was seen here first and the focus was not lost in
  // between. The flag is cleared before the event, so a handler that lets messages run cannot
  // cause a second click from the same press. The button is reported as 1 for left, 2 for right
  // and 4 for middle.
  if (release && m_pressed) {
    m_pressed = false;
    host->GenerateClickEvent(KcFormControl::ClickDispId,
                             message == WM_LBUTTONUP ? 1 : message == WM_RBUTTONUP ? 2 : 4);
  }
  return result;
}

void KcComboBoxCtrl::OnSetFocusNotify() {
  if (KcControlHostWnd* host = KcFormControl::HostOf(this))
    host->GenerateEvent(CustomEvent, KcFormControl::GotFocusDispId, nullptr);
}

void KcComboBoxCtrl::OnKillFocusNotify() {
  // Losing the focus abandons a half-finished click or list key, whose release may go to another
  // window. Both flags are reset before the event runs.
  m_pressed = false;
  m_keyInList = false;
  if (KcControlHostWnd* host = KcFormControl::HostOf(this))
    host->GenerateEvent(CustomEvent, KcFormControl::LostFocusDispId, nullptr);
}

void KcComboBoxCtrl::OnChangeNotify() {
  KcControlHostWnd* host = KcFormControl::HostOf(this);
  const HWND focus = ::GetFocus();
  // The focus on the box or on its edit marks a change as the user's; notifications that arrive
  // with the focus elsewhere raise nothing.
  if (host == nullptr || (focus != m_hWnd && !::IsChild(m_hWnd, focus))) return;
  // The Change event goes out before the property notification for Value.
  host->GenerateEvent(CustomEvent, KcComboBoxObj::ChangeDispId, nullptr);
  host->OnChildPropertyChange(KcComboBoxObj::ValueDispId);
}

void KcComboBoxCtrl::OnDblClkNotify() {
  if (KcControlHostWnd* host = KcFormControl::HostOf(this)) host->GenerateDblClickEvent(KcFormControl::DblClickDispId);
}

BOOL KcComboBoxCtrl::OnSetCursor(CWnd* window, UINT, UINT) {
  // These are shared system cursors, loaded once and not to be destroyed.
  static HCURSOR arrow = ::LoadCursor(nullptr, IDC_ARROW);
  static HCURSOR beam = ::LoadCursor(nullptr, IDC_IBEAM);
  char name[8] = {};
  // A longer class name is cut to 7 characters, which is enough for comparing the first 4.
  if (window != nullptr) ::GetClassNameA(window->GetSafeHwnd(), name, sizeof name);
  ::SetCursor(IsWindowEnabled() && ::strncasecmp(name, "edit", 4) == 0 ? beam : arrow);
  return TRUE;
}

// Suppose the options Red, Green, Blue are sorted and the value list is r, g. Choosing Red, now
// the last item, gives item data 0 and so "r"; choosing Blue gives 2, past the end of the values,
// and so the option text "Blue".
void KcComboBoxCtrl::GetSelectedValue(int k, CString& text) const {
  auto* host = dynamic_cast<KcComboBoxHost*>(KcFormControl::HostOf(const_cast<KcComboBoxCtrl*>(this)));
  KcComboBoxObj* combo = host != nullptr ? host->GetComboBoxObj() : nullptr;
  text.Empty();
  CString optionText;
  CStringArray options, values;
  if (combo != nullptr) combo->GetOptionList(optionText);
  // Without options there is nothing to map, so the window text is the answer for every k.
  if (combo == nullptr || !KcOptionListObj::SplitOptionLines(optionText, options)) {
    GetWindowText(text);
    return;
  }
  KcOptionListObj::SplitOptionLines(combo->GetValueListAt(k), values);
  INT_PTR n = -1;
  const int selected = GetCurSel();
  if (selected != CB_ERR) {
    // The item data is the option's index in the unsorted list; the item's position would pick the
    // wrong value in a sorted box.
    n = static_cast<INT_PTR>(GetItemData(selected));
  } else {
    GetWindowText(text);
    for (INT_PTR i = 0; i < options.GetSize() && n < 0; ++i)
      if (options[i].CompareNoCase(text) == 0) n = i;
    // Typed text that matches no option is returned as typed.
    if (n < 0) return;
  }
  if (n < values.GetSize())
    text = values[n];
  else if (n < options.GetSize())
    text = options[n];
}

LRESULT KcComboBoxCtrl::OnPrint(WPARAM wParam, LPARAM lParam) {
  CDC* dc = PrintDCFromMessage(wParam, lParam);
  if (dc == nullptr) return 1;
  auto* host = dynamic_cast<KcComboBoxHost*>(KcFormControl::HostOf(this));
  KcComboBoxObj* combo = host != nullptr ? host->GetComboBoxObj() : nullptr;
  const CPoint offset = KcFormControl::GetPrintOffset(combo, this, dc);
  // Moving the window origin by a negative offset shifts the drawing by the positive one. The
  // former origin is kept and set again at the end, which also undoes the shift made for the edit.
  const CPoint origin = dc->OffsetWindowOrg(-offset.x, -offset.y);
  if (dc->IsPrinting() && (GetStyle() & 0x3) != CBS_DROPDOWNLIST && m_edit.GetSafeHwnd() != nullptr) {
    PrintFrame(dc);
  } else {
    DefWindowProc(WM_PRINTCLIENT, reinterpret_cast<WPARAM>(dc->GetSafeHdc()), PRF_CLIENT);
    // The edit child draws its text over the field.
    if (m_edit.GetSafeHwnd() != nullptr) {
      CRect edit;
      m_edit.GetWindowRect(&edit);
      ScreenToClient(&edit);
      // The edit draws from its own 0,0, so the origin moves to its place in the box: an edit at
      // 3,3 needs an origin shifted by -3,-3.
      dc->OffsetWindowOrg(-edit.left, -edit.top);
      m_edit.SendMessage(WM_PRINTCLIENT, reinterpret_cast<WPARAM>(dc->GetSafeHdc()), PRF_CLIENT);
    }
  }
  dc->SetWindowOrg(origin);
  return 1;
}

void KcComboBoxCtrl::PrintFrame(CDC* dc) {
  CRect edit, window;
  m_edit.GetClientRect(&edit);
  GetWindowRect(&window);
  // The edit's client rectangle starts at 0, so the right side comes to the full window width: 80
  // + 100 - 80 = 100. The extra 4 in height leaves 2 pixels above and below for the sunken edge,
  // so an edit 16 high gets a frame of 20.
  RECT frame{edit.left, edit.top, edit.right + window.Width() - edit.Width(), edit.bottom + 4};
  ::DrawEdge(dc->GetSafeHdc(), &frame, EDGE_SUNKEN, BF_RECT);
  if ((GetStyle() & 0x3) == CBS_DROPDOWN) {
    // With an edit 80 wide in a window of 100, the button spans 82 to 98, just inside the frame's
    // edge.
    RECT button{edit.Width() + 2, frame.top + 2, frame.right - 2, frame.bottom - 2};
    ::DrawFrameControl(dc->GetSafeHdc(), &button, DFC_SCROLL, DFCS_SCROLLDOWN);
  }
  // The list of a simple combo box is a pop-up here, never printed.
  dc->OffsetWindowOrg(-2, -2);
  m_edit.SendMessage(WM_PRINTCLIENT, reinterpret_cast<WPARAM>(dc->GetSafeHdc()), PRF_OWNED);
  dc->OffsetWindowOrg(2, 2);
}

// -------------------------------------------------------------- the host

BEGIN_MESSAGE_MAP(KcComboBoxHost, KcOptionListHost)
ON_WM_CREATE()
ON_WM_CTLCOLOR()
ON_WM_SIZE()
END_MESSAGE_MAP()

void KcComboBoxHost::OnSize(UINT nType, int cx, int cy) {
  KcComboBoxObj* combo = GetComboBoxObj();
  if (combo == nullptr || combo->GetStyle() != KcComboBoxObj::DropDown || m_combo.GetSafeHwnd() == nullptr) {
    KcOptionListHost::OnSize(nType, cx, cy);
    return;
  }
  // The basic handler is called instead of the option list's, whose sizing would not keep the
  // combo's own height.
  CWnd::OnSize(nType, cx, cy);
  CRect control;
  m_combo.GetWindowRect(&control);
  m_combo.SetWindowPos(nullptr, 0, 0, cx, control.Height(), SWP_NOZORDER | SWP_NOACTIVATE);
  combo->OnControlResize();
}

DWORD KcComboBoxHost::GetComboStyle() const {
  KcComboBoxObj* combo = GetComboBoxObj();
  if (combo == nullptr) return 0x56300441;
  // The low two bits carry the type, so style 3 ends in 0x443. Without an object the value above
  // has type 1, a simple box.
  DWORD style = 0x56300440 | static_cast<DWORD>(combo->GetStyle());
  if (combo->GetSort()) style |= CBS_SORT;
  return style;
}

bool KcComboBoxHost::MakeControl(DWORD style) {
  CRect client;
  GetClientRect(&client);
  if (!m_combo.Create(style, client, this, kControlId)) return false;
  // The edit and list exist only once Create has succeeded.
  m_combo.SubclassChildren();
  return true;
}

HBRUSH KcComboBoxHost::OnCtlColor(CDC* dc, CWnd* window, UINT kind) {
  const HBRUSH brush = KcControlHostWnd::OnCtlColor(dc, window, kind);
  // The colour is set after the base call so that the object's font colour is the one that holds.
  if (KcComboBoxObj* combo = GetComboBoxObj()) dc->SetTextColor(combo->GetFontObj()->GetColor());
  return brush;
}

// Refilling comes before selecting, because resetting the content also drops the selection. A
// changed value alone just selects again and leaves the items in place.
bool KcComboBoxHost::UpdateComboBox() {
  bool optionsChanged = false, valueChanged = false;
  if (!BeginUpdate(optionsChanged, valueChanged)) return false;
  if (optionsChanged) FillOptions({CB_RESETCONTENT, CB_ADDSTRING, CB_SETITEMDATA, CB_ERR});
  if (optionsChanged || valueChanged) SelectByValue();
  KcComboBoxObj* combo = GetComboBoxObj();
  m_combo.EnableWindow(combo->IsEnabled() ? TRUE : FALSE);
  CRect control, host;
  m_combo.GetWindowRect(&control);
  GetWindowRect(&host);
  // The combo settles its own height, so the host is fitted to it; the zero position is ignored
  // because of SWP_NOMOVE.
  if (control.Height() != host.Height())
    SetWindowPos(nullptr, 0, 0, host.Width(), control.Height(), SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
  return true;
}

// With values r, g, b a Value of "g" gives n = 1, and the item whose data is 1 is then selected
// wherever sorting put it. Only the first value list takes part, and the first of equal entries
// wins.
void KcComboBoxHost::SelectByValue() {
  KcComboBoxObj* combo = GetComboBoxObj();
  CString wanted, optionText;
  combo->GetValue(wanted);
  combo->GetOptionList(optionText);
  CStringArray values, options;
  INT_PTR n = -1;
  if (KcOptionListObj::SplitOptionLines(combo->GetValueListAt(0), values) &&
      KcOptionListObj::SplitOptionLines(optionText, options)) {
    // A value beyond the last option has no item to select, so the shorter list sets the limit.
    for (INT_PTR i = 0; i < values.GetSize() && i < options.GetSize(); ++i) {
      // This comparison respects case, unlike the search by option text below.
      if (values[i] == wanted) {
        n = i;
        break;
      }
    }
  }
  if (n < 0) {
    // When no item has the text the search answers -1, and selecting -1 clears the selection.
    m_combo.SetCurSel(m_combo.FindStringExact(-1, wanted));
    return;
  }
  for (int item = 0; item < m_combo.GetCount(); ++item) {
    if (static_cast<INT_PTR>(m_combo.GetItemData(item)) == n) {
      m_combo.SetCurSel(item);
      return;
    }
  }
}

// Enter is used up on a closed box even when the canvas has no default button, as the result of
// the click is not looked at. The window procedures of the edit and the combo also call this
// directly, so it must not rely on the message having come from the queue.
BOOL KcComboBoxHost::PreTranslateMessage(MSG* msg) {
  if (msg != nullptr && msg->message == WM_KEYDOWN && msg->wParam == VK_RETURN &&
      (m_combo.GetSafeHwnd() == nullptr || !m_combo.GetDroppedState())) {
    KcFormControl::ClickFirstDefaultButton(GetParent());
    return TRUE;
  }
  return KcOptionListHost::PreTranslateMessage(msg);
}
