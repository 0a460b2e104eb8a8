/*
 * Turns the messages of native windows inside form controls into the events of their hosts, and
 * gathers the property, font, drawing and printing helpers those controls share. A message is
 * offered to the canvas and then to the host's navigation filter; if neither takes it, mouse,
 * key-down and character events are raised before the native handling, key-up and focus events
 * after it. KcGlyphButton runs this sequence in its WindowProc. KcEditClicks builds click and
 * double-click events out of presses and releases, and keeps its state between a call before the
 * native handling and one after it. HostOf looks only at the direct parent, so a native window
 * must sit immediately inside its host.
 */
#include "axl/controls/form_control.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "axl/controls/button_obj.h"
#include "axl/controls/control_host_wnd.h"
#include "axl/controls/control_obj.h"
#include "axl/world/data_form_obj.h"
#include "gpk/canvas/graphic_canvas.h"
#include "gpk/objects/font_obj.h"
#include "gpk/props/event.h"
#include "gpk/props/event_data.h"
#include "gpk/props/field_variant.h"
#include "gpk/props/property_context.h"
#include "gpk/props/property_target.h"
#include "gpk/props/bool_field.h"
#include "gpk/props/string_field.h"
#include "datapak/ui_utilities.h"
#include "platform/afx/dc.h"
#include "platform/afx/extension_module.h"
#include "platform/afx/window_dcs.h"
#include "platform/user/bitmap_resources.h"
#include "platform/afx/gdi_objects.h"
#include "platform/afx/wnd.h"
#include "platform/user/input.h"
#include "platform/user/painting.h"
#include "platform/user/scroll_bar.h"
#include "resources/sharedres/axl_data.h"
#include "resources/sharedres/axl_forms.h"
#include "resources/sharedres/resource.h"

namespace {

// Shift, Ctrl and Alt as the events number them: from a mouse message's
// flags for the first two, the keyboard for Alt.
short MouseShift(WPARAM flags) {
  // The bits add up: Ctrl and Alt together give 2 + 4 = 6. Mouse messages carry no flag for Alt,
  // hence the separate key query, whose high bit means the key is down.
  short shift = 0;
  if ((flags & MK_SHIFT) != 0) shift |= 1;
  if ((flags & MK_CONTROL) != 0) shift |= 2;
  if ((::GetKeyState(VK_MENU) & 0x8000) != 0) shift |= 4;
  return shift;
}

// The buttons held, as a mask (1 left, 2 right, 4 middle).
short HeldButtons(WPARAM flags) {
  // Several buttons may be held at once: left and middle give 1 + 4 = 5. This differs from the
  // single button number that press and release events carry.
  short buttons = 0;
  if ((flags & MK_LBUTTON) != 0) buttons |= 1;
  if ((flags & MK_RBUTTON) != 0) buttons |= 2;
  if ((flags & MK_MBUTTON) != 0) buttons |= 4;
  return buttons;
}

void RaiseCustom(KcControlHostWnd* host, LONG dispId, KcVariableDLP* parameters) {
  host->GenerateEvent(CustomEvent, dispId, new KcCustomEventData(parameters));
}

}  // namespace

KcControlHostWnd* KcFormControl::HostOf(CWnd* window) {
  if (window == nullptr || window->GetSafeHwnd() == nullptr) return nullptr;
  // The permanent map yields just the objects already attached to a handle, so no temporary CWnd
  // is made. A parent that is unknown or of another class ends as null, which callers take to mean
  // that there is no host.
  return dynamic_cast<KcControlHostWnd*>(CWnd::FromHandlePermanent(::GetParent(window->GetSafeHwnd())));
}

bool KcFormControl::FilterMessage(CWnd* window, UINT message, WPARAM wParam, LPARAM lParam) {
  KcControlHostWnd* host = HostOf(window);
  return host != nullptr && FilterHostMessage(host, window->GetSafeHwnd(), message, wParam, lParam);
}

