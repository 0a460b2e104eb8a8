/*
 * Keeps a text box's properties, shows them in an edit control and raises its events. Property
 * statements fill the object's fields; OnPropertiesComplete then has a live host bring its edit
 * control into line through UpdateTextBox. Reading Text goes the other way, from the edit while it
 * lives, so typed text counts without being written to the field. The host remembers the text and
 * style it applied last, and compares them with the object's to decide what to write and whether
 * the edit must be made again. Typing raises Change, while text written from the object after the
 * first update raises TextSet.
 */
#include "axl/controls/text_box_obj.h"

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
#include "platform/afx/dc.h"
#include "platform/afx/window_dcs.h"
#include "platform/user/input.h"
#include "resources/sharedres/axl_forms.h"
#include "resources/sharedres/gpk_lists.h"
#include "resources/sharedres/gpk_shapes.h"
#include "resources/sharedres/resource.h"
#include "resources/sharedres/wormhole.h"

// ------------------------------------------------------------ the object

KcTextBoxObj::KcTextBoxObj(const CString& name, KcGraphicCanvas* canvas) : KcControlObj(name, canvas, TabbedBorder) {
  SetBorderScalable(false);
  // GetPropertySet reads its defaults from a freshly made box, so the font chosen here is also the
  // one the property list starts from.
  m_boxFont.SetDefaultSansSerifFaceName();
  m_boxFont.SetSize(9.0);
}

// Gives null when the allocation fails, since the nothrow form of new is used.
KcControlHostWnd* KcTextBoxObj::CreateHostWnd() { return new (std::nothrow) KcTextBoxHost(this); }

KiClassInfo* KcTextBoxObj::GetClassInfoStatic() { return TClassInfoCache<KcTextBoxObj>::Instance(); }

bool KcTextBoxObj::GetPropertyInfo(KcPropertyInfoDLP* list) {
  GetPropertySet(list);
  InitDefaultValues(list);
  return true;
}

// Builds the property list from a temporary box, whose initial member values serve as the
// defaults. Rows and fields are matched by position: a new property needs its row and its field at
// the same place, and the count passed to SetFields raised from 13.
void KcTextBoxObj::GetPropertySet(KcPropertyInfoDLP* list) {
  static constexpr tagPROPINITDATA kRows[] = {
      {IDS_PROP_TEXT, TextDispId, SFString, VT_LPSTR},
      {IDS_PROP_LOCATION, LocationDispId, SFVec2, VT_VECTOR | VT_R8},
      {IDS_PROP_WIDTH, WidthDispId, SFFloat, VT_R8},
      {IDS_PROP_HEIGHT, HeightDispId, SFFloat, VT_R8},
      {IDS_PROP_BORDER_TYPE, BorderTypeDispId, SFEnum, VT_I4},
      {IDS_PROP_TOOLTIP_TEXT, ToolTipTextDispId, SFString, VT_LPSTR},
      {IDS_PROP_VISIBLE, VisibleDispId, SFBool, VT_BOOL},
      {IDS_PROP_ALIGNMENT, AlignmentDispId, SFEnum, VT_I4},
      {IDS_PROP_MULTI_LINE, MultiLineDispId, SFBool, VT_BOOL},
      {IDS_PROP_SHOW_SCROLLBARS, ShowScrollbarsDispId, SFEnum, VT_I4},
      {IDS_PROP_ALLOW_TABS, AllowTabsDispId, SFBool, VT_BOOL},
      {IDS_PROP_ENABLED, EnabledDispId, SFBool, VT_BOOL},
      {IDS_PROP_PASSWORD, PasswordDispId, SFBool, VT_BOOL},
  };
  auto* box = new KcTextBoxObj(CString(), nullptr);
  // Border, tip and visibility are read through getters, so local fields carry them; the enums are
  // local copies so that their value names can be filled in without touching the box.
  KcSFEnum border(box->GetBorderType());
  GetBorderEnumValues(&border, false);
  KcSFString tip(box->GetToolTipText());
  KcSFBool visible(box->Visible());
  KcSFEnum alignment(box->m_alignment);
  alignment.Populate(IDS_ALIGNMENT_NAMES);
  KcSFEnum scrollbars(box->m_scrollbars);
  scrollbars.Populate(IDS_SHOW_SCROLLBARS_NAMES);
  KcFieldVector fields;
  fields.SetFields(13, &box->m_text, &box->m_location, &box->m_width, &box->m_height, &border, &tip, &visible,
                   &alignment, &box->m_multiLine, &scrollbars, &box->m_allowTabs, &box->m_enabled, &box->m_password);
  LoadPropertyData(kRows, fields, list);
  // The font has no row in the table above; its entries are added separately, under FontDispId.
  GetFontPropertySet(list, &box->m_boxFont, FontDispId, LoadAxlString(IDS_PROP_WINDOW_FONT));
  // The field vector was given pointers into the box, so the box is let go only after the list has
  // been filled.
  box->Release();
}

