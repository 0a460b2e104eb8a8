#include "axl/controls/check_box_obj.h"

#include <algorithm>
#include <memory>

#include "axl/controls/button_obj.h"
#include "axl/controls/form_control.h"
#include "axl/world/axl_module.h"
#include "datapak/ui_utilities.h"
#include "gpk/canvas/canvas_objects.h"
#include "gpk/canvas/graphic_canvas.h"
#include "gpk/props/class_info.h"
#include "gpk/props/enum_field.h"
#include "gpk/props/field_variant.h"
#include "gpk/props/field_vector.h"
#include "gpk/props/property_context.h"
#include "platform/afx/dc.h"
#include "platform/afx/extension_module.h"
#include "platform/afx/window_dcs.h"
#include "platform/user/bitmap_resources.h"
#include "platform/user/painting.h"
#include "resources/sharedres/axl_forms.h"
#include "resources/sharedres/axl_world.h"
#include "resources/sharedres/chart_kinds.h"
#include "resources/sharedres/resource.h"
#include "resources/sharedres/wormhole.h"

// ------------------------------------------------------------ the object

KcCheckBoxObj::KcCheckBoxObj(const CString& name, KcGraphicCanvas* canvas) : KcControlObj(name, canvas, NoBorder) {
  SetBorderScalable(false);
  m_boxFont.SetDefaultSansSerifFaceName();
  m_boxFont.SetSize(9.0);
}

KcControlHostWnd* KcCheckBoxObj::CreateHostWnd() { return new (std::nothrow) KcCheckBoxHost(this); }

KiClassInfo* KcCheckBoxObj::GetClassInfoStatic() { return TClassInfoCache<KcCheckBoxObj>::Instance(); }

bool KcCheckBoxObj::GetPropertyInfo(KcPropertyInfoDLP* list) {
  GetPropertySet(list);
  InitDefaultValues(list);
  return true;
}

void KcCheckBoxObj::GetPropertySet(KcPropertyInfoDLP* list) {
  static constexpr tagPROPINITDATA kRows[] = {
      {IDS_PROP_CAPTION, CaptionDispId, SFString, VT_LPSTR},
      {IDS_PROP_CHART_VALUE, ValueDispId, SFEnum, VT_I4},
      {IDS_PROP_LOCATION, LocationDispId, SFVec2, VT_VECTOR | VT_R8},
      {IDS_PROP_WIDTH, WidthDispId, SFFloat, VT_R8},
      {IDS_PROP_HEIGHT, HeightDispId, SFFloat, VT_R8},
      {IDS_PROP_TOOLTIP_TEXT, ToolTipTextDispId, SFString, VT_LPSTR},
      {IDS_PROP_VISIBLE, VisibleDispId, SFBool, VT_BOOL},
      {IDS_PROP_ENABLED, EnabledDispId, SFBool, VT_BOOL},
      {IDS_PROP_BK_COLOR, BkgdColorDispId, SFColor, VT_I4},
  };
  auto* box = new KcCheckBoxObj(CString(), nullptr);
  KcSFEnum value(box->m_value);
  value.Populate(IDS_CHECK_VALUE_NAMES);
  KcSFBool visible(box->Visible());
  KcSFString tip(box->GetToolTipText());
  KcFieldVector fields;
  fields.SetFields(9, &box->m_caption, &value, &box->m_location, &box->m_width, &box->m_height, &tip, &visible,
                   &box->m_enabled, &box->m_bkgdColor);
  LoadPropertyData(kRows, fields, list);
  GetFontPropertySet(list, &box->m_boxFont, FontDispId, LoadAxlString(IDS_PROP_WINDOW_FONT));
  box->Release();
}

bool KcCheckBoxObj::ClassObjectGetEventDispIds(CDWordArray& ids) {
  KcFormControl::AddStandardEventDispIds(ids);
  return true;
}

bool KcCheckBoxObj::ClassObjectGetEventName(LONG dispId, CString& name) {
  return KcFormControl::GetStandardEventName(dispId, name);
}

bool KcCheckBoxObj::ClassObjectGetEventParams(LONG dispId, KcVariableDLP* params) {
  return KcFormControl::GetStandardEventParams(dispId, params);
}

bool KcCheckBoxObj::SetCheckValue(int value) {
  if (value < Unchecked || value > Indeterminate) return false;
  m_value = static_cast<KeCheckValue>(value);
  return true;
}

