// The font attribute objects: how text in scenes, axis labels, table cells
// and charts looks. Owners hold one by value and publish it as a property
// group ("Font", "MajorFont", "MinorFont"). The face is named by text and
// turned into a complete logical-font record through the font registry
// (font.h); a face the registry does not know falls back to the default
// sans-serif font.
//
// KcFontObj properties: 0 face, 2 size in points, 3 bold, 4 italic,
// 5 underline, 6 strike-out, 16 colour, 17 fixed size. KcTextFontObj adds a
// shadow and numbers them: 4 face, 5 size, 6 bold, 7 italic, 11 underline,
// 13 shadow, 12 strike-out, 8 colour, 9 fixed size. A size setting refuses 0
// (error), clips a negative size to 0 (warning) and one above 32767 to 32767
// (error); any other size is stored as it is.
#pragma once

#include "gpk/props/bool_field.h"
#include "gpk/props/color_field.h"
#include "gpk/props/float_field.h"
#include "gpk/props/font_name_field.h"
#include "gpk/props/property_target.h"
#include "platform/gdi/gdi_types.h"

class KcGraphicCanvas;

class KcFontObj : public KcPropertyTarget {
 public:
  // The face a new font attribute starts with.
  enum KeInitFace : int { InitEmptyFace = 0, InitDefaultFace = 1 };

  enum : LONG {
    FaceDispId = 0,
    SizeDispId = 2,
    BoldDispId = 3,
    ItalicDispId = 4,
    UnderlineDispId = 5,
    StrikeOutDispId = 6,
    ColorDispId = 16,
    FixedSizeDispId = 17,
  };

  // 10 points, black, no style flags.
  explicit KcFontObj(KeInitFace initFace = InitDefaultFace);
  KcFontObj(const KcFontObj&) = default;
  KcFontObj& operator=(const KcFontObj&) = default;

  bool SetPropertyEx(KcPropertyContext* context, const CString& identifier, LONG dispId,
                     KcFieldVariant& value) override;
  bool GetPropertyInfo(KcPropertyInfoDLP* list) override;
  bool GetProperty(LONG dispId, KcFieldVariant& value) override;
  KiClassInfo* GetClassInfo() override;

  // Any text: it is not checked against the installed fonts.
  void SetFaceName(const CString& face) { m_faceName.KcSFString::SetValue(face); }
  const CString& GetFaceName() const { return m_faceName.GetValue(); }
  void SetDefaultSansSerifFaceName();
  void SetSize(double points) { m_size = points; }
  double GetSize() const { return m_size; }
  void SetBold(bool value) { m_bold = value; }
  bool GetBold() const { return m_bold; }
  void SetItalic(bool value) { m_italic = value; }
  bool GetItalic() const { return m_italic; }
  void SetUnderline(bool value) { m_underline = value; }
  bool GetUnderline() const { return m_underline; }
  void SetStrikeOut(bool value) { m_strikeOut = value; }
  bool GetStrikeOut() const { return m_strikeOut; }
  // The size is in device units and does not follow the canvas's zoom.
  void SetFixedSize(bool value) { m_fixedSize = value; }
  bool GetFixedSize() const { return m_fixedSize; }
  // Kept only: the logical-font record does not use them.
  void SetWeight(double weight) { m_weight = weight; }
  double GetWeight() const { return m_weight; }
  void SetCharSet(int charSet) { m_charSet = charSet; }
  int GetCharSet() const { return m_charSet; }
  void SetColor(COLORREF color) { m_color = color; }
  COLORREF GetColor() const { return m_color; }

  // The record of the face (the default sans-serif font's when the registry
  // does not know the face) with weight 700 when bold and 400 otherwise, the
  // italic, underline and strike-out flags and width 0; the height stays 100
  // for the caller to set. False when there is no font at all.
  bool GetLogFont(LOGFONTA* logFont) const;

  // The device size: the size in points times the canvas's vertical scale
  // (unscaled for a fixed-size font or without a canvas), truncated towards
  // zero and held within GetMinFontSize()..GetMaxFontSize().
  int GetSizeDP(const KcGraphicCanvas* canvas) const;

  // Bounds of the device size of a font.
  static int GetMinFontSize() { return 2; }
  static int GetMaxFontSize() { return 3932; }

  static void GetPropertySet(KcPropertyInfoDLP* list);
  static KiClassInfo* GetClassInfoStatic();

 protected:
  // What a property of a font attribute sets, whatever its dispatch id.
  enum class Attribute { Face, Size, Bold, Italic, Underline, StrikeOut, Color, FixedSize, None };

  // Sets the attribute from the value; reports a value of the wrong type, or
  // Attribute::None as an unknown property, under the dispatch id.
  bool SetAttribute(KcPropertyContext* context, const CString& identifier, LONG dispId,
                    Attribute attribute, KcFieldVariant& value);
  // False for Attribute::None.
  bool GetAttribute(Attribute attribute, KcFieldVariant& value) const;

  // The default-value fields of the attributes, filled from a font.
  struct DefaultFields {
    KcSFFontName face;
    KcSFFloat size;
    KcSFBool bold;
    KcSFBool italic;
    KcSFBool underline;
    KcSFBool strikeOut;
    KcSFColor color;
    KcSFBool fixedSize;

    void Fill(const KcFontObj& font);
  };

 private:
  static Attribute AttributeOf(LONG dispId);

  KcSFFontName m_faceName;
  double m_size = 10.0;
  bool m_bold = false;
  bool m_italic = false;
  bool m_underline = false;
  bool m_strikeOut = false;
  double m_weight = 0.0;
  int m_charSet = 0;
  COLORREF m_color = RGB(0, 0, 0);
  bool m_fixedSize = false;
};

// The font attribute of text objects, with a shadow.
class KcTextFontObj : public KcFontObj {
 public:
  enum : LONG {
    TextFaceDispId = 4,
    TextSizeDispId = 5,
    TextBoldDispId = 6,
    TextItalicDispId = 7,
    TextColorDispId = 8,
    TextFixedSizeDispId = 9,
    TextUnderlineDispId = 11,
    TextStrikeOutDispId = 12,
    TextShadowDispId = 13,
  };

  // Starts with the default sans-serif face and no shadow.
  KcTextFontObj() : KcFontObj(InitDefaultFace) {}
  KcTextFontObj(const KcTextFontObj&) = default;
  KcTextFontObj& operator=(const KcTextFontObj&) = default;

  bool SetPropertyEx(KcPropertyContext* context, const CString& identifier, LONG dispId,
                     KcFieldVariant& value) override;
  // Appends the class's descriptions, with the defaults of a new text font.
  bool GetPropertyInfo(KcPropertyInfoDLP* list) override;
  bool GetProperty(LONG dispId, KcFieldVariant& value) override;
  KiClassInfo* GetClassInfo() override;

  void SetShadow(bool value) { m_shadow = value; }
  bool GetShadow() const { return m_shadow; }

  static void GetPropertySet(KcPropertyInfoDLP* list);
  static KiClassInfo* GetClassInfoStatic();

 private:
  static Attribute TextAttributeOf(LONG dispId);

  bool m_shadow = false;
};