bool KcFormControl::FilterHostMessage(KcControlHostWnd* host, HWND window, UINT message, WPARAM wParam,
                                      LPARAM lParam) {
  // The canvas has the first say, and the navigation filter sees just what the canvas let through.
  // A host without a site or canvas still gets its navigation handling.
  KcControlObj* site = host->GetSiteObj();
  KcGraphicCanvas* canvas = site != nullptr ? site->GetCanvas() : nullptr;
  if (canvas != nullptr && canvas->FilterChildMessage(window, message, wParam, lParam)) return true;
  return host->FilterNavigationMessage(message, wParam, lParam);
}

// Raises the events that come ahead of the native handling. The button variable carries two facts:
// its size is the button number and its sign tells a press from a release. WM_RBUTTONUP gives -2,
// so 2 is stored in lastReleased and the mouse-up event reports button 2. Double-click messages
// count as presses here; a caller that wants no mouse-down event for them must hold them back
// itself.
void KcFormControl::RaiseBeforeDefault(CWnd* window, UINT message, WPARAM wParam, LPARAM lParam, int* lastReleased) {
  KcControlHostWnd* host = HostOf(window);
  if (host == nullptr) return;
  const LONG x = GET_X_LPARAM(lParam), y = GET_Y_LPARAM(lParam);
  short button = 0;
  switch (message) {
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK: button = 1; break;
    case WM_RBUTTONDOWN:
    case WM_RBUTTONDBLCLK: button = 2; break;
    case WM_MBUTTONDOWN:
    case WM_MBUTTONDBLCLK: button = 4; break;
    case WM_LBUTTONUP: button = -1; break;
    case WM_RBUTTONUP: button = -2; break;
    case WM_MBUTTONUP: button = -4; break;
    case WM_MOUSEMOVE:
      host->GenerateMouseMoveEvent(HeldButtons(wParam), MouseShift(wParam), x, y, MouseMoveDispId);
      return;
    case WM_KEYDOWN: {
      KcVariableDLP parameters;
      KcEvent::GetKeyUpDownEventVars(&parameters, static_cast<int>(wParam), KcEvent::GetShiftKeyState());
      RaiseCustom(host, KeyDownDispId, &parameters);
      return;
    }
    case WM_CHAR: {
      KcVariableDLP parameters;
      KcEvent::GetKeyPressEventVars(&parameters, static_cast<int>(wParam));
      RaiseCustom(host, KeyPressDispId, &parameters);
      return;
    }
    default: return;
  }
  if (button > 0) {
    host->GenerateMouseDownEvent(button, MouseShift(wParam), x, y, MouseDownDispId);
    return;
  }
  // Stored before the event goes out, so that a later click event can name the button that was
  // released. Callers without use for it may pass null.
  if (lastReleased != nullptr) *lastReleased = -button;
  host->GenerateMouseUpEvent(static_cast<short>(-button), MouseShift(wParam), x, y, MouseUpDispId);
}

// The counterpart that runs once the native window has dealt with the message, so handlers of
// key-up and focus events meet the window in its updated state. The focus events carry no data.
void KcFormControl::RaiseAfterDefault(CWnd* window, UINT message, WPARAM wParam) {
  KcControlHostWnd* host = HostOf(window);
  if (host == nullptr) return;
  switch (message) {
    case WM_KEYUP: {
      KcVariableDLP parameters;
      KcEvent::GetKeyUpDownEventVars(&parameters, static_cast<int>(wParam), KcEvent::GetShiftKeyState());
      RaiseCustom(host, KeyUpDispId, &parameters);
      break;
    }
    case WM_SETFOCUS: host->GenerateEvent(CustomEvent, GotFocusDispId, nullptr); break;
    case WM_KILLFOCUS: host->GenerateEvent(CustomEvent, LostFocusDispId, nullptr); break;
    default: break;
  }
}

