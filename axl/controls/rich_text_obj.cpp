/*
 * Shows a document in a rich edit hosted on a canvas and raises the edit's focus, change and
 * selection events through the host. Setting the document property only stores its text;
 * UpdateRichText turns it into contents and loads them, when the properties are complete or the
 * window gets its first update. The text last loaded is remembered, so completing other properties
 * leaves the user's edits in place. Window messages pass KcRichText::WindowProc before the rich
 * edit sees them, and OnPrint draws the control into another context.
 */
#include "axl/controls/rich_text_obj.h"

#include <new>

#include "axl/controls/button_obj.h"
#include "axl/controls/form_control.h"
#include "axl/world/axl_module.h"
#include "axl/world/display_mgr.h"
#include "axl/world/world_path_gate.h"
#include "gpk/canvas/graphic_canvas.h"
#include "gpk/objects/font.h"
#include "gpk/props/class_info.h"
#include "gpk/props/enum_field.h"
#include "gpk/props/field_variant.h"
#include "gpk/props/field_vector.h"
#include "gpk/props/property_context.h"
#include "platform/afx/dc.h"
#include "platform/afx/window_dcs.h"
#include "platform/kernel/crt.h"
#include "platform/user/input.h"
#include "platform/user/rich_edit.h"
#include "resources/sharedres/axl_forms.h"
#include "resources/sharedres/gpk_lists.h"
#include "resources/sharedres/gpk_shapes.h"
#include "resources/sharedres/resource.h"
#include "resources/sharedres/wormhole.h"
#include "winext/app/rtf_clipboard.h"

namespace {

// A local document a world on this machine may name is at most this large.
constexpr ULONGLONG kMaxLocalDocumentBytes = 16ull * 1024 * 1024;
// The longest text that is tried as a file name.
constexpr int kLongestDocumentPath = 260;
// The notifications the host asks of the rich edit: change, update,
// scroll, key events, mouse events and selection changes.
constexpr DWORD kRichTextEvents = 0xB0007;
// The default character format's fields: size, colour, face, character
// set, bold, italic, underline and strike-out.
constexpr DWORD kDefaultFormatMask = 0xE800000F;

// Both formats on the clipboard: rich text and plain text.
constexpr int kBothFormats = 3;

// The display's vertical resolution, 72 when no context on it can be had.
int DisplayPixelsPerInchY() {
  // Asked once, on the first call, and kept from then on.
  static const int resolution = [] {
    HDC screen = ::CreateICA("DISPLAY", nullptr, nullptr, nullptr);
    if (screen == nullptr) return 72;
    const int dpi = ::GetDeviceCaps(screen, LOGPIXELSY);
    ::DeleteDC(screen);
    // The result is a divisor in OnCreate, so it must be above zero. At 96 the twelve pixels there
    // become 12 * 1440 / 96 = 180 twips, or 9 points; at the fallback of 72 they become 240.
    return dpi > 0 ? dpi : 72;
  }();
  return resolution;
}

}  // namespace

// ------------------------------------------------------------ the object

KcRichTextObj::KcRichTextObj(const CString& name, KcGraphicCanvas* canvas) : KcControlObj(name, canvas, TabbedBorder) {}

// Null when memory runs out, not an exception.
KcControlHostWnd* KcRichTextObj::CreateHostWnd() { return new (std::nothrow) KcRichTextHost(this); }

KiClassInfo* KcRichTextObj::GetClassInfoStatic() { return TClassInfoCache<KcRichTextObj>::Instance(); }

bool KcRichTextObj::GetPropertyInfo(KcPropertyInfoDLP* list) {
  GetPropertySet(list);
  InitDefaultValues(list);
  return true;
}

