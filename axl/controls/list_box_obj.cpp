/*
 * Builds a list box from an object holding the properties, a host window applying them to a native
 * list, and a list window turning input into scene events. Properties flow down: once complete,
 * changed options are refilled first and the items matching the value selected after. Selections
 * flow up: a change in the focused list fires Change and reports Value, and the chosen lines are
 * read back from the live window. Item data ties an item to its option line, since a sorted list
 * shows the options in another order. For a printer the object draws the frame and the list prints
 * its contents inside it.
 */
#include "axl/controls/list_box_obj.h"

#include <algorithm>
#include <cctype>
#include <new>
#include <string>
#include <unordered_map>
#include <vector>

#include "axl/controls/button_obj.h"
#include "axl/controls/form_control.h"
#include "axl/world/axl_module.h"
#include "gpk/canvas/graphic_canvas.h"
#include "gpk/props/class_info.h"
#include "gpk/props/field_variant.h"
#include "gpk/props/field_vector.h"
#include "gpk/props/property_context.h"
#include "platform/afx/dc.h"
#include "platform/afx/window_dcs.h"
#include "platform/user/input.h"
#include "resources/sharedres/axl_forms.h"
#include "resources/sharedres/chart_kinds.h"
#include "resources/sharedres/gpk_shapes.h"
#include "resources/sharedres/resource.h"
#include "resources/sharedres/wormhole.h"

namespace {

// The text with its ASCII letters in lower case.
std::string FoldedText(const CString& text) {
  std::string folded(text);
  // The cast to unsigned char keeps bytes above 127 from reaching tolower as negative values, for
  // which its behaviour is undefined.
  for (char& c : folded) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return folded;
}

}  // namespace

// The two id groups run in parallel: index k pairs a value list with its value, so k = 2 is list
// id 14 with value id 15. GetPropertySet publishes the same ids and has to stay in step.
const KcOptionListObj::ListRows KcListBoxObj::kListRows{
    OptionListDispId, {ValueListDispId, 12, 14, 16, 18, 20}, {ValueDispId, 13, 15, 17, 19, 21}, SortDispId};

// ------------------------------------------------------------ the object

KcListBoxObj::KcListBoxObj(const CString& name, KcGraphicCanvas* canvas) : KcOptionListObj(name, canvas, NoBorder) {}

KcControlHostWnd* KcListBoxObj::CreateHostWnd() { return new (std::nothrow) KcListBoxHost(this); }

KiClassInfo* KcListBoxObj::GetClassInfoStatic() { return TClassInfoCache<KcListBoxObj>::Instance(); }

bool KcListBoxObj::GetPropertyInfo(KcPropertyInfoDLP* list) {
  GetPropertySet(list);
  InitDefaultValues(list);
  return true;
}

