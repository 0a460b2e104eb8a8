// Wrapped text: a string laid out in a box, broken at hard line breaks and,
// unless the box follows the text's width, at blanks so that every line fits
// the box's inner width (a word wider than that is cut). The box is placed
// by a location and one of twelve anchors, keeps inner margins, may fit the
// text in either direction, aligns its lines and carries a border rectangle
// published as the group "Border".
//
// Layout runs in device units at the scale of the moment: the lines are kept
// as device positions and the box converted back to world units. A drawing
// that finds the layout current only shifts the lines when the location has
// moved on the screen.
//
// Properties: 3 text, 4 location, 5 anchor, 6 width, 7 height, 8 fit width,
// 9 fit height, 10 horizontal and 11 vertical alignment, 12..15 margins,
// 16 visible, 17 tool tip, 2 the border group, 0 the font group "Font".
#pragma once

#include <cstdint>
#include <string>

#include "gpk/objects/font_obj.h"
#include "gpk/objects/graphic_obj.h"
#include "gpk/objects/text_line.h"
#include "gpk/props/bool_field.h"
#include "gpk/props/float_field.h"
#include "gpk/props/named_enum_fields.h"
#include "gpk/props/point_field.h"
#include "gpk/props/string_field.h"

class KcCanvasFont;
class KcDimension;
class KcRectangleObj;

enum KeTextHorzAlign : int { TextAlignLeft = 0, TextAlignRight = 1, TextAlignCenter = 2 };
enum KeTextVertAlign : int { TextAlignTop = 0, TextAlignMiddle = 1, TextAlignBottom = 2 };

class KcBoundedTextObj : public KcGraphicObj {
 public:
  enum : LONG {
    FontDispId = 0,
    BorderDispId = 2,
    TextDispId = 3,
    LocationDispId = 4,
    AnchorDispId = 5,
    WidthDispId = 6,
    HeightDispId = 7,
    FitWidthDispId = 8,
    FitHeightDispId = 9,
    HorzAlignDispId = 10,
    VertAlignDispId = 11,
    LeftMarginDispId = 12,
    RightMarginDispId = 13,
    TopMarginDispId = 14,
    BottomMarginDispId = 15,
    VisibleDispId = 16,
    ToolTipDispId = 17,
  };

  // The memory exception when the border cannot be made.
  explicit KcBoundedTextObj(KcGraphicCanvas* canvas);
  KcBoundedTextObj(const KcBoundedTextObj&) = delete;
  KcBoundedTextObj& operator=(const KcBoundedTextObj&) = delete;

  void OnPropertiesBegin(KcPropertyContext* context) override;
  bool SetPropertyEx(KcPropertyContext* context, const CString& identifier, LONG dispId,
                     KcFieldVariant& value) override;
  void OnPropertiesComplete(KcPropertyContext* context) override;
  bool GetPropertyInfo(KcPropertyInfoDLP* list) override;
  bool GetProperty(LONG dispId, KcFieldVariant& value) override;
  KcPropertyTarget* GetPropertyInterface(LONG dispId) override;
  KiClassInfo* GetClassInfo() override;
  int HitTest(const KcSPoint& point, int tolerance) override;
  void Move(const KcWPoint* offset) override;
  int UpdateCompositeBox() override;
  void PerformDraw(KcDrawContext* context) override;

  // False unless the object is a rectangle; it becomes the border.
  virtual bool AddBoundingObject(KcGraphicObj* object);
  // Lays the text out and anchors the box; false only for a null context.
  virtual bool ComputeTextBox(CDC* dc);