bool KcTextBoxObj::ClassObjectGetEventDispIds(CDWordArray& ids) {
  KcFormControl::AddStandardEventDispIds(ids);
  ids.Add(static_cast<DWORD>(ChangeDispId));
  ids.Add(static_cast<DWORD>(TextSetDispId));
  return true;
}

bool KcTextBoxObj::ClassObjectGetEventName(LONG dispId, CString& name) {
  if (dispId == ChangeDispId || dispId == TextSetDispId) {
    name = LoadAxlString(dispId == ChangeDispId ? IDS_EVENT_CHANGE : IDS_EVENT_TEXT_SET);
    // A name that could not be loaded counts as failure, not as an event with an empty name.
    return !name.IsEmpty();
  }
  return KcFormControl::GetStandardEventName(dispId, name);
}

bool KcTextBoxObj::ClassObjectGetEventParams(LONG dispId, KcVariableDLP* params) {
  // Both events carry no parameters: the list is left as it is, and only a null list gives false.
  if (dispId == ChangeDispId || dispId == TextSetDispId) return params != nullptr;
  return KcFormControl::GetStandardEventParams(dispId, params);
}

bool KcTextBoxObj::SetBorderType(int type) { return type >= 0 && type <= 3 && KcControlObj::SetBorderType(type); }

// 0 adds no alignment style, 1 is right and 2 is centred, as GetEditStyle maps them. A refused
// number leaves the old value in place.
bool KcTextBoxObj::SetAlignment(int alignment) {
  if (alignment < 0 || alignment > 2) return false;
  m_alignment = alignment;
  return true;
}

// 0 is no bars, 1 horizontal, 2 vertical and 3 both. The value is kept for a single-line box too,
// but GetEditStyle uses it only with MultiLine on.
bool KcTextBoxObj::SetShowScrollbars(int scrollbars) {
  if (scrollbars < 0 || scrollbars > 3) return false;
  m_scrollbars = scrollbars;
  return true;
}

bool KcTextBoxObj::SetPropertyEx(KcPropertyContext* context, const CString& identifier, LONG dispId,
                                 KcFieldVariant& value) {
  // Tells the shared setter which of this class's ids stand for the common properties; ids not
  // handled in the switch end up there.
  static constexpr KcFormControl::CommonRows kRows{TextDispId,   ToolTipTextDispId, LocationDispId, WidthDispId,
                                                   HeightDispId, VisibleDispId,     EnabledDispId,  FontDispId};
  switch (dispId) {
    case BorderTypeDispId:
    case AlignmentDispId:
    case ShowScrollbarsDispId: {
      int number = 0;
      // A value that is no integer and a number out of range end the same way. Alignment 3, for
      // example, converts, is refused by SetAlignment and is reported, with m_alignment unchanged.
      const bool set = value.GetInt(number) && (dispId == BorderTypeDispId ? SetBorderType(number)
                                                : dispId == AlignmentDispId ? SetAlignment(number)
                                                                            : SetShowScrollbars(number));
      return set || KcFormControl::ReportBadType(this, context, identifier, dispId, value, SFEnum);
    }
    case MultiLineDispId:
    case AllowTabsDispId:
    case PasswordDispId: {
      bool flag = false;
      if (!value.GetBoolean(flag)) return KcFormControl::ReportBadType(this, context, identifier, dispId, value, SFBool);
      (dispId == MultiLineDispId ? m_multiLine : dispId == AllowTabsDispId ? m_allowTabs : m_password).SetValue(flag);
      return true;
    }
    default:
      return KcFormControl::SetCommonProperty(this, kRows, &m_text, &m_enabled, context, identifier, dispId, value);
  }
}

