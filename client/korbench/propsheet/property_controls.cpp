/*
 * Implements the controls that edit one property value in place: a drop-down of legal values, and
 * a strip with a "..." button that opens a file dialog, an option list or a 3D control's own
 * pages. RouteControlNotify turns edit and combo notices into the common focus and change calls.
 * The button base tracks the mouse and runs OnButton on release; the inner edit variant puts an
 * edit beside the button and passes text messages on to it. Around a dialog the focus notices are
 * switched off and then put back to their earlier state, so that losing the focus does not end the
 * editing.
 */
#include "client/korbench/propsheet/property_controls.h"

#include <algorithm>

#include "axl/components/binary_string.h"
#include "client/korbench/props/property_bag.h"
#include "client/korbench/props/property_value.h"
#include "client/korbench/props/property_value_text.h"
#include "client/korbench/propsheet/control_transfers.h"
#include "client/korbench/shell/korbench_app.h"
#include "dockui/option_list_dlg.h"
#include "gpk/props/enum_field.h"
#include "gpk/props/enum_value.h"
#include "gpk/props/property_info.h"
#include "kit3d/kit3d_interfaces.h"
#include "platform/afx/dialogs/file_dialog.h"
#include "platform/afx/window_dcs.h"
#include "platform/ole/com.h"
#include "resources/korbenchres/resource.h"
#include "resources/sharedres/resource.h"

// One switch can serve both kinds of window because their codes do not overlap: the edit codes
// used here are 0x100 and above, the combo codes lie between 1 and 5. False tells the caller to
// pass the notice on to its base class.
bool RouteControlNotify(KcPropertyValueEditorCtrl* control, UINT code) {
  if (control == nullptr) return false;
  switch (code) {
    case EN_SETFOCUS:
    case CBN_SETFOCUS:
      control->OnControlSetFocus();
      return true;
    case EN_KILLFOCUS:
    case CBN_KILLFOCUS:
      control->OnControlKillFocus();
      return true;
    case EN_CHANGE:
    case CBN_SELCHANGE:
    case CBN_EDITCHANGE:
      control->OnControlChange();
      return true;
    default:
      return false;
  }
}

// ------------------------------------------------------------------ edit

IMPLEMENT_DYNAMIC(KcPropertyEditCtrl, KcPropertyEditWnd)

BOOL KcPropertyEditCtrl::OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult) {
  return KcPropertyEditWnd::OnChildNotify(message, wParam, lParam, pResult);
}

// ----------------------------------------------------------- enumeration

IMPLEMENT_DYNAMIC(KcPropertyEnumCtrl, KcComboBoxList)
IMPLEMENT_DYNAMIC(KcPropertyColorCtrl, KcComboBoxColor)
IMPLEMENT_DYNAMIC(KcPropertyDateCtrl, KcComboBoxCalendar)

std::unique_ptr<KcSFEnum> KcPropertyEnumCtrl::BuildEnumFieldForInfo(const KcPropertyInfo* info) {
  auto field = std::make_unique<KcSFEnum>();
  if (!FillLegalValues(field.get(), info)) return nullptr;
  return field;
}

bool KcPropertyEnumCtrl::Load(KcPropertyBag* object, KcPropertyInfo* info) {
  std::unique_ptr<KcSFEnum> field = BuildEnumFieldForInfo(info);
  // Both early returns come before the list is touched, so a description without legal values
  // leaves the old rows alone.
  if (field == nullptr) return false;
  KcDropDownList* list = GetDropDownList();
  if (list == nullptr) return false;
  list->SetRedraw(FALSE);
  list->ResetContent();
  int count = 0;
  if (const KcEnumValueDLP* values = field->GetLegalValues())
    for (POSITION position = values->GetHeadPosition(); position != nullptr;) {
      const KcEnumValue* value = values->GetNext(position);
      CString name;
      // Values without a name get no row, so a row's index need not be the value's place among the
      // legal values; the value itself is kept in the item data.
      if (!value->GetName(name)) continue;
      const int index = list->AddString(name);
      if (index >= 0) list->SetItemData(index, static_cast<DWORD_PTR>(value->GetValue()));
      ++count;
    }
  // The drop-down is as tall as its rows up to kMaxRows; beyond that the rest is reached by
  // scrolling.
  list->SetRowCount(std::min(count, kMaxRows));
  list->SetRedraw(TRUE);
  Invalidate();
  return KcPropertyValueEditorCtrl::Load(object, info);
}

