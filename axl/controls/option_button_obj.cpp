/*
 * Keeps an option button's selection in step across three places: the value field of the object,
 * the selected flag of the button window and the value of an enclosing option group. Property
 * changes run from the object through UpdateOptionButton into the window, with the group's value
 * replacing the button's own when there is a group. Clicks and arrow keys run the other way: the
 * window flags change first, then the group's value, and a click's own events come last.
 */
#include "axl/controls/option_button_obj.h"

#include <memory>
#include <new>
#include <vector>

#include "axl/controls/button_obj.h"
#include "axl/controls/form_control.h"
#include "axl/controls/option_group_obj.h"
#include "axl/world/axl_module.h"
#include "datapak/ui_utilities.h"
#include "gpk/canvas/graphic_canvas.h"
#include "gpk/props/class_info.h"
#include "gpk/props/field_variant.h"
#include "gpk/props/field_vector.h"
#include "gpk/props/property_context.h"
#include "platform/afx/dc.h"
#include "platform/afx/extension_module.h"
#include "platform/afx/window_dcs.h"
#include "platform/user/bitmap_resources.h"
#include "resources/sharedres/axl_forms.h"
#include "resources/sharedres/axl_world.h"
#include "resources/sharedres/chart_kinds.h"
#include "resources/sharedres/resource.h"
#include "resources/sharedres/wormhole.h"

// ------------------------------------------------------------ the object

KcOptionButtonObj::KcOptionButtonObj(const CString& name, KcGraphicCanvas* canvas)
    : KcControlObj(name, canvas, NoBorder) {
  SetBorderScalable(false);
  m_buttonFont.SetDefaultSansSerifFaceName();
  m_buttonFont.SetSize(9.0);
}

KcControlHostWnd* KcOptionButtonObj::CreateHostWnd() { return new (std::nothrow) KcOptionButtonHost(this); }

KiClassInfo* KcOptionButtonObj::GetClassInfoStatic() { return TClassInfoCache<KcOptionButtonObj>::Instance(); }

bool KcOptionButtonObj::GetPropertyInfo(KcPropertyInfoDLP* list) {
  GetPropertySet(list);
  InitDefaultValues(list);
  return true;
}

void KcOptionButtonObj::GetPropertySet(KcPropertyInfoDLP* list) {
  static constexpr tagPROPINITDATA kRows[] = {
      {IDS_PROP_CAPTION, CaptionDispId, SFString, VT_LPSTR},
      {IDS_PROP_CHART_VALUE, ValueDispId, SFBool, VT_BOOL},
      {IDS_PROP_LOCATION, LocationDispId, SFVec2, VT_VECTOR | VT_R8},
      {IDS_PROP_WIDTH, WidthDispId, SFFloat, VT_R8},
      {IDS_PROP_HEIGHT, HeightDispId, SFFloat, VT_R8},
      {IDS_PROP_TOOLTIP_TEXT, ToolTipTextDispId, SFString, VT_LPSTR},
      {IDS_PROP_VISIBLE, VisibleDispId, SFBool, VT_BOOL},
      {IDS_PROP_ENABLED, EnabledDispId, SFBool, VT_BOOL},
      {IDS_PROP_BK_COLOR, BkgdColorDispId, SFColor, VT_I4},
  };
  // A sample button without a canvas supplies the values its constructor sets, so the defaults
  // live in one place. The fields are passed as pointers into the sample, which is why it is
  // released only at the end.
  auto* button = new KcOptionButtonObj(CString(), nullptr);
  KcSFBool visible(button->Visible());
  KcSFString tip(button->GetToolTipText());
  KcFieldVector fields;
  // The nine fields stand in the same order as the nine rows above; a row added or moved needs the
  // same change here, and in the count.
  fields.SetFields(9, &button->m_caption, &button->m_value, &button->m_location, &button->m_width, &button->m_height,
                   &tip, &visible, &button->m_enabled, &button->m_bkgdColor);
  LoadPropertyData(kRows, fields, list);
  GetFontPropertySet(list, &button->m_buttonFont, FontDispId, LoadAxlString(IDS_PROP_WINDOW_FONT));
  button->Release();
}

bool KcOptionButtonObj::ClassObjectGetEventDispIds(CDWordArray& ids) {
  KcFormControl::AddStandardEventDispIds(ids);
  return true;
}