bool KcTextBoxObj::GetProperty(LONG dispId, KcFieldVariant& value) {
  switch (dispId) {
    case TextDispId: {
      auto* host = dynamic_cast<KcTextBoxHost*>(GetControlHostWnd());
      // While the edit exists its own text is the answer, so a read sees what the user typed even
      // if the field still holds the text set last.
      if (host != nullptr && host->IsLive() && host->GetEdit()->GetSafeHwnd() != nullptr) {
        CString text;
        host->GetEdit()->GetWindowText(text);
        value.SetString(text);
      } else {
        value.SetString(GetText());
      }
      return true;
    }
    case LocationDispId: value.SetPoint(GetLocation()); return true;
    case WidthDispId: value.SetFloat(GetWidth()); return true;
    case HeightDispId: value.SetFloat(GetHeight()); return true;
    case BorderTypeDispId: value.SetEnum(GetBorderType()); return true;
    case VisibleDispId: value.SetBoolean(Visible()); return true;
    case AlignmentDispId: value.SetEnum(m_alignment); return true;
    case MultiLineDispId: value.SetBoolean(IsMultiLine()); return true;
    case ShowScrollbarsDispId: value.SetEnum(m_scrollbars); return true;
    case AllowTabsDispId: value.SetBoolean(AllowsTabs()); return true;
    case EnabledDispId: value.SetBoolean(IsEnabled()); return true;
    case PasswordDispId: value.SetBoolean(IsPassword()); return true;
    case FontDispId: value.SetPropertyTarget(&m_boxFont); return true;
    case ToolTipTextDispId: value.SetString(GetToolTipText()); return true;
    default: return false;
  }
}

KcPropertyTarget* KcTextBoxObj::GetPropertyInterface(LONG dispId) {
  return dispId == FontDispId ? &m_boxFont : nullptr;
}

void KcTextBoxObj::OnPropertiesComplete(KcPropertyContext* context) {
  // This only warns: AllowTabs stays on, and the host still inserts tabs into a single-line box.
  if (AllowsTabs() && !IsMultiLine() && context != nullptr) {
    CString text;
    text.Format(LoadAxlString(IDS_WARN_TABS_WITHOUT_LINES), static_cast<LPCTSTR>(GetName()));
    context->ReportWarning(text);
  }
  PlaceAtCorner(context);
  // Without a live host the new values simply stay in the fields. The false marks a later update,
  // so text written by it raises TextSet.
  if (auto* host = dynamic_cast<KcTextBoxHost*>(GetControlHostWnd()); host != nullptr && host->IsLive())
    host->UpdateTextBox(false);
}

// ------------------------------------------------------------ the window

BEGIN_MESSAGE_MAP(KcTextBox, CEdit)
ON_CONTROL_REFLECT(EN_SETFOCUS, OnSetFocusNotify)
ON_CONTROL_REFLECT(EN_KILLFOCUS, OnKillFocusNotify)
ON_CONTROL_REFLECT(EN_CHANGE, OnChangeNotify)
ON_WM_SETCURSOR()
ON_WM_CREATE()
ON_MESSAGE(WM_PRINT, OnPrint)
END_MESSAGE_MAP()