// ---------------------------------------------------------------- button

IMPLEMENT_DYNAMIC(KcPropertyButtonCtrl, CWnd)

BEGIN_MESSAGE_MAP(KcPropertyButtonCtrl, CWnd)
ON_WM_SIZE()
ON_WM_PAINT()
ON_WM_ERASEBKGND()
ON_WM_LBUTTONDOWN()
ON_WM_MOUSEMOVE()
ON_WM_LBUTTONUP()
ON_WM_CAPTURECHANGED()
END_MESSAGE_MAP()

bool KcPropertyButtonCtrl::CreateCtrl(CWnd* parent, UINT id, DWORD style) {
  return CWnd::Create(nullptr, "", style, CRect(0, 0, 0, 0), parent, id) != FALSE;
}

void KcPropertyButtonCtrl::OnSize(UINT nType, int cx, int cy) {
  CWnd::OnSize(nType, cx, cy);
  // The button is a square as wide as the control is high, at the right end: 120 by 18 puts it
  // from x 102 to 120. In a control narrower than its height the left edge stops at 0.
  m_button.SetRect(std::max(0, cx - cy), 0, cx, cy);
  LayoutInner(cx, cy);
  Invalidate();
}

// Claims the background as erased, because OnPaint fills the strip left of the button and draws
// the button itself; erasing first would only flicker.
BOOL KcPropertyButtonCtrl::OnEraseBkgnd(CDC*) { return TRUE; }

void KcPropertyButtonCtrl::OnPaint() {
  CPaintDC dc(this);
  CRect client;
  GetClientRect(&client);
  CRect blank = client;
  blank.right = m_button.left;
  if (CEdit* inner = GetEditWindow(); inner != nullptr && inner->GetSafeHwnd() != nullptr) {
    CRect edit;
    inner->GetWindowRect(&edit);
    ScreenToClient(&edit);
    // The inner edit paints itself, so its rectangle is cut out before the fill, which would
    // otherwise cover its text.
    dc.ExcludeClipRect(&edit);
  }
  dc.FillSolidRect(&blank, ::GetSysColor(COLOR_WINDOW));
  CRect button = m_button;
  UINT state = DFCS_BUTTONPUSH;
  if (m_pressed) state |= DFCS_PUSHED;
  if (!IsWindowEnabled()) state |= DFCS_INACTIVE;
  ::DrawFrameControl(dc.GetSafeHdc(), &button, DFC_BUTTON, state);
  // "..." centred, the dots one pixel closer than the font sets them.
  CFont* font = GetFont();
  CFont* before = font != nullptr ? dc.SelectObject(font) : nullptr;
  const CSize dot = dc.GetTextExtent(".");
  const int spacing = dc.SetTextCharacterExtra(-1);
  // Centres three dots by their plain width: a button 18 wide and dots of 3 give (18 - 9) / 2 = 4
  // pixels from the left edge. When they do not fit, the next line starts them 2 pixels in.
  int x = m_button.left + (m_button.Width() - 3 * dot.cx) / 2;
  if (x <= m_button.left) x = m_button.left + 2;
  int y = m_button.top + (m_button.Height() - dot.cy) / 2;
  if (m_pressed) {
    ++x;
    ++y;
  }
  dc.SetBkMode(TRANSPARENT);
  dc.SetTextColor(::GetSysColor(IsWindowEnabled() ? COLOR_BTNTEXT : COLOR_GRAYTEXT));
  dc.TextOut(x, y, "...");
  dc.SetTextCharacterExtra(spacing);
  if (before != nullptr) dc.SelectObject(before);
}

void KcPropertyButtonCtrl::OnLButtonDown(UINT nFlags, CPoint point) {
  // Moving the focus to the button must not end the editing.
  m_notifyBefore = SetNotify(false);
  // Tracking starts wherever the press lands, while m_pressed tells whether the mouse is over the
  // button now. OnLButtonUp or OnCaptureChanged ends the tracking and restores the notices from
  // m_notifyBefore.
  m_pressed = m_button.PtInRect(point) != FALSE;
  m_tracking = true;
  InvalidateRect(&m_button);
  SetCapture();
  CWnd::OnLButtonDown(nFlags, point);
}

