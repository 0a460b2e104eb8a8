/*
 * Keeps a text with its font, spacing and depth, and pushes them into a live 3D text control.
 * Control flows through SetValue: it stores the text, then puts text, default look and overrides
 * into the control while redraw is off. The host calls the same method at start-up, so a text
 * stored earlier reaches the new control by the same path. Setting spacing or extrusion only
 * stores the number, which shows at the next SetValue with Overrides on. One event table serves
 * both the instances and the static event queries.
 */
#include "axl/charts3d/text3d_obj.h"

#include <cmath>

#include "axl/charts3d/control_state_infos.h"
#include "axl/world/axl_module.h"
#include "gpk/props/class_info.h"
#include "gpk/props/field_variant.h"
#include "gpk/props/field_vector.h"
#include "gpk/props/property_context.h"
#include "gpk/props/property_info.h"
#include "platform/afx/ole/control_site.h"
#include "platform/ole/font.h"
#include "resources/sharedres/charts3d.h"
#include "resources/sharedres/gpk_lists.h"
#include "resources/sharedres/gpk_shapes.h"
#include "resources/sharedres/resource.h"
#include "resources/sharedres/widgets3d.h"
#include "resources/sharedres/wormhole.h"

using korvane::charts3d::WidgetEvent;
using korvane::ole::ComPtr;

namespace {

// The parameter names must match, in number and order, the own values passed to PostMouse:
// LabelMouse sends one item index, so it names one parameter. The constructor passes the table on
// as a span, which owns nothing, so the array has to live as long as the objects do; at namespace
// scope it does.
constexpr WidgetEvent kTextEvents[] = {
    {KcWidget3DObj::Initialization, IDS_EVENT_INITIALIZATION, {}, false, false},
    {KcWidget3DObj::BackgroundMouse, IDS_EVENT_BACKGROUND_MOUSE, {}, true, false},
    {KcWidget3DObj::LabelMouse, IDS_EVENT_LABEL_MOUSE, {"ItemIndex"}, true, false},
    {KcText3DObj::TextMouse, IDS_EVENT_TEXT_MOUSE, {}, true, false},
    {KcText3DObj::TextMouseClick, IDS_EVENT_TEXT_MOUSE_CLICK, {}, true, false},
};

}  // namespace

KcText3DObj::KcText3DObj(const CString& name, KcGraphicCanvas* canvas)
    : KcWidget3DObj(name, canvas, IID_IDual3dText, kTextEvents, 45.0, MovedIds{}) {
  // These are the values that Overrides pushes if the user changes nothing: size 10, not bold,
  // colour 0. The 45.0 given to the base class is likewise the starting elevation for overrides,
  // not the 60 of the default look.
  m_textFont.SetDefaultSansSerifFaceName();
  m_textFont.SetSize(10);
  m_textFont.SetBold(false);
  m_textFont.SetColor(0);
}

bool KcText3DObj::SetValue(KcPropertyContext*, const KcSFString& value) {
  CSingleLock lock(&m_widgetLock, TRUE);
  // A call from inside a running SetValue (an event handler of the control).
  if (m_busy) return false;
  m_busy = true;
  // Stored before the control is looked up, so the text is kept even if there is no control yet;
  // StartUp reads it from here later.
  m_value = value;
  // GetWidgetControl returns a counted reference. It is written straight into the pointer's slot,
  // so the ComPtr takes that reference over and gives it back on leaving.
  ComPtr<IDual3dText> text;
  *&text = static_cast<IDual3dText*>(GetWidgetControl());
  if (text) {
    korvane::charts3d::GuardWidgetCall(
        this,
        [&] {
          text->PutRedraw(VARIANT_FALSE);
          text->PutText(static_cast<LPCTSTR>(m_value.GetValue()));
          // The look comes first and the overrides second, so that the overrides win. With both on
          // and the extrusion field at its initial 0.1, the look sets 0.4 and ApplyOverrides then
          // changes it to 0.1.
          if (IsDefaultFormattingOn()) ApplyDefaultFormatting(text.Get(), 150);
          if (m_overrides.GetValue()) ApplyOverrides();
          text->PutRedraw(VARIANT_TRUE);
        },
        [&] { text->PutRedraw(VARIANT_TRUE); });
  }
  m_busy = false;
  return true;
}