// Gives the message to send to an edit window for a Ctrl shortcut, or 0 if the key is none of the
// four. Letter key codes equal the upper-case characters, so the comparison holds whatever the
// state of Shift.
UINT KcFormControl::ClipboardCommandOf(WPARAM key) {
  if ((::GetKeyState(VK_CONTROL) & 0x8000) == 0) return 0;
  return key == 'C' ? WM_COPY : key == 'V' ? WM_PASTE : key == 'X' ? WM_CUT : key == 'Z' ? EM_UNDO : 0;
}

// The result is false in every case, so a setter can report the failure and return in one
// statement. Without a context the failure goes unreported but is still a failure.
bool KcFormControl::ReportBadType(KcControlObj* control, KcPropertyContext* context, const CString& identifier,
                                  LONG dispId, KcFieldVariant& value, KeFieldType expected) {
  if (context != nullptr) context->ReportCannotSetValueBadType(control, identifier, dispId, value, expected);
  return false;
}

// Sets one property out of the set that form controls share, with rows telling which id each
// property has in the calling control. The value is converted first and the control is touched
// only if that succeeds. The pointers text and enabled are used unchecked, so they must be valid
// whenever their rows can match.
bool KcFormControl::SetCommonProperty(KcControlObj* control, const CommonRows& rows, KcSFString* text,
                                      KcSFBool* enabled, KcPropertyContext* context, const CString& identifier,
                                      LONG dispId, KcFieldVariant& value) {
  // Tested ahead of the rows, so a negative id can't match a row that itself holds a negative
  // number.
  if (dispId < 0) {
    if (context != nullptr) context->ReportUnknownProperty(identifier, dispId);
    return false;
  }
  if (dispId == rows.text || dispId == rows.toolTip) {
    CString string;
    if (!value.GetString(string)) return ReportBadType(control, context, identifier, dispId, value, SFString);
    if (dispId == rows.text) return text->SetValue(string);
    // Tool tip and enabled state report success once the value has converted; text, location and
    // visibility return the result of their setter.
    control->SetToolTipText(string);
    return true;
  }
  if (dispId == rows.location) {
    KcWPoint point;
    if (!value.GetPoint(point)) return ReportBadType(control, context, identifier, dispId, value, SFVec2);
    return control->SetLocation(point);
  }
  // Width and height share one setter, whose last argument is true for the width. It gets the raw
  // value and the context, so conversion is left to it.
  if (dispId == rows.width || dispId == rows.height)
    return control->SetClippedSize(context, identifier, dispId, value, dispId == rows.width);
  if (dispId == rows.visible || dispId == rows.enabled) {
    bool flag = false;
    if (!value.GetBoolean(flag)) return ReportBadType(control, context, identifier, dispId, value, SFBool);
    if (dispId == rows.visible) return control->SetVisibility(flag);
    enabled->SetValue(flag);
    return true;
  }
  // No value is accepted for the font at this point; whatever arrives is reported with an
  // interface as the expected type.
  if (dispId == rows.font) return ReportBadType(control, context, identifier, dispId, value, CFInterface);
  if (context != nullptr) context->ReportUnknownProperty(identifier, dispId);
  return false;
}

void KcFormControl::AddStandardEventDispIds(CDWordArray& ids) {
  // The same ten ids appear in GetStandardEventName and GetStandardEventParams; an event added
  // here needs an entry in both, or its name and parameters can't be found.
  static constexpr LONG kIds[] = {ClickDispId,     DblClickDispId, KeyDownDispId,  KeyPressDispId, KeyUpDispId,
                                  MouseDownDispId, MouseMoveDispId, MouseUpDispId, GotFocusDispId, LostFocusDispId};
  for (LONG id : kIds) ids.Add(static_cast<DWORD>(id));
}