bool KcOptionButtonObj::ClassObjectGetEventName(LONG dispId, CString& name) {
  return KcFormControl::GetStandardEventName(dispId, name);
}

bool KcOptionButtonObj::ClassObjectGetEventParams(LONG dispId, KcVariableDLP* params) {
  return KcFormControl::GetStandardEventParams(dispId, params);
}

KcOptionGroupObj* KcOptionButtonObj::GetGroup() const { return dynamic_cast<KcOptionGroupObj*>(GetParent()); }

// Both sides count from 1, so a group value of 2 gives true to the second child and false to the
// others. Outside a group the stored value stays as it is.
void KcOptionButtonObj::UpdateValue() {
  if (KcOptionGroupObj* group = GetGroup()) m_value.SetValue(group->GetValue() == group->IndexOf(this));
}

bool KcOptionButtonObj::CreateControl() {
  // The value is fetched before the window is made, since the first UpdateOptionButton pushes
  // whatever the field holds by then.
  UpdateValue();
  return KcControlObj::CreateControl();
}

bool KcOptionButtonObj::SetPropertyEx(KcPropertyContext* context, const CString& identifier, LONG dispId,
                                      KcFieldVariant& value) {
  static constexpr KcFormControl::CommonRows kRows{CaptionDispId, ToolTipTextDispId, LocationDispId, WidthDispId,
                                                   HeightDispId,  VisibleDispId,     EnabledDispId,  FontDispId};
  switch (dispId) {
    case ValueDispId: {
      bool flag = false;
      if (!value.GetBoolean(flag)) return KcFormControl::ReportBadType(this, context, identifier, dispId, value, SFBool);
      // Only the field changes here; a live window follows in OnPropertiesComplete. In an option
      // group UpdateValue overwrites the field there with the state that the group's value gives.
      m_value.SetValue(flag);
      return true;
    }
    case BkgdColorDispId: {
      COLORREF colour = 0;
      if (!value.GetColor(colour)) return KcFormControl::ReportBadType(this, context, identifier, dispId, value, SFColor);
      m_bkgdColor.SetValue(colour);
      return true;
    }
    default:
      return KcFormControl::SetCommonProperty(this, kRows, &m_caption, &m_enabled, context, identifier, dispId,
                                              value);
  }
}

bool KcOptionButtonObj::GetProperty(LONG dispId, KcFieldVariant& value) {
  switch (dispId) {
    case ValueDispId: {
      auto* host = dynamic_cast<KcOptionButtonHost*>(GetControlHostWnd());
      // A click or an arrow key changes the window's flag and not this object's field, so the
      // field can be out of date while the window exists.
      const bool live = host != nullptr && host->IsLive() && host->GetButton()->GetSafeHwnd() != nullptr;
      value.SetBoolean(live ? host->GetButton()->IsSelected() : GetValue());
      return true;
    }
    case CaptionDispId: value.SetString(m_caption.GetValue()); return true;
    case LocationDispId: value.SetPoint(GetLocation()); return true;
    case WidthDispId: value.SetFloat(GetWidth()); return true;
    case HeightDispId: value.SetFloat(GetHeight()); return true;
    case VisibleDispId: value.SetBoolean(Visible()); return true;
    case EnabledDispId: value.SetBoolean(IsEnabled()); return true;
    case BkgdColorDispId: value.SetColor(GetBkgdColor()); return true;
    case FontDispId: value.SetPropertyTarget(&m_buttonFont); return true;
    case ToolTipTextDispId: value.SetString(GetToolTipText()); return true;
    default: return false;
  }
}

KcPropertyTarget* KcOptionButtonObj::GetPropertyInterface(LONG dispId) {
  return dispId == FontDispId ? &m_buttonFont : nullptr;
}

void KcOptionButtonObj::OnPropertiesComplete(KcPropertyContext* context) {
  PlaceAtCorner(context);
  if (auto* host = dynamic_cast<KcOptionButtonHost*>(GetControlHostWnd()); host != nullptr && host->IsLive()) {
    // This comes first because UpdateOptionButton compares the field with the last pushed value,
    // so the group's choice must already be in it.
    UpdateValue();
    host->UpdateOptionButton();
  }
}

// ------------------------------------------------------------ the window

