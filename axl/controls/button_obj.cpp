/*
 * Implements a push button of a scene as an object that holds the caption, font, flags and four
 * pictures, and a host window whose owner-drawn child shows them. Property values arrive through
 * SetPropertyEx and change the object's fields alone; OnPropertiesComplete then has the live host
 * bring its child window into line through UpdateButton. Painting, owner-draw requests and
 * printing each work out a state and meet in Draw, which reads caption text from the window but
 * pictures and border sizes from the object. Mouse and key messages pass through the child's
 * WindowProc, where events are raised around the default handling. The object owns a reference to
 * each loaded picture, so a slot is released before it is refilled.
 */
#include "axl/controls/button_obj.h"

#include <algorithm>

#include "axl/controls/form_control.h"
#include "axl/world/axl_context.h"
#include "axl/world/axl_module.h"
#include "axl/world/display_mgr.h"
#include "axl/world/world_path_gate.h"
#include "datapak/ui_utilities.h"
#include "gpk/canvas/canvas_objects.h"
#include "gpk/canvas/graphic_canvas.h"
#include "gpk/canvas/picture.h"
#include "gpk/objects/stock_data_store.h"
#include "gpk/props/class_info.h"
#include "gpk/props/field_variant.h"
#include "gpk/props/field_vector.h"
#include "gpk/props/property_context.h"
#include "platform/afx/dc.h"
#include "platform/afx/window_dcs.h"
#include "platform/user/painting.h"
#include "resources/sharedres/axl_forms.h"
#include "resources/sharedres/chart_kinds.h"
#include "resources/sharedres/resource.h"
#include "resources/sharedres/wormhole.h"

namespace {

// Local pictures a world on this machine may name are at most this large.
constexpr ULONGLONG kMaxLocalPictureBytes = 16ull * 1024 * 1024;

// The world the properties are set for: the context's display manager
// answers; without one, a world from the web (the narrower gate).
KeWorldOrigin OriginOf(KcPropertyContext* context) {
  // The cast gives null for a null context as well as for one of another kind, so both end in the
  // WebWorld answer below.
  auto* axl = dynamic_cast<KcAxlContext*>(context);
  KcDisplayMgr* display = axl != nullptr ? axl->GetDisplayMgr() : nullptr;
  return display != nullptr ? display->GetWorldOrigin() : WebWorld;
}

// The picture the path names, through the world path gate; null when the
// gate refuses it or nothing loads.
KcPicture* LoadGatedPicture(const CString& path, KeWorldOrigin origin) {
  // A path that is neither a web address nor a local file falls to the default and gives null,
  // which SetImage keeps as an empty slot.
  switch (KcWorldPathGate::Check(path, origin)) {
    case KcWorldPathGate::WebAddress:
      return KcPicture::Load(path);
    case KcWorldPathGate::LocalFile: {
      const CString file = KcWorldPathGate::LocalPathOf(path);
      CString bytes;
      // A pipe, a device, a link or a file too large reads nothing.
      if (!KcWorldPathGate::ReadLocalFile(file, kMaxLocalPictureBytes, bytes, nullptr)) return nullptr;
      return KcPicture::Load(file);
    }
    default:
      return nullptr;
  }
}

// Strip sizes come from subtractions that can fall to zero or below in a tiny button: a height of
// 1 less a unit of 2 gives -1, and such a strip is skipped.
void FillStrip(CDC* dc, int x, int y, int cx, int cy, COLORREF colour) {
  if (cx > 0 && cy > 0) dc->FillSolidRect(x, y, cx, cy, colour);
}

}  // namespace

// ------------------------------------------------------------ the object

KcButtonObj::KcButtonObj(const CString& name, KcGraphicCanvas* canvas) : KcControlObj(name, canvas, TabbedBorder) {
  SetBorderType(NoBorder);
  SetBorderScalable(false);
  m_buttonFont.SetDefaultSansSerifFaceName();
  m_buttonFont.SetSize(9.0);
}

