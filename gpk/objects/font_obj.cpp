#include "gpk/objects/font_obj.h"

#include <algorithm>
#include <cmath>
#include <optional>

#include "gpk/canvas/graphic_canvas.h"
#include "gpk/objects/font.h"
#include "gpk/props/bool_field.h"
#include "gpk/props/class_info.h"
#include "gpk/props/color_field.h"
#include "gpk/props/field_variant.h"
#include "gpk/props/field_vector.h"
#include "gpk/props/float_field.h"
#include "gpk/props/property_context.h"
#include "gpk/props/property_info.h"
#include "resources/sharedres/resource.h"

namespace {

constexpr LONG kBoldWeight = 700;
constexpr LONG kNormalWeight = 400;

constexpr tagPROPINITDATA kFontPropInitData[] = {
    {IDS_PROP_FONT_NAME, KcFontObj::FaceDispId, SFFontName, VT_LPSTR},
    {IDS_PROP_SIZE, KcFontObj::SizeDispId, SFFloat, VT_R8},
    {IDS_PROP_BOLD, KcFontObj::BoldDispId, SFBool, VT_BOOL},
    {IDS_PROP_ITALIC, KcFontObj::ItalicDispId, SFBool, VT_BOOL},
    {IDS_PROP_UNDERLINE, KcFontObj::UnderlineDispId, SFBool, VT_BOOL},
    {IDS_PROP_STRIKE_OUT, KcFontObj::StrikeOutDispId, SFBool, VT_BOOL},
    {IDS_PROP_COLOR, KcFontObj::ColorDispId, SFColor, VT_I4},
    {IDS_PROP_FIXED_SIZE, KcFontObj::FixedSizeDispId, SFBool, VT_BOOL},
};

constexpr tagPROPINITDATA kTextFontPropInitData[] = {
    {IDS_PROP_FONT_NAME, KcTextFontObj::TextFaceDispId, SFFontName, VT_LPSTR},
    {IDS_PROP_SIZE, KcTextFontObj::TextSizeDispId, SFFloat, VT_R8},
    {IDS_PROP_BOLD, KcTextFontObj::TextBoldDispId, SFBool, VT_BOOL},
    {IDS_PROP_ITALIC, KcTextFontObj::TextItalicDispId, SFBool, VT_BOOL},
    {IDS_PROP_UNDERLINE, KcTextFontObj::TextUnderlineDispId, SFBool, VT_BOOL},
    {IDS_PROP_SHADOW, KcTextFontObj::TextShadowDispId, SFBool, VT_BOOL},
    {IDS_PROP_STRIKE_OUT, KcTextFontObj::TextStrikeOutDispId, SFBool, VT_BOOL},
    {IDS_PROP_COLOR, KcTextFontObj::TextColorDispId, SFColor, VT_I4},
    {IDS_PROP_FIXED_SIZE, KcTextFontObj::TextFixedSizeDispId, SFBool, VT_BOOL},
};

// The record of the default sans-serif font, fetched once per process; none
// when there are no fonts.
const std::optional<LOGFONTA>& DefaultLogFont() {
  static const std::optional<LOGFONTA> record = []() -> std::optional<LOGFONTA> {
    const KcFont* font = KcFont::GetDefaultSansSerifFont();
    if (font == nullptr) return std::nullopt;
    LOGFONTA logFont;
    font->GetLogFont(&logFont);
    return logFont;
  }();
  return record;
}

}  // namespace

KcFontObj::KcFontObj(KeInitFace initFace) {
  if (initFace == InitDefaultFace) SetDefaultSansSerifFaceName();
}

void KcFontObj::SetDefaultSansSerifFaceName() {
  SetFaceName(KcFont::GetDefaultSansSerifFaceName());
}

bool KcFontObj::GetLogFont(LOGFONTA* logFont) const {
  if (logFont == nullptr) return false;
  if (const KcFont* font = KcFont::FindFont(GetFaceName()); font != nullptr) {
    font->GetLogFont(logFont);
  } else if (DefaultLogFont().has_value()) {
    *logFont = *DefaultLogFont();
  } else {
    return false;
  }
  logFont->lfWeight = m_bold ? kBoldWeight : kNormalWeight;
  logFont->lfItalic = m_italic ? 1 : 0;
  logFont->lfUnderline = m_underline ? 1 : 0;
  logFont->lfStrikeOut = m_strikeOut ? 1 : 0;
  logFont->lfWidth = 0;
  return true;
}