void KcText3DObj::ApplyDefaultFormatting(IDual3dText* text, float zoom) {
  korvane::charts3d::PlainWidgetFrame(text);
  text->GetEventManager()->PutMouseMode(1);
  text->GetFillEffect()->SetGradient(0, 0x00FFFF, 0x808040);
  text->GetMaterial()->SetAmbientDiffuseColor(0x7D7D7D);
  text->GetMaterial()->PutSpecularColor(0xFFFFFF);
  ComPtr<IDualLightModel> model = text->GetLightModel();
  model->PutEnableLighting(VARIANT_TRUE);
  model->SetLightScheme(0);
  ComPtr<IDualLightSource> light = text->GetLightSourceCollection()->GetGetAt(0);
  light->PutPositionX(0);
  light->PutPositionY(0);
  light->PutPositionZ(3);
  ComPtr<IDual3DView> view = text->Get3DView();
  view->PutZoom(zoom);
  view->PutRotation(270);
  view->PutElevation(60);
  text->PutTextExtrusion(0.4f);
  text->PutLineSpacing(0.1f);
}

void KcText3DObj::ApplyOverrides() {
  ComPtr<IDual3dText> text;
  *&text = static_cast<IDual3dText*>(GetWidgetControl());
  if (!text) return;
  OverrideViewAndMouse(text->Get3DView().Get(), text->GetEventManager().Get());
  text->PutLineSpacing(static_cast<float>(m_lineSpacing.GetValue()));
  text->PutTextExtrusion(static_cast<float>(m_textExtrusion.GetValue()));
  IFontDisp* fontDisp = nullptr;
  // Without a font object the method stops here: view, mouse mode, spacing and extrusion are
  // already applied, while the font and the colours below are not.
  if (FAILED(text->get_TextFont(&fontDisp)) || fontDisp == nullptr) return;
  ComPtr<IFont> font;
  // The query takes a reference of its own, so the one from get_TextFont is released right after
  // it, whether or not the query succeeded.
  font.QueryFrom(fontDisp, IID_IFont);
  fontDisp->Release();
  if (!font) return;
  LOGFONTA logFont{};
  m_textFont.GetLogFont(&logFont);
  BSTR face = korvane::ole::BstrFromUtf8(logFont.lfFaceName);
  font->put_Name(face);
  SysFreeString(face);
  // The point size in ten-thousandths of a point (not the logical font's
  // height times ten).
  CY size{};
  // A CY counts in units of 1/10000, so 10 points become 100000 and 10.5 become 105000. Rounding
  // keeps a product that lands just under a whole number from losing one unit.
  size.int64 = std::llround(m_textFont.GetSize() * 10000.0);
  font->put_Size(size);
  font->put_Bold(m_textFont.GetBold() ? TRUE : FALSE);
  font->put_Italic(m_textFont.GetItalic() ? TRUE : FALSE);
  font->put_Underline(m_textFont.GetUnderline() ? TRUE : FALSE);
  font->put_Strikethrough(m_textFont.GetStrikeOut() ? TRUE : FALSE);
  // Comes after put_Bold, because on a standard OLE font setting Bold also changes the weight; in
  // this order the exact weight stands.
  font->put_Weight(static_cast<SHORT>(std::trunc(m_textFont.GetWeight())));
  font->put_Charset(logFont.lfCharSet);
  // Keeps the low three bytes only, so 0x01FF8000 would be passed on as 0xFF8000. The solid fill
  // then replaces the gradient of the default look.
  const LONG color = static_cast<LONG>(m_textFont.GetColor() & 0xFFFFFF);
  text->GetFillEffect()->SetSolidColor(color);
  text->GetMaterial()->SetAmbientDiffuseColor(color);
  text->GetMaterial()->PutSpecularColor(0);
  text->GetMaterial()->PutEmissiveColor(0);
  text->GetMaterial()->PutShininess(90);
}

KcControlHostWnd* KcText3DObj::CreateHostWnd() { return new (std::nothrow) KcText3DHost(this); }

KcText3DHost* KcText3DObj::GetText3DHost() const { return dynamic_cast<KcText3DHost*>(GetControlHostWnd()); }

// ------------------------------------------------------------ properties

KiClassInfo* KcText3DObj::GetClassInfoStatic() { return TClassInfoCache<KcText3DObj>::Instance(); }