void KcListBoxObj::GetPropertySet(KcPropertyInfoDLP* list) {
  // The rows stand in the same order as the fields passed to SetFields below; a new property needs
  // a row here, a field at the same place there and a higher count.
  static constexpr tagPROPINITDATA kRows[] = {
      {IDS_PROP_LOCATION, LocationDispId, SFVec2, VT_VECTOR | VT_R8},
      {IDS_PROP_WIDTH, WidthDispId, SFFloat, VT_R8},
      {IDS_PROP_HEIGHT, HeightDispId, SFFloat, VT_R8},
      {IDS_PROP_TOOLTIP_TEXT, ToolTipTextDispId, SFString, VT_LPSTR},
      {IDS_PROP_VISIBLE, VisibleDispId, SFBool, VT_BOOL},
      {IDS_PROP_ENABLED, EnabledDispId, SFBool, VT_BOOL},
      {IDS_PROP_OPTION_LIST, OptionListDispId, MFString, VT_LPSTR},
      {IDS_PROP_VALUE_LIST, ValueListDispId, MFString, VT_LPSTR},
      {IDS_PROP_CHART_VALUE, ValueDispId, MFString, VT_LPSTR},
      {IDS_PROP_VALUE_LIST1, 12, MFString, VT_LPSTR},
      {IDS_PROP_VALUE1, 13, MFString, VT_LPSTR},
      {IDS_PROP_VALUE_LIST2, 14, MFString, VT_LPSTR},
      {IDS_PROP_VALUE2, 15, MFString, VT_LPSTR},
      {IDS_PROP_VALUE_LIST3, 16, MFString, VT_LPSTR},
      {IDS_PROP_VALUE3, 17, MFString, VT_LPSTR},
      {IDS_PROP_VALUE_LIST4, 18, MFString, VT_LPSTR},
      {IDS_PROP_VALUE4, 19, MFString, VT_LPSTR},
      {IDS_PROP_VALUE_LIST5, 20, MFString, VT_LPSTR},
      {IDS_PROP_VALUE5, 21, MFString, VT_LPSTR},
      {IDS_PROP_SORT, SortDispId, SFBool, VT_BOOL},
      {IDS_PROP_MULTIPLE_SEL, MultipleSelDispId, SFBool, VT_BOOL},
  };
  // A throwaway object supplies the default values, so the constructor is their only source. It
  // needs neither a name nor a canvas for that.
  auto* box = new KcListBoxObj(CString(), nullptr);
  // Tool tip and visibility are read through getters, so local fields stand in for them; they have
  // to outlive the loading below.
  KcSFString tip(box->GetToolTipText());
  KcSFBool visible(box->Visible());
  KcFieldVector fields;
  fields.SetFields(21, &box->m_location, &box->m_width, &box->m_height, &tip, &visible, &box->m_enabled,
                   &box->m_optionList, &box->m_valueLists[0], &box->m_values[0], &box->m_valueLists[1],
                   &box->m_values[1], &box->m_valueLists[2], &box->m_values[2], &box->m_valueLists[3],
                   &box->m_values[3], &box->m_valueLists[4], &box->m_values[4], &box->m_valueLists[5],
                   &box->m_values[5], &box->m_sort, &box->m_multipleSel);
  LoadPropertyData(kRows, fields, list);
  GetFontPropertySet(list, &box->m_listFont, FontDispId, LoadAxlString(IDS_PROP_WINDOW_FONT));
  // Released last, because the field pointers and the font pointer above lead into this object.
  box->Release();
}

bool KcListBoxObj::ClassObjectGetEventDispIds(CDWordArray& ids) {
  KcFormControl::AddStandardEventDispIds(ids);
  ids.Add(static_cast<DWORD>(ChangeDispId));
  ids.Add(static_cast<DWORD>(ScrollDispId));
  return true;
}

bool KcListBoxObj::ClassObjectGetEventName(LONG dispId, CString& name) {
  if (dispId == ChangeDispId || dispId == ScrollDispId) {
    name = LoadAxlString(dispId == ChangeDispId ? IDS_EVENT_CHANGE : IDS_EVENT_SCROLL);
    // A string that cannot be loaded leaves the name empty and is answered false.
    return !name.IsEmpty();
  }
  return KcFormControl::GetStandardEventName(dispId, name);
}

bool KcListBoxObj::ClassObjectGetEventParams(LONG dispId, KcVariableDLP* params) {
  // Change and Scroll carry no parameters: the list is left as it came, and only a null list is
  // answered false.
  if (dispId == ChangeDispId || dispId == ScrollDispId) return params != nullptr;
  return KcFormControl::GetStandardEventParams(dispId, params);
}