void KcPropertyButtonCtrl::OnMouseMove(UINT nFlags, CPoint point) {
  if (m_tracking && GetCapture() == this) {
    const bool on = m_button.PtInRect(point) != FALSE;
    // Repaints only when the mouse crosses the button's edge, not on every move.
    if (on != m_pressed) {
      m_pressed = on;
      InvalidateRect(&m_button);
    }
  }
  CWnd::OnMouseMove(nFlags, point);
}

void KcPropertyButtonCtrl::OnLButtonUp(UINT nFlags, CPoint point) {
  // Decided before the flags are cleared; releasing the mouse off the button cancels the press.
  const bool run = m_tracking && m_pressed;
  // Cleared before the capture is released, because ReleaseCapture sends WM_CAPTURECHANGED at
  // once. With m_tracking still set, OnCaptureChanged would switch the notices back on before
  // OnButton has run its dialog.
  m_tracking = false;
  m_pressed = false;
  if (GetCapture() == this) ::ReleaseCapture();
  InvalidateRect(&m_button);
  if (run) OnButton();
  SetNotify(m_notifyBefore);
  CWnd::OnLButtonUp(nFlags, point);
}

void KcPropertyButtonCtrl::OnCaptureChanged(CWnd* pWnd) {
  // Reached with tracking still on when something else takes the capture in mid-press: the press
  // is dropped without running OnButton.
  if (m_tracking && pWnd != this) {
    m_tracking = false;
    m_pressed = false;
    SetNotify(m_notifyBefore);
    InvalidateRect(&m_button);
  }
  CWnd::OnCaptureChanged(pWnd);
}

// ------------------------------------------------------------ inner edit

IMPLEMENT_DYNAMIC(KcPropertyInnerEditCtrl, KcPropertyButtonCtrl)

BEGIN_MESSAGE_MAP(KcPropertyInnerEditCtrl, KcPropertyButtonCtrl)
ON_WM_CREATE()
ON_WM_SETFOCUS()
ON_MESSAGE(WM_SETTEXT, OnSetText)
ON_MESSAGE(WM_GETTEXT, OnGetText)
ON_MESSAGE(WM_GETTEXTLENGTH, OnGetTextLength)
ON_MESSAGE(WM_SETFONT, OnSetFont)
END_MESSAGE_MAP()

KcPropertyInnerEditCtrl::KcPropertyInnerEditCtrl(KcPropertyValueEditor* editor)
    : KcPropertyButtonCtrl(editor), m_inner(std::make_unique<KcPropertyEditCtrl>(editor)) {}

KcPropertyInnerEditCtrl::~KcPropertyInnerEditCtrl() {
  // Members are destroyed before the base class, so the inner window has to go here, while its
  // object is still whole, and not later with its parent window.
  if (m_inner->GetSafeHwnd() != nullptr) m_inner->DestroyWindow();
}

CEdit* KcPropertyInnerEditCtrl::GetEditWindow() { return m_inner->GetSafeHwnd() != nullptr ? m_inner.get() : nullptr; }

int KcPropertyInnerEditCtrl::OnCreate(LPCREATESTRUCT lpCreateStruct) {
  if (KcPropertyButtonCtrl::OnCreate(lpCreateStruct) == -1) return -1;
  // Answering -1 makes the creation of the whole control fail, so a control that was created has
  // its inner edit.
  return m_inner->CreateEditWnd(this, 256, WS_CHILD | WS_VISIBLE | ES_AUTOHSCROLL, 0) ? 0 : -1;
}

void KcPropertyInnerEditCtrl::LayoutInner(int cx, int cy) {
  // Leaves one pixel above the edit and one before the button: a control of 120 by 18 gives an
  // edit of 101 by 17 at y 1. The lower bound of 0 keeps sizes from going negative in a tiny
  // control.
  if (m_inner->GetSafeHwnd() != nullptr) m_inner->MoveWindow(0, 1, std::max(0, cx - cy - 1), std::max(0, cy - 1));
}