void KcText3DObj::GetPropertySet(KcPropertyInfoDLP* list) {
  static constexpr tagPROPINITDATA kRows[] = {
      {IDS_PROP_LOCATION, LocationDispId, SFVec2, VT_VECTOR | VT_R8},
      {IDS_PROP_WIDTH, WidthDispId, SFFloat, VT_R8},
      {IDS_PROP_HEIGHT, HeightDispId, SFFloat, VT_R8},
      {IDS_PROP_BORDER_TYPE, BorderTypeDispId, SFEnum, VT_I4},
      {IDS_PROP_VISIBLE, VisibilityDispId, SFBool, VT_BOOL},
      {IDS_PROP_TEXT, ValueDispId, SFString, VT_LPSTR},
      {IDS_PROP_OVERRIDES, OverridesDispId, SFBool, VT_BOOL},
      {IDS_PROP_CHART_ROTATION, RotationDispId, SFFloat, VT_R8},
      {IDS_PROP_CHART_ELEVATION, ElevationDispId, SFFloat, VT_R8},
      {IDS_PROP_CHART_ZOOM, ZoomDispId, SFFloat, VT_R8},
      {IDS_PROP_PROJECTION_TYPE, ProjectionTypeDispId, SFEnum, VT_I4},
      {IDS_PROP_MOUSE_MODE, MouseModeDispId, SFEnum, VT_I4},
      {IDS_PROP_LINE_SPACING, LineSpacingDispId, SFFloat, VT_R8},
      {IDS_PROP_TEXT_EXTRUSION, TextExtrusionDispId, SFFloat, VT_R8},
      {IDS_PROP_TEXT_FONT, TextFontDispId, CFInterface, VT_DISPATCH},
      {IDS_PROP_WINDOW_TITLE, TitleDispId, SFString, VT_LPSTR},
      {IDS_PROP_WINDOW_FONT, FontDispId, CFInterface, VT_DISPATCH},
  };
  // A temporary object supplies the defaults, so the published list cannot drift from the
  // constructor and the field initialisers. It is given up through Release, not delete, and only
  // after the last call that reads its fields.
  auto* text = new KcText3DObj(CString(), nullptr);
  KcSFEnum borderType(text->GetBorderType());
  GetBorderEnumValues(&borderType, true);
  KcSFBool visible(text->Visible());
  KcSFString title(text->GetTitle());
  KcField* const kGroup = nullptr;
  KcFieldVector fields;
  // The 17 pointers match the 17 rows of kRows by position. The two null entries stand at the font
  // rows, which have no single default value; the GetFontPropertySet calls below supply their
  // properties.
  fields.SetFields(17, &text->m_location, &text->m_width, &text->m_height, &borderType, &visible, &text->m_value,
                   &text->m_overrides, &text->m_rotation, &text->m_elevation, &text->m_zoom, &text->m_projectionType,
                   &text->m_mouseMode, &text->m_lineSpacing, &text->m_textExtrusion, kGroup, &title, kGroup);
  LoadPropertyData(std::span<const tagPROPINITDATA>(kRows), fields, list);
  GetFontPropertySet(list, &text->m_textFont, TextFontDispId, LoadAxlString(IDS_PROP_TEXT_FONT));
  GetFontPropertySet(list, text->GetFontObj(), FontDispId, LoadAxlString(IDS_PROP_WINDOW_FONT));
  text->Release();
  AddControlStateInfos(list);
}

bool KcText3DObj::GetPropertyInfo(KcPropertyInfoDLP* list) {
  GetPropertySet(list);
  InitDefaultValues(list);
  return true;
}

bool KcText3DObj::GetProperty(LONG dispId, KcFieldVariant& value) {
  switch (dispId) {
    case ValueDispId: value.SetString(m_value.GetValue()); return true;
    case LineSpacingDispId: value.SetFloat(m_lineSpacing.GetValue()); return true;
    case TextExtrusionDispId: value.SetFloat(m_textExtrusion.GetValue()); return true;
    case TextFontDispId: value.SetPropertyTarget(&m_textFont); return true;
    default: return KcWidget3DObj::GetProperty(dispId, value);
  }
}

KcPropertyTarget* KcText3DObj::GetPropertyInterface(LONG dispId) {
  return dispId == TextFontDispId ? &m_textFont : KcWidget3DObj::GetPropertyInterface(dispId);
}