// Gives back the reference held in each slot; a slot is null when its path was not set or its
// picture did not load.
KcButtonObj::~KcButtonObj() {
  for (KcPicture*& picture : m_images) {
    if (picture != nullptr) picture->Release();
    picture = nullptr;
  }
}

// Gives null when memory runs out instead of throwing, so the caller has to test the result.
KcControlHostWnd* KcButtonObj::CreateHostWnd() { return new (std::nothrow) KcButtonHost(this); }

KiClassInfo* KcButtonObj::GetClassInfoStatic() { return TClassInfoCache<KcButtonObj>::Instance(); }

bool KcButtonObj::GetPropertyInfo(KcPropertyInfoDLP* list) {
  GetPropertySet(list);
  InitDefaultValues(list);
  return true;
}

// Describes the properties with a temporary button: its freshly constructed fields supply the
// default values, so a default changed in the constructor shows up here without a second edit.
void KcButtonObj::GetPropertySet(KcPropertyInfoDLP* list) {
  static constexpr tagPROPINITDATA kRows[] = {
      {IDS_PROP_CAPTION, CaptionDispId, SFString, VT_LPSTR},
      {IDS_PROP_LOCATION, LocationDispId, SFVec2, VT_VECTOR | VT_R8},
      {IDS_PROP_WIDTH, WidthDispId, SFFloat, VT_R8},
      {IDS_PROP_HEIGHT, HeightDispId, SFFloat, VT_R8},
      {IDS_PROP_TOOLTIP_TEXT, ToolTipTextDispId, SFString, VT_LPSTR},
      {IDS_PROP_VISIBLE, VisibleDispId, SFBool, VT_BOOL},
      {IDS_PROP_DEFAULT_BUTTON, DefaultButtonDispId, SFBool, VT_BOOL},
      {IDS_PROP_ENABLED, EnabledDispId, SFBool, VT_BOOL},
      {IDS_PROP_BUTTON_IMAGE, ImageDispId, SFPath, VT_LPSTR},
      {IDS_PROP_IMAGE_FOCUS, ImageFocusDispId, SFPath, VT_LPSTR},
      {IDS_PROP_IMAGE_DOWN, ImageDownDispId, SFPath, VT_LPSTR},
      {IDS_PROP_IMAGE_DISABLED, ImageDisabledDispId, SFPath, VT_LPSTR},
  };
  auto* button = new KcButtonObj(CString(), nullptr);
  // Visibility and tooltip are read through getters, so local fields carry their values into the
  // field list.
  KcSFBool visible(button->Visible());
  KcSFString tip(button->GetToolTipText());
  KcFieldVector fields;
  // The fields stand in the same order as kRows, and the count is the number of rows. A new
  // property needs its row, its field and the count changed together, or values end up beside the
  // wrong names.
  fields.SetFields(12, &button->m_caption, &button->m_location, &button->m_width, &button->m_height, &tip, &visible,
                   &button->m_defaultButton, &button->m_enabled, &button->m_imagePaths[0], &button->m_imagePaths[1],
                   &button->m_imagePaths[2], &button->m_imagePaths[3]);
  LoadPropertyData(kRows, fields, list);
  // The font group last, without its colour: the caption's colour is the
  // system's button text.
  GetFontPropertySet(list, &button->m_buttonFont, FontDispId, LoadAxlString(IDS_PROP_WINDOW_FONT));
  // The font group was added last, so it is the list's tail and its children are the font's
  // members.
  KcPropertyInfoDLP* members = list->IsEmpty() ? nullptr : list->GetTail()->GetChildren();
  for (POSITION position = members != nullptr ? members->GetHeadPosition() : nullptr; position != nullptr;) {
    KcPropertyInfo* member = members->GetNext(position);
    if (member->GetDispId() == KcFontObj::ColorDispId) {
      // The loop ends right after the removal, as the one member to drop has been found.
      list->GetTail()->RemoveChild(member);
      break;
    }
  }
  // Released last, because the field list and the font group were built from pointers into this
  // button.
  button->Release();
}

