#include "axl/controls/slider_obj.h"

#include <algorithm>
#include <new>

#include "axl/controls/form_control.h"
#include "axl/world/axl_module.h"
#include "gpk/canvas/canvas_objects.h"
#include "gpk/canvas/graphic_canvas.h"
#include "gpk/props/class_info.h"
#include "gpk/props/event_data.h"
#include "gpk/props/field_variant.h"
#include "gpk/props/field_vector.h"
#include "gpk/props/property_context.h"
#include "platform/afx/dc.h"
#include "platform/afx/window_dcs.h"
#include "platform/user/common_controls.h"
#include "resources/sharedres/axl_forms.h"
#include "resources/sharedres/axl_world.h"
#include "resources/sharedres/chart_kinds.h"
#include "resources/sharedres/resource.h"

// ------------------------------------------------------------ the object

KcSliderObj::KcSliderObj(const CString& name, KcGraphicCanvas* canvas) : KcControlObj(name, canvas, TabbedBorder) {
  SetBorderType(NoBorder);
  SetBorderScalable(false);
}

KcControlHostWnd* KcSliderObj::CreateHostWnd() { return new (std::nothrow) KcSliderHost(this); }

KiClassInfo* KcHorzSliderObj::GetClassInfoStatic() { return TClassInfoCache<KcHorzSliderObj>::Instance(); }
KiClassInfo* KcVertSliderObj::GetClassInfoStatic() { return TClassInfoCache<KcVertSliderObj>::Instance(); }

bool KcHorzSliderObj::GetPropertyInfo(KcPropertyInfoDLP* list) {
  GetPropertySet(list);
  InitDefaultValues(list);
  return true;
}

bool KcVertSliderObj::GetPropertyInfo(KcPropertyInfoDLP* list) {
  GetPropertySet(list);
  InitDefaultValues(list);
  return true;
}

void KcSliderObj::GetPropertySet(KcPropertyInfoDLP* list, bool vertical) {
  static constexpr tagPROPINITDATA kRows[] = {
      {IDS_PROP_CHART_VALUE, ValueDispId, SFInt, VT_I4},
      {IDS_PROP_RANGE_MIN, RangeMinDispId, SFInt, VT_I4},
      {IDS_PROP_RANGE_MAX, RangeMaxDispId, SFInt, VT_I4},
      {IDS_PROP_LINE_SIZE, LineSizeDispId, SFInt, VT_I4},
      {IDS_PROP_PAGE_SIZE, PageSizeDispId, SFInt, VT_I4},
      {IDS_PROP_DISPLAY_TOOL_TIP, DisplayToolTipDispId, SFBool, VT_BOOL},
      {IDS_PROP_SHOW_TICKS, ShowTicksDispId, SFBool, VT_BOOL},
      {IDS_PROP_TICK_SIDE, TickSideDispId, SFEnum, VT_I4},
      {IDS_PROP_TICK_FREQUENCY, TickFrequencyDispId, SFInt, VT_I4},
      {IDS_PROP_LOCATION, LocationDispId, SFVec2, VT_VECTOR | VT_R8},
      {IDS_PROP_WIDTH, WidthDispId, SFFloat, VT_R8},
      {IDS_PROP_HEIGHT, HeightDispId, SFFloat, VT_R8},
      {IDS_PROP_TOOLTIP_TEXT, ToolTipTextDispId, SFString, VT_LPSTR},
      {IDS_PROP_VISIBLE, VisibleDispId, SFBool, VT_BOOL},
      {IDS_PROP_ENABLED, EnabledDispId, SFBool, VT_BOOL},
      {IDS_PROP_BK_COLOR, BkgdColorDispId, SFColor, VT_I4},
  };
  KcSliderObj* slider = vertical ? static_cast<KcSliderObj*>(new KcVertSliderObj(CString(), nullptr))
                                 : new KcHorzSliderObj(CString(), nullptr);
  KcSFEnum side(slider->GetTickSide());
  side.Populate(vertical ? IDS_TICK_SIDE_NAMES_VERT : IDS_TICK_SIDE_NAMES_HORZ);
  KcSFString tip(slider->GetToolTipText());
  KcSFBool visible(slider->Visible());
  KcFieldVector fields;
  fields.SetFields(16, &slider->m_value, &slider->m_rangeMin, &slider->m_rangeMax, &slider->m_lineSize,
                   &slider->m_pageSize, &slider->m_displayToolTip, &slider->m_showTicks, &side,
                   &slider->m_tickFrequency, &slider->m_location, &slider->m_width, &slider->m_height, &tip,
                   &visible, &slider->m_enabled, &slider->m_bkgdColor);
  LoadPropertyData(kRows, fields, list);
  slider->Release();
}