bool KcFormControl::GetStandardEventName(LONG dispId, CString& name) {
  struct Event {
    LONG dispId;
    UINT nameId;
  };
  static constexpr Event kEvents[] = {
      {ClickDispId, IDS_EVENT_CLICK},           {DblClickDispId, IDS_EVENT_DBLCLICK},
      {KeyDownDispId, IDS_EVENT_KEY_DOWN},      {KeyPressDispId, IDS_EVENT_KEY_PRESS},
      {KeyUpDispId, IDS_EVENT_KEY_UP},          {MouseDownDispId, IDS_EVENT_MOUSE_DOWN},
      {MouseMoveDispId, IDS_EVENT_MOUSE_MOVE},  {MouseUpDispId, IDS_EVENT_MOUSE_UP},
      {GotFocusDispId, IDS_EVENT_GOT_FOCUS},    {LostFocusDispId, IDS_EVENT_LOST_FOCUS},
  };
  // False means either that the id is not a standard one or that loading the name failed.
  for (const Event& event : kEvents)
    if (event.dispId == dispId) return KcDataFormObj::LoadEventName(event.nameId, name);
  return false;
}

// Describes an event's parameters by filling the list with zero placeholders, using the same
// helpers that build the key events when they are raised. The focus events succeed with the list
// left as it was, since they have no parameters.
bool KcFormControl::GetStandardEventParams(LONG dispId, KcVariableDLP* params) {
  if (params == nullptr) return false;
  switch (dispId) {
    case ClickDispId:
    case DblClickDispId: return KcEvent::GetClickEventVars(params, 0);
    case KeyDownDispId:
    case KeyUpDispId: return KcEvent::GetKeyUpDownEventVars(params, 0, 0);
    case KeyPressDispId: return KcEvent::GetKeyPressEventVars(params, 0);
    case MouseDownDispId:
    case MouseMoveDispId:
    case MouseUpDispId: return KcEvent::GetMouseEventVars(params, 0, 0, KcWPoint(0, 0));
    case GotFocusDispId:
    case LostFocusDispId: return true;
    default: return false;
  }
}

bool KcFormControl::GetLogFont(const KcFontObj& font, const KcGraphicCanvas* canvas, LOGFONTA* logFont) {
  if (logFont == nullptr || !font.GetLogFont(logFont)) return false;
  const int size = font.GetSizeDP(canvas);
  // A negative lfHeight asks GDI for a character height without internal leading, while a positive
  // one would mean the cell height. The absolute value comes first so that the sign is the same
  // whatever the conversion returns: 16 and -16 both become -16. Without a canvas the size is used
  // unconverted.
  logFont->lfHeight = -std::abs(canvas != nullptr ? canvas->PointsToLP(size) : size);
  return true;
}

void KcFormControl::ReplaceFont(CWnd* window, CFont& font, const LOGFONTA& logFont) {
  // CreateFontIndirect attaches a new handle to the object, so the CFont has to be empty first.
  // The window keeps just the handle, not the object, so the CFont must live as long as the window
  // uses it.
  if (font.GetSafeHandle() != nullptr) font.DeleteObject();
  if (font.CreateFontIndirect(&logFont) && window != nullptr && window->GetSafeHwnd() != nullptr)
    window->SetFont(&font, FALSE);
}

