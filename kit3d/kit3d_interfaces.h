// The dual interfaces of the Korvane 3D kit's chart control. Each is an
// IDispatch whose virtual members are the early-bound calls (HRESULT
// get_Name/put_Name for properties, raw_Name for methods) and whose dispatch
// table answers the same members by dispatch id and by name.
//
// Beside each raw member sits a thin wrapper that raises a
// korvane::ole::ComError (the result code and the interface's id) when the
// call fails: GetName/PutName for properties, Name for methods; texts pass as
// UTF-8 and interface results as counted pointers (korvane::ole::ComPtr),
// whose use while empty raises E_POINTER. Booleans pass as -1 and 0, angles,
// lengths and sizes as floats, values as doubles, colours as red + 256 x
// green + 65536 x blue.
//
// Dispatch ids are the kit's own except where callers name them: Picture is
// 32 on IDualChart, the event manager's mouse responses are 0 to 4 and its
// MouseMode 5, and the mouse state's members are 0 to 12.
#pragma once

#include <string>

#include "platform/ole/com_ptr.h"
#include "platform/ole/dispatch.h"
#include "platform/ole/font.h"
#include "platform/ole/picture.h"

// ------------------------------------------------------------ declaring
// A scalar property: the raw get and put and their wrappers.
#define KIT3D_PROPERTY(Type, Name)                                                \
  virtual HRESULT get_##Name(Type* value) = 0;                                    \
  virtual HRESULT put_##Name(Type value) = 0;                                     \
  Type Get##Name() {                                                              \
    Type value{};                                                                 \
    korvane::ole::ComCheck(get_##Name(&value), kIid);                             \
    return value;                                                                 \
  }                                                                               \
  void Put##Name(Type value) { korvane::ole::ComCheck(put_##Name(value), kIid); }

// A scalar property that is only read.
#define KIT3D_READ_PROPERTY(Type, Name)                   \
  virtual HRESULT get_##Name(Type* value) = 0;            \
  Type Get##Name() {                                      \
    Type value{};                                         \
    korvane::ole::ComCheck(get_##Name(&value), kIid);     \
    return value;                                         \
  }

// A text property; the wrappers speak UTF-8.
#define KIT3D_TEXT_PROPERTY(Name)                                                     \
  virtual HRESULT get_##Name(BSTR* value) = 0;                                        \
  virtual HRESULT put_##Name(BSTR value) = 0;                                         \
  std::string Get##Name() {                                                           \
    BSTR value = nullptr;                                                             \
    korvane::ole::ComCheck(get_##Name(&value), kIid);                                 \
    std::string text = korvane::ole::Utf8FromBstr(value);                            \
    SysFreeString(value);                                                             \
    return text;                                                                      \
  }                                                                                   \
  void Put##Name(const std::string& text) {                                           \
    BSTR value = korvane::ole::BstrFromUtf8(text);                                    \
    if (value == nullptr) throw korvane::ole::ComError(E_OUTOFMEMORY, kIid);          \
    const HRESULT hr = put_##Name(value);                                             \
    SysFreeString(value);                                                             \
    korvane::ole::ComCheck(hr, kIid);                                                 \
  }

// A sub-object, with a new reference for the caller.
#define KIT3D_OBJECT(Interface, Name)                                   \
  virtual HRESULT get_##Name(Interface** value) = 0;                    \
  korvane::ole::ComPtr<Interface> Get##Name() {                         \
    korvane::ole::ComPtr<Interface> value;                              \
    korvane::ole::ComCheck(get_##Name(&value), kIid);                   \
    return value;                                                       \
  }

// A sub-object chosen by an index.
#define KIT3D_OBJECT_AT(Interface, Name)                                \
  virtual HRESULT get_##Name(LONG index, Interface** value) = 0;        \
  korvane::ole::ComPtr<Interface> Get##Name(LONG index) {               \
    korvane::ole::ComPtr<Interface> value;                              \
    korvane::ole::ComCheck(get_##Name(index, &value), kIid);            \
    return value;                                                       \
  }