bool KcButtonObj::ClassObjectGetEventDispIds(CDWordArray& ids) {
  // The standard form events without the double click. The name and parameter lookups below refuse
  // DblClickDispId too, so the three answers agree; an event added here must be accepted there.
  static constexpr LONG kIds[] = {KcFormControl::ClickDispId,     KcFormControl::KeyDownDispId,
                                  KcFormControl::KeyPressDispId,  KcFormControl::KeyUpDispId,
                                  KcFormControl::MouseDownDispId, KcFormControl::MouseMoveDispId,
                                  KcFormControl::MouseUpDispId,   KcFormControl::GotFocusDispId,
                                  KcFormControl::LostFocusDispId};
  for (LONG id : kIds) ids.Add(static_cast<DWORD>(id));
  return true;
}

bool KcButtonObj::ClassObjectGetEventName(LONG dispId, CString& name) {
  if (dispId == KcFormControl::DblClickDispId) return false;
  return KcFormControl::GetStandardEventName(dispId, name);
}

bool KcButtonObj::ClassObjectGetEventParams(LONG dispId, KcVariableDLP* params) {
  if (dispId == KcFormControl::DblClickDispId) return false;
  return KcFormControl::GetStandardEventParams(dispId, params);
}

bool KcButtonObj::SetPropertyEx(KcPropertyContext* context, const CString& identifier, LONG dispId,
                                KcFieldVariant& value) {
  // Maps this class's ids to the properties that form controls share, so that the default branch
  // can leave them to SetCommonProperty.
  static constexpr KcFormControl::CommonRows kRows{CaptionDispId, ToolTipTextDispId, LocationDispId, WidthDispId,
                                                   HeightDispId,  VisibleDispId,     EnabledDispId,  FontDispId};
  switch (dispId) {
    case DefaultButtonDispId: {
      bool flag = false;
      if (!value.GetBoolean(flag)) return KcFormControl::ReportBadType(this, context, identifier, dispId, value, SFBool);
      m_defaultButton.SetValue(flag);
      return true;
    }
    case ImageDispId:
    case ImageFocusDispId:
    case ImageDownDispId:
    case ImageDisabledDispId: {
      CString path;
      if (!value.GetPath(path)) return KcFormControl::ReportBadType(this, context, identifier, dispId, value, SFPath);
      // The result is dropped on purpose of the return below: the property counts as set even when
      // no picture loads, since the path itself has been stored.
      SetImageProperty(context, dispId, path);
      return true;
    }
    default:
      return KcFormControl::SetCommonProperty(this, kRows, &m_caption, &m_enabled, context, identifier, dispId,
                                              value);
  }
}

bool KcButtonObj::GetProperty(LONG dispId, KcFieldVariant& value) {
  switch (dispId) {
    case CaptionDispId: value.SetString(m_caption.GetValue()); return true;
    case LocationDispId: value.SetPoint(GetLocation()); return true;
    case WidthDispId: value.SetFloat(GetWidth()); return true;
    case HeightDispId: value.SetFloat(GetHeight()); return true;
    case VisibleDispId: value.SetBoolean(Visible()); return true;
    case DefaultButtonDispId: value.SetBoolean(IsDefaultButton()); return true;
    case EnabledDispId: value.SetBoolean(IsEnabled()); return true;
    case ImageDispId:
    case ImageFocusDispId:
    case ImageDownDispId:
    // The image ids are consecutive and in the order of m_imagePaths, so the distance from
    // ImageDispId is the index: ImageDispId gives 0 and ImageDisabledDispId gives 3. Renumbering
    // the ids breaks this and SetImageProperty.
    case ImageDisabledDispId: value.SetPath(m_imagePaths[dispId - ImageDispId].GetValue()); return true;
    case FontDispId: value.SetPropertyTarget(&m_buttonFont); return true;
    case ToolTipTextDispId: value.SetString(GetToolTipText()); return true;
    default: return false;
  }
}

KcPropertyTarget* KcButtonObj::GetPropertyInterface(LONG dispId) {
  return dispId == FontDispId ? &m_buttonFont : nullptr;
}