// Fills the rectangle, draws a square glyph at its left edge, centred in height, and puts the
// caption in the space that remains. The glyph comes from a strip of 12 by 12 images, with sourceX
// selecting the one to draw. At a scale of 1.5 the glyph is 18 wide and the gap 9, so the caption
// starts 27 to the right of the rectangle's left edge.
void KcFormControl::DrawGlyphAndCaption(CDC* dc, CRect rect, const GlyphCaption& what) {
  constexpr int kGlyph = 12;
  dc->SetBkColor(what.background);
  // An opaque text call with an empty string paints no characters and just fills the rectangle
  // with the background colour.
  dc->ExtTextOut(rect.left, rect.top, ETO_OPAQUE | (what.mirrored ? ETO_RTLREADING : 0), &rect, CString(), nullptr);
  int side = static_cast<int>(kGlyph * what.scale);
  const int gap = static_cast<int>(6 * what.scale);
  const int top = rect.top + (rect.Height() - side) / 2 + 1;
  // A scale below one twelfth truncates to 0; the glyph is then drawn one unit wide instead of
  // vanishing.
  side = std::max(side, 1);
  // At the native size a plain copy leaves the pixels unchanged; any other size has to be
  // stretched from the 12 by 12 source.
  if (side == kGlyph)
    dc->BitBlt(rect.left, top, side, side, what.strip, what.sourceX, 0, SRCCOPY);
  else
    dc->StretchBlt(rect.left, top, side, side, what.strip, what.sourceX, 0, kGlyph, kGlyph, SRCCOPY);
  rect.left += side + gap;
  if (rect.Width() <= 0 || what.text.IsEmpty()) return;
  // A null oldFont means that the DC keeps its present font and that there is nothing to put back
  // at the end.
  CFont* oldFont = what.font != nullptr && what.font->GetSafeHandle() != nullptr ? dc->SelectObject(what.font) : nullptr;
  dc->SetBkMode(TRANSPARENT);
  dc->SetTextColor(what.textColour);
  dc->SetTextAlign(TA_LEFT | TA_TOP);
  const CSize extent = dc->GetTextExtent(what.text);
  const int y = (rect.bottom - extent.cy - rect.top) / 2 + 1;
  dc->ExtTextOut(rect.left, y, ETO_CLIPPED, &rect, what.text, nullptr);
  // DrawFocusRect works by XOR, so a second call over the same pixels would erase the rectangle.
  // The opaque fill at the top gives each drawing a fresh ground.
  if (what.focus) {
    const CRect focus(rect.left, y, rect.right, rect.bottom);
    ::DrawFocusRect(dc->GetSafeHdc(), &focus);
  }
  // The caller's font must not stay selected, or it could not be deleted while this DC exists.
  if (oldFont != nullptr) dc->SelectObject(oldFont);
}

// Tells how far a control's drawing must be moved to land in its place. On a printing DC that is
// the corner of the control's client rectangle; otherwise it is the window's own origin expressed
// in the canvas window's coordinates. If either window is lacking, the offset is (0, 0).
CPoint KcFormControl::GetPrintOffset(const KcControlObj* control, CWnd* window, CDC* dc) {
  if (dc != nullptr && dc->IsPrinting() && control != nullptr) {
    CRect client;
    control->GetClientRect(client);
    return client.TopLeft();
  }
  CPoint origin(0, 0);
  KcGraphicCanvas* canvas = control != nullptr ? control->GetCanvas() : nullptr;
  CWnd* canvasWindow = canvas != nullptr ? canvas->GetHostWindow() : nullptr;
  if (window != nullptr && window->GetSafeHwnd() != nullptr && canvasWindow != nullptr &&
      canvasWindow->GetSafeHwnd() != nullptr)
    ::MapWindowPoints(window->GetSafeHwnd(), canvasWindow->GetSafeHwnd(), &origin, 1);
  return origin;
}

// Clicks every default button among the direct children of the canvas window, going through them
// in z-order from the top. ClickFirstDefaultButton makes the same walk but stops after one.
void KcFormControl::ClickDefaultButtons(CWnd* canvasWindow) {
  if (canvasWindow == nullptr || canvasWindow->GetSafeHwnd() == nullptr) return;
  for (CWnd* child = canvasWindow->GetTopWindow(); child != nullptr; child = child->GetNextWindow(GW_HWNDNEXT)) {
    auto* host = dynamic_cast<KcButtonHost*>(CWnd::FromHandlePermanent(child->GetSafeHwnd()));
    // Children that are not button hosts are passed over; the walk doesn't end at them.
    if (host == nullptr) continue;
    KcButtonObj* button = host->GetButtonObj();
    if (button != nullptr && button->IsDefaultButton()) host->GenerateClickEvent(ClickDispId, 0);
  }
}