bool KcSliderObj::ClassObjectGetEventDispIds(CDWordArray& ids) {
  static constexpr LONG kIds[] = {KcFormControl::KeyDownDispId,   KcFormControl::KeyPressDispId,
                                  KcFormControl::KeyUpDispId,     KcFormControl::MouseDownDispId,
                                  KcFormControl::MouseMoveDispId, KcFormControl::MouseUpDispId,
                                  KcFormControl::GotFocusDispId,  KcFormControl::LostFocusDispId,
                                  ChangeDispId,                   EndChangeDispId};
  for (LONG id : kIds) ids.Add(static_cast<DWORD>(id));
  return true;
}

bool KcSliderObj::ClassObjectGetEventName(LONG dispId, CString& name) {
  if (dispId == ChangeDispId || dispId == EndChangeDispId) {
    name = LoadAxlString(dispId == ChangeDispId ? IDS_EVENT_CHANGE : IDS_EVENT_END_CHANGE);
    return !name.IsEmpty();
  }
  if (dispId == KcFormControl::ClickDispId || dispId == KcFormControl::DblClickDispId) return false;
  return KcFormControl::GetStandardEventName(dispId, name);
}

bool KcSliderObj::ClassObjectGetEventParams(LONG dispId, KcVariableDLP* params) {
  if (dispId == ChangeDispId || dispId == EndChangeDispId) return params != nullptr;
  if (dispId == KcFormControl::ClickDispId || dispId == KcFormControl::DblClickDispId) return false;
  return KcFormControl::GetStandardEventParams(dispId, params);
}

bool KcSliderObj::SetTickSide(int side) {
  if (side < 0 || side > 2) return false;
  m_tickSide.KcSFInt::SetValue(side);
  return true;
}

KcSlider* KcSliderObj::GetSlider(bool needWindow) const {
  auto* host = dynamic_cast<KcSliderHost*>(GetControlHostWnd());
  if (host == nullptr) return nullptr;
  if (needWindow && host->GetSlider()->GetSafeHwnd() == nullptr) return nullptr;
  return host->GetSlider();
}

void KcSliderObj::SetSliderValue(int value) {
  if (IsInPropertyBatch()) {
    if (value != m_lastBatchValue && m_updateLock) {
      KcSlider* slider = GetSlider(true);
      const bool dragging = slider != nullptr && ::GetCapture() == slider->GetSafeHwnd();
      if (!dragging) m_updateLock = false;
    }
    m_lastBatchValue = value;
  }
  if (!IsInPropertyBatch() || !m_updateLock) m_value.SetValue(value);
}

void KcSliderObj::FireChange() {
  KcSlider* slider = GetSlider(true);
  if (slider != nullptr) {
    m_value.SetValue(slider->GetPos());
    m_updateLock = true;
  }
  if (KcControlHostWnd* host = GetControlHostWnd()) host->GenerateEvent(CustomEvent, ChangeDispId, nullptr);
  OnPropertyChange(ValueDispId);
}

void KcSliderObj::FireEndChange() {
  if (KcControlHostWnd* host = GetControlHostWnd()) host->GenerateEvent(CustomEvent, EndChangeDispId, nullptr);
}

CString KcSliderObj::FullName(LONG dispId) { return GetFullPropName(GetName(), dispId); }

bool KcSliderObj::ReadClippedInt(KcPropertyContext* context, const CString& identifier, LONG dispId,
                                 KcFieldVariant& value, UINT flags, int& result) {
  int number = 0;
  if (!value.GetInt(number)) {
    if (context != nullptr) context->ReportCannotSetValueBadType(this, identifier, dispId, value, SFInt);
    return false;
  }
  double clipped = number;
  if (!GetClippedDouble(context, identifier, dispId, number, flags | ClipToShort, &clipped)) return false;
  result = static_cast<int>(clipped);
  return true;
}