BOOL KcPropertyInnerEditCtrl::OnCommand(WPARAM wParam, LPARAM lParam) {
  // The inner edit's notifications are the control's own.
  if (m_inner->GetSafeHwnd() != nullptr && reinterpret_cast<HWND>(lParam) == m_inner->GetSafeHwnd() &&
      RouteControlNotify(this, HIWORD(wParam)))
    return TRUE;
  return KcPropertyButtonCtrl::OnCommand(wParam, lParam);
}

void KcPropertyInnerEditCtrl::OnSetFocus(CWnd*) {
  if (m_inner->GetSafeHwnd() != nullptr) m_inner->SetFocus();
  Invalidate();
}

LRESULT KcPropertyInnerEditCtrl::OnSetText(WPARAM wParam, LPARAM lParam) {
  // This and the two handlers below make the control's window text that of the inner edit, so
  // callers can set and read it without knowing about the edit. Until the inner window exists, the
  // default handling answers.
  return m_inner->GetSafeHwnd() != nullptr ? m_inner->SendMessage(WM_SETTEXT, wParam, lParam) : Default();
}

LRESULT KcPropertyInnerEditCtrl::OnGetText(WPARAM wParam, LPARAM lParam) {
  return m_inner->GetSafeHwnd() != nullptr ? m_inner->SendMessage(WM_GETTEXT, wParam, lParam) : Default();
}

LRESULT KcPropertyInnerEditCtrl::OnGetTextLength(WPARAM wParam, LPARAM lParam) {
  return m_inner->GetSafeHwnd() != nullptr ? m_inner->SendMessage(WM_GETTEXTLENGTH, wParam, lParam) : Default();
}

LRESULT KcPropertyInnerEditCtrl::OnSetFont(WPARAM wParam, LPARAM lParam) {
  if (m_inner->GetSafeHwnd() != nullptr) m_inner->SendMessage(WM_SETFONT, wParam, lParam);
  return Default();
}

void KcPropertyInnerEditCtrl::ReplaceAll(const CString& text) {
  // Replacing the selected whole, with TRUE for undo, lets the user take the change back, which
  // setting the window text would not.
  m_inner->SetSel(0, -1);
  m_inner->ReplaceSel(text, TRUE);
  m_inner->SetFocus();
}

// ------------------------------------------------------------------ path

IMPLEMENT_DYNAMIC(KcPropertyPathCtrl, KcPropertyInnerEditCtrl)

bool KcPropertyPathCtrl::Browse() {
  m_inner->SetSel(0, -1);
  SaveSelection();
  const KcFilterSelector selector(GetObject(), GetInfo());
  const CString filter = selector.GetFilter();
  CFileDialog dialog(TRUE, "*.*", nullptr, OFN_EXPLORER | OFN_FILEMUSTEXIST, filter, this);
  const CString title = LoadStudioString(IDS_SELECT_A_FILE);
  // The dialog structure keeps only the pointer, so `title` has to live until DoModal has
  // returned.
  dialog.m_ofn.lpstrTitle = title;
  const bool notify = SetNotify(false);
  // The path counts as chosen only if ApplyDependentEdits accepts it as well; a refusal is handled
  // like a cancel and leaves the text as it was.
  const bool chosen = dialog.DoModal() == IDOK && ApplyDependentEdits(dialog.GetPathName());
  SetNotify(notify);
  if (chosen) {
    const CString path = dialog.GetPathName();
    ReplaceAll(path);
    m_inner->SetSel(0, path.GetLength());
    return true;
  }
  m_inner->SetFocus();
  m_inner->SetSel(0, -1);
  return false;
}

// ----------------------------------------------------------- string list

IMPLEMENT_DYNAMIC(KcPropertyMultiStringCtrl, KcPropertyInnerEditCtrl)

bool KcPropertyMultiStringCtrl::EditList() {
  // The selection is saved before the dialog takes the focus, so that a cancel can put it back as
  // the user left it.
  SaveSelection();
  KcOptionListDlg dialog(this);
  dialog.m_options = GetText();
  const bool notify = SetNotify(false);
  const bool accepted = dialog.DoModal() == IDOK;
  SetNotify(notify);
  if (accepted) {
    ReplaceAll(dialog.m_options);
    return true;
  }
  m_inner->SetFocus();
  RestoreSelection();
  return false;
}

// ---------------------------------------------------------------- custom