void KcFormControl::PrintClientInto(CWnd* window, CDC* dc, const CRect& client) {
  // Saving the DC lets the restore below undo the clipping and whatever the window selects or
  // changes while it draws. The clip starts at (0, 0), so the caller must have moved the origin to
  // the window's place beforehand.
  const int saved = dc->SaveDC();
  dc->IntersectClipRect(0, 0, client.Width(), client.Height());
  window->SendMessage(WM_PRINTCLIENT, reinterpret_cast<WPARAM>(dc->GetSafeHdc()), PRF_CLIENT);
  dc->RestoreDC(saved);
}

// Draws pictures of a window's scroll bars beside its client area. Each bar is made as a temporary
// control that takes on the window's range, page and position, is drawn into a bitmap and copied
// across. For a client of 200 by 100 at the origin and 17 units of room on the right, the vertical
// bar is 17 by 100 at x 200. A bar that is not there counts as success; false means that a memory
// DC or bitmap could not be made.
bool KcFormControl::PrintScrollBars(CWnd* window, CDC* dc, const CRect& client, int roomRight, int roomBelow) {
  struct Bar {
    int which;
    DWORD style;
    UINT id;
    int width, height, x, y;
  };
  const Bar bars[] = {
      {SB_VERT, SBS_VERT | SBS_LEFTALIGN, 100, roomRight, client.Height(), client.right, client.top},
      {SB_HORZ, SBS_HORZ | SBS_TOPALIGN, 101, client.Width(), roomBelow, client.left, client.bottom},
  };
  for (const Bar& bar : bars) {
    SCROLLINFO info{};
    info.cbSize = sizeof info;
    info.fMask = SIF_RANGE | SIF_PAGE | SIF_POS | SIF_TRACKPOS;
    // With no room for the bar, or no scroll information because the window lacks it, the bar is
    // skipped and the other one still gets its turn.
    if (bar.width <= 0 || bar.height <= 0 || !::GetScrollInfo(window->GetSafeHwnd(), bar.which, &info)) continue;
    // Created without WS_VISIBLE, so the temporary bar does not show up on the screen.
    const HWND scroll = ::CreateWindowExA(0, "SCROLLBAR", nullptr, WS_CHILD | bar.style, 0, 0, bar.width, bar.height,
                                          window->GetSafeHwnd(), reinterpret_cast<HMENU>(static_cast<UINT_PTR>(bar.id)),
                                          nullptr, nullptr);
    if (scroll == nullptr) continue;
    // The tracking position can be read but not set, so it is dropped from the mask before the
    // values are written.
    info.fMask = SIF_RANGE | SIF_PAGE | SIF_POS;
    ::SetScrollInfo(scroll, SB_CTL, &info, FALSE);
    CClientDC screen(nullptr);
    CDC memory;
    CBitmap bitmap;
    const bool made = memory.CreateCompatibleDC(&screen) && bitmap.CreateCompatibleBitmap(&screen, bar.width, bar.height);
    if (made) {
      CBitmap* old = memory.SelectObject(&bitmap);
      ::SendMessageA(scroll, WM_PRINTCLIENT, reinterpret_cast<WPARAM>(memory.GetSafeHdc()), PRF_OWNED);
      dc->BitBlt(bar.x, bar.y, bar.width, bar.height, &memory, 0, 0, SRCCOPY);
      // Deselecting first lets the bitmap be deleted when it goes out of scope at the end of this
      // pass.
      memory.SelectObject(old);
    }
    ::DestroyWindow(scroll);
    // Tested only after the temporary window is gone, so a failure doesn't leave it behind.
    if (!made) return false;
  }
  return true;
}