bool KcSliderObj::SetPropertyEx(KcPropertyContext* context, const CString& identifier, LONG dispId,
                                KcFieldVariant& value) {
  static constexpr KcFormControl::CommonRows kRows{-1,           ToolTipTextDispId, LocationDispId, WidthDispId,
                                                   HeightDispId, VisibleDispId,     EnabledDispId,  -1};
  int number = 0;
  switch (dispId) {
    case ValueDispId:
      if (!ReadClippedInt(context, identifier, dispId, value, 0, number)) return false;
      SetSliderValue(number);
      return true;
    case RangeMinDispId:
    case RangeMaxDispId:
      if (!ReadClippedInt(context, identifier, dispId, value, 0, number)) return false;
      (dispId == RangeMinDispId ? m_rangeMin : m_rangeMax).SetValue(number);
      return true;
    case LineSizeDispId:
    case PageSizeDispId:
    case TickFrequencyDispId:
      if (!ReadClippedInt(context, identifier, dispId, value, ClipRefuseZero | ClipNegativeToZero, number))
        return false;
      (dispId == LineSizeDispId ? m_lineSize : dispId == PageSizeDispId ? m_pageSize : m_tickFrequency)
          .SetValue(number);
      return true;
    case TickSideDispId:
      if (value.GetInt(number) && SetTickSide(number)) return true;
      return KcFormControl::ReportBadType(this, context, identifier, dispId, value, SFEnum);
    case DisplayToolTipDispId:
    case ShowTicksDispId: {
      bool flag = false;
      if (!value.GetBoolean(flag)) return KcFormControl::ReportBadType(this, context, identifier, dispId, value, SFBool);
      (dispId == DisplayToolTipDispId ? m_displayToolTip : m_showTicks).SetValue(flag);
      return true;
    }
    case BkgdColorDispId: {
      COLORREF colour = 0;
      if (!value.GetColor(colour)) return KcFormControl::ReportBadType(this, context, identifier, dispId, value, SFColor);
      SetBkgdColor(colour);
      return true;
    }
    default:
      return KcFormControl::SetCommonProperty(this, kRows, nullptr, &m_enabled, context, identifier, dispId, value);
  }
}

bool KcSliderObj::GetProperty(LONG dispId, KcFieldVariant& value) {
  switch (dispId) {
    case ValueDispId: {
      KcSlider* slider = GetSlider(true);
      value.SetInt(slider != nullptr ? slider->GetPos() : GetValue());
      return true;
    }
    case RangeMinDispId: value.SetInt(GetRangeMin()); return true;
    case RangeMaxDispId: value.SetInt(GetRangeMax()); return true;
    case LineSizeDispId: value.SetInt(GetLineSize()); return true;
    case PageSizeDispId: value.SetInt(GetPageSize()); return true;
    case DisplayToolTipDispId: value.SetBoolean(GetDisplayToolTip()); return true;
    case ShowTicksDispId: value.SetBoolean(GetShowTicks()); return true;
    case TickSideDispId: value.SetInt(GetTickSide()); return true;
    case TickFrequencyDispId: value.SetInt(GetTickFrequency()); return true;
    case LocationDispId: value.SetPoint(GetLocation()); return true;
    case WidthDispId: value.SetFloat(GetWidth()); return true;
    case HeightDispId: value.SetFloat(GetHeight()); return true;
    case VisibleDispId: value.SetBoolean(Visible()); return true;
    case EnabledDispId: value.SetBoolean(IsEnabled()); return true;
    case BkgdColorDispId: value.SetColor(GetBkgdColor()); return true;
    case ToolTipTextDispId: value.SetString(GetToolTipText()); return true;
    default: return false;
  }
}

void KcSliderObj::OnPropertiesComplete(KcPropertyContext* context) {
  auto report = [&](const CString& text) {
    if (context != nullptr) context->ReportError(text);
  };
  // "Error: Cannot set <a> to <value>.  Value must be ... <b>".
  auto limit = [&](UINT messageId, LONG what, int number, LONG bound) {
    CString text, numberText;
    numberText.Format("%d", number);
    text.FormatMessage(LoadAxlString(messageId), static_cast<LPCTSTR>(FullName(what)),
                       static_cast<LPCTSTR>(numberText), static_cast<LPCTSTR>(FullName(bound)));
    report(text);
  };
  // "Error: Cannot set <object>.<property> to <value>.  ...".
  auto named = [&](UINT messageId, LONG what, int number) {
    CString property, text;
    GetPropertyName(what, property);
    text.Format(LoadAxlString(messageId), static_cast<LPCTSTR>(GetName()), static_cast<LPCTSTR>(property),
                static_cast<double>(number));
    report(text);
  };
  if (GetRangeMax() < GetRangeMin()) {
    limit(IDS_ERR_VALUE_BELOW_MINIMUM, RangeMaxDispId, GetRangeMax(), RangeMinDispId);
    m_rangeMax.SetValue(GetRangeMin());
  }
  if (GetValue() < GetRangeMin()) {
    limit(IDS_ERR_VALUE_BELOW_MINIMUM, ValueDispId, GetValue(), RangeMinDispId);
    m_value.SetValue(GetRangeMin());
  } else if (GetValue() > GetRangeMax()) {
    limit(IDS_ERR_VALUE_ABOVE_MAXIMUM, ValueDispId, GetValue(), RangeMaxDispId);
    m_value.SetValue(GetRangeMax());
  }
  if (GetLineSize() < 1) {
    named(IDS_ERR_NOT_ABOVE_ZERO, LineSizeDispId, GetLineSize());
    m_lineSize.SetValue(1);
  }
  if (GetPageSize() < GetLineSize()) {
    limit(IDS_ERR_VALUE_BELOW_MINIMUM, PageSizeDispId, GetPageSize(), LineSizeDispId);
    m_pageSize.SetValue(GetLineSize());
  }
  if (GetShowTicks()) {
    if (GetTickSide() < 0 || GetTickSide() > 2) {
      named(IDS_ERR_ILLEGAL_VALUE, TickSideDispId, GetTickSide());
      m_tickSide.KcSFInt::SetValue(2);
    }
    if (GetTickFrequency() < 1) {
      named(IDS_ERR_NOT_ABOVE_ZERO, TickFrequencyDispId, GetTickFrequency());
      m_tickFrequency.SetValue(1);
    }
  }
  PlaceAtCorner(context);
  if (auto* host = dynamic_cast<KcSliderHost*>(GetControlHostWnd()); host != nullptr && host->IsLive())
    host->UpdateSlider();
}