IMPLEMENT_DYNAMIC(KcPropertyCustomCtrl, KcPropertyButtonCtrl)

void KcPropertyCustomCtrl::OnButton() {
  if (GetInfo() != nullptr && GetInfo()->IsAboutData())
    ShowAboutBox();
  else
    OpenPropertyPages();
}

namespace {

// COM for the calls of one action, undone at its end.
class ComScope {
 public:
  // S_FALSE, for a thread that already has COM, also counts as success and needs its own
  // CoUninitialize. A failure, such as a different threading model, must not be undone, hence the
  // flag.
  ComScope() : m_ok(SUCCEEDED(CoInitialize(nullptr))) {}
  // A copy would call CoUninitialize a second time for one CoInitialize.
  ComScope(const ComScope&) = delete;
  ComScope& operator=(const ComScope&) = delete;
  ~ComScope() {
    if (m_ok) CoUninitialize();
  }
  bool Ok() const { return m_ok; }

 private:
  bool m_ok;
};

// The kit's control for the node class, asked for IDispatch; null when the
// class is no 3D control or the control cannot be made.
IDispatch* CreateKit3DControl(UINT nodeClass, CString& caption) {
  CLSID clsid{};
  if (!Kit3DControlOfClass(nodeClass, clsid, caption)) return nullptr;
  IDispatch* control = nullptr;
  if (FAILED(CoCreateInstance(clsid, nullptr, CLSCTX_INPROC_SERVER, IID_IDispatch, reinterpret_cast<void**>(&control))))
    return nullptr;
  return control;
}

// The copies for the node class, each way.
using Transfer = bool (*)(KcPropertyValueEditorCtrl*, IDispatch*, KcPropertyBag*);
// Classes without a pair of their own use the chart copies. ControlToNode has to choose by the
// same numbers, or a node would be read back by a different copy than the one that filled the
// control.
Transfer NodeToControl(UINT nodeClass) {
  if (nodeClass == 322) return &CopyNodeToLegendControl;
  if (nodeClass == 320) return &CopyNodeToTextControl;
  if (nodeClass == 321) return &CopyNodeToClockControl;
  return &CopyNodeToChartControl;
}
Transfer ControlToNode(UINT nodeClass) {
  if (nodeClass == 322) return &CopyLegendControlToNode;
  if (nodeClass == 320) return &CopyTextControlToNode;
  if (nodeClass == 321) return &CopyClockControlToNode;
  return &CopyChartControlToNode;
}

}  // namespace

bool KcPropertyCustomCtrl::ShowAboutBox() {
  KcPropertyBag* object = GetObject();
  if (object == nullptr) return false;
  // Declared before the control is made, so COM is closed only after the control's release.
  const ComScope com;
  if (!com.Ok()) return false;
  CString caption;
  IDispatch* control = CreateKit3DControl(object->GetDefaultNameId(), caption);
  if (control == nullptr) return false;
  DISPPARAMS none = {nullptr, nullptr, 0, 0};
  // The result is not looked at: true from this method means that the control could be made, not
  // that a box appeared.
  control->Invoke(kDispAboutBox, IID_NULL, 0, DISPATCH_METHOD, &none, nullptr, nullptr, nullptr);
  control->Release();
  return true;
}

