// The font object: a font described by its face name, size (a CY in points,
// so 1/10000 of a point), weight, style flags and character set, which
// makes the matching GDI font for the ratio of logical units to HIMETRIC it
// is given. IFont is its working interface; IFontDisp its automation face,
// with the standard dispatch ids (0 Name, 2 Size, 3 Bold, 4 Italic,
// 5 Underline, 6 Strikethrough, 7 Weight, 8 Charset). Each change is told to
// the sinks advised on its IPropertyNotifySink connection point. Every
// member locks the object.
#pragma once

#include "platform/gdi/gdi_types.h"
#include "platform/ole/connection_point.h"

inline constexpr IID IID_IFont = {0xBEF6E002, 0xA874, 0x101A, {0x8B, 0xBA, 0x00, 0xAA, 0x00, 0x30, 0x0C, 0xAB}};
inline constexpr IID IID_IFontDisp = {0xBEF6E003, 0xA874, 0x101A, {0x8B, 0xBA, 0x00, 0xAA, 0x00, 0x30, 0x0C, 0xAB}};
inline constexpr IID IID_IPropertyNotifySink = {
    0x9BFBBC02, 0xEFF1, 0x101A, {0x84, 0xED, 0x00, 0xAA, 0x00, 0x34, 0x1D, 0x07}};

#define DISPID_FONT_NAME 0
#define DISPID_FONT_SIZE 2
#define DISPID_FONT_BOLD 3
#define DISPID_FONT_ITALIC 4
#define DISPID_FONT_UNDER 5
#define DISPID_FONT_STRIKE 6
#define DISPID_FONT_WEIGHT 7
#define DISPID_FONT_CHARSET 8

struct IPropertyNotifySink : IUnknown {
  virtual HRESULT OnChanged(DISPID dispID) = 0;
  virtual HRESULT OnRequestEdit(DISPID dispID) = 0;

 protected:
  ~IPropertyNotifySink() = default;
};

struct FONTDESC {
  UINT cbSizeofstruct;
  LPOLESTR lpstrName;
  CY cySize;
  SHORT sWeight;
  SHORT sCharset;
  BOOL fItalic;
  BOOL fUnderline;
  BOOL fStrikethrough;
};
typedef FONTDESC* LPFONTDESC;

struct IFont : IUnknown {
  virtual HRESULT get_Name(BSTR* pName) = 0;  // a new string for the caller
  virtual HRESULT put_Name(BSTR name) = 0;
  virtual HRESULT get_Size(CY* pSize) = 0;
  virtual HRESULT put_Size(CY size) = 0;  // CTL_E_INVALIDPROPERTYVALUE below 0
  virtual HRESULT get_Bold(BOOL* pBold) = 0;
  virtual HRESULT put_Bold(BOOL bold) = 0;  // the weight 700 or 400
  virtual HRESULT get_Italic(BOOL* pItalic) = 0;
  virtual HRESULT put_Italic(BOOL italic) = 0;
  virtual HRESULT get_Underline(BOOL* pUnderline) = 0;
  virtual HRESULT put_Underline(BOOL underline) = 0;
  virtual HRESULT get_Strikethrough(BOOL* pStrikethrough) = 0;
  virtual HRESULT put_Strikethrough(BOOL strikethrough) = 0;
  virtual HRESULT get_Weight(SHORT* pWeight) = 0;
  virtual HRESULT put_Weight(SHORT weight) = 0;
  virtual HRESULT get_Charset(SHORT* pCharset) = 0;
  virtual HRESULT put_Charset(SHORT charset) = 0;
  // The font's GDI font, which the object keeps (made again after a change).
  virtual HRESULT get_hFont(HFONT* phFont) = 0;
  virtual HRESULT Clone(IFont** ppFont) = 0;
  virtual HRESULT IsEqual(IFont* pFontOther) = 0;  // S_OK or S_FALSE
  // Logical units per HIMETRIC units for the GDI font's height; the default
  // is the screen's, 96 per 2540.
  virtual HRESULT SetRatio(LONG cyLogical, LONG cyHimetric) = 0;
  virtual HRESULT AddRefHfont(HFONT hFont) = 0;
  virtual HRESULT ReleaseHfont(HFONT hFont) = 0;

 protected:
  ~IFont() = default;
};
typedef IFont* LPFONT;
typedef IDispatch IFontDisp;
typedef IFontDisp* LPFONTDISP;

#define CTL_E_INVALIDPROPERTYVALUE (static_cast<HRESULT>(0x800A017Cu))

// A new font object with the description (null: 8-point "MS Sans Serif",
// normal weight) and the interface riid.
HRESULT OleCreateFontIndirect(LPFONTDESC lpFontDesc, REFIID riid, LPVOID* lplpvObj);