// Runs after a batch of properties, so the window is updated once for the batch. Without a live
// host nothing is pushed to a window; the values stay in the object.
void KcButtonObj::OnPropertiesComplete(KcPropertyContext* context) {
  PlaceAtCorner(context);
  if (auto* host = dynamic_cast<KcButtonHost*>(GetControlHostWnd()); host != nullptr && host->IsLive())
    host->UpdateButton();
}

bool KcButtonObj::SetImageProperty(KcPropertyContext* context, LONG dispId, const CString& path) {
  // The range test protects the two array accesses below, which use the id's distance from
  // ImageDispId as their index.
  if (dispId < ImageDispId || dispId > ImageDisabledDispId) return false;
  const int index = dispId - ImageDispId;
  return SetImage(context, m_imagePaths[index], m_images[index], path);
}

// Replaces one picture slot and its path together. The path is stored before loading and stays
// when loading fails, so reading the property returns what was set while the slot is null. The
// result tells whether the slot now holds a picture.
bool KcButtonObj::SetImage(KcPropertyContext* context, KcSFPath& pathField, KcPicture*& picture, const CString& path) {
  // An unchanged path keeps the present picture and does no loading. This also means that setting
  // a path again after a failed load does not retry it.
  if (path == pathField.GetValue()) return picture != nullptr;
  if (picture != nullptr) picture->Release();
  picture = nullptr;
  pathField.SetValue(path);
  DWORD cookie = 0;
  // Stock data is recognised first and does not pass the path gate. Whichever branch fills the
  // slot, the slot must own a reference, because the destructor or the next change releases it.
  if (KcStockDataStore::IsStockData(path, &cookie))
    picture = KcStockDataStore::GetStockImagePicture(cookie);
  else
    picture = LoadGatedPicture(path, OriginOf(context));
  return picture != nullptr;
}

// ------------------------------------------------------------ the window

BEGIN_MESSAGE_MAP(KcButton, CButton)
ON_CONTROL_REFLECT(BN_CLICKED, OnClicked)
ON_WM_PAINT()
ON_WM_ERASEBKGND()
ON_WM_SETCURSOR()
ON_WM_CREATE()
ON_MESSAGE(WM_PRINT, OnPrint)
END_MESSAGE_MAP()

void ApplyMirroredExStyle(CWnd* window) {
  // Adds the right-to-left styles to a window that already exists; without a handle there is
  // nothing to modify.
  if (window != nullptr && window->GetSafeHwnd() != nullptr && KcUtils::IsAppBiDiEnabled())
    window->ModifyStyleEx(0, WS_EX_RIGHT | WS_EX_RTLREADING);
}

// A message the filter takes goes no further and returns 0. The order around the base call
// matters: m_lastReleased is handed over before the default handling, because the button reports
// its click during that handling and OnClicked reads the value then.
LRESULT KcButton::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  if (KcFormControl::FilterMessage(this, message, wParam, lParam)) return 0;
  KcFormControl::RaiseBeforeDefault(this, message, wParam, lParam, &m_lastReleased);
  const LRESULT result = CButton::WindowProc(message, wParam, lParam);
  KcFormControl::RaiseAfterDefault(this, message, wParam);
  return result;
}

int KcButton::OnCreate(LPCREATESTRUCT lpcs) {
  if (CButton::OnCreate(lpcs) == -1) return -1;
  ApplyMirroredExStyle(this);
  return 0;
}

// Reached by reflection: the button notifies its parent, and the framework sends the notification
// back to this class.
void KcButton::OnClicked() {
  if (KcControlHostWnd* host = KcFormControl::HostOf(this))
    host->GenerateClickEvent(KcFormControl::ClickDispId, static_cast<short>(m_lastReleased));
}

BOOL KcButton::OnSetCursor(CWnd*, UINT, UINT) {
  static HCURSOR arrow = ::LoadCursor(nullptr, IDC_ARROW);
  ::SetCursor(arrow);
  // TRUE ends the cursor handling, so neither the parent nor the default code replaces the arrow.
  return TRUE;
}