bool KcCheckBoxObj::SetPropertyEx(KcPropertyContext* context, const CString& identifier, LONG dispId,
                                  KcFieldVariant& value) {
  static constexpr KcFormControl::CommonRows kRows{CaptionDispId, ToolTipTextDispId, LocationDispId, WidthDispId,
                                                   HeightDispId,  VisibleDispId,     EnabledDispId,  FontDispId};
  switch (dispId) {
    case ValueDispId: {
      int check = 0;
      if (value.GetInt(check) && SetCheckValue(check)) return true;
      return KcFormControl::ReportBadType(this, context, identifier, dispId, value, SFEnum);
    }
    case BkgdColorDispId: {
      COLORREF colour = 0;
      if (!value.GetColor(colour)) return KcFormControl::ReportBadType(this, context, identifier, dispId, value, SFColor);
      SetBkgdColor(colour);
      return true;
    }
    default:
      return KcFormControl::SetCommonProperty(this, kRows, &m_caption, &m_enabled, context, identifier, dispId,
                                              value);
  }
}

bool KcCheckBoxObj::GetProperty(LONG dispId, KcFieldVariant& value) {
  switch (dispId) {
    case ValueDispId: {
      auto* host = dynamic_cast<KcCheckBoxHost*>(GetControlHostWnd());
      const bool live = host != nullptr && host->IsLive() && host->GetCheckBox()->GetSafeHwnd() != nullptr;
      value.SetEnum(live ? host->GetCheckBox()->GetShownValue() : m_value);
      return true;
    }
    case CaptionDispId: value.SetString(m_caption.GetValue()); return true;
    case LocationDispId: value.SetPoint(GetLocation()); return true;
    case WidthDispId: value.SetFloat(GetWidth()); return true;
    case HeightDispId: value.SetFloat(GetHeight()); return true;
    case VisibleDispId: value.SetBoolean(Visible()); return true;
    case EnabledDispId: value.SetBoolean(IsEnabled()); return true;
    case BkgdColorDispId: value.SetColor(GetBkgdColor()); return true;
    case FontDispId: value.SetPropertyTarget(&m_boxFont); return true;
    case ToolTipTextDispId: value.SetString(GetToolTipText()); return true;
    default: return false;
  }
}

KcPropertyTarget* KcCheckBoxObj::GetPropertyInterface(LONG dispId) {
  return dispId == FontDispId ? &m_boxFont : nullptr;
}

void KcCheckBoxObj::OnPropertiesComplete(KcPropertyContext* context) {
  PlaceAtCorner(context);
  if (auto* host = dynamic_cast<KcCheckBoxHost*>(GetControlHostWnd()); host != nullptr && host->IsLive())
    host->UpdateCheckBox();
}

// ------------------------------------------------------------ the window

BEGIN_MESSAGE_MAP(KcCheckBox, KcGlyphButton)
ON_CONTROL_REFLECT(BN_CLICKED, OnClicked)
END_MESSAGE_MAP()

CBitmap* KcCheckBox::GetGlyphStrip() {
  static const std::unique_ptr<CBitmap> strip = [] {
    auto bitmap = std::make_unique<CBitmap>();
    if (HBITMAP handle = LoadStrip(IDB_CHECK_BOX_GLYPHS)) bitmap->Attach(handle);
    return bitmap;
  }();
  return strip->GetSafeHandle() != nullptr ? strip.get() : nullptr;
}

BOOL KcCheckBox::PreCreateWindow(CREATESTRUCT& cs) {
  if (KcUtils::IsAppBiDiEnabled()) cs.dwExStyle |= WS_EX_RIGHT | WS_EX_RTLREADING;
  return KcGlyphButton::PreCreateWindow(cs);
}

void KcCheckBox::OnClicked() {
  m_shown = m_shown == 0 ? 1 : 0;
  Invalidate(FALSE);
  if (::GetFocus() != m_hWnd) return;
  if (KcControlHostWnd* host = KcFormControl::HostOf(this)) {
    host->GenerateClickEvent(KcFormControl::ClickDispId, static_cast<short>(m_lastReleased));
    host->OnChildPropertyChange(KcCheckBoxObj::ValueDispId);
  }
}

COLORREF KcCheckBox::GetBackground() const {
  auto* host = dynamic_cast<KcCheckBoxHost*>(KcFormControl::HostOf(const_cast<KcCheckBox*>(this)));
  KcCheckBoxObj* box = host != nullptr ? host->GetCheckBoxObj() : nullptr;
  return box != nullptr ? box->GetBkgdColor() : RGB(255, 255, 255);
}