// ------------------------------------------------------------ the window

BEGIN_MESSAGE_MAP(KcSlider, CSliderCtrl)
ON_WM_SETCURSOR()
ON_NOTIFY_REFLECT(NM_RELEASEDCAPTURE, OnReleasedCapture)
ON_NOTIFY_REFLECT(NM_CUSTOMDRAW, OnCustomDraw)
ON_MESSAGE(WM_PRINT, OnPrint)
END_MESSAGE_MAP()

LRESULT KcSlider::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  if (KcFormControl::FilterMessage(this, message, wParam, lParam)) return 0;
  KcFormControl::RaiseBeforeDefault(this, message, wParam, lParam, nullptr);
  const LRESULT result = CSliderCtrl::WindowProc(message, wParam, lParam);
  KcFormControl::RaiseAfterDefault(this, message, wParam);
  return result;
}

BOOL KcSlider::OnSetCursor(CWnd*, UINT, UINT) {
  static HCURSOR arrow = ::LoadCursor(nullptr, IDC_ARROW);
  ::SetCursor(arrow);
  return TRUE;
}

void KcSlider::OnReleasedCapture(NMHDR*, LRESULT* result) {
  if (auto* host = dynamic_cast<KcSliderHost*>(KcFormControl::HostOf(this))) host->OnReleasedCapture();
  *result = 0;
}

void KcSlider::OnCustomDraw(NMHDR*, LRESULT* result) { *result = 0; }

LRESULT KcSlider::OnPrint(WPARAM wParam, LPARAM lParam) {
  CDC* dc = PrintDCFromMessage(wParam, lParam);
  if (dc == nullptr) return 1;
  auto* host = dynamic_cast<KcSliderHost*>(KcFormControl::HostOf(this));
  KcSliderObj* slider = host != nullptr ? host->GetSliderObj() : nullptr;
  const CPoint offset = KcFormControl::GetPrintOffset(slider, this, dc);
  const CPoint origin = dc->OffsetWindowOrg(-offset.x, -offset.y);
  CRect client;
  GetClientRect(&client);
  if (dc->IsPrinting() && slider != nullptr) {
    // On a printer the trackbar paints into a bitmap of its size first.
    CClientDC screen(nullptr);
    CDC memory;
    if (!memory.CreateCompatibleDC(&screen)) {
      dc->SetWindowOrg(origin);
      return -1;
    }
    const HBITMAP old = slider->GetBitmap32(client, nullptr, &memory);
    if (old == nullptr) {
      dc->SetWindowOrg(origin);
      return -1;
    }
    DefWindowProc(WM_PRINTCLIENT, reinterpret_cast<WPARAM>(memory.GetSafeHdc()), PRF_CLIENT);
    dc->BitBlt(0, 0, client.Width(), client.Height(), &memory, 0, 0, SRCCOPY);
    ::DeleteObject(::SelectObject(memory.GetSafeHdc(), old));
  } else {
    DefWindowProc(WM_PRINTCLIENT, reinterpret_cast<WPARAM>(dc->GetSafeHdc()), PRF_CLIENT);
  }
  dc->SetWindowOrg(origin);
  return 1;
}

// -------------------------------------------------------------- the host

BEGIN_MESSAGE_MAP(KcSliderHost, KcControlHostWnd)
ON_WM_CREATE()
ON_WM_HSCROLL()
ON_WM_VSCROLL()
ON_WM_CTLCOLOR()
END_MESSAGE_MAP()

