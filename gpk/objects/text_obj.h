// Unwrapped text: a light text glyph for drawings built in code. A string is
// placed at a point by one of the twelve text anchors, broken only at its
// hard line breaks, in a box that always fits it; every line is trimmed of
// blanks at both ends. It keeps no line cache: it measures the text into a
// world box (on the canvas's window, or the main window) and draws the lines
// from that box every time. It publishes no properties.
#pragma once

#include <utility>
#include <vector>

#include "gpk/objects/font_obj.h"
#include "gpk/objects/graphic_obj.h"
#include "gpk/props/named_enum_fields.h"
#include "gpk/props/point_field.h"
#include "gpk/props/string_field.h"

class KcCanvasFont;
class KcFont;

class KcTextObj : public KcGraphicObj {
 public:
  // Scaleable, anchored BaselineLeft, empty.
  explicit KcTextObj(KcGraphicCanvas* canvas);
  // Anchored UpperLeft at the world point (not transformed), laid out at once.
  KcTextObj(KcGraphicCanvas* canvas, const KcWPoint& world, const CString& text);
  KcTextObj(const KcTextObj&) = delete;
  KcTextObj& operator=(const KcTextObj&) = delete;

  bool GetProperty(LONG, KcFieldVariant&) override { return false; }
  void Move(const KcWPoint* offset) override;
  // World y of the first line's baseline.
  double GetBaseline(CDC* dc) const override;
  // Lays out a stale, visible text first.
  void UpdateBoundingBox(KcGraphicCanvas* canvas, int full) override;
  void PerformDraw(KcDrawContext* context) override;

  virtual void SetFontColor(COLORREF color) { m_font.SetColor(color); }
  // Maps the point through the context; the box becomes empty there.
  virtual void SetLocation(KcPropertyContext* context, const KcWPoint& location);
  // The canvas's font for the face and attributes at GetFontSize; null
  // without a canvas.
  virtual KcCanvasFont* GetCreateFont() const;
  // Measures the text and sets the box; false without a window to measure on.
  virtual bool ComputeTextBox();

  bool SetLocationAnchor(int anchor);
  bool SetAlignment(int alignment);
  void SetText(const CString& text);
  const CString& GetText() const { return m_text.GetValue(); }
  // False, and no change, for a face the font list does not know.
  bool SetFont(const CString& faceName);
  bool SetFont(const KcFont* face);
  bool SetFontBold(bool bold);
  bool SetFontItalic(bool italic);
  bool SetFontSize(double points);
  bool SetFixedSize(bool fixed);
  bool IsFixedSize() const { return !Scaleable(); }
  COLORREF GetFontColor() const { return m_font.GetColor(); }
  bool IsBold() const { return m_font.GetBold(); }
  bool IsItalic() const { return m_font.GetItalic(); }
  const KcFontObj& GetFontObj() const { return m_font; }
  bool GetFontName(CString& name) const;
  // The device size: scaled by the canvas's vertical zoom when scaleable,
  // held within the font sizes' bounds.
  int GetFontSize() const;
  bool IsLayoutValid() const { return m_layoutValid; }
  // The piece of the text, trimmed of blanks at both ends.
  CString GetPrintableLineText(const CString& text, int first, int length) const;
  // The lines of the text: a break at the very end adds no line; the empty
  // text has none. CR LF, a lone CR and a lone LF each end one line.
  static void ScanLines(const CString& text, std::vector<std::pair<int, int>>& lines);

 protected:
  ~KcTextObj() override = default;

 private:
  KcSFVec2 m_location;
  KcSFTextAnchorPointEnum m_anchor{TextAnchorBaselineLeft};
  KcSFString m_text;
  int m_alignment = 0;
  KcFontObj m_font;
  const KcFont* m_face = nullptr;
  double m_fontSize;
  bool m_layoutValid = false;
  bool m_trimLines = true;
  int m_textWidth = 0;
  int m_textHeight = 0;
  int m_ascent = 0;
};