int KcButton::GetWindowDrawState() const {
  const UINT state = GetState();
  if ((state & BST_FOCUS) != 0) return StateFocused;
  if ((state & BST_PUSHED) != 0) return StatePressed;
  if (!IsWindowEnabled()) return StateDisabled;
  return StateNormal;
}

void KcButton::DrawItem(LPDRAWITEMSTRUCT item) {
  if (item == nullptr) return;
  int state = StateNormal;
  if ((item->itemState & ODS_SELECTED) != 0)
    state = StatePressed;
  else if ((item->itemState & ODS_FOCUS) != 0)
    state = StateFocused;
  else if ((item->itemState & ODS_DISABLED) != 0)
    state = StateDisabled;
  Draw(CDC::FromHandle(item->hDC), item->rcItem, state);
}

void KcButton::OnPaint() {
  // The paint context must be created even if Draw finds little to do, since it validates the
  // update region; otherwise Windows would keep sending WM_PAINT.
  CPaintDC dc(this);
  CRect client;
  GetClientRect(&client);
  Draw(&dc, client, GetWindowDrawState());
}

LRESULT KcButton::OnPrint(WPARAM wParam, LPARAM lParam) {
  CDC* dc = PrintDCFromMessage(wParam, lParam);
  if (dc == nullptr) return 1;
  auto* host = dynamic_cast<KcButtonHost*>(KcFormControl::HostOf(this));
  const CPoint offset = KcFormControl::GetPrintOffset(host != nullptr ? host->GetButtonObj() : nullptr, this, dc);
  // Moving the window origin by the negative offset shifts the drawing by the positive one: with
  // an origin of (0, 0) and an offset of (30, 20), client point (0, 0) lands at (30, 20). The old
  // origin is put back afterwards because the context belongs to the sender.
  const CPoint origin = dc->OffsetWindowOrg(-offset.x, -offset.y);
  CRect client;
  GetClientRect(&client);
  Draw(dc, client, GetWindowDrawState());
  dc->SetWindowOrg(origin);
  return 1;
}