int KcTextBox::OnCreate(LPCREATESTRUCT lpcs) {
  if (CEdit::OnCreate(lpcs) == -1) return -1;
  ApplyMirroredExStyle(this);
  return 0;
}

BOOL KcTextBox::PreTranslateMessage(MSG* msg) {
  if (msg != nullptr && msg->message == WM_KEYDOWN) {
    // VK_LEFT to VK_DOWN is the unbroken run of the four arrow keys. Backspace relies on
    // TranslateMessage, because an edit deletes backwards on the character message, not on the key
    // press.
    const UINT key = static_cast<UINT>(msg->wParam);
    // The view's own keys must not take these.
    if (key == VK_BACK || (key >= VK_LEFT && key <= VK_DOWN) || key == VK_DELETE) {
      ::TranslateMessage(msg);
      ::DispatchMessageA(msg);
      // The message has been dispatched already; returning FALSE would let the message loop
      // dispatch it a second time.
      return TRUE;
    }
  }
  return CEdit::PreTranslateMessage(msg);
}

// Keys the box treats specially are taken first, then the shared filter may swallow the message,
// and only what remains reaches the edit, between the two m_clicks calls. A swallowed message
// therefore reaches neither of them.
LRESULT KcTextBox::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  auto* host = dynamic_cast<KcTextBoxHost*>(KcFormControl::HostOf(this));
  if (message == WM_KEYDOWN && host != nullptr) {
    // The host's Tab and Enter branches look only at the message and wParam, so time and point can
    // stay zero.
    MSG key{m_hWnd, message, wParam, lParam, 0, {0, 0}};
    if ((wParam == VK_TAB || wParam == VK_RETURN) && host->PreTranslateMessage(&key)) return 0;
    // Zero means the key is no clipboard command. Otherwise the command is sent to this same
    // window and the key press ends here.
    if (const UINT command = KcFormControl::ClipboardCommandOf(wParam); command != 0) {
      SendMessage(command, 0, 0);
      return 0;
    }
  }
  if (KcFormControl::FilterMessage(this, message, wParam, lParam)) return 0;
  m_clicks.BeforeDefault(this, message, wParam, lParam);
  const LRESULT result = CEdit::WindowProc(message, wParam, lParam);
  m_clicks.AfterDefault(this, message, wParam);
  return result;
}

void KcTextBox::OnSetFocusNotify() {
  if (KcControlHostWnd* host = KcFormControl::HostOf(this))
    host->GenerateEvent(CustomEvent, KcFormControl::GotFocusDispId, nullptr);
}

void KcTextBox::OnKillFocusNotify() {
  if (KcControlHostWnd* host = KcFormControl::HostOf(this))
    host->GenerateEvent(CustomEvent, KcFormControl::LostFocusDispId, nullptr);
}

void KcTextBox::OnChangeNotify() {
  KcControlHostWnd* host = KcFormControl::HostOf(this);
  // An edit also notifies of changes made by the program. The focus test drops them while the
  // focus is elsewhere, so a Text statement does not then pass for typing.
  if (host == nullptr || ::GetFocus() != m_hWnd) return;
  host->GenerateEvent(CustomEvent, KcTextBoxObj::ChangeDispId, nullptr);
  host->OnChildPropertyChange(KcTextBoxObj::TextDispId);
}

// The beam shows over the text and the arrow over borders and scroll bars. Returning TRUE keeps
// the parent windows from setting another cursor.
BOOL KcTextBox::OnSetCursor(CWnd*, UINT hitTest, UINT) {
  static HCURSOR arrow = ::LoadCursor(nullptr, IDC_ARROW);
  static HCURSOR beam = ::LoadCursor(nullptr, IDC_IBEAM);
  ::SetCursor(hitTest == HTCLIENT ? beam : arrow);
  return TRUE;
}