KcSliderHost::~KcSliderHost() {
  if (m_brush != nullptr) m_brush->Release();
}

DWORD KcSliderHost::GetSliderStyle() const {
  const DWORD base = WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS | WS_CLIPCHILDREN;
  KcSliderObj* slider = GetSliderObj();
  if (slider == nullptr) return base | TBS_VERT;
  DWORD style = base;
  if (slider->IsVertical()) style |= TBS_VERT;
  if (slider->GetDisplayToolTip()) style |= TBS_TOOLTIPS;
  style |= slider->GetShowTicks() ? TBS_AUTOTICKS : TBS_NOTICKS;
  if (slider->GetTickSide() == 0) style |= TBS_TOP;
  if (slider->GetTickSide() == 2) style |= TBS_BOTH;
  return style;
}

int KcSliderHost::OnCreate(LPCREATESTRUCT lpcs) {
  if (KcControlHostWnd::OnCreate(lpcs) == -1) return -1;
  m_appliedValue = -1;
  m_lastReported = -1;
  m_pendingEnd = false;
  CRect client;
  GetClientRect(&client);
  return m_slider.Create(GetSliderStyle(), client, this, kSliderId) ? 0 : -1;
}

bool KcSliderHost::UpdateSlider() {
  KcSliderObj* slider = GetSliderObj();
  if (slider == nullptr || m_slider.GetSafeHwnd() == nullptr) return false;
  if (KcGraphicCanvas* canvas = slider->GetCanvas()) {
    if (KcCanvasBrush* brush = canvas->GetSolidBrush(slider->GetBkgdColor())) {
      if (m_brush != nullptr) m_brush->Release();
      m_brush = brush;
    }
  }
  bool setPosition = false;
  int position = 0;
  if (slider->GetValue() != m_appliedValue) {
    m_appliedValue = slider->GetValue();
    position = m_appliedValue;
    setPosition = true;
  }
  const DWORD style = GetSliderStyle();
  if (style != m_appliedStyle) {
    if (!setPosition) {
      position = m_slider.GetPos();
      setPosition = true;
    }
    m_slider.DestroyWindow();
    m_appliedStyle = style;
    CRect client;
    GetClientRect(&client);
    if (!m_slider.Create(style, client, this, kSliderId)) return false;
  }
  if (m_slider.GetRangeMin() != slider->GetRangeMin()) m_slider.SetRangeMin(slider->GetRangeMin(), FALSE);
  if (m_slider.GetRangeMax() != slider->GetRangeMax()) m_slider.SetRangeMax(slider->GetRangeMax(), FALSE);
  m_slider.SetTicFreq(slider->GetTickFrequency());
  if (setPosition) m_slider.SetPos(position);
  m_lastReported = m_slider.GetPos();
  if (m_slider.GetLineSize() != slider->GetLineSize()) m_slider.SetLineSize(slider->GetLineSize());
  if (m_slider.GetPageSize() != slider->GetPageSize()) m_slider.SetPageSize(slider->GetPageSize());
  m_slider.EnableWindow(slider->IsEnabled() ? TRUE : FALSE);
  return true;
}

void KcSliderHost::OnHScroll(UINT code, UINT, CScrollBar*) { OnMoved(code); }
void KcSliderHost::OnVScroll(UINT code, UINT, CScrollBar*) { OnMoved(code); }

void KcSliderHost::OnMoved(UINT code) {
  KcSliderObj* slider = GetSliderObj();
  if (slider == nullptr) return;
  slider->FireChange();
  const int position = m_slider.GetSafeHwnd() != nullptr ? m_slider.GetPos() : m_lastReported;
  if (code == TB_THUMBTRACK) {
    if (position != m_lastReported) m_pendingEnd = true;
    return;
  }
  if (position != m_lastReported) {
    m_lastReported = position;
    slider->FireEndChange();
  }
}

void KcSliderHost::OnReleasedCapture() {
  KcSliderObj* slider = GetSliderObj();
  if (slider == nullptr) return;
  const int position = m_slider.GetPos();
  if (position != m_lastReported) {
    m_lastReported = position;
    slider->FireChange();
    slider->FireEndChange();
  } else if (m_pendingEnd) {
    slider->FireEndChange();
  }
  m_pendingEnd = false;
}

HBRUSH KcSliderHost::OnCtlColor(CDC* dc, CWnd* window, UINT kind) {
  if (m_brush != nullptr) return static_cast<HBRUSH>(m_brush->GetSafeHandle());
  return KcControlHostWnd::OnCtlColor(dc, window, kind);
}