BEGIN_MESSAGE_MAP(KcOptionButton, KcGlyphButton)
ON_CONTROL_REFLECT(BN_CLICKED, OnClicked)
END_MESSAGE_MAP()

CBitmap* KcOptionButton::GetGlyphStrip() {
  // The initializer runs once, so a failed load isn't tried again and later calls return null as
  // well. The strip is shared between buttons and must stay unchanged; PrepareBitmap tints a copy.
  static const std::unique_ptr<CBitmap> strip = [] {
    auto bitmap = std::make_unique<CBitmap>();
    if (HBITMAP handle = LoadStrip(IDB_OPTION_BUTTON_GLYPHS)) bitmap->Attach(handle);
    return bitmap;
  }();
  return strip->GetSafeHandle() != nullptr ? strip.get() : nullptr;
}

COLORREF KcOptionButton::GetBackground() const {
  auto* host = dynamic_cast<KcOptionButtonHost*>(KcFormControl::HostOf(const_cast<KcOptionButton*>(this)));
  KcOptionButtonObj* button = host != nullptr ? host->GetOptionButtonObj() : nullptr;
  return button != nullptr ? button->GetBkgdColor() : RGB(255, 255, 255);
}

// Copies the shared strip into the window's own bitmap with magenta replaced by the background
// colour. The result is kept until the colour changes, so repeated paints don't redo the pixel
// loop. On false, Draw leaves the button unpainted.
bool KcOptionButton::PrepareBitmap(COLORREF background) {
  if (m_bitmap.GetSafeHandle() != nullptr && m_preparedFor == background) return true;
  CBitmap* strip = GetGlyphStrip();
  if (strip == nullptr) return false;
  BITMAP size{};
  strip->GetBitmap(&size);
  CClientDC screen(nullptr);
  CDC source, target;
  if (!source.CreateCompatibleDC(&screen) || !target.CreateCompatibleDC(&screen)) return false;
  if (m_bitmap.GetSafeHandle() == nullptr) {
    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
    info.bmiHeader.biWidth = size.bmWidth;
    info.bmiHeader.biHeight = -size.bmHeight;
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    void* bits = nullptr;
    HBITMAP section = ::CreateDIBSection(screen.GetSafeHdc(), &info, DIB_RGB_COLORS, &bits, nullptr, 0);
    if (section == nullptr) return false;
    m_bitmap.Attach(section);
  }
  CBitmap* oldSource = source.SelectObject(strip);
  CBitmap* oldTarget = target.SelectObject(&m_bitmap);
  for (int x = 0; x < size.bmWidth; ++x) {
    for (int y = 0; y < size.bmHeight; ++y) {
      // Pixels come from the shared strip and not from the tinted copy, where an earlier tint has
      // already replaced the magenta.
      const COLORREF pixel = source.GetPixel(x, y);
      target.SetPixel(x, y, pixel == RGB(255, 0, 255) ? background : pixel);
    }
  }
  // A bitmap can be selected into only one device context at a time, and Draw selects m_bitmap
  // into another, so it has to be released here.
  source.SelectObject(oldSource);
  target.SelectObject(oldTarget);
  m_preparedFor = background;
  return true;
}

LRESULT KcOptionButton::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  // An owner-drawn button keeps no check state of its own, so GetCheck and SetCheck work only
  // because these two messages are answered from m_selected. KcOptionGroupObj::PropertySetValue
  // depends on that. Only BST_CHECKED selects; another wParam clears the flag.
  if (message == BM_GETCHECK) return m_selected ? BST_CHECKED : BST_UNCHECKED;
  if (message == BM_SETCHECK) {
    m_selected = wParam == BST_CHECKED;
    Invalidate(FALSE);
    return 0;
  }
  return KcGlyphButton::WindowProc(message, wParam, lParam);
}