// Tries the row special to this class, then the option list rows, then the rows shared by the form
// controls. An id unknown to all three is therefore reported by the last step.
bool KcListBoxObj::SetPropertyEx(KcPropertyContext* context, const CString& identifier, LONG dispId,
                                 KcFieldVariant& value) {
  // The first entry is -1 because a list box has no caption or text row, which is also why no text
  // field is passed to SetCommonProperty.
  static constexpr KcFormControl::CommonRows kRows{-1,           ToolTipTextDispId, LocationDispId, WidthDispId,
                                                   HeightDispId, VisibleDispId,     EnabledDispId,  FontDispId};
  if (dispId == MultipleSelDispId) {
    bool flag = false;
    if (!value.GetBoolean(flag)) return KcFormControl::ReportBadType(this, context, identifier, dispId, value, SFBool);
    m_multipleSel.SetValue(flag);
    return true;
  }
  const int set = SetListProperty(kListRows, context, identifier, dispId, value);
  // A negative answer means the id is no list row and the search goes on; 0 is a list row that
  // failed, anything above 0 one that was set.
  if (set >= 0) return set != 0;
  return KcFormControl::SetCommonProperty(this, kRows, nullptr, &m_enabled, context, identifier, dispId, value);
}

bool KcListBoxObj::GetProperty(LONG dispId, KcFieldVariant& value) {
  switch (dispId) {
    case LocationDispId: value.SetPoint(GetLocation()); return true;
    case WidthDispId: value.SetFloat(GetWidth()); return true;
    case HeightDispId: value.SetFloat(GetHeight()); return true;
    case VisibleDispId: value.SetBoolean(Visible()); return true;
    case EnabledDispId: value.SetBoolean(IsEnabled()); return true;
    case MultipleSelDispId: value.SetBoolean(GetMultipleSel()); return true;
    case FontDispId: value.SetPropertyTarget(&m_listFont); return true;
    case ToolTipTextDispId: value.SetString(GetToolTipText()); return true;
    default: return GetListProperty(kListRows, dispId, value, true);
  }
}

// Reads selection k from the window rather than from the stored value. Each line ends in a line
// feed, the last included, so selected lines A and C give "A\nC\n"; no selection gives an empty
// text and true. Without a live window the text is untouched and the answer false.
bool KcListBoxObj::ReadLiveValue(int k, CString& text) const {
  auto* host = dynamic_cast<KcListBoxHost*>(GetControlHostWnd());
  if (host == nullptr || !host->IsLive() || host->GetList()->GetSafeHwnd() == nullptr) return false;
  CStringArray values;
  host->GetList()->GetSelectedValues(k, values);
  text.Empty();
  for (INT_PTR i = 0; i < values.GetSize(); ++i) text += values[i] + "\n";
  return true;
}

KcPropertyTarget* KcListBoxObj::GetPropertyInterface(LONG dispId) {
  return dispId == FontDispId ? &m_listFont : nullptr;
}

void KcListBoxObj::ResetHitTestArea() {
  CRect client;
  GetClientRect(client);
  if (GetCanvas() == nullptr) {
    KcOptionListObj::ResetHitTestArea();
    return;
  }
  SetHitTestArea(KcSBox(client.left, client.top, client.right, client.bottom));
}

// Before the window is live there is nothing to refresh, so only the placement is done.
void KcListBoxObj::OnPropertiesComplete(KcPropertyContext* context) {
  PlaceAtCorner(context);
  if (auto* host = dynamic_cast<KcListBoxHost*>(GetControlHostWnd()); host != nullptr && host->IsLive())
    host->UpdateListBox();
}