bool KcFontObj::SetAttribute(KcPropertyContext* context, const CString& identifier, LONG dispId,
                             Attribute attribute, KcFieldVariant& value) {
  KeFieldType expected = SFBool;
  bool flag = false;
  switch (attribute) {
    case Attribute::None:
      if (context != nullptr) context->ReportUnknownProperty(identifier, dispId);
      return false;
    case Attribute::Face: {
      CString face;
      expected = SFString;
      if (!value.GetString(face)) break;
      SetFaceName(face);
      return true;
    }
    case Attribute::Size: {
      double size = 0.0;
      expected = SFFloat;
      if (!value.GetFloat(size)) break;
      // A refused 0 has been reported; the size stays.
      if (GetClippedDouble(context, identifier, dispId, size,
                           ClipRefuseZero | ClipNegativeToZero | ClipToShort, &size))
        SetSize(size);
      return true;
    }
    case Attribute::Color: {
      COLORREF color = 0;
      expected = SFColor;
      if (!value.GetColor(color)) break;
      SetColor(color);
      return true;
    }
    case Attribute::Bold:
      if (!value.GetBoolean(flag)) break;
      SetBold(flag);
      return true;
    case Attribute::Italic:
      if (!value.GetBoolean(flag)) break;
      SetItalic(flag);
      return true;
    case Attribute::Underline:
      if (!value.GetBoolean(flag)) break;
      SetUnderline(flag);
      return true;
    case Attribute::StrikeOut:
      if (!value.GetBoolean(flag)) break;
      SetStrikeOut(flag);
      return true;
    case Attribute::FixedSize:
      if (!value.GetBoolean(flag)) break;
      SetFixedSize(flag);
      return true;
  }
  if (context != nullptr)
    context->ReportCannotSetValueBadType(this, identifier, dispId, value, expected);
  return false;
}

bool KcFontObj::GetAttribute(Attribute attribute, KcFieldVariant& value) const {
  switch (attribute) {
    case Attribute::None:
      return false;
    case Attribute::Face:
      value.SetFontName(GetFaceName());
      return true;
    case Attribute::Size:
      value.SetFloat(GetSize());
      return true;
    case Attribute::Bold:
      value.SetBoolean(GetBold());
      return true;
    case Attribute::Italic:
      value.SetBoolean(GetItalic());
      return true;
    case Attribute::Underline:
      value.SetBoolean(GetUnderline());
      return true;
    case Attribute::StrikeOut:
      value.SetBoolean(GetStrikeOut());
      return true;
    case Attribute::Color:
      value.SetColor(GetColor());
      return true;
    case Attribute::FixedSize:
      value.SetBoolean(GetFixedSize());
      return true;
  }
  return false;
}

KcFontObj::Attribute KcFontObj::AttributeOf(LONG dispId) {
  switch (dispId) {
    case FaceDispId:
      return Attribute::Face;
    case SizeDispId:
      return Attribute::Size;
    case BoldDispId:
      return Attribute::Bold;
    case ItalicDispId:
      return Attribute::Italic;
    case UnderlineDispId:
      return Attribute::Underline;
    case StrikeOutDispId:
      return Attribute::StrikeOut;
    case ColorDispId:
      return Attribute::Color;
    case FixedSizeDispId:
      return Attribute::FixedSize;
    default:
      return Attribute::None;
  }
}

bool KcFontObj::SetPropertyEx(KcPropertyContext* context, const CString& identifier, LONG dispId,
                              KcFieldVariant& value) {
  return SetAttribute(context, identifier, dispId, AttributeOf(dispId), value);
}

bool KcFontObj::GetPropertyInfo(KcPropertyInfoDLP* list) {
  GetPropertySet(list);
  InitDefaultValues(list);
  return true;
}