// Paints the whole button for one state, in order: face, bevel, picture, caption, focus frame. It
// also works without a host or canvas, with scales of 1 and border units of 1, but then shows
// neither picture nor caption.
void KcButton::Draw(CDC* dc, const CRect& rect, int state) {
  if (dc == nullptr) return;
  auto* host = dynamic_cast<KcButtonHost*>(KcFormControl::HostOf(this));
  KcButtonObj* button = host != nullptr ? host->GetButtonObj() : nullptr;
  KcGraphicCanvas* canvas = button != nullptr ? button->GetCanvas() : nullptr;
  const double xScale = canvas != nullptr ? canvas->get_x_transform() : 1.0;
  const double yScale = canvas != nullptr ? canvas->get_y_transform() : 1.0;
  int px = 1, py = 1, bx = 0, by = 0;
  if (button != nullptr) button->GetBorderSize(px, py, bx, by);
  // The conversion to int truncates, so a border unit of 1 at a scale of 0.4 would become 0 and
  // the bevel would vanish; it is held at 1 or more.
  const int ux = std::max(1, static_cast<int>(px * yScale));
  const int uy = std::max(1, static_cast<int>(py * yScale));

  // The bevel.
  const CRect& r = rect;
  const COLORREF shadow = ::GetSysColor(COLOR_BTNSHADOW), light = ::GetSysColor(COLOR_BTNHIGHLIGHT);
  dc->FillSolidRect(&r, ::GetSysColor(COLOR_BTNFACE));
  const bool pressed = state == StatePressed;
  // A pressed button has dark strips two units wide at the left and top edges; a raised one has
  // light strips one unit wide, set one unit in. The right and bottom edges take the opposite
  // tone.
  if (pressed) {
    FillStrip(dc, r.left, r.top, 2 * ux, r.Height(), shadow);
    FillStrip(dc, r.left, r.top, r.Width(), 2 * uy, shadow);
  } else {
    FillStrip(dc, r.left + ux, r.top + uy, ux, r.Height() - uy, light);
    FillStrip(dc, r.left + ux, r.top + uy, r.Width() - ux, uy, light);
  }
  const COLORREF lowerEdges = pressed ? light : shadow;
  // Drawn after the upper strips, so these edges cover them where they meet in the corners.
  FillStrip(dc, r.right - ux, r.top + uy, ux, r.Height() - uy, lowerEdges);
  FillStrip(dc, r.left + ux, r.bottom - uy, r.Width() - ux, uy, lowerEdges);

  const int u = ux;
  CRect inner = r;
  inner.DeflateRect(u, u);
  // Pressing moves the content by one unit. With a rectangle of 100 by 30 and a unit of 1, inner
  // is (1, 1)-(99, 29) raised and (2, 2)-(100, 30) pressed; picture, caption and clip follow
  // because they are placed from inner.
  if (pressed) inner.OffsetRect(u, u);
  CRect clip = inner;
  clip.DeflateRect(u, u);
  // Saves the context before the clip is narrowed, so that RestoreDC below can widen it again.
  const int saved = dc->SaveDC();
  dc->IntersectClipRect(&clip);

  // The picture of the state, or Image.
  KcPicture* picture = nullptr;
  if (button != nullptr) {
    if (state == StatePressed) picture = button->GetImageDown();
    if (state == StateFocused) picture = button->GetImageFocus();
    if (state == StateDisabled) picture = button->GetImageDisabled();
    // A state without a picture of its own falls back to Image; if that is missing too, the
    // picture stays null and the caption is centred.
    if (picture == nullptr || state == StateNormal) picture = button->GetImage();
  }
  if (picture != nullptr) {
    SIZE size{0, 0};
    picture->GetLogicalPicSize(dc, &size);
    if (size.cx >= 1 && size.cy >= 1) {
      const int w = static_cast<int>(xScale * size.cx), h = static_cast<int>(yScale * size.cy);
      // Centres the scaled picture. In an inner width of 98, a picture 32 wide starts 33 from the
      // left; one 120 wide starts at -11, overhangs both sides and is cut by the clip. A size
      // scaled down to 0 is still drawn as one pixel.
      const int left = inner.left + (inner.Width() - w) / 2, top = inner.top + (inner.Height() - h) / 2;
      const CRect target(left, top, left + std::max(w, 1), top + std::max(h, 1));
      picture->Draw(dc, &target);
    }
  }

  // The caption: centred, or under the picture.
  CString text;
  GetWindowText(text);
  // The caption is left out when the height is at most three border units. The host is required
  // because its font is used.
  if (inner.Height() > 3 * uy && !text.IsEmpty() && host != nullptr) {
    CFont* oldFont = host->GetFont()->GetSafeHandle() != nullptr ? dc->SelectObject(host->GetFont()) : nullptr;
    dc->SetBkMode(TRANSPARENT);
    const COLORREF oldColour =
        dc->SetTextColor(state == StateDisabled ? RGB(0x7F, 0x7F, 0x7F) : ::GetSysColor(COLOR_BTNTEXT));
    dc->SetTextAlign(TA_LEFT | TA_TOP);
    const CSize extent = dc->GetTextExtent(text);
    const int x = inner.left + (inner.Width() - extent.cx) / 2 + 1;
    // Under a picture the caption sits three units above the inner bottom: bottom 29, text height
    // 13 and unit 1 give 13. Without a picture it is centred: (1 + 29) / 2 - 13 / 2 gives 9.
    const int y = picture != nullptr ? inner.bottom - extent.cy - 3 * uy
                                     : (inner.top + inner.bottom) / 2 - extent.cy / 2;
    const UINT options = ETO_CLIPPED | (KcUtils::IsAppBiDiEnabled() ? ETO_RTLREADING : 0);
    dc->ExtTextOut(x, y, options, &inner, text, nullptr);
    dc->SetTextColor(oldColour);
    if (oldFont != nullptr) dc->SelectObject(oldFont);
  }
  // Also undoes the background mode and text alignment set for the caption.
  dc->RestoreDC(saved);

  // DrawFocusRect inverts pixels, so a second call over the same frame would erase it. The face
  // fill at the start of Draw gives it a fresh ground each time.
  if (state == StateFocused) {
    CRect focus = inner;
    focus.DeflateRect(2 * u, 2 * u);
    ::DrawFocusRect(dc->GetSafeHdc(), &focus);
  }
}