// Draws the sunken frame that the native window shows by itself on screen, hence only for
// metafiles and printers. True is also the answer when nothing is drawn.
bool KcListBoxObj::DrawControlBorder(CDC* dc) {
  const KeDCTypesEnum kind = GetDCType(dc);
  if (dc == nullptr || (kind != KcDrawContext::MetafileDC && kind != KcDrawContext::PrinterDC)) return true;
  CRect whole, tab, window;
  if (!GetRects(dc, whole, tab, window)) return true;
  SetHitTestArea(KcSBox(whole.left, whole.top, whole.right, whole.bottom));
  dc->FillSolidRect(&whole, ::GetSysColor(COLOR_WINDOW));
  const int L = window.left, T = window.top, R = window.right, B = window.bottom, W = R - L, H = B - T;
  auto fill = [dc](COLORREF colour, int x, int y, int w, int h) { dc->FillSolidRect(x, y, w, h, colour); };
  const COLORREF shadow = ::GetSysColor(COLOR_BTNSHADOW), light = ::GetSysColor(COLOR_3DLIGHT);
  const COLORREF highlight = ::GetSysColor(COLOR_BTNHIGHLIGHT), black = RGB(0, 0, 0);
  // Two nested one-pixel lines make each side. With the window at (10, 10) to (110, 60), shadow is
  // at x = 10 and black at x = 11 on the left, light at x = 109 and highlight at x = 110 on the
  // right. The contents thus start 2 pixels in, which OnPrint relies on.
  fill(shadow, L, T, 1, H);
  fill(shadow, L, T, W, 1);
  fill(black, L + 1, T + 1, 1, H - 2);
  fill(black, L + 1, T + 1, W - 2, 1);
  fill(light, R - 1, T + 1, 1, H - 1);
  fill(light, L + 1, B - 1, W - 1, 1);
  fill(highlight, R, T, 1, H);
  fill(highlight, L, B, W, 1);
  return true;
}

// ------------------------------------------------------------ the window

BEGIN_MESSAGE_MAP(KcListBoxCtrl, CListBox)
ON_CONTROL_REFLECT(LBN_SETFOCUS, OnSetFocusNotify)
ON_CONTROL_REFLECT(LBN_KILLFOCUS, OnKillFocusNotify)
ON_CONTROL_REFLECT(LBN_SELCHANGE, OnSelChangeNotify)
ON_CONTROL_REFLECT(LBN_DBLCLK, OnDblClkNotify)
ON_WM_SETCURSOR()
ON_WM_CREATE()
ON_MESSAGE(WM_PRINT, OnPrint)
END_MESSAGE_MAP()

int KcListBoxCtrl::OnCreate(LPCREATESTRUCT lpcs) {
  if (CListBox::OnCreate(lpcs) == -1) return -1;
  ApplyMirroredExStyle(this);
  return 0;
}

// Runs each message through fixed stages: Enter, the shared filter, the events before the default
// handling, the list's own handling, then key up and Click. A message taken by one of the first
// two stages never reaches the later ones.
LRESULT KcListBoxCtrl::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  auto* host = dynamic_cast<KcListBoxHost*>(KcFormControl::HostOf(this));
  if (host == nullptr) return CListBox::WindowProc(message, wParam, lParam);
  if (message == WM_KEYDOWN && wParam == VK_RETURN) {
    // The message is already being dispatched here, so it is packed into an MSG again to reuse the
    // host's Enter handling, which comes ahead of the canvas's filter.
    MSG key{m_hWnd, message, wParam, lParam, 0, {0, 0}};
    if (host->PreTranslateMessage(&key)) return 0;
  }
  if (KcFormControl::FilterMessage(this, message, wParam, lParam)) return 0;
  const bool press = message == WM_LBUTTONDOWN || message == WM_RBUTTONDOWN || message == WM_MBUTTONDOWN;
  const bool release = message == WM_LBUTTONUP || message == WM_RBUTTONUP || message == WM_MBUTTONUP;
  // Arms Click. A double click message does not count as a press, so down, up, double click, up
  // gives one Click, then DblClick, and the second release finds the flag cleared.
  if (press) m_pressed = true;
  if (message == WM_HSCROLL || message == WM_VSCROLL)
    host->GenerateEvent(CustomEvent, KcListBoxObj::ScrollDispId, nullptr);
  // Also stores the released button in m_lastReleased, which the Click below passes on; a left
  // button release gives Click with 1.
  KcFormControl::RaiseBeforeDefault(this, message, wParam, lParam, &m_lastReleased);
  const LRESULT result = CListBox::WindowProc(message, wParam, lParam);
  // Only key up is handed on: the focus events come from the reflected focus notifications below,
  // and passing the focus messages too would raise them twice.
  if (message == WM_KEYUP) KcFormControl::RaiseAfterDefault(this, message, wParam);
  if (release && m_pressed) {
    m_pressed = false;
    host->GenerateClickEvent(KcFormControl::ClickDispId, static_cast<short>(m_lastReleased));
  }
  return result;
}