bool KcPropertyCustomCtrl::OpenPropertyPages() {
  // The node, its description and its state stay ours while the stores'
  // hints rebuild the sheet.
  KcPropertyBag* node = GetObject();
  KcPropertyInfo* info = GetInfo();
  KcField* field = info != nullptr ? info->GetDefaultValue() : nullptr;
  if (node == nullptr || field == nullptr || field->GetFieldType() != SFString) return false;
  const UINT nodeClass = node->GetDefaultNameId();
  // Classes outside 300 to 322 leave here, before COM is started; 299 and 323 are both refused.
  if (nodeClass < 300 || nodeClass > 322) return false;
  const ComScope com;
  if (!com.Ok()) return false;
  CString caption;
  IDispatch* control = CreateKit3DControl(nodeClass, caption);
  if (control == nullptr) return false;
  // Taken after the last early return, so the two releases at the end are reached on each path
  // from here on.
  node->AddRef();
  info->AddRef();
  CString state;
  field->GetValue(state);
  // An empty state leaves the new control with its defaults; a state that cannot be loaded ends
  // the action without showing the pages.
  bool accepted = state.IsEmpty() || DataToDispatch(state, control);
  // What the pages showed: the frame closes the same way on OK and
  // Cancel, so only a state they changed counts as accepted changes.
  CString shown;
  if (accepted) {
    // The node's properties go in after the stored state, so they win over it. That can make the
    // control differ from `state` before the user has touched anything, which is why `shown` is
    // taken next.
    NodeToControl(nodeClass)(this, control, node);
    accepted = DispatchToData(control, shown) && DoDispatchProperties(control, caption);
  }
  CString changed;
  if (accepted) accepted = DispatchToData(control, changed);
  // Equal to either state means nothing to store. If the node copy turned state S into T and the
  // pages leave T, `changed` differs from `state` but equals `shown`, and the node is not written.
  const bool same = accepted && ((!state.IsEmpty() && !changed.IsEmpty() && AreBinaryStringsEqual(state, changed)) ||
                                 AreBinaryStringsEqual(shown, changed));
  if (accepted && !same) ControlToNode(nodeClass)(this, control, node);
  control->Release();
  if (accepted && !same) {
    // The new state is stored as this control's own edit.
    field->SetValue(changed);
    // Copying to the node may have given this control another description, so the new state goes
    // into its field too; Apply reads the field of the current one.
    if (GetInfo() != nullptr && GetInfo() != info && GetInfo()->GetDefaultValue() != nullptr)
      GetInfo()->GetDefaultValue()->SetValue(changed);
    m_pushing = true;
    // The editor's Apply is used only while this control is still its current one; otherwise the
    // control stores the value itself.
    if (m_editor->GetCurrentControl() == this)
      m_editor->Apply();
    else
      Apply();
    m_pushing = false;
  }
  info->Release();
  node->Release();
  // Closing the pages without a change also answers true; false means that a step failed.
  return accepted;
}

bool KcPropertyCustomCtrl::Apply() {
  KcPropertyInfo* info = GetInfo();
  KcField* field = info != nullptr ? info->GetDefaultValue() : nullptr;
  // The value comes from the description's string field, not from window text, so
  // OpenPropertyPages has to fill that field before it calls this.
  if (m_editor->GetDocument() == nullptr || field == nullptr || field->GetFieldType() != SFString) return false;
  CString state;
  field->GetValue(state);
  const KcStringPropValue value(state);
  const bool stored = StoreValue(GetObject(), info, &value, state);
  if (!stored) OnStoreFailed();
  return stored;
}

// ---------------------------------------------------------------- filter

KcFilterSelector::KcFilterSelector(KcPropertyBag* object, KcPropertyInfo* info) : m_object(object), m_info(info) {
  // Holds its own references, because Browse keeps the selector alive across a modal dialog,
  // during which the control's object and description might be let go.
  if (m_object != nullptr) m_object->AddRef();
  if (m_info != nullptr) m_info->AddRef();
}

KcFilterSelector::~KcFilterSelector() {
  if (m_object != nullptr) m_object->Release();
  if (m_info != nullptr) m_info->Release();
}

UINT KcFilterSelector::GetFilterId() const {
  if (m_object != nullptr && m_info != nullptr) {
    // The choice needs both the object's kind and the property's id: kind 18106 with id 9 gives
    // the picture filter, with id 12 all files. For other kinds id 108 counts only together with
    // the name "ImageSource". A missing object or description falls through to all files.
    const UINT kind = m_object->GetDefaultNameId();
    const LONG id = m_info->GetDispId();
    if ((kind == 18078 && id == 5) || (kind == 18106 && id >= 8 && id <= 11) ||
        (kind != 18078 && kind != 18106 && id == 108 && m_info->GetName() == "ImageSource"))
      return IDS_PICTURE_FILE_FILTER;
    if (kind == 18102 && id == 0) return IDS_MOVIE_FILE_FILTER;
    if (kind == 18100 && id == 0) return IDS_DOCUMENT_FILE_FILTER;
    if (kind == 18172 && id == 1) return IDS_ANIMATED_GIF_FILTER;
  }
  return IDS_ALL_FILES_FILTER;
}

CString KcFilterSelector::GetFilter() const { return LoadStudioString(GetFilterId()); }