bool KcFormControl::ClickFirstDefaultButton(CWnd* canvasWindow) {
  if (canvasWindow == nullptr || canvasWindow->GetSafeHwnd() == nullptr) return false;
  for (CWnd* child = canvasWindow->GetTopWindow(); child != nullptr; child = child->GetNextWindow(GW_HWNDNEXT)) {
    auto* host = dynamic_cast<KcButtonHost*>(CWnd::FromHandlePermanent(child->GetSafeHwnd()));
    KcButtonObj* button = host != nullptr ? host->GetButtonObj() : nullptr;
    // Here the button's native window must exist too; a default button without one is passed over,
    // and the search continues.
    if (button != nullptr && button->IsDefaultButton() && host->GetButton()->GetSafeHwnd() != nullptr) {
      host->GenerateClickEvent(ClickDispId, 0);
      return true;
    }
  }
  return false;
}

// ---------------------------------------------------------- edit clicks

namespace {

bool IsPress(UINT m) { return m == WM_LBUTTONDOWN || m == WM_RBUTTONDOWN || m == WM_MBUTTONDOWN; }
bool IsRelease(UINT m) { return m == WM_LBUTTONUP || m == WM_RBUTTONUP || m == WM_MBUTTONUP; }
bool IsDoubleClick(UINT m) { return m == WM_LBUTTONDBLCLK || m == WM_RBUTTONDBLCLK || m == WM_MBUTTONDBLCLK; }

}  // namespace

// Call this ahead of the native handling and AfterDefault behind it, for the same message. In a
// double-click, the first press arms and its release makes the click. The second press arrives as
// a double-click message: it raises no mouse-down event and does not arm, so the release that ends
// it gives a mouse-up event but no second click.
void KcEditClicks::BeforeDefault(CWnd* window, UINT message, WPARAM wParam, LPARAM lParam) {
  if (IsPress(message)) {
    m_armed = true;
    m_clicked = false;
  }
  if (!IsDoubleClick(message)) KcFormControl::RaiseBeforeDefault(window, message, wParam, lParam, &m_lastReleased);
}

void KcEditClicks::AfterDefault(CWnd* window, UINT message, WPARAM wParam) {
  if (message == WM_KEYUP) KcFormControl::RaiseAfterDefault(window, message, wParam);
  // Losing the focus drops a press that was begun, and this happens even if the window has no
  // host.
  if (message == WM_KILLFOCUS) Disarm();
  KcControlHostWnd* host = KcFormControl::HostOf(window);
  if (host == nullptr) return;
  if (IsRelease(message) && m_armed) {
    // BeforeDefault has already stored the button of this very release, so the click event names
    // the right one.
    host->GenerateClickEvent(KcFormControl::ClickDispId, static_cast<short>(m_lastReleased));
    m_armed = false;
    m_clicked = true;
  }
  // A double-click counts just when a completed click came before it, and clearing the flag allows
  // one such event for each click.
  if (IsDoubleClick(message) && m_clicked) {
    host->GenerateDblClickEvent(KcFormControl::DblClickDispId);
    m_clicked = false;
  }
}

// ------------------------------------------------------ glyph buttons

HBITMAP KcGlyphButton::LoadStrip(UINT resourceId) {
  // The caller owns the bitmap that comes back and must delete it; null means that it was not
  // found or not loaded. For right-to-left use a mirrored copy takes the place of the loaded
  // strip, which is deleted. If mirroring fails, the strip is returned as loaded.
  LPCTSTR name = MAKEINTRESOURCE(resourceId);
  const HINSTANCE module = AfxFindResourceHandle(name, RT_BITMAP);
  HBITMAP handle = module != nullptr ? ::LoadBitmapA(module, name) : nullptr;
  if (handle != nullptr && KcUtils::IsAppBiDiEnabled()) {
    if (HBITMAP mirrored = KcUtils::CreateMirroredBitmap(handle, nullptr)) {
      ::DeleteObject(handle);
      handle = mirrored;
    }
  }
  return handle;
}