void KcListBoxCtrl::OnSetFocusNotify() {
  if (KcControlHostWnd* host = KcFormControl::HostOf(this))
    host->GenerateEvent(CustomEvent, KcFormControl::GotFocusDispId, nullptr);
}

void KcListBoxCtrl::OnKillFocusNotify() {
  // Disarms the pending click, so a release arriving after the focus has gone raises no Click.
  m_pressed = false;
  if (KcControlHostWnd* host = KcFormControl::HostOf(this))
    host->GenerateEvent(CustomEvent, KcFormControl::LostFocusDispId, nullptr);
}

void KcListBoxCtrl::OnSelChangeNotify() {
  KcControlHostWnd* host = KcFormControl::HostOf(this);
  // Only a change in the list that has the focus counts as the user's; otherwise neither the event
  // nor the property change goes out.
  if (host == nullptr || ::GetFocus() != m_hWnd) return;
  host->GenerateEvent(CustomEvent, KcListBoxObj::ChangeDispId, nullptr);
  host->OnChildPropertyChange(KcListBoxObj::ValueDispId);
}

void KcListBoxCtrl::OnDblClkNotify() {
  if (KcControlHostWnd* host = KcFormControl::HostOf(this)) host->GenerateDblClickEvent(KcFormControl::DblClickDispId);
}

// Shows the arrow whatever the hit test says; TRUE ends the cursor handling, so no other window
// replaces it.
BOOL KcListBoxCtrl::OnSetCursor(CWnd*, UINT, UINT) {
  static HCURSOR arrow = ::LoadCursor(nullptr, IDC_ARROW);
  ::SetCursor(arrow);
  return TRUE;
}

void KcListBoxCtrl::GetSelectedValues(int k, CStringArray& values) const {
  values.RemoveAll();
  auto* host = dynamic_cast<KcListBoxHost*>(KcFormControl::HostOf(const_cast<KcListBoxCtrl*>(this)));
  KcListBoxObj* box = host != nullptr ? host->GetListBoxObj() : nullptr;
  if (box == nullptr) return;
  std::vector<int> chosen;
  if (box->GetMultipleSel()) {
    const int count = GetSelCount();
    if (count <= 0) return;
    chosen.resize(static_cast<size_t>(count));
    // GetSelItems answers how many indexes it stored, or a negative error; the vector is cut to
    // that, with an error treated as no selection.
    chosen.resize(static_cast<size_t>(std::max(0, GetSelItems(count, chosen.data()))));
  } else if (const int selected = GetCurSel(); selected != LB_ERR) {
    chosen.push_back(selected);
  }
  std::vector<bool> wanted;
  for (int item : chosen) {
    const size_t option = static_cast<size_t>(GetItemData(item));
    if (option >= wanted.size()) wanted.resize(option + 1, false);
    wanted[option] = true;
  }
  CString text = box->GetValueListAt(k);
  if (text.IsEmpty()) box->GetOptionList(text);
  CStringArray lines;
  KcOptionListObj::SplitOptionLines(text, lines);
  for (INT_PTR i = 0; i < lines.GetSize(); ++i)
    if (static_cast<size_t>(i) < wanted.size() && wanted[static_cast<size_t>(i)]) values.Add(lines[i]);
}