// A method without arguments or result.
#define KIT3D_METHOD(Name)                                               \
  virtual HRESULT raw_##Name() = 0;                                      \
  void Name() { korvane::ole::ComCheck(raw_##Name(), kIid); }

// A method with one argument and no result.
#define KIT3D_METHOD1(Name, Type)                                                  \
  virtual HRESULT raw_##Name(Type value) = 0;                                      \
  void Name(Type value) { korvane::ole::ComCheck(raw_##Name(value), kIid); }

#define KIT3D_IID(a, b, c, d0, d1, d2, d3, d4, d5, d6, d7) \
  {a, b, c, {d0, d1, d2, d3, d4, d5, d6, d7}}

// The kit's own interface ids: one family, told apart by the first word.
#define KIT3D_OWN_IID(n) KIT3D_IID(0x6B330000 + (n), 0x4B33, 0x4453, 0x9C, 0x21, 0x4B, 0x33, 0x44, 0x53, 0x00, 0x01)

inline constexpr IID IID_IDualFillEffect = KIT3D_IID(0xD257B8E0, 0x3520, 0x11D3, 0xA5, 0x0F, 0x52, 0x54, 0x00, 0xE8, 0xE9, 0xBD);
inline constexpr IID IID_IDualMaterial = KIT3D_IID(0x20B4AAAA, 0x1CFE, 0x11AB, 0xA5, 0x27, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00);
inline constexpr IID IID_IDualTextEx = KIT3D_IID(0x69623682, 0x3B8D, 0x11D3, 0x95, 0x04, 0x52, 0x54, 0x00, 0xE6, 0x1E, 0xDC);
inline constexpr IID IID_IDual3DView = KIT3D_IID(0x20B4A665, 0x1CE5, 0x11D3, 0xA5, 0x27, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00);
inline constexpr IID IID_IDualFrameProperties = KIT3D_IID(0xB01637D4, 0x9790, 0x11D3, 0xBA, 0x63, 0x59, 0x84, 0x00, 0xE6, 0x1E, 0xDC);
inline constexpr IID IID_IDualBackground = KIT3D_IID(0xD257B8E0, 0x3520, 0x11D3, 0xA5, 0x0F, 0x52, 0x54, 0x00, 0xE8, 0xE9, 0xAD);
inline constexpr IID IID_IDualLightModel = KIT3D_IID(0x20B4A665, 0x1CE5, 0x11D3, 0xAA, 0xDF, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00);
inline constexpr IID IID_IDualLightSource = KIT3D_IID(0xD257B8E0, 0x3520, 0x11D3, 0xA5, 0x0F, 0x53, 0x44, 0x00, 0xE8, 0xE9, 0xAD);
inline constexpr IID IID_IDualLightSourceCollection = KIT3D_IID(0x00817510, 0x1B50, 0x11D3, 0xAB, 0xCE, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00);
inline constexpr IID IID_IDualEventManager = KIT3D_IID(0x50CCAA81, 0x9487, 0x11D3, 0xBA, 0x59, 0x52, 0x54, 0x00, 0xE6, 0x1E, 0xDC);
inline constexpr IID IID_IDualMouseState = KIT3D_IID(0x12CF2C26, 0x9525, 0x11D3, 0xA6, 0x11, 0x52, 0x54, 0x00, 0xE8, 0xE9, 0xBC);
inline constexpr IID IID_IDualChart = KIT3D_IID(0xF37753B2, 0x38B2, 0x11D3, 0x94, 0xFE, 0x52, 0x54, 0x00, 0xE6, 0x1E, 0xDC);
inline constexpr IID IID_IDualAxis = KIT3D_OWN_IID(1);
inline constexpr IID IID_IDualChartWall = KIT3D_OWN_IID(2);
inline constexpr IID IID_IDualChartLabel = KIT3D_OWN_IID(3);
inline constexpr IID IID_IDualChartLabelCollection = KIT3D_OWN_IID(4);
inline constexpr IID IID_IDualDataPoint = KIT3D_OWN_IID(5);
inline constexpr IID IID_IDualDataLabelOptions = KIT3D_OWN_IID(6);
inline constexpr IID IID_IDualLineProperties = KIT3D_OWN_IID(7);
inline constexpr IID IID_IDualAppearance = KIT3D_OWN_IID(8);
inline constexpr IID IID_IDualAppearanceCollection = KIT3D_OWN_IID(9);
inline constexpr IID IID_IDualSeries = KIT3D_OWN_IID(10);
inline constexpr IID IID_IDualBarSeries = KIT3D_OWN_IID(11);
inline constexpr IID IID_IDualSeriesCollection = KIT3D_OWN_IID(12);
inline constexpr IID IID_IDualLegendItem = KIT3D_OWN_IID(13);
inline constexpr IID IID_IDualLegendItemCollection = KIT3D_OWN_IID(14);
inline constexpr IID IID_IDualChartLegend = KIT3D_OWN_IID(15);
inline constexpr IID IID_IDualPointSeries = KIT3D_OWN_IID(17);
inline constexpr IID IID_IDualPolarSeries = KIT3D_OWN_IID(18);
inline constexpr IID IID_IDualRadarSeries = KIT3D_OWN_IID(19);
inline constexpr IID IID_IDualAreaSeries = KIT3D_OWN_IID(20);
inline constexpr IID IID_IDualRibbonSeries = KIT3D_OWN_IID(21);
inline constexpr IID IID_IDualSurfaceSeries = KIT3D_OWN_IID(22);
inline constexpr IID IID_IDualChartOptions = KIT3D_OWN_IID(23);
inline constexpr IID IID_IDualBubbleSeries = KIT3D_OWN_IID(40);
inline constexpr IID IID_IDualStockSeries = KIT3D_OWN_IID(41);
inline constexpr IID IID_IDualFloatBarSeries = KIT3D_OWN_IID(42);
inline constexpr IID IID_IDualShmooSeries = KIT3D_OWN_IID(43);
inline constexpr IID IID_IDualStackBarSeries = KIT3D_OWN_IID(44);
inline constexpr IID IID_IDualStackLineSeries = KIT3D_OWN_IID(45);
inline constexpr IID IID_IDualStackAreaSeries = KIT3D_OWN_IID(46);
inline constexpr IID IID_IDualPieSeries = KIT3D_OWN_IID(47);
inline constexpr IID IID_IDualLegend = KIT3D_IID(0x4B3AECF4, 0x6ECA, 0x11D3, 0xA5, 0x8C, 0x40, 0x6B, 0x31, 0x00, 0x00, 0x00);
inline constexpr IID IID_IDualLegendData = KIT3D_OWN_IID(48);
// The legend control's events.
inline constexpr IID DIID_ILegendEvents = KIT3D_OWN_IID(49);
inline constexpr IID IID_IDual3dText = KIT3D_IID(0x00817510, 0x1B50, 0x11D3, 0xA5, 0x24, 0x9F, 0x5D, 0x8B, 0x92, 0xF1, 0x09);
inline constexpr IID IID_IDualClock = KIT3D_IID(0x10CF4F61, 0x8714, 0x11D3, 0xBA, 0x39, 0x52, 0x54, 0x00, 0xE6, 0x1E, 0xDC);
inline constexpr IID IID_IDualAnalogClock = KIT3D_OWN_IID(52);
// The text's and the clock's events.
inline constexpr IID DIID__DNGLTextEvents = KIT3D_OWN_IID(50);
inline constexpr IID DIID_IClockEvents = KIT3D_OWN_IID(51);
// The chart control's events (a dispatch interface the control calls).
inline constexpr IID DIID_DN3dChartEvents = KIT3D_OWN_IID(16);

// -------------------------------------------------------------- leaves

// A fill: solid (type 0, one colour) or a gradient (type 1) of a style
// from one colour to another. Color reads and sets the first colour.
struct IDualFillEffect : IDispatch {
  static constexpr const IID& kIid = IID_IDualFillEffect;
  // Put: 0 or 1, keeping the colours.
  KIT3D_PROPERTY(LONG, Type)
  KIT3D_PROPERTY(LONG, Color)
  KIT3D_METHOD1(SetSolidColor, LONG)
  virtual HRESULT raw_SetGradient(LONG style, LONG from, LONG to) = 0;
  void SetGradient(LONG style, LONG from, LONG to) { korvane::ole::ComCheck(raw_SetGradient(style, from, to), kIid); }

 protected:
  ~IDualFillEffect() = default;
};

struct IDualMaterial : IDispatch {
  static constexpr const IID& kIid = IID_IDualMaterial;
  KIT3D_PROPERTY(LONG, AmbientColor)
  KIT3D_PROPERTY(LONG, DiffuseColor)
  KIT3D_PROPERTY(LONG, SpecularColor)
  KIT3D_PROPERTY(LONG, EmissiveColor)
  KIT3D_PROPERTY(FLOAT, Shininess)
  // Ambient and diffuse at once; all four colours at once.
  KIT3D_METHOD1(SetAmbientDiffuseColor, LONG)
  KIT3D_METHOD1(SetAllColors, LONG)

 protected:
  ~IDualMaterial() = default;
};

// A text of the chart drawn in three dimensions (or flat with Use2DText),
// turned about the three axes (degrees) and set off from its anchor by
// OriginDistance; Font is the standard font object.
struct IDualTextEx : IDispatch {
  static constexpr const IID& kIid = IID_IDualTextEx;
  KIT3D_PROPERTY(VARIANT_BOOL, Use2DText)
  KIT3D_PROPERTY(FLOAT, Extrusion)
  KIT3D_OBJECT(IDualFillEffect, FillEffect)
  KIT3D_OBJECT(IDualMaterial, Material)
  KIT3D_OBJECT(IFontDisp, Font)
  KIT3D_PROPERTY(VARIANT_BOOL, HasBackPlane)
  KIT3D_PROPERTY(FLOAT, RotateAroundXAxis)
  KIT3D_PROPERTY(FLOAT, RotateAroundYAxis)
  KIT3D_PROPERTY(FLOAT, RotateAroundZAxis)
  KIT3D_PROPERTY(FLOAT, OriginDistance)
  // 0 left, 1 centre, 2 right of its anchor.
  KIT3D_PROPERTY(LONG, HorzAlign)

 protected:
  ~IDualTextEx() = default;
};

// Rotation 270 looks at the front; Elevation 90 looks down; Zoom is a
// percentage of the size that fits the window; the offset moves the
// picture (fractions of the window).
struct IDual3DView : IDispatch {
  static constexpr const IID& kIid = IID_IDual3DView;
  KIT3D_PROPERTY(FLOAT, Rotation)
  KIT3D_PROPERTY(FLOAT, Elevation)
  KIT3D_PROPERTY(FLOAT, Zoom)
  // 0 perspective, 1 orthogonal.
  KIT3D_PROPERTY(LONG, ProjectionType)
  KIT3D_PROPERTY(FLOAT, OffsetX)
  KIT3D_PROPERTY(FLOAT, OffsetY)
  // 7 and 13 turn the chart so that the value axis runs horizontally,
  // values growing to the right; other numbers keep the view.
  KIT3D_METHOD1(SetPredefinedProjection, LONG)

 protected:
  ~IDual3DView() = default;
};

// The frame around the control: styles 0 none, 1 raised, 2 sunken.
struct IDualFrameProperties : IDispatch {
  static constexpr const IID& kIid = IID_IDualFrameProperties;
  KIT3D_PROPERTY(LONG, OuterStyle)
  KIT3D_PROPERTY(LONG, InnerStyle)
  KIT3D_PROPERTY(LONG, BevelWidth)
  KIT3D_PROPERTY(VARIANT_BOOL, HasBorder)
  KIT3D_PROPERTY(LONG, BevelDistance)

 protected:
  ~IDualFrameProperties() = default;
};

struct IDualBackground : IDispatch {
  static constexpr const IID& kIid = IID_IDualBackground;
  KIT3D_OBJECT(IDualFrameProperties, Frame)
  KIT3D_OBJECT(IDualFillEffect, FillEffect)

 protected:
  ~IDualBackground() = default;
};

// Without lighting every face shows its fill colour exactly.
struct IDualLightModel : IDispatch {
  static constexpr const IID& kIid = IID_IDualLightModel;
  KIT3D_PROPERTY(VARIANT_BOOL, EnableLighting)
  // 0 standard white light from the first source.
  KIT3D_METHOD1(SetLightScheme, LONG)

 protected:
  ~IDualLightModel() = default;
};

struct IDualLightSource : IDispatch {
  static constexpr const IID& kIid = IID_IDualLightSource;
  KIT3D_PROPERTY(FLOAT, PositionX)
  KIT3D_PROPERTY(FLOAT, PositionY)
  KIT3D_PROPERTY(FLOAT, PositionZ)

 protected:
  ~IDualLightSource() = default;
};

struct IDualLightSourceCollection : IDispatch {
  static constexpr const IID& kIid = IID_IDualLightSourceCollection;
  KIT3D_READ_PROPERTY(LONG, Count)
  KIT3D_OBJECT_AT(IDualLightSource, GetAt)

 protected:
  ~IDualLightSourceCollection() = default;
};

// What the control does with each mouse action (0 nothing, 1 its own
// handling, 2 fire the event) and its mouse mode (0 disabled, 1 track ball,
// 2 zoom, 3 offset, 4 events).
struct IDualEventManager : IDispatch {
  static constexpr const IID& kIid = IID_IDualEventManager;
  KIT3D_PROPERTY(LONG, LMouseButtonClick)
  KIT3D_PROPERTY(LONG, LMouseButtonDoubleClick)
  KIT3D_PROPERTY(LONG, RMouseButtonClick)
  KIT3D_PROPERTY(LONG, RMouseButtonDoubleClick)
  KIT3D_PROPERTY(LONG, MouseMove)
  KIT3D_PROPERTY(LONG, MouseMode)

 protected:
  ~IDualEventManager() = default;
};

// The mouse at an event: the action (0 left click, 1 left double click, 2
// right click, 3 right double click, 4 move), the point in the control's
// client area, the control's window and the modifier keys.
struct IDualMouseState : IDispatch {
  static constexpr const IID& kIid = IID_IDualMouseState;
  KIT3D_READ_PROPERTY(LONG, MouseAction)
  KIT3D_READ_PROPERTY(LONG, MouseX)
  KIT3D_READ_PROPERTY(LONG, MouseY)
  KIT3D_READ_PROPERTY(LONG, HWND)
  KIT3D_READ_PROPERTY(VARIANT_BOOL, LeftAlt)
  KIT3D_READ_PROPERTY(VARIANT_BOOL, RightAlt)
  KIT3D_READ_PROPERTY(VARIANT_BOOL, LeftShift)
  KIT3D_READ_PROPERTY(VARIANT_BOOL, RightShift)
  KIT3D_READ_PROPERTY(VARIANT_BOOL, LeftControl)
  KIT3D_READ_PROPERTY(VARIANT_BOOL, RightControl)
  KIT3D_READ_PROPERTY(VARIANT_BOOL, Alt)
  KIT3D_READ_PROPERTY(VARIANT_BOOL, Shift)
  KIT3D_READ_PROPERTY(VARIANT_BOOL, Control)

 protected:
  ~IDualMouseState() = default;
};

// ------------------------------------------------------------ the chart

// Axis 0 left, 1 back, 2 right, 3 front (the value axes on those sides), 4
// the categories, 5 the series. Mode and Style are kept for the chart
// types; LabelFormat formats the value labels (label_format.h).
struct IDualAxis : IDispatch {
  static constexpr const IID& kIid = IID_IDualAxis;
  KIT3D_PROPERTY(VARIANT_BOOL, ShowLabels)
  KIT3D_PROPERTY(LONG, Mode)
  KIT3D_PROPERTY(LONG, Style)
  KIT3D_TEXT_PROPERTY(LabelFormat)
  KIT3D_OBJECT(IDualTextEx, LabelText)
  // 1 the axis labels itself (from its label collection, else its scale),
  // 0 it stays unlabelled.
  KIT3D_PROPERTY(LONG, AutoLabels)
  // Mode 0 with FALSE is a linear scale.
  virtual HRESULT raw_SetScaleMode(LONG mode, VARIANT_BOOL flag) = 0;
  void SetScaleMode(LONG mode, VARIANT_BOOL flag) { korvane::ole::ComCheck(raw_SetScaleMode(mode, flag), kIid); }
  // Grid lines at the axis' ticks; where its labels sit (kept); the scale
  // running the other way; the label and axis switches (kept); a title
  // drawn beside the axis in TitleText's look.
  KIT3D_PROPERTY(VARIANT_BOOL, ShowGrid)
  KIT3D_PROPERTY(LONG, LabelPosition)
  KIT3D_PROPERTY(VARIANT_BOOL, Reverse)
  KIT3D_PROPERTY(VARIANT_BOOL, LabelSwitch)
  KIT3D_PROPERTY(VARIANT_BOOL, AxisSwitch)
  KIT3D_TEXT_PROPERTY(Title)
  KIT3D_OBJECT(IDualTextEx, TitleText)

 protected:
  ~IDualAxis() = default;
};

// Wall 0 left, 1 back, 2 right, 3 front, 4 the floor; Width is its
// thickness as a share of the plot.
struct IDualChartWall : IDispatch {
  static constexpr const IID& kIid = IID_IDualChartWall;
  KIT3D_PROPERTY(FLOAT, Width)
  KIT3D_PROPERTY(VARIANT_BOOL, Visible)
  KIT3D_OBJECT(IDualFillEffect, FillEffect)

 protected:
  ~IDualChartWall() = default;
};

struct IDualChartLabel : IDispatch {
  static constexpr const IID& kIid = IID_IDualChartLabel;
  KIT3D_TEXT_PROPERTY(Text)

 protected:
  ~IDualChartLabel() = default;
};

// The category, value or series labels: indexes from 0; Add puts the text
// at the position (-1 or past the end: at the end) and answers its index.
struct IDualChartLabelCollection : IDispatch {
  static constexpr const IID& kIid = IID_IDualChartLabelCollection;
  KIT3D_READ_PROPERTY(LONG, Count)
  KIT3D_OBJECT_AT(IDualChartLabel, Item)
  virtual HRESULT raw_Add(BSTR text, LONG position, LONG* index) = 0;
  LONG Add(const std::string& text, LONG position) {
    BSTR value = korvane::ole::BstrFromUtf8(text);
    if (value == nullptr) throw korvane::ole::ComError(E_OUTOFMEMORY, kIid);
    LONG index = 0;
    const HRESULT hr = raw_Add(value, position, &index);
    SysFreeString(value);
    korvane::ole::ComCheck(hr, kIid);
    return index;
  }
  KIT3D_METHOD(RemoveAll)

 protected:
  ~IDualChartLabelCollection() = default;
};

// One data point, addressed by (category label, value label, series
// label). A point's own FillEffect, once set, wins over its series'
// appearance. Value to FifthValue are the values the chart types use; Label
// is the text %L shows.
struct IDualDataPoint : IDispatch {
  static constexpr const IID& kIid = IID_IDualDataPoint;
  KIT3D_PROPERTY(DOUBLE, Value)
  KIT3D_PROPERTY(DOUBLE, SecondValue)
  KIT3D_PROPERTY(DOUBLE, ThirdValue)
  KIT3D_PROPERTY(DOUBLE, FourthValue)
  KIT3D_PROPERTY(DOUBLE, FifthValue)
  KIT3D_TEXT_PROPERTY(Label)
  KIT3D_OBJECT(IDualFillEffect, FillEffect)
  // A stock point's date (days from 30 December 1899); Caption is the
  // Label under the name the row charts use; the point's own material.
  KIT3D_PROPERTY(DOUBLE, DateValue)
  KIT3D_TEXT_PROPERTY(Caption)
  KIT3D_OBJECT(IDualMaterial, Material)

 protected:
  ~IDualDataPoint() = default;
};

struct IDualDataLabelOptions : IDispatch {
  static constexpr const IID& kIid = IID_IDualDataLabelOptions;
  KIT3D_PROPERTY(VARIANT_BOOL, Switch1)
  KIT3D_PROPERTY(VARIANT_BOOL, Switch2)
  KIT3D_PROPERTY(VARIANT_BOOL, Switch3)

 protected:
  ~IDualDataLabelOptions() = default;
};

// The lines of a series, or the line of an appearance (Width in pixels).
struct IDualLineProperties : IDispatch {
  static constexpr const IID& kIid = IID_IDualLineProperties;
  KIT3D_PROPERTY(VARIANT_BOOL, EnableLines)
  KIT3D_PROPERTY(LONG, Color)
  KIT3D_PROPERTY(FLOAT, Width)

 protected:
  ~IDualLineProperties() = default;
};

struct IDualAppearance : IDispatch {
  static constexpr const IID& kIid = IID_IDualAppearance;
  KIT3D_TEXT_PROPERTY(Name)
  KIT3D_OBJECT(IDualFillEffect, FillEffect)
  KIT3D_OBJECT(IDualMaterial, Material)
  KIT3D_OBJECT(IDualLineProperties, Line)

 protected:
  ~IDualAppearance() = default;
};

// A series starts with one appearance; Add appends one of the name and
// answers its index.
struct IDualAppearanceCollection : IDispatch {
  static constexpr const IID& kIid = IID_IDualAppearanceCollection;
  KIT3D_READ_PROPERTY(LONG, Count)
  KIT3D_OBJECT_AT(IDualAppearance, Item)
  virtual HRESULT raw_Add(BSTR name, LONG* index) = 0;
  LONG Add(const std::string& name) {
    BSTR value = korvane::ole::BstrFromUtf8(name);
    if (value == nullptr) throw korvane::ole::ComError(E_OUTOFMEMORY, kIid);
    LONG index = 0;
    const HRESULT hr = raw_Add(value, &index);
    SysFreeString(value);
    korvane::ole::ComCheck(hr, kIid);
    return index;
  }

 protected:
  ~IDualAppearanceCollection() = default;
};

// The settings every series has. DataLabelFormat formats the data labels
// (label_format.h) that ShowDataLabels shows.
struct IDualSeries : IDispatch {
  static constexpr const IID& kIid = IID_IDualSeries;
  KIT3D_READ_PROPERTY(LONG, SeriesType)
  // A series that is not enabled is not drawn.
  KIT3D_PROPERTY(VARIANT_BOOL, Enabled)
  KIT3D_OBJECT(IDualDataLabelOptions, DataLabelOptions)
  KIT3D_OBJECT(IDualAppearanceCollection, Appearances)
  KIT3D_TEXT_PROPERTY(DataLabelFormat)
  KIT3D_OBJECT(IDualTextEx, DataLabelText)
  KIT3D_PROPERTY(VARIANT_BOOL, ShowDataLabels)
  KIT3D_OBJECT(IDualLineProperties, Lines)
  KIT3D_PROPERTY(LONG, LegendType)
  // Shows or hides part p of the data labels: 0 the value, 1 the category,
  // 2 the series.
  virtual HRESULT raw_SetTextPart(LONG part, VARIANT_BOOL show) = 0;
  void SetTextPart(LONG part, VARIANT_BOOL show) { korvane::ole::ComCheck(raw_SetTextPart(part, show), kIid); }
  // The item texts of the row series (label_format.h), shown by
  // ShowItemText; the room between a data label and its item.
  KIT3D_TEXT_PROPERTY(ItemTextFormat)
  KIT3D_PROPERTY(VARIANT_BOOL, ShowItemText)
  KIT3D_PROPERTY(FLOAT, LabelSpacing)

 protected:
  ~IDualSeries() = default;
};

// A bar series (series type 0): its bars take BarSize per cent of their
// category's width and BarDepth per cent of their row's depth, shifted in
// depth by BarOffset per cent.
struct IDualBarSeries : IDispatch {
  static constexpr const IID& kIid = IID_IDualBarSeries;
  KIT3D_OBJECT(IDualSeries, Series)
  KIT3D_PROPERTY(FLOAT, BarSize)
  KIT3D_PROPERTY(FLOAT, BarDepth)
  KIT3D_PROPERTY(FLOAT, BarOffset)

 protected:
  ~IDualBarSeries() = default;
};

// A ribbon series (type 2): Style 0 the band from 0 to the values, 1 a
// strip of constant thickness following them; Width the share of a row's
// depth it takes.
struct IDualRibbonSeries : IDispatch {
  static constexpr const IID& kIid = IID_IDualRibbonSeries;
  KIT3D_OBJECT(IDualSeries, Series)
  KIT3D_PROPERTY(LONG, Style)
  KIT3D_PROPERTY(FLOAT, Width)

 protected:
  ~IDualRibbonSeries() = default;
};

// An area series (type 4): one solid band per value label.
struct IDualAreaSeries : IDispatch {
  static constexpr const IID& kIid = IID_IDualAreaSeries;
  KIT3D_OBJECT(IDualSeries, Series)

 protected:
  ~IDualAreaSeries() = default;
};

// A surface series (type 6): a height field coloured by level. SettingA
// fills the cells, SettingB draws the grid lines, SettingE is their width
// in pixels, SettingF colours by level; SettingC and SettingD are kept.
struct IDualSurfaceSeries : IDispatch {
  static constexpr const IID& kIid = IID_IDualSurfaceSeries;
  KIT3D_OBJECT(IDualSeries, Series)
  KIT3D_METHOD(RemoveAllColorLevels)
  virtual HRESULT raw_AddColorLevel(DOUBLE value, LONG color) = 0;
  void AddColorLevel(DOUBLE value, LONG color) { korvane::ole::ComCheck(raw_AddColorLevel(value, color), kIid); }
  KIT3D_PROPERTY(VARIANT_BOOL, SettingA)
  KIT3D_PROPERTY(VARIANT_BOOL, SettingB)
  KIT3D_PROPERTY(LONG, SettingC)
  KIT3D_PROPERTY(LONG, SettingD)
  KIT3D_PROPERTY(LONG, SettingE)
  KIT3D_PROPERTY(VARIANT_BOOL, SettingF)

 protected:
  ~IDualSurfaceSeries() = default;
};

// A point series (type 7): solids of PointSize (a share of a category's
// width); PointStyle 0 a box, 6 a ball, others the chart server's markers.
struct IDualPointSeries : IDispatch {
  static constexpr const IID& kIid = IID_IDualPointSeries;
  KIT3D_OBJECT(IDualSeries, Series)
  KIT3D_PROPERTY(FLOAT, PointSize)
  KIT3D_PROPERTY(LONG, PointStyle)

 protected:
  ~IDualPointSeries() = default;
};

// The round series, radar (type 12) and polar (type 13): lines round the
// floor disc with points where ShowPoints; AxisLabelText draws the angle and
// radius labels.
#define KIT3D_ROUND_SERIES_MEMBERS                 \
  KIT3D_OBJECT(IDualSeries, Series)                \
  KIT3D_PROPERTY(VARIANT_BOOL, ShowPoints)         \
  KIT3D_PROPERTY(LONG, PointStyle)                 \
  KIT3D_OBJECT(IDualTextEx, AxisLabelText)

struct IDualRadarSeries : IDispatch {
  static constexpr const IID& kIid = IID_IDualRadarSeries;
  KIT3D_ROUND_SERIES_MEMBERS

 protected:
  ~IDualRadarSeries() = default;
};

struct IDualPolarSeries : IDispatch {
  static constexpr const IID& kIid = IID_IDualPolarSeries;
  KIT3D_ROUND_SERIES_MEMBERS

 protected:
  ~IDualPolarSeries() = default;
};

// A bubble series (type 8): a ball per point at (Value, SecondValue) on
// the numeric category and value axes, its radius by ThirdValue.
struct IDualBubbleSeries : IDispatch {
  static constexpr const IID& kIid = IID_IDualBubbleSeries;
  KIT3D_OBJECT(IDualSeries, Series)
  KIT3D_PROPERTY(LONG, PointStyle)

 protected:
  ~IDualBubbleSeries() = default;
};

// A stock series (type 9): a point per category at its DateValue with
// open (Value), high (SecondValue), low (ThirdValue), close (FourthValue)
// and volume (FifthValue, drawn against value axis VolumeAxis); DefaultLook
// draws candles (appearance 0 rising, 1 falling, 2 the high-low line).
struct IDualStockSeries : IDispatch {
  static constexpr const IID& kIid = IID_IDualStockSeries;
  KIT3D_OBJECT(IDualSeries, Series)
  KIT3D_PROPERTY(VARIANT_BOOL, UseOpen)
  KIT3D_PROPERTY(VARIANT_BOOL, UseClose)
  KIT3D_PROPERTY(VARIANT_BOOL, UseVolume)
  KIT3D_PROPERTY(LONG, VolumeAxis)
  KIT3D_PROPERTY(VARIANT_BOOL, DefaultLook)

 protected:
  ~IDualStockSeries() = default;
};

// A floating bar series (type 10): a bar per category from Value to
// SecondValue.
struct IDualFloatBarSeries : IDispatch {
  static constexpr const IID& kIid = IID_IDualFloatBarSeries;
  KIT3D_OBJECT(IDualSeries, Series)

 protected:
  ~IDualFloatBarSeries() = default;
};

// A shmoo series (type 14): a cube per point, appearance 0 where its Value
// is 1 (a pass), 1 where it is 0 (a fail), 2 the first fail along
// FirstFailType (0 x, 1 y, 2 z) when HighlightFirstFail; HideAllFail hides
// the lines along that axis that fail throughout.
struct IDualShmooSeries : IDispatch {
  static constexpr const IID& kIid = IID_IDualShmooSeries;
  KIT3D_OBJECT(IDualSeries, Series)
  KIT3D_PROPERTY(VARIANT_BOOL, HideAllFail)
  KIT3D_PROPERTY(VARIANT_BOOL, HighlightFirstFail)
  KIT3D_PROPERTY(LONG, FirstFailType)

 protected:
  ~IDualShmooSeries() = default;
};

// The stacked series: layer z (the series label's index, the points' third
// index) of category x stands on layers 0 to z - 1, negative values stacking
// down from 0 apart. A stacked bar series (type 1) draws boxes of BarSize
// per cent of their category's width; a stacked area series (5) bands
// between the running sums along the categories; a stacked line series (3)
// strips along the running sums, Style and Width as a ribbon's, its layer z
// drawn with appearance 2z (the line) and 2z + 1 (the points), so that it
// starts with two appearances.
struct IDualStackBarSeries : IDispatch {
  static constexpr const IID& kIid = IID_IDualStackBarSeries;
  KIT3D_OBJECT(IDualSeries, Series)
  KIT3D_PROPERTY(FLOAT, BarSize)

 protected:
  ~IDualStackBarSeries() = default;
};

struct IDualStackAreaSeries : IDispatch {
  static constexpr const IID& kIid = IID_IDualStackAreaSeries;
  KIT3D_OBJECT(IDualSeries, Series)

 protected:
  ~IDualStackAreaSeries() = default;
};

struct IDualStackLineSeries : IDispatch {
  static constexpr const IID& kIid = IID_IDualStackLineSeries;
  KIT3D_OBJECT(IDualSeries, Series)
  KIT3D_PROPERTY(LONG, Style)
  KIT3D_PROPERTY(FLOAT, Width)

 protected:
  ~IDualStackLineSeries() = default;
};

// A pie series (type 11): a slice per data point (x, 0, 0) in category
// order, its share of the positive finite values' total; PieStyle 0 a pie,
// 1 a torus (the inner radius half the outer), 2 a smooth pie (bevelled);
// PieParameterA the height as a share of the radius, B the radius as a
// share of the size that fits, C the first slice's start in degrees.
struct IDualPieSeries : IDispatch {
  static constexpr const IID& kIid = IID_IDualPieSeries;
  KIT3D_OBJECT(IDualSeries, Series)
  KIT3D_PROPERTY(LONG, PieStyle)
  KIT3D_PROPERTY(FLOAT, PieParameterA)
  KIT3D_PROPERTY(FLOAT, PieParameterB)
  KIT3D_PROPERTY(FLOAT, PieParameterC)

 protected:
  ~IDualPieSeries() = default;
};

// Add makes a series of the type (0 bar) and answers it as IDispatch, to be
// asked for its type's interface.
struct IDualSeriesCollection : IDispatch {
  static constexpr const IID& kIid = IID_IDualSeriesCollection;
  KIT3D_READ_PROPERTY(LONG, Count)
  KIT3D_OBJECT_AT(IDualSeries, Item)
  virtual HRESULT raw_Add(LONG seriesType, IDispatch** series) = 0;
  korvane::ole::ComPtr<IDispatch> Add(LONG seriesType) {
    korvane::ole::ComPtr<IDispatch> series;
    korvane::ole::ComCheck(raw_Add(seriesType, &series), kIid);
    return series;
  }
  KIT3D_METHOD(RemoveAll)

 protected:
  ~IDualSeriesCollection() = default;
};

struct IDualLegendItem : IDispatch {
  static constexpr const IID& kIid = IID_IDualLegendItem;
  KIT3D_TEXT_PROPERTY(Text)
  KIT3D_OBJECT(IDualFillEffect, FillEffect)

 protected:
  ~IDualLegendItem() = default;
};

struct IDualLegendItemCollection : IDispatch {
  static constexpr const IID& kIid = IID_IDualLegendItemCollection;
  KIT3D_READ_PROPERTY(LONG, Count)
  KIT3D_OBJECT_AT(IDualLegendItem, Item)
  virtual HRESULT raw_Add(IDualLegendItem** item) = 0;
  korvane::ole::ComPtr<IDualLegendItem> Add() {
    korvane::ole::ComPtr<IDualLegendItem> item;
    korvane::ole::ComCheck(raw_Add(&item), kIid);
    return item;
  }
  KIT3D_METHOD(RemoveAll)

 protected:
  ~IDualLegendItemCollection() = default;
};

// Mode 0 hidden, 1 automatic (one entry per series label), 2 manual (the
// items); Placement 0 bottom, 1 corner, 2 top, 3 right, 4 left, 5 manual.
struct IDualChartLegend : IDispatch {
  static constexpr const IID& kIid = IID_IDualChartLegend;
  KIT3D_PROPERTY(LONG, Mode)
  KIT3D_PROPERTY(LONG, Style)
  KIT3D_PROPERTY(LONG, Placement)
  KIT3D_OBJECT(IDualLegendItemCollection, Items)

 protected:
  ~IDualChartLegend() = default;
};

// The chart's option flags, kept for the chart types.
struct IDualChartOptions : IDispatch {
  static constexpr const IID& kIid = IID_IDualChartOptions;
  KIT3D_PROPERTY(LONG, Flags)

 protected:
  ~IDualChartOptions() = default;
};

struct IDualChart : IDispatch {
  static constexpr const IID& kIid = IID_IDualChart;
  // While FALSE the control holds its repaints; TRUE shows the changes.
  KIT3D_PROPERTY(VARIANT_BOOL, EnableRedraw)
  KIT3D_OBJECT_AT(IDualAxis, Axis)
  KIT3D_OBJECT(IDualSeriesCollection, SeriesCollection)
  KIT3D_OBJECT(IDualChartLabelCollection, CategoryLabels)
  KIT3D_OBJECT(IDualChartLabelCollection, ValueLabels)
  KIT3D_OBJECT(IDualChartLabelCollection, SeriesLabels)
  virtual HRESULT get_DataPoint(LONG x, LONG y, LONG z, IDualDataPoint** point) = 0;
  korvane::ole::ComPtr<IDualDataPoint> GetDataPoint(LONG x, LONG y, LONG z) {
    korvane::ole::ComPtr<IDualDataPoint> point;
    korvane::ole::ComCheck(get_DataPoint(x, y, z, &point), kIid);
    return point;
  }
  KIT3D_OBJECT_AT(IDualChartWall, Wall)
  KIT3D_OBJECT(IDual3DView, View3D)
  KIT3D_OBJECT(IDualBackground, Background)
  KIT3D_OBJECT(IDualLightSourceCollection, LightSources)
  KIT3D_OBJECT(IDualLightModel, LightModel)
  KIT3D_OBJECT(IDualEventManager, EventManager)
  KIT3D_OBJECT(IDualChartLegend, Legend)
  // The picture of the chart as drawn now: a bitmap of the window's size
  // (400 x 300 pixels without a window) that the caller owns.
  KIT3D_OBJECT(IPictureDisp, Picture)
  KIT3D_OBJECT(IDualChartOptions, Options)
  // The plot's depth to its width.
  KIT3D_PROPERTY(FLOAT, Ratio)
  // The plot's width to its depth (0: the rows or Ratio decide).
  KIT3D_PROPERTY(FLOAT, Proportion)

 protected:
  ~IDualChart() = default;
};

// ------------------------------------------------------------ the widgets

// One item of the 3D legend: a mark in its fill and material, its caption
// beside it.
struct IDualLegendData : IDispatch {
  static constexpr const IID& kIid = IID_IDualLegendData;
  KIT3D_TEXT_PROPERTY(Text)
  KIT3D_OBJECT(IDualFillEffect, FillEffect)
  KIT3D_OBJECT(IDualMaterial, Material)

 protected:
  ~IDualLegendData() = default;
};

// The 3D legend (NLegend): a grid of RowCount by ColCount items on a base
// plate. DataAt(row, column) answers an item inside the grid (0-based);
// changing the grid's size keeps the items that stay inside it. The item
// texts are drawn in TextEx's look; BaseDistance, BaseExtraSize and
// BaseWidth place and size the plate behind the items (shares of a cell's
// width), CellWidth and CellHeight size the cells, MarkShape is 0 a cube and
// 1 a sphere, MarkSize the mark's side as a share of a cell's width.
struct IDualLegend : IDispatch {
  static constexpr const IID& kIid = IID_IDualLegend;
  KIT3D_PROPERTY(VARIANT_BOOL, Redraw)
  KIT3D_PROPERTY(LONG, RowCount)
  KIT3D_PROPERTY(LONG, ColCount)
  virtual HRESULT get_DataAt(LONG row, LONG column, IDualLegendData** item) = 0;
  korvane::ole::ComPtr<IDualLegendData> GetDataAt(LONG row, LONG column) {
    korvane::ole::ComPtr<IDualLegendData> item;
    korvane::ole::ComCheck(get_DataAt(row, column, &item), kIid);
    return item;
  }
  KIT3D_OBJECT(IDualBackground, Background)
  KIT3D_OBJECT(IDualFillEffect, BaseFillEffect)
  KIT3D_OBJECT(IDualMaterial, BaseMaterial)
  KIT3D_OBJECT(IDualTextEx, TextEx)
  KIT3D_OBJECT(IDual3DView, 3DView)
  KIT3D_OBJECT(IDualLightModel, LightModel)
  KIT3D_OBJECT(IDualEventManager, EventManager)
  KIT3D_OBJECT(IDualLightSourceCollection, LightSourceCollection)
  KIT3D_PROPERTY(FLOAT, BaseDistance)
  KIT3D_PROPERTY(FLOAT, BaseExtraSize)
  KIT3D_PROPERTY(FLOAT, BaseWidth)
  KIT3D_PROPERTY(FLOAT, CellHeight)
  KIT3D_PROPERTY(FLOAT, CellWidth)
  KIT3D_PROPERTY(VARIANT_BOOL, HasBase)
  KIT3D_PROPERTY(LONG, MarkShape)
  KIT3D_PROPERTY(FLOAT, MarkSize)
  // The legend as drawn now, a bitmap the caller owns (as IDualChart's).
  KIT3D_OBJECT(IPictureDisp, Picture)

 protected:
  ~IDualLegend() = default;
};

// The 3D text (N3dText): Text in extruded 3D letters (lines split at line
// feeds, LineSpacing between them as a share of a line's height), in
// TextFont, its faces in FillEffect and Material, TextExtrusion deep (a
// share of a letter's height).
struct IDual3dText : IDispatch {
  static constexpr const IID& kIid = IID_IDual3dText;
  KIT3D_TEXT_PROPERTY(Text)
  KIT3D_OBJECT(IFontDisp, TextFont)
  KIT3D_PROPERTY(FLOAT, TextExtrusion)
  KIT3D_PROPERTY(FLOAT, LineSpacing)
  KIT3D_PROPERTY(VARIANT_BOOL, Redraw)
  KIT3D_OBJECT(IDualFillEffect, FillEffect)
  KIT3D_OBJECT(IDualMaterial, Material)
  KIT3D_OBJECT(IDual3DView, 3DView)
  KIT3D_OBJECT(IDualLightSourceCollection, LightSourceCollection)
  KIT3D_OBJECT(IDualBackground, Background)
  KIT3D_OBJECT(IDualLightModel, LightModel)
  KIT3D_OBJECT(IDualEventManager, EventManager)
  KIT3D_OBJECT(IPictureDisp, Picture)

 protected:
  ~IDual3dText() = default;
};

// The analog dial: marks at the hours (MarksShape 0 cubes, 1 spheres) and
// the hour numerals in HoursTextEx's look.
struct IDualAnalogClock : IDispatch {
  static constexpr const IID& kIid = IID_IDualAnalogClock;
  KIT3D_PROPERTY(VARIANT_BOOL, HasMarks)
  KIT3D_PROPERTY(LONG, MarksShape)
  KIT3D_OBJECT(IDualTextEx, HoursTextEx)

 protected:
  ~IDualAnalogClock() = default;
};

// The 3D clock (NClock): ClockMode 0 digital (the time as text in the
// numerals' look), 1 analog (the dial with hands); on a base plate
// (BaseShape 0 a rectangle BaseWidth by BaseHeight, 1 a disc of radius
// BaseWidth / 2) BaseDepth deep and BaseDistance behind the dial; the
// current time, or StaticTime (an OLE date) with ShowStaticTime.
// StaticTimeStr is a text the clock keeps for its host and never draws.
struct IDualClock : IDispatch {
  static constexpr const IID& kIid = IID_IDualClock;
  KIT3D_PROPERTY(VARIANT_BOOL, Redraw)
  KIT3D_PROPERTY(VARIANT_BOOL, HasBase)
  KIT3D_PROPERTY(LONG, BaseShape)
  KIT3D_PROPERTY(LONG, ClockMode)
  KIT3D_OBJECT(IDualAnalogClock, AnalogClock)
  KIT3D_PROPERTY(FLOAT, BaseDepth)
  KIT3D_PROPERTY(FLOAT, BaseDistance)
  KIT3D_PROPERTY(FLOAT, BaseHeight)
  KIT3D_PROPERTY(FLOAT, BaseWidth)
  KIT3D_PROPERTY(VARIANT_BOOL, ShowStaticTime)
  KIT3D_PROPERTY(DOUBLE, StaticTime)
  KIT3D_OBJECT(IDualBackground, Background)
  KIT3D_OBJECT(IDual3DView, 3DView)
  KIT3D_OBJECT(IDualLightModel, LightModel)
  KIT3D_OBJECT(IDualLightSourceCollection, LightSourceCollection)
  KIT3D_OBJECT(IDualEventManager, EventManager)
  KIT3D_OBJECT(IPictureDisp, Picture)
  KIT3D_TEXT_PROPERTY(StaticTimeStr)

 protected:
  ~IDualClock() = default;
};

// The text's (DIID__DNGLTextEvents) and the clock's (DIID_IClockEvents)
// events, the mouse state last: 50 BackgroundMouseEvent, 51 LabelMouseEvent
// (item index), 52 TextMouseEvent or ClockMouseEvent.
enum Kit3DWidgetEventId : DISPID {
  kWidgetEventBackgroundMouse = 50,
  kWidgetEventLabelMouse = 51,
  kWidgetEventOwnMouse = 52,
};

// The legend's events (DIID_ILegendEvents), the mouse state last:
// 50 BackgroundMouseEvent, 51 LabelMouseEvent (item index),
// 52 LegendDataMouseEvent (row, column), 53 LegendBaseMouseEvent.
enum Kit3DLegendEventId : DISPID {
  kLegendEventBackgroundMouse = 50,
  kLegendEventLabelMouse = 51,
  kLegendEventDataMouse = 52,
  kLegendEventBaseMouse = 53,
};

// Dispatch ids that callers use by number; every control answers the
// About box's (a method without arguments: a message box naming the
// control, ShowKit3DAbout of view_page.h).
enum Kit3DDispId : DISPID {
  kDispAboutBox = -552,
  kDispChartPicture = 32,
  kDispEventLButtonClick = 0,
  kDispEventLButtonDoubleClick = 1,
  kDispEventRButtonClick = 2,
  kDispEventRButtonDoubleClick = 3,
  kDispEventMouseMove = 4,
  kDispEventMouseMode = 5,
};

// The control's events (DIID_DN3dChartEvents), each with the mouse state as
// its last argument (IDispatch, IDualMouseState): 50 BackgroundMouse, 51
// LabelMouse (item index), 52 DataMouse (x, y, z of the point), 53
// ChartWallMouse (wall), 54 LegendDataMouse (row, column), 55 LegendMouse,
// 56 AxisMouse (axis).
enum Kit3DEventId : DISPID {
  kEventBackgroundMouse = 50,
  kEventLabelMouse = 51,
  kEventDataMouse = 52,
  kEventChartWallMouse = 53,
  kEventLegendDataMouse = 54,
  kEventLegendMouse = 55,
  kEventAxisMouse = 56,
};