// Windows sends the double-click notification to the parent; the reflected entry brings it back to
// the button itself.
BEGIN_MESSAGE_MAP(KcGlyphButton, CButton)
ON_CONTROL_REFLECT(BN_DOUBLECLICKED, OnDoubleClicked)
ON_WM_PAINT()
ON_WM_ERASEBKGND()
ON_WM_CREATE()
ON_MESSAGE(WM_PRINT, OnPrint)
END_MESSAGE_MAP()

LRESULT KcGlyphButton::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  // The order decides who sees a message. One taken by the filter, or a key taken by
  // OnRoutedKeyDown, raises no event and doesn't reach the native button.
  if (KcFormControl::FilterMessage(this, message, wParam, lParam)) return 0;
  if (message == WM_KEYDOWN && OnRoutedKeyDown(wParam)) return 0;
  KcFormControl::RaiseBeforeDefault(this, message, wParam, lParam, &m_lastReleased);
  const LRESULT result = CButton::WindowProc(message, wParam, lParam);
  KcFormControl::RaiseAfterDefault(this, message, wParam);
  return result;
}

int KcGlyphButton::OnCreate(LPCREATESTRUCT lpcs) {
  if (CButton::OnCreate(lpcs) == -1) return -1;
  // The style is applied to an existing window, so the base class has to succeed first; -1 makes
  // Windows abandon the creation.
  ApplyMirroredExStyle(this);
  return 0;
}

void KcGlyphButton::OnDoubleClicked() {
  if (KcControlHostWnd* host = KcFormControl::HostOf(this)) host->GenerateDblClickEvent(KcFormControl::DblClickDispId);
}

BOOL KcGlyphButton::OnEraseBkgnd(CDC* dc) {
  CRect client;
  GetClientRect(&client);
  dc->FillSolidRect(&client, GetBackground());
  // TRUE tells Windows that the background is done, so it does no erasing of its own.
  return TRUE;
}

void KcGlyphButton::DrawItem(LPDRAWITEMSTRUCT item) {
  if (item == nullptr) return;
  int kind = KcButton::StateNormal;
  // Pressed wins over disabled when both bits are set; GetWindowKind keeps the same order, so both
  // drawing paths agree.
  if ((item->itemState & ODS_SELECTED) != 0)
    kind = KcButton::StatePressed;
  else if ((item->itemState & ODS_DISABLED) != 0)
    kind = KcButton::StateDisabled;
  Draw(CDC::FromHandle(item->hDC), item->rcItem, kind);
}

// Reads the state from the window itself, for painting and printing, where no DRAWITEMSTRUCT
// supplies it.
int KcGlyphButton::GetWindowKind() const {
  if ((GetState() & BST_PUSHED) != 0) return KcButton::StatePressed;
  return IsWindowEnabled() ? KcButton::StateNormal : KcButton::StateDisabled;
}

void KcGlyphButton::OnPaint() {
  // Painting is done entirely here, without the native button's own WM_PAINT handling.
  CPaintDC dc(this);
  CRect client;
  GetClientRect(&client);
  Draw(&dc, client, GetWindowKind());
}

LRESULT KcGlyphButton::OnPrint(WPARAM wParam, LPARAM lParam) {
  CDC* dc = PrintDCFromMessage(wParam, lParam);
  if (dc == nullptr) return 1;
  KcControlHostWnd* host = KcFormControl::HostOf(this);
  const CPoint offset = KcFormControl::GetPrintOffset(host != nullptr ? host->GetSiteObj() : nullptr, this, dc);
  // Moving the window origin by the negative offset shifts the drawing the positive way: with an
  // offset of (30, 40), what Draw puts at (0, 0) comes out at (30, 40). The old origin is kept and
  // put back, because the DC belongs to the sender of the message.
  const CPoint origin = dc->OffsetWindowOrg(-offset.x, -offset.y);
  CRect client;
  GetClientRect(&client);
  Draw(dc, client, GetWindowKind());
  dc->SetWindowOrg(origin);
  return 1;
}