bool KcText3DObj::SetPropertyEx(KcPropertyContext* context, const CString& identifier, LONG dispId,
                                KcFieldVariant& value) {
  switch (dispId) {
    case ValueDispId: {
      CString text;
      if (!value.GetString(text)) break;
      // A nested call is refused by SetValue, so the property set fails too, without a bad-type
      // report.
      return SetValue(context, KcSFString(text));
    }
    case LineSpacingDispId:
    case TextExtrusionDispId: {
      double number = 0;
      if (!ClippedNumber(context, identifier, dispId, value, SFFloat, &number)) return false;
      return dispId == LineSpacingDispId ? SetLineSpacing(KcSFFloat(number)) : SetTextExtrusion(KcSFFloat(number));
    }
    case TextFontDispId:
      // The group is set through its own properties.
      if (context != nullptr) context->ReportCannotSetValueBadType(this, identifier, dispId, value, CFInterface);
      return false;
    default: {
      bool handled = false;
      const bool set = SetSharedProperty(context, identifier, dispId, value, &handled);
      // A handled property that failed must not be reported as unknown as well, so the flag is
      // checked before the report below.
      if (handled) return set;
      if (context != nullptr) context->ReportUnknownProperty(identifier, dispId);
      return false;
    }
  }
  if (context != nullptr) context->ReportCannotSetValueBadType(this, identifier, dispId, value, SFString);
  return false;
}

void KcText3DObj::OnPropertiesBegin(KcPropertyContext* context) {
  KcWidget3DObj::OnPropertiesBegin(context);
  m_textFont.OnPropertiesBegin(context);
}

// ------------------------------------------------------------- the host

BEGIN_EVENTSINK_MAP(KcText3DHost, KcWidget3DHost)
ON_EVENT(KcText3DHost, KcText3DHost::kControlId, 50, OnBackgroundMouse, VTS_DISPATCH)
ON_EVENT(KcText3DHost, KcText3DHost::kControlId, 51, OnLabelMouse, VTS_I4 VTS_DISPATCH)
ON_EVENT(KcText3DHost, KcText3DHost::kControlId, 52, OnTextMouse, VTS_DISPATCH)
END_EVENTSINK_MAP()

KcText3DHost::KcText3DHost(KcText3DObj* owner)
    : KcWidget3DHost(owner, kTemplateId, kControlId, IID_IDual3dText, IDS_ERR_TEXT3D_NOT_LOADED) {}

KcText3DObj* KcText3DHost::GetText3DObj() const { return dynamic_cast<KcText3DObj*>(GetSiteObj()); }

IDual3dText* KcText3DHost::GetDispatch() { return static_cast<IDual3dText*>(WidgetDispatch()); }

void KcText3DHost::PutRedraw(IDispatch* control, bool redraw) {
  static_cast<IDual3dText*>(control)->PutRedraw(redraw ? VARIANT_TRUE : VARIANT_FALSE);
}

void KcText3DHost::StartUp(IDispatch* control) {
  KcText3DObj* owner = GetText3DObj();
  if (owner == nullptr) return;
  auto* text = static_cast<IDual3dText*>(control);
  text->PutText(static_cast<LPCTSTR>(owner->GetValue().GetValue()));
  // This first pass uses zoom 75. The SetValue call that follows puts the text again and, with
  // default formatting on, repeats the look at zoom 150, so 75 is not the final zoom. That call
  // also brings in the overrides, which are not applied here.
  if (owner->GetDefaultFormatting().GetValue()) owner->ApplyDefaultFormatting(text, 75);
  owner->SetValue(nullptr, owner->GetValue());
}

void KcText3DHost::OnTextMouse(LPDISPATCH state) {
  // The control raises one event for both cases. FireTextMouse looks at the first mouse value: 0
  // raises TextMouseClick, anything else raises TextMouse.
  FireFrom<KcText3DObj>(state, [&](KcText3DObj& widget, const KcWidget3DObj::MouseValues& mouse) { widget.FireTextMouse(mouse); });
}

// ----------------------------------------------------------------- events

bool KcText3DObj::ClassObjectGetEventDispIds(CDWordArray& ids) {
  // Uses the table that the constructor gives to the base class, so the static answers and those
  // of an instance agree.
  return korvane::charts3d::WidgetEventDispIds(kTextEvents, ids);
}

bool KcText3DObj::ClassObjectGetEventName(LONG id, CString& name) {
  return korvane::charts3d::WidgetEventName(kTextEvents, id, name);
}

bool KcText3DObj::ClassObjectGetEventParams(LONG id, KcVariableDLP* params) {
  return korvane::charts3d::WidgetEventParams(kTextEvents, id, params);
}