void KcRichTextObj::GetPropertySet(KcPropertyInfoDLP* list) {
  // The rows and the fields passed to SetFields stand in the same order, eight of each; a new
  // property goes into both at the same place, and the count changes with them. The font is added
  // separately afterwards.
  static constexpr tagPROPINITDATA kRows[] = {
      {IDS_PROP_DOCUMENT, DocumentDispId, SFPath, VT_LPSTR},
      {IDS_PROP_LOCATION, LocationDispId, SFVec2, VT_VECTOR | VT_R8},
      {IDS_PROP_WIDTH, WidthDispId, SFFloat, VT_R8},
      {IDS_PROP_HEIGHT, HeightDispId, SFFloat, VT_R8},
      {IDS_PROP_TOOLTIP_TEXT, ToolTipTextDispId, SFString, VT_LPSTR},
      {IDS_PROP_VISIBLE, VisibleDispId, SFBool, VT_BOOL},
      {IDS_PROP_BORDER_TYPE, BorderTypeDispId, SFEnum, VT_I4},
      {IDS_PROP_WINDOW_TITLE, TitleDispId, SFString, VT_LPSTR},
  };
  // A temporary object without name or canvas supplies the defaults its constructor sets. The
  // field vector holds addresses of its members, so it may be released only after the property
  // data is loaded.
  auto* text = new KcRichTextObj(CString(), nullptr);
  KcSFString tip(text->GetToolTipText());
  KcSFBool visible(text->Visible());
  KcSFEnum border(text->GetBorderType());
  GetBorderEnumValues(&border, true);
  KcSFString title(text->GetTitle());
  KcFieldVector fields;
  fields.SetFields(8, &text->m_document, &text->m_location, &text->m_width, &text->m_height, &tip, &visible, &border,
                   &title);
  LoadPropertyData(kRows, fields, list);
  GetFontPropertySet(list, text->KcControlObj::GetFontObj(), FontDispId, LoadAxlString(IDS_PROP_WINDOW_FONT));
  text->Release();
}

bool KcRichTextObj::ClassObjectGetEventDispIds(CDWordArray& ids) {
  KcFormControl::AddStandardEventDispIds(ids);
  ids.Add(static_cast<DWORD>(ChangeDispId));
  ids.Add(static_cast<DWORD>(SelChangeDispId));
  return true;
}

bool KcRichTextObj::ClassObjectGetEventName(LONG dispId, CString& name) {
  // Event ids are numbered apart from property ids: 3 is the change event here but the height in
  // SetPropertyEx.
  if (dispId == ChangeDispId || dispId == SelChangeDispId) {
    name = LoadAxlString(dispId == ChangeDispId ? IDS_EVENT_CHANGE : IDS_EVENT_SEL_CHANGE);
    return !name.IsEmpty();
  }
  return KcFormControl::GetStandardEventName(dispId, name);
}

bool KcRichTextObj::ClassObjectGetEventParams(LONG dispId, KcVariableDLP* params) {
  // These two events carry no parameters, so the list is left as it came; only a null list is
  // refused.
  if (dispId == ChangeDispId || dispId == SelChangeDispId) return params != nullptr;
  return KcFormControl::GetStandardEventParams(dispId, params);
}

bool KcRichTextObj::SetPropertyEx(KcPropertyContext* context, const CString& identifier, LONG dispId,
                                  KcFieldVariant& value) {
  static constexpr KcFormControl::CommonRows kRows{-1,           ToolTipTextDispId, LocationDispId, WidthDispId,
                                                   HeightDispId, VisibleDispId,     -1,             FontDispId};
  switch (dispId) {
    case DocumentDispId: {
      CString path;
      // A value that is no path and a text the path field refuses are both reported as a bad type.
      if (!value.GetPath(path) || !SetDocument(path))
        return KcFormControl::ReportBadType(this, context, identifier, dispId, value, SFPath);
      return true;
    }
    case TitleDispId: {
      CString title;
      if (!value.GetString(title)) return KcFormControl::ReportBadType(this, context, identifier, dispId, value, SFString);
      return SetTitle(title);
    }
    case BorderTypeDispId: {
      int type = 0;
      // The border type is tried only when an integer could be read; one that SetBorderType
      // refuses is reported like a value of the wrong type.
      if (value.GetInt(type) && SetBorderType(type)) return true;
      return KcFormControl::ReportBadType(this, context, identifier, dispId, value, SFEnum);
    }
    default:
      return KcFormControl::SetCommonProperty(this, kRows, nullptr, nullptr, context, identifier, dispId, value);
  }
}