  void SetText(const CString& text);
  const CString& GetText() const { return m_text.GetValue(); }
  bool SetLocationAnchor(int anchor);
  bool SetHorzAlignment(int alignment);
  bool SetVertAlignment(int alignment);
  void SetInnerMargins(const KcDimension& left, const KcDimension& right, const KcDimension& top,
                       const KcDimension& bottom);
  void SetFontColor(COLORREF color) { m_font.SetColor(color); }
  COLORREF GetFontColor() const { return m_font.GetColor(); }
  const KcFontObj& GetFontObj() const { return m_font; }
  KcTextFontObj& GetTextFont() { return m_font; }
  // The font's device size with the size in effect.
  int GetFontSizeDP() const;
  // The canvas's font at GetFontSizeDP, one reference; null without a canvas.
  KcCanvasFont* GetCreateFont() const;
  void GetTextBoxBorder(KcWBox& box) const { box = m_textBox; }
  // The text box less the world margins; a side whose margins overlap
  // collapses to the box's middle.
  void GetInnerTextBox(KcWBox& box) const;
  KcRectangleObj* GetBorder() const { return m_border; }
  const KcTextLineList& GetLines() const { return m_lines; }
  bool IsLayoutValid() const { return m_layoutValid; }

  // One line per hard break: CR LF is one break, LF CR two; the text after
  // the last break is always a line.
  static void GetNaturalLines(const CString& text, KcTextLineList& lines);
  // Breaks every line so that it fits the width (device units) on the
  // context's font: after a run of blanks at the width, at the last blank
  // that fits, or cut where no blank fits; at least one character a line.
  static void BreakLines(CDC* dc, KcTextLineList& lines, int width, const TEXTMETRIC& metrics);
  // Builds, breaks, measures and places the lines; the block's size.
  CSize GetTextLines(CDC* dc, KcTextLineList& lines, const TEXTMETRIC& metrics) const;

  static void GetPropertySet(KcPropertyInfoDLP* list);
  static KiClassInfo* GetClassInfoStatic();

  // Lets the texts laid out in the context keep their layouts there: a text
  // whose words, font, device size of its inner box, fitting and alignment
  // were laid out before in the context takes the lines found then, moved to
  // its own box, without selecting its font or measuring anything. A chart
  // of many boxes that repeat a few names places them all in one context.
  // Only for a context whose information context (and so the measures of a
  // font) stays the same while it lives.
  static void KeepLayoutsIn(KcPropertyContext& context);
  // How many layouts of this thread measured their text on a device
  // context (the ones a context's kept layouts answered are not counted).
  static uint64_t LayoutsMeasured();

 protected:
  ~KcBoundedTextObj() override;

 private:
  // The device box of a world box: the top left corner where the canvas
  // puts it, the width and height from the world size at the canvas's scale,
  // rounded once, so that they do not depend on the viewpoint.
  KcSBox ToDevice(const KcWBox& box) const;
  // Lays out as ComputeTextBox does, taking and keeping the layout in the
  // context's kept layouts when it has them.
  bool ComputeTextBox(CDC* dc, KcPropertyContext* context);
  // What decides the lines of a layout, as a key of the kept layouts.
  std::string LayoutKey(int fontSize, const KcSBox& innerDevice) const;
  bool SetMargin(KcPropertyContext* context, const CString& identifier, LONG dispId,
                 KcFieldVariant& value, KcSFFloat& margin);

  KcSFString m_text;
  KcSFVec2 m_location;
  KcSFFloat m_width{1.0};
  KcSFFloat m_height{0.25};
  KcSFBool m_fitWidth;
  KcSFBool m_fitHeight;
  int m_horzAlign = TextAlignLeft;
  int m_vertAlign = TextAlignTop;
  KcSFFloat m_leftMargin{0.1};
  KcSFFloat m_rightMargin{0.1};
  KcSFFloat m_topMargin{0.05};
  KcSFFloat m_bottomMargin{0.05};
  KcSFTextAnchorPointEnum m_anchor{TextAnchorCenter};
  KcTextFontObj m_font;
  KcWPoint m_worldLocation;
  KcWBox m_textBox;
  double m_worldLeftMargin = 0, m_worldRightMargin = 0, m_worldTopMargin = 0,
         m_worldBottomMargin = 0;
  double m_fontSize;
  KcRectangleObj* m_border = nullptr;
  KcSPoint m_screenLocation;
  KcTextLineList m_lines;
  bool m_layoutValid = false;
};