// -------------------------------------------------------------- the host

BEGIN_MESSAGE_MAP(KcButtonHost, KcControlHostWnd)
ON_WM_CREATE()
ON_WM_CTLCOLOR()
END_MESSAGE_MAP()

DWORD KcButtonHost::GetButtonStyle() const {
  // Derives the child's style from the object's present state. UpdateButton compares the result
  // with m_buttonStyle, so a property that affects the style takes effect there by rebuilding the
  // window.
  DWORD style = WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS | WS_CLIPCHILDREN | BS_OWNERDRAW;
  KcButtonObj* button = GetButtonObj();
  if (button != nullptr && button->GetImage() != nullptr) style |= BS_BITMAP;
  if (button != nullptr && button->IsDefaultButton()) style |= WS_BORDER | BS_DEFPUSHBUTTON;
  return style;
}

int KcButtonHost::OnCreate(LPCREATESTRUCT lpcs) {
  if (KcControlHostWnd::OnCreate(lpcs) == -1) return -1;
  CRect client;
  GetClientRect(&client);
  m_buttonStyle = GetButtonStyle();
  // The child fills the host's client area and starts without a caption; UpdateButton writes the
  // text later. Returning -1 makes the creation of the host fail as well.
  if (!m_button.Create("", m_buttonStyle, client, this, kButtonId)) return -1;
  return 0;
}

HBRUSH KcButtonHost::OnCtlColor(CDC* dc, CWnd* window, UINT kind) {
  KcButtonObj* button = GetButtonObj();
  KcGraphicCanvas* canvas = button != nullptr ? button->GetCanvas() : nullptr;
  // A canvas can be present only when the button is, so this test also covers the uses of button
  // below.
  if (kind != CTLCOLOR_BTN || canvas == nullptr) return KcControlHostWnd::OnCtlColor(dc, window, kind);
  const COLORREF colour = button->IsEnabled() ? button->GetFontObj()->GetColor() : RGB(0x7F, 0x7F, 0x7F);
  dc->SetTextColor(colour);
  KcCanvasBrush* brush = canvas->GetSolidBrush(colour);
  const HBRUSH handle = brush != nullptr ? static_cast<HBRUSH>(brush->GetSafeHandle()) : nullptr;
  // The canvas's cache keeps the brush.
  if (brush != nullptr) brush->Release();
  return handle;
}

// Brings the child window into line with the object: caption, style, font, then enabled state.
// Returns false when there is no object or window, the font cannot be described, or the window
// cannot be rebuilt.
bool KcButtonHost::UpdateButton() {
  KcButtonObj* button = GetButtonObj();
  if (button == nullptr || m_button.GetSafeHwnd() == nullptr) return false;
  CString caption, shown;
  button->GetCaption(caption);
  m_button.GetWindowText(shown);
  // Compares with the text the window really shows, so an unchanged caption is not written again,
  // and one left unwritten by an early return is found on the next call.
  const bool writeCaption = caption != shown;
  if (writeCaption) m_caption = caption;

  LOGFONTA logFont{};
  if (!KcFormControl::GetLogFont(*button->GetFontObj(), button->GetCanvas(), &logFont)) return false;

  const DWORD style = GetButtonStyle();
  if (style != m_buttonStyle) {
    // A changed style is applied by building a new window. That window knows nothing of the old
    // one, so the caption goes into Create, and the font and enabled state are set after this
    // branch instead of before it.
    m_button.DestroyWindow();
    CRect client;
    GetClientRect(&client);
    m_buttonStyle = style;
    if (!m_button.Create(caption, style, client, this, kButtonId)) return false;
  } else if (writeCaption) {
    m_button.SetWindowText(m_caption);
  }
  m_logFont = logFont;
  KcFormControl::ReplaceFont(&m_button, m_font, m_logFont);
  m_button.EnableWindow(button->IsEnabled() ? TRUE : FALSE);
  return true;
}