bool KcRichTextObj::GetProperty(LONG dispId, KcFieldVariant& value) {
  switch (dispId) {
    case DocumentDispId: value.SetPath(m_document.GetValue()); return true;
    case LocationDispId: value.SetPoint(GetLocation()); return true;
    case WidthDispId: value.SetFloat(GetWidth()); return true;
    case HeightDispId: value.SetFloat(GetHeight()); return true;
    case TitleDispId: value.SetString(GetTitle()); return true;
    case BorderTypeDispId: value.SetEnum(GetBorderType()); return true;
    case VisibleDispId: value.SetBoolean(Visible()); return true;
    case FontDispId: value.SetPropertyTarget(KcControlObj::GetFontObj()); return true;
    case ToolTipTextDispId: value.SetString(GetToolTipText()); return true;
    default: return false;
  }
}

KcPropertyTarget* KcRichTextObj::GetPropertyInterface(LONG dispId) {
  return dispId == FontDispId ? KcControlObj::GetFontObj() : nullptr;
}

void KcRichTextObj::OnPropertiesComplete(KcPropertyContext* context) {
  KcControlObj::OnPropertiesComplete(context);
  // Before the window exists there is nothing to load into; OnInitialUpdate then does the first
  // load.
  if (auto* host = dynamic_cast<KcRichTextHost*>(GetControlHostWnd()); host != nullptr && host->IsLive())
    host->UpdateRichText();
}

// ------------------------------------------------------------ the window

BEGIN_MESSAGE_MAP(KcRichText, CRichEditCtrlEx)
ON_CONTROL_REFLECT(EN_SETFOCUS, OnSetFocusNotify)
ON_CONTROL_REFLECT(EN_KILLFOCUS, OnKillFocusNotify)
ON_CONTROL_REFLECT(EN_CHANGE, OnChangeNotify)
ON_NOTIFY_REFLECT(EN_SELCHANGE, OnSelChangeNotify)
ON_NOTIFY_REFLECT(EN_MSGFILTER, OnMessageFilterNotify)
ON_WM_SETCURSOR()
ON_WM_CREATE()
ON_MESSAGE(WM_PRINT, OnPrint)
END_MESSAGE_MAP()

int KcRichText::OnCreate(LPCREATESTRUCT lpcs) {
  if (CRichEditCtrlEx::OnCreate(lpcs) == -1) return -1;
  ApplyMirroredExStyle(this);
  const KcFont* font = KcFont::GetDefaultSansSerifFont();
  // A missing default font does not fail the creation: the window stays with the rich edit's own
  // format.
  if (font == nullptr) return 0;
  LOGFONTA logFont{};
  font->GetLogFont(&logFont);
  CHARFORMATW format{};
  format.cbSize = sizeof format;
  format.dwMask = kDefaultFormatMask;
  // With bold, italic, underline and strike-out named in the mask, zero effects switch them off;
  // without those mask bits they would stay as they were.
  format.dwEffects = 0;
  format.crTextColor = RGB(0, 0, 0);
  // Twelve display pixels in twips; a height is a size, never negative.
  format.yHeight = ::MulDiv(12, 1440, DisplayPixelsPerInchY());
  format.bCharSet = logFont.lfCharSet;
  format.bPitchAndFamily = logFont.lfPitchAndFamily;
  // Each byte is widened through unsigned char, so 0xE9 becomes 0x00E9 and not a sign-extended
  // 0xFFE9. The loop stops one short of the array's end, and the zeroed structure supplies the
  // terminator.
  for (int i = 0; i < LF_FACESIZE_RICH - 1 && logFont.lfFaceName[i] != '\0'; ++i)
    format.szFaceName[i] = static_cast<unsigned char>(logFont.lfFaceName[i]);
  SetDefaultCharFormat(format);
  return 0;
}