void KcCheckBox::Draw(CDC* dc, CRect rect, int kind) {
  auto* host = dynamic_cast<KcCheckBoxHost*>(KcFormControl::HostOf(this));
  KcCheckBoxObj* box = host != nullptr ? host->GetCheckBoxObj() : nullptr;
  CBitmap* strip = GetGlyphStrip();
  if (dc == nullptr || box == nullptr || strip == nullptr || box->GetCanvas() == nullptr) return;
  CDC memory;
  if (!memory.CreateCompatibleDC(dc)) return;
  CBitmap* old = memory.SelectObject(strip);
  KcFormControl::GlyphCaption what;
  what.strip = &memory;
  what.sourceX = kGlyphSize * m_shown + (kind == KcButton::StatePressed ? 36 : 0) +
                 (kind == KcButton::StateDisabled ? 72 : 0);
  what.scale = box->GetFontObj()->GetFixedSize() ? 1.0 : box->GetCanvas()->get_y_transform();
  what.background = box->GetBkgdColor();
  GetWindowText(what.text);
  what.font = host->GetFont();
  what.textColour = kind == KcButton::StateDisabled ? RGB(0x7F, 0x7F, 0x7F) : box->GetFontObj()->GetColor();
  what.focus = ::GetFocus() == m_hWnd;
  what.mirrored = KcUtils::IsAppBiDiEnabled();
  KcFormControl::DrawGlyphAndCaption(dc, rect, what);
  memory.SelectObject(old);
}

// -------------------------------------------------------------- the host

BEGIN_MESSAGE_MAP(KcCheckBoxHost, KcControlHostWnd)
ON_WM_CREATE()
ON_WM_ERASEBKGND()
ON_WM_CTLCOLOR()
END_MESSAGE_MAP()

KcCheckBoxHost::~KcCheckBoxHost() {
  if (m_brush != nullptr) m_brush->Release();
}

int KcCheckBoxHost::OnCreate(LPCREATESTRUCT lpcs) {
  if (KcControlHostWnd::OnCreate(lpcs) == -1) return -1;
  m_caption.Empty();
  m_pushedValue = 0;
  CRect client;
  GetClientRect(&client);
  m_checkBoxStyle = kStyle;
  if (!m_checkBox.Create("", kStyle, client, this, kCheckBoxId)) return -1;
  return 0;
}

BOOL KcCheckBoxHost::OnEraseBkgnd(CDC* dc) {
  CRect client;
  GetClientRect(&client);
  dc->FillSolidRect(&client, ::GetSysColor(COLOR_WINDOW));
  return TRUE;
}

HBRUSH KcCheckBoxHost::OnCtlColor(CDC* dc, CWnd*, UINT) {
  KcCheckBoxObj* box = GetCheckBoxObj();
  if (box != nullptr) dc->SetTextColor(box->GetFontObj()->GetColor());
  dc->SetBkMode(TRANSPARENT);
  return m_brush != nullptr ? static_cast<HBRUSH>(m_brush->GetSafeHandle())
                            : static_cast<HBRUSH>(::GetStockObject(WHITE_BRUSH));
}

bool KcCheckBoxHost::UpdateCheckBox() {
  KcCheckBoxObj* box = GetCheckBoxObj();
  if (box == nullptr || m_checkBox.GetSafeHwnd() == nullptr) return false;
  KcGraphicCanvas* canvas = box->GetCanvas();

  // A new background colour erases the whole window at the end.
  bool erase = false;
  if (canvas != nullptr) {
    KcCanvasBrush* brush = canvas->GetSolidBrush(box->GetBkgdColor());
    if (m_brush != nullptr) {
      LOGBRUSH held{};
      m_brush->GetLogBrush(&held);
      erase = held.lbColor != box->GetBkgdColor();
      m_brush->Release();
    }
    m_brush = brush;
  }
  const bool showValue = box->GetValue() != m_pushedValue;
  if (showValue) m_pushedValue = box->GetValue();

  CString caption, shown;
  box->GetCaption(caption);
  m_checkBox.GetWindowText(shown);
  const bool writeCaption = caption != shown;
  if (writeCaption) m_caption = caption;
  LOGFONTA logFont{};
  if (!KcFormControl::GetLogFont(*box->GetFontObj(), canvas, &logFont)) return false;
  if (m_checkBoxStyle != kStyle) {
    // Made again with its current text; it keeps the state it shows.
    const int state = m_checkBox.GetShownValue();
    m_checkBox.DestroyWindow();
    CRect client;
    GetClientRect(&client);
    m_checkBoxStyle = kStyle;
    if (!m_checkBox.Create(shown, kStyle, client, this, kCheckBoxId)) return false;
    m_checkBox.SetShownValue(state);
  }
  m_logFont = logFont;
  KcFormControl::ReplaceFont(&m_checkBox, m_font, m_logFont);
  if (showValue) {
    m_checkBox.SetShownValue(m_pushedValue);
    m_checkBox.Invalidate(FALSE);
  }
  if (writeCaption) m_checkBox.SetWindowText(m_caption);
  if (erase) m_checkBox.Invalidate(TRUE);
  m_checkBox.EnableWindow(box->IsEnabled() ? TRUE : FALSE);
  return true;
}