// A click on a button already selected goes straight to the Click event. Otherwise, with A, B and
// C under one parent and A selected, a click on C puts A and C in the changed list; B stays
// unselected and isn't reported.
void KcOptionButton::OnClicked() {
  auto* host = dynamic_cast<KcOptionButtonHost*>(KcFormControl::HostOf(this));
  KcOptionButtonObj* button = host != nullptr ? host->GetOptionButtonObj() : nullptr;
  if (button == nullptr) return;
  std::vector<KcOptionButtonHost*> changed;
  if (!m_selected) {
    // Every option button of the same parent is selected exactly when it
    // is this one.
    CWnd* canvasWindow = host->GetParent();
    for (CWnd* child = canvasWindow != nullptr ? canvasWindow->GetTopWindow() : nullptr; child != nullptr;
         child = child->GetNextWindow(GW_HWNDNEXT)) {
      // GetNextWindow may return a temporary plain CWnd, on which the cast would fail; the
      // permanent map gives the real host object, or null for a window without one.
      auto* other = dynamic_cast<KcOptionButtonHost*>(CWnd::FromHandlePermanent(child->GetSafeHwnd()));
      KcOptionButtonObj* otherObj = other != nullptr ? other->GetOptionButtonObj() : nullptr;
      if (otherObj == nullptr || otherObj->GetParent() != button->GetParent() ||
          other->GetButton()->GetSafeHwnd() == nullptr)
        continue;
      const bool selected = other == host;
      if (other->GetButton()->IsSelected() != selected) changed.push_back(other);
      other->GetButton()->SetSelected(selected);
      other->GetButton()->Invalidate(FALSE);
    }
    if (KcOptionGroupObj* group = button->GetGroup()) {
      const int index = group->IndexOf(button);
      if (group->GetValue() != index) {
        group->ButtonSetValue(index);
        KcControlObj::OnGlyphPropertyChange(group, KcOptionGroupObj::ValueDispId);
      }
    }
  }
  // Without the focus the selection and the group's value have changed by now, but neither the
  // Click event nor the buttons' own change reports follow.
  if (::GetFocus() != m_hWnd) return;
  host->GenerateClickEvent(KcFormControl::ClickDispId, static_cast<short>(m_lastReleased));
  // These reports wait until the flags and the group's value are set, so a handler that reads
  // another button's Value finds the new state.
  for (KcOptionButtonHost* other : changed) other->OnChildPropertyChange(KcOptionButtonObj::ValueDispId);
}

// Left, Up, Right and Down have the consecutive codes 37 to 40, so one range test covers them.
// True means the key is taken, even where nothing moves: outside a group, at either end of the
// window order (there is no wrap-around), or when the neighbouring host has another kind of
// control or another parent.
bool KcOptionButton::OnRoutedKeyDown(WPARAM key) {
  if (key < VK_LEFT || key > VK_DOWN) return false;
  auto* host = dynamic_cast<KcOptionButtonHost*>(KcFormControl::HostOf(this));
  if (host == nullptr) return true;
  // Host windows lie in the canvas window in the order they were made,
  // the first on top: Left and Up go to the one made before.
  CWnd* next = host->GetNextWindow(key == VK_LEFT || key == VK_UP ? GW_HWNDPREV : GW_HWNDNEXT);
  auto* target = next != nullptr ? dynamic_cast<KcOptionButtonHost*>(CWnd::FromHandlePermanent(next->GetSafeHwnd()))
                                 : nullptr;
  KcOptionButtonObj* button = host->GetOptionButtonObj();
  KcOptionButtonObj* targetObj = target != nullptr ? target->GetOptionButtonObj() : nullptr;
  if (target == nullptr || target == host || button == nullptr || targetObj == nullptr ||
      button->GetParent() != targetObj->GetParent())
    return true;
  KcOptionGroupObj* group = targetObj->GetGroup();
  if (group == nullptr) return true;
  KcGraphicObjDLP* members = group->GetObjects();
  for (POSITION position = members != nullptr ? members->GetHeadPosition() : nullptr; position != nullptr;) {
    auto* member = dynamic_cast<KcOptionButtonObj*>(members->GetNext(position));
    auto* memberHost = member != nullptr ? dynamic_cast<KcOptionButtonHost*>(member->GetControlHostWnd()) : nullptr;
    if (memberHost == nullptr || memberHost->GetButton()->GetSafeHwnd() == nullptr) continue;
    memberHost->GetButton()->SetSelected(member == targetObj);
    memberHost->GetButton()->Invalidate(FALSE);
  }
  // SetFocus sends its messages before it returns, so the flags are set first and code that runs
  // in response sees the new button selected. The group's value is still the old one at that
  // moment.
  target->GetButton()->SetFocus();
  const int index = group->IndexOf(targetObj);
  if (group->GetValue() != index) {
    group->ButtonSetValue(index);
    KcControlObj::OnGlyphPropertyChange(group, KcOptionGroupObj::ValueDispId);
  }
  return true;
}