BOOL KcRichText::PreTranslateMessage(MSG* msg) {
  // Delete is dispatched directly, so the base class's translation, where an accelerator could
  // claim the key, does not see it. TRUE tells the message loop that the key is done; otherwise it
  // would be dispatched a second time.
  if (msg != nullptr && msg->message == WM_KEYDOWN && msg->wParam == VK_DELETE) {
    ::TranslateMessage(msg);
    ::DispatchMessageA(msg);
    return TRUE;
  }
  return CRichEditCtrlEx::PreTranslateMessage(msg);
}

LRESULT KcRichText::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  // Null when the window has no host of this kind, so each use below tests it.
  auto* host = dynamic_cast<KcRichTextHost*>(KcFormControl::HostOf(this));
  switch (message) {
    // Cut, copy and paste end here and do not reach the rich edit's own handling, which keeps the
    // formats to the two that the clipboard helper is asked for.
    case WM_CUT: KcRtfClipboard::CutSelection(this, kBothFormats); return 0;
    case WM_COPY: KcRtfClipboard::CopySelection(this, kBothFormats); return 0;
    case WM_PASTE: KcRtfClipboard::PasteClipboard(this, kBothFormats); return 0;
    case WM_KEYDOWN:
      if (host != nullptr && wParam == VK_ESCAPE) {
        // The window procedure gets no MSG, so one is built for the host. Its time and point are
        // zero, which is enough because the host's Escape test looks only at the message and the
        // key.
        MSG key{m_hWnd, message, wParam, lParam, 0, {0, 0}};
        if (host->PreTranslateMessage(&key)) return 0;
      }
      // A clipboard key is sent back to this window as its command message, so keyboard and menu
      // commands run through the same cases above.
      if (const UINT command = KcFormControl::ClipboardCommandOf(wParam); command != 0) {
        SendMessage(command, 0, 0);
        return 0;
      }
      break;
    default: break;
  }
  // A message the filter takes stops here: neither the click tracking nor the rich edit sees it.
  // The two click calls must stay on either side of the default handling.
  if (KcFormControl::FilterMessage(this, message, wParam, lParam)) return 0;
  m_clicks.BeforeDefault(this, message, wParam, lParam);
  const LRESULT result = CRichEditCtrlEx::WindowProc(message, wParam, lParam);
  m_clicks.AfterDefault(this, message, wParam);
  return result;
}

void KcRichText::OnSetFocusNotify() {
  if (KcControlHostWnd* host = KcFormControl::HostOf(this))
    host->GenerateEvent(CustomEvent, KcFormControl::GotFocusDispId, nullptr);
}

void KcRichText::OnKillFocusNotify() {
  // Disarmed before the event goes out, and also when there is no host to raise it.
  m_clicks.Disarm();
  if (KcControlHostWnd* host = KcFormControl::HostOf(this))
    host->GenerateEvent(CustomEvent, KcFormControl::LostFocusDispId, nullptr);
}

// Every change, with the focus or without it, and no property change: the
// document property never follows what the control shows.
void KcRichText::OnChangeNotify() {
  if (KcControlHostWnd* host = KcFormControl::HostOf(this))
    host->GenerateEvent(CustomEvent, KcRichTextObj::ChangeDispId, nullptr);
}

void KcRichText::OnSelChangeNotify(NMHDR*, LRESULT* result) {
  *result = 0;
  if (KcControlHostWnd* host = KcFormControl::HostOf(this))
    host->GenerateEvent(CustomEvent, KcRichTextObj::SelChangeDispId, nullptr);
}

// The window procedure has already offered the key or mouse message to the
// canvas and raised its events; the control may go on with it.
void KcRichText::OnMessageFilterNotify(NMHDR*, LRESULT* result) { *result = 0; }