LRESULT KcListBoxCtrl::OnPrint(WPARAM wParam, LPARAM lParam) {
  CDC* dc = PrintDCFromMessage(wParam, lParam);
  if (dc == nullptr) return -1;
  auto* host = dynamic_cast<KcListBoxHost*>(KcFormControl::HostOf(this));
  KcListBoxObj* box = host != nullptr ? host->GetListBoxObj() : nullptr;
  // Without a printer or an exact PRF_OWNED request the window just repaints itself, and the
  // passed context is left alone.
  if ((!dc->IsPrinting() && lParam != PRF_OWNED) || box == nullptr) {
    Invalidate();
    UpdateWindow();
    return 1;
  }
  // Inside the drawn border: the list paints its items into the context,
  // cut to its client area, so that a printed page holds their text.
  CPoint offset = KcFormControl::GetPrintOffset(box, this, dc);
  // Steps over the two frame lines that DrawControlBorder puts at the left and top.
  if (dc->IsPrinting()) offset.Offset(2, 2);
  // Moving the origin by the negative offset makes (0, 0) land at the offset: with (52, 22) and an
  // origin of (0, 0), the new origin is (-52, -22). The old origin is kept so that it can be put
  // back before returning.
  const CPoint origin = dc->OffsetWindowOrg(-offset.x, -offset.y);
  CRect window, client;
  GetWindowRect(&window);
  GetClientRect(&client);
  KcFormControl::PrintClientInto(this, dc, client);
  // The vertical scroll bar beside the items; the edge takes 4 of the
  // window's width.
  const bool bars = KcFormControl::PrintScrollBars(this, dc, client, window.Width() - client.Width() - 4, 0);
  dc->SetWindowOrg(origin);
  return bars ? 1 : -1;
}

// -------------------------------------------------------------- the host

BEGIN_MESSAGE_MAP(KcListBoxHost, KcOptionListHost)
ON_WM_CREATE()
ON_WM_CTLCOLOR()
END_MESSAGE_MAP()

DWORD KcListBoxHost::GetListStyle() const {
  KcListBoxObj* box = GetListBoxObj();
  DWORD style = 0x56300101;
  if (box == nullptr) return style;
  // Windows takes the selection mode and sorting from the style at creation, so either property
  // shows only in a list made after it was set.
  if (box->GetMultipleSel()) style |= LBS_EXTENDEDSEL;
  if (box->GetSort()) style |= LBS_SORT;
  return style;
}

bool KcListBoxHost::MakeControl(DWORD style) {
  CRect client;
  GetClientRect(&client);
  return m_list.CreateEx(WS_EX_CLIENTEDGE | WS_EX_NOPARENTNOTIFY, "LISTBOX", nullptr, style, client, this,
                         kControlId) != FALSE;
}

HBRUSH KcListBoxHost::OnCtlColor(CDC* dc, CWnd* window, UINT kind) {
  const HBRUSH brush = KcControlHostWnd::OnCtlColor(dc, window, kind);
  // Set after the base class's handling, so that the font's colour has the last word.
  if (KcListBoxObj* box = GetListBoxObj()) dc->SetTextColor(box->GetFontObj()->GetColor());
  return brush;
}

bool KcListBoxHost::UpdateListBox() {
  bool optionsChanged = false, valueChanged = false;
  if (!BeginUpdate(optionsChanged, valueChanged)) return false;
  if (optionsChanged) FillOptions({LB_RESETCONTENT, LB_ADDSTRING, LB_SETITEMDATA, LB_ERR});
  // Refilling resets the list and loses its selection, so the selection is made again even when
  // the value itself did not change.
  if (optionsChanged || valueChanged) UpdateSelection();
  m_list.EnableWindow(GetListBoxObj()->IsEnabled() ? TRUE : FALSE);
  return true;
}

// Blank lines inside the text are kept, because line numbers link values to options: "a\n\nb\n"
// gives "a", "" and "b". Only the empty rest after the last line end is dropped, so an empty text
// gives no lines.
void KcListBoxHost::SplitLines(CStringArray& lines, const CString& text) {
  int start = 0;
  for (int i = 0; i <= text.GetLength(); ++i) {
    const bool end = i == text.GetLength();
    if (!end && text[i] != '\r' && text[i] != '\n') continue;
    CString piece = text.Mid(start, i - start);
    start = i + 1;
    if (end && piece.IsEmpty()) break;
    piece.Trim();
    lines.Add(piece);
  }
}