void KcOptionButton::Draw(CDC* dc, CRect rect, int kind) {
  auto* host = dynamic_cast<KcOptionButtonHost*>(KcFormControl::HostOf(this));
  KcOptionButtonObj* button = host != nullptr ? host->GetOptionButtonObj() : nullptr;
  if (dc == nullptr || button == nullptr || button->GetCanvas() == nullptr) return;
  if (!PrepareBitmap(button->GetBkgdColor())) return;
  CDC memory;
  if (!memory.CreateCompatibleDC(dc)) return;
  CBitmap* old = memory.SelectObject(&m_bitmap);
  KcFormControl::GlyphCaption what;
  what.strip = &memory;
  // The offsets add up: 12 for selected, 24 for pressed, 48 for disabled. A selected, disabled
  // button starts at 12 + 48 = 60, a plain one at 0.
  what.sourceX = (m_selected ? kGlyphSize : 0) + (kind == KcButton::StatePressed ? 24 : 0) +
                 (kind == KcButton::StateDisabled ? 48 : 0);
  what.scale = button->GetFontObj()->GetFixedSize() ? 1.0 : button->GetCanvas()->get_y_transform();
  what.background = button->GetBkgdColor();
  GetWindowText(what.text);
  what.font = host->GetFont();
  what.textColour = kind == KcButton::StateDisabled ? RGB(0x7F, 0x7F, 0x7F) : button->GetFontObj()->GetColor();
  what.focus = ::GetFocus() == m_hWnd;
  KcFormControl::DrawGlyphAndCaption(dc, rect, what);
  memory.SelectObject(old);
}

// -------------------------------------------------------------- the host

BEGIN_MESSAGE_MAP(KcOptionButtonHost, KcControlHostWnd)
ON_WM_CREATE()
END_MESSAGE_MAP()

int KcOptionButtonHost::OnCreate(LPCREATESTRUCT lpcs) {
  if (KcControlHostWnd::OnCreate(lpcs) == -1) return -1;
  m_caption.Empty();
  // Starting from false makes the first UpdateOptionButton push a value of true into the new
  // button.
  m_pushedValue = false;
  CRect client;
  GetClientRect(&client);
  return m_button.Create("", kStyle, client, this, kButtonId) ? 0 : -1;
}

bool KcOptionButtonHost::IsTabStop() const {
  if (!KcControlHostWnd::IsTabStop()) return false;
  KcOptionButtonObj* button = GetOptionButtonObj();
  // In a group, Tab stops only at the selected button and the arrow keys go on from there; outside
  // a group the base class's answer stands.
  return button == nullptr || button->GetGroup() == nullptr || m_button.IsSelected();
}

bool KcOptionButtonHost::UpdateOptionButton() {
  KcOptionButtonObj* button = GetOptionButtonObj();
  if (button == nullptr || m_button.GetSafeHwnd() == nullptr) return false;
  // 0xFFFFFFFF marks that no colour is recorded yet; no RGB value equals it, as their top byte is
  // zero. The first update therefore asks for no erase.
  const bool erase = m_background != 0xFFFFFFFF && m_background != button->GetBkgdColor();
  m_background = button->GetBkgdColor();
  // The object's value is compared with the last one pushed, not with what the window shows.
  // Outside a group, a button the user selected while its field is false thus stays selected when
  // only the caption changes: false equals the pushed false, so nothing is pushed.
  const bool showValue = button->GetValue() != m_pushedValue;
  if (showValue) m_pushedValue = button->GetValue();
  CString caption, shown;
  button->GetCaption(caption);
  m_button.GetWindowText(shown);
  LOGFONTA logFont{};
  if (!KcFormControl::GetLogFont(*button->GetFontObj(), button->GetCanvas(), &logFont)) return false;
  m_logFont = logFont;
  KcFormControl::ReplaceFont(&m_button, m_font, m_logFont);
  if (showValue) {
    m_button.SetSelected(m_pushedValue);
    m_button.Invalidate(FALSE);
  }
  if (caption != shown) {
    m_caption = caption;
    m_button.SetWindowText(m_caption);
  }
  if (erase) m_button.Invalidate(TRUE);
  m_button.EnableWindow(button->IsEnabled() ? TRUE : FALSE);
  return true;
}