BOOL KcRichText::OnSetCursor(CWnd*, UINT hitTest, UINT) {
  // Cursors loaded from the system are shared, so they are kept without ever being destroyed.
  // Returning TRUE below ends the handling, so the rich edit does not put its own cursor back; the
  // scroll bars and borders get the arrow.
  static HCURSOR arrow = ::LoadCursor(nullptr, IDC_ARROW);
  static HCURSOR beam = ::LoadCursor(nullptr, IDC_IBEAM);
  ::SetCursor(hitTest == HTCLIENT ? beam : arrow);
  return TRUE;
}

LRESULT KcRichText::OnPrint(WPARAM wParam, LPARAM lParam) {
  CDC* dc = PrintDCFromMessage(wParam, lParam);
  auto* host = dynamic_cast<KcRichTextHost*>(KcFormControl::HostOf(this));
  KcRichTextObj* text = host != nullptr ? host->GetRichTextObj() : nullptr;
  // Also -1 when there is no context to draw on or no object to give the place.
  if (dc == nullptr || text == nullptr) return -1;
  CRect place;
  text->GetClientRect(place);
  CPoint offset = place.TopLeft();
  int border = 0;
  // Only the sunken border moves the contents inwards; for the other types the border stays 0. The
  // one width is used both across and down.
  if (text->GetBorderType() == KcControlObj::SunkenBorder) {
    int ux = 1, uy = 1, by = 0;
    text->GetBorderSize(ux, uy, border, by);
    offset.Offset(border, border);
  }
  // Moving the window origin by the negative offset shifts the drawing the other way: from an
  // origin of (0, 0), an offset of (10, 20) makes logical (0, 0) land 10 right and 20 down in a
  // one-to-one mapping. The old origin is kept for the end.
  const CPoint origin = dc->OffsetWindowOrg(-offset.x, -offset.y);
  CRect window, client;
  GetWindowRect(&window);
  GetClientRect(&client);
  // The contents from the first visible line, formatted for a page of the
  // window's size in the context's own pixels (the rich edit measures in
  // those, at the context's resolution), drawn as text cut to the client
  // area.
  CRect page(0, 0, window.Width(), window.Height()), band = client;
  // Converted while the caller's mapping and the shifted origin still hold; after the switch to
  // MM_TEXT below, the place on the device would be lost.
  dc->LPtoDP(&page);
  dc->LPtoDP(&band);
  // Saved after the shift, so RestoreDC brings back the shifted origin that the scroll bars are
  // drawn with, along with the mapping and the clip region.
  const int saved = dc->SaveDC();
  dc->SetMapMode(MM_TEXT);
  dc->SetWindowOrg(0, 0);
  dc->SetViewportOrg(0, 0);
  dc->IntersectClipRect(&band);
  dc->FillSolidRect(&band, ::GetSysColor(COLOR_WINDOW));
  const int dpiX = dc->GetDeviceCaps(LOGPIXELSX), dpiY = dc->GetDeviceCaps(LOGPIXELSY);
  // A twip is 1/1440 inch: 200 pixels at 96 per inch give 3000 twips. The 96 stands in for a
  // resolution that is not positive, which MulDiv could not divide by.
  auto twips = [](int pixels, int dpi) { return ::MulDiv(pixels, 1440, dpi > 0 ? dpi : 96); };
  FORMATRANGE range{};
  range.hdc = range.hdcTarget = dc->GetSafeHdc();
  range.rc = RECT{twips(page.left, dpiX), twips(page.top, dpiY), twips(page.right, dpiX), twips(page.bottom, dpiY)};
  range.rcPage = range.rc;
  range.chrg = {LineIndex(GetFirstVisibleLine()), -1};
  // This pass only measures, DisplayBand draws what was formatted, and the call with null frees
  // what the rich edit cached for the context; the three belong together in this order.
  FormatRange(&range, FALSE);
  DisplayBand(&band);
  FormatRange(nullptr, FALSE);
  dc->RestoreDC(saved);
  // The last two arguments are what the borders and the client area leave of the place, the room
  // for the bars: 200 wide with a border of 2 and a client width of 179 leaves 17.
  const bool bars = KcFormControl::PrintScrollBars(this, dc, client, place.Width() - 2 * border - client.Width(),
                                                   place.Height() - 2 * border - client.Height());
  dc->SetWindowOrg(origin);
  return bars ? 1 : -1;
}