bool KcFontObj::GetProperty(LONG dispId, KcFieldVariant& value) {
  return GetAttribute(AttributeOf(dispId), value);
}

KiClassInfo* KcFontObj::GetClassInfo() { return GetClassInfoStatic(); }

void KcFontObj::DefaultFields::Fill(const KcFontObj& font) {
  face = font.m_faceName;
  size.SetValue(font.GetSize());
  bold.SetValue(font.GetBold());
  italic.SetValue(font.GetItalic());
  underline.SetValue(font.GetUnderline());
  strikeOut.SetValue(font.GetStrikeOut());
  color.SetValue(font.GetColor());
  fixedSize.SetValue(font.GetFixedSize());
}

void KcFontObj::GetPropertySet(KcPropertyInfoDLP* list) {
  DefaultFields fields;
  fields.Fill(KcFontObj(InitDefaultFace));
  KcFieldVector defaults;
  defaults.SetFields(8, &fields.face, &fields.size, &fields.bold, &fields.italic, &fields.underline,
                     &fields.strikeOut, &fields.color, &fields.fixedSize);
  LoadPropertyData(kFontPropInitData, defaults, list);
}

KiClassInfo* KcFontObj::GetClassInfoStatic() { return TClassInfoCache<KcFontObj>::Instance(); }

KcFontObj::Attribute KcTextFontObj::TextAttributeOf(LONG dispId) {
  switch (dispId) {
    case TextFaceDispId:
      return Attribute::Face;
    case TextSizeDispId:
      return Attribute::Size;
    case TextBoldDispId:
      return Attribute::Bold;
    case TextItalicDispId:
      return Attribute::Italic;
    case TextUnderlineDispId:
      return Attribute::Underline;
    case TextStrikeOutDispId:
      return Attribute::StrikeOut;
    case TextColorDispId:
      return Attribute::Color;
    case TextFixedSizeDispId:
      return Attribute::FixedSize;
    default:
      return Attribute::None;
  }
}

bool KcTextFontObj::SetPropertyEx(KcPropertyContext* context, const CString& identifier,
                                  LONG dispId, KcFieldVariant& value) {
  if (dispId != TextShadowDispId)
    return SetAttribute(context, identifier, dispId, TextAttributeOf(dispId), value);
  bool shadow = false;
  if (value.GetBoolean(shadow)) {
    SetShadow(shadow);
    return true;
  }
  if (context != nullptr)
    context->ReportCannotSetValueBadType(this, identifier, dispId, value, SFBool);
  return false;
}

bool KcTextFontObj::GetPropertyInfo(KcPropertyInfoDLP* list) {
  GetPropertySet(list);
  return true;
}

bool KcTextFontObj::GetProperty(LONG dispId, KcFieldVariant& value) {
  if (dispId != TextShadowDispId) return GetAttribute(TextAttributeOf(dispId), value);
  value.SetBoolean(GetShadow());
  return true;
}

KiClassInfo* KcTextFontObj::GetClassInfo() { return GetClassInfoStatic(); }

void KcTextFontObj::GetPropertySet(KcPropertyInfoDLP* list) {
  const KcTextFontObj font;
  DefaultFields fields;
  fields.Fill(font);
  KcSFBool shadow(font.GetShadow());
  KcFieldVector defaults;
  defaults.SetFields(9, &fields.face, &fields.size, &fields.bold, &fields.italic, &fields.underline,
                     &shadow, &fields.strikeOut, &fields.color, &fields.fixedSize);
  LoadPropertyData(kTextFontPropInitData, defaults, list);
}

KiClassInfo* KcTextFontObj::GetClassInfoStatic() {
  return TClassInfoCache<KcTextFontObj>::Instance();
}

int KcFontObj::GetSizeDP(const KcGraphicCanvas* canvas) const {
  double size = m_size;
  if (!m_fixedSize && canvas != nullptr) size *= canvas->get_y_transform();
  // Clamped as a double, so a huge or undefined product never reaches the
  // integer conversion.
  if (std::isnan(size)) return GetMinFontSize();
  size = std::trunc(size);
  return static_cast<int>(std::clamp(size, double(GetMinFontSize()), double(GetMaxFontSize())));
}