LRESULT KcTextBox::OnPrint(WPARAM wParam, LPARAM lParam) {
  CDC* dc = PrintDCFromMessage(wParam, lParam);
  if (dc == nullptr) return 1;
  auto* host = dynamic_cast<KcTextBoxHost*>(KcFormControl::HostOf(this));
  KcTextBoxObj* box = host != nullptr ? host->GetTextBoxObj() : nullptr;
  CPoint offset = KcFormControl::GetPrintOffset(box, this, dc);
  if (!dc->IsPrinting() || box == nullptr) {
    // Moving the window origin by the negative offset shifts the painting by the positive one:
    // with an offset of (30, 20), the edit's point (0, 0) lands 30 right and 20 down of where it
    // would have been.
    const CPoint origin = dc->OffsetWindowOrg(-offset.x, -offset.y);
    DefWindowProc(WM_PRINTCLIENT, reinterpret_cast<WPARAM>(dc->GetSafeHdc()), PRF_CLIENT);
    dc->SetWindowOrg(origin);
    return 1;
  }
  // On a printer: the edit paints its text into the printer's context, at
  // the control's place inside a sunken border and cut to its client area,
  // so that the page holds text; its scroll bars beside.
  int border = 0;
  if (box->GetBorderType() == KcControlObj::SunkenBorder) {
    int ux = 1, uy = 1, by = 0;
    // Only the horizontal border width is used, for both axes: with a border of 2, an offset of
    // (30, 20) becomes (32, 22).
    box->GetBorderSize(ux, uy, border, by);
    offset.Offset(border, border);
  }
  const CPoint origin = dc->OffsetWindowOrg(-offset.x, -offset.y);
  CRect client;
  GetClientRect(&client);
  KcFormControl::PrintClientInto(this, dc, client);
  CRect place;
  box->GetClientRect(place);
  // What the borders and the client area leave over is the room for the bars. A box 100 wide with
  // a border of 2 and a client width of 79 leaves 100 - 4 - 79 = 17 for the vertical bar.
  const bool bars = KcFormControl::PrintScrollBars(this, dc, client, place.Width() - 2 * border - client.Width(),
                                                   place.Height() - 2 * border - client.Height());
  // The caller's context gets its origin back on this path as on the screen path; otherwise
  // whatever is drawn next would be displaced.
  dc->SetWindowOrg(origin);
  return bars ? 1 : -1;
}

// -------------------------------------------------------------- the host

BEGIN_MESSAGE_MAP(KcTextBoxHost, KcControlHostWnd)
ON_WM_CREATE()
ON_WM_CTLCOLOR()
END_MESSAGE_MAP()

DWORD KcTextBoxHost::GetEditStyle() const {
  DWORD style = WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS | WS_CLIPCHILDREN | 0x8000;
  KcTextBoxObj* box = GetTextBoxObj();
  if (box == nullptr) return style;
  // A single line scrolls sideways as the user types and never gets scroll bars, whatever
  // ShowScrollbars says.
  if (!box->IsMultiLine()) {
    style |= ES_AUTOHSCROLL;
  } else {
    style |= ES_MULTILINE | ES_AUTOVSCROLL;
    if (box->GetShowScrollbars() == 1 || box->GetShowScrollbars() == 3) style |= WS_HSCROLL;
    if (box->GetShowScrollbars() == 2 || box->GetShowScrollbars() == 3) style |= WS_VSCROLL;
  }
  if (box->GetAlignment() == 1) style |= ES_RIGHT;
  if (box->GetAlignment() == 2) style |= ES_CENTER;
  return style;
}

int KcTextBoxHost::OnCreate(LPCREATESTRUCT lpcs) {
  if (KcControlHostWnd::OnCreate(lpcs) == -1) return -1;
  // With the remembered text empty, the first UpdateTextBox sees any non-empty Text as new and
  // writes it.
  m_text.Empty();
  // Kept so that UpdateTextBox can tell whether the existing edit still fits the object's style.
  m_editStyle = GetEditStyle();
  CRect client;
  GetClientRect(&client);
  return m_edit.Create(m_editStyle, client, this, kEditId) ? 0 : -1;
}