// -------------------------------------------------------------- the host

BEGIN_MESSAGE_MAP(KcRichTextHost, KcControlHostWnd)
ON_WM_CREATE()
END_MESSAGE_MAP()

int KcRichTextHost::OnCreate(LPCREATESTRUCT lpcs) {
  if (KcControlHostWnd::OnCreate(lpcs) == -1) return -1;
  // A window made again starts empty, so a document that is not empty differs from this and is
  // loaded again; an empty one needs no load.
  m_loaded.Empty();
  CRect client;
  GetClientRect(&client);
  if (!m_richEdit.Create(kRichEditStyle, client, this, kRichEditId)) return -1;
  m_richEdit.SetOptions(ECOOP_OR, ECO_AUTOWORDSELECTION);
  // A rich edit sends change, selection and message filter notifications only when its event mask
  // asks for them; without this the handlers in KcRichText's message map would stay silent. The
  // bits are added to those already set.
  m_richEdit.SetEventMask(m_richEdit.GetEventMask() | kRichTextEvents);
  return 0;
}

CString KcRichTextHost::ContentsOf(const CString& document) const {
  CString contents;
  // Tested before the length, because contents held in memory may be far longer than a file name.
  if (KcSFPath::IsMemoryPath(document, &contents)) return contents;
  if (document.IsEmpty() || document.GetLength() > kLongestDocumentPath) return document;
  KcRichTextObj* text = GetRichTextObj();
  KcDisplayMgr* display = text != nullptr ? text->GetDisplayMgr() : nullptr;
  // An object without a display manager counts as a WebWorld one when the gate is asked.
  const KeWorldOrigin origin = display != nullptr ? display->GetWorldOrigin() : WebWorld;
  if (KcWorldPathGate::Check(document, origin) != KcWorldPathGate::LocalFile) return document;
  // A pipe, a device, a link or a file too large reads nothing: the text
  // itself shows.
  CString bytes;
  const CString file = KcWorldPathGate::LocalPathOf(document);
  if (!KcWorldPathGate::ReadLocalFile(file, kMaxLocalDocumentBytes, bytes, nullptr)) return document;
  return bytes;
}

bool KcRichTextHost::UpdateRichText() {
  KcRichTextObj* text = GetRichTextObj();
  if (text == nullptr || m_richEdit.GetSafeHwnd() == nullptr) return false;
  const CString& document = text->GetDocument().GetValue();
  // The property text is compared, not the contents: a file that changed under the same name is
  // not read again, and setting the same document twice keeps what the user typed.
  if (document == m_loaded) return true;
  CString error;
  if (!KcRtfClipboard::LoadContents(&m_richEdit, ContentsOf(document), SF_RTF, &error)) {
    ReportFailedContentLoad(document, &error);
    return false;
  }
  // Remembered only after a load that worked; noted earlier, a failed document would pass the test
  // above as already loaded.
  m_loaded = document;
  return true;
}

BOOL KcRichTextHost::PreTranslateMessage(MSG* msg) {
  if (msg != nullptr && msg->message == WM_KEYDOWN && msg->wParam == VK_ESCAPE) {
    // The key counts as handled even without a parent window. WindowProc calls this too, for an
    // Escape that reaches the rich edit directly.
    if (CWnd* canvas = GetParent()) canvas->SetFocus();
    return TRUE;
  }
  return KcControlHostWnd::PreTranslateMessage(msg);
}