short KcListBoxHost::FindLine(const CString& text, const CStringArray& lines) {
  for (INT_PTR i = 0; i < lines.GetSize(); ++i)
    if (lines[i] == text) return static_cast<short>(i);
  return -1;
}

bool KcListBoxHost::UpdateSelection() {
  KcListBoxObj* box = GetListBoxObj();
  if (box == nullptr || m_list.GetSafeHwnd() == nullptr) return true;
  CString valueText, optionText;
  box->GetValue(valueText);
  box->GetOptionList(optionText);
  const CString& valueListText = box->GetValueListAt(0);
  const bool byValue = !valueListText.IsEmpty();
  CStringArray valueLines, wanted, options;
  if (byValue) SplitLines(valueLines, valueListText);
  SplitLines(wanted, valueText);
  SplitLines(options, optionText);
  // Several wanted lines look up indexes made once: the first value line of
  // each text (as FindLine finds it) and the first item of each text with
  // ASCII letters folded (as LB_FINDSTRINGEXACT compares).
  const bool indexed = wanted.GetSize() > 1;
  std::unordered_map<std::string, short> valueIndex;
  std::unordered_map<std::string, int> itemIndex;
  if (indexed) {
    // Walks backwards so that the first of equal lines is written last and wins: "a", "b", "a"
    // ends with "a" at 0. The item loop below does the same.
    for (INT_PTR i = valueLines.GetSize() - 1; i >= 0; --i) valueIndex[std::string(valueLines[i])] = static_cast<short>(i);
    for (int item = m_list.GetCount() - 1; item >= 0; --item) {
      CString text;
      m_list.GetText(item, text);
      itemIndex[FoldedText(text)] = item;
    }
  }
  const bool multiple = box->GetMultipleSel();
  for (INT_PTR w = 0; w < wanted.GetSize(); ++w) {
    CString piece = wanted[w];
    if (byValue) {
      short i = -1;
      if (!indexed) {
        i = FindLine(piece, valueLines);
      } else if (auto found = valueIndex.find(std::string(piece)); found != valueIndex.end()) {
        i = found->second;
      }
      // The bound check covers a value list longer than the option list; a value without an option
      // becomes an empty text.
      piece = i >= 0 && i < options.GetSize() ? options[i] : CString();
    }
    int item = LB_ERR;
    if (!indexed) {
      item = m_list.FindStringExact(-1, piece);
    } else if (auto found = itemIndex.find(FoldedText(piece)); found != itemIndex.end()) {
      item = found->second;
    }
    if (item == LB_ERR) continue;
    if (!multiple) {
      // Each match replaces the one before, so with several wanted lines the last one found stays
      // selected.
      m_list.SetCurSel(item);
      continue;
    }
    if (wanted.GetSize() == 1) {
      const int count = m_list.GetSelCount();
      // GetSelCount answers LB_ERR, which is -1, for a single-selection window; the clamp keeps
      // that from becoming a huge vector size.
      std::vector<int> selected(static_cast<size_t>(std::max(count, 0)));
      if (count > 0) m_list.GetSelItems(count, selected.data());
      // The indexes were copied out first, so clearing them one by one does not disturb the walk,
      // and the wanted item is left as the selection.
      for (int index : selected) m_list.SetSel(index, FALSE);
    }
    m_list.SetSel(item, TRUE);
  }
  return true;
}

BOOL KcListBoxHost::PreTranslateMessage(MSG* msg) {
  if (msg != nullptr && msg->message == WM_KEYDOWN && msg->wParam == VK_RETURN) {
    // The result is ignored on purpose of the TRUE below: Enter is used up even when the canvas
    // window, the host's parent, has no default button.
    KcFormControl::ClickFirstDefaultButton(GetParent());
    return TRUE;
  }
  return KcOptionListHost::PreTranslateMessage(msg);
}