HBRUSH KcTextBoxHost::OnCtlColor(CDC* dc, CWnd* window, UINT kind) {
  const HBRUSH brush = KcControlHostWnd::OnCtlColor(dc, window, kind);
  // A LOGFONT holds no colour, so the font's colour is applied here, each time the edit asks for
  // its colours.
  if (KcTextBoxObj* box = GetTextBoxObj()) dc->SetTextColor(box->GetFontObj()->GetColor());
  return brush;
}

// Brings the edit into line with the object; false when there is no object or edit, or when the
// font or a new edit cannot be made.
bool KcTextBoxHost::UpdateTextBox(bool initial) {
  KcTextBoxObj* box = GetTextBoxObj();
  if (box == nullptr || m_edit.GetSafeHwnd() == nullptr) return false;
  bool writeText = false;
  // Compares with the text written last, not with the text on screen. If "a" was written and the
  // user made it "ab", a batch that changes only the width finds "a" equal to "a" and leaves "ab"
  // alone.
  if (box->GetText() != m_text) {
    m_text = box->GetText();
    writeText = true;
  }
  LOGFONTA logFont{};
  if (!KcFormControl::GetLogFont(*box->GetFontObj(), box->GetCanvas(), &logFont)) return false;
  const DWORD style = GetEditStyle();
  // The text a new window shows: the object's new text, or what the user
  // typed into the old window (kept apart from the text written last, so
  // that a later batch does not take the typed text for a new Text).
  CString shown;
  // Must be read before DestroyWindow, as the text goes with the window.
  m_edit.GetWindowText(shown);
  // Styles such as ES_MULTILINE are fixed when an edit is created, so any difference in style
  // means a new window.
  const bool remade = style != m_editStyle;
  if (remade) {
    m_edit.DestroyWindow();
    m_editStyle = style;
    CRect client;
    GetClientRect(&client);
    if (!m_edit.Create(style, client, this, kEditId)) return false;
    if (!writeText) m_edit.SetWindowText(shown);
  }
  m_logFont = logFont;
  // Comes after the possible remake, because a new edit starts with the system font.
  KcFormControl::ReplaceFont(&m_edit, m_font, m_logFont);
  // A new window is empty and needs the text in any case. An old one already showing it is left
  // alone: if the user typed "abc" and a statement then sets "abc", nothing is written and no
  // TextSet is raised.
  if (writeText && (remade || shown != m_text)) {
    m_edit.SetWindowText(m_text);
    if (!initial) GenerateEvent(CustomEvent, KcTextBoxObj::TextSetDispId, nullptr);
  }
  // Password is no part of GetEditStyle, so switching it does not remake the edit. The character
  // and the enabled state are set on every update, which also covers a new window.
  m_edit.SetPasswordChar(box->IsPassword() ? '*' : 0);
  m_edit.EnableWindow(box->IsEnabled() ? TRUE : FALSE);
  return true;
}

BOOL KcTextBoxHost::PreTranslateMessage(MSG* msg) {
  KcTextBoxObj* box = GetTextBoxObj();
  if (msg != nullptr && msg->message == WM_KEYDOWN && box != nullptr && m_edit.GetSafeHwnd() != nullptr) {
    if (msg->wParam == VK_TAB && box->AllowsTabs()) {
      // Replaces the selection, or inserts at the caret when nothing is selected. FALSE means the
      // edit cannot undo it, unlike the line break below.
      m_edit.ReplaceSel("\t", FALSE);
      return TRUE;
    }
    if (msg->wParam == VK_RETURN) {
      if (box->IsMultiLine()) {
        // An edit control breaks lines only at the pair of carriage return and line feed.
        m_edit.ReplaceSel("\r\n", TRUE);
        return TRUE;
      }
      // In a single-line box Enter works as in a dialog. When no button was clicked, FALSE lets
      // the key travel on.
      return KcFormControl::ClickFirstDefaultButton(GetParent()) ? TRUE : FALSE;
    }
  }
  return KcControlHostWnd::PreTranslateMessage(msg);
}
